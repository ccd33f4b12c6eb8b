#pragma once
// Registers the slip windows with the main window's window registry: the fee lists
// "frmメンテ諸費".
namespace tavro {
void registerSlipWindows();
}

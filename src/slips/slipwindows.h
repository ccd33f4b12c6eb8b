#pragma once
// Registers the slip windows with the main window's window registry: the fee lists
// "frmメンテ諸費", the slip editor "frm整備伝票" and its output chooser "InjiWIndow".
namespace tavro {
void registerSlipWindows();
}

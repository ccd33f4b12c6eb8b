#pragma once
// Registers the slip windows with the main window's window registry: the fee lists
// "frmメンテ諸費", the labour and parts master editors "frm工賃参照" and "frm部品参照", the slip
// editor "frm整備伝票" and its output chooser "InjiWIndow".
namespace tavro {
void registerSlipWindows();
}

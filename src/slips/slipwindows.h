#pragma once
// Registers the slip windows with the main window's window registry: the fee lists
// "frmメンテ諸費", the labour and parts master editors "frm工賃参照" and "frm部品参照", the slip
// editor "frm整備伝票" and its output chooser "InjiWIndow", the payments "Nyukin", the balance
// windows "Toiawase", "frm一覧請求" and "frm一覧", the gross-profit report "frm粗利計算", the slip
// list "frm請求合計一覧", the work history "frm明細一覧" and the line copy "frm顧客見積項目参照".
namespace tavro {
void registerSlipWindows();
}

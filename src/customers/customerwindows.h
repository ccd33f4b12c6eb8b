#pragma once
// Registers the customer windows with the main window's window registry: the customer list
// "frmJin001" (the frame's first working screen), the customer picker "KokyakuWindow", the small
// customer form "Kokyaku", the customer and partner editor "frm顧客編集" and the sales-contract
// picker "frm見積参照".
namespace tavro {
void registerCustomerWindows();
}

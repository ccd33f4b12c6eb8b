#pragma once
// Registers the customer windows with the main window's window registry: the customer list
// "frmJin001" (the frame's first working screen) and the customer picker "KokyakuWindow".
namespace tavro {
void registerCustomerWindows();
}

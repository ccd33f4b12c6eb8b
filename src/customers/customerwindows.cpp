#include "customers/customerwindows.h"

#include "customers/frmjin001.h"
#include "customers/frmkokyakuedit.h"
#include "customers/kokyakuform.h"
#include "customers/kokyakuwindow.h"
#include "shell/windowregistry.h"

namespace tavro {

void registerCustomerWindows() {
    registerWindow(QStringLiteral("frmJin001"), formEntry<frmJin001>(true));
    registerWindow(QStringLiteral("frm顧客編集"), formEntry<frm顧客編集>());

    // The picker and the small customer form start afresh each time they are shown and are gone
    // once they close.
    registerWindow(QStringLiteral("KokyakuWindow"), freshEntry<KokyakuWindow>());
    registerWindow(QStringLiteral("Kokyaku"), freshEntry<Kokyaku>());
}

}  // namespace tavro

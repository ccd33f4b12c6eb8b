#include "customers/customerwindows.h"

#include "customers/frmjin001.h"
#include "customers/frmkokyakuedit.h"
#include "customers/kokyakuform.h"
#include "customers/kokyakuwindow.h"
#include "shell/windowregistry.h"

namespace tavro {

namespace {

// A window made anew for each showing and deleted when it closes.
template <class T>
WindowEntry freshEntry() {
    WindowEntry e;
    e.instance = [] {
        auto* w = new T();
        w->setAttribute(Qt::WA_DeleteOnClose);
        return static_cast<QWidget*>(w);
    };
    e.isLoaded = [] { return false; };
    e.unload = [] {};
    return e;
}

}  // namespace

void registerCustomerWindows() {
    registerWindow(QStringLiteral("frmJin001"), formEntry<frmJin001>(true));
    registerWindow(QStringLiteral("frm顧客編集"), formEntry<frm顧客編集>());

    // The picker and the small customer form start afresh each time they are shown and are gone
    // once they close.
    registerWindow(QStringLiteral("KokyakuWindow"), freshEntry<KokyakuWindow>());
    registerWindow(QStringLiteral("Kokyaku"), freshEntry<Kokyaku>());
}

}  // namespace tavro

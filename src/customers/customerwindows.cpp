#include "customers/customerwindows.h"

#include "customers/frmjin001.h"
#include "customers/frmkokyakuedit.h"
#include "customers/kokyakuwindow.h"
#include "shell/windowregistry.h"

namespace tavro {

void registerCustomerWindows() {
    registerWindow(QStringLiteral("frmJin001"), formEntry<frmJin001>(true));
    registerWindow(QStringLiteral("frm顧客編集"), formEntry<frm顧客編集>());

    // The picker starts afresh each time it is shown and is gone once it closes.
    WindowEntry picker;
    picker.instance = [] {
        auto* w = new KokyakuWindow();
        w->setAttribute(Qt::WA_DeleteOnClose);
        return static_cast<QWidget*>(w);
    };
    picker.isLoaded = [] { return false; };
    picker.unload = [] {};
    registerWindow(QStringLiteral("KokyakuWindow"), std::move(picker));
}

}  // namespace tavro

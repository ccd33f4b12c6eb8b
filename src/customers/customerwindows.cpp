#include "customers/customerwindows.h"

#include "customers/contractpicker.h"
#include "customers/frmjin001.h"
#include "customers/frmkokyakuedit.h"
#include "customers/kokyakuform.h"
#include "customers/kokyakuwindow.h"
#include "shell/windowregistry.h"

#include <QPointer>

namespace tavro {

namespace {

// A window loaded afresh for each showing that stays readable after it closes (its public values
// are read then): the previous one goes when the next is made, or when it is unloaded.
template <class T>
WindowEntry afreshEntry() {
    static QPointer<T> last;
    WindowEntry e;
    e.instance = [] {
        if (last && !last->isVisible()) delete last.data();
        if (!last) last = new T();
        return static_cast<QWidget*>(last.data());
    };
    e.isLoaded = [] { return !last.isNull(); };
    e.unload = [] {
        if (last) last->deleteLater();
        last = nullptr;
    };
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
    // The sales-contract picker: DenID (also its "DenID" property) is read after it closes.
    registerWindow(QString::fromUtf8("frm見積参照"), afreshEntry<frm見積参照>());
}

}  // namespace tavro

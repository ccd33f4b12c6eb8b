#pragma once
// Stand-ins for windows a window under test opens by name, and a way to act on a modal dialog
// once it is open.
//
//   registerStub("KokyakuWindow", [](QWidget*) { g_PickCode = 7; });   // picks 7 when shown
//   whenModal<InjiWIndow>([](InjiWIndow* w) { w->Command2->click(); });
#include "shell/windowregistry.h"
#include "support/modals.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace tavro::test {

// A window that does its work as soon as it is shown, then closes.
class StubWindow : public QDialog {
public:
    std::function<void(QWidget*)> work;

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        if (work) work(this);
        QTimer::singleShot(0, this, [this] { done(0); });
    }
};

// Registers a stub under the window name: made afresh for each showing, or (kept) one that
// lives on after it closes, so that its public values can be read.
inline void registerStub(const QString& name, std::function<void(QWidget*)> work, bool kept = false) {
    WindowEntry e;
    auto one = std::make_shared<QPointer<StubWindow>>();
    e.instance = [work, kept, one] {
        if (kept && *one) return static_cast<QWidget*>(one->data());
        auto* w = new StubWindow;
        w->work = work;
        if (kept) *one = w;
        else w->setAttribute(Qt::WA_DeleteOnClose);
        return static_cast<QWidget*>(w);
    };
    e.isLoaded = [] { return false; };
    e.unload = [] {};
    registerWindow(name, std::move(e));
}

}  // namespace tavro::test

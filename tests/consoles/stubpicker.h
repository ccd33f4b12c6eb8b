#pragma once
// A stand-in for the pickers the consoles open by name (customer, vehicle): registered under the
// picker's name, it hands back fixed values as soon as it is shown and closes.
#include "shell/windowregistry.h"

#include <QDialog>
#include <QShowEvent>
#include <QTimer>

#include <functional>

namespace consoles_test {

// A picker that hands back fixed values as soon as it is shown.
class StubPicker : public QDialog {
public:
    std::function<void()> pick;

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        if (pick) pick();
        QTimer::singleShot(0, this, [this] { done(0); });
    }
};

inline void registerPicker(const QString& name, std::function<void()> pick) {
    tavro::WindowEntry e;
    e.instance = [pick] {
        auto* w = new StubPicker;
        w->pick = pick;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return static_cast<QWidget*>(w);
    };
    e.isLoaded = [] { return false; };
    e.unload = [] {};
    tavro::registerWindow(name, std::move(e));
}

}  // namespace consoles_test

#pragma once
// The console over a small shop (the customer tests' ten customers and three vehicles): open,
// shown and active, with stub pickers and printers registered by name.
#include "common/vehicle_stock.h"
#include "consoles/frmseibikokyaku.h"
#include "customers/customer_fixture.h"
#include "shell/windowregistry.h"
#include "support/stubwindows.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace console_test {

using customers_test::CustomerTest;
using customers_test::u;


// A picker that hands back fixed values as soon as it is shown.
inline void registerPicker(const QString& name, std::function<void()> pick) {
    tavro::test::registerStub(name, [pick](QWidget*) { pick(); });
}

using tavro::test::whenModal;

class ConsoleTest : public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        console = std::make_unique<frm整備顧客>();
        console->show();
        QApplication::setActiveWindow(console.get());
    }
    void TearDown() override {
        console.reset();
        g_ZaikoSyaryo = typZaikoSyaryo{};
        CustomerTest::TearDown();
    }

    QLineEdit* box(const char* name) const { return console->line(u(name)); }
    QComboBox* combo(const char* name) const { return qobject_cast<QComboBox*>(console->box(u(name))); }
    void type(QWidget* w, const QString& text) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        tavro::test::typeText(w, text);
    }
    QVariant vehicleColumn(qint32 id, const char* column) {
        return folder->db().scalar(u("SELECT %1 FROM 車両マスター WHERE ID = ?").arg(u(column)), {id});
    }
    QVariant customerColumn(qint32 code, const char* column) {
        return folder->db().scalar(u("SELECT %1 FROM 顧客マスター WHERE 顧客コード = ?").arg(u(column)), {code});
    }

    std::unique_ptr<frm整備顧客> console;
};

// Registers a window that only counts how often it was asked for (and opens nothing).
inline std::shared_ptr<int> registerCounter(const QString& name) {
    auto opened = std::make_shared<int>(0);
    tavro::WindowEntry e;
    e.instance = [opened] {
        ++*opened;
        return static_cast<QWidget*>(nullptr);
    };
    tavro::registerWindow(name, std::move(e));
    return opened;
}

}  // namespace console_test

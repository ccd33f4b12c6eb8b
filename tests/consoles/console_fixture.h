/*
 * Test fixture that builds the console form over the customer tests' data, shows it and makes it
 * the active window, then destroys it before the shared vehicle stock and the customer fixture are
 * reset. Helpers find boxes by name, type into widgets, bring in a customer through a stub picker,
 * fill every vehicle field, and read single columns from the vehicle and customer tables. Pickers
 * and counters are registered by window name, so a test registers them before it clicks whatever
 * asks for that window.
 */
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
    // The stub ignores the widget it is given and only runs pick.
    tavro::test::registerStub(name, [pick](QWidget*) { pick(); });
}

using tavro::test::whenModal;

class ConsoleTest : public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        // The console is built only after the customer fixture's SetUp has run.
        console = std::make_unique<frm整備顧客>();
        console->show();
        QApplication::setActiveWindow(console.get());
    }
    void TearDown() override {
        // The console is destroyed first, before the global vehicle stock is cleared and before
        // the base TearDown.
        console.reset();
        g_ZaikoSyaryo = typZaikoSyaryo{};
        CustomerTest::TearDown();
    }

    QLineEdit* box(const char* name) const { return console->line(u(name)); }
    // Returns null when the named box is not a QComboBox.
    QComboBox* combo(const char* name) const { return qobject_cast<QComboBox*>(console->box(u(name))); }
    void type(QWidget* w, const QString& text) {
        w->setFocus();
        // Only line edits are cleared first; typing into any other widget adds to what it already
        // holds.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        tavro::test::typeText(w, text);
    }
    // Brings a stored customer in through the customer picker.
    void pickCustomer(int code) {
        // Clicking Command2 asks for the picker, whose stub sets g_PickCode to the given code,
        // e.g. 1 for the first stored customer.
        registerPicker(u("KokyakuWindow"), [code] { g_PickCode = code; });
        console->Command2->click();
    }
    // Customer 1 and a vehicle typed in every box the hand-off file Syaken.vsg takes.
    void fillScreen() {
        pickCustomer(1);
        combo("Cmb_Rikuji")->setEditText(u("品川"));
        box("txtSuu")->setText(u("300"));
        box("txtMoji")->setText(u("さ"));
        box("txt登録番号")->setText(u("1234"));
        // The cast assumes these boxes are EraDateBox; the dates are given as yyyymmdd integers.
        static_cast<tavro::EraDateBox*>(console->box(u("Im登録日")))->setValue(20190510);
        static_cast<tavro::EraDateBox*>(console->box(u("Im初年度")))->setValue(20080401);
        static_cast<tavro::EraDateBox*>(console->box(u("Im車検満了日")))->setValue(20270331);
        combo("Cmb(0)")->setEditText(u("普通"));
        combo("Cmb(1)")->setEditText(u("乗用"));
        combo("Cmb(2)")->setEditText(u("自家用"));
        combo("cmb_車体形状")->setEditText(u("箱型"));
        combo("Cmb燃料(3)")->setEditText(u("ガソリン"));
        combo("cmb愛称")->setEditText(u("プリウス"));
        combo("Cmb(6)")->setEditText(u("5"));
        combo("Cmb(5)")->setEditText(u("CVT"));
        combo("Cmb(4)")->setEditText(u("白"));
        const char* boxes[][2] = {
            {"txt_車名(1)", "トヨタ"}, {"txt_型式(8)", "DAA-ZVW30"}, {"txt_定員(13)", "5"},
            {"txt_積載(20)", "1,000"}, {"txt_重量(21)", "1,350"}, {"txt_総重量(22)", "1625"},
            {"txt_車体番号(5)", " ZVW30-1234567ABCD "}, {"txt_原動機(14)", "2ZR"}, {"txt_長さ(17)", "4480"},
            {"txt_幅(18)", "1745"}, {"txt_高さ(19)", "149"}, {"txt_排気量(15)", "1797"},
            {"txt_型式指定(23)", "15039"}, {"txt_種別区分(24)", "0001"}, {"txt_前前軸重(49)", "740"},
            {"txt_所有氏名(9)", "山田太郎"}, {"txt_所有住所(2)", "東京都港区1-2-3"}, {"txt_使用氏名(10)", "山田太郎"},
            {"txt_使用住所(11)", "東京都港区1-2-3"}, {"txt走行距離", "45000"}, {"Text6(1)", "17650"},
            {"Text6(2)", "24600"}, {"Text5(0)", "TR1"}, {"Text5(1)", "BKR6E"}, {"Text5(3)", "46B24L"},
            {"Text5(4)", "195/65R15"}, {"Text7", "4"}, {"Text8", "350kg"},
        };
        // Each entry is a box name and the text set directly into it, without typing.
        for (const auto& b : boxes) box(b[0])->setText(u(b[1]));
    }
    QVariant vehicleColumn(qint32 id, const char* column) {
        // The column name is spliced into the SQL text; only the ID is bound as a parameter.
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
    // Each request raises the shared count and returns null, so no window ever opens; the caller
    // reads the count through the returned pointer.
    e.instance = [opened] {
        ++*opened;
        return static_cast<QWidget*>(nullptr);
    };
    tavro::registerWindow(name, std::move(e));
    return opened;
}

}  // namespace console_test

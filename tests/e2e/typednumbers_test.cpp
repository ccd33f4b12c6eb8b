// Every kind of number box of the windows that store a record, typed as the clerk types and
// stored: each text is stored as the number typed, or refused with the field's message and
// nothing stored. Never another number, never the success message over a changed value.
#include "common/vehicle_stock.h"
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/syaryo.h"
#include "customers/customer_fixture.h"
#include "customers/frmkokyaku.h"
#include "customers/kokyakuform.h"
#include "documents/jibaientry.h"
#include "documents/syaken_fixture.h"
#include "platform/grid.h"
#include "print/printer.h"
#include "shell/inicontrol.h"
#include "shell/windowregistry.h"
#include "slips/arari.h"
#include "slips/nyukin.h"
#include "slips/rowcommands.h"
#include "slips/shopmaster.h"
#include "slips/shopmastereditor.h"
#include "support/stubwindows.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using customers_test::u;

// Types into a box as the clerk does: the focus first, replacing what it held.
void type(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    box->clear();
    tavro::test::typeText(box, text);
}

// A window that stores a record: made afresh on the shop, a box by its name, the store command
// (with the answers it asks for), the column a box is stored in, and the message of a store.
struct Window {
    std::function<QWidget*()> open;
    std::function<QLineEdit*(QWidget*, const QString& box)> box;
    std::function<void(QWidget*)> store;
    std::function<QVariant(const QString& column)> stored;
    QString done;  // said when stored ("" when the window stores without a word)
    std::function<void(QWidget*, const QString& typed)> cell;  // a grid cell typed into, for a window without boxes
};

class TypedNumbers : public customers_test::CustomerTest {
protected:
    static constexpr const char* kName = "数値太郎";

    void SetUp() override {
        CustomerTest::SetUp();
        tavro::printer().usePdf(folder->file(u("out.pdf")));
        puf_SetIni(u("Setting"), u("Rikuji"), u("品川"));
        writeSyaken();
        QString error;
        namespace sm = tavro::shopmaster;
        ASSERT_TRUE(sm::rewriteClassifications(folder->db(), sm::Kind::Labour, {{1, u("車検")}}, &error));
        sm::rewriteItems(folder->db(), sm::Kind::Labour, 1, {{u("車検整備"), u("20000"), u("外税")}});
        // An invoiced slip of customer 1, for the gross-profit grid.
        folder->db().execute(u("INSERT INTO 請求合計マスター (伝票番号, 日付, 顧客コード, 工賃計, 原価工賃, 伝票区分) "
                               "VALUES (9001, 20260401, 1, 20000, 15000, 2)"));
    }
    void TearDown() override {
        tavro::unloadAllForms();
        console.reset();
        insurance.reset();
        vehicleForm.reset();
        g_Syaryo = typSyaryo{};
        g_ZaikoSyaryo = typZaikoSyaryo{};
        g_KokyakuActive = 0;
        CustomerTest::TearDown();
    }

    // The console's hand-off that the compulsory-insurance entry opens with.
    void writeSyaken() {
        ASSERT_TRUE(layout_test::saveHandOff(folder->file(u("Syaken.vsg")), layout_test::syakenCaptions(),
                                             {layout_test::syakenRecord()}));
    }

    QVariant scalar(const QString& sql, const QVariantList& binds = {}) { return folder->db().scalar(sql, binds); }
    QVariant customerColumn(const QString& column) {
        return scalar(u("SELECT %1 FROM 顧客マスター WHERE 顧客名 = ?").arg(column), {u(kName)});
    }

    template <class W>
    static QWidget* shown(std::unique_ptr<W>& holder) {
        holder = std::make_unique<W>();
        holder->show();
        QApplication::setActiveWindow(holder.get());
        return holder.get();
    }

    std::map<std::string, Window> windows() {
        std::map<std::string, Window> w;
        // The customer editor on stored customer 1 (born 1970/05/10).
        w["customer editor"] = {
            [] {
                ps_NewKokyakuCode();
                g_KokyakuCode = 1;
                frm顧客のみ* e = &tavro::form<frm顧客のみ>();
                e->show();
                QApplication::setActiveWindow(e);
                return static_cast<QWidget*>(e);
            },
            [](QWidget* e, const QString& name) { return e->findChild<QLineEdit*>(name); },
            [](QWidget* e) { QTest::keyClick(e, Qt::Key_F1); },
            [this](const QString& column) { return scalar(u("SELECT %1 FROM 顧客マスター WHERE 顧客コード = 1").arg(column)); },
            u("データ登録・修正を完了しました。")};
        // The customer and vehicle console: a new customer, stored without a vehicle.
        w["console"] = {
            [this] {
                QWidget* c = shown(console);
                type(console->customer->Text1, u(kName));
                return c;
            },
            [this](QWidget*, const QString& name) { return qobject_cast<QLineEdit*>(console->customer->field(name)); },
            [this](QWidget* c) {
                folder->answer(tavro::vbNo);  // no vehicle to store with it
                QTest::keyClick(c, Qt::Key_F1);
            },
            [this](const QString& column) { return customerColumn(column); },
            {}};  // (stored without a word when no vehicle goes with it)
        // The small customer form: a new customer under the next code.
        w["small customer form"] = {
            [this] {
                small = new Kokyaku;
                small->show();
                QApplication::setActiveWindow(small);
                type(small->KokyakuName, u(kName));
                return static_cast<QWidget*>(small);
            },
            [](QWidget* k, const QString& name) { return k->findChild<QLineEdit*>(name); },
            [](QWidget* k) { static_cast<Kokyaku*>(k)->Command3->click(); },
            [this](const QString& column) { return customerColumn(column); },
            {}};
        // The insurance console: a new customer with a vehicle, born on the fifth of May.
        w["insurance console"] = {
            [this] {
                QWidget* c = shown(insurance);
                type(insurance->customer->Text1, u(kName));
                insurance->line(u("txt登録番号"))->setText(u("品川500あ1234"));
                type(insurance->customer->txt_TUKI, u("5"));
                type(insurance->customer->txt_HI, u("5"));
                return c;
            },
            [this](QWidget*, const QString& name) { return qobject_cast<QLineEdit*>(insurance->customer->field(name)); },
            [this](QWidget*) { insurance->cmdFkey[0]->click(); },
            [this](const QString& column) { return customerColumn(column); },
            u("データ登録・修正を完了しました。")};
        // The vehicle form: a new vehicle of customer 1.
        w["vehicle form"] = {
            [this] {
                g_KokyakuCode = 1;
                Syaryo::CarNo = 0;
                return shown(vehicleForm);
            },
            [this](QWidget*, const QString& name) { return vehicleForm->line(name); },
            [this](QWidget*) { vehicleForm->cmdFkey[0]->click(); },
            [this](const QString& column) {
                return scalar(u("SELECT %1 FROM 車両マスター WHERE ID = (SELECT MAX(ID) FROM 車両マスター)").arg(column));
            },
            u("データ登録・修正を完了しました。")};
        // The compulsory-insurance entry: every entry its checks ask for, printed and logged.
        w["compulsory insurance"] = {
            [] {
                frm保険IN& j = tavro::form<frm保険IN>();
                EXPECT_TRUE(j.Form_Load());
                j.show();
                const char* date[3] = {"8", "4", "1"};
                for (int i = 0; i < 3; ++i) {
                    j.Text10[size_t(i)]->setText(u(date[i]));
                    j.Text3[size_t(i)]->setText(u(date[i]));
                }
                j.txt証明書番号->setText(u("A1234567"));
                return static_cast<QWidget*>(&j);
            },
            [](QWidget* j, const QString&) { return static_cast<frm保険IN*>(j)->Text5; },  // the period
            [this](QWidget* j) {
                folder->answers({tavro::vbYes, tavro::vbOK});
                static_cast<frm保険IN*>(j)->Command1->click();
            },
            [this](const QString& column) {
                return folder->openDatabase(u("JIBAIPRN97.mdb"))
                    ->scalar(u("SELECT %1 FROM D_契約 ORDER BY 契約ID DESC LIMIT 1").arg(column));
            },
            {}};
        // Payments: customer 1 current, one entry typed in the first row.
        w["payments"] = {
            [] {
                g_KokyakuActive = 1;
                g_KokyakuCode = 1;
                g_Kokyaku.顧客名 = u("山田太郎");
                Nyukin* n = &tavro::form<Nyukin>();
                n->show();
                QApplication::setActiveWindow(n);
                type(n->Ddate[0], u("20260501"));
                n->Kubun[0]->setFocus(Qt::MouseFocusReason);
                n->Kubun[0]->setCurrentIndex(0);
                return static_cast<QWidget*>(n);
            },
            [](QWidget* n, const QString& name) { return n->findChild<QLineEdit*>(name); },
            [](QWidget* n) {
                auto* w = static_cast<Nyukin*>(n);
                w->Command2->setFocus(Qt::MouseFocusReason);  // the amount box is left
                w->Command2->click();
            },
            [this](const QString& column) { return scalar(u("SELECT %1 FROM 入金マスター WHERE 顧客コード = 1").arg(column)); },
            {}};
        // The labour master: the price of classification 1's first item.
        w["labour master"] = {
            [] {
                auto& m = tavro::form<frm工賃参照>();
                m.show();
                QApplication::setActiveWindow(&m);
                EXPECT_TRUE(m.chooseCode(1));
                return static_cast<QWidget*>(&m);
            },
            [](QWidget*, const QString&) -> QLineEdit* { return nullptr; },
            [](QWidget* m) { static_cast<frm工賃参照*>(m)->Cmd登録->click(); },
            [this](const QString& column) {
                return scalar(u("SELECT %1 FROM 工賃マスター WHERE 工賃分類コード = 1 AND 表示位置 = 1").arg(column));
            },
            u("データ更新が終了しました"),
            [](QWidget* m, const QString& typed) { static_cast<frm工賃参照*>(m)->vsFGrid->setTextMatrix(1, 3, typed); }};
        // The gross-profit grid: the labour cost of the slip of the period.
        w["gross profit"] = {
            [] {
                auto& a = tavro::form<frm粗利計算>();
                a.show();
                QApplication::setActiveWindow(&a);
                a.SDate->setValue(20260401);
                a.EDate->setValue(20260430);
                a.Command1->click();
                EXPECT_EQ(a.vsFGrid->rows(), 2);
                return static_cast<QWidget*>(&a);
            },
            [](QWidget*, const QString&) -> QLineEdit* { return nullptr; },
            [](QWidget* a) { static_cast<frm粗利計算*>(a)->Command4->click(); },
            [this](const QString& column) { return scalar(u("SELECT %1 FROM 請求合計マスター WHERE 伝票番号 = 9001").arg(column)); },
            u("データ更新が終了しました"),
            [](QWidget* a, const QString& typed) {
                static_cast<frm粗利計算*>(a)->vsFGrid->setTextMatrix(1, frm粗利計算::colLabourCost, typed);
            }};
        return w;
    }

    std::unique_ptr<frm整備顧客> console;
    std::unique_ptr<frm任意保険顧客> insurance;
    std::unique_ptr<Syaryo> vehicleForm;
    QPointer<Kokyaku> small;  // (deletes itself when closed)
};

enum Outcome { Stored, NotNumber, OutOfRange };

TEST_F(TypedNumbers, EachTextIsStoredAsTypedOrRefusedWithItsFieldsMessage) {
    const struct {
        const char* window;
        const char* box;     // the box typed into (a grid window: its cell)
        const char* typed;
        const char* column;  // the column the box is stored in
        Outcome outcome;
        QVariant stored;     // what the column holds after a store
        const char* caption = "";  // the caption a refusal names
    } cases[] = {
        // A minus typed first stays: a credit is not a debt.
        {"customer editor", "txt請求残高", "-5000", "請求残高", Stored, -5000},
        {"customer editor", "txt請求残高", "－５０００", "請求残高", Stored, -5000},
        {"customer editor", "txtKouTin", "-5000", "工賃単価", Stored, -5000},
        {"customer editor", "txtKouTin", "2147483648", "工賃単価", OutOfRange, {}, "工賃単価"},
        {"customer editor", "txt請求残高", "3e9", "請求残高", NotNumber, {}, "請求残高"},
        {"customer editor", "txt締日", "1e5", "締め日", NotNumber, {}, "締日"},
        {"customer editor", "txt締日", "２０", "締め日", Stored, 20},
        {"customer editor", "txt締日", "32768", "締め日", OutOfRange, {}, "締日"},
        {"customer editor", "txt割引率", "5e2", "部品割引率", NotNumber, {}, "部品割引率"},
        {"customer editor", "txt割引率", "12.5", "部品割引率", Stored, 12.5},
        {"customer editor", "txt割引率", "100.5", "部品割引率", OutOfRange, {}, "部品割引率"},
        {"customer editor", "txt締日", "2e1", "締め日", NotNumber, {}, "締日"},
        {"customer editor", "txt締日", "32767", "締め日", Stored, 32767},
        {"customer editor", "txtKouTin", "2,147,483,647", "工賃単価", Stored, 2147483647},
        {"customer editor", "txt_SEIREKI", "1985", "生年月日", Stored, 19850510},
        {"customer editor", "txt_SEIREKI", "99999", "生年月日", OutOfRange, {}, "生年月日の年"},
        {"console", "txt請求残高", "3e9", "請求残高", NotNumber, {}, "請求残高"},
        {"console", "txt請求残高", "-3,000", "請求残高", Stored, -3000},
        {"console", "txtKouTin", "－５０００", "工賃単価", Stored, -5000},
        {"console", "txt締日", "20日", "締め日", NotNumber, {}, "締日"},
        {"console", "txt割引率", "１００", "部品割引率", Stored, 100},
        {"console", "txt割引率", "-1", "部品割引率", OutOfRange, {}, "部品割引率"},
        {"console", "txt割引率", "150%", "部品割引率", NotNumber, {}, "部品割引率"},
        {"console", "txt割引率", "1e309", "部品割引率", NotNumber, {}, "部品割引率"},
        {"console", "txtKouTin", "2,147,483,648", "工賃単価", OutOfRange, {}, "工賃単価"},
        {"console", "txt締日", "-32769", "締め日", OutOfRange, {}, "締日"},
        {"console", "txt請求残高", "2,147,483,647", "請求残高", Stored, 2147483647},
        {"console", "txt請求残高", "-3,000,000,000", "請求残高", OutOfRange, {}, "請求残高"},
        {"small customer form", "ZanKin", "-1,500", "請求残高", Stored, -1500},
        {"small customer form", "ZanKin", "-", "請求残高", NotNumber, {}, "請求残高"},
        {"insurance console", "txt_SEIREKI", "1985", "生年月日", Stored, 19850505},
        {"insurance console", "txt_SEIREKI", "１９８５", "生年月日", Stored, 19850505},
        {"insurance console", "txt_SEIREKI", "99999", "生年月日", OutOfRange, {}, "生年月日の年"},
        {"insurance console", "txt_SEIREKI", "40000", "生年月日", OutOfRange, {}, "生年月日の年"},
        {"insurance console", "txt請求残高", "3e9", "請求残高", NotNumber, {}, "請求残高"},
        {"vehicle form", "txt走行距離", "45,000", "走行距離", Stored, 45000},
        {"vehicle form", "txt走行距離", "１２３４５", "走行距離", Stored, 12345},
        {"vehicle form", "txt走行距離", "-5", "走行距離", OutOfRange, {}, "走行距離"},
        {"vehicle form", "txt走行距離", "5e2", "走行距離", NotNumber, {}, "走行距離"},
        {"vehicle form", "txt走行距離", "2,147,483,648", "走行距離", OutOfRange, {}, "走行距離"},
        {"vehicle form", "Text6(0)", "-1", "周期", OutOfRange, {}, "周期"},
        {"vehicle form", "txt登録番号", "32767", "車両番号", Stored, 32767},
        {"vehicle form", "txt登録番号", "99999", "車両番号", OutOfRange, {}, "番号"},
        {"vehicle form", "txt_定員(13)", "255", "乗車定員", Stored, 255},
        {"vehicle form", "txt_定員(13)", "256", "乗車定員", OutOfRange, {}, "乗車定員"},
        {"vehicle form", "txt_定員(13)", "5e2", "乗車定員", NotNumber, {}, "乗車定員"},
        {"vehicle form", "txt_重量(21)", "32,767", "車両重量", Stored, 32767},
        {"vehicle form", "txt_重量(21)", "1e309", "車両重量", NotNumber, {}, "車輌重量"},
        {"vehicle form", "txt_重量(21)", "-1", "車両重量", OutOfRange, {}, "車輌重量"},
        {"vehicle form", "txt_排気量(15)", "32.767", "排気量", Stored, 32767},
        {"vehicle form", "txt_排気量(15)", "32.768", "排気量", OutOfRange, {}, "総排気量"},
        {"compulsory insurance", "Text5", "25", "期間", Stored, 25},
        {"compulsory insurance", "Text5", "２４", "期間", Stored, 24},
        {"compulsory insurance", "Text5", "99999999999", "期間", OutOfRange, {}, "期間"},
        {"compulsory insurance", "Text5", "-12", "期間", OutOfRange, {}, "期間"},
        {"compulsory insurance", "Text5", "25ヶ月", "期間", NotNumber, {}, "期間"},
        {"payments", "Kin_0", "1,500", "入金額", Stored, 1500},
        {"payments", "Kin_0", "１５００", "入金額", Stored, 1500},
        {"payments", "Kin_0", "1500円", "入金額", NotNumber, {}, "1件目の入金額"},
        {"payments", "Kin_0", "-", "入金額", NotNumber, {}, "1件目の入金額"},
        {"labour master", "", "1,200", "工賃", Stored, 1200},
        {"labour master", "", "-500", "工賃", Stored, -500},
        {"labour master", "", "1200円", "工賃", NotNumber, {}, "1行目の工賃"},
        {"labour master", "", "5e2", "工賃", NotNumber, {}, "1行目の工賃"},
        {"gross profit", "", "12,500", "原価工賃", Stored, 12500},
        {"gross profit", "", "-500", "原価工賃", Stored, -500},
        {"gross profit", "", "5e2", "原価工賃", NotNumber, {}, "1行目の工賃原価"},
        {"gross profit", "", "1200円", "原価工賃", NotNumber, {}, "1行目の工賃原価"},
    };
    std::map<std::string, Window> all = windows();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.box + " " + c.typed);
        const Window& w = all.at(c.window);
        const QVariant before = w.stored(u(c.column));
        QWidget* window = w.open();
        if (QLineEdit* box = w.box(window, u(c.box))) {
            type(box, u(c.typed));
        } else {
            ASSERT_TRUE(w.cell);
            w.cell(window, u(c.typed));
        }
        folder->clearMsgBoxes();
        w.store(window);
        const QStringList said = folder->prompts();
        if (c.outcome == Stored) {
            EXPECT_EQ(w.stored(u(c.column)).toDouble(), c.stored.toDouble());
            if (!w.done.isEmpty()) EXPECT_TRUE(said.contains(w.done)) << said.join(u'|').toStdString();
            EXPECT_FALSE(said.join(u'|').contains(u("数値"))) << said.join(u'|').toStdString();
        } else {
            const QString message = c.outcome == NotNumber ? u("「%1」は数値で入力して下さい。")
                                                           : u("「%1」の数値が範囲外のため登録できません。");
            EXPECT_TRUE(said.contains(message.arg(u(c.caption)))) << said.join(u'|').toStdString();
            if (!w.done.isEmpty()) EXPECT_FALSE(said.contains(w.done));
            EXPECT_EQ(w.stored(u(c.column)), before);
        }
        // The stored row back as it was, for the next case.
        tavro::unloadAllForms();
        console.reset();
        insurance.reset();
        vehicleForm.reset();
        if (small) small->close();
        QCoreApplication::processEvents();
        folder->db().execute(u("DELETE FROM 顧客マスター WHERE 顧客名 = ?"), {u(kName)});
        folder->clearMsgBoxes();
    }
}

}  // namespace

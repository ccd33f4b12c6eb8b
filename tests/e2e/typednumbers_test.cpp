// Typed numbers are stored as typed, or refused with the field's message and nothing stored:
// never another number, never the success message over a changed value.
//
// Every number box of every window the program registers is a subject: the boxes are found from
// the windows by the kind the program gave them (a number, an amount), each is typed a table of
// texts (ten digits, the limits of what its column holds and one beyond, -1, 1.5, 5e2, stray
// separators, full-width digits) and its window stores. A window with number boxes and no row,
// and a box its window's row does not name, fail the test. A first table, of cases typed by hand,
// keeps the birthday's parts and the grid cells.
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
#include "slips/bunrui.h"
#include "slips/nyukin.h"
#include "slips/oilkeep.h"
#include "slips/rowcommands.h"
#include "slips/shopmaster.h"
#include "slips/shopmastereditor.h"
#include "programhooks.h"
#include "shell/frmuser.h"
#include "slips/frmseibidenpyou.h"
#include "support/stubwindows.h"
#include "support/typing.h"
#include "support/windowboxes.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// What becomes of a text: stored, or refused as what is wrong with it.
enum Outcome { Stored, NotNumber, OutOfRange, NotWhole, Negative };

// The message a refusal names its caption in.
QString refusal(Outcome outcome) {
    switch (outcome) {
    case NotNumber: return u("「%1」は数値で入力して下さい。");
    case NotWhole: return u("「%1」は整数で入力して下さい。");
    case Negative: return u("「%1」にマイナスの数値は入力できません。");
    default: return u("「%1」の数値が範囲外のため登録できません。");
    }
}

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
        // A minus typed first stays: a credit is not a debt. A labour rate is never negative.
        {"customer editor", "txt請求残高", "-5000", "請求残高", Stored, -5000},
        {"customer editor", "txt請求残高", "－５０００", "請求残高", Stored, -5000},
        {"customer editor", "txtKouTin", "-5000", "工賃単価", Negative, {}, "工賃単価"},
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
        {"console", "txtKouTin", "－５０００", "工賃単価", Negative, {}, "工賃単価"},
        {"console", "txt締日", "20日", "締め日", NotNumber, {}, "締日"},
        {"console", "txt割引率", "１００", "部品割引率", Stored, 100},
        {"console", "txt割引率", "-1", "部品割引率", Negative, {}, "部品割引率"},
        {"console", "txt割引率", "150%", "部品割引率", NotNumber, {}, "部品割引率"},
        {"console", "txt割引率", "1e309", "部品割引率", NotNumber, {}, "部品割引率"},
        {"console", "txtKouTin", "2,147,483,648", "工賃単価", OutOfRange, {}, "工賃単価"},
        {"console", "txt締日", "-32769", "締め日", Negative, {}, "締日"},
        {"console", "txt締日", "-1", "締め日", Negative, {}, "締日"},
        // A fraction in a whole field is said to be one, in each window that keeps the closing day.
        {"customer editor", "txt締日", "1.5", "締め日", NotWhole, {}, "締日"},
        {"console", "txt締日", "1.5", "締め日", NotWhole, {}, "締日"},
        {"small customer form", "Sime", "1.5", "締め日", NotWhole, {}, "請求締め日"},
        {"small customer form", "Sime", "２０", "締め日", Stored, 20},
        {"small customer form", "ZanKin", "1.5", "請求残高", NotWhole, {}, "請求残高"},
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
        {"vehicle form", "txt走行距離", "-5", "走行距離", Negative, {}, "走行距離"},
        {"vehicle form", "txt走行距離", "45000.5", "走行距離", NotWhole, {}, "走行距離"},
        {"vehicle form", "txt走行距離", "5e2", "走行距離", NotNumber, {}, "走行距離"},
        {"vehicle form", "txt走行距離", "2,147,483,648", "走行距離", OutOfRange, {}, "走行距離"},
        {"vehicle form", "Text6(0)", "-1", "周期", Negative, {}, "周期"},
        {"vehicle form", "txt登録番号", "9999", "車両番号", Stored, 9999},  // a plate's four digits
        {"vehicle form", "txt登録番号", "12345", "車両番号", OutOfRange, {}, "番号"},
        {"vehicle form", "txt_定員(13)", "255", "乗車定員", Stored, 255},
        {"vehicle form", "txt_定員(13)", "256", "乗車定員", OutOfRange, {}, "乗車定員"},
        {"vehicle form", "txt_定員(13)", "5e2", "乗車定員", NotNumber, {}, "乗車定員"},
        {"vehicle form", "txt_重量(21)", "32,767", "車両重量", Stored, 32767},
        {"vehicle form", "txt_重量(21)", "1e309", "車両重量", NotNumber, {}, "車輌重量"},
        {"vehicle form", "txt_重量(21)", "-1", "車両重量", Negative, {}, "車輌重量"},
        {"vehicle form", "txt_排気量(15)", "32.767", "排気量", Stored, 32767},
        {"vehicle form", "txt_排気量(15)", "32.768", "排気量", OutOfRange, {}, "総排気量"},
        {"compulsory insurance", "Text5", "25", "期間", Stored, 25},
        {"compulsory insurance", "Text5", "２４", "期間", Stored, 24},
        {"compulsory insurance", "Text5", "99999999999", "期間", OutOfRange, {}, "期間"},
        {"compulsory insurance", "Text5", "-12", "期間", Negative, {}, "期間"},
        {"compulsory insurance", "Text5", "25ヶ月", "期間", NotNumber, {}, "期間"},
        {"payments", "Kin_0", "1,500", "入金額", Stored, 1500},
        {"payments", "Kin_0", "１５００", "入金額", Stored, 1500},
        {"payments", "Kin_0", "1500円", "入金額", NotNumber, {}, "1件目の入金額"},
        {"payments", "Kin_0", "-", "入金額", NotNumber, {}, "1件目の入金額"},
        {"payments", "Kin_0", "-5", "入金額", Negative, {}, "1件目の入金額"},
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
            EXPECT_TRUE(said.contains(refusal(c.outcome).arg(u(c.caption)))) << said.join(u'|').toStdString();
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

// ---- every number box of every window, found by kind ----

// What a number box's number is kept in: the column of the window's stored row, and the numbers
// the column holds (by its type, or by what it means: a count, a day, a percentage, a plate's
// serial number).
struct Kept {
    const char* box;          // the box's object name, or a pattern of a list's rows ("Kin_[1-8]")
    const char* column = "";  // "table.column"; "" for a box whose number no column keeps
    double min = 0, max = 0;
    bool fraction = false;    // the column keeps a fraction
    bool litres = false;      // a number with a point is litres, kept in cc
    const char* asRow = "";   // a row of a list typed as its first row's box: that box
    const char* why = "";     // a box whose number no column keeps: what it is
    double unit = 1;          // the column keeps the number times this (tenths: 10)
    const char* says = "";    // the window's own message for every number the field refuses, naming its range
};

constexpr double kLong = 2147483647.0;

// A button clicked with the pointer: the box typed into is left first.
void clicked(QPushButton* b) {
    b->setFocus(Qt::MouseFocusReason);
    b->click();
}
constexpr double kInteger = 32767.0;

// A window that stores what is typed into its number boxes: opened through its registered entry
// on the shop with what its store needs already typed (the window returned), stored (with the
// answers its questions want), and the column read back from the row it stores.
struct StoringWindow {
    const char* name;  // the registered name
    std::function<QWidget*()> open;
    std::function<void(QWidget*)> store;
    std::function<QVariant(const QString& table, const QString& column)> stored;
    QString done;  // said when stored ("" when the window stores without a word)
    std::vector<Kept> boxes;
};

// Windows whose number boxes keep nothing a record holds.
const std::map<QString, const char*> kNotStoring = {
    {u("FTACK"), "the print margins of a label run, kept with the label layout as typed"},
    {u("FHAGAKI"), "the print margins of the postcard layout, kept with it as typed"},
    {u("PrintAll"), "the margins of a list print, read as it prints"},
    {u("frmPrnA4SET"), "the print margins of a layout, kept with it"},
    {u("frmPrnHAGAKI裏"), "the print margins of a layout, kept with it"},
    {u("frm軽車検"), "the print margins of a layout, kept with it"},
    {u("frm軽車検申請管理"), "the print margins of a layout, kept with it"},
    {u("frmPrnJIBAI"), "the print margins of a layout, kept with it"},
    {u("frm顧客編集"), "the partner card's 締日 and 決済日, which nothing reads or stores"},
};

// A text as a number the way the shop writes one: a sign, digits (in groups of three parted by
// separators, or none), and a point with digits; full-width forms as typed in Japanese mode.
// nullopt for anything else.
std::optional<double> numberIn(const QString& text) {
    const QString t = tavro::normalizeNumberText(text).trimmed();
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+|\\d{1,3}(,\\d{3})+)(\\.\\d+)?$"));
    if (!number.match(t).hasMatch()) return std::nullopt;
    return QString(t).remove(u',').toDouble();
}

QString digitsOf(const QString& text) {
    QString out;
    for (QChar c : tavro::normalizeNumberText(text))
        if (c.isDigit()) out += c;
    return out;
}

// The texts each number box is typed: ten digits, the limits of its column and one beyond each,
// -1, a fraction, an exponent, separators where none stand and where they do, full-width digits.
QStringList textsFor(const Kept& k) {
    QStringList t = {u("1234567890"), u("-1"), u("1.5"), u("5e2"), u("1,,2"), u(",5"), u("1,5"), u("1,234"), u("１２")};
    for (double v : {k.max, k.max + 1, k.min, k.min - 1}) {
        const QString n = QString::number(qint64(v));
        if (!t.contains(n)) t << n;
    }
    return t;
}

class NumberBoxes : public TypedNumbers {
protected:
    void SetUp() override {
        TypedNumbers::SetUp();
        ASSERT_NO_FATAL_FAILURE(tavro::test::writeOpenersHandOffs(*folder));
        tavro::registerShellWindows();  // the program's windows, as start-up registers them
        tavro::programHooks().registerWindows();
        // The plate builder the insurance console opens on an empty plate box picks nothing.
        tavro::test::registerStub(u("frmNumber"), [](QWidget*) {});
        seedLists();
    }

    // A classification of each kind, and an oil-keep line of customer 1.
    void seedLists() {
        namespace sm = tavro::shopmaster;
        QString error;
        ASSERT_TRUE(sm::rewriteClassifications(folder->db(), sm::Kind::Labour, {{1, u("車検")}}, &error));
        ASSERT_TRUE(sm::rewriteClassifications(folder->db(), sm::Kind::Parts, {{1, u("油脂")}}, &error));
        folder->db().execute(u("DELETE FROM キープマスター"));
        folder->db().execute(u("INSERT INTO キープマスター VALUES (1, 20260501, 0, 10000, -1, 0, 40, 0)"));
    }

    QWidget* opened(const char* name) {
        const tavro::WindowEntry* e = tavro::findWindow(u(name));
        EXPECT_TRUE(e && e->instance) << name;
        QWidget* w = e->instance();
        w->show();
        QApplication::setActiveWindow(w);
        tavro::test::settleEvents();
        return w;
    }
    template <class W>
    W* openedAs(const char* name) {
        return dynamic_cast<W*>(opened(name));
    }
    // The customer typed as new, by name, and its vehicle.
    QVariant ofNewCustomer(const QString& table, const QString& column) {
        if (table == u"顧客マスター") return customerColumn(column);
        const QVariant code = customerColumn(u("顧客コード"));
        if (table == u"車両マスター")
            return scalar(u("SELECT %1 FROM 車両マスター WHERE 顧客コード = ? ORDER BY ID DESC LIMIT 1").arg(column), {code});
        return scalar(u("SELECT %1 FROM D_任意保険 WHERE 顧客ID = ? ORDER BY ID DESC LIMIT 1").arg(column), {code});
    }

    std::vector<StoringWindow> storingWindows();
    void typeCase(const StoringWindow& w, const Kept& k, const QString& text);
    void reset() {
        tavro::unloadAllForms();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible()) top->close();
        tavro::test::settleEvents();
        folder->db().execute(u("DELETE FROM 車両マスター WHERE 顧客コード IN (SELECT 顧客コード FROM 顧客マスター WHERE 顧客名 = ?)"), {u(kName)});
        folder->db().execute(u("DELETE FROM 顧客マスター WHERE 顧客名 = ?"), {u(kName)});
        folder->db().execute(u("DELETE FROM 入金マスター"));
        seedLists();
        folder->clearMsgBoxes();
        folder->clearAnswers();
        g_KokyakuActive = 0;
    }
};

std::vector<StoringWindow> NumberBoxes::storingWindows() {
    // The customer's numbers, as the customer windows keep them.
    const std::vector<Kept> customer = {
        {"txt請求残高", "顧客マスター.請求残高", -kLong - 1, kLong},
        {"txtKouTin", "顧客マスター.工賃単価", 0, kLong},
        {"txt締日", "顧客マスター.締め日", 0, kInteger},
        {"txt割引率", "顧客マスター.部品割引率", 0, 100, true},
    };
    // The vehicle's numbers, as the vehicle windows keep them.
    const std::vector<Kept> vehicle = {
        {"txt走行距離", "車両マスター.走行距離", 0, kLong},
        {"txt価格", "", 0, 0, false, false, "", "the sale price of a stock vehicle, which the vehicle table does not keep"},
        {"txt_定員_13", "車両マスター.乗車定員", 0, 255},
        {"Text7", "車両マスター.定員2", 0, 255},
        {"txt_積載_20", "車両マスター.最大積載量", 0, kInteger},
        {"Text8", "車両マスター.最大積載量2", 0, kInteger},
        {"txt_重量_21", "車両マスター.車両重量", 0, kInteger},
        {"txt_総重量_22", "車両マスター.車両総重量", 0, kInteger},
        {"Text9", "車両マスター.車両総重量2", 0, kInteger},
        {"txt_長さ_17", "車両マスター.長さ", 0, kInteger},
        {"txt_幅_18", "車両マスター.幅", 0, kInteger},
        {"txt_高さ_19", "車両マスター.高さ", 0, kInteger},
        {"txt_排気量_15", "車両マスター.排気量", 0, kInteger, false, true},
        {"txt_型式指定_23", "車両マスター.型式指定", 0, kInteger},
        {"txt_種別区分_24", "車両マスター.種別区分", 0, kInteger},
        {"Text6_0", "車両マスター.周期", 0, kInteger},
        {"Text6_1", "車両マスター.自賠責", 0, kLong},
        {"Text6_2", "車両マスター.重量税", 0, kLong},
    };
    const Kept serial{"txt登録番号", "車両マスター.車両番号", 0, 9999};
    auto join = [](std::initializer_list<std::vector<Kept>> parts) {
        std::vector<Kept> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    std::vector<StoringWindow> w;
    // The customer editor on stored customer 1.
    w.push_back({"frm顧客のみ",
                 [this] {
                     ps_NewKokyakuCode();
                     g_KokyakuCode = 1;
                     return opened("frm顧客のみ");
                 },
                 [](QWidget* e) { clicked(static_cast<frm顧客のみ*>(e)->Command1); },
                 [this](const QString& table, const QString& column) {
                     return scalar(u("SELECT %1 FROM %2 WHERE 顧客コード = 1").arg(column, table));
                 },
                 u("データ登録・修正を完了しました。"), customer});
    // The console: a new customer with a vehicle of plate number 1234.
    w.push_back({"frm整備顧客",
                 [this] {
                     auto* c = openedAs<frm整備顧客>("frm整備顧客");
                     type(c->customer->Text1, u(kName));
                     c->line(u("txt登録番号"))->setText(u("1234"));
                     return static_cast<QWidget*>(c);
                 },
                 [](QWidget* c) { clicked(static_cast<frm整備顧客*>(c)->cmdFkey[0]); },
                 [this](const QString& table, const QString& column) { return ofNewCustomer(table, column); },
                 u("データ登録・修正を完了しました。"), join({customer, vehicle, {serial}})});
    // The vehicle form: a new vehicle of customer 1.
    w.push_back({"Syaryo",
                 [this] {
                     g_KokyakuCode = 1;
                     Syaryo::CarNo = 0;
                     return opened("Syaryo");
                 },
                 [](QWidget* v) { clicked(static_cast<Syaryo*>(v)->cmdFkey[0]); },
                 [this](const QString& table, const QString& column) {
                     return scalar(u("SELECT %1 FROM %2 WHERE ID = (SELECT MAX(ID) FROM 車両マスター)").arg(column, table));
                 },
                 u("データ登録・修正を完了しました。"), join({vehicle, {serial}})});
    // The insurance console: a new customer with a vehicle and its contract.
    std::vector<Kept> counts;
    for (const char* b : {"Text11_0", "Text11_1", "Text11_2", "Text11_3"}) {
        const char* column[] = {"D_任意保険.前事故A", "D_任意保険.前事故B", "D_任意保険.前事故C", "D_任意保険.前事故D"};
        counts.push_back({b, column[b[7] - '0'], 0, kLong});
    }
    w.push_back({"frm任意保険顧客",
                 [this] {
                     auto* f = openedAs<frm任意保険顧客>("frm任意保険顧客");
                     type(f->customer->Text1, u(kName));
                     f->line(u("txt登録番号"))->setText(u("品川500あ1234"));
                     return static_cast<QWidget*>(f);
                 },
                 [](QWidget* f) { clicked(static_cast<frm任意保険顧客*>(f)->cmdFkey[0]); },
                 [this](const QString& table, const QString& column) { return ofNewCustomer(table, column); },
                 u("データ登録・修正を完了しました。"), join({customer, vehicle, counts})});
    // The small customer form: a new customer under the next code.
    w.push_back({"Kokyaku",
                 [this] {
                     auto* k = openedAs<Kokyaku>("Kokyaku");
                     type(k->KokyakuName, u(kName));
                     return static_cast<QWidget*>(k);
                 },
                 [](QWidget* k) { clicked(static_cast<Kokyaku*>(k)->Command3); },
                 [this](const QString&, const QString& column) { return customerColumn(column); },
                 {},
                 {{"Sime", "顧客マスター.締め日", 0, kInteger}, {"ZanKin", "顧客マスター.請求残高", -kLong - 1, kLong}}});
    // Payments: customer 1, one entry dated in the first row.
    const std::vector<Kept> payments = {{"Kin_0", "入金マスター.入金額", 1, kLong},  // a payment is above 0
                                        {"Kin_[1-8]", "", 0, 0, false, false, "Kin_0"}};
    w.push_back({"Nyukin",
                 [this] {
                     g_KokyakuActive = 1;
                     g_KokyakuCode = 1;
                     g_Kokyaku.顧客名 = u("山田太郎");
                     auto* n = openedAs<Nyukin>("Nyukin");
                     type(n->Ddate[0], u("20260501"));
                     n->Kubun[0]->setFocus(Qt::MouseFocusReason);
                     n->Kubun[0]->setCurrentIndex(0);
                     return static_cast<QWidget*>(n);
                 },
                 [](QWidget* n) { clicked(static_cast<Nyukin*>(n)->Command2); },
                 [this](const QString& table, const QString& column) {
                     return scalar(u("SELECT %1 FROM %2 WHERE 顧客コード = 1").arg(column, table));
                 },
                 {}, payments});
    // The compulsory-insurance entry: every entry its checks ask for, printed and logged.
    w.push_back({"frm保険IN",
                 [this] {
                     auto* j = openedAs<frm保険IN>("frm保険IN");
                     const char* date[3] = {"8", "4", "1"};
                     for (int i = 0; i < 3; ++i) {
                         j->Text10[size_t(i)]->setText(u(date[i]));
                         j->Text3[size_t(i)]->setText(u(date[i]));
                     }
                     j->txt証明書番号->setText(u("A1234567"));
                     j->Text5->setText(u("25"));
                     return static_cast<QWidget*>(j);
                 },
                 [this](QWidget* j) {
                     QPushButton* print = static_cast<frm保険IN*>(j)->Command1;
                     print->setFocus(Qt::MouseFocusReason);
                     folder->answers({tavro::vbYes, tavro::vbOK});
                     print->click();
                 },
                 [this](const QString& table, const QString& column) {
                     return folder->openDatabase(u("JIBAIPRN97.mdb"))
                         ->scalar(u("SELECT %1 FROM %2 ORDER BY 契約ID DESC LIMIT 1").arg(column, table));
                 },
                 {},
                 {{"Text5", "D_契約.期間", 0, kInteger},
                  {"ImN_0", "D_契約.保険料", -kLong - 1, kLong},
                  {"ImN_1", "D_契約.手数料", -kLong - 1, kLong},
                  {"ImN_2", "D_契約.正味金額", -kLong - 1, kLong}}});
    // The own-shop dialog: the tax rate.
    w.push_back({"frmUser", [this] { return opened("frmUser"); },
                 [](QWidget* f) { clicked(static_cast<frmUser*>(f)->cmdOK); },
                 [this](const QString& table, const QString& column) { return scalar(u("SELECT %1 FROM %2").arg(column, table)); },
                 {},
                 {{.box = "TextZei", .column = "T_基本設定.中古車消費税", .min = 0, .max = 100, .fraction = true,
                   .says = "消費税率は 0 から 100 までの数値で入力してください。"}}});
    // The slip editor: a new slip of customer 1.
    std::vector<Kept> slip = {
        {"Soukou", "請求合計マスター.走行距離", 0, kLong},
        {"GenkaKotin", "請求合計マスター.原価工賃", -kLong - 1, kLong},
        {"GenkaBuhin", "請求合計マスター.原価部品", -kLong - 1, kLong},
        {"GenkaSyohi", "請求合計マスター.原価消費税", -kLong - 1, kLong},
        {"Combo2", "", 0, 0, false, false, "", "the lever rate, a list of the fee file that the slip does not keep"},
    };
    for (const auto& [box, column] : {std::pair{"Combo1_0", "請求合計マスター.自賠責"}, {"Combo1_1", "請求合計マスター.重量税"},
                                      {"Combo1_2", "請求合計マスター.車検代行料"}, {"Combo1_3", "請求合計マスター.印紙代"},
                                      {"Combo1_4", "請求合計マスター.自動車税"}, {"Combo1_5", "請求合計マスター.JAF"},
                                      {"Combo1_6", "請求合計マスター.任意保険"}})
        slip.push_back({box, column, 0, kLong});
    slip.push_back({"Text1_[0-3]", "", 0, 0, false, false, "", "never shown: its text goes into its fee box"});
    w.push_back({"frm整備伝票",
                 [this] {
                     g_KokyakuCode = 1;
                     g_SyaryoID = 0;
                     auto* e = openedAs<frm整備伝票>("frm整備伝票");
                     e->Command12->click();  // the cost panel
                     return static_cast<QWidget*>(e);
                 },
                 [this](QWidget* e) {
                     QPushButton* store = static_cast<frm整備伝票*>(e)->Command11;
                     store->setFocus(Qt::MouseFocusReason);  // a fee typed anew is offered to its list first
                     folder->answers({tavro::vbYes, tavro::vbNo});
                     store->click();
                 },
                 [this](const QString& table, const QString& column) {
                     return scalar(u("SELECT %1 FROM %2 WHERE 顧客コード = 1 ORDER BY 伝票番号 DESC LIMIT 1").arg(column, table));
                 },
                 u("データ登録しました。\r\n続けて新規に伝票を作成しますか？"), slip});
    // The classification editors: the code of the stored classification in the first row.
    auto classifications = [this](const char* name, const char* column, const char* nameColumn, const char* className) {
        return StoringWindow{name,
                             [this, name] { return opened(name); },
                             [](QWidget* e) { clicked(static_cast<BunruiEditor*>(e)->Command2); },
                             [this, nameColumn, className](const QString& t, const QString& c) {
                                 return scalar(u("SELECT %1 FROM %2 WHERE %3 = ?").arg(c, t, u(nameColumn)), {u(className)});
                             },
                             {},
                             {{"BunruiCode_0", column, 0, kLong}, {"BunruiCode_[1-9]", "", 0, 0, false, false, "BunruiCode_0"}}};
    };
    w.push_back(classifications("KotinBunrui", "工賃分類マスター.工賃分類コード", "工賃分類名", "車検"));
    w.push_back(classifications("BuhinBunrui", "部品分類マスター.部品分類コード", "部品分類名", "油脂"));
    // The oil-keep register: customer 1's stored line in the first row.
    const double most = kLong / 10.0, least = (-kLong - 1) / 10.0;
    w.push_back({"OilKeep",
                 [this] {
                     auto* o = openedAs<OilKeep>("OilKeep");
                     o->Kokyaku->setFocus(Qt::MouseFocusReason);
                     o->Kokyaku->setCurrentIndex(o->Kokyaku->findData(1));
                     o->DenDate[0]->setFocus(Qt::MouseFocusReason);  // leaving the customer reads its lines
                     return static_cast<QWidget*>(o);
                 },
                 [](QWidget* o) { clicked(static_cast<OilKeep*>(o)->Command2); },
                 [this](const QString& table, const QString& column) {
                     return scalar(u("SELECT %1 FROM %2 WHERE 顧客コード = 1").arg(column, table));
                 },
                 {},
                 {{"Soukou_0", "キープマスター.走行距離", 0, kLong},
                  {"Keep_0", "キープマスター.キープ料", least, most, true, false, "", "", 10},
                  {"Kokan_0", "キープマスター.交換料", least, most, true, false, "", "", 10},
                  {"Soukou_[1-9]", "", 0, 0, false, false, "Soukou_0"},
                  {"Keep_[1-9]", "", 0, 0, false, false, "Keep_0"},
                  {"Kokan_[1-9]", "", 0, 0, false, false, "Kokan_0"}}});
    return w;
}

// The row a box of a window's table has.
const Kept* rowOf(const StoringWindow& w, const QString& box) {
    for (const Kept& k : w.boxes)
        if (QRegularExpression(u'^' + u(k.box) + u'$').match(box).hasMatch()) return &k;
    return nullptr;
}

// Every registered window with number boxes has a row: a window that stores them, with a row for
// each of its number boxes, or one whose numbers keep nothing a record holds.
TEST_F(NumberBoxes, EveryNumberBoxOfEveryWindowHasARow) {
    const std::vector<StoringWindow> all = storingWindows();
    QStringList missing;
    QStringList subjects;
    QStringList withNumbers;
    tavro::test::forEachRegisteredWindow(*folder, nullptr, [&](const QString& name, QWidget* window) {
        const QList<QWidget*> boxes = tavro::test::boxesOfKind(window, {tavro::BoxKind::Number, tavro::BoxKind::Amount});
        if (!boxes.isEmpty()) withNumbers << name;
        if (boxes.isEmpty() || kNotStoring.count(name)) return;
        const auto w = std::find_if(all.begin(), all.end(), [&](const StoringWindow& s) { return name == u(s.name); });
        if (w == all.end()) {
            missing << name + QStringLiteral(" (a window with number boxes)");
            return;
        }
        for (QWidget* box : boxes) {
            subjects << name + u'.' + box->objectName();
            if (!rowOf(*w, box->objectName())) missing << name + u'.' + tavro::test::boxName(box);
        }
    });
    EXPECT_EQ(missing.join(u'\n').toStdString(), "") << "number boxes the table has no row for";
    for (const auto& [name, what] : kNotStoring) EXPECT_TRUE(withNumbers.contains(name)) << name.toStdString();
    // The rows name boxes the windows have: a row no box answers to is a sign the boxes were not found.
    for (const StoringWindow& w : all)
        for (const Kept& k : w.boxes) {
            // A box whose number no column keeps says what it is, or which row it is typed as.
            if (!*k.column) EXPECT_TRUE(*k.why || *k.asRow) << w.name << " " << k.box;
            const QRegularExpression named(u("^%1\\.%2$").arg(u(w.name), u(k.box)));
            EXPECT_TRUE(std::any_of(subjects.begin(), subjects.end(), [&](const QString& s) { return named.match(s).hasMatch(); }))
                << w.name << " " << k.box;
        }
}

// The number boxes of the windows that store no record, each typed the texts and left: a number
// whole stays, without a word; any other text is refused as the box is left, with a message, and
// the box shows the number it had. (Nothing reads the partner card's two days.)
TEST_F(NumberBoxes, BoxesOfWindowsThatStoreNoRecordHoldANumberOnceLeft) {
    const QStringList texts = {u("5e2"), u("1,,2"), u(",5"), u("1,5"), u("12円"), u("１２"), u("-1"), u("2.5"), u("")};
    QStringList visited, reached;  // reached: a window with a box shown
    tavro::test::forEachRegisteredWindow(*folder, nullptr, [&](const QString& name, QWidget* window) {
        if (!kNotStoring.count(name) || name == u("frm顧客編集")) return;
        visited << name;
        for (QWidget* box : tavro::test::boxesOfKind(window, {tavro::BoxKind::Number, tavro::BoxKind::Amount})) {
            auto* line = qobject_cast<QLineEdit*>(box);
            for (QWidget* p = box; p; p = p->parentWidget())  // a page not in front brought forward
                if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                    tabs->setCurrentWidget(p);
            if (!line || !line->isVisibleTo(window)) continue;  // margins a layout does not print with
            reached << name;
            for (const QString& text : texts) {
                SCOPED_TRACE((name + u'.' + tavro::test::boxName(box) + u' ' + text).toStdString());
                line->setFocus(Qt::MouseFocusReason);
                const QString before = line->text();
                line->selectAll();
                line->del();
                tavro::test::typeText(line, text);
                const QString shown = line->text();
                folder->clearMsgBoxes();
                line->clearFocus();
                tavro::test::settleEvents();
                const bool number = shown.trimmed().isEmpty() || numberIn(shown).has_value();
                EXPECT_EQ(folder->prompts().isEmpty(), number) << folder->prompts().join(u'|').toStdString();
                EXPECT_TRUE(line->text().trimmed().isEmpty() || numberIn(line->text())) << line->text().toStdString();
                if (!number) EXPECT_EQ(numberIn(line->text()), numberIn(before)) << line->text().toStdString();
                folder->clearMsgBoxes();
            }
        }
    });
    for (const auto& [name, what] : kNotStoring)
        if (name != u("frm顧客編集")) EXPECT_TRUE(visited.contains(name)) << name.toStdString();
    reached.removeDuplicates();
    RecordProperty("typed into", reached.join(u", ").toStdString());
    EXPECT_FALSE(reached.isEmpty());
}

void NumberBoxes::typeCase(const StoringWindow& w, const Kept& k, const QString& text) {
    SCOPED_TRACE((u(w.name) + u' ' + u(k.box) + u' ' + text).toStdString());
    const QString table = u(k.column).section(u'.', 0, 0), column = u(k.column).section(u'.', 1);
    const QVariant before = w.stored(table, column);
    QWidget* window = w.open();
    QStringList opened;  // windows that open while typing and storing (none should)
    tavro::test::ModalCloser closer(&opened);
    closer.keep(window);
    QWidget* box = nullptr;
    for (QWidget* b : tavro::test::boxesOfKind(window, {tavro::BoxKind::Number, tavro::BoxKind::Amount}))
        if (b->objectName() == u(k.box)) box = b;
    ASSERT_TRUE(box);
    for (QWidget* p = box; p; p = p->parentWidget())  // a page or panel not in front brought forward
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(p);
    auto* line = qobject_cast<QLineEdit*>(box);
    auto* combo = qobject_cast<QComboBox*>(box);
    if (combo) line = combo->lineEdit();
    ASSERT_TRUE(line);
    box->setFocus(Qt::MouseFocusReason);
    line->selectAll();
    line->del();
    tavro::test::typeText(line, text);
    const QString shown = line->text();
    // What the box took is what was typed, but for keys it refused as they were typed (beyond
    // its length, or no part of a number): never other digits.
    EXPECT_TRUE(digitsOf(text).startsWith(digitsOf(shown))) << "shows " << shown.toStdString();
    // A minus or a point is never left out while the digits around it are taken: that would be
    // another number. The box takes it, and a number its field cannot hold is refused by name.
    const QString typedText = tavro::normalizeNumberText(text).trimmed(), shownText = tavro::normalizeNumberText(shown).trimmed();
    if (typedText.startsWith(u'-') && !digitsOf(shown).isEmpty())
        EXPECT_TRUE(shownText.startsWith(u'-')) << "the minus left out: shows " << shown.toStdString();
    if (const qsizetype point = typedText.indexOf(u'.'); point >= 0 && !shownText.contains(u'.'))
        EXPECT_LE(digitsOf(shown).size(), digitsOf(typedText.left(point)).size()) << "the point left out: shows " << shown.toStdString();
    folder->clearMsgBoxes();
    w.store(window);
    const QStringList said = folder->prompts();
    const QString saidText = said.join(u'|');
    // A box left empty keeps the field's empty value, 0.
    std::optional<double> n = shown.trimmed().isEmpty() ? std::optional<double>(0) : numberIn(shown);
    if (n && k.litres && shown.contains(u'.')) n = *n * 1000;
    const bool fits = n && *n >= k.min && *n <= k.max && (k.fraction || *n == std::floor(*n));
    // What a refusal says is wrong: no number, a fraction in a whole field, a minus where the
    // field keeps none, a payment of nothing, or a number beyond the field.
    const QString fault = !n                                   ? u("は数値で入力して下さい。")
                          : !k.fraction && *n != std::floor(*n) ? u("は整数で入力して下さい。")
                          : *n < 0 && k.min >= 0                ? u("にマイナスの数値は入力できません。")
                          : *n == 0 && k.min > 0                ? u("が入力されていません。")
                                                                : u("の数値が範囲外のため登録できません。");
    if (n) n = *n * k.unit;
    const bool grouped = tavro::normalizeNumberText(shown).contains(u',');
    const QVariant now = w.stored(table, column);
    if (fits && !(grouped && now == before && !said.isEmpty())) {
        // A number its column holds: stored as the box shows it (a box that takes no separators
        // may refuse them, with a message).
        EXPECT_DOUBLE_EQ(now.toDouble(), *n) << saidText.toStdString();
        if (!w.done.isEmpty()) EXPECT_TRUE(said.contains(w.done)) << saidText.toStdString();
    } else {
        EXPECT_EQ(now, before) << "stored " << now.toString().toStdString();
        EXPECT_FALSE(said.isEmpty()) << "refused without a word";
        if (!grouped) EXPECT_TRUE(saidText.contains(*k.says ? u(k.says) : fault)) << "said " << saidText.toStdString() << ", not what is wrong";
        if (!w.done.isEmpty()) EXPECT_FALSE(said.contains(w.done)) << saidText.toStdString();
    }
    EXPECT_TRUE(opened.isEmpty()) << "opened " << opened.join(u", ").toStdString();
    reset();
}

class NumberBoxesOfAWindow : public NumberBoxes, public ::testing::WithParamInterface<const char*> {};

// Each number box of the window, typed each text of the table, and stored.
TEST_P(NumberBoxesOfAWindow, EachTextIsStoredAsTheBoxShowsItOrRefusedWithAMessage) {
    const std::vector<StoringWindow> all = storingWindows();
    const auto w = std::find_if(all.begin(), all.end(), [](const StoringWindow& s) { return u(s.name) == u(GetParam()); });
    ASSERT_NE(w, all.end());
    for (const Kept& k : w->boxes) {
        if (!*k.column) continue;  // kept nowhere, or a list's row typed as its first
        for (const QString& text : textsFor(k)) typeCase(*w, k, text);
    }
}

// The storing windows, and the names their cases go by.
const char* const kStoring[] = {"frm顧客のみ", "frm整備顧客", "Syaryo",   "frm任意保険顧客", "Kokyaku", "Nyukin",
                                "frm保険IN",  "frmUser",     "frm整備伝票", "KotinBunrui",   "BuhinBunrui", "OilKeep"};
std::string storingCaseName(const ::testing::TestParamInfo<const char*>& info) {
    const char* names[] = {"CustomerEditor", "Console", "VehicleForm", "InsuranceConsole", "SmallCustomerForm",
                           "Payments", "CompulsoryInsurance", "OwnShop", "SlipEditor",
                           "LabourClassifications", "PartsClassifications", "OilKeep"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Windows, NumberBoxesOfAWindow, ::testing::ValuesIn(kStoring), storingCaseName);

}  // namespace

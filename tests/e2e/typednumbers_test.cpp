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
#include "support/storingwindows.h"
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
using tavro::test::clicked;
using tavro::test::Kept;
using tavro::test::kInteger;
using tavro::test::kLong;
using tavro::test::StoringWindow;
using tavro::test::typeAfresh;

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

class TypedNumbers : public tavro::test::StoringWindowsTest {
protected:
    void TearDown() override {
        tavro::unloadAllForms();
        console.reset();
        insurance.reset();
        vehicleForm.reset();
        StoringWindowsTest::TearDown();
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
                typeAfresh(console->customer->Text1, u(kName));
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
                typeAfresh(small->KokyakuName, u(kName));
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
                typeAfresh(insurance->customer->Text1, u(kName));
                insurance->line(u("txt登録番号"))->setText(u("品川500あ1234"));
                typeAfresh(insurance->customer->txt_TUKI, u("5"));
                typeAfresh(insurance->customer->txt_HI, u("5"));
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
                typeAfresh(n->Ddate[0], u("20260501"));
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
            typeAfresh(box, u(c.typed));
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
    QStringList t = {u("1234567890"), u("-1"), u("1.5"), u("1.25"), u("5e2"), u("1,,2"), u(",5"), u("1,5"), u("1,234"), u("１２")};
    for (double v : {k.max, k.max + 1, k.min, k.min - 1}) {
        const QString n = QString::number(qint64(v));
        if (!t.contains(n)) t << n;
    }
    return t;
}

class NumberBoxes : public TypedNumbers {
protected:
    void typeCase(const StoringWindow& w, const Kept& k, const QString& text);
};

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
    // A separator where none parts the thousands ("1,,2", ",5", "1,5") makes no number: the box
    // keeps it as typed, for the store to refuse by name, never lays the digits out as another.
    const bool stray = typedText.contains(u',') && !numberIn(text);
    if (stray) EXPECT_TRUE(shownText.contains(u',')) << "the stray separator regrouped: shows " << shown.toStdString();
    folder->clearMsgBoxes();
    w.store(window);
    const QStringList said = folder->prompts();
    const QString saidText = said.join(u'|');
    // A box left empty keeps the field's empty value, 0.
    std::optional<double> n = shown.trimmed().isEmpty() ? std::optional<double>(0) : numberIn(shown);
    if (n && k.litres && shown.contains(u'.')) n = *n * 1000;
    // A column that keeps whole tenths (unit 10) keeps one decimal place of the number typed.
    const int places = k.fraction && k.unit > 1 ? int(std::lround(std::log10(k.unit))) : k.fraction ? 4 : 0;
    const bool finer = n && std::fabs(*n * std::pow(10, places) - std::round(*n * std::pow(10, places))) > 1e-6;
    const bool fits = n && *n >= k.min && *n <= k.max && !finer;
    // What a refusal says is wrong: no number, a fraction in a whole field, more decimal places
    // than the field keeps, a minus where the field keeps none, a payment of nothing, or a number
    // beyond the field.
    const QString fault = !n                                   ? u("は数値で入力して下さい。")
                          : !k.fraction && *n != std::floor(*n) ? u("は整数で入力して下さい。")
                          : finer                               ? u("は小数点以下%1桁までで入力して下さい。").arg(places)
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

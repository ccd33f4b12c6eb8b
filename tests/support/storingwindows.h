#pragma once
// The windows that store what is typed into their boxes, on a small shop (the customer tests'
// customers and vehicles, a labour item, an invoiced slip, a classification of each kind, an
// oil-keep line, the hand-offs the windows read, the program's windows registered): each opened
// through its registered entry with what its store needs already typed, stored with the answers
// its questions want, and the column each of its number boxes is kept in read back from the row
// it stores. The tables of the rules about what a window stores take their windows from here.
#include "common/vehicle_stock.h"
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/syaryo.h"
#include "customers/customer_fixture.h"
#include "customers/frmkokyaku.h"
#include "customers/kokyakuform.h"
#include "documents/jibaientry.h"
#include "documents/syaken_fixture.h"
#include "print/printer.h"
#include "programhooks.h"
#include "shell/frmuser.h"
#include "shell/inicontrol.h"
#include "shell/windowregistry.h"
#include "slips/bunrui.h"
#include "slips/frmseibidenpyou.h"
#include "slips/nyukin.h"
#include "slips/oilkeep.h"
#include "slips/shopmaster.h"
#include "support/stubwindows.h"
#include "support/typing.h"
#include "support/windowboxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <iterator>
#include <vector>

namespace tavro::test {

// Types into a box as the clerk does: the focus first, replacing what it held.
inline void typeAfresh(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    box->clear();
    typeText(box, text);
}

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
inline void clicked(QPushButton* b) {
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

// The shop the storing windows are opened on, and the windows.
class StoringWindowsTest : public customers_test::CustomerTest {
protected:
    static constexpr const char* kName = "数値太郎";  // the name of a customer a window stores anew

    void SetUp() override {
        using customers_test::u;
        CustomerTest::SetUp();
        printer().usePdf(folder->file(u("out.pdf")));
        puf_SetIni(u("Setting"), u("Rikuji"), u("品川"));
        writeSyaken();
        QString error;
        namespace sm = shopmaster;
        ASSERT_TRUE(sm::rewriteClassifications(folder->db(), sm::Kind::Labour, {{1, u("車検")}}, &error));
        sm::rewriteItems(folder->db(), sm::Kind::Labour, 1, {{u("車検整備"), u("20000"), u("外税")}});
        // An invoiced slip of customer 1, for the gross-profit grid.
        folder->db().execute(u("INSERT INTO 請求合計マスター (伝票番号, 日付, 顧客コード, 工賃計, 原価工賃, 伝票区分) "
                               "VALUES (9001, 20260401, 1, 20000, 15000, 2)"));
        ASSERT_NO_FATAL_FAILURE(writeOpenersHandOffs(*folder));
        registerShellWindows();  // the program's windows, as start-up registers them
        programHooks().registerWindows();
        // The plate builder the insurance console opens on an empty plate box picks nothing.
        registerStub(u("frmNumber"), [](QWidget*) {});
        seedLists();
    }
    void TearDown() override {
        unloadAllForms();
        g_Syaryo = typSyaryo{};
        g_ZaikoSyaryo = typZaikoSyaryo{};
        g_KokyakuActive = 0;
        CustomerTest::TearDown();
    }

    // The console's hand-off that the compulsory-insurance entry opens with.
    void writeSyaken() {
        ASSERT_TRUE(layout_test::saveHandOff(folder->file(customers_test::u("Syaken.vsg")), layout_test::syakenCaptions(),
                                             {layout_test::syakenRecord()}));
    }

    // A classification of each kind, and an oil-keep line of customer 1.
    void seedLists() {
        using customers_test::u;
        namespace sm = shopmaster;
        QString error;
        ASSERT_TRUE(sm::rewriteClassifications(folder->db(), sm::Kind::Labour, {{1, u("車検")}}, &error));
        ASSERT_TRUE(sm::rewriteClassifications(folder->db(), sm::Kind::Parts, {{1, u("油脂")}}, &error));
        folder->db().execute(u("DELETE FROM キープマスター"));
        folder->db().execute(u("INSERT INTO キープマスター VALUES (1, 20260501, 0, 10000, -1, 0, 40, 0)"));
    }

    QVariant scalar(const QString& sql, const QVariantList& binds = {}) { return folder->db().scalar(sql, binds); }
    QVariant customerColumn(const QString& column) {
        return scalar(customers_test::u("SELECT %1 FROM 顧客マスター WHERE 顧客名 = ?").arg(column), {customers_test::u(kName)});
    }

    QWidget* opened(const char* name) {
        const WindowEntry* e = findWindow(customers_test::u(name));
        EXPECT_TRUE(e && e->instance) << name;
        QWidget* w = e->instance();
        w->show();
        QApplication::setActiveWindow(w);
        settleEvents();
        return w;
    }
    template <class W>
    W* openedAs(const char* name) {
        return dynamic_cast<W*>(opened(name));
    }
    // The customer typed as new, by name, and its vehicle.
    QVariant ofNewCustomer(const QString& table, const QString& column) {
        using customers_test::u;
        if (table == u"顧客マスター") return customerColumn(column);
        const QVariant code = customerColumn(u("顧客コード"));
        if (table == u"車両マスター")
            return scalar(u("SELECT %1 FROM 車両マスター WHERE 顧客コード = ? ORDER BY ID DESC LIMIT 1").arg(column), {code});
        return scalar(u("SELECT %1 FROM D_任意保険 WHERE 顧客ID = ? ORDER BY ID DESC LIMIT 1").arg(column), {code});
    }

    std::vector<StoringWindow> storingWindows();

    // Every window closed, and the shop as it was: the customers and payments a window stored gone.
    void reset() {
        using customers_test::u;
        unloadAllForms();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible()) top->close();
        settleEvents();
        const QString stored = u("顧客名 = ? OR 顧客コード > %1").arg(std::size(customers_test::kCustomers));
        folder->db().execute(u("DELETE FROM 車両マスター WHERE 顧客コード IN (SELECT 顧客コード FROM 顧客マスター WHERE %1)").arg(stored), {u(kName)});
        folder->db().execute(u("DELETE FROM 顧客マスター WHERE %1").arg(stored), {u(kName)});
        folder->db().execute(u("DELETE FROM 入金マスター"));
        seedLists();
        folder->clearMsgBoxes();
        folder->clearAnswers();
        g_KokyakuActive = 0;
    }
};

inline std::vector<StoringWindow> StoringWindowsTest::storingWindows() {
    using customers_test::u;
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
                     typeAfresh(c->customer->Text1, u(kName));
                     c->line(u("txt登録番号"))->setText(u("1234"));
                     return static_cast<QWidget*>(c);
                 },
                 [](QWidget* c) { clicked(static_cast<frm整備顧客*>(c)->cmdFkey[0]); },
                 [this](const QString& table, const QString& column) { return ofNewCustomer(table, column); },
                 u("データ登録・修正を完了しました。"), join({customer, vehicle, {serial}})});
    // The vehicle form: a new vehicle of customer 1, its plate number filled in (a card that
    // shows nothing but a mileage of 0 is no vehicle to add).
    w.push_back({"Syaryo",
                 [this] {
                     g_KokyakuCode = 1;
                     Syaryo::CarNo = 0;
                     auto* v = static_cast<Syaryo*>(opened("Syaryo"));
                     v->line(u("txt登録番号"))->setText(u("8001"));
                     return static_cast<QWidget*>(v);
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
                     typeAfresh(f->customer->Text1, u(kName));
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
                     typeAfresh(k->KokyakuName, u(kName));
                     return static_cast<QWidget*>(k);
                 },
                 [](QWidget* k) { clicked(static_cast<Kokyaku*>(k)->Command3); },
                 [this](const QString&, const QString& column) {  // the newest customer: its name may be corrected
                     return scalar(u("SELECT %1 FROM 顧客マスター ORDER BY 顧客コード DESC LIMIT 1").arg(column));
                 },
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
                     typeAfresh(n->Ddate[0], u("20260501"));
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

}  // namespace tavro::test

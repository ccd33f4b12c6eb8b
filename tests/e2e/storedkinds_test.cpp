// Every kind of stored thing, in every window that shows it, follows what another writer stores,
// and a window's own store writes back nothing its clerk did not change. A value both changed is
// named before it is written over; Enter keeps the other writer's value and the clerk's typing.
//
// The kinds come from the program: every table of the databases it creates and every file it
// keeps. A kind has rows here (a window that shows it × the writer × a value followed and a value
// typed), or it is left to the owner of the windows that show it (named below, with why); a kind
// with neither fails the test.
#include "consoles/syaryo.h"
#include "consoles/syaryorecord.h"
#include "customers/frmkokyaku.h"
#include "customers/kokyaku.h"
#include "platform/components.h"
#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "program_start.h"
#include "setup/postal_import.h"
#include "setup/schema.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"
#include "support/stubwindows.h"
#include "support/typing.h"
#include "support/windowboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <map>
#include <set>

namespace {

using e2e_test::settle;
using tavro::test::ProgramFolder;

QString u(const char* s) { return QString::fromUtf8(s); }

class StoredKinds;

// The other writer: a store of the kind's own module, as another window makes it (only the value
// it changed), announced to the windows.
using Writer = std::function<void(const QString& value)>;

void otherStoresCustomer(QString typKokyaku::*field, const QString& value) {
    const typKokyaku keep = g_Kokyaku;
    const qint32 keepCode = g_KokyakuCode;
    pf_DataGet(1);
    const typKokyaku shown = g_Kokyaku;
    g_Kokyaku.*field = value;
    ASSERT_TRUE(pf_DataAdd(1, false, &shown));
    g_Kokyaku = keep;
    g_KokyakuCode = keepCode;
    settle();
}

void otherStoresVehicle(const std::function<void(typSyaryo&)>& change) {
    const typSyaryo keep = g_Syaryo;
    const std::optional<typSyaryo> shown = tavro::storedVehicle(*g_DB, 11);
    ASSERT_TRUE(shown);
    g_Syaryo = *shown;
    change(g_Syaryo);
    tavro::consoles::VehicleWriteRules rules = tavro::consoles::kConsoleVehicle;
    rules.asShown = &*shown;
    tavro::consoles::writeVehicle(*g_DB, 11, 1, rules);
    g_Syaryo = keep;
    settle();
}

// A window that shows a kind: how the clerk opens it on customer 1 and car 11, the box that
// follows the other writer's value, the box the clerk types, and the store.
struct Row {
    const char* kind;    // the table
    const char* window;  // the registered name
    std::function<QWidget*(StoredKinds&)> open;
    const char* followedBox;
    const char* followedSql;  // the stored value of the followed box
    const char* caption;      // as the question names it
    Writer other;
    const char* typedBox;
    const char* typedSql;
    const char* storeButton;
};

class StoredKinds : public e2e_test::ProgramStarted {
public:
    void seed() override {
        tavro::Database& db = *g_DB;
        for (const char* t : {"顧客マスター", "車両マスター", "D_任意保険"}) db.execute(u("DELETE FROM %1").arg(u(t)));
        db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, 氏名, カナ呼び名, 郵便番号, 住所1, 電話番号) VALUES (1, '山田太郎', '山田', "
                     "'ﾔﾏﾀﾞ', '105-0011', '東京都港区', '03-1111-2222')"));
        db.execute(u("INSERT INTO 車両マスター (ID, 顧客コード, 陸運支局, 数字, かな, 車両番号, 登録番号, 車名, 車検満了日, 走行距離) "
                     "VALUES (11, 1, '品川', '500', 'あ', 11, '品川500あ11', 'プリウス', 20260410, 40000)"));
        db.execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 保険期間T, 変更) "
                     "VALUES (5, 1, 11, 1, 1, 1, 0, 'P-5', '20270401', 0)"));
        g_KokyakuCode = g_SyaryoID = g_PickCode = g_PickSyaryoID = 0;
        g_KokyakuActive = 0;
        g_MaxKokyakuCode = 1;
        g_MaxSyaryoID = 11;
    }
    void TearDown() override {
        m_opened.clear();
        ProgramStarted::TearDown();
    }

    using ProgramStarted::screen;
    QWidget* window(const char* name) {
        m_opened.push_back(std::make_unique<tavro::test::OpenedWindow>(
            *folder, frame, u(name), tavro::test::OpenedWindow::Options{.nonModal = true, .closeHelpers = false}));
        return m_opened.back()->get();
    }
    void current(int customer, int vehicle) {
        g_KokyakuActive = 1;
        g_KokyakuCode = customer;
        g_SyaryoID = vehicle;
        pus_ClearKokyaku();
        pf_DataGet(customer);
    }
    void pickVehicle(QWidget* w, const char* button) {
        tavro::test::registerStub(u("SyaryoWindows"), [](QWidget*) {
            g_PickSyaryoID = 11;
            g_PickCode = 1;
        });
        w->findChild<QAbstractButton*>(u(button))->click();
        settle();
        tavro::programHooks().registerWindows();
    }

private:
    std::vector<std::unique_ptr<tavro::test::OpenedWindow>> m_opened;
};

QString stored(const char* sql) { return g_DB->scalar(u(sql)).toString().trimmed(); }

QLineEdit* boxIn(QWidget* w, const char* name) {
    auto* e = w->findChild<QLineEdit*>(u(name));
    EXPECT_TRUE(e) << name;
    return e;
}
QString shown(QLineEdit* e) { return e->text().remove(u',').trimmed(); }

void typeOver(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    tavro::test::typeText(box, text);  // as the clerk types it
    settle();
}

const char* const kTel = "SELECT 電話番号 FROM 顧客マスター WHERE 顧客コード = 1";
const char* const kGivenName = "SELECT 氏名 FROM 顧客マスター WHERE 顧客コード = 1";
const char* const kMileage = "SELECT 走行距離 FROM 車両マスター WHERE ID = 11";
const char* const kCarName = "SELECT 車名 FROM 車両マスター WHERE ID = 11";

Writer telephone() {
    return [](const QString& v) { otherStoresCustomer(&typKokyaku::電話番号, v); };
}
Writer mileage() {
    return [](const QString& v) { otherStoresVehicle([&](typSyaryo& s) { s.走行距離 = v.toInt(); }); };
}

QWidget* console(StoredKinds& t) {
    QWidget* c = t.screen("frm整備顧客");
    t.pickVehicle(c, "Command1");
    return c;
}
QWidget* insuranceConsole(StoredKinds& t) {
    t.current(1, 11);
    QWidget* w = t.window("frm任意保険顧客");
    t.pickVehicle(w, "Command1");
    return w;
}
QWidget* editor(StoredKinds& t) {
    t.current(1, 0);
    return t.window("frm顧客のみ");
}
QWidget* vehicleForm(StoredKinds& t) {
    t.current(1, 11);
    Syaryo::CarNo = 11;
    return t.window("Syaryo");
}

std::vector<Row> rows() {
    return {
        {"顧客マスター", "frm整備顧客", console, "TEL1", kTel, "電話番号", telephone(), "txt氏名2", kGivenName, "cmdFkey_0"},
        {"顧客マスター", "frm任意保険顧客", insuranceConsole, "TEL1", kTel, "電話番号", telephone(), "txt氏名2", kGivenName, "cmdFkey_0"},
        {"顧客マスター", "frm顧客のみ", editor, "TEL1", kTel, "電話番号", telephone(), "txt氏名2", kGivenName, "Command1"},
        {"車両マスター", "frm整備顧客", console, "txt走行距離", kMileage, "走行距離", mileage(), "txt_車名_1", kCarName, "cmdFkey_0"},
        {"車両マスター", "frm任意保険顧客", insuranceConsole, "txt走行距離", kMileage, "走行距離", mileage(), "txt_車名_1", kCarName,
         "cmdFkey_0"},
        {"車両マスター", "Syaryo", vehicleForm, "txt走行距離", kMileage, "走行距離", mileage(), "txt_車名_1", kCarName, "cmdFkey_0"},
    };
}

// The kinds whose windows belong to other parts of the program, each with the windows that show
// it: their rows are written with those windows.
const std::map<QString, const char*> kLeftToItsOwner = {
    // Slips and their lines, payments: the slip editor, the gross-profit window, 入金処理 and the
    // ledgers.
    {u("請求合計マスター"), "frm整備伝票, frm粗利計算"},
    {u("請求明細マスター"), "frm整備伝票"},
    {u("ワーク明細マスター"), "frm整備伝票"},
    {u("入金マスター"), "Nyukin, Toiawase"},
    // Insurance contracts: the insurance console's contract boxes and its F4 list.
    {u("D_任意保険"), "frm任意保険顧客 (契約), frm任意保険該当一覧"},
    // Staff and work names, the labour and parts masters and classifications, oil keep.
    {u("受付担当者マスタ"), "frm整備伝票, frm任意保険顧客"},
    {u("作業担当者マスタ"), "frm整備伝票"},
    {u("作業マスタ"), "frm整備伝票"},
    {u("工賃分類マスター"), "工賃マスターの画面"},
    {u("部品分類マスター"), "部品マスターの画面"},
    {u("工賃マスター"), "工賃マスターの画面, frm整備伝票"},
    {u("部品マスター"), "部品マスターの画面, frm整備伝票"},
    {u("S_作業"), "工賃マスターの画面"},
    {u("S_部品"), "部品マスターの画面"},
    {u("オイルマスター"), "OilKeep"},
    {u("キープマスター"), "OilKeep"},
    // The shop's details and settings: ﾕｰｻﾞｰ登録 and the slip editor's labels.
    {u("自店マスター"), "frmUser, frm整備伝票"},
    {u("T_基本設定"), "frmUser"},
    {u("M_諸費"), "frmメンテ諸費"},
    {u("D_取引先"), "frm任意保険顧客"},
    {u("H_適用料率"), "frm任意保険顧客"},
    // Layouts and their headers, the documents' own tables.
    {u("DATA基本"), "FHAGAKI, FTACK and the certificate layouts"},
    {u("印刷設定"), "the certificate layouts"},
    {u("M_保険会社"), "the 自賠責 entry (documents)"},
    {u("D_契約"), "the 自賠責 entry (documents)"},
    {u("M_Cnt"), "the address labels"},
};

// Written by no window while another shows it, or read only: numbering marks, code lists, the
// era table, postal data, the model and stock tables the vehicle form reads.
const std::set<QString> kNotShownWhileWritten = {
    u("S_車両ID"), u("S_顧客コード"), u("M_車両種別"), u("M_車両用途名"), u("M_自事"), u("M_車両形状名"), u("T_カラー"),
    u("T_ミッション名"), u("M_ﾄﾞｱ"), u("M_燃料"), u("D_保険種類"), u("D_運転条件"), u("D_運転子供条件"), u("T_車番号分類地区"),
    u("T_車番号分類番号"), u("T_車番号分類記号"), u("M_年号"), u("M_KYUSYOUGATU"), u("M_県名選択"), u("D_YUBIN"), u("以外郵便"),
    u("T_在庫車両"), u("T_仕入先"), u("T_車両写真"), u("D_在庫車両LINK"), u("T_在庫情報"), u("T_見積契約伝票"), u("MD_車名"),
    u("MD_愛称"), u("T_型式通称グレード"), u("T_顧客"), u("T_重量税"), u("T_自賠責保険"), u("T_自動車税"), u("T_車検整備"),
};

// Every table and file of the program has a row, an owner, or is written by no window another
// shows it in.
TEST_F(StoredKinds, EveryKindTheProgramKeepsHasARowOrAnOwner) {
    std::set<QString> covered;
    for (const Row& r : rows()) covered.insert(u(r.kind));
    // The postal data, a table a prefecture: read only.
    const QStringList prefectures = tavro::setup::postal::prefectureNames();
    QStringList missing;
    for (const auto& t : tavro::schema::tables())
        if (!covered.count(t.name) && !kLeftToItsOwner.count(t.name) && !kNotShownWhileWritten.count(t.name) &&
            !prefectures.contains(t.name))
            missing << t.database + u':' + t.name;
    // The files the program keeps: the fee lists (frmメンテ諸費, the slip editor) and the shop's own
    // details (USER.DAT: ﾕｰｻﾞｰ登録): left to their windows' owner.
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u", ").toStdString();
}

class StoredKindsRow : public StoredKinds, public ::testing::WithParamInterface<int> {};

// The window follows the other writer's value while its clerk types another, and its store writes
// the typed value and nothing it did not change.
TEST_P(StoredKindsRow, FollowsTheOtherWriterAndWritesBackOnlyWhatWasTyped) {
    const Row row = rows().at(GetParam());
    SCOPED_TRACE(std::string(row.kind) + " / " + row.window);
    QWidget* w = row.open(*this);
    ASSERT_TRUE(w);
    QLineEdit* followed = boxIn(w, row.followedBox);
    QLineEdit* typed = boxIn(w, row.typedBox);
    ASSERT_TRUE(followed && typed);
    const QString other = row.followedSql == kTel ? u("03-9999-8888") : u("41500");
    const QString typedValue = row.typedSql == kGivenName ? u("太郎") : u("カローラ");

    typeOver(typed, typedValue);  // the clerk is in this box
    row.other(other);
    EXPECT_EQ(shown(followed), other) << "the window shows the value stored now";
    EXPECT_EQ(typed->text(), typedValue) << "the typing stays";

    folder->clearMsgBoxes();
    w->findChild<QAbstractButton*>(u(row.storeButton))->click();
    settle();
    EXPECT_FALSE(folder->prompts().join(u'|').contains(u("他の画面で"))) << folder->prompts().join(u'|').toStdString();
    EXPECT_EQ(stored(row.followedSql), other) << "the other writer's value stays";
    EXPECT_EQ(stored(row.typedSql), typedValue);
}

// A value the clerk typed that the other writer stored otherwise meanwhile is named; Enter stores
// nothing and keeps the typing; Yes then writes it.
TEST_P(StoredKindsRow, AValueBothChangedIsNamedAndEnterKeepsTheOthers) {
    const Row row = rows().at(GetParam());
    SCOPED_TRACE(std::string(row.kind) + " / " + row.window);
    QWidget* w = row.open(*this);
    ASSERT_TRUE(w);
    QLineEdit* followed = boxIn(w, row.followedBox);
    ASSERT_TRUE(followed);
    const bool tel = row.followedSql == kTel;
    const QString other = tel ? u("03-9999-8888") : u("41500");
    const QString mine = tel ? u("03-5555-6666") : u("42000");
    const QString before = stored(row.followedSql);

    typeOver(followed, mine);
    row.other(other);
    EXPECT_EQ(shown(followed), mine) << "the typing stays";

    auto* store = w->findChild<QAbstractButton*>(u(row.storeButton));
    folder->clearMsgBoxes();
    folder->answer(ProgramFolder::kEnter);
    store->click();
    settle();
    const QString question = QStringLiteral("%1は他の画面で「%2」に変更されています。").arg(u(row.caption), other);
    const QStringList asked = folder->prompts();
    EXPECT_TRUE(asked.join(u'|').contains(question)) << asked.join(u'|').toStdString();
    EXPECT_EQ(stored(row.followedSql), other) << "Enter keeps the other writer's value";
    EXPECT_EQ(shown(followed), mine) << "and the clerk's typing";
    EXPECT_NE(before, mine);

    folder->clearMsgBoxes();
    folder->answer(tavro::vbYes);
    store->click();
    settle();
    EXPECT_EQ(stored(row.followedSql), mine) << "Yes writes the typed value";
}

// A new card never edits the customer another writer stored meanwhile under the code the card was
// given: it is stored under the next code free.
TEST_F(StoredKinds, ANewCardTakesTheNextCodeOverACustomerStoredMeanwhile) {
    current(0, 0);
    auto* e = static_cast<frm顧客のみ*>(window("frm顧客のみ"));
    ASSERT_TRUE(e);
    ASSERT_EQ(g_KokyakuCode, 2);
    {
        const typKokyaku keep = g_Kokyaku;
        pus_ClearKokyaku();
        g_Kokyaku.顧客名 = u("鈴木一郎");
        g_Kokyaku.電話番号 = u("03-3333-4444");
        qint32 code = 0;
        ASSERT_TRUE(pf_DataAddNew(code));
        ASSERT_EQ(code, 2);
        g_Kokyaku = keep;
        g_KokyakuCode = 2;
        settle();
    }
    if (e->FuriGana1) e->FuriGana1->setMText(u("新田"));
    else e->txtNamePlain->setText(u("新田"));
    e->Command1->click();
    settle();
    EXPECT_EQ(stored("SELECT 顧客名 || '/' || 電話番号 FROM 顧客マスター WHERE 顧客コード = 2"), u("鈴木一郎/03-3333-4444"));
    EXPECT_EQ(stored("SELECT 顧客名 FROM 顧客マスター WHERE 顧客コード = 3"), u("新田"));
    EXPECT_TRUE(folder->prompts().contains(u("データ登録・修正を完了しました。"))) << folder->prompts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, StoredKindsRow, ::testing::Range(0, static_cast<int>(rows().size())));

}  // namespace

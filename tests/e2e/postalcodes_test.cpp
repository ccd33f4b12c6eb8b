// A postal code is stored whole (three digits and four) or empty, or refused by name with
// nothing stored: one rule (postal::typedCode) for every window. The table's subjects come from
// the program: every registered window is opened and its postal-code boxes are collected; a box
// with no row fails, and so does a row whose box the program does not have. Each row types the
// cases into its boxes over a stored record and stores as the clerk stores: a whole code is
// stored in its form, an emptied one empty, and a part of one ("52" and "0001", "100-521") is
// refused with a message naming the box, the record's row left as it was.
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "customers/frmkokyaku.h"
#include "customers/frmkokyakuedit.h"
#include "customers/kokyaku.h"
#include "customers/kokyakuform.h"
#include "platform/formregistry.h"
#include "program_start.h"
#include "shell/frmmdi.h"
#include "shell/frmuser.h"
#include "shell/globals.h"
#include "shell/jiten.h"
#include "shell/postalcode.h"
#include "shell/windowregistry.h"
#include "support/programfolder_fixture.h"
#include "support/stubwindows.h"
#include "support/windowboxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
using e2e_test::settle;

class PostalCodes;

// The postal-code boxes of one window and how its record is opened and stored.
struct Row {
    const char* window;
    QStringList boxes;  // the boxes of one code, by name (two: three digits and four)
    const char* caption;  // the box as the refusal names it; nullptr: the window stores no code
    std::function<QWidget*(PostalCodes&)> open;     // the window on the stored record
    std::function<void(PostalCodes&, QWidget*)> store;
    const char* select = nullptr;  // the record's row
    const char* column = nullptr;
    bool emptyKeeps = false;       // an emptied box keeps what is stored (the window's rule)
};

// One case: what the boxes get, and what is stored (nullopt: refused).
struct Case {
    QStringList typed;
    std::optional<QString> stored;
};
const std::vector<Case> kTwoBoxes = {
    {{u("52"), u("0001")}, std::nullopt}, {{u("100"), u("521")}, std::nullopt}, {{QString(), u("0011")}, std::nullopt},
    {{u("105"), QString()}, std::nullopt}, {{u("105"), u("0011")}, u("105-0011")},   {{QString(), QString()}, QString()},
};
const std::vector<Case> kOneBox = {
    {{u("52-0001")}, std::nullopt},     {{u("100-521")}, std::nullopt},     {{u("105")}, std::nullopt},
    {{u("1050011")}, u("105-0011")},    {{u("105-0011")}, u("105-0011")},  {{u("１０５－００１１")}, u("105-0011")},
    {{QString()}, QString()},
};

class PostalCodes : public e2e_test::ProgramStarted {
public:
    frmMDI* mainFrame() { return frame; }
    tavro::test::ProgramFolder& programFolder() { return *folder; }
    void seed() override {
        tavro::Database& db = *g_DB;
        for (const char* t : {"顧客マスター", "車両マスター", "D_任意保険", "D_取引先"}) db.execute(u("DELETE FROM %1").arg(u(t)));
        db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1, 請求先郵便番号) "
                     "VALUES (1, '山田太郎', 'ﾔﾏﾀﾞ', '999-9999', '東京都港区', '999-8888')"));
        db.execute(u("INSERT INTO D_取引先 (ID, 社名, 〒) VALUES (1, '山田商事', '999-7777')"));
        db.execute(u("UPDATE T_基本設定 SET 郵便番号 = '999-6666'"));
        db.execute(u("UPDATE 自店マスター SET 郵便番号 = '999-6666'"));
        g_KokyakuCode = g_SyaryoID = g_PickCode = g_PickSyaryoID = 0;
        g_KokyakuActive = 0;
    }
    QWidget* opened(const char* name) { return openRegistered(u(name)); }
    void pickCustomer(QAbstractButton* command, int code) {
        tavro::test::registerStub(u("KokyakuWindow"), [code](QWidget*) { g_PickCode = code; });
        command->click();
        settle();
    }
    static QStringList rowOf(const char* select) {
        QStringList out;
        tavro::Recordset rs = g_DB->query(u(select));
        for (int i = 0; !rs.eof() && i < rs.fieldNames().size(); ++i) out << rs.fieldNames()[i] + u'=' + rs.value(i).toString();
        return out;
    }

};

QWidget* console(PostalCodes& t) {
    t.mainFrame()->TlbMain_ButtonClick(QStringLiteral("bSETAI"));
    auto* c = &tavro::form<frm整備顧客>();
    QApplication::setActiveWindow(c);
    t.pickCustomer(c->Command2, 1);
    return c;
}
QWidget* insurance(PostalCodes& t) {
    auto* i = static_cast<frm任意保険顧客*>(t.opened("frm任意保険顧客"));
    t.pickCustomer(i->Command2, 1);
    return i;
}
QWidget* customerEditor(PostalCodes& t) {
    ps_NewKokyakuCode();
    g_KokyakuCode = 1;
    return t.opened("frm顧客のみ");
}
QWidget* smallForm(PostalCodes& t) {
    auto* k = static_cast<Kokyaku*>(t.opened("Kokyaku"));
    k->KokyakuCode->setFocus();
    k->KokyakuCode->selectAll();
    QTest::keyClicks(k->KokyakuCode, "1");
    QTest::keyClick(k->KokyakuCode, Qt::Key_Return);
    settle();
    return k;
}
QWidget* partnerEditor(PostalCodes& t) {
    auto* w = static_cast<frm顧客編集*>(t.opened("frm顧客編集"));
    for (QTreeWidgetItemIterator it(w->tvTreeView); *it; ++it)
        if ((*it)->data(0, frm顧客編集::KeyRole).toString().startsWith(u("M1_"))) w->tvTreeView_NodeClick(*it);
    return w;
}
// F1 of the consoles: a vehicle without a plate is not stored (the question answered No).
void consoleF1(PostalCodes& t, QWidget* w) {
    t.programFolder().answers({tavro::vbNo, tavro::vbNo});
    static_cast<frm整備顧客*>(w)->cmdFkey[0]->click();
}
void insuranceF1(PostalCodes&, QWidget* w) { static_cast<frm任意保険顧客*>(w)->cmdFkey[0]->click(); }
void click(PostalCodes&, QWidget* w, const char* button) { w->findChild<QPushButton*>(u(button))->click(); }

const char* const kCustomer = "SELECT * FROM 顧客マスター WHERE 顧客コード = 1";

std::vector<Row> rows() {
    const QStringList code = {u("YUBIN1"), u("YUBIN2")};
    const QStringList billing = {u("txt請求先_1")};
    auto press = [](const char* button) { return [button](PostalCodes& t, QWidget* w) { click(t, w, button); }; };
    return {
        {"frm整備顧客", code, "郵便番号", console, consoleF1, kCustomer, "郵便番号"},
        {"frm整備顧客", billing, "請求先郵便番号", console, consoleF1, kCustomer, "請求先郵便番号"},
        {"frm任意保険顧客", code, "郵便番号", insurance, insuranceF1, kCustomer, "郵便番号"},
        {"frm任意保険顧客", billing, "請求先郵便番号", insurance, insuranceF1, kCustomer, "請求先郵便番号"},
        {"frm顧客のみ", code, "郵便番号", customerEditor, press("Command1"), kCustomer, "郵便番号"},
        {"frm顧客のみ", {u("txt請求先_1")}, "請求先郵便番号", customerEditor, press("Command1"), kCustomer, "請求先郵便番号"},
        {"Kokyaku", {u("Mail")}, "郵便番号", smallForm, press("Command3"), kCustomer, "郵便番号"},
        {"frm顧客編集", {u("Text2_3")}, "〒", partnerEditor, press("Command2"), "SELECT * FROM D_取引先 WHERE ID = 1", "〒"},
        {"frmUser", {u("Mail")}, "郵便番号", [](PostalCodes& t) { return t.opened("frmUser"); }, press("cmdOK"),
         "SELECT * FROM T_基本設定", "郵便番号", true},
        {"Jiten", {u("txt郵便番号")}, "郵便番号", [](PostalCodes& t) { return t.opened("Jiten"); }, press("cmd登録"),
         "SELECT * FROM 自店マスター", "郵便番号"},
        // Boxes that store nothing: the customer list's search condition and the postal lookup.
        {"frmJin001", {u("Text1_1")}, nullptr},
        {"frmYUBIN", {u("Text1"), u("Text2")}, nullptr},
    };
}

TEST_F(PostalCodes, EveryPostalCodeIsStoredWholeOrEmptyOrRefusedByName) {
    const std::vector<Row> table = rows();
    std::set<QString> listed, found;
    for (const Row& r : table)
        for (const QString& b : r.boxes) listed.insert(u(r.window) + u'/' + b);
    ASSERT_NO_FATAL_FAILURE(tavro::test::writeOpenersHandOffs(*folder));
    tavro::test::forEachRegisteredWindow(*folder, frame, [&](const QString& name, QWidget* w) {
        for (QWidget* b : tavro::test::boxesOfKind(w, {tavro::BoxKind::PostalCode})) found.insert(name + u'/' + tavro::test::boxName(b));
    });
    closeWindows();
    for (const QString& key : found) EXPECT_TRUE(listed.count(key)) << "no row for " << key.toStdString();
    for (const QString& key : listed) EXPECT_TRUE(found.count(key)) << "the program has no " << key.toStdString();

    for (const Row& r : table) {
        if (!r.caption) continue;
        for (const Case& c : r.boxes.size() == 2 ? kTwoBoxes : kOneBox) {
            SCOPED_TRACE(QStringLiteral("%1 %2: 「%3」").arg(u(r.window), u(r.caption), c.typed.join(u("」「"))).toStdString());
            ASSERT_NO_FATAL_FAILURE(seed());
            const QStringList before = PostalCodes::rowOf(r.select);
            const QString stored = g_DB->scalar(u(r.select).replace(u("*"), u(r.column))).toString();
            QWidget* w = r.open(*this);
            ASSERT_TRUE(w);
            for (int i = 0; i < r.boxes.size(); ++i) {
                auto* box = w->findChild<QLineEdit*>(r.boxes[i]);
                ASSERT_TRUE(box) << r.boxes[i].toStdString();
                box->setText(c.typed[i]);
            }
            folder->clearMsgBoxes();
            r.store(*this, w);
            settle();
            const QString said = folder->prompts().join(u'|');
            if (!c.stored) {
                EXPECT_TRUE(said.contains(tavro::postal::notACodeMessage({u(r.caption)}))) << said.toStdString();
                EXPECT_EQ(PostalCodes::rowOf(r.select), before) << "something stored: " << said.toStdString();
            } else {
                EXPECT_FALSE(said.contains(u("3桁と4桁"))) << said.toStdString();
                const QString now = g_DB->scalar(u(r.select).replace(u("*"), u(r.column))).toString().trimmed();
                EXPECT_EQ(now, c.stored->isEmpty() && r.emptyKeeps ? stored : *c.stored) << said.toStdString();
            }
            closeWindows();
        }
    }
}

}  // namespace

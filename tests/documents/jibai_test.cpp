// The compulsory-insurance application: its log row, the take-over from the console, the insurers,
// the print sequence with the certificate log, the layout window, and the two table windows.
#include "layout_fixture.h"
#include "syaken_fixture.h"

#include "common/entrywidgets.h"
#include "documents/jibaicontract.h"
#include "documents/jibaientry.h"
#include "support/screenchecks.h"
#include "support/typing.h"
#include "documents/jibaiprint.h"
#include "documents/jibaitables.h"
#include "documents/layoutwindows.h"
#include "customers/kokyaku.h"
#include "shell/recordchanges.h"
#include "platform/formregistry.h"
#include "platform/ini.h"
#include "shell/globals.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <map>

using namespace layout_test;
using tavro::PrimRecord;
using tavro::jibai::Entries;

namespace {

using Row = std::map<QString, QVariant>;

// Copies the log row's field/value pairs into a std::map so that comparisons ignore order; a field
// that appears twice keeps its last value.
Row asMap(const tavro::jibai::LogRow& row) {
    Row m;
    for (const auto& [f, v] : row) m[f] = v;
    return m;
}

// The log row as a table: which fields a set of entries writes, and with what.
TEST(JibaiLogRow, FieldsFollowTheirSources) {
    // With only the insurer set, the row holds just the insurer, the plate and 廃棄.
    Entries blank;
    blank.insurerId = 7;
    const Row empty = asMap(tavro::jibai::logRow(blank, 2018));
    // The plate is built from the four trimmed parts joined by single blanks, so four empty parts
    // give three blanks.
    EXPECT_EQ(empty, (Row{{u("保険会社ID"), 7}, {u("登録番号"), u("   ")}, {u("廃棄"), 0}}));

    Entries e;
    // The certificate number is trimmed.
    e.certificate = u(" A123 ");
    // A whole date gives both the separate year, month and day fields and a yyyymmdd number, whose
    // year is the base plus the era year (2018 + 8).
    e.created = {u("8"), u("4"), u("1")};
    // Trimmed and joined: "品川", "", "さ", "" gives "品川  さ ", with two blanks where the empty part
    // sits.
    e.plate = {u(" 品川"), u(""), u("さ "), u("  ")};
    // Car name and chassis are trimmed and joined by a blank to make 型式.
    e.chassis = u(" NZE161-7012345 ");
    e.carName = u(" トヨタ ");
    // Only 自日 (15) is written: "abc" is not a number and a 0 writes nothing. Full-width digits
    // read as ordinary numbers, and since the date is not whole there is no 自日付.
    e.from = {u("abc"), u("0"), u("１５")};
    e.months = u("２５");
    // The empty day writes neither 至日 nor 至日付, but the year and month are still written.
    e.to = {u("10"), u("5"), u("")};
    // Day 30 of month 2 is no real date, so only the three separate fields appear.
    e.next = {u("8"), u("2"), u("30")};
    // A second address line that is only blanks writes no field.
    e.address = {u(" 東京都港区 "), u(" ")};
    e.name = u("山田 太郎 ");
    e.phone = u("03-1111-2222");
    e.kind = u("普通");
    // An empty use writes no field at all.
    e.use = u("");
    e.base = u("東京都");
    e.own = u("自家用");
    // Commas are dropped and the amounts become 64-bit integers; the empty middle amount writes no
    // field, and a minus sign is kept.
    e.amounts = {u("25,070"), u(""), u("-1,000")};
    e.voided = true;
    const Row row = asMap(tavro::jibai::logRow(e, 2018));
    // The insurer was never set on this entry, so the row carries ID 1.
    const Row expected{
        {u("保険会社ID"), 1},          {u("証明書番号"), u("A123")},    {u("作成年"), 8},
        {u("作成月"), 4},               {u("作成日"), 1},                {u("作成日西暦"), 20260401},
        {u("陸運局"), u("品川")},       {u("かな"), u("さ")},            {u("登録番号"), u("品川  さ ")},
        {u("型式"), u("トヨタ NZE161-7012345")},                         {u("自事"), u("自家用")},
        {u("種別"), u("普通")},         {u("本拠地"), u("東京都")},      {u("自日"), 15},
        {u("至年"), 10},                {u("至月"), 5},                  {u("期間"), 25},
        {u("次回年"), 8},               {u("次回月"), 2},                {u("次回日"), 30},
        {u("申込名"), u("山田 太郎")},  {u("申込住所1"), u("東京都港区")}, {u("申込電話"), u("03-1111-2222")},
        {u("保険料"), 25070LL},         {u("正味金額"), -1000LL},        {u("廃棄"), 1},
    };
    // Values are compared as strings so that int and long long values of equal number match;
    // ASSERT stops at the first missing field.
    for (const auto& [f, v] : expected) {
        ASSERT_TRUE(row.count(f)) << f.toStdString();
        EXPECT_EQ(row.at(f).toString(), v.toString()) << f.toStdString();
    }
    // Equal sizes together with the loop rule out any extra field.
    EXPECT_EQ(row.size(), expected.size());

    // A car name alone writes no 型式.
    Entries noChassis;
    noChassis.carName = u("トヨタ");
    // 型式 needs a chassis number; the car name alone does not write it.
    EXPECT_FALSE(asMap(tavro::jibai::logRow(noChassis, 2018)).count(u("型式")));
}

TEST(JibaiLogRow, DateNumbersOnlyForWholeRealDates) {
    struct {
        std::array<const char*, 3> parts;
        qint32 number;
    } cases[] = {
        {{"8", "4", "1"}, 20260401},   {{"1", "5", "1"}, 20190501},  {{"12", "2", "29"}, 0},
        {{"8", "4", ""}, 0},           {{"8", "", "1"}, 0},          {{"", "4", "1"}, 0},
        {{"8", "2", "30"}, 0},         {{"8", "13", "1"}, 0},        {{"8", "4", "0"}, 0},
        {{"abc", "4", "1"}, 0},        {{"８", "４", "１"}, 20260401},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(u(c.parts[0]), u(c.parts[1]), u(c.parts[2])).toStdString());
        EXPECT_EQ(tavro::jibai::dateNumber({u(c.parts[0]), u(c.parts[1]), u(c.parts[2])}, 2018), c.number);
    }
    // With era year 10 the year is 2028, a leap year, so day 29 of month 2 is accepted; era year
    // 12 gives 2030, which is not, so it yields 0.
    EXPECT_EQ(tavro::jibai::dateNumber({u("10"), u("2"), u("29")}, 2018), 20280229);  // a leap year
}

// ---- windows --------------------------------------------------------------------------------

class Jibai : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // Each test starts from a freshly written Syaken.vsg hand-off.
        writeSyaken(syakenRecord());
    }
    void TearDown() override {
        // Unloading every form means the next test opens a new window, and clearing the customer
        // and vehicle globals resets what the window registry is asked for.
        tavro::unloadAllForms();
        g_KokyakuCode = g_SyaryoID = 0;
        LayoutTest::TearDown();
    }
    // Sets the use, premium and the four plate parts in the hand-off record, then writes it as the
    // one data row of Syaken.vsg.
    void writeSyaken(QStringList record) {
        record[19] = u("自家用");
        record[49] = u("25,070");
        record[57] = u("品川");
        record[58] = u("500");
        record[59] = u("さ");
        record[60] = u("1234");
        writeHandOff(syakenCaptions(), {record}, QStringLiteral("Syaken.vsg"));
    }
    // Returns the single form instance after its load succeeds, shown so that focus and visibility
    // checks work.
    frm保険IN& open() {
        frm保険IN& w = tavro::form<frm保険IN>();
        EXPECT_TRUE(w.Form_Load());
        w.show();
        return w;
    }
    // Opens the application's own database file anew on each call; the unique_ptr closes it when
    // it goes out of scope.
    std::unique_ptr<tavro::Database> jibaiDb() { return folder->openDatabase(u("JIBAIPRN97.mdb")); }
    int logRows() { return jibaiDb()->scalar(u("SELECT COUNT(*) FROM D_契約")).toInt(); }
    // Adds insurer rows in order, so their IDs run from 1; an empty QVariant stores NULL.
    void addInsurers(std::initializer_list<std::tuple<QVariant, QVariant, QVariant>> rows) {
        auto db = jibaiDb();
        for (const auto& [name, agent, fee] : rows)
            db->execute(u("INSERT INTO M_保険会社 (保険会社名, 代理店番号, 手数料) VALUES (?, ?, ?)"), {name, agent, fee});
    }
    // Every entry the checks ask for, and the rest too, typed as the clerk types them.
    static void fill(frm保険IN& w) {
        // Clears the box and then types key by key, so that the window's typing handlers run and
        // text is replaced rather than appended.
        auto type = [](QLineEdit* box, const QString& text) {
            box->clear();
            tavro::test::typeText(box, text);
        };
        // The same era date goes into the application date and the period start; the period-start
        // month is then changed to 5.
        const char* date[3] = {"8", "4", "1"};
        for (int i = 0; i < 3; ++i) {
            type(w.Text10[i], u(date[i]));
            type(w.Text3[i], u(date[i]));
        }
        type(w.Text3[1], u("5"));
        type(w.txt証明書番号, u("A1234567"));
        // Twenty-five months of cover.
        type(w.Text5, u("25"));
        const char* to[3] = {"10", "6", "1"};
        for (int i = 0; i < 3; ++i) type(w.Text4[i], u(to[i]));
        const char* next[3] = {"10", "5", "20"};
        for (int i = 0; i < 3; ++i) type(w.Text6[i], u(next[i]));
        // Second address line.
        type(w.Text7[1], u("芝パークビル 301"));
        // Net amount.
        type(w.ImN[2], u("25070"));
        type(w.Text11[0], u("AG-0042"));
        type(w.Text11[2], u("ミルダ自動車"));
        type(w.Text11[3], u("03-3333-4444"));
    }
};

TEST_F(Jibai, OpensWithTheConsolesVehicleAndTodaysEra) {
    auto& w = open();
    EXPECT_EQ(w.windowTitle(), u("自動車損害賠償責任保険申込書・入金通知書(甲)"));
    // Every era label shows the current era name.
    for (QLabel* l : w.lblEra) EXPECT_EQ(l->text(), u("令和"));
    EXPECT_EQ(w.Text8->text(), u("山田 太郎"));
    EXPECT_EQ(w.Text9->text(), u("03-1111-2222"));
    EXPECT_EQ(w.Text7[0]->text(), u("東京都港区芝公園4-2"));
    EXPECT_EQ(w.Combo1[2]->currentText(), u("東京都"));
    // The prefecture is selected from the list, not merely shown as edit text.
    EXPECT_EQ(w.Combo1[2]->currentIndex(), w.Combo1[2]->findText(u("東京都")));
    // The list holds at least the 47 prefectures.
    EXPECT_GE(w.Combo1[2]->count(), 47);
    EXPECT_EQ(w.Combo1[0]->currentText(), u("普通"));
    EXPECT_EQ(w.Combo1[1]->currentText(), u("乗用"));
    EXPECT_EQ(w.Combo1[3]->currentText(), u("自家用"));
    EXPECT_EQ(w.Text12->text(), u("トヨタ"));
    EXPECT_EQ(w.Text2->text(), u("NZE161-7012345"));
    EXPECT_EQ(w.ImN[0]->value(), 25070);
    EXPECT_EQ(w.ImN[0]->text(), u("25,070"));
    EXPECT_EQ((QStringList{w.Text1[0]->text(), w.Text1[1]->text(), w.Text1[2]->text(), w.Text1[3]->text()}),
              (QStringList{u("品川"), u("500"), u("さ"), u("1234")}));
    EXPECT_EQ(w.Text11[1]->text(), u(" "));  // no agent name in this installation
    EXPECT_EQ(w.Combo2->count(), 0);          // the insurer list ships empty
    // Insurer ID 1 is used even when the insurer list is empty.
    EXPECT_EQ(w.insurerId(), 1);
    EXPECT_GT(w.vsFGrid->rows(), 30);         // the shipped layout's items
    // The layout items are loaded into a hidden grid.
    EXPECT_FALSE(w.vsFGrid->isVisible());
    // The input method is switched off for the chassis box and left on for the name box.
    EXPECT_FALSE(w.Text2->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(w.Text8->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'\n').toStdString();
}

TEST_F(Jibai, TakeOverFromSyakenVsg) {
    struct {
        int column;
        const char* value;
        std::function<QString(frm保険IN&)> read;
        const char* shown;
    } cases[] = {
        {19, "", [](frm保険IN& w) { return w.Combo1[3]->currentText(); }, "営業用"},
        {19, "自家用", [](frm保険IN& w) { return w.Combo1[3]->currentText(); }, "自家用"},
        {19, "xx自家", [](frm保険IN& w) { return w.Combo1[3]->currentText(); }, "自家用"},
        {19, "事業用", [](frm保険IN& w) { return w.Combo1[3]->currentText(); }, "営業用"},
        {49, "", [](frm保険IN& w) { return QString::number(w.ImN[0]->value()) + u'|' + w.ImN[0]->text(); }, "0|"},
        {49, "0", [](frm保険IN& w) { return QString::number(w.ImN[0]->value()) + u'|' + w.ImN[0]->text(); }, "0|"},
        {49, "25,070", [](frm保険IN& w) { return QString::number(w.ImN[0]->value()) + u'|' + w.ImN[0]->text(); }, "25070|25,070"},
        {8, "東京", [](frm保険IN& w) { return QString::number(w.Combo1[2]->currentIndex()) + u'|' + w.Combo1[2]->currentText(); }, "-1|東京"},
        {8, "", [](frm保険IN& w) { return QString::number(w.Combo1[2]->currentIndex()) + u'|' + w.Combo1[2]->currentText(); }, "-1|"},
        // Prefectures of four characters are taken whole and found in the list.
        {8, "神奈川県横浜市中区本町1-1", [](frm保険IN& w) { return w.Combo1[2]->currentText() + u'|' + QString::number(w.Combo1[2]->currentIndex() >= 0); }, "神奈川県|1"},
        {8, "和歌山県和歌山市一番丁1", [](frm保険IN& w) { return w.Combo1[2]->currentText() + u'|' + QString::number(w.Combo1[2]->currentIndex() >= 0); }, "和歌山県|1"},
        {8, "鹿児島県鹿児島市山下町11-1", [](frm保険IN& w) { return w.Combo1[2]->currentText() + u'|' + QString::number(w.Combo1[2]->currentIndex() >= 0); }, "鹿児島県|1"},
    };
    // Each case rewrites the hand-off, changes one cell of data row 1, saves the file, and opens
    // the window fresh, then unloads it for the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(c.column).arg(u(c.value)).toStdString());
        QStringList record = syakenRecord();
        writeSyaken(record);
        tavro::Grid g;
        ASSERT_TRUE(g.loadGrid(folder->file(u("Syaken.vsg"))));
        g.setTextMatrix(1, c.column, u(c.value));
        ASSERT_TRUE(g.saveGrid(folder->file(u("Syaken.vsg"))));
        auto& w = open();
        EXPECT_EQ(c.read(w), u(c.shown));
        tavro::unloadAllForms();
    }
}

TEST_F(Jibai, InsurersByIdWithTheirAgentNumberAndCommission) {
    // An insurer with a NULL name is left out of the list, so only IDs 1 and 3 appear, each as
    // item data.
    addInsurers({{u("東京海上"), u("T-001"), 1200}, {QVariant(), u("X"), 1}, {u("損保ジャパン"), QVariant(), 1500}});
    auto& w = open();
    ASSERT_EQ(w.Combo2->count(), 2);
    EXPECT_EQ(w.Combo2->itemText(1), u("損保ジャパン"));
    EXPECT_EQ(w.Combo2->itemData(0).toInt(), 1);
    EXPECT_EQ(w.Combo2->itemData(1).toInt(), 3);
    // At opening the first insurer is chosen, and its agent number and commission are filled in.
    EXPECT_EQ(w.insurerId(), 1);
    EXPECT_EQ(w.Text11[0]->text(), u("T-001"));
    EXPECT_EQ(w.ImN[1]->value(), 1200);
    w.Combo2->setCurrentIndex(1);
    // The click handler is called directly with the index just set.
    w.Combo2_Click(1);
    EXPECT_EQ(w.insurerId(), 3);
    EXPECT_EQ(w.Text11[0]->text(), u("T-001"));  // no agent number there: the line stays
    EXPECT_EQ(w.ImN[1]->value(), 1500);
    // The insurer chosen again is no change: a commission typed for this application stays.
    w.ImN[1]->setValue(1800);
    // Clicking the insurer that is already chosen changes nothing, so a commission typed over it
    // stays.
    w.Combo2_Click(1);
    EXPECT_EQ(w.ImN[1]->value(), 1800);
    w.Combo2->setCurrentIndex(0);
    // Choosing a different insurer loads that insurer's commission again.
    w.Combo2_Click(0);
    EXPECT_EQ(w.ImN[1]->value(), 1200);
}

TEST_F(Jibai, AgentLineTwoFromTheInstallationSetting) {
    // The agent name comes from the Setting section of the ini file and is shown with a leading
    // blank.
    ASSERT_TRUE(tavro::IniFile(folder->file(u("Tavro.ini"))).setValue(u("Setting"), u("JibaiAgent"), u("ミルダ自動車")));
    auto& w = open();
    EXPECT_EQ(w.Text11[1]->text(), u(" ミルダ自動車"));
}

TEST_F(Jibai, EnterWalksTheFieldsAndStopsAtTheLastAgentLine) {
    auto& w = open();
    // The window must be active for QApplication::focusWidget to report where focus went.
    QApplication::setActiveWindow(&w);
    // Each pair is the box Return is pressed in and the box expected to take focus; on the last
    // agent line, Return keeps focus where it is.
    const std::vector<std::pair<QWidget*, QWidget*>> hops = {
        {w.Combo2, w.Text10[0]},     {w.Text10[2], w.txt証明書番号}, {w.Text1[3], w.Text2},       {w.Text3[2], w.Text5},
        {w.Text5, w.Text4[0]},       {w.Text6[2], w.Text7[0]},       {w.Text9, w.Combo1[3]},      {w.Combo1[3], w.Combo1[0]},
        {w.Combo1[2], w.ImN[0]},     {w.ImN[2], w.Text12},           {w.Text12, w.Text11[0]},     {w.Text11[3], w.Text11[3]},
    };
    for (const auto& [from, to] : hops) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), to) << from->metaObject()->className();
    }
}

// The print sequence: questions, checks, Jibai.vsg, the log row and the paper.
TEST_F(Jibai, PrintSequence) {
    struct Case {
        const char* name;
        std::function<void(frm保険IN&)> prepare;
        std::initializer_list<int> answers;
        bool vsg;
        int rows;
        bool pdf;
        const char* lastPrompt;
        std::function<QWidget*(frm保険IN&)> focus;
    };
    // Answering No to the first question writes nothing at all. Every failed check still leaves
    // Jibai.vsg written, but no log row and no PDF, and puts focus on the first box of the failing
    // entry.
    const Case cases[] = {
        {"first question No", fill, {tavro::vbNo}, false, 0, false, "印刷しますか？", nullptr},
        {"no application date", [](frm保険IN& w) { fill(w); w.Text10[2]->setText(u("x")); }, {tavro::vbYes}, true, 0, false,
         "登録日付を入力して下さい！", [](frm保険IN& w) -> QWidget* { return w.Text10[0]; }},
        {"no certificate number", [](frm保険IN& w) { fill(w); w.txt証明書番号->setText(u("  ")); }, {tavro::vbYes}, true, 0,
         false, "証明書番号を入力して下さい！", [](frm保険IN& w) -> QWidget* { return w.txt証明書番号; }},
        {"no period start", [](frm保険IN& w) { fill(w); w.Text3[1]->clear(); }, {tavro::vbYes}, true, 0, false,
         "期間自日付を入力して下さい！", [](frm保険IN& w) -> QWidget* { return w.Text3[0]; }},
        {"paper Cancel", fill, {tavro::vbYes, tavro::vbCancel}, true, 0, false, "印刷を中止します。", nullptr},
        {"printed", fill, {tavro::vbYes, tavro::vbOK}, true, 1, true, "A4用紙を準備して下さい。\r\nＯＫで印刷を開始します。", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without Jibai.vsg, without a PDF and with an empty log, and only its
        // own boxes recorded.
        QFile::remove(folder->file(u("Jibai.vsg")));
        QFile::remove(pdfPath());
        jibaiDb()->execute(u("DELETE FROM D_契約"));
        folder->clearMsgBoxes();
        auto& w = open();
        c.prepare(w);
        // The answers are used in order: the first for the print question, the second for the
        // paper box.
        folder->answers(c.answers);
        w.Command1->click();
        EXPECT_EQ(QFile::exists(folder->file(u("Jibai.vsg"))), c.vsg);
        EXPECT_EQ(logRows(), c.rows);
        EXPECT_EQ(QFile::exists(pdfPath()), c.pdf);
        ASSERT_FALSE(folder->prompts().isEmpty());
        EXPECT_EQ(folder->prompts().last(), u(c.lastPrompt));
        // Every box of the sequence has this title; the first is checked.
        EXPECT_EQ(folder->msgBoxes().first().title, u("自倍保険申し込み書の印刷"));
        if (c.focus) EXPECT_EQ(w.focusWidget(), c.focus(w));
        tavro::unloadAllForms();
    }
}

// Each era year box takes the years of its era (令和 up to 99): a year beyond it is refused by the
// box's caption at 印刷, with the entries' other checks, and nothing is logged; the last year of
// the era prints.
TEST_F(Jibai, AYearBeyondTheEraIsRefusedByItsCaption) {
    const struct {
        std::function<QLineEdit*(frm保険IN&)> box;
        const char* caption;
    } boxes[] = {
        {[](frm保険IN& w) { return w.Text10[0]; }, "登録年"},
        {[](frm保険IN& w) { return w.Text3[0]; }, "期間自年"},
        {[](frm保険IN& w) { return w.Text4[0]; }, "期間至年"},
        {[](frm保険IN& w) { return w.Text6[0]; }, "次車検満了年"},
    };
    // 809 and 100 lie beyond the era's 99 years, and 99 is its last year.
    for (const auto& b : boxes)
        for (const char* year : {"809", "100", "99"}) {
            SCOPED_TRACE(std::string(b.caption) + " " + year);
            QFile::remove(folder->file(u("Jibai.vsg")));
            jibaiDb()->execute(u("DELETE FROM D_契約"));
            folder->clearMsgBoxes();
            auto& w = open();
            fill(w);
            b.box(w)->setText(u(year));
            const bool beyond = QString::fromLatin1(year).toInt() > 99;
            folder->answers({tavro::vbYes, tavro::vbOK});
            w.Command1->click();
            ASSERT_FALSE(folder->prompts().isEmpty());
            if (beyond) {
                // Exactly two prompts: the print question and the range refusal naming the box's
                // caption. The paper box is never reached.
                EXPECT_EQ(folder->prompts(),
                          (QStringList{u("印刷しますか？"), u("「%1」の数値が範囲外のため登録できません。").arg(u(b.caption))}));
                EXPECT_EQ(logRows(), 0);
            } else {
                // Year 99 passes the checks and is logged.
                EXPECT_EQ(folder->prompts().first(), u("印刷しますか？"));
                EXPECT_EQ(logRows(), 1);
            }
            tavro::unloadAllForms();
        }
}

TEST_F(Jibai, EachPrintLogsOneRowWithTheEntriesAndJibaiVsgCarriesThemAsTyped) {
    addInsurers({{u("東京海上"), u("T-001"), 1200}});
    auto& w = open();
    fill(w);
    // The void box makes the logged 廃棄 1.
    w.Check1->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        folder->answers({tavro::vbYes, tavro::vbOK});
        w.Command1->click();
    }
    EXPECT_EQ(logRows(), 2);
    // Newest first, so the row read is the second print.
    auto rs = jibaiDb()->query(u("SELECT * FROM D_契約 ORDER BY 契約ID DESC"));
    ASSERT_FALSE(rs.eof());
    // Dates become yyyymmdd numbers, the plate parts are joined by blanks, and the premium loses
    // its comma.
    const std::pair<const char*, QVariant> want[] = {
        {"保険会社ID", 1},        {"証明書番号", u("A1234567")}, {"作成日西暦", 20260401}, {"自日付", 20260501},
        {"至日付", 20280601},     {"次回日付", 20280520},         {"期間", 25},             {"登録番号", u("品川 500 さ 1234")},
        {"型式", u("トヨタ NZE161-7012345")},                      {"保険料", 25070},        {"手数料", 1200},
        {"正味金額", 25070},      {"廃棄", 1},                    {"本拠地", u("東京都")},   {"申込住所2", u("芝パークビル 301")},
    };
    // Compared as strings, as in the log-row test.
    for (const auto& [f, v] : want) EXPECT_EQ(rs[u(f)].toString(), v.toString()) << f;

    tavro::Grid g;
    ASSERT_TRUE(g.loadGrid(folder->file(u("Jibai.vsg"))));
    // One caption row and one data row, with 37 columns: column 0 and data columns 1 to 36.
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.cols(), 37);
    EXPECT_EQ(g.textMatrix(0, 1), u("登録年"));
    EXPECT_EQ(g.textMatrix(0, 36), u("自事"));
    EXPECT_EQ(g.textMatrix(1, 0), QString());
    // Jibai.vsg carries values as displayed: the insurer name, the amounts with commas, and a
    // blank where nothing was typed.
    EXPECT_EQ(g.textMatrix(1, 4), u("東京海上"));
    EXPECT_EQ(g.textMatrix(1, 28), u("25,070"));
    EXPECT_EQ(g.textMatrix(1, 29), u("1,200"));
    EXPECT_EQ(g.textMatrix(1, 33), u(" "));
    EXPECT_EQ(g.textMatrix(1, 36), u("自家用"));
}

TEST_F(Jibai, AFailedLogWritePrintsNothing) {
    // The trigger aborts every insert into D_契約, so the log write fails.
    jibaiDb()->execute(u("CREATE TRIGGER refuse BEFORE INSERT ON D_契約 BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    auto& w = open();
    fill(w);
    folder->answers({tavro::vbYes, tavro::vbOK});
    w.Command1->click();
    // A failed log write stops the sequence before anything is printed, and its error is the last
    // prompt.
    EXPECT_FALSE(QFile::exists(pdfPath()));
    ASSERT_FALSE(folder->prompts().isEmpty());
    EXPECT_TRUE(folder->prompts().last().startsWith(u("ps_契約Add_Err:データ登録ができません"))) << folder->prompts().last().toStdString();
}

TEST_F(Jibai, MissingFilesKeepTheWindowsShut) {
    struct {
        const char* file;
        std::function<bool()> opens;
    } cases[] = {
        {"Syaken.vsg", [] { return tavro::layout::loadedWindow<frm保険IN>() != nullptr; }},
        {"JIBAIPRN97.mdb", [] { return tavro::layout::loadedWindow<frm保険IN>() != nullptr; }},
        {"Jibai.vsg", [] { return tavro::layout::loadedWindow<frmPrnJIBAI>() != nullptr; }},
        {"JIBAIPRN97.mdb", [] { return tavro::layout::loadedWindow<frm自賠責一覧>() != nullptr; }},
        {"JIBAIPRN97.mdb", [] { return tavro::layout::loadedWindow<frmメンテ保険会社>() != nullptr; }},
    };
    // The database is copied aside once so it can be restored after each case removes it.
    const QString keep = folder->file(u("keep.mdb"));
    ASSERT_TRUE(QFile::copy(folder->file(u("JIBAIPRN97.mdb")), keep));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        folder->clearMsgBoxes();
        // With one file removed, the window that needs it refuses to open.
        QFile::remove(folder->file(u(c.file)));
        EXPECT_FALSE(c.opens());
        // One prompt, naming the missing file.
        ASSERT_EQ(folder->prompts().size(), 1);
        EXPECT_TRUE(folder->prompts()[0].contains(u(c.file))) << folder->prompts()[0].toStdString();
        EXPECT_FALSE(tavro::isLoaded<frm保険IN>());
        // Both the hand-off and the database are restored before the next case.
        writeSyaken(syakenRecord());
        QFile::copy(keep, folder->file(u("JIBAIPRN97.mdb")));
    }
}

// The entry window prints the layout's items 3 mm up and left, user items left out.
TEST_F(Jibai, EntryWindowPrintsEveryItemThreeMillimetresUpAndLeft) {
    // A shop name is stored so that its absence from the entry window's printout can be checked.
    folder->db().execute(u("DELETE FROM 自店マスター"));
    folder->db().execute(u("INSERT INTO 自店マスター (自店名) VALUES ('ShopName')"));
    // The columns are visible, top, left, size, an unnamed field, text, kind and data column. Kind
    // 2 prints a data column, kind 1 its own text, and the kind 5 row prints the shop name only in
    // the layout window (next test).
    writeLayouts({{1, u("自賠責")}},
                 {{1, cells({"True", "50", "40", "5", "0", "", "2", "10"})},
                  {1, cells({"True", "60", "40", "5", "0", "TitleX", "1", "0"})},
                  {1, cells({"True", "70", "40", "5", "0", "", "5", "1"})},
                  {1, cells({"False", "80", "40", "5", "0", "Hidden", "1", "0"})},
                  {1, cells({"True", "90", "40", "5", "0", "", "2", "99"})}},
                 u("JIBAIPRN97.mdb"));
    auto& w = open();
    fill(w);
    folder->answers({tavro::vbYes, tavro::vbOK});
    w.Command1->click();
    const auto words = pdfWords(pdfPath());
    auto find = [&](const char* t) { return std::find_if(words.begin(), words.end(), [&](const Word& x) { return x.text == u(t); }); };
    // Each item prints 3 mm up and to the left of its stored place: top 50 becomes 47 and left 40
    // becomes 37.
    for (auto [t, top, left] : {std::tuple{"NZE161-7012345", 47.0, 37.0}, {"TitleX", 57.0, 37.0}}) {
        const auto it = find(t);
        ASSERT_NE(it, words.end()) << t;
        EXPECT_NEAR(it->x, left, 0.5) << t;
        EXPECT_NEAR(it->y, top, 0.5) << t;
    }
    // Neither the shop name nor the item marked False is printed.
    EXPECT_EQ(find("ShopName"), words.end());
    EXPECT_EQ(find("Hidden"), words.end());
    EXPECT_EQ(pdfPages(pdfPath()), 1);
    const QString info = tool(QStringLiteral("pdfinfo"), {pdfPath()});
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // 595.3 × 841.9 points is A4 portrait.
    EXPECT_NEAR(size.captured(1).toDouble(), 595.3, 1);
    EXPECT_NEAR(size.captured(2).toDouble(), 841.9, 1);
}

// The layout window: margins living while it is open, user items printed, header saved.
TEST_F(Jibai, LayoutWindowPrintsWithItsMarginsAndUserItems) {
    folder->db().execute(u("DELETE FROM 自店マスター"));
    folder->db().execute(u("INSERT INTO 自店マスター (自店名) VALUES ('ShopName')"));
    writeLayouts({{1, u("自賠責")}},
                 {{1, cells({"True", "50", "40", "5", "0", "", "2", "10"})},
                  {1, cells({"True", "70", "40", "5", "0", "", "5", "1"})}},
                 u("JIBAIPRN97.mdb"));
    auto& entry = open();
    fill(entry);
    // Opens the layout window with the entries handed over.
    ASSERT_TRUE(entry.ps_JibaiGridSet());
    auto& w = *tavro::layout::loadedWindow<frmPrnJIBAI>();
    auto& e = *w.editor;
    EXPECT_EQ(w.windowTitle(), u("自賠責印刷"));
    EXPECT_EQ(e.mDID, 1);
    // The margin box starts at -3, the same 3 mm shift the entry window applies.
    EXPECT_EQ(e.Text1[0]->text(), u("-3"));
    // The margins sit on the settings tab's page "基本設定", the tab hidden at opening;
    // "書式設定" shows the tab, and the page shows the margin boxes.
    EXPECT_FALSE(e.SSTab1->isVisibleTo(&w));
    EXPECT_FALSE(e.Text1[0]->isHidden());
    e.Command7->click();
    for (int i = 0; i < e.SSTab1->count(); ++i)
        if (e.SSTab1->tabText(i) == u("基本設定")) e.SSTab1->setCurrentIndex(i);
    EXPECT_TRUE(e.Text1[0]->isVisibleTo(&w));
    // The data item list names each column by number and caption, from 1 (登録年) to 36 (自事).
    EXPECT_TRUE(e.dataItemList().startsWith(u("#1;登録年|#2;登録月|")));
    EXPECT_TRUE(e.dataItemList().endsWith(u("#36;自事|")));
    EXPECT_FALSE(e.Command9[0]->isVisibleTo(e.SSTab1));
    // The margin boxes take effect on the next print: with margin m, an item at (40, top) prints
    // at (40 + m, top + m).
    for (const char* margin : {"0", "5"}) {
        SCOPED_TRACE(margin);
        QFile::remove(pdfPath());
        e.Text1[0]->setText(u(margin));
        e.Text1[1]->setText(u(margin));
        folder->answer(tavro::vbOK);
        e.Command2->click();
        const auto words = pdfWords(pdfPath());
        const double m = u(margin).toDouble();
        for (auto [t, top] : {std::pair{"NZE161-7012345", 50.0}, {"ShopName", 70.0}}) {
            const auto it = std::find_if(words.begin(), words.end(), [&](const Word& x) { return x.text == u(t); });
            ASSERT_NE(it, words.end()) << t;
            EXPECT_NEAR(it->x, 40 + m, 0.5) << t;
            EXPECT_NEAR(it->y, top + m, 0.5) << t;
        }
    }
    // The margins are not part of the header.
    e.Command10->click();
    EXPECT_EQ(jibaiDb()->scalar(u("SELECT mUE FROM DATA基本 WHERE DID = 1")).toString(), u("0"));
}

// The layout window prints on the printer its header names; the name is saved and shown again.
TEST_F(Jibai, LayoutWindowPrintsOnThePrinterItsHeaderNames) {
    // The printer queue name can be overridden from the environment.
    const QString queue = qEnvironmentVariableIsSet("TAVRO_CUPS_QUEUE") ? qEnvironmentVariable("TAVRO_CUPS_QUEUE")
                                                                         : QStringLiteral("TavroPDF");
    if (!tavro::PrinterObject::installedPrinters().contains(queue)) GTEST_SKIP() << "no CUPS test queue";
    // A layout that draws nothing, so that no job reaches the queue.
    writeLayouts({{1, u("自賠責")}}, {{1, cells({"False", "10", "10", "5", "0", "x", "1"})}}, u("JIBAIPRN97.mdb"));
    auto& entry = open();
    ASSERT_TRUE(entry.ps_JibaiGridSet());
    {
        auto& e = *tavro::layout::loadedWindow<frmPrnJIBAI>()->editor;
        EXPECT_GE(e.TextPRNNM->findText(queue), 0);
        e.TextPRNNM->setCurrentIndex(e.TextPRNNM->findText(queue));
        e.Command10->click();
        // The chosen printer name is saved in the layout header.
        EXPECT_EQ(jibaiDb()->scalar(u("SELECT PrnNM FROM DATA基本 WHERE DID = 1")).toString(), queue);
        tavro::form<frmPrnJIBAI>().close();
    }
    // Processing deferred deletes destroys the closed window, so the next lookup builds a new one
    // from the saved header.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto& e = *tavro::layout::loadedWindow<frmPrnJIBAI>()->editor;
    EXPECT_EQ(e.TextPRNNM->currentText(), queue);
    folder->answer(tavro::vbOK);
    e.Command2->click();
    // Printing switched to the named printer and applied paper size 9 and orientation 1, the A4
    // portrait settings used throughout.
    EXPECT_EQ(tavro::printer().DeviceName(), queue);
    EXPECT_EQ(tavro::printer().PaperSize(), 9);
    EXPECT_EQ(tavro::printer().Orientation(), 1);
    // Output is sent back to the PDF file.
    tavro::printer().usePdf(pdfPath());
}

// The shipped layout, from a full application: every value once, on A4, no overlaps, each at
// its stored place less 3 mm.
TEST_F(Jibai, ShippedLayoutPrintsEveryValueOnceOnA4) {
    addInsurers({{u("東京海上日動火災保険"), u("T-001"), 1200}});
    auto& w = open();
    fill(w);
    // Records every drawing primitive of the print; the records are copied before recording stops.
    auto& rec = tavro::printer().startRecording();
    folder->answers({tavro::vbYes, tavro::vbOK});
    w.Command1->click();
    const auto rs = rec.records;
    tavro::printer().stopRecording();
    // The printed record is data row 1 of the window's record grid.
    const QStringList record = tavro::layout::LayoutEditor::rowCells(*w.FGrid, 1);
    QList<int> columns;
    int values = 0;
    for (int r = 1; r < w.vsFGrid->rows(); ++r) {
        const auto it = tavro::layout::itemFromCells(tavro::layout::LayoutEditor::rowCells(*w.vsFGrid, r));
        // Every item of the layout prints data and none prints text of its own.
        ASSERT_EQ(it.com, 2);  // data only: the form is pre-printed
        columns << it.fPoj;
        const QString v = record.value(it.fPoj);
        if (v.isEmpty()) continue;
        ++values;
        // Each value must appear as a text primitive at its item's place less 3 mm, converted to
        // twips, within one twip.
        const bool there = std::any_of(rs.begin(), rs.end(), [&](const PrimRecord& x) {
            return x.kind == PrimRecord::Text && x.text == v && std::abs(x.x - puf_MmToTwip(it.left - 3)) < 1 &&
                   std::abs(x.y - puf_MmToTwip(it.top - 3)) < 1;
        });
        EXPECT_TRUE(there) << it.fPoj << ": " << v.toStdString();
    }
    std::sort(columns.begin(), columns.end());
    QList<int> all;
    for (int c = 1; c <= 36; ++c) all << c;
    // Sorted, the item columns must be exactly 1 to 36, so every value is placed once.
    EXPECT_EQ(columns, all);  // every value once
    // The count of text primitives equals the count of non-empty values, so nothing else prints
    // text.
    EXPECT_EQ(std::count_if(rs.begin(), rs.end(), [](const PrimRecord& x) { return x.kind == PrimRecord::Text; }), values);
    EXPECT_GE(values, 34);
    // The page checks run against A4 in twips.
    checkPage(rs, {}, puf_MmToTwip(210), puf_MmToTwip(297));
}

TEST_F(Jibai, FormatButtonHandsTheEntriesToTheLayoutWindow) {
    auto& w = open();
    fill(w);
    QString seen;
    // A zero-delay timer runs once the modal layout window's event loop has started, so the window
    // can be read and closed.
    QTimer::singleShot(0, [&] {
        auto* l = dynamic_cast<LayoutWindowBase*>(QApplication::activeModalWidget());
        ASSERT_NE(l, nullptr);
        // Column 5 of the handed-over record holds the typed certificate number.
        seen = l->objectName() + u':' + l->editor->FGrid->textMatrix(1, 5);
        l->close();
    });
    w.Command3->click();
    EXPECT_EQ(seen, u("frmPrnJIBAI:A1234567"));
    // Opening the layout window logs nothing.
    EXPECT_EQ(logRows(), 0);
}

TEST_F(Jibai, TheConsoleOpensTheWindowByName) {
    tavro::jibai::registerJibaiWindows();
    const tavro::WindowEntry* e = tavro::findWindow(u("frm保険IN"));
    ASSERT_NE(e, nullptr);
    QWidget* w = e->instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), u("frm保険IN"));
    // Asking the registry again returns the same window while it is open.
    EXPECT_EQ(e->instance(), w);  // one instance while it is open
}

// F2 on customer A's vehicle, then on customer B's while the window is still open: the window
// takes B's hand-off afresh once the clerk gives up what was typed for A; what it shows, prints
// and logs holds nothing of A (its typed entries included), the chosen insurer aside.
TEST_F(Jibai, AskedForAgainWhileOpenItTakesTheNewHandOffAfresh) {
    addInsurers({{u("東京海上"), u("T-001"), 1200}});
    tavro::jibai::registerJibaiWindows();
    const tavro::WindowEntry* e = tavro::findWindow(u("frm保険IN"));
    ASSERT_NE(e, nullptr);
    // The window is opened for customer 1 and vehicle 11, and typing for that customer is filled
    // in.
    g_KokyakuCode = 1;
    g_SyaryoID = 11;
    auto* w = static_cast<frm保険IN*>(e->instance());
    ASSERT_NE(w, nullptr);
    w->show();
    fill(*w);
    w->Check1->setChecked(true);
    ASSERT_EQ(w->Text2->text(), u("NZE161-7012345"));

    QStringList b = syakenRecord();
    // The columns that hold the first customer's values are cleared so that none of them can show
    // through the new hand-off.
    for (int c : {3, 4, 8, 9, 21, 28, 49, 57, 58, 59, 60}) b[c].clear();
    b[0] = u("鈴木 花子");
    b[8] = u("大阪府大阪市北区2-3");
    b[13] = u("なにわ 300 う 9999");
    b[21] = u("ホンダ");
    b[28] = u("GB3-1000001");
    b[57] = u("なにわ");
    b[58] = u("300");
    b[59] = u("う");
    b[60] = u("9999");
    b[19] = u("自家用");
    writeHandOff(syakenCaptions(), {b}, QStringLiteral("Syaken.vsg"));
    // A different customer and vehicle make the registry ask before the typed entries are
    // discarded.
    g_KokyakuCode = 2;
    g_SyaryoID = 21;
    folder->clearMsgBoxes();
    // Yes discards the typing and reads the new hand-off.
    folder->answers({tavro::vbYes});
    EXPECT_EQ(e->instance(), w);  // the one window, asked for again
    EXPECT_EQ(folder->prompts(), QStringList{u("自賠責保険申込書（山田 太郎　品川 500 さ 1234）に印刷していない入力があります。\r\n"
                                                "入力を破棄して、鈴木 花子　なにわ 300 う 9999 の自賠責保険申込書を開きますか？")});
    EXPECT_EQ(w->Text8->text(), u("鈴木 花子"));
    // The phone column was cleared, so the phone box is empty rather than keeping the earlier
    // value.
    EXPECT_EQ(w->Text9->text(), QString());
    EXPECT_EQ(w->Text7[0]->text(), u("大阪府大阪市北区2-3"));
    EXPECT_EQ(w->Text7[1]->text(), QString());
    EXPECT_EQ(w->Text2->text(), u("GB3-1000001"));
    EXPECT_EQ(w->Text12->text(), u("ホンダ"));
    EXPECT_EQ(w->ImN[0]->value(), 0);
    EXPECT_TRUE(w->txt証明書番号->text().isEmpty());
    EXPECT_FALSE(w->Check1->isChecked());
    // The insurer's agent number stays with the chosen insurer.
    EXPECT_EQ(w->Text11[0]->text(), u("T-001"));  // the insurer's agent number stays
    EXPECT_EQ((QStringList{w->Text1[0]->text(), w->Text1[1]->text(), w->Text1[2]->text(), w->Text1[3]->text()}),
              (QStringList{u("なにわ"), u("300"), u("う"), u("9999")}));
    // After a fresh read, the window holds nothing typed.
    EXPECT_FALSE(w->holdsTyping());

    fill(*w);
    QFile::remove(pdfPath());
    folder->answers({tavro::vbYes, tavro::vbOK});
    w->Command1->click();
    auto rs = jibaiDb()->query(u("SELECT * FROM D_契約"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs[u("申込名")].toString(), u("鈴木 花子"));
    EXPECT_EQ(rs[u("登録番号")].toString(), u("なにわ 300 う 9999"));
    EXPECT_EQ(rs[u("型式")].toString(), u("ホンダ GB3-1000001"));
    EXPECT_EQ(rs[u("廃棄")].toInt(), 0);
    QStringList printed;
    for (const Word& word : pdfWords(pdfPath())) printed << word.text;
    EXPECT_TRUE(printed.contains(u("GB3-1000001"))) << printed.join(u' ').toStdString();
    // None of the first customer's name, vehicle, phone or address reaches the printout.
    for (const char* ofA : {"山田", "太郎", "NZE161-7012345", "品川", "トヨタ", "03-1111-2222", "東京都港区芝公園4-2"})
        EXPECT_FALSE(printed.contains(u(ofA))) << ofA;
}

// What the clerk typed and has not printed stays in the window asked for again: for the same
// hand-off it comes back as it stands; for another vehicle, or the same one handed with other
// values, only on the clerk's Yes is it given up (No is the default). What the window put in itself, the insurer's terms included, and entries
// logged by a print are no such typing: the window reads the new hand-off without asking.
TEST_F(Jibai, AskedForAgainItKeepsTypingNotPrintedUnlessTheClerkGivesItUp) {
    addInsurers({{u("東京海上"), u("T-001"), 1200}, {u("損保ジャパン"), u("S-002"), 900}});
    tavro::jibai::registerJibaiWindows();
    const tavro::WindowEntry* e = tavro::findWindow(u("frm保険IN"));
    ASSERT_NE(e, nullptr);
    // Writes a hand-off for the given name and sets the customer and vehicle globals that the
    // registry compares.
    auto handFor = [this](qint32 customer, qint32 vehicle, const char* name) {
        QStringList record = syakenRecord();
        record[0] = u(name);
        writeSyaken(record);
        g_KokyakuCode = customer;
        g_SyaryoID = vehicle;
    };
    handFor(1, 11, "山田 太郎");
    auto* w = static_cast<frm保険IN*>(e->instance());
    ASSERT_NE(w, nullptr);
    w->show();
    const QString question = u("自賠責保険申込書（山田 太郎　品川 500 さ 1234）に印刷していない入力があります。\r\n"
                               "入力を破棄して、%1　品川 500 さ 1234 の自賠責保険申込書を開きますか？");

    // Another insurer chosen: the window fills its terms; a re-read keeps the insurer.
    w->Combo2->setCurrentIndex(1);
    w->Combo2_Click(1);
    EXPECT_EQ(w->Text11[0]->text(), u("S-002"));
    EXPECT_FALSE(w->holdsTyping());

    // Typed for the same vehicle, asked for again with the same hand-off.
    tavro::test::typeText(w->txt証明書番号, u("A1234567"));  // typed by the clerk
    // The same hand-off again: the window comes back as it stands, without a question.
    handFor(1, 11, "山田 太郎");
    folder->clearMsgBoxes();
    EXPECT_EQ(e->instance(), w);
    EXPECT_EQ(folder->prompts(), QStringList{});
    EXPECT_EQ(w->txt証明書番号->text(), u("A1234567"));
    EXPECT_EQ(w->Text8->text(), u("山田 太郎"));

    const struct {
        const char* what;
        qint32 customer, vehicle;
        const char* name;
        int answer;
        bool kept;
    } asks[] = {
        {"the same vehicle, the name changed on the console meanwhile, No", 1, 11, "山田 太郎（修正）", tavro::vbNo, true},
        {"the same customer's other vehicle, No", 1, 12, "山田 太郎", tavro::vbNo, true},
        {"another customer, No", 2, 21, "鈴木 花子", tavro::vbNo, true},
        {"another customer, Yes", 2, 21, "鈴木 花子", tavro::vbYes, false},
    };
    for (const auto& a : asks) {
        SCOPED_TRACE(a.what);
        handFor(a.customer, a.vehicle, a.name);
        folder->clearMsgBoxes();
        folder->answers({a.answer});
        EXPECT_EQ(e->instance(), w);
        EXPECT_EQ(folder->prompts(), QStringList{question.arg(u(a.name))});
        // The box offers Yes and No with the question icon and No as the default.
        if (!folder->msgBoxes().isEmpty())
            EXPECT_EQ(folder->msgBoxes().front().buttons, tavro::vbYesNo | tavro::vbQuestion | tavro::vbDefaultButton2);
        EXPECT_EQ(w->txt証明書番号->text(), a.kept ? u("A1234567") : QString());
        EXPECT_EQ(w->Text8->text(), a.kept ? u("山田 太郎") : u(a.name));
        // The chosen insurer and its agent number survive both answers.
        EXPECT_EQ(w->Combo2->currentText(), u("損保ジャパン"));
        EXPECT_EQ(w->Text11[0]->text(), u("S-002"));
    }

    // Typed and printed: logged, so the next vehicle is read without asking.
    fill(*w);
    folder->clearMsgBoxes();
    folder->answers({tavro::vbYes, tavro::vbOK});
    // Printing logs the entries, after which holdsTyping is false, so the next hand-off is read
    // without a question.
    w->Command1->click();
    ASSERT_EQ(logRows(), 1);
    EXPECT_FALSE(w->holdsTyping());
    handFor(3, 31, "佐藤 次郎");
    folder->clearMsgBoxes();
    EXPECT_EQ(e->instance(), w);
    EXPECT_EQ(folder->prompts(), QStringList{});
    EXPECT_EQ(w->Text8->text(), u("佐藤 次郎"));
    EXPECT_TRUE(w->txt証明書番号->text().isEmpty());
}

// ---- the table windows ----------------------------------------------------------------------

TEST_F(Jibai, InsurerGridAppendsRowsThatAreStoredOnceTyped) {
    // Loading the insurer list window opens it on the application database.
    auto* w = tavro::layout::loadedWindow<frmメンテ保険会社>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u("自賠責保険会社メンテナンス"));
    EXPECT_EQ(w->lblTitle->text(), u("自賠責保険会社情報登録"));
    auto* m = w->model();
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u("保険会社名"));
    // An empty table shows one blank row to type into.
    ASSERT_EQ(m->rowCount(), 1);  // the empty table shows one row to type into
    // The ID column is not editable, since the database assigns it.
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);  // ID is the database's

    w->show();
    w->vsf->setFocus();
    w->vsf->setCurrentIndex(m->index(0, 1));
    // Down on the last row appends a row each time, but blank rows are not stored.
    QTest::keyClick(w->vsf, Qt::Key_Down);
    QTest::keyClick(w->vsf, Qt::Key_Down);
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(jibaiDb()->scalar(u("SELECT COUNT(*) FROM M_保険会社")).toInt(), 0);

    EXPECT_TRUE(m->setData(m->index(2, 1), u("東京海上"), Qt::EditRole));
    // A commission with a comma is read as the whole number 1200.
    EXPECT_TRUE(m->setData(m->index(2, 3), u("1,200"), Qt::EditRole));
    // A commission is one whole number, read as every number box reads one.
    folder->clearMsgBoxes();
    // Text and exponent notation are refused as not numbers; 3,000,000,000 is above 2147483647,
    // the largest 32-bit signed value, so it is refused as out of range.
    EXPECT_FALSE(m->setData(m->index(2, 3), u("abc"), Qt::EditRole));
    EXPECT_FALSE(m->setData(m->index(2, 3), u("1e3"), Qt::EditRole));
    EXPECT_FALSE(m->setData(m->index(2, 3), u("3,000,000,000"), Qt::EditRole));
    EXPECT_EQ(folder->prompts(), (QStringList{u("「手数料」は数値で入力して下さい。"), u("「手数料」は数値で入力して下さい。"),
                                              u("「手数料」の数値が範囲外のため登録できません。")}));
    // An edit that leaves a row blank succeeds but stores nothing.
    EXPECT_TRUE(m->setData(m->index(0, 2), u(""), Qt::EditRole));  // nothing typed: not stored
    // Typing into the other blank row stores it as a second row.
    EXPECT_TRUE(m->setData(m->index(1, 2), u("A-9"), Qt::EditRole));
    auto rs = jibaiDb()->query(u("SELECT * FROM M_保険会社 ORDER BY ID"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs[u("保険会社名")].toString(), u("東京海上"));
    EXPECT_EQ(rs[u("手数料")].toInt(), 1200);
    // IDs follow the order in which rows were stored: row 2 got 1 and row 1 got 2, and each is
    // shown in its row.
    EXPECT_EQ(rs[u("ID")].toInt(), 1);
    EXPECT_EQ(m->data(m->index(2, 0), Qt::DisplayRole).toString(), u("1"));  // the given ID is shown
    EXPECT_EQ(m->data(m->index(1, 0), Qt::DisplayRole).toString(), u("2"));

    // The entry window offers the named insurer by its ID when it opens again.
    auto& entry = open();
    ASSERT_EQ(entry.Combo2->count(), 1);
    EXPECT_EQ(entry.Combo2->itemData(0).toInt(), 1);
    EXPECT_EQ(entry.ImN[1]->value(), 1200);
}

// An insurer's 手数料 and name changed in its list while the entry is open, the agent number typed
// over there: the entry shows the new commission and name, the typing stays, and its 印刷 logs the
// new commission, in the certificate log open beside it too.
TEST_F(Jibai, AnInsurerChangedInItsListReachesTheOpenEntry) {
    addInsurers({{u("東京海上"), u("AG-1"), 800}});
    auto& entry = open();
    ASSERT_EQ(entry.ImN[1]->value(), 800);
    fill(entry);
    auto* list = tavro::layout::loadedWindow<frmメンテ保険会社>();
    ASSERT_NE(list, nullptr);
    auto* m = list->model();
    // columnOf finds a column by its header caption.
    ASSERT_TRUE(m->setData(m->index(0, m->columnOf(u("手数料"))), u("1,000"), Qt::EditRole));
    ASSERT_TRUE(m->setData(m->index(0, m->columnOf(u("保険会社名"))), u("東京海上日動"), Qt::EditRole));
    // Processing events delivers the change to the open entry window.
    QCoreApplication::processEvents();
    // The new commission and name replace the old ones in the entry, while the typed agent number
    // is kept.
    EXPECT_EQ(entry.ImN[1]->value(), 1000);
    EXPECT_EQ(entry.Combo2->currentIndex(), 0);
    EXPECT_EQ(entry.Combo2->currentText(), u("東京海上日動"));
    EXPECT_EQ(entry.Text11[0]->text(), u("AG-0042")) << "the agent number typed stays";

    auto* log = tavro::layout::loadedWindow<frm自賠責一覧>();
    ASSERT_NE(log, nullptr);
    // The empty log window shows one blank row.
    ASSERT_EQ(log->model()->rowCount(), 1);  // the empty log's row to type into
    folder->answers({tavro::vbYes, tavro::vbOK});
    entry.Command1->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(logRows(), 1);
    // The print logs the changed commission.
    EXPECT_EQ(jibaiDb()->scalar(u("SELECT 手数料 FROM D_契約")).toInt(), 1000);
    // The open log window shows the new row ahead of its blank one, with the new commission.
    ASSERT_EQ(log->model()->rowCount(), 2);
    EXPECT_EQ(log->model()->data(log->model()->index(0, log->model()->columnOf(u("手数料"))), Qt::DisplayRole).toString(), u("1000"));
}

TEST_F(Jibai, CertificateLogShowsEveryRowWithoutItsKey) {
    auto& entry = open();
    fill(entry);
    folder->answers({tavro::vbYes, tavro::vbOK});
    entry.Command1->click();
    // Command5 opens the certificate log window.
    entry.Command5->click();
    ASSERT_TRUE(tavro::isLoaded<frm自賠責一覧>());
    auto& w = tavro::form<frm自賠責一覧>();
    EXPECT_EQ(w.windowTitle(), u("自賠責一覧"));
    auto* m = w.model();
    ASSERT_EQ(m->rowCount(), 1);
    const int key = m->columnOf(u("契約ID"));
    ASSERT_GE(key, 0);
    // The key column is present in the model but hidden in the view.
    EXPECT_TRUE(w.vsf->isColumnHidden(key));
    EXPECT_EQ(m->data(m->index(0, m->columnOf(u("証明書番号"))), Qt::DisplayRole).toString(), u("A1234567"));
    // An edit goes to the table.
    EXPECT_TRUE(m->setData(m->index(0, m->columnOf(u("廃棄"))), u("1"), Qt::EditRole));
    EXPECT_EQ(jibaiDb()->scalar(u("SELECT 廃棄 FROM D_契約")).toInt(), 1);
    // Command1 hides the window.
    w.Command1->click();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace

// The application window at its opening size: every box with its caption beside it, every text
// whole in its box, no two captions run together.
TEST_F(Jibai, EveryBoxHasItsCaptionAndRoom) {
    frm保険IN& w = open();
    fill(w);
    QCoreApplication::processEvents();
    // Keeps a picture of the filled window before the caption and room checks run on it.
    tavro::test::keepPicture(&w, QStringLiteral("frm保険IN"));
    tavro::test::expectCaptionsAndRoom(&w);
}

// The 自賠責 entry and the document windows print for the customer the console handed them: one
// deleted in another window while they are open is said in the window, its print commands are
// disabled, and a command that still runs before the notice arrives says so and stores and prints
// nothing.
TEST_F(Jibai, AWindowWhoseCustomerWasDeletedSaysSoAndPrintsNothingForIt) {
    struct Way {
        const char* name;
        std::function<std::pair<QWidget*, QPushButton*>()> open;  // the window, its command
    };
    // For layout windows, the command is the editor's print button; a window that failed to load
    // gives a null pair, which the loop's ASSERT catches.
    auto layoutWindow = [](auto* w) -> std::pair<QWidget*, QPushButton*> {
        return {w, w ? w->editor->Command2 : nullptr};
    };
    const Way ways[] = {
        {"the entry's 印刷", [this]() -> std::pair<QWidget*, QPushButton*> {
             auto& w = open();
             fill(w);
             return {&w, w.Command1};
         }},
        {"the entry's 書式設定", [this]() -> std::pair<QWidget*, QPushButton*> {
             auto& w = open();
             fill(w);
             return {&w, w.Command3};
         }},
        {"the A4 copy", [&] { return layoutWindow(tavro::layout::loadedWindow<frmPrnA4SET>()); }},
        {"the light-vehicle copy", [&] { return layoutWindow(tavro::layout::loadedWindow<frm軽車検>()); }},
        {"the light-vehicle application", [&] { return layoutWindow(tavro::layout::loadedWindow<frm軽車検申請管理>()); }},
        {"the application's print window", [&] {
             auto& entry = open();
             fill(entry);
             EXPECT_TRUE(entry.ps_JibaiGridSet());
             auto* w = tavro::layout::loadedWindow<frmPrnJIBAI>();
             // The print window is tied to the entry's customer so that the deletion applies to
             // it.
             if (w) w->editor->forCustomer(entry.customerCode());
             return layoutWindow(w);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each pass re-creates customer 1, because the previous pass deleted it.
        folder->db().execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名) VALUES (1, ?)"), {u("山田 太郎")});
        g_KokyakuCode = 1;
        jibaiDb()->execute(u("DELETE FROM D_契約"));
        QFile::remove(pdfPath());
        const auto [window, command] = way.open();
        ASSERT_TRUE(window && command);
        window->show();
        auto* notice = window->findChild<QLabel*>(u("lblGone"));
        ASSERT_TRUE(notice);
        EXPECT_FALSE(notice->isVisibleTo(window));
        EXPECT_TRUE(command->isEnabled());
        QFile::remove(folder->file(u("Jibai.vsg")));

        // Deletes the customer in the database; the window learns of it only when announced
        // changes are delivered.
        tavro::customers::deleteCustomer(folder->db(), 1);
        // Before the notice is heard: the command says so and does nothing.
        folder->clearMsgBoxes();
        folder->answers({tavro::vbYes, tavro::vbOK});
        // A command run before the notice arrives checks the customer itself, says it is deleted,
        // and writes no PDF, no Jibai.vsg and no log row.
        command->click();
        ASSERT_FALSE(folder->prompts().isEmpty());
        EXPECT_TRUE(folder->prompts().first().startsWith(u("顧客コード 1 は削除されています。\r\n"))) << folder->prompts().first().toStdString();
        EXPECT_EQ(folder->prompts().size(), 1);
        EXPECT_FALSE(QFile::exists(pdfPath()));
        EXPECT_FALSE(QFile::exists(folder->file(u("Jibai.vsg"))));
        EXPECT_EQ(logRows(), 0);
        // Once heard: the window says it and the command is disabled.
        tavro::deliverAnnouncedChanges();
        EXPECT_TRUE(notice->isVisibleTo(window));
        EXPECT_TRUE(notice->text().startsWith(u("顧客コード 1 は削除されています。")));
        EXPECT_FALSE(command->isEnabled());
        // Queued answers that were never used are dropped so they cannot reach the next pass.
        folder->clearAnswers();
        tavro::unloadAllForms();
    }
}

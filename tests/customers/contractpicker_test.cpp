/*
 * Tests the contract picker window frm見積参照 against a Zaiko.mdb SQLite file that each test creates
 * in its program folder. The fixture inserts slips built from the Slip defaults, opens the window
 * and reads the grid cell by cell. The tests cover which slips are listed and how their cells
 * read, the single ★ marker with DenID, OK and cancel, sorting and row buttons, a damaged
 * database, picking through the window registry, other grid layouts, and the ledger printed to a
 * PDF and checked with pdftotext and the placement helpers.
 */
#include "list_helpers.h"

#include "customers/contractpicker.h"
#include "customers/customerwindows.h"
#include "platform/database.h"
#include "support/zaikotables.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "print/printer.h"
#include "shell/windowregistry.h"
#include "support/placecheck.h"
#include "support/programfolder_fixture.h"

#include <QFile>
#include <QProcess>
#include <QTimer>

using namespace customers_test;

namespace {

// Table and column names are Japanese literals, so every SQL string and expected text goes through
// this UTF-8 conversion.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// One contract slip of the sales product; a null pointer stands for Null.
struct Slip {
    // id has no default, so every caller sets it before add().
    int id;
    int kind = 2;
    // Dates are stored as four separate columns (era, year, month, day); a null pointer in any
    // part becomes Null through text().
    const char* made[4] = {"令和", "5", "4", "1"};
    const char* inspection[4] = {"令和", "7", "4", "30"};
    const char* kana = "ﾔﾏﾀﾞ ﾀﾛｳ ";
    const char* name = "山田太郎";
    const char* car = "プリウス";
    const char* grade = "Sツーリング";
    QVariant newOrUsed = 1;
    QVariant price = 1234567;
    // total defaults to Null, which the list shows as a single blank in column 15.
    QVariant total = QVariant();
    QVariant count = 36;
};

// The program folder with a Zaiko.mdb of the sales product (an SQLite file) beside Tavro.mdb.
class ContractPicker : public tavro::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Zaiko.mdb is opened beside Tavro.mdb in the test's folder, and the contract table is
        // built in it before any slip is added.
        zaiko = tavro::Database::open(folder->file("Zaiko.mdb"), false, true);
        tavro::test::createContractTable(*zaiko);
    }
    void TearDown() override {
        // The window is destroyed first and the sales database closed next, so neither is still
        // open when the base teardown runs.
        w.reset();
        zaiko.reset();
        ProgramFolderTest::TearDown();
    }
    // A null pointer gives a null QVariant, so the column holds Null rather than an empty text.
    static QVariant text(const char* s) { return s ? QVariant(u(s)) : QVariant(); }
    // The column list and the values both have 27 entries in the same order. The fixed values give
    // every slip a 車両ID of 100 + id, a 車管理番号 of "Z-<id>", a Null mobile number and 割賦払金計 98765.5.
    void add(const Slip& s) {
        zaiko->execute(u("INSERT INTO T_見積契約伝票 (伝票ID, 伝票種類, 車両ID, 画面1作成日年号, 画面1作成日年, "
                         "画面1作成日月, 画面1作成日日, 画面1車検日年号, 画面1車検日年, 画面1車検日月, 画面1車検日日, "
                         "購入者ふりがな, 購入者氏名, 購入者〒, 購入者住所, 購入者TEL自, 購入者携帯, フレーム新車中古車, "
                         "車管理番号, 販売車車名, 販売車グレード, 販売車登録番号, 画面1担当者, 車両本体価格, "
                         "販売金額合計, 割賦払金計, 割賦支払回数) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {s.id, s.kind, 100 + s.id, text(s.made[0]), text(s.made[1]), text(s.made[2]), text(s.made[3]),
                        text(s.inspection[0]), text(s.inspection[1]), text(s.inspection[2]), text(s.inspection[3]),
                        text(s.kana), text(s.name), u("123-4567"), u("東京都港区1-2-3"), u("03-1111-2222"), QVariant(),
                        s.newOrUsed, u("Z-%1").arg(s.id), u(s.car), u(s.grade), u("品川 300 あ 1234"),
                        u("佐藤"), s.price, s.total, 98765.5, s.count});
    }
    // Inserts default slips in the order given, which is the order the list shows them unless it
    // is sorted.
    void addSlips(std::initializer_list<int> ids) {
        for (int id : ids) {
            Slip s;
            s.id = id;
            add(s);
        }
    }
    // Each call replaces the previous window. Waiting for exposure lets later clicks and keys
    // reach a mapped widget.
    void open() {
        w = std::make_unique<frm見積参照>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    // Row 0 of the grid is the header, so data rows are numbered from 1.
    QString cell(int r, int c) const { return w->FGrid->textMatrix(r, c); }
    QStringList column(int c) const {
        QStringList out;
        // Starts at row 1 so the header is never part of a column.
        for (int r = 1; r < w->FGrid->rows(); ++r) out << cell(r, c);
        return out;
    }
    // Column 0 holds the ★ of the chosen row and is empty elsewhere.
    QStringList markers() const { return column(0); }
    void key(int k) { QTest::keyClick(w->FGrid, static_cast<Qt::Key>(k)); }

    std::unique_ptr<tavro::Database> zaiko;
    std::unique_ptr<frm見積参照> w;
};

TEST_F(ContractPicker, ListsTheSoldVehiclesSlipsWithTheirCells) {
    Slip a;
    a.id = 11;
    add(a);
    Slip estimate;  // another kind: not listed
    estimate.id = 12;
    estimate.kind = 1;
    add(estimate);
    Slip b;
    b.id = 13;
    b.newOrUsed = 2;
    b.inspection[0] = " ";  // no inspection date: column 19 stays empty though the rest is set
    b.kana = nullptr;
    b.price = 0;
    b.total = 2500000.4;
    b.count = QVariant();
    add(b);
    Slip c;
    c.id = 14;
    c.newOrUsed = 3;
    add(c);
    open();

    EXPECT_EQ(w->windowTitle(), u("登録ﾃﾞｰﾀ一覧"));
    EXPECT_EQ(w->objectName(), u("frm見積参照"));
    // The rows are the header plus slips 11, 13 and 14. Slip 12 is of kind 1 and is not listed.
    ASSERT_EQ(w->FGrid->rows(), 4);
    EXPECT_EQ(w->FGrid->cols(), 23);
    EXPECT_EQ(cell(0, 5), u("購入者氏名"));
    EXPECT_EQ(w->FGrid->colWidth(2), 1540);
    EXPECT_EQ(w->FGrid->colWidth(7), 10);
    EXPECT_EQ(column(1), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(20), (QStringList{"11", "13", "14"}));
    EXPECT_EQ(column(2), (QStringList{u("令和5/4/1"), u("令和5/4/1"), u("令和5/4/1")}));
    EXPECT_EQ(column(19), (QStringList{u("令和7/4/30"), "", u("令和7/4/30")}));
    // newOrUsed 1 reads 中古車 and 2 reads 新車; slip 14's value 3 gives an empty cell.
    EXPECT_EQ(column(10), (QStringList{u("中古車"), u("新車"), ""}));
    EXPECT_EQ(column(4), (QStringList{u("ﾔﾏﾀﾞ ﾀﾛｳ"), " ", u("ﾔﾏﾀﾞ ﾀﾛｳ")}));  // trimmed; Null a blank
    // A price of 0 prints as "0", while a Null total or count prints as a blank.
    EXPECT_EQ(column(14), (QStringList{"1,234,567", "0", "1,234,567"}));
    EXPECT_EQ(column(15), (QStringList{" ", "2,500,000", " "}));
    // 98765.5 is shown rounded to a whole number with separators: "98,766".
    EXPECT_EQ(column(16), (QStringList{"98,766", "98,766", "98,766"}));
    EXPECT_EQ(column(17), (QStringList{"36", " ", "36"}));
    EXPECT_EQ(column(9), (QStringList{" ", " ", " "}));
    EXPECT_EQ(cell(1, 6), u("123-4567"));
    EXPECT_EQ(cell(1, 18), u("Z-11"));
    EXPECT_EQ(cell(1, 3), QString());
    EXPECT_EQ(markers(), (QStringList{"", "", ""}));
    EXPECT_EQ(w->DenID, 0);
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(ContractPicker, ANullDatePartLeavesTheDateEmptyAndTheListGoesOn) {
    Slip a;
    a.id = 1;
    // The Null month empties only column 2 of slip 1; its inspection date is still shown.
    a.made[2] = nullptr;  // month of the creation date
    add(a);
    Slip b;
    b.id = 2;
    b.inspection[3] = nullptr;  // day of the inspection date, its era set
    add(b);
    Slip c;
    c.id = 3;
    // Without the era, the inspection date stays empty even though year, month and day are set.
    c.inspection[0] = nullptr;  // no era: no inspection date
    add(c);
    addSlips({4});
    open();
    EXPECT_EQ(column(20), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(2), (QStringList{"", u("令和5/4/1"), u("令和5/4/1"), u("令和5/4/1")}));
    EXPECT_EQ(column(19), (QStringList{u("令和7/4/30"), "", "", u("令和7/4/30")}));
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(ContractPicker, ClicksAndArrowKeysMoveTheSingleMarkerAndDenID) {
    addSlips({21, 22, 23, 24});
    open();
    // clickCell takes a data row number, here the second slip.
    clickCell(w->FGrid, 2);
    EXPECT_EQ(markers(), (QStringList{"", u("★"), "", ""}));
    EXPECT_EQ(w->DenID, 22);
    clickCell(w->FGrid, 2);  // the chosen row again: nothing changes
    EXPECT_EQ(w->DenID, 22);
    clickCell(w->FGrid, 4);
    EXPECT_EQ(markers(), (QStringList{"", "", "", u("★")}));
    EXPECT_EQ(w->DenID, 24);

    // Up moves both the current row and the marker, so DenID follows the slip above.
    key(Qt::Key_Up);  // the row above is chosen and becomes current
    EXPECT_EQ(markers(), (QStringList{"", "", u("★"), ""}));
    EXPECT_EQ(w->DenID, 23);
    EXPECT_EQ(w->FGrid->row(), 3);
    key(Qt::Key_Down);
    key(Qt::Key_Down);  // on the last row: nothing
    EXPECT_EQ(markers(), (QStringList{"", "", "", u("★")}));
    EXPECT_EQ(w->DenID, 24);
    clickCell(w->FGrid, 1);
    key(Qt::Key_Up);  // on row 1: nothing
    EXPECT_EQ(w->DenID, 21);
    EXPECT_EQ(markers(), (QStringList{u("★"), "", "", ""}));
}

TEST_F(ContractPicker, OkKeepsTheChoiceCancelAndNoChoiceGiveZero) {
    struct Case {
        const char* what;
        // A clickRow of 0 means no row is chosen, and a key of 0 means the window is closed with
        // its close box.
        int clickRow;  // 0: none
        int key;       // 0: the close box
        int denId;
    };
    const Case cases[] = {
        {"OK after a choice", 2, Qt::Key_F10, 32},
        {"OK without a choice", 0, Qt::Key_F10, 0},
        {"cancel after a choice", 2, Qt::Key_F7, 0},
        {"close box after a choice", 3, 0, 33},
        {"an unused key of the bar", 1, Qt::Key_F5, 31},
    };
    addSlips({31, 32, 33});
    for (const Case& c : cases) {
        open();
        if (c.clickRow) clickCell(w->FGrid, c.clickRow);
        if (c.key)
            key(c.key);
        else
            w->close();
        EXPECT_EQ(w->DenID, c.denId) << c.what;
        // After F5 the window stays open with DenID 31, yet the DenID property still reads 0, so
        // the property is filled only when the window closes.
        EXPECT_EQ(w->property("DenID").toInt(), c.key == Qt::Key_F5 ? 0 : c.denId) << c.what;
        EXPECT_EQ(w->isVisible(), c.key == Qt::Key_F5) << c.what;
    }
}

TEST_F(ContractPicker, SortingKeepsTheMarkerOnTheChosenSlip) {
    addSlips({41, 43, 42});
    open();
    // The marker is on slip 42 in row 3 before sorting; the sort must carry both ★ and the current
    // row to wherever slip 42 lands.
    clickCell(w->FGrid, 3);  // slip 42
    w->FGrid->setCol(20);    // sorted by the 伝票ID column
    key(Qt::Key_F1);             // descending by 伝票ID
    EXPECT_EQ(column(20), (QStringList{"43", "42", "41"}));
    EXPECT_EQ(markers(), (QStringList{"", u("★"), ""}));
    EXPECT_EQ(w->markedRow(), 2);
    EXPECT_EQ(w->DenID, 42);
    EXPECT_EQ(w->FGrid->row(), 2);  // the current row went with the chosen slip
    key(Qt::Key_Up);                // so the slip above it is chosen next
    EXPECT_EQ(w->DenID, 43);
    EXPECT_EQ(markers(), (QStringList{u("★"), "", ""}));
    clickCell(w->FGrid, 3);  // another row takes the one marker
    // The click moved the current column, so column 20 is chosen again for the next sort.
    w->FGrid->setCol(20);
    EXPECT_EQ(markers(), (QStringList{"", "", u("★")}));
    EXPECT_EQ(w->DenID, 41);
    // cmdFkey[1] sorts ascending, as F2 does in the loop below.
    click(w->cmdFkey[1]);  // ascending
    EXPECT_EQ(column(20), (QStringList{"41", "42", "43"}));
    EXPECT_EQ(markers(), (QStringList{u("★"), "", ""}));

    // Each sort is by the column the user chose: F1 then F2 by the slip number give both orders.
    for (int i = 0; i < 2; ++i) {
        key(Qt::Key_F1);
        EXPECT_EQ(column(20), (QStringList{"43", "42", "41"}));
        EXPECT_EQ(w->FGrid->col(), 20);
        key(Qt::Key_F2);
        EXPECT_EQ(column(20), (QStringList{"41", "42", "43"}));
        EXPECT_EQ(w->FGrid->col(), 20);
        EXPECT_EQ(w->DenID, 41);
    }
}

TEST_F(ContractPicker, RowButtonsMoveRowsAndTheMarkerGoesWithTheChosenSlip) {
    addSlips({51, 52, 53, 54});
    open();
    clickCell(w->FGrid, 3);  // slip 53
    // cmdUP swaps the chosen row with the one above; here slip 53 moves from row 3 to row 2.
    click(w->cmdUP);
    EXPECT_EQ(column(20), (QStringList{"51", "53", "52", "54"}));
    EXPECT_EQ(markers(), (QStringList{"", u("★"), "", ""}));
    EXPECT_EQ(w->FGrid->row(), 2);
    EXPECT_EQ(w->DenID, 53);
    click(w->cmdDown);  // row 2 down to row 3
    EXPECT_EQ(column(20), (QStringList{"51", "52", "53", "54"}));
    EXPECT_EQ(markers(), (QStringList{"", "", u("★"), ""}));

    // Where the buttons only beep, nothing moves: 1行上 on row 1 and on the last row, 1行下 on
    // the last two rows.
    const std::pair<int, QPushButton*> beeps[] = {{1, w->cmdUP}, {4, w->cmdUP}, {3, w->cmdDown}, {4, w->cmdDown}};
    for (auto [row, button] : beeps) {
        clickCell(w->FGrid, row);
        click(button);
        EXPECT_EQ(column(20), (QStringList{"51", "52", "53", "54"})) << row;
        EXPECT_EQ(w->FGrid->row(), row);
    }

    clickCell(w->FGrid, 3);
    // PageUp moves the highlight to row 1, and the marker and DenID move with it to slip 51.
    QTest::keyClick(w->FGrid, Qt::Key_PageUp);  // the highlight to row 1 takes the marker along
    EXPECT_EQ(markers(), (QStringList{u("★"), "", "", ""}));
    EXPECT_EQ(w->DenID, 51);
    clickCell(w->FGrid, 2);
    // The empty row goes in before row 2, so slip 52 and its marker shift to row 3.
    click(w->cmdNewLine);  // an empty row before row 2; the marker moves down with its slip
    EXPECT_EQ(column(20), (QStringList{"51", "", "52", "53", "54"}));
    EXPECT_EQ(markers(), (QStringList{"", "", u("★"), "", ""}));
    EXPECT_EQ(w->DenID, 52);
    EXPECT_EQ(w->FGrid->row(), 3);
    // Choosing the inserted row moves the marker there, but with no slip behind it DenID becomes
    // 0.
    clickCell(w->FGrid, 2);  // the empty row gives no slip
    EXPECT_EQ(w->DenID, 0);
    EXPECT_EQ(markers(), (QStringList{"", u("★"), "", "", ""}));
}

TEST_F(ContractPicker, AnUnreadableSalesDatabaseSaysSoAndListsNothing) {
    addSlips({61});
    // The sales database is closed before any damage, so the file can be changed underneath it.
    zaiko.reset();
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* says;
    };
    const QString path = folder->file("Zaiko.mdb");
    // The cases damage the same file in turn: first the table is dropped, then the file is
    // overwritten with garbage, then it is removed.
    const Case cases[] = {
        {"missing table", [&] { tavro::Database::open(path)->execute(u("DROP TABLE T_見積契約伝票")); }, "T_見積契約伝票"},
        {"not a database", [&] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("garbage");
         }, "認識できないデータベース形式"},
        {"missing file", [&] { QFile::remove(path); }, "見つかりません"},
    };
    for (const Case& c : cases) {
        folder->clearMsgBoxes();
        c.damage();
        open();
        ASSERT_EQ(folder->prompts().size(), 1) << c.what;
        EXPECT_TRUE(folder->prompts()[0].startsWith(u("pf_伝票Set_Err\r\n"))) << c.what;
        EXPECT_TRUE(folder->prompts()[0].contains(u(c.says))) << c.what << folder->prompts()[0].toStdString();
        // Two rows means the header plus one empty row.
        EXPECT_EQ(w->FGrid->rows(), 2) << c.what;
        clickCell(w->FGrid, 1);
        // Choosing that empty row and pressing OK still yields DenID 0.
        key(Qt::Key_F10);
        EXPECT_EQ(w->DenID, 0) << c.what;
    }
}

TEST_F(ContractPicker, NoSlipOfTheKindLeavesOneEmptyRowQuietly) {
    Slip estimate;
    estimate.id = 71;
    estimate.kind = 1;
    add(estimate);
    open();
    qint32 kind = 2;
    // With no slip of kind 2, pf_伝票Set returns false and leaves one empty row without a prompt;
    // asked again for kind 1, it lists slip 71.
    EXPECT_FALSE(w->pf_伝票Set(kind));
    EXPECT_EQ(w->FGrid->rows(), 2);
    EXPECT_EQ(column(20), QStringList{""});
    EXPECT_TRUE(folder->prompts().isEmpty());
    kind = 1;
    EXPECT_TRUE(w->pf_伝票Set(kind));
    EXPECT_EQ(column(20), QStringList{"71"});
}

TEST_F(ContractPicker, PickShowsAFreshPickerAndTheRegisteredOneIsReadAfterClosing) {
    addSlips({81, 82});
    // Through the window registry, by name: DenID is read from the closed window.
    tavro::registerCustomerWindows();
    const tavro::WindowEntry* entry = tavro::findWindow(u("frm見積参照"));
    ASSERT_NE(entry, nullptr);
    auto chooseSecondAndOk = [] {
        auto* picker = dynamic_cast<frm見積参照*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        clickCell(picker->FGrid, 2);
        QTest::keyClick(picker->FGrid, Qt::Key_F10);
    };
    // The timer fires once showModal's loop is running and answers the modal picker by choosing
    // row 2 and pressing F10.
    QTimer::singleShot(0, chooseSecondAndOk);
    QWidget* first = entry->instance();
    tavro::showModal(first, nullptr);
    // DenID is read from the registered window after it has closed.
    EXPECT_EQ(first->property("DenID").toInt(), 82);
    EXPECT_EQ(static_cast<frm見積参照*>(first)->DenID, 82);
    EXPECT_TRUE(entry->isLoaded());
    entry->unload();
    EXPECT_FALSE(entry->isLoaded());

    QTimer::singleShot(0, chooseSecondAndOk);
    // pick() shows a new picker of its own and returns its DenID.
    EXPECT_EQ(frm見積参照::pick(nullptr), 82);
}

TEST_F(ContractPicker, OtherLayoutsAndBlockTexts) {
    addSlips({91, 92, 93});
    open();
    // A block of the list read as text and written back elsewhere.
    QString text;
    int count = 0;
    // With the last argument 1, columns 19 to 20 of rows 1 to 2 are read into text, cells joined
    // by a tab and rows by CR, and count becomes 2. With 0, the next call writes the text into row
    // 3 from column 21.
    w->ps_FGridClip(19, 20, 1, 2, text, count, 1);
    EXPECT_EQ(text, u("令和7/4/30\t91\r令和7/4/30\t92"));
    EXPECT_EQ(count, 2);
    text = u("x\ty");
    w->ps_FGridClip(21, 22, 3, 3, text, count, 0);
    EXPECT_EQ(cell(3, 21), u("x"));
    EXPECT_EQ(cell(3, 22), u("y"));

    struct Case {
        int mode;
        int cols;
        const char* lastCaption;
        int lastWidth;
    };
    // Modes 0 and 2 give 16 columns ending in ID, and mode 1 gives 23 ending in 車両ID. The widths
    // of the last column differ: 1400 for mode 0 and 800 for modes 1 and 2.
    const Case cases[] = {{0, 16, "ID", 1400}, {1, 23, "車両ID", 800}, {2, 16, "ID", 800}};
    for (const Case& c : cases) {
        w->ps_SetFGridKind(c.mode);
        EXPECT_EQ(w->FGrid->rows(), 2) << c.mode;
        EXPECT_EQ(w->FGrid->cols(), c.cols) << c.mode;
        EXPECT_EQ(cell(0, 0), u("NO")) << c.mode;
        EXPECT_EQ(w->FGrid->colWidth(0), 500) << c.mode;
        EXPECT_EQ(cell(0, c.cols - 1), u(c.lastCaption)) << c.mode;
        EXPECT_EQ(w->FGrid->colWidth(c.cols - 1), c.lastWidth) << c.mode;
    }
    EXPECT_EQ(cell(0, 1), u("登録日"));
    // An unknown mode resets only the rows; the 16 columns left by mode 2 remain.
    w->ps_SetFGridKind(7);  // any other mode: only the rows
    EXPECT_EQ(w->FGrid->rows(), 2);
    EXPECT_EQ(w->FGrid->cols(), 16);
}

// Eleven slips to a page; a long name and a long amount stay inside their cells.
TEST_F(ContractPicker, LedgerPrintsElevenSlipsToAnA4LandscapePage) {
    // Twelve slips at eleven to a page put slip 12, "最後の購入者", alone on page 2.
    for (int id = 1; id <= 12; ++id) {
        Slip s;
        s.id = id;
        s.name = id == 12 ? "最後の購入者" : id == 2 ? "有限会社 山田総合運輸 代表取締役 山田 太郎" : "山田太郎";
        if (id == 2) s.price = 1234567890LL;
        add(s);
    }
    open();
    const QString pdf = folder->file("ledger.pdf");
    tavro::printer().usePdf(pdf);
    // Only the first preparation prompt is answered with Cancel, so the second print goes ahead.
    folder->answers({tavro::vbCancel});
    w->ps_Print台帳();  // cancelled: nothing printed
    EXPECT_FALSE(QFile::exists(pdf));
    w->ps_Print台帳();
    EXPECT_EQ(folder->prompts().last(), u("Ａ４用紙を準備して下さい。\r\nＯＫで印刷を開始します。"));
    ASSERT_TRUE(QFile::exists(pdf));
    auto run = [](const QStringList& args) {
        QProcess p;
        p.start(u("pdftotext"), args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString page1 = run({"-f", "1", "-l", "1", pdf, "-"});
    const QString page2 = run({"-f", "2", "-l", "2", pdf, "-"});
    EXPECT_TRUE(page1.contains(u("作成日：2026/04/01"))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(u("Page：1")));
    EXPECT_TRUE(page1.contains(u("1,234,567")));
    EXPECT_FALSE(page1.contains(u("最後の購入者")));
    EXPECT_TRUE(page2.contains(u("Page：2")));
    EXPECT_TRUE(page2.contains(u("最後の購入者")));
    // An empty page 3 confirms that the ledger has just two pages.
    EXPECT_TRUE(run({"-f", "3", "-l", "3", pdf, "-"}).trimmed().isEmpty());

    const auto pages = tavro::test::pdfPages(pdf);
    ASSERT_FALSE(pages.empty());
    // The recording captures the rules drawn by a third print, so the texts on the PDF page can be
    // checked against the cell borders.
    auto& rec = tavro::printer().startRecording();
    w->ps_Print台帳();
    const auto rules = tavro::test::rulesOf(rec.records);
    tavro::printer().stopRecording();
    // A4 landscape measures 297 × 210 mm.
    tavro::test::expectTextsInPlace(pages[0], {297, 210}, rules);
    EXPECT_TRUE(tavro::test::find(pages[0], u("1,234,567,890")));
}

// Long readings and grades on every row of a full page, the lowest as the first: each whole in
// its cell (smaller, then on a second line), nothing across a rule or over another text.
TEST_F(ContractPicker, LedgerPrintsLongReadingsAndGradesWhole) {
    const char* readings[] = {"ｶﾌﾞｼｷｶﾞｲｼｬ ﾔﾏﾀﾞｿｳｺﾞｳｳﾝﾕ ﾀﾞｲﾋｮｳﾄﾘｼﾏﾘﾔｸ ﾔﾏﾀﾞﾀﾛｳ",
                              "かぶしきがいしゃやまだおーとさーびすかながわ"};
    for (int id = 1; id <= 11; ++id) {
        Slip s;
        s.id = id;
        // Readings alternate by id % 2, so rows of both kinds of reading appear on the page.
        s.kana = readings[id % 2];
        s.car = "アルファード";
        s.grade = "エグゼクティブラウンジＳ Ｅ－Ｆｏｕｒ";
        add(s);
    }
    open();
    const QString pdf = folder->file("ledger.pdf");
    tavro::printer().usePdf(pdf);
    auto& rec = tavro::printer().startRecording();
    // The rules come from this recorded print; the PDF that is checked comes from the next print,
    // made after recording stops.
    w->ps_Print台帳();
    const auto rules = tavro::test::rulesOf(rec.records);
    tavro::printer().stopRecording();
    w->ps_Print台帳();
    const auto pages = tavro::test::pdfPages(pdf);
    // Eleven slips exactly fill one page.
    ASSERT_EQ(pages.size(), 1u);
    tavro::test::expectTextsInPlace(pages[0], {297, 210}, rules);
    // The bands of 13.3 mm from 33.3 mm: the reading in the upper half of the name's column, the
    // car and grade in the upper half of the right block up to the creation date.
    for (int k = 1; k <= 11; ++k) {
        SCOPED_TRACE(k);
        // Row k's band starts at 33.3 + 13.3 × (k − 1) mm (e.g. k = 3 gives 59.9 mm), and the 6.65
        // mm height checked is its upper half.
        const double band = 33.3 + 13.3 * (k - 1);
        EXPECT_EQ(tavro::test::textIn(pages[0], QRectF(40, band, 34, 6.65)).toStdString(),
                  tavro::test::withoutBlanks(u(readings[k % 2])).toStdString());
        EXPECT_EQ(tavro::test::textIn(pages[0], QRectF(182, band, 58, 6.65)).toStdString(),
                  tavro::test::withoutBlanks(u("アルファードエグゼクティブラウンジＳ Ｅ－Ｆｏｕｒ")).toStdString());
    }
}

}  // namespace

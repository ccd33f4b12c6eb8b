/*
 * Tests the grid export and the function that turns a chosen name into a text-file name.
 * GridExport fills a four-column grid that has a caption row. Its message-box handler records each
 * box and returns queued answers, then vbOK. Its dialog function records the filter, notes whether
 * frmGage is loaded while the user chooses, and returns a path in the temporary folder or an empty
 * string. The tests check the exact bytes written, the renaming, when overwrite is asked, and that
 * every failure shows one box, closes frmGage and leaves the earlier file alone.
 */
#include "shell/modulecsv.h"

#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "shell/frmgage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavro;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A caption row and two data rows of three columns, and a fourth column that is not exported.
void fillList(Grid& g) {
    // Row 0 and column 0 are fixed. Exports pass three columns, so the fourth column, ID, is never
    // written.
    g.setRows(3);
    g.setCols(4);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const char* cells[3][4] = {
        {"番号", "顧客名", "住所", "ID"},
        {"1", "山田　太郎", "東京都", "101"},
        {"2", "ｶﾅ", "\"引用\"", "102"},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) g.setTextMatrix(r, c, u(cells[r][c]));
}

class GridExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setMsgBoxHandler([this](const MsgBoxCall& call) {
            boxes << call;
            // Queued answers are taken in order; once the queue is empty, every box returns vbOK.
            return answers.isEmpty() ? vbOK : answers.takeFirst();
        });
        fillList(grid);
    }
    void TearDown() override {
        setMsgBoxHandler({});
        unloadAllForms();
    }

    // A dialog that answers with a path in the test folder (or cancels with "").
    SaveFileDialog choose(const QString& name) {
        return [this, name](const QString& filter) {
            filters << filter;
            // Records whether the progress form is already open while the user is still choosing
            // the file.
            if (isLoaded<frmGage>()) gageDuringDialog = true;
            return name.isEmpty() ? QString() : dir.filePath(name);
        };
    }
    // Hidden and system files are listed too, so a leftover temporary file from a failed write
    // would show up.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir dir;
    Grid grid;
    QList<MsgBoxCall> boxes;
    QList<int> answers;
    QStringList filters;
    bool gageDuringDialog = false;
};

}  // namespace

TEST(FixTxtName, MakesTheFileNameATextFile) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // The cases show the rules. A name without an extension gets .xls. .csv or any other last
    // extension becomes .txt, but .txt is kept with its own case. Only the part after the last
    // path separator counts. A path ending in a separator, or an empty path, gives an empty
    // string.
    const Case cases[] = {
        {"list", "list.xls"},
        {"list.csv", "list.txt"},
        {"list.TXT", "list.TXT"},
        {"my.list.csv", "my.list.txt"},
        {"2024.01 顧客.csv", "2024.01 顧客.txt"},
        {"list.txt.csv", "list.txt.txt"},
        {"a.b.c.d", "a.b.c.txt"},
        {"list.", "list.txt"},
        {"/home/shop/my.data/list", "/home/shop/my.data/list.xls"},  // a dot in a folder stays a folder
        {"/home/shop/my.data/list.csv", "/home/shop/my.data/list.txt"},
        {"/home/shop/a.b.c/x.txt", "/home/shop/a.b.c/x.txt"},
        {"/home/shop/v1.2/a.b.c.d", "/home/shop/v1.2/a.b.c.txt"},
        {"C:\\DATA.1\\list", "C:\\DATA.1\\list.xls"},
        {"/home/shop/", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(puf_FixTxtName(u(c.path)), u(c.expected)) << c.path;
}

TEST_F(GridExport, WritesEveryRowAsOneQuotedShiftJisLine) {
    // The caption row and every data row are written over three columns; the chosen .csv name is
    // saved as .txt.
    ASSERT_TRUE(puf_SaveGridCSV(choose(QStringLiteral("list.csv")), grid, 3, grid.rows()));
    EXPECT_EQ(filters, QStringList{QStringLiteral("DATA.txt (*.txt);;ALL FILE (*)")});
    EXPECT_EQ(files(), QStringList{QStringLiteral("list.txt")});
    // Compared byte for byte, so any change in encoding, quoting or line ending fails the test.
    const QByteArray expected = QByteArray::fromHex(
        "2294d48d862c8cda8b7196bc2c8f5a8f8a2c220d0a"            // "番号,顧客名,住所,"
        "22312c8e529363814091be98592c938c8b9e93732c220d0a"      // "1,山田　太郎,東京都,"
        "22322cb6c52c816888f8977081682c220d0a");                // "2,ｶﾅ,”引用”," (inner quotes as ”)
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("list.txt"))), expected);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(gageDuringDialog);
    EXPECT_FALSE(isLoaded<frmGage>());
}

// A line break in a cell stays inside its row; a character without a Shift-JIS form is written
// as 〓 and the user is told once, naming it.
TEST_F(GridExport, RowsStayOneLineAndReplacedCharactersAreTold) {
    grid.setTextMatrix(1, 2, u("東京都\r\n新宿区"));
    grid.setTextMatrix(2, 1, u("𠮷野\n家"));
    grid.setTextMatrix(2, 2, u("♥"));
    ASSERT_TRUE(puf_SaveGridCSV(choose(QStringLiteral("2024.01 list.csv")), grid, 3, grid.rows()));
    EXPECT_EQ(files(), QStringList{QStringLiteral("2024.01 list.txt")});
    const QByteArray bytes = readFile(dir.filePath(QStringLiteral("2024.01 list.txt")));
    // Three CR LF pairs and three LF in all. Breaks inside cells became spaces, so only the row
    // ends remain.
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_EQ(bytes.count('\n'), 3);
    EXPECT_TRUE(bytes.contains(QByteArray("\x93\x8c\x8b\x9e\x93\x73 \x90\x56\x8f\x68\x8b\xe6")));  // 東京都 新宿区
    EXPECT_TRUE(bytes.contains(QByteArray("\"2,\x81\xac\x96\xec \x89\xc6,\x81\xac,\"")));  // 〓野 家, 〓
    // A single box for the whole export, though two different characters in two cells had no
    // Shift-JIS form.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].prompt.contains(u("〓"))) << boxes[0].prompt.toStdString();
    EXPECT_TRUE(boxes[0].prompt.contains(u("𠮷")));
    EXPECT_TRUE(boxes[0].prompt.contains(u("♥")));
    EXPECT_TRUE(boxes[0].prompt.contains(QStringLiteral("2024.01 list.txt")));
}

TEST_F(GridExport, CancelWritesNothing) {
    EXPECT_FALSE(puf_SaveGridCSV(choose(QString()), grid, 3, 3));
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(isLoaded<frmGage>());
}

TEST_F(GridExport, AsksBeforeReplacingAFileTheUserDidNotChoose) {
    const QString target = dir.filePath(QStringLiteral("list.txt"));
    writeFile(target, "earlier");

    answers = {vbNo};
    EXPECT_FALSE(puf_SaveGridCSV(choose(QStringLiteral("list.csv")), grid, 3, 3));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].buttons, vbYesNo + vbQuestion + vbDefaultButton2);  // Enter keeps the file
    EXPECT_TRUE(boxes[0].prompt.contains(QStringLiteral("list.txt")));
    EXPECT_EQ(readFile(target), QByteArray("earlier"));

    answers = {vbYes};
    // Yes replaces the earlier contents, which is one more box.
    EXPECT_TRUE(puf_SaveGridCSV(choose(QStringLiteral("list.csv")), grid, 3, 3));
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_TRUE(readFile(target).startsWith("\"\x94\xd4"));

    // The file the user chose was confirmed by the dialog itself: no second question.
    EXPECT_TRUE(puf_SaveGridCSV(choose(QStringLiteral("list.txt")), grid, 3, 3));
    EXPECT_EQ(boxes.size(), 2);
}

TEST_F(GridExport, FailureIsReportedAndLeavesNoFile) {
    struct Case {
        const char* name;
        const char* chosen;
        qint16 cols;
        qint32 rows;
    };
    // Each case must fail before anything is written: one box whose prompt starts with the
    // function name, no progress form left open, and the earlier list.txt untouched.
    const Case cases[] = {
        {"folder missing", "no/such/folder/list.txt", 3, 3},
        {"no file name", "sub/", 3, 3},
        {"rows beyond the grid", "list.txt", 3, 4},
        {"columns beyond the grid", "list.txt", 5, 3},
    };
    const QString earlier = dir.filePath(QStringLiteral("list.txt"));
    writeFile(earlier, "earlier");
    for (const Case& c : cases) {
        boxes.clear();
        EXPECT_FALSE(puf_SaveGridCSV(choose(u(c.chosen)), grid, c.cols, c.rows)) << c.name;
        ASSERT_EQ(boxes.size(), 1) << c.name;
        EXPECT_TRUE(boxes[0].prompt.startsWith(QStringLiteral("puf_SaveGridCSV"))) << c.name;
        EXPECT_FALSE(isLoaded<frmGage>()) << c.name;
        EXPECT_EQ(files(), QStringList{QStringLiteral("list.txt")}) << c.name;
        EXPECT_EQ(readFile(earlier), QByteArray("earlier")) << c.name;
    }

    // A write that fails after the progress window opened (the target is a folder) closes it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out.txt")));
    boxes.clear();
    EXPECT_FALSE(puf_SaveGridCSV(choose(QStringLiteral("out.txt")), grid, 3, 3));
    // The failure is reported once, and no temporary file is left beside list.txt.
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_FALSE(isLoaded<frmGage>());
    EXPECT_EQ(files(), QStringList{QStringLiteral("list.txt")});
}

#include "platform/grid.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace tavro;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A list grid as the windows lay them out: caption row, a fixed number column, a check column,
// a hidden column and Japanese texts.
void fillSample(Grid& g) {
    g.setRows(4);
    g.setCols(5);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setColDataType(1, Grid::Boolean);
    const char* cells[4][5] = {
        {"NO", "印刷", "顧客名", "住所１", "ID"},
        {"1", "", "山田　太郎", "東京都港区1-2-3", "101"},
        {"2", "", "ｶﾌﾞｼｷｶﾞｲｼｬ, \"引用\"", "line1\nline2\tTAB", "102"},
        {"3", "", "", "髙橋〓", "103"},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) g.setTextMatrix(r, c, u(cells[r][c]));
    const int widths[5] = {500, 480, 1234, 4001, 7};
    for (int c = 0; c < 5; ++c) g.setColWidth(c, widths[c]);
    g.setColHidden(4, true);
    g.setCellChecked(1, 1, Grid::Checked);
    g.setCellChecked(2, 1, Grid::Unchecked);
    g.setCellChecked(3, 1, Grid::Checked);
    g.setCellChecked(2, 3, Grid::Checked);  // a check in an ordinary column
}

void expectSameGrid(const Grid& a, const Grid& b) {
    ASSERT_EQ(a.rows(), b.rows());
    ASSERT_EQ(a.cols(), b.cols());
    EXPECT_EQ(a.fixedRows(), b.fixedRows());
    EXPECT_EQ(a.fixedCols(), b.fixedCols());
    for (int c = 0; c < a.cols(); ++c) {
        EXPECT_EQ(a.colWidth(c), b.colWidth(c)) << "col " << c;
        EXPECT_EQ(a.colHidden(c), b.colHidden(c)) << "col " << c;
    }
    for (int r = 0; r < a.rows(); ++r)
        for (int c = 0; c < a.cols(); ++c) {
            EXPECT_EQ(a.textMatrix(r, c), b.textMatrix(r, c)) << r << "," << c;
            EXPECT_EQ(a.cellChecked(r, c), b.cellChecked(r, c)) << r << "," << c;
        }
}

QStringList column(const Grid& g, int c) {
    QStringList out;
    for (int r = 0; r < g.rows(); ++r) out << g.textMatrix(r, c);
    return out;
}

}  // namespace

TEST(Grid, SavedGridLoadsBackWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hyou.vsg"));
    Grid source;
    fillSample(source);
    ASSERT_TRUE(source.saveGrid(path)) << source.errorString().toStdString();
    EXPECT_TRUE(readFile(path).contains(u("山田　太郎").toUtf8()));  // UTF-8 text

    Grid loaded;  // default shape 50 x 10, different from the file
    loaded.setTextMatrix(10, 3, QStringLiteral("old"));
    ASSERT_TRUE(loaded.loadGrid(path)) << loaded.errorString().toStdString();
    expectSameGrid(source, loaded);
    EXPECT_TRUE(loaded.isColumnHidden(4));
    // The caption row is what the header shows.
    EXPECT_EQ(loaded.model()->headerData(2, Qt::Horizontal).toString(), u("顧客名"));
    EXPECT_TRUE(loaded.isRowHidden(0));

    // Saving again over the file gives the same bytes (stable format, file replaced).
    const QByteArray first = readFile(path);
    ASSERT_TRUE(loaded.saveGrid(path));
    EXPECT_EQ(readFile(path), first);
}

TEST(Grid, DamagedFileIsRefusedAndGridKept) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.vsg"));
    Grid source;
    fillSample(source);
    ASSERT_TRUE(source.saveGrid(good));
    const QByteArray bytes = readFile(good);
    const QString goodText = QString::fromUtf8(bytes);

    struct Case {
        const char* name;
        QByteArray content;
    };
    auto edit = [&](const char* from, const char* to) {
        QString t = goodText;
        EXPECT_TRUE(t.contains(QString::fromUtf8(from))) << from;
        return t.replace(QString::fromUtf8(from), QString::fromUtf8(to)).toUtf8();
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"truncated", bytes.left(bytes.size() / 2)},
        {"not json", QByteArray("NO,印刷,顧客名\r\n")},
        {"other json", QByteArray("{\"rows\":1}")},
        {"more rows than cells", edit("\"rows\":4", "\"rows\":5")},
        {"fixed rows beyond rows", edit("\"fixedRows\":1", "\"fixedRows\":9")},
        {"negative cols", edit("\"cols\":5", "\"cols\":-5")},
        {"fractional width", edit("1234", "12.5")},
        {"number as cell", edit("\"101\"", "101")},
        {"check out of range", edit("[2,3,1]", "[2,30,1]")},
        {"bad check state", edit("[2,3,1]", "[2,3,7]")},
        {"newer version", edit("\"version\":1", "\"version\":2")},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("bad.vsg"));
        writeFile(path, c.content);
        Grid g;
        fillSample(g);
        g.setTextMatrix(1, 2, QStringLiteral("kept"));
        EXPECT_FALSE(g.loadGrid(path)) << c.name;
        EXPECT_FALSE(g.errorString().isEmpty()) << c.name;
        EXPECT_EQ(g.rows(), 4) << c.name;
        EXPECT_EQ(g.textMatrix(1, 2), QStringLiteral("kept")) << c.name;
    }

    Grid g;
    EXPECT_FALSE(g.loadGrid(dir.filePath(QStringLiteral("missing.vsg"))));
    // A save that cannot be written fails.
    EXPECT_FALSE(source.saveGrid(dir.filePath(QStringLiteral("no/such/folder/x.vsg"))));
    EXPECT_FALSE(source.errorString().isEmpty());
}

TEST(Grid, SortsRowsByValue) {
    Grid g;
    g.setCols(4);
    g.setFixedCols(0);
    g.setRows(1);
    g.setColDataType(1, Grid::Number);
    g.setColDataType(2, Grid::Date);
    g.setColDataType(3, Grid::Boolean);
    g.addItem(u("番号\t金額\t日付\t印刷"), 0);
    g.removeItem(1);
    ASSERT_EQ(g.rows(), 1);
    // generic, number, date
    const char* data[][3] = {
        {"10", "1,200", "2003/03/02"}, {"abc", "", ""},       {"9", "300", "2003/3/1"},
        {"ABD", "12,000", "20021231"}, {"1,100", "x", "2004-01-01"}, {"", "-5", "2003.03.10"},
    };
    for (auto& d : data) g.addItem(u(d[0]) + '\t' + u(d[1]) + '\t' + u(d[2]));
    g.setCellChecked(3, 3, Grid::Checked);  // on the "9" row

    g.sortRows(1, g.rows() - 1, 0, 0, true);
    EXPECT_EQ(column(g, 0), (QStringList{u("番号"), "9", "10", "1,100", "", "abc", "ABD"}));
    EXPECT_EQ(g.cellChecked(1, 3), Grid::Checked);  // the check mark moved with its row
    EXPECT_EQ(g.cellChecked(3, 3), Grid::Unchecked);
    g.sortRows(1, g.rows() - 1, 0, 0, false);
    EXPECT_EQ(column(g, 0), (QStringList{u("番号"), "ABD", "abc", "", "1,100", "10", "9"}));

    g.sortRows(1, g.rows() - 1, 1, 1, true);  // number column: text without a number is 0
    EXPECT_EQ(column(g, 1), (QStringList{u("金額"), "-5", "", "x", "300", "1,200", "12,000"}));

    g.sortRows(1, g.rows() - 1, 2, 2, true);  // date column: no date goes last either way
    EXPECT_EQ(column(g, 2), (QStringList{u("日付"), "20021231", "2003/3/1", "2003/03/02", "2003.03.10",
                                         "2004-01-01", ""}));
    g.sortRows(1, g.rows() - 1, 2, 2, false);
    EXPECT_EQ(column(g, 2), (QStringList{u("日付"), "2004-01-01", "2003.03.10", "2003/03/02", "2003/3/1",
                                         "20021231", ""}));

    // sort() takes the selected rows and the current column, as the list windows do.
    g.select(1, 0, g.rows() - 1, 0);
    g.sort(Grid::SortGenericAscending);
    EXPECT_EQ(column(g, 0).mid(0, 3), (QStringList{u("番号"), "9", "10"}));
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), u("番号"));
}

// A number typed in the full-width forms of the input method is shown, and sorted, as the number
// it is; the cell keeps the text it was given. Other texts are shown as they stand.
TEST(Grid, FullWidthNumbersShowAsTheNumbersTheyAre) {
    Grid g;
    g.setCols(2);
    g.setRows(1);
    g.setColDataType(1, Grid::Number);
    for (const char* amount : {"１，２００", "300", "３個", "－５"}) g.addItem(u("\t") + u(amount));
    auto shown = [&g](int r, int c) { return g.model()->index(r, c).data(Qt::DisplayRole).toString(); };
    EXPECT_EQ(shown(1, 1), u("1,200"));
    EXPECT_EQ(g.textMatrix(1, 1), u("１，２００"));
    EXPECT_EQ(shown(3, 1), u("３個"));
    EXPECT_EQ(shown(4, 1), u("-5"));
    g.setTextMatrix(1, 0, u("１２"));
    EXPECT_EQ(shown(1, 0), u("１２"));  // a text column shows what it holds
    g.sortRows(1, g.rows() - 1, 1, 1, true);
    EXPECT_EQ(column(g, 1), (QStringList{QString(), u("－５"), u("３個"), "300", u("１，２００")}));
}

// A list filled in one step, filled again shorter, emptied: the rows are exactly those handed
// over, the caption row and column settings stay, and a fill that fails changes nothing.
TEST(Grid, FillRowsReplacesTheRowsBelowTheCaptions) {
    Grid g;
    g.setRows(1);
    g.setCols(3);
    g.setFixedCols(0);
    g.setColDataType(2, Grid::Boolean);
    g.addItem(u("番号\t名前\t印刷"), 0);
    g.removeItem(1);
    g.setColHidden(1, true);
    g.setColWidth(0, 450);
    auto fill = [&g](const QList<QStringList>& rows) {
        qsizetype i = 0;
        g.fillRows([&](QStringList& cells) {
            if (i == rows.size()) return false;
            EXPECT_EQ(cells, QStringList(3));  // every row starts empty
            for (qsizetype c = 0; c < rows[i].size(); ++c) cells[c] = rows[i][c];
            ++i;
            return true;
        });
    };
    fill({{"1", u("山田"), ""}, {"2", "", ""}, {"3", u("ｶﾀｶﾅ\tタブ"), "x"}, {"4"}});
    EXPECT_EQ(column(g, 0), (QStringList{u("番号"), "1", "2", "3", "4"}));
    EXPECT_EQ(column(g, 1), (QStringList{u("名前"), u("山田"), "", u("ｶﾀｶﾅ\tタブ"), ""}));
    EXPECT_EQ(g.cellChecked(1, 2), Grid::Unchecked);
    g.setCellChecked(1, 2, Grid::Checked);
    g.setTextMatrix(2, 1, u("後から"));
    EXPECT_EQ(g.textMatrix(2, 1), u("後から"));
    EXPECT_EQ(g.textMatrix(2, 0), "2");

    fill({{"9", u("鈴木")}});
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(1, 1), u("鈴木"));
    EXPECT_EQ(g.cellChecked(1, 2), Grid::Unchecked);  // the check went with the old row
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), u("名前"));
    EXPECT_TRUE(g.colHidden(1));
    EXPECT_EQ(g.colWidth(0), 450);

    EXPECT_THROW(g.fillRows([](QStringList&) -> bool { throw std::runtime_error("read failed"); }), std::runtime_error);
    EXPECT_EQ(column(g, 1), (QStringList{u("名前"), u("鈴木")}));

    fill({});
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(g.textMatrix(0, 2), u("印刷"));

    fill({{"1", "a"}, {"2", "b"}});
    g.clear();  // empties every cell, captions too, in one step
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(column(g, 1), (QStringList{"", "", ""}));

    // A filled row made a caption row keeps its texts through the fills that follow, and so does a
    // cell of more than 65,536 characters through columns taken away and a cell typed beside it.
    fill({{"1", u("見出し")}, {"2", "b"}});
    g.setFixedRows(2);
    const QString longText(70000, QChar(u'長'));
    fill({{"3", longText, "c"}});
    fill({{"4", longText, "d"}});
    EXPECT_EQ(column(g, 1), (QStringList{"", u("見出し"), longText}));
    g.setTextMatrix(2, 0, "40");
    g.setCols(2);
    EXPECT_EQ(g.textMatrix(2, 0), "40");
    EXPECT_EQ(g.textMatrix(2, 1), longText);
    EXPECT_EQ(g.textMatrix(2, 2), "");
}

TEST(Grid, ClipReadsAndFillsTheSelectedBlock) {
    Grid g;
    g.setRows(4);
    g.setCols(3);
    g.setFixedCols(0);
    g.addItem(QStringLiteral("x"));
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 3; ++c) g.setTextMatrix(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    g.select(1, 1, 2, 2);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.rowSel(), 2);
    EXPECT_EQ(g.colSel(), 2);
    EXPECT_EQ(g.clip(), QStringLiteral("11\t12\r21\t22"));

    g.select(2, 0, 3, 1);
    g.setClip(QStringLiteral("a\tb\tignored\r\nc\r\nignored too\r\n"));
    EXPECT_EQ(column(g, 0), (QStringList{"", "10", "a", "c", "x"}));
    EXPECT_EQ(column(g, 1), (QStringList{"", "11", "b", "31", ""}));
    EXPECT_EQ(g.textMatrix(2, 2), QStringLiteral("22"));
}

TEST(Grid, ShapeWidthsAndComboEditing) {
    Grid g;
    EXPECT_EQ(g.rows(), 50);
    EXPECT_EQ(g.cols(), 10);
    g.setColWidth(2, 1500);
    EXPECT_EQ(g.colWidth(2), 1500);
    EXPECT_EQ(g.columnWidth(2), 100);  // 15 twips to a pixel
    g.setRows(0);
    EXPECT_EQ(g.fixedRows(), 0);
    EXPECT_TRUE(g.horizontalHeader()->isHidden());

    g.setRows(3);
    g.setFixedRows(1);
    g.setCols(3);
    g.setColComboList(2, u("#0; |#1;外税|#2;内税|#3;非課税"));
    g.setEditable(true);
    g.setTextMatrix(1, 2, QStringLiteral("1"));
    g.show();
    QSignalSpy edits(&g, &Grid::afterEdit);
    g.edit(g.cellIndex(1, 2));
    auto* box = g.viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), u("外税"));
    box->setCurrentIndex(2);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits once the key is handled
    EXPECT_EQ(g.textMatrix(1, 2), QStringLiteral("2"));  // the key goes into the cell
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(edits.at(0).at(0).toInt(), 1);
    // A check cell of an editable grid is the user's to toggle.
    g.setColDataType(1, Grid::Boolean);
    g.setCol(1);
    g.setRow(2);
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_EQ(g.cellChecked(2, 1), Grid::Checked);
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_EQ(g.cellChecked(2, 1), Grid::Unchecked);
    // Fixed cells never edit.
    EXPECT_FALSE(g.model()->flags(g.cellIndex(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(g.model()->flags(g.cellIndex(1, 0)) & Qt::ItemIsEditable);
}

// ---- the chosen row ----

namespace {

// The ID (last column) of the rows the selection covers, top to bottom.
QStringList selectedIds(const Grid& g) {
    QStringList ids;
    for (int r = 1; r < g.rows(); ++r)
        if (g.selectionModel()->rowIntersectsSelection(r, {})) ids << g.textMatrix(r, g.cols() - 1);
    return ids;
}

void clickCellOf(Grid& g, int r, int c) {
    g.scrollTo(g.cellIndex(r, c));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.cellIndex(r, c)).center());
}

void clickHeaderOf(Grid& g, int c) {
    QHeaderView* h = g.horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
}

}  // namespace

// A row clicked stays the chosen row through clicks on every caption, and after a sort by any
// column the same record is current and selected, at its new row.
TEST(Grid, HeaderClicksAndSortsKeepTheChosenRecord) {
    struct Case {
        const char* what;
        QAbstractItemView::SelectionBehavior behavior;
        bool clickable;
    };
    const Case cases[] = {
        {"cells, clickable captions", QAbstractItemView::SelectItems, true},
        {"cells, plain captions", QAbstractItemView::SelectItems, false},
        {"rows, clickable captions", QAbstractItemView::SelectRows, true},
        {"rows, plain captions", QAbstractItemView::SelectRows, false},
    };
    const char* data[][4] = {
        {"1", "山田", "東京都港区", "8"}, {"2", "佐藤", "大阪府", "5"}, {"3", "鈴木", "愛知県", "3"},
        {"4", "高橋", "北海道", "4"},     {"5", "田中", "福岡県", "10"}, {"6", "伊藤", "沖縄県", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid g;
        g.setRows(1);
        g.setCols(4);
        g.setFixedCols(0);
        g.setSelectionBehavior(c.behavior);
        g.horizontalHeader()->setSectionsClickable(c.clickable);
        g.addItem(u("NO\t氏名\t住所\tID"), 0);
        g.removeItem(1);
        for (auto& d : data) g.addItem(u(d[0]) + '\t' + u(d[1]) + '\t' + u(d[2]) + '\t' + u(d[3]));
        g.resize(600, 300);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));

        clickCellOf(g, 6, 1);  // 伊藤, ID 1
        ASSERT_EQ(g.textMatrix(g.row(), 3), u("1"));
        QSignalSpy moves(&g, &Grid::rowColChanged);
        for (int col = 0; col < g.cols(); ++col) {
            clickHeaderOf(g, col);
            EXPECT_EQ(g.row(), 6) << "caption " << col;
            EXPECT_EQ(selectedIds(g), QStringList{u("1")}) << "caption " << col;
        }
        EXPECT_EQ(moves.count(), 0);

        for (int col = 0; col < g.cols(); ++col)
            for (bool ascending : {true, false}) {
                g.sortRows(1, g.rows() - 1, col, col, ascending);
                EXPECT_EQ(g.textMatrix(g.row(), 3), u("1")) << "sorted by " << col;
                EXPECT_EQ(g.col(), 1);
                EXPECT_EQ(selectedIds(g), QStringList{u("1")}) << "sorted by " << col;
            }
        // The sorted column selected whole, current cell on the chosen record: the current
        // cell follows the record and the whole column stays selected.
        const int chosen = g.row();
        g.select(chosen, 2, chosen == 1 ? g.rows() - 1 : 1, 2);
        g.sortRows(1, g.rows() - 1, 2, 2, true);
        EXPECT_EQ(g.textMatrix(g.row(), 3), u("1"));
        EXPECT_EQ(selectedIds(g).size(), g.rows() - 1);
    }
}

// Only the user (a click, a key) or the window's own call chooses a row: the focus coming in, a
// hidden grid, a refill, rows going and a press where no cell is choose none and move none; the
// chosen row is always the one selected, and the only one: Shift with an arrow key and Ctrl with
// a click move the choice to the row reached; a Shift+click, Ctrl+A and a drag keep it where the
// clerk is.
TEST(Grid, FocusRefillsAndRemovalsChooseNoRow) {
    struct Case {
        const char* what;
        const char* chosen;  // ID of the row clicked first ("": none)
        std::function<void(Grid&, QLineEdit&)> act;
        const char* after;  // ID of the row chosen after ("": none)
    };
    auto refill = [](Grid& g, int n) {
        int i = 0;
        g.fillRows([&](QStringList& cells) {
            if (i == n) return false;
            ++i;
            cells = {QString::number(i), u("再%1").arg(i), QString::number(10 + i)};
            return true;
        });
    };
    auto click = [](Grid& g, int r, int c) { clickCellOf(g, r, c); };
    auto at = [](Grid& g, int r, int c) { return g.visualRect(g.cellIndex(r, c)).center(); };
    // Below the last row, in the chosen column; right of the last column, in the chosen row.
    auto below = [](Grid& g) {
        const QRect last = g.visualRect(g.cellIndex(g.rows() - 1, 1));
        return QPoint(last.center().x(), last.bottom() + 20);
    };
    auto right = [](Grid& g) {
        const QRect cell = g.visualRect(g.cellIndex(3, g.cols() - 1));
        return QPoint(cell.right() + 20, cell.center().y());
    };
    const Case cases[] = {
        {"Tab into the grid", "", [](Grid&, QLineEdit& box) { QTest::keyClick(&box, Qt::Key_Tab); }, ""},
        {"Tab into the grid, a row chosen", "3", [](Grid&, QLineEdit& box) { QTest::keyClick(&box, Qt::Key_Tab); }, "3"},
        {"focus given, as after a sort", "", [](Grid& g, QLineEdit&) { g.setFocus(Qt::OtherFocusReason); }, ""},
        {"window activated", "", [](Grid& g, QLineEdit&) { g.setFocus(Qt::ActiveWindowFocusReason); }, ""},
        {"hidden and shown with the focus", "3",
         [](Grid& g, QLineEdit&) {
             g.setFocus();
             g.setVisible(false);
             g.setVisible(true);
             g.setFocus();
         },
         "3"},
        {"filled again", "3", [refill](Grid& g, QLineEdit&) { refill(g, 5); }, ""},
        {"emptied and filled again as long", "3",
         [](Grid& g, QLineEdit&) {
             g.clear();
             for (int r = 1; r < g.rows(); ++r) g.setTextMatrix(r, 2, QString::number(20 + r));
         },
         ""},
        {"chosen row removed", "3", [](Grid& g, QLineEdit&) { g.removeItem(3); }, ""},
        {"last rows cut off", "5", [](Grid& g, QLineEdit&) { g.setRows(4); }, ""},
        {"another row removed", "3", [](Grid& g, QLineEdit&) { g.removeItem(1); }, "3"},
        {"a row's number pressed", "", [click](Grid& g, QLineEdit&) { click(g, 4, 0); }, "4"},
        {"a row's number pressed, another chosen", "3", [click](Grid& g, QLineEdit&) { click(g, 2, 0); }, "2"},
        {"Down with a row chosen", "3", [](Grid& g, QLineEdit&) { QTest::keyClick(&g, Qt::Key_Down); }, "4"},
        {"Down with none chosen: the first row, selected", "",
         [](Grid& g, QLineEdit&) {
             g.setFocus();
             QTest::keyClick(&g, Qt::Key_Down);
         },
         "1"},
        {"a press below the last row", "3", [below](Grid& g, QLineEdit&) { QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, below(g)); }, "3"},
        {"a press right of the last column", "3",
         [right](Grid& g, QLineEdit&) { QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, right(g)); }, "3"},
        {"a press below the last row with none chosen", "",
         [below](Grid& g, QLineEdit&) { QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, below(g)); }, ""},
        {"a press below the last row, dragged up into the rows", "3",
         [below, at](Grid& g, QLineEdit&) {
             QTest::mousePress(g.viewport(), Qt::LeftButton, {}, below(g));
             QTest::mouseMove(g.viewport(), at(g, 4, 1));
             QTest::mouseMove(g.viewport(), at(g, 2, 1));
             QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at(g, 2, 1));
         },
         "3"},
        {"Shift+click on another row", "3",
         [at](Grid& g, QLineEdit&) { QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(g, 5, 1)); }, "3"},
        {"Shift+click with none chosen: the row clicked", "",
         [at](Grid& g, QLineEdit&) { QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(g, 5, 1)); }, "5"},
        {"Ctrl+click on another row", "3",
         [at](Grid& g, QLineEdit&) { QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, at(g, 1, 1)); }, "1"},
        {"Ctrl+click on the chosen row", "3",
         [at](Grid& g, QLineEdit&) { QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, at(g, 3, 1)); }, "3"},
        // Shift with an arrow highlights as a Shift+click does: in a list of single choices the
        // chosen row stays.
        {"Shift+Down", "3", [](Grid& g, QLineEdit&) { QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier); }, "3"},
        {"Shift+Up twice", "3",
         [](Grid& g, QLineEdit&) {
             QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier);
             QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier);
         },
         "3"},
        {"Ctrl+A", "3", [](Grid& g, QLineEdit&) { QTest::keyClick(&g, Qt::Key_A, Qt::ControlModifier); }, "3"},
        {"Ctrl+A with none chosen", "",
         [](Grid& g, QLineEdit&) {
             g.setFocus();
             QTest::keyClick(&g, Qt::Key_A, Qt::ControlModifier);
         },
         ""},
        {"a drag from row 2 to row 4", "",
         [at](Grid& g, QLineEdit&) {
             QTest::mousePress(g.viewport(), Qt::LeftButton, {}, at(g, 2, 1));
             QTest::mouseMove(g.viewport(), at(g, 3, 1));
             QTest::mouseMove(g.viewport(), at(g, 4, 2));
             QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at(g, 4, 2));
         },
         "2"},
        {"a caption pressed", "3",
         [](Grid& g, QLineEdit&) {
             QHeaderView* h = g.horizontalHeader();
             QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
         },
         "3"},
        {"a right press on another row", "3",
         [at](Grid& g, QLineEdit&) { QTest::mouseClick(g.viewport(), Qt::RightButton, {}, at(g, 1, 2)); }, "1"},
        {"a right press on another row's number", "3",
         [at](Grid& g, QLineEdit&) { QTest::mouseClick(g.viewport(), Qt::RightButton, {}, at(g, 4, 0)); }, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(&window);
        auto* g = new Grid(&window);
        layout->addWidget(box);
        layout->addWidget(g);
        g->setRows(1);
        g->setCols(3);
        g->setFixedCols(1);  // the row numbers
        g->setTextMatrix(0, 1, u("氏名"));
        g->setTextMatrix(0, 2, u("ID"));
        for (int r = 1; r <= 5; ++r) g->addItem(u("%1\t名%1\t%1").arg(r));
        window.resize(500, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        box->setFocus();
        if (*c.chosen) clickCellOf(*g, u(c.chosen).toInt(), 1);
        const int chosenCol = g->col();
        c.act(*g, *box);

        const QString after = u(c.after);
        EXPECT_EQ(after.isEmpty() ? QString() : g->textMatrix(g->row(), 2), after);
        EXPECT_EQ(selectedIds(*g), after.isEmpty() ? QStringList{} : QStringList{after});
        if (after.isEmpty()) EXPECT_EQ(g->row(), -1);
        if (after == u(c.chosen) && !after.isEmpty()) EXPECT_EQ(g->col(), chosenCol);  // nor moved along its row
    }
}

// A grid whose commands take a block of rows lets the clerk highlight one; the current cell stays
// highlighted within it, and a press where no cell is keeps the block. Highlighting with the
// pointer or Ctrl+A leaves the current cell where the clerk is; the commands take the block.
TEST(Grid, BlockGridsKeepTheBlockTheClerkHighlights) {
    struct Case {
        const char* what;
        std::function<void(Grid&)> act;
        const char* current;      // ID of the current row
        QStringList highlighted;  // IDs of the rows highlighted
    };
    auto below = [](Grid& g) {
        const QRect last = g.visualRect(g.cellIndex(g.rows() - 1, 1));
        return QPoint(last.center().x(), last.bottom() + 20);
    };
    auto shiftDown = [](Grid& g) { QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier); };
    auto at = [](Grid& g, int r, int c) { return g.visualRect(g.cellIndex(r, c)).center(); };
    const Case cases[] = {
        // Shift with an arrow highlights from the current row, which stays, as a Shift+click does.
        {"Shift+Down", shiftDown, "3", {u("3"), u("4")}},
        {"Shift+Down, then a press below the last row",
         [shiftDown, below](Grid& g) {
             shiftDown(g);
             QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, below(g));
         },
         "3", {u("3"), u("4")}},
        {"Shift+Down twice, then Shift+Up", [shiftDown](Grid& g) {
             shiftDown(g);
             shiftDown(g);
             QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier);
         },
         "3", {u("3"), u("4")}},
        {"Shift+Up twice", [](Grid& g) {
             QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier);
             QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier);
         },
         "3", {u("1"), u("2"), u("3")}},
        {"Ctrl+A", [](Grid& g) { QTest::keyClick(&g, Qt::Key_A, Qt::ControlModifier); }, "3",
         {u("1"), u("2"), u("3"), u("4"), u("5")}},
        {"Ctrl+A, then a click on a highlighted row: that row alone",
         [at](Grid& g) {
             QTest::keyClick(&g, Qt::Key_A, Qt::ControlModifier);
             QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, at(g, 5, 1));
         },
         "5", {u("5")}},
        {"Shift+click two rows down", [at](Grid& g) { QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(g, 5, 2)); },
         "3", {u("3"), u("4"), u("5")}},
        {"Shift+click on a row's number", [at](Grid& g) { QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(g, 1, 0)); },
         "3", {u("1"), u("2"), u("3")}},
        {"a drag from the current row two rows up",
         [at](Grid& g) {
             QTest::mousePress(g.viewport(), Qt::LeftButton, {}, at(g, 3, 1));
             QTest::mouseMove(g.viewport(), at(g, 2, 1));
             QTest::mouseMove(g.viewport(), at(g, 1, 2));
             QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at(g, 1, 2));
         },
         "3", {u("1"), u("2"), u("3")}},
        // A right press inside the block keeps it and makes the row pressed current; outside it,
        // chooses the row pressed alone.
        {"Shift+Down twice, then a right press on the middle row",
         [shiftDown, at](Grid& g) {
             shiftDown(g);
             shiftDown(g);
             QTest::mouseClick(g.viewport(), Qt::RightButton, {}, at(g, 4, 1));
         },
         "4", {u("3"), u("4"), u("5")}},
        {"Shift+Down, then a right press below the block",
         [shiftDown, at](Grid& g) {
             shiftDown(g);
             QTest::mouseClick(g.viewport(), Qt::RightButton, {}, at(g, 5, 1));
         },
         "5", {u("5")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid g;
        g.setBlockSelection(true);
        g.setRows(1);
        g.setCols(3);
        g.setFixedCols(1);
        for (int r = 1; r <= 5; ++r) g.addItem(u("%1\t名%1\t%1").arg(r));
        g.resize(500, 400);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        clickCellOf(g, 3, 1);
        c.act(g);
        EXPECT_EQ(g.textMatrix(g.row(), 2), u(c.current));
        EXPECT_TRUE(g.selectionModel()->isSelected(g.currentIndex()));
        EXPECT_EQ(selectedIds(g), c.highlighted);
        const Grid::Block block = g.selectedBlock();  // the block as the commands read it
        EXPECT_EQ(block.bottom - block.top + 1, c.highlighted.size());
        EXPECT_EQ(g.textMatrix(block.top, 2), c.highlighted.first());
    }
}

// A drag past the last row shown scrolls the list on, a row for each move, and the block grows with
// it; the current cell stays where the drag began.
TEST(Grid, ADragPastTheRowsShownScrollsOn) {
    Grid g;
    g.setBlockSelection(true);
    g.setRows(1);
    g.setCols(3);
    g.setFixedCols(1);
    for (int r = 1; r <= 30; ++r) g.addItem(u("%1\t名%1\t%1").arg(r));
    g.resize(300, 150);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const QPoint first = g.visualRect(g.cellIndex(1, 1)).center();
    const QPoint below(first.x(), g.viewport()->height() + 10);
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, first);
    const int shownLast = g.rowAt(g.viewport()->height() - 1);
    for (int i = 0; i < 3; ++i) QTest::mouseMove(g.viewport(), below + QPoint(0, i));
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, below);
    EXPECT_GT(g.verticalScrollBar()->value(), 0);
    EXPECT_EQ(g.row(), 1);
    EXPECT_GT(g.selectedBlock().bottom, shownLast);
    EXPECT_EQ(g.selectedBlock().top, 1);
}

// The row commands of the line grid (and of every grid numbered in column 0): insert, delete,
// cut, copy, paste, append, and the panel that offers them.
#include "grid_support.h"

#include <QClipboard>
#include <QPushButton>
#include <QScrollBar>

using slips_test::SlipGridTest;

namespace {

using GridRowCommands = SlipGridTest;

// Rows 1..n with a work name "a", "b", ... in column 2 and an amount in column 9.
void fill(tavro::slips::SlipLineGrid& g, int n) {
    g.ps_明細GridInit();
    g.setRows(n + 1);
    for (int r = 1; r <= n; ++r) {
        g.setTextMatrix(r, 0, QString::number(r));
        g.setTextMatrix(r, 2, QString(QChar(u'a' + r - 1)));
        g.setTextMatrix(r, 9, QString::number(r * 100));
    }
}

QStringList column(const tavro::Grid& g, int c) {
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) out << g.textMatrix(r, c);
    return out;
}

TEST_F(GridRowCommands, InsertDeleteAndAppendRenumber) {
    fill(*grid, 4);
    // Three rows selected from the bottom up: three blank rows above the first of them.
    grid->select(4, 2, 2, 2);
    totalsRuns = 0;
    grid->SSPanel2->run(0);
    EXPECT_EQ(column(*grid, 2), (QStringList{"a", "", "", "", "b", "c", "d"}));
    EXPECT_EQ(column(*grid, 0), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_GT(totalsRuns, 0);  // this grid renumbers with its totals

    // Delete takes the current row only, whatever the selection.
    grid->select(5, 2, 6, 2);
    grid->SSPanel2->run(1);
    EXPECT_EQ(column(*grid, 2), (QStringList{"a", "", "", "", "c", "d"}));
    EXPECT_EQ(column(*grid, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // With the caption row current nothing goes.
    grid->setRow(0);
    grid->SSPanel2->run(1);
    EXPECT_EQ(folder->prompts(), QStringList{"削除する行はありません"});
    EXPECT_EQ(folder->msgBoxes().value(0).buttons, tavro::vbInformation);
    EXPECT_EQ(grid->rows(), 7);

    grid->SSPanel2->run(6);
    EXPECT_EQ(grid->rows(), 8);
    EXPECT_EQ(grid->textMatrix(7, 0), "7");
    EXPECT_EQ(grid->textMatrix(7, 2), "");
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST_F(GridRowCommands, DownAddsARowOnlyOnTheLastRow) {
    fill(*grid, 2);
    grid->select(1, 2, 1, 2);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->row(), 2);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(grid->textMatrix(3, 0), "3");   // numbered on arrival
    EXPECT_EQ(grid->textMatrix(3, 15), "3");
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->row(), 1);

    // Down while typing an amount on the last row takes the amount in and goes on to a new row.
    grid->select(3, 9, 3, 9);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    tavro::test::typeText(editor, "2500");
    QTest::keyClick(editor, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->rows(), 5);
    EXPECT_EQ(grid->row(), 4);
    EXPECT_EQ(money(3), (QStringList{"2500", "", "0", "2500"}));
}

TEST_F(GridRowCommands, CutCopyAndPasteGoThroughTheClipboard) {
    fill(*grid, 4);
    QClipboard* clip = QApplication::clipboard();

    // Copy: CR LF after each row; the cells stay.
    grid->select(1, 2, 2, 3);
    grid->SSPanel2->run(3);
    EXPECT_EQ(clip->text(), "a\t\r\nb\t\r\n");
    EXPECT_EQ(grid->textMatrix(1, 2), "a");

    // Paste into one cell: the whole block goes in from there.
    grid->select(3, 2, 3, 2);
    grid->SSPanel2->run(4);
    EXPECT_EQ(column(*grid, 2), (QStringList{"a", "b", "a", "b"}));

    // Cut: CR after each row; the block is emptied and the totals follow.
    grid->select(3, 9, 4, 9);
    totalsRuns = 0;
    grid->SSPanel2->run(2);
    EXPECT_EQ(clip->text(), "300\r400\r");
    EXPECT_EQ(column(*grid, 9), (QStringList{"100", "200", "", ""}));
    EXPECT_GT(totalsRuns, 0);

    // Every line end is taken, and a text beyond the grid or the selection is cut off there.
    struct Case {
        const char* text;
        int r1, c1, r2, c2;
        QStringList column2;
    } cases[] = {
        {"x\ry\rz", 1, 2, 1, 2, {"x", "y", "z", "b"}},
        {"x\ny\n", 2, 2, 2, 2, {"a", "x", "y", "b"}},
        {"x\r\ny\r\n", 3, 2, 3, 2, {"a", "b", "x", "y"}},
        {"x\ny\nz\nw", 3, 2, 3, 2, {"a", "b", "x", "y"}},  // the grid ends
        {"x\ny\nz", 1, 2, 2, 2, {"x", "y", "a", "b"}},     // the selection ends
    };
    for (const auto& c : cases) {
        fill(*grid, 4);
        grid->setTextMatrix(3, 2, "a");
        grid->setTextMatrix(4, 2, "b");
        grid->setTextMatrix(1, 2, "a");
        grid->setTextMatrix(2, 2, "b");
        grid->select(c.r1, c.c1, c.r2, c.c2);
        clip->setText(QString::fromUtf8(c.text));
        grid->SSPanel2->run(4);
        EXPECT_EQ(column(*grid, 2), c.column2) << QString::fromUtf8(c.text).toStdString();
    }
}

TEST_F(GridRowCommands, CopiedTaxIncludedLineStaysSplitWhereItIsPasted) {
    g_TaxRate = 8;
    type(1, 3, "バッテリー");
    chooseTaxKind(1, "内税");
    type(1, 10, "10800");
    ASSERT_EQ(money(1), (QStringList{"0", "10000", "800", "10800"}));
    grid->select(1, 1, 1, 19);
    grid->SSPanel2->run(3);
    grid->SSPanel2->run(6);
    grid->select(2, 1, 2, 1);
    grid->SSPanel2->run(4);
    EXPECT_EQ(money(2), money(1));
    type(2, 14, "在庫品");  // an edit of the pasted line works it out again
    EXPECT_EQ(money(2), (QStringList{"0", "10000", "800", "10800"}));
}

TEST_F(GridRowCommands, RightClickShowsThePanelItsLastButtonHides) {
    auto* panel = grid->SSPanel2;
    EXPECT_FALSE(panel->isVisible());
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(40, 40));
    EXPECT_TRUE(panel->isVisible());
    const QStringList captions{"行挿入", "行削除", "切り取り", "コピー", "貼りつけ", "メニューを消す", "行追加"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(panel->Command4[i]->text(), captions[i]);
    QTest::mouseClick(panel->Command4[5], Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);
}


TEST_F(GridRowCommands, EveryButtonOfThePanelLiesClearOfTheScrollBars) {
    fill(*grid, 60);  // both scroll bars shown
    for (const int height : {400, 260}) {  // the slip editor's grid is the lower one
        window->resize(1000, height);
        for (int i = 0; i < 2; ++i) QCoreApplication::processEvents();  // the scroll bars follow the new size
        ASSERT_TRUE(grid->horizontalScrollBar()->isVisible());
        ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
        const QRect cells = grid->viewport()->geometry();
        const QRect row2 = grid->visualRect(grid->model()->index(2, 2));
        const QPoint clicks[] = {row2.center(), QPoint(40, cells.height() - 3),
                                 QPoint(cells.width() - 3, cells.height() - 3), QPoint(cells.width() - 3, 5)};
        for (const QPoint& at : clicks) {
            QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
            ASSERT_TRUE(grid->SSPanel2->isVisible());
            for (QPushButton* b : grid->SSPanel2->Command4) {
                const QRect r(b->mapTo(grid, QPoint(0, 0)), b->size());
                EXPECT_TRUE(cells.contains(r)) << height << " " << at.x() << "," << at.y() << " " << b->text().toStdString();
                EXPECT_FALSE(r.intersects(grid->horizontalScrollBar()->parentWidget()->geometry())) << b->text().toStdString();
                EXPECT_FALSE(r.intersects(grid->verticalScrollBar()->parentWidget()->geometry())) << b->text().toStdString();
            }
        }
    }
    // The last button does its work where it shows.
    const int rows = grid->rows();
    QTest::mouseClick(grid->SSPanel2->Command4[6], Qt::LeftButton);
    EXPECT_EQ(grid->rows(), rows + 1);
}

}  // namespace

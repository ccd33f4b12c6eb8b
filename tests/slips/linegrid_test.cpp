// The slip line grid: its columns, typed lines worked out by kind, the tax-included split made
// once, the input method per column and the master pickers.
#include "grid_support.h"

#include "slips/money.h"
#include "support/imereplay.h"

#include <QStyledItemDelegate>

using slips_test::SlipGridTest;
namespace lc = tavro::slips::linecol;

namespace {

using SlipLineGrid = SlipGridTest;

TEST_F(SlipLineGrid, PreparedGridHasItsColumnsByIndex) {
    grid->setTextMatrix(1, 2, "x");
    grid->addItem("");
    grid->ps_明細GridInit();
    EXPECT_EQ(grid->cols(), 20);
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->fixedRows(), 1);
    EXPECT_EQ(cell(1, 2), "");
    const QStringList captions{"番号", "分類", "作業名称", "部品名称", "規格仕様", "税区分", "点数", "数量", "単価", "工賃金額",
                               "部品金額", "消費税", "合計金額", "原価", "備考", "明細行", "大分類ID", "中分類ID", "伝票番号", "区分"};
    const int widths[] = {800, 2000, 3000, 3500, 1500, 800, 800, 800, 1000, 1000,
                          1000, 1000, 1000, 1000, 2500, 60, 60, 60, 60, 60};
    const QList<int> hidden{1, 4, 6, 15, 16, 17, 18, 19};
    for (int c = 0; c < 20; ++c) {
        EXPECT_EQ(cell(0, c), captions[c]);
        EXPECT_EQ(grid->colWidth(c), widths[c]) << c;
        EXPECT_EQ(grid->colHidden(c), hidden.contains(c)) << c;
    }
    EXPECT_EQ(grid->colComboList(5), " |外税|内税|非課税");

    // Number columns show their format; the cell keeps its text.
    struct Shown {
        int col;
        const char* text;
        const char* shown;
    } shown[] = {{9, "1234567", "1,234,567"}, {9, "0", ""},       {12, "1102.5", "1102.5"}, {7, "1.5", "1.5"}, {7, "2", "2"},
                 {7, "1234.25", "1,234.25"},  {8, "-3000", "-3,000"}, {13, "abc", "abc"},     {11, "1,000", "1,000"},
                 // too large for an amount: shown as typed
                 {9, "99999999999999999999", "99999999999999999999"}};
    for (const auto& s : shown) {
        auto* d = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(s.col));
        ASSERT_NE(d, nullptr) << s.col;
        EXPECT_EQ(d->displayText(QString::fromUtf8(s.text), QLocale()), QString::fromUtf8(s.shown)) << s.text;
    }

    // Another window's grid of slip lines looks the same.
    tavro::Grid other;
    tavro::slips::setLineColumns(other);
    EXPECT_EQ(other.cols(), 20);
    EXPECT_EQ(other.textMatrix(0, 12), "合計金額");
    EXPECT_TRUE(other.colHidden(19));
    auto* d = qobject_cast<QStyledItemDelegate*>(other.itemDelegateForColumn(12));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->displayText(QStringLiteral("12000"), QLocale()), "12,000");
}

TEST_F(SlipLineGrid, TypedLinesGetTheirAmountsTaxAndTotals) {
    type(1, 2, "オイル交換");
    EXPECT_EQ(cell(1, 19), "2");
    EXPECT_EQ(cell(1, 0), "1");
    type(1, 7, "2.3");
    type(1, 8, "1005");
    chooseTaxKind(1, "外税");
    EXPECT_EQ(money(1), (QStringList{"2312", "", "231", "2543"}));  // 2311.5 → 2312; 231.2 → 231

    // Down on the last row gives a new, numbered row.
    grid->select(1, 3, 1, 3);
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(cell(2, 0), "2");
    EXPECT_EQ(cell(2, 15), "2");
    type(2, 3, "ワイパー");
    EXPECT_EQ(cell(2, 19), "1");
    chooseTaxKind(2, "内税");
    type(2, 7, "1.5");
    type(2, 8, "333");
    EXPECT_EQ(money(2), (QStringList{"0", "455", "45", "500"}));  // 499.5 → 500, split at 10 %

    // A discount typed with separators.
    grid->addItem(" ");
    type(3, 2, "値引き");
    chooseTaxKind(3, "外税");
    type(3, 9, "-1,050");
    EXPECT_EQ(money(3), (QStringList{"-1,050", "", "-105", "-1155"}));  // the cell keeps what was typed

    const auto t = tavro::money::slipTotals(grid->lineCells(), {});
    EXPECT_EQ(t, (tavro::money::SlipTotals{0, 1262, 455, 1717, 171, 1888}));
    EXPECT_GT(totalsRuns, 0);

    // The labels show the figures with separators, 0 as empty, a loss negative.
    const auto labels = tavro::slips::totalLabels(t, tavro::money::costProfit(grid->lineCells(), t, 3000, 0, 0));
    EXPECT_EQ((QStringList{labels.SyohiKei, labels.KotinKei, labels.BuhinKei, labels.Syokei, labels.Syohi, labels.Gokei,
                           labels.GenGou, labels.Rieki}),
              (QStringList{"", "1,262", "455", "1,717", "171", "1,888", "3,000", "-1,112"}));
}

// One edit after another on a row of given cells; the row's amounts afterwards.
struct EditCase {
    const char* name;
    QStringList cells;  // columns 2, 3, 5, 7, 8, 9, 10, 11, 12, 19
    int col;            // the cell edited
    const char* typed;
    QStringList money;  // columns 9 to 12 afterwards
    bool totals;        // whether the totals ran
};

TEST_F(SlipLineGrid, AfterEditCases) {
    const int cols[] = {2, 3, 5, 7, 8, 9, 10, 11, 12, 19};
    const EditCase cases[] = {
        {"quantity 0 changes nothing", {"点検", "", "外税", "1", "1000", "1000", "", "100", "1100", "2"}, 7, "0",
         {"1000", "", "100", "1100"}, false},
        {"cleared quantity changes nothing", {"点検", "", "外税", "1", "1000", "1000", "", "100", "1100", "2"}, 7, "",
         {"1000", "", "100", "1100"}, false},
        {"unit price 0 changes nothing", {"点検", "", "外税", "2", "1000", "2000", "", "200", "2200", "2"}, 8, "0",
         {"2000", "", "200", "2200"}, false},
        {"no name: no amount, tax from the amounts", {"", "", "外税", "2", "", "500", "", "", "", ""}, 8, "300",
         {"500", "", "50", "550"}, true},
        {"外税 to 非課税", {"点検", "", "外税", "", "", "1000", "", "100", "1100", "2"}, 5, "非課税",
         {"1000", "", "0", "1000"}, true},
        {"blank kind keeps its tax; amount and total follow", {"", "ベルト", " ", "2", "500", "", "1000", "77", "1077", "1"},
         7, "3", {"", "1500", "77", "1577"}, true},
        {"typed tax of a 外税 line is replaced", {"点検", "", "外税", "", "", "1000", "", "5", "1005", "2"}, 11, "999",
         {"1000", "", "100", "1100"}, true},
        {"typed total of an untaxed line is replaced", {"点検", "", "", "", "", "1000", "", "", "", "2"}, 12, "1",
         {"1000", "", "0", "1000"}, true},
        {"amount typed with a separator", {"点検", "", "外税", "", "", "", "", "", "", "2"}, 9, "1,000",
         {"1,000", "", "100", "1100"}, true},
        {"negative labour like negative parts", {"値引", "", "内税", "", "", "", "", "", "", "2"}, 9, "-2,200",
         {"-2000", "0", "-200", "-2200"}, true},
        {"work name wins for the amount", {"点検", "", "", "", "", "", "", "", "", "3"}, 8, "4000", {"", "", "", ""},
         false},  // no quantity yet: stop
        {"parts name after work name: parts amount", {"点検", "プラグ", "", "4", "", "", "", "", "", "2"}, 8, "800",
         {"", "3200", "0", "3200"}, true},
    };
    for (const auto& c : cases) {
        grid->ps_明細GridInit();
        for (int i = 0; i < 10; ++i) grid->setTextMatrix(1, cols[i], c.cells[i]);
        totalsRuns = 0;
        if (c.col == lc::TaxKind) chooseTaxKind(1, QString::fromUtf8(c.typed));
        else type(1, c.col, QString::fromUtf8(c.typed));
        EXPECT_EQ(money(1), c.money) << c.name;
        EXPECT_EQ(totalsRuns > 0, c.totals) << c.name;
    }
}

TEST_F(SlipLineGrid, TaxIncludedLineIsSplitOnce) {
    g_TaxRate = 5;
    type(1, 2, "車検整備");
    chooseTaxKind(1, "内税");
    type(1, 9, "1050");
    EXPECT_EQ(money(1), (QStringList{"1000", "0", "50", "1050"}));
    // Worked out again and again, and edits of other cells, leave it.
    for (int i = 0; i < 5; ++i) grid->ps_明細Calc(1);
    type(1, 14, "お客様持込");
    type(1, 2, "車検整備一式");
    chooseTaxKind(1, "内税");
    EXPECT_EQ(money(1), (QStringList{"1000", "0", "50", "1050"}));
    // The same amount typed again is no new amount.
    type(1, 9, "1000");
    EXPECT_EQ(money(1), (QStringList{"1000", "0", "50", "1050"}));
    // Rows put in above it take its state with them.
    grid->select(1, 2, 1, 2);
    tavro::slips::ps_RowInsert(*grid);
    grid->ps_明細Calc(2);
    EXPECT_EQ(money(2), (QStringList{"1000", "0", "50", "1050"}));
    // A new tax-included amount splits afresh.
    type(2, 9, "2100");
    EXPECT_EQ(money(2), (QStringList{"2000", "0", "100", "2100"}));
    // So does a quantity and unit price that make an amount.
    type(2, 7, "1");
    type(2, 8, "1050");
    EXPECT_EQ(money(2), (QStringList{"1000", "0", "50", "1050"}));
    // Another kind works the amount as typed out again: away and back gives the line it was.
    chooseTaxKind(2, "外税");
    EXPECT_EQ(money(2), (QStringList{"1050", "0", "52", "1102"}));  // 52.5 → 52
    chooseTaxKind(2, "内税");
    EXPECT_EQ(money(2), (QStringList{"1000", "0", "50", "1050"}));
}

TEST_F(SlipLineGrid, LineBroughtBackAsAlreadySplitKeepsItsAmounts) {
    // As a stored slip's line comes back: net amounts, its tax known.
    grid->setTextMatrix(1, 3, "タイヤ");
    grid->setTextMatrix(1, 5, "内税");
    grid->setTextMatrix(1, 10, "20000");
    grid->setTextMatrix(1, 11, "2000");
    grid->setTextMatrix(1, 12, "22000");
    grid->setTextMatrix(1, 19, "1");
    grid->markWorkedOut(1);
    EXPECT_TRUE(grid->isAlreadySplit(1));
    for (int i = 0; i < 5; ++i) grid->ps_明細Calc(1);
    EXPECT_EQ(money(1), (QStringList{"0", "20000", "2000", "22000"}));
    // Another amount written by any window ends the state.
    grid->setTextMatrix(1, 10, "22000");
    EXPECT_FALSE(grid->isAlreadySplit(1));
    grid->ps_明細Calc(1);
    EXPECT_EQ(money(1), (QStringList{"0", "20000", "2000", "22000"}));

    // A tax-included line as the labour master writes it: net price and amount, its tax, the
    // price as total. Edits of its other cells keep it.
    grid->addItem("");
    const QStringList written{"工賃", "", "内税", "", "1", "1000", "1000", "", "100", "1100"};
    const int cols[] = {2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < 10; ++i) grid->setTextMatrix(2, cols[i], written[i]);
    grid->setTextMatrix(2, 19, "0");
    grid->ps_GridRenumber();
    type(2, 14, "持込");
    type(2, 2, "工賃（調整）");
    EXPECT_EQ(money(2), (QStringList{"1000", "0", "100", "1100"}));
}

TEST_F(SlipLineGrid, InputMethodFollowsTheCurrentColumn) {
    // What the input method is told before the first key of a cell: the grid's answer for its
    // current cell; and the cell's editor answers the same once the cell is edited.
    grid->setFocus();
    auto answer = [&](int c) {
        grid->select(1, c, 1, c);
        return tavro::test::focusTakesInputMethod();
    };
    const std::pair<int, bool> columns[] = {{2, true}, {9, false}, {14, true}, {7, false}, {3, true}, {5, false}, {13, false}};
    for (auto [c, open] : columns) {
        EXPECT_EQ(answer(c), open) << "column " << c;
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_NE(QApplication::focusWidget(), grid) << "column " << c;
        EXPECT_EQ(tavro::test::focusTakesInputMethod(), open) << "editor of column " << c;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    // Columns 15 to 19 leave it as it was: open after a name column, closed after an amount.
    grid->setColHidden(17, false);
    for (auto [before, open] : {std::pair{3, true}, std::pair{9, false}, std::pair{2, true}}) {
        answer(before);
        EXPECT_EQ(answer(17), open) << "after column " << before;
    }
}

TEST_F(SlipLineGrid, NamesOpenTheirMastersAndTheGridRenumbers) {
    QList<QPair<QString, int>> opened;
    grid->onPickLabour = [&](int row) {
        opened << qMakePair(QStringLiteral("labour"), row);
        grid->addItem("");  // the master writes its line
    };
    grid->onPickParts = [&](int row) { opened << qMakePair(QStringLiteral("parts"), row); };
    grid->addItem(" ");
    auto doubleClick = [&](int r, int c) {
        const QRect rect = grid->visualRect(grid->model()->index(r, c));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    };
    doubleClick(2, 2);
    doubleClick(1, 3);
    doubleClick(1, 9);  // any other column: no master
    // F1 while a work name is being typed.
    grid->select(1, 2, 1, 2);
    QTest::keyClick(grid, Qt::Key_F2);
    tavro::test::typeText(QApplication::focusWidget(), "ブレーキ");
    totalsRuns = 0;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(opened, (QList<QPair<QString, int>>{{"labour", 2}, {"parts", 1}, {"labour", 1}}));
    EXPECT_EQ(cell(1, 2), "ブレーキ");
    EXPECT_GT(totalsRuns, 0);
    for (int r = 1; r < grid->rows(); ++r) EXPECT_EQ(cell(r, 0), QString::number(r));
}

}  // namespace

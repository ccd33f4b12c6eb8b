// Items of the labour and parts masters handed into the slip's line grid: the money of a labour
// line by its tax kind and rate (worked out by the slip as a typed line is), a parts price that
// makes the amount of a row with a quantity, the rows filled by insert and replace, and a
// tax-included line that the slip keeps through working out, saving and loading.
#include "slips/shopmastereditor.h"
#include "slips/slipstore.h"

#include "grid_support.h"

namespace sm = tavro::shopmaster;
using tavro::slips::TransferItem;
using tavro::slips::transferToSlip;
using namespace slips_test;

namespace {

class MasterTransfer : public SlipGridTest {
protected:
    // Data rows named A, B, C, ... in the parts name column.
    void slipRows(int n) {
        grid->setRows(1 + n);
        for (int r = 1; r <= n; ++r) grid->setTextMatrix(r, lc::PartsName, QString(QChar(u'A' + r - 1)));
    }
    QStringList partsNames() const {
        QStringList out;
        for (int r = 1; r < grid->rows(); ++r) out << cell(r, lc::PartsName);
        return out;
    }
    // 税区分, 数量, 単価, 工賃金額, 消費税, 合計金額, 区分 of a row.
    QStringList labourLine(int r) const {
        return {cell(r, lc::TaxKind), cell(r, lc::Quantity), cell(r, lc::UnitPrice), cell(r, lc::Labour),
                cell(r, lc::Tax),     cell(r, lc::Total),    cell(r, lc::Kind)};
    }
};

TEST_F(MasterTransfer, LabourLineByTaxKindAndRate) {
    struct Case {
        int rate;
        const char* price;
        const char* kind;
        QStringList expected;  // 税区分, 数量, 単価, 工賃金額, 消費税, 合計金額, 区分
    } cases[] = {
        {5, "1050", "外税", {"外税", "1", "1050", "1050", "52", "1102", "0"}},  // 52.5 rounds to the even 52
        {5, "1150", "外税", {"外税", "1", "1150", "1150", "58", "1208", "0"}},
        // 内税: the price as typed is the unit price; the amount is split.
        {5, "1050", "内税", {"内税", "1", "1050", "1000", "50", "1050", "0"}},
        {5, "1000", "内税", {"内税", "1", "1000", "952", "48", "1000", "0"}},
        {8, "1050", "外税", {"外税", "1", "1050", "1050", "84", "1134", "0"}},
        {8, "1000", "内税", {"内税", "1", "1000", "926", "74", "1000", "0"}},
        {10, "1005", "外税", {"外税", "1", "1005", "1005", "100", "1105", "0"}},  // 100.5 → 100
        {10, "1100", "内税", {"内税", "1", "1100", "1000", "100", "1100", "0"}},
        {10, "1005", "内税", {"内税", "1", "1005", "914", "91", "1005", "0"}},
        // Typed with a separator: the value is the whole amount, the text is kept. A price that is
        // not one number (a yen sign after it) is no price: the name and the line kind only.
        {10, "1,200", "外税", {"外税", "1", "1,200", "1,200", "120", "1320", "0"}},
        {10, "1200円", "内税", {"", "", "", "", "", "", "0"}},
        // No tax kind (every non-taxable item after a save) and 非課税 alike: the price throughout.
        {10, "2000", "", {"", "1", "2000", "2000", "0", "2000", "0"}},
        {8, "2000", "非課税", {"非課税", "1", "2000", "2000", "0", "2000", "0"}},
        // No price: the name and the line kind only.
        {10, "0", "外税", {"", "", "", "", "", "", "0"}},
        {10, "", "内税", {"", "", "", "", "", "", "0"}},
    };
    for (const Case& c : cases) {
        grid->ps_明細GridInit();
        g_TaxRate = qint16(c.rate);
        const int next = transferToSlip(*grid, sm::Kind::Labour,
                                        {{QStringLiteral("オイル交換"), QString::fromUtf8(c.price), QString::fromUtf8(c.kind)}},
                                        1, false);
        EXPECT_EQ(next, 2);
        EXPECT_EQ(cell(1, lc::WorkName), QStringLiteral("オイル交換"));
        EXPECT_EQ(labourLine(1), c.expected) << c.rate << "% " << c.price << " " << c.kind;
    }
}

TEST_F(MasterTransfer, PriceZeroLeavesTheRowsOtherCells) {
    slipRows(2);
    grid->setTextMatrix(2, lc::TaxKind, QStringLiteral("外税"));
    grid->setTextMatrix(2, lc::Quantity, QStringLiteral("3"));
    transferToSlip(*grid, sm::Kind::Labour, {{QStringLiteral("点検"), QStringLiteral("0"), QStringLiteral("内税")}}, 2,
                   false);
    EXPECT_EQ(cell(2, lc::WorkName), QStringLiteral("点検"));
    EXPECT_EQ(cell(2, lc::TaxKind), QStringLiteral("外税"));
    EXPECT_EQ(cell(2, lc::Quantity), QStringLiteral("3"));
    EXPECT_EQ(cell(2, lc::PartsName), QStringLiteral("B"));
    EXPECT_EQ(cell(2, lc::Kind), QStringLiteral("0"));
}

TEST_F(MasterTransfer, PartsLineCarriesNameUnitPriceAndKind) {
    slipRows(2);
    transferToSlip(*grid, sm::Kind::Parts, {{QStringLiteral("バッテリー"), QStringLiteral("9,800"), QStringLiteral("内税")}},
                   1, false);
    EXPECT_EQ(cell(1, lc::PartsName), QStringLiteral("バッテリー"));
    EXPECT_EQ(cell(1, lc::UnitPrice), QStringLiteral("9,800"));
    EXPECT_EQ(cell(1, lc::TaxKind), QStringLiteral("内税"));
    EXPECT_EQ(cell(1, lc::Kind), QStringLiteral("1"));
    EXPECT_EQ(money(1), (QStringList{"0", "0", "0", "0"}));  // no quantity: no amount yet
    EXPECT_EQ(cell(1, lc::Quantity), QString());

    // Written over a line with a quantity, the new price makes its amount: nothing stale stays.
    grid->setTextMatrix(2, lc::TaxKind, QStringLiteral("外税"));
    grid->setTextMatrix(2, lc::Quantity, QStringLiteral("2"));
    grid->setTextMatrix(2, lc::UnitPrice, QStringLiteral("3000"));
    grid->setTextMatrix(2, lc::Parts, QStringLiteral("6000"));
    grid->ps_明細Calc(2);
    totalsRuns = 0;
    transferToSlip(*grid, sm::Kind::Parts, {{QStringLiteral("ワイパー"), QStringLiteral("1650"), QStringLiteral("内税")}}, 2,
                   false);
    EXPECT_EQ(money(2), (QStringList{"0", "3000", "300", "3300"}));
    EXPECT_GT(totalsRuns, 0);
}

// A labour item written over a row that holds parts replaces the labour side only: the row's
// quantity and unit price are the parts' (stored and printed as 部品数量 × 部品単価 beside the
// parts amount) and stay so, whether the parts are named or only an amount.
TEST_F(MasterTransfer, LabourOverPartsKeepsThePartsQuantityAndUnitPrice) {
    g_TaxRate = 10;
    slipRows(2);
    grid->setTextMatrix(2, lc::PartsName, QString());
    for (int r : {1, 2}) {
        grid->setTextMatrix(r, lc::TaxKind, QStringLiteral("外税"));
        grid->setTextMatrix(r, lc::Quantity, QStringLiteral("2"));
        grid->setTextMatrix(r, lc::UnitPrice, QStringLiteral("1650"));
        grid->setTextMatrix(r, lc::Parts, QStringLiteral("3300"));
        grid->ps_明細Calc(r);
        transferToSlip(*grid, sm::Kind::Labour, {{QStringLiteral("交換"), QStringLiteral("1100"), QStringLiteral("外税")}},
                       r, false);
        EXPECT_EQ(labourLine(r), (QStringList{"外税", "2", "1650", "1100", "440", "4840", "0"})) << r;
        EXPECT_EQ(money(r), (QStringList{"1100", "3300", "440", "4840"})) << r;
    }
}

TEST_F(MasterTransfer, InsertAndReplaceRows) {
    const QList<TransferItem> two{{QStringLiteral("X"), {}, {}}, {QStringLiteral("Y"), {}, {}}};
    // Insert from row 4 ("カレント行次" with mRow 3): the items become rows 4 and 5.
    slipRows(5);
    EXPECT_EQ(transferToSlip(*grid, sm::Kind::Parts, two, 3 + 1, true), 6);
    EXPECT_EQ(partsNames(), (QStringList{"A", "B", "C", "X", "Y", "D", "E"}));

    // Replace at the slip's last row plus one: one row is appended and filled, then the next.
    slipRows(3);
    EXPECT_EQ(transferToSlip(*grid, sm::Kind::Parts, two, 4, false), 6);
    EXPECT_EQ(partsNames(), (QStringList{"A", "B", "C", "X", "Y"}));

    // Replace inside: rows are overwritten in place.
    slipRows(3);
    EXPECT_EQ(transferToSlip(*grid, sm::Kind::Parts, two, 2, false), 4);
    EXPECT_EQ(partsNames(), (QStringList{"A", "X", "Y"}));
}

TEST_F(MasterTransfer, TaxIncludedLineKeptThroughWorkingOutSavingAndLoading) {
    auto& db = folder->db();
    db.execute("INSERT INTO 顧客マスター (顧客コード, 顧客名) VALUES (7, ?)", {QStringLiteral("山田太郎")});
    g_TaxRate = 5;
    transferToSlip(*grid, sm::Kind::Labour, {{QStringLiteral("車検整備"), QStringLiteral("1000"), QStringLiteral("内税")}}, 1,
                   false);
    const QStringList transferred = labourLine(1);
    EXPECT_TRUE(grid->isAlreadySplit(1));
    grid->ps_GridRenumber();
    grid->ps_明細Calc(1);
    EXPECT_EQ(labourLine(1), transferred);

    tavro::slips::SlipHeader h;
    h.日付 = 20260401;
    h.顧客コード = 7;
    h.totals = tavro::money::slipTotals(grid->lineCells(), {});
    EXPECT_EQ(h.totals.tax, 48);
    EXPECT_EQ(h.totals.total, 1000);
    ASSERT_EQ(tavro::slips::pf_伝票Add(QStringLiteral("1"), h, *grid), tavro::slips::SaveResult::Saved);
    grid->ps_明細GridInit();
    ASSERT_TRUE(tavro::slips::ps_伝票Get(1, 7, *grid));
    grid->ps_明細Calc(1);
    EXPECT_EQ(labourLine(1).mid(2, 4), transferred.mid(2, 4));
}

}  // namespace

// Slip money: rounding, line kinds, totals, cost and profit, in whole yen and exact decimals.
#include "slips/money.h"

#include <gtest/gtest.h>

using namespace tavro::money;

namespace {

Decimal dec(const char* text) { return leadingNumber(text); }

TEST(SlipMoney, LeadingNumbersAreExactDecimals) {
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"1.5", "1.5"},     {"  2.30", "2.3"}, {"-0.05", "-0.05"}, {"12abc", "12"}, {"abc", "0"},
        {"", "0"},          {"1,000", "1"},    {".5", "0.5"},      {"1.5e2", "150"}, {"2e", "2"},
        {"+7", "7"},        {"0012", "12"},    {"1e-2", "0.01"},
    };
    for (const auto& c : cases) EXPECT_EQ(toText(dec(c.text)), c.value) << c.text;
    // Amounts the grid formats itself: the separators are not the end of the number.
    EXPECT_EQ(toText(amountNumber("1,000")), "1000");
    EXPECT_EQ(toText(amountNumber("-12,345.5")), "-12345.5");
}

TEST(SlipMoney, RoundingGoesHalfToEven) {
    struct Case {
        const char* text;
        Yen rounded;
    } cases[] = {{"52.5", 52}, {"57.5", 58}, {"499.5", 500}, {"-52.5", -52}, {"-57.5", -58},
                 {"0.5", 0},   {"1.5", 2},   {"2.4999", 2},  {"-0.4", 0}};
    for (const auto& c : cases) EXPECT_EQ(round(dec(c.text)), c.rounded) << c.text;
}

TEST(SlipMoney, LineAmountIsUnitPriceTimesExactQuantity) {
    struct Case {
        const char* quantity;
        Yen price;
        Yen amount;
    } cases[] = {
        {"2.3", 1005, 2312},  // 2311.5: a float would give 2311
        {"1.5", 333, 500},    // 499.5
        {"0.1", 3, 0},        // 0.3
        {"3", -500, -1500},   // a discount line
        {"0.25", 10, 2},      // 2.5 → 2
        {"0.35", 10, 4},      // 3.5 → 4
    };
    for (const auto& c : cases) EXPECT_EQ(lineAmount(dec(c.quantity), c.price), c.amount) << c.quantity << " x " << c.price;
}

struct LineCase {
    int rate;
    TaxKind kind;
    Yen labour, parts;
    LineMoney expected;
};

TEST(SlipMoney, EachLineKindAtEachRate) {
    const LineCase cases[] = {
        // 外税: tax added, halves to even
        {5, TaxKind::Added, 1050, 0, {1050, 0, 52, 1102}},
        {5, TaxKind::Added, 1150, 0, {1150, 0, 58, 1208}},
        {8, TaxKind::Added, 0, 1000, {0, 1000, 80, 1080}},
        {8, TaxKind::Added, 1000, 1, {1000, 1, 80, 1081}},       // 80 + 0.08 → 0
        {10, TaxKind::Added, 105, 0, {105, 0, 10, 115}},         // 10.5 → 10
        {10, TaxKind::Added, 115, 0, {115, 0, 12, 127}},         // 11.5 → 12
        {10, TaxKind::Added, 105, 115, {105, 115, 22, 242}},     // each amount rounded apart
        // 内税: the amounts hold the tax
        {5, TaxKind::Included, 1050, 0, {1000, 0, 50, 1050}},
        {5, TaxKind::Included, 1000, 0, {952, 0, 48, 1000}},
        {8, TaxKind::Included, 0, 1080, {0, 1000, 80, 1080}},
        {10, TaxKind::Included, 1100, 550, {1000, 500, 150, 1650}},
        {10, TaxKind::Included, 105, 0, {95, 0, 10, 105}},       // 9.545… → 10
        // 非課税 and an empty kind: no tax
        {10, TaxKind::Exempt, 1000, 500, {1000, 500, 0, 1500}},
        {8, TaxKind::None, 1000, 0, {1000, 0, 0, 1000}},
        // Discounts: negative labour counts as negative parts does
        {10, TaxKind::Added, -1050, 0, {-1050, 0, -105, -1155}},
        {10, TaxKind::Added, 0, -1050, {0, -1050, -105, -1155}},
        {10, TaxKind::Added, -105, 0, {-105, 0, -10, -115}},     // −10.5 → −10
        {10, TaxKind::Included, -1100, 0, {-1000, 0, -100, -1100}},
        {10, TaxKind::Included, 0, -1100, {0, -1000, -100, -1100}},
    };
    for (const auto& c : cases) {
        const auto got = workOutLine(c.kind, c.labour, c.parts, c.rate);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected) << "rate " << c.rate << " kind " << int(c.kind) << " " << c.labour << "/" << c.parts;
    }
    EXPECT_FALSE(workOutLine(TaxKind::Other, 1000, 0, 10).has_value());
}

TEST(SlipMoney, TaxIncludedAmountsOfASplitLine) {
    struct Case {
        int rate;
        Yen netLabour, netParts, tax;
        LineMoney paid;  // the amounts as typed, the tax and the total
    } cases[] = {
        {10, 0, 3000, 300, {0, 3300, 300, 3300}},                // one amount carries the tax
        {8, 927, 0, 74, {1001, 0, 74, 1001}},
        {10, -1000, 0, -100, {-1100, 0, -100, -1100}},           // a discount
        {8, 2000, 40000, 3360, {2160, 43200, 3360, 45360}},      // both, split at the rate
        {10, 2000, 40000, 3360, {2160, 43200, 3360, 45360}},     // both, split at 8 % before
        {10, 1000, 500, 151, {1101, 550, 151, 1651}},            // at no rate: shared by the amounts
    };
    for (const auto& c : cases)
        EXPECT_EQ(includedAmounts(c.netLabour, c.netParts, c.tax, c.rate), c.paid)
            << c.rate << "% " << c.netLabour << "/" << c.netParts << "/" << c.tax;

    // 925 + 925 with 185 inside is 1,017 + 1,018 or 1,018 + 1,017: the labour's share stored
    // with the line, or the parts amount typed, says which.
    EXPECT_EQ(includedAmounts(925, 925, 185, 10, 93), (LineMoney{1018, 1017, 185, 2035}));
    EXPECT_EQ(includedAmounts(925, 925, 185, 10, 92), (LineMoney{1017, 1018, 185, 2035}));
    EXPECT_EQ(includedAmounts(925, 925, 185, 10, std::nullopt, 1017), (LineMoney{1018, 1017, 185, 2035}));
    EXPECT_EQ(includedAmounts(925, 925, 185, 10, std::nullopt, 1018), (LineMoney{1017, 1018, 185, 2035}));
    // A stored share wins over a guess at any rate.
    EXPECT_EQ(includedAmounts(2000, 40000, 3360, 10, 100), (LineMoney{2100, 43260, 3360, 45360}));
}

TEST(SlipMoney, TaxSharesOfAStoredLine) {
    struct Case {
        TaxKind kind;
        int rate;
        Yen labour, parts, tax;
        TaxShares shares;
    } cases[] = {
        {TaxKind::Added, 10, 1050, 0, 105, {105, 0}},        // one amount carries it all
        {TaxKind::Added, 10, 105, 115, 22, {10, 12}},       // each amount at the rate
        {TaxKind::Added, 10, 1000, 500, 120, {80, 40}},     // at 8 % before
        {TaxKind::Added, 10, 1000, 500, 151, {101, 50}},    // at no rate: in proportion
        {TaxKind::Included, 8, 2000, 40000, 3360, {160, 3200}},
        {TaxKind::Exempt, 10, 1000, 500, 0, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(taxShares(c.kind, c.labour, c.parts, c.tax, c.rate), c.shares)
            << int(c.kind) << " " << c.rate << "% " << c.labour << "/" << c.parts << "/" << c.tax;
}

TEST(SlipMoney, TaxKindTextsAndCodes) {
    EXPECT_EQ(taxKindOf(""), TaxKind::None);
    EXPECT_EQ(taxKindOf("外税"), TaxKind::Added);
    EXPECT_EQ(taxKindOf("内税"), TaxKind::Included);
    EXPECT_EQ(taxKindOf("非課税"), TaxKind::Exempt);
    EXPECT_EQ(taxKindOf(" "), TaxKind::Other);
    EXPECT_EQ(taxKindOf("外税 "), TaxKind::Other);
    for (int code = 0; code <= 3; ++code) EXPECT_EQ(taxKindCode(taxKindOf(*taxKindText(code))), code);
    EXPECT_FALSE(taxKindCode(TaxKind::Other).has_value());
    EXPECT_FALSE(taxKindText(4).has_value());
}

TEST(SlipMoney, TotalsCostAndProfit) {
    // A labour line, a parts line with a loaded fractional tax, a discount and a blank line.
    const std::vector<LineCells> lines = {
        {dec("10000"), dec("0"), dec("1000"), dec("11000"), dec("6000")},
        {dec("0"), dec("1050"), dec("52.5"), dec("1102.5"), dec("700")},
        {dec("-2000"), dec("0"), dec("-200"), dec("-2200"), dec("")},
        {dec(""), dec(""), dec(""), dec(""), dec("")},
    };
    const std::vector<Decimal> fees = {dec("25000"), dec("16400"), dec("0"), dec("1800"), dec(""), dec(""), dec("")};
    const SlipTotals t = slipTotals(lines, fees);
    EXPECT_EQ(t, (SlipTotals{43200, 8000, 1050, 52250, 852, 53102}));
    // 1102.5 rounds to 1102 in the line total sum: 11000 + 1102 − 2200 + 43200.

    // Sales are labour + parts + tax; the lines' costs count while no cost was typed.
    EXPECT_EQ(costProfit(lines, t, 0, 0, 0), (CostProfit{6700, 9902 - 6700}));
    // The typed tax cost alone does not replace the lines' costs; with a typed cost it adds.
    EXPECT_EQ(costProfit(lines, t, 0, 0, 300), (CostProfit{6700, 3202}));
    EXPECT_EQ(costProfit(lines, t, 5000, 0, 300), (CostProfit{5300, 4602}));
    // A cost with no sales is a loss.
    EXPECT_EQ(costProfit({}, slipTotals({}, {}), 1000, 0, 0), (CostProfit{1000, -1000}));

    // Fees are summed with rounding after each one.
    EXPECT_EQ(slipTotals({}, {dec("0.5"), dec("0.5"), dec("0.5")}).fees, 0);  // 0, 0, 0
    EXPECT_EQ(slipTotals({}, {dec("1.5"), dec("0.5")}).fees, 2);               // 2, 2
}

}  // namespace

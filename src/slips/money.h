#pragma once
// The money of a slip, in whole yen and exact decimals: no binary floating point anywhere.
//
// Rounding goes to the nearest whole number, a half to the even neighbour (52.5 → 52,
// 57.5 → 58, −52.5 → −52). Quantities and any number read from a cell are exact decimals, so
// 2.3 × 1005 is 2311.5 and rounds to 2312.
//
// This module knows nothing of widgets or of Qt: callers hand it texts (UTF-8) or numbers.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavro::money {

using Yen = std::int64_t;

// An exact decimal: units / 10^scale, scale 0..18.
struct Decimal {
    std::int64_t units = 0;
    int scale = 0;

    static Decimal whole(std::int64_t n) { return Decimal{n, 0}; }
    bool isZero() const { return units == 0; }
    bool operator==(const Decimal& o) const;
};

// The largest amount of money the system holds, as the entry boxes and every stored amount do
// (the amount type, ±922,337,203,685,477 yen): an amount or a sum beyond it is refused, never
// cut. Whole amounts within it are exact in every column that keeps them.
inline constexpr Yen kMaxAmount = 922'337'203'685'477;
// Whether an amount lies within ±kMaxAmount (a decimal: its whole part, the fraction of the
// amount type included).
bool fitsAmount(Yen amount);
bool fitsAmount(const Decimal& amount);

// The number a text starts with: leading blanks skipped, then a sign, digits, a decimal point
// and digits, and an exponent ("1.5e2"); 0 when the text starts with no number. A "," ends the
// number.
Decimal leadingNumber(std::string_view text);
// The same after every "," is removed: an amount the user typed with thousands separators, or
// one a list shows formatted ("1,000" is 1000).
Decimal amountNumber(std::string_view text);

// a + b, exactly (held to 18 places).
Decimal add(const Decimal& a, const Decimal& b);
// value × rate / 100, exactly (held to 18 places).
Decimal percentOf(const Decimal& value, int rate);

// Nearest whole number of num / den (den not 0), a half to the even neighbour.
Yen roundRatio(__int128 num, __int128 den);
Yen round(const Decimal& d);
// The decimal digits of a decimal, without trailing zeros ("52.5", "-3", "0").
std::string toText(const Decimal& d);

// round(unit price × quantity).
Yen lineAmount(const Decimal& quantity, Yen unitPrice);
// The parts amount as typed of a parts line (one with a parts name, not from the labour master):
// its quantity × unit price; 0 for any other line and where that lies beyond the amount type.
// It tells taxShares which split of a "内税" line was typed.
Yen typedPartsAmount(bool partsLine, const Decimal& quantity, Yen unitPrice);
// Tax added to an amount at rate percent: round(amount × rate / 100).
Yen taxAdded(Yen amount, int rate);
// The tax inside a tax-included amount: round(amount − amount / (1 + rate / 100)), worked out
// exactly as round(amount × rate / (100 + rate)).
Yen taxIncluded(Yen gross, int rate);

// Tax kind of a line as its cell shows it.
enum class TaxKind {
    None,      // empty cell: not taxed
    Added,     // "外税": tax added to the amounts
    Included,  // "内税": the amounts include the tax
    Exempt,    // "非課税": not taxed
    Other,     // any other text (the blank choice " " included): the line is left as it stands
};
TaxKind taxKindOf(std::string_view cellText);
// The stored code: 0 empty, 1 外税, 2 内税, 3 非課税; nullopt for any other text.
std::optional<int> taxKindCode(TaxKind kind);
// The cell text of a stored code (0 → "", 1 → "外税", ...); nullopt for another code.
std::optional<std::string_view> taxKindText(int code);

// One line's money: labour and parts amounts net of tax, the tax and the tax-included total.
struct LineMoney {
    Yen labour = 0;
    Yen parts = 0;
    Yen tax = 0;
    Yen total = 0;
    bool operator==(const LineMoney&) const = default;
};

// Works out a line from its labour and parts amounts by its tax kind:
//  外税: tax = taxAdded(labour) + taxAdded(parts), total = labour + parts + tax;
//  内税: labour and parts are tax-included; each is split into its net amount and its tax,
//        total = labour + parts as given;
//  非課税 and empty: tax 0, total = labour + parts;
//  any other text: nullopt (the line stays as it is).
// Negative amounts (discounts) are worked out the same way for labour and parts alike.
std::optional<LineMoney> workOutLine(TaxKind kind, Yen labour, Yen parts, int rate);

// A line's tax as it falls on its labour amount and on its parts amount.
struct TaxShares {
    Yen labour = 0;
    Yen parts = 0;
    bool operator==(const TaxShares&) const = default;
};

// The tax of one amount by the line's tax kind: taxAdded for 外税, taxIncluded for 内税, 0 for
// 非課税 and an empty kind (and for any other text).
Yen amountTax(TaxKind kind, Yen amount, int rate);

// How the tax of a line held as its cells (a "内税" line with its net amounts) falls on its
// labour and its parts. A line with one amount carries the whole tax on it. labourTax, the
// labour's share where the line was stored with it, says it. Otherwise the shares are those its
// tax kind gives at rate or at one of the consumption-tax rates there have been (10, 8, 5, 3 %);
// where two splits of a "内税" line give these net amounts and this tax, typedParts (the
// quantity × unit price of a parts line, 0 when none) names the parts amount as typed. When no
// rate gives the tax, it is shared in proportion to the amounts.
TaxShares taxShares(TaxKind kind, Yen labour, Yen parts, Yen tax, int rate, std::optional<Yen> labourTax = std::nullopt,
                    Yen typedParts = 0);

// The tax-included amounts of a "内税" line held as its net amounts and its tax (what a split
// line stores): labour and parts as the customer typed them, the tax and the total unchanged.
// The tax falls on the two amounts as taxShares says.
LineMoney includedAmounts(Yen netLabour, Yen netParts, Yen tax, int rate, std::optional<Yen> labourTax = std::nullopt,
                          Yen typedParts = 0);

// What the slip totals read of one line: the values of its labour, parts, tax, total and
// cost cells.
struct LineCells {
    Decimal labour, parts, tax, total, cost;
};

struct SlipTotals {
    Yen fees = 0;      // 諸費用計: the statutory costs
    Yen labour = 0;    // 工賃計
    Yen parts = 0;     // 部品計
    Yen subtotal = 0;  // 小計: labour + parts + fees
    Yen tax = 0;       // 消費税
    Yen total = 0;     // 合計: the lines' totals + fees
    // A cell, a fee or a sum lies beyond kMaxAmount: the totals above are not the slip's, and
    // the slip cannot be stored.
    bool tooLarge = false;
    bool operator==(const SlipTotals&) const = default;
};

// The slip totals over its lines and statutory costs. Each line adds the rounded value of
// each of its cells; the fees are summed as round(sum + fee), one fee after the other. The sums
// are checked: one beyond kMaxAmount sets tooLarge.
SlipTotals slipTotals(const std::vector<LineCells>& lines, const std::vector<Decimal>& fees);

struct CostProfit {
    Yen cost = 0;
    Yen profit = 0;
    bool operator==(const CostProfit&) const = default;
};

// The slip's cost and profit. Sales are labour + parts + tax (the statutory costs are not
// sales). The cost is the sum of the lines' costs (as round(sum + cost), line after line)
// while both typed labour and parts costs are 0; otherwise the typed labour, parts and tax
// costs together (the typed tax cost alone does not replace the lines' costs).
CostProfit costProfit(const std::vector<LineCells>& lines, const SlipTotals& totals, Yen typedLabourCost,
                      Yen typedPartsCost, Yen typedTaxCost);

}  // namespace tavro::money

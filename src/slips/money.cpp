/*
 * Works out slip money with a 64-bit decimal (units over 10^scale) and 128-bit intermediates, so
 * no sum or product overflows before it is checked. Parsing and arithmetic build a wide integer
 * and a scale, then pass it through normalise, which rounds it back into 18 digits and 18 places.
 * Every conversion to whole yen goes through roundRatio128, which rounds halves to even, and
 * roundRatio adds clamping. The tax helpers rest on taxAdded and taxIncluded, and taxShares
 * searches rates to recover a stored split. slipTotals and costProfit sum wide and check the
 * result against kMaxAmount.
 */
#include "slips/money.h"

#include <algorithm>
#include <limits>
#include <string>

namespace tavro::money {
namespace {

constexpr int kMaxScale = 18;
// Keeps every normalised units value below the int64 limit (about 9.22 × 10^18), so the cast at
// the end of normalise holds it.
constexpr std::int64_t kMaxUnits = 999'999'999'999'999'999;  // 18 digits

// Callers pass scale differences of at most 18, far within __int128.
__int128 pow10(int n) {
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// A negative den is turned positive first so that 2 × r can be compared with it.
__int128 roundRatio128(__int128 num, __int128 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Division truncates toward zero, and the remainder decides the rounding: more than half moves
    // q one step away from zero, exactly half only when q is odd. For 7/2, q is 3 → 4; for 5/2, q
    // is 2 and stays; for −5/2, q is −2 and stays.
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) r = -r;
    const int sign = num < 0 ? -1 : 1;
    if (2 * r > den || (2 * r == den && q % 2 != 0)) q += sign;
    return q;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Brings units × 10^exponent / 10^scale into the representable range: scale 0..18, at most
// 18 digits; digits that do not fit are rounded away (halves to even).
Decimal normalise(__int128 units, int scale) {
    // A negative scale means units × 10^−scale; units is multiplied up while it fits, and one that
    // no longer fits ends clamped to ±kMaxUnits below.
    while (scale < 0) {
        if (units > kMaxUnits || units < -kMaxUnits) break;
        units *= 10;
        ++scale;
    }
    if (scale < 0) scale = 0;  // too large to hold: kept at the largest magnitude below
    // Extra digits go one at a time with half-even rounding: units 125 at scale 19 becomes 12
    // (12.5 to even) at scale 18. At scale 0 no digit can go, so the value is clamped.
    while (scale > kMaxScale || units > kMaxUnits || units < -kMaxUnits) {
        if (scale == 0) {
            units = units > 0 ? kMaxUnits : -kMaxUnits;
            break;
        }
        units = roundRatio128(units, 10);
        --scale;
    }
    // Trailing zeros of the fraction carry nothing.
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    return Decimal{static_cast<std::int64_t>(units), scale};
}

}  // namespace

// Compares normalised forms, so (150, 2) equals (15, 1): both are 1.5.
bool Decimal::operator==(const Decimal& o) const {
    const Decimal a = normalise(units, scale), b = normalise(o.units, o.scale);
    return a.units == b.units && a.scale == b.scale;
}

Decimal leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    __int128 units = 0;
    int scale = 0;
    int digits = 0;    // significant digits taken
    int dropped = 0;   // integer digits beyond what is held (each one a power of ten)
    bool any = false;
    // Leading zeros count no digit but still raise the scale in the fraction: "0.05" gives units
    // 5, scale 2.
    auto take = [&](char c, bool fraction) {
        any = true;
        if (digits == 0 && c == '0') {
            if (fraction) ++scale;
            return;
        }
        // Thirty digits fit __int128. Integer digits beyond that lower the scale through dropped,
        // while fraction digits beyond it are ignored.
        if (digits < 30) {
            units = units * 10 + (c - '0');
            ++digits;
            if (fraction) ++scale;
        } else if (!fraction) {
            ++dropped;
        }
    };
    while (i < text.size() && isDigit(text[i])) take(text[i++], false);
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) take(text[i++], true);
    }
    // A text with no digit at all ("-", ".", "abc") gives 0.
    if (!any) return {};
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
        if (j < text.size() && isDigit(text[j])) {
            int exponent = 0;
            while (j < text.size() && isDigit(text[j])) {
                // Growth stops once the exponent reaches 1000.
                if (exponent < 1000) exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            // "1.5e2": units 15 at scale 1 becomes scale −1, and normalise turns that into 150 at
            // scale 0.
            scale += expNegative ? exponent : -exponent;
        }
    }
    scale -= dropped;
    if (scale > 1000) return {};  // smaller than anything held: 0
    return normalise(negative ? -units : units, scale);
}

// Every comma is removed wherever it stands, so "1,0,0" reads as 100.
Decimal amountNumber(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != ',') plain.push_back(c);
    return leadingNumber(plain);
}

// Both operands are raised to the larger scale: 1.25 + 3.5 is 125 + 350 at scale 2, which gives
// 4.75.
Decimal add(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a.scale, b.scale);
    return normalise(static_cast<__int128>(a.units) * pow10(scale - a.scale) +
                         static_cast<__int128>(b.units) * pow10(scale - b.scale),
                     scale);
}

// 1005 at 8 % is 8040 at scale 2, which is 80.4.
Decimal percentOf(const Decimal& value, int rate) {
    return normalise(static_cast<__int128>(value.units) * rate, value.scale + 2);
}

// Clamps to ±int64 max, symmetrically, so the minimum value is never returned.
Yen roundRatio(__int128 num, __int128 den) {
    const __int128 q = roundRatio128(num, den);
    constexpr Yen kMax = std::numeric_limits<Yen>::max();
    return q > kMax ? kMax : q < -kMax ? -kMax : static_cast<Yen>(q);
}

// (525, 1) is 525 / 10, and 52.5 rounds to 52.
Yen round(const Decimal& d) { return roundRatio(d.units, pow10(d.scale)); }

std::string toText(const Decimal& d) {
    const Decimal n = normalise(d.units, d.scale);
    const bool negative = n.units < 0;
    std::string digits = std::to_string(negative ? -n.units : n.units);
    if (n.scale > 0) {
        // The digits are zero-padded so that one integer digit remains: (5, 3) becomes "0005" and
        // then "0.005".
        if (static_cast<int>(digits.size()) <= n.scale) digits.insert(0, n.scale + 1 - digits.size(), '0');
        digits.insert(digits.size() - n.scale, 1, '.');
    }
    return negative ? "-" + digits : digits;
}

// Quantity 1.5 × price 105 is 1575 / 10; 157.5 rounds to 158.
Yen lineAmount(const Decimal& quantity, Yen unitPrice) {
    return roundRatio(static_cast<__int128>(unitPrice) * quantity.units, pow10(quantity.scale));
}

Yen taxAdded(Yen amount, int rate) { return roundRatio(static_cast<__int128>(amount) * rate, 100); }

// A rate of −100 would divide by zero, so the result is 0 instead. For 1080 at 8 %, 1080 × 8 / 108
// = 80.
Yen taxIncluded(Yen gross, int rate) {
    if (100 + rate == 0) return 0;
    return roundRatio(static_cast<__int128>(gross) * rate, 100 + rate);
}

// Matching is exact, so a blank " " or text with extra spaces is Other.
TaxKind taxKindOf(std::string_view t) {
    if (t.empty()) return TaxKind::None;
    if (t == "外税") return TaxKind::Added;
    if (t == "内税") return TaxKind::Included;
    if (t == "非課税") return TaxKind::Exempt;
    return TaxKind::Other;
}

std::optional<int> taxKindCode(TaxKind kind) {
    switch (kind) {
        case TaxKind::None: return 0;
        case TaxKind::Added: return 1;
        case TaxKind::Included: return 2;
        case TaxKind::Exempt: return 3;
        case TaxKind::Other: break;
    }
    return std::nullopt;
}

std::optional<std::string_view> taxKindText(int code) {
    switch (code) {
        case 0: return std::string_view{};
        case 1: return std::string_view{"外税"};
        case 2: return std::string_view{"内税"};
        case 3: return std::string_view{"非課税"};
        default: return std::nullopt;
    }
}

std::optional<LineMoney> workOutLine(TaxKind kind, Yen w, Yen p, int rate) {
    switch (kind) {
        case TaxKind::Added: {
            // The two taxes are rounded separately. For labour 5 and parts 5 at 10 %, each tax is
            // 0.5 → 0, so the total tax is 0, not 1.
            const Yen tax = taxAdded(w, rate) + taxAdded(p, rate);
            return LineMoney{w, p, tax, w + p + tax};
        }
        case TaxKind::Included: {
            const Yen tw = taxIncluded(w, rate), tp = taxIncluded(p, rate);
            return LineMoney{w - tw, p - tp, tw + tp, w + p};
        }
        case TaxKind::None:
        case TaxKind::Exempt: return LineMoney{w, p, 0, w + p};
        case TaxKind::Other: break;
    }
    return std::nullopt;
}

Yen typedPartsAmount(bool partsLine, const Decimal& quantity, Yen unitPrice) {
    if (!partsLine) return 0;
    const Yen amount = lineAmount(quantity, unitPrice);
    return fitsAmount(amount) ? amount : 0;
}

Yen amountTax(TaxKind kind, Yen amount, int rate) {
    switch (kind) {
        case TaxKind::Added: return taxAdded(amount, rate);
        case TaxKind::Included: return taxIncluded(amount, rate);
        default: return 0;
    }
}

TaxShares taxShares(TaxKind kind, Yen labour, Yen parts, Yen tax, int rate, std::optional<Yen> labourTax, Yen typedParts) {
    // A stored labour share wins, and the parts share takes the remainder.
    if (labourTax) return {*labourTax, tax - *labourTax};
    if (parts == 0) return {tax, 0};
    if (labour == 0) return {0, tax};
    const int rates[] = {rate, 10, 8, 5, 3};
    if (kind == TaxKind::Included) {
        // The gross labour amount lies next to labour × (100 + r) / 100: each one whose split at
        // r gives this net amount and leaves the parts a split of their own is a typed one.
        std::optional<TaxShares> first;
        // Example: labour 1000, parts 500, tax 120 at 8 %. The guess is 1080, whose tax is 80;
        // that leaves 40, and 540 splits to 40, so the result is {80, 40}. A split matching
        // typedParts returns at once. Without typedParts, the first match at the first rate that
        // has one is returned; with it, every rate is tried before falling back to the first
        // match.
        for (const int r : rates) {
            const Yen guess = roundRatio(static_cast<__int128>(labour) * (100 + r), 100);
            for (Yen w = guess - 2; w <= guess + 2; ++w) {
                const Yen tw = w - labour, tp = tax - tw;
                if (taxIncluded(w, r) != tw || taxIncluded(parts + tp, r) != tp) continue;
                if (typedParts != 0 && parts + tp == typedParts) return {tw, tp};
                if (!first) first = TaxShares{tw, tp};
            }
            if (first && typedParts == 0) return *first;
        }
        if (first) return *first;
    } else if (kind == TaxKind::Added) {
        // Returns the first rate whose two rounded taxes add up to the stored tax.
        for (const int r : rates)
            if (taxAdded(labour, r) + taxAdded(parts, r) == tax) return {taxAdded(labour, r), taxAdded(parts, r)};
    }
    const Yen net = labour + parts;
    // Both amounts are non-zero here. Labour 300, parts 100, tax 100 give labour 75 and parts 25.
    // Amounts that cancel to 0 put the whole tax on labour.
    const Yen tw = net == 0 ? tax : roundRatio(static_cast<__int128>(tax) * labour, net);
    return {tw, tax - tw};
}

LineMoney includedAmounts(Yen netLabour, Yen netParts, Yen tax, int rate, std::optional<Yen> labourTax, Yen typedParts) {
    const TaxShares s = taxShares(TaxKind::Included, netLabour, netParts, tax, rate, labourTax, typedParts);
    // Each share is added back to its net amount, which gives the tax-included amounts.
    return {netLabour + s.labour, netParts + s.parts, tax, netLabour + netParts + tax};
}

bool fitsAmount(Yen amount) { return amount >= -kMaxAmount && amount <= kMaxAmount; }

bool fitsAmount(const Decimal& amount) {
    // Beyond ±kMaxAmount.5807 (the amount type's four decimal places) nothing fits.
    const __int128 limit = static_cast<__int128>(kMaxAmount) * 10000 + 5807;
    const __int128 units = amount.units;
    // Both sides are compared at four places. 123.45 (12345, scale 2) becomes 1234500.
    if (amount.scale >= 4) return (units < 0 ? -units : units) <= limit * pow10(amount.scale - 4);
    const __int128 scaled = units * pow10(4 - amount.scale);
    return (scaled < 0 ? -scaled : scaled) <= limit;
}

SlipTotals slipTotals(const std::vector<LineCells>& lines, const std::vector<Decimal>& fees) {
    // Summed wide, then checked: a sum beyond the amount type is said, never wrapped.
    SlipTotals t;
    __int128 feeSum = 0, labour = 0, parts = 0, tax = 0, lineTotals = 0;
    for (const Decimal& f : fees) {
        if (!fitsAmount(f)) t.tooLarge = true;
        // round(sum + fee): the sum is whole, so only the fee's fraction is rounded.
        feeSum = roundRatio128(feeSum * pow10(f.scale) + f.units, pow10(f.scale));
    }
    for (const LineCells& l : lines) {
        // The cost cell is checked for size but not summed here.
        for (const Decimal* d : {&l.labour, &l.parts, &l.tax, &l.total, &l.cost})
            if (!fitsAmount(*d)) t.tooLarge = true;
        labour += round(l.labour);
        parts += round(l.parts);
        tax += round(l.tax);
        lineTotals += round(l.total);
    }
    // The total takes the lines' own total cells, not labour + parts + tax.
    const __int128 subtotal = labour + parts + feeSum, total = lineTotals + feeSum;
    for (const __int128 v : {feeSum, labour, parts, tax, subtotal, total})
        if (v > kMaxAmount || v < -kMaxAmount) t.tooLarge = true;
    // When any value is too large, every sum stays 0.
    if (t.tooLarge) return t;
    t.fees = Yen(feeSum);
    t.labour = Yen(labour);
    t.parts = Yen(parts);
    t.subtotal = Yen(subtotal);
    t.tax = Yen(tax);
    t.total = Yen(total);
    return t;
}

CostProfit costProfit(const std::vector<LineCells>& lines, const SlipTotals& totals, Yen typedLabourCost,
                      Yen typedPartsCost, Yen typedTaxCost) {
    Yen lineCost = 0;
    for (const LineCells& l : lines)
        lineCost = roundRatio(static_cast<__int128>(lineCost) * pow10(l.cost.scale) + l.cost.units, pow10(l.cost.scale));
    const Yen sales = totals.labour + totals.parts + totals.tax;
    // Typed costs replace the line costs as soon as either the labour or the parts cost is
    // non-zero.
    const Yen cost = (typedLabourCost == 0 && typedPartsCost == 0) ? lineCost
                                                                  : typedLabourCost + typedPartsCost + typedTaxCost;
    return CostProfit{cost, sales - cost};
}

}  // namespace tavro::money

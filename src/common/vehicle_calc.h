#pragma once
// Digit rounding of numbers held as text, and the instalment-plan calculator.
//
// All arithmetic here is exact decimal arithmetic: amounts never pass through binary floating
// point on the way, so 1.995 rounds up at the third decimal and a fee of 4.11 % is exact.
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

namespace tavro {

// An exact decimal number: value = units / 10^scale.
class Decimal {
public:
    Decimal() = default;
    Decimal(qint64 whole) : m_units(whole) {}  // NOLINT: a whole number is a decimal
    // Parses "[-]digits[.digits]" (blanks around it and thousands commas ignored).
    static std::optional<Decimal> parse(const QString& text);
    // A stored or typed value: numbers as they are (a double by its shortest exact text),
    // texts by parse(). Throws std::invalid_argument for anything else.
    static Decimal fromVariant(const QVariant& v);

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const;
    // Quotient cut after `places` decimals. Throws std::domain_error on division by zero.
    Decimal divided(const Decimal& by, int places = 12) const;
    bool operator==(const Decimal& o) const { return compare(o) == 0; }
    int compare(const Decimal& o) const;
    bool isZero() const { return m_units == 0; }

    // The nearest whole number, halves to the even number (the classic CLng/CInt rounding).
    qint64 roundHalfEven() const;
    // Plain decimal text without exponent and without trailing zeros after the point.
    QString toString() const;
    double toDouble() const { return toString().toDouble(); }

private:
    void normalise();
    __int128 m_units = 0;
    int m_scale = 0;
};

// Cuts (method 0), rounds up (1) or rounds half up (2) a number held as text at a whole-number
// place (place 0: the last `digits` places of the integer part) or a decimal place (place 1:
// keeps digits - 1 decimals). The result is the kept text (method 0, and method 2 when nothing
// rounds up), a number (methods 1 and 2 when the unit is added), or an invalid QVariant (the
// empty value) for a value of 0, a missing or unknown method, or an unknown place.
// Throws std::out_of_range when place 0 asks for more digits than the integer part has.
QVariant puf_RoundDigit(const QVariant& value, int place = 1, int digits = 1,
                        std::optional<int> method = std::nullopt);

// One instalment plan.
struct typKappu {
    qint16 開始月 = 0;        // month of the first payment (1..12)
    qint16 ボーナス月1 = 0;   // months of the two bonus payments (13 or more: none)
    qint16 ボーナス月2 = 0;
    qint32 初回支払額 = 0;
    qint32 月額 = 0;
    double ボーナス額 = 0;
    double ボーナス総額 = 0;
    qint16 支払回数 = 0;
    double 手数料率 = 0;      // percent
    double 割賦手数料 = 0;
    qint16 ボーナス回数 = 0;
    double 支払総額 = 0;
    qint16 端数区分 = 0;      // first payment rounded to: 0 whole yen, other tens of yen
    qint16 端数処理 = 0;      // 0 cut, 1 up, 2 half up
};

// Fee rate in percent and bracketed number of payments for a number of payments.
double puf_KappuRate(int payments);
qint16 puf_KappuTimes(int payments);
// Number of bonus payments in a period of `months` monthly payments from startMonth.
qint16 puf_BonusCount(int startMonth, int months, int bonus1, int bonus2);

// Fill the plan from the principal and its 月額 / its ボーナス額. A plan that divides by zero
// (月額 0, ボーナス回数 0, 支払回数 0) throws std::domain_error.
void pus_KappuByMonthly(qint32 principal, typKappu& plan);
void pus_KappuByBonus(qint32 principal, typKappu& plan);

}  // namespace tavro

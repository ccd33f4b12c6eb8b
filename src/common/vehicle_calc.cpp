/*
 * Computes instalment plans in exact decimal arithmetic. Decimal holds an integer count of units
 * and a power-of-ten scale, and every step of a plan is worked in it before the results are stored
 * as doubles or 32-bit whole numbers. Digit rounding works on the decimal text of a value: it cuts
 * the text at an integer or decimal place, then either keeps the cut text or adds one unit of that
 * place. pus_KappuByMonthly starts from the monthly amount and derives the count, rate and bonus
 * share. pus_KappuByBonus starts from the rate and bonus amount already in the plan and derives
 * the monthly amount. Failures surface as standard exceptions.
 */
#include "common/vehicle_calc.h"

#include <QLocale>

#include <cstdint>
#include <stdexcept>

namespace tavro {

namespace {

// 10^n as a 128-bit integer by repeated multiplication; n of zero or less gives 1, and 10^38 is
// the largest power that fits.
__int128 pow10(int n) {
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The numeric prefix of a text, as the classic Val reads it: blanks skipped, an optional sign,
// digits with at most one point. A text that begins with no number counts as 0.
Decimal valOf(const QString& text) {
    QString s = text.trimmed();
    qsizetype i = 0;
    QString num;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) num += s[i++];
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) num += s[i];
        else if (s[i] == u'.' && !point) { point = true; num += s[i]; }
        else break;
    }
    // A prefix with no digit ("", "-", ".") fails to parse and becomes 0. A comma ends the prefix,
    // so "1,500" reads as 1 even though parse itself would drop the comma.
    return Decimal::parse(num).value_or(Decimal());
}

// The result of a digit rounding: nothing, a kept text, or a number.
struct Rounded {
    enum Kind { Empty, Text, Number } kind = Empty;
    QString text;
    Decimal number;

    // A kept text is read back through valOf, so "1200" becomes 1200; Empty counts as 0.
    Decimal value() const {
        if (kind == Number) return number;
        if (kind == Text) return valOf(text);
        return Decimal();
    }
};

// Null and invalid values give the empty text, which valOf reads as 0, so roundDigit returns
// Empty. Other non-text values go through Decimal::fromVariant and may throw.
QString textOfValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::QString:
        case QMetaType::QByteArray:
            return v.toString();
        default:
            return Decimal::fromVariant(v).toString();
    }
}

Rounded roundDigit(const QString& text, int place, int digits, std::optional<int> method) {
    Rounded r;
    // Zero, a missing method, a method outside 0..2, or a place other than 0 (integer digits) or 1
    // (decimal digits) all give Empty.
    if (valOf(text).isZero()) return r;
    if (!method || *method < 0 || *method > 2) return r;
    if (place != 0 && place != 1) return r;

    const QStringList pieces = text.split(u'.');
    const QString intPart = pieces.value(0);
    const bool hasDecimals = pieces.size() > 1;
    const QString decimals = pieces.value(1);

    QString kept;
    QChar firstDropped;
    Decimal unit;
    if (place == 0) {
        // Zeroes the last digits characters of the integer part and drops the decimals: "1257.8"
        // with digits 2 keeps "1200" and takes '5' as the first dropped digit. A leading sign
        // counts as one of the characters.
        if (digits < 0 || digits > intPart.size())
            throw std::out_of_range("digit rounding: more places than the integer part has");
        kept = intPart.left(intPart.size() - digits) + QString(digits, u'0');
        if (digits > 0) firstDropped = intPart.at(intPart.size() - digits);
        else if (!decimals.isEmpty()) firstDropped = decimals.at(0);
        // unit is one step of the cut place; for digits outside 1..6 it stays 0, so rounding up
        // then adds nothing.
        if (digits >= 1 && digits <= 6) unit = Decimal(static_cast<qint64>(pow10(digits)));
    } else {
        // Keeps digits-1 decimals: "2.345" with digits 3 keeps "2.34", drops '5' first, and the
        // unit is 0.01. With digits 1 only the integer part is kept and the unit is 1.
        kept = intPart;
        if (digits >= 2 && hasDecimals && !decimals.isEmpty()) kept += u'.' + decimals.left(digits - 1);
        if (digits >= 1 && decimals.size() >= digits) firstDropped = decimals.at(digits - 1);
        if (digits >= 1 && digits <= 11)
            unit = Decimal(1).divided(Decimal(static_cast<qint64>(pow10(digits - 1))), 12);
    }

    // Method 0 always keeps the cut text and 1 always adds a unit. Method 2 adds one when the
    // first dropped digit is 5 or more; with no dropped digit it keeps the text.
    const bool up = *method == 1 || (*method == 2 && isDigit(firstDropped) && firstDropped >= u'5');
    if (!up) {
        r.kind = Rounded::Text;
        r.text = kept;
        return r;
    }
    // Only this path parses the kept text, and a kept text that is no number throws; the keep path
    // returns it unchecked.
    const auto keptValue = Decimal::parse(kept);
    if (!keptValue) throw std::invalid_argument("digit rounding: the kept text is no number");
    r.kind = Rounded::Number;
    // "1257" with place 0, digits 2 and method 2 gives 1200 + 100 = 1300.
    r.number = *keptValue + unit;
    return r;
}

// The int method converts to a set optional, so a method outside 0..2 still gives Empty.
Rounded roundDigit(const Decimal& value, int place, int digits, int method) {
    return roundDigit(value.toString(), place, digits, method);
}

// The fee rates as the decimal texts they are published with.
const char* kappuRateText(int payments) {
    // Percent rates, since a fee is principal × rate / 100, chosen by the payment-count bracket;
    // the brackets match puf_KappuTimes. Counts outside 6..999 give "0". The rates are held as
    // text so Decimal::parse reads them without binary rounding.
    if (payments >= 6 && payments <= 9) return "2.2";
    if (payments >= 10 && payments <= 11) return "3.47";
    if (payments >= 12 && payments <= 14) return "4.11";
    if (payments >= 15 && payments <= 17) return "5.07";
    if (payments >= 18 && payments <= 19) return "6.04";
    if (payments >= 20 && payments <= 23) return "6.69";
    if (payments >= 24 && payments <= 29) return "8";
    if (payments >= 30 && payments <= 35) return "9.98";
    if (payments >= 36 && payments <= 41) return "11.98";
    if (payments >= 42 && payments <= 47) return "14.01";
    if (payments >= 48 && payments <= 53) return "16.06";
    if (payments >= 54 && payments <= 59) return "18.13";
    if (payments >= 60 && payments <= 999) return "20.23";
    return "0";
}

qint32 toLong(const Decimal& d) {
    // Halves go to the even neighbour, and the 64-bit result is range-checked before narrowing to
    // 32 bits.
    const qint64 v = d.roundHalfEven();
    if (v < INT32_MIN || v > INT32_MAX) throw std::overflow_error("instalment amount out of range");
    return static_cast<qint32>(v);
}

}  // namespace

// ---- Decimal -------------------------------------------------------------------------------

std::optional<Decimal> Decimal::parse(const QString& input) {
    // Commas are removed wherever they stand, so "1,234.5" gives 1234.5. Any other non-digit, a
    // second point, or a text with no digit gives nullopt.
    QString s = input.trimmed();
    s.remove(u',');
    if (s.isEmpty()) return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (s[0] == u'-' || s[0] == u'+') {
        negative = s[0] == u'-';
        ++i;
    }
    Decimal d;
    bool point = false, anyDigit = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            if (d.m_scale > 30) continue;  // beyond any amount: further decimals are cut
            d.m_units = d.m_units * 10 + (c.unicode() - u'0');
            if (point) ++d.m_scale;
            anyDigit = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit) return std::nullopt;
    if (negative) d.m_units = -d.m_units;
    d.normalise();
    return d;
}

Decimal Decimal::fromVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return Decimal();
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            // The shortest text that reads back as the same double is the number meant.
            const auto d = parse(QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest));
            // NaN and infinities print without digits, so parsing fails and they throw.
            if (!d) throw std::invalid_argument("not a finite number");
            return *d;
        }
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
        // Bool goes through toLongLong, so true is 1.
        case QMetaType::Bool:
            return Decimal(v.toLongLong());
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            return Decimal(static_cast<qint64>(v.toULongLong()));
        default: {
            const auto d = parse(v.toString());
            if (!d) throw std::invalid_argument("not a number");
            return *d;
        }
    }
}

// Strips trailing decimal zeros so one value has one form: units 1500 at scale 2 become 15 at
// scale 0.
void Decimal::normalise() {
    while (m_scale > 0 && m_units % 10 == 0) {
        m_units /= 10;
        --m_scale;
    }
}

Decimal Decimal::operator+(const Decimal& o) const {
    Decimal r;
    r.m_scale = std::max(m_scale, o.m_scale);
    // The operand with fewer decimals is widened first: 1.5 (15, scale 1) + 0.25 (25, scale 2) is
    // 150 + 25 = 175 at scale 2, which is 1.75.
    r.m_units = m_units * pow10(r.m_scale - m_scale) + o.m_units * pow10(r.m_scale - o.m_scale);
    r.normalise();
    return r;
}

Decimal Decimal::operator-(const Decimal& o) const {
    Decimal neg = o;
    neg.m_units = -neg.m_units;
    return *this + neg;
}

Decimal Decimal::operator*(const Decimal& o) const {
    Decimal r;
    // Exact: units multiply and scales add, so 1.5 × 0.2 is 15 × 2 = 30 at scale 2, normalised to
    // 3 at scale 1.
    r.m_units = m_units * o.m_units;
    r.m_scale = m_scale + o.m_scale;
    r.normalise();
    return r;
}

Decimal Decimal::divided(const Decimal& by, int places) const {
    if (by.m_units == 0) throw std::domain_error("division by zero");
    // (a / 10^sa) / (b / 10^sb) = a * 10^(sb + places - sa) / b / 10^places
    __int128 num = m_units;
    __int128 den = by.m_units;
    // 1 ÷ 3 to 2 places: shift 2, 100 / 3 = 33 at scale 2, giving 0.33. Further digits are
    // dropped, not rounded.
    int shift = by.m_scale + places - m_scale;
    if (shift >= 0) num *= pow10(shift);
    else den *= pow10(-shift);
    Decimal r;
    r.m_units = num / den;  // truncates toward zero
    r.m_scale = places;
    r.normalise();
    return r;
}

int Decimal::compare(const Decimal& o) const {
    const Decimal diff = *this - o;
    return diff.m_units < 0 ? -1 : (diff.m_units > 0 ? 1 : 0);
}

qint64 Decimal::roundHalfEven() const {
    if (m_scale == 0) return static_cast<qint64>(m_units);
    const __int128 p = pow10(m_scale);
    __int128 q = m_units / p;
    __int128 rem = m_units % p;  // same sign as m_units
    const __int128 twice = (rem < 0 ? -rem : rem) * 2;
    // 2.5 gives 2 and 3.5 gives 4. For -2.6, q is -2 and the remainder -6, twice 12 > 10, so q
    // steps away from zero to -3.
    if (twice > p || (twice == p && (q % 2 != 0))) q += (m_units < 0 ? -1 : 1);
    return static_cast<qint64>(q);
}

QString Decimal::toString() const {
    __int128 u = m_units < 0 ? -m_units : m_units;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + static_cast<int>(u % 10)));
        u /= 10;
    } while (u > 0);
    if (m_scale > 0) {
        // Pads zeros so a digit precedes the point: units 5 at scale 3 become "0005", then
        // "0.005".
        if (digits.size() <= m_scale) digits.prepend(QString(m_scale - digits.size() + 1, u'0'));
        digits.insert(digits.size() - m_scale, u'.');
    }
    if (m_units < 0) digits.prepend(u'-');
    return digits;
}

// ---- digit rounding ------------------------------------------------------------------------

QVariant puf_RoundDigit(const QVariant& value, int place, int digits, std::optional<int> method) {
    const Rounded r = roundDigit(textOfValue(value), place, digits, method);
    // Empty becomes an invalid QVariant and Text the kept string as it stands. A number comes back
    // as qlonglong when whole, else as a double.
    switch (r.kind) {
        case Rounded::Empty: return {};
        case Rounded::Text: return r.text;
        case Rounded::Number: {
            if (r.number == Decimal(r.number.roundHalfEven())) return QVariant::fromValue<qlonglong>(r.number.roundHalfEven());
            return r.number.toDouble();
        }
    }
    return {};
}

// ---- instalments ---------------------------------------------------------------------------

double puf_KappuRate(int payments) { return QString::fromLatin1(kappuRateText(payments)).toDouble(); }

qint16 puf_KappuTimes(int payments) {
    static const int brackets[] = {6, 10, 12, 15, 18, 20, 24, 30, 36, 42, 48, 54, 60};
    // The result is the start of the highest bracket reached: 7 gives 6, 25 gives 24, 999 gives
    // 60.
    if (payments < 6 || payments > 999) return 0;
    qint16 times = 0;
    for (int b : brackets)
        if (payments >= b) times = static_cast<qint16>(b);
    return times;
}

qint16 puf_BonusCount(int s, int m, int r, int t) {
    const int e = (s + m - 1) % 12;  // month of the last payment; 0 stands for December
    // Two bonuses for each full year before the last partial one: m 12 gives 0, and m 24 gives 2.
    const int full = m >= 12 ? 2 * ((m - 1) / 12) : 0;
    int n = full;
    // Counts r and t after the start month up to the last payment month: in (s, e] without a year
    // wrap, otherwise in (s, 12] or up to e. For example, s 4, m 10, r 7 and t 12 give e 1 and a
    // count of 2.
    if (s < e) {
        n += (s < r && r <= e) + (s < t && t <= e);
    } else {
        n += (s < r && r < 13) + (s < t && t < 13) + (r <= e) + (t <= e);
    }
    return static_cast<qint16>(n);
}

void pus_KappuByMonthly(qint32 principal, typKappu& plan) {
    if (plan.月額 == 0) throw std::domain_error("division by zero");
    const Decimal p(principal);
    const Decimal monthly(plan.月額);
    // 100000 ÷ 7000 is 14.2857…, so n is 14 and the bracket makes 12 payments. The rate is looked
    // up from n, which falls in the same bracket.
    const qint64 n = p.divided(monthly, 12).roundHalfEven();

    plan.支払回数 = puf_KappuTimes(static_cast<int>(n));
    plan.ボーナス回数 = puf_BonusCount(plan.開始月, plan.支払回数, plan.ボーナス月1, plan.ボーナス月2);
    const Decimal rate = *Decimal::parse(QString::fromLatin1(kappuRateText(static_cast<int>(n))));
    plan.手数料率 = rate.toDouble();

    const Decimal fee = (p * rate).divided(Decimal(100), 12);
    const Decimal total = fee + p;
    // What the monthly payments leave uncovered is spread over the bonuses.
    const Decimal bonusTotal = total - monthly * Decimal(plan.支払回数);
    plan.割賦手数料 = fee.toDouble();
    plan.支払総額 = total.toDouble();
    plan.ボーナス総額 = bonusTotal.toDouble();

    // Cut down to hundreds (place 0, digits 2, method 0): 37450 over 2 bonuses is 18725, kept as
    // 18700. A bonus count of 0 throws domain_error, and a nonzero share with fewer than two
    // integer characters throws out_of_range.
    const Decimal perBonus = roundDigit(bonusTotal.divided(Decimal(plan.ボーナス回数), 12), 0, 2, 0).value();
    plan.ボーナス額 = perBonus.toDouble();

    // The remainder lost by the cut (37450 - 37400 = 50) joins the first payment, which is then
    // rounded to tens with a ones digit of 5 or more going up.
    const Decimal first = monthly + (bonusTotal - perBonus * Decimal(plan.ボーナス回数));
    plan.初回支払額 = toLong(roundDigit(first, 0, 1, 2).value());
}

void pus_KappuByBonus(qint32 principal, typKappu& plan) {
    // Expects the rate, bonus amount, both counts and both rounding settings already in the plan;
    // a 支払回数 of 0 makes divided throw.
    const Decimal p(principal);
    // The stored double is read through its shortest decimal text, so a rate of 3.47 comes back as
    // 3.47, not its binary expansion.
    const Decimal rate = Decimal::fromVariant(plan.手数料率);
    const Decimal fee = (p * rate).divided(Decimal(100), 12);
    const Decimal total = fee + p;
    const Decimal bonusTotal = Decimal::fromVariant(plan.ボーナス額) * Decimal(plan.ボーナス回数);
    plan.割賦手数料 = fee.toDouble();
    plan.支払総額 = total.toDouble();
    plan.ボーナス総額 = bonusTotal.toDouble();

    // The rest after bonuses, divided by the payment count and cut down to hundreds.
    const Decimal monthly = roundDigit((total - bonusTotal).divided(Decimal(plan.支払回数), 12), 0, 2, 0).value();
    plan.月額 = toLong(monthly);

    // The first payment takes whatever the other 支払回数 - 1 monthly payments leave.
    const Decimal first = total - bonusTotal - Decimal(plan.月額) * Decimal(plan.支払回数 - 1);
    // 端数区分 0 rounds at whole yen (place 1, digits 1); any other value rounds at tens. 端数処理 picks
    // the method, and one outside 0..2 gives Empty, which value() turns into 0.
    plan.初回支払額 = toLong(roundDigit(first, plan.端数区分 == 0 ? 1 : 0, 1, plan.端数処理).value());
}

}  // namespace tavro

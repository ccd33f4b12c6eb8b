#include "common/vbvalue.h"

#include <QMetaType>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavro {

namespace {

// A number read from text: the sign, its significant digits and a power of ten.
struct Scanned {
    bool negative = false;
    QString digits;  // digits of the mantissa, without the point
    int exponent = 0;
    int end = 0;     // index after the last character taken
    bool hasDigit = false;
};

bool hasNonZero(const QString& digits) {
    for (QChar c : digits)
        if (c >= u'1' && c <= u'9') return true;
    return false;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Reads a number from text at the start. skipBlanks: blanks anywhere are passed over (as the
// classic Val did); otherwise a blank ends the number. exponent: an exponent ("e3", "D-2") that
// follows the digits belongs to the number; otherwise it ends it.
Scanned scanNumber(const QString& text, bool skipBlanks, bool exponent = true) {
    Scanned s;
    int i = 0;
    const int n = text.size();
    auto skip = [&] {
        while (skipBlanks && i < n && isBlank(text[i])) ++i;
    };
    skip();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        s.negative = text[i] == u'-';
        ++i;
        skip();
    }
    bool point = false;
    while (i < n) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            s.digits += c;
            s.hasDigit = true;
            if (point) --s.exponent;
        } else if (c == u'.' && !point) {
            point = true;
        } else if (!(skipBlanks && isBlank(c))) {
            break;
        }
        ++i;
    }
    s.end = i;
    if (exponent && s.hasDigit && i < n && QStringLiteral("EeDd").contains(text[i])) {
        int j = i + 1;
        bool negExp = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            negExp = text[j] == u'-';
            ++j;
        }
        int e = 0;
        bool any = false;
        while (j < n && text[j] >= u'0' && text[j] <= u'9') {
            if (e < 100000) e = e * 10 + (text[j].unicode() - u'0');
            any = true;
            ++j;
        }
        if (any) {
            s.exponent += negExp ? -e : e;
            s.end = j;
        }
    }
    return s;
}

double scannedToDouble(const Scanned& s) {
    if (!s.hasDigit) return 0.0;
    const QString text = (s.negative ? QStringLiteral("-") : QString()) + s.digits + u'e' +
                         QString::number(s.exponent);
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? d : (s.negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max());
}

// The scanned number as a Currency, halves to even at the fourth decimal place; false when it
// lies beyond the Currency range (the value is then left as it was).
bool scannedToCurrency(const Scanned& s, Currency& out) {
    if (!s.hasDigit) {
        out = {};
        return true;
    }
    QString digits = s.digits;
    while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
    qint64 shift = qint64(s.exponent) + 4;  // power of ten of the last digit in units of 1/10000
    bool roundUp = false;
    if (shift < 0) {
        const qint64 drop = -shift;
        const QString kept = drop >= digits.size() ? QString() : digits.left(digits.size() - drop);
        const QString dropped = drop >= digits.size() ? QString() : digits.right(drop);
        // Halves go to the even neighbour; digits dropped beyond the first only count when not 0.
        const QChar first = drop > digits.size() ? QChar(u'0') : (drop == digits.size() ? digits[0] : dropped[0]);
        const bool rest = drop > digits.size() ? hasNonZero(digits)
                                               : hasNonZero(drop == digits.size() ? digits.mid(1) : dropped.mid(1));
        const int lastKept = kept.isEmpty() ? 0 : kept.back().unicode() - u'0';
        roundUp = first > u'5' || (first == u'5' && (rest || lastKept % 2 == 1));
        digits = kept;
        shift = 0;
    }
    // The magnitude may reach one more than the largest value for a negative number.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (s.negative ? 1u : 0u);
    quint64 value = 0;
    const bool zero = !hasNonZero(digits);
    for (QChar c : digits) {
        const quint64 d = quint64(c.unicode() - u'0');
        if (value > (limit - d) / 10) return false;
        value = value * 10 + d;
    }
    if (!zero) {
        for (qint64 k = 0; k < shift; ++k) {
            if (value > limit / 10) return false;
            value *= 10;
        }
    }
    if (roundUp) {
        if (value == limit) return false;
        ++value;
    }
    out = Currency{s.negative ? qint64(quint64(0) - value) : qint64(value)};
    return true;
}

// Whole-text numeric form (blanks around it allowed).
bool isNumericText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    const Scanned s = scanNumber(t, false);
    return s.hasDigit && s.end == t.size();
}

const int registerCurrency = [] {
    QMetaType::registerConverter<Currency, double>(&Currency::toDouble);
    QMetaType::registerConverter<Currency, QString>(&Currency::toString);
    QMetaType::registerConverter<Currency, qlonglong>([](const Currency& c) { return qlonglong(c.toYenRounded()); });
    QMetaType::registerConverter<Currency, int>([](const Currency& c) { return int(c.toYenRounded()); });
    return 0;
}();

}  // namespace

qint64 Currency::toYenRounded() const {
    qint64 q = scaled / Scale;
    const qint64 r = scaled % Scale;  // same sign as scaled
    const qint64 half = Scale / 2;
    if (r > half || (r == half && (q % 2 != 0))) ++q;
    else if (r < -half || (r == -half && (q % 2 != 0))) --q;
    return q;
}

QString Currency::toString() const {
    const bool negative = scaled < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(scaled) : quint64(scaled);
    QString text = QString::number(magnitude / quint64(Scale));
    QString frac = QString::number(magnitude % quint64(Scale)).rightJustified(4, u'0');
    while (frac.endsWith(u'0')) frac.chop(1);
    if (!frac.isEmpty()) text += u'.' + frac;
    return negative ? u'-' + text : text;
}

QVariant varNull() { return QVariant::fromValue(nullptr); }

bool isVarNull(const QVariant& v) { return v.isValid() && v.isNull(); }

bool isVarEmpty(const QVariant& v) { return !v.isValid(); }

bool isVarText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

bool isVarNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return v.typeId() == qMetaTypeId<Currency>();
    }
}

QString varText(const QVariant& v, bool* ok) {
    if (ok) *ok = true;
    if (!v.isValid() || isVarNull(v)) return QStringLiteral("");
    if (isVarText(v)) return v.toString();
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>().toString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    if (isVarNumber(v) || v.canConvert<QString>()) {
        if (v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QVariantList ||
            v.typeId() == QMetaType::QVariantMap) {
            if (ok) *ok = false;
            return {};
        }
        return v.toString();
    }
    if (ok) *ok = false;
    return {};
}

bool isNumeric(const QVariant& v) {
    if (!v.isValid()) return true;
    if (isVarNull(v)) return false;
    if (isVarNumber(v) || v.typeId() == QMetaType::Bool) return true;
    if (isVarText(v)) return isNumericText(v.toString());
    return false;
}

double varNumber(const QVariant& v) {
    if (!isNumeric(v) || !v.isValid()) return 0.0;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
    if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>().toDouble();
    if (isVarText(v)) return scannedToDouble(scanNumber(v.toString().trimmed(), false));
    return v.toDouble();
}

double valPrefix(const QString& text) { return scannedToDouble(scanNumber(text, true)); }

namespace {
// The typed text as the reading sees it: half-width, blanks before the number skipped.
QString typedText(const QString& text) {
    const QString t = normalizeNumberText(text);
    qsizetype start = 0;
    while (start < t.size() && isBlank(t[start])) ++start;
    return t.mid(start);
}

// The leading number of a typed text (see typedText), without an exponent.
QString leadingTypedNumber(const QString& typed) {
    const Scanned s = scanNumber(typed, false, false);
    return s.hasDigit ? typed.left(s.end) : QString();
}

// The decimal text of a sign, digits and at most one point, as a double.
double decimalValue(const QString& number) {
    const QByteArray t = number.toLatin1();
    if (t.isEmpty()) return 0.0;
    const bool negative = t.startsWith('-');
    const char* first = t.constData() + (negative || t.startsWith('+') ? 1 : 0);
    const char* last = t.constData() + t.size();
    double v = 0.0;
    const auto [end, error] = std::from_chars(first, last, v, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Beyond a double when a digit before the point is not 0; else too small to be told from 0.
        const QByteArray whole = QByteArray(first, int(last - first)).split('.').value(0);
        const bool large = std::any_of(whole.begin(), whole.end(), [](char c) { return c >= '1' && c <= '9'; });
        v = large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -v : v;
}

// The whole number of a decimal text exactly, when it is one (a fraction of zeros only) and fits
// 64 bits: a double tells no two numbers apart beyond 2^53.
std::optional<qint64> exactWhole(const QString& number) {
    QString whole = number.section(u'.', 0, 0);
    const QString fraction = number.section(u'.', 1);
    if (std::any_of(fraction.begin(), fraction.end(), [](QChar c) { return c != u'0'; })) return std::nullopt;
    if (whole.startsWith(u'+')) whole.remove(0, 1);
    if (whole.isEmpty() || whole == u"-") return number.isEmpty() ? std::nullopt : std::optional<qint64>(0);
    bool ok = false;
    const qint64 v = whole.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

TypedNumber readTyped(const QString& typed) {
    TypedNumber n;
    QString t = typed;
    while (!t.isEmpty() && isBlank(t.back())) t.chop(1);
    n.blank = t.isEmpty();
    const QString number = leadingTypedNumber(t);
    n.value = decimalValue(number);
    n.whole = n.blank || (!number.isEmpty() && number.size() == t.size());
    n.integer = n.blank ? std::optional<qint64>(0) : exactWhole(number);
    return n;
}
}  // namespace

QString typedNumberText(const QString& text) { return leadingTypedNumber(typedText(text)); }

TypedNumber typedNumber(const QString& text) { return readTyped(typedText(text)); }

namespace {
// The typed text with its thousands separators read through where they stand as separators: a
// run of digits and commas that begins the number (after its sign) and holds one to three
// digits, then groups of three each after one comma. Elsewhere a comma stays and ends the number
// ("1,,2", ",5" and "1,5" are no numbers whole).
QString separatorsReadThrough(const QString& typed) {
    qsizetype start = 0;
    if (start < typed.size() && (typed[start] == u'-' || typed[start] == u'+')) ++start;
    qsizetype end = start;
    while (end < typed.size() && (typed[end].isDigit() || typed[end] == u',')) ++end;
    const QString run = typed.mid(start, end - start);
    if (!run.contains(u',')) return typed;
    static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})+$"));
    if (!grouped.match(run).hasMatch()) return typed;
    return typed.left(start) + QString(run).remove(u',') + typed.mid(end);
}
}  // namespace

TypedNumber typedGroupedNumber(const QString& text) { return readTyped(separatorsReadThrough(typedText(text))); }

QString typedGroupedNumberText(const QString& text) { return leadingTypedNumber(typedText(text).remove(u',')); }

Currency valCurrency(const QString& text, bool* ok) {
    Currency c;
    const bool fits = scannedToCurrency(scanNumber(text, true), c);
    if (ok) *ok = fits;
    return fits ? c : Currency{};
}

namespace {
template <typename Int>
Int roundToInt(double value, bool* ok) {
    if (ok) *ok = true;
    if (std::isnan(value)) {
        if (ok) *ok = false;
        return 0;
    }
    const double r = std::nearbyint(value);  // default rounding mode: halves to even
    if (r < double(std::numeric_limits<Int>::min()) || r > double(std::numeric_limits<Int>::max())) {
        if (ok) *ok = false;
        return 0;
    }
    return Int(r);
}
}  // namespace

qint16 toInt16(double value, bool* ok) { return roundToInt<qint16>(value, ok); }
qint32 toInt32(double value, bool* ok) { return roundToInt<qint32>(value, ok); }

qint32 varToInt32(const QVariant& v, bool* ok) {
    if (!isNumeric(v)) {
        if (ok) *ok = false;
        return 0;
    }
    if (v.typeId() == qMetaTypeId<Currency>()) {
        const qint64 yen = v.value<Currency>().toYenRounded();
        const bool fits = yen >= std::numeric_limits<qint32>::min() && yen <= std::numeric_limits<qint32>::max();
        if (ok) *ok = fits;
        return fits ? qint32(yen) : 0;
    }
    return toInt32(varNumber(v), ok);
}

namespace {

// Lays out an unsigned decimal (integer digits and decimal digits) by a pattern. Every list
// writes its amounts through here, so the text is written once, into room reserved for it.
QString layOut(bool negative, QStringView intDigits, QStringView decDigits, const QString& pattern) {
    const QChar* p = pattern.constData();
    const qsizetype n = pattern.size();
    qsizetype firstPh = -1, lastPh = -1, point = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c == u'0' || c == u'#' || c == u',' || c == u'.') {
            if (firstPh < 0) firstPh = i;
            lastPh = i;
            if (c == u'.' && point < 0) point = i;
        }
    }
    if (firstPh < 0) return pattern;
    // The integer placeholders: "0" a digit always written, "," thousands separators.
    int minInt = 0, minDec = 0;
    bool group = false;
    for (qsizetype i = firstPh; i < (point < 0 ? lastPh + 1 : point); ++i) {
        if (p[i] == u'0') ++minInt;
        else if (p[i] == u',') group = true;
    }
    if (point >= 0)
        for (qsizetype i = point + 1; i <= lastPh; ++i)
            if (p[i] == u'0') ++minDec;

    while (!intDigits.isEmpty() && intDigits.front() == u'0') intDigits = intDigits.mid(1);
    while (decDigits.size() > minDec && decDigits.back() == u'0') decDigits.chop(1);
    bool zero = true;
    for (QStringView digits : {intDigits, decDigits})
        for (QChar c : digits) zero = zero && !(c >= u'1' && c <= u'9');

    const qsizetype digits = std::max<qsizetype>(intDigits.size(), minInt), pad = digits - intDigits.size();
    QString out;
    out.reserve(n + digits + digits / 3 + decDigits.size() + 2);
    out.append(p, firstPh);
    if (negative && !zero) out += u'-';
    for (qsizetype i = 0; i < digits; ++i) {
        if (group && i > 0 && (digits - i) % 3 == 0) out += u',';
        out += i < pad ? QChar(u'0') : intDigits[i - pad];
    }
    if (point >= 0) {
        out += u'.';
        out += decDigits;
    }
    out.append(p + lastPh + 1, n - lastPh - 1);
    return out;
}

int decimalPlaces(const QString& pattern) {
    const int point = pattern.indexOf(u'.');
    if (point < 0) return 0;
    int n = 0;
    for (int i = point + 1; i < pattern.size(); ++i)
        if (pattern[i] == u'0' || pattern[i] == u'#') ++n;
    return n;
}

}  // namespace

QString formatNumber(qint64 value, const QString& pattern) {
    // Laid out from its own digits: every whole number keeps its value (as a Currency it would
    // wrap beyond ±922,337,203,685,477).
    const bool negative = value < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    return layOut(negative, QString::number(magnitude), QString(decimalPlaces(pattern), u'0'), pattern);
}

QString formatNumber(const Currency& value, const QString& pattern) {
    const bool negative = value.scaled < 0;
    quint64 magnitude = negative ? quint64(0) - quint64(value.scaled) : quint64(value.scaled);
    int places = qMin(decimalPlaces(pattern), 4);
    // Round to the pattern's places, halves away from zero.
    quint64 unit = 1;
    for (int k = places; k < 4; ++k) unit *= 10;
    magnitude = (magnitude + unit / 2) / unit * unit;
    const QString intDigits = QString::number(magnitude / quint64(Currency::Scale));
    QString dec = QString::number(magnitude % quint64(Currency::Scale)).rightJustified(4, u'0').left(places);
    dec += QString(decimalPlaces(pattern) - places, u'0');
    return layOut(negative, intDigits, dec, pattern);
}

QString formatStoredNumber(const QVariant& value, const QString& pattern) {
    if (value.typeId() == qMetaTypeId<Currency>()) return formatNumber(value.value<Currency>(), pattern);
    if (!isNumeric(value) || isVarNull(value)) return formatNumber(Currency{}, pattern);
    bool fits = false;
    const Currency c = valCurrency(varText(value), &fits);
    if (fits) return formatNumber(c, pattern);
    // Beyond the amount type: the whole number, from the integer itself where there is one (a
    // double would wrap on the way).
    bool whole = false;
    const qint64 n = value.toLongLong(&whole);
    if (whole && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float) return formatNumber(n, pattern);
    const double d = std::nearbyint(varNumber(value));
    if (!std::isfinite(d)) return formatNumber(Currency{}, pattern);
    return layOut(d < 0, QString::number(std::fabs(d), 'f', 0), QString(decimalPlaces(pattern), u'0'), pattern);
}

QString normalizeNumberText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９') out += QChar(u'0' + (u - u'０'));
        else if (u == u'－' || u == u'−' || u == u'ー' || u == u'‐') out += u'-';
        else if (u == u'＋') out += u'+';
        else if (u == u'，' || u == u'、') out += u',';
        else if (u == u'．' || u == u'。') out += u'.';
        else if (u == u'　') out += u' ';
        else out += c;
    }
    return out;
}

bool parseAmount(const QString& text, Currency& value) {
    QString t = normalizeNumberText(text);
    t.remove(u',');
    bool ok = false;
    const Currency c = valCurrency(t, &ok);
    if (!ok) return false;
    value = c;
    return true;
}

bool parseAmountYen(const QString& text, qint64& yen) {
    Currency c;
    if (!parseAmount(text, c)) return false;
    yen = c.toYenRounded();
    return true;
}

QString amountTooLargeMessage() { return QStringLiteral("金額が大きすぎます。入力できる金額は 922,337,203,685,477 円までです。"); }

QString sumTooLargeMessage(const QString& what) {
    return what + QStringLiteral("が大きすぎます。合計できる金額は 922,337,203,685,477 円までです。");
}

qint64 amountFromText(const QString& text) {
    qint64 yen = 0;
    return parseAmountYen(text, yen) ? yen : 0;
}

QString formatAmount(qint64 yen, bool zeroAsEmpty) {
    return formatNumber(yen, zeroAsEmpty ? QStringLiteral("###,###,###") : QStringLiteral("###,###,##0"));
}

QString widestAmountText() { return formatAmount(-(std::numeric_limits<qint64>::max() / Currency::Scale)); }

}  // namespace tavro

#pragma once
// Values of any kind, numbers read from texts, and number formats.
//
// Values of any kind (the helpers whose names end in _var take and return them as QVariant):
//  - Empty: the value of a variable never set, and the result of a helper that failed. It is an
//    invalid QVariant (QVariant()). Callers treat it as an empty text or as 0.
//  - Null: the database's "no value". It is a valid QVariant that holds std::nullptr_t
//    (varNull()); QVariant::isNull() is true for it and the record-set layer binds it as NULL.
//    The record-set layer hands a NULL it reads over as QVariant(), which these helpers see as
//    Empty; for the live callers (widths, fitting, splitting) both give the same result.
//  - Texts (QString), numbers (any integer kind, double, Currency) and True/False (bool).
//
// Money is never held in binary floating point: whole yen are qint64, amounts with decimals are
// Currency (fixed point, four decimal places).
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

namespace tavro {

// Fixed-point amount with four decimal places (value × 10000 in an integer).
struct Currency {
    static constexpr qint64 Scale = 10000;
    qint64 scaled = 0;

    static Currency fromYen(qint64 yen) { return Currency{yen * Scale}; }
    bool operator==(const Currency&) const = default;
    // Whole yen, halves to the even neighbour.
    qint64 toYenRounded() const;
    // Decimal text without trailing zeros ("12", "-1.5").
    QString toString() const;
    double toDouble() const { return double(scaled) / double(Scale); }
};

QVariant varNull();
bool isVarNull(const QVariant& v);   // Null (see above)
bool isVarEmpty(const QVariant& v);  // Empty (see above)
bool isVarText(const QVariant& v);
bool isVarNumber(const QVariant& v);  // integer kinds, double, Currency

// The text form of a value: a text as it is, a number in its shortest decimal form, True/False
// as "True"/"False", Null and Empty as the empty text. ok is false for a value that has no text
// form (a list, a map, ...).
QString varText(const QVariant& v, bool* ok = nullptr);

// True when the value is a number, True/False, Empty, or a text that is a whole number in
// decimal form once blanks around it are trimmed (sign, digits, one ".", exponent).
bool isNumeric(const QVariant& v);
// The number of a numeric value (see isNumeric); 0 for anything else.
double varNumber(const QVariant& v);

// The number a text starts with (blanks are skipped, then sign, digits, ".", exponent); a text
// that starts with no number gives 0.
double valPrefix(const QString& text);
// A number typed into an entry box for a stored field, read the one way every entry window reads
// it (typedNumber): the number the text starts with, and whether the text is that number whole.
struct TypedNumber {
    // The longest leading part of the text that reads as a decimal number: an optional sign,
    // digits and at most one decimal point. 0 when the text starts with no number; a number
    // longer than a double holds is infinite, which no field's range holds (it is never capped).
    double value = 0;
    // Nothing but blanks typed: the field's empty value.
    bool blank = true;
    // The text is that number and nothing else (blanks around it aside), or blank. False for
    // anything after the number (letters, a unit, an exponent "5e2", a second point, a blank
    // inside it) and for a text that starts with no number ("-", "abc"): such a text is refused,
    // never stored as the number it starts with.
    bool whole = true;
    // The number as a whole number exactly, when it is one (its fraction, if any, all zeros) and
    // 64 bits hold it (0 for a blank text): beyond 2^53 a double tells no two neighbours apart.
    std::optional<qint64> integer = 0;
};
// Blanks before the number are skipped, and the full-width forms the input method types are
// taken (normalizeNumberText); an exponent, a blank or a thousands separator ends the number
// ("5e2" is 5 and not whole; "1,500" is 1 and not whole: boxes that show separators read them
// with typedGroupedNumber).
TypedNumber typedNumber(const QString& text);
// typedNumber of a box that shows thousands separators: the separators of the number's whole
// part are read through where they stand as separators (the full-width one too: "1,350" is 1350,
// whole); a comma anywhere else is no separator ("1,,2", ",5", "1,5" and "12,34" are no numbers
// whole).
TypedNumber typedGroupedNumber(const QString& text);
// The part of the text that reading takes, half-width ("-12.5" of " －12.5e3円"); empty when the
// text starts with no number.
QString typedNumberText(const QString& text);
// The same for typedGroupedNumber, without its thousands separators ("-1500" of "－１，５００").
QString typedGroupedNumberText(const QString& text);
// The number a text starts with as valPrefix reads it, exact to four decimal places (halves to
// even), for amounts. A number beyond the Currency range gives 0 with ok false; it is never capped.
Currency valCurrency(const QString& text, bool* ok = nullptr);

// A 16-bit or 32-bit whole number from a number: nearest whole number, halves to the even
// neighbour. ok is false when the result does not fit.
qint16 toInt16(double value, bool* ok = nullptr);
qint32 toInt32(double value, bool* ok = nullptr);
// A whole number from a value of any kind (numbers, numeric texts, Empty → 0); ok is false for
// Null, non-numeric texts and numbers out of range.
qint32 varToInt32(const QVariant& v, bool* ok = nullptr);

// Number formats with the placeholders "0" (digit, always written), "#" (digit when there is
// one), "," (thousands separators when it stands among the integer placeholders) and "."
// (decimal point): formatNumber(1234567, "###,###,##0") is "1,234,567", formatNumber(0,
// "###,###,###") is "", formatNumber(5, "00") is "05". Other characters before and after the
// placeholders are written as they stand. Decimals beyond the pattern are rounded half away
// from zero.
QString formatNumber(qint64 value, const QString& pattern);
QString formatNumber(const Currency& value, const QString& pattern);
// A number as the database handed it over (any integer kind, double, Currency or numeric text)
// laid out by a pattern with its stored value: exactly, to four decimal places, within the
// amount type; beyond it (an amount of older data) as the whole number it is, never wrapped,
// capped or emptied. Null, Empty and a text that is no number count as 0.
QString formatStoredNumber(const QVariant& value, const QString& pattern);

// A number text as typed through the input method, in the half-width form the number helpers
// read: full-width digits, signs (－ − ー ＋), commas (， 、), points (． 。) and the full-width
// blank become 0-9, "-", "+", ",", "." and " "; every other character stays.
QString normalizeNumberText(const QString& text);

// An amount typed by the user ("１２３", "-1,500", "1,234,567円", "１、０００。５"): the text is
// normalised (normalizeNumberText), its commas removed, and the number it starts with is read
// exactly to four decimal places (a text that starts with no number is 0). Returns false, and
// leaves value as it was, when the number lies beyond the amount type (Currency,
// ±922,337,203,685,477.5807): such an amount is refused with amountTooLargeMessage(), never cut.
bool parseAmount(const QString& text, Currency& value);
// The same in whole yen (halves to even).
bool parseAmountYen(const QString& text, qint64& yen);
// The message that refuses an amount beyond the amount type.
QString amountTooLargeMessage();
// The message that refuses a sum beyond the amount type: "<what>が大きすぎます。…".
QString sumTooLargeMessage(const QString& what);
// parseAmountYen without the refusal: 0 for a number beyond the amount type. For texts already
// accepted by parseAmount (the entry boxes refuse the rest as they are typed).
qint64 amountFromText(const QString& text);
// The amount format of the entry fields and lists: whole yen with thousands separators,
// "###,###,##0", or "###,###,###" when zeroAsEmpty (0 written as the empty text).
QString formatAmount(qint64 yen, bool zeroAsEmpty = false);
// The widest text of a whole amount in that format, "-922,337,203,685,477": a label or cell that
// shows amounts is made at least this wide, so that none is ever cut.
QString widestAmountText();

}  // namespace tavro

Q_DECLARE_METATYPE(tavro::Currency)

#pragma once
// The range of a stored number field, taken from the field's type (or from what the field means:
// a percentage, a count, a year), and the check every window makes before it stores typed
// numbers (read by typedNumber): a text that is not one number whole, or a number its field
// cannot hold, is refused with a message (numbersFitOrSay), never clamped, wrapped, cut or
// rounded into the field.
#include "common/vbvalue.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>

namespace tavro {

// The smallest and largest whole number a field of type T holds.
struct FieldRange {
    qint64 min = 0;
    qint64 max = 0;

    template <std::integral T>
    static constexpr FieldRange of() {
        return {qint64(std::numeric_limits<T>::min()), qint64(std::numeric_limits<T>::max())};
    }
    // The numbers of type T from 0 up, for a field whose meaning has no negative (a mileage, a
    // period).
    template <std::integral T>
    static constexpr FieldRange counting() {
        return {0, qint64(std::numeric_limits<T>::max())};
    }
    bool holds(qint64 value) const { return value >= min && value <= max; }
    // A number read from a text (any size): held when it is a whole number in the range. A
    // fraction is never rounded into a whole field ("1.5" is no count, no day, no yen).
    bool holds(double value) const {
        if (!std::isfinite(value) || value != std::floor(value)) return false;
        if (value < -0x1p63 || value >= 0x1p63) return false;  // beyond every whole type
        return holds(qint64(value));
    }
};

// The range of a field of decimals (a double column), which its type does not bound as tightly
// as its meaning does: a percentage holds 0 to 100, a count any finite number.
struct DecimalRange {
    double min = 0;
    double max = 0;
    bool holds(double value) const { return std::isfinite(value) && value >= min && value <= max; }
};
inline constexpr DecimalRange kPercentRange{0.0, 100.0};
inline constexpr DecimalRange kAnyDecimal{-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
// An amount in whole yen: the whole numbers of the amount type (Currency).
inline constexpr FieldRange kAmountRange{-(std::numeric_limits<qint64>::max() / Currency::Scale),
                                         std::numeric_limits<qint64>::max() / Currency::Scale};
// The year of a date kept as "yyyy/mm/dd" (a birthday): four digits, 0 for none.
inline constexpr FieldRange kYearRange{0, 9999};

// The boxes whose typed numbers were refused, by caption and by what is wrong: texts that are not
// one number whole, fractions where the field keeps whole numbers, more decimal places than the
// field keeps, minus numbers where it keeps none, and numbers beyond what it holds. Each is said
// as what it is (numbersFitOrSay).
struct RefusedNumbers {
    QStringList notNumbers;
    QStringList outOfRange;
    QStringList notWhole;
    QStringList negative;
    QStringList notPostalCodes;  // boxes holding a part of a postal code or other text (postal::typedCode)
    QMap<int, QStringList> tooManyPlaces;  // by the decimal places the field keeps (1 to 3)

    bool none() const {
        return notNumbers.isEmpty() && outOfRange.isEmpty() && notWhole.isEmpty() && negative.isEmpty() &&
               notPostalCodes.isEmpty() && tooManyPlaces.isEmpty();
    }
    RefusedNumbers& operator+=(const RefusedNumbers& other) {
        notNumbers += other.notNumbers;
        outOfRange += other.outOfRange;
        notWhole += other.notWhole;
        negative += other.negative;
        notPostalCodes += other.notPostalCodes;
        for (auto it = other.tooManyPlaces.cbegin(); it != other.tooManyPlaces.cend(); ++it) tooManyPlaces[it.key()] += it.value();
        return *this;
    }
    // Whether a number has more decimal places than `places` (counted to the four places every
    // typed number is read to; a number too large to have any is whole).
    static bool finerThan(double value, int places) {
        if (!std::isfinite(value) || places >= 4 || std::fabs(value) >= 0x1p52) return false;
        const auto tenThousandths = static_cast<qint64>(std::llround(value * 10000));
        qint64 unit = 1;
        for (int k = places; k < 4; ++k) unit *= 10;
        return tenThousandths % unit != 0;
    }
    // A number (read whole) that its field does not hold, filed by what is wrong with it: a
    // fraction where the field keeps whole numbers (places 0), more decimal places than it keeps,
    // a minus number where its smallest is 0 or more, else a number beyond its range.
    void refuse(double value, double min, int places, const QString& caption) {
        if (places == 0 && std::isfinite(value) && value != std::floor(value)) notWhole << caption;
        else if (places > 0 && finerThan(value, places)) tooManyPlaces[places] << caption;
        else if (value < 0 && min >= 0) negative << caption;
        else outOfRange << caption;
    }
    void refuse(double value, const FieldRange& range, const QString& caption) {
        refuse(value, double(range.min), 0, caption);
    }
    // Each caption named once.
    void removeDuplicates() {
        for (QStringList* l : {&notNumbers, &outOfRange, &notWhole, &negative, &notPostalCodes}) l->removeDuplicates();
        for (QStringList& l : tooManyPlaces) l.removeDuplicates();
    }
    friend RefusedNumbers operator+(RefusedNumbers a, const RefusedNumbers& b) { return a += b; }
};

// Numbers collected from a window's boxes into the fields of a record: each goes into its field
// only when it was typed as one number whole and the field's type (or range) holds it; the
// captions of the others are kept for one message. A blank box gives the field 0.
class FieldNumbers {
public:
    // A number typed for a whole-number field: in the range of its type, or in a narrower range
    // of its meaning.
    template <std::integral T>
    void take(T& field, const TypedNumber& typed, const QString& caption) {
        take(field, typed, FieldRange::of<T>(), caption);
    }
    template <std::integral T>
    void take(T& field, const TypedNumber& typed, const FieldRange& range, const QString& caption) {
        const FieldRange held{std::max(range.min, FieldRange::of<T>().min), std::min(range.max, FieldRange::of<T>().max)};
        if (!typed.whole) {
            m_refused.notNumbers << caption;
        } else if (typed.integer) {
            // Digit for digit: a double would take a neighbour of a number beyond 2^53.
            if (held.holds(*typed.integer)) field = T(*typed.integer);
            else m_refused.refuse(double(*typed.integer), held, caption);
        } else if (std::fabs(typed.value) < 0x1p53) {
            take(field, typed.value, range, caption);
        } else if (std::fabs(typed.value) < 0x1p63) {
            m_refused.notWhole << caption;  // a fraction: whole numbers this large read exactly above
        } else {
            m_refused.outOfRange << caption;
        }
    }
    // A number typed for a field of decimals.
    template <std::floating_point T>
    void take(T& field, const TypedNumber& typed, const DecimalRange& range, const QString& caption) {
        if (!typed.whole) m_refused.notNumbers << caption;
        else take(field, typed.value, range, caption);
    }

    // A number already read (an amount box's amount, a computed number).
    template <std::integral T>
    void take(T& field, qint64 value, const QString& caption) {
        if (FieldRange::of<T>().holds(value)) field = T(value);
        else m_refused.refuse(double(value), FieldRange::of<T>(), caption);
    }
    template <std::integral T>
    void take(T& field, double value, const QString& caption) {
        take(field, value, FieldRange::of<T>(), caption);
    }
    template <std::integral T>
    void take(T& field, double value, const FieldRange& range, const QString& caption) {
        const FieldRange held{std::max(range.min, FieldRange::of<T>().min), std::min(range.max, FieldRange::of<T>().max)};
        if (held.holds(value)) field = T(std::nearbyint(value));
        else m_refused.refuse(value, held, caption);
    }
    template <std::floating_point T>
    void take(T& field, double value, const DecimalRange& range, const QString& caption) {
        if (range.holds(value)) field = T(value);
        else m_refused.refuse(value, range.min, 4, caption);
    }

    // Every caption refused, in the order taken.
    const RefusedNumbers& refused() const { return m_refused; }

private:
    RefusedNumbers m_refused;
};

}  // namespace tavro

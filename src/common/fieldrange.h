#pragma once
// The range of a stored number field, taken from the field's type (or, for decimals, from what
// the field means), and the check every window makes before it stores typed numbers (read by
// typedNumber): a number its field cannot hold is refused with a message (numbersFitOrSay), never
// clamped, wrapped or rounded into the field.
#include <QString>
#include <QStringList>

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
    bool holds(qint64 value) const { return value >= min && value <= max; }
    // A number read from a text (any size): whole to the nearest, a half to the even neighbour.
    bool holds(double value) const {
        if (!std::isfinite(value)) return false;
        const double whole = std::nearbyint(value);
        if (whole < -0x1p63 || whole >= 0x1p63) return false;  // beyond every whole type
        return holds(qint64(whole));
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

// Numbers collected from a window's boxes into the fields of a record: each goes into its field
// only when the field's type (or, for decimals, its range) holds it; the captions of the others
// are kept for one message.
class FieldNumbers {
public:
    template <std::integral T>
    void take(T& field, qint64 value, const QString& caption) {
        if (FieldRange::of<T>().holds(value)) field = T(value);
        else m_outOfRange << caption;
    }
    template <std::integral T>
    void take(T& field, double value, const QString& caption) {
        if (FieldRange::of<T>().holds(value)) field = T(std::nearbyint(value));
        else m_outOfRange << caption;
    }
    template <std::floating_point T>
    void take(T& field, double value, const DecimalRange& range, const QString& caption) {
        if (range.holds(value)) field = T(value);
        else m_outOfRange << caption;
    }
    // The captions of the numbers their fields cannot hold, in the order taken.
    const QStringList& outOfRange() const { return m_outOfRange; }

private:
    QStringList m_outOfRange;
};

}  // namespace tavro

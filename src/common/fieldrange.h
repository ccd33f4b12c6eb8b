#pragma once
// The range of a stored number field, taken from the field's type, and the check every window
// makes before it stores typed numbers: a number its field cannot hold is refused with a message
// (numbersFitOrSay), never clamped, wrapped or rounded into the field.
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

// Numbers collected from a window's boxes into the fields of a record: each goes into its field
// only when the field's type holds it; the captions of the others are kept for one message.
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
    // The captions of the numbers their fields cannot hold, in the order taken.
    const QStringList& outOfRange() const { return m_outOfRange; }

private:
    QStringList m_outOfRange;
};

}  // namespace tavro

#include "common/numberedit.h"

#include "common/entrywidgets.h"
#include "platform/msgbox.h"

#include <QFocusEvent>
#include <QRegularExpression>

#include <algorithm>

namespace tavro {

namespace {
// A text the user may have typed on the way to a number: a sign, digits (with separators) and
// at most one point, any of them still missing.
bool numberSoFar(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9,]*\\.?[0-9]*$"));
    return number.match(normalizeNumberText(text).trimmed()).hasMatch();
}
}  // namespace

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setBoxKind(this, BoxKind::Number);
    setValue(Currency{});
    // What the user types or pastes stays one number: anything else is refused with a beep, the
    // box keeps its text and the cursor stays where the key was typed. (Qt reports textChanged
    // before textEdited.)
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_refusing || numberSoFar(text)) return;
        m_refusing = true;
        takeBackEdit(this, m_accepted);
        setModified(true);  // still the clerk's typing, read as the box is left
        m_refusing = false;
        Beep();
    });
    // A number beyond the amount type is refused as it is typed or set: the box keeps the text
    // it had, and says why.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_refusing) return;
        Currency c;
        if (parseAmount(text, c)) {
            // A text the window puts in (not typed: isModified) is the box's own, whatever it
            // holds: its number from now on, and what a refused edit takes the box back to.
            const bool windows = !isModified();
            if (numberSoFar(text) || windows) m_accepted = text;  // (a typed letter is refused below)
            if (windows) m_held = text;
            return;
        }
        m_refusing = true;
        takeBackEdit(this, m_accepted);
        m_refusing = false;
        MsgBox(amountTooLargeMessage(), vbExclamation, {}, this);
    });
}

void NumberEdit::setDisplayFormat(const QString& pattern) {
    const Currency v = value();
    m_format = pattern;
    // (A text being refused as the box is left stays until the refusal has said so.)
    if (!hasFocus() && held(text())) setValue(v);
}

void NumberEdit::setField(const QString& caption, double min, double max, int places) {
    m_caption = caption;
    m_min = min;
    m_max = max;
    m_places = std::clamp(places, 0, 4);
    if (!held(m_held)) m_held.clear();
}

bool NumberEdit::held(const QString& text, Currency* value) const {
    Currency c;
    if (!text.trimmed().isEmpty()) {
        // One reading: the separators only where they part the thousands.
        if (!typedGroupedNumber(text).whole || !parseAmount(typedGroupedNumberText(text), c)) return false;
    }
    qint64 unit = 1;
    for (int k = m_places; k < 4; ++k) unit *= 10;
    if (c.scaled % unit != 0) return false;
    const double v = c.toDouble();
    if (v < m_min || v > m_max) return false;
    if (value) *value = c;
    return true;
}

bool NumberEdit::holdsTyped() const { return held(text()); }

Currency NumberEdit::value() const {
    Currency c;
    if (held(text(), &c) || held(m_held, &c)) return c;
    // A text the window put in that is no number whole ("12abc", "3mm", a stored margin): the
    // number it starts with, as such a text has always been read; 0 for one that starts with none.
    if (held(typedGroupedNumberText(m_held), &c)) return c;
    return Currency{};
}

void NumberEdit::setValue(const Currency& value) {
    if (m_format.isEmpty()) {
        setText(value.toString());
    } else {
        // A format that writes no digit for the value ("##.#" for 0 gives ".") shows an empty box.
        const QString shown = formatNumber(value, m_format);
        setText(std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); }) ? shown : QString());
    }
    m_held = text();  // what the window puts in the box is its number
}

void NumberEdit::focusInEvent(QFocusEvent* event) {
    if (!isModified()) m_held = text();  // what the window put in the box, however it put it
    QLineEdit::focusInEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
    // Passing through is no change: a box that still holds what the window put in it (not typed
    // into since, isModified) is not read, so a stored text stays as it is, whatever it holds.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason && isModified()) {
        // A number the field cannot hold is refused, by the field's name; the box takes back its
        // last number. Then the number is shown in the display format.
        if (!held(text())) {
            RefusedNumbers refused;
            const QString caption = m_caption.isEmpty() ? QStringLiteral("数値") : m_caption;
            const TypedNumber typed = typedGroupedNumber(text());
            if (typed.whole) refused.refuse(typed.value, m_min, m_places, caption);
            else refused.notNumbers << caption;
            numbersFitOrSay(refused, this);
            if (!held(m_held)) {
                setText(m_held);  // the window's text back as it stood (a stored text that is no number)
                QLineEdit::focusOutEvent(event);
                return;
            }
        }
        setValue(value());  // the number the box now holds, in the display format
    }
    QLineEdit::focusOutEvent(event);
}

}  // namespace tavro

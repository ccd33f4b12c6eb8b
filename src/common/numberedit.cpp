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
    // box keeps its text. (Qt reports textChanged before textEdited.)
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_refusing || numberSoFar(text)) return;
        m_refusing = true;
        setText(m_accepted);
        m_refusing = false;
        Beep();
    });
    // A number beyond the amount type is refused as it is typed or set: the box keeps the text
    // it had, and says why.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_refusing) return;
        Currency c;
        if (parseAmount(text, c)) {
            if (numberSoFar(text)) m_accepted = text;  // (a typed letter is refused below)
            return;
        }
        m_refusing = true;
        setText(m_accepted);
        m_refusing = false;
        MsgBox(amountTooLargeMessage(), vbExclamation, {}, this);
    });
}

void NumberEdit::setDisplayFormat(const QString& pattern) {
    const Currency v = value();
    m_format = pattern;
    if (!hasFocus()) setValue(v);
}

Currency NumberEdit::value() const {
    Currency c;
    if (!parseAmount(text(), c)) return Currency{};
    return c;
}

void NumberEdit::setValue(const Currency& value) {
    if (m_format.isEmpty()) {
        setText(value.toString());
        return;
    }
    // A format that writes no digit for the value ("##.#" for 0 gives ".") shows an empty box.
    const QString shown = formatNumber(value, m_format);
    setText(std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); }) ? shown : QString());
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
    // Shown in the display format once the user is done typing.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) setValue(value());
    QLineEdit::focusOutEvent(event);
}

}  // namespace tavro

#include "common/readingcapture.h"

#include "common/bytetext.h"
#include "common/kanareading.h"
#include "platform/typedboxes.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace tavro {

ReadingCapture::ReadingCapture(QLineEdit* name, QLineEdit* reading, QObject* parent)
    : QObject(parent), m_name(name), m_reading(reading), m_lastName(name->text()) {
    m_yomi.clear();
    m_name->installEventFilter(this);
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& t) { nameChanged(t); });
}

void ReadingCapture::setName(const QString& name) {
    m_settingName = true;
    m_name->setText(name);
    m_settingName = false;
    m_lastName = m_name->text();
    m_composing.clear();
    m_lastPreedit.clear();
    rederive();
}

void ReadingCapture::rederive() {
    m_yomi.assignReading(charCount(m_name->text()), m_reading->text());
    m_yomi.YomiCaret = static_cast<qint16>(charCount(m_name->text().left(m_name->cursorPosition())));
}

void ReadingCapture::nameChanged(const QString& text) {
    if (m_settingName) return;
    const QString reading = m_yomi.YomiCapture.trimmed().isEmpty() ? QStringLiteral(" ") : m_yomi.YomiCapture;
    const bool show = m_yomi.followEdit(m_lastName, text, m_name->cursorPosition(), reading);
    m_lastName = text;
    // The reading is worked out from the name as the clerk types it: the clerk's typing too.
    if (show) fillFromTyping(m_reading, m_yomi.join(), {m_name});
}

bool ReadingCapture::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_name) return false;
    if (event->type() == QEvent::InputMethod) {
        // A segment that never showed a pre-edit spelling a reading (letters typed as they are)
        // takes its last pre-edit text.
        const auto* ime = static_cast<QInputMethodEvent*>(event);
        const QString preedit = ime->preeditString();
        if (!ime->commitString().isEmpty()) {
            const QString reading = m_composing.isEmpty() ? toHalfWidthKatakana(m_lastPreedit) : m_composing;
            m_yomi.YomiCapture = reading.isEmpty() ? QStringLiteral(" ") : reading;
            // What the pre-edit still holds begins the next segment.
            m_composing = preeditReading(preedit);
            m_lastPreedit = preedit;
        } else if (preedit.isEmpty()) {
            m_composing.clear();  // composition ended without a commit
            m_lastPreedit.clear();
        } else {
            const QString reading = preeditReading(preedit);
            if (!reading.isEmpty()) m_composing = reading;
            m_lastPreedit = preedit;
        }
    } else if (event->type() == QEvent::FocusIn && m_name->text().isEmpty()) {
        m_yomi.clear();
    }
    return false;
}

}  // namespace tavro

/*
 * Tracks which customer a window works on. When a Deleted change arrives for that customer code,
 * it shows a red notice in a line kept for it from the start, disables the store and print
 * commands, and calls markedGone. take resets all of this for a new code.
 */
#include "customers/handedcustomer.h"

#include "customers/kokyaku.h"
#include "shell/recordchanges.h"

#include <QLabel>

namespace tavro::customers {

HandedCustomer::HandedCustomer(QWidget* window, QLabel* notice, QList<QWidget*> commands, QString notDone)
    : m_window(window), m_notice(notice), m_commands(std::move(commands)), m_notDone(std::move(notDone)) {
    m_notice->setObjectName(QStringLiteral("lblGone"));
    m_notice->setStyleSheet(QStringLiteral("color: red;"));
    // Its line is kept for it from the start: the notice shown later moves no command.
    QSizePolicy keep(QSizePolicy::Ignored, QSizePolicy::Fixed);
    keep.setRetainSizeWhenHidden(true);
    m_notice->setSizePolicy(keep);
    m_notice->setFixedHeight(m_notice->fontMetrics().height());
    m_notice->hide();
    listenToChanges(m_notice, [this](const RecordChanges& changes) {
        // m_code is read when the change arrives, so the listener always follows whatever take set
        // last.
        const auto c = changes.last(RecordKind::Customer, m_code);
        if (c && c->what == RecordChange::Deleted) markGone();
    });
}

void HandedCustomer::take(qint32 code) {
    m_code = code;
    m_gone = false;
    m_notice->hide();
    for (QWidget* w : m_commands) w->setEnabled(true);
}

void HandedCustomer::markGone() {
    m_gone = true;
    m_notice->setText(goneText(RecordKind::Customer, m_code) + m_notDone);
    m_notice->show();
    for (QWidget* w : m_commands) w->setEnabled(false);
    if (markedGone) markedGone();
}

bool HandedCustomer::refuses(const QString& notDone) const {
    // A code of 0 or below means no customer is known, so nothing is refused.
    if (m_code <= 0) return false;
    return saysDeleted(m_code, m_window, notDone);
}

}  // namespace tavro::customers

#pragma once
// The customer a window works on: the one it was handed (the console's current customer when it
// wrote a hand-off file) or the one it shows. A customer deleted in another window while the
// window is open is said in the window's notice, in place, and its commands that store or print
// for it are disabled; a command that would still store or print for it says so and does nothing.
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

class QLabel;
class QWidget;

namespace tavro::customers {

class HandedCustomer {
public:
    // notice: the label that says the customer was deleted (hidden until then), after what is not
    // done for it ("この顧客の印刷はできません。"); commands: the buttons that store or print for
    // the customer.
    HandedCustomer(QWidget* window, QLabel* notice, QList<QWidget*> commands, QString notDone);

    // The customer of the hand-off just read, or now shown (0: none known); the notice goes and
    // the commands come back.
    void take(qint32 code);
    qint32 code() const { return m_code; }
    bool gone() const { return m_gone; }

    // Before a command stores or prints for the customer: true, after saying so ("顧客コード 1 は
    // 削除されています。" and what is not done), when it was deleted.
    bool refuses(const QString& notDone) const;

    // Called once the notice says the customer was deleted (the window's own part: a balance
    // that no longer stands, ...).
    std::function<void()> markedGone;

private:
    void markGone();

    QWidget* m_window;
    QLabel* m_notice;
    QList<QWidget*> m_commands;
    QString m_notDone;
    qint32 m_code = 0;
    bool m_gone = false;
};

}  // namespace tavro::customers

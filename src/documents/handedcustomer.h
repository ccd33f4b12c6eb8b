#pragma once
// The customer a document window prints for: the one whose hand-off file it read (the console's
// current customer when it wrote Syaken.vsg). A customer deleted in another window while the
// document is open is said in the window's notice and its print commands are disabled; a command
// that would still store or print for it says so and does nothing.
#include <QList>
#include <QString>
#include <QtGlobal>

class QLabel;
class QWidget;

namespace tavro::documents {

class HandedCustomer {
public:
    // notice: the label that says the customer was deleted (hidden until then); commands: the
    // buttons that store or print for the customer.
    HandedCustomer(QWidget* window, QLabel* notice, QList<QWidget*> commands);

    // The customer of the hand-off just read (0: none known); the notice goes and the commands
    // come back.
    void take(qint32 code);
    qint32 code() const { return m_code; }
    bool gone() const { return m_gone; }

    // Before a command stores or prints for the customer: true, after saying so ("顧客コード 1 は
    // 削除されています。" and what is not done), when it was deleted.
    bool refuses(const QString& notDone) const;

private:
    void markGone();

    QWidget* m_window;
    QLabel* m_notice;
    QList<QWidget*> m_commands;
    qint32 m_code = 0;
    bool m_gone = false;
};

}  // namespace tavro::documents

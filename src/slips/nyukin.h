#pragma once
// The payment window "入金処理": a customer's payments, nine rows scrolling over the list held in
// memory (date, method, amount), with the customer's balance as the payments are typed. "登録"
// replaces the customer's stored payments with the list's entries, in list order.
//
// The customer is the window's own: picked from its list (or given by a customer window at
// opening), never read back from the process-wide picker value, which other windows rewrite
// while this one is open.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <array>
#include <memory>
#include <optional>

#include "common/entrywidgets.h"
#include "common/scrollentrylist.h"

namespace tavro {
class RecordChanges;
}
namespace tavro::customers {
class HandedCustomer;
}

class Nyukin : public QDialog {
public:
    static constexpr int Rows = 9;

    Nyukin();
    ~Nyukin() override;

    QComboBox* kokyaku = nullptr;
    QLabel* Zankin = nullptr;
    std::array<tavro::EraDateBox*, Rows> Ddate{};
    std::array<QComboBox*, Rows> Kubun{};
    std::array<tavro::AmountBox*, Rows> Kin{};
    QScrollBar* Vs = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblMess = nullptr;
    QLabel* lblGone = nullptr;  // says the customer chosen was deleted by another window
    QPushButton* Command3 = nullptr;  // 削除
    QPushButton* Command2 = nullptr;  // 登録
    QPushButton* Command1 = nullptr;  // 戻る

    tavro::ScrollEntryList& list() { return *m_list; }
    qint32 customer() const { return m_customer; }
    qint64 billedTotal() const { return m_billed; }

    // Leaving the customer box: the customer its text names, with the stored payments; the
    // customer handed at opening while the box still shows the name it was handed with. The
    // customer already chosen is no change: its entries stay as typed.
    void kokyaku_LostFocus();
    // A customer picked from the box's list: loaded at once, whether the box had the focus or
    // not (a message box closed with no window manager gives it back to nobody).
    void kokyaku_Click(int index);
    void showBalance();
    void Command3_Click();
    void Command2_Click();
    // 戻る: payments typed or deleted and not stored are given up only when the clerk says so.
    void Command1_Click();
    // Closed by the close box or Esc the window is unloaded, as by 戻る (asking as it does): the
    // next opening starts afresh on the current customer.
    void reject() override;
    void done(int r) override;
    // Whether the list holds payments typed or deleted and not stored (the box being left counts).
    bool holdsTyping();
    // Asked for again while open (F7 of the console): true when it is to be made afresh on the
    // customer current now (g_KokyakuCode). With none current, or with the customer it shows, it
    // stays as it stands; over payments typed or deleted and not stored it asks first, and stays
    // on No.
    bool yieldsToHanded();
    // What other windows stored, as the change notice tells it, followed without giving up what
    // the clerk typed: the customers named offered as stored now (the box following a rename of
    // the chosen one while it shows its name), the chosen customer's balance as stored now.
    // The customers named are read in one statement, however many (NamedKeys), no other;
    // another customer's slips and payments cost nothing. The chosen customer deleted is said in place: no balance is shown for it, and the
    // payments typed for it stay on screen but are stored for no one.
    void followStored(const tavro::RecordChanges& changes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readCustomers();
    // Shows the payments of the customer chosen (0: none) in place of those shown. The payments
    // shown for a customer, typed and not stored, are given up only when the clerk says so: on
    // No the box names that customer again, and false. Payments typed while no customer was
    // chosen stay, after the chosen customer's stored ones, to be stored for it.
    bool chooseCustomer(qint32 chosen);
    // Whether the clerk lets the typing go to do this ("閉じます"); true without typing.
    bool mayGiveUpTypingTo(const QString& doing);
    void followCustomers(const QList<qint64>& codes);
    // The row of the customer list at or after this code (the list is in code order), from the
    // row `from` on (every row before it holds a lower code).
    int customerRow(qint64 code, int from = 0) const;
    // The chosen customer's billed total read again, and the balance shown.
    void rereadBilled();
    void load(const QList<tavro::ScrollEntryList::Entry>& kept = {});
    void clearAll();

    tavro::ScrollEntryList* m_list = nullptr;
    qint32 m_customer = 0;
    // The name the box was filled with at a customer-bound opening (none once the user chose
    // through the box).
    std::optional<QString> m_handedName;
    QString m_shownName;  // what the box showed when the customer's payments were shown
    qint64 m_billed = 0;
    int m_lastRow = -1;
    QList<tavro::ScrollEntryList::Entry> m_loadedEntries;  // the payments as read, before any typing
    std::unique_ptr<tavro::customers::HandedCustomer> m_chosen;  // the customer chosen, said when deleted
};

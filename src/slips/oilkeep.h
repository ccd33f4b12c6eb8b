#pragma once
// The oil-keep register "オイルキープ": per customer, the engine oil the shop keeps for the
// customer, line by line (date, vehicle, mileage, oil, unit price, quantity kept, quantity used),
// with the balance of each oil. Ten rows scroll over the customer's lines held in memory;
// "登録" replaces the customer's stored lines with those that keep or use a quantity.
// Quantities are held in tenths, exactly as typed (4.0 is 40, 3.5 is 35).
#include "common/numberedit.h"
#include "common/scrollentrylist.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QScrollBar>

#include <array>

// A date box: the date as yy/mm/dd, its value yyyymmdd (0 for none, shown empty). A text that
// is no date is refused with a message when the box is left; the box keeps its last date.
class OilKeepDateBox : public QLineEdit {
public:
    explicit OilKeepDateBox(QWidget* parent = nullptr);
    // The date typed now (yy/mm/dd, yymmdd or yyyy/mm/dd); 0 for an empty box; the last date
    // while the text is no date.
    qint32 value() const;
    void setValue(qint32 yyyymmdd);

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    // The date of a text: 0 for an empty text, -1 for a text that is no date.
    static qint32 dateOf(const QString& text);
    qint32 m_value = 0;
};

class OilKeep : public QDialog {
public:
    static constexpr int Rows = 10;

    explicit OilKeep(QWidget* parent = nullptr);

    QComboBox* Kokyaku = nullptr;
    std::array<OilKeepDateBox*, Rows> DenDate{};
    std::array<QComboBox*, Rows> Syamei{};
    std::array<tavro::NumberEdit*, Rows> Soukou{};
    std::array<QComboBox*, Rows> Oil{};
    std::array<QLabel*, Rows> Kin{};
    std::array<tavro::NumberEdit*, Rows> Keep{};
    std::array<tavro::NumberEdit*, Rows> Kokan{};
    std::array<QLabel*, 3> Mei{};
    std::array<QLabel*, 3> Kei{};
    QScrollBar* Vs = nullptr;
    QPushButton* Command2 = nullptr;  // 登録
    QPushButton* Command1 = nullptr;  // 戻る

    tavro::ScrollEntryList& list() { return *m_list; }
    // The customer whose lines are in the list (0: none chosen).
    qint32 customer() const { return m_customer; }

    // Leaving the customer box: the customer's vehicles and stored lines.
    void Kokyaku_LostFocus();
    void ps_KeepShow();
    void ps_KeepClear();
    void ps_KeepTotal();
    void Command2_Click();
    void Command1_Click();
    // Whether the lines hold typing not stored since the customer's lines were read or stored.
    bool holdsTyping();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // 戻る, the close box, Esc and the frame's closing: lines not stored are given up only on Yes.
    void reject() override;

private:
    void readOils();
    void readCustomers();
    void showPrice(int row, qint64 price);

    QList<qint64> m_prices;  // unit prices of the oils, in list order
    qint32 m_customer = 0;
    int m_shownIndex = -1;  // the customer box's entry whose lines are shown
    QList<tavro::ScrollEntryList::Entry> m_shownEntries;  // the lines as read or stored
    bool mayGiveUpTypingTo(const QString& doing);
    tavro::ScrollEntryList* m_list = nullptr;
};

#pragma once
// The small customer form "顧客の登録": a customer registered or changed with a few columns only
// (name, reading, postal code, address, telephone and fax, closing day, billing start and end,
// opening balance). Opened modally (by name "Kokyaku" through the window registry); each showing
// loads it afresh.
//
// The name's reading is captured as it is typed through the input method, and a telephone number
// laid out when its box is left, as the customer editor does. "登録" writes these columns into the
// customer's row (added when missing); the row's other columns keep their data. After every reset the code box holds the next free code, which is
// also g_KokyakuCode.
#include "shell/postalcode.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {
class ChangeWatch;
class EraDateBox;
class KeyChain;
class ReadingCapture;
}  // namespace tavro

class Kokyaku : public QDialog {
public:
    explicit Kokyaku(QWidget* parent = nullptr);

    // Controls.
    QLineEdit* KokyakuCode = nullptr;  // number
    QLineEdit* KokyakuName = nullptr;
    QLineEdit* Kana = nullptr;
    QLineEdit* Mail = nullptr;  // postal code
    QLineEdit* Add1 = nullptr;
    QLineEdit* Add2 = nullptr;
    QLineEdit* Tel = nullptr;
    QLineEdit* Fax = nullptr;
    QLineEdit* Sime = nullptr;  // closing day (number)
    QLabel* SimeMei = nullptr;
    tavro::EraDateBox* Sdate = nullptr;
    tavro::EraDateBox* Edate = nullptr;
    QLineEdit* ZanKin = nullptr;  // opening balance (number)
    QLabel* MaxSu = nullptr;      // the highest stored code
    QPushButton* Command4 = nullptr;  // ▼
    QPushButton* Command6 = nullptr;  // 新規
    QPushButton* Command2 = nullptr;  // 削除
    QPushButton* Command3 = nullptr;  // 登録
    QPushButton* Command5 = nullptr;  // 中止
    QPushButton* Command1 = nullptr;  // 戻る

    void ps_ClearData();
    void ps_SetNewCode();
    void ps_KokyakuGet();

    // The closing day's name: " 20日締", "月末締", "随時", or "" for none.
    static QString closingDayName(int day);
    // The billing start and end (yyyymmdd) for closing day n (1 to 29) seen on `today`; a day
    // past the month's end gives that month's last day.
    static std::pair<qint32, qint32> billingPeriod(int n, const QDate& today);

    void Command1_Click();  // 戻る
    void Command2_Click();  // 削除
    void Command3_Click();  // 登録
    void Command4_Click();  // ▼
    void Command5_Click();  // 中止
    void Command6_Click();  // 新規

    // Whether the boxes hold typing not stored since the form was emptied, showed a customer or
    // stored one (the code box, which chooses the customer, aside).
    bool holdsTyping() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // 戻る, the close box and Esc: typing not stored is given up only on Yes.
    void reject() override;

private:
    void Sime_LostFocus();
    // A telephone number typed, laid out as the customer editor lays it out (a stored one only
    // passed through keeps its form).
    void layOutPhone(QLineEdit* phone);
    bool save();
    // Before typing not stored is given up to do something else: true with none, else whether the
    // clerk gives it up (No the default).
    bool mayGiveUpTypingTo(const QString& doing);
    // The boxes as they stand hold nothing typed; the code they show is the customer's.
    void settleTyping();
    QStringList m_shownBoxes;
    QString m_shownCode;

    tavro::KeyChain* m_chain = nullptr;
    tavro::ReadingCapture* m_reading = nullptr;  // the name's reading, captured as the name is typed
    tavro::ChangeWatch* m_phones = nullptr;      // the telephone boxes as last shown or laid out
    qint32 m_thisMonth = 0;  // yyyymm00
    tavro::postal::ShownCode m_mail;  // the customer's stored postal code and the box as shown
};

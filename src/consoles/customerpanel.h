#pragma once
// The customer half of the two consoles: the boxes of one 顧客マスター row, put on screen from
// g_Kokyaku and collected back into it, with the next-code step, the era list and the delete of
// a customer with its vehicles. The consoles place the panel's boxes in their own layouts; the
// reading, writing and numbering are the customer module's (customers/kokyaku.h).
#include "common/entrywidgets.h"
#include "common/readingcapture.h"
#include "customers/kokyaku.h"
#include "shell/postalcode.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace tavro::postal {
class AddressByCode;
}

namespace tavro::consoles {

class CustomerFieldRules;

class CustomerPanel : public QObject {
public:
    // Creates the boxes as children of the form.
    explicit CustomerPanel(QWidget* form);

    QLineEdit* im_NO = nullptr;  // current code (written only)
    QLabel* SSidou = nullptr;    // highest stored code
    QLabel* lblGone = nullptr;   // says so when the customer shown was deleted elsewhere (in the top bar's free room)
    EraDateBox* KYOU = nullptr;  // today
    QLineEdit* Text1 = nullptr;  // 顧客名
    QLineEdit* txt氏名2 = nullptr;
    QLineEdit* Text2 = nullptr;  // reading
    QComboBox* SEX = nullptr;
    QLineEdit* TEL1 = nullptr;
    QLineEdit* FAX = nullptr;
    QLineEdit* KEITAI = nullptr;
    QLineEdit* YUBIN1 = nullptr;
    QLineEdit* YUBIN2 = nullptr;
    QLineEdit* Text4 = nullptr;  // 住所1
    QLineEdit* Text3 = nullptr;  // 住所2
    QLineEdit* txt_SEIREKI = nullptr;
    QComboBox* cbo_NENGO = nullptr;
    QLineEdit* txt_NEN = nullptr;
    QLineEdit* txt_TUKI = nullptr;
    QLineEdit* txt_HI = nullptr;
    QLabel* MAN = nullptr;
    QLabel* KAZOE = nullptr;
    QLineEdit* txt_KINMU_MEI = nullptr;
    QLineEdit* txtKIN_TEL = nullptr;
    QLineEdit* txtKIN_JYU = nullptr;
    QLineEdit* txt_BUKA = nullptr;
    QLineEdit* txtNAI_TEL = nullptr;
    QPlainTextEdit* txt_MEMO = nullptr;
    AmountBox* txt請求残高 = nullptr;
    EraDateBox* Im請求開始日 = nullptr;
    QLineEdit* txt締日 = nullptr;
    std::array<QLineEdit*, 4> txt請求先{};  // name, postal code, telephone, address
    AmountBox* txtKouTin = nullptr;
    QLineEdit* txt割引率 = nullptr;
    // The reading of the name typed into Text1, shown in Text2: this panel's own capture.
    ReadingCapture* reading = nullptr;
    // The rules of the boxes as they are typed and left (set by the form that places the panel).
    CustomerFieldRules* rules = nullptr;
    // The name box and the boxes whose rules fill or lay out text: whether the user left one
    // changed or passed through it. Settled when the panel shows a customer or an empty card, and
    // box by box once a rule acted on its change; collecting the boxes for a command settles none.
    ChangeWatch* changeWatch = nullptr;
    // Enter through the postal boxes brings the code's town into the address (settled whenever the
    // panel shows a customer or an empty card).
    postal::AddressByCode* addressByCode = nullptr;
    // Called once the panel followed what another window stored of its customer, with the
    // customer as stored now: the form's boxes that took values from that customer follow too.
    std::function<void(const typKokyaku& now)> followed;
    // The customer shown as the source of values other boxes take from it (recordSource).
    QString recordName() const;

    // A customer not stored yet: g_KokyakuCode above g_MaxKokyakuCode.
    static bool isNew();
    // Whether the customer the panel shows is a stored one (as it last showed, cleared or
    // collected it).
    bool showsStored() const { return m_stored; }
    // Whether a box of the panel holds something the clerk typed since the panel last showed a
    // customer or an empty card (whatever way the box was left).
    bool holdsTyping() const;
    // The same, in the boxes given only, or in every box but those.
    bool holdsTypingIn(const QList<const QWidget*>& boxes) const;
    bool holdsTypingBesides(const QList<const QWidget*>& boxes) const;
    // The boxes a purchaser of a sold car fills: the name, its reading, the postal code, the address.
    QList<const QWidget*> purchaserBoxes() const { return {Text1, Text2, YUBIN1, YUBIN2, Text4}; }
    // The code of the customer the panel shows (as it last showed, cleared or collected it).
    qint32 code() const { return m_code; }
    // The customer shown as a question names it ("顧客コード 1　山田太郎"); empty for one not stored.
    QString shownName() const;
    // The look-up by name when a name is typed for a customer not stored yet: a stored customer
    // of that name is brought in as the customer picker brings one. What the clerk typed into the
    // card's other boxes (beyond the name and its reading) would go: it is given up only on Yes,
    // No the default, and the card then stays as typed. True when a customer was brought in
    // (g_KokyakuCode and the boxes are that customer's).
    bool bringInNamed(const QString& name, QWidget* form);

    // Empties the boxes (SEX included) and g_Kokyaku; 請求開始日 becomes today's date of KYOU.
    void clear();
    // g_Kokyaku into the boxes.
    void ps_DataShow();
    // The boxes into g_Kokyaku. A text that is not a number, or a number its field cannot hold,
    // is not taken: refusedNumbers names it.
    void collect();
    // The captions of the numbers of the last collect() that their fields cannot take.
    const RefusedNumbers& refusedNumbers() const { return m_refused; }
    // The next new code: g_MaxKokyakuCode, g_KokyakuCode, SSidou and im_NO. False on a failure
    // (reported; the screen keeps its code).
    bool ps_GetNewCode();
    // Today's date in KYOU, shown "ggg ee年mm月dd日".
    void showToday(qint32 yyyymmdd);
    // g_NowYear, g_NowMonth and g_NowDay := today, shown in KYOU.
    void startDay();
    // Reads the customer of the code into g_Kokyaku, its Null columns empty (not what the
    // customer shown before had). False when there is none or the read failed; g_Kokyaku then
    // keeps what it held.
    bool read(qint32 code);
    // Shows the current code in im_NO.
    void showCode();
    // Makes the customer this panel shows the current one again (g_KokyakuCode, whether it is
    // stored, g_Kokyaku), as the panel last set it: other windows open beside the console (the
    // slip editor's pickers, the small customer form) set those values for their own customers.
    // A new customer whose code was taken meanwhile is given the next new code. The form calls
    // it before every command that works on its customer.
    void makeCurrent();
    // The customer shown, when it was stored and is stored no longer (another window deleted it):
    // says so, naming it, and gives true; the form then stores nothing of it and hands it on to
    // no window (新ｶｰﾄﾞ starts a new customer). False for a customer stored or not stored yet.
    bool refusesGone(QWidget* form) const;
    // Fills cbo_NENGO with the eras that begin in or after the year (計算 kept as item data).
    void ps_Set年号(int fromYear);
    // Stores the collected customer: a stored one under its code (its birthday cleared when the
    // birthday boxes were emptied; only the fields that differ from what the panel showed, so what
    // another window stored since in the others stays), a new one under the code taken now
    // (g_KokyakuCode becomes it). False on a failure (reported by the writer).
    bool store();
    // The stored customer's fields as a store weighs them (the boxes collected into g_Kokyaku):
    // nothing for a customer not stored.
    QList<StoredValue> valuesToWeigh() const;

    // The Enter chain of the boxes, from the name to the third billing box, as both consoles walk
    // it; Enter in the second address line goes to afterAddress.
    std::vector<ChainStep> chainSteps(QWidget* afterAddress) const;
    // A box by the name the forms give it ("Text4", "txt請求先(3)"); nullptr for any other name.
    QWidget* field(const QString& name) const;

private:
    void showAges(int year, int month, int day);
    // Another window stored the customer shown: the boxes show it as stored now, unless the
    // clerk typed into them (the store then writes only what was typed). The current customer
    // (g_KokyakuCode, g_Kokyaku) stays as it is: the other window is in the middle of its command.
    void showStoredNow();
    typKokyaku m_shown;      // the customer as the boxes showed it
    QSet<const QWidget*> m_keep;  // while following a stored change: the boxes left as the clerk has them
    ChangeWatch* m_typed = nullptr;  // every box, settled when the panel shows a customer or an empty card
    QList<const QWidget*> m_typedBoxes;  // the boxes m_typed watches
    RefusedNumbers m_refused;
    postal::ShownCode m_billingCode;  // the billing party's postal code as shown
    // Keeps the current customer as this panel set it (see makeCurrent).
    void remember();
    // The birthday boxes emptied: a stored birthday is cleared (a part of a date keeps it).
    bool birthdayEmptied() const;

    qint32 m_code = 0;
    bool m_stored = false;
    typKokyaku m_record;
};

}  // namespace tavro::consoles

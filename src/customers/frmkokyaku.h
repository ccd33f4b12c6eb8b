#pragma once
// The customer record editor "顧客データ内容": one customer entered or changed, opened modally by
// the customer list for the selected customer or a new one. The name is typed into the reading
// capture control (created through the component loader), which keeps the kana reading; the
// address can be found by postal code, the birthday entered in the era calendar with the ages
// shown, and the billing block is filled from the customer's own data.
//
// The caller sets g_KokyakuCode (a stored code, or the next code for a new customer), shows the
// window modally and reads Cyancel afterwards (also kept as the dynamic property "Cyancel").
// Closing the window sets g_KokyakuActive, g_KokyakuCode and g_SyaryoID to 0.
#include "common/entrywidgets.h"
#include "customers/kokyaku.h"
#include "shell/postalcode.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QLineEdit>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tavro::postal {
class AddressByCode;
}
namespace tavro::customers {
class HandedCustomer;
}

namespace tavro {
class ChangeWatch;
class IFuriGana;
class KeyChain;
class FunctionKeyBar;

// Registers the editor with the window registry under "frm顧客のみ" (the name the customer list
// opens). Its `set` accepts "Cyancel".
void registerCustomerEditor();
}  // namespace tavro

namespace tavro::customers {
// The shared entry widgets, under the names this window has always used.
using tavro::EraDateBox;
using tavro::formatBillingPostal;
using tavro::formatPhone;
using tavro::PhoneKind;
}  // namespace tavro::customers

class frm顧客のみ : public QDialog {
public:
    explicit frm顧客のみ(QWidget* parent = nullptr);
    ~frm顧客のみ() override;

    // Public result: True after 登録更新 and after a confirmed delete.
    bool Cyancel = false;
    void setCyancel(bool value);

    // Controls.
    tavro::IFuriGana* FuriGana1 = nullptr;  // null when the component library is missing
    QLineEdit* txtNamePlain = nullptr;      // the plain name box used then
    QLineEdit* txt氏名2 = nullptr;
    QLineEdit* TEL1 = nullptr;
    QLineEdit* FAX = nullptr;
    QLineEdit* KEITAI = nullptr;
    QComboBox* SEX = nullptr;
    QLineEdit* YUBIN1 = nullptr;
    QLineEdit* YUBIN2 = nullptr;
    QLineEdit* Text4 = nullptr;  // address 1
    QLineEdit* Text3 = nullptr;  // address 2
    QComboBox* cbo_NENGO = nullptr;
    QLineEdit* txt_NEN = nullptr;
    QLineEdit* txt_SEIREKI = nullptr;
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
    tavro::AmountBox* txt請求残高 = nullptr;
    tavro::customers::EraDateBox* Im請求開始日 = nullptr;
    QLineEdit* txt締日 = nullptr;
    std::array<QLineEdit*, 4> txt請求先{};  // name, postal code, telephone, address
    tavro::AmountBox* txtKouTin = nullptr;
    QLineEdit* txt割引率 = nullptr;

    QPushButton* Command1 = nullptr;        // 登録更新
    QPushButton* Command3 = nullptr;        // 戻る
    QPushButton* Command2 = nullptr;        // 顧客参照
    QPushButton* CommandButton6 = nullptr;  // 新ｶｰﾄﾞ
    QPushButton* Command6 = nullptr;        // 削除
    QPushButton* Command7 = nullptr;        // Map
    QPushButton* SSCommand1 = nullptr;      // 住所入力支援表示
    QLabel* lblGone = nullptr;              // says the customer shown was deleted by another window

    // The name and its reading, whichever name box the window has.
    QString nameText() const;
    // The boxes the name is typed in: the reading control's, or the plain name box without it.
    QList<const QWidget*> nameBoxes() const;
    QString readingText() const;
    // The widget that stands for the name in the Enter chain (the reading box of the control).
    QWidget* nameChainField() const;

    // The clerk changed a box since the window last showed a customer, an empty card or stored
    // one, whatever way the box was left (Enter, Tab, a click elsewhere).
    bool isChanged() const;
    bool isNewCustomer() const;

    // Commands by index (F1 = 0 ... F12 = 11).
    void ps_FuncKey(int index);
    // Writes TEMP.DAT with this customer's postcard address and shows the postcard printer.
    void ps_HagakiOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void buildUi();
    void buildChain();
    void Form_Load();
    void Form_Unload();

    void ps_ScreenClear();
    void ps_ScreenSet();
    bool ps_ScreenGet();
    // The boxes into g_Kokyaku; the numbers their fields cannot hold (ps_ScreenGet says them).
    tavro::RefusedNumbers collectScreen();
    void ps_SetNengo(int firstYear);
    QString pf_YubinToJyu(const QString& code);
    bool save();
    bool birthdayStorable();
    bool birthdayBoxesEmpty() const;
    bool writeRecord();
    // Another window stored the customer shown: the card shows it as stored now, unless the clerk
    // typed into it (a store then names what both changed).
    void showStoredNow();

    void Command1_Click();
    void Command2_Click();
    void CommandButton6_Click();
    void Command6_Click();
    void Command7_Click();
    void SSCommand1_Click();

    void trackEnter(QWidget* w);
    void onFocusOut(QWidget* w);
    // clicked: the box was clicked into (the clerk asking for its helper), not passed into.
    void onFocusIn(QWidget* w, bool clicked);
    void nameLeft();
    void fillBillingPostal();
    void seirekiLeft();
    void nenLeft();
    void tukiLeft();
    void hiLeft();
    // 0: a date that checks, 1: bad day, 2: bad month (the offending box emptied and focused).
    int checkBirthday(bool report);
    void showAges(int year, int month, int day);
    void openRegistered(const QString& name, bool modal);

    tavro::EntryChain* m_chain = nullptr;  // the Enter/Down/Up table
    tavro::FunctionKeyBar* m_fkeys = nullptr;
    QList<QWidget*> m_tracked;
    tavro::EnterValues m_enterValues;  // for the changed flag

    int m_changed = 0;
    bool m_loading = false;
    bool m_postalOpen = false;
    bool m_birthdayCleared = false;
    bool m_unloaded = false;
    bool m_leaving = false;  // 戻る or F10 asked and closes the window
    QString m_loadedBirthday;  // the birthday shown by the last load ("" for none)
    QString m_plainLoadedName, m_plainLoadedReading;  // the reading kept while the plain box is used
    // The boxes whose leaving fills the billing party or lays a text out, and the name the
    // billing party last took: passing through them changes nothing.
    tavro::ChangeWatch* m_changeWatch = nullptr;
    tavro::ChangeWatch* m_typed = nullptr;  // every box, settled when a customer or an empty card is shown or stored
    tavro::postal::AddressByCode* m_addressByCode = nullptr;
    tavro::postal::ShownCode m_billingCode;  // the billing party's postal code as shown
    QString m_nameTaken;
    typKokyaku m_shown;          // the customer as the card showed it (empty for a new card)
    bool m_showsStored = false;  // the card shows a stored customer (else a new card)
    bool m_keptOthers = false;   // the last store was given up for what another window stored
    QSet<const QWidget*> m_keep;  // while following a stored change: the boxes left as the clerk has them
    // The stored customer the card shows (none for a new card): deleted by another window, it is
    // said on the card and 登録更新 stores nothing for it.
    std::unique_ptr<tavro::customers::HandedCustomer> m_customer;
};

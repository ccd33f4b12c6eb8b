#pragma once
// The customer and partner editor "顧客の編集": the stored customers as a tree (by reading, then
// name) and, for the customer clicked, the business-partner card of D_取引先 (company name with
// its reading, representative, person in charge, telephones, address, mail and web address).
// The card is kept per customer: its row's ID is the customer's code.
#include "shell/postalcode.h"

#include <QDialog>
#include <QString>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavro {
class IFuriGana;
class EntryChain;
}  // namespace tavro

class frm顧客編集 : public QDialog {
public:
    explicit frm顧客編集(QWidget* parent = nullptr);

    // The role of a tree node's key ("Root", "M<code>_<n>").
    static constexpr int KeyRole = Qt::UserRole + 1;

    // Controls.
    QLabel* lblTitle0 = nullptr;  // lblTitle(0): the text of the node last clicked
    QTreeWidget* tvTreeView = nullptr;
    QGroupBox* Frame1 = nullptr;
    tavro::IFuriGana* FuriGana1 = nullptr;  // null when the component library is missing
    QLineEdit* txtReadingPlain = nullptr;   // the plain reading and name boxes used then
    QLineEdit* txtNamePlain = nullptr;
    std::array<QLineEdit*, 12> Text2{};
    QGroupBox* Frame3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command7 = nullptr;     // 新規カード
    QPushButton* Command3 = nullptr;     // 終了
    QPushButton* Command2 = nullptr;     // 顧客マスター追加編集
    QPushButton* SSCommand1_1 = nullptr;  // SSCommand1(1): 住所入力支援表示
    QStatusBar* StatusBar1 = nullptr;

    // The card's company name and its reading, whichever boxes the window has.
    QString companyName() const;
    QString companyReading() const;
    void setCompany(const QString& name, const QString& reading);

    // The customer whose card is shown: the code of the node last clicked, 0 before any click
    // and after the card was emptied (新規カード, a store).
    qint32 selectedCode() const { return m_code; }

    void ps_SetTreeView();
    void ps_取引先Get(qint32 id);
    void ps_CardClear();
    int pf_MsgUpdate();
    // Stores the card as the row with this ID (added when missing). False when it failed (reported).
    bool pf_取引先Add(qint32 id);
    // The ID of the first card with this company name and representative (either may be empty);
    // 0 when none.
    qint32 pf_Get取引先ID(const QString& 社名, const QString& 代表名);

    // A click on a customer shows its card; over a card typed and not stored it asks first, and
    // on No the card and the customer shown stay.
    void tvTreeView_NodeClick(QTreeWidgetItem* node);
    void SSCommand1_Click();
    // 新規カード and 終了 ask first over a card typed and not stored, No keeping it.
    void Command7_Click();
    void Command2_Click();
    void Command3_Click();
    // Esc and the close box end the window as 終了 does.
    void reject() override;
    // Whether the card holds typing not stored: boxes that differ from the card as read or emptied.
    bool holdsTyping() const;

private:
    QStringList cardPicture() const;
    // Whether the clerk lets the typing go to do this ("閉じます"); true without typing.
    bool mayGiveUpTypingTo(const QString& doing);
    QTreeWidgetItem* customerNode(qint32 code) const;
    QStringList m_shownCard;  // cardPicture() as the card was read or emptied
    tavro::EntryChain* m_chain = nullptr;
    qint32 m_code = 0;
    tavro::postal::ShownCode m_postal;  // the card's postal code as shown
};

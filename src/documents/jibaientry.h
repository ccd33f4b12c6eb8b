#pragma once
// frm保険IN: the compulsory-insurance (自賠責) application and payment notice. It takes over the
// customer and vehicle the console handed over in Syaken.vsg, lets the user complete the
// insurer, certificate number, dates, classification and amounts, prints the application on the
// insurer's pre-printed A4 form from the layout of JIBAIPRN97.mdb (every item 3 mm up and left)
// and logs each printed certificate in D_契約. Jibai.vsg hands its values to the layout window.
#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "documents/handedrecords.h"
#include "documents/jibaicontract.h"
#include "shell/windowregistry.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {
namespace customers {
class HandedCustomer;
class ShownPair;
}  // namespace customers
class AmountBox;
class ChangeWatch;
class Grid;
class KeyChain;
}  // namespace tavro

class frm保険IN : public QDialog {
public:
    frm保険IN();
    ~frm保険IN() override;

    // Reads the layout items, the lists and Syaken.vsg; false, after a message naming the file,
    // when JIBAIPRN97.mdb or Syaken.vsg cannot be read (the window is then not shown).
    bool Form_Load();
    // Asked for again while open (F2 on another customer or vehicle): the entries start afresh
    // from the Syaken.vsg just written, the chosen insurer kept; false, after a message naming
    // the file, when it cannot be read.
    bool reloadHandOff();
    // Whether the entries hold typing not yet logged by a print: anything else than the window put
    // in from the hand-off (or from its customer and vehicle as stored since) and the insurer
    // chosen.
    bool holdsTyping() const;
    // The hand-off the entries show: the customer and vehicle chosen when the console wrote it and
    // each value taken from it, as stored since where a store changed one.
    tavro::Handed handed() const;
    // The hand-off in Syaken.vsg now, as the entries would take it.
    static tavro::Handed handedNow();
    std::function<void()> onClosed;

    // Fields.
    QComboBox* Combo2 = nullptr;                  // 保険会社
    std::array<QLineEdit*, 3> Text10{};           // application date
    QLineEdit* txt証明書番号 = nullptr;
    std::array<QLineEdit*, 4> Text1{};            // plate
    QLineEdit* Text2 = nullptr;                   // chassis number
    std::array<QLineEdit*, 3> Text3{};            // period start
    QLineEdit* Text5 = nullptr;                   // months
    std::array<QLineEdit*, 3> Text4{};            // period end
    std::array<QLineEdit*, 3> Text6{};            // next inspection expiry
    std::array<QLineEdit*, 2> Text7{};            // applicant's address
    QLineEdit* Text8 = nullptr;                   // applicant's name
    QLineEdit* Text9 = nullptr;                   // telephone
    std::array<QComboBox*, 4> Combo1{};           // 種別, 用途, 使用本拠地, 自営区分
    std::array<tavro::AmountBox*, 3> ImN{};       // 保険料, 手数料, 入金保険料
    QLineEdit* Text12 = nullptr;                  // car name
    std::array<QLineEdit*, 4> Text11{};           // agent lines
    QCheckBox* Check1 = nullptr;                  // 廃棄
    std::array<QLabel*, 4> lblEra{};              // the era beside each date
    QPushButton* Command1 = nullptr;              // 印刷
    QPushButton* Command3 = nullptr;              // 書式設定
    QPushButton* Command5 = nullptr;              // 登録一覧
    QPushButton* Command4 = nullptr;              // 保険会社登録
    QPushButton* Command2 = nullptr;              // 終了
    tavro::Grid* vsFGrid = nullptr;               // layout items
    tavro::Grid* FGrid = nullptr;                 // Jibai.vsg
    tavro::Grid* vsFl = nullptr;                  // Syaken.vsg

    qint32 insurerId() const { return m_insurerId; }
    // The customer of the hand-off read last (the console's current one when it wrote it).
    qint32 customerCode() const;

    void ps_FieldClear();
    void ps_GridSet();
    bool ps_印刷設定Get();
    void ps_Set県名();
    bool ps_SyakenDataSet();
    void ps_Set保険会社();
    // The agent number and commission of the insurer chosen, as its list stores them; keepTyped:
    // each the clerk typed over stays.
    void ps_Get保険会社(bool keepTyped = false);
    // The insurer chosen as its list stores it now (another window changed the list).
    void followInsurerTerms();
    bool pf_InputCheck();
    bool ps_JibaiGridSet();
    bool ps_契約Add();
    void Combo2_Click(int index);

    void Command1_Click();
    void Command3_Click();
    void Command5_Click();
    void Command4_Click();
    void Command2_Click();

    // The entries as they stand.
    tavro::jibai::Entries entries() const;

protected:
    void done(int result) override;
    // 終了, the close box, Esc and the frame's closing: entries not printed are given up only on Yes.
    void reject() override;

private:
    void build();
    void printApplication();

    // A value taken from the hand-off put into its box.
    void putTaken(size_t i, const QString& value);
    // The customer's and vehicle's values as stored now, where a store changed them, put into the
    // boxes the clerk has not typed in.
    void followStored(const QList<int>& columns);

    static constexpr size_t kTakenCount = 14;
    using Taken = std::array<QString, kTakenCount>;

    qint32 m_insurerId = 1;
    tavro::ChangeWatch* m_typed = nullptr;  // the entries as the window put them in
    std::array<QWidget*, kTakenCount> m_takenBoxes{};
    tavro::ChosenRecord m_chosen;  // the customer and vehicle of the hand-off
    Taken m_taken;                 // the values taken, as stored since where a store changed them
    std::unique_ptr<tavro::customers::HandedValues> m_handed;  // those values as the customer and vehicle store them
    tavro::jibai::Era m_era;
    tavro::KeyChain* m_chain = nullptr;
    std::unique_ptr<tavro::customers::HandedCustomer> m_customer;
    std::unique_ptr<tavro::customers::ShownPair> m_pair;
};

namespace tavro::jibai {
// Registers frm保険IN for the console and the vehicle form (their F2), and its print window frmPrnJIBAI.
void registerJibaiWindows();
}  // namespace tavro::jibai

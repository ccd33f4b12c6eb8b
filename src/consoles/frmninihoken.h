#pragma once
// The optional-insurance console "frm任意保険顧客" (toolbar key "bHOKEN", shown modally): one
// customer, one of its vehicles and that vehicle's optional-insurance contract, stored together
// by F1. F4 lists every contract; a double-click on the list opens one. The console shares the
// customer panel and the vehicle boxes with the customer and vehicle console; its own vehicle
// table keeps the whole plate in one box.
//
// A contract on screen always belongs to the vehicle on screen: a contract read shows its own
// values only (every field it has no value for empty, the age marks included), and picking a
// vehicle shows that vehicle's contract, or for a vehicle without one a new contract (the one
// typed on a new card stays for it). F1 writes the contract shown and no other: a stored contract
// the fields do not show, or the values of another vehicle's contract, only once the clerk says
// so, each named.
#include "common/listedrows.h"
#include "consoles/codelists.h"
#include "consoles/customerpanel.h"
#include "consoles/customerrules.h"
#include "consoles/modellookup.h"
#include "consoles/ninihokenrecord.h"
#include "consoles/statutoryamounts.h"
#include "consoles/vehiclepanel.h"
#include "platform/recordcommand.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>
#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSqlTableModel;
class QTableView;
class QTabWidget;

namespace tavro {
class EntryChain;
class ChangeWatch;
class FunctionKeyBar;
class Grid;
// Registers the insurance console with the main window's window registry.
void registerInsuranceConsole();
}  // namespace tavro

class frm任意保険顧客 : public QWidget {
public:
    explicit frm任意保険顧客(QWidget* parent = nullptr);
    ~frm任意保険顧客() override;

    int changedFlag = 0;
    int clearingFlag = 0;
    // Whether the customer, the vehicle or the contract holds typing not stored (whatever way a
    // box was left).
    bool holdsTyping() const;

    tavro::consoles::CustomerPanel* customer = nullptr;
    tavro::consoles::VehiclePanel* vehicle = nullptr;
    tavro::consoles::VehicleLists* lists = nullptr;  // code lists, car names, nicknames
    tavro::consoles::ModelBoxes* model = nullptr;     // model lookup and the model boxes' rules
    tavro::consoles::AmountBoxes* amounts = nullptr;  // premium and tonnage tax
    QWidget* box(const QString& name) const { return vehicle->box(name); }
    // A control by the name the entry tables give it ("Text4", "Text14(3)", "Cmb4(11)", "txt_型式").
    QWidget* field(const QString& name) const;
    QLineEdit* line(const QString& name) const { return vehicle->line(name); }

    // Contract controls.
    QLineEdit* Text10 = nullptr;                     // 証券番号
    std::array<tavro::EraDateBox*, 3> ImDate2{};     // 契約日, period start, period end
    QComboBox* Combo1 = nullptr;                     // 保険種類
    QComboBox* Combo2 = nullptr;                     // 担当者
    std::array<QRadioButton*, 2> Option1{};          // 一般車両, エコ車両
    std::array<QCheckBox*, 3> Check2{};              // 対人, 対物, 搭乗者
    QComboBox* Cmb前契約 = nullptr;
    std::array<QLineEdit*, 4> Text11{};              // accident counts A to D
    std::array<QWidget*, 12> Text14{};               // QLineEdit, 7 and 11 QPlainTextEdit
    std::array<QComboBox*, 2> Combo3{};              // driver-age and child-rider conditions
    std::array<QLineEdit*, 2> Text13{};              // 限定運転者, 臨時運転者特約
    std::array<QComboBox*, 12> Cmb4{};               // "○"/"×" by age band
    std::array<QLineEdit*, 2> Text12{};              // insured name and address
    QLineEdit* txt_所有氏名 = nullptr;               // the vehicle's owner box
    QLineEdit* text14(int i) const;
    QPlainTextEdit* memo14(int i) const;             // 7 and 11

    // Buttons.
    std::array<QPushButton*, 10> cmdFkey{};
    QPushButton* cmdNew = nullptr;     // 新入力
    QPushButton* Command1 = nullptr;   // 登録車検索
    QPushButton* Command2 = nullptr;   // 顧客参照
    QPushButton* Command3 = nullptr;   // 削除 (contract)
    QPushButton* Command4 = nullptr;   // 販売車検索
    QPushButton* Command6 = nullptr;   // 削除 (customer)
    QPushButton* SSCom = nullptr;      // 登録番号入力支援表示
    QPushButton* SSCommand1_1 = nullptr;  // 住所入力支援表示
    std::array<QPushButton*, 2> Command5{};  // 同じ
    QLabel* lblSno = nullptr;
    QLabel* lblSken = nullptr;
    QGroupBox* certificatePanel = nullptr;  // the vehicle's certificate items, hidden at first
    QTabWidget* SSTab1 = nullptr;           // the customer's birthday, work and billing pages

    // Contract list panel.
    QFrame* SSPanel9 = nullptr;
    tavro::Grid* FGrid = nullptr;
    QPushButton* Command8 = nullptr;  // ｷｬﾝｾﾙ
    // Applied-rate picker panel.
    QFrame* SSPanel8 = nullptr;
    QTableView* vsF = nullptr;
    QSqlTableModel* Data1 = nullptr;
    std::array<QPushButton*, 2> Command7{};  // 転記, キャンセル

    // What the console shows, as a way that shows it anew names it: the customer, the vehicle and
    // the contract, each with whether the clerk's typing is in it.
    QList<tavro::ShownPart> partsShown() const;
    tavro::ShownPart contractPart() const;

    // Steps.
    void ps_任意保険Clear();
    void clearContract();  // the contract fields of the clearing step
    // The form emptied whole (customer, vehicle and contract), on the next customer code and the
    // next vehicle ID: after load, 新入力, a completed F1 and the two deletes.
    void emptyForm();
    void ps_GetNewSyaryoID();
    void ps_FuncKey(int index);
    void cmdNew_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command6_Click();
    void SSCommand1_Click();
    void Command4_Click();  // 販売車検索: a sold car with its purchaser
    void Command5_Click(int index);
    // Writes the contract of the pair from the controls into the pair's stored contract `row` (0:
    // a new one), as F1 decided before anything was stored (contractToWrite). False after its
    // error box (also when the pair's contract is another row by now).
    bool pf_任意保険Add(qint32 vehicleId, qint32 customerId, qint32 row);
    // Shows the contract with that ID with its customer and vehicle. False when there is none
    // (no message) or after its error box.
    bool pf_任意保険Get(qint32 id);
    // The contract list.
    void ps_任意保険ListInit(tavro::Grid* grid);
    qint16 pf_任意保険ListSet(tavro::Grid* grid);
    // The current contracts (only those named, when given) as rows of the contract list.
    QList<tavro::ListedRows::Row> contractRows(const std::optional<tavro::NamedKeys>& named);
    void FGrid_DblClick();
    // The rate picker.
    void showRatePicker();
    void Command7_Click(int index);

    // The contract controls as a contract, and a contract onto them: every control shows the
    // contract's value, its empty value where the contract has none (an age mark shows neither
    // "○" nor "×"), never the value of the contract shown before.
    tavro::consoles::Contract collectContract() const;
    // The contract's values the clerk may have changed over a store made elsewhere meanwhile.
    QList<tavro::StoredValue> contractToWeigh() const;
    void showContract(const tavro::consoles::Contract& c);
    // A stored contract (its ID and values as read) on the contract fields, the one F1 then edits.
    void showStoredContract(qint32 id, const tavro::consoles::Contract& values);
    // The stored contract of the ID on the contract fields as stored now, or none (0, or one that
    // cannot be read: a read failure is said) as a new contract.
    void showContractOf(qint32 id);
    // The caption of the accident counts when one is not a number or lies beyond its field (a
    // double).
    tavro::RefusedNumbers refusedCounts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    tavro::ListedRows* m_listed = nullptr;
    struct Binding {
        const char* column;
        QWidget* widget;
    };
    void buildUi();
    void buildChain();
    void Form_Load();
    void Form_Unload();
    void showVehicle();
    // The vehicle ID in lblSno, kept as the console's own.
    void showVehicleId();
    // The customer and vehicle on screen become the current ones again (windows opened beside
    // the console set them for their own), before a command works on them.
    void takeBackCurrent();
    void collectScreen();
    void openWindow(const QString& name);
    void openPlateBuilder();
    // F1's checks before it stores anything. The contract shown, when another program deleted it:
    // said, and true. The stored contract F1 writes the contract fields into (0: a new one): the
    // one shown, or, asked first and named, the vehicle's own that is not shown, or a new one for
    // the vehicle with the values of another vehicle's contract shown; nothing on No (Enter) or a
    // failure (said). Whether a vehicle without a plate is wanted ("車輌番号が無いですが…", No the
    // default).
    bool contractRefusesGone();
    std::optional<qint32> contractToWrite();
    bool vehicleWanted();
    // A name typed for a new customer that a stored customer has brings that customer in.
    void nameTypedLeft();

    std::vector<Binding> m_bindings;
    tavro::EnterValues m_enterValues;
    tavro::EntryChain* m_chain = nullptr;
    tavro::ChangeWatch* m_changeWatch = nullptr;  // the boxes whose leaving fills or asks
    tavro::ChangeWatch* m_contractTyped = nullptr;  // every contract box, settled when a contract or none is shown
    // The flag columns of the contract shown, as stored: a flag box still showing its value keeps it.
    tavro::consoles::Contract m_shownFlags;
    // The stored contract the contract fields show (its ID; 0 when they show none): the one 削除
    // deletes.
    qint32 m_shownContract = 0;
    // Its values as read for the contract fields: a store writes only what the clerk changed.
    tavro::consoles::Contract m_contractAsShown;
    // What the contract fields hold as a new contract shows them (the vehicle's owner aside).
    tavro::consoles::Contract m_emptyContract;
    // Whether the contract fields hold a contract to store: a stored one shown, or anything a new
    // contract does not show (typed, or picked from the rates). The vehicle's owner, which the
    // contract shows as its covered owner, fills in no contract.
    bool contractFilledIn() const;
    tavro::FunctionKeyBar* m_fkeys = nullptr;
    bool m_unloaded = false;
};

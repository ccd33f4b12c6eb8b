#pragma once
// The customer and vehicle console "frm整備顧客": the shop's working screen for one customer and
// one vehicle, a child window of the main frame (toolbar key "bSETAI"). It always opens empty, on
// the next customer code and the next vehicle ID; a stored customer comes in through the customer
// picker, a stored vehicle with its owner through the vehicle picker. F1 stores both.
//
// The customer half is the shared CustomerPanel, the vehicle half the shared VehiclePanel.
#include "consoles/codelists.h"
#include "consoles/customerpanel.h"
#include "consoles/customerrules.h"
#include "consoles/modellookup.h"
#include "consoles/statutoryamounts.h"
#include "consoles/syaryorecord.h"
#include "consoles/vehiclepanel.h"

#include <QHash>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {
class Grid;
class EntryChain;
class FunctionKeyBar;
// Registers the console with the main window's window registry (an MDI child "frm整備顧客").
void registerConsoleWindows();
}  // namespace tavro

class frm整備顧客 : public QWidget {
public:
    explicit frm整備顧客(QWidget* parent = nullptr);
    ~frm整備顧客() override;

    // Window state.
    int changedFlag = 0;   // set by Enter in a box whose value changed since its last Enter
    // Whether the customer or the vehicle holds typing not stored (whatever way a box was left).
    bool holdsTyping() const;
    int clearingFlag = 0;  // 1 while a clearing step runs

    tavro::consoles::CustomerPanel* customer = nullptr;
    tavro::consoles::VehiclePanel* vehicle = nullptr;
    tavro::consoles::VehicleLists* lists = nullptr;  // code lists, car names, nicknames
    tavro::Grid* FGrid = nullptr;                     // the hand-off grid (never shown)
    tavro::consoles::ModelBoxes* model = nullptr;     // model lookup and the model boxes' rules
    tavro::consoles::AmountBoxes* amounts = nullptr;  // premium and tonnage tax

    // Function keys and buttons.
    std::array<QPushButton*, 10> cmdFkey{};
    QPushButton* cmd_Itiran = nullptr;       // 登録一覧 (no action)
    QPushButton* cmd_Add = nullptr;          // 登録・編集 (no action)
    QPushButton* CommandButton3 = nullptr;   // 削除 of the button bar (no command: unavailable)
    QPushButton* CommandButton4 = nullptr;   // 葉書印刷
    QPushButton* Command2 = nullptr;         // 顧客参照
    QPushButton* Command6 = nullptr;         // 削除 (customer and vehicles)
    QPushButton* CommandButton6 = nullptr;   // 新ｶｰﾄﾞ
    QPushButton* Command7 = nullptr;         // Map
    std::array<QPushButton*, 4> SSCommand1{};  // 0, 2: beside the user's and owner's address; 1: customer address; 3: plate
    std::array<QPushButton*, 4> Command5{};    // 同じ
    QPushButton* Command1 = nullptr;         // 登録車検索
    QPushButton* Command3 = nullptr;         // 削除 (vehicle)
    QPushButton* Command4 = nullptr;         // 販売車検索
    QPushButton* cmdNew = nullptr;           // 新入力
    QLabel* lblSno = nullptr;                // current vehicle ID
    QLabel* lblSken = nullptr;               // highest vehicle ID
    QLabel* lbl前回入庫日 = nullptr;
    QGroupBox* SSPanel3_0 = nullptr;         // certificate panel (covers the customer detail frames)
    // The customer's detail frames (生年月日, 勤務情報, 特記事項, 請求書関係情報), shown while the
    // certificate panel is hidden.
    QWidget* customerDetails() const { return m_details; }

    // A box of either half by the name the entry tables give it ("Text4", "txt請求先(3)", "txt_型式").
    QWidget* field(const QString& name) const;
    // A vehicle box by its name ("txt登録番号", "Cmb(0)", "Text5(2)", "Im登録日", ...).
    QWidget* box(const QString& name) const { return vehicle->box(name); }
    QLineEdit* line(const QString& name) const { return vehicle->line(name); }

    // Clearing steps.
    void ps_CustomerClear();
    void ps_VehicleClear();
    void ps_AllClear();
    // The form emptied whole, on the next customer code and the next vehicle ID: after load,
    // 新ｶｰﾄﾞ, an F1 that stored the customer and the customer's 削除.
    void emptyForm();
    // Next vehicle ID: g_MaxSyaryoID, g_SyaryoID, lblSken, lblSno.
    void ps_GetNewSyaryoID();
    // g_Syaryo into the vehicle boxes, and the vehicle boxes into g_Syaryo.
    void ps_整備車両Show();
    void ps_GetVehicleData();
    // The whole screen into g_Kokyaku and g_Syaryo.
    void ps_GetScreenData();
    // Stock information of a sold vehicle into the part-number boxes.
    void pus_Get情報(qint32 vehicleNo);

    // Commands.
    void ps_FuncKey(int index);
    void CommandButton6_Click();  // 新ｶｰﾄﾞ
    void Command2_Click();        // 顧客参照
    void Command1_Click();        // 登録車検索
    void Command6_Click();        // 削除 (customer)
    void SSCommand1_Click(int index);
    void Command5_Click(int index);
    void Command7_Click();        // Map
    // Leaving the name box: a name typed into the empty box that a stored customer has brings
    // that customer in; the name becomes the vehicle user's and the billing party's.
    void nameLeft();
    void CommandButton4_Click();  // 葉書印刷
    void Command4_Click();        // 販売車検索: a sold car with its purchaser

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildUi();
    void buildChain();
    QWidget* m_details = nullptr;
    void Form_Load();
    void Form_Unload();
    void trackEnter(QWidget* w);
    // customerJustStored: the customer was stored by the same F1, which a failure says too.
    bool storeVehicle(qint32 customerCode, bool reportSuccess, bool customerJustStored = false);
    // F1, F2/F3, F5.
    void store();
    void handOff(bool insurance);
    void openSlip();
    // F5's store of the vehicle on screen under the customer on screen (a new vehicle, or one the
    // user moved to this customer): false when a number is refused or the write failed (said).
    bool storeVehicleForSlip();
    // False (and the user told) when a number box holds more than its field can.
    bool numbersFit();
    // The vehicle on screen is stored (its ID was counted).
    static bool vehicleStored();
    void openWindow(const QString& name, bool modal);
    bool readCustomer(qint32 code);
    // g_Kokyaku and g_KokyakuCode on screen.
    void showCustomer();
    // The vehicle ID in lblSno, kept as the console's own.
    void showVehicleId();
    // The customer and vehicle on screen become the current ones again (windows opened beside
    // the console set them for their own), before a command works on them.
    void takeBackCurrent();

    tavro::EnterValues m_enterValues;  // for the changed flag
    tavro::EntryChain* m_chain = nullptr;
    tavro::FunctionKeyBar* m_fkeys = nullptr;
    bool m_unloaded = false;
    bool m_placed = false;
    bool m_nameWasEmpty = false;  // the name box was empty when it got the focus
};

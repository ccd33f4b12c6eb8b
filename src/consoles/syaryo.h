#pragma once
// The vehicle registration form "車両の登録" (Syaryo): one vehicle of the current customer
// (g_KokyakuCode, g_Kokyaku) entered, corrected, deleted or printed from, in a modal window
// opened from the customer list and the slip editor. It is the vehicle half of the console: the
// same vehicle panel, code lists, model lookup, statutory amounts and Enter chain.
//
// CarNo (the vehicle to edit, 0 for a new one) and OKF (a save succeeded) are public values the
// opener sets and reads around the modal show; they outlive the form. CarNo goes back to 0 when
// the form unloads, so that an opener which does not set it starts on a new vehicle, never on one
// an earlier opening left behind.
#include "consoles/codelists.h"
#include "consoles/modellookup.h"
#include "consoles/statutoryamounts.h"
#include "consoles/vehiclepanel.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {
class Grid;
class EntryChain;
// Registers the vehicle form, the plate builder and the vehicle picker with the window registry.
void registerVehicleFormWindows();
}  // namespace tavro

class Syaryo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int CarNo READ carNo WRITE setCarNo)
    Q_PROPERTY(bool OKF READ okf WRITE setOkf)

public:
    explicit Syaryo(QWidget* parent = nullptr);
    ~Syaryo() override;

    static inline qint32 CarNo = 0;
    static inline bool OKF = false;
    static int carNo() { return CarNo; }
    static void setCarNo(int v) { CarNo = v; }
    static bool okf() { return OKF; }
    static void setOkf(bool v) { OKF = v; }

    int changedFlag = 0;   // set when the car-name box is left changed; cleared by F1
    int clearingFlag = 0;  // 1 while the form fills or clears its boxes

    tavro::consoles::VehiclePanel* vehicle = nullptr;
    tavro::consoles::VehicleLists* lists = nullptr;
    tavro::consoles::ModelBoxes* model = nullptr;
    tavro::consoles::AmountBoxes* amounts = nullptr;
    tavro::Grid* FGrid = nullptr;  // the hand-off grid (never shown)

    QLabel* lbl_Kokyaku = nullptr;  // the customer's name
    QLabel* lbl_Jyu = nullptr;      // the customer's address
    QLabel* lbl_KID = nullptr;      // the customer's code (hidden)
    QLabel* lblSken = nullptr;      // the highest vehicle ID
    QLabel* lblSno = nullptr;       // the vehicle's ID
    QLabel* lbl前回入庫日 = nullptr;
    QPushButton* cmdNew = nullptr;    // 新入力
    QPushButton* Command3 = nullptr;  // 削除
    QPushButton* Command4 = nullptr;  // 販売車検索
    QPushButton* Command1 = nullptr;  // 登録車検索
    std::array<QPushButton*, 3> SSCommand1{};  // 0 owner's address, 1 user's address, 2 plate
    std::array<QPushButton*, 4> Command5{};    // 同じ: owner's name, owner's address, user's name, user's address
    std::array<QPushButton*, 10> cmdFkey{};

    QWidget* box(const QString& name) const { return vehicle->box(name); }
    QLineEdit* line(const QString& name) const { return vehicle->line(name); }
    // A box by the name the entry tables give it ("Text1" the grade, "txt_型式", "Cmb(5)").
    QWidget* field(const QString& name) const;

    void ps_VehicleClear();
    void ps_GetNewSyaryoID();
    void ps_整備車両Show();
    void ps_GetScreenData();

    void cmdFkey_Click(int index);
    void cmdNew_Click();
    void Command3_Click();
    void Command1_Click();
    void Command5_Click(int index);
    void SSCommand1_Click(int index);
    void Command4_Click();  // 販売車検索: a sold car's vehicle data

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildUi();
    void Form_Load();
    void Form_Unload();
    void showHeader();
    void save();
    void unloadSelf();
    // A vehicle ID once given whose vehicle is deleted now.
    static bool vehicleGone(qint32 id);
    tavro::EntryChain* m_chain = nullptr;
    bool m_loaded = false;
    bool m_unloaded = false;
};

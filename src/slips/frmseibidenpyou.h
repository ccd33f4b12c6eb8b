#pragma once
// frm整備伝票: the slip editor. One slip for one customer and one vehicle: number and dates, work
// type and staff, the lines (SlipLineGrid), the statutory costs picked from the fee lists, the
// totals and, for the shop alone, cost and profit. From here a slip is saved, printed through
// the output chooser InjiWIndow, listed, reopened and deleted.
//
// Opened modally from the toolbar and modeless from the customer list and the console; one
// instance, loaded on its first showing and unloaded by "戻る" or its close box.
#include "shell/vehicle.h"
#include "slips/money.h"

#include <QDateEdit>
#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {
namespace customers {
class HandedCustomer;
class ShownPair;
}  // namespace customers
class AmountBox;
class EraDateBox;
class EntryChain;
class ChangeWatch;
class Grid;
namespace slips {
class SlipLineGrid;
}
}  // namespace tavro

namespace tavro::slips {

// The slip date box: the date shown "yyyy 年 mm 月 dd 日"; its value is yyyymmdd, 0 when empty.
class SlipDateBox : public QDateEdit {
public:
    explicit SlipDateBox(QWidget* parent = nullptr);
    qint32 value() const;
    void setValue(qint32 yyyymmdd);  // 0 or a date that does not exist empties the box
};

// "yyyy 年 mm 月" of a first-registration month (yyyymm00) and "yyyy 年 mm 月 dd 日" of a date;
// empty for 0.
QString yearMonthText(qint32 yyyymm00);
QString dateText(qint32 yyyymmdd);

}  // namespace tavro::slips

class frm整備伝票 : public QWidget {
public:
    explicit frm整備伝票(QWidget* parent = nullptr);
    ~frm整備伝票() override;

    // ---- slip ----
    QLineEdit* Cmb_Denban = nullptr;  // 伝票番号
    tavro::slips::SlipDateBox* DenDate = nullptr;
    QLabel* MaxSu = nullptr;   // 登録伝票数
    QLabel* MaxGyo = nullptr;  // 登録行数

    // ---- customer ----
    QLineEdit* KokyakuCode = nullptr;
    QPushButton* Command1 = nullptr;  // 検索
    QPushButton* Command2 = nullptr;  // 追加
    QLabel *KokyakuName = nullptr, *Mail = nullptr, *Add1 = nullptr, *Add2 = nullptr, *Denwa = nullptr, *FAX = nullptr;
    // Says that the slip's customer was deleted by another window; hidden otherwise.
    QLabel* KokyakuNote = nullptr;

    // ---- vehicle ----
    QPushButton* Command16 = nullptr;  // 検索
    QPushButton* Command3 = nullptr;   // 追加
    QLabel *Syamei = nullptr, *Touroku = nullptr, *Syadai = nullptr, *SDate = nullptr, *KDate = nullptr;
    QLabel* SyaryoCode = nullptr;  // the vehicle ID, "0" for none
    // Says that the slip's vehicle is another customer's now (a new slip cannot be stored with it
    // under the customer shown), or was deleted; hidden otherwise.
    QLabel* SyaryoNote = nullptr;
    tavro::AmountBox* Soukou = nullptr;    // 走行距離
    tavro::EraDateBox* NDate = nullptr;    // 入庫日
    tavro::EraDateBox* ImNouSyaBI = nullptr;  // 完成納車予定日

    // ---- own shop ----
    QLabel *JitenMei = nullptr, *JMail = nullptr, *JAdd2 = nullptr, *JTel = nullptr, *JFax = nullptr;

    // ---- work panel ----
    QWidget* SSP = nullptr;
    QComboBox* cmbSagyouNM = nullptr;
    std::array<QComboBox*, 2> cmb担当{};  // 0 reception, 1 mechanic
    QComboBox* Combo2 = nullptr;          // レバレート

    // ---- statutory costs: Combo1(0..5) in SSP諸費用, Combo1(6) 任意保険料 on the work panel ----
    QWidget* SSP諸費用 = nullptr;
    std::array<QComboBox*, 7> Combo1{};
    std::array<QPushButton*, 6> SSCommand1{};
    std::array<tavro::AmountBox*, 4> Text1{};

    // ---- fee reference ----
    QWidget* SSPanel3 = nullptr;
    tavro::Grid* vsF = nullptr;
    QPushButton* Command5 = nullptr;  // 表示を消す

    // ---- lines and totals ----
    tavro::slips::SlipLineGrid* vsFGrid = nullptr;
    QLabel *KotinKei = nullptr, *BuhinKei = nullptr, *SyohiKei = nullptr, *Syokei = nullptr, *Syohi = nullptr,
           *Gokei = nullptr;

    // ---- cost panel ----
    tavro::AmountBox *GenkaKotin = nullptr, *GenkaBuhin = nullptr, *GenkaSyohi = nullptr;
    QLabel *GenGou = nullptr, *Rieki = nullptr;
    QLabel *KotinLabel = nullptr, *BuhinLabel = nullptr, *SyohiLabel = nullptr;
    QWidget* ImF = nullptr;

    QCheckBox* HFlag = nullptr;  // 請求書発送フラグ

    // ---- commands ----
    QWidget* SSPFkey = nullptr;
    QPushButton *Command7 = nullptr, *Command8 = nullptr, *Command9 = nullptr, *Command10 = nullptr,
                *Command11 = nullptr, *Command13 = nullptr, *Command14 = nullptr;
    QPushButton *Command15 = nullptr, *Command17 = nullptr, *Command12 = nullptr;

    // ---- members ----
    qint32 today = 0;  // yyyymmdd, taken at the opening
    QString 作業名;
    qint32 作業CD = 0;
    std::array<QString, 2> 担当名;
    std::array<qint32, 2> 担当CD{};
    qint32 shownIssued = 0;  // 請求発行済フラグ as the slip shown stores it (HFlag keeps it while untouched)
    std::array<QString, 8> feePaths;
    qint64 nextNumber = 1;
    bool costShown() const { return m_costShown; }

    // ---- procedures ----
    void Form_Load();
    void ps_伝票Clear();
    void ps_合計Calc();
    void ps_原価Calc();
    void ps_伝票Get();
    bool pf_伝票Add();
    void newSlip();
    // 登録伝票数, 登録行数 and the next slip number, as the database holds them now.
    void showSlipCounts();
    // 登録伝票数 and 登録行数 as the database holds them now (another window's store or delete
    // heard); the labels stay when they cannot be read.
    void followSlipCounts();
    // Asked for again while open (伝票作成, F5): true when the window is to be made afresh on
    // the customer and vehicle current now (g_KokyakuCode, g_SyaryoID). With none current, or
    // with the slip's own, it stays as it stands; over typing not yet stored it asks first, and
    // stays on No.
    bool yieldsToHanded();
    // The slip shows something the clerk changed since it was cleared, loaded, opened or saved.
    bool holdsTyping() const;
    // Before the slip is given up to do something else (doing: "閉じます", "新しい伝票にします"):
    // true with nothing typed, else whether the clerk gives the typing up (No the default).
    bool mayGiveUpTypingTo(const QString& doing);

    void Command1_Click();   // customer 検索
    void Command2_Click();   // customer 追加
    void Command16_Click();  // vehicle 検索
    void Command3_Click();   // vehicle 追加
    void Command5_Click();   // 表示を消す
    void Command7_Click();   // 戻る
    void Command8_Click();   // 中止
    void Command9_Click();   // 伝票参照
    void Command10_Click();  // 伝票削除
    void Command11_Click();  // 登録
    void Command12_Click();  // 原価
    void Command13_Click();  // 印刷
    void Command14_Click();  // 請求残確認
    void Command15_Click();  // 伝票一覧
    void Command17_Click();  // 新規
    void SSCommand1_Click(int index);

    void cmbSagyouNM_Click();  // an entry chosen from the list
    void cmbSagyouNM_LostFocus();
    void cmb担当_LostFocus(int index);
    void Combo1_LostFocus(int index);
    void Combo2_LostFocus();
    void Text1_Change(int index);
    void KokyakuCode_LostFocus();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void fillCodeList(QComboBox* box, const QString& table, const QString& textField, const QString& codeField);
    // A name list and a fee list, each filled into the box given and followed as stored.
    void followCodeList(QComboBox* box, const QString& table, const QString& textField, const QString& codeField);
    void fillFeeBox(QComboBox* box, int list);
    // The box of a fee list: Combo1(0..6), Combo2 for レバレート.
    QComboBox* feeBox(int list) const;
    void addFeeAmount(QComboBox* box, int list);
    qint32 growableCode(QComboBox* box, const QString& name, const QString& title, const QString& table,
                        const QString& textField, const QString& codeField, bool& cleared);
    // The customer of the code in the labels (each label, or only those whose column is set).
    // The current customer (g_KokyakuCode) is also the current customer record: g_Kokyaku is
    // then read afresh, never filled over what another window left in it.
    bool showCustomer(qint32 code, bool clearUnset);
    void clearCustomerLabels();
    // The customer and vehicle labels as stored now, the current records kept as they are.
    void showStoredNow();
    // The slip's costs as another window stored them, unless the clerk typed costs of its own.
    void showStoredCosts();
    // Says that the customer or the vehicle (0: none) was deleted, when it was.
    void sayIfGone(qint32 customer, qint32 vehicle);
    // The vehicle of the customer in the labels, and its mileage, last entry and statutory fees
    // in their boxes; showVehicleLabels only the labels (a stored slip keeps its own amounts).
    bool showVehicle(qint32 customer, qint32 id);
    bool showVehicleLabels(qint32 customer, qint32 id);
    // The labels of the vehicle of the ID as stored now, whoever holds it (a slip shows the car it
    // was written for); the vehicle read, none when no vehicle has the ID or it cannot be read.
    std::optional<typSyaryo> showCarById(qint32 id);
    void putVehicleLabels(qint32 id, const typSyaryo& s);
    // The mileage, last entry, 自賠責 and 重量税 the vehicle gave the slip follow the vehicle as
    // stored, each while the clerk has not typed over it; the totals with them.
    void followCar(const typSyaryo& car);
    // The slip's customer and vehicle checked as a pair (SyaryoNote): the vehicle shown held by
    // another customer than the slip's, and the slip not stored with it, or deleted.
    void showVehicleNote();
    // The own shop's labels from the first row of 自店マスター as stored now.
    void showShop();
    // Shows the statutory-cost panel when one of its fee boxes holds an amount.
    void showFeesHeld();
    // The work type's rule for the statutory costs: an inspection ("車検") shows the panel;
    // any other work type empties the seven fee boxes and hides it.
    void applyWorkType(const QString& name);
    void clearVehicle();
    // A customer code typed or picked: the labels show that customer. On the customer shown it
    // is no change. The slip's vehicle stays on the screen, with the mileage, last entry, 自賠責
    // and 重量税 the slip holds, on the customer it came with (m_vehicleCustomer) and on its
    // owner; on any other customer it leaves the screen and waits in m_slipVehicle, to come back
    // as it stood when one of those is shown again. A customer whose vehicle gave way to another
    // customer's picked vehicle gets that vehicle back as it was left (m_carsLeft).
    void takeCustomer(qint32 code);
    // The slip as it stands is the slip's own (cleared, loaded, opened, saved): its vehicle came
    // with the customer in KokyakuCode, and nothing on it is typing not yet stored.
    void settleSlip();
    // Every value the slip shows that the clerk may change, its lines included.
    QStringList slipPicture() const;
    void setCostPanelShown(bool shown);
    void openModal(const QString& name);
    tavro::money::SlipTotals currentTotals() const;

    bool m_loaded = false;
    // The customer code whose customer the labels show (0: none): leaving KokyakuCode with
    // another code is a change of customer.
    qint32 m_customerShown = 0;
    bool m_costShown = false;
    QWidget* m_shopPanel = nullptr;  // the own shop's labels
    bool m_closing = false;
    tavro::EntryChain* m_chain = nullptr;
    tavro::ChangeWatch* m_changeWatch = nullptr;  // the fee boxes, left unchanged or not
    // The customer the slip's vehicle came with: the slip's own as cleared, loaded, opened or
    // saved, or the customer it was picked for.
    qint32 m_vehicleCustomer = 0;
    // The slip's vehicle as the screen showed it, while a customer it does not stand with is shown.
    struct VehicleShown {
        qint32 id = 0;
        qint64 mileage = 0;
        qint32 entry = 0;
        std::array<QString, 2> fees;        // 自賠責, 重量税 as shown
        std::array<bool, 2> feesSettled{};  // the fee held what the window put in it
        std::array<bool, 2> feesFromCar{};  // the fee held what the car gave, the clerk not having typed over it
        // The mileage and last entry came from the car (m_valuesFromCar), as the car gave them
        // (m_shownVehicle): those the clerk left so follow the car again when it comes back.
        bool fromCar = false;
        QStringList given;
    };
    std::optional<VehicleShown> m_slipVehicle;
    // The vehicles the slip held with a customer before a vehicle was picked for another one, by
    // that customer (0: a slip stored without one); emptied when the slip is settled.
    std::map<qint32, VehicleShown> m_carsLeft;
    // The vehicle's values as the screen shows them, and put back on the screen (the mileage and
    // last entry the car gave and the clerk left as they were showing the car as stored now).
    VehicleShown shownVehicle(qint32 id) const;
    void putVehicleValues(const VehicleShown& v);
    QStringList m_settledPicture;  // slipPicture() when the slip was last settled
    // The vehicle's mileage and last entry as a vehicle or the settled slip last filled them: a
    // vehicle picked over other values replaces typing. (The costs a vehicle brings follow the
    // vehicle and the work type.)
    QStringList vehiclePicture() const;
    QStringList m_shownVehicle;
    // The mileage and last entry shown came from the vehicle (picked or handed), not from a slip.
    bool m_valuesFromCar = false;
    // 自賠責 and 重量税 as the vehicle gave them, with the clerk's edits of each box then (none:
    // the box holds no fee of the vehicle's); a fee follows the vehicle while its box still holds
    // that text and the clerk has not typed in it since.
    struct FeeFromCar {
        QString given;
        quint64 edits = 0;
    };
    std::array<std::optional<FeeFromCar>, 2> m_feesFromCar;
    bool feeFollowsCar(size_t i) const;
    void takeFeeFromCar(size_t i);
    std::unique_ptr<tavro::customers::HandedCustomer> m_customerGone;  // KokyakuNote
    std::unique_ptr<tavro::customers::ShownPair> m_pair;                // SyaryoNote
    // 原価工賃, 原価部品, 原価消費税 as the slip read them (loaded, stored, or followed from another
    // window's store): a cost the clerk typed that is stored otherwise now was changed meanwhile.
    std::array<qint64, 3> m_costsRead{};
};

namespace tavro {
// Registers frm整備伝票 and InjiWIndow with the main window's window registry.
void registerSlipEditor();
}  // namespace tavro

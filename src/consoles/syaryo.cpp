#include "consoles/syaryo.h"

#include "common/frmyubin.h"
#include "platform/typedboxes.h"
#include "common/vehicle_master.h"
#include "common/vehicle_stock.h"
#include "consoles/fieldentry.h"
#include "consoles/frmnumber.h"
#include "consoles/syakengrid.h"
#include "consoles/syaryorecord.h"
#include "consoles/soldcar.h"
#include "consoles/syaryowindows.h"
#include "consoles/vehiclecommands.h"
#include "customers/kokyaku.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/keychain.h"
#include "platform/msgbox.h"
#include "platform/storedvalues.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"

#include <QCloseEvent>

#include <algorithm>

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace tavro;

namespace {

const QString kStored = QStringLiteral("データ登録・修正を完了しました。");
const QString kNotStored = QStringLiteral("車両データ登録・修正できませんでした。");
// A vehicle belongs to a stored customer: without one it is not stored.
const QString kNoOwner = QStringLiteral("顧客が登録されていないので車両データは登録できません。");
const QString kNothingToStore = QStringLiteral("車両データが入力されていないので登録できません。");

}  // namespace

Syaryo::Syaryo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Syaryo"));
    setWindowTitle(QStringLiteral("車両の登録"));
    setWindowFlags(windowFlags() | Qt::Dialog);
    buildUi();
}

Syaryo::~Syaryo() { Form_Unload(); }

void Syaryo::buildUi() {
    auto button = [this](const QString& name, const QString& caption) { return consoles::commandButton(this, name, caption); };
    auto caption = [this](const QString& text) { return new QLabel(text, this); };
    vehicle = new consoles::VehiclePanel(this, consoles::consoleVehicleBoxes());
    vehicle->reshow = [this] { ps_整備車両Show(); };
    lbl前回入庫日 = vehicle->lbl前回入庫日;
    const auto& frames = vehicle->frames;
    FGrid = consoles::handOffGrid(this);

    auto headerLabel = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromUtf8(name));
        l->setStyleSheet(QStringLiteral("background: #FFFFC0; border: 1px solid gray; padding: 1px 4px;"));
        return l;
    };
    lbl_Kokyaku = headerLabel("lbl_Kokyaku");
    lbl_Jyu = headerLabel("lbl_Jyu");
    lbl_KID = new QLabel(this);
    lbl_KID->setObjectName(QStringLiteral("lbl_KID"));
    lbl_KID->hide();
    lblSken = caption({});
    lblSken->setObjectName(QStringLiteral("lblSken"));
    lblSno = caption({});
    lblSno->setObjectName(QStringLiteral("lblSno"));
    cmdNew = button(QStringLiteral("cmdNew"), QStringLiteral("新入力"));
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("削除"));
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("販売車検索"));
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("登録車検索"));
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    for (int i = 0; i < 3; ++i) {
        SSCommand1[i] = button(QStringLiteral("SSCommand1_%1").arg(i), QStringLiteral("…"));
        SSCommand1[i]->setToolTip(i == 2 ? QStringLiteral("登録番号入力支援表示") : QStringLiteral("住所入力支援表示"));
        connect(SSCommand1[i], &QPushButton::clicked, this, [this, i] { SSCommand1_Click(i); });
    }
    for (int i = 0; i < 4; ++i) {
        Command5[i] = button(QStringLiteral("Command5_%1").arg(i), QStringLiteral("同じ"));
        connect(Command5[i], &QPushButton::clicked, this, [this, i] { Command5_Click(i); });
    }
    const char* fcaps[] = {"F1：登録", "F2：自倍印刷", "F3：車検印刷", "F4：", "", "", "", "F8：車歴", "", "F10：終了"};
    for (int i = 0; i < 10; ++i) {
        cmdFkey[i] = button(QStringLiteral("cmdFkey_%1").arg(i), QString::fromUtf8(fcaps[i]));
        connect(cmdFkey[i], &QPushButton::clicked, this, [this, i] { cmdFkey_Click(i); });
    }
    cmdFkey[3]->hide();  // placed below the bar's visible area
    // F1 to F10 on the keyboard press the bar's buttons, as their captions say.
    new tavro::FunctionKeyBar(this, QList<QAbstractButton*>(cmdFkey.begin(), cmdFkey.end()));

    // Header band: the customer, then the upper vehicle fields; the certificate panel with each
    // helper button beside the box it serves, the vehicle buttons at its side; the function keys.
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->addWidget(caption(QStringLiteral("顧客名")));
    header->addWidget(lbl_Kokyaku, 1);
    header->addWidget(caption(QStringLiteral("住所")));
    header->addWidget(lbl_Jyu, 2);
    outer->addLayout(header);
    vehicle->arrange(0, 5);
    outer->addWidget(frames[0]);

    auto* body = new QHBoxLayout;
    auto* cert = new QGroupBox(QStringLiteral("車　検　情　報"), this);
    cert->setObjectName(QStringLiteral("SSPanel3"));
    auto* certLayout = new QVBoxLayout(cert);
    certLayout->setSpacing(2);
    vehicle->placeHelpers(SSCommand1[2], SSCommand1[0], SSCommand1[1], Command5);
    vehicle->arrange(1, 6);
    vehicle->arrange(2, 5);
    vehicle->arrange(3, 5);
    frames[2]->setTitle({});
    for (int g : {1, 2, 3}) certLayout->addWidget(frames[g]);
    certLayout->addStretch(1);
    body->addWidget(cert, 1);

    auto* side = new QGroupBox(this);
    side->setObjectName(QStringLiteral("SSPanel4"));
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->addWidget(caption(QStringLiteral("車登録数")));
    sideLayout->addWidget(lblSken);
    sideLayout->addWidget(caption(QStringLiteral("登録番号")));
    sideLayout->addWidget(lblSno);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdNew, Command3, Command4, Command1}) sideLayout->addWidget(w);
    sideLayout->addStretch();
    body->addWidget(side);
    outer->addLayout(body, 1);

    auto* fkeys = new QHBoxLayout;
    for (QPushButton* b : cmdFkey) fkeys->addWidget(b);
    outer->addLayout(fkeys);

    lists = new consoles::VehicleLists(vehicle, consoles::VehicleFormKind::VehicleForm, [this] { changedFlag = 1; });
    model = new consoles::ModelBoxes(vehicle, consoles::VehicleFormKind::VehicleForm, this);
    amounts = new consoles::AmountBoxes(vehicle, [this] { ps_GetScreenData(); });
    m_chain = new EntryChain(consoles::vehicleChainSteps(*vehicle, *model, clearingFlag, consoles::VehicleFormKind::VehicleForm),
                             this);
    m_chain->selectOnMove = false;
    consoles::applyInputSettings(consoles::VehicleFormKind::VehicleForm, [this](const QString& name) { return field(name); });
    auto* lookups = new consoles::AddressLookups(this, clearingFlag, nullptr, [] { return g_SyaryoID <= g_MaxSyaryoID; });
    lookups->addOwnDialog(line(QStringLiteral("txt_所有住所(2)")));
    lookups->addOwnDialog(line(QStringLiteral("txt_使用住所(11)")));
    caretToEndOnFocus(line(QStringLiteral("txt_車体番号(5)")));

    // The window's design size (13470 × 8370 twips); more only when its boxes need it.
    resize(std::max(898, minimumSizeHint().width()), std::max(558, minimumSizeHint().height()));
}

QWidget* Syaryo::field(const QString& name) const {
    // The grade box, "Text1" on this form, is the panel's grade box.
    if (name == u"Text1") return box(QStringLiteral("Text10"));
    return vehicle->boxOf(name);
}

void Syaryo::Command4_Click() {
    consoles::SoldCarTarget target{consoles::VehicleFormKind::VehicleForm, vehicle, nullptr, &clearingFlag, {}, this};
    target.newCard = [this] {  // as 新入力 starts a new vehicle
        ps_VehicleClear();
        ps_GetNewSyaryoID();
    };
    consoles::Command4_Click(target);
}

// ---- load and unload ----

void Syaryo::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_loaded) return;
    m_loaded = true;
    Form_Load();
    if (QWidget* w = box(QStringLiteral("cmbメーカー名"))) w->setFocus();
}

void Syaryo::Form_Load() {
    clearingFlag = 0;
    const QDate t = tavro::today();
    g_NowYear = qint16(t.year());
    g_NowMonth = qint16(t.month());
    g_NowDay = qint16(t.day());
    // A fresh form: the vehicle boxes and what the sold-car import fills of the model record.
    clearingFlag = 1;
    ps_VehicleClear();
    const qint32 carNameKey = g_ZaikoSyaryo.車名CD;
    g_ZaikoSyaryo = typZaikoSyaryo{};
    g_ZaikoSyaryo.車名CD = carNameKey;
    clearingFlag = 0;
    showHeader();
    ps_GetNewSyaryoID();
    // A customer or a vehicle handed that another window deleted is said to be gone: the form
    // stores nothing for that customer, and starts a new vehicle rather than the one gone.
    customers::saysDeleted(g_KokyakuCode, this);
    if (CarNo != 0 && vehicleGone(CarNo)) {
        MsgBox(goneText(RecordKind::Vehicle, CarNo), vbExclamation, {}, this);
        CarNo = 0;
    }
    if (CarNo != 0) {
        g_SyaryoID = CarNo;
        lblSno->setText(QString::number(g_SyaryoID));
        // A vehicle of another customer is not shown: the form stays empty under the ID.
        if (puf_整備車両Get(g_SyaryoID, g_KokyakuCode)) ps_整備車両Show();
    } else {
        g_PickCode = 0;
        g_PickSyaryoID = 0;
    }
}

void Syaryo::Form_Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    CarNo = 0;  // the next opener that sets nothing starts on a new vehicle
}

void Syaryo::showHeader() {
    lbl_Kokyaku->setText(g_Kokyaku.顧客名);
    lbl_Jyu->setText(g_Kokyaku.住所1);
    lbl_KID->setText(QString::number(g_KokyakuCode));
}

void Syaryo::closeEvent(QCloseEvent* e) {
    // The close box: no question over nothing typed, the pick values untouched; typing is given
    // up only on Yes.
    if (!m_unloaded && !consoles::mayCloseOverTyping(vehicle->holdsTyping(), this)) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
    if (isLoaded<Syaryo>() && &form<Syaryo>() == this) unload<Syaryo>();
}

void Syaryo::unloadSelf() {
    Form_Unload();
    if (isLoaded<Syaryo>() && &form<Syaryo>() == this) unload<Syaryo>();
    else hide();
}

void Syaryo::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();  // Enter never presses a button
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- the vehicle on screen ----

void Syaryo::ps_VehicleClear() {
    const int was = clearingFlag;
    clearingFlag = 1;
    vehicle->clear(consoles::defaultOffice());
    g_ZaikoSyaryo.陸運支局.clear();
    g_ZaikoSyaryo.数字.clear();
    g_ZaikoSyaryo.かな.clear();
    g_ZaikoSyaryo.登録番号下桁 = 0;
    clearingFlag = was == 1 ? 1 : 0;
}

void Syaryo::ps_GetNewSyaryoID() {
    if (!ps_CountSyaryoID()) return;
    lblSken->setText(QString::number(g_MaxSyaryoID));
    lblSno->setText(QString::number(g_SyaryoID));
    vehicle->rememberId();
}

void Syaryo::ps_整備車両Show() {
    clearingFlag = 1;
    vehicle->show();
    lblSno->setText(QString::number(g_SyaryoID));
    // The vehicle shown: the panel follows what another window stores of it.
    vehicle->rememberId();
    clearingFlag = 0;
}

void Syaryo::ps_GetScreenData() {
    vehicle->collect();
    g_Syaryo.ID = g_SyaryoID;
}

// ---- commands ----

void Syaryo::cmdFkey_Click(int index) {
    switch (index) {
    case 0:
        save();
        break;
    case 1:  // F2: compulsory-insurance entry
    case 2:  // F3: certificate printers
        ps_GetScreenData();
        consoles::printFromHandOff(*FGrid, *vehicle, consoles::SyakenForm::VehicleForm, index == 1, true, this);
        break;
    case 7:  // F8: the vehicle's work history
        consoles::openNamedWindow(QStringLiteral("frm明細一覧"), true, this);
        break;
    case 9: {
        if (!consoles::mayCloseForm(changedFlag == 1 || vehicle->holdsTyping(), this)) return;
        g_PickCode = 0;
        g_PickSyaryoID = 0;
        unloadSelf();
        break;
    }
    default:
        break;
    }
}

bool Syaryo::vehicleGone(qint32 id) {
    try {
        return id > 0 && id <= g_MaxSyaryoID && g_DB && !storedVehicle(*g_DB, id);
    } catch (const DbError&) {
        return false;
    }
}

void Syaryo::save() {
    ps_GetScreenData();
    // A new vehicle the clerk filled nothing in is not added.
    if (consoles::showsNoVehicle(*vehicle)) {
        MsgBox(kNothingToStore, vbInformation, {}, this);
        return;
    }
    if (!vehicle->numbersFit(this)) return;
    // Nothing is stored for a customer another window deleted.
    if (customers::saysDeleted(g_KokyakuCode, this, QStringLiteral("車両は登録できません。"))) return;
    // A value the clerk changed that another window stored otherwise meanwhile is named first: No
    // (and Enter) stores nothing and keeps the typing.
    if (!valuesToWrite(vehicle->valuesToWeigh(consoles::kConsoleVehicle), this).store) return;
    consoles::learnModelOnScreen(*vehicle);
    OKF = false;
    // Only what the clerk changed is written: what another window stored since in the rest stays.
    consoles::VehicleWriteRules rules = consoles::rulesForShown(consoles::kConsoleVehicle, consoles::VehicleRow::Own);
    rules.asShown = &vehicle->shownRecord();
    if (g_KokyakuCode <= 0) {
        // Without a customer the vehicle would be stored under no one, out of every list's reach.
        MsgBox(kNoOwner, vbInformation, {}, this);
    } else if (qint32 stored = 0; pf_整備車両Add(g_SyaryoID, g_KokyakuCode, rules, &stored)) {
        ps_VehicleClear();
        ps_GetNewSyaryoID();
        OKF = true;
        MsgBox(kStored, vbInformation, {}, this);
    } else {
        MsgBox(kNotStored, vbInformation, {}, this);
    }
    g_PickCode = 0;
    g_PickSyaryoID = 0;
    changedFlag = 0;
}

void Syaryo::cmdNew_Click() {
    consoles::newVehicleCommand(this, *vehicle, clearingFlag, [this] { ps_VehicleClear(); }, [this] { ps_GetNewSyaryoID(); });
}

void Syaryo::Command3_Click() {
    if (consoles::deleteVehicleCommand(this, [this] { ps_VehicleClear(); }, [this] { ps_GetNewSyaryoID(); }))
        OKF = true;  // the opener's list no longer holds the vehicle
}

void Syaryo::Command1_Click() {
    // The form's customer is a stored one (the customer list's selection): it filters the
    // picker also when no next-code count has set g_MaxKokyakuCode, never a pick left from before.
    g_PickCode = std::max(g_KokyakuCode, 0);
    const std::optional<qint32> owner =
        consoles::pickRegisteredVehicle(this, consoles::mayShowPickedVehicle(*vehicle, nullptr, this));
    if (!owner) return;
    ps_整備車両Show();
    if (*owner == 0 || *owner == g_KokyakuCode) return;
    // The vehicle of another customer: that customer becomes the current one, header included.
    const typKokyaku kept = g_Kokyaku;
    pus_ClearKokyaku();
    if (pf_DataGet(*owner)) {
        g_KokyakuCode = *owner;
    } else {
        g_Kokyaku = kept;
    }
    showHeader();
}

void Syaryo::Command5_Click(int index) {
    const char* targets[] = {"txt_所有氏名(9)", "txt_所有住所(2)", "txt_使用氏名(10)", "txt_使用住所(11)"};
    if (index < 0 || index > 3) return;
    // The clerk's own choice, as if typed.
    fillByClerk(line(QString::fromUtf8(targets[index])), index % 2 == 0 ? lbl_Kokyaku->text() : lbl_Jyu->text());
}

void Syaryo::SSCommand1_Click(int index) {
    if (index == 2) {
        consoles::takePlateFromBuilder(*vehicle, this);
        return;
    }
    const std::optional<postal::Picked> p = postal::pickFromButton(this);
    if (!p || p->address.isEmpty()) return;
    postal::putPicked({{}, {}, p->address}, nullptr, nullptr,
                      line(index == 0 ? QStringLiteral("txt_所有住所(2)") : QStringLiteral("txt_使用住所(11)")));
}

namespace tavro {

void registerVehicleFormWindows() {
    WindowEntry vehicleForm = formEntry<Syaryo>();
    vehicleForm.set = [](const QString& field, const QVariant& value) {
        if (field == u"CarNo") Syaryo::CarNo = value.toInt();
        else if (field == u"OKF") Syaryo::OKF = value.toBool();
    };
    vehicleForm.get = [](const QString& field) -> QVariant {
        if (field == u"CarNo") return Syaryo::CarNo;
        if (field == u"OKF") return Syaryo::OKF;
        return {};
    };
    registerWindow(QStringLiteral("Syaryo"), std::move(vehicleForm));
    registerWindow(QStringLiteral("frmNumber"), formEntry<frmNumber>());
    registerWindow(QStringLiteral("SyaryoWindows"), formEntry<SyaryoWindows>());
}

}  // namespace tavro

#include "consoles/frmseibikokyaku.h"

#include "common/entrywidgets.h"
#include "platform/typedboxes.h"
#include "common/frmyubin.h"
#include "common/textnum.h"
#include "common/vbvalue.h"
#include "common/vehicle_master.h"
#include "common/vehicle_stock.h"
#include "consoles/fieldentry.h"
#include "consoles/soldcar.h"
#include "consoles/syakengrid.h"
#include "consoles/syaryowindows.h"
#include "consoles/vehiclecommands.h"
#include "customers/handoff.h"
#include "customers/kokyaku.h"
#include "customers/webmap.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/keychain.h"
#include "platform/msgbox.h"
#include "platform/storedvalues.h"
#include "platform/recordcommand.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "shell/inicontrol.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>
#include <optional>

using namespace tavro;
using tavro::consoles::SyaryoField;

namespace {

const QString kNoVehicleNumber = QStringLiteral("車輌番号が無いですが、データとして登録しますか？");
const QString kVehicleNotStored = QStringLiteral("車両データ登録・修正できませんでした。");
const QString kStored = QStringLiteral("データ登録・修正を完了しました。");
// The customer is stored and the vehicle on screen is not.
const QString kVehicleLeft = QStringLiteral("顧客データは登録しました。車両データは登録していません。");
const QString kNoCustomer = QStringLiteral("顧客が選択されていません！");
// A vehicle belongs to a stored customer: without one it is not stored.
const QString kNoOwner = QStringLiteral("顧客が登録されていないので車両データは登録できません。");

}  // namespace

// ---------------------------------------------------------------------------------------------

frm整備顧客::frm整備顧客(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm整備顧客"));
    setWindowTitle(QStringLiteral("顧客・車両登録"));
    buildUi();
    buildChain();
    Form_Load();
}

frm整備顧客::~frm整備顧客() { Form_Unload(); }

void frm整備顧客::buildUi() {
    auto button = [this](const char* name, const QString& caption) {
        return consoles::commandButton(this, QString::fromUtf8(name), caption);
    };
    auto caption = [this](const QString& text) { return new QLabel(text, this); };
    customer = new consoles::CustomerPanel(this);
    auto* c = customer;

    vehicle = new consoles::VehiclePanel(this, consoles::consoleVehicleBoxes());
    lbl前回入庫日 = vehicle->lbl前回入庫日;
    const auto& frames = vehicle->frames;
    FGrid = consoles::handOffGrid(this);

    // Buttons.
    const char* fcaps[] = {"F1：登録", "F2：自倍印刷", "F3：車検印刷", "F4：", "F5：伝票作成",
                           "F6：請求残高", "F7：入金処理", "F8：車歴", "F9:顧客詳細", "F10：終了"};
    for (int i = 0; i < 10; ++i) {
        cmdFkey[i] = button(QStringLiteral("cmdFkey_%1").arg(i).toUtf8().constData(), QString::fromUtf8(fcaps[i]));
        connect(cmdFkey[i], &QPushButton::clicked, this, [this, i] { ps_FuncKey(i); });
    }
    m_fkeys = new FunctionKeyBar(this, QList<QAbstractButton*>(cmdFkey.begin(), cmdFkey.end()));
    cmd_Itiran = button("cmd_Itiran", QStringLiteral("登録一覧"));
    cmd_Add = button("cmd_Add", QStringLiteral("登録・編集"));
    CommandButton3 = button("CommandButton3", QStringLiteral("削除"));
    // The button bar's 削除 has no command (the customer's and the vehicle's 削除 are in their
    // panels): shown unavailable, so a press is never taken for a delete that happened.
    CommandButton3->setEnabled(false);
    CommandButton4 = button("CommandButton4", QStringLiteral("葉書印刷"));
    Command2 = button("Command2", QStringLiteral("顧客参照"));
    Command6 = button("Command6", QStringLiteral("削除"));
    CommandButton6 = button("CommandButton6", QStringLiteral("新ｶｰﾄﾞ"));
    Command7 = button("Command7", QStringLiteral("Map"));
    Command7->setToolTip(QStringLiteral("インターネット地図表示"));
    for (int i = 0; i < 4; ++i) {
        SSCommand1[i] = button(QStringLiteral("SSCommand1_%1").arg(i).toUtf8().constData(), QStringLiteral("…"));
        SSCommand1[i]->setToolTip(i == 3 ? QStringLiteral("登録番号入力支援表示") : QStringLiteral("住所入力支援表示"));
        connect(SSCommand1[i], &QPushButton::clicked, this, [this, i] { SSCommand1_Click(i); });
        Command5[i] = button(QStringLiteral("Command5_%1").arg(i).toUtf8().constData(), QStringLiteral("同じ"));
        connect(Command5[i], &QPushButton::clicked, this, [this, i] { Command5_Click(i); });
    }
    Command1 = button("Command1", QStringLiteral("登録車検索"));
    Command3 = button("Command3", QStringLiteral("削除"));
    Command4 = button("Command4", QStringLiteral("販売車検索"));
    cmdNew = button("cmdNew", QStringLiteral("新入力"));
    lblSno = caption({});
    lblSno->setObjectName(QStringLiteral("lblSno"));
    lblSken = caption({});
    lblSken->setObjectName(QStringLiteral("lblSken"));
    connect(CommandButton6, &QPushButton::clicked, this, [this] { CommandButton6_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        takeBackCurrent();
        consoles::newVehicleCommand(this, *vehicle, clearingFlag, [this] { ps_VehicleClear(); }, [this] { ps_GetNewSyaryoID(); });
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        takeBackCurrent();
        consoles::deleteVehicleCommand(this, [this] { ps_VehicleClear(); }, [this] { ps_GetNewSyaryoID(); });
    });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(CommandButton4, &QPushButton::clicked, this, [this] { CommandButton4_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });

    // Layout: the top bar; on the left the customer's name, reading, telephones and address over
    // the vehicle information; on the right the certificate panel, which covers the customer's
    // detail frames (F9 uncovers them); the function keys at the foot.
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(4);
    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmd_Itiran, cmd_Add, CommandButton3, CommandButton4}) top->addWidget(w);
    top->addWidget(c->lblGone, 1);
    top->addWidget(caption(QStringLiteral("登録件数")));
    top->addWidget(c->SSidou);
    top->addWidget(caption(QStringLiteral("登録番号")));
    top->addWidget(c->im_NO);
    top->addWidget(caption(QStringLiteral("登録日")));
    top->addWidget(c->KYOU);
    outer->addLayout(top);

    // Rows of a caption and its boxes.
    auto rows = [&](QGridLayout* grid) {
        grid->setVerticalSpacing(2);
        return [this, grid, caption](const QString& text, std::initializer_list<QWidget*> widgets) {
            const int r = grid->rowCount();
            if (!text.isEmpty()) grid->addWidget(caption(text), r, 0);
            auto* h = new QHBoxLayout;
            h->setSpacing(4);
            for (QWidget* w : widgets) h->addWidget(w);
            grid->addLayout(h, r, 1);
        };
    };
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* basicGrid = new QGridLayout;
    auto basic = rows(basicGrid);
    basic(QStringLiteral("氏 　 名"), {c->Text1, caption(QStringLiteral("性　別")), c->SEX});
    basic({}, {c->txt氏名2});
    basic(QStringLiteral("ふりがな"), {c->Text2});
    basic(QStringLiteral("自宅電話"), {c->TEL1, caption(QStringLiteral("FAX")), c->FAX});
    basic(QStringLiteral("携帯"), {c->KEITAI, Command2, Command6, CommandButton6});
    basic(QStringLiteral("〒"), {c->YUBIN1, caption(QStringLiteral("-")), c->YUBIN2, SSCommand1[1], Command7});
    basic(QStringLiteral("住  所"), {c->Text4});
    basic({}, {c->Text3});
    left->addLayout(basicGrid);
    // Under the customer the vehicle information and the inspection items, which stay in view
    // beside the certificate panel and beside the customer's detail frames alike.
    vehicle->arrange(0, 2);
    left->addWidget(frames[0]);
    vehicle->arrange(3, 2);
    left->addWidget(frames[3]);
    left->addStretch(1);
    body->addLayout(left, 4);

    // The customer's detail frames, under the certificate panel.
    auto* details = new QWidget(this);
    details->setObjectName(QStringLiteral("顧客詳細"));
    auto* detailColumn = new QVBoxLayout(details);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    auto frame = [&](const QString& title) {
        auto* box = new QGroupBox(title, details);
        detailColumn->addWidget(box);
        return rows(new QGridLayout(box));
    };
    auto birth = frame(QStringLiteral("生年月日"));
    birth(QStringLiteral("年号"), {c->cbo_NENGO, c->txt_NEN, caption(QStringLiteral("年（")), c->txt_SEIREKI, caption(QStringLiteral("年）")),
               c->txt_TUKI, caption(QStringLiteral("月")), c->txt_HI, caption(QStringLiteral("日")),
               caption(QStringLiteral("満年齢")), c->MAN, caption(QStringLiteral("数年齢")), c->KAZOE});
    auto work = frame(QStringLiteral("勤務情報"));
    work(QStringLiteral("勤務先名"), {c->txt_KINMU_MEI, caption(QStringLiteral("電話番号")), c->txtKIN_TEL});
    work(QStringLiteral("住　所"), {c->txtKIN_JYU});
    work(QStringLiteral("部所属"), {c->txt_BUKA, caption(QStringLiteral("内線番号")), c->txtNAI_TEL});
    auto memo = frame(QStringLiteral("特記事項"));
    memo({}, {c->txt_MEMO});
    auto billing = frame(QStringLiteral("請求書関係情報"));
    billing(QStringLiteral("請求残高"), {c->txt請求残高, caption(QStringLiteral("請求開始日")), c->Im請求開始日,
                                        caption(QStringLiteral("締日")), c->txt締日});
    billing(QStringLiteral("請求先"), {c->txt請求先[0]});
    billing(QStringLiteral("郵便"), {c->txt請求先[1], caption(QStringLiteral("電話")), c->txt請求先[2]});
    billing(QStringLiteral("住所"), {c->txt請求先[3]});
    billing(QStringLiteral("工賃単価"), {c->txtKouTin, caption(QStringLiteral("円")), caption(QStringLiteral("部品割引率")),
                                        c->txt割引率, caption(QStringLiteral("％引き"))});
    detailColumn->addStretch(1);

    // The certificate panel: the plate, the certificate items with the owner and the user (each
    // name and address on a whole row), and the vehicle's own buttons; each helper button beside
    // its box.
    SSPanel3_0 = new QGroupBox(QStringLiteral("車　検　情　報"), this);
    SSPanel3_0->setObjectName(QStringLiteral("SSPanel3_0"));
    auto* cert = new QVBoxLayout(SSPanel3_0);
    cert->setSpacing(2);
    vehicle->placeHelpers(SSCommand1[3], SSCommand1[2], SSCommand1[0], Command5, true);
    vehicle->arrange(1, 3);
    // A chassis number of seventeen characters beside the narrow number boxes.
    vehicle->takeTwoPlaces(QStringLiteral("txt_車体番号(5)"));
    vehicle->arrange(2, 3);
    frames[2]->setTitle({});
    for (int g : {1, 2}) cert->addWidget(frames[g]);
    auto* vehicleButtons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Command4, Command3, Command1, cmdNew}) vehicleButtons->addWidget(w);
    vehicleButtons->addStretch();
    vehicleButtons->addWidget(caption(QStringLiteral("登録番号")));
    vehicleButtons->addWidget(lblSno);
    vehicleButtons->addWidget(caption(QStringLiteral("車登録数")));
    vehicleButtons->addWidget(lblSken);
    cert->addLayout(vehicleButtons);
    cert->addStretch(1);

    // The panel and the frames share one place: the frames show while the panel is hidden.
    auto* place = new QGridLayout;
    place->addWidget(details, 0, 0);
    place->addWidget(SSPanel3_0, 0, 0);
    details->hide();
    SSPanel3_0->installEventFilter(this);
    m_details = details;
    body->addLayout(place, 5);
    lists = new consoles::VehicleLists(
        vehicle, consoles::VehicleFormKind::Console, [this] { changedFlag = 1; }, [this] { SSPanel3_0->show(); });
    model = new consoles::ModelBoxes(vehicle, consoles::VehicleFormKind::Console, this);
    amounts = new consoles::AmountBoxes(vehicle, [this] { ps_GetScreenData(); });
    customer->rules = new consoles::CustomerFieldRules(customer, line(QStringLiteral("txt_使用住所(11)")), this);
    customer->followed = [this](const typKokyaku& now) {
        consoles::followStoredCustomer(line(QStringLiteral("txt_使用氏名(10)")), line(QStringLiteral("txt_使用住所(11)")),
                                       customer->recordName(), now.顧客名, now.住所1);
    };
    vehicle->reshow = [this] { ps_整備車両Show(); };
    outer->addLayout(body, 1);

    // The captions of the function keys are bold, the empty F4's aside.
    auto* fkeys = new QHBoxLayout;
    for (QPushButton* b : cmdFkey) {
        QFont f = b->font();
        f.setBold(b != cmdFkey[3]);
        b->setFont(f);
        fkeys->addWidget(b);
    }
    outer->addLayout(fkeys);
    c->Text1->setFocus();
}

// ---- keys ----

QWidget* frm整備顧客::field(const QString& name) const {
    if (QWidget* w = customer->field(name)) return w;
    return vehicle->boxOf(name);
}

void frm整備顧客::buildChain() {
    auto* c = customer;
    auto v = [this](const char* name) { return box(QString::fromUtf8(name)); };
    const consoles::FieldLookup find = [this](const QString& name) { return field(name); };
    std::vector<ChainStep> steps = customer->chainSteps(c->txt_SEIREKI);
    steps.insert(steps.end(), {
        // Past the billing address the vehicle half follows, its detail panel shown.
        {c->txt請求先[3],
         [this, v]() -> QWidget* {
             if (SSPanel3_0->isHidden()) ps_FuncKey(8);
             return v("cmbメーカー名");
         },
         true, c->txt請求先[2]},
        {c->txtKouTin, to(c->txt割引率), true, c->txt請求先[3]},
        {c->txt割引率, nullptr, false, c->txtKouTin},
    });
    std::vector<ChainStep> work = vehicle->sharedChainSteps(clearingFlag);
    for (ChainStep& step : model->chainSteps()) work.push_back(std::move(step));
    for (ChainStep& step : consoles::vehicleChainSteps(consoles::VehicleFormKind::Console, find, work))
        steps.push_back(std::move(step));
    m_chain = new EntryChain(std::move(steps), this);
    m_chain->entered = [this](QWidget* w) { trackEnter(w); };
    m_chain->selectOnMove = false;
    // A move onto the hidden certificate panel shows it first; a move into the customer's detail
    // frames under it hides it (the F9 caption stays as it is).
    m_chain->reveal = [this](QWidget* target) {
        if (SSPanel3_0->isHidden() && SSPanel3_0->isAncestorOf(target)) ps_FuncKey(8);
        else if (m_details->isHidden() && m_details->isAncestorOf(target)) SSPanel3_0->hide();
    };
    customer->Text1->installEventFilter(this);

    consoles::applyInputSettings(consoles::VehicleFormKind::Console, find);
    consoles::installConsoleEntryHelpers(this, clearingFlag, customer, vehicle);
}

void frm整備顧客::trackEnter(QWidget* w) {
    if (m_enterValues.entered(w)) changedFlag = 1;
}

bool frm整備顧客::eventFilter(QObject* watched, QEvent* event) {
    // Hiding the certificate panel (F9, a field rule) uncovers the customer's detail frames.
    if (watched == SSPanel3_0 && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        m_details->setVisible(event->type() == QEvent::HideToParent);
    if (watched == customer->Text1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Leaving for another window (a message, a dialog) or a popup list is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusIn) m_nameWasEmpty = customer->Text1->text().isEmpty();
            // Passing through the name is no change: the vehicle user and the billing party keep
            // theirs. A name typed into a box emptied (by a clearing, also while it kept the focus)
            // is one.
            else if (m_nameWasEmpty || customer->changeWatch->changed(customer->Text1)) {
                const FillFromTyping fill(this, {customer->Text1});
                nameLeft();
                customer->changeWatch->settle(customer->Text1);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frm整備顧客::nameLeft() {
    const QString name = trimBlanks(customer->Text1->text());
    if (name.isEmpty()) return;
    if (m_nameWasEmpty) {
        m_nameWasEmpty = false;
        // The name goes to the database as a bound value. A customer found is brought in as the
        // customer picker brings one (over other typing on the card only when the clerk gives it
        // up): its address becomes the vehicle user's too, never left the address of the customer
        // shown before.
        if (const QString addressBefore = customer->Text4->text(); customer->bringInNamed(name, this)) {
            consoles::followCustomer(line(QStringLiteral("txt_使用氏名(10)")), line(QStringLiteral("txt_使用住所(11)")), {},
                                     addressBefore, customer->Text1->text(), customer->Text4->text(), customer->recordName());
            // The customer found is shown as stored, the name typed his user's and billing party's:
            // a copy of the clerk's typing, kept and stored with it.
            fillFromTyping(customer->txt請求先[0], name, {customer->Text1});
            return;
        }
    }
    // The name typed is also the vehicle user's and the billing party's.
    fillFromTyping(line(QStringLiteral("txt_使用氏名(10)")), name, {customer->Text1});
    fillFromTyping(customer->txt請求先[0], name, {customer->Text1});
}

void frm整備顧客::showCustomer() {
    customer->showCode();
    customer->ps_DataShow();
    m_nameWasEmpty = false;  // a shown customer's name is not looked up again
}

void frm整備顧客::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();  // Enter never presses a button
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- load and unload ----

void frm整備顧客::Form_Load() {
    clearingFlag = 0;
    g_KokyakuActive = 1;
    customer->ps_Set年号(1900);
    customer->startDay();
    emptyForm();
    g_PickCode = 0;
    g_PickSyaryoID = 0;
}

void frm整備顧客::Form_Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    g_KokyakuActive = 0;
    g_KokyakuCode = 0;
    g_SyaryoID = 0;
}

void frm整備顧客::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_placed) return;
    m_placed = true;
    // The frame's inner size less 50 twips each way, at its top left corner.
    placeWorkingScreen(this, 50, 50);
}

void frm整備顧客::closeEvent(QCloseEvent* e) {
    // The close box, the toolbar's swap and the frame's closing: typing is given up only on Yes.
    if (!m_unloaded && !consoles::mayCloseOverTyping(holdsTyping(), this)) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
}

bool frm整備顧客::holdsTyping() const { return customer->holdsTyping() || vehicle->holdsTyping(); }

// ---- clearing ----

void frm整備顧客::ps_CustomerClear() {
    clearingFlag = 1;
    customer->clear();
    m_nameWasEmpty = true;  // also when the box keeps the focus through the clearing
    clearingFlag = 0;
}

void frm整備顧客::ps_VehicleClear() {
    clearingFlag = 1;
    vehicle->clear(consoles::defaultOffice());
    // The list keys of the vehicle half; the fuel key and the car-name key stay.
    typZaikoSyaryo& z = g_ZaikoSyaryo;
    z.種別 = z.用途 = z.自事 = z.車体の形状 = z.ドア数 = z.ミッション = z.色 = 0;
    g_ZaikoSyaryo.陸運支局.clear();
    g_ZaikoSyaryo.数字.clear();
    g_ZaikoSyaryo.かな.clear();
    clearingFlag = 0;
}

void frm整備顧客::ps_AllClear() {
    clearingFlag = 1;
    ps_CustomerClear();
    ps_VehicleClear();
    g_ZaikoSyaryo = typZaikoSyaryo{};
    clearingFlag = 0;
}

void frm整備顧客::emptyForm() {
    ps_AllClear();
    ps_GetNewSyaryoID();
    customer->ps_GetNewCode();
}

void frm整備顧客::ps_GetNewSyaryoID() {
    if (!ps_CountSyaryoID()) return;
    lblSken->setText(QString::number(g_MaxSyaryoID));
    showVehicleId();
}

void frm整備顧客::showVehicleId() {
    lblSno->setText(QString::number(g_SyaryoID));
    vehicle->rememberId();
}

void frm整備顧客::takeBackCurrent() {
    customer->makeCurrent();
    if (!vehicle->makeCurrent()) ps_GetNewSyaryoID();
}

// ---- vehicle record and boxes ----

void frm整備顧客::ps_整備車両Show() {
    clearingFlag = 1;
    vehicle->show();
    showVehicleId();
    clearingFlag = 0;
}

void frm整備顧客::ps_GetVehicleData() {
    vehicle->collect();
    g_Syaryo.ID = g_SyaryoID;
    g_Syaryo.前回入庫日 = customer->KYOU->value();  // the console's date
}

void frm整備顧客::ps_GetScreenData() {
    customer->collect();
    ps_GetVehicleData();
}

void frm整備顧客::pus_Get情報(qint32 vehicleNo) {
    static const QHash<int, QString> kTargets = {{2, QStringLiteral("Text5(0)")}, {3, QStringLiteral("Text5(2)")},
                                                 {4, QStringLiteral("Text5(3)")}, {5, QStringLiteral("Text5(1)")}};
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        Recordset rs = g_DB->query(QStringLiteral("SELECT * FROM T_在庫情報 WHERE 車両番号 = ? ORDER BY rowid"), {vehicleNo});
        for (; !rs.eof(); rs.moveNext()) {
            if (rs.isNull(QStringLiteral("情報項目ID")) || rs.isNull(QStringLiteral("内容"))) continue;
            const QString target = kTargets.value(rs[QStringLiteral("情報項目ID")].toInt());
            if (!target.isEmpty()) line(target)->setText(rs[QStringLiteral("内容")].toString());
        }
    } catch (const DbError&) {
        MsgBox(QStringLiteral("pus_Get情報_Err"), vbOKOnly, {}, this);
    }
}

// ---- commands ----

bool frm整備顧客::vehicleStored() { return g_SyaryoID <= g_MaxSyaryoID; }

bool frm整備顧客::numbersFit() { return numbersFitOrSay(customer->refusedNumbers() + vehicle->refusedNumbers(), this); }

bool frm整備顧客::storeVehicle(qint32 customerCode, bool reportSuccess, bool customerJustStored) {
    qint32 stored = 0;
    // A stored vehicle shown with another customer is that vehicle, moved to this customer (the
    // user agreed to it before anything was stored): its row is written, never a second copy. A
    // new one gets a row of its own, whatever row took the ID shown meanwhile.
    consoles::VehicleWriteRules rules = consoles::rulesForShown(consoles::kConsoleVehicle, consoles::VehicleRow::Moved);
    rules.asShown = &vehicle->shownRecord();
    if (!pf_整備車両Add(g_SyaryoID, customerCode, rules, &stored)) {
        // A customer stored by the same F1 is said too: the clerk knows what is stored and what not.
        MsgBox(customerJustStored ? QStringLiteral("顧客データは登録しました。\r\n") + kVehicleNotStored : kVehicleNotStored,
               vbInformation, {}, this);
        return false;
    }
    g_SyaryoID = stored;
    ps_VehicleClear();
    ps_GetNewSyaryoID();
    if (reportSuccess) MsgBox(kStored, vbInformation, {}, this);
    return true;
}

void frm整備顧客::store() {
    ps_GetScreenData();
    if (!numbersFit()) return;
    const bool named = !tavro::trimBlanks(g_Kokyaku.顧客名).isEmpty();
    // A vehicle of another customer is moved to this one only when the user says so; else
    // nothing is stored.
    if (vehicleStored() && (named || !consoles::CustomerPanel::isNew()) &&
        !consoles::vehicleMayMoveTo(g_SyaryoID, g_KokyakuCode, g_Kokyaku.顧客名, this))
        return;
    // A value the clerk changed that another window stored otherwise meanwhile is named first: No
    // (and Enter) stores nothing and keeps the typing.
    if (!valuesToWrite((named ? customer->valuesToWeigh() : QList<StoredValue>{}) + vehicle->valuesToWeigh(consoles::kConsoleVehicle),
                       this)
             .store)
        return;
    consoles::learnModelOnScreen(*vehicle);
    const bool hasNumber = !line(QStringLiteral("txt登録番号"))->text().isEmpty();
    // Yes stores a vehicle without a plate: Enter, pressed as after every other question, says No.
    // A vehicle half the clerk filled nothing in is no vehicle: nothing is asked or stored of it.
    auto wanted = [&] {
        return hasNumber || (!consoles::showsNoVehicle(*vehicle) &&
                             MsgBox(kNoVehicleNumber, vbQuestion | vbYesNo | vbDefaultButton2, {}, this) == vbYes);
    };
    // A vehicle is stored only under a stored customer, never under code 0; a vehicle with a
    // plate number that cannot be stored so is reported.
    auto storeUnderStoredCustomer = [&](bool reportSuccess) {
        if (!consoles::CustomerPanel::isNew()) {
            if (wanted()) storeVehicle(g_KokyakuCode, reportSuccess);
        } else if (hasNumber) {
            MsgBox(kNoOwner, vbInformation, {}, this);
        }
    };
    if (!named) {
        MsgBox(QStringLiteral("顧客名が入力されていないので顧客登録・修正できません。"), vbInformation, {}, this);
        storeUnderStoredCustomer(hasNumber);
    } else if (customer->store()) {
        // The customer is stored: the customer half empties and takes the next code whatever
        // happened to the vehicle, so the next customer typed is a new one, never this one renamed.
        // A vehicle stored empties with it, and so does a vehicle half that holds nothing unstored.
        // A vehicle the clerk filled in and that was not stored (declined without its plate, or
        // failed, which its own message says) stays as the clerk left it, and that is said.
        const bool vehicleWanted = wanted();
        const bool vehicleStoredNow = vehicleWanted && storeVehicle(g_KokyakuCode, hasNumber, true);
        if (vehicleStoredNow || !consoles::holdsUnstoredVehicle(*vehicle)) {
            emptyForm();
        } else {
            const QString name = customer->Text1->text(), address = customer->Text4->text();
            ps_CustomerClear();
            // The user's name and address copied from the customer stored go with it: the next
            // customer typed gives the car its own.
            consoles::followCustomer(line(QStringLiteral("txt_使用氏名(10)")), line(QStringLiteral("txt_使用住所(11)")), name, address, {}, {}, {});
            customer->ps_GetNewCode();
            if (!vehicleWanted) MsgBox(kVehicleLeft, vbInformation, {}, this);
        }
    } else {
        // The customer stays on screen to be stored again.
        MsgBox(QStringLiteral("顧客データ登録・修正できませんでした。"), vbInformation, {}, this);
        storeUnderStoredCustomer(false);
    }
    g_PickCode = 0;
    g_PickSyaryoID = 0;
    changedFlag = 0;
}

void frm整備顧客::handOff(bool insurance) {
    ps_GetScreenData();
    consoles::printFromHandOff(*FGrid, *vehicle, consoles::SyakenForm::Console, insurance, false, this);
}

bool frm整備顧客::storeVehicleForSlip() {
    ps_GetScreenData();
    if (!numbersFit()) return false;
    if (!valuesToWrite(vehicle->valuesToWeigh(consoles::kConsoleVehicle), this).store) return false;
    qint32 stored = 0;
    // A new vehicle gets a row of its own; a stored one is moved to this customer.
    consoles::VehicleWriteRules rules = consoles::rulesForShown(consoles::kConsoleVehicle, consoles::VehicleRow::Moved);
    rules.asShown = &vehicle->shownRecord();
    if (!pf_整備車両Add(g_SyaryoID, g_KokyakuCode, rules, &stored)) {
        MsgBox(kVehicleNotStored, vbInformation, {}, this);
        return false;
    }
    g_SyaryoID = stored;
    lblSken->setText(QString::number(g_MaxSyaryoID));
    showVehicleId();
    return true;
}

void frm整備顧客::openSlip() {
    if (consoles::CustomerPanel::isNew()) {
        if (customer->Text1->text().isEmpty()) {
            MsgBox(kNoCustomer, vbInformation, {}, this);
            return;
        }
        // The clerk asked for a slip, not a store: Enter stores nothing.
        if (mayActBeyond(QStringLiteral("顧客が未登録です。登録しますか？"), vbQuestion | vbYesNo, this)) {
            ps_GetScreenData();
            if (!numbersFitOrSay(customer->refusedNumbers(), this)) return;
            if (!customer->store()) return;  // reported by the writer; nothing is counted
            customer->SSidou->setText(QString::number(g_MaxKokyakuCode));
        }
    }
    if (vehicleStored() && !consoles::CustomerPanel::isNew()) {
        // A vehicle of another customer goes on this customer's slip only once it is moved to
        // this customer, as F1 asks; otherwise no slip is opened (the slip could not show it).
        bool moving = false;
        if (!consoles::vehicleMayMoveTo(g_SyaryoID, g_KokyakuCode, trimBlanks(customer->Text1->text()), this,
                                        QStringLiteral("車両を移さないので、伝票作成を中止しました。"), &moving))
            return;
        if (moving && !storeVehicleForSlip()) return;
    }
    if (!vehicleStored()) {
        if (line(QStringLiteral("txt登録番号"))->text().isEmpty()) {
            MsgBox(QStringLiteral("車両が選択されていません！"), vbInformation, {}, this);
            return;
        }
        if (mayActBeyond(QStringLiteral("車両が未登録です。登録しますか？"), vbQuestion | vbYesNo, this)) {
            if (consoles::CustomerPanel::isNew()) {
                MsgBox(kNoOwner, vbInformation, {}, this);
            } else if (!storeVehicleForSlip()) {
                return;
            }
        }
    }
    openWindow(QStringLiteral("frm整備伝票"), false);
}

void frm整備顧客::ps_FuncKey(int index) {
    takeBackCurrent();
    // A customer or vehicle another window deleted is neither stored again nor handed on.
    const bool onCustomer = index == 0 || index == 4 || index == 5 || index == 6;
    const bool onVehicle = index == 0 || index == 4 || index == 7;
    if ((onCustomer && customer->refusesGone(this)) || (onVehicle && vehicle->refusesGone(this))) return;
    switch (index) {
    case 0:  // F1: store customer and vehicle
        store();
        break;
    case 1:  // F2: compulsory-insurance application
    case 2:  // F3: certificate printers
        handOff(index == 1);
        break;
    case 4:  // F5: slip editor
        openSlip();
        break;
    case 5:  // F6: balance enquiry
    case 6:  // F7: payments
        if (consoles::CustomerPanel::isNew()) {
            MsgBox(kNoCustomer, vbInformation, {}, this);
            return;
        }
        {
            std::optional<BusyCursor> wait;
            if (index == 5) wait.emplace();
            openWindow(index == 5 ? QStringLiteral("Toiawase") : QStringLiteral("Nyukin"), false);
        }
        break;
    case 7:  // F8: work history
        openWindow(QStringLiteral("frm明細一覧"), true);
        break;
    case 8:  // F9: certificate panel or customer details
        SSPanel3_0->setVisible(!SSPanel3_0->isVisible());
        cmdFkey[8]->setText(SSPanel3_0->isVisible() ? QStringLiteral("F9:顧客詳細") : QStringLiteral("F9:車輌詳細"));
        break;
    case 9: {  // F10: close
        if (!consoles::mayCloseForm(changedFlag == 1 || holdsTyping(), this)) return;
        g_PickCode = 0;
        g_PickSyaryoID = 0;
        Form_Unload();
        if (isLoaded<frm整備顧客>() && &form<frm整備顧客>() == this) unload<frm整備顧客>();
        else close();
        break;
    }
    default:  // F4 has no command
        break;
    }
}

void frm整備顧客::openWindow(const QString& name, bool modal) { consoles::openNamedWindow(name, modal, this); }

void frm整備顧客::CommandButton6_Click() {
    takeBackCurrent();
    if (consoles::CustomerPanel::isNew()) {
        MsgBox(QStringLiteral("現在は顧客の新規登録状態です！"), vbInformation, {}, this);
        return;
    }
    const QString prompt = QStringLiteral("新規登録に変更します。\r\n登録していない場合、現在内容が失われますが、\r\n変更してもよろしいですか？");
    if (!consoles::mayStartNewCard({consoles::customerPart(*customer, customer->holdsTyping()),
                                    consoles::vehiclePart(*vehicle, vehicle->holdsTyping())},
                                   prompt, this))
        return;
    emptyForm();
    g_PickCode = 0;
    clearingFlag = 0;
}

void frm整備顧客::Command2_Click() {
    openWindow(QStringLiteral("KokyakuWindow"), true);
    if (g_PickCode <= 0 || !consoles::pickedCustomerStored(g_PickCode, this)) return;
    // The car's user the clerk typed goes with the customer shown: asked about as the customer is.
    QLineEdit* userName = line(QStringLiteral("txt_使用氏名(10)"));
    QLineEdit* userAddress = line(QStringLiteral("txt_使用住所(11)"));
    if (!mayReplaceShown({consoles::customerPart(*customer, customer->holdsTyping()),
                          consoles::vehiclePart(*vehicle, vehicle->holdsTypingIn({userName, userAddress}))},
                         QStringLiteral("顧客コード %1 の顧客を表示します").arg(g_PickCode), this))
        return;
    const QString nameBefore = customer->Text1->text(), addressBefore = customer->Text4->text();
    ps_CustomerClear();
    if (!readCustomer(g_PickCode)) return;
    g_KokyakuCode = g_PickCode;
    showCustomer();
    consoles::followCustomer(userName, userAddress, nameBefore, addressBefore, customer->Text1->text(), customer->Text4->text(),
                             customer->recordName());
}

void frm整備顧客::Command1_Click() {
    takeBackCurrent();
    // The vehicle picked is shown with its customer: typing in either is given up only on Yes.
    const std::optional<qint32> owner =
        consoles::pickRegisteredVehicle(this, consoles::mayShowPickedVehicle(*vehicle, customer, this));
    if (!owner) return;
    ps_整備車両Show();
    if (*owner == 0 || !readCustomer(*owner)) return;
    g_KokyakuCode = *owner;
    showCustomer();
}

bool frm整備顧客::readCustomer(qint32 code) { return customer->read(code); }

void frm整備顧客::Command6_Click() {
    using namespace tavro::customers;
    takeBackCurrent();
    // A customer not stored yet has no rows: that is said, and the screen stays as it is.
    if (consoles::CustomerPanel::isNew()) return sayNoCustomerToDelete(this);
    if (!pf_KokyakuDelete(g_KokyakuCode, this)) return;  // declined, or said why: the screen keeps the customer
    // Nothing of the deleted customer stays on screen to be stored again as a new one.
    emptyForm();
}

void frm整備顧客::SSCommand1_Click(int index) {
    if (index == 3) {
        consoles::takePlateFromBuilder(*vehicle, this);
        return;
    }
    if (index != 1) return;
    const std::optional<postal::Picked> p = postal::pickFromButton(this);
    if (!p) return;  // cancelled: the boxes stay as they were
    postal::putPicked(*p, customer->YUBIN1, customer->YUBIN2, customer->Text4);
}

void frm整備顧客::Command5_Click(int index) {
    // The clerk's own choice, as if typed.
    if (index == 0) fillByClerk(line(QStringLiteral("txt_所有氏名(9)")), QStringLiteral("使用者の氏名に同じ"));
    else if (index == 1) fillByClerk(line(QStringLiteral("txt_所有住所(2)")), QStringLiteral("使用者の住所地に同じ"));
}

void frm整備顧客::Command7_Click() {
    const QString y1 = customer->YUBIN1->text().trimmed(), y2 = customer->YUBIN2->text().trimmed();
    if (y1.isEmpty() || y2.isEmpty()) return;
    // The customer list's rule: seven digits and an http or https service address.
    const std::optional<QUrl> url = customers::mapUrl(customers::mapBase(), y1 + y2);
    if (!url) return;
    customers::openMapUrl(*url);
}

void frm整備顧客::Command4_Click() {
    takeBackCurrent();
    consoles::SoldCarTarget target{consoles::VehicleFormKind::Console, vehicle, customer, &clearingFlag,
                                   [this](qint32 stockVehicleId) { pus_Get情報(stockVehicleId); }, this};
    target.newCard = [this] {  // as 新ｶｰﾄﾞ empties the card
        emptyForm();
        g_PickCode = 0;
        clearingFlag = 0;
    };
    consoles::Command4_Click(target);
}

void frm整備顧客::CommandButton4_Click() {
    handoff::AddressRecord r = handoff::addresseeRecord(
        handoff::AddresseeKind::Card, customer->YUBIN1->text().trimmed() + customer->YUBIN2->text().trimmed(), customer->Text4->text(),
        customer->Text3->text(), {}, customer->Text1->text());
    // The customer the card is for: the card window follows it (a customer not stored yet is none).
    r.customer = customer->code();
    // The card window opens only on a written record, as the list's outputs do.
    if (!handoff::writeTempDatForPrinter({r})) return;
    openWindow(QStringLiteral("frmPrnHAGAKI"), false);
}

namespace tavro {

void registerConsoleWindows() { registerWindow(QStringLiteral("frm整備顧客"), formEntry<frm整備顧客>(true)); }

}  // namespace tavro

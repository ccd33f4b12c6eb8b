#include "slips/frmseibidenpyou.h"

#include "common/entrywidgets.h"
#include "common/fieldrange.h"
#include "common/vbvalue.h"
#include "consoles/hokendict.h"
#include "customers/handedcustomer.h"
#include "customers/kokyaku.h"
#include "customers/shownpair.h"
#include "platform/appfolder.h"
#include "platform/clock.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "platform/storedvalues.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "shell/moduletavro2.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"
#include "shell/sourcedlist.h"
#include "slips/feelists.h"
#include "slips/injiwindow.h"
#include "slips/slipgrid.h"
#include "slips/slipstore.h"
#include "shell/screenlook.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

using namespace tavro;
using namespace tavro::slips;

// ---- date texts ----

namespace tavro::slips {

SlipDateBox::SlipDateBox(QWidget* parent) : QDateEdit(parent) {
    // The earliest date stands for "no date" and shows as an empty box.
    setMinimumDate(QDate(1900, 1, 1));
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(QStringLiteral("yyyy 年 MM 月 dd 日"));
    setDate(minimumDate());
    setBoxKind(this, BoxKind::Date);
}

qint32 SlipDateBox::value() const {
    const QDate d = date();
    if (d == minimumDate()) return 0;
    return d.year() * 10000 + d.month() * 100 + d.day();
}

void SlipDateBox::setValue(qint32 v) {
    const QDate d(v / 10000, v / 100 % 100, v % 100);
    setDate(v > 0 && d.isValid() && d > minimumDate() ? d : minimumDate());
}

QString yearMonthText(qint32 v) {
    if (v <= 0) return {};
    return QStringLiteral("%1 年 %2 月").arg(v / 10000, 4, 10, QLatin1Char('0')).arg(v / 100 % 100, 2, 10, QLatin1Char('0'));
}

QString dateText(qint32 v) {
    if (v <= 0) return {};
    return yearMonthText(v) + QStringLiteral(" %1 日").arg(v % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace tavro::slips

namespace {

bool isSet(const QVariant& v) { return v.isValid() && !v.isNull(); }
QString text(const QVariant& v) { return isSet(v) ? v.toString() : QString(); }
QString cut(const QString& s) {
    QString t = s;
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    return t;
}

// The numbers the header's cost columns hold, and its fees (whole yen, none below 0).
constexpr FieldRange kCostRange = FieldRange::of<qint32>();
constexpr FieldRange kFeeRange = FieldRange::counting<qint32>();

// The value of a fee box, read as every typed number is read (typedGroupedNumber: separators,
// blanks and the input method's full-width digits), to the nearest whole yen. A text that is not
// one number counts as none; a store refuses it.
qint64 feeValue(const QComboBox* box) {
    const QString text = box->currentText();
    if (!typedGroupedNumber(text).whole) return 0;
    return money::round(money::leadingNumber(typedGroupedNumberText(text).toStdString()));
}

// The fee boxes' captions, as the refusals name them.
const char* const kFeeCaptions[7] = {"自賠責保険料", "車両重量税", "車検代行料", "印紙代", "自動車税", "JAF", "任意保険料"};

// A focus loss the user caused (another field, a click, Tab), not a pop-up list or another window.
bool userLeft(QEvent* e) {
    if (e->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason;
}

QComboBox* growableBox(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(120);
    return box;
}

QLabel* valueLabel(const QString& name, QWidget* parent, int minWidth = 0) {
    auto* l = new ValueLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (minWidth > 0) l->setMinimumWidth(minWidth);
    return l;
}

QLabel* totalLabel(const QString& name, QWidget* parent) {
    QLabel* l = valueLabel(name, parent, 110);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QWidget* registered(const QString& name) {
    const WindowEntry* e = findWindow(name);
    return e && e->instance ? e->instance() : nullptr;
}

// Sets a public value of a registered window: its own setter, else a property.
void setPublic(const QString& name, QWidget* w, const char* field, const QVariant& value) {
    if (!w) return;
    w->setProperty(field, value);
    if (const WindowEntry* e = findWindow(name); e && e->set) e->set(QString::fromUtf8(field), value);
}

}  // namespace

// ---- the window ----

frm整備伝票::frm整備伝票(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm整備伝票"));
    setWindowTitle(QStringLiteral("請求・納品書の作成"));
    buildWindow();
    // The slip's customer and vehicle, its costs and the own shop as other windows store them now
    // (the lists follow their tables and files by themselves). A customer or vehicle deleted stays
    // on the slip, said in its notice (KokyakuNote, SyaryoNote): storing it is refused.
    listenToChanges(this, [this](const RecordChanges& changes) {
        if (!m_loaded) return;
        const auto stored = [&](RecordKind kind, qint64 key) {
            const auto c = changes.last(kind, key);
            return c && c->what != RecordChange::Deleted;
        };
        if (stored(RecordKind::Customer, m_customerShown) || stored(RecordKind::Vehicle, wholeNumberOf(SyaryoCode->text()))) showStoredNow();
        if (stored(RecordKind::Slip, slipNumberOf(Cmb_Denban->text()).value_or(0))) showStoredCosts();
        if (changes.any(RecordKind::Slip)) followSlipCounts();
        if (changes.namesTable(QStringLiteral("自店マスター"))) showShop();
    });
}

void frm整備伝票::showStoredCosts() {
    // Each cost the clerk typed stays (the store writes it); the others show what is stored.
    const std::array<AmountBox*, 3> boxes{GenkaKotin, GenkaBuhin, GenkaSyohi};
    std::array<bool, 3> typed{};
    for (size_t i = 0; i < boxes.size(); ++i) typed[i] = m_settledPicture.value(qsizetype(7 + i)) != boxes[i]->text();
    if (std::all_of(typed.begin(), typed.end(), [](bool t) { return t; })) return;
    try {
        if (!g_DB) return;
        Recordset rs = g_DB->query(QStringLiteral("SELECT 原価工賃, 原価部品, 原価消費税 FROM 請求合計マスター WHERE 伝票番号 = ? ORDER BY rowid"),
                                   {slipNumberOf(Cmb_Denban->text()).value_or(0)});
        if (rs.eof()) return;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (typed[i]) continue;
            m_costsRead[i] = qint64(std::llround(rs.value(int(i)).toDouble()));
            boxes[i]->setValue(m_costsRead[i]);
            m_settledPicture[qsizetype(7 + i)] = boxes[i]->text();
        }
    } catch (const DbError&) {
        return;  // read again at the next change
    }
    ps_原価Calc();
}

void frm整備伝票::showStoredNow() {
    // Another window is in the middle of its command: its current records stay as they are.
    const typKokyaku customer = g_Kokyaku;
    const typSyaryo vehicle = g_Syaryo;
    const qint32 code = m_customerShown, id = wholeNumberOf(SyaryoCode->text());
    if (code != 0) {
        // A customer code being typed, not yet left, stays as the clerk has it.
        const QString typed = KokyakuCode->text();
        const int cursor = KokyakuCode->cursorPosition();
        showCustomer(code, true);
        if (KokyakuCode->text() != typed) {
            KokyakuCode->setText(typed);
            KokyakuCode->setCursorPosition(cursor);
        }
    }
    // The slip's vehicle as stored, wherever it is now: a new slip says when it went to another
    // customer, a stored one keeps it.
    if (id != 0)
        if (const std::optional<typSyaryo> car = showCarById(id)) followCar(*car);
    showVehicleNote();
    g_Kokyaku = customer;
    g_Syaryo = vehicle;
}

void frm整備伝票::followCar(const typSyaryo& car) {
    if (!m_valuesFromCar) return;
    // Each fee the clerk left as the vehicle gave it takes the vehicle's amount now, counted as
    // given, not typed; the totals with it.
    const std::array<qint64, 2> fees{qint64(car.自賠責), qint64(car.重量税)};
    bool feesFollowed = false;
    for (size_t i = 0; i < fees.size(); ++i) {
        if (!feeFollowsCar(i)) continue;
        const QString now = formatNumber(fees[i], QStringLiteral("###,###"));
        if (Combo1[i]->currentText() == now) continue;
        const qsizetype settledAt = 15 + qsizetype(i);  // Combo1 in slipPicture()
        const bool settled = m_settledPicture.value(settledAt) == Combo1[i]->currentText();
        const bool unchanged = !m_changeWatch->changed(Combo1[i]);
        Combo1[i]->setCurrentIndex(-1);
        Combo1[i]->setEditText(now);
        takeFeeFromCar(i);
        if (unchanged) m_changeWatch->settle(Combo1[i]);
        if (settled && settledAt < m_settledPicture.size()) m_settledPicture[settledAt] = now;
        feesFollowed = true;
    }
    if (feesFollowed) {
        showFeesHeld();
        ps_合計Calc();
    }
    // Each of the mileage and last entry the clerk left as the vehicle gave it takes the vehicle's
    // value now; the slip counts it as given, not typed.
    for (int i = 0; i < 2; ++i) {
        const QString before = vehiclePicture().value(i);
        if (before != m_shownVehicle.value(i)) continue;
        const qsizetype settledAt = 4 + i;  // Soukou, NDate in slipPicture()
        const bool settled = m_settledPicture.value(settledAt) == before;
        if (i == 0) Soukou->setValue(car.走行距離);
        else NDate->setValue(car.前回入庫日);
        if (i < m_shownVehicle.size()) m_shownVehicle[i] = vehiclePicture().value(i);
        if (settled && settledAt < m_settledPicture.size()) m_settledPicture[settledAt] = vehiclePicture().value(i);
    }
}

void frm整備伝票::showVehicleNote() { m_pair->show(m_customerShown, wholeNumberOf(SyaryoCode->text())); }

bool frm整備伝票::feeFollowsCar(size_t i) const {
    const std::optional<FeeFromCar>& f = m_feesFromCar[i];
    return m_valuesFromCar && f && Combo1[i]->currentText() == f->given && clerkEdits(Combo1[i]) == f->edits;
}

void frm整備伝票::takeFeeFromCar(size_t i) { m_feesFromCar[i] = FeeFromCar{Combo1[i]->currentText(), clerkEdits(Combo1[i])}; }

void frm整備伝票::sayIfGone(qint32 customer, qint32 vehicle) {
    if (customers::saysDeleted(customer, this)) return;
    if (vehicle > 0 && vehicle <= g_MaxSyaryoID)
        saysGone(RecordKind::Vehicle, vehicle, [vehicle] { return !g_DB || storedVehicle(*g_DB, vehicle).has_value(); }, {}, this);
}

frm整備伝票::~frm整備伝票() = default;

void frm整備伝票::buildWindow() {
    // Slip.
    Cmb_Denban = new QLineEdit(this);
    Cmb_Denban->setObjectName(QStringLiteral("Cmb_Denban"));
    Cmb_Denban->setMaximumWidth(120);
    tavro::widenToText(Cmb_Denban, QStringLiteral("2147483647"));
    setBoxKind(Cmb_Denban, BoxKind::Code);
    DenDate = new SlipDateBox(this);
    DenDate->setObjectName(QStringLiteral("DenDate"));
    MaxSu = valueLabel(QStringLiteral("MaxSu"), this, 70);
    MaxGyo = valueLabel(QStringLiteral("MaxGyo"), this, 70);
    auto* slipRow = new QHBoxLayout;
    slipRow->addWidget(new QLabel(QStringLiteral("伝票番号"), this));
    slipRow->addWidget(Cmb_Denban);
    slipRow->addWidget(new QLabel(QStringLiteral("伝票日付"), this));
    slipRow->addWidget(DenDate);
    slipRow->addStretch();
    slipRow->addWidget(new QLabel(QStringLiteral("登録伝票数"), this));
    slipRow->addWidget(MaxSu);
    slipRow->addWidget(new QLabel(QStringLiteral("登録行数"), this));
    slipRow->addWidget(MaxGyo);

    // Customer.
    auto* customer = new QGroupBox(QStringLiteral("【顧客明細】"), this);
    KokyakuCode = new QLineEdit(customer);
    KokyakuCode->setObjectName(QStringLiteral("KokyakuCode"));
    KokyakuCode->setMaximumWidth(90);
    KokyakuCode->setAlignment(Qt::AlignRight);
    KokyakuCode->setValidator(new QIntValidator(0, 999999999, KokyakuCode));
    tavro::widenToText(KokyakuCode, QStringLiteral("99999999"));
    setBoxKind(KokyakuCode, BoxKind::Code);
    Command1 = button(QStringLiteral("検索"), QStringLiteral("Command1"), customer);
    Command2 = button(QStringLiteral("追加"), QStringLiteral("Command2"), customer);
    KokyakuName = valueLabel(QStringLiteral("KokyakuName"), customer, 200);
    Mail = valueLabel(QStringLiteral("Mail"), customer);
    Add1 = valueLabel(QStringLiteral("Add1"), customer);
    Add2 = valueLabel(QStringLiteral("Add2"), customer);
    Denwa = valueLabel(QStringLiteral("Denwa"), customer);
    FAX = valueLabel(QStringLiteral("FAX"), customer);
    for (QLabel* l : {Denwa, FAX}) tavro::widenToText(l, QStringLiteral("0000-00-0000"));
    KokyakuNote = new QLabel(customer);
    // Only said: 登録 and 印刷 refuse the customer by name.
    m_customerGone = std::make_unique<customers::HandedCustomer>(this, KokyakuNote, QList<QWidget*>{},
                                                                 QStringLiteral("この顧客の伝票は登録できません。"));
    {
        // The name and the address lines across the frame, taller as the frame has room: a long
        // name or address goes on to a second line in a type that can be read.
        auto* g = new QGridLayout(customer);
        auto* top = new QHBoxLayout;
        top->addWidget(KokyakuCode);
        top->addWidget(Command1);
        top->addWidget(Command2);
        top->addStretch();
        g->addLayout(top, 0, 0, 1, 4);
        g->addWidget(KokyakuName, 1, 0, 1, 4);
        g->addWidget(Mail, 2, 0, 1, 4);
        g->addWidget(Add1, 3, 0, 1, 4);
        g->addWidget(Add2, 4, 0, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("Tel"), customer), 5, 0);
        g->addWidget(Denwa, 5, 1);
        g->addWidget(new QLabel(QStringLiteral("Fax"), customer), 5, 2);
        g->addWidget(FAX, 5, 3);
        g->addWidget(KokyakuNote, 6, 0, 1, 4);
        for (int row : {1, 3, 4}) g->setRowStretch(row, 1);
    }

    // Vehicle.
    auto* vehicle = new QGroupBox(QStringLiteral("【車両明細】"), this);
    Command16 = button(QStringLiteral("検索"), QStringLiteral("Command16"), vehicle);
    Command3 = button(QStringLiteral("追加"), QStringLiteral("Command3"), vehicle);
    Syamei = valueLabel(QStringLiteral("Syamei"), vehicle, 180);
    Touroku = valueLabel(QStringLiteral("Touroku"), vehicle);
    Syadai = valueLabel(QStringLiteral("Syadai"), vehicle);
    SDate = valueLabel(QStringLiteral("SDate"), vehicle);
    KDate = valueLabel(QStringLiteral("KDate"), vehicle);
    SyaryoCode = valueLabel(QStringLiteral("SyaryoCode"), vehicle, 50);
    SyaryoNote = new QLabel(vehicle);
    SyaryoNote->setObjectName(QStringLiteral("SyaryoNote"));
    SyaryoNote->setWordWrap(true);
    SyaryoNote->setStyleSheet(QStringLiteral("color: #c00000;"));
    {
        // Its room is kept while it is hidden: the note coming and going moves nothing.
        SyaryoNote->setFixedHeight(SyaryoNote->fontMetrics().lineSpacing() * 2 + 4);
        QSizePolicy keep = SyaryoNote->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        SyaryoNote->setSizePolicy(keep);
    }
    SyaryoNote->hide();
    m_pair = std::make_unique<customers::ShownPair>(this, SyaryoNote);
    // A slip stored with its car before the car went to another customer keeps it.
    m_pair->keptTogether = [this](qint32 customer, qint32 vehicle) {
        return g_DB && slipStoredWith(*g_DB, slipNumberOf(Cmb_Denban->text()).value_or(0), customer, vehicle);
    };
    Soukou = new AmountBox(vehicle);
    Soukou->setObjectName(QStringLiteral("Soukou"));
    tavro::widenToText(Soukou, QStringLiteral("9,999,999"));
    NDate = new EraDateBox(vehicle);
    NDate->setObjectName(QStringLiteral("NDate"));
    ImNouSyaBI = new EraDateBox(vehicle);
    ImNouSyaBI->setDisplayFormat(QStringLiteral("ggg ee年mm月dd日"));
    ImNouSyaBI->setObjectName(QStringLiteral("ImNouSyaBI"));
    {
        auto* g = new QGridLayout(vehicle);
        auto* top = new QHBoxLayout;
        top->addWidget(Command16);
        top->addWidget(Command3);
        top->addStretch();
        top->addWidget(SyaryoCode);
        g->addLayout(top, 0, 0, 1, 4);
        const std::pair<const char*, QWidget*> rows[] = {{"車名・愛称", Syamei}, {"登録番号", Touroku}, {"車台番号", Syadai},
                                                         {"初度登録日", SDate}, {"車検満了日", KDate}};
        int r = 1;
        for (const auto& [caption, w] : rows) {
            g->addWidget(new QLabel(QString::fromUtf8(caption), vehicle), r, 0);
            g->addWidget(w, r++, 1, 1, 3);
        }
        g->addWidget(new QLabel(QStringLiteral("走行距離"), vehicle), r, 0);
        auto* km = new QHBoxLayout;
        km->addWidget(Soukou);
        km->addWidget(new QLabel(QStringLiteral("ｋｍ"), vehicle));
        g->addLayout(km, r, 1);
        g->addWidget(new QLabel(QStringLiteral("入庫日"), vehicle), r, 2);
        g->addWidget(NDate, r++, 3);
        g->addWidget(new QLabel(QStringLiteral("完成納車予定日"), vehicle), r, 2);
        g->addWidget(ImNouSyaBI, r++, 3);
        g->addWidget(SyaryoNote, r, 0, 1, 4);
    }

    // Own shop.
    // The cost panel stands in its place while it is shown.
    auto* shop = new QWidget(this);
    m_shopPanel = shop;
    JitenMei = new ValueLabel(shop);
    JitenMei->setObjectName(QStringLiteral("JitenMei"));
    QFont bold = JitenMei->font();
    bold.setBold(true);
    JitenMei->setFont(bold);
    JMail = new ValueLabel(shop);
    JMail->setObjectName(QStringLiteral("JMail"));
    JMail->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // under the name, however many lines
    JAdd2 = new ValueLabel(shop);
    JAdd2->setObjectName(QStringLiteral("JAdd2"));
    JTel = new ValueLabel(shop);
    JTel->setObjectName(QStringLiteral("JTel"));
    JFax = new ValueLabel(shop);
    JFax->setObjectName(QStringLiteral("JFax"));
    {
        // The address takes the room left: a long one goes on to further lines.
        auto* v = new QVBoxLayout(shop);
        for (QLabel* l : {JitenMei, JMail, JAdd2, JTel, JFax}) v->addWidget(l, l == JMail ? 1 : 0);
    }

    // Work panel.
    SSP = new QGroupBox(this);
    SSP->setObjectName(QStringLiteral("SSP"));
    cmbSagyouNM = growableBox(QStringLiteral("cmbSagyouNM"), SSP);
    cmb担当[0] = growableBox(QStringLiteral("cmb担当_0"), SSP);
    cmb担当[1] = growableBox(QStringLiteral("cmb担当_1"), SSP);
    Combo2 = growableBox(QStringLiteral("Combo2"), SSP);
    for (int i = 0; i < 7; ++i) Combo1[size_t(i)] = growableBox(QStringLiteral("Combo1_%1").arg(i), this);
    // The fee boxes hold amounts only, laid out with separators when left.
    for (QComboBox* w : {Combo1[0], Combo1[1], Combo1[2], Combo1[3], Combo1[4], Combo1[5], Combo1[6], Combo2}) {
        setBoxKind(w, BoxKind::Amount);
        eraseBeyondSeparators(w->lineEdit(), QStringLiteral(","));
    }
    Combo1[6]->setParent(SSP);
    {
        auto* g = new QGridLayout(SSP);
        const std::pair<const char*, QWidget*> rows[] = {{"作業内容", cmbSagyouNM}, {"受付担当者", cmb担当[0]},
                                                         {"整備担当者", cmb担当[1]}, {"レバレート", Combo2},
                                                         {kFeeCaptions[6], Combo1[6]}};
        int r = 0;
        for (const auto& [caption, w] : rows) {
            g->addWidget(new QLabel(QString::fromUtf8(caption), SSP), r, 0);
            g->addWidget(w, r++, 1);
        }
    }

    // Statutory costs.
    SSP諸費用 = new QGroupBox(this);
    SSP諸費用->setObjectName(QStringLiteral("SSP諸費用"));
    {
        auto* g = new QGridLayout(SSP諸費用);
        const char* tips[] = {"自賠責保険料参照表示", "車両重量税参照表示", "車検代行料参照表示",
                              "印紙代参照表示",       "自動車税参照表示",   "JAF料参照表示"};
        for (int i = 0; i < 6; ++i) {
            Combo1[size_t(i)]->setParent(SSP諸費用);
            auto* ref = button(QStringLiteral("…"), QStringLiteral("SSCommand1_%1").arg(i), SSP諸費用);
            ref->setToolTip(QString::fromUtf8(tips[i]));
            ref->setMaximumWidth(30);
            SSCommand1[size_t(i)] = ref;
            g->addWidget(new QLabel(QString::fromUtf8(kFeeCaptions[i]), SSP諸費用), i, 0);
            g->addWidget(Combo1[size_t(i)], i, 1);
            g->addWidget(ref, i, 2);
            connect(ref, &QPushButton::clicked, this, [this, i] { SSCommand1_Click(i); });
        }
        // The four amount boxes behind the first fee boxes: their texts go into the fee boxes.
        for (int i = 0; i < 4; ++i) {
            auto* t = new AmountBox(SSP諸費用);
            t->setObjectName(QStringLiteral("Text1_%1").arg(i));
            t->hide();
            Text1[size_t(i)] = t;
            if (i >= 1) connect(t, &QLineEdit::textEdited, this, [this, i] { Text1_Change(i); });
        }
    }

    // Fee reference.
    SSPanel3 = new QGroupBox(QStringLiteral("諸費項目参照"), this);
    SSPanel3->setObjectName(QStringLiteral("SSPanel3"));
    vsF = new Grid(SSPanel3);
    vsF->setObjectName(QStringLiteral("vsF"));
    Command5 = button(QStringLiteral("表示を消す"), QStringLiteral("Command5"), SSPanel3);
    {
        auto* v = new QVBoxLayout(SSPanel3);
        v->addWidget(vsF);
        v->addWidget(Command5);
    }
    SSPanel3->hide();

    // Lines.
    vsFGrid = new SlipLineGrid(this);
    vsFGrid->setObjectName(QStringLiteral("vsFGrid"));
    vsFGrid->setMinimumHeight(220);

    // Totals.
    KotinKei = totalLabel(QStringLiteral("KotinKei"), this);
    BuhinKei = totalLabel(QStringLiteral("BuhinKei"), this);
    SyohiKei = totalLabel(QStringLiteral("SyohiKei"), this);
    Syokei = totalLabel(QStringLiteral("Syokei"), this);
    Syohi = totalLabel(QStringLiteral("Syohi"), this);
    Gokei = totalLabel(QStringLiteral("Gokei"), this);
    auto* totals = new QGridLayout;
    {
        const std::pair<const char*, QLabel*> items[] = {{"工　賃　計", KotinKei}, {"部　品　計", BuhinKei},
                                                         {"諸費用計", SyohiKei},   {"小　　　計", Syokei},
                                                         {"消　費　税", Syohi},    {"合　　　計", Gokei}};
        int c = 0;
        for (const auto& [caption, l] : items) {
            totals->addWidget(new QLabel(QString::fromUtf8(caption), this), 0, c);
            totals->addWidget(l, 1, c++);
        }
    }

    // Cost panel.
    ImF = new QWidget(this);
    ImF->setObjectName(QStringLiteral("ImF"));
    KotinLabel = new QLabel(QStringLiteral("原価工賃計"), ImF);
    BuhinLabel = new QLabel(QStringLiteral("原価部品計"), ImF);
    SyohiLabel = new QLabel(QStringLiteral("原価消費税"), ImF);
    GenkaKotin = new AmountBox(ImF);
    GenkaKotin->setObjectName(QStringLiteral("GenkaKotin"));
    GenkaBuhin = new AmountBox(ImF);
    GenkaBuhin->setObjectName(QStringLiteral("GenkaBuhin"));
    GenkaSyohi = new AmountBox(ImF);
    GenkaSyohi->setObjectName(QStringLiteral("GenkaSyohi"));
    GenGou = totalLabel(QStringLiteral("GenGou"), ImF);
    Rieki = totalLabel(QStringLiteral("Rieki"), ImF);
    {
        // A column of its own beside the vehicle: beside the totals it would widen the window
        // past the frame.
        auto* g = new QGridLayout(ImF);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(KotinLabel, 0, 0);
        g->addWidget(GenkaKotin, 0, 1);
        g->addWidget(BuhinLabel, 1, 0);
        g->addWidget(GenkaBuhin, 1, 1);
        g->addWidget(SyohiLabel, 2, 0);
        g->addWidget(GenkaSyohi, 2, 1);
        g->addWidget(new QLabel(QStringLiteral("原価合計"), ImF), 3, 0);
        g->addWidget(GenGou, 3, 1);
        g->addWidget(new QLabel(QStringLiteral("利益"), ImF), 4, 0);
        g->addWidget(Rieki, 4, 1);
        g->setRowStretch(5, 1);
    }

    HFlag = new QCheckBox(QStringLiteral("請求書発送フラグ"), this);
    HFlag->setObjectName(QStringLiteral("HFlag"));

    // Commands.
    SSPFkey = new QWidget(this);
    SSPFkey->setObjectName(QStringLiteral("SSPFkey"));
    Command7 = button(QStringLiteral("戻る"), QStringLiteral("Command7"), SSPFkey);
    Command8 = button(QStringLiteral("中止"), QStringLiteral("Command8"), SSPFkey);
    Command9 = button(QStringLiteral("伝票参照"), QStringLiteral("Command9"), SSPFkey);
    Command10 = button(QStringLiteral("伝票削除"), QStringLiteral("Command10"), SSPFkey);
    Command11 = button(QStringLiteral("登録"), QStringLiteral("Command11"), SSPFkey);
    Command13 = button(QStringLiteral("印刷"), QStringLiteral("Command13"), SSPFkey);
    Command14 = button(QStringLiteral("請求残確認"), QStringLiteral("Command14"), SSPFkey);
    {
        auto* h = new QHBoxLayout(SSPFkey);
        for (QPushButton* b : {Command7, Command8, Command9, Command10, Command11, Command13, Command14}) h->addWidget(b);
    }
    Command15 = button(QStringLiteral("伝票一覧"), QStringLiteral("Command15"), this);
    Command17 = button(QStringLiteral("新規"), QStringLiteral("Command17"), this);
    Command12 = button(QStringLiteral("原価"), QStringLiteral("Command12"), this);

    // Layout.
    auto* upper = new QHBoxLayout;
    upper->addWidget(customer, 3);
    upper->addWidget(vehicle, 3);
    upper->addWidget(shop, 2);
    upper->addWidget(ImF);
    auto* panels = new QHBoxLayout;
    panels->addWidget(SSP);
    panels->addWidget(SSP諸費用);
    panels->addWidget(SSPanel3);
    auto* side = new QVBoxLayout;
    side->addWidget(Command15);
    side->addWidget(Command17);
    side->addWidget(Command12);
    side->addWidget(HFlag);
    side->addStretch();
    panels->addLayout(side);
    panels->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addLayout(totals);
    auto* top = new QVBoxLayout(this);
    top->addLayout(slipRow);
    top->addLayout(upper);
    top->addLayout(panels);
    top->addWidget(vsFGrid, 1);
    top->addLayout(bottom);
    top->addWidget(SSPFkey);
    resize(tavro::openingSize(this, QSize(1180, 820)));

    // Wiring.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command16, &QPushButton::clicked, this, [this] { Command16_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
    connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
    connect(Command17, &QPushButton::clicked, this, [this] { Command17_Click(); });
    connect(cmbSagyouNM, &QComboBox::activated, this, [this] { cmbSagyouNM_Click(); });
    for (QWidget* w : std::initializer_list<QWidget*>{cmbSagyouNM, cmb担当[0], cmb担当[1], Combo2, KokyakuCode,
                                                      GenkaKotin, GenkaBuhin, GenkaSyohi})
        w->installEventFilter(this);
    for (QComboBox* c : Combo1) c->installEventFilter(this);
    m_changeWatch = new ChangeWatch(this);
    for (QComboBox* c : Combo1) m_changeWatch->watch(c);
    m_changeWatch->watch(Combo2);

    vsFGrid->onTotals = [this] { ps_合計Calc(); };
    vsFGrid->onPickLabour = [this](int row) {
        QWidget* w = registered(QStringLiteral("frm工賃参照"));
        setPublic(QStringLiteral("frm工賃参照"), w, "mRow", row);
        if (w) showModal(w, this);
    };
    vsFGrid->onPickParts = [this](int row) {
        QWidget* w = registered(QStringLiteral("frm部品参照"));
        setPublic(QStringLiteral("frm部品参照"), w, "mRow", row);
        if (w) showModal(w, this);
    };

    // Enter walks the slip's head, the customer and the vehicle's mileage and dates, the work
    // panel with its rate and insurance fee, into the lines; the cost boxes among themselves.
    // Enter in the customer code leaves it for the mileage, as 検索 does: leaving looks the
    // customer up.
    m_chain = new EntryChain({{Cmb_Denban, to(DenDate)},
                              {DenDate, to(KokyakuCode)},
                              {KokyakuCode, to(Soukou)},
                              {Soukou, to(NDate)},
                              {NDate, to(ImNouSyaBI)},
                              {ImNouSyaBI, to(cmbSagyouNM)},
                              {cmbSagyouNM, to(cmb担当[0])},
                              {cmb担当[0], to(cmb担当[1])},
                              {cmb担当[1], to(Combo2)},
                              {Combo2, to(Combo1[6])},
                              {Combo1[6], to(vsFGrid)},
                              {GenkaKotin, to(GenkaBuhin)},
                              {GenkaBuhin, to(GenkaSyohi)}},
                             this);
}

bool frm整備伝票::eventFilter(QObject* watched, QEvent* event) {
    if (userLeft(event) && m_loaded && !m_closing) {
        if (watched == cmbSagyouNM) cmbSagyouNM_LostFocus();
        else if (watched == cmb担当[0]) cmb担当_LostFocus(0);
        else if (watched == cmb担当[1]) cmb担当_LostFocus(1);
        else if (watched == Combo2) Combo2_LostFocus();
        else if (watched == KokyakuCode) KokyakuCode_LostFocus();
        else if (watched == GenkaKotin || watched == GenkaBuhin || watched == GenkaSyohi) ps_原価Calc();
        else
            for (int i = 0; i < 7; ++i)
                if (watched == Combo1[size_t(i)]) Combo1_LostFocus(i);
    }
    return QWidget::eventFilter(watched, event);
}

void frm整備伝票::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_loaded) return;
    m_loaded = true;
    Form_Load();
}

// ---- opening and closing ----

void frm整備伝票::Form_Load() {
    const QDate now = tavro::today();
    g_NowYear = qint16(now.year());
    g_NowMonth = qint16(now.month());
    g_NowDay = qint16(now.day());
    today = now.year() * 10000 + now.month() * 100 + now.day();
    DenDate->setValue(today);

    showShop();

    followCodeList(cmbSagyouNM, QStringLiteral("作業マスタ"), QStringLiteral("作業名"), QStringLiteral("作業CD"));
    followCodeList(cmb担当[0], QStringLiteral("受付担当者マスタ"), QStringLiteral("NM"), QStringLiteral("CD"));
    followCodeList(cmb担当[1], QStringLiteral("作業担当者マスタ"), QStringLiteral("NM"), QStringLiteral("CD"));

    vsFGrid->ps_明細GridInit();
    for (int i = 0; i < 4; ++i) Combo1[size_t(i)]->setEditText(Text1[size_t(i)]->text());

    for (int i = 0; i < kFeeListCount; ++i) feePaths[size_t(i)] = appFile(QString::fromUtf8(kFeeLists[i].file));
    // Each fee box offers its list as stored now.
    for (int i = 0; i < kFeeListCount; ++i)
        SourcedList::follow(feeBox(i), ListSource::file(QString::fromUtf8(kFeeLists[i].file)),
                            [this, i](QComboBox* box) { fillFeeBox(box, i); });

    ps_伝票Clear();

    // The vehicle record of an earlier window is not this slip's vehicle.
    g_Syaryo = typSyaryo{};
    // A customer or vehicle handed that another window deleted is said to be gone, and not taken.
    if (g_KokyakuCode >= 1 && !showCustomer(g_KokyakuCode, true)) sayIfGone(g_KokyakuCode, 0);
    if (g_SyaryoID >= 1) {
        const qint32 customer = wholeNumberOf(KokyakuCode->text());
        if (customer == 0) {
            MsgBox(QStringLiteral("顧客名を選んで下さい。"), vbOKOnly | vbExclamation, QStringLiteral("顧客名未選択"), this);
            KokyakuCode->setFocus();
        } else if (showVehicle(customer, g_SyaryoID)) {
            ps_合計Calc();
        } else {
            sayIfGone(0, g_SyaryoID);
        }
    }
    settleSlip();
}

void frm整備伝票::showShop() {
    // Own shop, from the first row; a label whose first field is empty shows nothing.
    try {
        auto rs = g_DB->query(QStringLiteral("SELECT * FROM 自店マスター ORDER BY rowid"));
        for (QLabel* l : {JitenMei, JMail, JAdd2, JTel, JFax}) l->clear();
        if (!rs.eof()) {
            auto show = [](QLabel* l, const QString& first, const QString& t) {
                if (!cut(first).isEmpty()) l->setText(t);
            };
            const QString name = text(rs["自店名"]), postal = text(rs["郵便番号"]);
            show(JitenMei, name, name);
            show(JMail, postal,
                 QStringLiteral("〒") + cut(postal) + u' ' + cut(text(rs["住所1"])) + u' ' + cut(text(rs["住所2"])));
            show(JAdd2, text(rs["代表者名"]), QStringLiteral("代表者   ") + text(rs["代表者名"]));
            show(JTel, text(rs["電話番号"]), QStringLiteral("Tel ") + text(rs["電話番号"]));
            show(JFax, text(rs["FAX番号"]), QStringLiteral("Fax ") + text(rs["FAX番号"]));
        }
    } catch (const DbError&) {
        // The labels stay as they were (empty at the opening).
    }
}

void frm整備伝票::closeEvent(QCloseEvent* event) {
    // 戻る, the close box and the frame's closing: typing not stored is given up only on Yes.
    if (!mayGiveUpTypingTo(QStringLiteral("閉じます"))) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
    QWidget::closeEvent(event);
    // A customer window is open: it comes back as the working screen.
    if (g_KokyakuActive == 1) {
        if (frmMDI* frame = mainWindow()) {
            frame->showWindow(QStringLiteral("frm整備顧客"), false);
        } else if (QWidget* w = registered(QStringLiteral("frm整備顧客"))) {
            w->show();
        }
    }
    if (isLoaded<frm整備伝票>() && &form<frm整備伝票>() == this) unload<frm整備伝票>();
}

void frm整備伝票::Command7_Click() { close(); }

// ---- lists ----

void frm整備伝票::fillCodeList(QComboBox* box, const QString& table, const QString& textField, const QString& codeField) {
    try {
        auto rs = g_DB->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteName(table)));
        if (rs.eof()) return;  // an empty table leaves the list as it is
        box->clear();
        for (; !rs.eof(); rs.moveNext()) box->addItem(text(rs[textField]), rs[codeField]);
    } catch (const DbError&) {
        // The list stays as it was.
    }
}

void frm整備伝票::followCodeList(QComboBox* box, const QString& table, const QString& textField, const QString& codeField) {
    SourcedList::follow(box, ListSource::table(table),
                        [this, table, textField, codeField](QComboBox* b) { fillCodeList(b, table, textField, codeField); });
}

void frm整備伝票::fillFeeBox(QComboBox* box, int list) {
    // A list without its file offers nothing.
    box->clear();
    const QList<FeeEntry> entries = readFeeList(feePaths[size_t(list)]);
    for (int i = 0; i < entries.size(); ++i) box->addItem(entries[i].amount.trimmed(), i);
}

QComboBox* frm整備伝票::feeBox(int list) const { return list < 7 ? Combo1[size_t(list)] : Combo2; }

// ---- the slip ----

void frm整備伝票::ps_伝票Clear() {
    DenDate->setValue(0);
    KokyakuCode->clear();
    Soukou->setValue(0);
    NDate->setValue(0);
    GenkaKotin->setValue(0);
    GenkaBuhin->setValue(0);
    GenkaSyohi->setValue(0);
    SyaryoCode->setText(QStringLiteral("0"));
    clearCustomerLabels();
    for (QLabel* l : {Syamei, Touroku, Syadai, SDate, KDate, Syokei, Syohi, Gokei, SyohiKei, KotinKei, BuhinKei, Rieki})
        l->clear();
    HFlag->setChecked(false);
    shownIssued = 0;
    cmbSagyouNM->setCurrentIndex(-1);
    cmbSagyouNM->setEditText({});
    作業名.clear();
    作業CD = 0;
    for (int i = 0; i < 2; ++i) {
        cmb担当[size_t(i)]->setCurrentIndex(-1);
        cmb担当[size_t(i)]->setEditText({});
        担当名[size_t(i)].clear();
        担当CD[size_t(i)] = 0;
    }
    for (QComboBox* c : Combo1) {
        c->setCurrentIndex(-1);
        c->setEditText({});
    }
    for (AmountBox* t : Text1) t->clear();
    ImNouSyaBI->setValue(0);
    m_valuesFromCar = false;
    m_costsRead = {};

    showSlipCounts();
    Cmb_Denban->setText(QString::number(nextNumber));

    DenDate->setValue(today);
    setCostPanelShown(false);
    SSP諸費用->hide();
    m_changeWatch->settle();
    settleSlip();
}

namespace {
void showCounts(QLabel* slips, QLabel* lines, const SlipCounts& n) {
    slips->setText(n.slips > 0 ? formatNumber(n.slips, QStringLiteral("##,###,###")) : QStringLiteral("0"));
    lines->setText(n.lines > 0 ? formatNumber(n.lines, QStringLiteral("##,###,###")) : QStringLiteral("0"));
}
}  // namespace

void frm整備伝票::showSlipCounts() {
    const SlipNumbering n = slipNumbering();
    nextNumber = n.next;
    showCounts(MaxSu, MaxGyo, {n.slips, n.lines});
}

void frm整備伝票::followSlipCounts() {
    try {
        if (g_DB) showCounts(MaxSu, MaxGyo, slipCounts(*g_DB));
    } catch (const DbError&) {
        // read again at the next change
    }
}

void frm整備伝票::newSlip() {
    ps_伝票Clear();
    vsFGrid->ps_明細GridInit();
    KokyakuCode->clear();
    Cmb_Denban->setText(QString::number(nextNumber));
    DenDate->setValue(today);
    settleSlip();
    Cmb_Denban->setFocus();
}

money::SlipTotals frm整備伝票::currentTotals() const {
    std::vector<money::Decimal> fees;
    for (const QComboBox* c : Combo1) fees.push_back(money::Decimal::whole(feeValue(c)));
    return money::slipTotals(vsFGrid->lineCells(), fees);
}

void frm整備伝票::ps_合計Calc() {
    const money::SlipTotals t = currentTotals();
    // The sums do not fit the amount type: said; the labels stay empty and the slip is not stored.
    if (t.tooLarge) MsgBox(sumTooLargeMessage(QStringLiteral("合計金額")), vbExclamation, {}, this);
    const TotalLabels l = totalLabels(t, {});
    SyohiKei->setText(l.SyohiKei);
    KotinKei->setText(l.KotinKei);
    BuhinKei->setText(l.BuhinKei);
    Syokei->setText(l.Syokei);
    Syohi->setText(l.Syohi);
    Gokei->setText(l.Gokei);
    ps_原価Calc();
}

void frm整備伝票::ps_原価Calc() {
    // Sales are what the total labels show.
    auto shown = [](const QLabel* l) { return money::round(money::amountNumber(l->text().toStdString())); };
    money::SlipTotals t;
    t.labour = shown(KotinKei);
    t.parts = shown(BuhinKei);
    t.tax = shown(Syohi);
    const money::CostProfit cp =
        money::costProfit(vsFGrid->lineCells(), t, GenkaKotin->value(), GenkaBuhin->value(), GenkaSyohi->value());
    const TotalLabels l = totalLabels({}, cp);
    GenGou->setText(l.GenGou);
    Rieki->setText(l.Rieki);
}

bool frm整備伝票::pf_伝票Add() {
    ps_合計Calc();
    SlipHeader h;
    h.車両コード = wholeNumberOf(SyaryoCode->text());
    h.日付 = DenDate->value();
    h.顧客コード = wholeNumberOf(KokyakuCode->text());
    h.totals = currentTotals();
    // Each typed number whole, in its column (the costs in whole yen of 32 bits): the others are
    // refused, never cut.
    FieldNumbers numbers;
    numbers.take(h.原価工賃, GenkaKotin->typed(), kCostRange, QStringLiteral("原価工賃"));
    numbers.take(h.原価部品, GenkaBuhin->typed(), kCostRange, QStringLiteral("原価部品"));
    numbers.take(h.原価消費税, GenkaSyohi->typed(), kCostRange, QStringLiteral("原価消費税"));
    h.作業名 = 作業名;
    h.担当名 = 担当名[0];
    h.作業担当名 = 担当名[1];
    h.作業CD = 作業CD;
    h.担当CD = 担当CD[0];
    h.作業担当CD = 担当CD[1];
    h.納車予定日 = ImNouSyaBI->value();
    numbers.take(h.走行距離, Soukou->typed(), FieldRange::counting<qint32>(), QStringLiteral("走行距離"));
    for (size_t i = 0; i < 7; ++i)
        numbers.take(h.fees[i], typedGroupedNumber(Combo1[i]->currentText()), kFeeRange, QString::fromUtf8(kFeeCaptions[i]));
    if (!numbersFitOrSay(numbers.refused(), this)) {
        Soukou->setFocus();
        return false;
    }
    h.入庫日 = NDate->value();
    h.請求発行済 = qint32(flagStored(HFlag->isChecked(), shownIssued));
    // Only what the clerk typed goes over what another window stored: the car's mileage and last
    // entry, and each cost of a stored slip.
    const QStringList car = vehiclePicture();
    h.typed.mileage = car.value(0) != m_shownVehicle.value(0);
    h.typed.entry = car.value(1) != m_shownVehicle.value(1);
    const std::array<const AmountBox*, 3> costBoxes{GenkaKotin, GenkaBuhin, GenkaSyohi};
    for (size_t i = 0; i < costBoxes.size(); ++i) h.typed.costs[i] = costBoxes[i]->text() != m_settledPicture.value(qsizetype(7 + i));
    // A cost typed here that another window stored otherwise meanwhile is named before it is
    // written over; No stores nothing and keeps the typing.
    try {
        Recordset rs = g_DB->query(QStringLiteral("SELECT 原価工賃, 原価部品, 原価消費税 FROM 請求合計マスター WHERE 伝票番号 = ? ORDER BY rowid"),
                                   {slipNumberOf(Cmb_Denban->text()).value_or(0)});
        if (!rs.eof()) {
            const std::array<qint64, 3> typedCosts{h.原価工賃, h.原価部品, h.原価消費税};
            const char* captions[] = {"原価工賃", "原価部品", "原価消費税"};
            QList<StoredValue> costs;
            for (size_t i = 0; i < typedCosts.size(); ++i) {
                const qint64 now = qint64(std::llround(rs.value(int(i)).toDouble()));
                // A box the clerk did not type in stays as read, whatever it holds.
                const qint64 typed = h.typed.costs[i] ? typedCosts[i] : m_costsRead[i];
                costs << StoredValue{QString::fromUtf8(captions[i]), qlonglong(m_costsRead[i]), qlonglong(typed), qlonglong(now),
                                     formatNumber(now, QStringLiteral("#,##0"))};
            }
            rs.close();
            const ValuesToWrite write = valuesToWrite(costs, this);
            if (!write.store) return false;
            for (size_t i = 0; i < typedCosts.size(); ++i) h.typed.costs[i] = write.write.value(qsizetype(i));
        }
    } catch (const DbError&) {
        // The store reports its own failure.
    }
    switch (slips::pf_伝票Add(Cmb_Denban->text(), h, *vsFGrid)) {
    case SaveResult::Saved:
        m_valuesFromCar = false;  // the slip holds its own mileage and entry now
        m_costsRead = {h.原価工賃, h.原価部品, h.原価消費税};
        settleSlip();      // the slip is now stored under the customer shown
        showSlipCounts();  // the counts and the next number with this slip stored
        return true;
    case SaveResult::NoNumber:
        Cmb_Denban->setFocus();
        return false;
    case SaveResult::NoCustomer:
        Command1->setFocus();
        return false;
    default:
        return false;
    }
}

void frm整備伝票::ps_伝票Get() {
    const qint64 number = slipNumberOf(Cmb_Denban->text()).value_or(0);
    const std::optional<SlipHeader> h = slips::ps_伝票Get(number, wholeNumberOf(KokyakuCode->text()), *vsFGrid);
    if (h) {
        DenDate->setValue(h->日付);
        KokyakuCode->setText(QString::number(h->顧客コード));
        SyaryoCode->setText(QString::number(h->車両コード));
        Soukou->setValue(h->走行距離);
        NDate->setValue(h->入庫日);
        GenkaKotin->setValue(h->原価工賃);
        GenkaBuhin->setValue(h->原価部品);
        GenkaSyohi->setValue(h->原価消費税);
        m_costsRead = {h->原価工賃, h->原価部品, h->原価消費税};
        HFlag->setChecked(flagSet(h->請求発行済));
        shownIssued = h->請求発行済;
        作業名 = h->作業名;
        cmbSagyouNM->setCurrentIndex(-1);
        cmbSagyouNM->setEditText(作業名);
        担当名 = {h->担当名, h->作業担当名};
        for (int i = 0; i < 2; ++i) {
            cmb担当[size_t(i)]->setCurrentIndex(-1);
            cmb担当[size_t(i)]->setEditText(担当名[size_t(i)]);
        }
        作業CD = h->作業CD;
        担当CD = {h->担当CD, h->作業担当CD};
        ImNouSyaBI->setValue(h->納車予定日 > 0 ? h->納車予定日 : 0);
        for (int i = 0; i < 7; ++i) {
            Combo1[size_t(i)]->setCurrentIndex(-1);
            Combo1[size_t(i)]->setEditText(formatNumber(h->fees[size_t(i)], QStringLiteral("###,###")));
        }
        SSP諸費用->setVisible(h->作業CD == 1);
        showFeesHeld();
    }
    // The customer and the vehicle of the slip.
    for (QLabel* l : {Syokei, Syohi, Gokei}) l->clear();
    const qint32 customer = wholeNumberOf(KokyakuCode->text());
    clearCustomerLabels();
    if (customer != 0) showCustomer(customer, false);
    // The slip's own vehicle only: a slip without one shows none, never the car of the slip
    // shown before.
    for (QLabel* l : {Syamei, Touroku, Syadai, SDate, KDate}) l->clear();
    const qint32 vehicle = wholeNumberOf(SyaryoCode->text());
    // The slip keeps the statutory costs, mileage and last entry it was saved with, whatever the
    // vehicle holds now; it shows the car it was written for, whoever holds it now.
    if (vehicle != 0) showCarById(vehicle);
    m_valuesFromCar = false;
    m_changeWatch->settle();
    settleSlip();
    ps_合計Calc();
}

// ---- customer and vehicle ----

void frm整備伝票::clearCustomerLabels() {
    for (QLabel* l : {Mail, Add1, Add2, KokyakuName, Denwa, FAX}) l->clear();
    m_customerShown = 0;
    m_customerGone->take(0);
}

bool frm整備伝票::showCustomer(qint32 code, bool clearUnset) {
    try {
        auto rs = g_DB->query(QStringLiteral("SELECT * FROM 顧客マスター WHERE 顧客コード = ?"), {code});
        if (rs.eof()) return false;
        KokyakuCode->setText(QString::number(code));
        m_customerShown = code;
        m_customerGone->take(code);
        const bool current = code == g_KokyakuCode;
        if (current) pus_ClearKokyaku();
        const std::tuple<QLabel*, const char*, QString typKokyaku::*> items[] = {
            {Mail, "郵便番号", &typKokyaku::郵便番号},   {Add1, "住所1", &typKokyaku::住所1},
            {Add2, "住所2", &typKokyaku::住所2},         {KokyakuName, "顧客名", &typKokyaku::顧客名},
            {Denwa, "電話番号", &typKokyaku::電話番号}, {FAX, "FAX番号", &typKokyaku::FAX番号}};
        for (const auto& [label, field, member] : items) {
            const QVariant v = rs[QString::fromUtf8(field)];
            if (current) g_Kokyaku.*member = text(v);
            if (!isSet(v) && !clearUnset) continue;
            label->setText(label == Mail && isSet(v) ? QStringLiteral("〒") + text(v) : text(v));
        }
        return true;
    } catch (const DbError&) {
        MsgBox(QStringLiteral("顧客_Err:データ読み込みができません"), vbOKOnly, {}, this);
        return false;
    }
}

void frm整備伝票::clearVehicle() {
    SyaryoCode->setText(QStringLiteral("0"));
    for (QLabel* l : {Syamei, Touroku, Syadai, SDate, KDate}) l->clear();
}

bool frm整備伝票::showVehicleLabels(qint32 customer, qint32 id) {
    // Only a vehicle of this customer is shown.
    if (!puf_整備車両Get(id, customer)) return false;
    putVehicleLabels(id, g_Syaryo);
    return true;
}

std::optional<typSyaryo> frm整備伝票::showCarById(qint32 id) {
    std::optional<typSyaryo> car;
    try {
        if (g_DB) car = storedVehicle(*g_DB, id);
    } catch (const DbError&) {
        MsgBox(QStringLiteral("puf_整備車両Get_err"), vbOKOnly, {}, this);
        return std::nullopt;
    }
    if (!car) return std::nullopt;
    g_Syaryo = *car;
    putVehicleLabels(id, *car);
    return car;
}

void frm整備伝票::putVehicleLabels(qint32 id, const typSyaryo& s) {
    SyaryoCode->setText(QString::number(id));
    Syamei->setText(s.愛称グレード.isEmpty() ? s.車名 : s.車名 + u' ' + s.愛称グレード);
    Touroku->setText(s.陸運支局 + s.数字 + s.かな + (s.車両番号 > 0 ? QString::number(s.車両番号) : QString()));
    Syadai->setText(s.車台番号);
    SDate->setText(yearMonthText(s.初年度登録日));
    KDate->setText(dateText(s.車検満了日));
}

bool frm整備伝票::showVehicle(qint32 customer, qint32 id) {
    // With its mileage, last entry, insurance and tonnage tax.
    if (!showVehicleLabels(customer, id)) return false;
    const typSyaryo& s = g_Syaryo;
    Soukou->setValue(s.走行距離);
    NDate->setValue(s.前回入庫日);
    Combo1[0]->setEditText(formatNumber(qint64(s.自賠責), QStringLiteral("###,###")));
    Combo1[1]->setEditText(formatNumber(qint64(s.重量税), QStringLiteral("###,###")));
    for (size_t i = 0; i < 2; ++i) takeFeeFromCar(i);
    showFeesHeld();
    m_changeWatch->settle();  // the vehicle's costs are not amounts the clerk typed
    m_shownVehicle = vehiclePicture();
    m_valuesFromCar = true;
    return true;
}

QStringList frm整備伝票::vehiclePicture() const {
    return {Soukou->text(), NDate->text()};
}

void frm整備伝票::showFeesHeld() {
    // A statutory cost counts in the totals: the clerk sees it.
    for (int i = 0; i < 6; ++i)
        if (feeValue(Combo1[size_t(i)]) != 0) {
            SSP諸費用->show();
            return;
        }
}

void frm整備伝票::Command1_Click() {
    // g_PickCode may still hold a slip number: a picker closed by its close box hands back none.
    g_PickCode = 0;
    QWidget* w = registered(QStringLiteral("KokyakuWindow"));
    if (w) showModal(w, this);
    // A customer deleted meanwhile is not taken.
    if (customers::saysDeleted(g_PickCode, this)) g_PickCode = 0;
    g_KokyakuCode = g_PickCode;
    if (g_KokyakuCode <= 0) {
        KokyakuCode->setFocus();
        return;
    }
    takeCustomer(g_KokyakuCode);
    if (m_customerShown == g_KokyakuCode) Soukou->setFocus();
}

void frm整備伝票::Command2_Click() {
    openModal(QStringLiteral("Kokyaku"));
    KokyakuCode->setFocus();
}

void frm整備伝票::KokyakuCode_LostFocus() {
    const qint32 code = wholeNumberOf(KokyakuCode->text());
    if (code == 0) return;
    // A deleted customer's code is not taken: the box shows the slip's customer again.
    if (customers::saysDeleted(code, this)) {
        KokyakuCode->setText(m_customerShown != 0 ? QString::number(m_customerShown) : QString());
        return;
    }
    takeCustomer(code);
}

void frm整備伝票::takeCustomer(qint32 code) {
    const auto noted = qScopeGuard([this] { showVehicleNote(); });
    const qint32 before = m_customerShown;
    // Passing through the box is no change: the labels show the customer again, and the slip
    // keeps its vehicle with the mileage, entry date and costs it holds.
    if (!showCustomer(code, true) || code == before) return;
    const qint32 vehicle = m_slipVehicle ? m_slipVehicle->id : wholeNumberOf(SyaryoCode->text());
    if (vehicle == 0) return;  // no vehicle on the slip: nothing goes with the customer
    // The slip's vehicle stands with the customer it came with and with its owner, holding the
    // slip's own values; its labels show what the vehicle master holds for this customer.
    const bool owner = showVehicleLabels(code, vehicle);
    if (owner || code == m_vehicleCustomer) {
        if (m_slipVehicle) {
            const VehicleShown v = *m_slipVehicle;
            m_slipVehicle.reset();
            putVehicleValues(v);
        }
        if (!owner) clearVehicle();
        SyaryoCode->setText(QString::number(vehicle));
        ps_合計Calc();
        return;
    }
    // A customer whose car the slip held before another customer's car was picked for it: that
    // car comes back as it was left (a slip stored without a customer: with its car's owner), and
    // the car shown now waits with its own customer.
    auto back = m_carsLeft.find(code);
    if (back == m_carsLeft.end()) {
        const auto unowned = m_carsLeft.find(0);
        if (unowned != m_carsLeft.end() && showVehicleLabels(code, unowned->second.id)) back = unowned;
    }
    if (back != m_carsLeft.end()) {
        const VehicleShown v = back->second;
        m_carsLeft.erase(back);
        m_carsLeft[m_vehicleCustomer] = m_slipVehicle ? *m_slipVehicle : shownVehicle(vehicle);
        m_slipVehicle.reset();
        m_vehicleCustomer = code;
        if (!showVehicleLabels(code, v.id)) clearVehicle();
        putVehicleValues(v);
        SyaryoCode->setText(QString::number(v.id));
        ps_合計Calc();
        return;
    }
    if (m_slipVehicle) return;  // already waiting for its customer
    // Another customer's slip shows no vehicle: the slip's vehicle waits as the screen shows it.
    m_slipVehicle = shownVehicle(vehicle);
    clearVehicle();
    Soukou->setValue(0);
    NDate->setValue(0);
    for (size_t i = 0; i < 2; ++i) {
        Combo1[i]->setCurrentIndex(-1);
        Combo1[i]->setEditText({});
        m_changeWatch->settle(Combo1[i]);
    }
    ps_合計Calc();
}

frm整備伝票::VehicleShown frm整備伝票::shownVehicle(qint32 id) const {
    return VehicleShown{id,
                        Soukou->value(),
                        NDate->value(),
                        {Combo1[0]->currentText(), Combo1[1]->currentText()},
                        {!m_changeWatch->changed(Combo1[0]), !m_changeWatch->changed(Combo1[1])},
                        {feeFollowsCar(0), feeFollowsCar(1)},
                        m_valuesFromCar,
                        m_shownVehicle};
}

void frm整備伝票::putVehicleValues(const VehicleShown& v) {
    Soukou->setValue(v.mileage);
    NDate->setValue(v.entry);
    for (size_t i = 0; i < v.fees.size(); ++i) {
        Combo1[i]->setCurrentIndex(-1);
        Combo1[i]->setEditText(v.fees[i]);
        if (v.feesSettled[i]) m_changeWatch->settle(Combo1[i]);
        if (v.feesFromCar[i]) takeFeeFromCar(i);
        else m_feesFromCar[i].reset();
    }
    showFeesHeld();
    // While the car waited another window may have stored it: what it gave and the clerk left
    // shows it as stored now.
    m_valuesFromCar = v.fromCar;
    if (!v.fromCar) return;
    m_shownVehicle = v.given;
    std::optional<typSyaryo> car;
    try {
        if (g_DB) car = storedVehicle(*g_DB, v.id);
    } catch (const DbError&) {
        return;  // followed at the car's next change
    }
    if (car) followCar(*car);
}

void frm整備伝票::settleSlip() {
    m_slipVehicle.reset();
    m_carsLeft.clear();
    m_vehicleCustomer = wholeNumberOf(KokyakuCode->text());
    m_settledPicture = slipPicture();
    m_shownVehicle = vehiclePicture();
    showVehicleNote();
}

QStringList frm整備伝票::slipPicture() const {
    QStringList p{Cmb_Denban->text(),  QString::number(DenDate->value()), KokyakuCode->text(),  SyaryoCode->text(),
                  Soukou->text(),      NDate->text(),                     ImNouSyaBI->text(),   GenkaKotin->text(),
                  GenkaBuhin->text(),  GenkaSyohi->text(),                cmbSagyouNM->currentText(),
                  cmb担当[0]->currentText(), cmb担当[1]->currentText(), Combo2->currentText(),
                  HFlag->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    for (const QComboBox* c : Combo1) p << c->currentText();
    // The lines that hold anything: a row numbered as the clerk arrives at it, or appended blank,
    // holds nothing typed.
    for (int r = 1; r < vsFGrid->rows(); ++r) {
        QStringList line;
        bool typed = false;
        for (int c = 0; c < vsFGrid->cols(); ++c) {
            if (c == slips::linecol::No || c == slips::linecol::LineNo) continue;
            line << vsFGrid->textMatrix(r, c);
            typed = typed || !line.back().trimmed().isEmpty();
        }
        if (typed) p << line;
    }
    return p;
}

bool frm整備伝票::holdsTyping() const { return slipPicture() != m_settledPicture; }

bool frm整備伝票::mayGiveUpTypingTo(const QString& doing) {
    finishEditsIn(this);
    return tavro::mayGiveUpTyping(holdsTyping(), QStringLiteral("伝票番号 ") + Cmb_Denban->text().trimmed(),
                                  slips::slipOwnerText(wholeNumberOf(KokyakuCode->text())), QStringLiteral("登録していない"),
                                  doing, this);
}

bool frm整備伝票::yieldsToHanded() {
    const qint32 customer = g_KokyakuCode, vehicle = g_SyaryoID;
    if (customer < 1) return false;
    if (customer == wholeNumberOf(KokyakuCode->text()) && (vehicle < 1 || vehicle == wholeNumberOf(SyaryoCode->text())))
        return false;
    if (!holdsTyping()) return true;
    // The slip comes forward as it stands either way; it is seen before it is given up.
    show();
    raise();
    return giveUpTypingFor(QStringLiteral("伝票番号 ") + Cmb_Denban->text().trimmed(), wholeNumberOf(KokyakuCode->text()),
                           customer, QStringLiteral("伝票"), this);
}

void frm整備伝票::Command16_Click() {
    const qint32 customer = wholeNumberOf(KokyakuCode->text());
    if (customer == 0) {
        MsgBox(QStringLiteral("顧客名を選んで下さい。"), vbOKOnly | vbExclamation, QStringLiteral("顧客名未選択"), this);
        KokyakuCode->setFocus();
        return;
    }
    g_PickCode = customer;
    g_PickSyaryoID = 0;
    QWidget* w = registered(QStringLiteral("SyaryoWindows"));
    if (w) showModal(w, this);
    if (g_PickSyaryoID <= 0) return;
    // The vehicle's mileage and entry date replace those typed only on the clerk's Yes.
    if (!tavro::mayGiveUpTyping(vehiclePicture() != m_shownVehicle,
                                QStringLiteral("伝票番号 %1 の車両").arg(Cmb_Denban->text().trimmed()),
                                slips::slipOwnerText(customer), QStringLiteral("登録していない"),
                                QStringLiteral("車両ID %1 の車両を表示します").arg(g_PickSyaryoID), this))
        return;
    if (showVehicle(customer, g_PickSyaryoID)) {
        // The vehicle picked is the slip's, with this customer; a vehicle waiting for its own
        // customer is remembered with it, to come back when that customer is typed again.
        if (m_slipVehicle && m_vehicleCustomer != customer) m_carsLeft[m_vehicleCustomer] = *m_slipVehicle;
        m_carsLeft.erase(customer);
        m_slipVehicle.reset();
        m_vehicleCustomer = customer;
        showVehicleNote();
        ps_合計Calc();
        Soukou->setFocus();
    }
}

void frm整備伝票::Command3_Click() {
    openModal(QStringLiteral("Syaryo"));
    Soukou->setFocus();
}

void frm整備伝票::openModal(const QString& name) {
    QPointer<QWidget> w = registered(name);
    if (w) showModal(w, this);
}

// ---- growable boxes ----

qint32 frm整備伝票::growableCode(QComboBox* box, const QString& name, const QString& title, const QString& table,
                                 const QString& textField, const QString& codeField, bool& cleared) {
    cleared = false;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == name) return box->itemData(i).toInt();
    // Added by another window since the list was read: taken as stored, not added again.
    std::optional<qint32> stored;
    try {
        stored = consoles::storedNameCode(table, textField, codeField, name);
    } catch (const DbError&) {
        // not known to be stored: offered as before
    }
    if (stored) {
        SourcedList::refillOf(box);
        box->setCurrentIndex(box->findText(name));
        box->setEditText(name);
        return *stored;
    }
    if (MsgBox(name + QStringLiteral(" を追加しますか？"), vbYesNo, title, this) != vbYes) {
        box->setCurrentIndex(-1);
        box->setEditText({});
        cleared = true;
        return -1;
    }
    try {
        consoles::addStoredName(table, textField, name);
    } catch (const DbError&) {
        // Not added: the list is filled again without it.
    }
    SourcedList::refillOf(box);
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemText(i) == name) {
            box->setCurrentIndex(i);
            return box->itemData(i).toInt();
        }
    box->setEditText(name);
    return -1;
}

void frm整備伝票::cmbSagyouNM_Click() { applyWorkType(cmbSagyouNM->currentText()); }

void frm整備伝票::applyWorkType(const QString& name) {
    if (name.contains(QStringLiteral("車検"))) {
        SSP諸費用->show();
        return;
    }
    for (QComboBox* c : Combo1) {
        c->setCurrentIndex(-1);
        c->setEditText({});
    }
    SSP諸費用->hide();
}

void frm整備伝票::cmbSagyouNM_LostFocus() {
    const QString name = cmbSagyouNM->currentText().trimmed();
    if (name.isEmpty()) {
        // A work type the user erased is not saved with the slip.
        if (!作業名.isEmpty()) {
            作業名.clear();
            作業CD = 0;
        }
        return;
    }
    // Passing through is no change: the work type keeps the name and code it holds.
    if (name == 作業名.trimmed()) {
        ps_合計Calc();
        return;
    }
    bool cleared = false;
    作業名 = name;
    作業CD = growableCode(cmbSagyouNM, name, QStringLiteral("作業名確認"), QStringLiteral("作業マスタ"),
                          QStringLiteral("作業名"), QStringLiteral("作業CD"), cleared);
    if (cleared) 作業名.clear();
    // A work type typed in counts as one chosen from the list: the statutory costs show for an
    // inspection and go otherwise.
    else applyWorkType(作業名);
    ps_合計Calc();
}

void frm整備伝票::cmb担当_LostFocus(int index) {
    QComboBox* box = cmb担当[size_t(index)];
    const QString name = box->currentText().trimmed();
    if (name.isEmpty()) {
        if (!担当名[size_t(index)].isEmpty()) {
            担当名[size_t(index)].clear();
            担当CD[size_t(index)] = 0;
        }
        return;
    }
    // Passing through is no change: the staff member keeps the name and code it holds.
    if (name == 担当名[size_t(index)].trimmed()) return;
    bool cleared = false;
    担当名[size_t(index)] = name;
    担当CD[size_t(index)] =
        growableCode(box, name, QStringLiteral("担当名確認"),
                     index == 0 ? QStringLiteral("受付担当者マスタ") : QStringLiteral("作業担当者マスタ"),
                     QStringLiteral("NM"), QStringLiteral("CD"), cleared);
    if (cleared) 担当名[size_t(index)].clear();
}

void frm整備伝票::addFeeAmount(QComboBox* box, int list) {
    // Passing through is no change: an amount the box was given (a stored slip's, the
    // vehicle's) stays as it is, whether the list holds it or not. What the box holds once
    // this has run is no change either.
    if (!m_changeWatch->changed(box)) return;
    const auto settled = qScopeGuard([this, box] { m_changeWatch->settle(box); });
    const QString typed = box->currentText().trimmed();
    if (typed.isEmpty()) return;
    const QString a = AmountBox::shown(typed);
    if (a.isEmpty()) {
        box->setEditText({});
        return;
    }
    // A text that is no amount a fee holds is not offered to the list: it stays as typed, for
    // the save to refuse.
    const TypedNumber fee = typedGroupedNumber(typed);
    if (!fee.whole || !kFeeRange.holds(fee.value)) return;
    // The file keeps amounts as they were typed: "17650" in the list is the amount 17,650.
    for (int i = 0; i < box->count(); ++i)
        if (AmountBox::shown(box->itemText(i)) == a) {
            box->setEditText(a);
            return;
        }
    const QString path = feePaths[size_t(list)];
    const auto offerStoredNow = [&] {
        SourcedList::refillOf(box);
        box->setEditText(a);
    };
    // Stored since the list was read (by the fee window, say): taken as stored, nothing asked.
    if (fee.integer && feeAmountStored(path, *fee.integer)) return offerStoredNow();
    if (MsgBox(a + QStringLiteral(" を追加しますか？"), vbYesNo, {}, this) != vbYes) {
        box->setCurrentIndex(-1);
        box->setEditText({});
        return;
    }
    QString error;
    if (appendFeeAmount(path, a, &error) == FeeAppend::Failed)
        MsgBox(QStringLiteral("%1 に書き込めませんでした。\r\n%2").arg(QFileInfo(path).fileName(), error),
               vbOKOnly | vbExclamation, {}, this);
    offerStoredNow();
}

void frm整備伝票::Combo1_LostFocus(int index) {
    addFeeAmount(Combo1[size_t(index)], index);
    ps_合計Calc();
}

void frm整備伝票::Combo2_LostFocus() { addFeeAmount(Combo2, 7); }

void frm整備伝票::Text1_Change(int index) {
    // The amount box lays its text out itself, the cursor kept where it is typed.
    Combo1[size_t(index)]->setEditText(AmountBox::shown(Text1[size_t(index)]->text()));
    showFeesHeld();
}

// ---- fee reference ----

void frm整備伝票::SSCommand1_Click(int index) {
    const QString path = feePaths[size_t(index)];
    if (!QFileInfo::exists(path)) return;
    vsF->setRedraw(false);
    vsF->clear();
    vsF->setRows(1);
    vsF->setCols(3);
    vsF->setFixedRows(1);
    vsF->setFixedCols(0);
    vsF->setTextMatrix(0, 0, QStringLiteral("No"));
    vsF->setTextMatrix(0, 1, QStringLiteral("金額"));
    vsF->setTextMatrix(0, 2, QStringLiteral("内容"));
    const QList<FeeEntry> entries = readFeeList(path);
    int n = 0;
    vsF->fillRows([&](QStringList& cells) {
        if (n >= entries.size()) return false;
        cells[0] = QString::number(n + 1);
        cells[1] = entries[n].amount;
        cells[2] = entries[n].description;
        ++n;
        return true;
    });
    vsF->setRedraw(true);
    SSPanel3->show();
}

void frm整備伝票::Command5_Click() { SSPanel3->hide(); }

// ---- cost panel ----

void frm整備伝票::setCostPanelShown(bool shown) {
    m_costShown = shown;
    // In the own shop's place: beside it the window would reach past the frame.
    m_shopPanel->setVisible(!shown);
    ImF->setVisible(shown);
}

void frm整備伝票::Command12_Click() {
    if (!m_costShown) {
        setCostPanelShown(true);
        ps_原価Calc();
        GenkaKotin->setFocus();
    } else {
        setCostPanelShown(false);
    }
}

// ---- commands ----

void frm整備伝票::Command8_Click() {
    // The slip is given up whole, its lines with its customer: what stays would be saved under
    // the next number with whatever customer is typed next.
    newSlip();
}

void frm整備伝票::Command9_Click() {
    int start = vsFGrid->row();
    if (start <= 0) {
        const int answer = MsgBox(QStringLiteral("転記する行が選択されていません！\r\n先頭行から処理しますか？\r\n中止する場合、"
                                                 "「キャンセル」を押してください。"),
                                  vbOKCancel | vbExclamation, {}, this);
        if (answer != vbOK) return;
        start = 1;
    }
    QWidget* w = registered(QStringLiteral("frm顧客見積項目参照"));
    setPublic(QStringLiteral("frm顧客見積項目参照"), w, "mRow", start);
    if (w) showModal(w, this);
    vsFGrid->ps_GridRenumber();
}

void frm整備伝票::Command10_Click() {
    if (deleteSlip(Cmb_Denban->text(), wholeNumberOf(KokyakuCode->text()))) {
        ps_伝票Clear();
        vsFGrid->ps_明細GridInit();
        settleSlip();
    }
    Cmb_Denban->setFocus();
}

void frm整備伝票::Command11_Click() {
    if (MsgBox(QStringLiteral("登録しますか？"), vbYesNo, QStringLiteral("登録確認"), this) != vbYes) return;
    if (!pf_伝票Add()) return;
    if (MsgBox(QStringLiteral("データ登録しました。\r\n続けて新規に伝票を作成しますか？"), vbYesNo | vbQuestion, {}, this) == vbYes)
        newSlip();
}

void frm整備伝票::Command13_Click() {
    g_PickCode = qint32(slips::slipNumberOf(Cmb_Denban->text()).value_or(0));
    if (!pf_伝票Add()) return;
    openModal(QStringLiteral("InjiWIndow"));
}

void frm整備伝票::Command14_Click() {
    // The slip's customer becomes current; a record of another customer is not kept under it. A
    // customer another window deleted is handed on to no window.
    const qint32 code = wholeNumberOf(KokyakuCode->text());
    if (customers::saysDeleted(code, this)) return;
    if (code != g_KokyakuCode) pus_ClearKokyaku();
    g_KokyakuCode = code;
    g_Kokyaku.顧客名 = KokyakuName->text();
    QPointer<QWidget> w = [] {
        BusyCursor wait;
        return registered(QStringLiteral("frm一覧"));
    }();
    if (w) showModal(w, this);
}

void frm整備伝票::Command15_Click() {
    QPointer<QWidget> w = registered(QStringLiteral("frm請求合計一覧"));
    if (!w) return;
    w->setProperty("伝票NO", 0);
    showModal(w, this);
    const qint64 number = w ? w->property("伝票NO").toLongLong() : 0;
    if (number <= 0) return;
    if (!mayGiveUpTypingTo(QStringLiteral("伝票番号 %1 を開きます").arg(number))) return;
    vsFGrid->ps_明細GridInit();
    Cmb_Denban->setText(QString::number(number));
    ps_伝票Get();
}

void frm整備伝票::Command17_Click() {
    if (mayGiveUpTypingTo(QStringLiteral("新しい伝票にします"))) newSlip();
}

namespace tavro {

void registerSlipEditor() {
    // Opened on the current customer and vehicle: asked for again for another, it is made afresh.
    registerWindow(QStringLiteral("frm整備伝票"), recordEntry<frm整備伝票>());
    // The chooser starts afresh for each printing and is gone once it closes.
    registerWindow(QStringLiteral("InjiWIndow"), freshEntry<InjiWIndow>());
}

}  // namespace tavro

#include "consoles/frmninihoken.h"

#include "consoles/frmnumber.h"
#include "consoles/syaryowindows.h"
#include "consoles/vehiclecommands.h"

#include "common/entrywidgets.h"
#include "platform/typedboxes.h"
#include "common/fieldrange.h"
#include "common/frmyubin.h"
#include "common/vbvalue.h"
#include "common/vehicle_master.h"
#include "common/vehicle_stock.h"
#include "consoles/fieldentry.h"
#include "consoles/hokendict.h"
#include "shell/sourcedlist.h"
#include "consoles/soldcar.h"
#include "consoles/syaryorecord.h"
#include "customers/kokyaku.h"
#include "platform/clerkplace.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/keychain.h"
#include "platform/msgbox.h"
#include "platform/storedvalues.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/screenlook.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QScrollArea>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

using namespace tavro;
using tavro::consoles::Contract;
using tavro::consoles::ContractKind;

namespace {

using K = consoles::VehicleBoxKind;

// The vehicle boxes of the insurance console: the console's boxes, less its plate parts and
// grade, with the frame of the insured vehicle (group 1) in this order and these captions. The
// plate is one box there for the whole plate text.
struct InsuredBox {
    const char* name;
    const char* caption;
};
const InsuredBox kInsuredFrame[] = {
    {"Cmb(0)", "種別"},           {"Cmb(2)", "自・事"},         {"Cmb(1)", "用途"},
    {"cmbメーカー名", "車　　　名"}, {"cmb愛称", "仕様（愛称）"}, {"txt登録番号", "登録番号"},
    {"txt_車体番号(5)", "車体番号"}, {"txt_型式(8)", "型式"},     {"Im初年度", "初年度"},
    {"Im車検満了日", "車検満了日"}, {"txt_排気量(15)", "排気量"}, {"txt_原動機(14)", "機械装置"},
};
const char* const kNotOnThisConsole[] = {"Text10", "Cmb_Rikuji", "txtSuu", "txtMoji"};

std::span<const consoles::VehicleBox> insuranceBoxes() {
    static const std::vector<consoles::VehicleBox> boxes = [] {
        const auto console = consoles::consoleVehicleBoxes();
        auto named = [](const char* a, const char* b) { return std::strcmp(a, b) == 0; };
        std::vector<consoles::VehicleBox> out;
        for (const InsuredBox& i : kInsuredFrame) {
            const auto it = std::find_if(console.begin(), console.end(), [&](const auto& b) { return named(b.name, i.name); });
            if (it == console.end()) continue;
            consoles::VehicleBox b = *it;
            b.caption = i.caption;
            b.group = 1;
            if (named(b.name, "txt登録番号")) b.kind = K::Plate;  // the whole plate in one box
            out.push_back(b);
        }
        for (consoles::VehicleBox b : console) {
            auto is = [&](const char* n) { return named(b.name, n); };
            if (std::any_of(std::begin(kInsuredFrame), std::end(kInsuredFrame), [&](const InsuredBox& i) { return is(i.name); }) ||
                std::any_of(std::begin(kNotOnThisConsole), std::end(kNotOnThisConsole), is))
                continue;
            if (b.group == 1) b.group = 2;  // the registration date lies on the certificate panel
            out.push_back(b);
        }
        return out;
    }();
    return boxes;
}

const char* const kAgeColumns[12] = {
    "運転年齢配偶者20", "運転年齢配偶者2125", "運転年齢配偶者2629", "運転年齢配偶者30",
    "運転年齢子供20",   "運転年齢子供2125",   "運転年齢子供2629",   "運転年齢子供30",
    "運転年齢以外20",   "運転年齢以外2125",   "運転年齢以外2629",   "運転年齢以外30",
};
// The contract's covered owner: the vehicle's owner-name box.
const QString kCoveredOwner = QStringLiteral("補償対象車両所有");
const char* const kText14Columns[12] = {"保険金額", "料率車両", "料率賠償", "保険料", "初回払込", "2回目以降",
                                        "払込方法", "特約",     "フリート", "割引等級", "割引率",  "適用料率"};


// yyyymmdd (or yyyymm00 with one day added) as "gee/mm/dd", cut to "gee/mm" when asked.
QString eraShort(qint64 v, bool monthOnly) {
    QString s = EraDateBox::display(qint32(v));
    s.remove(u' ');
    return monthOnly ? s.left(s.size() - 3) : s;
}

// The list's columns: caption and width (twips); columns 20 to 22 are hidden keys.
struct ListColumn {
    const char* caption;
    int width;
};
const ListColumn kListColumns[20] = {
    {"No", 480},          {"保険満了日", 1300}, {"契約氏名", 2000},   {"登録番号", 1800},   {"車名・愛称", 2500},
    {"郵便番号", 1000},   {"住所", 3000},       {"住所２", 10},       {"電話番号", 2000},   {"初年度", 1000},
    {"車検満了日", 1800}, {"対人", 1000},       {"対物", 700},        {"搭乗者", 700},      {"車両区分", 1000},
    {"保険種類", 1000},   {"保険料", 1000},     {"運転者条件", 2500}, {"特約条件", 2500},   {"限定運転者", 2500},
};

// The picker's table model: the tick column shows a check box (a stored True is -1).
class RateModel : public QSqlTableModel {
public:
    using QSqlTableModel::QSqlTableModel;
    int tickColumn = -1;
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QSqlTableModel::flags(index);
        // The tick is set by its check box, not typed; the table model writes it as an edit.
        if (index.column() == tickColumn && !m_ticking) f = (f & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable;
        return f;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.column() == tickColumn) {
            const bool on = QSqlTableModel::data(index, Qt::EditRole).toInt() != 0;
            if (role == Qt::CheckStateRole) return on ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole || role == Qt::EditRole) return QVariant();
        }
        return QSqlTableModel::data(index, role);
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (index.column() == tickColumn && role == Qt::CheckStateRole) {
            m_ticking = true;
            const bool ok = QSqlTableModel::setData(index, value.toInt() == Qt::Checked ? -1 : 0, Qt::EditRole);
            m_ticking = false;
            return ok;
        }
        return QSqlTableModel::setData(index, value, role);
    }

private:
    bool m_ticking = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

frm任意保険顧客::frm任意保険顧客(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm任意保険顧客"));
    setWindowTitle(QStringLiteral("任意保険登録"));
    buildUi();
    buildChain();
    Form_Load();
}

frm任意保険顧客::~frm任意保険顧客() { Form_Unload(); }

QLineEdit* frm任意保険顧客::text14(int i) const { return qobject_cast<QLineEdit*>(Text14[i]); }
QPlainTextEdit* frm任意保険顧客::memo14(int i) const { return qobject_cast<QPlainTextEdit*>(Text14[i]); }

void frm任意保険顧客::buildUi() {
    auto button = [this](const QString& name, const QString& caption) { return consoles::commandButton(this, name, caption); };
    auto caption = [this](const QString& text) { return new QLabel(text, this); };
    auto lineBox = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    auto combo = [this](const QString& name, bool editable) {
        auto* cb = new QComboBox(this);
        cb->setObjectName(name);
        cb->setEditable(editable);
        cb->setInsertPolicy(QComboBox::NoInsert);
        return cb;
    };
    auto indexed = [](const char* base, int i) { return QStringLiteral("%1_%2").arg(QString::fromUtf8(base)).arg(i); };

    customer = new consoles::CustomerPanel(this);
    auto* c = customer;
    vehicle = new consoles::VehiclePanel(this, insuranceBoxes());
    // The first registration here shows the era's name.
    static_cast<EraDateBox*>(vehicle->box(QStringLiteral("Im初年度")))->setDisplayFormat(QStringLiteral("ggg ee年mm月"));
    lists = new consoles::VehicleLists(vehicle, consoles::VehicleFormKind::Insurance, [this] { changedFlag = 1; });
    model = new consoles::ModelBoxes(vehicle, consoles::VehicleFormKind::Insurance, this);
    amounts = new consoles::AmountBoxes(vehicle, [this] { collectScreen(); });
    customer->rules = new consoles::CustomerFieldRules(customer, line(QStringLiteral("txt_使用住所(11)")), this);
    customer->followed = [this](const typKokyaku& now) {
        consoles::followStoredCustomer(line(QStringLiteral("txt_使用氏名(10)")), line(QStringLiteral("txt_使用住所(11)")),
                                       customer->recordName(), now.顧客名, now.住所1);
    };
    vehicle->reshow = [this] { showVehicle(); };
    txt_所有氏名 = line(QStringLiteral("txt_所有氏名(9)"));
    const auto& frames = vehicle->frames;
    frames[1]->setTitle(QStringLiteral("【ご契約の車（被保険自動車）】"));

    // Contract controls.
    Text10 = lineBox(QStringLiteral("Text10"));
    for (int i = 0; i < 3; ++i) {
        ImDate2[i] = new EraDateBox(this);
        ImDate2[i]->setObjectName(indexed("ImDate2", i));
        ImDate2[i]->setDisplayFormat(QStringLiteral("ggg ee年mm月dd日"));
    }
    Combo1 = combo(QStringLiteral("Combo1"), true);
    Combo2 = combo(QStringLiteral("Combo2"), true);
    // Room for a policy number with its branch, an insurance kind and a sum insured in millions.
    widenToText(Text10, QStringLiteral("AB12345678-001"));
    widenToText(Combo1, QStringLiteral("総合自動車保険"));
    widenToText(Combo2, QStringLiteral("三留田一郎"));
    Option1[0] = new QRadioButton(QStringLiteral("一般車両"), this);
    Option1[1] = new QRadioButton(QStringLiteral("エコ車両"), this);
    Option1[0]->setChecked(true);
    const char* covers[] = {"対人", "対物", "搭乗者"};
    for (int i = 0; i < 3; ++i) {
        Check2[i] = new QCheckBox(QString::fromUtf8(covers[i]), this);
        Check2[i]->setObjectName(indexed("Check2", i));
        Check2[i]->setChecked(true);
    }
    Cmb前契約 = combo(QStringLiteral("Cmb前契約"), true);
    Cmb前契約->addItems({QStringLiteral("有"), QStringLiteral("無"), QStringLiteral("不明")});
    for (int i = 0; i < 4; ++i) {
        Text11[i] = lineBox(indexed("Text11", i));
        Text11[i]->setAlignment(Qt::AlignCenter);
        Text11[i]->setMaximumWidth(48);
    }
    for (int i = 0; i < 12; ++i) {
        if (i == 7 || i == 11) {
            auto* m = new QPlainTextEdit(this);
            m->setObjectName(indexed("Text14", i));
            m->setTabChangesFocus(true);
            m->setMaximumHeight(40);  // two lines
            if (i == 11) m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            Text14[i] = m;
        } else {
            Text14[i] = lineBox(indexed("Text14", i));
        }
    }
    for (int i = 0; i < 2; ++i) {
        Combo3[i] = combo(indexed("Combo3", i), true);
        Text13[i] = lineBox(indexed("Text13", i));
        Text12[i] = lineBox(indexed("Text12", i));
    }
    for (int i = 0; i < 12; ++i) {
        Cmb4[i] = combo(indexed("Cmb4", i), false);
        Cmb4[i]->addItems({QStringLiteral("×"), QStringLiteral("○")});
        Cmb4[i]->setCurrentIndex(0);
    }
    widenToText(text14(0), QStringLiteral("10,000,000"));
    for (int i : {1, 2}) widenToText(text14(i), QStringLiteral("00"));
    // The insured's address of twenty characters, as the customer's two address lines hold it.
    widenToText(Text12[1], QString(20, QChar(0x4F4F)));
    // Rate classes and the grade keep their text in upper case.
    for (int i : {1, 2, 9}) keepUpperCase(text14(i));

    // What each column of the contract is shown in.
    m_bindings = {
        {"契約対人", Check2[0]},     {"契約対物", Check2[1]},       {"契約搭乗者", Check2[2]},
        {"車両区分", Option1[1]},    {"証券番号", Text10},          {"契約日", ImDate2[0]},
        {"保険期間F", ImDate2[1]},   {"保険期間T", ImDate2[2]},     {"保険種類", Combo1},
        {"担当者", Combo2},          {"前契約", Cmb前契約},         {"前事故A", Text11[0]},
        {"前事故B", Text11[1]},      {"前事故C", Text11[2]},        {"前事故D", Text11[3]},
        {"補償対象氏名", Text12[0]}, {"補償対象住所", Text12[1]},   {"補償対象車両所有", txt_所有氏名},
        {"運転者年齢", Combo3[0]},   {"子供追加特約", Combo3[1]},   {"限定運転者", Text13[0]},
        {"臨時運転者", Text13[1]},
    };
    for (int i = 0; i < 12; ++i) m_bindings.push_back({kAgeColumns[i], Cmb4[i]});
    for (int i = 0; i < 12; ++i) m_bindings.push_back({kText14Columns[i], Text14[i]});

    // Buttons.
    const char* fcaps[] = {"F1：登録", "F2：", "F3：", "F4：登録参照", "F5：", "F6：", "F7：", "F8：", "F9：", "F10：終了"};
    for (int i = 0; i < 10; ++i) {
        cmdFkey[i] = button(indexed("cmdFkey", i), QString::fromUtf8(fcaps[i]));
        connect(cmdFkey[i], &QPushButton::clicked, this, [this, i] { ps_FuncKey(i); });
    }
    // The keyboard's F1 to F10 press the buttons whose captions name them (F1 stores, as its
    // button does).
    m_fkeys = new FunctionKeyBar(this, QList<QAbstractButton*>(cmdFkey.begin(), cmdFkey.end()));
    cmdNew = button(QStringLiteral("cmdNew"), QStringLiteral("新入力"));
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("登録車検索"));
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("顧客参照"));
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("削除"));
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("販売車検索"));
    Command6 = button(QStringLiteral("Command6"), QStringLiteral("削除"));
    SSCom = button(QStringLiteral("SSCom"), QStringLiteral("…"));
    SSCom->setToolTip(QStringLiteral("登録番号入力支援表示"));
    SSCommand1_1 = button(QStringLiteral("SSCommand1_1"), QStringLiteral("…"));
    SSCommand1_1->setToolTip(QStringLiteral("住所入力支援表示"));
    for (int i = 0; i < 2; ++i) {
        Command5[i] = button(indexed("Command5", i), QStringLiteral("同じ"));
        connect(Command5[i], &QPushButton::clicked, this, [this, i] { Command5_Click(i); });
    }
    lblSno = caption({});
    lblSno->setObjectName(QStringLiteral("lblSno"));
    lblSken = caption({});
    lblSken->setObjectName(QStringLiteral("lblSken"));
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(SSCom, &QPushButton::clicked, this, [this] {
        if (clearingFlag == 0 && trimBlanks(line(QStringLiteral("txt登録番号"))->text()).isEmpty()) openPlateBuilder();
    });
    connect(SSCommand1_1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });

    // Layout: top bar; customer on the left, vehicle and contract on the right; function keys.
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(c->lblGone, 1);
    top->addWidget(caption(QStringLiteral("登録件数")));
    top->addWidget(c->SSidou);
    top->addWidget(caption(QStringLiteral("登録番号")));
    top->addWidget(c->im_NO);
    top->addWidget(caption(QStringLiteral("登録日")));
    top->addWidget(c->KYOU);
    outer->addLayout(top);

    auto grid = [](QWidget* parent) {
        auto* g = new QGridLayout(parent);
        g->setContentsMargins(4, 4, 4, 4);
        return g;
    };
    auto rowOf = [&](QGridLayout* g, int& r, const QString& text, std::initializer_list<QWidget*> widgets) {
        if (!text.isEmpty()) g->addWidget(caption(text), r, 0);
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets) h->addWidget(w);
        g->addLayout(h, r++, 1);
    };

    auto* body = new QHBoxLayout;
    auto* customerBox = new QWidget(this);
    auto* left = grid(customerBox);
    int r = 0;
    rowOf(left, r, QStringLiteral("氏 　 名"), {c->Text1, caption(QStringLiteral("性　別")), c->SEX});
    rowOf(left, r, {}, {c->txt氏名2});
    rowOf(left, r, QStringLiteral("ふりがな"), {c->Text2});
    rowOf(left, r, QStringLiteral("自宅電話"), {c->TEL1, caption(QStringLiteral("FAX")), c->FAX});
    rowOf(left, r, QStringLiteral("携帯"), {c->KEITAI});
    rowOf(left, r, QStringLiteral("〒"), {c->YUBIN1, caption(QStringLiteral("-")), c->YUBIN2, SSCommand1_1});
    rowOf(left, r, QStringLiteral("住  所"), {c->Text4});
    rowOf(left, r, {}, {c->Text3});
    // The customer's further groups on the pages of a tab control.
    SSTab1 = new QTabWidget(customerBox);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto page = [this, &grid](const QString& title) {
        auto* w = new QWidget(SSTab1);
        SSTab1->addTab(w, title);
        return grid(w);
    };
    QGridLayout* birth = page(QStringLiteral("誕生日/特記"));
    int br = 0;
    rowOf(birth, br, QStringLiteral("年号"), {c->cbo_NENGO, c->txt_NEN, caption(QStringLiteral("年（")), c->txt_SEIREKI,
                                              caption(QStringLiteral("年）"))});
    rowOf(birth, br, {}, {c->txt_TUKI, caption(QStringLiteral("月")), c->txt_HI, caption(QStringLiteral("日"))});
    rowOf(birth, br, QStringLiteral("満年齢"), {c->MAN, caption(QStringLiteral("数年齢")), c->KAZOE});
    rowOf(birth, br, QStringLiteral("特記事項"), {c->txt_MEMO});
    QGridLayout* work = page(QStringLiteral("勤務情報"));
    int wr = 0;
    rowOf(work, wr, QStringLiteral("勤務先名"), {c->txt_KINMU_MEI});
    rowOf(work, wr, QStringLiteral("電話番号"), {c->txtKIN_TEL});
    rowOf(work, wr, QStringLiteral("住　所"), {c->txtKIN_JYU});
    rowOf(work, wr, QStringLiteral("部所属"), {c->txt_BUKA, caption(QStringLiteral("内線番号")), c->txtNAI_TEL});
    work->setRowStretch(wr, 1);
    QGridLayout* billing = page(QStringLiteral("請求関係情報"));
    int lr = 0;
    rowOf(billing, lr, QStringLiteral("請求残高"), {c->txt請求残高, caption(QStringLiteral("締日")), c->txt締日});
    rowOf(billing, lr, QStringLiteral("請求開始日"), {c->Im請求開始日});
    rowOf(billing, lr, QStringLiteral("請求先"), {c->txt請求先[0]});
    rowOf(billing, lr, QStringLiteral("郵便"), {c->txt請求先[1], caption(QStringLiteral("電話")), c->txt請求先[2]});
    rowOf(billing, lr, QStringLiteral("住所"), {c->txt請求先[3]});
    rowOf(billing, lr, QStringLiteral("工賃単価"), {c->txtKouTin, caption(QStringLiteral("円")), caption(QStringLiteral("部品割引率")),
                                                   c->txt割引率, caption(QStringLiteral("％引き"))});
    left->addWidget(SSTab1, r++, 0, 1, 2);
    rowOf(left, r, {}, {Command2, Command6});

    // The contract on the pages of a tab control: its terms, and the previous contract.
    auto* contractTabs = new QTabWidget(this);
    contractTabs->setObjectName(QStringLiteral("SSTab2"));
    auto* contractBox = new QWidget(contractTabs);
    contractTabs->addTab(contractBox, QStringLiteral("契約内容"));
    auto* cg = grid(contractBox);
    r = 0;
    // The vehicle class: its two options on one line of their own under the frame's title.
    auto* classFrame = new QWidget(this);
    auto* classLayout = new QHBoxLayout(classFrame);
    classLayout->setContentsMargins(0, 0, 0, 0);
    classLayout->addWidget(Option1[0]);
    classLayout->addWidget(Option1[1]);
    classLayout->addStretch(1);
    rowOf(cg, r, QStringLiteral("証券番号"), {Text10});
    rowOf(cg, r, QStringLiteral("契約日"), {ImDate2[0]});
    rowOf(cg, r, QStringLiteral("保険種類"), {Combo1});
    rowOf(cg, r, QStringLiteral("担当者"), {Combo2});
    rowOf(cg, r, QStringLiteral("保険期間"), {ImDate2[1], caption(QStringLiteral("午後４時から"))});
    rowOf(cg, r, {}, {ImDate2[2], caption(QStringLiteral("午後４時まで"))});
    rowOf(cg, r, QStringLiteral("【車両区分】"), {classFrame});
    rowOf(cg, r, {}, {Check2[0], Check2[1], Check2[2]});
    cg->setRowStretch(r, 1);
    auto* previous = new QWidget(contractTabs);
    contractTabs->addTab(previous, QStringLiteral("前契約告知確認"));
    auto* pg = grid(previous);
    int pr = 0;
    rowOf(pg, pr, QStringLiteral("前契約の有無"), {Cmb前契約});
    pg->addWidget(caption(QStringLiteral("前契約の事故件数（含未払）")), pr++, 0, 1, 2);
    const char* accidents[] = {"A）対人賠償・自損事故障害・無保険車傷害を含む事故",
                               "B）等級プロテクト特約・子供特約により等級据置きとなった事故・車両のみ事故等",
                               "C）上記Bの内、等級プロテクト特約等により等級据置きとなった事故", "D）その他の事故"};
    // The long questions wrap within the column, so that the window fits the frame.
    for (int i = 0; i < 4; ++i) {
        rowOf(pg, pr, QString::fromUtf8(accidents[i]), {Text11[i], caption(QStringLiteral("件"))});
        if (auto* question = qobject_cast<QLabel*>(pg->itemAtPosition(pr - 1, 0)->widget())) question->setWordWrap(true);
    }
    pg->setColumnStretch(0, 1);
    pg->setRowStretch(pr, 1);

    auto* discount = new QGroupBox(QStringLiteral("【割引・割増等】"), this);
    auto* dg = grid(discount);
    int dr = 0;
    rowOf(dg, dr, QStringLiteral("フリート"), {text14(8)});
    rowOf(dg, dr, QStringLiteral("割増引率"), {text14(9), caption(QStringLiteral("等級")), text14(10), caption(QStringLiteral("％割引"))});
    auto* payment = new QGroupBox(QStringLiteral("【保険料のお支払内容】"), this);
    auto* payg = grid(payment);
    int yr = 0;
    rowOf(payg, yr, QStringLiteral("保険料"), {text14(3)});
    rowOf(payg, yr, QStringLiteral("初回払込"), {text14(4)});
    rowOf(payg, yr, QStringLiteral("2回目以降"), {text14(5)});
    rowOf(payg, yr, QStringLiteral("払込方法"), {text14(6)});
    rowOf(payg, yr, QStringLiteral("特約"), {Text14[7]});
    auto* drivers = new QGroupBox(QStringLiteral("【運転者の条件】"), this);
    auto* drg = grid(drivers);
    int rr = 0;
    rowOf(drg, rr, QStringLiteral("運転者年齢条件"), {Combo3[0]});
    // The long caption on two lines, so that the frame keeps to its column.
    rowOf(drg, rr, QStringLiteral("子供追加特約\n年齢条件"), {Combo3[1]});
    rowOf(drg, rr, QStringLiteral("限定運転者"), {Text13[0]});
    rowOf(drg, rr, QStringLiteral("臨時運転者特約"), {Text13[1]});
    // The age table under its heading, which stands in its corner over the people's column.
    auto* ages = new QGridLayout;
    ages->setHorizontalSpacing(8);  // the band headings stand apart
    const char* bands[] = {"20歳以下", "21～25歳", "26～29歳", "30歳以上"};
    const char* people[] = {"本人配偶者", "同居の子供", "上記以外"};
    ages->addWidget(caption(QStringLiteral("運転者年齢")), 0, 0);
    for (int b = 0; b < 4; ++b) ages->addWidget(caption(QString::fromUtf8(bands[b])), 0, b + 1, Qt::AlignHCenter);
    for (int p = 0; p < 3; ++p) {
        ages->addWidget(caption(QString::fromUtf8(people[p])), p + 1, 0);
        for (int b = 0; b < 4; ++b) ages->addWidget(Cmb4[p * 4 + b], p + 1, b + 1);
    }
    drg->addLayout(ages, rr++, 0, 1, 2);
    auto* insured = new QGroupBox(QStringLiteral("【補償対象者】"), this);
    auto* ig = grid(insured);
    int ir = 0;
    rowOf(ig, ir, QStringLiteral("被保険者氏名"), {Text12[0]});
    rowOf(ig, ir, QStringLiteral("住所"), {Text12[1]});
    // The owner box lives in the insured frame; the certificate panel keeps its caption only.
    rowOf(ig, ir, QStringLiteral("車両所有者"), {txt_所有氏名});

    // The insured vehicle: its frame with the sum insured and the rate classes under it.
    auto* vehicleColumn = new QVBoxLayout;
    // One box to a row: the column keeps to a third of the frame's width.
    vehicle->arrange(1, 1);
    vehicleColumn->addWidget(frames[1]);
    auto* amounts = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{caption(QStringLiteral("保険金額")), text14(0),
                                                      caption(QStringLiteral("料率クラス")), caption(QStringLiteral("車両：")),
                                                      text14(1), caption(QStringLiteral("賠償：")), text14(2)})
        amounts->addWidget(w);
    vehicleColumn->addLayout(amounts);
    auto* vehicleButtons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdNew, Command1, Command3, Command4, SSCom}) vehicleButtons->addWidget(w);
    vehicleButtons->addStretch();
    vehicleColumn->addLayout(vehicleButtons);
    auto* vehicleIds = new QHBoxLayout;
    vehicleIds->addWidget(caption(QStringLiteral("登録番号")));
    vehicleIds->addWidget(lblSno);
    vehicleIds->addWidget(caption(QStringLiteral("車登録数")));
    vehicleIds->addWidget(lblSken);
    vehicleIds->addStretch();
    vehicleColumn->addLayout(vehicleIds);
    vehicleColumn->addWidget(contractTabs);

    auto* rates = new QHBoxLayout;
    rates->addWidget(caption(QStringLiteral("適用料率")));
    rates->addWidget(Text14[11]);
    auto* contractColumn = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{discount, payment, drivers, insured}) contractColumn->addWidget(w);
    contractColumn->addLayout(rates);

    // The certificate panel (vehicle information, certificate and inspection items), hidden at
    // first, over the customer's lower boxes.
    certificatePanel = new QGroupBox(QStringLiteral("車　検　情　報"), this);
    certificatePanel->setObjectName(QStringLiteral("SSPanel3_0"));
    // Its items one to a row, scrolled within the column below the customer's boxes, so that
    // every box keeps a usable width and the window still fits the frame.
    for (int g : {0, 2, 3}) vehicle->arrange(g, 1);
    auto* cert = new QVBoxLayout(certificatePanel);
    cert->setContentsMargins(2, 2, 2, 2);
    for (int g : {0, 2, 3}) frames[g]->layout()->setContentsMargins(4, 4, 4, 4);
    cert->addWidget(consoles::scrolledFrames(certificatePanel, {frames[0], frames[2], frames[3]}), 1);
    auto* same = new QHBoxLayout;
    same->addWidget(Command5[0]);
    same->addWidget(Command5[1]);
    cert->addLayout(same);
    certificatePanel->hide();

    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(customerBox);
    leftColumn->addWidget(certificatePanel, 1);
    leftColumn->addStretch();
    // What the frame leaves beyond the three columns goes to the customer's, whose certificate
    // panel holds the addresses.
    body->addLayout(leftColumn, 3);
    body->addLayout(vehicleColumn, 1);
    body->addLayout(contractColumn, 1);
    outer->addLayout(body);

    auto* fkeys = new QHBoxLayout;
    for (QPushButton* b : cmdFkey) fkeys->addWidget(b);
    outer->addLayout(fkeys);

    // The contract list, over the fields while shown.
    SSPanel9 = new QFrame(this);
    SSPanel9->setObjectName(QStringLiteral("SSPanel9"));
    SSPanel9->setFrameShape(QFrame::Panel);
    SSPanel9->setAutoFillBackground(true);
    auto* lg = new QVBoxLayout(SSPanel9);
    lg->addWidget(new QLabel(QStringLiteral("任意保険の登録データ一覧"), SSPanel9));
    lg->addWidget(new QLabel(QStringLiteral("転記する場合、転記したい行をダブルクリック（マウス左を2回）します"), SSPanel9));
    FGrid = new Grid(SSPanel9);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    lg->addWidget(FGrid, 1);
    Command8 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), SSPanel9);
    Command8->setObjectName(QStringLiteral("Command8"));
    Command8->setAutoDefault(false);
    lg->addWidget(Command8, 0, Qt::AlignRight);
    connect(Command8, &QPushButton::clicked, SSPanel9, &QWidget::hide);
    connect(FGrid, &Grid::cellDoubleClicked, this, [this](int, int) { FGrid_DblClick(); });
    SSPanel9->hide();
    // The contracts listed follow what other windows store, in place (while the list is put away,
    // when it is shown again).
    ListedRows::Source listed;
    listed.kind = RecordKind::Contract;
    listed.read = [this](const NamedKeys& named) { return contractRows(named); };
    listed.failed = [this](const QString& description) {
        MsgBox(QStringLiteral("契約の一覧を読み直せませんでした。一覧は前の表示のままです。\r\n") + description, vbExclamation, {}, this);
    };
    m_listed = new ListedRows(FGrid, SSPanel9, std::move(listed));

    // The applied-rate picker.
    SSPanel8 = new QFrame(this);
    SSPanel8->setObjectName(QStringLiteral("SSPanel8"));
    SSPanel8->setFrameShape(QFrame::Panel);
    SSPanel8->setAutoFillBackground(true);
    auto* pgl = new QVBoxLayout(SSPanel8);
    vsF = new QTableView(SSPanel8);
    vsF->setObjectName(QStringLiteral("vsF"));
    keepClerksPlace(vsF);
    vsF->installEventFilter(this);
    pgl->addWidget(vsF, 1);
    auto* pickButtons = new QHBoxLayout;
    const char* pickCaptions[] = {"転記", "キャンセル"};
    for (int i = 0; i < 2; ++i) {
        Command7[i] = new QPushButton(QString::fromUtf8(pickCaptions[i]), SSPanel8);
        Command7[i]->setObjectName(indexed("Command7", i));
        Command7[i]->setAutoDefault(false);
        connect(Command7[i], &QPushButton::clicked, this, [this, i] { Command7_Click(i); });
        pickButtons->addWidget(Command7[i]);
    }
    pgl->addLayout(pickButtons);
    SSPanel8->installEventFilter(this);
    SSPanel8->hide();

    // Field handlers of the contract.
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Combo2, Combo3[0], Combo3[1], ImDate2[1], Text14[11],
                                                      Text14[3], Text14[4], Text14[5], line(QStringLiteral("txt登録番号")),
                                                      c->Text1})
        w->installEventFilter(this);
    m_changeWatch = new ChangeWatch(this);
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Combo2, Combo3[0], Combo3[1], ImDate2[1]}) m_changeWatch->watch(w);
    for (QLineEdit* e : Text11) m_changeWatch->watch(e);
    m_contractTyped = new ChangeWatch(this);
    for (const Binding& b : m_bindings) m_contractTyped->watch(b.widget);
    m_contractTyped->watch(Option1[0]);
    connect(line(QStringLiteral("txt登録番号")), &QLineEdit::textChanged, this, [this](const QString& t) {
        if (clearingFlag == 0 && trimBlanks(t).isEmpty()) openPlateBuilder();
    });
    c->Text1->setFocus();
    resize(openingSize(this, QSize(1013, 732)));
}

// ---- keys ----

QWidget* frm任意保険顧客::field(const QString& name) const {
    if (QWidget* w = customer->field(name)) return w;
    if (name == u"Text10") return Text10;
    if (name == u"Combo1") return Combo1;
    if (name == u"Combo2") return Combo2;
    // The control arrays of the contract: "Text14(3)", "Cmb4(11)".
    const qsizetype open = name.indexOf(u'(');
    if (open > 0 && name.endsWith(u')')) {
        bool ok = false;
        const int i = name.mid(open + 1, name.size() - open - 2).toInt(&ok);
        const QString base = name.left(open);
        auto at = [ok, i](const auto& array) -> QWidget* {
            return ok && i >= 0 && i < int(array.size()) ? array[size_t(i)] : nullptr;
        };
        if (base == u"ImDate2") return at(ImDate2);
        if (base == u"Text11") return at(Text11);
        if (base == u"Text12") return at(Text12);
        if (base == u"Text13") return at(Text13);
        if (base == u"Text14") return at(Text14);
        if (base == u"Combo3") return at(Combo3);
        if (base == u"Cmb4") return at(Cmb4);
    }
    return vehicle->boxOf(name);
}

void frm任意保険顧客::buildChain() {
    auto* c = customer;
    auto v = [this](const char* name) { return box(QString::fromUtf8(name)); };
    const consoles::FieldLookup find = [this](const QString& name) { return field(name); };
    // The customer with the pages of its details, then the contract, the insured vehicle, the
    // amounts, the insured and the drivers, to F1.
    std::vector<ChainStep> steps = customer->chainSteps(c->txt_SEIREKI);
    steps.insert(steps.end(), {
        {c->txt請求先[3], to(Text10), true, c->txt請求先[2]},
        // The contract.
        {Text10, to(ImDate2[0])},
        {ImDate2[0], to(Combo1), true},
        {Combo1, to(ImDate2[1])},
        {ImDate2[1], to(ImDate2[2])},
        {ImDate2[2], to(Combo2)},
        {Combo2, to(v("Cmb(2)"))},
        {Text12[0], to(Text12[1])},
        {Text12[1], to(txt_所有氏名)},
        {Combo3[0], to(Combo3[1])},
        {Combo3[1], to(Text13[0])},
        {Text13[0], to(Text13[1])},
        {Text13[1], to(Cmb4[0])},
    });
    std::vector<ChainStep> work = vehicle->sharedChainSteps(clearingFlag);
    for (ChainStep& step : model->chainSteps()) work.push_back(std::move(step));
    for (ChainStep& step : consoles::vehicleChainSteps(consoles::VehicleFormKind::Insurance, find, work))
        steps.push_back(std::move(step));
    for (int i = 0; i < 11; ++i) steps.push_back({Cmb4[i], to(Cmb4[i + 1])});
    steps.push_back({Cmb4[11], to(cmdFkey[0])});
    for (int i = 0; i < 11; ++i) steps.push_back({Text14[i], to(Text14[i + 1])});
    steps.push_back({Text14[11], to(Text12[0])});
    m_chain = new EntryChain(std::move(steps), this);
    m_chain->entered = [this](QWidget* w) {
        if (m_enterValues.entered(w)) changedFlag = 1;
    };
    m_chain->selectOnMove = false;
    // The model fields lie on the certificate panel, hidden until the billing block is left.
    m_chain->reveal = [this](QWidget* target) {
        if (certificatePanel->isAncestorOf(target)) certificatePanel->show();
        // A box on another page of the customer's or the contract's tabs: that page comes to the
        // front.
        for (QTabWidget* tabs : findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(target)) tabs->setCurrentIndex(i);
    };

    consoles::applyInputSettings(consoles::VehicleFormKind::Insurance, find);
    consoles::installConsoleEntryHelpers(this, clearingFlag, customer, vehicle)
        ->addSharedWithCode(c->Text4, c->YUBIN1, c->YUBIN2);  // the customer address opens it here too
}

void frm任意保険顧客::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();  // Enter never presses a button
        return;
    }
    QWidget::keyPressEvent(e);
}

bool frm任意保険顧客::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        // Leaving for a message, a dialog or a popup list is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::FocusOut) {
        // Leaving the plate box lets the plate builder open by itself again.
        if (watched == box(QStringLiteral("txt登録番号"))) frmNumber::sCansel = false;
        // Passing through a box is no change: a stored contract keeps its user's and billing
        // names, its period end and the names its lists lack.
        ChangeWatch* watch = watched == customer->Text1 ? customer->changeWatch : m_changeWatch;
        if (!watch->changed(static_cast<QWidget*>(watched))) return QWidget::eventFilter(watched, event);
        const auto settled = qScopeGuard([watch, watched] { watch->settle(static_cast<QWidget*>(watched)); });
        const FillFromTyping fill(this, {static_cast<QWidget*>(watched)});
        if (watched == customer->Text1) {
            nameTypedLeft();
            // The name is also the vehicle user's and the billing party's.
            if (const QString name = trimBlanks(customer->Text1->text()); !name.isEmpty()) {
                fillFromTyping(line(QStringLiteral("txt_使用氏名(10)")), name, {customer->Text1});
                fillFromTyping(customer->txt請求先[0], name, {customer->Text1});
            }
        } else if (watched == Combo1) consoles::offerDictionaryName(Combo1, consoles::kDict保険種類, this);
        else if (watched == Combo3[0]) consoles::offerDictionaryName(Combo3[0], consoles::kDict運転条件, this);
        else if (watched == Combo3[1]) consoles::offerDictionaryName(Combo3[1], consoles::kDict運転子供条件, this);
        else if (watched == Combo2) consoles::offerStaffName(Combo2, 0, this);
        else if (watched == ImDate2[1]) {
            qint32 start = EraDateBox::parse(ImDate2[1]->text());
            if (start < 0) start = ImDate2[1]->value();
            if (const qint32 end = consoles::periodEnd(start); end > 0) ImDate2[2]->setValue(end);
        } else if (watched == Text14[3] || watched == Text14[4] || watched == Text14[5]) {
            auto* e = static_cast<QLineEdit*>(watched);
            const QString t = trimBlanks(e->text());
            if (!t.isEmpty() && !t.contains(u',')) e->setText(AmountBox::shown(t));
        }
    } else if (type == QEvent::FocusIn) {
        // Passing through a stored record (Tab, Enter) opens no helper; a click into the box is
        // the clerk asking for it.
        const bool clicked = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
        if (watched == Text14[11]) {
            if (clicked || m_shownContract == 0) showRatePicker();
        } else if (watched == box(QStringLiteral("txt登録番号")) && trimBlanks(line(QStringLiteral("txt登録番号"))->text()).isEmpty()) {
            if (clicked || !vehicle->showsStored()) openPlateBuilder();
        }
    } else if (type == QEvent::MouseButtonPress && watched == SSPanel8) {
        SSPanel8->hide();  // a click on the panel outside its grid and buttons
    } else if (type == QEvent::KeyPress && watched == vsF && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        // Down on the last row appends an empty row for a new text.
        if (vsF->currentIndex().row() == Data1->rowCount() - 1) Data1->insertRow(Data1->rowCount());
    }
    return QWidget::eventFilter(watched, event);
}

// ---- load and unload ----

void frm任意保険顧客::Form_Load() {
    clearingFlag = 0;
    g_KokyakuActive = 1;
    customer->ps_Set年号(1900);
    // The staff and the dictionaries as stored now, whoever adds to them.
    SourcedList::follow(Combo2, ListSource::table(consoles::staffTable(0)), [](QComboBox* b) { ps_Set担当者(0, b); });
    for (const auto& [box, table] : {std::pair{Combo1, consoles::kDict保険種類}, std::pair{Combo3[0], consoles::kDict運転条件},
                                      std::pair{Combo3[1], consoles::kDict運転子供条件}})
        SourcedList::follow(box, ListSource::table(table), [table](QComboBox* b) { ps_SetDList(table, b); });
    customer->startDay();
    emptyForm();
    g_PickCode = 0;
    g_PickSyaryoID = 0;

    // The picker's grid is bound to H_適用料率.
    auto* model = new RateModel(this, g_DB ? g_DB->sql() : QSqlDatabase());
    model->setTable(QStringLiteral("H_適用料率"));
    model->setEditStrategy(QSqlTableModel::OnFieldChange);
    model->tickColumn = model->fieldIndex(QStringLiteral("選択"));
    model->select();
    Data1 = model;
    vsF->setModel(Data1);
    const int key = Data1->fieldIndex(QStringLiteral("ID"));
    if (key >= 0) vsF->setColumnHidden(key, true);
    vsF->horizontalHeader()->setStretchLastSection(true);
}

void frm任意保険顧客::Form_Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    g_PickCode = 0;
    g_PickSyaryoID = 0;
    g_KokyakuActive = 0;
    g_KokyakuCode = 0;
    g_SyaryoID = 0;
}

void frm任意保険顧客::closeEvent(QCloseEvent* e) {
    // The close box and the frame's closing: typing is given up only on Yes.
    if (!m_unloaded && !consoles::mayCloseOverTyping(holdsTyping(), this)) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
    // Closed by its close box: the next use makes a new window.
    if (isLoaded<frm任意保険顧客>() && &form<frm任意保険顧客>() == this) unload<frm任意保険顧客>();
}

// ---- clearing ----

void frm任意保険顧客::clearContract() {
    Text10->clear();
    for (EraDateBox* d : ImDate2) d->setValue(0);
    for (QComboBox* cb : {Combo1, Combo2, Combo3[0], Combo3[1]}) {
        cb->setCurrentIndex(-1);
        cb->setEditText({});
    }
    Cmb前契約->setCurrentIndex(0);
    // The covers, the vehicle class and the age marks as a new card shows them (every cover, the
    // ordinary vehicle, "×"), never those of the contract before.
    for (QCheckBox* c : Check2) c->setChecked(true);
    Option1[0]->setChecked(true);
    for (QComboBox* cb : Cmb4) cb->setCurrentIndex(0);
    for (QLineEdit* e : Text11) e->setText(QStringLiteral("0"));
    for (QLineEdit* e : {Text12[0], Text12[1], Text13[0], Text13[1]}) e->clear();
    for (int i = 0; i < 12; ++i) {
        if (QLineEdit* e = text14(i)) e->clear();
        else memo14(i)->clear();
    }
    // No stored contract's flag values either.
    m_shownFlags.clear();
    m_shownContract = 0;
    m_contractAsShown.clear();
    m_emptyContract = collectContract();
    m_emptyContract.remove(kCoveredOwner);
    if (m_changeWatch) m_changeWatch->settle();
    if (m_contractTyped) m_contractTyped->settle();
}

bool frm任意保険顧客::contractFilledIn() const {
    if (m_shownContract != 0) return true;
    consoles::Contract shown = collectContract();
    shown.remove(kCoveredOwner);
    return shown != m_emptyContract;
}

bool frm任意保険顧客::holdsTyping() const {
    return customer->holdsTyping() || vehicle->holdsTyping() || m_contractTyped->anyTyped();
}

void frm任意保険顧客::ps_任意保険Clear() {
    clearingFlag = 1;
    customer->clear();
    vehicle->clear(consoles::defaultOffice());
    clearContract();
    g_ZaikoSyaryo = typZaikoSyaryo{};
    clearingFlag = 0;
}

void frm任意保険顧客::emptyForm() {
    ps_任意保険Clear();
    ps_GetNewSyaryoID();
    customer->ps_GetNewCode();
}

void frm任意保険顧客::ps_GetNewSyaryoID() {
    if (!ps_CountSyaryoID()) return;
    lblSken->setText(QString::number(g_MaxSyaryoID));
    showVehicleId();
}

void frm任意保険顧客::showVehicleId() {
    lblSno->setText(QString::number(g_SyaryoID));
    vehicle->rememberId();
}

void frm任意保険顧客::takeBackCurrent() {
    customer->makeCurrent();
    if (!vehicle->makeCurrent()) ps_GetNewSyaryoID();
}

// ---- the screen and the records ----

void frm任意保険顧客::showVehicle() {
    clearingFlag = 1;
    vehicle->show();
    showVehicleId();
    clearingFlag = 0;
}

void frm任意保険顧客::collectScreen() {
    customer->collect();
    vehicle->collect();
    g_Syaryo.ID = g_SyaryoID;
}

Contract frm任意保険顧客::collectContract() const {
    Contract c;
    for (const consoles::ContractColumn& col : consoles::contractColumns()) {
        const QString name = QString::fromUtf8(col.column);
        const auto it = std::find_if(m_bindings.begin(), m_bindings.end(), [&](const Binding& b) { return name == QString::fromUtf8(b.column); });
        if (it == m_bindings.end()) continue;
        QWidget* w = it->widget;
        switch (col.kind) {
        case ContractKind::Flag:
            c.insert(name, flagStored(static_cast<QAbstractButton*>(w)->isChecked(), m_shownFlags.value(name).toLongLong()));
            break;
        case ContractKind::Count: c.insert(name, typedNumber(static_cast<QLineEdit*>(w)->text()).value); break;
        case ContractKind::Date: c.insert(name, static_cast<EraDateBox*>(w)->value()); break;
        case ContractKind::Text:
            if (auto* e = qobject_cast<QLineEdit*>(w)) c.insert(name, e->text());
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) c.insert(name, memoStored(m->toPlainText()));
            else if (auto* cb = qobject_cast<QComboBox*>(w)) c.insert(name, cb->currentText());
            break;
        }
    }
    return c;
}

RefusedNumbers frm任意保険顧客::refusedCounts() const {
    // The four counts share one caption, named once.
    FieldNumbers numbers;
    // A count typed is a whole number from 0 (a count of older data passed through stays).
    for (QLineEdit* e : Text11) {
        if (m_changeWatch && !m_changeWatch->changed(e)) continue;
        qint32 count = 0;
        numbers.take(count, typedNumber(e->text()), FieldRange::counting<qint32>(), QStringLiteral("前契約の事故件数（含未払）"));
    }
    RefusedNumbers refused = numbers.refused();
    refused.removeDuplicates();
    return refused;
}

void frm任意保険顧客::showContract(const Contract& c) {
    // What a column of the contract shows when it holds nothing (Null): the control's empty value,
    // never what the contract shown before had.
    auto emptyValue = [](ContractKind kind) -> QVariant {
        switch (kind) {
        case ContractKind::Flag: return 0;
        case ContractKind::Count: return 0.0;
        case ContractKind::Date: return 0;
        case ContractKind::Text: return QString();
        }
        return {};
    };
    for (const consoles::ContractColumn& col : consoles::contractColumns()) {
        const QString name = QString::fromUtf8(col.column);
        const auto it = std::find_if(m_bindings.begin(), m_bindings.end(), [&](const Binding& b) { return name == QString::fromUtf8(b.column); });
        if (it == m_bindings.end()) continue;
        QWidget* w = it->widget;
        // The owner-name box is the vehicle's too: a contract without its own covered owner
        // leaves the vehicle's owner shown (and stored) as it is.
        if (w == txt_所有氏名 && !c.contains(name)) continue;
        const QVariant v = c.value(name, emptyValue(col.kind));
        switch (col.kind) {
        case ContractKind::Flag:
            // 車両区分: 0 the ordinary vehicle, any other value the eco vehicle.
            if (w == Option1[1]) Option1[flagSet(v.toLongLong()) ? 1 : 0]->setChecked(true);
            else static_cast<QAbstractButton*>(w)->setChecked(flagSet(v.toLongLong()));
            m_shownFlags.insert(name, v);
            break;
        case ContractKind::Count: static_cast<QLineEdit*>(w)->setText(QString::number(v.toDouble())); break;
        case ContractKind::Date: static_cast<EraDateBox*>(w)->setValue(v.toInt()); break;
        case ContractKind::Text:
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(v.toString());
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(memoShown(v.toString()));
            else if (auto* cb = qobject_cast<QComboBox*>(w)) {
                const int i = cb->findText(v.toString());
                cb->setCurrentIndex(i);
                if (cb->isEditable()) cb->setEditText(v.toString());
            }
            break;
        }
    }
    if (m_changeWatch) m_changeWatch->settle();
    if (m_contractTyped) m_contractTyped->settle();
}

QList<tavro::StoredValue> frm任意保険顧客::contractToWeigh() const {
    if (m_shownContract == 0 || !g_DB) return {};
    consoles::StoredContract now;
    try {
        if (!consoles::readContract(*g_DB, m_shownContract, now)) return {};
    } catch (const DbError&) {
        return {};  // the store reports its own failure
    }
    return consoles::contractValues(m_contractAsShown, collectContract(), now.values);
}

bool frm任意保険顧客::pf_任意保険Add(qint32 vehicleId, qint32 customerId, qint32 row) {
    BusyCursor wait;
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        // The contract written is the one decided before anything was stored, and no other.
        if (consoles::contractIdOf(*g_DB, customerId, vehicleId) != row)
            throw DbError(QStringLiteral("契約の登録先が変わりました"));
        // The row the fields show is edited with only what the clerk changed in it.
        const bool shownRow = m_shownContract != 0 && row == m_shownContract;
        consoles::writeContract(*g_DB, vehicleId, customerId, collectContract(), shownRow ? &m_contractAsShown : nullptr);
        return true;
    } catch (const DbError&) {
        MsgBox(QStringLiteral("pf_任意保険Add_Err:データ登録ができません"), vbOKOnly, {}, this);
        return false;
    }
}


bool frm任意保険顧客::pf_任意保険Get(qint32 id) {
    BusyCursor wait;
    consoles::StoredContract stored;
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        if (!consoles::readContract(*g_DB, id, stored)) return false;
    } catch (const DbError&) {
        MsgBox(QStringLiteral("pf_任意保険Get_Err:データ登録ができません"), vbOKOnly, {}, this);
        return false;
    }
    clearingFlag = 1;
    // The contract's customer and vehicle only: one that cannot be read shows empty, never the
    // customer or vehicle shown before under the contract's codes.
    customer->clear();
    vehicle->clear(consoles::defaultOffice());
    g_KokyakuCode = stored.customerId;
    g_SyaryoID = stored.vehicleId;
    if (customer->read(g_KokyakuCode)) customer->ps_DataShow();
    customer->showCode();
    if (puf_整備車両Get(g_SyaryoID, g_KokyakuCode)) showVehicle();
    showVehicleId();
    showStoredContract(id, stored.values);
    clearingFlag = 0;
    return true;
}

void frm任意保険顧客::showStoredContract(qint32 id, const Contract& values) {
    // The contract fields show this contract only: a column it has no value for shows empty.
    showContract(values);
    m_shownContract = id;
    // As stored: a box showing what the contract lacks (the vehicle's owner as covered owner) is
    // the clerk's to store.
    m_contractAsShown = values;
}

void frm任意保険顧客::showContractOf(qint32 id) {
    consoles::StoredContract stored;
    bool read = false;
    try {
        read = id != 0 && g_DB && consoles::readContract(*g_DB, id, stored);
    } catch (const DbError&) {
        MsgBox(QStringLiteral("pf_任意保険Get_Err:データ登録ができません"), vbOKOnly, {}, this);
    }
    if (read) showStoredContract(id, stored.values);
    else clearContract();
}

bool frm任意保険顧客::contractRefusesGone() {
    if (m_shownContract == 0 || !g_DB) return false;
    const qint32 id = m_shownContract;
    return saysGone(
        RecordKind::Contract, id,
        [id] {
            consoles::StoredContract c;
            return consoles::readContract(*g_DB, id, c);
        },
        QStringLiteral("表示中の契約は登録できません。\r\n新しい契約として登録するときは「新入力」から入力して下さい。"), this);
}

std::optional<qint32> frm任意保険顧客::contractToWrite() {
    qint32 row = 0;
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        // A vehicle not stored yet has no contract (whatever row took the ID shown meanwhile).
        if (g_SyaryoID <= g_MaxSyaryoID) row = consoles::contractOfVehicleFor(*g_DB, g_SyaryoID, g_KokyakuCode);
        if (row == m_shownContract) return row;
        QString prompt;
        QStringList names;
        if (row == 0) {
            // The contract shown is another vehicle's: its values would go into a new contract.
            prompt = QStringLiteral("表示中の契約は表示中の車両の契約ではありません。\r\n"
                                    "この契約の内容で、表示中の車両の契約を新しく登録しますか？");
            names << consoles::storedContractName(*g_DB, m_shownContract).value_or(QStringLiteral("契約ID %1").arg(m_shownContract));
        } else {
            // The vehicle has a stored contract the fields do not show: it would be written over.
            prompt = QStringLiteral("表示中の車両には、画面に表示していない契約が登録されています。\r\n"
                                    "その契約を、画面の契約の内容に書き換えますか？");
            names << consoles::storedContractName(*g_DB, row).value_or(QStringLiteral("契約ID %1").arg(row));
        }
        if (mayActBeyond(questionNaming(prompt, names.join(QStringLiteral("\r\n"))), vbYesNo | vbQuestion, this)) return row;
        return std::nullopt;
    } catch (const DbError&) {
        MsgBox(QStringLiteral("pf_任意保険Add_Err:データ登録ができません"), vbOKOnly, {}, this);
        return std::nullopt;
    }
}

bool frm任意保険顧客::vehicleWanted() {
    // A vehicle without a plate is stored, with its contract, only when the clerk says so; Enter
    // stores nothing.
    return !trimBlanks(line(QStringLiteral("txt登録番号"))->text()).isEmpty() ||
           MsgBox(QStringLiteral("車輌番号が無いですが、データとして登録しますか？"), vbQuestion | vbYesNo | vbDefaultButton2, {}, this) ==
               vbYes;
}

// ---- commands ----

void frm任意保険顧客::ps_FuncKey(int index) {
    takeBackCurrent();
    // A customer, vehicle or contract another window deleted is not stored again.
    if (index == 0 && (customer->refusesGone(this) || vehicle->refusesGone(this) || contractRefusesGone())) return;
    switch (index) {
    case 0: {  // F1: customer, vehicle and contract
        collectScreen();
        if (!numbersFitOrSay(customer->refusedNumbers() + vehicle->refusedNumbers() + refusedCounts(), this) ||
            !vehicle->plateSplits(this))
            break;
        // A vehicle of another customer is moved to this one only when the user says so.
        if (g_SyaryoID <= g_MaxSyaryoID && !trimBlanks(g_Kokyaku.顧客名).isEmpty() &&
            !consoles::vehicleMayMoveTo(g_SyaryoID, g_KokyakuCode, g_Kokyaku.顧客名, this))
            break;
        // A value the clerk changed that another window stored otherwise meanwhile is named first:
        // No (and Enter) stores nothing and keeps the typing.
        if (!valuesToWrite(customer->valuesToWeigh() + vehicle->valuesToWeigh(consoles::kInsuranceVehicle) + contractToWeigh(), this)
                 .store)
            break;
        consoles::learnModelOnScreen(*vehicle);
        // A store adds only what the clerk filled in: a contract when the contract fields show a
        // stored contract or anything a new one does not (never an empty one for a car only looked
        // at); a vehicle when the vehicle half shows one, or a contract filled in needs one.
        const bool contractFilled = contractFilledIn();
        const bool vehicleFilled = contractFilled || !consoles::showsNoVehicle(*vehicle);
        // The customer is stored and the rest is not: the customer half takes the next code, so
        // the next customer typed is a new one; the vehicle and contract stay as the clerk left them.
        // A car not stored gives up the user's name and address copied from the customer stored:
        // the next customer typed gives it its own.
        const auto customerStoredAlone = [this](const QString& said, bool carStored) {
            const QString name = customer->Text1->text(), address = customer->Text4->text();
            clearingFlag = 1;
            customer->clear();
            if (!carStored)
                consoles::followCustomer(line(QStringLiteral("txt_使用氏名(10)")), line(QStringLiteral("txt_使用住所(11)")), name, address, {}, {}, {});
            clearingFlag = 0;
            customer->ps_GetNewCode();
            MsgBox(said, vbInformation, {}, this);
        };
        std::optional<qint32> contractRow = 0;
        if (trimBlanks(g_Kokyaku.顧客名).isEmpty()) {
            MsgBox(QStringLiteral("顧客名が入力されていないので顧客登録・修正できません。"), vbInformation, {}, this);
        } else if ((contractFilled && !(contractRow = contractToWrite())) || (vehicleFilled && !vehicleWanted())) {
            // Nothing stored: the screen stays as it is.
        } else if (!customer->store()) {
            MsgBox(QStringLiteral("顧客データ登録・修正できませんでした。"), vbInformation, {}, this);
        } else if (!vehicleFilled) {
            emptyForm();
            MsgBox(QStringLiteral("データ登録・修正を完了しました。"), vbInformation, {}, this);
        } else {
            qint32 storedId = 0;
            // A stored vehicle shown with another customer is that vehicle, moved to this customer;
            // a new one gets a row of its own, whatever row took the ID shown meanwhile.
            consoles::VehicleWriteRules rules = consoles::rulesForShown(consoles::kInsuranceVehicle, consoles::VehicleRow::Moved);
            rules.asShown = &vehicle->shownRecord();
            if (!pf_整備車両Add(g_SyaryoID, g_KokyakuCode, rules, &storedId)) {
                customerStoredAlone(QStringLiteral("顧客データは登録しました。\r\n車両データ登録・修正できませんでした。"), false);
            } else {
                // The vehicle is stored under its real ID: a retry updates that row.
                g_SyaryoID = storedId;
                showVehicleId();
                if (!contractFilled || pf_任意保険Add(g_SyaryoID, g_KokyakuCode, *contractRow)) {
                    emptyForm();
                    MsgBox(QStringLiteral("データ登録・修正を完了しました。"), vbInformation, {}, this);
                } else {
                    customerStoredAlone(QStringLiteral("顧客・車両データは登録しました。\r\n契約データは登録できませんでした。"), true);
                }
            }
        }
        g_PickCode = 0;
        g_PickSyaryoID = 0;
        changedFlag = 0;
        break;
    }
    case 3:  // F4: the contract list
        pf_任意保険ListSet(FGrid);
        SSPanel9->setGeometry(rect().adjusted(8, 40, -8, -48));
        SSPanel9->show();
        SSPanel9->raise();
        break;
    case 9: {  // F10: close
        if (!consoles::mayCloseForm(changedFlag == 1 || holdsTyping(), this)) return;
        Form_Unload();
        if (isLoaded<frm任意保険顧客>() && &form<frm任意保険顧客>() == this) unload<frm任意保険顧客>();
        else close();
        break;
    }
    default:  // the other keys have no command here
        break;
    }
}

void frm任意保険顧客::cmdNew_Click() {
    takeBackCurrent();
    if (!mayReplaceShown(partsShown(), QStringLiteral("新しく入力します"), this)) return;
    emptyForm();
}

QList<ShownPart> frm任意保険顧客::partsShown() const {
    return {consoles::customerPart(*customer, customer->holdsTyping()), consoles::vehiclePart(*vehicle, vehicle->holdsTyping()),
            contractPart()};
}

ShownPart frm任意保険顧客::contractPart() const {
    QString name;
    try {
        if (m_shownContract != 0 && g_DB) name = consoles::storedContractName(*g_DB, m_shownContract).value_or(QString());
    } catch (const DbError&) {
        name = QStringLiteral("契約ID %1").arg(m_shownContract);
    }
    return {QStringLiteral("契約"), name, m_contractTyped->anyTyped()};
}

void frm任意保険顧客::Command1_Click() {
    takeBackCurrent();
    // The vehicle picked is shown with its customer and its contract: the contract fields show the
    // contract of that vehicle, or, for a vehicle without one, a new contract (a contract typed
    // on a new card stays for it; a stored one shown for another vehicle does not). Typing in
    // whatever the pick shows anew is given up only on Yes.
    qint32 contractOfPick = 0;
    bool contractReplaced = false;
    const auto mayShow = [&](qint32 vehicleId, qint32 owner) {
        try {
            contractOfPick = g_DB ? consoles::contractOfVehicleFor(*g_DB, vehicleId, owner) : 0;
        } catch (const DbError&) {
            contractOfPick = 0;
        }
        contractReplaced = contractOfPick != 0 || m_shownContract != 0;
        QList<ShownPart> parts = consoles::partsAVehiclePickReplaces(*vehicle, customer, owner);
        QString doing = consoles::pickedVehicleName(vehicleId);
        if (contractReplaced) {
            parts << contractPart();
            QString contract;
            try {
                if (contractOfPick != 0 && g_DB) contract = consoles::storedContractName(*g_DB, contractOfPick).value_or(QString());
            } catch (const DbError&) {
                contract = QStringLiteral("契約ID %1").arg(contractOfPick);
            }
            if (!contract.isEmpty()) doing = QStringLiteral("%1 の車両と、その契約（%2）").arg(doing, contract);
        }
        return mayReplaceShown(parts, QStringLiteral("%1 を表示します").arg(doing), this);
    };
    const std::optional<qint32> owner = consoles::pickRegisteredVehicle(this, mayShow);
    if (!owner) return;
    g_PickCode = *owner;
    showVehicle();
    if (g_PickCode != 0 && customer->read(g_PickCode)) {
        g_KokyakuCode = g_PickCode;
        customer->showCode();
        customer->ps_DataShow();
    }
    if (contractReplaced) showContractOf(contractOfPick);
}

void frm任意保険顧客::Command2_Click() {
    openWindow(QStringLiteral("KokyakuWindow"));
    if (g_PickCode <= 0 || !consoles::pickedCustomerStored(g_PickCode, this)) return;
    // The car's user the clerk typed goes with the customer shown: asked about as the customer is.
    QLineEdit* userName = line(QStringLiteral("txt_使用氏名(10)"));
    QLineEdit* userAddress = line(QStringLiteral("txt_使用住所(11)"));
    if (!mayReplaceShown({consoles::customerPart(*customer, customer->holdsTyping()),
                          consoles::vehiclePart(*vehicle, vehicle->holdsTypingIn({userName, userAddress}))},
                         QStringLiteral("顧客コード %1 の顧客を表示します").arg(g_PickCode), this))
        return;
    const QString nameBefore = customer->Text1->text(), addressBefore = customer->Text4->text();
    clearingFlag = 1;
    customer->clear();
    clearingFlag = 0;
    if (!customer->read(g_PickCode)) return;
    g_KokyakuCode = g_PickCode;
    customer->showCode();
    customer->ps_DataShow();
    consoles::followCustomer(userName, userAddress, nameBefore, addressBefore, customer->Text1->text(), customer->Text4->text(),
                             customer->recordName());
}

void frm任意保険顧客::nameTypedLeft() {
    // Only on a new card: the name of a stored customer shown is that customer's to change.
    const QString name = trimBlanks(customer->Text1->text());
    if (name.isEmpty() || customer->showsStored()) return;
    customer->makeCurrent();
    const QString addressBefore = customer->Text4->text();
    if (customer->bringInNamed(name, this))
        consoles::followCustomer(line(QStringLiteral("txt_使用氏名(10)")), line(QStringLiteral("txt_使用住所(11)")), {}, addressBefore,
                                 {}, customer->Text4->text(), customer->recordName());
}

void frm任意保険顧客::Command3_Click() {
    takeBackCurrent();
    RecordQuestion question;
    question.question = QStringList{QStringLiteral("注意！"), QStringLiteral("データ削除した場合完全になくなります。"),
                                    QStringLiteral("遍歴等が必要な場合、削除より「変更」することを"), QStringLiteral("お勧めします。"),
                                    QStringLiteral("削除しますか？"), QStringLiteral("する場合「はい」を押してください。"),
                                    QStringLiteral("処理を中止する場合「いいえ」を押してください。")}
                            .join(QStringLiteral("\r\n"));
    question.buttons = vbCritical | vbYesNo;
    question.nothingShown = QStringLiteral("削除する契約が表示されていません。\r\n契約は一覧（F4）か登録車検索で表示して下さい。");
    // The contract shown, of the customer and the vehicle shown, and no other.
    const qint32 id = m_shownContract;
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        if (!mayActOnShown(consoles::shownContract(*g_DB, id, g_KokyakuCode, g_SyaryoID), question, this)) return;
        if (consoles::deleteContract(*g_DB, id, g_KokyakuCode, g_SyaryoID) < 1)
            throw DbError(QStringLiteral("契約ID %1 の契約は登録されていません。").arg(id));
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("Command3_Click_Err:データ削除ができません\r\n") + e.description(), vbOKOnly, {}, this);
        return;  // the screen keeps the contract
    }
    emptyForm();
}

void frm任意保険顧客::Command6_Click() {
    takeBackCurrent();
    using namespace tavro::customers;
    // A customer not stored yet has no rows: that is said, and the screen stays as it is.
    if (consoles::CustomerPanel::isNew()) return sayNoCustomerToDelete(this);
    if (!pf_KokyakuDelete(g_KokyakuCode, this)) return;
    // Nothing of the deleted customer (its vehicle, the contract shown) stays on screen to be
    // stored again as a new one.
    emptyForm();
}

void frm任意保険顧客::SSCommand1_Click() {
    // The lookup opens whatever its cancel flag, and leaves that flag as the dialog set it.
    frmYUBIN& dlg = form<frmYUBIN>();
    showModal(&dlg, this);
    if (dlg.yCansel) return;  // cancelled: the boxes stay as they were
    postal::putPicked({dlg.yYuBin.left(3), dlg.yYuBin.size() > 3 ? dlg.yYuBin.right(4) : QString(), dlg.yJyu}, customer->YUBIN1,
                      customer->YUBIN2, customer->Text4);
    customer->Text4->setFocus();
}

void frm任意保険顧客::Command4_Click() {
    takeBackCurrent();
    consoles::SoldCarTarget target{consoles::VehicleFormKind::Insurance, vehicle, customer, &clearingFlag, {}, this};
    target.newCard = [this] { emptyForm(); };
    target.moreParts = [this] { return QList<ShownPart>{contractPart()}; };
    target.showMoreAgain = [this] { showContractOf(m_shownContract); };
    consoles::Command4_Click(target);
}

void frm任意保険顧客::Command5_Click(int index) {
    // The clerk's own choice, as if typed.
    if (index == 0) fillByClerk(txt_所有氏名, line(QStringLiteral("txt_使用氏名(10)"))->text());
    else fillByClerk(line(QStringLiteral("txt_所有住所(2)")), line(QStringLiteral("txt_使用住所(11)"))->text());
}

void frm任意保険顧客::openWindow(const QString& name) {
    const WindowEntry* e = findWindow(name);
    if (!e || !e->instance) return;
    if (QWidget* w = e->instance()) showModal(w, this);
}

void frm任意保険顧客::openPlateBuilder() {
    // Once cancelled, the builder stays shut until the user has left the plate box.
    if (frmNumber::sCansel) return;
    if (!consoles::openNamedWindow(QStringLiteral("frmNumber"), true, this)) return;
    // The builder leaves its parts in g_Syaryo: the box shows them, and they are the ones stored.
    if (frmNumber::GetwNO.isEmpty()) line(QStringLiteral("txt登録番号"))->clear();
    else vehicle->showPlate(g_Syaryo.陸運支局, g_Syaryo.数字, g_Syaryo.かな, g_Syaryo.車両番号, frmNumber::GetwNO);
}

// ---- the contract list ----

void frm任意保険顧客::ps_任意保険ListInit(Grid* grid) {
    grid->clear();
    grid->setFixedCols(0);
    grid->setFixedRows(1);
    grid->setRows(1);
    grid->setCols(23);
    QPalette p = grid->palette();
    p.setColor(QPalette::Base, QColor(0xC0, 0xFF, 0xFF));  // light cyan, as the other lists
    grid->setPalette(p);
    grid->setRow(0);
    for (int c = 0; c < 20; ++c) {
        grid->setTextMatrix(0, c, QString::fromUtf8(kListColumns[c].caption));
        grid->setColWidth(c, kListColumns[c].width);
    }
    for (int c : {20, 21, 22}) grid->setColHidden(c, true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
}

qint16 frm任意保険顧客::pf_任意保険ListSet(Grid* grid) {
    BusyCursor wait;
    ps_任意保険ListInit(grid);
    if (grid == FGrid) m_listed->forget();
    int count = 0;
    try {
        const QList<ListedRows::Row> rows = contractRows(std::nullopt);
        grid->setRedraw(false);
        auto it = rows.begin();
        auto next = [&](ListedRows::Row& row) {
            if (it == rows.end()) return false;
            row = *it++;
            ++count;
            return true;
        };
        if (grid == FGrid) {
            m_listed->fill(next);
        } else {
            grid->fillRows([&](QStringList& cells) {
                ListedRows::Row row;
                if (!next(row)) return false;
                cells = row.cells;
                return true;
            });
        }
    } catch (const DbError&) {
        MsgBox(QStringLiteral("pf_任意保険ListSet_Err:データ読み込みができません"), vbOKOnly, {}, this);
    }
    grid->setRedraw(true);
    return qint16(std::min(count, 32767));
}

QList<ListedRows::Row> frm任意保険顧客::contractRows(const std::optional<NamedKeys>& named) {
    if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
    QVariantList binds;
    const QString only = named ? named->condition(QStringLiteral("D_任意保険.ID"), binds) : QString();
    Cursor rs = g_DB->cursor(QStringLiteral(
        "SELECT D_任意保険.保険期間T, 顧客マスター.顧客名, 顧客マスター.郵便番号, 顧客マスター.住所1, 顧客マスター.住所2, "
        "顧客マスター.電話番号, 顧客マスター.カナ呼び名, 顧客マスター.氏名, 車両マスター.登録番号, 車両マスター.初年度登録日, "
        "車両マスター.車検満了日, 車両マスター.車名, 車両マスター.愛称グレード, D_任意保険.契約対人, D_任意保険.契約対物, "
        "D_任意保険.契約搭乗者, D_任意保険.車両区分, D_任意保険.保険種類, D_任意保険.保険料, D_任意保険.運転者年齢, "
        "D_任意保険.子供追加特約, D_任意保険.限定運転者, D_任意保険.ID, D_任意保険.車両ID, D_任意保険.顧客ID "
        "FROM D_任意保険 INNER JOIN (車両マスター INNER JOIN 顧客マスター ON 車両マスター.顧客コード = 顧客マスター.顧客コード) "
        "ON (D_任意保険.車両ID = 車両マスター.ID) AND (D_任意保険.顧客ID = 顧客マスター.顧客コード) "
        "WHERE D_任意保険.変更 = 0") + only + QStringLiteral(" ORDER BY 顧客マスター.カナ呼び名 ASC, D_任意保険.rowid"), binds);
    auto text = [&rs](int i) { return trimBlanks(rs.text(i)); };
    auto yesNo = [&rs](int i) { return rs.value(i).toInt() == 0 ? QStringLiteral("無し") : QStringLiteral("有り"); };
    QList<ListedRows::Row> rows;
    while (rs.next()) {
        ListedRows::Row& row = rows.emplace_back();
        row.key = rs.value(22).toLongLong();
        row.shows = {{RecordKind::Vehicle, rs.value(23).toLongLong()}, {RecordKind::Customer, rs.value(24).toLongLong()}};
        QStringList& cells = row.cells;
        cells.resize(23);
        const QString id = QString::number(row.key);
        cells[0] = id;
        const qint64 end = rs.isNull(0) ? 0 : rs.text(0).trimmed().toLongLong();
        cells[1] = end > 0 ? eraShort(end, false) : QString();
        cells[2] = text(1);
        cells[3] = text(8);
        const QString name = text(11), grade = text(12);
        cells[4] = !rs.isNull(11) && !rs.isNull(12) ? name + u' ' + grade : QString();
        cells[5] = text(2);
        cells[6] = text(3);
        cells[7] = text(4);
        cells[8] = text(5);
        const qint64 first = rs.value(9).toLongLong();
        cells[9] = first > 9999999 ? eraShort(first + 1, true) : QString();
        const qint64 expiry = rs.value(10).toLongLong();
        cells[10] = expiry > 9999999 ? eraShort(expiry, false) : QString();
        cells[11] = yesNo(13);
        cells[12] = yesNo(14);
        cells[13] = yesNo(15);
        cells[14] = rs.value(16).toInt() == 0 ? QStringLiteral("一般車両") : QStringLiteral("エコカー");
        cells[15] = text(17);
        cells[16] = text(18);
        cells[17] = text(19);
        cells[18] = text(20);
        cells[19] = text(21);
        cells[20] = text(6);
        cells[21] = id;
        cells[22] = text(7);
    }
    return rows;
}

void frm任意保険顧客::FGrid_DblClick() {
    const int row = FGrid->row();
    const qint32 id = row >= FGrid->fixedRows() ? FGrid->textMatrix(row, 21).toInt() : 0;
    // The contract replaces the customer, the vehicle and the contract shown.
    if (id > 0 && !mayReplaceShown(partsShown(), QStringLiteral("契約ID %1 の契約を表示します").arg(id), this))
        return;  // the list stays for another choice
    if (id > 0) pf_任意保険Get(id);
    SSPanel9->hide();
}

// ---- the applied-rate picker ----

void frm任意保険顧客::showRatePicker() {
    if (Data1) Data1->select();
    const QRect area = rect();
    SSPanel8->setGeometry(area.width() / 2, area.height() / 4, area.width() / 2 - 8, area.height() / 2);
    SSPanel8->show();
    SSPanel8->raise();
}

void frm任意保険顧客::Command7_Click(int index) {
    if (index == 0) {
        const int tick = Data1->fieldIndex(QStringLiteral("選択"));
        const int textColumn = Data1->fieldIndex(QStringLiteral("適用料率"));
        QStringList lines;
        for (int r = 0; r < Data1->rowCount(); ++r)
            if (Data1->data(Data1->index(r, tick), Qt::CheckStateRole).toInt() == Qt::Checked)
                lines << Data1->data(Data1->index(r, textColumn), Qt::DisplayRole).toString();
        SSPanel8->hide();
        memo14(11)->setPlainText(lines.join(u'\n'));
        return;
    }
    SSPanel8->hide();
}

namespace tavro {

void registerInsuranceConsole() { registerWindow(QStringLiteral("frm任意保険顧客"), formEntry<frm任意保険顧客>(false)); }

}  // namespace tavro

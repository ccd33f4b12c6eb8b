#include "consoles/frmseibikokyaku.h"

#include "common/frmyubin.h"
#include "common/textnum.h"
#include "common/vbvalue.h"
#include "common/vehicle_master.h"
#include "common/vehicle_stock.h"
#include "customers/handoff.h"
#include "customers/kokyaku.h"
#include "customers/webmap.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/keychain.h"
#include "platform/msgbox.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "shell/inicontrol.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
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
#include <QVBoxLayout>

#include <limits>
#include <optional>

using namespace tavro;
using tavro::consoles::SyaryoField;

namespace {

// How a vehicle box holds its field.
enum class Kind {
    Text,       // text box, the field's text (trimmed when collected)
    Number,     // text box, a whole number (0 shows empty)
    Amount,     // amount box
    Date,       // date box, yyyymmdd
    YearMonth,  // date box, yyyymm00 (shown as the first of the month)
    Combo,      // editable list, the field's text
    ListKey,    // list whose position is the key
    Check,      // check box, 1 or 0
};

struct VehicleBox {
    const char* name;
    const char* caption;
    std::optional<SyaryoField> field;  // none: a box the record does not hold
    Kind kind;
    int group;  // 0 vehicle information, 1 plate, 2 certificate, 3 inspection
};

const VehicleBox kVehicleBoxes[] = {
    {"cmbメーカー名", "車名", std::nullopt, Kind::Combo, 0},
    {"cmb愛称", "愛称名ｸﾞﾚｰﾄﾞ", &typSyaryo::愛称グレード, Kind::Combo, 0},
    {"Text10", "ｸﾞﾚｰﾄﾞ", &typSyaryo::車両登録番号, Kind::Text, 0},
    {"txt走行距離", "走行距離", &typSyaryo::走行距離, Kind::Amount, 0},
    {"Cmb(6)", "ドア数", &typSyaryo::ドア数, Kind::ListKey, 0},
    {"Cmb(5)", "ﾐｯｼｮﾝ", &typSyaryo::ミッション, Kind::ListKey, 0},
    {"Cmb(4)", "色", &typSyaryo::色, Kind::ListKey, 0},
    {"txt価格", "価　　　格", std::nullopt, Kind::Amount, 0},
    {"Im販売日", "車輌販売日", std::nullopt, Kind::Date, 0},
    {"Cmb_Rikuji", "陸運支局", &typSyaryo::陸運支局, Kind::Combo, 1},
    {"txtSuu", "分類", &typSyaryo::数字, Kind::Text, 1},
    {"txtMoji", "かな", &typSyaryo::かな, Kind::Text, 1},
    {"txt登録番号", "番号", &typSyaryo::車両番号, Kind::Number, 1},
    {"Im登録日", "登録日", &typSyaryo::登録年月日, Kind::Date, 1},
    {"Im初年度", "初年度", &typSyaryo::初年度登録日, Kind::YearMonth, 1},
    {"Cmb(0)", "種別", &typSyaryo::種別, Kind::Combo, 2},
    {"Cmb(1)", "用途", &typSyaryo::用途, Kind::Combo, 2},
    {"Cmb(2)", "自・事", &typSyaryo::使用別, Kind::Combo, 2},
    {"cmb_車体形状", "車体形状", &typSyaryo::形状, Kind::Combo, 2},
    {"txt_車名(1)", "車名", &typSyaryo::車名, Kind::Text, 2},
    {"txt_型式(8)", "型式", &typSyaryo::型式, Kind::Text, 2},
    {"txt_定員(13)", "乗車定員", &typSyaryo::乗車定員, Kind::Number, 2},
    {"Text7", "(定員)", &typSyaryo::定員2, Kind::Number, 2},
    {"txt_積載(20)", "最大積載", &typSyaryo::最大積載量, Kind::Number, 2},
    {"Text8", "(積載)", &typSyaryo::最大積載量2, Kind::Number, 2},
    {"txt_重量(21)", "車輌重量", &typSyaryo::車両重量, Kind::Number, 2},
    {"txt_総重量(22)", "車輌総重量", &typSyaryo::車両総重量, Kind::Number, 2},
    {"Text9", "(総重量)", &typSyaryo::車両総重量2, Kind::Number, 2},
    {"txt_車体番号(5)", "車体番号", &typSyaryo::車台番号, Kind::Text, 2},
    {"txt_原動機(14)", "原動機型式", &typSyaryo::原動機型式, Kind::Text, 2},
    {"txt_長さ(17)", "長さ", &typSyaryo::長さ, Kind::Number, 2},
    {"txt_幅(18)", "幅", &typSyaryo::幅, Kind::Number, 2},
    {"txt_高さ(19)", "高さ", &typSyaryo::高さ, Kind::Number, 2},
    {"txt_排気量(15)", "総排気量", &typSyaryo::排気量, Kind::Number, 2},
    {"Cmb燃料(3)", "燃料", &typSyaryo::燃料, Kind::Combo, 2},
    {"txt_型式指定(23)", "型式指定番号", &typSyaryo::型式指定, Kind::Number, 2},
    {"txt_種別区分(24)", "種別区分番号", &typSyaryo::種別区分, Kind::Number, 2},
    {"txt_前前軸重(49)", "前前軸重", &typSyaryo::前前軸重, Kind::Text, 2},
    {"txt_前後軸重(48)", "前後軸重", &typSyaryo::前後軸重, Kind::Text, 2},
    {"txt_後前軸重(47)", "後前軸重", &typSyaryo::後前軸重, Kind::Text, 2},
    {"txt_後後軸重(46)", "後後軸重", &typSyaryo::後後軸重, Kind::Text, 2},
    {"txt所有者CD", "所有者CD", &typSyaryo::所有者CD, Kind::Text, 2},
    {"txt_所有氏名(9)", "所有者氏名", &typSyaryo::所有者, Kind::Text, 2},
    {"txt_所有住所(2)", "所有者住所", &typSyaryo::所有者住所, Kind::Text, 2},
    {"txt_使用氏名(10)", "使用者氏名", &typSyaryo::使用者, Kind::Text, 2},
    {"txt_使用住所(11)", "使用者住所", &typSyaryo::使用者住所, Kind::Text, 2},
    {"Text6(0)", "周期", &typSyaryo::周期, Kind::Number, 3},
    {"Text6(1)", "自賠責", &typSyaryo::自賠責, Kind::Amount, 3},
    {"Text6(2)", "重量税", &typSyaryo::重量税, Kind::Amount, 3},
    {"Check1(0)", "1月点検", &typSyaryo::点検1月, Kind::Check, 3},
    {"Check1(1)", "3月点検", &typSyaryo::点検3月, Kind::Check, 3},
    {"Check1(2)", "6月点検", &typSyaryo::点検6月, Kind::Check, 3},
    {"Check1(3)", "1年点検", &typSyaryo::点検1年, Kind::Check, 3},
    {"Text5(0)", "トリム", &typSyaryo::トリム番号, Kind::Text, 3},
    {"Text5(1)", "プラグ", &typSyaryo::プラグ番号, Kind::Text, 3},
    {"Text5(2)", "KEY番号", &typSyaryo::KEY番号, Kind::Text, 3},
    {"Text5(3)", "ﾊﾞｯﾃﾘｰ", &typSyaryo::バッテリ番号, Kind::Text, 3},
    {"Text5(4)", "ﾀｲﾔｻｲｽﾞ前", &typSyaryo::タイヤサイズ前, Kind::Text, 3},
    {"Text5(5)", "ﾀｲﾔｻｲｽﾞ後", &typSyaryo::タイヤサイズ後, Kind::Text, 3},
    {"CheckABS", "ABS", &typSyaryo::ABS, Kind::Check, 3},
    {"Checkエアバッグ", "エアバッグ", &typSyaryo::エアバッグ, Kind::Check, 3},
    {"Im車検満了日", "車検満了日", &typSyaryo::車検満了日, Kind::Date, 3},
};

const QString kNoVehicleNumber = QStringLiteral("車輌番号が無いですが、データとして登録しますか？");
const QString kVehicleNotStored = QStringLiteral("車両データ登録・修正できませんでした。");
const QString kStored = QStringLiteral("データ登録・修正を完了しました。");

// Object names cannot hold the index brackets of the control arrays: "Cmb(0)" → "Cmb_0".
QString objectNameOf(const QString& name) {
    QString n = name;
    n.replace(u'(', u'_');
    n.remove(u')');
    return n;
}

QString blanksTrimmed(const QString& s) { return tavro::trimBlanks(s); }

// The default land-transport office of a new vehicle (the installation's setting).
QString defaultOffice() {
    QString office;
    puf_GetIni(QStringLiteral("Setting"), QStringLiteral("Rikuji"), QString(), office);
    return office.trimmed();
}

qint64 fieldNumber(const SyaryoField& f) {
    return std::visit(
        [](auto member) -> qint64 {
            if constexpr (std::is_same_v<decltype(member), QString typSyaryo::*>) return 0;
            else return qint64(g_Syaryo.*member);
        },
        f);
}

void setFieldNumber(const SyaryoField& f, qint64 v) {
    std::visit(
        [v](auto member) {
            using M = std::remove_reference_t<decltype(g_Syaryo.*member)>;
            if constexpr (!std::is_same_v<M, QString>)
                g_Syaryo.*member = M(std::clamp<qint64>(v, std::numeric_limits<M>::min(), std::numeric_limits<M>::max()));
        },
        f);
}

QString* fieldText(const SyaryoField& f) {
    if (auto p = std::get_if<QString typSyaryo::*>(&f)) return &(g_Syaryo.**p);
    return nullptr;
}

qint64 wholeOf(const QString& text) { return toInt32(valPrefix(halfWidthNumber(text))); }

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

QLineEdit* frm整備顧客::line(const QString& name) const { return qobject_cast<QLineEdit*>(box(name)); }

void frm整備顧客::buildUi() {
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::ClickFocus);
        return b;
    };
    auto caption = [this](const QString& text) { return new QLabel(text, this); };
    customer = new consoles::CustomerPanel(this);
    auto* c = customer;

    // Vehicle boxes from the table.
    std::array<QGridLayout*, 4> groups{};
    std::array<QGroupBox*, 4> frames{};
    const char* headings[] = {"車　輌　情　報　", "登録番号", "車　検　情　報", "点検・車検"};
    for (int g = 0; g < 4; ++g) {
        frames[g] = new QGroupBox(QString::fromUtf8(headings[g]), this);
        groups[g] = new QGridLayout(frames[g]);
    }
    std::array<int, 4> count{};
    for (const VehicleBox& v : kVehicleBoxes) {
        const QString name = QString::fromUtf8(v.name);
        QWidget* w = nullptr;
        switch (v.kind) {
        case Kind::Text:
        case Kind::Number: w = new QLineEdit(this); break;
        case Kind::Amount: w = new AmountBox(this); break;
        case Kind::Date:
        case Kind::YearMonth: w = new EraDateBox(this); break;
        case Kind::Combo:
        case Kind::ListKey: {
            auto* cb = new QComboBox(this);
            cb->setEditable(v.kind == Kind::Combo);
            w = cb;
            break;
        }
        case Kind::Check: w = new QCheckBox(QString::fromUtf8(v.caption), this); break;
        }
        w->setObjectName(objectNameOf(name));
        m_boxes.insert(name, w);
        const int i = count[v.group]++;
        const int row = i / 3, col = (i % 3) * 2;
        if (v.kind != Kind::Check) groups[v.group]->addWidget(caption(QString::fromUtf8(v.caption)), row, col);
        groups[v.group]->addWidget(w, row, col + 1);
    }
    for (const char* n : {"Text5(0)", "Text5(1)", "Text5(2)", "Text5(3)", "Text5(4)", "Text5(5)"}) {
        QLineEdit* e = line(QString::fromUtf8(n));
        connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
            if (t != t.toUpper()) e->setText(t.toUpper());
            e->setCursorPosition(int(e->text().size()));
        });
    }
    lbl前回入庫日 = caption({});
    lbl前回入庫日->setObjectName(QStringLiteral("lbl前回入庫日"));
    groups[3]->addWidget(caption(QStringLiteral("前回入庫日")), 10, 0);
    groups[3]->addWidget(lbl前回入庫日, 10, 1);
    if (auto* office = qobject_cast<QComboBox*>(box(QStringLiteral("Cmb_Rikuji")))) puf_Set陸運支局List(office);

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
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(CommandButton4, &QPushButton::clicked, this, [this] { CommandButton4_Click(); });

    // Layout: top bar, the customer half on the left, the vehicle half on the right.
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmd_Itiran, cmd_Add, CommandButton3, CommandButton4}) top->addWidget(w);
    top->addStretch();
    top->addWidget(caption(QStringLiteral("登録件数")));
    top->addWidget(c->SSidou);
    top->addWidget(caption(QStringLiteral("登録番号")));
    top->addWidget(c->im_NO);
    top->addWidget(caption(QStringLiteral("登録日")));
    top->addWidget(c->KYOU);
    outer->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* left = new QGridLayout;
    int r = 0;
    auto row = [&](const QString& text, std::initializer_list<QWidget*> widgets) {
        left->addWidget(caption(text), r, 0);
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets) h->addWidget(w);
        left->addLayout(h, r++, 1);
    };
    row(QStringLiteral("氏 　 名"), {c->Text1, c->SEX});
    row({}, {c->txt氏名2});
    row(QStringLiteral("ふりがな"), {c->Text2});
    row(QStringLiteral("自宅電話"), {c->TEL1, caption(QStringLiteral("FAX")), c->FAX});
    row(QStringLiteral("携帯"), {c->KEITAI});
    row(QStringLiteral("〒"), {c->YUBIN1, caption(QStringLiteral("-")), c->YUBIN2, SSCommand1[1], Command7});
    row(QStringLiteral("住  所"), {c->Text4});
    row({}, {c->Text3});
    row(QStringLiteral("生年月日"), {c->cbo_NENGO, c->txt_NEN, caption(QStringLiteral("年（")), c->txt_SEIREKI,
                                    caption(QStringLiteral("年）")), c->txt_TUKI, caption(QStringLiteral("月")), c->txt_HI,
                                    caption(QStringLiteral("日")), caption(QStringLiteral("満年齢")), c->MAN,
                                    caption(QStringLiteral("数年齢")), c->KAZOE});
    row(QStringLiteral("勤務情報"), {c->txt_KINMU_MEI, c->txtKIN_TEL, c->txt_BUKA, c->txtNAI_TEL});
    row({}, {c->txtKIN_JYU});
    row(QStringLiteral("特記事項"), {c->txt_MEMO});
    row(QStringLiteral("請求残高"), {c->txt請求残高, caption(QStringLiteral("請求開始日")), c->Im請求開始日,
                                    caption(QStringLiteral("締日")), c->txt締日});
    row(QStringLiteral("請求先"), {c->txt請求先[0], caption(QStringLiteral("郵便")), c->txt請求先[1],
                                  caption(QStringLiteral("電話")), c->txt請求先[2]});
    row(QStringLiteral("住所"), {c->txt請求先[3]});
    row(QStringLiteral("工賃単価"), {c->txtKouTin, caption(QStringLiteral("円")), caption(QStringLiteral("部品割引率")),
                                    c->txt割引率, caption(QStringLiteral("％引き"))});
    row({}, {Command2, Command6, CommandButton6});
    left->setRowStretch(r, 1);
    body->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(frames[0]);
    SSPanel3_0 = new QGroupBox(QStringLiteral("車　検　情　報"), this);
    SSPanel3_0->setObjectName(QStringLiteral("SSPanel3_0"));
    auto* cert = new QVBoxLayout(SSPanel3_0);
    frames[2]->setTitle({});
    for (int g : {1, 2, 3}) cert->addWidget(frames[g]);
    auto* helpers = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{SSCommand1[3], SSCommand1[0], SSCommand1[2], Command5[0], Command5[1],
                                                      Command5[2], Command5[3]})
        helpers->addWidget(w);
    cert->addLayout(helpers);
    auto* vehicleButtons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Command4, Command3, Command1, cmdNew}) vehicleButtons->addWidget(w);
    vehicleButtons->addWidget(caption(QStringLiteral("登録番号")));
    vehicleButtons->addWidget(lblSno);
    vehicleButtons->addWidget(caption(QStringLiteral("車登録数")));
    vehicleButtons->addWidget(lblSken);
    cert->addLayout(vehicleButtons);
    right->addWidget(SSPanel3_0);
    body->addLayout(right, 1);
    outer->addLayout(body);

    auto* fkeys = new QHBoxLayout;
    for (QPushButton* b : cmdFkey) fkeys->addWidget(b);
    outer->addLayout(fkeys);
    c->Text1->setFocus();
}

// ---- keys ----

void frm整備顧客::buildChain() {
    auto* c = customer;
    auto v = [this](const char* name) { return box(QString::fromUtf8(name)); };
    std::vector<ChainStep> steps = {
        {c->Text1, to(c->txt氏名2)},
        {c->txt氏名2, to(c->Text2)},
        {c->Text2, to(c->SEX)},
        {c->SEX, to(c->TEL1)},
        {c->TEL1, to(c->FAX)},
        {c->FAX, to(c->KEITAI)},
        {c->KEITAI, to(c->YUBIN1)},
        {c->YUBIN1, to(c->YUBIN2)},
        {c->YUBIN2, to(c->Text4)},
        {c->Text4, to(c->Text3)},
        {c->Text3, to(c->txt_SEIREKI)},
        {c->txt_SEIREKI, [c]() -> QWidget* { return c->txt_SEIREKI->text().isEmpty() ? static_cast<QWidget*>(c->cbo_NENGO) : c->txt_TUKI; },
         true, c->Text3},
        {c->cbo_NENGO,
         [c]() -> QWidget* {
             c->txt_NEN->clear();
             return c->txt_NEN;
         }},
        {c->txt_NEN, to(c->txt_TUKI), true, c->cbo_NENGO},
        {c->txt_TUKI, to(c->txt_HI), true, c->txt_NEN},
        {c->txt_HI, to(c->txt_KINMU_MEI), true, c->txt_TUKI},
        {c->txt_KINMU_MEI, to(c->txtKIN_TEL), true, c->txt_HI},
        {c->txtKIN_TEL, to(c->txtKIN_JYU), true, c->txt_KINMU_MEI},
        {c->txtKIN_JYU, to(c->txt_MEMO), true, c->txtKIN_TEL},
        {c->txt_MEMO, to(c->txt請求残高), true, c->txtKIN_JYU},
        {c->txt請求残高, to(c->Im請求開始日), true, c->txt_MEMO},
        {c->Im請求開始日, to(c->txt締日), true, c->txt請求残高},
        {c->txt締日, to(c->txt請求先[0]), true, c->Im請求開始日},
        {c->txt請求先[0], to(c->txt請求先[1]), true, c->txt締日},
        {c->txt請求先[1], to(c->txt請求先[2]), true, c->txt請求先[0]},
        {c->txt請求先[2], to(c->txt請求先[3]), true, c->txt請求先[1]},
        {c->txt請求先[3], to(c->txtKouTin), true, c->txt請求先[2]},
        {c->txtKouTin, to(c->txt割引率), true, c->txt請求先[3]},
        {c->txt割引率, nullptr, false, c->txtKouTin},
        // The vehicle half, in the order of its boxes.
        {v("Cmb_Rikuji"), to(v("txtSuu"))},
        {v("txtSuu"), to(v("txtMoji"))},
        {v("txtMoji"), to(v("txt登録番号"))},
        {v("txt登録番号"), to(v("Im登録日"))},
    };
    // The rest of the vehicle boxes: each Enter goes to the next box of the table.
    QWidget* previous = nullptr;
    for (const VehicleBox& b : kVehicleBoxes) {
        QWidget* w = box(QString::fromUtf8(b.name));
        const bool listed = std::any_of(steps.begin(), steps.end(), [w](const ChainStep& s) { return s.field == w; });
        if (previous && !std::any_of(steps.begin(), steps.end(), [previous](const ChainStep& s) { return s.field == previous; }))
            steps.push_back({previous, to(w)});
        previous = listed ? nullptr : w;
    }
    m_chain = new EntryChain(std::move(steps), this);
    m_chain->entered = [this](QWidget* w) { trackEnter(w); };
}

void frm整備顧客::trackEnter(QWidget* w) {
    if (m_enterValues.entered(w)) changedFlag = 1;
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
    const QDate t = tavro::today();
    g_NowYear = qint16(t.year());
    g_NowMonth = qint16(t.month());
    g_NowDay = qint16(t.day());
    customer->showToday(t.year() * 10000 + t.month() * 100 + t.day());
    ps_AllClear();
    ps_GetNewSyaryoID();
    customer->ps_GetNewCode();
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
    Form_Unload();
    e->accept();
}

// ---- clearing ----

void frm整備顧客::ps_CustomerClear() {
    clearingFlag = 1;
    customer->clear();
    clearingFlag = 0;
}

void frm整備顧客::ps_VehicleClear() {
    clearingFlag = 1;
    for (const VehicleBox& v : kVehicleBoxes) {
        QWidget* w = box(QString::fromUtf8(v.name));
        if (QString::fromUtf8(v.name) == u"Im販売日") continue;  // keeps its date
        if (auto* d = dynamic_cast<EraDateBox*>(w)) d->setValue(0);
        else if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            cb->setCurrentIndex(-1);
            if (cb->isEditable()) cb->setEditText({});
        } else if (auto* ch = qobject_cast<QCheckBox*>(w)) ch->setChecked(false);
    }
    if (auto* office = qobject_cast<QComboBox*>(box(QStringLiteral("Cmb_Rikuji")))) office->setEditText(defaultOffice());
    lbl前回入庫日->clear();
    const qint32 id = g_Syaryo.ID;
    g_Syaryo = typSyaryo{};
    g_Syaryo.ID = id;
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

void frm整備顧客::ps_GetNewSyaryoID() {
    if (!ps_CountSyaryoID()) return;
    lblSken->setText(QString::number(g_MaxSyaryoID));
    lblSno->setText(QString::number(g_SyaryoID));
}

// ---- vehicle record and boxes ----

void frm整備顧客::ps_整備車両Show() {
    clearingFlag = 1;
    for (const VehicleBox& v : kVehicleBoxes) {
        if (!v.field) continue;
        QWidget* w = box(QString::fromUtf8(v.name));
        const SyaryoField& f = *v.field;
        switch (v.kind) {
        case Kind::Text: static_cast<QLineEdit*>(w)->setText(*fieldText(f)); break;
        case Kind::Number: {
            const qint64 n = fieldNumber(f);
            static_cast<QLineEdit*>(w)->setText(n == 0 ? QString() : QString::number(n));
            break;
        }
        case Kind::Amount: static_cast<AmountBox*>(w)->setValue(fieldNumber(f)); break;
        case Kind::Date: static_cast<EraDateBox*>(w)->setValue(qint32(fieldNumber(f))); break;
        case Kind::YearMonth: {
            const qint64 n = fieldNumber(f);
            static_cast<EraDateBox*>(w)->setValue(n > 0 ? qint32(n / 100 * 100 + 1) : 0);
            break;
        }
        case Kind::Combo: {
            auto* cb = static_cast<QComboBox*>(w);
            const int i = cb->findText(*fieldText(f));
            cb->setCurrentIndex(i);
            if (i < 0) cb->setEditText(*fieldText(f));
            break;
        }
        case Kind::ListKey: {
            auto* cb = static_cast<QComboBox*>(w);
            const qint64 key = fieldNumber(f);
            cb->setCurrentIndex(key > 0 && key < cb->count() ? int(key) : -1);
            break;
        }
        case Kind::Check: static_cast<QCheckBox*>(w)->setChecked(fieldNumber(f) == 1); break;
        }
    }
    lbl前回入庫日->setText(EraDateBox::display(g_Syaryo.前回入庫日));
    lblSno->setText(QString::number(g_SyaryoID));
    clearingFlag = 0;
}

void frm整備顧客::ps_GetVehicleData() {
    for (const VehicleBox& v : kVehicleBoxes) {
        if (!v.field) continue;
        QWidget* w = box(QString::fromUtf8(v.name));
        const SyaryoField& f = *v.field;
        switch (v.kind) {
        case Kind::Text: *fieldText(f) = blanksTrimmed(static_cast<QLineEdit*>(w)->text()); break;
        case Kind::Number: setFieldNumber(f, wholeOf(static_cast<QLineEdit*>(w)->text())); break;
        case Kind::Amount: setFieldNumber(f, static_cast<AmountBox*>(w)->value()); break;
        case Kind::Date: setFieldNumber(f, static_cast<EraDateBox*>(w)->value()); break;
        case Kind::YearMonth: setFieldNumber(f, static_cast<EraDateBox*>(w)->value() / 100 * 100); break;
        case Kind::Combo: *fieldText(f) = blanksTrimmed(static_cast<QComboBox*>(w)->currentText()); break;
        case Kind::ListKey: setFieldNumber(f, std::max(0, static_cast<QComboBox*>(w)->currentIndex())); break;
        case Kind::Check: setFieldNumber(f, static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0); break;
        }
    }
    g_Syaryo.ID = g_SyaryoID;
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

bool frm整備顧客::storeVehicle(qint32 customerCode, bool reportSuccess) {
    qint32 stored = 0;
    if (!pf_整備車両Add(g_SyaryoID, customerCode, consoles::kConsoleVehicle, &stored)) {
        MsgBox(kVehicleNotStored, vbInformation, {}, this);
        return false;
    }
    g_SyaryoID = stored;
    ps_VehicleClear();
    ps_GetNewSyaryoID();
    if (reportSuccess) MsgBox(kStored, vbInformation, {}, this);
    return true;
}

void frm整備顧客::ps_FuncKey(int index) {
    switch (index) {
    case 0: {  // F1: store customer and vehicle
        ps_GetScreenData();
        const qint64 designation = wholeOf(line(QStringLiteral("txt_型式指定(23)"))->text());
        if (designation > 0)
            puf_Add型式Data(QString::number(designation), QString::number(wholeOf(line(QStringLiteral("txt_種別区分(24)"))->text())));
        const bool hasNumber = !line(QStringLiteral("txt登録番号"))->text().isEmpty();
        auto askNoNumber = [this] { return MsgBox(kNoVehicleNumber, vbQuestion | vbYesNo, {}, this) == vbYes; };
        if (blanksTrimmed(g_Kokyaku.顧客名).isEmpty()) {
            MsgBox(QStringLiteral("顧客名が入力されていないので顧客登録・修正できません。"), vbInformation, {}, this);
            if (hasNumber) storeVehicle(0, true);
            else if (askNoNumber()) storeVehicle(0, false);
        } else if (customer->store()) {
            if (hasNumber) storeVehicle(g_KokyakuCode, true);
            else if (askNoNumber()) storeVehicle(g_KokyakuCode, false);
            ps_CustomerClear();
            customer->ps_GetNewCode();
        } else {
            MsgBox(QStringLiteral("顧客データ登録・修正できませんでした。"), vbInformation, {}, this);
            if (hasNumber || askNoNumber()) storeVehicle(0, false);
        }
        changedFlag = 0;
        break;
    }
    case 5:  // F6: balance enquiry
    case 6:  // F7: payments
        if (consoles::CustomerPanel::isNew()) {
            MsgBox(QStringLiteral("顧客が選択されていません！"), vbInformation, {}, this);
            return;
        }
        openWindow(index == 5 ? QStringLiteral("Toiawase") : QStringLiteral("Nyukin"), false);
        break;
    case 7:  // F8: work history
        openWindow(QStringLiteral("frm明細一覧"), true);
        break;
    case 8:  // F9: certificate panel or customer details
        SSPanel3_0->setVisible(!SSPanel3_0->isVisible());
        cmdFkey[8]->setText(SSPanel3_0->isVisible() ? QStringLiteral("F9:顧客詳細") : QStringLiteral("F9:車輌詳細"));
        break;
    case 9: {  // F10: close
        const QString prompt = changedFlag == 1 ? QStringLiteral("データが変更されていますが、終了しますか？") : QStringLiteral("終了しますか？");
        if (MsgBox(prompt, vbExclamation | vbYesNo, {}, this) != vbYes) return;
        g_PickCode = 0;
        g_PickSyaryoID = 0;
        Form_Unload();
        if (isLoaded<frm整備顧客>() && &form<frm整備顧客>() == this) unload<frm整備顧客>();
        else close();
        break;
    }
    default:  // F2, F3 and F5 open the printers and the slip editor when this build has them
        break;
    }
}

void frm整備顧客::openWindow(const QString& name, bool modal) {
    const WindowEntry* e = findWindow(name);
    if (!e || !e->instance) return;
    QWidget* w = e->instance();
    if (!w) return;
    if (modal) {
        showModal(w, this);
        return;
    }
    if (!w->parentWidget()) w->setParent(window(), w->windowFlags() | Qt::Window);
    w->show();
    w->raise();
}

void frm整備顧客::CommandButton6_Click() {
    if (consoles::CustomerPanel::isNew()) {
        MsgBox(QStringLiteral("現在は顧客の新規登録状態です！"), vbInformation, {}, this);
        return;
    }
    const QString prompt = QStringLiteral("新規登録に変更します。\r\n登録していない場合、現在内容が失われますが、\r\n変更してもよろしいですか？");
    if (MsgBox(prompt, vbInformation | vbYesNo, {}, this) != vbYes) return;
    ps_CustomerClear();
    customer->ps_GetNewCode();
    ps_VehicleClear();
    ps_GetNewSyaryoID();
    g_PickCode = 0;
    clearingFlag = 0;
}

void frm整備顧客::Command2_Click() {
    openWindow(QStringLiteral("KokyakuWindow"), true);
    if (g_PickCode <= 0) return;
    ps_CustomerClear();
    if (!readCustomer(g_PickCode)) return;
    g_KokyakuCode = g_PickCode;
    customer->showCode();
    customer->ps_DataShow();
    if (!customer->Text1->text().isEmpty()) line(QStringLiteral("txt_使用氏名(10)"))->setText(customer->Text1->text());
    if (!customer->Text4->text().isEmpty()) line(QStringLiteral("txt_使用住所(11)"))->setText(customer->Text4->text());
}

void frm整備顧客::Command1_Click() {
    if (g_KokyakuCode < g_MaxKokyakuCode) g_PickCode = g_KokyakuCode;
    g_PickSyaryoID = 0;
    openWindow(QStringLiteral("SyaryoWindows"), true);
    if (g_PickSyaryoID == 0) return;
    g_SyaryoID = g_PickSyaryoID;
    if (!puf_整備車両Get(g_PickSyaryoID, g_PickCode)) return;
    ps_整備車両Show();
    if (g_PickCode == 0 || !readCustomer(g_PickCode)) return;
    g_KokyakuCode = g_PickCode;
    customer->showCode();
    customer->ps_DataShow();
}

bool frm整備顧客::readCustomer(qint32 code) {
    // A column that is Null must show empty, not what the customer shown before had.
    const typKokyaku before = g_Kokyaku;
    pus_ClearKokyaku();
    if (pf_DataGet(code)) return true;
    g_Kokyaku = before;
    return false;
}

void frm整備顧客::Command6_Click() {
    using namespace tavro::customers;
    if (consoles::CustomerPanel::isNew()) {
        // A code never stored has no rows: nothing to delete and no code to record as used.
        if (MsgBox(deletePrompt(), vbYesNo, deleteTitle(), this) != vbYes) return;
    } else if (!pf_KokyakuDelete(g_KokyakuCode)) {
        return;  // declined, or failed and reported: the screen keeps the customer
    }
    ps_VehicleClear();
    customer->ps_GetNewCode();
}

void frm整備顧客::SSCommand1_Click(int index) {
    if (index == 3) {
        openWindow(QStringLiteral("frmNumber"), true);
        if (QWidget* d = box(QStringLiteral("Im登録日"))) d->setFocus();
        return;
    }
    if (index != 1) return;
    const postal::Picked p = postal::pickFromButton(this);
    if (!p.applied) return;  // cancelled: the boxes stay as they were
    customer->YUBIN1->setText(p.code3);
    customer->YUBIN2->setText(p.code4);
    customer->Text4->setText(p.address);
}

void frm整備顧客::Command5_Click(int index) {
    if (index == 0) line(QStringLiteral("txt_所有氏名(9)"))->setText(QStringLiteral("使用者の氏名に同じ"));
    else if (index == 1) line(QStringLiteral("txt_所有住所(2)"))->setText(QStringLiteral("使用者の住所地に同じ"));
}

void frm整備顧客::Command7_Click() {
    const QString y1 = customer->YUBIN1->text().trimmed(), y2 = customer->YUBIN2->text().trimmed();
    if (y1.isEmpty() || y2.isEmpty()) return;
    const std::optional<QUrl> url = customers::mapUrl(customers::mapBase(), y1 + y2);
    if (!url || url->scheme() != u"https") return;  // exactly seven digits and an https service only
    customers::openMapUrl(*url);
}

void frm整備顧客::CommandButton4_Click() {
    handoff::AddressRecord r;
    r.postal = customer->YUBIN1->text().trimmed() + customer->YUBIN2->text().trimmed();
    r.address1 = puf_KanjiDigits(customer->Text4->text().trimmed());
    r.address2 = puf_KanjiDigits(customer->Text3->text().trimmed());
    r.name = customer->Text1->text().trimmed();
    if (handoff::writeTempDat({r}) < 0) return;  // reported: no printer window
    openWindow(QStringLiteral("frmPrnHAGAKI"), false);
}

namespace tavro {

void registerConsoleWindows() { registerWindow(QStringLiteral("frm整備顧客"), formEntry<frm整備顧客>(true)); }

}  // namespace tavro

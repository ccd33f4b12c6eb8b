#include "documents/jibaientry.h"

#include "common/entrywidgets.h"
#include "common/postal.h"
#include "common/vbvalue.h"
#include "customers/handedcustomer.h"
#include "customers/kokyaku.h"
#include "customers/shownpair.h"
#include "documents/handedrecords.h"
#include "documents/jibaiprint.h"
#include "documents/jibaitables.h"
#include "documents/layoutdraw.h"
#include "documents/layouteditor.h"
#include "documents/layoutstore.h"
#include "documents/layoutwindows.h"
#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/keychain.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "print/drawmm.h"
#include "print/moduleprnter.h"
#include "print/printer.h"
#include "print/textfit.h"
#include "shell/globals.h"
#include "shell/inicontrol.h"
#include "shell/recordchanges.h"
#include "shell/sourcedlist.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using tavro::Grid;
using tavro::MsgBox;

namespace {

QString crlf() { return QStringLiteral("\r\n"); }

QLineEdit* newEdit(QWidget* parent, int width = 0) {
    auto* e = new QLineEdit(parent);
    if (width > 0) e->setFixedWidth(width);
    return e;
}

void holds(QWidget* w, tavro::BoxKind kind) { tavro::setBoxKind(w, kind); }
void imeOn(QWidget* w) { tavro::setImeMode(w, tavro::ImeMode::Hiragana); }

// A combo box that accepts typed text: the entry with that text selected, else the text alone.
void setComboText(QComboBox* box, const QString& text) {
    const int i = box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(i);
    box->setEditText(text);
}

// The place of use from an address: the listed prefecture it begins with (神奈川県, 和歌山県 and
// 鹿児島県 have four characters), else its first three characters.
QString prefectureOf(const QString& address, const QComboBox& list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i) names << list.itemText(i);
    const QString listed = tavro::postal::parseAddress(address, names, QString()).prefecture;
    return listed.isEmpty() ? address.left(3).trimmed() : listed;
}

void clearCombo(QComboBox* box) {
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// The numeric value of a date part as the checks read it: its leading number, 0 when none.
double partValue(const QLineEdit* box) { return tavro::valPrefix(tavro::normalizeNumberText(box->text())); }

// A value the entry takes from the console's hand-off: its caption, its column of Syaken.vsg and
// how the entry holds it. Each follows the customer or the car that stores it (HandedRecords).
enum class Held { Text, Choice, Own, Amount };
struct TakenValue {
    const char* caption;
    int column;
    Held held;
};
const TakenValue kTaken[] = {
    {"氏名", 0, Held::Text},       {"電話", 4, Held::Text},       {"住所", 8, Held::Text},     {"住所2", 9, Held::Text},
    {"種別", 17, Held::Choice},    {"用途", 18, Held::Choice},    {"自営区分", 19, Held::Own}, {"車名", 21, Held::Text},
    {"車体番号", 28, Held::Text},  {"保険料", 49, Held::Amount},  {"陸運支局", 57, Held::Text}, {"分類", 58, Held::Text},
    {"かな", 59, Held::Text},      {"番号", 60, Held::Text},
};
constexpr size_t kTakenName = 0, kTakenAddress = 2, kTakenPlate = 10;

// A value of the hand-off, or of a stored record, as the entry takes it.
QString takenValue(Held held, const QString& text) {
    switch (held) {
    case Held::Own: return text.contains(QStringLiteral("自家")) ? QStringLiteral("自家用") : QStringLiteral("営業用");
    case Held::Amount: return QString::number(std::max<qint64>(0, tavro::amountFromText(text)));
    case Held::Text:
    case Held::Choice: break;
    }
    return text;
}

template <class Values>
Values takenFrom(const Grid& handOff) {
    Values v;
    for (size_t i = 0; i < v.size(); ++i) v[i] = takenValue(kTaken[i].held, handOff.textMatrix(1, kTaken[i].column));
    return v;
}

// The hand-off as a question names it (the name and the plate) with each value taken.
template <class Values>
tavro::Handed handedOf(const tavro::ChosenRecord& chosen, const Values& v) {
    tavro::Handed h{chosen, {}, {}};
    // A car without its plate yet (a new card hands the number 0) is named by its customer alone.
    const QString plate = QStringList{v[kTakenPlate], v[kTakenPlate + 1], v[kTakenPlate + 2], v[kTakenPlate + 3]}.join(u' ').simplified();
    h.name = tavro::recordName({v[kTakenName], plate == u"0" ? QString() : plate});
    for (size_t i = 0; i < v.size(); ++i) h.values.push_back({QString::fromUtf8(kTaken[i].caption), v[i]});
    return h;
}

constexpr const char* kAgentSection = "Setting";
constexpr const char* kAgentKey = "JibaiAgent";

}  // namespace

frm保険IN::frm保険IN() {
    setObjectName(QStringLiteral("frm保険IN"));
    setWindowTitle(QStringLiteral("自動車損害賠償責任保険申込書・入金通知書(甲)"));
    build();
    auto* notice = new QLabel(this);
    auto* pairNotice = new QLabel(this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, notice);
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, pairNotice);
    // 印刷 logs and prints for the customer; 書式設定 hands the entries to the print window.
    m_customer = std::make_unique<tavro::customers::HandedCustomer>(this, notice, QList<QWidget*>{Command1, Command3},
                                                                     QStringLiteral("この顧客の印刷はできません。"));
    // The customer and the car of the hand-off: a car gone to another customer is said, and asked
    // about before the entries are printed or handed on.
    m_pair = std::make_unique<tavro::customers::ShownPair>(this, pairNotice);
    // The values the console handed, each following the customer or the car it came from (one
    // typed on the console stays as handed, a stored change beside it said here).
    QLabel* handedNotice = tavro::documents::handedNotice(this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, handedNotice);
    m_handed = tavro::documents::followSyakenHandOff(this, handedNotice);
    m_handed->followed = [this](int, const QList<int>& columns) { followStored(columns); };
    m_takenBoxes = {Text8, Text9, Text7[0], Text7[1], Combo1[0], Combo1[1], Combo1[3], Text12, Text2, ImN[0],
                    Text1[0], Text1[1], Text1[2], Text1[3]};
    static_assert(std::size(kTaken) == kTakenCount);
    // Every entry but the insurer: the clerk's typing is what they hold beyond what the window put in.
    m_typed = new tavro::ChangeWatch(this);
    m_typed->watchAll(this, [this](const QWidget* w) { return w == Combo2 || qobject_cast<const Grid*>(w); });
    tavro::listenToChanges(this, [this](const tavro::RecordChanges& changes) {
        // The chosen insurer's terms as its list stores them (the insurer list follows by itself).
        if (changes.namesTable(QStringLiteral("M_保険会社"))) followInsurerTerms();
        // The application's layout as the print window stores it.
        if (!changes.namesFile(QString::fromLatin1(tavro::files::LayoutJibai))) return;
        ps_GridSet();
        ps_印刷設定Get();
    });
}

qint32 frm保険IN::customerCode() const { return m_customer->code(); }

frm保険IN::~frm保険IN() = default;

void frm保険IN::build() {
    auto* root = new QVBoxLayout(this);
    auto unitLabel = [](const char* text) { return new QLabel(QString::fromUtf8(text)); };
    // An era date: era label, year, 年, month, 月, day, 日.
    auto dateRow = [&](QHBoxLayout* l, std::array<QLineEdit*, 3>& parts, QLabel*& era, QWidget* parent) {
        era = new QLabel(parent);
        l->addWidget(era);
        const char* units[3] = {"年", "月", "日"};
        for (int i = 0; i < 3; ++i) {
            parts[i] = newEdit(parent, 40);
            holds(parts[i], tavro::BoxKind::Date);  // a part of the date
            l->addWidget(parts[i]);
            l->addWidget(unitLabel(units[i]));
        }
    };

    // Top: the insurer and the application date.
    auto* top = new QHBoxLayout;
    auto* insurerBox = new QGroupBox(QStringLiteral("保険会社"), this);
    auto* il = new QHBoxLayout(insurerBox);
    Combo2 = new QComboBox(insurerBox);
    Combo2->setMinimumWidth(260);
    il->addWidget(Combo2);
    top->addWidget(insurerBox);
    top->addStretch(1);
    auto* dateBox = new QWidget(this);
    auto* dl = new QHBoxLayout(dateBox);
    dateRow(dl, Text10, lblEra[0], dateBox);
    top->addWidget(dateBox);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);

    // Left: certificate number, the main panel, the void box.
    auto* left = new QVBoxLayout;
    body->addLayout(left, 3);
    auto* certRow = new QHBoxLayout;
    certRow->addWidget(new QLabel(QStringLiteral("証明書番号")));
    certRow->addWidget(new QLabel(QStringLiteral("第")));
    txt証明書番号 = newEdit(this, 160);
    holds(txt証明書番号, tavro::BoxKind::Code);
    certRow->addWidget(txt証明書番号);
    certRow->addWidget(new QLabel(QStringLiteral("号")));
    certRow->addStretch(1);
    left->addLayout(certRow);

    auto* main = new QGroupBox(this);
    auto* ml = new QGridLayout(main);
    int r = 0;
    ml->addWidget(new QLabel(QStringLiteral("登録番号")), r, 0);
    auto* plate = new QHBoxLayout;
    const int plateWidths[4] = {70, 50, 40, 60};
    // The plate's parts, each after its caption as the consoles name them (the office's is the
    // row's).
    const char* plateParts[4] = {nullptr, "分類", "かな", "番号"};
    for (int i = 0; i < 4; ++i) {
        Text1[i] = newEdit(main, plateWidths[i]);
        if (i == 1 || i == 3) holds(Text1[i], tavro::BoxKind::Code);  // the class number, the serial number
        if (plateParts[i]) plate->addWidget(new QLabel(QString::fromUtf8(plateParts[i])));
        plate->addWidget(Text1[i]);
    }
    plate->addStretch(1);
    ml->addLayout(plate, r++, 1);
    ml->addWidget(new QLabel(QStringLiteral("車体番号")), r, 0);
    Text2 = newEdit(main);
    holds(Text2, tavro::BoxKind::Code);
    ml->addWidget(Text2, r++, 1);

    ml->addWidget(new QLabel(QStringLiteral("保険期間")), r, 0);
    auto* fromRow = new QHBoxLayout;
    fromRow->addWidget(new QLabel(QStringLiteral("自")));
    dateRow(fromRow, Text3, lblEra[1], main);
    Text5 = newEdit(main, 40);
    holds(Text5, tavro::BoxKind::Number);
    fromRow->addSpacing(12);
    fromRow->addWidget(Text5);
    fromRow->addWidget(new QLabel(QStringLiteral("ヶ月")));
    fromRow->addStretch(1);
    ml->addLayout(fromRow, r++, 1);
    auto* toRow = new QHBoxLayout;
    toRow->addWidget(new QLabel(QStringLiteral("至")));
    dateRow(toRow, Text4, lblEra[2], main);
    toRow->addWidget(new QLabel(QStringLiteral("午前12時")));
    toRow->addStretch(1);
    ml->addLayout(toRow, r++, 1);
    ml->addWidget(new QLabel(QStringLiteral("次回車検満了日")), r, 0);
    auto* nextRow = new QHBoxLayout;
    dateRow(nextRow, Text6, lblEra[3], main);
    nextRow->addStretch(1);
    ml->addLayout(nextRow, r++, 1);

    // The applicant block with its vertical caption.
    auto* applicant = new QGroupBox(main);
    auto* al = new QGridLayout(applicant);
    QString vertical;
    for (const QChar ch : QStringLiteral("申込人　保険契約者")) vertical += QString(ch) + u'\n';
    vertical.chop(1);
    auto* caption = new QLabel(vertical, applicant);
    caption->setAlignment(Qt::AlignCenter);
    al->addWidget(caption, 0, 0, 4, 1);
    al->addWidget(new QLabel(QStringLiteral("住　所")), 0, 1);
    for (int i = 0; i < 2; ++i) {
        Text7[i] = newEdit(applicant);
        imeOn(Text7[i]);
        al->addWidget(Text7[i], i, 2);
    }
    al->addWidget(new QLabel(QStringLiteral("氏　名")), 2, 1);
    Text8 = newEdit(applicant);
    imeOn(Text8);
    al->addWidget(Text8, 2, 2);
    al->addWidget(new QLabel(QStringLiteral("電話")), 3, 1);
    Text9 = newEdit(applicant, 160);
    holds(Text9, tavro::BoxKind::Telephone);
    al->addWidget(Text9, 3, 2, Qt::AlignLeft);
    ml->addWidget(applicant, r++, 0, 1, 2);
    left->addWidget(main);

    Check1 = new QCheckBox(QStringLiteral("廃棄の場合ﾁｪｯｸする"), this);
    QPalette red = Check1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Check1->setPalette(red);
    left->addWidget(Check1);
    left->addStretch(1);

    // Right: classification, amounts, agent.
    auto* right = new QVBoxLayout;
    body->addLayout(right, 2);
    auto* cls = new QGroupBox(this);
    auto* cl = new QGridLayout(cls);
    const char* clsCaptions[4] = {"種別", "用途", "使用本拠地", "自営区分"};
    const int clsOrder[4] = {3, 0, 1, 2};
    for (int i = 0; i < 4; ++i) Combo1[i] = new QComboBox(cls);
    for (int k = 0; k < 4; ++k) {
        const int i = clsOrder[k];
        Combo1[i]->setEditable(true);
        Combo1[i]->setInsertPolicy(QComboBox::NoInsert);
        cl->addWidget(new QLabel(QString::fromUtf8(clsCaptions[i])), k, 0);
        cl->addWidget(Combo1[i], k, 1);
    }
    right->addWidget(cls);

    auto* amounts = new QGroupBox(this);
    auto* aml = new QGridLayout(amounts);
    const char* amountCaptions[3] = {"保険料", "手数料", "入金保険料"};
    for (int i = 0; i < 3; ++i) {
        ImN[i] = new tavro::AmountBox(amounts);
        ImN[i]->setAlignment(Qt::AlignRight);
        aml->addWidget(new QLabel(QString::fromUtf8(amountCaptions[i])), i, 0);
        aml->addWidget(ImN[i], i, 1);
    }
    aml->addWidget(new QLabel(QStringLiteral("車名")), 3, 0);
    Text12 = newEdit(amounts);
    aml->addWidget(Text12, 3, 1);
    right->addWidget(amounts);

    auto* agent = new QGroupBox(QStringLiteral("代理店名・コード"), this);
    // The agent's four lines, each with its caption.
    auto* agl = new QGridLayout(agent);
    const char* agentLines[4] = {"コード", "住所", "名称", "電話"};
    for (int i = 0; i < 4; ++i) {
        Text11[i] = newEdit(agent);
        agl->addWidget(new QLabel(QString::fromUtf8(agentLines[i])), i, 0);
        agl->addWidget(Text11[i], i, 1);
    }
    QPalette blue = Text11[0]->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    Text11[0]->setPalette(blue);
    holds(Text11[0], tavro::BoxKind::Code);
    imeOn(Text11[1]);
    imeOn(Text11[2]);
    holds(Text11[3], tavro::BoxKind::Telephone);
    right->addWidget(agent);
    right->addStretch(1);

    // The commands along the bottom.
    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* caption) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(Command1, "印刷");
    button(Command3, "書式設定");
    button(Command5, "登録一覧");
    button(Command4, "保険会社登録");
    button(Command2, "終了");
    root->addLayout(buttons);

    // The hidden grids.
    for (Grid** g : {&vsFGrid, &FGrid, &vsFl}) {
        *g = new Grid(this);
        (*g)->setVisible(false);
    }
    vsFGrid->setObjectName(QStringLiteral("vsFGrid"));
    FGrid->setObjectName(QStringLiteral("FGrid"));
    vsFl->setObjectName(QStringLiteral("vsFl"));
    // Every control by its name, an element of an array with its index ("Text1_2").
    auto name = [](QWidget* w, const char* base, int index = -1) {
        w->setObjectName(index < 0 ? QString::fromUtf8(base) : QStringLiteral("%1_%2").arg(QString::fromUtf8(base)).arg(index));
    };
    auto names = [&name](const auto& array, const char* base) {
        for (size_t i = 0; i < array.size(); ++i) name(array[i], base, int(i));
    };
    name(Combo2, "Combo2");
    names(Text10, "Text10");
    name(txt証明書番号, "txt証明書番号");
    names(Text1, "Text1");
    name(Text2, "Text2");
    names(Text3, "Text3");
    name(Text5, "Text5");
    names(Text4, "Text4");
    names(Text6, "Text6");
    names(Text7, "Text7");
    name(Text8, "Text8");
    name(Text9, "Text9");
    names(Combo1, "Combo1");
    names(ImN, "ImN");
    name(Text12, "Text12");
    names(Text11, "Text11");
    name(Check1, "Check1");
    for (auto [b, n] : {std::pair{Command1, "Command1"}, {Command3, "Command3"}, {Command5, "Command5"}, {Command4, "Command4"},
                        {Command2, "Command2"}})
        name(b, n);

    // Enter walks the fields; Enter in the last agent line stays there.
    QList<QWidget*> order{Combo2, Text10[0], Text10[1], Text10[2], txt証明書番号, Text1[0], Text1[1], Text1[2], Text1[3], Text2,
                          Text3[0], Text3[1], Text3[2], Text5, Text4[0], Text4[1], Text4[2], Text6[0], Text6[1], Text6[2],
                          Text7[0], Text7[1], Text8, Text9, Combo1[3], Combo1[0], Combo1[1], Combo1[2], ImN[0], ImN[1],
                          ImN[2], Text12, Text11[0], Text11[1], Text11[2], Text11[3]};
    m_chain = new tavro::KeyChain(order, this);
    m_chain->setArrows(false);
    // Each date's year is a year of the era shown beside it: one beyond it is said as it is left.
    for (QLineEdit* year : {Text10[0], Text3[0], Text4[0], Text6[0]})
        tavro::refuseYearsBeyondEra(year, [this] { return m_era.name; });

    connect(Combo2, &QComboBox::activated, this, [this](int i) { Combo2_Click(i); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// ---- opening --------------------------------------------------------------------------------

bool frm保険IN::Form_Load() {
    m_era = tavro::jibai::currentEra();
    for (QLabel* l : lblEra) l->setText(m_era.name);
    ps_FieldClear();
    ps_GridSet();
    if (!ps_印刷設定Get()) return false;
    Combo1[0]->addItems({QStringLiteral("普通"), QStringLiteral("大型"), QStringLiteral("小型"), QStringLiteral("軽自動車")});
    Combo1[1]->addItems({QStringLiteral("乗用"), QStringLiteral("乗合"), QStringLiteral("貨物"), QStringLiteral("特殊"),
                         QStringLiteral("(対)")});
    Combo1[3]->addItems({QStringLiteral("自家用"), QStringLiteral("営業用")});
    for (int i : {0, 1}) clearCombo(Combo1[i]);
    ps_Set県名();
    if (!ps_SyakenDataSet()) return false;
    ps_Set保険会社();
    Combo2->setCurrentIndex(Combo2->count() > 0 ? 0 : -1);
    m_insurerId = Combo2->count() > 0 ? Combo2->itemData(0).toInt() : 1;
    ps_Get保険会社();
    m_typed->settle();
    return true;
}

bool frm保険IN::reloadHandOff() {
    ps_FieldClear();
    Check1->setChecked(false);
    if (!ps_SyakenDataSet()) return false;
    ps_Get保険会社();
    m_typed->settle();
    return true;
}

bool frm保険IN::holdsTyping() const { return m_typed->anyTyped(); }

tavro::Handed frm保険IN::handed() const { return handedOf(m_chosen, m_taken); }

tavro::Handed frm保険IN::handedNow() {
    Grid now;
    const QString path = tavro::appFile(QString::fromLatin1(tavro::files::SyakenVsg));
    if (path.isEmpty() || !QFileInfo(path).isFile() || !now.loadGrid(path)) return {tavro::chosenRecord(), {}, {}};
    return handedOf(tavro::chosenRecord(), takenFrom<Taken>(now));
}

void frm保険IN::putTaken(size_t i, const QString& value) {
    QWidget* box = m_takenBoxes[i];
    switch (kTaken[i].held) {
    case Held::Text: static_cast<QLineEdit*>(box)->setText(value); break;
    case Held::Choice:
    case Held::Own: setComboText(static_cast<QComboBox*>(box), value); break;
    case Held::Amount: static_cast<tavro::AmountBox*>(box)->setValue(value.toLongLong()); break;
    }
}

void frm保険IN::followStored(const QList<int>& columns) {
    // The hand-off as taken, its followed columns as stored now.
    for (const int c : columns)
        if (vsFl->rows() > 1 && c < vsFl->cols()) vsFl->setTextMatrix(1, c, m_handed->value(0, c));
    for (size_t i = 0; i < kTakenCount; ++i) {
        if (!columns.contains(kTaken[i].column)) continue;
        const QString value = takenValue(kTaken[i].held, m_handed->value(0, kTaken[i].column));
        if (value == m_taken[i]) continue;
        m_taken[i] = value;
        QWidget* box = m_takenBoxes[i];
        if (m_typed->changed(box)) continue;  // typed over: the clerk's value stays
        putTaken(i, value);
        m_typed->settle(box);
        if (i == kTakenAddress && !value.isEmpty() && !m_typed->changed(Combo1[2])) {
            setComboText(Combo1[2], prefectureOf(value, *Combo1[2]));
            m_typed->settle(Combo1[2]);
        }
    }
}

void frm保険IN::ps_FieldClear() {
    for (QLineEdit* e : {txt証明書番号, Text2, Text5, Text8, Text9, Text12}) e->clear();
    for (auto* group : {&Text10, &Text3, &Text4, &Text6})
        for (QLineEdit* e : *group) e->clear();
    for (QLineEdit* e : Text1) e->clear();
    for (QLineEdit* e : Text7) e->clear();
    for (QLineEdit* e : Text11) e->clear();
    for (int i : {0, 1, 2}) clearCombo(Combo1[i]);
    for (tavro::AmountBox* n : ImN) n->setValue(0);
    // Agent line 2: one blank and the shop's agent name of the installation (the blank alone).
    QString agent;
    puf_GetIni(QString::fromLatin1(kAgentSection), QString::fromLatin1(kAgentKey), QString(), agent);
    Text11[1]->setText(u' ' + agent);
}

void frm保険IN::ps_GridSet() {
    Grid& g = *vsFGrid;
    g.setRedraw(false);
    g.setRows(2);
    g.setCols(tavro::layout::kGridCols);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.clear();
    const int widths[] = {550, 600, 600, 600, 600, 2500, 1500};
    for (int c = 0; c < 7; ++c) g.setColWidth(c, widths[c]);
    const char* captions[] = {"印刷", "上", "左", "高さ", "幅", "文字"};
    for (int c = 0; c < 6; ++c) g.setTextMatrix(0, c, QString::fromUtf8(captions[c]));
    g.setColComboList(6, tavro::layout::LayoutEditor::kindList(tavro::layout::Generation::First));
    g.setRedraw(true);
}

bool frm保険IN::ps_印刷設定Get() {
    const QString file = QString::fromLatin1(tavro::files::LayoutJibai);
    try {
        auto store = tavro::layout::LayoutStore::open(file, tavro::layout::Generation::First);
        tavro::layout::LayoutEditor::fillItemGrid(*vsFGrid, store->items(0));
    } catch (const tavro::DbError& e) {
        MsgBox(QStringLiteral("%1 を開けません。").arg(file) + crlf() + e.description(), tavro::vbCritical, {}, this);
        return false;
    }
    return true;
}

void frm保険IN::ps_Set県名() {
    tavro::BusyCursor wait;
    try {
        if (!g_DB) throw tavro::DbError(QString::fromLatin1(tavro::files::MainDb), tavro::dberr::FileNotFound);
        tavro::Recordset rs = g_DB->query(QStringLiteral(
            "SELECT * FROM M_県名選択 WHERE 表示区分 = -1 AND 表示順位 >= 1 ORDER BY 表示順位 "));
        if (!rs.eof()) {
            Combo1[2]->clear();
            for (; !rs.eof(); rs.moveNext()) Combo1[2]->addItem(tavro::varText(rs[QStringLiteral("県名")]));
        }
    } catch (const tavro::DbError& e) {
        MsgBox(QStringLiteral("ps_Set県名_Err:データ読み込みができません") + crlf() + e.description(), tavro::vbCritical, {},
               this);
    }
    clearCombo(Combo1[2]);
}

bool frm保険IN::ps_SyakenDataSet() {
    const QString file = QString::fromLatin1(tavro::files::SyakenVsg);
    const QString path = tavro::appFile(file);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !vsFl->loadGrid(path)) {
        MsgBox(QStringLiteral("%1 を読み込めません。").arg(file) + crlf() + vsFl->errorString(), tavro::vbCritical, {}, this);
        return false;
    }
    // The console writes its current customer and vehicle into the hand-off just before it opens
    // the window.
    m_customer->take(g_KokyakuCode);
    m_chosen = tavro::chosenRecord();
    m_taken = takenFrom<Taken>(*vsFl);
    for (size_t i = 0; i < m_taken.size(); ++i) putTaken(i, m_taken[i]);
    const QString& address = m_taken[kTakenAddress];
    if (!address.isEmpty()) setComboText(Combo1[2], prefectureOf(address, *Combo1[2]));
    // A store of the customer or vehicle since changes what it changed.
    tavro::documents::takeSyakenHandOff(*m_handed, *vsFl, m_customer->code(), m_chosen.vehicle);
    m_pair->show(m_customer->code(), m_chosen.vehicle);
    return true;
}

void frm保険IN::ps_Set保険会社() {
    // The insurers as their list stores them now, whoever stores it.
    tavro::SourcedList::follow(Combo2, tavro::ListSource::table(QStringLiteral("M_保険会社")), [this](QComboBox* box) {
        try {
            const auto list = tavro::jibai::insurers();
            if (list.empty()) return;
            box->clear();
            for (const auto& insurer : list) box->addItem(insurer.name, insurer.id);
        } catch (const tavro::DbError& e) {
            MsgBox(QStringLiteral("ps_Set保険会社_Err:データ読み込みができません") + crlf() + e.description(), tavro::vbCritical,
                   {}, this);
        }
    });
}

void frm保険IN::followInsurerTerms() { ps_Get保険会社(true); }

void frm保険IN::ps_Get保険会社(bool keepTyped) {
    try {
        const auto terms = tavro::jibai::insurerTerms(m_insurerId);
        if (!terms) return;
        // What the insurer gives is no typing of the clerk's; what the clerk typed over it stays
        // when the insurer's list changes.
        if (terms->agentNumber && !(keepTyped && m_typed->changed(Text11[0]))) {
            Text11[0]->setText(*terms->agentNumber);
            m_typed->settle(Text11[0]);
        }
        if (terms->commission && !(keepTyped && m_typed->changed(ImN[1]))) {
            ImN[1]->setValue(*terms->commission);
            m_typed->settle(ImN[1]);
        }
    } catch (const tavro::DbError& e) {
        MsgBox(QStringLiteral("ps_Get保険会社_Err:データ読み込みができません") + crlf() + e.description(), tavro::vbCritical, {},
               this);
    }
}

void frm保険IN::Combo2_Click(int index) {
    if (index < 0 || index >= Combo2->count()) return;
    // The insurer chosen again is no change: the agent number and commission keep what they hold.
    const qint32 id = Combo2->itemData(index).toInt();
    if (id == m_insurerId) return;
    m_insurerId = id;
    ps_Get保険会社();
}

// ---- checks, hand-off and log -----------------------------------------------------------------

tavro::jibai::Entries frm保険IN::entries() const {
    tavro::jibai::Entries e;
    e.insurerId = m_insurerId;
    e.insurerName = Combo2->currentText();
    auto texts = [](const auto& boxes, auto& into) {
        for (size_t i = 0; i < boxes.size(); ++i) into[i] = boxes[i]->text();
    };
    texts(Text10, e.created);
    e.certificate = txt証明書番号->text();
    texts(Text1, e.plate);
    e.chassis = Text2->text();
    texts(Text3, e.from);
    e.months = Text5->text();
    texts(Text4, e.to);
    texts(Text6, e.next);
    texts(Text7, e.address);
    e.name = Text8->text();
    e.phone = Text9->text();
    e.kind = Combo1[0]->currentText();
    e.use = Combo1[1]->currentText();
    e.base = Combo1[2]->currentText();
    e.own = Combo1[3]->currentText();
    texts(ImN, e.amounts);
    e.carName = Text12->text();
    texts(Text11, e.agent);
    e.voided = Check1->isChecked();
    return e;
}

bool frm保険IN::pf_InputCheck() {
    auto fail = [this](const char* message, QWidget* focus) {
        MsgBox(QString::fromUtf8(message), tavro::vbOKOnly + tavro::vbExclamation, {}, this);
        focus->setFocus();
        return false;
    };
    if (partValue(Text10[0]) == 0 || partValue(Text10[1]) == 0 || partValue(Text10[2]) == 0)
        return fail("登録日付を入力して下さい！", Text10[0]);
    if (txt証明書番号->text().trimmed().isEmpty()) return fail("証明書番号を入力して下さい！", txt証明書番号);
    if (partValue(Text3[0]) == 0 || partValue(Text3[1]) == 0 || partValue(Text3[2]) == 0)
        return fail("期間自日付を入力して下さい！", Text3[0]);
    // The numbers the log row stores: each one number its column holds, or nothing is printed.
    return tavro::numbersFitOrSay(tavro::jibai::refusedNumbers(entries()), this);
}

bool frm保険IN::ps_JibaiGridSet() {
    tavro::jibai::fillJibaiGrid(*FGrid, entries());
    const QString file = QString::fromLatin1(tavro::files::JibaiVsg);
    const QString path = tavro::appFile(file);
    if (!path.isEmpty() && FGrid->saveGrid(path)) return true;
    MsgBox(QStringLiteral("%1 を書き込めません。").arg(file) + crlf() + FGrid->errorString(), tavro::vbCritical, {}, this);
    return false;
}

bool frm保険IN::ps_契約Add() {
    try {
        tavro::jibai::appendLogRow(tavro::jibai::logRow(entries(), m_era.offset));
    } catch (const tavro::DbError& e) {
        MsgBox(QStringLiteral("ps_契約Add_Err:データ登録ができません") + crlf() + e.description(), tavro::vbCritical, {}, this);
        return false;
    }
    return true;
}

// ---- commands -------------------------------------------------------------------------------

void frm保険IN::Command1_Click() {
    // Nothing is logged or printed for a customer deleted in another window, nor for a car gone
    // to another customer unless the clerk says so.
    if (m_customer->refuses(QStringLiteral("自賠責保険申込書は印刷できません。"))) return;
    if (!m_pair->mayActOn(QStringLiteral("印刷します"))) return;
    if (!m_handed->mayActOn(QStringLiteral("印刷します"))) return;
    if (MsgBox(QStringLiteral("印刷しますか？"), tavro::vbYesNo + tavro::vbQuestion, QStringLiteral("自倍保険申し込み書の印刷"),
               this) != tavro::vbYes)
        return;
    if (!ps_JibaiGridSet()) return;
    if (!pf_InputCheck()) return;
    if (MsgBox(QStringLiteral("A4用紙を準備して下さい。") + crlf() + QStringLiteral("ＯＫで印刷を開始します。"),
               tavro::vbOKCancel + tavro::vbInformation, {}, this) != tavro::vbOK) {
        MsgBox(QStringLiteral("印刷を中止します。"), tavro::vbExclamation, {}, this);
        return;
    }
    // No certificate leaves without its log row.
    if (!ps_契約Add()) return;
    m_typed->settle();  // the entries are logged
    printApplication();
}

void frm保険IN::printApplication() {
    pus_SetPaperA4(QStringLiteral("tate"));
    tavro::PrinterObject& prn = tavro::printer();
    tavro::layout::DrawPass pass;
    pass.paper = true;
    pass.generation = tavro::layout::Generation::First;
    // The pre-printed form: every item 3 mm up and left of its stored place.
    pass.marginTop = -3;
    pass.marginLeft = -3;
    std::vector<QStringList> rows;
    for (int i = 1; i < vsFGrid->rows(); ++i) rows.push_back(tavro::layout::LayoutEditor::rowCells(*vsFGrid, i));
    const tavro::TextPlaces places = tavro::layout::layoutPlaces(rows, puf_TwipToMm(prn.ScaleWidth()) - pass.marginLeft,
                                                                 puf_TwipToMm(prn.ScaleHeight()) - pass.marginTop);
    pass.places = &places;
    int pages = 0;
    try {
        for (int r = 1; r < FGrid->rows(); ++r) {
            const QStringList record = tavro::layout::LayoutEditor::rowCells(*FGrid, r);
            pass.record = &record;
            if (pages > 0) prn.NewPage();
            for (int i = 1; i < vsFGrid->rows(); ++i) {
                const QStringList cells = tavro::layout::LayoutEditor::rowCells(*vsFGrid, i);
                const tavro::layout::Item it = tavro::layout::itemFromCells(cells);
                // User items are printed by the layout window only.
                if (!it.print || !it.valid() || it.com == 5) continue;
                try {
                    tavro::layout::drawItem(prn, cells, pass);
                } catch (const tavro::layout::DrawError&) {
                    // A data item past the last column prints nothing.
                }
            }
            ++pages;
        }
        if (pages > 0) prn.EndDoc();
    } catch (const tavro::PrintError& e) {
        prn.KillDoc();
        MsgBox(QStringLiteral("印刷できませんでした。") + crlf() + e.description(), tavro::vbExclamation, {}, this);
    }
}

void frm保険IN::Command3_Click() {
    if (m_customer->refuses(QStringLiteral("自賠責保険申込書は印刷できません。"))) return;
    if (!m_pair->mayActOn(QStringLiteral("書式設定に渡します"))) return;
    if (!m_handed->mayActOn(QStringLiteral("書式設定に渡します"))) return;
    // The layout window reads Jibai.vsg: an older file is never shown in place of these entries.
    if (!ps_JibaiGridSet()) return;
    // It prints for this entry's customer.
    frmPrnJIBAI* w = tavro::layout::loadedWindow<frmPrnJIBAI>();
    if (!w) return;
    w->editor->forCustomer(m_customer->code());
    tavro::layout::showLayoutWindow<frmPrnJIBAI>(this, true);
}

namespace {
template <class T>
void showTable(QWidget* owner) {
    T* w = tavro::layout::loadedWindow<T>();
    if (!w) return;
    if (!w->parentWidget()) w->setParent(owner, w->windowFlags() | Qt::Window);
    w->show();
    w->raise();
}
}  // namespace

void frm保険IN::Command5_Click() { showTable<frm自賠責一覧>(this); }
void frm保険IN::Command4_Click() { showTable<frmメンテ保険会社>(this); }

void frm保険IN::Command2_Click() { close(); }

void frm保険IN::reject() {
    if (tavro::mayGiveUpTyping(holdsTyping(), QStringLiteral("自賠責保険申込書"), handed().name,
                               QStringLiteral("印刷していない"), QStringLiteral("閉じます"), this))
        QDialog::reject();
}

void frm保険IN::done(int result) {
    QDialog::done(result);
    if (onClosed) onClosed();
}

namespace tavro::jibai {

void registerJibaiWindows() {
    // Asked for again while open, it reads the hand-off of the new request; typing not yet
    // printed stays with the hand-off it was typed for and is given up for another hand-off (or
    // new values of the same) only on the clerk's Yes.
    HandOffWays<frm保険IN> ways = layout::handOffWays<frm保険IN>();
    ways.handed = &frm保険IN::handedNow;
    ways.held = QStringLiteral("自賠責保険申込書");
    ways.unsaved = QStringLiteral("印刷していない");
    registerWindow(QStringLiteral("frm保険IN"), handOffEntry<frm保険IN>(std::move(ways)));
    // The print window and the two lists the entry opens, by name as the other windows.
    registerWindow(QStringLiteral("frmPrnJIBAI"), layout::loadedEntry<frmPrnJIBAI>());
    registerWindow(QStringLiteral("frm自賠責一覧"), layout::loadedEntry<frm自賠責一覧>());
    registerWindow(QString::fromUtf8("frmメンテ保険会社"), layout::loadedEntry<frmメンテ保険会社>());
}

}  // namespace tavro::jibai

#include "customers/frmjin001.h"

#include "common/textnum.h"
#include "customers/kokyaku.h"
#include "customers/webmap.h"
#include "platform/appfolder.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/inputmethod.h"
#include "platform/msgbox.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "shell/moduletavro2.h"
#include "shell/recordchanges.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using tavro::Grid;

constexpr int kTwips = Grid::kTwipsPerPixel;

// ---- list layouts ----

struct ListCol {
    const char* caption;
    int width;
    bool hidden;
    const char* column;  // nullptr: not taken from the table
    Grid::ColType type;
};

// Customer list FGrid: 19 columns, the key in column 18.
constexpr ListCol kCustomerCols[] = {
    {"NO", 480, false, nullptr, Grid::Number},
    {"顧客名１", 2000, false, "顧客名", Grid::Generic},
    {"顧客名２", 1800, false, "氏名", Grid::Generic},
    {"ヨミ仮名", 1800, true, "カナ呼び名", Grid::Generic},
    {"区分", 10, true, "KBN", Grid::Number},
    {"郵便", 1200, false, "郵便番号", Grid::Generic},
    {"住所", 3600, false, "住所1", Grid::Generic},
    {"住所２", 2000, true, "住所2", Grid::Generic},
    {"電話", 1500, false, "電話番号", Grid::Generic},
    {"FAX", 1500, false, "FAX番号", Grid::Generic},
    {"携帯", 1500, false, "携帯番号", Grid::Generic},
    {"", 10, true, nullptr, Grid::Generic},
    {"請求先氏名", 1500, false, "請求先氏名", Grid::Generic},
    {"請求先〒", 1200, false, "請求先郵便番号", Grid::Generic},
    {"請求先住所", 2200, false, "請求先住所", Grid::Generic},
    {"請求先電話", 1200, false, "請求先電話", Grid::Generic},
    {"締め日", 800, false, "締め日", Grid::Number},
    {"メール", 2200, false, "メール", Grid::Generic},
    {"ID", 1200, true, "顧客コード", Grid::Number},
};
constexpr int kColName = 1, kColName2 = 2, kColPostal = 5, kColAddr1 = 6, kColAddr2 = 7, kColId = 18;

// Vehicle list vsF: 12 columns, the vehicle ID in column 11.
constexpr ListCol kVehicleCols[] = {
    {"NO", 480, false, nullptr, Grid::Number},
    {"車検満了日", 1500, false, "車検満了日", Grid::Generic},
    {"登録番号", 1500, false, "登録番号", Grid::Generic},
    {"メーカー名", 1000, false, "車名", Grid::Generic},
    {"愛称", 2000, false, "愛称グレード", Grid::Generic},
    {"グレード", 1200, false, "車両登録番号", Grid::Generic},
    {"排気量", 1000, false, "排気量", Grid::Number},
    {"M/T", 800, false, "ミッション", Grid::Number},
    {"ドア", 800, false, "ドア数", Grid::Number},
    {"色", 1500, true, "色", Grid::Number},
    {"初年度", 1500, false, "初年度登録日", Grid::Generic},
    {"車両ID", 10, true, "ID", Grid::Number},
};
constexpr int kColVehicleId = 11;

template <size_t N>
void layOut(Grid* g, const ListCol (&cols)[N]) {
    g->setRedraw(false);
    g->setRows(1);
    g->setCols(static_cast<int>(N));
    g->setFixedRows(1);
    g->setFixedCols(0);
    for (int c = 0; c < static_cast<int>(N); ++c) {
        g->setTextMatrix(0, c, QString::fromUtf8(cols[c].caption));
        g->setColWidth(c, cols[c].width);
        g->setColHidden(c, cols[c].hidden);
        g->setColDataType(c, cols[c].type);
    }
    g->setRedraw(true);
}

// The leading number of a cell ("12" → 12, "" or text → 0).
qint32 cellNumber(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? static_cast<qint32>(n) : 0;
}

// A date yyyymmdd as the era initial, two-digit era year, month and (when asked) day:
// 20030405 → "H15/04/05". A day 00 counts as the first of the month.
QString eraShort(qint64 ymd, bool withDay) {
    const int y = static_cast<int>(ymd / 10000), m = static_cast<int>(ymd / 100 % 100), d = static_cast<int>(ymd % 100);
    const QDate date(y, m, d == 0 ? 1 : d);
    if (!date.isValid()) return QString::number(ymd);
    struct Era {
        QDate start;
        char letter;
        int offset;
    };
    static const Era eras[] = {
        {QDate(2019, 5, 1), 'R', 2018}, {QDate(1989, 1, 8), 'H', 1988}, {QDate(1926, 12, 25), 'S', 1925},
        {QDate(1912, 7, 30), 'T', 1911}, {QDate(1868, 9, 8), 'M', 1867},
    };
    for (const Era& e : eras) {
        if (date < e.start) continue;
        QString s = QChar::fromLatin1(e.letter) + QStringLiteral("%1/%2").arg(y - e.offset, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0'));
        if (withDay) s += QStringLiteral("/%1").arg(d, 2, 10, QChar(u'0'));
        return s;
    }
    return date.toString(withDay ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("yyyy/MM"));
}

// ---- windows of other parts of the system, by name ----

QWidget* registeredWindow(const QString& name) {
    const tavro::WindowEntry* e = tavro::findWindow(name);
    return e && e->instance ? e->instance() : nullptr;
}

// Sets a public value of a window before it is shown: its own setter, else a property.
void setPublic(const QString& name, QWidget* w, const char* field, const QVariant& value) {
    if (!w) return;
    w->setProperty(field, value);
    if (const tavro::WindowEntry* e = tavro::findWindow(name); e && e->set) e->set(QString::fromUtf8(field), value);
}

// Reads a public flag of a registered window: its own getter (the value outlives the window),
// else a property of the window while it exists.
bool publicFlag(const QString& name, QWidget* w, const char* field) {
    if (const tavro::WindowEntry* e = tavro::findWindow(name); e && e->get) return e->get(QString::fromUtf8(field)).toBool();
    return w && w->property(field).toBool();
}

// Shows a window without waiting: through the main window when there is one.
void showModeless(const QString& name, QWidget* owner) {
    if (frmMDI* frame = mainWindow()) {
        frame->showWindow(name, false);
        return;
    }
    QWidget* w = registeredWindow(name);
    if (!w) return;
    if (!w->parentWidget()) w->setParent(owner ? owner->window() : nullptr, w->windowFlags() | Qt::Window);
    w->show();
    w->raise();
}

// Calls back when a mouse button goes down on the watched object, before it sees the press.
class PressWatcher : public QObject {
public:
    PressWatcher(std::function<void()> onPress, QObject* parent) : QObject(parent), m_onPress(std::move(onPress)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) m_onPress();
        return false;
    }

private:
    std::function<void()> m_onPress;
};

// The hourglass over a window while something opens.
class WaitCursor {
public:
    explicit WaitCursor(QWidget* w) : m_w(w) { m_w->setCursor(Qt::WaitCursor); }
    ~WaitCursor() {
        if (m_w) m_w->unsetCursor();
    }

private:
    QPointer<QWidget> m_w;
};

const QString kNoCustomer = QStringLiteral("顧客が選択されていません！");
const QString kChooseFirst = QStringLiteral("下の一覧表から顧客を選択（マウスクリック）して、再度実行して下さい");
const QString kOrder = QStringLiteral(" ORDER BY カナ呼び名 ASC, 顧客名 ASC");

QLabel* blueLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setStyleSheet(QStringLiteral("background:#0000c0;color:white;"));
    return l;
}

}  // namespace

// ---- kana letters ----

QString frmJin001::kanaCaption(int index) {
    static const QString captions = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわ");
    if (index >= 0 && index < captions.size()) return captions.mid(index, 1);
    return index == 44 ? QStringLiteral("全て対象") : QString();
}

QString frmJin001::kanaLetter(int index) {
    static const QString letters = QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜ");
    if (index >= 0 && index < letters.size()) return letters.mid(index, 1);
    return {};
}

// ---- construction and load ----

frmJin001::frmJin001(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmJin001"));
    setWindowTitle(QStringLiteral("　登録一覧"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    cmDialog3 = saveFileDialog(this);
    buildUi();

    // Load: no selection, every customer with a name in reading order, no vehicles.
    g_KokyakuCode = 0;
    g_SyaryoID = 0;
    m_selSyaryo = 0;
    // The customers listed follow what other windows store, in place: the clerk's sort, chosen
    // row and scroll stay; a customer newly stored waits for the next search, as the list is the
    // result of the search the clerk ran.
    tavro::ListedRows::Source source;
    source.kind = tavro::RecordKind::Customer;
    source.read = [this](const tavro::NamedKeys& named) { return storedNow(named); };
    source.ownColumns = {0};
    source.failed = [this](const QString& description) {
        tavro::MsgBox(QStringLiteral("顧客を読み直せませんでした。一覧は前の表示のままです。\r\n") + description, tavro::vbExclamation,
                      {}, this);
    };
    source.followed = [this] { followChoice(); };
    m_listed = new tavro::ListedRows(FGrid, this, std::move(source));
    ps_SetItiran();
    ps_InitSyaryoItiran();
    // The chosen customer's vehicles as other windows store them.
    tavro::listenToChanges(this, [this](const tavro::RecordChanges& changes) {
        if (m_selKokyaku > 0 && !m_filling && !m_fillingVehicles && changes.touchesCustomer(tavro::RecordKind::Vehicle, m_selKokyaku))
            keepingCurrent([this] { rereadVehicles(); });
    });
}

frmJin001::~frmJin001() {
    pus_ClearKokyaku();
    g_KokyakuCode = 0;
    g_SyaryoID = 0;
}

void frmJin001::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_placed) return;
    m_placed = true;
    // The frame's inner size less 100 twips across and 50 down, at its top left corner.
    if (!placeWorkingScreen(this, 100, 50) && !parentWidget())
        resize(15000 / kTwips, 9405 / kTwips);
}

void frmJin001::buildUi() {
    auto button = [this](const QString& text, const QString& name, const QString& tip = {}) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        if (!tip.isEmpty()) b->setToolTip(tip);
        return b;
    };
    auto edit = [this](const QString& name) {
        auto* t = new QLineEdit(this);
        t->setObjectName(name);
        return t;
    };

    // Tab pages: kana letters, search fields, birth months.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto* kanaPage = new QWidget(SSTab1);
    auto* kana = new QGridLayout(kanaPage);
    kana->setSpacing(1);
    auto* kanaGroup = new QButtonGroup(this);
    for (int i = 0; i < 45; ++i) {
        auto* b = new QPushButton(kanaCaption(i), kanaPage);
        b->setObjectName(QStringLiteral("Opt_%1").arg(i));
        b->setCheckable(true);
        b->setAutoDefault(false);
        kanaGroup->addButton(b, i);
        Opt[i] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { Opt_Click(i); });
    }
    // Left block あ..の, right block は..ほ, ま..も, や ゆ よ, ら..ろ, わ and 全て対象.
    for (int i = 0; i < 25; ++i) kana->addWidget(Opt[i], i / 5, i % 5);
    for (int i = 25; i < 35; ++i) kana->addWidget(Opt[i], (i - 25) / 5, 6 + (i - 25) % 5);
    kana->addWidget(Opt[35], 2, 6);
    kana->addWidget(Opt[36], 2, 8);
    kana->addWidget(Opt[37], 2, 10);
    for (int i = 38; i < 43; ++i) kana->addWidget(Opt[i], 3, 6 + (i - 38));
    kana->addWidget(Opt[43], 4, 6);
    kana->addWidget(Opt[44], 4, 7, 1, 4);
    kana->setColumnMinimumWidth(5, 8);
    Opt[44]->setChecked(true);
    SSTab1->addTab(kanaPage, QStringLiteral("五十音区分"));

    auto* searchPage = new QWidget(SSTab1);
    auto* search = new QGridLayout(searchPage);
    txt氏名1 = edit(QStringLiteral("txt氏名1"));
    txt氏名1->setToolTip(QStringLiteral("氏名項目内容と同じ又は含むものを検索"));
    txt氏名2 = edit(QStringLiteral("txt氏名2"));
    for (int i = 0; i < 4; ++i) Text1[i] = edit(QStringLiteral("Text1_%1").arg(i));
    txt住所 = edit(QStringLiteral("txt住所"));
    tavro::setBoxKind(Text1[1], tavro::BoxKind::PostalCode);
    for (QLineEdit* e : {Text1[2], Text1[3]}) tavro::setBoxKind(e, tavro::BoxKind::Telephone);
    const std::pair<QString, QLineEdit*> fields[] = {
        {QStringLiteral("顧客名１"), txt氏名1}, {QStringLiteral("顧客名２"), txt氏名2}, {QStringLiteral("ヨミ仮名"), Text1[0]},
        {QStringLiteral("郵便番号"), Text1[1]}, {QStringLiteral("住所"), txt住所},     {QStringLiteral("電話番号"), Text1[2]},
        {QStringLiteral("携帯番号"), Text1[3]},
    };
    for (int i = 0; i < 7; ++i) {
        search->addWidget(blueLabel(fields[i].first, searchPage), i % 4, (i / 4) * 2);
        search->addWidget(fields[i].second, i % 4, (i / 4) * 2 + 1);
    }
    search->addWidget(new QLabel(QStringLiteral("1文字以上を含む検索項目（複合式）"), searchPage), 3, 2, 1, 2);
    Command2 = button(QStringLiteral("再検索"), QStringLiteral("Command2"));
    Command7 = button(QStringLiteral("検索項目ｸﾘｱ"), QStringLiteral("Command7"));
    Command2->setParent(searchPage);
    Command7->setParent(searchPage);
    search->addWidget(Command2, 0, 4);
    search->addWidget(Command7, 1, 4);
    SSTab1->addTab(searchPage, QStringLiteral("特定者検索"));

    auto* birthPage = new QWidget(SSTab1);
    auto* birth = new QGridLayout(birthPage);
    const QStringList months = {QStringLiteral("来月誕生日"), QStringLiteral("１月生れ"), QStringLiteral("２月生れ"),
                                QStringLiteral("３月生れ"), QStringLiteral("４月生れ"), QStringLiteral("５月生れ"),
                                QStringLiteral("６月生れ"), QStringLiteral("７月生れ"), QStringLiteral("８月生れ"),
                                QStringLiteral("９月生れ"), QStringLiteral("10月生れ"), QStringLiteral("11月生れ"),
                                QStringLiteral("12月生れ")};
    for (int i = 0; i < 13; ++i) {
        auto* b = new QPushButton(months[i], birthPage);
        b->setObjectName(QStringLiteral("Command8_%1").arg(i));
        b->setAutoDefault(false);
        Command8[i] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { Command8_Click(i); });
    }
    birth->addWidget(Command8[0], 0, 0, 1, 2);
    for (int i = 1; i <= 12; ++i) birth->addWidget(Command8[i], 1 + (i - 1) / 4, (i - 1) % 4);
    birth->addWidget(new QLabel(QStringLiteral("抽出該当誕生月"), birthPage), 0, 4);
    Label3 = new QLabel(birthPage);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFrameShape(QFrame::Box);
    birth->addWidget(Label3, 1, 4);
    birth->addWidget(new QLabel(QStringLiteral("該当者数"), birthPage), 2, 4);
    Label9 = new QLabel(birthPage);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setFrameShape(QFrame::Box);
    birth->addWidget(Label9, 3, 4);
    SSTab1->addTab(birthPage, QStringLiteral("誕生日検索"));
    SSTab1->setCurrentIndex(0);

    // Outputs, map, delete, sorting.
    Command10 = button(QStringLiteral("ハガキ印刷"), QStringLiteral("Command10"));
    Command11 = button(QStringLiteral("ﾀｯｸｼｰﾙ印刷"), QStringLiteral("Command11"));
    Command12 = button(QStringLiteral("表印刷"), QStringLiteral("Command12"));
    Command13 = button(QStringLiteral("ﾌｧｲﾙ書出"), QStringLiteral("Command13"));
    Command16 = button(QStringLiteral("ｲﾝﾀｰﾈｯﾄ地図表示"), QStringLiteral("Command16"),
                       QStringLiteral("この機能をご使用する場合、ｲﾝﾀｰﾈｯﾄに接続可能であることが必要です。"));
    Command6 = button(QStringLiteral("削除"), QStringLiteral("Command6"));
    Text4 = edit(QStringLiteral("Text4"));
    Command14 = button(QStringLiteral("降順並替"), QStringLiteral("Command14"), QStringLiteral("んー＞あに並べ替えします"));
    Command15 = button(QStringLiteral("昇順並替"), QStringLiteral("Command15"), QStringLiteral("あー＞ん　に並べ替えします"));
    auto* sortCaption = new QLabel(QStringLiteral("並替列名"), this);
    sortCaption->setToolTip(QStringLiteral(
        "下の表（一覧）の並べ替えをしたい列の先頭をクリックしたら、対象の列名が右に表示されます。"));
    sortCaption->setStyleSheet(QStringLiteral("background:#ffffc0;"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFrameShape(QFrame::Box);
    Label4->setToolTip(QStringLiteral("下の表をクリックした表題が表示jされます。表示表題の行を昇順・降順に並べ替えします"));

    auto* middle = new QGridLayout;
    middle->addWidget(Command10, 0, 0);
    middle->addWidget(Command11, 0, 1);
    middle->addWidget(Command12, 1, 0);
    middle->addWidget(Command13, 1, 1);
    middle->addWidget(Command16, 2, 0);
    middle->addWidget(Command6, 2, 1);
    middle->addWidget(new QLabel(QStringLiteral("表示対象郵便番号"), this), 3, 0);
    middle->addWidget(Text4, 3, 1);
    middle->addWidget(Command14, 4, 0);
    middle->addWidget(Command15, 4, 1);
    middle->addWidget(sortCaption, 5, 0);
    middle->addWidget(Label4, 5, 1);

    // The customer list.
    FGrid = new Grid(this);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    FGrid->setToolTip(QStringLiteral("編集の場合指定の行をﾏｳｽﾀﾞﾌﾞﾙｸﾘｯｸしてください"));
    FGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    FGrid->horizontalHeader()->setSectionsClickable(true);

    // The command column.
    Command5 = button(QStringLiteral("顧客新規登録"), QStringLiteral("Command5"), QStringLiteral("新しく追加"));
    Command4 = button(QStringLiteral("顧客編集"), QStringLiteral("Command4"), QStringLiteral("選択された人の内容を修正"));
    Command20 = button(QStringLiteral("見積一覧確認"), QStringLiteral("Command20"));
    Command17 = button(QStringLiteral("請求残確認"), QStringLiteral("Command17"));
    Command9 = button(QStringLiteral("入金処理"), QStringLiteral("Command9"));
    Command21 = button(QStringLiteral("伝票作成"), QStringLiteral("Command21"));
    Command3 = button(QStringLiteral("終了"), QStringLiteral("Command3"), QStringLiteral("メニューに戻ります"));
    auto* commands = new QVBoxLayout;
    for (QPushButton* b : {Command5, Command4, Command20, Command17, Command9, Command21}) {
        b->setMinimumHeight(465 / kTwips);
        commands->addWidget(b);
    }
    commands->addStretch(1);
    commands->addWidget(Command3);

    // Vehicles.
    vsF = new Grid(this);
    vsF->setObjectName(QStringLiteral("vsF"));
    vsF->setSelectionBehavior(QAbstractItemView::SelectRows);
    Command18 = button(QStringLiteral("車両新規登録"), QStringLiteral("Command18"));
    Command19 = button(QStringLiteral("車両編集"), QStringLiteral("Command19"));
    auto* vehicleBox = new QVBoxLayout;
    vehicleBox->addWidget(blueLabel(QStringLiteral("保有車両"), this));
    vehicleBox->addWidget(vsF, 1);
    auto* vehicleCommands = new QVBoxLayout;
    vehicleCommands->addWidget(blueLabel(QStringLiteral("車両関係処理"), this));
    vehicleCommands->addWidget(Command18);
    vehicleCommands->addWidget(Command19);
    vehicleCommands->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(SSTab1, 3);
    top->addLayout(middle, 2);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(FGrid, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(vehicleBox, 3);
    bottom->addLayout(vehicleCommands, 1);
    left->addLayout(bottom, 1);
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(left, 1);
    outer->addLayout(commands);

    // Events.
    connect(Command2, &QPushButton::clicked, this, [this] { ps_SetItiran(); });
    connect(Command7, &QPushButton::clicked, this, [this] {
        txt氏名1->clear();
        txt氏名2->clear();
        txt住所->clear();
        for (QLineEdit* t : Text1) t->clear();
    });
    // A click that moves the current row selects through rowColChanged; a click in the row that
    // is already current selects through cellClicked: each click selects once. The current cell
    // moving along its row (a caption click choosing the sort column) selects nothing.
    auto movedByPress = std::make_shared<bool>(false);
    auto currentRow = std::make_shared<int>(-1);
    FGrid->viewport()->installEventFilter(new PressWatcher([movedByPress] { *movedByPress = false; }, FGrid));
    connect(FGrid, &Grid::rowColChanged, this, [this, movedByPress, currentRow](int row, int) {
        if (std::exchange(*currentRow, row) == row) return;
        *movedByPress = true;
        FGrid_SelectRow();
    });
    connect(FGrid, &Grid::cellClicked, this, [this, movedByPress] {
        if (!std::exchange(*movedByPress, false)) FGrid_SelectRow();
    });
    connect(FGrid, &Grid::cellDoubleClicked, this, [this] { FGrid_DblClick(); });
    connect(FGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (FGrid->rows() > 1) {
            FGrid->setCol(c);
        }
        setColumnCaption(c);
    });
    connect(vsF, &Grid::rowColChanged, this, [this] { vsF_SelectRow(); });
    connect(vsF, &Grid::cellClicked, this, [this] { vsF_SelectRow(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command18, &QPushButton::clicked, this, [this] { Command18_Click(); });
    connect(Command19, &QPushButton::clicked, this, [this] { Command19_Click(); });
    connect(Command20, &QPushButton::clicked, this, [this] { Command20_Click(); });
    connect(Command17, &QPushButton::clicked, this, [this] { Command17_Click(); });
    connect(Command21, &QPushButton::clicked, this, [this] { Command21_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command16, &QPushButton::clicked, this, [this] { Command16_Click(); });
    connect(Command15, &QPushButton::clicked, this, [this] { sortList(true); });
    connect(Command14, &QPushButton::clicked, this, [this] { sortList(false); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
}

// ---- filling the lists ----

void frmJin001::ps_InitItiran() {
    const bool was = m_filling;
    m_filling = true;
    layOut(FGrid, kCustomerCols);
    m_filling = was;
}

void frmJin001::ps_InitSyaryoItiran() {
    const bool was = m_fillingVehicles;
    m_fillingVehicles = true;
    layOut(vsF, kVehicleCols);
    m_fillingVehicles = was;
}

namespace {

// The columns of the list as the query names them.
const QString& listColumns() {
    static const QString columns = [] {
        QStringList names;
        for (const ListCol& col : kCustomerCols)
            if (col.column) names << tavro::quoteName(QString::fromUtf8(col.column));
        return names.join(QStringLiteral(", "));
    }();
    return columns;
}

// One customer of the query as its list row; the running number is the list's own.
void makeRow(const tavro::Cursor& rs, tavro::ListedRows::Row& row) {
    int field = 0;
    for (int c = 1; c < static_cast<int>(std::size(kCustomerCols)); ++c)
        if (kCustomerCols[c].column) row.cells[c] = rs.text(field++);
    row.key = cellNumber(row.cells[kColId]);
}

}  // namespace

// The customer list is filled in one step, straight from a forward-only walk of the query.
void frmJin001::fillList(const QString& where, const QVariantList& binds, const QString& errorText, bool sayWhenEmpty) {
    m_lastWhere = where;
    m_lastBinds = binds;
    m_lastError = errorText;
    m_filling = true;
    ps_InitItiran();
    m_listed->forget();
    int found = 0;
    bool listed = false;
    try {
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        tavro::Cursor rs = g_DB->cursor(
            QStringLiteral("SELECT ") + listColumns() + QStringLiteral(" FROM 顧客マスター WHERE 顧客名 <> ''") + where + kOrder,
            binds);
        FGrid->setRedraw(false);
        m_listed->fill([&](tavro::ListedRows::Row& row) {
            if (!rs.next()) return false;
            row.cells[0] = QString::number(++found);
            makeRow(rs, row);
            return true;
        });
        // A list filled again (a search, or back from the editor) still shows the chosen customer.
        listed = highlightChosen(kColName);
        FGrid->setRedraw(true);
    } catch (const tavro::DbError&) {
        FGrid->setRedraw(true);
        m_filling = false;
        if (m_selKokyaku > 0 && !highlightChosen(kColName)) clearSelection();
        tavro::MsgBox(errorText, tavro::vbExclamation, {}, this);
        return;
    }
    m_filling = false;
    // A chosen customer the list no longer shows is chosen no more: nothing unseen is acted on.
    if (m_selKokyaku > 0 && !listed) clearSelection();
    if (found == 0 && sayWhenEmpty) tavro::MsgBox(QStringLiteral("該当者はありません！！"), tavro::vbOKOnly, {}, this);
}

QList<tavro::ListedRows::Row> frmJin001::storedNow(const tavro::NamedKeys& named) {
    if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
    QVariantList binds = m_lastBinds;
    const QString only = named.condition(QStringLiteral("顧客コード"), binds);
    tavro::Cursor rs = g_DB->cursor(QStringLiteral("SELECT ") + listColumns() + QStringLiteral(" FROM 顧客マスター WHERE 顧客名 <> ''") +
                                        m_lastWhere + only,
                                    binds);
    QList<tavro::ListedRows::Row> rows;
    while (rs.next()) {
        tavro::ListedRows::Row& row = rows.emplace_back();
        row.cells.resize(FGrid->cols());
        makeRow(rs, row);
    }
    return rows;
}

// Rows read again: the chosen customer is chosen at the row it stands in now; a chosen customer
// the list no longer shows is chosen no more. Another window may be in its command: the current
// customer and vehicle stay as that window left them.
void frmJin001::followChoice() {
    if (m_selKokyaku <= 0) return;
    const int r = m_listed->rowOf(m_selKokyaku);
    if (r > 0) {
        m_selRow = r;
        return;
    }
    keepingCurrent([this] { clearSelection(); });
}

void frmJin001::keepingCurrent(const std::function<void()>& step) {
    const qint32 code = g_KokyakuCode, vehicle = g_SyaryoID;
    const typKokyaku record = g_Kokyaku;
    step();
    g_KokyakuCode = code;
    g_SyaryoID = vehicle;
    g_Kokyaku = record;
}

bool frmJin001::stillStored(qint32 code) {
    if (code <= 0 || customerStored(code)) return true;
    tavro::MsgBox(tavro::goneText(tavro::RecordKind::Customer, code), tavro::vbExclamation, {}, this);
    m_listed->follow({{tavro::RecordKind::Customer, code}});
    clearSelection();
    return false;
}

void frmJin001::ps_SetItiran() {
    QString where;
    QVariantList binds;
    auto condition = [&](const QString& column, QLineEdit* box, bool whenUntrimmed) {
        const QString typed = tavro::searchText(box->text());
        const QString text = typed.trimmed();
        if (whenUntrimmed ? typed.isEmpty() : text.isEmpty()) return;
        where += QStringLiteral(" AND (%1 LIKE ?").arg(column) + QLatin1String(tavro::LikeEscape) + u')';
        binds << u'%' + tavro::likePattern(text) + u'%';
    };
    condition(QStringLiteral("顧客名"), txt氏名1, true);
    condition(QStringLiteral("氏名"), txt氏名2, true);
    condition(QStringLiteral("住所1"), txt住所, false);
    condition(QStringLiteral("カナ呼び名"), Text1[0], false);
    condition(QStringLiteral("郵便番号"), Text1[1], false);
    condition(QStringLiteral("電話番号"), Text1[2], false);
    condition(QStringLiteral("携帯番号"), Text1[3], false);
    fillList(where, binds, QStringLiteral("JIN001 PS-SETITIRAN ERR！"), false);
}

void frmJin001::ps_SetItiran2(const QString& letter) {
    QString where;
    QVariantList binds;
    if (!letter.isEmpty()) {
        where = QStringLiteral(" AND (カナ呼び名 LIKE ?") + QLatin1String(tavro::LikeEscape) + u')';
        binds << tavro::likePattern(letter) + u'%';
    }
    fillList(where, binds, QStringLiteral("JIN001 PS-SETITIRAN2 ERR！"), true);
}

void frmJin001::ps_SetItiran3(int month) {
    if (month == 0) month = tavro::today().month() % 12 + 1;
    const QString where = QStringLiteral(" AND (誕生日 LIKE ?") + QLatin1String(tavro::LikeEscape) + u')';
    fillList(where, {QStringLiteral("%/%1/%").arg(month, 2, 10, QChar(u'0'))}, QStringLiteral("JIN001 PS-SETITIRAN3 ERR！"),
             true);
}

void frmJin001::ps_SetSyaryoItiran(qint32 code) {
    m_fillingVehicles = true;
    ps_InitSyaryoItiran();
    m_fillingVehicles = true;
    try {
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        tavro::Cursor rs =
            g_DB->cursor(QStringLiteral("SELECT 車検満了日, 登録番号, 車名, 愛称グレード, 車両登録番号, 排気量, ミッション, ドア数, 色, "
                                        "初年度登録日, ID FROM 車両マスター WHERE 顧客コード = ? ORDER BY 車両番号, rowid"),
                         {code});
        vsF->setRedraw(false);
        int r = 0;
        vsF->fillRows([&](QStringList& cells) {
            if (!rs.next()) return false;
            cells[0] = QString::number(++r);
            if (!rs.isNull(0) && QString::number(rs.value(0).toLongLong()).size() > 4) cells[1] = eraShort(rs.value(0).toLongLong(), true);
            for (int c = 2; c <= 5; ++c) cells[c] = puf_TrimSpace(rs.text(c - 1), 2);
            for (int c = 6; c <= 9; ++c) cells[c] = rs.text(c - 1);
            if (!rs.isNull(9) && rs.value(9).toLongLong() > 9999999) cells[10] = eraShort(rs.value(9).toLongLong(), false);
            cells[11] = rs.text(10);
            return true;
        });
        vsF->setRedraw(true);
    } catch (const tavro::DbError& e) {
        vsF->setRedraw(true);
        ps_InitSyaryoItiran();
        tavro::MsgBox(QStringLiteral("JIN001 PS-SETSYARYOITIRAN ERR！\r\n") + e.description(), tavro::vbExclamation, {}, this);
    }
    if (vsF->rows() > 1) {
        vsF->setRow(1);
        m_selSyaryo = g_SyaryoID = cellNumber(vsF->textMatrix(1, kColVehicleId));
    } else {
        m_selSyaryo = g_SyaryoID = 0;
    }
    m_fillingVehicles = false;
}

void frmJin001::Opt_Click(int index) { ps_SetItiran2(kanaLetter(index)); }

void frmJin001::Command8_Click(int index) {
    ps_SetItiran3(index);
    Label3->setText(Command8[index]->text());
    Label9->setText(QString::number(std::max(0, FGrid->rows() - 1)));
}

// ---- selection ----

void frmJin001::setColumnCaption(int col) { Label4->setText(FGrid->textMatrix(0, col)); }

void frmJin001::FGrid_SelectRow() {
    if (m_filling || FGrid->col() < 0) return;  // no current cell: nothing chosen, the caption kept
    setColumnCaption(FGrid->col());
    if (FGrid->rows() <= 1) return;
    const int r = FGrid->row();
    if (r < 1) return;
    // A customer deleted by another program since the list was read is chosen no more.
    if (!stillStored(cellNumber(FGrid->textMatrix(r, kColId)))) return;
    m_selRow = r;
    m_selKokyaku = cellNumber(FGrid->textMatrix(r, kColId));
    Text4->setText(FGrid->textMatrix(r, kColPostal));
    ps_SetSyaryoItiran(m_selKokyaku);
    publishChoice();
}

// The customer and vehicle chosen here are the current selection the windows opened from here
// work on: g_KokyakuCode, g_SyaryoID and the name and address of g_Kokyaku are theirs (nothing
// of a customer another window read), or empty with nothing chosen.
void frmJin001::publishChoice() {
    g_KokyakuCode = m_selKokyaku;
    g_SyaryoID = m_selSyaryo;
    pus_ClearKokyaku();
    if (m_selKokyaku <= 0 || m_selRow < 1 || cellNumber(FGrid->textMatrix(m_selRow, kColId)) != m_selKokyaku) return;
    g_Kokyaku.顧客名 = FGrid->textMatrix(m_selRow, kColName);
    g_Kokyaku.住所1 = FGrid->textMatrix(m_selRow, kColAddr1);
}

// After a window opened from here (the customer editor empties the current selection as it
// closes, the vehicle form may take another owner): the choice made here is the current
// selection again while its customer is stored; a customer gone leaves nothing chosen.
void frmJin001::bringBackChoice() {
    if (m_selKokyaku > 0 && !customerStored(m_selKokyaku))
        clearSelection();
    else
        publishChoice();
}

// A command on the chosen customer: with none chosen it says so and gives false; otherwise the
// windows it opens get the chosen customer and vehicle.
bool frmJin001::customerChosen(const QString& noneChosen, const QString& title) {
    if (m_selKokyaku <= 0) {
        tavro::MsgBox(noneChosen, tavro::vbInformation, title, this);
        return false;
    }
    if (!stillStored(m_selKokyaku)) return false;
    publishChoice();
    return true;
}

void frmJin001::vsF_SelectRow() {
    if (m_fillingVehicles || vsF->rows() <= 1 || vsF->row() < 1) return;
    m_selSyaryo = g_SyaryoID = cellNumber(vsF->textMatrix(vsF->row(), kColVehicleId));
}

void frmJin001::FGrid_DblClick() {
    setColumnCaption(FGrid->col());
    if (FGrid->rows() <= 1 || FGrid->row() < 1) return;
    // The click before it chose the row; a row reached otherwise is chosen now.
    if (FGrid->row() != m_selRow || cellNumber(FGrid->textMatrix(FGrid->row(), kColId)) != m_selKokyaku) FGrid_SelectRow();
    if (m_selKokyaku > 0) {
        publishChoice();
        openCustomerEditor();
    }
    if (m_selKokyaku > 0) Text4->setText(FGrid->textMatrix(m_selRow, kColPostal));
}

// ---- customer commands ----

void frmJin001::openCustomerEditor() {
    const QString name = QStringLiteral("frm顧客のみ");
    QPointer<QWidget> editor = registeredWindow(name);
    if (!editor) return;
    tavro::showModal(editor, this);
    raise();
    if (publicFlag(name, editor, "Cyancel")) {
        ps_SetItiran();
        setPublic(name, editor, "Cyancel", false);
    }
    bringBackChoice();
}

bool frmJin001::customerStored(qint32 code) const {
    try {
        return g_DB && g_DB->scalar(QStringLiteral("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = ?"), {code}).toInt() > 0;
    } catch (const tavro::DbError&) {
        return true;  // unknown: keep the selection
    }
}

void frmJin001::clearSelection() {
    FGrid->selectionModel()->clear();  // nothing highlighted either
    ps_InitSyaryoItiran();
    m_selRow = 0;
    m_selKokyaku = 0;
    m_selSyaryo = 0;
    publishChoice();
    Text4->clear();
}

void frmJin001::Command5_Click() {
    const tavro::WindowEntry* editor = tavro::findWindow(QStringLiteral("frm顧客のみ"));
    if (!editor || !editor->instance) return;
    // The next code, read over a connection of its own.
    try {
        std::unique_ptr<tavro::Database> db =
            tavro::Database::open(tavro::appFile(QString::fromUtf8(tavro::files::MainDb)), true);
        const qint32 highest = tavro::customers::highestCode(*db);
        g_MaxKokyakuCode = highest;
        g_KokyakuCode = highest + 1;
    } catch (const tavro::DbError&) {
        tavro::MsgBox(QStringLiteral("JIN001 PS-顧客GETNEWNO ERR！"), tavro::vbExclamation, {}, this);
        return;
    }
    openCustomerEditor();
}

void frmJin001::Command4_Click() {
    if (customerChosen(kChooseFirst)) openCustomerEditor();
}

void frmJin001::Command6_Click() {
    if (m_selKokyaku <= 0) {
        tavro::MsgBox(kChooseFirst, tavro::vbOKOnly, tavro::customers::deleteTitle(), this);
        return;
    }
    if (!pf_KokyakuDelete(m_selKokyaku, this)) return;
    ps_SetItiran();
    clearSelection();
}

// ---- vehicle commands ----

void frmJin001::openVehicleForm(qint32 carNo) {
    const QString name = QStringLiteral("Syaryo");
    QPointer<QWidget> form = registeredWindow(name);
    if (!form) return;
    publishChoice();
    setPublic(name, form, "CarNo", carNo);
    tavro::showModal(form, this);
    if (publicFlag(name, form, "OKF")) {
        rereadVehicles();
        setPublic(name, form, "OKF", false);
    }
    bringBackChoice();
}

void frmJin001::rereadVehicles() {
    const qint32 kept = m_selSyaryo;
    ps_SetSyaryoItiran(m_selKokyaku);
    int row = 0;
    for (int r = 1; kept > 0 && r < vsF->rows(); ++r)
        if (cellNumber(vsF->textMatrix(r, kColVehicleId)) == kept) row = r;
    if (row > 0) {
        vsF->setRow(row);
        m_selSyaryo = g_SyaryoID = kept;
    } else {
        // A reading chooses nothing: with the vehicle chosen gone (or none chosen), none is.
        vsF->selectionModel()->clear();
        m_selSyaryo = g_SyaryoID = 0;
    }
}

bool frmJin001::event(QEvent* e) {
    // Back in front (a window over it closed, the toolbar's consoles among them): the chosen
    // customer's vehicles as they are stored now, and the choice the current selection again.
    // The customers the clerk sees are read again too: another program may have stored them.
    if (e->type() == QEvent::WindowActivate && !m_filling && !m_fillingVehicles) m_listed->followShown();
    if (e->type() == QEvent::WindowActivate && m_selKokyaku > 0 && !m_filling && !m_fillingVehicles) {
        if (customerStored(m_selKokyaku)) {
            rereadVehicles();
            publishChoice();
        } else {
            clearSelection();
        }
    }
    return QWidget::event(e);
}

void frmJin001::Command18_Click() { openVehicleForm(0); }

void frmJin001::Command19_Click() {
    if (m_selSyaryo <= 0) {
        tavro::MsgBox(QStringLiteral("車両が選択されていません！"), tavro::vbInformation, {}, this);
        return;
    }
    openVehicleForm(m_selSyaryo);
}

// ---- slips, balances, payments ----

void frmJin001::Command20_Click() {
    if (!customerChosen(kNoCustomer)) return;
    WaitCursor wait(this);
    showModeless(QStringLiteral("frm一覧"), this);
}

void frmJin001::Command17_Click() {
    if (!customerChosen(kNoCustomer)) return;
    WaitCursor wait(this);
    if (QWidget* w = registeredWindow(QStringLiteral("frm一覧請求"))) tavro::showModal(w, this);
    bringBackChoice();
}

void frmJin001::Command21_Click() {
    if (customerChosen(kChooseFirst)) showModeless(QStringLiteral("frm整備伝票"), this);
}

void frmJin001::Command9_Click() {
    if (!customerChosen(kChooseFirst)) return;
    // The payment window reads the current customer as it loads: the flag is up first.
    g_KokyakuActive = 1;
    QWidget* w = registeredWindow(QStringLiteral("Nyukin"));
    if (!w) {
        g_KokyakuActive = 0;
        return;
    }
    tavro::showModal(w, this);
    g_KokyakuActive = 0;
    raise();
    bringBackChoice();
}

void frmJin001::Command16_Click() { tavro::customers::openMap(Text4->text(), this); }

// ---- sorting ----

void frmJin001::sortList(bool ascending) {
    const int last = FGrid->rows() - 1;
    if (last < 1) return;
    const int c = std::max(FGrid->col(), 0);
    m_filling = true;
    FGrid->setRedraw(false);
    // Rows 1 to the last, by the current column. The grid keeps the current cell on its record.
    FGrid->sortRows(1, last, c, c, ascending);
    FGrid->setRedraw(true);
    // The selected customer stays selected, highlighted at its new row. With none selected,
    // none is selected after the sort either.
    highlightChosen(c);
    m_filling = false;
    FGrid->setFocus();
}

// The chosen customer's row is the highlighted one, so the row under the cursor is the one the
// buttons act on. Called while the list is being filled or sorted; false when the list does not
// show the chosen customer (or none is chosen).
bool frmJin001::highlightChosen(int col) {
    int r = 0;
    for (int i = 1; m_selKokyaku > 0 && i < FGrid->rows() && r == 0; ++i)
        if (cellNumber(FGrid->textMatrix(i, kColId)) == m_selKokyaku) r = i;
    if (r == 0) return false;
    if (FGrid->row() != r) FGrid->select(r, col, r, col);
    m_selRow = r;
    return true;
}

// ---- outputs ----

std::vector<tavro::handoff::AddressRecord> frmJin001::listedAddresses(bool postcard) const {
    std::vector<tavro::handoff::AddressRecord> records;
    const auto kind = postcard ? tavro::handoff::AddresseeKind::PostcardWithHousehold : tavro::handoff::AddresseeKind::Label;
    for (int r = 1; r < FGrid->rows(); ++r) {
        tavro::handoff::AddressRecord rec =
            tavro::handoff::addresseeRecord(kind, FGrid->textMatrix(r, kColPostal), FGrid->textMatrix(r, kColAddr1),
                                            FGrid->textMatrix(r, kColAddr2), FGrid->textMatrix(r, kColName2), FGrid->textMatrix(r, kColName));
        // The customer the card is for: the window it goes to follows it.
        rec.customer = FGrid->textMatrix(r, kColId).toInt();
        records.push_back(std::move(rec));
    }
    return records;
}

void frmJin001::printAddresses(bool postcard) {
    bool ok = false;
    {
        WaitCursor wait(this);
        ok = tavro::handoff::writeTempDatForPrinter(listedAddresses(postcard));
    }
    if (!ok) return;
    if (QWidget* w = registeredWindow(postcard ? QStringLiteral("FHAGAKI") : QStringLiteral("FTACK"))) tavro::showModal(w, this);
}

void frmJin001::Command10_Click() { printAddresses(true); }
void frmJin001::Command11_Click() { printAddresses(false); }

void frmJin001::Command12_Click() {
    if (FGrid->rows() <= 1) return;
    if (!tavro::handoff::writeListForPrint(QString(), *FGrid)) return;
    if (QWidget* w = registeredWindow(QStringLiteral("PrintAll"))) tavro::showModal(w, this);
}

void frmJin001::Command13_Click() {
    if (FGrid->rows() <= 1) return;
    puf_SaveGridCSV(cmDialog3, *FGrid, static_cast<qint16>(FGrid->cols()), FGrid->rows());
    update();
    FGrid->viewport()->update();
}

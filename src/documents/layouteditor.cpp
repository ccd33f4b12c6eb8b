#include "documents/layouteditor.h"

#include "common/entrywidgets.h"
#include "common/numberedit.h"
#include "customers/handedcustomer.h"
#include "customers/shownpair.h"
#include "documents/layoutdraw.h"
#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/inputmethod.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "platform/typedboxes.h"
#include "print/commondialog.h"
#include "print/drawmm.h"
#include "print/moduleprnter.h"
#include "print/picturebox.h"
#include "print/printer.h"
#include "print/textfit.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/sourcedlist.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QPageLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavro::layout {

namespace {

constexpr int kRestoreEntry = 999;  // item data of "元に戻す"
constexpr int kDefaultMargin = -3;   // the margin boxes of a layout that stores none

QString lineBreak() { return QStringLiteral("\r\n"); }

void reportDb(const char* procedure, const QString& action, const DbError& e) {
    MsgBox(QString::fromUtf8(procedure) + QStringLiteral("_Err:") + action + lineBreak() + e.description(),
           vbCritical);
}

QPushButton* button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

void applyPaper(Paper paper) {
    switch (paper) {
    case Paper::A4Portrait: pus_SetPaperA4(QStringLiteral("tate")); break;
    case Paper::A4Landscape: pus_SetPaperA4(QStringLiteral("yoko")); break;
    case Paper::B5Portrait: pus_SetPaperB5(QStringLiteral("tate")); break;
    case Paper::Current: break;
    }
}

QString LayoutEditor::userItemList() {
    return QStringLiteral("#1;自店名|#2;郵便番号|#3;住所|#4;代表者名|#5;電話番号|#6;FAX番号");
}

QString LayoutEditor::kindList(Generation generation) {
    return generation == Generation::Second
               ? QStringLiteral("#1;Title|#2;NumData|#3;Line|#4;Box|#5;ﾕｰｻﾞｰ項目|#6;Data|#7;Pic")
               : QStringLiteral("#1;Title|#2;Data|#3;Line|#4;Box|#5;ﾕｰｻﾞｰ項目");
}

LayoutEditor::LayoutEditor(const LayoutDocument& document, QWidget* parent)
    : QWidget(parent), m_doc(document) {
    setObjectName(QStringLiteral("LayoutEditor"));
    mDID = m_doc.firstLayout;
    mScale = m_doc.scale;
    build();
    m_header = std::make_unique<HeaderBoxes>(this, [this](const Header& h) {
        // This layout's header only: a value it does not have shows empty (a margin its default),
        // never the value of the layout shown before (which "基本更新" would then write into this one).
        m_nm = h.nm.value_or(QString());
        m_dbnm = h.dbnm.value_or(QString());
        m_dbdir = h.dbdir.value_or(QString());
        m_paper = h.paper.value_or(QString());
        m_orientation = h.orientation.value_or(QString());
        m_printer = h.printer.value_or(QString());
        Text1[0]->setText(h.top.value_or(QString::number(kDefaultMargin)));
        Text1[1]->setText(h.left.value_or(QString::number(kDefaultMargin)));
        showHeader();
    });
    m_header->bindEvery({ComboNM, TextDBNM, TextDBDIR, TextPAPER, TextHOUKOU, TextPRNNM, Text1[0], Text1[1]});
    listenToChanges(this, [this](const RecordChanges& changes) {
        if (m_store && changes.namesFile(m_store->fileName())) followStored();
        // The shop's own details as ﾕｰｻﾞｰ登録 stored them, on the row the clerk is on.
        if (changes.namesTable(QStringLiteral("自店マスター"))) {
            const int row = FGridKO->row(), col = FGridKO->col();
            ps_自店Get();
            if (row >= FGridKO->fixedRows() && row < FGridKO->rows()) FGridKO->select(row, col, row, col);
        }
    });
}

LayoutEditor::~LayoutEditor() = default;

void LayoutEditor::build() {
    auto* root = new QHBoxLayout(this);

    // The settings tab.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto* dataTab = new QWidget;
    auto* dl = new QVBoxLayout(dataTab);
    dl->addWidget(new QLabel(QStringLiteral("データ項目")));
    FGrid = new Grid(dataTab);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    dl->addWidget(FGrid, 3);
    dl->addWidget(new QLabel(QStringLiteral("ユーザー項目")));
    FGridKO = new Grid(dataTab);
    FGridKO->setObjectName(QStringLiteral("FGridKO"));
    dl->addWidget(FGridKO, 2);
    SSTab1->addTab(dataTab, QStringLiteral("印刷用データ項目"));

    auto* itemTab = new QWidget;
    auto* il = new QVBoxLayout(itemTab);
    vsFGrid = new Grid(itemTab);
    vsFGrid->setObjectName(QStringLiteral("vsFGrid"));
    vsFGrid->setEditable(true);
    vsFGrid->installEventFilter(this);
    il->addWidget(vsFGrid, 1);
    if (m_doc.printLayout > 0) {
        il->addWidget(new QLabel(QStringLiteral("印刷用項目")));
        PrnGrid = new Grid(itemTab);
        PrnGrid->setObjectName(QStringLiteral("PrnGrid"));
        PrnGrid->setEditable(true);
        il->addWidget(PrnGrid, 1);
    }
    auto* cmds = new QHBoxLayout;
    cmdSave = button(QStringLiteral("書式保存"), itemTab);
    cmdRead = button(QStringLiteral("書式読込"), itemTab);
    Command1 = button(QStringLiteral("行の挿入"), itemTab);
    Command4 = button(QStringLiteral("行の削除"), itemTab);
    Command9[0] = button(QStringLiteral("降順ｿｰﾄ"), itemTab);
    Command9[1] = button(QStringLiteral("昇順ｿｰﾄ"), itemTab);
    for (QPushButton* b : {cmdSave, cmdRead, Command1, Command4, Command9[0], Command9[1]}) cmds->addWidget(b);
    for (QPushButton* b : Command9) b->setVisible(m_doc.sortButtons);
    il->addLayout(cmds);
    SSTab1->addTab(itemTab, QStringLiteral("印刷書式設定"));

    auto* headTab = new QWidget;
    auto* hl = new QGridLayout(headTab);
    int r = 0;
    auto row = [&](const QString& caption, QWidget* w) {
        hl->addWidget(new QLabel(caption), r, 0);
        hl->addWidget(w, r, 1, 1, 2);
        ++r;
    };
    ComboNM = new QComboBox(headTab);
    ComboNM->setObjectName(QStringLiteral("ComboNM"));
    ComboNM->setEditable(true);
    ComboNM->setInsertPolicy(QComboBox::NoInsert);
    ComboNM->installEventFilter(this);
    if (ComboNM->lineEdit()) ComboNM->lineEdit()->installEventFilter(this);
    row(QStringLiteral("書式名"), ComboNM);
    auto readOnly = [&](QLineEdit*& box) {
        box = new QLineEdit(headTab);
        box->setReadOnly(true);
    };
    readOnly(TextDBNM);
    readOnly(TextDBDIR);
    readOnly(TextPAPER);
    readOnly(TextHOUKOU);
    row(QStringLiteral("ＤＢ名"), TextDBNM);
    row(QStringLiteral("ＤＢDir"), TextDBDIR);
    row(QStringLiteral("用紙名"), TextPAPER);
    row(QStringLiteral("印刷方向"), TextHOUKOU);
    TextPRNNM = new QComboBox(headTab);
    TextPRNNM->setObjectName(QStringLiteral("TextPRNNM"));
    TextPRNNM->setEditable(true);
    TextPRNNM->setInsertPolicy(QComboBox::NoInsert);
    row(QStringLiteral("プリンター名"), TextPRNNM);
    const bool second = m_doc.generation == Generation::Second;
    const bool margins = second || m_doc.liveMargins;
    const QString marginCaptions[2] = {QStringLiteral("上マージン"), QStringLiteral("左マージン")};
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new NumberEdit(headTab);
        Text1[i]->setCaption(marginCaptions[i]);
        Text1[i]->setText(QString::number(kDefaultMargin));
        VScroll1[i] = new QScrollBar(Qt::Vertical, headTab);
        VScroll1[i]->setRange(-100, 100);
        VScroll1[i]->setValue(kDefaultMargin);
        VScroll1[i]->setFixedHeight(Text1[i]->sizeHint().height());
        connect(VScroll1[i], &QScrollBar::valueChanged, this, [this, i] { VScroll1_Change(i); });
        hl->addWidget(new QLabel(marginCaptions[i]), r, 0);
        hl->addWidget(Text1[i], r, 1);
        hl->addWidget(VScroll1[i], r, 2);
        for (QWidget* w : {static_cast<QWidget*>(Text1[i]), static_cast<QWidget*>(VScroll1[i])}) w->setVisible(margins);
        ++r;
    }
    List1 = new QListWidget(headTab);
    List1->setObjectName(QStringLiteral("List1"));
    row(QStringLiteral("書式参照"), List1);
    if (!second) {
        // The first generation works on layout 1 alone, with one item list per file.
        List1->setVisible(false);
        hl->itemAtPosition(r - 1, 0)->widget()->setVisible(false);
        for (QWidget* w : std::initializer_list<QWidget*>{ComboNM, TextDBNM, TextDBDIR, TextPAPER, TextHOUKOU})
            w->setEnabled(false);
    }
    auto* headCmds = new QHBoxLayout;
    Command10 = button(QStringLiteral("基本更新"), headTab);
    Command11 = button(QStringLiteral("削除"), headTab);
    Command8 = button(m_doc.generation == Generation::Second ? QStringLiteral("非表示") : QStringLiteral("消す"), headTab);
    headCmds->addWidget(Command10);
    headCmds->addWidget(Command11);
    headCmds->addWidget(Command8);
    Command10->setVisible(second || m_doc.headerSave);
    Command11->setVisible(second);
    hl->addLayout(headCmds, r, 0, 1, 3);
    hl->setRowStretch(r + 1, 1);
    SSTab1->addTab(headTab, QStringLiteral("基本設定"));
    root->addWidget(SSTab1, 1);

    // The preview and the commands.
    auto* right = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    Command7 = button(QStringLiteral("書式設定"), this);
    Command6 = button(m_doc.printerSetupCaption, this);
    Command2 = button(QStringLiteral("印刷実行"), this);
    Command3 = button(QStringLiteral("戻る"), this);
    for (QPushButton* b : {Command7, Command6, Command2, Command3}) top->addWidget(b);
    Command7->setVisible(!m_doc.tabShown);
    right->addLayout(top);
    if (m_doc.customer != LayoutDocument::Customer::None) {
        auto* notice = new QLabel(this);
        right->addWidget(notice);
        m_customer = std::make_unique<customers::HandedCustomer>(this, notice, QList<QWidget*>{Command2},
                                                               QStringLiteral("この顧客の印刷はできません。"));
    }
    if (m_doc.customer == LayoutDocument::Customer::Console) {
        auto* notice = new QLabel(this);
        right->addWidget(notice);
        m_pair = std::make_unique<customers::ShownPair>(this, notice);
        QLabel* handedNotice = documents::handedNotice(this);
        right->addWidget(handedNotice);
        m_handed = documents::followSyakenHandOff(this, handedNotice);
        m_handed->followed = [this](int, const QList<int>& columns) { followHandedRecords(columns); };
    }
    Picture1 = new QScrollArea(this);
    picMain = new PictureBox;
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setBorderPixels(1);
    Picture1->setWidget(picMain);
    Picture1->setWidgetResizable(false);
    right->addWidget(Picture1, 1);
    root->addLayout(right, 1);
    SSTab1->setVisible(m_doc.tabShown);

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdRead, &QPushButton::clicked, this, [this] { cmdRead_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command9[0], &QPushButton::clicked, this, [this] { Command9_Click(0); });
    connect(Command9[1], &QPushButton::clicked, this, [this] { Command9_Click(1); });
    connect(ComboNM, &QComboBox::activated, this, [this](int i) { ComboNM_Click(i); });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (onClose) onClose();
        else if (window()) window()->close();
    });
    connect(vsFGrid, &Grid::afterEdit, this, [this](int row, int col) { vsFGrid_AfterEdit(row, col); });
}

// ---- opening and closing -------------------------------------------------------------------

bool LayoutEditor::Form_Load() {
    TextPRNNM->clear();
    // The first generation shows the stored name only, unless the document offers the printers.
    if (m_doc.generation == Generation::Second || m_doc.listPrinters)
        TextPRNNM->addItems(PrinterObject::installedPrinters());
    TextPRNNM->setCurrentIndex(-1);  // the layout's own printer, none until its header says
    TextPRNNM->setEditText(QString());

    try {
        m_store = LayoutStore::open(m_doc.layoutFile, m_doc.generation);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("書式ファイル %1 を開けません。").arg(m_doc.layoutFile) + lineBreak() + e.description(),
               vbCritical);
        return false;
    }
    const bool second = m_doc.generation == Generation::Second;
    // A first-generation window that saves its header works on layout 1 even before it has one.
    mDID = second || m_doc.headerSave ? m_doc.firstLayout : 0;
    ps_書式List();
    // The layouts offered follow the file, whichever window stores a layout.
    followLayouts(m_doc.layoutFile, [this] { return m_store.get(); }, ComboNM, List1, listEntries());
    ps_書式Get(m_doc.firstLayout);
    // A first layout that has been deleted is not taken up again with its old items.
    if (second) fallBackFromMissing();
    ps_自店Get();

    if (!loadHandOff()) {
        m_store.reset();
        return false;
    }
    ps_データ項目Set();
    preparePreview();
    ps_GridSet();
    ps_印刷設定Get();
    if (PrnGrid) ps_PrnGridLoad();
    // The data items an item offers are the captions of the hand-off the window shows.
    for (Grid* g : {vsFGrid, PrnGrid})
        if (g) SourcedList::follow(g, 7, ListSource::handOff(m_doc.handOffFile), [this, g] {
                // A row of the own-shop command offers the own-shop items instead (as its edit set them).
                const bool userItems = g->colComboList(7) == userItemList();
                ps_データ項目Set();
                return userItems ? userItemList() : m_dataItems;
            });
    ps_PrnPreview();
    m_settledItems = itemRows(*vsFGrid);
    return true;
}

void LayoutEditor::Form_Unload() { m_store.reset(); }

bool LayoutEditor::holdsTyping() const {
    vsFGrid->finishEdit();
    return itemRows(*vsFGrid) != m_settledItems;
}

bool LayoutEditor::mayGiveUpTypingTo(const QString& doing) {
    return mayGiveUpTyping(holdsTyping(), QStringLiteral("書式「%1」の項目").arg(m_nm), {}, QStringLiteral("保存していない"),
                           doing, this);
}

bool LayoutEditor::loadHandOff() {
    const QString handOff = appFile(m_doc.handOffFile);
    if (handOff.isEmpty() || !QFileInfo(handOff).isFile() || !FGrid->loadGrid(handOff)) {
        MsgBox(QStringLiteral("%1 を読み込めません。").arg(m_doc.handOffFile) + lineBreak() + FGrid->errorString(),
               vbCritical);
        return false;
    }
    // The console writes its current customer and car into the hand-off just before it opens the
    // window: what the hand-off took from them follows what they store.
    if (m_doc.customer == LayoutDocument::Customer::Console) {
        forCustomer(g_KokyakuCode);
        documents::takeSyakenHandOff(*m_handed, *FGrid, g_KokyakuCode, g_SyaryoID);
        m_pair->show(g_KokyakuCode, g_SyaryoID);
    }
    for (const QString& caption : m_doc.extraHandOffColumns) {
        FGrid->setCols(FGrid->cols() + 1);
        FGrid->setTextMatrix(0, FGrid->cols() - 1, caption);
    }
    return true;
}

void LayoutEditor::forCustomer(qint32 code) {
    if (m_customer) m_customer->take(code);
}

bool LayoutEditor::reloadHandOff() {
    if (!loadHandOff()) return false;
    SourcedList::refillAll(this, ListSource::handOff(m_doc.handOffFile));
    ps_PrnPreview();
    return true;
}

void LayoutEditor::preparePreview() {
    picMain->Cls();
    mScale = m_doc.scale;
    if (m_doc.previewWidthTwips > 0 && m_doc.previewHeightTwips > 0) {
        picMain->setWidth(m_doc.previewWidthTwips);
        picMain->setHeight(m_doc.previewHeightTwips);
        picMain->resetScale();
    } else {
        applyPaper(m_doc.previewPaper);
        pus_SetPrnPreview(*picMain, mScale);
    }
}

// ---- layouts --------------------------------------------------------------------------------

LayoutEntries LayoutEditor::listEntries() const {
    // The second generation's list offers the shipped items back ("元に戻す").
    if (m_doc.generation == Generation::Second) return {{QStringLiteral("元に戻す"), kRestoreEntry}};
    return {};
}

void LayoutEditor::ps_書式List() {
    if (!m_store) return;
    ComboNM->clear();
    List1->clear();
    try {
        fillLayouts(*m_store, ComboNM, List1, listEntries());
    } catch (const DbError& e) {
        reportDb("ps_書式List", QStringLiteral("データ読み込みができません"), e);
    }
    ComboNM->setCurrentIndex(ComboNM->count() > 0 ? 0 : -1);
    if (ComboNM->count() > 0) ComboNM->setEditText(ComboNM->itemText(0));
}

void LayoutEditor::ps_書式Get(qint32 number) {
    if (!m_store) return;
    std::optional<Header> h;
    try {
        h = m_store->header(number);
    } catch (const DbError& e) {
        reportDb("ps_書式Get", QStringLiteral("データ読み込みができません"), e);
        return;
    }
    if (!h) return;
    mDID = h->did;
    m_header->showStored(h, mDID);
}

void LayoutEditor::followStored() {
    m_header->followStored(*m_store, mDID);
    // The fixed print layout as stored now, whatever the item grid does (印刷実行 prints it), but
    // for each cell the clerk changed by hand since it was read: put back once the items are read.
    const QList<QStringList> handPrint = PrnGrid ? itemRows(*PrnGrid) : QList<QStringList>{};
    const QList<QStringList> readPrint = m_settledPrint;
    const auto keepHandEdits = qScopeGuard([&] {
        if (!PrnGrid) return;
        for (int r = 0; r < handPrint.size(); ++r)
            for (int c = 0; c < handPrint[r].size(); ++c) {
                if (r < readPrint.size() && c < readPrint[r].size() && readPrint[r][c] == handPrint[r][c]) continue;
                if (PrnGrid->rows() <= r + 1) PrnGrid->setRows(r + 2);
                PrnGrid->setTextMatrix(r + 1, c, handPrint[r][c]);
            }
    });
    ps_PrnGridLoad();
    if (holdsTyping()) return;
    // Items the clerk has not touched show what is stored now, the chosen cell kept.
    const int row = vsFGrid->row(), col = vsFGrid->col();
    ps_GridSet();
    ps_印刷設定Get();
    if (row > 0 && row < vsFGrid->rows()) vsFGrid->select(row, col, row, col);
    if (itemRows(*vsFGrid) == m_settledItems) return;
    itemsReloaded();
    ps_PrnPreview();
}

void LayoutEditor::showHeader() {
    ComboNM->setEditText(m_nm);
    TextDBNM->setText(m_dbnm);
    TextDBDIR->setText(m_dbdir);
    TextPAPER->setText(m_paper);
    TextHOUKOU->setText(m_orientation);
    TextPRNNM->setEditText(m_printer);
}

void LayoutEditor::fallBackFromMissing() {
    try {
        if (m_store->header(mDID)) return;
        const auto listed = m_store->list();
        if (!listed.empty()) {
            ps_書式Get(listed.front().did);
        } else {
            mDID = m_store->nextFreeNumber();
        }
    } catch (const DbError& e) {
        reportDb("ps_書式Get", QStringLiteral("データ読み込みができません"), e);
    }
}

void LayoutEditor::Command10_Click() {
    if (!m_store) return;
    // Only the boxes changed here (every box of a new layout): a value another window stored
    // since stays; an empty box keeps what is stored.
    HeaderInput in;
    try {
        const auto changed = m_header->toWrite(*m_store, mDID, this);
        if (!changed) return;  // the clerk keeps what another window stored; the typing stays
        in = *changed;
        m_store->saveHeader(in);
    } catch (const DbError& e) {
        reportDb("Command10_Click", QStringLiteral("データ登録ができません"), e);
        return;
    }
    ps_書式List();
    // The saved layout stays current, its own name in the name box (the list put the first
    // layout's there): a second "基本更新" writes this layout's name, not another's.
    const int i = ComboNM->findData(mDID);
    ComboNM->setCurrentIndex(i);
    ComboNM->setEditText(i >= 0 ? ComboNM->itemText(i) : in.nm.value_or(QString()));
    try {
        if (const auto stored = m_store->header(mDID)) m_header->showStored(stored, mDID);
    } catch (const DbError& e) {
        reportDb("ps_書式Get", QStringLiteral("データ読み込みができません"), e);
    }
}

void LayoutEditor::Command11_Click() {
    if (!m_store) return;
    // The question names the layout that goes: the one current, by its stored name.
    try {
        ShownRecord shown;
        for (const Listed& l : m_store->list())
            if (l.did == mDID) shown = ShownRecord::named(QStringLiteral("書式「%1」（No.%2）").arg(l.name).arg(mDID));
        RecordQuestion q;
        q.question = QStringLiteral("書式を削除しますか？");
        q.title = QStringLiteral("削除確認");
        q.buttons = vbYesNo + vbQuestion + vbDefaultButton2;
        q.nothingShown = QStringLiteral("削除する書式が登録されていません。");
        if (!mayActOnShown(shown, q, this)) return;
        m_store->deleteHeader(mDID);
    } catch (const DbError& e) {
        reportDb("Command11_Click", QStringLiteral("データ削除ができません"), e);
        return;
    }
    ps_書式List();
    // Layout 1 becomes current; when it is gone too, the first listed layout, or a new number:
    // the deleted layout's items, which stay in the file, are never written to again.
    mDID = 1;
    ps_書式Get(1);
    fallBackFromMissing();
    // The grid shows the items of the layout that is now current, so that a save keeps them.
    ps_データ項目Set();
    ps_GridSet();
    ps_印刷設定Get();
    itemsReloaded();
    ps_PrnPreview();
}

void LayoutEditor::fillItemGrid(Grid& grid, const QList<QStringList>& rows) {
    grid.setRedraw(false);
    for (int k = 1; k <= rows.size(); ++k) {
        if (grid.rows() <= k) grid.setRows(k + 1);
        const QStringList& cells = rows[k - 1];
        for (int c = 0; c < kGridCols && c < cells.size(); ++c)
            if (!cells[c].isEmpty()) grid.setTextMatrix(k, c, cells[c]);
    }
    grid.setRedraw(true);
}

void LayoutEditor::ps_印刷設定Get() {
    if (!m_store) return;
    try {
        fillItemGrid(*vsFGrid, m_store->items(mDID));
    } catch (const DbError& e) {
        reportDb("ps_印刷設定Get", QStringLiteral("データ読み込みができません"), e);
    }
}

bool LayoutEditor::ps_印刷設定Save() {
    if (!m_store) return false;
    // A place or size typed as anything but one number, or a direction that is no whole number,
    // is refused by name; nothing is stored.
    if (!itemNumbersFitOrSay(*vsFGrid)) return false;
    try {
        m_store->saveItems(mDID, itemRows(*vsFGrid));
    } catch (const DbError& e) {
        reportDb("ps_印刷設定Save", QStringLiteral("データ登録ができません"), e);
        return false;
    }
    return true;
}

// ---- editor ---------------------------------------------------------------------------------

QList<QStringList> LayoutEditor::itemRows(const Grid& items) {
    QList<QStringList> rows;
    for (int r = 1; r < items.rows(); ++r) rows << rowCells(items, r);
    return rows;
}

bool LayoutEditor::itemNumbersFitOrSay(const Grid& items) {
    QList<QStringList> rows = itemRows(items);
    // The first generation keeps no direction: its column is neither stored nor checked.
    if (m_doc.generation == Generation::First)
        for (QStringList& r : rows)
            if (r.size() > 9) r[9].clear();
    return numbersFitOrSay(numberCellsRefused(rows, rowCells(items, 0)), this);
}

QStringList LayoutEditor::rowCells(const Grid& grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid.cols(); ++c) cells << grid.textMatrix(row, c);
    return cells;
}

void LayoutEditor::prepareItemGrid(Grid& g) {
    const bool second = m_doc.generation == Generation::Second;
    g.setRedraw(false);
    g.clear();
    g.setRows(2);
    g.setCols(kGridCols);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.clear();
    const int widths2[] = {550, 1000, 800, 600, 600, 2500, 1500, 1500};
    const int widths1[] = {550, 600, 600, 600, 600, 2500, 1500, 1500};
    for (int c = 0; c < 8; ++c) g.setColWidth(c, second ? widths2[c] : widths1[c]);
    const QStringList captions = second ? QStringList{QStringLiteral("印刷"), QStringLiteral("上"), QStringLiteral("左"),
                                                      QStringLiteral("高さ"), QStringLiteral("幅"), QStringLiteral("文字"),
                                                      QStringLiteral("コマンド"), QStringLiteral("データ項目"), QString(),
                                                      QStringLiteral("Arreng")}
                                        : QStringList{QStringLiteral("印刷"), QStringLiteral("上"), QStringLiteral("左"),
                                                      QStringLiteral("高さ"), QStringLiteral("幅"), QStringLiteral("文字")};
    for (int c = 0; c < captions.size(); ++c) g.setTextMatrix(0, c, captions[c]);
    g.setColComboList(0, QStringLiteral("True|False"));
    g.setColComboList(6, kindList(m_doc.generation));
    g.setColComboList(7, m_dataItems);
    // The item's text takes the input method; its place, size and choices are numbers and codes.
    for (int c = 0; c < kGridCols; ++c) g.setColImeMode(c, c == 5 ? ImeMode::On : ImeMode::Off);
    for (const int c : {1, 2, 3, 4, 9}) g.setColDataType(c, Grid::Number);
    g.setRedraw(true);
    g.setRow(0);
}

void LayoutEditor::ps_GridSet() {
    // The print layout's grid is prepared only as it is filled again (ps_PrnGridLoad): emptied
    // here, a command that reads no items after it would leave the window printing nothing.
    prepareItemGrid(*vsFGrid);
}

void LayoutEditor::ps_PrnGridLoad() {
    if (!PrnGrid || !m_store) return;
    prepareItemGrid(*PrnGrid);
    try {
        fillItemGrid(*PrnGrid, m_store->items(m_doc.printLayout));
    } catch (const DbError& e) {
        reportDb("ps_PrnGridLoad", QStringLiteral("データ読み込みができません"), e);
    }
    m_settledPrint = itemRows(*PrnGrid);
}

void LayoutEditor::followHandedRecords(const QList<int>& columns) {
    if (columns.isEmpty()) return;
    for (const int c : columns)
        if (c < FGrid->cols() && FGrid->rows() > 1) FGrid->setTextMatrix(1, c, m_handed->value(0, c));
    if (afterFollow) afterFollow(columns);
    ps_PrnPreview();
}

void LayoutEditor::itemsReloaded() {
    m_settledItems = itemRows(*vsFGrid);
    if (PrnGrid) ps_PrnGridLoad();
    if (afterItemsReload) afterItemsReload();
}

void LayoutEditor::ps_データ項目Set() {
    QString list;
    for (int c = 1; c < FGrid->cols(); ++c)
        list += QStringLiteral("#%1;%2|").arg(c).arg(FGrid->textMatrix(0, c));
    m_dataItems = list;
}

void LayoutEditor::ps_自店Get() {
    Grid& g = *FGridKO;
    g.setRows(7);
    g.setCols(2);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.clear();
    g.setTextMatrix(0, 1, QStringLiteral("内　容"));
    g.setColWidth(1, 4500);
    static const char* const names[] = {"自店名", "郵便番号", "住所", "代表者名", "電話番号", "FAX番号"};
    for (int i = 0; i < 6; ++i) g.setTextMatrix(i + 1, 0, QString::fromUtf8(names[i]));
    try {
        auto db = Database::open(appFile(QString::fromLatin1(files::MainDb)), true);
        Recordset rs = db->table(QStringLiteral("自店マスター"));
        if (rs.eof()) return;
        auto put = [&](int row, const char* field, const QString& prefix, bool trim) {
            const QString f = QString::fromUtf8(field);
            if (rs.isNull(f)) return;
            QString v = rs[f].toString();
            if (v.isEmpty()) return;
            g.setTextMatrix(row, 1, prefix + (trim ? v.trimmed() : v));
        };
        put(1, "自店名", {}, false);
        put(2, "郵便番号", QStringLiteral("〒 "), true);
        put(3, "住所1", {}, true);
        put(4, "代表者名", QStringLiteral("代表 "), false);
        put(5, "電話番号", QStringLiteral("Tel "), false);
        put(6, "FAX番号", QStringLiteral("Fax "), false);
    } catch (const DbError& e) {
        reportDb("ps_自店Get", QStringLiteral("データ読み込みができません"), e);
    }
}

QStringList LayoutEditor::userItems() const {
    QStringList items;
    for (int r = 0; r < FGridKO->rows(); ++r) items << FGridKO->textMatrix(r, 1);
    return items;
}

void LayoutEditor::pf_書式NoGet(QComboBox* combo, const QString& name) {
    const QString wanted = name.trimmed();
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).trimmed() == wanted) {
            mDID = combo->itemData(i).toInt();
            return;
        }
    }
    if (!m_store) return;
    try {
        mDID = m_store->nextFreeNumber();
    } catch (const DbError& e) {
        reportDb("pf_書式NoGet", QStringLiteral("データ読み込みができません"), e);
    }
}

void LayoutEditor::ComboNM_Click(int index) {
    if (index < 0 || index >= ComboNM->count()) return;
    // The layout shown, chosen again (or its name passed through, as the box takes it on leaving),
    // is no change: the items stay as the clerk has them.
    if (ComboNM->itemData(index).toInt() == mDID) return;
    if (!mayGiveUpTypingTo(QStringLiteral("書式「%1」を表示します").arg(ComboNM->itemText(index)))) {
        // The layout shown stays, named as it was.
        ComboNM->setCurrentIndex(ComboNM->findData(mDID));
        ComboNM->setEditText(m_nm);
        return;
    }
    mDID = ComboNM->itemData(index).toInt();
    ps_書式Get(mDID);
    ps_データ項目Set();
    ps_GridSet();
    ps_印刷設定Get();
    itemsReloaded();
    ps_PrnPreview();
}

void LayoutEditor::ComboNM_LostFocus() {
    const QString text = ComboNM->currentText();
    if (!text.trimmed().isEmpty()) pf_書式NoGet(ComboNM, text);
}

void LayoutEditor::List1_Click() {
    QListWidgetItem* entry = List1->currentItem();
    if (!entry || !m_store) return;
    qint32 n = entry->data(Qt::UserRole).toInt();
    if (n > 998) n = mDID;
    if (!mayGiveUpTypingTo(QStringLiteral("「%1」の項目を読み込みます").arg(entry->text()))) return;
    try {
        const QList<QStringList> rows = m_store->items(n);
        if (rows.isEmpty()) return;
        ps_GridSet();
        fillItemGrid(*vsFGrid, rows);
    } catch (const DbError& e) {
        reportDb("List1_Click", QStringLiteral("データ読み込みができません"), e);
        return;
    }
    itemsReloaded();
    ps_PrnPreview();
}

void LayoutEditor::cmdRead_Click() {
    if (!mayGiveUpTypingTo(QStringLiteral("保存した項目を読み込みます"))) return;
    ps_GridSet();
    ps_印刷設定Get();
    itemsReloaded();
    ps_PrnPreview();
}

void LayoutEditor::cmdSave_Click() {
    // What cannot be stored is refused before the overwrite is asked.
    if (!itemNumbersFitOrSay(*vsFGrid)) return;
    if (MsgBox(QStringLiteral("現在の書式設定を上書き保存します。") + lineBreak() + QStringLiteral("よろしいですか？"),
               vbOKCancel + vbQuestion, {}, this) != vbOK)
        return;
    if (ps_印刷設定Save()) itemsReloaded();
}

void LayoutEditor::Command1_Click() {
    const int at = std::max(vsFGrid->row(), 1);
    vsFGrid->addItem(QString(), std::min(at, vsFGrid->rows()));
    markTypedByClerk(vsFGrid);  // the clerk's own edit of the items
}

void LayoutEditor::Command4_Click() {
    const int r = vsFGrid->row();
    if (r < 1 || r >= vsFGrid->rows()) {
        MsgBox(QStringLiteral("削除する行を一覧表から選択（マウスクリック）して、再度実行して下さい"), vbOKOnly + vbInformation,
               QStringLiteral("削除確認"), this);
        return;
    }
    vsFGrid->removeItem(r);
    markTypedByClerk(vsFGrid);
    ps_PrnPreview();
}

void LayoutEditor::Command9_Click(int index) {
    const int c = vsFGrid->col();
    if (c < 0 || vsFGrid->rows() < 3) return;
    vsFGrid->setVisible(false);
    vsFGrid->sortRows(1, vsFGrid->rows() - 1, c, c, index == 1);
    markTypedByClerk(vsFGrid);
    vsFGrid->setVisible(true);
    vsFGrid->setFocus();
}

void LayoutEditor::vsFGrid_AfterEdit(int row, int col) {
    const bool second = m_doc.generation == Generation::Second;
    if (second && vsFGrid->textMatrix(row, 6).isEmpty()) return;
    ps_PrnPreview();
    if (col == 6)
        vsFGrid->setColComboList(7, itemFromCells(rowCells(*vsFGrid, row)).com == 5 ? userItemList() : m_dataItems);
}

void LayoutEditor::VScroll1_Change(int index) {
    Text1[index]->setText(QString::number(VScroll1[index]->value()));
}

void LayoutEditor::Command8_Click() { SSTab1->setVisible(false); }
void LayoutEditor::Command7_Click() { SSTab1->setVisible(true); }

void LayoutEditor::Command6_Click() {
    CommonDialog dialog(this);
    puf_PrinterDialog(dialog);
}

bool LayoutEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vsFGrid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && vsFGrid->row() == vsFGrid->rows() - 1) {
            // A new item is printed unless the user says otherwise.
            vsFGrid->addItem(QStringLiteral("True"));
            markTypedByClerk(vsFGrid);
        }
    } else if ((watched == ComboNM || watched == ComboNM->lineEdit()) && event->type() == QEvent::FocusOut) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // Focus moving between the box and its own edit field is not leaving the box.
        if (fe->reason() != Qt::PopupFocusReason && !ComboNM->isAncestorOf(QApplication::focusWidget()) &&
            QApplication::focusWidget() != ComboNM)
            ComboNM_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- preview and print ----------------------------------------------------------------------

bool LayoutEditor::recordTicked(int row) const {
    if (FGrid->cellChecked(row, 0) == Grid::Checked) return true;
    const QString t = FGrid->textMatrix(row, 0).trimmed();
    return t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || (!t.isEmpty() && cellNumber(t) != 0);
}

void LayoutEditor::drawLayout(PrintTarget& target, const Grid& items, const QStringList& record, bool paper,
                              double top, double left, double rx, double ry) {
    const QStringList users = userItems();
    const bool second = m_doc.generation == Generation::Second;
    DrawPass pass;
    pass.paper = paper;
    pass.scale = paper ? 1 : mScale;
    pass.marginTop = top;
    pass.marginLeft = left;
    pass.rx = rx;
    pass.ry = ry;
    pass.generation = m_doc.generation;
    pass.printZeroText = m_doc.printZeroText;
    pass.record = &record;
    pass.userItems = &users;
    // The page in the items' millimetres: the target's page at its scale, less the margins.
    std::vector<QStringList> rows;
    for (int r = 1; r < items.rows(); ++r) rows.push_back(rowCells(items, r));
    const double pageW = puf_TwipToMm(target.ScaleWidth() / pass.scale) - (paper ? left : 0);
    const double pageH = puf_TwipToMm(target.ScaleHeight() / pass.scale) - (paper ? top : 0);
    const TextPlaces places = layoutPlaces(rows, pageW / (paper ? rx : 1), pageH / (paper ? ry : 1));
    pass.places = &places;
    for (int r = 1; r < items.rows(); ++r) {
        const QStringList cells = rowCells(items, r);
        if (!second) {
            // The first generation reads the flag as a truth value: a cell that holds none stops
            // the preview and is left out on paper.
            const QString flag = cells.value(0).trimmed();
            const bool truth = flag.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
                               flag.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 ||
                               isNumericValue(flag);
            if (!truth) {
                if (paper) continue;
                throw DrawError(QStringLiteral("印刷の欄が空です"));
            }
            if (!itemFromCells(cells).print || !itemFromCells(cells).valid()) continue;
        } else if (!drawable(cells)) {
            continue;
        }
        try {
            drawItem(target, cells, pass);
        } catch (const std::exception&) {
            // On paper an item whose data or user item does not exist prints nothing and the
            // rest prints; the preview stops (or, where the document says so, goes on).
            if (!paper && !m_doc.previewSilent) throw;
        }
    }
}

void LayoutEditor::ps_PrnPreview() {
    picMain->Cls();
    try {
        drawLayout(*picMain, *vsFGrid, rowCells(*FGrid, 1), false, 0, 0);
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("エラーが発生しました！") + lineBreak() + QStringLiteral("数値・コマンドを確認してください！！"),
               vbExclamation, {}, this);
    }
    picMain->update();
}

void LayoutEditor::Command2_Click() {
    // Nothing is printed for a customer deleted in another window, nor for a car gone to another
    // customer unless the clerk says so.
    if (m_customer && m_customer->refuses(QStringLiteral("印刷できません。"))) return;
    if (m_pair && !m_pair->mayActOn(QStringLiteral("印刷します"))) return;
    // The console's values as their records store them now; one the clerk typed there whose record
    // stores something else since is asked about.
    if (m_handed && !m_handed->mayActOn(QStringLiteral("印刷します"))) return;
    // The items printed: a place or size that is no number is refused by name before anything
    // is printed, as a save refuses it; never printed without the item.
    if (!itemNumbersFitOrSay(PrnGrid ? *PrnGrid : *vsFGrid)) return;
    if (MsgBox(m_doc.prepareText + lineBreak() + QStringLiteral("ＯＫで印刷を開始します。"), vbOKCancel + vbInformation,
               {}, this) != vbOK) {
        MsgBox(QStringLiteral("印刷を中止します。"), vbExclamation, {}, this);
        return;
    }
    PrinterObject& prn = printer();
    if (m_doc.printerByName) {
        const QString wanted = TextPRNNM->currentText();
        for (const QString& name : PrinterObject::installedPrinters()) {
            if (name == wanted) {
                prn.selectPrinter(name);
                break;
            }
        }
    }
    applyPaper(m_doc.printPaper);
    const bool second = m_doc.generation == Generation::Second;
    const bool margins = second || m_doc.liveMargins;
    const double top = margins ? Text1[0]->value().toDouble() : 0;
    const double left = margins ? Text1[1]->value().toDouble() : 0;
    double rx = 1, ry = 1;
    if (m_doc.scaleToPrintable) {
        // The printable area over the paper (1 where the whole paper is printable, as on PDF).
        const QPageLayout pl = prn.qprinter().pageLayout();
        const QRectF full = pl.fullRect(QPageLayout::Point);
        const QMarginsF m = pl.minimumMargins();
        if (full.width() > 0 && full.height() > 0) {
            rx = (full.width() - m.left() - m.right()) / full.width();
            ry = (full.height() - m.top() - m.bottom()) / full.height();
        }
    }
    const Grid& items = PrnGrid ? *PrnGrid : *vsFGrid;
    const int last = PrnGrid ? std::min(1, FGrid->rows() - 1) : FGrid->rows() - 1;
    int pages = 0;
    try {
        for (int r = 1; r <= last; ++r) {
            if (m_doc.tickedOnly && !recordTicked(r)) continue;
            if (pages > 0) prn.NewPage();
            drawLayout(prn, items, rowCells(*FGrid, r), true, top, left, rx, ry);
            ++pages;
        }
        if (pages > 0 && !prn.EndDoc()) pages = 0;
    } catch (const PrintError& e) {
        prn.KillDoc();
        MsgBox(QStringLiteral("印刷できませんでした。") + lineBreak() + e.description(), vbExclamation, {}, this);
        return;
    }
    if (pages > 0 && afterPrint) afterPrint();
}

}  // namespace tavro::layout

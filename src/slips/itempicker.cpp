/*
 * Picks names from the standard master, searched by the first kana of their readings, and copies
 * the ticked ones into the shop master editor's grid. Clicking a node of the kana tree runs a
 * prefix search with the node's key and the voiced forms from kanaPrefixes, and refills the result
 * grid. m_filled records the grid as filled, so rows typed afterwards are caught before a new
 * search or closing discards them. Copying writes into the editor held by Myfrm from row mRow plus
 * the insert offset, advances mRow and finishes. finish clears Myfrm, ends the dialog and calls
 * the subclass's unload callback; the two subclasses differ only in kind and caption.
 */
#include "slips/itempicker.h"

#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/recordcommand.h"
#include "shell/vbcommonfunctions.h"
#include "shell/windowregistry.h"
#include "slips/shopmastereditor.h"
#include "slips/slipgrid.h"
#include "slips/rowcommands.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sm = tavro::shopmaster;

namespace tavro::slips {

namespace {

// Columns of the result grid.
enum { kTick, kName, kName2, kPart, kPrice, kTax, kCost, kNote, kId, kCols };

// The kana index: row nodes with their letters (reading, shown text).
struct KanaRow {
    const char* text;
    const char* readings;
    const char* letters;
};
// Position j of readings is the key of the letter shown at position j of letters, so letters must
// hold at least as many characters as readings.
constexpr KanaRow kRows[] = {
    {"あ", "ｱｲｳｴｵ", "あいうえお"}, {"か", "ｶｷｸｹｺ", "かきくけこ"}, {"さ", "ｻｼｽｾｿ", "さしすせそ"},
    {"た", "ﾀﾁﾂﾃﾄ", "たちつてと"}, {"な", "ﾅﾆﾇﾈﾉ", "なにぬねの"}, {"は", "ﾊﾋﾌﾍﾎ", "はひふへほ"},
    {"ま", "ﾏﾐﾑﾒﾓ", "まみむめも"}, {"や", "ﾔﾕﾖ", "やゆよ"},       {"ら", "ﾗﾘﾙﾚﾛ", "らりるれろ"},
    {"わ", "ﾜ", "わ"},
};

}  // namespace

QIcon treePicture(const QString& file) {
    // A missing or unreadable image gives an empty icon; the tree is built either way.
    const QString path = appFile(QString::fromLatin1(files::DataDir) + u'/' + file);
    const QPixmap pixmap(path);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

QTreeWidgetItem* addKanaIndex(QTreeWidget* tree, const QIcon& open, const QIcon& closed, const QIcon& letterIcon) {
    // UserRole keys: "Root" for the root, "M0" to "M9" for the row nodes, one half-width kana for
    // each letter. chooseNode searches with whichever key the clicked node holds.
    auto* root = new QTreeWidgetItem(tree, QStringList{QStringLiteral("五十音別")});
    root->setData(0, Qt::UserRole, QStringLiteral("Root"));
    root->setIcon(0, open);
    for (int i = 0; i < int(std::size(kRows)); ++i) {
        auto* row = new QTreeWidgetItem(root, QStringList{QString::fromUtf8(kRows[i].text)});
        row->setData(0, Qt::UserRole, QStringLiteral("M%1").arg(i));
        row->setIcon(0, closed);
        const QString readings = QString::fromUtf8(kRows[i].readings), letters = QString::fromUtf8(kRows[i].letters);
        for (int j = 0; j < readings.size(); ++j) {
            auto* letter = new QTreeWidgetItem(row, QStringList{letters.mid(j, 1)});
            letter->setData(0, Qt::UserRole, readings.mid(j, 1));
            letter->setIcon(0, letterIcon);
        }
    }
    root->setExpanded(true);
    return root;
}

// Walks the whole tree in the iterator's order and returns the first item whose key matches, or
// null.
QTreeWidgetItem* treeNode(const QTreeWidget* tree, const QString& key) {
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
    return nullptr;
}

QStringList kanaPrefixes(const QString& key) {
    // An empty key searches ｱ. For example, ｶ gives ｶ and ｶﾞ, ﾊ gives ﾊ, ﾊﾞ and ﾊﾟ, and ｱ gives
    // only itself. A key longer than one character is passed alone.
    const QString k = key.isEmpty() ? QStringLiteral("ｱ") : key;
    QStringList out{k};
    static const QString voiced = QStringLiteral("ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ");
    static const QString halfVoiced = QStringLiteral("ﾊﾋﾌﾍﾎ");
    if (k.size() == 1 && voiced.contains(k)) out << k + QStringLiteral("ﾞ");
    if (k.size() == 1 && halfVoiced.contains(k)) out << k + QStringLiteral("ﾟ");
    return out;
}

void PickerGrid::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    // Down with no modifier on the last row first appends an empty row, so the base handler then
    // moves the cursor into it.
    if (event->key() == Qt::Key_Down && plain && currentIndex().isValid() && currentIndex().row() + 1 == rows())
        addItem(QString());
    Grid::keyPressEvent(event);
}

ItemPicker::ItemPicker(sm::Kind kind, const QString& caption, std::function<void()> unloadSelf, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_unload(std::move(unloadSelf)) {
    setModal(true);
    setWindowTitle(caption);

    tvTreeView = new QTreeWidget(this);
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    tvTreeView->setHeaderHidden(true);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    resultGrid = new PickerGrid(this);
    resultGrid->setObjectName(kind == sm::Kind::Labour ? QStringLiteral("vsF") : QStringLiteral("vsFGrid"));
    resultGrid->setEditable(true);
    Label1 = new QLabel(QStringLiteral("商品マスターで転記したい項目は先頭にチェック（マウスクリック）してください"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto button = [this](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    Command7 = button(QStringLiteral("挿入転記"), QStringLiteral("Command7"));
    Command6 = button(QStringLiteral("置換え転記"), QStringLiteral("Command6"));
    // The option frame writes m_insertOffset, which copy adds to mRow to find where the first name
    // goes.
    Frame1 = insertOptionFrame(this, Option1, &m_insertOffset);
    Command3 = button(QStringLiteral("終了"), QStringLiteral("Command3"));

    auto* right = new QVBoxLayout;
    right->addWidget(lblTitle);
    right->addWidget(resultGrid, 1);
    right->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command7);
    buttons->addWidget(Command6);
    buttons->addWidget(Frame1);
    buttons->addStretch();
    buttons->addWidget(Command3);
    right->addLayout(buttons);
    auto* body = new QHBoxLayout(this);
    body->addWidget(tvTreeView, 1);
    body->addLayout(right, 4);
    resize(900, 560);

    // Only a click searches; moving through the tree with the keyboard does not.
    connect(tvTreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { chooseNode(n); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    pus_CenterForm(this);
    // A missing or unreadable standard master is reported here; the picker then finds nothing.
    m_mst = sm::openStandardMaster(this);
    ps_KanaTreeSet();
    // Before the first search the grid shows its captions and one empty row.
    ps_項目GridSet();
}

ItemPicker::~ItemPicker() = default;

void ItemPicker::ps_KanaTreeSet() {
    tvTreeView->clear();
    addKanaIndex(tvTreeView, treePicture(QStringLiteral("open.bmp")), treePicture(QStringLiteral("closed.bmp")),
                 treePicture(QStringLiteral("leaf.bmp")));
}

QTreeWidgetItem* ItemPicker::node(const QString& key) const { return treeNode(tvTreeView, key); }

void ItemPicker::chooseNode(QTreeWidgetItem* n) {
    if (!n) return;
    QCoreApplication::processEvents();
    const QString key = n->data(0, Qt::UserRole).toString();
    const QString text = n->text(0);
    // A node with empty text does nothing. When typed rows are held and the user declines to drop
    // them, the selection returns to the node whose results are shown.
    if (!text.isEmpty() && !mayGiveUpTypingTo(QStringLiteral("「%1」を表示します").arg(text))) {
        // The node the typing was found under stays chosen.
        if (QTreeWidgetItem* shown = node(m_shownKey)) tvTreeView->setCurrentItem(shown);
        return;
    }
    lblTitle->setText(text);
    if (!text.isEmpty()) {
        // m_shownKey changes only when a search actually runs.
        m_shownKey = key;
        ps_KanaSearch(key.trimmed());
    }
}

QList<QStringList> ItemPicker::typedCells() const {
    // The tick column is left out, so ticking rows never counts as typing.
    return filledRows(*resultGrid, {kName, kName2, kPart, kPrice, kTax, kCost, kNote, kId});
}

bool ItemPicker::holdsTyping() const {
    // Open cell edits are committed first, so typedCells sees what is being typed.
    finishEditsIn(const_cast<ItemPicker*>(this));
    // Compared with the rows the last fill produced; after a bare reset m_filled is empty, so any
    // typed row counts.
    return typedCells() != m_filled;
}

bool ItemPicker::mayGiveUpTypingTo(const QString& doing) {
    if (!holdsTyping()) return true;
    const QString held = lblTitle->text().isEmpty() ? windowTitle() : QStringLiteral("%1「%2」").arg(windowTitle(), lblTitle->text());
    return giveUpTypingTo(held, {}, QStringLiteral("転記していない"), doing, this);
}

void ItemPicker::ps_項目GridSet() {
    Grid& g = *resultGrid;
    const bool labour = m_kind == sm::Kind::Labour;
    g.setRedraw(false);
    g.clear();
    g.setCols(kCols);
    // The caption row, fixed, plus one empty row.
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(0);
    struct Col {
        const char* caption;
        int width;
        bool hidden;
    };
    // For parts, the ID column is not hidden but is given a width of only 6.
    const Col cols[kCols] = {{"転記", 800, false},   {"作業名称", 4000, false}, {"名称２", 2200, true},
                             {"部位名", 1000, true}, {"単価", 1200, false},     {"税区分", 800, false},
                             {"原価", 1500, true},   {"摘要", 2500, true},      {"ID", labour ? 600 : 6, false}};
    for (int c = 0; c < kCols; ++c) {
        g.setTextMatrix(0, c, QString::fromUtf8(cols[c].caption));
        g.setColWidth(c, cols[c].width);
        g.setColHidden(c, cols[c].hidden);
    }
    g.setColDataType(kTick, Grid::Boolean);
    // The input method opens for the names and the note, and is off for the others.
    for (int c = 0; c < kCols; ++c)
        g.setColImeMode(c, c == kName || c == kName2 || c == kPart || c == kNote ? ImeMode::On : ImeMode::Off);
    setColumnFormat(g, kPrice, QStringLiteral("##,###,###"));
    // Labour lines pick their tax kind from a list. Parts lines instead format the cost and note
    // columns as numbers.
    if (labour) {
        g.setColComboList(kTax, QString::fromUtf8(kTaxKindList));
    } else {
        setColumnFormat(g, kCost, QStringLiteral("##,###,###"));
        setColumnFormat(g, kNote, QStringLiteral("##,###,###"));
    }
    g.setRedraw(true);
    m_filled.clear();
}

void ItemPicker::ps_KanaSearch(QString key) {
    // Each search starts from a reset grid, so earlier results and typing are dropped;
    // mayGiveUpTypingTo has already asked.
    ps_項目GridSet();
    if (!m_mst) return;
    QList<sm::StandardItem> found;
    try {
        found = sm::searchStandard(*m_mst, m_kind, kanaPrefixes(key));
    } catch (const DbError&) {
        return;  // a failed search leaves the empty grid
    }
    if (found.isEmpty()) return;
    const bool labour = m_kind == sm::Kind::Labour;
    qsizetype i = 0;
    // fillRows calls the callback until it returns false. Labour rows get the item's number in the
    // ID column and parts rows get its price; every other cell stays empty.
    resultGrid->fillRows([&](QStringList& cells) {
        if (i >= found.size()) return false;
        const sm::StandardItem& item = found[i++];
        cells[kName] = item.name;
        if (labour && !item.no.isNull()) cells[kId] = item.no.toString();
        if (!labour && !item.price.isNull()) cells[kPrice] = item.price.toString();
        return true;
    });
    // The fresh results become the baseline, so only changes made after this count as typing.
    m_filled = typedCells();
}

void ItemPicker::copy(bool insert) {
    ShopMasterEditor* editor = Myfrm;
    // With no master editor to take the names nothing is handed on: the window ends as by 終了.
    if (!editor) {
        Command3_Click();
        return;
    }
    Grid& target = *editor->vsFGrid;
    const Grid& g = *resultGrid;
    // For example, with mRow 3 and an offset of 1, rowToFill gets row 4 for the first ticked name.
    // Each following name goes after the row actually filled.
    int r = mRow + m_insertOffset;
    for (int s = g.fixedRows(); s < g.rows(); ++s) {
        // Only ticked rows are copied, and only their name, into column 2 of the editor's grid.
        if (g.cellChecked(s, kTick) != Grid::Checked) continue;
        const int row = rowToFill(target, r, insert);
        target.setTextMatrix(row, 2, g.textMatrix(s, kName));
        r = row + 1;
    }
    // mRow is left on the row after the last name copied. With nothing ticked, it becomes mRow
    // plus the offset.
    mRow = r;
    // The window closes even when nothing was ticked.
    finish();
}

void ItemPicker::Command7_Click() { copy(true); }

void ItemPicker::Command6_Click() { copy(false); }

void ItemPicker::Command3_Click() {
    if (mayGiveUpTypingTo(QStringLiteral("閉じます"))) finish();
}

// Escape and the close box go through the same check for unsaved typing as 終了.
void ItemPicker::reject() { Command3_Click(); }

void ItemPicker::finish() {
    // Myfrm is cleared and the dialog ended before the unload callback, which runs last.
    Myfrm = nullptr;
    done(0);
    if (m_unload) m_unload();
}

}  // namespace tavro::slips

// The labour picker: Kind::Labour, captioned 作業名一覧, unloading its own type.
frm工賃項目編集::frm工賃項目編集(QWidget* parent)
    : ItemPicker(tavro::shopmaster::Kind::Labour, QStringLiteral("作業名一覧"), [] { tavro::unload<frm工賃項目編集>(); },
                 parent) {
    setObjectName(QStringLiteral("frm工賃項目編集"));
}

// The parts picker: Kind::Parts, captioned 商品名追加編集, unloading its own type.
frm部品項目編集::frm部品項目編集(QWidget* parent)
    : ItemPicker(tavro::shopmaster::Kind::Parts, QStringLiteral("商品名追加編集"), [] { tavro::unload<frm部品項目編集>(); },
                 parent) {
    setObjectName(QStringLiteral("frm部品項目編集"));
}

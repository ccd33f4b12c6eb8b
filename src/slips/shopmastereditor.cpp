/*
 * Implements the labour and parts master editor windows on top of the shopmaster reads and
 * rewrites. The editor fills the classification list, loads the chosen classification's items into
 * the grid and stores them again with 登録. It can also hand ticked rows into the slip's line grid
 * through rowToFill and transferToSlip. mRow, fMode and slipGrid are references into each window
 * class's static inputs. m_storedRows, set on every read or store, is the baseline that
 * holdsTyping compares the grid against before anything discards typing. exec() loops through
 * classification-editor round trips, because Command5 unloads the showing instance and a fresh one
 * is shown after the classification editor closes.
 */
#include "slips/shopmastereditor.h"

#include "common/entrywidgets.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "platform/typedboxes.h"
#include "shell/globals.h"
#include "shell/screenlook.h"
#include "shell/sourcedlist.h"
#include "shell/vbcommonfunctions.h"
#include "shell/windowregistry.h"
#include "slips/bunrui.h"
#include "slips/frmseibidenpyou.h"
#include "slips/itempicker.h"
#include "slips/money.h"
#include "slips/rowcommands.h"
#include "slips/slipgrid.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace sm = tavro::shopmaster;

namespace tavro::slips {

namespace {

namespace lc = linecol;

// Columns of the item grid.
enum { kNo, kTick, kName, kPrice, kTax, kCols };

// money::taxKindOf takes a std::string, and QString::toStdString gives UTF-8.
std::string utf8(const QString& s) { return s.toStdString(); }

// autoDefault is off, so Enter typed in the grid or list does not click whichever button last had
// focus.
QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Only a window without a parent gets the owner. Qt::Dialog is added to its own flags so it stays
// a separate window rather than becoming a child widget drawn inside the owner.
void adopt(QWidget* w, QWidget* owner) {
    if (owner && !w->parentWidget()) w->setParent(owner, w->windowFlags() | Qt::Dialog);
}

// Example with fixedRows 1 and rows 5: insert with mRow 0 clamps to 1 and inserts there; insert
// with mRow 9 clamps to 5 and appends. Without insert, mRow 0 or 9 appends a row and returns 5.
int rowToFill(Grid& grid, int mRow, bool insert) {
    markTypedByClerk(&grid);  // a transfer the clerk asked for writes the row
    const int first = grid.fixedRows();
    if (insert) {
        const int r = std::clamp(mRow, first, grid.rows());
        grid.addItem(QString(), r);
        return r;
    }
    if (mRow >= first && mRow < grid.rows()) return mRow;
    grid.addItem(QString());
    return grid.rows() - 1;
}

// The toggled slots write through offset, so the int it points to must outlive the frame. Checking
// option 0 at the end also fires toggled, so the offset starts at 0 either way.
QGroupBox* insertOptionFrame(QWidget* owner, std::array<QRadioButton*, 2>& options, int* offset) {
    auto* frame = new QGroupBox(QStringLiteral("挿入転記の方法"), owner);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* box = new QVBoxLayout(frame);
    const QString captions[2] = {QStringLiteral("カレント行"), QStringLiteral("カレント行次")};
    for (int i = 0; i < 2; ++i) {
        options[i] = new QRadioButton(captions[i], frame);
        options[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        box->addWidget(options[i]);
        // toggled also fires on the option being switched off; only the one switched on writes its
        // index.
        QObject::connect(options[i], &QRadioButton::toggled, frame, [offset, i](bool on) {
            if (on) *offset = i;
        });
    }
    *offset = 0;
    options[0]->setChecked(true);
    return frame;
}

// Example: mRow 3 with insert and two items inserts rows 3 and 4 and returns 5, the row a
// following transfer continues at.
int transferToSlip(SlipLineGrid& slip, sm::Kind kind, const QList<TransferItem>& items, int mRow, bool insert) {
    const bool labour = kind == sm::Kind::Labour;
    for (const TransferItem& item : items) {
        const int r = rowToFill(slip, mRow, insert);
        // Each item follows the previous one. Without insert, an mRow past the last row makes
        // rowToFill append.
        mRow = r + 1;
        if (!labour) {
            slip.setTextMatrix(r, lc::PartsName, item.name);
            slip.setTextMatrix(r, lc::UnitPrice, item.price);
            slip.setTextMatrix(r, lc::TaxKind, item.taxKind);
            // 区分 "1" marks a parts line, and "0" below marks a labour line.
            slip.setTextMatrix(r, lc::Kind, QStringLiteral("1"));
            // A new unit price, as if typed: with a quantity on the row it makes the amount.
            slip.cellsWritten(r, r, lc::UnitPrice, lc::UnitPrice, SlipLineGrid::Written::Typed);
            continue;
        }
        // The quantity and unit price of a row that holds parts are the parts' own (the line
        // stores and prints them as 部品数量 × 部品単価 beside the parts amount): a labour item
        // replaces the labour side of the line and leaves them with the amount they make.
        const bool holdsParts =
            !slip.textMatrix(r, lc::PartsName).trimmed().isEmpty() || money::round(cellValue(slip, r, lc::Parts)) != 0;
        slip.setTextMatrix(r, lc::WorkName, item.name);
        slip.setTextMatrix(r, lc::Kind, QStringLiteral("0"));
        // The price read as every typed number is ("1,200" is 1200): none, 0 or a text that is not one
        // number gives the name and the line kind only.
        if (const TypedNumber price = typedGroupedNumber(item.price); !price.whole || price.value <= 0) continue;
        slip.setTextMatrix(r, lc::TaxKind, item.taxKind);
        // 数量 is set before the tax-kind check. An unknown tax kind therefore still leaves quantity
        // 1 with no amount.
        if (!holdsParts) slip.setTextMatrix(r, lc::Quantity, QStringLiteral("1"));
        const money::TaxKind tax = money::taxKindOf(utf8(item.taxKind.trimmed()));
        // A tax kind that taxKindOf does not know stops here. The row keeps name, tax kind and
        // quantity, and the slip does not work the line out.
        if (tax == money::TaxKind::Other) continue;
        // One of the price, tax included for a "内税" item: the slip works the line out. The
        // labour amount is the one written; a parts amount on the row keeps what it was typed as.
        if (!holdsParts) slip.setTextMatrix(r, lc::UnitPrice, item.price);
        slip.setTextMatrix(r, lc::Labour, item.price);
        // Every labour column touched is reported at once, so the slip recomputes the line a
        // single time.
        slip.cellsWritten(r, {lc::WorkName, lc::TaxKind, lc::Quantity, lc::UnitPrice, lc::Labour, lc::Kind},
                          SlipLineGrid::Written::WholeLine);
    }
    // This is the row after the last one written. For an empty items list it is the mRow passed
    // in.
    return mRow;
}

// ---- the window ----

ShopMasterEditor::ShopMasterEditor(sm::Kind kind, MasterEditorInputs& inputs, const Hooks& hooks, QWidget* parent)
    : QDialog(parent), mRow(inputs.mRow), fMode(inputs.fMode), slipGrid(inputs.slipGrid), m_kind(kind),
      m_hooks(hooks) {
    const bool labour = kind == sm::Kind::Labour;
    setModal(true);
    setWindowTitle(labour ? QStringLiteral("工賃マスター検索/編集") : QStringLiteral("部品参照/編集更新"));

    auto* listBox = new QVBoxLayout;
    listBox->addWidget(new QLabel(labour ? QStringLiteral("工賃分類") : QStringLiteral("部品分類コード"), this));
    // The object names differ by kind so the aliases l_KotinBunrui and l_BuhinBunrui name the same
    // list.
    l_Bunrui = new QListWidget(this);
    l_Bunrui->setObjectName(labour ? QStringLiteral("l_KotinBunrui") : QStringLiteral("l_BuhinBunrui"));
    listBox->addWidget(l_Bunrui, 1);
    Command5 = button(labour ? QStringLiteral("工賃分類編集") : QStringLiteral("部品分類編集"), QStringLiteral("Command5"), this);
    listBox->addWidget(Command5);

    auto* gridBox = new QVBoxLayout;
    vsFGrid = new NumberedGrid(this);
    vsFGrid->setObjectName(QStringLiteral("vsFGrid"));
    vsFGrid->setEditable(true);
    vsFGrid->setAppendedFirstCell(QStringLiteral(" "));
    gridBox->addWidget(vsFGrid, 1);
    auto* rowCommands = new QHBoxLayout;
    // The row command buttons reach the grid through the lambda each time they act, not through a
    // pointer captured when they were made.
    Command7 = addRowCommandButtons(this, rowCommands, [this] { return static_cast<Grid*>(vsFGrid); });
    rowCommands->addStretch();
    gridBox->addLayout(rowCommands);

    auto* side = new QVBoxLayout;
    Cmd登録 = button(QStringLiteral("登録"), QStringLiteral("Cmd登録"), this);
    Command1 = button(QStringLiteral("マスター参照"), QStringLiteral("Command1"), this);
    Command3 = button(QStringLiteral("置換え転記"), QStringLiteral("Command3"), this);
    // 挿入転記 keeps each window's own object name, Command6 for labour and Command4 for parts,
    // matching the reference aliases in the two subclasses.
    cmdInsert = button(QStringLiteral("挿入転記"), labour ? QStringLiteral("Command6") : QStringLiteral("Command4"), this);
    Frame1 = insertOptionFrame(this, Option1, &m_insertOffset);
    Command2 = button(QStringLiteral("戻る"), QStringLiteral("Command2"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{Cmd登録, Command1, Command3, cmdInsert, Frame1}) side->addWidget(w);
    side->addStretch();
    side->addWidget(Command2);

    auto* body = new QHBoxLayout(this);
    body->addLayout(listBox, 2);
    body->addLayout(gridBox, 7);
    body->addLayout(side, 2);
    resize(openingSize(this, QSize(1000, 560)));

    // Choosing is selecting (a click or an arrow key); the focus alone chooses nothing.
    connect(l_Bunrui, &QListWidget::itemSelectionChanged, this, [this] {
        // Refills and programmatic re-selections set m_listing, so they do not count as the clerk
        // choosing.
        if (!m_listing) l_Bunrui_Click();
    });
    connect(Cmd登録, &QPushButton::clicked, this, [this] { Cmd登録_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // The grid starts with its header only, and the list is read once here before following its
    // table.
    pus_CenterForm(this);
    ps_GridSet(0);
    ps_BunruiList();
    // The classifications as stored now, whoever stores them, the one chosen kept.
    SourcedList::follow(l_Bunrui, ListSource::table(sm::classificationTable(m_kind)), [this](QListWidget* l) {
        try {
            // With no database open the list is left unchanged.
            if (g_DB) listClassifications(l, sm::readClassifications(*g_DB, m_kind));
        } catch (const DbError&) {
            // the list stays as it is
        }
    });
}

ShopMasterEditor::~ShopMasterEditor() = default;

// Master mode is decided in the first showEvent, so before the first showing this can still name a
// slip grid.
SlipLineGrid* ShopMasterEditor::targetGrid() const {
    if (m_masterMode) return nullptr;
    // A grid the opener passed wins over the loaded slip editor.
    if (slipGrid) return slipGrid;
    // The slip editor that opened this window, as it stands (asking the registry for it is
    // opening it again).
    return isLoaded<frm整備伝票>() ? form<frm整備伝票>().vsFGrid : nullptr;
}

qint32 ShopMasterEditor::chosenCode() const {
    const QList<QListWidgetItem*> chosen = l_Bunrui->selectedItems();
    // The code is the UserRole data listClassifications stored, so 0 also results for an item
    // without data.
    return chosen.isEmpty() ? 0 : chosen.first()->data(Qt::UserRole).toInt();
}

bool ShopMasterEditor::chooseCode(qint32 code) {
    for (int i = 0; i < l_Bunrui->count(); ++i) {
        if (l_Bunrui->item(i)->data(Qt::UserRole).toInt() != code) continue;
        // setCurrentRow selects the row and so fires itemSelectionChanged. Callers that must not
        // trigger l_Bunrui_Click set m_listing around the call.
        l_Bunrui->setCurrentRow(i);
        return true;
    }
    return false;
}

// On a read failure the message is shown and the list is then emptied, because list stays empty.
void ShopMasterEditor::ps_BunruiList() {
    const qint32 chosen = chosenCode();
    QList<sm::Classification> list;
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        list = sm::readClassifications(*g_DB, m_kind);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("データ読み込みができません\r\n") + e.description(), vbExclamation, {}, this);
    }
    m_listing = true;
    listClassifications(l_Bunrui, list);
    // The earlier choice is kept only when its code is still in the list; otherwise nothing is
    // chosen.
    if (chosen > 0) chooseCode(chosen);
    m_listing = false;
}

void ShopMasterEditor::listClassifications(QListWidget* list, const QList<sm::Classification>& classifications) {
    list->clear();
    for (const auto& c : classifications) (new QListWidgetItem(c.name, list))->setData(Qt::UserRole, c.code);
}

// The grid has one header row, row 0 with the captions, and dataRows empty data rows; the No
// column is fixed.
void ShopMasterEditor::ps_GridSet(int dataRows) {
    const bool labour = m_kind == sm::Kind::Labour;
    Grid& g = *vsFGrid;
    g.setRedraw(false);
    g.clear();
    g.setCols(kCols);
    g.setRows(1 + dataRows);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const QString captions[kCols] = {QStringLiteral("No"), QStringLiteral("転記"),
                                     labour ? QStringLiteral("工賃名") : QStringLiteral("部品名"),
                                     labour ? QStringLiteral("工賃") : QStringLiteral("部品単価"), QStringLiteral("課税")};
    const int widths[kCols] = {800, 600, 3400, 1200, 800};
    for (int c = 0; c < kCols; ++c) {
        g.setTextMatrix(0, c, captions[c]);
        g.setColWidth(c, widths[c]);
    }
    g.setColDataType(kTick, Grid::Boolean);
    g.setColDataType(kPrice, Grid::Number);
    setColumnFormat(g, kPrice, QStringLiteral("###,###,###"));
    g.setColComboList(kTax, QString::fromUtf8(kTaxKindList));
    g.setColImeMode(kNo, ImeMode::Off);
    g.setColImeMode(kName, ImeMode::On);
    g.setColImeMode(kTax, ImeMode::Off);
    g.setRedraw(true);
}

void ShopMasterEditor::ps_ItemGet() {
    const qint32 code = chosenCode();
    // With no classification chosen, the grid and m_shownCode stay as they are.
    if (code <= 0) return;
    QList<sm::Item> items;
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        items = sm::readItems(*g_DB, m_kind, code);
    } catch (const DbError& e) {
        // After a read failure the grid shows one empty row and m_shownCode still becomes code, so
        // a save would replace that classification's items.
        MsgBox(QStringLiteral("データ読み込みができません\r\n") + e.description(), vbExclamation, {}, this);
    }
    // At least one data row is kept so the clerk has a row to type in when a classification has no
    // items.
    ps_GridSet(std::max<int>(1, int(items.size())));
    Grid& g = *vsFGrid;
    g.setRedraw(false);
    for (int k = 1; k <= items.size(); ++k) {
        const sm::Item& item = items[k - 1];
        g.setTextMatrix(k, kNo, QString::number(k));
        g.setCellChecked(k, kTick, Grid::Unchecked);
        // A Null column leaves its cell empty, which itemRows treats as nothing typed.
        if (!item.name.isNull()) g.setTextMatrix(k, kName, item.name.toString());
        if (!item.price.isNull()) g.setTextMatrix(k, kPrice, item.price.toString());
        if (!item.taxFlag.isNull()) g.setTextMatrix(k, kTax, sm::taxKindText(item.taxFlag));
    }
    g.setRedraw(true);
    // The baseline is taken after filling, so holdsTyping is false right after a read.
    m_storedRows = itemRows();
    m_shownCode = code;
}

void ShopMasterEditor::l_Bunrui_Click() {
    const qint32 code = chosenCode();
    // Re-choosing the classification already shown reloads nothing and keeps its typing.
    if (code <= 0 || code == m_shownCode) return;
    if (m_shownCode > 0) {
        // selectedItems is not empty here because chosenCode returned a code above 0.
        const QString doing = QStringLiteral("「%1」を表示します").arg(l_Bunrui->selectedItems().first()->text());
        if (!mayGiveUpTypingTo(doing)) {
            // The classification the typing belongs to stays chosen.
            m_listing = true;
            chooseCode(m_shownCode);
            m_listing = false;
            return;
        }
        ps_ItemGet();
        return;
    }
    // Items typed while no classification was chosen: kept, ticks and all, after the stored ones.
    finishEditsIn(this);
    QList<QStringList> typed;
    QList<bool> ticked;
    const Grid& g = *vsFGrid;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        const QStringList cells{g.textMatrix(r, kName), g.textMatrix(r, kPrice), g.textMatrix(r, kTax)};
        // Rows whose three cells are all blanks are dropped; a tick alone does not keep a row.
        if (std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.trimmed().isEmpty(); })) continue;
        typed << cells;
        ticked << (g.cellChecked(r, kTick) == Grid::Checked);
    }
    ps_ItemGet();
    if (typed.isEmpty()) return;
    Grid& shown = *vsFGrid;
    const QList<QStringList> stored = itemRows();
    // Example: 3 stored items put the typed rows from row 4, numbered 4 on. With no stored items,
    // ps_ItemGet's one blank row is row 1 and is overwritten.
    int r = shown.fixedRows() + int(stored.size());
    shown.setRedraw(false);
    // The appended rows are not in m_storedRows, so they count as typing until 登録 stores them.
    shown.setRows(r + int(typed.size()));
    for (int k = 0; k < typed.size(); ++k, ++r) {
        shown.setTextMatrix(r, kNo, QString::number(r));
        shown.setCellChecked(r, kTick, ticked[k] ? Grid::Checked : Grid::Unchecked);
        shown.setTextMatrix(r, kName, typed[k][0]);
        shown.setTextMatrix(r, kPrice, typed[k][1]);
        shown.setTextMatrix(r, kTax, typed[k][2]);
    }
    shown.setRedraw(true);
}

QList<QStringList> ShopMasterEditor::itemRows() const {
    // Only name, price and tax kind are compared, so ticking or renumbering rows is not typing.
    return filledRows(*vsFGrid, {kName, kPrice, kTax});
}

bool ShopMasterEditor::holdsTyping() const {
    // finishEditsIn needs a non-const window, and committing the edit is what makes a cell still
    // being edited count.
    finishEditsIn(const_cast<ShopMasterEditor*>(this));
    return itemRows() != m_storedRows;
}

bool ShopMasterEditor::mayGiveUpTypingTo(const QString& doing) {
    if (!holdsTyping()) return true;
    QString className;
    // The shown classification's name is added only when one is shown. For typing done before any
    // choice, the text names just the kind.
    for (int i = 0; i < l_Bunrui->count(); ++i)
        if (m_shownCode > 0 && l_Bunrui->item(i)->data(Qt::UserRole).toInt() == m_shownCode)
            className = QStringLiteral("「%1」").arg(l_Bunrui->item(i)->text());
    const QString held = QStringLiteral("%1%2の項目").arg(m_kind == sm::Kind::Labour ? QStringLiteral("工賃分類") : QStringLiteral("部品分類"), className);
    return giveUpTypingTo(held, {}, QStringLiteral("登録していない"), doing, this);
}

// Every grid row is passed, blank ones included, because rewriteItems stores row r at 表示位置 r and
// skips rows without a name.
void ShopMasterEditor::Cmd登録_Click() {
    const qint32 code = chosenCode();
    if (code <= 0) {
        MsgBox(QStringLiteral("分類が選択されていません。\r\n分類を選んでから登録してください。"), vbInformation, {}, this);
        return;
    }
    const Grid& g = *vsFGrid;
    QList<sm::ItemRow> rows;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        rows.push_back({g.textMatrix(r, kName), g.textMatrix(r, kPrice), g.textMatrix(r, kTax)});
    // A price is one amount: the others are named, and nothing is stored.
    if (!numbersFitOrSay(sm::refusedPrices(m_kind, rows), this)) return;
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        sm::rewriteItems(*g_DB, m_kind, code, rows);
    } catch (const DbError&) {
        MsgBox(QStringLiteral("データ更新でエラーがでました！"), vbInformation, {}, this);
        // On a failed store m_storedRows stays as it was, so the typing still counts as unstored.
        return;
    }
    // The baseline becomes what was just stored, so closing afterwards asks nothing.
    m_storedRows = itemRows();
    MsgBox(QStringLiteral("データ更新が終了しました"), vbInformation, {}, this);
    l_Bunrui->setFocus();
}

void ShopMasterEditor::Command5_Click() {
    // This window goes while the classifications are edited, and comes back read afresh: items
    // typed and not stored are given up only when the clerk says so (No the default).
    if (!mayGiveUpTypingTo(QStringLiteral("%1を開きます").arg(Command5->text()))) return;
    // The result code tells exec() to run the classification editor. unload then removes this
    // instance, which exec() tracks through a QPointer.
    done(OpenClassificationEditor);
    m_hooks.unload();
}

void ShopMasterEditor::Command1_Click() {
    // The picker writes into this window's grid from the grid's current row.
    m_hooks.picker(*this);
    // Only the labour grid is renumbered after the picker closes.
    if (m_kind == sm::Kind::Labour) ps_RowNoSet(*vsFGrid);
}

// Without a target grid this only closes after asking over typing; nothing is transferred.
void ShopMasterEditor::transfer(bool insert) {
    if (SlipLineGrid* slip = targetGrid()) {
        QList<TransferItem> items;
        const Grid& g = *vsFGrid;
        RefusedNumbers refused;
        for (int r = g.fixedRows(); r < g.rows(); ++r) {
            // Only ticked rows go to the slip.
            if (g.cellChecked(r, kTick) != Grid::Checked) continue;
            items.push_back({g.textMatrix(r, kName), g.textMatrix(r, kPrice), g.textMatrix(r, kTax)});
            // A price goes to the slip as one number, as a store takes it, or not at all.
            if (!typedGroupedNumber(items.back().price).whole)
                refused.notNumbers << QStringLiteral("%1行目の%2").arg(r).arg(g.textMatrix(0, kPrice));
        }
        // Prices are checked before asking over typing, so a refused price leaves the window open
        // with its typing intact.
        if (!numbersFitOrSay(refused, this)) return;
        // The items go to the slip as typed; the master keeps them only as stored.
        if (!mayGiveUpTypingTo(QStringLiteral("転記して閉じます"))) return;
        // Example: mRow 4 with カレント行次 inserts from row 5. The returned row is stored in the
        // class-wide mRow, so the next opening continues after the rows written.
        mRow = transferToSlip(*slip, m_kind, items, insert ? mRow + m_insertOffset : mRow, insert);
    } else if (!mayGiveUpTypingTo(QStringLiteral("閉じます"))) {
        return;
    }
    // done ends the showing and unload drops the instance, so the next opening builds it afresh.
    done(0);
    m_hooks.unload();
}

void ShopMasterEditor::Command3_Click() { transfer(false); }

void ShopMasterEditor::cmdInsert_Click() { transfer(true); }

void ShopMasterEditor::Command2_Click() {
    if (!mayGiveUpTypingTo(QStringLiteral("閉じます"))) return;
    done(0);
    m_hooks.unload();
}

// Refusing to give up the typing keeps the dialog open, because QDialog::reject is not reached.
void ShopMasterEditor::reject() {
    if (!mayGiveUpTypingTo(QStringLiteral("閉じます"))) return;
    QDialog::reject();
}

void ShopMasterEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing decides the mode and which controls are offered.
    if (m_shown) return;
    m_shown = true;
    if (fMode == 1) {
        // fMode is class-wide, so it is cleared here. Otherwise a later opening from the slip
        // editor would also start in master mode.
        fMode = 0;
        m_masterMode = true;
    }
    // Transfers are offered only where there is a slip to take them.
    const bool offer = targetGrid() != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Command3, cmdInsert}) w->setVisible(offer);
}

bool ShopMasterEditor::event(QEvent* event) {
    // Only the parts window re-reads its classifications each time it is activated; ps_BunruiList
    // keeps the chosen entry.
    if (event->type() == QEvent::WindowActivate && m_kind == sm::Kind::Parts) ps_BunruiList();
    return QDialog::event(event);
}

int ShopMasterEditor::exec() {
    // This instance goes when the classification editor is asked for: what the round trips need
    // is taken first.
    const Hooks hooks = m_hooks;
    // The owner is held in a QPointer so a deleted owner reads as null instead of dangling.
    const QPointer<QWidget> owner = parentWidget();
    // This instance is unloaded during a round trip, and the QPointer turns null instead of
    // dangling.
    QPointer<ShopMasterEditor> shown = this;
    int result = QDialog::exec();
    bool master = shown && shown->m_masterMode;
    while (result == OpenClassificationEditor) {
        // Any result other than 1, including 0 when the editor is not registered, ends the round
        // trips. The last result, OpenClassificationEditor, is then returned.
        if (hooks.classificationEditor(owner) != 1) break;
        ShopMasterEditor& next = hooks.fresh();
        adopt(&next, owner);
        // Master mode reaches the fresh instance through fMode, which its first showEvent turns
        // into m_masterMode.
        if (master) next.fMode = 1;
        shown = &next;
        // QDialog::exec is called directly so the fresh instance does not start a nested
        // round-trip loop of its own.
        result = next.QDialog::exec();
        master = shown && shown->m_masterMode;
    }
    // However the showing ended, the next opening makes the window afresh.
    hooks.unload();
    return result;
}

}  // namespace tavro::slips

// ---- the two windows ----

namespace {

using tavro::slips::ShopMasterEditor;

template <class Editor, class Picker>
ShopMasterEditor::Hooks hooksOf(const char* classes) {
    ShopMasterEditor::Hooks h;
    h.unload = [] { tavro::unload<Editor>(); };
    h.fresh = []() -> ShopMasterEditor& { return tavro::form<Editor>(); };
    // The classification editor as the program registers it, shown modally over the owner.
    h.classificationEditor = [name = QString::fromUtf8(classes)](QWidget* owner) {
        const tavro::WindowEntry* e = tavro::findWindow(name);
        auto* editor = qobject_cast<QDialog*>(e && e->instance ? e->instance() : nullptr);
        // A missing entry, a missing factory or an instance that is not a QDialog gives 0, which
        // ends exec()'s loop.
        if (!editor) return 0;
        tavro::slips::adopt(editor, owner);
        const int result = editor->exec();
        // The editor is unloaded after each showing so every round trip starts it afresh.
        if (e->unload) e->unload();
        return result;
    };
    h.picker = [](ShopMasterEditor& self) {
        Picker& picker = tavro::form<Picker>();
        // The picker is told which editor and which grid row to fill.
        picker.Myfrm = &self;
        picker.mRow = self.vsFGrid->row();
        tavro::slips::adopt(&picker, &self);
        picker.exec();
        tavro::unload<Picker>();
    };
    return h;
}

void setInput(tavro::slips::MasterEditorInputs& in, const QString& field, const QVariant& value) {
    // Unknown field names are ignored. A slipGrid value that is not a SlipLineGrid stores null,
    // which makes targetGrid fall back to the loaded slip editor.
    if (field == QLatin1String("fMode")) in.fMode = qint16(value.toInt());
    else if (field == QLatin1String("mRow")) in.mRow = value.toInt();
    else if (field == QLatin1String("slipGrid")) in.slipGrid = qobject_cast<tavro::slips::SlipLineGrid*>(value.value<QObject*>());
}

}  // namespace

frm工賃参照::frm工賃参照(QWidget* parent)
    : ShopMasterEditor(tavro::shopmaster::Kind::Labour, inputs, hooksOf<frm工賃参照, frm工賃項目編集>("KotinBunrui"), parent) {
    setObjectName(QStringLiteral("frm工賃参照"));
}

frm部品参照::frm部品参照(QWidget* parent)
    : ShopMasterEditor(tavro::shopmaster::Kind::Parts, inputs, hooksOf<frm部品参照, frm部品項目編集>("BuhinBunrui"), parent) {
    setObjectName(QStringLiteral("frm部品参照"));
}

namespace tavro {

void registerShopMasterWindows() {
    WindowEntry labour = formEntry<frm工賃参照>(false);
    // The set hook writes into the class's static inputs, not into an instance, so values set
    // before the window is made take effect when it is made.
    labour.set = [](const QString& f, const QVariant& v) { setInput(frm工賃参照::inputs, f, v); };
    registerWindow(QStringLiteral("frm工賃参照"), std::move(labour));
    WindowEntry parts = formEntry<frm部品参照>(false);
    parts.set = [](const QString& f, const QVariant& v) { setInput(frm部品参照::inputs, f, v); };
    registerWindow(QStringLiteral("frm部品参照"), std::move(parts));
    // The classification editors and the standard-item pickers the two editors open.
    registerWindow(QStringLiteral("KotinBunrui"), formEntry<KotinBunrui>());
    registerWindow(QStringLiteral("BuhinBunrui"), formEntry<BuhinBunrui>());
    registerWindow(QStringLiteral("frm工賃項目編集"), formEntry<frm工賃項目編集>());
    registerWindow(QStringLiteral("frm部品項目編集"), formEntry<frm部品項目編集>());
}

}  // namespace tavro

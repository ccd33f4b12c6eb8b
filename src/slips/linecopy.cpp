/*
 * Lists every customer under a kana index tree with that customer's slips beneath them, newest
 * first. Clicking a slip loads its stored lines into a grid with a tick box per row. 挿入転記 and
 * 置換え転記 copy the ticked lines into the open frm整備伝票 line grid, starting at mRow plus the offset
 * set by the option frame, and then close the window. m_typed runs parallel to the grid's data
 * rows and holds each line's tax-included amounts for the copy. registerLineCopy lets other
 * windows set mRow by name before opening the window.
 */
#include "slips/linecopy.h"

#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/vbcommonfunctions.h"
#include "shell/windowregistry.h"
#include "slips/frmseibidenpyou.h"
#include "slips/itempicker.h"
#include "slips/money.h"
#include "slips/shopmastereditor.h"
#include "slips/slipgrid.h"
#include "slips/sliplists.h"
#include "slips/slipstore.h"
#include "shell/screenlook.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

using namespace tavro;
using namespace tavro::slips;

namespace {

namespace lc = linecol;

// Caption of the extra index row and group for customers whose reading matches no index letter; it
// is also the group's key.
const QString kNoReading = QStringLiteral("ｶﾅ未登録");

// A null field gives no value; otherwise the value is whatever money::leadingNumber reads from the
// start of the field's text.
std::optional<money::Decimal> number(const Cursor& c, int i) {
    if (c.isNull(i)) return std::nullopt;
    return money::leadingNumber(c.text(i).toStdString());
}

// The same reading, rounded by money::round to whole yen.
std::optional<money::Yen> yen(const Cursor& c, int i) {
    const auto d = number(c, i);
    return d ? std::optional<money::Yen>(money::round(*d)) : std::nullopt;
}

QString decimalText(const money::Decimal& d) { return QString::fromStdString(money::toText(d)); }

// Indexes of the fields in the order lineFields selects them, so the two must change together; the
// last two selected fields have no entry here and are read by name.
enum { Qty, Price, WorkName, Labour, WorkFlag, PartsName, Parts, PartsFlag, PartsClass, WorkClass, Tax, Total };
// (A database not yet brought up to date has no 工賃消費税額: the line reads as one of older data.)
QString lineFields(Database& db) {
    // Selecting NULL under the same name keeps the column count and the name lookups the same on
    // either kind of database.
    return QStringLiteral("部品数量, 部品単価, 工賃名, 工賃, 工賃課税フラグ, 部品名, 部品金額, 部品課税フラグ, 部品分類名, "
                          "工賃分類名, 消費税額, 合計金額, %1, 工賃分類CD")
        .arg(storesLabourTax(db) ? QStringLiteral("工賃消費税額") : QStringLiteral("NULL AS 工賃消費税額"));
}

// One stored line as the slip's line grid shows it (columns 0 to 19).
QStringList lineCells(const Cursor& c) {
    // Every cell starts empty, so anything not set below shows blank; a zero or null quantity or
    // unit price is left blank too.
    QStringList cells(lc::Count);
    for (const auto& [field, col] : {std::pair{int(Qty), int(lc::Quantity)}, std::pair{int(Price), int(lc::UnitPrice)}})
        if (const auto v = number(c, field); v && !v->isZero()) cells[col] = decimalText(*v);
    const QString work = c.text(WorkName), parts = c.text(PartsName);
    // A name of only blanks counts as none, and then that side's amount and tax flag are ignored.
    const bool hasWork = !work.trimmed().isEmpty(), hasParts = !parts.trimmed().isEmpty();
    money::Yen w = 0, p = 0;
    // The parts flag is read after the work flag, so when a line has both, the parts flag wins.
    std::optional<int> flag;
    if (hasWork) {
        cells[lc::WorkName] = work;
        // Discounts are negative amounts and are kept.
        if (const auto v = number(c, Labour); v && !v->isZero()) {
            cells[lc::Labour] = decimalText(*v);
            w = money::round(*v);
        }
        if (const auto f = yen(c, WorkFlag)) flag = int(*f);
    }
    if (hasParts) {
        cells[lc::PartsName] = parts;
        if (const auto v = number(c, Parts); v && !v->isZero()) {
            cells[lc::Parts] = decimalText(*v);
            p = money::round(*v);
        }
        if (const auto f = yen(c, PartsFlag)) flag = int(*f);
    }
    if (flag) {
        // An unknown flag gives no text and the tax-kind cell stays blank.
        if (const auto text = money::taxKindText(*flag))
            cells[lc::TaxKind] = QString::fromUtf8(text->data(), qsizetype(text->size()));
    }
    // Tax and total are shown only when the line has a non-zero labour or parts amount; they are
    // worked out from the flag, both amounts, the stored tax and total, and the current rate.
    if (w != 0 || p != 0) {
        const money::LineMoney m = storedLineMoney(flag, w, p, yen(c, Tax), yen(c, Total), g_TaxRate);
        cells[lc::Tax] = QString::number(m.tax);
        cells[lc::Total] = QString::number(m.total);
    }
    // The parts class name goes to the Cost column and the work class name to the Remarks column,
    // as the copy carries them.
    if (!c.isNull(PartsClass)) cells[lc::Cost] = c.text(PartsClass);
    if (!c.isNull(WorkClass)) cells[lc::Remarks] = c.text(WorkClass);
    return cells;
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Without auto-default, a button that has focus does not become the dialog's default for
    // Enter.
    b->setAutoDefault(false);
    return b;
}

// One slip under a customer: its number, and its caption of date and work name.
struct SlipNode {
    qint64 number;
    QString text;
};

}  // namespace

// The grid is prepared here so the window has columns before its first show; each show prepares it
// again.
frm顧客見積項目参照::frm顧客見積項目参照(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm顧客見積項目参照"));
    setWindowTitle(QStringLiteral("顧客別見積項目参照"));

    auto* treeFrame = new QGroupBox(QStringLiteral("顧客一覧"), this);
    tvTreeView = new QTreeWidget(treeFrame);
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    tvTreeView->setHeaderHidden(true);
    (new QVBoxLayout(treeFrame))->addWidget(tvTreeView);

    auto* gridFrame = new QGroupBox(QStringLiteral("選択伝票　の　内容"), this);
    vsFGrid = new Grid(gridFrame);
    vsFGrid->setObjectName(QStringLiteral("vsFGrid"));
    (new QVBoxLayout(gridFrame))->addWidget(vsFGrid);

    Label1 = new QLabel(QStringLiteral("転記したい項目は先頭にチェック（マウスクリック）してください"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The frame receives the address of m_insertOffset, which copy adds to mRow before it writes.
    Frame1 = insertOptionFrame(this, Option1, &m_insertOffset);
    Command7 = button(QStringLiteral("挿入転記"), QStringLiteral("Command7"), this);
    Command6 = button(QStringLiteral("置換え転記"), QStringLiteral("Command6"), this);
    Command3 = button(QStringLiteral("終了"), QStringLiteral("Command3"), this);
    Command2 = button(QStringLiteral("商品マスター更新"), QStringLiteral("Command2"), this);

    auto* right = new QVBoxLayout;
    right->addWidget(gridFrame, 1);
    right->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command7);
    buttons->addWidget(Command6);
    buttons->addWidget(Frame1);
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    right->addLayout(buttons);
    auto* body = new QHBoxLayout(this);
    body->addWidget(treeFrame, 2);
    body->addLayout(right, 5);
    resize(tavro::openingSize(this, QSize(1200, 640)));

    connect(tvTreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { chooseNode(n); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    prepareGrid();
}

// Shows started by the window system, such as a restore, are skipped. Every other show re-centres
// the window, resets the option to its first choice with a zero offset, rereads the tree from the
// database and empties the grid.
void frm顧客見積項目参照::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    pus_CenterForm(this);
    Option1[0]->setChecked(true);
    m_insertOffset = 0;
    ps_伝票TreeSet();
    prepareGrid();
}

// m_typed is cleared with the grid so the two stay parallel. Two rows with one fixed give a header
// and one blank line, and only the tick column can be edited.
void frm顧客見積項目参照::prepareGrid() {
    // The slip's own line grid, with a tick box per row in column 0.
    m_typed.clear();
    Grid& g = *vsFGrid;
    g.setRedraw(false);
    g.clear();
    g.setCols(lc::Count);
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(0);
    setLineColumns(g);
    g.setTextMatrix(0, lc::No, QStringLiteral("転記"));
    g.setColDataType(lc::No, Grid::Boolean);
    g.setEditable(true);
    for (int c = lc::No + 1; c < lc::Count; ++c) g.setColLocked(c, true);
    g.setRedraw(true);
}

// The map from index letter to node is built from the index's second level, keyed by each node's
// stored key. Customer keys are KEY plus a five-digit code, slip keys DEN plus a six-digit number,
// and a running counter makes each key unique: customer 42 added first gets KEY00042_1, and its
// slip 123 gets DEN000123_2.
void frm顧客見積項目参照::ps_伝票TreeSet() {
    const QIcon leaf = treePicture(QStringLiteral("leaf.bmp")), closed = treePicture(QStringLiteral("closed.bmp"));
    tvTreeView->clear();
    QTreeWidgetItem* root = addKanaIndex(tvTreeView, treePicture(QStringLiteral("open.bmp")), closed, closed);
    QHash<QString, QTreeWidgetItem*> letters;
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* row = root->child(i);
        for (int j = 0; j < row->childCount(); ++j) letters.insert(row->child(j)->data(0, Qt::UserRole).toString(), row->child(j));
    }
    auto* noRow = new QTreeWidgetItem(root, QStringList{kNoReading});
    noRow->setData(0, Qt::UserRole, QStringLiteral("M10"));
    noRow->setIcon(0, closed);
    auto* noGroup = new QTreeWidgetItem(noRow, QStringList{kNoReading});
    noGroup->setData(0, Qt::UserRole, kNoReading);
    noGroup->setIcon(0, closed);

    struct Customer {
        qint64 code;
        QString name, reading;
    };
    std::vector<Customer> customers;
    QHash<qint64, QList<SlipNode>> slips;
    // On a read error the tree keeps the index and the ｶﾅ未登録 row, but no customers.
    try {
        // Two reads, grouped here: the customers in stored order, the slips newest first.
        Cursor c = g_DB->cursor(QStringLiteral("SELECT 顧客コード, 顧客名, カナ呼び名 FROM 顧客マスター ORDER BY rowid"));
        while (c.next()) {
            // Customers whose code is null or not a number are skipped.
            if (const auto code = number(c, 0)) customers.push_back({money::round(*code), c.text(1), c.text(2)});
        }
        Cursor s = g_DB->cursor(QStringLiteral("SELECT 伝票番号, 顧客コード, 日付, 作業名 FROM 請求合計マスター ORDER BY 日付 DESC, rowid"));
        while (s.next()) {
            const auto n = number(s, 0);
            const auto code = number(s, 1);
            // A slip missing its number or customer code is skipped; a null date leaves a caption
            // of two spaces and the work name.
            if (!n || !code) continue;
            const auto date = number(s, 2);
            // Appending in the read's order keeps each customer's slips newest first, with
            // same-date slips in stored order.
            slips[money::round(*code)].append(
                {money::round(*n), (date ? slashDate(money::round(*date)) : QString()) + QStringLiteral("  ") + s.text(3)});
        }
    } catch (const DbError&) {
        MsgBox(QStringLiteral("顧客と伝票が読み込めませんでした。"), vbOKOnly | vbExclamation, {}, this);
        return;
    }

    int counter = 0;
    auto addCustomer = [&](QTreeWidgetItem* parent, const Customer& k) {
        auto* n = new QTreeWidgetItem(parent, QStringList{k.name});
        n->setData(0, Qt::UserRole, QStringLiteral("KEY%1_%2").arg(k.code, 5, 10, QLatin1Char('0')).arg(++counter));
        n->setIcon(0, closed);
        for (const SlipNode& s : slips.value(k.code)) {
            auto* d = new QTreeWidgetItem(n, QStringList{s.text});
            d->setData(0, Qt::UserRole, QStringLiteral("DEN%1_%2").arg(s.number, 6, 10, QLatin1Char('0')).arg(++counter));
            d->setIcon(0, leaf);
        }
    };
    // A reading that starts with none of the index's letters (none at all, ﾝ, a small kana, a
    // letter) is listed under ｶﾅ未登録, so that every customer is found in the tree.
    std::vector<const Customer*> unindexed;
    for (const Customer& k : customers) {
        // Only the exact first character of the reading is matched; a letter missing from the map
        // gives a null node.
        QTreeWidgetItem* letter = k.reading.isEmpty() ? nullptr : letters.value(k.reading.left(1));
        if (letter) addCustomer(letter, k);
        else unindexed.push_back(&k);
    }
    // A stable sort keeps customers with equal readings in stored order; empty readings sort
    // first.
    std::stable_sort(unindexed.begin(), unindexed.end(),
                     [](const Customer* a, const Customer* b) { return a->reading < b->reading; });
    for (const Customer* k : unindexed) addCustomer(noGroup, *k);
}

QTreeWidgetItem* frm顧客見積項目参照::node(const QString& key) const { return treeNode(tvTreeView, key); }

// Only keys whose part before the first underscore contains DEN load lines: DEN000123_2 gives
// 000123, then 123. Customer and index nodes do nothing.
void frm顧客見積項目参照::chooseNode(QTreeWidgetItem* n) {
    if (!n) return;
    const QString first = n->data(0, Qt::UserRole).toString().section(u'_', 0, 0);
    if (!first.contains(QStringLiteral("DEN"))) return;
    bool ok = false;
    const qint64 number = first.mid(3).toLongLong(&ok);
    if (ok) ps_明細Show(number);
}

// Lines are read in 明細行 order, and each line's cells and typed amounts are collected in step. On a
// read error, the grid and m_typed keep what they held.
void frm顧客見積項目参照::ps_明細Show(qint64 n) {
    std::vector<QStringList> lines;
    std::vector<money::LineMoney> typed;
    try {
        Cursor c = g_DB->cursor(QStringLiteral("SELECT %1 FROM 請求明細マスター WHERE 伝票番号 = ? ORDER BY 明細行, rowid")
                                    .arg(lineFields(*g_DB)),
                                {n});
        while (c.next()) {
            lines.push_back(lineCells(c));
            // A tax-included line is taken with the amounts as its customer typed them.
            typed.push_back(storedIncludedAmounts([&c](const QString& field) { return c.value(c.fieldIndex(field)); },
                                                  money::round(money::amountNumber(lines.back()[lc::Tax].toStdString())),
                                                  g_TaxRate));
        }
    } catch (const DbError&) {
        return;  // the grid keeps what it showed
    }
    // prepareGrid clears m_typed, so the new amounts must be stored after it. A slip with no lines
    // leaves one blank row.
    prepareGrid();
    m_typed = std::move(typed);
    if (lines.empty()) return;
    size_t i = 0;
    // The callback fills one row per call and returns false once the lines run out.
    vsFGrid->fillRows([&](QStringList& cells) {
        if (i >= lines.size()) return false;
        cells = lines[i++];
        return true;
    });
}

// Nothing is copied unless frm整備伝票 is loaded, but the window closes either way. For example, with
// mRow 3 and offset 1, the first ticked line goes to the row rowToFill picks from 4; if that is 4,
// the next ticked line starts from 5.
void frm顧客見積項目参照::copy(bool insert) {
    mRow += m_insertOffset;
    Myfrm = isLoaded<frm整備伝票>() ? &form<frm整備伝票>() : nullptr;
    if (Myfrm) {
        SlipLineGrid& target = *Myfrm->vsFGrid;
        const Grid& g = *vsFGrid;
        for (int j = g.fixedRows(); j < g.rows(); ++j) {
            if (g.cellChecked(j, lc::No) != Grid::Checked) continue;
            const int row = rowToFill(target, mRow, insert);
            // Columns from the work name to the last are copied; the tick column and those before
            // the work name are not.
            for (int c = lc::WorkName; c < lc::Count; ++c) target.setTextMatrix(row, c, g.textMatrix(j, c));
            // A tax-included line arrives with the amounts its customer paid, tax included, and
            // is split at today's rate as every copied line is worked out at it.
            if (money::taxKindOf(g.textMatrix(j, lc::TaxKind).toStdString()) == money::TaxKind::Included &&
                size_t(j - g.fixedRows()) < m_typed.size()) {
                // m_typed is indexed by data row, so the header rows are subtracted; the size
                // check above keeps a grid row without stored amounts from reading past the end.
                const money::LineMoney& gross = m_typed[size_t(j - g.fixedRows())];
                target.setTextMatrix(row, lc::Labour, gross.labour != 0 ? QString::number(gross.labour) : QString());
                target.setTextMatrix(row, lc::Parts, gross.parts != 0 ? QString::number(gross.parts) : QString());
            }
            // The target is told that the whole line, from the work name to the last column, was
            // written in this row.
            target.cellsWritten(row, row, lc::WorkName, lc::Count - 1, SlipLineGrid::Written::WholeLine);
            // The next ticked line starts below the one just written, so ticked lines keep their
            // order.
            mRow = row + 1;
        }
    }
    // The pointer is cleared so it is not held past the copy.
    Myfrm = nullptr;
    Command3_Click();
}

void frm顧客見積項目参照::Command7_Click() { copy(true); }

void frm顧客見積項目参照::Command6_Click() { copy(false); }

void frm顧客見積項目参照::Command3_Click() { done(0); }

void frm顧客見積項目参照::Command2_Click() {}

namespace tavro::slips {

// Another window can set mRow by the field name mRow before opening this one; any other field name
// is ignored.
void registerLineCopy() {
    WindowEntry e = formEntry<frm顧客見積項目参照>(false);
    e.set = [](const QString& field, const QVariant& value) {
        if (field == u"mRow") form<frm顧客見積項目参照>().mRow = value.toInt();
    };
    registerWindow(QStringLiteral("frm顧客見積項目参照"), std::move(e));
}

}  // namespace tavro::slips

#include "slips/slipgrid.h"

#include "common/entrywidgets.h"
#include "common/vbvalue.h"
#include "platform/msgbox.h"
#include "platform/typedboxes.h"
#include "shell/globals.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace tavro::slips {
namespace {

namespace lc = linecol;

struct ColumnDef {
    const char* caption;
    int width;  // twips
    bool hidden;
    const char* format;  // display format, empty for text
};

constexpr ColumnDef kColumns[lc::Count] = {
    {"番号", 800, false, ""},
    {"分類", 2000, true, ""},
    {"作業名称", 3000, false, ""},
    {"部品名称", 3500, false, ""},
    {"規格仕様", 1500, true, ""},
    {"税区分", 800, false, ""},
    {"点数", 800, true, "###.##"},
    {"数量", 800, false, "###,###.##"},
    {"単価", 1000, false, "###,###,###"},
    {"工賃金額", 1000, false, "###,###,###,###"},
    {"部品金額", 1000, false, "###,###,###,###"},
    {"消費税", 1000, false, "###,###,###,###"},
    {"合計金額", 1000, false, "###,###,###,###"},
    {"原価", 1000, false, "###,###,###,###"},
    {"備考", 2500, false, ""},
    {"明細行", 60, true, ""},
    {"大分類ID", 60, true, ""},
    {"中分類ID", 60, true, ""},
    {"伝票番号", 60, true, ""},
    {"区分", 60, true, ""},
};

std::string utf8(const QString& s) { return s.toStdString(); }

// A number cell shown in its display format; the cell keeps the text it was given. What is shown
// is the number the cell counts, read as every typed number is (full-width digits and separators
// taken: "１２００" shows 1,200). A text that is not one number is shown as it stands; a number
// with more decimals than the format shows, in half-width digits as it was typed.
QString formattedCell(const QString& text, const QString& pattern) {
    const TypedNumber n = typedGroupedNumber(text);
    if (n.blank || !n.whole) return text;
    const QString plain = typedGroupedNumberText(text);
    const money::Decimal d = money::leadingNumber(utf8(plain));
    const int dot = pattern.indexOf(u'.');
    const int places = dot < 0 ? 0 : int(pattern.size() - dot - 1);
    if (d.scale > places || d.scale > 4) return normalizeNumberText(text).trimmed();
    qint64 scaled = d.units;
    for (int i = d.scale; i < 4; ++i)
        if (__builtin_mul_overflow(scaled, qint64(10), &scaled)) return text;  // beyond any amount
    QString shown = formatNumber(Currency{scaled}, pattern);
    if (shown.endsWith(u'.')) shown.chop(1);  // a whole quantity shows no bare point
    return shown;
}

// Shows a number column in its format; editing stays with the grid's own delegate.
class FormatDelegate : public QStyledItemDelegate {
public:
    FormatDelegate(QAbstractItemDelegate* inner, QString pattern, QObject* parent)
        : QStyledItemDelegate(parent), m_inner(inner), m_pattern(std::move(pattern)) {}

    QString displayText(const QVariant& value, const QLocale&) const override {
        return formattedCell(value.toString(), m_pattern);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return m_inner->createEditor(parent, option, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override { m_inner->setEditorData(editor, index); }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        m_inner->setModelData(editor, model, index);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        m_inner->updateEditorGeometry(editor, option, index);
    }

private:
    QAbstractItemDelegate* m_inner;
    QString m_pattern;
};

}  // namespace

TotalLabels totalLabels(const money::SlipTotals& t, const money::CostProfit& cp) {
    const QString wide = QStringLiteral("###,###,###"), narrow = QStringLiteral("##,###,###");
    return {formatNumber(t.fees, narrow),  formatNumber(t.labour, wide), formatNumber(t.parts, wide),
            formatNumber(t.subtotal, wide), formatNumber(t.tax, wide),   formatNumber(t.total, wide),
            formatNumber(cp.cost, wide),    formatNumber(cp.profit, narrow)};
}

void setColumnFormat(Grid& grid, int col, const QString& pattern, QAbstractItemDelegate* editing) {
    if (dynamic_cast<FormatDelegate*>(grid.itemDelegateForColumn(col))) return;
    grid.setItemDelegateForColumn(col, new FormatDelegate(editing ? editing : grid.itemDelegate(), pattern, &grid));
}

void setLineColumns(Grid& grid) {
    if (grid.cols() < lc::Count) grid.setCols(lc::Count);
    const int captionRow = std::max(grid.fixedRows() - 1, 0);
    QAbstractItemDelegate* own = grid.itemDelegate();
    for (int c = 0; c < lc::Count; ++c) {
        grid.setTextMatrix(captionRow, c, QString::fromUtf8(kColumns[c].caption));
        grid.setColWidth(c, kColumns[c].width);
        grid.setColHidden(c, kColumns[c].hidden);
        if (*kColumns[c].format) setColumnFormat(grid, c, QString::fromUtf8(kColumns[c].format), own);
    }
    grid.setColComboList(lc::TaxKind, QString::fromUtf8(kTaxKindList));
    // Japanese text in the names and the remarks; numbers (and the line number and the tax kind)
    // take the input method off. The hidden columns after the remarks leave it as it was.
    for (const int c : {lc::Class, lc::WorkName, lc::PartsName, lc::Spec, lc::Remarks}) grid.setColImeMode(c, ImeMode::On);
    for (const int c : {lc::No, lc::TaxKind}) grid.setColImeMode(c, ImeMode::Off);
    for (int c = lc::Points; c <= lc::Cost; ++c) grid.setColDataType(c, Grid::Number);
}

SlipLineGrid::SlipLineGrid(QWidget* parent) : NumberedGrid(parent) {
    setObjectName(QStringLiteral("vsFGrid"));

    // Rows come and go through this grid and through windows that write into it: the line
    // states follow the rows.
    QAbstractItemModel* m = model();
    connect(m, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (first <= int(m_lines.size()))
            m_lines.insert(m_lines.begin() + first, size_t(last - first + 1), LineState{});
    });
    connect(m, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        const int end = std::min(last + 1, int(m_lines.size()));
        if (first < end) m_lines.erase(m_lines.begin() + first, m_lines.begin() + end);
    });
    connect(this, &Grid::afterEdit, this, &SlipLineGrid::afterCellEdit);
    setNumberCopyColumn(lc::LineNo);
    setAppendedFirstCell(QStringLiteral(" "));
    ps_明細GridInit();

    SSPanel2 = new RowCommandPanel(this, [this](Grid&) { ps_GridRenumber(); });
    // A cut empties its block and a paste writes one: the lines they touched are worked out.
    SSPanel2->afterChange = [this](int, const GridBlock& b) {
        if (b.top < 0) runTotals();
        else cellsWritten(b.top, b.bottom, b.left, b.right, Written::Typed);
    };

}

SlipLineGrid::~SlipLineGrid() = default;

void SlipLineGrid::ps_明細GridInit() {
    setRedraw(false);
    clear();
    setCols(lc::Count);
    setRows(2);
    setFixedRows(1);
    setFixedCols(1);
    setLineColumns(*this);
    m_lines.assign(size_t(rows()), LineState{});
    setRedraw(true);
}

void SlipLineGrid::ps_GridRenumber() {
    ps_RowNoSet(*this);
    runTotals();
}

SlipLineGrid::LineState& SlipLineGrid::lineState(int row) {
    if (row >= int(m_lines.size())) m_lines.resize(size_t(std::max(row + 1, rows())));
    return m_lines[size_t(row)];
}

money::Decimal cellValue(const Grid& grid, int row, int col) {
    const QString text = grid.textMatrix(row, col);
    if (!typedGroupedNumber(text).whole) return {};
    return money::leadingNumber(utf8(typedGroupedNumberText(text)));
}

bool cellHoldsNumber(const Grid& grid, int row, int col) { return typedGroupedNumber(grid.textMatrix(row, col)).whole; }

money::Decimal SlipLineGrid::value(int row, int col) const { return cellValue(*this, row, col); }

void SlipLineGrid::ps_明細Calc(int row) { workOut(row, {}); }

void SlipLineGrid::workOut(int row, Wrote wrote, bool pastedWhole) {
    if (row < fixedRows() || row >= rows()) return;
    const money::Yen w = money::round(value(row, lc::Labour));
    const money::Yen p = money::round(value(row, lc::Parts));
    const money::TaxKind kind = money::taxKindOf(utf8(textMatrix(row, lc::TaxKind)));
    LineState& s = lineState(row);
    const money::Yen cellTax = money::round(value(row, lc::Tax));
    // A line written whole already holds net amounts when its total is its amounts and its tax.
    const bool writtenSplit =
        !textMatrix(row, lc::Total).trimmed().isEmpty() && money::round(value(row, lc::Total)) == w + p + cellTax;

    LineState next{true, kind, w, p, w, p, {}};
    // Per amount: whether it is a new one (its tax worked out at today's rate), else the amount
    // as typed and the tax it had.
    bool freshLabour = true, freshParts = true;
    if (kind == money::TaxKind::Included && writtenSplit && (pastedWhole || !s.known)) {
        next.tax = money::taxShares(kind, w, p, cellTax, g_TaxRate, std::nullopt, typedPartsAmount(row));
        next.typedLabour = w + next.tax.labour;
        next.typedParts = p + next.tax.parts;
        freshLabour = freshParts = false;
    } else if (s.known) {
        const bool sameKind = s.kind == kind;
        if (!wrote.labour && s.labour == w) {
            next.typedLabour = s.typedLabour;
            next.tax.labour = s.tax.labour;
            freshLabour = !sameKind;
        }
        if (!wrote.parts && s.parts == p) {
            next.typedParts = s.typedParts;
            next.tax.parts = s.tax.parts;
            freshParts = !sameKind;
        }
    }

    if (kind == money::TaxKind::Other) {
        // The blank choice keeps the tax the line holds; its total still follows its amounts, so
        // that the slip's subtotal and tax add up to its total. The amounts as typed stay known
        // for the kind chosen next.
        next.tax = {cellTax, 0};
        s = next;
        if (!writtenSplit) setTextMatrix(row, lc::Total, QString::number(w + p + cellTax));
        restoreCurrentCell();
        return;
    }
    if (freshLabour) next.tax.labour = money::amountTax(kind, next.typedLabour, g_TaxRate);
    if (freshParts) next.tax.parts = money::amountTax(kind, next.typedParts, g_TaxRate);
    const money::Yen tax = next.tax.labour + next.tax.parts;
    const money::Yen typed = next.typedLabour + next.typedParts;
    if (kind == money::TaxKind::Included) {
        // The cells show the amounts net of the tax inside.
        next.labour = next.typedLabour - next.tax.labour;
        next.parts = next.typedParts - next.tax.parts;
        setTextMatrix(row, lc::Labour, QString::number(next.labour));
        setTextMatrix(row, lc::Parts, QString::number(next.parts));
    } else {
        // The amounts as typed; a cell that showed a net amount gets its typed amount back.
        next.labour = next.typedLabour;
        next.parts = next.typedParts;
        if (w != next.labour) setTextMatrix(row, lc::Labour, QString::number(next.labour));
        if (p != next.parts) setTextMatrix(row, lc::Parts, QString::number(next.parts));
    }
    s = next;
    setTextMatrix(row, lc::Tax, QString::number(tax));
    setTextMatrix(row, lc::Total, QString::number(kind == money::TaxKind::Included ? typed : typed + tax));
    restoreCurrentCell();
}

void SlipLineGrid::markWorkedOut(int row, std::optional<money::Yen> labourTax) {
    if (row < fixedRows() || row >= rows()) return;
    const money::TaxKind kind = money::taxKindOf(utf8(textMatrix(row, lc::TaxKind)));
    const money::Yen w = money::round(value(row, lc::Labour)), p = money::round(value(row, lc::Parts));
    const money::TaxShares tax =
        money::taxShares(kind, w, p, money::round(value(row, lc::Tax)), g_TaxRate, labourTax, typedPartsAmount(row));
    const bool net = kind == money::TaxKind::Included;
    lineState(row) = {true, kind, w, p, net ? w + tax.labour : w, net ? p + tax.parts : p, tax};
}

money::Yen SlipLineGrid::typedPartsAmount(int row) const {
    return money::typedPartsAmount(!textMatrix(row, lc::PartsName).trimmed().isEmpty() && textMatrix(row, lc::Kind) != u"0",
                                   value(row, lc::Quantity), money::round(value(row, lc::UnitPrice)));
}

bool SlipLineGrid::isAlreadySplit(int row) const {
    if (row < 0 || row >= int(m_lines.size())) return false;
    const LineState& s = m_lines[size_t(row)];
    return s.known && s.kind == money::TaxKind::Included &&
           money::taxKindOf(utf8(textMatrix(row, lc::TaxKind))) == money::TaxKind::Included &&
           s.labour == money::round(value(row, lc::Labour)) && s.parts == money::round(value(row, lc::Parts));
}

std::optional<money::Yen> SlipLineGrid::labourTax(int row) const {
    if (row < fixedRows() || row >= rows()) return std::nullopt;
    const money::TaxKind kind = money::taxKindOf(utf8(textMatrix(row, lc::TaxKind)));
    if (kind == money::TaxKind::Other) return std::nullopt;
    const money::Yen w = money::round(value(row, lc::Labour)), p = money::round(value(row, lc::Parts));
    const money::Yen tax = money::round(value(row, lc::Tax));
    if (row < int(m_lines.size())) {
        const LineState& s = m_lines[size_t(row)];
        if (s.known && s.kind == kind && s.labour == w && s.parts == p && s.tax.labour + s.tax.parts == tax)
            return s.tax.labour;
    }
    // A line not worked out as it stands: its tax shared as a stored line's is when it comes back.
    return money::taxShares(kind, w, p, tax, g_TaxRate, std::nullopt, typedPartsAmount(row)).labour;
}

std::vector<money::LineCells> SlipLineGrid::lineCells() const {
    std::vector<money::LineCells> out;
    for (int r = fixedRows(); r < rows(); ++r)
        out.push_back({value(r, lc::Labour), value(r, lc::Parts), value(r, lc::Tax), value(r, lc::Total), value(r, lc::Cost)});
    return out;
}

SlipLineGrid::Wrote SlipLineGrid::typedRules(int row, const Columns& written, bool* zero) {
    if (zero) *zero = false;
    const bool quantityOrPrice = written[lc::Quantity] || written[lc::UnitPrice];
    if (!written[lc::Kind]) {
        // Each name typed gives the line its kind, the parts name after the work name.
        for (const int c : {int(lc::WorkName), int(lc::PartsName)}) {
            if (!written[size_t(c)]) continue;
            setTextMatrix(row, lc::Kind, textMatrix(row, c).trimmed().isEmpty() ? QStringLiteral("3")
                                         : c == lc::WorkName                     ? QStringLiteral("2")
                                                                                  : QStringLiteral("1"));
        }
        // A quantity or unit price takes the kind from the names there are.
        if (quantityOrPrice) {
            if (!textMatrix(row, lc::WorkName).trimmed().isEmpty()) setTextMatrix(row, lc::Kind, QStringLiteral("2"));
            if (!textMatrix(row, lc::PartsName).trimmed().isEmpty()) setTextMatrix(row, lc::Kind, QStringLiteral("1"));
        }
    }
    if (!quantityOrPrice) return {};
    const money::Decimal q = value(row, lc::Quantity);
    const money::Yen u = money::round(value(row, lc::UnitPrice));
    if (q.isZero() || u == 0) {
        if (zero) *zero = true;
        return {};
    }
    const QString kind = textMatrix(row, lc::Kind);
    const int target = kind == u"2" ? lc::Labour : kind == u"1" ? lc::Parts : -1;
    // An amount written with the quantity (a line pasted whole) is the line's own.
    if (target < 0 || written[size_t(target)]) return {};
    setTextMatrix(row, target, QString::number(money::lineAmount(q, u)));
    return {target == lc::Labour, target == lc::Parts};
}

bool SlipLineGrid::amountFits(int row, int col) const {
    Currency typed;
    if (col >= lc::Quantity && col <= lc::Cost && !parseAmount(textMatrix(row, col), typed)) return false;
    if (col != lc::Quantity && col != lc::UnitPrice) return true;
    return money::fitsAmount(money::lineAmount(value(row, lc::Quantity), money::round(value(row, lc::UnitPrice))));
}

void SlipLineGrid::afterCellEdit(int row, int col) {
    if (row < fixedRows() || row >= rows() || col < 0 || col >= lc::Count) return;
    const bool edited = m_editRow == row && m_editCol == col;
    const QString before = edited ? m_editText : QString();
    m_editRow = m_editCol = -1;
    // A cell left holding what it held is passed through, not edited: nothing is worked out
    // again (a stored line keeps its amounts and the tax it was stored with).
    if (edited && textMatrix(row, col) == before) return;
    // A number cell takes one number whole, as every typed number is read; another text is
    // refused with the field's message and the cell gets back what it held.
    if (colDataType(col) == Number && !cellHoldsNumber(*this, row, col)) {
        setTextMatrix(row, col, before);
        numbersFitOrSay(RefusedNumbers{{textMatrix(0, col)}, {}}, this);
        return;
    }
    // A number beyond the amount type (or a quantity and unit price whose amount would be) is
    // refused: the cell gets back what it held.
    if (!amountFits(row, col)) {
        setTextMatrix(row, col, before);
        MsgBox(amountTooLargeMessage(), vbExclamation, {}, this);
        return;
    }
    m_inEdit = true;
    Columns written;
    written.set(size_t(col));
    bool zero = false;
    // An amount typed counts once it differs from what the line held (the same amount typed
    // again is no new one); an amount made by quantity × unit price always does.
    const Wrote wrote = typedRules(row, written, &zero);
    // A quantity or unit price of 0 changes neither the line nor the totals.
    if (!zero) {
        workOut(row, wrote);
        runTotals();
    }
    m_inEdit = false;
}

void SlipLineGrid::cellsWritten(int top, int bottom, int left, int right, Written how) {
    Columns written;
    for (int c = std::max(left, 0); c <= std::min(right, int(lc::Count) - 1); ++c) written.set(size_t(c));
    cellsWritten(top, bottom, written, how);
}

void SlipLineGrid::cellsWritten(int row, std::initializer_list<int> columns, Written how) {
    Columns written;
    for (const int c : columns)
        if (c >= 0 && c < lc::Count) written.set(size_t(c));
    cellsWritten(row, row, written, how);
}

void SlipLineGrid::cellsWritten(int top, int bottom, const Columns& written, Written how) {
    // Lines the clerk wrote by a command (a cut, a paste, a master's transfer, an earlier slip's
    // lines) are the clerk's typing.
    markTypedByClerk(this);
    top = std::max(top, fixedRows());
    bottom = std::min(bottom, rows() - 1);
    for (int r = top; r <= bottom; ++r) {
        Wrote wrote{written[lc::Labour], written[lc::Parts]};
        bool pastedWhole = false;
        if (how == Written::Typed) {
            const Wrote made = typedRules(r, written, nullptr);
            wrote.labour = wrote.labour || made.labour;
            wrote.parts = wrote.parts || made.parts;
            // A line pasted whole brings its own tax and total: as written when they add up.
            pastedWhole = !made.labour && !made.parts && written[lc::Tax] && written[lc::Total];
        }
        workOut(r, wrote, pastedWhole);
    }
    runTotals();
}

void SlipLineGrid::runTotals() {
    if (m_curRow >= rows()) m_curRow = rows() - 1;
    if (onTotals) onTotals();
    restoreCurrentCell();
}

void SlipLineGrid::restoreCurrentCell() {
    // Never while a finished edit is being taken in: the user may be moving to another cell.
    if (m_inEdit) return;
    if (m_curRow < 0 || m_curRow >= rows() || m_curCol < 0 || m_curCol >= cols()) return;
    if (row() == m_curRow && col() == m_curCol) return;
    setRow(m_curRow);
    setCol(m_curCol);
}

bool SlipLineGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool started = NumberedGrid::edit(index, trigger, event);
    if (started) {
        m_editRow = index.row();
        m_editCol = index.column();
        m_editText = textMatrix(m_editRow, m_editCol);
    }
    return started;
}

void SlipLineGrid::pick(int row, int col) {
    const auto& hook = col == lc::WorkName ? onPickLabour : onPickParts;
    if (!hook) return;
    hook(row);
    ps_GridRenumber();
}

void SlipLineGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && state() == EditingState && currentIndex().column() == lc::WorkName) {
        finishEdit();
        pick(currentIndex().row(), lc::WorkName);
        return;
    }
    NumberedGrid::keyPressEvent(event);
}

void SlipLineGrid::mousePressEvent(QMouseEvent* event) {
    // A right press makes the line under the pointer current (highlighted, a block around it
    // kept), then offers the row commands: they act on the line the clerk pointed at.
    const QPointer<SlipLineGrid> alive(this);
    NumberedGrid::mousePressEvent(event);
    if (alive && event->button() == Qt::RightButton) SSPanel2->showAt(event->position().toPoint());
}

void SlipLineGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.row() >= fixedRows() &&
        ((index.column() == lc::WorkName && onPickLabour) || (index.column() == lc::PartsName && onPickParts))) {
        pick(index.row(), index.column());
        return;
    }
    NumberedGrid::mouseDoubleClickEvent(event);
}

}  // namespace tavro::slips

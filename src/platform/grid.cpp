#include "platform/grid.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavro {

namespace {

constexpr const char* kFormatName = "tavro-grid";
constexpr int kFormatVersion = 1;
constexpr int kMaxRows = 1000000;
constexpr int kMaxCols = 10000;
constexpr int kMaxWidth = 10000000;

int twipsToPixels(int twips) { return static_cast<int>(std::lround(twips / double(Grid::kTwipsPerPixel))); }

// A cell read as a number the way the generic sort sees it: the whole trimmed text, with
// thousands separators, must be a number.
bool readsAsNumber(const QString& text, double& value) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    t.remove(QLatin1Char(','));
    bool ok = false;
    value = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(value);
}

// The leading number of a text (thousands separators ignored); 0 when there is none.
double leadingNumber(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
    QString t = text;
    t.remove(QLatin1Char(','));
    const auto m = re.match(t);
    if (!m.hasMatch()) return 0;
    const double v = QLocale::c().toDouble(m.captured(1));
    return std::isfinite(v) ? v : 0;
}

// A date cell as yyyymmdd; false when the text holds no date.
bool readsAsDate(const QString& text, double& key) {
    static const QRegularExpression sep(QStringLiteral(R"(^(\d{4})[/.\-](\d{1,2})[/.\-](\d{1,2})$)"));
    static const QRegularExpression packed(QStringLiteral(R"(^(\d{4})(\d{2})(\d{2})$)"));
    const QString t = text.trimmed();
    auto m = sep.match(t);
    if (!m.hasMatch()) m = packed.match(t);
    if (!m.hasMatch()) return false;
    const int y = m.captured(1).toInt(), mo = m.captured(2).toInt(), d = m.captured(3).toInt();
    if (y < 1 || mo < 1 || mo > 12 || d > 31) return false;
    key = y * 10000.0 + mo * 100 + d;
    return true;
}

struct SortKey {
    int rank = 0;  // numbers (and dates) 0, texts 1, missing dates 2
    double number = 0;
    QString text;
};

struct ComboEntry {
    QString key;   // what the cell holds
    QString name;  // what the list shows
};

struct ComboList {
    bool editable = false;
    bool keyed = false;
    std::vector<ComboEntry> entries;
};

ComboList parseComboList(const QString& list) {
    ComboList out;
    QString body = list;
    if (body.startsWith(QLatin1Char('|'))) {
        out.editable = true;
        body.remove(0, 1);
    }
    QStringList parts = body.split(QLatin1Char('|'));
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    for (const QString& p : parts) {
        const qsizetype semi = p.indexOf(QLatin1Char(';'));
        if (p.startsWith(QLatin1Char('#')) && semi > 0) {
            out.keyed = true;
            out.entries.push_back({p.mid(1, semi - 1), p.mid(semi + 1)});
        } else {
            out.entries.push_back({p, p});
        }
    }
    return out;
}

}  // namespace

// Offers a column's list when one of its cells is edited and reports the end of each edit.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(Grid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const QString list = m_grid->colComboList(index.column());
        if (list.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        const ComboList parsed = parseComboList(list);
        auto* box = new QComboBox(parent);
        box->setEditable(parsed.editable);
        for (const ComboEntry& e : parsed.entries) box->addItem(e.name, e.key);
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = qobject_cast<QComboBox*>(editor);
        if (!box) return QStyledItemDelegate::setEditorData(editor, index);
        const QString value = index.data(Qt::EditRole).toString();
        const int i = box->findData(value);
        box->setCurrentIndex(i);
        if (i < 0 && box->isEditable()) box->setEditText(value);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            QString value;
            if (box->isEditable()) {
                const int i = box->findText(box->currentText());
                value = i >= 0 ? box->itemData(i).toString() : box->currentText();
            } else {
                value = box->currentIndex() >= 0 ? box->currentData().toString() : QString();
            }
            model->setData(index, value, Qt::EditRole);
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
        emit m_grid->afterEdit(index.row(), index.column());
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString list = m_grid->colComboList(index.column());
        if (list.isEmpty() || !list.contains(QLatin1Char('#'))) return;
        const ComboList parsed = parseComboList(list);
        if (!parsed.keyed) return;
        for (const ComboEntry& e : parsed.entries) {
            if (e.key == option->text) {
                option->text = e.name;
                break;
            }
        }
    }

private:
    Grid* m_grid;
};

Grid::Grid(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new GridDelegate(this));
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);

    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int, int) { emit rowColChanged(r, c); });
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] { emit selChanged(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &Grid::onSectionResized);

    setCols(10);
    setRows(50);
    setFixedRows(1);
    setFixedCols(1);
}

// ---- size -------------------------------------------------------------------------------

void Grid::setRows(int n) {
    n = std::clamp(n, 0, kMaxRows);
    const int old = rowCount();
    setRowCount(n);
    if (m_fixedRows > n) {
        m_fixedRows = n;
        restyleAll();
        refreshHeaders();
    } else if (n > old) {
        restyleRows(old, n - 1);
    }
}

void Grid::setCols(int n) {
    n = std::clamp(n, 0, kMaxCols);
    const int old = columnCount();
    m_cols.resize(static_cast<size_t>(n));
    setColumnCount(n);
    for (int c = old; c < n; ++c) applyColumn(c);
    if (m_fixedCols > n) m_fixedCols = n;
    if (n > old) restyleAll();
    refreshHeaders();
}

void Grid::setFixedRows(int n) {
    m_fixedRows = std::clamp(n, 0, rowCount());
    restyleAll();
    refreshHeaders();
}

void Grid::setFixedCols(int n) {
    m_fixedCols = std::clamp(n, 0, columnCount());
    restyleAll();
}

// ---- cells ------------------------------------------------------------------------------

QString Grid::textMatrix(int r, int c) const {
    const QTableWidgetItem* it = valid(r, c) ? item(r, c) : nullptr;
    return it ? it->text() : QString();
}

void Grid::setTextMatrix(int r, int c, const QString& text) {
    if (!valid(r, c)) return;
    ensureItem(r, c)->setText(text);
    if (r == m_fixedRows - 1) refreshHeader(c);
}

void Grid::addItem(const QString& tabbedText, int index) {
    const int r = (index < 0 || index > rowCount()) ? rowCount() : index;
    if (rowCount() >= kMaxRows) return;
    insertRow(r);
    if (r < m_fixedRows) {
        restyleAll();
    } else {
        restyleRows(r, r);
    }
    const QStringList parts = tabbedText.split(QLatin1Char('\t'));
    for (int c = 0; c < std::min<int>(parts.size(), columnCount()); ++c) setTextMatrix(r, c, parts[c]);
    if (r < m_fixedRows) refreshHeaders();
}

void Grid::removeItem(int r) {
    if (r < 0 || r >= rowCount()) return;
    removeRow(r);
    if (r < m_fixedRows) {
        --m_fixedRows;
        restyleAll();
        refreshHeaders();
    }
}

void Grid::clear() {
    clearContents();
    restyleAll();
    refreshHeaders();
}

bool Grid::wantsItem(int r, int c) const {
    return isFixed(r, c) || m_cols[static_cast<size_t>(c)].type == Boolean;
}

QTableWidgetItem* Grid::ensureItem(int r, int c) {
    QTableWidgetItem* it = item(r, c);
    if (!it) {
        it = new QTableWidgetItem;
        styleItem(it, r, c);
        setItem(r, c, it);
    }
    return it;
}

void Grid::styleItem(QTableWidgetItem* it, int r, int c) const {
    const QBrush fixedBrush = palette().button();
    if (isFixed(r, c)) {
        it->setFlags(Qt::ItemIsEnabled);
        it->setBackground(fixedBrush);
        return;
    }
    if (it->background() == fixedBrush) it->setData(Qt::BackgroundRole, QVariant());
    if (m_cols[static_cast<size_t>(c)].type == Boolean && !it->data(Qt::CheckStateRole).isValid())
        it->setCheckState(Qt::Unchecked);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable) {
        flags |= Qt::ItemIsEditable;
        if (it->data(Qt::CheckStateRole).isValid()) flags |= Qt::ItemIsUserCheckable;
    }
    it->setFlags(flags);
}

void Grid::restyleRows(int from, int to) {
    const int n = columnCount();
    for (int r = from; r <= to; ++r) {
        setRowHidden(r, r < m_fixedRows);
        for (int c = 0; c < n; ++c) {
            if (QTableWidgetItem* it = item(r, c))
                styleItem(it, r, c);
            else if (wantsItem(r, c))
                ensureItem(r, c);
        }
    }
}

void Grid::restyleAll() { restyleRows(0, rowCount() - 1); }

// The captions the user sees: the last fixed row, shown in the header so that it stays in view.
void Grid::refreshHeader(int c) {
    if (m_fixedRows <= 0 || c < 0 || c >= columnCount()) return;
    QTableWidgetItem* h = horizontalHeaderItem(c);
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(c, h);
    }
    h->setText(textMatrix(m_fixedRows - 1, c));
}

void Grid::refreshHeaders() {
    horizontalHeader()->setVisible(m_fixedRows > 0);
    for (int c = 0; c < columnCount(); ++c) refreshHeader(c);
}

// ---- columns ----------------------------------------------------------------------------

int Grid::colWidth(int c) const {
    return (c >= 0 && c < columnCount()) ? m_cols[static_cast<size_t>(c)].width : 0;
}

void Grid::setColWidth(int c, int twips) {
    if (c < 0 || c >= columnCount()) return;
    m_cols[static_cast<size_t>(c)].width = std::clamp(twips, 0, kMaxWidth);
    applyColumn(c);
}

bool Grid::colHidden(int c) const {
    return c >= 0 && c < columnCount() && m_cols[static_cast<size_t>(c)].hidden;
}

void Grid::setColHidden(int c, bool hidden) {
    if (c < 0 || c >= columnCount()) return;
    m_cols[static_cast<size_t>(c)].hidden = hidden;
    applyColumn(c);
}

Grid::ColType Grid::colDataType(int c) const {
    return (c >= 0 && c < columnCount()) ? m_cols[static_cast<size_t>(c)].type : Generic;
}

void Grid::setColDataType(int c, ColType type) {
    if (c < 0 || c >= columnCount()) return;
    m_cols[static_cast<size_t>(c)].type = type;
    if (type == Boolean) {
        for (int r = 0; r < rowCount(); ++r)
            if (!isFixed(r, c)) styleItem(ensureItem(r, c), r, c);
    }
}

QString Grid::colComboList(int c) const {
    return (c >= 0 && c < columnCount()) ? m_cols[static_cast<size_t>(c)].comboList : QString();
}

void Grid::setColComboList(int c, const QString& list) {
    if (c < 0 || c >= columnCount()) return;
    m_cols[static_cast<size_t>(c)].comboList = list;
}

void Grid::applyColumn(int c) {
    const ColInfo& info = m_cols[static_cast<size_t>(c)];
    m_applying = true;
    setColumnHidden(c, info.hidden || info.width == 0);
    if (!info.hidden && info.width > 0) setColumnWidth(c, std::max(1, twipsToPixels(info.width)));
    m_applying = false;
}

// A width the user drags becomes the column's width; widths the grid sets itself keep the
// exact twips they were given.
void Grid::onSectionResized(int c, int, int newSize) {
    if (m_applying || c < 0 || c >= columnCount() || newSize <= 0 || isColumnHidden(c)) return;
    ColInfo& info = m_cols[static_cast<size_t>(c)];
    if (std::max(1, twipsToPixels(info.width)) != newSize) info.width = newSize * kTwipsPerPixel;
}

void Grid::setAllowUserResizing(bool on) {
    horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// ---- check cells ------------------------------------------------------------------------

Grid::CheckState Grid::cellChecked(int r, int c) const {
    const QTableWidgetItem* it = valid(r, c) ? item(r, c) : nullptr;
    if (!it) return NoCheckbox;
    const QVariant v = it->data(Qt::CheckStateRole);
    if (!v.isValid()) return NoCheckbox;
    return v.toInt() == Qt::Checked ? Checked : Unchecked;
}

void Grid::setCellChecked(int r, int c, CheckState state) {
    if (!valid(r, c)) return;
    if (state == NoCheckbox) {
        if (QTableWidgetItem* it = item(r, c)) {
            it->setData(Qt::CheckStateRole, QVariant());
            styleItem(it, r, c);
        }
        return;
    }
    QTableWidgetItem* it = ensureItem(r, c);
    it->setCheckState(state == Checked ? Qt::Checked : Qt::Unchecked);
    styleItem(it, r, c);
}

// ---- current cell, selection, clip ------------------------------------------------------

int Grid::row() const { return currentRow(); }
int Grid::col() const { return currentColumn(); }

void Grid::setRow(int r) {
    const int c = std::max(col(), 0);
    select(r, c, r, c);
}

void Grid::setCol(int c) {
    const int r = std::max(row(), 0);
    select(r, c, r, c);
}

// The selected range that holds the current cell (the cell alone when none does).
QTableWidgetSelectionRange Grid::currentRange() const {
    const int r = row(), c = col();
    for (const QTableWidgetSelectionRange& range : selectedRanges())
        if (r >= range.topRow() && r <= range.bottomRow() && c >= range.leftColumn() && c <= range.rightColumn())
            return range;
    return QTableWidgetSelectionRange(r, c, r, c);
}

// The ends of the selection opposite the current cell.
int Grid::rowSel() const {
    const QTableWidgetSelectionRange range = currentRange();
    return row() == range.topRow() ? range.bottomRow() : range.topRow();
}

int Grid::colSel() const {
    const QTableWidgetSelectionRange range = currentRange();
    return col() == range.leftColumn() ? range.rightColumn() : range.leftColumn();
}

void Grid::setRowSel(int r) { select(row(), col(), r, colSel()); }
void Grid::setColSel(int c) { select(row(), col(), rowSel(), c); }

void Grid::select(int r1, int c1, int r2, int c2) {
    if (rowCount() == 0 || columnCount() == 0) return;
    auto clampRow = [this](int r) { return std::clamp(r, 0, rowCount() - 1); };
    auto clampCol = [this](int c) { return std::clamp(c, 0, columnCount() - 1); };
    r1 = clampRow(r1), r2 = clampRow(r2), c1 = clampCol(c1), c2 = clampCol(c2);
    setCurrentCell(r1, c1, QItemSelectionModel::NoUpdate);
    clearSelection();
    setRangeSelected(QTableWidgetSelectionRange(std::min(r1, r2), std::min(c1, c2), std::max(r1, r2),
                                                std::max(c1, c2)),
                     true);
}

QString Grid::clip() const {
    const int r = row(), c = col();
    if (r < 0 || c < 0) return {};
    const int rs = rowSel(), cs = colSel();
    QStringList lines;
    for (int i = std::min(r, rs); i <= std::max(r, rs); ++i) {
        QStringList cells;
        for (int j = std::min(c, cs); j <= std::max(c, cs); ++j) cells << textMatrix(i, j);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\r'));
}

void Grid::setClip(const QString& text) {
    const int r = row(), c = col();
    if (r < 0 || c < 0) return;
    const int rs = rowSel(), cs = colSel();
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    const int top = std::min(r, rs), bottom = std::max(r, rs);
    const int left = std::min(c, cs), right = std::max(c, cs);
    for (int i = 0; i < lines.size() && top + i <= bottom; ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size() && left + j <= right; ++j) setTextMatrix(top + i, left + j, cells[j]);
    }
}

// ---- sorting ----------------------------------------------------------------------------

void Grid::sort(SortOrder order) {
    if (order == SortNone) return;
    const int r = row(), c = col();
    if (r < 0 || c < 0) return;
    const int rs = rowSel(), cs = colSel();
    sortRows(std::min(r, rs), std::max(r, rs), std::min(c, cs), std::max(c, cs), order == SortGenericAscending);
}

void Grid::sortRows(int r1, int r2, int c1, int c2, bool ascending) {
    r1 = std::max(r1, 0);
    r2 = std::min(r2, rowCount() - 1);
    c1 = std::max(c1, 0);
    c2 = std::min(c2, columnCount() - 1);
    if (r1 >= r2 || c1 > c2) return;

    const int nRows = r2 - r1 + 1, nKeys = c2 - c1 + 1;
    std::vector<SortKey> keys(static_cast<size_t>(nRows * nKeys));
    for (int i = 0; i < nRows; ++i) {
        for (int k = 0; k < nKeys; ++k) {
            const int c = c1 + k;
            const QString text = textMatrix(r1 + i, c);
            SortKey& key = keys[static_cast<size_t>(i * nKeys + k)];
            switch (colDataType(c)) {
                case Number:
                    key.number = leadingNumber(text);
                    break;
                case Date:
                    if (!readsAsDate(text, key.number)) key.rank = 2;
                    break;
                default:
                    if (!readsAsNumber(text, key.number)) {
                        key.rank = 1;
                        key.text = text;
                    }
                    break;
            }
        }
    }

    std::vector<int> order(static_cast<size_t>(nRows));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int k = 0; k < nKeys; ++k) {
            const SortKey& x = keys[static_cast<size_t>(a * nKeys + k)];
            const SortKey& y = keys[static_cast<size_t>(b * nKeys + k)];
            if (x.rank != y.rank) {
                if (x.rank == 2 || y.rank == 2) return y.rank == 2;  // cells without a date go last
                return ascending ? x.rank < y.rank : x.rank > y.rank;
            }
            int cmp = 0;
            if (x.rank == 1)
                cmp = x.text.compare(y.text, Qt::CaseInsensitive);
            else if (x.number != y.number)
                cmp = x.number < y.number ? -1 : 1;
            if (cmp != 0) return ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });

    const bool wasOn = updatesEnabled();
    setUpdatesEnabled(false);
    const int nCols = columnCount();
    std::vector<QTableWidgetItem*> taken(static_cast<size_t>(nRows * nCols));
    for (int i = 0; i < nRows; ++i)
        for (int c = 0; c < nCols; ++c) taken[static_cast<size_t>(i * nCols + c)] = takeItem(r1 + i, c);
    for (int i = 0; i < nRows; ++i) {
        const int from = order[static_cast<size_t>(i)];
        for (int c = 0; c < nCols; ++c)
            if (QTableWidgetItem* it = taken[static_cast<size_t>(from * nCols + c)]) setItem(r1 + i, c, it);
    }
    restyleRows(r1, r2);
    if (r1 < m_fixedRows) refreshHeaders();
    setUpdatesEnabled(wasOn);
}

// ---- redraw, editing --------------------------------------------------------------------

void Grid::setRedraw(bool on) {
    m_redraw = on;
    setUpdatesEnabled(on);
    if (on) viewport()->update();
}

void Grid::setEditable(bool on) {
    m_editable = on;
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers);
    restyleAll();
}

// ---- grid files -------------------------------------------------------------------------

bool Grid::saveGrid(const QString& path) {
    m_error.clear();
    const int nRows = rowCount(), nCols = columnCount();
    QJsonObject doc;
    doc.insert(QStringLiteral("format"), QLatin1String(kFormatName));
    doc.insert(QStringLiteral("version"), kFormatVersion);
    doc.insert(QStringLiteral("rows"), nRows);
    doc.insert(QStringLiteral("cols"), nCols);
    doc.insert(QStringLiteral("fixedRows"), m_fixedRows);
    doc.insert(QStringLiteral("fixedCols"), m_fixedCols);
    QJsonArray widths, hidden, cells, checks;
    for (int c = 0; c < nCols; ++c) {
        widths.append(colWidth(c));
        hidden.append(colHidden(c));
    }
    for (int r = 0; r < nRows; ++r) {
        QJsonArray line;
        for (int c = 0; c < nCols; ++c) {
            line.append(textMatrix(r, c));
            if (const CheckState s = cellChecked(r, c); s != NoCheckbox) checks.append(QJsonArray{r, c, int(s)});
        }
        cells.append(line);
    }
    doc.insert(QStringLiteral("colWidths"), widths);
    doc.insert(QStringLiteral("colHidden"), hidden);
    doc.insert(QStringLiteral("cells"), cells);
    doc.insert(QStringLiteral("checks"), checks);

    const QByteArray bytes = QJsonDocument(doc).toJson(QJsonDocument::Compact);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

namespace {
bool readInt(const QJsonValue& v, int lo, int hi, int& out) {
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    if (d != std::floor(d) || d < lo || d > hi) return false;
    out = static_cast<int>(d);
    return true;
}
}  // namespace

bool Grid::loadGrid(const QString& path) {
    m_error.clear();
    auto fail = [this](const QString& why) {
        m_error = why;
        return false;
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
    QJsonParseError parseError{};
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) return fail(parseError.errorString());
    if (!json.isObject()) return fail(QStringLiteral("not a grid file"));
    const QJsonObject doc = json.object();
    if (doc.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName))
        return fail(QStringLiteral("not a grid file"));
    int version = 0;
    if (!readInt(doc.value(QStringLiteral("version")), 1, 1000, version) || version != kFormatVersion)
        return fail(QStringLiteral("unknown grid file version"));

    int nRows = 0, nCols = 0, nFixedRows = 0, nFixedCols = 0;
    if (!readInt(doc.value(QStringLiteral("rows")), 0, kMaxRows, nRows) ||
        !readInt(doc.value(QStringLiteral("cols")), 0, kMaxCols, nCols) ||
        !readInt(doc.value(QStringLiteral("fixedRows")), 0, nRows, nFixedRows) ||
        !readInt(doc.value(QStringLiteral("fixedCols")), 0, nCols, nFixedCols))
        return fail(QStringLiteral("bad grid size"));

    const QJsonArray widths = doc.value(QStringLiteral("colWidths")).toArray();
    const QJsonArray hidden = doc.value(QStringLiteral("colHidden")).toArray();
    if (widths.size() != nCols || hidden.size() != nCols) return fail(QStringLiteral("bad column list"));
    std::vector<int> widthOf(static_cast<size_t>(nCols));
    for (int c = 0; c < nCols; ++c) {
        if (!readInt(widths[c], 0, kMaxWidth, widthOf[static_cast<size_t>(c)]) || !hidden[c].isBool())
            return fail(QStringLiteral("bad column list"));
    }

    const QJsonArray cells = doc.value(QStringLiteral("cells")).toArray();
    if (cells.size() != nRows) return fail(QStringLiteral("bad cell list"));
    for (const QJsonValue& line : cells) {
        if (!line.isArray() || line.toArray().size() != nCols) return fail(QStringLiteral("bad cell list"));
        for (const QJsonValue& cell : line.toArray())
            if (!cell.isString()) return fail(QStringLiteral("bad cell list"));
    }

    const QJsonValue checksValue = doc.value(QStringLiteral("checks"));
    if (!checksValue.isArray()) return fail(QStringLiteral("bad check list"));
    struct Check { int r, c, s; };
    std::vector<Check> checkList;
    for (const QJsonValue& v : checksValue.toArray()) {
        const QJsonArray a = v.toArray();
        Check ch{};
        if (!v.isArray() || a.size() != 3 || !readInt(a[0], 0, nRows - 1, ch.r) || !readInt(a[1], 0, nCols - 1, ch.c) ||
            !readInt(a[2], Checked, Unchecked, ch.s))
            return fail(QStringLiteral("bad check list"));
        checkList.push_back(ch);
    }

    // The file is sound: replace the grid.
    const bool wasOn = updatesEnabled();
    setUpdatesEnabled(false);
    clearContents();
    m_fixedRows = 0;
    m_fixedCols = 0;
    setRowCount(nRows);
    setColumnCount(nCols);
    m_cols.resize(static_cast<size_t>(nCols));
    for (int c = 0; c < nCols; ++c) {
        m_cols[static_cast<size_t>(c)].width = widthOf[static_cast<size_t>(c)];
        m_cols[static_cast<size_t>(c)].hidden = hidden[c].toBool();
        applyColumn(c);
    }
    m_fixedRows = nFixedRows;
    m_fixedCols = nFixedCols;
    for (int r = 0; r < nRows; ++r) {
        const QJsonArray line = cells[r].toArray();
        for (int c = 0; c < nCols; ++c) {
            const QString text = line[c].toString();
            if (!text.isEmpty()) ensureItem(r, c)->setText(text);
        }
    }
    for (const Check& ch : checkList) ensureItem(ch.r, ch.c)->setCheckState(ch.s == Checked ? Qt::Checked : Qt::Unchecked);
    restyleAll();
    refreshHeaders();
    setUpdatesEnabled(wasOn && m_redraw);
    return true;
}

}  // namespace tavro

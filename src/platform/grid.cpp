#include "platform/grid.h"
#include "platform/numbertext.h"

#include "platform/clerkplace.h"
#include "platform/smallfile.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <memory>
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

// A number cell as it is shown: a number typed in the full-width forms of the input method
// ("３，０００") in the digits numbers are shown in ("3,000"); the cell keeps the text it was given.
// Any other text is shown as it stands.
QString shownNumber(const QString& text) {
    const QString narrow = text.normalized(QString::NormalizationForm_KC);
    if (narrow == text) return text;
    const bool number = std::all_of(narrow.begin(), narrow.end(), [](QChar ch) {
        return (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'+' || ch == u',' || ch == u'.' || ch == u' ';
    });
    return number ? narrow : text;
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

    // A cell of text alone is drawn here: its text laid out once to be cut to the cell's width and
    // once to be drawn (the style's own drawing lays it out again to size and to place it); what
    // else a cell may hold (a check box, a picture, lines), and a grid under a style sheet, the
    // style draws.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const bool plain = !(opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)) &&
                           !(widget && widget->testAttribute(Qt::WA_StyleSheet)) && !opt.text.contains(u'\n') &&
                           !opt.text.contains(QChar::LineSeparator);
        if (!plain) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        painter->save();
        painter->setClipRect(opt.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        if (!opt.text.isEmpty()) {
            QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
            painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
            const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
            painter->setFont(opt.font);
            const Qt::Alignment alignment = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
            // A number that fits is set from its font's glyphs, another text that fits from its
            // layout kept since it was last drawn; one that does not is cut to the cell.
            const qreal number = numberWidth(opt.font, opt.text);
            const bool drawn = number >= 0 ? number <= textRect.width() && drawNumber(*painter, textRect, alignment, opt.text)
                                           : drawKeptText(*painter, textRect, alignment, opt.text);
            if (!drawn) {
                const QFontMetrics metrics(opt.font);
                const bool fits = opt.text.size() * qsizetype(metrics.maxWidth()) <= textRect.width();
                const QString shown = fits ? opt.text : metrics.elidedText(opt.text, opt.textElideMode, textRect.width());
                painter->drawText(textRect, int(alignment) | Qt::TextSingleLine, shown);
            }
        }
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            focus.backgroundColor = opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        painter->restore();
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

// ---- the model -------------------------------------------------------------------------

// One row of cells, packed in one text: where each cell ends (two UTF-16 units each, the high
// half first), then the cells' texts one after another; cells past count are empty. A row a fill
// made lies in the fill's shared block (TextBlocks) until one of its cells changes, so that a long
// list costs no allocation of its own for each row, to make or to let go. The check codes of the
// cells are kept only when the row has any.
struct GridRow {
    QString packed;
    quint32 count = 0;
    std::vector<quint8> checks;  // Grid::CheckState per cell; 0 where the cell has none set
    qint64 data = 0;             // the window's own value for the row (rowData)

    QStringView cell(int c) const {
        if (c < 0 || static_cast<quint32>(c) >= count) return {};
        const quint32 b = c == 0 ? 0 : endOf(static_cast<quint32>(c) - 1);
        return QStringView(packed).mid(2 * count + b, endOf(static_cast<quint32>(c)) - b);
    }

    // The units the packing of n cells takes (0 when all are empty) and the cells it keeps (those
    // after the last one with a text are left out).
    template <class Cells>
    static qsizetype packedSize(const Cells& cells, qsizetype n, quint32& kept) {
        qsizetype total = 0;
        kept = 0;
        for (qsizetype c = 0; c < n; ++c)
            if (const qsizetype size = QStringView(cells[c]).size()) {
                total += size;
                kept = static_cast<quint32>(c + 1);
            }
        return kept ? total + 2 * qsizetype(kept) : 0;
    }
    // Writes the packing of the first kept cells to out.
    template <class Cells>
    static void packTo(char16_t* out, const Cells& cells, quint32 kept) {
        char16_t* text = out + 2 * kept;
        quint32 end = 0;
        for (quint32 c = 0; c < kept; ++c) {
            const QStringView v(cells[c]);
            std::copy(v.utf16(), v.utf16() + v.size(), text + end);
            end += static_cast<quint32>(v.size());
            out[2 * c] = static_cast<char16_t>(end >> 16);
            out[2 * c + 1] = static_cast<char16_t>(end & 0xFFFF);
        }
    }
    // Packs the first n cells into a text of the row's own.
    template <class Cells>
    void setCells(const Cells& cells, qsizetype n) {
        quint32 kept = 0;
        const qsizetype size = packedSize(cells, n, kept);
        QString made(size, Qt::Uninitialized);
        if (size) packTo(reinterpret_cast<char16_t*>(made.data()), cells, kept);
        packed = std::move(made);
        count = kept;
    }

    void setCell(int c, const QString& value) {
        const quint32 i = static_cast<quint32>(c);
        if (i >= count && value.isEmpty()) return;
        std::vector<QStringView> cells(std::max(count, i + 1));
        for (quint32 k = 0; k < cells.size(); ++k) cells[k] = k == i ? QStringView(value) : cell(static_cast<int>(k));
        setCells(cells, static_cast<qsizetype>(cells.size()));
    }

    // Keeps the first n cells.
    void truncate(int n) {
        if (static_cast<quint32>(n) < count) {
            std::vector<QStringView> cells(static_cast<size_t>(n));
            for (int k = 0; k < n; ++k) cells[static_cast<size_t>(k)] = cell(k);
            setCells(cells, n);
        }
        if (static_cast<size_t>(n) < checks.size()) checks.resize(static_cast<size_t>(n));
    }

    // Packs texts into the row (replacing what it held).
    void pack(const QStringList& cells) {
        setCells(cells, cells.size());
        checks.clear();
        data = 0;
    }

    // A row in a shared block takes a text of its own (the block is let go).
    void own() {
        if (!packed.isEmpty() && !packed.data_ptr().isMutable()) packed = QString(packed.constData(), packed.size());
    }

    quint8 check(int c) const {
        return static_cast<size_t>(c) < checks.size() ? checks[static_cast<size_t>(c)] : quint8(0);
    }
    void setCheck(int c, quint8 code) {
        if (static_cast<size_t>(c) >= checks.size()) {
            if (code == 0) return;
            checks.resize(static_cast<size_t>(c) + 1, 0);
        }
        checks[static_cast<size_t>(c)] = code;
    }

private:
    quint32 endOf(quint32 c) const {
        const QChar* p = packed.constData() + 2 * c;
        return quint32(p[0].unicode()) << 16 | p[1].unicode();
    }
};

// The texts of the rows a fill made, in blocks that rows refer to (GridRow). Blocks are only
// added to while a fill runs, so that what a row refers to never moves.
class TextBlocks {
public:
    // Packs cells into the next room of a block: the row refers to it.
    void pack(GridRow& row, const QStringList& cells, qsizetype n) {
        quint32 kept = 0;
        const qsizetype size = GridRow::packedSize(cells, n, kept);
        row.count = kept;
        if (!size) return;
        if (size > m_room) {
            const qsizetype block = std::max<qsizetype>(size, kBlock);
            m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(static_cast<size_t>(block)));
            m_at = m_blocks.back().get();
            m_room = block;
        }
        GridRow::packTo(m_at, cells, kept);
        row.packed = QString::fromRawData(reinterpret_cast<const QChar*>(m_at), size);
        m_at += size;
        m_room -= size;
    }

private:
    static constexpr qsizetype kBlock = 1 << 16;  // UTF-16 units
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    char16_t* m_at = nullptr;
    qsizetype m_room = 0;
};

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(Grid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const int r = index.row(), c = index.column();
        switch (role) {
            case Qt::DisplayRole:
                if (m_grid->colDataType(c) == Grid::Number && !m_grid->isFixed(r, c)) return shownNumber(text(r, c));
                return text(r, c);
            case Qt::EditRole:
                return text(r, c);
            case Qt::CheckStateRole: {
                const Grid::CheckState s = checkState(r, c);
                if (s == Grid::NoCheckbox) return {};
                return s == Grid::Checked ? Qt::Checked : Qt::Unchecked;
            }
            case Qt::TextAlignmentRole:
                if (const Qt::Alignment a = m_grid->m_cols[static_cast<size_t>(c)].align; a && !m_grid->isFixed(r, c))
                    return QVariant::fromValue(a);
                return {};
            case Qt::BackgroundRole:
                if (m_grid->isFixed(r, c)) return m_grid->palette().button();
                if (const QColor& back = m_grid->m_cols[static_cast<size_t>(c)].back; back.isValid()) return back;
                return {};
            default:
                return {};
        }
    }

    // Only the view comes here (a cell's editor, a click on a check box): the program sets cells
    // through the grid's own calls.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid()) return false;
        const int r = index.row(), c = index.column();
        if (role == Qt::EditRole || role == Qt::DisplayRole) {
            const bool other = text(r, c) != value.toString();
            setText(r, c, value.toString());
            if (other) emit m_grid->clerkChanged(r, c);
            return true;
        }
        if (role == Qt::CheckStateRole) {
            const Grid::CheckState s = value.toInt() == Qt::Checked ? Grid::Checked : Grid::Unchecked;
            const bool other = checkState(r, c) != s;
            setCheck(r, c, s);
            if (other) emit m_grid->clerkChanged(r, c);
            return true;
        }
        return false;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        const int r = index.row(), c = index.column();
        if (m_grid->isFixed(r, c)) return Qt::ItemIsEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (m_grid->m_editable && !m_grid->m_cols[static_cast<size_t>(c)].locked) {
            f |= Qt::ItemIsEditable;
            if (checkState(r, c) != Grid::NoCheckbox) f |= Qt::ItemIsUserCheckable;
        }
        return f;
    }

    // The captions the user sees: the last fixed row, shown in the header so that it stays in view.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_grid->m_fixedRows > 0)
            return text(m_grid->m_fixedRows - 1, section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    QString text(int r, int c) const { return rows[static_cast<size_t>(r)].cell(c).toString(); }

    void setText(int r, int c, const QString& value) {
        rows[static_cast<size_t>(r)].setCell(c, value);
        const QModelIndex i = index(r, c);
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
        if (r == m_grid->m_fixedRows - 1) emit headerDataChanged(Qt::Horizontal, c, c);
    }

    // A cell of a Boolean column below the fixed rows always shows a check box.
    Grid::CheckState checkState(int r, int c) const {
        const quint8 code = rows[static_cast<size_t>(r)].check(c);
        if (code != 0) return static_cast<Grid::CheckState>(code);
        return (!m_grid->isFixed(r, c) && m_grid->colDataType(c) == Grid::Boolean) ? Grid::Unchecked : Grid::NoCheckbox;
    }

    void setCheck(int r, int c, Grid::CheckState s) {
        rows[static_cast<size_t>(r)].setCheck(c, static_cast<quint8>(s));
        const QModelIndex i = index(r, c);
        emit dataChanged(i, i, {Qt::CheckStateRole});
    }

    void setRowCountTo(int n) {
        const int old = static_cast<int>(rows.size());
        if (n < old) {
            m_grid->releaseCurrentIn(Qt::Vertical, n, old - 1);
            beginRemoveRows({}, n, old - 1);
            rows.erase(rows.begin() + n, rows.end());
            rows.shrink_to_fit();
            if (n <= m_grid->m_fixedRows) releaseBlocks();
            endRemoveRows();
        } else if (n > old) {
            beginInsertRows({}, old, n - 1);
            rows.resize(static_cast<size_t>(n));
            endInsertRows();
        }
    }

    void setColumnCountTo(int n) {
        if (n < cols) {
            m_grid->releaseCurrentIn(Qt::Horizontal, n, cols - 1);
            beginRemoveColumns({}, n, cols - 1);
            for (GridRow& row : rows) row.truncate(n);
            cols = n;
            endRemoveColumns();
        } else if (n > cols) {
            beginInsertColumns({}, cols, n - 1);
            cols = n;
            endInsertColumns();
        }
    }

    void insertRowAt(int r, GridRow&& row) {
        beginInsertRows({}, r, r);
        rows.insert(rows.begin() + r, std::move(row));
        endInsertRows();
    }

    void appendRows(std::vector<GridRow>&& more) {
        if (more.empty()) return;
        const int first = static_cast<int>(rows.size());
        beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
        if (more.capacity() >= rows.size() + more.size()) {
            // The rows there are (the captions) go in front of the new ones, in the room the new
            // ones have spare: a long list is not copied into a second buffer as large as itself.
            more.insert(more.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
            rows = std::move(more);
        } else {
            rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        }
        endInsertRows();
    }

    void removeRowAt(int r) {
        m_grid->releaseCurrentIn(Qt::Vertical, r, r);
        beginRemoveRows({}, r, r);
        rows.erase(rows.begin() + r);
        endRemoveRows();
    }

    // Rows from..to (and the header) look different now: fixed, restyled, moved or emptied.
    void rowsChanged(int from, int to) {
        from = std::max(from, 0);
        to = std::min(to, static_cast<int>(rows.size()) - 1);
        if (from <= to && cols > 0) emit dataChanged(index(from, 0), index(to, cols - 1));
        if (cols > 0) emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    }

    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }

    // The rows that are left take texts of their own, and the blocks of the last fill go.
    void releaseBlocks() {
        for (GridRow& row : rows) row.own();
        blocks = TextBlocks();
    }

    std::vector<GridRow> rows;
    TextBlocks blocks;  // the texts of the rows the last fill made
    int cols = 0;

private:
    Grid* m_grid;
};

// ---- the grid ---------------------------------------------------------------------------

Grid::Grid(QWidget* parent) : QTableView(parent) {
    m_model = new GridModel(this);
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // A press on a caption selects nothing and moves no current cell (the view would make the
    // top visible row current and select the whole column): the chosen row stays chosen. A
    // window that takes a caption click as a column choice connects to sectionClicked.
    disconnect(verticalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    disconnect(verticalHeader(), &QHeaderView::sectionEntered, this, nullptr);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // A Shift+click or a drag highlights a block, in a grid with block commands, and leaves the
    // current cell where the clerk is.
    keepClerksPlace(this, [this](const QModelIndex& reached) { highlightBlockTo(reached); });
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) { emit rowColChanged(now.row(), now.column()); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit selChanged(); });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit cellClicked(i.row(), i.column()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.row(), i.column()); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &Grid::onSectionResized);
    // A fixed cell takes no edit: it leaves the input method as it is.
    setCellImeModes(this, [this](const QModelIndex& i) { return isFixed(i.row(), i.column()) ? ImeMode::None : colImeMode(i.column()); });

    setCols(10);
    setRows(50);
    setFixedRows(1);
    setFixedCols(1);
}

// ---- size -------------------------------------------------------------------------------

int Grid::rows() const { return static_cast<int>(m_model->rows.size()); }
int Grid::cols() const { return m_model->cols; }

QModelIndex Grid::cellIndex(int r, int c) const { return m_model->index(r, c); }

void Grid::setRows(int n) {
    n = std::clamp(n, 0, kMaxRows);
    m_model->setRowCountTo(n);
    if (m_fixedRows > n) {
        const int old = m_fixedRows;
        m_fixedRows = n;
        refreshFixed(old);
    }
}

void Grid::setCols(int n) {
    n = std::clamp(n, 0, kMaxCols);
    const int old = cols();
    m_cols.resize(static_cast<size_t>(n));
    m_model->setColumnCountTo(n);
    for (int c = old; c < n; ++c) applyColumn(c);
    if (m_fixedCols > n) m_fixedCols = n;
    refreshFixed(m_fixedRows);
}

void Grid::setFixedRows(int n) {
    const int old = m_fixedRows;
    m_fixedRows = std::clamp(n, 0, rows());
    refreshFixed(old);
}

void Grid::setFixedCols(int n) {
    m_fixedCols = std::clamp(n, 0, cols());
    m_model->rowsChanged(0, rows() - 1);
}

// The fixed rows are hidden (their last one is the header) and drawn as captions; the rows
// that were fixed before (oldFixedRows of them) and the one after them are set right again.
void Grid::refreshFixed(int oldFixedRows) {
    horizontalHeader()->setVisible(m_fixedRows > 0);
    const int upto = std::min(rows(), std::max(oldFixedRows, m_fixedRows) + 2);
    for (int r = 0; r < upto; ++r) setRowHidden(r, r < m_fixedRows);
    m_model->rowsChanged(0, upto - 1);
}

// ---- cells ------------------------------------------------------------------------------

QString Grid::textMatrix(int r, int c) const { return valid(r, c) ? m_model->text(r, c) : QString(); }

void Grid::setTextMatrix(int r, int c, const QString& text) {
    if (valid(r, c)) m_model->setText(r, c, text);
}

void Grid::addItem(const QString& tabbedText, int index) {
    const int r = (index < 0 || index > rows()) ? rows() : index;
    if (rows() >= kMaxRows) return;
    QStringList parts = tabbedText.split(QLatin1Char('\t'));
    if (parts.size() > cols()) parts.erase(parts.begin() + cols(), parts.end());
    GridRow row;
    row.pack(parts);
    m_model->insertRowAt(r, std::move(row));
    if (r <= m_fixedRows) refreshFixed(m_fixedRows);
}

void Grid::removeItem(int r) {
    if (r < 0 || r >= rows()) return;
    m_model->removeRowAt(r);
    if (r < m_fixedRows) {
        --m_fixedRows;
        refreshFixed(m_fixedRows + 1);
    }
}

void Grid::clear() {
    // The records are gone: none of them stays chosen, and rows filled in afterwards are not.
    selectionModel()->clear();
    for (GridRow& row : m_model->rows) row = GridRow();
    m_model->blocks = TextBlocks();
    m_model->rowsChanged(0, rows() - 1);
}

QList<QStringList> filledRows(const Grid& grid, const QList<int>& columns) {
    QList<QStringList> out;
    for (int r = grid.fixedRows(); r < grid.rows(); ++r) {
        QStringList cells;
        bool filled = false;
        for (int c : columns) {
            cells << grid.textMatrix(r, c);
            filled = filled || !cells.last().trimmed().isEmpty();
        }
        if (filled) out << cells;
    }
    return out;
}

void Grid::fillRows(const std::function<bool(QStringList& cells)>& next) {
    std::vector<GridRow> fresh;
    TextBlocks texts;
    const int n = cols();
    QStringList cells;
    for (;;) {
        cells.clear();
        cells.resize(n);
        if (!next(cells)) break;
        if (m_fixedRows + static_cast<int>(fresh.size()) >= kMaxRows) continue;
        texts.pack(fresh.emplace_back(), cells, std::min<qsizetype>(cells.size(), n));
    }
    setRows(m_fixedRows);
    m_model->releaseBlocks();
    m_model->blocks = std::move(texts);
    m_model->appendRows(std::move(fresh));
}

// ---- columns ----------------------------------------------------------------------------

int Grid::colWidth(int c) const {
    return (c >= 0 && c < cols()) ? m_cols[static_cast<size_t>(c)].width : 0;
}

void Grid::setColWidth(int c, int twips) {
    if (c < 0 || c >= cols()) return;
    m_cols[static_cast<size_t>(c)].width = std::clamp(twips, 0, kMaxWidth);
    applyColumn(c);
}

void Grid::widenColToText(int c, const QString& longest) {
    constexpr int kCellPadding = 10;  // pixels the cell's frame and margins take
    const int twips = (fontMetrics().horizontalAdvance(longest) + kCellPadding) * kTwipsPerPixel;
    if (twips > colWidth(c)) setColWidth(c, twips);
}

bool Grid::colHidden(int c) const {
    return c >= 0 && c < cols() && m_cols[static_cast<size_t>(c)].hidden;
}

void Grid::setColHidden(int c, bool hidden) {
    if (c < 0 || c >= cols()) return;
    m_cols[static_cast<size_t>(c)].hidden = hidden;
    applyColumn(c);
}

Grid::ColType Grid::colDataType(int c) const {
    return (c >= 0 && c < cols()) ? m_cols[static_cast<size_t>(c)].type : Generic;
}

void Grid::setColDataType(int c, ColType type) {
    if (c < 0 || c >= cols()) return;
    const bool wasBoolean = m_cols[static_cast<size_t>(c)].type == Boolean;
    m_cols[static_cast<size_t>(c)].type = type;
    if (wasBoolean != (type == Boolean)) m_model->rowsChanged(0, rows() - 1);
}

QString Grid::colComboList(int c) const {
    return (c >= 0 && c < cols()) ? m_cols[static_cast<size_t>(c)].comboList : QString();
}

void Grid::setColComboList(int c, const QString& list) {
    if (c < 0 || c >= cols()) return;
    m_cols[static_cast<size_t>(c)].comboList = list;
}

ImeMode Grid::colImeMode(int c) const {
    if (c < 0 || c >= cols()) return ImeMode::None;
    const ColInfo& info = m_cols[static_cast<size_t>(c)];
    if (info.ime != ImeMode::None) return info.ime;
    return info.type == Number || info.type == Date ? ImeMode::Off : ImeMode::None;
}

void Grid::setColImeMode(int c, ImeMode mode) {
    if (c >= 0 && c < cols()) m_cols[static_cast<size_t>(c)].ime = mode;
}

bool Grid::colLocked(int c) const { return c >= 0 && c < cols() && m_cols[static_cast<size_t>(c)].locked; }

void Grid::setColLocked(int c, bool locked) {
    if (c >= 0 && c < cols()) m_cols[static_cast<size_t>(c)].locked = locked;
}

void Grid::setColBackColor(int c, const QColor& color) {
    if (c < 0 || c >= cols()) return;
    m_cols[static_cast<size_t>(c)].back = color;
    viewport()->update();
}

void Grid::setColAlignment(int c, Qt::Alignment alignment) {
    if (c < 0 || c >= cols()) return;
    m_cols[static_cast<size_t>(c)].align = alignment;
    viewport()->update();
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
    if (m_applying || c < 0 || c >= cols() || newSize <= 0 || isColumnHidden(c)) return;
    ColInfo& info = m_cols[static_cast<size_t>(c)];
    if (std::max(1, twipsToPixels(info.width)) != newSize) info.width = newSize * kTwipsPerPixel;
}

void Grid::setAllowUserResizing(bool on) {
    horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// ---- check cells ------------------------------------------------------------------------

Grid::CheckState Grid::cellChecked(int r, int c) const {
    return valid(r, c) ? m_model->checkState(r, c) : NoCheckbox;
}

void Grid::setCellChecked(int r, int c, CheckState state) {
    if (valid(r, c)) m_model->setCheck(r, c, state);
}

// ---- current cell, selection, clip ------------------------------------------------------

int Grid::row() const { return currentIndex().row(); }
int Grid::col() const { return currentIndex().column(); }

void Grid::setRow(int r) {
    const int c = std::max(col(), 0);
    select(r, c, r, c);
}

void Grid::setCol(int c) {
    const int r = std::max(row(), 0);
    select(r, c, r, c);
}

Grid::Block Grid::selectedBlock() const {
    const QModelIndex current = currentIndex();
    const QItemSelection selection = selectionModel()->selection();
    Block b;
    for (const QItemSelectionRange& range : selection) {
        if (current.isValid() && !range.contains(current)) continue;
        b.top = b.top < 0 ? range.top() : std::min(b.top, range.top());
        b.left = b.left < 0 ? range.left() : std::min(b.left, range.left());
        b.bottom = std::max(b.bottom, range.bottom());
        b.right = std::max(b.right, range.right());
    }
    if (b.top < 0 && current.isValid()) b = {current.row(), current.column(), current.row(), current.column()};
    return b;
}

// The ends of the block opposite the current cell.
int Grid::rowSel() const {
    const Block b = selectedBlock();
    return row() == b.top ? b.bottom : b.top;
}

int Grid::colSel() const {
    const Block b = selectedBlock();
    return col() == b.left ? b.right : b.left;
}

void Grid::setRowSel(int r) { select(row(), col(), r, colSel()); }
void Grid::setColSel(int c) { select(row(), col(), rowSel(), c); }

void Grid::select(int r1, int c1, int r2, int c2) {
    if (rows() == 0 || cols() == 0) return;
    auto clampRow = [this](int r) { return std::clamp(r, 0, rows() - 1); };
    auto clampCol = [this](int c) { return std::clamp(c, 0, cols() - 1); };
    r1 = clampRow(r1), r2 = clampRow(r2), c1 = clampCol(c1), c2 = clampCol(c2);
    QItemSelectionModel* sel = selectionModel();
    sel->setCurrentIndex(m_model->index(r1, c1), QItemSelectionModel::NoUpdate);
    sel->select(QItemSelection(m_model->index(std::min(r1, r2), std::min(c1, c2)),
                               m_model->index(std::max(r1, r2), std::max(c1, c2))),
                QItemSelectionModel::ClearAndSelect);
}

QString Grid::clip() const {
    const Block b = selectedBlock();
    if (b.top < 0) return {};
    QStringList lines;
    for (int i = b.top; i <= b.bottom; ++i) {
        QStringList cells;
        for (int j = b.left; j <= b.right; ++j) cells << textMatrix(i, j);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\r'));
}

void Grid::setClip(const QString& text) {
    const Block b = selectedBlock();
    if (b.top < 0) return;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    for (int i = 0; i < lines.size() && b.top + i <= b.bottom; ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size() && b.left + j <= b.right; ++j) setTextMatrix(b.top + i, b.left + j, cells[j]);
    }
}

// Qt would move the current cell onto a neighbour of the rows that go, without selecting it:
// a record nobody chose, acted on unseen. Nothing is current or selected instead.
void Grid::releaseCurrentIn(Qt::Orientation orientation, int first, int last) {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    const int at = orientation == Qt::Vertical ? current.row() : current.column();
    if (at >= first && at <= last) selectionModel()->clear();
}

// Qt makes the first cell current when the focus comes into a view without a current cell
// (unselected: the user would see nothing chosen). The focus chooses nothing here.
void Grid::focusInEvent(QFocusEvent* event) {
    m_focusEntering = true;
    QTableView::focusInEvent(event);
    m_focusEntering = false;
}

// The keys never make a row's fixed cell current either: it takes no selection, so the row would
// be current unseen. They stop at the row's first data cell.
QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (m_focusEntering) return {};
    const QModelIndex to = QTableView::moveCursor(action, modifiers);
    if (!to.isValid() || to.row() < m_fixedRows || to.column() >= m_fixedCols) return to;
    const int first = firstDataCol();
    return first < 0 ? to : m_model->index(to.row(), first);
}

int Grid::firstDataCol() const {
    for (int c = m_fixedCols; c < cols(); ++c)
        if (!isColumnHidden(c)) return c;
    return -1;
}

// Qt hands the focus on from a focused widget that is being hidden by asking it for the next
// child, which a view takes as a Tab within itself: the current cell would move one column to the
// right each time a window hides its grid. A hidden grid passes the focus on instead.
bool Grid::focusNextPrevChild(bool next) {
    if (isHidden()) return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

// A fixed cell takes no selection: a press on a row's number, with either button, would make the
// row current unseen. It chooses the row as a whole instead. A plain left press on a highlighted
// cell chooses that cell alone (Qt would keep the block until the release, and keeps it when the
// release opens the cell's editor).
void Grid::mousePressEvent(QMouseEvent* event) {
    const QItemSelection before = selectionModel()->selection();
    const QPointer<Grid> alive(this);  // a window may close itself on what the press sets off
    QTableView::mousePressEvent(event);
    if (!alive) return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current == indexAt(event->position().toPoint())) {
        const int r = current.row(), first = firstDataCol();
        if (r >= m_fixedRows && current.column() < m_fixedCols && first >= 0)
            select(r, first, r, cols() - 1);
        else if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && !isFixed(r, current.column()))
            selectionModel()->select(current, selectionBehavior() == SelectRows
                                                  ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                  : QItemSelectionModel::ClearAndSelect);
    }
    keepChoiceShown(before);
}

void Grid::mouseMoveEvent(QMouseEvent* event) {
    const QItemSelection before = selectionModel()->selection();
    const QPointer<Grid> alive(this);
    QTableView::mouseMoveEvent(event);
    if (alive) keepChoiceShown(before);
}

void Grid::mouseReleaseEvent(QMouseEvent* event) {
    const QItemSelection before = selectionModel()->selection();
    const QPointer<Grid> alive(this);
    QTableView::mouseReleaseEvent(event);
    if (alive) keepChoiceShown(before);
}

void Grid::keyPressEvent(QKeyEvent* event) {
    const QItemSelection before = selectionModel()->selection();
    const QPointer<Grid> alive(this);
    QTableView::keyPressEvent(event);
    if (alive) keepChoiceShown(before);
}

// Ctrl+A: nothing more in a grid of one-row commands. In a grid with block commands, every data
// cell; the current cell stays where the clerk is, so what is typed next goes there.
void Grid::selectAll() {
    const int first = firstDataCol();
    if (m_blockSelection && rows() > m_fixedRows && first >= 0)
        selectionModel()->select(QItemSelection(m_model->index(m_fixedRows, first), m_model->index(rows() - 1, cols() - 1)),
                                 QItemSelectionModel::ClearAndSelect);
}

// A Shift+click or a drag reached a cell: in a grid with block commands, the block from the
// current cell to it (data cells only; a row's number stands for the row's first data cell).
void Grid::highlightBlockTo(const QModelIndex& reached) {
    const QModelIndex current = currentIndex();
    const int first = firstDataCol();
    if (!m_blockSelection || !current.isValid() || isFixed(current.row(), current.column()) || first < 0) return;
    const int r = std::max(reached.row(), m_fixedRows);
    const int c = reached.column() < m_fixedCols ? first : reached.column();
    selectionModel()->select(QItemSelection(m_model->index(std::min(r, current.row()), std::min(c, current.column())),
                                            m_model->index(std::max(r, current.row()), std::max(c, current.column()))),
                             QItemSelectionModel::ClearAndSelect);
}

void Grid::setBlockSelection(bool on) { m_blockSelection = on; }

// Qt empties the selection on a press where no cell is and keeps the current cell: the record
// the commands act on would stand unhighlighted. With Shift, Ctrl or a drag it highlights a block
// of rows in a grid whose commands take one of them. The selection is put back to the choice.
void Grid::keepChoiceShown(const QItemSelection& before) {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || isFixed(current.row(), current.column())) return;
    const int r = current.row();
    auto onlyCurrentRow = [this, r](const QItemSelection& selection) {
        if (m_blockSelection) return selection;
        QItemSelection kept;
        for (const QItemSelectionRange& range : selection)
            if (range.top() <= r && r <= range.bottom())
                kept.append(QItemSelectionRange(m_model->index(r, range.left()), m_model->index(r, range.right())));
        return kept;
    };
    const QItemSelection now = selectionModel()->selection();
    QItemSelection shown = onlyCurrentRow(now);
    if (!shown.contains(current)) shown = onlyCurrentRow(before);
    if (!shown.contains(current)) {
        const bool wholeRow = selectionBehavior() == SelectRows && firstDataCol() >= 0;
        shown = QItemSelection(m_model->index(r, wholeRow ? firstDataCol() : current.column()),
                               m_model->index(r, wholeRow ? cols() - 1 : current.column()));
    }
    if (shown != now) selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
}

// ---- sorting ----------------------------------------------------------------------------

void Grid::sort(SortOrder order) {
    if (order == SortNone) return;
    const Block b = selectedBlock();
    if (b.top < 0) return;
    sortRows(b.top, b.bottom, b.left, b.right, order == SortGenericAscending);
}

void Grid::sortRows(int r1, int r2, int c1, int c2, bool ascending) {
    r1 = std::max(r1, 0);
    r2 = std::min(r2, rows() - 1);
    c1 = std::max(c1, 0);
    c2 = std::min(c2, cols() - 1);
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
                    key.number = leadingNumber(shownNumber(text));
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

    std::vector<GridRow>& all = m_model->rows;
    std::vector<GridRow> taken(static_cast<size_t>(nRows));
    for (int i = 0; i < nRows; ++i) taken[static_cast<size_t>(i)] = std::move(all[static_cast<size_t>(r1 + i)]);
    for (int i = 0; i < nRows; ++i)
        all[static_cast<size_t>(r1 + i)] = std::move(taken[static_cast<size_t>(order[static_cast<size_t>(i)])]);
    m_model->rowsChanged(r1, r2);
    followMovedRows(r1, order);
}

// Rows r1.. were reordered (order[i] is the row, counted from r1, that now stands at r1 + i):
// the current cell and the selection go with their rows, so the record chosen before is the one
// chosen after. A selection that covers every reordered row stays as it is.
void Grid::followMovedRows(int r1, const std::vector<int>& order) {
    const int n = static_cast<int>(order.size()), r2 = r1 + n - 1;
    std::vector<int> newRow(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) newRow[static_cast<size_t>(order[static_cast<size_t>(i)])] = r1 + i;
    auto moved = [&](int r) { return (r < r1 || r > r2) ? r : newRow[static_cast<size_t>(r - r1)]; };

    QItemSelectionModel* sel = selectionModel();
    const QModelIndex current = currentIndex();
    bool changed = current.isValid() && moved(current.row()) != current.row();
    QItemSelection kept;
    for (const QItemSelectionRange& range : sel->selection()) {
        if (range.bottom() < r1 || range.top() > r2 || (range.top() <= r1 && range.bottom() >= r2)) {
            kept.append(range);
            continue;
        }
        for (int r = range.top(); r <= range.bottom(); ++r) {
            const int to = moved(r);
            changed = changed || to != r;
            kept.append(QItemSelectionRange(m_model->index(to, range.left()), m_model->index(to, range.right())));
        }
    }
    if (!changed) return;
    sel->select(kept, QItemSelectionModel::ClearAndSelect);
    if (current.isValid())
        sel->setCurrentIndex(m_model->index(moved(current.row()), current.column()), QItemSelectionModel::NoUpdate);
}

// ---- redraw, editing --------------------------------------------------------------------

void Grid::setRedraw(bool on) {
    m_redraw = on;
    // The cells wait; the captions and the scroll bars draw themselves again when they change
    // (switching the whole grid back on would draw them all again, changed or not).
    viewport()->setUpdatesEnabled(on);
    if (on) viewport()->update();
}

void Grid::setEditable(bool on) {
    m_editable = on;
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers);
    m_model->rowsChanged(0, rows() - 1);
}

qint64 Grid::rowData(int r) const {
    return (r >= 0 && r < rows()) ? m_model->rows[static_cast<size_t>(r)].data : 0;
}

void Grid::setRowData(int r, qint64 value) {
    if (r >= 0 && r < rows()) m_model->rows[static_cast<size_t>(r)].data = value;
}

QModelIndex Grid::editingCell() const {
    if (state() != EditingState) return {};
    QWidget* editor = window()->focusWidget();
    while (editor && editor->parentWidget() != viewport()) editor = editor->parentWidget();
    return editor ? currentIndex() : QModelIndex();
}

void Grid::finishEdit() {
    if (state() != EditingState) return;
    // The editor has the window's focus, also while another window is active; a combo box's
    // line is inside its editor.
    QWidget* editor = window()->focusWidget();
    while (editor && editor->parentWidget() != viewport()) editor = editor->parentWidget();
    if (!editor) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// ---- grid files -------------------------------------------------------------------------

bool Grid::saveGrid(const QString& path) {
    m_error.clear();
    const int nRows = rows(), nCols = cols();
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
    return writeSmallFile(path, bytes, &m_error);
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
    std::vector<GridRow> fresh(static_cast<size_t>(nRows));
    QStringList texts;
    for (int r = 0; r < nRows; ++r) {
        const QJsonArray line = cells[r].toArray();
        texts.clear();
        for (int c = 0; c < nCols; ++c) texts << line[c].toString();
        fresh[static_cast<size_t>(r)].pack(texts);
    }
    for (const Check& ch : checkList) fresh[static_cast<size_t>(ch.r)].setCheck(ch.c, static_cast<quint8>(ch.s));

    const int oldFixed = m_fixedRows;
    m_model->beginReset();
    m_model->rows = std::move(fresh);
    m_model->blocks = TextBlocks();
    m_model->cols = nCols;
    m_fixedRows = nFixedRows;
    m_fixedCols = nFixedCols;
    m_model->endReset();
    m_cols.resize(static_cast<size_t>(nCols));
    for (int c = 0; c < nCols; ++c) {
        m_cols[static_cast<size_t>(c)].width = widthOf[static_cast<size_t>(c)];
        m_cols[static_cast<size_t>(c)].hidden = hidden[c].toBool();
        applyColumn(c);
    }
    refreshFixed(oldFixed);
    return true;
}

}  // namespace tavro

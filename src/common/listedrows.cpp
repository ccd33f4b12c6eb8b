/*
 * Keeps a grid's rows in step with stored records. fill() records each row's key, owner, the other
 * records it shows and, in a list the clerk types into, its cells as read. heard() turns each
 * change into the keys of the rows that show the changed record, and readAgain() reads those keys
 * in one call and rewrites each row through put(). Keys heard while the window is hidden, or whose
 * reading failed, wait in m_missed until the window's next Show or the next reading. The
 * dataChanged tracking limits which rows typed() has to compare cell by cell.
 */
#include "common/listedrows.h"

#include "platform/database.h"
#include "platform/grid.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace tavro {

ListedRows::ListedRows(Grid* grid, QWidget* window, Source source)
    : QObject(window), m_grid(grid), m_window(window), m_source(std::move(source)) {
    // Filtering the window's events lets a Show event read the rows gathered in m_missed.
    m_window->installEventFilter(this);
    listenToChanges(this, [this](const RecordChanges& changes) { heard(changes); });
    // The rows whose texts changed since they were read: only those can hold typing.
    connect(m_grid->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                // An empty roles list means every role changed; changes to other roles (a colour,
                // a check state) cannot be typing.
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole)) return;
                constexpr int kFew = 16;  // more rows than this at once (a sort, a restyle): all are looked at
                // bottomRight - topLeft >= 16 means 17 or more rows: rows 3 to 19 give 16, so
                // every row counts as changed until forget().
                if (m_allChanged || bottomRight.row() - topLeft.row() >= kFew) {
                    m_allChanged = true;
                    return;
                }
                for (int r = topLeft.row(); r <= bottomRight.row(); ++r)
                    if (const qint64 key = m_grid->rowData(r)) m_changed.insert(key);
            });
    connect(m_grid->model(), &QAbstractItemModel::modelReset, this, [this] { m_allChanged = true; });
}

void ListedRows::fill(const std::function<bool(Row& row)>& next) {
    std::vector<Row> made;
    const bool typedInto = m_grid->editable();
    const int n = m_grid->cols();
    m_grid->fillRows([&](QStringList& cells) {
        Row row;
        row.cells = std::move(cells);
        row.cells.resize(n);
        if (!next(row)) return false;
        // A list the clerk types into keeps each row's cells as read; another hands them back.
        if (typedInto)
            cells = row.cells;
        else
            cells = std::move(row.cells);
        made.push_back(std::move(row));
        return true;
    });
    // Forgetting only after fillRows returns keeps the followed state as it was when next throws.
    forget();
    const int first = m_grid->fixedRows();
    // Caps the count at the grid's data rows, so made is never indexed past the rows the grid
    // holds.
    const int count = std::min(static_cast<int>(made.size()), m_grid->rows() - first);
    m_owners.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Every listed row is ticked, a row with key 0 included; rows with key 0 get no row data
        // and are not remembered.
        for (const int c : m_source.tickColumns) m_grid->setCellChecked(first + i, c, Grid::Checked);
        Row& m = made[static_cast<size_t>(i)];
        if (m.key == 0) continue;
        m_grid->setRowData(first + i, m.key);
        // In a list not typed into, the cells were moved back to the grid, so asRead is empty and
        // remember() stores none.
        QStringList asRead = std::move(m.cells);
        remember(m, std::move(asRead));
    }
}

void ListedRows::forget() {
    m_shownBy.clear();
    m_shows.clear();
    m_asRead.clear();
    m_owners.clear();
    m_missed.clear();
    m_changed.clear();
    m_allChanged = false;
}

void ListedRows::remember(const Row& row, QStringList asRead) {
    if (!row.shows.isEmpty()) m_shows.insert(row.key, row.shows);
    for (const RecordRef& ref : row.shows) m_shownBy[ref].insert(row.key);
    if (!asRead.isEmpty()) m_asRead.insert(row.key, std::move(asRead));
    // m_owners takes every remembered key, owner 0 included: it is the test of whether a key is
    // listed.
    m_owners.insert(row.key, row.owner);
}

void ListedRows::unremember(qint64 key) {
    // take() removes the key's refs; a record's set is erased once empty, so m_shownBy holds only
    // records still shown.
    for (const RecordRef& ref : m_shows.take(key)) {
        auto it = m_shownBy.find(ref);
        if (it == m_shownBy.end()) continue;
        it->remove(key);
        if (it->isEmpty()) m_shownBy.erase(it);
    }
    m_asRead.remove(key);
    m_owners.remove(key);
}

void ListedRows::heard(const RecordChanges& changes) {
    QSet<qint64> keys;
    for (const RecordChange& c : changes) {
        if (c.kind == RecordKind::Table || c.kind == RecordKind::File) continue;
        // A change to the list's own kind counts only for a key that is listed.
        if (c.kind == m_source.kind && m_owners.contains(c.key)) keys.insert(c.key);
        const auto it = m_shownBy.constFind(RecordRef{c.kind, c.key});
        if (it != m_shownBy.constEnd()) keys.unite(*it);
    }
    if (keys.isEmpty()) return;
    if (!m_window->isVisible()) {
        m_missed.unite(keys);
        return;
    }
    readAgain(keys);
}

void ListedRows::follow(const QList<RecordRef>& named) {
    QList<RecordChange> changes;
    // Each named record becomes a Stored change, so it goes the same way as a heard change.
    for (const RecordRef& ref : named) changes.push_back({ref.kind, RecordChange::Stored, ref.key, 0, {}});
    heard(RecordChanges(changes));
}

void ListedRows::followShown() {
    QSet<qint64> keys = m_missed;
    // rowAt(0) can be a fixed row; when the viewport reaches below the last row, rowAt gives -1
    // and the last row is taken.
    const int first = std::max(m_grid->rowAt(0), m_grid->fixedRows());
    int last = m_grid->rowAt(m_grid->viewport()->height() - 1);
    if (last < 0) last = m_grid->rows() - 1;
    // rowAt(0) < 0 means no row at the top of the viewport, so no visible rows are added.
    if (m_grid->rowAt(0) >= 0)
        for (int r = first; r <= last; ++r)
            if (const qint64 key = m_grid->rowData(r)) keys.insert(key);
    if (const qint64 chosen = m_grid->rowData(m_grid->row()); chosen && m_grid->row() >= m_grid->fixedRows()) keys.insert(chosen);
    if (!keys.isEmpty()) readAgain(keys);
}

bool ListedRows::typed(int row, int col) const {
    if (!m_grid->editable() || row < m_grid->fixedRows() || m_source.ownColumns.contains(col)) return false;
    const qint64 key = m_grid->rowData(row);
    // A row whose texts did not change since it was read cannot hold typing, so no cell is
    // compared.
    if (!m_allChanged && !m_changed.contains(key)) return false;
    const auto asRead = m_asRead.constFind(key);
    return asRead != m_asRead.constEnd() && m_grid->textMatrix(row, col) != asRead->value(col);
}

bool ListedRows::tickChanged(int row) const {
    if (row < m_grid->fixedRows() || !m_owners.contains(m_grid->rowData(row))) return false;
    return std::any_of(m_source.tickColumns.begin(), m_source.tickColumns.end(),
                       [&](int c) { return m_grid->cellChecked(row, c) != Grid::Checked; });
}

qint64 ListedRows::ownerOf(int row) const { return row < m_grid->fixedRows() ? 0 : m_owners.value(m_grid->rowData(row)); }

qint64 ListedRows::recordOf(int row, RecordKind kind) const {
    if (row < m_grid->fixedRows() || row >= m_grid->rows()) return 0;
    const qint64 key = m_grid->rowData(row);
    if (kind == m_source.kind) return key;
    for (const RecordRef& r : m_shows.value(key))
        if (r.kind == kind) return r.key;
    return 0;
}

void ListedRows::followTyped() {
    QSet<qint64> keys;
    for (int r = m_grid->fixedRows(); r < m_grid->rows(); ++r) {
        bool work = tickChanged(r);
        // Looking at the row stops at its first typed cell.
        for (int c = 0; c < m_grid->cols() && !work; ++c) work = typed(r, c);
        if (work) keys.insert(m_grid->rowData(r));
    }
    if (!keys.isEmpty()) readAgain(keys);
}

int ListedRows::rowOf(qint64 key) const {
    if (key == 0 || !m_owners.contains(key)) return -1;
    for (int r = m_grid->fixedRows(); r < m_grid->rows(); ++r)
        if (m_grid->rowData(r) == key) return r;
    return -1;
}

void ListedRows::readAgain(const QSet<qint64>& named) {
    QSet<qint64> keys = named;
    // Keys that wait in m_missed go along with this reading.
    keys.unite(m_missed);
    QList<Row> read;
    try {
        // The second argument is the number of data rows, against which the named keys are
        // weighed.
        read = m_source.read(NamedKeys(QList<qint64>(keys.begin(), keys.end()), m_grid->rows() - m_grid->fixedRows()));
    } catch (const DbError& e) {
        // On failure every key of this reading waits in m_missed, replacing what waited before.
        m_missed = keys;
        if (m_source.failed) m_source.failed(e.description());
        return;
    }
    m_missed.clear();
    QHash<qint64, const Row*> byKey;
    // The pointers point into read, which outlives byKey.
    for (const Row& row : read) byKey.insert(row.key, &row);
    // The rows of the records named, found in one walk of the list; from the bottom up, so that a
    // row leaving moves none of those still to be done.
    std::vector<int> at;
    for (int r = m_grid->fixedRows(); r < m_grid->rows(); ++r)
        if (keys.contains(m_grid->rowData(r))) at.push_back(r);
    QList<std::pair<qint64, Dropped>> dropped;
    for (auto it = at.rbegin(); it != at.rend(); ++it) {
        const int r = *it;
        const qint64 key = m_grid->rowData(r);
        const Row* row = byKey.value(key);
        // A key the reading did not give back is gone or no longer answers the search: its row
        // leaves.
        if (!row) {
            unremember(key);
            m_grid->removeItem(r);
            continue;
        }
        // Prepending during the bottom-up walk leaves dropped in top-down row order.
        if (Dropped d = put(r, *row); !d.typed.isEmpty() || d.ticks) dropped.prepend({key, std::move(d)});
    }
    if (!dropped.isEmpty() && m_source.dropped) {
        QList<Dropped> said;
        for (auto& [key, d] : dropped) {
            // Rows are looked up only after all removals, so each index matches the list as it now
            // stands.
            d.row = rowOf(key);
            said.push_back(std::move(d));
        }
        m_source.dropped(said);
    }
    if (m_source.followed) m_source.followed();
}

ListedRows::Dropped ListedRows::put(int r, const Row& row) {
    const bool typedInto = m_grid->editable();
    // The record went to another owner: what the clerk typed for the former one goes, and so does
    // a tick the clerk changed for it.
    const bool moved = row.owner != m_owners.value(row.key);
    Dropped dropped;
    if (moved && tickChanged(r)) {
        for (const int c : m_source.tickColumns) m_grid->setCellChecked(r, c, Grid::Checked);
        dropped.ticks = true;
    }
    auto owners = [&](int c) { return moved && (m_source.ownerColumns.isEmpty() || m_source.ownerColumns.contains(c)); };
    QModelIndex editing = m_grid->editingCell();
    // Finishing the edit first turns the editor's text into cell text, which the loop below
    // compares and drops.
    if (editing.isValid() && editing.row() == r && owners(editing.column())) {
        m_grid->finishEdit();  // what its editor holds becomes the cell's typing, dropped below
        editing = {};
    }
    QStringList asRead = m_asRead.value(row.key);
    for (int c = 0; c < m_grid->cols(); ++c) {
        if (m_source.ownColumns.contains(c)) continue;
        const QString stored = row.cells.value(c);
        const QString shown = m_grid->textMatrix(r, c);
        // The cell being typed, and a cell the clerk typed over and did not store, keep the typing.
        const bool beingTyped = editing.isValid() && editing.row() == r && editing.column() == c;
        // Typing is the shown text differing from the text as read; in a list not typed into it
        // never counts.
        const bool typed = typedInto && shown != asRead.value(c);
        if (typed && owners(c)) {
            dropped.typed << shown;
            m_grid->setTextMatrix(r, c, stored);
            continue;
        }
        // A cell neither typed nor being typed shows the stored text; it is set only when it
        // differs.
        if (!beingTyped && !typed && shown != stored) m_grid->setTextMatrix(r, c, stored);
    }
    unremember(row.key);
    // The row is remembered again with its new owner and shows; cells as read are kept only when
    // typed into.
    remember(row, typedInto ? row.cells : QStringList());
    return dropped;
}

bool ListedRows::eventFilter(QObject* watched, QEvent* event) {
    // readAgain({}) reads exactly the keys in m_missed, since readAgain adds them to the named
    // set.
    if (watched == m_window && event->type() == QEvent::Show && !m_missed.isEmpty()) readAgain({});
    return QObject::eventFilter(watched, event);
}

}  // namespace tavro

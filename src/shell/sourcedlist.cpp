/*
 * Keeps a drop-down, a list box or a grid column's choices in step with the table or file they are
 * read from. Each follow overload makes a SourcedList as a child of its widget, stores the fill
 * for that widget's kind and refills at once. Unless the source is a hand-off, a change notice
 * naming the source refills it again. A box or list box is refilled by running the fill on a copy.
 * When the entries differ, the real widget is edited in place around the longest run of entries
 * the two share, with its signals blocked, and then the clerk's place is restored.
 */
#include "shell/sourcedlist.h"

#include "platform/grid.h"
#include "shell/recordchanges.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVariant>

#include <utility>
#include <vector>

namespace tavro {

bool ListSource::namedBy(const RecordChanges& changes) const {
    switch (kind) {
    case Table: return changes.namesTable(name);
    case File: return changes.namesFile(name);
    case HandOff: return false;
    }
    return false;
}

namespace {

// Equal only when the text and the item data both match, so two entries with one caption but
// different keys are different entries.
struct Entry {
    QString text;
    QVariant data;
    bool operator==(const Entry& o) const { return text == o.text && data == o.data; }
};

QList<Entry> entriesOf(const QComboBox* box) {
    QList<Entry> out;
    for (int i = 0; i < box->count(); ++i) out << Entry{box->itemText(i), box->itemData(i)};
    return out;
}

QList<Entry> entriesOf(const QListWidget* list) {
    QList<Entry> out;
    for (int i = 0; i < list->count(); ++i) out << Entry{list->item(i)->text(), list->item(i)->data(Qt::UserRole)};
    return out;
}

// For each entry of `now`, the entry of `before` it is (a longest run of entries in both, in
// order), -1 for one that is new.
std::vector<int> kept(const QList<Entry>& before, const QList<Entry>& now) {
    // run[i][j] is the length of the longest run common to before from i and now from j; the extra
    // row and column of zeros make the i+1 and j+1 lookups safe at the ends.
    const qsizetype n = before.size(), m = now.size();
    std::vector<std::vector<int>> run(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            run[size_t(i)][size_t(j)] = before[i] == now[j] ? run[size_t(i + 1)][size_t(j + 1)] + 1
                                                            : std::max(run[size_t(i + 1)][size_t(j)], run[size_t(i)][size_t(j + 1)]);
    std::vector<int> from(size_t(m), -1);
    // Pairs equal entries, and otherwise skips the side whose skip keeps the longer run, the old
    // side on a tie. Before A,B,C and now A,C,D give 0,2,-1.
    for (qsizetype i = 0, j = 0; i < n && j < m;) {
        if (before[i] == now[j]) {
            from[size_t(j)] = int(i);
            ++i;
            ++j;
        } else if (run[size_t(i + 1)][size_t(j)] >= run[size_t(i)][size_t(j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
    return from;
}

// Turns the list from `before` into `now` in place: the new entries inserted first, then the
// entries gone removed, so an entry that stays is never taken out (a current one stays current).
void sync(const QList<Entry>& before, const QList<Entry>& now, const std::function<void(int, const Entry&)>& insert,
          const std::function<void(int)>& remove) {
    const std::vector<int> from = kept(before, now);
    std::vector<bool> stays(size_t(before.size()), false);
    for (const int i : from)
        if (i >= 0) stays[size_t(i)] = true;
    std::vector<int> gone;  // rows, once the new entries are in
    // row is the live list's index as it is edited: old entries stay in place until the end, so
    // both the inserted entries and the passed-over ones count.
    int row = 0;
    qsizetype i = 0;
    for (qsizetype j = 0; j < now.size(); ++j) {
        if (from[size_t(j)] < 0) {
            insert(row++, now[j]);
            continue;
        }
        // Tracing A,B,C to A,C,D: B is noted for removal at row 1, D goes in at row 3, and row 1
        // is removed last.
        for (; i < from[size_t(j)]; ++i) gone.push_back(row++);
        ++i;
        ++row;
    }
    for (; i < before.size(); ++i) gone.push_back(row++);
    // From the highest row down, so no removal shifts a row still to be removed.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) remove(*it);
}

// The row of an entry: the same text and data, else the same text, else (where given) the same
// data; -1 when none.
int rowOf(const QList<Entry>& entries, const Entry& e, bool byData) {
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i] == e) return int(i);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].text == e.text) return int(i);
    if (byData && e.data.isValid())
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].data == e.data) return int(i);
    return -1;
}

void refillBox(QComboBox* box, const SourcedList::FillBox& fill) {
    QComboBox copy;
    copy.setEditable(box->isEditable());
    for (int i = 0; i < box->count(); ++i) copy.addItem(box->itemText(i), box->itemData(i));
    {
        const QSignalBlocker quiet(&copy);
        fill(&copy);
    }
    const QList<Entry> before = entriesOf(box), now = entriesOf(&copy);
    // Identical entries end here, with the box untouched.
    if (before == now) return;

    // The clerk's place.
    const int current = box->currentIndex();
    const Entry chosen = current >= 0 ? before[current] : Entry{};
    QLineEdit* edit = box->lineEdit();
    const QString typed = edit ? edit->text() : QString();
    const int cursor = edit ? edit->cursorPosition() : 0;
    const int selStart = edit ? edit->selectionStart() : -1;
    const int selLength = edit ? edit->selectionLength() : 0;
    QAbstractItemView* view = box->view();
    const bool popup = view && view->isVisible();
    const int highlightedRow = popup ? view->currentIndex().row() : -1;
    const Entry highlighted = highlightedRow >= 0 && highlightedRow < before.size() ? before[highlightedRow] : Entry{};

    const QSignalBlocker quiet(box);
    // An empty box given its first entries takes none of them as chosen.
    const QString placeholder = box->placeholderText();
    // While the box is empty, a placeholder keeps insertItem from making the first new entry
    // current; a single blank makes it non-empty, and the box's own placeholder is put back after.
    if (before.isEmpty()) box->setPlaceholderText(QStringLiteral(" "));
    sync(before, now, [box](int row, const Entry& e) { box->insertItem(row, e.text, e.data); }, [box](int row) { box->removeItem(row); });
    if (before.isEmpty()) box->setPlaceholderText(placeholder);

    // Found again by text and data, then by text; only a box without an editor matches by data
    // alone, since in an editable box the text is the value. A chosen entry that is gone leaves
    // -1.
    const int stillChosen = current >= 0 ? rowOf(now, chosen, !box->isEditable()) : -1;
    if (box->currentIndex() != stillChosen) box->setCurrentIndex(stillChosen);
    // Setting the index rewrites an editor's text, so the typed text goes back with its selection,
    // or with its cursor when nothing was selected.
    if (edit && edit->text() != typed) {
        edit->setText(typed);
        if (selStart >= 0) edit->setSelection(selStart, selLength);
        else edit->setCursorPosition(cursor);
    }
    if (popup) {
        // The edits may close the popup; it is reopened, and its highlight follows the same entry,
        // matched by data as a last resort.
        if (!view->isVisible()) box->showPopup();
        const int row = highlightedRow >= 0 ? rowOf(now, highlighted, true) : -1;
        if (row >= 0) view->setCurrentIndex(box->model()->index(row, box->modelColumn(), box->rootModelIndex()));
    }
}

void refillList(QListWidget* list, const SourcedList::FillList& fill) {
    QListWidget copy;
    for (int i = 0; i < list->count(); ++i) copy.addItem(list->item(i)->clone());
    {
        const QSignalBlocker quiet(&copy);
        fill(&copy);
    }
    const QList<Entry> before = entriesOf(list), now = entriesOf(&copy);
    if (before == now) return;
    // Read before the edits and set after them, since the edits would shift the view; items that
    // stay keep their selection.
    const int scroll = list->verticalScrollBar()->value();
    const QSignalBlocker quiet(list);
    sync(
        before, now,
        [list](int row, const Entry& e) {
            auto* item = new QListWidgetItem(e.text);
            if (e.data.isValid()) item->setData(Qt::UserRole, e.data);
            list->insertItem(row, item);
        },
        [list](int row) { delete list->takeItem(row); });
    list->verticalScrollBar()->setValue(scroll);
}

}  // namespace

SourcedList::SourcedList(QWidget* widget, const ListSource& source) : QObject(widget), m_widget(widget), m_source(source) {
    // A hand-off source listens to no notice; refillAll reads it again when its window takes the
    // hand-off.
    if (source.kind == ListSource::HandOff) return;
    listenToChanges(this, [this](const RecordChanges& changes) {
        if (m_source.namedBy(changes)) refill();
    });
}

SourcedList* SourcedList::follow(QComboBox* box, const ListSource& source, FillBox fill) {
    auto* s = new SourcedList(box, source);
    // Stored before the first refill, which does nothing without a fill.
    s->m_fillBox = std::move(fill);
    s->refill();
    return s;
}

SourcedList* SourcedList::follow(QListWidget* list, const ListSource& source, FillList fill) {
    auto* s = new SourcedList(list, source);
    s->m_fillList = std::move(fill);
    s->refill();
    return s;
}

SourcedList* SourcedList::follow(Grid* grid, int column, const ListSource& source, Choices choices) {
    auto* s = new SourcedList(grid, source);
    s->m_column = column;
    s->m_choices = std::move(choices);
    s->refill();
    return s;
}

void SourcedList::refill() {
    if (auto* box = qobject_cast<QComboBox*>(m_widget); box && m_fillBox) {
        refillBox(box, m_fillBox);
    } else if (auto* list = qobject_cast<QListWidget*>(m_widget); list && m_fillList) {
        refillList(list, m_fillList);
    } else if (auto* grid = qobject_cast<Grid*>(m_widget); grid && m_choices) {
        const QString choices = m_choices();
        if (m_column >= 0 && m_column < grid->cols() && grid->colComboList(m_column) != choices) grid->setColComboList(m_column, choices);
    }
}

QList<SourcedList*> SourcedList::of(const QWidget* widget) {
    // Direct children only: bindings of widgets inside this one are left out. A null widget gives
    // none.
    return widget ? widget->findChildren<SourcedList*>(Qt::FindDirectChildrenOnly) : QList<SourcedList*>{};
}

void SourcedList::refillOf(const QWidget* widget) {
    for (SourcedList* s : of(widget)) s->refill();
}

void SourcedList::refillAll(QWidget* root, const ListSource& source) {
    if (!root) return;
    // Searches every descendant, not only direct children; kind and name must both match.
    for (SourcedList* s : root->findChildren<SourcedList*>())
        if (s->source() == source) s->refill();
}

}  // namespace tavro

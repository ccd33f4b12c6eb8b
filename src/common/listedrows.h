#pragma once
// A list of stored records in a grid that follows them as other windows store them, in place.
//
// The window fills its grid through fill(), giving for each row the key of the record it is and
// the other records it shows beside it (a car's row shows its owner). When a change names one of
// those records, only the rows that show it are read again, through the window's own reading of
// rows by key, in one read however many are named (the list read whole when they are most of it,
// NamedKeys):
// - a row whose record is gone (or no longer answers the search the window ran) leaves;
// - a row whose record changed shows it as stored now, in its place;
// - everything the clerk made in the list stays: the tick and the marks, a cell the clerk typed
//   and did not store (the typing wins over the stored value), the cell being typed, the sort, the
//   chosen row and the scroll;
// - but typing belongs to the owner it was typed for: a row whose record went to another owner
//   (a car moved to another customer) drops what the clerk typed into the columns that show the
//   owner, the cell being typed there included, shows the new owner as stored, and the window
//   says so (dropped). A name typed for one customer never stands beside another's address. So
//   does a tick the clerk changed: the row's tick boxes go back to how the row was listed, so a
//   row taken out for the former owner is not left out for the new one without a word.
// A record that newly answers the search does not join: the list is the result of the search the
// clerk ran, until the clerk runs one again. A change that names nothing the list shows costs it
// nothing: no statement is run. While the window is not shown the changes it hears are gathered,
// and read when it is shown again.
//
// A reading that fails keeps the list as it was shown, and the rows it could not read are read
// at the next change or showing; the window says so (failed).
#include "shell/recordchanges.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>

namespace tavro {

class Grid;

// A record a row shows: its kind and its key.
struct RecordRef {
    RecordKind kind = RecordKind::Customer;
    qint64 key = 0;
    bool operator==(const RecordRef&) const = default;
};
inline size_t qHash(const RecordRef& r, size_t seed = 0) { return ::qHash(r.key, seed) ^ size_t(r.kind); }

class ListedRows : public QObject {
public:
    struct Row {
        qint64 key = 0;          // the record the row is (0: a row that follows nothing)
        QStringList cells;       // the grid's columns
        QList<RecordRef> shows;  // other records the row shows beside its own
        qint64 owner = 0;        // the customer the row's record belongs to (0: none)
    };
    // A row whose record went to another owner, and what the clerk had typed there for the former.
    struct Dropped {
        int row = 0;          // the grid row, as the list stands after the reading
        QStringList typed;    // the texts dropped, in column order
        bool ticks = false;   // a tick the clerk changed went back to how the row was listed
    };
    struct Source {
        // The kind of record a row is.
        RecordKind kind = RecordKind::Customer;
        // The rows of the keys named as stored now, under the search the list shows (a key whose
        // record is gone or no longer answers it is left out), in one read: selected by
        // named.condition(), which selects every row of the search when the list reads whole
        // (then every row it answers is given). Each row's cells are the grid's columns. Throws
        // DbError.
        std::function<QList<Row>(const NamedKeys& named)> read;
        // Columns the window numbers itself (a running number): a reading leaves them as shown.
        QList<int> ownColumns;
        // Columns that show the row's owner (its name, address, ...): what the clerk types there
        // is typed for that owner. Empty: every column of the row.
        QList<int> ownerColumns;
        // Tick columns: fill() lists every row ticked there; the clerk's tick (taken out or set
        // again) is the clerk's work for the row's owner.
        QList<int> tickColumns;
        // Said after a reading that dropped typing from rows whose record changed owner.
        std::function<void(const QList<Dropped>& dropped)> dropped;
        // Said when a reading fails (the rows stay as they were shown).
        std::function<void(const QString& description)> failed;
        // After rows were read again or left (the window brings its choice up to date).
        std::function<void()> followed;
    };

    // Follows the rows of grid in window (hidden: changes wait until it is shown).
    ListedRows(Grid* grid, QWidget* window, Source source);

    // Replaces every data row of the grid with the rows next gives (it fills the row given, cells
    // sized to the grid's columns, and returns true; false when there are no more), each ticked in
    // the tick columns. What next throws leaves the grid and the rows followed as they were.
    void fill(const std::function<bool(Row& row)>& next);
    // The grid was emptied by the window: nothing is followed until the next fill.
    void forget();

    // Reads again the rows of these records (those the list shows), as a change naming them does.
    void follow(const QList<RecordRef>& named);
    // Reads again the rows the clerk can see now and the chosen row (the window is shown again
    // after another program may have stored them).
    void followShown();
    // Reads again the rows the clerk typed into, before what the list shows is handed on: a record
    // another program moved to another owner meanwhile drops the typing for the former one.
    void followTyped();

    // The grid row of a record (-1 when the list does not show it).
    int rowOf(qint64 key) const;
    // Whether the clerk typed over this cell and has not stored it (in a list the clerk types
    // into; a cell whose editor is open counts once the edit is finished).
    bool typed(int row, int col) const;
    // Whether the clerk changed a tick of the row from how it was listed.
    bool tickChanged(int row) const;
    // The owner the row's record was last read with (0: none).
    qint64 ownerOf(int row) const;
    // The record of that kind the row is, or shows beside its own (0: none).
    qint64 recordOf(int row, RecordKind kind) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void heard(const RecordChanges& changes);
    void readAgain(const QSet<qint64>& keys);
    void remember(const Row& row, QStringList asRead);
    void unremember(qint64 key);
    // Shows the row as read in grid row r; the clerk's typing and ticks it dropped (its record went
    // to another owner).
    Dropped put(int r, const Row& row);

    Grid* m_grid;
    QWidget* m_window;
    Source m_source;
    // Each record shown → the keys of the rows that show it (a row's own record among them).
    QHash<RecordRef, QSet<qint64>> m_shownBy;
    // Each row's key → the other records it shows (rows that show none are not kept here), and
    // (in a list the clerk types into) its cells as read.
    QHash<qint64, QList<RecordRef>> m_shows;
    QHash<qint64, QStringList> m_asRead;
    QHash<qint64, qint64> m_owners;  // each row's key → the owner it was read with: every row listed
    // Rows to read when the window is shown again (or after a failed reading).
    QSet<qint64> m_missed;
    // The rows whose texts changed since the list was filled (all of them: m_allChanged).
    QSet<qint64> m_changed;
    bool m_allChanged = false;
};

}  // namespace tavro

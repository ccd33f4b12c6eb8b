#pragma once
// A list of entries kept in memory and shown through a fixed number of rows of entry boxes, with
// a vertical scroll bar whose value is the entry shown in the first row (row i shows entry
// top + i). The list grows as the user types past its end, one entry at a time:
//  - entering a box of a row more than one past the last entry beeps;
//  - leaving a box of such a row beeps and empties the box, nothing else;
//  - leaving a box of the row just past the last entry first appends a blank entry;
//  - leaving a box otherwise stores the box's value in its entry;
//  - leaving the box of the scrolling column (by default the last) on the last row moves the list
//    one entry down and puts the focus in the first box of the last row, so typing goes on;
//  - moving the scroll bar shows the rows and puts the focus in the first box of the first row;
//  - Enter and Down move to the next box (row by row, then the trailing widgets), Up to the
//    previous one.
// The window owns the boxes; each column says how to empty a box, show an entry in it, and store
// the box's value in an entry.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

class QScrollBar;
class QWidget;

namespace tavro {

class KeyChain;

class ScrollEntryList : public QObject {
    Q_OBJECT

public:
    using Entry = QVariantList;

    struct Column {
        QList<QWidget*> boxes;                                 // one per row
        std::function<void(int row)> clear;                    // empty the box of a row
        std::function<void(int row, const Entry& entry)> put;  // show an entry in the box
        std::function<void(int row, Entry& entry)> store;      // the box's value into its entry
        std::function<void(int row, int entry)> entered;       // optional: a box of a row that may be filled was entered
    };

    // rows: the number of visible rows; blank: the entry appended past the end.
    ScrollEntryList(int rows, Entry blank, QScrollBar* vs, QObject* parent = nullptr);

    void addColumn(Column column);
    // Builds the Enter/Down/Up order: every box row by row, then these widgets. Call after the
    // columns are added.
    void setTrailing(const QList<QWidget*>& widgets);
    // The column whose leaving on the last row scrolls (default: the last column added).
    void setScrollColumn(int column) { m_scrollColumn = column; }

    int rows() const { return m_rows; }
    int count() const { return static_cast<int>(m_entries.size()); }
    int top() const;
    const QList<Entry>& entries() const { return m_entries; }
    Entry& entry(int index) { return m_entries[index]; }

    // Replaces the list, sets the scroll bar to run over it from the first entry, shows the rows.
    void load(QList<Entry> entries);
    // Removes an entry (later ones move up) and shows the rows from the same top entry, as far
    // as the shorter list allows. An index outside the list does nothing.
    void remove(int index);
    // Empties every box (the list stays).
    void clearRows();
    // Empties every box, runs beforeShow, then shows the entries from the top index.
    void showRows();
    // Stores the box that has the focus now as if it were left (before a save reads the list).
    void commit();

    // Called by showRows after the boxes are emptied (e.g. to work out totals).
    std::function<void()> beforeShow;
    // Called after a box's value went into its entry.
    std::function<void(int row, int column)> stored;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enter(int row, int column);
    void leave(int row, int column, bool mayScroll);
    void onScroll();
    void setRange();
    bool locate(QObject* box, int* row, int* column) const;

    int m_rows;
    Entry m_blank;
    QScrollBar* m_vs;
    QList<Column> m_columns;
    QList<Entry> m_entries;
    int m_shownTop = 0;     // the top index the boxes show now
    int m_scrollColumn = -1;
    QPointer<QWidget> m_current;  // the box that was entered and not yet left
    KeyChain* m_keys = nullptr;
    QHash<const QObject*, const QMetaObject*> m_boxClass;  // each box's class as it was added
};

}  // namespace tavro

#pragma once
// A list a window offers (a drop-down, a list box, the choices of a grid column) read from a table
// or a file the program keeps follows it: whenever a store names that table or file, the list is
// read again at once, and the clerk's place in it stays as it was: the text typed into the box
// (the cursor and the selection in it), the entry chosen, an open popup and the entry highlighted
// in it, a list box's current row, selection and scroll. Entries that stay are not touched; those
// stored since come in where the list puts them, those gone go. So a value stored elsewhere is
// offered here as soon as it is stored, and a box that adds what its list lacks never adds it twice.
//
// A list read from a hand-off (the captions of a Temp.vsg) is read again when the window takes
// the hand-off, never on the notice alone: it lists what the window shows.
//
//   SourcedList::follow(cmb担当[0], ListSource::table("受付担当者マスタ"),
//                       [](QComboBox* box) { ps_Set担当者(0, box); });
//
// The fill puts the entries into the box it is given (its own way: an empty entry first, a key as
// item data, its own message on a failure). It is given a copy of the list as it stands, so a fill
// that leaves the list as it was (an empty table, a file that cannot be read) leaves it so.
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QListWidget;
class QWidget;

namespace tavro {

class Grid;
class RecordChanges;

struct ListSource {
    enum Kind { Table, File, HandOff };
    Kind kind = Table;
    QString name;  // the table's name as stored; a file's name in the program folder

    static ListSource table(const QString& name) { return {Table, name}; }
    static ListSource file(const QString& name) { return {File, name}; }
    static ListSource handOff(const QString& name) { return {HandOff, name}; }
    // Whether a store named it (a hand-off is taken by its window, never followed by the notice).
    bool namedBy(const RecordChanges& changes) const;
    bool operator==(const ListSource&) const = default;
};

class SourcedList : public QObject {
    Q_OBJECT

public:
    using FillBox = std::function<void(QComboBox*)>;
    using FillList = std::function<void(QListWidget*)>;
    using Choices = std::function<QString()>;  // a grid column's choices, "a|b|c"

    // Binds the list to its source and fills it now; the binding lives as long as the widget.
    static SourcedList* follow(QComboBox* box, const ListSource& source, FillBox fill);
    static SourcedList* follow(QListWidget* list, const ListSource& source, FillList fill);
    static SourcedList* follow(Grid* grid, int column, const ListSource& source, Choices choices);

    // Reads the list again now, the clerk's place in it kept.
    void refill();

    const ListSource& source() const { return m_source; }
    QWidget* widget() const { return m_widget; }
    int column() const { return m_column; }  // the grid's column; -1 for a box or a list box

    // The lists a widget follows (a grid: one for each column that follows), in binding order.
    static QList<SourcedList*> of(const QWidget* widget);
    // Every list the widget follows read again now.
    static void refillOf(const QWidget* widget);
    // Every list under root that follows the source read again (a window that took a hand-off).
    static void refillAll(QWidget* root, const ListSource& source);

private:
    SourcedList(QWidget* widget, const ListSource& source);

    QWidget* m_widget;
    ListSource m_source;
    int m_column = -1;
    FillBox m_fillBox;
    FillList m_fillList;
    Choices m_choices;
};

}  // namespace tavro

#pragma once
// A layout file of a layout-driven document: the layouts (DATA基本, one header row each) and
// their items (印刷設定, one row each, millimetres from the paper's top-left corner).
//
// The item grid of the layout editor is the exchange format: ten columns, 0 印刷 ("True" /
// "False"), 1 上, 2 左, 3 高, 4 幅, 5 文字, 6 Com (the kind), 7 fPoj (data item), 8 unused,
// 9 印刷方向 ("Arreng").
#include "common/fieldrange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QListWidget;

namespace tavro {
class Database;
}

namespace tavro::layout {

// The first generation keeps one item list per file (every row of 印刷設定, whatever its did)
// and has neither margins nor 印刷方向; the second keeps the items per layout.
enum class Generation { First, Second };

inline constexpr int kGridCols = 10;

// The stored header of a layout; a Null field is nullopt.
struct Header {
    qint32 did = 0;
    std::optional<QString> nm, dbnm, dbdir, paper, orientation, printer, top, left;
    bool operator==(const Header&) const = default;
};

// A header as the editor writes it: a field that is nullopt (an empty box) keeps what is stored.
using HeaderInput = Header;

struct Listed {
    qint32 did = 0;
    QString name;  // trimmed
};

// One item as the grid row reads: numbers are the numeric values of the cells (a text that is
// not a number counts as 0).
struct Item {
    bool print = false;  // the 印刷 flag; an empty cell is No
    double top = 0, left = 0, height = 0, width = 0;
    QString text;        // 文字, trimmed
    int com = 0;         // kind; 0 when none
    int fPoj = 0;        // data item
    qint32 arrange = 0;  // 印刷方向

    // Only valid items are stored, previewed and printed.
    bool valid() const { return top > 0 && left > 0 && height >= 0 && width >= 0; }
};

// Reads a grid row (ten cell texts; missing cells are empty).
Item itemFromCells(const QStringList& cells);
// The number a cell holds, read as every typed number is read (typedNumber): 0 when the cell is
// empty or holds no number whole (a save refuses such a cell: numberCellsRefused).
double cellNumber(const QString& text);

// The number cells of grid rows (columns 1 to 4 and 9, the item's place, size and direction)
// that hold no number whole, and the directions (column 9, a whole number) that are a fraction or
// beyond a Long, named "<row>行目の<caption>" by the captions given ("<row>行目の<n>列目" for a
// column without one), each as what is wrong with it (numbersFitOrSay says them).
RefusedNumbers numberCellsRefused(const QList<QStringList>& rows, const QStringList& captions);

class LayoutStore {
public:
    // Opens a layout file in the program folder. Throws DbError when the file is missing, cannot
    // be opened, or lacks the layout tables.
    static std::unique_ptr<LayoutStore> open(const QString& fileName, Generation generation);
    ~LayoutStore();

    Generation generation() const { return m_generation; }
    QString fileName() const { return m_fileName; }
    Database& db() { return *m_db; }

    // The layouts with a name, in stored order.
    std::vector<Listed> list();
    std::optional<Header> header(qint32 did);
    // Adds the header row under its number when there is none, else updates it. Each store of
    // the file (a header written or deleted, items written) is announced as a change of the file,
    // by its name, so that the other windows that show its layouts follow them.
    void saveHeader(const HeaderInput& header);
    void deleteHeader(qint32 did);

    // The items of a layout as grid rows, in stored order (the first generation: every item).
    QList<QStringList> items(qint32 did);
    bool hasItems(qint32 did);
    // Replaces the items of a layout by the valid rows of the grid, in one transaction: on a
    // failure nothing changes and DbError is thrown.
    void saveItems(qint32 did, const QList<QStringList>& rows);

    // A number no header and no item row uses: one above the highest DID or did in the file.
    qint32 nextFreeNumber();

private:
    LayoutStore() = default;
    std::unique_ptr<Database> m_db;
    Generation m_generation = Generation::Second;
    QString m_fileName;
};

// The layouts a window offers in its name box and its list: each layout by its name with its
// number as item data, the list's own entries (after) following. fillLayouts puts them into the
// widgets given (either may be none), in place of what they hold; throws DbError.
// followLayouts fills them and keeps them as the file is stored now, whichever window stores a
// layout, the clerk's place in them kept; store gives the window's open file (none: they stay).
using LayoutEntries = QList<std::pair<QString, qint32>>;
void fillLayouts(LayoutStore& store, QComboBox* names, QListWidget* list, const LayoutEntries& after = {});
void followLayouts(const QString& fileName, const std::function<LayoutStore*()>& store, QComboBox* names, QListWidget* list,
                   const LayoutEntries& after = {});

}  // namespace tavro::layout

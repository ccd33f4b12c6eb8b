#pragma once
// The grid control of the windows: a QTableView over a compact model of its own, with the
// classic flex-grid interface.
//
// The cells live in the grid's model, one packed text per row (the cells one after another and
// where each ends) with check marks beside it only where a row has any; a whole list is filled
// (fillRows) or emptied (clear) in one step, without a signal per cell, so lists of tens of
// thousands of rows fill quickly and stay small.
//
// Cells are addressed (row, col) from 0, fixed cells included: row 0 of a grid with one fixed
// row is its caption row and textMatrix(0, c) its captions. Fixed rows stay in the table as
// real rows; the captions the user sees are the last fixed row shown in the table's header, so
// they stay in view while the data rows scroll. Fixed columns are drawn like captions and
// never take an edit.
//
// Column widths are in twips (15 twips to a pixel), as the windows' designs give them; the
// width set is the width read back and saved, whatever the screen rounds it to.
//
// Every grid file (.vsg) is written and read by saveGrid/loadGrid in one format: a UTF-8 JSON
// document holding rows, cols, fixed rows and columns, every cell text (fixed cells too),
// column widths, hidden flags and check states.
#include "platform/inputmethod.h"

#include <QColor>
#include <QItemSelectionRange>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <vector>

namespace tavro {

class GridModel;

class Grid : public QTableView {
    Q_OBJECT

public:
    // Check state of a cell (the classic codes).
    enum CheckState { NoCheckbox = 0, Checked = 1, Unchecked = 2 };
    // What a column holds; it decides how the column sorts. A Boolean column shows a check box
    // in each of its non-fixed cells.
    enum ColType { Generic = 0, Number = 1, Date = 2, Boolean = 3 };
    // Sort orders (the classic codes): generic compares cells that read as numbers by value,
    // and puts them before any other text, which compares without regard to letter case.
    enum SortOrder { SortNone = 0, SortGenericAscending = 1, SortGenericDescending = 2 };

    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kDefaultColWidth = 960;  // twips

    // A new grid has the classic defaults: 50 rows, 10 columns, one fixed row and one fixed
    // column, every column kDefaultColWidth wide.
    explicit Grid(QWidget* parent = nullptr);

    // Size.
    int rows() const;
    void setRows(int n);
    int cols() const;
    void setCols(int n);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    // Cell texts. Reading outside the grid gives an empty text; writing outside does nothing.
    QString textMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& text);

    // Adds a row whose cells are the tab-separated parts of the text, at the end or before
    // row index; removes a row.
    void addItem(const QString& tabbedText, int index = -1);
    void removeItem(int r);
    // Empties every cell (texts and check marks; Boolean columns come back unchecked); the
    // shape, widths and column settings stay. Nothing is current or selected afterwards.
    void clear();
    // Replaces every row below the fixed rows with new rows, in one step. next is called with
    // cols() empty texts for each new row: it fills them and returns true, or returns false
    // when there are no more rows. What next throws leaves the grid as it was.
    void fillRows(const std::function<bool(QStringList& cells)>& next);

    // A value of the window's own for a data row (the key of the record it shows), 0 until set.
    // It moves with its row when rows are sorted, inserted or removed, and goes with it; a fill or
    // clear makes it 0.
    qint64 rowData(int r) const;
    void setRowData(int r, qint64 value);

    // The model index of a cell (for the view's own calls: visualRect, scrollTo, edit).
    QModelIndex cellIndex(int r, int c) const;

    // Columns.
    int colWidth(int c) const;            // twips
    void setColWidth(int c, int twips);
    // Widens a column that is narrower than the longest text it holds (in the grid's font):
    // the column never cuts its own text.
    void widenColToText(int c, const QString& longest);
    bool colHidden(int c) const;
    void setColHidden(int c, bool hidden);
    ColType colDataType(int c) const;
    void setColDataType(int c, ColType type);
    // The list offered when a cell of the column is edited: items separated by "|". A list
    // that begins with "|" also accepts typed text. Items of the form "#key;name" show the name
    // and put the key into the cell. Empty: a plain text edit.
    QString colComboList(int c) const;
    void setColComboList(int c, const QString& list);
    // What a column's data cells do with the input method (platform/inputmethod.h). The grid
    // answers the input method for its current cell before any key is typed, so that the key that
    // starts an edit goes where the column sends it, and the cell's editor takes the same mode: a
    // key typed into a cell becomes the cell's text once, with the input method on or off. Without
    // a mode of its own a Number or Date column is Off; any other column is None (it leaves the
    // answer as the column before it left it, open at first).
    ImeMode colImeMode(int c) const;
    void setColImeMode(int c, ImeMode mode);
    // A column whose data cells take no edit even in an editable grid.
    bool colLocked(int c) const;
    void setColLocked(int c, bool locked);
    // The background of a column's data cells (an invalid colour: the grid's own).
    void setColBackColor(int c, const QColor& color);
    // How a column's data cells align their text (0: the view's default).
    void setColAlignment(int c, Qt::Alignment alignment);

    // Check cells.
    CheckState cellChecked(int r, int c) const;
    void setCellChecked(int r, int c, CheckState state);

    // The current cell and the selection.
    //
    // The current cell is the clerk's place (platform/clerkplace.h) and the record the user chose,
    // and it is always shown selected: it is set by the user (a click, the arrow keys) or by the
    // window's own calls below, never by the focus entering the grid (Tab, setFocus, a window
    // activated), and never moved onto another record by rows going (a refill, removeItem): when
    // the current row goes, no cell is current and nothing is selected (row() and col() give -1).
    // A fixed cell takes no selection, so it is never current on a data row: a press on a row's
    // fixed cell (its number) chooses the row (its first data cell current, its data cells
    // selected), and the keys stop at the first data cell.
    // Hiding the grid while it has the focus (as a window does while it sorts) moves nothing.
    int row() const;
    void setRow(int r);
    int col() const;
    void setCol(int c);
    // The selected block, as the block commands (clip, sort, the row commands) take it: the
    // selected cells that hold the current cell; the current cell alone when none of them does;
    // with no current cell, what is selected; top -1 when nothing is.
    struct Block {
        int top = -1, left = -1, bottom = -1, right = -1;
    };
    Block selectedBlock() const;
    // The corner of the selected block opposite the current cell: (row, col) to (rowSel, colSel)
    // is the block when the current cell is at one of its corners.
    int rowSel() const;
    void setRowSel(int r);
    int colSel() const;
    void setColSel(int c);
    // Makes (r1, c1) the current cell and selects the block to (r2, c2).
    void select(int r1, int c1, int r2, int c2);
    // What the clerk highlights. A press where no cell is (below the last row, right of the last
    // column) keeps the current cell and its highlight as they were, and whatever the clerk does,
    // the current cell stays highlighted. Highlighting with the pointer or Ctrl+A never moves the
    // current cell: a Shift+click or a drag leaves it where the clerk pressed first (with no
    // current cell, a Shift+click chooses the cell as a click does), a press on a caption does
    // nothing. A grid whose commands act on one row (the default) highlights the current row only:
    // Shift with an arrow key moves the choice to the row reached, as the key alone does; a
    // Shift+click, a drag and Ctrl+A highlight nothing more. A grid with commands on a block of
    // rows (insert, cut, copy, paste) lets the clerk highlight the block: a Shift+click or a drag
    // from the current cell to the cell reached, Shift with the arrow keys from where they started
    // to the current cell they move, Ctrl+A every data cell (around the current cell; with none
    // current, none is chosen); a right press inside the block keeps it and makes the cell pressed
    // current. The window's own calls above select any block in either kind.
    bool blockSelection() const { return m_blockSelection; }
    void setBlockSelection(bool on);

    // The selected block as text: cells separated by TAB, rows by CR. Setting it fills the
    // selected block from its top-left cell (rows may also end in CR LF or LF); text beyond
    // the block is ignored, cells of the block beyond the text keep their value.
    QString clip() const;
    void setClip(const QString& text);

    // Sorts the selected rows (row..rowSel) by the selected columns (col..colSel, left to right).
    void sort(SortOrder order);
    // Sorts rows r1..r2 by columns c1..c2. Whole rows move, check marks with them. A Number
    // column compares the values (thousands separators ignored, a text that is no number is
    // 0); a Date column compares the dates (yyyy/mm/dd, yyyy-mm-dd, yyyy.mm.dd or yyyymmdd),
    // cells without a date come after every date in ascending order; other columns compare
    // generically. Equal rows keep their order. The current cell and the selection move with
    // their rows: the record chosen before the sort is the one chosen after it.
    void sortRows(int r1, int r2, int c1, int c2, bool ascending);

    // Redraw switch: off while a window fills or sorts the grid.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // Editing by the user (off by default); fixed cells never take an edit.
    bool editable() const { return m_editable; }
    void setEditable(bool on);
    // Finishes an edit still open in a cell as leaving the cell does: what its editor holds
    // becomes the cell's text (afterEdit follows) and the editor closes. Nothing when no cell is
    // being edited.
    void finishEdit();
    // The cell whose editor is open (invalid when none is).
    QModelIndex editingCell() const;
    // Column resizing by the user (on by default).
    void setAllowUserResizing(bool on);

    // Saves the whole grid, replacing the file atomically; loads a saved grid. Both return
    // false on failure (errorString says why); a failed load leaves the grid as it was.
    bool saveGrid(const QString& path);
    bool loadGrid(const QString& path);
    QString errorString() const { return m_error; }

signals:
    // The current cell moved (by the user or by code).
    void rowColChanged(int row, int col);
    // The selected block changed.
    void selChanged();
    // The user finished editing a cell.
    void afterEdit(int row, int col);
    // The clerk changed a cell: typed another text into it, or set or cleared its check mark.
    // What the program puts in a cell never comes here.
    void clerkChanged(int row, int col);
    // The user clicked or double-clicked a cell.
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);

protected:
    void focusInEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void selectAll() override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class GridDelegate;
    friend class GridModel;
    struct ColInfo {
        int width = kDefaultColWidth;
        bool hidden = false;
        ColType type = Generic;
        QString comboList;
        bool locked = false;
        ImeMode ime = ImeMode::None;
        QColor back;
        Qt::Alignment align;
    };

    bool isFixed(int r, int c) const { return r < m_fixedRows || c < m_fixedCols; }
    void refreshFixed(int oldFixedRows);
    void applyColumn(int c);
    void highlightBlockTo(const QModelIndex& reached);
    void followMovedRows(int r1, const std::vector<int>& order);
    // Rows (or columns) first..last are about to go: when the current cell is among them, nothing
    // stays current or selected.
    void releaseCurrentIn(Qt::Orientation orientation, int first, int last);
    // The first column that is neither fixed nor hidden (-1: none).
    int firstDataCol() const;
    // After the clerk's press, drag, release or key: the highlight the rule of blockSelection
    // gives, from the selection as it was before the event (before) and as Qt left it.
    void keepChoiceShown(const QItemSelection& before);
    void onSectionResized(int c, int oldSize, int newSize);
    bool valid(int r, int c) const { return r >= 0 && c >= 0 && r < rows() && c < cols(); }

    GridModel* m_model = nullptr;

    int m_fixedRows = 0;
    int m_fixedCols = 0;
    bool m_redraw = true;
    bool m_editable = false;
    bool m_applying = false;  // set while the grid itself sizes columns
    bool m_focusEntering = false;  // set while the focus comes in
    bool m_blockSelection = false;
    std::vector<ColInfo> m_cols;
    QString m_error;
};

// What a grid holds in the given columns: each data row's texts, rows blank in all of them left
// out. A window compares it with what it held when read or stored to know whether it holds typing.
QList<QStringList> filledRows(const Grid& grid, const QList<int>& columns);

}  // namespace tavro

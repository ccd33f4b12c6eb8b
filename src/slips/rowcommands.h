#pragma once
// The row commands of an editable grid whose column 0 holds the row number: insert, delete,
// cut, copy, paste, append and renumber, and the small panel of buttons that offers them on a
// right click. The slip line grid, the labour and parts master editors and the classification
// grid all use this one family; each grid says how it renumbers (the slip grid also works out
// its totals again).
#include "platform/grid.h"

#include <QFrame>
#include <QString>

#include <array>
#include <functional>

class QBoxLayout;
class QPushButton;

namespace tavro::slips {

// A block of cells (Grid::selectedBlock is the block the commands take).
using GridBlock = Grid::Block;

using Renumber = std::function<void(Grid&)>;

// Column 0 of every data row := its row number.
void ps_RowNoSet(Grid& grid);
// As many blank rows as the selection has rows go in before its first row; renumber.
void ps_RowInsert(Grid& grid, const Renumber& renumber = ps_RowNoSet);
// Removes the current row when it is a data row and renumbers; with a caption row current it
// shows "削除する行はありません" and removes nothing. True when a row went.
bool ps_RowDelete(Grid& grid, const Renumber& renumber = ps_RowNoSet);
// The selected block as text (cells joined by TAB, each row followed by lineEnd).
QString blockText(const Grid& grid, const GridBlock& block, const QString& lineEnd);
// Cut: the block's text with CR after each row goes to the clipboard and the block's cells are
// emptied. Copy: the same with CR LF after each row; the cells keep their texts.
void ps_RowCut(Grid& grid);
void ps_RowCopy(Grid& grid);
// Puts a block text (TAB between cells; CR, LF or CR LF between rows; a line end after the
// last row is no further row) into the grid from the selection's top-left cell: into the
// selected block, or, when one cell is selected, into as many rows and columns as the text
// has (as far as the grid reaches). Cells of the block beyond the text keep their value.
// Returns the block written (top -1 when nothing was).
GridBlock pasteBlock(Grid& grid, const QString& text);
// Paste: pasteBlock with the clipboard's text.
GridBlock ps_RowPaste(Grid& grid);
// A blank row at the end; renumber.
void ps_RowAdd(Grid& grid, const Renumber& renumber = ps_RowNoSet);

// The six row-command buttons beside a list editor's grid, Command7(0) to (5): "挿入", "削除",
// "切り取り", "コピー", "貼りつけ", "追加". Each is added to layout; a click runs the command on the
// grid that grid() names then and hands that grid the focus.
std::array<QPushButton*, 6> addRowCommandButtons(QWidget* owner, QBoxLayout* layout, std::function<Grid*()> grid,
                                                 Renumber renumber = ps_RowNoSet);
// Runs one of those commands (0 insert, 1 delete, 2 cut, 3 copy, 4 paste, 5 append) on grid and
// gives it the focus.
void runRowCommand(Grid& grid, int index, const Renumber& renumber = ps_RowNoSet);

// The row-command panel (SSPanel2): buttons Command4(0..6) "行挿入", "行削除", "切り取り",
// "コピー", "貼りつけ", "メニューを消す", "行追加". Hidden until shown at a point of its grid;
// every command hands the focus back to the grid. afterChange runs after a cut (2) or a paste
// (4) with the block emptied or written (the slip grid works out its totals then).
// An editable grid numbered in column 0: it records the last current cell, numbers a data row
// the moment the current cell moves into it while its number is empty or 0 (also into a second
// column when one is set), and appends a row when Down is pressed on the last row. The clerk
// highlights a block of rows in it, for the row commands that take a block.
class NumberedGrid : public Grid {
    Q_OBJECT
public:
    explicit NumberedGrid(QWidget* parent = nullptr);

    int curRow() const { return m_curRow; }
    int curCol() const { return m_curCol; }
    // A column that also takes a row's number when it is numbered on arrival (-1: none).
    void setNumberCopyColumn(int c) { m_copyCol = c; }
    // The first cell of a row appended by Down (the slip grid writes one blank).
    void setAppendedFirstCell(const QString& text) { m_appendText = text; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    virtual void onCurrentMoved(int row, int col);

    int m_curRow = 1;
    int m_curCol = 0;

private:
    int m_copyCol = -1;
    QString m_appendText;
};

class RowCommandPanel : public QFrame {
    Q_OBJECT
public:
    RowCommandPanel(Grid* grid, Renumber renumber, QWidget* parent = nullptr);

    // Shows the panel with its top-left corner at a point of the grid's viewport, moved as far as
    // needed to keep every button inside the cell area, clear of the scroll bars.
    void showAt(const QPoint& viewportPos);
    void run(int index);

    std::array<QPushButton*, 7> Command4{};
    std::function<void(int command, const GridBlock& block)> afterChange;

private:
    Grid* m_grid;
    Renumber m_renumber;
};

}  // namespace tavro::slips

#pragma once
// The clerk's place in a table is its current cell: the cell a key or an input method's text goes
// into, and the row a row command acts on. Highlighting cells never moves it. A Shift+click, a
// drag or Shift with the arrow keys highlights the block from the current cell (the anchor, as a
// spreadsheet keeps it) to the cell reached and leaves the current cell where it was (each arrow
// moves the block's far end one cell); a press on a column caption highlights
// nothing and moves nothing; the view's select-all (Ctrl+A) never moved it. A plain press on a
// cell, with either button, and the arrow keys move it onto the cell reached; with no place yet
// (no current cell, or one on a caption or a row's number), a Shift+click chooses the cell as a
// plain press does.
//
// keepClerksPlace(view) puts the rule on a table; the windows' grid has it from the start.
#include <functional>

class QAbstractItemView;
class QModelIndex;

namespace tavro {

// highlight: highlights the block from the current cell to the cell reached (the current cell is
// a place then). Left empty: the block is selected where the view's selection mode lets the clerk
// select more than one cell; in a view of single choices the highlight stays as it is.
void keepClerksPlace(QAbstractItemView* view, std::function<void(const QModelIndex& reached)> highlight = {});

}  // namespace tavro

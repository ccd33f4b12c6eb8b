#pragma once
// The boxes of a window a clerk types into or chooses in, and what they show. A window that holds
// a record compares what its boxes show with what they showed when it last brought the record in
// (loaded, emptied for a new one, stored): anything else is typing not stored, whatever way the
// clerk left the box (Enter, Tab, a click elsewhere).
#include <QList>
#include <QStringList>

class QWidget;

namespace tavro {

// Under root, in the order of the widget tree: line edits (not read-only, not a part of a list
// box, a spin box or a cell's editor), list boxes, text areas, check boxes and options, spin
// boxes and editable grids.
QList<QWidget*> typedBoxesIn(const QWidget* root);

// What the boxes show: a line edit's or list box's text, a text area's text, a check mark, a
// grid's cells.
QStringList shownIn(const QList<QWidget*>& boxes);

}  // namespace tavro

#pragma once
// The boxes of a window a clerk types into or chooses in, and what they show. A window that holds
// a record compares what its boxes show with what they showed when it last brought the record in
// (loaded, emptied for a new one, stored): anything else is typing not stored, whatever way the
// clerk left the box (Enter, Tab, a click elsewhere).
#include <QList>
#include <QStringList>
#include <QtGlobal>

class QWidget;

namespace tavro {

// Under root, in the order of the widget tree: line edits (not read-only, not a part of a list
// box, a spin box or a cell's editor), list boxes, text areas, check boxes and options, spin
// boxes and editable grids.
QList<QWidget*> typedBoxesIn(const QWidget* root);

// What the boxes show: a line edit's or list box's text, a text area's text, a check mark, a
// grid's cells.
QStringList shownIn(const QList<QWidget*>& boxes);

// ---- what the clerk typed ----
// A box holds the clerk's typing once the clerk changed it by hand: keys and the input method (a
// composition opened in it included; in a list box's or a spin box's own line and in a grid
// cell's editor too), a paste, a cut, a drop, an entry picked from a list box's list, a click on a
// check box or an option, a step of a spin box, a cell's text or check mark changed in a grid.
// What the program puts in a box (a record read, a look-up, a default, a copy of another box,
// what a picker filled) never is. Every box of every window is followed from the start.

// The clerk's last change of the box by hand, as a number that moves on with every change the
// clerk makes in any box (0: never changed). A window keeps the number each box had when it
// brought a record into it or stored it (ChangeWatch does): the clerk has typed into the box since
// then when the number has moved on.
quint64 clerkEdits(const QWidget* box);
// Whether the clerk has changed a box under root (root included) by hand since the window last
// settled the typing there (settleTypingIn), or since it was made.
bool clerkTypedIn(const QWidget* root);
// The window brought a record into the boxes under root, or stored what they hold: nothing the
// clerk typed there before is typing any more.
void settleTypingIn(QWidget* root);
// A command of a window that carries out the clerk's own edit of a box (a row command on a grid,
// lines the clerk transferred into it) marks the box as changed by hand.
void markTypedByClerk(QWidget* box);

}  // namespace tavro

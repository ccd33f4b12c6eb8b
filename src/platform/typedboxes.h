#pragma once
// The boxes of a window a clerk types into or chooses in, and what they show. A window that holds
// a record compares what its boxes show with what they showed when it last brought the record in
// (loaded, emptied for a new one, stored): anything else is typing not stored, whatever way the
// clerk left the box (Enter, Tab, a click elsewhere).
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QtGlobal>

#include <initializer_list>

class QLineEdit;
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
// A box the clerk filled through a picker or a list of the program (a postal code and its
// address chosen in the postal list): the text is put in and is the clerk's typing.
void fillByClerk(QLineEdit* box, const QString& text);

// ---- where a box's value came from ----
// Every value a box holds has a source, and the box follows it:
//   - the clerk's own typing (above): kept until the clerk gives it up;
//   - the clerk's typing in other boxes, which the program filled the box from (an address looked
//     up from a typed postal code, a typed name copied to the billing party): that is the clerk's
//     typing too. The fill carries the marks of the boxes it came from, so the box is kept, asked
//     about, stored and given up with them;
//   - a stored record other than the one the window holds (the name of a customer picked, copied
//     to the car's user): the box follows that record until the clerk types over it or the window
//     shows its own record in the box again (ChangeWatch::settle forgets the source);
//   - anything else the program put in: the window's own record, which the window follows.

// Puts the text into the box as a fill from the clerk's typing in `from`.
void fillFromTyping(QLineEdit* box, const QString& text, const QList<const QWidget*>& from);
// The box was changed by the program from the clerk's typing in `from` (some other way than a
// text put in: a list's choice, several boxes filled by one look-up): it carries their marks.
void carryTyping(QWidget* box, const QList<const QWidget*>& from);
// A rule of a window acting on the clerk's change of boxes (Enter in a postal code, leaving a typed
// name or model code): every box under root (grids aside) whose value the rule changed carries
// the marks of `from` once the rule is done, unless the window settled the box meanwhile (the rule
// brought in a record of the window's own: that shows as stored).
class FillFromTyping {
public:
    FillFromTyping(const QWidget* root, const QList<const QWidget*>& from);
    ~FillFromTyping();
    FillFromTyping(const FillFromTyping&) = delete;
    FillFromTyping& operator=(const FillFromTyping&) = delete;

private:
    struct Before {
        QPointer<QWidget> box;
        QString shown;
        quint64 settled = 0;
    };
    QList<Before> m_before;
    QList<QPointer<const QWidget>> m_from;
};
// A window settled the box: it shows the window's record as it brought it in or stored it.
void markSettled(const QWidget* box);
// A number that moves on each time a window settles the box (0: never), for the checks of the
// rule: a box a rule changed that neither carries the clerk's marks, nor holds a value taken from
// a record, nor was settled by its window, was filled past this piece.
quint64 settledStamp(const QWidget* box);

// Puts the text into the box as taken from a stored record ("顧客 2"; recordSource names one).
void fillFromRecord(QLineEdit* box, const QString& text, const QString& record);
// The name of a stored record a box can be filled from: recordSource("顧客", 2) = "顧客 2".
QString recordSource(const QString& kind, qint64 key);
// The record the box's value was taken from, while the box still holds that value and the clerk
// has not typed into it since; empty when its value has no such source.
QString recordOf(const QWidget* box);
// The boxes under root whose values were taken from the record.
QList<QWidget*> boxesTakenFrom(const QWidget* root, const QString& record);
// The window shows its own record in the box: what it took from another record is over.
void forgetRecordOf(const QWidget* box);

}  // namespace tavro

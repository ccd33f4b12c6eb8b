#pragma once
// The input method of one box, as the entry windows set it (the stand-in for the input-method
// manager's open and close of a window's input context).
//
// A Linux input method asks the focused widget whether it takes input-method text (Qt::ImEnabled)
// and sends keys past itself when it does not. A text box answers that question itself, whatever
// its WA_InputMethodEnabled attribute says, so a box is closed here by answering "no" for it: its
// keys then arrive as typed, in half width. Every window closes and opens boxes through this one
// piece (clsIME and the grids' cells, below, use it too).
//
// A box set here also keeps its own composition: one still open when the box loses the focus is
// committed into that box and the input method is reset, so that it never reaches the next box.
// A text the input method commits into a closed box (a composition begun before it was closed)
// arrives in half width: full-width letters, digits and signs, and the dashes, commas and full
// stops a kana input method gives for "-", "," and ".".
//
// The cells of a grid (any item view) take their modes from setCellImeModes: the view answers the
// input method for its current cell before any key is typed, so that the key that opens a cell's
// editor already goes where the cell's mode sends it (to the input method, or past it as typed),
// and every cell editor takes its cell's mode as a box does.
#include <QString>

#include <functional>

class QAbstractItemView;
class QModelIndex;
class QWidget;

namespace tavro {

// What a box does with the input method while it has the focus: None leaves it as the box
// answers by itself; Off closes it and Disabled keeps it from being opened (both: the box takes
// no input-method text); On, Hiragana and HalfKatakana open it. Linux input methods cannot be
// put into a kana mode by a program: those two open it as On does.
enum class ImeMode { None, On, Off, Disabled, Hiragana, HalfKatakana };
void setImeMode(QWidget* box, ImeMode mode);
// The mode set on the box (None when none was set).
ImeMode imeMode(const QWidget* box);
// Whether the box takes input-method text (what the input method is told when it asks).
bool takesInputMethod(const QWidget* box);

// The input-method modes of a view's cells: modeOf gives the mode of a cell. While the view has
// the focus it answers the input method for its current cell, and it tells the input method when
// the current cell moves to a cell with another answer; the editor of a cell takes the cell's
// mode. A cell whose mode is None leaves the answer as the cell before it left it (the view's own
// answer, open, at first). Set it once the view has its model (a new model brings a new current
// cell).
void setCellImeModes(QAbstractItemView* view, std::function<ImeMode(const QModelIndex&)> modeOf);

// What an entry box holds. A box for a number, an amount, a date (or a part of one typed in
// parts), a code, a postal code or a telephone number takes its keys as they are typed: its
// input method is closed (Off). A clerk
// types with the input method on; composed there, "1" would arrive as a full-width "１" with a
// prediction window over the next box. The date, amount and number boxes are of their kind from
// the start; a window gives each plain box that holds such a value its kind. A box no one gave a
// kind holds text and keeps the input method as its window sets it. A list box of such values
// completes nothing as it is typed.
enum class BoxKind { Text, Number, Amount, Date, Code, PostalCode, Telephone };
void setBoxKind(QWidget* box, BoxKind kind);
BoxKind boxKind(const QWidget* box);

// Whether a composition is open in box (or in a line, list box or cell editor inside it): text
// typed through the input method, shown in its pre-edit and not yet committed. It is the clerk's
// typing as much as what the box holds. Compositions are followed once followCompositions ran
// (as it does for every box given a mode).
bool compositionOpenIn(const QWidget* box);
void followCompositions();

// A text as a closed input method gives it: full-width ASCII, the ideographic space and the
// kana input method's dashes (ー − ‐ ― ｰ), 、 。 and ・ as their half-width keys.
QString asTypedWithoutInputMethod(const QString& text);

}  // namespace tavro

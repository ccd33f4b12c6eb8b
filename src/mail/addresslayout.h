#pragma once
// The printer panel of the label and postcard windows: their layout header lives in hag97.mdb
// (the layout store of the documents), and their print commands check its printer name here.
#include <QString>

class QLineEdit;
class QScrollBar;
class QWidget;

namespace tavro {
class NumberEdit;
}

namespace tavro::mail {

// The print commands' printer check: with no printer name the current printer's name is put
// into the box's text, the user is told to confirm it with "基本更新", and false is returned.
// Otherwise the printer of that name becomes current (the current one stays when none is
// installed under it) and true is returned.
bool usePrinterNamed(QString& printerName, QWidget* parent);

// A margin box, in millimetres, starting at −3; a typed text that is no number is refused, by
// the caption, as the box is left.
tavro::NumberEdit* marginBox(const QString& caption, QWidget* parent);
// A margin box's spin bar (−100 to 100, starting at −3): each move writes its value into the box.
QScrollBar* marginBar(QLineEdit* box, QWidget* parent);

}  // namespace tavro::mail

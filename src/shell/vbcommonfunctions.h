#pragma once
// Window and text-box helpers, and small text and number helpers.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;
class QLineEdit;

// Moves the window to the middle of its screen, kept inside the main window (a screen larger
// than the main window would put it beside it).
void pus_CenterForm(QWidget* window);

// Keeps the window above all others, at its current position and size, without activating it.
void pus_SetTopMost(QWidget* window);

// Arranges the child windows of an MDI frame (the QMdiArea itself, or a window holding one):
// 0 cascade, 1 tile horizontally (one above the other), 2 tile vertically (side by side),
// 3 line up the minimised ones along the bottom.
void pus_ArrangeMDI(QWidget* frame, qint16 arrangement);

// Selects the whole text of a text box (QLineEdit, QTextEdit or QPlainTextEdit).
void pus_SelectAll(QWidget* textBox);

// When the box has a maximum length and its text is longer than that in Shift-JIS bytes: a beep,
// and the text cut to the maximum without splitting a character.
void pus_CheckMaxBytes(QLineEdit* textBox);

// text keeps at most maxBytes Shift-JIS bytes, never cutting a character; rest gets what follows.
void pus_SplitAtBytes(QString& text, QString& rest, qint16 maxBytes);

// The key code for 0-9, backspace, tab, line feed, carriage return and "."; any other key beeps
// and gives 0.
qint16 puf_NumKeyFilter(qint16 keyAscii);

// 0 for an empty text, else the text's number rounded to a whole number (halves to even).
// A text that is no number throws tavro::VbError 13, one out of range 6.
qint32 puf_StrToLong(const QString& text);

// Splits at each delimiter into parts (from index 0); returns the last index (the number of
// delimiters).
qint16 puf_SplitText(const QString& delimiter, const QString& text, QStringList& parts);

// Days in the month, February 29 days in every year divisible by 4 (1900 and 2100 included);
// a month below 1 counts as 1, above 12 as 12.
qint16 puf_DaysInMonth(qint16 year, qint16 month);

// Returns once the start time, rounded to a whole second, plus the seconds have passed; window
// events run meanwhile. Measured on a steady clock, so midnight or a clock change does not
// matter.
void pus_Wait(qint32 seconds);
// How long pus_Wait waits, begun at this millisecond of the second of the time of day.
qint64 puf_WaitMs(qint32 seconds, int msOfSecond);

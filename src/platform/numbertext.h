#pragma once
// Numbers drawn from their font's glyphs. A list or a ledger draws hundreds of dates, slip numbers
// and amounts, and laying each out as a text of its own (itemized and shaped, one by one) costs a
// window most of its first painting. A number's characters are always the same few: their glyphs
// and advances are taken from the font once and a number is set from them.
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace tavro {

// Whether text is a number drawNumber sets: digits, with ",", ".", "-" and "/" (and not empty).
bool isNumberText(QStringView text);

// The width of a number in a font as drawNumber sets it; a negative width where it cannot set it
// (not a number, or a font without those glyphs).
qreal numberWidth(const QFont& font, QStringView text);

// Draws a number in the painter's font and pen on one line in rect, placed by alignment as
// QPainter::drawText places a line of text; false, with nothing drawn, where it cannot (not a
// number, a font without those glyphs, a device of another resolution than the screen's): the
// caller draws the text itself.
bool drawNumber(QPainter& painter, const QRect& rect, Qt::Alignment alignment, QStringView text);

}  // namespace tavro

#pragma once
// Numbers drawn from their font's glyphs. A list or a ledger draws hundreds of dates, slip numbers
// and amounts, and laying each out as a text of its own (itemized and shaped, one by one) costs a
// window most of its first painting. A number's characters are always the same few: their glyphs
// and advances are taken from the font once and a number is set from them.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

class QPainter;
class QPaintDevice;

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

// Draws a one-line text in the painter's font and pen in rect, placed by alignment as
// QPainter::drawText places it, from a layout kept since the same text was last drawn in that font
// (a list's names and dates come back in every row and every time it is opened); false, with
// nothing drawn, where it is wider than rect or the device is not of the screen's resolution: the
// caller draws it itself (cut to the room).
bool drawKeptText(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text);

// Numbers of one font and one colour set as drawNumber sets each, and drawn together in one run
// of glyphs: a window that draws many at once (a ledger's lines) draws them in one call.
class NumberRun {
public:
    NumberRun(const QFont& font, const QColor& ink) : m_font(font), m_ink(ink) {}
    // Adds a number placed in rect by alignment; false, with nothing added, where drawNumber
    // could not set it (the caller draws it itself).
    bool add(const QPaintDevice* device, const QRect& rect, Qt::Alignment alignment, QStringView text);
    // Draws the numbers added, in the run's font and colour (the painter's pen is left as it was).
    void draw(QPainter& painter) const;

private:
    QFont m_font;
    QColor m_ink;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
};

}  // namespace tavro

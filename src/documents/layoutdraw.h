#pragma once
// Drawing a layout: each item of the item grid through the printing layer, on the preview
// picture box or on paper. Text kinds go through pus_PrnText, digit cells through
// pus_PrnNumData, lines and boxes through pus_PrnLineBox and pictures through ps_PicFit.
#include <QImage>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

#include "documents/layoutstore.h"

namespace tavro {
class PrintTarget;
class TextPlaces;
}

namespace tavro::layout {

// An item that cannot be drawn (a data item or user item that does not exist, a picture too
// large): the preview reports it; on paper the item is left out.
class DrawError : public std::runtime_error {
public:
    explicit DrawError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// Where a layout is drawn and with what.
struct DrawPass {
    bool paper = false;       // paper: margins added, 0 suppressed, digit cells without "0"
    double scale = 1;         // preview scale (paper: 1)
    double marginTop = 0;     // millimetres, paper only
    double marginLeft = 0;
    double rx = 1, ry = 1;    // first generation on paper: printable area over paper
    Generation generation = Generation::Second;
    bool printZeroText = false;  // a NumData value "0" drawn as text is printed on paper too
    const QStringList* record = nullptr;     // the record's cells by column (column n = item n)
    const QStringList* userItems = nullptr;  // the six own-shop items, index 1 to 6
    const TextPlaces* places = nullptr;      // where the texts may go (layoutPlaces); none: anywhere
};

// The places of a layout's texts, in item millimetres on a page of that size: a text item ends at
// its width (幅) when it has one, else at the next rule, box edge or text to its right or the
// paper edge, and may take a second line down to what stands below it. Lines and boxes count
// whether or not they print: on a pre-printed form they stand for the form's own rules.
TextPlaces layoutPlaces(const std::vector<QStringList>& rows, double pageWidth, double pageHeight);

// Whether a grid row is drawn: the 印刷 cell reads exactly "True" and the item is valid.
bool drawable(const QStringList& cells);

// Draws one item row. Throws DrawError (and the printing layer's PrintError) on a failure.
void drawItem(PrintTarget& target, const QStringList& cells, const DrawPass& pass);

// Paints a picture fitted into a box given in whole twips, centred along the axis it does not
// fill; the placement goes into g_PicW, g_PicH, g_PicX, g_PicY.
void ps_PicFit(double left, double top, double width, double height, const QImage& source,
               PrintTarget& target);

// A text that counts as a number for digit cells: thousands separators allowed ("25,070").
bool isNumericValue(const QString& value);

}  // namespace tavro::layout

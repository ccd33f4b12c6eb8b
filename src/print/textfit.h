#pragma once
// The fitting rule of printed text, one for every document: a text has a place (a box, a cell, a
// label, the room up to the next item or the paper edge). A text that fits prints as it is; a
// longer one prints smaller, down to a floor of kFitFloor of its size; then, where the place is
// deep enough, on a second line (a second column for vertical text, to the left of the first);
// only then is it cut at the end. It never runs out of its place.
//
// TextPlaces finds the place of an item that has no width of its own from what lies around it:
// the lines and box edges of its layout, the next item and the paper edge.
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tavro {

class PrintTarget;

inline constexpr double kFitFloor = 0.6;

// The characters of a text (a character outside the basic plane counts once).
QStringList textChars(const QString& text);

struct FittedText {
    double points = 0;  // the size the lines print at
    QStringList lines;  // one or two lines; the last one cut where nothing else helped
    bool shrunk = false;
    bool cut = false;   // some of the text did not print
};

// Whether a line may break before character i (0 < i < size) of a text's characters: Japanese
// text between any two characters, at a blank, never inside a run of Latin letters and digits.
bool mayBreakBefore(const QStringList& chars, qsizetype i);

// Length of a text along its line at a size, in the place's units.
using TextLength = std::function<double(const QString& text, double points)>;
// Distance from one line (or column) to the next at a size, in the place's units.
using LineStep = std::function<double(double points)>;

// Fits a text meant for `points` into a place `length` long along its lines and `depth` deep
// across them. An empty text, or a place of no length, gives the text as it is.
FittedText fitText(const QString& text, double points, double length, double depth, const TextLength& measure,
                   const LineStep& step);

// The same on a print target, in its units and its current typeface: horizontal text measured
// by the target, and vertical text set one character under the other at the line height.
FittedText fitTextOn(PrintTarget& target, const QString& text, double points, double width, double height);
FittedText fitTateOn(PrintTarget& target, const QString& text, double points, double height, double width);

// Where the texts of a layout may go. Rectangles are in millimetres from the paper corner.
class TextPlaces {
public:
    TextPlaces(double pageWidth, double pageHeight) : m_pageW(pageWidth), m_pageH(pageHeight) {}

    // What stands on the page: a text's starting cell (its left-top corner and line height; a
    // width when it has one), a line, a box.
    void addText(const QRectF& cell);
    void addLine(double x1, double y1, double x2, double y2);
    void addBox(const QRectF& box);

    // The room of horizontal text starting in `cell`: rightwards to the first rule, box edge or
    // text start that its line meets (a cell with a width ends there), or the paper edge; and
    // downwards to the first rule, box edge or text below it, or the paper edge. Width and height
    // of the place, never less than the cell's own height.
    QSizeF placeOf(const QRectF& cell) const;

    // The room of a vertical column starting in `box`: its length runs from the box's top down
    // to the first other box or rule below the box, or the paper edge; its depth from the box's
    // right edge leftwards to the first other box or rule beside that length, or the paper edge.
    // Width: the depth, height: the length.
    QSizeF columnPlaceOf(const QRectF& box) const;

private:
    // Where the line of horizontal text starting in `cell` ends on the right.
    double rightOf(const QRectF& cell) const;
    struct Segment {
        double x1, y1, x2, y2;
        int box = -1;  // the box it is an edge of
    };
    double m_pageW, m_pageH;
    std::vector<QRectF> m_texts;
    std::vector<Segment> m_rules;
    std::vector<QRectF> m_boxes;
};

}  // namespace tavro

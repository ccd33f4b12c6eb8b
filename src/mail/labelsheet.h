#pragma once
// A4 sheets of self-adhesive address labels: the three sheet kinds, the five lines of a label,
// and printing addressees sheet by sheet from a chosen first label.
#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "print/drawmm.h"

namespace tavro {
class PrintTarget;
}

namespace tavro::labels {

// One sheet kind; lengths in millimetres. Cell m lies in column m mod columns, row m div columns;
// the label itself is labelWidth × labelHeight from the cell's corner.
struct SheetKind {
    int columns;
    int rows;
    double columnPitch;
    double rowPitch;
    double leftEdge;
    double topEdge;
    double labelWidth;
    double labelHeight;
    int labels() const { return columns * rows; }
};

inline constexpr int kSheetKinds = 3;
inline constexpr int kMaxLabels = 24;

// 0: 12 labels (2 × 6), 1: 21 labels (3 × 7), 2: 24 labels (3 × 8, the common 63.5 × 33.9 mm
// sheet); other numbers give kind 0.
const SheetKind& sheetKind(int kind);

// The top-left corner of cell m.
typMmPoint cellCorner(const SheetKind& sheet, int cell);
// Where line (0 to 4) of cell m starts: the text's top-left corner. Lines step by a ninth of the
// row pitch, or by the height of an 11-point line where that is more.
typMmPoint linePoint(const SheetKind& sheet, int cell, int line);

// The five lines of one label as printed.
using Label = std::array<QString, 5>;

// The five lines of an addressee: "〒 " and the postal code, address 1, address 2, the 様方 line,
// then the name, two blanks and the honorific. The texts are taken as given.
Label makeLabel(const QString& postal, const QString& address1, const QString& address2,
                const QString& samakata, const QString& name, const QString& honorific);

// The first cell a print may start from: cells beyond the sheet count as 0.
int usableStartCell(int kind, int startCell);

// Prints one sheet of cells (missing cells and empty lines print nothing visible), every
// position multiplied by scale, at 11 points in the target's typeface. Each line stays inside its
// label: a longer one prints smaller, then on two lines (the lines under it move down within the
// label), then cut.
void printSheet(PrintTarget& target, double scale, const SheetKind& sheet,
                const std::vector<Label>& cells);

// Fills sheets from startCell of the first sheet (0 when beyond the sheet) and prints each one
// once it is full and once more for a partly filled last sheet, on which a label whose address
// line 1 is blank loses its name line. newPage is called between two sheets, never after the
// last. Returns the number of sheets printed: none when the addressees fill no cell and the
// start cell is 0.
int printLabels(PrintTarget& target, const std::function<void()>& newPage, double scale, int kind,
                int startCell, const std::vector<Label>& addressees);

}  // namespace tavro::labels

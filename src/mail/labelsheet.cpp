/*
 * Holds the geometry of the three A4 label sheet kinds and turns a list of five-line labels into
 * printed sheets. printLabels fills a vector of cells from the chosen start cell and hands each
 * full sheet, then any part-filled last one, to printSheet. printSheet places each line at
 * linePoint but never above the foot of the line printed before it, and gives it a box that leaves
 * room for the non-blank lines still to come. sheetKind sends unknown kinds to kind 0, and
 * usableStartCell checks the start cell against that same kind.
 */
#include "mail/labelsheet.h"

#include "print/printtarget.h"

#include <algorithm>

namespace tavro::labels {

namespace {

// Rows are kinds 0, 1 and 2 in order; each gives columns, rows, column pitch, row pitch, left
// edge, top edge, label width and label height in millimetres.
constexpr std::array<SheetKind, kSheetKinds> kKinds = {{
    {2, 6, 86.4, 42.3, 18.6, 21.2, 86.4, 42.3},
    {3, 7, 66.0, 38.1, 6.0, 14.8, 63.5, 38.1},
    {3, 8, 66.0, 33.9, 7.25, 12.9, 63.5, 33.9},
}};

// Offsets of the five lines in units of u = column pitch / 18 and v = row pitch / 9.
constexpr std::array<std::array<double, 2>, 5> kLineSteps = {{{1, 1}, {1, 2}, {2, 3}, {4, 5}, {4, 6}}};

// The print size of every line, and the least line step that linePoint and printSheet use.
constexpr double kLabelPoints = 11;

// Text of spaces alone counts as blank, so a name line that holds only the two blanks before an
// empty honorific is blank too.
bool blank(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

const SheetKind& sheetKind(int kind) {
    // Negative kinds and kinds of 3 or more read kind 0, the 12-label sheet.
    return kKinds[static_cast<size_t>(kind >= 0 && kind < kSheetKinds ? kind : 0)];
}

// For kind 2, cell 5 is column 2, row 1: (7.25 + 66 × 2, 12.9 + 33.9) = (139.25, 46.8) mm.
typMmPoint cellCorner(const SheetKind& sheet, int cell) {
    return {sheet.leftEdge + sheet.columnPitch * (cell % sheet.columns),
            sheet.topEdge + sheet.rowPitch * (cell / sheet.columns)};
}

namespace {
double lineStep(const SheetKind& sheet) {
    // 11 points is about 3.88 mm. For kind 2 that beats 33.9 / 9 = 3.77, so lines step 3.88 mm;
    // for kind 0, 42.3 / 9 = 4.7 mm wins.
    return std::max(sheet.rowPitch / 9, puf_TwipToMm(puf_PtToTwip(kLabelPoints)));
}
}  // namespace

typMmPoint linePoint(const SheetKind& sheet, int cell, int line) {
    const typMmPoint corner = cellCorner(sheet, cell);
    const double u = sheet.columnPitch / 18;
    const double v = lineStep(sheet);
    const auto& step = kLineSteps[static_cast<size_t>(line)];
    return {corner.X + u * step[0], corner.Y + v * step[1]};
}

Label makeLabel(const QString& postal, const QString& address1, const QString& address2,
                const QString& samakata, const QString& name, const QString& honorific) {
    return {QStringLiteral("〒 ") + postal, address1, address2, samakata,
            name + QStringLiteral("  ") + honorific};
}

int usableStartCell(int kind, int startCell) {
    // Tested against the sheet kind after fallback, so start cell 20 on kind 0 (12 labels) becomes
    // 0.
    return startCell >= 0 && startCell < sheetKind(kind).labels() ? startCell : 0;
}

void printSheet(PrintTarget& target, double scale, const SheetKind& sheet,
                const std::vector<Label>& cells) {
    target.setFontSize(kLabelPoints);
    const double u = sheet.columnPitch / 18, v = lineStep(sheet);
    for (int m = 0; m < sheet.labels(); ++m) {
        const Label empty;
        // Cells past the end of the given vector print as an empty label.
        const Label& label = m < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(m)] : empty;
        const typMmPoint corner = cellCorner(sheet, m);
        // Text may reach one u short of the label's right edge and half a line step short of its
        // foot.
        const double right = corner.X + sheet.labelWidth - u;
        const double bottom = corner.Y + sheet.labelHeight - v / 2;
        double below = 0;  // where the lines printed so far end
        for (int line = 0; line < 5; ++line) {
            const QString& text = label[static_cast<size_t>(line)];
            const typMmPoint p = linePoint(sheet, m, line);
            // A line starts at its own place or under the previous line's actual end, whichever is
            // lower, so a line that wrapped pushes the rest down.
            const double y = std::max(p.Y, below);
            // Down to the label's foot, less a line for each line with text still to come.
            int later = 0;
            for (int k = line + 1; k < 5; ++k) later += blank(label[static_cast<size_t>(k)]) ? 0 : 1;
            // The box height keeps one line step free for each non-blank line still to come, so
            // later lines are not crowded off the label.
            const typMmPlace place{(right - p.X) * scale, (bottom - later * v - y) * scale};
            // The height returned is divided by scale, the factor the positions were multiplied
            // by, so below stays in sheet millimetres.
            below = y + pus_PrnTextAtIn(target, {p.X * scale, y * scale}, text, place) / scale;
        }
    }
}

int printLabels(PrintTarget& target, const std::function<void()>& newPage, double scale, int kind,
                int startCell, const std::vector<Label>& addressees) {
    const SheetKind& sheet = sheetKind(kind);
    const int labels = sheet.labels();
    std::vector<Label> cells(static_cast<size_t>(labels));
    int sheets = 0;
    // newPage runs only before the second and later sheets, never before the first.
    auto print = [&] {
        if (sheets > 0 && newPage) newPage();
        printSheet(target, scale, sheet, cells);
        ++sheets;
    };

    // c starts one before the start cell so the first increment lands on it. From start 5 on kind
    // 2, 19 labels reach c = 23 and print the first sheet.
    int c = usableStartCell(kind, startCell) - 1;
    for (const Label& label : addressees) {
        ++c;
        cells[static_cast<size_t>(c)] = label;
        if (c == labels - 1) {
            print();
            // After a full sheet the cells are emptied and c returns to -1, so the start cell only
            // applies to the first sheet.
            std::fill(cells.begin(), cells.end(), Label{});
            c = -1;
        }
    }
    // When the addressees fill the last sheet exactly, c is -1 here and no extra sheet prints.
    if (c >= 0) {
        for (Label& label : cells)
            if (blank(label[1])) label[4].clear();
        print();
    }
    return sheets;
}

}  // namespace tavro::labels

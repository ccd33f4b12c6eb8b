#include "mail/labelsheet.h"

#include "print/printtarget.h"

namespace tavro::labels {

namespace {

constexpr std::array<SheetKind, kSheetKinds> kKinds = {{
    {2, 6, 86.4, 42.3, 18.6, 21.2},
    {3, 7, 66.0, 38.1, 6.0, 14.8},
    {3, 8, 66.0, 33.9, 6.0, 12.9},
}};

// Offsets of the five lines in units of u = column pitch / 18 and v = row pitch / 9.
constexpr std::array<std::array<double, 2>, 5> kLineSteps = {{{1, 1}, {1, 2}, {2, 3}, {4, 5}, {4, 6}}};

constexpr double kLabelPoints = 11;

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

const SheetKind& sheetKind(int kind) {
    return kKinds[static_cast<size_t>(kind >= 0 && kind < kSheetKinds ? kind : 0)];
}

typMmPoint cellCorner(const SheetKind& sheet, int cell) {
    return {sheet.leftEdge + sheet.columnPitch * (cell % sheet.columns),
            sheet.topEdge + sheet.rowPitch * (cell / sheet.columns)};
}

typMmPoint linePoint(const SheetKind& sheet, int cell, int line) {
    const typMmPoint corner = cellCorner(sheet, cell);
    const double u = sheet.columnPitch / 18;
    const double v = sheet.rowPitch / 9;
    const auto& step = kLineSteps[static_cast<size_t>(line)];
    return {corner.X + u * step[0], corner.Y + v * step[1]};
}

Label makeLabel(const QString& postal, const QString& address1, const QString& address2,
                const QString& samakata, const QString& name, const QString& honorific) {
    return {QStringLiteral("〒 ") + postal, address1, address2, samakata,
            name + QStringLiteral("  ") + honorific};
}

int usableStartCell(int kind, int startCell) {
    return startCell >= 0 && startCell < sheetKind(kind).labels() ? startCell : 0;
}

void printSheet(PrintTarget& target, double scale, const SheetKind& sheet,
                const std::vector<Label>& cells) {
    target.setFontSize(kLabelPoints);
    for (int m = 0; m < sheet.labels(); ++m) {
        const Label empty;
        const Label& label = m < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(m)] : empty;
        for (int line = 0; line < 5; ++line) {
            const typMmPoint p = linePoint(sheet, m, line);
            pus_PrnTextAt(target, {p.X * scale, p.Y * scale}, label[static_cast<size_t>(line)]);
        }
    }
}

int printLabels(PrintTarget& target, const std::function<void()>& newPage, double scale, int kind,
                int startCell, const std::vector<Label>& addressees) {
    const SheetKind& sheet = sheetKind(kind);
    const int labels = sheet.labels();
    std::vector<Label> cells(static_cast<size_t>(labels));
    int sheets = 0;
    auto print = [&] {
        if (sheets > 0 && newPage) newPage();
        printSheet(target, scale, sheet, cells);
        ++sheets;
    };

    int c = usableStartCell(kind, startCell) - 1;
    for (const Label& label : addressees) {
        ++c;
        cells[static_cast<size_t>(c)] = label;
        if (c == labels - 1) {
            print();
            std::fill(cells.begin(), cells.end(), Label{});
            c = -1;
        }
    }
    if (c >= 0) {
        for (Label& label : cells)
            if (blank(label[1])) label[4].clear();
        print();
    }
    return sheets;
}

}  // namespace tavro::labels

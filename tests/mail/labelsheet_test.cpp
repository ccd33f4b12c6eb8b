// Label sheets: where each line of a label lands, and how addressees fill the sheets.
#include "mail/labelsheet.h"
#include "print/drawmm.h"
#include "print/printtarget.h"

#include <gtest/gtest.h>

using namespace tavro::labels;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

struct LinePointCase {
    int kind, cell, line;
    double x, y;  // mm
};

}  // namespace

// The first, a middle and the last cell of each sheet, worked out by hand from the sheet tables.
TEST(LabelSheet, LinesStartWhereTheSheetPutsThem) {
    const LinePointCase cases[] = {
        {0, 0, 0, 23.4, 25.9}, {0, 0, 1, 23.4, 30.6}, {0, 0, 2, 28.2, 35.3}, {0, 0, 3, 37.8, 44.7}, {0, 0, 4, 37.8, 49.4},
        {0, 5, 2, 114.6, 119.9},        // column 1, row 2
        {0, 11, 4, 124.2, 260.9},       // column 1, row 5
        {1, 0, 0, 9.6667, 19.0333},
        {1, 10, 3, 86.6667, 150.2667},   // column 1, row 3
        {1, 20, 0, 141.6667, 247.6333}, // column 2, row 6
        // The 24-label sheet steps by an 11-point line (3.8801 mm), more than a ninth of its pitch.
        {2, 0, 4, 21.9167, 36.1804},
        {2, 13, 1, 76.9167, 156.2601},  // column 1, row 4
        {2, 23, 4, 153.9167, 273.4804}, // column 2, row 7
    };
    for (const auto& c : cases) {
        const typMmPoint p = linePoint(sheetKind(c.kind), c.cell, c.line);
        EXPECT_NEAR(p.X, c.x, 1e-3) << c.kind << "/" << c.cell << "/" << c.line;
        EXPECT_NEAR(p.Y, c.y, 1e-3) << c.kind << "/" << c.cell << "/" << c.line;
    }
}

// What one sheet prints: the five lines of each label at 11 points, positions times the scale.
TEST(LabelSheet, ASheetPrintsEveryLineAtElevenPointsScaled) {
    tavro::RecordingTarget target;
    const Label label = makeLabel(u("123-4567"), u("東京都港区"), u("ハイツ101"), u("山田様方"), u("山田太郎"), u("殿"));
    EXPECT_EQ(label[0], u("〒 123-4567"));
    EXPECT_EQ(label[4], u("山田太郎  殿"));
    printSheet(target, 1.5, sheetKind(0), {label});
    auto& recs = target.records();
    ASSERT_EQ(recs.size(), 12u * 5u);  // every line of every cell, the empty ones too
    for (int line = 0; line < 5; ++line) {
        const auto& r = recs[static_cast<size_t>(line)];
        EXPECT_EQ(r.text, label[static_cast<size_t>(line)]);
        EXPECT_EQ(r.fontSize, 11);
        const typMmPoint p = linePoint(sheetKind(0), 0, line);
        EXPECT_NEAR(r.x, puf_MmToTwip(p.X * 1.5), 1e-6);
        EXPECT_NEAR(r.y, puf_MmToTwip(p.Y * 1.5), 1e-6);
    }
    for (size_t i = 5; i < recs.size(); ++i) EXPECT_TRUE(recs[i].text.isEmpty());
}

// The run of sheets: which cell each addressee takes and where the pages break.
TEST(LabelSheet, AddresseesFillSheetsFromTheStartCell) {
    struct Case {
        int kind, start, count;
        int sheets;
        int lastCell;  // the cell of the last addressee on its sheet
    } cases[] = {
        {0, 0, 13, 2, 0},  {0, 5, 7, 1, 11}, {2, 0, 24, 1, 23}, {0, 0, 0, 0, -1},
        {0, 3, 0, 1, -1},  {1, 20, 2, 2, 0}, {0, 20, 1, 1, 0},  // a start beyond the sheet counts as 0
        {0, 0, 26, 3, 1},  {2, 0, 50, 3, 1},
    };
    for (const auto& c : cases) {
        std::vector<Label> addressees;
        for (int k = 1; k <= c.count; ++k)
            addressees.push_back(makeLabel({}, u("住所"), {}, {}, QString::number(k), u("様")));
        tavro::RecordingTarget target;
        int pages = 0;
        const int sheets = printLabels(target, [&] { ++pages; }, 1, c.kind, c.start, addressees);
        EXPECT_EQ(sheets, c.sheets) << c.kind << "/" << c.start << "/" << c.count;
        EXPECT_EQ(pages, std::max(0, c.sheets - 1));
        const int perSheet = sheetKind(c.kind).labels() * 5;
        EXPECT_EQ(static_cast<int>(target.records().size()), c.sheets * perSheet);
        if (c.count == 0) continue;
        // The last addressee's name line, on the last sheet.
        const auto& last = target.records()[static_cast<size_t>((c.sheets - 1) * perSheet + c.lastCell * 5 + 4)];
        EXPECT_EQ(last.text, QString::number(c.count) + u("  様")) << c.kind << "/" << c.start << "/" << c.count;
    }
}

// On the last, partly filled sheet a label without address line 1 loses its name line; on a
// full sheet before it the name prints.
TEST(LabelSheet, ABlankAddressOnTheLastSheetDropsTheName) {
    std::vector<Label> addressees;
    for (int k = 1; k <= 14; ++k)
        addressees.push_back(makeLabel({}, k == 2 || k == 13 ? QString(u("　")) : u("住所"), {}, {}, QString::number(k), u("様")));
    tavro::RecordingTarget target;
    printLabels(target, {}, 1, 0, 0, addressees);
    const auto& recs = target.records();
    EXPECT_EQ(recs[1 * 5 + 4].text, u("2  様"));
    EXPECT_EQ(recs[60 + 0 * 5 + 4].text, QString());
    EXPECT_EQ(recs[60 + 1 * 5 + 4].text, u("14  様"));
}

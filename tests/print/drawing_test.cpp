// What the drawing operations put where: every primitive recorded in twips.
#include <QApplication>
#include <QPalette>

#include "print/drawmm.h"
#include "print/picturebox.h"
#include "print/printtarget.h"
#include "printfixture.h"

using tavro::PrimRecord;
using tavro::RecordingTarget;

namespace {

// Keeps only the text records, in the order they were drawn, so a test can index characters
// without counting lines or boxes.
std::vector<PrimRecord> texts(RecordingTarget& t) {
    std::vector<PrimRecord> out;
    for (const PrimRecord& r : t.records())
        if (r.kind == PrimRecord::Text) out.push_back(r);
    return out;
}

}  // namespace

TEST(Units, ConversionsAndStandardSizes) {
    // Millimetres convert at exactly 56.7 twips each, not 1440/25.4, so 10 mm is 567 twips and 567
    // twips is 10 mm with no rounding left.
    EXPECT_DOUBLE_EQ(puf_MmToTwip(10), 567);
    EXPECT_DOUBLE_EQ(puf_TwipToMm(567), 10);
    // Twenty twips make a point; with a second argument of 2 the same 100 twips give 2.5 instead
    // of 5.
    EXPECT_DOUBLE_EQ(puf_TwipToPt(100, 0), 5);
    EXPECT_DOUBLE_EQ(puf_TwipToPt(100, 2), 2.5);
    EXPECT_DOUBLE_EQ(puf_PtToTwip(5), 100);
    // A second argument of 0 turns any point size into 0 twips.
    EXPECT_DOUBLE_EQ(puf_PtToTwip(5, 0), 0);
    // 5.25 lies 0.75 from 4.5 and 0.75 from the next size up; the earlier entry is kept.
    EXPECT_DOUBLE_EQ(puf_NearestStdSize(5.25), 4.5);  // equally near: the first wins
    EXPECT_DOUBLE_EQ(puf_NearestStdSize(10.4), 9.75);
    // 61.5 is returned for 100, so no standard size above 61.5 is reached.
    EXPECT_DOUBLE_EQ(puf_NearestStdSize(100), 61.5);
    EXPECT_DOUBLE_EQ(puf_NearestStdSize(1e12), 9.75);
}

// The size is the box height in twips times the scale, over 20, rounded half to even: 10 mm is 567
// twips, at 250/567 that is 250 twips, 12.5 pt, hence 12, while 13.5 goes up to 14.
TEST(PrnText, FontSizeFromBoxHeightRoundsHalvesToEven) {
    struct Case {
        double heightMm, scale, size;
    } cases[] = {
        {3, 1, 9},   // 170.1 twips = 8.505 pt
        {3.5, 1, 10},
        {5, 1, 14},
        {10, 250.0 / 567, 12},  // 12.5
        {10, 270.0 / 567, 14},  // 13.5
        {10, 290.0 / 567, 14},  // 14.5
        {10, 330.0 / 567, 16},  // 16.5
    };
    for (const Case& c : cases) {
        RecordingTarget t;
        // The box is left, top, width and height in millimetres; only the height and scale set the
        // size here.
        pus_PrnText(t, {10, 20, 50, c.heightMm}, QStringLiteral("ABC"), c.scale);
        ASSERT_EQ(t.records().size(), 1u);
        EXPECT_EQ(t.records()[0].fontSize, c.size) << c.heightMm << " mm at " << c.scale;
        EXPECT_EQ(t.FontSize(), c.size);
    }
}

// At 20/23 the 5 mm box gives 283.5 × 20/23 ≈ 246.5 twips, 12.3 pt, so size 12; the corner at 10,
// 20 mm moves to 567 and 1134 twips times the scale.
TEST(PrnText, PlacesTheCellTopAtTheBoxCornerTimesScale) {
    RecordingTarget t;
    pus_PrnText(t, {10, 20, 40, 5}, QStringLiteral("請求書"), 20.0 / 23);
    ASSERT_EQ(t.records().size(), 1u);
    const PrimRecord& r = t.records()[0];
    EXPECT_DOUBLE_EQ(r.x, 567 * 20.0 / 23);
    EXPECT_DOUBLE_EQ(r.y, 1134 * 20.0 / 23);
    EXPECT_EQ(r.fontSize, 12);  // round(283.5 * 20/23 / 20)
    EXPECT_EQ(r.text, QStringLiteral("請求書"));
    EXPECT_EQ(r.fontName, QStringLiteral("ＭＳ 明朝"));
    // The print position moves to the start of the next line.
    EXPECT_DOUBLE_EQ(t.CurrentX, 0);
    EXPECT_DOUBLE_EQ(t.CurrentY, r.y + t.TextHeight(QStringLiteral("請求書")));
}

TEST(PrnText, NothingForAnEmptyBoxOrScale) {
    // A height of 0.1 mm is 5.67 twips, under 0.3 pt, which rounds to 0 and draws nothing, as a
    // zero or negative height or a zero scale does.
    for (auto [h, scale] : {std::pair{0.0, 1.0}, {-3.0, 1.0}, {3.0, 0.0}, {0.1, 1.0}}) {
        RecordingTarget t;
        t.setFontSize(11);
        pus_PrnText(t, {10, 20, 40, h}, QStringLiteral("X"), scale);
        EXPECT_TRUE(t.records().empty()) << h << " " << scale;
        // With nothing drawn the target keeps its earlier font size.
        EXPECT_EQ(t.FontSize(), 11);
    }
}

TEST(PrnTextBoxAndAt, SizeFromWidthAndCurrentFont) {
    RecordingTarget t;
    // Here the width sets the size, and the box corner is used unscaled.
    pus_PrnTextBox(t, {30, 40, 7, 7}, QStringLiteral("〒"));
    ASSERT_EQ(t.records().size(), 1u);
    EXPECT_EQ(t.records()[0].fontSize, 20);  // 7 mm = 396.9 twips = 19.8 pt
    EXPECT_DOUBLE_EQ(t.records()[0].x, puf_MmToTwip(30));
    EXPECT_DOUBLE_EQ(t.records()[0].y, puf_MmToTwip(40));

    t.setFontSize(8);
    // pus_PrnTextAt keeps the target's size of 8 and places the text at the point, 100 mm being
    // 5670 twips down.
    pus_PrnTextAt(t, {12.5, 100}, QStringLiteral("abc"));
    EXPECT_EQ(t.records()[1].fontSize, 8);
    EXPECT_DOUBLE_EQ(t.records()[1].x, puf_MmToTwip(12.5));
    EXPECT_DOUBLE_EQ(t.records()[1].y, 5670);
}

TEST(PrnTextTate, StacksCharactersAtTheLineHeight) {
    RecordingTarget t;
    // Each character gets its own record at the same x, one line height below the one before.
    pus_PrnTextTate(t, {50, 10, 5, 20}, QStringLiteral("東京都千代田区"));
    const auto rs = texts(t);
    ASSERT_EQ(rs.size(), 7u);
    const double step = t.TextHeight(QStringLiteral("東京都千代田区"));
    EXPECT_GT(step, 0);
    for (size_t i = 0; i < rs.size(); ++i) {
        EXPECT_DOUBLE_EQ(rs[i].x, puf_MmToTwip(50));
        EXPECT_NEAR(rs[i].y, puf_MmToTwip(10) + step * i, 1e-6);
        // 5 mm wide is 283.5 twips, 14.2 pt, rounded to 14.
        EXPECT_EQ(rs[i].fontSize, 14);  // 5 mm wide
        EXPECT_EQ(rs[i].text.size(), 1);
    }
    // The box height does not limit the column.
    EXPECT_GT(rs.back().y, puf_MmToTwip(10 + 20));
}

TEST(PrnTextTate, SingleCharacterAndEmptyText) {
    RecordingTarget t;
    // An empty string records nothing; one character is still drawn as one record.
    pus_PrnTextTate(t, {50, 10, 4, 30}, QString());
    EXPECT_TRUE(t.records().empty());
    pus_PrnTextTate(t, {50, 10, 4, 30}, QStringLiteral("様"));
    ASSERT_EQ(t.records().size(), 1u);
    EXPECT_EQ(t.records()[0].fontSize, 11);  // width 4 mm, as pus_PrnTextBox
}

TEST(PrnTextTateFit, SpreadsDownTheBoxOrStacksWhenTooShort) {
    RecordingTarget t;
    // In a 40 mm box the three characters spread evenly: the first at the top, the last ending at
    // 70 mm.
    pus_PrnTextTateFit(t, {20, 30, 7, 40}, QStringLiteral("１２３"));
    auto rs = texts(t);
    ASSERT_EQ(rs.size(), 3u);
    const double h = t.TextHeight(QStringLiteral("１２３"));
    EXPECT_DOUBLE_EQ(rs[0].y, puf_MmToTwip(30));
    EXPECT_NEAR(rs[2].y + h, puf_MmToTwip(30 + 40), 1e-6);  // the last ends at the bottom
    EXPECT_NEAR(rs[1].y - rs[0].y, rs[2].y - rs[1].y, 1e-6);

    RecordingTarget s;
    // A 5 mm box is too short for three lines, so the characters stack one line apart and overflow
    // the box.
    pus_PrnTextTateFit(s, {20, 30, 7, 5}, QStringLiteral("１２３"));
    rs = texts(s);
    ASSERT_EQ(rs.size(), 3u);
    const double line = s.TextHeight(QStringLiteral("１"));
    EXPECT_NEAR(rs[1].y - rs[0].y, line, 1e-6);
    EXPECT_NEAR(rs[2].y - rs[1].y, line, 1e-6);
    // Three lines with a gap of 10 twips between each: three heights and two gaps, no gap after
    // the last.
    EXPECT_NEAR(puf_TateTextHeight(s, QStringLiteral("１２３"), 10), 3 * (line + 10) - 10, 1e-6);
}

// Each character is drawn separately, right-aligned into ten cells of the width of "9"; " 12,345 "
// trimmed is six characters, so it fills cells 5 to 10.
TEST(PrnNumData, RightAlignedOneCharacterPerCell) {
    struct Case {
        QString text;
        std::vector<std::pair<QString, int>> cells;  // character, cell (1-based)
    } cases[] = {
        {QStringLiteral(" 12,345 "), {{"1", 5}, {"2", 6}, {",", 7}, {"3", 8}, {"4", 9}, {"5", 10}}},
        {QStringLiteral("99,999,999"), {{"9", 1}, {",", 3}, {",", 7}, {"9", 10}}},
        // Nine digits and more: every digit is printed, running on to the left of cell 1.
        {QStringLiteral("123,456,789"), {{"1", 0}, {"2", 1}, {",", 3}, {",", 7}, {"9", 10}}},
        {QStringLiteral("1,234,567,890"), {{"1", -2}, {",", -1}, {"0", 10}}},
    };
    for (const Case& c : cases) {
        RecordingTarget t;
        // Box at 100, 50 mm, 40 wide and 4 high, with scale 1, mode 1 and ten cells.
        pus_PrnNumData(t, {100, 50, 40, 4}, c.text, 1, 1, 10);
        const auto rs = texts(t);
        const QString trimmed = c.text.trimmed();
        ASSERT_EQ(rs.size(), static_cast<size_t>(trimmed.size())) << c.text.toStdString();
        const double w = t.TextWidth(QStringLiteral("9"));
        for (const auto& [ch, cell] : c.cells) {
            const double x = puf_MmToTwip(100) + w * (cell - 1);
            const bool found = std::any_of(rs.begin(), rs.end(), [&](const PrimRecord& r) {
                return r.text == ch && std::abs(r.x - x) < 1e-6;
            });
            EXPECT_TRUE(found) << c.text.toStdString() << ": '" << ch.toStdString() << "' in cell "
                               << cell;
        }
        for (const PrimRecord& r : rs) {
            EXPECT_DOUBLE_EQ(r.y, puf_MmToTwip(50));
            // 4 mm of height is 226.8 twips, 11.3 pt, so size 11 whatever the number.
            EXPECT_EQ(r.fontSize, 11);  // 4 mm
        }
    }
}

TEST(PrnNumData, ScaleAndOtherModes) {
    RecordingTarget t;
    // At scale 0.5 the box's left and top are halved along with the size.
    pus_PrnNumData(t, {100, 50, 40, 4}, QStringLiteral("1,000"), 0.5, 1, 10);
    auto rs = texts(t);
    ASSERT_EQ(rs.size(), 5u);
    EXPECT_EQ(rs[0].fontSize, 6);  // round(226.8 * 0.5 / 20) = round(5.67)
    EXPECT_DOUBLE_EQ(rs[0].x, puf_MmToTwip(100) * 0.5 + t.TextWidth("9") * 9);
    EXPECT_DOUBLE_EQ(rs[0].y, puf_MmToTwip(50) * 0.5);

    RecordingTarget m0;
    // Mode 0 draws nothing, yet the font size is still set from the 5 mm height: 283.5 twips, 14.2
    // pt, so 14.
    pus_PrnNumData(m0, {100, 50, 40, 5}, QStringLiteral("1,000"), 1, 0, 10);
    EXPECT_TRUE(m0.records().empty());
    EXPECT_EQ(m0.FontSize(), 14);  // the size is set all the same
}

TEST(PrnLineBox, KindsAndPaletteColours) {
    RecordingTarget t;
    // The rect holds two corners: 110 mm is 6237 twips and 60 mm is 3402, giving x2 and y2 below.
    const typMmRect r{10, 20, 110, 60};
    // The last argument picks the kind: 0 a line, 1 a box, 2 a filled box, 3 nothing; the one
    // before is a colour index, 0 black, 12 red and 4 dark red here.
    pus_PrnLineBox(t, r, 3, 0, 0, 0);
    pus_PrnLineBox(t, r, 6, 0, 12, 1);
    pus_PrnLineBox(t, r, 6, 0, 4, 2);
    pus_PrnLineBox(t, r, 6, 0, 4, 3);  // nothing
    ASSERT_EQ(t.records().size(), 3u);
    EXPECT_EQ(t.records()[0].kind, PrimRecord::Line);
    EXPECT_EQ(t.records()[0].color, QColor(Qt::black));
    EXPECT_EQ(t.records()[1].kind, PrimRecord::Box);
    EXPECT_EQ(t.records()[1].color, QColor(255, 0, 0));
    EXPECT_EQ(t.records()[2].kind, PrimRecord::FillBox);
    EXPECT_EQ(t.records()[2].color, QColor(128, 0, 0));
    for (const PrimRecord& p : t.records()) {
        EXPECT_DOUBLE_EQ(p.x, 567);
        EXPECT_DOUBLE_EQ(p.y, 1134);
        EXPECT_DOUBLE_EQ(p.x2, 6237);
        EXPECT_DOUBLE_EQ(p.y2, 3402);
        EXPECT_EQ(p.lineWidth, 1);  // width is not applied
    }
    // Colour indexes 16 and -1 throw before anything is recorded, so the count stays at three.
    EXPECT_THROW(pus_PrnLineBox(t, r, 1, 0, 16, 1), tavro::PrintError);
    EXPECT_THROW(pus_PrnLineBox(t, r, 1, 0, -1, 2), tavro::PrintError);
    EXPECT_EQ(t.records().size(), 3u);
}

TEST(PrnPicture, UnitsMmTwipOrNothing) {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    RecordingTarget t;
    // "mm" converts the corners, "Twip" passes them on unchanged, and "cm" draws nothing; the
    // picture's pixel size goes on the record.
    pus_PrnPicture(img, t, {10, 10, 50, 25}, QStringLiteral("mm"));
    pus_PrnPicture(img, t, {100, 200, 300, 400}, QStringLiteral("Twip"));
    pus_PrnPicture(img, t, {1, 1, 1, 1}, QStringLiteral("cm"));
    ASSERT_EQ(t.records().size(), 2u);
    EXPECT_DOUBLE_EQ(t.records()[0].x, 567);
    EXPECT_DOUBLE_EQ(t.records()[0].x2, puf_MmToTwip(50));
    EXPECT_DOUBLE_EQ(t.records()[0].y2, puf_MmToTwip(25));
    EXPECT_EQ(t.records()[0].pictureSize, QSize(40, 20));
    EXPECT_DOUBLE_EQ(t.records()[1].x, 100);
    EXPECT_DOUBLE_EQ(t.records()[1].y2, 400);
}

TEST_F(PrintFixture, PreviewIsThePageTimesTheScale) {
    pus_SetPaperHagaki(QStringLiteral("tate"));
    tavro::PictureBox pic;
    pus_SetPrnPreview(pic, 20.0 / 23);
    // The page size uses 1440/25.4 twips per mm, hence the half-twip tolerance against the 56.7
    // used for drawing.
    EXPECT_NEAR(g_PageW, 100 * 1440 / 25.4, 0.5);
    EXPECT_NEAR(g_PageH, 148 * 1440 / 25.4, 0.5);
    EXPECT_DOUBLE_EQ(pic.ScaleWidth(), g_PageW * 20 / 23);
    EXPECT_DOUBLE_EQ(pic.ScaleHeight(), g_PageH * 20 / 23);
    // The widget's size in twips is whole pixels, so it matches the scaled page only within one
    // pixel, while the scale width and height match exactly.
    EXPECT_NEAR(pic.Width(), g_PageW * 20 / 23, tavro::twipsPerPixelX());
    EXPECT_NEAR(pic.Height(), g_PageH * 20 / 23, tavro::twipsPerPixelY());
    EXPECT_NEAR(pic.Left(), 100, tavro::twipsPerPixelX());

    // A text at scale 20/23 lands where the page position times the scale is on the preview.
    auto& rec = pic.startRecording();
    // Drawn on the preview, the text gets the same scaled coordinates as on a recording target.
    pus_PrnText(pic, {10, 20, 40, 5}, QStringLiteral("様"), 20.0 / 23);
    ASSERT_EQ(rec.records.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.records[0].x, 567 * 20.0 / 23);
    EXPECT_DOUBLE_EQ(rec.records[0].y, 1134 * 20.0 / 23);
}

TEST(PreviewHelpers, BoxesLinesAndFitting) {
    // The numbers fit taking 3 mm from the left and top before scaling: (13 − 3) × 0.5 = 5 and (23
    // − 3) × 0.5 = 10, while the width and height are only scaled.
    const typMmRect b = puf_PreviewBox({13, 23, 10, 4}, 0.5);
    EXPECT_DOUBLE_EQ(b.Left, 5);
    EXPECT_DOUBLE_EQ(b.Top, 10);
    EXPECT_DOUBLE_EQ(b.Width, 5);
    EXPECT_DOUBLE_EQ(b.Height, 2);
    // The line's far corner is shifted and scaled the same way: (33 − 3) × 2 = 60 and (43 − 3) × 2
    // = 80.
    const typMmRect l = puf_PreviewLine({13, 23, 33, 43}, 2);
    EXPECT_DOUBLE_EQ(l.Width, 60);
    EXPECT_DOUBLE_EQ(l.Height, 80);

    qint16 flag = -1;
    // A wide area: scaled by the height ratio, centred across.
    EXPECT_FLOAT_EQ(puf_FitPictureSize(4000, 1000, 1000, 500, flag), 2.0f);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(g_PicW, 2000);
    EXPECT_EQ(g_PicH, 1000);
    EXPECT_EQ(g_PicX, 1000);
    EXPECT_EQ(g_PicY, 0);
    // A tall area: scaled by the width ratio, centred down.
    EXPECT_FLOAT_EQ(puf_FitPictureSize(1000, 4000, 500, 1000, flag), 2.0f);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(g_PicH, 2000);
    EXPECT_EQ(g_PicY, 1000);
    EXPECT_EQ(g_PicX, 0);
}

TEST(Colours, ByIndexTable) {
    EXPECT_EQ(puf_ColorByIndex(1), QColor(0, 0, 255));
    EXPECT_EQ(puf_ColorByIndex(7), QColor(255, 255, 255));
    // Index 8 comes from the application palette, so it follows the system's button colour.
    EXPECT_EQ(puf_ColorByIndex(8), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(puf_ColorByIndex(12), QColor(255, 128, 128));
    EXPECT_EQ(puf_ColorByIndex(24), QColor(128, 128, 128));
    // An index outside the table gives black.
    EXPECT_EQ(puf_ColorByIndex(99), QColor(0, 0, 0));
    EXPECT_EQ(puf_PaletteColor(7), QColor(192, 192, 192));
    EXPECT_EQ(puf_ScreenDpiKind(), 2);  // 96 dots per inch offscreen
}

TEST(TopFirstOperations, TextPropertyIsAFailureOnTargets) {
    RecordingTarget t;
    // The arguments are y then x in millimetres; the position is set before the throw, so it stays
    // moved.
    EXPECT_THROW(pus_PutTextYX(t, 10, 20, QStringLiteral("x")), tavro::PrintError);
    EXPECT_DOUBLE_EQ(t.CurrentX, puf_MmToTwip(20));
    EXPECT_DOUBLE_EQ(t.CurrentY, puf_MmToTwip(10));
}

TEST(TopFirstOperations, RuledTableAndRoundBoxes) {
    RecordingTarget t;
    // The rules show a top of 10 mm, a left of 20 mm, rows of 8 mm and a first column 30 mm wide.
    pus_RuledTable(t, 10, 20, 8, 100, 3, 2, {30, 60});
    // Frame of four lines, two row rules, two column rules.
    ASSERT_EQ(t.records().size(), 8u);
    EXPECT_EQ(t.records()[0].lineWidth, 3);
    EXPECT_EQ(t.records()[4].lineWidth, 1);
    // The first row rule lies 8 mm below the top at 10 mm, drawn at width 1 while the frame takes
    // 3.
    EXPECT_DOUBLE_EQ(t.records()[4].y, puf_MmToTwip(18));
    // The first column rule is at 20 + 30 = 50 mm and ends at the bottom, 10 + 3 × 8 = 34 mm.
    EXPECT_DOUBLE_EQ(t.records()[6].x, puf_MmToTwip(50));
    EXPECT_DOUBLE_EQ(t.records()[6].y2, puf_MmToTwip(34));

    RecordingTarget r;
    // 0xFF is taken with red in its lowest byte, so the arcs are red; 0xFF00 below is green.
    pus_RoundBox(r, 10, 10, 20, 30, 0xFF);
    ASSERT_EQ(r.records().size(), 8u);  // four corner arcs, four edges
    EXPECT_EQ(r.records()[0].kind, PrimRecord::Arc);
    EXPECT_DOUBLE_EQ(r.records()[0].radius, puf_MmToTwip(0.05));
    EXPECT_EQ(r.records()[0].color, QColor(255, 0, 0));

    RecordingTarget f;
    f.DrawWidth = 4;
    pus_FillRoundBox(f, 10, 10, 20, 30, 0, 0xFF00);
    // Eleven records end in the fill, drawn last; the DrawWidth of 4 is put back afterwards.
    EXPECT_EQ(f.records().size(), 11u);
    EXPECT_EQ(f.records().back().kind, PrimRecord::FillBox);
    EXPECT_EQ(f.records().back().color, QColor(0, 255, 0));
    EXPECT_EQ(f.DrawWidth, 4);
}

TEST(PitchAndSpread, CharactersAcrossTheBox) {
    RecordingTarget t;
    t.setFontSize(12);
    pus_PrnTextSpread(t, {10, 10, 80, 5}, QStringLiteral("ABCD"));
    const auto rs = texts(t);
    ASSERT_EQ(rs.size(), 4u);
    EXPECT_DOUBLE_EQ(rs[0].x, puf_MmToTwip(10));
    // The first character starts at the box's left and the last ends at its right, 10 + 80 = 90
    // mm.
    EXPECT_NEAR(rs[3].x + t.TextWidth("D"), puf_MmToTwip(90), 1e-6);
}

// The IPA fonts stand in for fonts one em tall: their line is their em, so a vertical column
// steps by the font size and the pitch operations keep the size they are given.
TEST(IpaFonts, LineIsTheEmSoStepsAndSizesHold) {
    for (const char* name : {"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐ明朝", "ＭＳ Ｐゴシック"}) {
        SCOPED_TRACE(name);
        RecordingTarget t;
        t.setFontName(QString::fromUtf8(name));
        t.setFontSize(12);
        // For these fonts a line is one em: 12 pt is 240 twips.
        EXPECT_DOUBLE_EQ(t.TextHeight(QStringLiteral("東")), 12 * 20);
        // Three calls in a row must each keep size 12 rather than drift from the one before.
        for (int call = 0; call < 3; ++call) pus_PrnTextPitch(t, {10, 10 + 10.0 * call, 80, 5}, QStringLiteral("ABCD"));
        for (const PrimRecord& r : texts(t)) EXPECT_EQ(r.fontSize, 12);
        pus_PrnTextTate(t, {50, 10, 7, 40}, QStringLiteral("千代田"));
        const auto rs = texts(t);
        ASSERT_GE(rs.size(), 3u);
        // 7 mm wide gives 396.9 twips, 19.8 pt, so 20 pt; the column steps by 20 × 20 = 400 twips.
        EXPECT_NEAR(rs[rs.size() - 1].y - rs[rs.size() - 2].y, 20 * 20, 1e-6);  // 7 mm: 20 pt
    }
}

TEST_F(PrintFixture, PrinterRecordsWhenAskedAndCharacterGrid) {
    tavro::PrinterObject& p = tavro::printer();
    auto& rec = p.startRecording();
    pus_PrnText(p, {10, 20, 30, 4}, QStringLiteral("A"), 1);
    ASSERT_EQ(rec.records.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.records[0].y, 1134);
    // Recording draws nothing to a real document, so none is open after it stops.
    p.stopRecording();
    EXPECT_FALSE(p.hasDocument());

    p.setFontSize(10);
    const double charH = p.TextHeight(QStringLiteral("A"));
    pus_SetCharGrid(80, 66);
    // 16838 twips is an A4 height of 297 mm at 1440/25.4 twips per mm.
    EXPECT_NEAR(g_PageH, 16838, 1);
    EXPECT_DOUBLE_EQ(g_CharH, charH);
    // Sixty-six lines leave sixty-five gaps, so the page height not taken by the lines is shared
    // out over 65.
    EXPECT_DOUBLE_EQ(g_PitchY, charH + (g_PageH - charH * 66) / 65);
    EXPECT_EQ(p.FontSize(), std::nearbyint(g_PitchY / 20 - 1));
    // A single line leaves no gap to share, and the call throws.
    EXPECT_THROW(pus_SetCharGrid(80, 1), tavro::PrintError);
}

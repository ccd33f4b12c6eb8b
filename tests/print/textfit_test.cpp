// The fitting rule of printed text, and the places it is given: what a text becomes in a place
// of a given length and depth, and where a layout's neighbours end an item's place.
#include <gtest/gtest.h>

#include "print/drawmm.h"
#include "print/printtarget.h"
#include "print/textfit.h"

using tavro::FittedText;
using tavro::fitText;
using tavro::TextPlaces;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Every character one unit wide per point, lines one unit per point apart.
FittedText fit(const QString& text, double points, double length, double depth) {
    return fitText(
        text, points, length, depth, [](const QString& t, double s) { return tavro::textChars(t).size() * s; },
        [](double s) { return s; });
}

}  // namespace

// In a place 100 long: as it is, smaller down to 60 %, on two lines where the depth holds two
// (broken at a blank in the second half, else where the line is full, never inside a number,
// inside a run of letters only where it is longer than a line), then cut.
TEST(TextFit, SmallerThenTwoLinesThenCut) {
    struct Case {
        const char* text;
        double depth;
        bool shrunk;
        double minPoints, maxPoints;
        QStringList lines;
    } cases[] = {
        {"一二三四五六七八九十", 10, false, 10, 10, {u("一二三四五六七八九十")}},          // 100: fits
        {"一二三四五六七八九十   ", 10, false, 10, 10, {u("一二三四五六七八九十   ")}},   // blanks at the end take no room
        {"一二三四五六七八九十一二", 10, true, 8.2, 8.34, {u("一二三四五六七八九十一二")}},  // 120: smaller
        {"一二三四五六七八九十一二三四五六七八九十", 10, true, 6, 6, {u("一二三四五六七八九十一二三四五六")}},  // too deep for two: cut
        {"一二三四五六七八九十一二三四五六七八九十", 20, true, 9.9, 10, {u("一二三四五六七八九十"), u("一二三四五六七八九十")}},
        {"一二三四五六七 八九十一二三四五六七八", 16, true, 7.5, 8, {u("一二三四五六七"), u("八九十一二三四五六七八")}},
        {"一二三四五六七八九十一二 123,456,789", 16, true, 6, 8, {u("一二三四五六七八九十一二"), u("123,456,789")}},
        {"一二三四五六七八ＡＢ１２３４５６７８", 16, true, 6, 8, {u("一二三四五六七八"), u("ＡＢ１２３４５６７８")}},
        {"12,345,678,901,234,567,890", 20, true, 6, 6, {u("12,345,678,901,2")}},  // a number is never broken: cut
        // A run of letters too long for a line breaks inside, after a sign where it can.
        {"yamada.taro@example.co.jp", 20, true, 7.5, 7.7, {u("yamada.taro@"), u("example.co.jp")}},
        {"ZRE212X6000001ABCDEFGHIJ", 20, true, 8.3, 8.4, {u("ZRE212X60000"), u("01ABCDEFGHIJ")}},
        {"車台番号 ZRE212-6000001-ABCDEFG", 20, true, 6.6, 6.7, {u("車台番号 ZRE212-"), u("6000001-ABCDEFG")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FittedText f = fit(u(c.text), 10, 100, c.depth);
        EXPECT_EQ(f.shrunk, c.shrunk);
        EXPECT_GE(f.points, c.minPoints - 1e-9);
        EXPECT_LE(f.points, c.maxPoints + 1e-9);
        EXPECT_EQ(f.lines, c.lines);
        for (const QString& line : f.lines) EXPECT_LE(tavro::textChars(line.trimmed()).size() * f.points, 100 + 1e-9);
        EXPECT_LE(f.lines.size() * f.points, std::max(c.depth, f.points) + 1e-9);
    }
}

// Where a place ends: at the item's own width; else at the box edge, rule or next text on its
// line, or the paper edge (2 mm in); downwards at what stands below it. A column runs down to the
// next box below it, and leftwards to the next box beside it.
TEST(TextPlaces, APlaceEndsAtWhatStandsBesideAndBelowIt) {
    TextPlaces p(210, 297);
    p.addBox(QRectF(10, 20, 80, 14));
    p.addText(QRectF(12, 21, 0, 2.5));  // a caption in the box
    p.addText(QRectF(12, 27, 0, 4.5));  // its value
    p.addText(QRectF(95, 27, 0, 4.5));  // beside the box
    p.addLine(150, 10, 150, 60);
    const struct {
        QRectF cell;
        QSizeF place;
    } cases[] = {
        {QRectF(12, 27, 0, 4.5), QSizeF(77.5, 6.5)},   // box edges less half a millimetre
        {QRectF(12, 21, 0, 2.5), QSizeF(77.5, 5)},     // down to the value less a millimetre
        {QRectF(12, 27, 30, 4.5), QSizeF(30, 6.5)},    // its own width
        {QRectF(95, 27, 0, 4.5), QSizeF(54.5, 268)},   // to the rule; down to the paper edge
        {QRectF(160, 27, 0, 4.5), QSizeF(48, 268)},    // to the paper edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.left());
        const QSizeF got = p.placeOf(c.cell);
        EXPECT_NEAR(got.width(), c.place.width(), 1e-9);
        EXPECT_NEAR(got.height(), c.place.height(), 1e-9);
    }

    // A text below on the far side of a rule does not run on under the text: the number of a
    // ledger row between its reading and its name, in a column of its own.
    TextPlaces ledger(297, 210);
    ledger.addLine(40, 20, 40, 180);
    ledger.addLine(74, 20, 74, 180);
    for (const QRectF& t : {QRectF(22, 25.3, 0, 4), QRectF(42, 21, 0, 4), QRectF(42, 28, 0, 4)}) ledger.addText(t);
    EXPECT_NEAR(ledger.placeOf(QRectF(42, 21, 0, 4)).height(), 6, 1e-9);
    EXPECT_NEAR(ledger.placeOf(QRectF(42, 21, 0, 4)).width(), 31.5, 1e-9);

    TextPlaces card(100, 148);
    card.addBox(QRectF(50, 30, 10, 80));   // the name's column
    card.addBox(QRectF(30, 60, 5, 60));    // a column to its left
    card.addBox(QRectF(48, 112, 12, 10));  // the honorific under it
    const QSizeF column = card.columnPlaceOf(QRectF(50, 30, 10, 80));
    EXPECT_NEAR(column.width(), 24.5, 1e-9);
    EXPECT_NEAR(column.height(), 81.5, 1e-9);
    EXPECT_NEAR(card.columnPlaceOf(QRectF(30, 60, 5, 60)).height(), 86, 1e-9);  // to the card's edge
}

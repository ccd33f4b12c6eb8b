// What each item kind puts on the page, on the recording target: in the preview (record 1, the
// preview scale, no margins) and on paper (margins added).
#include "layout_fixture.h"
#include "syaken_fixture.h"

#include "documents/layoutdraw.h"
#include "print/drawmm.h"
#include "print/printtarget.h"
#include "print/textfit.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavro::layout;
using layout_test::cells;
using layout_test::u;
using tavro::PrimRecord;
using tavro::RecordingTarget;

namespace {

// One thing expected on the page: a text (its top-left corner in mm, or the k-th digit cell
// from the box's left edge), a line or box (corners in mm), or a picture (corner and size).
struct Expect {
    // kind decides what check compares: a Text compares text and size, and any other kind compares
    // x2 and y2, so the unused fields are never read.
    PrimRecord::Kind kind;
    QString text;
    double x, y;          // mm (text: top-left; line and box: first corner; picture: corner)
    double x2 = 0, y2 = 0;  // mm (line and box: second corner; picture: width, height)
    int size = 0;         // points, texts
    // With cell k ≥ 0, check adds k widths of "9" to x, so cell 9 of a box at 40 mm is expected at
    // tw(40) + 9 × that width.
    int cell = -1;        // digit cell index: x is the box's left edge
};

// One row of the table: the item's grid cells, whether the pass draws for paper, the scale given
// to DrawPass, and the records expected in drawing order.
struct Case {
    const char* name;
    QStringList item;
    bool paper;
    double scale;
    std::vector<Expect> expected;
};

// In the cases below, data item n reads kRecord[n]: 1 gives 1234567, 2 gives 25,070 and 3 gives 0,
// while item 0 draws nothing, so index 0 is never shown.
const QStringList kRecord{u("名前"), u("1234567"), u("25,070"), u("0"), u("山田 太郎"), u(""), u("")};
// User item n reads kUsers[n] in the same way: user item 2 gives "〒 123-4567", and user item 0
// draws nothing.
const QStringList kUsers{u("内　容"), u("ミルダ自動車"), u("〒 123-4567"), u("東京都"), u("代表 山田"), u("Tel 03"), u("Fax 03")};

// Expectations are written in millimetres and the target records twips, so every value passes
// through here; 10 mm is about 567 twips.
double tw(double mm) { return puf_MmToTwip(mm); }

// Draws one item into a fresh target and compares each record with the expectations in order. top
// and left are margins in mm, and the margin test shows they move the item only when c.paper is
// set.
void check(const Case& c, double top = 0, double left = 0) {
    RecordingTarget t;
    DrawPass pass;
    pass.paper = c.paper;
    pass.scale = c.scale;
    pass.marginTop = top;
    pass.marginLeft = left;
    pass.record = &kRecord;
    pass.userItems = &kUsers;
    drawItem(t, c.item, pass);
    const auto& rs = t.records();
    // The assertion stops the case on a count mismatch, so the loop never indexes past either
    // vector; an empty expected list proves the item drew nothing.
    ASSERT_EQ(rs.size(), c.expected.size());
    // The width of "9" on this target is the digit cell pitch in twips, and successive digit cells
    // lie one such width apart.
    const double nine = t.TextWidth(u("9"));
    for (size_t i = 0; i < rs.size(); ++i) {
        const Expect& e = c.expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(rs[i].kind, e.kind);
        // For "1,234,567" (9 characters), the final "7" has cell 10 − 9 + 8 = 9, so it is expected
        // at tw(40) + 9 × nine.
        const double x = e.cell >= 0 ? tw(e.x) + nine * e.cell : tw(e.x);
        EXPECT_NEAR(rs[i].x, x, 0.5);
        EXPECT_NEAR(rs[i].y, tw(e.y), 0.5);
        // Texts have no second corner, so x2 and y2 are compared only for lines, boxes and
        // pictures; for a picture they hold its width and height.
        if (e.kind == PrimRecord::Text) {
            EXPECT_EQ(rs[i].text, e.text);
            EXPECT_EQ(rs[i].fontSize, e.size);
        } else {
            EXPECT_NEAR(rs[i].x2, tw(e.x2), 0.5);
            EXPECT_NEAR(rs[i].y2, tw(e.y2), 0.5);
        }
    }
}

// Builds a right-aligned run in ten cells. Character k of an n-character text goes to cell 10 − n
// + k, so the last character always lands in cell 9.
std::vector<Expect> digits(const QString& text, double left, double top, int size) {
    // pus_PrnNumData puts the last character first.
    std::vector<Expect> out;
    for (int k = int(text.size()) - 1; k >= 0; --k)
        out.push_back({PrimRecord::Text, text.mid(k, 1), left, top, 0, 0, size, 10 - int(text.size()) + k});
    return out;
}

}  // namespace

// Each case draws one item, either on paper at scale 1 or in the preview at 20/23. The font size
// follows 高 and the scale: 5 mm gives 14 pt at scale 1 and 12 pt at 20/23, and 4 mm gives 11 pt.
TEST(LayoutDraw, EachKindDrawsThroughThePrintingLayer) {
    // The postcard preview's scale, as postcard() sets it; preview positions are the mm values
    // times s, so 20 mm becomes about 17.4 mm.
    const double s = 20.0 / 23.0;
    // Cells are 印刷, 上, 左, 高, 幅, 文字, Com, fPoj, -, 印刷方向. 上 is the y and 左 the x, so 上 10, 左 20
    // lands at (20, 10). Com 1 is a title, 2 a data item, 3 a line, 4 a box and 5 a user item; Com
    // 6 or an empty Com draws nothing.
    const Case cases[] = {
        {"title: top-left of the box, 5 mm high gives 14 pt", cells({"True", "10", "20", "5", "0", "ご案内", "1"}), true, 1,
         {{PrimRecord::Text, u("ご案内"), 20, 10, 0, 0, 14}}},
        {"title in the scaled preview", cells({"True", "10", "20", "5", "0", "ご案内", "1"}), false, s,
         {{PrimRecord::Text, u("ご案内"), 20 * s, 10 * s, 0, 0, 12}}},
        {"digit cells: 1234567 with its separators, right-aligned", cells({"True", "30", "40", "5", "0", "", "2", "1", "", "1"}),
         true, 1, digits(u("1,234,567"), 40, 30, 14)},
        {"digit cells: a value with separators is numeric", cells({"True", "30", "40", "5", "0", "", "2", "2", "", "1"}),
         true, 1, digits(u("25,070"), 40, 30, 14)},
        {"digit cells follow the preview scale", cells({"True", "30", "40", "5", "0", "", "2", "2", "", "1"}), false, s,
         digits(u("25,070"), 40 * s, 30 * s, 12)},
        {"digit cells: 0 is blank on paper", cells({"True", "30", "40", "5", "0", "", "2", "3", "", "1"}), true, 1, {}},
        {"digit cells: 0 shows in the preview", cells({"True", "30", "40", "5", "0", "", "2", "3", "", "1"}), false, 1,
         digits(u("0"), 40, 30, 14)},
        {"印刷方向 0: a number as text", cells({"True", "30", "40", "5", "0", "", "2", "1", "", "0"}), true, 1,
         {{PrimRecord::Text, u("1234567"), 40, 30, 0, 0, 14}}},
        {"text 0 is left out on paper", cells({"True", "30", "40", "5", "0", "", "2", "3", "", "0"}), true, 1, {}},
        {"text 0 shows in the preview", cells({"True", "30", "40", "5", "0", "", "2", "3", "", "0"}), false, 1,
         {{PrimRecord::Text, u("0"), 40, 30, 0, 0, 14}}},
        {"no data item: nothing", cells({"True", "30", "40", "5", "0", "", "2", "0"}), true, 1, {}},
        {"user item 2", cells({"True", "50", "10", "4", "0", "", "5", "2"}), true, 1,
         {{PrimRecord::Text, u("〒 123-4567"), 10, 50, 0, 0, 11}}},
        {"user item 0: nothing", cells({"True", "50", "10", "4", "0", "", "5", "0"}), true, 1, {}},
        {"line with 高 0 is horizontal", cells({"True", "60", "10", "0", "80", "", "3"}), true, 1,
         {{PrimRecord::Line, {}, 10, 60, 90, 60}}},
        {"line in the scaled preview", cells({"True", "60", "10", "0", "80", "", "3"}), false, s,
         {{PrimRecord::Line, {}, 10 * s, 60 * s, 90 * s, 60 * s}}},
        {"box with 幅 0 is a vertical stroke", cells({"True", "70", "10", "20", "0", "", "4"}), true, 1,
         {{PrimRecord::Box, {}, 10, 70, 10, 90}}},
        {"kind 6 draws nothing", cells({"True", "70", "10", "5", "5", "x", "6", "1"}), true, 1, {}},
        {"no kind draws nothing", cells({"True", "70", "10", "5", "5", "x", ""}), true, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(c);
    }
}

// Margins are added in mm to every position on paper, and negative values pull an item up and
// left. With top −3 and left 5, the title at (20, 10) lands at (25, 7), while the preview keeps
// (20, 10).
TEST(LayoutDraw, MarginsMoveEveryKindOnPaperOnly) {
    const QStringList title = cells({"True", "10", "20", "5", "0", "ご案内", "1"});
    const QStringList line = cells({"True", "60", "10", "0", "80", "", "3"});
    for (auto [top, left] : {std::pair{-3.0, -3.0}, std::pair{5.0, 5.0}, std::pair{-3.0, 5.0}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(top).arg(left).toStdString());
        check({"title", title, true, 1, {{PrimRecord::Text, u("ご案内"), 20 + left, 10 + top, 0, 0, 14}}}, top, left);
        check({"line", line, true, 1, {{PrimRecord::Line, {}, 10 + left, 60 + top, 90 + left, 60 + top}}}, top, left);
        check({"preview", title, false, 1, {{PrimRecord::Text, u("ご案内"), 20, 10, 0, 0, 14}}}, top, left);
    }
}

// The images are written to a temporary folder and named by record columns 1 and 2; fPoj picks the
// column whose path is drawn.
TEST(LayoutDraw, PicturesAreFittedAndCentred) {
    QTemporaryDir dir;
    const QString wide = dir.filePath(u("wide.png")), tall = dir.filePath(u("tall.png"));
    QImage(200, 50, QImage::Format_RGB32).save(wide);
    QImage(50, 200, QImage::Format_RGB32).save(tall);
    // Column 3 names a file that is never written and column 4 is empty, and both are expected to
    // draw nothing.
    const QStringList record{QString(), wide, tall, dir.filePath(u("none.png")), QString()};
    // A 40 × 40 mm box at (10, 20): the wide picture fills the width and is centred down, the tall
    // one fills the height and is centred across. Whole twips, as ps_PicFit places them.
    struct {
        const char* name;
        const char* fPoj;
        double x, y, w, h;  // twips
    } cases[] = {
        {"wide", "1", 567, 1134 + (2268 - 567) / 2, 2268, 567},
        {"tall", "2", 567 + (2268 - 567) / 2, 1134, 567, 2268},
    };
    // The item at 上 20, 左 10 with 高 and 幅 40 is a box at (567, 1134) twips with side 2268. The 4:1
    // image scales to 2268 × 567 and sits (2268 − 567) / 2 = 850.5 twips down, and the 1-twip
    // tolerance covers either rounding.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTarget t;
        DrawPass pass;
        pass.paper = true;
        pass.record = &record;
        // Com 7 is the picture kind, and c.fPoj chooses the record column that holds its path.
        drawItem(t, cells({"True", "20", "10", "40", "40", "", "7", c.fPoj}), pass);
        ASSERT_EQ(t.records().size(), 1u);
        const PrimRecord& r = t.records()[0];
        EXPECT_EQ(r.kind, PrimRecord::Picture);
        EXPECT_NEAR(r.x, c.x, 1);
        EXPECT_NEAR(r.y, c.y, 1);
        EXPECT_NEAR(r.x2, c.w, 1);
        EXPECT_NEAR(r.y2, c.h, 1);
    }
    // A missing file or an empty path draws nothing and says nothing.
    for (const char* f : {"3", "4"}) {
        RecordingTarget t;
        DrawPass pass;
        pass.record = &record;
        drawItem(t, cells({"True", "20", "10", "40", "40", "", "7", f}), pass);
        EXPECT_TRUE(t.records().empty());
    }
}

// fPoj 2 asks for index 2 of a two-entry record, and user item 7 for index 7 of a two-entry list.
// Each throws DrawError before recording anything, so the target stays empty after both calls.
TEST(LayoutDraw, ADataItemOrUserItemThatDoesNotExistIsAnError) {
    const QStringList record{u("a"), u("b")};
    const QStringList users{u(""), u("店")};
    DrawPass pass;
    pass.record = &record;
    pass.userItems = &users;
    RecordingTarget t;
    EXPECT_THROW(drawItem(t, cells({"True", "5", "5", "5", "0", "", "2", "2"}), pass), DrawError);
    EXPECT_THROW(drawItem(t, cells({"True", "5", "5", "5", "0", "", "5", "7"}), pass), DrawError);
    EXPECT_TRUE(t.records().empty());
}

// 印刷 must be exactly "True", in that case. 上 0 and 高 −1 are refused, while 高 0 passes.
TEST(LayoutDraw, OnlyTrueAndValidRowsAreDrawable) {
    EXPECT_TRUE(drawable(cells({"True", "1", "1", "0", "0"})));
    EXPECT_FALSE(drawable(cells({"", "1", "1", "5", "0"})));
    EXPECT_FALSE(drawable(cells({"False", "1", "1", "5", "0"})));
    EXPECT_FALSE(drawable(cells({"true", "1", "1", "5", "0"})));
    EXPECT_FALSE(drawable(cells({"True", "0", "1", "5", "0"})));
    EXPECT_FALSE(drawable(cells({"True", "1", "1", "-1", "0"})));
}

namespace {

// A gtest fixture alias, so these tests run under their own suite name with the LayoutTest folder
// setup.
class ShippedLayouts : public layout_test::LayoutTest {};

}  // namespace

// Each shipped layout with the short values of a real record prints exactly what it prints
// without places: a text that fits its place is printed as it always was.
TEST_F(ShippedLayouts, ShortValuesPrintExactlyAsWithoutPlaces) {
    // syakenRecord() supplies the base record. The entries below overwrite columns 83 to 88 in
    // order, and one more value is appended after them.
    QStringList record = layout_test::syakenRecord();
    // The application's own entries, as short as real ones come.
    const char* entries[] = {"申請 太郎", "東京都港区芝1-1", "旧使 次郎", "千葉県千葉市1-1", "旧所 三郎", "埼玉県川口市1-1"};
    for (int i = 0; i < 6; ++i) record[83 + i] = u(entries[i]);
    record << u("東京都新宿区");  // 使用の本拠地, column 112
    // Jibai.vsg: the compulsory-insurance application's 36 columns.
    const QStringList jibai = u("|8|4|1|東京海上日動|A1234567|品川|500|さ|1234|NZE161-7012345|8|5|1|25|10|6|1|10|5|20|"
                                "東京都港区芝公園4-2|芝パークビル301|山田 太郎|03-1111-2222|普通|乗用|東京都|25,070|1,200|"
                                "23,870|トヨタ|AG-0042| 横浜市中区|ミルダ自動車|03-3333-4444|自家用").split(u'|');
    const struct {
        const char* file;
        Generation generation;
        qint32 did;
        double widthMm, heightMm;
        const QStringList& record;
    } layouts[] = {
        {"SYAKENPRN97.mdb", Generation::First, 1, 297, 210, record},
        {"SyakenPrnKei97.mdb", Generation::Second, 1, 182, 257, record},
        {"KeiSinsei97.mdb", Generation::Second, 2, 210, 297, record},
        {"KeiSinsei97.mdb", Generation::Second, 3, 210, 297, record},
        {"HAGAKIPRN2.mdb", Generation::Second, 1, 100, 148, record},
        {"HAGAKIPRN2.mdb", Generation::Second, 2, 100, 148, record},
        {"JIBAIPRN97.mdb", Generation::First, 1, 210, 297, jibai},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(u(l.file)).arg(l.did).toStdString());
        // Each shipped file is opened with its own generation, and items(did) returns the item
        // rows of the chosen layout.
        const auto store = LayoutStore::open(u(l.file), l.generation);
        const QList<QStringList> rows = store->items(l.did);
        const std::vector<QStringList> all(rows.begin(), rows.end());
        // Computes text places for every row of the page from the paper size in mm. Each row is
        // then drawn twice, once without places and once with them.
        const tavro::TextPlaces places = layoutPlaces(all, l.widthMm, l.heightMm);
        // Both targets take the page size in twips; for example, 100 × 148 mm is about 5669 × 8391
        // twips.
        RecordingTarget plain(tw(l.widthMm), tw(l.heightMm)), placed(tw(l.widthMm), tw(l.heightMm));
        DrawPass pass;
        pass.paper = true;
        pass.generation = l.generation;
        // For Jibai, the leading '|' leaves jibai[0] empty, so its values sit at index 1 onward,
        // as data item n reads record[n].
        pass.record = &l.record;
        pass.userItems = &kUsers;
        int texts = 0;
        // Rows that are not to be printed or are not valid are skipped on both targets alike.
        // places is reset to null before each plain draw, so that target never sees them.
        for (const QStringList& cells : all) {
            const Item it = itemFromCells(cells);
            if (!it.print || !it.valid()) continue;
            pass.places = nullptr;
            drawItem(plain, cells, pass);
            pass.places = &places;
            drawItem(placed, cells, pass);
        }
        const auto& a = plain.records();
        const auto& b = placed.records();
        // Counts and order must match, and positions and sizes are compared exactly rather than
        // within a tolerance, because places may not change a short value at all.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].kind, b[i].kind);
            EXPECT_EQ(a[i].text, b[i].text);
            EXPECT_EQ(a[i].x, b[i].x) << a[i].text.toStdString();
            EXPECT_EQ(a[i].y, b[i].y) << a[i].text.toStdString();
            EXPECT_EQ(a[i].fontSize, b[i].fontSize) << a[i].text.toStdString();
            // Counts non-empty texts, so a layout that drew almost nothing cannot pass; each
            // layout needs at least 4.
            texts += a[i].kind == PrimRecord::Text && !a[i].text.isEmpty();
        }
        EXPECT_GE(texts, 4);
    }
}

// The report renderer: selections, formats, lookups, page breaks with carried totals, and the
// exact place of every primitive (recorded in twips: 56.7 per millimetre).
#include "report_fixture.h"

#include "print/drawmm.h"

using namespace reporttest;
using tavro::PrimRecord;
using tavro::RecordingTarget;

namespace {

// Each test gets an empty in-memory provider. make builds a renderer from a template's JSON text,
// by default the slip template.
class Renderer : public tavro::test::ProgramFolderTest {
protected:
    ReportRenderer make(const char* tpl = kSlipTemplate) {
        return ReportRenderer(ReportTemplate::fromJson(json(tpl), QStringLiteral("test.rpt")), data);
    }
    MemoryDataProvider data;
};

// 56.7 is close to 1440 twips per inch over 25.4 mm. For example, 20 mm is 1134 twips in the
// expected values.
constexpr double kTw = 56.7;  // twips per millimetre

}  // namespace

TEST(Selection, FormulaForTheLogAndRefusedConditions) {
    Selection s(QStringLiteral("請求合計マスター.伝票番号"), QStringLiteral("="), 12);
    // The formula wraps each field in braces and writes the value after the operator.
    EXPECT_EQ(s.formula(), QStringLiteral("{請求合計マスター.伝票番号} = 12"));
    s.add(QStringLiteral("請求合計マスター.日付"), QStringLiteral("between"), {20260401, 20260430})
        .add(QStringLiteral("顧客マスター.顧客名"), QStringLiteral("="), QStringLiteral("山\"田"))
        .add(QStringLiteral("請求合計マスター.伝票区分"), QStringLiteral("in"), QVariantList{1, 2});
    // between becomes two conditions, >= and <=. Text is quoted, and a double quote inside it is
    // doubled. in becomes IN with a bracketed list.
    EXPECT_EQ(s.formula(),
              QStringLiteral("{請求合計マスター.伝票番号} = 12 AND {請求合計マスター.日付} >= 20260401 AND "
                             "{請求合計マスター.日付} <= 20260430 AND {顧客マスター.顧客名} = \"山\"\"田\" AND "
                             "{請求合計マスター.伝票区分} IN [1, 2]"));
    // Three conditions are on that table: the equality plus the two halves of between.
    EXPECT_EQ(s.onTable(QStringLiteral("請求合計マスター")).size(), 3);

    Selection bad;
    // An unknown operator, a field without a table prefix, and between with one value all throw.
    // isEmpty then shows that the refused adds left nothing behind.
    EXPECT_THROW(bad.add(QStringLiteral("T.a"), QStringLiteral("; DROP"), 1), ReportError);
    EXPECT_THROW(bad.add(QStringLiteral("a"), QStringLiteral("="), 1), ReportError);  // no table
    EXPECT_THROW(bad.add(QStringLiteral("T.a"), QStringLiteral("between"), QVariantList{1}), ReportError);
    EXPECT_TRUE(bad.isEmpty());
}

TEST_F(Renderer, FormatsNumbersDatesAndEras) {
    struct Case {
        QVariant value;
        const char* format;
        const char* text;
    } cases[] = {
        {1234567, "#,##0", "1,234,567"},
        {0, "#,###", ""},
        {0, "#,##0", "0"},
        {QVariant(), "#,##0", ""},  // an empty amount shows nothing
        {1.5, "#,##0.0", "1.5"},
        {-3200, "#,##0", "-3,200"},
        {1.5, "num", "1.5"},
        {2.0, "num", "2"},
        {0.0, "num", ""},
        {20260401, "ymd", "2026/04/01"},
        {0, "ymd", ""},
        {20260401, "era", "令和 8年 04月 01日"},
        {19890107, "era", "昭和 64年 01月 07日"},
        {20190500, "eraym", "令和 1年 05月"},  // first registration: a month, day 00
        {20190400, "eraym", "平成 31年 04月"},
        {QStringLiteral("テキスト"), "", "テキスト"},
        {12.0, "", "12"},
        // Beyond the amount type (older data): the stored value, never empty or wrapped.
        {qlonglong(1000000000000000), "#,###", "1,000,000,000,000,000"},
        {-1e15, "#,##0", "-1,000,000,000,000,000"},
        {qlonglong(1000000000000000), "num", "1000000000000000"},
    };
    // #,### shows zero as empty while #,##0 shows 0. num drops a zero fraction and shows zero as
    // empty. The date formats read an integer as year, month and day, and eraym takes a 00 day as
    // month only.
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.text))
            << c.format << " " << c.value.toString().toStdString();
    // An unknown format name throws instead of falling back to plain text.
    EXPECT_THROW(formatValue(1, QStringLiteral("yen")), ReportError);
}

TEST_F(Renderer, PlacesEveryPrimitiveInMillimetresWithTheCalibration) {
    addMasters(data);
    addSlip(data, 1, 7, 2);
    QJsonObject j = json(kSlipTemplate);
    // Both rounds run the same checks: x moves right by cal and, since calibrate y is -cal, y
    // moves up by cal.
    for (double cal : {0.0, 2.5}) {
        j[QStringLiteral("calibrate")] = QJsonObject{{QStringLiteral("x"), cal}, {QStringLiteral("y"), -cal}};
        ReportRenderer r(ReportTemplate::fromJson(j, QStringLiteral("t.rpt")), data);
        r.run(Selection(QStringLiteral("H.no"), QStringLiteral("="), 1));
        // Two lines fit on one page, so drawPage(0) draws everything.
        ASSERT_EQ(r.pageCount(), 1);
        RecordingTarget t;
        r.drawPage(0, t);

        const PrimRecord* title = textRecord(t, QStringLiteral("御見積書"));
        ASSERT_TRUE(title);
        // For example, with cal 2.5 the title at 80 mm lands at 82.5 × 56.7 = 4677.75 twips.
        EXPECT_NEAR(title->x, (80 + cal) * kTw, 0.01);
        EXPECT_NEAR(title->y, (15 - cal) * kTw, 0.01);
        EXPECT_EQ(title->fontSize, 23);  // 8 mm
        EXPECT_EQ(title->fontName, QStringLiteral("ＭＳ 明朝"));
        ASSERT_TRUE(textRecord(t, QStringLiteral("山田太郎 様")));
        ASSERT_TRUE(textRecord(t, QStringLiteral("ミルダ自動車")));  // the first row of a table without link

        // Line 2 sits one line height under line 1; its name fitted to 10 bytes.
        EXPECT_TRUE(textRecord(t, QStringLiteral("作業2")) && textRecord(t, QStringLiteral("作業2"))->text == QStringLiteral("作業2     "));
        // In the padding 作業 counts as four bytes, so 作業2 takes five of the ten bytes and five
        // blanks follow.
        const PrimRecord* line2 = textRecord(t, QStringLiteral("作業2"));
        ASSERT_TRUE(line2);
        EXPECT_NEAR(line2->x, (20 + cal) * kTw, 0.01);
        EXPECT_NEAR(line2->y, (65 - cal) * kTw, 0.01);

        // Right-aligned amounts end at the right edge of their width.
        for (const PrimRecord& rec : t.records()) {
            // Records beyond 100 mm are skipped, so only the amount column starting at 80 mm is
            // measured.
            if (rec.kind != PrimRecord::Text || rec.text != QStringLiteral("1,000") || rec.x > (100 + cal) * kTw)
                continue;
            // The right edge is the start plus the width of the text in the record's own font and
            // size.
            const double right = rec.x + tavro::twipTextWidth(tavro::makePrintFont(rec.fontName, rec.fontSize), rec.text);
            EXPECT_NEAR(right, (20 + 60 + 30 + cal) * kTw, 0.5);
        }
        // The running sum in the line: 1,000 then 2,000.
        ASSERT_TRUE(textRecord(t, QStringLiteral("2,000")));

        // Totals in digit cells: the last digit in the tenth cell.
        std::vector<const PrimRecord*> cells;
        for (const PrimRecord& rec : t.records())
            if (rec.kind == PrimRecord::Text && rec.y == (90 - cal) * kTw && rec.x >= (60 + cal) * kTw - 0.01)
                cells.push_back(&rec);
        // 2,000 yields five records, because each character, comma included, gets its own cell.
        ASSERT_EQ(cells.size(), 5u);  // "2,000"
        std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->x < b->x; });
        EXPECT_EQ(cells.front()->text, QStringLiteral("2"));
        EXPECT_EQ(cells.back()->text, QStringLiteral("0"));
        const double cell = tavro::twipTextWidth(tavro::makePrintFont(cells.back()->fontName, cells.back()->fontSize),
                                                 QStringLiteral("9"));
        // The last digit sits nine cell widths in, which is the tenth cell, and a cell is as wide
        // as the digit 9. For example, a 2 mm cell puts it at 60 + 18 = 78 mm.
        EXPECT_NEAR(cells.back()->x, (60 + cal) * kTw + 9 * cell, 0.01);

        // The frame.
        bool box = false;
        for (const PrimRecord& rec : t.records())
            if (rec.kind == PrimRecord::Box)
                box = std::abs(rec.x - (15 + cal) * kTw) < 0.01 && std::abs(rec.y - (50 - cal) * kTw) < 0.01 &&
                      std::abs(rec.x2 - (195 + cal) * kTw) < 0.01 && std::abs(rec.y2 - (80 - cal) * kTw) < 0.01;
        EXPECT_TRUE(box);
    }
}

TEST_F(Renderer, LinesRunOntoNextPagesWithCarriedTotalsAndTotalsOnTheLastPageOnly) {
    addMasters(data);
    // Four slots a page: one is the carried-forward slot of a page that goes on, one the
    // brought-forward slot of a page that continues.
    struct Case {
        int lines, pages;
    } cases[] = {{0, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 3}};
    // Up to four lines fit on one page. Five or six take three lines plus a carry-out on page 1,
    // then a carry-in and the rest. Seven make three pages: 3, then 2 between carries, then 2.
    for (const Case& c : cases) {
        // The provider is cleared and refilled each round, so earlier slips do not add lines to
        // slip 3.
        data.clear();
        addMasters(data);
        addSlip(data, 3, 7, c.lines);
        ReportRenderer r = make();
        r.run(Selection(QStringLiteral("H.no"), QStringLiteral("="), 3));
        EXPECT_EQ(r.pageCount(), c.pages) << c.lines << " lines";
    }

    data.clear();
    addMasters(data);
    addSlip(data, 3, 7, 5, 1500);
    ReportRenderer r = make();
    r.run(Selection(QStringLiteral("H.no"), QStringLiteral("="), 3));
    // d.pages holds one RecordingTarget per page, and texts(i) lists what that page drew.
    DrawnPages d(r);
    ASSERT_EQ(d.pages.size(), 2u);
    RecordingTarget &p1 = d.pages[0], &p2 = d.pages[1];
    const QStringList t1 = d.texts(0), t2 = d.texts(1);
    // Page 1: three lines, then the carried total of those three in the last slot.
    EXPECT_TRUE(t1.contains(QStringLiteral("作業3")));
    EXPECT_FALSE(t1.contains(QStringLiteral("作業4")));
    const PrimRecord* out = textRecord(p1, QStringLiteral("次頁へ繰越"));
    ASSERT_TRUE(out);
    // The carry-out takes the fourth slot: 60 mm plus three 5 mm lines.
    EXPECT_NEAR(out->y, (60 + 3 * 5) * kTw, 0.01);
    EXPECT_TRUE(t1.contains(QStringLiteral("4,500")));
    EXPECT_FALSE(t1.contains(QStringLiteral("合計")));
    EXPECT_FALSE(t1.contains(QStringLiteral("前頁より繰越")));
    // Page 2: the same amount brought forward in the first slot, lines 4 and 5 under it, the
    // totals, and the page counted from the document's first page.
    const PrimRecord* in = textRecord(p2, QStringLiteral("前頁より繰越"));
    ASSERT_TRUE(in);
    EXPECT_NEAR(in->y, 60 * kTw, 0.01);
    EXPECT_TRUE(t2.contains(QStringLiteral("4,500")));
    const PrimRecord* l4 = textRecord(p2, QStringLiteral("作業4"));
    ASSERT_TRUE(l4);
    EXPECT_NEAR(l4->y, 65 * kTw, 0.01);
    EXPECT_TRUE(t2.contains(QStringLiteral("7,500")));  // running sum at line 5
    EXPECT_TRUE(t2.contains(QStringLiteral("合計")));
    EXPECT_FALSE(t2.contains(QStringLiteral("次頁へ繰越")));
    EXPECT_TRUE(t1.contains(QStringLiteral("1頁")));
    EXPECT_TRUE(t2.contains(QStringLiteral("2頁")));
    // The header repeats on every page.
    EXPECT_TRUE(t2.contains(QStringLiteral("山田太郎 様")));
}

TEST_F(Renderer, EachPickedRowIsADocumentWithItsOwnPagesAndRows) {
    addMasters(data);
    addSlip(data, 1, 7, 5);
    addSlip(data, 2, 99, 1);  // its customer is gone: the name is empty, not the other slip's
    ReportRenderer r = make();
    // Slip 1's five lines take pages 0 and 1 and slip 2's single line takes page 2, so that page
    // is 1 of 1 in document 1.
    r.run(Selection(QStringLiteral("H.no"), QStringLiteral("in"), QVariantList{2, 1}));
    ASSERT_EQ(r.pageCount(), 3);
    EXPECT_EQ(r.pages()[2].document, 1);
    EXPECT_EQ(r.pages()[2].number, 1);
    EXPECT_EQ(r.pages()[2].of, 1);
    RecordingTarget t;
    r.drawPage(2, t);
    // Customer 99 has no row, so the name is absent instead of carried over from slip 1.
    EXPECT_FALSE(texts(t).contains(QStringLiteral("山田太郎 様")));
    EXPECT_TRUE(texts(t).contains(QStringLiteral("作業1")));
    // Only slip 2's own line appears; slip 1's rows are not mixed in.
    EXPECT_FALSE(texts(t).contains(QStringLiteral("作業2")));

    // Nothing picked: no page.
    r.run(Selection(QStringLiteral("H.no"), QStringLiteral("="), 42));
    // Running again replaces the earlier pages, which leaves none when nothing matches.
    EXPECT_EQ(r.pageCount(), 0);
}

TEST_F(Renderer, LineReportsLookUpPerLine) {
    // The picked rows are the lines; each line finds its own customer.
    addMasters(data);
    data.addRow(QStringLiteral("C"), {{QStringLiteral("code"), 8}, {QStringLiteral("name"), QStringLiteral("鈴木")}});
    // Three H rows with customer codes 7, 8 and 99. Code 8 was added just above and 7 comes from
    // the masters, while 99 has no customer.
    for (int code : {7, 8, 99})
        data.addRow(QStringLiteral("H"), {{QStringLiteral("no"), code}, {QStringLiteral("code"), code}});
    ReportRenderer r = make(R"({
      "data": {"table": "H", "each": "line", "order": ["-no"],
               "lookups": [{"table": "C", "link": {"code": "H.code"}}]},
      "header": [{"field": "C.name", "x": 10, "y": 10, "h": 5}],
      "detail": {"top": 30, "height": 10, "lines": 3, "across": 2, "pitch": 100,
                 "items": [{"field": "C.name", "x": 0, "y": 0, "h": 5, "prefix": "<", "suffix": ">"},
                           {"field": "H.no", "x": 0, "y": 5, "h": 4, "map": {"7": "七", "8": "八"}}]}
    })");
    // >= 7 picks all three H rows.
    r.run(Selection(QStringLiteral("H.code"), QStringLiteral(">="), 7));
    ASSERT_EQ(r.pageCount(), 1);
    RecordingTarget t;
    r.drawPage(0, t);
    // Header from the first line (no 99: no customer); lines two across, in descending order.
    EXPECT_EQ(texts(t), (QStringList{QStringLiteral("<鈴木>"), QStringLiteral("八"),
                                     QStringLiteral("<山田太郎>"), QStringLiteral("七")}));
    const PrimRecord* second = textRecord(t, QStringLiteral("<鈴木>"));
    // Slot 1 is the second across: x is 0 plus the pitch of 100, on the same row at 30.
    EXPECT_NEAR(second->x, 100 * kTw, 0.01);
    EXPECT_NEAR(second->y, 30 * kTw, 0.01);
    const PrimRecord* third = textRecord(t, QStringLiteral("<山田太郎>"));
    // Slot 2 wraps to the next row: x goes back to 0 and y becomes 30 plus the height of 10.
    EXPECT_NEAR(third->x, 0, 0.01);
    EXPECT_NEAR(third->y, 40 * kTw, 0.01);
}

TEST_F(Renderer, RefusesTemplatesAndSelectionsItCannotServe) {
    addMasters(data);
    addSlip(data, 1, 7, 1);
    // A field of a row the template does not read, a special it does not know, a selection on a
    // table it does not read, a broken template.
    const char* bad[] = {
        R"({"data": {"table": "H"}, "header": [{"field": "X.name", "x": 0, "y": 0, "h": 4}]})",
        R"({"data": {"table": "H"}, "header": [{"field": "#now", "x": 0, "y": 0, "h": 4}]})",
    };
    for (const char* tpl : bad) {
        ReportRenderer r = make(tpl);
        EXPECT_THROW(r.run(Selection(QStringLiteral("H.no"), QStringLiteral("="), 1)), ReportError) << tpl;
    }
    ReportRenderer r = make();
    EXPECT_THROW(r.run(Selection(QStringLiteral("C.code"), QStringLiteral("="), 7)), ReportError);
    // A template without a data section is refused when parsed, before any run.
    EXPECT_THROW(ReportTemplate::fromJson(json(R"({"header": []})"), QStringLiteral("x.rpt")), ReportError);
    // Format names and paper names are also checked when parsed, so yen and B9 throw there.
    EXPECT_THROW(ReportTemplate::fromJson(json(R"({"data": {"table": "H"}, "header": [{"field": "H.no", "format": "yen"}]})"),
                                          QStringLiteral("x.rpt")),
                 ReportError);
    EXPECT_THROW(ReportTemplate::fromJson(json(R"({"data": {"table": "H"}, "paper": "B9"})"), QStringLiteral("x.rpt")),
                 ReportError);
    // A two-line detail with both carry sections is refused when parsed.
    EXPECT_THROW(ReportTemplate::fromJson(
                     json(R"({"data": {"table": "H"}, "detail": {"lines": 2}, "carryIn": [{"text": "a"}], "carryOut": [{"text": "b"}]})"),
                     QStringLiteral("x.rpt")),
                 ReportError);
}

TEST_F(Renderer, LedgerSectionsSeeTheLastLineAndSumOnlyTheLinesTheyAskFor) {
    // Sales (kind 0) and payments (kind 1) with the running balance of each line.
    const struct {
        int kind, amount, balance;
    } rows[] = {{0, 5000, 15000}, {1, 3000, 12000}, {0, 2000, 14000}, {1, 4000, 10000}, {0, 1000, 11000}};
    int n = 0;
    // n numbers the rows 0 to 4 in insertion order, and cost is a tenth of the amount, so a line's
    // profit is 90 %: 5,000 gives 4,500.
    for (const auto& r : rows)
        data.addRow(QStringLiteral("W"), {{QStringLiteral("n"), n++}, {QStringLiteral("kind"), r.kind},
                                          {QStringLiteral("amount"), r.amount}, {QStringLiteral("balance"), r.balance},
                                          {QStringLiteral("cost"), r.amount / 10}});
    ReportRenderer r = make(R"({
      "data": {"table": "W", "each": "line", "order": ["n"]},
      "detail": {"top": 20, "height": 5, "lines": 3, "items": [
        {"field": "W.amount", "x": 0, "y": 0, "h": 4, "format": "#,##0", "suffix": "売",
         "when": {"field": "W.kind", "in": [0]}},
        {"field": "W.amount", "x": 30, "y": 0, "h": 4, "format": "#,##0", "suffix": "入",
         "when": {"field": "W.kind", "in": [1]}},
        {"add": ["W.amount", "-W.cost"], "x": 60, "y": 0, "h": 4, "format": "#,##0", "suffix": "益"}]},
      "carryOut": [{"field": "W.balance", "x": 90, "y": 0, "h": 4, "format": "#,##0", "prefix": "繰越"}],
      "carryIn": [{"field": "W.balance", "x": 90, "y": 0, "h": 4, "format": "#,##0", "prefix": "前残"}],
      "totals": [{"sum": "W.amount", "when": {"field": "W.kind", "in": [0]}, "x": 0, "y": 100, "h": 4, "format": "#,##0", "prefix": "売上"},
                 {"sum": ["W.amount", "-W.cost"], "when": {"field": "W.kind", "in": [0]}, "x": 40, "y": 100, "h": 4, "format": "#,##0", "prefix": "利益"},
                 {"sum": "W.amount", "when": {"field": "W.kind", "in": [1]}, "x": 80, "y": 100, "h": 4, "format": "#,##0", "prefix": "入金"},
                 {"field": "W.balance", "x": 120, "y": 100, "h": 4, "format": "#,##0", "prefix": "残高"}]
    })");
    // An empty selection picks every W row.
    r.run({});
    DrawnPages d(r);
    ASSERT_EQ(d.pages.size(), 3u);  // 2 lines, carry / carry, 1 line, carry / carry, 2 lines
    EXPECT_EQ(d.texts(0), (QStringList{"5,000売", "4,500益", "3,000入", "2,700益", "繰越12,000"}));
    EXPECT_EQ(d.texts(1), (QStringList{"前残12,000", "2,000売", "1,800益", "繰越14,000"}));
    // Totals sum only the lines matching their when. Sales are 5,000 + 2,000 + 1,000 = 8,000,
    // their profit 4,500 + 1,800 + 900 = 7,200, and payments 3,000 + 4,000 = 7,000. The plain
    // balance field shows the last line's 11,000.
    EXPECT_EQ(d.texts(2), (QStringList{"前残14,000", "4,000入", "3,600益", "1,000売", "900益", "売上8,000",
                                       "利益7,200", "入金7,000", "残高11,000"}));
}

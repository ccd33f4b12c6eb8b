// The table printer's options, read from the primitives it draws on a recording page.
#include "mail/tableprinter.h"
#include "mail_fixture.h"
#include "print/drawmm.h"
#include "support/placecheck.h"
#include "platform/grid.h"
#include "print/printtarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Headings "NO", "A", "B"; two data rows; then one empty row and one empty column.
struct Sheet {
    tavro::Grid g;
    Sheet() {
        g.setCols(4);
        g.setRows(4);
        const char* cells[3][3] = {{"NO", "A", "B"}, {"1", "a1", "b1"}, {"2", "a2", ""}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) g.setTextMatrix(r, c, u(cells[r][c]));
        for (int c = 0; c < 4; ++c) g.setColWidth(c, 1000);
    }
};

struct Drawn {
    QStringList texts;
    int fills = 0, boxes = 0, lines = 0;
    QColor fill;
    int pages = 0, lastRow = 0, lastCol = 0;
};

Drawn draw(const tavro::TablePrintSettings& s) {
    Sheet sheet;
    tavro::TablePrinter t(sheet.g, {u("ＭＳ 明朝"), 9}, s);
    tavro::RecordingTarget page;
    t.layOut(page.ScaleWidth(), page.ScaleHeight());
    Drawn d;
    d.pages = t.pageCount();
    d.lastRow = t.lastRow();
    d.lastCol = t.lastCol();
    t.drawPage(page, 1);
    for (const tavro::PrimRecord& p : page.records()) {
        if (p.kind == tavro::PrimRecord::Text) d.texts << p.text;
        if (p.kind == tavro::PrimRecord::FillBox) {
            ++d.fills;
            d.fill = p.color;
        }
        if (p.kind == tavro::PrimRecord::Box) ++d.boxes;
        if (p.kind == tavro::PrimRecord::Line) ++d.lines;
    }
    return d;
}

TEST(TablePrinter, EachOptionChangesWhatIsDrawn) {
    const tavro::TablePrintSettings all;
    const Drawn full = draw(all);
    EXPECT_EQ(full.pages, 1);
    EXPECT_EQ(full.lastRow, 2);
    EXPECT_EQ(full.lastCol, 2);
    EXPECT_EQ(full.texts, (QStringList{u("NO"), u("A"), u("B"), u("1"), u("a1"), u("b1"), u("2"), u("a2")}));
    EXPECT_EQ(full.fills, 5);  // the heading row and column, corner included
    EXPECT_NE(full.fill.red(), full.fill.blue());
    EXPECT_EQ(full.boxes, 1);
    EXPECT_EQ(full.lines, 2 + 2);  // between three rows and between three columns

    auto with = [&](auto change) {
        tavro::TablePrintSettings s = all;
        change(s);
        return draw(s);
    };
    const Drawn noColHeads = with([](auto& s) { s.colHeaders = false; });
    EXPECT_EQ(noColHeads.texts, (QStringList{u("1"), u("a1"), u("b1"), u("2"), u("a2")}));
    const Drawn noRowHeads = with([](auto& s) { s.rowHeaders = false; });
    EXPECT_EQ(noRowHeads.texts, (QStringList{u("A"), u("B"), u("a1"), u("b1"), u("a2")}));
    EXPECT_EQ(with([](auto& s) { s.shadows = false; }).fills, 0);
    EXPECT_EQ(with([](auto& s) { s.border = false; }).boxes, 0);
    EXPECT_EQ(with([](auto& s) { s.gridLines = false; }).lines, 0);
    const Drawn grey = with([](auto& s) { s.color = false; });
    EXPECT_EQ(grey.fill.red(), grey.fill.blue());
    EXPECT_EQ(grey.fill.green(), grey.fill.blue());
    // Every row and column, the empty ones at the end included.
    const Drawn whole = with([](auto& s) { s.useDataMax = false; });
    EXPECT_EQ(whole.lastRow, 3);
    EXPECT_EQ(whole.lastCol, 3);
    EXPECT_EQ(whole.lines, 3 + 3);
}

TEST(TablePrinter, RowsGoDownFirstThenAcrossAndEveryPageKeepsItsHeadings) {
    tavro::Grid g;
    g.setCols(7);
    g.setRows(61);
    for (int c = 0; c < 7; ++c) {
        g.setColWidth(c, 2500);
        g.setTextMatrix(0, c, QStringLiteral("C%1").arg(c));
    }
    for (int r = 1; r < 61; ++r) {
        g.setTextMatrix(r, 0, QString::number(r));
        for (int c = 1; c < 7; ++c) g.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    }
    tavro::TablePrintSettings s;
    s.header = u("/c/fz\"14\"Title/n");
    s.footer = u("/r/pページ/n");
    tavro::TablePrinter t(g, {u("ＭＳ 明朝"), 9}, s);
    tavro::RecordingTarget page;  // A4 portrait: three columns of 2500 twips beside the headings
    t.layOut(page.ScaleWidth(), page.ScaleHeight());
    const int perPage = static_cast<int>((t.tableBottom() - t.tableTop() - t.rowHeight()) / t.rowHeight());
    const int down = (60 + perPage - 1) / perPage;
    ASSERT_EQ(t.pageCount(), 2 * down);

    // Page n's first data row and first data column, and what every page carries.
    for (int n = 1; n <= t.pageCount(); ++n) {
        page.records().clear();
        t.drawPage(page, n);
        QStringList texts;
        for (const tavro::PrimRecord& p : page.records())
            if (p.kind == tavro::PrimRecord::Text) texts << p.text;
        const int firstRow = 1 + (n - 1) % down * perPage;
        const int firstCol = n <= down ? 1 : 4;
        EXPECT_TRUE(texts.contains(QStringLiteral("r%1c%2").arg(firstRow).arg(firstCol))) << n;
        EXPECT_FALSE(texts.contains(QStringLiteral("r%1c%2").arg(firstRow).arg(firstCol + 3))) << n;
        EXPECT_TRUE(texts.contains(u("Title")) && texts.contains(u("C0")) && texts.contains(QString::number(firstRow)));
        EXPECT_TRUE(texts.contains(QStringLiteral("%1ページ").arg(n))) << n;
    }
}

}  // namespace

// A cell is its text's place: a longer text prints smaller inside it, down to 60 %; one too long
// even then takes a second line, its row made that much taller, a mail address broken after its
// "@". Every character prints, inside its cell.
TEST(TablePrinter, ALongCellTextPrintsWholeInItsCell) {
    Sheet sheet;
    sheet.g.setTextMatrix(1, 1, u("東京都世田谷区"));                // 1260 twips at 9 points
    sheet.g.setTextMatrix(1, 2, u("東京都世田谷区三軒茶屋二丁目"));  // 2520
    sheet.g.setTextMatrix(2, 1, u("yamada.taro@example.co.jp"));
    tavro::TablePrinter t(sheet.g, {u("ＭＳ 明朝"), 9}, {});
    tavro::RecordingTarget page;
    t.layOut(page.ScaleWidth(), page.ScaleHeight());
    const double line = t.rowHeight() - 60;  // less the padding above and below
    EXPECT_DOUBLE_EQ(t.rowHeight(0), t.rowHeight());
    EXPECT_DOUBLE_EQ(t.rowHeight(1), t.rowHeight() + line);
    EXPECT_DOUBLE_EQ(t.rowHeight(2), t.rowHeight() + line);
    t.drawPage(page, 1);
    // Columns of 1000 twips from the 340-twip margin, rows from the top margin.
    const double top[4] = {340, 340 + t.rowHeight(0), 340 + t.rowHeight(0) + t.rowHeight(1),
                           340 + t.rowHeight(0) + t.rowHeight(1) + t.rowHeight(2)};
    std::map<std::pair<int, int>, QString> cells;
    for (const tavro::PrimRecord& p : page.records()) {
        if (p.kind != tavro::PrimRecord::Text) continue;
        const int c = static_cast<int>((p.x - 340) / 1000);
        const int r = static_cast<int>(std::upper_bound(top, top + 4, p.y) - top) - 1;
        cells[{r, c}] += p.text;
        EXPECT_GE(p.fontSize, 9 * 0.6 - 1e-9) << p.text.toStdString();
        const double right = 340 + 1000 * (c + 1) - 40;
        EXPECT_LE(p.x + tavro::twipTextWidth(tavro::makePrintFont(p.fontName, p.fontSize), p.text), right + 1e-6)
            << p.text.toStdString();
        EXPECT_LE(p.y + tavro::twipLineHeight(tavro::makePrintFont(p.fontName, p.fontSize)), top[r + 1] - 30 + 1e-6)
            << p.text.toStdString();
    }
    EXPECT_EQ(cells[std::make_pair(1, 1)], u("東京都世田谷区"));
    EXPECT_EQ(cells[std::make_pair(1, 2)], u("東京都世田谷区三軒茶屋二丁目"));
    EXPECT_EQ(cells[std::make_pair(2, 1)], u("yamada.taro@example.co.jp"));
}

namespace {

class TablePrinterPdf : public mail_test::MailTest {};

}  // namespace

// A list as the customer list hands it over, many rows to a page, with an 18-character name and a
// long mail address every fifth row: printed and read back, every character of them inside its
// cell, no word across a grid line or over another, the taller rows moving the page breaks.
TEST_F(TablePrinterPdf, LongCellsPrintWholeOnEveryPage) {
    const QString name = u("株式会社ヤマダオートサービス神奈川店");
    const QString mail = u("yamada.taro.service@yamada-auto-kanagawa.co.jp");
    ASSERT_EQ(name.size(), 18);
    const int widths[] = {500, 2000, 1400, 2200, 4000};
    tavro::Grid g;
    g.setRows(91);
    g.setCols(5);
    const QStringList headings = {u("NO"), u("顧客名１"), u("電話番号"), u("メール"), u("住所１")};
    for (int c = 0; c < 5; ++c) {
        g.setColWidth(c, widths[c]);
        g.setTextMatrix(0, c, headings[c]);
    }
    for (int r = 1; r < 91; ++r) {
        const bool longRow = r % 5 == 0;
        const QStringList row = {QString::number(r), longRow ? name : u("山田太郎"), u("045-123-4567"),
                                 longRow ? mail : u("yamada@example.jp"), u("神奈川県横浜市港北区新横浜三丁目19番5号")};
        for (int c = 0; c < 5; ++c) g.setTextMatrix(r, c, row[c]);
    }
    tavro::TablePrinter t(g, {u("ＭＳ 明朝"), 9}, {});
    ASSERT_TRUE(t.print());
    const auto pages = mail_test::pdfPages(pdf());
    tavro::RecordingTarget paper;
    t.layOut(paper.ScaleWidth(), paper.ScaleHeight());
    ASSERT_EQ(pages.size(), static_cast<size_t>(t.pageCount()));
    ASSERT_EQ(t.pageCount(), 2);
    int checked = 0;
    for (int n = 1; n <= t.pageCount(); ++n) {
        SCOPED_TRACE(n);
        paper.records().clear();
        t.drawPage(paper, n);
        const auto& page = pages[static_cast<size_t>(n - 1)];
        tavro::test::expectTextsInPlace(page, {210, 297}, tavro::test::rulesOf(paper.records()));
        // Each long row from its number in the first column: the name and the mail address whole
        // in their columns between the row's grid lines.
        for (const mail_test::Word& w : page) {
            bool isNumber = false;
            const int r = w.text.toInt(&isNumber);
            if (!isNumber || r % 5 != 0 || w.x1 > puf_TwipToMm(340 + 500)) continue;
            const double top = w.y0 - 1, height = puf_TwipToMm(t.rowHeight(r));
            EXPECT_EQ(tavro::test::textIn(page, QRectF(puf_TwipToMm(840), top, puf_TwipToMm(2000), height)).toStdString(),
                      name.toStdString()) << r;
            EXPECT_EQ(tavro::test::textIn(page, QRectF(puf_TwipToMm(4240), top, puf_TwipToMm(2200), height)).toStdString(),
                      mail.toStdString()) << r;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 18);
}

// Running report jobs: rows from the database with bound values, pages to PDF (read back with
// poppler-utils), the preview and its printing, and failures that are returned and logged.
#include <QFile>
#include <QPushButton>
#include <QTextStream>

#include <QScrollArea>
#include <QScrollBar>

#include "platform/appfolder.h"
#include "print/printer.h"
#include "print/picturebox.h"
#include "print/printfixture.h"
#include "report_fixture.h"
#include "reports/reportoutput.h"

using namespace reporttest;
using pdftext::findWord;
using pdftext::pdfWords;
using pdftext::Word;

namespace {

// Builds on ProgramFolderTest, whose folder gives file paths, the database and the recorded
// prompts. It sends printer output to a PDF and fills an in-memory provider for tests that run
// whole report jobs.
class ReportRun : public tavro::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Printing from the preview lands in this file, so pdfPages can count what was printed.
        tavro::printer().usePdf(folder->file(QStringLiteral("printer.pdf")));
        // Master rows are added once here, so each test adds only its own slips.
        addMasters(data);
    }
    void TearDown() override {
        // Any document still open on the shared printer is killed before the base class tears the
        // folder down.
        tavro::printer().KillDoc();
        ProgramFolderTest::TearDown();
    }
    // Templates are named to runReport by file name within this folder. A failed open ends this
    // helper through ASSERT_TRUE.
    void writeTemplate(const QString& name, const QByteArray& text) {
        QFile f(folder->file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    MemoryDataProvider data;
};

}  // namespace

TEST_F(ReportRun, SqlRowsAreSelectedWithBoundValuesAndKnownNamesOnly) {
    tavro::Database& db = folder->db();
    // A real table and a view over it, both with Japanese names, exercise the path through the
    // main database instead of the in-memory provider.
    db.execute(QStringLiteral("CREATE TABLE \"帳票試験\" (\"番号\" INTEGER, \"名前\" TEXT, \"日付\" INTEGER)"));
    db.execute(QStringLiteral("CREATE VIEW \"帳票試験クエリー\" AS SELECT \"番号\", \"名前\" FROM \"帳票試験\""));
    const struct {
        int no;
        const char* name;
        int date;
    } rows[] = {{3, "三", 20260403}, {1, "一", 20260401}, {2, "O'Brien\" OR 1=1 --", 20260402}, {4, "四", 20260501}};
    // Rows go in out of number order, and the name in row 2 holds quotes and SQL words. The
    // queries below therefore show both ordering and that values are bound.
    for (const auto& r : rows)
        db.execute(QStringLiteral("INSERT INTO \"帳票試験\" VALUES (?, ?, ?)"), {r.no, QString::fromUtf8(r.name), r.date});

    SqlDataProvider sql(db);
    // Reduces a row list to its 名前 values, so results compare as ordered string lists.
    auto names = [](const QList<Row>& rs) {
        QStringList out;
        for (const Row& r : rs) out << r.value(QStringLiteral("名前")).toString();
        return out;
    };
    const QString t = QStringLiteral("帳票試験");
    // The between range on 日付 keeps rows 1 to 3 and drops row 4. The leading minus in -番号 orders
    // descending, giving 三, the quoted name, then 一.
    EXPECT_EQ(names(sql.rows(t, Selection(QStringLiteral("帳票試験.日付"), QStringLiteral("between"),
                                          QVariantList{20260401, 20260430}).conditions(),
                             {QStringLiteral("-番号")})),
              (QStringList{QStringLiteral("三"), QString::fromUtf8(rows[2].name), QStringLiteral("一")}));
    // A value is a value: quotes and SQL words in it select nothing else.
    EXPECT_EQ(names(sql.rows(t, {Condition{QStringLiteral("帳票試験.名前"), QStringLiteral("="),
                                           {QStringLiteral("x' OR '1'='1")}}}, {})),
              QStringList());
    // With no order given, the in condition returns rows as stored. Row 1 was inserted before row
    // 4, so 一 comes first even though the list says 4, 1.
    EXPECT_EQ(names(sql.rows(t, {Condition{QStringLiteral("帳票試験.番号"), QStringLiteral("in"), {4, 1}}}, {})),
              (QStringList{QStringLiteral("一"), QStringLiteral("四")}));  // stored order
    // A view is accepted as a table name and returns all four rows.
    EXPECT_EQ(sql.rows(QStringLiteral("帳票試験クエリー"), {}, {QStringLiteral("番号")}).size(), 4);
    // Names the database does not have are refused before any statement runs.
    EXPECT_THROW(sql.rows(QStringLiteral("無い表"), {}, {}), ReportError);
    // A column name carrying quotes and OR is refused with ReportError.
    EXPECT_THROW(sql.rows(t, {Condition{QStringLiteral("帳票試験.x\" = 1 OR \"番号"), QStringLiteral("="), {1}}}, {}),
                 ReportError);
    // An order term holding a semicolon and a second statement is refused in the same way.
    EXPECT_THROW(sql.rows(t, {}, {QStringLiteral("番号; DROP TABLE 帳票試験")}), ReportError);
    // The table is still there after the refused calls.
    EXPECT_TRUE(db.tableExists(t));

    // A job over the main database.
    writeTemplate(QStringLiteral("list.rpt"), R"({"data": {"table": "帳票試験", "each": "line", "order": ["番号"]},
        "detail": {"top": 20, "height": 6, "lines": 10, "items": [{"field": "帳票試験.名前", "x": 20, "y": 0, "h": 4}]}})");
    const QString pdf = folder->file(QStringLiteral("list.pdf"));
    // This overload takes no data provider, so the job reads the main database. 番号 <= 3 keeps rows
    // 1 to 3, and the template orders them by 番号.
    const ReportResult r = runReport({QStringLiteral("list.rpt"), Selection(QStringLiteral("帳票試験.番号"), QStringLiteral("<="), 3)},
                                     Output::Pdf, pdf);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Without poppler-utils the PDF cannot be read back, so the test stops with a hint instead of
    // failing on empty output.
    ASSERT_TRUE(haveTool(QStringLiteral("pdftotext"))) << "poppler-utils missing: scripts/setup-deps installs it";
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // 一 before 三 confirms the ascending order, and 四 is left out by the selection.
    EXPECT_LT(text.indexOf(QStringLiteral("一")), text.indexOf(QStringLiteral("三")));
    EXPECT_FALSE(text.contains(QStringLiteral("四")));
}

TEST_F(ReportRun, PdfPagesCarryTheFieldsAtTheirTemplatePositionsOnTheTemplatesPaper) {
    ASSERT_TRUE(haveTool(QStringLiteral("pdftotext"))) << "poppler-utils missing: scripts/setup-deps installs it";
    QJsonObject j = json(kSlipTemplate);
    // Overriding paper with B5 checks that the template's paper sets the page size of the PDF.
    j[QStringLiteral("paper")] = QStringLiteral("B5");
    writeTemplate(QStringLiteral("b5.rpt"), QJsonDocument(j).toJson());
    // Six lines of 12,000 each: three fit on page 1, so 36,000 is carried and the total is 72,000.
    addSlip(data, 5, 7, 6, 12000);
    const QString pdf = folder->file(QStringLiteral("out.pdf"));
    const ReportResult r = runReport({QStringLiteral("b5.rpt"), Selection(QStringLiteral("H.no"), QStringLiteral("="), 5)},
                                     data, Output::Pdf, pdf);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The renderer's page count and the count pdfinfo reads must agree.
    EXPECT_EQ(r.pages, 2);
    EXPECT_EQ(pdfPages(pdf), 2);
    // For example, 182 mm is about 515.9 pt. The check converts back to millimetres and allows
    // half a millimetre.
    const QSizeF size = pdfPageSize(pdf);  // JIS B5: 182 × 257 mm
    EXPECT_NEAR(size.width() * kMmPerPt, 182, 0.5);
    EXPECT_NEAR(size.height() * kMmPerPt, 257, 0.5);

    // 前頁より繰越, 作業4 and 合計 appear only on page 2, so the positions expected for them are their
    // page-2 places.
    const auto page1 = pdfWords(pdf);  // both pages; the first of each word is on page 1
    struct Expect {
        QString text;
        double x, y;
    } expects[] = {{QStringLiteral("御見積書"), 80, 15}, {QStringLiteral("山田太郎"), 20, 30},
                   {QStringLiteral("作業1"), 20, 60}, {QStringLiteral("作業3"), 20, 70},
                   {QStringLiteral("次頁へ繰越"), 20, 75}, {QStringLiteral("前頁より繰越"), 20, 60},
                   {QStringLiteral("作業4"), 20, 65}, {QStringLiteral("合計"), 20, 90}};
    for (const Expect& e : expects) {
        const Word* w = findWord(page1, e.text);
        ASSERT_TRUE(w) << e.text.toStdString();
        EXPECT_NEAR(w->xMinMm, e.x, 0.3) << e.text.toStdString();
        EXPECT_NEAR(w->yMinMm, e.y, 0.3) << e.text.toStdString();
    }
    // The right-aligned amount ends at its right edge (20 + 60 + 30 mm).
    const Word* amount = findWord(page1, QStringLiteral("12,000"));
    ASSERT_TRUE(amount);
    EXPECT_NEAR(amount->xMaxMm, 110, 0.3);
    // Carried 36,000 out of page 1 and into page 2; the total 72,000 once, in its cells.
    int carried = 0;
    for (const Word& w : page1) carried += w.text == QStringLiteral("36,000");
    EXPECT_GE(carried, 2);
    // -f 1 -l 1 limits the text to page 1, where 合計 must not appear because totals print only on
    // the last page.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                               QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                                               QStringLiteral("-")});
    EXPECT_FALSE(text.contains(QStringLiteral("合計")));
    // The Japanese font is embedded.
    EXPECT_TRUE(runTool(QStringLiteral("pdffonts"), {pdf}).contains(QStringLiteral("IPA")));
}

TEST_F(ReportRun, FailuresAreReturnedAndLoggedWithTheFormula) {
    addSlip(data, 1, 7, 1);
    // The template is cut off after its first key, so it is not valid JSON.
    writeTemplate(QStringLiteral("broken.rpt"), "{\"data\": ");
    writeTemplate(QStringLiteral("ok.rpt"), kSlipTemplate);
    const Selection sel(QStringLiteral("H.no"), QStringLiteral("="), 1);
    const struct {
        ReportJob job;
        const char* error;
    } cases[] = {
        {{QStringLiteral("missing.rpt"), sel}, "missing.rpt がありません"},
        {{QStringLiteral("broken.rpt"), sel}, "broken.rpt が正しくありません"},
        {{QStringLiteral("../ok.rpt"), sel}, "使えません"},
        {{QStringLiteral("ok.rpt"), Selection(QStringLiteral("H.no"), QStringLiteral("="), 9)}, "データがありません"},
    };
    // The ../ok.rpt case climbs out of the folder and is refused as unusable, even though ok.rpt
    // exists.
    for (const auto& c : cases) {
        const ReportResult r = runReport(c.job, data, Output::Pdf, folder->file(QStringLiteral("x.pdf")));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.error))) << r.error.toStdString();
    }
    // All four jobs target the same x.pdf, so its absence shows that no failing job leaves a file
    // behind.
    EXPECT_FALSE(QFile::exists(folder->file(QStringLiteral("x.pdf"))));
    QFile log(folder->file(QStringLiteral("TavroErr.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());  // ASCII and the codec agree on what is checked
    EXPECT_TRUE(text.contains(QStringLiteral("runReport"))) << text.toStdString();
    // Every failure logs its selection formula, and each of the four jobs has an H.no condition,
    // so the formula appears exactly four times.
    EXPECT_EQ(text.count(QStringLiteral("H.no} = ")), 4);
    // Failures are only returned and logged: the folder's prompt list stays empty.
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(ReportRun, PreviewShowsEachPageAndPrintsThemAll) {
    // Six lines make two pages, which gives a second page to show and a fifth page that does not
    // exist.
    addSlip(data, 2, 7, 6);
    ReportRenderer r(ReportTemplate::fromJson(json(kSlipTemplate), QStringLiteral("t.rpt")), data);
    r.run(Selection(QStringLiteral("H.no"), QStringLiteral("="), 2));
    // The preview reads its pages from the renderer after run has laid them out.
    ReportPreview preview(r);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("テスト伝票"));
    // The preview as large as the main window; the page's width fills it, larger than paper.
    EXPECT_LE(preview.width(), 1013);
    // The box has two widths: width() is the widget's, and Width() is the drawn page width
    // compared against 11906 times the scale.
    tavro::PictureBox& box = preview.pageBox();
    const QScrollArea* area = preview.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_GT(preview.scale(), 1.1);
    // Fitting leaves room for the vertical scroll bar, so the box is the scroll area's width less
    // that bar, within 12 pixels.
    EXPECT_NEAR(box.width(), area->width() - area->verticalScrollBar()->sizeHint().width(), 12);
    EXPECT_NEAR(box.Width(), 11906 * preview.scale(), 20);
    // Zoom in and out a quarter at a time; the width fills the window again on request and
    // follows the window then.
    const double fitted = preview.scale();
    // Zoom in multiplies the scale by 1.25, and the two zoom-outs divide by 1.25 twice, so the
    // result is fitted / 1.25.
    preview.zoomInButton()->click();
    EXPECT_NEAR(preview.scale(), fitted * 1.25, 1e-9);
    EXPECT_NEAR(box.Width(), 11906 * fitted * 1.25, 20);
    preview.zoomOutButton()->click();
    preview.zoomOutButton()->click();
    EXPECT_NEAR(preview.scale(), fitted / 1.25, 1e-9);
    preview.show();
    preview.resize(preview.width() - 100, preview.height());
    EXPECT_NEAR(preview.scale(), fitted / 1.25, 1e-9);  // a zoomed page keeps its size
    // After the window was narrowed by 100 pixels, fit gives a smaller scale than the first fit.
    // Widening back restores that scale within 0.01, so fit mode follows resizes.
    preview.fitButton()->click();
    EXPECT_LT(preview.scale(), fitted);
    preview.resize(preview.width() + 100, preview.height());
    EXPECT_NEAR(preview.scale(), fitted, 0.01);
    // Counts image rows holding at least one pixel darker than mid-grey. The inner break stops at
    // the first such pixel, so each row counts once.
    auto inkRows = [&] {
        const QImage img = box.image();
        int rows = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    ++rows;
                    break;
                }
        return rows;
    };
    // More than 20 inked rows shows that the page was actually drawn and not left blank.
    EXPECT_GT(inkRows(), 20);
    preview.showPage(1);
    EXPECT_EQ(preview.page(), 1);
    preview.showPage(5);
    EXPECT_EQ(preview.page(), 1);  // no page beyond the last

    // Printing sends every page to the PDF set in SetUp. The dialog is accepted and no print error
    // is reported.
    preview.printButton()->click();
    EXPECT_EQ(preview.result(), QDialog::Accepted);
    EXPECT_TRUE(preview.printError().isEmpty());
    // Two pages in the output file means that both pages were printed, not only the one on screen.
    EXPECT_EQ(pdfPages(tavro::printer().outputFile()), 2);
}

// Real output: pages printed to PDF and read back with poppler-utils.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>

#include "print/drawmm.h"
#include "printfixture.h"
#include "support/filesizelimit.h"

using tavro::printer;
using pdftext::findWord;
using pdftext::pdfWords;
using pdftext::Word;

namespace {

class Pdf : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        ASSERT_TRUE(haveTool(QStringLiteral("pdftotext"))) << "poppler-utils missing: scripts/setup-deps installs it";
    }
};

}  // namespace

// One page of every primitive: texts land where they were asked for (cell top at the box top).
TEST_F(Pdf, EveryPrimitiveLandsWhereAsked) {
    pus_SetPaperA4(QStringLiteral("tate"));
    tavro::PrinterObject& p = printer();
    p.setFontName(QStringLiteral("ＭＳ 明朝"));
    pus_PrnText(p, {20, 30, 60, 5}, QStringLiteral("Invoice"), 1);
    pus_PrnText(p, {20, 45, 60, 8}, QStringLiteral("請求書"), 1);
    p.setFontName(QStringLiteral("ＭＳ ゴシック"));
    pus_PrnTextBox(p, {120, 30, 4, 4}, QStringLiteral("Box"));
    p.setFontSize(12);
    pus_PrnTextAt(p, {120, 45}, QStringLiteral("Point"));
    pus_PrnTextTate(p, {180, 30, 6, 20}, QStringLiteral("東京都"));
    const double lineMm = puf_TwipToMm(p.TextHeight(QStringLiteral("東京都")));
    pus_PrnTextTateFit(p, {190, 30, 6, 60}, QStringLiteral("ＡＢＣ"));
    pus_PrnNumData(p, {60, 80, 40, 5}, QStringLiteral("1,234,567,890"), 1, 1, 10);
    const double cellMm = puf_TwipToMm(p.TextWidth(QStringLiteral("9")));
    pus_PrnLineBox(p, {20, 120, 190, 120}, 3, 0, 0, 0);
    pus_PrnLineBox(p, {20, 130, 90, 160}, 6, 0, 12, 1);
    pus_PrnLineBox(p, {100, 130, 130, 160}, 6, 0, 4, 2);
    QImage img(60, 30, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    pus_PrnPicture(img, p, {140, 130, 30, 15}, QStringLiteral("MM"));
    pus_RuledTable(p, 180, 20, 8, 100, 3, 2, {30, 60});
    pus_RoundBox(p, 180, 140, 20, 40, 0);
    pus_FillRoundBox(p, 210, 140, 20, 40, 0, 0x8080FF);
    pus_ArcYX(p, 250, 40, 10, 0xFF0000, 0, 90);
    pus_FillArcYX(p, 250, 80, 10, 0x00A000, 180, 270.99);
    p.EndDoc();

    const auto words = pdfWords(pdfPath());
    struct Expect {
        QString text;
        double x, y;
    } expects[] = {
        {"Invoice", 20, 30}, {"請求書", 20, 45}, {"Box", 120, 30}, {"Point", 120, 45},
    };
    for (const Expect& e : expects) {
        const Word* w = findWord(words, e.text);
        ASSERT_TRUE(w) << e.text.toStdString();
        EXPECT_NEAR(w->xMinMm, e.x, 0.3) << e.text.toStdString();
        EXPECT_NEAR(w->yMinMm, e.y, 0.3) << e.text.toStdString();
    }
    // Vertical text: one upright character under the other, a line apart; the fitted column
    // ends at the box bottom.
    const Word* t1 = findWord(words, QStringLiteral("東"));
    const Word* t3 = findWord(words, QStringLiteral("都"));
    ASSERT_TRUE(t1 && t3);
    EXPECT_NEAR(t1->xMinMm, 180, 0.3);
    EXPECT_NEAR(t1->yMinMm, 30, 0.3);
    EXPECT_NEAR(t3->yMinMm - t1->yMinMm, 2 * lineMm, 0.3);
    EXPECT_NEAR(t3->xMinMm, 180, 0.3);
    const Word* fc = findWord(words, QStringLiteral("Ｃ"));
    ASSERT_TRUE(fc);
    EXPECT_NEAR(fc->yMinMm, 90 - lineMm, 0.3);
    // Digits in cells: all thirteen characters printed, the last ending with cell 10 and the
    // first three cells to the left of cell 1.
    QString digits;
    double left = 1e9, right = 0;
    for (const Word& w : words) {
        if (std::abs(w.yMinMm - 80) < 0.3) {
            digits += w.text;
            left = std::min(left, w.xMinMm);
            right = std::max(right, w.xMaxMm);
        }
    }
    EXPECT_EQ(digits, QStringLiteral("1,234,567,890"));
    EXPECT_NEAR(right, 60 + 10 * cellMm, 0.3);
    EXPECT_NEAR(left, 60 - 3 * cellMm, 0.3);

    EXPECT_NEAR(pdfPageSize(pdfPath()).width(), 595.28, 0.5);
    const QString fonts = runTool(QStringLiteral("pdffonts"), {pdfPath()});
    EXPECT_TRUE(fonts.contains(QStringLiteral("IPAMincho"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("IPAGothic"))) << fonts.toStdString();
    for (const QString& line : fonts.split(u'\n'))
        if (line.contains(QStringLiteral("IPA")))
            EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\byes\\s+yes\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"))) ||
                        line.contains(QStringLiteral(" yes ")))
                << line.toStdString();
}

TEST_F(Pdf, PaperSizesAndOrientation) {
    struct Case {
        std::function<void()> request;
        double wPt, hPt;
    } cases[] = {
        {[] { pus_SetPaperA4(QStringLiteral("tate")); }, 595.28, 841.89},
        {[] { pus_SetPaperA4(QStringLiteral("yoko")); }, 841.89, 595.28},
        {[] { pus_SetPaperB5(QStringLiteral("tate")); }, 515.91, 728.5},  // JIS B5 182 x 257
        {[] { pus_SetPaperHagaki(QStringLiteral("tate")); }, 283.46, 419.53},  // 100 x 148
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString file = pdfPath(QStringLiteral("paper%1.pdf").arg(++n));
        printer().usePdf(file);
        c.request();
        pus_PrnText(printer(), {10, 10, 30, 5}, QStringLiteral("Mark"), 1);
        printer().EndDoc();
        const QSizeF s = pdfPageSize(file);
        // The PDF writer gives the page in whole points: within 0.6 pt (0.21 mm).
        EXPECT_NEAR(s.width(), c.wPt, 0.6) << n;
        EXPECT_NEAR(s.height(), c.hPt, 0.6) << n;
        const auto words = pdfWords(file);
        const Word* w = findWord(words, QStringLiteral("Mark"));
        ASSERT_TRUE(w);
        EXPECT_NEAR(w->xMinMm, 10, 0.3);
        EXPECT_NEAR(w->yMinMm, 10, 0.3);
    }
    EXPECT_TRUE(prompts.isEmpty());
}

TEST_F(Pdf, PageOffsetsShiftEverythingOnPaper) {
    g_PageOffsetX = 5;
    g_PageOffsetY = -2;
    pus_PrnText(printer(), {20, 30, 60, 5}, QStringLiteral("Shifted"), 1);
    printer().NewPage();
    pus_PrnTextAt(printer(), {40, 50}, QStringLiteral("Second"));
    printer().EndDoc();
    EXPECT_EQ(pdfPages(pdfPath()), 2);
    const auto words = pdfWords(pdfPath());
    const Word* a = findWord(words, QStringLiteral("Shifted"));
    const Word* b = findWord(words, QStringLiteral("Second"));
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(a->xMinMm, 25, 0.3);
    EXPECT_NEAR(a->yMinMm, 28, 0.3);
    EXPECT_NEAR(b->xMinMm, 45, 0.3);
}

// With the IPA fonts a vertical column steps one box width (the font's em) per character and a
// text's glyphs fill its box height, as the layouts' millimetres say.
TEST_F(Pdf, IpaFontsLandAsTheMillimetresSay) {
    pus_SetPaperA4(QStringLiteral("tate"));
    tavro::PrinterObject& p = printer();
    const double xs[] = {40, 100};
    const char* names[] = {"ＭＳ 明朝", "ＭＳ ゴシック"};
    for (int i = 0; i < 2; ++i) {
        p.setFontName(QString::fromUtf8(names[i]));
        pus_PrnTextTate(p, {xs[i], 30, 7.056, 60}, i == 0 ? QStringLiteral("東京都港区") : QStringLiteral("大阪府堺市"));
        pus_PrnText(p, {xs[i], 150, 60, 10.583}, i == 0 ? QStringLiteral("請求") : QStringLiteral("納品"), 1);
        for (int call = 0; call < 3; ++call)
            pus_PrnTextPitch(p, {xs[i], 200 + 10.0 * call, 60, 5}, i == 0 ? QStringLiteral("ＡＢ") : QStringLiteral("ＣＤ"));
    }
    p.EndDoc();
    const auto words = pdfWords(pdfPath());
    struct Column {
        QString first, last;
        double x;
    } columns[] = {{"東", "区", 40}, {"大", "市", 100}};
    for (const Column& c : columns) {
        const Word* a = findWord(words, c.first);
        const Word* b = findWord(words, c.last);
        ASSERT_TRUE(a && b) << c.first.toStdString();
        EXPECT_NEAR(a->yMinMm, 30, 0.3);
        EXPECT_NEAR(b->yMinMm - a->yMinMm, 4 * 7.056, 0.3) << c.first.toStdString();  // 20 pt a character
        // A full-width glyph is one em wide: as wide as the column.
        EXPECT_NEAR(a->xMaxMm - a->xMinMm, 7.056, 0.3);
    }
    // Pitch called again and again keeps the size of the text before it (30 pt): the two
    // characters stay two ems wide.
    for (const QString& text : {QStringLiteral("ＡＢ"), QStringLiteral("ＣＤ")}) {
        std::vector<double> widths;
        for (const Word& w : words)
            if (w.text == text) widths.push_back(w.xMaxMm - w.xMinMm);
        ASSERT_EQ(widths.size(), 3u) << text.toStdString();
        for (double w : widths) EXPECT_NEAR(w, 2 * 10.583, 0.3) << text.toStdString();
    }
}

// No printer installed: each document becomes a new PDF in TEMP, and its end says where it is
// and offers to open it (once per document).
TEST_F(Pdf, WithoutAPrinterTheDocumentsEndSaysWhereItsPdfIs) {
    QStringList opened;
    tavro::setPdfViewer([&](const QString& file) {
        opened << file;
        return true;
    });
    std::vector<int> answers = {tavro::vbYes, tavro::vbNo};
    tavro::setMsgBoxHandler([&](const tavro::MsgBoxCall& call) {
        prompts << call.prompt;
        const int a = answers.empty() ? tavro::vbNo : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return a;
    });
    tavro::PrinterObject& p = printer();
    p.useNoPrinterPdf();
    QStringList files;
    for (int doc = 0; doc < 2; ++doc) {
        pus_PrnText(p, {20, 30, 60, 5}, QStringLiteral("一枚目"), 1);
        p.NewPage();
        pus_PrnText(p, {20, 30, 60, 5}, QStringLiteral("二枚目"), 1);
        p.EndDoc();
        files << p.outputFile();
        ASSERT_EQ(prompts.size(), doc + 1);  // one notice for the whole document
        EXPECT_TRUE(prompts.last().contains(QDir::toNativeSeparators(files.last()))) << prompts.last().toStdString();
        EXPECT_TRUE(QFile::exists(files.last()));
        EXPECT_TRUE(files.last().startsWith(tavro::appFile(QStringLiteral("TEMP"))));
    }
    EXPECT_NE(files[0], files[1]);
    EXPECT_EQ(opened, QStringList{files[0]});  // the second was answered No
    p.EndDoc();  // no document: nothing said
    EXPECT_EQ(prompts.size(), 2);

    // A file the user named (or a printer) says nothing.
    p.usePdf(pdfPath());
    pus_PrnText(p, {20, 30, 60, 5}, QStringLiteral("指定"), 1);
    p.EndDoc();
    EXPECT_EQ(prompts.size(), 2);
    tavro::setPdfViewer({});
}

// A print to a file never replaces an earlier one. The printer dialog answered OK as it stands
// (showing the last document's file) chooses nothing: the next document still gets a file of its
// own, said. A file the clerk names there takes the next document, said by nobody; the one after
// it gets a file of its own again, said, and the named file keeps its document.
TEST_F(Pdf, APrintToAFileNeverReplacesAnEarlierOne) {
    struct Dialog : tavro::PrintDialogs {
        QString name;  // empty: OK as it stands
        bool printerSetup(QPrinter& p, int, QWidget*) override {
            if (!name.isEmpty()) p.setOutputFileName(name);
            return true;
        }
    };
    auto owned = std::make_unique<Dialog>();
    Dialog* dialog = owned.get();
    tavro::setPrintDialogs(std::move(owned));
    tavro::PrinterObject& p = printer();
    p.useNoPrinterPdf();
    QStringList files;
    auto print = [&](const char* text) {
        pus_PrnText(p, {20, 30, 60, 5}, QString::fromUtf8(text), 1);
        p.EndDoc();
        files << p.outputFile();
    };
    auto setUp = [&](const QString& name) {
        dialog->name = name;
        tavro::CommonDialog d;
        ASSERT_TRUE(d.ShowPrinter());
    };
    print("一通目");
    setUp({});
    print("二通目");
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_NE(files[1], files[0]);
    EXPECT_TRUE(prompts[1].contains(QDir::toNativeSeparators(files[1]))) << prompts[1].toStdString();

    setUp(pdfPath(QStringLiteral("named.pdf")));
    print("三通目");
    EXPECT_EQ(files[2], pdfPath(QStringLiteral("named.pdf")));
    EXPECT_EQ(prompts.size(), 2) << "the clerk named it";
    print("四通目");
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_TRUE(prompts[2].contains(QDir::toNativeSeparators(files[3]))) << prompts[2].toStdString();
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()).size(), 4) << files.join(u'|').toStdString();
    const char* texts[] = {"一通目", "二通目", "三通目", "四通目"};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(findWord(pdfWords(files[i]), QString::fromUtf8(texts[i]))) << texts[i];
}

// A disk that takes no more than the first few kilobytes (a file-size limit makes the system
// refuse the rest, as a full disk does): the document is not reported written, the reason is
// said and the broken file is gone; nothing tells the user a PDF was made.
TEST_F(Pdf, APdfTheDiskCannotHoldIsReportedAndRemoved) {
    tavro::PrinterObject& p = printer();
    p.useNoPrinterPdf();
    for (int page = 0; page < 3; ++page) {
        if (page > 0) p.NewPage();
        QImage img(400, 400, QImage::Format_RGB32);
        img.fill(QColor(40 * page, 90, 200));
        pus_PrnPicture(img, p, {20, 20, 150, 150}, QStringLiteral("MM"));
        pus_PrnText(p, {20, 200, 80, 8}, QStringLiteral("満杯のディスク"), 1);
    }
    const QString file = p.outputFile();
    QString said;
    {
        tavro::test::FileSizeLimit disk(8192);
        ASSERT_TRUE(disk.ok());
        try {
            p.EndDoc();
        } catch (const tavro::PrintError& e) {
            said = e.description();
        }
    }
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(file))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("書き込めませんでした"))) << said.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(p.outputFile().isEmpty());
    EXPECT_TRUE(prompts.isEmpty()) << prompts.join(u'|').toStdString();  // no "PDFファイルに出力しました"

    // The next document, with room on the disk, is written whole and said.
    pus_PrnText(p, {20, 30, 60, 5}, QStringLiteral("次の文書"), 1);
    EXPECT_TRUE(p.EndDoc());
    EXPECT_TRUE(QFile::exists(p.outputFile()));
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].startsWith(QStringLiteral("プリンターが設定されていないため、PDFファイルに出力しました。")));
}

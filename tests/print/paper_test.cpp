// Paper requests, printer settings, the printer and font dialogs and the font records.
#include <QFile>

#include "print/fontcom.h"
#include "print/printtarget.h"
#include "printfixture.h"

using tavro::printer;

namespace {

// The prompt expected whenever a paper or orientation request is refused; the postcard case checks
// its own wording instead.
const QString kPaperMessage =
    QStringLiteral("プリンター用紙が設定できませんでした。直接プリンター用紙を設定して下さい");

// Reads the full page rectangle of the QPrinter behind printer() in millimetres, so the size
// follows the orientation: A4 landscape comes back as about 297 by 210.
QSizeF paperMm() {
    return printer().qprinter().pageLayout().fullRect(QPageLayout::Millimeter).size();
}

// Answers the dialogs as a user would.
struct ScriptedDialogs : tavro::PrintDialogs {
    // When false, both dialogs still record their flags (and the font preset) but return false
    // without touching the printer or font.
    bool accept = true;
    // An orientation of 2 is set as landscape and any other value as portrait.
    int orientation = 2, copies = 3;
    QString family = QStringLiteral("IPAGothic");
    double size = 16;
    // Stays -1 until a dialog runs, then holds the flags of the latest call.
    int flagsSeen = -1;
    bool printerSetup(QPrinter& p, int flags, QWidget*) override {
        flagsSeen = flags;
        if (!accept) return false;
        p.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        p.setCopyCount(copies);
        // The page range 2 to 5 is what the printer dialog test expects back in Spare1 and Spare2.
        p.setFromTo(2, 5);
        return true;
    }
    bool chooseFont(QFont& f, int flags, QWidget*) override {
        flagsSeen = flags;
        // The font is read before any answer, so a test sees what was preset even when the dialog
        // is refused.
        presetFamily = f.family();
        presetSize = f.pointSizeF();
        if (!accept) return false;
        f.setFamily(family);
        f.setPointSizeF(size);
        return true;
    }
    QString presetFamily;
    double presetSize = 0;
};

// Ownership passes to setPrintDialogs; the raw pointer lets the test change answers between calls.
ScriptedDialogs* installDialogs() {
    auto d = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs* raw = d.get();
    tavro::setPrintDialogs(std::move(d));
    return raw;
}

}  // namespace

using Paper = PrintFixture;

// The cases run in order on one printer, so the empty-orientation request keeps the landscape left
// by the case before it, giving 297 by 210 again.
TEST_F(Paper, RequestsSetCodeOrientationAndThePrinter) {
    struct Case {
        std::function<void()> request;
        qint16 code, orientation;
        QSizeF mm;  // paper as printed: width, height
    } cases[] = {
        {[] { pus_SetPaperA4(QStringLiteral("yoko")); }, 9, 2, {297, 210}},
        {[] { pus_SetPaperA4(QString()); }, 9, 2, {297, 210}},  // orientation stays
        {[] { pus_SetPaperB5(QStringLiteral("TATE")); }, 13, 1, {182, 257}},
        {[] { pus_SetPaperA5(QStringLiteral("Tate")); }, 11, 1, {148, 210}},
        {[] { pus_SetPaperHagaki(QStringLiteral("tate")); }, 43, 1, {100, 148}},
        {[] { pus_SetPaperSize(9, QStringLiteral("縦")); }, 9, 1, {210, 297}},
    };
    for (const Case& c : cases) {
        c.request();
        EXPECT_EQ(g_PrnPaper.PaperSize, c.code);
        EXPECT_EQ(g_PrnPaper.Orientation, c.orientation);
        EXPECT_EQ(printer().PaperSize(), c.code);
        EXPECT_EQ(printer().Orientation(), c.orientation);
        // Half a millimetre of tolerance absorbs rounding in the page layout.
        EXPECT_NEAR(paperMm().width(), c.mm.width(), 0.5) << c.code;
        EXPECT_NEAR(paperMm().height(), c.mm.height(), 0.5) << c.code;
    }
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_NE(printer().DeviceName(), QStringLiteral("MINOLTA Color PagePro WX"));
}

TEST_F(Paper, RefusedPaperStillSetsOrientationAndTellsTheUser) {
    // A portrait A4 is set first, so the refused size 9999 can be seen to leave the paper code at
    // 9 while the landscape request still reaches the printer.
    pus_SetPaperA4(QStringLiteral("tate"));
    pus_SetPaperSize(9999, QStringLiteral("yoko"));
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0], kPaperMessage);
    EXPECT_EQ(g_PrnPaper.PaperSize, 9999);
    EXPECT_EQ(printer().PaperSize(), 9);           // the old paper stays
    EXPECT_EQ(printer().Orientation(), 2);         // the orientation is not dropped
}

TEST_F(Paper, RefusedOrientationStillSetsPaperAndTellsTheUser) {
    // With no orientation stored and none given, the orientation cannot be set; the paper is still
    // applied and the same prompt is shown.
    g_PrnPaper.Orientation = 0;  // nothing requested yet
    pus_SetPaperB5(QString());
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0], kPaperMessage);
    EXPECT_EQ(printer().PaperSize(), 13);

    prompts.clear();
    // Neither 7 nor "naname" is an orientation the request accepts, and the postcard request has a
    // message of its own.
    g_PrnPaper.Orientation = 7;
    pus_SetPaperHagaki(QStringLiteral("naname"));
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0], QStringLiteral("プリンター用紙がハガキサイズに設定できませんでした。"
                                         "直接プリンター用紙をハガキにして下さい"));
    EXPECT_EQ(printer().PaperSize(), 43);
}

TEST_F(Paper, SetPrnPaperReportsEachRefusal) {
    // The call returns false when either part is refused yet applies what it can: here the
    // orientation 1 is taken while the paper stays 11.
    EXPECT_TRUE(pus_SetPrnPaper({.PaperSize = 11, .Orientation = 2}));
    EXPECT_FALSE(pus_SetPrnPaper({.PaperSize = 1234, .Orientation = 1}));
    EXPECT_EQ(printer().PaperSize(), 11);
    EXPECT_EQ(printer().Orientation(), 1);
    EXPECT_TRUE(prompts.isEmpty());  // the caller decides what to say
}

TEST_F(Paper, GetPrnSettingLeavesTheSpareFields) {
    pus_SetPaperB5(QStringLiteral("yoko"));
    typPrnSet rec;
    rec.Spare1 = 11, rec.Spare2 = 22, rec.Spare3 = 33;
    // The record is filled from the printer and 0 returned; the three spare fields are not
    // written.
    EXPECT_EQ(puf_GetPrnSetting(rec), 0);
    EXPECT_EQ(rec.PaperSize, 13);
    EXPECT_EQ(rec.Orientation, 2);
    EXPECT_EQ(rec.Copies, 1);
    EXPECT_EQ(rec.Zoom, 100);
    EXPECT_GT(rec.PrintQuality, 0);
    EXPECT_EQ(rec.Spare1, 11);
    EXPECT_EQ(rec.Spare2, 22);
    EXPECT_EQ(rec.Spare3, 33);
}

TEST_F(Paper, PrinterDialogTakesOrientationAndCopies) {
    ScriptedDialogs* d = installDialogs();
    tavro::CommonDialog dlg;
    g_PrnPaper.PaperSize = 9;
    EXPECT_TRUE(puf_PrinterDialog(dlg));
    // The printer dialog is always called with flags 64 in this test.
    EXPECT_EQ(d->flagsSeen, 64);
    EXPECT_EQ(g_PrnPaper.Orientation, 2);
    EXPECT_EQ(g_PrnPaper.Copies, 3);
    EXPECT_EQ(g_PrnPaper.Spare1, 2);
    EXPECT_EQ(g_PrnPaper.Spare2, 5);
    EXPECT_EQ(printer().Orientation(), 2);  // the choice is the printer's own

    // A refused dialog returns false and g_PrnPaper keeps the landscape chosen before, even though
    // the script now holds portrait.
    d->accept = false;
    d->orientation = 1;
    EXPECT_FALSE(puf_PrinterDialog(dlg));
    EXPECT_EQ(g_PrnPaper.Orientation, 2);
}

TEST_F(Paper, FontDialogPresetsFlagsAndApplies) {
    ScriptedDialogs* d = installDialogs();
    tavro::RecordingTarget t;
    t.setFontName(QStringLiteral("ＭＳ Ｐ明朝"));
    t.setFontSize(12);
    tavro::CommonDialog dlg;
    // Font modes 0, 1 and 2 reach the dialog as flags 259, 257 and 258.
    for (auto [mode, flags] : {std::pair{0, 259}, {1, 257}, {2, 258}}) {
        EXPECT_TRUE(puf_FontDialog(dlg, t, static_cast<qint16>(mode)));
        EXPECT_EQ(d->flagsSeen, flags);
    }
    // With mode 5 the dialog's own Flags value, 999, is what the dialog receives.
    dlg.Flags = 999;
    t.setFontName(QStringLiteral("ＭＳ Ｐ明朝"));
    t.setFontSize(12);
    EXPECT_TRUE(puf_FontDialog(dlg, t, 5));
    EXPECT_EQ(d->flagsSeen, 999);
    // The dialog is preset with the IPA family the Windows name maps to, not with the name itself.
    EXPECT_EQ(d->presetFamily, QStringLiteral("IPAPMincho"));
    EXPECT_EQ(d->presetSize, 12);
    EXPECT_EQ(t.FontName(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(t.FontSize(), 16);

    // Keeping the font of a Windows name keeps the name.
    t.setFontName(QStringLiteral("ＭＳ ゴシック"));
    // The dialog answers IPAGothic, the family this Windows name maps to, so the name is kept and
    // only the size changes to 9.
    d->size = 9;
    EXPECT_TRUE(puf_FontDialog(dlg, t));
    EXPECT_EQ(t.FontName(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(t.FontSize(), 9);
    t.setFontName(QStringLiteral("IPAGothic"));
    t.setFontSize(16);

    d->accept = false;
    d->family = QStringLiteral("IPAMincho");
    EXPECT_FALSE(puf_FontDialog(dlg, t));
    EXPECT_EQ(t.FontName(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(t.FontSize(), 16);
}

TEST_F(Paper, FontRecordsReadAndApply) {
    tavro::RecordingTarget t;
    t.setFontName(QStringLiteral("ＭＳ ゴシック"));
    t.setFontSize(11);
    // Copies the target's font name and size into the record as variants.
    pus_GetFontMode(t, g_FontSave);
    EXPECT_EQ(g_FontSave.Name.toString(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(g_FontSave.Size.toDouble(), 11);

    // The quick address printers keep the printer's size and take another name.
    g_Font = g_FontSave;
    g_Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
    // The record's name is applied while its size is the one read from the target, 11.
    pus_SetFontMode(t, g_Font);
    EXPECT_EQ(t.FontName(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(t.FontSize(), 11);
    // The stored name stays the Windows one, while the font actually drawn uses the mapped IPA
    // family.
    EXPECT_EQ(t.font().family(), QStringLiteral("IPAPGothic"));

    typFont bad;
    bad.Name = QStringLiteral("ＭＳ 明朝");
    bad.Size = QStringLiteral("large");
    // A size that is not a number makes applying the record throw.
    EXPECT_THROW(pus_SetFontMode(t, bad), tavro::PrintError);
}

TEST_F(Paper, FontReadFailureIsLogged) {
    struct Failing : tavro::RecordingTarget {
        // Every read of the size throws a PrintError with code 482.
        double FontSize() const override { throw tavro::PrintError(QStringLiteral("no size"), 482); }
    } t;
    t.setFontName(QStringLiteral("ＭＳ 明朝"));
    typFont f;
    f.Name = QStringLiteral("old");
    f.Size = 9;
    // The name is taken before the size read fails; the old size 9 stays, and the failure goes to
    // TavroErr.log with the function name and code instead of a prompt.
    pus_GetFontMode(t, f);
    EXPECT_EQ(f.Name.toString(), QStringLiteral("ＭＳ 明朝"));  // read before the failure
    EXPECT_EQ(f.Size.toInt(), 9);
    QFile log(tavro::appFile(QStringLiteral("TavroErr.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("pus_GetFontMode"));
    EXPECT_TRUE(text.contains("482"));
    EXPECT_TRUE(prompts.isEmpty());
}

TEST(Fonts, WindowsNamesMapToIpaFonts) {
    const std::pair<const char*, const char*> names[] = {
        {"ＭＳ 明朝", "IPAMincho"},     {"ＭＳ　ゴシック", "IPAGothic"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},  {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"MS Gothic", "IPAGothic"},     {"IPAPGothic", "IPAPGothic"},
    };
    for (auto [name, family] : names) {
        EXPECT_EQ(tavro::printFontFamily(QString::fromUtf8(name)), QString::fromUtf8(family));
        // The font is installed: Qt resolves it to that family, not to a substitute.
        EXPECT_EQ(QFontInfo(tavro::makePrintFont(QString::fromUtf8(name), 10)).family(),
                  QString::fromUtf8(family))
            << name;
    }
}

TEST_F(Paper, NoPrinterMeansPdfAndAStartUpThatGoesOn) {
    // What start-up does, on the PDF printer.
    EXPECT_EQ(puf_GetPrnSetting(g_PrnSave), 0);
    g_PrnPaper.PaperSize = 9;
    g_PrnPaper.Orientation = 1;
    EXPECT_TRUE(pus_SetPrnPaper(g_PrnPaper));
    EXPECT_EQ(printer().DeviceName(), QStringLiteral("PDF"));
    // Asking for an unknown printer fails and the PDF output stays in use.
    EXPECT_FALSE(printer().selectPrinter(QStringLiteral("No Such Printer")));
    EXPECT_TRUE(printer().isPdf());

    // Without a file of its own the document goes to the TEMP folder.
    printer().usePdf();
    printer().FillBox(100, 100, 500, 500, Qt::black);
    const QString file = printer().outputFile();
    printer().EndDoc();
    EXPECT_TRUE(file.startsWith(tavro::appFile(QStringLiteral("TEMP"))));
    EXPECT_TRUE(QFile::exists(file));
}

/*
 * Millimetre-based print helpers that convert millimetres to twips (567 per 10 mm) and twips to
 * points (20 twips each), then draw text, lines, boxes, arcs and pictures on a PrintTarget. Text
 * is placed by setting CurrentX/CurrentY and the font size before printing. Vertical, spread and
 * fitted text is split into characters and stepped along one axis. File-level globals carry
 * results between calls: page and character-grid sizes from pus_SetPrnPreview and pus_SetCharGrid,
 * and the picture rectangle that fit() writes and pus_PaintFitted reads, so a fit must come before
 * painting. Overflow, division by zero and bad indexes throw PrintError.
 */
#include "print/drawmm.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "print/picturebox.h"
#include "print/printer.h"
#include "print/printtarget.h"
#include "print/textfit.h"

// Page size in the printer's scale units, written by pus_SetPrnPreview and pus_SetCharGrid.
double g_PageW = 0;
double g_PageH = 0;
// Size of "A" in the printer font and the grid pitches, written by pus_SetCharGrid.
double g_CharW = 0;
double g_CharH = 0;
double g_PitchX = 0;
double g_PitchY = 0;
// Fitted picture size and offset inside the area, written by fit() and read by pus_PaintFitted.
qint16 g_PicW = 0;
qint16 g_PicH = 0;
qint16 g_PicX = 0;
qint16 g_PicY = 0;
// Area and source sizes last passed to puf_FitPicture.
qint16 g_PicAreaW = 0;
qint16 g_PicAreaH = 0;
qint16 g_PicSrcW = 0;
qint16 g_PicSrcH = 0;

using tavro::PictureBox;
using tavro::PrintError;
using tavro::PrintTarget;

namespace {

// Whole number nearest to v, halves to the even neighbour.
double roundEven(double v) { return std::nearbyint(v); }

// A 16-bit whole number as an assignment to one makes it: rounded, overflow is a failure.
qint16 toInt16(double v) {
    // Example: 32767.4 rounds to 32767 and passes, while 32767.5 rounds to 32768 and throws. The
    // negated test also rejects NaN, since every comparison with NaN is false.
    const double r = roundEven(v);
    if (!(r >= -32768 && r <= 32767)) throw PrintError(QStringLiteral("オーバーフローしました"), 6);
    return static_cast<qint16>(r);
}

double divide(double a, double b) {
    // Only an exact zero throws; a tiny divisor still divides.
    if (b == 0) throw PrintError(QStringLiteral("0 で除算しました"), 11);
    return a / b;
}

QStringList chars(const QString& text) { return tavro::textChars(text); }

// Leading and trailing half-width blanks removed.
QString trimBlanks(const QString& text) {
    // b and e close in from both ends. Only U+0020 counts as a blank, so full-width spaces and
    // tabs stay.
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == u' ') ++b;
    while (e > b && text.at(e - 1) == u' ') --e;
    return text.mid(b, e - b);
}

// Font size in points of a length in twips, rounded; set on the target only when it differs.
void sizeFromTwips(PrintTarget& target, double twips) {
    // Example: 240 twips gives 12 points. When the size is already equal, the target is left
    // untouched.
    const double size = roundEven(puf_TwipToPt(twips));
    if (size != target.FontSize()) target.setFontSize(size);
}

void printAt(PrintTarget& target, double x, double y, const QString& text) {
    target.CurrentX = x;
    target.CurrentY = y;
    target.Print(text);
}

// Prints the characters one by one from (x, y), each (dx, dy) on from the one before.
void printStepped(PrintTarget& target, const QStringList& cs, double x, double y, double dx,
                  double dy) {
    // Example: x=0 and dx=200 print three characters at 0, 200 and 400.
    for (const QString& c : cs) {
        printAt(target, x, y, c);
        x += dx;
        y += dy;
    }
}

double v(const QVariant& value) { return value.toDouble(); }

}  // namespace

// ---- conversions ----

double puf_MmToTwip(double mm) { return mm * 567 / 10; }
// The inverse of puf_MmToTwip: 567 twips gives 10 mm.
double puf_TwipToMm(double twips) { return twips * 10 / 567; }

double puf_TwipToPt(double twips, qint16 n) {
    // The twips are divided by n first, and an n of zero is taken as 1 instead of dividing by
    // zero. Example: 480 twips with n=2 gives 480/2/20 = 12 points.
    if (n == 0) n = 1;
    return twips / n / 20;
}

// The inverse of puf_TwipToPt for any nonzero n: 12 points with n=2 gives 480 twips.
double puf_PtToTwip(double points, qint16 n) { return points * 20 * n; }

// Variant forms of the mm/twip conversions, used by the helpers with a V suffix.
QVariant puf_MmToTwipV(const QVariant& mm) { return puf_MmToTwip(mm.toDouble()); }
QVariant puf_TwipToMmV(const QVariant& twips) { return puf_TwipToMm(twips.toDouble()); }

// ---- text ----

void pus_PrnText(PrintTarget& target, const typMmRect& box, const QString& text, double scale) {
    // The box height becomes the font size. A 5 mm box is 283.5 twips, or 14.175 points, which
    // rounds to 14 at scale 1.
    const double h = puf_MmToTwip(box.Height);
    const double size = roundEven(puf_TwipToPt(h * scale));
    // A non-positive scaled height, or a size that rounds to zero, prints nothing and leaves the
    // font unchanged.
    if (h * scale <= 0 || size <= 0) return;
    target.setFontSize(size);
    // The position is scaled as well as the size, so scale shrinks or grows the whole layout.
    printAt(target, puf_MmToTwip(box.Left) * scale, puf_MmToTwip(box.Top) * scale, text);
}

void pus_PrnTextBox(PrintTarget& target, const typMmRect& box, const QString& text) {
    // Here the box width, not its height, sets the font size; the height is unused.
    sizeFromTwips(target, puf_MmToTwip(box.Width));
    printAt(target, puf_MmToTwip(box.Left), puf_MmToTwip(box.Top), text);
}

void pus_PrnTextAt(PrintTarget& target, const typMmPoint& point, const QString& text) {
    printAt(target, puf_MmToTwip(point.X), puf_MmToTwip(point.Y), text);
}

// x and y are taken as twips and passed straight through.
void pus_PrnTextAtTwip(PrintTarget& target, double x, double y, const QString& text) {
    printAt(target, x, y, text);
}

namespace {
// The characters of a text of two or more; an empty text prints nothing and a single character
// goes to pus_PrnTextBox (both give an empty list).
QStringList severalChars(PrintTarget& target, const typMmRect& box, const QString& text) {
    QStringList cs = chars(text);
    // A single character is printed here, sized from the box width.
    if (cs.size() == 1) pus_PrnTextBox(target, box, text);
    if (cs.size() <= 1) cs.clear();
    return cs;
}
}  // namespace

// Height of a vertical run: each character counts the height of the first plus gap, with no gap
// after the last. Example: 3 characters of 200 twips with gap 20 give 3*220-20 = 640. An empty
// text multiplies by zero and gives -gap.
double puf_TateTextHeight(PrintTarget& target, const QString& text, double gap) {
    const QStringList cs = chars(text);
    const double h = target.TextHeight(cs.isEmpty() ? QString() : cs.first());
    return cs.size() * (h + gap) - gap;
}

void pus_PrnTextTate(PrintTarget& target, const typMmRect& box, const QString& text) {
    const QStringList cs = severalChars(target, box, text);
    if (cs.isEmpty()) return;
    // The size is set only after severalChars, which sizes a single character itself through
    // pus_PrnTextBox.
    sizeFromTwips(target, puf_MmToTwip(box.Width));
    // The step is the TextHeight of the whole text, measured at the size just set.
    printStepped(target, cs, puf_MmToTwip(box.Left), puf_MmToTwip(box.Top), 0,
                 target.TextHeight(text));
}

void pus_PrnTextTateFit(PrintTarget& target, const typMmRect& box, const QString& text) {
    const QStringList cs = severalChars(target, box, text);
    if (cs.isEmpty()) return;
    sizeFromTwips(target, puf_MmToTwip(box.Width));
    const double n = cs.size();
    double H = puf_MmToTwip(box.Height);
    const double C = puf_TateTextHeight(target, text, 0);
    // H is raised to the natural height of the run, so the computed step never packs characters
    // closer than in that natural run.
    if (H < C) H = C;
    const double h = target.TextHeight(text);
    // Spreads the spare height so the last character ends at the bottom. With H=1000, n=4 and
    // h=200, step = 250 + 50/3 ≈ 266.7, which puts the last top at 800 = H - h. n is at least 2
    // here, so n-1 is never zero.
    const double step = H / n + (H / n - h) / (n - 1);
    printStepped(target, cs, puf_MmToTwip(box.Left), puf_MmToTwip(box.Top), 0, step);
}

void pus_PrnNumData(PrintTarget& target, const typMmRect& box, const QString& text, double scale,
                    qint16 mode, qint16 cells) {
    // Only half-width blanks are trimmed before splitting into characters.
    const QStringList cs = chars(trimBlanks(text));
    const qsizetype n = cs.size();
    // The font size changes for every mode, but only mode 1 prints anything.
    target.setFontSize(roundEven(puf_TwipToPt(puf_MmToTwip(box.Height) * scale)));
    // Each cell is as wide as the digit 9 at this size.
    const double w = target.TextWidth(QStringLiteral("9"));
    const double x0 = puf_MmToTwip(box.Left) * scale;
    const double y = puf_MmToTwip(box.Top) * scale;
    // Example: with cells=5 and text "123", 3 goes to x0+4w, 2 to x0+3w and 1 to x0+2w.
    if (mode != 1) return;
    // Right-aligned over the cells; an amount with more characters than cells runs on to the
    // left of the first cell rather than being lost.
    for (qsizetype i = 1; i <= n; ++i) printAt(target, x0 + w * (cells - i), y, cs.at(n - i));
}

// ---- text inside its place ----

namespace {

// Prints fitted lines from (x, y) within a width, one line step apart; a single line made smaller
// stands in the middle of the line it was meant for.
double printFitted(PrintTarget& target, const tavro::FittedText& f, double x, double y, double width, qint16 align) {
    // The size and line step before shrinking are kept, to restore the size afterwards and to
    // centre a single shrunk line.
    const double meant = target.FontSize();
    const double meantStep = target.TextHeight(QString());
    if (f.shrunk) target.setFontSize(f.points);
    const double step = target.TextHeight(QString());
    // Example: with a meant step of 300 and a shrunk step of 200, the line starts 50 lower.
    double top = f.lines.size() == 1 && f.shrunk ? y + (meantStep - step) / 2 : y;
    for (const QString& line : f.lines) {
        double left = x;
        // align 1 right-aligns, 2 centres, and any other value leaves lines at x.
        if (align == 1) left += width - target.TextWidth(line);
        if (align == 2) left += (width - target.TextWidth(line)) / 2;
        printAt(target, left, top, line);
        top += step;
    }
    if (f.shrunk) target.setFontSize(meant);
    // Returns the height used, in mm, which is at least one unshrunk line step even when there are
    // no lines.
    return puf_TwipToMm(std::max(top - y, meantStep));
}

// Vertical lines (columns) of a fitted text: one character under the other, the first column on
// the right; columns that fit the box stand in its middle, more run left from its right edge.
void printColumns(PrintTarget& target, const tavro::FittedText& f, const typMmRect& box) {
    // The size is restored at the end. em serves as both the column width and the character step.
    const double meant = target.FontSize();
    target.setFontSize(f.points);
    const double em = target.TextHeight(QString());
    const double left = puf_MmToTwip(box.Left), width = puf_MmToTwip(box.Width);
    const double block = em * static_cast<double>(f.lines.size());
    // Example: left 0, width 1000, two columns with em 300: the block of 600 fits, the right edge
    // is at 800, and the columns start at 500 and 200.
    const double right = block <= width ? left + (width + block) / 2 : left + width;
    for (qsizetype i = 0; i < f.lines.size(); ++i)
        printStepped(target, chars(f.lines.at(i)), right - em * static_cast<double>(i + 1), puf_MmToTwip(box.Top), 0, em);
    target.setFontSize(meant);
}

// A place dimension of 0 or less falls back to the box's.
tavro::FittedText fitColumn(PrintTarget& target, const typMmRect& box, const QString& text, const typMmPlace& place) {
    return tavro::fitTateOn(target, text, target.FontSize(), puf_MmToTwip(place.Height > 0 ? place.Height : box.Height),
                            puf_MmToTwip(place.Width > 0 ? place.Width : box.Width));
}

}  // namespace

// Returns the printed height in mm, or 0 when nothing is printed.
double pus_PrnTextIn(PrintTarget& target, const typMmRect& box, const QString& text, double scale,
                     const typMmPlace& place, qint16 align) {
    const double h = puf_MmToTwip(box.Height);
    const double size = roundEven(puf_TwipToPt(h * scale));
    // Without a place width, the text prints unfitted through pus_PrnText.
    if (place.Width <= 0) {
        pus_PrnText(target, box, text, scale);
        return h * scale > 0 && size > 0 ? puf_TwipToMm(target.TextHeight(text)) : 0;
    }
    if (h * scale <= 0 || size <= 0) return 0;
    target.setFontSize(size);
    const double width = puf_MmToTwip(place.Width) * scale;
    const tavro::FittedText f =
        tavro::fitTextOn(target, text, size, width, puf_MmToTwip(std::max(place.Height, box.Height)) * scale);
    return printFitted(target, f, puf_MmToTwip(box.Left) * scale, puf_MmToTwip(box.Top) * scale, width, align);
}

double pus_PrnTextAtIn(PrintTarget& target, const typMmPoint& point, const QString& text, const typMmPlace& place,
                       qint16 align) {
    // Without a place width, the text prints at the current font size, and the height returned is
    // that of the text.
    if (place.Width <= 0) {
        pus_PrnTextAt(target, point, text);
        return puf_TwipToMm(target.TextHeight(text));
    }
    const double width = puf_MmToTwip(place.Width);
    // Fits at the target's current font size; no size is taken from a box here.
    const tavro::FittedText f = tavro::fitTextOn(target, text, target.FontSize(), width, puf_MmToTwip(place.Height));
    return printFitted(target, f, puf_MmToTwip(point.X), puf_MmToTwip(point.Y), width, align);
}

namespace {
// A column that fits its length prints as `plain` prints it; a longer one is fitted.
void tateIn(PrintTarget& target, const typMmRect& box, const QString& text, const typMmPlace& place,
            void (*plain)(PrintTarget&, const typMmRect&, const QString&), double size = 1) {
    // Empty text and single characters go straight to plain.
    if (chars(text).size() >= 2) {
        // size scales the width-based font size: a 10 mm box at 0.5 gives 283.5 twips, or about 14
        // points.
        sizeFromTwips(target, puf_MmToTwip(box.Width) * size);
        const tavro::FittedText f = fitColumn(target, box, text, place);
        // An unshrunk fit at full size keeps the plain layout. A shrunk fit, or any size below 1,
        // prints the fitted columns.
        if (f.shrunk || size < 1) {
            printColumns(target, f, box);
            return;
        }
    }
    plain(target, box, text);
}
}  // namespace

void pus_PrnTextTateIn(PrintTarget& target, const typMmRect& box, const QString& text, const typMmPlace& place,
                       double size) {
    tateIn(target, box, text, place, pus_PrnTextTate, size);
}

void pus_PrnTextTateFitIn(PrintTarget& target, const typMmRect& box, const QString& text, const typMmPlace& place) {
    tateIn(target, box, text, place, pus_PrnTextTateFit);
}

typTateFit puf_TateFit(PrintTarget& target, const typMmRect& box, const QString& text, const typMmPlace& place,
                       double size) {
    // With fewer than two characters, a value-initialised typTateFit is returned.
    if (chars(text).size() < 2) return {};
    // The font size is measured and then put back, so this only reports a fit and prints nothing.
    const double before = target.FontSize();
    sizeFromTwips(target, puf_MmToTwip(box.Width) * size);
    const double meant = target.FontSize();
    const tavro::FittedText f = fitColumn(target, box, text, place);
    target.setFontSize(before);
    // Example: 10 points shrunk to 8 gives 0.8. The ratio is 1 when nothing shrank or the intended
    // size is 0. The second member is true when nothing was cut.
    return {f.shrunk && meant > 0 ? f.points / meant : 1, !f.cut};
}

void pus_PrnTextPitch(PrintTarget& target, const typMmRect& box, const QString& text) {
    const QStringList cs = severalChars(target, box, text);
    if (cs.isEmpty()) return;
    // The size comes from the last character's height at the current font, not from the box. The
    // characters then step by that character's width.
    sizeFromTwips(target, target.TextHeight(cs.last()));
    printStepped(target, cs, puf_MmToTwip(box.Left), puf_MmToTwip(box.Top),
                 target.TextWidth(cs.last()), 0);
}

void pus_PrnTextSpread(PrintTarget& target, const typMmRect& box, const QString& text) {
    const QStringList cs = severalChars(target, box, text);
    if (cs.isEmpty()) return;
    sizeFromTwips(target, target.TextHeight(cs.last()));
    // The first character starts at the left edge and the last ends at the right. Example: width
    // 2000, last character 200 wide, 4 characters: step 600, starts at 0, 600, 1200 and 1800.
    const double step = (puf_MmToTwip(box.Width) - target.TextWidth(cs.last())) / (cs.size() - 1);
    printStepped(target, cs, puf_MmToTwip(box.Left), puf_MmToTwip(box.Top), step, 0);
}

// ---- lines, boxes, pictures ----

QColor puf_PaletteColor(qint16 index) {
    static const QColor palette[16] = {
        {0, 0, 0},     {0, 0, 128},     {0, 128, 0},   {0, 128, 128},
        {128, 0, 0},   {128, 0, 128},   {128, 128, 0}, {192, 192, 192},
        {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},   {255, 0, 255},   {255, 255, 0}, {255, 255, 255}};
    if (index < 0 || index > 15)
        throw PrintError(QStringLiteral("色番号 %1 は 0 から 15 の範囲にありません").arg(index), 5);
    return palette[index];
}

QColor puf_ColorValue(qint32 value) {
    // value packs red in the low byte, then green, then blue: 0x0000FF is red and 0xFF0000 is
    // blue.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

static void lineBox(PrintTarget& target, double x1, double y1, double x2, double y2,
                    const QColor& lineColour, qint16 colour, qint16 kind) {
    // All four values become twips. For kind 0 they are the two end points; for boxes they are
    // opposite corners.
    x1 = puf_MmToTwip(x1), y1 = puf_MmToTwip(y1), x2 = puf_MmToTwip(x2), y2 = puf_MmToTwip(y2);
    switch (kind) {
    case 0: target.Line(x1, y1, x2, y2, lineColour); break;
    case 1: target.Box(x1, y1, x2, y2, puf_PaletteColor(colour)); break;
    case 2: target.FillBox(x1, y1, x2, y2, puf_PaletteColor(colour)); break;
    // Any other kind draws nothing.
    default: break;
    }
}

void pus_PrnLineBox(PrintTarget& target, const typMmRect& rect, qint16, qint16, qint16 colour,
                    qint16 kind) {
    // Width and Height are passed as the second point, not as sizes. Lines use the fore colour;
    // boxes use the palette entry.
    lineBox(target, rect.Left, rect.Top, rect.Width, rect.Height, target.ForeColor, colour, kind);
}

void pus_PrnLineBoxXY(PrintTarget& target, double x1, double y1, double x2, double y2, qint16,
                      qint16, qint16 colour, qint16 kind) {
    // colour does double duty: a packed value for a line, and a palette index for boxes, where
    // values above 15 throw.
    lineBox(target, x1, y1, x2, y2, puf_ColorValue(colour), colour, kind);
}

void pus_PrnPicture(const QImage& source, PrintTarget& target, const typMmRect& box,
                    const QString& unit) {
    // The unit is case-insensitive; any unit other than MM or TWIP draws nothing.
    const QString u = unit.toUpper();
    if (u == QLatin1String("MM")) {
        target.PaintPicture(source, puf_MmToTwip(box.Left), puf_MmToTwip(box.Top),
                            puf_MmToTwip(box.Width), puf_MmToTwip(box.Height));
    } else if (u == QLatin1String("TWIP")) {
        // TWIP takes the box values as already in twips.
        target.PaintPicture(source, box.Left, box.Top, box.Width, box.Height);
    }
}

void pus_PrnPicture(const PictureBox& source, PrintTarget& target, const typMmRect& box,
                    const QString& unit) {
    pus_PrnPicture(source.Picture, target, box, unit);
}

// ---- preview ----

void pus_SetPrnPreview(PictureBox& preview, double scale) {
    tavro::PrinterObject& prn = tavro::printer();
    // Stores the printer page size in the globals and sizes the preview to that page times scale,
    // with a fixed left of 100 and a scale origin of 0,0.
    g_PageH = prn.ScaleHeight();
    g_PageW = prn.ScaleWidth();
    preview.setHeight(g_PageH * scale);
    preview.setWidth(g_PageW * scale);
    preview.setLeft(100);
    preview.setScaleHeight(g_PageH * scale);
    preview.setScaleWidth(g_PageW * scale);
    preview.ScaleLeft = 0;
    preview.ScaleTop = 0;
}

typMmRect puf_PreviewBox(const typMmRect& box, double scale) {
    // Shifts the box 3 mm up and left, then scales it: Left 13 at scale 2 becomes 20.
    return {(box.Left - 3) * scale, (box.Top - 3) * scale, box.Width * scale, box.Height * scale};
}

typMmRect puf_PreviewLine(const typMmRect& rect, double scale) {
    // Unlike puf_PreviewBox, Width and Height are also shifted by 3, because they hold the line's
    // second point.
    return {(rect.Left - 3) * scale, (rect.Top - 3) * scale, (rect.Width - 3) * scale,
            (rect.Height - 3) * scale};
}

// ---- colours, screens, controls ----

QColor puf_ColorByIndex(qint16 index) {
    // A separate colour set from puf_PaletteColor. Index 8 follows the application's button
    // colour, and unlisted indexes such as 17 to 23 give black without an error.
    switch (index) {
    case 0: return QColor(0, 0, 0);
    case 1: return QColor(0, 0, 255);
    case 2: return QColor(0, 255, 0);
    case 3: return QColor(0, 255, 255);
    case 4: return QColor(255, 0, 0);
    case 5: return QColor(255, 0, 255);
    case 6: return QColor(255, 255, 0);
    case 7:
    case 15: return QColor(255, 255, 255);
    case 8: return QApplication::palette().color(QPalette::Button);
    case 9: return QColor(128, 128, 255);
    case 10: return QColor(128, 255, 128);
    case 11: return QColor(128, 255, 255);
    case 12: return QColor(255, 128, 128);
    case 13: return QColor(255, 128, 255);
    case 14: return QColor(255, 255, 128);
    case 16: return QColor(192, 192, 192);
    case 24: return QColor(128, 128, 128);
    default: return QColor(0, 0, 0);
    }
}

qint16 puf_ScreenDpiKind() {
    // The tolerance absorbs floating-point error in the twips-per-pixel value.
    const double t = tavro::twipsPerPixelX();
    if (std::abs(t - 12) < 1e-9) return 1;
    if (std::abs(t - 15) < 1e-9) return 2;
    return 3;
}

void pus_MoveToMm(QWidget& control, double left, double top, double width, double height, qint16) {
    // Millimetres go to twips and then to pixels on each axis, rounded. The last parameter is
    // ignored.
    const double px = tavro::twipsPerPixelX(), py = tavro::twipsPerPixelY();
    control.setGeometry(qRound(puf_MmToTwip(left) / px), qRound(puf_MmToTwip(top) / py),
                        qRound(puf_MmToTwip(width) / px), qRound(puf_MmToTwip(height) / py));
}

void pus_MoveToMmBox(QWidget& control, const typMmRect& box, qint16 fontSize) {
    pus_MoveToMm(control, box.Left, box.Top, box.Width, box.Height, fontSize);
}

double puf_NearestStdSize(double value) {
    static const double sizes[] = {1.5,   2.25,  3,     4.5,   6,     6.75,  8.25,
                                   9.75,  11.25, 13.5,  15,    16.5,  18,    18.75,
                                   20.25, 21.75, 23.25, 25.5,  28.5,  30,    35.25,
                                   40.5,  45.75, 51,    61.5};
    // The starting 9.75 is replaced on the first pass, since any finite difference beats the
    // starting difference.
    double best = 9.75;
    double bestDiff = 99999999;
    // The strict < keeps the earlier size on a tie: 2.625 lies midway between 2.25 and 3 and gives
    // 2.25.
    for (double s : sizes) {
        const double d = std::abs(value - s);
        if (d < bestDiff) {
            best = s;
            bestDiff = d;
        }
        // A near-exact match ends the search early.
        if (d < 0.0001) break;
    }
    return best;
}

void pus_SetCharGrid(double columns, double rows) {
    tavro::PrinterObject& prn = tavro::printer();
    g_PageW = prn.ScaleWidth();
    g_PageH = prn.ScaleHeight();
    // "A" is measured in the printer's current font.
    g_CharH = prn.TextHeight(QStringLiteral("A"));
    g_CharW = prn.TextWidth(QStringLiteral("A"));
    // The pitch spreads the leftover page so the last row ends at the page edge. Page 10000,
    // character 200, 5 rows: 200 + 9000/4 = 2450. A single row or column divides by zero and
    // throws.
    g_PitchY = g_CharH + divide(g_PageH - g_CharH * rows, rows - 1);
    g_PitchX = g_CharW + divide(g_PageW - g_CharW * columns, columns - 1);
    // The font is set one point below the row pitch: 2450 twips is 122.5 points, minus 1 is 121.5,
    // which rounds to 122. Measurements taken after this use the new size.
    prn.setFontSize(roundEven(puf_TwipToPt(g_PitchY) - 1));
}

// ---- pictures ----

void pus_CopyPicture(PictureBox& source, PictureBox& destination) {
    // Stretches the source over the destination's whole scale area.
    destination.PaintPicture(source.image(), destination.ScaleLeft, destination.ScaleTop,
                             destination.ScaleWidth(), destination.ScaleHeight());
}

void pus_GetScaleSize(const PrintTarget& object, qint16& width, qint16& height) {
    // Throws when a scale size falls outside the 16-bit range.
    width = toInt16(object.ScaleWidth());
    height = toInt16(object.ScaleHeight());
}

void pus_SetInnerSize(PictureBox& box, qint16 width, qint16 height) {
    const QSize in = box.innerPixels();
    // The border in twips is the outer size minus the inner pixels converted to twips. Adding it
    // back makes the inner area width by height.
    const double bw = roundEven(box.Width() - in.width() * tavro::twipsPerPixelX());
    const double bh = roundEven(box.Height() - in.height() * tavro::twipsPerPixelY());
    box.setWidth(width + bw);
    box.setHeight(height + bh);
}

namespace {

// Scales the source by the smaller ratio and centres it along the other axis.
float fit(qint16 areaW, qint16 areaH, qint16 srcW, qint16 srcH, bool guards, qint16* flag) {
    // A zero source side throws before any division. A zero area is allowed and gives a zero size.
    if (srcH == 0 || srcW == 0) throw PrintError(QStringLiteral("0 で除算しました"), 11);
    const float rh = static_cast<float>(areaH) / static_cast<float>(srcH);
    const float rw = static_cast<float>(areaW) / static_cast<float>(srcW);
    // The smaller ratio wins so the whole source fits. Example: area 1000x1000, source 500x250: rw
    // 2 < rh 4, giving 1000x500 at Y 250.
    if (rh > rw) {
        g_PicW = toInt16(srcW * rw);
        g_PicH = toInt16(srcH * rw);
        // With guards, an offset is computed only when the fitted side is smaller than the area;
        // otherwise it is 0.
        g_PicY = (!guards || g_PicH < areaH) ? toInt16((areaH - g_PicH) / 2.0) : 0;
        g_PicX = 0;
        if (flag) *flag = 1;
        return rw;
    }
    g_PicW = toInt16(srcW * rh);
    g_PicH = toInt16(srcH * rh);
    g_PicX = (!guards || g_PicW < areaW) ? toInt16((areaW - g_PicW) / 2.0) : 0;
    g_PicY = 0;
    if (flag) *flag = 0;
    return rh;
}

}  // namespace

float puf_FitPicture(PictureBox& target, PictureBox& source) {
    // Stores the inputs in the globals and leaves the result in g_PicX to g_PicH for
    // pus_PaintFitted.
    g_PicAreaW = toInt16(target.ScaleWidth());
    g_PicAreaH = toInt16(target.ScaleHeight());
    g_PicSrcW = toInt16(source.ScaleWidth());
    g_PicSrcH = toInt16(source.ScaleHeight());
    return fit(g_PicAreaW, g_PicAreaH, g_PicSrcW, g_PicSrcH, true, nullptr);
}

float puf_FitPictureSize(qint16 areaW, qint16 areaH, qint16 srcW, qint16 srcH,
                         qint16& fittedToWidth) {
    // No guards here, and the picture globals are still overwritten.
    return fit(areaW, areaH, srcW, srcH, false, &fittedToWidth);
}

void pus_PaintFitted(PictureBox& target, const QImage& picture) {
    // Clears the target, then draws at the rectangle from the last fit.
    target.Cls();
    target.PaintPicture(picture, g_PicX, g_PicY, g_PicW, g_PicH);
}

// ---- top-first positioning ----

void pus_SetPrnPosYX(PrintTarget& target, double top, double left) {
    // Arguments come top first, then left, and are stored as twips.
    target.CurrentX = puf_MmToTwip(left);
    target.CurrentY = puf_MmToTwip(top);
}

void pus_PutTextYX(PrintTarget& target, double top, double left, const QString& text) {
    pus_SetPrnPosYX(target, top, left);
    // The text is output through setText here, not Print.
    target.setText(text);
}

void pus_PutTextCenterX(PrintTarget& target, double top, double left, const QString& text,
                        double width) {
    // Example: width 30 with a text 10 mm wide gives left + 10.
    pus_PutTextYX(target, top, left + (width - puf_TwipToMm(target.TextWidth(text))) / 2, text);
}

void pus_PutTextCenterY(PrintTarget& target, double top, double left, const QString& text,
                        double height) {
    pus_PutTextYX(target, top + height / 2 - puf_TwipToMm(target.TextHeight(text)) / 2, left, text);
}

void pus_PutTextSpreadX(PrintTarget& target, double top, double left, const QString& text,
                        double width) {
    const QStringList cs = chars(text);
    // A single character is centred instead of spread. With two or more, the first starts at left
    // and the last ends at left + width.
    if (cs.size() == 1) {
        pus_PutTextCenterX(target, top, left, text, width);
        return;
    }
    if (cs.isEmpty()) return;
    const double step = (width - puf_TwipToMm(target.TextWidth(cs.last()))) / (cs.size() - 1);
    for (qsizetype i = 0; i < cs.size(); ++i) pus_PutTextYX(target, top, left + step * i, cs.at(i));
}

void pus_SetPrnPosV(PrintTarget& target, double top, double left) {
    // Same as pus_SetPrnPosYX, but through the QVariant conversions.
    target.CurrentX = v(puf_MmToTwipV(left));
    target.CurrentY = v(puf_MmToTwipV(top));
}

void pus_PutTextV(PrintTarget& target, double top, double left, const QString& text) {
    pus_SetPrnPosV(target, top, left);
    target.setText(text);
}

void pus_PutTextCenterXV(PrintTarget& target, double top, double left, const QString& text,
                         double width) {
    pus_PutTextV(target, top, left + (width - v(puf_TwipToMmV(target.TextWidth(text)))) / 2, text);
}

void pus_PutTextCenterYV(PrintTarget& target, double top, double left, const QString& text,
                         double height) {
    pus_PutTextV(target, top + height / 2 - v(puf_TwipToMmV(target.TextHeight(text))) / 2, left,
                 text);
}

void pus_PutTextSpreadXV(PrintTarget& target, double top, double left, const QString& text,
                         double width) {
    const QStringList cs = chars(text);
    if (cs.size() == 1) {
        pus_PutTextCenterXV(target, top, left, text, width);
        return;
    }
    if (cs.isEmpty()) return;
    const double step = (width - v(puf_TwipToMmV(target.TextWidth(cs.last())))) / (cs.size() - 1);
    for (qsizetype i = 0; i < cs.size(); ++i) pus_PutTextV(target, top, left + step * i, cs.at(i));
}

void pus_PutTextCenterV(PrintTarget& target, double top, double left, const QString& text,
                        double height, double width) {
    const double th = v(puf_TwipToMmV(target.TextHeight(text)));
    const double tw = v(puf_TwipToMmV(target.TextWidth(text)));
    pus_PutTextV(target, top + (height - th) / 2, left + (width - tw) / 2, text);
}

void pus_PutTextSpreadYV(PrintTarget& target, double top, double left, const QString& text,
                         double height) {
    const QStringList cs = chars(text);
    if (cs.size() == 1) {
        pus_PutTextCenterYV(target, top, left, text, height);
        return;
    }
    if (cs.isEmpty()) return;
    // The vertical counterpart: the last character ends at top + height.
    const double step = (height - v(puf_TwipToMmV(target.TextHeight(cs.last())))) / (cs.size() - 1);
    for (qsizetype i = 0; i < cs.size(); ++i) pus_PutTextV(target, top + step * i, left, cs.at(i));
}

namespace {
void lineIn(PrintTarget& target, double y1, double x1, double y2, double x2, const QColor& c) {
    // The arguments arrive y before x and are reordered x first for Line.
    target.Line(v(puf_MmToTwipV(x1)), v(puf_MmToTwipV(y1)), v(puf_MmToTwipV(x2)),
                v(puf_MmToTwipV(y2)), c);
}

void boxIn(PrintTarget& target, double top, double left, double height, double width,
           const QColor& c) {
    // Four separate lines, clockwise from the top-left corner.
    lineIn(target, top, left, top, left + width, c);
    lineIn(target, top, left + width, top + height, left + width, c);
    lineIn(target, top + height, left + width, top + height, left, c);
    lineIn(target, top + height, left, top, left, c);
}

void fillIn(PrintTarget& target, double top, double left, double height, double width,
            const QColor& c) {
    target.FillBox(v(puf_MmToTwipV(left)), v(puf_MmToTwipV(top)), v(puf_MmToTwipV(left + width)),
                   v(puf_MmToTwipV(top + height)), c);
}

double cornerRadius(double height, double width) {
    // Radius in mm: a quarter of the height when the height is below 0.1, else 0.05, and a quarter
    // of the width when the width is under twice that. Example: height 0.08 gives 0.02.
    double r = height < 0.1 ? height / 4 : 0.05;
    if (width < 2 * r) r = width / 4;
    return r;
}

void roundEdges(PrintTarget& target, double top, double left, double height, double width,
                double r, const QColor& c) {
    // The straight parts stop r short of each corner, where the arcs join them.
    lineIn(target, top, left + r, top, left + width - r, c);
    lineIn(target, top + r, left + width, top + height - r, left + width, c);
    lineIn(target, top + height, left + width - r, top + height, left + r, c);
    lineIn(target, top + height - r, left, top + r, left, c);
}

void corners(PrintTarget& target, double top, double left, double height, double width, double r,
             qint32 colour, bool filled) {
    // Both arc helpers share a signature, so one pointer picks filled or outline.
    auto arc = filled ? pus_FillArcYX : pus_ArcYX;
    arc(target, top + r, left + width - r, r, colour, 0, 90);
    arc(target, top + r, left + r, r, colour, 90, 180);
    arc(target, top + height - r, left + r, r, colour, 180, 270.99);
    arc(target, top + height - r, left + width - r, r, colour, 270.99, 359.99);
}
}  // namespace

void pus_LineYX(PrintTarget& target, double y1, double x1, double y2, double x2) {
    lineIn(target, y1, x1, y2, x2, target.ForeColor);
}

void pus_BoxYX(PrintTarget& target, double top, double left, double height, double width) {
    boxIn(target, top, left, height, width, target.ForeColor);
}

void pus_FillBoxYX(PrintTarget& target, double top, double left, double height, double width,
                   qint16, qint32 colour) {
    fillIn(target, top, left, height, width, puf_ColorValue(colour));
}

void pus_RuledTable(PrintTarget& target, double top, double left, double rowHeight, double width,
                    qint16 rows, qint16 columnRules, const std::vector<double>& ruleOffsets) {
    // The full height is rows times rowHeight.
    const double height = rows * rowHeight;
    // The outer box is drawn at width 3 and the inner rules at 1, and DrawWidth stays 1
    // afterwards.
    target.DrawWidth = 3;
    pus_BoxYX(target, top, left, height, width);
    target.DrawWidth = 1;
    for (int r = 1; r < rows; ++r)
        pus_LineYX(target, top + r * rowHeight, left, top + r * rowHeight, left + width);
    for (int c = 1; c <= columnRules; ++c) {
        // Each column rule needs an offset. With fewer offsets than columnRules, this throws after
        // the earlier rules are drawn.
        if (c > static_cast<int>(ruleOffsets.size()))
            throw PrintError(QStringLiteral("インデックスが有効範囲にありません"), 9);
        const double x = left + ruleOffsets[c - 1];
        pus_LineYX(target, top, x, top + height, x);
    }
}

void pus_RoundBox(PrintTarget& target, double top, double left, double height, double width,
                  qint32 colour) {
    const double r = cornerRadius(height, width);
    // A radius under 0.01 draws a square box in the fore colour, and colour is then unused.
    if (r < 0.01) {
        pus_BoxYX(target, top, left, height, width);
        return;
    }
    target.DrawStyle = 0;
    corners(target, top, left, height, width, r, colour, false);
    roundEdges(target, top, left, height, width, r, puf_ColorValue(colour));
}

void pus_FillRoundBox(PrintTarget& target, double top, double left, double height, double width,
                      qint16 unused, qint32 colour) {
    // DrawWidth is restored on both paths.
    const int widthBefore = target.DrawWidth;
    const double r = cornerRadius(height, width);
    if (r < 0.01) {
        pus_BoxYX(target, top, left, height, width);
        // The fill is drawn after the outline, in the packed colour.
        pus_FillBoxYX(target, top, left, height, width, unused, colour);
    } else {
        const QColor c = puf_ColorValue(colour);
        corners(target, top, left, height, width, r, colour, true);
        roundEdges(target, top, left, height, width, r, c);
        target.DrawWidth = 1;
        // Three strips cover the inside: left and right strips between the corners, and a
        // full-height middle strip. The filled arcs cover the corners.
        fillIn(target, top + r, left, height - 2 * r, r, c);
        fillIn(target, top, left + r, height, width - 2 * r, c);
        fillIn(target, top + r, left + width - r, height - 2 * r, r, c);
    }
    target.DrawWidth = widthBefore;
}

void pus_ArcYX(PrintTarget& target, double cy, double cx, double radius, qint32 colour,
               double startDeg, double endDeg) {
    // Arc takes x before y, and the radius is converted from mm like a coordinate.
    target.Arc(v(puf_MmToTwipV(cx)), v(puf_MmToTwipV(cy)), v(puf_MmToTwipV(radius)), startDeg,
               endDeg, puf_ColorValue(colour), false);
}

void pus_FillArcYX(PrintTarget& target, double cy, double cx, double radius, qint32 colour,
                   double startDeg, double endDeg) {
    target.Arc(v(puf_MmToTwipV(cx)), v(puf_MmToTwipV(cy)), v(puf_MmToTwipV(radius)), startDeg,
               endDeg, puf_ColorValue(colour), true);
}

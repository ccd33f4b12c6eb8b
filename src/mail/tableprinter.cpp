/*
 * Parses the header language into lines of font runs, then lays a grid out on pages and draws them
 * on a print target. The constructor parses the header and footer once. layOut must run before
 * pageCount or drawPage, because it sets the printed extent, the line count of each row, the
 * table's top and bottom, and the list of pages as pairs of row and column bands, all of which
 * drawPage reads. print calls layOut with the printer's scale size, then draws each page in turn
 * and either ends or kills the document.
 */
#include "mail/tableprinter.h"

#include <QPrinter>

#include <algorithm>
#include <cmath>

#include "platform/grid.h"
#include "platform/msgbox.h"
#include "print/drawmm.h"
#include "print/printer.h"
#include "print/printtarget.h"
#include "print/textfit.h"

namespace tavro {

namespace {

constexpr double kCellPadX = 40;   // twips between a cell's edge and its text
constexpr double kCellPadY = 30;
constexpr double kTableGap = 113;  // 2 mm between the header or footer and the table
constexpr int kGridPen = 2;        // device pixels
constexpr int kBorderPen = 6;

const QColor kShade(0xD4, 0xD0, 0xC8);  // heading cells, as the sheet shows them
const QColor kGridLine(0x80, 0x80, 0x80);

// The text between quotes at pos (pos at the opening quote; without one, up to the next slash);
// pos ends after it.
QString quoted(const QString& s, qsizetype& pos) {
    if (pos < s.size() && s[pos] == u'"') {
        const qsizetype end = s.indexOf(u'"', pos + 1);
        const qsizetype stop = end < 0 ? s.size() : end;
        QString v = s.mid(pos + 1, stop - pos - 1);
        pos = end < 0 ? s.size() : end + 1;
        return v;
    }
    qsizetype end = s.indexOf(u'/', pos);
    if (end < 0) end = s.size();
    QString v = s.mid(pos, end - pos);
    pos = end;
    return v;
}

// A 0/1 switch after a font code; a missing digit reads as on.
bool flag(const QString& s, qsizetype& pos) {
    // Only one digit is consumed, so "/fb0" turns bold off. In "/fbX" bold turns on and X is left
    // to be read as text.
    if (pos < s.size() && (s[pos] == u'0' || s[pos] == u'1')) return s[pos++] == u'1';
    return true;
}

void setFont(PrintTarget& t, const HeaderFont& f) {
    t.setFontName(f.name);
    t.setFontSize(f.size);
    t.setFontBold(f.bold);
    t.setFontItalic(f.italic);
    t.setFontUnderline(f.underline);
    t.setFontStrikethru(f.strikeout);
}

// The runs of a part as printed on a page: the page number filled in, runs of one font joined.
std::vector<HeaderRun> pageRuns(const std::vector<HeaderRun>& runs, int page) {
    // The page-number run becomes plain digits here, so it can merge with its neighbours. Example:
    // "Page " (font A), a page-number run (A) and " of" (A) on page 3 become one run, "Page 3 of".
    std::vector<HeaderRun> out;
    for (const HeaderRun& r : runs) {
        const QString text = r.pageNumber ? QString::number(page) : r.text;
        if (!out.empty() && out.back().font == r.font)
            out.back().text += text;
        else
            out.push_back({text, r.font, false});
    }
    return out;
}

// The tallest run across all three parts sets the line's height. A line without runs, such as the
// one between "/n/n", takes the height of the font in force where it ends.
double lineHeight(const HeaderLine& line) {
    double h = 0;
    bool any = false;
    for (const auto& part : line.parts)
        for (const HeaderRun& r : part) {
            h = std::max(h, twipLineHeight(r.font.qfont()));
            any = true;
        }
    return any ? h : twipLineHeight(line.font.qfont());
}

}  // namespace

QFont HeaderFont::qfont() const { return makePrintFont(name, size, bold, italic, underline, strikeout); }

std::vector<HeaderLine> parseHeader(const QString& spec, const HeaderFont& initial) {
    std::vector<HeaderLine> lines;
    HeaderFont cur = initial;
    // Both slots start as the initial font, so "/f1" before any "/fs1" returns to that font.
    HeaderFont kept[2] = {initial, initial};
    HeaderLine line;
    int part = HeaderLine::Left;
    // A trailing "/n" leaves started false, so "A/n" gives one line, not a second empty one. A
    // lone "/n" still gives one empty line.
    bool started = false;  // the line holds codes or text

    auto append = [&](const QString& text) {
        auto& runs = line.parts[part];
        // A page-number run never absorbs later text, so it stays a run of its own until pageRuns
        // fills it in.
        if (!runs.empty() && !runs.back().pageNumber && runs.back().font == cur)
            runs.back().text += text;
        else
            runs.push_back({text, cur, false});
    };

    qsizetype i = 0;
    while (i < spec.size()) {
        const QChar ch = spec[i];
        if (ch != u'/') {
            append(ch);
            started = true;
            ++i;
            continue;
        }
        // Set for codes as well, so a spec made only of codes, such as "/fb1", still yields a
        // line.
        started = true;
        // Past the end these are null QChars, which match no code, so a trailing slash is simply
        // dropped.
        const QChar c1 = i + 1 < spec.size() ? spec[i + 1] : QChar();
        const QChar c2 = i + 2 < spec.size() ? spec[i + 2] : QChar();
        if (c1 == u'/') {
            append(QStringLiteral("/"));
            i += 2;
        } else if (c1 == u'n') {
            // The font at the line's end gives an empty line its height in lineHeight.
            line.font = cur;
            lines.push_back(std::move(line));
            line = HeaderLine{};
            part = HeaderLine::Left;
            started = false;
            i += 2;
        } else if (c1 == u'l' || c1 == u'c' || c1 == u'r') {
            part = c1 == u'l' ? HeaderLine::Left : c1 == u'c' ? HeaderLine::Centre : HeaderLine::Right;
            i += 2;
        } else if (c1 == u'p') {
            line.parts[part].push_back({QString(), cur, true});
            i += 2;
        } else if (c1 == u'f' && (c2 == u'1' || c2 == u'2')) {
            cur = kept[c2 == u'1' ? 0 : 1];
            i += 3;
        } else if (c1 == u'f' && c2 == u's' && i + 3 < spec.size() && (spec[i + 3] == u'1' || spec[i + 3] == u'2')) {
            kept[spec[i + 3] == u'1' ? 0 : 1] = cur;
            i += 4;
        } else if (c1 == u'f' && (c2 == u'n' || c2 == u'z')) {
            // This skips the slash and the two code letters, so quoted starts at the opening quote
            // or at the bare value.
            i += 3;
            const QString v = quoted(spec, i);
            if (c2 == u'n') {
                cur.name = v;
            } else {
                bool ok = false;
                // The size changes only for a positive number, so "/fz\"x\"" or "/fz\"0\"" keeps
                // the size in force.
                const double size = v.trimmed().toDouble(&ok);
                if (ok && size > 0) cur.size = size;
            }
        } else if (c1 == u'f' && (c2 == u'b' || c2 == u'i' || c2 == u'u' || c2 == u'k')) {
            i += 3;
            const bool on = flag(spec, i);
            if (c2 == u'b') cur.bold = on;
            if (c2 == u'i') cur.italic = on;
            if (c2 == u'u') cur.underline = on;
            if (c2 == u'k') cur.strikeout = on;
        } else {
            // Only the slash is dropped; the next character is read as text on the following pass,
            // so "/x" prints x.
            ++i;  // a slash that starts no code
        }
    }
    if (started) {
        line.font = cur;
        lines.push_back(std::move(line));
    }
    return lines;
}

QString headerLiteral(const QString& text) {
    QString t = text;
    // Each slash becomes "//", which parseHeader reads back as one slash: "A/B" becomes "A//B".
    return t.replace(u'/', QStringLiteral("//"));
}

// ---- layout --------------------------------------------------------------------------------

TablePrinter::TablePrinter(const Grid& sheet, const HeaderFont& cellFont, TablePrintSettings settings)
    : m_sheet(sheet), m_cellFont(cellFont), m_set(std::move(settings)) {
    // The cell font is the starting font, so header text without font codes prints in the cell
    // font.
    m_header = parseHeader(m_set.header, m_cellFont);
    m_footer = parseHeader(m_set.footer, m_cellFont);
}

// A negative column width counts as zero, so the column takes no room and gets no shading.
double TablePrinter::colWidth(int c) const { return std::max(0, m_sheet.colWidth(c)); }

QString TablePrinter::cellText(int r, int c) const {
    QString text = m_sheet.textMatrix(r, c);
    // CRLF is replaced first so that the pair becomes one blank rather than two.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
}

int TablePrinter::linesOf(PrintTarget& measure, int r) const {
    // This is the text height of one line: the row height without the top and bottom padding.
    const double line = m_rowHeight - 2 * kCellPadY;
    for (int c = m_set.rowHeaders ? 0 : 1; c <= m_lastCol; ++c) {
        const double w = colWidth(c) - 2 * kCellPadX;
        const QString text = cellText(r, c);
        // Texts that fit at full size, and columns with no room left after padding, skip the
        // costlier fit.
        if (text.isEmpty() || w <= 0 || measure.TextWidth(text) <= w) continue;
        // Every column up to m_lastCol is measured, whatever page band it later falls in. A cut
        // result means the text does not fit one line even when shrunk.
        if (fitTextOn(measure, text, m_cellFont.size, w, line).cut) return 2;
    }
    return 1;
}

double TablePrinter::rowHeight(int r) const {
    // Rows outside m_rowLines, such as row 0 when column headings are off, count as one line.
    const int lines = r >= 0 && r < static_cast<int>(m_rowLines.size()) ? m_rowLines[static_cast<size_t>(r)] : 1;
    // Example: a one-line row of 300 with 30 of padding on each side leaves 240 for text, so a
    // two-line row is 300 + 240 = 540.
    return m_rowHeight + (lines - 1) * (m_rowHeight - 2 * kCellPadY);
}

QColor TablePrinter::ink(const QColor& c) const {
    if (m_set.color) return c;
    const int g = qGray(c.rgb());
    return QColor(g, g, g);
}

double TablePrinter::headerHeight(const std::vector<HeaderLine>& lines) const {
    double h = 0;
    for (const HeaderLine& l : lines) h += lineHeight(l);
    return h;
}

void TablePrinter::layOut(double pageWidth, double pageHeight) {
    m_pageW = pageWidth;
    m_pageH = pageHeight;
    m_pages.clear();

    // What prints: every row and column, or up to the last one holding a value.
    const int rows = m_sheet.rows(), cols = m_sheet.cols();
    m_lastRow = rows - 1;
    m_lastCol = cols - 1;
    if (m_set.useDataMax) {
        // The scan starts at 1, so heading texts do not widen the extent. With no values at all,
        // both stay 0 and no data row or column prints.
        m_lastRow = m_lastCol = 0;
        for (int r = 1; r < rows; ++r)
            for (int c = 1; c < cols; ++c)
                if (!m_sheet.textMatrix(r, c).isEmpty()) {
                    m_lastRow = std::max(m_lastRow, r);
                    m_lastCol = std::max(m_lastCol, c);
                }
    }

    m_rowHeight = twipLineHeight(m_cellFont.qfont()) + 2 * kCellPadY;
    // A row takes a second line where a text of it does not fit one even made smaller.
    RecordingTarget measure;
    setFont(measure, m_cellFont);
    m_rowLines.assign(static_cast<size_t>(m_lastRow + 1), 1);
    // Row 0 is measured only when column headings print; otherwise it stays at one line.
    for (int r = m_set.colHeaders ? 0 : 1; r <= m_lastRow; ++r) m_rowLines[static_cast<size_t>(r)] = linesOf(measure, r);
    const double headerH = headerHeight(m_header), footerH = headerHeight(m_footer);
    // The 2 mm gap is added only when there is a header or footer to separate.
    m_tableTop = m_set.marginTop + headerH + (headerH > 0 ? kTableGap : 0);
    m_tableBottom = pageHeight - m_set.marginBottom - footerH - (footerH > 0 ? kTableGap : 0);

    // Columns side by side as far as the width goes; a page takes at least one.
    const double roomW = pageWidth - m_set.marginLeft - m_set.marginRight -
                         (m_set.rowHeaders ? colWidth(0) : 0);
    std::vector<std::pair<int, int>> colBands;
    for (int c = 1; c <= m_lastCol;) {
        const int first = c;
        // The first column of a band is always taken, even when it alone is wider than the room.
        double used = colWidth(c++);
        while (c <= m_lastCol && used + colWidth(c) <= roomW) used += colWidth(c++);
        colBands.emplace_back(first, c - 1);
    }
    // With no data columns, one empty band still gives a page, so headings and header still print.
    if (colBands.empty()) colBands.emplace_back(1, 0);

    // Rows one under the other as far as the height goes; a page takes at least one.
    const double roomH = m_tableBottom - m_tableTop - (m_set.colHeaders ? rowHeight(0) : 0);
    std::vector<std::pair<int, int>> rowBands;
    for (int r = 1; r <= m_lastRow;) {
        const int first = r;
        double used = rowHeight(r++);
        while (r <= m_lastRow && used + rowHeight(r) <= roomH + 1e-6) used += rowHeight(r++);
        rowBands.emplace_back(first, r - 1);
    }
    if (rowBands.empty()) rowBands.emplace_back(1, 0);

    // Down first, then across.
    for (const auto& [c1, c2] : colBands)
        for (const auto& [r1, r2] : rowBands) m_pages.push_back({r1, r2, c1, c2});
}

// ---- drawing -------------------------------------------------------------------------------

void TablePrinter::drawHeader(PrintTarget& t, const std::vector<HeaderLine>& lines, double top, int page) const {
    const double left = m_set.marginLeft, right = m_pageW - m_set.marginRight;
    double y = top;
    for (const HeaderLine& line : lines) {
        const double h = lineHeight(line);
        for (int p = 0; p < 3; ++p) {
            const std::vector<HeaderRun> runs = pageRuns(line.parts[p], page);
            if (runs.empty()) continue;
            double w = 0;
            for (const HeaderRun& r : runs) w += twipTextWidth(r.font.qfont(), r.text);
            // Example: left 340, right 11000 and runs 2000 wide give a centred start of 340 +
            // (10660 − 2000) / 2 = 4670.
            double x = p == HeaderLine::Left ? left : p == HeaderLine::Centre ? left + (right - left - w) / 2 : right - w;
            for (const HeaderRun& r : runs) {
                const QString& text = r.text;
                const QFont f = r.font.qfont();
                setFont(t, r.font);
                t.CurrentX = x;
                // Each run is placed by its own font's height, so a smaller run sits on the same
                // bottom line as a taller one.
                t.CurrentY = y + h - twipLineHeight(f);  // runs of one line share their foot
                t.ForeColor = Qt::black;
                t.Print(text);
                x += twipTextWidth(f, text);
            }
        }
        y += h;
    }
}

void TablePrinter::drawCell(PrintTarget& t, int r, int c, double x, double y, double w, bool heading) const {
    const QString text = cellText(r, c);
    // A text with no width left after padding is skipped rather than drawn into a negative box.
    if (text.isEmpty() || w <= 2 * kCellPadX) return;
    // The cell is the text's place: a longer text prints smaller, then on the row's second line,
    // and only then is cut. Headings stand in the middle.
    t.ForeColor = Qt::black;
    pus_PrnTextAtIn(t, {puf_TwipToMm(x + kCellPadX), puf_TwipToMm(y + kCellPadY)}, text,
                    {puf_TwipToMm(w - 2 * kCellPadX), puf_TwipToMm(rowHeight(r) - 2 * kCellPadY)}, heading ? 2 : 0);
}

void TablePrinter::drawPage(PrintTarget& t, int page) const {
    // A page number outside 1..pageCount draws nothing.
    if (page < 1 || page > pageCount()) return;
    const Page& pg = m_pages[static_cast<size_t>(page - 1)];

    drawHeader(t, m_header, m_set.marginTop, page);
    // The footer's top is set so that its last line ends at the bottom margin.
    drawHeader(t, m_footer, m_pageH - m_set.marginBottom - headerHeight(m_footer), page);

    // Columns and rows of this page with their positions.
    std::vector<std::pair<int, double>> cols;  // column, left edge
    double x = m_set.marginLeft;
    if (m_set.rowHeaders) {
        cols.emplace_back(0, x);
        x += colWidth(0);
    }
    for (int c = pg.firstCol; c <= pg.lastCol; ++c) {
        cols.emplace_back(c, x);
        x += colWidth(c);
    }
    const double right = x;
    std::vector<std::pair<int, double>> rows;  // row, top edge
    double y = m_tableTop;
    if (m_set.colHeaders) {
        rows.emplace_back(0, y);
        y += rowHeight(0);
    }
    for (int r = pg.firstRow; r <= pg.lastRow; ++r) {
        rows.emplace_back(r, y);
        y += rowHeight(r);
    }
    const double bottom = y;
    // This happens only with no row headings and an empty column band (or the row-side
    // equivalent); nothing is drawn, and the fonts and pens stay as they were.
    if (cols.empty() || rows.empty()) return;

    // Shading of the heading cells, then the texts.
    setFont(t, m_cellFont);
    for (const auto& [r, ry] : rows)
        for (const auto& [c, cx] : cols) {
            // Row 0 and column 0 are the headings; they print centred and, when shading is on, on
            // grey.
            const bool heading = r == 0 || c == 0;
            if (heading && m_set.shadows && colWidth(c) > 0)
                t.FillBox(cx, ry, cx + colWidth(c), ry + rowHeight(r), ink(kShade));
            drawCell(t, r, c, cx, ry, colWidth(c), heading);
        }

    // Lines between the cells, and the frame.
    if (m_set.gridLines) {
        t.DrawWidth = kGridPen;
        // Starting at 1 skips the top and left edges, and no line is drawn at the bottom or right,
        // so the outer edges come only from the border.
        for (size_t i = 1; i < rows.size(); ++i) t.Line(cols.front().second, rows[i].second, right, rows[i].second, ink(kGridLine));
        for (size_t i = 1; i < cols.size(); ++i) t.Line(cols[i].second, rows.front().second, cols[i].second, bottom, ink(kGridLine));
    }
    if (m_set.border) {
        t.DrawWidth = kBorderPen;
        t.Box(cols.front().second, rows.front().second, right, bottom, ink(Qt::black));
    }
    // The pen width is reset so that later drawing on the same target does not keep the grid or
    // border width.
    t.DrawWidth = 1;
}

bool TablePrinter::print(const Progress& progress) {
    PrinterObject& p = printer();
    const QString savedName = p.qprinter().docName();
    // The job name applies only to this document; the previous name is put back on every path out.
    p.qprinter().setDocName(m_set.jobName);
    bool done = false;
    try {
        layOut(p.ScaleWidth(), p.ScaleHeight());
        const int n = pageCount();
        bool cancelled = false;
        for (int page = 1; page <= n; ++page) {
            // Progress is asked before each page with the pages already drawn; false stops the
            // loop, and the partial document is killed instead of ended.
            if (progress && !progress(page - 1, n)) {
                cancelled = true;
                break;
            }
            // The first page uses the document's opening page; each later one needs a NewPage.
            if (page > 1) p.NewPage();
            drawPage(p, page);
        }
        if (!cancelled && progress) progress(n, n);
        if (cancelled) {
            p.KillDoc();
        } else {
            p.EndDoc();
            done = true;
        }
    } catch (const PrintError& e) {
        // A print error kills the document and is shown in a box; done stays false.
        p.KillDoc();
        MsgBox(QStringLiteral("印刷できませんでした。\r\n") + e.description(), vbExclamation);
    }
    p.qprinter().setDocName(savedName);
    return done;
}

}  // namespace tavro

#pragma once
// Prints a sheet on the printer the way the list print editor hands it over: a grid whose row 0
// holds the column headings and whose column 0 holds the row headings, with a page header and
// footer, margins, headings, shading, a border and grid lines, pages down and then across.
//
// Page header and footer are written in a small header language:
//   /fn"name"  typeface        /fz"size"  size in points
//   /fb0 /fb1  bold off/on     /fi  italic     /fu  underline     /fk  strike-out
//   /fs1 /fs2  keep the current font as font 1 or 2;  /f1 /f2  take font 1 or 2 again
//   /l /c /r   start the left, centred or right part of the line;  /n  start a new line
//   /p         the page number;  //  one slash
// A slash that starts none of these is dropped, so "/f1/作成日" reads "作成日" in font 1. Text of
// other origins (a title, a date) goes in through headerLiteral, which doubles its slashes.
#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <vector>

namespace tavro {

class Grid;
class PrintTarget;

struct HeaderFont {
    QString name;
    double size = 9;
    bool bold = false, italic = false, underline = false, strikeout = false;
    QFont qfont() const;
    bool operator==(const HeaderFont&) const = default;
};

struct HeaderRun {
    QString text;
    HeaderFont font;
    bool pageNumber = false;  // stands for the page number
};

struct HeaderLine {
    enum Part { Left = 0, Centre = 1, Right = 2 };
    std::vector<HeaderRun> parts[3];
    HeaderFont font;  // the font in force where the line ends (the height of an empty line)
};

// The lines of a header or footer text.
std::vector<HeaderLine> parseHeader(const QString& spec, const HeaderFont& initial);
// A text that is to print as it stands inside a header or footer.
QString headerLiteral(const QString& text);

struct TablePrintSettings {
    QString jobName;
    QString header;
    QString footer;
    double marginLeft = 340, marginTop = 340, marginRight = 340, marginBottom = 340;  // twips
    bool colHeaders = true;   // the column-heading row
    bool rowHeaders = true;   // the row-heading column
    bool shadows = true;      // heading cells shaded
    bool useDataMax = true;   // leave out the empty rows and columns beyond the last value
    bool border = true;       // a frame round the table
    bool color = true;        // colours as they are (else in grey levels)
    bool gridLines = true;    // lines between the cells
    QString abortMessage;     // not empty: a progress box with this text and a cancel button
};

class TablePrinter {
public:
    // The sheet is read when pages are laid out and drawn; it must outlive the printer.
    TablePrinter(const Grid& sheet, const HeaderFont& cellFont, TablePrintSettings settings);

    // Lays the sheet out on a page of this size in twips; pageCount and drawPage use it.
    void layOut(double pageWidth, double pageHeight);
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // Draws page n (from 1) on the target.
    void drawPage(PrintTarget& target, int page) const;

    // The rows and columns that print: 1..lastRow and 1..lastCol (headings aside).
    int lastRow() const { return m_lastRow; }
    int lastCol() const { return m_lastCol; }
    // The height of a row of one line; a row with a text too long for one line even made
    // smaller takes two (rowHeight(r), row 0 the headings).
    double rowHeight() const { return m_rowHeight; }
    double rowHeight(int r) const;
    // Top of the table (below the header) and bottom of the page's room for it (above the
    // footer), in twips.
    double tableTop() const { return m_tableTop; }
    double tableBottom() const { return m_tableBottom; }

    // Prints every page on the process printer as one job. progress is told each finished page
    // (done, total) and returns false to cancel; a cancelled job is dropped. False when cancelled
    // or failed (a failure is reported in a box).
    using Progress = std::function<bool(int done, int total)>;
    bool print(const Progress& progress = {});

private:
    struct Page {
        int firstRow, lastRow;  // data rows (none when firstRow > lastRow)
        int firstCol, lastCol;  // data columns
    };
    double colWidth(int c) const;
    // The text of a cell as it prints (line breaks as blanks).
    QString cellText(int r, int c) const;
    // The lines the longest text of row r needs: 1 or 2.
    int linesOf(PrintTarget& measure, int r) const;
    QColor ink(const QColor& c) const;
    double headerHeight(const std::vector<HeaderLine>& lines) const;
    void drawHeader(PrintTarget& t, const std::vector<HeaderLine>& lines, double top, int page) const;
    void drawCell(PrintTarget& t, int r, int c, double x, double y, double w, bool heading) const;

    const Grid& m_sheet;
    HeaderFont m_cellFont;
    TablePrintSettings m_set;
    std::vector<HeaderLine> m_header, m_footer;
    std::vector<Page> m_pages;
    double m_pageW = 0, m_pageH = 0;
    double m_tableTop = 0, m_tableBottom = 0, m_rowHeight = 0;
    std::vector<int> m_rowLines;  // per row from 0: 1 or 2
    int m_lastRow = 0, m_lastCol = 0;
};

}  // namespace tavro

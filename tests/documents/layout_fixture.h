/*
 * Sets up a program folder whose printer writes to out.pdf, resets a layout file to known rows,
 * and saves hand-off grids for the layout tests. LayoutTest's SetUp points the printer at the PDF
 * with paper size 9 and orientation 1 and clears g_PrnPaper. Its TearDown stops recording and
 * kills the print document before the folder is torn down. writeLayouts empties DATA基本 and 印刷設定
 * and then inserts the given rows, so a test calls it after SetUp and before it opens an editor.
 * The PDF helpers run pdftotext and pdfinfo through QProcess and parse their text output, and
 * checkPage checks recorded texts against the page bounds, each other and the record.
 */
#pragma once
// A program folder with a layout file in a known state, a hand-off grid file and the printer
// printing to a PDF in the folder.
#include "support/programfolder_fixture.h"
#include "documents/syaken_fixture.h"

#include "documents/layouteditor.h"
#include "documents/layoutstore.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "print/drawmm.h"
#include "print/moduleprnter.h"
#include "print/printtarget.h"
#include "print/printer.h"

#include <QProcess>
#include <QRegularExpression>

namespace layout_test {

// Decodes a UTF-8 literal; the Japanese text in these tests goes through it.
inline QString u(const char* s) { return QString::fromUtf8(s); }

// The ten cells of an item grid row, the missing ones empty.
inline QStringList cells(std::initializer_list<const char*> cs) {
    QStringList out;
    for (const char* c : cs) out << u(c);
    while (out.size() < 10) out << QString();
    return out;
}

// A layout file's rows: headers (DID, NM, margins) and items (did, then the ten grid cells).
struct HeaderRow {
    qint32 did;
    // A QVariant, so a header can be written with a null name as well as a text.
    QVariant nm;
    // Margins default to "0" and are written to mUE and MLeft as text.
    QString top = QStringLiteral("0"), left = QStringLiteral("0");
};
struct ItemRow {
    qint32 did;
    QStringList cells;  // 印刷, 上, 左, 高, 幅, 文字, Com, fPoj, -, 印刷方向
};

class LayoutTest : public tavro::test::ProgramFolderTest {
protected:
    static constexpr const char* kFile = "HAGAKIPRN2.mdb";

    void SetUp() override {
        ProgramFolderTest::SetUp();
        tavro::printer().usePdf(pdfPath());
        tavro::printer().setPaperSize(9);
        tavro::printer().setOrientation(1);
        g_PrnPaper = {};
    }
    void TearDown() override {
        tavro::printer().stopRecording();
        tavro::printer().KillDoc();
        ProgramFolderTest::TearDown();
    }
    QString pdfPath() const { return folder->file(QStringLiteral("out.pdf")); }

    // Replaces the layouts of the file.
    void writeLayouts(const std::vector<HeaderRow>& headers, const std::vector<ItemRow>& items,
                      const QString& file = QString::fromLatin1(kFile)) {
        // Both tables are emptied first, so rows already in the file never mix with the test's
        // rows.
        auto db = folder->openDatabase(file);
        db->execute(u("DELETE FROM DATA基本"));
        db->execute(u("DELETE FROM 印刷設定"));
        for (const HeaderRow& h : headers)
            db->execute(u("INSERT INTO DATA基本 (DID, NM, mUE, MLeft) VALUES (?, ?, ?, ?)"),
                        {h.did, h.nm, h.top, h.left});
        for (const ItemRow& it : items) {
            // Reads a cell, or an empty string past the end of the row, so a short row stores
            // nulls for its missing columns.
            auto c = [&](int i) { return i < it.cells.size() ? it.cells[i] : QString(); };
            auto num = [&](int i) { return c(i).isEmpty() ? QVariant() : QVariant(c(i).toDouble()); };
            // Cell 8 is never written. 印刷 becomes −1 only for exactly "True" and 0 otherwise, and
            // an empty 文字 is stored as null.
            db->execute(u("INSERT INTO 印刷設定 (did, 印刷, 上, 左, 高, 幅, 文字, Com, fPoj, 印刷方向) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {it.did, c(0) == QLatin1String("True") ? -1 : 0, num(1), num(2), num(3), num(4),
                         c(5).isEmpty() ? QVariant() : QVariant(c(5)), num(6), num(7), num(9)});
        }
    }

    // Saves a hand-off grid: captions, then records (column 0 first).
    void writeHandOff(const QStringList& captions, const std::vector<QStringList>& records,
                      const QString& name = QStringLiteral("Temp.vsg")) {
        // A failing ASSERT in a void helper returns from this helper only, so the calling test
        // goes on.
        ASSERT_TRUE(saveHandOff(folder->file(name), captions, records));
    }

    // The postcard back side's settings.
    static tavro::layout::LayoutDocument postcard() {
        tavro::layout::LayoutDocument d;
        d.layoutFile = QString::fromLatin1(kFile);
        d.handOffFile = QStringLiteral("Temp.vsg");
        // The scale and preview size in twips match the preview expectations in the draw tests.
        // tickedOnly is set, and the printing tests show that hand-off rows with 印刷 False are
        // skipped.
        d.scale = 20.0 / 23.0;
        d.previewWidthTwips = 5085;
        d.previewHeightTwips = 7290;
        d.tickedOnly = true;
        return d;
    }
};

// Words of a PDF with their boxes in millimetres (pdftotext -bbox).
struct Word {
    QString text;
    double x, y, x2, y2;
};

inline QString tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Waits up to 60 s. On a timeout it returns an empty string, which pdfWords reads as no words
    // and pdfPages as −1.
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline std::vector<Word> pdfWords(const QString& pdf) {
    // pdftotext reports points, and a point is 25.4/72 mm, so 72 pt becomes 25.4 mm.
    constexpr double mm = 25.4 / 72;
    std::vector<Word> out;
    const QString html = tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Matches only plain decimal attributes and text without '<', so a word written as an entity
    // keeps its entity text.
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(5), m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm,
                       m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm});
    }
    return out;
}

struct Box {
    double x1, y1, x2, y2;
};

// Each value a layout names is printed once, on the paper, and no two texts overlap.
inline void checkPage(const std::vector<tavro::PrimRecord>& rs, const QStringList& record, double pageW, double pageH) {
    std::vector<std::pair<QString, Box>> texts;
    for (const tavro::PrimRecord& r : rs) {
        if (r.kind != tavro::PrimRecord::Text) continue;
        const QFont f = tavro::makePrintFont(r.fontName, r.fontSize);
        // Boxes are in twips: the text's top-left corner plus its width and one line height in the
        // printing font.
        const Box b{r.x, r.y, r.x + tavro::twipTextWidth(f, r.text), r.y + tavro::twipLineHeight(f)};
        EXPECT_GE(b.x1, 0) << r.text.toStdString();
        EXPECT_GE(b.y1, 0) << r.text.toStdString();
        // pageW and pageH must be given in twips, like the records.
        EXPECT_LE(b.x2, pageW) << r.text.toStdString();
        EXPECT_LE(b.y2, pageH) << r.text.toStdString();
        texts.push_back({r.text, b});
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const Box& a = texts[i].second;
            const Box& b = texts[j].second;
            // Edges within 1 twip of each other do not count as overlap: a.x2 = 1000 and b.x1 =
            // 999.5 fail 999.5 < 999, so touching texts pass.
            const bool overlap = a.x1 < b.x2 - 1 && b.x1 < a.x2 - 1 && a.y1 < b.y2 - 1 && b.y1 < a.y2 - 1;
            EXPECT_FALSE(overlap) << texts[i].first.toStdString() << " / " << texts[j].first.toStdString();
        }
    // Only whole-text matches are counted, so a value split into digit cells or embedded in a
    // longer text is not seen here.
    for (const QString& v : record) {
        if (v.isEmpty()) continue;
        int n = 0;
        for (const auto& t : texts) n += t.first == v;
        EXPECT_LE(n, 1) << v.toStdString();
    }
}

inline int pdfPages(const QString& pdf) {
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(tool(QStringLiteral("pdfinfo"), {pdf}));
    // −1 when pdfinfo fails or prints no Pages line.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace layout_test

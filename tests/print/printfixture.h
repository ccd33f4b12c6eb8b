/*
 * Gives print tests a throwaway program folder, a message-box handler that records each prompt and
 * answers OK, and the shared printer writing PDF into that folder, plus helpers that read a
 * produced PDF back through the pdfinfo and pdftotext tools. SetUp points the app folder, the
 * handler and the printer at the temporary directory and resets the paper and offset globals.
 * TearDown stops recording, kills any open document and clears the handlers, so each test starts
 * from the same printer state. runTool is the common path for every reader: pdfPageSize and
 * pdfPages parse pdfinfo output, and pdfWords parses pdftotext's bounding-box output into words
 * measured in millimetres.
 */
#pragma once
// A temporary program folder, a message-box answerer that records every prompt, and the process
// printer set to PDF output in that folder.
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/appfolder.h"
#include "platform/msgbox.h"
#include "print/commondialog.h"
#include "print/moduleprnter.h"
#include "print/printer.h"

// The printer, the message-box handler and the print dialogs are process-wide, so whatever SetUp
// installs is undone in TearDown before the next test.
class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // An invalid temporary directory would leave every later path pointing nowhere, so the
        // test stops here.
        ASSERT_TRUE(dir.isValid());
        // To look at the pages after a run: TAVRO_KEEP_PRINT_OUTPUT=1 keeps the folder.
        if (qEnvironmentVariableIsSet("TAVRO_KEEP_PRINT_OUTPUT")) {
            dir.setAutoRemove(false);
            std::fprintf(stderr, "print output in %s\n", qPrintable(dir.path()));
        }
        tavro::setAppFolder(dir.path());
        tavro::setMsgBoxHandler([this](const tavro::MsgBoxCall& call) {
            prompts << call.prompt;
            return tavro::vbOK;
        });
        tavro::printer().usePdf(pdfPath());
        // Paper size and orientation go to the printer as plain numbers, and the globals below are
        // reset so that paper and page offsets left by an earlier test do not shift this one's
        // output.
        tavro::printer().setPaperSize(9);
        tavro::printer().setOrientation(1);
        g_PrnPaper = {};
        g_PageOffsetX = g_PageOffsetY = 0;
    }
    void TearDown() override {
        // Recording is stopped and the document killed before the handlers are cleared, which
        // leaves the shared printer idle.
        tavro::printer().stopRecording();
        tavro::printer().KillDoc();
        tavro::setMsgBoxHandler({});
        tavro::setPrintDialogs({});
        g_PageOffsetX = g_PageOffsetY = 0;
    }
    QString pdfPath(const QString& name = QStringLiteral("out.pdf")) const {
        return dir.filePath(name);
    }

    QTemporaryDir dir;
    QStringList prompts;
};

// Output of a command (empty when it cannot run).
inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // A tool that cannot start, or that does not finish within 60 seconds, yields an empty string,
    // which the parsers below turn into their not-found values.
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool haveTool(const QString& program) {
    QProcess p;
    p.start(program, {QStringLiteral("-v")});
    // Only whether the tool starts and exits within 10 seconds counts here; its exit code and its
    // output are ignored.
    return p.waitForFinished(10000);
}

// Page size in points from pdfinfo.
inline QSizeF pdfPageSize(const QString& pdf) {
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                       .match(info);
    // With no matching line the result is a default, invalid QSizeF. For example, "Page size:
    // 595.276 x 841.89 pts" gives 595.276 by 841.89.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

inline int pdfPages(const QString& pdf) {
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // -1 means pdfinfo gave no Pages line, which keeps it apart from any real count.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// There are 72 points and 25.4 mm to the inch, so one point is about 0.3528 mm.
constexpr double kMmPerPt = 25.4 / 72;

// The words of a PDF with their boxes in millimetres (pdftotext -bbox).
namespace pdftext {

struct Word {
    QString text;
    // The edges are in millimetres, measured from the top-left corner of the page as pdftotext
    // reports them.
    double xMinMm, yMinMm, xMaxMm, yMaxMm;
};

inline std::vector<Word> pdfWords(const QString& pdf) {
    std::vector<Word> out;
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf,
                                                               QStringLiteral("-")});
    // The pattern is static so it is compiled once. The output lists the words of every page in
    // order and keeps no page number, so words from later pages follow those of page 1.
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // For example, an xMin of 56.69 pt times 25.4/72 gives 20.0 mm.
        out.push_back({m.captured(5), m.captured(1).toDouble() * kMmPerPt,
                       m.captured(2).toDouble() * kMmPerPt, m.captured(3).toDouble() * kMmPerPt,
                       m.captured(4).toDouble() * kMmPerPt});
    }
    return out;
}

// Returns the first exact match, which is the earliest occurrence across pages. The pointer points
// into words and is valid only while that vector lives.
inline const Word* findWord(const std::vector<Word>& words, const QString& text) {
    for (const Word& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

}  // namespace pdftext

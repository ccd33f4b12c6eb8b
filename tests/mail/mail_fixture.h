#pragma once
// A fresh program folder with the process printer writing PDF files into it, TEMP.DAT written
// from a list of addressees, and the printed pages read back with poppler-utils.
#include "customers/handoff.h"
#include "platform/formregistry.h"
#include "print/commondialog.h"
#include "print/moduleprnter.h"
#include "print/printer.h"
#include "support/programfolder_fixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace mail_test {

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr double kMmPerPt = 25.4 / 72;

// One word of a printed page, its box in millimetres from the paper corner.
struct Word {
    QString text;
    double x0, y0, x1, y1;
    double cx() const { return (x0 + x1) / 2; }
    double cy() const { return (y0 + y1) / 2; }
};
using Page = std::vector<Word>;

inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every page of a PDF with its words, in page order.
inline std::vector<Page> pdfPages(const QString& pdf) {
    std::vector<Page> pages;
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            pages.emplace_back();
            continue;
        }
        if (pages.empty()) pages.emplace_back();
        pages.back().push_back({m.captured(5), m.captured(1).toDouble() * kMmPerPt, m.captured(2).toDouble() * kMmPerPt,
                                m.captured(3).toDouble() * kMmPerPt, m.captured(4).toDouble() * kMmPerPt});
    }
    return pages;
}

inline const Word* find(const Page& page, const QString& text) {
    for (const Word& w : page)
        if (w.text == text) return &w;
    return nullptr;
}

// Paper size in millimetres from pdfinfo.
inline QSizeF pdfPaperMm(const QString& pdf) {
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble() * kMmPerPt, m.captured(2).toDouble() * kMmPerPt) : QSizeF();
}

inline bool havePoppler() {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    return p.waitForFinished(10000);
}

class MailTest : public tavro::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
        tavro::printer().usePdf(pdf());
        tavro::printer().setPaperSize(9);
        tavro::printer().setOrientation(1);
        tavro::printer().setFontName(QStringLiteral("ＭＳ 明朝"));
        g_PrnPaper = {};
        g_PageOffsetX = g_PageOffsetY = 0;
    }
    void TearDown() override {
        tavro::printer().KillDoc();
        // To look at the pages after a run: TAVRO_KEEP_PRINT_OUTPUT=<folder> keeps the last PDF of each test.
        const QString keep = qEnvironmentVariable("TAVRO_KEEP_PRINT_OUTPUT");
        if (!keep.isEmpty() && printed()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const QString target = keep + u'/' + QString::fromLatin1(info->test_suite_name()) + u'.' +
                                   QString::fromLatin1(info->name()) + QStringLiteral(".pdf");
            QFile::remove(target);
            QFile::copy(pdf(), target);
        }
        tavro::unloadAllForms();
        tavro::setPrintDialogs({});
        ProgramFolderTest::TearDown();
    }
    QString pdf() const { return folder->file(QStringLiteral("out.pdf")); }
    bool printed() const { return QFile::exists(pdf()); }

    // TEMP.DAT with these records as they stand (none dropped).
    void writeTempDat(const std::vector<tavro::handoff::AddressRecord>& records) {
        ASSERT_EQ(tavro::handoff::writeTempDat(records), static_cast<int>(records.size()));
    }
    // n addressees: name "宛名k", address 1 "住所k", postal code "100000k" (k from 1).
    static std::vector<tavro::handoff::AddressRecord> numbered(int n) {
        std::vector<tavro::handoff::AddressRecord> out;
        for (int k = 1; k <= n; ++k)
            out.push_back({QStringLiteral("1%1").arg(k, 6, 10, QLatin1Char('0')), u("住所") + QString::number(k), {},
                           {}, u("宛名") + QString::number(k)});
        return out;
    }
};

}  // namespace mail_test

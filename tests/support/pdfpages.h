#pragma once
// Printed pages read back with poppler-utils: the words of each page with their boxes in
// millimetres from the paper corner (pdftotext -bbox), and the paper size (pdfinfo).
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavro::test {

constexpr double kMmPerPt = 25.4 / 72;

struct Word {
    QString text;
    double x0, y0, x1, y1;
    double cx() const { return (x0 + x1) / 2; }
    double cy() const { return (y0 + y1) / 2; }
};
using Page = std::vector<Word>;

// Output of a command (empty when it cannot run).
inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool havePoppler() {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    return p.waitForFinished(10000);
}

// Every page of a PDF with its words, in page order.
inline std::vector<Page> pdfPages(const QString& pdf) {
    std::vector<Page> pages;
    const QString html = tavro::test::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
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

// The first word of the page with exactly this text.
inline const Word* find(const Page& page, const QString& text) {
    for (const Word& w : page)
        if (w.text == text) return &w;
    return nullptr;
}

// Paper size of the first page in millimetres (empty when pdfinfo cannot tell).
inline QSizeF pdfPaperMm(const QString& pdf) {
    const QString info = tavro::test::runTool(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble() * kMmPerPt, m.captured(2).toDouble() * kMmPerPt) : QSizeF();
}

}  // namespace tavro::test

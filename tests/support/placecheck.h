#pragma once
// Printed texts against their places, read back from the paper: the words of a page from the PDF
// (pdftotext -bbox, millimetres) and the rules drawn on it (the recording back end, twips). Every
// word lies on the paper, no two words overlap, no rule runs through a word, and where places
// are given each word lies inside one of them.
#include <QRectF>
#include <QSizeF>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "print/drawmm.h"
#include "print/printtarget.h"
#include "support/pdfpages.h"

namespace tavro::test {

struct Rule {
    double x1, y1, x2, y2;  // millimetres
};

// The lines and box edges among recorded primitives, in millimetres.
inline std::vector<Rule> rulesOf(const std::vector<PrimRecord>& records) {
    std::vector<Rule> out;
    for (const PrimRecord& r : records) {
        const double x1 = puf_TwipToMm(r.x), y1 = puf_TwipToMm(r.y), x2 = puf_TwipToMm(r.x2), y2 = puf_TwipToMm(r.y2);
        if (r.kind == PrimRecord::Line) out.push_back({x1, y1, x2, y2});
        if (r.kind == PrimRecord::Box) {
            out.push_back({x1, y1, x2, y1});
            out.push_back({x1, y2, x2, y2});
            out.push_back({x1, y1, x1, y2});
            out.push_back({x2, y1, x2, y2});
        }
    }
    return out;
}

// How far a box may reach past a line or into another box (the reader's rounding).
constexpr double kPlaceTolerance = 0.05;

inline QString describe(const Word& w) {
    return QStringLiteral("%1 (%2, %3)-(%4, %5)").arg(w.text).arg(w.x0, 0, 'f', 1).arg(w.y0, 0, 'f', 1).arg(w.x1, 0, 'f', 1).arg(w.y1, 0, 'f', 1);
}

// The text printed inside an area, read as horizontal lines (top to bottom, each left to right)
// or as vertical columns (right to left, each top to bottom); blanks between words are not kept.
// A word belongs to the area its middle lies in.
inline QString textIn(const Page& page, const QRectF& area, bool vertical = false) {
    std::vector<const Word*> ws;
    for (const Word& w : page)
        if (area.contains(QPointF(w.cx(), w.cy()))) ws.push_back(&w);
    // Words on one line (one column) overlap across it.
    auto across = [&](const Word* w) { return vertical ? -w->cx() : w->cy(); };
    auto along = [&](const Word* w) { return vertical ? w->y0 : w->x0; };
    auto half = [&](const Word* w) { return (vertical ? w->x1 - w->x0 : w->y1 - w->y0) / 2; };
    std::sort(ws.begin(), ws.end(), [&](const Word* a, const Word* b) { return across(a) < across(b); });
    std::vector<std::vector<const Word*>> lines;
    for (const Word* w : ws) {
        if (lines.empty() || across(w) - across(lines.back().front()) > std::min(half(w), half(lines.back().front())))
            lines.emplace_back();
        lines.back().push_back(w);
    }
    QString out;
    for (auto& line : lines) {
        std::sort(line.begin(), line.end(), [&](const Word* a, const Word* b) { return along(a) < along(b); });
        for (const Word* w : line) out += w->text;
    }
    return out;
}

// A text without its blanks, as textIn reads it back.
inline QString withoutBlanks(QString text) {
    return text.remove(u' ').remove(QChar(0x3000));
}

inline void expectTextsInPlace(const Page& page, QSizeF paper, const std::vector<Rule>& rules,
                               const std::vector<QRectF>& places = {}) {
    const double t = kPlaceTolerance;
    for (const Word& w : page) {
        const std::string what = describe(w).toStdString();
        EXPECT_TRUE(w.x0 >= -t && w.y0 >= -t && w.x1 <= paper.width() + t && w.y1 <= paper.height() + t) << "off the paper: " << what;
        for (const Rule& r : rules) {
            const bool across = std::min(r.x1, r.x2) < w.x1 - t && std::max(r.x1, r.x2) > w.x0 + t &&
                                std::min(r.y1, r.y2) < w.y1 - t && std::max(r.y1, r.y2) > w.y0 + t;
            EXPECT_FALSE(across) << "a rule runs through " << what << ": (" << r.x1 << ", " << r.y1 << ")-(" << r.x2 << ", "
                                 << r.y2 << ")";
        }
        if (!places.empty()) {
            const bool inside = std::any_of(places.begin(), places.end(), [&](const QRectF& p) {
                return w.x0 >= p.left() - t && w.y0 >= p.top() - t && w.x1 <= p.right() + t && w.y1 <= p.bottom() + t;
            });
            EXPECT_TRUE(inside) << "outside its place: " << what;
        }
    }
    for (size_t i = 0; i < page.size(); ++i)
        for (size_t j = i + 1; j < page.size(); ++j) {
            const Word& a = page[i];
            const Word& b = page[j];
            const bool overlap = a.x0 < b.x1 - t && b.x0 < a.x1 - t && a.y0 < b.y1 - t && b.y0 < a.y1 - t;
            EXPECT_FALSE(overlap) << describe(a).toStdString() << " overlaps " << describe(b).toStdString();
        }
}

}  // namespace tavro::test

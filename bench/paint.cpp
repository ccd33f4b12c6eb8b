// Drawing calls kept and drawn again on a bare QPainter (see paint.h).
#include "paint.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPrinter>

#include <memory>

namespace bench {

namespace {

// Records each primitive as a Call in out, stamped with the current page. page only advances
// through CaptureTarget::newPage.
class CaptureBackend : public tavro::DrawBackend {
public:
    Calls out;
    int page = 0;

    // Fonts are stored once per QFont::key(). The first text in a font appends the font, and later
    // texts reuse its index, so drawBare measures each font once. The unnamed QString argument is
    // not kept.
    void text(double x, double y, const QString& text, const QFont& font, const QString&, const QColor& color) override {
        Call c = call(tavro::PrimRecord::Text, QPointF(x, y), {}, color, 1);
        c.text = text;
        const QString key = font.key();
        auto it = m_fonts.find(key);
        if (it == m_fonts.end()) {
            it = m_fonts.insert(key, static_cast<int>(out.fonts.size()));
            out.fonts.push_back(font);
        }
        c.font = *it;
        out.calls.push_back(c);
    }
    void line(QPointF a, QPointF b, const QColor& color, int width) override {
        out.calls.push_back(call(tavro::PrimRecord::Line, a, b, color, width));
    }
    void box(QPointF a, QPointF b, const QColor& color, int width, bool filled) override {
        out.calls.push_back(call(filled ? tavro::PrimRecord::FillBox : tavro::PrimRecord::Box, a, b, color, width));
    }
    void arc(QPointF centre, double radius, double startDeg, double endDeg, const QColor& color, int width,
             bool filled) override {
        // An arc keeps its radius in x2 and its start and end angles, in degrees, as the text
        // "start end". drawBare splits that text back into the two angles.
        Call c = call(filled ? tavro::PrimRecord::FillArc : tavro::PrimRecord::Arc, centre, {radius, 0}, color, width);
        c.text = QStringLiteral("%1 %2").arg(startDeg).arg(endDeg);
        out.calls.push_back(c);
    }
    // Pictures are dropped, so a replay draws no images.
    void picture(const QImage&, QRectF) override {}

private:
    Call call(tavro::PrimRecord::Kind kind, QPointF a, QPointF b, const QColor& color, int width) const {
        Call c;
        c.kind = kind;
        c.page = page;
        c.x = a.x(), c.y = a.y(), c.x2 = b.x(), c.y2 = b.y();
        c.color = color;
        c.width = width;
        return c;
    }
    QHash<QString, int> m_fonts;
};

}  // namespace

CaptureTarget::CaptureTarget(double widthTwips, double heightTwips) : m_w(widthTwips), m_h(heightTwips) {
    setBackend(std::make_unique<CaptureBackend>());
}

// pages is one more than the zero-based page: after two calls, page is 2 and pages is 3.
void CaptureTarget::newPage() {
    auto& b = static_cast<CaptureBackend&>(backend());
    ++b.page;
    b.out.pages = b.page + 1;
}

const Calls& CaptureTarget::calls() const {
    return static_cast<const CaptureBackend&>(const_cast<CaptureTarget*>(this)->backend()).out;
}

void drawBare(const Calls& calls, const QPageSize& paper, QPageLayout::Orientation orientation, const QString& pdfFile) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
    printer.setPageSize(paper);
    printer.setPageOrientation(orientation);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter p(&printer);
    // Calls are in twips, 1440 to the inch, and s turns them into printer units. At a resolution
    // of 1200, s is about 0.833, and 1440 twips become 1200 units.
    const double s = printer.resolution() / 1440.0;
    std::vector<double> ascent;
    for (const QFont& f : calls.fonts) ascent.push_back(QFontMetricsF(f, &printer).ascent());
    int page = 0;
    for (const Call& c : calls.calls) {
        // Calls are taken to come in page order. Pages with no calls between two drawn ones are
        // still emitted.
        while (page < c.page) {
            printer.newPage();
            ++page;
        }
        QPen pen(c.color);
        pen.setWidth(std::max(c.width, 0));
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        switch (c.kind) {
        case tavro::PrimRecord::Text:
            p.setFont(calls.fonts[static_cast<size_t>(c.font)]);
            // The stored y is treated as the top of the text, while drawText places the baseline,
            // so the font's ascent is added.
            p.drawText(QPointF(c.x * s, c.y * s + ascent[static_cast<size_t>(c.font)]), c.text);
            break;
        case tavro::PrimRecord::Line:
            p.drawLine(QPointF(c.x * s, c.y * s), QPointF(c.x2 * s, c.y2 * s));
            break;
        case tavro::PrimRecord::Box:
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(QPointF(c.x * s, c.y * s), QPointF(c.x2 * s, c.y2 * s)).normalized());
            break;
        case tavro::PrimRecord::FillBox:
            p.fillRect(QRectF(QPointF(c.x * s, c.y * s), QPointF(c.x2 * s, c.y2 * s)).normalized(), c.color);
            break;
        default: {
            const double r = c.x2 * s;
            const QStringList a = c.text.split(u' ');
            // The span runs from the start angle to the end angle and wraps past 360: start 300
            // and end 30 give -270 + 360 = 90 degrees. Qt takes sixteenths of a degree, so this
            // becomes 1440.
            double span = a.value(1).toDouble() - a.value(0).toDouble();
            if (span < 0) span += 360;
            const QRectF box(c.x * s - r, c.y * s - r, 2 * r, 2 * r);
            if (c.kind == tavro::PrimRecord::FillArc) p.drawPie(box, qRound(a.value(0).toDouble() * 16), qRound(span * 16));
            else p.drawArc(box, qRound(a.value(0).toDouble() * 16), qRound(span * 16));
            break;
        }
        }
    }
    // Trailing pages with no calls are emitted too, so the PDF has calls.pages pages.
    while (page + 1 < calls.pages) {
        printer.newPage();
        ++page;
    }
    p.end();
}

}  // namespace bench

#pragma once
// The drawing calls of a printed document, kept so that they can be drawn again on a bare
// QPainter: the yardstick for the program's own PDF output (what the program adds over the
// drawing itself: reading, formatting, fitting and measuring texts).
#include "print/printtarget.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <vector>

namespace bench {

struct Call {
    tavro::PrimRecord::Kind kind = tavro::PrimRecord::Text;
    int page = 0;
    double x = 0, y = 0, x2 = 0, y2 = 0;  // twips
    QString text;
    int font = -1;  // index into Calls::fonts
    QColor color;
    int width = 1;
};

struct Calls {
    std::vector<QFont> fonts;
    std::vector<Call> calls;
    int pages = 1;
};

// A target of A4 (or the given size in twips) that keeps every call; newPage() starts a page.
class CaptureTarget : public tavro::PrintTarget {
public:
    explicit CaptureTarget(double widthTwips = 11906, double heightTwips = 16838);
    double ScaleWidth() const override { return m_w; }
    double ScaleHeight() const override { return m_h; }
    void newPage();
    const Calls& calls() const;

private:
    double m_w, m_h;
};

// Draws the calls into a PDF file on a QPrinter set up as the program's PDF printer is (high
// resolution, full page, no margins), a page break between pages.
void drawBare(const Calls& calls, const QPageSize& paper, QPageLayout::Orientation orientation, const QString& pdfFile);

}  // namespace bench

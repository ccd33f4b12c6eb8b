/*
 * A widget that acts as a print target. Drawing goes onto an off-screen canvas image sized to the
 * inner area (the widget less its border), and paintEvent shows it. The painter backend fetches
 * the painter and the scale-to-pixel transform through lambdas on each use, so both follow later
 * size and scale changes. Screen twips come from the primary screen's logical dots per inch. The
 * painter stays open between draws; ensureCanvas, image and Cls end it before the canvas is
 * replaced, read or cleared.
 */
#include "print/picturebox.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTransform>

namespace tavro {

double twipsPerPixelX() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    // 1440 twips per inch: 96 dpi gives 15 and 120 dpi gives 12; no screen or a zero reading
    // counts as 96.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

double twipsPerPixelY() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackend(std::make_unique<PainterBackend>([this] { return painter(); },
                                                [this] { return toDevice(); }));
}

double PictureBox::Left() const { return x() * twipsPerPixelX(); }
double PictureBox::Top() const { return y() * twipsPerPixelY(); }
double PictureBox::Width() const { return width() * twipsPerPixelX(); }
double PictureBox::Height() const { return height() * twipsPerPixelY(); }

void PictureBox::setLeft(double twips) { move(qRound(twips / twipsPerPixelX()), y()); }
void PictureBox::setTop(double twips) { move(x(), qRound(twips / twipsPerPixelY())); }
void PictureBox::setWidth(double twips) {
    // Rounded to whole pixels and never negative: 1500 twips at 96 dpi is 100 px.
    resize(std::max(qRound(twips / twipsPerPixelX()), 0), height());
}
void PictureBox::setHeight(double twips) {
    resize(width(), std::max(qRound(twips / twipsPerPixelY()), 0));
}

void PictureBox::setBorderPixels(int px) {
    m_border = std::max(px, 0);
    ensureCanvas();
    update();
}

QSize PictureBox::innerPixels() const {
    // The border is taken from both sides: 100 px wide with a 3 px border leaves 94.
    return QSize(std::max(width() - 2 * m_border, 0), std::max(height() - 2 * m_border, 0));
}

double PictureBox::ScaleWidth() const {
    // Without a set scale, this is the inner width in twips: 94 px at 15 is 1410.
    return m_scaleW >= 0 ? m_scaleW : innerPixels().width() * twipsPerPixelX();
}

double PictureBox::ScaleHeight() const {
    return m_scaleH >= 0 ? m_scaleH : innerPixels().height() * twipsPerPixelY();
}

void PictureBox::resetScale() {
    ScaleLeft = ScaleTop = 0;
    m_scaleW = m_scaleH = -1;
}

double PictureBox::textWidthTwips(const QFont& font, const QString& text) const {
    // Measured on a device of the screen's resolution, as the box draws: a fitted text then
    // keeps to its place on the screen too.
    static QImage screen;
    // Device resolution in dots per metre: 96 dpi gives about 3780.
    const int dotsPerMeter = qRound(1440.0 / twipsPerPixelX() / 0.0254);
    if (screen.isNull() || screen.dotsPerMeterX() != dotsPerMeter) {
        screen = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
        screen.setDotsPerMeterX(dotsPerMeter);
        screen.setDotsPerMeterY(qRound(1440.0 / twipsPerPixelY() / 0.0254));
    }
    return deviceTextWidth(font, text, screen) * twipsPerPixelX();
}

double PictureBox::unitsPerTwipX() const {
    const double px = innerPixels().width();
    // Scale units per screen twip of the inner area; an empty area gives 1.
    return px > 0 ? ScaleWidth() / (px * twipsPerPixelX()) : 1.0;
}

double PictureBox::unitsPerTwipY() const {
    const double px = innerPixels().height();
    return px > 0 ? ScaleHeight() / (px * twipsPerPixelY()) : 1.0;
}

QTransform PictureBox::toDevice() const {
    const QSize in = innerPixels();
    const double sx = ScaleWidth() != 0 ? in.width() / ScaleWidth() : 0;
    const double sy = ScaleHeight() != 0 ? in.height() / ScaleHeight() : 0;
    QTransform t = QTransform::fromScale(sx, sy);
    // The translation applies before the scaling: with ScaleLeft 10, ScaleWidth 200 and 400 inner
    // pixels, x 110 lands on pixel 200. A zero scale size gives a factor of 0.
    t.translate(-ScaleLeft, -ScaleTop);
    return t;
}

void PictureBox::ensureCanvas() {
    const QSize in = innerPixels();
    if (m_canvas.size() == in) return;
    // The open painter must end before the image it paints on is replaced.
    if (m_painter) m_painter.reset();
    QImage next(in.isEmpty() ? QSize(1, 1) : in, QImage::Format_ARGB32_Premultiplied);
    next.setDotsPerMeterX(qRound(1440.0 / twipsPerPixelX() / 0.0254));
    next.setDotsPerMeterY(qRound(1440.0 / twipsPerPixelY() / 0.0254));
    next.fill(Qt::white);
    // Earlier drawing is kept at the top-left: a smaller canvas crops it and a larger one is
    // padded with white.
    if (!m_canvas.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, m_canvas);
    }
    m_canvas = next;
}

QPainter* PictureBox::painter() {
    ensureCanvas();
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_canvas);
        m_painter->setRenderHint(QPainter::TextAntialiasing);
    }
    update();
    return m_painter.get();
}

QImage PictureBox::image() const {
    // Ending the painter makes pending drawing land in m_canvas; the next painter() call opens a
    // new one.
    const_cast<PictureBox*>(this)->m_painter.reset();
    QImage out = m_canvas;
    if (!Picture.isNull()) {
        out.fill(Qt::white);
        QPainter p(&out);
        p.drawImage(0, 0, Picture);
        // Multiply keeps the picture where the canvas is white and darkens it where something was
        // drawn; the picture is drawn at its own size from the top-left.
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.drawImage(0, 0, m_canvas);
    }
    return out;
}

void PictureBox::Cls() {
    m_painter.reset();
    ensureCanvas();
    m_canvas.fill(Qt::white);
    CurrentX = 0;
    CurrentY = 0;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (m_border > 0) {
        p.setPen(QPen(Qt::darkGray, m_border));
        p.drawRect(QRectF(rect()).adjusted(m_border / 2.0, m_border / 2.0, -m_border / 2.0,
                                           -m_border / 2.0));
    }
    p.drawImage(m_border, m_border, image());
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ensureCanvas();
}

}  // namespace tavro

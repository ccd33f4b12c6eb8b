#pragma once
// A picture box: a window area that keeps what is drawn on it (a preview page, a drawn item) and
// may hold a picture of its own. Positions and sizes of the box are in twips of the screen; what
// is drawn on it is in its scale units (twips unless a scale is set).
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "print/printtarget.h"

namespace tavro {

// Screen twips per pixel (15 at 96 dots per inch).
double twipsPerPixelX();
double twipsPerPixelY();

class PictureBox : public QWidget, public PrintTarget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Outer position and size in twips.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);

    // Border width in pixels on each side (0: none).
    int borderPixels() const { return m_border; }
    void setBorderPixels(int px);

    // Inner coordinate system.
    double ScaleLeft = 0;
    double ScaleTop = 0;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    void setScaleWidth(double w) { m_scaleW = w; }
    void setScaleHeight(double h) { m_scaleH = h; }
    void resetScale();  // back to twips of the inner area

    // The picture the box holds (drawn under what is drawn on the box).
    QImage Picture;
    // What has been drawn, as shown.
    QImage image() const;
    // Clears what was drawn; the print position goes back to the origin.
    void Cls();

    QSize innerPixels() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    double textWidthTwips(const QFont& font, const QString& text) const override;
    double unitsPerTwipX() const override;
    double unitsPerTwipY() const override;

private:
    QPainter* painter();
    QTransform toDevice() const;
    void ensureCanvas();

    QImage m_canvas;
    std::unique_ptr<QPainter> m_painter;
    int m_border = 0;
    double m_scaleW = -1, m_scaleH = -1;  // -1: twips of the inner area
};

}  // namespace tavro

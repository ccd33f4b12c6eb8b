/*
 * Draws the postcard designer's picture into a QImage on a white ground. The painter is scaled so
 * that all drawing happens in card millimetres. It then lays down the stamp corner, the red code
 * boxes, optionally one design's item places, and a gray border.
 */
#include "mail/cardpictures.h"

#include "mail/quickcard.h"

#include <QPainter>

namespace tavro::mail {

namespace {

struct MmBox {
    double left, top, width, height;
};

// The item boxes of each design (mm on the card): address 1, address 2, 様方, name, honorific,
// then the sender's address, address 2, line, company, name, telephone and fax.
constexpr MmBox kDesigns[3][12] = {
    {{80, 25, 7, 110}, {72, 35, 6, 100}, {64, 35, 6, 80}, {46, 30, 10, 80}, {46, 112, 10, 20}, {28, 60, 5, 60},
     {23, 65, 5, 55}, {18, 60, 4, 25}, {18, 90, 5, 38}, {12, 90, 5, 38}, {6, 72, 3, 50}, {2, 72, 3, 50}},
    {{80, 25, 7, 110}, {72, 35, 6, 100}, {64, 35, 6, 80}, {44, 30, 11, 75}, {44, 110, 11, 24}, {30, 58, 5, 62},
     {25, 63, 5, 57}, {19, 58, 5, 30}, {19, 92, 6, 40}, {12, 92, 5, 38}, {6, 68, 3, 50}, {2, 68, 3, 50}},
    {{80, 25, 7, 110}, {72, 35, 6, 100}, {64, 35, 6, 80}, {48, 32, 10, 72}, {48, 108, 10, 20}, {26, 62, 5, 58},
     {21, 67, 5, 53}, {16, 62, 4, 25}, {16, 92, 4, 30}, {10, 90, 6, 40}, {5, 72, 3, 48}, {1, 72, 3, 48}},
};

// Left edges in mm of the seven addressee code boxes, each drawn 5.7 wide and 8 high, 12 mm from
// the top.
constexpr double kCodeLeft[7] = {44.3, 51.3, 58.3, 65.9, 72.7, 79.5, 86.3};

}  // namespace

QImage cardPicture(QSize pixels, int design) {
    QImage img(pixels, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Millimetres of the card (100 × 147) to pixels.
    p.scale(pixels.width() / 100.0, pixels.height() / 147.0);
    p.drawImage(QRectF(10, 10, 22.8, 26.4), stampPicture());
    p.setPen(QPen(QColor(220, 40, 40), 0.3));
    for (double x : kCodeLeft) p.drawRect(QRectF(x, 12, 5.7, 8));
    // Sender code boxes are 4 mm apart with one extra mm after the third: i = 3 starts at 6 + 12 +
    // 1 = 19.
    for (int i = 0; i < 7; ++i) p.drawRect(QRectF(6 + 4 * i + (i >= 3 ? 1 : 0), 136, 4, 7));
    // Any design outside 0..2, the default -1 included, draws no item places.
    if (design >= 0 && design < 3) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 210, 230));
        for (const MmBox& b : kDesigns[design]) p.drawRect(QRectF(b.left, b.top, b.width, b.height));
    }
    p.setPen(QPen(Qt::gray, 0.3));
    p.setBrush(Qt::NoBrush);
    // The border is inset by 0.2 mm, so the 0.3 mm pen, centred on the edge, stays inside the
    // image.
    p.drawRect(QRectF(0.2, 0.2, 99.6, 146.6));
    return img;
}

}  // namespace tavro::mail

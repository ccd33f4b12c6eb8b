// The on-screen preview: a picture box sized to the page times the scale, drawn in screen twips.
#include <QImage>

#include "print/drawmm.h"
#include "print/picturebox.h"
#include "printfixture.h"

namespace {

// Bounding box in pixels of the pixels darker than mid-grey.
QRect darkPixels(const QImage& img, QRect area) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    area = area.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

}  // namespace

using Preview = PrintFixture;

TEST_F(Preview, DrawsThePageAtTheScale) {
    pus_SetPaperA4(QStringLiteral("tate"));
    tavro::PictureBox pic;
    const double scale = 0.5;
    pus_SetPrnPreview(pic, scale);
    const double pxPerMm = 56.7 * scale / tavro::twipsPerPixelX();  // 1.89 pixels per mm
    EXPECT_NEAR(pic.innerPixels().width(), 11906 * scale / 15, 1);

    // Lines and boxes: the caller multiplies every coordinate by the scale.
    const double s = scale;
    pus_PrnLineBox(pic, {20 * s, 30 * s, 60 * s, 50 * s}, 1, 0, 0, 2);
    pus_PrnText(pic, {20, 80, 40, 10}, QStringLiteral("請求書"), scale);
    pus_PrnTextTate(pic, {150 * s, 80 * s, 8 * s, 30 * s}, QStringLiteral("東京"));
    pus_PrnNumData(pic, {60, 150, 40, 6}, QStringLiteral("123,456,789"), scale, 1, 10);
    pus_PrnLineBox(pic, {20 * s, 200 * s, 190 * s, 200 * s}, 1, 0, 0, 0);
    pus_PrnLineBox(pic, {20 * s, 210 * s, 90 * s, 240 * s}, 1, 0, 12, 1);
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 128));
    pus_PrnPicture(img, pic, {120 * s, 210 * s, 30 * s, 15 * s}, QStringLiteral("mm"));

    const QImage page = pic.image();
    const QRect box = darkPixels(page, QRect(QPoint(0, 0), QPoint(200, 150)));
    EXPECT_NEAR(box.left(), 20 * pxPerMm, 1.5);
    EXPECT_NEAR(box.top(), 30 * pxPerMm, 1.5);
    EXPECT_NEAR(box.right() + 1, 60 * pxPerMm, 1.5);
    EXPECT_NEAR(box.bottom() + 1, 50 * pxPerMm, 1.5);
    const QRect pictureArea = darkPixels(page, QRect(QPoint(int(115 * pxPerMm), int(205 * pxPerMm)),
                                                     QPoint(int(160 * pxPerMm), int(230 * pxPerMm))));
    EXPECT_NEAR(pictureArea.left(), 120 * pxPerMm, 1.5);
    EXPECT_NEAR(pictureArea.bottom() + 1, 225 * pxPerMm, 1.5);
    // The text's ink lies in its box, just below the top.
    const QRect text = darkPixels(page, QRect(QPoint(int(15 * pxPerMm), int(75 * pxPerMm)),
                                              QPoint(int(70 * pxPerMm), int(95 * pxPerMm))));
    ASSERT_FALSE(text.isNull());
    EXPECT_GE(text.top(), int(80 * pxPerMm) - 1);
    EXPECT_LE(text.top(), int(82 * pxPerMm));

    if (qEnvironmentVariableIsSet("TAVRO_KEEP_PRINT_OUTPUT")) page.save(dir.filePath("preview.png"));
    pic.Cls();
    EXPECT_TRUE(darkPixels(pic.image(), pic.image().rect()).isNull());
}

TEST_F(Preview, PictureBoxSizesAndFittedPictures) {
    tavro::PictureBox area;
    area.setBorderPixels(2);
    pus_SetInnerSize(area, 3000, 1500);  // twips
    qint16 w = 0, h = 0;
    pus_GetScaleSize(area, w, h);
    EXPECT_EQ(w, 3000);
    EXPECT_EQ(h, 1500);
    EXPECT_EQ(area.Width(), 3000 + 4 * tavro::twipsPerPixelX());

    tavro::PictureBox source;
    source.setWidth(1500);
    source.setHeight(1500);
    source.Picture = QImage(100, 100, QImage::Format_RGB32);
    source.Picture.fill(Qt::black);
    EXPECT_FLOAT_EQ(puf_FitPicture(area, source), 1.0f);  // height ratio 1, width ratio 2
    EXPECT_EQ(g_PicAreaW, 3000);
    EXPECT_EQ(g_PicSrcH, 1500);
    EXPECT_EQ(g_PicW, 1500);
    EXPECT_EQ(g_PicX, 750);
    EXPECT_EQ(g_PicY, 0);

    pus_PaintFitted(area, source.Picture);
    const QRect ink = darkPixels(area.image(), area.image().rect());
    EXPECT_EQ(ink, QRect(50, 0, 100, 100));  // centred across, full height

    tavro::PictureBox copy;
    copy.setWidth(1500);
    copy.setHeight(750);
    pus_CopyPicture(area, copy);
    EXPECT_EQ(darkPixels(copy.image(), copy.image().rect()), QRect(25, 0, 50, 50));
}

// A text fitted to its place on the preview stays inside it as the screen draws it: the screen
// sets the type at a whole number of pixels, wider than the type's size gives at some sizes, and
// the fit measures as it draws. Places of many widths, each ended by a rule.
TEST_F(Preview, AFittedTextKeepsToItsPlaceAsTheScreenDrawsIt) {
    pus_SetPaperA4(QStringLiteral("tate"));
    const QString text = QStringLiteral("株式会社ヤマダオートサービス横浜みなとみらい営業所");
    for (double scale : {0.5, 0.7, 0.8}) {
        tavro::PictureBox pic;
        pus_SetPrnPreview(pic, scale);
        const double pxPerMm = 56.7 * scale / tavro::twipsPerPixelX();
        for (double width = 40; width < 70; width += 1.7) {
            SCOPED_TRACE(QStringLiteral("scale %1 width %2").arg(scale).arg(width).toStdString());
            pic.Cls();
            const double left = 10, top = 20;
            pus_PrnTextIn(pic, {left, top, width, 5}, text, scale, {width, 5});
            const int rule = int((left + width) * pxPerMm);
            const QRect ink = darkPixels(pic.image(), QRect(0, 0, rule + 20, int(40 * pxPerMm)));
            ASSERT_FALSE(ink.isNull());
            EXPECT_LT(ink.right(), rule);
        }
    }
}

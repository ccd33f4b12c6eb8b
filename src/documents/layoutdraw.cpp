/*
 * Draws the items of a layout grid, row by row, through the printing layer. drawable() chooses
 * which rows are drawn. layoutPlaces() then sizes the room each text may take, using every item,
 * lines and boxes included. drawItem() turns an item's millimetres into a box for preview or
 * paper, depending on the generation, and dispatches on the item's command code: 1 Title, 2
 * NumData or Data, 3 Line, 4 Box, 5 user item, 7 picture. ps_PicFit shares its placement with the
 * rest of the program through the globals g_PicX, g_PicY, g_PicW and g_PicH.
 */
#include "documents/layoutdraw.h"

#include "common/vbvalue.h"
#include "print/drawmm.h"
#include "print/printtarget.h"
#include "print/textfit.h"

#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace tavro::layout {

namespace {

// The item's column is the record's column. A column the record lacks throws, so the caller can
// report it or skip the item.
QString recordValue(const DrawPass& pass, int column) {
    if (!pass.record || column < 0 || column >= pass.record->size())
        throw DrawError(QStringLiteral("データ項目 %1 がありません").arg(column));
    return pass.record->at(column);
}

// Only user items 1 to 6 exist; index 0 of the list is never an item.
QString userItem(const DrawPass& pass, int row) {
    if (!pass.userItems || row < 1 || row > 6 || row >= pass.userItems->size())
        throw DrawError(QStringLiteral("ユーザー項目 %1 がありません").arg(row));
    return pass.userItems->at(row);
}

// Rounds to the nearest whole number and refuses anything outside 16 bits. A NaN fails the
// comparison and is refused too.
qint16 whole16(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= -32768 && r <= 32767)) throw DrawError(QStringLiteral("画像の大きさが範囲を超えています"));
    return static_cast<qint16>(r);
}

}  // namespace

bool isNumericValue(const QString& value) {
    QString t = value.trimmed();
    t.remove(u',');
    // Commas are removed before the test, so "25,070" counts and "" does not.
    return isNumeric(QVariant(t)) && !t.isEmpty();
}

bool drawable(const QStringList& cells) {
    return !cells.isEmpty() && cells[0] == QLatin1String("True") && itemFromCells(cells).valid();
}

void ps_PicFit(double left, double top, double width, double height, const QImage& source,
               PrintTarget& target) {
    // The fitted size is read back from g_PicW and g_PicH after the call. For a 1000 x 1000 box
    // and a 200 x 100 picture fitted by width, the height is 500, so the picture is centred with y
    // = top + 250.
    const qint16 W = whole16(width), H = whole16(height);
    // Only the proportions of the source count: its size in pixels stands for its scale size.
    qint16 byWidth = 0;
    puf_FitPictureSize(W, H, whole16(source.width()), whole16(source.height()), byWidth);
    if (byWidth) {
        g_PicX = whole16(left);
        g_PicY = g_PicH < H ? whole16(top + (H - g_PicH) / 2) : whole16(top);
    } else {
        g_PicY = whole16(top);
        g_PicX = g_PicW < W ? whole16(left + (W - g_PicW) / 2) : whole16(left);
    }
    pus_PrnPicture(source, target, {double(g_PicX), double(g_PicY), double(g_PicW), double(g_PicH)},
                   QStringLiteral("TWIP"));
}

TextPlaces layoutPlaces(const std::vector<QStringList>& rows, double pageWidth, double pageHeight) {
    TextPlaces places(pageWidth, pageHeight);
    for (const QStringList& cells : rows) {
        const Item it = itemFromCells(cells);
        if (!it.valid()) continue;
        switch (it.com) {
        case 1:
        case 2:
        case 5:
            // Texts take room only when they print, while lines and boxes limit the texts whether
            // or not they print.
            if (it.print) places.addText(QRectF(it.left, it.top, it.width, it.height));
            break;
        case 3:
            places.addLine(it.left, it.top, it.left + it.width, it.top + it.height);
            break;
        case 4:
        case 7:
            places.addBox(QRectF(it.left, it.top, it.width, it.height));
            break;
        default:
            break;
        }
    }
    return places;
}

void drawItem(PrintTarget& target, const QStringList& cells, const DrawPass& pass) {
    const Item it = itemFromCells(cells);
    const bool second = pass.generation == Generation::Second;
    // The item's box in millimetres: on paper with the margins (the first generation scaled by
    // the printable area, then moved by its margins).
    typMmRect box{it.left, it.top, it.width, it.height};
    // On paper, the second generation only moves the box by the margins. The first generation is
    // scaled first: left 10 with rx 0.95 and a -3 margin gives 6.5.
    if (pass.paper && second) {
        box.Left += pass.marginLeft;
        box.Top += pass.marginTop;
    } else if (pass.paper) {
        box = {it.left * pass.rx + pass.marginLeft, it.top * pass.ry + pass.marginTop, it.width * pass.rx,
               it.height * pass.ry};
    }
    // The preview scales when drawing; paper draws at scale 1.
    const double s = pass.paper ? 1 : pass.scale;
    typMmPlace place;
    if (pass.places) {
        const QSizeF room = pass.places->placeOf(QRectF(it.left, it.top, it.width, it.height));
        // The room is measured in item millimetres, so first-generation paper scales it as it
        // scales the box.
        const bool scaled = pass.paper && !second;
        place = {room.width() * (scaled ? pass.rx : 1), room.height() * (scaled ? pass.ry : 1)};
    }
    auto text = [&](const QString& t) { pus_PrnTextIn(target, box, t, s, place); };
    auto lineBox = [&](qint16 width, qint16 kind) {
        // The line layer takes the two corners rather than a size.
        const typMmRect r{box.Left * s, box.Top * s, (box.Left + box.Width) * s, (box.Top + box.Height) * s};
        pus_PrnLineBox(target, r, width, 0, 0, kind);
    };

    switch (it.com) {
    case 1:
        text(cells.value(5));
        break;
    case 2: {
        if (it.fPoj < 1) break;
        const QString value = recordValue(pass, it.fPoj);
        if (!second) {
            text(value);
        } else if (it.arrange > 0 && isNumericValue(value)) {
            QString t = value.trimmed();
            t.remove(u',');
            const QString cellsText = formatNumber(valCurrency(t), pass.paper ? QStringLiteral("###,###,###")
                                                                               : QStringLiteral("###,###,##0"));
            pus_PrnNumData(target, box, cellsText, s, 1, 10);
        } else if (!(pass.paper && !pass.printZeroText && value == QLatin1String("0"))) {
            text(value);
        }
        break;
    }
    case 3:
        lineBox(3, 0);
        break;
    case 4:
        lineBox(6, 1);
        break;
    case 5:
        if (it.fPoj >= 1) text(userItem(pass, it.fPoj));
        break;
    case 7: {
        // Pictures are drawn in the second generation only. A path that is empty or not a file
        // draws nothing, and a file that cannot be read throws.
        if (!second || it.fPoj < 1) break;
        const QString path = recordValue(pass, it.fPoj).trimmed();
        if (path.isEmpty() || !QFileInfo(path).isFile()) break;
        QImageReader reader(path);
        const QImage image = reader.read();
        if (image.isNull()) throw DrawError(QStringLiteral("画像を読み込めません: %1").arg(path));
        // The box goes from millimetres to twips, scaled for the preview.
        ps_PicFit(puf_MmToTwip(box.Left) * s, puf_MmToTwip(box.Top) * s, puf_MmToTwip(box.Width) * s,
                  puf_MmToTwip(box.Height) * s, image, target);
        break;
    }
    default:  // 6 Data, none, or an unknown kind: nothing
        break;
    }
}

}  // namespace tavro::layout

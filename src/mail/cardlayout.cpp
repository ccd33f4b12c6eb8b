/*
 * Builds, stores and prints the designed address side of a postcard. defaultCardBoxes and
 * defaultCardChecks give the starting 26 boxes and 14 print checks. readCntRows loads a layout's
 * M_Cnt rows for one did, and saveCntRows replaces them with the current boxes and checks.
 * cardRect turns a box in surface twips into card millimetres plus margins. printDesignedCard uses
 * it for every code digit and item, and registers each printed place in a TextPlaces so that
 * vertical columns stop at their neighbours.
 */
#include "mail/cardlayout.h"

#include "common/textnum.h"
#include "mail/quickcard.h"
#include "platform/database.h"
#include "print/printtarget.h"
#include "print/textfit.h"

#include <cmath>

namespace tavro::mail {

namespace {

const QString kTable = QStringLiteral("M_Cnt");
const QString kCodeFont = QStringLiteral("ＭＳ Ｐゴシック");

// Surface twips to card twips: 100 mm and 147 mm (8335 twips, 14.7 × 567 rounded) over the
// surface's width and height.
constexpr double kSx = 5670.0 / kSurfaceWidth;
// 8335 / 7185 is about 1.160, and kSx, 5670 / 4875, is about 1.163, so a box 100 surface twips on
// a side becomes about 116 card twips each way.
constexpr double kSy = 8335.0 / kSurfaceHeight;

}  // namespace

CardBoxes defaultCardBoxes(const QString& font) {
    CardBoxes b;
    // Addressee code boxes: the first is 255 wide, the next two 270 and the last four 240. The
    // first three sit at top 600 with height 390, the last four at 615 with height 360.
    const double yuX[7] = {2205, 2550, 2895, 3300, 3630, 3975, 4320};
    for (int i = 0; i < 7; ++i) {
        const double w = i == 0 ? 255 : i < 3 ? 270 : 240;
        b.PicYU[i] = {yuX[i], i < 3 ? 600.0 : 615.0, w, i < 3 ? 390.0 : 360.0, font, 20};
    }
    const double ydX[7] = {300, 510, 690, 930, 1125, 1320, 1530};
    // The sender code boxes share top 6030, height 285 and size 11; even indexes are 150 wide and
    // odd ones 165.
    for (int i = 0; i < 7; ++i) b.PicYD[i] = {ydX[i], 6030, i % 2 == 0 ? 150.0 : 165.0, 285, font, 11};
    // left, top, width, height
    const double pic[12][4] = {{4200, 1065, 495, 5310}, {3690, 1080, 480, 5310}, {3240, 1080, 405, 4590},
                               {2370, 1230, 630, 4290}, {2340, 5745, 630, 600},  {1515, 1905, 300, 4035},
                               {1200, 1905, 315, 4005}, {825, 1920, 315, 1545},  {825, 3480, 315, 1995},
                               {480, 3210, 315, 2685},  {165, 1785, 195, 1995},  {165, 3825, 195, 1740}};
    // Each item's type size is its width over 20, rounded half to even under the default mode: 495
    // gives 24.75, which rounds to 25, and 630 gives 31.5, which rounds to 32.
    for (int k = 0; k < 12; ++k)
        b.Pic[k] = {pic[k][0], pic[k][1], pic[k][2], pic[k][3], font, std::nearbyint(pic[k][2] / 20)};
    return b;
}

std::array<bool, 14> defaultCardChecks() {
    // 郵便番号, 住所, 住所２, 様方, 氏名, 敬称, 差出人住所, 差出人住所２, 差出人, 差出人社名, 差出人氏名,
    // 差出人電話, 差出人FAX, 差出人郵便番号
    // 差出人住所２ is on: the shop's address 2 is part of its return address.
    return {true, true, false, false, true, true, true, true, false, true, true, false, false, true};
}

std::vector<CntRow> readCntRows(Database& db, qint32 did) {
    std::vector<CntRow> rows;
    Recordset rs = db.table(kTable, QStringLiteral("did = ?"), {did});
    for (; !rs.eof(); rs.moveNext()) {
        CntRow r;
        r.id = rs[QStringLiteral("ID")].toInt();
        r.print = rs[QStringLiteral("印刷")].toInt();
        // A Null NM stays nullopt, so it can be told apart from an empty name; a present NM is
        // trimmed.
        if (!rs.isNull(QStringLiteral("NM"))) r.nm = rs[QStringLiteral("NM")].toString().trimmed();
        r.top = rs[QStringLiteral("Top")].toDouble();
        r.left = rs[QStringLiteral("Left")].toDouble();
        r.hight = rs[QStringLiteral("Hight")].toDouble();
        r.width = rs[QStringLiteral("Width")].toDouble();
        r.fnm = rs[QStringLiteral("fnm")].toString();
        r.fsize = rs[QStringLiteral("fsize")].toInt();
        rows.push_back(r);
    }
    return rows;
}

void saveCntRows(Database& db, qint32 did, const CardBoxes& boxes, const std::array<bool, 14>& checks) {
    db.transaction([&] {
        // The old rows are deleted inside the same transaction as the inserts, so a failure rolls
        // back to the previous set and a did never holds two sets.
        db.execute(QStringLiteral("DELETE FROM ") + quoteName(kTable) + QStringLiteral(" WHERE did = ?"), {did});
        // The always-false filter opens the table with no rows, only so that new rows can be added
        // through it.
        Recordset rs = db.table(kTable, QStringLiteral("0 = 1"));
        auto add = [&](int id, bool print, const QString& nm, const CardBox& b) {
            rs.addNew();
            rs.setValue(QStringLiteral("ID"), id);
            rs.setValue(QStringLiteral("印刷"), print ? 1 : 0);
            rs.setValue(QStringLiteral("NM"), nm);
            rs.setValue(QStringLiteral("Top"), b.top);
            rs.setValue(QStringLiteral("Left"), b.left);
            rs.setValue(QStringLiteral("Hight"), b.height);
            rs.setValue(QStringLiteral("Width"), b.width);
            rs.setValue(QStringLiteral("KBN"), 0);
            rs.setValue(QStringLiteral("fnm"), b.font);
            rs.setValue(QStringLiteral("fsize"), static_cast<int>(std::nearbyint(b.size)));
            rs.setValue(QStringLiteral("did"), did);
            rs.setValue(QStringLiteral("印刷方向"), 1);
            rs.update();
        };
        for (int i = 0; i < 7; ++i) add(i, checks[0], QStringLiteral("PicYU"), boxes.PicYU[i]);
        for (int i = 0; i < 7; ++i) add(i, checks[13], QStringLiteral("PicYD"), boxes.PicYD[i]);
        for (int k = 0; k < 12; ++k) add(k, checks[static_cast<size_t>(k + 1)], QStringLiteral("Pic"), boxes.Pic[k]);
    });
}

typMmRect cardRect(const CardBox& box, const CardMargins& margins) {
    // Position and size are scaled on each axis separately, and only the position gets the
    // margins, so margins move a box without resizing it.
    return {puf_TwipToMm(box.left * kSx) + margins.left, puf_TwipToMm(box.top * kSy) + margins.top,
            puf_TwipToMm(box.width * kSx), puf_TwipToMm(box.height * kSy)};
}

QRectF senderDigitOnSurface(double left, double top) {
    // A card millimetre in surface twips, across and down.
    const double mmX = 56.7 / kSx, mmY = 56.7 / kSy;
    // Subtracting from top moves the square upward. One card mm is about 48.75 surface twips
    // across and 48.9 down, so the 2 mm shift is about 97.5 by 97.8 and the 4 mm side about 195 by
    // 195.5.
    return {left + kSenderDigitShift * mmX, top - kSenderDigitShift * mmY, kSenderDigitSide * mmX, kSenderDigitSide * mmY};
}

void printDesignedCard(PrintTarget& target, const CardBoxes& boxes, const CardMargins& margins,
                       const DesignedCard& card) {
    // Each column stays in its place: down to the next item that prints or the card's edge, and
    // for a second column leftwards up to the next item.
    TextPlaces places(puf_TwipToMm(target.ScaleWidth()), puf_TwipToMm(target.ScaleHeight()));
    auto digits = [&](const std::array<CardBox, 7>& row, const QString& postal, bool upper, double dx, double dy,
                      double side) {
        target.setFontName(kCodeFont);
        // All seven digits of a row print at the size of the row's first box.
        target.setFontSize(row[0].size);
        const QStringList cs = codeDigits(postal.trimmed());
        for (int j = 0; j < cs.size(); ++j) {
            const typMmRect at = cardRect(row[static_cast<size_t>(j)], margins);
            // The digit is drawn as a square of the given side at the box's corner rather than in
            // the box's own size.
            pus_PrnTextTate(target, {at.Left + dx, at.Top + dy, side, side}, upper ? cs.at(j).toUpper() : cs.at(j));
            // Each digit's square is registered so that no item column is later given room running
            // over it.
            places.addBox(QRectF(at.Left + dx, at.Top + dy, side, side));
        }
    };
    digits(boxes.PicYU, card.postal, true, 0, 0, 7);
    digits(boxes.PicYD, card.senderPostal, false, kSenderDigitShift, -kSenderDigitShift, kSenderDigitSide);

    const std::array<QString, 12> texts = {card.address1, card.address2, card.samakata, card.name,
                                           card.honorific, card.sender[0], card.sender[1], card.sender[2],
                                           card.sender[3], card.sender[4], card.sender[5], card.sender[6]};
    std::array<typMmRect, 12> rects;
    // Every item box with text is registered before any item prints, so each item's room counts
    // all its neighbours, later ones included. An empty item takes no room from the others.
    for (size_t k = 0; k < 12; ++k) {
        rects[k] = cardRect(boxes.Pic[k], margins);
        if (!texts[k].trimmed().isEmpty())
            places.addBox(QRectF(rects[k].Left, rects[k].Top, rects[k].Width, rects[k].Height));
    }
    for (size_t k = 0; k < 12; ++k) {
        target.setFontName(boxes.Pic[k].font);
        target.setFontSize(boxes.Pic[k].size);
        const typMmRect& r = rects[k];
        const QSizeF room = places.columnPlaceOf(QRectF(r.Left, r.Top, r.Width, r.Height));
        // The text is trimmed before its digits become kanji, so surrounding blanks never count
        // toward the fitted length.
        pus_PrnTextTateIn(target, r, puf_KanjiDigits(texts[k].trimmed()), {room.width(), room.height()});
    }
}

}  // namespace tavro::mail

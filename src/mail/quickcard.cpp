#include "mail/quickcard.h"

#include "common/bytetext.h"
#include "common/postal.h"
#include "common/textnum.h"
#include "platform/database.h"
#include "print/drawmm.h"
#include "print/printtarget.h"
#include "print/textfit.h"
#include "shell/globals.h"

#include <QPainter>

#include <algorithm>
#include <functional>

namespace tavro::mail {

namespace {

// Every box of one card drawing in millimetres: left, top, width, height. The code digits stand
// at a pitch of 7 mm (4 mm for the shop), one more after the third.
struct CardBoxes {
    typMmRect code;      // addressee digit 0
    typMmRect shopCode;  // shop digit 0
    typMmRect address1, address2, samakata, name;
    typMmRect shopAddress, shopName, representative, telephone;
};

// The printed card. These places allow for a printer's unprintable edge of 2.5 mm; our page
// starts at the paper corner, so the card is drawn that much further right and down.
// The 様方 column stands a millimetre further left than address 2 would leave it: at 64.5 mm
// the two overlapped by that much.
constexpr CardBoxes kPrintBoxes = {
    {42.5, 8.5, 7, 7},   {4, 134, 4, 5},     {77.5, 17.5, 8, 140}, {70.5, 32.5, 7, 90},
    {63.5, 32.5, 7, 70}, {47.5, 25.5, 10, 80}, {27.5, 57.5, 5, 60}, {17.5, 67.5, 4, 20},
    {10.5, 77.5, 5, 45}, {1.5, 77.5, 3, 30}};
constexpr double kPrintEdge = 2.5;

// The card on screen (before the preview scale).
constexpr CardBoxes kPreviewBoxes = {
    {45, 11, 7, 7},   {6.5, 137, 4, 5},  {80, 25, 8, 120}, {73, 35, 7, 90}, {66, 35, 7, 70},
    {50, 28, 10, 80}, {30, 60, 5, 60},   {20, 70, 4, 20},  {13, 80, 5, 50}, {6, 80, 3, 30}};

// The address columns set smaller, a step at a time, for an address too long for them.
constexpr double kAddressStep = 0.1;
constexpr double kSmallestAddress = 0.7;

constexpr double kCodePitch = 7;
constexpr double kShopCodePitch = 4;
constexpr qint16 kFrameColour = 4;

double digitOffset(int i, double pitch) { return pitch * i + (i >= 3 ? 1 : 0); }

typMmRect placed(const typMmRect& r, double scale, double shift, double dx = 0) {
    return {(r.Left + shift + dx) * scale, (r.Top + shift) * scale, r.Width * scale, r.Height * scale};
}

// The address in its two columns. The card's own split (address 1 of more than twelve characters
// cut at 24 bytes, the rest leading address 2) where both columns then print whole; else each
// address line in its own column where both print whole; else the split further on where both
// print whole, the smaller of the two as large as it can be; where no split does, address 1's
// column takes what it holds whole and the rest goes on in address 2's.
// fit(0 or 1, text) tells how a text sets in the first or second column.
CardLines splitToFit(const CardLines& given, const QString& address1, const QString& address2,
                     const std::function<typTateFit(int, const QString&)>& fit) {
    auto whole = [&](const CardLines& l) { return fit(0, l.address1).Whole && fit(1, l.address2).Whole; };
    if (whole(given)) return given;
    if (const CardLines asGiven{address1.trimmed(), address2.trimmed()}; whole(asGiven)) return asGiven;
    const QStringList cs = textChars(address2.trimmed().isEmpty() ? address1 : address1 + u' ' + address2);
    auto blank = [&](qsizetype i) { return cs.at(i) == QLatin1String(" ") || cs.at(i) == QStringLiteral("　"); };
    auto at = [&](qsizetype k) {
        qsizetype end = k, from = k;
        while (end > 0 && blank(end - 1)) --end;
        while (from < cs.size() && blank(from)) ++from;
        return CardLines{cs.mid(0, end).join(QString()), cs.mid(from).join(QString())};
    };
    CardLines best, fallback = given;
    double bestScale = 0;
    for (qsizetype k = textChars(given.address1).size(); k <= cs.size(); ++k) {
        if (k > 0 && k < cs.size() && !mayBreakBefore(cs, k)) continue;
        const CardLines l = at(k);
        const typTateFit first = fit(0, l.address1);
        if (!first.Whole) break;
        fallback = l;
        const typTateFit second = fit(1, l.address2);
        const double s = std::min(first.Scale, second.Scale);
        if (second.Whole && s > bestScale) {
            best = l;
            bestScale = s;
        }
    }
    return bestScale > 0 ? best : fallback;
}

void drawCard(PrintTarget& target, const CardBoxes& boxes, double scale, double shift,
              const handoff::AddressRecord& record, const CardSender& sender, const QString& honorific) {
    // Each column stays in its place: down to the next column or code box that prints or the
    // card's edge, and for a second column leftwards up to the next column.
    TextPlaces places(puf_TwipToMm(target.ScaleWidth()), puf_TwipToMm(target.ScaleHeight()));
    auto digits = [&](const QString& postal, const typMmRect& first, double pitch, bool upper) {
        const QStringList cs = codeDigits(postal);
        for (int i = 0; i < cs.size(); ++i) {
            const typMmRect r = placed(first, scale, shift, digitOffset(i, pitch));
            pus_PrnTextTate(target, r, upper ? cs.at(i).toUpper() : cs.at(i));
            places.addBox(QRectF(r.Left, r.Top, r.Width, r.Height));
        }
    };
    digits(record.postal, boxes.code, kCodePitch, true);
    digits(sender.postal, boxes.shopCode, kShopCodePitch, false);

    CardLines lines = cardAddressLines(record.address1, record.address2);
    const QString name = record.name + QStringLiteral(" ") + honorific;
    const std::pair<const typMmRect*, const QString*> columns[] = {
        {&boxes.address1, &lines.address1},  {&boxes.address2, &lines.address2},
        {&boxes.samakata, &record.samakata}, {&boxes.name, &name},
        {&boxes.shopAddress, &sender.address}, {&boxes.shopName, &sender.shopName},
        {&boxes.representative, &sender.representative}, {&boxes.telephone, &sender.telephone}};
    for (const auto& [box, text] : columns) {
        const typMmRect r = placed(*box, scale, shift);
        if (!text->trimmed().isEmpty()) places.addBox(QRectF(r.Left, r.Top, r.Width, r.Height));
    }
    auto room = [&](const typMmRect& r) {
        const QSizeF p = places.columnPlaceOf(QRectF(r.Left, r.Top, r.Width, r.Height));
        return typMmPlace{p.width(), p.height()};
    };
    // An address prints whole where the card has room for it: where no split of it prints whole
    // in the two columns, both columns are set a size smaller, down to kSmallestAddress of it.
    const CardLines given = lines;
    double addressSize = 1;
    for (;; addressSize -= kAddressStep) {
        auto fit = [&](int column, const QString& text) {
            const typMmRect r = placed(column == 0 ? boxes.address1 : boxes.address2, scale, shift);
            return puf_TateFit(target, r, puf_KanjiDigits(text), room(r), addressSize);
        };
        lines = splitToFit(given, record.address1, record.address2, fit);
        if ((fit(0, lines.address1).Whole && fit(1, lines.address2).Whole) || addressSize - kAddressStep < kSmallestAddress)
            break;
    }
    auto under = [&](const typMmRect& box, const QString& text, double size = 1) {
        const typMmRect r = placed(box, scale, shift);
        pus_PrnTextTateIn(target, r, puf_KanjiDigits(text), room(r), size);
    };
    auto spread = [&](const typMmRect& box, const QString& text) {
        const typMmRect r = placed(box, scale, shift);
        pus_PrnTextTateFitIn(target, r, puf_KanjiDigits(text), room(r));
    };
    under(boxes.address1, lines.address1, addressSize);
    under(boxes.address2, lines.address2, addressSize);
    under(boxes.samakata, record.samakata);
    spread(boxes.name, name);
    spread(boxes.shopAddress, sender.address);
    under(boxes.shopName, sender.shopName);
    spread(boxes.representative, sender.representative);
    spread(boxes.telephone, sender.telephone);
}

QString columnText(const Recordset& rs, const char* column) {
    const QVariant v = rs[QString::fromUtf8(column)];
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

CardSender readCardSender() {
    CardSender s;
    if (!g_DB) return s;
    try {
        Recordset rs = g_DB->query(QStringLiteral("SELECT * FROM 自店マスター ORDER BY rowid"));
        if (rs.eof()) return s;
        s.shopName = columnText(rs, "自店名");
        s.postal = columnText(rs, "郵便番号").trimmed();
        // Both address lines: without the second the return address does not reach the shop.
        s.address = columnText(rs, "住所1").trimmed();
        const QString second = columnText(rs, "住所2").trimmed();
        if (!second.isEmpty()) s.address += QStringLiteral(" ") + second;
        s.representative = QStringLiteral("代表者   ") + columnText(rs, "代表者名");
        s.telephone = QStringLiteral("電話 ") + columnText(rs, "電話番号");
    } catch (const DbError&) {
        return {};
    }
    return s;
}

CardLines cardAddressLines(const QString& address1, const QString& address2) {
    if (puf_KanjiDigits(address1).size() <= 12) return {address1, address2};
    QString head, rest;
    puf_SplitBs_var(address1, 24, head, rest);
    return {head, rest + QStringLiteral(" ") + address2};
}

QStringList codeDigits(const QString& postal) {
    QStringList out;
    // Digits and dashes of either width: "１５０－００４３" is 1500043.
    const QString digits = postal::withoutHyphens(postal::halfWidthCode(postal));
    for (qsizetype i = 0; i < digits.size() && out.size() < 7; ++i) out << digits.mid(i, 1);
    return out;
}

void printCard(PrintTarget& target, const handoff::AddressRecord& record, const CardSender& sender,
               const QString& honorific) {
    drawCard(target, kPrintBoxes, 1, kPrintEdge, record, sender, honorific);
}

void drawCardFrame(PrintTarget& target, double scale) {
    pus_PrnPicture(stampPicture(), target, {10, 10, 22.8, 26.4}, QStringLiteral("MM"));
    for (int i = 0; i < 7; ++i) {
        const double x = 44 + digitOffset(i, kCodePitch);
        pus_PrnLineBox(target, {x * scale, 11 * scale, (x + 7) * scale, 20 * scale}, 1, 0, kFrameColour, 1);
    }
    for (int i = 0; i < 7; ++i) {
        const double x = 6 + digitOffset(i, kShopCodePitch);
        pus_PrnLineBox(target, {x * scale, 136 * scale, (x + 4) * scale, 143 * scale}, 1, 0, kFrameColour, 1);
    }
}

void drawCardPreview(PrintTarget& target, double scale, const handoff::AddressRecord& record,
                     const CardSender& sender, const QString& honorific) {
    drawCard(target, kPreviewBoxes, scale, 0, record, sender, honorific);
}

const QImage& stampPicture() {
    static const QImage stamp = [] {
        QImage img(228, 264, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(200, 60, 60), 4, Qt::DashLine));
        p.drawRect(6, 6, 216, 252);
        p.setPen(QColor(200, 60, 60));
        QFont f = makePrintFont(QStringLiteral("ＭＳ 明朝"), 40);
        f.setPixelSize(64);
        p.setFont(f);
        p.drawText(QRect(0, 40, 228, 90), Qt::AlignCenter, QStringLiteral("切"));
        p.drawText(QRect(0, 134, 228, 90), Qt::AlignCenter, QStringLiteral("手"));
        return img;
    }();
    return stamp;
}

}  // namespace tavro::mail

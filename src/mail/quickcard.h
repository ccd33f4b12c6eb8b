#pragma once
// The fixed address side of the quick postcard: the addressee written vertically with the
// postal code in the seven code boxes, the shop as sender, for the printed card and for its
// reduced drawing on screen.
#include <QImage>
#include <QString>

#include "customers/handoff.h"

namespace tavro {
class PrintTarget;
}

namespace tavro::mail {

// The sender as the card prints it, from the first row of 自店マスター.
struct CardSender {
    QString shopName;
    QString postal;          // trimmed
    QString address;         // 住所1 and, after a blank, 住所2 when it has one; trimmed
    QString representative;  // "代表者   " and the name
    QString telephone;       // "電話 " and the number
};

// Read afresh each time; no row (or a failed read) gives empty texts.
CardSender readCardSender();

// The lines of one card: address 1 of more than twelve characters (in kanji digits) is cut at
// 24 Shift-JIS bytes of its text as read, and the rest leads address 2 after a blank. Where the
// two columns would not then hold the address whole, the card splits it where they do.
struct CardLines {
    QString address1;
    QString address2;
};
CardLines cardAddressLines(const QString& address1, const QString& address2);

// The characters of a postal code put one per code box: digits of either width as half-width
// digits, without dashes of either width, at most seven.
QStringList codeDigits(const QString& postal);

// The printed card, positions from the paper corner.
void printCard(PrintTarget& target, const handoff::AddressRecord& record, const CardSender& sender,
               const QString& honorific);

// The reduced card on a preview sized to the page times scale: the stamp, the red code boxes,
// and the record when one is given.
void drawCardFrame(PrintTarget& target, double scale);
void drawCardPreview(PrintTarget& target, double scale, const handoff::AddressRecord& record,
                     const CardSender& sender, const QString& honorific);

// The stamp in the card's corner (a picture of our own).
const QImage& stampPicture();

}  // namespace tavro::mail

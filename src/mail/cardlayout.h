#pragma once
// The designed address side of a postcard: the 26 boxes of the design surface (seven addressee
// code digits PicYU, seven sender code digits PicYD, twelve item boxes Pic) in twips of the
// surface, their rows in M_Cnt of hag97.mdb, and the card printed from them.
//
// The surface is 4875 × 7185 twips and stands for a card of 100 × 147 mm: a surface position
// becomes millimetres on the card through sx = 5670 / 4875 and sy = 8335 / 7185, then the
// margins are added.
#include <QRectF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "print/drawmm.h"

namespace tavro {
class Database;
class PrintTarget;
}  // namespace tavro

namespace tavro::mail {

inline constexpr double kSurfaceWidth = 4875;
inline constexpr double kSurfaceHeight = 7185;

// One box: position and size in surface twips, typeface and type size.
struct CardBox {
    double left = 0, top = 0, width = 0, height = 0;
    QString font;
    double size = 0;
};

struct CardBoxes {
    std::array<CardBox, 7> PicYU;  // addressee code digits
    std::array<CardBox, 7> PicYD;  // sender code digits
    std::array<CardBox, 12> Pic;   // address 1, address 2, 様方, name, honorific, sender items
};

// The boxes before a layout's rows are applied, in the given typeface.
CardBoxes defaultCardBoxes(const QString& font);
// The print checks of the fourteen items before a layout's rows are applied.
std::array<bool, 14> defaultCardChecks();

// ---- M_Cnt ----

struct CntRow {
    int id = 0;
    int print = 0;
    std::optional<QString> nm;  // Null: the row is skipped
    double top = 0, left = 0, hight = 0, width = 0;
    QString fnm;
    int fsize = 0;
};

// The rows of a layout in stored order. Throws DbError.
std::vector<CntRow> readCntRows(Database& db, qint32 did);
// Replaces the 26 rows of a layout (PicYU 0..6, PicYD 0..6, Pic 0..11) in one transaction; the
// check of Pic(k) is checks[k + 1], of the code rows checks[0] and checks[13]. On a failure the
// stored rows stay as they were and DbError is thrown.
void saveCntRows(Database& db, qint32 did, const CardBoxes& boxes, const std::array<bool, 14>& checks);

// ---- the card ----

// A surface box on the card in millimetres, margins added.
struct CardMargins {
    double top = 0;
    double left = 0;
};
typMmRect cardRect(const CardBox& box, const CardMargins& margins);

// Where a sender's code digit prints: 2 mm to the right of and 2 mm above its box's corner on the
// card, in a square of 4 mm (11 points).
inline constexpr double kSenderDigitShift = 2;
inline constexpr double kSenderDigitSide = 4;
// That place on the design surface, in its twips, for a box whose corner stands at left, top:
// where the surface shows the digit, over the code box of the card's picture that it prints in.
QRectF senderDigitOnSurface(double left, double top);

// The texts of one card: the addressee and the sender items as they print (an unchecked sender
// item is empty).
struct DesignedCard {
    QString postal, address1, address2, samakata, name, honorific;
    // 差出人住所, 差出人住所２, 差出人, 差出人社名, 差出人氏名, 差出人電話, 差出人FAX
    std::array<QString, 7> sender;
    QString senderPostal;
};

// Draws one card: the code digits one per box (upper-cased; the sender's 2 mm right of and above
// its box), then the twelve items vertically in their boxes' typefaces, digits in kanji, each
// kept inside its box's height (print/textfit.h).
void printDesignedCard(PrintTarget& target, const CardBoxes& boxes, const CardMargins& margins,
                       const DesignedCard& card);

}  // namespace tavro::mail

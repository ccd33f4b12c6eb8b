#pragma once
// The pictures of the postcard designer: the card's address side behind the design surface and
// the three reference designs (layouts 1 to 3), drawn by the program itself.
#include <QImage>
#include <QSize>

namespace tavro::mail {

// The address side at the given size in pixels: the stamp corner, the seven official code boxes
// and the sender's code boxes in red. design 0..2 adds the places of that design's items.
QImage cardPicture(QSize pixels, int design = -1);

}  // namespace tavro::mail

#pragma once
// The inspection hand-off Syaken.vsg carries the console's customer and car. A window that shows
// or prints it (the 自賠責 entry, the certificate copies) follows, column by column, the records
// the console wrote it for, by the hand-off's own definition (consoles::storedSyakenValues): a
// value the console showed as stored follows its record; a value typed on the console stays as
// handed, a stored change beside it said (customers::HandedValues).
#include "customers/handedvalues.h"

#include <memory>

class QLabel;
class QWidget;

namespace tavro {
class Grid;
}

namespace tavro::documents {

// The line where the window says what became of the values it took (room kept for two lines).
QLabel* handedNotice(QWidget* window);
// Follows the hand-off's columns for the window; the window says a delete or a move of the pair
// itself (customers::ShownPair). Nothing is taken until take().
std::unique_ptr<customers::HandedValues> followSyakenHandOff(QWidget* window, QLabel* notice);
// Takes row 1 of the hand-off as written for the customer and the car.
void takeSyakenHandOff(customers::HandedValues& values, const Grid& handOff, qint32 customer, qint32 vehicle);

}  // namespace tavro::documents

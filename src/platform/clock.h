#pragma once
// Today's date and the time of day as the program sees them; tests fix them.
#include <QDateTime>

namespace tavro {

QDate today();
QDateTime now();

// Fixes the clock (tests). An invalid value lets the real clock run again.
void setFixedNow(const QDateTime& when);

}  // namespace tavro

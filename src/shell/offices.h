#pragma once
// The land-transport-office list: 84 office names in a fixed order. The shop's own office is
// stored as its position in this list, so neither the order nor the count may change.
#include <QString>
#include <QStringList>

namespace tavro {

inline constexpr int OfficeCount = 84;

// The 84 names, position 0 to 83.
const QStringList& officeNames();

// Position of a name in the list, -1 when it is not one of them.
int officePosition(const QString& name);

}  // namespace tavro

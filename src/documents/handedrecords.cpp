/*
 * Supplies the three pieces an inspection hand-off window wires together: its red notice line, a
 * HandedValues whose stored values come from the console's own rule, and the step that gives it
 * row 1 of Syaken.vsg.
 */
#include "documents/handedrecords.h"

#include "consoles/syakengrid.h"
#include "customers/kokyaku.h"
#include "customers/shownpair.h"
#include "platform/grid.h"
#include "shell/vehicle.h"

#include <QLabel>

namespace tavro::documents {

QLabel* handedNotice(QWidget* window) {
    auto* notice = new QLabel(window);
    notice->setObjectName(QStringLiteral("lblHanded"));
    notice->setStyleSheet(QStringLiteral("color: red;"));
    customers::keepRoomFor(notice, 2);
    return notice;
}

std::unique_ptr<customers::HandedValues> followSyakenHandOff(QWidget* window, QLabel* notice) {
    return std::make_unique<customers::HandedValues>(
        window, notice, consoles::syakenCaptions(),
        [](int, const typKokyaku& customer, const typSyaryo* car) {
            // With no car, the rule is fed an empty car record, so each column still gets a value.
            return consoles::storedSyakenValues(customer, car ? *car : typSyaryo{}, consoles::SyakenForm::Console);
        },
        customers::HandedValues::Wording{QStringLiteral("書類"), 0, false});
}

void takeSyakenHandOff(customers::HandedValues& values, const Grid& handOff, qint32 customer, qint32 vehicle) {
    customers::HandedValues::Row row{customer, vehicle, {}};
    // A hand-off with only its caption row gives every column an empty value.
    for (int c = 0; c < consoles::kSyakenCols; ++c) row.values << (handOff.rows() > 1 ? handOff.textMatrix(1, c) : QString());
    values.take({row});
}

}  // namespace tavro::documents

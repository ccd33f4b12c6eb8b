#include "documents/handedrecords.h"

#include "consoles/syakengrid.h"
#include "customers/kokyaku.h"
#include "platform/grid.h"
#include "shell/vehicle.h"

namespace tavro::documents {

std::unique_ptr<customers::HandedValues> followSyakenHandOff(QWidget* window, QLabel* notice) {
    return std::make_unique<customers::HandedValues>(
        window, notice, consoles::syakenCaptions(),
        [](int, const typKokyaku& customer, const typSyaryo* car) {
            return consoles::storedSyakenValues(customer, car ? *car : typSyaryo{}, consoles::SyakenForm::Console);
        },
        customers::HandedValues::Wording{QStringLiteral("書類"), 0, false});
}

void takeSyakenHandOff(customers::HandedValues& values, const Grid& handOff, qint32 customer, qint32 vehicle) {
    customers::HandedValues::Row row{customer, vehicle, {}};
    for (int c = 0; c < consoles::kSyakenCols; ++c) row.values << (handOff.rows() > 1 ? handOff.textMatrix(1, c) : QString());
    values.take({row});
}

}  // namespace tavro::documents

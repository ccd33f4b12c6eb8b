#pragma once
// The vehicle table 車両マスター as the three vehicle forms write it: the writer of g_Syaryo and
// the count of the vehicle IDs. The forms differ only in the rules given as data.
//
// A vehicle's ID comes from one counter: the highest ID ever given (the table's highest ID or the
// mark kept in S_車両ID, whichever is higher) plus one, taken when the row is inserted. An ID is
// therefore never given twice, also after the vehicles with the highest IDs were deleted, and the
// ID a form shows for a vehicle not yet stored is only what it will most likely get: the writer
// hands back the ID it stored under.
#include "shell/vehicle.h"

#include <QString>
#include <QtGlobal>

#include <variant>

namespace tavro {
class Database;
}

namespace tavro::consoles {

// One field of g_Syaryo, whatever its type.
using SyaryoField = std::variant<QString typSyaryo::*, qint32 typSyaryo::*, qint16 typSyaryo::*, quint8 typSyaryo::*>;

// How a form stores a vehicle.
struct VehicleWriteRules {
    bool emptyTextAsBlank = false;  // an empty text column: " " (true) or Null (false)
    bool writesGrade = true;        // 車両登録番号 is written
    // The vehicle is a stored one: when its ID is stored under another customer code, that row
    // is written and given to this customer (a second row of one vehicle is never made).
    bool keepsStoredId = false;
};
// The customer and vehicle console and the vehicle form: empty texts Null, grade written.
inline constexpr VehicleWriteRules kConsoleVehicle{false, true};
// The optional-insurance console: empty texts " ", grade not written.
inline constexpr VehicleWriteRules kInsuranceVehicle{true, false};

// Writes g_Syaryo into the row (customerCode, vehicleId); without such a row a new row is added
// under the next ID of the counter. Returns the ID of the row written. Throws DbError (nothing is
// stored then).
qint32 writeVehicle(Database& db, qint32 vehicleId, qint32 customerCode, const VehicleWriteRules& rules);

// The highest vehicle ID ever given (0 when none). Throws DbError.
qint32 highestVehicleId(Database& db);

}  // namespace tavro::consoles

// The writer of the forms on g_DB: true when stored, storedId the row's ID. On a failure the box
// "pf_整備車両Add_Err:データ登録ができません" and false; the table keeps what it had.
bool pf_整備車両Add(qint32 vehicleId, qint32 customerCode, const tavro::consoles::VehicleWriteRules& rules,
                   qint32* storedId = nullptr);

// Counts the IDs: g_MaxSyaryoID := the highest ID, g_SyaryoID := the next. False when the table
// cannot be read (reported; both values stay as they were).
bool ps_CountSyaryoID();

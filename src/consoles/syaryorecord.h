#pragma once
// The vehicle table 車両マスター as the three vehicle forms write it: the writer of g_Syaryo and
// the count of the vehicle IDs. The forms differ only in the rules given as data.
//
// A vehicle's ID comes from one counter: the highest ID ever given (the table's highest ID or the
// mark kept in S_車両ID, whichever is higher) plus one, taken when the row is inserted. An ID is
// therefore never given twice, also after the vehicles with the highest IDs were deleted, and the
// ID a form shows for a vehicle not yet stored is only what it will most likely get: the writer
// hands back the ID it stored under.
#include "common/fieldrange.h"
#include "platform/storedvalues.h"
#include "shell/vehicle.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <variant>

namespace tavro {
class Database;
}

namespace tavro::consoles {

// One field of g_Syaryo, whatever its type.
using SyaryoField = std::variant<QString typSyaryo::*, qint32 typSyaryo::*, qint16 typSyaryo::*, quint8 typSyaryo::*>;

// The row a form writes its vehicle into.
enum class VehicleRow {
    // The stored vehicle of this customer: the row (customerCode, vehicleId); a new row when it
    // is gone.
    Own,
    // A stored vehicle, shown with this customer: the row of its ID, also one stored under another
    // customer code, given to this customer (a second row of one vehicle is never made); its
    // insurance contracts go with it to this customer.
    Moved,
    // A vehicle not stored yet: always a new row under the next ID of the counter. A row that has
    // the ID the form showed meanwhile (stored by another window or process, or added outside the
    // program) is never written over.
    New,
};

// How a form stores a vehicle.
struct VehicleWriteRules {
    bool emptyTextAsBlank = false;  // an empty text column: " " (true) or Null (false)
    bool writesGrade = true;        // 車両登録番号 is written
    VehicleRow row = VehicleRow::Own;
    // The vehicle as the form showed it: a stored row gets only the fields that differ from it
    // (null: every field).
    const typSyaryo* asShown = nullptr;
};
// The customer and vehicle console and the vehicle form: empty texts Null, grade written.
inline constexpr VehicleWriteRules kConsoleVehicle{false, true};
// The optional-insurance console: empty texts " ", grade not written.
inline constexpr VehicleWriteRules kInsuranceVehicle{true, false};

// Writes g_Syaryo into the row the rules name (customerCode, vehicleId); without such a row, and
// always for a new vehicle, a new row is added under the next ID of the counter. Returns the ID of
// the row written, and announces the vehicle stored (or moved, with its contracts). Throws DbError
// (nothing is stored then).
qint32 writeVehicle(Database& db, qint32 vehicleId, qint32 customerCode, const VehicleWriteRules& rules);

// The vehicle's fields as a store weighs them (platform/storedvalues.h): as the form showed them,
// as its clerk leaves them and as stored now; the plate as one value, the grade only where the
// form writes it.
QList<StoredValue> vehicleValues(const typSyaryo& asShown, const typSyaryo& typed, const typSyaryo& storedNow,
                                 const VehicleWriteRules& rules);

// The vehicle as a form shows it after following what another window stored (storedNow) while its
// clerk typed: a field its boxes show as stored now is measured from that, one they still show
// otherwise (typed, or left in a box being typed) from what they showed before (asShown).
// Collected from the boxes: shownNow.
typSyaryo followedBaseline(const typSyaryo& asShown, const typSyaryo& shownNow, const typSyaryo& storedNow);

// Deletes the vehicle of the ID stored under the customer, and no other, with its insurance
// contracts, in one transaction; the number of vehicle rows deleted (0: none). Throws DbError.
int deleteVehicle(Database& db, qint32 vehicleId, qint32 customerCode);

// The highest vehicle ID ever given (0 when none). Throws DbError.
qint32 highestVehicleId(Database& db);

// A stored vehicle as a question names it, "車両ID 5　品川500あ 1234　カローラ" (the plate from its
// parts, or the whole plate's text), with the customer it is stored under. Nothing when no
// vehicle has the ID. Throws DbError.
struct NamedVehicle {
    qint32 customerCode = 0;
    QString name;
};
std::optional<NamedVehicle> storedVehicleName(Database& db, qint32 vehicleId);

// The serial number of a plate: four digits at most, 0 for a plate without one.
inline constexpr FieldRange kPlateSerialRange{0, 9999};
// The numbers the writer stores in a number field as they are: the range of the field's type,
// from 0 up for a column the writer stores as 0 below 1 (a measure, a mileage, a period, an
// amount of the inspection), so that a window refuses a negative number for it rather than
// store 0; a plate's serial number within its four digits. A text field holds none.
FieldRange storedRange(const SyaryoField& f);

}  // namespace tavro::consoles

// The writer of the forms on g_DB: true when stored, storedId the row's ID (g_MaxSyaryoID then
// counts it: the vehicle is a stored one from now on). On a failure the box
// "pf_整備車両Add_Err:データ登録ができません" and false; the table keeps what it had.
bool pf_整備車両Add(qint32 vehicleId, qint32 customerCode, const tavro::consoles::VehicleWriteRules& rules,
                   qint32* storedId = nullptr);

// Counts the IDs: g_MaxSyaryoID := the highest ID, g_SyaryoID := the next. False when the table
// cannot be read (reported; both values stay as they were).
bool ps_CountSyaryoID();

namespace tavro::consoles {
// The form's rules for the vehicle it shows (g_SyaryoID): one whose ID is above the highest
// counted (g_MaxSyaryoID) is a new one (VehicleRow::New); a stored one is written into the row
// `stored` names.
VehicleWriteRules rulesForShown(VehicleWriteRules form, VehicleRow stored);
}  // namespace tavro::consoles

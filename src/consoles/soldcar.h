#pragma once
// The sold-car import of the three vehicle forms (the button "販売車検索"): the user picks a sales
// contract of the vehicle-sales program in the contract picker, and the stock vehicle the contract
// sold fills the vehicle boxes; on the two consoles the contract's purchaser also fills the
// customer's name, reading, postal code and address. Nothing is stored until the form's F1.
//
// Contracts and stock vehicles are read from Zaiko.mdb in the program folder, the file the picker
// lists (read only, one snapshot per import).
#include "consoles/codelists.h"
#include "platform/recordcommand.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

namespace tavro {
struct SnapshotTable;
}

namespace tavro::consoles {

class CustomerPanel;
class VehiclePanel;

// One T_在庫車両 row into g_ZaikoSyaryo, column by column: a Null gives "" or 0, every other value
// its text without NUL characters, trimmed (a whole-number column: that text as a number).
// withManagementNo also reads 管理番号 (the vehicle form). False when the table has no row of the
// ID (nothing changed), or on a column missing or not a number (the columns read before it keep
// their new values); error then says which.
bool pf_Zai_車両DataGet(const SnapshotTable& stock, qint32 vehicleId, bool withManagementNo, QString* error = nullptr);

// What an import works on: the form, its vehicle panel, its customer panel (nullptr on the vehicle
// form), its clearing flag (1 while the import fills the boxes), and on the console the filler of
// the stock information.
struct SoldCarTarget {
    VehicleFormKind form;
    VehiclePanel* vehicle = nullptr;
    CustomerPanel* customer = nullptr;
    int* clearingFlag = nullptr;
    std::function<void(qint32 stockVehicleId)> stockInfo;
    QWidget* owner = nullptr;
    // Where a sold car that does not take the place of the stored records shown goes: on the
    // consoles the card emptied as 新ｶｰﾄﾞ empties it, on the vehicle form a new vehicle.
    std::function<void()> newCard;
    // What else the form shows that a new card replaces (the insurance console's contract), and
    // how it shows that again as stored (or empty, for a new one) when the clerk gives typing in
    // it up.
    std::function<QList<ShownPart>()> moreParts;
    std::function<void()> showMoreAgain;
};

// g_ZaikoSyaryo on the form's vehicle boxes: texts trimmed, numbers above 0 (else empty), code
// lists by position, the car name by its key, era dates as dates, and the plate: on the console
// and the vehicle form its four parts in the four plate boxes, on the insurance console the whole
// plate in its one box. The plate parts also go to g_Syaryo and g_ZaikoSyaryo. Every box it fills
// holds the stock vehicle's value or nothing (a car without a plate, a car name the list does not
// hold): nothing of a vehicle shown before stays, as on a card emptied first.
void ps_Zai_車両DataSet(const SoldCarTarget& target);

// The import of one contract (DenID from the picker; 0 or less: nothing happens). A contract not
// in the file does nothing; Zaiko.mdb that cannot be read, and a stock vehicle that is missing or
// cannot be read, stop the import with a message, the screen as it was. On every form, over a
// stored customer or vehicle shown it asks whether those become the purchaser and the sold car,
// naming each (and the vehicle's contracts): No (the default) takes the sold car onto a new card
// (newCard). The clerk's typing the import would replace (over a stored record, any: a new card
// replaces it all) is given up only on Yes, No (the default) keeping the screen as it was; given
// up, it goes from every box, which shows the stored record again. The import fills the boxes
// its table names and the purchaser's name, reading, postal code and address, each empty when the
// contract has none; every other box keeps what it showed. True when the screen was filled.
bool importSoldCar(const SoldCarTarget& target, qint32 denId);

// The button: the picker, then the import of the contract picked. A contract file that cannot be
// read is said by the picker, and nothing opens.
bool Command4_Click(const SoldCarTarget& target);

}  // namespace tavro::consoles

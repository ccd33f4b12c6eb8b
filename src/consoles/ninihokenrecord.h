#pragma once
#include "platform/storedvalues.h"
// The optional-insurance contracts of D_任意保険: one row per customer vehicle, written from the
// insurance console's controls, read back into them, deleted with the console's "削除", and the
// rule that fills the period end.
//
// A contract travels between the table and the console as a Contract: one value per column of
// kContractColumns. What the console shows and what the table holds differ only by the kind of
// each column, so the writer, the reader and the console's fill and collect all walk that one
// table.
#include "platform/recordcommand.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <optional>
#include <span>

namespace tavro {
class Database;
}

namespace tavro::consoles {

// How a contract column is kept.
enum class ContractKind {
    Flag,   // 16-bit 0/1 (the covers) or option index (車両区分): written on every save; never Null
    Count,  // accident count (double): written on every save, the box's leading number
    Date,   // yyyymmdd as an eight-digit text; none (0) is stored as Null
    Text,   // text, trimmed; an empty text is stored as Null
};

struct ContractColumn {
    const char* column;
    ContractKind kind;
};

// The columns the console writes, in the order it writes them.
std::span<const ContractColumn> contractColumns();

// One contract: column name → value (Flag: int, Count: double, Date: qint32 yyyymmdd, Text:
// QString). A column the reader found Null is missing.
using Contract = QHash<QString, QVariant>;

// Writes the contract of (customerId, vehicleId): the first row of the pair is edited, or a row
// is added. Every column is written as the contract holds it: a text or date emptied on screen
// is stored empty (Null), never left as it was. Returns the row's ID, and announces the contract
// stored. Throws DbError (nothing written then).
// With `asShown` (the contract as the window showed the row it edits), a stored row gets only the
// columns the clerk changed: what another program stored meanwhile in the others stays.
qint32 writeContract(Database& db, qint32 vehicleId, qint32 customerId, const Contract& contract,
                     const Contract* asShown = nullptr);

// A column's value as compared: flags and dates as numbers, counts as doubles, texts without
// their surrounding blanks (a missing value as empty).
QVariant comparedValue(const ContractColumn& column, const QVariant& value);

// The contract's values to weigh before a store (see StoredValue): as shown, as typed, as stored now.
QList<StoredValue> contractValues(const Contract& asShown, const Contract& typed, const Contract& storedNow);

// The row with that ID: its customer and vehicle and its values. False when there is none.
// Throws DbError, also for a Null flag (a row made outside the system).
struct StoredContract {
    qint32 customerId = 0;
    qint32 vehicleId = 0;
    Contract values;
};
bool readContract(Database& db, qint32 id, StoredContract& out);

// The ID of the contract of (customerId, vehicleId), 0 when there is none. Throws DbError.
qint32 contractIdOf(Database& db, qint32 customerId, qint32 vehicleId);

// The contract of the vehicle a store under the customer writes into: the vehicle's first
// contract under that customer, or, for a vehicle stored under another customer (a store moves it
// to this one with its contracts), its first contract; 0 for none. Throws DbError.
qint32 contractOfVehicleFor(Database& db, qint32 vehicleId, qint32 customerCode);

// A stored contract as a question names it: its policy number (its ID where it has none), its
// customer and its vehicle ("証券番号 P-5　顧客コード 1　山田太郎　車両ID 11　…"); nothing when no
// contract has the ID. Throws DbError.
std::optional<QString> storedContractName(Database& db, qint32 id);

// The vehicle's contracts as a question lists them, in stored order: "証券番号 P-5", or "契約ID 7"
// for one without a policy number. Throws DbError.
QStringList vehicleContracts(Database& db, qint32 vehicleId);

// The contract a console shows (its ID, 0 for none) as the console's delete sees it with the
// customer and vehicle shown: named by its policy number (its ID where it has none), its
// customer and its vehicle; nothing shown for 0; refused when no contract has the ID any more or
// it is another customer's or another vehicle's. Throws DbError.
ShownRecord shownContract(Database& db, qint32 id, qint32 customerCode, qint32 vehicleId);

// Deletes the contract with that ID of (customerId, vehicleId), that one row only; the customer
// and vehicle stay; announces it. Returns the rows deleted (0 when it is not stored so). Throws
// DbError.
int deleteContract(Database& db, qint32 id, qint32 customerId, qint32 vehicleId);

// The period end for a period start (both yyyymmdd): one calendar year later, 29 February
// giving 28 February. 0 when the start is below 1 or no calendar date.
qint32 periodEnd(qint32 start);

}  // namespace tavro::consoles

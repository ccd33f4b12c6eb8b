/*
 * Maps the optional-insurance contract table D_任意保険 to name-keyed value maps, driven by one column
 * list, kColumns. comparedValue normalises a value by its column kind. contractValues and
 * writeContract compare through comparedValue, so the as-shown, typed and stored versions match on
 * equal meaning rather than exact form. readContract reverses the storage rules of writeContract.
 * The remaining functions find contracts by customer and vehicle, name them for messages, check
 * that a shown contract may be deleted, and compute a one-year period end.
 */
#include "consoles/ninihokenrecord.h"

#include "consoles/syaryorecord.h"
#include "customers/kokyaku.h"
#include "platform/database.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"

#include <QDate>

namespace tavro::consoles {

namespace {

using K = ContractKind;

// Each column's kind decides its compared form, how it is stored and how it is read back. Adding a
// column here adds it to every function that loops over kColumns.
const ContractColumn kColumns[] = {
    {"契約対人", K::Flag},           {"契約対物", K::Flag},           {"契約搭乗者", K::Flag},
    {"車両区分", K::Flag},           {"証券番号", K::Text},           {"契約日", K::Date},
    {"保険期間F", K::Date},          {"保険期間T", K::Date},          {"保険種類", K::Text},
    {"担当者", K::Text},             {"前契約", K::Text},             {"前事故A", K::Count},
    {"前事故B", K::Count},           {"前事故C", K::Count},           {"前事故D", K::Count},
    {"補償対象氏名", K::Text},       {"補償対象住所", K::Text},       {"補償対象車両所有", K::Text},
    {"運転者年齢", K::Text},         {"子供追加特約", K::Text},       {"限定運転者", K::Text},
    {"臨時運転者", K::Text},         {"運転年齢配偶者20", K::Text},   {"運転年齢配偶者2125", K::Text},
    {"運転年齢配偶者2629", K::Text}, {"運転年齢配偶者30", K::Text},   {"運転年齢子供20", K::Text},
    {"運転年齢子供2125", K::Text},   {"運転年齢子供2629", K::Text},   {"運転年齢子供30", K::Text},
    {"運転年齢以外20", K::Text},     {"運転年齢以外2125", K::Text},   {"運転年齢以外2629", K::Text},
    {"運転年齢以外30", K::Text},     {"保険金額", K::Text},           {"料率車両", K::Text},
    {"料率賠償", K::Text},           {"保険料", K::Text},             {"初回払込", K::Text},
    {"2回目以降", K::Text},          {"払込方法", K::Text},           {"特約", K::Text},
    {"フリート", K::Text},           {"割引等級", K::Text},           {"割引率", K::Text},
    {"適用料率", K::Text},
};

}  // namespace

std::span<const ContractColumn> contractColumns() { return kColumns; }

// Flags and dates compare as ints, counts as doubles, and text trimmed. "  ABC " and "ABC" are
// therefore equal.
QVariant comparedValue(const ContractColumn& column, const QVariant& value) {
    switch (column.kind) {
    case K::Flag:
    case K::Date: return value.toInt();
    case K::Count: return value.toDouble();
    case K::Text: return trimBlanks(value.toString());
    }
    // Reached only for a kind outside the four handled.
    return value;
}

QList<StoredValue> contractValues(const Contract& asShown, const Contract& typed, const Contract& storedNow) {
    QList<StoredValue> out;
    for (const ContractColumn& c : kColumns) {
        const QString name = QString::fromUtf8(c.column);
        StoredValue v;
        v.caption = name;
        v.asShown = comparedValue(c, asShown.value(name));
        v.typed = comparedValue(c, typed.value(name));
        v.storedNow = comparedValue(c, storedNow.value(name));
        out << v;
    }
    return out;
}

qint32 writeContract(Database& db, qint32 vehicleId, qint32 customerId, const Contract& contract, const Contract* asShown) {
    qint32 id = 0;
    // The lookup and the write run in one transaction, so the row written and the ID read back
    // belong together.
    db.transaction([&] {
        // The row is found by customer and vehicle, so each pair holds at most one contract
        // written through here.
        Recordset rs = db.table(QStringLiteral("D_任意保険"), QStringLiteral("顧客ID = ? AND 車両ID = ?"),
                                {customerId, vehicleId});
        const bool added = rs.eof();
        if (added) {
            rs.addNew();
            rs.setValue(QStringLiteral("顧客ID"), customerId);
            rs.setValue(QStringLiteral("車両ID"), vehicleId);
        } else {
            rs.edit();
        }
        // When editing an existing row against the values the form showed, only columns the clerk
        // changed are written. Other columns keep whatever another window stored meanwhile. A new
        // row writes every column.
        const bool onlyChanged = asShown && !added;
        for (const ContractColumn& c : kColumns) {
            const QString name = QString::fromUtf8(c.column);
            const QVariant v = contract.value(name);
            if (onlyChanged && comparedValue(c, v) == comparedValue(c, asShown->value(name))) continue;
            switch (c.kind) {
            case K::Flag: rs.setValue(name, v.toInt()); break;
            case K::Count: rs.setValue(name, v.toDouble()); break;
            // An emptied field is stored empty (Null, as in a new row): it never comes back.
            case K::Date:
                // A yyyymmdd int is stored as eight zero-padded digits, so 990101 becomes
                // "00990101". 0 or less is stored as NULL.
                rs.setValue(name, v.toInt() > 0 ? QVariant(QStringLiteral("%1").arg(v.toInt(), 8, 10, QChar(u'0'))) : QVariant());
                break;
            case K::Text: {
                const QString t = trimBlanks(v.toString());
                rs.setValue(name, t.isEmpty() ? QVariant() : QVariant(t));
                break;
            }
            }
        }
        rs.update();
        // The ID is read back through the rowid of the row just written, so an added row's new ID
        // is returned.
        id = db.scalar(QStringLiteral("SELECT ID FROM D_任意保険 WHERE rowid = ?"), {rs.lastRowId()}).toInt();
    });
    return id;
}

bool readContract(Database& db, qint32 id, StoredContract& out) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM D_任意保険 WHERE ID = ?"), {id});
    if (rs.eof()) return false;
    StoredContract c;
    c.customerId = rs[QStringLiteral("顧客ID")].toInt();
    c.vehicleId = rs[QStringLiteral("車両ID")].toInt();
    for (const ContractColumn& col : kColumns) {
        const QString name = QString::fromUtf8(col.column);
        const QVariant v = rs[name];
        if (v.isNull()) {
            // A NULL flag is refused. Other NULL columns are left out of the map, so they read as
            // absent rather than as an empty value.
            if (col.kind == K::Flag) throw DbError(name + QStringLiteral(" が Null です"), dberr::Generic);
            continue;
        }
        switch (col.kind) {
        case K::Flag: c.values.insert(name, v.toInt()); break;
        case K::Count: c.values.insert(name, v.toDouble()); break;
        // Dates come back from their stored digits, trimmed, as an int.
        case K::Date: c.values.insert(name, v.toString().trimmed().toInt()); break;
        case K::Text: c.values.insert(name, v.toString()); break;
        }
    }
    // out is assigned only at the end, so a refusal or a throw leaves the caller's contract
    // untouched.
    out = std::move(c);
    return true;
}

qint32 contractIdOf(Database& db, qint32 customerId, qint32 vehicleId) {
    // The first contract by rowid for the pair, or 0 when the scalar is empty.
    return db.scalar(QStringLiteral("SELECT ID FROM D_任意保険 WHERE 顧客ID = ? AND 車両ID = ? ORDER BY rowid"),
                     {customerId, vehicleId})
        .toInt();
}

qint32 contractOfVehicleFor(Database& db, qint32 vehicleId, qint32 customerCode) {
    const QVariant owner = db.scalar(QStringLiteral("SELECT 顧客コード FROM 車両マスター WHERE ID = ?"), {vehicleId});
    // An unknown vehicle, or one without an owner code, gives 0.
    if (!owner.isValid() || owner.isNull()) return 0;
    if (owner.toInt() == customerCode) return contractIdOf(db, customerCode, vehicleId);
    // When the vehicle belongs to someone else, the first contract of the vehicle is returned
    // whoever holds it.
    return db.scalar(QStringLiteral("SELECT ID FROM D_任意保険 WHERE 車両ID = ? ORDER BY rowid"), {vehicleId}).toInt();
}

namespace {

QString policyOrId(const QString& policy, qint64 id) {
    const QString p = trimBlanks(policy);
    // Falls back to the ID when the policy number is blank after trimming.
    return p.isEmpty() ? QStringLiteral("契約ID %1").arg(id) : QStringLiteral("証券番号 %1").arg(p);
}

// A stored contract's owner, vehicle and name.
struct NamedContract {
    qint32 customer = 0, vehicle = 0;
    QString customerName, vehicleName, name;
};
std::optional<NamedContract> namedContract(Database& db, qint32 id) {
    Recordset rs = db.query(QStringLiteral("SELECT 顧客ID, 車両ID, 証券番号 FROM D_任意保険 WHERE ID = ?"), {id});
    if (rs.eof()) return std::nullopt;
    NamedContract c;
    c.customer = rs[QStringLiteral("顧客ID")].toInt();
    c.vehicle = rs[QStringLiteral("車両ID")].toInt();
    const QString policy = rs[QStringLiteral("証券番号")].toString();
    // The recordset is closed before the name lookups below query the database again.
    rs.close();
    // A customer or vehicle without a stored name is named by its code instead.
    c.customerName = customers::storedCustomerName(db, c.customer).value_or(QStringLiteral("顧客コード %1").arg(c.customer));
    const std::optional<NamedVehicle> car = storedVehicleName(db, c.vehicle);
    c.vehicleName = car ? car->name : QStringLiteral("車両ID %1").arg(c.vehicle);
    c.name = recordName({policyOrId(policy, id), c.customerName, c.vehicleName});
    return c;
}

}  // namespace

std::optional<QString> storedContractName(Database& db, qint32 id) {
    const std::optional<NamedContract> c = namedContract(db, id);
    return c ? std::optional<QString>(c->name) : std::nullopt;
}

QStringList vehicleContracts(Database& db, qint32 vehicleId) {
    QStringList out;
    // Returns an empty list when the table does not exist.
    if (!db.tableExists(QStringLiteral("D_任意保険"))) return out;
    for (Recordset c = db.query(QStringLiteral("SELECT ID, 証券番号 FROM D_任意保険 WHERE 車両ID = ? ORDER BY rowid"), {vehicleId});
         !c.eof(); c.moveNext())
        out << policyOrId(c[QStringLiteral("証券番号")].toString(), c[QStringLiteral("ID")].toInt());
    return out;
}

ShownRecord shownContract(Database& db, qint32 id, qint32 customerCode, qint32 vehicleId) {
    // An ID of 0 or less means no contract is shown, and gives the default record.
    if (id <= 0) return {};
    const std::optional<NamedContract> c = namedContract(db, id);
    if (!c) return ShownRecord::refused(QStringLiteral("表示中の契約（契約ID %1）は登録されていません。").arg(id));
    const qint32 customer = c->customer, vehicle = c->vehicle;
    const QString& name = c->name;
    const QString& vehicleName = c->vehicleName;
    // The customer is checked before the vehicle, so a contract of another customer gets that
    // answer even when its vehicle differs too.
    if (customer != customerCode) return ShownRecord::ofAnotherCustomer(QStringLiteral("契約"), c->customerName, name);
    if (vehicle != vehicleId)
        return ShownRecord::refused(questionNaming(
            QStringLiteral("この契約は %1 の契約です。\r\n表示中の車両の契約ではないので、削除できません。").arg(vehicleName), name));
    return ShownRecord::named(name);
}

int deleteContract(Database& db, qint32 id, qint32 customerId, qint32 vehicleId) {
    // All three keys must match, so a contract that has since moved to another customer or vehicle
    // is not deleted.
    return db.execute(QStringLiteral("DELETE FROM D_任意保険 WHERE ID = ? AND 顧客ID = ? AND 車両ID = ?"), {id, customerId, vehicleId});
}

qint32 periodEnd(qint32 start) {
    if (start < 1) return 0;
    // The yyyymmdd int splits into year start/10000, month start/100%100 and day start%100. A
    // month of 13, for example, gives an invalid date and 0.
    const QDate d(start / 10000, start / 100 % 100, start % 100);
    if (!d.isValid()) return 0;
    const QDate e = d.addYears(1);  // 29 February → 28 February
    return e.year() * 10000 + e.month() * 100 + e.day();
}

}  // namespace tavro::consoles

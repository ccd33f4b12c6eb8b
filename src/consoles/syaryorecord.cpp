/*
 * Stores the global vehicle record g_Syaryo into 車両マスター and counts the vehicle IDs. kColumns pairs
 * each column after the plate with its g_Syaryo member and a number rule, and setColumns,
 * vehicleValues, followedBaseline and storedRange all walk that one table, so they agree on the
 * columns. writeVehicle picks the row named by the rules' VehicleRow, adds one under
 * highestVehicleId + 1 when none matches, carries insurance contracts to a new owner and raises
 * the S_車両ID mark, all inside one transaction. pf_整備車両Add and ps_CountSyaryoID run this on g_DB,
 * report a DbError in a message box and keep g_MaxSyaryoID and g_SyaryoID in step with the table.
 */
#include "consoles/syaryorecord.h"

#include "consoles/frmnumber.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"

#include <QApplication>

#include <algorithm>
#include <limits>
#include <variant>

namespace tavro::consoles {

namespace {

// Used only to test whether the mark table exists; the queries below spell the table name out.
const QString kMarkTable = QStringLiteral("S_車両ID");

// T text, D date (below 100 → 0), N whole number (below 1 → 0), B capacity, F flag.
enum class Rule { T, D, N, B, F };
using Field = SyaryoField;
// One stored column: its name in 車両マスター, the g_Syaryo member it is read from, and the Rule that
// numberValue applies to it.
struct Column {
    const char* name;
    Field field;
    Rule rule;
};

// The columns after the plate, in the order the writer sets them. 車両登録番号 is written only
// by the forms whose rules say so.
const Column kColumns[] = {
    {"登録年月日", &typSyaryo::登録年月日, Rule::D},   {"初年度登録日", &typSyaryo::初年度登録日, Rule::D},
    {"種別", &typSyaryo::種別, Rule::T},               {"用途", &typSyaryo::用途, Rule::T},
    {"使用別", &typSyaryo::使用別, Rule::T},           {"形状", &typSyaryo::形状, Rule::T},
    {"車名", &typSyaryo::車名, Rule::T},               {"愛称グレード", &typSyaryo::愛称グレード, Rule::T},
    {"車両登録番号", &typSyaryo::車両登録番号, Rule::T}, {"型式", &typSyaryo::型式, Rule::T},
    {"乗車定員", &typSyaryo::乗車定員, Rule::B},       {"定員2", &typSyaryo::定員2, Rule::B},
    {"最大積載量", &typSyaryo::最大積載量, Rule::N},   {"最大積載量2", &typSyaryo::最大積載量2, Rule::N},
    {"車両重量", &typSyaryo::車両重量, Rule::N},       {"車両総重量", &typSyaryo::車両総重量, Rule::N},
    {"車両総重量2", &typSyaryo::車両総重量2, Rule::N}, {"車台番号", &typSyaryo::車台番号, Rule::T},
    {"原動機型式", &typSyaryo::原動機型式, Rule::T},   {"長さ", &typSyaryo::長さ, Rule::N},
    {"幅", &typSyaryo::幅, Rule::N},                   {"高さ", &typSyaryo::高さ, Rule::N},
    {"燃料", &typSyaryo::燃料, Rule::T},               {"排気量", &typSyaryo::排気量, Rule::N},
    {"型式指定", &typSyaryo::型式指定, Rule::N},       {"種別区分", &typSyaryo::種別区分, Rule::N},
    {"所有者", &typSyaryo::所有者, Rule::T},           {"所有者住所", &typSyaryo::所有者住所, Rule::T},
    {"使用者", &typSyaryo::使用者, Rule::T},           {"使用者住所", &typSyaryo::使用者住所, Rule::T},
    {"車検満了日", &typSyaryo::車検満了日, Rule::D},   {"前回入庫日", &typSyaryo::前回入庫日, Rule::D},
    {"走行距離", &typSyaryo::走行距離, Rule::N},       {"エンジン番号", &typSyaryo::エンジン番号, Rule::T},
    {"トリム番号", &typSyaryo::トリム番号, Rule::T},   {"KEY番号", &typSyaryo::KEY番号, Rule::T},
    {"バッテリ番号", &typSyaryo::バッテリ番号, Rule::T}, {"プラグ番号", &typSyaryo::プラグ番号, Rule::T},
    // Check marks, written as they are: older data holds Jet's True (-1), which must stay set.
    {"ABS", &typSyaryo::ABS, Rule::F},                 {"エアバッグ", &typSyaryo::エアバッグ, Rule::F},
    {"前前軸重", &typSyaryo::前前軸重, Rule::T},       {"前後軸重", &typSyaryo::前後軸重, Rule::T},
    {"後前軸重", &typSyaryo::後前軸重, Rule::T},       {"後後軸重", &typSyaryo::後後軸重, Rule::T},
    {"周期", &typSyaryo::周期, Rule::N},               {"自賠責", &typSyaryo::自賠責, Rule::N},
    {"重量税", &typSyaryo::重量税, Rule::N},           {"点検1月", &typSyaryo::点検1月, Rule::F},
    {"点検3月", &typSyaryo::点検3月, Rule::F},         {"点検6月", &typSyaryo::点検6月, Rule::F},
    {"点検1年", &typSyaryo::点検1年, Rule::F},         {"タイヤサイズ前", &typSyaryo::タイヤサイズ前, Rule::T},
    {"タイヤサイズ後", &typSyaryo::タイヤサイズ後, Rule::T}, {"ドア数", &typSyaryo::ドア数, Rule::N},
    {"ミッション", &typSyaryo::ミッション, Rule::N},   {"色", &typSyaryo::色, Rule::N},
    {"所有者CD", &typSyaryo::所有者CD, Rule::T},       {"受付担当", &typSyaryo::受付担当, Rule::T},
    {"整備担当", &typSyaryo::整備担当, Rule::T},
};

// Strips only U+0020 at either end; tabs, line breaks and other whitespace stay, which
// QString::trimmed would remove. "  品川 " gives "品川".
QString blanksTrimmed(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

// An empty text becomes " " or Null as the rules say; a text of blanks only is not empty, so it
// trims to "" and is stored as an empty string.
QVariant textValue(const QString& text, const VehicleWriteRules& rules) {
    if (text.isEmpty()) return rules.emptyTextAsBlank ? QVariant(QStringLiteral(" ")) : QVariant();
    return blanksTrimmed(text);
}

// D: 99 becomes 0 while 150 is kept; N: 0 and -5 both become 0; B and F pass through, so a flag of
// -1 stays -1.
QVariant numberValue(qint64 v, Rule rule) {
    switch (rule) {
    case Rule::D: return v < 100 ? 0 : v;
    case Rule::N: return v < 1 ? 0 : v;
    default: return v;  // B, F: as they are
    }
}

// The record's columns into the row being added or edited. With the vehicle as the form showed
// it (rules.asShown), a stored row gets only the fields that differ from it: what another window
// stored since in the others stays.
void setColumns(Recordset& rs, const VehicleWriteRules& rules, bool adding) {
    // The values always come from g_Syaryo; the rules only decide which of them are written.
    const typSyaryo& s = g_Syaryo;
    // A new row has nothing stored to compare with, so every field is written.
    const typSyaryo* shown = adding ? nullptr : rules.asShown;
    // True for every field when there is no baseline; otherwise true only where g_Syaryo differs
    // from the shown vehicle.
    auto changed = [&](auto member) { return !shown || shown->*member != s.*member; };
    // The four plate parts are written together when any one of them changed, so a row never mixes
    // an old part with a new one.
    if (changed(&typSyaryo::陸運支局) || changed(&typSyaryo::数字) || changed(&typSyaryo::かな) || changed(&typSyaryo::車両番号)) {
        rs.setValue(QStringLiteral("陸運支局"), textValue(s.陸運支局, rules));
        rs.setValue(QStringLiteral("数字"), textValue(s.数字, rules));
        rs.setValue(QStringLiteral("かな"), textValue(s.かな, rules));
        // The serial is stored as text, and 0 is stored as "0".
        rs.setValue(QStringLiteral("車両番号"), QString::number(s.車両番号));
        // The whole plate is rebuilt only when a district is set: "品川", "500", "あ", 1234 give
        // "品川500あ1234". Without a district, an edited row keeps the 登録番号 it had.
        if (!s.陸運支局.isEmpty())
            rs.setValue(QStringLiteral("登録番号"), blanksTrimmed(s.陸運支局) + blanksTrimmed(s.数字) + blanksTrimmed(s.かな) +
                                                       QString::number(s.車両番号));
    }
    for (const Column& c : kColumns) {
        const QString name = QString::fromUtf8(c.name);
        // The insurance console's rules skip the grade column, so a value stored by another form
        // survives.
        if (!rules.writesGrade && name == u"車両登録番号") continue;
        // The lambda is instantiated once for each member type in the variant, so the if constexpr
        // below chooses at compile time.
        std::visit(
            [&](auto member) {
                if (!changed(member)) return;
                const auto& v = s.*member;
                // Text members go through textValue; the integer types are widened to qint64 and
                // then normalised by the column's rule.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>)
                    rs.setValue(name, textValue(v, rules));
                else
                    rs.setValue(name, numberValue(qint64(v), c.rule));
            },
            c.field);
    }
}

}  // namespace

// One entry per column, each holding the shown, typed and stored-now values. The plate is compared
// as one joined string, and 前回入庫日 is left out.
QList<StoredValue> vehicleValues(const typSyaryo& asShown, const typSyaryo& typed, const typSyaryo& storedNow,
                                 const VehicleWriteRules& rules) {
    // A serial of 0 joins as empty text, so a plate without a serial never shows "0".
    auto plate = [](const typSyaryo& v) {
        return joinPlate(blanksTrimmed(v.陸運支局), blanksTrimmed(v.数字), blanksTrimmed(v.かな),
                         v.車両番号 ? QString::number(v.車両番号) : QString())
            .trimmed();
    };
    QList<StoredValue> out{{QStringLiteral("登録番号"), plate(asShown), plate(typed), plate(storedNow)}};
    for (const Column& c : kColumns) {
        const QString name = QString::fromUtf8(c.name);
        if (!rules.writesGrade && name == u"車両登録番号") continue;
        // The last visit is the form's date, not a box the clerk types.
        if (name == u"前回入庫日") continue;
        std::visit(
            [&](auto member) {
                using M = std::decay_t<decltype(typed.*member)>;
                // Texts are compared after trimming blanks, so " カローラ" and "カローラ" count as equal.
                // Numbers are compared raw, without the rule applied.
                if constexpr (std::is_same_v<M, QString>)
                    out.append({name, blanksTrimmed(asShown.*member), blanksTrimmed(typed.*member), blanksTrimmed(storedNow.*member)});
                else
                    out.append({name, qint64(asShown.*member), qint64(typed.*member), qint64(storedNow.*member)});
            },
            c.field);
    }
    return out;
}

// The result starts from what is stored now. A field whose box differs from that falls back to
// asShown. For example, with asShown 車名 "A" and stored "B", a box showing "B" gives "B", while a
// box showing "C" gives "A", so the later write still sees C ≠ A and stores C.
typSyaryo followedBaseline(const typSyaryo& asShown, const typSyaryo& shownNow, const typSyaryo& storedNow) {
    typSyaryo out = storedNow;
    auto keep = [&](auto member) {
        if (shownNow.*member != storedNow.*member) out.*member = asShown.*member;
    };
    // The plate parts are not in kColumns, so they are kept one by one; the loop then covers every
    // column, including the grade and 前回入庫日.
    keep(&typSyaryo::陸運支局);
    keep(&typSyaryo::数字);
    keep(&typSyaryo::かな);
    keep(&typSyaryo::車両番号);
    for (const Column& c : kColumns) std::visit(keep, c.field);
    return out;
}

// A text member has no range. The plate serial is limited to 0–9999, an N-rule column counts from
// 0, and any other number takes its type's full range.
FieldRange storedRange(const SyaryoField& f) {
    return std::visit(
        [&f](auto member) -> FieldRange {
            using M = std::remove_reference_t<decltype(g_Syaryo.*member)>;
            if constexpr (std::is_same_v<M, QString>) {
                return {};
            } else {
                if (f == SyaryoField{&typSyaryo::車両番号}) return kPlateSerialRange;
                for (const Column& c : kColumns)
                    if (c.field == f && c.rule == Rule::N) return FieldRange::counting<M>();
                return FieldRange::of<M>();
            }
        },
        f);
}

// MAX over an empty table is Null, which toLongLong reads as 0, so an empty database gives 0 and
// the first ID becomes 1.
qint32 highestVehicleId(Database& db) {
    qint64 highest = db.scalar(QStringLiteral("SELECT MAX(ID) FROM 車両マスター")).toLongLong();
    if (db.tableExists(kMarkTable))
        highest = std::max(highest, db.scalar(QStringLiteral("SELECT MAX(最終ID) FROM S_車両ID")).toLongLong());
    // At qint32's maximum, the caller's + 1 would overflow, so the count stops with a DbError
    // instead.
    if (highest >= std::numeric_limits<qint32>::max()) throw DbError(QStringLiteral("車両IDが上限に達しました"));
    return static_cast<qint32>(highest);
}

// Only the first row is read: if several rows share the ID, the one inserted earliest by rowid
// names it.
std::optional<NamedVehicle> storedVehicleName(Database& db, qint32 vehicleId) {
    Recordset rs = db.query(QStringLiteral("SELECT 顧客コード, 陸運支局, 数字, かな, 車両番号, 登録番号, 車名 FROM 車両マスター "
                                           "WHERE ID = ? ORDER BY rowid"),
                            {vehicleId});
    if (rs.eof()) return std::nullopt;
    auto text = [&](const char* column) { return trimBlanks(rs[QString::fromUtf8(column)].toString()); };
    // The plate as the four plate boxes show it; the whole plate's text where it has no parts.
    const qint64 serial = rs[QStringLiteral("車両番号")].toLongLong();
    const QString serialText = serial ? QString::number(serial) : QString();
    const bool parts = !text("陸運支局").isEmpty() || !text("数字").isEmpty() || !text("かな").isEmpty();
    QString plate = parts ? joinPlate(text("陸運支局"), text("数字"), text("かな"), serialText).trimmed() : text("登録番号");
    if (plate.isEmpty()) plate = serialText;
    return NamedVehicle{rs[QStringLiteral("顧客コード")].toInt(),
                        recordName({QStringLiteral("車両ID %1").arg(vehicleId), plate, text("車名")})};
}

qint32 writeVehicle(Database& db, qint32 vehicleId, qint32 customerCode, const VehicleWriteRules& rules) {
    qint32 stored = vehicleId;
    bool moved = false;
    db.transaction([&] {
        // Moved finds the row by ID under any customer, Own needs the customer too, and New
        // queries "0 = 1", which matches nothing, so adding is always true.
        Recordset rs = rules.row == VehicleRow::Moved
                           ? db.table(QStringLiteral("車両マスター"), QStringLiteral("ID = ?"), {vehicleId})
                       : rules.row == VehicleRow::Own
                           ? db.table(QStringLiteral("車両マスター"), QStringLiteral("顧客コード = ? AND ID = ?"),
                                      {customerCode, vehicleId})
                           : db.table(QStringLiteral("車両マスター"), QStringLiteral("0 = 1"));
        const bool adding = rs.eof();
        if (adding) {
            // A new row's ID is taken inside the transaction, just before the insert; the
            // vehicleId argument is then not used, and the caller learns the real ID from the
            // return value.
            stored = highestVehicleId(db) + 1;
            rs.addNew();
            rs.setValue(QStringLiteral("顧客コード"), customerCode);
            rs.setValue(QStringLiteral("ID"), stored);
        } else {
            rs.edit();
            // Only a Moved lookup can find a row under another customer; the code is then
            // overwritten with the current customer's.
            moved = rs[QStringLiteral("顧客コード")].toInt() != customerCode;
            rs.setValue(QStringLiteral("顧客コード"), customerCode);
        }
        // adding is passed so that a new row is filled completely, not just with the fields that
        // differ from asShown.
        setColumns(rs, rules, adding);
        rs.update();
        // A vehicle given to another customer takes its insurance contracts along: the windows
        // reach a contract through its vehicle's owner, and one left with the customer before
        // could no longer be listed, opened or deleted.
        if (moved && db.tableExists(QStringLiteral("D_任意保険"))) {
            db.execute(QStringLiteral("UPDATE D_任意保険 SET 顧客ID = ? WHERE 車両ID = ? AND 顧客ID <> ?"),
                       {customerCode, stored, customerCode});
        }
        // The mark rises to the written ID but never falls. With mark 40 and stored 41, row 40 is
        // deleted and 41 is inserted; with mark 50, row 50 stays.
        if (db.tableExists(kMarkTable)) {
            db.execute(QStringLiteral("DELETE FROM S_車両ID WHERE 最終ID < ?"), {stored});
            if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM S_車両ID")).toInt() == 0)
                db.execute(QStringLiteral("INSERT INTO S_車両ID (最終ID) VALUES (?)"), {stored});
        }
    });
    return stored;
}

// Both the ID and the customer must match. Contracts are removed only after a vehicle row went,
// and they are matched by 車両ID alone.
int deleteVehicle(Database& db, qint32 vehicleId, qint32 customerCode) {
    int deleted = 0;
    db.transaction([&] {
        deleted = db.execute(QStringLiteral("DELETE FROM 車両マスター WHERE ID = ? AND 顧客コード = ?"), {vehicleId, customerCode});
        // The insurance contracts of the car go with it: no list shows a contract without its car.
        if (deleted > 0 && db.tableExists(QStringLiteral("D_任意保険")))
            db.execute(QStringLiteral("DELETE FROM D_任意保険 WHERE 車両ID = ?"), {vehicleId});
    });
    return deleted;
}

VehicleWriteRules rulesForShown(VehicleWriteRules form, VehicleRow stored) {
    // An ID above the counted highest has no stored row, so it is always written as a new one,
    // whatever `stored` says.
    form.row = g_SyaryoID > g_MaxSyaryoID ? VehicleRow::New : stored;
    return form;
}

}  // namespace tavro::consoles

// The BusyCursor lives only inside the lambda, so the cursor is restored before any message box,
// also when a DbError unwinds through it.
bool pf_整備車両Add(qint32 vehicleId, qint32 customerCode, const tavro::consoles::VehicleWriteRules& rules,
                   qint32* storedId) {
    try {
        const qint32 id = [&] {
            tavro::BusyCursor wait;
            if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
            return tavro::consoles::writeVehicle(*g_DB, vehicleId, customerCode, rules);
        }();
        // The vehicle is a stored one now: a retry writes its row again, never a new one.
        g_MaxSyaryoID = std::max(g_MaxSyaryoID, id);
        if (storedId) *storedId = id;
        return true;
    } catch (const tavro::DbError&) {
        tavro::MsgBox(QStringLiteral("pf_整備車両Add_Err:データ登録ができません"), tavro::vbOKOnly);
        return false;
    }
}

bool ps_CountSyaryoID() {
    try {
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        const qint32 highest = tavro::consoles::highestVehicleId(*g_DB);
        // Both globals change only after the count succeeded, so a failed read leaves them as they
        // were.
        g_MaxSyaryoID = highest;
        g_SyaryoID = highest + 1;
        return true;
    } catch (const tavro::DbError& e) {
        tavro::MsgBox(QStringLiteral("ps_GetNewSyaryoID_Err:車両IDを取得できません\r\n") + e.description(),
                      tavro::vbExclamation);
        return false;
    }
}

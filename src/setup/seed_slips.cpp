// The slip tables' shipped rows and saved query: the work-type list (code 1 is the vehicle
// inspection), the default inspection agency and stamp fees, and 登録番号クエリー, which gives the
// registration number of a slip's vehicle by slip number.
#include "setup/seed.h"

namespace tavro::setup {
namespace {

const SeedRegistrar workTypes("Tavro.mdb", "work types", 40, [](Database& db, const SetupContext& ctx) {
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM 作業マスタ")).toInt() > 0) return;
    const char* names[] = {"車検", "法定点検", "一般整備", "鈑金塗装"};
    int code = 0;
    for (const char* n : names)
        db.execute(QStringLiteral("INSERT INTO 作業マスタ (作業名, 作業CD) VALUES (?, ?)"), {QString::fromUtf8(n), ++code});
    if (ctx.log) ctx.log(QStringLiteral("作業マスタ: 作業区分 %1 件を登録しました").arg(code));
});

const SeedRegistrar feeDefaults("Tavro.mdb", "statutory fee defaults", 41, [](Database& db, const SetupContext&) {
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM M_諸費")).toInt() > 0) return;
    for (const int kin : {5250, 1400}) db.execute(QStringLiteral("INSERT INTO M_諸費 (Kin) VALUES (?)"), {kin});
});

// The plate of the slip's own vehicle, whoever owns the vehicle now (its ID is unique over all
// customers): a car moved to another customer keeps its plate on its old slips. A view holds no
// rows of its own: an older definition is replaced.
const SeedRegistrar plateQuery("Tavro.mdb", "slip registration-number query", 42, [](Database& db, const SetupContext&) {
    db.execute(QStringLiteral("DROP VIEW IF EXISTS 登録番号クエリー"));
    db.execute(QStringLiteral(
        "CREATE VIEW 登録番号クエリー AS "
        "SELECT h.伝票番号 AS 伝票番号, h.顧客コード AS 顧客コード, v.登録番号 AS 登録番号 "
        "FROM 請求合計マスター AS h JOIN 車両マスター AS v ON v.ID = h.車両コード"));
});

}  // namespace
}  // namespace tavro::setup

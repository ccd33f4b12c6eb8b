// The saved query of the inspection direct mail: every vehicle with an owner, with the owner's
// name and address for the labels (車検満了クエリー, read by Mail.rpt and the mailing form).
#include "setup/seed.h"

namespace tavro::setup {
namespace {

const SeedRegistrar expiryQuery("Tavro.mdb", "inspection mailing query", 44, [](Database& db, const SetupContext&) {
    db.execute(QStringLiteral(
        "CREATE VIEW IF NOT EXISTS 車検満了クエリー AS "
        "SELECT v.車検満了日 AS 車検満了日, c.顧客名 AS 顧客名, c.郵便番号 AS 郵便番号, c.住所1 AS 住所1, "
        "c.住所2 AS 住所2, v.登録番号 AS 登録番号, v.顧客コード AS 顧客コード, v.ID AS 車両ID "
        "FROM 車両マスター AS v JOIN 顧客マスター AS c ON c.顧客コード = v.顧客コード"));
});

}  // namespace
}  // namespace tavro::setup

// A new program folder starts with one settings row carrying the standard consumption-tax rate.
#include "setup/seed.h"

namespace tavro::setup {
namespace {

const SeedRegistrar settingsRow("Tavro.mdb", "basic settings", 20, [](Database& db, const SetupContext& ctx) {
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM T_基本設定")).toInt() > 0) return;
    db.execute(QStringLiteral("INSERT INTO T_基本設定 (中古車消費税, 新車消費税, 付属品税率, 特別仕様税率, "
                              "見積書印字, 契約書印字) VALUES (?, ?, ?, ?, 0, 0)"),
               {10.0, 10.0, 10.0, 10.0});
    if (ctx.log) ctx.log(QStringLiteral("基本設定: 消費税率 10% の初期行を作成しました"));
});

}  // namespace
}  // namespace tavro::setup

// The statutory rate tables of a new program folder: tonnage tax, compulsory-insurance premiums,
// automobile tax and the maintenance-fee table, from the shipped files in data/rates/source.
// Each file names in its header the date its amounts took effect and where they are published.
#include "setup/seed.h"

#include <QDir>

namespace tavro::setup {
namespace {

struct RateFile {
    const char* file;
    const char* table;
};

constexpr RateFile kRateFiles[] = {
    {"juuryouzei.csv", "T_重量税"},
    {"jibaiseki.csv", "T_自賠責保険"},
    {"jidoushazei.csv", "T_自動車税"},
    {"shakenseibi.csv", "T_車検整備"},
};

// Fills an empty rate table from its file: '#' lines are comments, the first other line names
// the columns (each must be a column of the table), every further line is one row of whole
// numbers, stored in file order.
void seedRateTable(Database& db, const SetupContext& ctx, const RateFile& rf) {
    const QString table = QString::fromUtf8(rf.table);
    const QString path = QDir(ctx.dataDir).filePath(QStringLiteral("rates/source/") + QString::fromUtf8(rf.file));
    const int rows = seedTableFromFile(db, QStringLiteral("Tavro.mdb"), table, path, QStringLiteral("料率ファイル"));
    if (rows > 0 && ctx.log) ctx.log(QStringLiteral("%1: %2 行を登録しました").arg(table).arg(rows));
}

const SeedRegistrar rateTables("Tavro.mdb", "rate tables", 50, [](Database& db, const SetupContext& ctx) {
    for (const RateFile& rf : kRateFiles) seedRateTable(db, ctx, rf);
});

}  // namespace
}  // namespace tavro::setup

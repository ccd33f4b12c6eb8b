// The standard master TavroMst.mdb of a new program folder: work items (S_作業) and parts items
// (S_部品) from the shipped files in data/stdmaster/source. A table that already has rows is left
// as it is: the file is never replaced or refilled.
#include "setup/seed.h"

#include <QDir>

namespace tavro::setup {
namespace {

const SeedRegistrar reg("TavroMst.mdb", "standard master", 10, [](Database& db, const SetupContext& ctx) {
    const QDir source(QDir(ctx.dataDir).filePath(QStringLiteral("stdmaster/source")));
    for (const auto& [table, file] : {std::pair{"S_作業", "work.csv"}, std::pair{"S_部品", "parts.csv"}}) {
        const int rows = seedTableFromFile(db, QStringLiteral("TavroMst.mdb"), QString::fromUtf8(table),
                                           source.filePath(QString::fromUtf8(file)), QStringLiteral("標準マスターのファイル"));
        if (rows > 0 && ctx.log) ctx.log(QStringLiteral("%1: %2 行を登録しました").arg(QString::fromUtf8(table)).arg(rows));
    }
});

}  // namespace
}  // namespace tavro::setup

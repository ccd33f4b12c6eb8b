// Shipped rows of the era table M_年号: the five modern eras with their first and last days.
// Only what is missing is added: an era row that is not there, first and last days a row does
// not carry yet, and the end of 平成 when the table still has it running without 令和.
#include "setup/seed.h"
#include "shell/eras.h"

namespace {

using tavro::kModernEras;
using tavro::ModernEra;

void seedEras(tavro::Database& db, const tavro::setup::SetupContext& ctx) {
    int added = 0;
    for (const ModernEra& era : kModernEras) {
        const QString name = QString::fromUtf16(era.name);
        const QVariant present = db.scalar(QStringLiteral("SELECT COUNT(*) FROM M_年号 WHERE 年号 = ?"), {name});
        if (present.toInt() == 0) {
            // An era that begins after a running one ends it.
            db.execute(QStringLiteral("UPDATE M_年号 SET 終了 = ? WHERE (終了 = 0 OR 終了 IS NULL) AND 開始 < ?"),
                       {era.firstYear, era.firstYear});
            db.execute(QStringLiteral("INSERT INTO M_年号 (年号, 開始, 終了, 計算, 開始日, 終了日) VALUES (?, ?, ?, ?, ?, ?)"),
                       {name, era.firstYear, era.lastYear, era.offset, era.firstDay, era.lastDay});
            ++added;
        }
    }
    for (const ModernEra& era : kModernEras) {
        const QString name = QString::fromUtf16(era.name);
        // A day only where the row's years are still the shipped ones: a shop's own edit of them
        // is not contradicted.
        db.execute(QStringLiteral("UPDATE M_年号 SET 開始日 = ? WHERE 年号 = ? AND 開始 = ? AND (開始日 IS NULL OR 開始日 = 0)"),
                   {era.firstDay, name, era.firstYear});
        if (era.lastDay != 0)
            db.execute(QStringLiteral("UPDATE M_年号 SET 終了日 = ? WHERE 年号 = ? AND 終了 = ? AND (終了日 IS NULL OR 終了日 = 0)"),
                       {era.lastDay, name, era.lastYear});
        else
            db.execute(QStringLiteral("UPDATE M_年号 SET 終了日 = 0 WHERE 年号 = ? AND 終了日 IS NULL"), {name});
    }
    if (added > 0 && ctx.log) ctx.log(QStringLiteral("M_年号: %1 行を登録しました").arg(added));
}

const tavro::setup::SeedRegistrar reg("Tavro.mdb", "era table", 10, seedEras);

}  // namespace

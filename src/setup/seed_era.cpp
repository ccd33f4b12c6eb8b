// Shipped rows of the era table M_年号: the five modern eras with their first and last days.
// Only what is missing is added: an era row that is not there, first and last days a row does
// not carry yet, and the end of 平成 when the table still has it running without 令和.
#include "setup/seed.h"

namespace {

struct Era {
    const char16_t* name;
    int first;    // first Gregorian year
    int last;     // last Gregorian year, 0 while running
    int offset;   // Gregorian year = era year + offset
    int firstDay; // yyyymmdd
    int lastDay;  // yyyymmdd, 0 while running
};

// 明治 starts on 1868-01-01 as calendar software counts it.
const Era kEras[] = {
    {u"明治", 1868, 1912, 1867, 18680101, 19120729},
    {u"大正", 1912, 1926, 1911, 19120730, 19261224},
    {u"昭和", 1926, 1989, 1925, 19261225, 19890107},
    {u"平成", 1989, 2019, 1988, 19890108, 20190430},
    {u"令和", 2019, 0, 2018, 20190501, 0},
};

void seedEras(tavro::Database& db, const tavro::setup::SetupContext& ctx) {
    int added = 0;
    for (const Era& era : kEras) {
        const QString name = QString::fromUtf16(era.name);
        const QVariant present = db.scalar(QStringLiteral("SELECT COUNT(*) FROM M_年号 WHERE 年号 = ?"), {name});
        if (present.toInt() == 0) {
            // An era that begins after a running one ends it.
            db.execute(QStringLiteral("UPDATE M_年号 SET 終了 = ? WHERE (終了 = 0 OR 終了 IS NULL) AND 開始 < ?"),
                       {era.first, era.first});
            db.execute(QStringLiteral("INSERT INTO M_年号 (年号, 開始, 終了, 計算, 開始日, 終了日) VALUES (?, ?, ?, ?, ?, ?)"),
                       {name, era.first, era.last, era.offset, era.firstDay, era.lastDay});
            ++added;
        }
        db.execute(QStringLiteral("UPDATE M_年号 SET 開始日 = ? WHERE 年号 = ? AND (開始日 IS NULL OR 開始日 = 0)"),
                   {era.firstDay, name});
        if (era.lastDay != 0)
            db.execute(QStringLiteral("UPDATE M_年号 SET 終了日 = ? WHERE 年号 = ? AND (終了日 IS NULL OR 終了日 = 0)"),
                       {era.lastDay, name});
        else
            db.execute(QStringLiteral("UPDATE M_年号 SET 終了日 = 0 WHERE 年号 = ? AND 終了日 IS NULL"), {name});
    }
    if (added > 0 && ctx.log) ctx.log(QStringLiteral("M_年号: %1 行を登録しました").arg(added));
}

const tavro::setup::SeedRegistrar reg("Tavro.mdb", "era table", 10, seedEras);

}  // namespace

#include "platform/rowcounts.h"

#include "platform/database.h"

#include <QHash>

#include <optional>

namespace tavro::rowcounts {

namespace {

QString countTable() { return QString::fromUtf8(CountTable); }

// The two triggers of a counted table: one for rows added, one for rows deleted.
QString triggerName(const QString& table, bool added) {
    return QStringLiteral("件数_%1_%2").arg(table, added ? QStringLiteral("追加") : QStringLiteral("削除"));
}

// A name as an SQL text literal (names come from the fixed list only).
QString literal(const QString& text) {
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// The count the table's row of the count table holds, if it has one.
std::optional<qint64> kept(Database& db, const QString& table) {
    const QVariant n = db.scalar(QStringLiteral("SELECT 件数 FROM %1 WHERE 表名 = ?").arg(quoteName(countTable())), {table});
    if (!n.isValid() || n.isNull()) return std::nullopt;
    return n.toLongLong();
}

}  // namespace

const QStringList& countedTables() {
    static const QStringList tables{QStringLiteral("請求合計マスター"), QStringLiteral("請求明細マスター")};
    return tables;
}

bool isCounted(const QString& table) { return countedTables().contains(table); }

namespace {
// Whether both triggers and the count table are there (a trigger may name a table that is not).
bool triggered(Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE (type = 'trigger' AND tbl_name = ? AND name IN (?, ?)) "
                                    "OR (type = 'table' AND name = ?)"),
                     {table, triggerName(table, true), triggerName(table, false), countTable()})
               .toInt() == 3;
}
}  // namespace

bool installed(Database& db, const QString& table) { return triggered(db, table) && kept(db, table).has_value(); }

void install(Database& db, const QString& table) {
    db.transaction([&] {
        const QString counts = quoteName(countTable());
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (表名 TEXT PRIMARY KEY NOT NULL, 件数 INTEGER NOT NULL)").arg(counts));
        for (const bool added : {true, false})
            db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 BEGIN UPDATE %4 SET 件数 = 件数 %5 1 WHERE 表名 = %6; END")
                           .arg(quoteName(triggerName(table, added)), added ? QStringLiteral("INSERT") : QStringLiteral("DELETE"),
                                quoteName(table), counts, added ? QStringLiteral("+") : QStringLiteral("-"), literal(table)));
        db.execute(QStringLiteral("INSERT OR REPLACE INTO %1 (表名, 件数) VALUES (?, (SELECT COUNT(*) FROM %2))").arg(counts, quoteName(table)),
                   {table});
    });
}

namespace {
// The kept count of a counted table, when the database keeps it (the count table, its row and
// both triggers there): one statement.
std::optional<qint64> keptCount(Database& db, const QString& table) {
    QVariant n;
    try {
        n = db.scalar(QStringLiteral("SELECT c.件数 FROM %1 AS c WHERE c.表名 = ? AND (SELECT COUNT(*) FROM sqlite_master "
                                     "WHERE type = 'trigger' AND tbl_name = ? AND name IN (?, ?)) = 2")
                          .arg(quoteName(countTable())),
                      {table, table, triggerName(table, true), triggerName(table, false)});
    } catch (const DbError&) {
        if (db.tableExists(countTable())) throw;
        return std::nullopt;  // a file from before the counting
    }
    if (!n.isValid() || n.isNull()) return std::nullopt;
    return n.toLongLong();
}
}  // namespace

qint64 rows(Database& db, const QString& table) {
    // A count read since nothing was written to the file is the count now: not read again.
    struct Read {
        Database::ContentMark mark;
        qint64 rows = 0;
    };
    static QHash<QString, Read> read;
    const Database::ContentMark mark = db.contentMark();
    if (const auto it = read.constFind(table); it != read.constEnd() && it->mark == mark) return it->rows;
    std::optional<qint64> n;
    if (isCounted(table)) n = keptCount(db, table);
    if (!n) n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteName(table))).toLongLong();
    read.insert(table, {mark, *n});
    return *n;
}

}  // namespace tavro::rowcounts

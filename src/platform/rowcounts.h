#pragma once
// Row counts the database keeps itself, for the large tables whose number of rows a window shows
// (the slip editor's 登録伝票数 and 登録行数): counting a million slip lines again at every store
// takes longer than the store. A counted table has two triggers that add one to its row of the
// count table (S_件数) for every row added and take one for every row deleted, whoever writes
// it, this program or another; a transaction rolled back takes its counting with it.
//
// tavro-setup installs the counting (install) for each counted table of a database it makes or
// brings up to date, counting the rows already stored. A database without it (one not brought up
// to date yet) is counted row by row, as before.
#include <QString>
#include <QStringList>

namespace tavro {
class Database;
}

namespace tavro::rowcounts {

// The table holding the counts: one row a counted table (表名, 件数).
inline constexpr const char* CountTable = "S_件数";

// The tables whose rows are counted as they are written.
const QStringList& countedTables();
bool isCounted(const QString& table);

// Whether the database counts this table as it is written (the count row and both triggers are
// there). Throws DbError.
bool installed(Database& db, const QString& table);
// Makes the database count this table from now on, starting from the rows stored now (run it in
// the transaction that brings the database up to date). Throws DbError.
void install(Database& db, const QString& table);

// The number of rows the table holds: the kept count where the database keeps one, else counted.
// Asked again while nothing was written to the file (Database::contentMark), it runs no
// statement. Throws DbError.
qint64 rows(Database& db, const QString& table);

}  // namespace tavro::rowcounts

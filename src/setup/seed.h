#pragma once
// Shipped rows that tavro-setup puts into a new or upgraded program folder. A seed fills only
// what is missing: it never overwrites or deletes a shop's rows.
#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tavro::setup {

struct SetupContext {
    QString folder;       // the program folder being made
    QString dataDir;      // the shipped data files (the repository's data/ as built)
    QStringList options;  // extra command-line options given to tavro-setup (e.g. a postal file)
    std::function<void(const QString&)> log;  // progress and warnings for the person running setup
};

using SeedFn = std::function<void(Database& db, const SetupContext& ctx)>;

// A seed registers itself from its own source file:
//   static const SeedRegistrar reg("Tavro.mdb", "era table", 10, [](Database& db, const SetupContext& c) {...});
// Seeds of one database run in ascending order inside one transaction each.
struct SeedRegistrar {
    SeedRegistrar(const char* database, const char* name, int order, SeedFn fn);
};

// Fills an empty table of a database file from a UTF-8 file of comma-separated items: '#' lines
// are comments, the first other line names the columns (each a column of the table in the
// schema), every further line is one row; items may be quoted; text columns take the item as it
// stands, other columns a whole number. A table that already has rows is left as it is (0 rows).
// fileKind names the file in the message when it cannot be opened. Returns the rows added.
// Throws DbError.
int seedTableFromFile(Database& db, const QString& database, const QString& table, const QString& path,
                      const QString& fileKind);

struct Seed {
    QString database;
    QString name;
    int order;
    SeedFn fn;
};
const std::vector<Seed>& seeds();

}  // namespace tavro::setup

#pragma once
// Making and upgrading a program folder: the program and its libraries, the shipped files, the
// DATA and TEMP folders, every database file of the schema with all its tables, and the shipped
// rows. A shop's data is never dropped or overwritten: an existing database only gains missing
// tables, columns, indexes and the row counting of the large tables (platform/rowcounts.h),
// after a backup copy of the file.
//
// Shipped files: every file found directly in the data folder or in one of its first-level
// subfolders (data/help/TavroH.html) is installed into the program folder under its own name when
// the folder does not have it yet. Files in deeper folders (data/<subject>/source/...) are not
// installed; seeds read them from SetupContext::dataDir.
#include "setup/schema.h"
#include "setup/seed.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace tavro::setup {

struct FolderOptions {
    QString binDir;             // where Tavro and the libraries are taken from; empty: this program's folder
    bool copyBinaries = true;   // install Tavro, libtavro_*.so, Lumiroc.so, Pendrel.so
    bool copyData = true;       // install the shipped files (see above)
    bool runSeeds = true;       // fill the shipped rows
};

struct SetupResult {
    bool ok = true;
    QStringList messages;  // what was done, warnings and errors, in order
    QStringList backups;   // backup copies made of existing database files
};

// Makes ctx.folder a program folder (creating it when missing). Every step is reported through
// ctx.log and in the result; a failed step makes ok false and the other steps still run where
// they can. An empty ctx.dataDir means findDataDir() of this program's folder. Never throws.
SetupResult makeProgramFolder(const SetupContext& ctx, const FolderOptions& options = {});

// The shipped data folder for a program run from exeDir: exeDir/data, else $TAVRO_SOURCE_DIR/data,
// else exeDir/../../data. Empty when none exists.
QString findDataDir(const QString& exeDir);

// What bringing one database file up to a list of tables did.
struct DatabaseChanges {
    bool created = false;       // the file was missing and was made
    QString backup;             // path of the backup copy made before changing an existing file
    QStringList addedTables;
    QStringList addedColumns;   // "table.column"
    QStringList addedIndexes;
    QStringList addedCounts;    // tables whose rows the database counts from now on
    bool changed() const {
        return created || !addedTables.isEmpty() || !addedColumns.isEmpty() || !addedIndexes.isEmpty() || !addedCounts.isEmpty();
    }
};

// Creates the file at path with the given tables when it is missing; otherwise adds the tables,
// columns, indexes and row counting it lacks, after copying it to "<path>.bak-yyyyMMddhhmmss" (when is the
// time in the name; a taken name gets "-2", "-3", ...). All changes of one file are made in one
// transaction. Throws DbError (nothing changed) when the file cannot be opened or changed.
DatabaseChanges upgradeDatabase(const QString& path, const std::vector<const schema::Table*>& tables,
                                const QDateTime& when);

// On an open database: the tables, columns, indexes and row counting of the list that it lacks; with apply,
// adds them too (the caller decides about the transaction). A column added to a table that
// already has rows loses NOT NULL when it has no default. Throws DbError.
DatabaseChanges addMissing(Database& db, const std::vector<const schema::Table*>& tables, bool apply = true);

// The database files of the schema, in order of first appearance.
QStringList schemaDatabases();

// Runs the registered seeds of one database (by its file name) on db, in ascending order, each in
// a transaction of its own. A failing seed is reported and rolled back; the others still run.
// Returns false when a seed failed. An empty ctx.dataDir means findDataDir() of this program's folder.
bool runSeeds(Database& db, const QString& database, const SetupContext& ctx, QStringList* messages = nullptr);

}  // namespace tavro::setup

#pragma once
// A store in two parts that belong together: rows of the database and a file the program keeps
// beside it (the shop's details in their tables and in USER.DAT). Either both parts are stored
// or neither: the rows are written in one transaction and the file is replaced before that
// transaction commits; a file that cannot be written rolls the rows back, and a commit that
// fails once the file was replaced puts the file's earlier contents back (or removes a file
// that was not there before).
#include <QString>

#include <functional>

namespace tavro {

class Database;

struct RowsAndFileStore {
    enum Outcome {
        Stored,      // both parts
        FileFailed,  // the file could not be written: the rows were not kept either
        RowsFailed,  // the rows could not be stored: the file is as it was
    };
    Outcome outcome = Stored;
    QString reason;  // why a part failed (the file's or the database's own words)
    bool stored() const { return outcome == Stored; }
};

// writeRows writes the rows (throwing DbError on a failure); writeFile replaces the file at
// path through the small-file writer, giving false and the reason on a failure. Runs outside any
// other transaction of the database (a nested call would leave the commit to its caller).
RowsAndFileStore storeRowsAndFile(Database& db, const std::function<void()>& writeRows, const QString& path,
                                  const std::function<bool(QString* reason)>& writeFile);

}  // namespace tavro

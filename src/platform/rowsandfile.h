#pragma once
// A store in two parts that belong together: rows of the database and a file the program keeps
// beside it (the shop's details in their tables and in USER.DAT). Either both parts are stored or
// neither, also when the process is ended half way:
//
//   1. inside one transaction the rows are written, and the file's new contents are staged beside
//      it (the small-file writer's stageSmallFile), under a tag that is a fingerprint of the
//      tables as the transaction leaves them; the file itself is not touched yet;
//   2. the transaction commits; a commit that fails drops the staged file, and the file is as it
//      was, named as written nowhere;
//   3. the staged file is renamed over the file, and only then is the file named as written.
//
// A process ended between 1 and 3 leaves the staged file. At the next start finishRowsAndFile
// looks at the tables: when they are as the transaction left them (it committed) the staged file
// is put in place, otherwise (it was rolled back) it is dropped. The file's format is its own:
// nothing is added to it.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavro {

class Database;

// A file and the tables whose rows are stored with it.
struct RowsAndFile {
    QString path;        // the file
    QStringList tables;  // the tables, from the program's own fixed list
};

struct RowsAndFileStore {
    enum Outcome {
        Stored,       // both parts
        FileFailed,   // the file could not be written: the rows were not kept either
        RowsFailed,   // the rows could not be stored: the file is as it was
        FileAtStart,  // the rows are stored; the file could not be put in place now, the next
                      // start puts it there
    };
    Outcome outcome = Stored;
    QString reason;  // why a part failed (in the words of the file's writer or of the database layer)
    bool stored() const { return outcome == Stored; }
};

// writeRows writes the rows (throwing DbError on a failure); contents are the file's new bytes.
// Runs outside any other transaction of the database (a nested call would leave the commit to its
// caller).
RowsAndFileStore storeRowsAndFile(Database& db, const RowsAndFile& pair, const std::function<void()>& writeRows,
                                  const QByteArray& contents);

// At start-up, before anything reads the file: finishes a store of the pair that a process left
// half way (see above). A database that cannot be read now leaves it for a later start.
void finishRowsAndFile(Database& db, const RowsAndFile& pair);

// Test seam: called at each step a process may be ended at (null: none).
namespace rowsandfile_test {
enum class Step {
    Staged,     // the file staged, the transaction not yet committed
    Committed,  // the transaction committed, the file not yet in place
};
void onStep(std::function<void(Step)> reached);
}  // namespace rowsandfile_test

}  // namespace tavro

#pragma once
// The one way a small file (settings, hand-off files, fee lists, grid files, exports) is
// replaced: the bytes go into a temporary file beside the target, written without a buffer of
// our own so that every write reports its own failure; the file is synced to the disk and
// closed, each step checked; only then is it renamed over the target. On any failure the target
// keeps its earlier contents, the temporary file is removed and the caller gets the reason.
//
// The temporary file is named after the target in a form no one gives a file of their own: a
// dot, the target's name, ".tavro-tmp-" and six letters or digits (".TEMP.DAT.tavro-tmp-a1B2c3").
// A process killed between writing and renaming leaves one behind: start-up clears them, and
// nothing else.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavro {

class SmallFileWriter {
public:
    explicit SmallFileWriter(const QString& path);
    ~SmallFileWriter();  // an unfinished write is cancelled
    SmallFileWriter(const SmallFileWriter&) = delete;
    SmallFileWriter& operator=(const SmallFileWriter&) = delete;

    // The permissions the new file gets (as chmod takes them); without this, those the target
    // has, or the usual ones for a new file. Set before open.
    void setPermissions(unsigned mode) { m_mode = int(mode & 07777); }
    // Creates the temporary file. False (errorString) when it cannot be made, or when the target
    // exists and may not be written.
    bool open();
    // Writes every byte or fails; a failed write cancels the whole file.
    bool write(const QByteArray& bytes);
    // Syncs, closes and renames the temporary file over the target.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();

    QString errorString() const { return m_error; }
    QString path() const { return m_path; }

private:
    bool fail(const QString& step, int err);

    QString m_path;    // the target
    QString m_target;  // the target with links followed (the file really replaced)
    QString m_temp;    // the temporary file while one is open
    int m_fd = -1;
    int m_mode = -1;   // the permissions asked for, -1 for none
    QString m_error;
};

// Replaces the file with the bytes as described above. False with the reason in error on any
// failure; the earlier file is then whole and no temporary file is left.
bool writeSmallFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The message for a file that could not be written: "<name> を書き込めませんでした。" and the
// reason on the next line.
QString smallFileFailureText(const QString& path, const QString& reason);

// Copies the file from over the target through the writer above: the target is either as it was
// or a whole copy. With sourcePermissions the copy takes the permissions of from (a program
// installed keeps its execute bit); otherwise those the writer gives. False with the reason in
// error on any failure.
bool copyFileThroughWriter(const QString& from, const QString& to, QString* error = nullptr,
                           bool sourcePermissions = false);

// A replacement in two steps, for a file that changes together with rows of the database (see
// rowsandfile.h). stageSmallFile writes the new contents, whole and synced as above, beside the
// target under a name of its own that carries a tag of letters and digits (".USER.DAT.tavro-new-"
// and the tag), with the target's permissions, and leaves the target as it is; a file staged
// earlier for the same target goes. publishStaged then renames it over the target, and only then
// is the file named as written; discardStaged removes it. A process ended between the two leaves
// the staged file: start-up publishes or discards it (stagedTags).
bool stageSmallFile(const QString& path, const QString& tag, const QByteArray& bytes, QString* error = nullptr);
bool publishStaged(const QString& path, const QString& tag, QString* error = nullptr);
void discardStaged(const QString& path, const QString& tag);
// The tags of the files staged for the target and not yet published or discarded.
QStringList stagedTags(const QString& path);

// Called with the target's path after each file the writer replaced (replaces the call set before).
void hearSmallFilesWritten(std::function<void(const QString& path)> heard);

// Whether a file name is that of a temporary file of the writer above.
bool isWriterTemporary(const QString& fileName);

// Removes from the folder the temporary files that interrupted writes left there: only files
// named as the writer names them. Returns how many were removed.
int removeLeftoverTemporaries(const QString& folder);

// Test seam: the step at which the next write fails, as if the system had refused it with the
// error number (ENOSPC: the disk is full). Each failure fires once.
namespace smallfile_test {
enum class Step { None, Create, Write, Sync, Close, Rename, Publish };
void failAt(Step step, int err);
}  // namespace smallfile_test

}  // namespace tavro

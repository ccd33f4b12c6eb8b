#pragma once
// The lock of the copy of the program that runs in a program folder (Tavro.lock). The copy that
// runs holds an operating-system lock on the file for as long as it runs; the system lets the
// lock go however the copy ends (a crash, a power cut, a PC that died with the program open).
// So a lock file that no running copy holds is left over, whatever it contains: an empty file,
// NUL bytes, text, another PC's lock in a folder restored from it. Such a file is taken over
// (or removed and made afresh when it cannot be written), never counted as a copy that runs.
//
// The copy that runs also locks the folder itself, which nobody removes by hand: a lock file
// deleted while a copy runs does not let a second copy start beside it.
//
// What the file says (process, program, host) is for people looking at the folder; it decides
// nothing.
#include <QString>

namespace tavro {

class RunningCopyLock {
public:
    enum class State {
        Taken,          // this process holds the lock until the object goes
        HeldByRunning,  // another copy runs in the folder
        FolderReadOnly, // the folder cannot be written: no lock can be made in it
        Unusable,       // a lock file nobody holds that can be neither taken nor removed
    };

    // Tries once to take the lock of the file at path; never waits for another copy.
    explicit RunningCopyLock(const QString& path);
    // A taken lock is let go and its file removed.
    ~RunningCopyLock();
    RunningCopyLock(const RunningCopyLock&) = delete;
    RunningCopyLock& operator=(const RunningCopyLock&) = delete;

    State state() const { return m_state; }
    bool taken() const { return m_state == State::Taken; }
    QString path() const { return m_path; }
    // Why the lock is FolderReadOnly or Unusable, in words the clerk reads.
    QString reason() const { return m_reason; }

private:
    void take();

    QString m_path;
    State m_state = State::Unusable;
    QString m_reason;
    int m_fd = -1;
    int m_folderFd = -1;  // the folder's lock, held with the file's
};

}  // namespace tavro

#include "platform/runninglock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro {

namespace {

// Why a file could not be made, taken or removed, as the clerk reads it.
QString systemText(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("書き込む権限がありません");
    case EROFS: return QStringLiteral("読み取り専用のドライブです");
    case EISDIR: return QStringLiteral("同じ名前のフォルダーがあります");
    case ENOTDIR: return QStringLiteral("途中にフォルダーでないものがあります");
    case ELOOP: return QStringLiteral("リンクになっています");
    case ENOENT: return QStringLiteral("フォルダーが見つかりません");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクの空きがありません");
    case ENAMETOOLONG: return QStringLiteral("名前が長すぎます");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ほかのプログラムが使用中です");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます");
    case EIO: return QStringLiteral("ディスクの読み書きに失敗しました");
    default: return QStringLiteral("システムのエラー %1").arg(error);
    }
}

// Locks the folder itself for as long as the copy runs: a lock file removed by hand while a
// copy runs leaves the folder locked. -1 when the folder cannot be opened to be locked (the
// file's lock then stands alone); -2 when a copy that runs holds it.
int lockFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? -2 : -1;
}

// Whether the open file is the one the path names now (the path is not followed when a link).
bool isFileAt(int fd, const QByteArray& path) {
    struct stat open {}, named {};
    if (::fstat(fd, &open) != 0 || ::lstat(path.constData(), &named) != 0) return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool folderWritable(const QString& folder) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Whether a copy that runs holds the lock of a file this process may only read.
bool heldByAnother(const QByteArray& path, bool* readable) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    *readable = fd >= 0;
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace

RunningCopyLock::RunningCopyLock(const QString& path) : m_path(path) { take(); }

RunningCopyLock::~RunningCopyLock() {
    if (m_folderFd >= 0) ::close(m_folderFd);
    if (m_fd < 0) return;
    // Removed while still held, and only when it is still this lock's file.
    const QByteArray path = QFile::encodeName(m_path);
    if (isFileAt(m_fd, path)) ::unlink(path.constData());
    ::close(m_fd);
}

void RunningCopyLock::take() {
    const QByteArray path = QFile::encodeName(m_path);
    // A copy that ends removes its file between another's opening and locking it: the other then
    // holds a lock on a file no longer there, and tries again with a new one.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            const int error = errno;
            struct stat st {};
            if (::lstat(path.constData(), &st) != 0) {
                // No file there, and none can be made.
                m_reason = systemText(error);
                m_state = error == EACCES || error == EPERM || error == EROFS ? State::FolderReadOnly : State::Unusable;
                return;
            }
            // A file there that cannot be written: held by a copy that runs, or left over.
            if (S_ISREG(st.st_mode)) {
                bool readable = false;
                if (heldByAnother(path, &readable)) {
                    m_state = State::HeldByRunning;
                    return;
                }
                if (!readable) {  // whether a copy holds it cannot be told: it stays
                    m_reason = systemText(error);
                    m_state = State::Unusable;
                    return;
                }
            }
            if (::unlink(path.constData()) != 0) {
                m_reason = systemText(errno);
                m_state = State::Unusable;
                return;
            }
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                m_state = State::HeldByRunning;
                return;
            }
            m_reason = systemText(error);
            m_state = State::Unusable;
            return;
        }
        if (!isFileAt(fd, path)) {
            ::close(fd);
            continue;
        }
        // A lock file that may be written in a folder that may not: the copy could not work here.
        if (!folderWritable(QFileInfo(m_path).absolutePath())) {
            ::close(fd);
            m_reason = systemText(EACCES);
            m_state = State::FolderReadOnly;
            return;
        }
        // The file may have been removed by hand under a copy that runs: the folder's lock tells.
        const int folderFd = lockFolder(QFileInfo(m_path).absolutePath());
        if (folderFd == -2) {
            ::unlink(path.constData());  // held by this process: no other copy relies on it
            ::close(fd);
            m_state = State::HeldByRunning;
            return;
        }
        m_folderFd = folderFd;
        // What the file says is for people: a write that fails leaves the lock as held.
        const QByteArray says = QByteArray::number(qint64(::getpid())) + '\n' +
                                QCoreApplication::applicationName().toUtf8() + '\n' +
                                QSysInfo::machineHostName().toUtf8() + '\n';
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t n = ::write(fd, says.constData(), size_t(says.size()));
        }
        m_fd = fd;
        m_state = State::Taken;
        return;
    }
    m_reason = QStringLiteral("ロックファイルが作り直され続けています");
    m_state = State::Unusable;
}

}  // namespace tavro

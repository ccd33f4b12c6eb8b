/*
 * Replaces small files atomically. SmallFileWriter creates a uniquely named temporary file beside
 * the file a path really names, writes into it, syncs and closes it, then renames it over the
 * target and syncs the folder, so readers see either the old content or the new. open, write and
 * commit must be called in that order; any failure, and destruction without commit, removes the
 * temporary file and leaves the target as it was. Staging splits the same work in two:
 * stageSmallFile writes a tagged file beside the target, and publishStaged later renames it into
 * place. A listener set by hearSmallFilesWritten is told each committed or published path, and the
 * smallfile_test hooks make one chosen step fail once.
 */
#include "platform/smallfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro {

namespace smallfile_test {
namespace {
// Holds the step set to fail and its error number. Only one failure can be pending at a time, and
// it is shared by every writer.
Step s_step = Step::None;
int s_err = 0;
}  // namespace

void failAt(Step step, int err) {
    // A later call replaces any failure still pending.
    s_step = step;
    s_err = err;
}
}  // namespace smallfile_test

namespace {

using smallfile_test::Step;

// The injected failure of a step, once: its error number, 0 when none.
int injected(Step step) {
    if (smallfile_test::s_step != step) return 0;
    // The pending failure is cleared on first use, so only the next pass through that step fails.
    smallfile_test::s_step = Step::None;
    return smallfile_test::s_err;
}

QString reasonText(int err) {
    switch (err) {
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません");
    case EDQUOT: return QStringLiteral("ディスクの使用量の上限を超えています");
    case EACCES:
    case EPERM: return QStringLiteral("書き込みが許可されていません");
    case EROFS: return QStringLiteral("読み取り専用のディスクです");
    case EIO: return QStringLiteral("ディスクの読み書きに失敗しました");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("フォルダーがありません");
    case EFBIG: return QStringLiteral("ファイルが大きすぎます");
    // Any other error falls back to the system's own text.
    default: return QString::fromLocal8Bit(std::strerror(err));
    }
}

QString stepText(Step step) {
    switch (step) {
    case Step::Create: return QStringLiteral("一時ファイルを作れません");
    case Step::Write: return QStringLiteral("書き込みに失敗しました");
    case Step::Sync: return QStringLiteral("ディスクへの保存に失敗しました");
    case Step::Close: return QStringLiteral("ファイルを閉じられません");
    case Step::Rename:
    case Step::Publish: return QStringLiteral("ファイルを置き換えられません");
    case Step::None: break;
    }
    return {};
}

// The file a path really names: a link is followed to the file it points to (which may not
// exist yet), so that the link stays and its file is replaced.
QString followLinks(const QString& path) {
    QString p = QFileInfo(path).absoluteFilePath();
    // At most 40 links are followed. symLinkTarget gives an absolute path, so a relative link is
    // resolved against its own folder.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo fi(p);
        if (!fi.isSymLink()) return p;
        p = fi.symLinkTarget();
    }
    return QFileInfo(path).absoluteFilePath();  // a loop of links: the open fails on it
}

// What marks a temporary file of the writer: the target's name follows a dot, and this and six
// letters or digits follow the name.
QString temporaryMark() { return QStringLiteral(".tavro-tmp-"); }

QString randomSuffix() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    // Six characters from 62, matching the six letters or digits that isWriterTemporary looks for.
    for (int i = 0; i < 6; ++i) s += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    return s;
}

// The folder holding the file, synced so that the rename itself reaches the disk. The file is
// in place already: a failure here is not the write's failure.
void syncFolder(const QString& file) {
    // Errors in opening or syncing the folder are ignored.
    const int dir = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

}  // namespace

SmallFileWriter::SmallFileWriter(const QString& path) : m_path(path) {}

SmallFileWriter::~SmallFileWriter() { cancel(); }

bool SmallFileWriter::fail(const QString& step, int err) {
    // The message reads step：reason, or the step alone when err is 0, for texts that already name
    // the file.
    m_error = err ? step + QStringLiteral("：") + reasonText(err) : step;
    // Cancelling removes the temporary file, so every failure leaves the target untouched.
    cancel();
    return false;
}

bool SmallFileWriter::open() {
    // A second open first drops any temporary file left by the first.
    cancel();
    m_error.clear();
    if (m_path.isEmpty()) return fail(stepText(Step::Create), ENOENT);
    m_target = followLinks(m_path);
    const QByteArray target = QFile::encodeName(m_target);
    struct stat st {};
    // A target that does not exist yet is allowed; the rename will create it.
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return fail(QStringLiteral("'%1' はファイルではありません").arg(QDir::toNativeSeparators(m_path)), 0);
    // The check uses the effective ids, so a missing write right fails here, before any temporary
    // file exists.
    if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return fail(QStringLiteral("'%1' に書き込めません").arg(QDir::toNativeSeparators(m_path)), errno);
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QFileInfo target(m_target);
        // For /d/prices.dat the temporary is /d/.prices.dat.tavro-tmp-Ab3x9Z. It sits in the same
        // folder, so the rename stays on one file system.
        const QString temp = target.path() + QStringLiteral("/.") + target.fileName() + temporaryMark() + randomSuffix();
        if (const int err = injected(Step::Create)) return fail(stepText(Step::Create), err);
        // O_EXCL makes an existing name fail with EEXIST instead of being reused; another suffix
        // is then tried, up to 100 times.
        const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail(stepText(Step::Create), errno);
        }
        m_fd = fd;
        m_temp = temp;
    }
    if (m_fd < 0) return fail(stepText(Step::Create), EEXIST);
    // The file keeps the permissions it had, or takes those asked for.
    if (m_mode >= 0) ::fchmod(m_fd, mode_t(m_mode));
    else if (exists) ::fchmod(m_fd, st.st_mode & 07777);
    return true;
}

bool SmallFileWriter::write(const QByteArray& bytes) {
    // Without an open file this fails, unless an earlier failure already set the error; that error
    // is then kept.
    if (m_fd < 0) return m_error.isEmpty() ? fail(stepText(Step::Write), EBADF) : false;
    if (const int err = injected(Step::Write)) return fail(stepText(Step::Write), err);
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    // ::write may take fewer bytes than asked, so the loop goes on from where it stopped and
    // retries after a signal.
    while (left > 0) {
        const ssize_t n = ::write(m_fd, at, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(stepText(Step::Write), errno);
        }
        // A write that takes no bytes is reported as a full disk.
        if (n == 0) return fail(stepText(Step::Write), ENOSPC);
        at += n;
        left -= n;
    }
    return true;
}

namespace {
std::function<void(const QString&)>& writtenHeard() {
    // One listener serves the whole program; each hearSmallFilesWritten call replaces it, and it
    // is empty until set.
    static std::function<void(const QString&)> heard;
    return heard;
}
// A staged file is not a file the program keeps: writing it names nothing.
bool s_staging = false;
}  // namespace

void hearSmallFilesWritten(std::function<void(const QString& path)> heard) { writtenHeard() = std::move(heard); }

bool SmallFileWriter::commit() {
    if (m_fd < 0) return m_error.isEmpty() ? fail(stepText(Step::Write), EBADF) : false;
    int err = injected(Step::Sync);
    // The data reaches the disk before the rename, so the target's name never points to content
    // still held only in memory.
    if (!err && ::fsync(m_fd) != 0) err = errno;
    if (err) return fail(stepText(Step::Sync), err);
    // Closing hands back a write error the system kept for later.
    const int fd = m_fd;
    // The descriptor is forgotten before closing, so cancel does not close it a second time if the
    // close fails.
    m_fd = -1;
    err = injected(Step::Close);
    if (::close(fd) != 0 && !err) err = errno;
    if (err) return fail(stepText(Step::Close), err);
    err = injected(Step::Rename);
    // rename replaces the target in one step. On failure the temporary file is removed and the
    // target keeps its old content.
    if (!err && ::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0) err = errno;
    if (err) return fail(stepText(Step::Rename), err);
    // Cleared first, so cancel and the destructor no longer remove the file that now carries the
    // target's name.
    m_temp.clear();
    syncFolder(m_target);
    // The listener hears the path as given, not the file its links lead to. Staged writes are not
    // announced.
    if (const auto& heard = writtenHeard(); heard && !s_staging) heard(m_path);
    return true;
}

void SmallFileWriter::cancel() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
}

bool writeSmallFile(const QString& path, const QByteArray& bytes, QString* error) {
    // The writer's destructor cancels whatever step failed.
    SmallFileWriter file(path);
    if (file.open() && file.write(bytes) && file.commit()) return true;
    if (error) *error = file.errorString();
    return false;
}

QString smallFileFailureText(const QString& path, const QString& reason) {
    return QStringLiteral("%1 を書き込めませんでした。\r\n%2").arg(QFileInfo(path).fileName(), reason);
}

bool copyFileThroughWriter(const QString& from, const QString& to, QString* error, bool sourcePermissions) {
    SmallFileWriter out(to);
    auto failed = [&](const QString& why) {
        out.cancel();
        if (error) *error = why;
        return false;
    };
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("'%1' を読めません：%2").arg(QDir::toNativeSeparators(from), in.errorString()));
    if (sourcePermissions) {
        struct stat st {};
        // The source's permissions are set before out.open(), which applies them to the temporary
        // file.
        if (::fstat(in.handle(), &st) == 0) out.setPermissions(st.st_mode);
    }
    if (!out.open()) return failed(out.errorString());
    while (!in.atEnd()) {
        // Reads in 1 MiB chunks. An empty chunk with no error only means the end was reached.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return failed(QStringLiteral("'%1' を読めません：%2").arg(QDir::toNativeSeparators(from), in.errorString()));
        if (!out.write(chunk)) return failed(out.errorString());
    }
    if (!out.commit()) return failed(out.errorString());
    return true;
}

namespace {
QString stagedMark() { return QStringLiteral(".tavro-new-"); }

// The staged file of a target with a tag: beside the file the target really names.
QString stagedPath(const QString& path, const QString& tag) {
    const QFileInfo target(followLinks(path));
    // For prices.dat and tag A1 the staged file is .prices.dat.tavro-new-A1, beside the file the
    // links lead to.
    return target.path() + QStringLiteral("/.") + target.fileName() + stagedMark() + tag;
}

bool isTag(const QString& tag) {
    // Only 1 to 64 ASCII letters or digits are accepted, so a tag cannot put a slash or dots into
    // the built path.
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z0-9]{1,64}$"));
    return letters.match(tag).hasMatch();
}
}  // namespace

QStringList stagedTags(const QString& path) {
    if (path.isEmpty()) return {};
    const QFileInfo target(followLinks(path));
    const QString prefix = QStringLiteral(".") + target.fileName() + stagedMark();
    QStringList tags;
    // Hidden is needed because staged names start with a dot.
    const QStringList found = QDir(target.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString& f : found)
        if (f.startsWith(prefix) && isTag(f.mid(prefix.size()))) tags << f.mid(prefix.size());
    return tags;
}

bool stageSmallFile(const QString& path, const QString& tag, const QByteArray& bytes, QString* error) {
    if (path.isEmpty() || !isTag(tag)) {
        if (error) *error = stepText(Step::Create) + QStringLiteral("：") + reasonText(ENOENT);
        return false;
    }
    // Earlier staged files of this target are removed, so after this call it has at most the one
    // staged here.
    for (const QString& earlier : stagedTags(path)) discardStaged(path, earlier);
    // The target must be a file that may be replaced, as the writer asks of any target; the
    // staged file takes its permissions.
    const QByteArray target = QFile::encodeName(followLinks(path));
    SmallFileWriter file(stagedPath(path, tag));
    struct stat st {};
    // A missing target is allowed; the staged file then gets the writer's default permissions.
    if (::stat(target.constData(), &st) == 0) {
        QString refused;
        if (!S_ISREG(st.st_mode))
            refused = QStringLiteral("'%1' はファイルではありません").arg(QDir::toNativeSeparators(path));
        else if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
            refused = QStringLiteral("'%1' に書き込めません").arg(QDir::toNativeSeparators(path)) + QStringLiteral("：") +
                      reasonText(errno);
        if (!refused.isEmpty()) {
            if (error) *error = refused;
            return false;
        }
        // The staged file takes the target's permissions, so publishing does not change them.
        file.setPermissions(st.st_mode);
    }
    // s_staging stops commit from announcing the staged file; publishStaged announces the target
    // instead.
    s_staging = true;
    const bool written = file.open() && file.write(bytes) && file.commit();
    s_staging = false;
    if (!written && error) *error = file.errorString();
    return written;
}

bool publishStaged(const QString& path, const QString& tag, QString* error) {
    const QString target = followLinks(path);
    int err = injected(Step::Publish);
    // The rename fails with ENOENT when nothing is staged under this tag.
    if (!err && ::rename(QFile::encodeName(stagedPath(path, tag)).constData(), QFile::encodeName(target).constData()) != 0)
        err = errno;
    if (err) {
        if (error) *error = stepText(Step::Publish) + QStringLiteral("：") + reasonText(err);
        return false;
    }
    syncFolder(target);
    // Publishing is announced with the path as given.
    if (const auto& heard = writtenHeard()) heard(path);
    return true;
}

void discardStaged(const QString& path, const QString& tag) {
    // An invalid tag names no staged file, so nothing is removed. Unlink errors are ignored.
    if (isTag(tag)) ::unlink(QFile::encodeName(stagedPath(path, tag)).constData());
}

bool isWriterTemporary(const QString& fileName) {
    // The name must be a dot, at least one character, the mark, then exactly six letters or
    // digits. .prices.dat.tavro-tmp-Ab3x9Z matches; .tavro-tmp-Ab3x9Z does not.
    static const QRegularExpression temporary(QStringLiteral("^\\..+") + QRegularExpression::escape(temporaryMark()) +
                                              QStringLiteral("[A-Za-z0-9]{6}$"));
    return temporary.match(fileName).hasMatch();
}

int removeLeftoverTemporaries(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists()) return 0;
    int removed = 0;
    // In the glob, ? matches any character, so each name is checked again against the pattern
    // before removal.
    const QStringList found = dir.entryList({QStringLiteral(".*") + temporaryMark() + QStringLiteral("??????")},
                                            QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString& f : found)
        if (isWriterTemporary(f) && QFile::remove(dir.filePath(f))) ++removed;
    return removed;
}

}  // namespace tavro

#include "shell/modulefilecom.h"

#include "platform/appfolder.h"
#include "platform/msgbox.h"
#include "platform/smallfile.h"
#include "shell/globals.h"
#include "shell/moduledebug.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "\" → "/", a relative path taken in the program folder.
QString absolutePath(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    if (p.isEmpty()) return p;
    if (QDir::isRelativePath(p)) p = QDir::cleanPath(tavro::appFolder()) + u'/' + p;
    return p;
}

bool hasWildcard(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// A name pattern as the classic file functions read it: "*" any text, "?" one character, letter
// case ignored, and a final ".*" also matching a name without extension.
QRegularExpression namePattern(QString pattern) {
    bool optionalExtension = false;
    if (pattern.endsWith(QLatin1String(".*"))) {
        pattern.chop(2);
        optionalExtension = true;
    }
    QString rx;
    for (const QChar c : pattern) {
        if (c == u'*')
            rx += QLatin1String(".*");
        else if (c == u'?')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(c));
    }
    if (optionalExtension) rx += QLatin1String("(\\..*)?");
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

// Every entry (of any kind, hidden ones included) that the path or pattern names, in name order.
QFileInfoList matchingEntries(const QString& path) {
    const QString full = absolutePath(path);
    if (full.isEmpty()) return {};
    const qsizetype slash = full.lastIndexOf(u'/');
    const QString folder = slash == 0 ? QStringLiteral("/") : full.left(slash);
    const QString name = full.mid(slash + 1);
    if (name.isEmpty()) {
        // "folder/" names the folder itself.
        const QFileInfo fi(folder);
        return fi.exists() ? QFileInfoList{fi} : QFileInfoList{};
    }
    if (!hasWildcard(name)) {
        const QFileInfo fi(full);
        return fi.exists() || fi.isSymLink() ? QFileInfoList{fi} : QFileInfoList{};
    }
    const QRegularExpression rx = namePattern(name);
    QFileInfoList out;
    const QFileInfoList all =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                   QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : all)
        if (rx.match(fi.fileName()).hasMatch()) out << fi;
    return out;
}

bool isHiddenName(const QFileInfo& fi) { return fi.fileName().startsWith(u'.'); }
// A folder in its own right; a link to a folder is a link, never walked into.
bool isRealFolder(const QFileInfo& fi) { return fi.isDir() && !fi.isSymLink(); }

// True when the folder is the program folder's DATA or TEMP or lies inside one of them, after
// every link on the way is resolved.
bool insideWorkFolders(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty()) return false;
    for (const char* name : {tavro::files::DataDir, tavro::files::TempDir}) {
        const QString base = QFileInfo(tavro::appFile(QString::fromLatin1(name))).canonicalFilePath();
        if (base.isEmpty() || base == QLatin1String("/")) continue;
        if (canonical == base || canonical.startsWith(base + u'/')) return true;
    }
    return false;
}

// An absolute path below the root; "\" taken as "/". Empty when the path is empty, relative or
// the root itself.
QString checkedAbsolute(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    if (p.isEmpty() || QDir::isRelativePath(p)) return {};
    p = QDir::cleanPath(p);
    if (p == QLatin1String("/")) return {};
    return p;
}

// A path in the program folder that leads outside it through a link is refused with a message:
// the helpers never delete, copy or write outside the program folder by way of a link in it.
// A helper that acts on a link itself (delete, rename) checks only the folders above it.
bool refusedLink(const QString& path, bool linkItselfToo = true) {
    if (!tavro::leavesAppFolderThroughLink(linkItselfToo ? path : QFileInfo(path).path())) return false;
    tavro::MsgBox(tavro::linkOutsideText(path), tavro::vbExclamation);
    return true;
}

bool clearContents(const QString& folder) {
    bool ok = true;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                   QDir::Name);
    // Files and links first (a link is removed itself), then each subfolder emptied and removed.
    for (const QFileInfo& fi : entries)
        if (!isRealFolder(fi)) ok = QFile::remove(fi.absoluteFilePath()) && ok;
    for (const QFileInfo& fi : entries) {
        if (!isRealFolder(fi)) continue;
        ok = clearContents(fi.absoluteFilePath()) && ok;
        ok = QDir().rmdir(fi.absoluteFilePath()) && ok;
    }
    return ok;
}

}  // namespace

void pus_SetAppFolders() {
    g_AppPath = QDir::cleanPath(tavro::appFolder());
    g_DataPath = tavro::appFile(QString::fromLatin1(tavro::files::DataDir));
    g_TempPath = tavro::appFile(QString::fromLatin1(tavro::files::TempDir));
    g_UserPath = tavro::appFile(QString::fromLatin1(tavro::files::UserDir));
    g_IniFile = tavro::appFile(QString::fromLatin1(tavro::files::Ini));
    for (const QString& folder : {g_DataPath, g_TempPath})
        if (!puf_FileExists(folder, tavro::vbDirectory)) puf_MakeFolder(folder);
}

bool puf_FileExists(const QString& path, int attributes) {
    for (const QFileInfo& fi : matchingEntries(path)) {
        if (isHiddenName(fi) && !(attributes & tavro::vbHidden)) continue;
        if (fi.isDir() && !(attributes & tavro::vbDirectory)) continue;
        return true;
    }
    return false;
}

bool puf_MakeFolder(const QString& path) {
    const QString full = absolutePath(path);
    if (full.isEmpty() || QFileInfo::exists(full) || refusedLink(full, false)) return false;
    return QDir().mkdir(full);
}

bool puf_RenameFile(const QString& oldName, const QString& newName) {
    const QString from = absolutePath(oldName);
    const QString to = absolutePath(newName);
    if (from.isEmpty() || to.isEmpty() || refusedLink(from, false) || refusedLink(to, false)) return false;
    const QFileInfo source(from);
    const QFileInfo target(to);
    if ((!source.exists() && !source.isSymLink()) || target.exists() || target.isSymLink()) return false;
    return QDir().rename(from, to);
}

bool puf_CopyFile(const QString& source, const QString& destination) {
    const QString from = absolutePath(source);
    const QString to = absolutePath(destination);
    if (from.isEmpty() || to.isEmpty() || refusedLink(from) || refusedLink(to) || !QFileInfo(from).isFile())
        return false;
    return tavro::copyFileThroughWriter(from, to);
}

QString puf_NumberedName(const QString& prefix, qint16 number, const QString& suffix) {
    const int n = number;
    QString digits = QStringLiteral("%1").arg(n < 0 ? -n : n, 4, 10, QLatin1Char('0'));
    if (n < 0) digits.prepend(u'-');
    return prefix + digits + suffix;
}

QString puf_AttrText(const QString& path) {
    const QFileInfo fi(absolutePath(path));
    if (path.isEmpty() || (!fi.exists() && !fi.isSymLink())) throw tavro::VbError(53);
    QStringList words;
    if (fi.isDir()) words << QStringLiteral("Directory");
    if (!(fi.permissions() & QFileDevice::WriteOwner)) words << QStringLiteral("ReadOnly");
    if (isHiddenName(fi)) words << QStringLiteral("Hidden");
    return words.join(u' ');
}

void pus_ListFiles(const QString& pattern, QStringList& names, qint16& count) {
    names = QStringList{QString()};
    count = 0;
    for (const QFileInfo& fi : matchingEntries(pattern)) {
        if (fi.isDir() || isHiddenName(fi)) continue;
        names << fi.fileName();
        ++count;
    }
}

bool puf_DeleteFiles(const QString& path) {
    const QString full = checkedAbsolute(path);
    if (full.isEmpty() || refusedLink(full, false)) return false;
    const QString folder = QFileInfo(full).path();
    if (!insideWorkFolders(folder)) return false;

    QString first;
    for (const QFileInfo& fi : matchingEntries(full)) {
        if (isRealFolder(fi) || isHiddenName(fi)) continue;
        first = fi.fileName();
        break;
    }
    if (first.isEmpty()) return false;

    // The first match and every file whose name begins with it, in the same folder.
    bool ok = true;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& fi : entries) {
        if (isRealFolder(fi) || !fi.fileName().startsWith(first, Qt::CaseInsensitive)) continue;
        ok = QFile::remove(fi.absoluteFilePath()) && ok;
    }
    return ok;
}

void pus_ClearFolder(const QString& folder) {
    const QString full = checkedAbsolute(folder);
    if (full.isEmpty() || refusedLink(full)) return;
    if (!QFileInfo(full).isDir() || !insideWorkFolders(full)) return;
    clearContents(full);
}

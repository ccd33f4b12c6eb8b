/*
 * Keeps an optional override of the program folder and checks paths against it. appFile joins a
 * relative name to the folder by text alone. resolvedPath follows links, and
 * leavesAppFolderThroughLink compares each resolved step below the folder with the resolved
 * folder.
 */
#include "platform/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tavro {

namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}
}  // namespace

QString appFolder() {
    if (!overrideFolder().isEmpty()) return overrideFolder();
    return QCoreApplication::applicationDirPath();
}

void setAppFolder(const QString& folder) {
    // An empty folder clears the override, so appFolder falls back to the executable's folder.
    overrideFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

namespace {
bool within(const QString& path, const QString& base) {
    // The added slash keeps "/app2" from counting as inside "/app".
    return path == base || path.startsWith(base.endsWith(u'/') ? base : base + u'/');
}

QString resolve(const QString& path, int hops) {
    if (hops > 40) return {};  // a loop of links
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QFileInfo fi(p);
    if (fi.exists()) return fi.canonicalFilePath();
    // exists() is false for a link that points nowhere, so such a link is followed to its target.
    if (fi.isSymLink()) return resolve(fi.symLinkTarget(), hops + 1);
    if (p == QLatin1String("/")) return p;
    // A part that does not exist is appended as written to its resolved parent.
    const QString parent = resolve(fi.path(), hops + 1);
    if (parent.isEmpty()) return {};
    return QDir::cleanPath(parent + u'/' + fi.fileName());
}
}  // namespace

QString resolvedPath(const QString& path) {
    if (path.isEmpty()) return {};
    return resolve(path, 0);
}

bool leavesAppFolderThroughLink(const QString& path) {
    if (path.isEmpty()) return false;
    QString written = path;
    written.replace(u'\\', u'/');
    const QString base = QDir::cleanPath(QDir(appFolder()).absolutePath());
    written = QDir::cleanPath(QDir(base).absoluteFilePath(written));
    if (!within(written, base)) return false;
    const QString resolvedBase = resolvedPath(base);
    // A program folder whose links loop counts as leaving it.
    if (resolvedBase.isEmpty()) return true;
    // Each folder on the way and the path itself must stay inside once resolved.
    const QStringList parts = written.mid(base.size()).split(u'/', Qt::SkipEmptyParts);
    QString at = base;
    for (const QString& part : parts) {
        at += u'/' + part;
        const QString r = resolvedPath(at);
        if (r.isEmpty() || !within(r, resolvedBase)) return true;
    }
    return false;
}

QString linkOutsideText(const QString& path) {
    return QStringLiteral("'%1' はプログラムフォルダーの外へのリンクを通るため、処理できません。")
        .arg(QDir::toNativeSeparators(path));
}

QString appFile(const QString& name) {
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(u'\\')) return {};
    QString rel = name;
    rel.replace(u'\\', u'/');
    const QString base = QDir::cleanPath(appFolder());
    const QString full = QDir::cleanPath(base + u'/' + rel);
    // cleanPath has collapsed "..", so "../x" lands outside the folder and gives an empty path.
    if (full != base && !full.startsWith(base + u'/')) return {};
    return full;
}

}  // namespace tavro

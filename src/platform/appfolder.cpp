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
    overrideFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

QString appFile(const QString& name) {
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(u'\\')) return {};
    QString rel = name;
    rel.replace(u'\\', u'/');
    const QString base = QDir::cleanPath(appFolder());
    const QString full = QDir::cleanPath(base + u'/' + rel);
    if (full != base && !full.startsWith(base + u'/')) return {};
    return full;
}

}  // namespace tavro

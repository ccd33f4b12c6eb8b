/*
 * Reads the asked tables of Zaiko.mdb from the program folder as one snapshot; a path that leaves
 * the folder through a link, a failed read or a missing table gives nothing.
 */
#include "customers/zaikofile.h"

#include "platform/appfolder.h"

namespace tavro {

std::optional<DbSnapshot> readZaiko(const QStringList& tables, QString* error) {
    const QString path = appFile(QString::fromLatin1(files::ZaikoDb));
    if (leavesAppFolderThroughLink(path)) {
        if (error) *error = linkOutsideText(path);
        return std::nullopt;
    }
    auto snap = readDbSnapshot(path, tables, error);
    if (!snap) return snap;
    for (const QString& name : tables) {
        if (!snap->table(name)) {
            if (error) *error = QStringLiteral("'%1' にテーブル '%2' がありません。").arg(path, name);
            return std::nullopt;
        }
    }
    return snap;
}

}  // namespace tavro

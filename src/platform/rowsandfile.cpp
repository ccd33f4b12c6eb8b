#include "platform/rowsandfile.h"

#include "platform/database.h"
#include "platform/smallfile.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace tavro {

namespace {
// Thrown inside the transaction when the file was not written, so that the rows roll back.
struct FileNotWritten {};
}  // namespace

RowsAndFileStore storeRowsAndFile(Database& db, const std::function<void()>& writeRows, const QString& path,
                                  const std::function<bool(QString* reason)>& writeFile) {
    RowsAndFileStore out;
    // What the file holds now, to put back should the rows not be kept after it was replaced.
    std::optional<QByteArray> earlier;
    if (QFile f(path); f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) {
            out.outcome = RowsAndFileStore::FileFailed;
            out.reason = f.errorString();
            return out;
        }
        earlier = f.readAll();
    }
    bool fileWritten = false;
    try {
        db.transaction([&] {
            writeRows();
            if (!writeFile(&out.reason)) throw FileNotWritten{};
            fileWritten = true;
        });
    } catch (const FileNotWritten&) {
        out.outcome = RowsAndFileStore::FileFailed;
    } catch (const DbError& e) {
        out.outcome = RowsAndFileStore::RowsFailed;
        out.reason = e.description();
        if (fileWritten) {
            QString why;
            const bool putBack = earlier ? writeSmallFile(path, *earlier, &why) : QFile::remove(path);
            if (!putBack)
                out.reason += QStringLiteral("\r\n") + QStringLiteral("%1 を元に戻せませんでした。").arg(QFileInfo(path).fileName()) +
                              (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why);
        }
    }
    return out;
}

}  // namespace tavro

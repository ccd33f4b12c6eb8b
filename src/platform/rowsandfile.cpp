#include "platform/rowsandfile.h"

#include "platform/database.h"
#include "platform/smallfile.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace tavro {

namespace rowsandfile_test {
namespace {
std::function<void(Step)>& reached() {
    static std::function<void(Step)> r;
    return r;
}
}  // namespace
void onStep(std::function<void(Step)> r) { reached() = std::move(r); }
}  // namespace rowsandfile_test

namespace {

using rowsandfile_test::Step;

void reach(Step step) {
    if (const auto& r = rowsandfile_test::reached()) r(step);
}

// Thrown inside the transaction when the file was not staged, so that the rows roll back.
struct FileNotWritten {};

// What the tables hold, as a tag of letters and digits: every row in stored order, every value
// with its kind. Equal tags: the same rows, values and columns.
QString fingerprint(Database& db, const QStringList& tables) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto number = [&hash](qint64 v) {
        const qint64 le = qToLittleEndian(v);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&le), sizeof le));
    };
    auto bytes = [&](const QByteArray& b) {
        number(b.size());
        hash.addData(b);
    };
    for (const QString& table : tables) {
        bytes(table.toUtf8());
        Cursor c = db.cursor(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteName(table)));
        for (const QString& f : c.fieldNames()) bytes(f.toUtf8());
        while (c.next()) {
            hash.addData("r");
            for (int i = 0; i < c.fieldCount(); ++i) {
                switch (c.stored(i)) {
                case Cursor::Stored::Null: hash.addData("n"); break;
                case Cursor::Stored::Integer: hash.addData("i"); number(c.integer(i)); break;
                case Cursor::Stored::Real: {
                    const double d = c.real(i);
                    hash.addData("f");
                    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&d), sizeof d));
                    break;
                }
                case Cursor::Stored::Text: hash.addData("t"); bytes(c.text(i).toUtf8()); break;
                case Cursor::Stored::Blob: hash.addData("b"); bytes(c.value(i).toByteArray()); break;
                }
            }
        }
    }
    return QString::fromLatin1(hash.result().left(16).toHex());
}

}  // namespace

RowsAndFileStore storeRowsAndFile(Database& db, const RowsAndFile& pair, const std::function<void()>& writeRows,
                                  const QByteArray& contents) {
    RowsAndFileStore out;
    QString tag;
    bool staged = false;
    try {
        db.transaction([&] {
            writeRows();
            tag = fingerprint(db, pair.tables);
            if (!stageSmallFile(pair.path, tag, contents, &out.reason)) throw FileNotWritten{};
            staged = true;
            reach(Step::Staged);
        });
    } catch (const FileNotWritten&) {
        out.outcome = RowsAndFileStore::FileFailed;
        return out;
    } catch (const DbError& e) {
        // Rolled back: the file was never touched, and its staged contents go.
        if (staged) discardStaged(pair.path, tag);
        out.outcome = RowsAndFileStore::RowsFailed;
        out.reason = e.description();
        return out;
    }
    reach(Step::Committed);
    if (!publishStaged(pair.path, tag, &out.reason)) out.outcome = RowsAndFileStore::FileAtStart;
    return out;
}

void finishRowsAndFile(Database& db, const RowsAndFile& pair) {
    const QStringList tags = stagedTags(pair.path);
    if (tags.isEmpty()) return;
    QString now;
    try {
        now = fingerprint(db, pair.tables);
    } catch (const DbError&) {
        return;  // decided at a start that can read the tables
    }
    for (const QString& tag : tags) {
        if (tag == now)
            publishStaged(pair.path, tag);
        else
            discardStaged(pair.path, tag);
    }
}

}  // namespace tavro

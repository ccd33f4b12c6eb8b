// A store of rows and a file as one: both parts are stored or neither.
#include "platform/database.h"
#include "platform/rowsandfile.h"
#include "platform/smallfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace tavro;

namespace {

std::optional<QByteArray> contents(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

TEST(RowsAndFile, BothPartsAreStoredOrNeither) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = Database::open(dir.filePath(QStringLiteral("Tavro.mdb")), false, true);
    db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    db->execute(QStringLiteral("CREATE TABLE 親 (ID INTEGER PRIMARY KEY)"));
    // A row whose parent is missing is refused only when the transaction commits.
    db->execute(QStringLiteral("CREATE TABLE 店 (名 TEXT, 親ID INTEGER REFERENCES 親(ID) DEFERRABLE INITIALLY DEFERRED)"));
    const QString path = dir.filePath(QStringLiteral("USER.DAT"));
    struct Case {
        const char* what;
        std::optional<QByteArray> earlier;
        bool fileWritten;  // the file part succeeds
        bool commits;      // the rows are accepted at the commit
        RowsAndFileStore::Outcome outcome;
    } cases[] = {
        {"both stored", QByteArray("earlier"), true, true, RowsAndFileStore::Stored},
        {"the file refused: the rows go too", QByteArray("earlier"), false, true, RowsAndFileStore::FileFailed},
        {"the commit refused after the file: the file is put back", QByteArray("earlier"), true, false, RowsAndFileStore::RowsFailed},
        {"the commit refused, no file before: none after", std::nullopt, true, false, RowsAndFileStore::RowsFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->execute(QStringLiteral("DELETE FROM 店"));
        QFile::remove(path);
        if (c.earlier) ASSERT_TRUE(writeSmallFile(path, *c.earlier));
        const RowsAndFileStore s = storeRowsAndFile(
            *db, [&] { db->execute(QStringLiteral("INSERT INTO 店 VALUES ('山田', ?)"), {c.commits ? QVariant() : QVariant(9)}); },
            path, [&](QString* reason) {
                if (c.fileWritten) return writeSmallFile(path, "new", reason);
                *reason = QStringLiteral("書けません");
                return false;
            });
        EXPECT_EQ(s.outcome, c.outcome);
        EXPECT_EQ(s.stored(), c.outcome == RowsAndFileStore::Stored);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM 店")).toInt(), s.stored() ? 1 : 0);
        EXPECT_EQ(contents(path), s.stored() ? std::optional<QByteArray>("new") : c.earlier);
        if (!s.stored()) EXPECT_FALSE(s.reason.isEmpty());
    }
}

}  // namespace

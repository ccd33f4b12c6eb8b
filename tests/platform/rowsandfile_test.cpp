// A store of rows and a file as one: both parts are stored or neither, and the file is named as
// written only when both are.
#include "platform/database.h"
#include "platform/rowsandfile.h"
#include "platform/smallfile.h"

#include <QDir>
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

TEST(RowsAndFile, BothPartsAreStoredOrNeitherAndOnlyBothAreNamed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = Database::open(dir.filePath(QStringLiteral("Tavro.mdb")), false, true);
    db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    db->execute(QStringLiteral("CREATE TABLE 親 (ID INTEGER PRIMARY KEY)"));
    // A row whose parent is missing is refused only when the transaction commits.
    db->execute(QStringLiteral("CREATE TABLE 店 (名 TEXT, 親ID INTEGER REFERENCES 親(ID) DEFERRABLE INITIALLY DEFERRED)"));
    const RowsAndFile pair{dir.filePath(QStringLiteral("USER.DAT")), {QStringLiteral("店")}};
    QStringList named;
    hearSmallFilesWritten([&named](const QString& path) { named << QFileInfo(path).fileName(); });
    struct Case {
        const char* what;
        std::optional<QByteArray> earlier;
        smallfile_test::Step fileFails;  // the step of the file's write that fails (None: none)
        bool commits;                    // the rows are accepted at the commit
        RowsAndFileStore::Outcome outcome;
    } cases[] = {
        {"both stored", QByteArray("earlier"), smallfile_test::Step::None, true, RowsAndFileStore::Stored},
        {"both stored, no file before", std::nullopt, smallfile_test::Step::None, true, RowsAndFileStore::Stored},
        {"the file refused: the rows go too", QByteArray("earlier"), smallfile_test::Step::Write, true,
         RowsAndFileStore::FileFailed},
        {"the commit refused after the file: the file is as it was", QByteArray("earlier"), smallfile_test::Step::None,
         false, RowsAndFileStore::RowsFailed},
        {"the commit refused, no file before: none after", std::nullopt, smallfile_test::Step::None, false,
         RowsAndFileStore::RowsFailed},
        {"the file not put in place after the commit: the next start puts it", QByteArray("earlier"),
         smallfile_test::Step::Publish, true, RowsAndFileStore::FileAtStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->execute(QStringLiteral("DELETE FROM 店"));
        QFile::remove(pair.path);
        if (c.earlier) ASSERT_TRUE(writeSmallFile(pair.path, *c.earlier));
        named.clear();
        smallfile_test::failAt(c.fileFails, ENOSPC);
        const RowsAndFileStore s = storeRowsAndFile(
            *db, pair,
            [&] { db->execute(QStringLiteral("INSERT INTO 店 VALUES ('山田', ?)"), {c.commits ? QVariant() : QVariant(9)}); },
            "new");
        smallfile_test::failAt(smallfile_test::Step::None, 0);
        EXPECT_EQ(s.outcome, c.outcome);
        EXPECT_EQ(s.stored(), c.outcome == RowsAndFileStore::Stored);
        const bool rowsStored = s.outcome == RowsAndFileStore::Stored || s.outcome == RowsAndFileStore::FileAtStart;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM 店")).toInt(), rowsStored ? 1 : 0);
        EXPECT_EQ(contents(pair.path), s.stored() ? std::optional<QByteArray>("new") : c.earlier);
        EXPECT_EQ(named, s.stored() ? QStringList{QStringLiteral("USER.DAT")} : QStringList{});
        if (!s.stored()) EXPECT_FALSE(s.reason.isEmpty());
        // Nothing is left beside the file but what the next start needs.
        EXPECT_EQ(stagedTags(pair.path).size(), s.outcome == RowsAndFileStore::FileAtStart ? 1 : 0);

        // The next start finishes what was left: the file agrees with the rows.
        finishRowsAndFile(*db, pair);
        EXPECT_EQ(contents(pair.path), rowsStored ? std::optional<QByteArray>("new") : c.earlier);
        EXPECT_TRUE(stagedTags(pair.path).isEmpty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("USER.DAT")),
                  contents(pair.path) ? QStringList{QStringLiteral("USER.DAT")} : QStringList{});
    }
    hearSmallFilesWritten({});
}

}  // namespace

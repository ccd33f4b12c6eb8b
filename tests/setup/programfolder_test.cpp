/*
 * Tests program-folder setup. upgradeDatabase brings one database file up to a list of schema
 * tables. makeProgramFolder builds or refreshes a whole folder: subfolders, every schema database,
 * shipped files, seeds, leftover temporary files and the running lock. Two seeds are registered
 * for the main database when the test program loads, but they act only after a test creates
 * T_SeedProbe, so other tests' folders get no rows from them. Helpers hash files to compare
 * originals with backups, list backups by their name pattern, and run setup with the data
 * directory found from the build's binary folder.
 */
#include "setup/programfolder.h"

#include "platform/appfolder.h"
#include "platform/rowcounts.h"
#include "platform/runninglock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace tavro;
using namespace tavro::setup;

namespace {

// A seed of this test program only: it works on a table the tests create themselves, so that
// folders of other tests are left alone.
int g_probeFailAfterInsert = 0;
// Given place -100, against 100000 for the other probe; the order test expects this seed to run
// first. While g_probeFailAfterInsert is set, it throws after its insert, so a test can see that
// seed's own transaction rolled back.
const SeedRegistrar probeFirst("Tavro.mdb", "probe first", -100, [](Database& db, const SetupContext&) {
    if (!db.tableExists("T_SeedProbe")) return;
    db.execute("INSERT INTO T_SeedProbe (step) VALUES ('first')");
    if (g_probeFailAfterInsert) throw DbError("probe failure");
});
// Inserts 'second' only when no such row exists, so repeated runs add it once. In the order test,
// this is why the final rows read second, then first.
const SeedRegistrar probeSecond("Tavro.mdb", "probe second", 100000, [](Database& db, const SetupContext&) {
    if (!db.tableExists("T_SeedProbe")) return;
    if (db.scalar("SELECT COUNT(*) FROM T_SeedProbe WHERE step = 'second'").toInt() == 0)
        db.execute("INSERT INTO T_SeedProbe (step) VALUES ('second')");
});

QByteArray hashOf(const QString& path) {
    QFile f(path);
    // A missing or unreadable file hashes to an empty array, which never equals a real SHA-256
    // digest.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList backupsIn(const QString& folder) {
    // Matches backups named as the file plus .bak- and a timestamp, with an optional -n suffix.
    // The list is sorted by name.
    return QDir(folder).entryList({"*.bak-*"}, QDir::Files, QDir::Name);
}

// Binaries are copied only when asked; the data directory is looked up from the build's binary
// folder.
SetupResult make(const QString& folder, bool binaries = false) {
    SetupContext ctx;
    ctx.folder = folder;
    ctx.dataDir = findDataDir(TAVRO_BIN_DIR);
    FolderOptions o;
    o.copyBinaries = binaries;
    o.binDir = TAVRO_BIN_DIR;
    return makeProgramFolder(ctx, o);
}

// Builds a table of the file Test.mdb from the given columns and index column lists. The member
// between columns and indexes is left empty.
schema::Table table(const QString& name, std::vector<schema::Column> cols, std::vector<QStringList> idx = {}) {
    return schema::Table{"Test.mdb", name, std::move(cols), {}, std::move(idx)};
}

TEST(UpgradeDatabase, NewerSchemaAddsTablesAndColumnsAfterABackupAndKeepsRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Test.mdb");
    // Every call uses this same instant, to the second, so the backup names are predictable.
    const QDateTime when(QDate(2026, 4, 1), QTime(10, 0, 5));

    const schema::Table v1 = table("顧客", {{"コード", schema::Type::Long}, {"名前", schema::Type::Text, 50}});
    // The first call creates the file, so there is nothing to back up.
    const auto first = upgradeDatabase(path, {&v1}, when);
    EXPECT_TRUE(first.created);
    EXPECT_TRUE(first.backup.isEmpty());
    {
        auto db = Database::open(path);
        db->execute("INSERT INTO 顧客 (コード, 名前) VALUES (?, ?)", {7, "山田"});
    }
    // Hash of the file holding its one row, compared later with the backup made before the
    // upgrade.
    const QByteArray before = hashOf(path);

    // The same schema again: nothing to do, no backup.
    EXPECT_FALSE(upgradeDatabase(path, {&v1}, when).changed());
    EXPECT_TRUE(backupsIn(dir.path()).isEmpty());

    // v2 adds two NOT NULL columns, ランク with default 0 and メモ without a default, plus an index on
    // 名前.
    const schema::Table v2 = table("顧客",
                                   {{"コード", schema::Type::Long},
                                    {"名前", schema::Type::Text, 50},
                                    {"ランク", schema::Type::Long, 0, true, "0"},
                                    {"メモ", schema::Type::Memo, 0, true}},  // NOT NULL without a default
                                   {{"名前"}});
    const schema::Table added = table("区分", {{"ID", schema::Type::Long}});
    const auto second = upgradeDatabase(path, {&v2, &added}, when);
    EXPECT_EQ(second.addedTables, QStringList{"区分"});
    // New columns are reported as table.column, in schema order.
    EXPECT_EQ(second.addedColumns, (QStringList{"顧客.ランク", "顧客.メモ"}));
    EXPECT_EQ(second.addedIndexes.size(), 1);
    // The backup name is the file name, .bak- and the timestamp's year, month, day, hour, minute
    // and second digits.
    EXPECT_EQ(QFileInfo(second.backup).fileName(), "Test.mdb.bak-20260401100005");
    EXPECT_EQ(hashOf(second.backup), before);  // the backup is the file as it was

    auto db = Database::open(path);
    EXPECT_EQ(db->columns("顧客"), (QStringList{"コード", "名前", "ランク", "メモ"}));
    Recordset rs = db->table("顧客");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["名前"].toString(), "山田");
    // The existing row takes the new column's default, 0.
    EXPECT_EQ(rs["ランク"].toInt(), 0);
    EXPECT_TRUE(db->tableExists("区分"));
    db.reset();

    // A further change in the same second gets a backup name of its own.
    const schema::Table v3 = table("区分", {{"ID", schema::Type::Long}, {"名称", schema::Type::Text, 20}});
    const auto third = upgradeDatabase(path, {&v2, &v3}, when);
    // The suffix -2 is added because the plain name for that second is already taken by the
    // earlier backup.
    EXPECT_EQ(QFileInfo(third.backup).fileName(), "Test.mdb.bak-20260401100005-2");
    EXPECT_EQ(backupsIn(dir.path()).size(), 2);
}

TEST(UpgradeDatabase, AFailedChangeLeavesTheFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Test.mdb");
    const QDateTime when(QDate(2026, 4, 1), QTime(10, 0));
    const schema::Table v1 = table("t", {{"a", schema::Type::Long}});
    upgradeDatabase(path, {&v1}, when);
    const QByteArray before = hashOf(path);
    // The second table cannot be made (a column named twice): the first new table must not stay.
    const schema::Table ok = table("u", {{"a", schema::Type::Long}});
    const schema::Table bad = table("v", {{"a", schema::Type::Long}, {"a", schema::Type::Long}});
    // The upgrade must act as one unit: the throw on v leaves u uncreated and the file byte for
    // byte as before.
    EXPECT_THROW(upgradeDatabase(path, {&v1, &ok, &bad}, when), DbError);
    auto db = Database::open(path);
    EXPECT_FALSE(db->tableExists("u"));
    db.reset();
    EXPECT_EQ(hashOf(path), before);

    // A new file that cannot be completed is not left behind to pass for a good one.
    const QString fresh = dir.filePath("Fresh.mdb");
    EXPECT_THROW(upgradeDatabase(fresh, {&ok, &bad}, when), DbError);
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

TEST(MakeProgramFolder, MakesEveryDatabaseWithEveryTableAndKeepsDataOnTheSecondRun) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Tavro");
    const auto r = make(folder);
    ASSERT_TRUE(r.ok) << r.messages.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/DATA").isDir());
    EXPECT_TRUE(QFileInfo(folder + "/TEMP").isDir());
    // USER is not among the subfolders setup creates.
    EXPECT_FALSE(QFileInfo::exists(folder + "/USER"));

    // For every table of every schema database, the column list must match the schema in order.
    for (const QString& name : schemaDatabases()) {
        auto db = Database::open(folder + "/" + name, true);
        for (const schema::Table* t : schema::tablesOf(name)) {
            QStringList want;
            for (const auto& c : t->columns) want << c.name;
            EXPECT_EQ(db->columns(t->name), want) << t->name.toStdString();
        }
    }
    // Shipped files arrive in the program folder under their own names.
    const QString data = findDataDir(TAVRO_BIN_DIR);
    // Checked only when the data directory ships the help file, so the test still runs on a build
    // without it.
    if (QFileInfo::exists(data + "/help/TavroH.html")) EXPECT_TRUE(QFileInfo::exists(folder + "/TavroH.html"));

    // The shop's row, and an edited shipped file, survive a second run; nothing to back up.
    const QString main = folder + "/" + files::MainDb;
    {
        auto db = Database::open(main);
        // Creating T_SeedProbe wakes the probe seeds on the second run, so they add rows too; only
        // the 'shop row' is counted.
        db->execute("CREATE TABLE T_SeedProbe (step TEXT)");
        db->execute("INSERT INTO T_SeedProbe (step) VALUES ('shop row')");
    }
    if (QFileInfo::exists(folder + "/TavroH.html")) {
        QFile f(folder + "/TavroH.html");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("edited by the shop");
    }
    const auto again = make(folder);
    ASSERT_TRUE(again.ok) << again.messages.join('\n').toStdString();
    // The seeds wrote to the file, but with no schema change there is still no backup.
    EXPECT_TRUE(again.backups.isEmpty());
    EXPECT_TRUE(backupsIn(folder).isEmpty());
    auto db = Database::open(main);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T_SeedProbe WHERE step = 'shop row'").toInt(), 1);
    if (QFileInfo::exists(folder + "/TavroH.html")) {
        QFile f(folder + "/TavroH.html");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("edited by the shop"));
    }
}

TEST(MakeProgramFolder, ClearsTemporaryFilesOfInterruptedWritesUnlessTheProgramRuns) {
    QTemporaryDir dir;
    ASSERT_TRUE(make(dir.path()).ok);
    auto leave = [&](const char* name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // A name shaped like the temporary file of an interrupted write.
    leave(".JIBAI.TXT.tavro-tmp-a1B2c3");
    // Names a shop might give its own copies. They look like backups or temporaries but must
    // survive every run.
    const char* const shops[] = {"Tavro.ini.backup", "USER.DAT.backup", "Syaken.vsg.202401", "TEMP.DAT.keep01"};
    for (const char* name : shops) leave(name);
    {
        // The program holds the folder: its writes may be under way.
        RunningCopyLock running(dir.filePath("Tavro.lock"));
        ASSERT_TRUE(running.taken());
        ASSERT_TRUE(make(dir.path()).ok);
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(".JIBAI.TXT.tavro-tmp-a1B2c3")));
    }
    const auto r = make(dir.path());
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(".JIBAI.TXT.tavro-tmp-a1B2c3")));
    for (const char* name : shops) EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name;
    // The report gives the count of removed files, one; the shop's files are not counted.
    EXPECT_TRUE(r.messages.join(u'\n').contains(QStringLiteral("書きかけの一時ファイル 1 個を削除しました")));
}

// A lock no running copy holds is left over whatever it holds: setup clears the temporary files
// and the lock goes with them. One it can neither take nor remove is said, naming it, as it would
// stop every start.
TEST(MakeProgramFolder, ALeftOverLockGoesAndOneThatCannotIsSaid) {
    QTemporaryDir dir;
    ASSERT_TRUE(make(dir.path()).ok);
    const QString lock = dir.filePath("Tavro.lock");
    // Lock contents of several shapes: empty, zero bytes, plain text, a number with another host's
    // name, and a number with this host's name. Each must be treated as left over.
    const QByteArray leftOver[] = {QByteArray(), QByteArray(16, '\0'), "text\r\n",
                                   "4242\nTavro\nSHOP-PC-OLD\n",
                                   "2147483632\nTavro\n" + QSysInfo::machineHostName().toUtf8() + "\n"};
    for (const QByteArray& held : leftOver) {
        SCOPED_TRACE(held.toStdString());
        // The temporary file is recreated each round; its removal shows the cleanup ran, and the
        // lock must go with it.
        QFile(dir.filePath(".JIBAI.TXT.tavro-tmp-a1B2c3")).open(QIODevice::WriteOnly);
        {
            QFile f(lock);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(held);
        }
        const auto r = make(dir.path());
        EXPECT_TRUE(r.ok) << r.messages.join('\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(lock));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(".JIBAI.TXT.tavro-tmp-a1B2c3")));
    }
    // A non-empty directory in the lock's place, which setup can neither take nor remove.
    ASSERT_TRUE(QDir(dir.path()).mkpath("Tavro.lock/kept"));
    const auto r = make(dir.path());
    EXPECT_FALSE(r.ok);
    // The report must name the lock's full path.
    EXPECT_TRUE(r.messages.join('\n').contains(lock)) << r.messages.join('\n').toStdString();
}

TEST(MakeProgramFolder, AMissingTableIsAddedBackAfterABackup) {
    QTemporaryDir dir;
    ASSERT_TRUE(make(dir.path()).ok);
    const QString main = dir.filePath(files::MainDb);
    const auto tables = schema::tablesOf(files::MainDb);
    ASSERT_FALSE(tables.empty());
    // The main database's last schema table is dropped.
    const QString dropped = tables.back()->name;
    {
        auto db = Database::open(main);
        db->execute("DROP TABLE " + quoteName(dropped));
    }
    const auto r = make(dir.path());
    ASSERT_TRUE(r.ok) << r.messages.join('\n').toStdString();
    ASSERT_EQ(r.backups.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(r.backups.first()));
    EXPECT_TRUE(Database::open(main)->tableExists(dropped));
    // The backup is the file before the repair, so it still lacks the table.
    EXPECT_FALSE(Database::open(r.backups.first())->tableExists(dropped));
}

// A folder made before the lists had their indexes (inspection expiry, slip date) gets them, after
// a backup of the file as it was; its rows stay; the due list's and slip list's statements use them.
TEST(MakeProgramFolder, TheListIndexesComeToAnOlderFolderAfterABackup) {
    QTemporaryDir dir;
    ASSERT_TRUE(make(dir.path()).ok);
    const QString main = dir.filePath(files::MainDb);
    const QStringList indexes = {"ix_車両マスター_車検満了日", "ix_請求合計マスター_日付"};
    auto count = [](Database& db, const QString& index) {
        return db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {index}).toInt();
    };
    {
        auto db = Database::open(main);
        for (const QString& index : indexes) {
            ASSERT_EQ(count(*db, index), 1) << index.toStdString();
            db->execute("DROP INDEX " + quoteName(index));
        }
        // A row written before the repair, which must survive index creation.
        db->execute("INSERT INTO 車両マスター (ID, 顧客コード, 車検満了日) VALUES (7, 1, 20270315)");
    }
    const QByteArray before = hashOf(main);
    const auto r = make(dir.path());
    ASSERT_TRUE(r.ok) << r.messages.join('\n').toStdString();
    ASSERT_EQ(r.backups.size(), 1);
    EXPECT_EQ(hashOf(r.backups.first()), before);
    auto db = Database::open(main);
    for (const QString& index : indexes) EXPECT_EQ(count(*db, index), 1) << index.toStdString();
    EXPECT_EQ(db->scalar("SELECT 車検満了日 FROM 車両マスター WHERE ID = 7").toInt(), 20270315);
    // Collects the detail column, index 3, of SQLite's EXPLAIN QUERY PLAN rows; that column names
    // any index a step uses.
    auto plan = [&](const QString& select) {
        QStringList steps;
        tavro::Cursor c = db->cursor("EXPLAIN QUERY PLAN " + select);
        while (c.next()) steps << c.text(3);
        return steps.join('\n');
    };
    // A range on the inspection expiry and an ORDER BY on the slip date must each be served by its
    // index.
    EXPECT_TRUE(plan("SELECT * FROM 車両マスター WHERE 車検満了日 >= 20270301 AND 車検満了日 <= 20270331 ORDER BY rowid")
                    .contains(indexes[0]));
    EXPECT_TRUE(plan("SELECT 伝票番号 FROM 請求合計マスター h ORDER BY 日付 DESC, h.rowid").contains(indexes[1]));
}

// A folder made before the database counted its slips and lines is counted as it was (row by
// row) until tavro-setup brings it up to date after a backup; from then on the database keeps
// the counts, which stay those COUNT(*) gives whatever writes the rows: a statement, a
// transaction rolled back, a savepoint rolled back inside one that commits, another connection,
// a delete of every row.
TEST(MakeProgramFolder, AnOlderFolderCountsItsSlipsAndLinesAsTheyAreWrittenAfterABackup) {
    QTemporaryDir dir;
    ASSERT_TRUE(make(dir.path()).ok);
    const QString main = dir.filePath(files::MainDb);
    // The tables whose row counts the database keeps.
    const QStringList tables = rowcounts::countedTables();
    // Compares the kept count with COUNT(*) for every counted table; `after` names the step in the
    // failure output.
    auto agree = [&](Database& db, const char* after) {
        for (const QString& t : tables)
            EXPECT_EQ(rowcounts::rows(db, t), db.scalar("SELECT COUNT(*) FROM " + quoteName(t)).toLongLong())
                << t.toStdString() << " after " << after;
    };
    {
        auto db = Database::open(main);
        // A fresh folder already counts. The rest of this block removes every trigger and the
        // count table to make it look like an older folder.
        for (const QString& t : tables) ASSERT_TRUE(rowcounts::installed(*db, t)) << t.toStdString();
        // As a folder of the version before: no counting.
        tavro::Cursor triggers = db->cursor("SELECT name FROM sqlite_master WHERE type = 'trigger'");
        QStringList names;
        while (triggers.next()) names << triggers.text(0);
        for (const QString& n : names) db->execute("DROP TRIGGER " + quoteName(n));
        db->execute(QStringLiteral("DROP TABLE ") + quoteName(rowcounts::CountTable));
        db->execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード) VALUES (1, 7), (2, 7)");
        db->execute("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 明細行) VALUES (1, 7, 1), (1, 7, 2), (2, 7, 1)");
        for (const QString& t : tables) EXPECT_FALSE(rowcounts::installed(*db, t));
        // Without counting installed, rows() must still give COUNT(*) by counting row by row.
        agree(*db, "the older folder");
    }
    const QByteArray before = hashOf(main);
    const auto r = make(dir.path());
    ASSERT_TRUE(r.ok) << r.messages.join('\n').toStdString();
    ASSERT_EQ(r.backups.size(), 1);
    EXPECT_EQ(hashOf(r.backups.first()), before);
    // A second run must find the counts current and make no further backup.
    EXPECT_TRUE(make(dir.path()).backups.isEmpty()) << "counted again";

    auto db = Database::open(main);
    for (const QString& t : tables) EXPECT_TRUE(rowcounts::installed(*db, t)) << t.toStdString();
    agree(*db, "tavro-setup");
    // A second connection to the same file, used both to write and to read the counts.
    auto other = Database::open(main);
    struct Write {
        const char* what;
        std::function<void()> write;
    };
    // Each write is followed by a check through both connections.
    const Write writes[] = {
        {"rows added", [&] { db->execute("INSERT INTO 請求明細マスター (伝票番号, 明細行) VALUES (2, 2), (2, 3)"); }},
        {"rows deleted", [&] { db->execute("DELETE FROM 請求明細マスター WHERE 伝票番号 = 1"); }},
        {"a transaction rolled back",
         [&] {
             EXPECT_THROW(db->transaction([&] {
                 db->execute("INSERT INTO 請求合計マスター (伝票番号) VALUES (3)");
                 db->execute("DELETE FROM 請求明細マスター");
                 // Throwing out of the transaction must undo both the insert and the delete, and
                 // their effect on the counts.
                 throw DbError("rolled back");
             }),
                          DbError);
         }},
        {"a savepoint rolled back in a transaction that commits",
         [&] {
             db->transaction([&] {
                 db->execute("INSERT INTO 請求合計マスター (伝票番号) VALUES (4)");
                 db->execute("SAVEPOINT inner_write");
                 db->execute("INSERT INTO 請求明細マスター (伝票番号, 明細行) VALUES (4, 1), (4, 2)");
                 // ROLLBACK TO undoes the two lines but keeps the savepoint open; RELEASE then
                 // ends it, so only the later single line commits.
                 db->execute("ROLLBACK TO inner_write");
                 db->execute("RELEASE inner_write");
                 db->execute("INSERT INTO 請求明細マスター (伝票番号, 明細行) VALUES (4, 1)");
             });
         }},
        {"another connection", [&] { other->execute("INSERT INTO 請求合計マスター (伝票番号) VALUES (5), (6)"); }},
        {"every row deleted",
         [&] {
             // Deleting every row must bring the counts to zero.
             db->execute("DELETE FROM 請求合計マスター");
             db->execute("DELETE FROM 請求明細マスター");
         }},
    };
    for (const Write& w : writes) {
        w.write();
        agree(*db, w.what);
        agree(*other, w.what);
    }
}

TEST(MakeProgramFolder, ADamagedDatabaseIsReportedAndLeftAlone) {
    QTemporaryDir dir;
    const QString main = dir.filePath(files::MainDb);
    {
        QFile f(main);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A file that is not a database stands in the main database's place.
        f.write(QByteArray(8192, 'J'));
    }
    const auto r = make(dir.path());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.messages.join('\n').contains(files::MainDb));
    // The file is unchanged and no backup exists: setup reports the damage and stops before
    // writing.
    EXPECT_EQ(hashOf(main), QCryptographicHash::hash(QByteArray(8192, 'J'), QCryptographicHash::Sha256));
    EXPECT_TRUE(backupsIn(dir.path()).isEmpty());
}

TEST(MakeProgramFolder, SeedsRunInOrderEachInItsOwnTransaction) {
    QTemporaryDir dir;
    ASSERT_TRUE(make(dir.path()).ok);
    {
        auto db = Database::open(dir.filePath(files::MainDb));
        db->execute("CREATE TABLE T_SeedProbe (step TEXT)");
    }
    // Makes the first seed throw after its insert, for this run only.
    g_probeFailAfterInsert = 1;
    const auto failed = make(dir.path());
    g_probeFailAfterInsert = 0;
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.messages.join('\n').contains("probe first"));
    auto db = Database::open(dir.filePath(files::MainDb));
    // The failing seed's insert is gone; the later seed still ran.
    Recordset rs = db->table("T_SeedProbe");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["step"].toString(), "second");
    db.reset();

    // In this run the first seed inserts, while the second already has its row and adds none; so
    // the rows read second, then first.
    ASSERT_TRUE(make(dir.path()).ok);
    db = Database::open(dir.filePath(files::MainDb));
    rs = db->query("SELECT step FROM T_SeedProbe ORDER BY rowid");
    QStringList steps;
    for (; !rs.eof(); rs.moveNext()) steps << rs["step"].toString();
    EXPECT_EQ(steps, (QStringList{"second", "first"}));
}

TEST(SetupProgram, InstallsTheProgramAndReportsFailuresInItsExitCode) {
    const QString exe = QStringLiteral(TAVRO_BIN_DIR) + "/tavro-setup";
    if (!QFileInfo(exe).isExecutable()) GTEST_SKIP() << "tavro-setup not built";
    QTemporaryDir dir;
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(exe, args);
        // Waits up to 60 seconds for the setup program.
        p.waitForFinished(60000);
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()));
    };
    // With no folder argument, the program exits with code 2.
    EXPECT_EQ(run({}).first, 2);

    // The folder is made in-process first and given one postal row, so that the program does
    // not go out to fetch the national postal data during the test.
    const QString folder = dir.filePath("shop");
    ASSERT_TRUE(make(folder).ok);
    {
        auto db = Database::open(folder + "/" + files::MainDb);
        if (db->tableExists("D_YUBIN")) db->execute("INSERT INTO D_YUBIN DEFAULT VALUES");
    }
    const auto [code, out] = run({folder});
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(files::MainDb));
    // The built executable and libraries must be copied into the folder.
    for (const char* name : {"Tavro", "Lumiroc.so", "Pendrel.so", "libtavro_platform.so", "libtavro_shell.so"})
        EXPECT_TRUE(QFileInfo(folder + "/" + name).isFile()) << name;
    EXPECT_TRUE(QFileInfo(folder + "/Tavro").isExecutable());

    QFile::remove(folder + "/" + files::MainDb);
    QFile f(folder + "/" + files::MainDb);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Text in place of the main database; a run without copying binaries must then exit with code
    // 1.
    f.write("not a database at all, just text that is long enough to be looked at");
    f.close();
    EXPECT_EQ(run({folder, "--no-binaries"}).first, 1);
}

}  // namespace

#include "platform/database.h"
#include "platform/msgbox.h"
#include "support/filesizelimit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>
#include <gtest/gtest.h>

using tavro::Database;
using tavro::DbError;
using tavro::MsgBoxCall;
using tavro::Recordset;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = Database::open(dir.filePath("t.mdb"), false, true);
        db->execute("CREATE TABLE 顧客 (コード INTEGER, 名前 VARCHAR(50), 区分 BOOLEAN, 金額 CURRENCY)");
    }
    int count(const QString& where = "1 = 1", const QVariantList& binds = {}) {
        return db->scalar("SELECT COUNT(*) FROM 顧客 WHERE " + where, binds).toInt();
    }
    void add(int code, const QVariant& name) { db->execute("INSERT INTO 顧客 (コード, 名前) VALUES (?, ?)", {code, name}); }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(DatabaseTest, NullIsAnInvalidVariantAndEmptyTextIsNotNull) {
    add(1, QVariant());
    Recordset rs = db->table("顧客");
    ASSERT_FALSE(rs.eof());
    EXPECT_TRUE(rs.isNull("名前"));
    EXPECT_FALSE(rs["名前"].isValid());
    EXPECT_FALSE(db->scalar("SELECT 名前 FROM 顧客").isValid());
    // No row at all is an invalid value too.
    EXPECT_FALSE(db->scalar("SELECT コード FROM 顧客 WHERE コード = 99").isValid());

    // A Qt null string is an empty text, not Null: only an invalid QVariant writes Null.
    rs.edit();
    rs.setValue("名前", QString());
    rs.update();
    EXPECT_EQ(count("名前 = ''"), 1);
    EXPECT_FALSE(rs.isNull("名前"));
}

TEST_F(DatabaseTest, StoredOrderIsInsertOrderNotKeyOrder) {
    add(30, "c");
    add(10, "a");
    add(20, "b");
    Recordset rs = db->table("顧客");
    EXPECT_EQ(rs["コード"].toInt(), 30);
    EXPECT_EQ(rs.recordCount(), 3);
    Recordset byCode = db->table("顧客", {}, {}, "コード");
    EXPECT_EQ(byCode["コード"].toInt(), 10);
    Recordset filtered = db->table("顧客", "コード < ?", {25});
    EXPECT_EQ(filtered["コード"].toInt(), 10);
    EXPECT_EQ(filtered.recordCount(), 2);
}

TEST_F(DatabaseTest, WalkingMovesBetweenBofAndEof) {
    Recordset empty = db->table("顧客");
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_THROW(empty["コード"], DbError);

    add(1, "a");
    add(2, "b");
    Recordset rs = db->query("SELECT コード FROM 顧客 ORDER BY コード");
    QList<int> seen;
    while (!rs.eof()) {
        seen << rs["コード"].toInt();
        rs.moveNext();
    }
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    rs.moveLast();
    EXPECT_EQ(rs["コード"].toInt(), 2);
    rs.movePrevious();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    rs.moveFirst();
    EXPECT_EQ(rs["コード"].toInt(), 1);
    EXPECT_THROW(rs["ありません"], DbError);
    // A record set over a query cannot be edited.
    EXPECT_THROW(rs.edit(), DbError);
}

TEST_F(DatabaseTest, FailedTransactionLeavesNothing) {
    EXPECT_THROW(db->transaction([&] {
        add(1, "a");
        add(2, "b");
        db->execute("INSERT INTO 無い表 VALUES (1)");
    }),
                 DbError);
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(db->inTransaction());

    // An exception of any kind rolls back, nested work included.
    EXPECT_THROW(db->transaction([&] {
        add(1, "a");
        db->transaction([&] { add(2, "b"); });
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(count(), 0);

    // A nested failure that the outer body catches undoes only the nested part.
    db->transaction([&] {
        add(1, "a");
        try {
            db->transaction([&] {
                add(2, "b");
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
        add(3, "c");
    });
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count("コード = 2"), 0);
}

TEST_F(DatabaseTest, QuotesInValuesAreData) {
    const QString name = "O'Brien'); DROP TABLE 顧客; --";
    add(1, name);
    EXPECT_EQ(db->scalar("SELECT 名前 FROM 顧客 WHERE 名前 = ?", {name}).toString(), name);
    EXPECT_EQ(count("名前 LIKE ?" + QString(tavro::LikeEscape), {tavro::likePattern("O'B*")}), 1);
    EXPECT_TRUE(db->tableExists("顧客"));
}

TEST_F(DatabaseTest, LikePatternTakesPercentUnderscoreAndBackslashLiterally) {
    add(1, "100%引き");
    add(2, "100円引き");
    add(3, "A_B");
    add(4, "AxB");
    add(5, "C:\\tmp");
    add(6, "山田太郎");
    add(7, "山田");
    struct Case {
        QString typed;
        QList<int> codes;
    } cases[] = {
        {"100%*", {1}},
        {"100*", {1, 2}},
        {"A_B", {3}},
        {"C:\\*", {5}},
        {"山田*", {6, 7}},
        {"*太郎", {6}},
        {"山田", {7}},
        {"*", {1, 2, 3, 4, 5, 6, 7}},
        // Control characters never reach the engine (a NUL would end its pattern there).
        {QChar(0) + QString("*太郎"), {6}},
        {QString("山") + QChar(0) + QChar(0x1b) + "田", {7}},
    };
    for (const auto& c : cases) {
        Recordset rs = db->query("SELECT コード FROM 顧客 WHERE 名前 LIKE ?" + QString(tavro::LikeEscape) +
                                     " ORDER BY コード",
                                 {tavro::likePattern(c.typed)});
        QList<int> got;
        for (; !rs.eof(); rs.moveNext()) got << rs["コード"].toInt();
        EXPECT_EQ(got, c.codes) << c.typed.toStdString();
    }
    EXPECT_EQ(tavro::likePattern("a%b_c\\d*"), QString("a\\%b\\_c\\\\d%"));
}

TEST_F(DatabaseTest, CursorWalksOnceAndReadsByPosition) {
    add(2, "山田");
    add(1, QVariant());
    add(3, "");
    db->execute("UPDATE 顧客 SET 金額 = 1.5, 区分 = ? WHERE コード = 2", {true});
    tavro::Cursor cur = db->cursor("SELECT コード, 名前, 金額, 区分 FROM 顧客 WHERE コード >= ? ORDER BY コード", {1});
    EXPECT_EQ(cur.fieldCount(), 4);
    EXPECT_EQ(cur.fieldIndex("金額"), 2);
    EXPECT_EQ(cur.fieldIndex("名前"), 1);
    EXPECT_THROW(cur.fieldIndex("住所"), DbError);
    EXPECT_THROW(cur.text(0), DbError);  // no row before the first next()

    // What the record set reads by name, the cursor reads by position: same values, same Null.
    Recordset rs = db->query("SELECT コード, 名前, 金額, 区分 FROM 顧客 ORDER BY コード");
    int rows = 0;
    for (; cur.next(); rs.moveNext(), ++rows) {
        ASSERT_FALSE(rs.eof());
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(cur.value(i), rs.value(i)) << rows << "," << i;
            EXPECT_EQ(cur.isNull(i), rs.value(i).isNull()) << rows << "," << i;
            EXPECT_EQ(cur.text(i), rs.value(i).isNull() ? QString() : rs.value(i).toString()) << rows << "," << i;
            // The same value read without a variant.
            const QVariant v = rs.value(i);
            switch (cur.stored(i)) {
            case tavro::Cursor::Stored::Null: EXPECT_TRUE(v.isNull()) << rows << "," << i; break;
            case tavro::Cursor::Stored::Integer: EXPECT_EQ(cur.integer(i), v.toLongLong()) << rows << "," << i; break;
            case tavro::Cursor::Stored::Real: EXPECT_EQ(cur.real(i), v.toDouble()) << rows << "," << i; break;
            default: EXPECT_EQ(v.typeId(), QMetaType::QString) << rows << "," << i; break;
            }
        }
    }
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(cur.next());  // stays at the end

    tavro::Cursor first = db->cursor("SELECT 金額, 区分 FROM 顧客 WHERE コード = 2");
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.text(0), "1.5");
    EXPECT_EQ(first.text(1), "-1");  // True as stored

    EXPECT_THROW(db->cursor("SELECT nothing FROM 顧客"), DbError);
    EXPECT_THROW(db->cursor("SELECT * FROM 顧客 WHERE コード = ?"), DbError);  // bind missing
}

// A statement prepared once serves many runs: each run sees its own values and the data as it
// is then; a run left half read is dropped by the next; writes count their rows and roll back
// with their transaction.
TEST_F(DatabaseTest, PreparedStatementRunsAgainWithNewValues) {
    add(1, "a");
    add(2, "b");
    tavro::Cursor lookUp = db->prepare("SELECT 名前 FROM 顧客 WHERE コード >= ? ORDER BY コード");
    EXPECT_FALSE(lookUp.next());  // not run yet
    lookUp.run({1});
    ASSERT_TRUE(lookUp.next());
    EXPECT_EQ(lookUp.text(0), "a");
    lookUp.run({2});  // the first run was not read to its end
    ASSERT_TRUE(lookUp.next());
    EXPECT_EQ(lookUp.text(0), "b");
    EXPECT_FALSE(lookUp.next());
    EXPECT_FALSE(lookUp.next());  // stays at the end until run again

    tavro::Cursor insert = db->prepare("INSERT INTO 顧客 (コード, 名前, 金額) VALUES (?, ?, ?)");
    db->transaction([&] {
        EXPECT_EQ(insert.exec({3, "c", QVariant()}), 1);
        EXPECT_EQ(insert.exec({4, QString(), 2.5}), 1);
    });
    lookUp.run({3});
    ASSERT_TRUE(lookUp.next());
    EXPECT_EQ(lookUp.text(0), "c");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM 顧客 WHERE コード = 3 AND 金額 IS NULL").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT 金額 FROM 顧客 WHERE コード = 4").toDouble(), 2.5);
    EXPECT_EQ(db->scalar("SELECT 名前 FROM 顧客 WHERE コード = 4"), QVariant(QString("")));
    EXPECT_THROW(db->transaction([&] {
        insert.exec({5, "e", 1});
        throw DbError("stop");
    }), DbError);
    EXPECT_EQ(count("コード = 5"), 0);
    EXPECT_EQ(db->prepare("UPDATE 顧客 SET 区分 = ? WHERE コード <= ?").exec({true, 2}), 2);
    EXPECT_THROW(insert.exec({6}), DbError);  // a value missing
    EXPECT_THROW(db->prepare("INSERT INTO 無い表 VALUES (1)"), DbError);
}

TEST_F(DatabaseTest, AddNewEditDeleteHitTheirRows) {
    add(1, "a");
    add(2, "b");
    add(3, "c");

    // Ordered by something other than storage: the edit still hits the row shown.
    Recordset rs = db->table("顧客", {}, {}, "コード DESC");
    ASSERT_EQ(rs["コード"].toInt(), 3);
    rs.edit();
    rs.setValue("名前", "cc");
    rs.setValue("区分", true);
    EXPECT_EQ(rs["名前"].toString(), "cc");  // pending value is visible before update
    rs.update();
    EXPECT_EQ(db->scalar("SELECT 名前 FROM 顧客 WHERE コード = 3").toString(), "cc");
    EXPECT_EQ(db->scalar("SELECT 区分 FROM 顧客 WHERE コード = 3").toInt(), -1);
    EXPECT_EQ(count("名前 IN ('a', 'b')"), 2);

    // A cancelled edit writes nothing; moving away drops it as well.
    rs.moveNext();
    rs.edit();
    rs.setValue("名前", "zz");
    rs.cancelUpdate();
    rs.edit();
    rs.setValue("名前", "zz");
    rs.moveNext();
    EXPECT_EQ(count("名前 = 'zz'"), 0);
    EXPECT_THROW(rs.setValue("名前", "x"), DbError);
    EXPECT_THROW(rs.update(), DbError);

    // AddNew: the new row is current at once (unset fields Null); once written (defaults read
    // back) it stays current.
    rs.addNew();
    EXPECT_TRUE(rs.isNull("名前"));
    rs.setValue("コード", 4);
    rs.setValue("金額", 1500);
    rs.update();
    EXPECT_EQ(rs["コード"].toInt(), 4);
    EXPECT_TRUE(rs.isNull("名前"));
    EXPECT_EQ(db->scalar("SELECT 金額 FROM 顧客 WHERE rowid = ?", {rs.lastRowId()}).toInt(), 1500);
    EXPECT_EQ(rs.recordCount(), 4);

    // Deleting while walking: each moveNext after remove() lands on the row that followed.
    Recordset all = db->table("顧客", "コード <> ?", {2});
    while (!all.eof()) {
        all.remove();
        EXPECT_THROW(all["コード"], DbError);
        all.moveNext();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(db->scalar("SELECT コード FROM 顧客").toInt(), 2);
}

TEST(DatabaseOpen, MissingDamagedAndReadOnlyFiles) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.mdb");
    try {
        Database::open(missing);
        FAIL() << "opened a missing file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), tavro::dberr::FileNotFound);
    }
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_THROW(Database::open(missing, true, true), DbError);
    EXPECT_FALSE(QFile::exists(missing));

    for (const QByteArray& content : {QByteArray("Standard Jet DB\0 not really", 27), QByteArray(4096, 'x'),
                                      QByteArray()}) {
        const QString damaged = dir.filePath("damaged.mdb");
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        try {
            Database::open(damaged);
            FAIL() << "opened a damaged file of " << content.size() << " bytes";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), tavro::dberr::BadFormat);
        }
    }

    const QString good = dir.filePath("good.mdb");
    {
        auto db = Database::open(good, false, true);
        db->execute("CREATE TABLE t (a INTEGER)");
        db->execute("INSERT INTO t VALUES (1)");
    }
    auto ro = Database::open(good, true);
    EXPECT_TRUE(ro->isReadOnly());
    EXPECT_EQ(ro->scalar("SELECT a FROM t").toInt(), 1);
    EXPECT_THROW(ro->execute("INSERT INTO t VALUES (2)"), DbError);
    EXPECT_EQ(ro->columns("t"), QStringList{"a"});
    // Two connections to the same file live side by side.
    auto rw = Database::open(good);
    EXPECT_EQ(rw->scalar("SELECT COUNT(*) FROM t").toInt(), 1);

    // A file another connection holds exclusively is reported as locked, not as damaged.
    ro.reset();
    rw->execute("BEGIN EXCLUSIVE");
    rw->execute("INSERT INTO t VALUES (3)");
    try {
        Database::open(good);
        FAIL() << "opened a locked file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), tavro::dberr::Locked);
    }
    rw->execute("ROLLBACK");
}

TEST(DatabaseOpen, RecordSetOutlivingItsDatabaseFailsCleanly) {
    QTemporaryDir dir;
    auto db = Database::open(dir.filePath("a.mdb"), false, true);
    db->execute("CREATE TABLE t (a INTEGER)");
    db->execute("INSERT INTO t VALUES (7)");
    Recordset rs = db->table("t");
    db.reset();
    EXPECT_EQ(rs["a"].toInt(), 7);  // the snapshot stays readable
    EXPECT_THROW(rs.edit(), DbError);
}

}  // namespace

// ---- what the store tells of what it wrote ----

// Rows of a watched table are told with their key and owner before and after, other tables by
// name, once the outermost transaction commits (or a statement outside one is done); what a
// rollback, a savepoint's rollback or a failed statement undid is never told.
class WrittenTold : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = Database::open(dir.filePath("w.mdb"), false, true);
        db->execute("CREATE TABLE 車両 (ID INTEGER PRIMARY KEY, 顧客 INTEGER, 車名 TEXT)");
        db->execute("CREATE TABLE 色 (名前 TEXT UNIQUE)");
        db->execute("INSERT INTO 車両 VALUES (11, 1, 'プリウス'), (12, 1, 'アクア')");
        Database::watchWrites({{"車両", "ID", "顧客"}}, [this](const Database::Written& w) { told.push_back(w); });
    }
    void TearDown() override { Database::watchWrites({}, {}); }
    // What was told, a line a row or table: "11 1→2", "+13 →3", "-12 1←", "色".
    QStringList lines() const {
        QStringList out;
        for (const Database::Written& w : told) {
            for (const Database::WrittenRow& r : w.rows)
                out << (r.op == Database::WrittenRow::Added     ? QString("+%1 →%2").arg(r.newKey).arg(r.newOwner)
                        : r.op == Database::WrittenRow::Deleted ? QString("-%1 %2←").arg(r.oldKey).arg(r.oldOwner)
                                                                : QString("%1 %2→%3").arg(r.newKey).arg(r.oldOwner).arg(r.newOwner));
            out << w.tables;
        }
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::vector<Database::Written> told;
};

TEST_F(WrittenTold, EachCommittedWriteIsToldWithItsOwnerBeforeAndAfterAndNothingUndone) {
    struct Way {
        const char* what;
        std::function<void(Database&)> write;
        QStringList told;
    };
    const Way ways[] = {
        {"a statement outside a transaction", [](Database& d) { d.execute("UPDATE 車両 SET 顧客 = 2 WHERE ID = 11"); }, {"11 1→2"}},
        {"rows added, changed and deleted in one transaction",
         [](Database& d) {
             d.transaction([&] {
                 d.execute("INSERT INTO 車両 VALUES (13, 3, 'ノート')");
                 d.execute("DELETE FROM 車両 WHERE ID = 12");
                 d.execute("INSERT INTO 色 VALUES ('赤'), ('青')");
                 d.execute("UPDATE 車両 SET 車名 = 'カローラ' WHERE ID = 11");
             });
         },
         {"+13 →3", "-12 1←", "11 1→1", "色"}},
        {"a record set's add and edit",
         [](Database& d) {
             Recordset rs = d.table("車両", "ID = ?", {11});
             rs.edit();
             rs.setValue("顧客", 4);
             rs.update();
             rs.addNew();
             rs.setValue("ID", 14);
             rs.setValue("顧客", 4);
             rs.update();
         },
         {"11 1→4", "+14 →4"}},
        {"a prepared statement run in a transaction",
         [](Database& d) {
             d.transaction([&] {
                 tavro::Cursor c = d.prepare("UPDATE 車両 SET 顧客 = ? WHERE ID = ?");
                 c.exec({5, 11});
                 c.exec({5, 12});
             });
         },
         {"11 1→5", "12 1→5"}},
        {"a transaction rolled back",
         [](Database& d) {
             try {
                 d.transaction([&] {
                     d.execute("UPDATE 車両 SET 顧客 = 2 WHERE ID = 11");
                     d.execute("INSERT INTO 色 VALUES ('赤')");
                     throw DbError("やめる");
                 });
             } catch (const DbError&) {
             }
         },
         {}},
        {"a nested transaction rolled back, the outer one committed",
         [](Database& d) {
             d.transaction([&] {
                 d.execute("UPDATE 車両 SET 顧客 = 2 WHERE ID = 11");
                 try {
                     d.transaction([&] {
                         d.execute("UPDATE 車両 SET 顧客 = 3 WHERE ID = 12");
                         d.execute("INSERT INTO 色 VALUES ('赤')");
                         throw DbError("やめる");
                     });
                 } catch (const DbError&) {
                 }
             });
         },
         {"11 1→2"}},
        {"a statement that fails half way inside a transaction",
         [](Database& d) {
             d.transaction([&] {
                 d.execute("INSERT INTO 色 VALUES ('赤')");
                 // The second row breaks the unique name: the statement's first row is undone too.
                 EXPECT_THROW(d.execute("INSERT INTO 車両 (ID, 顧客) VALUES (15, 6), (11, 6)"), DbError);
             });
         },
         {"色"}},
        {"a statement that fails outside a transaction", [](Database& d) {
             EXPECT_THROW(d.execute("INSERT INTO 車両 (ID, 顧客) VALUES (16, 7), (12, 7)"), DbError);
         },
         {}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        db->execute("DELETE FROM 色");
        db->execute("DELETE FROM 車両");
        db->execute("INSERT INTO 車両 VALUES (11, 1, 'プリウス'), (12, 1, 'アクア')");
        told.clear();
        way.write(*db);
        EXPECT_EQ(lines(), way.told);
        for (const Database::Written& w : told) EXPECT_EQ(w.path, db->path());
    }
}

// Nothing is told before the outermost commit, and a connection that stands for another program
// tells nothing at all.
TEST_F(WrittenTold, ToldOnceCommittedAndNeverForAnotherProgram) {
    db->transaction([&] {
        db->execute("UPDATE 車両 SET 顧客 = 2 WHERE ID = 11");
        db->transaction([&] { db->execute("UPDATE 車両 SET 顧客 = 3 WHERE ID = 12"); });
        EXPECT_TRUE(told.empty());
    });
    EXPECT_EQ(lines(), (QStringList{"11 1→2", "12 1→3"}));

    told.clear();
    auto other = Database::open(db->path());
    other->setWritesHeard(false);
    other->execute("UPDATE 車両 SET 顧客 = 9 WHERE ID = 11");
    other->execute("INSERT INTO 色 VALUES ('緑')");
    EXPECT_TRUE(told.empty());
}

namespace {

// Every failure the engine reports is said in Japanese a clerk reads, the same for every window
// (after its own heading); the engine's own words are kept beside it for the error log, never in
// what is said. A database held by another program is said once for a command: by the command's
// own box when it gives that reason, or else by a box of its own once the command has finished.
TEST(DatabaseFailures, AreSaidInJapaneseWithTheEnginesWordsKeptForTheLog) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("t.mdb");
    {
        auto db = Database::open(path, false, true);
        db->execute("CREATE TABLE t (k INTEGER PRIMARY KEY, v BLOB)");
        db->execute("INSERT INTO t VALUES (1, NULL)");
    }
    QList<MsgBoxCall> boxes;
    tavro::setMsgBoxHandler([&boxes](const MsgBoxCall& c) {
        boxes << c;
        return tavro::vbOK;
    });
    QStringList logged;
    Database::hearFailures([&logged](const DbError& e) { logged << e.detail(); });
    const std::shared_ptr<void> heardUntilTheEnd(nullptr, [](void*) {
        Database::hearFailures({});
        tavro::setMsgBoxHandler({});
    });
    QCoreApplication::processEvents();  // what earlier tests left to say
    auto engineOf = [](Database& db) { return *static_cast<sqlite3* const*>(db.sql().driver()->handle().constData()); };
    struct Case {
        const char* what;
        std::function<void(Database&)> fail;  // a statement that fails (throws DbError)
        const char* reason;                  // what is said
        const char* engine;                  // what the engine said, kept for the log only
        bool logged;
    };
    std::unique_ptr<Database> other;
    const Case cases[] = {
        {"a full disk",
         [](Database& db) {
             tavro::test::FileSizeLimit disk(QFileInfo(db.path()).size());
             ASSERT_TRUE(disk.ok());
             db.execute("INSERT INTO t VALUES (2, ?)", {QByteArray(64 * 1024, 'x')});
         },
         "ディスクがいっぱいのため、データを書き込めませんでした。", "disk I/O error", true},
        {"another program holds the database",
         [&](Database& db) {
             sqlite3_busy_handler(engineOf(db), [](void*, int) { return 0; }, nullptr);  // no waiting in a test
             other = Database::open(db.path());
             other->execute("BEGIN EXCLUSIVE");
             db.scalar("SELECT COUNT(*) FROM t");
         },
         "ほかのプログラムがデータベースを使用中のため、読み書きできませんでした。\r\nしばらくしてからやり直して下さい。",
         "database is locked", false},
        {"the same key twice",
         [](Database& db) { db.execute("INSERT INTO t VALUES (1, NULL)"); },
         "同じ番号のデータがすでに登録されています。", "UNIQUE constraint failed", true},
        {"the same key twice, through a prepared statement",
         [](Database& db) { db.prepare("INSERT INTO t VALUES (?, NULL)").exec({1}); },
         "同じ番号のデータがすでに登録されています。", "UNIQUE constraint failed", true},
        {"a database opened to be read only",
         [](Database& db) {
             auto ro = Database::open(db.path(), true);
             ro->execute("DELETE FROM t");
         },
         "データベースが読み取り専用のため、データを書き込めませんでした。", "readonly database", true},
    };
    static const QRegularExpression latin("[A-Za-z]");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto db = Database::open(path);
        boxes.clear();
        logged.clear();
        try {
            c.fail(*db);
            ADD_FAILURE() << "no failure";
            continue;
        } catch (const DbError& e) {
            EXPECT_EQ(e.description().toStdString(), c.reason);
            EXPECT_FALSE(e.description().contains(latin)) << e.description().toStdString();
            EXPECT_TRUE(e.detail().contains(QString::fromUtf8(c.engine))) << e.detail().toStdString();
            EXPECT_EQ(logged, c.logged ? QStringList{e.detail()} : QStringList{});
            // The window's own box gives the reason: it is the one box of the command.
            tavro::MsgBox(QStringLiteral("Command3_Click_Err:データ削除ができません\r\n") + e.description());
        }
        QCoreApplication::processEvents();  // the command has finished
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].prompt.startsWith("Command3_Click_Err:"));
        other.reset();
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM t").toInt(), 1);  // nothing was stored
    }

    // A command whose failure shows no box of its own: the clerk is told once it has finished,
    // however many of its statements found the database held.
    auto db = Database::open(path);
    sqlite3_busy_handler(engineOf(*db), [](void*, int) { return 0; }, nullptr);
    other = Database::open(path);
    other->execute("BEGIN EXCLUSIVE");
    boxes.clear();
    QStringList reasons;
    for (int i = 0; i < 3; ++i) {
        try {
            db->scalar("SELECT COUNT(*) FROM t");
        } catch (const DbError& e) {
            reasons << e.description();
        }
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, tavro::heldByAnotherText());
    // The command's first failure explains it; the ones after it say only that it is in use, so
    // that a command showing each of them says the explanation once.
    ASSERT_EQ(reasons.size(), 3);
    EXPECT_EQ(reasons[0], tavro::heldByAnotherText());
    EXPECT_EQ(reasons.mid(1), QStringList(2, QStringLiteral("データベースが使用中のため、読み書きできませんでした。")));
    other.reset();
}

}  // namespace

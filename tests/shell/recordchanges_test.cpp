// The changes one command announces are heard together, once, when the command has finished.
#include "shell/recordchanges.h"

#include "platform/database.h"
#include "platform/smallfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using tavro::RecordChange;
using tavro::RecordChanges;
using tavro::RecordKind;

// Collects what one listener is given: each delivery appends one list, so batches.size() counts
// deliveries and each entry keeps the order the delivery gave. The second test resets owner and
// then expects this Heard to receive nothing more.
struct Heard {
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    std::vector<QList<RecordChange>> batches;
    Heard() {
        // The lambda captures this, so a Heard must stay where it was built while owner lives. The
        // tests keep each one on the stack or behind a unique_ptr.
        tavro::listenToChanges(owner.get(), [this](const RecordChanges& c) { batches.push_back(c.all()); });
    }
};

TEST(RecordChanges, OneCommandsChangesAreHeardOnceAfterTheCommandInTheOrderAnnounced) {
    Heard heard;
    // The fields in order are kind, what happened, the record's key and the customer it is stored
    // under now. formerCustomer is set separately, as the change helper further down shows.
    const RecordChange customer{RecordKind::Customer, RecordChange::Stored, 1, 1};
    const RecordChange car{RecordKind::Vehicle, RecordChange::Stored, 11, 1};
    // The command: the customer stored, then its car, the customer announced twice.
    QTimer::singleShot(0, [&] {
        tavro::announceChange(customer);
        tavro::announceChange(car);
        tavro::announceChange(customer);
        EXPECT_TRUE(heard.batches.empty()) << "heard inside the command";
    });
    // The first pass runs the command. The second gives the delivery its turn, which is why the
    // test makes two passes before counting batches.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(heard.batches.size(), 1u);
    // The customer was announced first, then the car, then the customer again. It is heard once,
    // at its first place: {customer, car}, not {car, customer}.
    EXPECT_EQ(heard.batches[0], (QList<RecordChange>{customer, car}));

    // The next command is another gathering.
    tavro::announceChange(car);
    // Here the announcement came straight from the test and not from inside an event, so a single
    // pass is enough to deliver it.
    QCoreApplication::processEvents();
    ASSERT_EQ(heard.batches.size(), 2u);
    // The second batch holds only the car, so nothing from the first batch carries over into the
    // next one.
    EXPECT_EQ(heard.batches[1], QList<RecordChange>{car});
}

// Checks that delivery depends on when a listener began and whether its owner still exists.
TEST(RecordChanges, AListenerHearsOnlyWhatWasAnnouncedAfterItBeganAndNothingOnceGone) {
    const RecordChange before{RecordKind::Slip, RecordChange::Stored, 101, 1};
    const RecordChange after{RecordKind::Slip, RecordChange::Deleted, 102, 1};
    // This change is announced before any listener exists here, so no Heard below may receive it.
    tavro::announceChange(before);
    Heard late;
    auto gone = std::make_unique<Heard>();
    tavro::announceChange(after);
    // The owner is dropped after the announcement but before delivery, so this listener must
    // receive nothing at all.
    gone->owner.reset();  // its window closed before the command finished
    // deliverAnnouncedChanges hands over the waiting changes at once, without an event loop.
    tavro::deliverAnnouncedChanges();
    ASSERT_EQ(late.batches.size(), 1u);
    EXPECT_EQ(late.batches[0], QList<RecordChange>{after});
    EXPECT_TRUE(gone->batches.empty());
    // The delivery already done emptied the queue. The pass that follows must therefore add no
    // batch, not even an empty one.
    QCoreApplication::processEvents();  // the posted delivery finds nothing left
    EXPECT_EQ(late.batches.size(), 1u);

    // The same change announced again after a listener began: it hears it, once.
    tavro::announceChange(before);
    Heard later;
    // The same change is announced once before 'later' starts and once after. 'later' receives it
    // once, and 'late', which heard both announcements, also receives a single entry.
    tavro::announceChange(before);
    tavro::deliverAnnouncedChanges();
    ASSERT_EQ(later.batches.size(), 1u);
    EXPECT_EQ(later.batches[0], QList<RecordChange>{before});
    EXPECT_EQ(late.batches.back(), QList<RecordChange>{before});
}

TEST(RecordChanges, WhatABatchNames) {
    // The batch names customer 1 twice (Stored, then Deleted), vehicle 11 moved to customer 2, and
    // slip 101 with customer 0.
    const RecordChanges c({{RecordKind::Customer, RecordChange::Stored, 1, 1},
                           {RecordKind::Vehicle, RecordChange::Moved, 11, 2},
                           {RecordKind::Slip, RecordChange::Stored, 101, 0},
                           {RecordKind::Customer, RecordChange::Deleted, 1, 1}});
    EXPECT_TRUE(c.names(RecordKind::Customer, 1));
    // last gives the latest change for that kind and key, so customer 1's Deleted wins over its
    // earlier Stored.
    EXPECT_EQ(c.last(RecordKind::Customer, 1)->what, RecordChange::Deleted);
    EXPECT_FALSE(c.names(RecordKind::Customer, 2));
    // Only vehicle 11 is in the batch, so key 0 is not named.
    EXPECT_FALSE(c.names(RecordKind::Vehicle, 0));
    // any is true when any one of the listed kinds appears. Vehicle appears here even though
    // Payment does not.
    EXPECT_TRUE(c.any({RecordKind::Payment, RecordKind::Vehicle}));
    EXPECT_FALSE(c.any(RecordKind::Contract));
    // Vehicle 11 is now under customer 2, so the check is true for 2. No vehicle change involves
    // customer 1, so it is false for 1.
    EXPECT_TRUE(c.touchesCustomer(RecordKind::Vehicle, 2));
    EXPECT_FALSE(c.touchesCustomer(RecordKind::Vehicle, 1));
    // The slip carries customer 0, which counts as touching every customer, 7 included.
    EXPECT_TRUE(c.touchesCustomer(RecordKind::Slip, 7)) << "a slip of an unknown customer may be anyone's";
    // Customer 1 appears twice in the batch but is listed once.
    EXPECT_EQ(c.keys(RecordKind::Customer), QList<qint64>{1});
}

}  // namespace

namespace {

// Tables and files are announced by name alone. The repeated table is kept once, which leaves two
// changes in the batch.
TEST(RecordChanges, ATableOrAFileStoredIsHeardByName) {
    Heard heard;
    tavro::announceTableChange(QStringLiteral("受付担当者マスタ"));
    tavro::announceFileChange(QStringLiteral("JIBAI.TXT"));
    tavro::announceTableChange(QStringLiteral("受付担当者マスタ"));
    tavro::deliverAnnouncedChanges();
    ASSERT_EQ(heard.batches.size(), 1u);
    const RecordChanges changes(heard.batches[0]);
    EXPECT_EQ(changes.all().size(), 2);
    EXPECT_TRUE(changes.namesTable(QStringLiteral("受付担当者マスタ")));
    EXPECT_FALSE(changes.namesTable(QStringLiteral("作業名マスタ")));
    // A file name matches whatever its case: "jibai.txt" finds the announced "JIBAI.TXT".
    EXPECT_TRUE(changes.namesFile(QStringLiteral("jibai.txt")));
    EXPECT_FALSE(changes.namesFile(QStringLiteral("JYURYO.TXT")));
    // A table or file change is not counted as a record of any kind.
    EXPECT_FALSE(changes.any(RecordKind::Customer));
}

// What the store names of one command: each record written once, with the customer it is stored
// under now and the one it was stored under before; a table or file by name.
TEST(RecordChanges, TheStoreNamesEachRecordWithItsOwnerBeforeAndAfter) {
    QTemporaryDir dir;
    auto db = tavro::Database::open(dir.filePath(QStringLiteral("Tavro.mdb")), false, true);
    db->execute(QStringLiteral("CREATE TABLE 車両マスター (ID INTEGER, 顧客コード INTEGER)"));
    db->execute(QStringLiteral("CREATE TABLE 請求合計マスター (伝票番号 INTEGER, 顧客コード INTEGER)"));
    db->execute(QStringLiteral("CREATE TABLE 請求明細マスター (伝票番号 INTEGER, 顧客コード INTEGER, 明細行 INTEGER)"));
    db->execute(QStringLiteral("CREATE TABLE M_色 (名前 TEXT)"));
    auto seed = [&db] {
        for (const char* t : {"車両マスター", "請求合計マスター", "請求明細マスター", "M_色"})
            db->execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        db->execute(QStringLiteral("INSERT INTO 車両マスター VALUES (11, 1), (12, 1)"));
        db->execute(QStringLiteral("INSERT INTO 請求合計マスター VALUES (101, 1)"));
        db->execute(QStringLiteral("INSERT INTO 請求明細マスター VALUES (101, 1, 1), (101, 1, 2)"));
    };
    Heard heard;  // listening starts the store's naming
    struct Way {
        const char* what;
        std::function<void(tavro::Database&)> write;
        QList<RecordChange> named;
    };
    // Builds an expected change whose customer is now 'now' and was 'before'.
    auto change = [](RecordKind k, RecordChange::What w, qint64 key, qint32 now, qint32 before) {
        RecordChange c{k, w, key, now};
        c.formerCustomer = before;
        return c;
    };
    const Way ways[] = {
        {"a car moved", [](tavro::Database& d) { d.execute(QStringLiteral("UPDATE 車両マスター SET 顧客コード = 2 WHERE ID = 11")); },
         {change(RecordKind::Vehicle, RecordChange::Moved, 11, 2, 1)}},
        {"a slip stored again under another customer, its lines deleted and written anew",
         [](tavro::Database& d) {
             // The slip header moves from customer 1 to 2 and its lines are rewritten, all in one
             // transaction. The expected result is a single Moved for slip 101 (now 2, before 1),
             // with no separate change for the line rows.
             d.transaction([&] {
                 d.execute(QStringLiteral("UPDATE 請求合計マスター SET 顧客コード = 2 WHERE 伝票番号 = 101"));
                 d.execute(QStringLiteral("DELETE FROM 請求明細マスター WHERE 伝票番号 = 101"));
                 d.execute(QStringLiteral("INSERT INTO 請求明細マスター VALUES (101, 2, 1)"));
             });
         },
         {change(RecordKind::Slip, RecordChange::Moved, 101, 2, 1)}},
        {"a slip's header stored and its last line rows removed: the slip stays",
         [](tavro::Database& d) {
             // The header is rewritten with the customer it already had and all its lines are
             // removed. The slip still exists, so it is named as Stored (now 1, before 1), not
             // Deleted.
             d.transaction([&] {
                 d.execute(QStringLiteral("UPDATE 請求合計マスター SET 顧客コード = 1 WHERE 伝票番号 = 101"));
                 d.execute(QStringLiteral("DELETE FROM 請求明細マスター WHERE 伝票番号 = 101"));
             });
         },
         {change(RecordKind::Slip, RecordChange::Stored, 101, 1, 1)}},
        {"a slip's line rows removed, its header untouched",
         [](tavro::Database& d) { d.execute(QStringLiteral("DELETE FROM 請求明細マスター WHERE 伝票番号 = 101")); },
         {change(RecordKind::Slip, RecordChange::Stored, 101, 1, 1)}},
        {"a slip deleted, a car added and a colour",
         [](tavro::Database& d) {
             // The expected batch lists the slip as Deleted, the new vehicle 31 as Stored with
             // customer 3 both now and before, and the M_色 table by name with key 0.
             d.transaction([&] {
                 d.execute(QStringLiteral("DELETE FROM 請求合計マスター WHERE 伝票番号 = 101"));
                 d.execute(QStringLiteral("DELETE FROM 請求明細マスター WHERE 伝票番号 = 101"));
                 d.execute(QStringLiteral("INSERT INTO 車両マスター VALUES (31, 3)"));
                 d.execute(QStringLiteral("INSERT INTO M_色 VALUES ('赤')"));
             });
         },
         {change(RecordKind::Slip, RecordChange::Deleted, 101, 1, 1), change(RecordKind::Vehicle, RecordChange::Stored, 31, 3, 3),
          RecordChange{RecordKind::Table, RecordChange::Stored, 0, 0, 0, QStringLiteral("M_色")}}},
        {"a car given another ID", [](tavro::Database& d) { d.execute(QStringLiteral("UPDATE 車両マスター SET ID = 13 WHERE ID = 12")); },
         {change(RecordKind::Vehicle, RecordChange::Deleted, 12, 1, 1), change(RecordKind::Vehicle, RecordChange::Stored, 13, 1, 1)}},
        {"a transaction rolled back",
         [](tavro::Database& d) {
             // The thrown error rolls the transaction back, so the expected list is empty.
             try {
                 d.transaction([&] {
                     d.execute(QStringLiteral("UPDATE 車両マスター SET 顧客コード = 3"));
                     throw tavro::DbError(QStringLiteral("やめる"));
                 });
             } catch (const tavro::DbError&) {
             }
         },
         {}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Seeding writes rows too. Delivering and clearing right after it keeps those changes out
        // of the batch under test.
        seed();
        tavro::deliverAnnouncedChanges();
        heard.batches.clear();
        way.write(*db);
        tavro::deliverAnnouncedChanges();
        // An empty expectation means no delivery at all, not one empty batch.
        if (way.named.isEmpty()) {
            EXPECT_TRUE(heard.batches.empty());
            continue;
        }
        ASSERT_EQ(heard.batches.size(), 1u);
        EXPECT_EQ(heard.batches[0], way.named);
    }
    // A file the one writer replaced is named by its name; so is a database other than the shop's.
    auto layouts = tavro::Database::open(dir.filePath(QStringLiteral("hag97.mdb")), false, true);
    layouts->execute(QStringLiteral("CREATE TABLE DATA基本 (DID INTEGER)"));
    heard.batches.clear();
    // The small-file writer names the file it replaced. Together with the insert into the other
    // database, both arrive in one batch.
    ASSERT_TRUE(tavro::writeSmallFile(dir.filePath(QStringLiteral("JIBAI.TXT")), "1\r\n"));
    layouts->execute(QStringLiteral("INSERT INTO DATA基本 VALUES (1)"));
    tavro::deliverAnnouncedChanges();
    ASSERT_EQ(heard.batches.size(), 1u);
    const RecordChanges named(heard.batches[0]);
    EXPECT_TRUE(named.namesFile(QStringLiteral("JIBAI.TXT")));
    EXPECT_TRUE(named.namesFile(QStringLiteral("hag97.mdb")));
    // The shop's own database is named record by record, so it never appears as a file.
    EXPECT_FALSE(named.namesFile(QStringLiteral("Tavro.mdb")));
}

}  // namespace

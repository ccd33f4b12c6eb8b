// The changes one command announces are heard together, once, when the command has finished.
#include "shell/recordchanges.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using tavro::RecordChange;
using tavro::RecordChanges;
using tavro::RecordKind;

struct Heard {
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    std::vector<QList<RecordChange>> batches;
    Heard() {
        tavro::listenToChanges(owner.get(), [this](const RecordChanges& c) { batches.push_back(c.all()); });
    }
};

TEST(RecordChanges, OneCommandsChangesAreHeardOnceAfterTheCommandInTheOrderAnnounced) {
    Heard heard;
    const RecordChange customer{RecordKind::Customer, RecordChange::Stored, 1, 1};
    const RecordChange car{RecordKind::Vehicle, RecordChange::Stored, 11, 1};
    // The command: the customer stored, then its car, the customer announced twice.
    QTimer::singleShot(0, [&] {
        tavro::announceChange(customer);
        tavro::announceChange(car);
        tavro::announceChange(customer);
        EXPECT_TRUE(heard.batches.empty()) << "heard inside the command";
    });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(heard.batches.size(), 1u);
    EXPECT_EQ(heard.batches[0], (QList<RecordChange>{customer, car}));

    // The next command is another gathering.
    tavro::announceChange(car);
    QCoreApplication::processEvents();
    ASSERT_EQ(heard.batches.size(), 2u);
    EXPECT_EQ(heard.batches[1], QList<RecordChange>{car});
}

TEST(RecordChanges, AListenerHearsOnlyWhatWasAnnouncedAfterItBeganAndNothingOnceGone) {
    const RecordChange before{RecordKind::Slip, RecordChange::Stored, 101, 1};
    const RecordChange after{RecordKind::Slip, RecordChange::Deleted, 102, 1};
    tavro::announceChange(before);
    Heard late;
    auto gone = std::make_unique<Heard>();
    tavro::announceChange(after);
    gone->owner.reset();  // its window closed before the command finished
    tavro::deliverAnnouncedChanges();
    ASSERT_EQ(late.batches.size(), 1u);
    EXPECT_EQ(late.batches[0], QList<RecordChange>{after});
    EXPECT_TRUE(gone->batches.empty());
    QCoreApplication::processEvents();  // the posted delivery finds nothing left
    EXPECT_EQ(late.batches.size(), 1u);

    // The same change announced again after a listener began: it hears it, once.
    tavro::announceChange(before);
    Heard later;
    tavro::announceChange(before);
    tavro::deliverAnnouncedChanges();
    ASSERT_EQ(later.batches.size(), 1u);
    EXPECT_EQ(later.batches[0], QList<RecordChange>{before});
    EXPECT_EQ(late.batches.back(), QList<RecordChange>{before});
}

TEST(RecordChanges, WhatABatchNames) {
    const RecordChanges c({{RecordKind::Customer, RecordChange::Stored, 1, 1},
                           {RecordKind::Vehicle, RecordChange::Moved, 11, 2},
                           {RecordKind::Slip, RecordChange::Stored, 101, 0},
                           {RecordKind::Customer, RecordChange::Deleted, 1, 1}});
    EXPECT_TRUE(c.names(RecordKind::Customer, 1));
    EXPECT_EQ(c.last(RecordKind::Customer, 1)->what, RecordChange::Deleted);
    EXPECT_FALSE(c.names(RecordKind::Customer, 2));
    EXPECT_FALSE(c.names(RecordKind::Vehicle, 0));
    EXPECT_TRUE(c.any({RecordKind::Payment, RecordKind::Vehicle}));
    EXPECT_FALSE(c.any(RecordKind::Contract));
    EXPECT_TRUE(c.touchesCustomer(RecordKind::Vehicle, 2));
    EXPECT_FALSE(c.touchesCustomer(RecordKind::Vehicle, 1));
    EXPECT_TRUE(c.touchesCustomer(RecordKind::Slip, 7)) << "a slip of an unknown customer may be anyone's";
    EXPECT_EQ(c.keys(RecordKind::Customer), QList<qint64>{1});
}

}  // namespace

namespace {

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
    EXPECT_TRUE(changes.namesFile(QStringLiteral("jibai.txt")));
    EXPECT_FALSE(changes.namesFile(QStringLiteral("JYURYO.TXT")));
    EXPECT_FALSE(changes.any(RecordKind::Customer));
}

}  // namespace

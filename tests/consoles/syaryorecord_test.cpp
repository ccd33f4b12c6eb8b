// The vehicle writer and the ID count: the storage rules of each form, the plate text, IDs that
// are never given twice, and a write the database refuses.
#include "consoles/syaryorecord.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/vehicle.h"
#include "support/programfolder_fixture.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

class VehicleRecord : public tavro::test::ProgramFolderTest {
protected:
    tavro::test::ProgramFolder::Options options() const override {
        tavro::test::ProgramFolder::Options o;
        o.copyData = false;
        return o;
    }
    void SetUp() override {
        ProgramFolderTest::SetUp();
        g_Syaryo = typSyaryo{};
    }
    QVariant column(qint32 id, const char* name) {
        return folder->db().scalar(u("SELECT %1 FROM 車両マスター WHERE ID = ?").arg(u(name)), {id});
    }
    qint32 store(qint32 id, qint32 customer, const tavro::consoles::VehicleWriteRules& rules) {
        qint32 stored = -1;
        EXPECT_TRUE(pf_整備車両Add(id, customer, rules, &stored));
        return stored;
    }
};

TEST_F(VehicleRecord, EachFormStoresByItsRules) {
    g_Syaryo.陸運支局 = u("品川");
    g_Syaryo.数字 = u("300");
    g_Syaryo.かな = u("さ");
    g_Syaryo.車両番号 = 0;  // a plate without a number
    g_Syaryo.車名 = u("  トヨタ ");
    g_Syaryo.型式 = u("   ");  // blanks only: an empty text
    g_Syaryo.車両登録番号 = u("Gグレード");
    g_Syaryo.登録年月日 = 99;
    g_Syaryo.車検満了日 = 20270331;
    g_Syaryo.走行距離 = -5;
    g_Syaryo.乗車定員 = 0;
    g_Syaryo.点検1月 = 1;

    const qint32 console = store(1, 7, tavro::consoles::kConsoleVehicle);
    const qint32 insurance = store(2, 7, tavro::consoles::kInsuranceVehicle);
    ASSERT_EQ(console, 1);
    ASSERT_EQ(insurance, 2);
    struct Case {
        const char* column;
        QVariant console;
        QVariant insurance;
    } cases[] = {
        {"登録番号", u("品川300さ0"), u("品川300さ0")},
        {"車両番号", 0, 0},
        {"車名", u("トヨタ"), u("トヨタ")},
        {"型式", u(""), u("")},
        {"原動機型式", QVariant(), u(" ")},  // empty: Null from the console, " " from the insurance console
        {"車両登録番号", u("Gグレード"), QVariant()},  // the insurance console does not write it
        {"登録年月日", 0, 0},
        {"車検満了日", 20270331, 20270331},
        {"走行距離", 0, 0},
        {"乗車定員", 0, 0},
        {"点検1月", 1, 1},
        {"顧客コード", 7, 7},
    };
    for (const Case& c : cases) {
        const QVariant a = column(console, c.column), b = column(insurance, c.column);
        EXPECT_EQ(a.isNull(), c.console.isNull()) << c.column;
        EXPECT_EQ(b.isNull(), c.insurance.isNull()) << c.column;
        if (!c.console.isNull()) EXPECT_EQ(a.toString(), c.console.toString()) << c.column;
        if (!c.insurance.isNull()) EXPECT_EQ(b.toString(), c.insurance.toString()) << c.column;
    }

    // Saved again without an office: the plate text stays as it was, the office becomes Null.
    g_Syaryo.陸運支局.clear();
    g_Syaryo.車両番号 = 1234;
    EXPECT_EQ(store(console, 7, tavro::consoles::kConsoleVehicle), console);
    EXPECT_EQ(column(console, "登録番号").toString(), u("品川300さ0"));
    EXPECT_TRUE(column(console, "陸運支局").isNull());
    EXPECT_EQ(column(console, "車両番号").toInt(), 1234);
    EXPECT_EQ(folder->db().scalar(u("SELECT COUNT(*) FROM 車両マスター")).toInt(), 2);
}

TEST_F(VehicleRecord, IdsComeFromTheCounterAndAreNeverGivenTwice) {
    ASSERT_TRUE(ps_CountSyaryoID());
    EXPECT_EQ(g_MaxSyaryoID, 0);
    EXPECT_EQ(g_SyaryoID, 1);
    folder->db().execute(u("INSERT INTO 車両マスター (ID, 顧客コード) VALUES (1, 3), (2, 3), (7, 4)"));
    ASSERT_TRUE(ps_CountSyaryoID());
    EXPECT_EQ(g_MaxSyaryoID, 7);
    EXPECT_EQ(g_SyaryoID, 8);

    // Two forms that both showed 8: each gets its own ID, read back from the insert.
    EXPECT_EQ(store(8, 3, tavro::consoles::kConsoleVehicle), 8);
    EXPECT_EQ(store(8, 4, tavro::consoles::kConsoleVehicle), 9);
    // The vehicles with the highest IDs deleted: their IDs are not given again.
    folder->db().execute(u("DELETE FROM 車両マスター WHERE ID >= 7"));
    ASSERT_TRUE(ps_CountSyaryoID());
    EXPECT_EQ(g_SyaryoID, 10);
    EXPECT_EQ(store(g_SyaryoID, 3, tavro::consoles::kConsoleVehicle), 10);
    // The same vehicle saved under another customer: a new row with a new ID, the old one stays.
    EXPECT_EQ(store(2, 5, tavro::consoles::kConsoleVehicle), 11);
    EXPECT_EQ(column(2, "顧客コード").toInt(), 3);

    // A new vehicle is always added: a row of the same customer that took its ID stays whole.
    tavro::consoles::VehicleWriteRules added = tavro::consoles::kConsoleVehicle;
    added.row = tavro::consoles::VehicleRow::New;
    g_Syaryo.車名 = u("新車");
    EXPECT_EQ(store(11, 5, added), 12);
    EXPECT_EQ(store(11, 5, added), 13);
    EXPECT_TRUE(column(11, "車名").isNull());
    EXPECT_EQ(g_MaxSyaryoID, 13);  // counted as stored: a retry writes its row
}

TEST_F(VehicleRecord, ARefusedWriteIsReportedAndStoresNothing) {
    folder->db().execute(u("CREATE TRIGGER refuse BEFORE INSERT ON 車両マスター BEGIN SELECT RAISE(ABORT, 'full'); END"));
    g_Syaryo.車名 = u("トヨタ");
    qint32 stored = -1;
    EXPECT_FALSE(pf_整備車両Add(1, 3, tavro::consoles::kConsoleVehicle, &stored));
    EXPECT_EQ(stored, -1);
    EXPECT_EQ(folder->prompts(), QStringList{u("pf_整備車両Add_Err:データ登録ができません")});
    EXPECT_EQ(folder->db().scalar(u("SELECT COUNT(*) FROM 車両マスター")).toInt(), 0);
    EXPECT_EQ(folder->db().scalar(u("SELECT COUNT(*) FROM S_車両ID")).toInt(), 0);
}

}  // namespace

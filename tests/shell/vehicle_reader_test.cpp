/*
 * Tests `puf_整備車両Get` against a `車両マスター` table in a temporary program folder. Results are checked
 * in the global `g_Syaryo`, whose fields cover trimming, Null handling, a customer mismatch and
 * failing rows. The test also checks that a failure reports through a critical box and keeps the
 * previous record. It also checks the ordered office name list and `puf_Set陸運支局List` filling a
 * combo box or list widget.
 */
#include "shell/offices.h"
#include "shell/vehicle.h"
#include "support/programfolder_fixture.h"

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace tavro;

namespace {

class VehicleReaderTest : public test::ProgramFolderTest {
protected:
    void TearDown() override {
        // Resets the global record so a vehicle read in one test cannot leak into the next.
        g_Syaryo = typSyaryo{};
        test::ProgramFolderTest::TearDown();
    }
    // One vehicle row; `extra` names further columns and their values.
    void addVehicle(int customer, int id, const QStringList& columns = {}, const QVariantList& values = {}) {
        // Customer code and ID are always set; `columns` and `values` must have the same length,
        // since `values[i]` is read for each column.
        QStringList names{"顧客コード", "ID"};
        QStringList marks{"?", "?"};
        QVariantList binds{customer, id};
        for (int i = 0; i < columns.size(); ++i) {
            names << columns[i];
            marks << "?";
            binds << values[i];
        }
        // Column names go into the SQL text, while every value is bound through a `?` placeholder.
        folder->db().execute(QString("INSERT INTO 車両マスター (%1) VALUES (%2)").arg(names.join(", "), marks.join(", ")), binds);
    }
};

TEST_F(VehicleReaderTest, ReadsTheRowTrimmedWithNullsAsEmptyAndZero) {
    addVehicle(10, 3,
               {"陸運支局", "数字", "かな", "車両番号", "車名", "所有者住所", "乗車定員", "車両重量", "走行距離", "車検満了日", "自賠責",
                "点検1年", "後後軸重"},
               {" 品川 ", "500", "さ", " 1234 ", "  トヨタ 自動車  ", "東京都 品川区", 5, 1350, 123456, 20270331, 17650, 1, QVariant()});
    // Text is trimmed at both ends but keeps inner spaces, and the number text " 1234 " becomes
    // 1234.
    EXPECT_TRUE(puf_整備車両Get(3, 10));
    EXPECT_EQ(g_Syaryo.ID, 3);
    EXPECT_EQ(g_Syaryo.顧客コード, 10);
    EXPECT_EQ(g_Syaryo.陸運支局, "品川");
    EXPECT_EQ(g_Syaryo.車両番号, 1234);
    EXPECT_EQ(g_Syaryo.車名, "トヨタ 自動車");
    EXPECT_EQ(g_Syaryo.所有者住所, "東京都 品川区");
    EXPECT_EQ(g_Syaryo.乗車定員, 5);
    EXPECT_EQ(g_Syaryo.車両重量, 1350);
    EXPECT_EQ(g_Syaryo.走行距離, 123456);
    EXPECT_EQ(g_Syaryo.車検満了日, 20270331);
    EXPECT_EQ(g_Syaryo.自賠責, 17650);
    EXPECT_EQ(g_Syaryo.点検1年, 1);
    // A Null column and columns never written both come back as an empty string or 0.
    EXPECT_EQ(g_Syaryo.後後軸重, "");
    EXPECT_EQ(g_Syaryo.型式, "");
    EXPECT_EQ(g_Syaryo.登録年月日, 0);
    EXPECT_TRUE(folder->msgBoxes().isEmpty());

    // Reads over a record that already holds vehicle 3, so every field must be rewritten, not
    // kept.
    addVehicle(10, 4);  // every other column Null
    EXPECT_TRUE(puf_整備車両Get(4, 10));
    EXPECT_EQ(g_Syaryo.ID, 4);
    EXPECT_EQ(g_Syaryo.陸運支局, "");
    EXPECT_EQ(g_Syaryo.車両番号, 0);
    EXPECT_EQ(g_Syaryo.乗車定員, 0);
}

TEST_F(VehicleReaderTest, AnotherCustomersVehicleIsNoRowAndKeepsTheRecord) {
    addVehicle(10, 3, {"車名"}, {"トヨタ"});
    addVehicle(11, 5, {"車名"}, {"日産"});
    ASSERT_TRUE(puf_整備車両Get(3, 10));
    // The row exists but belongs to customer 11, so the read returns false and shows no box.
    EXPECT_FALSE(puf_整備車両Get(5, 10));
    EXPECT_EQ(g_Syaryo.ID, 3);
    EXPECT_EQ(g_Syaryo.車名, "トヨタ");
    EXPECT_TRUE(folder->msgBoxes().isEmpty());
}

TEST_F(VehicleReaderTest, FailedReadReportsAndLeavesTheRecordWhole) {
    addVehicle(10, 3, {"陸運支局", "車名"}, {"品川", "トヨタ"});
    ASSERT_TRUE(puf_整備車両Get(3, 10));
    struct Case { const char* column; QVariant value; };
    const Case cases[] = {
        {"車両番号", "12AB"},   // letters where the number belongs
        {"乗車定員", 300},      // out of the field's range
        {"車両重量", 40000},
    };
    // Each case inserts a fresh row with IDs 21, 22, 23, so no case reads another's row.
    int id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        folder->clearMsgBoxes();
        addVehicle(10, ++id, {"陸運支局", "車名", c.column}, {"足立", "日産", c.value});
        // A value that can't fit its field fails the read with one critical box keyed
        // `puf_整備車両Get_err`.
        EXPECT_FALSE(puf_整備車両Get(id, 10));
        EXPECT_EQ(folder->prompts(), QStringList{"puf_整備車両Get_err"});
        EXPECT_EQ(folder->msgBoxes().value(0).buttons, vbCritical);
        // The fields of the failing row that did read (`足立`, `日産`) must not appear, so the earlier
        // record stays whole.
        EXPECT_EQ(g_Syaryo.ID, 3);
        EXPECT_EQ(g_Syaryo.陸運支局, "品川");
        EXPECT_EQ(g_Syaryo.車名, "トヨタ");
    }
}

TEST_F(VehicleReaderTest, MissingTableReports) {
    // Without the table the query fails and goes through the same error report as a bad value.
    folder->db().execute("DROP TABLE 車両マスター");
    EXPECT_FALSE(puf_整備車両Get(1, 1));
    EXPECT_EQ(folder->prompts(), QStringList{"puf_整備車両Get_err"});
}

TEST(Offices, EightyFourInTheirOrder) {
    const QStringList& names = officeNames();
    // `OfficeCount` is the list length, and the spot checks pin the order by zero-based index.
    ASSERT_EQ(names.size(), OfficeCount);
    EXPECT_EQ(names.first(), "札幌");
    EXPECT_EQ(names.last(), "沖縄");
    EXPECT_EQ(names[13], "庄内");
    EXPECT_EQ(names[14], "福島");
    EXPECT_EQ(names[15], "いわき");
    EXPECT_EQ(names[27], "品川");
    EXPECT_EQ(names[29], "練馬");
    EXPECT_EQ(names[56], "なにわ");
    EXPECT_EQ(names[65], "広島");
    EXPECT_EQ(names[66], "福山");
    EXPECT_EQ(names[75], "筑豊");
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), OfficeCount);  // no name twice
    // The lookup gives the same zero-based index, and -1 for a name not in the list.
    EXPECT_EQ(officePosition("練馬"), 29);
    EXPECT_EQ(officePosition("東京"), -1);

    QComboBox combo;
    combo.addItem("既存");
    EXPECT_TRUE(puf_Set陸運支局List(&combo));
    // Names are appended after the existing item: 1 + 84 = 85, so office 75 sits at row 76.
    EXPECT_EQ(combo.count(), 85);
    EXPECT_EQ(combo.itemText(1 + 75), "筑豊");
    QListWidget list;
    EXPECT_TRUE(puf_Set陸運支局List(&list));
    EXPECT_EQ(list.count(), 84);
    // A null widget is refused with false instead of being filled.
    EXPECT_FALSE(puf_Set陸運支局List(static_cast<QComboBox*>(nullptr)));
}

}  // namespace

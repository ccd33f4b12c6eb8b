/*
 * Tests pus_顧客VerUP, which brings the customer table in Miruda.mdb to a newer shape by appending
 * columns and sets g_VerUpFlag to 1 when it completes. The fixture zeroes the flag before and
 * after each test so no result leaks into the next. makeMiruda builds the older table with a
 * single row, and columns() reads the table's column names in their order.
 */
#include "shell/module_verup.h"

#include "bare_folder_fixture.h"
#include "platform/database.h"

namespace {

class VerUp : public BareFolderTest {
protected:
    void SetUp() override {
        BareFolderTest::SetUp();
        g_VerUpFlag = 0;
    }
    void TearDown() override {
        g_VerUpFlag = 0;
        BareFolderTest::TearDown();
    }
    // Miruda.mdb with a customer table of the sales product's older shape.
    void makeMiruda(const QString& extraColumns = {}) {
        auto db = tavro::Database::open(path("Miruda.mdb"), false, true);
        db->execute(QStringLiteral("CREATE TABLE \"顧客マスター\" (\"顧客コード\" INTEGER PRIMARY KEY, \"顧客名\" VARCHAR(50)%1)")
                        .arg(extraColumns));
        db->execute(QStringLiteral("INSERT INTO \"顧客マスター\" (\"顧客コード\", \"顧客名\") VALUES (?, ?)"),
                    {1, QStringLiteral("山田")});
    }
    QStringList columns() {
        auto db = tavro::Database::open(path("Miruda.mdb"));
        return db->columns(QStringLiteral("顧客マスター"));
    }
};

// The 25 columns, in the order the upgrade appends them after the two original ones;
// SkipsColumnsThatExist relies on this total.
const QStringList kAdded = {
    "KBN", "氏名", "敬称", "住所CD", "メール", "勤務先名", "勤務先住所", "勤務先電話", "請求残高",
    "請求開始日", "請求終了日", "締め日", "請求先氏名", "請求先住所", "請求先電話", "工賃単価",
    "部品割引率", "紹介者氏名", "受付担当者", "整備担当者", "性別", "誕生日", "MEMO", "携帯番号",
    "請求先郵便番号"};

}  // namespace

// A second run leaves the same columns and still sets the flag, so the upgrade can be repeated.
// The original row survives, and the new columns take a fractional number and a 300-character
// text.
TEST_F(VerUp, AddsTheColumnsOnceAndKeepsTheRows) {
    makeMiruda();
    pus_顧客VerUP();
    EXPECT_EQ(g_VerUpFlag, 1);
    EXPECT_EQ(columns(), QStringList({"顧客コード", "顧客名"}) + kAdded);

    g_VerUpFlag = 0;
    pus_顧客VerUP();  // again: every column is there already
    EXPECT_EQ(g_VerUpFlag, 1);
    EXPECT_EQ(columns(), QStringList({"顧客コード", "顧客名"}) + kAdded);
    EXPECT_TRUE(boxes.isEmpty());

    auto db = tavro::Database::open(path("Miruda.mdb"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT \"顧客名\" FROM \"顧客マスター\" WHERE \"顧客コード\" = 1")).toString(),
              QStringLiteral("山田"));
    db->execute(QStringLiteral("UPDATE \"顧客マスター\" SET \"部品割引率\" = ?, \"MEMO\" = ?"), {2.5, QString(300, u'x')});
    EXPECT_DOUBLE_EQ(db->scalar(QStringLiteral("SELECT \"部品割引率\" FROM \"顧客マスター\"")).toDouble(), 2.5);
}

// Existing columns are matched without regard to letter case: memo stands for MEMO and 氏名 is not
// added twice. The count is 2 original + 2 already present + 23 added = 27, which is 2 + 25.
TEST_F(VerUp, SkipsColumnsThatExist) {
    makeMiruda(QStringLiteral(", \"memo\" TEXT, \"氏名\" VARCHAR(50)"));
    pus_顧客VerUP();
    EXPECT_EQ(g_VerUpFlag, 1);
    const QStringList cols = columns();
    EXPECT_EQ(cols.size(), 2 + 25);
    EXPECT_EQ(cols.count(QStringLiteral("氏名")), 1);
    EXPECT_FALSE(cols.contains(QStringLiteral("MEMO")));  // "memo" stands for it
}

// With no Miruda.mdb, nothing is created, the flag stays 0 and one exclamation box is shown. A
// database lacking the customer table also leaves the flag at 0 and adds a second box.
TEST_F(VerUp, MissingDatabaseOrTableChangesNothing) {
    pus_顧客VerUP();
    EXPECT_EQ(g_VerUpFlag, 0);
    EXPECT_FALSE(exists("Miruda.mdb"));  // not created
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].buttons, tavro::vbExclamation);

    {
        auto db = tavro::Database::open(path("Miruda.mdb"), false, true);
        db->execute(QStringLiteral("CREATE TABLE \"他のテーブル\" (\"ID\" INTEGER)"));
    }
    pus_顧客VerUP();
    EXPECT_EQ(g_VerUpFlag, 0);
    EXPECT_EQ(boxes.size(), 2);
}

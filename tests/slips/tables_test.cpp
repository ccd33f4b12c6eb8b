// The slip tables of a new program folder: their columns, the shipped work types and fee
// defaults, and the registration-number query.
#include "support/programfolder_fixture.h"

#include "platform/database.h"

using tavro::test::ProgramFolderTest;

namespace {

using SlipTables = ProgramFolderTest;

TEST_F(SlipTables, HeaderAndLineTablesHaveTheirColumns) {
    auto& db = folder->db();
    const QStringList header = db.columns("請求合計マスター");
    for (const char* c : {"伝票番号", "車両コード", "日付", "顧客コード", "諸費用計", "工賃計", "部品計", "請求小計",
                          "請求消費税", "請求合計", "原価工賃", "原価部品", "原価消費税", "作業名", "担当名", "作業担当名",
                          "作業CD", "担当CD", "作業担当CD", "納車予定日", "走行距離", "入庫日", "請求発行済フラグ", "自賠責",
                          "重量税", "車検代行料", "印紙代", "自動車税", "JAF", "任意保険", "伝票区分"})
        EXPECT_TRUE(header.contains(QString::fromUtf8(c))) << c;
    const QStringList lines = db.columns("請求明細マスター");
    for (const char* c : {"伝票番号", "日付", "顧客コード", "作業CD", "作業名", "車両CD", "明細行", "工賃名", "工賃課税フラグ",
                          "工賃", "部品数量", "部品単価", "部品金額", "部品名", "部品課税フラグ", "部品分類名", "工賃分類名",
                          "工賃分類CD", "部品分類CD"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c))) << c;
    // A slip number need not be whole; 伝票区分 stays unset until the slip is printed.
    db.execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード) VALUES (?, ?)", {12.5, 3});
    EXPECT_EQ(db.scalar("SELECT 伝票番号 FROM 請求合計マスター").toDouble(), 12.5);
    EXPECT_TRUE(db.scalar("SELECT 伝票区分 FROM 請求合計マスター").isNull());
}

TEST_F(SlipTables, WorkTypesStartWithTheInspectionAndNumberNewNames) {
    auto& db = folder->db();
    auto rs = db.query("SELECT * FROM 作業マスタ ORDER BY rowid");
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs["作業CD"].toInt(), 1);
    EXPECT_EQ(rs["作業名"].toString(), "車検");
    rs.close();
    const int highest = db.scalar("SELECT MAX(作業CD) FROM 作業マスタ").toInt();
    // The slip editor adds a typed name alone: the database gives it the next code.
    db.execute("INSERT INTO 作業マスタ (作業名) VALUES (?)", {QStringLiteral("タイヤ交換")});
    EXPECT_EQ(db.scalar("SELECT 作業CD FROM 作業マスタ WHERE 作業名 = ?", {QStringLiteral("タイヤ交換")}).toInt(), highest + 1);
}

TEST_F(SlipTables, FeeDefaultsAreAgencyFeeThenStampFee) {
    auto rs = folder->db().query("SELECT * FROM M_諸費 ");
    QList<int> kin;
    for (; !rs.eof(); rs.moveNext()) kin << rs["Kin"].toInt();
    EXPECT_EQ(kin, (QList<int>{5250, 1400}));
}

TEST_F(SlipTables, RegistrationNumberQueryFindsTheSlipsVehicle) {
    auto& db = folder->db();
    db.execute("INSERT INTO 車両マスター (顧客コード, ID, 登録番号) VALUES (7, 3, ?)", {QStringLiteral("品川500あ1234")});
    db.execute("INSERT INTO 車両マスター (顧客コード, ID, 登録番号) VALUES (8, 4, ?)", {QStringLiteral("横浜300さ5678")});
    db.execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード, 車両コード) VALUES (1, 7, 3)");
    db.execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード, 車両コード) VALUES (2, 7, 4)");  // since moved to customer 8
    db.execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード, 車両コード) VALUES (3, 7, 0)");  // no vehicle
    EXPECT_EQ(db.scalar("SELECT 登録番号 FROM 登録番号クエリー WHERE 伝票番号 = ?", {1}).toString(), "品川500あ1234");
    EXPECT_EQ(db.scalar("SELECT 登録番号 FROM 登録番号クエリー WHERE 伝票番号 = ?", {2}).toString(), "横浜300さ5678");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM 登録番号クエリー WHERE 伝票番号 = 3").toInt(), 0);
}

}  // namespace

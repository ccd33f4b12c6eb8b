/*
 * Tests for splitting registration plate text into its four parts, for the car-name and nickname
 * masters, for the model record written from the current vehicle, and for the check for an
 * existing customer. puf_Add型式Data reads its fields from g_ZaikoSyaryo and g_Syaryo. puf_顧客Check
 * can set g_KokyakuCode. The fixture resets all three globals after each test so no test sees
 * another's values.
 */
#include "common/vehicle_master.h"
#include "common/vehicle_stock.h"
#include "shell/globals.h"
#include "shell/vehicle.h"
#include "support/programfolder_fixture.h"

#include <gtest/gtest.h>

using namespace tavro;

namespace {

// Blanks and hyphens end up in the first part, not the number. For example, "品川 500 さ 12-34"
// leaves "品川   -" as office and "1234" as number.
TEST(PlateSplit, PartsOfEveryShape) {
    struct Case { QString text; PlateParts expected; };
    const Case cases[] = {
        {"品川500さ1234", {"品川", "500", "さ", "1234"}},
        {"いわき500さ1234", {"いわき", "500", "さ", "1234"}},   // hiragana office taken whole
        {"つくば500さ1234", {"つくば", "500", "さ", "1234"}},   // an office the list lacks: all before the class number
        {"  ひらがな市１あ2", {"  ひらがな市", "１", "あ", "2"}},
        {"なにわ300あ12-34", {"なにわ-", "300", "あ", "1234"}},
        {"袖ヶ浦330ら1", {"袖ヶ浦", "330", "ら", "1"}},
        {"品川 500 さ 12-34", {"品川   -", "500", "さ", "1234"}},
        {"横浜３３０ね１２３４", {"横浜", "３３０", "ね", "１２３４"}},   // full-width digits
        {"横浜330を1234", {"横浜を", "3301234", "", ""}},              // を is no plate letter
        {"品川500さ12あ34", {"品川", "500", "あ", "1234"}},            // the last letter wins
        {"さ1234", {"", "", "さ", "1234"}},
        {"500", {"", "500", "", ""}},
        {"品川", {"品川", "", "", ""}},
        {"  いわき1あ2", {"  いわき", "1", "あ", "2"}},
        {"", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PlateParts parts;
        // Parts start empty here because the split appends to what they already hold.
        puf_Split登録番号(c.text, parts);
        EXPECT_EQ(parts, c.expected);
    }
}

TEST(PlateSplit, AppendsToWhatThePartsHold) {
    PlateParts parts{"x", "1", "あ", "9"};
    puf_Split登録番号("品川5さ7", parts);
    // The office, class and number parts are appended ("x" + "品川", "1" + "5", "9" + "7"). The
    // letter part is replaced: "あ" becomes "さ".
    EXPECT_EQ(parts, (PlateParts{"x品川", "15", "さ", "97"}));
}

class VehicleMasterTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        // These cases start from empty masters, without the shipped car names.
        folder->db().execute("DELETE FROM MD_愛称");
        folder->db().execute("DELETE FROM MD_車名");
    }
    void TearDown() override {
        // Assigning default-constructed values clears every field, not only those a test set.
        g_ZaikoSyaryo = typZaikoSyaryo{};
        g_Syaryo = typSyaryo{};
        g_KokyakuCode = 0;
        test::ProgramFolderTest::TearDown();
    }
    // Returns the first value of the query's result as an int, so it also reads single non-count
    // values, as with 表示区分 and 車両重量 below.
    int count(const QString& sql, const QVariantList& binds = {}) { return folder->db().scalar(sql, binds).toInt(); }
};

TEST_F(VehicleMasterTest, CarNamesAddedOnceAndOfferedAgain) {
    // On an empty table the lookup gives 0, not the next code 1.
    EXPECT_EQ(puf_Get車名CD("トヨタ"), 0);  // empty table
    qint32 id = 0;
    EXPECT_TRUE(puf_Add車名Data("トヨタ", &id));
    EXPECT_EQ(id, 1);
    EXPECT_EQ(puf_Get車名CD("トヨタ"), 1);
    // The name is hidden here; adding it again returns false and shows it again (表示区分 back to -1)
    // instead of adding a second row.
    folder->db().execute("UPDATE MD_車名 SET 表示区分 = 0");
    EXPECT_FALSE(puf_Add車名Data("トヨタ"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MD_車名"), 1);
    EXPECT_EQ(count("SELECT 表示区分 FROM MD_車名"), -1);
}

TEST_F(VehicleMasterTest, CarNameWithApostropheStoresAndItsIdIsReadBack) {
    folder->db().execute("INSERT INTO MD_車名 (ID, 車名, 表示区分) VALUES (25, 'ホンダ', -1)");
    // An unknown name gives the next free code, highest ID + 1 (25 + 1 = 26), without storing
    // anything.
    EXPECT_EQ(puf_Get車名CD("O'Neil"), 26);  // the next code; nothing added
    EXPECT_EQ(count("SELECT COUNT(*) FROM MD_車名"), 1);
    qint32 id = 0;
    EXPECT_TRUE(puf_Add車名Data("O'Neil", &id));
    EXPECT_EQ(id, 26);
    EXPECT_EQ(puf_Get車名CD("O'Neil"), 26);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MD_車名 WHERE 車名 = ?", {"O'Neil"}), 1);
    // After the top name is gone the database still numbers and the code is read, not guessed.
    folder->db().execute("DELETE FROM MD_車名 WHERE ID = 26");
    EXPECT_TRUE(puf_Add車名Data("マツダ", &id));
    EXPECT_EQ(id, puf_Get車名CD("マツダ"));
}

TEST_F(VehicleMasterTest, NicknamesOncePerPair) {
    EXPECT_TRUE(puf_Add愛称Data("カローラ 'G'", 1));
    EXPECT_FALSE(puf_Add愛称Data("カローラ 'G'", 1));
    EXPECT_TRUE(puf_Add愛称Data("カローラ 'G'", 2));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MD_愛称"), 2);
}

// Matching ignores letter case, also for full-width letters. The spelling stored first is kept.
TEST_F(VehicleMasterTest, NamesMatchWithoutRegardToLetterCase) {
    qint32 id = 0;
    ASSERT_TRUE(puf_Add車名Data("TOYOTA", &id));
    for (const char* name : {"Toyota", "toyota"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(puf_Add車名Data(name));
        EXPECT_EQ(puf_Get車名CD(name), id);
    }
    qint32 wide = 0;
    ASSERT_TRUE(puf_Add車名Data("ＨＯＮＤＡ", &wide));  // full-width letters have case too
    EXPECT_EQ(puf_Get車名CD("ｈｏｎｄａ"), wide);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MD_車名"), 2);
    EXPECT_EQ(folder->db().scalar("SELECT 車名 FROM MD_車名 WHERE ID = ?", {id}).toString(), QStringLiteral("TOYOTA"));  // as first stored
    ASSERT_TRUE(puf_Add愛称Data("Corolla", 1));
    EXPECT_FALSE(puf_Add愛称Data("COROLLA", 1));
    EXPECT_TRUE(puf_Add愛称Data("COROLLA", 2));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MD_愛称"), 2);
}

TEST_F(VehicleMasterTest, ModelDataStoredThenEdited) {
    typZaikoSyaryo& r = g_ZaikoSyaryo;
    r.類別番号 = " 0012 ";
    r.型式1 = "DBA-NZE161";
    // Fields are trimmed before storing. Blanks only become empty text, while an empty field
    // becomes Null.
    r.愛称 = "   ";  // blanks only: stored as an empty text
    r.原動機 = "";     // empty: Null
    r.定員1 = 5;
    r.車両重量 = 1100;
    r.車両総重量1 = 1375;
    r.後々軸重 = 480;
    r.車名CD = 3;
    r.燃料 = 2;
    g_Syaryo.定員2 = 4;
    g_Syaryo.車両総重量2 = 1300;
    ASSERT_TRUE(puf_Add型式Data(" 16123 ", "0012"));
    Recordset rs = folder->db().table("T_型式通称グレード");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["型式番号"].toString(), "16123");
    EXPECT_EQ(rs["類別番号"].toString(), "0012");
    EXPECT_EQ(rs["型式"].toString(), "DBA-NZE161");
    EXPECT_FALSE(rs.isNull("通称名"));
    EXPECT_EQ(rs["通称名"].toString(), "");
    EXPECT_TRUE(rs.isNull("原動機"));
    EXPECT_EQ(rs["定員2"].toInt(), 4);
    EXPECT_EQ(rs["総重量1"].toInt(), 1375);
    EXPECT_EQ(rs["総重量2"].toInt(), 1300);
    EXPECT_EQ(rs["後後軸重"].toInt(), 480);
    EXPECT_EQ(rs["車名コード"].toInt(), 3);
    // The numeric fuel code is stored as text.
    EXPECT_EQ(rs["燃料"].toString(), "2");

    // Saving again with the same model and class numbers updates the row, so the count stays at 1.
    r.車両重量 = 1150;
    ASSERT_TRUE(puf_Add型式Data("16123", "0012"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_型式通称グレード"), 1);
    EXPECT_EQ(count("SELECT 車両重量 FROM T_型式通称グレード"), 1150);
}

TEST_F(VehicleMasterTest, ModelDataWithoutClassNumberTakesTheRecords) {
    g_ZaikoSyaryo.類別番号 = "";
    ASSERT_TRUE(puf_Add型式Data("16123", ""));
    EXPECT_EQ(folder->db().scalar("SELECT 類別番号 FROM T_型式通称グレード").toString(), "");
}

TEST_F(VehicleMasterTest, ModelDataFailureReports) {
    folder->db().execute("DROP TABLE T_型式通称グレード");
    EXPECT_FALSE(puf_Add型式Data("1", "2"));
    // On a database failure the call returns false after one prompt naming the function.
    EXPECT_EQ(folder->prompts(), QStringList{"puf_Add型式Data_Err"});
}

struct Customer {
    // Filled by puf_顧客Check from the matching T_顧客 row once it returns true.
    QString カナ呼び名, 顧客名, 氏名, 郵便番号, 住所1, 住所2, 電話番号, 携帯番号, FAX番号, 勤務先名, 勤務先電話, 性別, 誕生日, Memo;
};

// No match returns false without asking. Cancel, also given by Enter as the default third button,
// returns false and leaves c and g_KokyakuCode alone. Yes fills c with trimmed text, Null as empty
// and NUL characters dropped, but keeps code 0. No fills c and also takes the row's ID, 7, as
// g_KokyakuCode.
TEST_F(VehicleMasterTest, SalesCustomerTakenOverOnYesOrNo) {
    folder->db().execute("INSERT INTO T_顧客 (ID, 名前1, 名前2, ふりがな, 住所1, Memo) VALUES (7, '山田 太郎', '山田', ?, NULL, ?)",
                         {QStringLiteral(" やまだ "), QStringLiteral("a\u0000b ")});
    Customer c;
    EXPECT_FALSE(puf_顧客Check("鈴木", c));  // no row: nothing asked
    EXPECT_TRUE(folder->msgBoxes().isEmpty());

    folder->answer(vbCancel);
    EXPECT_FALSE(puf_顧客Check("山田 太郎", c));
    EXPECT_EQ(c.顧客名, "");
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_EQ(folder->msgBoxes()[0].buttons, 51 + vbDefaultButton3);  // Enter: Cancel, nothing taken over
    EXPECT_TRUE(folder->msgBoxes()[0].prompt.startsWith("山田 太郎 さんは既に登録されています。\n新規に登録しますか？"));
    folder->answer(tavro::test::ProgramFolder::kEnter);
    EXPECT_FALSE(puf_顧客Check("山田 太郎", c));
    EXPECT_EQ(c.顧客名, "");
    EXPECT_EQ(g_KokyakuCode, 0);

    folder->answer(vbYes);
    EXPECT_TRUE(puf_顧客Check(" 山田 太郎 ", c));
    EXPECT_EQ(c.顧客名, "山田 太郎");
    EXPECT_EQ(c.カナ呼び名, "やまだ");
    EXPECT_EQ(c.住所1, "");
    EXPECT_EQ(c.Memo, "ab");
    EXPECT_EQ(g_KokyakuCode, 0);

    folder->answer(vbNo);
    EXPECT_TRUE(puf_顧客Check("山田 太郎", c));
    EXPECT_EQ(g_KokyakuCode, 7);
}

}  // namespace

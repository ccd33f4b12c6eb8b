#include "customer_fixture.h"

#include "customers/kokyaku.h"
#include "setup/schema.h"

#include <functional>

using namespace customers_test;
using tavro::vbNo;
using tavro::vbYes;

namespace {

class KokyakuRecord : public CustomerTest {};

TEST_F(KokyakuRecord, AddStoresBlanksAndConstantsAndReadsBack) {
    pus_ClearKokyaku();
    g_Kokyaku.顧客名 = u("  新井一郎  ");
    g_Kokyaku.誕生日 = u("2001/02/03");
    g_Kokyaku.工賃単価 = 8000;
    g_Kokyaku.部品割引率 = 5.5;
    g_Kokyaku.締め日 = 25;
    ASSERT_TRUE(pf_DataAdd(50));

    tavro::Recordset rs = folder->db().query(u("SELECT * FROM 顧客マスター WHERE 顧客コード = 50"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs[u("顧客名")].toString(), u("新井一郎"));
    for (const char* col : {"氏名", "カナ呼び名", "住所1", "紹介者氏名", "受付担当者", "整備担当者", "敬称", "住所CD", "メール"})
        EXPECT_EQ(rs[u(col)].toString(), u(" ")) << col;
    EXPECT_EQ(rs[u("KBN")].toInt(), 0);
    EXPECT_EQ(rs[u("請求終了日")].toInt(), 0);
    EXPECT_EQ(rs[u("誕生日")].toString(), u("2001/02/03"));
    EXPECT_EQ(rs[u("生年月日")].toInt(), 20010203);

    // An empty birthday over a stored one leaves both columns as they were.
    g_Kokyaku.誕生日.clear();
    g_Kokyaku.顧客名 = u("新井二郎");
    ASSERT_TRUE(pf_DataAdd(50));
    EXPECT_EQ(count("SELECT 生年月日 FROM 顧客マスター WHERE 顧客コード = 50"), 20010203);

    pus_ClearKokyaku();
    ASSERT_TRUE(pf_DataGet(50));
    EXPECT_EQ(g_Kokyaku.顧客名, u("新井二郎"));
    EXPECT_EQ(g_Kokyaku.氏名, u(""));  // stored as " ", read back trimmed
    EXPECT_EQ(g_Kokyaku.誕生日, u("2001/02/03"));
    EXPECT_EQ(g_Kokyaku.工賃単価, 8000);
    EXPECT_DOUBLE_EQ(g_Kokyaku.部品割引率, 5.5);
    EXPECT_EQ(g_Kokyaku.締め日, 25);

    // A missing row leaves the record as it was.
    EXPECT_FALSE(pf_DataGet(999));
    EXPECT_EQ(g_Kokyaku.顧客名, u("新井二郎"));
}

// Every field of a record, for comparing whole records.
QStringList fieldsOf(const typKokyaku& k) {
    QStringList out{k.カナ呼び名, k.顧客名, k.氏名, k.郵便番号, k.住所1, k.住所2, k.電話番号, k.携帯番号, k.FAX番号,
                    k.勤務先名, k.勤務先電話, k.勤務先住所, k.請求先氏名, k.請求先郵便番号, k.請求先住所, k.請求先電話,
                    k.性別, k.誕生日, k.Memo};
    for (qint64 n : {qint64(k.請求残高), qint64(k.請求開始日), qint64(k.請求終了日), qint64(k.工賃単価), qint64(k.締め日)})
        out << QString::number(n);
    out << QString::number(k.部品割引率);
    return out;
}

// A read by code or by name replaces the whole record: the columns of the row that are Null
// (and a birthday of 0) give empty fields, never what the customer read before left there.
TEST_F(KokyakuRecord, AReadReplacesTheWholeRecord) {
    folder->db().execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, 生年月日) VALUES (60, '短い', 0)"));
    const std::pair<const char*, std::function<bool()>> reads[] = {
        {"by code", [] { return pf_DataGet(60); }},
        {"by name", [] { return pf_CheckData(u("短い"), 0); }},
    };
    typKokyaku expected;
    expected.顧客名 = u("短い");
    for (const auto& [label, read] : reads) {
        SCOPED_TRACE(label);
        g_KokyakuCode = 1;
        ASSERT_TRUE(pf_DataGet(1));
        g_Kokyaku.勤務先名 = u("前の勤務先");
        g_Kokyaku.Memo = u("前のメモ");
        g_Kokyaku.工賃単価 = 9000;
        g_Kokyaku.部品割引率 = 5;
        g_Kokyaku.請求残高 = 100;
        ASSERT_TRUE(read());
        EXPECT_EQ(fieldsOf(g_Kokyaku), fieldsOf(expected));
    }
    EXPECT_EQ(g_KokyakuCode, 60);
}

TEST_F(KokyakuRecord, CheckDataMatchesExactNameEvenWithApostrophe) {
    EXPECT_TRUE(pf_CheckData(u("O'Brien商事"), 0));
    EXPECT_EQ(g_KokyakuCode, 5);
    EXPECT_EQ(g_Kokyaku.郵便番号, u("567-8901"));
    EXPECT_FALSE(pf_CheckData(u("山田"), 0));  // not a part of a name
    EXPECT_FALSE(pf_CheckData(u("%"), 0));
    EXPECT_TRUE(folder->prompts().isEmpty());

    EXPECT_FALSE(pf_CheckData(u("山田太郎"), 1));
    EXPECT_EQ(folder->prompts(), QStringList{u("pf_CheckData_Err:データ読み込みができません")});
}

TEST_F(KokyakuRecord, NextCodeIsNeverADeletedOrReferencedCode) {
    ASSERT_TRUE(ps_NewKokyakuCode());
    EXPECT_EQ(g_MaxKokyakuCode, 10);
    EXPECT_EQ(g_KokyakuCode, 11);

    // Deleting the customer with the highest code does not free the code.
    folder->answer(vbYes);
    ASSERT_TRUE(pf_KokyakuDelete(10));
    ASSERT_TRUE(ps_NewKokyakuCode());
    EXPECT_EQ(g_MaxKokyakuCode, 10);
    EXPECT_EQ(g_KokyakuCode, 11);

    // A slip left by a customer deleted before the mark existed still holds its code.
    folder->db().execute(u("CREATE TABLE IF NOT EXISTS 請求合計マスター (伝票番号 INTEGER, 顧客コード INTEGER)"));
    folder->db().execute(u("INSERT INTO 請求合計マスター (伝票番号, 顧客コード) VALUES (1, 14)"));
    ASSERT_TRUE(ps_NewKokyakuCode());
    EXPECT_EQ(g_KokyakuCode, 15);
}

// Where a code can live: every table of the shop's database with a customer code (found from the
// schema the program folder is built with), holding a code above every other as a number, as a
// number with a fraction or as a text after its digits. The next code is above it.
TEST_F(KokyakuRecord, NextCodeIsAboveACodeInAnyTable) {
    struct Form {
        const char* name;
        QVariant stored;
        qint32 next;
    };
    const Form forms[] = {{"number", 5000, 5001}, {"fraction", 6000.5, 6001}, {"text", u("7000号"), 7001}};
    const QStringList codeColumns = {u("顧客コード"), u("顧客ID"), u("最終コード")};
    for (const tavro::schema::Table& t : tavro::schema::tables()) {
        if (t.database != u("Tavro.mdb")) continue;
        for (const tavro::schema::Column& c : t.columns) {
            if (!codeColumns.contains(c.name)) continue;
            for (const Form& f : forms) {
                // The customer table's key holds whole numbers only.
                if (t.name == u("顧客マスター") && f.stored.typeId() != QMetaType::Int) continue;
                SCOPED_TRACE((t.name + u'.' + c.name + u' ' + QString::fromLatin1(f.name)).toStdString());
                folder->db().execute(u("INSERT INTO %1 (%2) VALUES (?)").arg(t.name, c.name), {f.stored});
                ASSERT_TRUE(ps_NewKokyakuCode());
                EXPECT_EQ(g_KokyakuCode, f.next);
                folder->db().execute(u("DELETE FROM %1 WHERE rowid = (SELECT MAX(rowid) FROM %1)").arg(t.name));
            }
        }
    }
}

TEST_F(KokyakuRecord, NextCodeOfAnEmptyTableIsOne) {
    folder->db().execute(u("DELETE FROM 顧客マスター"));
    folder->db().execute(u("DELETE FROM 車両マスター"));
    ASSERT_TRUE(ps_NewKokyakuCode());
    EXPECT_EQ(g_MaxKokyakuCode, 0);
    EXPECT_EQ(g_KokyakuCode, 1);
}

TEST_F(KokyakuRecord, NextCodeFailureIsReportedAndChangesNothing) {
    g_KokyakuCode = 7;
    g_MaxKokyakuCode = 3;
    folder->db().execute(u("ALTER TABLE 顧客マスター RENAME TO 顧客マスター退避"));
    EXPECT_FALSE(ps_NewKokyakuCode());
    EXPECT_EQ(g_KokyakuCode, 7);
    EXPECT_EQ(g_MaxKokyakuCode, 3);
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_TRUE(folder->msgBoxes()[0].prompt.startsWith(u("ps_NewKokyakuCode_Err")));
}

// Yes deletes the customer, its cars and their insurance contracts (no list shows a contract
// without its customer); its slips stay.
TEST_F(KokyakuRecord, DeleteAskedNoChangesNothingYesTakesTheVehiclesAndTheirContracts) {
    folder->db().execute(u("CREATE TABLE IF NOT EXISTS 請求合計マスター (伝票番号 INTEGER, 顧客コード INTEGER)"));
    folder->db().execute(u("INSERT INTO 請求合計マスター (伝票番号, 顧客コード) VALUES (1, 1)"));
    folder->db().execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 証券番号) VALUES (5, 1, 11, 'A5'), (6, 1, 12, 'A6'), (7, 2, 21, 'B7')"));

    folder->answer(vbNo);
    EXPECT_FALSE(pf_KokyakuDelete(1));
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    // The question names the customer it deletes.
    EXPECT_EQ(folder->msgBoxes()[0].prompt, u("顧客と顧客保有車輌全部を削除しますか？\r\n\r\n顧客コード 1　山田太郎"));
    EXPECT_EQ(folder->msgBoxes()[0].title, u("削除確認"));
    EXPECT_EQ(folder->msgBoxes()[0].buttons, tavro::vbYesNo | tavro::vbDefaultButton2);  // Enter keeps the customer
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険"), 3);

    folder->answer(vbYes);
    EXPECT_TRUE(pf_KokyakuDelete(1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = 2"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 請求合計マスター WHERE 顧客コード = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険 WHERE 顧客ID = 1 OR 車両ID IN (11, 12)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険 WHERE ID = 7"), 1);

    // A customer with both names is named by both.
    folder->answer(vbNo);
    EXPECT_FALSE(pf_KokyakuDelete(2));
    EXPECT_EQ(folder->msgBoxes().last().prompt,
              u("顧客と顧客保有車輌全部を削除しますか？\r\n\r\n顧客コード 2　（株）山本商会　山本花子"));

    // A code without a row: that is said, nothing is asked, deleted or marked as used.
    folder->clearMsgBoxes();
    folder->answer(vbYes);
    EXPECT_FALSE(pf_KokyakuDelete(404));
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_EQ(folder->msgBoxes()[0].prompt, u("顧客コード 404 の顧客は登録されていません。\r\n削除するものはありません。"));
    EXPECT_EQ(folder->msgBoxes()[0].buttons, tavro::vbOKOnly | tavro::vbExclamation);
    ASSERT_TRUE(ps_NewKokyakuCode());
    EXPECT_LT(g_KokyakuCode, 404);
}

TEST_F(KokyakuRecord, FailedDeleteRollsBackAndIsReported) {
    folder->db().execute(u("CREATE TRIGGER 車両削除禁止 BEFORE DELETE ON 車両マスター BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    folder->answer(vbYes);
    EXPECT_FALSE(pf_KokyakuDelete(1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = 1"), 2);
    ASSERT_EQ(folder->msgBoxes().size(), 2);
    EXPECT_TRUE(folder->msgBoxes()[1].prompt.startsWith(u("pf_KokyakuDelete_Err")));
    // Nothing was marked either: the next code is as before.
    ASSERT_TRUE(ps_NewKokyakuCode());
    EXPECT_EQ(g_KokyakuCode, 11);
}

}  // namespace

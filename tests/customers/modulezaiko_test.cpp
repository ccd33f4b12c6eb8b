/*
 * Exercises the stock module's record functions against the program folder's database: vehicle
 * rows in T_在庫車両, supplier rows in T_仕入先, photo rows in T_車両写真 and link rows in D_在庫車両LINK. Every
 * function reads from or writes into shared globals (g_ZaikoSyaryo, g_ZaikoSiire, g_ZaikoPhoto,
 * g_ZaikoLink, g_Kokyaku and the ID globals). Each test therefore primes those globals, calls a
 * function, and then checks both the stored columns and what was read back into the globals. The
 * folder answers message boxes from a queue and records every prompt, so tests can assert which
 * boxes appeared and which button was taken.
 */
#include "common/vehicle_stock.h"
#include "customers/kokyaku.h"
#include "customers/modulezaiko.h"
#include "support/programfolder_fixture.h"

#include <QDate>

namespace {

using tavro::vbCancel;
using tavro::vbNo;
using tavro::vbYes;

// Turns a UTF-8 literal into a QString; every Japanese table, column and value in these tests
// passes through it.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The full text of the database-failure box, compared whole against the recorded prompts in
// HighestKeys.
const QString kDbBox = u("ﾃﾞｰﾀﾍﾞｰｽが存在していません！もしくはﾃﾞｰﾀﾍﾞｰｽが壊れている可能性があります！\r\n"
                         "安全の為ｼｽﾃﾑを終了します！");

// Gives each test a fresh program folder with its database, and resets every stock global before
// the test runs.
class StockModule : public tavro::test::ProgramFolderTest {
protected:
    // The base SetUp runs first so the folder and its database exist before any global is touched.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The records are globals, so values left by an earlier test would leak into this one
        // without these resets.
        g_ZaikoSyaryo = {};
        g_ZaikoLink = {};
        g_ZaikoPhoto = {};
        g_ZaikoSiire = {};
        // Zeroing the three ID globals matters because the Check and Find tests detect a match
        // only by an ID changing from its primed value.
        g_ZaikoSiireID = g_ZaikoSyaryoID = g_ZaikoLID = 0;
        pus_ClearKokyaku();
    }
    // Runs a single-value query with optional bound parameters on the folder database; text()
    // converts the result to a string for comparison.
    QVariant cell(const char* sql, const QVariantList& binds = {}) { return folder->db().scalar(u(sql), binds); }
    QString text(const char* sql, const QVariantList& binds = {}) { return cell(sql, binds).toString(); }

    // A stock vehicle with plate "品川500あ" 1234 stored under ID 7 for supplier 3.
    void storeVehicle(const char* upper = "品川500あ") {
        // The vehicle is stored under 7 and the supplier under 3; the first test expects 3 back in
        // the row's 顧客ID column.
        g_ZaikoSyaryoID = 7;
        g_ZaikoSiireID = 3;
        // The full plate text and its split parts are set separately; Check later matches on the
        // upper part and the lower number.
        g_ZaikoSyaryo.登録番号 = u("品川500あ 1234");
        g_ZaikoSyaryo.登録番号上桁 = u(upper);
        g_ZaikoSyaryo.登録番号下桁 = 1234;
        g_ZaikoSyaryo.車名 = u("ﾄﾖﾀ");
        g_ZaikoSyaryo.車名CD = 12;
        // A null type is stored as a single blank, as the first test checks.
        g_ZaikoSyaryo.型式2 = QString();
        g_ZaikoSyaryo.排気量 = 1500;
        g_ZaikoSyaryo.後々軸重 = 410;
        // An empty expiry is stored as a blank, and a later edit with no date keeps whatever
        // expiry is already stored.
        g_ZaikoSyaryo.車検満了 = QString();
        // The phone number and workplace come from g_Kokyaku, not g_ZaikoSyaryo; the workplace
        // reaches the row's 勤務先 column.
        g_Kokyaku.電話番号 = u("03-1111-2222");
        g_Kokyaku.勤務先名 = u("山田商店");
        // ASSERT inside a helper returns only from the helper, but gtest still records the fatal
        // failure against the calling test.
        ASSERT_TRUE(puf_Zai_車両Add());
    }
    void storeSupplier(qint32 id, const char* name, const char* kana) {
        // Clears g_Kokyaku first so fields from a supplier stored earlier cannot carry over into
        // this one.
        pus_ClearKokyaku();
        g_ZaikoSiireID = id;
        g_Kokyaku.顧客名 = u(name);
        g_Kokyaku.カナ呼び名 = u(kana);
        g_Kokyaku.住所1 = u("東京都港区1-2-3");
        // The bank fields and intake kind go in through g_ZaikoSiire, the name and address through
        // g_Kokyaku.
        g_ZaikoSiire.入庫区分ID = 2;
        g_ZaikoSiire.振込み銀行 = u("みずほ");
        g_ZaikoSiire.振込み口座区分 = 1;
        ASSERT_TRUE(puf_Zai_顧客Add());
    }
};

TEST_F(StockModule, VehicleRowsStoreBlankAppendedAndReadBackTrimmed) {
    storeVehicle();
    // Text is stored with one blank appended: "品川500あ" becomes "品川500あ ", and DataGet trims the
    // blank again.
    EXPECT_EQ(text("SELECT 登録番号上桁 FROM T_在庫車両 WHERE 車両ID = 7"), u("品川500あ "));
    // Null or empty text is stored as a single blank rather than as an empty string or NULL.
    EXPECT_EQ(text("SELECT 型式2 FROM T_在庫車両 WHERE 車両ID = 7"), u(" "));
    EXPECT_EQ(text("SELECT 車検満了 FROM T_在庫車両 WHERE 車両ID = 7"), u(" "));  // no date: a blank
    // The supplier ID global is written as the vehicle row's 顧客ID.
    EXPECT_EQ(cell("SELECT 顧客ID FROM T_在庫車両 WHERE 車両ID = 7").toInt(), 3);
    EXPECT_EQ(text("SELECT 勤務先 FROM T_在庫車両 WHERE 車両ID = 7"), u("山田商店 "));

    // An edit with no date leaves the stored expiry; one with a date writes it.
    folder->db().execute(u("UPDATE T_在庫車両 SET 車検満了 = '2027/03/31' WHERE 車両ID = 7"));
    // Only the name changes here; because 車検満了 is still empty, the edit must leave the stored
    // expiry alone.
    g_ZaikoSyaryo.車名 = u("ﾆｯｻﾝ");
    ASSERT_TRUE(puf_Zai_車両Edit(7));
    EXPECT_EQ(text("SELECT 車検満了 FROM T_在庫車両 WHERE 車両ID = 7"), u("2027/03/31"));
    // A QDate is written as year/month/day with a zero-padded month and day, as the next check
    // shows.
    g_ZaikoSyaryo.車検満了 = QDate(2028, 1, 5);
    ASSERT_TRUE(puf_Zai_車両Edit(7));
    EXPECT_EQ(text("SELECT 車検満了 FROM T_在庫車両 WHERE 車両ID = 7"), u("2028/01/05"));

    // The record is cleared, then 管理番号 gets a marker value to prove that DataGet does not
    // overwrite fields it does not read.
    g_ZaikoSyaryo = {};
    g_ZaikoSyaryo.管理番号 = u("keep");
    ASSERT_TRUE(puf_Zai_車両DataGet(7));
    EXPECT_EQ(g_ZaikoSyaryo.車名, u("ﾆｯｻﾝ"));
    // The trailing blank added on store is trimmed on read.
    EXPECT_EQ(g_ZaikoSyaryo.登録番号上桁, u("品川500あ"));
    EXPECT_EQ(g_ZaikoSyaryo.登録番号下桁, 1234);
    EXPECT_EQ(g_ZaikoSyaryo.後々軸重, 410);
    // The vehicle read gives the expiry back as text, whereas the link read in
    // LinkRowsRoundTripAndKeepTheExpiry gives a QDate.
    EXPECT_EQ(g_ZaikoSyaryo.車検満了, QVariant(u("2028/01/05")));
    EXPECT_EQ(g_ZaikoSyaryo.管理番号, u("keep"));  // not read

    // Unknown IDs: false, no box, nothing changed.
    EXPECT_FALSE(puf_Zai_車両Edit(99));
    // An unknown ID makes both Edit and DataGet return false without showing a message box.
    EXPECT_FALSE(puf_Zai_車両DataGet(99));
    EXPECT_TRUE(folder->prompts().isEmpty());
    EXPECT_EQ(puf_GetMax車両ID(), 7);
    // Del returns true whether or not a row matched, so a second delete of the same ID still
    // succeeds.
    EXPECT_TRUE(puf_Zai_車両Del(7));
    EXPECT_TRUE(puf_Zai_車両Del(7));  // no row: still true
    // The maximum vehicle ID of an empty table is 0.
    EXPECT_EQ(puf_GetMax車両ID(), 0);
}

TEST_F(StockModule, SupplierRowsRoundTripAndAreFoundByStoredNames) {
    // The apostrophe in the name checks that the value survives both storing and the name lookup.
    storeSupplier(4, "O'Brien商事", "ｵﾌﾞﾗｲｴﾝ");
    storeSupplier(9, "山本商会", "ﾔﾏﾓﾄ");
    // 名前1 holds the customer name with a blank appended, and the unset 名前2 holds a single blank.
    EXPECT_EQ(text("SELECT 名前1 FROM T_仕入先 WHERE ID = 4"), u("O'Brien商事 "));
    EXPECT_EQ(text("SELECT 名前2 FROM T_仕入先 WHERE ID = 4"), u(" "));
    // The maximum over IDs 4 and 9 is 9.
    EXPECT_EQ(puf_GetMax仕入先ID(), 9);

    // The mode picks which stored field Find matches: mode 0 matches the name and mode 1 the kana
    // reading. Mode 2 with empty text still finds ID 4.
    struct Case {
        qint16 mode;
        const char* text;
        bool found;
        qint32 id;
    } cases[] = {{0, "O'Brien商事", true, 4}, {1, "ﾔﾏﾓﾄ", true, 9}, {0, "ﾔﾏﾓﾄ", false, 0}, {2, "", true, 4}};
    for (const Case& c : cases) {
        // Clearing g_Kokyaku and the ID before each call means a match can only show itself by
        // setting the ID.
        pus_ClearKokyaku();
        g_ZaikoSiireID = 0;
        // Streaming the mode and text makes a failing case name itself in the report.
        EXPECT_EQ(puf_Zai_顧客Find(c.mode, u(c.text)), c.found) << c.mode << c.text;
        EXPECT_EQ(g_ZaikoSiireID, c.id) << c.mode << c.text;
    }
    // No Find, whether it matched or not, raised a box.
    EXPECT_TRUE(folder->prompts().isEmpty());

    pus_ClearKokyaku();
    g_ZaikoSiire = {};
    // DataGet fills g_Kokyaku, g_ZaikoSiire and the supplier ID global from one stored row.
    ASSERT_TRUE(puf_Zai_顧客DataGet(9));
    EXPECT_EQ(g_ZaikoSiireID, 9);
    EXPECT_EQ(g_Kokyaku.顧客名, u("山本商会"));
    EXPECT_EQ(g_Kokyaku.住所1, u("東京都港区1-2-3"));
    EXPECT_EQ(g_ZaikoSiire.振込み銀行, u("みずほ"));
    EXPECT_EQ(g_ZaikoSiire.入庫区分ID, 2);

    g_Kokyaku.顧客名 = u("山本商会本店");
    // The edit writes the changed g_Kokyaku name back, again with a blank appended.
    ASSERT_TRUE(puf_Zai_顧客edit(9));
    EXPECT_EQ(text("SELECT 名前1 FROM T_仕入先 WHERE ID = 9"), u("山本商会本店 "));
    // Editing an ID that has no row fails.
    EXPECT_FALSE(puf_Zai_顧客edit(50));
    EXPECT_TRUE(puf_Zai_顧客Del(9));
    // After a delete, the row can no longer be read.
    EXPECT_FALSE(puf_Zai_顧客DataGet(9));
}

TEST_F(StockModule, ChecksAskAndFillByTheAnswer) {
    storeVehicle();
    storeSupplier(4, "O'Brien商事", "ｵﾌﾞﾗｲｴﾝ");
    // The shared closing lines of both duplicate prompts; Yes registers anew with the contents
    // copied, and No refers to the existing entry.
    const QString tail = u("\r\n新規に登録しますか？\r\n項目内容を転記して登録する場合「はい」を、\r\n"
                           "項目内容転記参照の場合「いいえ」を選択して\r\nください。");
    // Per answer: Check's return value, the two IDs afterwards (primed to 100 and 200), and
    // whether the stored values were copied into the globals.
    struct Case {
        int answer;
        bool result;
        qint32 siireId, syaryoId;  // after the check (set to 100 / 200 before)
        bool filled;
    } cases[] = {{vbYes, true, 100, 200, true},
                 {vbNo, true, 100, 7, true},
                 {vbCancel, false, 100, 200, false},
                 {tavro::test::ProgramFolder::kEnter, false, 100, 200, false}};  // Enter: Cancel
    for (const Case& c : cases) {
        g_ZaikoSiireID = 100;
        g_ZaikoSyaryoID = 200;
        // The name is cleared so that a copied-in value can be seen.
        g_ZaikoSyaryo.車名.clear();
        folder->clearMsgBoxes();
        // Exactly one answer is queued, since each Check asks one question.
        folder->answer(c.answer);
        // The upper part is given with leading and trailing blanks and still matches, so it is
        // trimmed before the lookup.
        EXPECT_EQ(puf_Zai_車両Check(u("  品川500あ "), 1234), c.result) << c.answer;
        EXPECT_EQ(g_ZaikoSiireID, c.siireId) << c.answer;
        // Only No sets the vehicle ID to the stored 7; Yes copies the values but keeps the IDs for
        // a new registration.
        EXPECT_EQ(g_ZaikoSyaryoID, c.syaryoId) << c.answer;
        EXPECT_EQ(g_ZaikoSyaryo.車名, c.filled ? u("ﾄﾖﾀ") : QString()) << c.answer;
        ASSERT_EQ(folder->msgBoxes().size(), 1);
        EXPECT_EQ(folder->msgBoxes()[0].prompt, u("品川500あ 1234 は既に登録されています。") + tail);
        // The box offers Yes, No and Cancel with the exclamation icon and Cancel as the default.
        EXPECT_EQ(folder->msgBoxes()[0].buttons, tavro::vbYesNoCancel | tavro::vbExclamation | tavro::vbDefaultButton3);
    }
    for (const Case& c : cases) {
        g_ZaikoSiireID = 100;
        pus_ClearKokyaku();
        folder->clearMsgBoxes();
        folder->answer(c.answer);
        EXPECT_EQ(puf_Zai_顧客Check(u(" O'Brien商事 ")), c.result) << c.answer;
        // Only No moves the supplier ID to the stored 4; Yes copies the kana but keeps 100.
        EXPECT_EQ(g_ZaikoSiireID, c.answer == vbNo ? 4 : 100) << c.answer;
        EXPECT_EQ(g_Kokyaku.カナ呼び名, c.filled ? u("ｵﾌﾞﾗｲｴﾝ") : QString()) << c.answer;
        // The prompt shows the trimmed name followed by さん.
        EXPECT_EQ(folder->prompts(), QStringList{u("O'Brien商事 さんは既に登録されています。") + tail});
    }
    folder->clearMsgBoxes();
    // A different lower number, or a name that is only a prefix of a stored one, is no match:
    // Check returns false and asks nothing.
    EXPECT_FALSE(puf_Zai_車両Check(u("品川500あ"), 1235));
    EXPECT_FALSE(puf_Zai_顧客Check(u("O'Brien")));
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(StockModule, PhotoRowsTakeNewIdsAndBlankEmptySlots) {
    // With no row for vehicle 5, the file-name read returns a single blank.
    EXPECT_EQ(puf_Get写真FNM(5), u(" "));
    // DataChek reports whether a photo row exists for the vehicle number.
    EXPECT_FALSE(puf_写真DataChek(5));
    EXPECT_EQ(puf_GetLast写真ID(), 0);

    // Name null, nickname all blanks, first file name padded: the next checks show how each kind
    // of value is stored.
    g_ZaikoPhoto.車名CD = 3;
    g_ZaikoPhoto.車名 = QString();
    g_ZaikoPhoto.愛称 = u("   ");
    g_ZaikoPhoto.PFN[1] = u(" car1.jpg ");
    // Two vehicle numbers each get a new row; their IDs count up from 1, so 5 gets 1 and 6 gets 2.
    ASSERT_TRUE(puf_写真DataAddEdit(5));
    ASSERT_TRUE(puf_写真DataAddEdit(6));
    EXPECT_EQ(text("SELECT 車名 FROM T_車両写真 WHERE 車両NO = 5"), u(" "));
    // A nickname of blanks is stored as an empty string, while a null name becomes a single blank.
    EXPECT_EQ(text("SELECT 愛称 FROM T_車両写真 WHERE 車両NO = 5"), u(""));
    // File names are trimmed before they are stored.
    EXPECT_EQ(text("SELECT PFN1 FROM T_車両写真 WHERE 車両NO = 5"), u("car1.jpg"));
    // An empty slot is stored as a single blank.
    EXPECT_EQ(text("SELECT PFN2 FROM T_車両写真 WHERE 車両NO = 5"), u(" "));
    EXPECT_EQ(puf_GetLast写真ID(), 2);

    g_ZaikoPhoto.PFN[1] = QString();
    // A second AddEdit for an existing vehicle number updates that row, so the row count stays 2
    // and ID 1 is kept.
    ASSERT_TRUE(puf_写真DataAddEdit(5));  // edits the row, keeps its ID
    EXPECT_EQ(cell("SELECT COUNT(*) FROM T_車両写真").toInt(), 2);
    EXPECT_EQ(cell("SELECT ID FROM T_車両写真 WHERE 車両NO = 5").toInt(), 1);
    // With the row present but slot 1 blank, the read returns the trimmed blank "", unlike the " "
    // returned when no row exists.
    EXPECT_EQ(puf_Get写真FNM(5), u(""));  // the blank of an empty slot
    // DataChek is true even though the row now holds no file name.
    EXPECT_TRUE(puf_写真DataChek(5));

    g_ZaikoPhoto = {};
    ASSERT_TRUE(puf_写真DataGet(6));
    EXPECT_EQ(g_ZaikoPhoto.車名CD, 3);
    // The file name of vehicle 6 was stored trimmed, and an empty slot reads back as "".
    EXPECT_EQ(g_ZaikoPhoto.PFN[1], u("car1.jpg"));
    EXPECT_EQ(g_ZaikoPhoto.PFN[6], u(""));
    EXPECT_TRUE(puf_写真DataDel(6));
    // After the delete, the read fails.
    EXPECT_FALSE(puf_写真DataGet(6));
}

TEST_F(StockModule, LinkRowsRoundTripAndKeepTheExpiry) {
    // Link 1 ties supplier 4 and vehicle 7; the values of the other globals are copied into the
    // link row when it is inserted.
    g_ZaikoLID = 1;
    g_ZaikoSiireID = 4;
    g_ZaikoSyaryoID = 7;
    g_ZaikoLink.在庫区分 = 2;
    g_ZaikoLink.登録日 = u("2026/04/01");
    g_ZaikoLink.価格 = u("980000");
    g_ZaikoLink.メーカー名 = 15;
    // Slot 10 of the equipment flags is set so its round trip can be checked.
    g_ZaikoLink.装備[10] = 1;
    g_ZaikoLink.展示場所 = u("第2展示場");
    g_ZaikoSyaryo.車検満了 = u("2027/03/31");
    g_ZaikoSyaryo.愛称 = u("カローラ");
    g_ZaikoSyaryo.登録番号下桁 = 1234;
    g_ZaikoSyaryo.車名CD = 33;
    g_Kokyaku.顧客名 = u("山本商会");
    // The photo ID global is stored as the link's 写真ID.
    g_ZaikoPhoto.写真ID = 5;
    ASSERT_TRUE(puf_在庫車両LINKAdd());
    g_ZaikoLID = 2;
    g_ZaikoSyaryo.車検満了 = QString();
    // The second link has no expiry, to show how a blank is stored.
    ASSERT_TRUE(puf_在庫車両LINKAdd());

    // CD is assigned on insert, so the second row gets 2.
    EXPECT_EQ(cell("SELECT CD FROM D_在庫車両LINK WHERE LID = 2").toInt(), 2);  // numbered on insert
    EXPECT_EQ(text("SELECT 登録日 FROM D_在庫車両LINK WHERE LID = 1"), u("2026/04/01"));
    // The expiry text is stored with a blank appended, and an empty one as a blank alone.
    EXPECT_EQ(text("SELECT 車検満了日 FROM D_在庫車両LINK WHERE LID = 1"), u("2027/03/31 "));
    EXPECT_EQ(text("SELECT 車検満了日 FROM D_在庫車両LINK WHERE LID = 2"), u(" "));
    // The staff field was never set, so it holds a blank.
    EXPECT_EQ(text("SELECT 担当者 FROM D_在庫車両LINK WHERE LID = 1"), u(" "));
    // On insert, メーカー名 comes from the link's own メーカー名 (15).
    EXPECT_EQ(cell("SELECT メーカー名 FROM D_在庫車両LINK WHERE LID = 1").toInt(), 15);
    EXPECT_EQ(cell("SELECT 写真ID FROM D_在庫車両LINK WHERE LID = 1").toInt(), 5);

    // Read, edit, read: the expiry stays as stored, read as its date.
    g_ZaikoSyaryo = {};
    g_ZaikoLink = {};
    // The second argument has to match the stored 在庫区分 2: 3 fails, 2 reads, and 0 also reads these
    // rows.
    EXPECT_FALSE(puf_在庫車両DataGet(1, 3));
    ASSERT_TRUE(puf_在庫車両DataGet(1, 2));
    // The link read gives the expiry as a QDate, unlike the vehicle read.
    EXPECT_EQ(g_ZaikoSyaryo.車検満了, QVariant(QDate(2027, 3, 31)));
    EXPECT_EQ(g_ZaikoSyaryoID, 7);
    EXPECT_EQ(g_ZaikoLink.LID, 1);
    EXPECT_EQ(g_ZaikoLink.展示場所, u("第2展示場"));
    EXPECT_EQ(g_ZaikoLink.装備[10], 1);
    EXPECT_EQ(g_ZaikoLink.登録日, u("2026/04/01"));
    EXPECT_EQ(g_ZaikoLink.価格, u("980000"));
    // 車名 receives the text of the stored maker code, not a car name.
    EXPECT_EQ(g_ZaikoSyaryo.車名, u("15"));  // the maker code's text
    EXPECT_EQ(g_ZaikoSyaryo.愛称, u("カローラ"));
    EXPECT_EQ(g_ZaikoSyaryo.登録番号下桁, 1234);
    EXPECT_EQ(g_Kokyaku.顧客名, u("山本商会"));
    // The edit writes 車名CD into メーカー名, so 33 replaces the 15 stored on insert.
    g_ZaikoSyaryo.車名CD = 33;
    ASSERT_TRUE(puf_在庫車両LINKEdit(1));
    EXPECT_EQ(text("SELECT 車検満了日 FROM D_在庫車両LINK WHERE CD = 1"), u("2027/03/31 "));
    // Read values are trimmed before being written again, so the trailing blank never piles up
    // into two.
    EXPECT_EQ(text("SELECT 価格 FROM D_在庫車両LINK WHERE CD = 1"), u("980000 "));  // one blank, not two
    EXPECT_EQ(cell("SELECT メーカー名 FROM D_在庫車両LINK WHERE CD = 1").toInt(), 33);

    ASSERT_TRUE(puf_在庫車両DataGet(2, 0));
    // A blank expiry reads back as an empty QString, not as a null QVariant.
    EXPECT_EQ(g_ZaikoSyaryo.車検満了, QVariant(QString()));  // a blank: an empty text, not Null
    ASSERT_TRUE(puf_在庫車両LINKEdit(2));
    // Writing that empty expiry back stores a single blank again.
    EXPECT_EQ(text("SELECT 車検満了日 FROM D_在庫車両LINK WHERE CD = 2"), u(" "));

    folder->db().execute(u("UPDATE D_在庫車両LINK SET メーカー名 = NULL WHERE CD = 2"));
    ASSERT_TRUE(puf_在庫車両DataGet(2, 0));
    // A NULL maker code reads as the text "0".
    EXPECT_EQ(g_ZaikoSyaryo.車名, u("0"));
    // Editing an unknown CD fails without a prompt.
    EXPECT_FALSE(puf_在庫車両LINKEdit(9));
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(StockModule, LinkDeleteRenumbersTheRest) {
    struct Case {
        QList<int> before;
        int removed;
        // The old LIDs in their new order; the new LID of each is its position, counted from 1.
        QList<int> after;  // the old LIDs in their new order, as new LID = position
        bool result;
    } cases[] = {{{1, 2, 3, 4, 5}, 3, {1, 2, 4, 5}, true},
                 {{1, 2, 3, 4, 5}, 1, {2, 3, 4, 5}, true},
                 {{2, 3}, 1, {2, 3}, true},  // no such row: the rest renumbered all the same
                 {{1}, 1, {}, false},         // the only row: gone, and False
                 {{}, 1, {}, false}};
    for (const Case& c : cases) {
        folder->db().execute(u("DELETE FROM D_在庫車両LINK"));
        for (int lid : c.before)
            folder->db().execute(u("INSERT INTO D_在庫車両LINK (CD, LID, 車両ID) VALUES (?, ?, ?)"), {lid, lid, lid * 10});
        // Del returns true while rows remain and false once the table is empty, whether or not a
        // row was removed.
        EXPECT_EQ(puf_在庫車両LINKDel(c.removed), c.result);
        tavro::Recordset rs = folder->db().query(u("SELECT LID, 車両ID FROM D_在庫車両LINK ORDER BY LID"));
        QList<int> lids, old;
        for (; !rs.eof(); rs.moveNext()) {
            lids << rs[u("LID")].toInt();
            // Dividing by 10 recovers the original LID, e.g. 40 gives 4.
            old << rs[u("車両ID")].toInt() / 10;
        }
        EXPECT_EQ(old, c.after) << c.removed;
        QList<int> expected;
        // After renumbering the LIDs must run 1..n with no gaps.
        for (int i = 1; i <= c.after.size(); ++i) expected << i;
        EXPECT_EQ(lids, expected) << c.removed;
    }
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(StockModule, HighestKeys) {
    EXPECT_EQ(puf_GetMax車両ID(), 0);
    EXPECT_EQ(puf_GetMax仕入先ID(), 0);
    EXPECT_EQ(puf_GetMaxLID(), 0);
    // On an empty table every maximum reads 0, with no prompt.
    EXPECT_EQ(puf_GetMaxLIDInt(), 0);
    EXPECT_TRUE(folder->prompts().isEmpty());

    folder->db().execute(u("INSERT INTO D_在庫車両LINK (CD, LID) VALUES (1, 12), (2, 40000), (3, 7)"));
    // The plain maximum returns 40000 without any box.
    EXPECT_EQ(puf_GetMaxLID(), 40000);
    EXPECT_TRUE(folder->prompts().isEmpty());
    // 40000 is above 32767, the largest 16-bit signed value; with it in the table the Int variant
    // returns 0 and shows the database box once.
    EXPECT_EQ(puf_GetMaxLIDInt(), 0);
    EXPECT_EQ(folder->prompts(), QStringList{kDbBox});
}

TEST_F(StockModule, RuleRNullFailsTheReadWithItsBoxKeepingEarlierFields) {
    // Every column before 入庫区分 holds a value and 入庫区分 is NULL, so the read stops at that field.
    folder->db().execute(u("INSERT INTO D_在庫車両LINK (CD, LID, 車両ID, 仕入先ID, 在庫区分, 入庫区分) VALUES (1, 1, 7, 4, 2, NULL)"));
    // Sentinel values show which link fields the failed read left unchanged.
    g_ZaikoLink.入庫区分 = 9;
    g_ZaikoLink.新古区分 = 8;
    EXPECT_FALSE(puf_在庫車両DataGet(1, 0));
    // The read fails with its own error box and no other.
    EXPECT_EQ(folder->prompts(), QStringList{u("puf_在庫車両DataGet_err！")});
    // Fields read before the NULL were already stored into the globals.
    EXPECT_EQ(g_ZaikoSyaryoID, 7);  // read before the failure
    EXPECT_EQ(g_ZaikoSiireID, 4);
    EXPECT_EQ(g_ZaikoLink.在庫区分, 2);
    // Neither the NULL field nor anything read after it is overwritten.
    EXPECT_EQ(g_ZaikoLink.入庫区分, 9);  // the failing field and the rest as they were
    EXPECT_EQ(g_ZaikoLink.新古区分, 8);
}

}  // namespace

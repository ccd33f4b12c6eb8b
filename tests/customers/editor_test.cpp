// The customer editor used as a shop does: a new customer typed in, saved, found again; edits,
// clearing, deleting, switching customers and a save that cannot be written.
#include "editor_support.h"

#include "common/frmyubin.h"
#include "common/vbvalue.h"
#include "shell/postalcode.h"
#include "customers/kokyakuwindow.h"
#include "platform/appfolder.h"
#include "platform/database.h"
#include "support/showntext.h"
#include "support/storedelsewhere.h"

#include <QClipboard>

#include <functional>

using editor_test::EditorTest;
using editor_test::whenModal;

namespace {

const QString kDone = QStringLiteral("データ登録・修正を完了しました。");

TEST_F(EditorTest, NewCustomerTypedSavedAndFoundAgain) {
    openNew();
    ASSERT_NE(editor->FuriGana1, nullptr);
    EXPECT_EQ(g_KokyakuCode, 1);
    EXPECT_EQ(g_KokyakuActive, 1);
    EXPECT_TRUE(editor->isNewCustomer());

    // The name through the input method: the reading follows.
    nameBox()->setFocus(Qt::MouseFocusReason);
    editor_test::replayIme(nameBox(), QStringLiteral("yamada-tarou.jsonl"));
    EXPECT_EQ(editor->nameText(), QStringLiteral("山田太郎"));
    EXPECT_EQ(readingBox()->text(), QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ"));
    readingBox()->setFocus(Qt::TabFocusReason);
    enter();  // reading box → second name line; the billing name follows the name
    EXPECT_EQ(focused(), QStringLiteral("txt氏名2"));
    EXPECT_EQ(editor->txt請求先[0]->text(), QStringLiteral("山田太郎"));

    type(editor->txt氏名2, QStringLiteral("山田花子"));
    type(editor->TEL1, QStringLiteral("0312345678"));
    enter();
    EXPECT_EQ(editor->TEL1->text(), QStringLiteral("031-234-5678"));
    EXPECT_EQ(editor->txt請求先[2]->text(), QStringLiteral("031-234-5678"));
    type(editor->KEITAI, QStringLiteral("09012345678"));
    leave();
    EXPECT_EQ(editor->KEITAI->text(), QStringLiteral("090-1234-5678"));
    editor->SEX->setCurrentIndex(editor->SEX->findText(QStringLiteral("女")));

    // Address by code: Enter in the second postal box looks it up and moves to the address.
    type(editor->YUBIN1, QStringLiteral("100"));
    type(editor->YUBIN2, QStringLiteral("0001"));
    enter();
    EXPECT_EQ(focused(), QStringLiteral("Text4"));
    EXPECT_EQ(editor->Text4->text(), QStringLiteral("東京都千代田区千代田"));
    EXPECT_EQ(editor->txt請求先[1]->text(), QStringLiteral("100-0001"));
    QTest::keyClick(editor->Text4, Qt::Key_End);
    keys(editor->Text4, QStringLiteral("1-1"));  // the box holds 20 Shift-JIS bytes: typing stops
    EXPECT_EQ(editor->Text4->text(), QStringLiteral("東京都千代田区千代田"));
    enter();
    EXPECT_EQ(editor->txt請求先[3]->text(), QStringLiteral("東京都千代田区千代田"));
    keys(editor->Text3, QStringLiteral("千代田ビル"));
    enter();

    // Birthday by era: no Western year → the era list, then era year, month and day.
    EXPECT_EQ(focused(), QStringLiteral("txt_SEIREKI"));
    enter();
    EXPECT_EQ(focused(), QStringLiteral("cbo_NENGO"));
    editor->cbo_NENGO->setCurrentIndex(editor->cbo_NENGO->findText(QStringLiteral("昭和")));
    enter();
    EXPECT_EQ(focused(), QStringLiteral("txt_NEN"));
    keys(editor->txt_NEN, QStringLiteral("55"));
    enter();
    EXPECT_EQ(editor->txt_SEIREKI->text(), QStringLiteral("1980"));
    keys(editor->txt_TUKI, QStringLiteral("4"));
    enter();
    keys(editor->txt_HI, QStringLiteral("2"));
    enter();
    EXPECT_EQ(editor->MAN->text(), QStringLiteral("45"));  // today is 2026-04-01
    EXPECT_EQ(editor->KAZOE->text(), QStringLiteral("47"));

    // Workplace, note, billing settings.
    EXPECT_EQ(focused(), QStringLiteral("txt_KINMU_MEI"));
    keys(editor->txt_KINMU_MEI, QStringLiteral("山田商事"));
    enter();
    keys(editor->txtKIN_TEL, QStringLiteral("0612345678"));
    // The workplace address is not empty, so entering it does not open the postal dialog.
    editor->txtKIN_JYU->setText(QStringLiteral("大阪市北区梅田1"));
    enter();
    EXPECT_EQ(editor->txtKIN_TEL->text(), QStringLiteral("061-234-5678"));
    enter();
    EXPECT_EQ(focused(), QStringLiteral("txt_MEMO"));
    keys(editor->txt_MEMO, QStringLiteral("釣り好き"));
    enter();
    keys(editor->txt請求残高, QStringLiteral("12345"));
    EXPECT_EQ(editor->txt請求残高->text(), QStringLiteral("12,345"));
    enter();
    EXPECT_EQ(focused(), QStringLiteral("Im請求開始日"));
    keys(editor->Im請求開始日, QStringLiteral("R8/4/1"));
    type(editor->txt締日, QStringLiteral("20"));
    type(editor->txtKouTin, QStringLiteral("5000"));
    EXPECT_EQ(editor->txtKouTin->text(), QStringLiteral("5,000"));
    type(editor->txt割引率, QStringLiteral("2.5"));
    leave();
    EXPECT_EQ(editor->Im請求開始日->text(), QStringLiteral("R 08/04/01"));

    editor->Command1->click();
    EXPECT_EQ(folder->prompts(), QStringList{kDone});
    EXPECT_TRUE(editor->Cyancel);
    EXPECT_TRUE(editor->property("Cyancel").toBool());
    EXPECT_FALSE(editor->isChanged());
    editor->close();
    EXPECT_EQ(g_KokyakuActive, 0);
    EXPECT_EQ(g_KokyakuCode, 0);
    EXPECT_EQ(g_SyaryoID, 0);

    // What the row holds.
    EXPECT_EQ(column(1, "顧客名").toString(), QStringLiteral("山田太郎"));
    EXPECT_EQ(column(1, "カナ呼び名").toString(), QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ"));
    EXPECT_EQ(column(1, "郵便番号").toString(), QStringLiteral("100-0001"));
    EXPECT_EQ(column(1, "誕生日").toString(), QStringLiteral("1980/04/02"));
    EXPECT_EQ(column(1, "生年月日").toLongLong(), 19800402);
    EXPECT_EQ(column(1, "工賃単価").toInt(), 5000);
    EXPECT_EQ(column(1, "請求残高").toInt(), 12345);
    EXPECT_EQ(column(1, "請求開始日").toInt(), 20260401);

    // Reopened: every field as it was typed.
    QCoreApplication::processEvents();
    g_MaxKokyakuCode = 1;
    openStored(1);
    EXPECT_FALSE(editor->isNewCustomer());
    EXPECT_EQ(editor->nameText(), QStringLiteral("山田太郎"));
    EXPECT_EQ(editor->readingText(), QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ"));
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {editor->txt氏名2, "山田花子"},       {editor->TEL1, "031-234-5678"},
        {editor->KEITAI, "090-1234-5678"},    {editor->YUBIN1, "100"},
        {editor->YUBIN2, "0001"},             {editor->Text4, "東京都千代田区千代田"},
        {editor->Text3, "千代田ビル"},        {editor->txt_NEN, "55"},
        {editor->txt_SEIREKI, "1980"},        {editor->txt_TUKI, "04"},
        {editor->txt_HI, "02"},               {editor->txt_KINMU_MEI, "山田商事"},
        {editor->txtKIN_TEL, "061-234-5678"}, {editor->txtKIN_JYU, "大阪市北区梅田1"},
        {editor->txt請求残高, "12,345"},      {editor->Im請求開始日, "R 08/04/01"},
        {editor->txt締日, "20"},              {editor->txt請求先[0], "山田太郎"},
        {editor->txt請求先[1], "100-0001"},   {editor->txt請求先[2], "031-234-5678"},
        {editor->txt請求先[3], "東京都千代田区千代田"}, {editor->txtKouTin, "5,000"},
        {editor->txt割引率, "2.5"},           {editor->txt_BUKA, "未使用"},
    };
    for (const auto& [box, text] : boxes) EXPECT_EQ(box->text(), QString::fromUtf8(text)) << box->objectName().toStdString();
    EXPECT_EQ(editor->SEX->currentText(), QStringLiteral("女"));
    EXPECT_EQ(editor->cbo_NENGO->currentText(), QStringLiteral("昭和"));
    EXPECT_EQ(editor->txt_MEMO->toPlainText(), QStringLiteral("釣り好き"));
    EXPECT_EQ(editor->MAN->text(), QStringLiteral("45"));
    EXPECT_EQ(editor->KAZOE->text(), QStringLiteral("47"));
}

TEST_F(EditorTest, EraBirthdaysGiveTheWesternYearAndTheAges) {
    openNew();
    const struct {
        const char* era;
        const char* year;
        const char* month;
        const char* day;
        const char* western;
        const char* full;
        const char* counted;
    } cases[] = {
        {"昭和", "55", "4", "1", "1980", "46", "47"},   // the birthday is today
        {"昭和", "55", "4", "2", "1980", "45", "47"},   // tomorrow
        {"平成", "31", "4", "30", "2019", "6", "8"},
        {"令和", "2", "3", "31", "2020", "6", "7"},
        {"令和", "8", "5", "1", "2026", "", "1"},       // not born yet: no full age
    };
    for (const auto& c : cases) {
        editor->txt_SEIREKI->clear();
        editor->cbo_NENGO->setFocus(Qt::MouseFocusReason);
        editor->cbo_NENGO->setCurrentIndex(editor->cbo_NENGO->findText(QString::fromUtf8(c.era)));
        enter();
        keys(editor->txt_NEN, QString::fromUtf8(c.year));
        enter();
        type(editor->txt_TUKI, QString::fromUtf8(c.month));
        enter();
        type(editor->txt_HI, QString::fromUtf8(c.day));
        enter();
        EXPECT_EQ(editor->txt_SEIREKI->text(), QString::fromUtf8(c.western)) << c.era << c.year;
        EXPECT_EQ(editor->MAN->text(), QString::fromUtf8(c.full)) << c.era << c.year;
        EXPECT_EQ(editor->KAZOE->text(), QString::fromUtf8(c.counted)) << c.era << c.year;
    }
    // A Western year shows its era; a year no era covers empties both.
    type(editor->txt_SEIREKI, QStringLiteral("2019"));
    leave();
    // The whole year is in view.
    EXPECT_GT(editor->txt_SEIREKI->width(), editor->txt_SEIREKI->fontMetrics().horizontalAdvance(QStringLiteral("2019")) + 8)
        << editor->txt_SEIREKI->width();
    // A change-over year alone is the new era's first year.
    EXPECT_EQ(editor->cbo_NENGO->currentText(), QStringLiteral("令和"));
    EXPECT_EQ(editor->txt_NEN->text(), QStringLiteral("1"));
    // Once the whole birthday is known, the era in force on that day.
    type(editor->txt_TUKI, QStringLiteral("4"));
    enter();
    type(editor->txt_HI, QStringLiteral("30"));
    enter();
    EXPECT_EQ(editor->cbo_NENGO->currentText(), QStringLiteral("平成"));
    EXPECT_EQ(editor->txt_NEN->text(), QStringLiteral("31"));
    EXPECT_EQ(editor->txt_SEIREKI->text(), QStringLiteral("2019"));
    type(editor->txt_SEIREKI, QStringLiteral("1700"));
    leave();
    EXPECT_EQ(editor->cbo_NENGO->currentText(), QString());
    EXPECT_EQ(editor->txt_NEN->text(), QString());
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
}

TEST_F(EditorTest, StoredChangeOverBirthdayAndFullWidthAmounts) {
    storeCustomer(1, QStringLiteral("山田太郎"), QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ"), {}, QStringLiteral("2019/06/01"));
    g_MaxKokyakuCode = 1;
    openStored(1);
    EXPECT_EQ(editor->cbo_NENGO->currentText(), QStringLiteral("令和"));  // not 平成 31
    EXPECT_EQ(editor->txt_NEN->text(), QStringLiteral("1"));

    // Digits as the input method types them; an amount beyond the amount type is refused.
    type(editor->txtKouTin, QStringLiteral("１２３４５"));
    EXPECT_EQ(editor->txtKouTin->text(), QStringLiteral("12,345"));
    type(editor->txt請求残高, QStringLiteral("99999999999999999"));
    EXPECT_EQ(editor->txt請求残高->text(), QStringLiteral("99,999,999,999,999"));  // 15 nines are too many
    EXPECT_TRUE(folder->prompts().contains(tavro::amountTooLargeMessage()))
        << folder->prompts().join(u'|').toStdString();

    // The stored columns hold 32-bit amounts: a larger balance is refused at F1, never cut.
    folder->clearMsgBoxes();
    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(folder->prompts(), QStringList{QStringLiteral("「請求残高」の数値が範囲外のため登録できません。")});
    EXPECT_EQ(column(1, "請求残高").toLongLong(), 0);
    EXPECT_EQ(column(1, "工賃単価").toLongLong(), 0);
    editor->txt請求残高->clear();
    type(editor->txt請求残高, QStringLiteral("2147483647"));
    folder->clearMsgBoxes();
    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(column(1, "請求残高").toLongLong(), 2147483647);
    EXPECT_EQ(column(1, "工賃単価").toLongLong(), 12345);
}

TEST_F(EditorTest, BirthdayEntryErrors) {
    openNew();
    // An era year without an era; a text that is no number.
    type(editor->txt_NEN, QStringLiteral("12"));
    leave();
    EXPECT_EQ(focused(), QStringLiteral("cbo_NENGO"));
    type(editor->txt_NEN, QStringLiteral("x"));
    leave();
    EXPECT_EQ(editor->txt_NEN->text(), QString());
    EXPECT_EQ(focused(), QStringLiteral("txt_NEN"));
    // Month 13; 31 in a 30-day month; 29 February in a year divisible by 4 is accepted.
    type(editor->txt_SEIREKI, QStringLiteral("2000"));
    type(editor->txt_TUKI, QStringLiteral("13"));
    leave();
    EXPECT_EQ(editor->txt_TUKI->text(), QString());
    EXPECT_EQ(focused(), QStringLiteral("txt_TUKI"));
    type(editor->txt_TUKI, QStringLiteral("6"));
    type(editor->txt_HI, QStringLiteral("31"));
    leave();
    EXPECT_EQ(editor->txt_HI->text(), QString());
    EXPECT_EQ(focused(), QStringLiteral("txt_HI"));
    type(editor->txt_TUKI, QStringLiteral("2"));
    type(editor->txt_HI, QStringLiteral("29"));
    leave();
    EXPECT_EQ(editor->txt_HI->text(), QStringLiteral("29"));
    EXPECT_EQ(folder->prompts(), (QStringList{QStringLiteral("年号を選択してください！"), QStringLiteral("数値を入力して下さい。"),
                                              QStringLiteral("月の入力値が不正です！月は１２月までです。"),
                                              QStringLiteral("日の入力値が不正です！")}));
    EXPECT_EQ(folder->msgBoxes()[0].title, QStringLiteral("年号未入力ERR"));
    EXPECT_EQ(folder->msgBoxes()[1].title, QStringLiteral("Errer"));
}

TEST_F(EditorTest, EditedFieldsAndClearedPostalCodeAndBirthdayAreStored) {
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"), QStringLiteral("530-0001"), QStringLiteral("1975/12/24"));
    openStored(1);
    EXPECT_EQ(editor->YUBIN1->text(), QStringLiteral("530"));
    EXPECT_EQ(editor->txt_SEIREKI->text(), QStringLiteral("1975"));

    // Edit the name's second line and empty the postal code and the birthday.
    type(editor->txt氏名2, QStringLiteral("佐藤商店"));
    enter();
    for (QLineEdit* e : {editor->YUBIN1, editor->YUBIN2, editor->txt_SEIREKI, editor->txt_TUKI, editor->txt_HI}) e->clear();
    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(folder->prompts(), QStringList{kDone});
    EXPECT_FALSE(editor->isChanged());
    EXPECT_EQ(column(1, "氏名").toString(), QStringLiteral("佐藤商店"));
    EXPECT_EQ(column(1, "郵便番号").toString().trimmed(), QString());
    EXPECT_EQ(column(1, "生年月日").toLongLong(), 0);
    EXPECT_EQ(column(1, "誕生日").toString().trimmed(), QString());

    // A postal code given in part is refused by name and nothing is stored; a birthday given in
    // part keeps the stored one, and the rest is saved.
    editor->close();
    folder->db().execute(QStringLiteral("UPDATE 顧客マスター SET 郵便番号 = ?, 誕生日 = ? WHERE 顧客コード = 1"),
                         {QStringLiteral("530-0001"), QStringLiteral("1975/12/24")});
    QCoreApplication::processEvents();
    openStored(1);
    folder->clearMsgBoxes();
    editor->txt氏名2->clear();
    type(editor->txt氏名2, QStringLiteral("佐藤工業"));
    enter();
    editor->YUBIN2->clear();
    editor->txt_TUKI->clear();
    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(folder->prompts(), QStringList{tavro::postal::notACodeMessage({QStringLiteral("郵便番号")})});
    EXPECT_EQ(column(1, "氏名").toString(), QStringLiteral("佐藤商店"));
    folder->clearMsgBoxes();
    editor->YUBIN2->setText(QStringLiteral("0001"));
    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(folder->prompts(), QStringList{kDone});
    EXPECT_EQ(column(1, "氏名").toString(), QStringLiteral("佐藤工業"));
    EXPECT_EQ(column(1, "郵便番号").toString(), QStringLiteral("530-0001"));
    EXPECT_EQ(column(1, "誕生日").toString(), QStringLiteral("1975/12/24"));

    // A stored postal code without "-" shows whole in the first box and is kept as it is.
    editor->close();
    folder->db().execute(QStringLiteral("UPDATE 顧客マスター SET 郵便番号 = ? WHERE 顧客コード = 1"), {QStringLiteral("5300001")});
    QCoreApplication::processEvents();
    openStored(1);
    EXPECT_EQ(editor->YUBIN1->text(), QStringLiteral("5300001"));
    EXPECT_EQ(editor->YUBIN2->text(), QString());
    editor->Command1->click();
    EXPECT_EQ(column(1, "郵便番号").toString(), QStringLiteral("5300001"));
}

// A customer billed under another name, at another address and telephone: passing through its
// name, telephone, postal code and address and saving stores the customer as it was; a telephone
// typed anew is the billing telephone again.
TEST_F(EditorTest, PassingThroughAStoredCustomerKeepsItsBillingParty) {
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"), QStringLiteral("530-0001"));
    folder->db().execute(QStringLiteral("UPDATE 顧客マスター SET 住所1 = '大阪市北区梅田', 電話番号 = '0612345678', "
                                        "請求先氏名 = '佐藤商事', 請求先郵便番号 = '100-0001', 請求先電話 = '03-1111-2222', "
                                        "請求先住所 = '東京都千代田区千代田' WHERE 顧客コード = 1"));
    auto stored = [this] {
        return folder->db()
            .scalar(QStringLiteral("SELECT 電話番号 || '/' || 請求先氏名 || '/' || 請求先郵便番号 || '/' || 請求先電話 || '/' || "
                                   "請求先住所 FROM 顧客マスター WHERE 顧客コード = 1"))
            .toString();
    };
    const QString before = stored();
    openStored(1);
    for (QLineEdit* e : {nameBox(), editor->TEL1, editor->YUBIN1, editor->YUBIN2, editor->Text4}) {
        e->setFocus(Qt::MouseFocusReason);
        leave();
    }
    editor->Command1->click();
    EXPECT_EQ(folder->prompts(), QStringList{kDone});
    EXPECT_EQ(stored(), before);
    openStored(1);
    type(editor->TEL1, QStringLiteral("0698765432"));
    leave();
    EXPECT_EQ(editor->txt請求先[2]->text(), QStringLiteral("069-876-5432"));
}

TEST_F(EditorTest, DeleteRemovesTheCustomerAndItsVehiclesAndStartsANewOne) {
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"));
    storeCustomer(2, QStringLiteral("鈴木次郎"), QStringLiteral("ｽｽﾞｷｼﾞﾛｳ"));
    folder->db().execute(QStringLiteral("INSERT INTO 車両マスター (顧客コード, ID) VALUES (2, 1)"));
    openStored(2);

    folder->answers({tavro::vbNo});
    editor->Command6->click();
    EXPECT_EQ(column(2, "顧客名").toString(), QStringLiteral("鈴木次郎"));
    EXPECT_FALSE(editor->Cyancel);

    folder->answers({tavro::vbYes});
    editor->Command6->click();
    EXPECT_FALSE(column(2, "顧客名").isValid());
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = 2")).toInt(), 0);
    EXPECT_EQ(column(1, "顧客名").toString(), QStringLiteral("佐藤一郎"));
    EXPECT_TRUE(editor->Cyancel);
    EXPECT_TRUE(editor->isVisible());  // stays open on an empty new customer
    EXPECT_TRUE(editor->isNewCustomer());
    EXPECT_GE(g_KokyakuCode, 3);
    EXPECT_EQ(editor->nameText(), QString());
}

// The customer shown deleted by another window (its delete writes and announces as every delete
// does): the card says so in place and keeps what the clerk typed; neither 登録更新 nor F1 stores
// the customer again.
TEST_F(EditorTest, ACustomerDeletedElsewhereIsSaidOnTheCardAndNotStoredAgain) {
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"));
    openStored(1);
    type(editor->TEL1, QStringLiteral("0611112222"));
    tavro::customers::deleteCustomer(*g_DB, 1);
    QCoreApplication::processEvents();  // heard once the other window's command has finished
    EXPECT_TRUE(tavro::test::everythingShown(editor).contains(QStringLiteral("顧客コード 1 は削除されています。")));
    EXPECT_TRUE(editor->isChanged());
    folder->clearMsgBoxes();
    QTest::mouseClick(editor->Command1, Qt::LeftButton);
    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_FALSE(column(1, "顧客名").isValid());
    EXPECT_EQ(folder->prompts(), QStringList{QStringLiteral("顧客コード 1 は削除されています。\r\n登録できません。")});
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(EditorTest, PickAnotherCustomerAndStartANewCard) {
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"));
    storeCustomer(2, QStringLiteral("鈴木次郎"), QStringLiteral("ｽｽﾞｷｼﾞﾛｳ"));
    openStored(1);

    whenModal<KokyakuWindow>([](KokyakuWindow* w) {
        for (int i = 0; i < 7; ++i)
            if (w->KokyakuCode[i]->text().trimmed() == u"2") w->pickRow(i);
        if (w->isVisible()) w->Command2->click();
    });
    editor->Command2->click();
    EXPECT_EQ(g_KokyakuCode, 2);
    EXPECT_EQ(editor->nameText(), QStringLiteral("鈴木次郎"));

    // Cancelled picker: nothing changes.
    whenModal<KokyakuWindow>([](KokyakuWindow* w) { w->Command2->click(); });
    editor->Command2->click();
    EXPECT_EQ(g_KokyakuCode, 2);
    EXPECT_EQ(editor->nameText(), QStringLiteral("鈴木次郎"));

    // 新ｶｰﾄﾞ: asked, then an empty new customer under the next code; asked again it refuses.
    folder->answers({tavro::vbYes});
    editor->CommandButton6->click();
    EXPECT_EQ(g_KokyakuCode, 3);
    EXPECT_TRUE(editor->isNewCustomer());
    EXPECT_EQ(editor->nameText(), QString());
    editor->CommandButton6->click();
    EXPECT_EQ(folder->prompts().last(), QStringLiteral("現在は顧客の新規登録状態です！"));
}

// A new card starts empty, as the window opens on one: the sex and the billing start of the
// customer shown before are neither shown nor stored with the new customer.
TEST_F(EditorTest, ANewCardStartsWithoutThePreviousCustomersSexAndBillingStart) {
    storeCustomer(1, QStringLiteral("佐藤花子"), QStringLiteral("ｻﾄｳﾊﾅｺ"));
    folder->db().execute(QStringLiteral("UPDATE 顧客マスター SET 性別 = '女', 請求開始日 = 20250401 WHERE 顧客コード = 1"));
    g_MaxKokyakuCode = 1;
    openStored(1);
    ASSERT_EQ(editor->SEX->currentText(), QStringLiteral("女"));
    ASSERT_EQ(editor->Im請求開始日->value(), 20250401);

    folder->answers({tavro::vbYes});
    editor->CommandButton6->click();
    ASSERT_TRUE(editor->isNewCustomer());
    EXPECT_TRUE(editor->SEX->currentText().isEmpty());
    EXPECT_EQ(editor->Im請求開始日->value(), 0);
    const qint32 code = g_KokyakuCode;
    nameBox()->setFocus(Qt::MouseFocusReason);
    keys(nameBox(), QStringLiteral("Tanaka"));
    folder->clearMsgBoxes();
    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(folder->prompts(), QStringList{kDone});
    EXPECT_EQ(column(code, "性別").toString().trimmed(), QString());
    EXPECT_EQ(column(code, "請求開始日").toInt(), 0);
    EXPECT_EQ(column(1, "性別").toString(), QStringLiteral("女"));
}

// A number refused at F5 stores nothing: the card stays new. (Every number box of the editor, by
// F1, is in the typed-number table of the window tests.)
TEST_F(EditorTest, ARefusedNumberAtF5StoresNothing) {
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"));
    g_MaxKokyakuCode = 1;
    openStored(1);
    // F5 on a new customer: a refused number stores nothing (the card stays new).
    folder->answers({tavro::vbYes});
    editor->CommandButton6->click();
    nameBox()->setFocus(Qt::MouseFocusReason);
    keys(nameBox(), QStringLiteral("Kato"));
    editor->txt割引率->setText(QStringLiteral("150"));
    editor->txt締日->setText(QStringLiteral("1e5"));
    folder->clearMsgBoxes();
    folder->answers({tavro::vbYes});
    QTest::keyClick(editor, Qt::Key_F5);
    // Both kinds of refusal in one message.
    EXPECT_EQ(folder->prompts(), (QStringList{QStringLiteral("顧客が未登録です。登録しますか？"),
                                              QStringLiteral("「締日」は数値で入力して下さい。\r\n"
                                                             "「部品割引率」の数値が範囲外のため登録できません。")}));
    EXPECT_TRUE(editor->isNewCustomer());
    EXPECT_EQ(tavro::customers::highestCode(folder->db()), 1);
}

TEST_F(EditorTest, ANewCustomerSavedIsStoredForEveryKeyAndNoNextCodeKeepsTheCard) {
    const QString newCard = QStringLiteral("新規登録に変更します。\r\n登録していない場合、現在内容が失われますが、\r\n変更してもよろしいですか？");
    // Saved with F1 and with 登録更新: from then on a stored customer for 新ｶｰﾄﾞ and F6.
    for (const bool withButton : {false, true}) {
        SCOPED_TRACE(withButton ? "登録更新" : "F1");
        openNew();
        const qint32 code = g_KokyakuCode;
        type(nameBox(), withButton ? QStringLiteral("鈴木次郎") : QStringLiteral("佐藤一郎"));
        folder->clearMsgBoxes();
        if (withButton) editor->Command1->click();
        else QTest::keyClick(editor, Qt::Key_F1);
        EXPECT_EQ(folder->prompts(), QStringList{kDone});
        EXPECT_FALSE(editor->isNewCustomer());
        QList<QWidget*> shown;
        editor_test::fakeWindow(QStringLiteral("Toiawase"), shown, false);
        QTest::keyClick(editor, Qt::Key_F6);
        EXPECT_EQ(shown.size(), 1);
        folder->answers({tavro::vbNo});
        editor->CommandButton6->click();
        EXPECT_EQ(folder->prompts().last(), newCard);
        EXPECT_EQ(g_KokyakuCode, code);
        tavro::registerWindow(QStringLiteral("Toiawase"), {});
        editor->close();
        QCoreApplication::processEvents();
    }

    // No next code (the highest code in use is the last one there is): 新ｶｰﾄﾞ and 削除 say so
    // and leave the customer on the screen and in the database.
    openStored(2);
    folder->db().execute(QStringLiteral("INSERT INTO 顧客マスター (顧客コード, 顧客名) VALUES (2147483647, '上限')"));
    folder->clearMsgBoxes();
    folder->answers({tavro::vbYes, tavro::vbYes});
    editor->CommandButton6->click();
    editor->Command6->click();
    ASSERT_EQ(folder->prompts().size(), 3);
    EXPECT_TRUE(folder->prompts()[1].startsWith(QStringLiteral("ps_NewKokyakuCode_Err")));
    EXPECT_TRUE(folder->prompts()[2].startsWith(QStringLiteral("ps_NewKokyakuCode_Err")));
    EXPECT_EQ(g_KokyakuCode, 2);
    EXPECT_EQ(editor->nameText(), QStringLiteral("鈴木次郎"));
    EXPECT_EQ(column(2, "顧客名").toString(), QStringLiteral("鈴木次郎"));
    EXPECT_FALSE(editor->Cyancel);
    folder->db().execute(QStringLiteral("DELETE FROM 顧客マスター WHERE 顧客コード = 2147483647"));

    // 削除 on a card never stored says so and asks nothing: the card stays as typed and its
    // code is not used up.
    folder->answers({tavro::vbYes, tavro::vbYes});
    editor->CommandButton6->click();
    ASSERT_EQ(g_KokyakuCode, 3);
    type(nameBox(), QStringLiteral("田中三郎"));
    folder->clearMsgBoxes();
    editor->Command6->click();
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].startsWith(QStringLiteral("削除する顧客が登録されていません。")));
    EXPECT_EQ(folder->msgBoxes()[0].buttons, tavro::vbOKOnly | tavro::vbInformation);
    EXPECT_EQ(editor->nameText(), QStringLiteral("田中三郎"));
    EXPECT_EQ(g_KokyakuCode, 3);
    EXPECT_EQ(tavro::customers::highestCode(folder->db()), 2);
}

TEST_F(EditorTest, FailedSaveReportsAndKeepsTheEdits) {
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"));
    openStored(1);
    type(editor->TEL1, QStringLiteral("0611112222"));
    enter();
    ASSERT_TRUE(editor->isChanged());

    // The database can no longer be written.
    folder->closeDb();
    g_DB = tavro::Database::open(folder->file(QStringLiteral("Tavro.mdb")), true);

    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(folder->prompts(), (QStringList{QStringLiteral("pf_DataAdd_Err:データ登録ができません"),
                                              QStringLiteral("顧客データ登録・修正できませんでした。")}));
    EXPECT_TRUE(editor->isChanged());
    EXPECT_EQ(editor->TEL1->text(), QStringLiteral("061-111-2222"));
    EXPECT_EQ(editor->nameText(), QStringLiteral("佐藤一郎"));

    // F10 still warns about the unsaved edits; No keeps the window open.
    folder->clearMsgBoxes();
    folder->answers({tavro::vbNo});
    QTest::keyClick(editor, Qt::Key_F10);
    EXPECT_EQ(folder->prompts(), QStringList{QStringLiteral("データが変更されていますが、終了しますか？")});
    EXPECT_TRUE(editor->isVisible());

    // F5 on a new customer that cannot be written: still new, the highest code unchanged.
    folder->answers({tavro::vbYes});
    editor->CommandButton6->click();
    const qint32 max = g_MaxKokyakuCode;
    nameBox()->setFocus(Qt::MouseFocusReason);
    editor_test::replayIme(nameBox(), QStringLiteral("kabushikigaisha.jsonl"));
    folder->clearMsgBoxes();
    folder->answers({tavro::vbYes});
    QTest::keyClick(editor, Qt::Key_F5);
    EXPECT_EQ(folder->prompts(), (QStringList{QStringLiteral("顧客が未登録です。登録しますか？"),
                                              QStringLiteral("pf_DataAdd_Err:データ登録ができません")}));
    EXPECT_EQ(g_MaxKokyakuCode, max);
    EXPECT_TRUE(editor->isNewCustomer());
}

// Opened with no current customer (顧客編集 before any row is chosen, or after the editor has
// closed): each save is a customer of its own under a fresh code, never one row under code 0.
TEST_F(EditorTest, OpenedWithoutACustomerStartsANewOne) {
    storeCustomer(4, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"));
    for (const QString& name : {QStringLiteral("山田太郎"), QStringLiteral("鈴木花子")}) {
        g_KokyakuCode = 0;
        show();
        EXPECT_TRUE(editor->isNewCustomer());
        nameBox()->setFocus(Qt::MouseFocusReason);
        keys(nameBox(), name);
        editor->Command1->click();
        editor->Command3->click();
        tavro::unloadAllForms();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード <= 0")).toInt(), 0);
    EXPECT_EQ(column(5, QStringLiteral("顧客名")).toString(), QStringLiteral("山田太郎"));
    EXPECT_EQ(column(6, QStringLiteral("顧客名")).toString(), QStringLiteral("鈴木花子"));

    // No code can be taken: the save refuses rather than write under code 0.
    g_KokyakuCode = 0;
    folder->closeDb();
    show();
    EXPECT_EQ(g_KokyakuCode, 0);
    folder->reopenDb();
    folder->clearMsgBoxes();
    nameBox()->setFocus(Qt::MouseFocusReason);
    keys(nameBox(), QStringLiteral("田中"));
    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(folder->prompts(), (QStringList{QStringLiteral("顧客が選択されていません！"),
                                              QStringLiteral("顧客データ登録・修正できませんでした。")}));
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード <= 0")).toInt(), 0);
}

// A stored customer is stored whatever the last next-code search found: at start-up it has not run,
// and a customer added after it has a code above it.
TEST_F(EditorTest, AStoredCustomerIsNeverTakenForANewOne) {
    storeCustomer(3, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"));
    g_MaxKokyakuCode = 0;
    g_KokyakuCode = 3;
    show();
    EXPECT_FALSE(editor->isNewCustomer());
    folder->answers({tavro::vbNo});
    editor->CommandButton6->click();  // 新ｶｰﾄﾞ asks, as for a stored customer
    EXPECT_EQ(folder->prompts(), QStringList{QStringLiteral(
                                     "新規登録に変更します。\r\n登録していない場合、現在内容が失われますが、\r\n変更してもよろしいですか？")});
    EXPECT_EQ(editor->nameText(), QStringLiteral("佐藤一郎"));
}

// A paste brings no reading: a name pasted over the stored one, or over a part of it, leaves the
// reading as it was, whole, for the clerk to correct, and it is stored so; a key typed without the
// input method over a selection brings none either.
TEST_F(EditorTest, APastedNameLeavesTheReadingWhole) {
    struct Case {
        const char* what;
        int selectFrom;  // the selection: from this character to the end
        const char* pasted;
        std::function<void(QLineEdit*)> paste;
        const char* name;
    } cases[] = {
        {"Ctrl+V over the whole name", 0, "鈴木一朗", [](QLineEdit* b) { QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier); }, "鈴木一朗"},
        {"Shift+Insert over the last character", 3, "朗", [](QLineEdit* b) { QTest::keyClick(b, Qt::Key_Insert, Qt::ShiftModifier); },
         "鈴木一朗"},
        {"another name over the whole name", 0, "佐藤花子", [](QLineEdit* b) { QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier); },
         "佐藤花子"},
        {"a key without the input method", 3, "", [](QLineEdit* b) { QTest::keyClick(b, Qt::Key_A); }, "鈴木一a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeCustomer(1, QStringLiteral("鈴木一郎"), QStringLiteral("ｽｽﾞｷｲﾁﾛｳ"));
        g_MaxKokyakuCode = 1;
        openStored(1);
        ASSERT_EQ(readingBox()->text(), QStringLiteral("ｽｽﾞｷｲﾁﾛｳ"));
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        nameBox()->setFocus(Qt::MouseFocusReason);
        nameBox()->setSelection(c.selectFrom, int(nameBox()->text().size()) - c.selectFrom);
        c.paste(nameBox());
        EXPECT_EQ(editor->nameText(), QString::fromUtf8(c.name));
        EXPECT_EQ(readingBox()->text(), QStringLiteral("ｽｽﾞｷｲﾁﾛｳ"));
        folder->clearMsgBoxes();
        editor->Command1->click();
        EXPECT_EQ(folder->prompts(), QStringList{kDone});
        EXPECT_EQ(column(1, "顧客名").toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(column(1, "カナ呼び名").toString(), QStringLiteral("ｽｽﾞｷｲﾁﾛｳ"));
        editor->close();
        tavro::unloadAllForms();
        QCoreApplication::processEvents();
        folder->db().execute(QStringLiteral("DELETE FROM 顧客マスター"));
    }
}

// Without the reading-capture library the window still opens, with a plain name box.
class EditorWithoutReadingTest : public EditorTest {
protected:
    bool registerReading() const override { return false; }
};

TEST_F(EditorWithoutReadingTest, PlainNameBoxKeepsTheStoredReading) {
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"));
    openStored(1);
    EXPECT_EQ(editor->FuriGana1, nullptr);
    ASSERT_NE(editor->txtNamePlain, nullptr);
    EXPECT_EQ(folder->prompts().size(), 1);  // the loader's message
    EXPECT_EQ(editor->nameText(), QStringLiteral("佐藤一郎"));
    folder->clearMsgBoxes();
    editor->Command1->click();
    EXPECT_EQ(folder->prompts(), QStringList{kDone});
    EXPECT_EQ(column(1, "カナ呼び名").toString(), QStringLiteral("ｻﾄｳｲﾁﾛｳ"));
    // A new name has no reading to go with it.
    type(editor->txtNamePlain, QStringLiteral("佐藤次郎"));
    editor->Command1->click();
    EXPECT_EQ(column(1, "顧客名").toString(), QStringLiteral("佐藤次郎"));
    EXPECT_EQ(column(1, "カナ呼び名").toString().trimmed(), QString());
}

}  // namespace

namespace {

// Length limits stop typing only: a stored address longer than the box's 20 bytes and a long
// address from the postal lookup are shown and stored whole.
TEST_F(EditorTest, LongStoredAndLookedUpAddressesAreKeptWhole) {
    const QString stored = QStringLiteral("東京都千代田区千代田一丁目一番一号皇居外苑前");  // 22 characters
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"), QStringLiteral("100-0001"));
    folder->db().execute(QStringLiteral("UPDATE 顧客マスター SET 住所1 = ?, 勤務先電話 = ? WHERE 顧客コード = 1"),
                         {stored + u'Ａ', QStringLiteral("03-1234-5678(内線123)")});
    openStored(1);
    EXPECT_EQ(editor->Text4->text(), stored + u'Ａ');
    EXPECT_EQ(editor->txtKIN_TEL->text(), QStringLiteral("03-1234-5678(内線123)"));
    keys(editor->Text4, QStringLiteral("X"));  // full already: typing adds nothing
    EXPECT_EQ(editor->Text4->text(), stored + u'Ａ');
    editor->Command1->click();
    EXPECT_EQ(column(1, "住所1").toString(), stored + u'Ａ');
    EXPECT_EQ(column(1, "勤務先電話").toString(), QStringLiteral("03-1234-5678(内線123)"));

    const QString kyoto = QStringLiteral("京都府京都市下京区東洞院通七条下る東塩小路町");
    folder->db().execute(QStringLiteral("INSERT INTO D_YUBIN (県, 市, 町村, 新郵便, 前郵便) VALUES (?, ?, ?, ?, ?)"),
                         {QStringLiteral("京都府"), QStringLiteral("京都市下京区"), QStringLiteral("東洞院通七条下る東塩小路町"),
                          QStringLiteral("6008216"), QString()});
    type(editor->YUBIN1, QStringLiteral("600"));
    type(editor->YUBIN2, QStringLiteral("8216"));
    enter();
    EXPECT_EQ(editor->Text4->text(), kyoto);
    editor->Command1->click();
    EXPECT_EQ(column(1, "住所1").toString(), kyoto);
}

// The name and reading boxes follow a rename another window stored while the focus sits in the
// name box untyped (where the editor puts it as it opens); once typed into, they keep the typing.
TEST_F(EditorTest, TheNameBoxesFollowARenameWhileTheFocusSitsInThemUntyped) {
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"));
    openStored(1);
    ASSERT_EQ(QApplication::focusWidget(), nameBox());
    tavro::test::renameCustomerElsewhere(folder->db(), 1, QStringLiteral("佐藤次郎"), QStringLiteral("ｻﾄｳｼﾞﾛｳ"));
    EXPECT_EQ(nameBox()->text(), QStringLiteral("佐藤次郎"));
    EXPECT_EQ(readingBox()->text(), QStringLiteral("ｻﾄｳｼﾞﾛｳ"));

    QTest::keyClick(nameBox(), Qt::Key_End);
    keys(nameBox(), QStringLiteral("様"));
    tavro::test::renameCustomerElsewhere(folder->db(), 1, QStringLiteral("佐藤三郎"), QStringLiteral("ｻﾄｳｻﾌﾞﾛｳ"));
    EXPECT_EQ(nameBox()->text(), QStringLiteral("佐藤次郎様"));
    EXPECT_EQ(QApplication::focusWidget(), nameBox());
}

}  // namespace

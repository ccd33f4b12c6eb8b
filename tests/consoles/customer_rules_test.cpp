// The customer half of the console as it is typed: telephone and postal layouts, the address of a
// postal code, the billing party following the customer, the birthday by era, and the name's
// reading captured from the input method.
#include "console_fixture.h"
#include "support/imereplay.h"

#include <QTest>

using namespace console_test;

namespace {

class CustomerRulesTest : public ConsoleTest {
protected:
    tavro::consoles::CustomerPanel* c() const { return console->customer; }
    // Types into a box and leaves it for the customer's second name line.
    void typeAndLeave(QLineEdit* e, const QString& text) {
        type(e, text);
        c()->txt氏名2->setFocus();
    }
};

TEST_F(CustomerRulesTest, TelephoneAndPostalLayoutsOnLeaving) {
    struct Case {
        const char* box;  // the panel's box
        const char* typed;
        const char* shown;
    } cases[] = {
        {"TEL1", "0312345678", "031-234-5678"}, {"TEL1", "1234567", "123-4567"},
        {"TEL1", "1234", "1234"},               {"TEL1", "012345678901", "012345678901"},
        {"TEL1", "03-1234-5678", "03-1234-5678"}, {"FAX", "0520123456", "052-012-3456"},
        {"KEITAI", "09012345678", "090-1234-5678"}, {"KEITAI", "0312345678", "031234-5678"},
        {"txtKIN_TEL", "012345", "01-2345"},   {"txt請求先_2", "0312345678", "031-234-5678"},
        {"txt請求先_1", "1234567", "123-4567"}, {"txt請求先_1", "12345", "1-2345"},
    };
    for (const Case& k : cases) {
        auto* e = console->findChild<QLineEdit*>(u(k.box));
        ASSERT_NE(e, nullptr) << k.box;
        typeAndLeave(e, u(k.typed));
        EXPECT_EQ(e->text(), u(k.shown)) << k.box << " " << k.typed;
    }
    // The home telephone is also the billing telephone, and leaving that keeps it.
    typeAndLeave(c()->TEL1, u("0312345678"));
    EXPECT_EQ(c()->txt請求先[2]->text(), u("031-234-5678"));
    c()->txt請求先[2]->setFocus();
    c()->txt氏名2->setFocus();
    EXPECT_EQ(c()->txt請求先[2]->text(), u("031-234-5678"));
}

TEST_F(CustomerRulesTest, PostalCodeGivesTheAddressAndTheBillingParty) {
    folder->db().execute(u("INSERT INTO D_YUBIN (県, 市, 町村, 新郵便) VALUES ('北海道', '札幌市中央区', '旭ケ丘', '0640941')"));
    type(c()->YUBIN1, u("064"));
    type(c()->YUBIN2, u("0941"));
    QTest::keyClick(c()->YUBIN2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c()->Text4);
    EXPECT_EQ(c()->Text4->text(), u("北海道札幌市中央区旭ケ丘"));
    EXPECT_EQ(c()->txt請求先[1]->text(), u("064-0941"));
    c()->Text4->setText(u("北海道札幌市中央区旭ケ丘1-2"));
    c()->Text3->setFocus();
    EXPECT_EQ(c()->txt請求先[3]->text(), u("北海道札幌市中央区旭ケ丘1-2"));
    EXPECT_EQ(box("txt_使用住所(11)")->text(), u("北海道札幌市中央区旭ケ丘1-2"));

    // A code that is not known leaves the address as it was; six characters look nothing up.
    type(c()->YUBIN2, u("9999"));
    QTest::keyClick(c()->YUBIN2, Qt::Key_Return);
    EXPECT_EQ(c()->Text4->text(), u("北海道札幌市中央区旭ケ丘1-2"));
    type(c()->YUBIN2, u("094"));
    QTest::keyClick(c()->YUBIN2, Qt::Key_Return);
    EXPECT_EQ(c()->Text4->text(), u("北海道札幌市中央区旭ケ丘1-2"));
    EXPECT_EQ(c()->txt請求先[1]->text(), u("064-094"));
    EXPECT_TRUE(folder->prompts().isEmpty());

    // Enter past the billing address goes on to the vehicle's maker, its detail panel shown.
    console->ps_FuncKey(8);
    ASSERT_TRUE(console->SSPanel3_0->isHidden());
    c()->txt請求先[3]->setFocus();
    QTest::keyClick(c()->txt請求先[3], Qt::Key_Return);
    EXPECT_FALSE(console->SSPanel3_0->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), combo("cmbメーカー名"));
}

// A customer brought in whose billing party is another: passing through its name, telephone,
// postal code and address keeps the billing boxes and the vehicle user as they were; a changed
// telephone is copied as before.
TEST_F(CustomerRulesTest, PassingThroughABroughtInCustomerChangesNothing) {
    folder->db().execute(u("UPDATE 顧客マスター SET 請求先氏名 = '山田商事', 請求先電話 = '06-1111-2222', "
                           "請求先郵便番号 = '530-0001', 請求先住所 = '大阪市北区梅田' WHERE 顧客コード = 1"));
    box("txt_使用氏名(10)")->setText(u("山田花子"));
    box("txt_使用住所(11)")->setText(u("大阪市北区"));
    pickCustomer(1);
    QApplication::setActiveWindow(console.get());
    auto billing = [this] {
        return QStringList{c()->txt請求先[0]->text(), c()->txt請求先[1]->text(), c()->txt請求先[2]->text(),
                           c()->txt請求先[3]->text(), box("txt_使用氏名(10)")->text(), box("txt_使用住所(11)")->text()};
    };
    const QStringList before = billing();
    ASSERT_EQ(before[0], u("山田商事"));
    for (QLineEdit* e : {c()->Text1, c()->TEL1, c()->YUBIN2, c()->Text4}) {
        e->setFocus(Qt::MouseFocusReason);
        c()->txt氏名2->setFocus(Qt::MouseFocusReason);
    }
    EXPECT_EQ(billing(), before);
    typeAndLeave(c()->TEL1, u("0312345678"));
    EXPECT_EQ(c()->txt請求先[2]->text(), u("031-234-5678"));
}

// A command collects the screen (F2, F3, F5, a refused F1) while a changed box may still hold
// the focus, or after the program put a text into a box on the clerk's behalf: the collection
// settles nothing, so leaving the box afterwards still runs its rules.
TEST_F(CustomerRulesTest, CollectingTheScreenLeavesChangesToTheirRules) {
    pickCustomer(1);
    QApplication::setActiveWindow(console.get());
    type(c()->TEL1, u("0398765432"));
    c()->Text4->setText(u("東京都渋谷区神宮前5-5-5"));  // as a look-up puts it
    c()->collect();
    EXPECT_EQ(g_Kokyaku.電話番号, u("0398765432"));  // read as it stands
    c()->Text4->setFocus(Qt::MouseFocusReason);
    c()->Text3->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(c()->TEL1->text(), u("039-876-5432"));
    EXPECT_EQ(c()->txt請求先[2]->text(), u("039-876-5432"));
    EXPECT_EQ(c()->txt請求先[3]->text(), u("東京都渋谷区神宮前5-5-5"));
    EXPECT_EQ(box("txt_使用住所(11)")->text(), u("東京都渋谷区神宮前5-5-5"));
}

TEST_F(CustomerRulesTest, BirthdayByEraYearsWithReiwaAndAges) {
    typeAndLeave(c()->txt_SEIREKI, u("2020"));
    EXPECT_EQ(c()->cbo_NENGO->currentText(), u("令和"));
    EXPECT_EQ(c()->txt_NEN->text(), u("2"));
    typeAndLeave(c()->txt_SEIREKI, u("1970"));
    EXPECT_EQ(c()->cbo_NENGO->currentText(), u("昭和"));
    EXPECT_EQ(c()->txt_NEN->text(), u("45"));

    c()->cbo_NENGO->setCurrentIndex(c()->cbo_NENGO->findText(u("令和")));
    typeAndLeave(c()->txt_NEN, u("7"));
    EXPECT_EQ(c()->txt_SEIREKI->text(), u("2025"));

    // Today is 2026-04-01: a birthday later this year counts one year less.
    typeAndLeave(c()->txt_SEIREKI, u("1990"));
    type(c()->txt_TUKI, u("5"));
    typeAndLeave(c()->txt_HI, u("20"));
    EXPECT_EQ(c()->MAN->text(), u("35"));
    EXPECT_EQ(c()->KAZOE->text(), u("37"));
    EXPECT_TRUE(folder->prompts().isEmpty());

    // 29 February only in a leap year; a month above 12 is refused and emptied.
    typeAndLeave(c()->txt_SEIREKI, u("2023"));
    type(c()->txt_TUKI, u("2"));
    typeAndLeave(c()->txt_HI, u("29"));
    EXPECT_EQ(folder->prompts().value(0), u("日の入力値が不正です！"));
    EXPECT_TRUE(c()->txt_HI->text().isEmpty());
    typeAndLeave(c()->txt_TUKI, u("13"));
    EXPECT_EQ(folder->prompts().value(1), u("月の入力値が不正です！月は１２月までです。"));
    EXPECT_TRUE(c()->txt_TUKI->text().isEmpty());
}

TEST_F(CustomerRulesTest, TheNameTypedThroughTheInputMethodGivesItsReading) {
    c()->Text1->setFocus();
    tavro::test::replay(c()->Text1, u("yamada-tarou.jsonl"), true);
    EXPECT_EQ(c()->Text1->text(), u("山田太郎"));
    EXPECT_EQ(c()->Text2->text(), u("ﾔﾏﾀﾞﾀﾛｳ"));
    // Backspace takes the readings of the deleted characters away; a new conversion adds its own.
    QTest::keyClick(c()->Text1, Qt::Key_Backspace);
    QTest::keyClick(c()->Text1, Qt::Key_Backspace);
    EXPECT_EQ(c()->Text2->text(), u("ﾔﾏﾀﾞ"));
    tavro::test::compose(c()->Text1, {u("た"), u("たろ"), u("たろう")}, u("太郎"));
    EXPECT_EQ(c()->Text2->text(), u("ﾔﾏﾀﾞﾀﾛｳ"));

    // Leaving the box: the name that a stored customer has brings that customer in, and the
    // name becomes the vehicle user's and the billing party's.
    QTest::keyClick(c()->Text1, Qt::Key_Return);
    EXPECT_EQ(c()->im_NO->text(), u("1"));
    EXPECT_EQ(box("txt_使用氏名(10)")->text(), u("山田太郎"));
    EXPECT_EQ(c()->txt請求先[0]->text(), u("山田太郎"));
    EXPECT_EQ(c()->Text2->text(), u("ﾔﾏﾀﾞﾀﾛｳ"));
}

TEST_F(CustomerRulesTest, TwoOpenConsolesNeverCaptureIntoEachOther) {
    frm整備顧客 other;
    other.show();
    auto* a = c();
    auto* b = other.customer;
    // A conversion begun in one console, a whole name typed in the other, then the first ended.
    a->Text1->setFocus();
    tavro::test::sendIm(a->Text1, u("やまだ"));
    tavro::test::compose(b->Text1, {u("す"), u("すず"), u("すずき")}, u("鈴木"));
    tavro::test::sendIm(a->Text1, u("山田"));
    tavro::test::sendIm(a->Text1, {}, u("山田"));
    EXPECT_EQ(a->Text2->text(), u("ﾔﾏﾀﾞ"));
    EXPECT_EQ(b->Text2->text(), u("ｽｽﾞｷ"));
    EXPECT_NE(&a->reading->state(), &b->reading->state());
}

}  // namespace

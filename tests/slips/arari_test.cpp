// The gross-profit window: the period's invoiced slips, sales without statutory costs, cost
// corrections that recompute at once, and "登録" that stores them all or nothing.
#include "slips/arari.h"

#include "billing_fixture.h"

using namespace slips_test;

namespace {

class ArariTest : public BillingTest {
protected:
    void SetUp() override {
        BillingTest::SetUp();
        folder->db().execute(QStringLiteral("DELETE FROM 請求合計マスター"));
        // April: two invoiced slips on its first and last day, an estimate between them; one
        // invoiced slip on each side of the month; a slip whose customer is gone.
        slip(201, 20260401, 10000, 5000, 30000, 1500, 46500, 1, 2);
        slip(202, 20260430, 2000, 1000, 0, 300, 3300, 1, 2);
        slip(203, 20260415, 9000, 0, 0, 900, 9900, 1, 1);
        slip(204, 20260501, 1000, 0, 0, 100, 1100, 1, 2);
        slip(205, 20260331, 1000, 0, 0, 100, 1100, 1, 2);
        slip(206, 20260420, 500, 0, 0, 50, 550, 1, 2, 99);
        folder->db().execute(QStringLiteral("UPDATE 請求合計マスター SET 原価工賃 = 4000, 原価部品 = 3000, 原価消費税 = 700 WHERE 伝票番号 = 201"));
    }
    frm粗利計算* open(qint32 from, qint32 to) {
        frm粗利計算* w = &tavro::form<frm粗利計算>();
        activate(w);
        w->SDate->setValue(from);
        w->EDate->setValue(to);
        w->Command1_Click();
        return w;
    }
    QString cell(frm粗利計算* w, int r, int c) { return w->vsFGrid->textMatrix(r, c); }
    QString costs(qint32 slip) {
        tavro::Cursor c = folder->db().cursor(
            QStringLiteral("SELECT 原価工賃, 原価部品, 原価消費税 FROM 請求合計マスター WHERE 伝票番号 = ?"), {slip});
        return c.next() ? QStringLiteral("%1,%2,%3").arg(c.text(0), c.text(1), c.text(2)) : QString();
    }
};

TEST_F(ArariTest, OpensOnTodayAndTheStartDateFillsAnEmptyEndDate) {
    frm粗利計算* w = &tavro::form<frm粗利計算>();
    activate(w);
    EXPECT_EQ(w->SDate->value(), 20260401);
    EXPECT_EQ(w->EDate->value(), 20260401);
    EXPECT_EQ(w->vsFGrid->rows(), 2);
    EXPECT_EQ(cell(w, 0, 10), QStringLiteral("粗利益"));
    EXPECT_TRUE(w->vsFGrid->colHidden(18));
    w->EDate->setValue(0);
    type(w->SDate, QStringLiteral("20260405"));
    click(w->EDate);
    EXPECT_EQ(w->EDate->value(), 20260405);

    w->SDate->setValue(0);
    w->Command1_Click();
    EXPECT_EQ(prompts(*folder), QStringList{"開始処理月度を入力してください"});
    EXPECT_EQ(folder->msgBoxes().last().title, QStringLiteral("エラー処理"));
}

TEST_F(ArariTest, ListsThePeriodsInvoicedSlipsWithSalesWithoutStatutoryCosts) {
    frm粗利計算* w = open(20260401, 20260430);
    ASSERT_EQ(w->vsFGrid->rows(), 4);  // bounds included; the estimate and the other months left out
    EXPECT_EQ(cell(w, 1, 18), QStringLiteral("201"));
    EXPECT_EQ(cell(w, 2, 18), QStringLiteral("206"));
    EXPECT_EQ(cell(w, 3, 18), QStringLiteral("202"));
    EXPECT_EQ(cell(w, 1, 0), QStringLiteral("2026/04/01"));
    EXPECT_EQ(cell(w, 1, 1), QStringLiteral("山田太郎"));
    EXPECT_EQ(cell(w, 2, 1), QString());  // the customer is gone
    EXPECT_EQ(cell(w, 1, 8), QStringLiteral("16,500"));  // 30,000 of statutory costs left out
    EXPECT_EQ(cell(w, 1, 9), QStringLiteral("7,700"));
    EXPECT_EQ(cell(w, 1, 10), QStringLiteral("8,800"));
    EXPECT_EQ(cell(w, 3, 3), QString());  // no cost typed yet
    EXPECT_EQ(w->KokyakuGoKei->text(), QStringLiteral("20,350"));
    EXPECT_EQ(w->JitenGoKei->text(), QStringLiteral("7,700"));
    EXPECT_EQ(w->SoriekiGoKei->text(), QStringLiteral("12,650"));
    EXPECT_TRUE(w->vsFGrid->colLocked(0));
    EXPECT_FALSE(w->vsFGrid->colLocked(3));

    // 工賃原価 raised by 500: profit and its total fall by 500 at once; a typed 原価計 is overwritten.
    w->vsFGrid->setTextMatrix(1, 3, QStringLiteral("4,500"));
    w->vsFGrid->setTextMatrix(1, 9, QStringLiteral("1"));
    w->recompute(1);
    EXPECT_EQ(cell(w, 1, 9), QStringLiteral("8,200"));
    EXPECT_EQ(cell(w, 1, 10), QStringLiteral("8,300"));
    EXPECT_EQ(w->SoriekiGoKei->text(), QStringLiteral("12,150"));
    EXPECT_EQ(costs(201), QStringLiteral("4000,3000,700"));  // nothing stored before 登録

    // A period without invoiced slips empties the grid and the totals.
    w->SDate->setValue(20260601);
    w->EDate->setValue(20260630);
    w->Command1_Click();
    EXPECT_EQ(w->vsFGrid->rows(), 2);
    EXPECT_EQ(cell(w, 1, 18), QString());
    EXPECT_EQ(w->SoriekiGoKei->text(), QString());
}

TEST_F(ArariTest, RegisterStoresEachRowIntoItsOwnSlipWhenTwoCustomersShareANumber) {
    slip(201, 20260402, 7000, 0, 0, 700, 7700, 1, 2, 2);  // older data: customer 2's slip 201
    frm粗利計算* w = open(20260401, 20260402);
    ASSERT_EQ(w->vsFGrid->rows(), 3);
    ASSERT_EQ(cell(w, 2, 18), QStringLiteral("201"));
    w->vsFGrid->setTextMatrix(1, 3, QStringLiteral("4,100"));
    w->vsFGrid->setTextMatrix(2, 3, QStringLiteral("6,000"));
    w->Command4_Click();
    EXPECT_EQ(prompts(*folder), QStringList{"データ更新が終了しました"});
    QStringList stored;
    tavro::Cursor c = folder->db().cursor(
        QStringLiteral("SELECT 顧客コード, 原価工賃 FROM 請求合計マスター WHERE 伝票番号 = 201 ORDER BY 顧客コード"));
    while (c.next()) stored << c.text(0) + u'=' + c.text(1);
    EXPECT_EQ(stored, (QStringList{"1=4100", "2=6000"}));
}

TEST_F(ArariTest, RegisterStoresEveryRowOrNothing) {
    frm粗利計算* w = open(20260401, 20260430);
    w->vsFGrid->setTextMatrix(1, 3, QStringLiteral("1,000"));  // typed with a separator
    w->vsFGrid->setTextMatrix(3, 5, QStringLiteral("800"));     // other cells of slip 202 empty
    w->vsFGrid->setRows(5);                                       // a row without a slip number
    w->vsFGrid->setTextMatrix(4, 3, QStringLiteral("999"));

    // A failing database stores nothing, not even the rows before the failure.
    folder->db().execute(QStringLiteral(
        "CREATE TRIGGER 原価失敗 BEFORE UPDATE ON 請求合計マスター WHEN NEW.伝票番号 = 202 BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    w->Command4_Click();
    EXPECT_EQ(prompts(*folder), QStringList{"データ更新ができませんでした！"});
    EXPECT_EQ(costs(201), QStringLiteral("4000,3000,700"));
    folder->clearMsgBoxes();

    folder->db().execute(QStringLiteral("DROP TRIGGER 原価失敗"));
    w->Command4_Click();
    EXPECT_EQ(prompts(*folder), QStringList{"データ更新が終了しました"});
    EXPECT_EQ(costs(201), QStringLiteral("1000,3000,700"));
    EXPECT_EQ(costs(202), QStringLiteral("0,800,0"));
    EXPECT_EQ(costs(206), QStringLiteral("0,0,0"));
    EXPECT_EQ(costs(204), QStringLiteral(",,"));  // outside the period: untouched
}

}  // namespace

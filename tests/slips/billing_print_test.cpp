// The ledger, the total invoice and the gross-profit report printed from their windows: read back
// from the PDF, each field where its template puts it, on the template's paper.
#include "print/printer.h"
#include "slips/arari.h"
#include "slips/ledgerwindows.h"

#include "billing_fixture.h"
#include "shell/recordchanges.h"
#include "support/pdfpages.h"

using namespace slips_test;
using tavro::test::Page;

namespace {

class BillingPrint : public BillingTest {
protected:
    void SetUp() override {
        BillingTest::SetUp();
        ASSERT_TRUE(tavro::test::havePoppler()) << "poppler-utils missing: scripts/setup-deps installs it";
        tavro::printer().usePdf(pdf());
    }
    QString pdf() const { return folder->file(QStringLiteral("printed.pdf")); }
    std::vector<Page> pages() { return tavro::test::pdfPages(pdf()); }
    static QStringList words(const Page& p) {
        QStringList out;
        for (const auto& w : p) out << w.text;
        return out;
    }
    static void expectNear(const tavro::test::Word* w, double x, double y, double tolerance = 2.5) {
        ASSERT_NE(w, nullptr);
        EXPECT_NEAR(w->x0, x, tolerance) << w->text.toStdString();
        EXPECT_NEAR(w->y0, y, tolerance) << w->text.toStdString();
    }
};

TEST_F(BillingPrint, LedgerPrintsTheCustomerShownEvenAfterAnotherWindowRewroteTheWorkTable) {
    current(1, QStringLiteral("山田太郎"));
    Toiawase* w = &tavro::form<Toiawase>();
    // The customer list's view opens for another customer: the work table now holds its lines.
    current(2, QStringLiteral("佐藤花子"));
    tavro::form<frm一覧>();
    w->PrnBtn_Click();
    EXPECT_TRUE(prompts(*folder).isEmpty()) << prompts(*folder).join(u'|').toStdString();

    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    const QStringList text = words(p[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("山田太郎")));
    EXPECT_FALSE(text.contains(QStringLiteral("佐藤花子")));
    EXPECT_EQ(text.count(QStringLiteral("入金")), 4);
    EXPECT_FALSE(text.contains(QStringLiteral("99999")));
    // The customer's address where the invoice prints it (a window envelope shows it).
    expectNear(tavro::test::find(p[0], QStringLiteral("東京都品川区1-2-3")), 15, 37);
    // Line 0 (a payment) in the first detail slot (top 74 mm); the slip 999995 stays a slip.
    expectNear(tavro::test::find(p[0], QStringLiteral("2026/03/05")), 11, 75.5);
    EXPECT_TRUE(text.contains(QStringLiteral("999995")));
    // Opening balance beside its caption, closing balance right-aligned at 200 mm on 280.5 mm.
    expectNear(tavro::test::find(p[0], QStringLiteral("前回繰越額")), 15, 62);
    const tavro::test::Word* closing = nullptr;
    for (const auto& word : p[0])
        if (word.text == QStringLiteral("34,700") && word.y0 > 270) closing = &word;
    ASSERT_NE(closing, nullptr);
    EXPECT_NEAR(closing->x1, 200, 1.5);
    EXPECT_NEAR(closing->y0, 280.5, 2.5);
    const QSizeF paper = tavro::test::pdfPaperMm(pdf());
    EXPECT_NEAR(paper.width(), 210, 1);
    EXPECT_NEAR(paper.height(), 297, 1);

    // The enquiry is cleared after printing until the next display.
    EXPECT_FALSE(w->PrnBtn->isEnabled());
    EXPECT_EQ(w->Ddate[0]->text(), QString());
}

TEST_F(BillingPrint, TheStatementPrintsThePlateOfEachSlipsOwnVehicle) {
    // Older data: customer 2's invoiced slip shares the number 101 with one of customer 1.
    folder->db().execute(QStringLiteral("INSERT INTO 車両マスター (顧客コード, ID, 登録番号) VALUES (2, 2, '横浜300さ5678')"));
    folder->db().execute(QStringLiteral("INSERT INTO 請求合計マスター (伝票番号, 車両コード, 日付, 顧客コード, 請求合計, 請求発行済フラグ, 伝票区分) "
                                        "VALUES (101, 2, 20260402, 2, 2200, 1, 2)"));
    current(2, QStringLiteral("佐藤花子"));
    tavro::form<Toiawase>().PrnBtn_Click();
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(words(p[0]).contains(QStringLiteral("横浜300さ5678")));
    EXPECT_FALSE(words(p[0]).join(u' ').contains(QStringLiteral("品川500")));
}

TEST_F(BillingPrint, LedgerRunsOntoAFurtherPageAndTheTotalInvoiceShowsTheAmountDue) {
    for (int d = 1; d <= 40; ++d) payment(3, 20260500 + d % 28 + 1, d % 4, 100);
    current(3, QStringLiteral("鈴木一郎"));
    Toiawase* w = &tavro::form<Toiawase>();
    w->PrnBtn_Click();
    auto p = pages();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(words(p[0]).contains(QStringLiteral("次頁へ繰越")));
    EXPECT_TRUE(words(p[1]).contains(QStringLiteral("前頁より繰越")));
    EXPECT_TRUE(words(p[1]).contains(QStringLiteral("-4,000")));

    current(1, QStringLiteral("山田太郎"));
    tavro::unload<Toiawase>();
    w = &tavro::form<Toiawase>();
    w->Command4_Click();
    p = pages();
    ASSERT_EQ(p.size(), 1u);
    const tavro::test::Word* due = nullptr;  // "￥34,700－" (the yen sign reads back as either width)
    for (const auto& word : p[0])
        if (word.text.endsWith(QStringLiteral("34,700－"))) due = &word;
    expectNear(due, 70, 73.5, 25);
    expectNear(tavro::test::find(p[0], QStringLiteral("みどり銀行")), 122, 66.5);
    EXPECT_TRUE(words(p[0]).contains(QStringLiteral("東京都品川区1-2-3")));
    EXPECT_TRUE(w->PrnBtn->isEnabled());  // the total invoice leaves the display
}

TEST_F(BillingPrint, ACustomerOwingOnlyAnOpeningBalanceGetsBothStatements) {
    folder->db().execute(QStringLiteral("INSERT INTO 顧客マスター (顧客コード, 顧客名, 請求残高) VALUES (4, '高橋次郎', 12345)"));
    current(4, QStringLiteral("高橋次郎"));
    Toiawase* w = &tavro::form<Toiawase>();
    ASSERT_EQ(w->Zankin->text(), QStringLiteral("12,345"));
    w->Command4_Click();  // 合計請求印刷
    EXPECT_TRUE(prompts(*folder).isEmpty()) << prompts(*folder).join(u'|').toStdString();
    auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    QStringList text = words(p[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("高橋次郎")));
    EXPECT_EQ(text.count(QStringLiteral("12,345")), 2);  // 前回御請求額 and 今回御請求額
    const tavro::test::Word* due = nullptr;
    for (const auto& word : p[0])
        if (word.text.endsWith(QStringLiteral("12,345－"))) due = &word;
    expectNear(due, 70, 73.5, 25);

    w->PrnBtn_Click();  // 印刷: the ledger with no lines, its balance the opening one
    EXPECT_TRUE(prompts(*folder).isEmpty()) << prompts(*folder).join(u'|').toStdString();
    p = pages();
    ASSERT_EQ(p.size(), 1u);
    text = words(p[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("高橋次郎")));
    EXPECT_EQ(text.count(QStringLiteral("12,345")), 2);  // 前回繰越額 and 請求残高
    EXPECT_FALSE(w->PrnBtn->isEnabled());
}

// Thirteen ledger lines open on line 3; the clerk scrolls back to the first: 請求残額確認's 印刷 and
// 合計請求印刷, and the enquiry's 合計請求印刷, print and leave the lines where the clerk left them.
TEST_F(BillingPrint, PrintingLeavesTheLedgerWhereTheClerkScrolledIt) {
    for (int d = 1; d <= 6; ++d) payment(1, 20260500 + d, 0, 100);
    const struct {
        const char* what;
        std::function<LedgerWindow*()> open;
        QPushButton* LedgerWindow::*command;
    } ways[] = {
        {"請求残額確認 印刷", [] { return &tavro::form<frm一覧請求>(); }, &LedgerWindow::PrnBtn},
        {"請求残額確認 合計請求印刷", [] { return &tavro::form<frm一覧請求>(); }, &LedgerWindow::Command4},
        {"請求残額の問合せ 合計請求印刷", [] { return &tavro::form<Toiawase>(); }, &LedgerWindow::Command4},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        current(1, QStringLiteral("山田太郎"));
        LedgerWindow* w = way.open();
        activate(w);
        ASSERT_EQ(w->ledger().lines.size(), 13);
        ASSERT_EQ(w->Vs->value(), 3);
        w->Vs->setValue(0);  // the clerk scrolls to the first lines
        ASSERT_EQ(w->Ddate[0]->text(), QStringLiteral("2026/03/05"));
        QFile::remove(pdf());
        QTest::mouseClick(w->*way.command, Qt::LeftButton);
        EXPECT_TRUE(prompts(*folder).isEmpty()) << prompts(*folder).join(u'|').toStdString();
        ASSERT_FALSE(pages().empty()) << "nothing printed";
        EXPECT_EQ(w->Vs->value(), 0);
        EXPECT_EQ(w->Ddate[0]->text(), QStringLiteral("2026/03/05"));
        EXPECT_EQ(w->Dno[0]->text(), QStringLiteral("現金"));
        EXPECT_EQ(w->Ddate[11]->text(), QStringLiteral("2026/05/05"));
        EXPECT_TRUE(w->PrnBtn->isEnabled());
        tavro::unloadAllForms();
    }
}

// 請求残額の問合せ printed for customer 1 (its lines cleared), then the customer renamed in another
// window: the enquiry names the customer as stored now, its 表示 brings the lines back under that
// name, and its next 印刷 prints it.
TEST_F(BillingPrint, TheEnquiryClearedByItsPrintFollowsTheCustomersName) {
    current(1, QStringLiteral("山田太郎"));
    Toiawase* w = &tavro::form<Toiawase>();
    activate(w);
    QTest::mouseClick(w->PrnBtn, Qt::LeftButton);
    ASSERT_FALSE(w->PrnBtn->isEnabled());
    ASSERT_EQ(w->Ddate[0]->text(), QString());

    folder->db().execute(QStringLiteral("UPDATE 顧客マスター SET 顧客名 = '山田一郎' WHERE 顧客コード = 1"));
    tavro::deliverAnnouncedChanges();
    EXPECT_EQ(w->Kokyaku->text(), QStringLiteral("山田一郎"));
    EXPECT_EQ(w->Ddate[0]->text(), QString()) << "the lines stay cleared until 表示";

    QTest::mouseClick(w->Command2, Qt::LeftButton);  // 表示
    EXPECT_EQ(w->Kokyaku->text(), QStringLiteral("山田一郎"));
    EXPECT_EQ(w->Ddate[0]->text(), QStringLiteral("2026/03/05"));
    EXPECT_EQ(w->Zankin->text(), QStringLiteral("34,700"));

    QTest::mouseClick(w->PrnBtn, Qt::LeftButton);
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(words(p[0]).contains(QStringLiteral("山田一郎")));
    EXPECT_FALSE(words(p[0]).contains(QStringLiteral("山田太郎")));
    EXPECT_TRUE(prompts(*folder).isEmpty()) << prompts(*folder).join(u'|').toStdString();
}

TEST_F(BillingPrint, GrossProfitPrintsThePeriodAndTheStoredCostsOnLandscapePaper) {
    frm粗利計算* w = &tavro::form<frm粗利計算>();
    w->SDate->setValue(20260401);
    w->EDate->setValue(20260410);
    w->Command1_Click();
    ASSERT_EQ(w->vsFGrid->textMatrix(1, 18), QStringLiteral("101"));
    w->vsFGrid->setTextMatrix(1, 3, QStringLiteral("6,543"));
    w->PrnBtn_Click();
    EXPECT_FALSE(words(pages()[0]).contains(QStringLiteral("6,543")));  // not stored yet
    w->Command4_Click();
    w->PrnBtn_Click();

    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    const QStringList text = words(p[0]);
    expectNear(tavro::test::find(p[0], QStringLiteral("抽出期間")), 6, 20);
    EXPECT_TRUE(text.contains(QStringLiteral("04月")));
    EXPECT_TRUE(text.contains(QStringLiteral("10日")));
    EXPECT_TRUE(text.contains(QStringLiteral("101")));
    EXPECT_TRUE(text.contains(QStringLiteral("102")));
    EXPECT_FALSE(text.contains(QStringLiteral("103")));  // an estimate
    const tavro::test::Word* cost = tavro::test::find(p[0], QStringLiteral("6,543"));
    ASSERT_NE(cost, nullptr);
    EXPECT_NEAR(cost->x1, 6 + 100 + 21, 1.5);  // the 工賃原価 column, right-aligned
    const QSizeF paper = tavro::test::pdfPaperMm(pdf());
    EXPECT_NEAR(paper.width(), 297, 1);
    EXPECT_NEAR(paper.height(), 210, 1);
}

TEST_F(BillingPrint, DatabaseAndReportFailuresAreReported) {
    current(1, QStringLiteral("山田太郎"));
    Toiawase* w = &tavro::form<Toiawase>();
    ASSERT_TRUE(QFile::remove(folder->file(QStringLiteral("SeikyuZan.rpt"))));
    w->PrnBtn_Click();
    ASSERT_EQ(prompts(*folder).size(), 1);
    EXPECT_TRUE(prompts(*folder)[0].startsWith(QStringLiteral("印刷できませんでした。")));
    EXPECT_TRUE(w->PrnBtn->isEnabled());  // nothing printed: the display stays
    EXPECT_EQ(w->Zankin->text(), QStringLiteral("34,700"));
    folder->clearMsgBoxes();

    folder->db().execute(QStringLiteral("DROP TABLE ワーク明細マスター"));
    w->Command2_Click();
    ASSERT_EQ(prompts(*folder).size(), 1);
    EXPECT_TRUE(prompts(*folder)[0].startsWith(QStringLiteral("請求残額を表示できませんでした。")));
    EXPECT_EQ(w->Zankin->text(), QString());
    EXPECT_EQ(w->Ddate[0]->text(), QString());
}

}  // namespace

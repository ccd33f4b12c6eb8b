// Numbers of the slips at and beyond their limits: slip numbers (1 to 2,147,483,647, the range
// g_PickCode hands on), amounts (the amount type, ±922,337,203,685,477 yen) typed into the lines
// and summed into the totals, and amounts read back from the slip header. What does not fit is
// refused with a message and nothing is stored; what fits comes back exactly.
#include "billing_fixture.h"
#include "grid_support.h"

#include "common/vbvalue.h"
#include "slips/arari.h"
#include "slips/ledgerwindows.h"
#include "slips/sliplists.h"
#include "slips/slipstore.h"

#include <vector>

using slips_test::activate;
using slips_test::prompts;
using slips_test::SlipGridTest;
using tavro::slips::SaveResult;
using tavro::slips::SlipHeader;

namespace {

class SlipLimits : public SlipGridTest {
protected:
    void SetUp() override {
        SlipGridTest::SetUp();
        folder->db().execute("INSERT INTO 顧客マスター (顧客コード, 顧客名) VALUES (7, ?)", {QStringLiteral("山田太郎")});
    }
    SlipHeader header() const {
        SlipHeader h;
        h.日付 = 20260401;
        h.顧客コード = 7;
        h.totals = tavro::money::slipTotals(grid->lineCells(), {});
        return h;
    }
    int storedSlips() { return folder->db().scalar("SELECT COUNT(*) FROM 請求合計マスター").toInt(); }
};

TEST_F(SlipLimits, SlipNumbersRunFromOneTo2147483647) {
    type(1, 2, "点検");
    type(1, 9, "1000");
    const struct {
        const char* typed;
        bool saved;
        const char* said;
    } cases[] = {
        {"2147483647", true, ""},
        {"0002147483647", true, ""},
        {"2147483648", false, "伝票番号は 1 から 2,147,483,647 までの数で入力して下さい"},
        {"4294967297", false, "伝票番号は 1 から 2,147,483,647 までの数で入力して下さい"},
        {"123456789012345", false, "伝票番号は 1 から 2,147,483,647 までの数で入力して下さい"},
    };
    for (const auto& c : cases) {
        folder->clearMsgBoxes();
        g_PickCode = 0;
        const SaveResult r = tavro::slips::pf_伝票Add(QString::fromUtf8(c.typed), header(), *grid);
        EXPECT_EQ(r == SaveResult::Saved, c.saved) << c.typed;
        EXPECT_EQ(g_PickCode, c.saved ? 2147483647 : 0) << c.typed;  // the number printed next is the one saved
        EXPECT_EQ(folder->prompts(), *c.said ? QStringList{QString::fromUtf8(c.said)} : QStringList()) << c.typed;
    }
    EXPECT_EQ(folder->db().scalar("SELECT 伝票番号 FROM 請求合計マスター").toLongLong(), 2147483647);
    EXPECT_EQ(storedSlips(), 1);
}

TEST_F(SlipLimits, OnceTheLastNumberIsTakenANewSlipIsOfferedAFreeOneThatSaves) {
    const struct {
        std::vector<double> stored;
        qint64 next;
    } cases[] = {
        {{1, 2, 3, 2147483647}, 4},
        {{2147483647}, 1},
        {{2147483646, 2147483647}, 1},
        {{1, 2, 3, 5000, 2147483646, 2147483647}, 5001},  // the shop's numbering goes on
        {{1, 2, 3000000000.0}, 3},                          // older data beyond the range
        {{1, 4.5, 2147483647}, 2},                          // a number with decimals is no run
        {{1, 2, 2147483646}, 2147483647},                   // the last number itself is still free
    };
    for (const auto& c : cases) {
        folder->db().execute("DELETE FROM 請求合計マスター");
        for (const double n : c.stored)
            folder->db().execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード) VALUES (?, 7)", {n});
        folder->clearMsgBoxes();
        EXPECT_EQ(tavro::slips::slipNumbering().next, c.next) << c.stored.size() << " slips up to " << c.stored.back();
        EXPECT_TRUE(folder->prompts().isEmpty());
    }
    // The number offered is one 登録 takes.
    type(1, 2, "点検");
    type(1, 9, "1000");
    ASSERT_EQ(tavro::slips::pf_伝票Add(QString::number(tavro::slips::slipNumbering().next), header(), *grid), SaveResult::Saved);
    EXPECT_EQ(g_PickCode, 2147483647);
    EXPECT_EQ(tavro::slips::slipNumbering().next, 3);
}

TEST_F(SlipLimits, AnAmountBeyondTheAmountTypeIsRefusedWhereItIsTypedAndStoredExactlyWithin) {
    type(1, 2, "点検");
    type(1, 9, "1000");
    const struct {
        int col;
        const char* typed;
        const char* kept;  // the cell afterwards
        const char* said = nullptr;  // the refusal, when not the amount's
    } cases[] = {
        {9, "922,337,203,685,477", "922,337,203,685,477"},  // the largest amount
        {9, "922337203685478", "1000"},
        {9, "9007199254740993", "1000"},
        {9, "9223372036854775807", "1000"},
        {9, "-922337203685478", "1000"},
        {10, "1e20", "", "「部品金額」は数値で入力して下さい。"},  // an exponent: not one number
        {13, "99999999999999999999", ""},  // the cost
        {7, "1000000000", ""},              // a quantity whose amount would not fit ...
    };
    for (const auto& c : cases) {
        type(1, 9, "1000");
        if (c.col == 7) type(1, 8, "1000000");  // ... at this unit price
        folder->clearMsgBoxes();
        type(1, c.col, QString::fromUtf8(c.typed));
        const bool refused = QString::fromUtf8(c.kept) != QString::fromUtf8(c.typed);
        EXPECT_EQ(cell(1, c.col), QString::fromUtf8(c.kept)) << c.typed;
        const QString said = c.said ? QString::fromUtf8(c.said) : tavro::amountTooLargeMessage();
        EXPECT_EQ(folder->prompts(), refused ? QStringList{said} : QStringList()) << c.typed;
    }

    // The largest amount is stored and comes back to the yen, as does a discount beside it.
    type(1, 9, "922337203685477");
    grid->addItem(" ");
    type(2, 3, "値引き");
    type(2, 10, "-9007199254741");
    ASSERT_EQ(tavro::slips::pf_伝票Add("5", header(), *grid), SaveResult::Saved);
    grid->ps_明細GridInit();
    tavro::slips::ps_伝票Get(5, 0, *grid);
    EXPECT_EQ(cell(1, 9), "922337203685477");
    EXPECT_EQ(cell(2, 10), "-9007199254741");
}

TEST_F(SlipLimits, SumsBeyondTheAmountTypeAreToldAndNothingIsStored) {
    for (int r = 1; r <= 10; ++r) {
        if (r > 1) grid->addItem(" ");
        type(r, 2, "作業");
        type(r, 9, "922337203685477");
    }
    const tavro::money::SlipTotals t = tavro::money::slipTotals(grid->lineCells(), {});
    EXPECT_TRUE(t.tooLarge);
    EXPECT_EQ(t.labour, 0);  // never a wrapped sum
    folder->clearMsgBoxes();
    EXPECT_EQ(tavro::slips::pf_伝票Add("6", header(), *grid), SaveResult::TooLarge);
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].startsWith(QStringLiteral("「合計」"))) << folder->prompts()[0].toStdString();
    EXPECT_EQ(storedSlips(), 0);

    // A cell that reached the grid another way (a paste) is named with its row.
    grid->ps_明細GridInit();
    grid->setTextMatrix(1, 10, QStringLiteral("9007199254740993"));
    folder->clearMsgBoxes();
    EXPECT_EQ(tavro::slips::pf_伝票Add("6", header(), *grid), SaveResult::TooLarge);
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].contains(QStringLiteral("1行目の部品金額"))) << folder->prompts()[0].toStdString();
    EXPECT_EQ(storedSlips(), 0);
}

TEST_F(SlipLimits, HeaderAmountsComeBackAs64BitAmounts) {
    type(1, 2, "板金");
    type(1, 9, "2362232012");
    SlipHeader h = header();
    h.原価工賃 = 2147483648;
    h.fees = {3000000000, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(tavro::slips::pf_伝票Add("8", h, *grid), SaveResult::Saved);
    grid->ps_明細GridInit();
    const auto back = tavro::slips::ps_伝票Get(8, 0, *grid);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->totals.labour, 2362232012);
    EXPECT_EQ(back->totals.total, 2362232012);
    EXPECT_EQ(back->原価工賃, 2147483648);
    EXPECT_EQ(back->fees[0], 3000000000);
}

class GrossProfitLimits : public slips_test::BillingTest {};

TEST_F(GrossProfitLimits, ASlipOfAnySizeGetsItsCostsAndACostBeyondTheAmountTypeIsRefused) {
    // A slip of older data numbered beyond the slip-number range.
    slip(3000000000.0, 20260405, 1000, 0, 0, 100, 1100, 1, 2);
    frm粗利計算* w = &tavro::form<frm粗利計算>();
    activate(w);
    w->SDate->setValue(20260405);
    w->EDate->setValue(20260405);
    w->Command1_Click();
    ASSERT_EQ(w->vsFGrid->rows(), 2);

    w->vsFGrid->setRow(1);
    w->vsFGrid->setCol(3);
    folder->clearMsgBoxes();
    w->vsFGrid->setTextMatrix(1, 3, QStringLiteral("922337203685478"));
    w->recompute(1, 3);
    EXPECT_EQ(w->vsFGrid->textMatrix(1, 3), QString());  // what the cell showed
    EXPECT_EQ(prompts(*folder), QStringList{tavro::amountTooLargeMessage()});

    w->vsFGrid->setTextMatrix(1, 3, QStringLiteral("700"));
    w->recompute(1, 3);
    EXPECT_EQ(w->vsFGrid->textMatrix(1, 10), QStringLiteral("400"));
    folder->clearMsgBoxes();
    w->Command4_Click();
    EXPECT_EQ(prompts(*folder), QStringList{"データ更新が終了しました"});
    EXPECT_EQ(folder->db().scalar("SELECT 原価工賃 FROM 請求合計マスター WHERE 伝票番号 = 3000000000").toLongLong(), 700);
}

TEST_F(GrossProfitLimits, TheSlipListDoesNotHandOnANumberBeyondTheRange) {
    slip(3000000000.0, 20260501, 1000, 0, 0, 100, 1100, 1, 2);
    auto* list = &tavro::form<frm請求合計一覧>();
    list->ps_一覧Set();
    ASSERT_EQ(list->FGrid->textMatrix(1, 1), QStringLiteral("3000000000"));  // the latest slip first
    list->chosenRow = 1;
    folder->clearMsgBoxes();
    list->Command2_Click();
    EXPECT_EQ(list->伝票NO, 0);
    EXPECT_EQ(prompts(*folder), QStringList{tavro::slips::slipNumberRangeText()});
    list->chosenRow = 2;
    list->Command2_Click();
    EXPECT_EQ(list->伝票NO, 999995);
}


TEST_F(GrossProfitLimits, AnAmountOfOlderDataBeyondTheAmountTypeShowsAsStoredInEveryList) {
    constexpr qint64 kHuge = 1000000000000000;  // 1e15
    const QString shown = QStringLiteral("1,000,000,000,000,000");
    slip(200, 20260601, kHuge, 0, 0, 0, kHuge, 1, 2);
    folder->db().execute(QStringLiteral("INSERT INTO 請求明細マスター (伝票番号, 日付, 顧客コード, 車両CD, 明細行, 工賃名, 工賃) "
                                        "VALUES (200, 20260601, 1, 1, 1, '板金', ?)"),
                         {kHuge});

    auto& list = tavro::form<frm請求合計一覧>();
    list.ps_一覧Set();
    EXPECT_EQ(list.FGrid->textMatrix(1, 8), shown);   // 工賃計 of the newest slip
    EXPECT_EQ(list.FGrid->textMatrix(1, 12), shown);  // 請求合計

    g_SyaryoID = 1;
    auto& history = tavro::form<frm明細一覧>();
    history.ps_明細Set();
    EXPECT_EQ(history.FGrid->textMatrix(1, 7), shown);  // 工賃金額

    current(1, QStringLiteral("山田太郎"));
    Toiawase* ledger = &tavro::form<Toiawase>();
    ASSERT_EQ(ledger->Dno[7]->text(), QStringLiteral("200"));
    EXPECT_EQ(ledger->Kotin[7]->text(), shown);
    EXPECT_EQ(ledger->Kei[7]->text(), shown);
    EXPECT_EQ(ledger->Zan[7]->text(), QStringLiteral("1,000,000,000,034,700"));

    frm粗利計算* profit = &tavro::form<frm粗利計算>();
    profit->SDate->setValue(20260601);
    profit->EDate->setValue(20260601);
    profit->Command1_Click();
    EXPECT_EQ(profit->vsFGrid->textMatrix(1, 2), shown);  // 工賃額
}

}  // namespace

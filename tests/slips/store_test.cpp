// Saving, loading, numbering and deleting slips: every stored value survives a load and a
// save, a failed save writes nothing, and old slips keep their amounts.
#include "grid_support.h"

#include "slips/ledger.h"
#include "slips/slipstore.h"

using slips_test::SlipGridTest;
using tavro::slips::SaveResult;
using tavro::slips::SlipHeader;
namespace lc = tavro::slips::linecol;

namespace {

class SlipStore : public SlipGridTest {
protected:
    void SetUp() override {
        SlipGridTest::SetUp();
        auto& db = folder->db();
        db.execute("INSERT INTO 顧客マスター (顧客コード, 顧客名) VALUES (7, ?)", {QStringLiteral("山田太郎")});
        db.execute("INSERT INTO 顧客マスター (顧客コード, 顧客名) VALUES (8, ?)", {QStringLiteral("鈴木花子")});
        db.execute("INSERT INTO 車両マスター (顧客コード, ID, 走行距離, 前回入庫日) VALUES (7, 3, 42000, 20260301)");
    }

    SlipHeader header() const {
        SlipHeader h;
        h.車両コード = 3;
        h.日付 = 20260401;
        h.顧客コード = 7;
        h.作業名 = "車検";
        h.作業CD = 1;
        h.走行距離 = 45000;
        h.入庫日 = 20260401;
        h.fees = {17650, 16400, 0, 1800, 0, 0, 0};
        h.totals = tavro::money::slipTotals(grid->lineCells(), {});
        h.totals.fees = 35850;
        h.totals.subtotal += 35850;
        h.totals.total += 35850;
        return h;
    }

    // A slip with each line kind, a discount, a blank row, a cost and a remark.
    void typeSlip() {
        g_TaxRate = 10;
        type(1, 2, "車検整備");
        chooseTaxKind(1, "外税");
        type(1, 9, "15000");
        type(1, 13, "9000");
        grid->addItem(" ");
        type(2, 3, "エンジンオイル");
        chooseTaxKind(2, "内税");
        type(2, 7, "3.5");
        type(2, 8, "1,210");
        grid->addItem(" ");  // blank row
        grid->addItem(" ");
        type(4, 2, "値引き");
        chooseTaxKind(4, "外税");
        type(4, 9, "-1,000");
        type(4, 14, "常連割引");
        grid->addItem(" ");
        type(5, 3, "リサイクル預託金");
        chooseTaxKind(5, "非課税");
        type(5, 10, "9,540");
        grid->addItem(" ");
        type(6, 2, "洗車");
        type(6, 9, "500");
        chooseTaxKind(6, " ");
    }

    QStringList rows(const QString& select) {
        QStringList out;
        auto rs = folder->db().query(select);
        const QStringList names = rs.fieldNames();
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const QString& n : names) cells << n + u'=' + (rs[n].isNull() ? QStringLiteral("NULL") : rs[n].toString());
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList stored() {
        return rows("SELECT * FROM 請求合計マスター ORDER BY 伝票番号") + rows("SELECT * FROM 請求明細マスター ORDER BY 伝票番号, 明細行") +
               rows("SELECT 顧客コード, ID, 走行距離, 前回入庫日 FROM 車両マスター ORDER BY ID");
    }
    // The amounts of the six lines, whatever form each is shown in.
    static void expectSameAmounts(const QList<QStringList>& back, const QList<QStringList>& typed) {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(tavro::money::round(tavro::money::amountNumber(back[r][c].toStdString())),
                      tavro::money::round(tavro::money::amountNumber(typed[r][c].toStdString())))
                << "row " << r + 1 << " col " << 9 + c;
    }
    QList<QStringList> gridMoney() const {
        QList<QStringList> out;
        for (int r = 1; r < grid->rows(); ++r) out << money(r);
        return out;
    }
};

TEST_F(SlipStore, SaveLoadSaveKeepsEveryStoredValue) {
    typeSlip();
    const QList<QStringList> typed = gridMoney();
    ASSERT_EQ(typed[1], (QStringList{"0", "3850", "385", "4235"}));  // 3.5 × 1210 = 4235 tax included
    ASSERT_EQ(tavro::slips::pf_伝票Add("12", header(), *grid), SaveResult::Saved);
    EXPECT_EQ(g_PickCode, 12);
    EXPECT_TRUE(folder->prompts().isEmpty());
    const QStringList first = stored();
    EXPECT_EQ(folder->db().scalar("SELECT COUNT(*) FROM 請求明細マスター WHERE 伝票番号 = 12").toInt(), 6);
    EXPECT_EQ(folder->db().scalar("SELECT 工賃名 || '/' || 部品名 FROM 請求明細マスター WHERE 明細行 = 3").toString(), " / ");

    // Today's rate is another: an old slip keeps its amounts.
    g_TaxRate = 8;
    grid->ps_明細GridInit();
    totalsRuns = 0;
    const auto loaded = tavro::slips::ps_伝票Get(12, 0, *grid);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_GT(totalsRuns, 0);
    EXPECT_EQ(loaded->totals, header().totals);
    EXPECT_EQ(loaded->fees, header().fees);
    EXPECT_EQ(loaded->作業名, "車検");
    EXPECT_EQ(grid->rows(), 7);
    // The totals worked out from the lines as they came back are the stored ones.
    const auto fromLines = tavro::money::slipTotals(grid->lineCells(), {});
    EXPECT_EQ(fromLines.labour, loaded->totals.labour);
    EXPECT_EQ(fromLines.parts, loaded->totals.parts);
    EXPECT_EQ(fromLines.tax, loaded->totals.tax);
    EXPECT_EQ(fromLines.total + loaded->totals.fees, loaded->totals.total);
    expectSameAmounts(gridMoney(), typed);
    EXPECT_EQ(cell(4, 9), "-1000");  // the discount came back
    EXPECT_EQ(cell(4, 14), "常連割引");
    EXPECT_EQ(cell(1, 13), "9000");
    // The tax-included line stays split when worked out again.
    EXPECT_TRUE(grid->isAlreadySplit(2));
    for (int i = 0; i < 5; ++i) grid->ps_明細Calc(2);
    EXPECT_EQ(money(2), (QStringList{"0", "3850", "385", "4235"}));

    ASSERT_EQ(tavro::slips::pf_伝票Add("12", *loaded, *grid), SaveResult::Saved);
    EXPECT_EQ(stored(), first);

    // A line brought back is the line as it was worked out: another tax kind chosen for it works
    // its amount out afresh (15,000 held 1,500 added; 内税 at 8 % it holds 1,111).
    chooseTaxKind(1, "内税");
    EXPECT_EQ(money(1), (QStringList{"13889", "0", "1111", "15000"}));
}

// A program folder that setup has not brought up to date keeps no labour share of a line's tax:
// its slips save and come back all the same.
TEST_F(SlipStore, ADatabaseWithoutTheLabourTaxColumnSavesAndLoads) {
    folder->db().execute("ALTER TABLE 請求明細マスター DROP COLUMN 工賃消費税額");
    typeSlip();
    const QList<QStringList> typed = gridMoney();
    ASSERT_EQ(tavro::slips::pf_伝票Add("12", header(), *grid), SaveResult::Saved);
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
    const QStringList first = stored();
    grid->ps_明細GridInit();
    const auto loaded = tavro::slips::ps_伝票Get(12, 0, *grid);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
    expectSameAmounts(gridMoney(), typed);
    ASSERT_EQ(tavro::slips::pf_伝票Add("12", *loaded, *grid), SaveResult::Saved);
    EXPECT_EQ(stored(), first);
}

TEST_F(SlipStore, LinesOfOlderDataComeBackAsThePartsSay) {
    // Lines saved before the line tax and total were kept.
    auto& db = folder->db();
    db.execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード, 日付) VALUES (4, 7, 20190101)");
    db.execute("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 明細行, 工賃名, 工賃課税フラグ, 工賃, 部品名) "
               "VALUES (4, 7, 1, ?, 1, 1050, ' ')", {QStringLiteral("点検")});
    db.execute("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 明細行, 工賃名, 工賃課税フラグ, 工賃, 部品名) "
               "VALUES (4, 7, 2, ?, 2, 1000, ' ')", {QStringLiteral("整備")});
    db.execute("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 明細行, 工賃名, 工賃, 部品名, 部品金額, 部品課税フラグ) "
               "VALUES (4, 7, 3, ' ', -500, ?, 2000, 3)", {QStringLiteral("部品")});
    g_TaxRate = 5;
    tavro::slips::ps_伝票Get(4, 0, *grid);
    EXPECT_EQ(money(1), (QStringList{"1050", "", "52.5", "1102.5"}));  // shown exactly; the total counts 52
    EXPECT_EQ(tavro::money::slipTotals(grid->lineCells(), {}).tax, 52 + 50);
    EXPECT_EQ(money(2), (QStringList{"1000", "", "50", "1050"}));  // its tax worked out again, not split again
    EXPECT_EQ(money(3), (QStringList{"-500", "2000", "", "1500"}));  // negative labour loads
    for (int i = 0; i < 5; ++i) grid->ps_明細Calc(2);
    EXPECT_EQ(money(2), (QStringList{"1000", "0", "50", "1050"}));
}

TEST_F(SlipStore, ChecksComeBeforeAnythingIsWritten) {
    typeSlip();
    struct Case {
        const char* number;
        qint32 date, customer;
        SaveResult result;
        const char* prompt;
    } cases[] = {
        {"0", 20260401, 7, SaveResult::NoNumber, "伝票番号を入力して下さい"},
        {"", 20260401, 7, SaveResult::NoNumber, "伝票番号を入力して下さい"},
        {"1.5", 20260401, 7, SaveResult::NoNumber, "伝票番号を入力して下さい"},
        {"-3", 20260401, 7, SaveResult::NoNumber, "伝票番号を入力して下さい"},
        // Only a whole slip number is one: no sign, exponent or text after it.
        {"+2", 20260401, 7, SaveResult::NoNumber, "伝票番号を入力して下さい"},
        {"1e1", 20260401, 7, SaveResult::NoNumber, "伝票番号を入力して下さい"},
        {"12番", 20260401, 7, SaveResult::NoNumber, "伝票番号を入力して下さい"},
        {"5", 0, 7, SaveResult::NoDate, "伝票日付を入力して下さい"},
        {"5", 20260401, 0, SaveResult::NoCustomer, "顧客名を入力して下さい"},
        {"5", 20260401, 99, SaveResult::NoCustomer, "顧客名を入力して下さい"},
    };
    for (const auto& c : cases) {
        folder->clearMsgBoxes();
        SlipHeader h = header();
        h.日付 = c.date;
        h.顧客コード = c.customer;
        EXPECT_EQ(tavro::slips::pf_伝票Add(QString::fromUtf8(c.number), h, *grid), c.result) << c.number;
        ASSERT_EQ(folder->msgBoxes().size(), 1);
        EXPECT_EQ(folder->msgBoxes()[0].prompt, QString::fromUtf8(c.prompt));
        EXPECT_EQ(folder->msgBoxes()[0].title, "未入力");
    }
    EXPECT_EQ(folder->db().scalar("SELECT COUNT(*) FROM 請求合計マスター").toInt(), 0);
    // Full-width digits, as the input method types them, are the number.
    EXPECT_EQ(tavro::slips::pf_伝票Add(QStringLiteral(" １２ "), header(), *grid), SaveResult::Saved);
    EXPECT_EQ(folder->db().scalar("SELECT 伝票番号 FROM 請求合計マスター").toInt(), 12);
}

TEST_F(SlipStore, AFailedSaveLeavesTheStoredSlipAsItWas) {
    typeSlip();
    ASSERT_EQ(tavro::slips::pf_伝票Add("12", header(), *grid), SaveResult::Saved);
    const QStringList before = stored();
    auto& db = folder->db();
    db.execute("CREATE TRIGGER fail_line BEFORE INSERT ON 請求明細マスター WHEN NEW.明細行 = 3 "
               "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    type(1, 9, "20000");
    SlipHeader h = header();
    h.走行距離 = 50000;
    h.入庫日 = 20260410;
    EXPECT_EQ(tavro::slips::pf_伝票Add("12", h, *grid), SaveResult::Failed);
    EXPECT_EQ(folder->prompts(), QStringList{"pf_伝票Add_Err:データ登録ができません"});
    EXPECT_EQ(stored(), before);
}

TEST_F(SlipStore, AnotherCustomersNumberAsksBeforeOverwriting) {
    typeSlip();
    SlipHeader other = header();
    other.顧客コード = 8;
    other.車両コード = 0;
    ASSERT_EQ(tavro::slips::pf_伝票Add("3", other, *grid), SaveResult::Saved);
    const QStringList before = stored();
    folder->answers({tavro::vbNo, tavro::vbYes});
    EXPECT_EQ(tavro::slips::pf_伝票Add("3", header(), *grid), SaveResult::Declined);
    EXPECT_EQ(stored(), before);
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_TRUE(folder->msgBoxes()[0].prompt.contains("上書きしますか"));
    EXPECT_EQ(tavro::slips::pf_伝票Add("3", header(), *grid), SaveResult::Saved);
    EXPECT_EQ(folder->db().scalar("SELECT 顧客コード FROM 請求合計マスター WHERE 伝票番号 = 3").toInt(), 7);
    // The same customer's slip is updated without a question.
    folder->clearMsgBoxes();
    EXPECT_EQ(tavro::slips::pf_伝票Add("3", header(), *grid), SaveResult::Saved);
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(SlipStore, SavingKeepsThePrintedKindAndNeverMovesTheVehicleBack) {
    typeSlip();
    auto vehicle = [&] {
        return folder->db().scalar("SELECT 走行距離 || '/' || 前回入庫日 FROM 車両マスター WHERE ID = 3").toString();
    };
    ASSERT_EQ(tavro::slips::pf_伝票Add("1", header(), *grid), SaveResult::Saved);
    EXPECT_EQ(vehicle(), "45000/20260401");
    folder->db().execute("UPDATE 請求合計マスター SET 伝票区分 = 2 WHERE 伝票番号 = 1");
    // An older slip saved afterwards.
    SlipHeader old = header();
    old.走行距離 = 30000;
    old.入庫日 = 20250910;
    old.作業名.clear();
    old.作業CD = 0;
    ASSERT_EQ(tavro::slips::pf_伝票Add("1", old, *grid), SaveResult::Saved);
    EXPECT_EQ(vehicle(), "45000/20260401");
    EXPECT_EQ(folder->db().scalar("SELECT 伝票区分 FROM 請求合計マスター WHERE 伝票番号 = 1").toInt(), 2);
    EXPECT_TRUE(folder->db().scalar("SELECT 作業名 FROM 請求合計マスター WHERE 伝票番号 = 1").isNull());
}

// A slip of older data stored without a customer is the slip under its number: it comes back
// with its lines, and saving it again (three times) updates it, no other customer's, so one
// header bills its amount once.
TEST_F(SlipStore, AHeaderWithoutACustomerIsTheSlipUnderItsNumber) {
    auto& db = folder->db();
    db.execute("INSERT INTO 請求合計マスター (伝票番号, 日付, 工賃計, 請求小計, 請求消費税, 請求合計) VALUES (4, 20250301, 5000, 5000, 500, 5500)");
    db.execute("INSERT INTO 請求明細マスター (伝票番号, 日付, 明細行, 工賃名, 工賃課税フラグ, 工賃) VALUES (4, 20250301, 1, '点検', 1, 5000)");
    const auto loaded = tavro::slips::ps_伝票Get(4, 0, *grid);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(cell(1, lc::WorkName), "点検");
    EXPECT_EQ(money(1), (QStringList{"5000", "", "500", "5500"}));

    SlipHeader h = *loaded;
    h.顧客コード = 7;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(tavro::slips::pf_伝票Add("4", h, *grid), SaveResult::Saved);
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM 請求合計マスター").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM 請求明細マスター").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT 顧客コード FROM 請求明細マスター").toInt(), 7);
    // Printed as an invoice (the output chooser marks the slip by its number): billed once.
    db.execute("UPDATE 請求合計マスター SET 伝票区分 = 2 WHERE 伝票番号 = 4");
    EXPECT_EQ(tavro::slips::billedTotal(db, 7), 5500);
}

TEST_F(SlipStore, NumberingFollowsTheHighestSlip) {
    auto next = [] { return tavro::slips::slipNumbering(); };
    EXPECT_EQ(next().slips, 0);
    EXPECT_EQ(next().next, 1);
    typeSlip();
    for (const char* n : {"1", "2", "5"}) ASSERT_EQ(tavro::slips::pf_伝票Add(n, header(), *grid), SaveResult::Saved);
    EXPECT_EQ(next().slips, 3);
    EXPECT_EQ(next().next, 6);
    EXPECT_EQ(next().lines, 18);

    folder->answers({tavro::vbNo, tavro::vbYes});
    EXPECT_FALSE(tavro::slips::deleteSlip("5", 7));
    EXPECT_EQ(next().next, 6);
    EXPECT_TRUE(tavro::slips::deleteSlip("5", 7));
    EXPECT_EQ(folder->msgBoxes()[0].title, "伝票削除確認");
    EXPECT_EQ(folder->msgBoxes()[0].prompt, "伝票を削除しますか？\r\n\r\n伝票番号 5　顧客コード 7　山田太郎");
    EXPECT_EQ(next().next, 3);
    EXPECT_EQ(next().lines, 12);
}

}  // namespace

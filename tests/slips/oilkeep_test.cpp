// The oil-keep register driven as a user: lines typed over the ten rows, balances in tenths,
// 登録 that replaces one customer's lines only, and the refusals that change nothing.
#include "slips/oilkeep.h"

#include "common/numberedit.h"
#include "common/scrollentrylist.h"
#include "platform/formregistry.h"
#include "shell/globals.h"
#include "window_support.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using namespace slips_test;

namespace {

class OilKeepTest : public tavro::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        auto& db = folder->db();
        db.execute(QStringLiteral("INSERT INTO 顧客マスター (顧客コード, 顧客名) VALUES (1, '山田太郎'), (2, '佐藤花子')"));
        db.execute(QStringLiteral("INSERT INTO 車両マスター (ID, 顧客コード, 車名, 車両番号) VALUES "
                                  "(1, 1, 'カローラ', '1234'), (2, 1, 'ハイエース', '56'), (3, 2, 'フィット', '789')"));
        // Customer 2 has a stored line that no save of customer 1 may touch.
        db.execute(QStringLiteral("INSERT INTO キープマスター VALUES (2, 20260301, 789, 12000, 1, 1500, 40, 0)"));
    }
    void TearDown() override {
        tavro::unloadAllForms();
        ProgramFolderTest::TearDown();
    }
    void oils(int n) {
        for (int i = 0; i < n; ++i)
            folder->db().execute(QStringLiteral("INSERT INTO オイルマスター VALUES (?, ?)"),
                                 {QStringLiteral("オイル%1").arg(i + 1), 1000 + 500 * i});
    }
    OilKeep* open() {
        OilKeep* w = &tavro::form<OilKeep>();
        activate(w);
        return w;
    }
    // Chooses a customer in the customer box and leaves it for the first date box.
    void choose(OilKeep* w, int index) {
        click(w->Kokyaku);
        w->Kokyaku->setCurrentIndex(index);
        click(w->DenDate[0]);
    }
    QStringList lines(int customer) {
        QStringList out;
        tavro::Recordset rs = folder->db().query(QStringLiteral("SELECT * FROM キープマスター WHERE 顧客コード = ? ORDER BY rowid"), {customer});
        for (; !rs.eof(); rs.moveNext()) {
            QStringList v;
            for (const char* c : {"日付", "車輌コード", "走行距離", "オイル種類", "単価", "キープ料", "交換料"})
                v << rs[QString::fromUtf8(c)].toString();
            out << v.join(u',');
        }
        return out;
    }
};

TEST_F(OilKeepTest, KeptAndUsedQuantitiesGiveTheBalanceAndAreStoredInTenths) {
    oils(2);
    auto* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("オイルキープ"));
    EXPECT_EQ(w->Mei[0]->text(), QStringLiteral("オイル1"));
    EXPECT_EQ(w->Mei[1]->text(), QStringLiteral("オイル2"));
    EXPECT_EQ(w->Mei[2]->text(), QString());
    ASSERT_EQ(w->Kokyaku->count(), 2);
    choose(w, 0);
    EXPECT_EQ(w->customer(), 1);
    EXPECT_EQ(w->Syamei[0]->count(), 2);
    EXPECT_EQ(w->DenDate[0]->text(), QStringLiteral("26/04/01"));  // an empty date is today when entered

    // First line: the first oil, 4.0 kept, on the second vehicle at 12,345 km.
    click(w->Syamei[0]);
    w->Syamei[0]->setCurrentIndex(1);
    type(w->Soukou[0], QStringLiteral("12345"));
    click(w->Oil[0]);
    w->Oil[0]->setCurrentIndex(0);
    type(w->Keep[0], QStringLiteral("4"));
    EXPECT_EQ(w->Kin[0]->text(), QStringLiteral("1,000"));
    // Second line: 3.5 of the first oil used (full-width digits, as the input method gives them).
    type(w->DenDate[1], QStringLiteral("26/04/15"));
    click(w->Oil[1]);
    w->Oil[1]->setCurrentIndex(0);
    type(w->Kokan[1], QStringLiteral("３．５"));
    click(w->DenDate[2]);
    EXPECT_EQ(w->Keep[0]->text(), QStringLiteral("4.0"));
    EXPECT_EQ(w->Kokan[1]->text(), QStringLiteral("3.5"));
    EXPECT_EQ(w->Kei[0]->text(), QStringLiteral("0.5"));
    EXPECT_EQ(w->Kei[1]->text(), QString());
    // Third line: a date alone, neither kept nor used: not stored.
    click(w->Soukou[2]);
    EXPECT_EQ(w->list().count(), 3);

    w->Command2->click();
    EXPECT_EQ(lines(1), (QStringList{"20260401,56,12345,0,1000,40,0", "20260415,-1,0,0,1000,0,35"}));
    EXPECT_EQ(lines(2), (QStringList{"20260301,789,12000,1,1500,40,0"}));
    EXPECT_EQ(w->Keep[0]->text(), QString());  // the rows are emptied, the focus back in the customer box
    EXPECT_EQ(QApplication::focusWidget(), w->Kokyaku);

    // Leaving the customer box reads the stored lines again.
    click(w->DenDate[0]);
    EXPECT_EQ(w->list().count(), 2);
    EXPECT_EQ(w->Keep[0]->text(), QStringLiteral("4.0"));
    EXPECT_EQ(w->Kokan[1]->text(), QStringLiteral("3.5"));
    EXPECT_EQ(w->Oil[1]->currentIndex(), 0);
    EXPECT_EQ(w->Kei[0]->text(), QStringLiteral("0.5"));
    EXPECT_TRUE(prompts(*folder).isEmpty()) << prompts(*folder).join(u'|').toStdString();
}

TEST_F(OilKeepTest, TheThirdBalanceSumsEveryFurtherOil) {
    oils(5);
    folder->db().execute(QStringLiteral("INSERT INTO キープマスター VALUES (1, 20260101, 1234, 0, 2, 2000, 10, 0), "
                                        "(1, 20260102, 1234, 0, 3, 2500, 20, 0), (1, 20260103, 1234, 0, 4, 3000, 35, 5), "
                                        "(1, 20260104, 1234, 0, 1, 1500, 12, 0), (1, 20260105, -1, 0, -1, 0, 99, 0)"));
    auto* w = open();
    EXPECT_EQ(w->Mei[2]->text(), QStringLiteral("その他"));
    EXPECT_EQ(w->Oil[0]->count(), 5);
    choose(w, 0);
    EXPECT_EQ(w->Kei[0]->text(), QString());
    EXPECT_EQ(w->Kei[1]->text(), QStringLiteral("1.2"));
    EXPECT_EQ(w->Kei[2]->text(), QStringLiteral("6.0"));
    EXPECT_EQ(w->Oil[3]->currentIndex(), 1);
    EXPECT_EQ(w->Kin[2]->text(), QStringLiteral("3,000"));
}

TEST_F(OilKeepTest, RowGuardAndScrollingPastTheTenthRow) {
    oils(1);
    for (int d = 1; d <= 9; ++d)
        folder->db().execute(QStringLiteral("INSERT INTO キープマスター VALUES (1, ?, -1, 0, 0, 1000, 10, 0)"), {20260100 + d});
    auto* w = open();
    choose(w, 0);
    EXPECT_EQ(w->list().count(), 9);
    EXPECT_EQ(w->Kei[0]->text(), QStringLiteral("9.0"));
    // The tenth row is the one past the end: it may be filled.
    click(w->Oil[9]);
    w->Oil[9]->setCurrentIndex(0);
    type(w->Kokan[9], QStringLiteral("2.5"));
    key(Qt::Key_Return);
    EXPECT_EQ(w->Vs->value(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->DenDate[9]);
    EXPECT_EQ(w->Kokan[8]->text(), QStringLiteral("2.5"));
    EXPECT_EQ(w->Kei[0]->text(), QStringLiteral("6.5"));
    // The new tenth row may be filled; scrolling back shows the first line with the focus in its date.
    EXPECT_FALSE(beeped(*folder));
    w->Vs->setValue(0);
    EXPECT_EQ(QApplication::focusWidget(), w->DenDate[0]);
    EXPECT_EQ(w->DenDate[0]->text(), QStringLiteral("26/01/01"));
}

TEST_F(OilKeepTest, RefusalsAndFailuresChangeNothing) {
    oils(1);
    folder->db().execute(QStringLiteral("INSERT INTO キープマスター VALUES (1, 20260101, -1, 0, 0, 1000, 30, 0)"));
    auto* w = open();
    // No customer chosen.
    w->Command2->click();
    EXPECT_EQ(prompts(*folder), (QStringList{"顧客が選択されていません！"}));
    EXPECT_EQ(lines(1).size(), 1);

    // Rows two past the end beep and stay empty; a vehicle list left without a choice beeps.
    choose(w, 0);
    type(w->Keep[2], QStringLiteral("9"));
    EXPECT_TRUE(beeped(*folder));
    click(w->Kokan[1]);
    EXPECT_TRUE(beeped(*folder));
    EXPECT_EQ(w->Keep[2]->wholeValue(), 0);
    EXPECT_EQ(w->list().count(), 1);
    click(w->Syamei[0]);
    click(w->Soukou[0]);
    EXPECT_TRUE(beeped(*folder));

    // A save that fails half-way keeps the stored lines.
    folder->db().execute(QStringLiteral("CREATE TRIGGER broken BEFORE INSERT ON キープマスター WHEN NEW.キープ料 = 70 "
                                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    click(w->Oil[1]);
    w->Oil[1]->setCurrentIndex(0);
    type(w->Keep[1], QStringLiteral("7"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    ASSERT_EQ(prompts(*folder).size(), 2);
    EXPECT_TRUE(prompts(*folder)[1].contains(QStringLiteral("データ登録ができません")));
    EXPECT_EQ(lines(1), (QStringList{"20260101,-1,0,0,1000,30,0"}));
    EXPECT_EQ(w->Keep[1]->text(), QStringLiteral("7.0"));  // what was typed stays on screen
}

}  // namespace

TEST_F(OilKeepTest, ADateThatIsNoDateIsRefusedAndTheBoxKeepsItsDate) {
    oils(1);
    auto* w = open();
    choose(w, 0);  // the first date box is given today's date
    folder->clearMsgBoxes();
    type(w->DenDate[0], QStringLiteral("26/02/30"));
    click(w->Soukou[0]);
    EXPECT_EQ(w->DenDate[0]->text(), QStringLiteral("26/04/01"));
    EXPECT_EQ(w->DenDate[0]->value(), 20260401);
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_EQ(folder->prompts()[0], QStringLiteral("「26/02/30」は日付として読めません。"));
}

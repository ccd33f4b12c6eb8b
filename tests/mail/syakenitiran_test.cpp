// The inspection direct-mail form: the search over 車検満了クエリー, the twelve lines with the
// scroll bar, and the labels printed through Mail.rpt on the twelve-label sheet.
#include "duelist_fixture.h"
#include "mail/syakenitiran.h"
#include "support/placecheck.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace mail_test;

namespace {

class DirectMail : public DueListTest {
protected:
    SyakenItiran& search(qint32 from, qint32 to) {
        auto& w = tavro::form<SyakenItiran>();
        w.SDate->setValue(from);
        w.EDate->setValue(to);
        w.EDate_LostFocus();
        return w;
    }
    // 13 owners with a vehicle each, expiring 2026-05-01 .. 05-13; a vehicle without an owner.
    void fill() {
        for (int k = 1; k <= 13; ++k) {
            addOwner({k, u("顧客%1").arg(k), u("100-00%1").arg(k, 2, 10, QLatin1Char('0')), u("東京都港区  "),
                      u("芝%1").arg(k)});
            addCar({k, k, u("品川%1").arg(k), 20260500 + k});
        }
        addCar({QVariant(), 99, u("持主なし"), 20260505});
    }
};

}  // namespace

TEST_F(DirectMail, ListsTwelveLinesAtATimeAndScrolls) {
    fill();
    auto& w = tavro::form<SyakenItiran>();
    EXPECT_EQ(w.windowTitle(), u("車検DMの出力"));
    EXPECT_FALSE(w.DM->isEnabled());
    search(20260601, 20260630);  // nobody
    EXPECT_FALSE(w.DM->isEnabled());
    EXPECT_TRUE(w.SDate->isEnabled());

    search(20260501, 20260513);
    EXPECT_EQ(w.count(), 13);
    EXPECT_EQ(w.Kensu->text(), u("13"));
    EXPECT_TRUE(w.DM->isEnabled());
    EXPECT_FALSE(w.SDate->isEnabled());
    EXPECT_EQ(w.Vs->maximum(), 12);
    EXPECT_EQ(w.Manryo[0]->text(), u("2026/05/01"));
    EXPECT_EQ(w.Kokyaku[0]->text(), u("顧客1"));
    EXPECT_EQ(w.Add[0]->text(), u("東京都港区芝1"));
    EXPECT_EQ(w.Toroku[11]->text(), u("品川12"));
    w.Vs->setValue(1);
    EXPECT_EQ(w.Kokyaku[0]->text(), u("顧客2"));
    EXPECT_EQ(w.Kokyaku[11]->text(), u("顧客13"));
    // Down from the last line at the end beeps and stays; Up from the first line scrolls back.
    QTest::keyClick(w.Syaken[11], Qt::Key_Down);
    EXPECT_EQ(w.Vs->value(), 1);
    QTest::keyClick(w.Syaken[0], Qt::Key_Up);
    EXPECT_EQ(w.Vs->value(), 0);
    EXPECT_EQ(w.Kokyaku[0]->text(), u("顧客1"));

    w.Command2->click();
    EXPECT_TRUE(w.SDate->isEnabled());
    EXPECT_TRUE(w.EDate->isEnabled());
    EXPECT_EQ(w.Kokyaku[0]->text(), u(""));
}

// ＤＭ: the owners of the period as labels, twelve to an A4 sheet, where the label sheets put
// their lines; No prints nothing and opens the dates again.
TEST_F(DirectMail, PrintsTheLabelsOfThePeriod) {
    fill();
    auto& w = search(20260501, 20260513);
    folder->answer(tavro::vbNo);
    w.DM->click();
    EXPECT_FALSE(printed());
    EXPECT_TRUE(w.SDate->isEnabled());
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_EQ(folder->msgBoxes().first().title, u("印刷確認"));

    search(20260501, 20260513);
    folder->answer(tavro::vbYes);
    w.DM->click();
    ASSERT_TRUE(printed());
    const auto pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 2u);
    // Label 1 at the top left, label 2 beside it, label 13 at the top left of page 2.
    struct At {
        int page;
        const char* text;
        double x, y;
    } expected[] = {{0, "〒", 23.4, 25.9},       {0, "100-0001", 23.4, 25.9}, {0, "東京都港区", 23.4, 30.6},
                    {0, "芝1", 28.2, 35.3},      {0, "顧客1", 37.8, 49.4},    {0, "様", 37.8, 49.4},
                    {0, "顧客2", 124.2, 49.4},   {0, "顧客3", 37.8, 91.7},    {1, "顧客13", 37.8, 49.4}};
    for (const At& a : expected) {
        const Word* word = find(pages[a.page], u(a.text));
        ASSERT_TRUE(word) << a.text;
        if (QByteArray(a.text) == "100-0001" || QByteArray(a.text) == "様") EXPECT_GT(word->x0, a.x) << a.text;
        else EXPECT_NEAR(word->x0, a.x, 0.5) << a.text;
        EXPECT_NEAR(word->y0, a.y, 0.5) << a.text;
    }
    EXPECT_FALSE(find(pages[0], u("持主なし")));
}

// Long real values on the labels: every text inside its own label and apart from the others, and
// whole: the 26-character name with its 様 made smaller or put on two lines within the label.
TEST_F(DirectMail, LongValuesPrintWholeInsideTheirLabels) {
    const QString name = u("株式会社ヤマダオートサービス神奈川横浜港北支店営業部");
    ASSERT_EQ(name.size(), 26);
    const QString address1 = u("神奈川県横浜市港北区新横浜三丁目19番5号"), address2 = u("新横浜平和ビル2階");
    for (int k = 1; k <= 3; ++k) {
        addOwner({k, name, u("222-0033"), address1, address2});
        addCar({k, k, u("横浜 300 あ 12-34"), 20260500 + k});
    }
    auto& w = search(20260501, 20260503);
    folder->answer(tavro::vbYes);
    w.DM->click();
    const auto pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1u);
    // The twelve-label sheet: two labels of 86.4 × 42.3 mm across from (18.6, 21.2).
    std::vector<QRectF> labels;
    for (int k = 0; k < 3; ++k) labels.emplace_back(18.6 + 86.4 * (k % 2), 21.2 + 42.3 * (k / 2), 86.4, 42.3);
    tavro::test::expectTextsInPlace(pages[0], {210, 297}, {}, labels);
    for (const QRectF& label : labels) {
        const QString printed = tavro::test::textIn(pages[0], label);
        for (const QString& value : {u("〒222-0033"), address1, address2, name + u("様"), u("横浜300あ12-34")})
            EXPECT_TRUE(printed.contains(value)) << value.toStdString() << " in " << printed.toStdString();
    }
}

#include "customer_fixture.h"
#include "list_helpers.h"

#include "customers/kokyakuwindow.h"

#include <QLabel>
#include <QScrollBar>

using namespace customers_test;

namespace {

class Picker : public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        w = std::make_unique<KokyakuWindow>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 60000)) << "the window was not shown";
    }
    void TearDown() override {
        w.reset();
        CustomerTest::TearDown();
    }
    // Every entry of the list, page by page through the scroll bar.
    QVector<int> entries() {
        QVector<int> codes;
        for (int start = 0; start < w->count(); start += 7) {
            w->Vs->setValue(start);
            for (int i = 0; i < 7 && start + i < w->count(); ++i) codes << w->KokyakuCode[i]->text().toInt();
        }
        w->Vs->setValue(0);
        return codes;
    }
    std::unique_ptr<KokyakuWindow> w;
};

TEST_F(Picker, OpensInReadingOrderWithEveryCustomer) {
    EXPECT_EQ(w->windowTitle(), u("顧客検索"));
    EXPECT_TRUE(w->Option1[1]->isChecked());
    EXPECT_FALSE(w->txt検索文字->isVisible());
    // The customer without a name is listed too.
    EXPECT_EQ(entries(), (QVector<int>{8, 5, 3, 4, 10, 9, 6, 7, 1, 2}));
    EXPECT_EQ(w->Vs->maximum(), 9);
}

TEST_F(Picker, OrdersAndKanaRows) {
    click(w->Option1[2]);  // code order at once
    EXPECT_EQ(entries(), (QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    click(w->optKN[2]);  // ｶ行 in code order
    EXPECT_EQ(entries(), (QVector<int>{3, 4}));

    click(w->Option1[1]);  // reading order: nothing changes until the next query
    EXPECT_EQ(entries(), (QVector<int>{3, 4}));
    click(w->optKN[10]);  // ﾜ行 takes ｳｨ readings
    EXPECT_EQ(entries(), QVector<int>{8});
    click(w->optKN[1]);  // ｱ行
    EXPECT_EQ(entries(), (QVector<int>{8, 5}));
    click(w->optKN[8]);  // ﾔ行
    EXPECT_EQ(entries(), (QVector<int>{1, 2}));
    click(w->optKN[4]);  // ﾀ行: nobody
    EXPECT_EQ(w->count(), 0);

    // The header buttons query without changing the pressed order.
    click(w->Command1);
    EXPECT_EQ(entries().first(), 1);
    EXPECT_EQ(w->orderMode(), 1);
    click(w->Option1[2]);
    click(w->Command3);
    EXPECT_EQ(entries().first(), 8);
    EXPECT_EQ(w->orderMode(), 2);
}

TEST_F(Picker, NameSearchInNameOrderTakesTheTextLiterally) {
    click(w->Option1[0]);
    EXPECT_TRUE(w->txt検索文字->isVisible());
    type(w->txt検索文字, u("山"));
    click(w->optKN[8]);  // ﾔ行 and a name holding 山
    EXPECT_EQ(entries(), (QVector<int>{1, 2}));

    for (const auto& [text, expected] : std::vector<std::pair<const char*, QVector<int>>>{
             {"'", {5}}, {"%", {6}}, {"_", {}}, {"ショップ", {6, 9}}}) {
        w->txt検索文字->clear();
        type(w->txt検索文字, u(text));
        click(w->Command4);
        EXPECT_EQ(entries(), expected) << text;
    }
    // A pasted NUL is dropped, not taken as the end of the text.
    w->txt検索文字->setText(QChar(0) + u("山本"));
    click(w->Command4);
    EXPECT_EQ(entries(), QVector<int>{2});
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(Picker, ClickingARowHandsBackItsCode) {
    w->Vs->setValue(2);  // 3 4 10 9 6 7 1
    QTest::mouseClick(w->KokyakuName[6], Qt::LeftButton);
    EXPECT_EQ(g_PickCode, 1);
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(Picker, RowsBeyondTheLastEntryDoNothing) {
    g_PickCode = 42;
    w->Vs->setValue(9);
    EXPECT_EQ(w->KokyakuCode[0]->text(), u("2"));
    EXPECT_TRUE(w->KokyakuCode[1]->text().isEmpty());
    QTest::mouseClick(w->KokyakuCode[1], Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(g_PickCode, 42);
}

// The close box and Esc hand back 0 as 中止 does: a code left from an earlier pick would make the
// caller load that customer again over the screen.
TEST_F(Picker, CancelCloseBoxAndEscapeHandBackZero) {
    g_PickCode = 42;
    click(w->Command2);
    EXPECT_EQ(g_PickCode, 0);
    EXPECT_FALSE(w->isVisible());

    KokyakuWindow again;
    again.show();
    g_PickCode = 42;
    again.close();
    EXPECT_EQ(g_PickCode, 0);

    KokyakuWindow third;
    third.show();
    g_PickCode = 42;
    QTest::keyClick(&third, Qt::Key_Escape);
    EXPECT_EQ(g_PickCode, 0);
    EXPECT_FALSE(third.isVisible());
}

}  // namespace

// The classification editors driven as a user: the row guard that grows the list one entry at a
// time, scrolling past the tenth row, and 登録 with cleared entries, duplicate codes and failures.
#include "slips/bunrui.h"

#include "common/numberedit.h"
#include "common/scrollentrylist.h"
#include "platform/formregistry.h"
#include "shell/globals.h"
#include "window_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <utility>

namespace sm = tavro::shopmaster;
using namespace slips_test;

namespace {

class BunruiTest : public tavro::test::ProgramFolderTest {
protected:
    void TearDown() override {
        tavro::unloadAllForms();
        ProgramFolderTest::TearDown();
    }
    void storeClasses(sm::Kind kind, int n) {
        QList<sm::Classification> list;
        for (int i = 1; i <= n; ++i) list.push_back({i, QStringLiteral("分類%1").arg(i)});
        QString error;
        ASSERT_TRUE(sm::rewriteClassifications(folder->db(), kind, list, &error)) << error.toStdString();
    }
    template <class T>
    T* open() {
        T* w = &tavro::form<T>();
        activate(w);
        return w;
    }
    QStringList stored(sm::Kind kind) {
        QStringList out;
        for (const auto& c : sm::readClassifications(folder->db(), kind)) out << QStringLiteral("%1:%2").arg(c.code).arg(c.name);
        return out;
    }
};

TEST_F(BunruiTest, RowsGrowOneEntryAtATime) {
    storeClasses(sm::Kind::Labour, 3);
    auto* w = open<KotinBunrui>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("工賃分類マスターの設定"));
    EXPECT_EQ(w->BunruiCode[2]->text(), QStringLiteral("3"));
    EXPECT_EQ(w->BunruiMei[2]->text(), QStringLiteral("分類3"));
    EXPECT_EQ(w->BunruiCode[3]->text(), QStringLiteral("0"));

    // The fifth row is two past the last entry: entering beeps, leaving beeps and empties it.
    type(w->BunruiMei[4], QStringLiteral("早すぎ"));
    EXPECT_TRUE(beeped(*folder));
    click(w->BunruiMei[3]);
    EXPECT_TRUE(beeped(*folder));
    EXPECT_EQ(w->BunruiMei[4]->text(), QString());
    EXPECT_EQ(w->list().count(), 3);

    // The fourth row fills in its default code when entered; leaving it adds the entry.
    click(w->BunruiCode[3]);
    EXPECT_FALSE(beeped(*folder));
    EXPECT_EQ(w->BunruiCode[3]->text(), QStringLiteral("4"));
    type(w->BunruiMei[3], QStringLiteral("足回り"));
    EXPECT_EQ(w->list().count(), 4);
    key(Qt::Key_Return);  // on to the fifth row, which may be filled now
    EXPECT_EQ(QApplication::focusWidget(), w->BunruiCode[4]);
    EXPECT_FALSE(beeped(*folder));
    EXPECT_EQ(w->BunruiCode[4]->text(), QStringLiteral("5"));
    key(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w->BunruiMei[3]);

    // A fifth entry with a code and no name, and the second entry cleared: neither is stored.
    w->BunruiCode[1]->setFocus(Qt::MouseFocusReason);
    w->BunruiCode[1]->clear();
    type(w->BunruiMei[1], QString());
    w->BunruiMei[1]->clear();
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), 1);
    EXPECT_EQ(stored(sm::Kind::Labour), (QStringList{"1:分類1", "3:分類3", "4:足回り"}));
    EXPECT_TRUE(prompts(*folder).isEmpty()) << prompts(*folder).join(u'|').toStdString();
}

TEST_F(BunruiTest, AnEmptyListStartsAtCodeOne) {
    auto* w = open<BuhinBunrui>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("部品分類の設定"));
    click(w->BunruiCode[0]);
    EXPECT_FALSE(beeped(*folder));
    EXPECT_EQ(w->BunruiCode[0]->text(), QStringLiteral("1"));
    type(w->BunruiMei[0], QStringLiteral("消耗品"));
    key(Qt::Key_Return);
    // An entry with a name and code 0 is not stored.
    type(w->BunruiCode[1], QStringLiteral("0"));
    type(w->BunruiMei[1], QStringLiteral("番号なし"));
    w->Command2->click();
    EXPECT_EQ(stored(sm::Kind::Parts), (QStringList{"1:消耗品"}));
    EXPECT_TRUE(stored(sm::Kind::Labour).isEmpty());
}

// The code a new row's NO box fills in is typed over however the box is entered, by a click (the
// press placing the cursor after the focus came) or by Enter: typing the number it shows gives
// that number, never the number twice ("22").
TEST_F(BunruiTest, TheCodeFilledInIsTypedOver) {
    storeClasses(sm::Kind::Labour, 1);
    auto* w = open<KotinBunrui>();
    tavro::NumberEdit* second = w->BunruiCode[1];
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() - 4, second->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(second->text(), QStringLiteral("2"));
    QTest::keyClicks(second, "2");
    EXPECT_EQ(second->text(), QStringLiteral("2"));
    key(Qt::Key_Return);
    tavro::test::typeText(w->BunruiMei[1], QStringLiteral("足回り"));
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->BunruiCode[2]);
    EXPECT_EQ(w->BunruiCode[2]->text(), QStringLiteral("3"));
    QTest::keyClicks(w->BunruiCode[2], "7");
    key(Qt::Key_Return);
    tavro::test::typeText(w->BunruiMei[2], QStringLiteral("電装"));
    w->Command2->click();
    EXPECT_EQ(stored(sm::Kind::Labour), (QStringList{"1:分類1", "2:足回り", "7:電装"}));
}

TEST_F(BunruiTest, LeavingTheTenthNameScrollsOneRow) {
    storeClasses(sm::Kind::Labour, 9);
    auto* w = open<KotinBunrui>();
    click(w->BunruiCode[9]);
    EXPECT_EQ(w->BunruiCode[9]->text(), QStringLiteral("10"));
    type(w->BunruiMei[9], QStringLiteral("十番目"));
    key(Qt::Key_Return);
    EXPECT_EQ(w->Vs->value(), 1);
    EXPECT_EQ(w->list().count(), 10);
    EXPECT_EQ(QApplication::focusWidget(), w->BunruiCode[9]);
    EXPECT_EQ(w->BunruiMei[0]->text(), QStringLiteral("分類2"));
    EXPECT_EQ(w->BunruiMei[8]->text(), QStringLiteral("十番目"));
    EXPECT_EQ(w->BunruiCode[9]->text(), QStringLiteral("11"));  // the new tenth row, entered
    type(w->BunruiMei[9], QStringLiteral("十一番目"));
    key(Qt::Key_Return);
    EXPECT_EQ(w->Vs->value(), 2);

    // Scrolling back up shows the first entries and puts the focus in the first row.
    w->Vs->setValue(0);
    EXPECT_EQ(QApplication::focusWidget(), w->BunruiCode[0]);
    EXPECT_EQ(w->BunruiMei[0]->text(), QStringLiteral("分類1"));
    w->Command2->click();
    EXPECT_EQ(stored(sm::Kind::Labour).size(), 11);
    EXPECT_EQ(stored(sm::Kind::Labour).last(), QStringLiteral("11:十一番目"));
}

TEST_F(BunruiTest, DuplicateCodesAndFailuresKeepTheStoredListAndTheWindow) {
    storeClasses(sm::Kind::Parts, 3);
    auto* w = open<BuhinBunrui>();
    type(w->BunruiCode[2], QStringLiteral("1"));
    click(w->BunruiMei[2]);
    w->Command2->click();
    ASSERT_EQ(prompts(*folder).size(), 1);
    EXPECT_TRUE(prompts(*folder)[0].contains(QStringLiteral("重複")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(stored(sm::Kind::Parts), (QStringList{"1:分類1", "2:分類2", "3:分類3"}));

    // The user mends the code; a database failure is reported too, and the list stays.
    folder->db().execute(QStringLiteral("CREATE TRIGGER broken BEFORE INSERT ON 部品分類マスター WHEN NEW.部品分類コード = 9 "
                                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    type(w->BunruiCode[2], QStringLiteral("9"));
    w->Command2->click();
    ASSERT_EQ(prompts(*folder).size(), 2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(stored(sm::Kind::Parts), (QStringList{"1:分類1", "2:分類2", "3:分類3"}));

    // 戻る over the rows not stored asks; Yes leaves without saving.
    folder->answer(tavro::vbYes);
    w->Command1->click();
    ASSERT_EQ(prompts(*folder).size(), 3);
    EXPECT_TRUE(prompts(*folder)[2].contains(QStringLiteral("部品分類に登録していない入力があります")));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), 1);
    EXPECT_EQ(stored(sm::Kind::Parts), (QStringList{"1:分類1", "2:分類2", "3:分類3"}));
}

// Rows typed and not stored are given up only by the clerk: 戻る, Esc and the close box ask first,
// No (the default) keeping the rows and the window; passing through the rows is no typing.
TEST_F(BunruiTest, LeavingOverRowsNotStoredAsksFirst) {
    const std::pair<const char*, std::function<void(KotinBunrui*)>> ways[] = {
        {"戻る", [](KotinBunrui* w) { w->Command1->click(); }},
        {"Esc", [](KotinBunrui* w) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"close box", [](KotinBunrui* w) { w->close(); }},
    };
    storeClasses(sm::Kind::Labour, 2);
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        for (const bool typing : {true, false}) {
            auto* w = open<KotinBunrui>();
            folder->clearMsgBoxes();
            if (typing) {
                type(w->BunruiMei[1], QStringLiteral("足回り"));  // a name typed over
                click(w->BunruiCode[2]);                           // and a new row begun
                type(w->BunruiMei[2], QStringLiteral("電装"));
            } else {
                click(w->BunruiCode[1]);  // passed through, and past the end
                click(w->BunruiMei[2]);
                click(w->BunruiMei[0]);
            }
            folder->answer(tavro::vbNo);
            leave(w);
            folder->clearAnswers();
            if (!typing) {
                EXPECT_FALSE(w->isVisible()) << "passing through asked: " << prompts(*folder).join(u'|').toStdString();
                EXPECT_TRUE(prompts(*folder).isEmpty());
                tavro::unloadAllForms();
                continue;
            }
            ASSERT_EQ(folder->msgBoxes().size(), 1);
            EXPECT_EQ(folder->msgBoxes()[0].buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->BunruiMei[1]->text(), QStringLiteral("足回り"));
            EXPECT_EQ(w->BunruiMei[2]->text(), QStringLiteral("電装"));
            // Yes gives the rows up: nothing is stored.
            folder->answer(tavro::vbYes);
            leave(w);
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(stored(sm::Kind::Labour), (QStringList{"1:分類1", "2:分類2"}));
            tavro::unloadAllForms();
        }
    }
}

}  // namespace

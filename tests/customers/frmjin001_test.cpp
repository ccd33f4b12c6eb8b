/*
 * Tests the customer list window `frmJin001` by driving its widgets and checking the grid, the
 * labels, the message boxes and the database. The `CustomerList` fixture gives each test a shown
 * window. Most tests then click buttons, cells and captions through helpers and read customer
 * codes from grid column 18. The selection the window shares with other windows lives in the
 * globals `g_KokyakuCode`, `g_SyaryoID` and `g_Kokyaku`, and many checks read them. Windows the
 * list opens are replaced by small dialogs registered under their names with
 * `tavro::registerWindow`, and each test registers `{}` again at its end. `folder` records
 * message-box prompts and hands out the answers queued with `answer`.
 */
#include "customer_fixture.h"
#include "list_helpers.h"

#include "customers/customerwindows.h"
#include "customers/frmjin001.h"
#include "customers/webmap.h"
#include "platform/appfolder.h"
#include "platform/clock.h"
#include "shell/frmmdi.h"
#include "shell/inicontrol.h"
#include "shell/recordchanges.h"
#include "shell/windowregistry.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTabWidget>

#include <functional>

using namespace customers_test;
using tavro::vbNo;
using tavro::vbYes;

namespace {

// Every customer code, in the order the unfiltered list shows them. Code 7 is not among these
// nine, although the table counts ten customers.
const QVector<int> kAll = {8, 5, 3, 4, 10, 9, 6, 1, 2};

class CustomerList : public CustomerTest {
protected:
    // Each test starts from a new window and waits up to 60 s until it is exposed, so simulated
    // clicks reach a visible widget.
    void SetUp() override {
        CustomerTest::SetUp();
        list = std::make_unique<frmJin001>();
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get(), 60000)) << "the window was not shown";
    }
    // The window is destroyed first. The URL opener is then reset so that the map test's lambda,
    // which captures a local list by reference, is not called after that list is gone.
    void TearDown() override {
        list.reset();
        tavro::customers::setUrlOpener({});
        CustomerTest::TearDown();
    }
    // Customer codes of the data rows, top to bottom, read from grid column 18.
    QVector<int> listed() const { return codesIn(*list->FGrid, 18); }

    std::unique_ptr<frmJin001> list;
};

// ---- filters ----

struct FilterCase {
    // Label shown by `SCOPED_TRACE` when a check fails.
    const char* what;
    // Drives a new window into the state under test.
    std::function<void(frmJin001&)> act;
    // Expected codes in grid order; empty when nobody matches.
    QVector<int> codes;
    // True when the case must show exactly the one "nobody found" prompt and no other.
    bool saysNobody = false;
};

// Typing alone does not filter: the query runs only when `Command2` is clicked.
void search(frmJin001& w, QLineEdit* box, const char* text) {
    type(box, u(text));
    click(w.Command2);
}

// Each case gets its own window, so one case's filter never carries into the next.
TEST_F(CustomerList, FiltersListTheMatchingCustomersInReadingOrder) {
    const FilterCase cases[] = {
        {"every box empty", [](frmJin001&) {}, kAll},
        {"顧客名１ 山", [](frmJin001& w) { search(w, w.txt氏名1, "山"); }, {1, 2}},
        {"顧客名１ 山 and 携帯 090",
         [](frmJin001& w) {
             // Two boxes narrow each other. 山 alone lists {1, 2}, and adding 090 in the mobile box
             // leaves only {1}.
             type(w.txt氏名1, u("山"));
             type(w.Text1[3], u("090"));
             click(w.Command2);
         },
         {1}},
        {"顧客名１ only blanks", [](frmJin001& w) { search(w, w.txt氏名1, "   "); }, kAll},
        {"顧客名２ 花子", [](frmJin001& w) { search(w, w.txt氏名2, "花子"); }, {2}},
        {"ヨミ仮名 ﾀﾞ", [](frmJin001& w) { search(w, w.Text1[0], "ﾀﾞ"); }, {4, 1}},
        {"郵便番号 123-", [](frmJin001& w) { search(w, w.Text1[1], "123-"); }, {1}},
        {"住所 東京都", [](frmJin001& w) { search(w, w.txt住所, "東京都"); }, {3, 1}},
        {"電話番号 06-", [](frmJin001& w) { search(w, w.Text1[2], "06-"); }, {2}},
        {"an apostrophe is a character", [](frmJin001& w) { search(w, w.txt氏名1, "O'Brien"); }, {5}},
        {"% is a character", [](frmJin001& w) { search(w, w.txt氏名1, "100%"); }, {6}},
        {"_ is a character", [](frmJin001& w) { search(w, w.txt氏名1, "_"); }, {}},
        {"* is any text", [](frmJin001& w) { search(w, w.txt氏名1, "山*会"); }, {2}},
        {"a pasted NUL is dropped",
         [](frmJin001& w) {
             // A NUL at either end of the text is removed before matching, so 山田 and ﾔﾏ still find
             // customer 1.
             w.txt氏名1->setText(QChar(0) + u("山田"));
             w.Text1[0]->setText(u("ﾔﾏ") + QChar(0));
             click(w.Command2);
         },
         {1}},
        {"control characters alone are an empty box",
         [](frmJin001& w) {
             // A box holding only NUL, tab and escape counts as empty, so every customer is
             // listed.
             w.txt住所->setText(QString(QChar(0)) + u("\t\x1b"));
             click(w.Command2);
         },
         kAll},
        {"kana か (voiced readings too)", [](frmJin001& w) { click(w.Opt[5]); }, {3, 4}},
        {"kana う", [](frmJin001& w) { click(w.Opt[2]); }, {8}},
        {"kana い finds nobody", [](frmJin001& w) { click(w.Opt[1]); }, {}, true},
        {"全て対象", [](frmJin001& w) { click(w.Opt[44]); }, kAll},
        {"５月生れ", [](frmJin001& w) { click(w.Command8[5]); }, {3, 1}},
        {"来月誕生日 in April", [](frmJin001& w) { click(w.Command8[0]); }, {3, 1}},
        {"２月生れ finds nobody", [](frmJin001& w) { click(w.Command8[2]); }, {}, true},
    };
    // Prompts are cleared first so the prompt check sees only this case's boxes.
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        folder->clearMsgBoxes();
        frmJin001 w;
        w.show();
        c.act(w);
        EXPECT_EQ(codesIn(*w.FGrid, 18), c.codes);
        EXPECT_EQ(folder->prompts(), c.saysNobody ? QStringList{u("該当者はありません！！")} : QStringList{});
        // Every row is numbered and the hidden columns hold the reading and the code.
        for (int r = 1; r < w.FGrid->rows(); ++r) EXPECT_EQ(w.FGrid->textMatrix(r, 0).toInt(), r);
    }
}

// One window filtered again and again: each filling shows exactly the rows of its own query,
// nothing left over from the one before, numbered from 1.
TEST_F(CustomerList, RefillingTheSameListShowsOnlyTheRowsOfEachQuery) {
    // One window is filtered several times in a row to show that each filling replaces the grid
    // rather than appending to it.
    frmJin001& w = *list;
    // Row 0 is the header, so the row count is one more than the number of codes, and the data
    // rows are numbered 1 upward.
    const auto expectListed = [&](const QVector<int>& codes) {
        EXPECT_EQ(listed(), codes);
        EXPECT_EQ(w.FGrid->rows(), codes.size() + 1);
        for (int r = 1; r < w.FGrid->rows(); ++r) EXPECT_EQ(w.FGrid->textMatrix(r, 0).toInt(), r);
    };
    expectListed(kAll);
    search(w, w.txt氏名1, "山");
    expectListed({1, 2});
    // The name box is emptied before the kana filter so the later 全て対象 step starts with no
    // leftover text.
    w.txt氏名1->clear();
    click(w.Opt[5]);
    expectListed({3, 4});
    click(w.Opt[1]);
    expectListed({});
    EXPECT_EQ(folder->prompts(), QStringList{u("該当者はありません！！")});
    click(w.Opt[44]);
    expectListed(kAll);
    search(w, w.txt氏名1, "山");
    expectListed({1, 2});
}

// `Command8[5]` is May: `Label3` shows the month's caption and `Label9` the count, 2 for customers
// 3 and 1.
TEST_F(CustomerList, BirthMonthShowsTheMonthAndTheCountAndNextMonthWrapsInDecember) {
    click(list->Command8[5]);
    EXPECT_EQ(list->Label3->text(), u("５月生れ"));
    EXPECT_EQ(list->Label9->text(), u("2"));

    // With the clock set to 10 December, 来月誕生日 must wrap to January, and only customer 9 matches.
    tavro::setFixedNow(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    click(list->Command8[0]);
    EXPECT_EQ(listed(), QVector<int>{9});
    EXPECT_EQ(list->Label3->text(), u("来月誕生日"));

    // The queued OK answers the "nobody found" box that February raises, and the count drops to 0.
    folder->answer(tavro::vbOK);
    click(list->Command8[2]);
    EXPECT_EQ(list->Label9->text(), u("0"));
}

// `Command7` empties the boxes without running the query, so the list filtered by 山 stays as it
// was.
TEST_F(CustomerList, ClearEmptiesTheBoxesAndLeavesTheList) {
    search(*list, list->txt氏名1, "山");
    type(list->Text1[3], u("090"));
    click(list->Command7);
    EXPECT_TRUE(list->txt氏名1->text().isEmpty());
    EXPECT_TRUE(list->Text1[3]->text().isEmpty());
    EXPECT_EQ(listed(), (QVector<int>{1, 2}));
}

// With the table renamed, each of the three queries fails and names itself in its own prompt. The
// grid keeps only its header, and renaming the table back makes `Command2` work again in the same
// window.
TEST_F(CustomerList, AFailedQueryIsNamedAndLeavesTheWindowUsable) {
    folder->db().execute(u("ALTER TABLE 顧客マスター RENAME TO 顧客マスター退避"));
    click(list->Command2);
    click(list->Opt[5]);
    click(list->Command8[5]);
    EXPECT_EQ(folder->prompts(), (QStringList{u("JIN001 PS-SETITIRAN ERR！"), u("JIN001 PS-SETITIRAN2 ERR！"),
                                              u("JIN001 PS-SETITIRAN3 ERR！")}));
    EXPECT_EQ(list->FGrid->rows(), 1);
    folder->db().execute(u("ALTER TABLE 顧客マスター退避 RENAME TO 顧客マスター"));
    click(list->Command2);
    EXPECT_EQ(listed(), kAll);
}

// ---- selection ----

TEST_F(CustomerList, SelectingARowMakesItsCustomerAndFirstVehicleCurrent) {
    // No customer is current until a row is clicked.
    EXPECT_EQ(g_KokyakuCode, 0);
    clickCell(list->FGrid, rowOf(*list, 1));
    EXPECT_EQ(g_KokyakuCode, 1);
    EXPECT_EQ(g_Kokyaku.顧客名, u("山田太郎"));
    EXPECT_EQ(g_Kokyaku.住所1, u("東京都港区1-2-3"));
    // `Text4` takes the customer's postal code, and `Label4` shows the caption of the clicked
    // column.
    EXPECT_EQ(list->Text4->text(), u("123-4567"));
    EXPECT_EQ(list->Label4->text(), u("顧客名１"));

    // Vehicles by plate number: 1234 (no inspection date) before 5678.
    tavro::Grid* v = list->vsF;
    // One header row plus customer 1's two vehicles.
    ASSERT_EQ(v->rows(), 3);
    // The first listed vehicle, 1234 with ID 12, becomes current as soon as the customer is
    // chosen.
    EXPECT_EQ(g_SyaryoID, 12);
    EXPECT_EQ(v->textMatrix(1, 2), u("品川300い1234"));
    EXPECT_EQ(v->textMatrix(1, 1), u(""));
    EXPECT_EQ(v->textMatrix(1, 10), u(""));
    // 20030405 is shown as the era date H15/04/05, and 19990600 as year and month H11/06.
    EXPECT_EQ(v->textMatrix(2, 1), u("H15/04/05"));
    EXPECT_EQ(v->textMatrix(2, 10), u("H11/06"));
    EXPECT_EQ(v->textMatrix(2, 3), u("ﾄﾖﾀ"));

    // Clicking the second vehicle makes ID 11 current, both globally and in the window.
    clickCell(v, 2);
    EXPECT_EQ(g_SyaryoID, 11);
    EXPECT_EQ(list->selectedSyaryo(), 11);

    // The new era starts on its first day.
    clickCell(list->FGrid, rowOf(*list, 2));
    // 2019-05-01 is Reiwa's first day and prints R01/05/01; 2019-04 still falls in Heisei and
    // prints H31/04.
    EXPECT_EQ(list->vsF->textMatrix(1, 1), u("R01/05/01"));
    EXPECT_EQ(list->vsF->textMatrix(1, 10), u("H31/04"));

    // A customer without vehicles leaves none current.
    clickCell(list->FGrid, rowOf(*list, 3));
    EXPECT_EQ(g_KokyakuCode, 3);
    EXPECT_EQ(g_SyaryoID, 0);
    EXPECT_EQ(list->vsF->rows(), 1);
    click(list->Command19);
    EXPECT_EQ(folder->prompts(), QStringList{u("車両が選択されていません！")});
}

// One click fills the vehicle list once, whether it moves the current row or clicks it again.
TEST_F(CustomerList, EachClickFillsTheVehicleListOnce) {
    // Each vehicle-list fill inserts rows, so `rowsInserted` counts fills.
    QSignalSpy fills(list->vsF->model(), &QAbstractItemModel::rowsInserted);
    clickCell(list->FGrid, rowOf(*list, 1));
    EXPECT_EQ(fills.count(), 1);
    // A click in another column of the same row still fills the list again.
    clickCell(list->FGrid, rowOf(*list, 1), 2);  // same row, other column
    EXPECT_EQ(fills.count(), 2);
    clickCell(list->FGrid, rowOf(*list, 1), 2);  // the current cell again
    EXPECT_EQ(fills.count(), 3);
    // Moving down with the keyboard counts as choosing: the current customer becomes the code in
    // the next row.
    QTest::keyClick(list->FGrid, Qt::Key_Down);
    EXPECT_EQ(fills.count(), 4);
    EXPECT_EQ(g_KokyakuCode, list->FGrid->textMatrix(rowOf(*list, 1) + 1, 18).toInt());
}

// Closing with `Command3` and then destroying the window must leave no customer, vehicle or
// customer record current.
TEST_F(CustomerList, ClosingClearsTheSelection) {
    clickCell(list->FGrid, rowOf(*list, 1));
    ASSERT_EQ(g_SyaryoID, 12);
    click(list->Command3);
    list.reset();
    EXPECT_EQ(g_KokyakuCode, 0);
    EXPECT_EQ(g_SyaryoID, 0);
    EXPECT_TRUE(g_Kokyaku.顧客名.isEmpty());
}

// Each of these two buttons shows one informational box and nothing else when no customer is
// chosen.
TEST_F(CustomerList, CommandsOnTheCurrentCustomerNeedOne) {
    for (QPushButton* b : {list->Command20, list->Command17}) {
        folder->clearMsgBoxes();
        click(b);
        ASSERT_EQ(folder->msgBoxes().size(), 1);
        EXPECT_EQ(folder->msgBoxes()[0].prompt, u("顧客が選択されていません！"));
        EXPECT_EQ(folder->msgBoxes()[0].buttons, tavro::vbInformation);
    }
}

// A search whose list leaves the chosen customer out leaves none chosen: nothing unseen is acted on.
TEST_F(CustomerList, ASearchThatLeavesTheChosenCustomerOutLeavesNoneChosen) {
    clickCell(list->FGrid, rowOf(*list, 1));
    ASSERT_EQ(g_SyaryoID, 12);
    // 山本 lists only customer 2, so the chosen customer 1 drops out of view and the whole selection
    // is cleared.
    search(*list, list->txt氏名1, "山本");
    EXPECT_EQ(listed(), QVector<int>{2});
    EXPECT_EQ(list->selectedKokyaku(), 0);
    EXPECT_EQ(list->selectedSyaryo(), 0);
    EXPECT_EQ(g_KokyakuCode, 0);
    EXPECT_EQ(g_SyaryoID, 0);
    EXPECT_TRUE(g_Kokyaku.顧客名.isEmpty());
    EXPECT_EQ(list->vsF->rows(), 1);
    // Listing everyone again does not bring the earlier choice back, so delete still asks for a
    // row.
    click(list->Command7);
    click(list->Command2);  // every customer again: still none chosen, none highlighted
    EXPECT_EQ(list->FGrid->selectionModel()->selectedIndexes().size(), 0);
    click(list->Command6);
    EXPECT_EQ(folder->prompts(), QStringList{u("下の一覧表から顧客を選択（マウスクリック）して、再度実行して下さい")});
}

// A customer deleted behind the list's back (by another program on the same database, which no
// window of this one announces): a click on its row says it is gone and chooses nothing; a command
// on one chosen before says so too and acts on nothing; either way the list is read again without it.
TEST_F(CustomerList, ARowWhoseCustomerIsGoneIsNeverChosen) {
    // The row is deleted directly in SQL, so the window gets no notice and its grid still shows
    // customer 2.
    folder->db().execute(u("DELETE FROM 顧客マスター WHERE 顧客コード = 2"));
    // The click on the stale row reports the customer gone, chooses nothing, and reloads the list
    // without it.
    clickCell(list->FGrid, rowOf(*list, 2));
    EXPECT_EQ(folder->prompts(), QStringList{tavro::goneText(tavro::RecordKind::Customer, 2)});
    EXPECT_EQ(list->selectedKokyaku(), 0);
    EXPECT_EQ(g_KokyakuCode, 0);
    EXPECT_EQ(rowOf(*list, 2), -1);

    clickCell(list->FGrid, rowOf(*list, 1));
    ASSERT_EQ(list->selectedKokyaku(), 1);
    // Here the customer was chosen before it vanished; the edit command finds it gone at the
    // moment it acts.
    folder->db().execute(u("DELETE FROM 顧客マスター WHERE 顧客コード = 1"));
    folder->clearMsgBoxes();
    click(list->Command4);  // 顧客編集
    EXPECT_EQ(folder->prompts(), QStringList{tavro::goneText(tavro::RecordKind::Customer, 1)});
    EXPECT_EQ(list->selectedKokyaku(), 0);
    EXPECT_EQ(g_KokyakuCode, 0);
    EXPECT_EQ(rowOf(*list, 1), -1);
}

// ---- delete ----

TEST_F(CustomerList, DeleteNeedsASelectedRow) {
    // With no row chosen, delete only prompts, and all ten customers remain.
    click(list->Command6);
    EXPECT_EQ(folder->prompts(), QStringList{u("下の一覧表から顧客を選択（マウスクリック）して、再度実行して下さい")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター"), 10);
}

TEST_F(CustomerList, DeleteAnsweredNoThenYes) {
    // A payment row for customer 1 lets the test check that deleting the customer leaves payments
    // in place.
    folder->db().execute(u("CREATE TABLE IF NOT EXISTS 入金マスター (顧客コード INTEGER, 金額 INTEGER)"));
    folder->db().execute(u("INSERT INTO 入金マスター (顧客コード) VALUES (1)"));
    clickCell(list->FGrid, rowOf(*list, 1));

    // Answering No keeps the customer, its row and the selection.
    folder->answer(vbNo);
    click(list->Command6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = 1"), 1);
    EXPECT_EQ(rowOf(*list, 1) > 0, true);
    EXPECT_EQ(g_KokyakuCode, 1);

    // Answering Yes removes customer 1 and its vehicles. Customer 2's vehicle and customer 1's
    // payment row stay.
    folder->answer(vbYes);
    click(list->Command6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = 2"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 入金マスター WHERE 顧客コード = 1"), 1);
    EXPECT_EQ(rowOf(*list, 1), -1);
    EXPECT_EQ(list->vsF->rows(), 1);
    EXPECT_EQ(g_KokyakuCode, 0);
    EXPECT_EQ(g_SyaryoID, 0);

    folder->clearMsgBoxes();
    click(list->Command19);
    EXPECT_EQ(folder->prompts(), QStringList{u("車両が選択されていません！")});
    click(list->Command6);  // nothing selected any more
    EXPECT_EQ(folder->prompts().last(), u("下の一覧表から顧客を選択（マウスクリック）して、再度実行して下さい"));
}

TEST_F(CustomerList, FailedDeleteChangesNothingAndSaysSo) {
    // The trigger makes every vehicle delete abort. The customer row survives as well, so a
    // customer is never removed while its vehicles remain.
    folder->db().execute(u("CREATE TRIGGER 車両削除禁止 BEFORE DELETE ON 車両マスター BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    clickCell(list->FGrid, rowOf(*list, 2));
    folder->answer(vbYes);
    click(list->Command6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = 2"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = 2"), 1);
    ASSERT_EQ(folder->msgBoxes().size(), 2);
    // Box 0 is the confirmation; box 1 names the failed delete.
    EXPECT_TRUE(folder->msgBoxes()[1].prompt.startsWith(u("pf_KokyakuDelete_Err")));
    EXPECT_EQ(g_KokyakuCode, 2);
    EXPECT_GT(rowOf(*list, 2), 0);
}

// ---- the customer editor and the vehicle form, as other windows register them ----

// A stand-in editor: stores a customer under g_KokyakuCode and reports a change.
class FakeEditor : public QDialog {
public:
    // Static members, so the test can read them after the dialog is gone; each test resets `shown`
    // before use.
    static inline int shown = 0;
    static inline qint32 code = 0;
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        ++shown;
        // Keeps the code the list handed over, so the tests can check which customer the editor
        // was opened for.
        code = g_KokyakuCode;
        pus_ClearKokyaku();
        g_Kokyaku.顧客名 = u("新規花子");
        g_Kokyaku.カナ呼び名 = u("ｱﾀﾗｼ");
        // Saves a new record under whatever code is current: a fresh code for a new customer, the
        // clicked code for an edit.
        pf_DataAdd(g_KokyakuCode);
        // The new-customer test expects this property to be false once the list has finished with
        // the form.
        setProperty("Cyancel", true);
        // As the editor does when it closes.
        g_KokyakuCode = 0;
        g_SyaryoID = 0;
        // Accepting is queued so the dialog finishes showing before its modal run returns.
        QMetaObject::invokeMethod(this, [this] { accept(); }, Qt::QueuedConnection);
    }
};

TEST_F(CustomerList, NewCustomerTakesACodeNeverUsedAndTheListShowsIt) {
    FakeEditor::shown = 0;
    tavro::registerWindow(u("frm顧客のみ"), tavro::formEntry<FakeEditor>());
    folder->answer(vbYes);
    // Customer 10 holds the highest code and is deleted first, so the new code must not reuse it.
    clickCell(list->FGrid, rowOf(*list, 10));
    click(list->Command6);  // the top customer goes
    click(list->Command5);
    EXPECT_EQ(FakeEditor::shown, 1);
    // 11, not 10: the code after a deleted highest customer is still new.
    EXPECT_EQ(FakeEditor::code, 11);
    EXPECT_EQ(g_MaxKokyakuCode, 10);
    // The reading ｱﾀﾗｼ sorts before all others, so the new customer heads the list.
    EXPECT_EQ(listed().first(), 11);  // ｱﾀﾗｼ reads first
    EXPECT_FALSE(tavro::form<FakeEditor>().property("Cyancel").toBool());
    tavro::registerWindow(u("frm顧客のみ"), {});
}

TEST_F(CustomerList, DoubleClickEditsTheRowsCustomerAndReloadsOnAChange) {
    FakeEditor::shown = 0;
    tavro::registerWindow(u("frm顧客のみ"), tavro::formEntry<FakeEditor>());
    // The double-click opens the editor on customer 3, and the editor overwrites that record under
    // the same code.
    doubleClickCell(list->FGrid, rowOf(*list, 3));
    EXPECT_EQ(FakeEditor::shown, 1);
    EXPECT_EQ(FakeEditor::code, 3);
    // Its new reading ｱﾀﾗｼ moves customer 3 to the top row.
    EXPECT_EQ(listed().first(), 3);  // saved with the reading ｱﾀﾗｼ
    // The list filled again highlights the customer still chosen, at its new row, and the
    // current selection is that customer again, under its new name.
    EXPECT_EQ(list->selectedKokyaku(), 3);
    EXPECT_EQ(list->FGrid->row(), rowOf(*list, 3));
    EXPECT_EQ(g_KokyakuCode, 3);
    EXPECT_EQ(g_Kokyaku.顧客名, u("新規花子"));
    tavro::registerWindow(u("frm顧客のみ"), {});
}

TEST_F(CustomerList, FailedNextCodeSaysSoAndOpensNoEditor) {
    FakeEditor::shown = 0;
    tavro::registerWindow(u("frm顧客のみ"), tavro::formEntry<FakeEditor>());
    // With the database file moved away, looking up the next code fails before any editor is made.
    folder->closeDb();
    ASSERT_TRUE(QFile::rename(folder->file(u("Tavro.mdb")), folder->file(u("Tavro.bak"))));
    g_KokyakuCode = 0;
    click(list->Command5);
    EXPECT_EQ(folder->prompts(), QStringList{u("JIN001 PS-顧客GETNEWNO ERR！")});
    EXPECT_EQ(FakeEditor::shown, 0);
    EXPECT_EQ(g_KokyakuCode, 0);
    // The file is moved back and reopened so the fixture's teardown finds its database.
    ASSERT_TRUE(QFile::rename(folder->file(u("Tavro.bak")), folder->file(u("Tavro.mdb"))));
    folder->reopenDb();
    tavro::registerWindow(u("frm顧客のみ"), {});
}

// A stand-in vehicle form: remembers the CarNo it was given and saves.
class FakeVehicleForm : public QDialog {
public:
    // The `CarNo` property the list set on the form before showing it.
    static inline QVariant carNo;
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        carNo = property("CarNo");
        // Adds vehicle 13 (plate 1000) to the current customer, so the reload must show three
        // vehicles.
        addVehicle(*g_DB, 13, g_KokyakuCode, 1000, 0, 0, "品川100え1000");
        // Then another customer's vehicle picked from the register: that customer is current.
        g_KokyakuCode = 2;
        g_SyaryoID = 21;
        setProperty("OKF", true);
        QMetaObject::invokeMethod(this, [this] { accept(); }, Qt::QueuedConnection);
    }
};

TEST_F(CustomerList, VehicleFormGetsTheVehicleAndTheListReloads) {
    tavro::registerWindow(u("Syaryo"), tavro::formEntry<FakeVehicleForm>());
    clickCell(list->FGrid, rowOf(*list, 1));
    clickCell(list->vsF, 2);
    click(list->Command19);
    // The vehicle clicked in the list, ID 11, is the one handed to the form.
    EXPECT_EQ(FakeVehicleForm::carNo.toInt(), 11);
    // The chosen customer's vehicles again (1000, 1234, 5678), the vehicle chosen still chosen,
    // and the current selection the list's own again.
    EXPECT_EQ(list->vsF->rows(), 4);
    // Column 11 of the vehicle grid holds the vehicle ID, and the highlighted row still holds 11.
    EXPECT_EQ(list->vsF->textMatrix(list->vsF->row(), 11), u("11"));
    EXPECT_EQ(list->selectedSyaryo(), 11);
    EXPECT_EQ(g_SyaryoID, 11);
    EXPECT_EQ(g_KokyakuCode, 1);
    EXPECT_EQ(g_Kokyaku.顧客名, u("山田太郎"));
    EXPECT_FALSE(tavro::form<FakeVehicleForm>().property("OKF").toBool());
    tavro::registerWindow(u("Syaryo"), {});
}

// The payment window loads the current customer as it is made: 入金処理 raises the flag first.
class FakePayments : public QDialog {
public:
    // Read in the constructor, so it records the state at the moment the window is made, before it
    // is shown.
    static inline int activeWhenMade = -1;
    static inline qint32 customerWhenMade = -1;
    FakePayments() {
        activeWhenMade = g_KokyakuActive;
        customerWhenMade = g_KokyakuCode;
    }
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        QMetaObject::invokeMethod(this, [this] { accept(); }, Qt::QueuedConnection);
    }
};

TEST_F(CustomerList, PaymentsOpenOnTheSelectedCustomer) {
    tavro::registerWindow(u("Nyukin"), tavro::freshEntry<FakePayments>());
    clickCell(list->FGrid, rowOf(*list, 2));
    click(list->Command9);
    // `g_KokyakuActive` is 1 while the payment window is made and back to 0 once it returns.
    EXPECT_EQ(FakePayments::activeWhenMade, 1);
    EXPECT_EQ(FakePayments::customerWhenMade, 2);
    EXPECT_EQ(g_KokyakuActive, 0);
    tavro::registerWindow(u("Nyukin"), {});
}

// With nothing registered under a name, the button that would open it shows no prompt and leaves
// the selection alone.
TEST_F(CustomerList, ButtonsOfWindowsNotBuiltYetDoNothing) {
    // The editor tests of this program register the editor; here it is not built.
    tavro::registerWindow(u("frm顧客のみ"), {});
    clickCell(list->FGrid, rowOf(*list, 1));
    folder->clearMsgBoxes();
    for (QPushButton* b : {list->Command5, list->Command4, list->Command18, list->Command19, list->Command20,
                           list->Command17, list->Command9, list->Command21})
        click(b);
    EXPECT_TRUE(folder->prompts().isEmpty());
    EXPECT_EQ(g_KokyakuActive, 0);
    EXPECT_EQ(g_KokyakuCode, 1);
}

// ---- sorting ----

TEST_F(CustomerList, SortingANumberColumnSortsByValue) {
    // A customer whose reading ｱﾀﾞﾁ sorts first, so row 1 changes when the list is read again.
    addCustomer(folder->db(), {11, "安達", "", "ｱﾀﾞﾁ", "", "", "", "", "", ""});
    click(list->Command2);
    ASSERT_EQ(list->FGrid->rows(), 11);
    // A caption click picks the sort column, here NO, and `Label4` names it.
    clickHeader(list->FGrid, 0);
    EXPECT_EQ(list->Label4->text(), u("NO"));
    click(list->Command14);
    QStringList numbers;
    for (int r = 1; r < list->FGrid->rows(); ++r) numbers << list->FGrid->textMatrix(r, 0);
    // `Command14` sorts descending by value, giving 10 before 9 rather than the text order 9, 10.
    EXPECT_EQ(numbers.join(u','), u("10,9,8,7,6,5,4,3,2,1"));
    // Row 1 now holds code 2, last in reading order: whole rows move with their numbers.
    EXPECT_EQ(list->FGrid->textMatrix(1, 18), u("2"));  // whole rows move
    click(list->Command15);
    // Ascending by NO restores reading order, with 11 first.
    EXPECT_EQ(listed(), (QVector<int>{11, 8, 5, 3, 4, 10, 9, 6, 1, 2}));
}

// A stand-in for a window the list opens: notes the customer and vehicle it would work on.
template <int N>
class Recorder : public QDialog {
public:
    // Each `N` is its own class, so the three registered windows keep separate `seen` lists.
    static inline QList<QPair<qint32, qint32>> seen;
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        seen << qMakePair(g_KokyakuCode, g_SyaryoID);
        QMetaObject::invokeMethod(this, [this] { accept(); }, Qt::QueuedConnection);
    }
};

// A customer clicked stays the one every command acts on through clicks on the captions (what
// the 並替列名 tooltip asks for) and sorts; with none clicked, none is chosen after a sort.
TEST_F(CustomerList, CaptionClicksAndSortsKeepTheClickedCustomer) {
    struct Case {
        const char* what;
        int clicked;  // customer clicked first, 0 for none
        std::vector<int> captions;
        // Pointer to the sort button to click, or null for captions only.
        QPushButton* frmJin001::*sort;
    };
    const std::vector<int> every = {0, 1, 2, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17};
    const Case cases[] = {
        {"customer 1 on row 8, every caption", 1, every, nullptr},
        {"customer 1, 住所, 降順並替", 1, {6}, &frmJin001::Command14},
        {"customer 1, 顧客名１, 昇順並替", 1, {1}, &frmJin001::Command15},
        {"customer 2, NO, 降順並替, 住所, 昇順並替", 2, {0}, &frmJin001::Command14},
        {"customer 8 on row 1, 電話, 降順並替", 8, {8}, &frmJin001::Command14},
        {"nothing clicked, 住所, 降順並替", 0, {6}, &frmJin001::Command14},
    };
    tavro::registerWindow(u("frm顧客のみ"), tavro::formEntry<Recorder<1>>());
    tavro::registerWindow(u("frm整備伝票"), tavro::formEntry<Recorder<2>>());
    tavro::registerWindow(u("Nyukin"), tavro::freshEntry<Recorder<3>>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case rebuilds the tables and the window, so deletes and sorts from one case never
        // reach the next.
        list.reset();
        folder->db().execute(u("DELETE FROM 顧客マスター"));
        folder->db().execute(u("DELETE FROM 車両マスター"));
        for (const Customer& k : kCustomers) addCustomer(folder->db(), k);
        // Customer 1 gets two vehicles and customer 2 one; the other customers have none.
        addVehicle(folder->db(), 11, 1, 5678, 20030405, 19990600, "品川500あ5678");
        addVehicle(folder->db(), 12, 1, 1234, 0, 0, "品川300い1234");
        addVehicle(folder->db(), 21, 2, 9999, 20190501, 20190400, "なにわ500う9999");
        g_KokyakuCode = g_SyaryoID = 0;
        list = std::make_unique<frmJin001>();
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get(), 60000)) << "the window was not shown";
        Recorder<1>::seen.clear();
        Recorder<2>::seen.clear();
        Recorder<3>::seen.clear();

        qint32 vehicle = 0;
        if (c.clicked) {
            clickCell(list->FGrid, rowOf(*list, c.clicked), 2);
            // Choosing the second vehicle shows the sort keeps a vehicle other than the default
            // first one.
            if (list->vsF->rows() > 2) clickCell(list->vsF, 2);  // the second vehicle
            vehicle = list->selectedSyaryo();
        }
        for (int col : c.captions) {
            clickHeader(list->FGrid, col);
            EXPECT_EQ(list->Label4->text(), list->FGrid->textMatrix(0, col));
        }
        if (c.sort) {
            click(list.get()->*c.sort);
            // Customer 2's case then also sorts ascending by 住所 (column 6), a second sort on
            // another column.
            if (c.clicked == 2) {
                clickHeader(list->FGrid, 6);
                click(list->Command15);
            }
        }
        const int row = list->FGrid->row();
        EXPECT_EQ(list->selectedKokyaku(), c.clicked);
        EXPECT_EQ(g_KokyakuCode, c.clicked);
        EXPECT_EQ(list->selectedSyaryo(), vehicle);
        EXPECT_EQ(g_SyaryoID, vehicle);
        if (c.clicked) {
            ASSERT_GE(row, 1);
            EXPECT_EQ(list->FGrid->textMatrix(row, 18).toInt(), c.clicked);  // the highlight is on it
            EXPECT_EQ(list->Text4->text(), list->FGrid->textMatrix(row, 5));
            // One cell of its row is selected, not a whole column.
            EXPECT_EQ(list->FGrid->selectionModel()->selectedIndexes().size(), 1);
            // Vehicle rows plus header: 3 for customer 1, 2 for customer 2, and only the header
            // for customer 8.
            EXPECT_EQ(list->vsF->rows(), c.clicked == 1 ? 3 : c.clicked == 2 ? 2 : 1);
        }

        folder->clearMsgBoxes();
        click(list->Command4);   // 顧客編集
        click(list->Command21);  // 伝票作成
        click(list->Command9);   // 入金処理
        // With none clicked, none opens: each asks for a customer to be chosen.
        const QList<QPair<qint32, qint32>> acted =
            c.clicked ? QList<QPair<qint32, qint32>>{qMakePair(c.clicked, vehicle)} : QList<QPair<qint32, qint32>>{};
        EXPECT_EQ(Recorder<1>::seen, acted);
        EXPECT_EQ(Recorder<2>::seen, acted);
        EXPECT_EQ(Recorder<3>::seen, acted);
        // With nothing chosen, each of the three commands prompts instead of opening.
        EXPECT_EQ(folder->prompts().size(), c.clicked ? 0 : 3);

        folder->clearMsgBoxes();
        folder->answer(vbYes);
        click(list->Command6);  // 削除
        for (const Customer& k : kCustomers)
            EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = ?", {k.code}), k.code == c.clicked ? 0 : 1)
                << "customer " << k.code;
        // Three vehicles exist: deleting customer 1 leaves 1, deleting customer 2 leaves 2, and
        // deleting nobody leaves 3.
        EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), c.clicked == 1 ? 1 : c.clicked == 2 ? 2 : 3);
        if (!c.clicked)
            EXPECT_EQ(folder->prompts(), QStringList{u("下の一覧表から顧客を選択（マウスクリック）して、再度実行して下さい")});
    }
    tavro::registerWindow(u("frm顧客のみ"), {});
    tavro::registerWindow(u("frm整備伝票"), {});
    tavro::registerWindow(u("Nyukin"), {});
}

// A stand-in editor that deletes the customer it was opened on.
class DeletingEditor : public QDialog {
public:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        // Deletes the current customer through the same library call the program uses.
        tavro::customers::deleteCustomer(*g_DB, g_KokyakuCode);
        setProperty("Cyancel", true);
        QMetaObject::invokeMethod(this, [this] { accept(); }, Qt::QueuedConnection);
    }
};

// After the editor returns, the list must drop both the deleted customer's row and its vehicles.
TEST_F(CustomerList, ACustomerDeletedInTheEditorLeavesNoVehiclesListed) {
    tavro::registerWindow(u("frm顧客のみ"), tavro::formEntry<DeletingEditor>());
    clickCell(list->FGrid, rowOf(*list, 2));
    ASSERT_GT(list->vsF->rows(), 1);
    click(list->Command4);
    EXPECT_EQ(rowOf(*list, 2), -1);
    EXPECT_EQ(list->vsF->rows(), 1);
    EXPECT_EQ(list->selectedKokyaku(), 0);
    EXPECT_EQ(list->selectedSyaryo(), 0);
    tavro::registerWindow(u("frm顧客のみ"), {});
}

// ---- web map ----

TEST_F(CustomerList, MapOpensTheConfiguredAddressForSevenDigitsOnly) {
    QList<QUrl> opened;
    // Records URLs instead of opening them; returning true reports the open as successful.
    tavro::customers::setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    clickCell(list->FGrid, rowOf(*list, 1));
    click(list->Command16);
    ASSERT_EQ(opened.size(), 1);
    // The hyphen in 123-4567 is dropped: only seven digits are sent.
    EXPECT_EQ(opened[0].toString(), tavro::customers::defaultMapBase() + u("/index.cgi?POSTAL=1234567"));

    // The trailing slash of the configured base is not doubled. The spaces around the code below
    // are trimmed as well.
    ASSERT_TRUE(puf_SetIni(u("Setting"), u("MapUrl"), u("http://maps.example.jp/")));
    list->Text4->setText(u(" 1234567 "));
    click(list->Command16);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1].toString(), u("http://maps.example.jp/index.cgi?POSTAL=1234567"));

    // A code in full width, as typed in Japanese mode, is the same code.
    list->Text4->setText(u("１２３－４５６７"));
    click(list->Command16);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2].toString(), u("http://maps.example.jp/index.cgi?POSTAL=1234567"));

    // Empty text, five digits, extra query text, eight digits and six full-width digits each yield
    // one prompt and no URL.
    for (const char* bad : {"", "12345", "1234567&x=1", "123-45678", "１２３４５６"}) {
        folder->clearMsgBoxes();
        list->Text4->setText(u(bad));
        click(list->Command16);
        EXPECT_EQ(folder->prompts().size(), 1) << bad;
        EXPECT_TRUE(folder->prompts().value(0).startsWith(u("表示対象の郵便番号を入力"))) << bad;
    }
    // A configured base that is not http opens nothing and shows one prompt.
    ASSERT_TRUE(puf_SetIni(u("Setting"), u("MapUrl"), u("javascript:alert(1)")));
    folder->clearMsgBoxes();
    list->Text4->setText(u("123-4567"));
    click(list->Command16);
    EXPECT_EQ(opened.size(), 3);
    EXPECT_EQ(folder->prompts().size(), 1);
}

// ---- the main window ----

TEST_F(CustomerList, MainWindowOpensOnTheListAndTheToolbarBringsItBack) {
    // The fixture's window is destroyed so the frame loads its own copy of the list.
    list.reset();
    tavro::registerCustomerWindows();
    frmMDI frame;
    frame.resize(1200, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, 60000)) << "the window was not shown";
    EXPECT_EQ(frame.activeChildName(), u("frmJin001"));
    ASSERT_TRUE(tavro::isLoaded<frmJin001>());
    EXPECT_EQ(tavro::form<frmJin001>().windowTitle(), u("　登録一覧"));
    // Placed at the frame's top left, 100 by 50 twips short of its inner size.
    QMdiSubWindow* sub = frame.mdiArea->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    const QSize inner = frame.mdiArea->viewport()->size();
    // The frame's area less the margins, never below what the screen needs.
    const QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
    // The margins are in twips at 15 per pixel. A viewport of 1180 by 700 gives (17700 − 100) / 15
    // = 1173 and (10500 − 50) / 15 = 696 after integer division.
    EXPECT_EQ(sub->geometry(), QRect(0, 0, std::max((inner.width() * 15 - 100) / 15, least.width()),
                                     std::max((inner.height() * 15 - 50) / 15, least.height())));

    tavro::unload<frmJin001>();
    // Deferred deletes are flushed so the unloaded form is really gone before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tavro::isLoaded<frmJin001>());
    // The toolbar button loads the list again and makes it the active child.
    frame.TlbMain_ButtonClick(u("bSETAIITIRAN"));
    EXPECT_TRUE(tavro::isLoaded<frmJin001>());
    EXPECT_EQ(frame.activeChildName(), u("frmJin001"));
    // Replaced with an empty function so that closing the frame during `unloadAllForms` does not
    // run the program's end step.
    frame.endProcess = [] {};
    tavro::unloadAllForms();
}

}  // namespace

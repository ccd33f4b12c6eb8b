// The payment window driven as a user: the balance while typing, saves that touch only the
// window's own customer, refusals that change nothing, deleting and scrolling the nine rows.
#include "slips/ledger.h"
#include "slips/nyukin.h"

#include "billing_fixture.h"
#include "platform/database.h"
#include "shell/recordchanges.h"
#include "shell/windowregistry.h"
#include "support/heldbyanother.h"
#include "support/listclick.h"
#include "support/stubwindows.h"
#include "support/typing.h"

using namespace slips_test;

namespace {

class NyukinTest : public BillingTest {
protected:
    Nyukin* open() {
        Nyukin* w = &tavro::form<Nyukin>();
        activate(w);
        return w;
    }
    // Types one entry into visible row i (method by list position, -1 none) and leaves the amount.
    void entry(Nyukin* w, int i, const QString& date, int method, const QString& amount) {
        type(w->Ddate[i], date);
        click(w->Kubun[i]);
        if (method >= 0) w->Kubun[i]->setCurrentIndex(method);
        type(w->Kin[i], amount);
        click(w->Command2);
    }
};

TEST_F(NyukinTest, BoundOpeningShowsStoredPaymentsInStoredOrderAndTheBalance) {
    current(1, QStringLiteral("山田太郎"));
    Nyukin* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("入金処理"));
    EXPECT_EQ(w->kokyaku->currentText(), QStringLiteral("山田太郎"));
    EXPECT_EQ(w->billedTotal(), 10000 + 16500 + 25100 + 1100);  // the estimate and the unprinted slip do not count
    EXPECT_EQ(w->Zankin->text(), QStringLiteral("34,700"));
    EXPECT_EQ(w->Kin[0]->text(), QStringLiteral("5,000"));  // stored order, not date order
    EXPECT_EQ(w->Kubun[0]->currentText(), QStringLiteral("手形"));
    EXPECT_EQ(w->Kubun[3]->currentText(), QStringLiteral("振込"));
    EXPECT_EQ(w->Kubun[4]->currentIndex(), -1);  // empty rows show no method
    // Dates in the era form of the window; the hint names today's era and its key.
    EXPECT_EQ(w->Ddate[0]->text(), QStringLiteral("令和 08年04月30日"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("*日付の入力は令和（Rキー）を押して年（数字）を入力します"));

    // A typed amount lowers the balance before it is saved, even without a date.
    type(w->Kin[4], QStringLiteral("700"));
    click(w->Command2);
    EXPECT_EQ(w->Zankin->text(), QStringLiteral("34,000"));

    // A new complete entry is saved after the stored ones; reopening shows the same order.
    entry(w, 4, QStringLiteral("20260501"), 0, QStringLiteral("700"));
    w->Command2_Click();
    // 登録 says what it stored.
    EXPECT_EQ(prompts(*folder), QStringList{QStringLiteral("顧客コード 1　山田太郎 の入金 5件（合計 18,700円）を登録しました。")});
    EXPECT_EQ(stored(1), (QStringList{"20260430,2,5000", "20260305,0,3000", "20260412,1,2000", "20260410,3,8000",
                                      "20260501,0,700"}));
    EXPECT_EQ(w->kokyaku->currentText(), QString());
    EXPECT_EQ(w->Zankin->text(), QString());
    EXPECT_EQ(stored(2), QStringList{"20260401,0,7777"});
    EXPECT_EQ(tavro::slips::customerBalance(folder->db(), 1), kClosing - 700);
}

// The console hands the customer's name trimmed: a stored name with a trailing blank, or an
// empty name (stored as " "), is still the handed customer when the user goes on to the rows.
TEST_F(NyukinTest, TheHandedCustomerStaysWhateverBlanksItsStoredNameHas) {
    for (const char* name : {"佐藤花子 ", " "}) {
        SCOPED_TRACE(name);
        folder->db().execute(QStringLiteral("UPDATE 顧客マスター SET 顧客名 = ? WHERE 顧客コード = 2"), {QString::fromUtf8(name)});
        current(2, QString::fromUtf8(name).trimmed());
        Nyukin* w = open();
        click(w->Ddate[0]);
        EXPECT_EQ(w->customer(), 2);
        EXPECT_EQ(w->Zankin->text(), QStringLiteral("-7,777"));
        ASSERT_EQ(w->list().count(), 1);
        entry(w, 1, QStringLiteral("20260502"), 3, QStringLiteral("223"));
        folder->clearMsgBoxes();
        w->Command2_Click();
        EXPECT_EQ(prompts(*folder).size(), 1);
        EXPECT_TRUE(prompts(*folder).value(0).endsWith(QStringLiteral("の入金 2件（合計 8,000円）を登録しました。")))
            << prompts(*folder).join(u'|').toStdString();
        EXPECT_EQ(stored(2), (QStringList{"20260401,0,7777", "20260502,3,223"}));
        EXPECT_EQ(stored(1).size(), 4);
        tavro::unload<Nyukin>();
        folder->db().execute(QStringLiteral("DELETE FROM 入金マスター WHERE 日付 = 20260502"));
    }
}

TEST_F(NyukinTest, SaveTouchesOnlyTheWindowsOwnCustomer) {
    current(1, QStringLiteral("山田太郎"));
    Nyukin* w = open();
    g_KokyakuActive = 0;
    g_PickCode = 2;  // another window picked customer 2 while this one stays open
    w->list().remove(0);
    w->Command2_Click();
    EXPECT_EQ(stored(1), (QStringList{"20260305,0,3000", "20260412,1,2000", "20260410,3,8000"}));
    EXPECT_EQ(stored(2), QStringList{"20260401,0,7777"});
}

TEST_F(NyukinTest, RefusedSavesChangeNothing) {
    Nyukin* w = open();
    EXPECT_EQ(w->kokyaku->currentText(), QString());
    // A name no list entry has: no customer, no entries.
    type(w->kokyaku, QStringLiteral("山田"));
    click(w->Ddate[0]);
    EXPECT_EQ(w->customer(), 0);
    EXPECT_EQ(w->list().count(), 0);
    entry(w, 0, QStringLiteral("20260501"), 0, QStringLiteral("100"));
    w->Command2_Click();
    EXPECT_EQ(prompts(*folder), QStringList{"顧客が選択されていません！"});
    EXPECT_EQ(stored(1).size(), 4);
    EXPECT_EQ(stored(2).size(), 1);
    folder->clearMsgBoxes();

    // The whole name of a list entry and Enter: that customer. An entry without its method is
    // named and nothing is written.
    w->kokyaku->clearEditText();
    type(w->kokyaku, QStringLiteral("山田太郎"));
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->Ddate[0]);
    EXPECT_EQ(w->customer(), 1);
    // The payment typed before any customer was chosen stays, after the stored ones, for it.
    ASSERT_EQ(w->list().count(), 5);
    EXPECT_EQ(w->Kin[4]->value(), 100);
    EXPECT_TRUE(prompts(*folder).isEmpty());
    w->list().remove(0);
    entry(w, 4, QStringLiteral("20260502"), -1, QStringLiteral("200"));
    w->Command2_Click();
    ASSERT_EQ(prompts(*folder).size(), 1);
    EXPECT_TRUE(prompts(*folder)[0].startsWith(QStringLiteral("5件目の入金に支払方法が入力されていません。"))) << prompts(*folder)[0].toStdString();
    EXPECT_EQ(stored(1).size(), 4);
    folder->clearMsgBoxes();

    // A failing database: the delete is rolled back with the failed insert, and it is said.
    w->Kubun[4]->setFocus();
    w->Kubun[4]->setCurrentIndex(0);
    click(w->Command2);
    folder->db().execute(QStringLiteral("CREATE TRIGGER 入金失敗 BEFORE INSERT ON 入金マスター BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    w->Command2_Click();
    ASSERT_EQ(prompts(*folder).size(), 1);
    EXPECT_TRUE(prompts(*folder)[0].startsWith(QStringLiteral("入金データを登録できませんでした。")));
    EXPECT_EQ(stored(1).size(), 4);
    EXPECT_EQ(w->customer(), 1);  // the window keeps the entries to try again
}

// Opened while another program holds the database: the window waits for it once, not once for
// every date it shows, and says once that another program uses it.
TEST_F(NyukinTest, OpenedUnderAnotherProgramsLockWaitsOnceAndSaysItOnce) {
    current(1, QStringLiteral("山田太郎"));
    tavro::test::HeldByAnother held(folder->file(QStringLiteral("Tavro.mdb")));
    folder->clearMsgBoxes();
    open();
    held.release();
    EXPECT_EQ(held.waits(), 1);
    QCoreApplication::processEvents();  // the opening has finished
    const QStringList said = prompts(*folder);
    EXPECT_EQ(said.filter(QStringLiteral("ほかのプログラム")).size(), 1) << said.join(u'|').toStdString();
}

// An amount box takes nine digits: a tenth typed is refused aloud, and the box keeps the nine.
TEST_F(NyukinTest, ATenthDigitOfAnAmountIsRefusedAloud) {
    Nyukin* w = open();
    w->Kin[0]->setFocus();
    folder->clearMsgBoxes();
    tavro::test::typeText(w->Kin[0], QStringLiteral("123456789"));
    EXPECT_TRUE(prompts(*folder).isEmpty());
    tavro::test::typeText(w->Kin[0], QStringLiteral("0"));
    EXPECT_EQ(w->Kin[0]->text(), QStringLiteral("123,456,789"));
    EXPECT_EQ(prompts(*folder), QStringList{"入金額は 9 桁（999,999,999）までです。"});
}

// A customer picked from the list with the mouse is loaded at once, also with no window active:
// a message box (登録's) closed with no window manager gives the activation back to nobody, and
// the box then never has the focus to lose. A payment typed for it is stored.
TEST_F(NyukinTest, ACustomerPickedFromTheListIsLoadedAlsoWithNoWindowActive) {
    Nyukin* w = open();
    ASSERT_NO_FATAL_FAILURE(tavro::test::pickFromList(w->kokyaku, QStringLiteral("山田太郎")));
    ASSERT_EQ(w->customer(), 1);
    entry(w, 4, QStringLiteral("20260501"), 0, QStringLiteral("700"));
    w->Command2_Click();
    ASSERT_EQ(stored(1).size(), 5);
    QApplication::setActiveWindow(nullptr);
    ASSERT_NO_FATAL_FAILURE(tavro::test::pickFromList(w->kokyaku, QStringLiteral("山田太郎")));
    EXPECT_EQ(w->customer(), 1);
    ASSERT_EQ(w->list().count(), 5);
    EXPECT_EQ(w->Zankin->text(), QStringLiteral("34,000"));
    activate(w);
    entry(w, 5, QStringLiteral("20260502"), 1, QStringLiteral("300"));
    folder->clearMsgBoxes();
    w->Command2_Click();
    EXPECT_EQ(prompts(*folder), QStringList{QStringLiteral("顧客コード 1　山田太郎 の入金 6件（合計 19,000円）を登録しました。")});
    EXPECT_EQ(stored(1).size(), 6);
}

// Passing through the customer box is no change: the payments typed since the customer was
// chosen stay, and are stored; another customer named there is a change and brings its own.
TEST_F(NyukinTest, PassingThroughTheCustomerBoxKeepsThePaymentsTyped) {
    Nyukin* w = open();
    type(w->kokyaku, QStringLiteral("山田太郎"));
    key(Qt::Key_Return);
    ASSERT_EQ(w->customer(), 1);
    entry(w, 4, QStringLiteral("20260501"), 0, QStringLiteral("700"));
    w->list().remove(0);
    const QString balance = w->Zankin->text();
    for (int i = 0; i < 2; ++i) {
        click(w->kokyaku);
        click(w->Ddate[0]);
    }
    EXPECT_EQ(w->list().count(), 4);
    EXPECT_EQ(w->Zankin->text(), balance);
    w->Command2_Click();
    EXPECT_EQ(prompts(*folder), QStringList{QStringLiteral("顧客コード 1　山田太郎 の入金 4件（合計 13,700円）を登録しました。")});
    EXPECT_EQ(stored(1), (QStringList{"20260305,0,3000", "20260412,1,2000", "20260410,3,8000", "20260501,0,700"}));

    w->kokyaku->clearEditText();
    type(w->kokyaku, QStringLiteral("佐藤花子"));
    click(w->Ddate[0]);
    EXPECT_EQ(w->customer(), 2);
    ASSERT_EQ(w->list().count(), 1);
    EXPECT_EQ(w->Kin[0]->value(), 7777);
}

// A payment saved and the window left with 戻る while it is a dialog of another window: it goes
// cleanly, the payment stored once.
TEST_F(NyukinTest, SavedThenBackFromADialogGoesCleanly) {
    current(1, QStringLiteral("山田太郎"));
    QWidget owner;
    activate(&owner);
    bool worked = false;
    tavro::test::whenModal<Nyukin>([&](Nyukin* w) {
        QApplication::setActiveWindow(w);
        entry(w, 4, QStringLiteral("20260501"), 0, QStringLiteral("700"));
        w->Command2->click();
        w->Command1->click();
        worked = true;
    });
    tavro::showModal(&tavro::form<Nyukin>(), &owner);
    ASSERT_TRUE(worked);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tavro::isLoaded<Nyukin>());
    EXPECT_EQ(stored(1).size(), 5);
}

// 入金処理 open on 山田太郎 with a payment typed and not stored; another window adds 1,000
// customers in one transaction, renames twenty of them, then renames them all and deletes 鈴木一郎.
// The window reads the customers once for each store (never one name for each customer named),
// offers every customer stored, by code, under its stored name, and keeps what the clerk made: the
// customer chosen and its name in the box, the payment typed, the balance.
TEST_F(NyukinTest, CustomersStoredByTheThousandAreReadOnceAndTheClerksWorkStays) {
    current(1, QStringLiteral("山田太郎"));
    Nyukin* w = open();
    entry(w, 4, QStringLiteral("20260501"), 0, QStringLiteral("700"));
    const QString balance = w->Zankin->text();
    tavro::Database& db = folder->db();
    const struct {
        const char* what;
        QString sql;
    } stores[] = {
        {"顧客 1,000 件を追加", QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 999) "
                                          "INSERT INTO 顧客マスター (顧客コード, 顧客名) SELECT 100 + k, '追加顧客' || k FROM n")},
        {"追加した 20 件の名前を変更", QStringLiteral("UPDATE 顧客マスター SET 顧客名 = 顧客名 || '様' WHERE 顧客コード BETWEEN 500 AND 519")},
        {"追加した 1,000 件の名前を変更し、鈴木一郎を削除",
         QStringLiteral("UPDATE 顧客マスター SET 顧客名 = '（株）' || 顧客名 WHERE 顧客コード >= 100; DELETE FROM 顧客マスター WHERE 顧客コード = 3")},
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(store.what);
        db.transaction([&] {
            for (const QString& sql : store.sql.split(QStringLiteral("; "))) db.execute(sql);
        });
        const quint64 before = tavro::Database::statementsRun();
        tavro::deliverAnnouncedChanges();
        EXPECT_EQ(tavro::Database::statementsRun() - before, 1u) << "not one read of the customers named";
        QStringList offered, storedNow;
        for (int i = 0; i < w->kokyaku->count(); ++i) offered << w->kokyaku->itemData(i).toString() + u' ' + w->kokyaku->itemText(i);
        tavro::Cursor c = db.cursor(QStringLiteral("SELECT 顧客コード, 顧客名 FROM 顧客マスター ORDER BY 顧客コード"));
        while (c.next()) storedNow << c.text(0) + u' ' + c.text(1);
        EXPECT_EQ(offered, storedNow);
        EXPECT_EQ(w->customer(), 1);
        EXPECT_EQ(w->kokyaku->itemData(w->kokyaku->currentIndex()).toInt(), 1);
        EXPECT_EQ(w->kokyaku->currentText(), QStringLiteral("山田太郎"));
        EXPECT_EQ(w->list().count(), 5);
        EXPECT_EQ(w->Kin[4]->value(), 700);
        EXPECT_EQ(w->Zankin->text(), balance);
    }
}

TEST_F(NyukinTest, DeleteRemovesTheEntryOfTheLastRowLeftAndRowsScrollOnTheNinth) {
    for (int d = 1; d <= 8; ++d) payment(3, 20260500 + d, 0, d * 100);
    current(3, QStringLiteral("鈴木一郎"));
    Nyukin* w = open();
    ASSERT_EQ(w->list().count(), 8);

    // The ninth row: leaving its amount scrolls one entry and puts the cursor on the new bottom row.
    type(w->Ddate[8], QStringLiteral("20260509"));
    click(w->Kubun[8]);
    w->Kubun[8]->setCurrentIndex(3);
    type(w->Kin[8], QStringLiteral("900"));
    key(Qt::Key_Return);
    EXPECT_EQ(w->list().count(), 9);
    EXPECT_EQ(w->Vs->value(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->Ddate[8]);
    for (int d = 10; d <= 12; ++d) {
        type(w->Ddate[8], QStringLiteral("202605%1").arg(d));
        click(w->Kubun[8]);
        w->Kubun[8]->setCurrentIndex(0);
        type(w->Kin[8], QString::number(d * 100));
        key(Qt::Key_Return);
    }
    ASSERT_EQ(w->list().count(), 12);

    // Scrolled by 4, the third visible row shows entry 6. (The cursor passed through the first
    // empty row, which added a blank entry: 13 before the delete.)
    w->Vs->setValue(4);
    click(w->Kin[2]);
    click(w->Command3);
    // The buttons where the clerk sees them before the delete.
    const QPoint place = w->Command2->mapTo(w, w->Command2->rect().center());
    folder->answer(tavro::vbYes);
    w->Command3_Click();
    // The question names the payment it deletes, as its row shows it.
    EXPECT_EQ(prompts(*folder), QStringList{"この行を削除しますか？\r\n\r\n令和 08年05月07日　現金　700"});
    EXPECT_EQ(folder->msgBoxes().last().title, QStringLiteral("行削除確認"));
    ASSERT_EQ(w->list().count(), 12);
    EXPECT_EQ(w->list().entries()[6][2].toLongLong(), 800);  // 700 (entry 6) is gone
    EXPECT_EQ(w->list().entries()[5][2].toLongLong(), 600);
    EXPECT_EQ(w->Vs->value(), 4);
    EXPECT_TRUE(w->lblMess->isVisibleTo(w));
    EXPECT_EQ(stored(3).size(), 8);  // nothing written before 登録

    // "削除" with no row left since: that is said, nothing is asked or removed.
    folder->clearMsgBoxes();
    w->Command3_Click();
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_TRUE(prompts(*folder)[0].startsWith(QStringLiteral("削除する行が選択されていません。")));
    EXPECT_EQ(folder->msgBoxes()[0].buttons, tavro::vbOKOnly | tavro::vbInformation);
    EXPECT_EQ(w->list().count(), 12);
    folder->clearMsgBoxes();

    // The red line that appeared moved no button: a click where 登録 was stores. The blank entry
    // drops at the save; the rest are stored in list order, and 登録 says so.
    EXPECT_EQ(w->Command2->mapTo(w, w->Command2->rect().center()), place);
    QTest::mouseClick(w->childAt(place), Qt::LeftButton);
    EXPECT_EQ(prompts(*folder), QStringList{QStringLiteral("顧客コード 3　鈴木一郎 の入金 11件（合計 7,100円）を登録しました。")});
    const QStringList rows = stored(3);
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows[6], QStringLiteral("20260508,0,800"));
    EXPECT_EQ(rows[7], QStringLiteral("20260509,3,900"));
}

}  // namespace

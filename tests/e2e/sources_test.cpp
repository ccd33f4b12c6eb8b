// A value a window fills from another box or another record keeps its source while another window
// stores: an address looked up from a typed postal code and a copy of a typed box stay the clerk's
// typing; a user's name copied from a customer picked follows that customer, not the car shown.
#include "common/frmyubin.h"
#include "consoles/customerpanel.h"
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "customers/frmkokyaku.h"
#include "customers/shownpair.h"
#include "program_start.h"
#include "shell/globals.h"
#include "support/modals.h"
#include "support/stubwindows.h"
#include "support/typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using e2e_test::settle;

QString u(const char* s) { return QString::fromUtf8(s); }
constexpr int kEnter = tavro::test::ProgramFolder::kEnter;

class BoxSources : public e2e_test::ProgramStarted {
protected:
    void seed() override {
        tavro::Database& db = *g_DB;
        for (const char* t : {"顧客マスター", "車両マスター", "D_任意保険"}) db.execute(u("DELETE FROM %1").arg(u(t)));
        db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1, 電話番号, FAX番号, 請求先郵便番号, 請求先住所, "
                     "請求先電話) VALUES (1, '山田太郎', 'ﾔﾏﾀﾞﾀﾛｳ', '123-4567', '東京都港区1-2-3', '03-1111-2222', '03-1111-3333', "
                     "'123-4567', '東京都港区1-2-3', '03-1111-2222')"));
        db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1, 電話番号) VALUES (2, '佐藤花子', 'ｻﾄｳﾊﾅｺ', "
                     "'150-0043', '東京都渋谷区道玄坂1-1', '03-2222-0002')"));
        db.execute(u("INSERT INTO 車両マスター (ID, 顧客コード, 陸運支局, 数字, かな, 車両番号, 登録番号, 車名, 走行距離, 使用者, 使用者住所) "
                     "VALUES (11, 1, '品川', '500', 'あ', 11, '品川500あ11', 'プリウス', 40000, '山田太郎', '東京都港区1-2-3')"));
        db.execute(u("UPDATE 車両マスター SET 種別 = '普通', 用途 = '乗用', 使用別 = '自家用', 自賠責 = 0, 重量税 = 0 WHERE ID = 11"));
        db.execute(u("INSERT INTO D_YUBIN (県, 市, 町村, 新郵便) VALUES ('大阪府', '大阪市北区', '梅田', '5300001')"));
        db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1, 電話番号, FAX番号, 請求先氏名) VALUES (3, '加藤一郎', "
                     "'ｶﾄｳｲﾁﾛｳ', '100-0001', '東京都千代田区千代田', '03-3333-0003', '03-3333-0004', '加藤商事')"));
        g_MaxKokyakuCode = 3;
        g_MaxSyaryoID = 11;
    }

    frm整備顧客* console() {
        auto* c = static_cast<frm整備顧客*>(screen("frm整備顧客"));
        EXPECT_TRUE(c);
        return c;
    }
    void pickCustomer(frm整備顧客* c, int code) {
        tavro::test::registerStub(u("KokyakuWindow"), [code](QWidget*) { g_PickCode = code; });
        c->Command2->click();
        settle();
    }
    void pickCar(frm整備顧客* c, int id, int owner) {
        tavro::test::registerStub(u("SyaryoWindows"), [id, owner](QWidget*) {
            g_PickSyaryoID = id;
            g_PickCode = owner;
        });
        c->Command1->click();
        settle();
    }
    // Types into a box as the clerk does and presses Enter (the form's chain moves on).
    static void typeAndEnter(QLineEdit* box, const QString& text) {
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        box->selectAll();
        tavro::test::typeText(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        settle();
    }
    // The customer editor opened on customer 1 beside the console (as the home list's 顧客編集
    // opens it), its telephone typed and stored by 登録更新, then closed by 戻る.
    void editorStoresTelephone(const QString& phone) {
        g_KokyakuCode = 1;
        auto* e = static_cast<frm顧客のみ*>(openRegistered(u("frm顧客のみ"), true));
        ASSERT_TRUE(e);
        e->TEL1->setFocus();
        e->TEL1->selectAll();
        tavro::test::typeText(e->TEL1, phone);
        e->Command1->click();
        settle();
        ASSERT_EQ(g_DB->scalar(u("SELECT 電話番号 FROM 顧客マスター WHERE 顧客コード = 1")).toString().remove(u'-'), QString(phone).remove(u'-'))
            << folder->prompts().join(u'|').toStdString();
        folder->answer(tavro::vbYes);
        e->Command3->click();  // 戻る
        settle();
    }
    QVariant stored(const char* table, const char* column, const char* where) {
        return g_DB->scalar(u("SELECT %1 FROM %2 WHERE %3").arg(u(column), u(table), u(where)));
    }
    // F1, its questions (a car without a plate) answered by Enter unless the test queued answers.
    void storeFromConsole(frm整備顧客* c) {
        for (int i = 0; i < 3; ++i) folder->answer(kEnter);
        QApplication::setActiveWindow(c->window());
        c->ps_FuncKey(0);  // F1
        settle();
    }
};

// The console on customer 1: 530 / 0001 typed and Enter bring 大阪府大阪市北区梅田 into 住所1; the
// customer editor stores customer 1's telephone meanwhile. The console still shows the address
// beside the code typed, and F1 stores the two together (the invoice prints the stored pair).
TEST_F(BoxSources, AnAddressLookedUpFromATypedPostalCodeStaysBesideItWhileAnotherWindowStores) {
    frm整備顧客* c = console();
    ASSERT_TRUE(c);
    pickCustomer(c, 1);
    typeAndEnter(c->customer->YUBIN1, u("530"));
    typeAndEnter(c->customer->YUBIN2, u("0001"));
    ASSERT_EQ(c->customer->Text4->text(), u("大阪府大阪市北区梅田"));
    // Enter moves on from the address, which the car's user takes as the customer's.
    QTest::keyClick(c->customer->Text4, Qt::Key_Return);
    settle();
    ASSERT_EQ(c->line(u("txt_使用住所(11)"))->text(), u("大阪府大阪市北区梅田"));
    ASSERT_NO_FATAL_FAILURE(editorStoresTelephone(u("0398765432")));
    EXPECT_EQ(c->customer->YUBIN1->text() + c->customer->YUBIN2->text(), u("5300001"));
    EXPECT_EQ(c->customer->Text4->text(), u("大阪府大阪市北区梅田")) << "the address went back beside the code typed";
    folder->clearAnswers();
    storeFromConsole(c);
    EXPECT_EQ(stored("顧客マスター", "郵便番号", "顧客コード = 1").toString(), u("530-0001"));
    EXPECT_EQ(stored("顧客マスター", "住所1", "顧客コード = 1").toString(), u("大阪府大阪市北区梅田"));
    EXPECT_EQ(stored("顧客マスター", "電話番号", "顧客コード = 1").toString().remove(u'-'), u("0398765432"))
        << "the telephone stored by the editor stays";
    // No car was filled in (the user's address is the customer's, copied as it was looked up): F1
    // says nothing of a car and the card empties whole for the next customer.
    EXPECT_FALSE(folder->prompts().join(u'|').contains(u("車両データは登録していません"))) << folder->prompts().join(u'|').toStdString();
    EXPECT_TRUE(c->customer->Text1->text().isEmpty());
    EXPECT_TRUE(c->line(u("txt_使用住所(11)"))->text().isEmpty()) << "the stored customer's address left as the next car's user's";
}

// A code and address picked in the postal list are the clerk's input: a store elsewhere keeps them,
// and the editor's 戻る asks before closing over them (No the default keeps them).
TEST_F(BoxSources, APostalPickIsTheClerksInput) {
    auto pick = [] {
        return tavro::test::whenModal<frmYUBIN>([](frmYUBIN* d) {
            d->Text2->setText(u("5300001"));
            d->Text5->setText(u("大阪府大阪市北区梅田"));
            d->Command2->click();  // 終了
        });
    };
    frm整備顧客* c = console();
    ASSERT_TRUE(c);
    pickCustomer(c, 1);
    {
        const auto picked = pick();
        c->SSCommand1[1]->click();
        settle();
    }
    ASSERT_EQ(c->customer->Text4->text(), u("大阪府大阪市北区梅田"));
    ASSERT_NO_FATAL_FAILURE(editorStoresTelephone(u("0398765432")));
    EXPECT_EQ(c->customer->YUBIN1->text() + c->customer->YUBIN2->text(), u("5300001"));
    EXPECT_EQ(c->customer->Text4->text(), u("大阪府大阪市北区梅田"));

    closeWindows();
    g_KokyakuCode = 1;
    auto* e = static_cast<frm顧客のみ*>(openRegistered(u("frm顧客のみ"), true));
    ASSERT_TRUE(e);
    {
        const auto picked = pick();
        e->SSCommand1->click();
        settle();
    }
    ASSERT_EQ(e->Text4->text(), u("大阪府大阪市北区梅田"));
    folder->clearAnswers();
    folder->answer(kEnter);
    e->Command3->click();  // 戻る, the question answered by Enter
    settle();
    EXPECT_FALSE(folder->prompts().isEmpty()) << "closed over the pick without asking";
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->Text4->text(), u("大阪府大阪市北区梅田"));
}

// The console on car 11 (customer 1); 顧客参照 customer 2 copies 佐藤花子 and her address into
// 使用者 / 使用者住所; car 11's 走行距離 is stored elsewhere: the user stays 佐藤花子 beside 佐藤花子
// shown, and F1 (the move answered Yes) stores car 11 for customer 2 with her as its user. Her
// address stored elsewhere afterwards is the user's address the console shows and stores.
TEST_F(BoxSources, AUserCopiedFromAPickedCustomerFollowsThatCustomerNotTheCar) {
    frm整備顧客* c = console();
    ASSERT_TRUE(c);
    pickCar(c, 11, 1);
    ASSERT_EQ(c->line(u("txt_使用氏名(10)"))->text(), u("山田太郎"));
    pickCustomer(c, 2);
    QLineEdit* userName = c->line(u("txt_使用氏名(10)"));
    QLineEdit* userAddress = c->line(u("txt_使用住所(11)"));
    ASSERT_EQ(userName->text(), u("佐藤花子"));
    ASSERT_EQ(userAddress->text(), u("東京都渋谷区道玄坂1-1"));

    g_DB->execute(u("UPDATE 車両マスター SET 走行距離 = 41000 WHERE ID = 11"));
    settle();
    EXPECT_EQ(userName->text(), u("佐藤花子")) << "the user went back to the car's stored one";
    EXPECT_EQ(userAddress->text(), u("東京都渋谷区道玄坂1-1"));

    g_DB->execute(u("UPDATE 顧客マスター SET 住所1 = '東京都渋谷区道玄坂2-2' WHERE 顧客コード = 2"));
    settle();
    EXPECT_EQ(userAddress->text(), u("東京都渋谷区道玄坂2-2")) << "the user's address taken from 佐藤花子 did not follow her";

    folder->answer(tavro::vbYes);  // move car 11 to 佐藤花子
    storeFromConsole(c);
    EXPECT_EQ(stored("車両マスター", "顧客コード", "ID = 11").toInt(), 2);
    EXPECT_EQ(stored("車両マスター", "使用者", "ID = 11").toString(), u("佐藤花子"));
    EXPECT_EQ(stored("車両マスター", "使用者住所", "ID = 11").toString(), u("東京都渋谷区道玄坂2-2"));
    EXPECT_EQ(stored("車両マスター", "走行距離", "ID = 11").toInt(), 41000) << "the mileage stored elsewhere stays";
}

// Every copy the console makes from a typed box is the clerk's typing: TEL1 03-7777-8888 typed
// goes to 請求先電話; the FAX stored elsewhere; F1 stores the typed telephone as the billing one too.
TEST_F(BoxSources, ACopyOfATypedBoxIsKeptWhenAnotherFieldIsStoredElsewhere) {
    frm整備顧客* c = console();
    ASSERT_TRUE(c);
    pickCustomer(c, 1);
    typeAndEnter(c->customer->TEL1, u("0377778888"));
    ASSERT_EQ(c->customer->txt請求先[2]->text().remove(u'-'), u("0377778888"));
    g_DB->execute(u("UPDATE 顧客マスター SET FAX番号 = '03-5555-6666' WHERE 顧客コード = 1"));
    settle();
    EXPECT_EQ(c->customer->txt請求先[2]->text().remove(u'-'), u("0377778888")) << "the billing copy went back";
    EXPECT_EQ(c->customer->FAX->text(), u("03-5555-6666")) << "the FAX stored elsewhere shows";
    folder->clearAnswers();
    storeFromConsole(c);
    EXPECT_EQ(stored("顧客マスター", "請求先電話", "顧客コード = 1").toString().remove(u'-'), u("0377778888"));
    EXPECT_EQ(stored("顧客マスター", "FAX番号", "顧客コード = 1").toString(), u("03-5555-6666"));
}

// 顧客参照 over a user the clerk typed for the car asks first, No the default keeping it.
TEST_F(BoxSources, APickOverATypedUserAsksFirst) {
    frm整備顧客* c = console();
    ASSERT_TRUE(c);
    pickCar(c, 11, 1);
    typeAndEnter(c->line(u("txt_使用氏名(10)")), u("山田花子"));
    folder->clearAnswers();
    folder->answer(kEnter);
    pickCustomer(c, 2);
    EXPECT_FALSE(folder->prompts().isEmpty()) << "the typed user was replaced without asking";
    EXPECT_EQ(c->line(u("txt_使用氏名(10)"))->text(), u("山田花子"));
    EXPECT_EQ(c->customer->code(), 1);
}

// The two consoles on car 11 (普通 / 乗用 / 自家用, no amounts stored): 車両重量 1500 typed, then the
// clerk goes on into the empty 自賠責 box (a click, or Tab out of 周期): 17,650 and 24,600 are
// worked out. Car 11's 走行距離 stored elsewhere leaves them beside the weight typed, and F1 stores
// the three together.
TEST_F(BoxSources, AmountsWorkedOutFromATypedWeightStayWhileTheCarIsStoredElsewhere) {
    struct Way {
        const char* name;
        std::function<void(QLineEdit* cycle, QLineEdit* premium)> goOn;
    };
    const Way ways[] = {
        {"a click into 自賠責",
         [](QLineEdit*, QLineEdit* premium) {
             QTest::mouseClick(premium, Qt::LeftButton);
             settle();
         }},
        {"周期 24 and Tab",
         [](QLineEdit* cycle, QLineEdit*) {
             cycle->setFocus(Qt::MouseFocusReason);
             cycle->selectAll();
             tavro::test::typeText(cycle, u("24"));
             QTest::keyClick(cycle, Qt::Key_Tab);
             settle();
         }},
    };
    for (const char* console : {"frm整備顧客", "frm任意保険顧客"})
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(console) + ", " + way.name);
            seed();
            QWidget* w = QString::fromUtf8(console) == u("frm整備顧客") ? screen(console) : openRegistered(u(console), true);
            ASSERT_TRUE(w);
            auto line = [w](const char* name) {
                if (auto* c = dynamic_cast<frm整備顧客*>(w)) return c->line(u(name));
                return static_cast<frm任意保険顧客*>(w)->line(u(name));
            };
            tavro::test::registerStub(u("SyaryoWindows"), [](QWidget*) {
                g_PickSyaryoID = 11;
                g_PickCode = 1;
            });
            w->findChild<QPushButton*>(u("Command1"))->click();  // 登録車検索
            settle();
            ASSERT_EQ(line("txt_車名(1)")->text(), u("プリウス"));
            QApplication::setActiveWindow(w->window());
            QLineEdit* weight = line("txt_重量(21)");
            weight->setFocus(Qt::MouseFocusReason);
            tavro::test::typeText(weight, u("1500"));
            way.goOn(line("Text6(0)"), line("Text6(1)"));
            ASSERT_EQ(line("Text6(1)")->text(), u("17,650"));
            ASSERT_EQ(line("Text6(2)")->text(), u("24,600"));

            g_DB->execute(u("UPDATE 車両マスター SET 走行距離 = 31000 WHERE ID = 11"));
            settle();
            EXPECT_EQ(line("txt_重量(21)")->text().remove(u','), u("1500"));
            EXPECT_EQ(line("Text6(1)")->text(), u("17,650")) << "the premium worked out from the weight typed went";
            EXPECT_EQ(line("Text6(2)")->text(), u("24,600")) << "the tax worked out from the weight typed went";

            folder->clearAnswers();
            if (auto* c = dynamic_cast<frm整備顧客*>(w)) storeFromConsole(c);
            else {
                for (int i = 0; i < 3; ++i) folder->answer(kEnter);
                static_cast<frm任意保険顧客*>(w)->ps_FuncKey(0);
                settle();
            }
            EXPECT_EQ(stored("車両マスター", "車両重量", "ID = 11").toInt(), 1500);
            EXPECT_EQ(stored("車両マスター", "自賠責", "ID = 11").toInt(), 17650);
            EXPECT_EQ(stored("車両マスター", "重量税", "ID = 11").toInt(), 24600);
            EXPECT_EQ(stored("車両マスター", "走行距離", "ID = 11").toInt(), 31000) << "the mileage stored elsewhere stays";
            folder->clearAnswers();
            closeWindows();
        }
}

// The console on a new card: 加藤一郎 typed into the name and left (a stored customer whose 請求先氏名
// is 加藤商事): the look-up brings her in, the name typed going to 請求先氏名. Her FAX stored
// elsewhere: 請求先氏名 stays 加藤一郎, and F1 stores it.
TEST_F(BoxSources, TheBillingNameTheNameLookUpCopiesStaysWhileTheCustomerIsStoredElsewhere) {
    frm整備顧客* c = console();
    ASSERT_TRUE(c);
    QApplication::setActiveWindow(c->window());
    c->customer->Text1->setFocus(Qt::MouseFocusReason);
    tavro::test::typeText(c->customer->Text1, u("加藤一郎"));
    QTest::keyClick(c->customer->Text1, Qt::Key_Tab);
    settle();
    ASSERT_EQ(c->customer->code(), 3) << "the look-up did not bring her in";
    ASSERT_EQ(c->customer->txt請求先[0]->text(), u("加藤一郎"));
    g_DB->execute(u("UPDATE 顧客マスター SET FAX番号 = '03-3333-9999' WHERE 顧客コード = 3"));
    settle();
    EXPECT_EQ(c->customer->FAX->text(), u("03-3333-9999")) << "the FAX stored elsewhere shows";
    EXPECT_EQ(c->customer->txt請求先[0]->text(), u("加藤一郎")) << "the billing name copied from the name typed went back";
    folder->clearAnswers();
    storeFromConsole(c);
    EXPECT_EQ(stored("顧客マスター", "請求先氏名", "顧客コード = 3").toString(), u("加藤一郎"));
    EXPECT_EQ(stored("顧客マスター", "FAX番号", "顧客コード = 3").toString(), u("03-3333-9999"));
}

// Said in place: the console on customer 1, deleted by another window, says so at once beside its
// commands (its F1 refuses it by name); a car gone to a customer whose 氏名 repeats her 顧客名 names
// her once.
TEST_F(BoxSources, TheConsoleSaysInPlaceWhenItsCustomerIsDeletedAndAMoveNamesTheNewOwnerOnce) {
    frm整備顧客* c = console();
    ASSERT_TRUE(c);
    pickCustomer(c, 1);
    ASSERT_FALSE(c->customer->lblGone->isVisible());
    g_DB->execute(u("DELETE FROM 顧客マスター WHERE 顧客コード = 1"));
    settle();
    EXPECT_TRUE(c->customer->lblGone->isVisible());
    EXPECT_TRUE(c->customer->lblGone->text().startsWith(u("顧客コード 1 は削除されています。"))) << c->customer->lblGone->text().toStdString();

    g_DB->execute(u("UPDATE 顧客マスター SET 氏名 = '佐藤花子' WHERE 顧客コード = 2"));
    EXPECT_EQ(tavro::customers::carMovedText(11, 2), u("車両ID 11 は顧客コード 2　佐藤花子 の車両になっています。"));
}

}  // namespace

// The customer and vehicle console used as a shop does: it opens on the next code and ID, a
// customer and a vehicle are typed and stored, found again through the pickers, cleared,
// deleted; the postal help, the web map and the postcard hand-off.
#include "consoles/console_fixture.h"
#include "consoles/frmninihoken.h"

#include "common/frmyubin.h"
#include "customers/customer_fixture.h"
#include "customers/customerwindows.h"
#include "customers/frmjin001.h"
#include "shell/frmmdi.h"
#include "shell/inicontrol.h"
#include "customers/webmap.h"
#include "platform/appfolder.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"
#include "support/filesizelimit.h"
#include "support/heldbyanother.h"
#include "support/storedelsewhere.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

using console_test::ConsoleTest;
using console_test::registerPicker;
using console_test::whenModal;
using customers_test::u;

namespace {

// The certificate panel lies over the customer's detail frames: F9 uncovers them in its place
// and covers them again; every box of the panel is laid out in it, none in a scrolling area.
TEST_F(ConsoleTest, CertificatePanelCoversTheCustomerDetailsUntilF9) {
    console->show();
    QCoreApplication::processEvents();
    QWidget* details = console->customerDetails();
    ASSERT_TRUE(console->SSPanel3_0->isVisible());
    EXPECT_FALSE(details->isVisible());
    EXPECT_TRUE(details->isAncestorOf(console->customer->txt_MEMO));
    EXPECT_TRUE(details->isAncestorOf(console->customer->txt請求先[3]));
    EXPECT_FALSE(details->isAncestorOf(console->customer->Text4));
    EXPECT_TRUE(console->SSPanel3_0->findChildren<QScrollArea*>().isEmpty());
    for (const char* name : {"Cmb_Rikuji", "txt_車体番号(5)", "txt_使用住所(11)", "Text5(5)", "Im車検満了日"})
        EXPECT_TRUE(console->box(u(name))->isVisibleTo(console->SSPanel3_0)) << name;
    const QRect panel = console->SSPanel3_0->geometry();
    console->cmdFkey[8]->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(console->SSPanel3_0->isVisible());
    EXPECT_TRUE(details->isVisible());
    EXPECT_TRUE(details->geometry().intersects(panel));
    console->cmdFkey[8]->click();
    EXPECT_TRUE(console->SSPanel3_0->isVisible());
    EXPECT_FALSE(details->isVisible());
    // Every function key's caption is bold but the empty F4's.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(console->cmdFkey[size_t(i)]->font().bold(), i != 3) << i;
}

// A reading typed by hand in hiragana is taken in half-width katakana, as the customer editor
// stores it: shown so when the box is left, and collected so while it still has the focus.
TEST_F(ConsoleTest, AReadingTypedInKanaIsTakenInHalfWidthKatakana) {
    auto* c = console->customer;
    console->show();
    QApplication::setActiveWindow(console.get());
    c->Text2->setFocus();
    tavro::test::typeText(c->Text2, u("やまだ"));
    console->ps_GetScreenData();
    EXPECT_EQ(g_Kokyaku.カナ呼び名, u("ﾔﾏﾀﾞ"));
    c->TEL1->setFocus();
    EXPECT_EQ(c->Text2->text(), u("ﾔﾏﾀﾞ"));
}

TEST_F(ConsoleTest, OpensEmptyOnTheNextCodeAndVehicleIdWhicheverCustomerWasCurrent) {
    console.reset();
    g_KokyakuCode = 3;
    g_SyaryoID = 11;
    // The vehicle with the highest ID is gone: its ID is not given again.
    qint32 stored = 0;
    ASSERT_TRUE(pf_整備車両Add(0, 5, tavro::consoles::kConsoleVehicle, &stored));
    EXPECT_EQ(stored, 22);
    folder->db().execute(u("DELETE FROM 車両マスター WHERE ID = 22"));
    console = std::make_unique<frm整備顧客>();
    EXPECT_EQ(console->customer->im_NO->text(), u("11"));
    EXPECT_EQ(console->customer->SSidou->text(), u("10"));
    EXPECT_EQ(console->lblSno->text(), u("23"));
    EXPECT_EQ(console->lblSken->text(), u("22"));
    EXPECT_TRUE(console->customer->Text1->text().isEmpty());
    EXPECT_EQ(console->customer->KYOU->text(), u("令和 08年04月01日"));  // today, in the era's name
    EXPECT_EQ(g_KokyakuActive, 1);
    console.reset();
    EXPECT_EQ(g_KokyakuActive, 0);
    EXPECT_EQ(g_KokyakuCode, 0);
}

TEST_F(ConsoleTest, TypedCustomerAndVehicleAreStoredAndComeBackThroughThePickers) {
    auto* c = console->customer;
    type(c->Text1, u("O'Hara自動車"));
    type(c->txt氏名2, u("大原一郎"));
    type(c->Text2, u("ｵｰﾊﾗｼﾞﾄﾞｳｼｬ"));
    type(c->TEL1, u("0312345678"));
    type(c->YUBIN1, u("530"));
    type(c->YUBIN2, u("0001"));
    type(c->Text4, u("大阪府大阪市北区梅田1-1"));  // 23 bytes typed: the box keeps 20
    EXPECT_EQ(c->Text4->text(), u("大阪府大阪市北区梅田"));
    type(c->txt_SEIREKI, u("1970"));
    type(c->txt_TUKI, u("5"));
    type(c->txt_HI, u("12"));
    type(c->txtKouTin, u("５０００"));
    EXPECT_EQ(c->txtKouTin->text(), u("5,000"));
    type(c->txt請求残高, u("1234567"));
    EXPECT_EQ(c->txt請求残高->text(), u("1,234,567"));
    type(c->txt締日, u("20"));
    type(box("txtSuu"), u("500"));
    type(box("txtMoji"), u("あ"));
    type(box("txt登録番号"), u("1234"));
    qobject_cast<QComboBox*>(console->box(u("Cmb_Rikuji")))->setEditText(u("品川"));
    type(box("txt_車名(1)"), u("トヨタ"));
    type(box("Im車検満了日"), u("20270331"));
    type(box("txt走行距離"), u("45000"));
    type(box("Text5(0)"), u("ab12"));
    EXPECT_EQ(box("Text5(0)")->text(), u("AB12"));

    QTest::keyClick(console.get(), Qt::Key_F1);
    EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
    // New-entry state again: the next code and ID, empty panels.
    EXPECT_EQ(c->im_NO->text(), u("12"));
    EXPECT_EQ(console->lblSno->text(), u("23"));
    EXPECT_TRUE(c->Text1->text().isEmpty());
    EXPECT_TRUE(box("txt登録番号")->text().isEmpty());
    EXPECT_EQ(customerColumn(11, "顧客名").toString(), u("O'Hara自動車"));
    EXPECT_EQ(customerColumn(11, "郵便番号").toString(), u("530-0001"));
    EXPECT_EQ(customerColumn(11, "生年月日").toLongLong(), 19700512);
    EXPECT_EQ(customerColumn(11, "工賃単価").toInt(), 5000);
    EXPECT_EQ(customerColumn(11, "請求残高").toInt(), 1234567);
    EXPECT_EQ(customerColumn(11, "FAX番号").toString(), u(" "));
    EXPECT_EQ(vehicleColumn(22, "顧客コード").toInt(), 11);
    EXPECT_EQ(vehicleColumn(22, "登録番号").toString(), u("品川500あ1234"));
    EXPECT_EQ(vehicleColumn(22, "車両番号").toInt(), 1234);
    EXPECT_EQ(vehicleColumn(22, "走行距離").toInt(), 45000);
    EXPECT_EQ(vehicleColumn(22, "車検満了日").toInt(), 20270331);
    EXPECT_TRUE(vehicleColumn(22, "型式").isNull());  // empty texts are Null from this console
    EXPECT_EQ(vehicleColumn(22, "乗車定員").toInt(), 0);

    // Found again: the customer through its picker, then the vehicle with its owner.
    registerPicker(u("KokyakuWindow"), [] { g_PickCode = 11; });
    console->Command2->click();
    EXPECT_EQ(c->im_NO->text(), u("11"));
    EXPECT_EQ(c->Text1->text(), u("O'Hara自動車"));
    EXPECT_EQ(c->YUBIN1->text(), u("530"));
    EXPECT_EQ(c->YUBIN2->text(), u("0001"));
    EXPECT_EQ(c->txt_SEIREKI->text(), u("1970"));
    EXPECT_EQ(c->txt_TUKI->text(), u("05"));
    EXPECT_EQ(c->txt_HI->text(), u("12"));
    EXPECT_EQ(c->cbo_NENGO->currentText(), u("昭和"));
    EXPECT_EQ(c->txt_NEN->text(), u("45"));
    EXPECT_EQ(c->txtKouTin->text(), u("5,000"));
    EXPECT_EQ(c->txt請求残高->text(), u("1,234,567"));
    EXPECT_EQ(c->txt締日->text(), u("20"));
    EXPECT_EQ(box("txt_使用氏名(10)")->text(), u("O'Hara自動車"));
    registerPicker(u("SyaryoWindows"), [] {
        g_PickSyaryoID = 22;
        g_PickCode = 11;
    });
    console->Command1->click();
    EXPECT_EQ(console->lblSno->text(), u("22"));
    EXPECT_EQ(box("txt登録番号")->text(), u("1234"));
    EXPECT_EQ(box("txtMoji")->text(), u("あ"));
    EXPECT_EQ(box("txt_車名(1)")->text(), u("トヨタ"));
    EXPECT_EQ(box("txt走行距離")->text(), u("45,000"));
    EXPECT_EQ(box("Text5(0)")->text(), u("AB12"));
    EXPECT_EQ(dynamic_cast<tavro::EraDateBox*>(console->box(u("Im車検満了日")))->value(), 20270331);

    // Stored again from the picked state: the same rows are edited, none added.
    type(c->txt氏名2, u("大原次郎"));
    QTest::keyClick(console.get(), Qt::Key_F1);
    EXPECT_EQ(customerColumn(11, "氏名").toString(), u("大原次郎"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = 11"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター"), 11);
}

TEST_F(ConsoleTest, TwoConsolesNeverWriteOneNewCodeOntoOneRow) {
    frm整備顧客 second;
    EXPECT_EQ(console->customer->im_NO->text(), second.customer->im_NO->text());
    for (auto* form : {console.get(), &second}) {
        type(form->customer->Text1, form == &second ? u("後の客") : u("先の客"));
        folder->answer(tavro::vbNo);  // no plate number: the vehicle is not stored
        form->ps_FuncKey(0);
    }
    EXPECT_EQ(customerColumn(11, "顧客名").toString(), u("先の客"));
    EXPECT_EQ(customerColumn(12, "顧客名").toString(), u("後の客"));
}

TEST_F(ConsoleTest, NewCardAndDeleteAskFirstAndADeleteThatFailsKeepsTheScreen) {
    registerPicker(u("KokyakuWindow"), [] { g_PickCode = 1; });
    auto* c = console->customer;
    // New card on a new customer only says so.
    console->CommandButton6->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("現在は顧客の新規登録状態です！")});

    folder->db().execute(u("UPDATE 顧客マスター SET 性別 = '男', 請求開始日 = 20250401 WHERE 顧客コード = 1"));
    console->Command2->click();
    EXPECT_EQ(c->Text1->text(), u("山田太郎"));
    EXPECT_EQ(c->SEX->currentText(), u("男"));
    folder->clearMsgBoxes();
    folder->answers({tavro::vbYes});
    console->CommandButton6->click();
    EXPECT_TRUE(c->Text1->text().isEmpty());
    EXPECT_EQ(c->im_NO->text(), u("11"));
    // A new card starts empty: none of the customer shown before, its sex included; the billing
    // start is today's date, as at load.
    EXPECT_TRUE(c->SEX->currentText().isEmpty());
    EXPECT_EQ(c->Im請求開始日->value(), c->KYOU->value());

    // Delete answered No: nothing changes.
    console->Command2->click();
    folder->answers({tavro::vbNo});
    console->Command6->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = 1"), 1);
    EXPECT_EQ(c->im_NO->text(), u("1"));

    // A delete the database refuses: reported, nothing gone, the screen keeps the customer.
    folder->db().execute(u("CREATE TRIGGER refuse BEFORE DELETE ON 車両マスター BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    folder->clearMsgBoxes();
    folder->answers({tavro::vbYes});
    console->Command6->click();
    ASSERT_EQ(folder->prompts().size(), 2);
    EXPECT_TRUE(folder->prompts()[1].startsWith(u("pf_KokyakuDelete_Err")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = 1"), 2);
    EXPECT_EQ(c->Text1->text(), u("山田太郎"));
    EXPECT_EQ(c->im_NO->text(), u("1"));

    // Yes: the customer and its vehicles go in one step; the next code is shown.
    folder->db().execute(u("DROP TRIGGER refuse"));
    folder->answers({tavro::vbYes});
    console->Command6->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = 1"), 0);
    EXPECT_EQ(c->im_NO->text(), u("11"));
}

TEST_F(ConsoleTest, PostalCodesShowAndStoreWholeAndACancelledLookupChangesNothing) {
    folder->db().execute(u("UPDATE 顧客マスター SET 郵便番号 = '5300001' WHERE 顧客コード = 1"));
    registerPicker(u("KokyakuWindow"), [] { g_PickCode = 1; });
    auto* c = console->customer;
    console->Command2->click();
    EXPECT_EQ(c->YUBIN1->text(), u("5300001"));
    EXPECT_TRUE(c->YUBIN2->text().isEmpty());
    folder->answers({tavro::vbNo});
    QTest::keyClick(console.get(), Qt::Key_F1);
    EXPECT_EQ(customerColumn(1, "郵便番号").toString(), u("5300001"));

    console->Command2->click();
    whenModal<frmYUBIN>([](frmYUBIN* d) { d->Command3->click(); });
    console->SSCommand1[1]->click();
    EXPECT_EQ(c->YUBIN1->text(), u("5300001"));
    EXPECT_EQ(c->Text4->text(), u("東京都港区1-2-3"));
}

TEST_F(ConsoleTest, WebMapTakesSevenDigitsOnly) {
    QList<QUrl> opened;
    tavro::customers::setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    auto* c = console->customer;
    struct Case {
        const char* y1;
        const char* y2;
        const char* url;
    } cases[] = {
        {"530", "0001", "https://www.mapion.co.jp/index.cgi?POSTAL=5300001"},
        {"530", "", nullptr},
        {"530", "00 1", nullptr},
        {"53a", "0001", nullptr},
    };
    for (const Case& k : cases) {
        opened.clear();
        c->YUBIN1->setText(u(k.y1));
        c->YUBIN2->setText(u(k.y2));
        console->Command7->click();
        if (k.url) {
            ASSERT_EQ(opened.size(), 1) << k.y1 << k.y2;
            EXPECT_EQ(opened[0].toString(), u(k.url));
        } else {
            EXPECT_TRUE(opened.isEmpty()) << k.y1 << k.y2;
        }
    }
    // A plain-http service, as the customer list takes it; an address that is no web one opens nothing.
    c->YUBIN1->setText(u("530"));
    c->YUBIN2->setText(u("0001"));
    ASSERT_TRUE(puf_SetIni(u("Setting"), u("MapUrl"), u("http://maps.example.jp/")));
    opened.clear();
    console->Command7->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), u("http://maps.example.jp/index.cgi?POSTAL=5300001"));
    ASSERT_TRUE(puf_SetIni(u("Setting"), u("MapUrl"), u("javascript:alert(1)")));
    opened.clear();
    console->Command7->click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(folder->prompts().isEmpty());
    tavro::customers::setUrlOpener({});
}

TEST_F(ConsoleTest, PostcardHandOffOpensThePrinterOnlyWhenTempDatWasWritten) {
    int printers = 0;
    tavro::WindowEntry printer;
    printer.instance = [&printers] {
        ++printers;
        return static_cast<QWidget*>(nullptr);
    };
    tavro::registerWindow(u("frmPrnHAGAKI"), printer);
    auto* c = console->customer;
    c->Text1->setText(u("山田太郎"));
    c->YUBIN1->setText(u("123"));
    c->YUBIN2->setText(u("4567"));
    c->Text4->setText(u("東京都港区1-2-3"));
    console->CommandButton4->click();
    EXPECT_EQ(printers, 1);
    const QByteArray dat = readFile(folder->file(u("TEMP.DAT")));
    EXPECT_TRUE(dat.startsWith("\"1234567\",")) << dat.toStdString();
    // Without a first address line the file is emptied, the user is told, and no printer opens.
    c->Text4->clear();
    folder->clearMsgBoxes();
    console->CommandButton4->click();
    EXPECT_EQ(printers, 1);
    EXPECT_EQ(folder->prompts(), QStringList{u("データがありません！")});
    EXPECT_TRUE(readFile(folder->file(u("TEMP.DAT"))).isEmpty());

    // TEMP.DAT cannot be written (a folder stands in its place): reported, no printer window.
    QFile::remove(folder->file(u("TEMP.DAT")));
    QDir(folder->path()).mkdir(u("TEMP.DAT"));
    c->Text4->setText(u("東京都港区1-2-3"));
    folder->clearMsgBoxes();
    console->CommandButton4->click();
    EXPECT_EQ(printers, 1);
    EXPECT_FALSE(folder->prompts().isEmpty());
}

}  // namespace

namespace {

TEST_F(ConsoleTest, TheToolbarSwapsTheListForTheConsoleWhichFillsTheFrame) {
    console.reset();
    tavro::registerCustomerWindows();
    tavro::registerConsoleWindows();
    frmMDI frame;
    frame.resize(1200, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, 60000)) << "the window was not shown";
    EXPECT_EQ(frame.activeChildName(), u("frmJin001"));
    frame.TlbMain_ButtonClick(u("bSETAI"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.activeChildName(), u("frm整備顧客"));
    EXPECT_FALSE(tavro::isLoaded<frmJin001>());
    ASSERT_TRUE(tavro::isLoaded<frm整備顧客>());
    EXPECT_EQ(tavro::form<frm整備顧客>().customer->im_NO->text(), u("11"));
    QMdiSubWindow* sub = frame.mdiArea->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    const QSize inner = frame.mdiArea->viewport()->size();
    // The frame's area less the margins, never below what the screen needs.
    const QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
    EXPECT_EQ(sub->geometry(), QRect(0, 0, std::max((inner.width() * 15 - 50) / 15, least.width()),
                                     std::max((inner.height() * 15 - 50) / 15, least.height())));

    // F10 asks and unloads the console.
    folder->answers({tavro::vbYes});
    QTest::keyClick(&tavro::form<frm整備顧客>(), Qt::Key_F10);
    EXPECT_EQ(folder->prompts(), QStringList{u("終了しますか？")});
    EXPECT_FALSE(tavro::isLoaded<frm整備顧客>());
    EXPECT_EQ(g_KokyakuActive, 0);
    frame.endProcess = [] {};
    tavro::unloadAllForms();
}

TEST_F(ConsoleTest, AVehiclePickedWithItsOwnerShowsTheOwnerWithoutTheCustomerShownBefore) {
    registerPicker(u("KokyakuWindow"), [] { g_PickCode = 1; });
    console->Command2->click();
    EXPECT_EQ(console->customer->KEITAI->text(), u("090-1111-2222"));
    folder->db().execute(u("UPDATE 顧客マスター SET 携帯番号 = NULL, 生年月日 = NULL WHERE 顧客コード = 2"));
    registerPicker(u("SyaryoWindows"), [] {
        g_PickSyaryoID = 21;
        g_PickCode = 2;
    });
    console->Command1->click();
    EXPECT_EQ(console->customer->Text1->text(), u("（株）山本商会"));
    EXPECT_TRUE(console->customer->KEITAI->text().isEmpty());
    EXPECT_TRUE(console->customer->txt_SEIREKI->text().isEmpty());
    EXPECT_EQ(console->customer->im_NO->text(), u("2"));
    EXPECT_EQ(console->lblSno->text(), u("21"));
}

// 新入力 and 削除 of the vehicle half: a stored vehicle is left for the next free ID only after
// the question; a delete removes that vehicle of this customer alone and moves on to the next ID.
TEST_F(ConsoleTest, NewInputAndDeleteOfTheVehicleAskAndMoveOnToTheNextId) {
    auto pickVehicle = [&] {
        registerPicker(u("SyaryoWindows"), [] {
            g_PickSyaryoID = 12;
            g_PickCode = 1;
        });
        console->Command1->click();
        ASSERT_EQ(console->lblSno->text(), u("12"));
        ASSERT_FALSE(box("txt登録番号")->text().isEmpty());
    };
    pickVehicle();
    folder->answers({tavro::vbNo, tavro::vbYes});
    console->cmdNew->click();  // No: the vehicle stays
    EXPECT_EQ(console->lblSno->text(), u("12"));
    console->cmdNew->click();  // Yes: empty, on the next free ID
    EXPECT_EQ(console->lblSno->text(), u("22"));
    EXPECT_TRUE(box("txt登録番号")->text().isEmpty());
    console->cmdNew->click();  // already new: only says so
    EXPECT_EQ(folder->prompts().last(), u("現在は車両の新規登録状態です！"));
    EXPECT_TRUE(vehicleColumn(12, "ID").isValid());

    // The car's insurance contract goes with it; another car's stays.
    folder->db().execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 証券番号) VALUES (8, 1, 12, 'C8'), (9, 2, 21, 'C9')"));
    pickVehicle();
    folder->answers({tavro::vbNo});
    console->Command3->click();
    EXPECT_TRUE(vehicleColumn(12, "ID").isValid());
    folder->answers({tavro::vbYes});
    console->Command3->click();
    EXPECT_TRUE(folder->prompts().last().startsWith(u("車輌を削除しますか？\r\n\r\n車両ID 12　")));
    EXPECT_FALSE(vehicleColumn(12, "ID").isValid());
    EXPECT_EQ(folder->db().scalar(u("SELECT GROUP_CONCAT(ID) FROM D_任意保険 WHERE ID IN (8, 9)")).toString(), u("9"));
    EXPECT_TRUE(vehicleColumn(21, "ID").isValid());
    EXPECT_EQ(console->lblSno->text(), u("22"));
    EXPECT_TRUE(box("txt登録番号")->text().isEmpty());
}

// 削除 of a car that cannot be deleted says why once, in Japanese a clerk reads, after the
// procedure's heading: never the database's own English. The car stays, on the screen and stored.
TEST_F(ConsoleTest, ACarDeleteThatFailsSaysWhyOnceInJapanese) {
    const QString heading = u("Command3_Click_Err:データ削除ができません\r\n");
    struct Case {
        const char* what;
        std::function<std::shared_ptr<void>()> makeFail;  // the condition, held while the command runs
        QString reason;
    };
    const Case cases[] = {
        {"a full disk",
         [] { return std::make_shared<tavro::test::FileSizeLimit>(4096); },
         u("ディスクがいっぱいのため、データを書き込めませんでした。")},
        {"another program holds the database",
         [this] { return std::make_shared<tavro::test::HeldByAnother>(folder->file(u("Tavro.mdb"))); },
         tavro::heldByAnotherText()},
    };
    static const QRegularExpression latin(u("[A-Za-z]"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        registerPicker(u("SyaryoWindows"), [] {
            g_PickSyaryoID = 12;
            g_PickCode = 1;
        });
        console->Command1->click();
        ASSERT_EQ(console->lblSno->text(), u("12"));
        folder->clearMsgBoxes();
        folder->answers({tavro::vbYes});
        {
            const std::shared_ptr<void> failing = c.makeFail();
            console->Command3->click();
        }
        QCoreApplication::processEvents();  // the command has finished
        folder->clearAnswers();
        const QStringList said = folder->prompts();
        ASSERT_FALSE(said.isEmpty());
        EXPECT_EQ(said.last().toStdString(), (heading + c.reason).toStdString());
        EXPECT_FALSE(said.last().mid(heading.size()).contains(latin)) << said.last().toStdString();
        EXPECT_EQ(said.filter(c.reason).size(), 1) << said.join(u" | ").toStdString();
        EXPECT_TRUE(vehicleColumn(12, "ID").isValid());
        EXPECT_EQ(console->lblSno->text(), u("12"));
    }
}

}  // namespace

namespace {

// Enter walks the customer boxes in their order, Down and Up the lower block; a box changed
// since its last Enter marks the screen changed, and F10 then asks the other question.
TEST_F(ConsoleTest, EnterChainAndTheChangedFlagOfTheCloseQuestion) {
    auto* c = console->customer;
    c->Text1->setFocus();
    auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    struct Step {
        Qt::Key key;
        const char* lands;
    } steps[] = {
        {Qt::Key_Return, "txt氏名2"}, {Qt::Key_Return, "Text2"},      {Qt::Key_Return, "SEX"},
        {Qt::Key_Return, "TEL1"},     {Qt::Key_Return, "FAX"},        {Qt::Key_Return, "KEITAI"},
        {Qt::Key_Return, "YUBIN1"},   {Qt::Key_Return, "YUBIN2"},     {Qt::Key_Return, "Text4"},
        {Qt::Key_Return, "Text3"},    {Qt::Key_Return, "txt_SEIREKI"}, {Qt::Key_Return, "cbo_NENGO"},  // no year: the era
        {Qt::Key_Return, "txt_NEN"},  {Qt::Key_Down, "txt_TUKI"},     {Qt::Key_Down, "txt_HI"},
        {Qt::Key_Up, "txt_TUKI"},     {Qt::Key_Return, "txt_HI"},     {Qt::Key_Return, "txt_KINMU_MEI"},
    };
    for (const Step& s : steps) {
        QTest::keyClick(QApplication::focusWidget(), s.key);
        EXPECT_EQ(focused(), u(s.lands)) << s.lands;
    }
    EXPECT_EQ(console->changedFlag, 0);
    type(c->txt_KINMU_MEI, u("大原商事"));
    QTest::keyClick(c->txt_KINMU_MEI, Qt::Key_Return);
    EXPECT_EQ(console->changedFlag, 1);
    folder->answers({tavro::vbNo});
    console->ps_FuncKey(9);
    EXPECT_EQ(folder->prompts(), QStringList{u("データが変更されていますが、終了しますか？")});
    EXPECT_EQ(g_KokyakuActive, 1);  // No: the console stays
}

}  // namespace

namespace {

TEST_F(ConsoleTest, StockInformationFillsThePartNumberBoxesByItem) {
    auto add = [&](int vehicle, QVariant item, QVariant text) {
        folder->db().execute(u("INSERT INTO T_在庫情報 (車両番号, 情報項目ID, 内容) VALUES (?, ?, ?)"), {vehicle, item, text});
    };
    add(5, 2, u("TR-1"));
    add(5, 3, u("KEY-9"));
    add(5, 4, u("55B24L"));
    add(5, 5, u("BKR6E"));
    add(5, 6, u("skipped"));
    add(5, QVariant(), u("no item"));
    box("Text5(4)")->setText(u("195/65R15"));
    console->pus_Get情報(7);  // no rows: the boxes stay
    EXPECT_TRUE(box("Text5(0)")->text().isEmpty());
    console->pus_Get情報(5);
    EXPECT_EQ(box("Text5(0)")->text(), u("TR-1"));
    EXPECT_EQ(box("Text5(1)")->text(), u("BKR6E"));
    EXPECT_EQ(box("Text5(2)")->text(), u("KEY-9"));
    EXPECT_EQ(box("Text5(3)")->text(), u("55B24L"));
    EXPECT_EQ(box("Text5(4)")->text(), u("195/65R15"));
    EXPECT_TRUE(folder->prompts().isEmpty());
}

}  // namespace

namespace {

// A name typed into the empty name box that a stored customer has brings that customer in when
// the box is left; an apostrophe in the name is just a character.
TEST_F(ConsoleTest, LeavingTheNameBoxWithAStoredNameShowsThatCustomer) {
    auto* c = console->customer;
    type(c->Text1, u("O'Brien商事"));
    QTest::keyClick(c->Text1, Qt::Key_Return);
    EXPECT_EQ(c->im_NO->text(), u("5"));
    EXPECT_EQ(c->Text2->text(), u("ｵﾌﾞﾗｲｴﾝｼｮｳｼﾞ"));
    EXPECT_EQ(c->YUBIN1->text(), u("567"));
    EXPECT_TRUE(folder->prompts().isEmpty());
    // A name no customer has leaves the new customer as it is.
    folder->answer(tavro::vbYes);
    console->CommandButton6->click();
    type(c->Text1, u("新しい客"));
    QTest::keyClick(c->Text1, Qt::Key_Return);
    EXPECT_EQ(c->im_NO->text(), u("11"));
    EXPECT_TRUE(c->Text2->text().trimmed().isEmpty());  // typed without the input method: no reading
}

}  // namespace


namespace {

// The vehicle's user follows the customer picked: another customer without an address leaves no
// address of the customer before on the car; a user typed for the car stays.
TEST_F(ConsoleTest, ThePickedCustomerLeavesNoAddressOfTheCustomerBeforeOnTheCar) {
    folder->db().execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名) VALUES (20, ?, ?)"), {u("鈴木一郎"), u("ｽｽﾞｷｲﾁﾛｳ")});
    pickCustomer(1);
    const QString address = console->customer->Text4->text();
    ASSERT_FALSE(address.isEmpty());
    EXPECT_EQ(box("txt_使用住所(11)")->text(), address);
    pickCustomer(20);
    EXPECT_EQ(box("txt_使用氏名(10)")->text(), u("鈴木一郎"));
    EXPECT_EQ(box("txt_使用住所(11)")->text(), QString());

    pickCustomer(1);
    box("txt_使用住所(11)")->setText(u("大阪市北区梅田1-1"));  // the car's own user
    pickCustomer(20);
    EXPECT_EQ(box("txt_使用住所(11)")->text(), u("大阪市北区梅田1-1"));
}

// The name and reading boxes follow a rename another window stored while the focus sits in the
// name box untyped (where the console puts it as it opens); once typed into, they keep the typing.
TEST_F(ConsoleTest, TheNameBoxesFollowARenameWhileTheFocusSitsInThemUntyped) {
    auto* c = console->customer;
    pickCustomer(1);
    QApplication::setActiveWindow(console.get());
    c->Text1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), c->Text1);
    tavro::test::renameCustomerElsewhere(folder->db(), 1, u("山田一郎"), u("ﾔﾏﾀﾞｲﾁﾛｳ"));
    EXPECT_EQ(c->Text1->text(), u("山田一郎"));
    EXPECT_EQ(c->Text2->text(), u("ﾔﾏﾀﾞｲﾁﾛｳ"));

    QTest::keyClick(c->Text1, Qt::Key_End);
    tavro::test::typeText(c->Text1, u("様"));
    tavro::test::renameCustomerElsewhere(folder->db(), 1, u("山田次郎"), u("ﾔﾏﾀﾞｼﾞﾛｳ"));
    EXPECT_EQ(c->Text1->text(), u("山田一郎様"));
    EXPECT_EQ(QApplication::focusWidget(), c->Text1);
}

}  // namespace

namespace {

QString digitsOnly(const QString& text) {
    QString out;
    for (const QChar ch : text)
        if (ch.isDigit()) out += ch;
    return out;
}

// The console and the insurance console on customer 1's car 11, its FAX typed over and left:
// another car of the same customer picked, or car 11 itself, reads the customer again, so the
// typing would go. The question names the customer, No is the default, and Enter keeps the
// typing and the car shown; Yes shows the car picked with the customer as stored.
template <class Console>
void sameCustomersCarAsks(tavro::test::ProgramFolder& folder, Console& form) {
    folder.db().execute(u("UPDATE 顧客マスター SET FAX番号 = '03-1111-3333' WHERE 顧客コード = 1"));
    for (const int picked : {12, 11}) {
        SCOPED_TRACE(picked);
        registerPicker(u("SyaryoWindows"), [] {
            g_PickSyaryoID = 11;
            g_PickCode = 1;
        });
        folder.answers({tavro::vbYes});  // over anything typed before
        form.Command1->click();
        folder.clearAnswers();
        ASSERT_EQ(form.lblSno->text(), u("11"));
        ASSERT_EQ(form.customer->FAX->text(), u("03-1111-3333"));
        QLineEdit* fax = form.customer->FAX;
        fax->setFocus(Qt::MouseFocusReason);
        fax->selectAll();
        tavro::test::typeText(fax, u("0399990000"));
        QTest::keyClick(fax, Qt::Key_Tab);
        ASSERT_EQ(digitsOnly(fax->text()), u("0399990000"));
        registerPicker(u("SyaryoWindows"), [picked] {
            g_PickSyaryoID = picked;
            g_PickCode = 1;
        });
        for (const int answer : {tavro::test::ProgramFolder::kEnter, int(tavro::vbYes)}) {
            folder.clearMsgBoxes();
            folder.answer(answer);
            form.Command1->click();
            ASSERT_EQ(folder.msgBoxes().size(), 1) << folder.prompts().join(u'|').toStdString();
            const tavro::MsgBoxCall asked = folder.msgBoxes().first();
            EXPECT_TRUE(asked.prompt.startsWith(u("顧客（顧客コード 1　山田太郎")) && asked.prompt.contains(u("入力を破棄")))
                << asked.prompt.toStdString();
            EXPECT_EQ(tavro::enterAnswer(asked.buttons), tavro::vbNo);
            if (answer == tavro::vbYes) break;
            EXPECT_EQ(digitsOnly(fax->text()), u("0399990000"));
            EXPECT_EQ(form.lblSno->text(), u("11"));
        }
        EXPECT_EQ(form.customer->FAX->text(), u("03-1111-3333"));
        EXPECT_EQ(form.lblSno->text(), QString::number(picked));
        folder.clearMsgBoxes();
    }
}

TEST_F(ConsoleTest, ACarOfTheSameCustomerPickedOverTypingAsksFirst) {
    ASSERT_NO_FATAL_FAILURE(sameCustomersCarAsks(*folder, *console));
    console.reset();
    frm任意保険顧客 insurance;
    insurance.show();
    QApplication::setActiveWindow(&insurance);
    ASSERT_NO_FATAL_FAILURE(sameCustomersCarAsks(*folder, insurance));
}

// The name look-up on leaving the name box: a customer found replaces what the clerk typed into
// the card's other boxes only once the clerk gives it up (No the default: the card stays new, as
// typed); with nothing else typed it comes in without a question.
TEST_F(ConsoleTest, TheNameLookUpOverATypedTelephoneAsksFirst) {
    auto* c = console->customer;
    for (const int answer : {tavro::test::ProgramFolder::kEnter, int(tavro::vbYes)}) {
        SCOPED_TRACE(answer == tavro::vbYes ? "Yes" : "Enter");
        console->emptyForm();
        folder->clearMsgBoxes();
        type(c->TEL1, u("0399990000"));
        QTest::keyClick(c->TEL1, Qt::Key_Tab);
        c->Text1->setFocus(Qt::MouseFocusReason);
        tavro::test::typeText(c->Text1, u("山田太郎"));
        folder->answer(answer);
        QTest::keyClick(c->Text1, Qt::Key_Return);
        ASSERT_EQ(folder->msgBoxes().size(), 1) << folder->prompts().join(u'|').toStdString();
        EXPECT_TRUE(folder->prompts()[0].contains(u("顧客コード 1　山田太郎 の顧客を表示します"))) << folder->prompts()[0].toStdString();
        EXPECT_EQ(tavro::enterAnswer(folder->msgBoxes()[0].buttons), tavro::vbNo);
        EXPECT_EQ(c->im_NO->text(), answer == tavro::vbYes ? u("1") : u("11"));
        EXPECT_EQ(digitsOnly(c->TEL1->text()), answer == tavro::vbYes ? u("0311112222") : u("0399990000"));
    }
}

}  // namespace

#include "common/frmyubin.h"
#include "platform/appfolder.h"
#include "platform/formregistry.h"
#include "platform/msgbox.h"
#include "postal_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavro;

namespace {

QStringList items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

void clickItem(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Types text as committed input (one key event per character, as an input method sends it).
void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->clear();
    typeText(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

class PostalDialogTest : public test::PostalFolderTest {
protected:
    void SetUp() override {
        test::PostalFolderTest::SetUp();
        if (HasFatalFailure()) return;
        test::setShopAddress(folder->db(), "東京都千代田区千代田1-1");
        dlg = std::make_unique<frmYUBIN>();
    }
    void TearDown() override {
        dlg.reset();
        test::PostalFolderTest::TearDown();
    }
    void open() {
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }
    std::unique_ptr<frmYUBIN> dlg;
};

TEST_F(PostalDialogTest, LoadsOnTheShopsAreaAndPicksATownByKanaRowThenAddsHouseNumbers) {
    EXPECT_FALSE(dlg->yCansel);  // nothing loaded yet
    open();
    EXPECT_TRUE(dlg->yCansel);
    EXPECT_EQ(dlg->cmbKen->count(), 47);
    EXPECT_EQ(dlg->cmbKen->currentText(), "東京都");
    EXPECT_EQ(items(dlg->List2), (QStringList{"千代田区", "渋谷区", "府中市"}));
    EXPECT_EQ(dlg->Text4->text(), "千代田区");
    EXPECT_EQ(dlg->Text5->text(), "東京都千代田区");
    EXPECT_EQ(dlg->yJyu, "東京都千代田区");
    EXPECT_EQ(items(dlg->List3).size(), 5);  // row あ

    QTest::mouseClick(dlg->Option1[7], Qt::LeftButton);
    EXPECT_EQ(items(dlg->List3), (QStringList{"以下に掲載がない場合", "有楽町", "四番町"}));
    clickItem(dlg->List3, "有楽町");
    EXPECT_EQ(dlg->Text2->text(), "100-0006");
    EXPECT_EQ(dlg->Text5->text(), "東京都千代田区有楽町");
    EXPECT_EQ(dlg->yYuBin, "1000006");
    EXPECT_EQ(dlg->yJyu, "東京都千代田区有楽町");

    for (int b : {1, 10, 2, 11}) QTest::mouseClick(dlg->comB[b], Qt::LeftButton);
    EXPECT_EQ(dlg->Text5->text(), "東京都千代田区有楽町1丁目2番地");
    EXPECT_EQ(dlg->yJyu, "東京都千代田区有楽町1丁目2番地");

    // Typed by hand after the pad: 終了 hands back the box as the user left it.
    dlg->Text5->setFocus();
    dlg->Text5->end(false);
    typeText(dlg->Text5, "3号");
    QTest::keyClick(dlg->Text5, Qt::Key_Return);
    EXPECT_EQ(dlg->focusWidget(), dlg->Command2);
    EXPECT_TRUE(dlg->isVisible());  // Enter only moved the focus
    QTest::keyClick(dlg->Command2, Qt::Key_Return);  // Enter on the focused 終了 presses it
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->yCansel);
    EXPECT_EQ(dlg->yYuBin, "1000006");
    EXPECT_EQ(dlg->yJyu, "東京都千代田区有楽町1丁目2番地3号");
}

TEST_F(PostalDialogTest, AnotherPrefectureAndItsGeneralCodeKeepTheLeadingZero) {
    open();
    dlg->cmbKen->setFocus();
    QTest::keyClick(dlg->cmbKen, Qt::Key_Home);  // 北海道
    EXPECT_EQ(dlg->Text5->text(), "北海道");
    EXPECT_EQ(items(dlg->List2), QStringList{"札幌市中央区"});
    clickItem(dlg->List2, "札幌市中央区");
    EXPECT_EQ(dlg->yJyu, "北海道札幌市中央区");
    clickItem(dlg->List3, "以下に掲載がない場合");
    EXPECT_EQ(dlg->Text2->text(), "060-0000");
    EXPECT_EQ(dlg->Text5->text(), "北海道札幌市中央区");
    EXPECT_EQ(dlg->yYuBin, "0600000");
    EXPECT_EQ(dlg->yYuBin.left(3) + "|" + dlg->yYuBin.right(4), "060|0000");
}

TEST_F(PostalDialogTest, SearchesByCodeAddressAndOldCodeFillTheBoxesOnly) {
    open();
    const QString yJyu = dlg->yJyu;

    typeInto(dlg->Text2, "100-0001");
    EXPECT_EQ(dlg->Text3->text(), "東京都千代田区千代田");
    EXPECT_EQ(dlg->focusWidget(), dlg->Text3);
    typeInto(dlg->Text2, "999-9999");
    EXPECT_EQ(dlg->Text3->text(), " ");

    // Six digits with a hyphen: every code they begin.
    typeInto(dlg->Text2, "100-000");
    EXPECT_EQ(items(dlg->List1), (QStringList{"東京都千代田区以下に掲載がない場合", "東京都千代田区大手町（次のビルを除く）",
                                              "東京都千代田区千代田", "東京都千代田区丸の内（次のビルを除く）",
                                              "東京都千代田区有楽町"}));
    EXPECT_TRUE(dlg->List1->isVisible());
    dlg->Text3->clear();
    clickItem(dlg->List1, "東京都千代田区丸の内（次のビルを除く）");
    EXPECT_EQ(dlg->Text3->text(), "東京都千代田区丸の内（次のビルを除く）");
    EXPECT_EQ(dlg->Text2->text(), "100-0005");
    EXPECT_EQ(dlg->focusWidget(), dlg->Text3);

    // By address: one row gives its code; several give none; no town row gives the city's general code.
    const std::pair<QString, QString> cases[] = {
        {"千代田区有楽町1-1", "100-0006"},        // default prefecture
        {"府中市宮西町２丁目", "183-0022"},        // 府中 is no prefecture
        {"京都府京都市中京区恵比須町", ""},       // two towns begin so
        {"北海道札幌市中央区北一条西2", "060-0001"},
        {"府中市朝日町3", "183-0000"},             // general code
        {"三重県四日市市諏訪町", "510-0085"},
        {"東京都千代田区千代'田%", "100-0000"},    // typed quote and percent: no town, the general code
        {"沖縄県那覇市泉崎1", ""},                 // no row anywhere
    };
    for (const auto& [address, code] : cases) {
        typeInto(dlg->Text3, address);
        EXPECT_EQ(dlg->Text2->text(), code) << address.toStdString();
        EXPECT_EQ(dlg->focusWidget(), dlg->Text1);
    }

    // By old code.
    dlg->Text1->setText("06-4");
    QTest::mouseClick(dlg->Command1, Qt::LeftButton);
    EXPECT_EQ(dlg->Text2->text(), "");
    EXPECT_EQ(items(dlg->List1).size(), 2);
    dlg->Text1->setText("999");
    QTest::mouseClick(dlg->Command1, Qt::LeftButton);
    EXPECT_EQ(dlg->Text2->text(), " ");

    EXPECT_EQ(dlg->yJyu, yJyu);
    EXPECT_TRUE(dlg->yYuBin.isEmpty());
}

TEST_F(PostalDialogTest, CancelEmptiesTheResultsAndTheCloseBoxKeepsThem) {
    open();
    clickItem(dlg->List3, "飯田橋");
    EXPECT_EQ(dlg->yYuBin, "1020072");
    dlg->reject();  // the close box
    EXPECT_TRUE(dlg->yCansel);
    EXPECT_EQ(dlg->yYuBin, "1020072");
    EXPECT_EQ(dlg->yJyu, "東京都千代田区飯田橋");

    open();  // loads again, afresh
    EXPECT_EQ(dlg->yJyu, "東京都千代田区");
    EXPECT_EQ(dlg->yYuBin, "");
    QTest::mouseClick(dlg->Command3, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(dlg->yCansel);
    EXPECT_TRUE(dlg->yYuBin.isEmpty());
    EXPECT_TRUE(dlg->yJyu.isEmpty());
}

TEST_F(PostalDialogTest, EachOpeningStartsAfreshAndEndHandsBackWhatTheBoxesShow) {
    open();
    typeInto(dlg->Text2, "100-000");
    clickItem(dlg->List3, "飯田橋");
    dlg->Text3->setText("千代田");
    dlg->Text1->setText("06-4");
    QTest::mouseClick(dlg->Command2, Qt::LeftButton);
    EXPECT_EQ(dlg->yYuBin, "1020072");

    // Opened again, only a city picked: no code of the earlier lookup comes back beside it.
    open();
    for (const QLineEdit* box : {dlg->Text1, dlg->Text2, dlg->Text3}) EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    EXPECT_EQ(dlg->List1->count(), 0);
    clickItem(dlg->List2, "渋谷区");
    QTest::mouseClick(dlg->Command2, Qt::LeftButton);
    EXPECT_EQ(dlg->yYuBin, "");
    EXPECT_EQ(dlg->yJyu, "東京都渋谷区");

    // After each of the three searches (and a pick from the result list) 終了 hands back what was found.
    struct Case {
        const char* name;
        std::function<void()> search;
        QString code, address;
    };
    const Case cases[] = {
        {"full-width code", [&] { typeInto(dlg->Text2, "１００－０００１"); }, "1000001", "東京都千代田区千代田"},
        {"address without prefecture", [&] { typeInto(dlg->Text3, "千代田区有楽町1-1"); }, "1000006", "東京都千代田区有楽町1-1"},
        {"address with general code", [&] { typeInto(dlg->Text3, "府中市朝日町3"); }, "1830000", "東京都府中市朝日町3"},
        {"old code and result list",
         [&] {
             dlg->Text1->setText("０６０");
             QTest::mouseClick(dlg->Command1, Qt::LeftButton);
             clickItem(dlg->List1, "北海道札幌市中央区北一条西");
         },
         "0600001", "北海道札幌市中央区北一条西"},
        {"result list", [&] { typeInto(dlg->Text2, "100-000"); clickItem(dlg->List1, "東京都千代田区有楽町"); },
         "1000006", "東京都千代田区有楽町"},
    };
    for (const Case& c : cases) {
        open();
        c.search();
        QTest::mouseClick(dlg->Command2, Qt::LeftButton);
        EXPECT_EQ(dlg->yYuBin, c.code) << c.name;
        EXPECT_EQ(dlg->yJyu, c.address) << c.name;
    }
}

TEST_F(PostalDialogTest, TheKeyboardPicksInEveryList) {
    open();
    // City list: the arrows pick as a click does.
    dlg->List2->setFocus();
    dlg->List2->setCurrentRow(0);
    QTest::keyClick(dlg->List2, Qt::Key_Down);
    EXPECT_EQ(dlg->Text4->text(), "渋谷区");
    EXPECT_EQ(dlg->Text5->text(), "東京都渋谷区");
    // Town list: Enter and Space pick the highlighted town.
    dlg->List3->setFocus();
    QTest::keyClick(dlg->List3, Qt::Key_Space);  // the first entry: the general row
    EXPECT_EQ(dlg->Text5->text(), "東京都渋谷区");
    EXPECT_EQ(dlg->yYuBin, "1500000");
    QTest::mouseClick(dlg->Option1[3], Qt::LeftButton);  // row た: the general row and 道玄坂
    dlg->List3->setFocus();
    QTest::keyClick(dlg->List3, Qt::Key_End);
    const QString last = dlg->List3->currentItem()->text();
    QTest::keyClick(dlg->List3, Qt::Key_Return);
    EXPECT_EQ(dlg->Text5->text(), "東京都渋谷区" + last);
    EXPECT_EQ(dlg->yYuBin.size(), 7);
    EXPECT_TRUE(dlg->isVisible());  // Enter in a list does not close the dialog
    // Result list: Enter picks the highlighted result.
    typeInto(dlg->Text2, "100-000");
    dlg->List1->setFocus();
    dlg->List1->setCurrentRow(0);
    QTest::keyClick(dlg->List1, Qt::Key_Down);
    QTest::keyClick(dlg->List1, Qt::Key_Return);
    EXPECT_EQ(dlg->Text2->text(), "100-0004");
    EXPECT_EQ(dlg->focusWidget(), dlg->Text3);
}

TEST_F(PostalDialogTest, OldCodeSearchSaysSoWhenTheDataHoldsNoOldCodes) {
    std::vector<MsgBoxCall> shown;
    setMsgBoxHandler([&](const MsgBoxCall& c) { shown.push_back(c); return vbOK; });
    folder->db().execute(QStringLiteral("UPDATE D_YUBIN SET 前郵便 = NULL"));
    open();
    dlg->Text1->setText("060");
    QTest::mouseClick(dlg->Command1, Qt::LeftButton);
    EXPECT_EQ(dlg->Text2->text(), " ");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].prompt.contains("旧郵便番号")) << shown[0].prompt.toStdString();
    setMsgBoxHandler({});
}

// Presses a button of the shared dialog once it is showing modally.
void whenShown(const std::function<void(frmYUBIN&)>& act) {
    QTimer::singleShot(0, [act] {
        frmYUBIN& dlg = form<frmYUBIN>();
        if (!dlg.isVisible()) return whenShown(act);
        act(dlg);
    });
}

TEST_F(PostalDialogTest, CallersOpenTheSharedDialogFromAButtonOrOnAnEmptyAddressBox) {
    unloadAllForms();
    // On focus, while no lookup was cancelled: 終了 keeps the automatic opening on.
    whenShown([](frmYUBIN& d) {
        clickItem(d.List3, "飯田橋");
        QTest::mouseClick(d.Command2, Qt::LeftButton);
    });
    EXPECT_EQ(postal::pickOnEmptyFocus(), std::optional<QString>("東京都千代田区飯田橋"));
    EXPECT_FALSE(form<frmYUBIN>().yCansel);

    // From a button: the code split three and four, and the automatic opening is off afterwards.
    whenShown([](frmYUBIN& d) {
        d.cmbKen->setFocus();
        QTest::keyClick(d.cmbKen, Qt::Key_Home);
        QTest::mouseClick(d.Option1[1], Qt::LeftButton);
        clickItem(d.List3, "北一条西");
        QTest::mouseClick(d.Command2, Qt::LeftButton);
    });
    const std::optional<postal::Picked> picked = postal::pickFromButton();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->code3, "060");
    EXPECT_EQ(picked->code4, "0001");
    EXPECT_EQ(picked->address, "北海道札幌市中央区北一条西");
    EXPECT_EQ(postal::pickOnEmptyFocus(), std::nullopt);

    // ｷｬﾝｾﾙ or the close box, from a button or on an empty box: nothing was chosen, nothing is
    // handed back (the close box leaves the loaded area in yJyu, which fills nothing).
    whenShown([](frmYUBIN& d) { QTest::mouseClick(d.Command3, Qt::LeftButton); });
    EXPECT_FALSE(postal::pickFromButton());
    whenShown([](frmYUBIN& d) { d.reject(); });
    EXPECT_FALSE(postal::pickFromButton());
    unloadAllForms();
    whenShown([](frmYUBIN& d) { d.reject(); });
    EXPECT_EQ(postal::pickOnEmptyFocus(), std::nullopt);
    EXPECT_FALSE(form<frmYUBIN>().yJyu.isEmpty());
    unloadAllForms();
}

TEST(PostalDialogWithoutDatabase, OpensAndFindsNothing) {
    QTemporaryDir empty;
    const QString saved = appFolder();
    setAppFolder(empty.path());
    {
        frmYUBIN dlg;
        dlg.show();
        EXPECT_TRUE(dlg.yCansel);
        EXPECT_EQ(dlg.List2->count(), 0);
        typeInto(dlg.Text2, "1000001");
        EXPECT_EQ(dlg.Text3->text(), " ");
        typeInto(dlg.Text3, "東京都千代田区千代田");
        EXPECT_EQ(dlg.Text2->text(), "");
        QTest::mouseClick(dlg.Command2, Qt::LeftButton);
        EXPECT_FALSE(dlg.yCansel);
    }
    setAppFolder(saved);
}

}  // namespace

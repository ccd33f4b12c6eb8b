// The customer editor's keyboard: the Enter/Up/Down chain, the function keys, the windows they
// open, closing, the postal dialog opened from the address boxes, and the box formats.
#include "editor_support.h"

#include "common/frmyubin.h"
#include "customers/handoff.h"
#include "customers/webmap.h"
#include "shell/windowregistry.h"

using editor_test::EditorTest;
using editor_test::whenModal;
using editor_test::fakeWindow;

namespace {

TEST_F(EditorTest, EnterChainWalksTheFieldsInOrder) {
    tavro::form<frmYUBIN>().yCansel = true;  // the address boxes do not open the postal dialog
    openNew();
    readingBox()->setFocus(Qt::TabFocusReason);
    QStringList walked;
    for (int i = 0; i < 28; ++i) {
        enter();
        walked << focused();
    }
    EXPECT_EQ(walked, (QStringList{"txt氏名2", "SEX", "TEL1", "FAX", "KEITAI", "YUBIN1", "YUBIN2", "Text4", "Text3",
                                   "txt_SEIREKI", "cbo_NENGO", "txt_NEN", "txt_TUKI", "txt_HI", "txt_KINMU_MEI",
                                   "txtKIN_TEL", "txtKIN_JYU", "txt_MEMO", "txt請求残高", "Im請求開始日", "txt締日",
                                   "txt請求先_0", "txt請求先_1", "txt請求先_2", "txt請求先_3", "txtKouTin", "txt割引率",
                                   "txt割引率"}));

    // A Western year skips the era boxes; Down acts like Enter there, Up goes back.
    type(editor->txt_SEIREKI, QStringLiteral("1980"));
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), QStringLiteral("txt_TUKI"));
    QStringList up;
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Up);
        up << focused();
    }
    EXPECT_EQ(up, (QStringList{"txt_NEN", "cbo_NENGO", "cbo_NENGO", "cbo_NENGO"}));  // the era list has no Up
    // Enter in the era list empties the era year.
    editor->txt_NEN->setText(QStringLiteral("55"));
    editor->cbo_NENGO->setFocus(Qt::MouseFocusReason);
    enter();
    EXPECT_EQ(editor->txt_NEN->text(), QString());

    // The billing block: Down on to the labour rate; Up walks back to the closing day.
    editor->txt締日->setFocus(Qt::MouseFocusReason);
    QStringList billing;
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_Down);
        billing << focused();
    }
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_Up);
        billing << focused();
    }
    EXPECT_EQ(billing, (QStringList{"txt請求先_0", "txt請求先_1", "txt請求先_2", "txt請求先_3", "txtKouTin",
                                    "txt請求先_3", "txt請求先_2", "txt請求先_1", "txt請求先_0", "txt締日"}));

    // Down does not move where the table gives no Down; the sex list and the department box.
    editor->txt氏名2->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), QStringLiteral("txt氏名2"));
    editor->SEX->setFocus(Qt::MouseFocusReason);
    enter();
    EXPECT_EQ(focused(), QStringLiteral("TEL1"));
    editor->txt_BUKA->setFocus(Qt::MouseFocusReason);
    enter();
    EXPECT_EQ(focused(), QStringLiteral("txtNAI_TEL"));
    // Clicking an age puts the focus into the day.
    QTest::mouseClick(editor->MAN, Qt::LeftButton);
    EXPECT_EQ(focused(), QStringLiteral("txt_HI"));
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
}

TEST_F(EditorTest, ChangesAreTrackedAsTypedAndAskedAboutOnClose) {
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"));
    openStored(1);
    // Passing through is no change; a box typed into is one, with Enter or without.
    enter(editor->TEL1);
    EXPECT_FALSE(editor->isChanged());
    type(editor->TEL1, QStringLiteral("0611112222"));
    EXPECT_TRUE(editor->isChanged());
    enter(editor->TEL1);
    EXPECT_TRUE(editor->isChanged());

    folder->answers({tavro::vbNo});
    editor->Command3->click();  // 戻る
    EXPECT_TRUE(editor->isVisible());
    folder->answers({tavro::vbYes});
    g_PickCode = 5;
    QTest::keyClick(editor, Qt::Key_F10);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(folder->prompts(), (QStringList{QStringLiteral("データが変更されていますが、終了しますか？"),
                                              QStringLiteral("データが変更されていますが、終了しますか？")}));
    EXPECT_EQ(g_PickCode, 0);
    EXPECT_EQ(g_KokyakuCode, 0);
    EXPECT_EQ(g_KokyakuActive, 0);
    EXPECT_FALSE(tavro::isLoaded<frm顧客のみ>());

    // Reopened: the close box asks as 戻る does over a change (No keeps the window), and nothing
    // without one.
    QCoreApplication::processEvents();
    folder->clearMsgBoxes();
    openStored(1);
    type(editor->FAX, QStringLiteral("1"));
    EXPECT_TRUE(editor->isChanged());
    folder->answers({tavro::vbNo});
    editor->close();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(folder->prompts(), QStringList{QStringLiteral("データが変更されていますが、終了しますか？")});
    EXPECT_EQ(folder->msgBoxes().first().buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2);
    editor->FAX->setText(QString());  // as stored
    QTest::keyClick(editor->FAX, Qt::Key_Tab);
    folder->clearMsgBoxes();
    g_SyaryoID = 7;
    editor->close();
    EXPECT_TRUE(folder->prompts().isEmpty());
    EXPECT_EQ(g_SyaryoID, 0);
    EXPECT_EQ(g_KokyakuActive, 0);
}

// A name still in its conversion (the input method's pre-edit, nothing committed yet) is a change:
// the close box asks over it, No (the default) keeping the window and the conversion.
TEST_F(EditorTest, TheCloseBoxAsksOverANameStillInItsConversion) {
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"));
    openStored(1);
    QLineEdit* name = nameBox();
    name->setFocus(Qt::MouseFocusReason);
    name->end(false);
    // yamada Space after the name: 山田 shown in the pre-edit, the name's text as it was.
    for (const QJsonObject& o : tavro::test::recordedLines(QStringLiteral("yamada-tarou.jsonl"))) {
        if (!o["commit"].toString().isEmpty()) break;
        tavro::test::sendRecordedIm(name, o);
    }
    ASSERT_EQ(name->text(), QStringLiteral("佐藤一郎"));
    folder->clearMsgBoxes();
    folder->answers({tavro::test::ProgramFolder::kEnter});
    editor->close();
    EXPECT_TRUE(editor->isVisible());
    ASSERT_EQ(folder->prompts(), QStringList{QStringLiteral("データが変更されていますが、終了しますか？")});
    EXPECT_EQ(folder->msgBoxes().first().buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2);
    // The conversion confirmed, it lands in the name.
    tavro::test::sendIm(name, {}, QStringLiteral("山田"));
    EXPECT_EQ(editor->nameText(), QStringLiteral("佐藤一郎山田"));
    folder->answers({tavro::vbYes});
    editor->close();
    EXPECT_FALSE(editor->isVisible());
}

// Windows of other parts of the system, registered under their names by the test.
TEST_F(EditorTest, FunctionKeys) {
    openNew();
    // Nothing is registered under these names yet: the keys do nothing on a stored customer,
    // and on a new one F6 and F7 say there is no customer.
    QTest::keyClick(editor, Qt::Key_F6);
    QTest::keyClick(editor, Qt::Key_F7);
    QTest::keyClick(editor, Qt::Key_F8);
    QTest::keyClick(editor, Qt::Key_F5);  // no name
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F9, Qt::Key_F11, Qt::Key_F12}) QTest::keyClick(editor, k);
    EXPECT_EQ(folder->prompts(), (QStringList{QStringLiteral("顧客が選択されていません！"), QStringLiteral("顧客が選択されていません！"),
                                              QStringLiteral("顧客が選択されていません！")}));
    EXPECT_TRUE(editor->isVisible());

    // F1 without a name writes nothing.
    folder->clearMsgBoxes();
    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(folder->prompts(), QStringList{QStringLiteral("顧客名が入力されていないので顧客登録・修正できません。")});
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT COUNT(*) FROM 顧客マスター")).toInt(), 0);

    // F5 on a new customer with a name: asked, stored, and from then on a stored customer.
    nameBox()->setFocus(Qt::MouseFocusReason);
    editor_test::replayIme(nameBox(), QStringLiteral("watanabe-ichirou-one-conversion.jsonl"));
    editor->txt_SEIREKI->setText(QStringLiteral("1990"));
    editor->txt_TUKI->setText(QStringLiteral("1"));
    editor->txt_HI->setText(QStringLiteral("2"));
    folder->clearMsgBoxes();
    folder->answers({tavro::vbNo});
    QTest::keyClick(editor, Qt::Key_F5);
    EXPECT_TRUE(editor->isNewCustomer());
    folder->answers({tavro::vbYes});
    QTest::keyClick(editor, Qt::Key_F5);
    EXPECT_EQ(folder->prompts(), (QStringList{QStringLiteral("顧客が未登録です。登録しますか？"),
                                              QStringLiteral("顧客が未登録です。登録しますか？")}));
    EXPECT_FALSE(editor->isNewCustomer());
    EXPECT_EQ(g_MaxKokyakuCode, 1);
    EXPECT_EQ(column(1, "カナ呼び名").toString(), QStringLiteral("ﾜﾀﾅﾍﾞｲﾁﾛｳ"));
    EXPECT_EQ(column(1, "生年月日").toLongLong(), 19900102);
    folder->clearMsgBoxes();
    QTest::keyClick(editor, Qt::Key_F5);  // stored: nothing
    EXPECT_TRUE(folder->prompts().isEmpty());
    // The birthday stored by F5 can be cleared by the next save.
    for (QLineEdit* e : {editor->txt_SEIREKI, editor->txt_TUKI, editor->txt_HI}) e->clear();
    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(column(1, "生年月日").toLongLong(), 0);
    folder->clearMsgBoxes();

    // F6 and F7 open their windows without waiting, F8 the work history modally.
    QList<QWidget*> shown;
    QWidget* toiawase = fakeWindow(QStringLiteral("Toiawase"), shown, false);
    QWidget* nyukin = fakeWindow(QStringLiteral("Nyukin"), shown, false);
    QWidget* history = fakeWindow(QStringLiteral("frm明細一覧"), shown, true);
    QTest::keyClick(editor, Qt::Key_F6);
    QTest::keyClick(editor, Qt::Key_F7);
    QTest::keyClick(editor, Qt::Key_F8);
    EXPECT_EQ(shown, (QList<QWidget*>{toiawase, nyukin, history}));
    EXPECT_TRUE(toiawase->isVisible());
    EXPECT_TRUE(nyukin->isVisible());
    EXPECT_EQ(g_KokyakuActive, 1);
    EXPECT_EQ(toiawase->window()->parentWidget(), editor);  // usable beside the modal editor
    EXPECT_TRUE(folder->prompts().isEmpty());
    // The stand-ins refer to this test's list: later tests of the program must not reach them.
    for (const char* name : {"Toiawase", "Nyukin", "frm明細一覧"}) tavro::registerWindow(QString::fromUtf8(name), {});
}

TEST_F(EditorTest, AddressBoxesOpenThePostalDialogOnceWhenEmpty) {
    openNew();
    // The billing address is empty: entering a billing box opens the dialog once; its address
    // goes into the billing address.
    auto opened = whenModal<frmYUBIN>([](frmYUBIN* d) {
        d->Text5->setText(QStringLiteral("大阪府大阪市北区梅田"));
        d->Command2->click();  // 終了
    });
    editor->txt締日->setFocus(Qt::MouseFocusReason);
    enter();
    EXPECT_EQ(*opened, 1);
    EXPECT_EQ(focused(), QStringLiteral("txt請求先_0"));
    EXPECT_EQ(editor->txt請求先[3]->text(), QStringLiteral("大阪府大阪市北区梅田"));
    enter();  // the address is there now: no dialog
    EXPECT_EQ(*opened, 1);

    // Emptied again it opens again; closed with no address, the box getting its focus back
    // does not open it once more.
    editor->txt請求先[3]->clear();
    opened = whenModal<frmYUBIN>(
        [](frmYUBIN* d) {
            d->Text5->clear();
            d->Command2->click();
        },
        2);
    enter();
    QTest::qWait(50);
    EXPECT_EQ(*opened, 1);
    EXPECT_EQ(focused(), QStringLiteral("txt請求先_2"));
    // A cancel stops the automatic opening.
    opened = whenModal<frmYUBIN>([](frmYUBIN* d) { d->Command3->click(); });
    enter();
    EXPECT_EQ(*opened, 1);
    EXPECT_EQ(editor->txt請求先[3]->text(), QString());
    auto again = whenModal<frmYUBIN>([](frmYUBIN* d) { d->Command3->click(); });
    enter();
    editor->txtKIN_JYU->setFocus(Qt::MouseFocusReason);
    QTest::qWait(50);
    EXPECT_EQ(*again, 0);
    EXPECT_EQ(focused(), QStringLiteral("txtKIN_JYU"));

    // The button: code and address from the dialog; ｷｬﾝｾﾙ or the close box chose nothing, and
    // the three boxes keep what they hold.
    editor->YUBIN1->setText(QStringLiteral("100"));
    editor->Text4->setText(QStringLiteral("千代田"));
    for (auto close : {std::function<void(frmYUBIN*)>([](frmYUBIN* d) { d->Command3->click(); }),
                       std::function<void(frmYUBIN*)>([](frmYUBIN* d) { d->reject(); })}) {
        again = whenModal<frmYUBIN>(close);
        editor->SSCommand1->click();
        EXPECT_EQ(*again, 1);
        EXPECT_EQ(editor->YUBIN1->text(), QStringLiteral("100"));
        EXPECT_EQ(editor->Text4->text(), QStringLiteral("千代田"));
    }

    // A code that D_YUBIN does not hold gives one blank.
    type(editor->YUBIN1, QStringLiteral("999"));
    type(editor->YUBIN2, QStringLiteral("9999"));
    enter();
    EXPECT_EQ(editor->Text4->text(), QStringLiteral(" "));
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
}

TEST_F(EditorTest, TelephonePostalAndAmountBoxesFormatTheirText) {
    tavro::form<frmYUBIN>().yCansel = true;
    openNew();
    const struct {
        QLineEdit* box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {editor->TEL1, "0312345678", "031-234-5678"},
        {editor->TEL1, "1234567", "123-4567"},
        {editor->TEL1, "03123456789", "03123456789"},   // eleven: unchanged
        {editor->FAX, "12345", "1-2345"},
        {editor->KEITAI, "09012345678", "090-1234-5678"},
        {editor->KEITAI, "0901234567", "090123-4567"},   // ten: split before the last four
        {editor->txtKIN_TEL, "03-1234-5678", "03-1234-5678"},
        {editor->txtKIN_TEL, "031234567", "03123-4567"},
        {editor->txt請求先[2], "0612345678", "061-234-5678"},
        {editor->txt請求先[1], "5300001", "530-0001"},
        {editor->txt請求先[1], "53001", "5-3001"},
        {editor->txt請求先[1], "530-01", "530-01"},
    };
    for (const auto& c : cases) {
        type(c.box, QString::fromUtf8(c.typed));
        leave();
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.shown)) << c.box->objectName().toStdString() << " " << c.typed;
    }
    // The home telephone is copied into the billing telephone; an empty box stays empty.
    EXPECT_EQ(editor->txt請求先[2]->text(), QStringLiteral("061-234-5678"));
    type(editor->TEL1, QStringLiteral("0312345678"));
    leave();
    EXPECT_EQ(editor->txt請求先[2]->text(), QStringLiteral("031-234-5678"));
    editor->FAX->clear();
    editor->FAX->setFocus(Qt::MouseFocusReason);
    leave();
    EXPECT_EQ(editor->FAX->text(), QString());

    // The billing postal code follows the home one.
    type(editor->YUBIN1, QStringLiteral("530"));
    editor->YUBIN2->clear();
    editor->YUBIN2->setFocus(Qt::MouseFocusReason);
    leave();
    EXPECT_EQ(editor->txt請求先[1]->text(), QStringLiteral("530"));

    // Amounts get separators while typed; zero empties the box once it is left.
    type(editor->txtKouTin, QStringLiteral("1234567"));
    EXPECT_EQ(editor->txtKouTin->text(), QStringLiteral("1,234,567"));
    EXPECT_EQ(editor->txtKouTin->cursorPosition(), 9);
    type(editor->txt請求残高, QStringLiteral("0"));
    leave();
    EXPECT_EQ(editor->txt請求残高->text(), QString());

    // The billing start date takes Western and era forms; a text that is no date is undone.
    const std::pair<const char*, const char*> dates[] = {
        {"20190501", "R 01/05/01"}, {"2019/04/30", "H 31/04/30"}, {"S64/1/7", "S 64/01/07"}, {"2019/02/30", "S 64/01/07"},
        {"", ""},
    };
    for (const auto& [typed, shown] : dates) {
        type(editor->Im請求開始日, QString::fromUtf8(typed));
        if (!*typed) editor->Im請求開始日->clear();
        leave();
        EXPECT_EQ(editor->Im請求開始日->text(), QString::fromUtf8(shown)) << typed;
    }
    EXPECT_EQ(editor->Im請求開始日->value(), 0);
}

TEST_F(EditorTest, PostcardThroughTempDatAndMapOfThePostalCode) {
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"), QStringLiteral("530-0001"));
    folder->db().execute(QStringLiteral("UPDATE 顧客マスター SET 住所1 = ?, 住所2 = ? WHERE 顧客コード = 1"),
                         {QStringLiteral("大阪市北区梅田1-20"), QStringLiteral("梅田ビル3F")});
    openStored(1);

    QList<QWidget*> shown;
    fakeWindow(QStringLiteral("frmPrnHAGAKI"), shown, false);
    editor->ps_HagakiOut();
    const auto records = tavro::handoff::readTempDat();
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ(records->front(), (tavro::handoff::AddressRecord{QStringLiteral("5300001"), QStringLiteral("大阪市北区梅田一│二○"),
                                                             QStringLiteral("梅田ビル三F"), QString(), QStringLiteral("佐藤一郎")}));
    EXPECT_EQ(shown.size(), 1);

    // Without an address the file is made empty, the user is told, and the card window stays shut.
    editor->Text4->clear();
    folder->clearMsgBoxes();
    editor->ps_HagakiOut();
    EXPECT_TRUE(tavro::handoff::readTempDat().value().empty());
    EXPECT_EQ(folder->prompts(), QStringList{QStringLiteral("データがありません！")});
    EXPECT_EQ(shown.size(), 1);
    folder->clearMsgBoxes();

    QList<QUrl> opened;
    tavro::customers::setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    editor->Command7->click();
    editor->YUBIN2->setText(QStringLiteral("00"));
    editor->Command7->click();  // an incomplete code: nothing, and no message
    editor->YUBIN2->clear();
    editor->Command7->click();  // half a code: nothing
    tavro::customers::setUrlOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toString().endsWith(QStringLiteral("/index.cgi?POSTAL=5300001"))) << opened[0].toString().toStdString();
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
}

TEST_F(EditorTest, RegisteredForTheCustomerList) {
    tavro::registerCustomerEditor();
    const tavro::WindowEntry* e = tavro::findWindow(QStringLiteral("frm顧客のみ"));
    ASSERT_NE(e, nullptr);
    storeCustomer(1, QStringLiteral("佐藤一郎"), QStringLiteral("ｻﾄｳｲﾁﾛｳ"));
    ps_NewKokyakuCode();
    g_KokyakuCode = 1;
    QWidget* w = e->instance();
    ASSERT_NE(w, nullptr);
    editor = static_cast<frm顧客のみ*>(w);
    EXPECT_EQ(editor->nameText(), QStringLiteral("佐藤一郎"));
    QTimer::singleShot(0, editor, [this] { editor->Command1->click(); editor->close(); });
    QPointer<QWidget> guard(w);
    tavro::showModal(w, nullptr);
    ASSERT_TRUE(guard);  // still there for the list to read, gone once control is back in the loop
    EXPECT_TRUE(w->property("Cyancel").toBool());
    EXPECT_FALSE(e->isLoaded());
    e->set(QStringLiteral("Cyancel"), false);  // the window is unloaded: nothing is created again
    EXPECT_FALSE(e->isLoaded());
    EXPECT_EQ(g_KokyakuActive, 0);
}

}  // namespace

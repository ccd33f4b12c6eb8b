// The plate builder and the registered-vehicle picker, driven as a user does.
#include "console_fixture.h"

#include "consoles/frmninihoken.h"
#include "consoles/frmnumber.h"
#include "consoles/syaryowindows.h"
#include "shell/inicontrol.h"
#include "support/listclick.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTest>

using namespace console_test;
using customers_test::addVehicle;

namespace {

// Focus is set before typing because the dialogs under test act on focus: the plate builder checks
// a box when focus leaves it, and the picker's search box rewrites its text as it is typed into.
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    tavro::test::typeText(box, text);
}

// ---- plate composition ----

struct JoinCase {
    const char* office;
    const char* classNo;
    const char* kana;
    const char* serial;
    const char* plate;
};

// The cases show that office and class number are trimmed and joined directly to the kana, and
// then exactly one space comes before the serial. For example, " 足立 ", " 33 ", "わ", "1" gives
// "足立33わ 1". With every part empty the result is still " ", so the separator is always present.
TEST(PlateBuilder, JoinsThePartsWithOneSpaceBeforeTheSerial) {
    const JoinCase cases[] = {
        {"品川", "500", "あ", "1234", "品川500あ 1234"},
        {" 足立 ", " 33 ", "わ", "1", "足立33わ 1"},  // office and class trimmed
        {"なにわ", "", "", "", "なにわ "},            // the default office alone
        {"", "", "", "", " "},
        {"袖ヶ浦", "3AB", "ゆ", "0012", "袖ヶ浦3ABゆ 0012"},
    };
    for (const JoinCase& c : cases)
        EXPECT_EQ(tavro::consoles::joinPlate(u(c.office), u(c.classNo), u(c.kana), u(c.serial)), u(c.plate)) << c.plate;
}

// Keys 0 to 9 append that digit only while fewer than four digits are held. Key 10 drops the last
// character and is a no-op on an empty string. Key 11 empties the serial, so "1234" with key 11
// gives "".
TEST(PlateBuilder, KeypadAppendsUpToFourDigitsAndEdits) {
    struct Case {
        const char* before;
        int key;
        const char* after;
    } cases[] = {
        {"", 1, "1"},     {"123", 4, "1234"}, {"1234", 5, "1234"},  // a fifth digit is not taken
        {"12", 0, "120"}, {"", 10, ""},       {"123", 10, "12"},    // "<" on an empty box changes nothing
        {"1234", 11, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tavro::consoles::keypadSerial(u(c.before), c.key), u(c.after)) << c.before << " " << c.key;
}

class PlateBuilderTest : public CustomerTest {
protected:
    // The Rikuji setting is the office the dialog opens on. GetwNO and sCansel are statics on
    // frmNumber, so they carry over between dialogs and tests and must be reset before each new
    // dialog.
    void SetUp() override {
        CustomerTest::SetUp();
        puf_SetIni(u("Setting"), u("Rikuji"), u("品川"));
        frmNumber::GetwNO.clear();
        frmNumber::sCansel = false;
        dlg = std::make_unique<frmNumber>();
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
    }
    // The dialog writes the plate parts into these globals, and the cancel test expects them empty
    // at its start, so they are reset after every test.
    void TearDown() override {
        dlg.reset();
        g_Syaryo = typSyaryo{};
        g_ZaikoSyaryo = typZaikoSyaryo{};
        CustomerTest::TearDown();
    }
    static void pick(QListWidget* list, const QString& text) { tavro::test::clickItem(list, text); }
    std::unique_ptr<frmNumber> dlg;
};

// sCansel reads true from opening until a button closes the dialog. GetwNO already holds the
// default office plus the separating space before anything is picked.
TEST_F(PlateBuilderTest, OpensOnTheDefaultOfficeWithTheSeededLists) {
    EXPECT_TRUE(frmNumber::sCansel);
    EXPECT_EQ(dlg->Text1[0]->text(), u("品川"));
    EXPECT_EQ(frmNumber::GetwNO, u("品川 "));
    EXPECT_EQ(dlg->List1->item(0)->text(), u("札幌"));  // offices in stored order
    EXPECT_FALSE(dlg->List3->findItems(u("500"), Qt::MatchExactly).isEmpty());
    EXPECT_EQ(dlg->List2->item(0)->text(), u("あ"));
    // Pending events are processed first so that the lists' layout, and with it the scroll bar
    // visibility, is settled before it is checked.
    QCoreApplication::processEvents();
    for (QListWidget* l : {dlg->List1, dlg->List3})  // the longest office name shows whole
        EXPECT_FALSE(l->horizontalScrollBar()->isVisible()) << l->objectName().toStdString();
    dlg->Command2->click();  // 終了 at once
    EXPECT_FALSE(frmNumber::sCansel);
    EXPECT_EQ(frmNumber::GetwNO, u("品川 "));
    EXPECT_EQ(g_Syaryo.陸運支局, u("品川"));
    EXPECT_EQ(g_Syaryo.車両番号, 0);
}

// comB[1] to comB[5] are digit keys, and comB[10] and comB[11] match keypadSerial's keys 10 and
// 11. 車両番号 is the serial as a number: "1234" is 1234, "123" after one delete is 123, and empty is
// 0.
TEST_F(PlateBuilderTest, ListsAndKeypadComposeThePlateIntoTheRecords) {
    pick(dlg->List1, u("足立"));
    pick(dlg->List3, u("500"));
    pick(dlg->List2, u("さ"));
    // Picking the kana moves focus to the serial box, so the keypad digits land there.
    EXPECT_EQ(QApplication::focusWidget(), dlg->Text1[3]);
    for (int k : {1, 2, 3, 4, 5}) dlg->comB[k]->click();  // the fifth digit is refused
    EXPECT_EQ(dlg->Text1[3]->text(), u("1234"));
    EXPECT_EQ(frmNumber::GetwNO, u("足立500さ 1234"));
    EXPECT_EQ(dlg->Text5->text(), u("足立500さ 1234"));
    EXPECT_EQ(g_Syaryo.数字, u("500"));
    EXPECT_EQ(g_Syaryo.かな, u("さ"));
    EXPECT_EQ(g_Syaryo.車両番号, 1234);
    EXPECT_EQ(g_ZaikoSyaryo.登録番号下桁, 1234);
    dlg->comB[10]->click();
    EXPECT_EQ(g_Syaryo.車両番号, 123);
    dlg->comB[11]->click();
    EXPECT_EQ(frmNumber::GetwNO, u("足立500さ "));
    EXPECT_EQ(g_Syaryo.車両番号, 0);
}

// Way 0 cancels with Command1, and way 1 uses the close box on a new dialog because the first one
// has been closed by then. comB[7] adds a digit so that GetwNO is non-empty, which proves the
// cancel clears it rather than it never having been set.
TEST_F(PlateBuilderTest, CancelAndTheCloseBoxHandNothingBack) {
    for (int way = 0; way < 2; ++way) {
        if (way == 1) {
            dlg = std::make_unique<frmNumber>();
            dlg->show();
        }
        pick(dlg->List2, u("あ"));
        dlg->comB[7]->click();
        ASSERT_FALSE(frmNumber::GetwNO.isEmpty());
        if (way == 0) dlg->Command1->click();
        else dlg->close();  // the window's close box
        EXPECT_TRUE(frmNumber::GetwNO.isEmpty()) << way;
        EXPECT_TRUE(frmNumber::sCansel);
        EXPECT_TRUE(g_Syaryo.陸運支局.isEmpty());
        EXPECT_TRUE(g_Syaryo.かな.isEmpty());
        EXPECT_EQ(g_Syaryo.車両番号, 0);
        EXPECT_EQ(g_ZaikoSyaryo.登録番号下桁, 0);
    }
}

TEST_F(PlateBuilderTest, ATypedNewOfficeOrClassIsOfferedForTheList) {
    // Each count is one scalar query, so a stored entry shows as the count growing by one.
    auto rows = [this](const char* sql) { return folder->db().scalar(u(sql)).toInt(); };
    const int classes = rows("SELECT COUNT(*) FROM T_車番号分類番号");
    // A listed office asks nothing.
    dlg->Text1[0]->clear();
    typeInto(dlg->Text1[0], u("足立"));
    // Moving focus to the next box is what triggers the check of the box just left.
    dlg->Text1[1]->setFocus();
    EXPECT_TRUE(folder->prompts().isEmpty());
    // A class number in lower case is not its upper-case entry: asked, and stored upper-cased.
    folder->answers({tavro::vbYes});
    typeInto(dlg->Text1[1], u("3ab"));
    dlg->Text1[2]->setFocus();
    EXPECT_EQ(folder->prompts(), QStringList{u("リストに登録しますか？")});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T_車番号分類番号"), classes + 1);
    EXPECT_FALSE(dlg->List3->findItems(u("3AB"), Qt::MatchExactly).isEmpty());
    // A new office on No is not stored.
    folder->clearMsgBoxes();
    // Answering No: the one prompt still appears, but no row for 火星 is written.
    folder->answers({tavro::vbNo});
    dlg->Text1[0]->setFocus();
    dlg->Text1[0]->clear();
    typeInto(dlg->Text1[0], u("火星"));
    dlg->Text1[1]->setFocus();
    EXPECT_EQ(folder->prompts().size(), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T_車番号分類地区 WHERE 分類地区名 = '火星'"), 0);
}

// The insurance console opens the builder by itself from its empty plate box, and after a cancel
// only once the box was left; the console's plate button takes the builder's parts.
TEST_F(PlateBuilderTest, CallersTakeThePlateAndRespectACancel) {
    // The fixture's dialog is dropped and frmNumber is replaced by a stub, so the callers open the
    // stub. The stub counts openings and sets the two statics the way a finished or cancelled
    // builder leaves them.
    dlg.reset();
    int opened = 0;
    bool cancel = false;
    tavro::test::registerStub(u("frmNumber"), [&](QWidget*) {
        ++opened;
        frmNumber::GetwNO = cancel ? QString() : u("品川あ 1");
        frmNumber::sCansel = cancel;
    });
    {
        frmNumber::sCansel = false;
        auto insurance = std::make_unique<frm任意保険顧客>();
        insurance->show();
        QApplication::setActiveWindow(insurance.get());
        QLineEdit* plate = insurance->line(u("txt登録番号"));
        plate->setFocus();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(plate->text(), u("品川あ 1"));
        cancel = true;
        // Emptying the box opens the builder again (opened becomes 2). After that cancel,
        // returning focus opens nothing, and only leaving the box and coming back (opened becomes
        // 3) lets it open again.
        plate->clear();  // emptied: opens again, is cancelled, and stays shut
        EXPECT_EQ(opened, 2);
        EXPECT_TRUE(plate->text().isEmpty());
        QApplication::setActiveWindow(insurance.get());
        plate->setFocus();
        EXPECT_EQ(opened, 2);
        insurance->line(u("txt_車名(1)"))->setFocus();  // leaving the box
        cancel = false;
        plate->setFocus();
        EXPECT_EQ(opened, 3);
        EXPECT_EQ(plate->text(), u("品川あ 1"));
    }
    {
        auto console = std::make_unique<frm整備顧客>();
        console->show();
        g_Syaryo.陸運支局 = u("足立");
        g_Syaryo.数字 = u("33");
        g_Syaryo.かな = u("わ");
        g_Syaryo.車両番号 = 12;
        // The stub leaves g_Syaryo untouched, so the four boxes show the parts set just above,
        // which come from g_Syaryo.
        console->SSCommand1[3]->click();
        EXPECT_EQ(opened, 4);
        EXPECT_EQ(qobject_cast<QComboBox*>(console->box(u("Cmb_Rikuji")))->currentText(), u("足立"));
        EXPECT_EQ(console->line(u("txtSuu"))->text(), u("33"));
        EXPECT_EQ(console->line(u("txtMoji"))->text(), u("わ"));
        EXPECT_EQ(console->line(u("txt登録番号"))->text(), u("12"));
    }
    // The registration is reset so the stub cannot outlive this test.
    tavro::registerWindow(u("frmNumber"), {});
}

// ---- the registered-vehicle picker ----

class PickerTest : public CustomerTest {
protected:
    // Serials 100 to 108 go to vehicles 31 to 39. Vehicle 32 gets a full plate and model ABC.
    // Vehicle 33 shares model ABC but gets serial 0, so it sorts first and is skipped by model
    // search. g_PickCode 3 limits the list to customer 3.
    void SetUp() override {
        CustomerTest::SetUp();
        // Customer 3: nine vehicles, more than a page; one model with a quote, a car name with %.
        for (int i = 0; i < 9; ++i) addVehicle(folder->db(), 31 + i, 3, 100 + i, 0, 0, "");
        folder->db().execute(u("UPDATE 車両マスター SET 型式 = ?, 車名 = ? WHERE ID = 31"), {u("O'X-1"), u("100%カー")});
        folder->db().execute(u("UPDATE 車両マスター SET 型式 = 'ABC', 車名 = 'ﾄﾖﾀ100ｶｰ', 陸運支局 = '品川', 数字 = '500', かな = 'あ' WHERE ID = 32"));
        folder->db().execute(u("UPDATE 車両マスター SET 型式 = 'ABC', 車両番号 = 0 WHERE ID = 33"));
        g_PickCode = 3;
    }
    void TearDown() override {
        picker.reset();
        CustomerTest::TearDown();
    }
    void open() {
        picker = std::make_unique<SyaryoWindows>();
        picker->show();
        QApplication::setActiveWindow(picker.get());
    }
    // The ids are collected in display order, so the comparisons also check sorting.
    QList<qint32> ids() const {
        QList<qint32> out;
        for (const auto& r : picker->rows()) out << r.id;
        return out;
    }
    // The search text is set before the option button is clicked, because the click runs the
    // search. Button 0 searches the serial, 1 the model and 2 the car name.
    void search(int button, const char* text) {
        picker->Text1->setText(u(text));
        picker->optSW[button]->click();
    }
    std::unique_ptr<SyaryoWindows> picker;
};

// Sorting by serial gives 33 (serial 0), 31 (100), 32 (101), then 34 to 39. Row 6 shows the
// seventh vehicle, 37. After setValue(2) the same row shows 39, two further on.
TEST_F(PickerTest, ListsOneCustomerOrAllBySerialAndPagesSeven) {
    open();
    EXPECT_EQ(ids(), (QList<qint32>{33, 31, 32, 34, 35, 36, 37, 38, 39}));  // by 車両番号: 0, 100, 101, ...
    EXPECT_EQ(picker->KokyakuCode[1]->text(), u("31"));
    EXPECT_EQ(picker->SyaryoBango[2]->text(), u("品川500あ101"));
    EXPECT_EQ(picker->Syamei[2]->text(), u("ﾄﾖﾀ100ｶｰ "));  // name and grade
    EXPECT_TRUE(picker->KokyakuCode[6]->text() == u("37"));
    picker->Vs->setValue(2);
    EXPECT_EQ(picker->KokyakuCode[6]->text(), u("39"));
    // With g_PickCode 0 every customer's vehicles are listed, twelve in this fixture.
    g_PickCode = 0;
    open();
    EXPECT_EQ(picker->rows().size(), 12);  // every customer's vehicles
}

// "0101" is read as the number 101 and finds vehicle 32. "abc" is upper-cased to ABC and finds 32
// but not 33, whose serial is 0. A quote, "%" and "_" are matched as plain characters, so "_"
// finds nothing.
TEST_F(PickerTest, SearchesBindWhatIsTyped) {
    open();
    struct Case {
        int button;
        const char* text;
        QList<qint32> found;
    } cases[] = {
        {0, "0101", {32}},      // the serial as a number
        {1, "abc", {32}},       // model, exact and upper-cased; 車両番号 0 is skipped
        {1, "o'x-1", {31}},     // a quote is a character of the model
        {2, "100%", {31}},      // % is a character of the name, found anywhere in it
        {2, "100", {31, 32}},
        {2, "_", {}},
    };
    for (const Case& c : cases) {
        search(c.button, c.text);
        EXPECT_EQ(ids(), c.found) << c.text;
    }
    EXPECT_TRUE(folder->prompts().isEmpty());
    search(0, "12A");
    EXPECT_EQ(folder->prompts(), QStringList{u("車両番号下数字を入力して下さい！")});
    EXPECT_TRUE(picker->rows().isEmpty());
    folder->clearMsgBoxes();
    search(1, "");
    EXPECT_EQ(folder->prompts(), QStringList{u("検索文字を入力して下さい！")});
}

// With one result, row 3 is empty: clicking it leaves the picker open. Clicking row 0 hides the
// picker and hands back vehicle 32 with customer code 3.
TEST_F(PickerTest, ARowPicksAndAnEmptyRowBeeps) {
    open();
    search(2, "ｶｰ");
    ASSERT_EQ(ids(), (QList<qint32>{32}));
    QTest::mouseClick(picker->Syamei[3], Qt::LeftButton);  // below the last vehicle
    EXPECT_TRUE(picker->isVisible());
    QTest::mouseClick(picker->SyaryoBango[0], Qt::LeftButton);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(g_PickSyaryoID, 32);
    EXPECT_EQ(g_PickCode, 3);
}

// g_PickSyaryoID is preset to 99 so that its reset to 0 is visible, and g_PickCode is restored
// each pass because the previous pass zeroed it.
TEST_F(PickerTest, StopAndTheCloseBoxPickNothing) {
    for (int way = 0; way < 2; ++way) {
        g_PickCode = 3;
        g_PickSyaryoID = 99;
        open();
        if (way == 0) picker->Command1->click();
        else picker->close();
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(g_PickCode, 0) << way;
        EXPECT_EQ(g_PickSyaryoID, 0) << way;
    }
}

// The box upper-cases what is typed and drops the trailing blank, so "ab " ends as "AB".
TEST_F(PickerTest, TheSearchBoxKeepsUpperCaseWithoutTrailingBlanks) {
    open();
    typeInto(picker->Text1, u("ab "));
    EXPECT_EQ(picker->Text1->text(), u("AB"));
}

}  // namespace

// The model boxes of the console: the catalogue lookup on Enter in the two model numbers, the
// catalogue learning a model on F1, and the chassis prefix that never wipes a chassis number.
#include "console_fixture.h"
#include "consoles/frmninihoken.h"
#include "consoles/modellookup.h"
#include "support/imereplay.h"

#include <QTest>

using namespace console_test;
using namespace tavro::consoles;

namespace {

TEST(ChassisPrefix, FromTheModelCode) {
    struct Case {
        const char* model;
        int cut;
        const char* prefix;
    } cases[] = {
        {"E-ST195G", 5, "ST195-"}, {"E-ST195G", 0, "ST195G-"}, {"AB12", 5, "AB12-"}, {"A-BC-D", 0, "BC-"},
        {"ABCDEFG", 0, ""},        {"E-", 5, ""},              {"", 5, ""},           {" DBA-ZVW30 ", 5, "ZVW30-"},
    };
    for (const Case& c : cases) EXPECT_EQ(chassisPrefix(u(c.model), c.cut), u(c.prefix)) << c.model;
    EXPECT_TRUE(holdsOnlyPrefix(u("")));
    EXPECT_TRUE(holdsOnlyPrefix(u("ST195-")));
    EXPECT_FALSE(holdsOnlyPrefix(u("ST195-1234567")));
    EXPECT_FALSE(holdsOnlyPrefix(u("JT123456")));
}

class ModelLookupTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // トヨタ is the first car name shipped; fuel 1 ガソリン; class 1 普通, use 1 乗用, 1 自家用.
        folder->db().execute(
            u("INSERT INTO T_型式通称グレード (型式番号, 類別番号, 型式, 通称名, 定員1, 定員2, 車両重量, 総重量1, 原動機, "
              "種別コード, 用途コード, 自事コード, 車名コード, 燃料) "
              "VALUES ('6724', '37', 'E-ST195G', 'コロナ', 0, 2, 1200, 1475, '3s-fe', 1, 1, 1, 1, '1')"));
    }
    void enter(const char* name, const QString& text) {
        type(box(name), text);
        QTest::keyClick(box(name), Qt::Key_Return);
    }
};

TEST_F(ModelLookupTest, EnterInTheModelNumbersFillsTheCertificateItems) {
    box("txt_定員(13)")->setText(u("5"));
    enter("txt_型式指定(23)", u("06724"));
    EXPECT_EQ(QApplication::focusWidget(), box("txt_種別区分(24)"));
    EXPECT_EQ(box("txt_型式指定(23)")->text(), u("06724"));
    EXPECT_EQ(box("txt_種別区分(24)")->text(), u("037"));  // the found model's number, shown
    EXPECT_EQ(box("txt_型式(8)")->text(), u("E-ST195G"));
    EXPECT_EQ(box("txt_車体番号(5)")->text(), u("ST195-"));
    EXPECT_EQ(box("txt_定員(13)")->text(), u("5"));  // 0 in the catalogue keeps the box
    EXPECT_EQ(box("Text7")->text(), u("2"));
    EXPECT_EQ(box("txt_重量(21)")->text(), u("1200"));
    EXPECT_EQ(box("txt_総重量(22)")->text(), u("1475"));
    EXPECT_EQ(box("txt_原動機(14)")->text(), u("3S-FE"));  // upper-cased by the box
    EXPECT_EQ(combo("Cmb(0)")->currentText(), u("普通"));
    EXPECT_EQ(combo("Cmb(1)")->currentText(), u("乗用"));
    EXPECT_EQ(combo("Cmb(2)")->currentText(), u("自家用"));
    EXPECT_EQ(combo("Cmb燃料(3)")->currentText(), u("ガソリン"));
    // An empty maker box takes the catalogue's maker and nickname.
    EXPECT_EQ(combo("cmbメーカー名")->currentText(), u("トヨタ"));
    EXPECT_EQ(box("txt_車名(1)")->text(), u("トヨタ"));
    EXPECT_EQ(combo("cmb愛称")->currentText(), u("コロナ"));
    EXPECT_EQ(g_ZaikoSyaryo.車名CD, 1);
    EXPECT_EQ(g_ZaikoSyaryo.燃料, 1);

    QTest::keyClick(box("txt_種別区分(24)"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), combo("Cmb(0)"));
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(ModelLookupTest, UnknownNumbersChangeNothingAndMoveOn) {
    enter("txt_型式指定(23)", QString());
    EXPECT_EQ(QApplication::focusWidget(), box("txt_種別区分(24)"));
    enter("txt_種別区分(24)", u("38"));
    EXPECT_EQ(QApplication::focusWidget(), combo("Cmb(0)"));
    EXPECT_TRUE(box("txt_型式(8)")->text().isEmpty());
    EXPECT_EQ(box("txt_種別区分(24)")->text(), u("038"));
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(ModelLookupTest, AStoredChassisNumberIsNeverWiped) {
    box("txt_車体番号(5)")->setText(u("ST195-1234567"));
    enter("txt_型式指定(23)", u("6724"));
    EXPECT_EQ(box("txt_車体番号(5)")->text(), u("ST195-1234567"));
    // Passing through the model box keeps it too.
    box("txt_型式(8)")->setFocus();
    box("txt_型式指定(23)")->setFocus();
    EXPECT_EQ(box("txt_車体番号(5)")->text(), u("ST195-1234567"));

    // A prefix alone is replaced; a code that gives no prefix never writes "-".
    box("txt_車体番号(5)")->setText(u("st195-"));
    EXPECT_EQ(box("txt_車体番号(5)")->text(), u("ST195-"));
    box("txt_型式(8)")->setFocus();
    box("txt_型式指定(23)")->setFocus();
    EXPECT_EQ(box("txt_車体番号(5)")->text(), u("ST195G-"));
    box("txt_車体番号(5)")->clear();
    type(box("txt_型式(8)"), u("abcdefg"));
    box("txt_型式指定(23)")->setFocus();
    EXPECT_EQ(box("txt_型式(8)")->text(), u("ABCDEFG"));
    EXPECT_EQ(box("txt_車体番号(5)")->text(), QString());
}

TEST_F(ModelLookupTest, ATypedMakerIsReplacedOnlyWhenTheUserSaysSo) {
    combo("cmbメーカー名")->setEditText(u("トヨタ"));
    combo("cmb愛称")->setEditText(u("カローラ"));
    enter("txt_型式指定(23)", u("6724"));
    EXPECT_TRUE(folder->prompts().isEmpty());  // the same maker: no question
    EXPECT_EQ(combo("cmb愛称")->currentText(), u("カローラ"));

    combo("cmbメーカー名")->setEditText(u("日産"));
    folder->answer(tavro::vbNo);
    enter("txt_型式指定(23)", u("6724"));
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_EQ(folder->prompts().last(), u("マスターデータのメーカー名が違いますが、\r\nマスターデータのメーカー名と置換えますか？"));
    EXPECT_EQ(combo("cmbメーカー名")->currentText(), u("日産"));
    EXPECT_EQ(combo("cmb愛称")->currentText(), u("カローラ"));
    folder->answer(tavro::test::ProgramFolder::kEnter);  // Enter keeps the maker typed
    enter("txt_型式指定(23)", u("6724"));
    EXPECT_EQ(folder->prompts().size(), 2);
    EXPECT_EQ(combo("cmbメーカー名")->currentText(), u("日産"));

    folder->answer(tavro::vbYes);
    enter("txt_型式指定(23)", u("6724"));
    EXPECT_EQ(combo("cmbメーカー名")->currentText(), u("トヨタ"));
    EXPECT_EQ(box("txt_車名(1)")->text(), u("トヨタ"));
    EXPECT_EQ(combo("cmb愛称")->currentText(), u("コロナ"));
}

TEST_F(ModelLookupTest, F1TeachesTheCatalogueAModelForTheNextVehicle) {
    type(box("txt_型式指定(23)"), u("01234"));
    type(box("txt_種別区分(24)"), u("005"));
    type(box("txt_型式(8)"), u("dba-zvw30"));
    type(box("txt_重量(21)"), u("1350"));
    combo("Cmb(0)")->setEditText(u("普通"));
    type(console->customer->Text1, u("新規のお客"));
    console->ps_FuncKey(0);
    EXPECT_EQ(folder->db().scalar(u("SELECT 型式 FROM T_型式通称グレード WHERE 型式番号 = '1234' AND 類別番号 = '5'")).toString(),
              u("DBA-ZVW30"));

    console->ps_VehicleClear();
    enter("txt_型式指定(23)", u("1234"));
    enter("txt_種別区分(24)", u("5"));
    EXPECT_EQ(box("txt_型式(8)")->text(), u("DBA-ZVW30"));
    EXPECT_EQ(box("txt_重量(21)")->text(), u("1350"));
    EXPECT_EQ(combo("Cmb(0)")->currentText(), u("普通"));
    EXPECT_EQ(box("txt_車体番号(5)")->text(), u("ZVW30-"));
}

TEST_F(ModelLookupTest, TheInsuranceConsoleTakesTheCatalogueRowWhole) {
    frm任意保険顧客 insurance;
    insurance.show();
    QApplication::setActiveWindow(&insurance);
    auto line = [&](const char* name) { return insurance.line(u(name)); };
    auto* maker = qobject_cast<QComboBox*>(insurance.box(u("cmbメーカー名")));
    maker->setEditText(u("日産"));
    line("Text7")->setText(u("4"));
    line("txt_型式指定(23)")->setFocus();
    line("txt_型式指定(23)")->setText(u("6724"));
    QTest::keyClick(line("txt_型式指定(23)"), Qt::Key_Return);
    EXPECT_TRUE(folder->prompts().isEmpty());  // the maker is taken without a question
    EXPECT_EQ(maker->currentText(), u("トヨタ"));
    EXPECT_EQ(qobject_cast<QComboBox*>(insurance.box(u("cmb愛称")))->currentText(), u("コロナ"));
    EXPECT_EQ(line("txt_定員(13)")->text(), u("0"));  // any value that is not Null
    EXPECT_EQ(line("Text7")->text(), u("4"));         // the second figures are not copied
    EXPECT_EQ(line("txt_車体番号(5)")->text(), u("ST195-"));
    // Leaving the model box does not touch the chassis number here.
    line("txt_型式(8)")->setFocus();
    line("txt_車体番号(5)")->setFocus();
    EXPECT_EQ(line("txt_車体番号(5)")->text(), u("ST195-"));

    // Its name box captures into its own reading state, not the console's.
    insurance.customer->Text1->setFocus();
    tavro::test::replay(insurance.customer->Text1, u("kabushikigaisha.jsonl"), true);
    EXPECT_EQ(insurance.customer->Text2->text(), u("ｶﾌﾞｼｷｶﾞｲｼｬ"));
    EXPECT_TRUE(console->customer->Text2->text().isEmpty());
    insurance.customer->Text2->setFocus();
    EXPECT_EQ(line("txt_使用氏名(10)")->text(), u("株式会社"));
    EXPECT_EQ(insurance.customer->txt請求先[0]->text(), u("株式会社"));
}

}  // namespace

// The lists of the vehicle half as the user meets them: entries found and stored by their keys
// (also when the keys have gaps), typed entries that the list lacks added after the question,
// car names and nicknames learnt, and what the collection makes of typed numbers.
#include "consoles/console_fixture.h"

#include "common/vehicle_stock.h"
#include "consoles/codelists.h"
#include "consoles/syaryo.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"

#include <QTest>

using console_test::ConsoleTest;
using console_test::registerPicker;
using customers_test::u;
using tavro::trimBlanks;

namespace {

class VehicleListsTest : public ConsoleTest {
protected:
    // A console opened afresh reads the lists as they now are.
    void reopen() {
        console.reset();
        console = std::make_unique<frm整備顧客>();
        console->show();
        QApplication::setActiveWindow(console.get());
    }
    // Types into a list box and leaves it for the mileage box.
    void typeAndLeave(QComboBox* list, const QString& text) {
        list->setFocus();
        list->setEditText(QString());
        tavro::test::typeText(list, text);
        box("txt走行距離")->setFocus();
    }
    int rows(const char* table) { return folder->db().scalar(u("SELECT COUNT(*) FROM %1").arg(u(table))).toInt(); }
};

TEST_F(VehicleListsTest, ListsWithGapsInTheirKeysShowAndStoreTheStoredEntries) {
    folder->db().execute(u("DELETE FROM T_カラー WHERE カラーID = 2"));
    folder->db().execute(u("INSERT INTO T_カラー (カラーID, カラー名) VALUES (20, ' ワインレッド ')"));
    folder->db().execute(u("DELETE FROM M_ﾄﾞｱ WHERE ID = 1"));
    folder->db().execute(u("UPDATE 車両マスター SET 色 = 20, ドア数 = 3, ミッション = 2 WHERE ID = 21"));
    reopen();
    QComboBox* colour = combo("Cmb(4)");
    ASSERT_EQ(colour->count(), 13);  // the empty entry, then the rows in key order, names trimmed
    EXPECT_EQ(colour->itemData(0).toInt(), 0);
    EXPECT_EQ(colour->itemText(12), u("ワインレッド"));
    EXPECT_EQ(colour->itemData(12).toInt(), 20);

    registerPicker(u("SyaryoWindows"), [] {
        g_PickSyaryoID = 21;
        g_PickCode = 2;
    });
    console->Command1->click();
    EXPECT_EQ(colour->currentText(), u("ワインレッド"));
    EXPECT_EQ(combo("Cmb(6)")->currentText(), u("4"));  // key 3, at position 2 after the gap
    EXPECT_EQ(combo("Cmb(5)")->currentText(), u("MT"));

    // Shown and saved again untouched: the stored keys stay.
    QTest::keyClick(console.get(), Qt::Key_F1);
    EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
    EXPECT_EQ(vehicleColumn(21, "色").toInt(), 20);
    EXPECT_EQ(vehicleColumn(21, "ドア数").toInt(), 3);
    EXPECT_EQ(vehicleColumn(21, "ミッション").toInt(), 2);

    // A key whose row is gone shows nothing and is kept as long as the box is left alone.
    folder->db().execute(u("UPDATE 車両マスター SET 色 = 2 WHERE ID = 21"));
    console->Command1->click();
    EXPECT_TRUE(colour->currentText().isEmpty());
    QTest::keyClick(console.get(), Qt::Key_F1);
    EXPECT_EQ(vehicleColumn(21, "色").toInt(), 2);

    // A pick stores the picked entry's key, never its position.
    console->Command1->click();
    colour->setCurrentIndex(1);  // 白, key 1
    emit colour->activated(1);
    EXPECT_EQ(g_ZaikoSyaryo.色, 1);
    colour->setCurrentIndex(2);  // シルバー, key 3 at position 2
    emit colour->activated(2);
    EXPECT_EQ(g_ZaikoSyaryo.色, 3);
    QTest::keyClick(console.get(), Qt::Key_F1);
    EXPECT_EQ(vehicleColumn(21, "色").toInt(), 3);
}

TEST_F(VehicleListsTest, TypedEntriesTheListLacksAreAddedUnderTheKeyTheDatabaseGave) {
    folder->db().execute(u("DELETE FROM T_カラー WHERE カラーID = 2"));  // the next key is 13, its position 12
    reopen();
    struct Case {
        const char* box;
        const char* typed;
        std::vector<int> answers;
        std::vector<const char*> prompts;
        const char* shown;  // the box's text afterwards
        int added;          // rows added to the list's table
    } cases[] = {
        {"Cmb(4)", "ガンメタ", {tavro::vbNo}, {"ガンメタはリストに有りません。\r\n新規に登録しますか？"}, "", 0},
        {"Cmb(4)", "  白  ", {}, {}, "白", 0},
        {"Cmb(4)", "ｼﾙﾊﾞｰ", {tavro::vbNo}, {"ｼﾙﾊﾞｰはリストに有りません。\r\n新規に登録しますか？"}, "", 0},  // width counts
        {"Cmb(4)", "ガンメタ", {tavro::vbYes}, {"ガンメタはリストに有りません。\r\n新規に登録しますか？"}, "ガンメタ", 1},
        {"cmb_車体形状", "ワゴン", {}, {}, "ワゴン", 1},  // body shape and fuel add without a question
        {"Cmb燃料(3)", "水素", {}, {}, "水素", 1},
        {"Cmb(6)", "   ", {}, {}, "", 0},  // blanks only: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box + std::string(" ") + c.typed);
        folder->clearMsgBoxes();
        for (int a : c.answers) folder->answer(a);
        QComboBox* list = combo(c.box);
        const tavro::consoles::CodeList* l = tavro::consoles::codeListOfBox(u(c.box));
        const int before = rows(l->table);
        typeAndLeave(list, u(c.typed));
        QStringList expected;
        for (const char* p : c.prompts) expected << u(p);
        EXPECT_EQ(folder->prompts(), expected);
        EXPECT_EQ(trimBlanks(list->currentText()), u(c.shown));
        EXPECT_EQ(rows(l->table), before + c.added);
        if (c.answers == std::vector<int>{tavro::vbNo}) EXPECT_EQ(QApplication::focusWidget(), list);  // No keeps the focus
    }
    // The new colour's key is the one the database gave (13), not its position in the box (12).
    const QVariant key = folder->db().scalar(u("SELECT カラーID FROM T_カラー WHERE カラー名 = 'ガンメタ'"));
    EXPECT_EQ(key.toInt(), 13);
    EXPECT_EQ(g_ZaikoSyaryo.色, 13);
    EXPECT_EQ(combo("Cmb(4)")->itemData(combo("Cmb(4)")->currentIndex()).toInt(), 13);
    EXPECT_EQ(g_ZaikoSyaryo.燃料, folder->db().scalar(u("SELECT ID FROM M_燃料 WHERE 燃料名 = '水素'")).toInt());

    // Enter in the fuel box moves on only from an entry picked from the list, taking its key; a
    // typed text keeps the focus, also one the list has.
    QComboBox* fuel = combo("Cmb燃料(3)");
    for (const char* typed : {"軽油", "灯油"}) {
        fuel->setFocus();
        fuel->setEditText(u(typed));
        QTest::keyClick(fuel, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), fuel) << typed;
        EXPECT_NE(g_ZaikoSyaryo.燃料, 2) << typed;
    }
    fuel->setCurrentIndex(fuel->findText(u("軽油")));
    QTest::keyClick(fuel, Qt::Key_Return);
    EXPECT_EQ(g_ZaikoSyaryo.燃料, 2);
    EXPECT_EQ(QApplication::focusWidget(), box("txt_前前軸重(49)"));
}

TEST_F(VehicleListsTest, AnAddTheDatabaseRefusesIsReportedAndGivesNoKey) {
    folder->db().execute(u("CREATE TRIGGER refuse BEFORE INSERT ON T_カラー BEGIN SELECT RAISE(ABORT, 'full'); END"));
    folder->answer(tavro::vbYes);
    typeAndLeave(combo("Cmb(4)"), u("金"));
    ASSERT_EQ(folder->prompts().size(), 2);
    EXPECT_TRUE(folder->prompts()[1].startsWith(u("pf_AddListData_Err:「金」をリストに登録できませんでした。"))) << folder->prompts()[1].toStdString();
    EXPECT_EQ(g_ZaikoSyaryo.色, 0);
    EXPECT_EQ(combo("Cmb(4)")->count(), 13);
}

TEST_F(VehicleListsTest, CarNamesAndNicknamesAreLearntUnderTheirKeys) {
    folder->db().execute(u("INSERT INTO MD_車名 (ID, 車名, 表示区分) VALUES (50, '隠れ車名', 0)"));
    reopen();
    QComboBox* maker = combo("cmbメーカー名");
    QComboBox* nickname = combo("cmb愛称");
    EXPECT_EQ(maker->findText(u("隠れ車名")), -1);  // not offered

    // A picked car name: its key, the certificate name and its nicknames.
    const int toyota = maker->findText(u("トヨタ"));
    ASSERT_GT(toyota, 0);
    maker->setFocus();
    maker->setCurrentIndex(toyota);
    emit maker->activated(toyota);
    EXPECT_EQ(g_ZaikoSyaryo.車名CD, maker->itemData(toyota).toInt());
    EXPECT_EQ(box("txt_車名(1)")->text(), u("トヨタ"));
    EXPECT_EQ(nickname->count(), 10);
    EXPECT_TRUE(nickname->currentText().isEmpty());

    // A typed new car name: added under the key the database gave (51) and offered at once.
    console->changedFlag = 0;
    typeAndLeave(maker, u("光岡"));
    EXPECT_EQ(folder->db().scalar(u("SELECT ID FROM MD_車名 WHERE 車名 = '光岡'")).toInt(), 51);
    EXPECT_EQ(g_ZaikoSyaryo.車名CD, 51);
    EXPECT_EQ(maker->itemData(maker->count() - 1).toInt(), 51);
    EXPECT_EQ(box("txt_車名(1)")->text(), u("光岡"));
    EXPECT_EQ(console->changedFlag, 1);
    // Leaving the box again unchanged changes nothing, not even the flag.
    console->changedFlag = 0;
    maker->setFocus();
    box("txt走行距離")->setFocus();
    EXPECT_EQ(console->changedFlag, 0);

    // A typed nickname is recorded once under the car name.
    for (int i = 0; i < 2; ++i) typeAndLeave(nickname, u("ビュート"));
    EXPECT_EQ(rows("MD_愛称 WHERE 車名CD = 51"), 1);
    EXPECT_EQ(nickname->currentText(), u("ビュート"));
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(VehicleListsTest, CollectionReadsTypedNumbersWhole) {
    struct Case {
        const char* box;
        const char* typed;
        std::function<qint64()> field;
        qint64 expected;
    } cases[] = {
        {"txt_重量(21)", "1,350", [] { return g_Syaryo.車両重量; }, 1350},
        {"txt_積載(20)", "１，０００", [] { return g_Syaryo.最大積載量; }, 1000},
        {"txt_長さ(17)", "4,695", [] { return g_Syaryo.長さ; }, 4695},
        {"txt_排気量(15)", "1.5", [] { return g_Syaryo.排気量; }, 1500},
        {"txt_排気量(15)", "660", [] { return g_Syaryo.排気量; }, 660},
        {"txt_排気量(15)", "", [] { return g_Syaryo.排気量; }, 0},
        {"txt_定員(13)", "4", [] { return g_Syaryo.乗車定員; }, 4},
        {"txt_定員(13)", "4.5", [] { return g_Syaryo.乗車定員; }, 4},  // no capacity: the field keeps what it held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box(c.box)->setText(u(c.typed));
        console->ps_GetScreenData();
        EXPECT_EQ(c.field(), c.expected);
    }
    EXPECT_EQ(g_ZaikoSyaryo.車両重量, 1350);
    EXPECT_EQ(g_ZaikoSyaryo.長さ, 4695);
    box("txt_定員(13)")->setText(u("4"));

    // The class typed in full is kept short; its key goes to the model record.
    combo("Cmb(0)")->setEditText(u("軽自動車"));
    console->ps_GetScreenData();
    EXPECT_EQ(g_Syaryo.種別, u("軽"));
    EXPECT_EQ(combo("Cmb(0)")->currentText(), u("軽"));
    EXPECT_EQ(g_ZaikoSyaryo.種別, 3);

    // A number its field cannot hold: the user is told and nothing is stored.
    type(console->customer->Text1, u("重い客"));
    box("txt登録番号")->setText(u("1234"));
    box("txt_重量(21)")->setText(u("40,000"));
    QTest::keyClick(console.get(), Qt::Key_F1);
    EXPECT_EQ(folder->prompts(), QStringList{u("「車輌重量」の数値が範囲外のため登録できません。")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター"), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), 3);
    EXPECT_EQ(console->customer->Text1->text(), u("重い客"));
}

TEST_F(VehicleListsTest, AnOwnerCodeBringsTheOwnerOfAnotherVehicleWithIt) {
    folder->db().execute(u("UPDATE 車両マスター SET 所有者CD = ?, 所有者 = ' 大原商事 ', 所有者住所 = '大阪府' WHERE ID = 12"), {u("O'K-1")});
    struct Case {
        const char* code;
        const char* name;  // the owner boxes afterwards
        const char* address;
    } cases[] = {
        {"O'K-1", "大原商事", "大阪府"},  // an apostrophe is just a character of the code
        {"ZZ-9", "手入力", "手入力住所"},  // no vehicle has it: the boxes stay as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        box("txt_所有氏名(9)")->setText(u("手入力"));
        box("txt_所有住所(2)")->setText(u("手入力住所"));
        type(box("txt所有者CD"), u(c.code));
        QTest::keyClick(box("txt所有者CD"), Qt::Key_Return);
        EXPECT_EQ(box("txt_所有氏名(9)")->text(), u(c.name));
        EXPECT_EQ(box("txt_所有住所(2)")->text(), u(c.address));
        EXPECT_EQ(QApplication::focusWidget(), box("txt_所有住所(2)"));
    }
    QTest::keyClick(box("txt_所有住所(2)"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box("txt_使用氏名(10)"));
    EXPECT_TRUE(folder->prompts().isEmpty());
}

// A colour added in the vehicle form (車両編集) is offered at once in the open console, whose clerk
// has typed into that box meanwhile; typing it there asks nothing and adds no second row.
TEST_F(VehicleListsTest, AColourAddedInTheVehicleFormIsOfferedInTheOpenConsole) {
    QComboBox* colour = combo("Cmb(4)");
    colour->setFocus();
    colour->setEditText(QString());
    tavro::test::typeText(colour, u("ガン"));
    const int before = rows("T_カラー");

    g_KokyakuCode = 1;
    Syaryo::CarNo = 0;
    auto form = std::make_unique<Syaryo>();
    form->show();
    QApplication::setActiveWindow(form.get());
    auto* formColour = qobject_cast<QComboBox*>(form->box(u("Cmb(4)")));
    ASSERT_TRUE(formColour);
    folder->answer(tavro::vbYes);
    formColour->setFocus();
    formColour->setEditText(QString());
    tavro::test::typeText(formColour, u("ガンメタ"));
    form->box(u("txt走行距離"))->setFocus();
    tavro::deliverAnnouncedChanges();
    ASSERT_EQ(rows("T_カラー"), before + 1);
    const int key = folder->db().scalar(u("SELECT カラーID FROM T_カラー WHERE カラー名 = 'ガンメタ'")).toInt();

    EXPECT_EQ(colour->findData(key), colour->findText(u("ガンメタ")));
    EXPECT_GE(colour->findText(u("ガンメタ")), 0) << "the console offers the colour";
    EXPECT_EQ(colour->currentText(), u("ガン")) << "the clerk's typing stays";

    folder->clearMsgBoxes();
    folder->answer(tavro::vbYes);
    form.reset();
    QApplication::setActiveWindow(console.get());
    typeAndLeave(colour, u("ガンメタ"));
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
    EXPECT_EQ(rows("T_カラー"), before + 1);
    EXPECT_EQ(g_ZaikoSyaryo.色, key);
}

}  // namespace

namespace {

TEST_F(VehicleListsTest, NamesOfKeys) {
    EXPECT_EQ(tavro::consoles::ps_Get車両種別NM(3), u("軽"));
    EXPECT_EQ(tavro::consoles::ps_Get車両種別NM(99), QString());
    EXPECT_EQ(tavro::consoles::ps_Get車名NM(1), u("トヨタ"));
    folder->db().execute(u("INSERT INTO M_車両種別 (ID, 種別名) VALUES (40, NULL)"));
    EXPECT_EQ(tavro::consoles::ps_Get車両種別NM(40), QString());
    EXPECT_EQ(folder->prompts(), QStringList{u("ps_Get車両種別NM_Err")});
    // A list whose table holds a nameless row reports its loader and keeps what it read.
    folder->clearMsgBoxes();
    QComboBox list;
    tavro::consoles::pus_SetCodeList(&list, 0);
    EXPECT_EQ(folder->prompts(), QStringList{u("pus_Set車両種別_Err")});
    EXPECT_EQ(list.count(), 6);  // the empty entry and the five shipped classes
}

}  // namespace

// The inspection-due list: its search, its hand-offs (TEMP.DAT, Temp.vsg) and the A4 ledger.
#include "duelist_fixture.h"
#include "mail/frmsyakengaitou.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "platform/sjis.h"
#include "shell/recordchanges.h"

#include <QDir>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/gridclick.h"
#include "support/gridcolumns.h"
#include "support/typing.h"

using namespace mail_test;
using Col = frm車検該当一覧::Col;

namespace {

class SyakenList : public DueListTest {
protected:
    frm車検該当一覧& open(qint32 from, qint32 to) {
        auto& w = tavro::form<frm車検該当一覧>();
        w.ImFDay->setValue(from);
        w.ImTDay->setValue(to);
        w.Command5->click();
        return w;
    }
    static QStringList row(const frm車検該当一覧& w, int r) {
        QStringList out;
        for (int c = 0; c < Col::kCols; ++c) out << w.FGrid->textMatrix(r, c);
        return out;
    }
    // Rows 1.. by registration number.
    static QStringList plates(const frm車検該当一覧& w) {
        QStringList out;
        for (int r = 1; r < w.FGrid->rows(); ++r) out << w.FGrid->textMatrix(r, Col::kPlate);
        return out;
    }
    // The list shown and active, over the owners and two of customer 1's cars due on these days.
    frm車検該当一覧& shownOverTwoCars(qint32 first, qint32 second) {
        owners();
        addCar({1, 11, u("品川500あ1"), first});
        addCar({1, 12, u("品川500あ2"), second});
        auto& w = tavro::form<frm車検該当一覧>();
        w.show();
        QApplication::setActiveWindow(&w);
        return w;
    }
    // The last day's box entered by Tab, the 5 of its 05月 typed over by 4 (05月31日 into 04月31日).
    static void mayCorrectedIntoApril(frm車検該当一覧& w) {
        w.ImTDay->setFocus(Qt::TabFocusReason);
        const qsizetype month = w.ImTDay->text().indexOf(u("05月"));
        ASSERT_GE(month, 0) << w.ImTDay->text().toStdString();
        w.ImTDay->setSelection(int(month) + 1, 1);
        tavro::test::typeText(w.ImTDay, u("4"));
    }
    // Afresh: the owners, car A of customer 1 and car B of customer 2, both due on 2026-04-01,
    // listed and shown.
    frm車検該当一覧& listedCarsAAndB() {
        g_DB->execute(u("DELETE FROM 車両マスター"));
        g_DB->execute(u("DELETE FROM 顧客マスター"));
        owners();
        addCar({1, 1, u("A"), 20260401});
        addCar({2, 2, u("B"), 20260401});
        auto& w = open(20260401, 20260401);
        w.show();
        return w;
    }
    static void closeList() {
        tavro::unload<frm車検該当一覧>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void owners() {
        addOwner({1, u("（有）中央自動車"), u("100-0001"), u("東京都千代田区"), u("中央ビル"), u("総務部"), u("03-1111-2222")});
        addOwner({2, u("中央商事(株)"), u(" 530-0001 "), u("大阪市北区"), {}, {}, {}});
        addOwner({3, u("山田太郎"), u("600-0001"), u("京都市"), u("ハイツ三条"), {}, u("075-000-0000")});
    }
};

}  // namespace

// The window opened from the toolbar lists today's expiries only; the search then lists the
// window's vehicles with owner, era dates, amounts and the fee pair.
TEST_F(SyakenList, SearchFillsTheGridByTheColumnTable) {
    owners();
    addCar({1, 11, u("品川500あ1"), 20260401, 25070, 16400, 19980400, 20030231});
    addCar({1, 12, u("品川500あ2"), 20260331});
    addCar({2, 13, u("なにわ300い3"), 20260501, 0, 0, 0, 20190501, QVariant(), QVariant()});
    addCar({QVariant(), 14, u("所有者なし"), 20260415, 1000});
    addCar({99, 15, u("顧客不明"), 20260430});
    addCar({3, 16, u("期間外"), 20260502});

    auto& w = tavro::form<frm車検該当一覧>();
    EXPECT_EQ(w.windowTitle(), u("車検該当者ﾃﾞｰﾀ一覧"));
    EXPECT_EQ(w.ImFDay->value(), 20260401);
    EXPECT_EQ(w.ImFDay->text(), u("令和 08年04月01日"));
    EXPECT_EQ(plates(w), QStringList{u("品川500あ1")});
    for (int c : {19, 20, 21, 22, 23}) EXPECT_TRUE(w.FGrid->colHidden(c)) << c;
    EXPECT_EQ(w.FGrid->colWidth(5), 10);
    EXPECT_EQ(w.FGrid->cols(), 24);
    // The postal column shows a whole code.
    EXPECT_GE(w.FGrid->columnWidth(3), w.FGrid->fontMetrics().horizontalAdvance(u("100-0001")));

    open(20260401, 20260501);
    EXPECT_EQ(plates(w), (QStringList{u("品川500あ1"), u("なにわ300い3"), u("所有者なし"), u("顧客不明")}));
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(w.FGrid->cellChecked(r, 0), tavro::Grid::Checked);
    // A stored date that is no calendar date (20030231) leaves its cell empty.
    EXPECT_EQ(row(w, 1), (QStringList{u(""), u("R08/04/01"), u("（有）中央自動車"), u("100-0001"), u("東京都千代田区"),
                                      u("03-1111-2222"), u("カローラ"), u("ＧＴ"), u("品川500あ1"), u("H10/04"), u(""),
                                      u("R08"), u("04"), u("01"), u("25,070"), u("16,400"), u("1,400"), u("5,250"),
                                      u("48,120"), u(""), u(""), u(""), u("総務部"), u("中央ビル")}));
    // Zero amounts: empty cells, the total is the two fees; Null texts of the vehicle and the
    // customer's telephone, second name and address 2 are one blank.
    EXPECT_EQ(row(w, 2).mid(1), (QStringList{u("R08/05/01"), u("中央商事(株)"), u("530-0001"), u("大阪市北区"), u(" "),
                                             u(" "), u(" "), u("なにわ300い3"), u(""), u("R01/05/01"), u("R08"),
                                             u("05"), u("01"), u(""), u(""), u("1,400"), u("5,250"), u("6,650"),
                                             u(""), u(""), u(""), u(" "), u(" ")}));
    // No owner, or an owner code no customer has: vehicle columns only.
    for (int r : {3, 4})
        for (int c : {2, 3, 4, 5, 22, 23}) EXPECT_EQ(w.FGrid->textMatrix(r, c), u("")) << r << "," << c;
    EXPECT_EQ(w.FGrid->textMatrix(3, Col::kTotal), u("7,650"));

    // The first day after the last: captions only.
    open(20260501, 20260401);
    EXPECT_EQ(w.FGrid->rows(), 1);
    EXPECT_EQ(w.FGrid->textMatrix(0, 1), u("車検満了日"));
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
}

// The fee pair: M_諸費's first row is the agency fee, its second the stamp fee; without rows
// both defaults, with one row the default stamp fee.
// The period typed over the dates in the form the boxes show them is the period searched.
TEST_F(SyakenList, ADateTypedInTheFormShownIsTheDateSearched) {
    auto& w = shownOverTwoCars(20260401, 20260515);
    for (auto [box, text] : {std::pair{w.ImFDay, "令和08年05月01日"}, std::pair{w.ImTDay, "令和08年05月31日"}}) {
        box->setFocus();
        box->selectAll();
        tavro::test::typeText(box, u(text));
    }
    QTest::mouseClick(w.Command5, Qt::LeftButton);
    EXPECT_EQ(w.ImFDay->value(), 20260501);
    EXPECT_EQ(w.ImTDay->text(), u("令和 08年05月31日"));
    EXPECT_EQ(plates(w), QStringList{u("品川500あ2")});
    EXPECT_TRUE(folder->msgBoxes().isEmpty()) << folder->prompts().join(u'|').toStdString();
}

// A date corrected into a day its month does not have (05月31日 into 04月31日) is refused aloud
// as the box is left, as every date box refuses it; another window coming to the front meanwhile
// leaves the typing as it is, never puts the date back without a word. The box keeps its date,
// and the search lists the period it shows.
TEST_F(SyakenList, ADateCorrectedIntoNoDayIsRefusedAloud) {
    auto& w = shownOverTwoCars(20260410, 20260515);
    QWidget other;
    auto activate = [](QWidget* window) {
        QApplication::setActiveWindow(window);
        return QTest::qWaitFor([&] { return window->isActiveWindow(); }, 10000);
    };
    ASSERT_TRUE(activate(&w)) << "the list did not become active";
    w.ImFDay->setValue(20260501);
    w.ImTDay->setValue(20260531);
    folder->clearMsgBoxes();
    // The 5 of 05月 replaced by 4; another window to the front and back; then Tab.
    ASSERT_NO_FATAL_FAILURE(mayCorrectedIntoApril(w));
    other.show();
    ASSERT_TRUE(activate(&other)) << "the other window did not come to the front";
    EXPECT_EQ(w.ImTDay->text(), u("令和 08年04月31日"));
    EXPECT_EQ(folder->prompts(), QStringList{});
    ASSERT_TRUE(activate(&w)) << "the list did not come back";
    ASSERT_TRUE(w.ImTDay->hasFocus());
    QTest::keyClick(w.ImTDay, Qt::Key_Tab);
    EXPECT_EQ(folder->prompts(), QStringList{u("日の入力値が不正です！")});
    EXPECT_EQ(w.ImTDay->value(), 20260531);
    EXPECT_EQ(w.ImTDay->text(), u("令和 08年05月31日"));
    QTest::mouseClick(w.Command5, Qt::LeftButton);
    EXPECT_EQ(plates(w), QStringList{u("品川500あ2")});
}

// Enter on a date corrected into no day (05月31日 into 04月31日) refuses it aloud and searches
// nothing: the list stays as it was (a car stored since is not listed), the box shows its date.
TEST_F(SyakenList, EnterOnADateCorrectedIntoNoDayRefusesItAndSearchesNothing) {
    auto& w = shownOverTwoCars(20260410, 20260515);
    w.ImFDay->setValue(20260401);
    w.ImTDay->setValue(20260531);
    QTest::mouseClick(w.Command5, Qt::LeftButton);
    ASSERT_EQ(plates(w), (QStringList{u("品川500あ1"), u("品川500あ2")}));
    addCar({1, 13, u("品川500あ3"), 20260520});
    folder->clearMsgBoxes();
    ASSERT_NO_FATAL_FAILURE(mayCorrectedIntoApril(w));
    QTest::keyClick(w.ImTDay, Qt::Key_Return);
    EXPECT_EQ(folder->prompts(), QStringList{u("日の入力値が不正です！")});
    EXPECT_EQ(plates(w), (QStringList{u("品川500あ1"), u("品川500あ2")}));
    EXPECT_EQ(w.ImTDay->value(), 20260531);
    EXPECT_EQ(w.ImTDay->text(), u("令和 08年05月31日"));
}

TEST_F(SyakenList, FeePairFromTheFeeTable) {
    addCar({QVariant(), 1, u("A"), 20260401, 10000, 0});
    struct Case {
        std::vector<int> kin;
        const char *stamp, *agency, *total;
    } cases[] = {{{6000, 1500}, "1,500", "6,000", "17,500"}, {{}, "1,400", "5,250", "16,650"},
                 {{7000}, "1,400", "7,000", "18,400"},      {{0, 0}, "", "", "10,000"}};
    for (const Case& c : cases) {
        g_DB->execute(u("DELETE FROM M_諸費"));
        for (int k : c.kin) g_DB->execute(u("INSERT INTO M_諸費 (Kin) VALUES (?)"), {k});
        auto& w = open(20260401, 20260401);
        ASSERT_EQ(w.FGrid->rows(), 2);
        EXPECT_EQ(w.FGrid->textMatrix(1, Col::kStamp), u(c.stamp)) << c.kin.size();
        EXPECT_EQ(w.FGrid->textMatrix(1, Col::kAgency), u(c.agency)) << c.kin.size();
        EXPECT_EQ(w.FGrid->textMatrix(1, Col::kTotal), u(c.total)) << c.kin.size();
    }
}

// Sorting by the chosen column, both ways; era texts sort as texts. No data row: nothing.
TEST_F(SyakenList, SortsByTheSelectedColumn) {
    auto& w = open(20260401, 20260401);
    w.cmdSort1->click();
    EXPECT_EQ(w.FGrid->rows(), 1);
    addCar({QVariant(), 1, u("B"), 20260402});
    addCar({QVariant(), 2, u("A"), 20260403});
    addCar({QVariant(), 3, u("C"), 20260401});
    open(20260401, 20260430);
    w.FGrid->setCellChecked(2, 0, tavro::Grid::Unchecked);  // A
    w.FGrid->select(1, Col::kPlate, 1, Col::kPlate);
    w.cmdSort1->click();
    EXPECT_EQ(plates(w), (QStringList{u("A"), u("B"), u("C")}));
    EXPECT_EQ(w.FGrid->cellChecked(1, 0), tavro::Grid::Unchecked);
    w.FGrid->select(1, Col::kExpiry, 1, Col::kExpiry);
    w.cmdSort2->click();
    EXPECT_EQ(plates(w), (QStringList{u("A"), u("B"), u("C")}));
}

// TEMP.DAT holds the checked rows only, with the user's edits: postcards with the company form
// abbreviated, the address lines in kanji digits and the 様方 place empty, labels as listed with
// the second name line as their 様方 line; both carry address line 2.
TEST_F(SyakenList, AddressHandOffsWriteTheCheckedRows) {
    owners();
    addCar({1, 1, u("A"), 20260401});
    addCar({2, 2, u("B"), 20260401});
    addCar({3, 3, u("C"), 20260401});
    addCar({QVariant(), 4, u("D"), 20260401});
    auto& w = open(20260401, 20260401);
    ASSERT_EQ(w.FGrid->rows(), 5);
    w.FGrid->setCellChecked(3, 0, tavro::Grid::Unchecked);
    w.FGrid->setTextMatrix(2, Col::kAddress, u("大阪市北区梅田1-2"));

    w.Command3->click();
    const QString cards = u("\"100-0001\",\"東京都千代田区\",\"中央ビル\",\"\",\"㈲中央自動車\"\r\n"
                            "\"530-0001\",\"大阪市北区梅田一│二\",\"\",\"\",\"中央商事㈱\"\r\n");
    EXPECT_EQ(fileBytes("TEMP.DAT"), tavro::sjis::encode(cards));
    w.Command4->click();
    const QString labels = u("\"100-0001\",\"東京都千代田区\",\"中央ビル\",\"総務部\",\"（有）中央自動車\"\r\n"
                             "\"530-0001\",\"大阪市北区梅田1-2\",\"\",\"\",\"中央商事(株)\"\r\n");
    EXPECT_EQ(fileBytes("TEMP.DAT"), tavro::sjis::encode(labels));
    EXPECT_EQ(opened, (QStringList{u("FHAGAKI"), u("FTACK")}));
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();

    // Nobody addressable left: an empty file, the message, no window.
    for (int r : {1, 2}) w.FGrid->setCellChecked(r, 0, tavro::Grid::Unchecked);
    w.Command4->click();
    EXPECT_EQ(fileBytes("TEMP.DAT"), QByteArray());
    EXPECT_EQ(folder->prompts(), QStringList{u("データがありません！")});
    EXPECT_EQ(opened.size(), 2);
}

// Another window stores while the list is open: the rows show their records as stored now, in
// the clerk's order, with the clerk's ticks and typing; a car newly due waits for 検索実行; the
// cards go to the ticked rows, under the names typed.
TEST_F(SyakenList, AStoreElsewhereKeepsTheTicksAndTheTypingAndTheCardsGoToTheTickedRows) {
    owners();
    addCar({1, 1, u("A"), 20260401});
    addCar({2, 2, u("B"), 20260401});
    addCar({3, 3, u("C"), 20260401});
    auto& w = open(20260401, 20260401);
    w.show();
    w.FGrid->select(1, Col::kPlate, 1, Col::kPlate);
    w.cmdSort2_Click();  // C B A
    ASSERT_EQ(plates(w), (QStringList{u("C"), u("B"), u("A")}));
    w.FGrid->setCellChecked(2, 0, tavro::Grid::Unchecked);      // 中央商事 taken out
    w.FGrid->setTextMatrix(1, Col::kName, u("山田太郎様"));  // typed over, not stored
    w.FGrid->select(3, Col::kPlate, 3, Col::kPlate);

    g_DB->execute(u("UPDATE 顧客マスター SET 住所1 = '東京都千代田区丸の内', 顧客名 = '山田次郎' WHERE 顧客コード IN (1, 3)"));
    addCar({2, 5, u("E"), 20260401});
    tavro::deliverAnnouncedChanges();

    EXPECT_EQ(plates(w), (QStringList{u("C"), u("B"), u("A")}));
    EXPECT_EQ(w.FGrid->textMatrix(1, Col::kName), u("山田太郎様"));
    EXPECT_EQ(w.FGrid->textMatrix(3, Col::kName), u("山田次郎"));
    EXPECT_EQ(w.FGrid->textMatrix(3, Col::kAddress), u("東京都千代田区丸の内"));
    EXPECT_EQ(w.FGrid->cellChecked(2, 0), tavro::Grid::Unchecked);
    EXPECT_EQ(w.FGrid->row(), 3);
    w.Command3->click();
    const QString cards = u("\"600-0001\",\"東京都千代田区丸の内\",\"ハイツ三条\",\"\",\"山田太郎様\"\r\n"
                            "\"100-0001\",\"東京都千代田区丸の内\",\"中央ビル\",\"\",\"山田次郎\"\r\n");
    EXPECT_EQ(tavro::sjis::decode(fileBytes("TEMP.DAT")), cards);

    // A car that left the period leaves the list; the search brings in the car newly due.
    g_DB->execute(u("UPDATE 車両マスター SET 車検満了日 = 20280401 WHERE ID = 2"));
    tavro::deliverAnnouncedChanges();
    EXPECT_EQ(plates(w), (QStringList{u("C"), u("A")}));
    w.Command5->click();
    EXPECT_EQ(plates(w), (QStringList{u("A"), u("C"), u("E")}));
}

// A car another program moved to another customer (no notice reaches the list): before the cards
// are handed on the rows typed into are read again, and the name typed for the former owner goes,
// said under the list; the card goes to the new owner under the new owner's name. A car whose owner
// was cleared drops the name the same way, said without naming anyone.
TEST_F(SyakenList, ACarAnotherProgramMovedDropsTheNameTypedForItsFormerOwnerBeforeTheCards) {
    const struct {
        int owner;
        const char* said;
        const char* cards;  // TEMP.DAT as handed on (null: not looked at)
    } cases[] = {
        {3, "A の持ち主が 山田太郎 に変わりました。入力した「中央自動車様」は取り消しました。",
         "\"600-0001\",\"京都市\",\"ハイツ三条\",\"\",\"山田太郎\"\r\n\"530-0001\",\"大阪市北区\",\"\",\"\",\"中央商事㈱\"\r\n"},
        {0, "A の持ち主がいなくなりました。入力した「中央自動車様」は取り消しました。", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        auto& w = listedCarsAAndB();
        w.FGrid->setTextMatrix(1, Col::kName, u("中央自動車様"));  // typed over, not stored
        g_DB->setWritesHeard(false);  // written as another program writes it
        g_DB->execute(u("UPDATE 車両マスター SET 顧客コード = ? WHERE ID = 1"), {c.owner});
        g_DB->setWritesHeard(true);
        w.Command3->click();
        if (c.cards) EXPECT_EQ(tavro::sjis::decode(fileBytes("TEMP.DAT")), u(c.cards));
        EXPECT_TRUE(w.lblNotice->isVisible());
        EXPECT_EQ(w.lblNotice->text(), u(c.said));
        closeList();
    }
}

// A row the clerk took out of the cards for the car's former owner: the car goes to a new owner,
// stored by another window (the list hears it) or by another program (read again before the cards
// are handed on). The tick goes with the former owner: the row is ticked again, the line under the
// list says so, and the card goes to the new owner.
TEST_F(SyakenList, ATickTakenOutForTheFormerOwnerGoesWhenTheCarGoesToANewOwner) {
    for (const bool heard : {true, false}) {
        SCOPED_TRACE(heard ? "stored by another window" : "stored by another program");
        auto& w = listedCarsAAndB();
        QApplication::setActiveWindow(&w);
        ASSERT_EQ(w.FGrid->textMatrix(1, Col::kPlate), u("A"));
        tavro::test::clickTick(w.FGrid, 1, 0);  // A taken out of the cards
        ASSERT_EQ(w.FGrid->cellChecked(1, 0), tavro::Grid::Unchecked);

        g_DB->setWritesHeard(heard);
        g_DB->execute(u("UPDATE 車両マスター SET 顧客コード = 3 WHERE ID = 1"));
        g_DB->setWritesHeard(true);
        tavro::deliverAnnouncedChanges();
        if (heard) EXPECT_EQ(w.FGrid->cellChecked(1, 0), tavro::Grid::Checked);
        w.Command3->click();  // ハガキ印刷
        EXPECT_EQ(w.FGrid->cellChecked(1, 0), tavro::Grid::Checked);
        const QString cards = u("\"600-0001\",\"京都市\",\"ハイツ三条\",\"\",\"山田太郎\"\r\n"
                                "\"530-0001\",\"大阪市北区\",\"\",\"\",\"中央商事㈱\"\r\n");
        EXPECT_EQ(tavro::sjis::decode(fileBytes("TEMP.DAT")), cards);
        EXPECT_TRUE(w.lblNotice->isVisible());
        EXPECT_EQ(w.lblNotice->text(), u("A の持ち主が 山田太郎 に変わりました。外した印刷の印は元に戻しました。"));
        closeList();
    }
}

// The names typed and the ticks taken out are the clerk's, kept by the list alone: every way out
// of the list (Esc twice: the cell's edit given up, then the window; 終了; the close box) and
// 検索実行 ask first, Enter (No) keeping the list as it is, Yes giving it up; also once the cards
// were handed to the postcard printer, which took a copy.
TEST_F(SyakenList, EveryWayOutOverTypedNamesAndTicksTakenOutAsksFirst) {
    owners();
    addCar({1, 1, u("A"), 20260401});
    addCar({2, 2, u("B"), 20260401});
    auto typeInto = [](tavro::Grid* g, int r, int c, const QString& text) {
        // A click on the current cell would open its editor only after the double-click time.
        if (g->row() != r || g->col() != c) tavro::test::clickCell(g, r, c);
        if (g->editingCell() != g->cellIndex(r, c)) g->edit(g->cellIndex(r, c));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->selectAll();
        tavro::test::typeText(editor, text);
    };
    // The list shown, 中央自動車様 typed over the first row's name (Enter), the second row's tick
    // taken out.
    auto worked = [&]() -> frm車検該当一覧& {
        auto& w = open(20260401, 20260401);
        w.show();
        QApplication::setActiveWindow(&w);
        typeInto(w.FGrid, 1, Col::kName, u("中央自動車様"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        w.FGrid->setCellChecked(2, 0, tavro::Grid::Unchecked);
        folder->clearMsgBoxes();
        return w;
    };
    struct Way {
        const char* name;
        const char* doing;
        std::function<void(frm車検該当一覧&)> take;
    };
    const Way ways[] = {
        {"Esc twice", "閉じます",
         [&](frm車検該当一覧& w) {
             typeInto(w.FGrid, 2, Col::kAddress, u("梅田"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }},
        {"終了", "閉じます", [](frm車検該当一覧& w) { QTest::mouseClick(w.Command2, Qt::LeftButton); }},
        {"the close box", "閉じます", [](frm車検該当一覧& w) { w.close(); }},
        {"検索実行", "検索します", [](frm車検該当一覧& w) { QTest::mouseClick(w.Command5, Qt::LeftButton); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        frm車検該当一覧& w = worked();
        folder->answers({tavro::test::ProgramFolder::kEnter});
        way.take(w);
        QCoreApplication::processEvents();
        ASSERT_TRUE(tavro::isLoaded<frm車検該当一覧>());
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(folder->prompts(),
                  QStringList{u("車検該当者ﾃﾞｰﾀ一覧に入力があります。\r\n入力を破棄して、%1か？").arg(u(way.doing))});
        EXPECT_EQ(w.FGrid->textMatrix(1, Col::kName), u("中央自動車様"));
        EXPECT_EQ(w.FGrid->cellChecked(2, 0), tavro::Grid::Unchecked);
        folder->answers({tavro::vbYes});
        way.take(w);
        QCoreApplication::processEvents();
        if (u(way.doing) == u("検索します")) {
            EXPECT_EQ(w.FGrid->textMatrix(1, Col::kName), u("（有）中央自動車"));
            EXPECT_EQ(w.FGrid->cellChecked(2, 0), tavro::Grid::Checked);
            tavro::unloadAllForms();
        } else {
            EXPECT_FALSE(tavro::isLoaded<frm車検該当一覧>());
        }
        folder->clearAnswers();
    }
    frm車検該当一覧& w = worked();
    w.Command3->click();
    ASSERT_EQ(opened, QStringList{u("FHAGAKI")});
    folder->clearMsgBoxes();
    folder->answers({tavro::test::ProgramFolder::kEnter});
    w.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(w.isVisible());
}

// Temp.vsg: the whole grid with its unchecked row, edits, hidden columns and order; a grid
// without data rows writes nothing; a failed write is reported and opens nothing.
TEST_F(SyakenList, BackSideSavesTheGrid) {
    owners();
    addCar({1, 1, u("A"), 20260401});
    addCar({3, 2, u("B"), 20260401});
    auto& w = open(20260402, 20260402);
    w.Command6->click();
    EXPECT_FALSE(QFile::exists(folder->file(u("Temp.vsg"))));
    EXPECT_TRUE(opened.isEmpty());

    open(20260401, 20260401);
    w.FGrid->setCellChecked(1, 0, tavro::Grid::Unchecked);
    w.FGrid->setTextMatrix(2, Col::kName, u("山田花子"));
    w.Command6->click();
    EXPECT_EQ(opened, QStringList{u("frmPrnHAGAKI裏")});
    tavro::Grid back;
    ASSERT_TRUE(back.loadGrid(folder->file(u("Temp.vsg"))));
    ASSERT_EQ(back.rows(), 3);
    ASSERT_EQ(back.cols(), 24);
    EXPECT_EQ(back.textMatrix(0, 23), u("住所2"));
    EXPECT_EQ(back.cellChecked(1, 0), tavro::Grid::Unchecked);
    EXPECT_EQ(back.cellChecked(2, 0), tavro::Grid::Checked);
    EXPECT_EQ(back.textMatrix(2, Col::kName), u("山田花子"));
    EXPECT_EQ(back.textMatrix(1, Col::kAddress2), u("中央ビル"));
    EXPECT_TRUE(back.colHidden(19));

    // The program folder's file cannot be replaced: a folder stands in its place.
    QFile::remove(folder->file(u("Temp.vsg")));
    ASSERT_TRUE(QDir(folder->path()).mkdir(u("Temp.vsg")));
    opened.clear();
    w.Command6->click();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts().first().startsWith(u("Temp.vsg"))) << folder->prompts().first().toStdString();
}

// The ledger: A4 landscape, eleven checked rows to a page packed from the top with their grid
// row numbers, the title and period on the first page only, amounts whole inside their cells.
TEST_F(SyakenList, LedgerPrintsElevenRecordsToAPage) {
    for (int k = 1; k <= 13; ++k) {
        addOwner({k, u("顧客%1").arg(k, 2, 10, QLatin1Char('0')), u("100-00%1").arg(k, 2, 10, QLatin1Char('0')),
                  u("住所%1").arg(k), {}, {}, u("03-0000-%1").arg(k, 4, 10, QLatin1Char('0'))});
        addCar({k, k, u("品川%1").arg(k), 20260401, 0, 0, 20200100});
    }
    auto& w = open(20260401, 20260401);
    ASSERT_EQ(w.FGrid->rows(), 14);
    w.FGrid->setCellChecked(5, 0, tavro::Grid::Unchecked);
    w.FGrid->setTextMatrix(12, Col::kTotal, u("1,234,567,890"));
    w.Command8->click();
    ASSERT_EQ(folder->prompts(), QStringList{u("Ａ４用紙を準備して下さい。\r\nＯＫで印刷を開始します。")});
    const QSizeF paper = pdfPaperMm(pdf());
    EXPECT_NEAR(paper.width(), 297, 0.5);
    EXPECT_NEAR(paper.height(), 210, 0.5);
    const auto pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 2u);
    struct At {
        int page;
        const char* text;
        double x, y;
    } expected[] = {
        {0, "車検該当顧客名簿", 92, 7}, {0, "自", 7, 12}, {0, "令和", 7, 12}, {0, "08年04月01日", 7, 12}, {0, "至", 47, 12},
        {0, "作成日：2026/04/01", 210, 13}, {0, "Page：1", 247, 13}, {0, "NO", 9, 22.3},
        {0, "郵便番号", 92, 18}, {0, "登録番号", 134, 18}, {0, "車名・愛称グレード", 171, 18},
        {0, "(初年度)", 217, 18}, {0, "車検満了日", 233, 18}, {0, "重量税", 171, 25}, {0, "自賠責", 190, 25},
        {0, "代行料", 208, 25}, {0, "印紙代", 225, 25},
        // Record 1 (grid row 1) and record 11 (grid row 12, after the unchecked row 5), ten bands
        // of 13.3 mm lower, where record 1 stands in its band.
        {0, "顧客01", 29, 38.4}, {0, "03-0000-0001", 63, 38.4}, {0, "100-0001", 92, 31.4}, {0, "住所1", 92, 38.4},
        {0, "品川1", 134, 31.4}, {0, "カローラ", 171, 31.4}, {0, "(R02/01)", 217, 31.4}, {0, "R08/04/01", 233, 31.4},
        {0, "顧客12", 29, 171.4}, {0, "R08/04/01", 233, 164.4},
        // The twelfth record at position 1 of page 2.
        {1, "作成日：2026/04/01", 210, 13}, {1, "Page：2", 247, 13}, {1, "郵便番号", 92, 18},
        {1, "顧客13", 29, 38.4}, {1, "13", 9, 35.7},
    };
    for (const At& a : expected) {
        const Word* word = nullptr;
        for (const Word& wd : pages[a.page])
            if (wd.text == u(a.text) && std::abs(wd.y0 - a.y) < 1.5 && (!word || std::abs(wd.x0 - a.x) < std::abs(word->x0 - a.x)))
                word = &wd;
        ASSERT_TRUE(word) << a.text;
        // Words after blanks ("  NO", " 車検該当顧客名簿", "自 " and the date) start further right.
        const bool led = QByteArray(a.text) == "NO" || QByteArray(a.text) == "車検該当顧客名簿" ||
                         QByteArray(a.text) == "令和" || QByteArray(a.text) == "08年04月01日";
        if (!led) EXPECT_NEAR(word->x0, a.x, 0.5) << a.text;
        else EXPECT_GT(word->x0, a.x) << a.text;
        EXPECT_NEAR(word->y0, a.y, 0.5) << a.text;
    }
    // Page 2 has neither title nor period; the unchecked row is not printed.
    for (const char* absent : {"車検該当顧客名簿", "自", "至", "ﾌ"}) EXPECT_FALSE(find(pages[1], u(absent))) << absent;
    EXPECT_FALSE(find(pages[0], u("顧客05")));
    // The reading heading, wider than its column, is printed smaller inside it.
    ASSERT_TRUE(find(pages[0], u("ﾌ")) && find(pages[0], u("ﾅ")));
    EXPECT_NEAR(find(pages[0], u("ﾌ"))->x0, 29, 0.5);
    EXPECT_LT(find(pages[0], u("ﾅ"))->x1, 61);
    // Amounts stand whole at the right of their cells: a total longer than its cell is printed
    // smaller inside the frame, a shorter one ends where it ends.
    const Word* longTotal = find(pages[0], u("1,234,567,890"));
    ASSERT_TRUE(longTotal);
    EXPECT_GT(longTotal->x0, 242);
    EXPECT_LT(longTotal->x1, 259);
    const Word* shortTotal = nullptr;
    for (const Word& wd : pages[0])
        if (wd.text == u("6,650") && std::abs(wd.y0 - 38.4) < 0.5) shortTotal = &wd;
    ASSERT_TRUE(shortTotal);
    EXPECT_NEAR(shortTotal->x1, longTotal->x1, 0.5);
}

// Cancel at the question prints nothing.
TEST_F(SyakenList, LedgerCancelledPrintsNothing) {
    auto& w = open(20260401, 20260401);
    folder->answer(tavro::vbCancel);
    w.Command8->click();
    EXPECT_EQ(folder->prompts().size(), 1);
    EXPECT_FALSE(printed());
}

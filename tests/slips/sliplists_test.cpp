// The slip list opened from the slip editor (order, missing customer or vehicle, the ways out
// that choose no slip) and a vehicle's work history (order, era dates, quantities).
#include "grid_support.h"

#include "consoles/frmseibikokyaku.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "shell/vehicle.h"
#include "slips/frmseibidenpyou.h"
#include "slips/sliplists.h"
#include "slips/slipwindows.h"
#include "support/stubwindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using tavro::test::whenModal;

namespace {

// Turns a UTF-8 literal into a QString, so the Japanese table, column and caption text in this
// file reaches the database and widgets intact.
QString u(const char* s) { return QString::fromUtf8(s); }

// Collects column c from every row below the fixed rows, so the caption row is skipped and index 0
// of the result is the first data row.
QStringList column(const tavro::Grid& g, int c) {
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r) out << g.textMatrix(r, c);
    return out;
}

class SlipListTest : public tavro::test::ProgramFolderTest {
protected:
    // Registers the component library from the test folder, seeds customer 7 with vehicle 3, and
    // sets both selection globals back to 0 so no choice from an earlier test carries over.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The library must be copied into the folder first, because it is registered from the
        // folder's path.
        QFile::copy(QStringLiteral(TAVRO_BIN_DIR "/Pendrel.so"), folder->file(QStringLiteral("Pendrel.so")));
        ASSERT_TRUE(tavro::registerComponentLibrary(folder->path(), QStringLiteral("Pendrel.so")));
        auto& db = folder->db();
        db.execute("INSERT INTO 顧客マスター (顧客コード, 顧客名) VALUES (7, ?)", {u("山田太郎")});
        db.execute("INSERT INTO 車両マスター (顧客コード, ID, 登録番号, 陸運支局, 数字, かな, 車両番号) VALUES (7, 3, ?, ?, '500', ?, '12')",
                   {u("品川500あ12"), u("品川"), u("あ")});
        tavro::registerSlipWindows();
        g_KokyakuCode = 0;
        g_SyaryoID = 0;
    }
    // Forms are shared through tavro::form, so they are unloaded before the folder goes away;
    // otherwise a state such as 伝票NO would carry into the next test.
    void TearDown() override {
        tavro::unloadAllForms();
        ProgramFolderTest::TearDown();
    }
    void slip(int number, int date, int customer, int vehicle, const char* work, int total) {
        folder->db().execute("INSERT INTO 請求合計マスター (伝票番号, 日付, 顧客コード, 車両コード, 作業名, 工賃計, 請求合計) VALUES (?, ?, ?, ?, ?, ?, ?)",
                             {number, date, customer, vehicle, u(work), total, total});
        folder->db().execute("INSERT INTO 請求明細マスター (伝票番号, 日付, 顧客コード, 車両CD, 明細行, 工賃名, 工賃) VALUES (?, ?, ?, ?, 1, ?, ?)",
                             {number, date, customer, vehicle, u(work), total});
    }
    // Processes events after show, so the editor's start-up work is done before the test clicks
    // anything.
    frm整備伝票* openEditor() {
        auto* e = &tavro::form<frm整備伝票>();
        e->show();
        QCoreApplication::processEvents();
        return e;
    }
};

TEST_F(SlipListTest, ListsEverySlipNewestFirstAndOkLoadsTheChosenOne) {
    slip(10, 20260301, 7, 3, "点検", 5000);
    slip(11, 20260320, 7, 3, "車検", 80000);
    // Customer 99 and vehicle 99 do not exist, so this row must show no name and no plate. Slip
    // 13's vehicle 0 keeps the name but gives no plate.
    slip(12, 20260301, 99, 99, "洗車", 1200);  // customer and vehicle deleted
    slip(13, 20260320, 7, 0, "板金", 30000);
    // Only slip 10 gets an entry date; every other slip stores 0.
    folder->db().execute("UPDATE 請求合計マスター SET 入庫日 = CASE 伝票番号 WHEN 10 THEN 20260228 ELSE 0 END");
    frm整備伝票* editor = openEditor();

    QStringList numbers, dates, entries, names, plates, totals;
    whenModal<frm請求合計一覧>([&](frm請求合計一覧* w) {
        EXPECT_EQ(w->windowTitle(), u("見積一覧表"));
        EXPECT_EQ(w->FGrid->cols(), 13);
        EXPECT_EQ(w->FGrid->textMatrix(0, 12), u("請求合計"));
        numbers = column(*w->FGrid, 1);
        dates = column(*w->FGrid, 2);
        entries = column(*w->FGrid, 6);
        names = column(*w->FGrid, 4);
        plates = column(*w->FGrid, 5);
        totals = column(*w->FGrid, 12);
        // In the newest-first order 11, 13, 10, 12, the third data row holds slip 10.
        w->FGrid->setRow(3);  // slip 10
        w->Command2->click();
    });
    // Command15 opens the list. The handler above runs while the list is modal, and the editor
    // then loads slip 10.
    editor->Command15->click();
    // Equal dates keep the order they were stored in.
    EXPECT_EQ(numbers, (QStringList{"11", "13", "10", "12"}));
    EXPECT_EQ(dates, (QStringList{"2026/03/20", "2026/03/20", "2026/03/01", "2026/03/01"}));
    EXPECT_EQ(entries, (QStringList{"", "", "2026/02/28", ""}));  // 0: no entry date
    EXPECT_EQ(names, (QStringList{u("山田太郎"), u("山田太郎"), u("山田太郎"), ""}));
    EXPECT_EQ(plates, (QStringList{u("品川500あ12"), "", u("品川500あ12"), ""}));
    EXPECT_EQ(totals, (QStringList{"80,000", "30,000", "5,000", "1,200"}));
    EXPECT_EQ(editor->Cmb_Denban->text(), "10");
    EXPECT_EQ(editor->vsFGrid->textMatrix(1, 2), u("点検"));
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
}

// Slip 10 is chosen once first, so a list that kept the old 伝票NO would reload it. Each way out
// below must clear that number and leave the editor's screen alone.
TEST_F(SlipListTest, LeavingWithoutAChosenSlipNeverReloadsAnEarlierOne) {
    slip(10, 20260301, 7, 3, "点検", 5000);
    frm整備伝票* editor = openEditor();
    // An earlier use of the list returned slip 10.
    whenModal<frm請求合計一覧>([](frm請求合計一覧* w) {
        w->FGrid->setRow(1);
        w->Command2->click();
    });
    editor->Command15->click();
    ASSERT_EQ(editor->Cmb_Denban->text(), "10");

    // No row is selected before the OK case, so OK acts on the caption row. 戻る selects a real row
    // but still chooses nothing.
    const std::pair<const char*, std::function<void(frm請求合計一覧*)>> ways[] = {
        {"close box", [](frm請求合計一覧* w) { w->close(); }},
        {"Esc", [](frm請求合計一覧* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"OK on the caption row", [](frm請求合計一覧* w) { w->Command2->click(); }},
        {"戻る", [](frm請求合計一覧* w) {
             w->FGrid->setRow(1);
             w->Command1->click();
         }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        // Unsaved work on screen.
        editor->Cmb_Denban->setText("20");
        editor->vsFGrid->setTextMatrix(1, 2, u("未保存の行"));
        whenModal<frm請求合計一覧>(leave);
        editor->Command15->click();
        EXPECT_EQ(tavro::form<frm請求合計一覧>().伝票NO, 0);
        EXPECT_EQ(editor->Cmb_Denban->text(), "20");
        EXPECT_EQ(editor->vsFGrid->textMatrix(1, 2), u("未保存の行"));
    }
}

// With no slips at all, the grid holds the caption row plus one blank row. OK on that blank row
// leaves 伝票NO at 0.
TEST_F(SlipListTest, AnEmptyListShowsOneEmptyRowAndOkOnItChoosesNothing) {
    auto& w = tavro::form<frm請求合計一覧>();
    whenModal<frm請求合計一覧>([](frm請求合計一覧* w) {
        EXPECT_EQ(w->FGrid->rows(), 2);
        w->FGrid->setRow(1);
        w->Command2->click();
    });
    w.exec();
    EXPECT_EQ(w.伝票NO, 0);
}

TEST_F(SlipListTest, ListAndHistoryThatCannotReadTheSlipsSaySo) {
    folder->db().execute("DROP TABLE 請求合計マスター");
    folder->db().execute("DROP TABLE 請求明細マスター");
    for (QDialog* w : std::initializer_list<QDialog*>{&tavro::form<frm請求合計一覧>(), &tavro::form<frm明細一覧>()}) {
        // Messages are cleared for each window, so prompts holds only the message from the window
        // being checked.
        folder->clearMsgBoxes();
        // The zero-delay timer fires once exec has started its event loop and rejects the dialog,
        // so exec returns.
        QTimer::singleShot(0, w, [w] { w->reject(); });
        w->exec();
        EXPECT_EQ(folder->prompts(), QStringList{u("伝票が読み込めませんでした。")}) << w->objectName().toStdString();
    }
}

TEST_F(SlipListTest, HistoryListsTheVehiclesLinesNewestFirstWithEraDates) {
    auto& db = folder->db();
    // Inserts a detail line for customer 7 with a blank 工賃名; quantity, price and amount are
    // QVariants, so a fractional quantity such as 1.5 can be stored.
    auto line = [&](int slipNo, int date, int vehicle, int lineNo, const char* work, const char* parts, const QVariant& qty,
                    const QVariant& price, const QVariant& amount) {
        db.execute("INSERT INTO 請求明細マスター (伝票番号, 日付, 顧客コード, 車両CD, 明細行, 作業名, 工賃名, 部品名, 部品数量, 部品単価, 部品金額) "
                   "VALUES (?, ?, 7, ?, ?, ?, ' ', ?, ?, ?, ?)",
                   {slipNo, date, vehicle, lineNo, u(work), u(parts), qty, price, amount});
    };
    line(15, 20260401, 3, 1, "点検", "ワイパー", 2, 1800, 3600);
    line(12, 20260401, 3, 2, "オイル交換", "オイル", 1.5, 1000, 1500);
    line(12, 20260401, 3, 1, "オイル交換", "フィルター", 1, 1200, 1200);
    line(9, 20190430, 3, 1, "車検", "バッテリー", 1, 15000, 15000);
    line(8, 0, 3, 1, "持込", "タイヤ", 4, 9000, 36000);
    line(30, 20260401, 4, 1, "他車", "ホーン", 1, 100, 100);  // another vehicle
    // g_SyaryoID selects the vehicle. The g_Syaryo fields build the label, here 品川 500 あ 12.
    g_SyaryoID = 3;
    g_Syaryo.陸運支局 = u("品川");
    g_Syaryo.数字 = "500";
    g_Syaryo.かな = u("あ");
    g_Syaryo.車両番号 = 12;

    auto& w = tavro::form<frm明細一覧>();
    // Command1 closes the dialog as soon as it opens, so exec returns and its grid can be read
    // afterwards.
    QTimer::singleShot(0, &w, [&w] { w.Command1->click(); });
    w.exec();
    EXPECT_EQ(w.windowTitle(), u("車両作業一覧表"));
    EXPECT_EQ(w.lblSno->text(), u("品川 500 あ 12"));
    const tavro::Grid& g = *w.FGrid;
    EXPECT_EQ(g.cols(), 14);
    EXPECT_EQ(column(g, 0), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(g, 1), (QStringList{"R08/04/01", "R08/04/01", "R08/04/01", "H31/04/30", ""}));
    EXPECT_EQ(column(g, 4), (QStringList{u("フィルター"), u("オイル"), u("ワイパー"), u("バッテリー"), u("タイヤ")}));
    EXPECT_EQ(column(g, 5), (QStringList{"1", "1.5", "2", "1", "4"}));
    EXPECT_EQ(column(g, 6), (QStringList{"1,200", "1,000", "1,800", "15,000", "9,000"}));
    EXPECT_EQ(column(g, 8), (QStringList{"1,200", "1,500", "3,600", "15,000", "36,000"}));
    EXPECT_EQ(column(g, 11), (QStringList{"12", "12", "15", "9", "8"}));
    for (int c = 9; c <= 13; ++c) EXPECT_TRUE(g.colHidden(c)) << c;
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(SlipListTest, TheConsolesF8ShowsTheHistoryOfTheVehicleOnScreen) {
    slip(10, 20260301, 7, 3, "点検", 5000);
    slip(11, 20260302, 7, 4, "洗車", 1000);  // another vehicle
    // The stubbed picker stores customer 7 and vehicle 3 as its choice, in place of a real picking
    // window.
    tavro::test::registerStub(u("SyaryoWindows"), [](QWidget*) {
        g_PickCode = 7;
        g_PickSyaryoID = 3;
    });
    frm整備顧客 console;
    console.show();
    console.Command1->click();  // the vehicle picker
    QString plate;
    QStringList works;
    whenModal<frm明細一覧>([&](frm明細一覧* w) {
        plate = w->lblSno->text();
        works = column(*w->FGrid, 3);
        w->Command1->click();
    });
    // cmdFkey is indexed from 0, so index 7 is F8. The history must list only vehicle 3's slip,
    // not slip 11 on vehicle 4.
    console.cmdFkey[7]->click();
    EXPECT_EQ(plate, u("品川 500 あ 12"));
    EXPECT_EQ(works, QStringList{u("点検")});
}

}  // namespace

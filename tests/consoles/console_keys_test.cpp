// The console's function keys: F1's branches with their messages, the Syaken.vsg hand-off of F2
// and F3, F5's store offers, and the keys pressed wherever the focus is (list boxes included).
#include "consoles/console_fixture.h"

#include "consoles/syakengrid.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "shell/vehicle.h"
#include "support/heldbyanother.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QTest>

using console_test::ConsoleTest;
using console_test::registerCounter;
using console_test::registerPicker;
using customers_test::u;

namespace {

const char* const kNoName = "顧客名が入力されていないので顧客登録・修正できません。";
const char* const kDone = "データ登録・修正を完了しました。";
const char* const kNoNumber = "車輌番号が無いですが、データとして登録しますか？";
const char* const kCustomerFailed = "顧客データ登録・修正できませんでした。";
const char* const kNoOwner = "顧客が登録されていないので車両データは登録できません。";
const char* const kVehicleLeft = "顧客データは登録しました。車両データは登録していません。";
const char* const kAny = "*";  // the writer's own error box
constexpr int kEnter = tavro::test::ProgramFolder::kEnter;

class ConsoleKeysTest : public ConsoleTest {
protected:
    void expectPrompts(const std::vector<const char*>& expected) {
        const QStringList got = folder->prompts();
        ASSERT_EQ(got.size(), qsizetype(expected.size())) << got.join(u" | ").toStdString();
        for (size_t i = 0; i < expected.size(); ++i)
            if (QString::fromUtf8(expected[i]) != u(kAny)) EXPECT_EQ(got[qsizetype(i)], u(expected[i])) << i;
    }
};

TEST_F(ConsoleKeysTest, F1BranchesStoreWhatTheyMayAndSayWhatHappened) {
    struct Case {
        const char* label;
        int pick;              // a stored customer picked first (0: a new one)
        const char* name;      // typed into the name box (nullptr: as picked)
        const char* plate;
        bool customerFails;
        std::vector<int> answers;
        std::vector<const char*> prompts;
        int vehicleOwner;      // the customer the new vehicle row belongs to; -1 none stored
        bool customerKept;     // the customer half still shows the customer
        bool vehicleKept;      // the vehicle typed still shows
    } cases[] = {
        {"no name, plate", 0, "", "1234", false, {}, {kNoName, kNoOwner}, -1, true, true},
        {"no name, no plate", 0, "", "", false, {}, {kNoName}, -1, true, true},
        {"stored customer's name emptied, plate", 1, "", "1234", false, {}, {kNoName, kDone}, 1, true, false},
        {"name and plate", 0, "新しい客", "1234", false, {}, {kDone}, 11, false, false},
        // The customer is stored, so the card takes the next code; the vehicle typed and not
        // stored without its plate stays, and that is said.
        {"name, no plate, No", 0, "新しい客", "", false, {tavro::vbNo}, {kNoNumber, kVehicleLeft}, -1, false, true},
        {"name, no plate, Yes", 0, "新しい客", "", false, {tavro::vbYes}, {kNoNumber}, 11, false, false},
        // Enter, as after every other question, stores no vehicle without a plate.
        {"name, no plate, Enter", 0, "新しい客", "", false, {kEnter}, {kNoNumber, kVehicleLeft}, -1, false, true},
        {"stored customer, no plate, Enter", 1, nullptr, "", false, {kEnter}, {kNoNumber, kVehicleLeft}, -1, false, true},
        {"customer fails, plate", 0, "新しい客", "1234", true, {}, {kAny, kCustomerFailed, kNoOwner}, -1, true, true},
        {"customer fails, no plate", 0, "新しい客", "", true, {}, {kAny, kCustomerFailed}, -1, true, true},
        // A stored customer is written only where it was changed: the name typed over.
        {"stored customer fails, no plate, Yes", 1, "山田一郎", "", true, {tavro::vbYes}, {kAny, kCustomerFailed, kNoNumber}, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        console.reset();
        console = std::make_unique<frm整備顧客>();
        console->show();
        if (c.pick) pickCustomer(c.pick);
        if (c.name) console->customer->Text1->setText(u(c.name));
        box("txt登録番号")->setText(u(c.plate));
        type(box("txt_車名(1)"), u("トヨタ"));  // the vehicle the clerk typed
        if (c.customerFails) {
            folder->db().execute(u("CREATE TRIGGER refuse_add BEFORE INSERT ON 顧客マスター BEGIN SELECT RAISE(ABORT, 'full'); END"));
            folder->db().execute(u("CREATE TRIGGER refuse_edit BEFORE UPDATE ON 顧客マスター BEGIN SELECT RAISE(ABORT, 'full'); END"));
        }
        const int vehiclesBefore = count("SELECT COUNT(*) FROM 車両マスター");
        const QString shownName = console->customer->Text1->text();
        console->changedFlag = 1;
        folder->clearMsgBoxes();
        for (int a : c.answers) folder->answer(a);
        QTest::keyClick(console.get(), Qt::Key_F1);
        expectPrompts(c.prompts);

        EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = 0"), 0);
        if (c.vehicleOwner < 0) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), vehiclesBefore);
        } else {
            EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), vehiclesBefore + 1);
            EXPECT_EQ(count("SELECT 顧客コード FROM 車両マスター ORDER BY ID DESC"), c.vehicleOwner);
        }
        EXPECT_EQ(box("txt_車名(1)")->text(), c.vehicleKept ? u("トヨタ") : QString());
        EXPECT_EQ(console->customer->Text1->text(), c.customerKept ? shownName : QString());
        // A customer stored leaves the card on the next code: never the stored one to be typed over.
        if (!c.customerKept) EXPECT_TRUE(tavro::consoles::CustomerPanel::isNew());
        EXPECT_EQ(console->changedFlag, 0);
        EXPECT_EQ(g_PickCode, 0);
        if (c.customerFails) {
            folder->db().execute(u("DROP TRIGGER refuse_add"));
            folder->db().execute(u("DROP TRIGGER refuse_edit"));
        }
        folder->db().execute(u("DELETE FROM 車両マスター WHERE ID > 21"));
        folder->db().execute(u("DELETE FROM 顧客マスター WHERE 顧客コード > 10"));
    }
}

// Another program holds the database while F1 stores a customer typed anew with a vehicle (a
// stored customer shown first, and its vehicle): the database is waited for once, not once for
// every date looked up and every record checked, the clerk is told once that another program
// uses it, and nothing is stored.
TEST_F(ConsoleKeysTest, F1UnderAnotherProgramsLockWaitsOnceAndSaysItOnce) {
    pickCustomer(1);
    box("txt登録番号")->setText(u("1234"));
    static_cast<tavro::EraDateBox*>(console->box(u("Im車検満了日")))->setValue(20270331);
    console->customer->Text4->setText(u("東京都港区芝公園"));
    const int vehiclesBefore = count("SELECT COUNT(*) FROM 車両マスター");
    tavro::test::HeldByAnother held(folder->file(u("Tavro.mdb")));
    folder->clearMsgBoxes();
    console->cmdFkey[0]->click();
    held.release();
    EXPECT_EQ(held.waits(), 1);
    QCoreApplication::processEvents();  // the command has finished
    const QStringList said = folder->prompts();
    EXPECT_EQ(said.filter(u("ほかのプログラム")).size(), 1) << said.join(u" | ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), vehiclesBefore);
}

// F1 stores a new customer but its vehicle fails: it says both (the customer stored, the vehicle
// not). The card takes the next customer code and the vehicle stays as typed: the customer brought
// back by 顧客参照, F1 stores the vehicle under it (never a second customer) and empties the form.
TEST_F(ConsoleKeysTest, AVehicleThatFailsToStoreStaysForItsStoredCustomerToBeBroughtBack) {
    console->customer->Text1->setText(u("新しい客"));
    box("txt登録番号")->setText(u("1234"));
    box("txt_使用住所(11)")->setText(u("東京都港区芝公園"));
    folder->db().execute(u("CREATE TRIGGER refuse_car BEFORE INSERT ON 車両マスター BEGIN SELECT RAISE(ABORT, 'full'); END"));
    const int customersBefore = count("SELECT COUNT(*) FROM 顧客マスター");
    folder->clearMsgBoxes();
    console->cmdFkey[0]->click();
    expectPrompts({kAny, "顧客データは登録しました。\r\n車両データ登録・修正できませんでした。"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター"), customersBefore + 1);
    const int stored = count("SELECT MAX(顧客コード) FROM 顧客マスター");
    EXPECT_EQ(console->customer->Text1->text(), QString());
    EXPECT_TRUE(tavro::consoles::CustomerPanel::isNew());
    EXPECT_EQ(console->customer->im_NO->text(), QString::number(stored + 1));
    EXPECT_EQ(box("txt_使用住所(11)")->text(), u("東京都港区芝公園"));
    EXPECT_EQ(box("txt登録番号")->text(), u("1234"));

    folder->db().execute(u("DROP TRIGGER refuse_car"));
    pickCustomer(stored);
    folder->clearMsgBoxes();
    console->cmdFkey[0]->click();
    expectPrompts({kDone});
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター"), customersBefore + 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 使用者住所 = '東京都港区芝公園' AND 顧客コード = ?", {stored}), 1);
    EXPECT_TRUE(console->customer->Text1->text().isEmpty());
    EXPECT_TRUE(box("txt_使用住所(11)")->text().isEmpty());
}

// F1 on a new card (a name, an address and the mileage typed, no plate), the plate question
// answered by Enter: the customer is stored and the card empties onto the next code, saying that
// the car was not stored; the car typed stays. The next customer typed, with a plate, is a new
// customer with that car: the first keeps its name. The same from a stored customer picked.
TEST_F(ConsoleKeysTest, TheNextCustomerTypedAfterF1IsANewCustomer) {
    for (const int picked : {0, 1}) {
        SCOPED_TRACE(picked);
        console.reset();
        console = std::make_unique<frm整備顧客>();
        console->show();
        QApplication::setActiveWindow(console.get());
        auto* c = console->customer;
        if (picked) {
            pickCustomer(picked);
        } else {
            type(c->Text1, u("新客甲"));
            type(c->Text4, u("東京都港区芝1-1"));
        }
        const int first = c->im_NO->text().toInt();
        const QString firstName = c->Text1->text(), firstAddress = c->Text4->text();
        type(box("txt走行距離"), u("12000"));
        const int customers = count("SELECT COUNT(*) FROM 顧客マスター"), vehicles = count("SELECT COUNT(*) FROM 車両マスター");
        folder->clearMsgBoxes();
        folder->answer(kEnter);
        console->cmdFkey[0]->click();
        expectPrompts({kNoNumber, kVehicleLeft});
        EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター"), customers + (picked ? 0 : 1));
        EXPECT_TRUE(c->Text1->text().isEmpty());
        EXPECT_TRUE(c->Text4->text().isEmpty());
        EXPECT_TRUE(tavro::consoles::CustomerPanel::isNew());
        EXPECT_NE(c->im_NO->text().toInt(), first);
        EXPECT_EQ(box("txt走行距離")->text().remove(u','), u("12000"));
        // The car's user, copied from the customer stored, goes with that customer.
        EXPECT_TRUE(box("txt_使用氏名(10)")->text().isEmpty());
        EXPECT_TRUE(box("txt_使用住所(11)")->text().isEmpty());

        type(c->Text1, u("次客乙"));
        type(box("txt登録番号"), u("5678"));
        folder->clearMsgBoxes();
        folder->answer(kEnter);
        console->cmdFkey[0]->click();
        expectPrompts({kDone});
        EXPECT_EQ(customerColumn(first, "顧客名").toString(), firstName);
        EXPECT_EQ(customerColumn(first, "住所1").toString(), firstAddress);
        EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター"), customers + (picked ? 1 : 2));
        const int next = count("SELECT 顧客コード FROM 顧客マスター WHERE 顧客名 = '次客乙'");
        EXPECT_NE(next, first);
        EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), vehicles + 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = ? AND 走行距離 = 12000", {next}), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = ? AND (使用者 = ? OR 使用者住所 = ?)", {next, firstName, firstAddress}), 0)
            << "the first customer left as the next one's car's user";
    }
}

// A customer with no car typed: F1 stores the customer and asks nothing about a car, which is
// neither added nor asked for, however often F1 is pressed.
TEST_F(ConsoleKeysTest, F1AddsNoCarTheClerkFilledNothingIn) {
    const int vehicles = count("SELECT COUNT(*) FROM 車両マスター");
    for (int i = 0; i < 2; ++i) {
        pickCustomer(1);
        console->customer->TEL1->setText(u("03-1111-999%1").arg(i));
        folder->clearMsgBoxes();
        for (int a = 0; a < 3; ++a) folder->answer(tavro::vbYes);
        console->cmdFkey[0]->click();
        folder->clearAnswers();
        expectPrompts({});
        EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), vehicles);
        EXPECT_TRUE(console->customer->Text1->text().isEmpty());
    }
    EXPECT_EQ(customerColumn(1, "電話番号").toString(), u("03-1111-9991"));
}

// A vehicle picked from the register with another customer brought in after it: F1 asks before
// it moves the vehicle. Yes moves the vehicle's own row to this customer (never a second row of
// it); No, and Enter (its default), store nothing, customer included, and say so.
TEST_F(ConsoleKeysTest, AVehicleOfAnotherCustomerMovesOnlyWhenTheUserSaysSo) {
    const char* const question =
        "この車両は顧客コード2「（株）山本商会」の車両として登録されています。\r\n表示中の顧客「加藤一郎」の車両に移しますか？";
    const char* const stopped = "車両を移さないので、登録を中止しました。\r\n顧客・車両とも登録していません。";
    struct Case {
        int answer;
        std::vector<const char*> prompts;
        int owner;  // of vehicle 21 afterwards
    } cases[] = {
        {tavro::test::ProgramFolder::kEnter, {question, stopped}, 2},
        {tavro::vbYes, {question, kDone}, 3},
        {tavro::vbNo, {question, stopped}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        console.reset();
        console = std::make_unique<frm整備顧客>();
        console->show();
        registerPicker(u("SyaryoWindows"), [] {
            g_PickSyaryoID = 21;
            g_PickCode = 2;
        });
        console->Command1->click();
        pickCustomer(3);  // the vehicle of customer 2 with customer 3 on screen
        console->customer->TEL1->setText(u("03-9999-0000"));
        folder->clearMsgBoxes();
        folder->answer(c.answer);
        QTest::keyClick(console.get(), Qt::Key_F1);
        expectPrompts(c.prompts);
        EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), 3);
        EXPECT_EQ(vehicleColumn(21, "顧客コード").toInt(), c.owner);
        EXPECT_EQ(customerColumn(3, "電話番号").toString(), c.owner == 3 ? u("03-9999-0000") : u("03-3333-4444"));
        folder->db().execute(u("UPDATE 車両マスター SET 顧客コード = 2 WHERE ID = 21"));
        folder->db().execute(u("UPDATE 顧客マスター SET 電話番号 = '03-3333-4444' WHERE 顧客コード = 3"));
    }
}

// The same vehicle handed to F5 with customer 3 on screen: the slip is opened for the two only
// once the vehicle is moved to customer 3, asked as F1 asks; No and Enter open nothing and say why.
TEST_F(ConsoleKeysTest, F5WithAVehicleOfAnotherCustomerAsksBeforeTheSlipOpens) {
    const auto slip = registerCounter(u("frm整備伝票"));
    const char* const question =
        "この車両は顧客コード2「（株）山本商会」の車両として登録されています。\r\n表示中の顧客「加藤一郎」の車両に移しますか？";
    const struct {
        int answer;
        std::vector<const char*> prompts;
        int owner;   // of vehicle 21 afterwards
        int opened;  // slip editors opened so far
    } cases[] = {
        {tavro::test::ProgramFolder::kEnter, {question, "車両を移さないので、伝票作成を中止しました。"}, 2, 0},
        {tavro::vbNo, {question, "車両を移さないので、伝票作成を中止しました。"}, 2, 0},
        {tavro::vbYes, {question}, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        registerPicker(u("SyaryoWindows"), [] {
            g_PickSyaryoID = 21;
            g_PickCode = 2;
        });
        console->Command1->click();
        pickCustomer(3);
        folder->clearMsgBoxes();
        folder->answer(c.answer);
        QTest::keyClick(console.get(), Qt::Key_F5);
        expectPrompts(c.prompts);
        EXPECT_EQ(*slip, c.opened);
        EXPECT_EQ(vehicleColumn(21, "顧客コード").toInt(), c.owner);
        EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), 3);
    }
    // Opened on the moved vehicle with its customer.
    EXPECT_EQ(g_SyaryoID, 21);
    EXPECT_EQ(g_KokyakuCode, 3);
}

// A new vehicle whose shown ID a row of the same customer took meanwhile (another terminal): F1
// adds the vehicle under the next free ID; the other row stays as it was.
TEST_F(ConsoleKeysTest, AVehicleIdTakenMeanwhileIsNeverWrittenOver) {
    pickCustomer(1);
    ASSERT_EQ(console->lblSno->text(), u("22"));
    box("txt登録番号")->setText(u("4321"));
    customers_test::addVehicle(folder->db(), 22, 1, 1111, 0, 0, "練馬300な1111");
    folder->clearMsgBoxes();
    QTest::keyClick(console.get(), Qt::Key_F1);
    expectPrompts({kDone});
    EXPECT_EQ(vehicleColumn(22, "登録番号").toString(), u("練馬300な1111"));
    EXPECT_EQ(vehicleColumn(22, "車両番号").toInt(), 1111);
    EXPECT_EQ(vehicleColumn(23, "車両番号").toInt(), 4321);
    EXPECT_EQ(vehicleColumn(23, "顧客コード").toInt(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), 5);
}

// The console's hand-off of the screen in Syaken.vsg (the screen filled by the fixture).
class HandOffTest : public ConsoleKeysTest {
protected:
    QString syaken() const { return folder->file(u("Syaken.vsg")); }
};

TEST_F(HandOffTest, F2WritesSyakenVsgAsTheGoldenFileAndOpensTheInsuranceApplication) {
    const auto insurance = registerCounter(u("frm保険IN"));
    fillScreen();
    QTest::keyClick(console.get(), Qt::Key_F2);
    EXPECT_EQ(*insurance, 1);
    EXPECT_TRUE(folder->prompts().isEmpty());
    QFile written(syaken()), golden(u(TAVRO_TEST_FIXTURES "/consoles/Syaken.vsg"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    if (bytes != golden.readAll()) {
        QFile out(QDir::temp().filePath(u("Syaken.vsg.actual")));
        if (out.open(QIODevice::WriteOnly)) out.write(bytes);
        ADD_FAILURE() << "Syaken.vsg differs from the golden file; written to " << out.fileName().toStdString();
    }

    // The printers' reader: row 1 by column number.
    tavro::Grid grid;
    ASSERT_TRUE(grid.loadGrid(syaken())) << grid.errorString().toStdString();
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.cols(), 112);
    struct Cell {
        int col;
        const char* name;
        const char* value;
    } cells[] = {
        {0, "名前1", "山田太郎"}, {1, "", ""}, {13, "車両登録番号", "品川 300 さ 1234"},
        {14, "登録年月日", "R01-05-10"}, {15, "初年度登録日", "H20-04"}, {21, "メーカー名", "トヨタ"},
        {25, "最大積載量", "1000"}, {26, "車両重量", "1,350"}, {30, "長さ", "448"}, {31, "幅", "174.5"},
        {32, "高さ", "149"}, {33, "排気量", "1.797"}, {40, "所有氏名", "山田太郎"},
        {44, "車検満了", "令和 09年03月31日"}, {45, "走行距離", "45000"}, {49, "自賠責", "17,650"},
        {60, "車両番号", "1234"}, {61, "初年度年", "20"}, {62, "初年昭和", ""}, {63, "初年平成", "○"},
        {65, "用途乗用", "○"}, {67, "自事自家用", "○"}, {69, "車台１", "Z"}, {82, "車台１４", "A"},
        {83, "申請者氏名", ""}, {110, "最大積載量2", "350"}, {111, "車両総重量2", ""},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(grid.textMatrix(0, c.col), u(c.name)) << c.col;
        EXPECT_EQ(grid.textMatrix(1, c.col), u(c.value)) << c.col;
    }
}

// The first registration's era year for the certificate forms, in every era a car on the road
// was first registered in, with the Shōwa and Heisei ticks.
TEST_F(HandOffTest, FirstRegistrationEraYearInEachEra) {
    registerCounter(u("frm保険IN"));
    fillScreen();
    struct {
        qint32 date;
        const char *year, *showa, *heisei;
    } cases[] = {{19881101, "63", "○", ""}, {20080401, "20", "", "○"}, {20200301, "02", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        static_cast<tavro::EraDateBox*>(console->box(u("Im初年度")))->setValue(c.date);
        QTest::keyClick(console.get(), Qt::Key_F2);
        tavro::Grid grid;
        ASSERT_TRUE(grid.loadGrid(syaken()));
        EXPECT_EQ((QStringList{grid.textMatrix(1, 61), grid.textMatrix(1, 62), grid.textMatrix(1, 63)}),
                  (QStringList{u(c.year), u(c.showa), u(c.heisei)}));
    }
}

TEST_F(HandOffTest, F3OpensThePrinterOfTheClassAndAFailedWriteOpensNone) {
    const auto a4 = registerCounter(u("frmPrnA4SET"));
    const auto light = registerCounter(u("frm軽印刷選択"));
    fillScreen();
    QTest::keyClick(console.get(), Qt::Key_F3);
    EXPECT_EQ(*a4, 1);
    combo("Cmb(0)")->setEditText(u("軽自動車"));
    box("txt_所有住所(2)")->setText(u("東京都港区1-2-3 "));
    QTest::keyClick(console.get(), Qt::Key_F3);
    EXPECT_EQ(*light, 1);
    tavro::Grid grid;
    ASSERT_TRUE(grid.loadGrid(syaken()));
    EXPECT_EQ(grid.textMatrix(1, 17), u("軽"));
    EXPECT_EQ(grid.textMatrix(1, 40), u("使用者の氏名に同じ"));
    EXPECT_EQ(grid.textMatrix(1, 41), u("使用者の住所地に同じ"));

    // Syaken.vsg cannot be replaced (a folder stands in its place): reported, no printer.
    QFile::remove(syaken());
    QDir(folder->path()).mkdir(u("Syaken.vsg"));
    combo("Cmb(0)")->setEditText(u("普通"));
    QTest::keyClick(console.get(), Qt::Key_F3);
    EXPECT_EQ(*a4, 1);
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].startsWith(u("Syaken.vsg を保存できませんでした。")));
}

TEST_F(ConsoleKeysTest, F5OffersToStoreAndCountsOnlyWhatWasStored) {
    const auto slip = registerCounter(u("frm整備伝票"));
    // A new customer without a name: nothing opens.
    QTest::keyClick(console.get(), Qt::Key_F5);
    expectPrompts({"顧客が選択されていません！"});
    EXPECT_EQ(*slip, 0);

    // Both stored on Yes: the counters follow the rows written.
    console->customer->Text1->setText(u("新しい客"));
    box("txt登録番号")->setText(u("1234"));
    folder->clearMsgBoxes();
    folder->answers({tavro::vbYes, tavro::vbYes});
    QTest::keyClick(console.get(), Qt::Key_F5);
    expectPrompts({"顧客が未登録です。登録しますか？", "車両が未登録です。登録しますか？"});
    EXPECT_EQ(*slip, 1);
    EXPECT_EQ(g_KokyakuCode, 11);
    EXPECT_EQ(console->customer->SSidou->text(), u("11"));
    EXPECT_EQ(vehicleColumn(22, "顧客コード").toInt(), 11);
    EXPECT_EQ(console->lblSken->text(), u("22"));
    EXPECT_EQ(g_SyaryoID, 22);

    // No to the customer: its new vehicle is not stored under a customer that is not.
    folder->answer(tavro::vbYes);
    console->CommandButton6->click();
    console->customer->Text1->setText(u("次の客"));
    box("txt登録番号")->setText(u("5678"));
    folder->clearMsgBoxes();
    folder->answers({tavro::vbNo, tavro::vbYes});
    QTest::keyClick(console.get(), Qt::Key_F5);
    expectPrompts({"顧客が未登録です。登録しますか？", "車両が未登録です。登録しますか？", kNoOwner});
    EXPECT_EQ(*slip, 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), 4);

    // F5 asks for a slip, not a store: Enter to both questions stores nothing; the slip opens as
    // it does on No.
    folder->answer(tavro::vbYes);
    console->CommandButton6->click();
    console->customer->Text1->setText(u("三番目の客"));
    box("txt登録番号")->setText(u("9012"));
    const int customers = count("SELECT COUNT(*) FROM 顧客マスター");
    folder->clearMsgBoxes();
    folder->answers({tavro::test::ProgramFolder::kEnter, tavro::test::ProgramFolder::kEnter});
    QTest::keyClick(console.get(), Qt::Key_F5);
    expectPrompts({"顧客が未登録です。登録しますか？", "車両が未登録です。登録しますか？"});
    EXPECT_EQ(*slip, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター"), customers);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), 4);

    // A vehicle write that fails: reported, not counted, no slip editor.
    pickCustomer(3);
    folder->db().execute(u("CREATE TRIGGER refuse BEFORE INSERT ON 車両マスター BEGIN SELECT RAISE(ABORT, 'full'); END"));
    folder->clearMsgBoxes();
    folder->answers({tavro::vbYes});
    QTest::keyClick(console.get(), Qt::Key_F5);
    expectPrompts({"車両が未登録です。登録しますか？", "pf_整備車両Add_Err:データ登録ができません", "車両データ登録・修正できませんでした。"});
    EXPECT_EQ(*slip, 3);
    EXPECT_EQ(console->lblSken->text(), u("22"));
    EXPECT_EQ(g_MaxSyaryoID, 22);
}

// F1 refused for a number its field cannot hold, then mended: the telephone typed before the
// first F1 and never left is stored as its leave rules make it (laid out, copied to the billing
// party), not as it was when the refused F1 read the screen.
TEST_F(ConsoleKeysTest, AChangeTypedBeforeARefusedF1KeepsItsRules) {
    pickCustomer(3);
    QApplication::setActiveWindow(console.get());
    type(console->customer->txt割引率, u("150"));
    type(console->customer->TEL1, u("0398765432"));
    folder->clearMsgBoxes();
    QTest::keyClick(console->customer->TEL1, Qt::Key_F1);
    ASSERT_EQ(folder->prompts().size(), 1);  // refused, with the field named
    EXPECT_TRUE(folder->prompts().front().contains(u("割引率"))) << folder->prompts().front().toStdString();
    EXPECT_EQ(customerColumn(3, "電話番号").toString(), u("03-3333-4444"));
    type(console->customer->txt割引率, u("10"));
    folder->clearMsgBoxes();
    folder->answer(tavro::vbNo);  // no vehicle without a plate
    QTest::keyClick(console->customer->txt割引率, Qt::Key_F1);
    EXPECT_EQ(customerColumn(3, "電話番号").toString(), u("039-876-5432"));
    EXPECT_EQ(customerColumn(3, "請求先電話").toString(), u("039-876-5432"));
    EXPECT_EQ(customerColumn(3, "部品割引率").toInt(), 10);
}

TEST_F(ConsoleKeysTest, FunctionKeysWorkWhereverTheFocusIsListBoxesIncluded) {
    QComboBox* cls = combo("Cmb(0)");
    cls->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), cls);
    QTest::keyClick(cls->lineEdit(), Qt::Key_F9);
    EXPECT_FALSE(console->SSPanel3_0->isVisible());
    EXPECT_EQ(console->cmdFkey[8]->text(), u("F9:車輌詳細"));
    QTest::keyClick(cls, Qt::Key_F9);
    EXPECT_TRUE(console->SSPanel3_0->isVisible());
    EXPECT_EQ(console->cmdFkey[8]->text(), u("F9:顧客詳細"));

    // F4, F11 and F12 do nothing.
    for (Qt::Key k : {Qt::Key_F4, Qt::Key_F11, Qt::Key_F12}) QTest::keyClick(cls, k);
    EXPECT_TRUE(folder->prompts().isEmpty());

    // Enter in a list whose text the clerk changed marks the screen changed; F10 from the open
    // list asks.
    cls->lineEdit()->selectAll();
    tavro::test::typeText(cls->lineEdit(), u("普通"));
    QTest::keyClick(cls, Qt::Key_Return);
    EXPECT_EQ(console->changedFlag, 1);
    QComboBox* fuel = combo("Cmb燃料(3)");
    fuel->showPopup();
    folder->answer(tavro::vbNo);
    QTest::keyClick(fuel->view(), Qt::Key_F10);
    EXPECT_EQ(folder->prompts(), QStringList{u("データが変更されていますが、終了しますか？")});
    fuel->hidePopup();
}

// What the pickers put in the boxes is not the clerk's typing. 顧客参照 山田, then 登録車検索 and a
// car of his picked: the car shows at once (the user's name and address the customer filled ask
// nothing); F1 stores, and F10 right after it asks only whether to close.
TEST_F(ConsoleKeysTest, WhatThePickersFilledIsNoTyping) {
    pickCustomer(1);
    ASSERT_EQ(console->customer->Text1->text(), u("山田太郎"));
    ASSERT_EQ(box("txt_使用住所(11)")->text(), u("東京都港区1-2-3"));
    registerPicker(u("SyaryoWindows"), [] {
        g_PickSyaryoID = 11;
        g_PickCode = 1;
    });
    folder->clearMsgBoxes();
    for (int i = 0; i < 3; ++i) folder->answer(kEnter);
    console->Command1->click();
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u" | ").toStdString();
    EXPECT_EQ(console->lblSno->text(), u("11"));
    EXPECT_EQ(box("txt登録番号")->text(), u("5678"));

    folder->clearAnswers();
    folder->clearMsgBoxes();
    for (int i = 0; i < 3; ++i) folder->answer(kEnter);
    QTest::keyClick(console.get(), Qt::Key_F1);
    expectPrompts({kDone});
    folder->clearAnswers();
    folder->clearMsgBoxes();
    folder->answer(kEnter);
    QTest::keyClick(console.get(), Qt::Key_F10);
    EXPECT_EQ(folder->prompts(), QStringList{u("終了しますか？")});
}

// F1 on a stored customer brought in, with nothing typed for a car: no car is asked about, and
// the form empties whole, so that the next customer typed over it is a new one, never customer 1
// renamed, and its car takes no user address of customer 1's.
TEST_F(ConsoleKeysTest, AStoredCustomerWithNoCarTypedEmptiesTheFormForTheNext) {
    pickCustomer(1);
    folder->clearMsgBoxes();
    folder->answer(kEnter);
    QTest::keyClick(console.get(), Qt::Key_F1);
    folder->clearAnswers();
    expectPrompts({});
    EXPECT_TRUE(console->customer->Text1->text().isEmpty());
    EXPECT_TRUE(tavro::consoles::CustomerPanel::isNew());
    EXPECT_TRUE(box("txt_使用氏名(10)")->text().isEmpty());
    EXPECT_TRUE(box("txt_使用住所(11)")->text().isEmpty());

    type(console->customer->Text1, u("新客甲"));
    QTest::keyClick(console->customer->Text1, Qt::Key_Tab);
    type(box("txt登録番号"), u("4321"));
    folder->clearMsgBoxes();
    QTest::keyClick(console.get(), Qt::Key_F1);
    expectPrompts({kDone});
    EXPECT_EQ(customerColumn(1, "顧客名").toString(), u("山田太郎"));
    const qint32 added = count("SELECT 顧客コード FROM 顧客マスター WHERE 顧客名 = '新客甲'");
    EXPECT_GT(added, 10);
    EXPECT_EQ(count("SELECT 顧客コード FROM 車両マスター WHERE 車両番号 = 4321"), added);
    EXPECT_NE(folder->db().scalar(u("SELECT 使用者住所 FROM 車両マスター WHERE 車両番号 = 4321")).toString(), u("東京都港区1-2-3"));
}

}  // namespace

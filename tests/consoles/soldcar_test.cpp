// A car sold by the vehicle-sales program brought into the consoles from its Zaiko.mdb: the
// stock vehicle fills the vehicle boxes (the plate in its four boxes, kept by the save), the
// purchaser the customer boxes; a vehicle that cannot be read changes nothing and says so.
#include "consoles/console_fixture.h"

#include "consoles/frmninihoken.h"
#include "consoles/soldcar.h"
#include "consoles/syaryo.h"
#include "customers/contractpicker.h"
#include "platform/database.h"
#include "support/zaikotables.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>

using console_test::ConsoleTest;
using console_test::registerPicker;
using customers_test::u;

namespace {

class SoldCarTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        zaiko = tavro::Database::open(folder->file("Zaiko.mdb"), false, true);
        tavro::test::createContractTable(*zaiko);
        tavro::test::createStockTable(*zaiko);
        contract(1, 501, "123-4567");
        // A sold Prius: class 小型 (2), use code 9 beyond the list, private (1), wagon (2), petrol (1).
        zaiko->execute(u("INSERT INTO T_在庫車両 (車両ID, 登録番号, 登録年月日, 初年度, 種別, 用途, 自事, 車体の形状, 車名, 車名CD, "
                         "愛称, 型式1, 定員1, 最大積載量1, 車両重量, 車両総重量1, 車台番号, 原動機, 長さ, 幅, 高さ, 排気量, 燃料, "
                         "型式番号, 類別番号, 所有者名1, 所有者住所1, 使用者名1, 使用者住所1, 前々軸重) VALUES "
                         "(501, '品川 330 あ 1234 ', 'H12-04-08', 'R02-03', 2, 9, 1, 2, 'x', ?, NULL, ' ZVW30 ', 0, NULL, "
                         "1350, 1625, 'ZVW30-1234567', '2ZR', 4460, 1745, 1490, 1790, 1, '1234', '12', 'トヨタ販売', "
                         "'東京都港区', '山田太郎', '東京都品川区', 720)"),
                       {makerKey(u("トヨタ"))});
    }
    void TearDown() override {
        zaiko.reset();
        ConsoleTest::TearDown();
    }
    qint32 makerKey(const QString& name) {
        return folder->db().scalar(u("SELECT ID FROM MD_車名 WHERE 車名 = ?"), {name}).toInt();
    }
    void contract(int id, int vehicle, const char* postal) {
        zaiko->execute(u("INSERT INTO T_見積契約伝票 (伝票ID, 伝票種類, 車両ID, 購入者ふりがな, 購入者氏名, 購入者〒, 購入者住所) "
                         "VALUES (?, 2, ?, 'ｽｽﾞｷﾊﾅｺ', '鈴木花子', ?, '東京都品川区大井1-2')"),
                       {id, vehicle, u(postal)});
    }
    tavro::consoles::SoldCarTarget consoleTarget() {
        return {tavro::consoles::VehicleFormKind::Console, console->vehicle, console->customer, &console->clearingFlag, {}, console.get()};
    }

    std::unique_ptr<tavro::Database> zaiko;
};

// Picked through the button: the stock vehicle's boxes, the plate in its four boxes and the
// purchaser; F1 then stores the plate whole.
TEST_F(SoldCarTest, ConsoleTakesTheSoldCarAndItsPurchaserAndStoresThePlate) {
    tavro::test::whenModal<frm見積参照>([](frm見積参照* w) {
        w->DenID = 1;
        w->reject();
    });
    console->Command4->click();
    struct Shown {
        const char* box;
        const char* text;
    } shown[] = {
        {"Cmb_Rikuji", "品川"},  {"txtSuu", "330"},        {"txtMoji", "あ"},          {"txt登録番号", "1234"},
        {"Im登録日", "H12-04-08"}, {"Im初年度", "R02年03月"}, {"Cmb(0)", "小型"},    {"Cmb(1)", ""},
        {"Cmb(2)", "自家用"},     {"cmb_車体形状", "ステーションワゴン"}, {"cmbメーカー名", "トヨタ"},
        {"txt_車名(1)", "トヨタ"}, {"cmb愛称", " "},        {"txt_型式(8)", "ZVW30"},   {"txt_定員(13)", ""},
        {"txt_積載(20)", ""},     {"txt_重量(21)", "1350"}, {"txt_車体番号(5)", "ZVW30-1234567"},
        {"txt_排気量(15)", "1790"}, {"Cmb燃料(3)", "ガソリン"}, {"txt_型式指定(23)", "01234"}, {"txt_種別区分(24)", "012"},
        {"txt_所有氏名(9)", "トヨタ販売"}, {"txt_使用住所(11)", "東京都品川区"}, {"txt_前前軸重(49)", "720"},
    };
    for (const Shown& s : shown) {
        QWidget* w = console->box(u(s.box));
        const QString text = qobject_cast<QComboBox*>(w) ? static_cast<QComboBox*>(w)->currentText() : static_cast<QLineEdit*>(w)->text();
        EXPECT_EQ(text, u(s.text)) << s.box;
    }
    auto* c = console->customer;
    EXPECT_EQ(c->Text1->text(), u("鈴木花子"));
    EXPECT_EQ(c->Text2->text(), u("ｽｽﾞｷﾊﾅｺ"));
    EXPECT_EQ(c->YUBIN1->text(), u("123"));
    EXPECT_EQ(c->YUBIN2->text(), u("4567"));
    EXPECT_EQ(c->Text4->text(), u("東京都品川区大井1-2"));
    EXPECT_EQ(console->clearingFlag, 0);
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u" | ").toStdString();

    console->ps_FuncKey(0);
    const QVariant id = folder->db().scalar(u("SELECT MAX(ID) FROM 車両マスター"));
    EXPECT_EQ(vehicleColumn(id.toInt(), "陸運支局").toString().trimmed(), u("品川"));
    EXPECT_EQ(vehicleColumn(id.toInt(), "数字").toString().trimmed(), u("330"));
    EXPECT_EQ(vehicleColumn(id.toInt(), "かな").toString().trimmed(), u("あ"));
    EXPECT_EQ(vehicleColumn(id.toInt(), "車両番号").toInt(), 1234);
    EXPECT_EQ(vehicleColumn(id.toInt(), "登録年月日").toInt(), 20000408);
}

// The import shows the hourglass while it reads, but never over its error box.
TEST_F(SoldCarTest, TheErrorBoxIsNotShownUnderTheHourglass) {
    contract(2, 777, "1234567");  // no such stock vehicle
    QList<bool> busy;
    tavro::setMsgBoxHandler([&](const tavro::MsgBoxCall& call) {
        EXPECT_TRUE(call.prompt.startsWith(u("Zai_車両DataGet_err")));
        busy << (QGuiApplication::overrideCursor() != nullptr);
        return tavro::vbOK;
    });
    EXPECT_FALSE(tavro::consoles::importSoldCar(consoleTarget(), 2));
    // Later boxes (closing the console) are answered as the folder's answerer does.
    tavro::setMsgBoxHandler([](const tavro::MsgBoxCall& call) { return tavro::test::ProgramFolder::firstButton(call.buttons); });
    EXPECT_EQ(busy, QList<bool>{false});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// What stops the import: a stock vehicle missing or not readable, a file that is no database.
// The screen keeps what it showed; a contract that is gone does nothing at all.
TEST_F(SoldCarTest, AVehicleThatCannotBeReadChangesNothingAndSaysSo) {
    contract(2, 777, "1234567");                                               // no such stock vehicle
    contract(3, 502, "123-4567");                                              // a length that is no number
    zaiko->execute(u("INSERT INTO T_在庫車両 (車両ID, 型式1, 長さ) VALUES (502, 'ABC', 'long')"));
    struct Case {
        const char* label;
        int denId;
        bool message;
    } cases[] = {{"contract gone", 9, false}, {"vehicle missing", 2, true}, {"not a number", 3, true}};
    box("txt_型式(8)")->setText(u("EARLIER"));
    console->customer->Text1->setText(u("前の客"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        folder->clearMsgBoxes();
        EXPECT_FALSE(tavro::consoles::importSoldCar(consoleTarget(), k.denId));
        EXPECT_EQ(folder->prompts().size(), k.message ? 1 : 0);
        if (k.message) EXPECT_TRUE(folder->prompts().value(0).startsWith(u("Zai_車両DataGet_err")));
        EXPECT_EQ(box("txt_型式(8)")->text(), u("EARLIER"));
        EXPECT_EQ(console->customer->Text1->text(), u("前の客"));
    }
    // A purchaser's postal code without "-" is no code: the postal boxes hold none afterwards.
    console->customer->YUBIN1->setText(u("999"));
    zaiko->execute(u("UPDATE T_見積契約伝票 SET 車両ID = 501 WHERE 伝票ID = 2"));
    EXPECT_TRUE(tavro::consoles::importSoldCar(consoleTarget(), 2));
    EXPECT_EQ(console->customer->YUBIN1->text(), QString());

    zaiko.reset();
    QFile f(folder->file("Zaiko.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a database at all");
    f.close();
    folder->clearMsgBoxes();
    EXPECT_FALSE(tavro::consoles::importSoldCar(consoleTarget(), 1));
    EXPECT_EQ(folder->prompts().size(), 1);
}

// A second import shows nothing of the first: every box the import fills holds the second car's
// and purchaser's values, and those it has none for are empty, as on a card emptied before; F1
// stores no plate of the first car.
TEST_F(SoldCarTest, ASecondImportShowsNothingOfTheFirst) {
    // Contract 2 sold a stock car without a plate, of a car name the list does not hold, to a
    // purchaser known only by name.
    zaiko->execute(u("INSERT INTO T_在庫車両 (車両ID, 登録番号, 車名CD, 型式1) VALUES (503, NULL, 9999, 'NEW1')"));
    zaiko->execute(u("INSERT INTO T_見積契約伝票 (伝票ID, 伝票種類, 車両ID, 購入者氏名, 購入者〒) VALUES (2, 2, 503, '佐藤次郎', '1234567')"));
    ASSERT_TRUE(tavro::consoles::importSoldCar(consoleTarget(), 1));
    ASSERT_EQ(combo("Cmb_Rikuji")->currentText(), u("品川"));
    ASSERT_TRUE(tavro::consoles::importSoldCar(consoleTarget(), 2));
    const char* emptied[] = {"Cmb_Rikuji", "txtSuu", "txtMoji", "txt登録番号", "Im登録日", "cmbメーカー名", "txt_車名(1)", "txt_重量(21)"};
    for (const char* name : emptied) {
        QWidget* w = console->box(u(name));
        const QString text = qobject_cast<QComboBox*>(w) ? static_cast<QComboBox*>(w)->currentText() : static_cast<QLineEdit*>(w)->text();
        EXPECT_EQ(text, QString()) << name;
    }
    EXPECT_EQ(box("txt_型式(8)")->text(), u("NEW1"));
    auto* c = console->customer;
    EXPECT_EQ(c->Text1->text(), u("佐藤次郎"));
    for (QLineEdit* e : {c->Text2, c->YUBIN1, c->YUBIN2, c->Text4}) EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();

    folder->clearMsgBoxes();
    folder->answers({tavro::vbYes});
    console->ps_FuncKey(0);
    EXPECT_EQ(folder->prompts().value(0), u("車輌番号が無いですが、データとして登録しますか？"));
    const int id = folder->db().scalar(u("SELECT MAX(ID) FROM 車両マスター")).toInt();
    EXPECT_EQ(vehicleColumn(id, "登録番号").toString().trimmed(), QString());
    EXPECT_EQ(vehicleColumn(id, "陸運支局").toString().trimmed(), QString());
}

// An import over a stored customer shown asks before the purchaser's name and address take its
// place: No (the default) starts a new card for the purchaser and leaves the stored customer as it
// is; Yes writes the purchaser over the customer shown.
TEST_F(SoldCarTest, AnImportOverAStoredCustomerAsksFirst) {
    for (const int answer : {tavro::vbNo, tavro::vbYes}) {
        SCOPED_TRACE(answer == tavro::vbYes ? "Yes" : "No");
        console->emptyForm();  // no car of the import before on the card
        pickCustomer(1);
        ASSERT_EQ(console->customer->Text1->text(), u("山田太郎"));
        // The user's boxes the customer's pick filled may count as the car's typing: that question,
        // when it comes, is answered Yes; the purchaser's question is the one answered here.
        QList<tavro::MsgBoxCall> questions;
        tavro::setMsgBoxHandler([&questions, answer](const tavro::MsgBoxCall& c) {
            if (c.prompt.contains(u("入力を破棄"))) return int(tavro::vbYes);
            questions << c;
            return answer;
        });
        tavro::test::whenModal<frm見積参照>([](frm見積参照* w) {
            w->DenID = 1;
            w->reject();
        });
        console->Command4->click();
        tavro::setMsgBoxHandler([](const tavro::MsgBoxCall& c) { return tavro::test::ProgramFolder::firstButton(c.buttons); });
        ASSERT_EQ(questions.size(), 1);
        const tavro::MsgBoxCall& asked = questions[0];
        EXPECT_TRUE(asked.prompt.contains(u("山田太郎"))) << asked.prompt.toStdString();
        EXPECT_EQ(tavro::enterAnswer(asked.buttons), tavro::vbNo) << "Enter would write over the customer";
        EXPECT_EQ(console->customer->Text1->text(), u("鈴木花子"));
        EXPECT_EQ(tavro::consoles::CustomerPanel::isNew(), answer == tavro::vbNo);
        console->ps_FuncKey(0);
        EXPECT_EQ(customerColumn(1, "顧客名").toString(), answer == tavro::vbNo ? u("山田太郎") : u("鈴木花子"));
        if (answer == tavro::vbNo) {
            EXPECT_EQ(folder->db().scalar(u("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客名 = '鈴木花子'")).toInt(), 1);
            EXPECT_EQ(customerColumn(1, "カナ呼び名").toString(), u("ﾔﾏﾀﾞﾀﾛｳ"));
        }
    }
}

// The insurance console keeps the whole plate in its one box; the save splits it into its parts.
TEST_F(SoldCarTest, InsuranceConsoleShowsTheWholePlate) {
    frm任意保険顧客 f;
    f.show();
    tavro::consoles::SoldCarTarget target{tavro::consoles::VehicleFormKind::Insurance, f.vehicle, f.customer, &f.clearingFlag, {}, &f};
    ASSERT_TRUE(tavro::consoles::importSoldCar(target, 1));
    EXPECT_EQ(f.line(u("txt登録番号"))->text(), u("品川 330 あ 1234"));
    EXPECT_EQ(f.customer->Text1->text(), u("鈴木花子"));
    EXPECT_EQ(g_Syaryo.陸運支局, u("品川"));
    EXPECT_EQ(g_Syaryo.車両番号, 1234);
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u" | ").toStdString();
}

}  // namespace

namespace {

// The vehicle form takes the vehicle with its management number and no purchaser; its F1 keeps
// the plate.
TEST_F(SoldCarTest, VehicleFormTakesTheVehicleAndStoresThePlate) {
    zaiko->execute(u("UPDATE T_在庫車両 SET 管理番号 = ' Z-501 ' WHERE 車両ID = 501"));
    g_KokyakuCode = 1;
    Syaryo::CarNo = 0;
    Syaryo f;
    f.show();
    tavro::test::whenModal<frm見積参照>([](frm見積参照* w) {
        w->DenID = 1;
        w->reject();
    });
    f.Command4->click();
    EXPECT_EQ(g_ZaikoSyaryo.管理番号, u("Z-501"));
    EXPECT_EQ(f.line(u("txtSuu"))->text(), u("330"));
    EXPECT_EQ(f.line(u("txt登録番号"))->text(), u("1234"));
    EXPECT_EQ(f.line(u("txt_型式指定(23)"))->text(), u("01234"));
    EXPECT_EQ(f.clearingFlag, 0);
    f.cmdFkey[0]->click();
    const int id = folder->db().scalar(u("SELECT MAX(ID) FROM 車両マスター")).toInt();
    EXPECT_EQ(vehicleColumn(id, "顧客コード").toInt(), 1);
    EXPECT_EQ(vehicleColumn(id, "陸運支局").toString().trimmed(), u("品川"));
    EXPECT_EQ(vehicleColumn(id, "かな").toString().trimmed(), u("あ"));
    EXPECT_EQ(vehicleColumn(id, "車両番号").toInt(), 1234);
}

}  // namespace

namespace {

// Customer 1's car 11 on a console, its mileage typed over: the sold car of contract 1 imported.
// Answered by Enter, the clerk's typing stays with car 11 and F1 stores it there; given up, and
// the purchaser taken onto a new card, the sold car shows on the new card and F1 stores a new
// customer and car beside customer 1 and car 11 (and no contract nobody typed); given up and
// customer 1 and car 11 rewritten, the question names the car (and its contract) as well as the
// customer, car 11's row takes what the import fills, and the mileage it does not fill is car
// 11's as stored, the typing given up.
class SoldCarOverAStoredCar : public SoldCarTest {
protected:
    template <class Console>
    void importOverCar11(Console& form, bool insurance) {
        auto& db = folder->db();
        if (insurance)
            db.execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 変更) "
                         "VALUES (5, 1, 11, 1, 1, 1, 0, 'P-5', 0)"));
        const struct {
            const char* way;
            QList<int> answers;
        } ways[] = {
            {"Enter", {tavro::test::ProgramFolder::kEnter}},
            {"Yes, then Enter", {tavro::vbYes, tavro::test::ProgramFolder::kEnter}},
            {"Yes, then Yes", {tavro::vbYes, tavro::vbYes}},
        };
        for (const auto& w : ways) {
            SCOPED_TRACE(w.way);
            db.execute(u("UPDATE 車両マスター SET 走行距離 = 40000 WHERE ID = 11"));
            registerPicker(u("SyaryoWindows"), [] {
                g_PickSyaryoID = 11;
                g_PickCode = 1;
            });
            folder->answers({tavro::vbYes});
            form.Command1->click();
            folder->clearAnswers();
            ASSERT_EQ(form.lblSno->text(), u("11"));
            QLineEdit* mileage = form.line(u("txt走行距離"));
            mileage->setFocus(Qt::MouseFocusReason);
            mileage->selectAll();
            tavro::test::typeText(mileage, u("45000"));
            QTest::keyClick(mileage, Qt::Key_Tab);
            const int vehicles = count("SELECT COUNT(*) FROM 車両マスター");
            const int contracts = count("SELECT COUNT(*) FROM D_任意保険");

            tavro::test::whenModal<frm見積参照>([](frm見積参照* p) {
                p->DenID = 1;
                p->reject();
            });
            folder->clearMsgBoxes();
            for (int a : w.answers) folder->answer(a);
            form.Command4->click();
            folder->clearAnswers();
            const QStringList asked = folder->prompts();
            ASSERT_EQ(asked.size(), w.answers.size()) << asked.join(u'|').toStdString();
            EXPECT_TRUE(asked[0].contains(u("入力を破棄して、販売車を取り込みます"))) << asked[0].toStdString();
            for (const tavro::MsgBoxCall& c : folder->msgBoxes()) EXPECT_EQ(tavro::enterAnswer(c.buttons), tavro::vbNo);
            const bool kept = w.answers.size() == 1, rewritten = w.answers.value(1) == tavro::vbYes;
            if (kept) {
                EXPECT_EQ(form.lblSno->text(), u("11"));
                EXPECT_EQ(mileage->text().remove(u','), u("45000"));
                EXPECT_EQ(form.customer->Text1->text(), u("山田太郎"));
            } else {
                // The sold car, with its purchaser.
                EXPECT_EQ(form.line(u("txt_車体番号(5)"))->text(), u("ZVW30-1234567"));
                EXPECT_EQ(mileage->text().remove(u','), rewritten ? u("40000") : QString());
                EXPECT_EQ(form.customer->Text1->text(), u("鈴木花子"));
                EXPECT_EQ(form.lblSno->text() == u("11"), rewritten);
            }
            if (rewritten) {
                EXPECT_TRUE(asked[1].contains(u("顧客コード 1　山田太郎")) && asked[1].contains(u("車両ID 11　")))
                    << asked[1].toStdString();
                EXPECT_EQ(asked[1].contains(u("証券番号 P-5")), insurance) << asked[1].toStdString();
            }

            folder->clearMsgBoxes();
            for (int i = 0; i < 5; ++i) folder->answer(tavro::test::ProgramFolder::kEnter);
            form.cmdFkey[0]->click();
            folder->clearAnswers();
            EXPECT_TRUE(folder->prompts().contains(u("データ登録・修正を完了しました。"))) << folder->prompts().join(u'|').toStdString();
            EXPECT_EQ(vehicleColumn(11, "走行距離").toInt(), kept ? 45000 : 40000);
            EXPECT_EQ(vehicleColumn(11, "車台番号").toString() == u("ZVW30-1234567"), rewritten);
            EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), vehicles + (kept || rewritten ? 0 : 1));
            EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 車台番号 = 'ZVW30-1234567'"), kept ? 0 : 1);
            EXPECT_EQ(customerColumn(1, "顧客名").toString(), rewritten ? u("鈴木花子") : u("山田太郎"));
            if (insurance) {
                EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険"), contracts);
                EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険 WHERE ID = 5 AND 車両ID = 11 AND 証券番号 = 'P-5'"), 1);
            }
            db.execute(u("DELETE FROM 車両マスター WHERE 車台番号 = 'ZVW30-1234567' AND ID <> 11"));
        }
    }
};

TEST_F(SoldCarOverAStoredCar, TheConsoleKeepsTheTypingOrShowsTheSoldCarWhole) { importOverCar11(*console, false); }

TEST_F(SoldCarOverAStoredCar, TheInsuranceConsoleKeepsTheTypingOrShowsTheSoldCarWhole) {
    console.reset();
    frm任意保険顧客 f;
    f.show();
    QApplication::setActiveWindow(&f);
    importOverCar11(f, true);
}

}  // namespace

namespace {

// Car 11 (customer 1's, contract 5 on it, 45,000 km) and the sold car of contract 1.
class SoldCarOverTheShownRecords : public SoldCarTest {
protected:
    void SetUp() override {
        SoldCarTest::SetUp();
        folder->db().execute(u("UPDATE 車両マスター SET 走行距離 = 45000 WHERE ID = 11"));
        folder->db().execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 保険料, 変更) "
                               "VALUES (5, 1, 11, 1, 1, 1, 0, 'P-5', '50,000', 0)"));
    }
    // The picker hands back contract 1; the questions get the answers given.
    void importContract1(QPushButton* button, const QList<int>& answers) {
        tavro::test::whenModal<frm見積参照>([](frm見積参照* p) {
            p->DenID = 1;
            p->reject();
        });
        folder->clearMsgBoxes();
        for (int a : answers) folder->answer(a);
        button->click();
        folder->clearAnswers();
    }
    void typeOver(QLineEdit* e, const QString& text) {
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        tavro::test::typeText(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // F1, every question answered by Enter.
    template <class Form>
    void store(Form& f) {
        folder->clearMsgBoxes();
        for (int i = 0; i < 5; ++i) folder->answer(tavro::test::ProgramFolder::kEnter);
        f.cmdFkey[0]->click();
        folder->clearAnswers();
    }
};

// The vehicle form on car 11 (車両編集): 販売車検索 asks before the sold car takes car 11's place,
// naming the car and its contract, No the default. Enter brings the sold car in as a new car of
// the customer: F1 adds it, car 11 and contract 5 stay as they were. Yes rewrites car 11 with what
// the import fills; its mileage, which the import does not fill, stays.
TEST_F(SoldCarOverTheShownRecords, TheVehicleFormAsksBeforeTheSoldCarTakesTheStoredCarsPlace) {
    console.reset();
    for (const int answer : {int(tavro::test::ProgramFolder::kEnter), int(tavro::vbYes)}) {
        SCOPED_TRACE(answer);
        g_KokyakuCode = 1;
        Syaryo::CarNo = 11;
        Syaryo f;
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_EQ(f.lblSno->text(), u("11"));
        const int vehicles = count("SELECT COUNT(*) FROM 車両マスター");
        importContract1(f.Command4, {answer});
        ASSERT_EQ(folder->msgBoxes().size(), 1) << folder->prompts().join(u'|').toStdString();
        const tavro::MsgBoxCall asked = folder->msgBoxes().first();
        EXPECT_TRUE(asked.prompt.contains(u("車両ID 11　")) && asked.prompt.contains(u("証券番号 P-5"))) << asked.prompt.toStdString();
        EXPECT_EQ(tavro::enterAnswer(asked.buttons), tavro::vbNo);
        const bool rewritten = answer == tavro::vbYes;
        EXPECT_EQ(f.lblSno->text() == u("11"), rewritten);
        EXPECT_EQ(f.line(u("txt_車体番号(5)"))->text(), u("ZVW30-1234567"));
        store(f);
        EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), vehicles + (rewritten ? 0 : 1));
        EXPECT_EQ(vehicleColumn(11, "車台番号").toString() == u("ZVW30-1234567"), rewritten);
        EXPECT_EQ(vehicleColumn(11, "登録番号").toString().contains(u("5678")), !rewritten);
        EXPECT_EQ(vehicleColumn(11, "走行距離").toInt(), 45000);
        EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 車台番号 = 'ZVW30-1234567' AND 顧客コード = 1"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険 WHERE ID = 5 AND 車両ID = 11"), 1);
        folder->db().execute(u("DELETE FROM 車両マスター WHERE ID > 21"));
    }
}

// Typing given up for the import goes from every box, not only from those the import fills: the
// console on customer 1 and car 11 with the FAX typed (the insurance console also with contract 5's
// premium typed), the sold car imported, the typing given up (Yes) and the customer and car
// rewritten (Yes): the box shows the stored value again, and F1 stores the purchaser without it.
TEST_F(SoldCarOverTheShownRecords, TypingGivenUpGoesFromEveryBox) {
    const QString storedFax = customerColumn(1, "FAX番号").toString();
    auto run = [&](auto& f, QLineEdit* typed, const QString& text, const std::function<QString()>& storedNow) {
        registerPicker(u("SyaryoWindows"), [] {
            g_PickSyaryoID = 11;
            g_PickCode = 1;
        });
        f.Command1->click();
        ASSERT_EQ(f.lblSno->text(), u("11"));
        const QString shown = typed->text();
        typeOver(typed, text);
        importContract1(f.Command4, {tavro::vbYes, tavro::vbYes});
        ASSERT_EQ(folder->msgBoxes().size(), 2) << folder->prompts().join(u'|').toStdString();
        EXPECT_TRUE(folder->prompts()[0].contains(u("入力を破棄して"))) << folder->prompts()[0].toStdString();
        EXPECT_EQ(typed->text(), shown);
        EXPECT_EQ(f.customer->Text1->text(), u("鈴木花子"));
        store(f);
        EXPECT_EQ(customerColumn(1, "顧客名").toString(), u("鈴木花子"));
        EXPECT_EQ(storedNow(), QString(shown).remove(u',').remove(u'-'));
        folder->db().execute(u("UPDATE 顧客マスター SET 顧客名 = '山田太郎' WHERE 顧客コード = 1"));
    };
    auto fax = [this] { return customerColumn(1, "FAX番号").toString().remove(u'-'); };
    {
        SCOPED_TRACE("console, FAX");
        run(*console, console->customer->FAX, u("0399990000"), fax);
    }
    console.reset();
    {
        SCOPED_TRACE("insurance console, FAX");
        frm任意保険顧客 f;
        f.show();
        QApplication::setActiveWindow(&f);
        run(f, f.customer->FAX, u("0399990000"), fax);
    }
    {
        SCOPED_TRACE("insurance console, premium");
        frm任意保険顧客 f;
        f.show();
        QApplication::setActiveWindow(&f);
        run(f, f.text14(3), u("99999"), [this] {
            return folder->db().scalar(u("SELECT 保険料 FROM D_任意保険 WHERE ID = 5")).toString().remove(u',');
        });
    }
    EXPECT_EQ(customerColumn(1, "FAX番号").toString(), storedFax);
}

// Over a new card the import fills the boxes its table names and leaves the others as the screen
// showed them: the mileage typed stays, nothing is asked, and F1 stores it with the sold car. The
// chassis number typed too would be replaced: that is asked (No the default); Enter keeps both, Yes
// gives the typing up, the mileage with it.
TEST_F(SoldCarOverTheShownRecords, OverANewCardTheImportKeepsWhatItDoesNotFill) {
    QLineEdit* mileage = box("txt走行距離");
    typeOver(mileage, u("12000"));
    importContract1(console->Command4, {});
    EXPECT_EQ(folder->prompts(), QStringList{});
    EXPECT_EQ(mileage->text().remove(u','), u("12000"));
    EXPECT_EQ(box("txt_車体番号(5)")->text(), u("ZVW30-1234567"));
    store(*console);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 車台番号 = 'ZVW30-1234567' AND 走行距離 = 12000"), 1);

    for (const int answer : {int(tavro::test::ProgramFolder::kEnter), int(tavro::vbYes)}) {
        SCOPED_TRACE(answer);
        typeOver(mileage, u("12000"));
        typeOver(box("txt_車体番号(5)"), u("TYPED-1"));
        importContract1(console->Command4, {answer});
        ASSERT_EQ(folder->msgBoxes().size(), 1);
        EXPECT_TRUE(folder->prompts()[0].contains(u("入力を破棄して"))) << folder->prompts()[0].toStdString();
        EXPECT_EQ(tavro::enterAnswer(folder->msgBoxes()[0].buttons), tavro::vbNo);
        const bool givenUp = answer == tavro::vbYes;
        EXPECT_EQ(box("txt_車体番号(5)")->text(), givenUp ? u("ZVW30-1234567") : u("TYPED-1"));
        EXPECT_EQ(mileage->text().remove(u','), givenUp ? QString() : u("12000"));
    }
}

// 販売車検索 with no Zaiko.mdb says the file cannot be read and opens no list.
TEST_F(SoldCarOverTheShownRecords, WithoutTheContractFileNoListOpens) {
    zaiko.reset();
    ASSERT_TRUE(QFile::remove(folder->file("Zaiko.mdb")));
    bool listed = false;
    auto watch = tavro::test::whenModal<frm見積参照>([&listed](frm見積参照* p) {
        listed = true;
        p->reject();
    });
    console->Command4->click();
    if (watch && watch->timer) delete watch->timer.data();
    EXPECT_FALSE(listed);
    ASSERT_EQ(folder->prompts().size(), 1) << folder->prompts().join(u'|').toStdString();
    EXPECT_TRUE(folder->prompts()[0].startsWith(u("pf_伝票Set_Err"))) << folder->prompts()[0].toStdString();
    EXPECT_EQ(console->customer->Text1->text(), QString());
}

}  // namespace

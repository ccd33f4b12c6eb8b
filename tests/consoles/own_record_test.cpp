// Each console shows and stores only the record brought in last: customer A (every field filled)
// and its car, then customer B (optional columns Null) and its car, through each way the consoles
// offer; B's screen and B's stored rows hold nothing of A, and the columns the consoles do not
// show keep what B's row had.
#include "consoles/console_fixture.h"
#include "consoles/frmninihoken.h"
#include "consoles/customerpanel.h"
#include "consoles/vehiclepanel.h"
#include "platform/grid.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

using console_test::ConsoleTest;
using console_test::registerPicker;
using customers_test::u;

namespace {

// What only A has: no box and no column of B may hold any of these.
const char* const kOfA[] = {"山田", "ﾔﾏﾀﾞ", "123-", "4567", "港区", "ﾊｲﾂ", "03-1111", "090-1111", "1970",
                            "山田商店", "03-5555", "芝5", "釣り", "105-0011", "03-7777", "8,500", "8500",
                            "7.5", "12,345", "12345", "男", "ﾄﾖﾀ", "トヨタ", "プリウス", "ZVW30", "ENG-A", "品川", "A-1", "本人限定A"};

// One of the two consoles, driven the same way.
struct Console {
    QWidget* form;
    tavro::consoles::CustomerPanel* customer;
    tavro::consoles::VehiclePanel* vehicle;
    QPushButton* f1;
};

class OwnRecord : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        prepare();
    }
    // A: customer 1 with every column the consoles show, its car 11 and its contract. B:
    // customer 10 with its optional columns Null and the columns no console shows set, its car
    // 31 and a contract with nothing filled in.
    void prepare() {
        using customers_test::kCustomers;
        auto& db = folder->db();
        db.execute(u("DELETE FROM 顧客マスター WHERE 顧客コード IN (1, 10)"));
        db.execute(u("DELETE FROM 車両マスター WHERE ID NOT IN (12, 21)"));
        db.execute(u("DELETE FROM D_任意保険"));
        customers_test::addCustomer(db, kCustomers[0]);
        customers_test::addCustomer(db, kCustomers[9]);
        customers_test::addVehicle(db, 11, 1, 5678, 20030405, 19990600, "品川500あ5678");
        db.execute(u("UPDATE 顧客マスター SET FAX番号 = '03-1111-2223', 性別 = '男', 勤務先名 = '山田商店', 勤務先電話 = '03-5555-6666', "
                     "勤務先住所 = '港区芝5', Memo = '釣りが趣味', 請求残高 = 12345, 請求開始日 = 20250401, 請求先氏名 = '山田経理', "
                     "請求先郵便番号 = '105-0011', 請求先電話 = '03-7777-8888', 請求先住所 = '港区芝公園', 工賃単価 = 8500, "
                     "部品割引率 = 7.5 WHERE 顧客コード = 1"));
        db.execute(u("UPDATE 車両マスター SET 車名 = 'トヨタ', 愛称グレード = 'プリウス', 型式 = 'DAA-ZVW30', 車台番号 = 'ZVW30-1111111', "
                     "エンジン番号 = 'ENG-A', 陸運支局 = '品川', 使用者 = '山田太郎' WHERE ID = 11"));
        db.execute(u("UPDATE 顧客マスター SET 氏名 = NULL, 住所2 = NULL, 電話番号 = NULL, 携帯番号 = NULL, 締め日 = NULL, "
                     "敬称 = '殿', メール = 'b@example.jp', 紹介者氏名 = '紹介者B', 受付担当者 = '受付B', 整備担当者 = '整備B', "
                     "住所CD = 'B-1', 請求終了日 = 20261231 WHERE 顧客コード = 10"));
        db.execute(u("INSERT INTO 車両マスター (ID, 顧客コード, 車両番号, 車名) VALUES (31, 10, 7777, 'ポルシェ')"));
        db.execute(u("INSERT INTO D_任意保険 (顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 限定運転者) "
                     "VALUES (1, 11, 1, 1, 1, 0, 'A-1', '本人限定A')"));
        db.execute(u("INSERT INTO D_任意保険 (顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分) VALUES (10, 31, 1, 1, 1, 0)"));
    }
    void TearDown() override {
        insurance.reset();
        ConsoleTest::TearDown();
    }

    Console customerConsole() {
        QApplication::setActiveWindow(console.get());
        return {console.get(), console->customer, console->vehicle, console->cmdFkey[0]};
    }
    Console insuranceConsole() {
        console.reset();
        insurance = std::make_unique<frm任意保険顧客>();
        insurance->show();
        QApplication::setActiveWindow(insurance.get());
        return {insurance.get(), insurance->customer, insurance->vehicle, insurance->cmdFkey[0]};
    }
    // Every text the customer and vehicle halves show, list entries of the car lists included.
    static QStringList shown(const Console& c) {
        QStringList out;
        for (QWidget* w : c.form->findChildren<QWidget*>()) {
            if (auto* e = qobject_cast<QLineEdit*>(w)) out << e->text();
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) out << m->toPlainText();
            else if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
            else if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->objectName() == u("cmb愛称")) {
                for (int i = 0; i < cb->count(); ++i) out << cb->itemText(i);
            }
        }
        return out;
    }
    // "column=value" of every column of the rows found, one after the other.
    QStringList rows(const char* table, const char* where) {
        QStringList out;
        tavro::Recordset rs = folder->db().query(u("SELECT * FROM %1 WHERE %2").arg(u(table), u(where)));
        for (; !rs.eof(); rs.moveNext())
            for (const QString& column : folder->db().columns(u(table))) out << column + u'=' + rs[column].toString();
        return out;
    }
    static void expectNothingOfA(const QStringList& texts) {
        for (const QString& t : texts)
            for (const char* a : kOfA) EXPECT_FALSE(t.contains(u(a))) << t.toStdString() << " holds " << a;
    }
    void pickCustomerWith(const Console& c, int code) {
        registerPicker(u("KokyakuWindow"), [code] { g_PickCode = code; });
        c.form->findChild<QPushButton*>(u("Command2"))->click();
    }
    void pickVehicleWith(const Console& c, int id, int owner) {
        registerPicker(u("SyaryoWindows"), [id, owner] {
            g_PickSyaryoID = id;
            g_PickCode = owner;
        });
        c.form->findChild<QPushButton*>(u("Command1"))->click();
    }

    std::unique_ptr<frm任意保険顧客> insurance;
};

TEST_F(OwnRecord, BroughtInAfterAnotherTheConsolesShowAndStoreOnlyTheirOwnRecord) {
    struct Way {
        const char* label;
        bool insuranceConsole;
        std::function<void(const Console&, int code)> bring;
        bool vehicleOfB;  // B's car is on screen (else a new, unnamed one)
    };
    const Way ways[] = {
        {"customer picker", false, [this](const Console& c, int code) { pickCustomerWith(c, code); }, false},
        {"vehicle picker", false,
         [this](const Console& c, int code) { pickVehicleWith(c, code == 1 ? 11 : 31, code); }, true},
        {"typed name", false,
         [this](const Console& c, int code) {
             if (code == 1) return pickCustomerWith(c, 1);
             // The name box emptied and B's name typed, as the user does.
             QApplication::setActiveWindow(c.form);
             c.customer->Text1->setFocus();
             c.customer->Text1->clear();
             QTest::keyClick(c.customer->Text1, Qt::Key_Tab);
             c.customer->Text1->setFocus();
             tavro::test::typeText(c.customer->Text1, u("十番"));
             QTest::keyClick(c.customer->Text1, Qt::Key_Return);
         },
         false},
        {"insurance console, customer picker", true,
         [this](const Console& c, int code) { pickCustomerWith(c, code); }, false},
        {"insurance console, contract list", true,
         [this](const Console&, int code) {
             insurance->cmdFkey[3]->click();
             for (int r = 1; r < insurance->FGrid->rows(); ++r)
                 if (insurance->FGrid->textMatrix(r, 2) == (code == 1 ? u("山田太郎") : u("十番"))) insurance->FGrid->setRow(r);
             insurance->FGrid_DblClick();
         },
         true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.label);
        console = std::make_unique<frm整備顧客>();
        console->show();
        const Console c = way.insuranceConsole ? insuranceConsole() : customerConsole();
        way.bring(c, 1);
        ASSERT_EQ(c.customer->Text1->text(), u("山田太郎"));
        way.bring(c, 10);
        ASSERT_EQ(c.customer->Text1->text(), u("十番"));
        expectNothingOfA(shown(c));
        EXPECT_EQ(c.customer->Im請求開始日->value() == 20250401, false);

        folder->clearMsgBoxes();
        folder->answers({tavro::vbNo, tavro::vbNo});  // an unnamed new car is not stored
        c.f1->click();
        EXPECT_TRUE(folder->prompts().contains(u("データ登録・修正を完了しました。")) ||
                    !way.vehicleOfB) << folder->prompts().join(u'|').toStdString();
        const QStringList b = rows("顧客マスター", "顧客コード = 10");
        expectNothingOfA(b);
        for (const char* kept : {"敬称=殿", "メール=b@example.jp", "紹介者氏名=紹介者B", "受付担当者=受付B", "整備担当者=整備B",
                                 "住所CD=B-1", "請求終了日=20261231", "生年月日="})
            EXPECT_TRUE(b.contains(u(kept))) << kept;
        expectNothingOfA(rows("車両マスター", "顧客コード = 10"));
        expectNothingOfA(rows("D_任意保険", "顧客ID = 10"));
        if (way.vehicleOfB) EXPECT_TRUE(rows("車両マスター", "ID = 31").contains(u("車名=ポルシェ")));
        EXPECT_EQ(rows("D_任意保険", "顧客ID = 1").filter(u("証券番号=A-1")).size(), 1);

        // The rows as they were, for the next way.
        insurance.reset();
        console.reset();
        prepare();
    }
}

// The console saves the birthday it shows: boxes emptied clear the stored one (it does not come
// back), a part of a date keeps it.
TEST_F(OwnRecord, AnEmptiedBirthdayIsStoredEmptyAPartOfADateKeepsTheStoredOne) {
    struct Case {
        const char* label;
        std::vector<const char*> emptied;
        qint64 stored;
    } cases[] = {
        {"all three emptied", {"txt_SEIREKI", "txt_TUKI", "txt_HI"}, 0},
        {"the day emptied", {"txt_HI"}, 19700510},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Console con = customerConsole();
        pickCustomerWith(con, 1);
        ASSERT_EQ(con.customer->txt_SEIREKI->text(), u("1970"));
        for (const char* box : c.emptied) qobject_cast<QLineEdit*>(con.customer->field(u(box)))->clear();
        folder->answer(tavro::vbNo);  // no vehicle to store
        con.f1->click();
        EXPECT_EQ(customerColumn(1, "生年月日").toLongLong(), c.stored);
        pickCustomerWith(con, 1);
        EXPECT_EQ(con.customer->txt_SEIREKI->text(), c.stored ? u("1970") : QString());
        prepare();
    }
}

}  // namespace

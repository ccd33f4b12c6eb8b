#include "customer_fixture.h"
#include "editor_support.h"

#include "customers/customerwindows.h"
#include "customers/frmkokyaku.h"
#include "customers/kokyakuform.h"
#include "customers/kokyakuwindow.h"
#include "platform/clock.h"
#include "shell/windowregistry.h"
#include "support/imereplay.h"
#include "support/typing.h"

#include <QLabel>
#include <QPointer>

using namespace customers_test;
using editor_test::whenModal;
using tavro::vbYes;

namespace {

class SmallCustomerForm : public CustomerTest {
protected:
    void TearDown() override {
        if (form) form->close();
        QCoreApplication::processEvents();
        tavro::setFixedNow(QDateTime(QDate(2026, 4, 1), QTime(10, 0)));
        CustomerTest::TearDown();
    }
    // Opens the form by name, as the slip editor's "追加" does.
    Kokyaku* open() {
        tavro::registerCustomerWindows();
        const tavro::WindowEntry* entry = tavro::findWindow(u("Kokyaku"));
        EXPECT_NE(entry, nullptr);
        form = dynamic_cast<Kokyaku*>(entry->instance());
        form->show();
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
        return form;
    }
    // Types into a box as a user: focus it, replace its text, press Enter.
    void enter(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        tavro::test::typeText(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QVariantMap row(int code) {
        tavro::Recordset rs = folder->db().query(u("SELECT * FROM 顧客マスター WHERE 顧客コード = ?"), {code});
        QVariantMap m;
        if (rs.eof()) return m;
        for (const QString& f : rs.fieldNames()) m[f] = rs[f];
        return m;
    }
    qint64 codeShown() const { return form->KokyakuCode->text().toLongLong(); }

    QPointer<Kokyaku> form;
};

TEST_F(SmallCustomerForm, SavingOverAStoredCustomerKeepsItsOtherColumns) {
    folder->db().execute(u("UPDATE 顧客マスター SET KBN = 0, 性別 = '男', 勤務先名 = '山田製作所', Memo = '釣り', "
                           "請求先氏名 = '山田花子', 請求先住所 = '東京都', 工賃単価 = 8000, 部品割引率 = 5, "
                           "メール = 'a@example.jp', 請求開始日 = 20260101 WHERE 顧客コード = 1"));
    const QVariantMap before = row(1);
    Kokyaku* w = open();
    EXPECT_EQ(w->MaxSu->text(), u("10"));
    EXPECT_EQ(codeShown(), 11);

    enter(w->KokyakuCode, u("1"));
    EXPECT_TRUE(w->KokyakuName->hasFocus());
    EXPECT_EQ(w->KokyakuName->text(), u("山田太郎"));
    EXPECT_EQ(w->KokyakuName->cursorPosition(), 4);  // after the text
    EXPECT_EQ(w->Add2->text(), u("ﾊｲﾂ101"));
    EXPECT_EQ(w->Sdate->value(), 20260101);
    // The name typed anew through the input method: its reading follows it.
    w->KokyakuName->setFocus();
    w->KokyakuName->selectAll();
    QTest::keyClick(w->KokyakuName, Qt::Key_Backspace);
    tavro::test::compose(w->KokyakuName, {u("や"), u("やま"), u("やまだ"), u("やまだい"), u("やまだいち"), u("やまだいちろ"),
                                          u("やまだいちろう")}, u("山田一郎"));
    QTest::keyClick(w->KokyakuName, Qt::Key_Return);
    enter(w->Add2, QString());
    enter(w->ZanKin, u("15000"));
    EXPECT_TRUE(w->KokyakuName->hasFocus());  // the balance goes round to the name
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_TRUE(folder->prompts().isEmpty());

    const QVariantMap after = row(1);
    const QStringList kOwn{u("顧客名"), u("カナ呼び名"), u("郵便番号"), u("住所1"), u("住所2"), u("電話番号"),
                           u("FAX番号"), u("締め日"), u("請求開始日"), u("請求終了日"), u("請求残高")};
    EXPECT_EQ(after[u("請求開始日")].toInt(), 20260101);
    EXPECT_EQ(after[u("カナ呼び名")].toString(), u("ﾔﾏﾀﾞｲﾁﾛｳ"));
    EXPECT_EQ(after[u("顧客名")].toString(), u("山田一郎"));
    EXPECT_TRUE(after[u("住所2")].isNull());
    EXPECT_EQ(after[u("請求残高")].toInt(), 15000);
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (kOwn.contains(it.key())) continue;
        EXPECT_EQ(after[it.key()], it.value()) << it.key().toStdString();
    }
    EXPECT_EQ(codeShown(), 11);  // reset to the next code
    EXPECT_EQ(g_KokyakuCode, 11);
    EXPECT_TRUE(w->KokyakuName->text().isEmpty());
}

TEST_F(SmallCustomerForm, NewCodeInsertsAndRefusedSavesStoreNothing) {
    Kokyaku* w = open();
    enter(w->KokyakuName, u("  "));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(folder->prompts(), QStringList{u("顧客名が入力されていないので顧客登録・修正できません。")});
    folder->clearMsgBoxes();

    enter(w->KokyakuName, u("新井商店"));
    enter(w->Tel, u("03-9999-0000"));
    w->KokyakuCode->setText(u("0"));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(folder->prompts(), QStringList{u("顧客コードが正しくないので顧客登録・修正できません。")});
    EXPECT_EQ(w->KokyakuName->text(), u("新井商店"));  // the entry stays
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター"), 10);
    folder->clearMsgBoxes();

    // A failing write is reported and the entry stays.
    w->KokyakuCode->setText(u("11"));
    folder->db().execute(u("CREATE TRIGGER refuse BEFORE INSERT ON 顧客マスター BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].startsWith(u("顧客データ登録・修正できませんでした。")));
    EXPECT_EQ(w->Tel->text(), u("03-9999-0000"));
    EXPECT_EQ(codeShown(), 11);
    folder->db().execute(u("DROP TRIGGER refuse"));

    QTest::mouseClick(w->Command3, Qt::LeftButton);
    const QVariantMap r = row(11);
    EXPECT_EQ(r[u("顧客名")].toString(), u("新井商店"));
    EXPECT_EQ(r[u("電話番号")].toString(), u("03-9999-0000"));
    EXPECT_TRUE(r[u("カナ呼び名")].isNull());
    EXPECT_TRUE(r[u("氏名")].isNull());
    EXPECT_EQ(codeShown(), 12);
    EXPECT_EQ(w->MaxSu->text(), u("11"));
}

// A reading typed in hiragana or full-width katakana is stored in half-width katakana, as the
// customer editor stores it, so that the customer list's kana filters find the customer; a postal
// code typed as seven digits as every postal code is kept, "123-4567". Both when the box is left,
// and when the form saves while the box still has the focus.
TEST_F(SmallCustomerForm, AReadingAndAPostalCodeAreStoredInTheirKeptForms) {
    Kokyaku* w = open();
    const struct {
        QLineEdit* box;
        const char* column;
        const char *left, *leftKept, *focused, *focusedKept;
    } cases[] = {
        {w->Kana, "カナ呼び名", "さとうじどうしゃ", "ｻﾄｳｼﾞﾄﾞｳｼｬ", "スズキ", "ｽｽﾞｷ"},
        {w->Mail, "郵便番号", "１５０００４３", "150-0043", "0600001", "060-0001"},
    };
    int code = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        enter(w->KokyakuName, u("佐藤自動車"));
        enter(c.box, u(c.left));
        EXPECT_EQ(c.box->text(), u(c.leftKept));
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        EXPECT_EQ(row(code++)[u(c.column)].toString(), u(c.leftKept));

        enter(w->KokyakuName, u("鈴木商会"));
        c.box->setFocus();
        tavro::test::typeText(c.box, u(c.focused));
        w->Command3->click();
        EXPECT_EQ(row(code++)[u(c.column)].toString(), u(c.focusedKept));
    }
    EXPECT_TRUE(folder->prompts().isEmpty());
}

// A new customer typed as a clerk types it, with a real input method (recorded in this form): the
// name converted and confirmed by Enter, a click on 電話番号, ten digits, a click on 登録. The
// reading of the name is stored with it, in the width the customer list's kana rows search, and
// the telephone number laid out as the customer editor lays it out.
TEST_F(SmallCustomerForm, ANewCustomerKeepsTheReadingOfItsNameAndItsTelephoneLaidOut) {
    Kokyaku* w = open();
    w->KokyakuCode->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(codeShown(), 11);
    tavro::test::replayTyping(tavro::test::typedSteps(u("customer-typed-with-telephone.jsonl")), [&](const QString& name) {
        QWidget* clicked = w->findChild<QWidget*>(name);
        ASSERT_TRUE(clicked) << name.toStdString();
        tavro::test::clickThroughWindow(clicked);
    });
    const QVariantMap r = row(11);
    EXPECT_EQ(r[u("顧客名")].toString(), u("高橋次郎"));
    EXPECT_EQ(r[u("カナ呼び名")].toString(), u("ﾀｶﾊｼｼﾞﾛｳ"));
    EXPECT_EQ(r[u("電話番号")].toString(), u("031-234-5678"));  // ten digits, as the customer editor lays them out
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
}

TEST_F(SmallCustomerForm, ClosingDaysGiveNamesAndBillingDates) {
    struct Case {
        QDate today;
        const char* day;
        const char* name;
        qint32 start, end;  // -1: as they were (20260101, 20260131)
    } cases[] = {
        {{2023, 3, 10}, "20", " 20日締", 20230320, 20230420}, {{2023, 3, 25}, "20", " 20日締", 20230220, 20230320},
        {{2023, 12, 10}, "20", " 20日締", 20231220, 20240120}, {{2023, 12, 25}, "20", " 20日締", 20231120, 20231220},
        {{2023, 1, 25}, "20", " 20日締", 20221220, 20230120},  {{2023, 2, 10}, "29", " 29日締", 20230228, 20230329},
        {{2023, 3, 30}, "29", " 29日締", 20230228, 20230329},  {{2023, 5, 31}, "31", "", -1, -1},
        {{2023, 3, 10}, "30", "月末締", -1, -1},              {{2023, 3, 10}, "99", "随時", 20230310, 20230310},
    };
    for (const Case& c : cases) {
        tavro::setFixedNow(QDateTime(c.today, QTime(9, 0)));
        Kokyaku* w = open();
        w->Sdate->setValue(20260101);
        w->Edate->setValue(20260131);
        enter(w->Sime, u(c.day));
        EXPECT_EQ(w->SimeMei->text(), u(c.name)) << c.day << " " << c.today.toString().toStdString();
        EXPECT_EQ(w->Sdate->value(), c.start < 0 ? 20260101 : c.start) << c.day << " " << c.today.toString().toStdString();
        EXPECT_EQ(w->Edate->value(), c.end < 0 ? 20260131 : c.end) << c.day << " " << c.today.toString().toStdString();
        w->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(SmallCustomerForm, ResetsTakeTheNextCodeAndADeletedCodeNeverReturns) {
    Kokyaku* w = open();
    EXPECT_EQ(codeShown(), 11);
    enter(w->KokyakuCode, u("10"));
    EXPECT_EQ(w->KokyakuName->text(), u("十番"));
    folder->answer(vbYes);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(folder->prompts(), QStringList{u("顧客と顧客保有車輌全部を削除しますか？\r\n\r\n顧客コード 10　十番")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = 10"), 0);
    EXPECT_EQ(codeShown(), 11);  // not 10 again
    EXPECT_TRUE(w->KokyakuCode->hasFocus());

    enter(w->KokyakuName, u("途中"));
    QTest::mouseClick(w->Command6, Qt::LeftButton);  // 新規
    EXPECT_EQ(codeShown(), 11);
    EXPECT_TRUE(w->KokyakuName->text().isEmpty());
    enter(w->KokyakuName, u("途中"));
    QTest::mouseClick(w->Command5, Qt::LeftButton);  // 中止
    EXPECT_EQ(codeShown(), 11);
    EXPECT_EQ(g_KokyakuCode, 11);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター"), 9);

    // A declined delete changes nothing.
    enter(w->KokyakuCode, u("3"));
    folder->answer(tavro::vbNo);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = 3"), 1);
    EXPECT_TRUE(w->KokyakuName->hasFocus());
}

TEST_F(SmallCustomerForm, LoadingBAfterAShowsOnlyBAndThePickerLoadsItsPick) {
    Kokyaku* w = open();
    enter(w->KokyakuCode, u("1"));
    EXPECT_EQ(w->Add2->text(), u("ﾊｲﾂ101"));
    EXPECT_EQ(w->SimeMei->text(), u(""));  // 31: no name
    enter(w->KokyakuCode, u("3"));
    EXPECT_EQ(w->KokyakuName->text(), u("加藤一郎"));
    EXPECT_EQ(w->Add2->text(), u(""));
    EXPECT_EQ(w->SimeMei->text(), u(" 20日締"));

    // ▼: the picker's first entry by reading is customer 8.
    whenModal<KokyakuWindow>([](KokyakuWindow* p) { p->pickRow(0); });
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    EXPECT_EQ(codeShown(), 8);
    EXPECT_EQ(w->KokyakuName->text(), u("ウィリアムズ"));
    EXPECT_EQ(w->Add2->text(), u(""));
}

TEST(SmallCustomerFormEmpty, EmptyTableShowsZeroAndOpensNoPicker) {
    tavro::test::ProgramFolder pf;
    ASSERT_TRUE(pf.ok());
    auto* w = new Kokyaku();
    w->show();
    EXPECT_EQ(w->MaxSu->text(), u("0"));
    EXPECT_EQ(w->KokyakuCode->text(), u("1"));
    QTest::mouseClick(w->Command4, Qt::LeftButton);  // returns at once: a picker would wait here
    EXPECT_EQ(g_PickCode, 1);
    w->close();
    QCoreApplication::processEvents();
}

}  // namespace

// The optional-insurance console used as a shop does: a customer, a vehicle and its contract
// typed and stored with F1, the contracts listed with F4 and opened from the list, vehicles
// switched, a failed write retried, the dictionaries that learn typed names, the rate picker.
#include "consoles/frmninihoken.h"

#include "consoles/hokendict.h"
#include "consoles/ninihokenrecord.h"
#include "consoles/console_fixture.h"
#include "customers/customer_fixture.h"
#include "customers/customerwindows.h"
#include "platform/grid.h"
#include "shell/frmmdi.h"
#include "shell/windowregistry.h"
#include "support/typing.h"
#include "support/imereplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSqlTableModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

using console_test::registerPicker;
using customers_test::CustomerTest;
using customers_test::u;

namespace {

class InsuranceConsoleTest : public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        open();
    }
    void TearDown() override {
        form.reset();
        CustomerTest::TearDown();
    }
    void open() {
        form = std::make_unique<frm任意保険顧客>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    void type(QWidget* w, const QString& text) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        if (auto* cb = qobject_cast<QComboBox*>(w)) cb->setEditText({});
        tavro::test::typeText(w, text);
    }
    QLineEdit* box(const char* name) const { return form->line(u(name)); }
    QVariant contractColumn(const char* column, const char* where, const QVariantList& binds = {}) {
        return folder->db().scalar(u("SELECT %1 FROM D_任意保険 WHERE %2").arg(u(column), u(where)), binds);
    }
    // The grid row of the list whose hidden key is the contract ID.
    int listRowOf(int id) const {
        for (int r = 1; r < form->FGrid->rows(); ++r)
            if (form->FGrid->textMatrix(r, 21).toInt() == id) return r;
        return -1;
    }
    void openFromList(int id) {
        form->cmdFkey[3]->click();
        const int row = listRowOf(id);
        ASSERT_GT(row, 0);
        form->FGrid->setRow(row);
        form->FGrid_DblClick();
    }
    void insertContract(int customer, int vehicle, const char* policy, const char* end = "20270401", int changed = 0) {
        folder->db().execute(u("INSERT INTO D_任意保険 (顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 保険期間T, "
                               "保険種類, 保険料, 変更) VALUES (?, ?, 1, 0, 1, 1, ?, ?, '一般', '52,000', ?)"),
                             {customer, vehicle, u(policy), u(end), changed});
    }

    std::unique_ptr<frm任意保険顧客> form;
};

TEST_F(InsuranceConsoleTest, TypedCustomerVehicleAndContractAreStoredTogether) {
    auto* c = form->customer;
    type(c->Text1, u("大原自動車"));
    type(box("txt登録番号"), u("品川500あ1234"));
    type(form->Text10, u("P-001"));
    form->ImDate2[1]->setFocus();
    tavro::test::typeText(form->ImDate2[1], u("20240229"));
    form->Text10->setFocus();  // leaving the period start sets the end
    EXPECT_EQ(form->ImDate2[2]->value(), 20250228);
    type(form->text14(3), u("52000"));
    form->Text10->setFocus();
    EXPECT_EQ(form->text14(3)->text(), u("52,000"));
    type(form->text14(1), u("a5"));
    EXPECT_EQ(form->text14(1)->text(), u("A5"));
    type(form->Text11[1], u("２"));
    form->Text11[2]->clear();
    form->memo14(7)->setPlainText(u("弁護士費用\n個人賠償"));
    form->Check2[1]->setChecked(false);
    form->Option1[1]->setChecked(true);
    form->Cmb4[3]->setCurrentIndex(1);

    EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険"), 0);
    QTest::keyClick(form.get(), Qt::Key_F1);  // the key of "F1：登録", as its button
    EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
    EXPECT_EQ(c->im_NO->text(), u("12"));
    EXPECT_TRUE(form->Text10->text().isEmpty());
    EXPECT_EQ(form->Text11[1]->text(), u("0"));
    // The form empties whole: the covers, the vehicle class and the age marks as a new card shows
    // them, not as the contract stored.
    EXPECT_TRUE(form->Check2[1]->isChecked());
    EXPECT_TRUE(form->Option1[0]->isChecked());
    EXPECT_EQ(form->Cmb4[3]->currentText(), u("×"));

    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = 11"), 1);
    EXPECT_EQ(folder->db().scalar(u("SELECT 登録番号 FROM 車両マスター WHERE ID = 22")).toString(), u("品川500あ1234"));
    EXPECT_EQ(folder->db().scalar(u("SELECT 車両番号 FROM 車両マスター WHERE ID = 22")).toInt(), 1234);
    const char* row = "顧客ID = 11 AND 車両ID = 22";
    EXPECT_EQ(contractColumn("証券番号", row).toString(), u("P-001"));
    EXPECT_EQ(contractColumn("保険期間F", row).toString(), u("20240229"));
    EXPECT_EQ(contractColumn("保険期間T", row).toString(), u("20250228"));
    EXPECT_TRUE(contractColumn("契約日", row).isNull());
    EXPECT_EQ(contractColumn("保険料", row).toString(), u("52,000"));
    EXPECT_EQ(contractColumn("料率車両", row).toString(), u("A5"));
    EXPECT_EQ(contractColumn("前事故B", row).toDouble(), 2.0);
    EXPECT_EQ(contractColumn("前事故C", row).toDouble(), 0.0);
    EXPECT_EQ(contractColumn("前契約", row).toString(), u("有"));
    EXPECT_EQ(contractColumn("特約", row).toString(), u("弁護士費用\r\n個人賠償"));
    EXPECT_EQ(contractColumn("契約対人", row).toInt(), 1);
    EXPECT_EQ(contractColumn("契約対物", row).toInt(), 0);
    EXPECT_EQ(contractColumn("車両区分", row).toInt(), 1);
    EXPECT_EQ(contractColumn("運転年齢配偶者20", row).toString(), u("×"));
    EXPECT_EQ(contractColumn("運転年齢配偶者30", row).toString(), u("○"));
    EXPECT_TRUE(contractColumn("補償対象氏名", row).isNull());
    EXPECT_EQ(contractColumn("変更", row).toInt(), 0);
}

TEST_F(InsuranceConsoleTest, PeriodEndIsOneCalendarYearLater) {
    struct Case {
        qint32 start, end;
    } cases[] = {{20240229, 20250228}, {20230401, 20240401}, {20241231, 20251231}, {0, 0}, {20230230, 0}};
    for (const Case& k : cases) EXPECT_EQ(tavro::consoles::periodEnd(k.start), k.end) << k.start;
}

// The end of the period the console put in, clicked into at its end and typed over with a whole
// date: the date typed is the end, nothing is refused, and what is typed next goes where the clerk
// clicks.
TEST_F(InsuranceConsoleTest, ADateTypedAtTheEndOfTheEndPutInReplacesIt) {
    tavro::EraDateBox* start = form->ImDate2[1];
    tavro::EraDateBox* end = form->ImDate2[2];
    start->setFocus(Qt::MouseFocusReason);
    tavro::test::typeText(start, u("R8/12/13"));
    QTest::keyClick(start, Qt::Key_Tab);
    ASSERT_EQ(end->value(), 20271213);
    QLineEdit* premium = form->text14(3);
    premium->setFocus(Qt::MouseFocusReason);
    folder->clearMsgBoxes();
    // A click past the end of the date shown.
    tavro::test::clickThroughWindow(end, QPoint(end->width() - 4, end->height() / 2));
    ASSERT_TRUE(end->hasFocus());
    tavro::test::typeText(end, u("R9/12/13"));
    tavro::test::clickThroughWindow(premium);
    tavro::test::typeText(premium, u("77777"));
    EXPECT_EQ(folder->prompts(), QStringList{});
    EXPECT_EQ(end->value(), 20271213);
    EXPECT_EQ(premium->text(), u("77777"));

    // Typed at the end of a date the clerk is still typing, the key goes on it.
    end->setFocus(Qt::MouseFocusReason);
    end->selectAll();
    tavro::test::typeText(end, u("R9/12/1"));
    tavro::test::typeText(end, u("5"));
    QTest::keyClick(end, Qt::Key_Tab);
    EXPECT_EQ(end->value(), 20271215);
    EXPECT_EQ(folder->prompts(), QStringList{});
}

// Two vehicles with two contracts: whichever way a vehicle comes on screen, F1 stores the values
// shown into that vehicle's own contract.
TEST_F(InsuranceConsoleTest, SwitchingBetweenTwoContractsKeepsEachRowItsOwn) {
    insertContract(1, 11, "A-111");
    insertContract(1, 12, "");  // B: no policy number, kind and premium stored
    folder->db().execute(u("UPDATE D_任意保険 SET 証券番号 = NULL, 保険種類 = NULL WHERE 車両ID = 12"));
    const int idA = contractColumn("ID", "車両ID = 11").toInt();
    const int idB = contractColumn("ID", "車両ID = 12").toInt();

    openFromList(idA);
    EXPECT_EQ(form->customer->Text1->text(), u("山田太郎"));
    EXPECT_EQ(form->Text10->text(), u("A-111"));
    EXPECT_EQ(form->Combo1->currentText(), u("一般"));
    EXPECT_FALSE(form->Check2[1]->isChecked());
    EXPECT_TRUE(form->Option1[1]->isChecked());
    EXPECT_EQ(box("txt登録番号")->text(), u("5678"));
    EXPECT_FALSE(form->SSPanel9->isVisible());

    // B after A: nothing of A's stays on screen.
    openFromList(idB);
    EXPECT_EQ(form->lblSno->text(), u("12"));
    EXPECT_TRUE(form->Text10->text().isEmpty());
    EXPECT_TRUE(form->Combo1->currentText().isEmpty());
    type(form->Text12[0], u("山田花子"));
    form->cmdFkey[0]->click();
    EXPECT_EQ(contractColumn("証券番号", "ID = ?", {idA}).toString(), u("A-111"));
    EXPECT_TRUE(contractColumn("証券番号", "ID = ?", {idB}).isNull());
    EXPECT_TRUE(contractColumn("補償対象氏名", "ID = ?", {idA}).isNull());
    EXPECT_EQ(contractColumn("補償対象氏名", "ID = ?", {idB}).toString(), u("山田花子"));

    // The vehicle picker brings the contract of the vehicle picked: vehicle 11 brings contract A
    // (the P-9 typed over B given up on Yes), vehicle 21 without a contract a new one; F1 stores
    // what is shown into the contract of the vehicle shown, which makes vehicle 21 a contract of
    // its own.
    type(form->Text10, u("P-9"));
    registerPicker(u("SyaryoWindows"), [] {
        g_PickSyaryoID = 11;
        g_PickCode = 1;
    });
    folder->answers({tavro::vbYes});
    form->Command1->click();
    EXPECT_EQ(form->Text10->text(), u("A-111"));
    registerPicker(u("SyaryoWindows"), [] {
        g_PickSyaryoID = 21;
        g_PickCode = 2;
    });
    form->Command1->click();
    EXPECT_EQ(form->customer->Text1->text(), u("（株）山本商会"));
    EXPECT_EQ(form->Text10->text(), QString());
    type(form->Text10, u("C-333"));
    form->cmdFkey[0]->click();
    EXPECT_EQ(contractColumn("証券番号", "ID = ?", {idA}).toString(), u("A-111"));
    EXPECT_EQ(contractColumn("証券番号", "顧客ID = 2 AND 車両ID = 21").toString(), u("C-333"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), 3);

    // Emptied fields are stored empty and stay empty at the next reading; F1 says it is done.
    folder->db().execute(u("UPDATE D_任意保険 SET 限定運転者 = '本人のみ', 臨時運転者 = 'あり', 契約日 = '20260401' WHERE ID = ?"),
                         {idA});
    openFromList(idA);
    EXPECT_EQ(form->Text13[0]->text(), u("本人のみ"));
    EXPECT_EQ(form->ImDate2[0]->value(), 20260401);
    form->Text10->clear();
    form->Text13[0]->clear();
    form->Text13[1]->clear();
    form->ImDate2[0]->setValue(0);
    folder->clearMsgBoxes();
    form->cmdFkey[0]->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
    for (const char* column : {"証券番号", "限定運転者", "臨時運転者", "契約日"})
        EXPECT_TRUE(contractColumn(column, "ID = ?", {idA}).isNull()) << column;
    EXPECT_EQ(contractColumn("保険種類", "ID = ?", {idA}).toString(), u("一般"));  // not emptied: kept
    openFromList(idA);
    EXPECT_TRUE(form->Text10->text().isEmpty());
    EXPECT_TRUE(form->Text13[0]->text().isEmpty());
    EXPECT_EQ(form->ImDate2[0]->value(), 0);
}

// A contract read shows its own values only: B's age marks, stored Null, show neither A's "○"
// nor "×", and F1 leaves them Null.
TEST_F(InsuranceConsoleTest, ContractBAfterContractAShowsNoneOfAsAgeMarks) {
    insertContract(1, 11, "A-111");
    insertContract(1, 12, "B-222");
    folder->db().execute(u("UPDATE D_任意保険 SET 運転年齢配偶者30 = '○', 運転年齢子供2125 = '○', 運転年齢以外20 = '×', 前契約 = '無' "
                           "WHERE 車両ID = 11"));
    const int idA = contractColumn("ID", "車両ID = 11").toInt();
    const int idB = contractColumn("ID", "車両ID = 12").toInt();

    openFromList(idA);
    EXPECT_EQ(form->Cmb4[3]->currentText(), u("○"));
    EXPECT_EQ(form->Cmb4[5]->currentText(), u("○"));
    EXPECT_EQ(form->Cmb4[8]->currentText(), u("×"));
    EXPECT_EQ(form->Cmb前契約->currentText(), u("無"));

    openFromList(idB);
    for (QComboBox* mark : form->Cmb4) EXPECT_EQ(mark->currentIndex(), -1) << mark->objectName().toStdString();
    EXPECT_TRUE(form->Cmb前契約->currentText().isEmpty());
    form->cmdFkey[0]->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
    for (const char* column : {"運転年齢配偶者20", "運転年齢配偶者30", "運転年齢子供2125", "運転年齢以外20", "前契約"})
        EXPECT_TRUE(contractColumn(column, "ID = ?", {idB}).isNull()) << column;
    EXPECT_EQ(contractColumn("運転年齢配偶者30", "ID = ?", {idA}).toString(), u("○"));

    // The vehicle picker brings the vehicle's own contract, its marks with it.
    registerPicker(u("SyaryoWindows"), [] {
        g_PickSyaryoID = 11;
        g_PickCode = 1;
    });
    form->Command1->click();
    EXPECT_EQ(form->Text10->text(), u("A-111"));
    EXPECT_EQ(form->Cmb4[3]->currentText(), u("○"));
}

// The whole plate box: its serial number has four digits at most, refused beyond them as the
// vehicle form refuses it; the customer half's numbers likewise.
TEST_F(InsuranceConsoleTest, NumbersAtAndBeyondTheirFields) {
    const struct {
        const char* plate;
        const char* discount;
        const char* refused;  // "" when stored
        int serial;
    } cases[] = {
        {"品川500あ9999", "", "", 9999},
        {"品川500あ12345", "", "登録番号", 0},
        {"品川500あ32768", "", "登録番号", 0},
        {"品川500あ99999", "", "登録番号", 0},
        {"品川500あ1234", "101", "部品割引率", 0},
        {"品川500あ99999", "101", "部品割引率」「登録番号", 0},
        {"品川500あ1234", "１０", "", 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plate);
        const int vehicles = count("SELECT COUNT(*) FROM 車両マスター");
        type(form->customer->Text1, u("範囲次郎"));
        type(box("txt登録番号"), u(c.plate));
        form->customer->txt割引率->setText(u(c.discount));
        folder->clearMsgBoxes();
        form->cmdFkey[0]->click();
        if (*c.refused) {
            EXPECT_EQ(folder->prompts(), QStringList{u("「%1」の数値が範囲外のため登録できません。").arg(u(c.refused))});
            EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), vehicles);
            EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客名 = ?", {u("範囲次郎")}), 0);
            EXPECT_EQ(box("txt登録番号")->text(), u(c.plate));  // the screen stays for a correction
        } else {
            EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
            const QVariant id = folder->db().scalar(u("SELECT MAX(ID) FROM 車両マスター"));
            EXPECT_EQ(folder->db().scalar(u("SELECT 車両番号 FROM 車両マスター WHERE ID = ?"), {id}).toInt(), c.serial);
            EXPECT_EQ(folder->db().scalar(u("SELECT 登録番号 FROM 車両マスター WHERE ID = ?"), {id}).toString(),
                      u("品川500あ%1").arg(c.serial));
            folder->db().execute(u("DELETE FROM 顧客マスター WHERE 顧客名 = ?"), {u("範囲次郎")});
        }
    }
}

// A stored plate shows joined in the one box; passed through (by Tab and by Enter), F1 stores the
// parts it came with, also a plate without an office or a kana letter. A typed plate that does
// not split into its parts is refused, naming the box, and nothing changes.
TEST_F(InsuranceConsoleTest, APlatePassedThroughKeepsItsPartsAndOneThatDoesNotSplitIsRefused) {
    auto& db = folder->db();
    const QString parts = u("SELECT COALESCE(TRIM(陸運支局), '') || '/' || COALESCE(TRIM(数字), '') || '/' || "
                            "COALESCE(TRIM(かな), '') || '/' || 車両番号 || '/' || COALESCE(登録番号, '') FROM 車両マスター WHERE ID = 11");
    registerPicker(u("SyaryoWindows"), [] {
        g_PickSyaryoID = 11;
        g_PickCode = 1;
    });
    const struct {
        const char *office, *classNo, *kana;
        int serial;
        const char *plate, *shown;
    } stored[] = {
        {"", "", "", 4321, "", "4321"},
        {"品川", "500", "", 777, "品川500777", "品川500777"},
        {"", "500", "あ", 12, "", "500あ12"},
        {"品川", "500", "あ", 1234, "品川500あ1234", "品川500あ1234"},
    };
    for (const auto& k : stored)
        for (int key : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(k.shown);
            db.execute(u("UPDATE 車両マスター SET 陸運支局 = ?, 数字 = ?, かな = ?, 車両番号 = ?, 登録番号 = ? WHERE ID = 11"),
                       {u(k.office), u(k.classNo), u(k.kana), k.serial, u(k.plate)});
            const QString before = db.scalar(parts).toString();
            form->Command1->click();
            QLineEdit* plate = box("txt登録番号");
            EXPECT_EQ(plate->text(), u(k.shown));
            plate->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(plate, Qt::Key(key));
            folder->clearMsgBoxes();
            form->cmdFkey[0]->click();
            EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
            EXPECT_EQ(db.scalar(parts).toString(), before);
        }

    // Typed: a text whose digits no kana letter tells apart, or with a character no part holds.
    for (const char* typed : {"4321", "品川500777", "品川500あ1-234", "品川500あい12"}) {
        SCOPED_TRACE(typed);
        const QString before = db.scalar(parts).toString();
        form->Command1->click();
        type(box("txt登録番号"), u(typed));
        folder->clearMsgBoxes();
        form->cmdFkey[0]->click();
        EXPECT_EQ(folder->prompts(),
                  QStringList{u("「登録番号」の「%1」は陸運支局・分類番号・かな・番号に分けられないため登録できません。").arg(u(typed))});
        EXPECT_EQ(db.scalar(parts).toString(), before);
        EXPECT_EQ(box("txt登録番号")->text(), u(typed));  // the screen stays for a correction
    }
    // Blanks between the parts are no hindrance, nor the hyphen of a serial written the usual
    // way, its four digits parted in two.
    const struct {
        const char *typed, *stored;
    } split[] = {{"足立 300 さ 88", "足立/300/さ/88/足立300さ88"}, {"品川500さ12-34", "品川/500/さ/1234/品川500さ1234"}};
    for (const auto& k : split) {
        SCOPED_TRACE(k.typed);
        form->Command1->click();
        type(box("txt登録番号"), u(k.typed));
        folder->clearMsgBoxes();
        form->cmdFkey[0]->click();
        EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
        EXPECT_EQ(db.scalar(parts).toString(), u(k.stored));
    }
}

// A contract brought in keeps what it stores while the clerk only passes through its boxes: the
// vehicle user and the billing party differ from the customer, the period is half a year, the
// kind of insurance is no longer in its dictionary. F1 stores it as it was.
TEST_F(InsuranceConsoleTest, AContractPassedThroughIsStoredAsItWas) {
    insertContract(1, 11, "A-111", "20261001");
    const int id = contractColumn("ID", "車両ID = 11").toInt();
    auto& db = folder->db();
    db.execute(u("UPDATE D_任意保険 SET 保険期間F = '20260401' WHERE ID = ?"), {id});
    db.execute(u("UPDATE 車両マスター SET 使用者 = '山田花子', 使用者住所 = '大阪市北区' WHERE ID = 11"));
    db.execute(u("UPDATE 顧客マスター SET 請求先氏名 = '山田商事', 請求先電話 = '06-1111-2222', 請求先郵便番号 = '530-0001', "
                 "請求先住所 = '大阪市北区梅田' WHERE 顧客コード = 1"));
    auto storedValues = [&] {
        return QStringList{contractColumn("保険期間T", "ID = ?", {id}).toString(),
                           contractColumn("保険種類", "ID = ?", {id}).toString(),
                           db.scalar(u("SELECT 使用者 || '/' || 使用者住所 FROM 車両マスター WHERE ID = 11")).toString(),
                           db.scalar(u("SELECT 請求先氏名 || '/' || 請求先電話 || '/' || 請求先郵便番号 || '/' || 請求先住所 "
                                       "FROM 顧客マスター WHERE 顧客コード = 1"))
                               .toString()};
    };
    const QStringList before = storedValues();
    openFromList(id);
    auto* c = form->customer;
    for (QWidget* w : std::initializer_list<QWidget*>{c->Text1, c->TEL1, c->YUBIN2, c->Text4, form->ImDate2[1], form->Combo1,
                                                      form->Combo2, form->Combo3[0]}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->setFocus(Qt::MouseFocusReason);
        form->Text10->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
    }
    EXPECT_EQ(form->ImDate2[2]->value(), 20261001);
    form->cmdFkey[0]->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
    EXPECT_EQ(storedValues(), before);

    // A start typed anew is a change: the end follows it.
    openFromList(id);
    type(form->ImDate2[1], u("20260501"));
    form->Text10->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(form->ImDate2[2]->value(), 20270501);
}

TEST_F(InsuranceConsoleTest, ListShowsCurrentContractsInReadingOrder) {
    insertContract(2, 21, "B", "20270401");         // ﾔﾏﾓﾄ…
    insertContract(1, 12, "A", "20260315");         // ﾔﾏﾀﾞ…
    insertContract(1, 11, "hidden", "20260101", 1);  // 変更 ≠ 0
    insertContract(99, 11, "no customer");           // customer gone
    folder->db().execute(u("UPDATE 車両マスター SET 愛称グレード = 'カローラ' WHERE ID = 21"));
    folder->db().execute(u("UPDATE 車両マスター SET 初年度登録日 = 20150400 WHERE ID = 21"));

    form->cmdFkey[3]->click();
    tavro::Grid* g = form->FGrid;
    EXPECT_TRUE(form->SSPanel9->isVisible());
    ASSERT_EQ(g->rows(), 3);
    EXPECT_EQ(g->cols(), 23);
    EXPECT_EQ(g->textMatrix(0, 1), u("保険満了日"));
    EXPECT_TRUE(g->colHidden(20) && g->colHidden(21) && g->colHidden(22));
    EXPECT_EQ(g->textMatrix(1, 2), u("山田太郎"));
    EXPECT_EQ(g->textMatrix(1, 1), u("R08/03/15"));
    EXPECT_EQ(g->textMatrix(1, 4), QString());  // car name without a grade
    EXPECT_EQ(g->textMatrix(1, 9), QString());  // no first registration
    EXPECT_EQ(g->textMatrix(2, 2), u("（株）山本商会"));
    EXPECT_EQ(g->textMatrix(2, 4), u("ﾄﾖﾀ カローラ"));
    EXPECT_EQ(g->textMatrix(2, 9), u("H27/04"));
    EXPECT_EQ(g->textMatrix(2, 10), u("R01/05/01"));
    EXPECT_EQ(g->textMatrix(2, 11), u("有り"));
    EXPECT_EQ(g->textMatrix(2, 12), u("無し"));
    EXPECT_EQ(g->textMatrix(2, 14), u("エコカー"));
    EXPECT_EQ(g->textMatrix(2, 16), u("52,000"));
    EXPECT_EQ(g->textMatrix(2, 0), g->textMatrix(2, 21));

    // The caption row opens nothing; "ｷｬﾝｾﾙ" hides the list.
    g->setRow(0);
    form->FGrid_DblClick();
    EXPECT_FALSE(form->SSPanel9->isVisible());
    EXPECT_TRUE(form->customer->Text1->text().isEmpty());
    form->cmdFkey[3]->click();
    form->Command8->click();
    EXPECT_FALSE(form->SSPanel9->isVisible());

    // A row made outside the system with a Null cover is not opened: its error box, nothing shown.
    folder->db().execute(u("UPDATE D_任意保険 SET 契約対人 = NULL WHERE 証券番号 = 'A'"));
    folder->clearMsgBoxes();
    openFromList(contractColumn("ID", "証券番号 = 'A'").toInt());
    EXPECT_EQ(folder->prompts(), QStringList{u("pf_任意保険Get_Err:データ登録ができません")});
    EXPECT_TRUE(form->customer->Text1->text().isEmpty());

    // With no contract the list keeps its caption row only.
    folder->db().execute(u("DELETE FROM D_任意保険"));
    form->cmdFkey[3]->click();
    EXPECT_EQ(g->rows(), 1);
    EXPECT_TRUE(form->SSPanel9->isVisible());
}

// A contract shown, another customer picked and F1: the vehicle moves to that customer only on
// Yes to the question that names its contracts, and its contracts move with it, so that the list
// lists it, opens it and its delete reaches it. No, and Enter (its default), move nothing.
TEST_F(InsuranceConsoleTest, AVehicleMovedToAnotherCustomerTakesItsContractsAlong) {
    insertContract(1, 11, "P-5");
    insertContract(1, 11, "");  // an older contract of the same vehicle, without a policy number
    const int id = contractColumn("ID", "証券番号 = 'P-5'").toInt();
    const int older = contractColumn("ID", "証券番号 = ''").toInt();
    auto owners = [&] {
        return QStringList{folder->db().scalar(u("SELECT 顧客コード FROM 車両マスター WHERE ID = 11")).toString(),
                           contractColumn("顧客ID", "ID = ?", {id}).toString(), contractColumn("顧客ID", "ID = ?", {older}).toString(),
                           contractColumn("COUNT(*)", "1 = 1").toString()};
    };
    for (int answer : {tavro::test::ProgramFolder::kEnter, tavro::vbNo, tavro::vbYes}) {
        SCOPED_TRACE(answer == tavro::vbYes ? "Yes" : answer == tavro::vbNo ? "No" : "Enter");
        ASSERT_NO_FATAL_FAILURE(openFromList(id));
        registerPicker(u("KokyakuWindow"), [] { g_PickCode = 2; });
        form->Command2->click();
        folder->clearMsgBoxes();
        folder->answer(answer);
        form->cmdFkey[0]->click();
        ASSERT_FALSE(folder->prompts().isEmpty());
        EXPECT_TRUE(folder->prompts()[0].contains(u("移しますか")) &&
                    folder->prompts()[0].contains(u("任意保険の契約（証券番号 P-5、契約ID %1）も一緒に移ります。").arg(older)))
            << folder->prompts()[0].toStdString();
        if (answer != tavro::vbYes) EXPECT_EQ(owners(), (QStringList{u("1"), u("1"), u("1"), u("2")}));
    }
    // Moved with the vehicle, and F1's contract written into the moved one, not beside it.
    EXPECT_EQ(owners(), (QStringList{u("2"), u("2"), u("2"), u("2")}));
    form->cmdFkey[3]->click();
    const int row = listRowOf(id);
    ASSERT_GT(row, 0);
    EXPECT_EQ(form->FGrid->textMatrix(row, 2), u("（株）山本商会"));
    EXPECT_GT(listRowOf(older), 0);
    ASSERT_NO_FATAL_FAILURE(openFromList(id));
    EXPECT_EQ(form->customer->Text1->text(), u("（株）山本商会"));
    folder->answer(tavro::vbYes);
    form->Command3->click();
    EXPECT_EQ(contractColumn("COUNT(*)", "ID = ?", {id}).toInt(), 0);
}

// A write that fails is retried: the stored customer and the stored vehicle are updated, never
// added a second time. Once the customer is stored the card takes the next customer code, saying
// what was not stored; what was not stored stays, for the customer brought back by 顧客参照.
TEST_F(InsuranceConsoleTest, AFailedWriteAndItsRetryLeaveOneCustomerAndOneVehicle) {
    auto* c = form->customer;
    type(c->Text1, u("再試行商店"));
    type(box("txt登録番号"), u("足立300さ77"));
    type(form->Text10, u("R-1"));

    // Another window stores a vehicle first: this one is stored under the next free ID, not the
    // one shown. The contract cannot be written: its own box, then what was stored.
    customers_test::addVehicle(folder->db(), 22, 5, 4321, 0, 0, "他の窓");
    folder->db().execute(u("CREATE TRIGGER refuse BEFORE INSERT ON D_任意保険 BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    form->cmdFkey[0]->click();
    EXPECT_EQ(folder->prompts(), (QStringList{u("pf_任意保険Add_Err:データ登録ができません"),
                                              u("顧客・車両データは登録しました。\r\n契約データは登録できませんでした。")}));
    EXPECT_EQ(c->Text1->text(), QString());
    EXPECT_EQ(c->im_NO->text(), u("12"));
    EXPECT_EQ(form->Text10->text(), u("R-1"));
    EXPECT_EQ(form->lblSno->text(), u("23"));

    folder->db().execute(u("DROP TRIGGER refuse"));
    registerPicker(u("KokyakuWindow"), [] { g_PickCode = 11; });
    form->Command2->click();
    folder->clearMsgBoxes();
    form->cmdFkey[0]->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客名 = ?", {u("再試行商店")}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = 11"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険 WHERE 顧客ID = 11 AND 車両ID = 23"), 1);

    // The vehicle cannot be written: the customer is stored once, the car stays for it.
    QApplication::setActiveWindow(form.get());
    type(c->Text1, u("二度目商店"));
    type(box("txt登録番号"), u("足立300さ88"));
    ASSERT_EQ(box("txt_使用氏名(10)")->text(), u("二度目商店"));  // the name left is the car's user's too
    folder->db().execute(u("CREATE TRIGGER refuse BEFORE INSERT ON 車両マスター BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    folder->clearMsgBoxes();
    form->cmdFkey[0]->click();
    EXPECT_EQ(folder->prompts(), (QStringList{u("pf_整備車両Add_Err:データ登録ができません"),
                                              u("顧客データは登録しました。\r\n車両データ登録・修正できませんでした。")}));
    EXPECT_EQ(c->im_NO->text(), u("13"));
    EXPECT_EQ(box("txt登録番号")->text(), u("足立300さ88"));
    // The user's name copied from the customer stored goes with it, not to the next customer's car.
    EXPECT_EQ(box("txt_使用氏名(10)")->text(), QString());
    folder->db().execute(u("DROP TRIGGER refuse"));
    registerPicker(u("KokyakuWindow"), [] { g_PickCode = 12; });
    form->Command2->click();
    form->cmdFkey[0]->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客名 = ?", {u("二度目商店")}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = 12"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険 WHERE 顧客ID = 12"), 0);  // no contract typed for it
}

// A customer with no car: F1, every question answered Yes, stores the customer and adds neither
// a car nor a contract the clerk filled nothing in, however often it is pressed.
TEST_F(InsuranceConsoleTest, F1AddsNoCarOrContractTheClerkFilledNothingIn) {
    const int vehicles = count("SELECT COUNT(*) FROM 車両マスター");
    for (int i = 0; i < 2; ++i) {
        registerPicker(u("KokyakuWindow"), [] { g_PickCode = 1; });
        form->Command2->click();
        type(form->customer->TEL1, u("03-1111-999%1").arg(i));
        folder->clearMsgBoxes();
        for (int a = 0; a < 3; ++a) folder->answer(tavro::vbYes);
        form->cmdFkey[0]->click();
        folder->clearAnswers();
        EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
        EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), vehicles);
        EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険"), 0);
    }
    EXPECT_EQ(folder->db().scalar(u("SELECT 電話番号 FROM 顧客マスター WHERE 顧客コード = 1")).toString(), u("03-1111-9991"));
}

TEST_F(InsuranceConsoleTest, NoNameStoresNothingAndDeleteRemovesOnlyTheContract) {
    type(box("txt登録番号"), u("品川500あ1"));
    form->cmdFkey[0]->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("顧客名が入力されていないので顧客登録・修正できません。")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険"), 0);

    insertContract(1, 11, "DEL");
    openFromList(contractColumn("ID", "車両ID = 11").toInt());
    folder->clearMsgBoxes();
    folder->answers({tavro::vbNo});
    form->Command3->click();
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].startsWith(u("注意！\r\nデータ削除した場合完全になくなります。")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険"), 1);
    EXPECT_EQ(form->Text10->text(), u("DEL"));
    folder->answers({tavro::vbYes});
    form->Command3->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター WHERE ID = 11"), 1);
    EXPECT_TRUE(form->Text10->text().isEmpty());
    EXPECT_EQ(form->customer->im_NO->text(), u("11"));
}

TEST_F(InsuranceConsoleTest, DictionaryBoxesOfferTypedNamesBoundAsTyped) {
    folder->db().execute(u("INSERT INTO D_保険種類 (NM) VALUES ('総合')"));
    folder->db().execute(u("INSERT INTO 受付担当者マスタ (NM) VALUES ('Suzuki')"));
    form.reset();
    open();
    ASSERT_EQ(form->Combo1->count(), 1);
    EXPECT_EQ(form->Combo3[0]->count(), 0);

    // A known name asks nothing.
    type(form->Combo1, u("総合"));
    form->Text10->setFocus();
    EXPECT_TRUE(folder->prompts().isEmpty());
    // A name with an apostrophe: No empties the box, Yes adds it once and keeps it shown.
    folder->answers({tavro::vbNo});
    type(form->Combo1, u("O'Neil特約"));
    form->Text10->setFocus();
    EXPECT_EQ(folder->prompts(), QStringList{u("O'Neil特約 を追加しますか？")});
    EXPECT_EQ(folder->msgBoxes().last().title, u("追加確認"));
    EXPECT_TRUE(form->Combo1->currentText().isEmpty());
    folder->answers({tavro::vbYes});
    type(form->Combo1, u("O'Neil特約"));
    form->Text10->setFocus();
    EXPECT_EQ(form->Combo1->currentText(), u("O'Neil特約"));
    EXPECT_EQ(form->Combo1->count(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_保険種類 WHERE NM = ?", {u("O'Neil特約")}), 1);
    folder->clearMsgBoxes();
    type(form->Combo1, u("O'Neil特約"));
    form->Text10->setFocus();
    EXPECT_TRUE(folder->prompts().isEmpty());

    // The staff box compares with its own list, letter case included.
    folder->answers({tavro::vbYes});
    type(form->Combo2, u("suzuki"));
    form->Text10->setFocus();
    EXPECT_EQ(folder->prompts(), QStringList{u("suzuki を追加しますか？")});
    EXPECT_EQ(folder->msgBoxes().last().title, u("担当名確認"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM 受付担当者マスタ"), 2);

    // A failed add is reported.
    folder->db().execute(u("CREATE TRIGGER refuse BEFORE INSERT ON D_運転条件 BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    folder->clearMsgBoxes();
    folder->answers({tavro::vbYes});
    type(form->Combo3[0], u("26歳以上"));
    form->Text10->setFocus();
    EXPECT_EQ(folder->prompts(), (QStringList{u("26歳以上 を追加しますか？"), u("ps_AddDList_Err:データ登録ができません")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_運転条件"), 0);
}

TEST_F(InsuranceConsoleTest, RatePickerCopiesTickedRowsInGridOrder) {
    for (const char* t : {"ASV割引", "新車割引", "ゴールド免許", "長期優良"})
        folder->db().execute(u("INSERT INTO H_適用料率 (選択, 適用料率) VALUES (0, ?)"), {u(t)});
    form->Text14[11]->setFocus();
    EXPECT_TRUE(form->SSPanel8->isVisible());
    QSqlTableModel* m = form->Data1;
    ASSERT_EQ(m->rowCount(), 4);
    const int tick = m->fieldIndex(u("選択"));
    for (int r : {3, 0, 2}) m->setData(m->index(r, tick), Qt::Checked, Qt::CheckStateRole);
    form->Command7[0]->click();
    EXPECT_FALSE(form->SSPanel8->isVisible());
    EXPECT_EQ(form->memo14(11)->toPlainText(), u("ASV割引\nゴールド免許\n長期優良"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM H_適用料率 WHERE 選択 <> 0"), 3);

    // Cancel changes nothing; copying with nothing ticked empties the box.
    for (int r : {3, 0, 2}) m->setData(m->index(r, tick), Qt::Unchecked, Qt::CheckStateRole);
    form->showRatePicker();
    form->Command7[1]->click();
    EXPECT_EQ(form->memo14(11)->toPlainText(), u("ASV割引\nゴールド免許\n長期優良"));
    form->showRatePicker();
    form->Command7[0]->click();
    EXPECT_TRUE(form->memo14(11)->toPlainText().isEmpty());
}

// "bHOKEN" shows the console modally over the frame; F10 asks as the changed flag says and
// unloads it, so the next use starts afresh.
TEST_F(InsuranceConsoleTest, ToolbarShowsTheConsoleModallyAndF10ClosesIt) {
    form.reset();
    tavro::registerCustomerWindows();
    tavro::registerInsuranceConsole();
    frmMDI frame;
    frame.resize(1200, 800);
    frame.show();
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<frm任意保険顧客*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        modal = w->isModal();
        folder->answers({tavro::vbNo});
        QTest::keyClick(w, Qt::Key_F10);
        EXPECT_TRUE(w->isVisible());
        w->changedFlag = 0;
        tavro::test::typeText(w->customer->Text1, u("変更"));
        w->customer->Text1->setFocus();
        QTest::keyClick(w->customer->Text1, Qt::Key_Return);
        folder->answers({tavro::vbYes});
        QTest::keyClick(w, Qt::Key_F10);
    });
    frame.TlbMain_ButtonClick(u("bHOKEN"));
    EXPECT_TRUE(modal);
    EXPECT_EQ(folder->prompts(), (QStringList{u("終了しますか？"), u("データが変更されていますが、終了しますか？")}));
    EXPECT_FALSE(tavro::isLoaded<frm任意保険顧客>());
    EXPECT_EQ(g_KokyakuActive, 0);
    frame.endProcess = [] {};
    tavro::unloadAllForms();
}

TEST_F(InsuranceConsoleTest, CertificatePanelFitsASmallScreenWithUsableBoxes) {
    form->resize(1400, 950);
    form->certificatePanel->show();
    QCoreApplication::processEvents();
    EXPECT_LE(form->minimumSizeHint().height(), 950);
    EXPECT_LE(form->minimumSizeHint().width(), 1400);
    EXPECT_EQ(form->height(), 950);
    for (QLineEdit* e : form->certificatePanel->findChildren<QLineEdit*>()) {
        if (e->isHidden() || qobject_cast<QComboBox*>(e->parentWidget())) continue;
        EXPECT_GE(e->width(), 80) << e->objectName().toStdString();
    }
    // Enter on a box far down the panel brings it into view.
    auto* scroll = form->certificatePanel->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QLineEdit* last = box("Text5(5)");
    ASSERT_NE(last, nullptr);
    last->setFocus();
    QCoreApplication::processEvents();
    const QRect shown = QRect(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown));
}

}  // namespace

namespace {

// Another program (a second copy at the counter) stores the contract while it is shown here: F1
// writes only the fields the clerk changed, and a field both changed is named first, No the default.
TEST_F(InsuranceConsoleTest, AContractStoredElsewhereMeanwhileKeepsWhatTheClerkDidNotChange) {
    insertContract(1, 11, "A-111");
    const int id = contractColumn("ID", "車両ID = 11").toInt();
    const struct {
        const char* way;
        bool typesPremium;  // the clerk also types over the premium the other stored
        int answer;
        const char* policy;   // 証券番号 stored afterwards
        const char* premium;  // 保険料 stored afterwards
    } ways[] = {
        {"証券番号だけ訂正", false, 0, "A-222", "60,000"},
        {"保険料も入力・Enter", true, tavro::test::ProgramFolder::kEnter, "A-111", "60,000"},
        {"保険料も入力・はい", true, tavro::vbYes, "A-222", "70,000"},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        folder->db().execute(u("UPDATE D_任意保険 SET 証券番号 = 'A-111', 保険料 = '52,000', 保険種類 = '一般' WHERE ID = ?"), {id});
        openFromList(id);
        folder->db().execute(u("UPDATE D_任意保険 SET 保険料 = '60,000', 保険種類 = '特殊' WHERE ID = ?"), {id});
        type(form->Text10, u("A-222"));
        if (w.typesPremium) type(form->text14(3), u("70000"));
        form->Text10->setFocus(Qt::MouseFocusReason);
        folder->clearMsgBoxes();
        if (w.answer) folder->answer(w.answer);
        form->cmdFkey[0]->click();
        const QStringList asked = folder->prompts();
        EXPECT_EQ(!asked.isEmpty() && asked.first().contains(u("保険料は他の画面で「60,000」に変更されています")), w.typesPremium)
            << asked.join(u'|').toStdString();
        EXPECT_EQ(contractColumn("証券番号", "ID = ?", {id}).toString(), u(w.policy));
        EXPECT_EQ(contractColumn("保険料", "ID = ?", {id}).toString(), u(w.premium));
        EXPECT_EQ(contractColumn("保険種類", "ID = ?", {id}).toString(), u("特殊"));  // never written back
        form->cmdNew->click();
        folder->clearMsgBoxes();
    }
}

}  // namespace

namespace {

// Contract 5 of customer 1's car 11 and contract 6 of customer 2's car 21, as another counter
// stored them.
class ContractOfTheCarTest : public InsuranceConsoleTest {
protected:
    void SetUp() override {
        InsuranceConsoleTest::SetUp();
        folder->db().execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 保険料, "
                               "限定運転者, 前契約, 変更) VALUES (5, 1, 11, 1, 1, 1, 0, 'P-5', '50,000', '本人のみ', '無', 0), "
                               "(6, 2, 21, 1, 1, 1, 0, 'P-6', '60,000', NULL, '有', 0)"));
    }
    void pickVehicle(int vehicle, int owner) {
        registerPicker(u("SyaryoWindows"), [vehicle, owner] {
            g_PickSyaryoID = vehicle;
            g_PickCode = owner;
        });
        form->Command1->click();
    }
    // F1, and every question it asks answered by Enter.
    void storeByEnter() {
        folder->clearMsgBoxes();
        for (int i = 0; i < 5; ++i) folder->answer(tavro::test::ProgramFolder::kEnter);
        form->cmdFkey[0]->click();
        folder->clearAnswers();
    }
    // A contract's policy number, premium, named driver and previous contract, as stored.
    QString stored(const char* where, const QVariantList& binds = {}) {
        return contractColumn("COALESCE(証券番号, '-') || '/' || COALESCE(保険料, '-') || '/' || COALESCE(限定運転者, '-') || '/' || "
                              "COALESCE(前契約, '-')",
                              where, binds)
            .toString();
    }
};

// Contract 5 opened from the list, then another car picked: the fields show that car's own
// contract (contract 6 of car 21), or a new one for a car without any (car 12); nothing is
// asked over nothing typed, and F1 writes into the car's own contract only, adding none for a
// car only looked at.
TEST_F(ContractOfTheCarTest, ACarPickedAfterAContractShowsItsOwnContract) {
    const struct {
        int vehicle, owner;
        const char* shownPolicy;
        const char* carsContract;  // the picked car's contract after F1 ("": none, as none was typed)
    } cases[] = {
        {21, 2, "P-6", "P-6/60,000/-/有"},
        {12, 1, "", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.vehicle);
        ASSERT_NO_FATAL_FAILURE(openFromList(5));
        ASSERT_EQ(form->Text10->text(), u("P-5"));
        folder->clearMsgBoxes();
        pickVehicle(k.vehicle, k.owner);
        EXPECT_EQ(folder->prompts(), QStringList{});
        EXPECT_EQ(form->customer->im_NO->text(), QString::number(k.owner));
        EXPECT_EQ(form->lblSno->text(), QString::number(k.vehicle));
        EXPECT_EQ(form->Text10->text(), u(k.shownPolicy));
        storeByEnter();
        EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
        EXPECT_EQ(stored("顧客ID = ? AND 車両ID = ?", {k.owner, k.vehicle}), u(k.carsContract));
        EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険 WHERE 車両ID = ?", {k.vehicle}), *k.carsContract ? 1 : 0);
        EXPECT_EQ(stored("ID = 5"), u("P-5/50,000/本人のみ/無"));
    }
    EXPECT_EQ(stored("ID = 6"), u("P-6/60,000/-/有"));
}

// A contract typed on a new card, then a car with a contract of its own picked: that contract
// would replace the typing, so the clerk is asked, the typing and the car's contract named; Enter
// keeps the card as typed and F1 writes over no contract. Yes shows contract 5 as stored, and F1
// leaves it as it is. A car without a contract takes the typing without a question.
TEST_F(ContractOfTheCarTest, AContractTypedOnANewCardIsNotWrittenOverTheContractOfTheCarPicked) {
    type(form->Text10, u("P-9"));
    type(form->text14(3), u("77777"));
    form->Text10->setFocus(Qt::MouseFocusReason);
    folder->clearMsgBoxes();
    folder->answer(tavro::test::ProgramFolder::kEnter);
    pickVehicle(11, 1);
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    const tavro::MsgBoxCall asked = folder->msgBoxes().first();
    EXPECT_TRUE(asked.prompt.startsWith(u("契約に登録していない入力があります。")) && asked.prompt.contains(u("証券番号 P-5")))
        << asked.prompt.toStdString();
    EXPECT_EQ(tavro::enterAnswer(asked.buttons), tavro::vbNo);
    EXPECT_EQ(form->Text10->text(), u("P-9"));
    EXPECT_NE(form->lblSno->text(), u("11"));
    EXPECT_EQ(g_PickCode, 0);  // the next pick on the new card lists every customer's cars again
    storeByEnter();
    EXPECT_EQ(stored("ID = 5"), u("P-5/50,000/本人のみ/無"));

    folder->clearMsgBoxes();
    folder->answer(tavro::vbYes);
    pickVehicle(11, 1);
    EXPECT_EQ(form->lblSno->text(), u("11"));
    EXPECT_EQ(form->Text10->text(), u("P-5"));
    EXPECT_EQ(form->Text13[0]->text(), u("本人のみ"));
    storeByEnter();
    EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
    EXPECT_EQ(stored("ID = 5"), u("P-5/50,000/本人のみ/無"));

    // Car 12 has no contract: the contract typed stays for it, and F1 makes it its contract.
    type(form->Text10, u("P-9"));
    folder->clearMsgBoxes();
    pickVehicle(12, 1);
    EXPECT_EQ(folder->prompts(), QStringList{});
    EXPECT_EQ(form->Text10->text(), u("P-9"));
    storeByEnter();
    EXPECT_EQ(stored("車両ID = 12"), u("P-9/-/-/有"));
    EXPECT_EQ(stored("ID = 5"), u("P-5/50,000/本人のみ/無"));
}

// Another program deletes the contract shown: F1 says so and stores nothing, never the contract
// again under a new ID.
TEST_F(ContractOfTheCarTest, AContractDeletedElsewhereIsNotMadeAgainByF1) {
    ASSERT_NO_FATAL_FAILURE(openFromList(5));
    type(form->Text10, u("P-55"));
    folder->db().execute(u("DELETE FROM D_任意保険 WHERE ID = 5"));
    storeByEnter();
    ASSERT_FALSE(folder->prompts().isEmpty());
    EXPECT_TRUE(folder->prompts()[0].startsWith(u("契約ID 5 は削除されています。"))) << folder->prompts()[0].toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険 WHERE 車両ID = 11"), 0);
    EXPECT_EQ(form->Text10->text(), u("P-55"));
}

// A stored customer's name typed on a new card brings that customer in as the console's name
// look-up does. F1 then stores no second customer, and neither a car nor a contract: with no car
// filled in nothing is asked about one. A car filled in without its plate is asked for ("車輌番号が
// 無いですが…", No the default) and, answered by Enter, stores nothing and leaves the screen.
TEST_F(ContractOfTheCarTest, AStoredNameOnANewCardIsLookedUpAndNoPlateIsAskedFor) {
    auto* c = form->customer;
    const int vehicles = count("SELECT COUNT(*) FROM 車両マスター");
    for (const bool carTyped : {false, true}) {
        SCOPED_TRACE(carTyped);
        c->Text1->setFocus(Qt::MouseFocusReason);
        tavro::test::typeText(c->Text1, u("山田太郎"));
        QTest::keyClick(c->Text1, Qt::Key_Tab);
        EXPECT_EQ(c->im_NO->text(), u("1"));
        EXPECT_EQ(c->TEL1->text(), u("03-1111-2222"));
        if (carTyped) type(box("txt_車名(1)"), u("トヨタ"));
        storeByEnter();
        ASSERT_FALSE(folder->msgBoxes().isEmpty());
        if (carTyped) {
            EXPECT_EQ(folder->prompts()[0], u("車輌番号が無いですが、データとして登録しますか？"));
            EXPECT_EQ(tavro::enterAnswer(folder->msgBoxes()[0].buttons), tavro::vbNo);
            EXPECT_EQ(c->Text1->text(), u("山田太郎"));  // the screen stays
        } else {
            EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
            EXPECT_EQ(c->Text1->text(), QString());
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客名 = ?", {u("山田太郎")}), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM 車両マスター"), vehicles);
        EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険"), 2);
    }
}

}  // namespace

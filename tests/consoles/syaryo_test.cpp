// The vehicle registration form as the customer list opens it, and its own commands.
#include "console_fixture.h"
#include "customers/list_helpers.h"

#include "consoles/frmnumber.h"
#include "consoles/syaryo.h"
#include "customers/frmjin001.h"
#include "platform/appfolder.h"
#include "shell/inicontrol.h"

#include <QFile>
#include <QListWidget>
#include <QScreen>
#include <QTest>

using namespace console_test;
using customers_test::click;
using customers_test::clickCell;
using customers_test::rowOf;

namespace {

// Focuses the box first so the typed keys reach it; only a QLineEdit is emptied beforehand, so
// typing into any other widget adds to what it already shows.
void typeInto(QWidget* box, const QString& text) {
    box->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(box)) e->clear();
    tavro::test::typeText(box, text);
}

// Builds on the customer fixture, adding the vehicle form's windows and resetting the form's
// statics and the shared vehicle globals on each side of a test, since these outlive a single
// form.
class VehicleFormTest : public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        // The new-vehicle test expects the form's Cmb_Rikuji to open showing this configured
        // office.
        puf_SetIni(u("Setting"), u("Rikuji"), u("品川"));
        tavro::registerVehicleFormWindows();
        // CarNo and OKF are statics of Syaryo, so a value left by the previous test would
        // otherwise carry over.
        Syaryo::CarNo = 0;
        Syaryo::OKF = false;
    }
    void TearDown() override {
        // The windows are destroyed before unloadAllForms runs.
        list.reset();
        form.reset();
        tavro::unloadAllForms();
        // Re-registering with an empty entry drops any stub a test installed, such as the
        // registerPicker closures, which capture the test's locals by reference.
        for (const char* name : {"Syaryo", "frmNumber", "SyaryoWindows"}) tavro::registerWindow(u(name), {});
        g_Syaryo = typSyaryo{};
        g_ZaikoSyaryo = typZaikoSyaryo{};
        CustomerTest::TearDown();
    }
    // The customer list with a customer (and maybe a vehicle row) selected.
    void openList(int customer, int vehicleRow = 0) {
        // The list is made the active window before its grid is clicked; clickCell finds the
        // customer's row by code.
        list = std::make_unique<frmJin001>();
        list->show();
        QApplication::setActiveWindow(list.get());
        clickCell(list->FGrid, rowOf(*list, customer));
        // A vehicleRow of 0 leaves the vehicle grid unclicked.
        if (vehicleRow > 0) clickCell(list->vsF, vehicleRow);
    }
    // The form opened directly on the current customer.
    void openForm(qint32 carNo = 0) {
        // Set before construction: the tests expect the new form to show this ID in lblSno.
        Syaryo::CarNo = carNo;
        form = std::make_unique<Syaryo>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    QLineEdit* line(Syaryo* f, const char* name) const { return f->line(u(name)); }
    QVariant vehicleColumn(qint32 id, const char* column) {
        // The column name is spliced into the SQL while the ID is bound; with no matching row the
        // result is an invalid QVariant, which the delete test checks.
        return folder->db().scalar(u("SELECT %1 FROM 車両マスター WHERE ID = ?").arg(u(column)), {id});
    }
    int vehicles(int customer) {
        return folder->db().scalar(u("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = ?"), {customer}).toInt();
    }

    std::unique_ptr<frmJin001> list;
    std::unique_ptr<Syaryo> form;
};

// Customer 1 starts with two vehicles and the list shows three rows; after one is added the count
// is 3 and the list shows 4.
TEST_F(VehicleFormTest, NewVehicleFromTheCustomerListIsStoredAndListed) {
    openList(1);
    ASSERT_EQ(list->vsF->rows(), 3);
    bool seen = false;
    // The lambda runs once Command18 shows the form modally; lblSno 22 is the ID the new vehicle
    // gets, and after the F1 save it moves on to 23.
    whenModal<Syaryo>([&](Syaryo* f) {
        seen = true;
        EXPECT_EQ(f->lbl_Kokyaku->text(), u("山田太郎"));
        EXPECT_EQ(f->lblSken->text(), u("21"));
        EXPECT_EQ(f->lblSno->text(), u("22"));
        EXPECT_EQ(qobject_cast<QComboBox*>(f->box(u("Cmb_Rikuji")))->currentText(), u("品川"));
        typeInto(line(f, "txtSuu"), u("300"));
        typeInto(line(f, "txtMoji"), u("ふ"));
        typeInto(line(f, "txt登録番号"), u("4321"));
        typeInto(line(f, "txt_車名(1)"), u("ホンダ"));
        f->cmdFkey[0]->click();  // F1
        EXPECT_EQ(line(f, "txt登録番号")->text(), QString());  // emptied for the next vehicle
        EXPECT_EQ(f->lblSno->text(), u("23"));
        f->cmdFkey[9]->click();  // F10, answered Yes
    });
    click(list->Command18);
    ASSERT_TRUE(seen);
    // One prompt for the save and one for the close question, which the closing F10 raises.
    EXPECT_EQ(folder->prompts(), (QStringList{u("データ登録・修正を完了しました。"), u("終了しますか？")}));
    EXPECT_EQ(vehicles(1), 3);
    EXPECT_EQ(vehicleColumn(22, "登録番号").toString(), u("品川300ふ4321"));
    EXPECT_EQ(vehicleColumn(22, "車名").toString(), u("ホンダ"));
    EXPECT_EQ(list->vsF->rows(), 4);  // reloaded
    EXPECT_FALSE(Syaryo::OKF);        // reset by the list
    EXPECT_EQ(g_PickCode, 0);
}

// Row 2 is vehicle 11; leaving by the close box adds no prompt, so the only one is the save
// notice.
TEST_F(VehicleFormTest, EditingAListedVehicleRewritesItsRow) {
    openList(1, 2);  // 品川500あ5678, ID 11
    whenModal<Syaryo>([&](Syaryo* f) {
        EXPECT_EQ(f->lblSno->text(), u("11"));
        EXPECT_EQ(line(f, "txt登録番号")->text(), u("5678"));
        typeInto(line(f, "txt走行距離"), u("12345"));
        f->cmdFkey[0]->click();
        f->close();  // the close box: no question
    });
    click(list->Command19);
    EXPECT_EQ(vehicles(1), 2);
    EXPECT_EQ(vehicleColumn(11, "走行距離").toInt(), 12345);
    EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
    EXPECT_FALSE(Syaryo::OKF);
    EXPECT_EQ(Syaryo::CarNo, 0);  // reset when the form unloaded
}

TEST_F(VehicleFormTest, DeletingRemovesTheVehicleAndRecounts) {
    openList(1, 1);  // ID 12
    whenModal<Syaryo>([&](Syaryo* f) {
        // Yes is queued before the click so it answers the delete question.
        folder->answers({tavro::vbYes});
        f->Command3->click();
        EXPECT_TRUE(line(f, "txt登録番号")->text().isEmpty());
        // After the delete the form is emptied and shows the next free ID, 22.
        EXPECT_EQ(f->lblSno->text(), u("22"));  // the next free ID, not the deleted one
        f->close();
    });
    click(list->Command19);
    // The question names the vehicle it deletes.
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].startsWith(u("車輌を削除しますか？\r\n\r\n車両ID 12　"))) << folder->prompts()[0].toStdString();
    EXPECT_FALSE(vehicleColumn(12, "ID").isValid());
    EXPECT_EQ(list->vsF->rows(), 2);  // the list no longer shows it
}

TEST_F(VehicleFormTest, AVehicleOfAnotherCustomerIsNeitherShownNorDeleted) {
    g_KokyakuCode = 1;
    // Vehicle 21 belongs to customer 2 while the current customer is 1, so its fields stay empty
    // though its ID is shown.
    openForm(21);  // customer 2's vehicle
    EXPECT_EQ(form->lblSno->text(), u("21"));
    EXPECT_TRUE(line(form.get(), "txt登録番号")->text().isEmpty());
    // 削除 says whose vehicle it is and asks nothing.
    folder->answers({tavro::vbYes});
    form->Command3->click();
    // Only the OK-only warning appears; the queued Yes is not used by any question, and the
    // vehicle survives.
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].startsWith(u("この車両は 顧客コード 2"))) << folder->prompts()[0].toStdString();
    EXPECT_EQ(folder->msgBoxes()[0].buttons, tavro::vbOKOnly | tavro::vbExclamation);
    EXPECT_EQ(vehicles(2), 1);
    EXPECT_EQ(form->lblSno->text(), u("21"));
}

TEST_F(VehicleFormTest, NewInputOnANewVehicleOnlySaysSo) {
    g_KokyakuCode = 1;
    openForm();
    form->cmdNew->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("現在は車両の新規登録状態です！")});
}

// With no current customer F1 only warns: the table keeps its three vehicles and OKF stays false.
TEST_F(VehicleFormTest, ASaveWithoutACustomerStoresNothing) {
    g_KokyakuCode = 0;
    openForm();
    typeInto(line(form.get(), "txt登録番号"), u("77"));
    form->cmdFkey[0]->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("顧客が登録されていないので車両データは登録できません。")});
    EXPECT_EQ(folder->db().scalar(u("SELECT COUNT(*) FROM 車両マスター")).toInt(), 3);
    EXPECT_FALSE(Syaryo::OKF);
}

// The picker stub records the g_PickCode it sees as the filter: 10 when the current and highest
// customer are both 10, and 1 for current customer 1 with no highest code, not the 7 left from
// before.
TEST_F(VehicleFormTest, PickerFiltersByTheHighestCustomerAndTheHeaderFollowsTheOwner) {
    g_KokyakuCode = 10;
    g_MaxKokyakuCode = 10;
    g_Kokyaku.顧客名 = u("十番");
    openForm();
    qint32 filter = -1;
    registerPicker(u("SyaryoWindows"), [&] {
        filter = g_PickCode;
        g_PickCode = 2;
        g_PickSyaryoID = 21;
    });
    form->Command1->click();
    EXPECT_EQ(filter, 10);
    // Also without a next-code count, and whatever an earlier pick left.
    g_KokyakuCode = 1;
    g_MaxKokyakuCode = 0;
    g_PickCode = 7;
    registerPicker(u("SyaryoWindows"), [&] { filter = g_PickCode; });
    form->Command1->click();
    EXPECT_EQ(filter, 1);
    g_KokyakuCode = 10;
    g_MaxKokyakuCode = 10;
    // The third picker hands back vehicle 21 of customer 2, and the header switches to that
    // owner's name, address and code.
    registerPicker(u("SyaryoWindows"), [&] {
        filter = g_PickCode;
        g_PickCode = 2;
        g_PickSyaryoID = 21;
    });
    form->Command1->click();
    EXPECT_EQ(form->lblSno->text(), u("21"));
    EXPECT_EQ(g_KokyakuCode, 2);
    EXPECT_EQ(form->lbl_Kokyaku->text(), u("（株）山本商会"));
    EXPECT_EQ(form->lbl_Jyu->text(), u("大阪府大阪市北区2-3"));
    EXPECT_EQ(form->lbl_KID->text(), u("2"));
    EXPECT_EQ(line(form.get(), "txt登録番号")->text(), u("9999"));
}

TEST_F(VehicleFormTest, PlateButtonTakesTheBuiltPlate) {
    g_KokyakuCode = 1;
    openForm();
    // The builder gets the series 500 and kana ぬ, and the keys 4, 0, 0, 1 give the number 4001;
    // Command2 accepts the plate.
    whenModal<frmNumber>([](frmNumber* d) {
        d->Text1[1]->setText(u("500"));
        d->Text1[2]->setText(u("ぬ"));
        for (int k : {4, 0, 0, 1}) d->comB[k]->click();
        d->Command2->click();
    });
    form->SSCommand1[2]->click();
    EXPECT_EQ(qobject_cast<QComboBox*>(form->box(u("Cmb_Rikuji")))->currentText(), u("品川"));
    EXPECT_EQ(line(form.get(), "txtSuu")->text(), u("500"));
    EXPECT_EQ(line(form.get(), "txtMoji")->text(), u("ぬ"));
    EXPECT_EQ(line(form.get(), "txt登録番号")->text(), u("4001"));
    // A cancelled builder leaves the boxes as they were.
    whenModal<frmNumber>([](frmNumber* d) { d->close(); });
    form->SSCommand1[2]->click();
    EXPECT_EQ(line(form.get(), "txt登録番号")->text(), u("4001"));
    EXPECT_EQ(form->focusWidget(), form->box(u("Im登録日")));
}

TEST_F(VehicleFormTest, PrintKeysHandOffAndOpenTheirWindows) {
    g_KokyakuCode = 1;
    openForm(11);
    QStringList shown;
    for (const char* name : {"frm保険IN", "frmPrnA4SET", "frm軽印刷選択"})
        tavro::test::registerStub(u(name), [&shown, name](QWidget* w) { shown << u(name) + (w->isModal() ? u(" modal") : QString()); });
    // An empty entry for frm明細一覧 means any key that asks for it opens nothing.
    tavro::registerWindow(u("frm明細一覧"), {});  // not built: nothing opens, nothing breaks
    form->cmdFkey[1]->click();
    form->cmdFkey[2]->click();
    // Setting the car class to 軽 before the second F3 changes which print window that key opens.
    qobject_cast<QComboBox*>(form->box(u("Cmb(0)")))->setEditText(u("軽"));
    form->cmdFkey[2]->click();
    form->cmdFkey[7]->click();
    // Lets windows the keys queued open before the list of shown windows is checked.
    QApplication::processEvents();
    // Each opens modally over the vehicle form.
    EXPECT_EQ(shown, (QStringList{u("frm保険IN modal"), u("frmPrnA4SET modal"), u("frm軽印刷選択 modal")}));
    EXPECT_TRUE(QFile::exists(tavro::appFile(u("Syaken.vsg"))));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(VehicleFormTest, EnterWalksTheVehicleBoxes) {
    g_KokyakuCode = 1;
    openForm();
    const char* moves[][2] = {
        {"cmb愛称", "Text10"},          {"Text10", "Cmb(6)"},         {"Cmb(4)", "txt走行距離"},
        {"txt走行距離", "txt価格"},     {"txt価格", "Im販売日"},       {"Im販売日", "Cmb_Rikuji"},
        {"Cmb_Rikuji", "txtSuu"},       {"txtMoji", "txt登録番号"},
        {"txt登録番号", "Im登録日"},    {"txt_車名(1)", "txt_型式(8)"}, {"Im車検満了日", "Im車検満了日"},
    };
    for (const auto& m : moves) {
        QWidget* from = form->box(u(m[0]));
        from->setFocus();
        // Focus can land on an editor inside a combo or date box, so the key goes to whatever
        // holds focus and the result is accepted when it lies inside the expected box.
        QWidget* target = QApplication::focusWidget();  // the box or its editor
        QTest::keyClick(target, Qt::Key_Return);
        QWidget* now = QApplication::focusWidget();
        QWidget* expected = form->box(u(m[1]));
        EXPECT_TRUE(now == expected || expected->isAncestorOf(now)) << m[0] << " -> " << m[1];
    }
    EXPECT_TRUE(folder->prompts().isEmpty());
    EXPECT_TRUE(form->isVisible());
}

// On a screen too low for the whole form the certificate items scroll at their full height and
// the function keys stay on the screen.
TEST_F(VehicleFormTest, OpensWithinTheScreenWithFullHeightBoxes) {
    g_KokyakuCode = 1;
    openForm();
    QCoreApplication::processEvents();
    const int room = form->screen()->availableGeometry().height();
    // Leaves at least 40 pixels of the available height unused, and the size hint must fit 700.
    EXPECT_LE(form->height(), room - 40);
    EXPECT_LE(form->minimumSizeHint().height(), 700);
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        // Editors inside combo boxes are skipped; every other visible line edit must be at least
        // its hinted height.
        if (!e->isVisible() || qobject_cast<QComboBox*>(e->parentWidget())) continue;
        EXPECT_GE(e->height(), e->minimumSizeHint().height()) << e->objectName().toStdString();
    }
}

TEST_F(VehicleFormTest, CloseQuestionFollowsTheChangedFlag) {
    g_KokyakuCode = 1;
    openForm();
    // A nonzero changedFlag makes F10 ask the changed-data question; the queued No keeps the form
    // open.
    form->changedFlag = 1;
    folder->answers({tavro::vbNo});
    form->cmdFkey[9]->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("データが変更されていますが、終了しますか？")});
    EXPECT_TRUE(form->isVisible());
}

}  // namespace

namespace {

// Nothing typed is no change: F10 on a stored vehicle as it was opened, on the empty new form and
// on the form a delete emptied asks only whether to close, by the key and by the button; a car
// name typed anew is a change.
TEST_F(VehicleFormTest, NothingTypedIsNoChange) {
    g_KokyakuCode = 1;
    struct Case {
        const char* what;
        qint32 carNo;
        bool deleted;
        const char* maker;  // typed into the maker box first, "" for nothing
        const char* asked;
    } cases[] = {
        {"a stored vehicle", 11, false, "", "終了しますか？"},
        {"the new form", 0, false, "", "終了しますか？"},
        {"the form a delete emptied", 12, true, "", "終了しますか？"},
        {"a car name typed", 11, false, "ホンダ", "データが変更されていますが、終了しますか？"},
    };
    // Each case runs through the F10 key and the F10 button on a fresh form, unloaded again at the
    // end of the pass.
    for (const Case& c : cases) {
        for (const bool key : {true, false}) {
            // The typed maker case runs only with the button.
            if (*c.maker && key) continue;  // (the maker box is left by the button)
            SCOPED_TRACE(std::string(c.what) + (key ? " F10 key" : " F10 button"));
            openForm(c.carNo);
            // Waits until the form is active so the F10 key click reaches it.
            QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 10000);
            if (c.deleted) {
                folder->answers({tavro::vbYes});
                QTest::mouseClick(form->Command3, Qt::LeftButton);
                ASSERT_TRUE(line(form.get(), "txt登録番号")->text().isEmpty());
            }
            if (*c.maker) {
                auto* maker = qobject_cast<QComboBox*>(form->box(u("cmbメーカー名")));
                maker->setFocus();
                maker->lineEdit()->selectAll();
                tavro::test::typeText(maker, u(c.maker));
            }
            // Clears the delete question so only the close question is compared.
            folder->clearMsgBoxes();
            folder->answers({tavro::vbNo});
            if (key) QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
            else QTest::mouseClick(form->cmdFkey[9], Qt::LeftButton);
            EXPECT_EQ(folder->prompts(), QStringList{u(c.asked)});
            form.reset();
            tavro::unloadAllForms();
        }
    }
}

}  // namespace

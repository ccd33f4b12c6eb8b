// Keying a customer and a vehicle into the two consoles: the Enter chains walked field by field,
// the input settings, and the address boxes that open the postal lookup by themselves.
#include "consoles/console_fixture.h"

#include "common/frmyubin.h"
#include "consoles/fieldentry.h"
#include "consoles/frmninihoken.h"
#include "consoles/syaryo.h"
#include "platform/formregistry.h"
#include "support/modals.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>

using console_test::ConsoleTest;
using customers_test::u;
using tavro::consoles::VehicleFormKind;

namespace {

QWidget* focused() { return QApplication::focusWidget(); }

// Answers every postal dialog that opens while it lives, and counts them.
class PostalAnswerer {
public:
    explicit PostalAnswerer(std::function<void(frmYUBIN*)> answer)
        : m_watch(tavro::test::whenModal<frmYUBIN>(std::move(answer), 0)) {}
    ~PostalAnswerer() { delete m_watch->timer.data(); }
    int opened() const { return m_watch->handled; }

private:
    std::shared_ptr<tavro::test::ModalWatchState> m_watch;
};

void cancel(frmYUBIN* d) { d->Command3->click(); }

// The user moves into the box (the lookup, if any, opens once the box has the focus).
void enter(QWidget* w) {
    QApplication::setActiveWindow(w->window());  // as the window system does when a dialog closes
    w->setFocus(Qt::MouseFocusReason);
    QTest::qWait(40);
}

class FieldEntryTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        tavro::unload<frmYUBIN>();  // the shared lookup as in a run that has not used it yet
    }
    void TearDown() override {
        insurance.reset();
        vehicleForm.reset();
        tavro::unload<frmYUBIN>();
        ConsoleTest::TearDown();
    }
    Syaryo& openVehicleForm() {
        g_KokyakuCode = 1;
        Syaryo::CarNo = 0;
        vehicleForm = std::make_unique<Syaryo>();
        vehicleForm->show();
        QApplication::setActiveWindow(vehicleForm.get());
        return *vehicleForm;
    }
    frm任意保険顧客& openInsurance() {
        insurance = std::make_unique<frm任意保険顧客>();
        insurance->show();
        QApplication::setActiveWindow(insurance.get());
        return *insurance;
    }
    // Presses Enter (or another key) in the focused field and checks where the focus lands.
    template <class Find>
    void walk(const Find& find, std::initializer_list<const char*> path, Qt::Key key = Qt::Key_Return) {
        for (const char* name : path) {
            QWidget* from = focused();
            QTest::keyClick(from, key);
            ASSERT_EQ(focused(), find(u(name))) << "to " << name << " from " << from->objectName().toStdString();
        }
    }

    std::unique_ptr<frm任意保険顧客> insurance;
    std::unique_ptr<Syaryo> vehicleForm;
};

// Every name of the Enter table and of the input settings is a control of each form that has it
// (a misspelt name would silently leave a field out of the chain).
TEST_F(FieldEntryTest, TheTablesNameControlsTheFormsHave) {
    openInsurance();
    openVehicleForm();
    struct Form {
        VehicleFormKind kind;
        tavro::consoles::FieldLookup find;
    } forms[] = {
        {VehicleFormKind::Console, [this](const QString& n) { return console->field(n); }},
        {VehicleFormKind::Insurance, [this](const QString& n) { return insurance->field(n); }},
        {VehicleFormKind::VehicleForm, [this](const QString& n) { return vehicleForm->field(n); }},
    };
    auto column = [](const tavro::consoles::VehicleEnterRow& row, VehicleFormKind kind) {
        return kind == VehicleFormKind::Console ? row.console : kind == VehicleFormKind::Insurance ? row.insurance : row.vehicleForm;
    };
    auto maskOf = [](VehicleFormKind kind) {
        return kind == VehicleFormKind::Console ? tavro::consoles::OnConsole
               : kind == VehicleFormKind::Insurance ? tavro::consoles::OnInsurance
                                                    : tavro::consoles::OnVehicleForm;
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(int(f.kind));
        for (const auto& row : tavro::consoles::vehicleEnterTable()) {
            const char* to = column(row, f.kind);
            if (!to) continue;
            EXPECT_TRUE(f.find(u(row.field))) << row.field;
            if (*to) EXPECT_TRUE(f.find(u(to))) << to;
        }
        for (const auto& row : tavro::consoles::itemEnterTable())
            for (const char* n : {row.field, row.enter, row.up}) EXPECT_TRUE(f.find(u(n))) << n;
        const unsigned mask = maskOf(f.kind);
        for (const auto& s : tavro::consoles::inputSettings()) {
            if (!(s.forms & mask)) continue;
            QWidget* w = f.find(u(s.name));
            ASSERT_TRUE(w) << s.name;
            EXPECT_EQ(tavro::imeMode(w), s.ime) << s.name;
        }
    }
}

// From the closing day Enter walks the billing boxes into the car name and on through every
// vehicle field, the inspection items last, to the inspection expiry, and from there back to the
// customer's name.
TEST_F(FieldEntryTest, ConsoleEnterWalksBillingAndEveryVehicleFieldBackToTheName) {
    auto find = [this](const QString& n) { return console->field(n); };
    console->customer->txt請求先[3]->setText(u("東京都港区1-2-3"));  // no lookup on the way
    box("txt_所有住所(2)")->setText(u("東京都"));
    box("txt_使用住所(11)")->setText(u("東京都"));
    combo("Cmb燃料(3)")->setCurrentIndex(1);
    console->customer->txt締日->setFocus();
    walk(find, {"txt請求先(0)", "txt請求先(1)", "txt請求先(2)", "txt請求先(3)"}, Qt::Key_Down);
    walk(find, {"cmbメーカー名", "cmb愛称", "Text10", "Cmb(6)", "Cmb(5)", "Cmb(4)", "txt走行距離", "txt価格", "Im販売日",
                "Cmb_Rikuji", "txtSuu", "txtMoji", "txt登録番号", "Im登録日", "Im初年度", "txt_型式指定", "txt_種別区分",
                "Cmb(0)", "Cmb(1)", "Cmb(2)", "cmb_車体形状", "txt_車名", "txt_型式", "txt_定員", "Text7", "txt_積載",
                "Text8", "txt_重量", "txt_総重量", "Text9", "txt_車体番号", "txt_原動機", "txt_長さ", "txt_幅", "txt_高さ",
                "txt_排気量", "Cmb燃料(3)", "txt_前前軸重", "txt_前後軸重", "txt_後前軸重", "txt_後後軸重",
                "txt_所有氏名", "txt所有者CD", "txt_所有住所", "txt_使用氏名", "txt_使用住所", "Text6(0)", "Text6(1)",
                "Text6(2)", "Text5(0)", "Text5(1)", "Text5(2)", "Text5(3)", "Text5(4)", "Text5(5)", "Im車検満了日",
                "Text1"});
    // The certificate items: Down forward as Enter, Up back.
    box("Text6(0)")->setFocus();
    walk(find, {"Text6(1)", "Text6(2)", "Text5(0)", "Text5(1)", "Text5(2)", "Text5(3)", "Text5(4)", "Text5(5)", "Im車検満了日"},
         Qt::Key_Down);
    box("Text5(2)")->setFocus();
    walk(find, {"Text5(1)", "Text5(0)", "Text6(2)", "Text6(1)", "Text6(0)", "Check1(3)"}, Qt::Key_Up);
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u" | ").toStdString();
}

TEST_F(FieldEntryTest, ConsoleEnterStaysWhereThePartSaysAndRevealsTheHiddenPanel) {
    auto find = [this](const QString& n) { return console->field(n); };
    auto* c = console->customer;
    struct Case {
        const char* label;
        const char* from;
        const char* typed;  // typed into the field first (nullptr: left as it is)
        Qt::Key key;
        const char* lands;
    } cases[] = {
        {"a year typed goes on to the month", "txt_SEIREKI", "1970", Qt::Key_Return, "txt_TUKI"},
        {"Up from the year goes to the second address line", "txt_SEIREKI", nullptr, Qt::Key_Up, "Text3"},
        {"the price goes on to the sale date", "txt価格", "1000", Qt::Key_Return, "Im販売日"},
        {"a fuel not in the list keeps the focus", "Cmb燃料(3)", nullptr, Qt::Key_Return, "Cmb燃料(3)"},
        {"the work phone's Up", "txtKIN_TEL", nullptr, Qt::Key_Up, "txt_KINMU_MEI"},
        {"Down in the closing day moves like Enter", "txt締日", nullptr, Qt::Key_Down, "txt請求先(0)"},
    };
    c->txt請求先[3]->setText(u("東京都"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        QWidget* from = find(u(k.from));
        from->setFocus();
        if (k.typed) type(from, u(k.typed));
        QTest::keyClick(from, k.key);
        EXPECT_EQ(focused(), find(u(k.lands)));
    }
    // Enter in the era list empties the era year, also one typed before.
    c->txt_NEN->setText(u("45"));
    c->cbo_NENGO->setFocus();
    QTest::keyClick(c->cbo_NENGO, Qt::Key_Return);
    EXPECT_EQ(focused(), c->txt_NEN);
    EXPECT_TRUE(c->txt_NEN->text().isEmpty());

    // Enter into the customer's detail frames hid the certificate panel over them, the F9
    // caption left as it was; Enter in the sale date shows the panel again and lands in the office.
    ASSERT_TRUE(console->SSPanel3_0->isHidden());
    EXPECT_TRUE(console->customerDetails()->isVisible());
    EXPECT_EQ(console->cmdFkey[8]->text(), u("F9:顧客詳細"));
    find(u("Im販売日"))->setFocus();
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_FALSE(console->customerDetails()->isVisible());
    EXPECT_TRUE(console->SSPanel3_0->isVisible());
    EXPECT_EQ(focused(), find(u("Cmb_Rikuji")));

    // A field reached by Enter has nothing selected; the chassis number takes its caret to the end.
    box("txt_車名(1)")->setText(u("ﾌﾟﾘｳｽ"));
    combo("cmb_車体形状")->setFocus();
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), box("txt_車名(1)"));
    EXPECT_FALSE(box("txt_車名(1)")->hasSelectedText());
    box("txt_車体番号(5)")->setText(u("ZVW30-"));
    box("txt_車体番号(5)")->setCursorPosition(0);
    box("Text9")->setFocus();
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::qWait(10);
    EXPECT_EQ(box("txt_車体番号(5)")->cursorPosition(), 6);
    EXPECT_FALSE(box("txt_車体番号(5)")->hasSelectedText());

    // A click on an age label goes to the birth day.
    QTest::mouseClick(c->MAN, Qt::LeftButton);
    EXPECT_EQ(focused(), c->txt_HI);
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u" | ").toStdString();
}

// After the billing boxes the contract follows, then the insured vehicle's frame through the model
// fields of the certificate panel, which starts hidden, to the expiry and the engine, the
// contract's amounts, the insured and the drivers; the last age box hands the focus to F1 without
// storing.
TEST_F(FieldEntryTest, InsuranceEnterWalksTheContractTheInsuredVehicleAndTheDrivers) {
    frm任意保険顧客& f = openInsurance();
    auto find = [&f](const QString& n) { return f.field(n); };
    f.line(u("txt登録番号"))->setText(u("品川300あ1234"));  // no plate builder on the way
    f.customer->txt請求先[3]->setText(u("東京都"));         // no postal help on the way
    ASSERT_TRUE(f.certificatePanel->isHidden());
    f.customer->txt請求先[3]->setFocus();
    walk(find, {"Text10", "ImDate2(0)", "Combo1", "ImDate2(1)", "ImDate2(2)", "Combo2", "Cmb(2)", "Cmb(0)", "Cmb(1)",
                "cmbメーカー名", "cmb愛称", "txt登録番号", "txt_車体番号", "txt_型式", "txt_排気量", "Im初年度",
                "txt_型式指定", "txt_種別区分", "Im車検満了日", "txt_原動機", "Text14(0)", "Text14(1)", "Text14(2)",
                "Text14(3)", "Text14(4)", "Text14(5)", "Text14(6)", "Text14(7)", "Text14(8)", "Text14(9)", "Text14(10)",
                "Text14(11)", "Text12(0)", "Text12(1)", "txt_所有氏名", "Combo3(0)", "Combo3(1)", "Text13(0)",
                "Text13(1)", "Cmb4(0)", "Cmb4(1)"});
    EXPECT_TRUE(f.certificatePanel->isVisible());
    const int contracts = count("SELECT COUNT(*) FROM D_任意保険");
    f.Cmb4[11]->setFocus();
    QTest::keyClick(f.Cmb4[11], Qt::Key_Return);
    EXPECT_EQ(focused(), f.cmdFkey[0]);
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_任意保険"), contracts);
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u" | ").toStdString();
}

}  // namespace

namespace {

// The owner's and the user's address open a lookup of their own once; after a cancel neither
// opens again until Enter has been pressed in one of them.
TEST_F(FieldEntryTest, OwnAddressLookupOpensOnceUntilEnterInAnAddressBox) {
    PostalAnswerer answerer(cancel);
    QLineEdit* owner = box("txt_所有住所(2)");
    QLineEdit* user = box("txt_使用住所(11)");
    enter(owner);
    EXPECT_EQ(answerer.opened(), 1);
    EXPECT_TRUE(owner->text().isEmpty());
    EXPECT_EQ(console->clearingFlag, 1);
    enter(user);
    enter(owner);
    EXPECT_EQ(answerer.opened(), 1);
    // Enter in the owner's address lets the user's address open it again.
    QApplication::setActiveWindow(console.get());
    QTest::keyClick(owner, Qt::Key_Return);
    QTest::qWait(40);
    EXPECT_EQ(focused(), box("txt_使用氏名(10)"));
    enter(user);
    EXPECT_EQ(answerer.opened(), 2);
    // A box holding text (a blank too), or a clearing step, opens nothing.
    QTest::keyClick(user, Qt::Key_Return);
    owner->setText(u(" "));
    enter(owner);
    console->ps_VehicleClear();
    QTest::qWait(40);
    EXPECT_EQ(answerer.opened(), 2);
}

// The work address and the billing boxes share the one lookup dialog: it fills the billing
// address whichever billing box was entered, and after a cancel it stays shut for the run, on
// both consoles.
TEST_F(FieldEntryTest, SharedAddressLookupFillsTheBillingAddressAndStaysShutAfterCancel) {
    auto* c = console->customer;
    {
        PostalAnswerer answerer([](frmYUBIN* d) {
            d->Text5->setText(u("東京都港区芝"));
            d->Command2->click();  // 終了
        });
        enter(c->txt請求先[0]);
        EXPECT_EQ(answerer.opened(), 1);
        EXPECT_EQ(c->txt請求先[3]->text(), u("東京都港区芝"));
        EXPECT_TRUE(c->txt請求先[0]->text().isEmpty());
        enter(c->txt請求先[1]);  // the billing address has text now
        EXPECT_EQ(answerer.opened(), 1);
    }
    PostalAnswerer answerer(cancel);
    enter(c->txtKIN_JYU);
    EXPECT_EQ(answerer.opened(), 1);
    EXPECT_TRUE(c->txtKIN_JYU->text().isEmpty());
    c->txt請求先[3]->clear();
    enter(c->txtKIN_TEL);
    enter(c->txtKIN_JYU);
    enter(c->txt請求先[2]);
    frm任意保険顧客& f = openInsurance();
    enter(f.customer->txtKIN_JYU);
    EXPECT_EQ(answerer.opened(), 1);
}

// On the insurance console the customer address opens the shared lookup when the user deletes
// its last character; a cancel fills nothing: the address stays empty, the postal boxes as they
// were.
TEST_F(FieldEntryTest, InsuranceCustomerAddressEmptiedByTheUserOpensTheLookup) {
    frm任意保険顧客& f = openInsurance();
    auto* c = f.customer;
    c->YUBIN1->setText(u("105"));
    c->YUBIN2->setText(u("0014"));
    c->Text4->setText(u("港"));
    PostalAnswerer answerer(cancel);
    c->Text4->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(answerer.opened(), 0);  // entered with text
    c->Text4->end(false);
    QTest::keyClick(c->Text4, Qt::Key_Backspace);
    QTest::qWait(40);
    EXPECT_EQ(answerer.opened(), 1);
    EXPECT_TRUE(c->Text4->text().isEmpty());
    EXPECT_EQ(c->YUBIN1->text(), u("105"));
    EXPECT_EQ(c->YUBIN2->text(), u("0014"));
}

// The boxes' own settings: lengths in Shift-JIS bytes, the input method closed in number boxes.
TEST_F(FieldEntryTest, InputSettingsLimitAndCloseTheInputMethod) {
    auto* c = console->customer;
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* kept;
    } cases[] = {
        {c->YUBIN2, "123456", "1234"},  // the postal code's four digits
        {c->YUBIN1, "5e23", "523"},      // and its three
        {c->txt_NEN, "12345", "1234"},
        {c->txt_TUKI, "123", "12"},
        {c->txtKIN_TEL, "03-1234-567890", "03-1234-5678"},
        {c->Text4, "東京都港区芝公園四丁目二番八号", "東京都港区芝公園四丁"},
    };
    for (const Case& k : cases) {
        type(k.box, u(k.typed));
        EXPECT_EQ(k.box->text(), u(k.kept)) << k.typed;
    }
    EXPECT_FALSE(c->TEL1->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(c->txt請求先[2]->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(c->Text2->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(box("txt_定員(13)")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

}  // namespace

namespace {

// The vehicle form walks the same vehicle fields with its grade after the nickname, and its
// inspection expiry keeps the focus.
TEST_F(FieldEntryTest, VehicleFormEnterWalksFromTheCarNameToTheInspectionExpiry) {
    Syaryo& f = openVehicleForm();
    auto find = [&f](const QString& n) { return f.field(n); };
    f.line(u("txt_所有住所(2)"))->setText(u("東京都"));
    f.line(u("txt_使用住所(11)"))->setText(u("東京都"));
    static_cast<QComboBox*>(f.box(u("Cmb燃料(3)")))->setCurrentIndex(2);
    f.box(u("cmbメーカー名"))->setFocus();
    walk(find, {"cmb愛称", "Text1", "Cmb(6)", "Cmb(5)", "Cmb(4)", "txt走行距離", "txt価格", "Im販売日", "Cmb_Rikuji",
                "txtSuu", "txtMoji", "txt登録番号", "Im登録日", "Im初年度", "txt_型式指定", "txt_種別区分", "Cmb(0)",
                "Cmb(1)", "Cmb(2)", "cmb_車体形状", "txt_車名", "txt_型式", "txt_定員", "Text7", "txt_積載", "Text8",
                "txt_重量", "txt_総重量", "Text9", "txt_車体番号", "txt_原動機", "txt_長さ", "txt_幅", "txt_高さ",
                "txt_排気量", "Cmb燃料(3)", "txt_前前軸重", "txt_前後軸重", "txt_後前軸重", "txt_後後軸重", "txt_所有氏名",
                "txt所有者CD", "txt_所有住所", "txt_使用氏名", "txt_使用住所", "Text6(0)", "Text6(1)", "Text6(2)",
                "Text5(0)", "Text5(1)", "Text5(2)", "Text5(3)", "Text5(4)", "Text5(5)", "Im車検満了日", "Im車検満了日"});
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u" | ").toStdString();
    // Its owner's address opens a lookup of its own, once.
    PostalAnswerer answerer(cancel);
    f.line(u("txt_所有住所(2)"))->clear();
    enter(f.line(u("txt_所有住所(2)")));
    enter(f.line(u("txt_所有氏名(9)")));
    enter(f.line(u("txt_所有住所(2)")));
    EXPECT_EQ(answerer.opened(), 1);
}

}  // namespace

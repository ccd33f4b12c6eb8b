// Enter through the postal-code boxes in the three windows that look an address up by its code
// (the console, the insurance console, the customer editor): a stored customer passed through
// keeps its address, its billing address and its vehicle user's address; a code changed or an
// empty address box brings the code's town; an address that already begins with it stays.
#include "consoles/customerpanel.h"
#include "consoles/frmninihoken.h"
#include "console_fixture.h"
#include "customers/frmkokyaku.h"

#include <QTest>

#include <functional>

using namespace console_test;

namespace {

// One window with the boxes the look-up works on, opened on stored customer 1, and its store.
struct PostalWindow {
    QWidget* window = nullptr;
    QLineEdit *code3 = nullptr, *code4 = nullptr, *address = nullptr;
    std::function<void()> store;
};

class PostalAddressTest : public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        auto& db = folder->db();
        db.execute(u("INSERT INTO D_YUBIN (県, 市, 町村, 新郵便) VALUES ('東京都', '新宿区', '西新宿', '1600023')"));
        db.execute(u("INSERT INTO D_YUBIN (県, 市, 町村, 新郵便) VALUES ('東京都', '新宿区', '新宿', '1600022')"));
        db.execute(u("UPDATE 顧客マスター SET 郵便番号 = '160-0023', 請求先住所 = '大阪市北区梅田' WHERE 顧客コード = 1"));
        db.execute(u("UPDATE 車両マスター SET 使用者住所 = '大阪市北区' WHERE 顧客コード = 1"));
    }
    void TearDown() override {
        console.reset();
        insurance.reset();
        CustomerTest::TearDown();
    }

    PostalWindow open(int which) {
        PostalWindow w;
        if (which == 0) {
            console = std::make_unique<frm整備顧客>();
            show(console.get());
            registerPicker(u("KokyakuWindow"), [] { g_PickCode = 1; });
            console->Command2->click();
            auto* c = console->customer;
            // The customer comes without a vehicle: F1 asks whether to store one without a plate.
            w = {console.get(), c->YUBIN1, c->YUBIN2, c->Text4, [this] {
                     folder->answer(tavro::vbNo);
                     console->ps_FuncKey(0);
                 }};
        } else if (which == 1) {
            insurance = std::make_unique<frm任意保険顧客>();
            show(insurance.get());
            registerPicker(u("SyaryoWindows"), [] {
                g_PickSyaryoID = 11;
                g_PickCode = 1;
            });
            insurance->Command1->click();
            auto* c = insurance->customer;
            w = {insurance.get(), c->YUBIN1, c->YUBIN2, c->Text4, [this] { insurance->cmdFkey[0]->click(); }};
        } else {
            ps_NewKokyakuCode();
            g_KokyakuCode = 1;
            auto* editor = &tavro::form<frm顧客のみ>();
            show(editor);
            w = {editor, editor->YUBIN1, editor->YUBIN2, editor->Text4, [editor] { editor->Command1->click(); }};
        }
        folder->clearMsgBoxes();
        return w;
    }
    static void show(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
    }
    std::string stored() {
        return folder->db()
            .scalar(u("SELECT 郵便番号 || '/' || 住所1 || '/' || 請求先住所 || '/' || (SELECT group_concat(使用者住所) "
                      "FROM 車両マスター WHERE 顧客コード = 1) FROM 顧客マスター WHERE 顧客コード = 1"))
            .toString()
            .toStdString();
    }
    static void enter(QWidget* box) {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_Return);
    }

    std::unique_ptr<frm整備顧客> console;
    std::unique_ptr<frm任意保険顧客> insurance;
};

const char* const kWindows[] = {"frm整備顧客", "frm任意保険顧客", "frm顧客のみ"};

// Also a code stored in a form the boxes do not make (three digits, two dashes): kept.
TEST_F(PostalAddressTest, EnterThroughTheCodeOfAStoredCustomerKeepsTheAddresses) {
    for (int which = 0; which < 3; ++which)
        for (const char* code : {"160-0023", "160", "160-0023-1"}) {
            SCOPED_TRACE(std::string(kWindows[which]) + " " + code);
            folder->db().execute(u("UPDATE 顧客マスター SET 住所1 = '東京都新宿区西新宿1-2-3', 郵便番号 = ? WHERE 顧客コード = 1"),
                                 {u(code)});
            const std::string before = stored();
            PostalWindow w = open(which);
            ASSERT_EQ(w.address->text(), u("東京都新宿区西新宿1-2-3"));
            enter(w.code3);
            enter(w.code4);
            EXPECT_EQ(w.address->text(), u("東京都新宿区西新宿1-2-3"));
            enter(w.address);
            w.store();
            EXPECT_EQ(stored(), before);
            tavro::unloadAllForms();
        }
}

TEST_F(PostalAddressTest, AChangedCodeOrAnEmptyAddressBringsTheTown) {
    const struct {
        const char* stored;  // 住所1 as stored, with the code 160-0023
        const char* typed;   // the second postal box typed anew ("": passed through)
        bool emptied;        // the address box emptied first
        const char* shown;   // the address box after Enter in the second postal box
    } cases[] = {
        {"東京都新宿区西新宿1-2-3", "0022", false, "東京都新宿区新宿"},
        {"東京都新宿区西新宿1-2-3", "", true, "東京都新宿区西新宿"},
        {"東京都新宿区新宿3-1", "0022", false, "東京都新宿区新宿3-1"},  // already in that town
        {"東京都新宿区西新宿1-2-3", "9999", false, nullptr},              // a code the table lacks
    };
    for (int which = 0; which < 3; ++which)
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(kWindows[which]) + " " + k.stored + " " + k.typed);
            folder->db().execute(u("UPDATE 顧客マスター SET 住所1 = ? WHERE 顧客コード = 1"), {u(k.stored)});
            PostalWindow w = open(which);
            if (k.emptied) {
                w.address->setFocus(Qt::MouseFocusReason);
                w.address->clear();
            }
            if (*k.typed) {
                w.code4->setFocus(Qt::MouseFocusReason);
                w.code4->clear();
                QTest::keyClicks(w.code4, u(k.typed));
            }
            enter(w.code4);
            // A code the table lacks: the editor empties the address to one blank, the consoles
            // leave it as it was.
            const QString shown = k.shown ? u(k.shown) : which == 2 ? u(" ") : u(k.stored);
            EXPECT_EQ(w.address->text(), shown);
            tavro::unloadAllForms();
            console.reset();
            insurance.reset();
        }
}

// One look-up for each change of the code: an address typed after it stays as typed through any
// number of Enters in the code boxes, and is what is stored (its billing copy too); the code
// changed again brings its own town once.
TEST_F(PostalAddressTest, TheCodeIsLookedUpOncePerChange) {
    const QString typed = u("新宿3-1 ABCビル");  // within the box's 20 bytes
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(kWindows[which]);
        PostalWindow w = open(which);
        QApplication::setActiveWindow(w.window);  // the boxes are left as the clerk leaves them
        auto typeCode4 = [&w](const char* code) {
            w.code4->setFocus(Qt::MouseFocusReason);
            w.code4->clear();
            QTest::keyClicks(w.code4, u(code));
            enter(w.code4);
        };
        typeCode4("0022");
        ASSERT_EQ(w.address->text(), u("東京都新宿区新宿"));
        w.address->setFocus(Qt::MouseFocusReason);
        w.address->clear();
        tavro::test::typeText(w.address, typed);
        for (int pass = 0; pass < 2; ++pass) {
            enter(w.code3);
            enter(w.code4);
            EXPECT_EQ(w.address->text(), typed) << pass;
        }
        enter(w.address);
        w.store();
        EXPECT_EQ(folder->db()
                      .scalar(u("SELECT 郵便番号 || '/' || 住所1 || '/' || 請求先住所 FROM 顧客マスター WHERE 顧客コード = 1"))
                      .toString(),
                  u("160-0022/") + typed + u("/") + typed);

        folder->db().execute(u("UPDATE 顧客マスター SET 郵便番号 = '160-0023', 住所1 = '東京都新宿区西新宿1-2-3', "
                               "請求先住所 = '大阪市北区梅田' WHERE 顧客コード = 1"));
        folder->db().execute(u("UPDATE 車両マスター SET 使用者住所 = '大阪市北区' WHERE 顧客コード = 1"));
        tavro::unloadAllForms();
        console.reset();
        insurance.reset();
        w = open(which);
        QApplication::setActiveWindow(w.window);
        typeCode4("0022");
        w.address->setFocus(Qt::MouseFocusReason);
        w.address->clear();
        tavro::test::typeText(w.address, typed);
        typeCode4("0023");
        EXPECT_EQ(w.address->text(), u("東京都新宿区西新宿"));
        tavro::unloadAllForms();
        console.reset();
        insurance.reset();
    }
}

}  // namespace

// The boxes for numbers in the customer editor and the own-shop dialog, typed with a Japanese
// input method left in kana mode: the boxes tell the input method they take no input-method
// text, what reaches them all the same is stored in half width, and a composition left open in a
// box when the clerk clicks another stays in the box it was typed into.
#include "editor_support.h"
#include "shell/frmuser.h"

#include <functional>

using editor_test::EditorTest;

namespace {

using tavro::test::compose;
using tavro::test::replay;

QString u(const char* s) { return QString::fromUtf8(s); }

class ImeBoxesTest : public EditorTest {
protected:
    void TearDown() override {
        tavro::unloadAllForms();
        EditorTest::TearDown();
    }
    frmUser& openUser() {
        frmUser& f = tavro::form<frmUser>();
        f.show();
        QApplication::setActiveWindow(&f);
        QCoreApplication::processEvents();
        return f;
    }
    static void click(QWidget* box) { QTest::mouseClick(box, Qt::LeftButton); }
};

// What each box gets: the telephone as the input method sends it in kana mode (dashes as ー), the
// postal code composed in full-width digits and committed.
struct Typed {
    QLineEdit* box;
    const char* file;     // a recording of fixtures/ime, or nullptr
    const char* digits;   // else full-width digits composed and committed
};

void typeAll(const std::vector<Typed>& boxes) {
    for (const Typed& t : boxes) {
        SCOPED_TRACE(t.box->objectName().toStdString());
        EXPECT_FALSE(tavro::takesInputMethod(t.box));
        t.box->setFocus(Qt::MouseFocusReason);
        if (t.file) {
            replay(t.box, u(t.file));
        } else {
            QStringList preedits;
            const QString digits = u(t.digits);
            for (qsizetype i = 1; i <= digits.size(); ++i) preedits << digits.left(i);
            compose(t.box, preedits, digits);
        }
    }
}

TEST_F(ImeBoxesTest, FullWidthNumbersAreStoredHalfWidthInTheEditor) {
    openNew();
    type(nameBox(), u("佐藤一郎"));
    typeAll({{editor->TEL1, "telephone-in-kana-mode.jsonl", nullptr},
             {editor->FAX, "telephone-in-kana-mode.jsonl", nullptr},
             {editor->KEITAI, "telephone-in-kana-mode.jsonl", nullptr},
             {editor->YUBIN1, nullptr, "１５０"},
             {editor->YUBIN2, nullptr, "０００１"}});  // four digits: full-width ones fit only as half
    leave();
    EXPECT_EQ(editor->YUBIN2->text(), u("0001"));
    editor->Command1->click();
    const qint32 code = g_MaxKokyakuCode;
    for (const char* c : {"電話番号", "FAX番号", "携帯番号"}) EXPECT_EQ(column(code, u(c)).toString(), u("03-1234-5678")) << c;
    EXPECT_EQ(column(code, u("郵便番号")).toString(), u("150-0001"));
}

TEST_F(ImeBoxesTest, FullWidthNumbersAreStoredHalfWidthInTheOwnShopDialog) {
    frmUser& f = openUser();
    typeAll({{f.Mail, nullptr, "１５０ー０００１"},
             {f.Tel, "telephone-in-kana-mode.jsonl", nullptr},
             {f.Fax, "telephone-in-kana-mode.jsonl", nullptr}});
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    const QString shop = folder->db().scalar(u("SELECT 郵便番号 || '/' || 電話番号 || '/' || FAX番号 FROM 自店マスター")).toString();
    EXPECT_EQ(shop, u("150-0001/03-1234-5678/03-1234-5678"));
}

// A composition still open when the clerk clicks the next box: committed into its own box (a
// closed one in half width), never into the box clicked.
TEST_F(ImeBoxesTest, AnOpenCompositionStaysInItsOwnBox) {
    openNew();
    const struct {
        std::function<QLineEdit*()> from, to;
        const char* kept;
    } cases[] = {
        {[this] { return editor->YUBIN1; }, [this] { return editor->Text4; }, "150"},  // its three digits
        {[this] { return editor->TEL1; }, [this] { return editor->FAX; }, "150-0001"},  // laid out when left
        {[this] { return editor->Text4; }, [this] { return editor->YUBIN1; }, "１５００００１"},  // an open box keeps it as composed
    };
    for (const auto& k : cases) {
        QLineEdit *from = k.from(), *to = k.to();
        SCOPED_TRACE(from->objectName().toStdString());
        from->clear();
        to->clear();
        from->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        replay(from, u("postal-code-left-composing.jsonl"));
        click(to);
        EXPECT_EQ(QApplication::focusWidget(), to);
        EXPECT_EQ(from->text(), u(k.kept));
        EXPECT_EQ(to->text(), QString());
    }

    frmUser& f = openUser();
    f.Mail->clear();
    f.Add1->clear();
    f.Mail->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    replay(f.Mail, u("postal-code-left-composing.jsonl"));
    click(f.Add1);
    EXPECT_EQ(f.Mail->text(), u("150-0001"));  // committed, then laid out as a code when left
    EXPECT_EQ(f.Add1->text(), QString());
}

}  // namespace

namespace {

// The customer editor typed with a real input method, each conversion confirmed by moving on, as
// recorded in the program (fixtures/ime): the text stays in the box it was typed into, once, and
// the next box holds only what was typed into it, whatever the input method sends again after the
// click. The name keeps the reading of what was committed.
TEST_F(ImeBoxesTest, AConversionConfirmedByMovingOnStaysInItsOwnBox) {
    const struct {
        const char* file;
        std::vector<std::pair<const char*, const char*>> boxes;  // a box and its text afterwards
        int lateMs = 0;  // what the input method sends after a click comes that much later
    } cases[] = {
        {"box-converted-then-click-text-box.jsonl", {{"txt_KINMU_MEI", "山田"}, {"txt氏名2", "太郎"}}},
        {"box-unconverted-then-click-text-box.jsonl", {{"txt_KINMU_MEI", "やまだ"}, {"txt氏名2", "太郎"}}},
        {"box-converted-then-click-telephone-box.jsonl", {{"txt_KINMU_MEI", "営業"}, {"txtKIN_TEL", "0312345678"}}},
        {"name-converted-then-click-telephone-box.jsonl", {{"Text1", "山田太郎"}, {"Text2", "ﾔﾏﾀﾞﾀﾛｳ"}, {"TEL1", "0312345678"}}},
        // Tab, Shift+Tab, F1 and the arrows choose among the conversions: the input method keeps them.
        {"box-keys-kept-by-input-method-then-click.jsonl", {{"txt_KINMU_MEI", "ヤマダ"}, {"txt氏名2", ""}}},
        {"box-converted-then-window-deactivated.jsonl", {{"Text1", "山田"}, {"Text2", "ﾔﾏﾀﾞ"}, {"txt氏名2", "太郎"}}},
        // A busy machine may hand on the input method's second commit seconds after the click.
        {"box-converted-then-click-text-box.jsonl", {{"txt_KINMU_MEI", "山田"}, {"txt氏名2", "太郎"}}, 2500},
        {"box-converted-then-click-telephone-box.jsonl", {{"txt_KINMU_MEI", "営業"}, {"txtKIN_TEL", "0312345678"}}, 2500},
    };
    QWidget other;  // another program's window
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.lateMs ? " (late)" : ""));
        openNew();
        tavro::test::replayTyping(tavro::test::typedSteps(u(c.file)), [&](const QString& name) {
            if (name == u("another program")) {
                other.show();
                QApplication::setActiveWindow(&other);
            } else if (name == u("back to the window")) {
                QApplication::setActiveWindow(editor);
            } else if (auto* box = editor->findChild<QLineEdit*>(name)) {
                tavro::test::clickThroughWindow(box);
            } else {
                ADD_FAILURE() << "no box " << name.toStdString();
            }
        }, c.lateMs);
        QCoreApplication::processEvents();
        for (const auto& [name, text] : c.boxes)
            EXPECT_EQ(editor->findChild<QLineEdit*>(u(name))->text(), u(text)) << name;
        tavro::unloadAllForms();
        QCoreApplication::processEvents();
    }
}

}  // namespace

#include "componentfolder.h"
#include "support/imereplay.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextCharFormat>

#include <memory>

using components_test::ComponentTest;
using tavro::test::compose;
using tavro::test::replay;
using tavro::test::sendIm;

namespace {

class FuriGanaTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        form = std::make_unique<QWidget>();
        control = tavro::createFuriGana(form.get());
        ASSERT_NE(control, nullptr);
        name = control->findChild<QLineEdit*>("Text1");
        reading = control->findChild<QLineEdit*>("Text2");
        ASSERT_TRUE(name && reading);
    }
    void TearDown() override {
        form.reset();
        ComponentTest::TearDown();
    }
    void keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> seq) {
        for (const auto& [k, m] : seq) QTest::keyClick(name, k, m);
    }
    void expectBoth(const QString& n, const QString& r) {
        EXPECT_EQ(control->mText().toString(), n);
        EXPECT_EQ(control->fText().toString(), r);
    }

    std::unique_ptr<QWidget> form;
    tavro::IFuriGana* control = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* reading = nullptr;
};

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;

}  // namespace

TEST_F(FuriGanaTest, RecordedTypingGivesTheReading) {
    const struct {
        const char* file;
        const char* name;
        const char* reading;
    } cases[] = {
        {"yamada-tarou.jsonl", "山田太郎", "ﾔﾏﾀﾞﾀﾛｳ"},                       // two conversions
        {"watanabe-ichirou-one-conversion.jsonl", "渡辺一郎", "ﾜﾀﾅﾍﾞｲﾁﾛｳ"},
        {"kabushikigaisha.jsonl", "株式会社", "ｶﾌﾞｼｷｶﾞｲｼｬ"},
        {"backspace-in-composition.jsonl", "山阿", "ﾔﾏｱ"},
        {"katakana-f7.jsonl", "ターボ", "ﾀｰﾎﾞ"},
        {"halfwidth-katakana-f8.jsonl", "ﾀｰﾎﾞ", "ﾀｰﾎﾞ"},
        {"hiragana-commit-without-conversion.jsonl", "やまだ", "ﾔﾏﾀﾞ"},
        // The pre-edit before the conversion still holds the romaji n: it counts as ん.
        {"shouten-trailing-n.jsonl", "商店", "ｼｮｳﾃﾝ"},
        {"ken-trailing-n.jsonl", "健", "ｹﾝ"},
        // Digits committed without kana read as themselves, half-width.
        {"digits-then-honda-f7.jsonl", "１２３ホンダ", "123ﾎﾝﾀﾞ"},
    };
    for (const auto& c : cases) {
        control->setMText("");
        control->setFText("");
        replay(name, QString::fromUtf8(c.file), true);
        EXPECT_EQ(control->mText().toString(), QString::fromUtf8(c.name)) << c.file;
        EXPECT_EQ(control->fText().toString(), QString::fromUtf8(c.reading)) << c.file;
    }
    EXPECT_TRUE(prompts.isEmpty());
}

TEST_F(FuriGanaTest, DigitReadingsStayWithTheirCharacters) {
    replay(name, "digits-then-honda-f7.jsonl", true);
    expectBoth("１２３ホンダ", "123ﾎﾝﾀﾞ");
    keys({{Qt::Key_Backspace, none}});
    expectBoth("１２３ホン", "123ﾎﾝ");
    keys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Delete, none}});
    expectBoth("１３ホン", "13ﾎﾝ");
    replay(name, "ken-trailing-n.jsonl", false);  // typed after the first digit
    expectBoth("１健３ホン", "1ｹﾝ3ﾎﾝ");
}

TEST_F(FuriGanaTest, CharactersTypedAfterALoadedNameWithoutReadingGetTheirs) {
    control->setMText("山田");
    control->setFText("");
    keys({{Qt::Key_End, none}});
    replay(name, "kabushikigaisha.jsonl", false);
    expectBoth("山田株式会社", "ｶﾌﾞｼｷｶﾞｲｼｬ");
    keys({{Qt::Key_Home, none}, {Qt::Key_Delete, none}});  // a loaded character has no reading to lose
    expectBoth("田株式会社", "ｶﾌﾞｼｷｶﾞｲｼｬ");
    keys({{Qt::Key_End, none}, {Qt::Key_Backspace, none}, {Qt::Key_Backspace, none}});
    expectBoth("田株式", "ｶﾌﾞｼｷ");
}

TEST_F(FuriGanaTest, AReadingTypedByHandIsStoredInHalfWidthKatakana) {
    auto* other = new QLineEdit(form.get());
    form->show();
    QApplication::setActiveWindow(form.get());
    replay(name, "yamada-tarou.jsonl", true);
    reading->setFocus();
    reading->selectAll();
    replay(reading, "hiragana-commit-without-conversion.jsonl", false);  // やまだ, in hiragana
    EXPECT_EQ(control->fText().toString(), "ﾔﾏﾀﾞ");  // what the host reads is already stored form
    other->setFocus();
    EXPECT_EQ(reading->text(), "ﾔﾏﾀﾞ");
    // Full-width katakana, a full-width blank and digits as well; the blank stays.
    reading->setFocus();
    reading->selectAll();
    sendIm(reading, {}, "ヤマダ　タロウ２");
    other->setFocus();
    EXPECT_EQ(reading->text(), "ﾔﾏﾀﾞ ﾀﾛｳ2");
    // The corrected reading stays with the name's characters through the next edit.
    name->setFocus();
    keys({{Qt::Key_End, none}, {Qt::Key_Backspace, none}});
    expectBoth("山田太", "ﾔﾏﾀﾞ ﾀﾛ");
}

TEST_F(FuriGanaTest, BackspaceOverAConvertedWord) {
    replay(name, "yamada-tarou.jsonl", true);
    keys({{Qt::Key_Backspace, none}, {Qt::Key_Backspace, none}});
    expectBoth("山田", "ﾔﾏﾀﾞ");
    keys({{Qt::Key_Backspace, none}});
    expectBoth("山", "ﾔﾏ");
    keys({{Qt::Key_Backspace, none}});
    expectBoth("", "");
    // Typing starts again at the first character.
    replay(name, "watanabe-ichirou-one-conversion.jsonl", true);
    expectBoth("渡辺一郎", "ﾜﾀﾅﾍﾞｲﾁﾛｳ");
    // Delete after the caret, in the middle.
    keys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Delete, none}});
    expectBoth("渡一郎", "ﾜﾀｲﾁﾛｳ");
}

TEST_F(FuriGanaTest, InsertionInTheMiddleAndAtTheFront) {
    replay(name, "yamada-tarou.jsonl", true);
    keys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none}});
    replay(name, "watanabe-ichirou-one-conversion.jsonl", false);
    expectBoth("山田渡辺一郎太郎", "ﾔﾏﾀﾞﾜﾀﾅﾍﾞｲﾁﾛｳﾀﾛｳ");

    // A click before the first character, then a word typed there.
    form->show();
    QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, QPoint(1, name->height() / 2));
    ASSERT_EQ(name->cursorPosition(), 0);
    compose(name, {"ｍ", "ま", "まｓ", "ます"}, "増");
    expectBoth("増山田渡辺一郎太郎", "ﾏｽﾔﾏﾀﾞﾜﾀﾅﾍﾞｲﾁﾛｳﾀﾛｳ");
    // End and one more word.
    keys({{Qt::Key_End, none}});
    compose(name, {"さ", "さｍ", "さま"}, "様");
    expectBoth("増山田渡辺一郎太郎様", "ﾏｽﾔﾏﾀﾞﾜﾀﾅﾍﾞｲﾁﾛｳﾀﾛｳｻﾏ");
}

TEST_F(FuriGanaTest, SelectionReplaced) {
    replay(name, "yamada-tarou.jsonl", true);
    keys({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_End, Qt::ShiftModifier}});
    compose(name, {"い", "いｃ", "いち", "いちろ", "いちろう"}, "一郎");
    expectBoth("山田一郎", "ﾔﾏﾀﾞｲﾁﾛｳ");
    // A selection deleted at once.
    keys({{Qt::Key_Home, none}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier},
          {Qt::Key_Delete, none}});
    expectBoth("一郎", "ｲﾁﾛｳ");
}

TEST_F(FuriGanaTest, PasteAndCut) {
    replay(name, "yamada-tarou.jsonl", true);
    QApplication::clipboard()->setText("株式会社");
    keys({{Qt::Key_Home, none}, {Qt::Key_V, Qt::ControlModifier}});
    // Pasted characters have no reading from the input method: a blank, as typed without it.
    expectBoth("株式会社山田太郎", " ﾔﾏﾀﾞﾀﾛｳ");
    keys({{Qt::Key_Home, none}});
    for (int i = 0; i < 4; ++i) keys({{Qt::Key_Right, Qt::ShiftModifier}});
    keys({{Qt::Key_X, Qt::ControlModifier}});
    expectBoth("山田太郎", "ﾔﾏﾀﾞﾀﾛｳ");
    keys({{Qt::Key_End, none}, {Qt::Key_V, Qt::ControlModifier}});
    expectBoth("山田太郎株式会社", "ﾔﾏﾀﾞﾀﾛｳ ");
}

TEST_F(FuriGanaTest, LoadedAndCorrectedReadingsStayWithTheirCharacters) {
    control->setMText("山田太郎");
    control->setFText("ﾔﾏﾀﾞﾀﾛｳ");
    EXPECT_TRUE(prompts.isEmpty());
    keys({{Qt::Key_End, none}});
    compose(name, {"さ", "さｍ", "さま"}, "様");
    expectBoth("山田太郎様", "ﾔﾏﾀﾞﾀﾛｳｻﾏ");
    keys({{Qt::Key_Backspace, none}});
    expectBoth("山田太郎", "ﾔﾏﾀﾞﾀﾛｳ");

    // A reading corrected by hand is what fText gives, and survives the next edit of the name.
    reading->selectAll();
    sendIm(reading, {}, "ﾔﾏﾀﾞﾀﾛ");
    EXPECT_EQ(control->fText().toString(), "ﾔﾏﾀﾞﾀﾛ");
    keys({{Qt::Key_End, none}});
    compose(name, {"さ", "さｍ", "さま"}, "様");
    expectBoth("山田太郎様", "ﾔﾏﾀﾞﾀﾛｻﾏ");

    control->setMText("");
    control->setFText("");
    expectBoth("", "");
}

TEST_F(FuriGanaTest, KeysOfTheReadingBoxRaiseKeyDown) {
    QList<std::pair<qint16, qint16>> raised;
    bool swallow = false;
    QObject::connect(control, &tavro::IFuriGana::KeyDown, [&](qint16& code, qint16& shift) {
        raised << std::pair{code, shift};
        if (swallow) code = 0;
    });
    int got = 0, lost = 0;
    QObject::connect(control, &tavro::IFuriGana::GotFocus, [&] { ++got; });
    QObject::connect(control, &tavro::IFuriGana::LostFocus, [&] { ++lost; });
    auto* other = new QLineEdit(form.get());
    form->show();
    QApplication::setActiveWindow(form.get());
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A);
    EXPECT_TRUE(raised.isEmpty());
    // Enter in the name box moves on to the reading box.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(raised.isEmpty());
    EXPECT_TRUE(reading->hasFocus());

    QTest::keyClick(reading, Qt::Key_Return);
    QTest::keyClick(reading, Qt::Key_B, Qt::ShiftModifier);
    QTest::keyClick(reading, Qt::Key_F5, Qt::ControlModifier);
    // Modifier keys are keys too.
    EXPECT_EQ(raised, (QList<std::pair<qint16, qint16>>{{13, 0}, {16, 1}, {66, 1}, {17, 2}, {116, 2}}));
    const QString typed = reading->text();
    EXPECT_EQ(typed.size(), 1);
    swallow = true;
    QTest::keyClick(reading, Qt::Key_C);
    EXPECT_EQ(reading->text(), typed);

    // Keys no handler asks for all type, those without a code of their own (*) included.
    swallow = false;
    raised.clear();
    reading->clear();
    replay(reading, "direct-input-punctuation.jsonl", true);
    EXPECT_EQ(reading->text(), "a-b,c*");
    EXPECT_EQ(raised, (QList<std::pair<qint16, qint16>>{{65, 0}, {189, 0}, {66, 0}, {188, 0}, {67, 0}, {0, 0}}));

    // Moving between the two boxes stays inside the control.
    other->setFocus();
    EXPECT_EQ(got, 1);
    EXPECT_EQ(lost, 1);
}

TEST_F(FuriGanaTest, PropertiesAreStoredNotApplied) {
    const QVariantMap defaults = control->WriteProperties();
    EXPECT_TRUE(defaults.isEmpty());
    QStringList changed;
    QObject::connect(control, &tavro::IFuriGana::PropertyChanged, [&](const QString& p) { changed << p; });
    const QColor before = reading->palette().color(QPalette::Base);
    control->setBackColor(0xFF);
    control->setFontName("IPAMincho");
    control->setFontSize(12.0f);
    control->setToolTipText("名前");
    EXPECT_EQ(changed, (QStringList{"BackColor", "FontName", "FontSize", "ToolTipText"}));
    EXPECT_EQ(reading->palette().color(QPalette::Base), before);
    EXPECT_EQ(name->font().family(), "IPAPGothic");

    const QVariantMap bag = control->WriteProperties();
    EXPECT_EQ(bag.keys(), (QStringList{"BackColor", "FontName", "FontSize", "ToolTipText"}));
    tavro::IFuriGana* other = tavro::createFuriGana(form.get());
    ASSERT_NE(other, nullptr);
    other->ReadProperties(bag);
    EXPECT_EQ(other->BackColor(), 0xFF);
    EXPECT_EQ(other->FontSize(), 12.0f);
    EXPECT_EQ(other->ToolTipText(), "名前");

    // 660 twips high: two boxes of 320 twips, the name box at 340.
    form->show();
    control->resize(204, 44);
    EXPECT_EQ(reading->height(), 21);
    EXPECT_EQ(name->y(), 23);
    EXPECT_EQ(name->width(), 204);
}

namespace {

// A control destroyed while its name box has the focus raises no LostFocus from half of itself.
TEST_F(FuriGanaTest, DestroyedWithTheFocusItRaisesNothing) {
    int lost = 0;
    QObject::connect(control, &tavro::IFuriGana::LostFocus, [&] { ++lost; });
    form->show();
    QApplication::setActiveWindow(form.get());
    name->setFocus();
    ASSERT_TRUE(name->hasFocus());
    delete control;
    control = nullptr;
    EXPECT_EQ(lost, 0);
}

}  // namespace

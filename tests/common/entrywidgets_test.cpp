// The shared entry widgets driven by keys: amounts formatted while typed, era dates, length
// limits counted in Shift-JIS bytes, and a chain table walked by Enter, Down and Up.
#include "common/entrywidgets.h"
#include "common/numberedit.h"

#include "support/programfolder_fixture.h"
#include "support/imereplay.h"
#include "support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

class EntryWidgets : public tavro::test::ProgramFolderTest {
protected:
    tavro::test::ProgramFolder::Options options() const override {
        tavro::test::ProgramFolder::Options o;
        o.copyData = false;
        return o;
    }
};

TEST(AmountBox, TypedKeysShowTheAmountWithSeparators) {
    struct Case {
        const char* typed;
        const char* shown;  // while typed: the digits as typed, with separators
        const char* left;   // once the box is left: the amount's form
        qint64 value;
    } cases[] = {
        {"1234567", "1,234,567", "1,234,567", 1234567},
        {"0", "0", "", 0},  // a zero typed stays until the box is left: the next digit may go before it
        {"00012", "00,012", "12", 12},
        {"-45000", "-45,000", "-45,000", -45000},
        {"１２３４５", "12,345", "12,345", 12345},  // full-width digits as typed in Japanese mode
        {"12a", "12a", "12a", 12},                // not a number: left as typed
        {"1234567890123", "1,234,567,890,123", "1,234,567,890,123", 1234567890123},
        {"1.5", "1.5", "1.5", 2},  // a point stays where it was typed (never "15")
        {"12345.67", "12,345.67", "12,345.67", 12346},
    };
    for (const Case& c : cases) {
        tavro::AmountBox box;
        tavro::test::typeText(&box, q(c.typed));
        EXPECT_EQ(box.text(), q(c.shown)) << c.typed;
        EXPECT_EQ(box.value(), c.value) << c.typed;
        EXPECT_EQ(box.cursorPosition(), box.text().size()) << c.typed;
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&box, &left);
        EXPECT_EQ(box.text(), q(c.left)) << c.typed;
        EXPECT_EQ(box.value(), c.value) << c.typed;
    }
}

TEST(AmountBox, PlainNumbersSetByTheProgramAreFormattedToo) {
    tavro::AmountBox box;
    box.setValue(5000);
    EXPECT_EQ(box.text(), q("5,000"));
    box.setText(q("1234.5"));
    EXPECT_EQ(box.text(), q("1,234.5"));  // a fraction is kept for the store to refuse, not rounded away
    box.setValue(0);
    EXPECT_EQ(box.text(), QString());
    // Deleting a digit re-groups what is left.
    box.setValue(1234);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), q("123"));
}

TEST_F(EntryWidgets, AnAmountBeyondTheTypeIsRefusedAndTheEarlierOneStays) {
    tavro::AmountBox box;
    // The sixteenth digit no longer fits: that key is refused, the amount before it stays.
    tavro::test::typeText(&box, q("9223372036854776"));
    EXPECT_EQ(box.text(), q("922,337,203,685,477"));
    EXPECT_EQ(box.value(), 922337203685477);
    box.setValue(12345);
    box.setText(q("９２２３３７２０３６８５４７７６"));
    EXPECT_EQ(box.text(), q("12,345"));
    EXPECT_EQ(box.value(), 12345);
    ASSERT_FALSE(folder->prompts().isEmpty());
    EXPECT_TRUE(folder->prompts().last().contains(q("金額が大きすぎます"))) << folder->prompts().last().toStdString();
}

TEST_F(EntryWidgets, EraDateBoxReadsEveryFormItShowsAndRefusesDaysItsEraDoesNotHave) {
    struct Case {
        const char* typed;
        qint32 value;       // the value kept (20200101: refused, the earlier one stays)
        const char* said;   // the start of the message, "" for none
    } cases[] = {
        // The forms the date boxes show and the forms typed; the box then shows the era form.
        {"20260401", 20260401, ""},
        {"2019/04/30", 20190430, ""},
        {"R8/4/1", 20260401, ""},
        {"h1/1/8", 19890108, ""},
        {"２０２６０５０５", 20260505, ""},
        {"", 0, ""},
        {"令和08年05月01日", 20260501, ""},
        {"令和 08年05月01日", 20260501, ""},
        {"R08/05/01", 20260501, ""},
        {"R 08/05/01", 20260501, ""},
        {"R08-05-01", 20260501, ""},
        {"r8.5.1", 20260501, ""},
        {"Ｒ８／５／１", 20260501, ""},
        {"20260501", 20260501, ""},
        {"2026/5/1", 20260501, ""},
        {"2026 年 05 月 01 日", 20260501, ""},
        {"平成31年04月30日", 20190430, ""},
        {"S64/1/7", 19890107, ""},
        // Days the era typed does not have, and texts that are no date.
        {"H31.5.1", 20200101, "平成31年5月1日 という日付はありません（2019年5月1日は令和1年5月1日です）"},
        {"R1.4.30", 20200101, "令和1年4月30日 という日付はありません"},
        {"H1/1/7", 20200101, "平成1年1月7日 という日付はありません（1989年1月7日は昭和64年1月7日です）"},
        // An era year beyond the era's span: the running era's by its last year, however typed.
        {"R99/12/31", 21171231, ""},
        {"R809/03/31", 20200101, "令和809年3月31日 という日付は入力できません（令和は99年までです）"},
        {"令和 809年03月31日", 20200101, "令和809年3月31日 という日付は入力できません（令和は99年までです）"},
        {"2118/01/01", 20200101, "2118年1月1日（令和100年1月1日） という日付は入力できません（令和は99年までです）"},
        {"H100/1/1", 20200101, "平成100年1月1日 という日付はありません（2088年1月1日は令和70年1月1日です）"},
        {"2026/02/30", 20200101, "日の入力値が不正です！"},
        {"R08/13/01", 20200101, "月の入力値が不正です！"},
        {"R08/05", 20200101, "「R08/05」は日付として読めません。"},
        {"明日", 20200101, "「明日」は日付として読めません。"},
    };
    for (const Case& c : cases) {
        QWidget form;
        auto* box = new tavro::EraDateBox(&form);
        auto* other = new QLineEdit(&form);
        form.show();
        QApplication::setActiveWindow(&form);
        box->setValue(20200101);
        box->setFocus();
        box->clear();
        tavro::test::typeText(box, q(c.typed));
        folder->clearMsgBoxes();
        other->setFocus();
        EXPECT_EQ(box->value(), c.value) << c.typed;
        EXPECT_EQ(box->text(), tavro::EraDateBox::display(c.value)) << c.typed;  // never a text the value is not
        if (*c.said) {
            ASSERT_EQ(folder->msgBoxes().size(), 1) << c.typed;
            EXPECT_TRUE(folder->prompts()[0].startsWith(q(c.said))) << c.typed << " " << folder->prompts()[0].toStdString();
        } else {
            EXPECT_TRUE(folder->msgBoxes().isEmpty()) << c.typed << " " << folder->prompts().join(u'|').toStdString();
        }
    }

    // The era form the box shows.
    for (const auto& [v, shown] : {std::pair{20260401, "R 08/04/01"}, std::pair{20190430, "H 31/04/30"},
                                   std::pair{19890108, "H 01/01/08"}, std::pair{0, ""}})
        EXPECT_EQ(tavro::EraDateBox::display(v), q(shown)) << v;

    // A box of a year and a month reads a month without its day as the month's first day.
    tavro::EraDateBox month;
    month.setMonthOnly(true);
    for (const char* typed : {"R08-05", "令和08年05月", "2026/05"}) {
        month.setText(q(typed));
        EXPECT_EQ(month.value(), 20260501) << typed;
    }
}

TEST_F(EntryWidgets, WhatIsTypedIsTheBoxsValueBeforeTheBoxIsLeft) {
    // A command that runs while the focus is still in the box (a function key) gets the date typed.
    tavro::EraDateBox box;
    box.setValue(20260401);
    box.setText(q("令和08年05月01日"));
    EXPECT_EQ(box.value(), 20260501);
    box.setText(q("令和08年05月"));  // not a date yet: the last value
    EXPECT_EQ(box.value(), 20260401);
}

// A box given a display format shows the date in it while it does not have the focus, the era
// form while it is typed in, and is wide enough for its longest date.
TEST_F(EntryWidgets, EraDateBoxShowsItsDisplayFormat) {
    struct Case {
        const char* format;
        qint32 value;
        const char* shown;
    } cases[] = {
        {"ggg ee年mm月dd日", 20260401, "令和 08年04月01日"},
        {"ggg ee年mm月dd日", 19890107, "昭和 64年01月07日"},
        {"gee年mm月", 20080401, "H20年04月"},
        {"ggg ee年mm月", 20200301, "令和 02年03月"},
        {"yyyy 年 mm 月 dd 日", 20260401, "2026 年 04 月 01 日"},
        {"ggg ee年mm月dd日", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tavro::EraDateBox::display(c.value, q(c.format)), q(c.shown)) << c.format << " " << c.value;

    QWidget form;
    auto* box = new tavro::EraDateBox(&form);
    auto* other = new QLineEdit(&form);
    box->setDisplayFormat(q("ggg ee年mm月dd日"));
    box->setValue(20260520);
    form.show();
    QApplication::setActiveWindow(&form);
    other->setFocus();
    EXPECT_EQ(box->text(), q("令和 08年05月20日"));
    EXPECT_GE(box->minimumWidth(), box->fontMetrics().horizontalAdvance(q("令和 08年12月28日")));
    box->setFocus();
    EXPECT_EQ(box->text(), q("R 08/05/20"));
    box->selectAll();
    tavro::test::typeText(box, q("R8/6/1"));
    other->setFocus();
    EXPECT_EQ(box->value(), 20260601);
    EXPECT_EQ(box->text(), q("令和 08年06月01日"));
}

TEST(ByteLimit, TypingAndPastingStopAtTheBytesWhileSetTextKeepsTheWholeText) {
    struct Case {
        int limit;
        const char* typed;
        const char* kept;
    } cases[] = {
        {10, "あいうえおか", "あいうえお"},      // full width: two bytes each
        {10, "ｱｲｳｴｵｶｷｸｹｺｻ", "ｱｲｳｴｵｶｷｸｹｺ"},  // half-width katakana: one byte each
        {5, "ab漢字c", "ab漢c"},                  // a key that does not fit is dropped
        {12, "03-1234-5678(", "03-1234-5678"},
    };
    for (const Case& c : cases) {
        QLineEdit box;
        tavro::limitBytes(&box, c.limit);
        tavro::test::typeText(&box, q(c.typed));
        EXPECT_EQ(box.text(), q(c.kept)) << c.typed;
    }

    QLineEdit box;
    tavro::limitBytes(&box, 10);
    const QString stored = q("京都府京都市下京区東洞院通七条下る東塩小路町");
    box.setText(stored);
    EXPECT_EQ(box.text(), stored);
    tavro::test::typeText(&box, q("丁目"));  // full: typing adds nothing
    EXPECT_EQ(box.text(), stored);
    QTest::keyClick(&box, Qt::Key_Backspace);  // shortening still works
    EXPECT_EQ(box.text(), stored.chopped(1));

    // A paste is cut to what fits, at the caret.
    QLineEdit paste;
    tavro::limitBytes(&paste, 8);
    paste.setText(q("ab"));
    paste.setCursorPosition(1);
    QApplication::clipboard()->setText(q("東京都千代田区"));
    QTest::keyClick(&paste, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(paste.text(), q("a東京都b"));
    EXPECT_EQ(paste.cursorPosition(), 4);
}

// An amount box that lays out its separators as it is typed, under a limit of eleven bytes
// (999,999,999): the digits typed stop at nine, whether typed key by key or pasted, wherever the
// separators have moved; the number shown is always the first nine digits typed.
TEST(ByteLimit, AnAmountBoxStopsAtTheDigitsTypedNotAtItsSeparators) {
    const struct {
        const char* before;  // the box's text, the caret at its end
        const char* typed;
        const char* shown;
        bool paste;
    } cases[] = {
        {"", "1234567890", "123,456,789", false},
        {"", "2147483647", "214,748,364", false},
        {"", "9876543210", "987,654,321", false},
        {"", "1234567890", "123,456,789", true},
        {"", "１２３４５６７８９０", "123,456,789", true},
        {"12,345", "67890", "123,456,789", true},
        {"", "-12345678", "-12,345,678", false},
        {"", "123456.5", "123,456.5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " + " + c.typed + (c.paste ? " pasted" : " typed"));
        tavro::AmountBox box;
        tavro::limitBytes(&box, 11);
        box.setText(q(c.before));
        box.setCursorPosition(int(box.text().size()));
        if (c.paste) {
            QApplication::clipboard()->setText(q(c.typed));
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        } else {
            tavro::test::typeText(&box, q(c.typed));
        }
        EXPECT_EQ(box.text(), q(c.shown));
    }
}

// A box of a part of a postal code takes its digits only, three or four of them; a stored code
// the window puts in it stays whole.
TEST(PostalCodePart, TakesItsDigitsOnly) {
    const struct {
        int digits;
        const char* typed;
        const char* kept;
    } cases[] = {
        {4, "5e2", "52"},   {4, "99999", "9999"}, {3, "1500001", "150"},
        {4, "０００１", "0001"}, {4, "12-3", "123"},  {3, "abc", ""},
    };
    for (const auto& c : cases) {
        QLineEdit box;
        tavro::postalCodePart(&box, c.digits);
        tavro::test::typeText(&box, q(c.typed));
        EXPECT_EQ(box.text(), q(c.kept)) << c.typed;
        EXPECT_EQ(tavro::boxKind(&box), tavro::BoxKind::PostalCode);
        EXPECT_FALSE(tavro::takesInputMethod(&box));
    }
    QLineEdit box;
    tavro::postalCodePart(&box, 4);
    QApplication::clipboard()->setText(q("1 2a34５6"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), q("1234"));
    box.setText(q("1500001"));  // older data: the whole code in one box
    EXPECT_EQ(box.text(), q("1500001"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), q("150000"));
}

// The boxes that hold numbers, amounts and dates are closed from the start; a window cannot open
// one by mistake.
TEST(BoxKind, NumberAmountAndDateBoxesTakeNoInputMethodText) {
    tavro::AmountBox amount;
    tavro::EraDateBox date;
    tavro::NumberEdit number;
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{&amount, &date, &number}) {
        EXPECT_FALSE(tavro::takesInputMethod(box));
        tavro::setImeMode(box, tavro::ImeMode::Hiragana);
        EXPECT_FALSE(tavro::takesInputMethod(box));
    }
    EXPECT_EQ(tavro::boxKind(&amount), tavro::BoxKind::Amount);
    EXPECT_EQ(tavro::boxKind(&date), tavro::BoxKind::Date);
    EXPECT_EQ(tavro::boxKind(&number), tavro::BoxKind::Number);
}

// A box with the input method off tells the input method so; what reaches it all the same comes
// in half width, before its byte limit counts it, whichever of the two was set first.
TEST(ImeMode, AClosedBoxTakesNoInputMethodTextAndWhatComesIsHalfWidth) {
    for (bool limitFirst : {true, false}) {
        SCOPED_TRACE(limitFirst ? "limit first" : "mode first");
        QLineEdit box;
        if (limitFirst) tavro::limitBytes(&box, 5);
        tavro::setImeMode(&box, tavro::ImeMode::Off);
        if (!limitFirst) tavro::limitBytes(&box, 5);
        EXPECT_FALSE(tavro::takesInputMethod(&box));
        tavro::test::compose(&box, {q("０"), q("００"), q("０００ｰ"), q("０００ｰ１")}, q("０００ｰ１"));
        EXPECT_EQ(box.text(), q("000-1"));
        tavro::setImeMode(&box, tavro::ImeMode::Hiragana);
        EXPECT_TRUE(tavro::takesInputMethod(&box));
        box.clear();
        tavro::test::compose(&box, {q("０")}, q("０"));
        EXPECT_EQ(box.text(), q("０"));  // an open box takes what is composed as it is
    }
    QLineEdit plain;  // a box nobody set answers as Qt's own text box does
    EXPECT_TRUE(tavro::takesInputMethod(&plain));
}

TEST(EntryChain, EnterDownAndUpFollowTheTable) {
    QWidget form;
    auto* a = new QLineEdit(&form);
    auto* b = new QLineEdit(&form);
    auto* c = new QLineEdit(&form);
    a->setObjectName(q("a"));
    b->setObjectName(q("b"));
    c->setObjectName(q("c"));
    QStringList entered;
    // a → b by Enter only; b → c by Enter or Down, Up back to a; c: Enter stays, Up to b.
    tavro::EntryChain chain({{a, tavro::to(b)}, {b, tavro::to(c), true, a}, {c, nullptr, false, b}}, &form);
    chain.entered = [&](QWidget* w) { entered << w->objectName(); };
    form.show();
    QApplication::setActiveWindow(&form);
    struct Step {
        QLineEdit* from;
        Qt::Key key;
        const char* lands;
    } steps[] = {
        {a, Qt::Key_Down, "a"}, {a, Qt::Key_Return, "b"}, {b, Qt::Key_Up, "a"}, {a, Qt::Key_Enter, "b"},
        {b, Qt::Key_Down, "c"}, {c, Qt::Key_Return, "c"}, {c, Qt::Key_Up, "b"},
    };
    for (const Step& s : steps) {
        s.from->setFocus();
        QTest::keyClick(s.from, s.key);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), q(s.lands)) << s.from->objectName().toStdString() << " " << s.key;
    }
    EXPECT_EQ(entered, (QStringList{q("a"), q("a"), q("c")}));
}

// A name still in its conversion is the clerk's typing though the box's text is unchanged: the
// box is changed, and typed, while the input method shows its pre-edit, and again as it holds
// what was committed; a composition given up leaves it as it was.
TEST(ChangeWatch, ACompositionOpenInABoxIsAChange) {
    QWidget form;
    auto* name = new QLineEdit(q("佐藤"), &form);
    tavro::ChangeWatch watch(&form);
    watch.watch(name);
    watch.settle();
    form.show();
    QApplication::setActiveWindow(&form);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_End);
    // yamada Space: the converted pre-edit 山田 shown, nothing committed yet.
    for (const QJsonObject& o : tavro::test::recordedLines(q("yamada-tarou.jsonl"))) {
        if (!o["commit"].toString().isEmpty()) break;
        tavro::test::sendRecordedIm(name, o);
    }
    EXPECT_EQ(name->text(), q("佐藤"));
    EXPECT_TRUE(watch.changed(name));
    EXPECT_TRUE(watch.anyTyped());
    tavro::test::sendIm(name, {});  // given up
    EXPECT_FALSE(watch.changed(name));
    tavro::test::sendIm(name, q("山田"));
    tavro::test::sendIm(name, {}, q("山田"));  // committed
    EXPECT_EQ(name->text(), q("佐藤山田"));
    EXPECT_TRUE(watch.changed(name));
}

}  // namespace

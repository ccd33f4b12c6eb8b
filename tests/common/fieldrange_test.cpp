// The range of a stored number field, taken from its type: numbers at and beyond each limit.
// A number the field cannot hold is never taken into it (clamped, wrapped or rounded).
#include "common/fieldrange.h"
#include "common/numberedit.h"
#include "common/vbvalue.h"

#include "support/programfolder_fixture.h"
#include "support/typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

using tavro::FieldNumbers;
using tavro::FieldRange;

TEST(FieldRange, NumbersAtAndBeyondEachLimit) {
    const struct {
        FieldRange range;
        double value;
        bool holds;
    } cases[] = {
        {FieldRange::of<qint16>(), 32767, true},
        {FieldRange::of<qint16>(), 32768, false},
        {FieldRange::of<qint16>(), -32768, true},
        {FieldRange::of<qint16>(), -32769, false},
        {FieldRange::of<qint16>(), 32766.5, false},   // a fraction is no whole number: never rounded in
        {FieldRange::of<qint16>(), 1.5, false},
        {FieldRange::counting<qint16>(), -1, false},
        {FieldRange::of<qint32>(), 2147483647, true},
        {FieldRange::of<qint32>(), 2147483648.0, false},
        {FieldRange::of<qint32>(), 3000000000.0, false},
        {FieldRange::of<qint32>(), -2147483649.0, false},
        {FieldRange::of<qint64>(), 9.3e18, false},    // beyond every whole type
        {FieldRange::of<qint32>(), 1e300, false},
        {FieldRange::of<qint32>(), std::nan(""), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.range.holds(c.value), c.holds) << c.value;

    // A field takes a number only when it holds it; the others are named.
    qint16 day = 20;
    qint32 balance = 5;
    FieldNumbers n;
    n.take(day, 40000.0, QStringLiteral("締日"));
    n.take(balance, qint64(3000000000), QStringLiteral("請求残高"));
    n.take(balance, qint64(-2147483648), QStringLiteral("請求残高"));
    EXPECT_EQ(day, 20);
    EXPECT_EQ(balance, -2147483647 - 1);
    EXPECT_EQ(n.refused().outOfRange, (QStringList{QStringLiteral("締日"), QStringLiteral("請求残高")}));
}

// The one reading of a typed number: a sign, digits and one decimal point, nothing else. The
// number a text starts with serves the rules that work while typing; only a text that is that
// number whole is stored.
TEST(FieldRange, TypedNumbersAreASignDigitsAndOnePoint) {
    const struct {
        const char* typed;
        double number;
        bool whole;
    } cases[] = {
        {"12.5", 12.5, true},  {" -3 ", -3, true},   {"+7", 7, true},      {".5", 0.5, true},    {"5.", 5, true},
        {"１２．５", 12.5, true}, {"－４", -4, true}, {"", 0, true},        {"  ", 0, true},      {"5e2", 5, false},
        {"1e309", 1, false},   {"1E3", 1, false},    {"1.2.3", 1.2, false}, {"1 500", 1, false}, {"1,500", 1, false},
        {"12％", 12, false},    {"abc", 0, false},    {"-", 0, false},      {".", 0, false},      {"- 5", 0, false},
    };
    for (const auto& c : cases) {
        const tavro::TypedNumber n = tavro::typedNumber(QString::fromUtf8(c.typed));
        EXPECT_EQ(n.value, c.number) << c.typed;
        EXPECT_EQ(n.whole, c.whole) << c.typed;
        EXPECT_EQ(n.blank, QString::fromUtf8(c.typed).trimmed().isEmpty()) << c.typed;
    }
    EXPECT_EQ(tavro::typedGroupedNumber(QStringLiteral("１，０００")).value, 1000);
    EXPECT_TRUE(tavro::typedGroupedNumber(QStringLiteral("１，０００")).whole);
    EXPECT_EQ(tavro::typedGroupedNumber(QStringLiteral("1,500.5円")).value, 1500.5);
    EXPECT_FALSE(tavro::typedGroupedNumber(QStringLiteral("1,500.5円")).whole);
    // Separators read through only where they stand as separators.
    const struct {
        const char* typed;
        double number;
        bool whole;
    } grouped[] = {
        {"1,234", 1234, true},       {"-3,000,000,000", -3e9, true}, {"１，２３４．５", 1234.5, true},
        {"12,345,678", 12345678, true}, {"1,,2", 1, false},            {",5", 0, false},
        {"1,5", 1, false},           {"12,34", 12, false},          {"1,2345", 1, false},
        {"1,234,", 1, false},        {"1.234,5", 1.234, false},
    };
    for (const auto& c : grouped) {
        const tavro::TypedNumber n = tavro::typedGroupedNumber(QString::fromUtf8(c.typed));
        EXPECT_EQ(n.whole, c.whole) << c.typed;
        if (c.whole) EXPECT_EQ(n.value, c.number) << c.typed;
    }
    // Too long for a double: infinite, which no range holds (never the largest double).
    const QString huge = QString(400, u'9');
    EXPECT_TRUE(std::isinf(tavro::typedNumber(huge).value));
    EXPECT_TRUE(std::isinf(tavro::typedNumber(u'-' + huge).value));
    EXPECT_FALSE(FieldRange::of<qint64>().holds(tavro::typedNumber(huge).value));
    EXPECT_FALSE(tavro::kAnyDecimal.holds(tavro::typedNumber(huge).value));
    EXPECT_EQ(tavro::typedNumber(QStringLiteral("0.") + QString(400, u'0') + u'1').value, 0.0);
}

// Each kind of number field takes a typed text as the number typed, or refuses it: a text that is
// not one number, or a number beyond the field's range. Nothing is ever stored as another number.
TEST(FieldRange, TypedTextsByKindOfFieldAreStoredAsTypedOrRefused) {
    enum Outcome { Stored, NotNumber, OutOfRange, NotWhole, Negative };
    // Each kind reads its box and takes the number into a field that held 77.
    using Take = std::function<double(const QString&, FieldNumbers&)>;
    const auto into = [](auto field, auto range, bool grouped) -> Take {
        return [field, range, grouped](const QString& text, FieldNumbers& n) {
            auto taken = field;
            n.take(taken, grouped ? tavro::typedGroupedNumber(text) : tavro::typedNumber(text), range, QStringLiteral("欄"));
            return double(taken);
        };
    };
    const std::map<std::string, Take> kinds = {
        {"whole", into(qint16(77), FieldRange::of<qint16>(), false)},            // 締日
        {"amount", into(qint64(77), tavro::kAmountRange, true)},                 // a master's price
        {"signed amount", into(qint32(77), FieldRange::of<qint32>(), true)},     // 請求残高
        {"percentage", into(77.0, tavro::kPercentRange, false)},                 // 部品割引率
        {"year", into(int(77), tavro::kYearRange, false)},                       // a birthday's year
        {"period", into(qint16(77), FieldRange::counting<qint16>(), false)},     // 期間, 周期
    };
    const struct {
        const char* kind;
        const char* typed;
        Outcome outcome;
        double stored;
    } cases[] = {
        {"whole", "31", Stored, 31},               {"whole", "", Stored, 0},
        {"whole", "-32768", Stored, -32768},       {"whole", "32768", OutOfRange, 77},
        {"whole", "1e5", NotNumber, 77},           {"whole", "２０", Stored, 20},
        {"whole", "20日", NotNumber, 77},           {"whole", "2.5", NotWhole, 77},  // no whole field holds a fraction
        {"amount", "1,200", Stored, 1200},         {"amount", "１，２００", Stored, 1200},
        {"amount", "1200円", NotNumber, 77},        {"amount", "なし", NotNumber, 77},
        {"amount", "-500", Stored, -500},          {"amount", "922,337,203,685,477", Stored, 922337203685477.0},
        {"amount", "922,337,203,685,478", OutOfRange, 77},
        {"amount", "1,,2", NotNumber, 77},         {"amount", ",5", NotNumber, 77},
        {"amount", "1,5", NotNumber, 77},          {"amount", "1200.5", NotWhole, 77},
        {"signed amount", "-5000", Stored, -5000}, {"signed amount", "－５０００", Stored, -5000},
        {"signed amount", "-", NotNumber, 77},     {"signed amount", "3e9", NotNumber, 77},
        {"signed amount", "3,000,000,000", OutOfRange, 77},
        {"signed amount", "-2,147,483,648", Stored, -2147483648.0},
        {"percentage", "12.5", Stored, 12.5},      {"percentage", "100", Stored, 100},
        {"percentage", "5e2", NotNumber, 77},      {"percentage", "100.5", OutOfRange, 77},
        {"percentage", "-1", Negative, 77},      {"percentage", "150%", NotNumber, 77},
        {"year", "1985", Stored, 1985},            {"year", "１９８５", Stored, 1985},
        {"year", "9999", Stored, 9999},            {"year", "40000", OutOfRange, 77},
        {"year", "99999", OutOfRange, 77},         {"year", "-1", Negative, 77},
        {"year", "1985年", NotNumber, 77},
        {"period", "25", Stored, 25},              {"period", "0", Stored, 0},
        {"period", "-5", Negative, 77},      {"period", "-2.5", NotWhole, 77},          {"period", "99999999999", OutOfRange, 77},
        {"period", "25ヶ月", NotNumber, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.typed);
        FieldNumbers n;
        EXPECT_EQ(kinds.at(c.kind)(QString::fromUtf8(c.typed), n), c.stored);
        EXPECT_EQ(n.refused().notNumbers.size(), c.outcome == NotNumber ? 1 : 0);
        EXPECT_EQ(n.refused().outOfRange.size(), c.outcome == OutOfRange ? 1 : 0);
        EXPECT_EQ(n.refused().notWhole.size(), c.outcome == NotWhole ? 1 : 0);
        EXPECT_EQ(n.refused().negative.size(), c.outcome == Negative ? 1 : 0);
    }
}

// A field of 64 bits holds whole numbers a double cannot tell apart (beyond 2^53): each is taken
// digit for digit, never as a neighbour; a fraction beside such a number is none of them.
TEST(FieldRange, A64BitFieldTakesTheNumberTypedDigitForDigit) {
    const struct {
        const char* typed;
        std::optional<qint64> stored;  // nothing: refused
    } cases[] = {
        {"9007199254740993", 9007199254740993LL},       {"-9007199254740993", -9007199254740993LL},
        {"9,007,199,254,740,995", 9007199254740995LL},  {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()}, {"9223372036854775808", std::nullopt},
        {"9007199254740993.5", std::nullopt},          {"9007199254740993.0", 9007199254740993LL},
        {"１２３４５６７８９０１２３４５６７", 12345678901234567LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        qint64 field = 77;
        FieldNumbers n;
        n.take(field, tavro::typedGroupedNumber(QString::fromUtf8(c.typed)), FieldRange::of<qint64>(), QStringLiteral("欄"));
        EXPECT_EQ(field, c.stored.value_or(77));
        EXPECT_EQ(n.refused().none(), c.stored.has_value());
    }
}

class NumberBox : public tavro::test::ProgramFolderTest {
protected:
    tavro::test::ProgramFolder::Options options() const override {
        tavro::test::ProgramFolder::Options o;
        o.copyData = false;
        o.runSeeds = false;
        return o;
    }
};

TEST_F(NumberBox, ANumberBeyondTheAmountTypeIsRefusedAndTheBoxKeepsItsNumber) {
    tavro::NumberEdit box;
    box.setValue(qint64(1500));
    box.setText(QStringLiteral("9007199254740993"));
    EXPECT_EQ(box.text(), QStringLiteral("1500"));
    EXPECT_EQ(box.wholeValue(), 1500);
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].startsWith(QStringLiteral("金額が大きすぎます")));
    // Typed digit by digit: the digit that no longer fits is refused.
    box.clear();
    tavro::test::typeText(&box, QStringLiteral("9223372036854776"));
    EXPECT_EQ(box.text(), QStringLiteral("922337203685477"));
    EXPECT_EQ(box.wholeValue(), 922337203685477);
}

// The box holds one number: a key that would make it anything else is refused as it is typed.
TEST_F(NumberBox, KeysThatMakeNoNumberAreRefused) {
    const struct {
        const char* typed;
        const char* shown;
        double value;
    } cases[] = {
        {"5e2", "52", 52},        {"12円", "12", 12},           {"1.2.3", "1.23", 1.23},
        {"-1,500.5", "-1,500.5", -1500.5}, {"－３．５", "－３．５", -3.5}, {"a", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        tavro::NumberEdit box;
        box.clear();
        tavro::test::typeText(&box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box.text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(box.value().toDouble(), c.value);
    }
}

// Passing through is no change: a box that holds what the window put in it (a stored text that is
// no number included) is left as it stands, without a word; a change typed into it is read as the
// box is left, and refused by the field's name when it is no number whole, the window's text back.
TEST_F(NumberBox, ABoxPassedThroughKeepsWhatTheWindowPutInIt) {
    QWidget window;
    auto* box = new tavro::NumberEdit(&window);
    box->setField(QStringLiteral("左マージン"), -100, 100);
    auto* next = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setText(QStringLiteral("abc"));  // as a stored margin is shown
    box->setFocus(Qt::TabFocusReason);
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box->text(), QStringLiteral("abc"));
    EXPECT_EQ(folder->prompts(), QStringList{});

    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    tavro::test::typeText(box, QStringLiteral("1,,2"));
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(folder->prompts(), QStringList{QStringLiteral("「左マージン」は数値で入力して下さい。")});
    EXPECT_EQ(box->text(), QStringLiteral("abc"));  // the window's text back whole
    EXPECT_EQ(box->value().toDouble(), 0);
}

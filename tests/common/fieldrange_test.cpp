// The range of a stored number field, taken from its type: numbers at and beyond each limit.
// A number the field cannot hold is never taken into it (clamped, wrapped or rounded).
#include "common/fieldrange.h"
#include "common/numberedit.h"
#include "common/vbvalue.h"

#include "support/programfolder_fixture.h"
#include "support/typing.h"

#include <gtest/gtest.h>

#include <cmath>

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
        {FieldRange::of<qint16>(), 32766.5, true},    // a half to the even neighbour: 32766
        {FieldRange::of<qint16>(), 32767.5, false},   // 32768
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
    EXPECT_EQ(n.outOfRange(), (QStringList{QStringLiteral("締日"), QStringLiteral("請求残高")}));
}

// The one reading of a typed number: a sign, digits and one decimal point, nothing else.
TEST(FieldRange, TypedNumbersAreASignDigitsAndOnePoint) {
    const struct {
        const char* typed;
        double number;
    } cases[] = {
        {"12.5", 12.5},     {" -3", -3},      {"+7", 7},         {".5", 0.5},       {"5.", 5},
        {"5e2", 5},         {"1e309", 1},     {"1E3", 1},        {"1.2.3", 1.2},    {"1 500", 1},
        {"1,500", 1},       {"１２．５", 12.5}, {"－４", -4},       {"12％", 12},      {"", 0},
        {"abc", 0},         {"-", 0},         {".", 0},          {"- 5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(tavro::typedNumber(QString::fromUtf8(c.typed)), c.number) << c.typed;
    EXPECT_EQ(tavro::typedGroupedNumber(QStringLiteral("1,500.5円")), 1500.5);
    EXPECT_EQ(tavro::typedGroupedNumber(QStringLiteral("１，０００")), 1000);
    // Too long for a double: infinite, which no range holds (never the largest double).
    const QString huge = QString(400, u'9');
    EXPECT_TRUE(std::isinf(tavro::typedNumber(huge)));
    EXPECT_TRUE(std::isinf(tavro::typedNumber(u'-' + huge)));
    EXPECT_FALSE(FieldRange::of<qint64>().holds(tavro::typedNumber(huge)));
    EXPECT_FALSE(tavro::kAnyDecimal.holds(tavro::typedNumber(huge)));
    EXPECT_EQ(tavro::typedNumber(QStringLiteral("0.") + QString(400, u'0') + u'1'), 0.0);

    // A percentage holds 0 to 100.
    for (const auto& [value, holds] : std::initializer_list<std::pair<double, bool>>{
             {0, true}, {100, true}, {12.5, true}, {100.01, false}, {-0.5, false}, {std::nan(""), false}})
        EXPECT_EQ(tavro::kPercentRange.holds(value), holds) << value;
    double discount = 10;
    FieldNumbers n;
    n.take(discount, 500.0, tavro::kPercentRange, QStringLiteral("部品割引率"));
    EXPECT_EQ(discount, 10);
    EXPECT_EQ(n.outOfRange(), QStringList{QStringLiteral("部品割引率")});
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

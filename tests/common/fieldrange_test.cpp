// The range of a stored number field, taken from its type: numbers at and beyond each limit.
// A number the field cannot hold is never taken into it (clamped, wrapped or rounded).
#include "common/fieldrange.h"
#include "common/numberedit.h"

#include "support/programfolder_fixture.h"
#include "support/typing.h"

#include <gtest/gtest.h>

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

/*
 * Tests digit rounding that returns text or a number, exact Decimal arithmetic, and instalment
 * plans. The bracket functions map a payment count to a count and a rate. The bonus count gives
 * how many bonus months fall in a period. The two fill functions complete a typKappu from either a
 * monthly amount or a bonus amount, using these pieces and Decimal. Division by zero in a plan
 * reaches the caller as std::domain_error.
 */
#include "common/vehicle_calc.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tavro;

namespace {

struct RoundCase {
    QVariant value;
    int place;
    int digits;
    std::optional<int> method;
    // The type of expected decides which type the result must have.
    QVariant expected;  // QString: the kept text; qlonglong/double: a number; invalid: empty
};

TEST(RoundDigit, CutsAndRoundsAsTextOrNumber) {
    // Place 0 keeps whole places counted from the left; place 1 counts digits including the
    // fraction. Method 0 cuts, 1 raises, and 2 rounds at the dropped digit. When the kept digits
    // stay unchanged the text comes back ("12345" gives "12300"); when rounding raises them a
    // number comes back (12400). No method, method 3, place 2, zero and non-numbers all give an
    // empty value.
    const RoundCase cases[] = {
        {"12345", 0, 2, 0, QString("12300")},
        {"12345", 0, 2, 1, qlonglong(12400)},
        {"12345", 0, 2, 2, QString("12300")},
        {"12355", 0, 2, 2, qlonglong(12400)},
        {"12300", 0, 2, 1, qlonglong(12400)},    // up also when only zeros are dropped
        {"12345.67", 0, 0, 0, QString("12345")}, // integer part only
        {"1.998", 1, 3, 0, QString("1.99")},
        {"1.5", 1, 3, 0, QString("1.5")},
        {"1", 1, 3, 0, QString("1")},
        {"1.995", 1, 3, 2, qlonglong(2)},
        {"1.994", 1, 3, 2, QString("1.99")},
        {"1.234", 1, 1, 1, qlonglong(2)},         // one digit: whole numbers
        {"0.75", 1, 2, 1, 0.8},                   // 0.7 + 0.1 is exactly 0.8
        {"2.675", 1, 3, 2, 2.68},
        {1.995, 1, 3, 2, qlonglong(2)},           // a double is taken by its shortest text
        {"0", 1, 3, 0, QVariant()},
        {"abc", 1, 3, 0, QVariant()},
        {"12345", 0, 2, std::nullopt, QVariant()},
        {"12345", 0, 2, 3, QVariant()},
        {"12345", 2, 2, 0, QVariant()},
        {"1234567", 0, 7, 1, qlonglong(0)},        // no unit beyond six whole places
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " place " + std::to_string(c.place) + " digits " +
                     std::to_string(c.digits) + " method " + std::to_string(c.method.value_or(-1)));
        const QVariant r = puf_RoundDigit(c.value, c.place, c.digits, c.method);
        if (!c.expected.isValid()) {
            EXPECT_FALSE(r.isValid()) << r.toString().toStdString();
        } else if (c.expected.typeId() == QMetaType::QString) {
            ASSERT_EQ(r.typeId(), QMetaType::QString);
            EXPECT_EQ(r.toString(), c.expected.toString());
        } else if (c.expected.typeId() == QMetaType::Double) {
            ASSERT_EQ(r.typeId(), QMetaType::Double);
            EXPECT_EQ(r.toDouble(), c.expected.toDouble());
        } else {
            ASSERT_EQ(r.typeId(), QMetaType::LongLong) << r.toString().toStdString();
            EXPECT_EQ(r.toLongLong(), c.expected.toLongLong());
        }
    }
}

TEST(RoundDigit, MoreWholePlacesThanTheNumberHasIsAnError) {
    // A one-digit value with two whole places throws std::out_of_range to the caller.
    EXPECT_THROW(puf_RoundDigit("5", 0, 2, 0), std::out_of_range);
    EXPECT_EQ(puf_RoundDigit("50", 0, 2, 0).toString(), "00");
}

TEST(Decimal, ExactArithmetic) {
    const Decimal a = *Decimal::parse("0.1");
    const Decimal b = *Decimal::parse("0.2");
    EXPECT_EQ((a + b).toString(), "0.3");
    // 1234567 × 11.98 = 14790112.66 exactly, and dividing by 100 gives 147901.1266 with no binary
    // error.
    EXPECT_EQ((*Decimal::parse("1234567") * *Decimal::parse("11.98")).divided(Decimal(100)).toString(), "147901.1266");
    // With scale 4 the digits after the fourth decimal are cut: 36666.666… gives 36666.6666.
    EXPECT_EQ(Decimal(880000).divided(Decimal(24), 4).toString(), "36666.6666");
    EXPECT_EQ(Decimal::parse("-2.5")->roundHalfEven(), -2);
    EXPECT_EQ(Decimal::parse("3.5")->roundHalfEven(), 4);
    EXPECT_EQ(Decimal::parse("0.005")->toString(), "0.005");
    // Malformed text gives an empty optional, and dividing by zero throws std::domain_error.
    EXPECT_FALSE(Decimal::parse("1.2.3"));
    EXPECT_THROW(Decimal(1).divided(Decimal(0)), std::domain_error);
}

TEST(Kappu, RateAndTimesByBracket) {
    struct Case { int payments; qint16 times; double rate; };
    // Fewer than 6 payments gives 0. Each bracket maps to its lowest count, so 17 gives 15 at
    // 5.07. Every count from 60 to 999 gives 60 at 20.23, while 1000 and negative counts give 0.
    const Case cases[] = {
        {5, 0, 0},      {6, 6, 2.2},     {9, 6, 2.2},     {10, 10, 3.47},  {12, 12, 4.11},  {17, 15, 5.07},
        {18, 18, 6.04}, {23, 20, 6.69},  {24, 24, 8},     {35, 30, 9.98},  {36, 36, 11.98}, {47, 42, 14.01},
        {48, 48, 16.06}, {59, 54, 18.13}, {60, 60, 20.23}, {999, 60, 20.23}, {1000, 0, 0},  {-1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payments);
        EXPECT_EQ(puf_KappuTimes(c.payments), c.times);
        EXPECT_DOUBLE_EQ(puf_KappuRate(c.payments), c.rate);
    }
}

TEST(Kappu, BonusCount) {
    struct Case { int start, months, b1, b2; qint16 expected; };
    // Month 13 never occurs, so it counts nothing. A period starting in month 10 wraps into the
    // next year and meets bonus months 12 and 1.
    const Case cases[] = {
        {4, 12, 6, 12, 2}, {4, 24, 6, 12, 4}, {1, 36, 6, 12, 6}, {4, 20, 7, 12, 3},
        {4, 6, 6, 12, 1},  {6, 6, 6, 12, 0},  {4, 12, 13, 13, 0}, {10, 6, 12, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "/" << c.months << "/" << c.b1 << "/" << c.b2);
        EXPECT_EQ(puf_BonusCount(c.start, c.months, c.b1, c.b2), c.expected);
    }
}

TEST(Kappu, ByMonthlyFillsThePlan) {
    typKappu plan;
    plan.開始月 = 1;
    plan.ボーナス月1 = 6;
    plan.ボーナス月2 = 12;
    plan.月額 = 30000;
    // 1234567 / 30000 is 41 payments, bracketed to 36 at 11.98. The bonus total is 1382468.1266 -
    // 30000 × 36, and each of the 6 bonuses is that total divided by 6, cut to 50400. The first
    // payment is 1382468.1266 - 50400 × 6 - 30000 × 35 = 30068.1266.
    pus_KappuByMonthly(1234567, plan);
    EXPECT_EQ(plan.支払回数, 36);  // 41 payments bracketed
    EXPECT_DOUBLE_EQ(plan.手数料率, 11.98);
    EXPECT_EQ(plan.ボーナス回数, 6);
    EXPECT_EQ(plan.割賦手数料, 147901.1266);
    EXPECT_EQ(plan.支払総額, 1382468.1266);
    EXPECT_EQ(plan.ボーナス総額, 302468.1266);
    EXPECT_EQ(plan.ボーナス額, 50400);     // cut to hundreds
    EXPECT_EQ(plan.初回支払額, 30070);     // 30068.1266 rounded half up to tens
}

TEST(Kappu, ByBonusFillsThePlan) {
    struct Case { qint16 place, method; qint32 first; };
    // first payment 880000 - 36600 * 23 = 38200: to whole yen, or to tens (up adds a unit).
    const Case cases[] = {{0, 0, 38200}, {0, 2, 38200}, {1, 0, 38200}, {1, 1, 38210}, {1, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place << "/" << c.method);
        typKappu plan;
        plan.手数料率 = 8;
        plan.ボーナス額 = 50000;
        plan.ボーナス回数 = 4;
        plan.支払回数 = 24;
        plan.端数区分 = c.place;
        plan.端数処理 = c.method;
        // The fee is 1000000 × 8 / 100 = 80000 and the bonus total is 50000 × 4. The monthly
        // amount is (1080000 - 200000) / 24 = 36666.67, cut to 36600. Method 3 fails the rounding
        // and leaves the first payment 0.
        pus_KappuByBonus(1000000, plan);
        EXPECT_EQ(plan.割賦手数料, 80000);
        EXPECT_EQ(plan.支払総額, 1080000);
        EXPECT_EQ(plan.ボーナス総額, 200000);
        EXPECT_EQ(plan.月額, 36600);
        EXPECT_EQ(plan.初回支払額, c.first);
    }
}

TEST(Kappu, DivisionByZeroReachesTheCaller) {
    typKappu monthly;
    // A default plan has a monthly amount of 0, so the payment count divides by zero.
    EXPECT_THROW(pus_KappuByMonthly(100000, monthly), std::domain_error);
    typKappu noBonus;
    noBonus.月額 = 10000;  // 10 payments, no bonus months in the period
    noBonus.開始月 = 1;
    noBonus.ボーナス月1 = 13;
    noBonus.ボーナス月2 = 13;
    EXPECT_THROW(pus_KappuByMonthly(100000, noBonus), std::domain_error);
    typKappu bonus;
    // A default plan has 0 payments, so the monthly amount divides by zero.
    EXPECT_THROW(pus_KappuByBonus(100000, bonus), std::domain_error);
}

}  // namespace

// The statutory amounts of the vehicle panel: the classes the rate tables are keyed by, the
// premium and tonnage tax from the shipped rates, and the console filling its amount boxes.
#include "console_fixture.h"
#include "common/zei.h"
#include "consoles/statutoryamounts.h"

#include <QTest>

#include <optional>

using namespace console_test;
using namespace tavro::consoles;

namespace {

TEST(StatutoryClasses, VehicleClassByCarClassAndUse) {
    struct Case {
        qint32 carClass, use;
        std::optional<qint16> expected;
    } cases[] = {
        {1, 1, 1}, {2, 2, 2}, {4, 3, 10}, {1, 4, 15}, {2, 5, 14}, {4, 6, 0},
        {3, 1, 17}, {3, 2, 18}, {3, 3, 10}, {3, 4, 18}, {3, 5, 17}, {3, 6, 0},
        {5, 1, 15}, {5, 2, 14}, {5, 3, 0}, {0, 1, 0}, {9, 2, 0},
        {1, 0, std::nullopt}, {1, 7, std::nullopt}, {3, -1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(vehicleClassOf(c.carClass, c.use), c.expected) << c.carClass << "/" << c.use;
}

TEST(StatutoryClasses, WeightAndLoadClassesAtTheirBounds) {
    const std::pair<qint64, std::optional<qint16>> weights[] = {
        {0, 0},      {1, 6},      {500, 6},     {501, 7},     {1350, 8},    {4000, 13},   {4001, 1},
        {5000, 1},   {5001, 14},  {7000, 2},    {8000, 15},   {9000, 3},    {10000, 16},  {11000, 4},
        {11001, 17}, {12500, 18}, {19000, 24},  {20000, 25},  {20001, std::nullopt},       {-1, std::nullopt},
    };
    for (const auto& [kg, expected] : weights) EXPECT_EQ(weightClassOf(kg), expected) << kg;
    const std::pair<qint64, std::optional<qint16>> loads[] = {
        {0, 0}, {1, 1}, {1000, 1}, {1001, 2}, {2500, 3}, {29000, 29}, {29001, 30}, {99999, 30}, {-1, std::nullopt},
    };
    for (const auto& [kg, expected] : loads) EXPECT_EQ(loadClassOf(kg), expected) << kg;
}

TEST(StatutoryClasses, PremiumMonths) {
    EXPECT_EQ(premiumMonths(1, 1), 24);
    EXPECT_EQ(premiumMonths(1, 2), 12);
    for (qint16 c : {2, 14, 15}) EXPECT_EQ(premiumMonths(c, 1), 12) << c;
    for (qint16 c : {17, 18}) EXPECT_EQ(premiumMonths(c, 2), 24) << c;
    for (qint16 c : {0, 10}) EXPECT_EQ(premiumMonths(c, 1), 0) << c;
}

// The amounts due for real vehicles against the rates the program ships (car-class list: 1 普通,
// 2 小型, 3 軽, 5 二輪; use: 1 乗用, 2 貨物, 3 乗合; private/business: 1 自家用, 2 事業用). Cars
// pay tonnage tax by vehicle weight in half tonnes, trucks by gross vehicle weight in tonnes.
class StatutoryAmountsTest : public ConsoleTest {};

TEST_F(StatutoryAmountsTest, AmountsDueForRealVehicles) {
    struct Case {
        const char* what;
        qint32 carClass, use, privateBusiness;
        qint64 weight, gross, load;
        std::optional<qint32> premium, tax;
    } cases[] = {
        // Private cars: 24 months of premium, two years of tax by vehicle weight.
        {"small car 1,200 kg", 2, 1, 1, 1200, 1475, 0, 17650, 24600},
        {"car 1,350 kg", 1, 1, 1, 1350, 1625, 0, 17650, 24600},
        // In business use: 12 months (no shipped row: 0) and one business year.
        {"business car 1,350 kg", 1, 1, 2, 1350, 1625, 0, 0, 7800},
        // Light cars: the shared row of class 17, tax without a weight class.
        {"light car", 3, 1, 1, 800, 1020, 0, 17540, 6600},
        {"light van in business", 3, 2, 2, 900, 1250, 350, 17540, 5200},
        // Trucks by gross vehicle weight (3,300 a tonne a year up to 2.5 t, 4,100 above; 2,600 in
        // business), whatever the vehicle weight. No truck premium is shipped.
        {"small truck 1,300 / 2,465 kg", 2, 2, 1, 1300, 2465, 1000, 0, 9900},
        {"small truck 800 / 1,370 kg", 2, 2, 1, 800, 1370, 350, 0, 6600},
        {"standard truck 2,900 / 5,010 kg", 1, 2, 1, 2900, 5010, 2000, 0, 24600},
        {"standard truck in business", 1, 2, 2, 2900, 5010, 2000, 0, 15600},
        {"class 14 by gross weight", 5, 2, 1, 3000, 5500, 2000, 0, 24600},
        // A truck without its gross weight has no weight class: the tax is left to the clerk.
        {"truck without gross weight", 2, 2, 1, 1300, 0, 1000, 0, 0},
        // Class 0: no months and no tax column.
        {"class 0", 5, 3, 1, 1000, 1200, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const VehicleAmounts a = statutoryAmounts(c.carClass, c.use, c.privateBusiness, c.weight, c.gross, c.load);
        EXPECT_EQ(a.premium, c.premium) << c.what;
        EXPECT_EQ(a.tax, c.tax) << c.what;
    }
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(StatutoryAmountsTest, LoadClassesOfClasses14And15AboveTwoReadAsThree) {
    folder->db().execute(u("INSERT INTO T_自賠責保険 (自事CD, 車名CD, 積載区分, \"12\") VALUES (0, 14, 3, 9999)"));
    EXPECT_EQ(statutoryAmounts(5, 2, 1, 3000, 5500, 2500).premium, 9999);   // load class 3
    EXPECT_EQ(statutoryAmounts(5, 2, 1, 3000, 5500, 9000).premium, 9999);   // load class 9 read as 3
    EXPECT_EQ(statutoryAmounts(5, 2, 1, 3000, 5500, 1500).premium, 0);      // load class 2: no row
    EXPECT_EQ(g_ZeiCalc.積載区分, 2);
}

TEST_F(StatutoryAmountsTest, OutOfRangeGivesNoClassAndNoAmount) {
    // A first vehicle leaves its classes behind; the next one out of range never takes them.
    ASSERT_EQ(statutoryAmounts(1, 1, 1, 1350, 1625, 0).tax, 24600);
    const VehicleAmounts heavy = statutoryAmounts(1, 1, 1, 20001, 20500, 0);
    EXPECT_EQ(heavy.tax, std::nullopt);
    EXPECT_EQ(heavy.premium, 17650);  // the premium does not depend on the weight
    EXPECT_EQ(g_ZeiCalc.重量区分, 0);
    const VehicleAmounts noUse = statutoryAmounts(1, 7, 1, 1350, 1625, 0);
    EXPECT_EQ(noUse.premium, std::nullopt);
    EXPECT_EQ(noUse.tax, std::nullopt);
    // A negative load leaves the premium of class 14 open, its tax still known.
    const VehicleAmounts truck = statutoryAmounts(5, 2, 1, 3000, 5500, -5);
    EXPECT_EQ(truck.premium, std::nullopt);
    EXPECT_EQ(truck.tax, 24600);
}

TEST_F(StatutoryAmountsTest, EnteringTheCycleBoxFillsBothEmptyAmountBoxes) {
    combo("Cmb(0)")->setEditText(u("普通"));
    combo("Cmb(1)")->setEditText(u("乗用"));
    combo("Cmb(2)")->setEditText(u("自家用"));
    type(box("txt_重量(21)"), u("1,350"));
    box("Text6(0)")->setFocus();
    EXPECT_EQ(box("Text6(1)")->text(), u("17,650"));
    EXPECT_EQ(box("Text6(2)")->text(), u("24,600"));

    // An amount typed by the user is never overwritten.
    type(box("Text6(2)"), u("20000"));
    box("Text6(1)")->clear();
    box("txt_重量(21)")->setFocus();
    box("Text6(0)")->setFocus();
    EXPECT_EQ(box("Text6(1)")->text(), QString());
    EXPECT_EQ(box("Text6(2)")->text(), u("20,000"));

    // Out of the weight table: the tax is left for the user, the premium still filled.
    box("Text6(2)")->clear();
    type(box("txt_重量(21)"), u("25000"));
    box("Text6(0)")->setFocus();
    EXPECT_EQ(box("Text6(1)")->text(), u("17,650"));
    EXPECT_EQ(box("Text6(2)")->text(), QString());

    // A truck pays by its gross vehicle weight.
    box("Text6(1)")->clear();
    combo("Cmb(0)")->setEditText(u("小型"));
    combo("Cmb(1)")->setEditText(u("貨物"));
    type(box("txt_重量(21)"), u("1,300"));
    type(box("txt_総重量(22)"), u("2,465"));
    box("Text6(0)")->setFocus();
    EXPECT_EQ(box("Text6(2)")->text(), u("9,900"));
}

}  // namespace

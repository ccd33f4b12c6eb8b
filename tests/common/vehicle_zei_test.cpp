// The statutory-amount lookups over the rate tables a new program folder is seeded with.
#include "common/zei.h"
#include "shell/globals.h"
#include "setup/programfolder.h"
#include "support/programfolder_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tavro;

namespace {

const QString kDbErrorBox = QStringLiteral(
    "ﾃﾞｰﾀﾍﾞｰｽが存在していません！もしくはﾃﾞｰﾀﾍﾞｰｽが壊れている可能性があります！\n安全の為ｼｽﾃﾑを終了します！");

class ZeiTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        g_ZeiCalc = typZeiCalc{};
    }
    void TearDown() override {
        g_ZeiCalc = typZeiCalc{};
        g_TaxRateLight = g_TaxRateOther = 0;
        test::ProgramFolderTest::TearDown();
    }
    static void set(int term, int vehicleClass, int use, int weight, int load = 0) {
        g_ZeiCalc.期間区分 = static_cast<qint16>(term);
        g_ZeiCalc.車種区分 = static_cast<qint16>(vehicleClass);
        g_ZeiCalc.自事区分 = static_cast<qint16>(use);
        g_ZeiCalc.重量区分 = static_cast<qint16>(weight);
        g_ZeiCalc.積載区分 = static_cast<qint16>(load);
    }
};

TEST_F(ZeiTest, TonnageTaxByClassWeightTermAndUse) {
    struct Case { int term, cls, use, weight; qint32 tax; int weightAfter; };
    const Case cases[] = {
        {0, 1, 1, 8, 24600, 8},    // passenger car up to 1.5 t, private: 2-year amount
        {1, 1, 1, 7, 16400, 7},
        {0, 1, 2, 8, 7800, 8},     // commercial: 1-year amount
        {2, 1, 1, 8, 36900, 8},    // three-year term of a new car
        {2, 1, 2, 8, 7800, 8},
        {0, 2, 1, 8, 6600, 9},     // truck: 1.5 t is read as 2 t and the record keeps it
        {0, 2, 1, 6, 3300, 7},
        {0, 2, 1, 10, 9900, 10},   // up to 2.5 t at the lower truck rate
        {0, 2, 1, 11, 12300, 11},  // above 2.5 t at the general rate
        {0, 2, 2, 9, 5200, 9},
        {0, 10, 1, 8, 8200, 8},    // bus: no weight adjustment
        {0, 14, 1, 10, 12300, 11},
        {0, 14, 2, 12, 10400, 13},
        {2, 15, 1, 12, 32800, 13}, // 2-year columns whatever the term
        {0, 15, 2, 6, 5200, 7},
        {0, 17, 1, 13, 6600, 13},  // light vehicles: no weight condition
        {2, 17, 1, 0, 9900, 0},
        {0, 17, 2, 0, 5200, 0},
        {0, 18, 1, 25, 6600, 25},
        {2, 18, 2, 0, 5200, 0},
        {0, 3, 1, 8, 0, 8},        // no column for class 3
        {0, 0, 1, 8, 0, 8},
        {3, 1, 1, 8, 0, 8},        // unknown term
        {0, 1, 1, 0, 0, 0},        // no weight class: no row
    };
    folder->db().execute("INSERT INTO T_重量税 (車種区分, 重量区分, 自家用1年, 自家用2年, 自家用3年, 営業用1年, 営業用2年) "
                         "VALUES (3, 8, 1, 2, 3, 4, 5)");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "term " << c.term << " class " << c.cls << " use " << c.use << " weight " << c.weight);
        set(c.term, c.cls, c.use, c.weight);
        EXPECT_EQ(puf_Get重量税(), c.tax);
        EXPECT_EQ(g_ZeiCalc.重量区分, c.weightAfter);
    }
    EXPECT_TRUE(folder->msgBoxes().isEmpty());
}

TEST_F(ZeiTest, PremiumByClassAndMonths) {
    // A premium row for loaded vehicles of class 14, load class 3, to see the load adjustment.
    folder->db().execute("INSERT INTO T_自賠責保険 (自事CD, 車名CD, 積載区分, \"12\") VALUES (1, 14, 3, 31000)");
    struct Case { int cls, use, load, months; qint32 premium; int loadAfter; };
    const Case cases[] = {
        {1, 1, 0, 24, 17650, 0}, {1, 1, 0, 12, 11500, 0}, {1, 1, 0, 25, 18160, 0},
        {1, 1, 0, 36, 23690, 0}, {1, 1, 0, 37, 24190, 0},
        {17, 1, 0, 24, 17540, 0}, {17, 2, 0, 37, 24010, 0},
        {18, 1, 0, 24, 17540, 0},  // light trucks read the rows of 17
        {1, 1, 0, 38, 0, 0}, {1, 1, 0, 0, 0, 0}, {1, 1, 0, -1, 0, 0},
        {14, 1, 7, 12, 31000, 3},  // load classes above 2 count as 3
        {15, 1, 2, 12, 0, 2},      // no row
        {5, 1, 0, 24, 0, 0},       // a class without premium rows never answers with another's row
        {0, 1, 0, 24, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.cls << " use " << c.use << " months " << c.months);
        set(0, c.cls, c.use, 0, c.load);
        EXPECT_EQ(puf_Get自賠責(static_cast<qint16>(c.months)), c.premium);
        EXPECT_EQ(g_ZeiCalc.積載区分, c.loadAfter);
    }
    EXPECT_TRUE(folder->msgBoxes().isEmpty());
}

TEST_F(ZeiTest, FirstRowInStoredOrderAnswers) {
    folder->db().execute("DELETE FROM T_重量税 WHERE 車種区分 = 17");
    folder->db().execute("INSERT INTO T_重量税 (車種区分, 重量区分, 自家用2年) VALUES (17, 9, 200)");
    folder->db().execute("INSERT INTO T_重量税 (車種区分, 重量区分, 自家用2年) VALUES (17, 1, 100)");
    set(0, 17, 1, 1);
    EXPECT_EQ(puf_Get重量税(), 200);
}

TEST_F(ZeiTest, DatabaseFailureShowsTheBoxAndGivesZero) {
    // A Null amount, then a missing table.
    folder->db().execute("INSERT INTO T_自賠責保険 (自事CD, 車名CD, 積載区分) VALUES (1, 2, 0)");
    set(0, 2, 1, 9);
    EXPECT_EQ(puf_Get自賠責(12), 0);
    folder->db().execute("DROP TABLE T_重量税");
    EXPECT_EQ(puf_Get重量税(), 0);
    ASSERT_EQ(folder->msgBoxes().size(), 2);
    for (const auto& box : folder->msgBoxes()) {
        EXPECT_EQ(box.prompt, kDbErrorBox);
        EXPECT_EQ(box.buttons, vbOKOnly | vbCritical);
    }
}

TEST_F(ZeiTest, AutomobileTaxProratedToMarchCutToHundreds) {
    struct Case { int cls, use, displacement, month; qint32 tax; };
    const Case cases[] = {
        {1, 1, 2, 4, 27900},   // 30500 * 11 / 12 = 27958.3
        {1, 1, 2, 5, 25400},   // 30500 * 10 / 12 = 25416.6
        {1, 1, 2, 12, 7600},   // 3 months
        {1, 1, 2, 1, 5000},    // 2 months
        {1, 1, 2, 3, 0},
        {1, 1, 3, 4, 33000},
        {1, 2, 2, 4, 7700},    // commercial: 8500 * 11 / 12
        {7, 1, 2, 4, 27900},   // queried as class 1
        {1, 1, 0, 4, 0},       // no displacement class: no row
        {1, 1, 2, 13, 0},      // no such month
        {19, 1, 2, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.cls << " use " << c.use << " displacement " << c.displacement
                                        << " month " << c.month);
        set(0, c.cls, c.use, 0);
        g_ZeiCalc.排気区分 = static_cast<qint16>(c.displacement);
        EXPECT_EQ(puf_Get自動車税(static_cast<qint16>(c.month)), c.tax);
        EXPECT_EQ(g_ZeiCalc.車種区分, c.cls);
    }
    EXPECT_TRUE(folder->msgBoxes().isEmpty());
}

TEST_F(ZeiTest, MaintenanceFeeByClassKeys) {
    auto& db = folder->db();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T_車検整備").toInt(), 0);  // shipped empty: the shop's prices
    const char* insert = "INSERT INTO T_車検整備 (自事区分, 車種区分, 排気区分, 積載区分, 定員区分, 重量区分, 車検整備, 納車整備) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    db.execute(insert, {1, 2, 2, 0, 0, 0, 50000, 5000});   // a truck row that a car must not read
    db.execute(insert, {1, 1, 2, 0, 0, 0, 30000, 3000});
    db.execute(insert, {0, 14, 0, 0, 0, 9, 40000, 4000});
    db.execute(insert, {0, 3, 0, 33, 0, 0, 20000, 2000});
    db.execute(insert, {1, 2, 17, 33, 0, 0, 45000, 4500});
    struct Case { int cls, use, displacement, load, weight, kind; qint32 fee; int loadAfter; };
    const Case cases[] = {
        {1, 1, 2, 5, 0, 0, 30000, 0},  // load class cleared for a car
        {1, 1, 2, 0, 0, 1, 3000, 0},
        {14, 1, 0, 0, 9, 0, 40000, 0},
        {3, 1, 0, 4, 0, 7, 2000, 33},
        {17, 1, 0, 0, 0, 0, 0, 0},     // no keys for class 17: no other class's row
        {2, 1, 5, 4, 0, 0, 45000, 33}, // truck with its displacement applied: 5 -> 17, load 4 -> 33
        {2, 1, 5, 1, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.cls << " kind " << c.kind);
        set(0, c.cls, c.use, c.weight, c.load);
        g_ZeiCalc.排気区分 = static_cast<qint16>(c.displacement);
        g_ZeiCalc.排気適用 = c.cls == 2 ? 1 : 0;
        EXPECT_EQ(puf_Get車検整備(static_cast<qint16>(c.kind)), c.fee);
        EXPECT_EQ(g_ZeiCalc.積載区分, c.loadAfter);
    }
}

TEST_F(ZeiTest, RateTaxAndReset) {
    EXPECT_EQ(puf_GetRateTax(12345, 1), 0);  // rates start at 0
    g_TaxRateOther = 10;
    g_TaxRateLight = 5;
    EXPECT_EQ(puf_GetRateTax(12345, 1), 1234);
    EXPECT_EQ(puf_GetRateTax(12345, 17), 617);
    EXPECT_EQ(puf_GetRateTax(12345, 0), 0);

    set(2, 14, 2, 12, 5);
    g_ZeiCalc.排気適用 = 1;
    g_ZeiCalc.定員区分 = 3;
    pus_ClearZeiCalc();
    EXPECT_EQ(g_ZeiCalc.期間区分, 1);
    EXPECT_EQ(g_ZeiCalc.車種区分, 1);
    EXPECT_EQ(g_ZeiCalc.自事区分, 1);
    EXPECT_EQ(g_ZeiCalc.排気適用, 0);
    EXPECT_EQ(g_ZeiCalc.排気区分, 2);
    EXPECT_EQ(g_ZeiCalc.重量区分, 8);
    EXPECT_EQ(g_ZeiCalc.積載区分, 0);
    EXPECT_EQ(g_ZeiCalc.定員区分, 0);
}

TEST_F(ZeiTest, SeedingFillsOnlyEmptyRateTables) {
    auto& db = folder->db();
    const int tonnageRows = db.scalar("SELECT COUNT(*) FROM T_重量税").toInt();
    EXPECT_GT(tonnageRows, 100);
    db.execute("UPDATE T_重量税 SET 自家用2年 = 1 WHERE 車種区分 = 1 AND 重量区分 = 8");
    db.execute("DELETE FROM T_自賠責保険");

    setup::SetupContext ctx;
    ctx.folder = folder->path();
    ctx.dataDir = setup::findDataDir(QString::fromUtf8(TAVRO_BIN_DIR));
    ASSERT_TRUE(setup::runSeeds(db, "Tavro.mdb", ctx));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T_重量税").toInt(), tonnageRows);
    set(0, 1, 1, 8);
    EXPECT_EQ(puf_Get重量税(), 1);          // the shop's row is kept
    set(0, 1, 1, 0);
    EXPECT_EQ(puf_Get自賠責(24), 17650);    // the emptied table is filled again
}

TEST(RateFiles, EachStatesItsSourceAndEffectiveDate) {
    const QString dir = QDir(setup::findDataDir(QString::fromUtf8(TAVRO_BIN_DIR))).filePath("rates/source");
    for (const char* name : {"juuryouzei.csv", "jibaiseki.csv", "jidoushazei.csv", "shakenseibi.csv"}) {
        SCOPED_TRACE(name);
        QFile f(QDir(dir).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        if (QString::fromUtf8(name) != "shakenseibi.csv") {
            EXPECT_TRUE(text.contains("# 出典: ")) << "no source";
            EXPECT_TRUE(text.contains(QRegularExpression("# 適用: .*\\d{4}年"))) << "no effective date";
        }
    }
}

}  // namespace

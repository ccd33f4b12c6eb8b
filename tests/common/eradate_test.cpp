#include "common/eradate.h"

#include "common/entrywidgets.h"

#include "platform/clock.h"
#include "setup/seed.h"
#include "shell/globals.h"
#include "support/programfolder_fixture.h"

#include <gtest/gtest.h>

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// A program folder made by setup: M_年号 holds the shipped eras.
class EraTable : public tavro::test::ProgramFolderTest {
protected:
    tavro::test::ProgramFolder::Options options() const override {
        tavro::test::ProgramFolder::Options o;
        o.copyData = false;
        return o;
    }
};

TEST_F(EraTable, DatesAcrossTheChangeOversShowTheirOwnEra) {
    struct Case {
        const char* date;
        const char* text;
    } cases[] = {
        {"1912/07/29", "明治 45年 07月 29日"},
        {"1912/07/30", "大正 1年 07月 30日"},
        {"1989/01/07", "昭和 64年 01月 07日"},
        {"1989/01/08", "平成 1年 01月 08日"},
        {"2019/04/30", "平成 31年 04月 30日"},
        {"2019/05/01", "令和 1年 05月 01日"},
        {"2021/4/1", "令和 3年 04月 01日"},
        {"65/3/9", "昭和 40年 03月 09日"},  // a short year gets "19"
        {"1867/12/31", ""},
        // Days the calendar does not have are no date.
        {"2019/02/29", ""}, {"2003/02/30", ""}, {"2003/13/01", ""}, {"2003/04/31", ""},
        {"2100/02/29", ""}, {"2000/02/29", "平成 12年 02月 29日"}, {"2003/04/00", ""}, {"2003/04/x1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(puf_DateToEraText(q(c.date)), q(c.text)) << c.date;

    // The era of a whole day, as the customer editor shows a birthday.
    struct Day {
        int y, m, d;
        const char* era;
        const char* year;
    } days[] = {
        {2019, 4, 30, "平成", "31"}, {2019, 5, 1, "令和", "1"},  {2019, 6, 1, "令和", "1"},
        {1989, 1, 7, "昭和", "64"},  {1989, 1, 8, "平成", "1"},  {1926, 12, 24, "大正", "15"},
        {1926, 12, 25, "昭和", "1"}, {1912, 7, 29, "明治", "45"}, {1912, 7, 30, "大正", "1"},
        {2019, 2, 29, "令和", "1"},  // no such day: the year's era
    };
    for (const auto& d : days) {
        QStringList names;
        pus_GetEraOfDate(qint16(d.y), qint16(d.m), qint16(d.d), names);
        EXPECT_EQ(names, (QStringList{q(d.era), q(d.year)})) << d.y << "/" << d.m << "/" << d.d;
    }
}

TEST_F(EraTable, EraOfAYearIsTheNewerEraOfAChangeOverYear) {
    QStringList names{q("前"), q("値")};
    pus_GetEraYear(1850, names);  // before the first era: the running era must not match
    EXPECT_EQ(names, (QStringList{q("前"), q("値")}));
    pus_GetEraYear(1950, names);
    EXPECT_EQ(names, (QStringList{q("昭和"), q("25")}));
    pus_GetEraYear(2020, names);
    EXPECT_EQ(names, (QStringList{q("令和"), q("2")}));
    // A change-over year is the first year of the new era, whatever order the table keeps.
    const struct {
        int year;
        const char* era;
        const char* eraYear;
    } changeOvers[] = {
        {1912, "大正", "1"}, {1926, "昭和", "1"}, {1989, "平成", "1"}, {2019, "令和", "1"}, {2018, "平成", "30"},
    };
    for (const auto& c : changeOvers) {
        pus_GetEraYear(qint16(c.year), names);
        EXPECT_EQ(names, (QStringList{q(c.era), q(c.eraYear)})) << c.year;
    }

    // A closed era is found even when the table lists the running era first.
    g_DB->execute(q("DELETE FROM M_年号 WHERE 年号 <> '令和'"));
    g_DB->execute(q("INSERT INTO M_年号 (年号, 開始, 終了, 計算) VALUES ('平成', 1989, 2019, 1988)"));
    g_DB->execute(q("INSERT INTO M_年号 (年号, 開始, 終了, 計算) VALUES ('昭和', 1926, 1989, 1925)"));
    pus_GetEraYear(2003, names);
    EXPECT_EQ(names, (QStringList{q("平成"), q("15")}));
    pus_GetEraYear(1989, names);  // newest first in the table: still the new era
    EXPECT_EQ(names, (QStringList{q("平成"), q("1")}));
}

TEST_F(EraTable, EraNameLookupTakesTheNameAsAValue) {
    EXPECT_EQ(puf_EraNameToYear(q("平成"), 15), 2003);
    EXPECT_EQ(puf_EraNameToYear(q("令和"), 1), 2019);
    EXPECT_EQ(puf_EraNameToYear(q("慶応"), 3), 0);
    EXPECT_EQ(puf_EraNameToYear(q("平成' OR '1'='1"), 1), 0);
    EXPECT_EQ(g_DB->scalar(q("SELECT COUNT(*) FROM M_年号")).toInt(), 5);
}

// The era texts follow the table as it is at each look-up: an edit shows at once, also inside a
// transaction, and a rolled-back edit or one made through another connection (setup while the
// program runs) as well.
TEST_F(EraTable, TextsFollowEditsOfTheTable) {
    const QString day = q("2019/05/01");
    EXPECT_EQ(puf_DateToEraText(day), q("令和 1年 05月 01日"));
    EXPECT_EQ(puf_EraNameToYear(q("令和"), 2), 2020);
    g_DB->execute(q("UPDATE M_年号 SET 計算 = 2017 WHERE 年号 = '令和'"));
    EXPECT_EQ(puf_DateToEraText(day), q("令和 2年 05月 01日"));
    EXPECT_EQ(puf_EraNameToYear(q("令和"), 2), 2019);

    struct Undo {};
    EXPECT_THROW(g_DB->transaction([&] {
        g_DB->execute(q("UPDATE M_年号 SET 年号 = '新元' WHERE 年号 = '令和'"));
        EXPECT_EQ(puf_DateToEraText(day), q("新元 2年 05月 01日"));
        throw Undo{};
    }), Undo);
    EXPECT_EQ(puf_DateToEraText(day), q("令和 2年 05月 01日"));

    {
        auto other = tavro::Database::open(g_DB->path());
        other->execute(q("UPDATE M_年号 SET 年号 = '新元', 計算 = 2018 WHERE 年号 = '令和'"));
    }
    EXPECT_EQ(puf_DateToEraText(day), q("新元 1年 05月 01日"));
    QStringList names;
    pus_GetEraYear(2024, names);
    EXPECT_EQ(names, (QStringList{q("新元"), q("6")}));

    // Rows without days, a Null end and a text end are read as the table's statements read them:
    // a Null end closes nothing and matches no year, a text end lies above every year.
    g_DB->execute(q("DELETE FROM M_年号"));
    g_DB->execute(q("INSERT INTO M_年号 (年号, 開始, 終了, 計算) VALUES ('甲', 1900, NULL, 1899)"));
    g_DB->execute(q("INSERT INTO M_年号 (年号, 開始, 終了, 計算) VALUES ('乙', 1950, 'x', 1949)"));
    names = QStringList{q("前"), q("値")};
    pus_GetEraYear(1920, names);
    EXPECT_EQ(names, (QStringList{q("前"), q("値")}));
    pus_GetEraYear(2020, names);
    EXPECT_EQ(names, (QStringList{q("乙"), q("71")}));
    EXPECT_EQ(puf_DateToEraText(q("2020/01/01")), q("乙 71年 01月 01日"));
}

// A date typed into a date box: its value, or -1 when refused.
qint32 typed(const char* text) { return tavro::EraDateBox::parse(QString::fromUtf8(text), nullptr, false); }

// The table is its four columns: edited by its years alone (another program, another connection),
// the days it also carries give way. An era that ends before its running days say is closed, and
// an era added by its four columns counts from its first year.
TEST_F(EraTable, TheYearColumnsDecideWhenTheDaysSayOtherwise) {
    {
        auto other = tavro::Database::open(g_DB->path());
        other->execute(q("UPDATE M_年号 SET 終了 = 2029 WHERE 年号 = '令和'"));
        other->execute(q("INSERT INTO M_年号 (年号, 開始, 終了, 計算) VALUES ('新元', 2030, 0, 2029)"));
    }
    QStringList names;
    pus_GetEraYear(2030, names);
    EXPECT_EQ(names, (QStringList{q("新元"), q("1")}));
    pus_GetEraOfDate(2030, 6, 1, names);
    EXPECT_EQ(names, (QStringList{q("新元"), q("1")}));
    const struct {
        const char* date;
        const char* text;
    } texts[] = {
        {"2030/06/01", "新元 1年 06月 01日"}, {"2030/01/01", "新元 1年 01月 01日"},
        {"2029/12/31", "令和 11年 12月 31日"}, {"2019/05/01", "令和 1年 05月 01日"},
        {"2019/04/30", "平成 31年 04月 30日"},
    };
    for (const auto& t : texts) EXPECT_EQ(puf_DateToEraText(q(t.date)), q(t.text)) << t.date;

    // Typed dates follow the same table: 令和12年 is no longer a day, 新元 is read by its name.
    EXPECT_EQ(typed("R12/06/01"), -1);
    EXPECT_EQ(typed("R11/12/31"), 20291231);
    EXPECT_EQ(typed("新元01/06/01"), 20300601);
    EXPECT_EQ(typed("新元 1年6月1日"), 20300601);
    EXPECT_EQ(tavro::EraDateBox::display(20300601), q("新元 01/06/01"));
    EXPECT_EQ(typed(tavro::EraDateBox::display(20300601).toUtf8().constData()), 20300601);  // shown, read back

    // An era sharing its first year with the last of the one before: the earlier era's last day,
    // where the table gives it, is the change-over; without any day the year is the new era's.
    g_DB->execute(q("UPDATE M_年号 SET 開始 = 2029, 計算 = 2028 WHERE 年号 = '新元'"));
    EXPECT_EQ(puf_DateToEraText(q("2029/04/30")), q("新元 1年 04月 30日"));
    g_DB->execute(q("UPDATE M_年号 SET 終了日 = 20290430 WHERE 年号 = '令和'"));
    EXPECT_EQ(puf_DateToEraText(q("2029/04/30")), q("令和 11年 04月 30日"));
    EXPECT_EQ(puf_DateToEraText(q("2029/05/01")), q("新元 1年 05月 01日"));
    pus_GetEraYear(2029, names);
    EXPECT_EQ(names, (QStringList{q("新元"), q("1")}));  // the year alone: the new era
}

// A database copied in without the day columns (no setup run on it): the change-over days of
// the shipped eras hold all the same, for the texts shown and for the dates typed.
TEST_F(EraTable, ATableWithoutDayColumnsKeepsTheChangeOverDays) {
    g_DB->execute(q("DROP TABLE M_年号"));
    g_DB->execute(q("CREATE TABLE M_年号 (年号 TEXT, 開始 INTEGER, 終了 INTEGER, 計算 INTEGER)"));
    for (const char* row : {"('明治', 1868, 1912, 1867)", "('大正', 1912, 1926, 1911)", "('昭和', 1926, 1989, 1925)",
                            "('平成', 1989, 2019, 1988)", "('令和', 2019, 0, 2018)"})
        g_DB->execute(q("INSERT INTO M_年号 (年号, 開始, 終了, 計算) VALUES ") + q(row));

    const struct {
        const char* date;
        const char* text;
        const char* shown;
    } days[] = {
        {"1912/07/29", "明治 45年 07月 29日", "M 45/07/29"}, {"1912/07/30", "大正 1年 07月 30日", "T 01/07/30"},
        {"1926/12/24", "大正 15年 12月 24日", "T 15/12/24"}, {"1926/12/25", "昭和 1年 12月 25日", "S 01/12/25"},
        {"1989/01/07", "昭和 64年 01月 07日", "S 64/01/07"}, {"1989/01/08", "平成 1年 01月 08日", "H 01/01/08"},
        {"2019/04/30", "平成 31年 04月 30日", "H 31/04/30"}, {"2019/05/01", "令和 1年 05月 01日", "R 01/05/01"},
    };
    for (const auto& d : days) {
        EXPECT_EQ(puf_DateToEraText(q(d.date)), q(d.text)) << d.date;
        const qint32 v = QString::fromLatin1(d.date).remove(u'/').toInt();
        EXPECT_EQ(tavro::EraDateBox::display(v), q(d.shown)) << d.date;
    }

    const struct {
        const char* text;
        qint32 value;  // -1: refused
    } typedDates[] = {
        {"S64/01/07", 19890107}, {"H01/01/07", -1},       {"H01/01/08", 19890108}, {"S64/01/08", -1},
        {"H31/04/30", 20190430}, {"R01/04/30", -1},       {"R01/05/01", 20190501}, {"H31/05/01", -1},
        {"T15/12/24", 19261224}, {"S01/12/24", -1},       {"M45/07/29", 19120729}, {"T01/07/29", -1},
    };
    for (const auto& t : typedDates) EXPECT_EQ(typed(t.text), t.value) << t.text;

    // Years alone are unchanged: a change-over year is the new era's.
    QStringList names;
    pus_GetEraYear(1989, names);
    EXPECT_EQ(names, (QStringList{q("平成"), q("1")}));
}

TEST_F(EraTable, LunarNewYearByYear) {
    g_DB->execute(q("INSERT INTO M_KYUSYOUGATU (年, Tuki, Hi) VALUES (2004, 1, 22)"));
    QList<qint16> monthDay{9, 9};
    pus_GetKyuSyougatu(2005, monthDay);  // no row: untouched
    EXPECT_EQ(monthDay, (QList<qint16>{9, 9}));
    pus_GetKyuSyougatu(2004, monthDay);
    EXPECT_EQ(monthDay, (QList<qint16>{1, 22}));
}

TEST_F(EraTable, SeedFillsOnlyWhatIsMissing) {
    // An older table: 平成 still running, no 令和, no days.
    g_DB->execute(q("DELETE FROM M_年号"));
    g_DB->execute(q("INSERT INTO M_年号 (年号, 開始, 終了, 計算) VALUES ('昭和', 1926, 1989, 1925)"));
    g_DB->execute(q("INSERT INTO M_年号 (年号, 開始, 終了, 計算) VALUES ('平成', 1989, 0, 1988)"));
    const tavro::setup::Seed* era = nullptr;
    for (const auto& s : tavro::setup::seeds())
        if (s.name == q("era table")) era = &s;
    ASSERT_NE(era, nullptr);
    tavro::setup::SetupContext ctx;
    era->fn(*g_DB, ctx);
    era->fn(*g_DB, ctx);  // a second run adds nothing
    EXPECT_EQ(g_DB->scalar(q("SELECT COUNT(*) FROM M_年号")).toInt(), 5);
    EXPECT_EQ(g_DB->scalar(q("SELECT 終了 FROM M_年号 WHERE 年号 = '平成'")).toInt(), 2019);
    EXPECT_EQ(g_DB->scalar(q("SELECT 終了日 FROM M_年号 WHERE 年号 = '平成'")).toInt(), 20190430);
    QStringList names;
    pus_GetEraYear(2024, names);
    EXPECT_EQ(names, (QStringList{q("令和"), q("6")}));
    EXPECT_EQ(puf_DateToEraText(q("2019/05/01")), q("令和 1年 05月 01日"));
}

TEST(EraFixed, OffsetsLettersAndYearsKnowReiwa) {
    EXPECT_EQ(puf_EraToYear(q("平成"), 15), 2003);
    EXPECT_EQ(puf_EraToYear(q("令和"), 1), 2019);  // 令和元年
    EXPECT_EQ(puf_EraToYear(q("明治"), 1), 1868);
    EXPECT_EQ(puf_EraToYear(q("慶応"), 3), 0);

    struct Case {
        const char* text;
        const char* ymd;
    } dates[] = {
        {"H15-04-01", "20030401"}, {"H15-04-", "20030401"}, {"R03-04-01", "20210401"},
        {"R01-05-01", "20190501"}, {"S64-01-07", "19890107"}, {"T01-07-30", "19120730"},
        {"X15-04-01", ""},  // unknown letter: no date
        {"", ""},           {"H-04-01", ""}, {"H15", ""},
        // One-digit months and days are read as such.
        {"R03-4-1", "20210401"}, {"H1-1-8", "19890108"}, {"r03-12-5", "20211205"},
        // Days the calendar does not have are no date.
        {"R01-02-29", ""}, {"H15-02-30", ""}, {"H15-13-01", ""}, {"H15-04-31", ""}, {"H15-00-01", ""},
        {"H12-02-29", "20000229"}, {"H15-4a-01", ""}, {"H15-04-01-02", ""},
    };
    for (const auto& c : dates) EXPECT_EQ(puf_EraDateToYMD(q(c.text)), q(c.ymd)) << c.text;

    struct Year {
        int year;
        const char* abbr;
        const char* text;
    } years[] = {
        {1850, "", " "},           {1868, "M.1", "明治1年"},   {1912, "T.1", "大正1年"},
        {1988, "S.63", "昭和63年"}, {1989, "H.1", "平成1年"},  {2018, "H.30", "平成30年"},
        {2019, "R.1", "令和1年"},   {2026, "R.8", "令和8年"},
    };
    for (const auto& y : years) {
        EXPECT_EQ(puf_YearToEraAbbr(QString::number(y.year)), q(y.abbr)) << y.year;
        EXPECT_EQ(puf_YearToEraText(qint16(y.year)), q(y.text)) << y.year;
    }
    EXPECT_EQ(puf_YearToEraAbbr(q(" 2003 ")), q("H.15"));
    EXPECT_EQ(puf_YearToEraAbbr(q("abc")), q(""));
    EXPECT_EQ(puf_YearToEraAbbr(q("99999")), q(""));
}

TEST(Dates, CheckAndShift) {
    struct Check {
        const char* date;
        int result;
    } checks[] = {
        // 2100 is not a leap year: its 29 February does not exist.
        {"2004/02/29", 0}, {"2003/02/29", 1}, {"2100/02/29", 1}, {"2000/02/29", 0}, {"2003/13/01", 2},
        {"2003/04/31", 1}, {"2003/04/00", 1}, {"2003/00/40", 2}, {"2003/12/31", 0},
    };
    for (const auto& c : checks) EXPECT_EQ(puf_DateCheck(q(c.date)), c.result) << c.date;

    struct Shift {
        const char* unit;
        int amount;
        const char* date;
        const char* result;
    } shifts[] = {
        {"Y", 1, "2004/02/29", "2005/03/01"},
        {"y", 4, "2004/02/29", "2008/02/29"},
        {"M", 1, "2003/01/31", "2003/03/03"},
        {"M", 1, "2003/03/31", "2003/05/01"},   // no 31 April
        {"M", 1, "2004/01/30", "2004/03/01"},   // no 30 February in a leap year either
        {"M", 13, "2003/12/15", "2005/01/15"},
        {"M", -1, "2003/01/15", "2002/12/15"},  // borrow from the year before
        {"M", -14, "2003/03/31", "2002/01/31"},
        {"D", 1, "2003/12/31", "2004/01/01"},
        {"D", -1, "2004/03/01", "2004/02/29"},
        {"D", -365, "2004/01/01", "2003/01/01"},
        {"D", 60, "2003/01/31", "2003/04/01"},
        {"X", 5, "2003/4/1", "2003/04/01"},
        {"D", 32767, "9999/12/01", "9999/12/31"},  // never past the last four-digit year
        {"D", -32768, "0001/02/01", "0001/01/01"},
        {"Y", 30000, "2003/04/01", "9999/04/01"},
    };
    for (const auto& s : shifts) {
        const QString got = puf_DateShift(q(s.unit), qint16(s.amount), q(s.date));
        EXPECT_EQ(got, q(s.result)) << s.unit << s.amount << " " << s.date;
        EXPECT_EQ(puf_DateCheck(got), 0) << got.toStdString();
    }

    EXPECT_EQ(puf_MonthsBetween(q("2003/01/31"), q("2003/02/01")).toInt(), 1);
    EXPECT_EQ(puf_MonthsBetween(q("2003/01/01"), q("2003/01/31")).toInt(), 0);
    EXPECT_EQ(puf_MonthsBetween(QDate(2004, 3, 1), q("2003-12-31")).toInt(), -3);
    EXPECT_FALSE(puf_MonthsBetween(q("x"), q("2003/01/01")).isValid());
}

class FixedClock : public ::testing::Test {
protected:
    void SetUp() override { tavro::setFixedNow(QDateTime(QDate(2026, 4, 15), QTime(9, 0))); }
    void TearDown() override { tavro::setFixedNow({}); }
};

TEST_F(FixedClock, TodayAndAges) {
    pus_SetToday();
    EXPECT_EQ(g_Today.Year, 2026);
    EXPECT_EQ(g_Today.Month, 4);
    EXPECT_EQ(g_Today.Day, 15);
    EXPECT_EQ(puf_DayToYMD(g_Today), q("20260415"));
    EXPECT_EQ(puf_DayToYMD(typDay{987, 1, 2}), q("09870102"));

    struct Age {
        int year, month, day;
        const char* full;
        const char* counting;
    } ages[] = {
        {1980, 4, 15, "46", "47"},  // birthday today
        {1980, 4, 16, "45", "47"},  // tomorrow
        {1980, 3, 31, "46", "47"},
        {1980, 12, 1, "45", "47"},
    };
    for (const auto& a : ages) {
        QStringList out;
        pus_AgeToBirthYear(qint16(a.year), qint16(a.month), qint16(a.day), 0, out);
        EXPECT_EQ(out, (QStringList{q(a.full), q(a.counting)})) << a.month << "/" << a.day;
        EXPECT_EQ(puf_AgeOf(qint16(a.year), qint16(a.month), qint16(a.day), 0), q(a.full).toInt());
    }
    EXPECT_EQ(puf_AgeOf(1980, 12, 1, 1), 46);  // year difference only

    EXPECT_EQ(puf_BabyAge(2026, 1, 20), q(" 3ヶ月"));
    EXPECT_EQ(puf_BabyAge(2026, 4, 10), q(" 5ヶ日"));
    EXPECT_EQ(puf_BabyAge(2026, 4, 15), q(""));
    EXPECT_EQ(puf_BabyAge(2025, 9, 1), q(" 7ヶ月"));
    EXPECT_EQ(puf_BabyAge(2025, 3, 1), q("1"));
    EXPECT_EQ(puf_BabyAge(2020, 3, 1), q(""));
}

TEST(TraditionalLists, CycleBuddhaStarsAndReigns) {
    EXPECT_EQ(puf_EtoName(2004, 1, 1, 0), q("きのえ申"));
    EXPECT_EQ(puf_EtoName(1984, 1, 1, 1), q("きのえ子"));
    EXPECT_EQ(puf_EtoName(-1, 1, 1, 0), q(""));
    EXPECT_EQ(puf_MamoriHonzon(2008, 1, 1, 0), q("千手観音"));
    EXPECT_EQ(puf_MamoriHonzon(2015, 1, 1, 0), q("大日如来"));

    QStringList stars;
    pus_KuyouSei(1980, 5, 5, 1980, 0, stars);
    EXPECT_EQ(stars, (QStringList{q("羅喉星"), q("陰運"), q("1")}));
    pus_KuyouSei(1980, 5, 5, 1983, 2, stars);
    EXPECT_EQ(stars, (QStringList{q("月曜星"), q("進運"), q("0")}));
    QStringList untouched{q("a")};
    pus_KuyouSei(1980, 5, 5, 1979, 0, untouched);
    EXPECT_EQ(untouched, QStringList{q("a")});

    QStringList names{q(""), q("")};
    pus_GetPeriodOfYear(1600, names);
    EXPECT_EQ(names, (QStringList{q("後陽成天皇"), q("桃山時代")}));
    names = QStringList{q(""), q("")};
    pus_GetPeriodOfYear(1990, names);
    EXPECT_EQ(names, (QStringList{q("平成天皇"), q("")}));
    pus_GetPeriodOfYear(1779, names);
    EXPECT_EQ(names, (QStringList{q("桃園天皇"), q("江戸時代")}));
    pus_GetPeriodOfYear(1926, names);
    EXPECT_EQ(names[0], q("昭和天皇"));
    names = QStringList{q("x"), q("y")};
    pus_GetPeriodOfYear(500, names);
    EXPECT_EQ(names, (QStringList{q("x"), q("y")}));
}

}  // namespace

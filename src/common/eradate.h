#pragma once
// The Japanese era calendar and dates: era conversions, date checks and date arithmetic, ages,
// today's date as a record, and the traditional calendar lists.
//
// Two era paths stay apart: the table operations look eras up in M_年号 (through g_DB, values
// always bound); the fixed operations use the offsets of the five modern eras (明治 1867, 大正
// 1911, 昭和 1925, 平成 1988, 令和 2018; Gregorian year = era year + offset).
// The table operations do not catch database errors: a DbError reaches the caller.
//
// Date texts are "yyyy/mm/dd", or the era form of the stock-vehicle tables: an era letter
// (M, T, S, H, R), the era year, month and day separated by "-".
#include <QString>
#include <QStringList>
#include <QList>
#include <QVariant>
#include <QtGlobal>

// A date as three 16-bit numbers.
struct typDay {
    qint16 Year = 0;
    qint16 Month = 0;
    qint16 Day = 0;
};

// Today's date once pus_SetToday has run (all 0 before).
extern typDay g_Today;

// ---- Era conversions ----

// names(0) = the era name and names(1) = the era year of the era of a year (the rows of M_年号
// with 開始 <= year and 終了 >= year or 0; of two that share a change-over year, the newer era:
// 2019 is 令和 1, 1989 平成 1); nothing is written when no era matches. Era years are numbers
// (1, not 元年).
void pus_GetEraYear(qint16 year, QStringList& names);
// The same for a day: the era in force on that day (2019/04/30 平成 31, 2019/05/01 令和 1). The
// table's years decide which eras a day's year may belong to, as for the year; in a change-over
// year the change-over day splits it (the table's first and last days where they fall in those
// years, else the shipped day of that era). A year, month and day that name no day of the
// calendar fall back to the year's era.
void pus_GetEraOfDate(qint16 year, qint16 month, qint16 day, QStringList& names);
// eraYear + 計算 of the M_年号 row named eraName; 0 when there is none.
qint32 puf_EraNameToYear(const QString& eraName, qint16 eraYear);
// "yyyy/mm/dd" as "<era> <era year>年 <mm>月 <dd>日" from M_年号 (the era in force on the day, as
// for pus_GetEraOfDate); "" when no era matches and for a day the calendar does not have
// (2019/02/29). One-digit months and days are read as such.
QString puf_DateToEraText(const QString& date);
// eraYear + the fixed offset of the era name; 0 for any other name.
qint16 puf_EraToYear(const QString& eraName, qint16 eraYear);
// An era date ("R03-04-01", "R03-4-1", "H15-04-" with an empty day meaning 01) as yyyymmdd
// text; the empty text ("no date") for an unknown era letter, a text without era year or month,
// a part that is no number, or a day the calendar does not have (R01-02-29, H15-13-01).
QString puf_EraDateToYMD(const QString& text);
// "R.", "H.", "S.", "T." or "M." and the era year of a year text; "" for years before 1868 or a
// text that is not a whole number.
QString puf_YearToEraAbbr(const QString& year);
// The era name, era year and "年" (平成2年); one blank for years before 1868.
QString puf_YearToEraText(qint16 year);

// ---- Dates ----

// 0 valid, 1 day out of range for the month, 2 month not 1..12. February has 29 days in leap
// years by the Gregorian rule (2100/02/29 is no day).
qint16 puf_DateCheck(const QString& date);
// The date shifted by amount years ("Y"), months ("M") or days ("D"), any case, as yyyy/mm/dd.
// The result is always a valid date: months and days beyond the end carry into the next month
// or year (2003/01/31 + 1 month = 2003/03/03), below the start borrow from the one before.
QString puf_DateShift(const QString& unit, qint16 amount, const QString& date);
// g_Today := today (tavro::today()).
void pus_SetToday();
// The record as eight digits yyyymmdd.
QString puf_DayToYMD(const typDay& day);
// Calendar-month boundaries from from to to (negative when to is earlier); Empty when either is
// not a date (a QDate, or a text "yyyy/mm/dd" / "yyyy-mm-dd").
QVariant puf_MonthsBetween(const QVariant& from, const QVariant& to);

// ---- Ages and traditional lists (Gregorian years, month and day of the birth date) ----

// ages(0) = the age in full years today, ages(1) = the counting age (this year − year + 1).
void pus_AgeToBirthYear(qint16 year, qint16 month, qint16 day, qint16 mode, QStringList& ages);
// The age in full years today; mode 1: the year difference only.
qint16 puf_AgeOf(qint16 year, qint16 month, qint16 day, qint16 mode);
// A baby's age: " 3ヶ月", " 5ヶ日", "1", or "".
QString puf_BabyAge(qint16 year, qint16 month, qint16 day);
// monthDay(0) = Tuki, monthDay(1) = Hi of the year's row in M_KYUSYOUGATU; nothing written when
// the year is missing.
void pus_GetKyuSyougatu(qint16 year, QList<qint16>& monthDay);
// The sexagenary-cycle name of the year (stem in kana, then the branch); "" for a negative year.
QString puf_EtoName(qint16 year, qint16 month, qint16 day, qint16 mode);
// The guardian Buddha of the birth year; "" for a negative year.
QString puf_MamoriHonzon(qint16 year, qint16 month, qint16 day, qint16 mode);
// out(0) star, out(1) fortune word, out(2) class "0".."3" of the nine luminaries for year.
void pus_KuyouSei(qint16 birthYear, qint16 month, qint16 day, qint16 year, qint16 mode, QStringList& out);
// names(1) = the historical period (554..1867), names(0) = the reign of the year (from 540).
void pus_GetPeriodOfYear(qint16 year, QStringList& names);

namespace tavro {
// The era names of M_年号 (trimmed), in stored order.
QStringList eraNames();
// The last era year of the era of that name: the year it ended in (終了 − 計算, 昭和 64), or for the
// running era (and an era the table does not know) kLastEraYear.
int lastEraYear(const QString& eraName);
// A number that changes whenever the era table is read again (its rows may have changed since):
// what was worked out from the table serves while it stays the same.
quint64 eraTableRevision();
}  // namespace tavro

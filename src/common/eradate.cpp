#include "common/eradate.h"

#include "common/textnum.h"
#include "common/vbvalue.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "shell/eras.h"
#include "shell/globals.h"

#include <QDate>

#include <optional>
#include <vector>

typDay g_Today;

using namespace tavro;

namespace {

// ---- The fixed era path ----

struct FixedEra {
    QString name;
    QChar letter;
    int offset;     // Gregorian year = era year + offset
    int firstYear;  // first Gregorian year counted in this era
};

const std::vector<FixedEra>& fixedEras() {
    static const std::vector<FixedEra> eras = [] {
        std::vector<FixedEra> list;
        for (const ModernEra& e : kModernEras)
            list.push_back({QString::fromUtf16(e.name), QChar::fromLatin1(e.letter), e.offset, e.firstYear});
        return list;
    }();
    return eras;
}

// The era a year belongs to on the fixed path (a change-over year counts as the new era's
// first year); nullptr before 1868.
const FixedEra* fixedEraOfYear(int year) {
    const FixedEra* found = nullptr;
    for (const auto& era : fixedEras())
        if (year >= era.firstYear) found = &era;
    return found;
}

// ---- The table path ----

Database& db() {
    if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
    return *g_DB;
}

struct EraRow {
    bool found = false;
    QString name;
    int offset = 0;
};

// How a stored value compares with a number in SQL: none for Null (the comparison is unknown,
// so it fails); a text or blob lies above every number.
std::optional<int> sqlCompare(const QVariant& v, qint64 n) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: {
        const qint64 x = v.toLongLong();
        return x < n ? -1 : x > n ? 1 : 0;
    }
    case QMetaType::Double: {
        const double x = v.toDouble();
        return x < double(n) ? -1 : x > double(n) ? 1 : 0;
    }
    default: return 1;
    }
}
bool sqlLessOrEqual(const QVariant& v, qint64 n) { const auto c = sqlCompare(v, n); return c && *c <= 0; }
bool sqlGreaterOrEqual(const QVariant& v, qint64 n) { const auto c = sqlCompare(v, n); return c && *c >= 0; }
bool sqlEqual(const QVariant& v, qint64 n) { const auto c = sqlCompare(v, n); return c && *c == 0; }

// M_年号 held in memory, in stored order. It has a handful of rows and is read again only when
// the database has changed since it was read; every look-up below answers what its statement
// on the table would: the same rows, the same order, the same Null and text rules.
struct EraTable {
    struct Row {
        QVariant name, start, end, offset;
        // The days the era began and ended, yyyymmdd, where they can be told (0 where not): see
        // changeOverDays.
        int firstDay = 0, lastDay = 0;
        EraRow era;  // the row as a look-up gives it
    };
    std::vector<Row> rows;
};

QDate dateOfYmd(qint64 ymd) { return QDate(int(ymd / 10000), int(ymd / 100 % 100), int(ymd % 100)); }
int ymdOf(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// A year column holding exactly this whole year.
bool isYear(const QVariant& v, int year) { return sqlEqual(v, year) && year > 0; }

// The four columns of a row (年号, 開始, 終了, 計算) are the era table; first and last days only
// place a change-over inside the year the columns give. A stored first or last day counts where
// it falls in the row's own first or last year; otherwise the shipped change-over day of an era
// of that name and those years is taken (a table copied in without the day columns); otherwise
// the day is not known.
void changeOverDays(EraTable::Row& r, const QVariant& storedFirst, const QVariant& storedLast) {
    auto dayIn = [](const QVariant& stored, const QVariant& year) {
        const auto c = sqlCompare(stored, 0);
        if (!c || *c <= 0) return 0;
        const qint64 day = stored.toLongLong();
        return day <= 99991231 && isYear(year, int(day / 10000)) && dateOfYmd(day).isValid() ? int(day) : 0;
    };
    r.firstDay = dayIn(storedFirst, r.start);
    r.lastDay = dayIn(storedLast, r.end);
    const QString name = r.name.toString().trimmed();
    for (const ModernEra& e : kModernEras) {
        if (name != QString::fromUtf16(e.name)) continue;
        if (!r.firstDay && isYear(r.start, e.firstYear)) r.firstDay = e.firstDay;
        if (!r.lastDay && e.lastDay && isYear(r.end, e.lastYear)) r.lastDay = e.lastDay;
    }
}

EraTable readEraTable(Database& d) {
    EraTable t;
    // The day columns are read where the table has them.
    auto column = [&](const char16_t* name) {
        const QString n = QString::fromUtf16(name);
        return d.hasColumn(QStringLiteral("M_年号"), n) ? n : QStringLiteral("NULL");
    };
    Cursor c = d.cursor(QStringLiteral("SELECT 年号, 開始, 終了, 計算, %1, %2 FROM M_年号 ORDER BY rowid")
                            .arg(column(u"開始日"), column(u"終了日")));
    while (c.next()) {
        EraTable::Row r;
        r.name = c.value(0);
        r.start = c.value(1);
        r.end = c.value(2);
        r.offset = c.value(3);
        changeOverDays(r, c.value(4), c.value(5));
        r.era.found = true;
        r.era.name = r.name.toString().trimmed();
        r.era.offset = r.offset.toInt();
        t.rows.push_back(std::move(r));
    }
    return t;
}

// The era table as the database holds it now. It is read once and again only when the file has
// changed since: while another program holds the file, so that whether it changed cannot be told,
// the table read before serves (an era table changes once in decades), and no look-up waits.
quint64 s_eraTableRevision = 0;

const EraTable& eraTable() {
    static Database::ContentMark mark;
    static EraTable table;
    static bool read = false;
    Database& d = db();
    const Database::ContentMark now = d.contentMark();
    if (now == mark) return table;
    if (read && now.connection == 0 && !d.inTransaction()) return table;
    table = readEraTable(d);
    mark = now;
    read = true;
    ++s_eraTableRevision;
    return table;
}

}  // namespace

quint64 tavro::eraTableRevision() {
    eraTable();
    return s_eraTableRevision;
}

int tavro::lastEraYear(const QString& eraName) {
    const QString name = eraName.trimmed();
    try {
        for (const EraTable::Row& r : eraTable().rows) {
            if (r.era.name != name) continue;
            // An era that has ended ran to its last year; the running one has none in the table.
            const auto ended = sqlCompare(r.end, 0);
            return ended && *ended > 0 ? int(r.end.toLongLong()) - r.era.offset : kLastEraYear;
        }
    } catch (const DbError&) {
        // No table to ask: the shipped eras below.
    }
    for (const ModernEra& e : kModernEras)
        if (name == QString::fromUtf16(e.name)) return e.lastYear ? e.lastYear - e.offset : kLastEraYear;
    return kLastEraYear;
}

namespace {

// The rows whose years hold the year, in stored order.
// (WHERE 開始 <= year AND (終了 >= year OR 終了 = 0) ORDER BY rowid)
std::vector<const EraTable::Row*> rowsOfYear(int year, const EraTable& t) {
    std::vector<const EraTable::Row*> rows;
    for (const EraTable::Row& r : t.rows)
        if (sqlLessOrEqual(r.start, year) && (sqlGreaterOrEqual(r.end, year) || sqlEqual(r.end, 0))) rows.push_back(&r);
    return rows;
}

// Of the rows, the one that began last; stored order decides between equal beginnings.
const EraTable::Row* newest(const std::vector<const EraTable::Row*>& rows) {
    const EraTable::Row* best = nullptr;
    for (const EraTable::Row* r : rows)
        if (!best || r->start.toDouble() > best->start.toDouble()) best = r;
    return best;
}

// The era of a year: of the rows whose years hold it, the one that began last, so that a
// change-over year (the last year of one era and the first of the next) counts as the new era's
// first year whatever order the table keeps.
EraRow eraOfYear(int year, const EraTable& t = eraTable()) {
    const EraTable::Row* r = newest(rowsOfYear(year, t));
    return r ? r->era : EraRow{};
}

// The era in force on a day: the rows whose years hold the day's year decide, as for the year;
// in a change-over year the known change-over day splits the year between the two eras. An era
// whose first day is not known begins the day after the last known day of an era ending that
// year, or else holds the whole year as the new era. Should no row hold the day itself (a table
// whose days leave a gap), the year's era.
EraRow eraOfDate(int year, int month, int day) {
    const EraTable& t = eraTable();
    const std::vector<const EraTable::Row*> rows = rowsOfYear(year, t);
    const int ymd = year * 10000 + month * 100 + day;
    std::vector<const EraTable::Row*> inForce;
    for (const EraTable::Row* r : rows) {
        int first = r->firstDay;
        if (!first && isYear(r->start, year))
            for (const EraTable::Row* other : rows)
                if (other != r && other->lastDay / 10000 == year && other->start.toDouble() < r->start.toDouble())
                    first = std::max(first, ymdOf(dateOfYmd(other->lastDay).addDays(1)));
        if (first > ymd || (r->lastDay && r->lastDay < ymd)) continue;
        inForce.push_back(r);
    }
    const EraTable::Row* r = newest(inForce.empty() ? rows : inForce);
    return r ? r->era : EraRow{};
}

int partNumber(const QStringList& parts, int i) {
    return i < parts.size() ? toInt32(valPrefix(parts[i])) : 0;
}

// A non-empty text of the digits 0 to 9 only.
bool allDigitText(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Whether year, month and day name a day of the calendar (leap years by the Gregorian rule, so
// 2100/02/29 is no day); four-digit years only.
bool isCalendarDay(int year, int month, int day) {
    return year >= 1 && year <= 9999 && QDate(year, month, day).isValid();
}

// Month lengths of the date check, February by the Gregorian leap-year rule.
int checkMonthLength(int year, int month) {
    switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return QDate::isLeapYear(year) ? 29 : 28;
    default: return 31;
    }
}

QString ymdText(const QDate& d) {
    return QStringLiteral("%1/%2/%3")
        .arg(d.year(), 4, 10, QChar(u'0'))
        .arg(d.month(), 2, 10, QChar(u'0'))
        .arg(d.day(), 2, 10, QChar(u'0'));
}

// A year, month and day that may lie outside their ranges, carried and borrowed into a real date.
QDate normalizedDate(qint64 year, qint64 month, qint64 day) {
    qint64 months = year * 12 + (month - 1);
    qint64 y = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int m = int(months - y * 12) + 1;
    y = qBound(qint64(1), y, qint64(9999));
    return QDate(int(y), m, 1).addDays(day - 1);
}

QDate dateOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (!isVarText(v)) return {};
    const QString t = v.toString().trimmed();
    for (const char* format : {"yyyy/M/d", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid()) return d;
    }
    return {};
}

// The two month/day pairs of the traditional lists' mode-1 correction. Nothing sets them, so
// the correction never changes a year; they are kept for the lists' own rules.
struct MonthDay {
    qint16 month = 0;
    qint16 day = 0;
};
MonthDay s_pairA;
MonthDay s_pairB;

int corrected(int year, int month, int day, const MonthDay& pair) {
    if (pair.month >= month && (month < pair.month || (month == pair.month && day < pair.day))) return year - 1;
    return year;
}

// Whether this year's birthday (month, day) is still to come today.
bool birthdayToCome(int month, int day) {
    const QDate t = today();
    return month > t.month() || (month == t.month() && day > t.day());
}

void putAt(QStringList& list, int index, const QString& value) {
    while (list.size() <= index) list.append(QString());
    list[index] = value;
}

}  // namespace

// ---- Era conversions ----

namespace {
void putEra(const EraRow& era, int year, QStringList& names) {
    if (!era.found) return;
    putAt(names, 0, era.name);
    putAt(names, 1, QString::number(year - era.offset));
}
}  // namespace

void pus_GetEraYear(qint16 year, QStringList& names) { putEra(eraOfYear(year), year, names); }

void pus_GetEraOfDate(qint16 year, qint16 month, qint16 day, QStringList& names) {
    if (!isCalendarDay(year, month, day)) {
        pus_GetEraYear(year, names);
        return;
    }
    putEra(eraOfDate(year, month, day), year, names);
}

QStringList tavro::eraNames() {
    QStringList names;
    for (const auto& r : eraTable().rows) names << r.era.name;
    return names;
}

qint32 puf_EraNameToYear(const QString& eraName, qint16 eraYear) {
    // (WHERE 年号 = name ORDER BY rowid: a stored text equal to the name, character for character)
    for (const auto& r : eraTable().rows)
        if (r.name.typeId() == QMetaType::QString && r.name.toString() == eraName)
            return r.offset.isNull() ? 0 : eraYear + r.era.offset;
    return 0;
}

QString puf_DateToEraText(const QString& date) {
    QStringList parts;
    qint16 count = 0;
    pus_StrSplit(date, QStringLiteral("/"), parts, count);
    while (parts.size() < 3) parts.append(QString());
    QString yearText = parts[0].trimmed(), month = parts[1].trimmed(), day = parts[2].trimmed();
    if (yearText.size() < 4) yearText.prepend(QStringLiteral("19"));
    if (month.size() == 1) month.prepend(u'0');
    if (day.size() == 1) day.prepend(u'0');
    const int year = toInt32(valPrefix(yearText));
    // A day the calendar does not have (2019/02/29, 2003/13/01) is no date.
    if (!allDigitText(yearText) || !allDigitText(month) || !allDigitText(day) ||
        !isCalendarDay(year, month.toInt(), day.toInt()))
        return QStringLiteral("");
    const EraRow era = eraOfDate(year, month.toInt(), day.toInt());
    if (!era.found) return QStringLiteral("");
    return era.name + u' ' + QString::number(year - era.offset) + QStringLiteral("年 ") + month +
           QStringLiteral("月 ") + day + QStringLiteral("日");
}

qint16 puf_EraToYear(const QString& eraName, qint16 eraYear) {
    for (const auto& era : fixedEras())
        if (era.name == eraName) return qint16(eraYear + era.offset);
    return 0;
}

QString puf_EraDateToYMD(const QString& text) {
    QStringList parts;
    qint16 count = 0;
    pus_StrSplit(text.trimmed(), QStringLiteral("-"), parts, count);
    if (count < 1 || count > 2 || parts[0].isEmpty()) return QStringLiteral("");
    const QChar letter = parts[0][0].toUpper();
    const QString eraYear = parts[0].mid(1).trimmed();
    const FixedEra* era = nullptr;
    for (const auto& e : fixedEras())
        if (e.letter == letter) era = &e;
    const QString month = parts[1].trimmed();
    const QString day = count >= 2 && !parts[2].trimmed().isEmpty() ? parts[2].trimmed() : QStringLiteral("01");
    // An unknown era letter, a part that is no number, or a day the calendar does not have
    // (R01-02-29, H15-13-01) is no date. One-digit months and days count as they read.
    if (!era || !allDigitText(eraYear) || !allDigitText(month) || !allDigitText(day) || eraYear.size() > 3 ||
        month.size() > 2 || day.size() > 2)
        return QStringLiteral("");
    const int y = eraYear.toInt() + era->offset, m = month.toInt(), d = day.toInt();
    if (!isCalendarDay(y, m, d)) return QStringLiteral("");
    return QStringLiteral("%1%2%3").arg(y, 4, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0'));
}

QString puf_YearToEraAbbr(const QString& year) {
    const QString t = year.trimmed();
    if (!isNumeric(QVariant(t))) return QStringLiteral("");
    bool ok = false;
    const qint16 y = toInt16(varNumber(QVariant(t)), &ok);
    const FixedEra* era = ok ? fixedEraOfYear(y) : nullptr;
    if (!era) return QStringLiteral("");
    return QString(era->letter) + u'.' + QString::number(y - era->offset);
}

QString puf_YearToEraText(qint16 year) {
    const FixedEra* era = fixedEraOfYear(year);
    if (!era) return QStringLiteral(" ");
    return era->name + QString::number(year - era->offset) + QStringLiteral("年");
}

// ---- Dates ----

qint16 puf_DateCheck(const QString& date) {
    QStringList parts;
    qint16 count = 0;
    pus_StrSplit(date, QStringLiteral("/"), parts, count);
    const int year = partNumber(parts, 0), month = partNumber(parts, 1), day = partNumber(parts, 2);
    if (month < 1 || month > 12) return 2;
    if (day < 1 || day > checkMonthLength(year, month)) return 1;
    return 0;
}

QString puf_DateShift(const QString& unit, qint16 amount, const QString& date) {
    QStringList parts;
    qint16 count = 0;
    pus_StrSplit(date, QStringLiteral("/"), parts, count);
    qint64 year = partNumber(parts, 0), month = partNumber(parts, 1), day = partNumber(parts, 2);
    const QString u = unit.toUpper();
    if (u == u"Y") year += amount;
    else if (u == u"M") month += amount;
    QDate result = normalizedDate(year, month, day);
    if (u == u"D") result = result.addDays(amount);
    // A shift past either end of the four-digit years stops at that end.
    result = qBound(QDate(1, 1, 1), result, QDate(9999, 12, 31));
    return ymdText(result);
}

void pus_SetToday() {
    const QDate t = today();
    g_Today.Year = qint16(t.year());
    g_Today.Month = qint16(t.month());
    g_Today.Day = qint16(t.day());
}

QString puf_DayToYMD(const typDay& day) {
    return QStringLiteral("%1%2%3")
        .arg(day.Year, 4, 10, QChar(u'0'))
        .arg(day.Month, 2, 10, QChar(u'0'))
        .arg(day.Day, 2, 10, QChar(u'0'));
}

QVariant puf_MonthsBetween(const QVariant& from, const QVariant& to) {
    const QDate a = dateOf(from), b = dateOf(to);
    if (!a.isValid() || !b.isValid()) return {};
    return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
}

// ---- Ages and traditional lists ----

void pus_AgeToBirthYear(qint16 year, qint16 month, qint16 day, qint16 mode, QStringList& ages) {
    const int born = mode == 1 ? corrected(year, month, day, s_pairA) : year;
    const int thisYear = today().year();
    putAt(ages, 0, QString::number(thisYear - born - (birthdayToCome(month, day) ? 1 : 0)));
    putAt(ages, 1, QString::number(thisYear - born + 1));
}

qint16 puf_AgeOf(qint16 year, qint16 month, qint16 day, qint16 mode) {
    const int thisYear = today().year();
    if (mode == 1) return qint16(thisYear - corrected(year, month, day, s_pairA));
    return qint16(thisYear - year - (birthdayToCome(month, day) ? 1 : 0));
}

QString puf_BabyAge(qint16 year, qint16 month, qint16 day) {
    const QDate t = today();
    const int d = t.year() - year;
    if (d == 0) {
        if (month < t.month()) return u' ' + QString::number(t.month() - month) + QStringLiteral("ヶ月");
        if (month == t.month() && day < t.day()) return u' ' + QString::number(t.day() - day) + QStringLiteral("ヶ日");
        return QStringLiteral("");
    }
    if (d == 1) {
        const int m = t.month() - month + 12;
        if (m > 11) return QStringLiteral("1");
        return u' ' + QString::number(m) + QStringLiteral("ヶ月");
    }
    return QStringLiteral("");
}

void pus_GetKyuSyougatu(qint16 year, QList<qint16>& monthDay) {
    Recordset rs = db().query(QStringLiteral("SELECT Tuki, Hi FROM M_KYUSYOUGATU WHERE 年 = ? ORDER BY rowid"), {year});
    if (rs.eof()) return;
    while (monthDay.size() < 2) monthDay.append(0);
    monthDay[0] = qint16(rs["Tuki"].toInt());
    monthDay[1] = qint16(rs["Hi"].toInt());
}

QString puf_EtoName(qint16 year, qint16 month, qint16 day, qint16 mode) {
    const int y = mode == 1 ? corrected(year, month, day, s_pairB) : year;
    if (y < 0) return QStringLiteral("");
    static const char16_t* stems[] = {u"かのえ", u"かのと", u"みずのえ", u"みずのと", u"きのえ",
                                      u"きのと", u"ひのえ", u"ひのと", u"つちのえ", u"つちのと"};
    static const char16_t* branches[] = {u"申", u"酉", u"戌", u"亥", u"子", u"丑",
                                         u"寅", u"卯", u"辰", u"巳", u"午", u"未"};
    return QString::fromUtf16(stems[y % 10]) + QString::fromUtf16(branches[y % 12]);
}

QString puf_MamoriHonzon(qint16 year, qint16 month, qint16 day, qint16 mode) {
    const int y = mode == 1 ? corrected(year, month, day, s_pairB) : year;
    if (y < 0) return QStringLiteral("");
    static const char16_t* buddhas[] = {u"大日如来",   u"不動明王",   u"阿弥陀如来", u"阿弥陀如来",
                                        u"千手観音",   u"虚空蔵菩薩", u"虚空蔵菩薩", u"文殊菩薩",
                                        u"普賢菩薩",   u"普賢菩薩",   u"勢至菩薩",   u"大日如来"};
    return QString::fromUtf16(buddhas[y % 12]);
}

void pus_KuyouSei(qint16 birthYear, qint16 month, qint16 day, qint16 year, qint16 mode, QStringList& out) {
    struct Star {
        const char16_t* star;
        const char16_t* word;
        const char16_t* rank;
    };
    static const Star modeZero[] = {
        {u"羅喉星", u"陰運", u"1"}, {u"土曜星", u"陽運", u"2"}, {u"水曜星", u"大運", u"2"},
        {u"金曜星", u"暗運", u"3"}, {u"日曜星", u"幸運", u"0"}, {u"火曜星", u"不運", u"1"},
        {u"計都星", u"病運", u"1"}, {u"月曜星", u"進運", u"0"}, {u"木曜星", u"楽運", u"0"},
    };
    static const Star otherMode[] = {
        {u"計都星", u"病運", u"1"}, {u"火曜星", u"不運", u"1"}, {u"木曜星", u"楽運", u"0"},
        {u"月曜星", u"進運", u"0"}, {u"土曜星", u"陽運", u"2"}, {u"羅喉星", u"陰運", u"1"},
        {u"日曜星", u"幸運", u"0"}, {u"金曜星", u"暗運", u"3"}, {u"水曜星", u"大運", u"2"},
    };
    const int born = corrected(birthYear, month, day, s_pairA);
    const int k = (year - born) % 9;
    if (k < 0) return;
    const Star& s = (mode == 0 ? modeZero : otherMode)[k];
    putAt(out, 0, QString::fromUtf16(s.star));
    putAt(out, 1, QString::fromUtf16(s.word));
    putAt(out, 2, QString::fromUtf16(s.rank));
}

void pus_GetPeriodOfYear(qint16 year, QStringList& names) {
    struct Range {
        int first;
        const char16_t* name;
    };
    static const Range periods[] = {
        {554, u"飛鳥時代"}, {645, u"奈良白鳳"}, {711, u"奈良天平"}, {795, u"平安前期"},
        {877, u"平安中期"}, {961, u"平安後期"}, {1168, u"平家時代"}, {1186, u"鎌倉時代"},
        {1331, u"南北朝"}, {1393, u"室町時代"}, {1574, u"桃山時代"}, {1617, u"江戸時代"},
    };
    static const Range reigns[] = {
    {540, u"欽明天皇"}, {572, u"敏達天皇"}, {586, u"用明天皇"}, {588, u"崇峻天皇"}, {593, u"推古天皇"}, {629, u"舒明天皇"},
    {642, u"皇極天皇"}, {645, u"孝徳天皇"}, {655, u"齋明天皇"}, {662, u"天智天皇"}, {672, u"弘文天皇"}, {673, u"天武天皇"},
    {687, u"持統天皇"}, {697, u"文武天皇"}, {708, u"元明天皇"}, {715, u"元正天皇"}, {729, u"聖武天皇"}, {749, u"孝謙天皇"},
    {757, u"淳仁天皇"}, {765, u"稱徳天皇"}, {770, u"光仁天皇"}, {782, u"垣武天皇"}, {806, u"平城天皇"}, {810, u"嵯峨天皇"},
    {824, u"淳和天皇"}, {834, u"仁明天皇"}, {851, u"文徳天皇"}, {859, u"清和天皇"}, {877, u"陽成天皇"}, {885, u"光考天皇"},
    {889, u"宇多天皇"}, {898, u"醍醐天皇"}, {931, u"朱雀天皇"}, {947, u"村上天皇"}, {968, u"冷泉天皇"}, {970, u"圓融天皇"},
    {985, u"花山天皇"}, {986, u"一條天皇"}, {1012, u"三條天皇"}, {1017, u"後一條天皇"}, {1037, u"後朱雀天皇"},
    {1046, u"後冷泉天皇"}, {1069, u"後三條天皇"}, {1073, u"白河天皇"}, {1087, u"堀河天皇"}, {1108, u"鳥羽天皇"},
    {1124, u"崇徳天皇"}, {1142, u"近衛天皇"}, {1156, u"後白河天皇"}, {1159, u"二條天皇"}, {1166, u"六條天皇"},
    {1169, u"高倉天皇"}, {1181, u"安徳天皇"}, {1184, u"後鳥羽天皇"}, {1202, u"土御門天皇"}, {1211, u"順徳天皇"},
    {1221, u"仲恭天皇"}, {1222, u"後堀河天皇"}, {1233, u"四條天皇"}, {1243, u"後嵯峨天皇"}, {1247, u"後深草天皇"},
    {1259, u"亀山天皇"}, {1275, u"後宇多天皇"}, {1288, u"伏見天皇"}, {1299, u"後伏見天皇"}, {1302, u"後二條天皇"},
    {1308, u"花園天皇"}, {1318, u"後醍醐天皇"}, {1340, u"後村上天皇"}, {1368, u"長慶天皇"}, {1372, u"後亀山天皇"},
    {1393, u"後小松天皇"}, {1413, u"稱光天皇"}, {1429, u"後花園天皇"}, {1465, u"後土御門天皇"}, {1502, u"後柏原天皇"},
    {1528, u"後奈良天皇"}, {1553, u"正親町天皇"}, {1587, u"後陽成天皇"}, {1612, u"後水尾天皇"}, {1630, u"明正天皇"},
    {1644, u"後光明天皇"}, {1655, u"後西天皇"}, {1664, u"霊元天皇"}, {1688, u"東山天皇"}, {1710, u"中御門天皇"},
    {1736, u"桜町天皇"}, {1748, u"桃園天皇"}, {1763, u"後桜町天皇"}, {1771, u"後桃園天皇"}, {1778, u"桃園天皇"},
    {1781, u"光格天皇"}, {1818, u"仁考天皇"}, {1847, u"孝明天皇"}, {1868, u"明治天皇"}, {1912, u"大正天皇"},
    {1926, u"昭和天皇"}
    };
    if (year >= 554 && year <= 1867) {
        const char16_t* period = nullptr;
        for (const auto& r : periods)
            if (year >= r.first) period = r.name;
        putAt(names, 1, QString::fromUtf16(period));
    }
    if (year >= 1989) {
        putAt(names, 0, QStringLiteral("平成天皇"));
    } else if (year >= 540) {
        const char16_t* reign = nullptr;
        for (const auto& r : reigns)
            if (year >= r.first) reign = r.name;
        putAt(names, 0, QString::fromUtf16(reign));
    }
}

/*
 * Turns the application entries into Jibai.vsg's two rows, built column for column by
 * jibaiCaptions and jibaiValues, and into a D_契約 row of field and value pairs appended in one
 * transaction. Typed numbers go through storedNumber with a column range both in refusedNumbers
 * and in logRow, so the checks and the row read a number's text the same way. Insurers are read
 * from M_保険会社, and the era from currentEra gives the year limits and the Gregorian offset.
 */
#include "documents/jibaicontract.h"

#include "common/eradate.h"
#include "common/fieldrange.h"
#include "common/vbvalue.h"
#include "platform/appfolder.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "shell/recordchanges.h"

#include <QDate>

#include <cmath>

namespace tavro::jibai {

namespace {

QString jibaiFile() { return appFile(QString::fromLatin1(files::LayoutJibai)); }

std::unique_ptr<Database> openJibai() {
    const QString path = jibaiFile();
    // An empty path from appFile is reported as the layout file not found, before Database::open
    // is tried.
    if (path.isEmpty()) throw DbError(QString::fromLatin1(files::LayoutJibai), dberr::FileNotFound);
    return Database::open(path);
}

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

Era currentEra() {
    const QDate d = today();
    try {
        QStringList names;
        // The era table is asked about today's date; the first name it gives is used only when
        // puf_EraNameToYear turns it into a positive year 0.
        pus_GetEraOfDate(static_cast<qint16>(d.year()), static_cast<qint16>(d.month()), static_cast<qint16>(d.day()),
                         names);
        const QString name = names.value(0);
        if (!name.isEmpty()) {
            const int offset = puf_EraNameToYear(name, 0);
            if (offset > 0) return {name, offset};
        }
    } catch (const DbError&) {
        // The era table cannot be read: the era of today's calendar below.
    }
    return {QStringLiteral("令和"), 2018};
}

QStringList jibaiCaptions() {
    return QString::fromUtf8(
               ",登録年,登録月,登録日,保険会社名,証明書番号,陸運支局,数字,かな,下番号,車体番号,期間自年,期間自月,"
               "期間自日,期間,期間至年,期間至月,期間至日,次車検満了年,次車検満了月,次車検満了日,住所1,住所2,氏名1,電話,"
               "種別,用途,本拠地,保険料,手数料,入金保険料,車名,代理店NO,代理店住所,代理店名,代理店電話,自事")
        .split(u',');
}

QStringList jibaiValues(const Entries& e) {
    // Column 0 is empty, matching the empty first caption, so value c sits under caption c.
    QStringList v{QString()};
    v << e.created[0] << e.created[1] << e.created[2] << e.insurerName << e.certificate;
    for (const QString& p : e.plate) v << p;
    v << e.chassis << e.from[0] << e.from[1] << e.from[2] << e.months << e.to[0] << e.to[1] << e.to[2];
    v << e.next[0] << e.next[1] << e.next[2] << e.address[0] << e.address[1] << e.name << e.phone;
    v << e.kind << e.use << e.base << e.amounts[0] << e.amounts[1] << e.amounts[2] << e.carName;
    for (const QString& a : e.agent) v << a;
    v << e.own;
    return v;
}

void fillJibaiGrid(Grid& g, const Entries& e) {
    const QStringList names = jibaiCaptions(), values = jibaiValues(e);
    g.setRedraw(false);
    g.clear();
    g.setRows(2);
    g.setCols(static_cast<int>(names.size()));
    g.setFixedRows(1);
    g.setFixedCols(0);
    for (int c = 0; c < names.size(); ++c) {
        g.setTextMatrix(0, c, names[c]);
        g.setTextMatrix(1, c, values.value(c));
    }
    g.setRedraw(true);
}

namespace {

// The numbers of the entries as the log stores them: a date part and the period in 16-bit
// columns (no negative: a part of 0 is no part), an amount in a 32-bit one.
constexpr FieldRange kDatePartRange = FieldRange::counting<qint16>();
constexpr FieldRange kLogAmountRange = FieldRange::of<qint32>();

// A typed number of the entries: its whole value when the text is one number its column holds.
std::optional<qint64> storedNumber(const TypedNumber& n, const FieldRange& range) {
    // A blank text, a fraction or a value outside the range gives nothing; a whole value is
    // rounded before it becomes an integer.
    if (n.blank || !n.whole || !range.holds(n.value)) return std::nullopt;
    return qint64(std::nearbyint(n.value));
}

}  // namespace

std::optional<int> datePart(const QString& text) {
    const auto v = storedNumber(typedNumber(text), kDatePartRange);
    // A 0 passes the range but is no date part, so it is refused like a negative.
    if (!v || *v <= 0) return std::nullopt;
    return int(*v);
}

RefusedNumbers refusedNumbers(const Entries& e) {
    const QStringList captions = jibaiCaptions();
    FieldNumbers numbers;
    auto take = [&](const TypedNumber& n, const FieldRange& range, int column) {
        qint64 ignored = 0;
        // The parsed value is discarded; take is called for the refusals it collects under the
        // column's caption.
        numbers.take(ignored, n, range, captions.value(column));
    };
    // A date's year is a year of the era of today's entries: one beyond its last year is none.
    const FieldRange year{0, lastEraYear(currentEra().name)};
    auto date = [&](const std::array<QString, 3>& parts, int firstColumn) {
        for (int i = 0; i < 3; ++i) take(typedNumber(parts[size_t(i)]), i == 0 ? year : kDatePartRange, firstColumn + i);
    };
    // In the order of the hand-off columns.
    date(e.created, 1);
    date(e.from, 11);
    take(typedNumber(e.months), kDatePartRange, 14);
    date(e.to, 15);
    date(e.next, 18);
    // Amounts are parsed as shown, with digit grouping as in "25,070".
    for (int i = 0; i < 3; ++i) take(typedGroupedNumber(e.amounts[size_t(i)]), kLogAmountRange, 28 + i);
    return numbers.refused();
}

qint32 dateNumber(const std::array<QString, 3>& parts, int eraOffset) {
    const auto y = datePart(parts[0]), m = datePart(parts[1]), d = datePart(parts[2]);
    if (!y || !m || !d) return 0;
    const int year = *y + eraOffset;
    // Example: parts 6, 2, 29 with offset 2018 give year 2024, a real day, so 20240229; parts 6,
    // 2, 30 fail QDate and give 0.
    if (year > 9999 || !QDate(year, *m, *d).isValid()) return 0;
    return year * 10000 + *m * 100 + *d;
}

LogRow logRow(const Entries& e, int eraOffset) {
    LogRow row;
    auto put = [&](const char* field, const QVariant& v) { row.emplace_back(QString::fromUtf8(field), v); };
    auto text = [&](const char* field, const QString& source) {
        // Blank text leaves the field out, so it stays Null rather than holding an empty string.
        if (!blank(source)) put(field, source.trimmed());
    };
    auto date = [&](const char* y, const char* m, const char* d, const char* number, const std::array<QString, 3>& p) {
        const char* names[3] = {y, m, d};
        for (int i = 0; i < 3; ++i)
            if (const auto v = datePart(p[i])) put(names[i], *v);
        // Each readable part is written alone, but the combined number only for a full, real date;
        // a half-typed date keeps its parts without a number.
        if (const qint32 n = dateNumber(p, eraOffset)) put(number, n);
    };
    // A number when its text is one number its column holds (the window refuses the others
    // before a row is made: refusedNumbers).
    auto whole = [&](const char* field, const QString& source) {
        if (const auto v = storedNumber(typedNumber(source), kDatePartRange)) put(field, *v);
    };
    auto amount = [&](const char* field, const QString& shown) {
        if (const auto v = storedNumber(typedGroupedNumber(shown), kLogAmountRange)) put(field, *v);
    };

    put("保険会社ID", e.insurerId);
    text("証明書番号", e.certificate);
    date("作成年", "作成月", "作成日", "作成日西暦", e.created);
    const char* plateFields[4] = {"陸運局", "数", "かな", "下番号"};
    QStringList plate;
    for (int i = 0; i < 4; ++i) {
        text(plateFields[i], e.plate[i]);
        plate << e.plate[i].trimmed();
    }
    put("登録番号", plate.join(u' '));
    // 型式 joins car name and chassis with one blank, written only when a chassis is typed; an empty
    // car name leaves a leading blank.
    if (!blank(e.chassis)) put("型式", e.carName.trimmed() + u' ' + e.chassis.trimmed());
    text("自事", e.own);
    text("種別", e.kind);
    text("用途", e.use);
    text("本拠地", e.base);
    date("自年号", "自月", "自日", "自日付", e.from);
    date("至年", "至月", "至日", "至日付", e.to);
    whole("期間", e.months);
    date("次回年", "次回月", "次回日", "次回日付", e.next);
    text("申込名", e.name);
    text("申込住所1", e.address[0]);
    text("申込住所2", e.address[1]);
    text("申込電話", e.phone);
    amount("保険料", e.amounts[0]);
    amount("手数料", e.amounts[1]);
    amount("正味金額", e.amounts[2]);
    // 廃棄 is always written, 1 for a voided application and 0 otherwise.
    put("廃棄", e.voided ? 1 : 0);
    return row;
}

void appendLogRow(const LogRow& row) {
    auto db = openJibai();
    db->transaction([&] {
        // The filter 0 = 1 opens the table with no rows, only to add one.
        Recordset rs = db->table(QStringLiteral("D_契約"), QStringLiteral("0 = 1"));
        rs.addNew();
        for (const auto& [field, value] : row) rs.setValue(field, value);
        rs.update();
    });
}

std::vector<Insurer> insurers() {
    auto db = openJibai();
    std::vector<Insurer> out;
    Recordset rs = db->table(QStringLiteral("M_保険会社"));
    for (; !rs.eof(); rs.moveNext()) {
        // A row without a name stays in the table but is not offered.
        const QString name = varText(rs[QStringLiteral("保険会社名")]);
        if (name.trimmed().isEmpty()) continue;
        out.push_back({rs[QStringLiteral("ID")].toInt(), name});
    }
    return out;
}

std::optional<InsurerTerms> insurerTerms(qint32 id) {
    auto db = openJibai();
    Recordset rs = db->table(QStringLiteral("M_保険会社"), QStringLiteral("ID = ?"), {id});
    // No row for the id gives nullopt; a found row with both fields Null gives terms with neither
    // set.
    if (rs.eof()) return std::nullopt;
    InsurerTerms t;
    if (!rs.isNull(QStringLiteral("代理店番号"))) t.agentNumber = varText(rs[QStringLiteral("代理店番号")]);
    if (!rs.isNull(QStringLiteral("手数料")))
        t.commission = static_cast<qint64>(std::llround(varNumber(rs[QStringLiteral("手数料")])));
    return t;
}

}  // namespace tavro::jibai

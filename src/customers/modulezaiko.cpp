/*
 * Moves stock vehicles, suppliers, vehicle photos and stock links between their tables (T_在庫車両,
 * T_仕入先, T_車両写真, D_在庫車両LINK) and the global records and IDs (g_ZaikoSyaryo, g_Kokyaku with
 * g_ZaikoSiire, g_ZaikoPhoto, g_ZaikoLink). A caller fills the globals before an Add or Edit, and
 * a DataGet or Check fills them from a row. Each public function runs its work inside guarded,
 * which turns a thrown std::exception into an error box and a failure value. Writers go through
 * Out, which mostly stores texts with one blank appended. Readers go through In, whose N, T and R
 * rules trim that blank back off or fail on a Null. The column tables drive both the write and the
 * read loops, so the two use the same columns.
 */
#include "customers/modulezaiko.h"

#include "common/textnum.h"
#include "common/vbvalue.h"
#include "common/vehicle_stock.h"
#include "customers/kokyaku.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <limits>
#include <optional>

namespace {

using tavro::Database;
using tavro::DbError;
using tavro::Recordset;

// Column names and statements are Japanese, so literals are read as UTF-8.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

Database& db() {
    // Thrown rather than returned, so the calling guarded shows its own box.
    if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません。"));
    return *g_DB;
}

void errorBox(const QString& text) { tavro::MsgBox(text, tavro::vbOKOnly | tavro::vbCritical); }

// The box of the operations that report a database failure in general terms.
const QString kDbBox = QStringLiteral(
    "ﾃﾞｰﾀﾍﾞｰｽが存在していません！もしくはﾃﾞｰﾀﾍﾞｰｽが壊れている可能性があります！\r\n"
    "安全の為ｼｽﾃﾑを終了します！");

// Runs body; any failure shows the box (none for an empty text) and gives the failure value.
template <class R, class F>
R guarded(const QString& box, R failure, F body) {
    // Because this catches std::exception, a missing database, a failed query and a conversion
    // failure all end the same way.
    try {
        return body();
    } catch (const std::exception&) {
        // An empty text gives the failure value silently; puf_写真DataDel uses this.
        if (!box.isEmpty()) errorBox(box);
        return failure;
    }
}

[[noreturn]] void conversionFails(const QString& column) {
    // Carries the column's name in the message; guarded turns it into the failure value.
    throw DbError(QStringLiteral("型が一致しません。(%1)").arg(column), 13);
}

// The date a value holds: a date, or a text "yyyy/m/d" or "yyyy-m-d" of a real day.
std::optional<QDate> dateOf(const QVariant& v) {
    // An invalid QDate counts as no date, and a date-time gives its date part.
    if (v.typeId() == QMetaType::QDate) return v.toDate().isValid() ? std::optional(v.toDate()) : std::nullopt;
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (!tavro::isVarText(v)) return std::nullopt;
    const QString t = v.toString().trimmed();
    // Slash is tried before dash; M and d accept one- or two-digit months and days.
    for (const char* format : {"yyyy/M/d", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

// Month and day are zero-padded.
QString dateText(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

// Columns of the row being added or edited.
struct Out {
    Recordset& rs;
    void num(const char* column, qint64 value) { rs.setValue(u(column), value); }
    void value(const char* column, const QVariant& value) { rs.setValue(u(column), value); }
    void text(const char* column, const QString& value) { rs.setValue(u(column), value); }
    // The value followed by one blank, empty or not.
    void app(const char* column, const QString& value) { rs.setValue(u(column), value + u' '); }
    // A text stored trimmed, an empty one as a single blank.
    void blankWhenEmpty(const char* column, const QString& value) {
        // Only an empty text becomes a blank: "  " is not empty, so it is trimmed and stored as
        // "".
        rs.setValue(u(column), value.isEmpty() ? QStringLiteral(" ") : value.trimmed());
    }
};

// Fields from the current row, by the read rules N, T and R.
struct In {
    const Recordset& rs;
    QVariant get(const char* column) const { return rs[u(column)]; }
    qint32 whole(const char* column, const QVariant& v) const {
        // Fails on Null or on a value that does not convert to a 32-bit number.
        bool ok = false;
        const qint32 n = tavro::varToInt32(v, &ok);
        if (v.isNull() || !ok) conversionFails(u(column));
        return n;
    }
    // N: Null gives an empty text or 0; otherwise the text without NULs, trimmed.
    void n(const char* column, QString& field) const {
        const QVariant v = get(column);
        field = v.isNull() ? QString() : puf_TrimNull(v.toString());
    }
    void n(const char* column, qint32& field) const {
        const QVariant v = get(column);
        // The text is cleaned before conversion, so a blank-padded number still converts.
        field = v.isNull() ? 0 : whole(column, puf_TrimNull(v.toString()));
    }
    // T: Null gives an empty text; otherwise the text trimmed.
    void t(const char* column, QString& field) const {
        const QVariant v = get(column);
        field = v.isNull() ? QString() : puf_TrimSpace(v.toString(), 2);
    }
    // R: the value converted without a Null test (a Null fails).
    void r(const char* column, qint32& field) const { field = whole(column, get(column)); }
    void r(const char* column, qint16& field) const {
        const qint32 n = whole(column, get(column));
        // A value outside the 16-bit range fails rather than wrapping; for example 40000 fails.
        if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max()) conversionFails(u(column));
        field = static_cast<qint16>(n);
    }
    void r(const char* column, QString& field) const {
        const QVariant v = get(column);
        if (v.isNull()) conversionFails(u(column));
        // Unlike the N and T rules, the text is kept as stored, blanks included.
        field = v.toString();
    }
    // R for a text this module stores blank-appended: its blanks off, so that a read and a write
    // give back what was stored.
    void rTrimmed(const char* column, QString& field) const {
        r(column, field);
        field = puf_TrimSpace(field, 2);
    }
    // The text without NULs, trimmed; a Null fails.
    void trimNull(const char* column, QString& field) const {
        const QVariant v = get(column);
        if (v.isNull()) conversionFails(u(column));
        field = puf_TrimNull(v.toString());
    }
};

// ---- Stock vehicles ----

// The columns 登録番号 to 後々軸重 of T_在庫車両, each with its field of g_ZaikoSyaryo.
struct VehicleColumn {
    // Each entry sets exactly one of the two members; the other is null.
    const char* column;
    QString typZaikoSyaryo::*text;
    qint32 typZaikoSyaryo::*number;
};
using S = typZaikoSyaryo;
// Both writeVehicle and readVehicle walk this list in order.
const VehicleColumn kVehicleColumns[] = {
    {"登録番号", &S::登録番号, nullptr},       {"登録番号上桁", &S::登録番号上桁, nullptr},
    {"登録番号下桁", nullptr, &S::登録番号下桁}, {"登録年月日", &S::登録年月日, nullptr},
    {"初年度", &S::初年度, nullptr},           {"種別", nullptr, &S::種別},
    {"用途", nullptr, &S::用途},               {"自事", nullptr, &S::自事},
    {"車体の形状", nullptr, &S::車体の形状},   {"車名", &S::車名, nullptr},
    {"車名CD", nullptr, &S::車名CD},           {"愛称", &S::愛称, nullptr},
    {"型式1", &S::型式1, nullptr},             {"型式2", &S::型式2, nullptr},
    {"定員1", nullptr, &S::定員1},             {"最大積載量1", nullptr, &S::最大積載量1},
    {"車両重量", nullptr, &S::車両重量},       {"車両総重量1", nullptr, &S::車両総重量1},
    {"車台番号", &S::車台番号, nullptr},       {"原動機", &S::原動機, nullptr},
    {"長さ", nullptr, &S::長さ},               {"幅", nullptr, &S::幅},
    {"高さ", nullptr, &S::高さ},               {"排気量", nullptr, &S::排気量},
    {"燃料", nullptr, &S::燃料},               {"型式番号", &S::型式番号, nullptr},
    {"類別番号", &S::類別番号, nullptr},       {"所有者名1", &S::所有者名1, nullptr},
    {"所有者住所1", &S::所有者住所1, nullptr}, {"使用者名1", &S::使用者名1, nullptr},
    {"使用者住所1", &S::使用者住所1, nullptr}, {"前々軸重", nullptr, &S::前々軸重},
    {"前後軸重", nullptr, &S::前後軸重},       {"後前軸重", nullptr, &S::後前軸重},
    {"後々軸重", nullptr, &S::後々軸重},
};

void writeVehicle(Recordset& rs, bool add) {
    Out out{rs};
    const typZaikoSyaryo& s = g_ZaikoSyaryo;
    // Only an add sets the key; an edit leaves the row's 車両ID as it is.
    if (add) out.num("車両ID", g_ZaikoSyaryoID);
    for (const VehicleColumn& c : kVehicleColumns) {
        if (c.text)
            out.app(c.column, s.*c.text);
        else
            out.num(c.column, s.*c.number);
    }
    // The expiry as it is when it holds a date; otherwise an add stores a blank, an edit nothing.
    if (const std::optional<QDate> d = dateOf(s.車検満了))
        out.text("車検満了", tavro::isVarText(s.車検満了) ? s.車検満了.toString() : dateText(*d));
    else if (add)
        out.text("車検満了", QStringLiteral(" "));
    // The vehicle's 顧客ID is the supplier's ID, and its telephone and workplace come from
    // g_Kokyaku.
    out.num("顧客ID", g_ZaikoSiireID);
    out.app("電話番号", g_Kokyaku.電話番号);
    out.app("勤務先", g_Kokyaku.勤務先名);
}

void readVehicle(const Recordset& rs) {
    const In in{rs};
    typZaikoSyaryo& s = g_ZaikoSyaryo;
    for (const VehicleColumn& c : kVehicleColumns) {
        if (c.text)
            in.n(c.column, s.*c.text);
        else
            in.n(c.column, s.*c.number);
    }
    QString expiry;
    in.n("車検満了", expiry);
    // The expiry comes back as text, even when it was written from a date.
    s.車検満了 = expiry;
}

// ---- Suppliers ----

struct SupplierColumn {
    const char* column;
    QString typKokyaku::*field;
};
using K = typKokyaku;
// Every column here is text and is written blank-appended.
const SupplierColumn kSupplierColumns[] = {
    {"ふりがな", &K::カナ呼び名}, {"名前1", &K::顧客名},       {"名前2", &K::氏名},
    {"郵便番号", &K::郵便番号},   {"住所1", &K::住所1},         {"住所2", &K::住所2},
    {"電話番号", &K::電話番号},   {"携帯番号", &K::携帯番号},   {"ファックス番号", &K::FAX番号},
    {"勤務先", &K::勤務先名},     {"勤務先電話", &K::勤務先電話}, {"性別", &K::性別},
    {"誕生日", &K::誕生日},       {"Memo", &K::Memo},
};

void writeSupplier(Recordset& rs, bool add) {
    Out out{rs};
    if (add) out.num("ID", g_ZaikoSiireID);
    for (const SupplierColumn& c : kSupplierColumns) out.app(c.column, g_Kokyaku.*c.field);
    const typZaikoSiire& s = g_ZaikoSiire;
    out.num("入庫区分ID", s.入庫区分ID);
    out.app("振込み銀行", s.振込み銀行);
    out.app("振込み銀行支店", s.振込み銀行支店);
    out.num("振込み口座区分", s.振込み口座区分);
    out.app("振込み口座番号", s.振込み口座番号);
    out.app("口座名義", s.口座名義);
}

// The supplier's fields from the row; its ID too when withId.
void readSupplier(const Recordset& rs, bool withId) {
    const In in{rs};
    // Without withId, g_ZaikoSiireID keeps whatever it held before.
    if (withId) in.r("ID", g_ZaikoSiireID);
    for (const SupplierColumn& c : kSupplierColumns) in.t(c.column, g_Kokyaku.*c.field);
    typZaikoSiire& s = g_ZaikoSiire;
    // The R rule fails on a Null; the texts above are already filled by then.
    in.r("入庫区分ID", s.入庫区分ID);
    in.t("振込み銀行", s.振込み銀行);
    in.t("振込み銀行支店", s.振込み銀行支店);
    in.r("振込み口座区分", s.振込み口座区分);
    in.t("振込み口座番号", s.振込み口座番号);
    in.t("口座名義", s.口座名義);
}

// ---- Links ----

// The link's kind and class codes, in the order they are stored and read after 入庫区分.
struct LinkClass {
    const char* column;
    qint16 typZaikoLink::*field;
};
const LinkClass kLinkClasses[] = {
    {"新古区分", &typZaikoLink::新古区分},
    {"車種区分", &typZaikoLink::車種区分},
    {"自事区分", &typZaikoLink::自事区分},
    {"貨客区分", &typZaikoLink::貨客区分},
    {"排気量区分", &typZaikoLink::排気量区分},
    {"重量区分", &typZaikoLink::重量区分},
    {"積載量区分", &typZaikoLink::積載量区分},
    {"総重量区分", &typZaikoLink::総重量区分},
};

// CD is not written here: addRow sets it for an add, and an edit keeps the row's.
void writeLink(Recordset& rs, bool add) {
    Out out{rs};
    const typZaikoLink& l = g_ZaikoLink;
    const typZaikoSyaryo& s = g_ZaikoSyaryo;
    if (add) out.num("LID", g_ZaikoLID);
    out.num("在庫区分", l.在庫区分);
    out.num("仕入先ID", g_ZaikoSiireID);
    out.num("入庫区分", l.入庫区分);
    out.num("車両ID", g_ZaikoSyaryoID);
    for (const LinkClass& c : kLinkClasses) out.num(c.column, l.*c.field);
    // Stored without an appended blank and read back untrimmed with the R rule.
    out.text("登録日", l.登録日);
    out.app("入庫日", l.入庫日);
    // The expiry joined with one blank: a date as its "yyyy/mm/dd" text, Null stays Null.
    const QVariant& expiry = s.車検満了;
    if (tavro::isVarNull(expiry))
        out.value("車検満了日", QVariant());
    else if (const std::optional<QDate> d = dateOf(expiry); d && !tavro::isVarText(expiry))
        out.app("車検満了日", dateText(*d));
    else
        out.app("車検満了日", tavro::varText(expiry));
    out.app("仕入先名カナ", g_Kokyaku.カナ呼び名);
    out.app("仕入先名", g_Kokyaku.顧客名);
    // An add stores the link's maker, while an edit stores the vehicle's 車名CD.
    out.num("メーカー名", add ? l.メーカー名 : s.車名CD);
    out.app("愛称", s.愛称);
    out.app("登録番号", s.登録番号);
    out.num("登録番号2", s.登録番号下桁);
    out.num("ドア数", s.ドア数);
    out.num("ミッション", s.ミッション);
    out.num("色", s.色);
    out.app("走行距離", s.走行距離);
    out.app("販売予定価格", s.販売予定価格);
    out.num("現金区分", s.現金区分);
    out.app("価格", l.価格);
    out.app("支払日", l.支払日);
    // The arrays are used from index 1, so index 0 is never written or read.
    for (int i = 1; i <= 9; ++i) rs.setValue(u("付属品") + QString::number(i), l.付属品[i]);
    for (int i = 1; i <= 10; ++i) rs.setValue(u("装備") + QString::number(i), l.装備[i]);
    for (int i = 1; i <= 9; ++i) rs.setValue(u("書類") + QString::number(i), l.書類[i]);
    out.app("展示場所", l.展示場所);
    // Every write sets 担当者 and 整備メモ to one blank, so an edit overwrites what they held.
    out.text("担当者", QStringLiteral(" "));
    out.num("写真ID", g_ZaikoPhoto.写真ID);
    out.text("整備メモ", QStringLiteral(" "));
    out.app("販売メモ", l.販売メモ);
    out.app("その他メモ", l.その他メモ);
    out.app("管理番号", l.管理番号);
}

void readLink(const Recordset& rs) {
    const In in{rs};
    typZaikoLink& l = g_ZaikoLink;
    typZaikoSyaryo& s = g_ZaikoSyaryo;
    // 仕入先ID is read twice, into the global ID and into the link.
    in.r("車両ID", g_ZaikoSyaryoID);
    in.r("仕入先ID", g_ZaikoSiireID);
    in.r("在庫区分", l.在庫区分);
    in.r("仕入先ID", l.仕入先ID);
    in.r("入庫区分", l.入庫区分);
    for (const LinkClass& c : kLinkClasses) in.r(c.column, l.*c.field);
    // These three were written blank-appended; rTrimmed gives back what was typed.
    in.rTrimmed("入庫日", l.入庫日);
    in.rTrimmed("価格", l.価格);
    in.rTrimmed("支払日", l.支払日);
    in.r("現金区分", s.現金区分);
    // The std::string temporary lives to the end of the call, so c_str stays valid for u().
    for (int i = 1; i <= 9; ++i) in.r(("付属品" + std::to_string(i)).c_str(), l.付属品[i]);
    for (int i = 1; i <= 10; ++i) in.r(("装備" + std::to_string(i)).c_str(), l.装備[i]);
    for (int i = 1; i <= 9; ++i) in.r(("書類" + std::to_string(i)).c_str(), l.書類[i]);
    in.trimNull("展示場所", l.展示場所);
    in.r("LID", l.LID);
    in.trimNull("販売メモ", l.販売メモ);
    in.trimNull("その他メモ", l.その他メモ);
    in.trimNull("管理番号", l.管理番号);
    in.r("登録日", l.登録日);
    // The expiry as the date its trimmed text holds, else that text, so that a read and a write
    // give back what was stored.
    {
        const QVariant v = in.get("車検満了日");
        // A Null comes back as an empty text, not as Null, so a following writeLink stores " "
        // rather than Null.
        const QString text = v.isNull() ? QString() : puf_TrimSpace(v.toString(), 2);
        const std::optional<QDate> d = dateOf(text);
        s.車検満了 = d ? QVariant(*d) : QVariant(text);
    }
    in.n("仕入先名カナ", g_Kokyaku.カナ呼び名);
    in.n("仕入先名", g_Kokyaku.顧客名);
    // A Null maker reads as "0"; otherwise the maker column's text goes into 車名, while an edit
    // writes 車名CD into that column.
    if (in.get("メーカー名").isNull())
        s.車名 = QStringLiteral("0");
    else
        in.n("メーカー名", s.車名);
    in.n("愛称", s.愛称);
    in.n("登録番号", s.登録番号);
    // 登録番号2 holds the lower digits, matching what writeLink stores.
    in.r("登録番号2", s.登録番号下桁);
    in.r("ドア数", s.ドア数);
    in.r("ミッション", s.ミッション);
    in.r("色", s.色);
    in.n("走行距離", s.走行距離);
    in.n("販売予定価格", s.販売予定価格);
}

// ---- Shared steps ----

// Adds a row to the table (with the next number in autoKey, when given) and writes it.
bool addRow(const char* table, const char* autoKey, void (*write)(Recordset&, bool)) {
    Database& d = db();
    // The new row and its key are made in one transaction, so a failure stores nothing.
    d.transaction([&] {
        Recordset rs = d.table(u(table), QStringLiteral("0"));
        rs.addNew();
        if (autoKey) {
            const QString key = tavro::quoteName(u(autoKey));
            const QVariant highest = d.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, tavro::quoteName(u(table))));
            // The next key is the highest plus one, and 1 for an empty table; for example a
            // highest of 41 gives 42.
            rs.setValue(u(autoKey), (highest.isNull() ? 0 : highest.toLongLong()) + 1);
        }
        write(rs, true);
        rs.update();
    });
    // Failures arrive only as exceptions, so a return here is always true.
    return true;
}

// Rewrites the first row whose key holds the value; false when there is none.
bool editRow(const char* table, const char* key, qint32 value, void (*write)(Recordset&, bool)) {
    // Only the first matching row is rewritten; any other row with the same key is left as it is.
    Recordset rs = db().table(u(table), tavro::quoteName(u(key)) + QStringLiteral(" = ?"), {value});
    if (rs.eof()) return false;
    rs.edit();
    write(rs, false);
    rs.update();
    return true;
}

// Reads the first row of the select with read(); false when there is none.
bool readFirst(const QString& select, const QVariantList& binds, const std::function<void(const Recordset&)>& read) {
    Recordset rs = db().query(select, binds);
    // With no row the read function is not called and the globals stay as they were.
    if (rs.eof()) return false;
    read(rs);
    return true;
}

// The five-line question of the checks.
int askRegistered(const QString& firstLine) {
    const QStringList lines{firstLine, u("新規に登録しますか？"), u("項目内容を転記して登録する場合「はい」を、"),
                            u("項目内容転記参照の場合「いいえ」を選択して"), u("ください。")};
    // Yes and No both fill the record from the row found (No also makes it the one written over):
    // Enter, on Cancel, fills nothing.
    return tavro::askBeyondCommand(lines.join(QStringLiteral("\r\n")), tavro::vbYesNoCancel | tavro::vbExclamation);
}

// A check: the first row of the select, the question, then on Yes or No the row read with
// read(no). Cancel fills nothing.
bool check(const QString& select, const QVariantList& binds, const QString& firstLine,
           const std::function<void(const Recordset&, bool no)>& read) {
    // False means no row was found or Cancel was answered; true means the globals were filled from
    // the row.
    Recordset rs = db().query(select, binds);
    if (rs.eof()) return false;
    const int answer = askRegistered(firstLine);
    if (answer != tavro::vbYes && answer != tavro::vbNo) return false;
    read(rs, answer == tavro::vbNo);
    return true;
}

// True even when no row matched.
bool deleteWhere(const char* statement, qint32 value) {
    db().execute(u(statement), {value});
    return true;
}

// The key of the first row of the select as a number (0 for none).
qint32 keyOfFirst(const char* select) {
    Recordset rs = db().query(u(select));
    if (rs.eof()) return 0;
    bool ok = false;
    // Reads the leading number of the value's text; text with no number at its start fails.
    const qint32 n = tavro::toInt32(tavro::valPrefix(tavro::varText(rs.value(rs.fieldNames().first()))), &ok);
    if (!ok) conversionFails(rs.fieldNames().first());
    return n;
}

QString trimmedArg(const QString& text) { return puf_TrimSpace(text, 2); }

}  // namespace

// ---- Stock vehicles ----

bool puf_Zai_車両Add() {
    return guarded(u("puf_Zai_車両Add_err"), false, [] { return addRow("T_在庫車両", nullptr, writeVehicle); });
}

bool puf_Zai_車両Edit(qint32 vehicleId) {
    return guarded(u("puf_Zai_車両Edit_err"), false,
                   [&] { return editRow("T_在庫車両", "車両ID", vehicleId, writeVehicle); });
}

bool puf_Zai_車両DataGet(qint32 vehicleId) {
    return guarded(u("puf_Zai_車両DataGet_err"), false, [&] {
        return readFirst(u("SELECT * FROM T_在庫車両 WHERE 車両ID = ? ORDER BY rowid"), {vehicleId}, readVehicle);
    });
}

bool puf_Zai_車両Check(const QString& upper, qint32 serial) {
    return guarded(u("puf_Zai_車両Check_err"), false, [&] {
        // The table's copy is compared after RTRIM drops the blank that writeVehicle appends.
        const QString up = trimmedArg(upper);
        return check(u("SELECT * FROM T_在庫車両 WHERE RTRIM(登録番号上桁, ' ') = ? AND 登録番号下桁 = ? ORDER BY rowid"),
                     {up, serial}, up + u' ' + QString::number(serial) + u(" は既に登録されています。"),
                     [](const Recordset& rs, bool no) {
                         // On No the found row's ID is taken, so a later puf_Zai_車両Edit writes
                         // over that row; on Yes the ID is left for a new add.
                         if (no) In{rs}.r("車両ID", g_ZaikoSyaryoID);
                         readVehicle(rs);
                     });
    });
}

bool puf_Zai_車両Del(qint32 vehicleId) {
    // Deleting and reading the highest ID use the general database box, unlike the named-error
    // boxes of the other calls.
    return guarded(kDbBox, false, [&] { return deleteWhere("DELETE FROM T_在庫車両 WHERE 車両ID = ?", vehicleId); });
}

qint32 puf_GetMax車両ID() {
    return guarded(kDbBox, qint32(0), [] { return keyOfFirst("SELECT 車両ID FROM T_在庫車両 ORDER BY 車両ID DESC"); });
}

// ---- Suppliers ----

bool puf_Zai_顧客Add() {
    return guarded(u("puf_Zai_顧客Add_err！！"), false, [] { return addRow("T_仕入先", nullptr, writeSupplier); });
}

bool puf_Zai_顧客edit(qint32 id) {
    return guarded(u("puf_Zai_顧客edit_err！！"), false, [&] { return editRow("T_仕入先", "ID", id, writeSupplier); });
}

bool puf_Zai_顧客DataGet(qint32 id) {
    return guarded(u("puf_Zai_顧客DataGet_err！！"), false, [&] {
        return readFirst(u("SELECT * FROM T_仕入先 WHERE ID = ? ORDER BY rowid"), {id},
                         [](const Recordset& rs) { readSupplier(rs, true); });
    });
}

// Mode 0 matches 名前1 and mode 1 matches ふりがな, each RTRIMmed on both sides; any other mode reads
// the table's first row.
bool puf_Zai_顧客Find(qint16 mode, const QString& text) {
    return guarded(kDbBox, false, [&] {
        QString select = u("SELECT * FROM T_仕入先 ");
        QVariantList binds;
        if (mode == 0 || mode == 1) {
            select += mode == 0 ? u("WHERE RTRIM(名前1, ' ') = RTRIM(?, ' ') ") : u("WHERE RTRIM(ふりがな, ' ') = RTRIM(?, ' ') ");
            binds << text;
        }
        return readFirst(select + u("ORDER BY rowid"), binds, [](const Recordset& rs) { readSupplier(rs, true); });
    });
}

bool puf_Zai_顧客Check(const QString& name) {
    return guarded(u("puf_Zai_顧客Check_err！！"), false, [&] {
        const QString n = trimmedArg(name);
        return check(u("SELECT * FROM T_仕入先 WHERE RTRIM(名前1, ' ') = ? ORDER BY rowid"), {n},
                     n + u(" さんは既に登録されています。"),
                     [](const Recordset& rs, bool no) { readSupplier(rs, no); });
    });
}

bool puf_Zai_顧客Del(qint32 id) {
    return guarded(kDbBox, false, [&] { return deleteWhere("DELETE FROM T_仕入先 WHERE ID = ?", id); });
}

qint32 puf_GetMax仕入先ID() {
    return guarded(kDbBox, qint32(0), [] { return keyOfFirst("SELECT ID FROM T_仕入先 ORDER BY ID DESC"); });
}

// ---- Photos ----

bool puf_写真DataAddEdit(qint32 vehicleNo) {
    return guarded(u("puf_写真DataAddEdit_err！！"), false, [&] {
        Database& d = db();
        d.transaction([&] {
            // An add or an edit keyed by 車両NO: the first matching row is edited, or a new row is
            // made when none matches.
            Recordset rs = d.table(u("T_車両写真"), u("車両NO = ?"), {vehicleNo});
            if (rs.eof()) {
                rs.addNew();
                // A new row gets the next photo ID (the column is the row's key).
                const QVariant highest = d.scalar(u("SELECT MAX(ID) FROM T_車両写真"));
                rs.setValue(u("ID"), (highest.isNull() ? 0 : highest.toLongLong()) + 1);
            } else {
                rs.edit();
            }
            Out out{rs};
            const typZaikoPhoto& p = g_ZaikoPhoto;
            out.num("車両NO", vehicleNo);
            out.num("車名CD", p.車名CD);
            // These columns use blankWhenEmpty instead of an appended blank, so readers get the
            // text as typed.
            out.blankWhenEmpty("車名", p.車名);
            out.blankWhenEmpty("愛称", p.愛称);
            for (int i = 1; i <= 6; ++i) out.blankWhenEmpty(("PFN" + std::to_string(i)).c_str(), p.PFN[i]);
            rs.update();
        });
        return true;
    });
}

bool puf_写真DataGet(qint32 vehicleNo) {
    return guarded(u("puf_写真DataGet_err！！"), false, [&] {
        return readFirst(u("SELECT * FROM T_車両写真 WHERE 車両NO = ? ORDER BY rowid"), {vehicleNo}, [](const Recordset& rs) {
            const In in{rs};
            typZaikoPhoto& p = g_ZaikoPhoto;
            // A Null 車名CD reads as 0; other values must convert or the read fails.
            p.車名CD = in.get("車名CD").isNull() ? 0 : in.whole("車名CD", in.get("車名CD"));
            in.n("車名", p.車名);
            in.n("愛称", p.愛称);
            for (int i = 1; i <= 6; ++i) in.n(("PFN" + std::to_string(i)).c_str(), p.PFN[i]);
        });
    });
}

bool puf_写真DataChek(qint32 vehicleNo) {
    return guarded(u("puf_写真DataChek_err！！"), false, [&] {
        // Checks only whether a row exists; nothing is read.
        return readFirst(u("SELECT * FROM T_車両写真 WHERE 車両NO = ?"), {vehicleNo}, [](const Recordset&) {});
    });
}

QString puf_Get写真FNM(qint32 vehicleNo) {
    return guarded(u("puf_Get写真FNM_err！！"), QString(), [&] {
        // No row or a Null PFN1 gives " ", while a failure gives an empty text, so the two cases
        // can be told apart.
        QString name = QStringLiteral(" ");
        readFirst(u("SELECT * FROM T_車両写真 WHERE 車両NO = ? ORDER BY rowid"), {vehicleNo}, [&](const Recordset& rs) {
            const QVariant v = rs[u("PFN1")];
            if (!v.isNull()) name = puf_TrimNull(v.toString());
        });
        return name;
    });
}

bool puf_写真DataDel(qint32 vehicleNo) {
    // Fails silently: no box is shown.
    return guarded(QString(), false, [&] { return deleteWhere("DELETE FROM T_車両写真 WHERE 車両NO = ?", vehicleNo); });
}

qint32 puf_GetLast写真ID() {
    return guarded(kDbBox, qint32(0), [] {
        // Takes the last row by rowid, not the highest ID.
        Recordset rs = db().query(u("SELECT ID FROM T_車両写真 ORDER BY rowid"));
        if (rs.eof()) return qint32(0);
        rs.moveLast();
        bool ok = false;
        const qint32 n = tavro::toInt32(tavro::valPrefix(tavro::varText(rs[u("ID")])), &ok);
        if (!ok) conversionFails(u("ID"));
        return n;
    });
}

// ---- Stock links ----

bool puf_在庫車両LINKAdd() {
    // The link's CD is numbered by addRow as the highest plus one.
    return guarded(u("puf_在庫車両LINKAdd_err！"), false, [] { return addRow("D_在庫車両LINK", "CD", writeLink); });
}

bool puf_在庫車両LINKEdit(qint32 cd) {
    return guarded(u("puf_在庫車両LINKEdit_err！"), false, [&] { return editRow("D_在庫車両LINK", "CD", cd, writeLink); });
}

bool puf_在庫車両DataGet(qint32 lid, qint16 stockKind) {
    return guarded(u("puf_在庫車両DataGet_err！"), false, [&] {
        QString select = u("SELECT * FROM D_在庫車両LINK WHERE LID = ?");
        QVariantList binds{lid};
        // A stock kind of 0 matches a link of any kind.
        if (stockKind != 0) {
            select += u(" AND 在庫区分 = ?");
            binds << stockKind;
        }
        return readFirst(select + u(" ORDER BY rowid"), binds, readLink);
    });
}

bool puf_在庫車両LINKDel(qint32 lid) {
    return guarded(kDbBox, false, [&] {
        Database& d = db();
        bool rowsLeft = false;
        d.transaction([&] {
            d.execute(u("DELETE FROM D_在庫車両LINK WHERE LID = ?"), {lid});
            // Close the gap: rows from position lid - 1 on take their position as LID.
            Recordset rs = d.query(u("SELECT rowid AS r FROM D_在庫車両LINK ORDER BY LID ASC, rowid ASC"));
            // Set inside the transaction, so an empty table is known once the delete has been
            // made.
            rowsLeft = !rs.eof();
            for (qint64 position = 1; !rs.eof(); rs.moveNext(), ++position)
                if (position >= qint64(lid) - 1)
                    d.execute(u("UPDATE D_在庫車両LINK SET LID = ? WHERE rowid = ?"), {position, rs[u("r")]});
        });
        // An emptied table answers False, though the delete itself has been stored.
        return rowsLeft;
    });
}

qint32 puf_GetMaxLID() {
    return guarded(kDbBox, qint32(0), [] { return keyOfFirst("SELECT LID FROM D_在庫車両LINK ORDER BY LID DESC"); });
}

qint16 puf_GetMaxLIDInt() {
    return guarded(kDbBox, qint16(0), [] {
        const qint32 n = keyOfFirst("SELECT LID FROM D_在庫車両LINK ORDER BY LID DESC");
        // Fails rather than wrapping when the highest LID does not fit in 16 bits.
        if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max()) conversionFails(u("LID"));
        return static_cast<qint16>(n);
    });
}

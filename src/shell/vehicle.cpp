/*
 * Reads one row of 車両マスター into a typSyaryo. Number columns go through numberOf and wholeOf, which
 * round them and check that they fit the field's type. Text columns are trimmed of blanks.
 * puf_整備車両Get fills a local record from the row of one customer and vehicle and only then moves it
 * into g_Syaryo. storedVehicle reads the same way by ID alone and leaves g_Syaryo alone. The two
 * puf_Set陸運支局List overloads append the office names to a combo box or list widget.
 */
#include "shell/vehicle.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/offices.h"

#include <QComboBox>
#include <QListWidget>

#include <cmath>
#include <limits>
#include <optional>

typSyaryo g_Syaryo;

namespace {

using tavro::DbError;
using tavro::Recordset;
using tavro::trimBlanks;

// A whole number from a stored value: numbers as they are (fractions rounded half to even),
// texts only when they are a plain decimal number. Anything else has no value.
std::optional<double> numberOf(const QVariant& v) {
    // The integer types, Char and Bool (read as 0 or 1) are taken as they are, and Double and
    // Float keep their fraction for wholeOf to round.
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Bool:
            return static_cast<double>(v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return v.toDouble();
        default: break;
    }
    // Any other type is read through its trimmed text: "12.5" gives 12.5 and " 7 " gives 7, while
    // "abc", "" or "inf" give nothing.
    const QString text = trimBlanks(v.toString());
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || text.isEmpty() || !std::isfinite(d)) return std::nullopt;
    return d;
}

template <typename T>
T wholeOf(const Recordset& rs, const QString& field) {
    const QVariant v = rs[field];
    // A missing or null column reads as 0. A value numberOf refuses throws DbError 13, and a
    // rounded value outside T throws 6, so 40000 read into a qint16 field fails rather than
    // wrapping.
    if (!v.isValid() || v.isNull()) return 0;
    const auto d = numberOf(v);
    if (!d) throw DbError(QStringLiteral("型が一致しません。(%1)").arg(field), 13);
    // For example, 2.5 becomes 2, 3.5 becomes 4, and -0.5 becomes 0.
    const double r = std::nearbyint(*d);  // default rounding mode: halves to even
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        throw DbError(QStringLiteral("オーバーフローしました。(%1)").arg(field), 6);
    return static_cast<T>(r);
}

QString textOf(const Recordset& rs, const QString& field) {
    const QVariant v = rs[field];
    // A null column gives an empty text. Otherwise only leading and trailing spaces are cut.
    if (!v.isValid() || v.isNull()) return {};
    return trimBlanks(v.toString());
}

void readRow(const Recordset& rs, typSyaryo& s) {
    // Short readers that turn each UTF-8 column name into a QString and read it as text or as a
    // whole number of the field's width.
    const auto T = [&](const char* f) { return textOf(rs, QString::fromUtf8(f)); };
    const auto I16 = [&](const char* f) { return wholeOf<qint16>(rs, QString::fromUtf8(f)); };
    const auto I32 = [&](const char* f) { return wholeOf<qint32>(rs, QString::fromUtf8(f)); };
    const auto U8 = [&](const char* f) { return wholeOf<quint8>(rs, QString::fromUtf8(f)); };

    // Columns are read in this order. The first one that throws stops the read and leaves the
    // target record half filled, which is why callers read into a record of their own.
    s.ID = I32("ID");
    s.顧客コード = I32("顧客コード");
    s.陸運支局 = T("陸運支局");
    s.数字 = T("数字");
    s.かな = T("かな");
    s.車両番号 = I16("車両番号");
    s.登録年月日 = I32("登録年月日");
    s.初年度登録日 = I32("初年度登録日");
    s.種別 = T("種別");
    s.用途 = T("用途");
    s.使用別 = T("使用別");
    s.形状 = T("形状");
    s.車名 = T("車名");
    s.型式 = T("型式");
    s.乗車定員 = U8("乗車定員");
    s.定員2 = U8("定員2");
    s.最大積載量 = I16("最大積載量");
    s.最大積載量2 = I16("最大積載量2");
    s.車両重量 = I16("車両重量");
    s.車両総重量 = I16("車両総重量");
    s.車両総重量2 = I16("車両総重量2");
    s.車台番号 = T("車台番号");
    s.原動機型式 = T("原動機型式");
    s.長さ = I16("長さ");
    s.幅 = I16("幅");
    s.高さ = I16("高さ");
    s.排気量 = I16("排気量");
    s.燃料 = T("燃料");
    s.型式指定 = I16("型式指定");
    s.種別区分 = I16("種別区分");
    s.所有者 = T("所有者");
    s.所有者住所 = T("所有者住所");
    s.使用者 = T("使用者");
    s.使用者住所 = T("使用者住所");
    s.車検満了日 = I32("車検満了日");
    s.前回入庫日 = I32("前回入庫日");
    s.走行距離 = I32("走行距離");
    s.エンジン番号 = T("エンジン番号");
    s.トリム番号 = T("トリム番号");
    s.KEY番号 = T("KEY番号");
    s.バッテリ番号 = T("バッテリ番号");
    s.プラグ番号 = T("プラグ番号");
    s.ABS = I16("ABS");
    s.エアバッグ = I16("エアバッグ");
    s.車両登録番号 = T("車両登録番号");
    s.周期 = I16("周期");
    s.自賠責 = I32("自賠責");
    s.重量税 = I32("重量税");
    s.点検1月 = I16("点検1月");
    s.点検3月 = I16("点検3月");
    s.点検6月 = I16("点検6月");
    s.点検1年 = I16("点検1年");
    s.タイヤサイズ前 = T("タイヤサイズ前");
    s.タイヤサイズ後 = T("タイヤサイズ後");
    s.ドア数 = I16("ドア数");
    s.ミッション = I16("ミッション");
    s.色 = I16("色");
    s.愛称グレード = T("愛称グレード");
    s.所有者CD = T("所有者CD");
    s.前前軸重 = T("前前軸重");
    s.前後軸重 = T("前後軸重");
    s.後前軸重 = T("後前軸重");
    s.後後軸重 = T("後後軸重");
    s.受付担当 = T("受付担当");
    s.整備担当 = T("整備担当");
}

}  // namespace

QString tavro::trimBlanks(const QString& s) {
    // Only the plain space U+0020 counts as a blank, so tabs and full-width spaces stay. For
    // example, "  a b  " becomes "a b", and a text of spaces only becomes empty.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == u' ') ++b;
    while (e > b && s.at(e - 1) == u' ') --e;
    return s.mid(b, e - b);
}

bool puf_整備車両Get(const qint32& vehicleId, const qint32& customerCode) {
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません。"));
        Recordset rs = g_DB->query(QStringLiteral("SELECT * FROM 車両マスター WHERE 顧客コード = ? AND ID = ?"),
                                   {customerCode, vehicleId});
        // No row for this customer and ID: false without a message, and g_Syaryo stays as it was.
        if (rs.eof()) return false;
        // Read into a record of our own: a read that fails half way leaves g_Syaryo as it was.
        typSyaryo read;
        readRow(rs, read);
        rs.close();
        g_Syaryo = std::move(read);
        return true;
    } catch (const DbError&) {
        // A DbError from the query or from a column refused by wholeOf ends here with the one
        // message.
        tavro::MsgBox(QStringLiteral("puf_整備車両Get_err"), tavro::vbCritical);
        return false;
    }
}

std::optional<typSyaryo> tavro::storedVehicle(Database& db, qint32 vehicleId) {
    // Several rows may share the ID across customers. The query lists them by rowid, and the
    // fields are read from the row the recordset stands on. A DbError reaches the caller.
    Recordset rs = db.query(QStringLiteral("SELECT * FROM 車両マスター WHERE ID = ? ORDER BY rowid"), {vehicleId});
    if (rs.eof()) return std::nullopt;
    typSyaryo read;
    readRow(rs, read);
    return read;
}

bool puf_Set陸運支局List(QComboBox* list) {
    if (!list) return false;
    // The names are appended to whatever the list already holds. Nothing is cleared first.
    list->addItems(tavro::officeNames());
    return true;
}

bool puf_Set陸運支局List(QListWidget* list) {
    if (!list) return false;
    list->addItems(tavro::officeNames());
    return true;
}

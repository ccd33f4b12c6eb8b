/*
 * Reads the first row of T_基本設定 into the process-wide g_Setting, and sets g_TaxRate from that
 * row's used-car rate. A set of overloaded take helpers each copies one column into a field of
 * matching type and leaves the field alone when the column is Null. The loader fills a fresh
 * typSetting, so untouched fields keep the struct's defaults, then moves it into g_Setting. The
 * rate is checked only after that move.
 */
#include "shell/moduleuser.h"

#include "platform/database.h"
#include "shell/globals.h"

#include <cmath>

// Defined here; pus_Get基本設定 replaces it as a whole, never field by field.
typSetting g_Setting;

// std::nearbyint follows the current rounding mode without raising inexact. Under the default
// mode, 8.0 gives 8 and 9.5 gives 10.
qint16 taxRateFromPercent(double percent) {
    return static_cast<qint16>(std::nearbyint(percent));  // default rounding mode: half to even
}

namespace {
// QVariant converts each column to the field's type. Because a Null column is skipped, a field
// keeps its typSetting default (empty text, 0 or false).
void take(const tavro::Recordset& rs, const char* column, QString& field) {
    const QVariant v = rs[QString::fromUtf8(column)];
    if (!v.isNull()) field = v.toString();
}
void take(const tavro::Recordset& rs, const char* column, qint32& field) {
    const QVariant v = rs[QString::fromUtf8(column)];
    if (!v.isNull()) field = v.toInt();
}
void take(const tavro::Recordset& rs, const char* column, double& field) {
    const QVariant v = rs[QString::fromUtf8(column)];
    if (!v.isNull()) field = v.toDouble();
}
// Read as a number, so 1 or -1 gives true and 0 gives false. Text that does not parse as a number
// converts to 0, giving false.
void take(const tavro::Recordset& rs, const char* column, bool& field) {
    const QVariant v = rs[QString::fromUtf8(column)];
    if (!v.isNull()) field = v.toInt() != 0;
}
}  // namespace

void pus_Get基本設定() {
    // The lowest rowid counts as the first row. An empty table makes eof() true at once, so
    // neither global changes.
    tavro::Recordset rs = g_DB->query(QStringLiteral("SELECT * FROM T_基本設定 ORDER BY rowid"));
    if (rs.eof()) return;
    // The record starts empty: a Null column gives its field's empty value, never what an
    // earlier read or the own-shop dialog left in the process-wide record.
    typSetting s;
    take(rs, "会社名", s.会社名);
    take(rs, "代表者名", s.代表者名);
    take(rs, "郵便番号", s.郵便番号);
    take(rs, "住所1", s.住所1);
    take(rs, "住所2", s.住所2);
    take(rs, "電話", s.電話);
    take(rs, "FAX", s.FAX);
    take(rs, "備考1", s.備考1);
    take(rs, "備考2", s.備考2);
    take(rs, "管理コード", s.管理コード);
    take(rs, "拠点名", s.拠点名);
    take(rs, "拠点住所", s.拠点住所);
    take(rs, "拠点電話", s.拠点電話);
    take(rs, "メモ1", s.メモ1);
    take(rs, "中古車消費税", s.中古車消費税);
    take(rs, "新車消費税", s.新車消費税);
    take(rs, "付属品税率", s.付属品税率);
    take(rs, "特別仕様税率", s.特別仕様税率);
    take(rs, "計算単位", s.計算単位);
    take(rs, "担当者", s.担当者);
    take(rs, "計算端数処理", s.計算端数処理);
    take(rs, "取得税計算区分", s.取得税計算区分);
    take(rs, "取得税税率", s.取得税税率);
    take(rs, "車検残存価値区分", s.車検残存価値区分);
    take(rs, "保存元", s.保存元);
    take(rs, "保存先", s.保存先);
    take(rs, "自動保存利用", s.自動保存利用);
    take(rs, "最適化利用", s.最適化利用);
    take(rs, "見積書印字", s.見積書印字);
    take(rs, "契約書印字", s.契約書印字);
    take(rs, "銀行名", s.銀行名);
    take(rs, "支店名", s.支店名);
    take(rs, "当座普通", s.当座普通);
    take(rs, "名義人", s.名義人);
    take(rs, "口座番号", s.口座番号);
    take(rs, "リソースデータ所在", s.リソースデータ所在);
    take(rs, "ユーザデータ所在", s.ユーザデータ所在);
    take(rs, "運用データー位置", s.運用データー位置);
    take(rs, "見積期間月", s.見積期間月);
    take(rs, "見積書用紙", s.見積書用紙);
    take(rs, "契約書用紙", s.契約書用紙);
    take(rs, "ホームページ", s.ホームページ);
    take(rs, "メールアドレス", s.メールアドレス);
    g_Setting = std::move(s);
    // The rate is read again from the row, not from s.中古車消費税, because a Null column leaves that
    // field at 0 and could not be told apart from a stored 0.
    const QVariant rate = rs[QStringLiteral("中古車消費税")];
    if (rate.isNull()) throw tavro::DbError(QStringLiteral("T_基本設定.中古車消費税 が空です"), 94);
    g_TaxRate = taxRateFromPercent(rate.toDouble());
}

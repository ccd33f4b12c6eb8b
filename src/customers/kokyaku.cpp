#include "customers/kokyaku.h"

#include "common/fieldrange.h"
#include "common/textnum.h"
#include "common/vbvalue.h"
#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/storedvalues.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"

#include <functional>
#include <limits>
#include <type_traits>
#include <memory>

typKokyaku g_Kokyaku;

namespace tavro::customers {

namespace {

const QString kTable = QStringLiteral("顧客マスター");
const QString kMarkTable = QStringLiteral("S_顧客コード");

// Tables that keep a customer's code after the customer is gone, with the column holding it.
struct CodeRef {
    const char* table;
    const char* column;
};
constexpr CodeRef kRefs[] = {
    {"顧客マスター", "顧客コード"},     {"車両マスター", "顧客コード"},   {"請求合計マスター", "顧客コード"},
    {"請求明細マスター", "顧客コード"}, {"入金マスター", "顧客コード"},   {"キープマスター", "顧客コード"},
    {"ワーク明細マスター", "顧客コード"}, {"D_任意保険", "顧客ID"},        {"T_在庫車両", "顧客ID"},
    {"S_顧客コード", "最終コード"},
};

// The highest code a column holds, counted as CAST(column AS INTEGER) counts it, found through an
// index that starts with the column where the table has one (no row is read but the top ones):
// the numbers first (a code stored with a fraction counts by its whole part), then the texts that
// are no plain number (they sort above every number, and are few or none).
qint64 highestIn(Database& db, const QString& table, const QString& column) {
    const QString col = quoteName(column), from = quoteName(table);
    qint64 highest = 0;
    const QVariant number = db.scalar(
        QStringLiteral("SELECT CAST(%1 AS INTEGER) FROM %2 WHERE %1 < '' ORDER BY %1 DESC LIMIT 1").arg(col, from));
    if (number.isValid() && !number.isNull()) highest = number.toLongLong();
    const QVariant text = db.scalar(QStringLiteral("SELECT MAX(CAST(%1 AS INTEGER)) FROM %2 WHERE %1 >= ''").arg(col, from));
    if (text.isValid() && !text.isNull()) highest = std::max(highest, text.toLongLong());
    return highest;
}

}  // namespace

RefusedNumbers takeCustomerNumbers(const CustomerNumberTexts& typed) {
    typKokyaku& k = g_Kokyaku;
    FieldNumbers numbers;
    numbers.take(k.請求残高, typedGroupedNumber(typed.balance), QStringLiteral("請求残高"));
    numbers.take(k.工賃単価, typedGroupedNumber(typed.labourRate), kLabourRateRange, QStringLiteral("工賃単価"));
    numbers.take(k.締め日, typedNumber(typed.closingDay), kClosingDayRange, QStringLiteral("締日"));
    numbers.take(k.部品割引率, typedNumber(typed.discount), kPercentRange, QStringLiteral("部品割引率"));
    int year = 0, month = 0, day = 0;
    numbers.take(year, typedNumber(typed.birthYear), kYearRange, QStringLiteral("生年月日の年"));
    numbers.take(month, typedNumber(typed.birthMonth), FieldRange{0, 12}, QStringLiteral("生年月日の月"));
    numbers.take(day, typedNumber(typed.birthDay), FieldRange{0, 31}, QStringLiteral("生年月日の日"));
    if (numbers.refused().none())
        k.誕生日 = year > 0 && month > 0 && day > 0 ? QStringLiteral("%1/%2/%3")
                                                          .arg(year, 4, 10, QChar(u'0'))
                                                          .arg(month, 2, 10, QChar(u'0'))
                                                          .arg(day, 2, 10, QChar(u'0'))
                                                    : QString();
    return numbers.refused();
}

qint32 highestCode(Database& db) {
    qint64 highest = 0;
    for (const CodeRef& ref : kRefs) {
        const QString table = QString::fromUtf8(ref.table);
        const QString column = QString::fromUtf8(ref.column);
        // The customer table itself must be there; the others count where this database has them.
        if (table != kTable && (!db.tableExists(table) || !db.hasColumn(table, column))) continue;
        highest = std::max(highest, highestIn(db, table, column));
    }
    if (highest > std::numeric_limits<qint32>::max() - 1)
        throw DbError(QStringLiteral("顧客コードが上限に達しました"));
    return static_cast<qint32>(highest);
}

void deleteCustomer(Database& db, qint32 code) {
    db.transaction([&] {
        // The insurance contracts of the customer and of its vehicles go with them: no list shows
        // a contract without its customer and car. Slips, payments and kept oil stay under the
        // code (which is never given again), as the shop's history.
        if (db.tableExists(QStringLiteral("D_任意保険")))
            db.execute(QStringLiteral("DELETE FROM D_任意保険 WHERE 顧客ID = ? OR 車両ID IN "
                                      "(SELECT ID FROM 車両マスター WHERE 顧客コード = ?)"),
                       {code, code});
        db.execute(QStringLiteral("DELETE FROM 顧客マスター WHERE 顧客コード = ?"), {code});
        db.execute(QStringLiteral("DELETE FROM 車両マスター WHERE 顧客コード = ?"), {code});
        if (db.tableExists(kMarkTable)) {
            const QVariant mark = db.scalar(QStringLiteral("SELECT MAX(最終コード) FROM S_顧客コード"));
            if (!mark.isValid() || mark.isNull())
                db.execute(QStringLiteral("INSERT INTO S_顧客コード (最終コード) VALUES (?)"), {code});
            else if (mark.toLongLong() < code)
                db.execute(QStringLiteral("UPDATE S_顧客コード SET 最終コード = ?"), {code});
        }
    });
}

bool isDeletedCode(Database& db, qint32 code) {
    if (code <= 0) return false;
    // A stored customer, the common case, is found by its code alone; only a missing one is
    // weighed against the codes handed out (every table's highest).
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = ?"), {code}).toInt() > 0) return false;
    return code <= highestCode(db);
}

bool saysDeleted(qint32 code, QWidget* parent, const QString& instead) {
    return saysGone(RecordKind::Customer, code, [code] { return !g_DB || !isDeletedCode(*g_DB, code); }, instead, parent);
}

QString deletePrompt() { return QStringLiteral("顧客と顧客保有車輌全部を削除しますか？"); }
QString deleteTitle() { return QStringLiteral("削除確認"); }

RecordQuestion deleteQuestion() {
    RecordQuestion q;
    q.question = deletePrompt();
    q.title = deleteTitle();
    q.nothingShown = QStringLiteral("削除する顧客が登録されていません。\r\n表示中の顧客はまだ登録されていないので、削除するものはありません。");
    return q;
}

void sayNoCustomerToDelete(QWidget* parent) { mayActOnShown(ShownRecord{}, deleteQuestion(), parent); }

std::optional<QString> storedCustomerName(Database& db, qint32 code) {
    Recordset rs = db.query(QStringLiteral("SELECT 顧客名, 氏名 FROM 顧客マスター WHERE 顧客コード = ? ORDER BY rowid"), {code});
    if (rs.eof()) return std::nullopt;
    const QString name = rs[QStringLiteral("顧客名")].toString(), person = rs[QStringLiteral("氏名")].toString();
    // A person's name that repeats the customer's name is said once.
    return recordName({QStringLiteral("顧客コード %1").arg(code), name, person.trimmed() == name.trimmed() ? QString() : person});
}

}  // namespace tavro::customers

namespace {

using tavro::Database;
using tavro::DbError;
using tavro::Recordset;

// Blanks (U+0020) off both ends, as the table's texts are stored.
QString trimmed(const QString& s) { return puf_TrimSpace(s, 2); }

// The text fields of the record with their columns, in the order pf_DataAdd writes them.
struct TextField {
    const char* column;
    QString typKokyaku::*field;
};
const TextField kTextFields[] = {
    {"顧客名", &typKokyaku::顧客名},         {"氏名", &typKokyaku::氏名},
    {"カナ呼び名", &typKokyaku::カナ呼び名}, {"電話番号", &typKokyaku::電話番号},
    {"FAX番号", &typKokyaku::FAX番号},       {"携帯番号", &typKokyaku::携帯番号},
    {"郵便番号", &typKokyaku::郵便番号},     {"住所1", &typKokyaku::住所1},
    {"住所2", &typKokyaku::住所2},           {"性別", &typKokyaku::性別},
    {"勤務先名", &typKokyaku::勤務先名},     {"勤務先電話", &typKokyaku::勤務先電話},
    {"Memo", &typKokyaku::Memo},             {"勤務先住所", &typKokyaku::勤務先住所},
    {"請求先氏名", &typKokyaku::請求先氏名}, {"請求先郵便番号", &typKokyaku::請求先郵便番号},
    {"請求先電話", &typKokyaku::請求先電話}, {"請求先住所", &typKokyaku::請求先住所},
};

// Runs body on g_DB, or on a connection of its own to Tavro.mdb while g_VerUpFlag is 1.
void onCustomerDb(bool ownWhenVerUp, const std::function<void(Database&)>& body) {
    if (ownWhenVerUp && g_VerUpFlag == 1) {
        std::unique_ptr<Database> own = Database::open(tavro::appFile(QString::fromUtf8(tavro::files::MainDb)));
        body(*own);
        return;
    }
    if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
    body(*g_DB);
}

// yyyymmdd as "yyyy/mm/dd" (the "0000/00/00" picture: longer numbers widen the year).
QString birthdayText(qint64 number) {
    QString digits = QString::number(number).rightJustified(8, u'0');
    const qsizetype n = digits.size();
    return digits.left(n - 4) + u'/' + digits.mid(n - 4, 2) + u'/' + digits.right(2);
}

// The record of the current row, started from an empty record: a Null column gives its field's
// empty value (an empty text, 0), never what the customer read before left in it.
typKokyaku recordOf(const Recordset& rs) {
    typKokyaku k;
    auto text = [&](const char* column, QString& field) {
        const QVariant v = rs[QString::fromUtf8(column)];
        if (!v.isNull()) field = trimmed(v.toString());
    };
    auto whole = [&](const char* column, auto& field) {
        const QVariant v = rs[QString::fromUtf8(column)];
        if (!v.isNull()) field = static_cast<std::remove_reference_t<decltype(field)>>(v.toLongLong());
    };
    for (const TextField& f : kTextFields) text(f.column, k.*f.field);
    whole("請求残高", k.請求残高);
    whole("請求開始日", k.請求開始日);
    whole("工賃単価", k.工賃単価);
    whole("締め日", k.締め日);
    if (const QVariant v = rs[QStringLiteral("部品割引率")]; !v.isNull()) k.部品割引率 = v.toDouble();
    if (const QVariant v = rs[QStringLiteral("生年月日")]; !v.isNull() && v.toLongLong() > 0)
        k.誕生日 = birthdayText(v.toLongLong());
    return k;
}

void readRow(const Recordset& rs) { g_Kokyaku = recordOf(rs); }

}  // namespace

void pus_ClearKokyaku() { g_Kokyaku = typKokyaku{}; }

std::optional<typKokyaku> tavro::customers::storedCustomer(Database& db, qint32 code) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM 顧客マスター WHERE 顧客コード = ?"), {code});
    if (rs.eof()) return std::nullopt;
    return recordOf(rs);
}

bool pf_DataGet(qint32 code) {
    try {
        bool found = false;
        onCustomerDb(true, [&](Database& db) {
            Recordset rs = db.query(QStringLiteral("SELECT * FROM 顧客マスター WHERE 顧客コード = ?"), {code});
            if (rs.eof()) return;
            readRow(rs);
            found = true;
        });
        return found;
    } catch (const DbError&) {
        tavro::MsgBox(QStringLiteral("pf_DataGet_Err:データ読み込みができません"));
        return false;
    }
}

namespace {

// The record's columns into the row being added or edited, in the order the table lists them.
// The columns without a field of the record are set only in a row being added. With the record as
// the window showed it (asShown), a stored row gets only the fields the window changed: the others
// keep what is stored now, also what another window stored since.
void setColumns(Recordset& rs, bool adding, bool birthdayEmptied = false, const typKokyaku* asShown = nullptr) {
    const typKokyaku& k = g_Kokyaku;
    const bool onlyChanged = asShown && !adding;
    auto changed = [&](auto typKokyaku::*field) { return !onlyChanged || asShown->*field != k.*field; };
    auto text = [&](const char* column, const QString& value) {
        const QString t = trimmed(value);
        rs.setValue(QString::fromUtf8(column), t.isEmpty() ? QStringLiteral(" ") : t);
    };
    auto set = [&](const char* column, const QVariant& value) { rs.setValue(QString::fromUtf8(column), value); };
    if (adding) set("KBN", 0);
    for (const TextField& f : kTextFields)
        if (changed(f.field)) text(f.column, k.*f.field);
    // The birthday the row holds (its number, as the record is read) stays as it is stored, the
    // text of older data ("1970/5/10") included; another one is written as the record holds it.
    const qint64 storedBirthday = adding ? 0 : rs[QStringLiteral("生年月日")].toLongLong();
    const bool birthdayAsStored = storedBirthday > 0 && trimmed(k.誕生日) == birthdayText(storedBirthday);
    if (!changed(&typKokyaku::誕生日) && !birthdayEmptied) {
        // Not touched in the window: as stored.
    } else if (!k.誕生日.isEmpty() && !birthdayAsStored) {
        set("誕生日", trimmed(k.誕生日));
        QString digits = k.誕生日;
        digits.remove(u'/');
        set("生年月日", trimmed(digits).toLongLong());
    } else if (k.誕生日.isEmpty() && birthdayEmptied && storedBirthday > 0) {
        set("誕生日", QStringLiteral(" "));
        set("生年月日", 0);
    }
    if (changed(&typKokyaku::請求残高)) set("請求残高", k.請求残高);
    if (changed(&typKokyaku::請求開始日)) set("請求開始日", k.請求開始日);
    if (changed(&typKokyaku::工賃単価)) set("工賃単価", k.工賃単価);
    if (changed(&typKokyaku::部品割引率)) set("部品割引率", k.部品割引率);
    if (changed(&typKokyaku::締め日)) set("締め日", k.締め日);
    if (!adding) return;
    for (const char* column : {"紹介者氏名", "受付担当者", "整備担当者", "敬称", "住所CD", "メール"}) text(column, {});
    set("請求終了日", 0);
}

}  // namespace

QList<tavro::StoredValue> tavro::customers::customerValues(const typKokyaku& asShown, const typKokyaku& typed,
                                                         const typKokyaku& storedNow, bool birthdayEmptied) {
    QList<StoredValue> out;
    for (const TextField& f : kTextFields) {
        const QString column = QString::fromUtf8(f.column);
        out.append({column == u"Memo" ? QStringLiteral("メモ") : column, trimmed(asShown.*f.field), trimmed(typed.*f.field),
                    trimmed(storedNow.*f.field)});
    }
    // A part of a birthday typed is not stored: the field keeps what the window showed.
    const QString birthday = typed.誕生日.isEmpty() && !birthdayEmptied ? asShown.誕生日 : typed.誕生日;
    out.append({QStringLiteral("生年月日"), asShown.誕生日, birthday, storedNow.誕生日});
    auto number = [&](const char* caption, auto typKokyaku::*field, const QString& storedText = {}) {
        out.append({QString::fromUtf8(caption), QVariant::fromValue(asShown.*field), QVariant::fromValue(typed.*field),
                    QVariant::fromValue(storedNow.*field), storedText});
    };
    number("請求残高", &typKokyaku::請求残高, formatNumber(storedNow.請求残高, QStringLiteral("#,##0")));
    number("請求開始日", &typKokyaku::請求開始日,
           storedNow.請求開始日 > 0 ? birthdayText(storedNow.請求開始日) : QString());
    number("工賃単価", &typKokyaku::工賃単価, formatNumber(storedNow.工賃単価, QStringLiteral("#,##0")));
    number("部品割引率", &typKokyaku::部品割引率);
    number("締日", &typKokyaku::締め日);
    return out;
}

typKokyaku tavro::customers::followedBaseline(const typKokyaku& asShown, const typKokyaku& shownNow, const typKokyaku& storedNow) {
    typKokyaku out = storedNow;
    auto keep = [&](auto typKokyaku::*field) {
        if (shownNow.*field != storedNow.*field) out.*field = asShown.*field;
    };
    for (const TextField& f : kTextFields) keep(f.field);
    keep(&typKokyaku::誕生日);
    keep(&typKokyaku::請求残高);
    keep(&typKokyaku::請求開始日);
    keep(&typKokyaku::工賃単価);
    keep(&typKokyaku::部品割引率);
    keep(&typKokyaku::締め日);
    return out;
}

bool pf_DataAdd(qint32 code, bool birthdayEmptied, const typKokyaku* asShown) {
    bool gone = false;
    try {
        onCustomerDb(true, [&](Database& db) {
            Recordset rs = db.table(QStringLiteral("顧客マスター"), QStringLiteral("顧客コード = ?"), {code});
            const bool adding = rs.eof();
            // A code once used and deleted is never a customer again: its slips and payments are
            // the deleted customer's.
            if (adding && code <= tavro::customers::highestCode(db)) {
                gone = true;
                return;
            }
            if (adding) {
                rs.addNew();
                rs.setValue(QStringLiteral("顧客コード"), code);
            } else {
                rs.edit();
            }
            setColumns(rs, adding, birthdayEmptied, asShown);
            rs.update();
        });
    } catch (const DbError&) {
        tavro::MsgBox(QStringLiteral("pf_DataAdd_Err:データ登録ができません"));
        return false;
    }
    if (gone) {
        tavro::MsgBox(tavro::goneText(tavro::RecordKind::Customer, code) + QStringLiteral("\r\n登録できません。"), tavro::vbExclamation);
        return false;
    }
    return true;
}

bool pf_DataAddNew(qint32& code) {
    try {
        qint32 taken = 0;
        onCustomerDb(true, [&](Database& db) {
            db.transaction([&] {
                taken = tavro::customers::highestCode(db) + 1;
                Recordset rs = db.table(QStringLiteral("顧客マスター"), QStringLiteral("顧客コード = ?"), {taken});
                rs.addNew();  // never an edit: a row under this code is a failure (unique key)
                rs.setValue(QStringLiteral("顧客コード"), taken);
                setColumns(rs, true);
                rs.update();
            });
        });
        code = taken;
        return true;
    } catch (const DbError&) {
        tavro::MsgBox(QStringLiteral("pf_DataAdd_Err:データ登録ができません"));
        return false;
    }
}

bool pf_CheckData(const QString& name, qint16 mode) {
    try {
        if (mode != 0) throw DbError(QStringLiteral("unknown mode"));
        if (!g_DB) throw DbError(QStringLiteral("no connection"));
        Recordset rs = g_DB->query(QStringLiteral("SELECT * FROM 顧客マスター WHERE 顧客名 = ? ORDER BY rowid"), {name});
        if (rs.eof()) return false;
        g_KokyakuCode = static_cast<qint32>(rs[QStringLiteral("顧客コード")].toLongLong());
        readRow(rs);
        return true;
    } catch (const DbError&) {
        tavro::MsgBox(QStringLiteral("pf_CheckData_Err:データ読み込みができません"));
        return false;
    }
}

bool ps_NewKokyakuCode() {
    try {
        qint32 highest = 0;
        onCustomerDb(true, [&](Database& db) { highest = tavro::customers::highestCode(db); });
        g_MaxKokyakuCode = highest;
        g_KokyakuCode = highest + 1;
        return true;
    } catch (const DbError& e) {
        tavro::MsgBox(QStringLiteral("ps_NewKokyakuCode_Err:顧客コードを取得できません\r\n") + e.description(),
                      tavro::vbExclamation);
        return false;
    }
}

bool pf_KokyakuDelete(qint32 code, QWidget* parent) {
    using namespace tavro::customers;
    // The question names the customer as stored: its code and its names.
    tavro::ShownRecord shown;
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        if (const std::optional<QString> name = storedCustomerName(*g_DB, code))
            shown = tavro::ShownRecord::named(*name);
        else
            shown = tavro::ShownRecord::refused(
                QStringLiteral("顧客コード %1 の顧客は登録されていません。\r\n削除するものはありません。").arg(code));
    } catch (const DbError& e) {
        tavro::MsgBox(QStringLiteral("pf_KokyakuDelete_Err:顧客を削除できません\r\n") + e.description(),
                      tavro::vbExclamation, deleteTitle(), parent);
        return false;
    }
    if (!tavro::mayActOnShown(shown, deleteQuestion(), parent)) return false;
    try {
        deleteCustomer(*g_DB, code);
        return true;
    } catch (const DbError& e) {
        tavro::MsgBox(QStringLiteral("pf_KokyakuDelete_Err:顧客を削除できません\r\n") + e.description(),
                      tavro::vbExclamation, deleteTitle(), parent);
        return false;
    }
}

#include "common/vehicle_master.h"

#include "common/vehicle_stock.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"
#include "shell/offices.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

using tavro::DbError;
using tavro::Recordset;
using tavro::trimBlanks;

namespace {

const QString kDigits = QStringLiteral("1234567890１２３４５６７８９０");

tavro::Database& db() {
    if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません。"));
    return *g_DB;
}

// Length of the office name of the list that `text` begins with at `from` (the longest one), 0
// when it begins with none.
qsizetype leadingOffice(const QString& text, qsizetype from) {
    qsizetype best = 0;
    for (const QString& office : tavro::officeNames())
        if (office.size() > best && QStringView(text).sliced(from).startsWith(office)) best = office.size();
    return best;
}

// The rowid of the first row (stored order) whose `column` is `name` regardless of letter case
// ("TOYOTA" = "Toyota" = "ｔｏｙｏｔａ" in either width's case), among the rows `where` picks;
// 0 when none. Names were always matched so; SQLite's own comparison folds ASCII only.
qint64 rowOfName(const QString& table, const QString& column, const QString& name, const QString& where = {},
                 const QVariantList& binds = {}) {
    Recordset rs = db().query(QStringLiteral("SELECT rowid AS rid, %1 AS name FROM %2%3 ORDER BY rowid")
                                  .arg(column, table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                              binds);
    for (; !rs.eof(); rs.moveNext())
        if (QString::compare(rs[QStringLiteral("name")].toString(), name, Qt::CaseInsensitive) == 0)
            return rs[QStringLiteral("rid")].toLongLong();
    return 0;
}

}  // namespace

const QString& plateKanaLetters() {
    static const QString letters =
        QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわん");
    return letters;
}

void puf_Split登録番号(const QString& text, PlateParts& parts) {
    if (text.isEmpty()) return;
    qsizetype i = 0;
    // Blanks before the office name, then the office name itself, belong to part 0 whole.
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'　')) parts[0] += text.at(i++);
    qsizetype office = leadingOffice(text, i);
    if (office == 0) {
        // An office the list does not know: everything before the class number is its name (a
        // hiragana office such as つくば keeps its letters). Digits are a class number only when
        // a kana letter follows them; "さ1234" has none.
        qsizetype digit = i;
        while (digit < text.size() && !kDigits.contains(text.at(digit))) ++digit;
        bool letterAfter = false;
        for (qsizetype j = digit; j < text.size() && !letterAfter; ++j) letterAfter = plateKanaLetters().contains(text.at(j));
        if (letterAfter) office = digit - i;
    }
    if (office > 0) {
        parts[0] += text.mid(i, office);
        i += office;
    }
    bool kanaSeen = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (kDigits.contains(c)) {
            parts[kanaSeen ? 3 : 1] += c;
        } else if (plateKanaLetters().contains(c)) {
            parts[2] = c;
            kanaSeen = true;
        } else {
            parts[0] += c;
        }
    }
}

bool puf_Split登録番号Whole(const QString& text, PlateParts& parts) {
    parts = {};
    QString plate = text;
    plate.remove(u' ').remove(u'　');
    // A serial number written the usual way, its four digits parted by a hyphen after the kana
    // letter ("さ12-34"), is the number the digits make.
    static const QRegularExpression hyphenated(
        QStringLiteral("([%1][0-9０-９]{2})[-－‐―ー−]([0-9０-９]{2})$").arg(plateKanaLetters()));
    plate.replace(hyphenated, QStringLiteral("\\1\\2"));
    puf_Split登録番号(plate, parts);
    const bool digits = std::any_of(plate.cbegin(), plate.cend(), [](QChar c) { return kDigits.contains(c); });
    return parts[0] + parts[1] + parts[2] + parts[3] == plate && (!digits || !parts[2].isEmpty());
}

bool puf_Add車名Data(const QString& name, qint32* storedId) {
    try {
        bool added = false;
        db().transaction([&] {
            const qint64 row = rowOfName(QStringLiteral("MD_車名"), QStringLiteral("車名"), name);
            Recordset rs = db().table(QStringLiteral("MD_車名"), QStringLiteral("rowid = ?"), {row});
            if (rs.eof()) {
                rs.addNew();
                rs.setValue(QStringLiteral("車名"), name);
                rs.setValue(QStringLiteral("表示区分"), -1);
                rs.update();
                added = true;
                if (storedId)  // the ID the database gave the row, read back from the table
                    *storedId = db().scalar(QStringLiteral("SELECT ID FROM MD_車名 WHERE rowid = ?"), {rs.lastRowId()}).toInt();
            } else {
                rs.edit();
                rs.setValue(QStringLiteral("表示区分"), -1);
                rs.update();
                if (storedId) *storedId = rs[QStringLiteral("ID")].toInt();
            }
        });
        return added;
    } catch (const DbError&) {
        return false;
    }
}

qint32 puf_Get車名CD(const QString& name) {
    try {
        if (const qint64 row = rowOfName(QStringLiteral("MD_車名"), QStringLiteral("車名"), name))
            return db().scalar(QStringLiteral("SELECT ID FROM MD_車名 WHERE rowid = ?"), {row}).toInt();
        Recordset top = db().query(QStringLiteral("SELECT ID FROM MD_車名 ORDER BY ID DESC"));
        if (top.eof() || top.isNull(QStringLiteral("ID"))) return 0;
        return top[QStringLiteral("ID")].toInt() + 1;
    } catch (const DbError&) {
        return 0;
    }
}

bool puf_Add愛称Data(const QString& nickname, qint16 carNameCode) {
    try {
        bool added = false;
        db().transaction([&] {
            if (rowOfName(QStringLiteral("MD_愛称"), QStringLiteral("愛称"), nickname, QStringLiteral("車名CD = ?"), {carNameCode}))
                return;
            Recordset rs = db().table(QStringLiteral("MD_愛称"), QStringLiteral("0"));
            rs.addNew();
            rs.setValue(QStringLiteral("愛称"), nickname);
            rs.setValue(QStringLiteral("車名CD"), carNameCode);
            rs.update();
            added = true;
        });
        return added;
    } catch (const DbError&) {
        return false;
    }
}

bool puf_Add型式Data(const QString& modelNo, const QString& classNo) {
    // A text of the record: Null when it is empty, else trimmed (blanks only become "").
    const auto text = [](const QString& field) -> QVariant {
        if (field.isEmpty()) return QVariant();
        return trimBlanks(field);
    };
    const typZaikoSyaryo& r = g_ZaikoSyaryo;
    try {
        const QString model = trimBlanks(modelNo);
        const QString cls = trimBlanks(classNo);
        db().transaction([&] {
            Recordset rs = db().table(QStringLiteral("T_型式通称グレード"),
                                      QStringLiteral("型式番号 = ? AND 類別番号 = ?"), {model, cls});
            if (rs.eof()) {
                rs.addNew();
                rs.setValue(QStringLiteral("型式番号"), model);
                rs.setValue(QStringLiteral("類別番号"), cls.isEmpty() ? QStringLiteral(" ") : cls);
            } else {
                rs.edit();
            }
            const std::pair<const char*, QVariant> values[] = {
                {"類別番号", trimBlanks(r.類別番号)},
                {"型式", text(r.型式1)},
                {"通称名", text(r.愛称)},
                {"定員1", r.定員1},
                {"定員2", g_Syaryo.定員2},
                {"最大積載量1", r.最大積載量1},
                {"最大積載量2", g_Syaryo.最大積載量2},
                {"車両重量", r.車両重量},
                {"原動機", text(r.原動機)},
                {"長さ", r.長さ},
                {"幅", r.幅},
                {"高さ", r.高さ},
                {"排気量", r.排気量},
                {"総重量1", r.車両総重量1},
                {"総重量2", g_Syaryo.車両総重量2},
                {"前々軸重", r.前々軸重},
                {"前後軸重", r.前後軸重},
                {"後前軸重", r.後前軸重},
                {"後後軸重", r.後々軸重},
                {"種別コード", r.種別},
                {"用途コード", r.用途},
                {"自事コード", r.自事},
                {"形状コード", r.車体の形状},
                {"車名コード", r.車名CD},
                {"燃料", QString::number(r.燃料)},
            };
            for (const auto& [column, value] : values) rs.setValue(QString::fromUtf8(column), value);
            rs.update();
        });
        return true;
    } catch (const DbError&) {
        tavro::MsgBox(QStringLiteral("puf_Add型式Data_Err"), tavro::vbOKOnly);
        return false;
    }
}

std::optional<typ販売顧客> pf_顧客CheckRow(const QString& name) {
    const QString wanted = trimBlanks(name);
    // Null as the empty text; NUL characters dropped, then trimmed.
    const auto clean = [](const QVariant& v) {
        if (!v.isValid() || v.isNull()) return QString();
        QString s = v.toString();
        s.remove(QChar(0));
        return trimBlanks(s);
    };
    try {
        Recordset rs = db().query(QStringLiteral("SELECT * FROM T_顧客 WHERE 名前1 = ? ORDER BY rowid"), {wanted});
        if (rs.eof()) return std::nullopt;
        typ販売顧客 row;
        row.ID = rs[QStringLiteral("ID")].toInt();
        row.ふりがな = clean(rs[QStringLiteral("ふりがな")]);
        row.名前1 = clean(rs[QStringLiteral("名前1")]);
        row.名前2 = clean(rs[QStringLiteral("名前2")]);
        row.郵便番号 = clean(rs[QStringLiteral("郵便番号")]);
        row.住所1 = clean(rs[QStringLiteral("住所1")]);
        row.住所2 = clean(rs[QStringLiteral("住所2")]);
        row.電話番号 = clean(rs[QStringLiteral("電話番号")]);
        row.携帯番号 = clean(rs[QStringLiteral("携帯番号")]);
        row.ファックス番号 = clean(rs[QStringLiteral("ファックス番号")]);
        row.勤務先 = clean(rs[QStringLiteral("勤務先")]);
        row.勤務先電話 = clean(rs[QStringLiteral("勤務先電話")]);
        row.性別 = clean(rs[QStringLiteral("性別")]);
        row.誕生日 = clean(rs[QStringLiteral("誕生日")]);
        row.Memo = clean(rs[QStringLiteral("Memo")]);
        rs.close();

        const QString prompt = QStringList{wanted + QStringLiteral(" さんは既に登録されています。"),
                                           QStringLiteral("新規に登録しますか？"),
                                           QStringLiteral("項目内容を転記して登録する場合「はい」を、"),
                                           QStringLiteral("項目内容転記参照の場合「いいえ」を選択して"),
                                           QStringLiteral("ください。")}
                                   .join(u'\n');
        // Yes and No both replace what was typed (No also makes the registered customer the one a
        // store writes over): Enter, on Cancel, keeps it.
        const int answer = tavro::askBeyondCommand(prompt, tavro::vbYesNoCancel | tavro::vbExclamation);
        if (answer == tavro::vbCancel) return std::nullopt;
        if (answer == tavro::vbNo) g_KokyakuCode = row.ID;
        return row;
    } catch (const DbError&) {
        tavro::MsgBox(QStringLiteral("puf_顧客Check_err！！"), tavro::vbCritical);
        return std::nullopt;
    }
}

/*
 * Reads and rewrites the shop's labour and parts masters and searches the standard master, with a
 * Kind choosing the table and column names through names(). Classifications and items are each
 * rewritten whole. The rows to keep are checked first, then the table's rows (or one
 * classification's items) are deleted and inserted again inside one db.transaction call. The tax
 * kind is stored as a number and shown as text through taxKindTexts, whose index is the stored
 * value. Prices are read through FieldNumbers, so refusedPrices can report bad prices before
 * rewriteItems is called; rewriteItems refuses by throwing DbError.
 */
#include "slips/shopmaster.h"

#include "shell/recordchanges.h"

#include "common/fieldrange.h"
#include "common/vbvalue.h"
#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/msgbox.h"

#include <QFileInfo>
#include <QSet>

namespace tavro::shopmaster {

const Names& names(Kind kind) {
    static const Names labour{QStringLiteral("工賃分類マスター"), QStringLiteral("工賃分類コード"),
                              QStringLiteral("工賃分類名"),       QStringLiteral("工賃マスター"),
                              QStringLiteral("工賃名"),           QStringLiteral("工賃"),
                              QStringLiteral("S_作業")};
    static const Names parts{QStringLiteral("部品分類マスター"), QStringLiteral("部品分類コード"),
                             QStringLiteral("部品分類名"),       QStringLiteral("部品マスター"),
                             QStringLiteral("部品名"),           QStringLiteral("部品単価"),
                             QStringLiteral("S_部品")};
    // Any Kind other than Labour gets the parts names.
    return kind == Kind::Labour ? labour : parts;
}

const QStringList& taxKindTexts() {
    static const QStringList texts{QString(), QStringLiteral("外税"), QStringLiteral("内税"), QStringLiteral("非課税")};
    return texts;
}

QString taxKindText(const QVariant& stored) {
    // A null or missing value shows empty, and so does a non-number or a number outside 0..3.
    if (!stored.isValid() || stored.isNull()) return {};
    bool ok = false;
    const int v = stored.toInt(&ok);
    return ok && v >= 0 && v < taxKindTexts().size() ? taxKindTexts()[v] : QString();
}

std::optional<int> taxKindToStore(const QString& cellText) {
    const QString t = cellText.trimmed();
    // The text is trimmed first. Empty and 非課税 both store 0. An unknown text gives nullopt, and
    // rewriteItems then leaves 課税フラグ unset.
    if (t.isEmpty() || t == taxKindTexts()[3]) return 0;
    if (t == taxKindTexts()[1]) return 1;
    if (t == taxKindTexts()[2]) return 2;
    return std::nullopt;
}

QString classificationTable(Kind kind) { return names(kind).classTable; }

QList<Classification> readClassifications(Database& db, Kind kind) {
    const Names& n = names(kind);
    QList<Classification> out;
    Recordset rs = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(quoteName(n.classTable), quoteName(n.classCode)));
    for (; !rs.eof(); rs.moveNext())
        out.push_back({static_cast<qint32>(rs[n.classCode].toLongLong()), rs[n.className].toString()});
    return out;
}

bool rewriteClassifications(Database& db, Kind kind, const QList<Classification>& entries, QString* error) {
    const Names& n = names(kind);
    QList<Classification> kept;
    QSet<qint32> seen;
    for (const auto& e : entries) {
        // Entries with a code of 0 or below, or an empty name, are dropped silently, and
        // duplicates are checked only among the entries kept. With codes 3, 0, 3, the second 3 is
        // refused, its code is named in the message, and nothing is written.
        if (e.code <= 0 || e.name.isEmpty()) continue;
        if (seen.contains(e.code)) {
            if (error) *error = QStringLiteral("コード %1 が重複しています。\r\n登録できません。").arg(e.code);
            return false;
        }
        seen.insert(e.code);
        kept.push_back(e);
    }
    try {
        db.transaction([&] {
            db.execute(QStringLiteral("DELETE FROM ") + quoteName(n.classTable));
            Recordset rs = db.table(n.classTable, QStringLiteral("0"));
            for (const auto& e : kept) {
                rs.addNew();
                rs.setValue(n.classCode, e.code);
                rs.setValue(n.className, e.name);
                rs.update();
            }
            rs.close();
        });
    } catch (const DbError& e) {
        if (error) *error = QStringLiteral("データ登録ができません\r\n") + e.description();
        return false;
    }
    return true;
}

QList<Item> readItems(Database& db, Kind kind, qint32 code) {
    const Names& n = names(kind);
    QList<Item> out;
    // Ordering by 表示位置 and then rowid returns the items in the grid order that rewriteItems
    // stored.
    Recordset rs = db.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY 表示位置 ASC, rowid")
                                .arg(quoteName(n.itemTable), quoteName(n.classCode)),
                            {code});
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs[n.itemName], rs[n.itemPrice], rs[QStringLiteral("課税フラグ")]});
    return out;
}

namespace {
// The prices of the rows with a name, read as typed; the captions of those refused.
QList<qint64> readPrices(Kind kind, const QList<ItemRow>& rows, FieldNumbers& numbers) {
    QList<qint64> prices;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        qint64 yen = 0;
        // A row without a name reads no price and gets 0, so the list stays aligned with rows and
        // rewriteItems can index prices[i]. The caption names the row, for example "3行目の部品単価".
        if (!rows[i].name.isEmpty())
            numbers.take(yen, typedGroupedNumber(rows[i].price), kAmountRange,
                         QStringLiteral("%1行目の%2").arg(i + 1).arg(names(kind).itemPrice));
        prices.push_back(yen);
    }
    return prices;
}
}  // namespace

RefusedNumbers refusedPrices(Kind kind, const QList<ItemRow>& rows) {
    FieldNumbers numbers;
    readPrices(kind, rows, numbers);
    return numbers.refused();
}

void rewriteItems(Database& db, Kind kind, qint32 code, const QList<ItemRow>& rows) {
    const Names& n = names(kind);
    // The code is checked before anything is read or deleted.
    if (code <= 0) throw DbError(QStringLiteral("分類が選択されていません。"));
    // Every price is read before anything changes.
    FieldNumbers numbers;
    const QList<qint64> prices = readPrices(kind, rows, numbers);
    // A refused price throws before the delete, so the stored items stay as they were.
    if (!numbers.refused().none()) throw DbError(QStringLiteral("単価を登録できません。"));
    db.transaction([&] {
        db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoteName(n.itemTable), quoteName(n.classCode)), {code});
        Recordset rs = db.table(n.itemTable, QStringLiteral("0"));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ItemRow& row = rows[i];
            if (row.name.isEmpty()) continue;
            rs.addNew();
            rs.setValue(n.classCode, code);
            rs.setValue(n.itemName, row.name);
            rs.setValue(n.itemPrice, static_cast<double>(prices[i]));
            if (const auto flag = taxKindToStore(row.taxKind)) rs.setValue(QStringLiteral("課税フラグ"), *flag);
            // The position is the grid index plus one, counting skipped blank rows, so gaps are
            // possible: named rows 0 and 2 store 1 and 3, and their order is kept.
            rs.setValue(QStringLiteral("表示位置"), static_cast<qint32>(i + 1));
            rs.update();
        }
        rs.close();
    });
}

std::unique_ptr<Database> openStandardMaster(QWidget* parent) {
    const QString path = appFile(QString::fromLatin1(files::MasterDb));
    QString problem;
    // A missing file, a missing labour or parts standard table, or a failed open each show a
    // message and return null, so callers must check for null.
    if (!QFileInfo::exists(path)) {
        problem = QStringLiteral("標準マスター（TavroMst.mdb）がありません。");
    } else {
        try {
            auto db = Database::open(path, true);
            if (db->tableExists(names(Kind::Labour).standardTable) && db->tableExists(names(Kind::Parts).standardTable))
                return db;
            problem = QStringLiteral("標準マスター（TavroMst.mdb）が読み込めません。");
        } catch (const DbError& e) {
            problem = QStringLiteral("標準マスター（TavroMst.mdb）が読み込めません。\r\n") + e.description();
        }
    }
    MsgBox(problem, vbExclamation, {}, parent);
    return nullptr;
}

QList<StandardItem> searchStandard(Database& mst, Kind kind, const QStringList& prefixes) {
    QList<StandardItem> out;
    // With no prefixes no query runs and the list is empty.
    if (prefixes.isEmpty()) return out;
    QStringList terms;
    QVariantList binds;
    for (const QString& p : prefixes) {
        // Each prefix gives its own LIKE term bound to the prefix's pattern followed by %, so a
        // row matches when Tkana starts with it. Joining the terms with OR returns a row matching
        // several prefixes only once.
        terms << QStringLiteral("Tkana LIKE ?") + QLatin1String(LikeEscape);
        binds << likePattern(p) + u'%';
    }
    Recordset rs = mst.query(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY Tkana ASC, rowid")
                                 .arg(quoteName(names(kind).standardTable), terms.join(QStringLiteral(" OR "))),
                             binds);
    const bool parts = kind == Kind::Parts;
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant name = rs[QStringLiteral("TNM")];
        // Rows without a TNM are skipped. Parts fill only price (from 単価) and labour fill only no
        // (from TNO); the other member stays default.
        if (name.isNull()) continue;
        StandardItem item;
        item.name = name.toString();
        if (parts) item.price = rs[QStringLiteral("単価")];
        else item.no = rs[QStringLiteral("TNO")];
        out.push_back(item);
    }
    return out;
}

}  // namespace tavro::shopmaster

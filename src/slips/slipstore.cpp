#include "slips/slipstore.h"

#include "common/entrywidgets.h"
#include "common/vbvalue.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "platform/rowcounts.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"
#include "customers/kokyaku.h"
#include "customers/shownpair.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavro::slips {
namespace {

namespace lc = linecol;

std::string utf8(const QString& s) { return s.toStdString(); }

// A number as a bound value of a Double column: its exact decimal text (the column stores the
// nearest double, which reads back as the same shortest text).
QVariant bindNumber(const money::Decimal& d) { return QString::fromStdString(money::toText(d)); }

QVariant textOrNull(const QString& s) { return s.isEmpty() ? varNull() : QVariant(s); }

bool isSet(const QVariant& v) { return v.isValid() && !v.isNull(); }

// A stored number as an exact decimal (a Double column gives back its shortest text).
money::Decimal stored(const QVariant& v) { return isSet(v) ? money::leadingNumber(utf8(v.toString())) : money::Decimal{}; }
QString storedText(const QVariant& v) { return QString::fromStdString(money::toText(stored(v))); }
// A stored amount: whole yen, 64-bit like the amounts the slip holds.
money::Yen storedYen(const QVariant& v) { return isSet(v) ? money::round(stored(v)) : 0; }
// A stored 32-bit field. A value the field cannot hold (written by something else) is a read
// failure that is said, never a wrapped number.
qint32 storedLong(const QVariant& v, const char* column) {
    const money::Yen n = storedYen(v);
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw DbError(QStringLiteral("%1 の値 %2 が範囲を超えています").arg(QString::fromUtf8(column)).arg(n));
    return qint32(n);
}

// What a slip about to be stored cannot hold: its lines' number cells that hold no number, and
// the captions of its amounts, of its lines' number cells (one for each line) and of the sums
// beyond the amount type.
RefusedNumbers refusedAmounts(const SlipHeader& h, const SlipLineGrid& g) {
    RefusedNumbers refused;
    QStringList& out = refused.outOfRange;
    const money::SlipTotals& t = h.totals;
    if (t.tooLarge) out << QStringLiteral("合計");
    const std::pair<const char*, money::Yen> amounts[] = {
        {"諸費用計", t.fees},  {"工賃計", t.labour},     {"部品計", t.parts},         {"請求小計", t.subtotal},
        {"請求消費税", t.tax}, {"請求合計", t.total},     {"原価工賃", h.原価工賃},  {"原価部品", h.原価部品},
        {"原価消費税", h.原価消費税}};
    for (const auto& [caption, yen] : amounts)
        if (!money::fitsAmount(yen)) out << QString::fromUtf8(caption);
    const char* feeFields[] = {"自賠責", "重量税", "車検代行料", "印紙代", "自動車税", "JAF", "任意保険"};
    for (size_t i = 0; i < h.fees.size(); ++i)
        if (!money::fitsAmount(h.fees[i])) out << QString::fromUtf8(feeFields[i]);
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        for (const int c : {lc::Quantity, lc::UnitPrice, lc::Labour, lc::Parts, lc::Tax, lc::Total}) {
            const QString field = QStringLiteral("%1行目の%2").arg(r).arg(g.textMatrix(0, c));
            Currency ignored;
            if (!cellHoldsNumber(g, r, c)) refused.notNumbers << field;
            else if (!parseAmount(g.textMatrix(r, c), ignored)) out << field;
        }
    return refused;
}

QVariant taxFlag(const QString& cell) {
    const auto code = money::taxKindCode(money::taxKindOf(utf8(cell)));
    return code ? QVariant(*code) : varNull();
}

void writeHeader(Database& db, const SlipHeader& h, bool exists) {
    auto yen = [](money::Yen v) { return QVariant(qlonglong(v)); };
    const money::SlipTotals& t = h.totals;
    QList<std::pair<QString, QVariant>> columns{
        {"車両コード", h.車両コード},       {"日付", h.日付},
        {"顧客コード", h.顧客コード},       {"諸費用計", yen(t.fees)},
        {"工賃計", yen(t.labour)},          {"部品計", yen(t.parts)},
        {"請求小計", yen(t.subtotal)},      {"請求消費税", yen(t.tax)},
        {"請求合計", yen(t.total)}};
    // A stored slip keeps each cost another window stored, unless the clerk typed it here.
    const std::pair<const char*, money::Yen> costs[] = {{"原価工賃", h.原価工賃}, {"原価部品", h.原価部品}, {"原価消費税", h.原価消費税}};
    for (size_t i = 0; i < h.typed.costs.size(); ++i)
        if (!exists || h.typed.costs[i]) columns.append({QString::fromUtf8(costs[i].first), yen(costs[i].second)});
    columns << std::pair<QString, QVariant>{"作業名", textOrNull(h.作業名)} << std::pair<QString, QVariant>{"担当名", textOrNull(h.担当名)}
            << std::pair<QString, QVariant>{"作業担当名", textOrNull(h.作業担当名)} << std::pair<QString, QVariant>{"作業CD", h.作業CD}
            << std::pair<QString, QVariant>{"担当CD", h.担当CD} << std::pair<QString, QVariant>{"作業担当CD", h.作業担当CD}
            << std::pair<QString, QVariant>{"納車予定日", h.納車予定日} << std::pair<QString, QVariant>{"走行距離", h.走行距離}
            << std::pair<QString, QVariant>{"入庫日", h.入庫日} << std::pair<QString, QVariant>{"請求発行済フラグ", h.請求発行済};
    const char* feeFields[] = {"自賠責", "重量税", "車検代行料", "印紙代", "自動車税", "JAF", "任意保険"};
    for (size_t i = 0; i < h.fees.size(); ++i) columns.append({QString::fromUtf8(feeFields[i]), qlonglong(h.fees[i])});
    QStringList fields;
    QVariantList values;
    for (const auto& [field, value] : columns) {
        fields << field;
        values << value;
    }
    if (exists) {
        QStringList sets;
        for (const QString& f : fields) sets << f + QStringLiteral(" = ?");
        values << qlonglong(h.伝票番号);
        db.execute(QStringLiteral("UPDATE 請求合計マスター SET %1 WHERE 伝票番号 = ?").arg(sets.join(QStringLiteral(", "))),
                   values);
    } else {
        values.prepend(qlonglong(h.伝票番号));
        QStringList marks;
        for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
        db.execute(QStringLiteral("INSERT INTO 請求合計マスター (伝票番号, %1) VALUES (%2)")
                       .arg(fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
    }
}

// The vehicle keeps its latest mileage and entry date: an older slip saved again moves neither
// back, and a value the clerk did not type on the slip is not written (the car keeps what another
// window stored). The vehicle is the one of the slip's ID, whoever holds it now. Its owner when
// its row was written.
std::optional<qint32> updateVehicle(Database& db, const SlipHeader& h) {
    if (h.車両コード <= 0 || (!h.typed.mileage && !h.typed.entry)) return std::nullopt;
    auto rs = db.query(QStringLiteral("SELECT 走行距離, 前回入庫日, 顧客コード FROM 車両マスター WHERE ID = ? ORDER BY rowid"),
                       {h.車両コード});
    if (rs.eof()) return std::nullopt;
    const qint32 storedMileage = storedLong(rs["走行距離"], "走行距離"), storedEntry = storedLong(rs["前回入庫日"], "前回入庫日");
    const qint32 owner = storedLong(rs["顧客コード"], "顧客コード");
    const qint32 mileage = h.typed.mileage ? std::max(storedMileage, h.走行距離) : storedMileage;
    const qint32 entry = h.typed.entry ? std::max(storedEntry, h.入庫日) : storedEntry;
    rs.close();
    if (mileage == storedMileage && entry == storedEntry) return std::nullopt;
    db.execute(QStringLiteral("UPDATE 車両マスター SET 走行距離 = ?, 前回入庫日 = ? WHERE ID = ?"), {mileage, entry, h.車両コード});
    return owner;
}

void writeLines(Database& db, const SlipHeader& h, const SlipLineGrid& g) {
    db.execute(QStringLiteral("DELETE FROM 請求明細マスター WHERE 伝票番号 = ?"), {qlonglong(h.伝票番号)});
    const bool labourTaxKept = storesLabourTax(db);
    const QString insert =
        QStringLiteral("INSERT INTO 請求明細マスター (伝票番号, 日付, 顧客コード, 作業CD, 作業名, 車両CD, 明細行, 工賃名, 工賃課税フラグ, 工賃, "
                       "部品数量, 部品単価, 部品金額, 部品名, 部品課税フラグ, 部品分類名, 工賃分類名, 工賃分類CD, 部品分類CD, 消費税額, 合計金額") +
        (labourTaxKept ? QStringLiteral(", 工賃消費税額) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       : QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = g.fixedRows(); i < g.rows(); ++i) {
        const QString work = g.textMatrix(i, lc::WorkName).trimmed();
        const QString parts = g.textMatrix(i, lc::PartsName).trimmed();
        const QString taxCell = g.textMatrix(i, lc::TaxKind);
        const QString cost = g.textMatrix(i, lc::Cost);
        const QString remarks = g.textMatrix(i, lc::Remarks);
        const money::Yen kind = money::round(cellValue(g, i, lc::Kind));
        const QVariant classCode = bindNumber(cellValue(g, i, lc::MinorId));
        const std::optional<money::Yen> labourTax = g.labourTax(i);
        QVariantList values{qlonglong(h.伝票番号), h.日付, h.顧客コード, h.作業CD, textOrNull(h.作業名), h.車両コード, i,
                            work.isEmpty() ? QStringLiteral(" ") : work, taxFlag(taxCell),
                            bindNumber(cellValue(g, i, lc::Labour)), bindNumber(cellValue(g, i, lc::Quantity)),
                            bindNumber(cellValue(g, i, lc::UnitPrice)), bindNumber(cellValue(g, i, lc::Parts)),
                            parts.isEmpty() ? QStringLiteral(" ") : parts, parts.isEmpty() ? varNull() : taxFlag(taxCell),
                            textOrNull(cost), textOrNull(remarks), kind == 0 ? classCode : varNull(),
                            kind == 1 ? classCode : varNull(), bindNumber(cellValue(g, i, lc::Tax)),
                            bindNumber(cellValue(g, i, lc::Total))};
        if (labourTaxKept) values << (labourTax ? QVariant(qlonglong(*labourTax)) : varNull());
        db.execute(insert, values);
    }
}

}  // namespace

namespace {
// The digits of a typed slip number, half-width and without leading zeros ("０１２" gives "12");
// empty when the text, blanks around it aside, is anything but digits.
QString slipDigits(const QString& typed) {
    QString t = halfWidthNumber(typed).trimmed();
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return {};
    while (t.size() > 1 && t.startsWith(u'0')) t.remove(0, 1);
    return t;
}

// The 顧客コード of each stored header of a slip number, Null ones included (older data): none
// when no slip is stored under it.
QVariantList slipOwners(Database& db, qint64 number) {
    QVariantList out;
    for (auto rs = db.query(QStringLiteral("SELECT 顧客コード FROM 請求合計マスター WHERE 伝票番号 = ? ORDER BY rowid"),
                            {qlonglong(number)});
         !rs.eof(); rs.moveNext())
        out << rs["顧客コード"];
    return out;
}

// Whether a slip's headers name a customer other than `customer`. A header without a customer
// (older data) is no other customer's.
bool ownedByAnother(const QVariantList& owners, qint32 customer) {
    return std::any_of(owners.begin(), owners.end(), [customer](const QVariant& o) { return isSet(o) && storedYen(o) != customer; });
}
}  // namespace

bool slipStoredWith(Database& db, qint64 number, qint32 customer, qint32 vehicle) {
    return db.scalar(QStringLiteral("SELECT 1 FROM 請求合計マスター WHERE 伝票番号 = ? AND 顧客コード = ? AND 車両コード = ?"),
                     {qlonglong(number), customer, vehicle})
        .isValid();
}

QString slipPlateSql(const QString& header) {
    return QStringLiteral("(SELECT v.登録番号 FROM 車両マスター AS v WHERE v.ID = %1.車両コード LIMIT 1)").arg(header);
}

std::optional<qint64> slipNumberOf(const QString& typed) {
    const QString digits = slipDigits(typed);
    if (digits.isEmpty() || digits.size() > 10) return std::nullopt;
    const qint64 n = digits.toLongLong();
    return n >= 1 && n <= kMaxSlipNumber ? std::optional<qint64>(n) : std::nullopt;
}

QString slipNumberRangeText() { return QStringLiteral("伝票番号は 1 から 2,147,483,647 までの数で入力して下さい"); }

void refuseSlipNumber(const QString& typed) {
    Beep();
    const QString digits = slipDigits(typed);
    if (digits.size() > 10 || digits.toLongLong() > kMaxSlipNumber) MsgBox(slipNumberRangeText(), vbOKOnly | vbExclamation);
    else MsgBox(QStringLiteral("伝票番号を入力して下さい"), vbOKOnly, QStringLiteral("未入力"));
}

SaveResult pf_伝票Add(const QString& typedNumber, SlipHeader h, const SlipLineGrid& grid) {
    const auto number = slipNumberOf(typedNumber);
    if (!number) {
        refuseSlipNumber(typedNumber);
        return SaveResult::NoNumber;
    }
    h.伝票番号 = *number;
    if (h.日付 == 0) {
        MsgBox(QStringLiteral("伝票日付を入力して下さい"), vbOKOnly, QStringLiteral("未入力"));
        return SaveResult::NoDate;
    }
    // Nothing but numbers, and nothing beyond the amount type, is stored: the slip keeps what it had.
    if (!numbersFitOrSay(refusedAmounts(h, grid), nullptr)) return SaveResult::TooLarge;
    try {
        Database& db = *g_DB;
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = ?"), {h.顧客コード}).toInt() == 0) {
            Beep();
            // A customer another window deleted is named: nothing is stored under its code.
            if (customers::isDeletedCode(db, h.顧客コード))
                MsgBox(goneText(RecordKind::Customer, h.顧客コード) + QStringLiteral("\r\n伝票は登録できません。"), vbOKOnly | vbExclamation);
            else
                MsgBox(QStringLiteral("顧客名を入力して下さい"), vbOKOnly, QStringLiteral("未入力"));
            return SaveResult::NoCustomer;
        }
        // Any header under the number is the slip, whether it names a customer or not.
        const QVariantList owners = slipOwners(db, h.伝票番号);
        const bool exists = !owners.isEmpty();
        // A vehicle another window deleted is taken by no slip; a slip stored with it keeps it.
        if (h.車両コード > 0 && !storedVehicle(db, h.車両コード) &&
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM 請求合計マスター WHERE 伝票番号 = ? AND 車両コード = ?"),
                      {qlonglong(h.伝票番号), h.車両コード})
                    .toInt() == 0) {
            Beep();
            MsgBox(goneText(RecordKind::Vehicle, h.車両コード) + QStringLiteral("\r\n伝票は登録できません。"), vbOKOnly | vbExclamation);
            return SaveResult::Gone;
        }
        // A vehicle another window moved to another customer is taken by no new slip of this one;
        // a slip stored with it before the move keeps it.
        if (h.車両コード > 0) {
            const std::optional<typSyaryo> car = storedVehicle(db, h.車両コード);
            if (car && car->顧客コード > 0 && car->顧客コード != h.顧客コード &&
                !slipStoredWith(db, h.伝票番号, h.顧客コード, h.車両コード)) {
                Beep();
                MsgBox(customers::carMovedText(h.車両コード, car->顧客コード) + QStringLiteral("\r\n伝票は登録できません。"),
                       vbOKOnly | vbExclamation);
                return SaveResult::Moved;
            }
        }
        if (ownedByAnother(owners, h.顧客コード)) {
            const QString prompt = QStringLiteral("伝票番号 %1 は他のお客様の伝票として登録されています。\n上書きしますか？")
                                       .arg(h.伝票番号);
            if (!mayActBeyond(prompt, vbYesNo + vbExclamation)) return SaveResult::Declined;
        }
        db.transaction([&] {
            writeHeader(db, h, exists);
            updateVehicle(db, h);
            writeLines(db, h, grid);
        });
    } catch (const DbError&) {
        MsgBox(QStringLiteral("pf_伝票Add_Err:データ登録ができません"));
        return SaveResult::Failed;
    }
    g_PickCode = qint32(h.伝票番号);
    return SaveResult::Saved;
}

std::optional<SlipHeader> ps_伝票Get(qint64 number, qint32 customerCode, SlipLineGrid& g) {
    std::optional<SlipHeader> header;
    // The lines are those of the slip's own customer; a slip stored without one (older data)
    // has its lines without one too.
    QVariant lineCustomer = customerCode;
    try {
        Database& db = *g_DB;
        auto hr = db.query(QStringLiteral("SELECT * FROM 請求合計マスター WHERE 伝票番号 = ?"), {qlonglong(number)});
        if (!hr.eof()) {
            SlipHeader h;
            h.伝票番号 = number;
            auto whole = [&hr](const char* column) { return storedLong(hr[QString::fromUtf8(column)], column); };
            auto yen = [&hr](const char* column) { return storedYen(hr[QString::fromUtf8(column)]); };
            h.車両コード = whole("車両コード");
            h.日付 = whole("日付");
            h.顧客コード = whole("顧客コード");
            // Amounts come back whole, as 64-bit amounts.
            h.totals = {yen("諸費用計"), yen("工賃計"), yen("部品計"), yen("請求小計"), yen("請求消費税"), yen("請求合計")};
            h.原価工賃 = yen("原価工賃");
            h.原価部品 = yen("原価部品");
            h.原価消費税 = yen("原価消費税");
            h.作業名 = hr["作業名"].toString();
            h.担当名 = hr["担当名"].toString();
            h.作業担当名 = hr["作業担当名"].toString();
            h.作業CD = whole("作業CD");
            h.担当CD = whole("担当CD");
            h.作業担当CD = whole("作業担当CD");
            h.納車予定日 = whole("納車予定日");
            h.走行距離 = whole("走行距離");
            h.入庫日 = whole("入庫日");
            h.請求発行済 = whole("請求発行済フラグ");
            const char* feeFields[] = {"自賠責", "重量税", "車検代行料", "印紙代", "自動車税", "JAF", "任意保険"};
            for (int i = 0; i < 7; ++i) h.fees[size_t(i)] = yen(feeFields[i]);
            if (isSet(hr["伝票区分"])) h.伝票区分 = whole("伝票区分");
            header = h;
            lineCustomer = isSet(hr["顧客コード"]) ? QVariant(h.顧客コード) : varNull();
        }
        hr.close();

        const bool labourTaxKept = storesLabourTax(db);
        auto rs = db.query(QStringLiteral("SELECT * FROM 請求明細マスター WHERE 伝票番号 = ? AND 顧客コード IS ? ORDER BY 明細行"),
                           {qlonglong(number), lineCustomer});
        g.setRedraw(false);
        for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
            if (i >= g.rows()) g.addItem(QString());
            g.setTextMatrix(i, lc::No, QString::number(i));
            for (const auto& [field, col] : {std::pair{"部品数量", lc::Quantity}, std::pair{"部品単価", lc::UnitPrice}}) {
                const money::Decimal v = stored(rs[QString::fromUtf8(field)]);
                if (!v.isZero()) g.setTextMatrix(i, col, QString::fromStdString(money::toText(v)));
            }
            const money::Decimal labour = stored(rs["工賃"]), parts = stored(rs["部品金額"]);
            if (isSet(rs["工賃名"])) {
                g.setTextMatrix(i, lc::WorkName, rs["工賃名"].toString());
                // Discounts are negative amounts: they come back like any other amount.
                if (!labour.isZero()) g.setTextMatrix(i, lc::Labour, QString::fromStdString(money::toText(labour)));
            }
            if (isSet(rs["部品名"])) {
                g.setTextMatrix(i, lc::PartsName, rs["部品名"].toString());
                if (!parts.isZero()) g.setTextMatrix(i, lc::Parts, QString::fromStdString(money::toText(parts)));
            }
            // The line kind comes back from the classification code the save wrote for it (a
            // labour-master line 0, a parts line 1); a line with neither was typed: 2 with a
            // work name, else 3. Saved again, the line writes the same codes.
            QString lineKind = QStringLiteral("3");
            if (isSet(rs["工賃分類CD"])) lineKind = QStringLiteral("0");
            else if (isSet(rs["部品分類CD"])) lineKind = QStringLiteral("1");
            else if (!rs["工賃名"].toString().trimmed().isEmpty()) lineKind = QStringLiteral("2");
            g.setTextMatrix(i, lc::Kind, lineKind);
            int kind = 0;
            if (!isSet(rs["工賃課税フラグ"]) && !isSet(rs["部品課税フラグ"])) {
                // Saved with the blank choice (no flag): it comes back as that choice.
                g.setTextMatrix(i, lc::TaxKind, QStringLiteral(" "));
                kind = -1;
            }
            for (const char* flag : {"部品課税フラグ", "工賃課税フラグ"}) {
                const qint32 code = storedLong(rs[QString::fromUtf8(flag)], flag);
                if (code > 0 && money::taxKindText(code)) {
                    kind = code;
                    g.setTextMatrix(i, lc::TaxKind, QString::fromUtf8(money::taxKindText(code)->data(),
                                                                      qsizetype(money::taxKindText(code)->size())));
                }
            }
            const money::Decimal sum = money::add(labour, parts);
            if (isSet(rs["消費税額"]) && isSet(rs["合計金額"])) {
                // The line as it was saved.
                g.setTextMatrix(i, lc::Tax, storedText(rs["消費税額"]));
                g.setTextMatrix(i, lc::Total, storedText(rs["合計金額"]));
            } else if (kind == 1) {
                const money::Decimal tax = money::percentOf(sum, g_TaxRate);
                g.setTextMatrix(i, lc::Tax, QString::fromStdString(money::toText(tax)));
                g.setTextMatrix(i, lc::Total, QString::fromStdString(money::toText(money::add(sum, tax))));
            } else if (kind == 2) {
                // A tax-included line of older data holds its net amounts: its tax is worked out
                // from them again.
                const money::Yen tax =
                    storedLineMoney(2, money::round(labour), money::round(parts), std::nullopt, std::nullopt, g_TaxRate).tax;
                g.setTextMatrix(i, lc::Tax, QString::number(tax));
                g.setTextMatrix(i, lc::Total, QString::fromStdString(money::toText(money::add(sum, money::Decimal::whole(tax)))));
            } else {
                g.setTextMatrix(i, lc::Total, QString::fromStdString(money::toText(sum)));
            }
            if (isSet(rs["部品分類名"])) g.setTextMatrix(i, lc::Cost, rs["部品分類名"].toString());
            if (isSet(rs["工賃分類名"])) g.setTextMatrix(i, lc::Remarks, rs["工賃分類名"].toString());
            // The line as it comes back is the line as it was worked out (a tax-included one
            // already split, its tax falling on labour and parts as it did): only a change to it
            // works it out again.
            g.markWorkedOut(i, labourTaxKept && isSet(rs["工賃消費税額"]) ? std::optional(storedYen(rs["工賃消費税額"]))
                                                                         : std::nullopt);
        }
        g.setRedraw(true);
    } catch (const DbError& e) {
        g.setRedraw(true);
        MsgBox(QStringLiteral("ps_伝票Get_Err:データ読み込みができません\r\n") + e.description());
    }
    g.runTotals();
    return header;
}

money::LineMoney storedLineMoney(std::optional<int> taxCode, money::Yen labour, money::Yen parts,
                                 std::optional<money::Yen> storedTax, std::optional<money::Yen> storedTotal, int rate) {
    if (taxCode == 2) {
        if (storedTax && storedTotal) return {labour, parts, *storedTax, *storedTotal};
        const money::Yen tax = money::taxAdded(labour, rate) + money::taxAdded(parts, rate);
        return {labour, parts, tax, labour + parts + tax};
    }
    const money::TaxKind kind = taxCode == 1 ? money::TaxKind::Added
                                : taxCode == 3 ? money::TaxKind::Exempt
                                               : money::TaxKind::None;
    return *money::workOutLine(kind, labour, parts, rate);
}

bool storesLabourTax(Database& db) { return db.hasColumn(QStringLiteral("請求明細マスター"), QStringLiteral("工賃消費税額")); }

money::LineMoney storedIncludedAmounts(const std::function<QVariant(const QString&)>& field, money::Yen tax, int rate) {
    const money::Yen labour = storedYen(field(QStringLiteral("工賃"))), parts = storedYen(field(QStringLiteral("部品金額")));
    const QVariant labourTax = field(QStringLiteral("工賃消費税額"));
    const money::Yen typedParts = money::typedPartsAmount(
        !field(QStringLiteral("部品名")).toString().trimmed().isEmpty() && !isSet(field(QStringLiteral("工賃分類CD"))),
        stored(field(QStringLiteral("部品数量"))), storedYen(field(QStringLiteral("部品単価"))));
    return money::includedAmounts(labour, parts, tax, rate,
                                  isSet(labourTax) ? std::optional(storedYen(labourTax)) : std::nullopt, typedParts);
}

namespace {
// A free number once the highest slip holds the last number there is (or older data one beyond
// it): the one after the highest slip whose next number is free, the shop's numbering going on
// where it left off; 1 when no slip has a free number after it; 0 when every number is taken.
qint64 freeSlipNumber(Database& db) {
    const QVariant after = db.scalar(
        QStringLiteral("SELECT a.伝票番号 FROM 請求合計マスター AS a WHERE a.伝票番号 >= 1 AND a.伝票番号 < ? "
                       "AND a.伝票番号 = CAST(a.伝票番号 AS INTEGER) "
                       "AND NOT EXISTS (SELECT 1 FROM 請求合計マスター AS b WHERE b.伝票番号 = a.伝票番号 + 1) "
                       "ORDER BY a.伝票番号 DESC LIMIT 1"),
        {kMaxSlipNumber});
    if (isSet(after)) return qint64(after.toDouble()) + 1;
    if (!db.scalar(QStringLiteral("SELECT 1 FROM 請求合計マスター WHERE 伝票番号 = 1")).isValid()) return 1;
    MsgBox(QStringLiteral("伝票番号は 1 から 2,147,483,647 まですべて使われています。\r\n不要な伝票を削除してから新しい伝票を登録して下さい"),
           vbOKOnly | vbExclamation);
    return 0;
}
}  // namespace

SlipCounts slipCounts(Database& db) {
    // The counts the database keeps as slips and lines are written: nothing is counted here.
    return {rowcounts::rows(db, QStringLiteral("請求合計マスター")), rowcounts::rows(db, QStringLiteral("請求明細マスター"))};
}

SlipNumbering slipNumbering() {
    SlipNumbering n;
    try {
        Database& db = *g_DB;
        const SlipCounts counts = slipCounts(db);
        n.slips = counts.slips;
        n.lines = counts.lines;
        if (n.slips > 0) {
            const money::Decimal highest = stored(db.scalar(QStringLiteral("SELECT MAX(伝票番号) FROM 請求合計マスター")));
            // The next whole number above the highest, whatever older data holds.
            money::Yen whole = highest.units;
            for (int s = 0; s < highest.scale; ++s) whole /= 10;
            if (highest.units < 0 && highest.scale > 0) --whole;
            n.next = std::max<qint64>(whole + 1, 1);
            if (n.next > kMaxSlipNumber) n.next = freeSlipNumber(db);
        }
    } catch (const DbError&) {
        MsgBox(QStringLiteral("ps_伝票Clear_Err:データ読み込みができません"));
    }
    return n;
}

namespace {
// A slip's customer as a question names it: "顧客コード 7　山田太郎", the code alone when the
// customer master has no such customer, "顧客なし" for a header stored without one.
QString ownerText(Database& db, const QVariant& owner) {
    if (!isSet(owner)) return QStringLiteral("顧客なし");
    const qint64 code = storedYen(owner);
    const QString name =
        db.scalar(QStringLiteral("SELECT 顧客名 FROM 顧客マスター WHERE 顧客コード = ?"), {qlonglong(code)}).toString().trimmed();
    return name.isEmpty() ? QStringLiteral("顧客コード %1").arg(code) : QStringLiteral("顧客コード %1　%2").arg(code).arg(name);
}
}  // namespace

QString slipOwnerText(qint32 customer) {
    try {
        return ownerText(*g_DB, customer > 0 ? QVariant(customer) : QVariant());
    } catch (const DbError&) {
        return QStringLiteral("顧客コード %1").arg(customer);
    }
}

bool giveUpTypingFor(const QString& held, qint32 heldCustomer, qint32 customer, const QString& opening, QWidget* owner) {
    return tavro::giveUpTypingFor(held, slipOwnerText(heldCustomer), slipOwnerText(customer), opening,
                                  QStringLiteral("登録していない"), owner);
}

bool deleteSlip(const QString& typedNumber, qint32 shownCustomer) {
    const auto number = slipNumberOf(typedNumber);
    if (!number) {
        refuseSlipNumber(typedNumber);
        return false;
    }
    const qlonglong n = *number;
    RecordQuestion question;
    question.question = QStringLiteral("伝票を削除しますか？");
    question.title = QStringLiteral("伝票削除確認");
    try {
        Database& db = *g_DB;
        const QVariantList owners = slipOwners(db, n);
        ShownRecord shown = ShownRecord::refused(QStringLiteral("伝票番号 %1 の伝票は登録されていません。").arg(n));
        if (!owners.isEmpty()) {
            QStringList whose;
            for (const QVariant& owner : owners)
                if (const QString t = ownerText(db, owner); !whose.contains(t)) whose << t;
            const QString slip = QStringLiteral("伝票番号 %1").arg(n);
            // Another customer's slip than the one shown is not deleted from here.
            shown = shownCustomer != 0 && ownedByAnother(owners, shownCustomer)
                        ? ShownRecord::ofAnotherCustomer(QStringLiteral("伝票"), whose.join(QStringLiteral("、")), slip)
                        : ShownRecord::named(recordName({slip, whose.join(QStringLiteral("、"))}));
        }
        if (!mayActOnShown(shown, question)) return false;
        db.transaction([&] {
            db.execute(QStringLiteral("DELETE FROM 請求合計マスター WHERE 伝票番号 = ?"), {n});
            db.execute(QStringLiteral("DELETE FROM 請求明細マスター WHERE 伝票番号 = ?"), {n});
        });
    } catch (const DbError&) {
        MsgBox(QStringLiteral("伝票削除_Err:データ削除ができません"));
        return false;
    }
    return true;
}

}  // namespace tavro::slips

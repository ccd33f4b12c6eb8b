#include "slips/ledger.h"

#include "platform/database.h"
#include "shell/recordchanges.h"
#include "slips/slipstore.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

namespace tavro::slips {

namespace {

qint64 amountOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toLongLong() : 0; }

// The customer's payments as ledger lines (their balances come with the merge), by date.
QList<LedgerLine> payments(Database& db, qint32 customer) {
    QList<LedgerLine> out;
    Cursor c = db.cursor(QStringLiteral("SELECT 日付, 支払方法, 入金額 FROM 入金マスター WHERE 顧客コード = ? ORDER BY 日付, rowid"),
                         {customer});
    while (c.next()) {
        LedgerLine l;
        l.payment = true;
        l.date = static_cast<qint32>(amountOf(c.value(0)));
        l.method = static_cast<int>(amountOf(c.value(1)));
        l.issued = 1;
        l.amount = amountOf(c.value(2));
        out << l;
    }
    return out;
}

// The ledger's slips of the customer (more conditions in `where`, each with its value after the
// customer's), in the ledger's order. The plate is the one of each slip's own vehicle: two
// customers' slips may share a number in older data. Slips read by their numbers (bySlip) are
// found through the number's index, not among every slip of a customer with hundreds. The last
// column says whether the slip is an invoice (the slips the balance ledgers list).
QString slipSelect(LedgerKind kind, const QString& where = {}, bool bySlip = false) {
    QString select = QStringLiteral(
        "SELECT h.伝票番号, h.日付, h.工賃計, h.部品計, h.諸費用計, h.請求小計, h.請求消費税, h.請求合計, h.請求発行済フラグ, %1, h.車両コード, "
        "h.rowid, h.伝票区分 = 2 FROM 請求合計マスター AS h WHERE %2h.顧客コード = ?").arg(slipPlateSql(QStringLiteral("h")), bySlip ? QStringLiteral("+") : QString()) + where;
    if (kind == LedgerKind::Balance) select += QStringLiteral(" AND h.伝票区分 = 2 ORDER BY h.日付, h.rowid");
    else if (kind == LedgerKind::BalanceBySlip) select += QStringLiteral(" AND h.伝票区分 = 2 ORDER BY h.日付, h.伝票番号, h.rowid");
    else select += QStringLiteral(" ORDER BY h.日付, h.伝票番号, h.rowid");
    return select;
}

LedgerLine slipLine(const Cursor& c) {
    LedgerLine l;
    l.storedNo = c.value(0);
    l.slipNo = l.storedNo.toDouble();
    l.storedDate = c.value(1);
    l.date = static_cast<qint32>(amountOf(l.storedDate));
    // (A cursor hands Null over as an invalid value already.)
    l.labour = c.value(2);
    l.parts = c.value(3);
    l.fees = c.value(4);
    l.subtotal = c.value(5);
    l.tax = c.value(6);
    l.slipTotal = c.value(7);
    l.issued = c.value(8);
    l.plate = c.text(9);
    l.vehicle = amountOf(c.value(10));
    l.row = c.value(11).toLongLong();
    l.amount = amountOf(l.slipTotal);
    return l;
}

// Two stored values in the engine's order: Null first, then numbers by value, texts by their
// UTF-8 bytes, blobs by their bytes.
int compareStored(const QVariant& a, const QVariant& b) {
    auto rank = [](const QVariant& v) {
        if (!v.isValid() || v.isNull()) return 0;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double: return 1;
        case QMetaType::QString: return 2;
        default: return 3;
        }
    };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 1) {
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const long double x = a.typeId() == QMetaType::Double ? a.toDouble() : static_cast<long double>(a.toLongLong());
        const long double y = b.typeId() == QMetaType::Double ? b.toDouble() : static_cast<long double>(b.toLongLong());
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (ra == 2) return a.toString().toUtf8().compare(b.toString().toUtf8());
    if (ra == 3) return a.toByteArray().compare(b.toByteArray());
    return 0;
}

// Whether slip line a comes before b in the ledger's order (slipSelect's ORDER BY).
bool comesBefore(const LedgerLine& a, const LedgerLine& b, LedgerKind kind) {
    if (const int d = compareStored(a.storedDate, b.storedDate)) return d < 0;
    if (kind != LedgerKind::Balance)
        if (const int n = compareStored(a.storedNo, b.storedNo)) return n < 0;
    return a.row < b.row;
}

// Every slip of the customer's ledger, in its order.
QList<LedgerLine> allSlips(Database& db, qint32 customer, LedgerKind kind) {
    QList<LedgerLine> out;
    Cursor c = db.cursor(slipSelect(kind), {customer});
    while (c.next()) out << slipLine(c);
    return out;
}

// The customer's slips read whole again for a ledger that follows a store, in its order. The
// ledgers open on one customer follow a store together: what is read for the first of them (every
// slip of the customer, and whether it is an invoice) serves the others, while nothing has been
// written since.
QList<LedgerLine> followedSlips(Database& db, qint32 customer, LedgerKind kind) {
    struct Read {
        Database::ContentMark mark;
        qint32 customer = 0;
        QList<LedgerLine> slips;  // in the order of every slip's ledger
        QList<bool> invoices;
    };
    static Read last;
    const Database::ContentMark mark = db.contentMark();
    if (!(last.mark == mark) || last.customer != customer) {
        last = Read{};
        Cursor c = db.cursor(slipSelect(LedgerKind::AllSlips), {customer});
        while (c.next()) {
            last.slips << slipLine(c);
            last.invoices << (c.value(12).toInt() != 0);
        }
        last.mark = mark;
        last.customer = customer;
    }
    if (kind == LedgerKind::AllSlips) return last.slips;
    QList<LedgerLine> out;
    for (qsizetype i = 0; i < last.slips.size(); ++i)
        if (last.invoices[i]) out << last.slips[i];
    // The balance by slip keeps the order of every slip's ledger; the balance orders a day's
    // slips as they were stored.
    if (kind == LedgerKind::Balance)
        std::sort(out.begin(), out.end(), [kind](const LedgerLine& a, const LedgerLine& b) { return comesBefore(a, b, kind); });
    return out;
}

// The ledger's lines from its slips and payments, each in ledger order: the payments merged in
// by date (one on a slip's day follows the slip), with the running balance from the opening one.
void merge(Ledger& ledger, const QList<LedgerLine>& slips, const QList<LedgerLine>& paid) {
    ledger.lines.clear();
    ledger.lines.reserve(slips.size() + paid.size());
    qint64 running = ledger.opening;
    qsizetype next = 0;
    auto add = [&](const LedgerLine& line, qint64 change) {
        running += change;
        ledger.lines << line;
        ledger.lines.last().balance = running;
    };
    for (const LedgerLine& slip : slips) {
        while (next < paid.size() && paid[next].date < slip.date) {
            add(paid[next], -paid[next].amount);
            ++next;
        }
        add(slip, slip.amount);
    }
    for (; next < paid.size(); ++next) add(paid[next], -paid[next].amount);
}

}  // namespace

const QStringList& paymentMethods() {
    static const QStringList methods = {QStringLiteral("現金"), QStringLiteral("小切手"), QStringLiteral("手形"),
                                        QStringLiteral("振込")};
    return methods;
}

bool LedgerLine::unissued() const { return !payment && amountOf(issued) == 0; }

qint64 openingBalance(Database& db, qint32 customer) {
    return amountOf(db.scalar(QStringLiteral("SELECT 請求残高 FROM 顧客マスター WHERE 顧客コード = ?"), {customer}));
}

qint64 billedTotal(Database& db, qint32 customer) {
    return openingBalance(db, customer) +
           amountOf(db.scalar(QStringLiteral("SELECT SUM(請求合計) FROM 請求合計マスター WHERE 顧客コード = ? AND 伝票区分 = 2"),
                              {customer}));
}

qint64 paidTotal(Database& db, qint32 customer) {
    return amountOf(db.scalar(QStringLiteral("SELECT SUM(入金額) FROM 入金マスター WHERE 顧客コード = ?"), {customer}));
}

qint64 customerBalance(Database& db, qint32 customer) { return billedTotal(db, customer) - paidTotal(db, customer); }

Ledger readLedger(Database& db, qint32 customer, LedgerKind kind) {
    Ledger ledger;
    ledger.customer = customer;
    const bool balance = kind != LedgerKind::AllSlips;
    if (balance) ledger.opening = openingBalance(db, customer);
    const QList<LedgerLine> paid = balance ? payments(db, customer) : QList<LedgerLine>{};
    merge(ledger, allSlips(db, customer, kind), paid);
    return ledger;
}

std::optional<Ledger> followLedger(Database& db, const Ledger& shown, LedgerKind kind, const RecordChanges& changes) {
    const qint32 customer = shown.customer;
    const bool balance = kind != LedgerKind::AllSlips;
    qsizetype slipCount = 0;
    for (const LedgerLine& l : shown.lines) slipCount += l.payment ? 0 : 1;
    // The slips the ledger lists, and those of each car, looked up only when a change asks.
    QSet<qint64> listed;
    QHash<qint64, QList<qint64>> onCar;
    auto lookUp = [&, made = false]() mutable {
        if (std::exchange(made, true)) return;
        for (const LedgerLine& l : shown.lines) {
            if (l.payment) continue;
            const auto number = static_cast<qint64>(l.slipNo);
            listed.insert(number);
            if (l.vehicle != 0) onCar[l.vehicle] << number;
        }
    };
    // The slip numbers to read again: each one listed, or whose change touches the customer (now,
    // before a move, or not known); and the listed slips of a car named, whose plate they show.
    QList<qint64> slips;
    QSet<qint64> named;
    auto add = [&](qint64 slip) {
        if (!named.contains(slip)) {
            named.insert(slip);
            slips << slip;
        }
    };
    for (const RecordChange& c : changes) {
        if (c.kind == RecordKind::Slip) {
            if (c.touches(customer)) {
                add(c.key);
            } else {
                lookUp();
                if (listed.contains(c.key)) add(c.key);
            }
        } else if (c.kind == RecordKind::Vehicle && c.key != 0) {
            lookUp();
            if (const auto it = onCar.constFind(c.key); it != onCar.constEnd())
                for (const qint64 slip : *it) add(slip);
        }
    }
    const bool opening = balance && changes.names(RecordKind::Customer, customer);
    const bool paid = balance && changes.touchesCustomer(RecordKind::Payment, customer);
    if (slips.isEmpty() && !opening && !paid) return std::nullopt;

    Ledger next;
    next.customer = customer;
    next.opening = opening ? openingBalance(db, customer) : shown.opening;
    const NamedKeys reading(slips, slipCount);
    QList<LedgerLine> slipLines, paidLines;
    for (const LedgerLine& l : shown.lines)
        if (l.payment) paidLines << l;
        else if (!reading.whole()) slipLines << l;
    if (paid) paidLines = payments(db, customer);
    if (reading.whole()) {
        // Most of the ledger named: its slips read again in one whole read.
        slipLines = followedSlips(db, customer, kind);
    } else if (!reading.isEmpty()) {
        // The slips named, read in one statement through the slip number's index, each put where
        // the ledger's order has it.
        QVariantList binds{customer};
        Cursor rows = db.cursor(slipSelect(kind, reading.condition(QStringLiteral("h.伝票番号"), binds), true), binds);
        auto isNamed = [&named](const LedgerLine& l) {
            const auto number = static_cast<qint64>(l.slipNo);
            return static_cast<double>(number) == l.slipNo && named.contains(number);
        };
        slipLines.removeIf(isNamed);
        while (rows.next()) {
            const LedgerLine l = slipLine(rows);
            if (!isNamed(l)) continue;  // a number between two named, which the range found
            const auto at = std::upper_bound(slipLines.begin(), slipLines.end(), l,
                                             [kind](const LedgerLine& a, const LedgerLine& b) { return comesBefore(a, b, kind); });
            slipLines.insert(at, l);
        }
    }
    merge(next, slipLines, paidLines);
    return next;
}

void writeWorkTable(Database& db, const Ledger& ledger) {
    db.transaction([&] {
        db.execute(QStringLiteral("DELETE FROM ワーク明細マスター"));
        // One statement for every line.
        Cursor insert = db.prepare(QStringLiteral(
            "INSERT INTO ワーク明細マスター (行数, 伝票番号, 日付, 明細フラグ, 顧客コード, 諸費用計, 工賃計, 部品計, 請求小計, "
            "請求消費税, 請求合計, 請求発行済フラグ, 繰越額, 登録番号) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        int n = 0;
        for (const LedgerLine& l : ledger.lines) {
            if (l.payment)
                insert.exec({n, kPaymentSlipNo, l.date, 1, ledger.customer, QVariant(), QVariant(), QVariant(), QVariant(),
                             QVariant(), l.amount, QVariant(), l.balance, QString()});
            else
                insert.exec({n, l.slipNo, l.date, 0, ledger.customer, l.fees, l.labour, l.parts, l.subtotal, l.tax,
                             l.slipTotal, l.issued, l.balance, l.plate});
            ++n;
        }
    });
}

Ledger rebuildLedger(Database& db, qint32 customer, LedgerKind kind) {
    Ledger ledger = readLedger(db, customer, kind);
    writeWorkTable(db, ledger);
    return ledger;
}

}  // namespace tavro::slips

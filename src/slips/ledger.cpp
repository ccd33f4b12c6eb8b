#include "slips/ledger.h"

#include "platform/database.h"
#include "slips/slipstore.h"

namespace tavro::slips {

namespace {

qint64 amountOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toLongLong() : 0; }

QVariant stored(const QVariant& v) { return v.isValid() && !v.isNull() ? v : QVariant(); }

struct Payment {
    qint32 date;
    int method;
    qint64 amount;
};

QList<Payment> payments(Database& db, qint32 customer) {
    QList<Payment> out;
    Cursor c = db.cursor(QStringLiteral("SELECT 日付, 支払方法, 入金額 FROM 入金マスター WHERE 顧客コード = ? ORDER BY 日付, rowid"),
                         {customer});
    while (c.next())
        out << Payment{static_cast<qint32>(amountOf(c.value(0))), static_cast<int>(amountOf(c.value(1))), amountOf(c.value(2))};
    return out;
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
    const QList<Payment> paid = balance ? payments(db, customer) : QList<Payment>{};

    // The plate of each slip's own vehicle: two customers' slips may share a number in older data.
    QString select = QStringLiteral(
        "SELECT h.伝票番号, h.日付, h.工賃計, h.部品計, h.諸費用計, h.請求小計, h.請求消費税, h.請求合計, h.請求発行済フラグ, %1, h.車両コード "
        "FROM 請求合計マスター AS h WHERE h.顧客コード = ?").arg(slipPlateSql(QStringLiteral("h")));
    if (kind == LedgerKind::Balance) select += QStringLiteral(" AND h.伝票区分 = 2 ORDER BY h.日付, h.rowid");
    else if (kind == LedgerKind::BalanceBySlip) select += QStringLiteral(" AND h.伝票区分 = 2 ORDER BY h.日付, h.伝票番号");
    else select += QStringLiteral(" ORDER BY h.日付, h.伝票番号");

    qint64 running = ledger.opening;
    qsizetype next = 0;
    auto emitPayment = [&](const Payment& p) {
        LedgerLine l;
        l.payment = true;
        l.date = p.date;
        l.method = p.method;
        l.issued = 1;
        l.amount = p.amount;
        running -= p.amount;
        l.balance = running;
        ledger.lines << l;
    };
    Cursor c = db.cursor(select, {customer});
    while (c.next()) {
        LedgerLine l;
        l.slipNo = c.value(0).toDouble();
        l.date = static_cast<qint32>(amountOf(c.value(1)));
        while (next < paid.size() && paid[next].date < l.date) emitPayment(paid[next++]);
        l.labour = stored(c.value(2));
        l.parts = stored(c.value(3));
        l.fees = stored(c.value(4));
        l.subtotal = stored(c.value(5));
        l.tax = stored(c.value(6));
        l.slipTotal = stored(c.value(7));
        l.issued = stored(c.value(8));
        l.plate = c.text(9);
        l.vehicle = amountOf(c.value(10));
        l.amount = amountOf(l.slipTotal);
        running += l.amount;
        l.balance = running;
        ledger.lines << l;
    }
    while (next < paid.size()) emitPayment(paid[next++]);
    return ledger;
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

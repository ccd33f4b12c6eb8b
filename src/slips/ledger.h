#pragma once
// A customer's account: the balance every billing window shows, and the ledger the balance
// windows list and print.
//
// Balance = the customer's opening balance (顧客マスター.請求残高) + the 請求合計 of the customer's
// slips printed as invoices (伝票区分 2) − the customer's payments (入金マスター). Empty amounts
// count as 0.
//
// The ledger lists the slips in date order and, for the balance windows, merges the payments
// in by date (a payment on a slip's day follows the slip), with the running balance after each
// line. A slip line adds the slip's 請求合計, so the closing balance is the balance above. Every
// ledger shown afresh is written to the work table ワーク明細マスター, the rows the ledger reports
// print. A ledger shown follows what other windows store by reading again only the rows a change
// names (followLedger).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tavro {
class Database;
class RecordChanges;
}

namespace tavro::slips {

// The payment methods, in code order ("現金", "小切手", "手形", "振込").
const QStringList& paymentMethods();

// The customer's 請求残高 (0 for no customer row or an empty field). Throws DbError.
qint64 openingBalance(Database& db, qint32 customer);
// Opening balance + the 請求合計 of the customer's invoiced slips. Throws DbError.
qint64 billedTotal(Database& db, qint32 customer);
// The customer's stored payments. Throws DbError.
qint64 paidTotal(Database& db, qint32 customer);
// billedTotal − paidTotal. Throws DbError.
qint64 customerBalance(Database& db, qint32 customer);

struct LedgerLine {
    bool payment = false;
    qint32 date = 0;        // yyyymmdd
    double slipNo = 0;      // slip lines
    int method = -1;        // payment lines: code 0..3
    // Slip amounts as stored (invalid when empty).
    QVariant labour, parts, fees, subtotal, tax, slipTotal;
    QVariant issued;        // 請求発行済フラグ of a slip; payment lines 1
    qint64 amount = 0;      // slip: its 請求合計 (0 when empty); payment: 入金額
    qint64 balance = 0;     // running balance (or total) after the line
    QString plate;          // registration number of the slip's vehicle
    qint64 vehicle = 0;     // the slip's vehicle (車両コード), 0 for none
    // Where a slip line stands among the slips: its 日付 and 伝票番号 as stored, and its row.
    QVariant storedDate, storedNo;
    qint64 row = 0;
    bool unissued() const;  // a slip whose invoice is not issued yet (shown on yellow)
};

enum class LedgerKind {
    Balance,        // opening balance, invoiced slips by date, payments (the enquiry)
    BalanceBySlip,  // the same with slips of one day in slip-number order (the customer list's check)
    AllSlips,       // every slip of the customer, by date and number, a running total from 0
};

struct Ledger {
    qint32 customer = 0;
    qint64 opening = 0;
    QList<LedgerLine> lines;
    qint64 closing() const { return lines.isEmpty() ? opening : lines.last().balance; }
};

// Reads the customer's ledger. Throws DbError.
Ledger readLedger(Database& db, qint32 customer, LedgerKind kind);
// The ledger shown (as readLedger gave it) brought up to what other windows stored, reading again
// only what the changes name of it: the opening balance when its customer is named, the rows of
// this customer under each slip number named that the ledger lists or whose change touches the
// customer (a slip that left the customer, or is no longer an invoice, leaves the ledger), the
// customer's payments when they are named, the listed slips of a car named (their plate). The
// slips are read in one statement whatever their number (NamedKeys): those named by their numbers,
// or, once they are most of the ledger, the ledger's slips whole. The lines, their order and the
// running balances are those readLedger would give now. Nothing (and no statement run) when the
// changes name nothing of the ledger. Throws DbError.
std::optional<Ledger> followLedger(Database& db, const Ledger& shown, LedgerKind kind, const RecordChanges& changes);
// Replaces the whole work table with the ledger's lines, in one transaction. Throws DbError.
void writeWorkTable(Database& db, const Ledger& ledger);
// readLedger and writeWorkTable.
Ledger rebuildLedger(Database& db, qint32 customer, LedgerKind kind);

// The slip number of a payment line in the work table.
inline constexpr int kPaymentSlipNo = 99999;

}  // namespace tavro::slips

#pragma once
// One customer's account for the billing tests: customer 1 (山田太郎, opening balance 10,000)
// with invoiced slips (one not issued yet, one whose total is not the sum of its parts, one
// numbered 999995), an estimate, an unprinted slip and payments before, on and after slip
// days, stored out of date order; customer 2 (佐藤花子) has a payment no save of customer 1 may
// touch. Ledger of customer 1 (balance windows):
//   P 03/05 現金 3,000 → 7,000     S 101 16,500 → 23,500    S 102 25,100 → 48,600
//   P 04/10 振込 8,000 → 40,600    P 04/12 小切手 2,000 → 38,600
//   S 999995 1,100 → 39,700       P 04/30 手形 5,000 → 34,700
#include "customers/kokyaku.h"
#include "platform/formregistry.h"
#include "shell/globals.h"
#include "window_support.h"

namespace slips_test {

class BillingTest : public tavro::test::ProgramFolderTest {
protected:
    static constexpr qint64 kClosing = 34700;

    void SetUp() override {
        ProgramFolderTest::SetUp();
        tavro::Database& db = folder->db();
        db.execute(QStringLiteral("INSERT INTO 顧客マスター (顧客コード, 顧客名, 請求残高, 住所1) VALUES "
                                  "(1, '山田太郎', 10000, '東京都品川区1-2-3'), (2, '佐藤花子', NULL, '横浜市'), (3, '鈴木一郎', 0, '')"));
        db.execute(QStringLiteral("INSERT INTO 車両マスター (顧客コード, ID, 登録番号) VALUES (1, 1, '品川500あ1234')"));
        db.execute(QStringLiteral("INSERT INTO 自店マスター (自店名, 取引銀行, 銀行支店名, 口座種類, 口座番号) VALUES "
                                  "('ミルダ自動車', 'みどり銀行', '本店', '普通', '1234567')"));
        slip(101, 20260401, 10000, 5000, 0, 1500, 16500, 1, 2);
        slip(102, 20260410, 20000, 0, 3000, 2000, 25100, 0, 2);  // total unequal to its parts; not issued
        slip(103, 20260415, 5000, 0, 0, 500, 5500, 1, 1);        // printed as an estimate only
        slip(104, 20260420, 3000, 0, 0, 300, 3300, 0, QVariant());  // never printed
        slip(999995, 20260425, 1000, 0, 0, 100, 1100, 1, 2);
        // Stored out of date order: the ledger orders by date, the payment window keeps this order.
        payment(1, 20260430, 2, 5000);
        payment(1, 20260305, 0, 3000);
        payment(1, 20260412, 1, 2000);
        payment(1, 20260410, 3, 8000);
        payment(2, 20260401, 0, 7777);
    }
    void TearDown() override {
        tavro::unloadAllForms();
        g_KokyakuActive = 0;
        ProgramFolderTest::TearDown();
    }

    void slip(double no, qint32 date, qint64 labour, qint64 parts, qint64 fees, qint64 tax, qint64 total, int issued,
              const QVariant& kind, qint32 customer = 1) {
        folder->db().execute(
            QStringLiteral("INSERT INTO 請求合計マスター (伝票番号, 車両コード, 日付, 顧客コード, 工賃計, 部品計, 諸費用計, 請求小計, "
                           "請求消費税, 請求合計, 請求発行済フラグ, 伝票区分) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {no, date, customer, labour, parts, fees, labour + parts + fees, tax, total, issued, kind});
    }
    void payment(qint32 customer, qint32 date, int method, qint64 amount) {
        folder->db().execute(QStringLiteral("INSERT INTO 入金マスター VALUES (?, ?, ?, ?)"), {customer, date, method, amount});
    }
    // Makes a customer current as the customer windows do before opening a billing window.
    void current(qint32 code, const QString& name) {
        g_KokyakuCode = code;
        g_Kokyaku.顧客名 = name;
        g_KokyakuActive = 1;
    }
    // Stored payments of a customer in stored order: "date,method,amount".
    QStringList stored(qint32 customer) {
        QStringList out;
        tavro::Cursor c = folder->db().cursor(
            QStringLiteral("SELECT 日付, 支払方法, 入金額 FROM 入金マスター WHERE 顧客コード = ? ORDER BY rowid"), {customer});
        while (c.next()) out << QStringLiteral("%1,%2,%3").arg(c.text(0), c.text(1), c.text(2));
        return out;
    }
};

}  // namespace slips_test

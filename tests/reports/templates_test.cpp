// Every shipped report template: installed into the program folder, naming only columns its
// tables have, and the ledger, total invoice, gross-profit and mailing-label reports laid out
// from rows as their windows select them.
#include <QDir>

#include "platform/database.h"
#include "report_fixture.h"

using namespace reporttest;
using tavro::PrimRecord;

namespace {

// Columns of the tables and saved queries the reports read that the database file may not hold
// yet: the slip tables, the ledger work table and the inspection-due query.
const QHash<QString, QStringList> kColumns = {
    {"請求合計マスター",
     {"伝票番号", "車両コード", "日付", "顧客コード", "諸費用計", "工賃計", "部品計", "請求小計", "請求消費税",
      "請求合計", "原価工賃", "原価部品", "原価消費税", "作業名", "担当名", "作業担当名", "作業CD", "担当CD",
      "作業担当CD", "納車予定日", "走行距離", "入庫日", "請求発行済フラグ", "自賠責", "重量税", "車検代行料",
      "印紙代", "自動車税", "JAF", "任意保険", "伝票区分"}},
    {"請求明細マスター",
     {"伝票番号", "日付", "顧客コード", "作業CD", "作業名", "車両CD", "明細行", "工賃名", "工賃課税フラグ", "工賃",
      "部品数量", "部品単価", "部品金額", "部品名", "部品課税フラグ", "部品分類名", "工賃分類名", "工賃分類CD",
      "部品分類CD"}},
    {"ワーク明細マスター",
     {"行数", "伝票番号", "日付", "明細フラグ", "顧客コード", "諸費用計", "工賃計", "部品計", "請求小計",
      "請求消費税", "請求合計", "請求発行済フラグ", "繰越額", "登録番号"}},
    {"車検満了クエリー", {"車検満了日", "顧客名", "郵便番号", "住所1", "住所2", "登録番号"}},
};

const QStringList kShipped = {"mitumori.rpt", "seikyu.rpt",    "mitumori2.rpt", "seikyu2.rpt",
                              "SeikyuZan.rpt", "goukeisei.rpt", "arari.rpt",     "Mail.rpt"};

// Every "table.column" a template names: item values and conditions, links and their sources.
QStringList namesOf(const ReportTemplate& t) {
    QStringList out;
    for (const QList<Item>* items : {&t.header, &t.footer, &t.totals, &t.detailItems, &t.carryIn, &t.carryOut})
        for (const Item& it : *items) {
            for (const QString& f : it.fields) out << (f.startsWith(u'-') ? f.mid(1) : f);
            if (!it.whenField.isEmpty()) out << it.whenField;
        }
    for (const auto& [column, source] : t.linesLink) out << t.linesTable + u'.' + column << source;
    for (const Lookup& l : t.lookups)
        for (const auto& [column, source] : l.link) out << l.table + u'.' + column << source;
    for (const QString& o : t.order) out << t.table + u'.' + o;
    for (const QString& o : t.linesOrder) out << t.linesTable + u'.' + o;
    out.removeIf([](const QString& f) { return f.startsWith(u'#'); });
    return out;
}

class Templates : public tavro::test::ProgramFolderTest {
protected:
    ReportRenderer rendered(const QString& file, const Selection& selection) {
        ReportRenderer r(ReportTemplate::load(folder->file(file)), data);
        r.run(selection);
        return r;
    }
    // A ledger as the balance windows write it: opening balance 10,000 (customer 7), two
    // invoiced slips and a payment between them.
    void addLedger() {
        addShopAndCustomer(data);
        const QString w = QStringLiteral("ワーク明細マスター");
        data.addRow(w, {{"行数", 0}, {"伝票番号", 101}, {"日付", 20260401}, {"明細フラグ", 0}, {"顧客コード", 7},
                        {"工賃計", 15000}, {"部品計", 5000}, {"諸費用計", 0}, {"請求消費税", 2000},
                        {"請求合計", 22000}, {"請求発行済フラグ", 1}, {"繰越額", 32000}, {"登録番号", "品川500あ1234"}});
        data.addRow(w, {{"行数", 1}, {"伝票番号", 99999}, {"日付", 20260410}, {"明細フラグ", 1}, {"顧客コード", 7},
                        {"請求合計", 10000}, {"繰越額", 22000}, {"登録番号", ""}});
        data.addRow(w, {{"行数", 2}, {"伝票番号", 102}, {"日付", 20260415}, {"明細フラグ", 0}, {"顧客コード", 7},
                        {"工賃計", 5000}, {"部品計", 0}, {"諸費用計", 0}, {"請求消費税", 500}, {"請求合計", 5500},
                        {"請求発行済フラグ", 0}, {"繰越額", 27500}, {"登録番号", "品川500あ1234"}});
    }
    MemoryDataProvider data;
};

}  // namespace

TEST_F(Templates, AreInstalledAndNameOnlyColumnsTheirTablesHave) {
    tavro::Database& db = folder->db();
    for (const QString& file : kShipped) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFile::exists(folder->file(file)));
        const ReportTemplate t = ReportTemplate::load(folder->file(file));
        for (const QString& f : namesOf(t)) {
            const FieldName n = FieldName::parse(f);
            QStringList columns = db.columns(n.table);
            if (columns.isEmpty()) columns = kColumns.value(n.table);
            EXPECT_TRUE(columns.contains(n.column)) << f.toStdString();
        }
    }
    // A shop's calibrated form stays as the shop left it when the program folder is set up again.
    QFile form(folder->file(QStringLiteral("seikyu2.rpt")));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    QByteArray calibrated = form.readAll().replace("\"calibrate\": {\"x\": 0, \"y\": 0}", "\"calibrate\": {\"x\": 1.5, \"y\": -0.5}");
    form.close();
    ASSERT_TRUE(form.open(QIODevice::WriteOnly | QIODevice::Truncate));
    form.write(calibrated);
    form.close();
    EXPECT_TRUE(folder->setUpAgain());
    EXPECT_EQ(ReportTemplate::load(folder->file(QStringLiteral("seikyu2.rpt"))).calX, 1.5);

    // The shop's own form is the shop's file: none is shipped.
    EXPECT_FALSE(QFile::exists(folder->file(QStringLiteral("senyou.rpt"))));
    EXPECT_FALSE(QFile::exists(folder->file(QStringLiteral("Senyou.rpt"))));
}

TEST_F(Templates, LedgerAndTotalInvoiceShowSalesPaymentsAndTheRunningBalance) {
    addLedger();
    // The balance windows select the customer; the work table gives its lines.
    const Selection customer(QStringLiteral("顧客マスター.顧客コード"), QStringLiteral("="), 7);
    DrawnPages ledger(rendered(QStringLiteral("SeikyuZan.rpt"), customer));
    ASSERT_EQ(ledger.pages.size(), 1u);
    const QStringList l = ledger.texts(0);
    EXPECT_TRUE(textStarting(ledger.pages[0], QStringLiteral("山田太郎 ")));
    for (const char* s : {"10,000", "2026/04/01", "101", "入金", "22,000", "32,000", "27,500",
                          "売上合計", "入金合計", "請求残高"})
        EXPECT_TRUE(l.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(l.contains(QStringLiteral("99999")));  // a payment line shows no slip number
    EXPECT_EQ(l.count(QStringLiteral("27,500")), 3);      // balance of the last line, sales total, closing balance
    // The customer's postal address and name where the invoice prints them, for the same
    // window envelope.
    for (const char* s : {"〒100-0001", "東京都港区芝5-6", "芝ビル101"})
        EXPECT_TRUE(textStarting(ledger.pages[0], QString::fromUtf8(s))) << s;
    auto placeOf = [](const ReportTemplate& t, const QString& field) {
        for (const Item& it : t.header)
            if (it.fields == QStringList{field}) return QPointF(it.x, it.y);
        return QPointF(-1, -1);
    };
    const ReportTemplate statement = ReportTemplate::load(folder->file(QStringLiteral("SeikyuZan.rpt")));
    const ReportTemplate invoice = ReportTemplate::load(folder->file(QStringLiteral("seikyu.rpt")));
    for (const char* f : {"顧客マスター.郵便番号", "顧客マスター.住所1", "顧客マスター.住所2", "顧客マスター.顧客名"}) {
        EXPECT_EQ(placeOf(statement, QString::fromUtf8(f)), placeOf(invoice, QString::fromUtf8(f))) << f;
        EXPECT_NE(placeOf(statement, QString::fromUtf8(f)), QPointF(-1, -1)) << f;
    }

    DrawnPages total(rendered(QStringLiteral("goukeisei.rpt"), customer));
    ASSERT_EQ(total.pages.size(), 1u);
    const QStringList g = total.texts(0);
    for (const char* s : {"前回御請求額", "御入金額", "今回御買上額", "今回御請求額", "￥27,500－", "御入金", "みどり銀行 本店"})
        EXPECT_TRUE(g.contains(QString::fromUtf8(s))) << s;
}

TEST_F(Templates, GrossProfitListsSalesCostAndProfitOnLandscapePaper) {
    addShopAndCustomer(data);
    const QString h = QStringLiteral("請求合計マスター");
    data.addRow(h, {{"伝票番号", 5}, {"日付", 20260405}, {"顧客コード", 7}, {"工賃計", 20000}, {"原価工賃", 8000},
                    {"部品計", 10000}, {"原価部品", 6500}, {"請求消費税", 3000}, {"原価消費税", 1450}, {"伝票区分", 2}});
    data.addRow(h, {{"伝票番号", 6}, {"日付", 20260420}, {"顧客コード", 99}, {"工賃計", 1000}, {"部品計", 0},
                    {"請求消費税", 100}, {"伝票区分", 2}});  // its customer is gone; no costs typed
    data.addRow(h, {{"伝票番号", 7}, {"日付", 20260421}, {"顧客コード", 7}, {"工賃計", 999}, {"伝票区分", 1}});
    Selection period(h + QStringLiteral(".日付"), QStringLiteral("between"), QVariantList{20260401, 20260430});
    period.add(h + QStringLiteral(".伝票区分"), QStringLiteral("="), 2);
    ReportRenderer r = rendered(QStringLiteral("arari.rpt"), period);
    EXPECT_EQ(r.reportTemplate().orientation, 2);
    DrawnPages d(r);
    ASSERT_EQ(d.pages.size(), 1u);
    const QStringList t = d.texts(0);
    // Slip 5: sales 33,000, cost 15,950, profit 17,050; slip 6: 1,100, 0, 1,100; totals 34,100,
    // 15,950 and 18,150. The estimate-only slip 7 is not there.
    for (const char* s : {"33,000", "15,950", "17,050", "1,100", "34,100", "18,150", "山田太郎"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(t.contains(QStringLiteral("999")));
}

TEST_F(Templates, MailLabelsFillTwelveToASheetAcrossThenDown) {
    const QString q = QStringLiteral("車検満了クエリー");
    for (int i = 1; i <= 13; ++i)
        data.addRow(q, {{"車検満了日", 20260500 + i}, {"顧客名", QStringLiteral("顧客%1").arg(i)},
                        {"郵便番号", "105-0014"}, {"住所1", "東京都港区芝5-6"}, {"住所2", ""},
                        {"登録番号", "品川500あ1234"}});
    DrawnPages d(rendered(QStringLiteral("Mail.rpt"),
                          Selection(q + QStringLiteral(".車検満了日"), QStringLiteral("between"),
                                    QVariantList{20260501, 20260531})));
    ASSERT_EQ(d.pages.size(), 2u);
    const PrimRecord* first = textStarting(d.pages[0], QStringLiteral("顧客1 "));
    const PrimRecord* second = textStarting(d.pages[0], QStringLiteral("顧客2 "));
    const PrimRecord* third = textStarting(d.pages[0], QStringLiteral("顧客3 "));
    const PrimRecord* last = textStarting(d.pages[1], QStringLiteral("顧客13 "));
    ASSERT_TRUE(first && second && third && last);
    // The twelve-label sheet: two across 86.4 mm apart, six down 42.3 mm apart.
    EXPECT_NEAR(second->x - first->x, 86.4 * 56.7, 0.01);
    EXPECT_NEAR(third->y - first->y, 42.3 * 56.7, 0.01);
    EXPECT_EQ(last->x, first->x);
    EXPECT_EQ(last->y, first->y);
    EXPECT_TRUE(d.texts(0).contains(QStringLiteral("車検満了日　令和 8年 05月 01日")));
}

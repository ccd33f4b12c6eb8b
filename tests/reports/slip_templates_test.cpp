// The shipped slip templates: estimate and invoice on plain paper with frames, and the same
// fields alone for pre-printed forms, over the slip header and line tables.
#include <QDir>
#include <QJsonArray>

#include "platform/database.h"
#include "print/printer.h"
#include "print/printfixture.h"
#include "report_fixture.h"
#include "support/placecheck.h"
#include "reports/reportoutput.h"

using namespace reporttest;
using pdftext::pdfWords;
using pdftext::Word;
using tavro::PrimRecord;
using tavro::RecordingTarget;

namespace {

const QString kHead = QStringLiteral("請求合計マスター");
const QString kLine = QStringLiteral("請求明細マスター");

class SlipTemplates : public tavro::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        tavro::printer().usePdf(folder->file(QStringLiteral("printer.pdf")));
        addShopAndCustomer(data);
        // Another customer's vehicle with the same ID must not be printed.
        data.addRow(QStringLiteral("車両マスター"), {{"ID", 3}, {"顧客コード", 8}, {"車名", "他人の車"}});
        data.addTable(kLine);
    }
    void TearDown() override {
        tavro::printer().KillDoc();
        ProgramFolderTest::TearDown();
    }

    // A slip with the given number of lines; line 2 is a blank row.
    void addSlip(int no, int lines) {
        data.addRow(kHead, {{"伝票番号", no}, {"車両コード", 3}, {"日付", 20260401}, {"顧客コード", 7},
                            {"諸費用計", 48900}, {"工賃計", 15000}, {"部品計", 8000}, {"請求小計", 71900},
                            {"請求消費税", 2300}, {"請求合計", 74200}, {"作業名", "車検整備"}, {"担当名", "田中"},
                            {"作業担当名", "鈴木"}, {"納車予定日", 20260402}, {"走行距離", 45678},
                            {"入庫日", 20260330}, {"自賠責", 17650.0}, {"重量税", 24600.0},
                            {"車検代行料", 5250.0}, {"印紙代", 1400.0}, {"自動車税", 0.0}, {"JAF", 0.0},
                            {"任意保険", 0.0}, {"伝票区分", 2}});
        for (int i = 1; i <= lines; ++i) {
            const bool blank = i == 2;
            data.addRow(kLine, {{"伝票番号", no}, {"明細行", i}, {"顧客コード", 7},
                                {"工賃名", blank ? QStringLiteral(" ") : QStringLiteral("作業%1").arg(i)},
                                {"工賃課税フラグ", blank ? QVariant() : QVariant(1)},
                                {"工賃", blank ? 0.0 : 1000.0 * i}, {"部品数量", blank ? 0.0 : 1.5},
                                {"部品単価", blank ? 0.0 : 200.0}, {"部品金額", blank ? 0.0 : 300.0},
                                {"部品名", blank ? QStringLiteral(" ") : QStringLiteral("部品%1").arg(i)},
                                {"部品分類名", "原価は印刷しない"}});
        }
    }

    ReportRenderer rendered(const QString& file, int no) {
        ReportRenderer r(ReportTemplate::load(folder->file(file)), data);
        r.run(Selection(kHead + QStringLiteral(".伝票番号"), QStringLiteral("="), no));
        return r;
    }

    // Slip no of the template printed on one page and read back: every text inside the paper and
    // apart from the others, none across a rule the page draws; all its words in the order the
    // reader gives them (the lines of one text after each other). The PDF is kept
    // under the given name where TAVRO_KEEP_PRINT_OUTPUT names a folder.
    QString printedInPlace(const QString& file, int no, const QString& keptAs) {
        const ReportRenderer r = rendered(file, no);
        DrawnPages drawn(r);
        const QString pdf = folder->file(file + QStringLiteral(".pdf"));
        tavro::printer().usePdf(pdf);
        EXPECT_TRUE(tavro::reports::printPages(r, tavro::printer()));
        if (qEnvironmentVariableIsSet("TAVRO_KEEP_PRINT_OUTPUT"))
            QFile::copy(pdf, qEnvironmentVariable("TAVRO_KEEP_PRINT_OUTPUT") + u'/' + keptAs + QStringLiteral(".pdf"));
        const auto pages = tavro::test::pdfPages(pdf);
        EXPECT_EQ(pages.size(), 1u);
        if (pages.size() != 1) return {};
        tavro::test::expectTextsInPlace(pages[0], {210, 297}, tavro::test::rulesOf(drawn.pages[0].records()));
        QString text;
        for (const tavro::test::Word& w : pages[0]) text += w.text;
        return text;
    }

    MemoryDataProvider data;
};

}  // namespace

TEST_F(SlipTemplates, EstimateAndInvoicePrintTheirFieldsAtTheTemplatePositions) {
    ASSERT_TRUE(haveTool(QStringLiteral("pdftotext"))) << "poppler-utils missing: scripts/setup-deps installs it";
    addSlip(12, 4);
    for (const QString& file : {QStringLiteral("mitumori.rpt"), QStringLiteral("seikyu.rpt")}) {
        SCOPED_TRACE(file.toStdString());
        const QString pdf = folder->file(file + QStringLiteral(".pdf"));
        const ReportResult r = runReport({file, Selection(kHead + QStringLiteral(".伝票番号"), QStringLiteral("="), 12)},
                                         data, Output::Pdf, pdf);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.pages, 1);
        EXPECT_EQ(pdfPages(pdf), 1);
        const QSizeF a4 = pdfPageSize(pdf);
        EXPECT_NEAR(a4.width() * kMmPerPt, 210, 0.5);
        EXPECT_NEAR(a4.height() * kMmPerPt, 297, 0.5);

        // Each field's first word sits at the item's corner, as the template places it.
        const ReportTemplate t = ReportTemplate::load(folder->file(file));
        const auto words = pdfWords(pdf);
        auto itemOf = [&](const QList<Item>& items, const QString& field) {
            for (const Item& it : items)
                if (it.fields == QStringList{field}) return it;
            ADD_FAILURE() << "no item " << field.toStdString();
            return Item();
        };
        const struct {
            const QList<Item>* section;
            QString field, word;
        } expects[] = {
            {&t.header, "顧客マスター.顧客名", "山田太郎"},
            {&t.header, "顧客マスター.住所1", "東京都港区芝5-6"},
            {&t.header, "自店マスター.自店名", "ミルダ"},
            {&t.header, "自店マスター.口座名義", "口座名義"},
            {&t.header, "車両マスター.車名", "プリウス"},
            {&t.header, "車両マスター.登録番号", "品川500あ1234"},
            {&t.header, "車両マスター.車台番号", "ZVW30-1234567"},
            {&t.header, "車両マスター.初年度登録日", "令和"},
            {&t.header, "請求合計マスター.作業名", "車検整備"},
            {&t.header, "請求合計マスター.作業担当名", "鈴木"},
        };
        for (const auto& e : expects) {
            const Item it = itemOf(*e.section, e.field);
            bool found = false;
            for (const Word& w : words)
                found = found || (w.text.startsWith(e.word) && std::abs(w.xMinMm - it.x) < 0.4 &&
                                  std::abs(w.yMinMm - it.y) < 0.4);
            EXPECT_TRUE(found) << e.field.toStdString() << " at " << it.x << ", " << it.y;
        }
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Era dates, the mileage, the lines with their tax kind, and the seven statutory costs by name.
        for (const char* s : {"令和 1年 05月", "令和 9年 03月 15日", "45,678 km", "作業1", "作業4", "部品3", "1.5", "外税",
                              "自賠責保険料", "17,650", "自動車重量税", "24,600", "車検代行料", "5,250", "印紙代",
                              "1,400", "自動車税", "JAF", "任意保険料", "48,900", "74,200", "みどり銀行 本店"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
        EXPECT_FALSE(text.contains(QStringLiteral("他人の車")));
        EXPECT_FALSE(text.contains(QStringLiteral("原価")));  // the cost never reaches the customer
        EXPECT_TRUE(text.contains(file == QStringLiteral("mitumori.rpt") ? QStringLiteral("御見積金額")
                                                                         : QStringLiteral("御請求金額")));
    }
}

// Work and parts names and amounts longer than their columns: every text inside its column and
// the paper, none over another (read back from the PDF against the rules the page draws); the
// names whole, not cut at their byte widths.
TEST_F(SlipTemplates, LongNamesStayWholeInTheirColumns) {
    if (!haveTool(QStringLiteral("pdftotext"))) GTEST_SKIP() << "poppler-utils missing";
    addSlip(14, 2);
    const QString work = QStringLiteral("エンジンオイル交換（０Ｗ－２０全合成油４Ｌ）及びオイルエレメント交換作業");
    const QString part = QStringLiteral("純正オイルフィルター（トヨタ純正品番９０９１５相当品）");
    data.addRow(kLine, {{"伝票番号", 14}, {"明細行", 3}, {"顧客コード", 7}, {"工賃名", work}, {"工賃課税フラグ", 1},
                        {"工賃", 123456789.0}, {"部品数量", 12.5}, {"部品単価", 1234567.0}, {"部品金額", 15432087.0},
                        {"部品名", part}});
    for (const QString& file : {QStringLiteral("mitumori.rpt"), QStringLiteral("seikyu.rpt")}) {
        SCOPED_TRACE(file.toStdString());
        const QString text = printedInPlace(file, 14, file);
        EXPECT_TRUE(text.contains(work)) << text.toStdString();
        EXPECT_TRUE(text.contains(part));
    }
}

// The customer, the shop and the vehicle with long real values: every header text whole and in
// its place, on the estimate and the invoice, plain and pre-printed.
TEST_F(SlipTemplates, LongHeaderValuesStayWholeInTheirPlaces) {
    if (!haveTool(QStringLiteral("pdftotext"))) GTEST_SKIP() << "poppler-utils missing";
    const QStringList values = {
        QStringLiteral("株式会社ヤマダオートサービス神奈川横浜港北支店"), QStringLiteral("神奈川県横浜市港北区新横浜三丁目19番5号"),
        QStringLiteral("新横浜平和ビル2階サンハイツ401号室"), QStringLiteral("有限会社 平和自動車整備工場 横浜港北サービスセンター"),
        QStringLiteral("東京都世田谷区三軒茶屋二丁目11番22号"), QStringLiteral("ﾕｳｹﾞﾝｶﾞｲｼｬ ﾍｲﾜｼﾞﾄﾞｳｼｬｾｲﾋﾞｺｳｼﾞｮｳ"),
        QStringLiteral("トヨタ カローラツーリング ハイブリッド"), QStringLiteral("ZRE212-6000001")};
    data.clear();
    data.addRow(QStringLiteral("自店マスター"),
                {{"自店名", values[3]}, {"代表者名", "佐藤一郎"}, {"郵便番号", "222-0033"}, {"住所1", values[4]},
                 {"住所2", "キャロットタワー25階"}, {"電話番号", "045-123-4567"}, {"FAX番号", "045-123-4568"},
                 {"取引銀行", "横浜みなとみらい銀行"}, {"銀行支店名", "新横浜駅前支店"}, {"口座種類", "普通預金"},
                 {"口座番号", "1234567"}, {"口座名義", values[5]}});
    data.addRow(QStringLiteral("顧客マスター"), {{"顧客コード", 7}, {"顧客名", values[0]}, {"郵便番号", "222-0033"},
                                                {"住所1", values[1]}, {"住所2", values[2]}, {"電話番号", "045-123-4567"}});
    data.addRow(QStringLiteral("車両マスター"), {{"ID", 3}, {"顧客コード", 7}, {"車名", values[6]},
                                                {"登録番号", "横浜 300 あ 12-34"}, {"車台番号", values[7]},
                                                {"初年度登録日", 20190500}, {"車検満了日", 20270315}});
    data.addTable(kLine);
    addSlip(15, 1);
    for (const QString& file : {QStringLiteral("mitumori.rpt"), QStringLiteral("seikyu.rpt"), QStringLiteral("mitumori2.rpt"),
                                QStringLiteral("seikyu2.rpt")}) {
        SCOPED_TRACE(file.toStdString());
        const QString text = printedInPlace(file, 15, QStringLiteral("long header ") + file);
        for (const QString& v : values) EXPECT_TRUE(text.contains(tavro::test::withoutBlanks(v))) << v.toStdString();
    }
}

TEST_F(SlipTemplates, ALongSlipCarriesItsTotalsOntoTheNextPage) {
    addSlip(30, 25);  // 20 line slots a page: 19 lines and the carried total, then the rest
    DrawnPages d(rendered(QStringLiteral("seikyu.rpt"), 30));
    ASSERT_EQ(d.pages.size(), 2u);
    const QStringList t1 = d.texts(0), t2 = d.texts(1);
    // Lines 1..19 on page 1 (line 2 blank): labour 1000 × (1 + 3 + 4 + ... + 19) = 188,000.
    EXPECT_TRUE(t1.contains(QStringLiteral("作業19")));
    EXPECT_FALSE(t1.contains(QStringLiteral("作業20")));
    EXPECT_TRUE(t1.contains(QStringLiteral("次頁へ繰越")));
    EXPECT_TRUE(t1.contains(QStringLiteral("188,000")));
    EXPECT_TRUE(t1.contains(QStringLiteral("5,400")));  // parts: 18 lines × 300
    EXPECT_FALSE(t1.contains(QStringLiteral("合計金額(税込)")));
    EXPECT_FALSE(t1.contains(QStringLiteral("自賠責保険料")));
    EXPECT_TRUE(t2.contains(QStringLiteral("前頁より繰越")));
    EXPECT_TRUE(t2.contains(QStringLiteral("188,000")));
    EXPECT_TRUE(t2.contains(QStringLiteral("作業25")));
    EXPECT_TRUE(t2.contains(QStringLiteral("合計金額(税込)")));
    EXPECT_TRUE(t2.contains(QStringLiteral("自賠責保険料")));
    EXPECT_TRUE(t2.contains(QStringLiteral("2 / 2 頁")));
    // Every line keeps its place: line 20 in the slot after the brought-forward one.
    const PrimRecord* in = textRecord(d.pages[1], QStringLiteral("前頁より繰越"));
    const PrimRecord* l20 = textRecord(d.pages[1], QStringLiteral("作業20"));
    ASSERT_TRUE(in && l20);
    EXPECT_NEAR(l20->y - in->y, 6 * 56.7, 0.01);
}

TEST_F(SlipTemplates, PreprintedFormsPrintTheSameFieldsWithoutFramesAndFollowTheirCalibration) {
    addSlip(5, 3);
    for (const QString& kind : {QStringLiteral("mitumori"), QStringLiteral("seikyu")}) {
        RecordingTarget plain, form;
        rendered(kind + QStringLiteral(".rpt"), 5).drawPage(0, plain);
        rendered(kind + QStringLiteral("2.rpt"), 5).drawPage(0, form);
        int frames = 0;
        for (const PrimRecord& rec : form.records()) frames += rec.kind != PrimRecord::Text;
        EXPECT_EQ(frames, 0);
        // Every value of the pre-printed form stands where the plain paper has it.
        for (const PrimRecord& rec : form.records()) {
            bool same = false;
            for (const PrimRecord& p : plain.records())
                same = same || (p.kind == PrimRecord::Text && p.text == rec.text && p.x == rec.x && p.y == rec.y);
            EXPECT_TRUE(same) << rec.text.toStdString();
        }
        EXPECT_FALSE(texts(form).contains(QStringLiteral("自賠責保険料")));  // captions are on the form
        EXPECT_TRUE(texts(form).contains(QStringLiteral("17,650")));

        // The shop's calibration moves everything.
        QFile f(folder->file(kind + QStringLiteral("2.rpt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject j = QJsonDocument::fromJson(f.readAll()).object();
        j[QStringLiteral("calibrate")] = QJsonObject{{QStringLiteral("x"), 1.5}, {QStringLiteral("y"), -2}};
        ReportRenderer moved(ReportTemplate::fromJson(j, QStringLiteral("x.rpt")), data);
        moved.run(Selection(kHead + QStringLiteral(".伝票番号"), QStringLiteral("="), 5));
        RecordingTarget m;
        moved.drawPage(0, m);
        ASSERT_EQ(m.records().size(), form.records().size());
        for (size_t i = 0; i < m.records().size(); ++i) {
            EXPECT_NEAR(m.records()[i].x - form.records()[i].x, 1.5 * 56.7, 0.01);
            EXPECT_NEAR(m.records()[i].y - form.records()[i].y, -2 * 56.7, 0.01);
        }
    }
}

TEST_F(SlipTemplates, AnInvoiceStoredInTheDatabasePrintsFromItsTables) {
    ASSERT_TRUE(haveTool(QStringLiteral("pdftotext"))) << "poppler-utils missing: scripts/setup-deps installs it";
    tavro::Database& db = folder->db();
    // Every row as the memory provider above holds it, written to the program folder's tables.
    auto store = [&](const QString& table, const QList<Condition>& where = {}) {
        for (const Row& row : data.rows(table, where, {})) {
            tavro::Recordset rs = db.table(table);
            rs.addNew();
            for (auto it = row.begin(); it != row.end(); ++it) rs.setValue(it.key(), it.value());
            rs.update();
        }
    };
    addSlip(12, 4);
    for (const QString table : {"自店マスター", "顧客マスター", "車両マスター"})
        db.execute(QStringLiteral("DELETE FROM ") + tavro::quoteName(table));
    store(QStringLiteral("自店マスター"));
    store(QStringLiteral("顧客マスター"));
    // A vehicle ID is unique over all customers in the database: customer 7's vehicle only.
    store(QStringLiteral("車両マスター"), {Condition{QStringLiteral("車両マスター.顧客コード"), QStringLiteral("="), {7}}});
    store(kHead);
    store(kLine);
    const QString pdf = folder->file(QStringLiteral("db.pdf"));
    const ReportResult r =
        runReport({QStringLiteral("seikyu.rpt"), Selection(kHead + QStringLiteral(".伝票番号"), QStringLiteral("="), 12)},
                  Output::Pdf, pdf);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* s : {"山田太郎", "ミルダ自動車", "プリウス", "ZVW30-1234567", "作業1", "部品4", "4,000", "外税",
                          "17,650", "74,200", "令和 8年 04月 01日"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
}

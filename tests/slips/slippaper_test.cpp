// Slips whose money a customer can check by hand: lines typed, cut and pasted in the slip
// editor, saved, opened again and printed as an invoice, with the amounts worked out by hand
// at 8 % and at 10 %; and the lines of the 8 % slip copied into a slip at 10 %.
#include "editor_support.h"
#include "window_support.h"

#include "common/vbvalue.h"
#include "platform/formregistry.h"
#include "print/printer.h"
#include "reports/reportoutput.h"
#include "slips/frmseibidenpyou.h"
#include "slips/injiwindow.h"
#include "slips/linecopy.h"
#include "slips/shopmastereditor.h"
#include "slips/slipwindows.h"
#include "support/pdfpages.h"
#include "support/stubwindows.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using slips_test::chooseTaxKind;
using slips_test::typeCell;
using tavro::test::whenModal;
namespace lc = tavro::slips::linecol;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A line as the clerk types it: names, tax kind, then quantity and unit price or the amounts.
struct Typed {
    const char *work, *parts, *kind, *quantity, *price, *labour, *partsAmount;
};

// A slip: its rate and lines, what the clerk does to them after typing, and the figures worked
// out by hand.
struct SlipCase {
    const char* what;
    int rate;
    std::vector<Typed> lines;
    std::function<void(tavro::slips::SlipLineGrid*)> edits;
    QStringList money;   // per line: 工賃金額, 部品金額, 消費税, 合計金額 as whole yen
    QStringList totals;  // 工賃計, 部品計, 小計, 消費税, 合計 as the labels show them
    std::vector<QStringList> paper;  // the words of each printed line, left to right
    QStringList paperTotals;         // 工賃合計, 部品合計, うち内税, 消費税, 合計金額 as printed
};

// Runs one of the grid's row commands as the clerk does, on the block r1,c1 .. r2,c2.
void rowCommand(tavro::slips::SlipLineGrid* g, int command, int r1, int c1, int r2, int c2) {
    g->select(r1, c1, r2, c2);
    g->SSPanel2->Command4[size_t(command)]->click();
}
enum { Cut = 2, Copy = 3, Paste = 4 };

const SlipCase kSlips[] = {
    {"10 %: an amount cut from a labour line, another pasted into a parts line",
     10,
     {{"エンジンオイル交換", "", "外税", "", "", "1980", ""},
      {"", "バッテリー", "外税", "", "", "", "1000"},
      {"", "ワイパー", "内税", "2", "1650", "", ""}},
     [](tavro::slips::SlipLineGrid* g) {
         rowCommand(g, Cut, 1, lc::Labour, 1, lc::Labour);
         QApplication::clipboard()->setText(QStringLiteral("5000"));
         rowCommand(g, Paste, 2, lc::Parts, 2, lc::Parts);
     },
     // 1,980 gone; 5,000 + 500; 3,300 tax included: 300 inside, 3,000 net.
     {"0", "0", "0", "0", "0", "5000", "500", "5500", "0", "3000", "300", "3300"},
     {"", "8,000", "8,000", "800", "8,800"},
     {{"1", "エンジンオイル交換", "外税"},
      {"2", "バッテリー", "5,000", "外税"},
      {"3", "ワイパー", "2", "1,650", "3,300", "内税"}},
     {"0", "8,000", "300)", "800", "8,800"}},
    {"8 %: a line cut whole and pasted back, another copied onto a new row",
     8,
     {{"洗車", "", "内税", "", "", "1001", ""},
      {"点検", "", "外税", "", "", "8000", ""},
      {"", "ブレーキパッド", "内税", "1", "4320", "", ""},
      {"検査手数料", "", "非課税", "", "", "1800", ""},
      {"タイヤ交換", "タイヤ", "内税", "4", "10800", "2160", ""}},
     [](tavro::slips::SlipLineGrid* g) {
         rowCommand(g, Cut, 2, lc::WorkName, 2, lc::Kind);
         rowCommand(g, Paste, 2, lc::WorkName, 2, lc::WorkName);
         rowCommand(g, Copy, 1, lc::WorkName, 1, lc::Kind);
         g->addItem(QStringLiteral(" "));
         rowCommand(g, Paste, 6, lc::WorkName, 6, lc::WorkName);
     },
     // 1,001 holds 74; 8,000 + 640; 4,320 holds 320; 1,800 untaxed; 2,160 holds 160 and 43,200
     // holds 3,200 (each amount split once).
     {"927", "0", "74", "1001", "8000", "0", "640", "8640", "0", "4000", "320", "4320", "1800", "0", "0", "1800",
      "2000", "40000", "3360", "45360", "927", "0", "74", "1001"},
     {"13,654", "44,000", "57,654", "4,468", "62,122"},
     {{"1", "洗車", "1,001", "内税"},
      {"2", "点検", "8,000", "外税"},
      {"3", "ブレーキパッド", "1", "4,320", "4,320", "内税"},
      {"4", "検査手数料", "1,800", "非課税"},
      {"5", "タイヤ交換", "2,160", "タイヤ", "4", "10,800", "43,200", "内税"},
      {"6", "洗車", "1,001", "内税"}},
     {"13,654", "44,000", "3,828)", "4,468", "62,122"}},
    {"10 %: a 内税 line whose labour and parts hold the same net amount",
     10,
     {{"工賃", "部品", "内税", "1", "1017", "1018", ""}},
     [](tavro::slips::SlipLineGrid*) {},
     // 1,018 holds 93 and 1,017 holds 92: 925 net each; each prints as typed.
     {"925", "925", "185", "2035"},
     {"925", "925", "1,850", "185", "2,035"},
     {{"1", "工賃", "1,018", "部品", "1", "1,017", "1,017", "内税"}},
     {"925", "925", "185)", "185", "2,035"}},
    {"10 %: a labour item of 1,100 transferred over a 内税 parts line of 2 × 1,650, the quantity typed again",
     10,
     {{"", "ワイパー", "内税", "2", "1650", "", ""}},
     [](tavro::slips::SlipLineGrid* g) {
         tavro::slips::transferToSlip(*g, tavro::shopmaster::Kind::Labour, {{u("交換"), u("1100"), u("内税")}}, 1,
                                      false);
         typeCell(g, 1, lc::Quantity, u("2"));
     },
     // The parts keep their 2 × 1,650 = 3,300 (300 inside); the labour 1,100 holds 100.
     {"1000", "3000", "400", "4400"},
     {"1,000", "3,000", "4,000", "400", "4,400"},
     {{"1", "交換", "1,100", "ワイパー", "2", "1,650", "3,300", "内税"}},
     {"1,000", "3,000", "400)", "400", "4,400"}},
};

class SlipPaperTest : public slips_test::SlipEditorWindowTest {
protected:
    void SetUp() override {
        SlipEditorWindowTest::SetUp();
        if (!tavro::test::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
        tavro::printer().usePdf(pdf());
        openEditor();
    }
    void TearDown() override {
        tavro::printer().KillDoc();
        SlipEditorWindowTest::TearDown();
    }
    QString pdf() const { return folder->file(QStringLiteral("printed.pdf")); }

    void typeLines(const std::vector<Typed>& lines) {
        tavro::slips::SlipLineGrid* g = editor->vsFGrid;
        QApplication::setActiveWindow(editor);
        g->setFocus();
        for (int r = 1; r <= int(lines.size()); ++r) {
            const Typed& l = lines[size_t(r - 1)];
            if (r >= g->rows()) g->addItem(QStringLiteral(" "));
            if (*l.work) typeCell(g, r, lc::WorkName, u(l.work));
            if (*l.parts) typeCell(g, r, lc::PartsName, u(l.parts));
            chooseTaxKind(g, r, u(l.kind));
            if (*l.labour) typeCell(g, r, lc::Labour, u(l.labour));
            if (*l.quantity) typeCell(g, r, lc::Quantity, u(l.quantity));
            if (*l.price) typeCell(g, r, lc::UnitPrice, u(l.price));
            if (*l.partsAmount) typeCell(g, r, lc::Parts, u(l.partsAmount));
        }
    }
    QStringList money() const {
        QStringList out;
        const tavro::slips::SlipLineGrid* g = editor->vsFGrid;
        for (int r = 1; r < g->rows(); ++r)
            for (int c : {lc::Labour, lc::Parts, lc::Tax, lc::Total})
                out << QString::number(tavro::money::round(tavro::slips::cellValue(*g, r, c)));
        return out;
    }
    QStringList totals() const {
        return {editor->KotinKei->text(), editor->BuhinKei->text(), editor->Syokei->text(), editor->Syohi->text(),
                editor->Gokei->text()};
    }
    // The stored header: 工賃計, 部品計, 請求小計, 請求消費税, 請求合計.
    QList<qint64> header(int slip) {
        QList<qint64> out;
        for (const char* c : {"工賃計", "部品計", "請求小計", "請求消費税", "請求合計"})
            out << folder->db().scalar(u("SELECT %1 FROM 請求合計マスター WHERE 伝票番号 = ?").arg(u(c)), {slip}).toLongLong();
        return out;
    }
    void reopen(int slip) {
        editor->Command17->click();
        editor->vsFGrid->ps_明細GridInit();
        editor->Cmb_Denban->setText(QString::number(slip));
        editor->ps_伝票Get();
    }
    void printInvoice() {
        whenModal<InjiWIndow>([](InjiWIndow* w) {
            whenModal<tavro::reports::ReportPreview>([](tavro::reports::ReportPreview* p) { p->printButton()->click(); });
            w->Command2->click();
        });
        editor->Command13->click();
    }
    // The words of a printed line slot (6 mm high from 122 mm), left to right.
    static QStringList slotWords(const tavro::test::Page& page, int line) {
        std::vector<tavro::test::Word> in;
        const double top = 122 + 6 * (line - 1);
        for (const auto& w : page)
            if (w.cy() > top && w.cy() < top + 6 && w.x0 < 200) in.push_back(w);
        std::sort(in.begin(), in.end(), [](const auto& a, const auto& b) { return a.x0 < b.x0; });
        QStringList out;
        for (const auto& w : in) out << w.text;
        return out;
    }
    // The words of the totals box on the row of a caption, right of the caption.
    static QStringList totalsRow(const tavro::test::Page& page, const QString& caption) {
        const tavro::test::Word* c = tavro::test::find(page, caption);
        if (!c) return {QStringLiteral("no ") + caption};
        std::vector<tavro::test::Word> in;
        for (const auto& w : page)
            if (std::abs(w.cy() - c->cy()) < 1.5 && w.x0 > c->x1) in.push_back(w);
        std::sort(in.begin(), in.end(), [](const auto& a, const auto& b) { return a.x0 < b.x0; });
        QStringList out;
        for (const auto& w : in) out << w.text;
        return out;
    }

};

TEST_F(SlipPaperTest, TypedCutPastedSavedReopenedAndPrintedSlipsAddUpByHand) {
    int number = 1;
    for (const SlipCase& c : kSlips) {
        SCOPED_TRACE(c.what);
        g_TaxRate = qint16(c.rate);
        editor->Command17->click();
        editor->KokyakuCode->setText(QStringLiteral("7"));
        editor->Cmb_Denban->setText(QString::number(number));
        typeLines(c.lines);
        c.edits(editor->vsFGrid);
        EXPECT_EQ(money(), c.money);
        EXPECT_EQ(totals(), c.totals);

        // Saved, the header is the working-out of the lines: 小計 + 消費税 = 合計.
        ASSERT_TRUE(editor->pf_伝票Add());
        const QList<qint64> stored = header(number);
        EXPECT_EQ(stored[2] + stored[3], stored[4]);
        QStringList shown;
        for (qint64 v : stored) shown << (v ? tavro::formatNumber(v, QStringLiteral("###,###,###")) : QString());
        EXPECT_EQ(shown, c.totals);

        // Opened again, every line and total is as it was; saved and printed from there.
        reopen(number);
        EXPECT_EQ(money(), c.money);
        EXPECT_EQ(totals(), c.totals);
        printInvoice();
        EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
        EXPECT_EQ(header(number), stored);

        // On paper each line reads as typed, 内税 lines tax included, and the totals say so.
        const auto pages = tavro::test::pdfPages(pdf());
        ASSERT_EQ(pages.size(), 1u);
        for (int line = 1; line <= int(c.paper.size()); ++line)
            EXPECT_EQ(slotWords(pages[0], line), c.paper[size_t(line - 1)]) << "line " << line;
        EXPECT_EQ(slotWords(pages[0], int(c.paper.size()) + 1), QStringList());
        const QStringList& t = c.paperTotals;
        EXPECT_EQ(totalsRow(pages[0], u("工賃合計(税抜)")), QStringList{t[0]});
        EXPECT_EQ(totalsRow(pages[0], u("部品合計(税抜)")), QStringList{t[1]});
        EXPECT_EQ(totalsRow(pages[0], u("消費税")), (QStringList{u("(うち内税"), t[2], t[3]}));
        EXPECT_EQ(totalsRow(pages[0], u("合計金額(税込)")), QStringList{t[4]});
        ++number;
    }
}

// A 内税 line prints each amount as its customer typed it: from the labour's share of the tax
// stored with the line, or for a line of older data from its parts quantity × unit price.
TEST(SlipPaperData, TaxIncludedLinesPrintTheirAmountsAsTyped) {
    const qint16 savedRate = g_TaxRate;
    g_TaxRate = 10;
    tavro::reports::MemoryDataProvider stored;
    auto line = [&](int no, QVariant labourTax, QVariant quantity, QVariant price) {
        stored.addRow(u("請求明細マスター"), {{u("明細行"), no}, {u("工賃課税フラグ"), 2}, {u("工賃名"), u("工賃")},
                                            {u("工賃"), 925}, {u("部品名"), u("部品")}, {u("部品金額"), 925},
                                            {u("部品数量"), quantity}, {u("部品単価"), price}, {u("消費税額"), 185},
                                            {u("合計金額"), 2035}, {u("工賃消費税額"), labourTax}});
    };
    line(1, 93, 1, 1017);                 // saved here: labour 1,018, parts 1,017
    line(2, 92, QVariant(), QVariant());  // saved here: labour 1,017, parts 1,018
    line(3, QVariant(), 1, 1017);         // older data: the parts were 1 × 1,017
    tavro::slips::SlipPaperData paper(stored);
    QStringList printed;
    for (const auto& r : paper.rows(u("請求明細マスター"), {}, {}))
        printed << QStringLiteral("%1/%2/%3").arg(r.value(u("工賃")).toLongLong()).arg(r.value(u("部品金額")).toLongLong())
                       .arg(r.value(u("消費税額")).toLongLong());
    EXPECT_EQ(printed, (QStringList{"1018/1017/185", "1017/1018/185", "1018/1017/185"}));
    g_TaxRate = savedRate;
}

TEST_F(SlipPaperTest, LinesCopiedFromAnEightPercentSlipAreWorkedOutAtTenPercent) {
    const SlipCase& eight = kSlips[1];
    g_TaxRate = 8;
    editor->Command17->click();
    editor->KokyakuCode->setText(QStringLiteral("7"));
    editor->Cmb_Denban->setText(QStringLiteral("1"));
    typeLines(eight.lines);
    ASSERT_TRUE(editor->pf_伝票Add());

    g_TaxRate = 10;
    editor->Command17->click();
    editor->KokyakuCode->setText(QStringLiteral("7"));
    editor->vsFGrid->setRow(1);
    whenModal<frm顧客見積項目参照>([](frm顧客見積項目参照* d) {
        for (QTreeWidgetItemIterator it(d->tvTreeView); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString().startsWith(QStringLiteral("DEN000001_"))) d->chooseNode(*it);
        for (int r = 1; r < d->vsFGrid->rows(); ++r) d->vsFGrid->setCellChecked(r, 0, tavro::Grid::Checked);
        d->Command7->click();
    });
    editor->Command9->click();
    // Tax-included amounts stay what the customer paid and hold 10 % now (4,320: 393 inside,
    // where 8 % held 320); the added tax is 10 %.
    EXPECT_EQ(money(), (QStringList{"910", "0", "91", "1001", "8000", "0", "800", "8800", "0", "3927", "393", "4320",
                                    "1800", "0", "0", "1800", "1964", "39273", "4123", "45360", "0", "0", "0", "0"}));
    EXPECT_EQ(totals(), (QStringList{"12,674", "43,200", "55,874", "5,407", "61,281"}));
    editor->Cmb_Denban->setText(QStringLiteral("2"));
    ASSERT_TRUE(editor->pf_伝票Add());
    const QList<qint64> stored = header(2);
    EXPECT_EQ(stored, (QList<qint64>{12674, 43200, 55874, 5407, 61281}));
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
}

}  // namespace

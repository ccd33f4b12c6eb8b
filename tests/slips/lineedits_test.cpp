// Every way a slip line is written in the slip editor works out only the amounts it wrote, from
// the amounts as typed: typing, the labour and parts masters' transfers onto lines that already
// hold 外税 and 内税 amounts, a paste, an earlier slip's line and a tax kind chosen and taken
// back. Each line is checked against its working-out by hand at 10 %.
#include "editor_support.h"

#include "slips/linecopy.h"
#include "slips/shopmastereditor.h"
#include "support/stubwindows.h"

#include <QClipboard>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

using slips_test::chooseTaxKind;
using slips_test::typeCell;
using tavro::test::whenModal;
namespace lc = tavro::slips::linecol;
namespace sm = tavro::shopmaster;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class LineEditsTest : public slips_test::SlipEditorWindowTest {
public:
    void SetUp() override {
        SlipEditorWindowTest::SetUp();
        g_TaxRate = 10;
        // An earlier slip: a 内税 line of labour 1,018 and parts 1 × 1,017 (each 925 net, 93 and
        // 92 inside) as saved here, the same line as older data saved it (no labour share of
        // its tax), and a 外税 labour line.
        auto& db = folder->db();
        db.execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード, 日付) VALUES (90, 7, 20260101)");
        const char* line = "INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 明細行, 工賃名, 工賃課税フラグ, 工賃, 部品名, "
                           "部品課税フラグ, 部品金額, 部品数量, 部品単価, 消費税額, 合計金額, 工賃消費税額) "
                           "VALUES (90, 7, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        db.execute(line, {1, u("工賃"), 2, 925, u("部品"), 2, 925, 1, 1017, 185, 2035, 93});
        db.execute(line, {2, u("工賃"), 2, 925, u("部品"), 2, 925, 1, 1017, 185, 2035, QVariant()});
        db.execute(line, {3, u("点検"), 1, 1000, u(" "), QVariant(), 0, 0, 0, 100, 1100, 100});
        g = openEditor()->vsFGrid;
    }

    // What the clerk does to row 1.
    void type(int col, const char* text) { typeCell(g, 1, col, u(text)); }
    void kind(const char* k) { chooseTaxKind(g, 1, u(k)); }
    void labourTransfer(const char* price, const char* k) {
        tavro::slips::transferToSlip(*g, sm::Kind::Labour, {{u("作業"), u(price), u(k)}}, 1, false);
    }
    void partsTransfer(const char* price, const char* k) {
        tavro::slips::transferToSlip(*g, sm::Kind::Parts, {{u("部品"), u(price), u(k)}}, 1, false);
    }
    void paste(int row, int col, const QString& text) {
        QApplication::clipboard()->setText(text);
        g->select(row, col, row, col);
        g->SSPanel2->Command4[4]->click();
    }
    // "置換え転記" of one line of the earlier slip onto row 1.
    void copyEarlier(int line) {
        g->setRow(1);
        whenModal<frm顧客見積項目参照>([line](frm顧客見積項目参照* d) {
            for (QTreeWidgetItemIterator it(d->tvTreeView); *it; ++it)
                if ((*it)->data(0, Qt::UserRole).toString().startsWith(QStringLiteral("DEN000090_"))) d->chooseNode(*it);
            d->vsFGrid->setCellChecked(line, 0, tavro::Grid::Checked);
            d->Command6->click();
        });
        editor->Command9->click();
        QApplication::setActiveWindow(editor);
        g->setFocus();
    }
    // Lines the clerk starts from: a 外税 labour line of 1,000; a 内税 parts line of 2 × 1,650;
    // a 外税 parts line of 1.5 × 333 (499.5 → 500); a 内税 line of labour 1,018 and parts
    // 1 × 1,017.
    void addedLabour() {
        type(lc::WorkName, "点検");
        kind("外税");
        type(lc::Labour, "1000");
    }
    void includedParts() {
        type(lc::PartsName, "ワイパー");
        kind("内税");
        type(lc::Quantity, "2");
        type(lc::UnitPrice, "1650");
    }
    void addedParts() {
        type(lc::PartsName, "ワイパー");
        kind("外税");
        type(lc::Quantity, "1.5");
        type(lc::UnitPrice, "333");
    }
    void includedBoth() {
        type(lc::WorkName, "工賃");
        type(lc::PartsName, "部品");
        kind("内税");
        type(lc::Labour, "1018");
        type(lc::Quantity, "1");
        type(lc::UnitPrice, "1017");
    }
    // 工賃金額, 部品金額, 消費税, 合計金額 of a row as whole yen.
    QList<qint64> money(int row) const {
        QList<qint64> out;
        for (int c : {lc::Labour, lc::Parts, lc::Tax, lc::Total}) out << tavro::money::round(tavro::slips::cellValue(*g, row, c));
        return out;
    }

    tavro::slips::SlipLineGrid* g = nullptr;
};

TEST_F(LineEditsTest, EachPathWorksOutOnlyTheAmountsItWrote) {
    struct Case {
        const char* what;
        std::function<void(LineEditsTest&)> steps;
        QList<qint64> money;  // 工賃金額, 部品金額, 消費税, 合計金額 of the row, by hand
        int row = 1;
    };
    const Case cases[] = {
        // Typing.
        {"labour typed onto a 内税 parts line: 1,100 holds 100; the parts keep 3,000 + 300",
         [](LineEditsTest& t) {
             t.includedParts();
             t.type(lc::WorkName, "交換");
             t.type(lc::Labour, "1100");
         },
         {1000, 3000, 400, 4400}},
        {"a new quantity makes only the parts amount: 3 × 1,650 = 4,950 holds 450",
         [](LineEditsTest& t) {
             t.includedParts();
             t.type(lc::WorkName, "交換");
             t.type(lc::Labour, "1100");
             t.type(lc::Quantity, "3");
         },
         {1000, 4500, 550, 6050}},
        {"both amounts of a 内税 line, each split apart: 1,018 holds 93, 1,017 holds 92",
         [](LineEditsTest& t) { t.includedBoth(); }, {925, 925, 185, 2035}},
        // The labour master's transfer ("置換え転記") writes the labour amount only.
        {"内税 labour transfer onto a 内税 parts line", [](LineEditsTest& t) {
             t.includedParts();
             t.labourTransfer("1100", "内税");
         },
         {1000, 3000, 400, 4400}},
        {"外税 labour transfer onto a 内税 parts line: both amounts as typed, tax added",
         [](LineEditsTest& t) {
             t.includedParts();
             t.labourTransfer("1100", "外税");
         },
         {1100, 3300, 440, 4840}},
        {"内税 labour transfer onto a 外税 labour line", [](LineEditsTest& t) {
             t.addedLabour();
             t.labourTransfer("1100", "内税");
         },
         {1000, 0, 100, 1100}},
        {"非課税 labour transfer onto a 外税 parts line", [](LineEditsTest& t) {
             t.addedParts();
             t.labourTransfer("2000", "非課税");
         },
         {2000, 500, 0, 2500}},
        {"内税 labour transfer onto a 内税 line holding both amounts: the parts keep 925 + 92",
         [](LineEditsTest& t) {
             t.includedBoth();
             t.labourTransfer("2200", "内税");
         },
         {2000, 925, 292, 3217}},
        // The parts master's transfer writes the unit price: with a quantity it makes the amount.
        {"内税 parts transfer onto a 外税 parts line: 1.5 × 1,650 = 2,475 holds 225",
         [](LineEditsTest& t) {
             t.addedParts();
             t.partsTransfer("1650", "内税");
         },
         {0, 2250, 225, 2475}},
        {"外税 parts transfer onto a 内税 labour line without a quantity: the labour typed, tax added",
         [](LineEditsTest& t) {
             t.type(lc::WorkName, "点検");
             t.kind("内税");
             t.type(lc::Labour, "1100");
             t.partsTransfer("1650", "外税");
         },
         {1100, 0, 110, 1210}},
        // Pasting.
        {"parts amount pasted onto a 外税 labour line", [](LineEditsTest& t) {
             t.addedLabour();
             t.paste(1, lc::Parts, QStringLiteral("5000"));
         },
         {1000, 5000, 600, 6600}},
        {"labour amount pasted onto a 内税 parts line", [](LineEditsTest& t) {
             t.includedParts();
             t.paste(1, lc::Labour, QStringLiteral("1100"));
         },
         {1000, 3000, 400, 4400}},
        {"a 内税 line copied whole and pasted onto a new row comes as it was",
         [](LineEditsTest& t) {
             t.includedBoth();
             t.g->addItem(QStringLiteral(" "));
             t.g->select(1, lc::WorkName, 1, lc::Kind);
             t.g->SSPanel2->Command4[3]->click();
             t.g->select(2, lc::WorkName, 2, lc::WorkName);
             t.g->SSPanel2->Command4[4]->click();
         },
         {925, 925, 185, 2035}, 2},
        // A tax kind chosen, and taken back.
        {"外税 to 内税: 500 holds 45", [](LineEditsTest& t) {
             t.addedParts();
             t.kind("内税");
         },
         {0, 455, 45, 500}},
        {"外税 to 内税 and back: the 500 typed, not 455 + 46", [](LineEditsTest& t) {
             t.addedParts();
             t.kind("内税");
             t.kind("外税");
         },
         {0, 500, 50, 550}},
        {"内税 to 外税: 1,018 and 1,017 as typed, 102 added to each", [](LineEditsTest& t) {
             t.includedBoth();
             t.kind("外税");
         },
         {1018, 1017, 204, 2239}},
        {"内税 to 外税, to the blank choice and back to 内税", [](LineEditsTest& t) {
             t.includedBoth();
             t.kind("外税");
             t.kind(" ");
             t.kind("内税");
         },
         {925, 925, 185, 2035}},
        // An earlier slip's line written over a row.
        {"earlier 内税 line over a 外税 labour line", [](LineEditsTest& t) {
             t.addedLabour();
             t.copyEarlier(1);
         },
         {925, 925, 185, 2035}},
        {"earlier 内税 line taken to 外税: its amounts as the customer typed them",
         [](LineEditsTest& t) {
             t.includedParts();
             t.copyEarlier(1);
             t.kind("外税");
         },
         {1018, 1017, 204, 2239}},
        {"earlier 内税 line of older data taken to 外税: the parts amount is its quantity × unit price",
         [](LineEditsTest& t) {
             t.addedLabour();
             t.copyEarlier(2);
             t.kind("外税");
         },
         {1018, 1017, 204, 2239}},
        {"earlier 外税 line over a 内税 parts line", [](LineEditsTest& t) {
             t.includedParts();
             t.copyEarlier(3);
         },
         {1000, 0, 100, 1100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor->Command17->click();  // the case before is given up: asked, and answered Yes
        folder->clearMsgBoxes();
        QApplication::setActiveWindow(editor);
        g->setFocus();
        c.steps(*this);
        EXPECT_EQ(money(c.row), c.money);
        // Worked out again (a renumbering, an edit of another cell) the line stays, and the slip
        // totals are its figures.
        g->ps_明細Calc(c.row);
        typeCell(g, c.row, lc::Remarks, u("備考"));
        EXPECT_EQ(money(c.row), c.money);
        const auto t = tavro::money::slipTotals(g->lineCells(), {});
        EXPECT_EQ(t.tax + t.subtotal, t.total);
        EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
    }
}

}  // namespace

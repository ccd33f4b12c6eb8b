// Copying lines of an earlier slip into the slip editor: where customers stand in the kana tree,
// inserting and replacing rows from the editor's row, and copied lines that add up exactly as
// the same lines typed by hand, before and after saving.
#include "editor_support.h"

#include "platform/formregistry.h"
#include "slips/frmseibidenpyou.h"
#include "slips/linecopy.h"
#include "slips/slipwindows.h"
#include "support/stubwindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTreeWidget>

using slips_test::typeCell;
using tavro::test::whenModal;
namespace lc = tavro::slips::linecol;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QString key(const QTreeWidgetItem* n) { return n ? n->data(0, Qt::UserRole).toString() : QString(); }

QTreeWidgetItem* nodeByText(QTreeWidget* tree, const QString& text) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text) return *it;
    return nullptr;
}

QTreeWidgetItem* slipNode(QTreeWidget* tree, int number) {
    const QString prefix = QStringLiteral("DEN%1_").arg(number, 6, 10, QLatin1Char('0'));
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (key(*it).startsWith(prefix)) return *it;
    return nullptr;
}

class LineCopyTest : public slips_test::SlipEditorWindowTest {
protected:
    void storedSlip(int number, int customer, int date, const char* work, QStringList lines) {
        auto& db = folder->db();
        db.execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード, 日付, 作業名) VALUES (?, ?, ?, ?)", {number, customer, date, u(work)});
        for (int i = 0; i < lines.size(); ++i)
            db.execute("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 明細行, 工賃名, 部品名) VALUES (?, ?, ?, ?, ' ')",
                       {number, customer, i + 1, lines[i]});
    }
    QStringList names() const {
        QStringList out;
        for (int r = 1; r < editor->vsFGrid->rows(); ++r) out << editor->vsFGrid->textMatrix(r, lc::WorkName);
        return out;
    }
    // Opens the dialog from the editor's row, shows a slip, ticks the given lines and presses a button.
    void copyFrom(int editorRow, int slip, QList<int> ticked, int option, bool insert) {
        editor->vsFGrid->setRow(editorRow);
        whenModal<frm顧客見積項目参照>([=](frm顧客見積項目参照* d) {
            d->Option1[size_t(option)]->setChecked(true);
            d->chooseNode(slipNode(d->tvTreeView, slip));
            for (int r : ticked) d->vsFGrid->setCellChecked(r, 0, tavro::Grid::Checked);
            (insert ? d->Command7 : d->Command6)->click();
        });
        editor->Command9->click();
    }
};

TEST_F(LineCopyTest, EveryCustomerStandsUnderTheLetterOfItsReadingWithItsSlipsNewestFirst) {
    auto& db = folder->db();
    const struct {
        int code;
        const char* name;
        QVariant reading;
        const char* letter;  // key of the node above the customer
        const char* row;     // key of the node above that
    } cases[] = {
        {1, "相田", u("ｱｲﾀﾞ"), "ｱ", "M0"},
        {2, "吉田", u("ﾖｼﾀﾞ"), "ﾖ", "M7"},
        {3, "渡辺", u("ﾜﾀﾅﾍﾞ"), "ﾜ", "M9"},
        {4, "岳", u("ｶﾞｸ"), "ｶ", "M1"},
        {5, "ンジャメナ商会", u("ﾝｼﾞｬﾒﾅ"), "ｶﾅ未登録", "M10"},
        {6, "無名", QVariant(), "ｶﾅ未登録", "M10"},
        {8, "ABC", u("ABC"), "ｶﾅ未登録", "M10"},
        {9, "小池", u("ｺｲｹ"), "ｺ", "M1"},
    };
    for (const auto& c : cases)
        db.execute("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名) VALUES (?, ?, ?)", {c.code, u(c.name), c.reading});
    storedSlip(5, 7, 20260101, "点検", {});
    storedSlip(6, 7, 20260301, "車検", {});
    storedSlip(4, 7, 20260101, "洗車", {});

    auto& d = tavro::form<frm顧客見積項目参照>();
    QTimer::singleShot(0, &d, [&d] { d.Command3->click(); });
    d.exec();
    QTreeWidget* tree = d.tvTreeView;
    EXPECT_EQ(d.windowTitle(), u("顧客別見積項目参照"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidgetItem* n = nodeByText(tree, u(c.name));
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(key(n).startsWith(QStringLiteral("KEY%1_").arg(c.code, 5, 10, QLatin1Char('0')))) << key(n).toStdString();
        EXPECT_EQ(key(n->parent()), u(c.letter));
        EXPECT_EQ(key(n->parent()->parent()), u(c.row));
    }
    QTreeWidgetItem* yamada = nodeByText(tree, u("山田太郎"));
    ASSERT_NE(yamada, nullptr);
    EXPECT_EQ(key(yamada->parent()), u("ﾔ"));
    QStringList slips;
    for (int i = 0; i < yamada->childCount(); ++i) slips << yamada->child(i)->text(0);
    EXPECT_EQ(slips, (QStringList{u("2026/03/01  車検"), u("2026/01/01  点検"), u("2026/01/01  洗車")}));
    // Keys are unique over the whole tree.
    QSet<QString> keys;
    int count = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it, ++count) keys.insert(key(*it));
    EXPECT_EQ(keys.size(), count);
}

TEST_F(LineCopyTest, InsertsAfterTheCurrentRowAndReplacesPastTheEnd) {
    storedSlip(1, 7, 20260101, "点検", {"X", "Y"});
    openEditor();
    tavro::slips::SlipLineGrid* g = editor->vsFGrid;
    for (int r = 1; r <= 5; ++r) {
        if (r >= g->rows()) g->addItem(" ");
        g->setTextMatrix(r, lc::WorkName, QString(QChar(u'A' + r - 1)));
    }

    // Nothing ticked: nothing changes.
    copyFrom(3, 1, {}, 1, true);
    EXPECT_EQ(names(), (QStringList{"A", "B", "C", "D", "E"}));

    // "カレント行次" from row 3: rows 4 and 5, the old rows 4 and on moved down by two.
    copyFrom(3, 1, {1, 2}, 1, true);
    EXPECT_EQ(names(), (QStringList{"A", "B", "C", "X", "Y", "D", "E"}));
    EXPECT_EQ(tavro::form<frm顧客見積項目参照>().mRow, 6);
    EXPECT_EQ(g->textMatrix(4, lc::No), "4");  // renumbered

    // Replacing from the last row on writes over it and appends the rest.
    g->setTextMatrix(7, lc::Class, u("分類"));
    copyFrom(7, 1, {1, 2}, 0, false);
    EXPECT_EQ(names(), (QStringList{"A", "B", "C", "X", "Y", "D", "X", "Y"}));
    EXPECT_EQ(g->textMatrix(7, lc::Class), u("分類"));  // columns 0 and 1 keep theirs
}

TEST_F(LineCopyTest, CopiedLinesAddUpAsTheSameLinesTypedByHand) {
    struct Line {
        const char* work;
        const char* parts;
        const char* labour;
        const char* partsAmount;
        const char* tax;
    };
    const Line lines[] = {
        {"オイル交換", "", "1050", "", "外税"},
        {"", "バッテリー", "", "11000", "内税"},
        {"検査手数料", "", "3000", "", "非課税"},
        {"交換工賃", "ワイパー", "2000", "1530", "外税"},
        {"値引き", "", "-500", "", "外税"},
    };
    const int n = int(std::size(lines));
    openEditor();
    tavro::slips::SlipLineGrid* g = editor->vsFGrid;
    auto totals = [this] {
        return QStringList{editor->KotinKei->text(), editor->BuhinKei->text(), editor->Syokei->text(),
                           editor->Syohi->text(), editor->Gokei->text()};
    };
    auto money = [g, n] {
        QStringList out;
        for (int r = 1; r <= n; ++r)
            for (int c : {lc::Labour, lc::Parts, lc::Tax, lc::Total})
                out << QString::number(tavro::money::round(tavro::slips::cellValue(*g, r, c)));
        return out;
    };
    int slip = 1;
    for (const int rate : {5, 10}) {
        SCOPED_TRACE(rate);
        g_TaxRate = qint16(rate);
        editor->Command17->click();
        QApplication::setActiveWindow(editor);  // back from the dialog of the rate before
        g->setFocus();
        for (int r = 1; r <= n; ++r) {
            const Line& l = lines[r - 1];
            if (r >= g->rows()) g->addItem(" ");
            if (*l.work) typeCell(g, r, lc::WorkName, u(l.work));
            if (*l.parts) typeCell(g, r, lc::PartsName, u(l.parts));
            if (*l.labour) typeCell(g, r, lc::Labour, l.labour);
            if (*l.partsAmount) typeCell(g, r, lc::Parts, l.partsAmount);
            g->select(r, lc::TaxKind, r, lc::TaxKind);
            g->setTextMatrix(r, lc::TaxKind, u(l.tax));
            g->afterCellEdit(r, lc::TaxKind);
        }
        const QStringList typedTotals = totals(), typedMoney = money();
        editor->KokyakuCode->setText("7");
        editor->Cmb_Denban->setText(QString::number(slip));
        ASSERT_TRUE(editor->pf_伝票Add());

        // A new slip takes every line of the saved one.
        editor->Command17->click();
        editor->KokyakuCode->setText("7");
        QStringList shown;
        editor->vsFGrid->setRow(1);
        whenModal<frm顧客見積項目参照>([&](frm顧客見積項目参照* d) {
            d->chooseNode(slipNode(d->tvTreeView, slip));
            shown = QStringList{d->vsFGrid->textMatrix(1, lc::Tax), d->vsFGrid->textMatrix(1, lc::Total)};
            for (int r = 1; r <= n; ++r) d->vsFGrid->setCellChecked(r, 0, tavro::Grid::Checked);
            d->Command7->click();
        });
        editor->Command9->click();
        if (rate == 5) EXPECT_EQ(shown, (QStringList{"52", "1102"}));
        EXPECT_EQ(money(), typedMoney);
        EXPECT_EQ(totals(), typedTotals);
        // Working a copied line out again leaves it as it arrived: a tax-included line is split once.
        for (int r = 1; r <= n; ++r) g->ps_明細Calc(r);
        g->runTotals();
        EXPECT_EQ(money(), typedMoney);
        EXPECT_EQ(totals(), typedTotals);

        // Saved and opened again, the copy keeps its amounts.
        editor->Cmb_Denban->setText(QString::number(slip + 1));
        ASSERT_TRUE(editor->pf_伝票Add());
        editor->Command17->click();
        g->ps_明細GridInit();
        editor->Cmb_Denban->setText(QString::number(slip + 1));
        editor->ps_伝票Get();
        EXPECT_EQ(money(), typedMoney);
        EXPECT_EQ(totals(), typedTotals);
        EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
        slip += 2;
    }
}

}  // namespace

// A program folder that setup has not brought up to date keeps no labour share of a line's tax:
// its slips' lines are copied all the same.
TEST_F(LineCopyTest, LinesOfADatabaseWithoutTheLabourTaxColumnAreCopied) {
    folder->db().execute("ALTER TABLE 請求明細マスター DROP COLUMN 工賃消費税額");
    storedSlip(1, 7, 20260101, "点検", {"X", "Y"});
    openEditor();
    editor->vsFGrid->setTextMatrix(1, lc::WorkName, u("A"));
    copyFrom(1, 1, {1, 2}, 1, true);
    EXPECT_EQ(names().mid(0, 3), (QStringList{"A", "X", "Y"}));
}

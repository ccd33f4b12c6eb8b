// Every grid a clerk types into takes a key once, with the input method on or off, and a number
// cell holds one number or says which field does not. The grids come from the program: every
// registered window is opened (and the windows their commands open), every editable grid is
// collected with each column a clerk can type into, and a grid or column without a row below
// fails. Each column is typed into four ways: digits with the input method on (the keys of the
// recording fixtures/ime/slip-grid-typed-with-input-method.jsonl, through the input method as it
// answered), a kana text after a number cell of the same grid (from the same recording), 「5e2」
// with the input method off, and full-width digits. Then the cell's text, the figures the window
// works out and, where the window stores the grid, the stored row.
#include "customers/handoff.h"
#include "documents/jibaientry.h"
#include "documents/jibaiprint.h"
#include "documents/jibaitables.h"
#include "documents/layouteditor.h"
#include "documents/layoutwindows.h"
#include "documents/syaken_fixture.h"
#include "mail/frmhokengaitou.h"
#include "mail/frmsyakengaitou.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "print/printer.h"
#include "print/printtarget.h"
#include "listhandoff.h"
#include "program_start.h"
#include "shell/globals.h"
#include "shell/windowregistry.h"
#include "slips/arari.h"
#include "slips/feelists.h"
#include "slips/frmmentesyohi.h"
#include "slips/frmseibidenpyou.h"
#include "slips/itempicker.h"
#include "slips/rowcommands.h"
#include "slips/shopmaster.h"
#include "slips/shopmastereditor.h"
#include "slips/slipgrid.h"
#include "support/gridcolumns.h"
#include "support/imereplay.h"
#include "support/typing.h"
#include "support/openings.h"
#include "support/windowboxes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Texts in failure messages as the clerk reads them.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kRecording = QStringLiteral("slip-grid-typed-with-input-method.jsonl");

// What a column holds, and so how it takes what is typed.
enum class Holds {
    Text,    // Japanese text: the input method on; the cell holds what is typed
    Typed,   // a code, a date or a figure of a list to print: the input method off; the cell holds what is typed
    Number,  // a number: the input method off; a text that is not one number is refused when typed, by name
    Stored,  // a number: the input method off; the cell holds what is typed, a store refuses a text that is not one number
    Worked,  // a number the window works out again: as Number, but a number typed gives way to the window's own
    List,    // chosen from the column's list: the input method off
    ByType,  // a column of a database table shown whole: Number or Text by the column's declared type
};

// A column of the table: the window (its object name; "*" any window), the grid (object name) and
// the column's caption ("*" every column of a grid whose columns come with the list it is given).
struct Row {
    const char* window;
    const char* grid;
    const char* caption;
    Holds holds;
};

// A column found in a window, with what it holds.
struct TypedColumn {
    QString window, grid, caption;
    Holds holds;
};

// The layout editor's item grids are one piece in every layout window. The first generation's tenth
// column (列9, without a caption) is neither stored nor checked: it holds what is typed.
#define LAYOUT_ITEMS(grid)                                                                            \
    {"*", grid, "印刷", Holds::List}, {"*", grid, "上", Holds::Stored}, {"*", grid, "左", Holds::Stored}, \
        {"*", grid, "高さ", Holds::Stored}, {"*", grid, "幅", Holds::Stored}, {"*", grid, "文字", Holds::Text},  \
        {"*", grid, "コマンド", Holds::List}, {"*", grid, "データ項目", Holds::List}, {"*", grid, "列6", Holds::List},        \
        {"*", grid, "列7", Holds::List}, {"*", grid, "列8", Holds::Typed}, {"*", grid, "Arreng", Holds::Stored},              \
        {"*", grid, "列9", Holds::Typed}

const Row kRows[] = {
    // The slip editor's lines.
    {"frm整備伝票", "vsFGrid", "作業名称", Holds::Text},
    {"frm整備伝票", "vsFGrid", "部品名称", Holds::Text},
    {"frm整備伝票", "vsFGrid", "税区分", Holds::List},
    {"frm整備伝票", "vsFGrid", "数量", Holds::Number},
    {"frm整備伝票", "vsFGrid", "単価", Holds::Number},
    {"frm整備伝票", "vsFGrid", "工賃金額", Holds::Number},
    {"frm整備伝票", "vsFGrid", "部品金額", Holds::Number},
    {"frm整備伝票", "vsFGrid", "消費税", Holds::Worked},
    {"frm整備伝票", "vsFGrid", "合計金額", Holds::Worked},
    {"frm整備伝票", "vsFGrid", "原価", Holds::Number},
    {"frm整備伝票", "vsFGrid", "備考", Holds::Text},
    // The labour and parts masters.
    {"frm工賃参照", "vsFGrid", "工賃名", Holds::Text},
    {"frm工賃参照", "vsFGrid", "工賃", Holds::Stored},
    {"frm工賃参照", "vsFGrid", "課税", Holds::List},
    {"frm部品参照", "vsFGrid", "部品名", Holds::Text},
    {"frm部品参照", "vsFGrid", "部品単価", Holds::Stored},
    {"frm部品参照", "vsFGrid", "課税", Holds::List},
    // The parts classifications.
    {"frmBunrui", "vsFGrid", "分類名称", Holds::Text},
    // The item pickers of the masters (the standard master's names).
    {"frm工賃項目編集", "vsF", "作業名称", Holds::Text},
    {"frm工賃項目編集", "vsF", "単価", Holds::Typed},
    {"frm工賃項目編集", "vsF", "税区分", Holds::List},
    {"frm工賃項目編集", "vsF", "ID", Holds::Typed},
    {"frm部品項目編集", "vsFGrid", "作業名称", Holds::Text},
    {"frm部品項目編集", "vsFGrid", "単価", Holds::Typed},
    {"frm部品項目編集", "vsFGrid", "税区分", Holds::Typed},
    // The fee lists, one grid a list.
    {"frmメンテ諸費", "*", "金額", Holds::Stored},
    {"frmメンテ諸費", "*", "内容", Holds::Text},
    // The gross-profit grid.
    {"frm粗利計算", "vsFGrid", "工賃原価", Holds::Number},
    {"frm粗利計算", "vsFGrid", "部品原価", Holds::Number},
    {"frm粗利計算", "vsFGrid", "原価消費税", Holds::Number},
    {"frm粗利計算", "vsFGrid", "請求額計", Holds::Number},
    {"frm粗利計算", "vsFGrid", "原価計", Holds::Worked},
    // The item grids of the layout windows (the light-vehicle application among them).
    LAYOUT_ITEMS("vsFGrid"),
    LAYOUT_ITEMS("PrnGrid"),
    // The insurer table and the log of compulsory-insurance contracts, each a table shown whole.
    {"frmメンテ保険会社", "vsf", "*", Holds::ByType},
    {"frm自賠責一覧", "vsf", "*", Holds::ByType},
    // The due lists, corrected before their postcards and labels are printed.
    {"frm車検該当一覧", "FGrid", "車検満了日", Holds::Typed},
    {"frm車検該当一覧", "FGrid", "名前", Holds::Text},
    {"frm車検該当一覧", "FGrid", "郵便番号", Holds::Typed},
    {"frm車検該当一覧", "FGrid", "住所", Holds::Text},
    {"frm車検該当一覧", "FGrid", "車名", Holds::Text},
    {"frm車検該当一覧", "FGrid", "愛称", Holds::Text},
    {"frm車検該当一覧", "FGrid", "登録番号", Holds::Text},
    {"frm車検該当一覧", "FGrid", "初年度", Holds::Typed},
    {"frm車検該当一覧", "FGrid", "登録年月日", Holds::Typed},
    {"frm車検該当一覧", "FGrid", "車検年", Holds::Typed},
    {"frm車検該当一覧", "FGrid", "車検月", Holds::Typed},
    {"frm車検該当一覧", "FGrid", "車検日", Holds::Typed},
    {"frm車検該当一覧", "FGrid", "自賠責金額", Holds::Typed},
    {"frm車検該当一覧", "FGrid", "重量税金額", Holds::Typed},
    {"frm車検該当一覧", "FGrid", "印紙代", Holds::Typed},
    {"frm車検該当一覧", "FGrid", "代行料", Holds::Typed},
    {"frm車検該当一覧", "FGrid", "合計", Holds::Typed},
    {"frm任意保険該当一覧", "FGrid", "保険満了日", Holds::Typed},
    {"frm任意保険該当一覧", "FGrid", "契約氏名", Holds::Text},
    {"frm任意保険該当一覧", "FGrid", "郵便番号", Holds::Typed},
    {"frm任意保険該当一覧", "FGrid", "住所", Holds::Text},
    {"frm任意保険該当一覧", "FGrid", "住所２", Holds::Text},
    {"frm任意保険該当一覧", "FGrid", "電話番号", Holds::Typed},
    {"frm任意保険該当一覧", "FGrid", "車名・愛称", Holds::Text},
    {"frm任意保険該当一覧", "FGrid", "登録番号", Holds::Text},
    {"frm任意保険該当一覧", "FGrid", "初年度", Holds::Typed},
    {"frm任意保険該当一覧", "FGrid", "車検満了日", Holds::Typed},
    {"frm任意保険該当一覧", "FGrid", "対人", Holds::Text},
    {"frm任意保険該当一覧", "FGrid", "対物", Holds::Text},
    {"frm任意保険該当一覧", "FGrid", "搭乗者", Holds::Text},
    {"frm任意保険該当一覧", "FGrid", "車両区分", Holds::Text},
    {"frm任意保険該当一覧", "FGrid", "保険種類", Holds::Text},
    {"frm任意保険該当一覧", "FGrid", "保険料", Holds::Typed},
    {"frm任意保険該当一覧", "FGrid", "運転者条件", Holds::Text},
    {"frm任意保険該当一覧", "FGrid", "特約条件", Holds::Text},
    {"frm任意保険該当一覧", "FGrid", "限定運転者", Holds::Text},
    // The list printer's sheet: its columns are those of the list handed to it.
    {"PrintAll", "SS", "*", Holds::Text},
};

const Row* rowFor(const QString& window, const QString& grid, const QString& caption) {
    for (const Row& r : kRows)
        if ((r.window == std::string("*") || u(r.window) == window) && (r.grid == std::string("*") || u(r.grid) == grid) &&
            (r.caption == std::string("*") || u(r.caption) == caption))
            return &r;
    return nullptr;
}

using Subject = tavro::test::GridColumn;
using tavro::test::firstDataRow;
std::vector<Subject> subjectsOf(const QString& window, QWidget* w) { return tavro::test::gridColumns(window, w); }

using e2e_test::settle;

class GridTyping : public e2e_test::ProgramStarted {
protected:
    // A customer with a vehicle due in April, an invoiced slip, labour and parts items.
    void fill() override {
        tavro::Database& db = folder->db();
        ASSERT_NO_FATAL_FAILURE(e2e_test::fillSmallShop(db));
        db.execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 保険期間T, 変更) VALUES (1, 1, 5, '20260415', 0)"));
        db.execute(u("INSERT INTO 請求合計マスター (伝票番号, 日付, 顧客コード, 工賃計, 原価工賃, 伝票区分) VALUES (9001, 20260401, 1, 20000, 15000, 2)"));
        ASSERT_TRUE(layout_test::saveHandOff(folder->file(u("Syaken.vsg")), layout_test::syakenCaptions(),
                                             {layout_test::syakenRecord()}));
    }
    void TearDown() override {
        closeAll();
        ProgramStarted::TearDown();
    }

    // Opens a window as the clerk comes to its grid, by its registered entry, brought to a row to
    // type into.
    QWidget* open(const QString& name) {
        writeHandOffFor(name);
        if (name == u("frm整備伝票")) g_KokyakuCode = 1;  // as 伝票作成 of the customer list opens it
        if (name == u("frm工賃参照")) frm工賃参照::inputs = {};
        if (name == u("frm部品参照")) frm部品参照::inputs = {};
        opened.push_back(std::make_unique<tavro::test::OpenedWindow>(
            *folder, frame, name, tavro::test::OpenedWindow::Options{.closingAnswers = {tavro::vbNo, tavro::vbNo, tavro::vbNo}}));
        QWidget* w = opened.back()->get();
        if (!w) return nullptr;
        prepare(name, w);
        settle();
        return w;
    }

    // The file a window reads when it opens, written as the window that opens it writes it.
    void writeHandOffFor(const QString& name) {
        if (name == u("PrintAll")) {
            EXPECT_TRUE(e2e_test::writeListToPrint({u("山田太郎")}));
        } else if (name == u("frmPrnHAGAKI裏")) {
            // The inspection-due list hands its rows to the postcard's back side.
            QWidget* due = open(u("frm車検該当一覧"));
            EXPECT_TRUE(static_cast<frm車検該当一覧*>(due)->FGrid->saveGrid(folder->file(u("Temp.vsg"))));
            closeAll();
        } else if (name == u("frmPrnJIBAI")) {
            // The compulsory-insurance entry hands its application over before printing it.
            QWidget* entry = open(u("frm保険IN"));
            EXPECT_TRUE(static_cast<frm保険IN*>(entry)->ps_JibaiGridSet());
            closeAll();
        }
    }

    // What the clerk does before typing into the window's grid.
    void prepare(const QString& name, QWidget* w) {
        // A layout window shows its settings, the item grid among them, at 書式設定.
        if (auto* editor = w->findChild<tavro::layout::LayoutEditor*>(); editor && !editor->SSTab1->isVisible())
            editor->Command7->click();
        if (name == u("frm粗利計算")) {
            auto* a = static_cast<frm粗利計算*>(w);
            a->SDate->setValue(20260401);
            a->EDate->setValue(20260430);
            a->Command1->click();
        } else if (name == u("frm工賃参照")) {
            static_cast<frm工賃参照*>(w)->chooseCode(1);
        } else if (name == u("frm部品参照")) {
            static_cast<frm部品参照*>(w)->chooseCode(1);
        } else if (name == u("frm工賃項目編集") || name == u("frm部品項目編集")) {
            auto* p = static_cast<tavro::slips::ItemPicker*>(w);
            p->chooseNode(p->node(u("ｱ")));
        } else if (name == u("frm車検該当一覧")) {
            auto* d = static_cast<frm車検該当一覧*>(w);
            d->ImFDay->setValue(20260401);
            d->ImTDay->setValue(20260430);
            d->Command5->click();
        } else if (name == u("frm任意保険該当一覧")) {
            auto* d = static_cast<frm任意保険該当一覧*>(w);
            d->ImFDay->setValue(20260401);
            d->ImTDay->setValue(20260430);
            d->Command5->click();
        }
    }

    void closeAll() {
        while (!opened.empty()) opened.pop_back();  // the last opened closes first
        folder->answers({tavro::vbNo, tavro::vbNo, tavro::vbNo});
        tavro::unloadAllForms();
        settle();
        folder->clearAnswers();
    }

    // The windows a clerk types into grids of: every registered one.
    QStringList windowNames() const { return tavro::registeredWindowNames(); }

    // A column of a window's grid, found again in the window opened afresh.
    std::optional<Subject> find(const QString& window, QWidget* w, const QString& grid, const QString& caption) {
        for (const Subject& s : subjectsOf(window, w))
            if (s.view->objectName() == grid && s.caption == caption) return s;
        return std::nullopt;
    }

    std::vector<std::unique_ptr<tavro::test::OpenedWindow>> opened;
};

// ---- typing ----------------------------------------------------------------------------------

using tavro::test::cellText;
using tavro::test::clickCell;

// What a cell shows, through its column's delegate.
QString displayed(QAbstractItemView* v, int row, int col) {
    const QModelIndex i = v->model()->index(row, col);
    const QVariant value = i.data(Qt::DisplayRole);
    auto* d = qobject_cast<QStyledItemDelegate*>(v->itemDelegateForIndex(i));
    return d ? d->displayText(value, v->locale()) : value.toString();
}

// Keys that pass the input method by (it is off), into the focus widget.
void typeRaw(const QString& text) {
    for (const QChar c : text) {
        QWidget* w = QApplication::focusWidget();
        if (!w) return;
        tavro::test::typeText(w, QString(c));
        QCoreApplication::processEvents();
    }
}

void press(Qt::Key key) {
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, key);
    QCoreApplication::processEvents();
}

enum class Input { DigitsWithInputMethod, KanaAfterANumber, FiveE2, FullWidthDigits };
const char* inputName(Input i) {
    const char* names[] = {"digits with the input method on", "a kana text after a number cell", "5e2",
                           "full-width digits"};
    return names[int(i)];
}

// What the cell holds after the typing.
QString expectedText(Holds holds, Input input, const QString& before) {
    const bool number = holds == Holds::Number || holds == Holds::Worked;
    switch (input) {
    case Input::DigitsWithInputMethod:
        return holds == Holds::Text ? u("３０００") : u("3000");
    case Input::KanaAfterANumber:
        return holds == Holds::Text ? u("園児のいる") : number ? before : u("enjinoiru ");
    case Input::FiveE2:
        return number ? before : u("5e2");
    case Input::FullWidthDigits:
        return u("３０００");  // a number cell may show the number it stored instead: checked by its value
    }
    return {};
}

bool refusedText(Holds holds, Input input) {
    return holds != Holds::Text && holds != Holds::Typed && holds != Holds::List &&
           (input == Input::KanaAfterANumber || input == Input::FiveE2);
}

// The value a number cell or a stored number stands for, read as typed numbers are.
double numberOf(const QString& text) { return tavro::typedGroupedNumber(text).value; }

// What a window works out from its grid and shows, and how it stores the grid.
struct Figures {
    std::function<QString(QWidget*)> shown;
    std::function<void(QWidget*)> store;
    // The stored value of a cell's field ("": none stored for that column).
    std::function<std::optional<QString>(QWidget*, const QString& caption, int row)> stored;
};

std::map<QString, Figures> figures(tavro::test::ProgramFolder& folder) {
    std::map<QString, Figures> f;
    f[u("frm整備伝票")] = {
        [](QWidget* w) {
            auto* e = static_cast<frm整備伝票*>(w);
            return QStringList{e->KotinKei->text(), e->BuhinKei->text(), e->Syohi->text(), e->Gokei->text()}.join(u'|');
        },
        [&folder](QWidget* w) {
            folder.answers({tavro::vbYes, tavro::vbNo});
            static_cast<frm整備伝票*>(w)->Command11->click();
        },
        [](QWidget* w, const QString& caption, int row) -> std::optional<QString> {
            const std::map<QString, QString> columns{{u("作業名称"), u("工賃名")}, {u("部品名称"), u("部品名")},
                                                     {u("数量"), u("部品数量")},   {u("単価"), u("部品単価")},
                                                     {u("工賃金額"), u("工賃")},   {u("部品金額"), u("部品金額")},
                                                     {u("消費税"), u("消費税額")}, {u("合計金額"), u("合計金額")},
                                                     {u("原価"), u("部品分類名")}, {u("備考"), u("工賃分類名")}};
            const auto c = columns.find(caption);
            if (c == columns.end()) return std::nullopt;
            const QVariant v = g_DB->scalar(u("SELECT %1 FROM 請求明細マスター WHERE 伝票番号 = ? AND 明細行 = ?").arg(c->second),
                                            {static_cast<frm整備伝票*>(w)->Cmb_Denban->text().toInt(), row});
            return v.isNull() ? QString() : tavro::varText(v).trimmed();
        }};
    f[u("frm粗利計算")] = {
        [](QWidget* w) {
            auto* a = static_cast<frm粗利計算*>(w);
            return QStringList{a->vsFGrid->textMatrix(1, frm粗利計算::colCost), a->vsFGrid->textMatrix(1, frm粗利計算::colProfit),
                               a->KokyakuGoKei->text(), a->JitenGoKei->text(), a->SoriekiGoKei->text()}
                .join(u'|');
        },
        [](QWidget* w) { static_cast<frm粗利計算*>(w)->Command4->click(); },
        [](QWidget*, const QString& caption, int) -> std::optional<QString> {
            const std::map<QString, QString> columns{{u("工賃原価"), u("原価工賃")}, {u("部品原価"), u("原価部品")},
                                                     {u("原価消費税"), u("原価消費税")}};
            const auto c = columns.find(caption);
            if (c == columns.end()) return std::nullopt;
            return tavro::varText(g_DB->scalar(u("SELECT %1 FROM 請求合計マスター WHERE 伝票番号 = 9001").arg(c->second)));
        }};
    auto master = [](const char* table, const char* name, const char* price) {
        return Figures{nullptr,
                       [](QWidget* w) { static_cast<tavro::slips::ShopMasterEditor*>(w)->Cmd登録->click(); },
                       [=](QWidget*, const QString& caption, int row) -> std::optional<QString> {
                           const QString column = caption == u(name) ? u(name) : caption == u(price) ? u(price) : QString();
                           if (column.isEmpty()) return std::nullopt;
                           return tavro::varText(g_DB->scalar(
                               u("SELECT %1 FROM %2 WHERE 表示位置 = ?").arg(column, u(table)), {row}));
                       }};
    };
    f[u("frm工賃参照")] = master("工賃マスター", "工賃名", "工賃");
    f[u("frm部品参照")] = master("部品マスター", "部品名", "部品単価");
    f[u("frmメンテ諸費")] = {
        nullptr,
        [](QWidget* w) {
            auto* m = static_cast<frmメンテ諸費*>(w);
            m->Command2_Click(m->currentList());
        },
        [](QWidget* w, const QString& caption, int row) -> std::optional<QString> {
            auto* m = static_cast<frmメンテ諸費*>(w);
            const QList<tavro::slips::FeeEntry> entries = tavro::slips::readFeeList(m->listPath(m->currentList()));
            if (row - 1 >= entries.size()) return QString();
            return caption == u("金額") ? entries[row - 1].amount : entries[row - 1].description;
        }};
    // The tables shown whole store each cell as it is typed.
    for (const auto& [window, table] : {std::pair{"frmメンテ保険会社", "M_保険会社"}, std::pair{"frm自賠責一覧", "D_契約"}})
        f[u(window)] = {nullptr, [](QWidget*) {},
                        [&folder, table = u(table)](QWidget*, const QString& caption, int row) -> std::optional<QString> {
                            const auto db = folder.openDatabase(u("JIBAIPRN97.mdb"), true);
                            return tavro::varText(db->scalar(
                                u("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1 OFFSET ?").arg(caption, table), {row}));
                        }};
    return f;
}

// What a column of a table shown whole holds, by its declared type: numbers, or text.
Holds byType(tavro::test::ProgramFolder& folder, const QString& window, const QString& column) {
    const QString table = window == u("frmメンテ保険会社") ? u("M_保険会社") : u("D_契約");
    const auto db = folder.openDatabase(u("JIBAIPRN97.mdb"), true);
    for (tavro::Recordset rs = db->query(u("PRAGMA table_info(%1)").arg(table)); !rs.eof(); rs.moveNext())
        if (rs[u("name")].toString() == column) {
            const QString type = rs[u("type")].toString().toUpper();
            for (const char* number : {"INT", "DOUBLE", "CURRENCY", "BOOLEAN"})
                if (type.contains(u(number))) return Holds::Number;
            return Holds::Text;
        }
    ADD_FAILURE() << "no column " << column.toStdString() << " in " << table.toStdString();
    return Holds::Text;
}

// What a column holds, found in the table (a column without a row: what is typed).
Holds holdsOf(tavro::test::ProgramFolder& folder, const QString& window, const QString& grid, const QString& caption) {
    const Row* r = rowFor(window, grid, caption);
    return !r ? Holds::Typed : r->holds == Holds::ByType ? byType(folder, window, caption) : r->holds;
}

TEST_F(GridTyping, EveryGridColumnHasARow) {
    QStringList missing, found, unopened;
    for (const QString& name : windowNames()) {
        QWidget* w = open(name);
        if (!w || !w->isVisible()) {
            unopened << name;
            continue;
        }
        for (const Subject& s : subjectsOf(name, w)) {
            found << s.name();
            if (!rowFor(s.window, s.view->objectName(), s.caption)) missing << s.name();
        }
        closeAll();
    }
    RecordProperty("columns", found.join(u", ").toStdString());
    // A window that cannot open here would hide its grids.
    EXPECT_TRUE(unopened.isEmpty()) << "windows not opened: " << unopened.join(u", ").toStdString();
    EXPECT_TRUE(missing.isEmpty()) << "columns without a row: " << missing.join(u", ").toStdString();
    EXPECT_FALSE(found.isEmpty());
}

}  // namespace

namespace {

// The tabs that hold a view are brought forward, as the clerk opens the page of a grid.
void bringForward(QAbstractItemView* v) {
    for (QWidget* p = v; p; p = p->parentWidget())
        if (auto* tabs = p->parentWidget() ? qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()) : nullptr)
            tabs->setCurrentWidget(p);
    QCoreApplication::processEvents();
}

// A column (other than col) of the same grid that takes no input method, or -1.
int offColumn(const QString& window, QAbstractItemView* v, int col, const std::vector<Subject>& subjects) {
    for (const Subject& s : subjects)
        if (s.view == v && s.col != col)
            if (const Row* r = rowFor(window, v->objectName(), s.caption); r && r->holds != Holds::Text) return s.col;
    return -1;
}

TEST_F(GridTyping, EveryColumnTakesWhatIsTypedOnce) {
    std::vector<TypedColumn> cases;
    for (const QString& name : windowNames()) {
        QWidget* w = open(name);
        if (!w) continue;
        for (const Subject& s : subjectsOf(name, w))
            if (const Row* r = rowFor(name, s.view->objectName(), s.caption))
                cases.push_back({name, s.view->objectName(), s.caption,
                                 r->holds == Holds::ByType ? byType(*folder, name, s.caption) : r->holds});
        closeAll();
    }
    ASSERT_FALSE(cases.empty());
    const std::map<QString, Figures> windows = figures(*folder);
    const std::vector<tavro::test::TypedStep> digits = tavro::test::typedInto(kRecording, u("remarks"));
    const std::vector<tavro::test::TypedStep> kana = tavro::test::typedInto(kRecording, u("partsname"));

    int layoutPrints = 0;  // the layout windows' prints of a grid typed into
    for (const TypedColumn& c : cases) {
        for (const Input input : {Input::DigitsWithInputMethod, Input::KanaAfterANumber, Input::FiveE2, Input::FullWidthDigits}) {
            if (c.holds == Holds::List && input != Input::DigitsWithInputMethod) continue;
            SCOPED_TRACE((c.window + u'/' + c.grid + u'/' + c.caption + u(": ") + u(inputName(input))).toStdString());
            QWidget* w = open(c.window);
            ASSERT_TRUE(w);
            const std::vector<Subject> subjects = subjectsOf(c.window, w);
            const std::optional<Subject> s = find(c.window, w, c.grid, c.caption);
            ASSERT_TRUE(s);
            QAbstractItemView* v = s->view;
            bringForward(v);
            auto* g = qobject_cast<tavro::Grid*>(v);
            if (g && g->rows() <= g->fixedRows()) g->addItem(QString());  // an empty list gets its first row
            const int row = firstDataRow(v), col = s->col;
            const QString before = cellText(v, row, col);
            const auto f = windows.find(c.window);
            const Figures* fig = f == windows.end() ? nullptr : &f->second;
            const QString figuresBefore = fig && fig->shown ? fig->shown(w) : QString();
            const std::optional<QString> storedBefore = fig && fig->stored ? fig->stored(w, c.caption, row) : std::nullopt;
            folder->clearMsgBoxes();

            // The input method is told before the first key whether the cell takes it.
            if (input == Input::KanaAfterANumber) {
                if (const int other = offColumn(c.window, v, col, subjects); other >= 0) clickCell(v, row, other);
            }
            clickCell(v, row, col);
            EXPECT_EQ(tavro::test::focusTakesInputMethod(), c.holds == Holds::Text);
            if (c.holds == Holds::List) {
                closeAll();
                continue;
            }
            switch (input) {
            case Input::DigitsWithInputMethod:
                tavro::test::typeKeys(digits);
                break;
            case Input::KanaAfterANumber:
                tavro::test::typeKeys(kana);
                press(Qt::Key_Tab);
                break;
            case Input::FiveE2:
                typeRaw(u("5e2"));
                press(Qt::Key_Return);
                break;
            case Input::FullWidthDigits:
                press(Qt::Key_F2);
                EXPECT_EQ(tavro::test::focusTakesInputMethod(), c.holds == Holds::Text) << "the cell's editor";
                if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget())) line->selectAll();
                typeRaw(u("３０００"));
                press(Qt::Key_Return);
                break;
            }
            settle();

            const QString shown = cellText(v, row, col);
            const bool refused = refusedText(c.holds, input);
            const bool number = c.holds == Holds::Number || c.holds == Holds::Stored || c.holds == Holds::Worked;
            if (number && input == Input::FullWidthDigits) {
                if (c.holds != Holds::Worked) EXPECT_EQ(numberOf(shown), 3000) << shown.toStdString();
                // The cell shows the number it counts, in the digits numbers are shown in.
                const QString seen = displayed(v, row, col);
                if (c.holds != Holds::Worked)
                    EXPECT_TRUE(numberOf(seen) == 3000 && tavro::normalizeNumberText(seen) == seen) << "shows " << seen.toStdString();
            } else if (c.holds != Holds::Worked || refused) {
                EXPECT_EQ(shown, expectedText(c.holds, input, before));
            }
            const QString message = u("「%1」は数値で入力して下さい。");
            if (refused && c.holds != Holds::Stored) {
                EXPECT_EQ(folder->prompts(), QStringList{message.arg(c.caption)});
                if (fig && fig->shown) EXPECT_EQ(fig->shown(w), figuresBefore) << "counted all the same";
            } else {
                EXPECT_EQ(folder->prompts(), QStringList());
            }

            // A layout window prints the item grid it shows, or its fixed print layout: a place or
            // size typed as no number into the grid it prints is named before anything is printed,
            // and nothing is (never the page without the item).
            if (auto* editor = w->findChild<tavro::layout::LayoutEditor*>();
                editor && refused && c.holds == Holds::Stored && v == (editor->PrnGrid ? editor->PrnGrid : editor->vsFGrid)) {
                folder->clearMsgBoxes();
                auto& printed = tavro::printer().startRecording();
                folder->answers({tavro::vbOK, tavro::vbOK});
                editor->Command2->click();
                settle();
                const size_t drawn = printed.records.size();
                tavro::printer().stopRecording();
                folder->clearAnswers();
                // (A column without a caption is named by its place.)
                const QString named = c.caption.startsWith(u("列")) ? QStringLiteral("%1列目").arg(c.caption.mid(1).toInt() + 1) : c.caption;
                EXPECT_TRUE(folder->prompts().contains(message.arg(QStringLiteral("%1行目の%2").arg(row).arg(named))))
                    << "印刷 said " << folder->prompts().join(u'|').toStdString();
                EXPECT_EQ(drawn, 0u) << "printed all the same";
                ++layoutPrints;
            }

            // The stored row holds what the cell shows, or a store names the cell and keeps what it had.
            if (storedBefore) {
                folder->clearMsgBoxes();
                fig->store(w);
                settle();
                const std::optional<QString> stored = fig->stored(w, c.caption, row);
                ASSERT_TRUE(stored);
                if (refused && c.holds == Holds::Stored) {
                    EXPECT_TRUE(folder->prompts().contains(message.arg(QStringLiteral("%1行目の%2").arg(row).arg(c.caption))))
                        << folder->prompts().join(u'|').toStdString();
                    EXPECT_EQ(*stored, *storedBefore);
                } else if (c.holds == Holds::Text) {
                    EXPECT_EQ(stored->trimmed(), cellText(v, row, col).trimmed());
                } else {
                    EXPECT_EQ(numberOf(*stored), numberOf(cellText(v, row, col))) << stored->toStdString();
                }
            }
            closeAll();
        }
    }
    RecordProperty("layout prints", layoutPrints);
    EXPECT_GT(layoutPrints, 0);
}

}  // namespace

// ---- a conversion left open as the clerk moves on -------------------------------------------

namespace {

// The ways a clerk moves on from a cell while its conversion is still open (no Enter first).
enum class Way { NumberCell, TextCell, AnotherGrid, ClosedBox, TextBox, Button, KeyPassedOn, WindowLeft };
const char* wayName(Way w) {
    const char* names[] = {"a click on a number cell of the grid", "a click on another text cell of the grid",
                           "a click on a cell of another grid", "a click on a box that takes no input method",
                           "a click on a text box", "a press on a button", "a key the input method passes on",
                           "the window losing the focus"};
    return names[int(w)];
}

// What the clerk types, as recorded in the program (fixtures/ime).
struct Typing {
    std::vector<tavro::test::TypedStep> converted, kana_, digits, boxDigits;
    std::vector<tavro::test::TypedStep> unconverted;
    Typing()
        : converted(tavro::test::typedInto(u("slip-grid-converted-then-click-next-cell.jsonl"), u("workname"))),
          kana_(tavro::test::typedInto(u("slip-grid-converted-then-click-text-cell.jsonl"), u("partsname"))),
          digits(tavro::test::typedInto(u("slip-grid-converted-then-click-next-cell.jsonl"), u("labour"))),
          boxDigits(tavro::test::typedInto(u("slip-grid-converted-then-click-box.jsonl"), u("mileage"))),
          unconverted(tavro::test::typedInto(u("slip-grid-unconverted-then-click-next-cell.jsonl"), u("workname"))) {}
};

// The pre-edit the keys leave open.
QString leftOpen(const std::vector<tavro::test::TypedStep>& keys) {
    QString preedit;
    for (const auto& k : keys)
        for (const QJsonObject& o : k.answer)
            if (o["event"].toString() == u("im")) preedit = o["preedit"].toString();
    return preedit;
}

// An input method's commit of a text to the focus object of the moment.
void commitToFocus(const QString& text) {
    QObject* focus = QGuiApplication::focusObject();
    if (!focus) return;
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(focus, &e);
    QCoreApplication::processEvents();
}

// Whether a box is one the clerk can click now, in the window.
bool clickable(QWidget* box, QWidget* window) {
    return box->isVisibleTo(window) && box->isEnabled() && box->window() == window->window() && box->width() > 4;
}

}  // namespace

// Every grid with a column of text (the input method on) × every way of moving on while its
// conversion is open × what is typed next: the cell keeps its text once, the cell or box moved to
// holds exactly what was typed into it, and the figures and stored rows are what they are when the
// conversion was confirmed by Enter first.
TEST_F(GridTyping, AConversionLeftOpenStaysInItsCellHoweverTheClerkMovesOn) {
    struct Subject2 {
        QString window, grid, caption;
    };
    std::vector<Subject2> grids;
    for (const QString& name : windowNames()) {
        QWidget* w = open(name);
        if (!w) continue;
        QStringList seen;
        for (const Subject& s : subjectsOf(name, w)) {
            const Row* r = rowFor(name, s.view->objectName(), s.caption);
            const Holds holds = r && r->holds == Holds::ByType ? byType(*folder, name, s.caption) : r ? r->holds : Holds::Typed;
            if (holds == Holds::Text && !seen.contains(s.view->objectName())) {
                seen << s.view->objectName();
                grids.push_back({name, s.view->objectName(), s.caption});
            }
        }
        closeAll();
    }
    ASSERT_FALSE(grids.empty());
    const Typing typing;
    const std::map<QString, Figures> windows = figures(*folder);
    QWidget otherProgram;
    QStringList found;

    // What the window shows and stores after one way, confirmed by Enter or not.
    struct Seen {
        QString cell, next, figures, storedCell, storedNext;
        bool operator==(const Seen&) const = default;
    };
    auto run = [&](const Subject2& g, Way way, bool byEnter, bool converted, bool* applies) -> Seen {
        Seen seen;
        QWidget* w = open(g.window);
        std::optional<Subject> s = w ? find(g.window, w, g.grid, g.caption) : std::nullopt;
        if (!s) {
            ADD_FAILURE() << "not found again";
            return seen;
        }
        QAbstractItemView* v = s->view;
        bringForward(v);
        auto* grid = qobject_cast<tavro::Grid*>(v);
        if (grid && grid->rows() <= grid->fixedRows() + 1) grid->addItem(QString());
        if (grid && grid->rows() <= grid->fixedRows() + 1) grid->addItem(QString());
        const int row = firstDataRow(v), col = s->col;
        const std::vector<Subject> all = subjectsOf(g.window, w);
        auto holdsOf = [&](const Subject& t) {
            const Row* r = rowFor(g.window, t.view->objectName(), t.caption);
            return !r ? Holds::Typed : r->holds == Holds::ByType ? byType(*folder, g.window, t.caption) : r->holds;
        };

        // Where the clerk moves to, and what is typed there.
        std::optional<Subject> nextCell;
        int nextRow = row;
        QWidget* nextBox = nullptr;
        const std::vector<tavro::test::TypedStep>* nextKeys = nullptr;
        switch (way) {
        case Way::NumberCell:
            for (const Subject& t : all)
                if (t.view == v && t.col != col && holdsOf(t) != Holds::Text && holdsOf(t) != Holds::List) {
                    nextCell = t;
                    break;
                }
            nextKeys = &typing.digits;
            break;
        case Way::TextCell:
            nextCell = *s;
            nextRow = row + 1;
            nextKeys = &typing.kana_;
            break;
        case Way::AnotherGrid:
            for (const Subject& t : all)
                if (t.view != v && t.view->isVisibleTo(w) && holdsOf(t) != Holds::List) {
                    nextCell = t;
                    nextRow = firstDataRow(t.view);
                    nextKeys = holdsOf(t) == Holds::Text ? &typing.kana_ : &typing.digits;
                    break;
                }
            break;
        case Way::ClosedBox:
        case Way::TextBox:
            for (QWidget* box : tavro::test::typedBoxes(w))
                if (clickable(box, w) && (tavro::boxKind(box) == tavro::BoxKind::Text) == (way == Way::TextBox) &&
                    tavro::takesInputMethod(box) == (way == Way::TextBox) && qobject_cast<QLineEdit*>(box)) {
                    nextBox = box;
                    break;
                }
            nextKeys = way == Way::TextBox ? &typing.kana_ : &typing.boxDigits;
            break;
        default:
            break;
        }
        auto* nextView = nextCell ? nextCell->view.data() : nullptr;
        auto* nextGrid = qobject_cast<tavro::Grid*>(nextView);
        if (nextGrid && nextGrid->rows() <= nextRow) nextGrid->addItem(QString());
        QAbstractButton* button = nullptr;
        if (way == Way::Button)
            for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(w))
                if (clickable(b, w)) {
                    button = b;
                    break;
                }
        *applies = way == Way::KeyPassedOn || way == Way::WindowLeft || nextCell || nextBox || button;
        if (!*applies) return seen;
        if (nextBox) qobject_cast<QLineEdit*>(nextBox)->clear();

        // The conversion, left open.
        const auto& keys = converted ? typing.converted : typing.unconverted;
        tavro::test::clickThroughWindow(v->viewport(), v->visualRect(v->model()->index(row, col)).center());
        tavro::test::PluginComposition plugin;
        tavro::test::typeKeys(keys);
        const QString composed = leftOpen(keys);
        if (byEnter) commitToFocus(composed);  // as the input method commits at Enter

        // Moving on.
        switch (way) {
        case Way::NumberCell:
        case Way::TextCell:
        case Way::AnotherGrid:
            nextView->scrollTo(nextView->model()->index(nextRow, nextCell->col));
            tavro::test::clickThroughWindow(nextView->viewport(),
                                            nextView->visualRect(nextView->model()->index(nextRow, nextCell->col)).center());
            break;
        case Way::ClosedBox:
        case Way::TextBox:
            tavro::test::clickThroughWindow(nextBox);
            break;
        case Way::Button: {
            QWidget* top = button->window();
            QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
            QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));  // let go off it: no command
            break;
        }
        case Way::KeyPassedOn:
            QTest::keyClick(w->window()->windowHandle(), Qt::Key_Tab);
            break;
        case Way::WindowLeft:
            otherProgram.show();
            QApplication::setActiveWindow(&otherProgram);
            settle();
            QApplication::setActiveWindow(w->window());
            break;
        }
        settle();
        if (!byEnter) {
            // The input method's plugin commits what it still holds where it was, then the input
            // method sends it again to the focus of the moment.
            if (QObject* open = plugin.openIn()) {
                QInputMethodEvent e;
                e.setCommitString(composed);
                QCoreApplication::sendEvent(open, &e);
            }
            commitToFocus(composed);
        }
        if (nextKeys) {
            tavro::test::typeKeys(*nextKeys);
            settle();
        }
        if (grid) grid->finishEdit();
        if (nextGrid) nextGrid->finishEdit();
        settle();

        seen.cell = cellText(v, row, col);
        if (nextView) seen.next = cellText(nextView, nextRow, nextCell->col);
        if (nextBox) seen.next = qobject_cast<QLineEdit*>(nextBox)->text();
        const auto f = windows.find(g.window);
        if (f != windows.end()) {
            if (f->second.shown) seen.figures = f->second.shown(w);
            folder->answers({tavro::vbYes, tavro::vbNo});
            f->second.store(w);
            settle();
            seen.storedCell = f->second.stored(w, g.caption, row).value_or(QString());
            if (nextCell && nextView == v) seen.storedNext = f->second.stored(w, nextCell->caption, nextRow).value_or(QString());
        }
        if (!byEnter) EXPECT_EQ(seen.cell, composed) << "the cell typed into";
        closeAll();
        folder->clearMsgBoxes();
        return seen;
    };

    for (const Subject2& g : grids) {
        for (const Way way : {Way::NumberCell, Way::TextCell, Way::AnotherGrid, Way::ClosedBox, Way::TextBox, Way::Button,
                              Way::KeyPassedOn, Way::WindowLeft}) {
            for (const bool converted : {true, false}) {
                if (!converted && way != Way::NumberCell && way != Way::ClosedBox) continue;
                SCOPED_TRACE((g.window + u'/' + g.grid + u'/' + g.caption + u(": ") + u(wayName(way)) +
                              (converted ? u(", converted") : u(", still in kana")))
                                 .toStdString());
                bool applies = false;
                const Seen byEnter = run(g, way, true, converted, &applies);
                if (!applies) continue;
                found << g.window + u'/' + g.grid + u(": ") + u(wayName(way));
                const Seen movingOn = run(g, way, false, converted, &applies);
                EXPECT_EQ(movingOn.cell, byEnter.cell);
                EXPECT_EQ(movingOn.next, byEnter.next) << "what was typed after moving on";
                EXPECT_EQ(movingOn.figures, byEnter.figures);
                EXPECT_EQ(movingOn.storedCell, byEnter.storedCell);
                EXPECT_EQ(movingOn.storedNext, byEnter.storedNext);
            }
        }
    }
    RecordProperty("ways", found.join(u", ").toStdString());
}

// ---- highlighting, and the clerk's place -----------------------------------------------------

namespace {

// The ways a clerk highlights cells after putting the cursor in one.
enum class Highlight { CtrlA, ShiftClick, Drag, Caption, ShiftDown, ShiftUp };
const char* highlightName(Highlight h) {
    const char* names[] = {"Ctrl+A", "a Shift+click two rows down", "a drag two rows down", "a press on a column caption",
                           "Shift+Down twice", "Shift+Up"};
    return names[int(h)];
}

// Every line of a grid as the texts of its cells.
QStringList linesOf(QAbstractItemView* v) {
    QStringList out;
    for (int r = 0; r < v->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < v->model()->columnCount(); ++c) cells << cellText(v, r, c);
        out << cells.join(u'|');
    }
    return out;
}

// The cells highlighted, in order.
QModelIndexList sortedSelection(QAbstractItemView* v) {
    QModelIndexList cells = v->selectionModel()->selectedIndexes();
    std::sort(cells.begin(), cells.end());
    return cells;
}

// A list shorter than rows gets empty rows: added to a grid as its window adds them, or by Down on
// the last row of another table (which appends one).
void makeRows(QAbstractItemView* v, int rows, int col) {
    auto* g = qobject_cast<tavro::Grid*>(v);
    for (int tries = 0; v->model()->rowCount() < rows && tries < rows; ++tries) {
        if (g) {
            g->addItem(QString());
            continue;
        }
        clickCell(v, v->model()->rowCount() - 1, col);
        QTest::keyClick(v, Qt::Key_Down);
        settle();
    }
}

}  // namespace

// Every grid a clerk types into × every way of highlighting after a click on a cell × a key or
// an input method's text: the cell clicked stays current and highlighted, what is typed lands in
// it, and every other line holds what it held.
TEST_F(GridTyping, HighlightingLeavesTheClerksPlaceForWhatIsTypedNext) {
    // Each grid once, at its first text column (the input method on), else at the first column
    // that holds what is typed.
    std::vector<TypedColumn> grids;
    for (const QString& name : windowNames()) {
        QWidget* w = open(name);
        if (!w) continue;
        std::map<QString, TypedColumn> chosen;
        for (const Subject& s : subjectsOf(name, w)) {
            const Holds holds = holdsOf(*folder, name, s.view->objectName(), s.caption);
            if (holds == Holds::List || holds == Holds::Worked) continue;
            auto it = chosen.find(s.view->objectName());
            if (it == chosen.end() || (it->second.holds != Holds::Text && holds == Holds::Text))
                chosen[s.view->objectName()] = {name, s.view->objectName(), s.caption, holds};
        }
        for (const auto& [grid, subject] : chosen) grids.push_back(subject);
        closeAll();
    }
    ASSERT_FALSE(grids.empty());
    const Typing typing;
    const QString composed = leftOpen(typing.converted);
    QStringList found;

    for (const TypedColumn& g : grids) {
        found << g.window + u'/' + g.grid + u'/' + g.caption;
        for (const Highlight way : {Highlight::CtrlA, Highlight::ShiftClick, Highlight::Drag, Highlight::Caption,
                                    Highlight::ShiftDown, Highlight::ShiftUp}) {
            for (const bool inputMethod : {false, true}) {
                if (inputMethod && g.holds != Holds::Text) continue;
                SCOPED_TRACE((g.window + u'/' + g.grid + u'/' + g.caption + u(": ") + u(highlightName(way)) +
                              (inputMethod ? u(", then a conversion") : u(", then a key")))
                                 .toStdString());
                QWidget* w = open(g.window);
                const std::optional<Subject> s = w ? find(g.window, w, g.grid, g.caption) : std::nullopt;
                ASSERT_TRUE(s) << "not found again";
                QAbstractItemView* v = s->view;
                bringForward(v);
                const int row = firstDataRow(v) + 1, col = s->col;  // not the first line: Ctrl+A went there
                makeRows(v, row + 3, col);
                ASSERT_GE(v->model()->rowCount(), row + 3) << "no room for the lines highlighted";
                auto at = [v](int r, int c) {
                    v->scrollTo(v->model()->index(r, c));
                    return v->visualRect(v->model()->index(r, c)).center();
                };
                tavro::test::clickThroughWindow(v->viewport(), at(row, col));
                settle();
                const QStringList before = linesOf(v);

                auto* table = qobject_cast<QTableView*>(v);
                switch (way) {
                case Highlight::CtrlA:
                    QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
                    break;
                case Highlight::ShiftClick:
                    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(row + 2, col));
                    break;
                case Highlight::Drag:
                    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, at(row, col));
                    QTest::mouseMove(v->viewport(), at(row + 1, col));
                    QTest::mouseMove(v->viewport(), at(row + 2, col));
                    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at(row + 2, col));
                    break;
                case Highlight::Caption: {
                    QHeaderView* h = table ? table->horizontalHeader() : nullptr;
                    if (!h || !h->isVisible()) continue;  // no captions to press
                    const QPoint p(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
                    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
                    break;
                }
                case Highlight::ShiftDown:
                case Highlight::ShiftUp: {
                    // The keys highlight what a Shift+click on the cell they reach highlights.
                    const bool down = way == Highlight::ShiftDown;
                    for (int i = 0; i < (down ? 2 : 1); ++i) QTest::keyClick(v, down ? Qt::Key_Down : Qt::Key_Up, Qt::ShiftModifier);
                    settle();
                    const QModelIndexList byKeys = sortedSelection(v);
                    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(down ? row + 2 : row - 1, col));
                    settle();
                    EXPECT_EQ(byKeys, sortedSelection(v)) << "the keys highlight another block than a Shift+click";
                    break;
                }
                }
                settle();
                EXPECT_EQ(v->currentIndex(), v->model()->index(row, col)) << "the clerk's place moved";
                EXPECT_TRUE(v->selectionModel()->isSelected(v->currentIndex())) << "the clerk's place is not highlighted";

                if (inputMethod) {
                    tavro::test::typeKeys(typing.converted);
                    commitToFocus(composed);  // as the input method commits at Enter
                } else {
                    typeRaw(u("7"));
                }
                press(Qt::Key_Return);
                if (auto* grid = qobject_cast<tavro::Grid*>(v)) grid->finishEdit();
                settle();

                EXPECT_EQ(cellText(v, row, col), inputMethod ? composed : u("7")) << "the cell clicked";
                const QStringList after = linesOf(v);
                ASSERT_EQ(after.size(), before.size()) << "lines came or went";
                for (int r = 0; r < after.size(); ++r)
                    if (r != row) EXPECT_EQ(after[r], before[r]) << "line " << r;
                closeAll();
                folder->clearMsgBoxes();
            }
        }
    }
    RecordProperty("grids", found.join(u", ").toStdString());
}

// ---- a right click, then a row command -------------------------------------------------------

// Every grid with the row commands (numbered in column 0, the commands beside it or on the panel
// a right click shows) × each command, after a click on the second line and a right click on the
// fourth: the command takes the fourth line, the one under the pointer, and leaves the second
// as it was.
TEST_F(GridTyping, ARightClickMakesTheLineUnderThePointerTheOneTheRowCommandsTake) {
    using tavro::slips::NumberedGrid;
    using tavro::slips::RowCommandPanel;
    const QStringList kCaptions{u("挿入"), u("削除"), u("切り取り"), u("コピー"), u("貼りつけ"), u("追加")};
    // The commands of a grid: its panel's, else the window's buttons of the row commands.
    auto commandsOf = [&](QWidget* w, NumberedGrid* g) {
        QList<QPushButton*> out;
        if (auto* panel = g->findChild<RowCommandPanel*>()) {
            for (QPushButton* b : panel->Command4) out << b;
            return out;
        }
        for (const QString& caption : kCaptions)
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == caption && b->objectName().startsWith(u("Command7"))) out << b;
        return out;
    };
    struct Subject4 {
        QString window, grid, caption;
        int commands;
    };
    std::vector<Subject4> grids;
    for (const QString& name : windowNames()) {
        QWidget* w = open(name);
        if (!w) continue;
        for (NumberedGrid* g : w->findChildren<NumberedGrid*>()) {
            QString text;  // the grid's first column of text
            for (const Subject& s : subjectsOf(name, w))
                if (s.view == g && text.isEmpty() && holdsOf(*folder, name, g->objectName(), s.caption) == Holds::Text) text = s.caption;
            const int n = int(commandsOf(w, g).size());
            EXPECT_FALSE(text.isEmpty()) << name.toStdString() << '/' << g->objectName().toStdString() << ": no text column";
            EXPECT_GT(n, 0) << name.toStdString() << '/' << g->objectName().toStdString() << ": no row commands";
            grids.push_back({name, g->objectName(), text, n});
        }
        closeAll();
    }
    ASSERT_FALSE(grids.empty());
    QStringList found;

    for (const Subject4& s : grids) {
        for (int i = 0; i < s.commands; ++i) {
            QWidget* w = open(s.window);
            const std::optional<Subject> column = w ? find(s.window, w, s.grid, s.caption) : std::nullopt;
            ASSERT_TRUE(column);
            auto* g = qobject_cast<NumberedGrid*>(column->view.data());
            ASSERT_TRUE(g);
            bringForward(g);
            QPushButton* command = commandsOf(w, g).value(i);
            ASSERT_TRUE(command);
            const QString caption = command->text();
            SCOPED_TRACE((s.window + u'/' + s.grid + u(": ") + caption).toStdString());
            found << s.window + u'/' + s.grid + u(": ") + caption;

            // Six lines, each named in its text column.
            const int first = g->fixedRows(), col = column->col;
            while (g->rows() < first + 6) g->addItem(QString());
            QStringList lines;
            for (int r = first; r < g->rows(); ++r) {
                g->setTextMatrix(r, col, u("行%1").arg(r));
                lines << u("行%1").arg(r);
            }
            QApplication::clipboard()->setText(u("貼"));
            clickCell(g, first + 1, col);
            g->scrollTo(g->cellIndex(first + 3, col));
            QTest::mouseClick(g->viewport(), Qt::RightButton, {}, g->visualRect(g->cellIndex(first + 3, col)).center());
            settle();
            EXPECT_EQ(g->row(), first + 3) << "the line right-clicked is not current";
            EXPECT_TRUE(g->selectionModel()->isSelected(g->currentIndex())) << "the line right-clicked is not highlighted";
            QTest::mouseClick(command, Qt::LeftButton);
            settle();

            // What the command makes of the lines, acting on the fourth (index 3).
            QStringList expected = lines;
            QString clipboard = u("貼");
            const int k = 3;
            if (caption.endsWith(u("挿入"))) expected.insert(k, QString());
            else if (caption.endsWith(u("削除"))) expected.removeAt(k);
            else if (caption == u("切り取り")) {
                clipboard = lines[k] + QChar(u'\r');
                expected[k].clear();
            } else if (caption == u("コピー")) {
                clipboard = lines[k] + u("\r\n");
            } else if (caption == u("貼りつけ")) {
                expected[k] = u("貼");
            } else if (caption.endsWith(u("追加"))) {
                expected << QString();
            }
            QStringList now;
            for (int r = first; r < g->rows(); ++r) now << g->textMatrix(r, col).trimmed();
            EXPECT_EQ(now, expected);
            EXPECT_EQ(QApplication::clipboard()->text(), clipboard);
            closeAll();
            folder->clearMsgBoxes();
        }
    }
    RecordProperty("commands", found.join(u", ").toStdString());
}

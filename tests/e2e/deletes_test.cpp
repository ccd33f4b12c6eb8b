// Every delete command of the program acts on the record its window shows. The table's subjects
// come from the program: every registered window is opened and every button whose caption holds
// 削除 is collected; a button without a row in the table fails. For each delete, on a record
// shown: the question names that record, No and Enter (its default) change nothing, Yes deletes
// exactly it (the stored rows, or the list rows of a list edited on screen); with nothing shown,
// or another customer's record shown, it says so, asks nothing and leaves the screen and the data
// as they were.
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/syaryo.h"
#include "customers/frmjin001.h"
#include "customers/frmkokyaku.h"
#include "customers/handoff.h"
#include "customers/kokyaku.h"
#include "customers/kokyakuform.h"
#include "documents/layouteditor.h"
#include "documents/layoutwindows.h"
#include "documents/syaken_fixture.h"
#include "mail/printall.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "program_start.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "shell/windowregistry.h"
#include "slips/frmbunrui.h"
#include "slips/frmmentesyohi.h"
#include "slips/frmseibidenpyou.h"
#include "slips/nyukin.h"
#include "slips/shopmaster.h"
#include "slips/shopmastereditor.h"
#include "slips/slipgrid.h"
#include "support/gridclick.h"
#include "support/programfolder_fixture.h"
#include "support/stubwindows.h"
#include "support/windowboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <set>
#include <vector>

namespace {

using tavro::Grid;

QString u(const char* s) { return QString::fromUtf8(s); }

using e2e_test::settle;

using tavro::test::clickCell;
using tavro::test::rowWith;

// The rows of a list as keys: the texts of the given columns.
QStringList gridRows(const Grid& g, std::initializer_list<int> cols) {
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        QStringList cells;
        for (int c : cols) cells << g.textMatrix(r, c);
        out << cells.join(u'|');
    }
    return out;
}

// The focus taken by the button as a click takes it, so that the box it leaves does what leaving
// does before the screen is looked at.
void focusOn(QAbstractButton* b) {
    if (b->isVisible() && (b->focusPolicy() & Qt::ClickFocus)) b->setFocus(Qt::MouseFocusReason);
    settle();
}

// Pressed as the clerk presses it: a click on a button the screen shows (the focus moves as it
// does), else its command. The box the focus is left in afterwards is left too, so that the
// screen shows what the boxes hold, not how a box shows what is being typed.
void press(QAbstractButton* b) {
    if (b->isVisible() && b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
    else b->click();
    settle();
    if (QWidget* f = QApplication::focusWidget(); f && f != b) focusOn(b);
}

// What a window shows: every box, list, label, tick and list cell, by name in tree order.
QStringList screenOf(QWidget* w) {
    QStringList out;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        const QString name = c->objectName();
        if (auto* e = qobject_cast<QLineEdit*>(c)) out << name + u'=' + e->text();
        else if (auto* cb = qobject_cast<QComboBox*>(c)) out << name + u'=' + cb->currentText();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(c)) out << name + u'=' + p->toPlainText();
        else if (auto* l = qobject_cast<QLabel*>(c)) out << name + u'=' + l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable()) out << name + (b->isChecked() ? QStringLiteral("=on") : QStringLiteral("=off"));
        else if (auto* g = qobject_cast<Grid*>(c)) {
            out << QStringLiteral("%1 %2x%3 at %4").arg(name).arg(g->rows()).arg(g->cols()).arg(g->row());
            for (int r = 0; r < g->rows(); ++r) {
                QStringList cells;
                for (int col = 0; col < g->cols(); ++col) cells << g->textMatrix(r, col);
                out << cells.join(u'|');
            }
        }
    }
    return out;
}

// The records a delete may take: every stored customer, vehicle, contract, slip (header and
// lines) and payment.
QStringList storedRecords(QWidget* = nullptr) {
    QStringList out;
    auto keys = [&out](const char* prefix, const char* sql) {
        for (auto rs = g_DB->query(u(sql)); !rs.eof(); rs.moveNext()) {
            QStringList parts;
            for (int i = 0; i < rs.fieldNames().size(); ++i) parts << rs.value(i).toString();
            out << u(prefix) + u' ' + parts.join(u'-');
        }
    };
    keys("顧客", "SELECT 顧客コード FROM 顧客マスター ORDER BY 顧客コード");
    keys("車両", "SELECT ID FROM 車両マスター ORDER BY ID");
    keys("契約", "SELECT ID FROM D_任意保険 ORDER BY ID");
    keys("伝票", "SELECT 伝票番号 FROM 請求合計マスター ORDER BY 伝票番号");
    keys("明細", "SELECT 伝票番号, 明細行 FROM 請求明細マスター ORDER BY 伝票番号, 明細行");
    keys("入金", "SELECT 顧客コード, 日付, 入金額 FROM 入金マスター ORDER BY rowid");
    return out;
}

QStringList removed(QStringList before, const QStringList& after) {
    for (const QString& k : after) before.removeOne(k);
    return before;
}

// What a screen shows differently from before: the lines gone and the lines come.
std::string changes(const QStringList& before, const QStringList& after) {
    return (QStringLiteral("was: ") + removed(before, after).join(u" / ") + QStringLiteral("\nnow: ") +
            removed(after, before).join(u" / "))
        .toStdString();
}

class Deletes;

// A situation in which the command has nothing it may act on: how the window comes to it (opened
// as the row opens it, or as `open` opens it), and what the command then says.
struct NothingToAct {
    const char* what;
    std::function<void(Deletes&, QWidget*)> setUp;
    QString says;  // the message, or its first line
    std::function<QWidget*(Deletes&)> open = nullptr;
};

// One delete command of one window.
struct Delete {
    const char* window;  // as registered
    const char* button;  // the button's object name ("" for one without: its caption)
    const char* caption;
    std::function<QWidget*(Deletes&)> open;  // the window shown afresh
    // Shows a record in the window; the command acts on it. Nothing for a command that has none
    // (the row of an unavailable button).
    std::function<void(Deletes&, QWidget*)> show;
    QString name;             // the question names the record so (empty: the command asks nothing)
    QStringList gone;         // the records Yes takes
    std::function<QStringList(QWidget*)> records = storedRecords;
    std::vector<NothingToAct> nothing;
    int yes = tavro::vbYes, no = tavro::vbNo;
    bool unavailable = false;  // a button without a command, shown unavailable
};

QString keyOf(const QString& window, const QAbstractButton* b) {
    return window + u'/' + (b->objectName().isEmpty() ? b->text() : b->objectName()) + QStringLiteral("「%1」").arg(b->text());
}
QString keyOf(const Delete& d) {
    return u(d.window) + u'/' + (*d.button ? u(d.button) : u(d.caption)) + QStringLiteral("「%1」").arg(u(d.caption));
}

QAbstractButton* buttonOf(QWidget* w, const Delete& d) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text() == u(d.caption) && (*d.button ? b->objectName() == u(d.button) : true)) return b;
    return nullptr;
}

class Deletes : public e2e_test::ProgramStarted {
public:
    // The shop: customers 1 to 3, their vehicles, two insurance contracts, two slips, payments,
    // a labour and a parts master, and the hand-off files the print windows read.
    void seed() override {
        tavro::Database& db = *g_DB;
        for (const char* t : {"顧客マスター", "車両マスター", "D_任意保険", "請求合計マスター", "請求明細マスター", "入金マスター"})
            db.execute(u("DELETE FROM %1").arg(u(t)));
        const char* people[][2] = {{"1", "山田太郎"}, {"2", "佐藤花子"}, {"3", "鈴木一郎"}};
        for (auto& p : people)
            db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 住所1) VALUES (?, ?, 'ｶﾅ', '東京都港区')"),
                       {u(p[0]).toInt(), u(p[1])});
        const int cars[][3] = {{11, 1, 11}, {12, 1, 12}, {21, 2, 21}, {31, 3, 31}, {32, 3, 32}};
        for (auto& c : cars)
            db.execute(u("INSERT INTO 車両マスター (ID, 顧客コード, 陸運支局, 数字, かな, 車両番号, 登録番号, 車名) "
                         "VALUES (?, ?, '品川', '500', 'あ', ?, ?, 'カローラ')"),
                       {c[0], c[1], c[2], u("品川500あ%1").arg(c[2])});
        db.execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 保険期間T, 変更) "
                     "VALUES (5, 1, 11, 1, 1, 1, 0, 'P-5', '20270401', 0), (6, 2, 21, 1, 1, 1, 0, 'P-6', '20270401', 0)"));
        const int slips[][2] = {{101, 1}, {102, 2}};
        for (auto& s : slips) {
            db.execute(u("INSERT INTO 請求合計マスター (伝票番号, 日付, 顧客コード, 車両コード, 作業名, 請求合計) VALUES (?, 20260320, ?, 0, '点検', 5500)"),
                       {s[0], s[1]});
            for (int line = 1; line <= 3; ++line)
                db.execute(u("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 明細行, 工賃名, 工賃) VALUES (?, ?, ?, ?, 1000)"),
                           {s[0], s[1], line, u("作業%1").arg(line)});
        }
        for (int d = 1; d <= 3; ++d)
            db.execute(u("INSERT INTO 入金マスター (顧客コード, 日付, 支払方法, 入金額) VALUES (1, ?, 0, ?)"), {20260300 + d, d * 1000});
        namespace sm = tavro::shopmaster;
        QString error;
        for (sm::Kind kind : {sm::Kind::Labour, sm::Kind::Parts}) {
            ASSERT_TRUE(sm::rewriteClassifications(db, kind, {{1, u("車検")}}, &error)) << error.toStdString();
            sm::rewriteItems(db, kind, 1, {{u("品目一"), u("1000"), u("外税")}, {u("品目二"), u("2000"), u("外税")}, {u("品目三"), u("3000"), u("外税")}});
        }
        // The list the list print editor edits, and the hand-offs of the layout windows.
        Grid list;
        list.setCols(3);
        list.setRows(5);
        list.setFixedCols(0);
        for (int r = 0; r < list.rows(); ++r) {
            const QStringList cells = r == 0 ? QStringList{u("NO"), u("顧客名"), u("ID")}
                                             : QStringList{QString::number(r), u("顧客%1").arg(r), QString::number(r)};
            for (int c = 0; c < cells.size(); ++c) list.setTextMatrix(r, c, cells[c]);
        }
        ASSERT_TRUE(tavro::handoff::writeListForPrint(u("一覧"), list));
        for (const char* file : {"Syaken.vsg", "Jibai.vsg", "Temp.vsg"})
            ASSERT_TRUE(layout_test::saveHandOff(folder->file(u(file)), layout_test::syakenCaptions(), {layout_test::syakenRecord()}));
        g_KokyakuCode = g_SyaryoID = g_PickCode = g_PickSyaryoID = 0;
        g_KokyakuActive = 0;
    }

    // A window by its registered name, shown.
    QWidget* opened(const char* name) {
        QWidget* w = openRegistered(u(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A working screen of the main window, opened by its toolbar key.
    template <class T>
    QWidget* screen(const char* key) {
        frame->TlbMain_ButtonClick(u(key));
        settle();
        auto& w = tavro::form<T>();
        QApplication::setActiveWindow(&w);
        return &w;
    }
    // The pickers hand back what they are told.
    void pickCustomer(QAbstractButton* command, int code) {
        tavro::test::registerStub(u("KokyakuWindow"), [code](QWidget*) { g_PickCode = code; });
        press(command);
    }
    void pickVehicle(QAbstractButton* command, int id, int owner) {
        tavro::test::registerStub(u("SyaryoWindows"), [id, owner](QWidget*) {
            g_PickSyaryoID = id;
            g_PickCode = owner;
        });
        press(command);
    }

    // With nothing it may act on: said, nothing asked, the screen and the records as they were.
    void saysThereIsNothing(const Delete& d, const NothingToAct& n) {
        QWidget* w = n.open ? n.open(*this) : d.open(*this);
        ASSERT_TRUE(w);
        if (n.setUp) n.setUp(*this, w);
        settle();
        QAbstractButton* b = buttonOf(w, d);
        ASSERT_TRUE(b);
        focusOn(b);
        const QStringList records = d.records(w), shown = screenOf(w);
        folder->clearMsgBoxes();
        press(b);
        ASSERT_EQ(folder->msgBoxes().size(), 1) << folder->prompts().join(u'|').toStdString();
        EXPECT_TRUE(folder->prompts()[0].startsWith(n.says)) << folder->prompts()[0].toStdString();
        EXPECT_EQ(folder->msgBoxes()[0].buttons & 7, tavro::vbOKOnly);
        EXPECT_EQ(d.records(w), records);
        EXPECT_EQ(screenOf(w), shown) << changes(shown, screenOf(w));
    }

    // On a record shown: the question names it, No keeps it and the screen; Yes (or the command,
    // where it asks nothing) takes exactly that record.
    void takesTheRecordShown(const Delete& d) {
        QWidget* w = d.open(*this);
        ASSERT_TRUE(w);
        QAbstractButton* b = buttonOf(w, d);
        ASSERT_TRUE(b);
        if (d.unavailable) {
            EXPECT_FALSE(b->isEnabled());
            return;
        }
        if (d.show) d.show(*this, w);
        settle();
        const QStringList records = d.records(w);
        if (!d.name.isEmpty()) {
            focusOn(b);
            const QStringList shown = screenOf(w);
            folder->clearMsgBoxes();
            folder->answer(d.no);
            press(b);
            ASSERT_EQ(folder->msgBoxes().size(), 1) << folder->prompts().join(u'|').toStdString();
            EXPECT_TRUE(folder->prompts()[0].contains(u("\r\n\r\n") + d.name)) << folder->prompts()[0].toStdString();
            EXPECT_EQ(d.records(w), records);
            EXPECT_EQ(screenOf(w), shown) << changes(shown, screenOf(w));
            // The question answered by Enter, as after every other question: its default keeps
            // the record and the screen.
            if (d.show) d.show(*this, w);
            settle();
            focusOn(b);
            const QStringList shownAgain = screenOf(w);
            folder->clearMsgBoxes();
            folder->answer(tavro::test::ProgramFolder::kEnter);
            press(b);
            ASSERT_EQ(folder->msgBoxes().size(), 1) << folder->prompts().join(u'|').toStdString();
            EXPECT_NE(tavro::enterAnswer(folder->msgBoxes()[0].buttons), d.yes) << "Enter deletes";
            EXPECT_EQ(d.records(w), records) << "answered by Enter";
            EXPECT_EQ(screenOf(w), shownAgain) << changes(shownAgain, screenOf(w));
            // The record shown again as the clerk shows it (a window may move the focus away).
            if (d.show) d.show(*this, w);
            settle();
            folder->answer(d.yes);
        }
        folder->clearMsgBoxes();
        press(b);
        EXPECT_EQ(folder->msgBoxes().size(), d.name.isEmpty() ? 0 : 1) << folder->prompts().join(u'|').toStdString();
        const QStringList gone = removed(records, d.records(w));
        if (d.gone.isEmpty()) EXPECT_EQ(gone.size(), 1) << gone.join(u',').toStdString();
        else EXPECT_EQ(gone, d.gone) << gone.join(u',').toStdString();
    }

};

// ---- the windows, as the clerk brings a record to them ----

frmJin001* homeList(Deletes& t) { return static_cast<frmJin001*>(t.screen<frmJin001>("bSETAIITIRAN")); }
frm整備顧客* console(Deletes& t) { return static_cast<frm整備顧客*>(t.screen<frm整備顧客>("bSETAI")); }
frm任意保険顧客* insurance(Deletes& t) { return static_cast<frm任意保険顧客*>(t.opened("frm任意保険顧客")); }

// The insurance console on a contract opened from its list (F4, a double-click on its row).
void openContract(frm任意保険顧客* w, int id) {
    w->cmdFkey[3]->click();
    settle();
    const int row = rowWith(*w->FGrid, 21, QString::number(id));
    ASSERT_GT(row, 0);
    w->FGrid->setRow(row);
    w->FGrid_DblClick();
    settle();
}

frm顧客のみ* customerEditor(Deletes& t, bool stored) {
    ps_NewKokyakuCode();
    if (stored) g_KokyakuCode = 2;
    return static_cast<frm顧客のみ*>(t.opened("frm顧客のみ"));
}

Syaryo* vehicleForm(Deletes& t, int carNo) {
    g_KokyakuCode = 1;
    pf_DataGet(1);
    Syaryo::CarNo = carNo;
    return static_cast<Syaryo*>(t.opened("Syaryo"));
}

frm整備伝票* slipEditor(Deletes& t, const char* slip) {
    auto* w = static_cast<frm整備伝票*>(t.opened("frm整備伝票"));
    if (slip) {
        w->Cmb_Denban->setText(u(slip));
        w->ps_伝票Get();
        settle();
    }
    return w;
}

Nyukin* payments(Deletes& t) {
    g_KokyakuActive = 1;
    g_KokyakuCode = 1;
    g_Kokyaku.顧客名 = u("山田太郎");
    return static_cast<Nyukin*>(t.opened("Nyukin"));
}

tavro::slips::ShopMasterEditor* master(Deletes& t, const char* name) {
    auto* w = static_cast<tavro::slips::ShopMasterEditor*>(t.opened(name));
    w->chooseCode(1);
    settle();
    return w;
}

tavro::layout::LayoutEditor* layoutEditorOf(QWidget* w) { return w->findChild<tavro::layout::LayoutEditor*>(); }

// The layouts of a layout window's file, by number.
QStringList layoutsOf(QWidget* w) {
    QStringList out;
    for (const auto& l : layoutEditorOf(w)->store()->list()) out << QString::number(l.did);
    return out;
}

const QString kNoCustomerStored = u("削除する顧客が登録されていません。");
const QString kNoVehicleShown = u("削除する車両が表示されていません。");
const QString kNoRow = u("削除する行はありません");

// The two deletes of a layout window: a row of its item list (on screen until it is saved), and
// the layout itself.
std::vector<Delete> layoutWindowDeletes(const char* name) {
    auto open = [name](Deletes& t) { return t.opened(name); };
    auto items = [](QWidget* w) { return gridRows(*layoutEditorOf(w)->vsFGrid, {1, 2, 3, 4, 5}); };
    return {
        {name, "", "行の削除", open,
         [](Deletes&, QWidget* w) {
             Grid* g = layoutEditorOf(w)->vsFGrid;
             ASSERT_GE(g->rows(), 3);
             clickCell(g, 2, 5);
         },
         {}, {}, items,
         {{"no item chosen", nullptr, u("削除する行を一覧表から選択（マウスクリック）して、再度実行して下さい")}}},
        {name, "", "削除", open, nullptr, u("書式「"), {}, layoutsOf,
         {{"a layout number not stored", [](Deletes&, QWidget* w) { layoutEditorOf(w)->mDID = 99; },
           u("削除する書式が登録されていません。")}}},
    };
}

std::vector<Delete> deletes() {
    std::vector<Delete> all = {
        {"frmJin001", "Command6", "削除", [](Deletes& t) { return static_cast<QWidget*>(homeList(t)); },
         [](Deletes&, QWidget* w) {
             Grid* g = static_cast<frmJin001*>(w)->FGrid;
             clickCell(g, rowWith(*g, 18, u("3")), 1);
         },
         u("顧客コード 3　鈴木一郎"), {u("顧客 3"), u("車両 31"), u("車両 32")}, storedRecords,
         {{"no customer chosen", nullptr, u("下の一覧表から顧客を選択（マウスクリック）して、再度実行して下さい")}}},

        {"frm顧客のみ", "Command6", "削除", [](Deletes& t) { return static_cast<QWidget*>(customerEditor(t, true)); }, [](Deletes&, QWidget*) {},
         u("顧客コード 2　佐藤花子"), {u("顧客 2"), u("車両 21"), u("契約 6")}, storedRecords,
         {{"a new card typed, not stored", [](Deletes&, QWidget* w) { static_cast<frm顧客のみ*>(w)->TEL1->setText(u("0312345678")); },
           kNoCustomerStored, [](Deletes& t) { return static_cast<QWidget*>(customerEditor(t, false)); }}}},

        {"Kokyaku", "Command2", "削除", [](Deletes& t) { return t.opened("Kokyaku"); },
         [](Deletes&, QWidget* w) {
             auto* k = static_cast<Kokyaku*>(w);
             k->KokyakuCode->setText(u("2"));
             k->ps_KokyakuGet();
         },
         u("顧客コード 2　佐藤花子"), {u("顧客 2"), u("車両 21"), u("契約 6")}, storedRecords,
         {{"the next code, not stored", nullptr, u("顧客コード 4 の顧客は登録されていません。")}}},

        {"frm整備顧客", "Command6", "削除", [](Deletes& t) { return static_cast<QWidget*>(console(t)); },
         [](Deletes& t, QWidget* w) { t.pickCustomer(static_cast<frm整備顧客*>(w)->Command2, 2); },
         u("顧客コード 2　佐藤花子"), {u("顧客 2"), u("車両 21"), u("契約 6")}, storedRecords,
         {{"a new customer", [](Deletes&, QWidget* w) { static_cast<frm整備顧客*>(w)->customer->Text1->setText(u("新規太郎")); },
           kNoCustomerStored}}},

        {"frm整備顧客", "Command3", "削除", [](Deletes& t) { return static_cast<QWidget*>(console(t)); },
         [](Deletes& t, QWidget* w) { t.pickVehicle(static_cast<frm整備顧客*>(w)->Command1, 12, 1); },
         u("車両ID 12　品川500あ 12　カローラ"), {u("車両 12")}, storedRecords,
         {{"a new vehicle", nullptr, kNoVehicleShown},
          {"customer 1's vehicle, then customer 2 picked",
           [](Deletes& t, QWidget* w) {
               auto* c = static_cast<frm整備顧客*>(w);
               t.pickVehicle(c->Command1, 12, 1);
               t.pickCustomer(c->Command2, 2);
           },
           u("この車両は 顧客コード 1　山田太郎 の車両です。")}}},

        {"frm整備顧客", "CommandButton3", "削除", [](Deletes& t) { return static_cast<QWidget*>(console(t)); }, nullptr, {}, {},
         storedRecords, {}, tavro::vbYes, tavro::vbNo, true},

        {"frm任意保険顧客", "Command3", "削除", [](Deletes& t) { return static_cast<QWidget*>(insurance(t)); },
         [](Deletes&, QWidget* w) { openContract(static_cast<frm任意保険顧客*>(w), 5); },
         u("証券番号 P-5　顧客コード 1　山田太郎　車両ID 11　品川500あ 11　カローラ"), {u("契約 5")}, storedRecords,
         {{"nothing shown", nullptr, u("削除する契約が表示されていません。")},
          {"contract 5 shown, then 新入力", [](Deletes&, QWidget* w) {
               auto* i = static_cast<frm任意保険顧客*>(w);
               openContract(i, 5);
               press(i->cmdNew);
           },
           u("削除する契約が表示されていません。")},
          {"contract 5 of customer 1 shown, then customer 2 picked",
           [](Deletes& t, QWidget* w) {
               auto* i = static_cast<frm任意保険顧客*>(w);
               openContract(i, 5);
               t.pickCustomer(i->Command2, 2);
           },
           u("この契約は 顧客コード 1　山田太郎 の契約です。")}}},

        {"frm任意保険顧客", "Command6", "削除", [](Deletes& t) { return static_cast<QWidget*>(insurance(t)); },
         [](Deletes& t, QWidget* w) { t.pickCustomer(static_cast<frm任意保険顧客*>(w)->Command2, 2); },
         u("顧客コード 2　佐藤花子"), {u("顧客 2"), u("車両 21"), u("契約 6")}, storedRecords,
         {{"a new customer", nullptr, kNoCustomerStored}}},

        {"Syaryo", "Command3", "削除", [](Deletes& t) { return static_cast<QWidget*>(vehicleForm(t, 12)); }, [](Deletes&, QWidget*) {},
         u("車両ID 12　品川500あ 12　カローラ"), {u("車両 12")}, storedRecords,
         {{"a new vehicle", nullptr, kNoVehicleShown, [](Deletes& t) { return static_cast<QWidget*>(vehicleForm(t, 0)); }},
          {"customer 2's vehicle asked for", nullptr, u("この車両は 顧客コード 2　佐藤花子 の車両です。"),
           [](Deletes& t) { return static_cast<QWidget*>(vehicleForm(t, 21)); }}}},

        {"frm整備伝票", "Command10", "伝票削除", [](Deletes& t) { return static_cast<QWidget*>(slipEditor(t, nullptr)); },
         [](Deletes& t, QWidget*) { slipEditor(t, "101"); },
         u("伝票番号 101　顧客コード 1　山田太郎"), {u("伝票 101"), u("明細 101-1"), u("明細 101-2"), u("明細 101-3")},
         storedRecords,
         {{"a number no slip has", [](Deletes&, QWidget* w) { static_cast<frm整備伝票*>(w)->Cmb_Denban->setText(u("500")); },
           u("伝票番号 500 の伝票は登録されていません。")},
          {"slip 101 shown, customer 2's number typed over it",
           [](Deletes& t, QWidget* w) {
               slipEditor(t, "101");
               static_cast<frm整備伝票*>(w)->Cmb_Denban->setText(u("102"));
           },
           u("この伝票は 顧客コード 2　佐藤花子 の伝票です。")}}},

        {"frm整備伝票", "Command4_1", "行削除", [](Deletes& t) { return static_cast<QWidget*>(slipEditor(t, "101")); },
         [](Deletes&, QWidget* w) { clickCell(static_cast<frm整備伝票*>(w)->vsFGrid, 2, 2); }, {}, {u("作業2")},
         [](QWidget* w) { return gridRows(*static_cast<frm整備伝票*>(w)->vsFGrid, {2}); },
         {{"no line chosen", [](Deletes&, QWidget* w) { static_cast<frm整備伝票*>(w)->vsFGrid->setRow(0); }, kNoRow}}},

        {"Nyukin", "Command3", "削除", [](Deletes& t) { return static_cast<QWidget*>(payments(t)); },
         [](Deletes&, QWidget* w) { QTest::mouseClick(static_cast<Nyukin*>(w)->Kin[1], Qt::LeftButton); },
         u("令和 08年03月02日　現金　2,000"), {u("20260302|2000")},
         [](QWidget* w) {
             QStringList out;
             for (const auto& e : static_cast<Nyukin*>(w)->list().entries()) out << e[0].toString() + u'|' + e[2].toString();
             return out;
         },
         {{"no row chosen", nullptr, u("削除する行が選択されていません。")}}},

        {"frmメンテ諸費", "Command7_1", "削除", [](Deletes& t) { return t.opened("frmメンテ諸費"); },
         [](Deletes&, QWidget* w) { clickCell(static_cast<frmメンテ諸費*>(w)->vsFGrid[0], 2, 2); }, {}, {},
         [](QWidget* w) { return gridRows(*static_cast<frmメンテ諸費*>(w)->vsFGrid[0], {1, 2}); },
         {{"no row chosen", nullptr, kNoRow}}},

        {"frm工賃参照", "Command7_1", "削除", [](Deletes& t) { return static_cast<QWidget*>(master(t, "frm工賃参照")); },
         [](Deletes&, QWidget* w) { clickCell(static_cast<tavro::slips::ShopMasterEditor*>(w)->vsFGrid, 2, 2); }, {}, {u("品目二")},
         [](QWidget* w) { return gridRows(*static_cast<tavro::slips::ShopMasterEditor*>(w)->vsFGrid, {2}); },
         {{"no row chosen", nullptr, kNoRow}}},

        {"frm部品参照", "Command7_1", "削除", [](Deletes& t) { return static_cast<QWidget*>(master(t, "frm部品参照")); },
         [](Deletes&, QWidget* w) { clickCell(static_cast<tavro::slips::ShopMasterEditor*>(w)->vsFGrid, 2, 2); }, {}, {u("品目二")},
         [](QWidget* w) { return gridRows(*static_cast<tavro::slips::ShopMasterEditor*>(w)->vsFGrid, {2}); },
         {{"no row chosen", nullptr, kNoRow}}},

        {"frmBunrui", "Command7_1", "削除", [](Deletes& t) { return t.opened("frmBunrui"); },
         [](Deletes&, QWidget* w) { clickCell(static_cast<frmBunrui*>(w)->vsFGrid, 1, 1); }, {}, {u("車検")},
         [](QWidget* w) { return gridRows(*static_cast<frmBunrui*>(w)->vsFGrid, {1}); },
         {{"no row chosen", nullptr, kNoRow}}},

        {"PrintAll", "Command3", "行削除", [](Deletes& t) { return t.opened("PrintAll"); },
         [](Deletes&, QWidget* w) { clickCell(static_cast<tavro::PrintAll*>(w)->SS, 3, 1); }, u("3行目　3　顧客3　3"), {u("顧客3")},
         [](QWidget* w) { return gridRows(*static_cast<tavro::PrintAll*>(w)->SS, {1}); },
         {{"no row chosen", nullptr, u("削除する行が選択されていません。")}}, tavro::vbOK, tavro::vbCancel},

        {"PrintAll", "Command4", "列削除", [](Deletes& t) { return t.opened("PrintAll"); },
         [](Deletes&, QWidget* w) { clickCell(static_cast<tavro::PrintAll*>(w)->SS, 3, 1); }, u("1列目　「顧客名」"), {u("顧客名")},
         [](QWidget* w) {
             Grid* g = static_cast<tavro::PrintAll*>(w)->SS;
             QStringList out;
             for (int c = 0; c < g->cols(); ++c) out << g->textMatrix(0, c);
             return out;
         },
         {{"no column chosen", nullptr, u("削除する列が選択されていません。")}}, tavro::vbOK, tavro::vbCancel},
    };
    for (const char* layoutWindow : {"frmPrnA4SET", "frmPrnHAGAKI裏", "frm軽車検", "frm軽車検申請管理", "frmPrnJIBAI"})
        for (Delete& d : layoutWindowDeletes(layoutWindow)) all.push_back(std::move(d));
    return all;
}

TEST_F(Deletes, EveryDeleteActsOnTheRecordShownNamesItAndSaysWhenThereIsNone) {
    const std::vector<Delete> table = deletes();
    std::set<QString> rows;
    for (const Delete& d : table) rows.insert(keyOf(d));

    // Every registered window opened, every delete button collected.
    std::set<QString> found;
    tavro::test::forEachRegisteredWindow(*folder, frame, [&](const QString& name, QWidget* w) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->text().contains(u("削除"))) found.insert(keyOf(name, b));
    });
    closeWindows();
    for (const QString& key : found) EXPECT_TRUE(rows.count(key)) << "no row for " << key.toStdString();
    for (const QString& key : rows) EXPECT_TRUE(found.count(key)) << "the program has no " << key.toStdString();
    RecordProperty("deletes", int(found.size()));

    for (const Delete& d : table) {
        SCOPED_TRACE(keyOf(d).toStdString());
        for (const NothingToAct& n : d.nothing) {
            SCOPED_TRACE(n.what);
            ASSERT_NO_FATAL_FAILURE(seed());
            saysThereIsNothing(d, n);
            closeWindows();
        }
        ASSERT_NO_FATAL_FAILURE(seed());
        takesTheRecordShown(d);
        closeWindows();
    }
}

}  // namespace

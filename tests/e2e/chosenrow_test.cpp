// The row the clerk chose is the one the window's commands act on, in every list window with
// commands on a chosen row. Each window is opened and taken through one step (nothing more,
// a sort, Tab into the list, a click on every caption, the list filled again, a round trip
// through the window's editor, a press below the last row, Shift+click on another row,
// Shift+Down, Ctrl+A), once without and once after a click on a row: then the highlighted row
// is the chosen one (the clicked one, the one the window chose itself, or none; a Shift+click,
// Shift+Down and Ctrl+A leave the choice where it was, Shift+Down with none chosen choosing the
// first row as Down does), and each
// command acts on that row, or says that none is chosen. A grid whose row commands take a block
// of rows shows the block, and its one-row commands take the current row of it.
//
// The subjects come from the program: every window it registers is opened, and every list in
// it and every command button beside a shown list must either be exercised by the table or be
// named below as acting on no chosen row, with the reason.
#include "documents/jibaicontract.h"
#include "customers/contractpicker.h"
#include "customers/customerwindows.h"
#include "customers/frmjin001.h"
#include "customers/frmkokyaku.h"
#include "customers/handoff.h"
#include "documents/layout_fixture.h"
#include "listhandoff.h"
#include "mail/frmhokengaitou.h"
#include "mail/frmsyakengaitou.h"
#include "mail/printall.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "slips/frmbunrui.h"
#include "slips/frmmentesyohi.h"
#include "slips/itempicker.h"
#include "slips/shopmaster.h"
#include "slips/shopmastereditor.h"
#include "slips/sliplists.h"
#include "slips/slipgrid.h"
#include "slips/frmseibidenpyou.h"
#include "documents/layoutwindows.h"
#include "programhooks.h"
#include "shell/windowregistry.h"
#include "support/stubwindows.h"
#include "support/windowboxes.h"
#include "support/zaikotables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <set>

namespace {

using tavro::Grid;
using layout_test::u;

void clickCell(Grid* g, int r, int c, Qt::KeyboardModifiers modifiers = {}) {
    g->scrollTo(g->cellIndex(r, c));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, modifiers, g->visualRect(g->cellIndex(r, c)).center());
}

void clickHeader(Grid* g, int c) {
    QHeaderView* h = g->horizontalHeader();
    g->scrollTo(g->cellIndex(g->rows() - 1, c));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
}

void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

int rowWith(const Grid& g, int col, const QString& text) {
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (g.textMatrix(r, col) == text) return r;
    return -1;
}

QStringList column(const Grid& g, int col) {
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r) out << g.textMatrix(r, col);
    return out;
}

// The keys of the rows the list shows highlighted.
QStringList highlighted(const Grid& g, int keyCol) {
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (g.selectionModel()->rowIntersectsSelection(r, {})) out << g.textMatrix(r, keyCol);
    return out;
}

// The focus comes into the list by the Tab key from the box before it, as the clerk brings it.
void tabInto(Grid* g) {
    QWidget* before = g->previousInFocusChain();
    while (before != g && !(before->isVisible() && before->isEnabled() && (before->focusPolicy() & Qt::TabFocus)))
        before = before->previousInFocusChain();
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    if (!g->hasFocus()) g->setFocus(Qt::TabFocusReason);  // a box that takes Tab itself
}

// The keys of a list before and after a command.
struct Keys {
    QStringList before, after;
};
Keys keysAround(const Grid& g, int keyCol, const std::function<void()>& command) {
    Keys k{column(g, keyCol), {}};
    command();
    k.after = column(g, keyCol);
    return k;
}

// The key of the row a command moved one row up (or down), "" when nothing moved.
QString movedBy(const Grid& g, int keyCol, int by, const std::function<void()>& command) {
    const Keys k = keysAround(g, keyCol, command);
    for (int i = 0; i < k.before.size(); ++i)
        if (!k.before[i].isEmpty() && k.after.indexOf(k.before[i]) == i + by) return k.before[i];
    return {};
}

// The key of the row a new row went in before (the row now below the new one; "" when the
// new row went last, or none came), or the key a command wrote over (the first row whose key
// changed; "" when none did): the first row whose key is no longer there, as it was.
QString firstChanged(const Grid& g, int keyCol, const std::function<void()>& command) {
    const Keys k = keysAround(g, keyCol, command);
    for (int i = 0; i < std::max(k.before.size(), k.after.size()); ++i)
        if (k.after.value(i) != k.before.value(i)) return k.before.value(i);
    return {};
}

// The window a widget belongs to: its own window, or the working screen of the main window.
QWidget* ownerOf(QWidget* w) {
    while (!w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget())) w = w->parentWidget();
    return w;
}

// A list or a command as the table names it: "window/name" (the caption when it has no name).
QString subject(QWidget* w) {
    const auto* b = qobject_cast<QAbstractButton*>(w);
    const QString name = !w->objectName().isEmpty() ? w->objectName() : b ? u("「%1」").arg(b->text().simplified()) : u("?");
    return ownerOf(w)->objectName() + u'/' + name;
}

// The command buttons of a window (option buttons, check boxes and tabs' scroll buttons are no
// commands).
std::vector<QPushButton*> commandButtons(QWidget* window) {
    std::vector<QPushButton*> out;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (!b->isCheckable()) out.push_back(b);
    return out;
}

// The key of the one row a command took out of the list, else the first thing it said.
QString removedBy(const Grid& g, int keyCol, const std::function<void()>& command, tavro::test::ProgramFolder& folder) {
    folder.clearMsgBoxes();
    Keys k = keysAround(g, keyCol, command);
    QStringList& left = k.before;
    for (const QString& key : k.after) left.removeOne(key);
    return left.size() == 1 ? left.first() : folder.prompts().value(0);
}

// One list window: how it opens (shown, filled), the row the clerk clicks (by its key), the
// window's own choice on opening, its sorts, refill and editor round trip where it has them, and
// its commands on the chosen row: each gives the key of the row it acted on or what it said.
struct ListWindow {
    const char* what;
    std::function<QWidget*()> open;
    std::function<Grid*(QWidget*)> grid;
    int keyCol;
    QString key;  // the row clicked ("": the second row)
    int clickCol;
    QString initial;  // the row the window chooses itself on opening ("": none)
    std::function<std::vector<QPushButton*>(QWidget*)> sorts;
    std::function<void(QWidget*)> refill;
    bool refillKeeps;  // the list filled again brings back the row chosen
    std::function<void(QWidget*)> editor;
    std::function<QStringList(QWidget*)> commands;
    QStringList noneChosen;  // what the commands give with no row chosen
    bool blocks = false;     // the list's row commands take a block of rows: the clerk highlights one
};

enum class Step { Open, Sort, TabIn, Captions, Refill, Editor, PressBelow, ShiftClick, ShiftDown, CtrlA };

const char* stepName(Step s) {
    const char* names[] = {"opened", "sorted", "Tab into the list", "every caption clicked", "filled again",
                           "back from the editor", "a press below the last row", "Shift+click on another row",
                           "Shift+Down", "Ctrl+A"};
    return names[static_cast<int>(s)];
}

// The row below r (r itself when it is the last; the first data row when r is none).
int rowBelow(const Grid& g, int r) { return r < g.fixedRows() ? g.fixedRows() : std::min(r + 1, g.rows() - 1); }

const QString kChooseCustomer = u("下の一覧表から顧客を選択（マウスクリック）して、再度実行して下さい");
const QString kNoCustomer = u("顧客が選択されていません！");
const QString kNoRow = u("削除する行はありません");

class ChosenRow : public layout_test::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        tavro::Database& db = folder->db();
        // Six customers; the one in the middle of the reading order has two vehicles.
        const char* people[][4] = {{"1", "山田太郎", "ﾔﾏﾀﾞ", "東京都港区"}, {"2", "佐藤花子", "ｻﾄｳ", "大阪府北区"},
                                   {"3", "鈴木一郎", "ｽｽﾞｷ", "愛知県名古屋市"}, {"4", "高橋次郎", "ﾀｶﾊｼ", "北海道札幌市"},
                                   {"5", "伊藤三郎", "ｲﾄｳ", "福岡県博多区"}, {"6", "渡辺四郎", "ﾜﾀﾅﾍﾞ", "沖縄県那覇市"}};
        for (auto& p : people)
            db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 住所1, 郵便番号, 電話番号) "
                         "VALUES (?, ?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(p[0]).toInt(), u(p[1]), u(p[2]), u(p[3]),
                        QStringLiteral("10%1-0001").arg(p[0]), QStringLiteral("03-000%1-0000").arg(p[0])});
        // Vehicles due for inspection in April 2026, two of them customer 3's.
        const char* cars[][4] = {{"31", "3", "品川500あ31", "20260405"}, {"32", "3", "品川300い32", "20260402"},
                                 {"11", "1", "練馬500う11", "20260410"}, {"21", "2", "なにわ500え21", "20260401"},
                                 {"41", "4", "札幌500お41", "20260420"}};
        for (auto& c : cars)
            db.execute(u("INSERT INTO 車両マスター (ID, 顧客コード, 登録番号, 車両番号, 車検満了日, 車名) "
                         "VALUES (?, ?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(c[0]).toInt(), QString::fromLatin1(c[1]).toInt(), u(c[2]),
                        QString::fromLatin1(c[0]), QString::fromLatin1(c[3]).toInt(), u("カローラ")});
        // Insurance contracts of those vehicles ending within the year.
        for (int car : {31, 11, 21, 41})
            db.execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 保険期間T, 変更) VALUES (?, ?, ?, ?, 0)"),
                       {car + 30, car / 10, car, QStringLiteral("202605%1").arg(car)});
        // Slips, newest first in the slip list.
        const int slips[][3] = {{101, 20260301, 1}, {102, 20260315, 2}, {103, 20260310, 3}, {104, 20260320, 4}};
        for (auto& s : slips)
            db.execute(u("INSERT INTO 請求合計マスター (伝票番号, 日付, 顧客コード, 作業名, 請求合計) VALUES (?, ?, ?, ?, ?)"),
                       {s[0], s[1], s[2], u("点検"), s[0] * 100});
        // Contract slips of the sales product.
        zaiko = tavro::Database::open(folder->file(u("Zaiko.mdb")), false, true);
        tavro::test::createContractTable(*zaiko);
        const char* contracts[][3] = {{"51", "ﾔﾏﾀﾞ", "山田太郎"}, {"52", "ｻﾄｳ", "佐藤花子"}, {"53", "ｽｽﾞｷ", "鈴木一郎"},
                                      {"54", "ﾀｶﾊｼ", "高橋次郎"}, {"55", "ｲﾄｳ", "伊藤三郎"}, {"56", "ﾜﾀﾅﾍﾞ", "渡辺四郎"}};
        for (auto& c : contracts)
            zaiko->execute(u("INSERT INTO T_見積契約伝票 (伝票ID, 伝票種類, 画面1作成日年号, 画面1作成日年, 画面1作成日月, "
                             "画面1作成日日, 画面1車検日年号, 購入者ふりがな, 購入者氏名, 販売車車名) "
                             "VALUES (?, 2, '令和', '7', ?, '1', ' ', ?, ?, ?)"),
                           {QString::fromLatin1(c[0]).toInt(), QString::fromLatin1(c[0]).right(1), u(c[1]), u(c[2]),
                            u("プリウス")});
        // Masters: labour items of two classifications, parts classifications.
        namespace sm = tavro::shopmaster;
        QString error;
        ASSERT_TRUE(sm::rewriteClassifications(db, sm::Kind::Labour, {{1, u("車検")}, {2, u("足回り")}}, &error));
        sm::rewriteItems(db, sm::Kind::Labour, 1,
                         {{u("車検整備"), u("20000"), u("外税")}, {u("ロードテスト"), u("1050"), u("内税")},
                          {u("書類作成"), u("3000"), {}}});
        sm::rewriteItems(db, sm::Kind::Labour, 2, {{u("タイヤ交換"), u("2000"), u("外税")}});
        ASSERT_TRUE(sm::rewriteClassifications(db, sm::Kind::Parts, {{3, u("ボルト類")}, {7, u("油脂")}, {20, u("電装")}},
                                               &error));
        sm::rewriteItems(db, sm::Kind::Parts, 7,
                         {{u("エンジンオイル"), u("3000"), u("外税")}, {u("ブレーキフルード"), u("1500"), u("外税")},
                          {u("クーラント"), u("1200"), u("内税")}});
        // Layout items of the postcard's back side, and its hand-off list.
        writeLayouts({{1, u("案内")}}, {{1, layout_test::cells({"True", "10", "11", "5", "0", "一", "1", "0"})},
                                        {1, layout_test::cells({"True", "9", "12", "5", "0", "一の二", "1", "0"})},
                                        {1, layout_test::cells({"True", "30", "31", "5", "0", "三", "1", "0"})}});
        writeHandOff({u("印刷"), u("氏名")}, {{u("True"), u("山田")}});
        // The inspection hand-off and the items of the A4 inspection copy, for the windows that
        // print from it.
        ASSERT_TRUE(layout_test::saveHandOff(folder->file(u("Syaken.vsg")), layout_test::syakenCaptions(),
                                             {layout_test::syakenRecord()}));
        // The compulsory-insurance application its layout window reads.
        Grid jibai;
        tavro::jibai::fillJibaiGrid(jibai, {});
        ASSERT_TRUE(jibai.saveGrid(folder->file(u("Jibai.vsg"))));
        writeLayouts({{1, u("控え")}}, {{1, layout_test::cells({"True", "10", "11", "5", "0", "甲", "1", "0"})},
                                        {1, layout_test::cells({"True", "9", "12", "5", "0", "乙", "1", "0"})},
                                        {1, layout_test::cells({"True", "30", "31", "5", "0", "丙", "1", "0"})}},
                     u("SYAKENPRN97.mdb"));
        for (auto [file, did] : {std::pair{"SyakenPrnKei97.mdb", 1}, std::pair{"KeiSinsei97.mdb", 3},
                                 std::pair{"JIBAIPRN97.mdb", 1}})
            writeLayouts({{did, u("控え")}}, {{did, layout_test::cells({"True", "10", "11", "5", "0", "甲", "1", "0"})},
                                              {did, layout_test::cells({"True", "9", "12", "5", "0", "乙", "1", "0"})},
                                              {did, layout_test::cells({"True", "30", "31", "5", "0", "丙", "1", "0"})}},
                         u(file));
        // The list print editor's hand-off: four rows.
        ASSERT_TRUE(e2e_test::writeListToPrint({u("顧客1"), u("顧客2"), u("顧客3"), u("顧客4")}));
        g_KokyakuCode = g_SyaryoID = 0;
    }
    void TearDown() override {
        closeWindows();
        zaiko.reset();
        LayoutTest::TearDown();
    }
    void closeWindows() {
        folder->clearAnswers();
        window.reset();
        if (frame) frame->endProcess = [] {};
        tavro::unloadAllForms();
        frame.reset();
        for (const char* name : {"frm顧客のみ", "frm整備伝票", "Nyukin", "frm一覧", "frm一覧請求", "Syaryo"})
            tavro::registerWindow(u(name), {});
    }

    // The program's main window, which opens the home list inside itself.
    frmJin001* homeList() {
        tavro::registerCustomerWindows();
        frame = std::make_unique<frmMDI>();
        frame->resize(1200, 800);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        return &tavro::form<frmJin001>();
    }

    // The windows the home list opens, each noting the customer (and vehicle) it opens on.
    void recordOpenings() {
        for (const char* name : {"frm顧客のみ", "frm整備伝票", "Nyukin", "frm一覧", "frm一覧請求"})
            tavro::test::registerStub(u(name), [this](QWidget*) { openedOn = QString::number(g_KokyakuCode); });
        // The vehicle form, on the vehicle it is handed, or new for the customer current. It
        // saves, so the list reads its vehicles again.
        tavro::test::registerStub(u("Syaryo"), [this](QWidget* w) {
            const int carNo = w->property("CarNo").toInt();
            openedOn = QString::number(carNo != 0 ? carNo : g_KokyakuCode);
            w->setProperty("OKF", true);
        }, true);
    }
    // What a command opened a window on, else what it said.
    QString opened(QPushButton* command) {
        openedOn.clear();
        folder->clearMsgBoxes();
        click(command);
        return openedOn.isEmpty() ? folder->prompts().value(0) : openedOn;
    }

    // The lists and commands the table takes through its steps, as "window/name".
    void cover(Grid* g) {
        covered.insert(subject(g));
        for (QPushButton* b : commandButtons(ownerOf(g)))
            QObject::connect(b, &QAbstractButton::pressed, b, [this, b] { covered.insert(subject(b)); });
    }
    // Every window the program registers, opened; the lists and the command buttons beside a
    // shown list in each, and the windows that would not open.
    QStringList programSubjects(QStringList& notOpened);

    // A print window of the layout editor, on its item list (the tab "印刷書式設定").
    ListWindow layoutWindow(const char* what, std::function<QWidget*()> opener, const QString& key, const QString& first) {
        auto editor = [](QWidget* w) { return static_cast<LayoutWindowBase*>(w)->editor; };
        return {what,
                [opener, editor] {
                    QWidget* w = opener();
                    if (!w) return w;
                    w->show();
                    if (!editor(w)->SSTab1->isVisible()) editor(w)->Command7->click();  // 書式設定
                    editor(w)->SSTab1->setCurrentIndex(1);
                    return w;
                },
                [editor](QWidget* w) { return editor(w)->vsFGrid; }, 5, key, 1, {},
                [editor](QWidget* w) {
                    auto* e = editor(w);
                    return e->Command9[0]->isVisibleTo(e) ? std::vector<QPushButton*>{e->Command9[0], e->Command9[1]}
                                                          : std::vector<QPushButton*>{};
                },
                [editor](QWidget* w) { editor(w)->cmdRead->click(); }, false, nullptr,
                [this, editor](QWidget* w) {
                    auto* e = editor(w);
                    const QString before = firstChanged(*e->vsFGrid, 5, [e] { click(e->Command1); });
                    return QStringList{before, removedBy(*e->vsFGrid, 5, [e] { click(e->Command4); }, *folder)};
                },
                // With none chosen, 行の挿入 puts the blank row first.
                {first, u("削除する行を一覧表から選択（マウスクリック）して、再度実行して下さい")}};
    }
    // A master editor on a classification.
    template <class M>
    static std::function<QWidget*()> masterOn(int code) {
        return [code] {
            auto& w = tavro::form<M>();
            w.show();
            w.chooseCode(code);
            return static_cast<QWidget*>(&w);
        };
    }
    // The master's 削除 on the row highlighted; the list filled again by another classification,
    // then this one.
    template <class M>
    ListWindow masterDelete(const char* what, int code, int other, const QString& key) {
        return {what, masterOn<M>(code), [](QWidget* w) { return static_cast<M*>(w)->vsFGrid; }, 2, key, 2, {}, nullptr,
                [other, code](QWidget* w) {
                    static_cast<M*>(w)->chooseCode(other);
                    static_cast<M*>(w)->chooseCode(code);
                },
                false, nullptr,
                [this](QWidget* w) {
                    auto* m = static_cast<M*>(w);
                    return QStringList{removedBy(*m->vsFGrid, 2, [m] { click(m->Command7[1]); }, *folder)};
                },
                {kNoRow}, true};
    }
    // A window the program registers, as the window that opens it asks for it.
    static std::function<QWidget*()> byName(const char* name) {
        return [name] {
            tavro::programHooks().registerWindows();
            return tavro::findWindow(u(name))->instance();
        };
    }
    // The list print editor on the list handed to it.
    static QWidget* printAll() {
        auto* w = new tavro::PrintAll;
        EXPECT_TRUE(w->Form_Load());
        return w;
    }

    std::unique_ptr<tavro::Database> zaiko;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<frmMDI> frame;
    QString openedOn;
    std::set<QString> covered;
};

QStringList ChosenRow::programSubjects(QStringList& notOpened) {
    QStringList subjects;
    auto collect = [&subjects](QWidget* w) {
        bool listShown = false;
        for (QTableView* g : w->findChildren<QTableView*>()) {
            subjects << subject(g);
            listShown = listShown || !g->isHidden();
        }
        if (listShown)
            for (QPushButton* b : commandButtons(w)) subjects << subject(b);
    };
    tavro::programHooks().registerWindows();
    homeList();
    for (const QString& name : tavro::registeredWindowNames()) {
        tavro::test::OpenedWindow w(*folder, frame.get(), name, {.closingAnswers = {tavro::vbYes, tavro::vbYes}});
        if (!w.get()) notOpened << name;
        else collect(w.get());
    }
    closeWindows();
    subjects.removeDuplicates();
    return subjects;
}

TEST_F(ChosenRow, CommandsActOnTheHighlightedRowOrSayNoneIsChosen) {
    auto jin = [](QWidget* w) { return static_cast<frmJin001*>(w); };
    auto shown = [this](QWidget* w) {
        window.reset(w);
        w->show();
        return w;
    };
    const ListWindow windows[] = {
        {"home list in the main window: 顧客編集, 伝票作成, 入金処理, 見積一覧確認, 請求残確認, 削除",
         [this] {
             frmJin001* w = homeList();
             recordOpenings();
             return static_cast<QWidget*>(w);
         },
         [jin](QWidget* w) { return jin(w)->FGrid; }, 18, u("3"), 1, {},
         [jin](QWidget* w) { return std::vector<QPushButton*>{jin(w)->Command14, jin(w)->Command15}; },
         [jin](QWidget* w) { click(jin(w)->Command2); }, true,
         [this, jin](QWidget* w) {
             // The editor as the program has it: it empties the current selection as it closes.
             tavro::registerCustomerEditor();
             tavro::test::whenModal<frm顧客のみ>([](frm顧客のみ* e) {
                 e->Command1->click();  // 登録更新
                 e->Command3->click();  // 戻る
             });
             click(jin(w)->selectedKokyaku() > 0 ? jin(w)->Command4 : jin(w)->Command5);
             recordOpenings();
         },
         [this, jin](QWidget* w) {
             QStringList acted;
             // 車両新規登録 opens the vehicle form for the customer chosen (with none it opens on
             // no one, and the form stores nothing without an owner).
             for (QPushButton* b : {jin(w)->Command4, jin(w)->Command21, jin(w)->Command9, jin(w)->Command20, jin(w)->Command17,
                                    jin(w)->Command18})
                 acted << opened(b);
             // 削除 names the customer it would delete; No keeps it.
             folder->clearMsgBoxes();
             folder->answer(tavro::vbNo);
             click(jin(w)->Command6);
             const QString asked = folder->prompts().value(0);
             const auto named = QRegularExpression(u("顧客コード (\\d+)")).match(asked);
             acted << (named.hasMatch() ? named.captured(1) : asked);
             return acted;
         },
         {kChooseCustomer, kChooseCustomer, kChooseCustomer, kNoCustomer, kNoCustomer, u("0"), kChooseCustomer}},
        {"home list in the main window: 車両編集 opens the vehicle highlighted",
         [this] {
             frmJin001* w = homeList();
             recordOpenings();
             clickCell(w->FGrid, rowWith(*w->FGrid, 18, u("3")), 1);
             return static_cast<QWidget*>(w);
         },
         [jin](QWidget* w) { return jin(w)->vsF; }, 11, u("32"), 2, u("31"), nullptr, nullptr, false,
         [jin](QWidget* w) { click(jin(w)->Command19); },
         [this, jin](QWidget* w) { return QStringList{opened(jin(w)->Command19)}; }, {}},
        {"contract picker: F10 hands back the slip marked",
         [shown] { return shown(new frm見積参照); },
         [](QWidget* w) { return static_cast<frm見積参照*>(w)->FGrid; }, 20, u("53"), 5, {},
         [](QWidget* w) {
             auto* p = static_cast<frm見積参照*>(w);
             return std::vector<QPushButton*>{p->cmdFkey[0], p->cmdFkey[1]};
         },
         nullptr, false, nullptr,
         [](QWidget* w) {
             auto* p = static_cast<frm見積参照*>(w);
             // 1行上 and 1行下 move the chosen slip (at an end of the list only the one that can);
             // 行追加 puts a blank row before it; F10 (OK) hands it back.
             const QString up = movedBy(*p->FGrid, 20, -1, [p] { click(p->cmdUP); });
             const QString down = movedBy(*p->FGrid, 20, 1, [p] { click(p->cmdDown); });
             const QString moved = up.isEmpty() ? down : down.isEmpty() || down == up ? up : up + u'/' + down;
             const QString before = firstChanged(*p->FGrid, 20, [p] { click(p->cmdNewLine); });
             click(p->cmdFkey[9]);
             return QStringList{moved, before, QString::number(p->DenID)};
         },
         // With none chosen the rows stay where they are, and a blank row goes first.
         {QString(), u("51"), u("0")}},
        {"slip list: OK hands back the slip highlighted",
         [shown] { return shown(new frm請求合計一覧); },
         [](QWidget* w) { return static_cast<frm請求合計一覧*>(w)->FGrid; }, 1, u("103"), 4, {}, nullptr,
         [](QWidget* w) {
             w->hide();  // each showing reads the slips again
             w->show();
         },
         false, nullptr,
         [](QWidget* w) {
             click(static_cast<frm請求合計一覧*>(w)->Command2);
             return QStringList{QString::number(static_cast<frm請求合計一覧*>(w)->伝票NO)};
         },
         {u("0")}},
        {"inspection-due list: typing goes into the row highlighted",
         [] {
             auto& w = tavro::form<frm車検該当一覧>();
             w.ImFDay->setValue(20260401);
             w.ImTDay->setValue(20260430);
             w.Command5->click();
             return static_cast<QWidget*>(&w);
         },
         [](QWidget* w) { return static_cast<frm車検該当一覧*>(w)->FGrid; }, frm車検該当一覧::kPlate, u("品川500あ31"),
         frm車検該当一覧::kName, {},
         [](QWidget* w) {
             auto* d = static_cast<frm車検該当一覧*>(w);
             return std::vector<QPushButton*>{d->cmdSort1, d->cmdSort2};
         },
         [](QWidget* w) { static_cast<frm車検該当一覧*>(w)->Command5->click(); }, false, nullptr,
         [](QWidget* w) {
             Grid* g = static_cast<frm車検該当一覧*>(w)->FGrid;
             g->setFocus();
             if (g->row() >= g->fixedRows()) g->setCol(frm車検該当一覧::kName);  // along the row to the name
             QTest::keyClicks(g, u("Z"));
             if (QApplication::focusWidget() != g) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             QCoreApplication::processEvents();  // the editor commits
             const int r = rowWith(*g, frm車検該当一覧::kName, u("Z"));
             return QStringList{r < 0 ? QString() : g->textMatrix(r, frm車検該当一覧::kPlate)};
         },
         {QString()}},
        {"insurance-due list: typing goes into the row highlighted",
         [] { return static_cast<QWidget*>(&tavro::form<frm任意保険該当一覧>()); },
         [](QWidget* w) { return static_cast<frm任意保険該当一覧*>(w)->FGrid; }, frm任意保険該当一覧::kId, u("41"),
         frm任意保険該当一覧::kName, {},
         [](QWidget* w) {
             auto* d = static_cast<frm任意保険該当一覧*>(w);
             return std::vector<QPushButton*>{d->cmdSort1, d->cmdSort2};
         },
         [](QWidget* w) { static_cast<frm任意保険該当一覧*>(w)->Command5->click(); }, false, nullptr,
         [](QWidget* w) {
             Grid* g = static_cast<frm任意保険該当一覧*>(w)->FGrid;
             g->setFocus();
             if (g->row() >= g->fixedRows()) g->setCol(frm任意保険該当一覧::kName);  // along the row to the name
             QTest::keyClicks(g, u("Z"));
             if (QApplication::focusWidget() != g) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             QCoreApplication::processEvents();
             const int r = rowWith(*g, frm任意保険該当一覧::kName, u("Z"));
             return QStringList{r < 0 ? QString() : g->textMatrix(r, frm任意保険該当一覧::kId)};
         },
         {QString()}},
        layoutWindow("postcard back side: 行の挿入 and 行の削除 take the item highlighted", byName("frmPrnHAGAKI裏"), u("一の二"),
                     u("一")),
        layoutWindow("A4 inspection copy: 行の挿入 and 行の削除 take the item highlighted", byName("frmPrnA4SET"), u("乙"), u("甲")),
        layoutWindow("light-vehicle copy: 行の挿入 and 行の削除 take the item highlighted",
                     [] { return static_cast<QWidget*>(tavro::layout::loadedWindow<frm軽車検>()); }, u("乙"), u("甲")),
        layoutWindow("light-vehicle application: 行の挿入 and 行の削除 take the item highlighted",
                     [] { return static_cast<QWidget*>(tavro::layout::loadedWindow<frm軽車検申請管理>()); }, u("乙"), u("甲")),
        layoutWindow("compulsory-insurance application: 行の挿入 and 行の削除 take the item highlighted",
                     byName("frmPrnJIBAI"), u("乙"), u("甲")),
        {"fee lists: 削除 takes the row highlighted in the list shown",
         [shown] {
             auto* f = new frmメンテ諸費;
             f->SSTab1->setCurrentIndex(3);  // a list shorter than the window
             return shown(f);
         },
         [](QWidget* w) { return static_cast<frmメンテ諸費*>(w)->vsFGrid[3]; }, 2, {}, 2, {}, nullptr, nullptr, false,
         nullptr,
         [this](QWidget* w) {
             auto* f = static_cast<frmメンテ諸費*>(w);
             return QStringList{removedBy(*f->vsFGrid[3], 2, [f] { click(f->Command7[1]); }, *folder)};
         },
         {kNoRow}, true},
        masterDelete<frm工賃参照>("labour master: 削除 takes the row highlighted", 1, 2, u("ロードテスト")),
        {"labour master: the items of マスター参照 go in before the row highlighted (挿入転記) and over it (置換え転記)",
         masterOn<frm工賃参照>(1),
         [](QWidget* w) { return static_cast<frm工賃参照*>(w)->vsFGrid; }, 2, u("ロードテスト"), 2, {}, nullptr, nullptr, false,
         nullptr,
         [](QWidget* w) {
             auto* m = static_cast<frm工賃参照*>(w);
             // The picker's first item under ｱ (inserted) or ｶ (put over), ticked and put in.
             auto put = [m](bool insert) {
                 tavro::test::whenModal<frm工賃項目編集>([insert](frm工賃項目編集* p) {
                     p->chooseNode(p->node(insert ? u("ｱ") : u("ｶ")));
                     p->vsF->setCellChecked(1, 0, Grid::Checked);
                     click(insert ? p->Command7 : p->Command6);
                 });
                 click(m->Command1);
             };
             const QString before = firstChanged(*m->vsFGrid, 2, [&] { put(true); });
             const QString over = firstChanged(*m->vsFGrid, 2, [&] { put(false); });
             return QStringList{before, over};
         },
         // With none chosen an item inserted goes first, and one put over a row goes in as a new
         // row at the end: no row is written over.
         {u("車検整備"), QString()}, true},
        masterDelete<frm部品参照>("parts master: 削除 takes the row highlighted", 7, 3, u("ブレーキフルード")),
        {"classifications: 削除 takes the row highlighted",
         [] {
             auto& w = tavro::form<frmBunrui>();
             w.show();
             return static_cast<QWidget*>(&w);
         },
         [](QWidget* w) { return static_cast<frmBunrui*>(w)->vsFGrid; }, 1, u("油脂"), 1, {}, nullptr, nullptr, false,
         nullptr,
         [this](QWidget* w) {
             auto* b = static_cast<frmBunrui*>(w);
             return QStringList{removedBy(*b->vsFGrid, 1, [b] { click(b->Command7[1]); }, *folder)};
         },
         {kNoRow}, true},
        {"list print editor: 行削除 takes the row highlighted",
         [shown] { return shown(printAll()); },
         [](QWidget* w) { return static_cast<tavro::PrintAll*>(w)->SS; }, 2, u("3"), 1, {}, nullptr, nullptr, false, nullptr,
         [this](QWidget* w) {
             auto* p = static_cast<tavro::PrintAll*>(w);
             const QString taken = removedBy(*p->SS, 2, [p] { click(p->Command3); }, *folder);
             return QStringList{taken.section(u'\r', 0, 0)};
         },
         {u("削除する行が選択されていません。")}},
        {"list print editor: 列削除 takes the column of the cell highlighted",
         [shown] { return shown(printAll()); },
         [](QWidget* w) { return static_cast<tavro::PrintAll*>(w)->SS; }, 2, u("3"), 1, {}, nullptr, nullptr, false, nullptr,
         [this](QWidget* w) {
             // The row of the highlighted cell when its column went, else the caption that went.
             auto* p = static_cast<tavro::PrintAll*>(w);
             const QModelIndexList cells = p->SS->selectionModel()->selectedIndexes();
             const QModelIndex shownCell = cells.size() == 1 ? cells.first() : QModelIndex();
             const QString shownCaption = shownCell.isValid() ? p->SS->textMatrix(0, shownCell.column()) : QString();
             const QString shownKey = shownCell.isValid() ? p->SS->textMatrix(shownCell.row(), 2) : QString();
             QStringList gone;
             for (int c = 0; c < p->SS->cols(); ++c) gone << p->SS->textMatrix(0, c);
             folder->clearMsgBoxes();
             click(p->Command4);
             for (int c = 0; c < p->SS->cols(); ++c) gone.removeOne(p->SS->textMatrix(0, c));
             if (gone.size() != 1) return QStringList{folder->prompts().value(0).section(u'\r', 0, 0)};
             return QStringList{gone.first() == shownCaption ? shownKey : u("column ") + gone.first()};
         },
         {u("削除する列が選択されていません。")}},
        {"slip editor: 行削除 and 伝票参照 take the line highlighted",
         [this] {
             auto& e = tavro::form<frm整備伝票>();
             e.show();
             for (int r = 1; r <= 4; ++r) {
                 if (r >= e.vsFGrid->rows()) e.vsFGrid->addItem(QString());
                 e.vsFGrid->setTextMatrix(r, tavro::slips::linecol::WorkName, u("作業%1").arg(r));
             }
             // 伝票参照 opens the estimate lines to copy into the line handed to it.
             tavro::test::registerStub(u("frm顧客見積項目参照"), [this, &e](QWidget* w) {
                 openedOn = e.vsFGrid->textMatrix(w->property("mRow").toInt(), tavro::slips::linecol::WorkName);
             });
             return static_cast<QWidget*>(&e);
         },
         [](QWidget* w) { return static_cast<frm整備伝票*>(w)->vsFGrid; }, tavro::slips::linecol::WorkName, u("作業2"),
         tavro::slips::linecol::WorkName, {}, nullptr, nullptr, false, nullptr,
         [this](QWidget* w) {
             auto* e = static_cast<frm整備伝票*>(w);
             folder->answer(tavro::vbCancel);  // no line chosen: not from the first line either
             const QString copiedInto = opened(e->Command9);
             const QString taken = removedBy(*e->vsFGrid, tavro::slips::linecol::WorkName,
                                             [e] { e->vsFGrid->SSPanel2->Command4[1]->click(); }, *folder);
             return QStringList{copiedInto.section(u'\r', 0, 0), taken};
         },
         {u("転記する行が選択されていません！"), kNoRow}, true},
    };

    for (const ListWindow& lw : windows) {
        for (Step step : {Step::Open, Step::Sort, Step::TabIn, Step::Captions, Step::Refill, Step::Editor, Step::PressBelow,
                          Step::ShiftClick, Step::ShiftDown, Step::CtrlA}) {
            if ((step == Step::Sort && !lw.sorts) || (step == Step::Refill && !lw.refill) || (step == Step::Editor && !lw.editor))
                continue;
            for (bool clicked : {false, true}) {
                SCOPED_TRACE(std::string(lw.what) + ", " + stepName(step) + (clicked ? ", after a click" : ", before any click"));
                folder->clearMsgBoxes();
                QWidget* w = lw.open();
                ASSERT_TRUE(w);
                w->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
                Grid* g = lw.grid(w);
                cover(g);
                const QString key = lw.key.isEmpty() ? g->textMatrix(g->fixedRows() + 1, lw.keyCol) : lw.key;
                const int keyRow = rowWith(*g, lw.keyCol, key);
                ASSERT_GE(keyRow, g->fixedRows());
                if (clicked) clickCell(g, keyRow, lw.clickCol);
                // The row chosen after the step.
                QString chosen = !clicked ? lw.initial : key;
                switch (step) {
                    case Step::Open: break;
                    case Step::Sort:
                        for (QPushButton* sort : lw.sorts(w)) click(sort);
                        break;
                    case Step::TabIn: tabInto(g); break;
                    case Step::Captions:
                        for (int c = 0; c < g->cols(); ++c)
                            if (!g->isColumnHidden(c) && g->columnWidth(c) >= 6) clickHeader(g, c);
                        break;
                    case Step::Refill:
                        lw.refill(w);
                        if (clicked && !lw.refillKeeps) chosen.clear();
                        break;
                    case Step::Editor: lw.editor(w); break;
                    case Step::PressBelow: {
                        g->scrollTo(g->cellIndex(g->rows() - 1, lw.clickCol));
                        const QRect last = g->visualRect(g->cellIndex(g->rows() - 1, lw.clickCol));
                        const QPoint below(last.center().x(), last.bottom() + 10);
                        ASSERT_TRUE(g->viewport()->rect().contains(below)) << "no room below the rows";
                        ASSERT_FALSE(g->indexAt(below).isValid());
                        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, below);
                        break;
                    }
                    case Step::ShiftClick: {
                        // It highlights from the row chosen and leaves the choice there; with none
                        // chosen, it chooses the row clicked.
                        const int other = keyRow + 1 < g->rows() ? keyRow + 1 : keyRow - 1;
                        if (chosen.isEmpty()) chosen = g->textMatrix(other, lw.keyCol);
                        clickCell(g, other, lw.clickCol, Qt::ShiftModifier);
                        break;
                    }
                    case Step::ShiftDown:
                        // It highlights from the row chosen and leaves the choice there, as a
                        // Shift+click does; with none chosen, it chooses the first row, as Down does.
                        if (chosen.isEmpty()) chosen = g->textMatrix(rowBelow(*g, -1), lw.keyCol);
                        g->setFocus(Qt::TabFocusReason);
                        QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);
                        break;
                    case Step::CtrlA:
                        // A block list highlights every row; the choice stays where it was.
                        g->setFocus(Qt::TabFocusReason);
                        QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
                        break;
                }

                if (step == Step::Sort && clicked) EXPECT_EQ(g->col(), lw.clickCol);  // each sort by the column chosen
                const QStringList shown = highlighted(*g, lw.keyCol);
                if (lw.blocks && (step == Step::ShiftClick || step == Step::ShiftDown || step == Step::CtrlA) && !chosen.isEmpty())
                    EXPECT_TRUE(shown.contains(chosen)) << shown.join(u' ').toStdString();
                else if (lw.blocks && step == Step::CtrlA)
                    EXPECT_EQ(shown.size(), g->rows() - g->fixedRows()) << "every row, none chosen";
                else
                    EXPECT_EQ(shown, chosen.isEmpty() ? QStringList{} : QStringList{chosen});
                if (chosen.isEmpty())
                    EXPECT_LT(g->row(), g->fixedRows());
                else
                    EXPECT_EQ(g->textMatrix(g->row(), lw.keyCol), chosen);
                QStringList captions;
                for (int c = 0; c < g->cols(); ++c) captions << g->textMatrix(g->fixedRows() - 1, c);
                const QStringList acted = lw.commands(w);
                EXPECT_EQ(acted, chosen.isEmpty() ? lw.noneChosen : QStringList(acted.size(), chosen));
                // The captions stay as they were (a column deleted takes its caption with it).
                for (int c = 0, at = 0; c < g->cols(); ++c, ++at) {
                    while (at < captions.size() && captions[at] != g->textMatrix(g->fixedRows() - 1, c)) ++at;
                    EXPECT_LT(at, captions.size()) << "caption " << c << " changed";
                }
                EXPECT_EQ(folder->prompts().filter(u("ERR")), QStringList{});
                closeWindows();
            }
        }
    }

    // Every list of the program and every command beside a shown list: exercised above, or
    // named here as acting on no chosen row.
    struct NoChosenRow {
        const char* window;
        const char* names;  // a pattern over the names of its lists and commands
        const char* why;
    };
    const NoChosenRow others[] = {
        {"frmJin001", "Command8_\\d+|Command7|Command10|Command11|Command12|Command13|Command16|Command3",
         "the birth-month and search queries fill the list afresh (no choice kept); the outputs take every row listed; "
         "the map takes the postal code box; 終了 closes"},
        {"FHAGAKI", "FGrid|「.*」", "the postcard list prints the rows ticked; its commands work on the layout or every ticked row"},
        {"FTACK", "FGrid|SSR\\d+|「.*」", "the label list prints the rows ticked from the label chosen (SSR); no command on a row"},
        {"Syaryo|frm整備顧客|frm保険IN", "FGrid|vsFGrid|vsFl", "hand-off grids, never shown"},
        {"PrintAll", "vsF", "the hand-off list behind the sheet, never shown"},
        {"PrintAll", "Command1|Command2|Command5|PrintBtn", "printer, typeface, print and close: the whole sheet"},
        {"frmPrnHAGAKI裏|frmPrnA4SET|frm軽車検|frm軽車検申請管理|frmPrnJIBAI", "FGrid|FGridKO|PrnGrid",
         "the records handed over, the shop's items and the items of the fixed form: printed as they stand or as "
         "ticked, no command on a chosen row"},
        {"frmPrnHAGAKI裏|frmPrnA4SET|frm軽車検|frm軽車検申請管理|frmPrnJIBAI",
         "「(基本更新|削除|非表示|消す|書式保存|書式設定|印刷設定|プリンター設定|印刷実行|戻る)」",
         "the layout as a whole, the layout chosen in its name box (削除), printing and closing"},
        {"frmPrnJIBAI", "「(降順ｿｰﾄ|昇順ｿｰﾄ)」", "hidden: this layout window sorts nothing"},
        {"frmメンテ諸費", "vsFGrid_[0-24-7]",
         "the other fee lists: the same grid as the one taken through the steps, and the row commands work on the "
         "list shown"},
        {"frmメンテ諸費|frm工賃参照|frm部品参照|frmBunrui", "Command7_[02345]",
         "block commands (挿入, 切り取り, コピー, 貼りつけ) take the rows highlighted; 追加 appends a row"},
        {"frmメンテ諸費", "Command2_\\d+|Command1", "保存 stores a whole list; 戻る"},
        {"frmBunrui", "Command1|Command2", "登録 stores every row; 終了"},
        {"frm工賃項目編集|frm部品項目編集", "vsF|vsFGrid|Command3|Command6|Command7",
         "the items found: 挿入転記 and 置換え転記 put the items ticked in at the master's current row; 終了"},
        {"frm工賃参照|frm部品参照", "Command5|Cmd登録|Command2",
         "the classification editor, storing the whole classification, and closing"},
        {"frm工賃参照|frm部品参照", "Command3|Command4|Command6",
         "置換え転記 and 挿入転記 hand the rows ticked to the slip's line (offered only from the slip editor)"},
        {"frm部品参照", "Command1", "マスター参照: the labour master's, the same editor (taken through the steps there)"},
        {"frm整備伝票", "vsF|Command5", "the fee reference beside the slip: a view; 表示を消す hides it"},
        {"frm整備伝票", "Command4_[023456]",
         "block commands (行挿入, 切り取り, コピー, 貼りつけ) take the lines highlighted; 行追加 appends; メニューを消す"},
        {"frm整備伝票",
         "Command1|Command2|Command3|Command16|SSCommand1_\\d+|Command7|Command8|Command10|Command11|Command12|Command13|"
         "Command14|Command15|Command17",
         "the slip as a whole: look-ups of customer and vehicle, the slip's own commands (store, delete, print, new, "
         "cost, lists), closing"},
        {"frm任意保険顧客", "FGrid",
         "the contracts list: a double click takes the row double-clicked; its キャンセル hides it"},
        {"frm任意保険顧客", "vsF|Command7_\\d+", "the rate picker takes the rates ticked"},
        {"frm任意保険顧客", "cmdFkey_\\d+|cmdNew|Command\\d+(_\\d+)?|SSCom|SSCommand1_\\d+",
         "the console's record commands act on the customer, vehicle and contract in its boxes"},
        {"frm明細一覧", "FGrid|Command1", "the work history of a vehicle: a view; 戻る"},
        {"frm粗利計算", "vsFGrid|Command1|Command4|PrnBtn|Command2",
         "costs are typed into the cell highlighted; 表示, 登録 and 印刷 take every row"},
        {"frm見積参照", "cmdFkey_[0-8]", "sorts (the sort step), キャンセル, and keys with no command"},
        {"frm請求合計一覧", "Command1", "戻る hands back no slip"},
        {"frm車検該当一覧|frm任意保険該当一覧",
         "「(検索実行|ハガキ印刷|ﾊｶﾞｷ裏面|ﾀｯｸｼｰﾙ印刷|表印刷|台帳印刷|キャンセル|終了)」",
         "the period's query fills the list afresh; the outputs take the rows ticked; closing"},
        {"frmメンテ保険会社|frm自賠責一覧", "vsf|「戻る」",
         "the insurer table and the certificate log, each a table typed into where it stands (each cell stored as it "
         "is left); 戻る closes"},
        {"frm顧客見積項目参照", "vsFGrid|Command2|Command3|Command6|Command7",
         "the estimate lines: 挿入転記 and 置換え転記 copy the lines ticked into the slip's line; the master update "
         "takes the lines ticked"},
    };
    QStringList notOpened;
    const QStringList subjects = programSubjects(notOpened);
    EXPECT_EQ(notOpened, QStringList{}) << "registered windows that did not open";
    std::vector<int> used(std::size(others));
    for (const QString& s : subjects) {
        if (covered.count(s)) continue;
        const QString window = s.section(u'/', 0, 0), name = s.section(u'/', 1);
        bool named = false;
        for (size_t i = 0; i < std::size(others); ++i)
            if (QRegularExpression(u("^(%1)$").arg(u(others[i].window))).match(window).hasMatch() &&
                QRegularExpression(u("^(%1)$").arg(u(others[i].names))).match(name).hasMatch()) {
                named = true;
                ++used[i];
            }
        EXPECT_TRUE(named) << s.toStdString() << ": a list or command with no row in the chosen-row table";
    }
    for (size_t i = 0; i < std::size(others); ++i)
        EXPECT_GT(used[i], 0) << others[i].window << " " << others[i].names << ": names nothing the program has";
}

}  // namespace

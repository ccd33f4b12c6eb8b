// The row the clerk chose is the one the window's commands act on, in every list window with
// commands on a chosen row. Each window is opened and taken through one step (nothing more,
// a sort, Tab into the list, a click on every caption, the list filled again, a round trip
// through the window's editor), once without and once after a click on a row: then the
// highlighted row is the clicked one (or the one the window chose itself, or none), and each
// command acts on that row, or says that none is chosen.
#include "customers/contractpicker.h"
#include "customers/customerwindows.h"
#include "customers/frmjin001.h"
#include "customers/frmkokyaku.h"
#include "customers/handoff.h"
#include "documents/layout_fixture.h"
#include "mail/frmhokengaitou.h"
#include "mail/frmsyakengaitou.h"
#include "mail/printall.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "slips/frmbunrui.h"
#include "slips/frmmentesyohi.h"
#include "slips/shopmaster.h"
#include "slips/shopmastereditor.h"
#include "slips/sliplists.h"
#include "support/stubwindows.h"
#include "support/zaikotables.h"

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using tavro::Grid;
using layout_test::u;

void clickCell(Grid* g, int r, int c) {
    g->scrollTo(g->cellIndex(r, c));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->cellIndex(r, c)).center());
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

// The key of the one row a command took out of the list, else the first thing it said.
QString removedBy(const Grid& g, int keyCol, const std::function<void()>& command, tavro::test::ProgramFolder& folder) {
    folder.clearMsgBoxes();
    QStringList left = column(g, keyCol);
    command();
    for (const QString& key : column(g, keyCol)) left.removeOne(key);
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
};

enum class Step { Open, Sort, TabIn, Captions, Refill, Editor };

const char* stepName(Step s) {
    const char* names[] = {"opened", "sorted", "Tab into the list", "every caption clicked", "filled again",
                           "back from the editor"};
    return names[static_cast<int>(s)];
}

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
        const char* contracts[][3] = {{"51", "ﾔﾏﾀﾞ", "山田太郎"}, {"52", "ｻﾄｳ", "佐藤花子"},
                                      {"53", "ｽｽﾞｷ", "鈴木一郎"}, {"54", "ﾀｶﾊｼ", "高橋次郎"}};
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
        // Layout items of the postcard's back side, and its hand-off list.
        writeLayouts({{1, u("案内")}}, {{1, layout_test::cells({"True", "10", "11", "5", "0", "一", "1", "0"})},
                                        {1, layout_test::cells({"True", "9", "12", "5", "0", "一の二", "1", "0"})},
                                        {1, layout_test::cells({"True", "30", "31", "5", "0", "三", "1", "0"})}});
        writeHandOff({u("印刷"), u("氏名")}, {{u("True"), u("山田")}});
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
        // The vehicle form saves, so the list reads its vehicles again.
        tavro::test::registerStub(u("Syaryo"), [this](QWidget* w) {
            openedOn = w->property("CarNo").toString();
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

    std::unique_ptr<tavro::Database> zaiko;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<frmMDI> frame;
    QString openedOn;
};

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
             for (QPushButton* b : {jin(w)->Command4, jin(w)->Command21, jin(w)->Command9, jin(w)->Command20, jin(w)->Command17})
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
         {kChooseCustomer, kChooseCustomer, kChooseCustomer, kNoCustomer, kNoCustomer, kChooseCustomer}},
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
             QTest::keyClick(static_cast<frm見積参照*>(w)->FGrid, Qt::Key_F10);
             return QStringList{QString::number(static_cast<frm見積参照*>(w)->DenID)};
         },
         {u("0")}},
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
             QTest::keyClicks(g, u("Z"));
             if (QApplication::focusWidget() != g) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             QCoreApplication::processEvents();
             const int r = rowWith(*g, frm任意保険該当一覧::kName, u("Z"));
             return QStringList{r < 0 ? QString() : g->textMatrix(r, frm任意保険該当一覧::kId)};
         },
         {QString()}},
        {"layout editor: 行の削除 takes the item highlighted",
         [this, shown] {
             auto* w = new tavro::layout::LayoutEditor(postcard());
             shown(w);
             EXPECT_TRUE(w->Form_Load());
             return static_cast<QWidget*>(w);
         },
         [](QWidget* w) { return static_cast<tavro::layout::LayoutEditor*>(w)->vsFGrid; }, 5, u("一の二"), 1, {},
         [](QWidget* w) {
             auto* e = static_cast<tavro::layout::LayoutEditor*>(w);
             return std::vector<QPushButton*>{e->Command9[0], e->Command9[1]};
         },
         [](QWidget* w) { static_cast<tavro::layout::LayoutEditor*>(w)->cmdRead->click(); }, false, nullptr,
         [this](QWidget* w) {
             auto* e = static_cast<tavro::layout::LayoutEditor*>(w);
             return QStringList{removedBy(*e->vsFGrid, 5, [e] { e->Command4->click(); }, *folder)};
         },
         {u("削除する行を一覧表から選択（マウスクリック）して、再度実行して下さい")}},
        {"fee lists: 削除 takes the row highlighted",
         [shown] { return shown(new frmメンテ諸費); },
         [](QWidget* w) { return static_cast<frmメンテ諸費*>(w)->vsFGrid[0]; }, 2, {}, 2, {}, nullptr, nullptr, false,
         nullptr,
         [this](QWidget* w) {
             auto* f = static_cast<frmメンテ諸費*>(w);
             return QStringList{removedBy(*f->vsFGrid[0], 2, [f] { click(f->Command7[1]); }, *folder)};
         },
         {kNoRow}},
        {"labour master: 削除 takes the row highlighted",
         [] {
             auto& w = tavro::form<frm工賃参照>();
             w.show();
             w.chooseCode(1);
             return static_cast<QWidget*>(&w);
         },
         [](QWidget* w) { return static_cast<frm工賃参照*>(w)->vsFGrid; }, 2, u("ロードテスト"), 2, {}, nullptr,
         [](QWidget* w) {
             static_cast<frm工賃参照*>(w)->chooseCode(2);  // another classification, then this one again
             static_cast<frm工賃参照*>(w)->chooseCode(1);
         },
         false, nullptr,
         [this](QWidget* w) {
             auto* m = static_cast<frm工賃参照*>(w);
             return QStringList{removedBy(*m->vsFGrid, 2, [m] { click(m->Command7[1]); }, *folder)};
         },
         {kNoRow}},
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
         {kNoRow}},
        {"list print editor: 行削除 takes the row highlighted",
         [shown] {
             Grid list;
             list.setRows(1);
             list.setCols(3);
             list.setFixedCols(0);
             list.addItem(u("NO\t顧客名\tID"), 0);
             list.removeItem(1);
             for (int i = 1; i <= 4; ++i) list.addItem(u("%1\t顧客%1\t%1").arg(i));
             EXPECT_TRUE(tavro::handoff::writeListForPrint(QString(), list));
             auto* w = new tavro::PrintAll;
             EXPECT_TRUE(w->Form_Load());
             return shown(w);
         },
         [](QWidget* w) { return static_cast<tavro::PrintAll*>(w)->SS; }, 2, u("3"), 1, {}, nullptr, nullptr, false, nullptr,
         [this](QWidget* w) {
             auto* p = static_cast<tavro::PrintAll*>(w);
             const QString taken = removedBy(*p->SS, 2, [p] { click(p->Command3); }, *folder);
             return QStringList{taken.section(u'\r', 0, 0)};
         },
         {u("削除する行が選択されていません。")}},
    };

    for (const ListWindow& lw : windows) {
        for (Step step : {Step::Open, Step::Sort, Step::TabIn, Step::Captions, Step::Refill, Step::Editor}) {
            if ((step == Step::Sort && !lw.sorts) || (step == Step::Refill && !lw.refill) || (step == Step::Editor && !lw.editor))
                continue;
            for (bool clicked : {false, true}) {
                SCOPED_TRACE(std::string(lw.what) + ", " + stepName(step) + (clicked ? ", after a click" : ", before any click"));
                folder->clearMsgBoxes();
                QWidget* w = lw.open();
                w->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
                Grid* g = lw.grid(w);
                const QString key = lw.key.isEmpty() ? g->textMatrix(g->fixedRows() + 1, lw.keyCol) : lw.key;
                if (clicked) {
                    const int row = rowWith(*g, lw.keyCol, key);
                    ASSERT_GE(row, g->fixedRows());
                    clickCell(g, row, lw.clickCol);
                }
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
                    case Step::Refill: lw.refill(w); break;
                    case Step::Editor: lw.editor(w); break;
                }

                if (step == Step::Sort && clicked) EXPECT_EQ(g->col(), lw.clickCol);  // each sort by the column chosen
                const QString chosen = !clicked ? lw.initial : (step == Step::Refill && !lw.refillKeeps) ? QString() : key;
                EXPECT_EQ(highlighted(*g, lw.keyCol), chosen.isEmpty() ? QStringList{} : QStringList{chosen});
                if (chosen.isEmpty())
                    EXPECT_LT(g->row(), g->fixedRows());
                else
                    EXPECT_EQ(g->textMatrix(g->row(), lw.keyCol), chosen);
                const QStringList acted = lw.commands(w);
                EXPECT_EQ(acted, chosen.isEmpty() ? lw.noneChosen : QStringList(acted.size(), chosen));
                EXPECT_EQ(folder->prompts().filter(u("ERR")), QStringList{});
                closeWindows();
            }
        }
    }
}

}  // namespace

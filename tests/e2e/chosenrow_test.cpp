// The row the user chose is the one the window's commands act on, in every list window whose
// commands work on a chosen row: a click on a row, then a click on the middle of every caption
// and every sort the window offers, leave the same record current and chosen.
#include "customers/contractpicker.h"
#include "customers/frmjin001.h"
#include "mail/frmsyakengaitou.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "shell/globals.h"
#include "slips/sliplists.h"
#include "support/programfolder_fixture.h"
#include "support/zaikotables.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using tavro::Grid;

QString u(const char* s) { return QString::fromUtf8(s); }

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

int rowWith(const Grid& g, int col, const QString& text) {
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (g.textMatrix(r, col) == text) return r;
    return -1;
}

// One list window: how to fill and open it, the row to click (by the record's key), the
// window's sort commands, and what its command acts on (as the key of that record).
struct ListWindow {
    const char* what;
    std::function<QWidget*()> open;
    std::function<Grid*(QWidget*)> grid;
    int keyCol;
    QString key;  // the record clicked
    int clickCol;
    std::function<std::vector<QPushButton*>(QWidget*)> sorts;
    std::function<QString(QWidget*)> actedOn;
};

class ChosenRow : public tavro::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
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
        g_KokyakuCode = g_SyaryoID = 0;
    }
    void TearDown() override {
        window.reset();
        tavro::unloadAllForms();
        zaiko.reset();
        ProgramFolderTest::TearDown();
    }

    std::unique_ptr<tavro::Database> zaiko;
    std::unique_ptr<QWidget> window;
};

TEST_F(ChosenRow, CaptionClicksAndSortsLeaveTheClickedRecordChosen) {
    auto customerList = [this] {
        window = std::make_unique<frmJin001>();
        return window.get();
    };
    auto jin = [](QWidget* w) { return static_cast<frmJin001*>(w); };
    const ListWindow windows[] = {
        {"customer list: 削除 deletes the customer clicked", customerList,
         [jin](QWidget* w) { return jin(w)->FGrid; }, 18, u("1"), 2,
         [jin](QWidget* w) { return std::vector<QPushButton*>{jin(w)->Command14, jin(w)->Command15}; },
         [this, jin](QWidget* w) {
             folder->answer(tavro::vbYes);
             QTest::mouseClick(jin(w)->Command6, Qt::LeftButton);
             QStringList gone;
             for (int code = 1; code <= 6; ++code)
                 if (folder->db().scalar(u("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = ?"), {code}).toInt() == 0)
                     gone << QString::number(code);
             return gone.join(u',');
         }},
        {"customer list: 車両編集 opens the vehicle clicked",
         [this, customerList, jin] {
             QWidget* w = customerList();
             w->show();
             clickCell(jin(w)->FGrid, rowWith(*jin(w)->FGrid, 18, u("3")), 1);
             return w;
         },
         [jin](QWidget* w) { return jin(w)->vsF; }, 11, u("32"), 2, nullptr,
         [jin](QWidget* w) { return QString::number(jin(w)->selectedSyaryo()); }},
        {"contract picker: F10 returns the slip clicked",
         [this] {
             window = std::make_unique<frm見積参照>();
             return window.get();
         },
         [](QWidget* w) { return static_cast<frm見積参照*>(w)->FGrid; }, 20, u("53"), 5,
         [](QWidget* w) {
             auto* p = static_cast<frm見積参照*>(w);
             return std::vector<QPushButton*>{p->cmdFkey[0], p->cmdFkey[1]};
         },
         [](QWidget* w) {
             QTest::keyClick(static_cast<frm見積参照*>(w)->FGrid, Qt::Key_F10);
             return QString::number(static_cast<frm見積参照*>(w)->DenID);
         }},
        {"slip list: OK returns the slip clicked",
         [this] {
             window = std::make_unique<frm請求合計一覧>();
             return window.get();
         },
         [](QWidget* w) { return static_cast<frm請求合計一覧*>(w)->FGrid; }, 1, u("103"), 4, nullptr,
         [](QWidget* w) {
             QTest::mouseClick(static_cast<frm請求合計一覧*>(w)->Command2, Qt::LeftButton);
             return QString::number(static_cast<frm請求合計一覧*>(w)->伝票NO);
         }},
        {"inspection-due list: typing goes into the row clicked",
         [] {
             auto& w = tavro::form<frm車検該当一覧>();
             w.ImFDay->setValue(20260401);
             w.ImTDay->setValue(20260430);
             w.Command5->click();
             return static_cast<QWidget*>(&w);
         },
         [](QWidget* w) { return static_cast<frm車検該当一覧*>(w)->FGrid; }, frm車検該当一覧::kPlate, u("品川500あ31"),
         frm車検該当一覧::kName,
         [](QWidget* w) {
             auto* d = static_cast<frm車検該当一覧*>(w);
             return std::vector<QPushButton*>{d->cmdSort1, d->cmdSort2};
         },
         [](QWidget* w) {
             Grid* g = static_cast<frm車検該当一覧*>(w)->FGrid;
             QTest::keyClicks(g, u("Z"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // into the cell's editor
             QCoreApplication::processEvents();                             // which commits it
             const int r = rowWith(*g, frm車検該当一覧::kName, u("Z"));
             return r < 0 ? QString() : g->textMatrix(r, frm車検該当一覧::kPlate);
         }},
    };
    for (const ListWindow& lw : windows) {
        SCOPED_TRACE(lw.what);
        folder->clearMsgBoxes();
        QWidget* w = lw.open();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        Grid* g = lw.grid(w);
        const int row = rowWith(*g, lw.keyCol, lw.key);
        ASSERT_GE(row, g->fixedRows());
        clickCell(g, row, lw.clickCol);
        ASSERT_EQ(g->textMatrix(g->row(), lw.keyCol), lw.key);

        for (int c = 0; c < g->cols(); ++c) {
            if (g->isColumnHidden(c) || g->columnWidth(c) < 6) continue;
            clickHeader(g, c);
            EXPECT_EQ(g->textMatrix(g->row(), lw.keyCol), lw.key) << "after the caption of column " << c;
        }
        if (lw.sorts) {
            const std::vector<QPushButton*> sorts = lw.sorts(w);
            for (QPushButton* sort : sorts) {
                for (int c : {lw.keyCol, lw.clickCol}) {
                    g->setCol(c);  // by this column
                    QTest::mouseClick(sort, Qt::LeftButton);
                    EXPECT_EQ(g->textMatrix(g->row(), lw.keyCol), lw.key)
                        << sort->text().toStdString() << " by column " << c;
                }
            }
            g->setCol(lw.clickCol);
        }
        EXPECT_EQ(lw.actedOn(w), lw.key);
        EXPECT_EQ(folder->prompts().filter(u("ERR")), QStringList{});
        window.reset();
        tavro::unloadAllForms();
    }
}

}  // namespace

// The layout editor offscreen, as a user drives it: choosing and typing layout names, editing
// the item grid, copying, saving, deleting, previewing and printing to PDF.
#include "layout_fixture.h"

#include "platform/msgbox.h"
#include "print/picturebox.h"
#include "support/typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

using namespace layout_test;
using tavro::layout::LayoutDocument;
using tavro::layout::LayoutEditor;

namespace {

class Editor : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        writeLayouts({{1, u(" 案内 ")}, {2, u("お礼")}, {3, u("Renewal")}, {5, u("空")}},
                     {{1, cells({"True", "10", "11", "5", "0", "一", "1", "0"})},
                      {1, cells({"True", "9", "12", "5", "0", "一の二", "1", "0"})},
                      {2, cells({"True", "20", "21", "5", "0", "二", "1", "0"})},
                      {3, cells({"True", "30", "31", "5", "0", "三", "1", "0"})}});
        writeHandOff({u("印刷"), u("氏名"), u("金額")}, {{u("True"), u("山田"), u("1234567")}});
    }
    void TearDown() override {
        w.reset();
        LayoutTest::TearDown();
    }
    LayoutEditor& open(const LayoutDocument& d = postcard()) {
        w = std::make_unique<LayoutEditor>(d);
        w->show();
        EXPECT_TRUE(w->Form_Load());
        return *w;
    }
    // The items of the grid: 印刷|上|左|文字 per row.
    QStringList grid() {
        QStringList out;
        for (int r = 1; r < w->vsFGrid->rows(); ++r)
            out << QStringList{w->vsFGrid->textMatrix(r, 0), w->vsFGrid->textMatrix(r, 1),
                               w->vsFGrid->textMatrix(r, 2), w->vsFGrid->textMatrix(r, 5)}.join(u'|');
        return out;
    }
    QStringList stored(qint32 did) {
        QStringList out;
        for (const QStringList& r : w->store()->items(did)) out << r[1] + u'|' + r[5];
        return out;
    }
    void choose(const QString& name) {
        const int i = w->ComboNM->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        w->ComboNM->setCurrentIndex(i);
        w->ComboNM_Click(i);
    }
    void typeName(const QString& name) {
        w->ComboNM->setEditText(name);
        w->ComboNM_LostFocus();
    }
    void listClick(const QString& entry) {
        const auto found = w->List1->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        w->List1->setCurrentItem(found[0]);
        w->List1_Click();
    }
    std::unique_ptr<LayoutEditor> w;
};

TEST_F(Editor, OpensOnTheFirstLayoutWithItsItemsAndHeader) {
    open();
    EXPECT_EQ(w->mDID, 1);
    EXPECT_EQ(w->ComboNM->currentText(), u("案内"));
    EXPECT_EQ(w->ComboNM->count(), 4);
    EXPECT_EQ(w->List1->count(), 5);
    EXPECT_EQ(w->List1->item(4)->text(), u("元に戻す"));
    EXPECT_EQ(grid(), (QStringList{u("True|10|11|一"), u("True|9|12|一の二")}));
    EXPECT_EQ(w->Text1[0]->text(), u("0"));
    EXPECT_EQ(w->dataItemList(), u("#1;氏名|#2;金額|"));
    EXPECT_EQ(w->FGridKO->textMatrix(0, 1), u("内　容"));
    EXPECT_EQ(w->vsFGrid->textMatrix(0, 9), u("Arreng"));

    // A layout without items: the caption row and one empty row.
    choose(u("空"));
    EXPECT_EQ(w->mDID, 5);
    EXPECT_EQ(grid(), QStringList{u("|||")});
}

TEST_F(Editor, TypedNamesGiveTheStoredNumberOrANewOne) {
    open();
    struct {
        const char* typed;
        qint32 did;
    } cases[] = {
        {"お礼", 2},
        {"案内", 1},          // blanks around the stored name
        {"  Renewal ", 3},    // and around the typed one
        {"renewal", 6},       // case-sensitive: a new name, above every number in the file
        {"新しい書式", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeName(u(c.typed));
        EXPECT_EQ(w->mDID, c.did);
    }
    // Leaving the box is what takes the name.
    QApplication::setActiveWindow(w.get());
    w->ComboNM->setFocus();
    w->ComboNM->lineEdit()->selectAll();
    tavro::test::typeText(w->ComboNM->lineEdit(), u("お礼"));
    w->Text1[1]->setFocus();
    EXPECT_EQ(w->mDID, 2);
}

TEST_F(Editor, KindFiveSwitchesTheDataItemListOfTheColumn) {
    open();
    w->vsFGrid->setTextMatrix(1, 7, u("2"));
    w->vsFGrid->setTextMatrix(2, 6, u("5"));
    emit w->vsFGrid->afterEdit(2, 6);
    EXPECT_EQ(w->vsFGrid->colComboList(7), LayoutEditor::userItemList());
    EXPECT_EQ(w->vsFGrid->textMatrix(1, 7), u("2"));
    w->vsFGrid->setTextMatrix(2, 6, u("2"));
    emit w->vsFGrid->afterEdit(2, 6);
    EXPECT_EQ(w->vsFGrid->colComboList(7), u("#1;氏名|#2;金額|"));
    EXPECT_EQ(w->vsFGrid->textMatrix(1, 7), u("2"));
}

TEST_F(Editor, DownAddsAPrintedRowInsertAddsAnEmptyOneAndSortOrdersByValue) {
    open();
    w->vsFGrid->setFocus();
    w->vsFGrid->setRow(2);
    w->vsFGrid->setCol(1);
    QTest::keyClick(w->vsFGrid, Qt::Key_Down);
    EXPECT_EQ(grid(), (QStringList{u("True|10|11|一"), u("True|9|12|一の二"), u("True|||")}));
    // Down elsewhere moves only.
    w->vsFGrid->setRow(1);
    QTest::keyClick(w->vsFGrid, Qt::Key_Down);
    EXPECT_EQ(w->vsFGrid->rows(), 4);

    w->vsFGrid->setRow(2);
    w->Command1->click();
    EXPECT_EQ(grid(), (QStringList{u("True|10|11|一"), u("|||"), u("True|9|12|一の二"), u("True|||")}));
    w->vsFGrid->setTextMatrix(2, 1, u("100"));
    w->vsFGrid->setTextMatrix(4, 1, u("9.5"));

    w->vsFGrid->setRow(1);
    w->vsFGrid->setCol(1);
    w->Command9[1]->click();
    EXPECT_EQ(grid(), (QStringList{u("True|9|12|一の二"), u("True|9.5||"), u("True|10|11|一"), u("|100||")}));
    w->vsFGrid->setCol(1);
    w->Command9[0]->click();
    EXPECT_EQ(grid(), (QStringList{u("|100||"), u("True|10|11|一"), u("True|9.5||"), u("True|9|12|一の二")}));

    w->vsFGrid->setRow(1);
    w->Command4->click();
    EXPECT_EQ(grid().size(), 3);
}

// The item clicked stays the current one through a sort: 行の削除 removes it and no other.
TEST_F(Editor, RowDeleteAfterASortRemovesTheItemClicked) {
    // 昇順ｿｰﾄ by 上 and 降順ｿｰﾄ by 左 each move the first item below the second.
    for (int ascending : {1, 0}) {
        open();
        tavro::Grid* g = w->vsFGrid;
        const int col = ascending ? 1 : 2;
        g->scrollTo(g->cellIndex(1, col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->cellIndex(1, col)).center());
        w->Command9[ascending]->click();
        EXPECT_EQ(grid(), (QStringList{u("True|9|12|一の二"), u("True|10|11|一")}));
        EXPECT_EQ(g->row(), 2);
        w->Command4->click();
        EXPECT_EQ(grid(), QStringList{u("True|9|12|一の二")});
    }
}

TEST_F(Editor, ReferenceListCopiesAndRestores) {
    open();
    listClick(u("Renewal"));
    EXPECT_EQ(w->mDID, 1);
    EXPECT_EQ(grid(), QStringList{u("True|30|31|三")});
    listClick(u("空"));  // no items: the grid stays
    EXPECT_EQ(grid(), QStringList{u("True|30|31|三")});
    listClick(u("元に戻す"));
    EXPECT_EQ(grid(), (QStringList{u("True|10|11|一"), u("True|9|12|一の二")}));

    // A copy saved stays with the current layout.
    listClick(u("Renewal"));
    folder->answer(tavro::vbOK);
    w->cmdSave->click();
    EXPECT_EQ(stored(1), QStringList{u("30|三")});
    EXPECT_EQ(stored(3), QStringList{u("30|三")});
    // Cancelling the question saves nothing.
    w->vsFGrid->setTextMatrix(1, 5, u("変更"));
    folder->answer(tavro::vbCancel);
    w->cmdSave->click();
    EXPECT_EQ(stored(1), QStringList{u("30|三")});
    EXPECT_EQ(folder->prompts().last(), u("現在の書式設定を上書き保存します。\r\nよろしいですか？"));
}

// After layout 2 of 3 is deleted, a new name, layout 3 and 書式参照 each read and write only
// their own items.
TEST_F(Editor, AfterADeleteEveryLayoutKeepsItsOwnItems) {
    open();
    choose(u("お礼"));
    w->Command11->click();
    EXPECT_EQ(w->ComboNM->findText(u("お礼")), -1);
    EXPECT_EQ(w->mDID, 1);
    EXPECT_EQ(grid(), (QStringList{u("True|10|11|一"), u("True|9|12|一の二")}));

    typeName(u("車検"));
    EXPECT_EQ(w->mDID, 6);
    w->Command10->click();
    EXPECT_EQ(w->ComboNM->currentText(), u("車検"));  // the saved layout's own name
    EXPECT_EQ(w->mDID, 6);
    w->vsFGrid->setTextMatrix(1, 5, u("車検の一"));
    folder->answer(tavro::vbOK);
    w->cmdSave->click();
    EXPECT_EQ(stored(6), (QStringList{u("10|車検の一"), u("9|一の二")}));

    choose(u("Renewal"));
    EXPECT_EQ(grid(), QStringList{u("True|30|31|三")});
    w->vsFGrid->setTextMatrix(1, 1, u("33"));
    folder->answer(tavro::vbOK);
    w->cmdSave->click();

    choose(u("案内"));
    listClick(u("車検"));
    folder->answer(tavro::vbOK);
    w->cmdSave->click();

    EXPECT_EQ(stored(1), (QStringList{u("10|車検の一"), u("9|一の二")}));
    EXPECT_EQ(stored(2), QStringList{u("20|二")});  // the deleted layout's items stay untouched
    EXPECT_EQ(stored(3), QStringList{u("33|三")});
    EXPECT_EQ(stored(6), (QStringList{u("10|車検の一"), u("9|一の二")}));
    EXPECT_EQ(w->store()->nextFreeNumber(), 7);
}

TEST_F(Editor, DeletingLayoutOneMovesToTheFirstListedLayoutAndNeverBackToTheDeleted) {
    open();
    // The question names the layout; No keeps it.
    folder->answer(tavro::vbNo);
    w->Command11->click();
    EXPECT_EQ(folder->prompts().last(), u("書式を削除しますか？\r\n\r\n書式「案内」（No.1）"));
    EXPECT_EQ(w->mDID, 1);
    EXPECT_NE(w->ComboNM->findText(u("案内")), -1);
    w->Command11->click();
    EXPECT_EQ(w->mDID, 2);
    EXPECT_EQ(grid(), QStringList{u("True|20|21|二")});
    for (int i = 0; i < 3; ++i) w->Command11->click();  // 2, 3, 5
    EXPECT_EQ(w->ComboNM->count(), 0);
    EXPECT_EQ(w->mDID, 4);  // above every item row (layout 5 had none)
    w->ComboNM->setEditText(u("最初から"));
    w->Command10->click();
    EXPECT_EQ(w->store()->list().front().did, 4);
    EXPECT_EQ(stored(1).size(), 2);  // items of deleted layouts stay, unused
}

// Each layout shows and saves its own header: a layout without a paper name or margins shows
// none of the layout shown before, and "基本更新" pressed twice keeps the saved layout's name on
// it (two layouts never come to share one name).
TEST_F(Editor, HeaderShownAndSavedIsTheCurrentLayoutsOwn) {
    {
        auto db = folder->openDatabase(QString::fromLatin1(kFile));
        db->execute(u("UPDATE DATA基本 SET 用紙 = 'はがき', PrnNM = 'Office', mUE = '4', MLeft = '6' WHERE DID = 1"));
        db->execute(u("UPDATE DATA基本 SET 用紙 = NULL, PrnNM = NULL, mUE = NULL, MLeft = NULL WHERE DID = 2"));
    }
    open();
    EXPECT_EQ(w->TextPAPER->text(), u("はがき"));
    choose(u("お礼"));
    EXPECT_EQ(w->mDID, 2);
    EXPECT_EQ(w->TextPAPER->text(), QString());
    EXPECT_EQ(w->TextPRNNM->currentText(), QString());
    EXPECT_EQ(w->Text1[0]->text(), u("-3"));
    EXPECT_EQ(w->Text1[1]->text(), u("-3"));
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        w->Command10->click();
        EXPECT_EQ(w->mDID, 2);
        EXPECT_EQ(w->ComboNM->currentText(), u("お礼"));
    }
    EXPECT_EQ(w->store()->header(1)->nm, u("案内"));
    EXPECT_EQ(w->store()->header(2)->nm, u("お礼"));
    EXPECT_FALSE(w->store()->header(2)->paper);
    EXPECT_FALSE(w->store()->header(2)->printer);
}

TEST_F(Editor, HeaderSaveKeepsAStoredMarginWhenItsBoxIsEmpty) {
    open();
    w->VScroll1[1]->setValue(5);
    EXPECT_EQ(w->Text1[1]->text(), u("5"));
    w->Text1[0]->clear();
    w->Command10->click();
    const auto h = w->store()->header(1);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->top, u("0"));
    EXPECT_EQ(h->left, u("5"));
    EXPECT_EQ(h->nm, u("案内"));
}

// 印刷方向 is a whole number: a fraction typed into it is refused by name at 書式保存, never
// rounded into a direction (0.4 to 0, 1.5 to 2), and the stored items stay; a whole one is stored.
TEST_F(Editor, ADirectionThatIsNoWholeNumberIsRefusedByName) {
    open();
    auto directions = [&] {
        QStringList out;
        for (const QStringList& r : w->store()->items(1)) out << r[9];
        return out;
    };
    const QStringList before = directions();
    w->vsFGrid->setTextMatrix(1, 9, u("0.4"));
    w->vsFGrid->setTextMatrix(2, 9, u("1.5"));
    folder->answers({tavro::vbOK});
    w->cmdSave->click();
    // Refused before the overwrite question is asked.
    EXPECT_EQ(folder->prompts(), QStringList{u("「1行目のArreng」「2行目のArreng」は整数で入力して下さい。")});
    EXPECT_EQ(directions(), before);

    w->vsFGrid->setTextMatrix(1, 9, u("2"));
    w->vsFGrid->setTextMatrix(2, 9, u("0"));
    folder->clearMsgBoxes();
    folder->answers({tavro::vbOK});
    w->cmdSave->click();
    EXPECT_EQ(folder->prompts().size(), 1);  // the overwrite question only
    EXPECT_EQ(directions(), (QStringList{u("2"), u("0")}));
}

// A layout of the first generation keeps no direction: whatever the tenth column holds is neither
// checked nor stored, and the save goes on. Its place and size are checked as ever.
TEST_F(Editor, TheFirstGenerationChecksNoDirection) {
    LayoutDocument first = postcard();
    first.generation = tavro::layout::Generation::First;
    open(first);
    w->vsFGrid->setTextMatrix(1, 9, u("0.4"));
    folder->answers({tavro::vbOK});
    w->cmdSave->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("現在の書式設定を上書き保存します。\r\nよろしいですか？")});
    EXPECT_EQ(stored(1), (QStringList{u("10|一"), u("9|一の二"), u("20|二"), u("30|三")}));

    folder->clearMsgBoxes();
    w->vsFGrid->setTextMatrix(1, 1, u("1.2.3"));
    folder->answers({tavro::vbOK});
    w->cmdSave->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("「1行目の上」は数値で入力して下さい。")});
}

TEST_F(Editor, PreviewReportsAnItemThatCannotBeDrawn) {
    open();
    EXPECT_TRUE(folder->prompts().isEmpty());
    w->vsFGrid->setTextMatrix(1, 6, u("2"));
    w->vsFGrid->setTextMatrix(1, 7, u("9"));
    emit w->vsFGrid->afterEdit(1, 7);
    EXPECT_EQ(folder->prompts(), QStringList{u("エラーが発生しました！\r\n数値・コマンドを確認してください！！")});
}

TEST_F(Editor, AMissingLayoutFileOrHandOffFileKeepsTheWindowShut) {
    QFile::remove(folder->file(QString::fromLatin1(kFile)));
    LayoutEditor a(postcard());
    EXPECT_FALSE(a.Form_Load());
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].startsWith(u("書式ファイル HAGAKIPRN2.mdb を開けません。")));

    folder->clearMsgBoxes();
    LayoutDocument d = postcard();
    d.layoutFile = u("SyakenPrnKei97.mdb");
    d.handOffFile = u("Syaken.vsg");
    LayoutEditor b(d);
    EXPECT_FALSE(b.Form_Load());
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].startsWith(u("Syaken.vsg を読み込めません。")));
}

// ---- printing -------------------------------------------------------------------------------

class Printing : public Editor {
protected:
    void SetUp() override {
        Editor::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) << "poppler-utils missing: scripts/setup-deps installs it";
        writeLayouts({{1, u("案内"), u("-3"), u("5")}},
                     {{1, cells({"True", "20", "30", "5", "0", "Title", "1", "0"})},
                      {1, cells({"True", "40", "30", "5", "0", "", "2", "1"})},
                      {1, cells({"True", "60", "30", "5", "0", "", "2", "9"})},  // no such column
                      {1, cells({"True", "80", "30", "5", "0", "", "5", "8"})},  // no such user item
                      {1, cells({"", "100", "30", "5", "0", "Hidden", "1", "0"})}});
        writeHandOff({u("印刷"), u("氏名")},
                     {{u("True"), u("Sato")}, {u("False"), u("Ito")}, {u("True"), u("Kato")}, {u("True"), u("Abe")}});
    }
};

TEST_F(Printing, TickedRowsPrintOnePageEachWhereTheMillimetresSay) {
    open();
    folder->clearMsgBoxes();  // the preview reported the broken items
    folder->answer(tavro::vbOK);
    w->Command2->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("用紙を準備して下さい。\r\nＯＫで印刷を開始します。")});
    EXPECT_EQ(pdfPages(pdfPath()), 3);
    const auto words = pdfWords(pdfPath());
    QStringList texts;
    for (const Word& wd : words) texts << wd.text;
    EXPECT_EQ(texts, (QStringList{u("Title"), u("Sato"), u("Title"), u("Kato"), u("Title"), u("Abe")}));
    // 上 + mUE, 左 + MLeft: the cell's top is the box top.
    for (const Word& wd : words) {
        SCOPED_TRACE(wd.text.toStdString());
        EXPECT_NEAR(wd.x, 30 + 5, 0.5);
        const double top = wd.text == u("Title") ? 20 - 3 : 40 - 3;
        EXPECT_NEAR(wd.y, top, 0.5);
    }
}

TEST_F(Printing, CancelPrintsNothing) {
    open();
    folder->clearMsgBoxes();
    folder->answer(tavro::vbCancel);
    w->Command2->click();
    EXPECT_EQ(folder->prompts(), (QStringList{u("用紙を準備して下さい。\r\nＯＫで印刷を開始します。"), u("印刷を中止します。")}));
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

}  // namespace

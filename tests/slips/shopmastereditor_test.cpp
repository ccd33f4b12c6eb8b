// The labour and parts master editors and the standard-master pickers driven as a user: the
// toolbar's master mode through the picker and the classification editor, transfers into an
// open slip grid, saving the grid, and picking names from the shipped sample by kana.
#include "slips/bunrui.h"
#include "slips/itempicker.h"
#include "slips/shopmastereditor.h"
#include "slips/slipwindows.h"

#include "common/numberedit.h"
#include "platform/appfolder.h"
#include "platform/formregistry.h"
#include "shell/windowregistry.h"
#include "support/imereplay.h"
#include "support/modals.h"
#include "window_support.h"

#include <QCryptographicHash>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace sm = tavro::shopmaster;
using namespace slips_test;
using tavro::test::whenModalNamed;

namespace {

// SHA-256 of a file, or empty when it cannot be read; used to show the pickers never write
// TavroMst.mdb.
QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Each test starts with labour classification 1 車検, holding three items taxed 外税, 内税 and blank,
// and classification 2 足回り, holding one item. The static inputs of both editors are cleared so no
// earlier opening's slip grid or row carries over.
class MasterEditorTest : public SlipGridTest {
protected:
    void SetUp() override {
        SlipGridTest::SetUp();
        tavro::registerSlipWindows();
        frm工賃参照::inputs = {};
        frm部品参照::inputs = {};
        QString error;
        ASSERT_TRUE(sm::rewriteClassifications(folder->db(), sm::Kind::Labour,
                                               {{1, QStringLiteral("車検")}, {2, QStringLiteral("足回り")}}, &error));
        sm::rewriteItems(folder->db(), sm::Kind::Labour, 1,
                         {{QStringLiteral("車検整備"), QStringLiteral("20000"), QStringLiteral("外税")},
                          {QStringLiteral("ロードテスト"), QStringLiteral("1050"), QStringLiteral("内税")},
                          {QStringLiteral("書類作成"), QStringLiteral("3000"), QString()}});
        sm::rewriteItems(folder->db(), sm::Kind::Labour, 2,
                         {{QStringLiteral("タイヤ交換"), QStringLiteral("2000"), QStringLiteral("外税")}});
    }
    void TearDown() override {
        tavro::unloadAllForms();
        // The forms are unloaded before the static inputs are cleared, so no open form is left
        // pointing at the slip grid.
        MasterEditorTest::cleanInputs();
        SlipGridTest::TearDown();
    }
    static void cleanInputs() {
        frm工賃参照::inputs = {};
        frm部品参照::inputs = {};
    }
    // Slip mode shows at least one of the transfer controls (Frame1, Command3, cmdInsert); master
    // mode shows none.
    static bool offersTransfers(tavro::slips::ShopMasterEditor* w) {
        return w->Frame1->isVisible() || w->Command3->isVisible() || w->cmdInsert->isVisible();
    }
    // Item names are in column 2, starting after caption row 0.
    QStringList itemNames(const tavro::slips::ShopMasterEditor* w) const {
        QStringList out;
        for (int r = 1; r < w->vsFGrid->rows(); ++r) out << w->vsFGrid->textMatrix(r, 2);
        return out;
    }
    // The labour master opened from the slip's first line, as the slip's picker opens it:
    // classification 車検 chosen, its second item ロードテスト ticked at the price typed; then the work.
    void transferFromSlip(const QString& price, const std::function<void(tavro::slips::ShopMasterEditor*)>& work) {
        frm工賃参照::inputs.slipGrid = grid;
        frm工賃参照::inputs.mRow = 1;  // the slip's line chosen
        whenModalNamed(QStringLiteral("frm工賃参照"), [&](QWidget* w) {
            auto* editor = static_cast<tavro::slips::ShopMasterEditor*>(w);
            ASSERT_TRUE(editor->chooseCode(1));
            // Row 2 is ロードテスト; column 1 holds the tick and column 3 the price.
            editor->vsFGrid->setCellChecked(2, 1, tavro::Grid::Checked);
            typeCell(editor->vsFGrid, 2, 3, price);
            folder->clearMsgBoxes();
            work(editor);
        });
        // Returns only once the editor has closed, so every check after a transferFromSlip call
        // sees the finished transfer.
        tavro::showModal(&tavro::form<frm工賃参照>(), window.get());
    }
    // Each item is read back as name:price:taxFlag.
    QStringList storedItems(sm::Kind kind, qint32 code) {
        QStringList out;
        for (const auto& i : sm::readItems(folder->db(), kind, code))
            out << QStringLiteral("%1:%2:%3").arg(i.name.toString(), i.price.toString(), i.taxFlag.toString());
        return out;
    }
};

TEST_F(MasterEditorTest, ToolbarOpeningStaysInMasterModeThroughPickerAndClassificationEditor) {
    const tavro::WindowEntry* entry = tavro::findWindow(QStringLiteral("frm工賃参照"));
    ASSERT_TRUE(entry && entry->set);
    // fMode is set through the registry entry, as the toolbar does, before the instance is taken.
    entry->set(QStringLiteral("fMode"), 1);
    auto* first = static_cast<tavro::slips::ShopMasterEditor*>(entry->instance());

    QStringList seen;
    QPointer<QWidget> reopened;
    // Every whenModalNamed handler registered inside another fires when the next window of that
    // name is shown modally, so the nesting follows the order in which the windows open.
    whenModalNamed(QStringLiteral("frm工賃参照"), [&](QWidget* w) {
        auto* editor = static_cast<tavro::slips::ShopMasterEditor*>(w);
        seen << QStringLiteral("master:%1").arg(offersTransfers(editor));
        whenModalNamed(QStringLiteral("frm工賃項目編集"), [&](QWidget* p) {
            seen << QStringLiteral("picker");
            // Clicking Command3 ends the picker's showing, so the click on Command1 returns and
            // the mode can be checked again.
            QTest::mouseClick(static_cast<tavro::slips::ItemPicker*>(p)->Command3, Qt::LeftButton);
        });
        QTest::mouseClick(editor->Command1, Qt::LeftButton);
        seen << QStringLiteral("after picker:%1").arg(offersTransfers(editor));
        whenModalNamed(QStringLiteral("KotinBunrui"), [&](QWidget* b) {
            seen << QStringLiteral("classes");
            whenModalNamed(QStringLiteral("frm工賃参照"), [&](QWidget* again) {
                reopened = again;
                auto* e2 = static_cast<tavro::slips::ShopMasterEditor*>(again);
                seen << QStringLiteral("reopened:%1").arg(offersTransfers(e2));
                // Command2 closes the reopened editor, which lets the classification editor's
                // click return and then the outer showModal.
                QTest::mouseClick(e2->Command2, Qt::LeftButton);
            });
            QTest::mouseClick(static_cast<KotinBunrui*>(b)->Command1, Qt::LeftButton);
        });
        // Command5 opens the classification editor. Its Command1 brings the labour window back,
        // and the sequence checked below shows it still in master mode.
        QTest::mouseClick(editor->Command5, Qt::LeftButton);
    });
    tavro::showModal(first, window.get());
    EXPECT_EQ(seen, (QStringList{"master:0", "picker", "after picker:0", "classes", "reopened:0"}));
    // Afterwards the form is unloaded and fMode is back to 0, so the next opening below starts in
    // slip mode.
    EXPECT_FALSE(tavro::isLoaded<frm工賃参照>());
    EXPECT_EQ(frm工賃参照::inputs.fMode, 0);

    // An opening without fMode, from the slip's grid, offers the transfers.
    frm工賃参照::inputs.slipGrid = grid;
    // Without fMode, but with a slip grid set, the window offers the transfers.
    bool offered = false;
    whenModalNamed(QStringLiteral("frm工賃参照"), [&](QWidget* w) {
        auto* editor = static_cast<tavro::slips::ShopMasterEditor*>(w);
        offered = offersTransfers(editor);
        QTest::mouseClick(editor->Command2, Qt::LeftButton);
    });
    tavro::showModal(&tavro::form<frm工賃参照>(), window.get());
    EXPECT_TRUE(offered);
}

// A ticked price goes to the slip as one number, as a store takes it: a price typed as anything
// else is named, and nothing reaches the slip.
TEST_F(MasterEditorTest, ATransferNamesAPriceThatIsNotANumber) {
    QStringList said;
    transferFromSlip(QStringLiteral("1050円"), [&](tavro::slips::ShopMasterEditor* editor) {
        // The first transfer is refused: the prompt is captured and the editor stays shown.
        QTest::mouseClick(editor->Command3, Qt::LeftButton);
        said = folder->prompts();
        EXPECT_TRUE(editor->isVisible());
        editor->vsFGrid->setTextMatrix(2, 3, QStringLiteral("１，０５０"));  // full-width digits are the digits
        // Full-width digits with a full-width comma are accepted, and this transfer closes the
        // editor.
        QTest::mouseClick(editor->Command3, Qt::LeftButton);
    });
    EXPECT_EQ(said, QStringList{QStringLiteral("「2行目の工賃」は数値で入力して下さい。")});
    EXPECT_EQ(grid->textMatrix(1, 2), QStringLiteral("ロードテスト"));
    // The slip's column 12 gets the price as a bare number, without the separator.
    EXPECT_EQ(grid->textMatrix(1, 12), QStringLiteral("1050"));
}

// A price corrected and not stored: 置換え転記 asks before the master gives the correction up (No
// the default); Enter keeps the window and the correction, nothing reaching the slip; Yes transfers
// the price as typed and leaves the master as stored.
TEST_F(MasterEditorTest, ATransferOverAPriceNotStoredAsksFirst) {
    // The box is answered once with Enter, which takes the default No, and once with Yes.
    for (const int answer : {int(tavro::test::ProgramFolder::kEnter), int(tavro::vbYes)}) {
        SCOPED_TRACE(answer);
        grid->setTextMatrix(1, 2, QString());
        grid->setTextMatrix(1, 12, QString());
        QStringList said;
        bool keptOpen = false;
        transferFromSlip(QStringLiteral("1100"), [&](tavro::slips::ShopMasterEditor* editor) {
            folder->answer(answer);
            QTest::mouseClick(editor->Command3, Qt::LeftButton);
            said = prompts(*folder);
            ASSERT_EQ(folder->msgBoxes().size(), 1);
            // The box's buttons carry vbDefaultButton2, so Enter means No.
            EXPECT_EQ(folder->msgBoxes()[0].buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2);
            keptOpen = editor->isVisible();
            // Only the Enter pass gets here. Yes is set for the question Command2 asks, so the
            // window closes and showModal returns.
            if (keptOpen) {
                EXPECT_EQ(editor->vsFGrid->textMatrix(2, 3), QStringLiteral("1100"));
                folder->answer(tavro::vbYes);
                QTest::mouseClick(editor->Command2, Qt::LeftButton);  // 戻る, giving it up
            }
        });
        EXPECT_EQ(said, QStringList{QStringLiteral("工賃分類「車検」の項目に登録していない入力があります。\r\n入力を破棄して、転記して閉じますか？")});
        // Only Yes closes the window and puts 1100 on the slip. In both passes the stored price
        // stays 1050.
        EXPECT_EQ(keptOpen, answer != tavro::vbYes);
        EXPECT_EQ(grid->textMatrix(1, 12), answer == tavro::vbYes ? QStringLiteral("1100") : QString());
        EXPECT_TRUE(storedItems(sm::Kind::Labour, 1).value(1).startsWith(QStringLiteral("ロードテスト:1050:")));
    }
}

// Items typed and not stored: 工賃分類編集, which ends the window's showing, asks first, naming the
// classification (No the default). No keeps the window with what was typed; Yes gives it up for
// the classification editor, and the window comes back as stored.
TEST_F(MasterEditorTest, TheClassificationEditorAsksBeforeItemsTypedAreGivenUp) {
    // The question names the classification and the action that would give the input up.
    const QString question = QStringLiteral("工賃分類「車検」の項目に登録していない入力があります。\r\n入力を破棄して、工賃分類編集を開きますか？");
    QStringList seen;
    whenModalNamed(QStringLiteral("frm工賃参照"), [&](QWidget* w) {
        auto* editor = static_cast<tavro::slips::ShopMasterEditor*>(w);
        ASSERT_TRUE(editor->chooseCode(1));
        // An extra row 4 with a name and price, typed but not stored, is what triggers the
        // question.
        editor->vsFGrid->addItem(QString());
        typeCell(editor->vsFGrid, 4, 2, QStringLiteral("オイル交換"));
        typeCell(editor->vsFGrid, 4, 3, QStringLiteral("1500"));
        folder->clearMsgBoxes();
        // With No, the window stays open and row 4 keeps what was typed.
        folder->answer(tavro::vbNo);
        QTest::mouseClick(editor->Command5, Qt::LeftButton);
        EXPECT_EQ(prompts(*folder), QStringList{question});
        ASSERT_EQ(folder->msgBoxes().size(), 1);
        EXPECT_EQ(folder->msgBoxes()[0].buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->vsFGrid->textMatrix(4, 2), QStringLiteral("オイル交換"));

        whenModalNamed(QStringLiteral("KotinBunrui"), [&](QWidget* b) {
            seen << QStringLiteral("classes");
            whenModalNamed(QStringLiteral("frm工賃参照"), [&](QWidget* again) {
                auto* e2 = static_cast<tavro::slips::ShopMasterEditor*>(again);
                EXPECT_TRUE(e2->chooseCode(1));
                seen << itemNames(e2).join(u',');
                QTest::mouseClick(e2->Command2, Qt::LeftButton);
            });
            QTest::mouseClick(static_cast<KotinBunrui*>(b)->Command1, Qt::LeftButton);
        });
        // With Yes, the classification editor opens. The reopened labour window lists only the
        // three stored items, so the typed row is gone.
        folder->answer(tavro::vbYes);
        QTest::mouseClick(editor->Command5, Qt::LeftButton);
    });
    tavro::showModal(&tavro::form<frm工賃参照>(), window.get());
    EXPECT_EQ(seen, (QStringList{"classes", "車検整備,ロードテスト,書類作成"}));

    // Nothing typed (or all of it stored): no question.
    whenModalNamed(QStringLiteral("frm工賃参照"), [&](QWidget* w) {
        auto* editor = static_cast<tavro::slips::ShopMasterEditor*>(w);
        ASSERT_TRUE(editor->chooseCode(2));
        // The changed price is stored with 登録 before Command5, so nothing unstored remains.
        editor->vsFGrid->setTextMatrix(1, 3, QStringLiteral("2500"));
        QTest::mouseClick(editor->Cmd登録, Qt::LeftButton);
        // Cleared after 登録, so the empty prompt list checked at the end reflects only what
        // Command5 asked.
        folder->clearMsgBoxes();
        whenModalNamed(QStringLiteral("KotinBunrui"), [](QWidget* b) { QTest::mouseClick(static_cast<KotinBunrui*>(b)->Command2, Qt::LeftButton); });
        whenModalNamed(QStringLiteral("frm工賃参照"), [](QWidget* again) {
            QTest::mouseClick(static_cast<tavro::slips::ShopMasterEditor*>(again)->Command2, Qt::LeftButton);
        });
        QTest::mouseClick(editor->Command5, Qt::LeftButton);
    });
    tavro::showModal(&tavro::form<frm工賃参照>(), window.get());
    EXPECT_EQ(prompts(*folder), QStringList{});
    // The price typed in the grid was stored, with flag 1 for 外税.
    EXPECT_EQ(storedItems(sm::Kind::Labour, 2), QStringList{QStringLiteral("タイヤ交換:2500:1")});
}

TEST_F(MasterEditorTest, ClassificationEditorReopensSlipModeWithTheSameSlip) {
    // A slip with three lines; the labour window from row 3, reopened after the classification
    // editor, still hands its items to that slip.
    grid->setRows(4);
    // The slip's rows 1–3 carry parts names, so the check on row 3 shows an insert did not
    // overwrite it.
    for (int r = 1; r <= 3; ++r) grid->setTextMatrix(r, lc::PartsName, QStringLiteral("P%1").arg(r));
    frm工賃参照::inputs.slipGrid = grid;
    frm工賃参照::inputs.mRow = 3;
    // At a tax rate of 5, the 内税 price 1050 splits into 1000 plus 50, as the money check on row 4
    // shows.
    g_TaxRate = 5;
    whenModalNamed(QStringLiteral("frm工賃参照"), [&](QWidget* w) {
        auto* editor = static_cast<tavro::slips::ShopMasterEditor*>(w);
        whenModalNamed(QStringLiteral("KotinBunrui"), [&](QWidget* b) {
            whenModalNamed(QStringLiteral("frm工賃参照"), [&](QWidget* again) {
                auto* e2 = static_cast<tavro::slips::ShopMasterEditor*>(again);
                EXPECT_TRUE(offersTransfers(e2));
                ASSERT_TRUE(e2->chooseCode(1));
                e2->vsFGrid->setCellChecked(2, 1, tavro::Grid::Checked);
                e2->vsFGrid->setCellChecked(3, 1, tavro::Grid::Checked);
                // カレント行次 inserts after slip row 3, so the two ticked items land on rows 4 and 5.
                e2->Option1[1]->click();  // カレント行次
                QTest::mouseClick(e2->cmdInsert, Qt::LeftButton);
            });
            // The classification editor's Command2 (登録) reopens the labour window in slip mode
            // with the same slip grid and row.
            QTest::mouseClick(static_cast<KotinBunrui*>(b)->Command2, Qt::LeftButton);  // 登録
        });
        QTest::mouseClick(editor->Command5, Qt::LeftButton);
    });
    tavro::showModal(&tavro::form<frm工賃参照>(), window.get());

    EXPECT_EQ(cell(4, lc::WorkName), QStringLiteral("ロードテスト"));
    EXPECT_EQ(money(4), (QStringList{"1000", "0", "50", "1050"}));
    EXPECT_EQ(cell(5, lc::WorkName), QStringLiteral("書類作成"));
    EXPECT_EQ(money(5), (QStringList{"3000", "", "0", "3000"}));
    EXPECT_EQ(cell(3, lc::PartsName), QStringLiteral("P3"));
    EXPECT_EQ(grid->rows(), 6);
    // After the insert, mRow has advanced to 6, past the two new rows.
    EXPECT_EQ(frm工賃参照::inputs.mRow, 6);
    // Both windows are unloaded afterwards.
    EXPECT_FALSE(tavro::isLoaded<frm工賃参照>());
    EXPECT_FALSE(tavro::isLoaded<KotinBunrui>());
}

TEST_F(MasterEditorTest, ItemsListedEditedAndSaved) {
    // Flag 3 is set directly in SQL so the grid has a stored 非課税 to show.
    folder->db().execute("UPDATE 工賃マスター SET 課税フラグ = 3 WHERE 工賃名 = ?", {QStringLiteral("書類作成")});
    auto& w = tavro::form<frm工賃参照>();
    activate(&w);
    EXPECT_EQ(w.l_KotinBunrui->count(), 2);
    EXPECT_EQ(w.vsFGrid->rows(), 1);  // captions only until a classification is chosen

    // No classification chosen: 登録 says so and stores nothing.
    QTest::mouseClick(w.Cmd登録, Qt::LeftButton);
    // Only one prompt, and the classification's three items are still stored.
    EXPECT_EQ(prompts(*folder).size(), 1);
    EXPECT_TRUE(prompts(*folder).value(0).startsWith(QStringLiteral("分類が選択されていません。")));
    EXPECT_EQ(storedItems(sm::Kind::Labour, 1).size(), 3);

    ASSERT_TRUE(w.chooseCode(1));
    EXPECT_EQ(itemNames(&w), (QStringList{"車検整備", "ロードテスト", "書類作成"}));
    EXPECT_EQ(w.vsFGrid->textMatrix(1, 3), QStringLiteral("20000"));
    EXPECT_EQ(w.vsFGrid->textMatrix(2, 4), QStringLiteral("内税"));
    EXPECT_EQ(w.vsFGrid->textMatrix(3, 4), QStringLiteral("非課税"));

    // A price typed with a separator, a blank row between items.
    typeCell(w.vsFGrid, 2, 3, QStringLiteral("1,200"));
    // Emptying row 3's name makes the save skip it, so 書類作成 is deleted.
    w.vsFGrid->setTextMatrix(3, 2, QString());
    // The row is given as tab-separated columns 0 to 4: number, empty column 1, name, price and
    // tax kind.
    w.vsFGrid->addItem(QStringLiteral("4\t\tオイル交換\t500\t外税"));
    folder->clearMsgBoxes();
    QTest::mouseClick(w.Cmd登録, Qt::LeftButton);
    EXPECT_EQ(prompts(*folder), QStringList{"データ更新が終了しました"});
    // The separator is dropped from 1,200, and ロードテスト keeps flag 2 (内税). The new row is stored
    // last.
    EXPECT_EQ(storedItems(sm::Kind::Labour, 1), (QStringList{"車検整備:20000:1", "ロードテスト:1200:2", "オイル交換:500:1"}));

    // A refused price keeps the stored items and the grid.
    folder->clearMsgBoxes();
    // A price that is out of range refuses the whole save.
    typeCell(w.vsFGrid, 1, 3, QStringLiteral("99999999999999999999"));
    QTest::mouseClick(w.Cmd登録, Qt::LeftButton);
    EXPECT_EQ(prompts(*folder), QStringList{"「1行目の工賃」の数値が範囲外のため登録できません。"});
    // The stored items, the grid's typed row and classification 2 are all unchanged.
    EXPECT_EQ(storedItems(sm::Kind::Labour, 1).size(), 3);
    EXPECT_EQ(w.vsFGrid->textMatrix(4, 2), QStringLiteral("オイル交換"));
    EXPECT_EQ(storedItems(sm::Kind::Labour, 2), QStringList{"タイヤ交換:2000:1"});
}

// The labour picker over a labour editor on the shipped sample.
class PickerTest : public MasterEditorTest {
protected:
    // The master's digest is taken before anything opens. The picker's Myfrm is set to the labour
    // editor, which has classification 1 chosen, so transfers go into that editor.
    void SetUp() override {
        MasterEditorTest::SetUp();
        mstBefore = digest(folder->file(QStringLiteral("TavroMst.mdb")));
        ASSERT_FALSE(mstBefore.isEmpty());
        editor = &tavro::form<frm工賃参照>();
        ASSERT_TRUE(editor->chooseCode(1));
        picker = &tavro::form<frm工賃項目編集>();
        picker->Myfrm = editor;
        activate(picker);
        ASSERT_TRUE(picker->hasMaster());
    }
    // Fails the test if no node has the given key.
    void choose(const QString& key) {
        QTreeWidgetItem* n = picker->node(key);
        ASSERT_NE(n, nullptr) << key.toStdString();
        picker->chooseNode(n);
    }
    // Found names are in column 1 of vsF, starting after caption row 0.
    QStringList found() const {
        QStringList out;
        for (int r = 1; r < picker->vsF->rows(); ++r) out << picker->vsF->textMatrix(r, 1);
        return out;
    }
    frm工賃参照* editor = nullptr;
    frm工賃項目編集* picker = nullptr;
    QByteArray mstBefore;
};

TEST_F(PickerTest, KanaNodesSearchTheSample) {
    // A single 五十音別 root with ten children.
    EXPECT_EQ(picker->tvTreeView->topLevelItem(0)->text(0), QStringLiteral("五十音別"));
    EXPECT_EQ(picker->tvTreeView->topLevelItem(0)->childCount(), 10);

    choose(QStringLiteral("ｶ"));
    EXPECT_EQ(picker->lblTitle->text(), QStringLiteral("か"));
    EXPECT_EQ(found(), (QStringList{"ガスケット交換", "ガラスコーティング"}));
    // Column 8 carries the sample's TNO.
    EXPECT_EQ(picker->vsF->textMatrix(1, 8), QStringLiteral("12"));  // TNO

    choose(QStringLiteral("ﾊ"));
    EXPECT_EQ(found(), (QStringList{"ハブベアリング交換", "バッテリー交換", "板金塗装", "パンク修理"}));

    choose(QStringLiteral("ｱ"));
    EXPECT_EQ(found(), QStringList{"アイドリング調整"});

    // M2 is the node key of the row さ. It finds no names, and the grid keeps one empty row.
    choose(QStringLiteral("M2"));  // the row node さ
    EXPECT_EQ(picker->lblTitle->text(), QStringLiteral("さ"));
    EXPECT_EQ(found(), QStringList{""});

    // Empty text gives ｱ, and a kana gives itself with its voiced and semi-voiced forms.
    EXPECT_EQ(tavro::slips::kanaPrefixes(QString()), QStringList{"ｱ"});
    EXPECT_EQ(tavro::slips::kanaPrefixes(QStringLiteral("ﾎ")), (QStringList{"ﾎ", "ﾎﾞ", "ﾎﾟ"}));
}

TEST_F(PickerTest, TickedNamesGoIntoTheEditorWithItsPricesKept) {
    choose(QStringLiteral("ﾊ"));
    // Rows 1 and 3 under ﾊ are ハブベアリング交換 and 板金塗装.
    picker->vsF->setCellChecked(1, 0, tavro::Grid::Checked);
    picker->vsF->setCellChecked(3, 0, tavro::Grid::Checked);
    // A name of the user's own on a new row (Down on the last row), ticked like a found one.
    picker->vsF->setFocus();
    picker->vsF->select(4, 1, 4, 1);
    // Down on the last found row adds a row, giving six rows counting the caption.
    QTest::keyClick(picker->vsF, Qt::Key_Down);
    ASSERT_EQ(picker->vsF->rows(), 6);
    typeCell(picker->vsF, 5, 1, QStringLiteral("洗車"));
    picker->vsF->setCellChecked(5, 0, tavro::Grid::Checked);

    // Replace from the row after row 1 ("カレント行次"): names of rows 2 to 4, prices kept.
    picker->mRow = 1;
    picker->Option1[1]->click();
    // Command6 replaces names in rows 2 to 4 and hides the picker. Existing prices 1050 and 3000
    // stay; row 4 is new, so its price is empty.
    QTest::mouseClick(picker->Command6, Qt::LeftButton);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(itemNames(editor), (QStringList{"車検整備", "ハブベアリング交換", "板金塗装", "洗車"}));
    EXPECT_EQ(editor->vsFGrid->textMatrix(2, 3), QStringLiteral("1050"));
    EXPECT_EQ(editor->vsFGrid->textMatrix(3, 3), QStringLiteral("3000"));
    EXPECT_EQ(editor->vsFGrid->textMatrix(4, 3), QString());

    // Insert at row 2 ("カレント行次" with mRow 1) in a fresh picker: new rows 2 and 3.
    tavro::unload<frm工賃項目編集>();
    // A fresh picker, so the earlier ticks do not carry over.
    picker = &tavro::form<frm工賃項目編集>();
    picker->Myfrm = editor;
    activate(picker);
    choose(QStringLiteral("ｱ"));
    picker->vsF->setCellChecked(1, 0, tavro::Grid::Checked);
    picker->mRow = 1;
    picker->Option1[1]->click();
    // Command7 inserts instead: アイドリング調整 becomes row 2 with no price, and the former row 2 moves
    // down with its 1050.
    QTest::mouseClick(picker->Command7, Qt::LeftButton);
    EXPECT_EQ(itemNames(editor).mid(0, 3), (QStringList{"車検整備", "アイドリング調整", "ハブベアリング交換"}));
    EXPECT_EQ(editor->vsFGrid->textMatrix(2, 3), QString());
    EXPECT_EQ(editor->vsFGrid->textMatrix(3, 3), QStringLiteral("1050"));

    // Neither transfer changed the sample file's bytes.
    EXPECT_EQ(digest(folder->file(QStringLiteral("TavroMst.mdb"))), mstBefore);
}

TEST_F(PickerTest, InputMethodFollowsTheColumn) {
    choose(QStringLiteral("ｱ"));
    picker->vsF->setFocus();
    // The name takes the input method, the price does not: before the first key and in the editor.
    for (auto [c, open] : {std::pair{1, true}, std::pair{4, false}, std::pair{1, true}}) {
        picker->vsF->select(1, c, 1, c);
        EXPECT_EQ(tavro::test::focusTakesInputMethod(), open) << c;
        // F2 opens the cell editor; Escape closes it without a change.
        QTest::keyClick(picker->vsF, Qt::Key_F2);
        EXPECT_EQ(tavro::test::focusTakesInputMethod(), open) << "editor of " << c;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
}

TEST_F(MasterEditorTest, PartsPickerFromThePartsEditor) {
    QString error;
    ASSERT_TRUE(sm::rewriteClassifications(folder->db(), sm::Kind::Parts, {{5, QStringLiteral("消耗品")}}, &error));
    sm::rewriteItems(folder->db(), sm::Kind::Parts, 5, {{QStringLiteral("ワイパーゴム"), QStringLiteral("700"), QString()}});
    auto& w = tavro::form<frm部品参照>();
    activate(&w);
    ASSERT_TRUE(w.chooseCode(5));
    // The current row is 1, which is where Command7 inserts.
    w.vsFGrid->select(1, 2, 1, 2);
    QString price;
    whenModalNamed(QStringLiteral("frm部品項目編集"), [&](QWidget* p) {
        auto* picker = static_cast<frm部品項目編集*>(p);
        picker->chooseNode(picker->node(QStringLiteral("ｶ")));
        // The price comes from column 4 of the parts picker's grid, read from the sample.
        price = picker->vsFGrid->textMatrix(1, 4);
        picker->vsFGrid->setCellChecked(1, 0, tavro::Grid::Checked);
        QTest::mouseClick(picker->Command7, Qt::LeftButton);  // 挿入転記 at the current row
    });
    // Command1 opens the parts picker; its transfer puts ガスケット above ワイパーゴム, and the picker ends
    // up unloaded.
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(price, QStringLiteral("600"));
    EXPECT_EQ(itemNames(&w), (QStringList{"ガスケット", "ワイパーゴム"}));
    // The parts window leaves the new row unnumbered until it is entered.
    EXPECT_EQ(w.vsFGrid->textMatrix(1, 0), QString());
    EXPECT_FALSE(tavro::isLoaded<frm部品項目編集>());
}

TEST(PartsPicker, MissingStandardMasterGivesAMessageAndAnEmptyPicker) {
    // Its own program folder, without a fixture, so the master file can be removed before the
    // picker first loads.
    tavro::test::ProgramFolder folder;
    ASSERT_TRUE(folder.ok());
    QFile::remove(folder.file(QStringLiteral("TavroMst.mdb")));
    auto& picker = tavro::form<frm部品項目編集>();
    // hasMaster is false, and exactly one prompt names the file.
    EXPECT_FALSE(picker.hasMaster());
    EXPECT_EQ(folder.prompts().filter(QStringLiteral("TavroMst.mdb")).size(), 1) << folder.prompts().join(u'|').toStdString();
    picker.chooseNode(picker.node(QStringLiteral("ｶ")));
    // Choosing a node still works: the grid holds the caption and one empty row.
    EXPECT_EQ(picker.vsFGrid->rows(), 2);
    // Nothing else unloads the forms in a test without a fixture.
    tavro::unloadAllForms();
}

}  // namespace

// The slip editor typed as a clerk types it with the input method on, replayed from a recording of
// a real input method in the program (fixtures/ime/slip-grid-typed-with-input-method.jsonl): a work
// name in kana, an amount straight into its cell, a parts name after the amount, remarks in
// digits. Every key lands once, in the cell it was typed into, and the slip stores the amounts it
// shows.
#include "editor_support.h"

#include "common/entrywidgets.h"
#include "support/imereplay.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
namespace lc = tavro::slips::linecol;

const QString kRecording = QStringLiteral("slip-grid-typed-with-input-method.jsonl");

class SlipTypedWithInputMethod : public slips_test::SlipEditorWindowTest {
protected:
    void SetUp() override {
        SlipEditorWindowTest::SetUp();
        g_KokyakuCode = 7;
        g = openEditor()->vsFGrid;
    }
    // A click on a cell of the first line, as recorded.
    void click(const QString& cell) {
        const int col = cell == u("workname") ? lc::WorkName : cell == u("labour") ? lc::Labour
                      : cell == u("partsname") ? lc::PartsName : lc::Remarks;
        g->scrollTo(g->cellIndex(1, col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->cellIndex(1, col)).center());
        QCoreApplication::processEvents();
    }
    QVariant stored(const char* column) {
        return folder->db().scalar(u("SELECT %1 FROM 請求明細マスター WHERE 明細行 = 1").arg(u(column)));
    }

    tavro::slips::SlipLineGrid* g = nullptr;
};

TEST_F(SlipTypedWithInputMethod, EveryKeyLandsOnceInTheCellItWasTypedInto) {
    // The grid answers the input method for its current cell before the first key: the amount's
    // digits pass it by, the parts name's first letter reaches it.
    for (const tavro::test::TypedStep& step : tavro::test::typedSteps(kRecording)) {
        if (!step.click.isEmpty()) {
            click(step.click);
            continue;
        }
        tavro::test::typeKeys({step});
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(g->textMatrix(1, lc::WorkName), u("点検"));
    EXPECT_EQ(g->textMatrix(1, lc::Labour), u("3000"));
    EXPECT_EQ(g->textMatrix(1, lc::PartsName), u("園児のいる"));
    EXPECT_EQ(g->textMatrix(1, lc::Remarks), u("３０００"));
    EXPECT_EQ(g->textMatrix(1, lc::Total), u("3000"));
    EXPECT_EQ(editor->KotinKei->text(), u("3,000"));
    EXPECT_EQ(editor->Gokei->text(), u("3,000"));
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();

    folder->answers({tavro::vbYes, tavro::vbNo});
    editor->Command11->click();
    EXPECT_EQ(stored("工賃名").toString(), u("点検"));
    EXPECT_EQ(stored("工賃").toDouble(), 3000);
    EXPECT_EQ(stored("合計金額").toDouble(), 3000);
    EXPECT_EQ(stored("部品名").toString(), u("園児のいる"));
    EXPECT_EQ(folder->db().scalar(u("SELECT 請求合計 FROM 請求合計マスター")).toDouble(), 3000);
}

// A conversion confirmed by moving on, as recorded in the program with a real input method: the
// name typed into 作業名称 and left open (converted, or still in kana), then a click on another cell
// of the line or on the mileage box, then the next value typed there. The name stays in its cell,
// once; what follows lands where it was typed; the slip stores both.
TEST_F(SlipTypedWithInputMethod, AConversionConfirmedByAClickStaysInItsCell) {
    const struct {
        const char* file;
        const char* name;    // 作業名称 afterwards
        const char* labour;  // 工賃金額
        const char* parts;   // 部品名称
        const char* mileage; // 走行距離
    } cases[] = {
        {"slip-grid-converted-then-click-next-cell.jsonl", "点検", "3000", "", ""},
        {"slip-grid-unconverted-then-click-next-cell.jsonl", "てんけｎ", "3000", "", ""},
        {"slip-grid-converted-then-click-text-cell.jsonl", "点検", "", "園児のいる", ""},
        {"slip-grid-converted-then-click-box.jsonl", "点検", "", "", "45,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        g = openEditor()->vsFGrid;
        folder->clearMsgBoxes();
        tavro::test::replayTyping(tavro::test::typedSteps(u(c.file)), [&](const QString& cell) {
            if (cell == u("mileage")) {
                tavro::test::clickThroughWindow(editor->Soukou);
                return;
            }
            const int col = cell == u("workname") ? lc::WorkName : cell == u("labour") ? lc::Labour : lc::PartsName;
            tavro::test::clickThroughWindow(g->viewport(), g->visualRect(g->cellIndex(1, col)).center());
        });
        QCoreApplication::processEvents();
        g->finishEdit();  // (the last cell typed into is still being edited)
        EXPECT_EQ(g->textMatrix(1, lc::WorkName), u(c.name));
        EXPECT_EQ(g->textMatrix(1, lc::Labour), u(c.labour));
        EXPECT_EQ(g->textMatrix(1, lc::PartsName), u(c.parts));
        EXPECT_EQ(editor->Soukou->text(), u(c.mileage));
        EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();

        folder->answers({tavro::vbYes, tavro::vbNo});
        tavro::test::clickThroughWindow(editor->Command11);
        EXPECT_EQ(stored("工賃名").toString().trimmed(), u(c.name));
        EXPECT_EQ(stored("工賃").toDouble(), u(c.labour).toDouble());
        EXPECT_EQ(stored("部品名").toString().trimmed(), u(c.parts));
        folder->db().execute(u("DELETE FROM 請求明細マスター"));
        folder->db().execute(u("DELETE FROM 請求合計マスター"));
        tavro::unloadAllForms();
        QCoreApplication::processEvents();
    }
}

// A name left open when the clerk clicks 登録 is stored with the line.
TEST_F(SlipTypedWithInputMethod, ANameLeftOpenIsStoredByAClickOnTheStoreButton) {
    std::vector<tavro::test::TypedStep> keys = tavro::test::typedInto(u("slip-grid-converted-then-click-next-cell.jsonl"), u("workname"));
    tavro::test::clickThroughWindow(g->viewport(), g->visualRect(g->cellIndex(1, lc::WorkName)).center());
    tavro::test::typeKeys(keys);
    ASSERT_EQ(g->textMatrix(1, lc::WorkName), QString()) << "still composing";
    folder->answers({tavro::vbYes, tavro::vbNo});
    tavro::test::clickThroughWindow(editor->Command11);
    EXPECT_EQ(g->textMatrix(1, lc::WorkName), u("点検"));
    EXPECT_EQ(stored("工賃名").toString(), u("点検"));
}

// A number cell takes one number, read as every typed number is: a text that is not one number is
// refused with the field's name and counts for nothing; full-width digits are the digits.
TEST_F(SlipTypedWithInputMethod, ANumberCellHoldsOneNumberOrSaysWhichFieldDoesNot) {
    const struct {
        const char* typed;
        const char* shown;   // the cell after the edit
        const char* total;   // 合計 of the slip
        bool refused;
    } cases[] = {
        {"5e2", "1200", "1,200", true},  {"1200円", "1200", "1,200", true}, {"３０００", "３０００", "3,000", false},
        {"1,500", "1,500", "1,500", false}, {"－２００", "－２００", "-200", false}, {"", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        slips_test::typeCell(g, 1, lc::Labour, u("1200"));
        folder->clearMsgBoxes();
        slips_test::typeCell(g, 1, lc::Labour, u(c.typed));
        EXPECT_EQ(g->textMatrix(1, lc::Labour), u(c.shown));
        EXPECT_EQ(editor->Gokei->text(), u(c.total));
        EXPECT_EQ(folder->prompts(), c.refused ? QStringList{u("「工賃金額」は数値で入力して下さい。")} : QStringList());
    }
}

// A line written by a paste holds what was pasted; the slip is not stored while a number cell holds
// something that is not one number: the message names the line and the field.
TEST_F(SlipTypedWithInputMethod, AStoreNamesTheCellThatHoldsNoNumber) {
    slips_test::typeCell(g, 1, lc::WorkName, u("点検"));
    g->setTextMatrix(1, lc::Labour, u("5e2"));
    g->ps_GridRenumber();
    EXPECT_EQ(editor->Gokei->text(), QString());  // counted as no number, not as 500
    folder->clearMsgBoxes();
    folder->answers({tavro::vbYes, tavro::vbNo});
    editor->Command11->click();
    EXPECT_TRUE(folder->prompts().contains(u("「1行目の工賃金額」は数値で入力して下さい。"))) << folder->prompts().join(u'|').toStdString();
    EXPECT_EQ(folder->db().scalar(u("SELECT COUNT(*) FROM 請求明細マスター")).toInt(), 0);
}

}  // namespace

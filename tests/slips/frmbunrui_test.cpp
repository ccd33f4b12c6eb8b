// The classification grid frmBunrui: codes kept through row commands and saves, new rows given
// the next unused code, duplicate codes refused.
#include "slips/frmbunrui.h"

#include "platform/formregistry.h"
#include "slips/shopmaster.h"
#include "window_support.h"

namespace sm = tavro::shopmaster;
using namespace slips_test;

namespace {

// Fixture that seeds the parts classifications and opens frmBunrui on them; each test starts from
// codes 3, 7 and 20, with one item filed under 20.
class FrmBunruiTest : public tavro::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        QString error;
        // The codes have gaps, so the next free code comes after the highest one (20 gives 21),
        // not from the row count.
        ASSERT_TRUE(sm::rewriteClassifications(folder->db(), sm::Kind::Parts,
                                               {{3, QStringLiteral("ボルト類")}, {7, QStringLiteral("油脂")}, {20, QStringLiteral("電装")}},
                                               &error));
        sm::rewriteItems(folder->db(), sm::Kind::Parts, 20, {{QStringLiteral("ヒューズ"), QStringLiteral("150"), QString()}});
        w = &tavro::form<frmBunrui>();
        activate(w);
    }
    void TearDown() override {
        // Unloading every form lets the next test's form() build a fresh window that reads the
        // seeded rows again.
        tavro::unloadAllForms();
        ProgramFolderTest::TearDown();
    }
    QStringList stored() {
        QStringList out;
        for (const auto& c : sm::readClassifications(folder->db(), sm::Kind::Parts)) out << QStringLiteral("%1:%2").arg(c.code).arg(c.name);
        return out;
    }
    // Row 0 is the header; each row is given as row number|name|code.
    QStringList gridRows() {
        QStringList out;
        for (int r = 1; r < w->vsFGrid->rows(); ++r)
            out << QStringList{w->vsFGrid->textMatrix(r, 0), w->vsFGrid->textMatrix(r, 1), w->vsFGrid->textMatrix(r, 2)}.join(u'|');
        return out;
    }
    frmBunrui* w = nullptr;
};

TEST_F(FrmBunruiTest, SavesKeepTheCodesReadAndNewRowsTakeTheNextFreeCode) {
    EXPECT_EQ(gridRows(), (QStringList{"1|ボルト類|3", "2|油脂|7", "3|電装|20"}));
    // Insert a row before the first, delete 油脂, append a row: the rows are renumbered.
    w->vsFGrid->select(1, 1, 1, 1);
    w->Command7[0]->click();
    typeCell(w->vsFGrid, 1, 1, QStringLiteral("タイヤ"));
    // After the insert, 油脂 has moved down to row 3, so this selects it for the delete.
    w->vsFGrid->select(3, 1, 3, 1);
    w->Command7[1]->click();
    w->Command7[5]->click();
    typeCell(w->vsFGrid, 4, 1, QStringLiteral("工具"));
    EXPECT_EQ(gridRows(), (QStringList{"1|タイヤ|", "2|ボルト類|3", "3|電装|20", "4|工具|"}));

    // The save gives the unsaved rows codes in grid order: タイヤ gets 21 and 工具 gets 22, while the
    // codes that were read stay as they were.
    ASSERT_TRUE(w->Command2_Click());
    EXPECT_EQ(stored(), (QStringList{"3:ボルト類", "20:電装", "21:タイヤ", "22:工具"}));
    EXPECT_EQ(gridRows(), (QStringList{"1|タイヤ|21", "2|ボルト類|3", "3|電装|20", "4|工具|22"}));
    EXPECT_EQ(sm::readItems(folder->db(), sm::Kind::Parts, 20).size(), 1);  // 電装's items still under it
    EXPECT_TRUE(w->isVisible());
    // Saving again changes nothing.
    ASSERT_TRUE(w->Command2_Click());
    EXPECT_EQ(stored(), (QStringList{"3:ボルト類", "20:電装", "21:タイヤ", "22:工具"}));
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(FrmBunruiTest, DuplicateCodesAreRefused) {
    // Row 2 (油脂, code 7) is set to 3, the code ボルト類 already holds, so the save must refuse the
    // whole grid.
    w->vsFGrid->setTextMatrix(2, 2, QStringLiteral("3"));
    EXPECT_FALSE(w->Command2_Click());
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].contains(QStringLiteral("重複")));
    EXPECT_EQ(stored(), (QStringList{"3:ボルト類", "7:油脂", "20:電装"}));
    // Command1 closes the window, and the window is unloaded rather than just hidden.
    w->Command1->click();
    EXPECT_FALSE(tavro::isLoaded<frmBunrui>());
}

}  // namespace

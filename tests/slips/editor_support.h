#pragma once
// The slip editor shown over a fresh program folder.
#include "grid_support.h"

#include "platform/formregistry.h"
#include "slips/frmseibidenpyou.h"
#include "slips/slipwindows.h"

namespace slips_test {

// The slip windows over a fresh program folder: the input-method library registered, the slip
// windows registered, no current customer or vehicle, and the tax rate put back after each test.
class SlipWindowsTest : public tavro::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        QFile::copy(QStringLiteral(TAVRO_BIN_DIR "/Pendrel.so"), folder->file(QStringLiteral("Pendrel.so")));
        ASSERT_TRUE(tavro::registerComponentLibrary(folder->path(), QStringLiteral("Pendrel.so")));
        savedRate = g_TaxRate;
        tavro::registerSlipWindows();
        g_KokyakuCode = 0;
        g_SyaryoID = 0;
    }
    void TearDown() override {
        tavro::unloadAllForms();
        g_TaxRate = savedRate;
        ProgramFolderTest::TearDown();
    }

    frm整備伝票* editor = nullptr;
    qint16 savedRate = 0;
};

// The slip editor with customer 7 (山田太郎, read ﾔﾏﾀﾞ) stored.
class SlipEditorWindowTest : public SlipWindowsTest {
protected:
    void SetUp() override {
        SlipWindowsTest::SetUp();
        folder->db().execute("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名) VALUES (7, ?, ?)",
                             {QStringLiteral("山田太郎"), QStringLiteral("ﾔﾏﾀﾞ")});
    }
    frm整備伝票* openEditor() {
        editor = &tavro::form<frm整備伝票>();
        editor->show();
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        return editor;
    }
};

}  // namespace slips_test

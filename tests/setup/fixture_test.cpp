/*
 * Checks the ProgramFolder test fixture. While one is alive, the app folder, main database path,
 * g_AppPath and g_DB all point into its own temporary folder, the clock is fixed, and message
 * boxes are scripted and recorded. When it is destroyed, each of these is put back, and a later
 * fixture starts from an empty folder. The fixture base class is also checked: it must open a
 * folder holding every table the schema lists for the main database.
 */
#include "support/programfolder_fixture.h"

#include "platform/appfolder.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "setup/schema.h"
#include "shell/globals.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tavro;

namespace {

TEST(ProgramFolderFixture, SetsUpAndPutsEverythingBack) {
    const QString before = appFolder();
    {
        test::ProgramFolder pf;
        ASSERT_TRUE(pf.ok()) << pf.setupMessages().join('\n').toStdString();
        EXPECT_EQ(appFolder(), pf.path());
        EXPECT_EQ(appFile(files::MainDb), pf.file(files::MainDb));
        EXPECT_EQ(g_AppPath, pf.path());
        EXPECT_TRUE(QFileInfo(pf.file(files::DataDir)).isDir());
        EXPECT_EQ(now(), QDateTime(QDate(2026, 4, 1), QTime(10, 0)));
        ASSERT_TRUE(g_DB);
        EXPECT_EQ(g_DB->path(), pf.file(files::MainDb));
        g_DB->execute("CREATE TABLE t (a INTEGER)");

        // Scripted answers first, then the first button of each box; every box is recorded.
        pf.answers({vbNo, vbCancel});
        EXPECT_EQ(MsgBox("a", vbYesNo + vbQuestion), vbNo);
        EXPECT_EQ(MsgBox("b", vbOKCancel), vbCancel);
        // Once the scripted answers are used up, each box returns its first button: vbYes for
        // vbYesNoCancel, vbRetry for vbRetryCancel and vbOK when no buttons are given.
        EXPECT_EQ(MsgBox("c", vbYesNoCancel), vbYes);
        EXPECT_EQ(MsgBox("d", vbRetryCancel), vbRetry);
        EXPECT_EQ(MsgBox("e"), vbOK);
        EXPECT_EQ(pf.prompts(), (QStringList{"a", "b", "c", "d", "e"}));
        EXPECT_EQ(pf.msgBoxes().first().buttons, vbYesNo + vbQuestion);
    }
    EXPECT_EQ(appFolder(), before);
    EXPECT_FALSE(g_DB);
    EXPECT_FALSE(hasMsgBoxHandler());

    // The next folder is fresh: nothing of the last one is in it.
    test::ProgramFolder next;
    ASSERT_TRUE(next.ok());
    // Table t was created in the first fixture's database, so its absence shows the second folder
    // shares nothing with the first.
    EXPECT_FALSE(next.db().tableExists("t"));
}

class FixtureBaseTest : public test::ProgramFolderTest {};

TEST_F(FixtureBaseTest, GivesAnOpenFolder) {
    ASSERT_TRUE(g_DB);
    for (const auto* t : schema::tablesOf(files::MainDb)) EXPECT_TRUE(g_DB->tableExists(t->name)) << t->name.toStdString();
}

}  // namespace

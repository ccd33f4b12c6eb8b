#pragma once
// The program started on a test's program folder as the shop starts it (Main with the program's
// hooks): frame is its main window, which ends the process through pus_EndProcess.
#include "platform/formregistry.h"
#include "programhooks.h"
#include "shell/frmmdi.h"
#include "shell/moduletavro2.h"
#include "support/programfolder_fixture.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace e2e_test {

inline void startTheProgram(tavro::test::ProgramFolder& folder, QPointer<frmMDI>& frame) {
    bool running = false;
    ASSERT_EQ(Main(tavro::programHooks(), &running), 0) << folder.prompts().join(u'|').toStdString();
    ASSERT_TRUE(running);
    frame = mainWindow();
    ASSERT_TRUE(frame);
    frame->endProcess = [] { pus_EndProcess(); };
}

// A test with the program started on its program folder, its component libraries installed (the
// windows as the shop sees them), and ended after the test. beforeStart prepares the folder.
class StartedProgramTest : public tavro::test::ProgramFolderTest {
protected:
    tavro::test::ProgramFolder::Options options() const override {
        tavro::test::ProgramFolder::Options o;
        o.copyBinaries = true;
        return o;
    }
    virtual void beforeStart() {}
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(beforeStart());
        folder->closeDb();
        ASSERT_NO_FATAL_FAILURE(startTheProgram(*folder, frame));
        settled();
    }
    void TearDown() override {
        if (frame) {
            folder->answer(tavro::vbYes);
            frame->TlbMain_ButtonClick(QStringLiteral("bEND"));
            delete frame.data();
        }
        tavro::unloadAllForms();
        settled();
        ProgramFolderTest::TearDown();
    }
    static void settled() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    QPointer<frmMDI> frame;
};

}  // namespace e2e_test

#pragma once
// The program started on a test's program folder as the shop starts it (Main with the program's
// hooks): frame is its main window, which ends the process through pus_EndProcess.
#include "programhooks.h"
#include "shell/frmmdi.h"
#include "shell/moduletavro2.h"
#include "support/programfolder_fixture.h"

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

}  // namespace e2e_test

// The toolbar opens the inspection-due list beside the other windows and the insurance-due list
// modally.
#include "duelist_fixture.h"
#include "mail/frmhokengaitou.h"
#include "mail/frmsyakengaitou.h"
#include "platform/grid.h"
#include "shell/frmmdi.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace mail_test;

TEST_F(DueListTest, ToolbarOpensTheDueLists) {
    tavro::mail::registerDueListWindows();
    frmMDI frame;
    frame.resize(1200, 800);
    frame.show();
    QTest::qWaitForWindowExposed(&frame);

    frame.TlbMain_ButtonClick(u("bSYAYOTEI"));
    ASSERT_TRUE(tavro::isLoaded<frm車検該当一覧>());
    auto& list = tavro::form<frm車検該当一覧>();
    EXPECT_TRUE(list.isVisible());
    EXPECT_FALSE(list.isModal());
    EXPECT_TRUE(list.isWindow());
    // A second click brings the same list forward as it was.
    list.ImFDay->setValue(20200101);
    frame.TlbMain_ButtonClick(u("bSYAYOTEI"));
    EXPECT_EQ(&tavro::form<frm車検該当一覧>(), &list);
    EXPECT_EQ(list.ImFDay->value(), 20200101);
    // 終了 unloads it; the next click starts afresh with today.
    list.Command2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tavro::isLoaded<frm車検該当一覧>());
    frame.TlbMain_ButtonClick(u("bSYAYOTEI"));
    EXPECT_EQ(tavro::form<frm車検該当一覧>().ImFDay->value(), 20260401);

    for (const char* key : {"bHOKENGAITOU", "bJIBAI"}) {
        QString shown;
        QTimer::singleShot(0, [&] {
            if (auto* w = dynamic_cast<frm任意保険該当一覧*>(QApplication::activeModalWidget())) {
                shown = w->objectName();
                w->Command9->click();
            }
        });
        frame.TlbMain_ButtonClick(u(key));
        EXPECT_EQ(shown, u("frm任意保険該当一覧")) << key;
        EXPECT_FALSE(tavro::isLoaded<frm任意保険該当一覧>()) << key;
    }
    frame.endProcess = [] {};
    tavro::unloadAllForms();
}

// The toolbar opens the inspection-due list beside the other windows and the insurance-due list
// modally; the lists' hand-offs open the card windows.
#include "duelist_fixture.h"
#include "documents/layoutwindows.h"
#include "mail/addresswindows.h"
#include "mail/fhagaki.h"
#include "mail/frmprnhagaki.h"
#include "mail/frmprnset.h"
#include "mail/ftack.h"
#include "customers/handoff.h"
#include "mail/frmhokengaitou.h"
#include "mail/frmsyakengaitou.h"
#include "platform/grid.h"
#include "shell/frmmdi.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace mail_test;

TEST_F(DueListTest, ToolbarOpensTheDueLists) {
    tavro::mail::registerDueListWindows();
    frmMDI frame;
    frame.resize(1200, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, 60000)) << "the window was not shown";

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

// The inspection-due list hands its rows to the card windows registered by name: "ハガキ印刷"
// opens the postcard window on the checked rows, "ﾊｶﾞｷ裏面" the back-side printer beside the list
// on the grid as saved for that click.
TEST_F(DueListTest, HandOffsOpenTheCardWindows) {
    tavro::registerAddressPrintWindows();
    tavro::layout::registerDocumentWindows();
    addOwner({1, u("山田太郎"), u("100-0001"), u("東京都千代田区"), u("中央ビル"), {}, {}});
    addOwner({2, u("佐藤花子"), u("530-0001"), u("大阪市北区"), {}, {}, {}});
    addCar({1, 1, u("品川1"), 20260401});
    addCar({2, 2, u("なにわ2"), 20260401});
    auto& list = tavro::form<frm車検該当一覧>();
    list.show();
    list.ImFDay->setValue(20260401);
    list.ImTDay->setValue(20260401);
    list.Command5->click();
    ASSERT_EQ(list.FGrid->rows(), 3);
    list.FGrid->setCellChecked(2, 0, tavro::Grid::Unchecked);

    list.Command3->click();
    ASSERT_TRUE(tavro::isLoaded<FHAGAKI>());
    auto& cards = tavro::form<FHAGAKI>();
    EXPECT_TRUE(cards.isVisible());
    ASSERT_EQ(cards.FGrid->rows(), 2);  // its caption row and the one checked owner
    // Handed over again while it is open: the window shows the rows checked now.
    list.FGrid->setCellChecked(2, 0, tavro::Grid::Checked);
    list.Command3->click();
    EXPECT_EQ(tavro::form<FHAGAKI>().FGrid->rows(), 3);
    // Left with Escape, it is unloaded; the next opening is afresh too.
    QTest::keyClick(&tavro::form<FHAGAKI>(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tavro::isLoaded<FHAGAKI>());
    list.FGrid->setCellChecked(1, 0, tavro::Grid::Unchecked);
    list.Command3->click();
    EXPECT_EQ(tavro::form<FHAGAKI>().FGrid->rows(), 2);
    tavro::form<FHAGAKI>().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    list.FGrid->setCellChecked(1, 0, tavro::Grid::Checked);

    list.Command6->click();
    ASSERT_TRUE(tavro::isLoaded<frmPrnHAGAKI裏>());
    auto& back = tavro::form<frmPrnHAGAKI裏>();
    EXPECT_TRUE(back.isVisible());
    EXPECT_FALSE(back.isModal());
    EXPECT_EQ(back.editor->FGrid->rows(), 3);  // the whole grid, the unchecked row too
    EXPECT_EQ(back.editor->FGrid->cellChecked(2, 0), tavro::Grid::Checked);
    // Changed and handed over again while the back side is open: it shows the list as saved now.
    list.FGrid->setCellChecked(2, 0, tavro::Grid::Unchecked);
    list.Command6->click();
    EXPECT_EQ(&tavro::form<frmPrnHAGAKI裏>(), &back);
    EXPECT_EQ(back.editor->FGrid->cellChecked(2, 0), tavro::Grid::Unchecked);
    back.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    list.Command2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each address window asked for while it is open is made afresh on the hand-off just written,
// and Escape leaves it as its close box does: unloaded.
TEST_F(DueListTest, AddressWindowsOpenAfreshAndEscapeUnloadsThem) {
    tavro::registerAddressPrintWindows();
    ASSERT_TRUE(tavro::handoff::writeTempDatForPrinter(
        {{u("100-0001"), u("東京都千代田区"), QString(), QString(), u("山田太郎")}}));
    const struct {
        const char* name;
        std::function<bool()> loaded;
    } windows[] = {
        {"FHAGAKI", [] { return tavro::isLoaded<FHAGAKI>(); }},
        {"FTACK", [] { return tavro::isLoaded<FTACK>(); }},
        {"frmPrnHAGAKI", [] { return tavro::isLoaded<frmPrnHAGAKI>(); }},
        {"frmPrnSet", [] { return tavro::isLoaded<frmPrnSet>(); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        QPointer<QWidget> first = tavro::findWindow(u(w.name))->instance();
        ASSERT_NE(first, nullptr);
        first->show();
        QWidget* shown = tavro::findWindow(u(w.name))->instance();
        EXPECT_NE(shown, first.data());
        shown->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(first.isNull());
        ASSERT_TRUE(w.loaded());
        QTest::keyClick(shown, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w.loaded());
    }
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
}

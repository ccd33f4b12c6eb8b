#pragma once
// The program started on a test's program folder as the shop starts it (Main with the program's
// hooks): frame is its main window, which ends the process through pus_EndProcess.
#include "platform/database.h"
#include "platform/formregistry.h"
#include "programhooks.h"
#include "shell/frmmdi.h"
#include "shell/moduletavro2.h"
#include "slips/shopmaster.h"
#include "platform/formregistry.h"
#include "support/programfolder_fixture.h"
#include "support/windowboxes.h"

#include "shell/globals.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>
#include <vector>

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

// A small shop: customer 1 (山田太郎) with its vehicle 5 due in April, a labour classification 1
// (車検) and a parts classification 1 (油脂) with an item each.
inline void fillSmallShop(tavro::Database& db) {
    auto u = [](const char* s) { return QString::fromUtf8(s); };
    db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1) VALUES (1, ?, ?, '105-0011', ?)"),
               {u("山田太郎"), u("ﾔﾏﾀﾞﾀﾛｳ"), u("東京都港区")});
    db.execute(u("INSERT INTO 車両マスター (ID, 顧客コード, 登録番号, 車両番号, 車検満了日, 車名) VALUES (5, 1, ?, 1234, 20260415, ?)"),
               {u("品川500あ1234"), u("カローラ")});
    namespace sm = tavro::shopmaster;
    QString error;
    ASSERT_TRUE(sm::rewriteClassifications(db, sm::Kind::Labour, {{1, u("車検")}}, &error));
    sm::rewriteItems(db, sm::Kind::Labour, 1, {{u("車検整備"), u("20000"), u("外税")}});
    ASSERT_TRUE(sm::rewriteClassifications(db, sm::Kind::Parts, {{1, u("油脂")}}, &error));
    sm::rewriteItems(db, sm::Kind::Parts, 1, {{u("エンジンオイル"), u("1200"), u("外税")}});
}

// Posted deletes and events run, as the event loop runs them between two things the clerk does.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A test on the program started on a fresh program folder with its component libraries, as the
// shop has it, once what the folder holds for the test is in it (fill); the program is ended at
// the end of the test.
class ProgramStarted : public tavro::test::ProgramFolderTest {
protected:
    tavro::test::ProgramFolder::Options options() const override {
        tavro::test::ProgramFolder::Options o;
        o.copyBinaries = true;
        return o;
    }
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(fill());
        folder->closeDb();
        ASSERT_NO_FATAL_FAILURE(startTheProgram(*folder, frame));
        settle();
        ASSERT_NO_FATAL_FAILURE(seed());
    }
    void TearDown() override {
        closeWindows();
        if (frame) {
            folder->answer(tavro::vbYes);
            frame->TlbMain_ButtonClick(QStringLiteral("bEND"));
            delete frame.data();
        }
        tavro::unloadAllForms();
        settle();
        ProgramFolderTest::TearDown();
    }
    virtual void fill() {}
    // What the test puts into the shop once the program runs (through the program's database).
    virtual void seed() {}

    // Every window closed and unloaded, the frame left as the program has it.
    void closeWindows() {
        while (!m_opened.empty()) m_opened.pop_back();  // the last opened closes first
        folder->clearAnswers();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != frame.data() && w->isVisible()) w->close();
        for (const QString& name : tavro::registeredWindowNames())
            if (const tavro::WindowEntry* e = tavro::findWindow(name); e && e->unload) e->unload();
        settle();
        g_KokyakuActive = 0;
    }
    // A window by its registered name, made by its entry and shown in the frame (nullptr when
    // it made none); beside: shown beside the other windows, a modal one too, so that the clerk
    // can go back and forth between them.
    QWidget* openRegistered(const QString& name, bool beside = false) {
        m_opened.push_back(std::make_unique<tavro::test::OpenedWindow>(
            *folder, frame, name, tavro::test::OpenedWindow::Options{.nonModal = beside, .closeHelpers = false}));
        return m_opened.back()->get();
    }

    // A working screen of the main window, shown as its toolbar shows it and made the active one
    // (another stays open); nullptr when none is shown.
    QWidget* screen(const char* name) {
        frame->showWindow(QString::fromUtf8(name), false);
        settle();
        for (QMdiSubWindow* s : frame->mdiArea->subWindowList())
            if (s->widget() && s->widget()->objectName() == QString::fromUtf8(name)) {
                frame->mdiArea->setActiveSubWindow(s);
                QApplication::setActiveWindow(frame);
                settle();
                return s->widget();
            }
        return nullptr;
    }

    QPointer<frmMDI> frame;

private:
    std::vector<std::unique_ptr<tavro::test::OpenedWindow>> m_opened;  // the windows openRegistered opened
};

}  // namespace e2e_test

// The program's screens at the frame's design size (15195 × 10980 twips, 1013 × 732 pixels):
// every working screen shows all its boxes and buttons inside the frame without scrolling, and
// no box or button of a window the toolbar opens lies outside the window. With TAVRO_SCREENSHOTS
// set to a folder, each screen is also written there as a PNG.
#include "consoles/frmseibikokyaku.h"
#include "slips/frmseibidenpyou.h"
#include "platform/formregistry.h"
#include "programhooks.h"
#include "shell/frmmdi.h"
#include "shell/moduletavro2.h"
#include "shell/windowregistry.h"
#include "support/programfolder_fixture.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void keepPicture(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("TAVRO_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

// The visible boxes and buttons of a window that do not lie wholly inside it or inside the part
// of a scrolling area they belong to: what the user cannot see without scrolling or resizing.
QStringList cutOff(QWidget* window) {
    QStringList out;
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || w->size().isEmpty()) continue;
        // What scrolls inside a list, a grid or a scrolling area is that area's business.
        bool scrolled = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(p)) scrolled = true;
        if (scrolled) continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(r))
            out << QStringLiteral("%1 (%2) at %3,%4 %5x%6")
                       .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
                       .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return out;
}

class Screens : public tavro::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        folder->closeDb();
        bool running = false;
        ASSERT_EQ(Main(tavro::programHooks(), &running), 0) << folder->prompts().join(u'|').toStdString();
        ASSERT_TRUE(running);
        frame = mainWindow();
        ASSERT_TRUE(frame);
        frame->endProcess = [] { pus_EndProcess(); };
        settle();
    }
    void TearDown() override {
        if (frame) {
            folder->answer(tavro::vbYes);
            frame->TlbMain_ButtonClick(QStringLiteral("bEND"));
            delete frame.data();
        }
        tavro::unloadAllForms();
        settle();
        ProgramFolderTest::TearDown();
    }
    QPointer<frmMDI> frame;
};

}  // namespace

TEST_F(Screens, WorkingScreensFitTheFrameAtItsDesignSize) {
    ASSERT_EQ(frame->size(), QSize(1013, 732));
    for (const char* key : {"bSETAIITIRAN", "bSETAI"}) {
        SCOPED_TRACE(key);
        frame->TlbMain_ButtonClick(QString::fromLatin1(key));
        settle();
        QMdiSubWindow* sub = frame->mdiArea->activeSubWindow();
        if (!sub && frame->mdiArea->subWindowList().size() == 1) sub = frame->mdiArea->subWindowList().first();
        ASSERT_TRUE(sub);
        keepPicture(frame, QString::fromLatin1(key));
        EXPECT_FALSE(frame->mdiArea->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(frame->mdiArea->verticalScrollBar()->isVisible());
        const QRect area = frame->mdiArea->viewport()->rect();
        EXPECT_TRUE(area.contains(sub->geometry())) << sub->geometry().width() << "x" << sub->geometry().height()
                                                    << " in " << area.width() << "x" << area.height();
        const QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
        EXPECT_LE(least.width(), area.width());
        EXPECT_LE(least.height(), area.height());
        EXPECT_EQ(cutOff(sub->widget()), QStringList());
    }
    // F9 uncovers the customer's detail frames in the certificate panel's place, inside the frame.
    auto* console = dynamic_cast<frm整備顧客*>(frame->mdiArea->subWindowList().first()->widget());
    ASSERT_TRUE(console);
    console->cmdFkey[8]->click();
    settle();
    keepPicture(frame, QStringLiteral("bSETAI-F9"));
    EXPECT_EQ(cutOff(console), QStringList());
}

TEST_F(Screens, WindowsShowEveryBoxInside) {
    // The toolbar's windows, then the windows the working screens open.
    const char* names[] = {"frmメンテ諸費", "frmUser", "Nyukin", "frm車検該当一覧", "frm粗利計算", "Toiawase",
                           "frm任意保険顧客", "frm任意保険該当一覧", "frm整備伝票", "frm工賃参照", "frm部品参照",
                           "Syaryo", "frmNumber", "frm一覧請求", "frm一覧", "Kokyaku", "frm顧客のみ", "FTACK", "FHAGAKI",
                           "frmPrnHAGAKI", "frm軽印刷選択", "frm明細一覧", "frm請求合計一覧"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const tavro::WindowEntry* e = tavro::findWindow(u(name));
        ASSERT_TRUE(e && e->instance);
        QPointer<QWidget> w = e->instance();
        ASSERT_TRUE(w);
        if (!w->parentWidget()) w->setParent(frame, w->windowFlags() | Qt::Window);
        w->show();
        settle();
        keepPicture(w, u(name));
        EXPECT_EQ(cutOff(w), QStringList());
        folder->answers({tavro::vbYes, tavro::vbYes});
        w->close();
        if (e->unload) e->unload();
        settle();
    }
}

// The slip editor with everything it can uncover (the statutory costs of an inspection and the
// cost panel) still fits the frame's width, each box wide enough for its text.
TEST_F(Screens, TheSlipEditorWithItsCostsFitsTheFrame) {
    auto* w = &tavro::form<frm整備伝票>();
    w->setParent(frame, w->windowFlags() | Qt::Window);
    w->show();
    settle();
    w->Command12->click();  // 原価
    w->cmbSagyouNM->setEditText(u("車検"));
    w->cmbSagyouNM->lineEdit()->editingFinished();
    settle();
    keepPicture(w, QStringLiteral("frm整備伝票-costs"));
    ASSERT_TRUE(w->ImF->isVisible());
    ASSERT_TRUE(w->SSP諸費用->isVisible());
    EXPECT_LE(w->minimumSizeHint().width(), 1013);
    EXPECT_EQ(cutOff(w), QStringList());
    for (QLineEdit* box : {w->Cmb_Denban, static_cast<QLineEdit*>(w->KokyakuCode), static_cast<QLineEdit*>(w->Soukou)})
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("99999999"))) << box->objectName().toStdString();
    folder->answers({tavro::vbYes, tavro::vbYes});
    w->close();
    tavro::unload<frm整備伝票>();
    settle();
}

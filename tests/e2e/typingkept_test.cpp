// A window that opens another over typing the clerk has not stored keeps that typing, or asks
// before giving it up (No the default). The subjects come from the program: every registered
// window is opened as the program shows it (a modal window inside its own showing) and each of
// its commands is pressed with every other registered window standing in; a command that opens
// one is a subject. The window's row says how the clerk leaves typing in it and how that typing
// is seen; each subject's command is pressed over the typing with every question answered No,
// and the typing must still be in the window of that name. A window with a subject and no row
// fails the test, and so does a row no subject reaches.
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/syaryo.h"
#include "customers/frmjin001.h"
#include "platform/grid.h"
#include "program_start.h"
#include "shell/globals.h"
#include "shell/windowregistry.h"
#include "slips/frmseibidenpyou.h"
#include "slips/rowcommands.h"
#include "slips/shopmastereditor.h"
#include "support/modals.h"
#include "support/openings.h"
#include "support/typing.h"
#include "support/windowboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
using e2e_test::settle;

QString digitsOf(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c.isDigit()) out += c;
    return out;
}

// Types into a box as the clerk does, and leaves it for the next.
void typeInto(QLineEdit* box, const QString& text) {
    QApplication::setActiveWindow(box->window());
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    tavro::test::typeText(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    settle();
}

// A master editor's first item, its price typed over in the grid and not stored.
void typeMasterPrice(QWidget* w) {
    auto* m = static_cast<tavro::slips::ShopMasterEditor*>(w);
    ASSERT_TRUE(m->chooseCode(1));
    tavro::Grid* g = m->vsFGrid;
    g->setFocus();
    g->setCurrentIndex(g->cellIndex(1, 3));
    QTest::keyClick(g, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && g->viewport()->isAncestorOf(editor));
    editor->selectAll();
    tavro::test::typeText(editor, u("1500"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
}
bool masterPriceTyped(QWidget* w) { return digitsOf(static_cast<tavro::slips::ShopMasterEditor*>(w)->vsFGrid->textMatrix(1, 3)) == u("1500"); }

// A window with commands that open others: what the clerk does first (a customer and its car
// picked, the pickers handing back customer 1 and its car 5 while this runs), how the clerk leaves
// typing in it, and whether it is still there; or, for a window that holds no typing, why.
struct Row {
    const char* window;
    std::function<void(QWidget*)> type;
    std::function<bool(QWidget*)> typed;
    const char* why = "";
    std::function<void(QWidget*)> prepare = nullptr;
};

// The console's customer and car, picked.
template <class Console>
void pickCustomerAndCar(QWidget* w) {
    static_cast<Console*>(w)->Command2->click();  // 顧客参照
    static_cast<Console*>(w)->Command1->click();  // 登録車検索
    settle();
}

const Row kRows[] = {
    {"frm整備顧客", [](QWidget* w) { typeInto(static_cast<frm整備顧客*>(w)->customer->TEL1, u("0398765432")); },
     [](QWidget* w) { return digitsOf(static_cast<frm整備顧客*>(w)->customer->TEL1->text()) == u("0398765432"); }, "",
     pickCustomerAndCar<frm整備顧客>},
    {"frm任意保険顧客", [](QWidget* w) { typeInto(static_cast<frm任意保険顧客*>(w)->customer->TEL1, u("0398765432")); },
     [](QWidget* w) { return digitsOf(static_cast<frm任意保険顧客*>(w)->customer->TEL1->text()) == u("0398765432"); }, "",
     pickCustomerAndCar<frm任意保険顧客>},
    {"Syaryo", [](QWidget* w) { typeInto(static_cast<Syaryo*>(w)->line(u("txt走行距離")), u("45000")); },
     [](QWidget* w) { return digitsOf(static_cast<Syaryo*>(w)->line(u("txt走行距離"))->text()) == u("45000"); }},
    {"frm整備伝票", [](QWidget* w) { typeInto(static_cast<frm整備伝票*>(w)->Soukou, u("31000")); },
     [](QWidget* w) { return static_cast<frm整備伝票*>(w)->Soukou->value() == 31000; }, "",
     [](QWidget* w) {
         auto* e = static_cast<frm整備伝票*>(w);
         typeInto(e->KokyakuCode, u("1"));
         e->Command16->click();  // the car's 検索
         settle();
     }},
    {"frm工賃参照", typeMasterPrice, masterPriceTyped},
    {"frm部品参照", typeMasterPrice, masterPriceTyped},
    // The customer list keeps what is typed into its search boxes.
    {"frmJin001", [](QWidget* w) { typeInto(static_cast<frmJin001*>(w)->txt氏名1, u("山田")); },
     [](QWidget* w) { return static_cast<frmJin001*>(w)->txt氏名1->text() == u("山田"); }},
    {"Toiawase", {}, {}, "a balance shown for a customer: nothing is typed into it"},
};

const Row* rowFor(const QString& window) {
    for (const Row& r : kRows)
        if (u(r.window) == window) return &r;
    return nullptr;
}

struct Subject {
    QString window, command, opened;
    QString named() const { return window + u'/' + command + QStringLiteral(" → ") + opened; }
};

class TypingKept : public e2e_test::ProgramStarted {
protected:
    void fill() override {
        ASSERT_NO_FATAL_FAILURE(e2e_test::fillSmallShop(folder->db()));
        ASSERT_NO_FATAL_FAILURE(tavro::test::writeOpenersHandOffs(*folder));
    }
    void TearDown() override {
        closeAll();
        ProgramStarted::TearDown();
    }

    // Works in the window of a name shown as the program shows it: a working screen in the main
    // window, a master editor inside its own showing over the main window (the showing runs on to
    // what its commands open), any other over the main window. The window is closed afterwards.
    // False when it did not open.
    bool inWindow(const QString& name, const std::function<void(QWidget*)>& work, tavro::test::OpeningWatch* watch = nullptr) {
        const tavro::WindowEntry* e = tavro::findWindow(name);
        if (!e || !e->instance) return false;
        if (name == u("frm工賃参照")) frm工賃参照::inputs = {};
        if (name == u("frm部品参照")) frm部品参照::inputs = {};
        if (e->mdiChild) {
            frame->showWindow(name, false);
            settle();
            QWidget* w = e->instance();
            if (!w) return false;
            work(w);
            closeAll();
            return true;
        }
        if (name != u("frm工賃参照") && name != u("frm部品参照")) {
            {
                tavro::test::OpenedWindow opened(*folder, frame, name,
                                                 {.closeHelpers = false, .made = [watch](QWidget* w) {
                                                      if (watch) watch->keep(w);
                                                  }});
                if (!opened.get()) return false;
                work(opened.get());
            }
            closeAll();
            return true;
        }
        QPointer<QWidget> w = e->instance();
        if (!w) return false;
        if (!w->parentWidget()) w->setParent(frame, w->windowFlags() | Qt::Window);
        if (auto* master = dynamic_cast<tavro::slips::ShopMasterEditor*>(w.data())) {
            // Once the window is there in its showing: the work, then 戻る unless the work ended
            // the showing. The watch leaves it open while it comes up.
            if (watch) watch->keep(w);
            auto inside = tavro::test::watchModals([w](QWidget* m) { return m == w; }, [&](QWidget*) {
                work(w);
                if (w && w->isVisible()) static_cast<tavro::slips::ShopMasterEditor*>(w.data())->Command2->click();
            });
            tavro::showModal(master, frame);
            delete inside->timer.data();
        } else {
            w->show();
            QApplication::setActiveWindow(w);
            settle();
            work(w);
        }
        closeAll();
        return true;
    }
    void closeAll() {
        folder->answers({tavro::vbYes, tavro::vbYes, tavro::vbYes});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != frame && w->isVisible()) w->close();
        tavro::unloadAllForms();
        settle();
        folder->clearAnswers();
        folder->clearMsgBoxes();
    }
    // The window of that name the clerk sees now.
    static QWidget* shownWindow(const QString& name) {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible() && (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())))
                return w;
        return nullptr;
    }
    static QAbstractButton* command(QWidget* w, const QString& named) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (tavro::test::commandName(b) == named && b->isVisible() && b->isEnabled()) return b;
        return nullptr;
    }

    // Every command of every registered window that opens another registered window.
    std::vector<Subject> openings() {
        std::vector<std::pair<QString, QStringList>> commands;
        tavro::test::forEachRegisteredWindow(*folder, frame, [&](const QString& name, QWidget* w) {
            QStringList c;
            for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(w)) c << tavro::test::commandName(b);
            commands.push_back({name, c});
        });
        std::vector<Subject> out;
        for (const auto& [name, list] : commands)
            for (const QString& named : list) {
                const Row* row = rowFor(name);
                tavro::test::OpeningWatch watch({name}, picks());
                // What the command opens, also once the window's own showing has ended on it.
                const QList<tavro::test::Opened> opened = watch.openedBy([&] {
                    inWindow(name, [&](QWidget* w) {
                        watch.keep(w);
                        prepare(row, w);
                        QPointer<QAbstractButton> b = command(w, named);
                        watch.openedBy([] {});  // what opened before is not the command's
                        if (!b) return;         // shown only after another command
                        for (int i = 0; i < 20; ++i) folder->answer(tavro::vbNo);
                        b->click();
                    }, &watch);
                });
                for (const tavro::test::Opened& o : opened)
                    if (o.registered && o.window != name) out.push_back({name, named, o.window});
            }
        return out;
    }

    // The pickers stand in as handing back customer 1 and its car 5 while a row's preparation
    // runs, and nothing otherwise (a picker closed without a pick).
    std::map<QString, std::function<void(QWidget*)>> picks() {
        return {{u("KokyakuWindow"), [this](QWidget*) { g_PickCode = preparing ? 1 : 0; }},
                {u("SyaryoWindows"), [this](QWidget*) {
                     g_PickCode = preparing ? 1 : 0;
                     g_PickSyaryoID = preparing ? 5 : 0;
                 }}};
    }
    void prepare(const Row* row, QWidget* w) {
        if (!row || !row->prepare) return;
        preparing = true;
        row->prepare(w);
        preparing = false;
        folder->clearMsgBoxes();
    }
    bool preparing = false;
};

TEST_F(TypingKept, AWindowThatOpensAnotherKeepsTheTypingOrAsks) {
    const std::vector<Subject> subjects = openings();
    QStringList found;
    for (const Subject& s : subjects) found << s.named();
    RecordProperty("subjects", found.join(QStringLiteral("; ")).toStdString());
    ASSERT_FALSE(subjects.empty());

    std::set<const Row*> used;
    for (const Subject& s : subjects) {
        SCOPED_TRACE(s.named().toStdString());
        const Row* row = rowFor(s.window);
        if (!row) {
            ADD_FAILURE() << "a window that opens another without a row: " << s.window.toStdString();
            continue;
        }
        used.insert(row);
        if (!row->type) continue;  // holds no typing
        tavro::test::OpeningWatch watch({s.window}, picks());
        bool pressed = false;
        ASSERT_TRUE(inWindow(s.window, [&](QWidget* w) {
            watch.keep(w);
            prepare(row, w);
            row->type(w);
            ASSERT_TRUE(row->typed(w)) << "not typed";
            QAbstractButton* b = command(w, s.command);
            ASSERT_TRUE(b) << "the command is gone after the typing";
            folder->clearMsgBoxes();
            for (int i = 0; i < 20; ++i) folder->answer(tavro::vbNo);
            watch.openedBy([&] { b->click(); });
            settle();
            pressed = true;
            // A question that gives the typing up has No as its default.
            for (const tavro::MsgBoxCall& c : folder->msgBoxes())
                if ((c.buttons & 0xF) == tavro::vbYesNo && c.prompt.contains(u("入力を破棄")))
                    EXPECT_EQ(c.buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2) << c.prompt.toStdString();
            QWidget* now = shownWindow(s.window);
            EXPECT_TRUE(now && row->typed(now)) << "the typing is gone; said: " << folder->prompts().join(u'|').toStdString();
            folder->clearAnswers();
        }, &watch));
        EXPECT_TRUE(pressed);
    }
    for (const Row& r : kRows) EXPECT_TRUE(used.count(&r)) << "a row no subject reaches: " << r.window;
}

}  // namespace

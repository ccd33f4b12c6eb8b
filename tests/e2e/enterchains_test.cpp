// Enter walks every box a clerk types into. The windows come from the program: every registered
// window is opened (on a stored record where it shows one), and a window with an Enter chain is
// walked from the first box of its chain by pressing Enter in the box that has the focus, as the
// clerk does, until the focus stays. Every shown, enabled box the clerk types into must have been
// reached, and the walk must end in the last box of the window's row below; a box Enter is not
// meant to reach is named in the row with the reason. A window with a chain and no row fails.
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "customers/frmkokyaku.h"
#include "documents/syaken_fixture.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/keychain.h"
#include "common/entrywidgets.h"
#include "listhandoff.h"
#include "program_start.h"
#include "shell/globals.h"
#include "shell/windowregistry.h"
#include "support/openings.h"
#include "support/windowboxes.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTextEdit>

#include <functional>
#include <map>
#include <vector>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
using e2e_test::settle;

// A box as the clerk reads it: its name, or its class where it has none; a box of a component
// (the name and reading boxes of a reading capture) after the component's name.
QString nameOf(const QWidget* w) {
    QString own = w->objectName();
    if (own.isEmpty())
        own = qobject_cast<const QAbstractButton*>(w) ? static_cast<const QAbstractButton*>(w)->text()
                                                       : QString::fromLatin1(w->metaObject()->className());
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (p->inherits("tavro::IFuriGana")) return p->objectName() + u'.' + own;
    return own;
}

// Whether a widget is a box the clerk types into: a line (a date, amount or number box among
// them), a text area, a spin or date box, or a combo box that takes typed text. The lines inside
// a combo box, a spin box or a grid's cell editor are parts of those, not boxes of their own.
bool typedInto(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return false;
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
    return false;
}

// The boxes of a window the clerk can type into now.
QList<QWidget*> boxesOf(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && w->isVisibleTo(window) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus &&
            typedInto(w))
            out << w;
    return out;
}

// The box a focus widget belongs to: itself, or the combo or spin box it is the line of.
QWidget* boxOf(QWidget* focus, const QList<QWidget*>& boxes) {
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (boxes.contains(w)) return w;
    return focus;
}

// The first box of each Enter chain of a window: an entry chain's first step, or the first field
// of a chain of its own.
QList<QWidget*> chainStarts(QWidget* window) {
    QList<QWidget*> out;
    for (tavro::KeyChain* chain : window->findChildren<tavro::KeyChain*>()) {
        if (auto* table = dynamic_cast<tavro::EntryChain*>(chain->parent())) {
            if (!table->steps().empty() && !out.contains(table->steps().front().field))
                out << table->steps().front().field;
        } else if (const QList<QWidget*> fields = chain->fields(); !fields.isEmpty()) {
            out << fields.front();
        }
    }
    return out;
}

// How a walk went: the boxes in the order the focus went through them, and where it ended: the
// box Enter left the focus in (empty when it came round to a box it had passed).
struct Walk {
    QStringList passed;
    QString stayed;
};

// A window with an Enter chain: what the clerk does before the walk (open a stored record), what
// the clerk does in a box before its Enter where the box keeps the focus until then (a list
// entry chosen), the boxes Enter is not meant to reach, each with the reason, and the boxes where
// a walk may end.
struct ChainRow {
    const char* window;
    std::function<void(QWidget*)> prepare;
    std::map<QString, std::function<void(QWidget*)>> before;
    std::map<QString, const char*> outside;
    QStringList ends;
};

// The fuel list moves on only from an entry chosen from it: the clerk chooses one.
void chooseFuel(QWidget* box) {
    auto* fuel = static_cast<QComboBox*>(box);
    for (int i = 0; i < fuel->count(); ++i)
        if (!fuel->itemText(i).trimmed().isEmpty()) {
            fuel->setCurrentIndex(i);
            return;
        }
}

const ChainRow kRows[] = {
    {"BuhinBunrui", {}, {}, {}, {}},
    {"Jiten", {}, {}, {}, {u("cmb陸運支局")}},
    {"Kokyaku", {}, {}, {}, {}},
    {"KotinBunrui", {}, {}, {}, {}},
    {"OilKeep", {}, {}, {}, {}},
    {"Nyukin", {}, {}, {}, {}},
    {"Syaryo", {}, {{u("Cmb燃料_3"), chooseFuel}}, {}, {u("Im車検満了日")}},
    {"frmUser", {}, {}, {}, {u("cmdOK")}},
    {"frm任意保険顧客", {}, {}, {}, {u("cmdFkey_0")}},
    {"frm保険IN", {}, {}, {}, {u("Text11_3")}},
    {"frm整備伝票", {}, {}, {}, {u("vsFGrid")}},
    {"frm整備顧客", {}, {{u("Cmb燃料_3"), chooseFuel}}, {}, {}},
    {"frm軽車検申請管理", {}, {}, {}, {u("印刷実行")}},
    {"frm顧客のみ",
     {},
     {},
     {{u("txt_BUKA"), "never filled, emptied or stored: it shows 未使用"},
      {u("txtNAI_TEL"), "never filled, emptied or stored: it shows 未使用"}},
     {u("txt割引率")}},
    {"frm顧客編集",
     {},
     {},
     {{u("Text2_10"), "the closing day of the card: stored nowhere"},
      {u("Text2_11"), "the settlement day of the card: stored nowhere"}},
     {u("Text2_9")}},
};

class EnterChains : public e2e_test::ProgramStarted {
protected:
    void fill() override {
        tavro::Database& db = folder->db();
        db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1, 電話番号) VALUES (1, ?, ?, '105-0011', "
                     "?, '03-1111-2222')"),
                   {u("山田太郎"), u("ﾔﾏﾀﾞﾀﾛｳ"), u("東京都港区")});
        db.execute(u("INSERT INTO 車両マスター (ID, 顧客コード, 陸運支局, 数字, かな, 車両番号, 車検満了日, 車名) VALUES (5, 1, ?, "
                     "'500', ?, 1234, 20260415, ?)"),
                   {u("品川"), u("あ"), u("カローラ")});
        // The hand-offs the print windows read when they open.
        ASSERT_TRUE(e2e_test::writeListToPrint({u("山田太郎")}));
        for (const char* file : {"Syaken.vsg", "Jibai.vsg", "Temp.vsg"})
            ASSERT_TRUE(layout_test::saveHandOff(folder->file(u(file)), layout_test::syakenCaptions(), {layout_test::syakenRecord()}));
    }

    // Every registered window in turn, shown beside the frame and active, with the watch that
    // closes every other window opening modally over it (what the window before opened goes with
    // it; the frame takes the focus back).
    void forEachWindow(const std::function<void(const QString& name, QPointer<QWidget>& w, tavro::test::OpeningWatch& watch)>& visit) {
        for (const QString& name : tavro::registeredWindowNames()) {
            SCOPED_TRACE(name.toStdString());
            tavro::unloadAllForms();
            settle();
            QTest::qWait(20);
            tavro::test::OpeningWatch watch({name});
            tavro::test::OpenedWindow opened(*folder, frame, name, {.closingAnswers = {tavro::vbYes, tavro::vbYes}, .nonModal = true});
            QPointer<QWidget> w = opened.get();
            if (!w) {
                ADD_FAILURE() << "not opened";
                continue;
            }
            QApplication::setActiveWindow(w->window());
            settle();
            visit(name, w, watch);
        }
        tavro::unloadAllForms();
        settle();
    }

    // Walks Enter from the box, pressing it where the focus is, as the clerk does.
    Walk walk(QWidget* window, QWidget* from, const QList<QWidget*>& boxes, const ChainRow& row) {
        Walk out;
        QList<QPointer<QWidget>> passed;
        QPointer<QWidget> guard(window);
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        from->setFocus(Qt::MouseFocusReason);
        settle();
        for (int i = 0; i < 300 && guard; ++i) {
            // A window Enter opened (a postal help, a message) has closed: the clerk is back here.
            if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window) {
                QApplication::setActiveWindow(window);
                EXPECT_TRUE(QTest::qWaitForWindowActive(window, 60000)) << "the window did not become active again";
                settle();
            }
            QWidget* focus = window->focusWidget();
            if (!focus) break;
            QWidget* box = boxOf(focus, boxes);
            const QString name = nameOf(box);
            if (passed.contains(box)) {
                if (passed.last() == box) out.stayed = name;
                break;
            }
            passed << box;
            out.passed << name;
            if (qobject_cast<QAbstractButton*>(box)) {
                out.stayed = name;  // a command ends the walk: Enter would run it
                break;
            }
            if (auto it = row.before.find(name); it != row.before.end()) it->second(box);
            folder->answers({tavro::vbNo, tavro::vbNo, tavro::vbNo});
            folder->clearMsgBoxes();
            QTest::keyClick(focus, Qt::Key_Return);
            settle();
            folder->clearAnswers();
        }
        return out;
    }
};

TEST_F(EnterChains, EnterReachesEveryBoxTheClerkTypesInto) {
    QStringList withChains;
    forEachWindow([&](const QString& name, QPointer<QWidget>& w, tavro::test::OpeningWatch& watch) {
        // The clerk starts where the window puts the focus, and Enter walks on from there.
        QList<QWidget*> starts = chainStarts(w);
        if (QWidget* first = w->window()->focusWidget(); first && !starts.isEmpty()) {
            QWidget* box = boxOf(first, boxesOf(w->window()));
            if (typedInto(box) && !starts.contains(box)) starts.prepend(box);
        }
        if (!starts.isEmpty()) withChains << name;
        const ChainRow* row = nullptr;
        for (const ChainRow& r : kRows)
            if (u(r.window) == name) row = &r;
        if (!starts.isEmpty() && !row) ADD_FAILURE() << "a window with an Enter chain without a row";
        if (!starts.isEmpty()) {
            static const ChainRow none{};
            const ChainRow& r = row ? *row : none;
            if (r.prepare) watch.openedBy([&] { r.prepare(w); });
            const QList<QWidget*> boxes = boxesOf(w->window());
            QStringList boxNames;
            for (QWidget* b : boxes) boxNames << nameOf(b);
            QStringList reached, report;
            for (QWidget* start : starts) {
                const QString from = nameOf(start);
                Walk walked;
                watch.openedBy([&] { walked = walk(w->window(), start, boxes, r); });
                reached << walked.passed;
                report << QStringLiteral("from %1: %2 (%3)")
                              .arg(from, walked.passed.join(u" → "),
                                   walked.stayed.isEmpty() ? u("round") : u("stays in ") + walked.stayed);
                if (!walked.stayed.isEmpty())
                    EXPECT_TRUE(r.ends.contains(walked.stayed)) << "Enter stops in " << walked.stayed.toStdString();
                if (!w) break;
            }
            QStringList missed;
            for (const QString& b : boxNames)
                if (!reached.contains(b) && !r.outside.count(b)) missed << b;
            EXPECT_TRUE(missed.isEmpty()) << "never reached by Enter: " << missed.join(u", ").toStdString() << "\n"
                                          << report.join(u'\n').toStdString();
            for (const auto& [box, why] : r.outside)
                EXPECT_FALSE(reached.contains(box)) << box.toStdString() << " is reached, though the row says: " << why;
        }
    });
    RecordProperty("windows", withChains.join(u", ").toStdString());
    for (const ChainRow& r : kRows)
        EXPECT_TRUE(withChains.contains(u(r.window))) << "no longer has a chain: " << r.window;
}

}  // namespace

namespace {

// The places of a window the focus can be in that are no command: its boxes, lists, check boxes
// and options, grids. (A line inside a list box is the list's.)
QList<QWidget*> placesOf(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) continue;
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) continue;
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p)) part = true;
        if (!part && (typedInto(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
                      qobject_cast<QAbstractItemView*>(w)))
            out << w;
    }
    return out;
}

// The places whose Enter runs a command of their own, and why.
struct EnterRuns {
    const char* window;
    const char* place;
    const char* command;
    const char* why;
};
const EnterRuns kEnterRuns[] = {
    {"frm車検該当一覧", "ImFDay", "検索実行", "the period typed, Enter searches it"},
    {"frm車検該当一覧", "ImTDay", "検索実行", "the period typed, Enter searches it"},
    {"frm任意保険該当一覧", "ImFDay", "検索実行", "the period typed, Enter searches it"},
    {"frm任意保険該当一覧", "ImTDay", "検索実行", "the period typed, Enter searches it"},
};

// Enter where the clerk is presses no button: every registered window is opened, and Enter is
// pressed in each of its places (a box, a list, a check box, a grid); no command of the window may
// run (a button that Enter presses in a dialog is its default button), but for a place whose own
// step on Enter is that command (a row above). A place's other steps (moving on, a look-up) are
// its own.
TEST_F(EnterChains, EnterInABoxPressesNoButton) {
    QStringList pressed, expected;
    for (const EnterRuns& r : kEnterRuns)
        expected << QStringLiteral("%1: Enter in %2 pressed %3").arg(u(r.window), u(r.place), u(r.command));
    forEachWindow([&](const QString& name, QPointer<QWidget>& w, tavro::test::OpeningWatch& watch) {
        QString box;  // the box Enter was pressed in
        QList<QMetaObject::Connection> spies;
        for (QAbstractButton* b : w->window()->findChildren<QAbstractButton*>())
            spies << QObject::connect(b, &QAbstractButton::clicked, b, [&pressed, &box, name, b] {
                pressed << QStringLiteral("%1: Enter in %2 pressed %3").arg(name, box, b->text().simplified());
            });
        for (QPointer<QWidget> target : placesOf(w->window())) {
            if (!w || !target || !target->isVisible() || !target->isEnabled()) continue;
            box = nameOf(target);
            QApplication::setActiveWindow(w->window());
            target->setFocus(Qt::TabFocusReason);
            settle();
            folder->answers({tavro::vbNo, tavro::vbNo, tavro::vbNo});
            watch.openedBy([&] {
                if (QWidget* focus = QApplication::focusWidget(); focus && (focus == target || target->isAncestorOf(focus)))
                    QTest::keyClick(focus, Qt::Key_Return);
            });
            folder->clearAnswers();
        }
        for (const QMetaObject::Connection& c : spies) QObject::disconnect(c);
    });
    QStringList unexpected = pressed, missing = expected;
    for (const QString& e : expected) unexpected.removeAll(e);
    for (const QString& p : pressed) missing.removeAll(p);
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u'\n').toStdString();
    EXPECT_TRUE(missing.isEmpty()) << "Enter no longer runs: " << missing.join(u'\n').toStdString();
}

}  // namespace

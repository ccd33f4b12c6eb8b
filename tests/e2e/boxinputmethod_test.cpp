// A clerk types with the input method on. Every box of every window the program registers that
// holds a number, an amount, a date, a code, a postal code or a telephone number tells the input
// method it takes no input-method text, so that its keys arrive as they are typed: "1" stays
// "1", never a full-width "１" composed with a prediction window over the next box. The boxes are
// found from the windows by the kind the program gave them. A kind the table has no row for
// fails the test, and so does a box without a kind that reads its text as a number (a number
// validator or mask) or is a date, amount or number box by its class.
#include "common/entrywidgets.h"
#include "common/numberedit.h"
#include "platform/inputmethod.h"
#include "program_start.h"
#include "support/imereplay.h"
#include "support/openings.h"
#include "support/windowboxes.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>

#include <map>

namespace {

using tavro::BoxKind;

class BoxInputMethod : public e2e_test::ProgramStarted {
protected:
    void fill() override { tavro::test::writeOpenersHandOffs(*folder); }
};

// The kind a box of a date, amount or number class holds by its class (Text for any other).
BoxKind kindOfClass(QWidget* box) {
    if (dynamic_cast<tavro::EraDateBox*>(box) || qobject_cast<QDateEdit*>(box)) return BoxKind::Date;
    if (dynamic_cast<tavro::AmountBox*>(box)) return BoxKind::Amount;
    if (dynamic_cast<tavro::NumberEdit*>(box) || qobject_cast<QSpinBox*>(box) || qobject_cast<QDoubleSpinBox*>(box))
        return BoxKind::Number;
    return BoxKind::Text;
}

// Whether a box reads what is typed as a number by itself: a number validator, or a mask or
// pattern of digits only.
bool readsDigits(QWidget* box) {
    auto* e = qobject_cast<QLineEdit*>(box);
    if (!e) return false;
    if (qobject_cast<const QIntValidator*>(e->validator()) || qobject_cast<const QDoubleValidator*>(e->validator()))
        return true;
    if (auto* r = qobject_cast<const QRegularExpressionValidator*>(e->validator()))
        return !r->regularExpression().pattern().contains(QStringLiteral("\\D")) &&
               r->regularExpression().pattern().contains(QStringLiteral("0-9"));
    const QString mask = e->inputMask().section(u';', 0, 0);
    return !mask.isEmpty() && !mask.contains(QRegularExpression(QStringLiteral("[AaNnXx]")));
}

TEST_F(BoxInputMethod, EveryBoxOfANumberADateOrACodeTakesNoInputMethodText) {
    // Each kind of box and whether it takes input-method text.
    const std::map<BoxKind, bool> takes = {
        {BoxKind::Number, false}, {BoxKind::Amount, false},     {BoxKind::Date, false},
        {BoxKind::Code, false},   {BoxKind::PostalCode, false}, {BoxKind::Telephone, false},
    };
    QStringList wrong, noRow, numbersAsText;
    std::map<BoxKind, int> found;
    tavro::test::forEachRegisteredWindow(*folder, frame, [&](const QString& window, QWidget* w) {
        for (QWidget* box : tavro::test::typedBoxes(w)) {
            const BoxKind kind = tavro::boxKind(box);
            const QString name = window + u'.' + tavro::test::boxName(box);
            if (kind == BoxKind::Text) {
                if (readsDigits(box) || kindOfClass(box) != BoxKind::Text) numbersAsText << name;
                continue;
            }
            ++found[kind];
            const auto row = takes.find(kind);
            if (row == takes.end()) {
                noRow << name + QStringLiteral(" (") + QString::fromLatin1(tavro::test::kindName(kind)) + u')';
                continue;
            }
            if (tavro::takesInputMethod(box) != row->second)
                wrong << name + QStringLiteral(" (") + QString::fromLatin1(tavro::test::kindName(kind)) + u')';
        }
    });
    EXPECT_EQ(wrong.join(u'\n').toStdString(), "") << "boxes that take input-method text";
    EXPECT_EQ(noRow.join(u'\n').toStdString(), "") << "kinds of box the table has no row for";
    EXPECT_EQ(numbersAsText.join(u'\n').toStdString(), "") << "boxes that read numbers but hold text";
    // Every kind of the table is a kind some window has: a row nothing answers to is a sign the
    // boxes were not found.
    for (const auto& [kind, takesText] : takes) EXPECT_GT(found[kind], 0) << tavro::test::kindName(kind);
}

// The tabs that hold a box are brought forward, as the clerk opens its page.
void bringForward(QWidget* box) {
    for (QWidget* p = box; p; p = p->parentWidget())
        if (auto* tabs = p->parentWidget() ? qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()) : nullptr)
            tabs->setCurrentWidget(p);
    QCoreApplication::processEvents();
}

bool clickable(QWidget* w, QWidget* window) {
    return w->isVisibleTo(window) && w->isEnabled() && w->window() == window && w->width() > 4 && w->height() > 4;
}

// Waits for a helper a click opened over the window to be closed, and gives the window the focus
// back, as the clerk goes on in it.
void helpersClosed(QWidget* window) {
    const bool closed = QTest::qWaitFor([window] {
        return !QApplication::activeModalWidget() || QApplication::activeModalWidget() == window;
    }, 60000);
    EXPECT_TRUE(closed) << "a helper stays open over the window";
    tavro::test::settleEvents();
    if (window && QGuiApplication::focusWindow() != window->windowHandle()) {
        window->windowHandle()->requestActivate();
        QApplication::setActiveWindow(window);
        tavro::test::settleEvents();
    }
}

// The texts of a window's boxes, by name.
QStringList textsOf(QWidget* window) {
    QStringList out;
    for (QWidget* box : tavro::test::typedBoxes(window)) {
        QString text;
        if (auto* e = qobject_cast<QLineEdit*>(box)) text = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(box)) text = c->currentText();
        out << tavro::test::boxName(box) + u'=' + text;
    }
    return out;
}

// Every box of every registered window that takes the input method, its conversion left open ×
// moving on to another text box, to a box of each kind that takes no input method, to a button:
// the text stays in its own box, once, and every box holds what it holds when the conversion was
// confirmed by Enter first (the next box only what was typed into it). Each way is tried on the
// window opened afresh, once confirmed by Enter and once not.
TEST_F(BoxInputMethod, AConversionLeftOpenStaysInItsBoxHoweverTheClerkMovesOn) {
    using tavro::test::TypedStep;
    const std::vector<TypedStep> composing = tavro::test::typedInto(u"box-converted-then-click-text-box.jsonl"_qs, u"txt_KINMU_MEI"_qs);
    const std::vector<TypedStep> kana = tavro::test::typedInto(u"box-converted-then-click-text-box.jsonl"_qs, u"txt氏名2"_qs);
    const std::vector<TypedStep> digits = tavro::test::typedInto(u"box-converted-then-click-telephone-box.jsonl"_qs, u"txtKIN_TEL"_qs);
    const QString composed = u"山田"_qs;

    // The ways, found from the windows: a box (by its place among the window's boxes), where the
    // clerk moves on to on the same page (a box, or the button at that place among the commands).
    struct Case {
        QString window, way;
        qsizetype box = 0, target = 0;
        bool button = false;
    };
    std::vector<Case> cases;
    QStringList found;
    tavro::test::forEachRegisteredWindow(*folder, frame, [&](const QString& window, QWidget* w) {
        const QList<QWidget*> boxes = tavro::test::typedBoxes(w);
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            auto* a = qobject_cast<QLineEdit*>(boxes[i]);
            if (!a || tavro::boxKind(a) != BoxKind::Text || !tavro::takesInputMethod(a)) continue;
            bringForward(a);
            if (!clickable(a, w)) continue;
            QStringList ways;
            for (qsizetype j = 0; j < boxes.size(); ++j) {
                QWidget* box = boxes[j];
                if (j == i || !clickable(box, w) || !qobject_cast<QLineEdit*>(box)) continue;
                const BoxKind kind = tavro::boxKind(box);
                const QString way = kind == BoxKind::Text ? (tavro::takesInputMethod(box) ? u"a text box"_qs : QString())
                                                          : (kind == BoxKind::Amount ? u"an "_qs : u"a "_qs) +
                                                                QString::fromLatin1(tavro::test::kindName(kind)) + u" box"_qs;
                if (way.isEmpty() || ways.contains(way)) continue;
                ways << way;
                cases.push_back({window, way, i, j, false});
            }
            const QList<QPointer<QAbstractButton>> commands = tavro::test::commandsOf(w);
            for (qsizetype j = 0; j < commands.size(); ++j)
                if (commands[j] && clickable(commands[j], w)) {
                    cases.push_back({window, u"a button"_qs, i, j, true});
                    break;
                }
        }
    });
    ASSERT_FALSE(cases.empty());

    for (const Case& c : cases) {
        QStringList seen[2];
        QString name;
        for (const bool byEnter : {true, false}) {
            tavro::test::OpenedWindow opened(*folder, frame, c.window);
            QWidget* w = opened.get();
            ASSERT_TRUE(w) << c.window.toStdString();
            const QList<QWidget*> boxes = tavro::test::typedBoxes(w);
            QPointer<QLineEdit> a = qobject_cast<QLineEdit*>(boxes.value(c.box));
            QPointer<QWidget> target = c.button ? static_cast<QWidget*>(tavro::test::commandsOf(w).value(c.target).data())
                                                : boxes.value(c.target);
            ASSERT_TRUE(a && target);
            name = c.window + u'.' + tavro::test::boxName(a) + u" → "_qs + c.way + u' ' + tavro::test::boxName(target);
            SCOPED_TRACE((name + (byEnter ? u", confirmed by Enter"_qs : u", left open"_qs)).toStdString());
            bringForward(a);
            a->clear();
            if (auto* t = qobject_cast<QLineEdit*>(target.data())) t->clear();
            tavro::test::clickThroughWindow(a);
            helpersClosed(w);
            if (!a || !target || QApplication::focusWidget() != a) {
                ADD_FAILURE() << "the box clicked has not the focus";
                break;
            }
            tavro::test::PluginComposition plugin;
            tavro::test::typeKeys(composing);
            if (byEnter) {
                QInputMethodEvent e;
                e.setCommitString(composed);
                QCoreApplication::sendEvent(a, &e);
            }
            if (c.button) {
                QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, target->mapTo(w, target->rect().center()));
                QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));  // let go off it: no command
            } else {
                tavro::test::clickThroughWindow(target);
            }
            helpersClosed(w);
            if (!byEnter) {
                // The plugin commits what it still holds where it was; the input method sends the
                // text again to the focus of the moment.
                for (QObject* to : {plugin.openIn(), QGuiApplication::focusObject()}) {
                    if (!to) continue;
                    QInputMethodEvent e;
                    e.setCommitString(composed);
                    QCoreApplication::sendEvent(to, &e);
                }
            }
            if (!c.button && target && QApplication::focusWidget() == target)
                tavro::test::typeKeys(c.way == u"a text box"_qs ? kana : digits);
            tavro::test::settleEvents();
            ASSERT_TRUE(opened.get() && a);
            seen[byEnter ? 0 : 1] = textsOf(w);
        }
        found << name;
        EXPECT_EQ(seen[1].join(u'\n').toStdString(), seen[0].join(u'\n').toStdString()) << name.toStdString();
    }
    RecordProperty("ways", found.join(u", "_qs).toStdString());
}

}  // namespace

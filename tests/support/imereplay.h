#pragma once
// Input-method typing for tests: single input-method events, a composition as an input method
// sends it, and the replay of the recordings in fixtures/ime (a real input method's events).
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>
#include <QTest>
#include <QTextCharFormat>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace tavro::test {

inline void sendIm(QLineEdit* box, const QString& preedit, const QString& commit = {}) {
    QList<QInputMethodEvent::Attribute> attrs;
    if (!preedit.isEmpty()) {
        attrs << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, int(preedit.size()), QTextCharFormat());
        attrs << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant());
    }
    QInputMethodEvent e(preedit, attrs);
    e.setCommitString(commit);
    QCoreApplication::sendEvent(box, &e);
}

// Sends a recorded input-method event to a receiver.
inline void sendRecordedIm(QObject* to, const QJsonObject& o) {
    QList<QInputMethodEvent::Attribute> attrs;
    for (const QJsonValue& v : o["attributes"].toArray()) {
        const QJsonObject a = v.toObject();
        if (a["type"].toInt() == 0)
            attrs << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, a["start"].toInt(), a["length"].toInt(),
                                                  QTextCharFormat());
        else
            attrs << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, a["start"].toInt(), a["length"].toInt(),
                                                  QVariant());
    }
    QInputMethodEvent e(o["preedit"].toString(), attrs);
    e.setCommitString(o["commit"].toString(), o["replacementStart"].toInt(), o["replacementLength"].toInt());
    QCoreApplication::sendEvent(to, &e);
}

// Whether the focus object takes input-method text: what an input method asks before each key.
inline bool focusTakesInputMethod() {
    QObject* focus = QGuiApplication::focusObject();
    if (!focus) return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

// One step of a recorded typing (fixtures/ime, the recordings of the program): a click on a named
// cell or box or a key the clerk typed, with what reached the program for it.
struct TypedStep {
    QString click;            // the cell or box clicked, or empty for a key
    QString name;             // the key typed ("t", "space", "Tab")
    int key = 0;              // as a key event
    QString text;
    Qt::KeyboardModifiers modifiers;  // held with the key (Ctrl+A)
    std::vector<QJsonObject> answer;  // the input method's events and the keys it passed on
    // Of a click: how many of the answer's events reached the program before the click did (the
    // input method committed as the pointer left for another program, before the window heard of it).
    std::size_t before = 0;
};

// The lines of a recording in fixtures/ime, each one JSON object.
inline std::vector<QJsonObject> recordedLines(const QString& file) {
    std::vector<QJsonObject> lines;
    QFile f(QStringLiteral(TAVRO_TEST_FIXTURES "/ime/") + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (!line.isEmpty()) lines.push_back(QJsonDocument::fromJson(line).object());
    }
    return lines;
}

inline std::vector<TypedStep> typedSteps(const QString& file) {
    std::vector<TypedStep> steps;
    bool heard = false;
    for (const QJsonObject& o : recordedLines(file)) {
        const QString event = o["event"].toString();
        if (event == "click") {
            steps.push_back({o["cell"].toString(), {}, 0, {}, {}, {}});
        } else if (event == "typed") {
            steps.push_back({{}, o["name"].toString(), o["key"].toInt(), o["text"].toString(),
                             Qt::KeyboardModifiers(o["modifiers"].toInt()), {}});
        } else if (steps.empty()) {
            continue;
        } else if (event == "im" || event == "key") {
            // An event sent within the press comes from the press reaching the program (the
            // window has it before any widget does): the press has been heard.
            if (o["within"].toString() == "press") heard = true;
            steps.back().answer.push_back(o);
            if (!steps.back().click.isEmpty() && !heard) steps.back().before = steps.back().answer.size();
        } else {
            heard = true;  // a press or a change of focus: the click reached the program
        }
        if (event == "click") heard = false;
    }
    return steps;
}

// The keys typed after a recorded click on a cell, up to the next click.
inline std::vector<TypedStep> typedInto(const QString& file, const QString& cell) {
    std::vector<TypedStep> out;
    bool in = false;
    for (TypedStep& s : typedSteps(file)) {
        if (!s.click.isEmpty()) in = s.click == cell;
        else if (in) out.push_back(std::move(s));
    }
    EXPECT_FALSE(out.empty()) << "no keys typed into " << cell.toStdString() << " in " << file.toStdString();
    return out;
}

// The composition as the input method's plugin holds it: the object it sent its last pre-edit to,
// until that composition is committed or given up there (by the input method, or by the program on
// the clerk's moving on, which resets the input method).
class PluginComposition : public QObject {
public:
    PluginComposition() { qApp->installEventFilter(this); }
    ~PluginComposition() override { qApp->removeEventFilter(this); }

    // Where the plugin would send its pre-edit as a commit on a change of focus: nowhere once the
    // composition ended.
    QObject* openIn() const { return m_open ? m_target.data() : nullptr; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::InputMethod) return false;
        const auto* im = static_cast<QInputMethodEvent*>(e);
        const bool within = o == m_target || (m_target && m_target->isWidgetType() && o->isWidgetType() &&
                                              static_cast<QWidget*>(m_target.data())->isAncestorOf(static_cast<QWidget*>(o)));
        if (!im->preeditString().isEmpty()) {
            if (!m_open || !within) m_target = o;
            m_open = true;
        } else if (m_open && within) {
            m_open = false;
        }
        return false;
    }

private:
    QPointer<QObject> m_target;
    bool m_open = false;
};

// Sends what reached the program for one step as it reached it: an input-method event to the
// focus object of the moment, as the input method sends it; one the input method's plugin sent
// from the pre-edit it held as a press moved the focus ("within": "press") only while the plugin
// still holds that composition, to the object it was typed in; a key to the focus widget.
inline void sendAnswer(const QJsonObject& o, const PluginComposition& plugin) {
    if (o["event"].toString() == "im") {
        if (o["within"].toString() == "press") {
            if (QObject* open = plugin.openIn()) sendRecordedIm(open, o);
        } else if (QObject* focus = QGuiApplication::focusObject()) {
            sendRecordedIm(focus, o);
        }
    } else if (QWidget* w = QApplication::focusWidget()) {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key(o["key"].toInt()), o["text"].toString(),
                            Qt::KeyboardModifiers(o["modifiers"].toInt()));
    }
    QCoreApplication::processEvents();
}

// Types keys as the clerk typed them, through the input method as it behaves: a key typed while
// the focus object takes input-method text reaches the input method, and what it sent for that key
// in the recording goes to the focus object (each event to the focus object of the moment, as the
// input method sends it); a key typed while it takes none passes the input method by and arrives
// as typed. The event loop runs after each key and each event, as it does between them.
inline void typeKeys(const std::vector<TypedStep>& keys) {
    PluginComposition plugin;
    for (const TypedStep& k : keys) {
        if (!k.click.isEmpty()) {
            ADD_FAILURE() << "a click among keys: " << k.click.toStdString();
            continue;
        }
        if (!focusTakesInputMethod()) {
            QWidget* w = QApplication::focusWidget();
            if (!w) {
                ADD_FAILURE() << "no focus for the key " << k.name.toStdString();
                continue;
            }
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key(k.key), k.text, k.modifiers);
            if (QWidget* now = QApplication::focusWidget())
                QTest::sendKeyEvent(QTest::Release, now, Qt::Key(k.key), k.text, k.modifiers);
            QCoreApplication::processEvents();  // as the event loop runs between two keys
            continue;
        }
        // A letter or digit that reached the program as it was typed passed the input method by when
        // it was recorded: the recording does not say what the input method makes of it.
        const bool passedBy = k.answer.size() == 1 && k.answer[0]["event"].toString() == "key" && k.text.size() == 1 &&
                              k.text[0].isLetterOrNumber();
        if (k.answer.empty() || passedBy)
            ADD_FAILURE() << "the focus takes input-method text, but the recording holds no answer of the input method to "
                          << k.name.toStdString();
        for (const QJsonObject& o : k.answer) sendAnswer(o, plugin);
    }
}

// Replays a recorded typing whole: each click through click (by the name the recording gives the
// cell or box), then what reached the program after it; each key as typeKeys types it. lateMs: what
// the input method sends after a click reaches the program that much later, as on a busy machine.
inline void replayTyping(const std::vector<TypedStep>& steps, const std::function<void(const QString&)>& click,
                         int lateMs = 0) {
    PluginComposition plugin;
    for (const TypedStep& step : steps) {
        if (step.click.isEmpty()) {
            typeKeys({step});
            continue;
        }
        for (std::size_t i = 0; i < step.before; ++i) sendAnswer(step.answer[i], plugin);
        click(step.click);
        QCoreApplication::processEvents();
        if (lateMs > 0 && step.before < step.answer.size()) QTest::qWait(lateMs);
        for (std::size_t i = step.before; i < step.answer.size(); ++i) sendAnswer(step.answer[i], plugin);
    }
}

// A click as the clerk's press reaches the program: through the widget's window, before any widget
// (the press moves the focus there); at the widget's centre unless a point in it is given.
inline void clickThroughWindow(QWidget* w, std::optional<QPoint> at = std::nullopt) {
    QWidget* top = w->window();
    QApplication::setActiveWindow(top);
    const QPoint p = w->mapTo(top, at.value_or(w->rect().center()));
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
}

// Sends a recording of a real input method to a box; checkText compares the text of a line box
// after each event with the recorded one (only meaningful when the box started empty).
inline void replay(QWidget* box, const QString& file, bool checkText = false) {
    const std::vector<QJsonObject> lines = recordedLines(file);
    ASSERT_FALSE(lines.empty()) << file.toStdString();
    for (const QJsonObject& o : lines) {
        if (o["event"].toString() == "im") {
            sendRecordedIm(box, o);
        } else {
            QTest::keyClick(box, Qt::Key(o["key"].toInt()), Qt::NoModifier);
        }
        if (auto* line = qobject_cast<QLineEdit*>(box); checkText && line)
            EXPECT_EQ(line->text(), o["textAfter"].toString()) << file.toStdString();
    }
}

// Types through the input method as it does: the pre-edits, then the converted text committed.
inline void compose(QLineEdit* box, const QStringList& preedits, const QString& converted) {
    for (const QString& p : preedits) sendIm(box, p);
    sendIm(box, converted);
    sendIm(box, {}, converted);
    sendIm(box, {});
}

}  // namespace tavro::test

#include "platform/inputmethod.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace tavro {

namespace {

const char* const kModeProperty = "tavroImeMode";
const char* const kKindProperty = "tavroBoxKind";

bool closes(ImeMode mode) { return mode == ImeMode::Off || mode == ImeMode::Disabled; }

// A closed widget takes no input-method text; its other answers are the widget's own.
bool answerClosed(QWidget* w, QInputMethodQueryEvent* query) {
    if (!(query->queries() & Qt::ImEnabled)) return false;
    for (quint32 bit = 1; bit; bit <<= 1) {
        const auto q = static_cast<Qt::InputMethodQuery>(query->queries().toInt() & bit);
        if (q && q != Qt::ImEnabled) query->setValue(q, w->inputMethodQuery(q));
    }
    query->setValue(Qt::ImEnabled, false);
    query->accept();
    return true;
}

// What an input method sends a closed widget all the same goes to it in half width: the same event
// (one character for one, so the attributes still fit) through every handler of the widget. False
// when the event holds nothing to turn.
bool sentHalfWidth(QWidget* w, QInputMethodEvent* e) {
    const QString preedit = asTypedWithoutInputMethod(e->preeditString());
    const QString commit = asTypedWithoutInputMethod(e->commitString());
    if (preedit == e->preeditString() && commit == e->commitString()) return false;
    QInputMethodEvent half(preedit, e->attributes());
    half.setCommitString(commit, e->replacementStart(), e->replacementLength());
    QCoreApplication::sendEvent(w, &half);
    return true;
}

// The one composition open in the program, kept where it was typed whatever the clerk does next.
//
// A clerk confirms a conversion by Enter, or by moving on: a click on another box, cell, button or
// tab page, or a key the input method passes on. Moving on, the composition goes into the box or
// cell it was typed in, once:
// - A press or a key that reaches a window while a composition is open, elsewhere than in the box
//   that shows it, first commits it there, before the press or key moves the focus or the current
//   cell. The input method is reset, so that Qt's plugin, which on a change of focus commits the
//   pre-edit it holds into the widget losing the focus, has nothing left to commit.
// - An input method that keeps its own copy (IBus commits its pre-edit as it is reset, or when Qt's
//   plugin moved the focus) sends the same text again, later, to whatever has the focus then: the
//   next box, or the grid whose cell editor has closed. That second commit is dropped.
// A view shows its first composition in the cell editor it opened while it keeps the focus itself;
// the commit goes to the view as the input method would send it, and the view hands it on.
class CompositionGuard : public QObject {
public:
    static CompositionGuard* instance() {
        static QPointer<CompositionGuard> guard;
        if (!guard && qApp) {
            guard = new CompositionGuard;
            guard->setParent(qApp);
            qApp->installEventFilter(guard);
        }
        return guard;
    }

    // Commits the composition open in box (or in a cell editor or list box line inside it) there.
    void commitIn(QWidget* box) {
        if (box && shownWithin(box)) commitOpen();
    }

    bool openIn(const QWidget* box) const { return box && shownWithin(box); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::InputMethod:
            return inputMethodText(watched, static_cast<QInputMethodEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_committedHere.clear();
            if (composing()) {
                QWidget* at = pressedWidget(watched, static_cast<QMouseEvent*>(event));
                if (at && !shownAt(at)) commitOpen();
            }
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            m_committedHere.clear();
            if (composing() && movesOn(static_cast<QKeyEvent*>(event))) commitOpen();
            return false;
        case QEvent::FocusAboutToChange:
        case QEvent::FocusOut:
            // Qt's plugin committed the pre-edit just now, as the program moved the focus: what the
            // input method sends of it again is the same text.
            if (!m_committedHere.isEmpty() && watched == m_committedTo) expectEcho(m_committedHere);
            m_committedHere.clear();
            // Leaving the box (the window losing the focus among the ways) ends its composition
            // there; a list that pops up over it does not.
            if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
                watched->isWidgetType())
                commitIn(static_cast<QWidget*>(watched));
            return false;
        default:
            return false;
        }
    }

private:
    bool composing() const { return !m_preedit.isEmpty() && m_target; }

    bool shownWithin(const QWidget* box) const {
        if (!composing()) return false;
        const QWidget* shown = m_shownIn ? m_shownIn.data() : qobject_cast<QWidget*>(m_target.data());
        return shown && (shown == box || box->isAncestorOf(shown));
    }

    // Whether a press on this widget lands in the box that shows the composition (a click into the
    // composition is the input method's: it moves within it).
    bool shownAt(const QWidget* at) const {
        const QWidget* shown = m_shownIn ? m_shownIn.data() : qobject_cast<QWidget*>(m_target.data());
        return shown && at && (at == shown || shown->isAncestorOf(at));
    }

    // A key the input method passed on while its composition is open acts on the program: any but a
    // modifier pressed alone, and Escape, which gives a composition up rather than confirms it.
    static bool movesOn(const QKeyEvent* e) {
        switch (e->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
            return false;
        default:
            return true;
        }
    }

    // The widget a press is for: the widget it is delivered to, or for a press that reached a window
    // first (before the press moves the focus), the widget under the pointer there.
    static QWidget* pressedWidget(QObject* receiver, const QMouseEvent* e) {
        if (auto* w = qobject_cast<QWidget*>(receiver)) return w;
        auto* window = qobject_cast<QWindow*>(receiver);
        if (!window) return nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window) {
                QWidget* at = top->childAt(e->position().toPoint());
                return at ? at : top;
            }
        return nullptr;
    }

    bool inputMethodText(QObject* to, QInputMethodEvent* e) {
        const bool ends = e->preeditString().isEmpty();
        // The input method's second commit of a text may come late (a busy machine, a slow input
        // method): it is known by what happened since, not by the clock. Until a new composition
        // begins, the same text committed without a pre-edit of its own is that second commit.
        if (ends && !m_echo.isEmpty()) {
            if (e->commitString().isEmpty()) return false;  // (an empty event on the way)
            const bool echo = e->commitString() == m_echo && e->replacementLength() == 0;
            m_echo.clear();
            if (echo) return true;
        }
        // A view or a list box hands what it is sent to the editor or line inside it.
        if (auto* w = qobject_cast<QWidget*>(to); w && m_target && m_target != to && m_target->isWidgetType() &&
                                                  static_cast<QWidget*>(m_target.data())->isAncestorOf(w)) {
            m_shownIn = w;
            return false;
        }
        if (!ends) {
            m_echo.clear();
            if (to != m_target) m_shownIn = nullptr;
            m_target = to;
            m_preedit = e->preeditString();
            m_committedHere.clear();
            return false;
        }
        if (to == m_target || !m_target) {
            // Committed (or given up) where it was typed.
            if (!e->commitString().isEmpty() && e->commitString() == m_preedit) {
                m_committedHere = e->commitString();
                m_committedTo = to;
            }
            m_preedit.clear();
            m_target = nullptr;
            m_shownIn = nullptr;
        }
        return false;
    }

    void commitOpen() {
        const QString text = m_preedit;
        const QPointer<QObject> target = m_target;
        m_preedit.clear();
        m_target = nullptr;
        m_shownIn = nullptr;
        m_committedHere.clear();
        m_echo.clear();
        QGuiApplication::inputMethod()->reset();
        if (!target) return;
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(target, &commit);
        expectEcho(text);
    }

    void expectEcho(const QString& text) { m_echo = text; }

    QPointer<QObject> m_target;   // where the input method sent the open composition
    QPointer<QWidget> m_shownIn;  // the editor or line that shows it, when the target handed it on
    QString m_preedit;
    QString m_echo;  // a text committed on moving on, which the input method may send again
    QString m_committedHere;  // a composition just committed whole where it was typed
    QPointer<QObject> m_committedTo;
};

// The input-method handling of one box: answers the input method's question for a closed box and
// turns what arrives in a closed box into half width.
class BoxInputMethod : public QObject {
public:
    explicit BoxInputMethod(QWidget* box) : QObject(box), m_box(box) {
        setObjectName(QStringLiteral("tavroBoxInputMethod"));
        CompositionGuard::instance();
    }

    static BoxInputMethod* of(QWidget* box) {
        auto* handler = box->findChild<BoxInputMethod*>(QStringLiteral("tavroBoxInputMethod"), Qt::FindDirectChildrenOnly);
        if (!handler) handler = new BoxInputMethod(box);
        handler->first();
        return handler;
    }

    // Sees the box's events before the window's own handlers do: they read what reaches a closed
    // box in half width, and its answer to the input method. (Installing again moves a handler to
    // the front.)
    void first() { m_box->installEventFilter(this); }

    bool closed = false;

    // The composition still open in the box goes into it; the input method forgets it.
    void commitOpenComposition() { CompositionGuard::instance()->commitIn(m_box); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_box) return false;
        switch (event->type()) {
        case QEvent::InputMethodQuery:
            return closed && answerClosed(m_box, static_cast<QInputMethodQueryEvent*>(event));
        case QEvent::InputMethod:
            return inputMethodText(static_cast<QInputMethodEvent*>(event));
        case QEvent::FocusIn:
            // Handlers installed since go first now; once this event is through, this one is first
            // again for what is typed into the box.
            QMetaObject::invokeMethod(this, &BoxInputMethod::first, Qt::QueuedConnection);
            return false;
        default:
            return false;
        }
    }

private:
    bool inputMethodText(QInputMethodEvent* e) { return closed && sentHalfWidth(m_box, e); }

    QWidget* m_box;
};

// The input method of a view's cells: the view answers for its current cell and every cell editor
// takes its cell's mode.
class CellInputMethod : public QObject {
public:
    CellInputMethod(QAbstractItemView* view, std::function<ImeMode(const QModelIndex&)> modeOf)
        : QObject(view), m_view(view), m_modeOf(std::move(modeOf)) {
        setObjectName(QStringLiteral("tavroCellInputMethod"));
        CompositionGuard::instance();
        view->installEventFilter(this);
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { follow(); });
        // Cell editors come and go: the one that takes the focus takes the mode of the cell it edits.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && m_view->viewport()->isAncestorOf(now)) setImeMode(now, modeHere());
        });
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_view || !m_closed) return false;
        if (event->type() == QEvent::InputMethodQuery)
            return answerClosed(m_view, static_cast<QInputMethodQueryEvent*>(event));
        if (event->type() == QEvent::InputMethod) return sentHalfWidth(m_view, static_cast<QInputMethodEvent*>(event));
        return false;
    }

private:
    // The current cell's mode; a cell of no mode of its own keeps the answer there is.
    ImeMode modeHere() const {
        const QModelIndex current = m_view->currentIndex();
        const ImeMode mode = current.isValid() ? m_modeOf(current) : ImeMode::None;
        return mode == ImeMode::None ? (m_closed ? ImeMode::Off : ImeMode::On) : mode;
    }

    // The answer follows the current cell; the input method hears of a change at once, before the
    // next key is typed.
    void follow() {
        const bool closed = closes(modeHere());
        if (closed == m_closed) return;
        m_closed = closed;
        if (QGuiApplication::focusObject() == m_view) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    }

    QAbstractItemView* m_view;
    std::function<ImeMode(const QModelIndex&)> m_modeOf;
    bool m_closed = false;
};

}  // namespace

QString asTypedWithoutInputMethod(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000) c = u' ';
        else if (u == u'ー' || u == u'−' || u == u'‐' || u == u'―' || u == u'ｰ') c = u'-';
        else if (u == u'、') c = u',';
        else if (u == u'。') c = u'.';
        else if (u == u'・') c = u'/';
    }
    return out;
}

void setImeMode(QWidget* box, ImeMode mode) {
    if (!box) return;
    // A box that holds a number, a date or a code stays closed, whatever its window asks.
    if (boxKind(box) != BoxKind::Text && !closes(mode)) mode = ImeMode::Off;
    box->setProperty(kModeProperty, int(mode));
    BoxInputMethod* handler = BoxInputMethod::of(box);
    const bool wasClosed = handler->closed;
    const bool focused = QGuiApplication::focusObject() == box;
    // A composition open in a box being closed is the box's own: it is committed first.
    if (focused && closes(mode) && !wasClosed) handler->commitOpenComposition();
    handler->closed = closes(mode);
    switch (mode) {
    case ImeMode::None:
        break;
    case ImeMode::Off:
    case ImeMode::Disabled:
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setInputMethodHints(box->inputMethodHints() | Qt::ImhPreferLatin);
        break;
    case ImeMode::On:
    case ImeMode::Hiragana:
    case ImeMode::HalfKatakana:
        box->setAttribute(Qt::WA_InputMethodEnabled, true);
        box->setInputMethodHints(box->inputMethodHints() & ~(Qt::ImhPreferLatin | Qt::ImhLatinOnly));
        break;
    }
    if (focused && wasClosed != handler->closed) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void setBoxKind(QWidget* box, BoxKind kind) {
    if (!box) return;
    box->setProperty(kKindProperty, int(kind));
    if (kind == BoxKind::Text) return;
    if (!closes(imeMode(box))) setImeMode(box, ImeMode::Off);  // (a box kept from opening stays so)
    // A list box of numbers or codes completes nothing: what is typed ("1") is never made
    // another entry of its list ("17,650") as it is typed.
    if (auto* list = qobject_cast<QComboBox*>(box)) list->setCompleter(nullptr);
}

BoxKind boxKind(const QWidget* box) { return box ? BoxKind(box->property(kKindProperty).toInt()) : BoxKind::Text; }

ImeMode imeMode(const QWidget* box) { return box ? ImeMode(box->property(kModeProperty).toInt()) : ImeMode::None; }

bool compositionOpenIn(const QWidget* box) {
    const CompositionGuard* guard = CompositionGuard::instance();
    return guard && guard->openIn(box);
}

void followCompositions() { CompositionGuard::instance(); }

bool takesInputMethod(const QWidget* box) {
    if (!box) return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(const_cast<QWidget*>(box), &query);
    return query.value(Qt::ImEnabled).toBool();
}

void setCellImeModes(QAbstractItemView* view, std::function<ImeMode(const QModelIndex&)> modeOf) {
    if (!view || !modeOf) return;
    delete view->findChild<QObject*>(QStringLiteral("tavroCellInputMethod"), Qt::FindDirectChildrenOnly);
    new CellInputMethod(view, std::move(modeOf));
}

}  // namespace tavro

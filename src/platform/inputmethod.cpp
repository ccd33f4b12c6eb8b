#include "platform/inputmethod.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QItemSelectionModel>
#include <QPointer>
#include <QVariant>
#include <QWidget>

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

// The input-method handling of one box: answers the input method's question for a closed box,
// turns what arrives in a closed box into half width, and commits a composition left open into
// the box when the focus leaves it.
class BoxInputMethod : public QObject {
public:
    explicit BoxInputMethod(QWidget* box) : QObject(box), m_box(box) { setObjectName(QStringLiteral("tavroBoxInputMethod")); }

    static BoxInputMethod* of(QWidget* box) {
        auto* handler = box->findChild<BoxInputMethod*>(QStringLiteral("tavroBoxInputMethod"), Qt::FindDirectChildrenOnly);
        if (!handler) handler = new BoxInputMethod(box);
        handler->first();
        return handler;
    }

    // Sees the box's events before the window's own handlers do: a composition is in the box's
    // text before the window's rules for leaving the box read it. (Installing again moves a
    // handler to the front.)
    void first() { m_box->installEventFilter(this); }

    bool closed = false;

    // The composition still open in the box goes into it; the input method forgets it.
    void commitOpenComposition() {
        if (m_preedit.isEmpty()) return;
        QInputMethodEvent commit;
        commit.setCommitString(closed ? asTypedWithoutInputMethod(m_preedit) : m_preedit);
        m_preedit.clear();
        QCoreApplication::sendEvent(m_box, &commit);
        QGuiApplication::inputMethod()->reset();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_box) return false;
        switch (event->type()) {
        case QEvent::InputMethodQuery:
            return closed && answerClosed(m_box, static_cast<QInputMethodQueryEvent*>(event));
        case QEvent::InputMethod:
            return inputMethodText(static_cast<QInputMethodEvent*>(event));
        case QEvent::FocusOut:
            commitOpenComposition();
            return false;
        case QEvent::FocusIn:
            // Handlers installed since go first now; once this event is through, this one is first
            // again for the box's leaving.
            QMetaObject::invokeMethod(this, &BoxInputMethod::first, Qt::QueuedConnection);
            return false;
        default:
            return false;
        }
    }

private:
    bool inputMethodText(QInputMethodEvent* e) {
        if (closed && sentHalfWidth(m_box, e)) return true;
        m_preedit = e->preeditString();
        return false;
    }

    QWidget* m_box;
    QString m_preedit;  // the composition the box shows, not yet committed
};

// The input method of a view's cells: the view answers for its current cell and every cell editor
// takes its cell's mode.
class CellInputMethod : public QObject {
public:
    CellInputMethod(QAbstractItemView* view, std::function<ImeMode(const QModelIndex&)> modeOf)
        : QObject(view), m_view(view), m_modeOf(std::move(modeOf)) {
        setObjectName(QStringLiteral("tavroCellInputMethod"));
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

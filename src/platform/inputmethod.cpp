#include "platform/inputmethod.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace tavro {

namespace {

const char* const kModeProperty = "tavroImeMode";
const char* const kKindProperty = "tavroBoxKind";

bool closes(ImeMode mode) { return mode == ImeMode::Off || mode == ImeMode::Disabled; }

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
            return closed && answerClosed(static_cast<QInputMethodQueryEvent*>(event));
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
    // A closed box takes no input-method text; its other answers are the box's own.
    bool answerClosed(QInputMethodQueryEvent* query) {
        if (!(query->queries() & Qt::ImEnabled)) return false;
        for (quint32 bit = 1; bit; bit <<= 1) {
            const auto q = static_cast<Qt::InputMethodQuery>(query->queries().toInt() & bit);
            if (q && q != Qt::ImEnabled) query->setValue(q, m_box->inputMethodQuery(q));
        }
        query->setValue(Qt::ImEnabled, false);
        query->accept();
        return true;
    }

    bool inputMethodText(QInputMethodEvent* e) {
        if (closed) {
            const QString preedit = asTypedWithoutInputMethod(e->preeditString());
            const QString commit = asTypedWithoutInputMethod(e->commitString());
            if (preedit != e->preeditString() || commit != e->commitString()) {
                // The same event in half width (one character for one: the attributes still fit),
                // through every handler of the box, this one included.
                QInputMethodEvent half(preedit, e->attributes());
                half.setCommitString(commit, e->replacementStart(), e->replacementLength());
                QCoreApplication::sendEvent(m_box, &half);
                return true;
            }
        }
        m_preedit = e->preeditString();
        return false;
    }

    QWidget* m_box;
    QString m_preedit;  // the composition the box shows, not yet committed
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

}  // namespace tavro

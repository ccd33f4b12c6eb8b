/*
 * Moves the focus along a list of fields on Enter, Return, Down and Up, and turns F1..F10 pressed
 * inside a window into clicks on a bar's buttons. KeyChain installs itself as an event filter on
 * each field of its order and holds them through QPointer, so a deleted field reads as null and is
 * skipped. A key it acts on is consumed after the optional beforeMove has had its say.
 * FunctionKeyBar filters the whole application, traces a popup's keys back to the widget that
 * opened it, and wraps each click in a FocusOut and a FocusIn sent to the focused box, so its
 * leave rules run while the focus stays.
 */
#include "platform/keychain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace tavro {

KeyChain::KeyChain(QList<QWidget*> order, QObject* parent) : QObject(parent) { setOrder(std::move(order)); }

// The old fields lose the filter first, so a field kept in the new order is not filtered twice;
// null widgets are dropped.
void KeyChain::setOrder(QList<QWidget*> order) {
    for (auto& w : m_order)
        if (w) w->removeEventFilter(this);
    m_order.clear();
    for (QWidget* w : order) {
        if (!w) continue;
        m_order << QPointer<QWidget>(w);
        w->installEventFilter(this);
    }
}

QList<QWidget*> KeyChain::fields() const {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : m_order)
        if (w) out << w.data();
    return out;
}

int KeyChain::indexOf(QWidget* w) const {
    for (int i = 0; i < m_order.size(); ++i)
        if (m_order[i] == w) return i;
    return -1;
}

// Walks forward to the first field that is alive, enabled, visible and focusable, and selects a
// line's text. It never wraps: of five fields with the last two disabled, focus(3) tries 3 and 4,
// reaches index 5 and focuses nothing.
void KeyChain::focus(int index) {
    // Skip fields that cannot take the focus now.
    const int n = int(m_order.size());
    for (int step = 0; step < n; ++step) {
        if (index < 0 || index >= n) return;
        QWidget* w = m_order[index];
        if (w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus) {
            w->setFocus(Qt::TabFocusReason);
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
            return;
        }
        ++index;
    }
}

void KeyChain::next(QWidget* from) {
    int i = indexOf(from);
    if (i < 0) return;
    // Without wrapping, Enter on the last field keeps the focus where it is.
    if (i + 1 >= m_order.size()) {
        if (m_wrap) focus(0);
        return;
    }
    focus(i + 1);
}

void KeyChain::previous(QWidget* from) {
    int i = indexOf(from);
    // Up on the first field, or from a widget not in the chain, does nothing; going back never
    // wraps.
    if (i <= 0) return;
    // Walk back over fields that cannot take the focus.
    for (int j = i - 1; j >= 0; --j) {
        QWidget* w = m_order[j];
        if (w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus) {
            w->setFocus(Qt::BacktabFocusReason);
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
            return;
        }
    }
}

bool KeyChain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    auto* w = qobject_cast<QWidget*>(watched);
    // With Shift, Ctrl or Alt held the widget keeps the key, so Shift+Enter and Ctrl+Down reach
    // it.
    if (!w || (ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return QObject::eventFilter(watched, event);
    const int key = ke->key();
    const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || (m_arrows && key == Qt::Key_Down);
    const bool back = m_arrows && key == Qt::Key_Up;
    if (!forward && !back) return QObject::eventFilter(watched, event);
    // An open combo list keeps its arrows.
    if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->view() && cb->view()->isVisible())
        return QObject::eventFilter(watched, event);
    // A refusing beforeMove still consumes the key: the focus stays, and the field never sees it.
    if (beforeMove && !beforeMove(w, key)) return true;
    if (forward) next(w);
    else previous(w);
    return true;
}

FunctionKeyBar::FunctionKeyBar(QWidget* window, QList<QAbstractButton*> buttons)
    : QObject(window), m_window(window) {
    for (QAbstractButton* b : buttons) m_buttons << QPointer<QAbstractButton>(b);
    // Filtering the application sees keys sent to popups too, which are windows of their own; the
    // check below narrows them to this window.
    qApp->installEventFilter(this);
}

QList<QAbstractButton*> FunctionKeyBar::buttons() const {
    QList<QAbstractButton*> out;
    for (const auto& b : m_buttons) out << b.data();
    return out;
}

bool FunctionKeyBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_window) return QObject::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    // A popup (the open list of a combo box) belongs to the widget that opened it.
    for (QWidget* top = w ? w->window() : nullptr; top && top != m_window && top->windowType() == Qt::Popup && top->parentWidget();
         top = w->window())
        w = top->parentWidget();
    if (!w || (w != m_window && !m_window->isAncestorOf(w))) return QObject::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    // Qt's F-key codes are consecutive, so F1..F10 give 0..9 (F3 gives m_buttons[2]); F11 gives 10
    // and passes through.
    const int index = ke->key() - Qt::Key_F1;
    if (index < 0 || index > 9) return QObject::eventFilter(watched, event);
    if (index < m_buttons.size() && m_buttons[index] && m_buttons[index]->isEnabled()) press(m_buttons[index]);
    // Every F1..F10 in the window is consumed, even one with no button or a disabled one.
    return true;
}

void FunctionKeyBar::press(QAbstractButton* button) {
    // The box being typed in is finished first, as leaving it for the button would finish it:
    // its leave rules act on a change before the command reads the screen. The focus stays.
    QPointer<QWidget> box = QApplication::focusWidget();
    // A focused widget outside this window gets no FocusOut and no FocusIn.
    if (box && (box == m_window || m_window->isAncestorOf(box))) {
        QFocusEvent left(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(box, &left);
    } else {
        box = nullptr;
    }
    // The click may delete the button; the QPointer reads null then.
    QPointer<QAbstractButton> guard(button);
    if (guard && guard->isEnabled()) guard->click();
    // Back in the box that kept the focus, as after a message: nothing more is entered.
    if (box && QApplication::focusWidget() == box) {
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(box, &back);
    }
}

}  // namespace tavro

#pragma once
// Modal windows in tests. A window shown modally holds the test inside its own showing (exec)
// until something closes it, so the work on it runs from within that showing: once the window is
// there for the clerk, that is the active modal window, shown, with what its showing queued
// delivered (its exposure and activation, the focus, what it posted as it was shown). On a busy
// machine a watch that acts as soon as the window is the modal one types into a window whose
// activation is still to come; these wait for the window, never for a time (the watch's timer
// only looks again).
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

namespace tavro::test {

// What a window's showing queued, delivered as the event loop delivers it before the clerk can act
// on the window; the window made the active one, as the window system makes a modal window.
inline void deliverShowing(QWidget* w) {
    QPointer<QWidget> window(w);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    if (window && window->isVisible() && QApplication::activeWindow() != window) {
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }
}

// The modal window the clerk faces now, when `is` takes it and it is ready (see above); else null.
inline QWidget* readyModal(const std::function<bool(QWidget*)>& is) {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || !is(w)) return nullptr;
    QPointer<QWidget> window(w);
    deliverShowing(w);
    if (!window || !window->isVisible() || QApplication::activeModalWidget() != window) return nullptr;
    return window;
}

// A watch on the modal windows that come up: each that `is` takes goes to `work` once it is ready,
// `times` windows in all (0: every one while the watch lives). The watch ends after its last
// window, or when its timer is deleted.
struct ModalWatchState {
    int handled = 0;
    QPointer<QTimer> timer;
    ~ModalWatchState() {
        if (timer) timer->deleteLater();
    }
};

inline std::shared_ptr<ModalWatchState> watchModals(std::function<bool(QWidget*)> is, std::function<void(QWidget*)> work,
                                                    int times = 1, QObject* owner = qApp) {
    auto state = std::make_shared<ModalWatchState>();
    auto* timer = new QTimer(owner);
    state->timer = timer;
    timer->setInterval(5);
    // A watch of a number of windows lives until its last; one of every window (0) only while its
    // caller holds it, so that it never closes the windows of what runs after.
    const std::shared_ptr<ModalWatchState> held = times > 0 ? state : nullptr;
    const std::weak_ptr<ModalWatchState> watched = state;
    QObject::connect(timer, &QTimer::timeout, [timer, is = std::move(is), work = std::move(work), times, held, watched] {
        const std::shared_ptr<ModalWatchState> state = watched.lock();
        if (!state) return;
        QWidget* w = readyModal(is);
        if (!w) return;
        if (++state->handled == times) {
            timer->stop();
            timer->deleteLater();
        }
        work(w);
    });
    timer->start();
    return state;
}

// Runs action on the next modal window of type T once it is ready.
template <class T>
std::shared_ptr<ModalWatchState> whenModal(std::function<void(T*)> action, int times = 1) {
    return watchModals([](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; },
                       [action = std::move(action)](QWidget* w) { action(dynamic_cast<T*>(w)); }, times);
}

// Runs action on the next modal window of that name once it is ready.
inline std::shared_ptr<ModalWatchState> whenModalNamed(const QString& name, std::function<void(QWidget*)> action) {
    return watchModals([name](QWidget* w) { return w->objectName() == name; }, std::move(action));
}

// Runs work on the next modal window of type T once it is ready (work closes it), while open()
// runs. Fails the test when no such window came up. A window a failed step left open is closed,
// so that the test goes on instead of waiting for it.
template <class T>
void inModal(const std::function<void()>& open, const std::function<void(T*)>& work) {
    bool done = false;
    auto state = whenModal<T>([&done, &work](T* w) {
        done = true;
        QPointer<QWidget> window(w);
        work(w);
        if (window && window->isVisible() && QApplication::activeModalWidget() == window) {
            ADD_FAILURE() << typeid(T).name() << " was left open";
            window->close();
        }
    });
    open();
    if (!done) {
        delete state->timer.data();
        ADD_FAILURE() << "no modal " << typeid(T).name() << " came up";
    }
}

}  // namespace tavro::test

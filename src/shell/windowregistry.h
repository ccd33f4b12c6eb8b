#pragma once
// Windows of higher layers that the main window opens by name. Each layer registers its own
// windows at start-up (registerWindow), so the frame never includes their headers.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace tavro {

struct WindowEntry {
    std::function<QWidget*()> instance;   // the one instance, created on first use
    std::function<bool()> isLoaded;
    std::function<void()> unload;
    // Sets a public value of the window before it is shown (e.g. "fMode"); may be empty.
    std::function<void(const QString& field, const QVariant& value)> set;
    // Reads a public value of the window, also after it unloaded (e.g. "OKF"); may be empty.
    std::function<QVariant(const QString& field)> get;
    bool mdiChild = false;                // a working screen of the main window
};

void registerWindow(const QString& name, WindowEntry entry);
const WindowEntry* findWindow(const QString& name);
// The names of every window registered with an instance, sorted.
QStringList registeredWindowNames();

// Registers a window class T kept in the form registry; T must have a default constructor.
template <class T>
WindowEntry formEntry(bool mdiChild = false);

// Registers a window class T made anew for each showing and deleted when it closes.
template <class T>
WindowEntry freshEntry();

// The record a working screen has chosen, which the windows it opens are handed: the current
// customer and vehicle (g_KokyakuCode, g_SyaryoID).
struct ChosenRecord {
    qint32 customer = 0;
    qint32 vehicle = 0;
    bool operator==(const ChosenRecord&) const = default;
};
ChosenRecord chosenRecord();

// Finishes what the clerk left being typed in the cells of a window's grids, as leaving the
// window does, so that it counts as the window's typing.
void finishEditsIn(QWidget* window);

// How a hand-off window is made and made to read its opener's hand-off again.
template <class T>
struct HandOffWays {
    // Makes the window on first use; nullptr when it cannot open (it has said why). By default
    // the window of the form registry.
    std::function<T*()> make;
    // Makes the open window show the hand-off just written; nullptr when it cannot (it has said
    // why and closed). By default the window is unloaded and made afresh.
    std::function<T*(T&)> reread;
};

// Registers a window class T kept in the form registry that reads its opener's hand-off (a file,
// or the record chosen now) when it loads. Asked for again while it is open, it reads the hand-off
// again, so that it shows what the opener has just handed. A window that holds typing the clerk
// has not stored or printed (T::holdsTyping(), and typed by the clerk: a box the program filled
// is none) keeps it: asked for the record it was handed, it
// comes back as it stands; asked for another record, it asks first (T::givesUpTyping(), naming
// both, No the default) and on No comes back as it stands.
template <class T>
WindowEntry handOffEntry(HandOffWays<T> ways = {});

// Registers a window class T kept in the form registry that opens on the current record and
// holds what the clerk types for it. Asked for again while it is open, what the clerk left being
// typed in a grid's cell is finished first (it is typing the window holds), then it is made afresh
// on the record current now when T::yieldsToHanded() says so (another record is current, and the
// clerk let go of any typing it held); otherwise it comes back as it stands.
template <class T>
WindowEntry recordEntry();

// Shows a window modally over its owner and returns when it is hidden or destroyed.
void showModal(QWidget* window, QWidget* owner);

}  // namespace tavro

#include "platform/formregistry.h"
#include "platform/typedboxes.h"

template <class T>
tavro::WindowEntry tavro::formEntry(bool mdiChild) {
    WindowEntry e;
    e.instance = [] { return static_cast<QWidget*>(&form<T>()); };
    e.isLoaded = [] { return isLoaded<T>(); };
    e.unload = [] { unload<T>(); };
    e.mdiChild = mdiChild;
    return e;
}

namespace tavro::detail {
// The record a hand-off window of class T was last handed.
template <class T>
ChosenRecord& handedTo() {
    static ChosenRecord record;
    return record;
}
// Whether a hand-off window asked for again (for the record chosen now) keeps the typing it holds.
template <class T>
bool keepsTyping(T& w, const ChosenRecord& now) {
    if constexpr (requires { w.holdsTyping(); w.givesUpTyping(); }) {
        finishEditsIn(&w);
        if (!w.holdsTyping() || !clerkTypedIn(&w)) return false;
        if (now == handedTo<T>()) return true;
        // The window comes forward as it stands either way; it is seen before it is given up.
        w.show();
        w.raise();
        return !w.givesUpTyping();
    } else {
        return false;
    }
}
}  // namespace tavro::detail

template <class T>
tavro::WindowEntry tavro::handOffEntry(HandOffWays<T> ways) {
    if (!ways.make) ways.make = [] { return &form<T>(); };
    if (!ways.reread)
        ways.reread = [make = ways.make](T&) {
            unload<T>();
            return make();
        };
    WindowEntry e = formEntry<T>();
    e.instance = [ways]() -> QWidget* {
        const ChosenRecord now = chosenRecord();
        if (isLoaded<T>()) {
            T& w = form<T>();
            if (detail::keepsTyping(w, now)) return &w;
            detail::handedTo<T>() = now;
            return ways.reread(w);
        }
        detail::handedTo<T>() = now;
        return ways.make();
    };
    return e;
}

template <class T>
tavro::WindowEntry tavro::recordEntry() {
    WindowEntry e = formEntry<T>();
    e.instance = [] {
        if (isLoaded<T>()) {
            finishEditsIn(&form<T>());
            if (form<T>().yieldsToHanded()) unload<T>();
        }
        return static_cast<QWidget*>(&form<T>());
    };
    return e;
}

template <class T>
tavro::WindowEntry tavro::freshEntry() {
    WindowEntry e;
    e.instance = [] {
        auto* w = new T();
        w->setAttribute(Qt::WA_DeleteOnClose);
        return static_cast<QWidget*>(w);
    };
    e.isLoaded = [] { return false; };
    e.unload = [] {};
    return e;
}

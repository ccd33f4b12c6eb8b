#pragma once
// Windows of higher layers that the main window opens by name. Each layer registers its own
// windows at start-up (registerWindow), so the frame never includes their headers.
#include <QString>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <utility>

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

// What a hand-off brings a window: the record chosen when its opener wrote it, the name a
// question gives what it is for ("山田太郎　品川 500 あ 1234", "山田太郎 ほか2件"), and each value
// the window takes from it, under its caption ({"車名", "プリウス"}). Two hand-offs are the same
// when they were written for the same record with the same values.
struct Handed {
    ChosenRecord chosen;
    QString name;
    QList<std::pair<QString, QString>> values;
    bool operator==(const Handed& other) const { return chosen == other.chosen && values == other.values; }
};

// Asked before a window that holds typing takes a new hand-off in place of the one it shows (held:
// what holds the typing, as the question names it; unsaved: how the typing was not kept,
// "印刷していない", or empty): the question names the hand-off shown and, for another record, the
// one that would come, for new values of the same record the values that changed. No is the
// default; true only on Yes.
bool giveUpTypingForHanded(const QString& held, const QString& unsaved, const Handed& shown, const Handed& coming,
                           QWidget* owner);

// How a hand-off window is made and made to read its opener's hand-off again.
template <class T>
struct HandOffWays {
    // Makes the window on first use; nullptr when it cannot open (it has said why). By default
    // the window of the form registry.
    std::function<T*()> make;
    // Makes the open window show the hand-off just written; nullptr when it cannot (it has said
    // why and closed). By default the window is unloaded and made afresh.
    std::function<T*(T&)> reread;
    // The hand-off as its opener has written it now. By default the record chosen now.
    std::function<Handed()> handed;
    // What holds the typing and how it was not kept, as the question names them (by default the
    // window's title, and nothing said of how).
    QString held;
    QString unsaved;
};

// Registers a window class T kept in the form registry that reads its opener's hand-off (a file,
// or the record chosen now) when it loads. Asked for again while it is open, it reads the hand-off
// again, so that it shows what the opener has just handed. A window that holds typing the clerk
// has not stored or printed (T::holdsTyping(), and typed by the clerk: a box the program filled
// holds none) keeps it: handed the same again (the same record, the same values), it comes back
// as it stands; handed another record, or new values of the same, it asks first (naming what it
// shows and what would come, No the default) and on No comes back as it stands, the hand-off it
// shows whole. What the window shows is the hand-off it took, or T::handed() where it follows
// what is stored since.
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

// A window shown beside the one that opened it (parented to it, so that it stays usable over it)
// goes when its opener goes. So that closing the opener never takes the clerk's work in it, every
// window closes the windows it owns before it closes itself, the deepest first, each by its own
// close (which asks over its typing, No the default): one kept open keeps its opener open too. An
// opener that goes another way than by closing (a dialog's Esc or answer, an unload) leaves the
// windows it owns open on their own, with the window that owns it (or the main frame).
// This holds for every window of the program from its start; a window that closes its owned
// windows in a way of its own (the main frame) opts out with closesOwnedWindowsItself.
bool closeOwnedWindows(QWidget* owner);
// Closes each of the windows in turn, each by its own close (which closes the windows it owns
// first); true when none stayed open. Every window is asked, whatever the others answered.
bool closeEach(const QList<QWidget*>& windows);
void closesOwnedWindowsItself(QWidget* window);
// The visible windows the window owns (its own, not those they own in turn).
QList<QWidget*> ownedWindows(const QWidget* owner);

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
// The hand-off a window of class T took last, for a window that does not say what it shows.
template <class T>
Handed& handedTo() {
    static Handed handed;
    return handed;
}
template <class T>
Handed shownHandOff(const T& w) {
    if constexpr (requires { w.handed(); }) return w.handed();
    else return handedTo<T>();
}
// Whether a hand-off window asked for again (with the hand-off written now) keeps the typing it
// holds.
template <class T>
bool keepsTyping(T& w, const Handed& coming, const HandOffWays<T>& ways) {
    if constexpr (requires { w.holdsTyping(); }) {
        finishEditsIn(&w);
        if (!w.holdsTyping() || !clerkTypedIn(&w)) return false;
        const Handed shown = shownHandOff(w);
        if (coming == shown) return true;
        // The window comes forward as it stands either way; it is seen before it is given up.
        w.show();
        w.raise();
        return !giveUpTypingForHanded(ways.held.isEmpty() ? w.windowTitle() : ways.held, ways.unsaved, shown, coming, &w);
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
    if (!ways.handed) ways.handed = [] { return Handed{chosenRecord(), {}, {}}; };
    WindowEntry e = formEntry<T>();
    e.instance = [ways]() -> QWidget* {
        const Handed coming = ways.handed();
        if (isLoaded<T>()) {
            T& w = form<T>();
            if (detail::keepsTyping(w, coming, ways)) return &w;
            detail::handedTo<T>() = coming;
            return ways.reread(w);
        }
        detail::handedTo<T>() = coming;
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

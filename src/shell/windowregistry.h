#pragma once
// Windows of higher layers that the main window opens by name. Each layer registers its own
// windows at start-up (registerWindow), so the frame never includes their headers.
#include <QString>
#include <QStringList>
#include <QVariant>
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
// The names of every window registered, in sorted order.
QStringList registeredWindows();

// Registers a window class T kept in the form registry; T must have a default constructor.
template <class T>
WindowEntry formEntry(bool mdiChild = false);

// Registers a window class T made anew for each showing and deleted when it closes.
template <class T>
WindowEntry freshEntry();

// Registers a window class T kept in the form registry that reads its opener's hand-off file
// when it loads: asked for while it is open, it is unloaded and made afresh, so that it shows
// what the opener has just written.
template <class T>
WindowEntry handOffEntry();

// Shows a window modally over its owner and returns when it is hidden or destroyed.
void showModal(QWidget* window, QWidget* owner);

}  // namespace tavro

#include "platform/formregistry.h"

template <class T>
tavro::WindowEntry tavro::formEntry(bool mdiChild) {
    WindowEntry e;
    e.instance = [] { return static_cast<QWidget*>(&form<T>()); };
    e.isLoaded = [] { return isLoaded<T>(); };
    e.unload = [] { unload<T>(); };
    e.mdiChild = mdiChild;
    return e;
}

template <class T>
tavro::WindowEntry tavro::handOffEntry() {
    WindowEntry e = formEntry<T>();
    e.instance = [] {
        if (isLoaded<T>()) unload<T>();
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

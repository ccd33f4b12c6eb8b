#pragma once
// Every window exists at most once: created on first use, living until it is unloaded,
// created afresh after that.
#include <QPointer>
#include <QWidget>

#include <typeindex>
#include <unordered_map>

namespace tavro {

namespace detail {
// One process-wide table, kept in the platform library so that every module shares it.
std::unordered_map<std::type_index, QPointer<QWidget>>& formTable();
}  // namespace detail

// The one instance of window T, created (not shown) when there is none.
template <class T>
T& form() {
    auto& slot = detail::formTable()[std::type_index(typeid(T))];
    if (!slot) {
        T* w = new T();
        slot = w;
    }
    return *static_cast<T*>(slot.data());
}

template <class T>
bool isLoaded() {
    auto& table = detail::formTable();
    auto it = table.find(std::type_index(typeid(T)));
    return it != table.end() && !it->second.isNull();
}

// Hides the window and lets it be destroyed once control is back in the event loop (a window
// may unload itself from its own handler); the next form<T>() makes a new one at once.
template <class T>
void unload() {
    auto& table = detail::formTable();
    auto it = table.find(std::type_index(typeid(T)));
    if (it == table.end()) return;
    QPointer<QWidget> w = it->second;
    table.erase(it);
    if (w) {
        w->hide();
        w->deleteLater();
    }
}

// Destroys every window (end of the process, tests).
void unloadAllForms();

}  // namespace tavro

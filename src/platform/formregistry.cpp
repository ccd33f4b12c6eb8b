/*
 * Holds the one process-wide table of windows by type, and destroys every window still alive in
 * it.
 */
#include "platform/formregistry.h"

namespace tavro {

namespace detail {
std::unordered_map<std::type_index, QPointer<QWidget>>& formTable() {
    static std::unordered_map<std::type_index, QPointer<QWidget>> table;
    return table;
}
}  // namespace detail

void unloadAllForms() {
    // The table is moved out and emptied before deleting, so a destructor that reaches the table
    // never changes the map being iterated.
    auto table = std::move(detail::formTable());
    detail::formTable().clear();
    for (auto& [type, w] : table)
        if (w) delete w.data();
}

}  // namespace tavro

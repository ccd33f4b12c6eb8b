/*
 * Keeps every SeedRegistrar's seed in one function-local list, so registrations made by static
 * objects in other files land there whatever their initialization order.
 */
#include "setup/seed.h"

namespace tavro::setup {

namespace {
std::vector<Seed>& registry() {
    static std::vector<Seed> list;
    return list;
}
}  // namespace

SeedRegistrar::SeedRegistrar(const char* database, const char* name, int order, SeedFn fn) {
    registry().push_back(Seed{QString::fromUtf8(database), QString::fromUtf8(name), order, std::move(fn)});
}

const std::vector<Seed>& seeds() { return registry(); }

}  // namespace tavro::setup

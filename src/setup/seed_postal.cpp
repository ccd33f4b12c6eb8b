// The prefecture list and the national postal data of a new program folder.
#include "setup/postal_import.h"
#include "setup/seed.h"

namespace tavro::setup {
namespace {

const SeedRegistrar prefectureList("Tavro.mdb", "prefecture list", 40, [](Database& db, const SetupContext&) {
    postal::seedPrefectureList(db);
});

const SeedRegistrar postalData("Tavro.mdb", "postal data", 41, [](Database& db, const SetupContext& ctx) {
    postal::seedPostalData(db, ctx.options, ctx.log);
});

}  // namespace
}  // namespace tavro::setup

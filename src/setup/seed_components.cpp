// Registers the component libraries installed in the program folder (Lumiroc, Pendrel) through
// their own entry points, so that the program finds FuriGana and clsIME in the component manifest.
#include "platform/componentloader.h"
#include "setup/seed.h"

#include <QFileInfo>

#include <stdexcept>

namespace {

const tavro::setup::SeedRegistrar reg(
    "Tavro.mdb", "component libraries", 9000, [](tavro::Database&, const tavro::setup::SetupContext& ctx) {
        for (const QString& lib : {tavro::lumirocLibrary(), tavro::pendrelLibrary()}) {
            if (!QFileInfo(ctx.folder + u'/' + lib).isFile()) continue;  // not installed here
            QString error;
            if (!tavro::registerComponentLibrary(ctx.folder, lib, &error)) throw std::runtime_error(error.toStdString());
            if (ctx.log) ctx.log(QStringLiteral("%1 を登録しました").arg(lib));
        }
    });

}  // namespace

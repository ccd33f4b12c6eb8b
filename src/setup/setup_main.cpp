// tavro-setup DIR [options]: makes DIR a program folder, or brings an existing one up to date.
#include "setup/programfolder.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {
// Written to stderr for --help as well, which still exits 0; a bad command line exits 2.
void usage() {
    std::fprintf(stderr,
                 "usage: tavro-setup DIR [--no-binaries] [--no-data] [--no-seeds] [--data=FOLDER] [OPTION...]\n"
                 "  Makes DIR a program folder: the program and its libraries, the shipped files,\n"
                 "  DATA and TEMP, every database file and its tables, the shipped rows.\n"
                 "  An existing folder keeps its data; changed database files are backed up first.\n"
                 "  Other options are passed to the steps that fill shipped rows.\n");
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // Drops the program's own path, so only the user's arguments are matched.
    args.removeFirst();

    tavro::setup::SetupContext ctx;
    tavro::setup::FolderOptions options;
    for (const QString& a : args) {
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            usage();
            return 0;
        } else if (a == QLatin1String("--no-binaries")) {
            options.copyBinaries = false;
        } else if (a == QLatin1String("--no-data")) {
            options.copyData = false;
        } else if (a == QLatin1String("--no-seeds")) {
            options.runSeeds = false;
        } else if (a.startsWith(QLatin1String("--data="))) {
            // mid(7) skips the seven characters of "--data=": "--data=/opt/d" gives /opt/d.
            ctx.dataDir = a.mid(7);
        } else if (a.startsWith(u'-')) {
            // Any other dash option is not checked here and is collected for the seeding steps.
            ctx.options << a;
        } else if (ctx.folder.isEmpty()) {
            ctx.folder = a;
        } else {
            usage();
            return 2;
        }
    }
    if (ctx.folder.isEmpty()) {
        usage();
        return 2;
    }
    // Without --data the shipped files are looked for relative to this program's own directory.
    if (ctx.dataDir.isEmpty()) ctx.dataDir = tavro::setup::findDataDir(QCoreApplication::applicationDirPath());

    QTextStream out(stdout);
    // The logger holds out by reference, which is valid because out outlives makeProgramFolder.
    ctx.log = [&out](const QString& m) { out << m << Qt::endl; };
    const auto result = tavro::setup::makeProgramFolder(ctx, options);
    // 0 when the folder was made or updated, 1 when any step failed.
    return result.ok ? 0 : 1;
}

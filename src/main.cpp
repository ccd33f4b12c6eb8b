#include "shell/moduletavro2.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tavro"));

    tavro::StartupHooks hooks;
    hooks.registerWindows = [] {};
    hooks.preparePrinter = [] {};

    bool running = false;
    const int rc = Main(hooks, &running);
    if (!running) return rc;
    return app.exec();
}

#include "platform/msgbox.h"
#include "programhooks.h"
#include "shell/moduletavro2.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tavro"));
    tavro::loadJapaneseTranslations();

    // The windows the program registers are listed in programhooks.h.
    bool running = false;
    const int rc = Main(tavro::programHooks(), &running);
    if (!running) return rc;
    return app.exec();
}

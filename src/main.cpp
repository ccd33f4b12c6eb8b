#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/syaryo.h"
#include "customers/customerwindows.h"
#include "customers/frmkokyaku.h"
#include "documents/jibaientry.h"
#include "documents/layoutwindows.h"
#include "mail/addresswindows.h"
#include "mail/duelist.h"
#include "mail/printall.h"
#include "platform/msgbox.h"
#include "print/moduleprnter.h"
#include "shell/moduletavro2.h"
#include "slips/slipwindows.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tavro"));
    tavro::loadJapaneseTranslations();

    tavro::StartupHooks hooks;
    hooks.registerWindows = [] {
        tavro::registerCustomerWindows();
        tavro::registerCustomerEditor();
        tavro::registerConsoleWindows();
        tavro::registerVehicleFormWindows();
        tavro::registerInsuranceConsole();
        tavro::layout::registerDocumentWindows();
        tavro::jibai::registerJibaiWindows();
        tavro::registerAddressPrintWindows();
        tavro::registerPrintAll();
        tavro::mail::registerDueListWindows();
        tavro::registerSlipWindows();
    };
    hooks.preparePrinter = [] {
        // Keep the printer's settings, then ask for A4 portrait; a refused paper is passed over.
        puf_GetPrnSetting(g_PrnSave);
        g_PrnPaper.PaperSize = 9;
        g_PrnPaper.Orientation = 1;
        pus_SetPrnPaper(g_PrnPaper);
    };

    bool running = false;
    const int rc = Main(hooks, &running);
    if (!running) return rc;
    return app.exec();
}

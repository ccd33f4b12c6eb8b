#pragma once
// What the program gives start-up: every window the main window opens, registered by name, and
// the printer prepared. The program and the end-to-end test start with the same hooks.
#include "common/frmyubin.h"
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
#include "print/moduleprnter.h"
#include "shell/moduletavro2.h"
#include "slips/slipwindows.h"

#include "platform/msgbox.h"

#include <QApplication>

#include <csignal>

namespace tavro {

inline StartupHooks programHooks() {
    StartupHooks hooks;
    hooks.registerWindows = [] {
        registerShellWindows();
        postal::registerPostalPicker();
        registerCustomerWindows();
        registerCustomerEditor();
        registerConsoleWindows();
        registerVehicleFormWindows();
        registerInsuranceConsole();
        layout::registerDocumentWindows();
        jibai::registerJibaiWindows();
        registerAddressPrintWindows();
        registerPrintAll();
        mail::registerDueListWindows();
        registerSlipWindows();
    };
    hooks.preparePrinter = [] {
        // Keep the printer's settings, then ask for A4 portrait; a refused paper is passed over.
        puf_GetPrnSetting(g_PrnSave);
        g_PrnPaper.PaperSize = 9;
        g_PrnPaper.Orientation = 1;
        pus_SetPrnPaper(g_PrnPaper);
    };
    return hooks;
}

// Starts the program in the application the caller made and runs it until it ends.
inline int runProgram(QApplication& app) {
    // A file-size limit (ulimit -f) refuses a write as a full disk does: the write fails and the
    // command says why, instead of the signal ending the program with the clerk's typing.
    std::signal(SIGXFSZ, SIG_IGN);
    app.setApplicationName(QStringLiteral("Tavro"));
    loadJapaneseTranslations();
    bool running = false;
    const int rc = Main(programHooks(), &running);
    if (!running) return rc;
    return app.exec();
}

}  // namespace tavro

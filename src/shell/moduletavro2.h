#pragma once
// Start-up of the program.
#include <functional>

class frmMDI;

namespace tavro {
// Registers the windows of the shell by name (the own-shop dialog and its family, the progress
// window); start-up does so before the hooks register the others.
void registerShellWindows();

// Steps that belong to libraries above the shell; the program fills them in.
struct StartupHooks {
    std::function<void()> registerWindows;  // every layer registers the windows the frame opens
    std::function<void()> preparePrinter;   // keep the printer's settings, A4 portrait
};
}  // namespace tavro

// Runs start-up in order and shows the main window. Returns 0 when the program is running
// (the caller enters the event loop) or ends at once (another copy runs: *running = false),
// and a non-zero code after a failed start-up was reported.
int Main(const tavro::StartupHooks& hooks, bool* running);

// Releases what start-up holds (the single-instance lock, the connection). Runs when the
// program ends.
void pus_EndProcess();

// The main window, once start-up has shown it.
frmMDI* mainWindow();

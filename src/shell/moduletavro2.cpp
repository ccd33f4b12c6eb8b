#include "shell/moduletavro2.h"

#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "shell/frmmdi.h"
#include "shell/frmuser.h"
#include "shell/globals.h"
#include "shell/modulefilecom.h"
#include "shell/moduleuser.h"
#include "shell/windowregistry.h"

#include <QDir>
#include <QLockFile>
#include <memory>

using namespace tavro;

namespace {
std::unique_ptr<QLockFile>& instanceLock() {
    static std::unique_ptr<QLockFile> lock;
    return lock;
}
QPointer<frmMDI>& frame() {
    static QPointer<frmMDI> f;
    return f;
}
}  // namespace

frmMDI* mainWindow() { return frame().data(); }

void pus_EndProcess() {
    g_DB.reset();
    instanceLock().reset();
}

int Main(const StartupHooks& hooks, bool* running) {
    if (running) *running = false;

    // 1. One copy only: a second one ends without a word.
    auto lock = std::make_unique<QLockFile>(appFile(QStringLiteral("Tavro.lock")));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return 0;
    instanceLock() = std::move(lock);

    // 2, 3. The program folder is the current folder; DATA and TEMP exist.
    QDir::setCurrent(appFolder());
    pus_SetAppFolders();

    try {
        // 4. The one connection.
        const QString dbPath = appFile(QString::fromUtf8(files::MainDb));
        if (!QFileInfo::exists(dbPath))
            throw DbError(QStringLiteral("ファイル '%1' が見つかりません。").arg(QDir::toNativeSeparators(dbPath)), 3024);
        g_DB = Database::open(dbPath);
        // 5. Settings.
        pus_Get基本設定();
    } catch (const DbError& e) {
        MsgBox(e.description(), vbCritical);
        g_DB.reset();
        instanceLock().reset();
        return 1;
    }

    // 6. Printer: without a printer the program prints to PDF and goes on.
    if (hooks.preparePrinter) hooks.preparePrinter();
    // 7.
    g_VerUpFlag = 0;

    registerWindow(QStringLiteral("frmUser"), formEntry<frmUser>());
    if (hooks.registerWindows) hooks.registerWindows();

    // 8.
    frame() = new frmMDI();
    frame()->setAttribute(Qt::WA_DeleteOnClose);
    frame()->show();
    if (running) *running = true;
    return 0;
}

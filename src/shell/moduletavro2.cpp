#include "shell/moduletavro2.h"

#include "platform/appfolder.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/listcompletion.h"
#include "platform/msgbox.h"
#include "platform/smallfile.h"
#include "shell/frmmdi.h"
#include "shell/frmgage.h"
#include "shell/frmuser.h"
#include "shell/globals.h"
#include "shell/jiten.h"
#include "shell/modulefilecom.h"
#include "shell/moduleerr.h"
#include "shell/moduleuser.h"
#include "shell/screenlook.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <memory>

#include <cerrno>
#include <csignal>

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

constexpr int kPathAccessError = 75;

// The lock is held by a copy that runs: a lock left by a copy that ended is removed by the lock
// itself, unless the folder cannot be written.
bool heldByRunningCopy(const QLockFile& lock) {
    if (lock.error() != QLockFile::LockFailedError) return false;
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app)) return true;
    if (pid <= 0 || host != QSysInfo::machineHostName()) return true;  // another machine's copy
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A start-up failure that ends the program: the message, and a line in the error log with the
// time it happened (the log's own date item has no time), so a failure nobody saw leaves a trace.
// The box has told the user already: a log that cannot be written adds no second box.
int endStartup(const QString& description, int number) {
    MsgBox(description, vbCritical);
    const QString when = tavro::now().toString(QStringLiteral("HH:mm:ss"));
    puf_AppendErrLog(QStringLiteral("Main"), number, when + u' ' + description);
    g_DB.reset();
    instanceLock().reset();
    return 1;
}

// Whether the database file can be written: a file the user may only read opens, but every
// save would fail.
bool databaseWritable(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return false;
    f.close();
    return true;
}
}  // namespace

frmMDI* mainWindow() { return frame().data(); }

void pus_EndProcess() {
    g_DB.reset();
    instanceLock().reset();
}

void tavro::registerShellWindows() {
    registerWindow(QStringLiteral("frmUser"), formEntry<frmUser>());
    registerWindow(QStringLiteral("frmGage"), formEntry<frmGage>());
    // Two windows of the own-shop family that no screen opens, registered as every window is.
    registerWindow(QStringLiteral("Jiten"), formEntry<Jiten>());
    registerWindow(QString::fromUtf8("frmサポート"), formEntry<frmサポート>());
}

int Main(const StartupHooks& hooks, bool* running) {
    if (running) *running = false;

    // 1. One copy only: a second one ends without a word. A lock file that cannot be made at
    // all (a folder the user cannot write) is no second copy: that ends with a message.
    auto lock = std::make_unique<QLockFile>(appFile(QStringLiteral("Tavro.lock")));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (heldByRunningCopy(*lock)) return 0;
        return endStartup(QStringLiteral("フォルダー '%1' に書き込めないため、起動できません。")
                              .arg(QDir::toNativeSeparators(appFolder())),
                          kPathAccessError);
    }
    instanceLock() = std::move(lock);

    // 2, 3. The program folder is the current folder; DATA and TEMP exist.
    QDir::setCurrent(appFolder());
    pus_SetAppFolders();
    // Temporary files of small-file writes that an earlier run did not finish.
    removeLeftoverTemporaries(appFolder());

    try {
        // 4. The one connection.
        const QString dbPath = appFile(QString::fromUtf8(files::MainDb));
        if (!QFileInfo::exists(dbPath))
            throw DbError(QStringLiteral("ファイル '%1' が見つかりません。").arg(QDir::toNativeSeparators(dbPath)), 3024);
        g_DB = Database::open(dbPath);
        // 5. Settings.
        pus_Get基本設定();
    } catch (const DbError& e) {
        return endStartup(e.description(), e.number());
    }
    // A database the user may only read: said once here; the shop can still look things up,
    // and each save reports its own failure.
    {
        const QString dbPath = appFile(QString::fromUtf8(files::MainDb));
        if (!databaseWritable(dbPath))
            MsgBox(QStringLiteral("'%1' は読み取り専用です。\r\n参照はできますが、保存はできません。")
                       .arg(QDir::toNativeSeparators(dbPath)),
                   vbExclamation);
    }

    // 6. Printer: without a printer the program prints to PDF and goes on.
    if (hooks.preparePrinter) hooks.preparePrinter();
    // 7.
    g_VerUpFlag = 0;

    registerShellWindows();
    if (hooks.registerWindows) hooks.registerWindows();

    // 8. The windows' typeface and buttons, then the frame.
    applyScreenLook();
    completeListsAtTheEndOnly(qobject_cast<QApplication*>(QCoreApplication::instance()));
    frame() = new frmMDI();
    frame()->setAttribute(Qt::WA_DeleteOnClose);
    frame()->show();
    if (running) *running = true;
    return 0;
}

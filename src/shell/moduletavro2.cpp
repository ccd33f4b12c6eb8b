#include "shell/moduletavro2.h"

#include "platform/appfolder.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/listcompletion.h"
#include "platform/msgbox.h"
#include "platform/rowsandfile.h"
#include "platform/runninglock.h"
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
#include <memory>


using namespace tavro;

namespace {
std::unique_ptr<RunningCopyLock>& instanceLock() {
    static std::unique_ptr<RunningCopyLock> lock;
    return lock;
}
QPointer<frmMDI>& frame() {
    static QPointer<frmMDI> f;
    return f;
}

constexpr int kPathAccessError = 75;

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
    Database::hearFailures({});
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

    // 1. One copy only: a second one ends without a word. A lock no copy holds is left over,
    // whatever it holds, and is taken. A lock that cannot be made at all (a folder the user
    // cannot write), or a left-over one that can be neither taken nor removed, is no second
    // copy: that ends with a message naming it.
    auto lock = std::make_unique<RunningCopyLock>(appFile(QString::fromLatin1(files::RunningLock)));
    switch (lock->state()) {
    case RunningCopyLock::State::Taken:
        break;
    case RunningCopyLock::State::HeldByRunning:
        return 0;
    case RunningCopyLock::State::FolderReadOnly:
        return endStartup(QStringLiteral("フォルダー '%1' に書き込めないため、起動できません。")
                              .arg(QDir::toNativeSeparators(appFolder())),
                          kPathAccessError);
    case RunningCopyLock::State::Unusable:
        return endStartup(QStringLiteral("ファイル '%1' を書き換えも削除もできないため、起動できません。\r\n（%2）")
                              .arg(QDir::toNativeSeparators(lock->path()), lock->reason()),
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
        pus_LogDatabaseFailures();
        // The shop's details and USER.DAT as one: a store the last run left half way is finished
        // (both put in place) or undone (both as they were) before anything reads them.
        finishRowsAndFile(*g_DB, frmUser::storedTogether());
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

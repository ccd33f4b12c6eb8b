// Start-up, the main window's toolbar and shut-down, driven offscreen.
#include "platform/appfolder.h"
#include "platform/ini.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "shell/moduletavro2.h"
#include "shell/moduleuser.h"
#include "shell/windowregistry.h"
#include "platform/seqfile.h"
#include "shell/frmuser.h"
#include "support/programfolder_fixture.h"
#include "support/unprivileged.h"

#include <QAction>
#include <QCryptographicHash>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QProcess>
#include <QProcessEnvironment>
#include <QToolBar>

#include "platform/rowsandfile.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <csignal>
#include <unistd.h>

using namespace tavro;
using tavro::test::ProgramFolder;

namespace {

// A stand-in for the working screens and dialogs of other subsystems.
struct Screen : QWidget {
    Screen() { setObjectName(name()); }
    static QString& name() {
        static QString n;
        return n;
    }
};
struct ListScreen : QWidget {
    ListScreen() { setObjectName(QStringLiteral("frmJin001")); }
};
struct ConsoleScreen : QWidget {
    ConsoleScreen() { setObjectName(QStringLiteral("frm整備顧客")); }
};
struct SlipDialog : QWidget {
    SlipDialog() { setObjectName(QStringLiteral("frm整備伝票")); }
    // Counts each showing, then hides itself on the next event-loop pass so it does not stay on
    // screen.
    void showEvent(QShowEvent*) override {
        ++shown;
        QMetaObject::invokeMethod(this, [this] { hide(); }, Qt::QueuedConnection);
    }
    static inline int shown = 0;
};
struct LabourMaster : QWidget {
    LabourMaster() { setObjectName(QStringLiteral("frm工賃参照")); }
    // Records the mode as it was when shown, so the test can see the value the toolbar set before
    // showing the form.
    void showEvent(QShowEvent*) override {
        seenMode = fMode;
        QMetaObject::invokeMethod(this, [this] { hide(); }, Qt::QueuedConnection);
    }
    int fMode = 0;
    static inline int seenMode = -1;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf = std::make_unique<ProgramFolder>();
        ASSERT_TRUE(pf->ok());
        pf->closeDb();
        hooks.registerWindows = [] {
            registerWindow(QStringLiteral("frmJin001"), formEntry<ListScreen>(true));
            registerWindow(QStringLiteral("frm整備顧客"), formEntry<ConsoleScreen>(true));
            registerWindow(QStringLiteral("frm整備伝票"), formEntry<SlipDialog>());
            WindowEntry labour = formEntry<LabourMaster>();
            // Only the field "fMode" reaches the form; any other field is ignored.
            labour.set = [](const QString& field, const QVariant& v) {
                if (field == QLatin1String("fMode")) form<LabourMaster>().fMode = v.toInt();
            };
            registerWindow(QStringLiteral("frm工賃参照"), labour);
        };
    }
    void TearDown() override {
        // The main window is deleted first, then the remaining forms are unloaded and the process
        // state ended, and only then is the folder dropped.
        if (frmMDI* w = mainWindow()) delete w;
        unloadAllForms();
        pus_EndProcess();
        pf.reset();
    }
    frmMDI* start() {
        bool running = false;
        // A successful start returns 0 and reports running as true.
        EXPECT_EQ(Main(hooks, &running), 0);
        EXPECT_TRUE(running);
        frmMDI* w = mainWindow();
        if (w) {
            // Replaces the main window's ending with a flag, so closing it in a test sets ended
            // instead of ending the process.
            w->endProcess = [this] { ended = true; };
            QCoreApplication::processEvents();
        }
        return w;
    }
    QStringList subWindowNames(frmMDI* w) const {
        QStringList names;
        for (QMdiSubWindow* s : w->mdiArea->subWindowList())
            if (s->widget()) names << s->widget()->objectName();
        return names;
    }

    // The records of TavroErr.log, each as its items.
    QList<QStringList> errLog() const {
        QList<QStringList> records;
        SeqReader r;
        // No log file gives an empty list, which the tests read as nothing logged.
        if (!r.open(pf->file("TavroErr.log"))) return records;
        while (!r.atEnd()) records << r.readRecord();
        return records;
    }
    QByteArray digest(const QString& name) const {
        QFile f(pf->file(name));
        // A SHA-256 of the whole file, or empty if it cannot be opened. Comparing two digests
        // shows the file's bytes did not change.
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }
    QStringList entries() const { return QDir(pf->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    std::unique_ptr<ProgramFolder> pf;
    StartupHooks hooks;
    bool ended = false;
};

TEST_F(StartupTest, MissingDatabaseEndsWithAMessageAndCreatesOnlyTheFolders) {
    QDir dir(pf->path());
    // Removes the database and the TEMP folder so the test can see exactly what the failed start
    // creates.
    ASSERT_TRUE(QFile::remove(pf->file("Tavro.mdb")));
    QDir(pf->file("TEMP")).removeRecursively();
    const QStringList before = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    bool running = true;
    EXPECT_EQ(Main(hooks, &running), 1);
    EXPECT_FALSE(running);
    EXPECT_EQ(mainWindow(), nullptr);
    ASSERT_EQ(pf->msgBoxes().size(), 1);
    EXPECT_TRUE(pf->msgBoxes()[0].prompt.contains(QStringLiteral("Tavro.mdb")));

    QStringList after = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QStringList added;
    for (const QString& n : after)
        if (!before.contains(n)) added << n;
    added.sort();
    // Only TEMP and the error log are new. Nothing else, the database included, is created.
    EXPECT_EQ(added, (QStringList{QStringLiteral("TEMP"), QStringLiteral("TavroErr.log")}));

    // The failure is logged with the time it happened.
    const QList<QStringList> log = errLog();
    ASSERT_EQ(log.size(), 1);
    // Each log record has seven items. Item 6 holds the time followed by the very message the
    // clerk was shown.
    ASSERT_EQ(log[0].size(), 7);
    EXPECT_EQ(log[0][0], QStringLiteral("2026-04-01"));
    EXPECT_EQ(log[0][2], QStringLiteral("Main"));
    EXPECT_EQ(log[0][4], QStringLiteral("3024"));
    EXPECT_EQ(log[0][6], QStringLiteral("10:00:00 ") + pf->msgBoxes()[0].prompt);
}

TEST_F(StartupTest, DamagedDatabaseEndsWithAMessage) {
    QFile f(pf->file("Tavro.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Text that SQLite cannot open as a database.
    f.write("this is not a database file at all, just some text........................");
    f.close();
    bool running = true;
    EXPECT_EQ(Main(hooks, &running), 1);
    EXPECT_FALSE(running);
    ASSERT_EQ(pf->msgBoxes().size(), 1);
    const QList<QStringList> log = errLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value(6), QStringLiteral("10:00:00 ") + pf->msgBoxes()[0].prompt);
}

TEST_F(StartupTest, UnreadableSettingsRowEndsStartUp) {
    {
        auto db = pf->openDatabase(QStringLiteral("Tavro.mdb"));
        // A NULL in a settings column the start reads makes that settings row unreadable.
        db->execute(QStringLiteral("UPDATE T_基本設定 SET 中古車消費税 = NULL"));
    }
    bool running = true;
    EXPECT_EQ(Main(hooks, &running), 1);
    EXPECT_FALSE(running);
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(pf->msgBoxes().size(), 1);
    EXPECT_EQ(errLog().size(), 1);
}

TEST_F(StartupTest, SecondCopyEndsSilently) {
    QLockFile other(pf->file("Tavro.lock"));
    // Another lock object holding the lock stands for a second running copy. That copy ends with 0
    // and no message.
    ASSERT_TRUE(other.tryLock(0));
    bool running = true;
    EXPECT_EQ(Main(hooks, &running), 0);
    EXPECT_FALSE(running);
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_TRUE(pf->msgBoxes().isEmpty());
    EXPECT_TRUE(errLog().isEmpty());
}

// A lock no copy holds that can be neither taken nor removed (here a folder of that name) is no
// second copy either: start-up names it, logs it, ends with a non-zero code and leaves it.
TEST_F(StartupTest, ALockThatCanBeNeitherTakenNorRemovedIsSaidNamingIt) {
    // A folder with the lock's name, with content inside, so it can be neither locked nor removed.
    ASSERT_TRUE(QDir(pf->path()).mkpath(QStringLiteral("Tavro.lock/kept")));
    bool running = true;
    EXPECT_EQ(Main(hooks, &running), 1);
    EXPECT_FALSE(running);
    EXPECT_EQ(mainWindow(), nullptr);
    ASSERT_EQ(pf->msgBoxes().size(), 1);
    EXPECT_TRUE(pf->msgBoxes()[0].prompt.contains(QDir::toNativeSeparators(pf->file("Tavro.lock"))))
        << pf->msgBoxes()[0].prompt.toStdString();
    // The reason in words the clerk reads, not the system's English.
    const QString reason = pf->msgBoxes()[0].prompt.section(QStringLiteral("\r\n"), -1);
    EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("フォルダー"))) << reason.toStdString();
    EXPECT_EQ(errLog().size(), 1);
    EXPECT_TRUE(QFileInfo(pf->file("Tavro.lock/kept")).isDir());
}

// A left-over lock another user's copy left, which this user may not write, in a folder this user
// may write: nobody holds it, so it is removed and made afresh, and the program starts.
TEST_F(StartupTest, ALeftOverLockOfAnotherUserIsRemovedAndTaken) {
    // Setting another user's file ownership and switching user require root.
    if (geteuid() != 0) GTEST_SKIP() << "needs a second user";
    test::openToOthers(pf->path());
    const QFile::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(pf->path(), all | QFileDevice::ExeOwner | QFileDevice::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(pf->file("Tavro.mdb"), all));
    {
        QFile lock(pf->file("Tavro.lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // Written in QLockFile's layout of process id, application name and host name. The file is
        // then made read-only to others.
        lock.write("4242\nTavro\nSHOP-PC-OLD\n");
    }
    ASSERT_TRUE(QFile::setPermissions(pf->file("Tavro.lock"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    {
        test::Unprivileged user;
        if (!user.ok()) GTEST_SKIP() << "cannot run as an unprivileged user here";
        frmMDI* w = start();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(pf->msgBoxes().isEmpty()) << pf->prompts().join(u'|').toStdString();
        // While the unprivileged user is active, the new lock belongs to that user, so the old
        // file was replaced, not reused.
        EXPECT_EQ(QFileInfo(pf->file("Tavro.lock")).ownerId(), geteuid());
        pus_EndProcess();
    }
    // Ending the process removes the lock.
    EXPECT_FALSE(QFileInfo::exists(pf->file("Tavro.lock")));
}

// A program folder the user cannot write is no second copy: start-up names the folder and ends
// with a non-zero code, changing nothing. So also when a copy that ended left its lock behind.
TEST_F(StartupTest, ReadOnlyFolderEndsWithAMessageNamingIt) {
    test::openToOthers(pf->path());
    const auto setWritable = [this](bool writable) {
        QFile::Permissions p = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
        if (writable) p |= QFileDevice::WriteOwner;
        return QFile::setPermissions(pf->path(), p);
    };
    for (const bool staleLock : {false, true}) {
        pf->clearMsgBoxes();
        ASSERT_TRUE(setWritable(true));
        if (staleLock) {
            QFile lock(pf->file("Tavro.lock"));
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            // A lock naming this machine and a process id no running copy has, standing for a copy
            // that ended.
            lock.write(QByteArray::number(0x7ffffff0) + "\nTavro\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        ASSERT_TRUE(setWritable(false));
        const QStringList before = entries();
        int rc = 0;
        bool running = true;
        {
            test::Unprivileged user;
            if (!user.ok()) GTEST_SKIP() << "cannot run as an unprivileged user here";
            rc = Main(hooks, &running);
        }
        // The folder is made writable again before any check, so a failed check still leaves it
        // removable.
        setWritable(true);
        EXPECT_NE(rc, 0) << staleLock;
        EXPECT_FALSE(running);
        EXPECT_EQ(mainWindow(), nullptr);
        ASSERT_EQ(pf->msgBoxes().size(), 1) << staleLock;
        EXPECT_TRUE(pf->msgBoxes()[0].prompt.contains(QDir::toNativeSeparators(pf->path())));
        // Nothing was added to, removed from or renamed in the folder.
        EXPECT_EQ(entries(), before);
    }
}

// A database the user may only read: one warning naming it, the program runs, and a save
// fails with its own message, keeping what was typed and leaving the file as it was.
TEST_F(StartupTest, ReadOnlyDatabaseWarnsOnceAndEverySaveFailsWithItsMessage) {
    test::openToOthers(pf->path());
    QFile::setPermissions(pf->path(), QFile::permissions(pf->path()) | QFileDevice::WriteOther);
    // The database is read-only to every user, while the folder stays writable.
    ASSERT_TRUE(QFile::setPermissions(pf->file("Tavro.mdb"), QFileDevice::ReadOwner | QFileDevice::ReadOther));
    const QByteArray before = digest(QStringLiteral("Tavro.mdb"));
    {
        test::Unprivileged user;
        if (!user.ok()) GTEST_SKIP() << "cannot run as an unprivileged user here";
        frmMDI* w = start();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(pf->msgBoxes().size(), 1);
        const QString warning = pf->msgBoxes()[0].prompt;
        EXPECT_TRUE(warning.contains(QStringLiteral("読み取り専用"))) << warning.toStdString();
        EXPECT_TRUE(warning.contains(QDir::toNativeSeparators(pf->file("Tavro.mdb")))) << warning.toStdString();
        // A value read from the settings at start shows that reading still works.
        EXPECT_EQ(g_TaxRate, 10);  // looking things up works

        pf->clearMsgBoxes();
        frmUser& user_ = form<frmUser>();
        user_.show();
        user_.JitenMei->setText(QStringLiteral("山田モータース"));
        // Saving the user form is the write that must fail with its own message.
        QTest::mouseClick(user_.cmdOK, Qt::LeftButton);
        ASSERT_EQ(pf->msgBoxes().size(), 1);
        EXPECT_TRUE(pf->msgBoxes()[0].prompt.startsWith(QStringLiteral("ps_SaveSetting_Err"))) << pf->prompts().join(u'|').toStdString();
        EXPECT_TRUE(user_.isVisible());
        EXPECT_EQ(user_.JitenMei->text(), QStringLiteral("山田モータース"));
        unloadAllForms();
        delete w;
        pus_EndProcess();
    }
    // The database bytes are the same as before the run.
    EXPECT_EQ(digest(QStringLiteral("Tavro.mdb")), before);
}

TEST_F(StartupTest, StartsWithSettingsTaxRateAndTheCustomerList) {
    frmMDI* w = start();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ミルダPRO　整備顧客管理"));
    EXPECT_EQ(g_TaxRate, 10);
    EXPECT_EQ(g_VerUpFlag, 0);
    // The start creates DATA but not USER.
    EXPECT_TRUE(QDir(pf->file("DATA")).exists());
    EXPECT_FALSE(QDir(pf->file("USER")).exists());
    EXPECT_EQ(subWindowNames(w), QStringList{QStringLiteral("frmJin001")});
}

TEST_F(StartupTest, TemporaryFilesOfAnInterruptedWriteAreClearedAwayAndTheShopsFilesStay) {
    // These names look like temporary files but do not match the hidden ".<name>.tavro-tmp-<six
    // characters>" form, so they must stay.
    const char* const shops[] = {"Tavro.ini.backup", "USER.DAT.backup", "Syaken.vsg.202401", "TEMP.DAT.keep01",
                                 "TEMP.DAT.a1B2c3", "notes.txt.abcdef"};
    for (const char* name : shops) {
        QFile f(pf->file(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const char* name : {".TEMP.DAT.tavro-tmp-a1B2c3", ".Tavro.ini.tavro-tmp-000000"}) {
        QFile f(pf->file(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_NE(start(), nullptr);
    // QDir::Hidden is needed to list names that begin with a dot.
    const QStringList left = QDir(pf->path()).entryList(QDir::Files | QDir::Hidden);
    for (const char* name : shops) EXPECT_TRUE(left.contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(left.contains(QStringLiteral(".TEMP.DAT.tavro-tmp-a1B2c3")));
    EXPECT_FALSE(left.contains(QStringLiteral(".Tavro.ini.tavro-tmp-000000")));
}

// The shop's details as stored: USER.DAT's shop name, then the two tables'.
QStringList shopAsStored(const ProgramFolder& pf) {
    // USER.DAT's first item, then the shop name from each of the two tables: three items that
    // agree when the store is whole.
    QStringList out;
    SeqReader r;
    out << (r.open(pf.file(QStringLiteral("USER.DAT"))) ? r.readRecord().value(0) : QStringLiteral("(no USER.DAT)"));
    auto db = pf.openDatabase(QStringLiteral("Tavro.mdb"));
    out << db->scalar(QStringLiteral("SELECT 自店名 FROM 自店マスター")).toString()
        << db->scalar(QStringLiteral("SELECT 会社名 FROM T_基本設定")).toString();
    return out;
}

// ユーザー登録 killed half way through storing the shop's details, in a process of its own: the
// parts may disagree as the kill left them, and the next start puts them in agreement, both as
// they were or both new. Killed as the rows were about to be committed (the new USER.DAT made
// ready), both are as they were; killed once the rows were committed, before USER.DAT was put in
// place, both are new.
TEST_F(StartupTest, AShopStoreKilledHalfWayIsUndoneOrFinishedByTheNextStart) {
    // A cap on waiting only; reaching it fails the test.
    constexpr int kCap = 120000;  // ms: only a cap on waiting for the child to end
    const struct {
        const char* at;
        const char* rowsAfterKill;  // the tables as the kill left them
        const char* agreed;         // both parts after the next start
    } cases[] = {
        {"commit", "旧店", "旧店"},
        {"committed", "新店", "新店"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        // The shop stored as 旧店 in both parts, and the program ended.
        pf->reopenDb();
        frmUser& f = form<frmUser>();
        f.show();
        f.JitenMei->setText(QStringLiteral("旧店"));
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        unloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pf->closeDb();
        ASSERT_EQ(shopAsStored(*pf), QStringList(3, QStringLiteral("旧店")));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVRO_KILLED_FOLDER"), pf->path());
        env.insert(QStringLiteral("TAVRO_KILLED_AT"), QString::fromLatin1(c.at));
        child.setProcessEnvironment(env);
        // Runs this same test binary with only the child test selected. The environment tells it
        // which folder to use and where to be killed.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=UserStoreKilled.Child")});
        ASSERT_TRUE(child.waitForFinished(kCap)) << "the child did not end";
        // SIGKILL ends the child with CrashExit. Any other ending means it was not killed where
        // intended.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
        // mid(1) drops the USER.DAT item. Only the tables are checked as the kill left them.
        EXPECT_EQ(shopAsStored(*pf).mid(1).join(u'|').toStdString(), QStringList(2, QString::fromUtf8(c.rowsAfterKill)).join(u'|').toStdString());

        frmMDI* w = start();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(shopAsStored(*pf).join(u'|').toStdString(), QStringList(3, QString::fromUtf8(c.agreed)).join(u'|').toStdString());
        // After the next start no USER.DAT.* working file remains.
        EXPECT_TRUE(QDir(pf->path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("USER.DAT.")).isEmpty());
        delete w;
        unloadAllForms();
        pus_EndProcess();
    }
}

TEST_F(StartupTest, ToolbarHasItsEntriesInOrder) {
    frmMDI* w = start();
    ASSERT_NE(w, nullptr);
    QStringList keys;
    int separators = 0;
    // Separators are counted, and every other action is identified by its data key.
    for (QAction* a : w->TlbMain->actions()) {
        if (a->isSeparator()) ++separators;
        else keys << a->data().toString();
    }
    EXPECT_EQ(keys, (QStringList{"bSETTEI", "bJISYA", "bSETAI", "bSETAIITIRAN", "bNYUKIN", "bSYAYOTEI",
                                 "bRIEKI", "bKYAKUZAN", "bHOKEN", "bHOKENGAITOU", "bJIBAI", "bDENPYOU",
                                 "bKOUTIN", "bBUHIN", "bGAZOU", "bTENSUU", "bEND", "bHelp"}));
    EXPECT_EQ(separators, 3);  // two gaps and the search entry, which cannot be clicked
    EXPECT_EQ(w->toolbarAction("bSETAI")->toolTip(), QStringLiteral("顧客新規登録"));
    EXPECT_EQ(w->toolbarAction("bHelp")->text(), QStringLiteral("ヘルプ"));
    // Help's tooltip is either empty or the same as its text.
    EXPECT_TRUE(w->toolbarAction("bHelp")->toolTip().isEmpty() ||
                w->toolbarAction("bHelp")->toolTip() == QStringLiteral("ヘルプ"));
}

TEST_F(StartupTest, WorkingScreensReplaceEachOther) {
    frmMDI* w = start();
    ASSERT_NE(w, nullptr);
    w->TlbMain_ButtonClick("bSETAI");  // list active: it closes, the console opens
    QCoreApplication::processEvents();
    // Deferred deletes are flushed so the closed list is gone before isLoaded is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<ListScreen>());
    EXPECT_EQ(subWindowNames(w), QStringList{QStringLiteral("frm整備顧客")});

    w->TlbMain_ButtonClick("bSETAI");  // console active: nothing at all
    EXPECT_TRUE(isLoaded<ConsoleScreen>());

    w->TlbMain_ButtonClick("bSETAIITIRAN");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<ConsoleScreen>());
    EXPECT_EQ(subWindowNames(w), QStringList{QStringLiteral("frmJin001")});

    // The slip editor closes the active screen and leaves the working area empty.
    SlipDialog::shown = 0;
    // The slip dialog is shown once, and because it hides itself, the working area ends up empty.
    w->TlbMain_ButtonClick("bDENPYOU");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SlipDialog::shown, 1);
    EXPECT_FALSE(isLoaded<ListScreen>());
    EXPECT_TRUE(subWindowNames(w).isEmpty());
}

// The close box of a working screen's frame takes the screen with it; the toolbar brings a new one.
TEST_F(StartupTest, AWorkingScreenClosedByItsCloseBoxComesBackAfresh) {
    frmMDI* w = start();
    ASSERT_NE(w, nullptr);
    QPointer<QWidget> first = &form<ListScreen>();
    QMdiSubWindow* sub = w->mdiArea->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    // Closing the frame deletes the screen with it once deferred deletes run, which the QPointer
    // shows by becoming null.
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(isLoaded<ListScreen>());
    EXPECT_TRUE(w->mdiArea->subWindowList().isEmpty());

    w->TlbMain_ButtonClick("bSETAIITIRAN");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(subWindowNames(w), QStringList{QStringLiteral("frmJin001")});
}

TEST_F(StartupTest, KeysOfWindowsNotBuiltYetLeaveTheListOpen) {
    hooks.registerWindows = [] {
        registerWindow(QStringLiteral("frmJin001"), formEntry<ListScreen>(true));
        // An empty WindowEntry registers a key with nothing to build. Clicking it must leave the
        // list as it was.
        registerWindow(QStringLiteral("frm整備顧客"), WindowEntry{});
        registerWindow(QStringLiteral("frm整備伝票"), WindowEntry{});
    };
    frmMDI* w = start();
    ASSERT_NE(w, nullptr);
    for (const char* key : {"bSETAI", "bDENPYOU"}) {
        w->TlbMain_ButtonClick(QString::fromLatin1(key));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(isLoaded<ListScreen>()) << key;
        EXPECT_EQ(subWindowNames(w), QStringList{QStringLiteral("frmJin001")}) << key;
    }
}

TEST_F(StartupTest, MastersOpenInMasterModeAndIdleKeysDoNothing) {
    frmMDI* w = start();
    ASSERT_NE(w, nullptr);
    LabourMaster::seenMode = -1;
    w->TlbMain_ButtonClick("bKOUTIN");
    // The mode set through the entry's set reached the form before it was shown.
    EXPECT_EQ(LabourMaster::seenMode, 1);
    w->TlbMain_ButtonClick("bGAZOU");
    w->TlbMain_ButtonClick("bTENSUU");
    // An unknown key is ignored without any message.
    w->TlbMain_ButtonClick("bNOSUCH");
    EXPECT_EQ(subWindowNames(w), QStringList{QStringLiteral("frmJin001")});
    EXPECT_TRUE(pf->msgBoxes().isEmpty());
}

TEST_F(StartupTest, ExitQuestionNoKeepsRunningWithAnEmptyWorkingArea) {
    frmMDI* w = start();
    ASSERT_NE(w, nullptr);
    pf->answer(vbNo);
    // Answering No makes close return false and leaves the frame visible.
    EXPECT_FALSE(w->close());
    ASSERT_EQ(pf->msgBoxes().size(), 1);
    EXPECT_EQ(pf->msgBoxes()[0].prompt, QStringLiteral("終了します。\r\nよろしいですか？"));
    EXPECT_EQ(pf->msgBoxes()[0].buttons, 36);
    EXPECT_TRUE(pf->msgBoxes()[0].beep);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->mdiArea->subWindowList().isEmpty());
    // Declining the exit writes no placement file.
    EXPECT_FALSE(QFile::exists(pf->file("Tavro.ini")));
}

TEST_F(StartupTest, ExitQuestionYesStoresThePlacement) {
    frmMDI* w = start();
    ASSERT_NE(w, nullptr);
    w->setGeometry(20, 30, 800, 600);
    pf->answer(vbYes);
    w->TlbMain_ButtonClick("bEND");
    EXPECT_TRUE(ended);
    IniFile ini(pf->file("Tavro.ini"));
    // Each value is stored multiplied by 15: left 20 becomes 300 and width 800 becomes 12000.
    EXPECT_EQ(ini.value("Setting", "WinLeft", ""), QString::number(20 * 15));
    EXPECT_EQ(ini.value("Setting", "WinTop", ""), QString::number(30 * 15));
    EXPECT_EQ(ini.value("Setting", "WinWidth", ""), QString::number(800 * 15));
    EXPECT_EQ(ini.value("Setting", "WinHeight", ""), QString::number(600 * 15));
    EXPECT_EQ(ini.value("Setting", "WinState", ""), QStringLiteral("0"));
}

TEST_F(StartupTest, TheDesktopsSessionEndStoresThePlacementWithoutAsking) {
    frmMDI* w = start();
    ASSERT_NE(w, nullptr);
    w->setGeometry(40, 50, 700, 500);
    const QPointer<frmMDI> frame(w);  // the closed frame deletes itself: with it go its sub-windows
    // A SIGTERM raised to this process, as a desktop sends it at session end. The loop waits at
    // most 250 passes of 20 ms.
    ASSERT_EQ(::raise(SIGTERM), 0);  // what a shut-down sends
    for (int i = 0; i < 250 && !ended; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(pf->msgBoxes().isEmpty());
    // The frame may already have deleted itself. If it still exists, it holds no sub-windows.
    EXPECT_TRUE(!frame || frame->mdiArea->subWindowList().isEmpty());
    IniFile ini(pf->file("Tavro.ini"));
    EXPECT_EQ(ini.value("Setting", "WinLeft", ""), QString::number(40 * 15));
    EXPECT_EQ(ini.value("Setting", "WinWidth", ""), QString::number(700 * 15));
    EXPECT_EQ(ini.value("Setting", "WinState", ""), QStringLiteral("0"));
}

TEST_F(StartupTest, MaximisedWindowStoresOnlyItsState) {
    frmMDI* w = start();
    ASSERT_NE(w, nullptr);
    w->showMaximized();
    QCoreApplication::processEvents();
    if (!w->isMaximized()) GTEST_SKIP() << "this platform cannot maximise";
    pf->answer(vbYes);
    w->close();
    IniFile ini(pf->file("Tavro.ini"));
    EXPECT_EQ(ini.value("Setting", "WinState", ""), QStringLiteral("2"));
    // "none" comes back as the default, showing WinLeft was not written while maximised.
    EXPECT_EQ(ini.value("Setting", "WinLeft", "none"), QStringLiteral("none"));
}

TEST_F(StartupTest, PlacementReadsBackWithDefaults) {
    frmMDI* w = start();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->pf_LoadWinPos());  // nothing stored: the defaults
    // With nothing stored, the defaults 160 and 6000 are divided by 15 in integers: 160/15 = 10
    // and 6000/15 = 400, giving QRect(10, 10, 400, 400).
    EXPECT_EQ(w->geometry(), QRect(160 / 15, 160 / 15, 6000 / 15, 6000 / 15));
    IniFile ini(pf->file("Tavro.ini"));
    ASSERT_TRUE(ini.setValue("Setting", "WinLeft", "abc"));
    // A non-numeric WinLeft makes the read fail.
    EXPECT_FALSE(w->pf_LoadWinPos());
}

}  // namespace

// The child of the test above: ユーザー登録 stores 新店 in the program folder it is given and is
// killed at the step it is given. Skipped when run on its own.
TEST(UserStoreKilled, Child) {
    const QString folder = qEnvironmentVariable("TAVRO_KILLED_FOLDER");
    // Without the folder variable the test was not started by the parent test and does nothing.
    if (folder.isEmpty()) GTEST_SKIP() << "the child of StartupTest.AShopStoreKilledHalfWayIsUndoneOrFinishedByTheNextStart";
    setAppFolder(folder);
    // Every message box is answered OK so that none waits for a click.
    setMsgBoxHandler([](const MsgBoxCall&) { return vbOK; });
    g_DB = Database::open(appFile(QStringLiteral("Tavro.mdb")));
    frmUser& f = form<frmUser>();
    f.show();
    f.JitenMei->setText(QStringLiteral("新店"));
    if (qgetenv("TAVRO_KILLED_AT") == "commit") {
        // As the engine is about to commit the rows.
        sqlite3* engine = *static_cast<sqlite3* const*>(g_DB->sql().driver()->handle().constData());
        // SQLite calls the commit hook just before a commit, so the process dies before the rows
        // are committed.
        sqlite3_commit_hook(engine, [](void*) { return ::kill(::getpid(), SIGKILL); }, nullptr);
    } else {
        rowsandfile_test::onStep([](rowsandfile_test::Step s) {
            // This case is killed after the rows are committed, before the store goes on to its
            // next step.
            if (s == rowsandfile_test::Step::Committed) ::kill(::getpid(), SIGKILL);
        });
    }
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    // Reached only if neither kill happened.
    ADD_FAILURE() << "not killed";
}

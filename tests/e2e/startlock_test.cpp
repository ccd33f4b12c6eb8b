// The program started as the shop starts it (the Tavro executable of a program folder, a process
// of its own) over each kind of Tavro.lock a folder may hold: a lock no copy holds is left over,
// whatever it contains, and the start goes on; beside a copy that runs, a second start ends at
// once without a word.
#include "platform/appfolder.h"
#include "support/programfolder_fixture.h"

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>

namespace {

using tavro::test::ProgramFolder;

constexpr int kCap = 120000;  // ms: only a cap on waiting for what the row needs

// A copy of the program started in the folder, offscreen.
std::unique_ptr<QProcess> startCopy(const QString& folder) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(folder);
    p->setProgram(folder + QStringLiteral("/Tavro"));
    p->start();
    return p;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The copy runs: it holds the lock (the file names it) and its main window is up (from then on
// it ends on SIGTERM as the desktop's shut-down ends it, through its own shut-down).
bool runs(QProcess& p, const QString& lock) {
    if (p.state() != QProcess::Running) return false;
    if (!contents(lock).startsWith(QByteArray::number(p.processId()) + '\n')) return false;
    QFile status(QStringLiteral("/proc/%1/status").arg(p.processId()));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

bool ended(QProcess& p) { return p.state() == QProcess::NotRunning || p.waitForFinished(kCap); }

// The pid of a process that has ended.
qint64 endedPid() {
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForFinished(kCap);
    return p.processId() > 0 ? p.processId() : 0x7ffffff0;
}

class StartLock : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ProgramFolder::Options o;
        o.copyBinaries = true;
        o.openDb = false;
        folder = new ProgramFolder(o);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(folder->ok()) << folder->setupMessages().join(u'\n').toStdString();
        QFile::remove(lock());
        QFile::remove(errLog());
    }
    static QString lock() { return folder->file(QString::fromLatin1(tavro::files::RunningLock)); }
    static QString errLog() { return folder->file(QString::fromLatin1(tavro::files::ErrLog)); }

    // A second copy started beside the one that runs ends at once, with 0 and without a word,
    // and the one that runs keeps its lock; the first then ends as the desktop ends it, letting
    // its lock go.
    void secondEndsAndFirstEnds(QProcess& first) {
        auto second = startCopy(folder->path());
        ASSERT_TRUE(second->waitForFinished(kCap)) << "the second copy did not end";
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_TRUE(runs(first, lock())) << "the copy that runs lost its lock";
        EXPECT_FALSE(QFile::exists(errLog())) << contents(errLog()).toStdString();
        ::kill(pid_t(first.processId()), SIGTERM);
        ASSERT_TRUE(ended(first)) << "the copy that runs did not end";
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(lock()));
    }

    static inline ProgramFolder* folder = nullptr;
};

TEST_F(StartLock, ALockNoCopyHoldsIsTakenWhateverItHolds) {
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    struct Row {
        const char* kind;
        std::function<QByteArray()> lock;  // null: no lock file
    };
    const Row rows[] = {
        {"none", nullptr},
        {"empty", [] { return QByteArray(); }},
        {"NUL bytes", [] { return QByteArray(64, '\0'); }},
        {"text", [] { return QByteArray("not a lock at all\r\n"); }},
        // A folder restored from a PC that died with the program open; the process it names
        // runs here as something else.
        {"another host", [] { return QByteArray::number(qint64(::getpid())) + "\nTavro\nSHOP-PC-OLD\n"; }},
        {"a dead process", [host] { return QByteArray::number(endedPid()) + "\nTavro\n" + host + '\n'; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        QFile::remove(lock());
        QFile::remove(errLog());
        if (row.lock) {
            QFile f(lock());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(row.lock()), row.lock().size());
        }
        auto first = startCopy(folder->path());
        [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return runs(*first, lock()) || first->state() == QProcess::NotRunning; }, kCap));
            ASSERT_TRUE(runs(*first, lock())) << "the start ended with " << first->exitCode();
            secondEndsAndFirstEnds(*first);
        }();
        if (first->state() != QProcess::NotRunning) {
            first->kill();
            first->waitForFinished(kCap);
        }
    }
}

// The lock file removed by hand while a copy runs: a second copy still ends without a word, and the
// one that runs goes on.
TEST_F(StartLock, ALockFileRemovedByHandStillKeepsASecondCopyOut) {
    auto first = startCopy(folder->path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs(*first, lock()) || first->state() == QProcess::NotRunning; }, kCap));
    ASSERT_TRUE(runs(*first, lock())) << "the start ended with " << first->exitCode();
    ASSERT_TRUE(QFile::remove(lock()));
    auto second = startCopy(folder->path());
    ASSERT_TRUE(second->waitForFinished(kCap)) << "the second copy did not end";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(errLog())) << contents(errLog()).toStdString();
    ::kill(pid_t(first->processId()), SIGTERM);
    ASSERT_TRUE(ended(*first)) << "the copy that runs did not end";
    EXPECT_EQ(first->exitCode(), 0);
}

// Two copies started at once over a left-over lock: one runs, the other ends without a word.
TEST_F(StartLock, OfTwoStartsAtOnceOneRuns) {
    {
        QFile f(lock());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto a = startCopy(folder->path());
    auto b = startCopy(folder->path());
    QProcess* first = nullptr;
    QProcess* other = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (auto [p, q] : {std::pair{a.get(), b.get()}, std::pair{b.get(), a.get()}})
                if (runs(*p, lock()) && q->state() == QProcess::NotRunning) {
                    first = p;
                    other = q;
                }
            return first || (a->state() == QProcess::NotRunning && b->state() == QProcess::NotRunning);
        },
        kCap));
    ASSERT_TRUE(first) << "no copy runs alone";
    EXPECT_EQ(other->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(other->exitCode(), 0);
    ASSERT_NO_FATAL_FAILURE(secondEndsAndFirstEnds(*first));
}

}  // namespace

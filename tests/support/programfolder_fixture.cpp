/*
 * Builds a program folder for one test with the setup code. With copyBinaries it is built in the
 * object's own temporary directory; otherwise it is copied from a template folder that is built
 * once per option set and kept in a static map for the whole test program. The constructor then
 * points the app folder and the g_ path globals at the folder, keeping the old values and g_DB in
 * Saved. The destructor puts them back, then drops the message-box handler and the fixed clock.
 * Each message box goes through onMsgBox, which records the call and answers from the front of the
 * queue.
 */
#include "support/programfolder_fixture.h"

#include "platform/appfolder.h"
#include "platform/clock.h"
#include "setup/programfolder.h"
#include "shell/globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace tavro::test {

namespace {

// Making a folder runs every seed; tests that ask for the same kind of folder get a copy of one
// made once per test program.
struct Template {
    std::unique_ptr<QTemporaryDir> dir;
    bool ok = false;
    QStringList messages;
};

std::map<QString, Template>& templates() {
    static std::map<QString, Template> cache;
    return cache;
}

QString dataDir() {
    QString bin = QStringLiteral(TAVRO_BIN_DIR);
    // A non-empty TAVRO_BIN_DIR in the environment replaces the built-in folder for finding the
    // data folder only; build still copies binaries from the built-in one.
    if (!qEnvironmentVariableIsEmpty("TAVRO_BIN_DIR")) bin = qEnvironmentVariable("TAVRO_BIN_DIR");
    return setup::findDataDir(bin);
}

setup::SetupResult build(const QString& folder, const ProgramFolder::Options& o) {
    setup::SetupContext ctx;
    ctx.folder = folder;
    ctx.dataDir = dataDir();
    setup::FolderOptions fo;
    fo.copyBinaries = o.copyBinaries;
    fo.copyData = o.copyData;
    fo.runSeeds = o.runSeeds;
    if (o.copyBinaries) fo.binDir = QStringLiteral(TAVRO_BIN_DIR);
    return setup::makeProgramFolder(ctx, fo);
}

bool copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    bool ok = true;
    while (it.hasNext()) {
        it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(it.filePath());
        // The call comes before "&& ok", so every entry is still tried after a failure.
        if (it.fileInfo().isDir()) ok = QDir().mkpath(target) && ok;
        else ok = QFile::copy(it.filePath(), target) && ok;
    }
    return ok;
}

}  // namespace

struct ProgramFolder::Saved {
    QString appFolder;
    std::unique_ptr<Database> db;
    QString appPath, dataPath, tempPath, userPath, iniFile;
};

ProgramFolder::ProgramFolder() : ProgramFolder(Options{}) {}

// Default Options: no program files, shipped files and rows laid over what the folder already
// holds.
bool ProgramFolder::setUpAgain() const { return build(m_path, Options{}).ok; }

ProgramFolder::ProgramFolder(const Options& o) : m_saved(std::make_unique<Saved>()) {
    m_path = QDir::cleanPath(m_dir.path());
    m_saved->appFolder = appFolder();
    setFixedNow(o.now);
    setMsgBoxHandler([this](const MsgBoxCall& call) { return onMsgBox(call); });

    if (o.copyBinaries) {
        const auto r = build(m_path, o);
        m_ok = r.ok;
        m_messages = r.messages;
    } else {
        // openDb is not part of the key because a template is never opened; the two bools print as
        // numbers, e.g. "1|1|2026-04-01T10:00:00".
        const QString key = QStringLiteral("%1|%2|%3").arg(o.copyData).arg(o.runSeeds).arg(o.now.toString(Qt::ISODate));
        Template& t = templates()[key];
        // Only the first request for a key builds the template; a failed build is cached too, so
        // later tests get the same ok and messages without building again.
        if (!t.dir) {
            t.dir = std::make_unique<QTemporaryDir>();
            const auto r = build(t.dir->path(), o);
            t.ok = r.ok;
            t.messages = r.messages;
        }
        m_messages = t.messages;
        const bool copied = copyTree(t.dir->path(), m_path);
        m_ok = t.ok && copied;
        if (!copied) m_messages << QStringLiteral("copying the template folder failed");
    }
    setAppFolder(m_path);

    // g_DB is moved out so the test opens its own database; the destructor moves it back.
    m_saved->db = std::move(g_DB);
    m_saved->appPath = g_AppPath;
    m_saved->dataPath = g_DataPath;
    m_saved->tempPath = g_TempPath;
    m_saved->userPath = g_UserPath;
    m_saved->iniFile = g_IniFile;
    g_AppPath = m_path;
    g_DataPath = m_path + QStringLiteral("/") + QString::fromLatin1(files::DataDir);
    g_TempPath = m_path + QStringLiteral("/") + QString::fromLatin1(files::TempDir);
    g_UserPath = m_path + QStringLiteral("/") + QString::fromLatin1(files::UserDir);
    g_IniFile = m_path + QStringLiteral("/") + QString::fromLatin1(files::Ini);
    // Opening runs only after setup succeeded; a DbError becomes ok false plus its text, which
    // ProgramFolderTest prints when its assertion fails.
    if (o.openDb && m_ok) {
        try {
            reopenDb();
        } catch (const DbError& e) {
            m_ok = false;
            m_messages << e.description();
        }
    }
}

ProgramFolder::~ProgramFolder() {
    g_DB = std::move(m_saved->db);
    g_AppPath = m_saved->appPath;
    g_DataPath = m_saved->dataPath;
    g_TempPath = m_saved->tempPath;
    g_UserPath = m_saved->userPath;
    g_IniFile = m_saved->iniFile;
    // When the saved folder was the application's own directory, it is restored as an empty string
    // rather than as that path.
    const bool wasDefault = QCoreApplication::instance() &&
                            QDir::cleanPath(m_saved->appFolder) == QDir::cleanPath(QCoreApplication::applicationDirPath());
    setAppFolder(wasDefault ? QString() : m_saved->appFolder);
    setMsgBoxHandler({});
    setFixedNow(QDateTime());
}

QString ProgramFolder::path() const { return m_path; }
QString ProgramFolder::file(const QString& name) const { return m_path + u'/' + name; }

Database& ProgramFolder::db() {
    if (!g_DB) reopenDb();
    return *g_DB;
}

void ProgramFolder::closeDb() { g_DB.reset(); }

void ProgramFolder::reopenDb() {
    // The old handle is released before the file is opened again.
    g_DB.reset();
    g_DB = Database::open(file(QString::fromLatin1(files::MainDb)));
}

std::unique_ptr<Database> ProgramFolder::openDatabase(const QString& fileName, bool readOnly) const {
    return Database::open(file(fileName), readOnly);
}

QStringList ProgramFolder::prompts() const {
    QStringList out;
    for (const auto& c : m_calls) out << c.prompt;
    return out;
}

int ProgramFolder::firstButton(int buttons) {
    // The low three bits pick the button set, e.g. vbYesNo or vbYesNoCancel gives vbYes; any other
    // set gives vbOK.
    switch (buttons & 7) {
        case vbOKCancel: return vbOK;
        case vbAbortRetryIgnore: return vbAbort;
        case vbYesNoCancel:
        case vbYesNo: return vbYes;
        case vbRetryCancel: return vbRetry;
        default: return vbOK;
    }
}

int ProgramFolder::onMsgBox(const MsgBoxCall& call) {
    m_calls << call;
    if (m_answers.empty()) return firstButton(call.buttons);
    const int a = m_answers.front();
    m_answers.pop_front();
    // kEnter is turned into the box's default button by enterAnswer; any other scripted value is
    // returned unchanged.
    return a == kEnter ? enterAnswer(call.buttons) : a;
}

}  // namespace tavro::test

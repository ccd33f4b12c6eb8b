// Every writer of a small file of the program folder goes through the one small-file writer: a
// disk that refuses the write is reported with its reason, the file keeps what it held and no
// temporary file is left behind.
#include "consoles/syakengrid.h"
#include "customers/handoff.h"
#include "documents/jibaientry.h"
#include "mail/frmsyakengaitou.h"
#include "platform/appfolder.h"
#include "platform/componentloader.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/smallfile.h"
#include "shell/frmuser.h"
#include "shell/globals.h"
#include "shell/inicontrol.h"
#include "shell/modulecsv.h"
#include "slips/feelists.h"
#include "support/programfolder_fixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <functional>

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Each test gets its own program folder through the base fixture's `folder`. Forms the writers
// opened are unloaded before the base class's teardown runs.
class SmallFileWriters : public tavro::test::ProgramFolderTest {
protected:
    void TearDown() override {
        tavro::unloadAllForms();
        ProgramFolderTest::TearDown();
    }
    // A file that cannot be opened reads as "<missing>", so a vanished target fails the comparison
    // with the earlier contents instead of passing as empty.
    QByteArray contents(const QString& name) const {
        QFile f(folder->file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void put(const QString& name, const QByteArray& bytes) const {
        QFile f(folder->file(name));
        // ASSERT_TRUE inside this void helper stops only the helper; the calling test continues.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Files whose names are the target's and six more characters.
    QStringList temporaries(const QString& name) const {
        return QDir(folder->path()).entryList({name + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    }
};

// The grid is created once and never deleted. Each call sets it back to three by three with one
// fixed row and 山田 at (1,1), so every writer saves the same content whatever an earlier caller
// changed.
tavro::Grid& someGrid() {
    static tavro::Grid* grid = nullptr;
    if (!grid) grid = new tavro::Grid;
    grid->setCols(3);
    grid->setRows(3);
    grid->setFixedRows(1);
    grid->setTextMatrix(1, 1, QStringLiteral("山田"));
    return *grid;
}

}  // namespace

TEST_F(SmallFileWriters, AFullDiskIsToldAndTheEarlierFileStays) {
    // Each writer writes its file; `why` gives what it reported (a message box or its error).
    struct Writer {
        const char* file;
        std::function<QString()> write;
    };
    // Returns the last message box text, or an empty string if none was shown. Because the boxes
    // are cleared before each writer, this is that writer's own report.
    auto lastPrompt = [this]() { return folder->prompts().isEmpty() ? QString() : folder->prompts().last(); };
    const Writer writers[] = {
        {"TEMP.DAT", [&] { tavro::handoff::writeTempDat({{u("100-0001"), u("東京都"), {}, {}, u("山田")}}); return lastPrompt(); }},
        {"TITL.DAT", [&] { tavro::handoff::writeTitlDat(u("一覧")); return lastPrompt(); }},
        {"hyou.vsg", [&] { tavro::handoff::saveHyouVsg(someGrid()); return lastPrompt(); }},
        {"Syaken.vsg", [&] { tavro::consoles::saveSyakenGrid(someGrid()); return lastPrompt(); }},
        {"Temp.vsg",
         [&] {
             auto& list = tavro::form<frm車検該当一覧>();
             // Gives the form's grid three rows before its Command6 handler writes Temp.vsg.
             list.FGrid->setRows(3);
             list.Command6_Click();
             return lastPrompt();
         }},
        {"Jibai.vsg",
         [&] {
             tavro::form<frm保険IN>().ps_JibaiGridSet();
             return lastPrompt();
         }},
        {"JIBAI.TXT",
         [&] {
             QString why;
             // This writer reports through its out-parameter instead of a message box.
             tavro::slips::writeFeeList(folder->file(u("JIBAI.TXT")), {{u("17650"), u("軽")}}, &why);
             return why;
         }},
        {"Tavro.ini",
         [&] {
             puf_SetIni(u("Setting"), u("Top"), u("10"));
             return lastPrompt();
         }},
        {"USER.DAT",
         [&] {
             auto& f = tavro::form<frmUser>();
             f.show();
             QTest::mouseClick(f.cmdOK, Qt::LeftButton);
             return lastPrompt();
         }},
        {"LIST.txt",
         [&] {
             const QString path = folder->file(u("LIST.txt"));
             puf_SaveGridCSV([path](const QString&) { return path; }, someGrid(), 3, 3);
             return lastPrompt();
         }},
        {"components.manifest",
         [&] {
             // The library is copied from the build's bin directory into the folder, so the
             // registration that writes the manifest there has a library to register.
             const QString library = tavro::lumirocLibrary();
             QFile::copy(QStringLiteral(TAVRO_BIN_DIR "/") + library, folder->file(library));
             QString why;
             tavro::registerComponentLibrary(folder->path(), library, &why);
             return why;
         }},
    };
    // Points the ini path into the test folder, so puf_SetIni writes the Tavro.ini that this loop
    // checks.
    g_IniFile = folder->file(u("Tavro.ini"));
    for (const Writer& w : writers) {
        const QString name = u(w.file);
        // Known contents, so a failed write that truncated or replaced the file shows up in the
        // comparison below.
        put(name, "earlier contents");
        folder->clearMsgBoxes();
        // Makes the small-file writer's write step fail with ENOSPC, as a full disk would. It is
        // reset right after the call so the failure does not carry over to the next writer.
        tavro::smallfile_test::failAt(tavro::smallfile_test::Step::Write, ENOSPC);
        const QString said = w.write();
        tavro::smallfile_test::failAt(tavro::smallfile_test::Step::None, 0);
        EXPECT_TRUE(said.contains(u("ディスクの空き容量が足りません"))) << w.file << ": " << said.toStdString();
        EXPECT_EQ(contents(name), QByteArray("earlier contents")) << w.file;
        EXPECT_EQ(temporaries(name), QStringList()) << w.file;
    }
}

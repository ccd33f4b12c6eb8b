#pragma once
// A fresh program folder for a test: made by tavro-setup's own code in a temporary directory
// (database files with every table, the shipped rows and files), with the program folder pointed
// at it, the clock fixed, message boxes answered from a script and recorded, and g_DB open on
// its Tavro.mdb. Everything is put back when the object goes away.
//
//   tavro::test::ProgramFolder pf;            // or derive the test from ProgramFolderTest
//   pf.answers({tavro::vbYes, tavro::vbNo});  // the next two boxes; later ones get the first button
//   ... drive the code ...
//   EXPECT_EQ(pf.prompts(), QStringList{"..."});
#include "platform/database.h"
#include "platform/msgbox.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>

namespace tavro::test {

class ProgramFolder {
public:
    struct Options {
        bool copyBinaries = false;  // install Tavro and the libraries too (slow; off for most tests)
        bool copyData = true;       // install the shipped files
        bool runSeeds = true;       // fill the shipped rows
        bool openDb = true;         // open g_DB on Tavro.mdb
        QDateTime now = QDateTime(QDate(2026, 4, 1), QTime(10, 0));
    };

    ProgramFolder();
    explicit ProgramFolder(const Options& options);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // Whether setup succeeded, and what it said.
    bool ok() const { return m_ok; }
    const QStringList& setupMessages() const { return m_messages; }

    QString path() const;                          // the program folder
    QString file(const QString& name) const;       // a path inside it
    Database& db();                                // g_DB (opened when missing)
    void closeDb();                                // g_DB released (to copy, damage or lock the file)
    void reopenDb();
    std::unique_ptr<Database> openDatabase(const QString& fileName, bool readOnly = false) const;
    // Sets the folder up again over what it holds, as an upgrade does (shipped files and rows,
    // no program files); true when setup succeeded.
    bool setUpAgain() const;

    // Message boxes: answers are used in order; with none left a box gets its first button
    // (OK, Abort, Yes or Retry). The answer kEnter is the clerk pressing Enter: the box's
    // default button.
    static constexpr int kEnter = -1;
    void answer(int result) { m_answers.push_back(result); }
    void answers(std::initializer_list<int> results) { m_answers.insert(m_answers.end(), results); }
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    void clearAnswers() { m_answers.clear(); }
    const QList<MsgBoxCall>& msgBoxes() const { return m_calls; }
    QStringList prompts() const;
    void clearMsgBoxes() { m_calls.clear(); }

    static int firstButton(int buttons);

private:
    int onMsgBox(const MsgBoxCall& call);

    QTemporaryDir m_dir;
    QString m_path;
    bool m_ok = false;
    QStringList m_messages;
    std::deque<int> m_answers;
    QList<MsgBoxCall> m_calls;
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

// A gtest base: a fresh program folder per test, in `folder`.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<ProgramFolder>(options());
        ASSERT_TRUE(folder->ok()) << folder->setupMessages().join(u'\n').toStdString();
    }
    void TearDown() override { folder.reset(); }
    // Override to change how the folder is made.
    virtual ProgramFolder::Options options() const { return {}; }

    std::unique_ptr<ProgramFolder> folder;
};

}  // namespace tavro::test

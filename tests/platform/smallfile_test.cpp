// The one writer of small files: a failure at any step is reported, the earlier file stays whole
// and no temporary file is left; a success replaces the file, keeping its permissions and links.
#include "platform/smallfile.h"
#include "support/filesizelimit.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using namespace tavro;
using Step = smallfile_test::Step;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file holding "old", readable and writable by its owner only, and a link to it.
void linkedFile(const QString& real, const QString& link) {
    put(real, "old");
    QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(QFile::link(real, link));
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(SmallFile, AFailureAtAnyStepIsReportedAndLeavesTheOldFileWhole) {
    const struct {
        Step step;
        int err;
        const char* reason;
    } cases[] = {
        {Step::Create, EACCES, "一時ファイルを作れません：書き込みが許可されていません"},
        {Step::Write, ENOSPC, "書き込みに失敗しました：ディスクの空き容量が足りません"},
        {Step::Sync, EIO, "ディスクへの保存に失敗しました：ディスクの読み書きに失敗しました"},
        {Step::Close, EDQUOT, "ファイルを閉じられません：ディスクの使用量の上限を超えています"},
        {Step::Rename, EROFS, "ファイルを置き換えられません：読み取り専用のディスクです"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("TEMP.DAT");
        put(path, "old contents\r\n");
        smallfile_test::failAt(c.step, c.err);
        QString error;
        EXPECT_FALSE(writeSmallFile(path, QByteArray(6000, 'x'), &error)) << int(c.step);
        EXPECT_EQ(error, QString::fromUtf8(c.reason));
        EXPECT_EQ(readAll(path), QByteArray("old contents\r\n")) << int(c.step);
        EXPECT_EQ(entries(dir.path()), QStringList{"TEMP.DAT"}) << int(c.step);
    }
    // The failure fired once: the next write goes through.
    QTemporaryDir dir;
    EXPECT_TRUE(writeSmallFile(dir.filePath("a"), "new"));
    EXPECT_EQ(readAll(dir.filePath("a")), QByteArray("new"));
}

TEST(SmallFile, ARealWriteBeyondWhatTheDiskTakesFailsWithoutTheSeam) {
    // A file-size limit makes the system refuse what lies beyond it, as a full disk does.
    QTemporaryDir dir;
    const QString path = dir.filePath("Syaken.vsg");
    put(path, "old");
    QString error;
    bool written = true;
    {
        test::FileSizeLimit disk(4096);
        ASSERT_TRUE(disk.ok());
        written = writeSmallFile(path, QByteArray(6000, 'x'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.startsWith(QStringLiteral("書き込みに失敗しました"))) << error.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("old"));
    EXPECT_EQ(entries(dir.path()), QStringList{"Syaken.vsg"});
}

TEST(SmallFile, ReplacesTheFileKeepingItsPermissionsAndItsLink) {
    QTemporaryDir dir;
    const QString real = dir.filePath("real.ini");
    const QString link = dir.filePath("Tavro.ini");
    ASSERT_NO_FATAL_FAILURE(linkedFile(real, link));

    EXPECT_TRUE(writeSmallFile(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(real), QByteArray("new"));
    EXPECT_EQ(int(QFile::permissions(real) & 0x7077), int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));  // owner, group, others
    EXPECT_EQ(entries(dir.path()), (QStringList{"Tavro.ini", "real.ini"}));

    // A file the user may only read is not replaced behind its back.
    QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    test::openToOthers(dir.path());
    QString error;
    {
        test::Unprivileged user;
        ASSERT_TRUE(user.ok());
        EXPECT_FALSE(writeSmallFile(real, "newer", &error));
    }
    EXPECT_TRUE(error.contains(QStringLiteral("real.ini"))) << error.toStdString();
    EXPECT_EQ(readAll(real), QByteArray("new"));
    EXPECT_EQ(entries(dir.path()), (QStringList{"Tavro.ini", "real.ini"}));
}

// Only what the writer itself names as its temporary file is cleared away: the shop's own files
// that merely look like a leftover (a name, a dot and six letters or digits) stay, and so do
// leftovers of an earlier naming, which cannot be told from them.
TEST(SmallFile, OnlyTheWritersOwnLeftoversAreRemoved) {
    QTemporaryDir dir;
    const QString target = dir.filePath("TEMP.DAT");
    put(target, "old");
    QString leftover;
    {
        // A write under way shows the writer's temporary file; a process killed now leaves it.
        SmallFileWriter w(target);
        ASSERT_TRUE(w.open());
        ASSERT_TRUE(w.write("half"));
        const QStringList during = entries(dir.path());
        ASSERT_EQ(during.size(), 2);
        leftover = during[0] == "TEMP.DAT" ? during[1] : during[0];
        EXPECT_TRUE(isWriterTemporary(leftover)) << leftover.toStdString();
    }
    put(dir.filePath(leftover), "half");
    const QStringList theShops{"Tavro.ini.backup", "USER.DAT.backup", "Syaken.vsg.202401", "TEMP.DAT.keep01",
                               "TEMP.DAT.a1B2c3", ".hidden", ".notes.tavro-tmp-abc", "x.tavro-tmp-abcdef"};
    for (const QString& n : theShops) put(dir.filePath(n), "the shop's");
    put(dir.filePath(".Syaken.vsg.tavro-tmp-Q9w8E7"), "x");

    EXPECT_EQ(removeLeftoverTemporaries(dir.path()), 2);
    QStringList expected = theShops;
    expected << "TEMP.DAT";
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected);
    EXPECT_EQ(readAll(target), QByteArray("old"));
}

// A copy goes through the same writer: whole or not at all, and with the source's permissions
// where asked (a program installed stays executable).
TEST(SmallFile, ACopyIsWholeOrNothingAndCanTakeTheSourcesPermissions) {
    QTemporaryDir dir;
    const QString source = dir.filePath("Tavro");
    put(source, QByteArray(3 << 20, 'p'));  // more than one piece of the copy
    QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString target = dir.filePath("installed");
    EXPECT_TRUE(copyFileThroughWriter(source, target, nullptr, true));
    EXPECT_EQ(readAll(target), readAll(source));
    EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ExeOwner);

    put(target, "old");
    smallfile_test::failAt(Step::Write, ENOSPC);
    QString error;
    EXPECT_FALSE(copyFileThroughWriter(source, target, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ディスクの空き容量が足りません"))) << error.toStdString();
    EXPECT_EQ(readAll(target), QByteArray("old"));
    EXPECT_FALSE(copyFileThroughWriter(dir.filePath("missing"), target, &error));
    EXPECT_EQ(entries(dir.path()), (QStringList{"Tavro", "installed"}));
}

// A file staged for a store of two parts stands beside its target, which it leaves as it is and
// does not name; put in place it replaces the file its link names, with that file's permissions,
// and only then is it named. A second staging replaces the first; one dropped leaves nothing.
TEST(SmallFile, AStagedFileLeavesItsTargetUntilPutInPlaceKeepingItsPermissionsAndLink) {
    QTemporaryDir dir;
    const QString real = dir.filePath("real.dat");
    const QString link = dir.filePath("USER.DAT");
    ASSERT_NO_FATAL_FAILURE(linkedFile(real, link));
    QStringList named;
    hearSmallFilesWritten([&named](const QString& path) { named << QFileInfo(path).fileName(); });

    ASSERT_TRUE(stageSmallFile(link, "a1", "first"));
    ASSERT_TRUE(stageSmallFile(link, "b2", "new"));
    EXPECT_EQ(stagedTags(link), QStringList{"b2"});
    EXPECT_EQ(readAll(link), QByteArray("old"));
    EXPECT_TRUE(named.isEmpty());

    ASSERT_TRUE(publishStaged(link, "b2"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(real), QByteArray("new"));
    EXPECT_EQ(int(QFile::permissions(real) & 0x7077), int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(named, QStringList{"USER.DAT"});

    ASSERT_TRUE(stageSmallFile(link, "c3", "dropped"));
    discardStaged(link, "c3");
    EXPECT_EQ(readAll(real), QByteArray("new"));
    EXPECT_EQ(entries(dir.path()), (QStringList{"USER.DAT", "real.dat"}));
    hearSmallFilesWritten({});
}

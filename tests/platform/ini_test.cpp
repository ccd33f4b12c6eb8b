/*
 * Exercises IniFile against real files in a temporary folder. Each test writes raw bytes with
 * writeAll, calls value or setValue, and compares the file's bytes with readAll. Reads accept
 * loose names and fall back to defaults. A write changes only the one line it concerns and keeps
 * every other byte. A write that cannot be done safely returns false and leaves the file as it
 * was.
 */
#include "platform/ini.h"
#include "support/unprivileged.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavro;

namespace {
// Returns an empty array when the file can't be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
// ASSERT_TRUE in a void helper returns only from the helper, so the calling test keeps running
// after the failure is recorded.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

TEST(Ini, DefaultsWhenFileSectionOrKeyIsMissing) {
    QTemporaryDir dir;
    IniFile missing(dir.filePath("Tavro.ini"));
    EXPECT_EQ(missing.value("Setting", "Top", "100"), "100");
    EXPECT_EQ(missing.value("Setting", "Top", "abc  "), "abc");  // default loses trailing blanks
    // Without a default the result is an empty but non-null QString.
    EXPECT_TRUE(missing.value("Setting", "Top").isEmpty());
    EXPECT_FALSE(missing.value("Setting", "Top").isNull());

    // The file is written after the IniFile was built, so value must read the file at each call
    // rather than at construction.
    writeAll(missing.path(), "[Other]\r\nTop=1\r\n[Setting]\r\nLeft=2\r\n");
    EXPECT_EQ(missing.value("Setting", "Top", "d"), "d");
    EXPECT_EQ(missing.value("Nothing", "Left", "d"), "d");
    EXPECT_EQ(missing.value("Setting", "Left", "d"), "2");
    // An empty path behaves like a missing file.
    EXPECT_EQ(IniFile({}).value("Setting", "Left", "d"), "d");
}

TEST(Ini, NamesIgnoreCaseAndBlanks) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("Tavro.ini"));
    writeAll(ini.path(),
             "; window placement\r\n"
             "  [ SETTING ]  \r\n"
             "  WindowTop =  1200  \r\n"
             "Caption=\"  quoted  \"\r\n"
             "Shop=\x8e\x52\x93\x63\r\n"
             "Top=first\r\nTop=second\r\n");
    // Section and key match regardless of case and surrounding blanks, the value is trimmed, and
    // the comment line is skipped.
    EXPECT_EQ(ini.value("setting", "windowtop"), "1200");
    // Quotes are removed but the blanks inside them are kept.
    EXPECT_EQ(ini.value("Setting", "caption"), "  quoted  ");
    // The raw bytes of the line must decode to this text.
    EXPECT_EQ(ini.value("Setting", "Shop"), QString::fromUtf8("山田"));
    // With a duplicated key, the first occurrence wins.
    EXPECT_EQ(ini.value("Setting", "TOP"), "first");
}

TEST(Ini, WritingKeepsEveryOtherLine) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("Tavro.ini"));
    writeAll(ini.path(),
             "; comment\r\n"
             "[Setting]\r\n"
             "Top=1\r\n"
             "Left=2\r\n"
             "\r\n"
             "[Other]\r\n"
             "x=y\r\n");
    // The rewritten line takes the caller's spelling, LEFT, not the file's Left.
    ASSERT_TRUE(ini.setValue("setting", "LEFT", "30"));   // replaced where it stands
    // Width goes in before the blank line, because the blank line is not a key.
    ASSERT_TRUE(ini.setValue("Setting", "Width", "40"));  // added after the section's last key
    // The new section is appended after the last section, with CRLF line ends.
    ASSERT_TRUE(ini.setValue("New", "Key", QString::fromUtf8("値")));  // new section at the end
    EXPECT_EQ(readAll(ini.path()),
              QByteArray("; comment\r\n"
                         "[Setting]\r\n"
                         "Top=1\r\n"
                         "LEFT=30\r\n"
                         "Width=40\r\n"
                         "\r\n"
                         "[Other]\r\n"
                         "x=y\r\n"
                         "[New]\r\n"
                         "Key=\x92\x6c\r\n"));
    EXPECT_EQ(ini.value("SETTING", "left"), "30");
    EXPECT_EQ(ini.value("new", "key"), QString::fromUtf8("値"));
}

// Lines the program never touches keep their bytes, even bytes that are no Shift-JIS, a bare
// line feed and a last line without a line end.
TEST(Ini, WritingOneKeyKeepsEveryOtherByte) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("Tavro.ini"));
    const QByteArray head = "; \x82\xa0\xff\x80\xfd invalid\r\n"
                            "[Setting]\r\n"
                            "Shop=\x83\x5b\x81\xa0\xa0\r\n"   // a lead byte cut short
                            "Note=x\n";                           // a bare line feed
    const QByteArray tail = "\r\n[Other]\r\nx=\xef\xbb\xbf\xf0";  // no line end at the end
    writeAll(ini.path(), head + "WinTop=1" + tail);
    ASSERT_TRUE(ini.setValue("Setting", "WinTop", "300"));
    EXPECT_EQ(readAll(ini.path()), head + "WinTop=300" + tail);

    ASSERT_TRUE(ini.setValue("Other", "y", "2"));  // added after the last line, which gets its end
    EXPECT_EQ(readAll(ini.path()), head + "WinTop=300" + tail + "\r\ny=2\r\n");
}

// A file that cannot be read is never rewritten (its lines would be lost).
TEST(Ini, UnreadableFileIsNeverRewritten) {
    QTemporaryDir dir;
    // The folder is opened to other users so the unprivileged user can reach the file.
    test::openToOthers(dir.path());
    QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::WriteOther);
    IniFile ini(dir.filePath("Tavro.ini"));
    writeAll(ini.path(), "[Setting]\r\nWinTop=1\r\nShop=x\r\n");
    // The file is write-only, so opening it for writing alone would succeed, but reading it first
    // fails.
    ASSERT_TRUE(QFile::setPermissions(ini.path(), QFileDevice::WriteOwner | QFileDevice::WriteOther));
    bool written = true;
    {
        test::Unprivileged user;
        // If no unprivileged user is available, the test is skipped, since a privileged process
        // could still read the file.
        if (!user.ok()) GTEST_SKIP() << "cannot run as an unprivileged user here";
        written = ini.setValue("Setting", "WinTop", "300");
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(ini.errorString().isEmpty());
    // Read permission is restored so the file's bytes can be checked.
    QFile::setPermissions(ini.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readAll(ini.path()), QByteArray("[Setting]\r\nWinTop=1\r\nShop=x\r\n"));
}

TEST(Ini, FirstWriteCreatesTheFile) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("Tavro.ini"));
    ASSERT_TRUE(ini.setValue("Setting", "Top", "100"));
    // A new file gets a section header and key line, both ending in CRLF.
    EXPECT_EQ(readAll(ini.path()), QByteArray("[Setting]\r\nTop=100\r\n"));
}

TEST(Ini, FailedWritesAreReportedAndChangeNothing) {
    QTemporaryDir dir;
    writeAll(dir.filePath("file"), "x");
    IniFile unwritable(dir.filePath("file/Tavro.ini"));  // its folder is a file
    EXPECT_FALSE(unwritable.setValue("Setting", "Top", "1"));
    EXPECT_FALSE(unwritable.errorString().isEmpty());
    EXPECT_FALSE(IniFile({}).setValue("Setting", "Top", "1"));

    IniFile ini(dir.filePath("Tavro.ini"));
    writeAll(ini.path(), "[Setting]\r\nTop=1\r\n");
    // A value containing a line break is refused, since it would add another key line.
    EXPECT_FALSE(ini.setValue("Setting", "Top", "a\r\nEvil=1"));
    // A key holding '=' or a section holding ']' would change how the line parses back, so both
    // are refused.
    EXPECT_FALSE(ini.setValue("Setting", "A=B", "1"));
    EXPECT_FALSE(ini.setValue("Set]ting", "Top", "1"));
    // A character the file's encoding cannot hold is refused instead of being written lossily.
    EXPECT_FALSE(ini.setValue("Setting", "Top", QString::fromUtf8("😀")));
    // None of the refused writes touched the file.
    EXPECT_EQ(readAll(ini.path()), QByteArray("[Setting]\r\nTop=1\r\n"));
}

/*
 * Tests the file helpers against a bare program folder. pus_SetAppFolders fills the global paths
 * and makes the work folders, and the other helpers match, list, copy, rename, create, delete and
 * clear files by paths relative to the program folder or absolute. Wildcard patterns use * and ?
 * and ignore letter case. The later tests check that deleting and clearing act only inside DATA
 * and TEMP. They also check that links leading out of the program folder are refused with exactly
 * one box each, while links themselves are deleted rather than followed.
 */
#include "shell/modulefilecom.h"

#include "bare_folder_fixture.h"
#include "shell/moduledebug.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using FileCom = BareFolderTest;

// DATA already exists and keeps its file, TEMP is created, and USER only gets a path and is not
// made.
TEST_F(FileCom, SetAppFoldersCreatesOnlyTheMissingWorkFolders) {
    makeDir("DATA");
    makeFile("DATA/keep.dat", "keep");
    pus_SetAppFolders();
    EXPECT_EQ(g_AppPath, root);
    EXPECT_EQ(g_DataPath, path("DATA"));
    EXPECT_EQ(g_TempPath, path("TEMP"));
    EXPECT_EQ(g_UserPath, path("USER"));
    EXPECT_EQ(g_IniFile, path("Tavro.ini"));
    EXPECT_TRUE(QFileInfo(path("TEMP")).isDir());
    EXPECT_FALSE(exists("USER"));
    EXPECT_EQ(contents("DATA/keep.dat"), QByteArray("keep"));
}

TEST_F(FileCom, FileExistsWithPatternsAndAttributes) {
    makeDir("X/sub.mdb");
    makeFile("X/a.MDB");
    makeFile("X/noext");
    makeFile("X/.hidden");
    makeDir("Y");
    const struct {
        const char* pattern;
        int attributes;
        bool expected;
    } cases[] = {
        {"X/*.mdb", 0, true},        // letter case ignored
        {"X/a.MDB", 0, true},
        {"X\\a.MDB", 0, true},       // "\" separators
        {"X/a.mdb", 0, false},       // a plain name is taken as it is spelt
        {"X/b.mdb", 0, false},
        {"X/?.mdb", 0, true},
        {"X/noext*.*", 0, true},     // *.* also matches a name without extension
        {"X/sub.*", 0, false},       // only a folder matches: needs 16
        {"X/sub.*", 16, true},
        {"X", 0, false},
        {"X", 16, true},
        {"Y/*.*", 16, false},        // an empty folder holds nothing
        {"X/.hidden", 0, false},
        {"X/.hidden", 2, true},
        {"Z/*.*", 16, false},
        {"", 16, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(puf_FileExists(QString::fromUtf8(c.pattern), c.attributes), c.expected)
            << c.pattern << " / " << c.attributes;
    // The same pattern given as an absolute path matches as well.
    EXPECT_TRUE(puf_FileExists(path("X/*.mdb")));  // absolute paths too
}

// MakeFolder fails if the folder exists or its parent is missing. RenameFile never overwrites and
// fails once its source is gone. CopyFile overwrites its destination. It fails and creates nothing
// for a missing source, a folder as source, or a missing target folder.
TEST_F(FileCom, MakeRenameAndCopy) {
    EXPECT_TRUE(puf_MakeFolder("NEW"));
    EXPECT_FALSE(puf_MakeFolder("NEW"));             // exists already
    EXPECT_FALSE(puf_MakeFolder("NO/SUCH/PARENT"));  // parent missing

    makeFile("a.txt", "A");
    makeFile("b.txt", "B");
    EXPECT_FALSE(puf_RenameFile("a.txt", "b.txt"));  // never replaces
    EXPECT_EQ(contents("b.txt"), QByteArray("B"));
    EXPECT_TRUE(puf_RenameFile("a.txt", "c.txt"));
    EXPECT_FALSE(exists("a.txt"));
    EXPECT_FALSE(puf_RenameFile("a.txt", "d.txt"));

    EXPECT_TRUE(puf_CopyFile("c.txt", "b.txt"));  // replaces the destination
    EXPECT_EQ(contents("b.txt"), QByteArray("A"));
    EXPECT_EQ(contents("c.txt"), QByteArray("A"));
    EXPECT_FALSE(puf_CopyFile("missing.txt", "e.txt"));
    EXPECT_FALSE(puf_CopyFile("NEW", "e.txt"));
    EXPECT_FALSE(puf_CopyFile("c.txt", "NO/SUCH/e.txt"));
    EXPECT_FALSE(exists("e.txt"));
}

// The number is zero-padded to four digits, and longer numbers are kept whole. A negative number
// keeps its sign ahead of the padding, so -7 gives -0007.
TEST(FileComNames, NumberedName) {
    EXPECT_EQ(puf_NumberedName("IMG", 7, ".bmp"), "IMG0007.bmp");
    EXPECT_EQ(puf_NumberedName("IMG", 0, ".bmp"), "IMG0000.bmp");
    EXPECT_EQ(puf_NumberedName("IMG", 12345, ".bmp"), "IMG12345.bmp");
    EXPECT_EQ(puf_NumberedName("", -7, ""), "-0007");
}

// Hidden follows the leading dot and ReadOnly follows permissions without a write bit. A missing
// path throws VbError numbered 53 instead of returning text.
TEST_F(FileCom, AttrText) {
    makeDir("D");
    makeFile("f.txt");
    makeFile(".h");
    makeFile("ro.txt");
    QFile(path("ro.txt")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(puf_AttrText("D"), "Directory");
    EXPECT_EQ(puf_AttrText("f.txt"), "");
    EXPECT_EQ(puf_AttrText(".h"), "Hidden");
    EXPECT_EQ(puf_AttrText("ro.txt"), "ReadOnly");
    try {
        puf_AttrText("missing");
        FAIL() << "no error raised";
    } catch (const tavro::VbError& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

// Only files match, so the folder sub.dat is skipped. The list is rebuilt with a blank entry at
// index 0, then the names from index 1 in the order A.dat, b.dat. Count 2 gives three entries, and
// the five old entries are gone.
TEST_F(FileCom, ListFilesSkipsFolders) {
    makeDir("L/sub.dat");
    makeFile("L/b.dat");
    makeFile("L/A.dat");
    makeFile("L/c.txt");
    QStringList names{"old", "older", "oldest", "x", "y"};
    qint16 count = 99;
    pus_ListFiles("L/*.dat", names, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(names, QStringList({"", "A.dat", "b.dat"}));
    pus_ListFiles("L/none*", names, count);
    EXPECT_EQ(count, 0);
}

// A named file also removes every file whose name begins with it, such as x.dat.bak and x.dat1,
// but not y.dat. False means nothing matched.
TEST_F(FileCom, DeleteFilesRemovesTheMatchAndItsNamesakes) {
    pus_SetAppFolders();
    makeFile("TEMP/x.dat");
    makeFile("TEMP/x.dat.bak");
    makeFile("TEMP/x.dat1");
    makeFile("TEMP/y.dat");
    EXPECT_TRUE(puf_DeleteFiles(path("TEMP/x.dat")));
    EXPECT_FALSE(exists("TEMP/x.dat"));
    EXPECT_FALSE(exists("TEMP/x.dat.bak"));
    EXPECT_FALSE(exists("TEMP/x.dat1"));
    EXPECT_TRUE(exists("TEMP/y.dat"));
    EXPECT_FALSE(puf_DeleteFiles(path("TEMP/x.dat")));  // nothing matches any more
    EXPECT_TRUE(puf_DeleteFiles(path("TEMP/*.dat")));
    EXPECT_FALSE(exists("TEMP/y.dat"));
}

// Each delete is refused, whether the path is empty, relative, the root, a file outside DATA and
// TEMP, outside the folder entirely, reached through a link out of TEMP or through .. back out of
// it. Each clear of a folder other than an absolute DATA or TEMP path, including the link out of
// TEMP, leaves every file in place.
TEST_F(FileCom, DeleteAndClearActOnlyInsideDataAndTemp) {
    pus_SetAppFolders();
    QTemporaryDir outside;
    const QString victim = outside.filePath("victim.txt");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    makeFile("Tavro.ini");
    makeFile("TEMP/t.dat");
    makeDir("USER");
    makeFile("USER/u.dat");
    ASSERT_TRUE(QFile::link(outside.path(), path("TEMP/escape")));  // a link out of TEMP

    for (const QString& p : {QString(), QStringLiteral("TEMP/t.dat"), QStringLiteral("/"),
                             path("Tavro.ini"), path("*.ini"), path("USER/u.dat"), victim,
                             path("TEMP/escape/victim.txt"), path("TEMP/../Tavro.ini")})
        EXPECT_FALSE(puf_DeleteFiles(p)) << p.toStdString();
    EXPECT_TRUE(exists("Tavro.ini"));
    EXPECT_TRUE(exists("TEMP/t.dat"));
    EXPECT_TRUE(exists("USER/u.dat"));
    EXPECT_TRUE(QFile::exists(victim));

    for (const QString& p : {QString(), QStringLiteral("TEMP"), QStringLiteral("/"), root, path("USER"),
                             outside.path(), path("TEMP/escape")})
        pus_ClearFolder(p);
    EXPECT_TRUE(exists("Tavro.ini"));
    EXPECT_TRUE(exists("TEMP/t.dat"));
    EXPECT_TRUE(exists("USER/u.dat"));
    EXPECT_TRUE(QFile::exists(victim));
}

// Deleting a link removes the link, not its target. Clearing TEMP empties it of everything, hidden
// files and links included, yet keeps TEMP itself and leaves the targets outside untouched.
TEST_F(FileCom, LinksAreDeletedNotFollowed) {
    pus_SetAppFolders();
    QTemporaryDir outside;
    const QString victim = outside.filePath("victim.txt");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(victim, path("DATA/link.txt")));
    EXPECT_TRUE(puf_DeleteFiles(path("DATA/link.txt")));
    EXPECT_FALSE(exists("DATA/link.txt"));
    EXPECT_TRUE(QFile::exists(victim));

    makeDir("TEMP/a/b");
    makeFile("TEMP/a/b/deep.dat");
    makeFile("TEMP/a/.hidden");
    makeFile("TEMP/top.dat");
    ASSERT_TRUE(QFile::link(outside.path(), path("TEMP/a/outdir")));
    ASSERT_TRUE(QFile::link(victim, path("TEMP/filelink")));
    pus_ClearFolder(path("TEMP"));
    EXPECT_TRUE(QFileInfo(path("TEMP")).isDir());
    EXPECT_TRUE(QDir(path("TEMP")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty());
    EXPECT_TRUE(QFile::exists(victim));

    makeDir("DATA/sub");
    makeFile("DATA/sub/x");
    // A subfolder of DATA given with a trailing separator is cleared the same way and kept.
    pus_ClearFolder(path("DATA/sub/"));  // a folder inside DATA, trailing separator
    EXPECT_TRUE(QFileInfo(path("DATA/sub")).isDir());
    EXPECT_FALSE(exists("DATA/sub/x"));
}

// DATA and TEMP made links to folders elsewhere, and links to files elsewhere: the helpers act
// on nothing outside the program folder and say why, once per refusal.
TEST_F(FileCom, HelpersRefuseLinksLeavingTheProgramFolder) {
    QTemporaryDir outside;
    const auto outsideFile = [&outside](const QString& name, const QByteArray& bytes) {
        QFile f(outside.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return outside.filePath(name);
    };
    ASSERT_TRUE(QDir(outside.path()).mkpath("data") && QDir(outside.path()).mkpath("temp"));
    const QString kept = outsideFile("data/a.dat", "data");
    const QString keptTemp = outsideFile("temp/t.dat", "temp");
    const QString target = outsideFile("target.txt", "outside");
    const QString secret = outsideFile("secret.txt", "secret");
    // DATA and TEMP become links to folders outside before pus_SetAppFolders runs, so the global
    // paths lead through them.
    ASSERT_TRUE(QFile::link(outside.filePath("data"), path("DATA")));
    ASSERT_TRUE(QFile::link(outside.filePath("temp"), path("TEMP")));
    makeDir("own");
    makeFile("own/source.txt", "mine");
    ASSERT_TRUE(QFile::link(target, path("own/out.txt")));
    ASSERT_TRUE(QFile::link(secret, path("own/secret.txt")));
    pus_SetAppFolders();

    // shownPath is the path the refusal text names: the link side inside the program folder, not
    // the outside target.
    struct Case {
        const char* what;
        std::function<bool()> act;
        const char* shownPath;
    };
    const Case cases[] = {
        {"delete in a linked DATA", [&] { return puf_DeleteFiles(path("DATA/a.dat")); }, "DATA/a.dat"},
        {"delete by pattern", [&] { return puf_DeleteFiles(path("DATA/*.dat")); }, "DATA/*.dat"},
        {"clear a linked TEMP", [&] { pus_ClearFolder(path("TEMP")); return false; }, "TEMP"},
        {"copy onto a link", [&] { return puf_CopyFile(path("own/source.txt"), path("own/out.txt")); }, "own/out.txt"},
        {"copy into a linked folder", [&] { return puf_CopyFile(path("own/source.txt"), path("DATA/new.txt")); }, "DATA/new.txt"},
        {"copy from a link", [&] { return puf_CopyFile(path("own/secret.txt"), path("own/copy.txt")); }, "own/secret.txt"},
        {"rename into a linked folder", [&] { return puf_RenameFile(path("own/source.txt"), path("TEMP/s.txt")); }, "TEMP/s.txt"},
        {"folder in a linked folder", [&] { return puf_MakeFolder(path("DATA/sub")); }, "DATA/sub"},
    };
    // boxes is emptied for each case so that each refusal is counted on its own. pus_ClearFolder
    // returns nothing, so its lambda returns false.
    for (const Case& c : cases) {
        boxes.clear();
        EXPECT_FALSE(c.act()) << c.what;
        ASSERT_EQ(boxes.size(), 1) << c.what;
        EXPECT_EQ(boxes[0].prompt, tavro::linkOutsideText(path(QString::fromUtf8(c.shownPath)))) << c.what;
    }
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(keptTemp));
    // The outside folder still holds only data, temp, target.txt and secret.txt.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 4);  // nothing added
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), QByteArray("outside"));
    EXPECT_FALSE(exists("own/copy.txt"));
    EXPECT_TRUE(exists("own/source.txt"));

    // A link that stays inside the program folder is fine, and a link is still deleted itself.
    boxes.clear();
    // A link whose target stays inside the program folder may be copied from, with no box.
    ASSERT_TRUE(QFile::link(path("own/source.txt"), path("own/inside.txt")));
    EXPECT_TRUE(puf_CopyFile(path("own/inside.txt"), path("own/copy.txt")));
    EXPECT_TRUE(boxes.isEmpty());
}

/*
 * Checks how components are created from libraries listed in a folder's manifest, which maps each
 * class name to a library file in that folder. The tests cover the registered folder's manifest,
 * unregistering and registering one library, and failure when a library file is missing, outside
 * the folder, lacks the class, or sits behind a link out of the folder. Each failure returns null,
 * adds exactly one entry to the fixture's prompts and leaves no child on the parent form. The last
 * test runs the setup seed named "component libraries" twice, first with no libraries installed
 * and then with both copied in.
 */
#include "componentfolder.h"

#include "setup/seed.h"

#include <QLibrary>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using components_test::ComponentTest;
using components_test::registeredFolder;

namespace {
// Opening with WriteOnly truncates any earlier manifest, so each call replaces the whole text; a
// failed ASSERT here ends only this helper, not the calling test.
void writeManifest(const QString& folder, const QString& text) {
    QFile f(folder + u'/' + QString::fromLatin1(tavro::files::Components));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    f.write(text.toUtf8());
}
}  // namespace

TEST_F(ComponentTest, RegisteredClassesAreCreatedFromTheirLibraries) {
    const auto manifest = tavro::readComponentManifest(registeredFolder());
    EXPECT_EQ(manifest.value("Lumiroc.FuriGana"), "Lumiroc.so");
    EXPECT_EQ(manifest.value("Pendrel.clsIME"), "Pendrel.so");

    QWidget form;
    tavro::IFuriGana* control = tavro::createFuriGana(&form);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), &form);
    tavro::IclsIME* ime = tavro::createClsIME(&form);
    ASSERT_NE(ime, nullptr);
    // A successful creation adds no prompt.
    EXPECT_TRUE(prompts.isEmpty());

    // The library can be unloaded only when none of its objects lives.
    QLibrary lib(registeredFolder() + "/Pendrel.so");
    ASSERT_TRUE(lib.load());
    // The export is resolved by name and called as a function with no arguments that returns an
    // int.
    auto canUnload = reinterpret_cast<int (*)()>(lib.resolve("tavroCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    // While ime is alive the export returns 1; once ime is deleted it returns 0.
    EXPECT_EQ(canUnload(), 1);
    delete ime;
    EXPECT_EQ(canUnload(), 0);
}

TEST_F(ComponentTest, UnregisteredClassFailsWithOneMessage) {
    // Unregistering one library removes only the classes it provided; the other library's entry
    // stays in the manifest.
    ASSERT_TRUE(tavro::unregisterComponentLibrary(registeredFolder(), "Pendrel.so"));
    EXPECT_FALSE(tavro::readComponentManifest(registeredFolder()).contains("Pendrel.clsIME"));
    EXPECT_TRUE(tavro::readComponentManifest(registeredFolder()).contains("Lumiroc.FuriGana"));

    QObject owner;
    EXPECT_EQ(tavro::createClsIME(&owner), nullptr);
    // One failed creation yields exactly one prompt, which names the class and carries the
    // not-registered text.
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].contains("Pendrel.clsIME"));
    EXPECT_TRUE(prompts[0].contains("登録されていません"));

    ASSERT_TRUE(tavro::registerComponentLibrary(registeredFolder(), "Pendrel.so"));
    EXPECT_NE(tavro::createClsIME(&owner), nullptr);
    // After registering again, creation succeeds and the prompt count stays at 1.
    EXPECT_EQ(prompts.size(), 1);
}

TEST_F(ComponentTest, MissingOrForeignLibraryFailsWithOneMessage) {
    QTemporaryDir empty;
    QString error;
    // Registering from an empty folder fails, and the error names both expected library files.
    EXPECT_FALSE(tavro::registerComponents(empty.path(), &error));
    EXPECT_TRUE(error.contains("Lumiroc.so"));
    EXPECT_TRUE(error.contains("Pendrel.so"));

    // Later lookups read the manifest and libraries in the empty folder, not the registered one.
    tavro::setAppFolder(empty.path());
    const struct {
        const char* manifest;
        const char* progId;
        bool withLumiroc;
    } cases[] = {
        {"Lumiroc.FuriGana=Lumiroc.so\n", "Lumiroc.FuriGana", false},    // registered, file gone
        {"Lumiroc.FuriGana=../Lumiroc.so\n", "Lumiroc.FuriGana", false}, // not a file of the folder
        {"Pendrel.clsIME=Lumiroc.so\n", "Pendrel.clsIME", true},         // library without that class
    };
    for (const auto& c : cases) {
        prompts.clear();
        writeManifest(empty.path(), QString::fromUtf8(c.manifest));
        // Only the third case copies the library in, so its file exists but does not provide the
        // requested class.
        if (c.withLumiroc) QFile::copy(registeredFolder() + "/Lumiroc.so", empty.filePath("Lumiroc.so"));
        QWidget form;
        EXPECT_EQ(tavro::createComponent(QString::fromLatin1(c.progId), &form), nullptr) << c.manifest;
        EXPECT_EQ(prompts.size(), 1) << c.manifest;
        // A failed creation leaves nothing parented to the form.
        EXPECT_TRUE(form.children().isEmpty());
    }
}

// A library or manifest that is a link to outside the program folder is never loaded.
TEST_F(ComponentTest, LinksOutOfTheFolderAreNotLoaded) {
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    tavro::setAppFolder(folder.path());
    writeManifest(folder.path(), QStringLiteral("Lumiroc.FuriGana=Lumiroc.so\n"));
    // The library here is a link to the registered folder's file, so the folder holds no real copy
    // of it.
    ASSERT_TRUE(QFile::link(registeredFolder() + "/Lumiroc.so", folder.filePath("Lumiroc.so")));
    QWidget form;
    EXPECT_EQ(tavro::createComponent(QStringLiteral("Lumiroc.FuriGana"), &form), nullptr);
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].contains(tavro::linkOutsideText(folder.filePath("Lumiroc.so")))) << prompts[0].toStdString();

    // The manifest itself a link out: the folder's own library is not looked up through it.
    prompts.clear();
    const QString manifest = folder.filePath(QString::fromLatin1(tavro::files::Components));
    // The manifest is moved out and linked back in its place, and the library is replaced by a
    // real copy, so the manifest link alone causes the refusal.
    ASSERT_TRUE(QFile::rename(manifest, elsewhere.filePath("manifest")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("manifest"), manifest));
    ASSERT_TRUE(QFile::remove(folder.filePath("Lumiroc.so")));
    ASSERT_TRUE(QFile::copy(registeredFolder() + "/Lumiroc.so", folder.filePath("Lumiroc.so")));
    EXPECT_EQ(tavro::createComponent(QStringLiteral("Lumiroc.FuriGana"), &form), nullptr);
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].contains(tavro::linkOutsideText(manifest)));
    EXPECT_TRUE(form.children().isEmpty());
}

TEST_F(ComponentTest, SetupRegistersTheInstalledLibraries) {
    const auto& all = tavro::setup::seeds();
    // The seed is looked up by its name; the ASSERT stops the test if no seed has it.
    const auto seed = std::find_if(all.begin(), all.end(), [](const auto& s) { return s.name == "component libraries"; });
    ASSERT_NE(seed, all.end());
    QTemporaryDir folder;
    auto db = tavro::Database::open(folder.filePath("Tavro.mdb"), false, true);
    tavro::setup::SetupContext ctx;
    ctx.folder = folder.path();
    // With no library files in the folder, the seed leaves the manifest empty.
    seed->fn(*db, ctx);  // nothing installed: nothing to register, no failure
    EXPECT_TRUE(tavro::readComponentManifest(folder.path()).isEmpty());

    for (const QString& lib : {tavro::lumirocLibrary(), tavro::pendrelLibrary()})
        QFile::copy(registeredFolder() + u'/' + lib, folder.filePath(lib));
    // The same seed run again on the same database and context now finds both copied files and
    // registers their classes.
    seed->fn(*db, ctx);
    const auto manifest = tavro::readComponentManifest(folder.path());
    EXPECT_EQ(manifest.value("Lumiroc.FuriGana"), "Lumiroc.so");
    EXPECT_EQ(manifest.value("Pendrel.clsIME"), "Pendrel.so");
}

/*
 * Keeps a folder's component manifest of class=library lines, and loads component libraries either
 * to register them or to create objects. Registering goes through callServer, which loads a
 * library and calls its entry; that entry calls serverRegister or serverUnregister back here,
 * which rewrite the manifest. createComponent reads appFolder()'s manifest, loads the named
 * library and asks its factory for the object. Loaded libraries and the last manifest failure are
 * process-wide state shared by both paths.
 */
#include "platform/componentloader.h"

#include "platform/appfolder.h"
#include "platform/msgbox.h"
#include "platform/smallfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QTextStream>

#include <dlfcn.h>

#include <memory>

namespace tavro {

namespace {

using RegisterFn = int (*)(const char*);
using GetClassObjectFn = IClassFactory* (*)(const char*);

// Rejects names with path separators or dot entries, names that would break a manifest line (= or
// newline), and empty names.
bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u'=') && !name.contains(u'\n');
}

QString manifestPath(const QString& folder) {
    return folder + u'/' + QString::fromLatin1(files::Components);
}

// Why the last manifest write failed (the registering library only reports that it failed).
QString& manifestError() {
    static QString why;
    return why;
}

// The whole file is rebuilt from the map, sorted by class name as QMap orders keys; a failure's
// reason is left in manifestError.
bool writeManifest(const QString& folder, const QMap<QString, QString>& classes) {
    QString text;
    for (auto it = classes.cbegin(); it != classes.cend(); ++it) text += it.key() + u'=' + it.value() + u'\n';
    manifestError().clear();
    return writeSmallFile(manifestPath(folder), text.toUtf8(), &manifestError());
}

// Loaded libraries stay loaded for the life of the process: their objects' code lives in them.
QLibrary* loadLibrary(const QString& path, QString* error) {
    // Keyed by absolute path, so one file named two ways loads once; libraries are never unloaded,
    // and a failed load is not cached, so a later call retries.
    static QHash<QString, QLibrary*> loaded;
    const QString key = QFileInfo(path).absoluteFilePath();
    if (QLibrary* lib = loaded.value(key)) return lib;
    if (!QFileInfo::exists(key)) {
        if (error) *error = QStringLiteral("%1 がありません。").arg(QFileInfo(key).fileName());
        return nullptr;
    }
    auto lib = std::make_unique<QLibrary>(key);
    if (!lib->load()) {
        if (error) *error = lib->errorString();
        return nullptr;
    }
    return loaded[key] = lib.release();
}

bool callServer(const QString& folder, const QString& libraryFile, const char* entry, QString* error) {
    if (!isPlainFileName(libraryFile)) {
        if (error) *error = QStringLiteral("ライブラリ名が正しくありません: %1").arg(libraryFile);
        return false;
    }
    QLibrary* lib = loadLibrary(folder + u'/' + libraryFile, error);
    if (!lib) return false;
    auto fn = reinterpret_cast<RegisterFn>(lib->resolve(entry));
    // A library without the entry is reported as not a component library.
    if (!fn) {
        if (error) *error = QStringLiteral("%1 は部品ライブラリではありません。").arg(libraryFile);
        return false;
    }
    // Cleared first so that only a reason set during this call, when the entry calls back into
    // writeManifest, is appended to the error.
    manifestError().clear();
    if (fn(QFile::encodeName(folder).constData()) != 0) {
        if (error) {
            *error = QStringLiteral("%1 の登録情報を書き込めません。").arg(libraryFile);
            if (!manifestError().isEmpty()) *error += QStringLiteral("\r\n") + manifestError();
        }
        return false;
    }
    return true;
}

}  // namespace

QString lumirocLibrary() { return QStringLiteral("Lumiroc.so"); }
QString pendrelLibrary() { return QStringLiteral("Pendrel.so"); }

// Lines are trimmed; empty lines, lines starting with #, and lines without an = after a name are
// skipped. The split is at the first =, and a repeated class keeps its last line.
QMap<QString, QString> readComponentManifest(const QString& folder) {
    QMap<QString, QString> classes;
    QFile f(manifestPath(folder));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return classes;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const auto eq = line.indexOf(u'=');
        if (line.isEmpty() || line.startsWith(u'#') || eq <= 0) continue;
        classes.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return classes;
}

// A class already listed is pointed at this library instead.
bool addComponentClasses(const QString& folder, const QString& libraryFile, const QStringList& progIds) {
    if (!isPlainFileName(libraryFile)) return false;
    auto classes = readComponentManifest(folder);
    for (const QString& id : progIds) classes.insert(id, libraryFile);
    return writeManifest(folder, classes);
}

// Unlisted names are ignored; the file is rewritten even when nothing changed.
bool removeComponentClasses(const QString& folder, const QStringList& progIds) {
    auto classes = readComponentManifest(folder);
    for (const QString& id : progIds) classes.remove(id);
    return writeManifest(folder, classes);
}

// dladdr finds the shared object holding anchor, so the library registers under its own file name;
// 0 means success and 1 failure, as the entry points report.
int serverRegister(const char* programFolder, const void* anchor, const QStringList& progIds) {
    Dl_info info{};
    if (!programFolder || !dladdr(anchor, &info) || !info.dli_fname) return 1;
    const QString file = QFileInfo(QFile::decodeName(info.dli_fname)).fileName();
    return addComponentClasses(QFile::decodeName(programFolder), file, progIds) ? 0 : 1;
}

int serverUnregister(const char* programFolder, const QStringList& progIds) {
    if (!programFolder) return 1;
    return removeComponentClasses(QFile::decodeName(programFolder), progIds) ? 0 : 1;
}

bool registerComponentLibrary(const QString& folder, const QString& libraryFile, QString* error) {
    return callServer(folder, libraryFile, "tavroRegisterServer", error);
}

bool unregisterComponentLibrary(const QString& folder, const QString& libraryFile, QString* error) {
    return callServer(folder, libraryFile, "tavroUnregisterServer", error);
}

// Both libraries are tried even after a failure; error gets one line per failure, and is empty on
// success.
bool registerComponents(const QString& folder, QString* error) {
    QStringList failures;
    for (const QString& lib : {lumirocLibrary(), pendrelLibrary()}) {
        QString why;
        if (!registerComponentLibrary(folder, lib, &why)) failures << why;
    }
    if (error) *error = failures.join(u'\n');
    return failures.isEmpty();
}

QObject* createComponent(const QString& progId, QObject* parent) {
    auto fail = [&progId](const QString& why) -> QObject* {
        MsgBox(QStringLiteral("「%1」を作成できません。\n%2").arg(progId, why), vbCritical);
        return nullptr;
    };
    // Neither the manifest nor a library is taken through a link to outside the program folder.
    const QString manifest = manifestPath(appFolder());
    // The manifest is checked before it is read, because it decides which library gets loaded.
    if (leavesAppFolderThroughLink(manifest)) return fail(linkOutsideText(manifest));
    const QString libraryFile = readComponentManifest(appFolder()).value(progId);
    if (libraryFile.isEmpty()) return fail(QStringLiteral("部品が登録されていません。"));
    if (!isPlainFileName(libraryFile)) return fail(QStringLiteral("登録されたライブラリ名が正しくありません。"));
    const QString libraryPath = appFolder() + u'/' + libraryFile;
    if (leavesAppFolderThroughLink(libraryPath)) return fail(linkOutsideText(libraryPath));
    QString why;
    QLibrary* lib = loadLibrary(libraryPath, &why);
    if (!lib) return fail(why);
    // A missing tavroGetClassObject and an unknown class give the same message.
    auto getClassObject = reinterpret_cast<GetClassObjectFn>(lib->resolve("tavroGetClassObject"));
    IClassFactory* factory = getClassObject ? getClassObject(progId.toLatin1().constData()) : nullptr;
    if (!factory) return fail(QStringLiteral("%1 にこの部品はありません。").arg(libraryFile));
    QObject* object = factory->CreateInstance(parent);
    if (!object) return fail(QStringLiteral("部品が作成されませんでした。"));
    return object;
}

namespace {
template <class I>
I* createAs(const char* progId, QObject* parent) {
    QObject* object = createComponent(QString::fromLatin1(progId), parent);
    if (!object) return nullptr;
    if (I* typed = qobject_cast<I*>(object)) return typed;
    delete object;
    MsgBox(QStringLiteral("「%1」を作成できません。\n登録されたライブラリの部品が違います。").arg(QString::fromLatin1(progId)),
           vbCritical);
    return nullptr;
}
}  // namespace

IFuriGana* createFuriGana(QWidget* parent) { return createAs<IFuriGana>(ProgIdFuriGana, parent); }

IclsIME* createClsIME(QObject* parent) { return createAs<IclsIME>(ProgIdClsIME, parent); }

}  // namespace tavro

#pragma once
// The component loader: creates FuriGana and clsIME objects from the component libraries named in
// the program folder's component manifest (files::Components), one line per class:
//   Lumiroc.FuriGana=Lumiroc.so
// A library file is a plain file name in the program folder. A class that is not registered, or
// whose library is missing or broken, fails with one message box and gives nullptr; the program
// goes on.
#include "platform/components.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace tavro {

// File names of the two component libraries.
QString lumirocLibrary();  // "Lumiroc.so"
QString pendrelLibrary();  // "Pendrel.so"

// The manifest of a folder: class name → library file. Empty when there is none.
QMap<QString, QString> readComponentManifest(const QString& folder);
// Adds or replaces the classes' lines (written atomically); false when the file cannot be written
// or the library name is not a plain file name.
bool addComponentClasses(const QString& folder, const QString& libraryFile, const QStringList& progIds);
// Removes the classes' lines; false when the file cannot be written.
bool removeComponentClasses(const QString& folder, const QStringList& progIds);

// Registers (or unregisters) one library of the folder through its own entry point.
bool registerComponentLibrary(const QString& folder, const QString& libraryFile, QString* error = nullptr);
bool unregisterComponentLibrary(const QString& folder, const QString& libraryFile, QString* error = nullptr);
// Registers both component libraries of a program folder (what tavro-setup does). false when one
// of them is missing or fails; error then says which.
bool registerComponents(const QString& folder, QString* error = nullptr);

// A new object of a registered class from the program folder (appFolder()), or nullptr after one
// message box saying what failed.
QObject* createComponent(const QString& progId, QObject* parent);
IFuriGana* createFuriGana(QWidget* parent);
// Callers keep the pointer, which is null when Pendrel is missing: the window then works without
// switching the input method.
IclsIME* createClsIME(QObject* parent);

}  // namespace tavro

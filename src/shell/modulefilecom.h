#pragma once
// The program's folders, file and folder tests, copy, rename and delete.
//
// Paths may use "\" or "/"; a relative path names a file in the program folder. Patterns take
// the wildcards "*" and "?" and match names without regard to letter case; "*.*" matches every
// name, with or without an extension. A name without wildcards is taken as it is spelt.
//
// A path in the program folder that leads outside it through a link (DATA or TEMP linked
// elsewhere, a file that is a link to a file outside) is refused with a message: nothing is
// deleted, copied, renamed or created through it. Delete and rename act on a link itself.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tavro {
// Attributes of puf_FileExists.
inline constexpr int vbNormal = 0;
inline constexpr int vbHidden = 2;
inline constexpr int vbDirectory = 16;
}  // namespace tavro

// Sets g_AppPath (the program folder), g_DataPath, g_TempPath, g_UserPath and g_IniFile, and
// creates DATA and then TEMP when they are missing (USER never).
void pus_SetAppFolders();

// True when at least one entry matches the path: files; with vbDirectory folders too; hidden
// entries (names starting with ".") only with vbHidden.
bool puf_FileExists(const QString& path, int attributes = 0);

// Creates the folder (its parent must exist). False on any failure, an existing folder included.
bool puf_MakeFolder(const QString& path);

// Renames a file or folder. False on any failure; an existing entry of the new name is never
// replaced.
bool puf_RenameFile(const QString& oldName, const QString& newName);

// Copies a file, replacing the destination (atomically). False on any failure.
bool puf_CopyFile(const QString& source, const QString& destination);

// prefix & the number as at least four digits & suffix ("IMG", 7, ".bmp" → "IMG0007.bmp").
QString puf_NumberedName(const QString& prefix, qint16 number, const QString& suffix);

// The entry's attributes as words: "Directory", "ReadOnly", "Hidden" (blank-separated, in that
// order); empty when none. A missing path throws tavro::VbError 53.
QString puf_AttrText(const QString& path);

// The names of the files (not folders) matching the pattern, in name order, at names(1) ..
// names(count); names(0) is empty.
void pus_ListFiles(const QString& pattern, QStringList& names, qint16& count);

// Deletes the files that match the path, together with every file whose name begins with the
// first match's name (backups such as "x.dat.bak"). Only inside the program folder's DATA and
// TEMP: any other path (empty, relative, the root, outside those folders) deletes nothing and
// gives False, as does a path that matches nothing or a file that cannot be deleted.
// A symbolic link is deleted itself, never what it points to.
bool puf_DeleteFiles(const QString& path);

// Empties a folder: every file and every subfolder with its contents; the folder stays. Only the
// program folder's DATA or TEMP or a folder inside them; any other folder is left alone.
// Symbolic links are removed, never followed.
void pus_ClearFolder(const QString& folder);

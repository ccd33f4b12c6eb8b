#pragma once
// Profile strings of the program's INI file (g_IniFile).
#include <QString>

// Reads the key into value (at most 1023 characters); the default when it is missing.
// True unless the read itself failed.
bool puf_GetIni(const QString& section, const QString& key, const QString& defaultValue, QString& value);

// Writes the key. When the file cannot be written: a beep, "ErrCode = " & number & the
// description with the warning icon, and False; later failures of the same file give False
// without a box until a write to it succeeds.
bool puf_SetIni(const QString& section, const QString& key, const QString& value);

#include "shell/inicontrol.h"

#include "platform/ini.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/moduledebug.h"

namespace {
constexpr int kBufferChars = 1024;  // the profile function's buffer, ending null included
constexpr int kPathAccessError = 75;
}  // namespace

bool puf_GetIni(const QString& section, const QString& key, const QString& defaultValue, QString& value) {
    value = tavro::IniFile(g_IniFile).value(section, key, defaultValue).left(kBufferChars - 1);
    return true;
}

bool puf_SetIni(const QString& section, const QString& key, const QString& value) {
    // The file whose failed write was reported: it is told once, not at every later write (the
    // placement is written at each close), until a write to it succeeds again.
    static QString reported;
    tavro::IniFile ini(g_IniFile);
    if (ini.setValue(section, key, value)) {
        if (reported == g_IniFile) reported.clear();
        return true;
    }
    if (!reported.isNull() && reported == g_IniFile) return false;
    reported = g_IniFile.isNull() ? QStringLiteral("") : g_IniFile;
    QString description = tavro::errorDescription(kPathAccessError);
    if (!ini.errorString().isEmpty()) description += QStringLiteral(" (") + ini.errorString() + u')';
    tavro::Beep();
    tavro::MsgBox(QStringLiteral("ErrCode = %1\r\n%2").arg(kPathAccessError).arg(description), tavro::vbExclamation);
    return false;
}

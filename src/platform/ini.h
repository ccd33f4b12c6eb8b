#pragma once
// Profile strings in an INI file, as the Windows profile functions read and write them:
// "[Section]" lines and "key=value" lines, section and key names matched without regard to
// letter case, blanks around names and values ignored, a value in matching quotes read without
// them, the default given back when the file, section or key is missing. Writing keeps every
// other line (comments, blank lines, other sections) as it stands and replaces the file
// atomically. The file is Shift-JIS (CP932).
#include <QString>

namespace tavro {

class IniFile {
public:
    explicit IniFile(const QString& path) : m_path(path) {}

    QString path() const { return m_path; }

    // The value of the key, or the default (without trailing blanks) when there is none.
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;

    // Sets the key, adding the section or key when missing. False when the file cannot be
    // written (nothing changed then) or a name or the value has no CP932 form or breaks the
    // line form (a line break, "=" or "[" at the start of a key, "]" in a section name).
    bool setValue(const QString& section, const QString& key, const QString& value);
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};

}  // namespace tavro

#pragma once
// The eight statutory fee lists, each a Shift-JIS text file in the program folder: one entry a
// line, "amount","description" and CR LF, both fields as typed and trimmed. An absent file is
// an empty list.
#include <QList>
#include <QString>

namespace tavro::slips {

inline constexpr int kFeeListCount = 8;

struct FeeListDef {
    const char* caption;  // its tab
    const char* file;     // in the program folder
};
// 自賠責保険料, 重量税, 代行料, 印紙料, 自動車税, JAF, 任意保険料, レバレート.
extern const FeeListDef kFeeLists[kFeeListCount];

struct FeeEntry {
    QString amount;
    QString description;
    bool operator==(const FeeEntry&) const = default;
};

// Reads a list; what cannot be read ends it there (an absent file gives an empty list). A last
// entry cut short is said in a box and left out.
QList<FeeEntry> readFeeList(const QString& path);
// Replaces the file with the entries (trimmed) through the small-file writer, so a failure
// leaves the old file as it was; error says why. A double quote inside a field is
// written as ” (the format has no way to hold it). Once written, the file is announced as changed
// (by its name in the program folder), so every window that shows the list follows it.
bool writeFeeList(const QString& path, const QList<FeeEntry>& entries, QString* error = nullptr);

// A list as one window holds it, merged with what was stored since the window read it: base is
// the list as the window read (or last wrote) it, mine the list as it holds it now, stored the
// file as it is now. The window's own changes stay as it holds them; a line another writer added
// since comes in before the line it precedes in the file (last when it precedes none the window
// holds), and a line another writer removed since goes, unless the window holds it more often than
// it read it.
QList<FeeEntry> mergeFeeEntries(const QList<FeeEntry>& base, const QList<FeeEntry>& mine, const QList<FeeEntry>& stored);

}  // namespace tavro::slips

#pragma once
// The eight statutory fee lists, each a Shift-JIS text file in the program folder: one entry a
// line, "amount","description" and CR LF, both fields as typed and trimmed. An absent file is
// an empty list.
#include <QList>
#include <QString>

#include "platform/storedvalues.h"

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

// Whether the list's file as stored now holds the amount (compared as amounts: "17650" in the
// file is the amount 17,650).
bool feeAmountStored(const QString& path, qint64 amount);

// Adds an amount at the end of a list, without a description, unless the file as stored now holds
// it already: an amount is never in a list twice by being added. Written through writeFeeList.
enum class FeeAppend { Added, AlreadyStored, Failed };
FeeAppend appendFeeAmount(const QString& path, const QString& amount, QString* error = nullptr);

// A line the window changed that another writer changed otherwise since the window read it (the
// lines of one place in the list, as read, as the window holds them and as stored now).
struct FeeClash {
    int row = 0;  // where the window holds its version, from 1
    QList<FeeEntry> read, mine, stored;
};

struct FeeMerge {
    // The window's list over the file as stored now; a line both changed as the window holds it.
    QList<FeeEntry> entries;
    // The file as stored now, a line both changed as the window read it: what the window's list
    // is a change of from now on, so the clash stays until the window stores or gives it up.
    QList<FeeEntry> read;
    QList<FeeClash> clashes;
};

// A list as one window holds it, merged with what was stored since the window read it: base is
// the list as the window read (or last wrote) it, mine the list as it holds it now, stored the
// file as it is now. The window's own changes stay as it holds them; a line another writer added
// since comes in before the line it precedes in the file (last when it precedes none the window
// holds), a line another writer removed since goes, unless the window holds it more often than
// it read it, and a line another writer changed shows its change, unless the window changed it
// too: then the window's version stays and the line is a clash. An amount is in a list once: an
// amount another writer added that the window brought in too (on a new line or typed over
// another), whatever either description, is the window's line as the clerk typed it.
FeeMerge mergeFeeEntries(const QList<FeeEntry>& base, const QList<FeeEntry>& mine, const QList<FeeEntry>& stored);

// The clashes of a list (caption: its tab) as the question that names them weighs them: each
// place by its row ("自賠責保険料 1行目") and the lines stored now.
QList<StoredValue> clashValues(const QString& caption, const QList<FeeClash>& clashes);

}  // namespace tavro::slips

#include "slips/feelists.h"

#include "platform/appfolder.h"
#include "platform/msgbox.h"
#include "platform/seqfile.h"
#include "shell/recordchanges.h"

#include <QFileInfo>
#include <QHash>

namespace tavro::slips {

const FeeListDef kFeeLists[kFeeListCount] = {
    {"自賠責保険料", files::FeeLists[0]}, {"重量税", files::FeeLists[1]},     {"代行料", files::FeeLists[2]},
    {"印紙料", files::FeeLists[3]},       {"自動車税", files::FeeLists[4]},   {"JAF", files::FeeLists[5]},
    {"任意保険料", files::FeeLists[6]},   {"レバレート", files::FeeLists[7]},
};

QList<FeeEntry> readFeeList(const QString& path) {
    QList<FeeEntry> out;
    SeqReader in;
    if (!QFileInfo(path).isFile() || !in.open(path)) return out;
    const bool cut = in.dropCutLastRecord(2);
    while (!in.atEnd()) {
        FeeEntry e;
        e.amount = in.readText();
        if (in.failed()) break;
        e.description = in.readText();
        if (in.failed()) break;
        out << e;
    }
    if (cut) MsgBox(cutFileText(path, int(out.size())), vbExclamation);
    return out;
}

bool writeFeeList(const QString& path, const QList<FeeEntry>& entries, QString* error) {
    SeqWriter out(path, SeqWriter::Mode::Replace, SeqWriter::Unencodable::Refuse);
    for (const FeeEntry& e : entries) out.text(e.amount.trimmed()).text(e.description.trimmed()).endRecord();
    if (out.commit()) return true;
    if (error) *error = out.errorString();
    return false;
}

namespace {

using Key = std::pair<QString, QString>;
Key keyOf(const FeeEntry& e) { return {e.amount.trimmed(), e.description.trimmed()}; }

QHash<Key, int> countsOf(const QList<FeeEntry>& list) {
    QHash<Key, int> n;
    for (const FeeEntry& e : list) ++n[keyOf(e)];
    return n;
}

qsizetype indexOf(const QList<FeeEntry>& list, const Key& k) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (keyOf(list[i]) == k) return i;
    return -1;
}

}  // namespace

QList<FeeEntry> mergeFeeEntries(const QList<FeeEntry>& base, const QList<FeeEntry>& mine, const QList<FeeEntry>& stored) {
    QList<FeeEntry> out = mine;
    const QHash<Key, int> read = countsOf(base), now = countsOf(stored), held = countsOf(mine);
    // Lines removed elsewhere: as often as the file holds them fewer times than the window read
    // them, unless the window holds them more often than it read them (it typed them again).
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        int gone = it.value() - now.value(it.key());
        if (held.value(it.key()) > it.value()) continue;
        for (; gone > 0; --gone) {
            const qsizetype i = indexOf(out, it.key());
            if (i < 0) break;
            out.removeAt(i);
        }
    }
    // Lines added elsewhere, each before the line it precedes in the file, last when it precedes
    // none the window holds (an amount added at the end of the file comes last).
    QHash<Key, int> seen;
    for (qsizetype j = 0; j < stored.size(); ++j) {
        const Key k = keyOf(stored[j]);
        if (++seen[k] <= read.value(k)) continue;  // read already: the window's own line
        if (seen[k] <= held.value(k)) continue;  // the window added it too
        qsizetype at = out.size();
        for (qsizetype p = j + 1; p < stored.size(); ++p)
            if (const qsizetype i = indexOf(out, keyOf(stored[p])); i >= 0) {
                at = i;
                break;
            }
        out.insert(at, stored[j]);
    }
    return out;
}

}  // namespace tavro::slips

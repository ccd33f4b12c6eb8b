#include "slips/feelists.h"

#include "common/vbvalue.h"
#include "platform/appfolder.h"
#include "platform/msgbox.h"
#include "platform/seqfile.h"
#include "shell/recordchanges.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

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

// The amount a line's text holds, when it is a whole amount ("17650" and "17,650" alike): the file
// keeps amounts as they were typed.
std::optional<qint64> amountOf(const QString& text) {
    const TypedNumber n = typedGroupedNumber(text);
    if (n.whole && !n.blank && n.integer) return n.integer;
    return std::nullopt;
}

// A line as the merge compares it: its amount by its value, its description as typed.
using Key = std::pair<QString, QString>;
Key keyOf(const FeeEntry& e) {
    const std::optional<qint64> amount = amountOf(e.amount);
    return {amount ? QString::number(*amount) : e.amount.trimmed(), e.description.trimmed()};
}

QHash<Key, int> countsOf(const QList<FeeEntry>& list) {
    QHash<Key, int> n;
    for (const FeeEntry& e : list) ++n[keyOf(e)];
    return n;
}

// How many lines of each whole amount a list holds.
QHash<qint64, int> amountCountsOf(const QList<FeeEntry>& list) {
    QHash<qint64, int> n;
    for (const FeeEntry& e : list)
        if (const std::optional<qint64> amount = amountOf(e.amount)) ++n[*amount];
    return n;
}

qsizetype indexOf(const QList<FeeEntry>& list, const Key& k) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (keyOf(list[i]) == k) return i;
    return -1;
}

// The window's changes over the file as stored now (lines counted, each change placed).
QList<FeeEntry> mergeCounted(const QList<FeeEntry>& base, const QList<FeeEntry>& mine, const QList<FeeEntry>& stored) {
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
    // An amount is in a list once: an amount added elsewhere that the window brought in too (typed
    // on a new line or over another amount), whatever the descriptions, is the window's line.
    const QHash<qint64, int> amountsRead = amountCountsOf(base), amountsHeld = amountCountsOf(mine);
    QHash<qint64, int> amountsMet;
    // Lines added elsewhere, each before the line it precedes in the file, last when it precedes
    // none the window holds (an amount added at the end of the file comes last).
    QHash<Key, int> seen;
    for (qsizetype j = 0; j < stored.size(); ++j) {
        const Key k = keyOf(stored[j]);
        if (++seen[k] <= read.value(k)) continue;  // read already: the window's own line
        const bool lineHeld = seen[k] <= held.value(k);  // the window added the same line
        const std::optional<qint64> amount = amountOf(stored[j].amount);
        const bool amountHeld = amount && ++amountsMet[*amount] <= amountsHeld.value(*amount) - amountsRead.value(*amount);
        if (lineHeld || amountHeld) continue;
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

// A place where a list differs from the list it was read as: the lines [from, to) as read
// became the lines [at, atEnd) (none: removed; none read: added).
struct Hunk {
    qsizetype from, to, at, atEnd;
};

QList<Hunk> hunks(const QList<FeeEntry>& read, const QList<FeeEntry>& now) {
    const qsizetype n = read.size(), m = now.size();
    std::vector<std::vector<int>> run(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            run[size_t(i)][size_t(j)] = keyOf(read[i]) == keyOf(now[j]) ? run[size_t(i + 1)][size_t(j + 1)] + 1
                                                                          : std::max(run[size_t(i + 1)][size_t(j)], run[size_t(i)][size_t(j + 1)]);
    QList<Hunk> out;
    qsizetype i = 0, j = 0, i0 = 0, j0 = 0;
    auto close = [&] {
        if (i > i0 || j > j0) out << Hunk{i0, i, j0, j};
    };
    while (i < n || j < m) {
        if (i < n && j < m && keyOf(read[i]) == keyOf(now[j])) {
            close();
            i0 = ++i;
            j0 = ++j;
        } else if (j >= m || (i < n && run[size_t(i + 1)][size_t(j)] >= run[size_t(i)][size_t(j + 1)])) {
            ++i;
        } else {
            ++j;
        }
    }
    close();
    return out;
}

QList<FeeEntry> linesOf(const QList<FeeEntry>& list, qsizetype from, qsizetype to) { return list.mid(from, to - from); }

bool sameLines(const QList<FeeEntry>& a, const QList<FeeEntry>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (keyOf(a[i]) != keyOf(b[i])) return false;
    return true;
}

QString lineText(const FeeEntry& e) {
    const QString amount = e.amount.trimmed(), description = e.description.trimmed();
    return description.isEmpty() ? amount : amount + u' ' + description;
}

QString linesText(const QList<FeeEntry>& lines) {
    QStringList out;
    for (const FeeEntry& e : lines) out << lineText(e);
    return out.join(QStringLiteral(" / "));
}

}  // namespace

FeeMerge mergeFeeEntries(const QList<FeeEntry>& base, const QList<FeeEntry>& mine, const QList<FeeEntry>& stored) {
    // A line both changed (each replaced it with lines of its own, not the same): the other
    // writer's change is set aside, the line as read stands in its place in the file's version.
    const QList<Hunk> here = hunks(base, mine), there = hunks(base, stored);
    FeeMerge out;
    QList<Hunk> setAside;
    for (const Hunk& t : there) {
        if (t.from == t.to || t.at == t.atEnd) continue;
        for (const Hunk& h : here) {
            if (h.from == h.to || h.at == h.atEnd || h.to <= t.from || t.to <= h.from) continue;
            const QList<FeeEntry> mineLines = linesOf(mine, h.at, h.atEnd), storedLines = linesOf(stored, t.at, t.atEnd);
            if (sameLines(mineLines, storedLines)) continue;
            out.clashes << FeeClash{int(h.at) + 1, linesOf(base, std::min(h.from, t.from), std::max(h.to, t.to)), mineLines, storedLines};
            setAside << t;
            break;
        }
    }
    out.read = stored;
    for (auto it = setAside.crbegin(); it != setAside.crend(); ++it) {
        out.read.remove(it->at, it->atEnd - it->at);
        for (qsizetype k = it->to - 1; k >= it->from; --k) out.read.insert(it->at, base[k]);
    }
    out.entries = mergeCounted(base, mine, out.read);
    return out;
}

QList<StoredValue> clashValues(const QString& caption, const QList<FeeClash>& clashes) {
    QList<StoredValue> out;
    for (const FeeClash& c : clashes) {
        StoredValue v;
        v.caption = QStringLiteral("%1 %2行目").arg(caption).arg(c.row);
        v.asShown = linesText(c.read);
        v.typed = linesText(c.mine);
        v.storedNow = linesText(c.stored);
        v.storedText = linesText(c.stored);
        out << v;
    }
    return out;
}

bool feeAmountStored(const QString& path, qint64 amount) {
    for (const FeeEntry& e : readFeeList(path))
        if (amountOf(e.amount) == amount) return true;
    return false;
}

FeeAppend appendFeeAmount(const QString& path, const QString& amount, QString* error) {
    if (const std::optional<qint64> n = amountOf(amount); n && feeAmountStored(path, *n)) return FeeAppend::AlreadyStored;
    // The file keeps every entry with its description; the new one comes last, without one.
    QList<FeeEntry> entries = readFeeList(path);
    entries << FeeEntry{amount, QString()};
    return writeFeeList(path, entries, error) ? FeeAppend::Added : FeeAppend::Failed;
}

}  // namespace tavro::slips

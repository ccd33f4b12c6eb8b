/*
 * Keeps one reading entry for each character of a text and divides new readings among the
 * characters. When a text is edited, followEdit finds the changed stretch, removes the entries of
 * the removed characters and hands the new reading to distributeReading (appended at the end) or
 * insertReading (put in the middle). Both try a length-and-position rule table first (splitByRules
 * and distributeByRules). They keep that result only if the entries, joined, give back exactly the
 * expected text. Otherwise they restore the entries and divide by syllables. One shared YomiState,
 * g_YomiState, is exposed through g_ references and puf_ wrappers.
 */
#include "common/kanasplit.h"

#include "common/bytetext.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tavro {

namespace {

// Tails that belong to the letter before them, searched in this order; with their group.
struct Unit {
    const char16_t* text;
    char group;
};
// Longer tails come before their shorter forms (ﾞｮｳ before ﾞｮ before ｮ), so the first match
// splitByRules finds is the longest tail at that point and sets its group.
constexpr Unit kUnits[] = {
    {u"ﾞｮｳ", 'A'}, {u"ﾞｬｳ", 'A'}, {u"ﾞｭｳ", 'A'}, {u"ﾞｯ", 'B'}, {u"ﾞｮ", 'B'}, {u"ﾞｬ", 'B'},
    {u"ﾞｭ", 'B'},  {u"ｮｳ", 'B'},  {u"ｬｳ", 'B'},  {u"ｭｳ", 'B'}, {u"ｯｳ", 'B'}, {u"ｮ", 'C'},
    {u"ｬ", 'C'},   {u"ｭ", 'C'},   {u"ｯ", 'C'},   {u"ﾞ", 'C'},  {u"ﾟ", 'C'},
};

const QString kU = QStringLiteral("ｳ");
const QString kN = QStringLiteral("ﾝ");
const QString kDakuten = QStringLiteral("ﾞ");

// The fix-up list of the distribution: the units followed by a lone ｳ.
const QStringList& fixups() {
    // The list is built once on first use: every unit text in table order, then ｳ, which is the
    // order fixup tries them in.
    static const QStringList list = [] {
        QStringList l;
        for (const Unit& u : kUnits) l << QString::fromUtf16(u.text);
        l << kU;
        return l;
    }();
    return list;
}

// The division rules count letters as UTF-16 units; a reading holding a character outside the
// basic plane is divided by syllables, which keep it whole.
bool rulesCanDivide(const QString& reading) { return charCount(reading) == reading.size(); }

bool endsWithSmallY(const QString& s) {
    return s.endsWith(u'ｮ') || s.endsWith(u'ｬ') || s.endsWith(u'ｭ');
}

// Out-of-range bounds are clipped: concat({ｱ,ｲ,ｳ}, 2, 5) gives "ｲｳ", and from greater than to
// gives the empty text.
QString concat(const QStringList& list, int from, int to) {  // 1-based, inclusive
    QString out;
    for (int i = std::max(from, 1); i <= to && i <= list.size(); ++i) out += list[i - 1];
    return out;
}

// A division of a reading: (start, length) of each part, 0-based; empty = nothing assigned.
using Segs = std::vector<std::pair<int, int>>;

// Lays the lengths out one after another from 0: sizes({2, 1}) gives {(0,2), (2,1)}.
Segs sizes(std::initializer_list<int> lengths) {
    Segs s;
    int at = 0;
    for (int len : lengths) {
        s.emplace_back(at, len);
        at += len;
    }
    return s;
}

// Two characters. p: position of the unit found (0: none), g: its group, rest: the letters after p
// hold a unit.
Segs rulesFor2(int L, int p, char g, bool rest, QChar letter3) {
    // L is the reading's length and p is 1-based. Example: ｷｮｳ has ｮｳ at index 1, so p is 2 and
    // the result is {2,1}, which gives ｷｮ and ｳ.
    if (L == 3) return (p == 2 || p == 0) ? sizes({2, 1}) : sizes({1, 2});
    if (L == 4) {
        if (p == 0) return sizes({2, 2});
        if (p == 2) return letter3 == u'ｳ' ? sizes({3, 1}) : sizes({2, 2});
        if (p == 3) return sizes({3, 1});
        if (p == 4) return sizes({2, 2});
        return {};
    }
    // Lengths outside 3 to 7 are halved, and an odd length gives its extra letter to the second
    // part: L 9 gives {4,5}, and L 1 gives {0,1}.
    if (L < 5 || L > 7) return L % 2 == 0 ? sizes({L / 2, L / 2}) : sizes({(L - 1) / 2, (L + 1) / 2});
    // No unit was found in a 5 to 7 letter reading, so the first part takes three letters.
    if (g == 0) return L == 5 ? sizes({3, 2}) : L == 6 ? sizes({3, 3}) : sizes({3, 4});
    if (L == 5) {
        if (g == 'A') return p == 2 ? sizes({4, 1}) : p == 3 ? sizes({1, 4}) : Segs{};
        if (g == 'B') return p == 2 ? sizes({3, 2}) : (p == 3 || p == 4) ? sizes({2, 3}) : Segs{};
        return p == 3 ? sizes({3, 2}) : sizes({2, 3});
    }
    if (L == 6) {
        if (g == 'A')
            return p == 2 ? sizes({4, 2}) : p == 3 ? sizes({1, 5}) : p == 4 ? sizes({2, 4}) : Segs{};
        if (g == 'B') {
            if (p == 2) return rest ? sizes({2, 4}) : sizes({3, 3});
            if (p == 3) return sizes({4, 2});
            if (p == 4) return sizes({2, 4});
            return sizes({3, 3});
        }
        if (p == 2) return rest ? sizes({3, 3}) : sizes({2, 4});
        return p == 3 ? sizes({4, 2}) : Segs{};
    }
    // L == 7
    if (g == 'A') return p == 2 ? sizes({4, 3}) : p == 3 ? sizes({5, 2}) : sizes({3, 4});
    if (g == 'B') return p == 3 ? sizes({4, 3}) : p == 4 ? sizes({2, 5}) : sizes({3, 4});
    if (p == 2) return rest ? sizes({3, 4}) : sizes({4, 3});
    return p == 3 ? sizes({3, 4}) : Segs{};
}

// Three characters.
Segs rulesFor3(int L, int p, char g) {
    if (L == 4) {
        if (p == 0) return sizes({1, 1, 2});
        if (p == 2) return sizes({2, 1, 1});
        if (p == 3) return sizes({1, 2, 1});
        if (p == 4) return sizes({1, 1, 2});
        return {};
    }
    // Lengths 11 and 12 ignore the unit; lengths up to 3 and from 13 up assign nothing, so the
    // callers' joined-text check rejects the result.
    if (L == 11) return sizes({4, 4, 3});
    if (L == 12) return sizes({4, 4, 4});
    if (L <= 3 || L >= 13) return {};
    switch (L) {
    case 5:
        if (g == 0 || g == 'A') return sizes({2, 2, 1});
        if (g == 'B') {
            if (p == 2) return sizes({2, 1, 2});
            if (p == 3) return sizes({1, 3, 1});
            if (p == 4 || p == 5) return sizes({1, 1, 3});
            return {};
        }
        if (p == 2) return sizes({2, 1, 2});
        if (p == 3) return sizes({1, 2, 2});
        if (p == 4) return sizes({2, 2, 1});
        if (p == 5) return sizes({2, 1, 2});
        return {};
    case 6:
        if (g == 0) return sizes({2, 2, 2});
        if (g == 'A') return p == 2 ? sizes({4, 1, 1}) : p == 3 ? sizes({1, 4, 1}) : sizes({1, 1, 4});
        if (g == 'B') {
            if (p == 2) return sizes({3, 2, 1});
            if (p == 3) return sizes({1, 3, 2});
            if (p == 4 || p == 5) return sizes({2, 1, 3});
            return {};
        }
        if (p == 2) return sizes({3, 1, 2});
        if (p == 3) return sizes({1, 2, 3});
        if (p == 4) return sizes({2, 2, 2});
        if (p == 5) return sizes({1, 2, 3});
        if (p == 6) return sizes({3, 1, 2});
        return {};
    case 7:
        if (g == 0) return sizes({2, 2, 3});
        if (g == 'A') return p == 2 ? sizes({4, 2, 1}) : p == 3 ? sizes({1, 4, 2}) : sizes({2, 1, 4});
        if (g == 'B') {
            if (p == 2) return sizes({3, 2, 2});
            if (p == 3) return sizes({1, 3, 3});
            if (p == 4 || p == 5) return sizes({2, 1, 4});
            return {};
        }
        if (p == 2) return sizes({3, 2, 2});
        if (p == 3) return sizes({1, 2, 4});
        if (p == 4 || p == 5) return sizes({2, 3, 2});
        return {};
    case 8:
        if (g == 0) return sizes({3, 2, 3});
        if (g == 'A') {
            if (p == 4) return sizes({2, 4, 2});
            if (p == 2) return {{0, 4}, {4, 2}, {7, 1}};  // letter 7 goes nowhere
            if (p == 3) return {{0, 1}, {1, 4}, {6, 2}};  // letter 6 goes nowhere
            return sizes({2, 2, 4});
        }
        if (g == 'B') {
            if (p == 2) return sizes({3, 3, 2});
            if (p == 3) return sizes({2, 3, 3});
            if (p == 4 || p == 5) return sizes({3, 3, 2});
            if (p >= 6 && p <= 8) return sizes({2, 3, 3});
            return {};
        }
        if (p == 2) return sizes({3, 3, 2});
        if (p == 3) return sizes({1, 3, 4});
        if (p == 4 || p == 5) return sizes({3, 2, 3});
        if (p >= 6 && p <= 8) return sizes({3, 3, 2});
        return {};
    case 9:
        if (g == 0) return sizes({3, 3, 3});
        if (g == 'A') {
            if (p == 2) return sizes({4, 2, 3});
            if (p == 3) return sizes({1, 4, 4});
            if (p == 4) return sizes({2, 4, 3});
            if (p == 5) return sizes({3, 4, 2});
            if (p == 6) return {{0, 3}, {3, 4}, {6, 3}};  // letter 7 goes twice
            return sizes({2, 2, 5});
        }
        if (g == 'B') {
            if (p == 2) return sizes({3, 3, 3});
            if (p == 3) return sizes({1, 4, 4});
            if (p == 4 || p == 5) return sizes({2, 3, 4});
            return {};
        }
        if (p == 3) return sizes({1, 4, 4});
        if (p == 2 || (p >= 4 && p <= 7)) return sizes({3, 3, 3});
        return {};
    default:  // 10
        if (g == 0) return sizes({3, 3, 4});
        if (g == 'A' || g == 'B') {
            if (p == 2) return sizes({4, 4, 2});
            if (p == 3) return sizes({1, 5, 4});
            if (p >= 4 && p <= 6) return sizes({3, 4, 3});
            return sizes({2, 4, 4});
        }
        if (p == 2 || p == 3) return sizes({3, 3, 4});
        if (p == 4 || p == 5) return sizes({3, 4, 3});
        if (p == 6 || p == 7) return sizes({3, 3, 4});
        return {};
    }
}

// ｳ is a tail only after a syllable ending in small ｮ, ｬ or ｭ (ｷｮ plus ｳ gives ｷｮｳ); the other
// tails always join the syllable before them.
bool isTail(QChar c, const QString& syllableBefore) {
    static const QString tails = QStringLiteral("ﾞﾟｧｨｩｪｫｬｭｮｯｰﾝ");
    if (tails.contains(c)) return true;
    return c == u'ｳ' && endsWithSmallY(syllableBefore);
}

}  // namespace

// Example: ｼｮｳﾃﾝ gives the syllables ｼｮｳ and ﾃﾝ, one for each of two parts. An n below 1 gives no
// parts, and otherwise exactly n parts come back, some possibly empty.
QStringList splitBySyllables(const QString& reading, int n) {
    QStringList parts;
    if (n < 1) return parts;
    QStringList syl;
    for (const QString& ch : wholeChars(reading)) {
        // Only single UTF-16 units can be tails, so a character outside the basic plane always
        // starts a syllable of its own.
        if (!syl.isEmpty() && ch.size() == 1 && isTail(ch[0], syl.last()))
            syl.last() += ch;
        else
            syl << ch;
    }
    const int k = static_cast<int>(syl.size());
    int next = 0;
    for (int c = 0; c < n; ++c) {
        // With more syllables than parts, the first k % n parts take one extra: 5 syllables in 2
        // parts gives 3 and 2. With fewer syllables, each of the first k parts takes one and the
        // rest stay empty.
        const int take = k >= n ? k / n + (c < k % n ? 1 : 0) : (c < k ? 1 : 0);
        QString part;
        for (int i = 0; i < take; ++i) part += syl[next++];
        parts << part;
    }
    return parts;
}

void YomiState::clear() {
    // An empty state still has one (empty) entry; the other methods rely on the list never being
    // empty.
    Yomi = QStringList{QString()};
    YomiCount = 0;
    YomiPos = 0;
    YomiCaret = 0;
    YomiCapture.clear();
}

// Entries count from 1; an index outside the list gives the empty text and does not grow the list.
QString YomiState::entry(int i) const {
    return i >= 1 && i <= Yomi.size() ? Yomi[i - 1] : QString();
}

// Grows the list with empty entries until entry i exists and returns it for writing; i counts from
// 1.
QString& YomiState::at(int i) {
    while (Yomi.size() < i) Yomi << QString();
    return Yomi[i - 1];
}

QString YomiState::join() const { return Yomi.join(QString()); }

bool YomiState::hasReading() const {
    for (const QString& e : Yomi)
        if (!e.isEmpty()) return true;
    return false;
}

void YomiState::removeEntries(int pos, int n) {
    const int from = pos - 1;
    // The count is clipped to the end of the list: with 5 entries, removeEntries(4, 3) removes 2.
    const int cnt = std::min(n, static_cast<int>(Yomi.size()) - from);
    if (from < 0 || cnt <= 0) return;
    Yomi.remove(from, cnt);
    if (Yomi.isEmpty()) Yomi << QString();
    // The append cursor moves down with the entries it counts, so that later appends land on the
    // entry of the next character and not beyond it.
    if (YomiPos >= pos) YomiPos = static_cast<qint16>(std::max(pos - 1, YomiPos - cnt));
}

// The returned readings run from 1 to YomiCount. YomiCount itself is left as it is, so the list is
// padded or trimmed back to that many entries after the removal.
QString YomiState::deleteReading(int pos) {
    if (pos > YomiCount) return {};
    if (!hasReading()) return {};
    if (pos < 1 || pos > Yomi.size()) return {};  // no such entry: nothing to take away
    removeEntries(pos, 1);
    while (Yomi.size() < YomiCount) Yomi << QString();
    while (Yomi.size() > YomiCount && Yomi.size() > 1) Yomi.removeLast();
    return concat(Yomi, 1, YomiCount);
}

// When the count equals the reading's length, each character gets one letter (2 characters and ｶﾜ
// give ｶ and ﾜ). Two or three characters use the rule tables.
void YomiState::insertByRules(int pos, int count, const QString& reading) {
    const int L = static_cast<int>(reading.size());
    if (count == L) {
        for (int k = 0; k < count; ++k) at(pos + k) = reading.mid(k, 1);
    } else if (count == 1) {
        at(pos) = reading;
    } else if (count == 2 || count == 3) {
        QStringList parts;
        splitByRules(reading, count, parts);
        for (int k = 0; k < count; ++k) at(pos + k) = parts.value(k);
    }
    // four or more characters with a reading of another length: the rules place nothing
}

int YomiState::insertReading(int pos, int count, int newTotal, const QString& /*insertedText*/,
                             const QString& reading) {
    // A new total below the counted characters is no insertion (it would move entries below 1).
    if (pos < 1 || count < 1 || newTotal < 1 || newTotal < YomiCount) return 0;
    // expected is the old joined readings with the new reading spliced in at pos; the result of
    // the rules is measured against it.
    const QString expected = concat(Yomi, 1, pos - 1) + reading + concat(Yomi, pos, YomiCount);

    at(newTotal);
    const int d = newTotal - YomiCount;
    // Entries pos to YomiCount move up by d, working from the top so that none is overwritten
    // before it moves. With YomiCount 3, pos 2 and newTotal 5, entry 3 goes to 5 and entry 2 goes
    // to 4.
    for (int j = YomiCount; j >= pos; --j) at(j + d) = entry(j);
    YomiPos = static_cast<qint16>(newTotal);

    const QStringList shifted = Yomi;
    if (rulesCanDivide(reading)) {
        insertByRules(pos, count, reading);
        // A rule result that matches the text but leaves the first entry empty still counts as a
        // failure.
        const bool lostFirst = pos == 1 && entry(1).isEmpty() && !reading.isEmpty();
        if (concat(Yomi, 1, newTotal) == expected && !lostFirst) return 0;
    }

    // The rules dropped or repeated letters (or left copies of moved readings): divide by syllables.
    Yomi = shifted;
    const QStringList parts = splitBySyllables(reading, count);
    for (int k = 0; k < count; ++k) at(pos + k) = parts[k];
    return 0;
}

// Appends n entries after YomiPos, each holding u letters, and the last entry also takes the
// remainder tail. Example: 4 characters and 8 letters give r 0 and u 2, with no tail, so each
// character gets 2 letters.
bool YomiState::distributeByRules(int n, const QString& reading) {
    const int L = static_cast<int>(reading.size());
    if (L == n) {
        for (int i = 0; i < n; ++i) {
            ++YomiPos;
            at(YomiPos) = reading.mid(i, 1);
        }
        return true;
    }
    int r = L % n;
    int u;
    if (r == 0) {
        u = L > n ? L / n : 1;
    } else if (r <= 2) {
        u = 1;
    } else {
        u = 2;
        r = L % 2;
    }
    // The tail only exists when the n parts of u letters each leave letters over; it is the last r
    // letters.
    QString tail = n < L / u ? reading.right(r) : QString();

    // Up to three characters use the rule tables. More characters than letters (but not equal)
    // place nothing while still returning true, and distributeReading then sees that the cursor
    // did not move and falls back.
    if (n <= 3 || n >= L) {
        if (n == 1) {
            ++YomiPos;
            at(YomiPos) = reading;
        } else if (n <= 3) {
            QStringList parts;
            splitByRules(reading, n, parts);
            for (const QString& part : parts) {
                ++YomiPos;
                at(YomiPos) = part;
            }
        }
        return true;
    }

    // Moves the first letter of the entry at the cursor to the end of the previous entry.
    auto moveFirst = [this]() {
        if (YomiPos < 2) return false;
        QString& cur = Yomi[YomiPos - 1];
        Yomi[YomiPos - 2] += cur.left(1);
        cur.remove(0, 1);
        return true;
    };
    // Each fix-up the current entry starts with belongs to the letter before it. A ｳ is only
    // pulled back after a small ｮ, ｬ or ｭ, and before the last part it also drops the tail.
    auto fixup = [&](bool last) {
        for (const QString& t : fixups()) {
            const QString& e = Yomi[YomiPos - 1];
            if (!e.startsWith(t)) continue;
            if (YomiPos < 2) return false;  // there is no entry before the first
            if (t == kU) {
                if (!last) tail.clear();
                if (endsWithSmallY(Yomi[YomiPos - 2]) && !moveFirst()) return false;
            } else if (last && t == kDakuten) {
                QString& cur = Yomi[YomiPos - 1];
                // The last entry holds only the mark, so it takes the previous entry's last letter
                // with it: ｱｶ followed by ﾞ becomes ｱ and ｶﾞ.
                if (cur == kDakuten) {
                    const QString p = Yomi[YomiPos - 2];
                    const QString carry = p.size() < 2 ? p : p.right(1);
                    Yomi[YomiPos - 2] = p.left(1);
                    cur = carry + kDakuten;
                } else if (cur.size() >= 2 && cur[1] == cur[0]) {
                    cur = cur.left(1);
                } else if (!moveFirst()) {
                    return false;
                }
            } else if (!moveFirst()) {
                return false;
            }
        }
        return true;
    };

    // nFlag records that a lone ﾝ was moved into the previous entry. The last step then writes its
    // part into the entry before the last and puts only the tail into the last entry.
    bool nFlag = false;
    for (int i = 0; i < n; ++i) {
        ++YomiPos;
        at(YomiPos);
        const QString part = reading.mid(i * u, u);
        if (i < n - 1) {
            Yomi[YomiPos - 1] = part;
            if (u == 1 && part == kN) {
                if (YomiPos < 2) return false;
                Yomi[YomiPos - 2] += kN;
                Yomi[YomiPos - 1].clear();
                nFlag = true;
            }
            if (!fixup(false)) return false;
        } else {
            if (nFlag) {
                if (YomiPos < 2) return false;
                Yomi[YomiPos - 2] = part;
                Yomi[YomiPos - 1] = tail;
                nFlag = false;
            } else {
                Yomi[YomiPos - 1] = part + tail;
            }
            if (!fixup(true)) return false;
        }
    }
    return true;
}

// Appends entries for the n characters added after YomiPos. The rule result is kept only if the
// cursor moved exactly n entries, the joined entries equal the old readings with the reading
// spliced in at the cursor, and the first entry is not left empty. It always returns 0.
int YomiState::distributeReading(int newCount, const QString& reading) {
    const int n = newCount - YomiCount;
    if (n <= 0) return 0;
    const QStringList before = Yomi;
    const qint16 start = YomiPos;

    const bool placed = rulesCanDivide(reading) && distributeByRules(n, reading);
    const QString expected = concat(before, 1, start) + reading + concat(before, start + n + 1, before.size());
    const bool lostFirst = start == 0 && entry(1).isEmpty() && !reading.isEmpty();
    if (placed && YomiPos == start + n && Yomi.join(QString()) == expected && !lostFirst) return 0;

    // The rules dropped or repeated letters, or placed nothing: divide by syllables.
    Yomi = before;
    YomiPos = start;
    for (const QString& part : splitBySyllables(reading, n)) {
        ++YomiPos;
        at(YomiPos) = part;
    }
    return 0;
}

// Resizes parts to n and finds p, the 1-based position of the first unit in table order, with its
// group. Example: ｼｮｳﾃﾝ has ｮｳ at index 1 (p 2, group B); L 5 and two characters give {3,2}, which
// is ｼｮｳ and ﾃﾝ. Parts that no segment covers keep what they held, and any n of 2 or more returns
// true.
bool YomiState::splitByRules(const QString& reading, int n, QStringList& parts) {
    if (n < 2) return false;
    while (parts.size() < n) parts << QString();
    while (parts.size() > n) parts.removeLast();
    const int L = static_cast<int>(reading.size());

    int p = 0;
    char g = 0;
    for (const Unit& unit : kUnits) {
        const auto at = reading.indexOf(QString::fromUtf16(unit.text));
        if (at >= 0) {
            p = static_cast<int>(at) + 1;
            g = unit.group;
            break;
        }
    }
    bool rest = false;
    if (p > 0) {
        const QString after = reading.mid(p);
        // rest is true when some unit also appears in the text from index p onwards, that is,
        // after the first letter of the unit found.
        for (const Unit& unit : kUnits) rest = rest || after.contains(QString::fromUtf16(unit.text));
    }

    Segs segs;
    if (n == 2)
        segs = rulesFor2(L, p, g, rest, L >= 3 ? reading[2] : QChar());
    else if (n == 3)
        segs = rulesFor3(L, p, g);
    for (size_t k = 0; k < segs.size(); ++k)
        parts[static_cast<int>(k)] = reading.mid(segs[k].first, segs[k].second);
    return true;
}

bool YomiState::splitReading(const QString& reading, int n, QStringList& parts) {
    if (n < 2) return false;
    QStringList byRules = parts;
    splitByRules(reading, n, byRules);
    // The rule division is used only when its parts join back into exactly the reading; otherwise
    // the syllable division is used.
    parts = rulesCanDivide(reading) && byRules.join(QString()) == reading ? byRules : splitBySyllables(reading, n);
    return true;
}

// Example: 東京 becomes 東京都 with the caret at 3 and reading ﾄ. The tail match s is 0, the head match
// p is 2, nothing is removed and one character is added at the end, so distributeReading puts ﾄ
// into entry 3. It returns whether there was a reading before or is one now.
bool YomiState::followEdit(const QString& oldText, const QString& newText, int caret,
                           const QString& reading) {
    const bool had = hasReading();
    if (newText.isEmpty()) {
        clear();
        return had;
    }
    // Whole characters: a surrogate pair (𠮷) has one reading, and the caret counts characters.
    const QStringList oldChars = wholeChars(oldText);
    const QStringList newChars = wholeChars(newText);
    const int oldLen = static_cast<int>(oldChars.size());
    const int newLen = static_cast<int>(newChars.size());
    caret = std::clamp(charCount(newText.left(std::max(caret, 0))), 0, newLen);

    // The changed stretch: what lies after the caret is unchanged, so the common tail may not reach
    // before it; the common head takes what is left.
    const int common = std::min(oldLen, newLen);
    int s = 0;
    while (s < std::min(common, newLen - caret) && oldChars[oldLen - 1 - s] == newChars[newLen - 1 - s]) ++s;
    int p = 0;
    while (p < common - s && oldChars[p] == newChars[p]) ++p;
    const int removed = oldLen - p - s;
    const int added = newLen - p - s;

    // One entry per character of the old text, the cursor after the last.
    YomiCount = static_cast<qint16>(oldLen);
    at(std::max(oldLen, 1));
    while (Yomi.size() > std::max(oldLen, 1)) Yomi.removeLast();
    YomiPos = YomiCount;

    // An edit that brings no reading of its own (a paste, keys typed without the input method) in
    // place of characters gives what it puts in their readings: the reading stays whole.
    QString inserted = reading;
    // Replacing characters with text that brings no reading reuses the replaced characters' joined
    // readings as the new reading.
    if (reading.trimmed().isEmpty() && removed > 0 && added > 0) {
        QString replaced;
        for (int i = p + 1; i <= p + removed; ++i) replaced += entry(i);
        if (!replaced.isEmpty()) inserted = replaced;
    }
    if (removed > 0) {
        removeEntries(p + 1, removed);
        YomiCount = static_cast<qint16>(oldLen - removed);
    }
    if (added > 0) {
        // Characters added at the end are appended after the cursor; characters added in the
        // middle shift the later entries up.
        if (p + added == newLen) {
            YomiPos = YomiCount;
            distributeReading(newLen, inserted);
        } else {
            insertReading(p + 1, added, YomiCount + added, newChars.mid(p, added).join(QString()), inserted);
        }
    }
    YomiCount = static_cast<qint16>(newLen);
    at(newLen);
    while (Yomi.size() > newLen) Yomi.removeLast();
    YomiPos = YomiCount;
    YomiCaret = static_cast<qint16>(caret);
    YomiCapture = QStringLiteral(" ");
    return had || hasReading();
}

// Starts from a cleared state, gives the reading to the first chars characters, and leaves exactly
// chars entries with the cursor and count on the last.
void YomiState::assignReading(int chars, const QString& reading) {
    clear();
    if (chars <= 0) return;
    distributeReading(chars, reading);
    at(chars);
    while (Yomi.size() > chars) Yomi.removeLast();
    YomiPos = static_cast<qint16>(chars);
    YomiCount = static_cast<qint16>(chars);
}

}  // namespace tavro

tavro::YomiState g_YomiState;
// These references alias the shared state's fields, so code using the g_ names reads and writes
// that same state.
QStringList& g_Yomi = g_YomiState.Yomi;
qint16& g_YomiCount = g_YomiState.YomiCount;
qint16& g_YomiPos = g_YomiState.YomiPos;
qint16& g_YomiCaret = g_YomiState.YomiCaret;
QString& g_YomiCapture = g_YomiState.YomiCapture;

QString puf_JoinReadings() { return g_YomiState.join(); }

QString puf_DeleteReading(qint16 pos) { return g_YomiState.deleteReading(pos); }

qint16 puf_InsertReading(qint16 pos, qint16 count, qint16 newTotal, const QString& insertedText,
                         const QString& reading) {
    return static_cast<qint16>(g_YomiState.insertReading(pos, count, newTotal, insertedText, reading));
}

qint16 puf_DistributeReading(qint16 newCount, const QString& reading) {
    return static_cast<qint16>(g_YomiState.distributeReading(newCount, reading));
}

qint16 puf_SplitReading(const QString& reading, qint16 n, QStringList& parts) {
    // Returns -1 when the division was made and 0 when n is below 2.
    return tavro::YomiState::splitReading(reading, n, parts) ? -1 : 0;
}

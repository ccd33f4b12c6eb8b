/*
 * Measures, cuts, pads and searches QStrings by their Shift-JIS byte form, taking each character's
 * byte length and the normalising of look-alikes from tavro::sjis. ByteForm maps each character
 * index to where the character starts in UTF-16 units and in bytes, and every cutting or searching
 * function goes through it, so a cut never splits a double-byte character or a surrogate pair. The
 * QVariant functions count byte positions from 1, give each null input a fixed answer (the value
 * unchanged, 0, or empty text), and return an empty QVariant when an argument cannot be read as
 * text or number. The QString functions write their results in place or through reference
 * arguments.
 */
#include "common/bytetext.h"

#include "common/vbvalue.h"
#include "platform/sjis.h"

#include <stdexcept>
#include <vector>

using tavro::isNumeric;
using tavro::isVarNull;
using tavro::varNull;
using tavro::varText;
using tavro::varToInt32;

namespace {

// The number of UTF-16 units of the character that starts at unit i (2 for a surrogate pair).
int unitsAt(const QString& text, qsizetype i) {
    // A high surrogate with no low surrogate after it counts as one unit on its own.
    return (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
}

// A text seen as its Shift-JIS byte form, character by character: where each character starts
// in the text and in the bytes. Cuts are only ever made at these character starts.
class ByteForm {
public:
    // Both vectors get one entry per character plus a closing entry for the end. If "a" takes one
    // byte and "あ" two, "aあ" gives m_unit {0, 1, 2} and m_byte {0, 1, 3}.
    explicit ByteForm(const QString& text) : m_text(text) {
        int i = 0;
        int bytes = 0;
        while (i < text.size()) {
            const int units = unitsAt(text, i);
            m_unit.push_back(i);
            m_byte.push_back(bytes);
            bytes += tavro::sjis::byteLength(text.mid(i, units));
            i += units;
        }
        m_unit.push_back(text.size());
        m_byte.push_back(bytes);
    }

    int chars() const { return int(m_unit.size()) - 1; }
    int bytes() const { return m_byte.back(); }
    int width(int c) const { return m_byte[c + 1] - m_byte[c]; }
    int byteStart(int c) const { return m_byte[c]; }  // 0-based
    int unitStart(int c) const { return m_unit[c]; }

    // Number of whole characters that fit in the first n bytes.
    int charsWithin(int n) const {
        int c = 0;
        while (c < chars() && m_byte[c + 1] <= n) ++c;
        return c;
    }
    // Index of the first character that starts at or after byte offset b (0-based).
    int firstCharFrom(int b) const {
        int c = 0;
        while (c < chars() && m_byte[c] < b) ++c;
        return c;
    }
    // Index of the character whose UTF-16 start is at unit u.
    int charAtUnit(int u) const {
        for (int c = 0; c <= chars(); ++c)
            if (m_unit[c] >= u) return c;
        return chars();
    }
    // from and to are character indices, and the range is half-open.
    QString slice(int from, int to) const { return m_text.mid(m_unit[from], m_unit[to] - m_unit[from]); }

private:
    QString m_text;
    std::vector<int> m_unit;
    std::vector<int> m_byte;
};

// The first character of a text (a surrogate pair kept whole).
QString firstChar(const QString& text) { return text.isEmpty() ? QString() : text.left(unitsAt(text, 0)); }

// Negative counts give empty text.
QString blanks(int n) { return QString(qMax(0, n), u' '); }

// Search for find in text from character index `from`, matching whole characters only and
// comparing their Shift-JIS forms: the Linux look-alikes and the characters Shift-JIS holds in
// their place are the same bytes (〜 and ～ are both 81 60), so they match each other.
// Returns the character index of the match, or -1.
int findChars(const ByteForm& form, const QString& text, const QString& find, int from, Qt::CaseSensitivity cs) {
    // The codec's normalisation keeps every character at its place and length.
    const QString bytesOfText = tavro::sjis::normalize(text);
    const QString bytesOfFind = tavro::sjis::normalize(find);
    // The search starts at the first unit of character from, and the character index is mapped
    // back through form.
    int unit = form.unitStart(from);
    while (true) {
        const int at = bytesOfText.indexOf(bytesOfFind, unit, cs);
        if (at < 0) return -1;
        const int c = form.charAtUnit(at);
        if (form.unitStart(c) == at) return c;  // starts on a character
        unit = at + 1;                          // inside a surrogate pair: go on
    }
}

}  // namespace

namespace tavro {
// A negative n keeps no character and gives empty text.
QString headBytes(const QString& text, int n) {
    const ByteForm form(text);
    return form.slice(0, form.charsWithin(n));
}

QStringList wholeChars(const QString& text) {
    QStringList chars;
    for (qsizetype i = 0; i < text.size();) {
        const int units = unitsAt(text, i);
        chars << text.mid(i, units);
        i += units;
    }
    return chars;
}

// An unpaired surrogate counts as one character.
int charCount(const QString& text) {
    int n = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i)) ++n;
    return n;
}
}  // namespace tavro

// A null value counts as 0 bytes.
QVariant puf_CountBs_var(const QVariant& value) {
    if (isVarNull(value)) return 0;
    bool ok = false;
    const QString text = varText(value, &ok);
    if (!ok) return {};
    return tavro::sjis::byteLength(text);
}

// A null value, or a count that is not numeric, returns the value unchanged. A negative count
// gives an empty QVariant.
QVariant puf_HeadBs_var(const QVariant& value, const QVariant& n) {
    if (isVarNull(value) || !isNumeric(n)) return value;
    bool okCount = false, okText = false;
    const qint32 count = varToInt32(n, &okCount);
    const QString text = varText(value, &okText);
    if (!okCount || !okText || count < 0) return {};
    return tavro::headBytes(text, count);
}

// s is a 1-based byte position, and len = 0 takes the rest of the text. Take "aあい" with bytes 1,
// 2, 2. With s = 2 and len = 2, from is あ and endByte is 3, so the slice is "あ". With s = 3, from
// is い but no character ends by byte 4, and qMax keeps the slice empty.
QVariant puf_PartBs_var(const QVariant& value, const QVariant& start, const QVariant& length) {
    if (isVarNull(value)) return value;
    bool okStart = false, okLength = false, okText = false;
    const qint32 s = varToInt32(start, &okStart);
    const qint32 len = varToInt32(length, &okLength);
    const QString text = varText(value, &okText);
    if (!okStart || !okLength || !okText || isVarNull(start) || s <= 0 || len < 0) return {};
    const ByteForm form(text);
    const int from = form.firstCharFrom(s - 1);
    int to = form.chars();
    if (len > 0) {
        const qint64 endByte = qint64(s - 1) + len;
        to = from;
        while (to < form.chars() && form.byteStart(to + 1) <= endByte) ++to;
    }
    return form.slice(from, qMax(from, to));
}

// Searches from byte 1.
QVariant puf_FindBs_var(const QVariant& text, const QVariant& find) { return puf_FindBs_var(1, text, find); }

// Returns the 1-based byte position of the match, or 0. An empty find returns s unchanged, even
// past the end of the text. A compare of 1 ignores case.
QVariant puf_FindBs_var(const QVariant& start, const QVariant& text, const QVariant& find, const QVariant& compare) {
    if (isVarNull(start) || isVarNull(text) || isVarNull(find) || !isNumeric(start)) return 0;
    bool ok = false;
    const qint32 s = varToInt32(start, &ok);
    if (!ok || s <= 0) return 0;
    bool okText = false, okFind = false, okCompare = false;
    const QString t = varText(text, &okText);
    const QString f = varText(find, &okFind);
    const qint32 mode = varToInt32(compare, &okCompare);
    if (!okText || !okFind || !okCompare) return 0;
    if (f.isEmpty()) return s;
    const ByteForm form(t);
    const int from = form.firstCharFrom(s - 1);
    const int c = findChars(form, t, f, from, mode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? 0 : form.byteStart(c) + 1;
}

// A null value works as empty text. Below the width, mode 0 pads on the right, 1 on the left, and
// 2 centres with the odd blank on the left: d = 5 gives three blanks before and two after. Any
// other mode gives empty text. Text as long as the width or longer is cut at a character start and
// padded again: "あい" at width 3 becomes "あ" plus one blank.
QVariant puf_FitLenBs_var(const QVariant& value, qint16 width, const QVariant& mode) {
    bool ok = false;
    const QString text = isVarNull(value) ? QString() : varText(value, &ok);
    if (!isVarNull(value) && !ok) return {};
    bool okMode = false;
    const qint32 m = varToInt32(mode, &okMode);
    if (!okMode || width < 0) return {};
    const int a = tavro::sjis::byteLength(text);
    if (a < width) {
        const int d = width - a;
        switch (m) {
        case 0: return QString(text + blanks(d));
        case 1: return QString(blanks(d) + text);
        case 2: return QString(blanks(d - d / 2) + text + blanks(d / 2));
        default: return QStringLiteral("");
        }
    }
    const QString head = tavro::headBytes(text, width);
    return QString(head + blanks(width - tavro::sjis::byteLength(head)));
}

// A negative n is taken as 0. The results go to head and rest, and the return value is always
// empty.
QVariant puf_SplitBs_var(const QString& text, qint16 n, QString& head, QString& rest) {
    const ByteForm form(text);
    const int k = form.charsWithin(qMax<int>(0, n));
    head = form.slice(0, k);
    rest = form.slice(k, form.chars());
    return {};
}

// The byte form is rebuilt after each removal because indices shift. The search starts over from
// 0, so pieces that join into a new match are removed too: "aabb" without "ab" becomes "ab" and
// then "". A match has as many units as find, because normalising keeps lengths.
QVariant puf_RemoveAllBs_var(const QVariant& text, const QVariant& find) {
    if (isVarNull(text)) return text;
    bool ok = false, okFind = false;
    QString t = varText(text, &ok);
    const QString f = isVarNull(find) ? QString() : varText(find, &okFind);
    if (!ok || (!isVarNull(find) && !okFind)) return {};
    if (f.isEmpty()) return t;
    while (true) {
        const ByteForm form(t);
        const int c = findChars(form, t, f, 0, Qt::CaseSensitive);
        if (c < 0) break;
        t.remove(form.unitStart(c), f.size());
    }
    return t;
}

// The search resumes behind the inserted text, so a replacement that contains find is not replaced
// again.
QVariant puf_ReplaceAllBs_var(const QVariant& text, const QVariant& find, const QVariant& replacement) {
    if (isVarNull(text)) return text;
    bool ok = false, okFind = false, okRep = false;
    QString t = varText(text, &ok);
    const QString f = isVarNull(find) ? QString() : varText(find, &okFind);
    const QString r = varText(replacement, &okRep);
    if (!ok || (!isVarNull(find) && !okFind) || !okRep) return {};
    if (f.isEmpty()) return t;
    int fromUnit = 0;
    while (true) {
        const ByteForm form(t);
        const int c = findChars(form, t, f, form.charAtUnit(fromUnit), Qt::CaseSensitive);
        if (c < 0) break;
        const int at = form.unitStart(c);
        t.replace(at, f.size(), r);
        fromUnit = at + r.size();  // just behind the inserted text
    }
    return t;
}

int puf_ByteLen(const QString& text) { return tavro::sjis::byteLength(text); }

// The text is changed in place, and a copy is returned. n <= 0 clears it.
QString puf_FitBytes(QString& text, qint16 n) {
    if (n <= 0) {
        text.clear();
        return text;
    }
    const int len = puf_ByteLen(text);
    if (len < n) {
        text += blanks(n - len);
    } else if (len > n) {
        const QString head = tavro::headBytes(text, n);
        text = head + blanks(n - puf_ByteLen(head));
    }
    return text;
}

// Only ASCII spaces are trimmed. The return value is 0 in every case. Text already at or over the
// width is left trimmed, not cut. Mode 2 puts the odd blank on the right, unlike puf_FitLenBs_var:
// d = 5 gives two blanks before and three after. An unknown mode leaves the text as it was,
// untrimmed.
qint16 puf_AlignBytes(QString& text, qint16 width, qint16 mode) {
    QString trimmed = text;
    while (trimmed.startsWith(u' ')) trimmed.remove(0, 1);
    while (trimmed.endsWith(u' ')) trimmed.chop(1);
    const int len = puf_ByteLen(trimmed);
    if (width <= 0 || len >= width) {
        text = trimmed;
        return 0;
    }
    const int d = width - len;
    switch (mode) {
    case 0: text = trimmed + blanks(d); break;
    case 1: text = blanks(d) + trimmed; break;
    case 2: text = blanks(d / 2) + trimmed + blanks(d - d / 2); break;
    default: break;
    }
    return 0;
}

// n is a 1-based byte position, and position is a 1-based character index. kind is 0 for a
// single-byte character, 1 for the first byte of a double-byte one and 2 for its second byte. For
// "aあ", n = 2 gives position 2 and kind 1, and n = 3 gives kind 2. A byte past the end leaves both
// at 0.
void pus_BytePosToChar(const QString& text, qint16 n, qint16& position, qint16& kind) {
    position = 0;
    kind = 0;
    if (n <= 0) return;
    const ByteForm form(text);
    for (int c = 0; c < form.chars(); ++c) {
        const int first = form.byteStart(c) + 1;  // 1-based
        if (n < first + form.width(c)) {
            position = qint16(c + 1);
            kind = form.width(c) == 1 ? 0 : (n == first ? 1 : 2);
            return;
        }
    }
}

// Only the first character is examined, with a surrogate pair kept whole. Empty text throws.
bool puf_IsSingleByte(const QString& character) {
    if (character.isEmpty()) throw std::invalid_argument("puf_IsSingleByte: empty text");
    return tavro::sjis::byteLength(firstChar(character)) == 1;
}

bool puf_IsDoubleByte(const QString& character) {
    if (character.isEmpty()) throw std::invalid_argument("puf_IsDoubleByte: empty text");
    return tavro::sjis::byteLength(firstChar(character)) == 2;
}

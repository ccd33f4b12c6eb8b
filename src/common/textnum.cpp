/*
 * Implements the helpers declared in textnum.h. Most text functions first turn their text into
 * whole characters with wholeChars, so positions and counts are 1-based whole characters and a
 * surrogate pair is never split; the blank checks look at UTF-16 units, which is enough because
 * the blank is one unit. puf_CsvField combines the byte-position helpers with puf_DbValue_var to
 * read one field per call. Both file dialog functions go through runDialog, which asks the shared
 * handler when one is set and otherwise opens a QFileDialog. The kanji helpers map digits through
 * kKanjiDigits, whose index is the digit value, and add unit characters by place.
 */
#include "common/textnum.h"

#include "common/bytetext.h"
#include "common/vbvalue.h"
#include "platform/msgbox.h"

#include <QFileDialog>
#include <QFileInfo>

#include <limits>

using namespace tavro;

namespace {

// Only the half-width space counts; tabs and the full-width blank are kept by every trim below.
bool isBlankChar(QChar c) { return c == u' '; }

QString trimBlanks(const QString& text) {
    int from = 0, to = int(text.size());
    while (from < to && isBlankChar(text[from])) ++from;
    while (to > from && isBlankChar(text[to - 1])) --to;
    return text.mid(from, to - from);
}

// Pads the list with empty texts until index exists; entries past index are left as they were.
void putAt(QStringList& list, int index, const QString& value) {
    while (list.size() <= index) list.append(QString());
    list[index] = value;
}

// The first whole character of a text ("" for an empty text).
QString firstOf(const QString& text) {
    const QStringList chars = wholeChars(text);
    return chars.isEmpty() ? QString() : chars.first();
}

// The code of the first whole character of a text (a surrogate pair as its one code point).
int firstCode(const QString& text) {
    const QList<uint> codes = text.toUcs4();
    return codes.isEmpty() ? 0 : int(codes.first());
}

}  // namespace

// ---- Splitting and tokens ----

void pus_StrSplit(const QString& text, const QString& delimiter, QStringList& parts, qint16& count) {
    count = 0;
    int from = 0;
    // With an empty delimiter the loop is skipped, so the whole text lands in parts(0) with count
    // 0.
    if (!delimiter.isEmpty()) {
        int p = int(text.indexOf(delimiter, from));
        while (p >= 0) {
            putAt(parts, count, text.mid(from, p - from));
            ++count;
            // The search resumes after the whole delimiter, so overlapping matches are not
            // counted: "a,,b" with "," gives "a", "", "b" and count 2.
            from = p + int(delimiter.size());
            p = int(text.indexOf(delimiter, from));
        }
    }
    // The remainder after the last delimiter is always stored, even when empty: "a," gives "a", ""
    // and count 1.
    putAt(parts, count, text.mid(from));
}

void pus_StrSplitChars(const QString& text, QStringList& chars, qint16& count) {
    count = 0;
    const QStringList whole = wholeChars(text);
    // The early return leaves chars untouched, whereas a longer text replaces the whole list.
    if (whole.size() <= 1) return;
    chars = whole;
    count = qint16(whole.size());
    // The trailing empty element follows the characters: "ab" gives ["a", "b", ""] with count 2.
    chars.append(QString());
}

QString puf_GetToken(QString& text, const QString& delimiter) {
    // On either empty input the text is left unchanged.
    if (text.isEmpty() || delimiter.isEmpty()) return QString();
    const QString d = firstOf(delimiter);
    const QStringList chars = wholeChars(text);
    // Trace with ",,ab,cd" and ",": i skips to 2, p stops at 4, the token is "ab" and the text
    // becomes "cd". With no delimiter after the token the text becomes empty.
    int i = 0;
    while (i < chars.size() && chars[i] == d) ++i;
    int p = i;
    while (p < chars.size() && chars[p] != d) ++p;
    const QString token = chars.mid(i, p - i).join(QString());
    text = p < chars.size() ? chars.mid(p + 1).join(QString()) : QString();
    return token;
}

void pus_SplitTokens(const QString& text, const QString& delimiter, qint16 capacity, QStringList& tokens,
                     qint16& count) {
    count = 0;
    if (text.isEmpty() || delimiter.isEmpty()) return;
    const QString d = firstOf(delimiter);
    // Slots 1 to capacity are emptied before filling. With a capacity of 0 or less, nothing is
    // emptied and the loop breaks at once, leaving count 0.
    for (int k = 1; k <= capacity; ++k) putAt(tokens, k, QString());
    // SkipEmptyParts drops the empty runs between repeated delimiters: ";a;;b" gives tokens(1)
    // "a", tokens(2) "b" and count 2.
    for (const QString& run : text.split(d, Qt::SkipEmptyParts)) {
        if (count >= capacity) break;
        ++count;
        putAt(tokens, count, run);
    }
}

qint32 puf_CsvField(const QString& line, qint32 position, QVariant& field) {
    field = varNull();
    // Positions are 1-based here. The field runs from byte position + 1 for c − 1 − position
    // bytes, so with "ab,cd" and position 0, c is 3 and the field is the two bytes "ab".
    const qint32 c = puf_FindBs_var(position + 1, line, QStringLiteral(",")).toInt();
    if (c > 0) {
        const QString bytes = puf_PartBs_var(line, position + 1, c - 1 - position).toString();
        // A zero-length field (two commas in a row) becomes the empty text rather than Null.
        // Otherwise the "Null" kind turns a field of only blanks, which trims to "", into Null.
        if (c - 1 - position <= 0 || bytes.isEmpty()) field = QStringLiteral("");
        else field = puf_DbValue_var(trimBlanks(bytes), QStringLiteral("Null"));
    } else {
        // With no further comma the rest of the line is the field, and the returned c tells the
        // caller this was the last one.
        field = puf_DbValue_var(trimBlanks(puf_PartBs_var(line, position + 1).toString()), QStringLiteral("Null"));
    }
    return c;
}

// ---- Editing ----

QString puf_StrRemoveChar(const QString& text, const QString& ch) {
    // Comparison is by whole characters, so a surrogate-pair ch is removed as one unit.
    if (charCount(ch) != 1) return text;
    QString out;
    for (const QString& c : wholeChars(text))
        if (c != ch) out += c;
    return out;
}

QString puf_StrInsert(const QString& text, qint16 position, const QString& ins) {
    // A position below 1 acts as 1, and one past the end appends: "abc", 2, "X" gives "aXbc".
    const int p = qMax<int>(1, position);
    const QStringList chars = wholeChars(text);
    return chars.mid(0, p - 1).join(QString()) + ins + chars.mid(p - 1).join(QString());
}

QString puf_StrDelete(const QString& text, qint16 position, qint16 count) {
    const int p = qMax<int>(1, position);
    const QStringList chars = wholeChars(text);
    // "abcde", 2, 2 keeps "a" and then the characters from the fourth: "ade". A negative count
    // deletes nothing.
    return chars.mid(0, p - 1).join(QString()) + chars.mid(p - 1 + qMax<int>(0, count)).join(QString());
}

qint16 puf_StrReplaceN(QString& text, const QString& find, const QString& replacement, qint16 limit) {
    if (find.isEmpty()) return 0;
    const int max = limit <= 0 ? 999 : limit;
    qint16 made = 0;
    int from = 0;
    while (made < max) {
        const int p = int(text.indexOf(find, from));
        if (p < 0) break;
        text.replace(p, find.size(), replacement);
        // The search resumes after the inserted text. Replacing "a" by "aa" in "aa" with limit 0
        // makes two replacements, giving "aaaa", instead of looping until 999.
        from = p + int(replacement.size());
        ++made;
    }
    return made;
}

qint16 puf_StrCount(const QString& text, const QString& find) {
    if (find.isEmpty()) return 0;
    qint16 n = 0;
    // The count stops at the qint16 maximum. Searching from the end of each match keeps matches
    // apart: "aa" occurs once in "aaa".
    for (qsizetype p = text.indexOf(find); p >= 0 && n < std::numeric_limits<qint16>::max();
         p = text.indexOf(find, p + find.size()))
        ++n;
    return n;
}

QString puf_TrimNull(const QString& text) {
    QString out = text;
    // NULs go first, so blanks that stood before a trailing NUL are trimmed too: "ab \0" gives
    // "ab".
    out.remove(QChar(u'\0'));
    return trimBlanks(out);
}

QString puf_TrimSpace(const QString& text, qint16 mode) {
    switch (mode) {
    case 2: return trimBlanks(text);
    case 3: {
        int i = 0;
        while (i < text.size() && isBlankChar(text[i])) ++i;
        return text.mid(i);
    }
    case 4: {
        int n = int(text.size());
        while (n > 0 && isBlankChar(text[n - 1])) --n;
        return text.left(n);
    }
    case 1: {
        QString out;
        for (QChar c : text)
            if (!(isBlankChar(c) && out.endsWith(u' '))) out += c;
        return out;
    }
    default: {
        QString out = text;
        out.remove(u' ');
        return out;
    }
    }
}

namespace {
bool isBlankText(const QString& c) { return c == u" "; }
}  // namespace

QString puf_FirstNonBlank(const QString& text, qint16* position) {
    const QStringList chars = wholeChars(text);
    for (int i = 0; i < chars.size(); ++i) {
        if (!isBlankText(chars[i])) {
            if (position) *position = qint16(i + 1);
            return chars[i];
        }
    }
    if (position) *position = 0;
    return QStringLiteral("");
}

QString puf_LastNonBlank(const QString& text, qint16* position) {
    const QStringList chars = wholeChars(text);
    for (int i = int(chars.size()) - 1; i >= 0; --i) {
        if (!isBlankText(chars[i])) {
            if (position) *position = qint16(i + 1);
            return chars[i];
        }
    }
    if (position) *position = 0;
    return QStringLiteral("");
}

QString puf_WordAt(const QString& text, qint32 position) {
    const QStringList chars = wholeChars(text);
    // Position 0, a position past the end, or a blank at the position returns "" before any index
    // is read.
    if (position <= 0 || position > chars.size() || isBlankText(chars[position - 1])) return QStringLiteral("");
    // The run grows left and right until a blank or an end: "ab cd ef" at position 4 gives "cd".
    int from = position - 1, to = position - 1;
    while (from > 0 && !isBlankText(chars[from - 1])) --from;
    while (to + 1 < chars.size() && !isBlankText(chars[to + 1])) ++to;
    return chars.mid(from, to - from + 1).join(QString());
}

// ---- Character classes ----

namespace {

// The code a class test looks at: a 16-bit number, or the first character of a non-empty text.
bool classCode(const QVariant& value, int& code) {
    // Only a qint16 is read as a code; a 32-bit number falls through and is rejected unless it is
    // text.
    if (value.typeId() == QMetaType::Short) {
        code = value.value<qint16>();
        return true;
    }
    if (isVarText(value) && !value.toString().isEmpty()) {
        code = firstCode(value.toString());
        return true;
    }
    return false;
}

// ASCII codes only, so full-width letters and digits are outside these classes.
bool alphaCode(int c) { return (c >= 65 && c <= 90) || (c >= 97 && c <= 122); }
bool digitCode(int c) { return c >= 48 && c <= 57; }

bool allOf(const QString& text, bool (*test)(int)) {
    // Tests every code point; an empty text passes the loop and gives true.
    for (uint c : text.toUcs4())
        if (!test(int(c))) return false;
    return true;
}

}  // namespace

bool puf_IsAlpha(const QVariant& value) {
    int c = 0;
    return classCode(value, c) && alphaCode(c);
}

bool puf_IsDigit(const QVariant& value) {
    int c = 0;
    return classCode(value, c) && digitCode(c);
}

bool puf_IsAlnum(const QVariant& value) { return puf_IsAlpha(value) || puf_IsDigit(value); }

bool puf_IsAllDigits(const QString& text) { return allOf(text, digitCode); }

bool puf_IsNumChars(const QString& text) {
    return allOf(text, [](int c) { return digitCode(c) || c == u'+' || c == u'-' || c == u'.'; });
}

bool puf_IsAllAlpha(const QString& text) { return allOf(text, alphaCode); }

bool puf_IsCtrlChar(const QVariant& value) {
    if (isVarText(value) && value.toString().isEmpty()) return false;
    int c = 0;
    // A value that yields no code is tested as code 0, so it counts as a control character: a
    // 32-bit 65 gives true.
    if (!classCode(value, c)) c = 0;
    return c < 32 && c != 9 && c != 10 && c != 13;
}

// ---- Values and choices ----

QVariant puf_DbValue_var(const QVariant& value, const QString& kind) {
    const QString k = kind.toUpper();
    // Empty and the empty text are treated alike here; "STR" turns only Null into "", so an Empty
    // value stays Empty.
    const bool emptyText = isVarEmpty(value) || (isVarText(value) && value.toString().isEmpty());
    if (k == u"STR") return isVarNull(value) ? QVariant(QStringLiteral("")) : value;
    if (k == u"NULL") return emptyText ? varNull() : value;
    if (k == u"ZNULL") return (isNumeric(value) && varNumber(value) == 0.0) ? varNull() : value;
    if (k != u"NUM") return value;
    // This returns a 32-bit 0, not a Currency.
    if (isVarNull(value) || emptyText || !isNumeric(value)) return QVariant(0);
    bool ok = false;
    // If the value's text cannot be formed, the result is a default QVariant, which is the failure
    // result.
    const QString text = varText(value, &ok);
    if (!ok) return {};
    // The "." test comes before the Currency check, so a Currency whose text shows a fraction
    // comes back as a double. "1.5" gives 1.5, while "12" goes on to valCurrency and gives
    // Currency 12.
    if (text.contains(u'.')) return QVariant(varNumber(value));
    if (value.typeId() == qMetaTypeId<Currency>()) return value;
    // True becomes −1 and false becomes 0.
    if (value.typeId() == QMetaType::Bool) return QVariant::fromValue(Currency::fromYen(value.toBool() ? -1 : 0));
    bool fits = false;
    const Currency c = valCurrency(text, &fits);
    if (!fits) return {};  // beyond the fixed-point range: a failure, not a capped number
    return QVariant::fromValue(c);
}

namespace {
QVariant extremeOf(const QVariantList& values, double start, bool largest) {
    // The start value is the result when no element beats it, as a qint32: puf_MaxOf of a list
    // whose numbers are all below −9999999 returns −9999999.
    QVariant best = QVariant(qint32(start));
    double bestValue = start;
    for (const QVariant& v : values) {
        if (isVarEmpty(v) || !isNumeric(v)) continue;
        const double x = varNumber(v);
        // Strict comparison keeps the first of equal extremes, and the element is returned as it
        // was given, so puf_MaxOf of [3, "x", 7] returns the 7 from the list.
        if (largest ? x > bestValue : x < bestValue) {
            best = v;
            bestValue = x;
        }
    }
    return best;
}
}  // namespace

QVariant puf_MaxOf(const QVariantList& values) { return extremeOf(values, -9999999.0, true); }

QVariant puf_MinOf(const QVariantList& values) { return extremeOf(values, 9999999.0, false); }

void pus_Swap(QVariant& a, QVariant& b) {
    // Values of different kinds, or one valid and one not, are left as they were, with no error.
    if (a.typeId() == b.typeId() && a.isValid() == b.isValid()) a.swap(b);
}

qint32 puf_DirError(const QString& path) {
    if (path.contains(QChar(u'\0'))) return 52;
    // Each '/'-separated part longer than 255 UTF-8 bytes gives 52.
    for (const QString& part : path.split(u'/'))
        if (part.toUtf8().size() > 255) return 52;
    // The result of exists is discarded, so a path that passes the two checks above always returns
    // 0.
    QFileInfo(path).exists();  // the query itself; a missing file is no error
    return 0;
}

// ---- Dialogs ----

int puf_MsgYesNo(const QString& prompt, const QString& title) {
    return MsgBox(prompt, vbYesNo + vbExclamation, title);
}

int puf_MsgYesNoCancel(const QString& prompt, const QString& title) {
    return MsgBox(prompt, vbYesNoCancel + vbExclamation, title);
}

namespace {

// A function-local static, created on first use and shared by every FileDialogBox. An empty
// handler means the real dialog is shown.
FileDialogBox::Handler& dialogHandler() {
    static FileDialogBox::Handler handler;
    return handler;
}

// "desc|pattern|desc|pattern" → Qt's "desc (pattern);;desc (pattern)".
QString qtFilter(const QString& filter) {
    const QStringList items = filter.split(u'|');
    QStringList out;
    // Items are read in description/pattern pairs; an odd item left at the end is ignored.
    for (int i = 0; i + 1 < items.size(); i += 2) {
        QString patterns = items[i + 1];
        // "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)", and "*.*" becomes "*".
        patterns.replace(u';', u' ');
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        out << QStringLiteral("%1 (%2)").arg(items[i], patterns);
    }
    return out.join(QStringLiteral(";;"));
}

bool runDialog(FileDialogBox& box, bool save) {
    // A set handler replaces the dialog entirely, so the flags below are never applied to it.
    if (dialogHandler()) return dialogHandler()(box, save);
    QFileDialog dialog(nullptr, box.DialogTitle, QString(), qtFilter(box.Filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile
                            : ((box.Flags & 4096) ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    // 8194 has bit 2 set, so pus_SaveFileDialog keeps Qt's overwrite confirmation, while a Save
    // box without bit 2 turns it off.
    if (save && !(box.Flags & 2)) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!box.FileName.isEmpty()) dialog.selectFile(box.FileName);
    // On a cancel, FileName is left as it was; showFileDialog is what clears it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    box.FileName = dialog.selectedFiles().first();
    return true;
}

void showFileDialog(FileDialogBox& dialog, const QString& filter, int flags, bool save) {
    // Filter, Flags and CancelError are overwritten on each call, and a cancel leaves FileName
    // empty.
    dialog.Filter = filter.isEmpty() ? QStringLiteral("全てのﾌｧｲﾙ(*.*)|*.*") : filter;
    dialog.CancelError = true;
    dialog.Flags = flags;
    if (!(save ? dialog.ShowSave() : dialog.ShowOpen())) dialog.FileName.clear();
}

}  // namespace

bool FileDialogBox::ShowOpen() { return runDialog(*this, false); }
bool FileDialogBox::ShowSave() { return runDialog(*this, true); }
void FileDialogBox::setHandler(Handler handler) { dialogHandler() = std::move(handler); }

void pus_OpenFileDialog(FileDialogBox& dialog, const QString& filter) { showFileDialog(dialog, filter, 4096, false); }

void pus_SaveFileDialog(FileDialogBox& dialog, const QString& filter) { showFileDialog(dialog, filter, 8194, true); }

// ---- Kanji numerals ----

namespace {

// The index of each character equals its digit value, with ○ at 0.
const QString kKanjiDigits = QStringLiteral("○一二三四五六七八九");

// The value of a half- or full-width digit, or -1.
int digitValue(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'０' && c <= u'９') return c.unicode() - u'０';
    return -1;
}

// The value of a kanji digit (○ included) or a full-width digit, or -1 (the reverse direction).
int kanjiDigitValue(QChar c) {
    // Half-width digits are not read here, so puf_KanjiToDigits copies them through unchanged.
    const int k = int(kKanjiDigits.indexOf(c));
    if (k >= 0) return k;
    if (c >= u'０' && c <= u'９') return c.unicode() - u'０';
    return -1;
}

// These are the units that take an implied 1 when nothing stands before them; 万 is not one of
// them.
bool isUnitBefore(QChar c) { return c == u'千' || c == u'百' || c == u'十'; }

// With full set, the unit's own value is returned ("十" → "10"). Otherwise only the zeros that
// follow a digit are returned ("二千" ends in "000", giving "2000").
QString unitValue(QChar c, bool full) {
    if (c == u'万') return full ? QStringLiteral("10000") : QStringLiteral("0000");
    if (c == u'千') return full ? QStringLiteral("1000") : QStringLiteral("000");
    if (c == u'百') return full ? QStringLiteral("100") : QStringLiteral("00");
    if (c == u'十') return full ? QStringLiteral("10") : QStringLiteral("0");
    return QString();
}

}  // namespace

QString puf_DigitToKanji(const QString& ch) {
    if (ch.size() != 1) return ch;  // digits and dashes are single UTF-16 units
    const int d = digitValue(ch[0]);
    if (d >= 0) return QString(kKanjiDigits[d]);
    if (ch == u"-" || ch == u"ー" || ch == u"－") return QStringLiteral("│");
    return ch;
}

QString puf_KanjiDigits(const QString& text) {
    QString out;
    for (const QString& c : wholeChars(text)) out += puf_DigitToKanji(c);
    return out;
}

QString puf_KanjiNumber(const QString& text) {
    const QStringList chars = wholeChars(text);
    const int n = int(chars.size());
    if (n == 0 || n > 9) return QStringLiteral("");
    if (n == 1) return puf_DigitToKanji(text);
    // Indexed by place counted from the right. Place 5 is empty because 万 is added separately
    // below, places 6 to 8 repeat 十, 百 and 千 before 万, and place 9 is 億.
    static const QString units[] = {QString(), QString(), QStringLiteral("十"), QStringLiteral("百"),
                                    QStringLiteral("千"), QString(), QStringLiteral("十"),
                                    QStringLiteral("百"), QStringLiteral("千"), QStringLiteral("億")};
    auto digitAt = [&](int position) {  // position counted from the right, 1-based
        if (position > n) return 0;
        const QString& c = chars[n - position];
        // A character that is not a digit counts as 0 and writes nothing.
        return c.size() == 1 ? qMax(0, digitValue(c[0])) : 0;
    };
    QString out;
    for (int p = n; p >= 1; --p) {
        const int d = digitAt(p);
        if (d != 0) {
            // A 1 before 十, 百 or 千 is dropped only in numbers of up to four digits, and always
            // before 十万 and 百万. So "1000" gives "千", but "11000" gives "一万一千".
            const bool unitAlone = d == 1 && (((p >= 2 && p <= 4) && n <= 4) || p == 6 || p == 7);
            if (!unitAlone) out += kKanjiDigits[d];
            out += units[p];
        }
        // 万 is written once, at place 5, when any of places 5 to 8 is non-zero, so "100000000"
        // gives "一億" without 万.
        if (p == 5 && (digitAt(5) || digitAt(6) || digitAt(7) || digitAt(8))) out += u'万';
    }
    return out;
}

QString puf_ToKanjiNumber(const QString& text) {
    QString t = puf_TrimSpace(text, 0);
    // "05" loses its zero and gives "五"; only one zero is dropped, and an empty text gives ""
    // through puf_KanjiNumber.
    if (t.startsWith(u'0')) t.remove(0, 1);
    return t.size() == 1 ? puf_DigitToKanji(t) : puf_KanjiNumber(t);
}

QString puf_AddrToKanji(const QString& text) {
    const QStringList chars = wholeChars(text);
    // An empty text gives "", and a single character is mapped on its own.
    if (chars.size() <= 1) return text.isEmpty() ? QStringLiteral("") : puf_DigitToKanji(text);
    // Only digits form runs; dashes and other characters are copied unchanged, so "2-13-5" gives
    // "二", "-", "十三", "-", "五".
    auto isDigitChar = [](const QString& c) { return c.size() == 1 && digitValue(c[0]) >= 0; };
    QString out;
    int i = 0;
    while (i < chars.size()) {
        int j = i;
        while (j < chars.size() && isDigitChar(chars[j])) ++j;
        const int run = j - i;
        const QString digits = chars.mid(i, run).join(QString());
        if (run == 0) {
            out += chars[i++];
        } else if (run == 1 || run > 9) {
            // A single digit, or a run too long for a numeral with units, digit by digit.
            out += puf_KanjiDigits(digits);
            i = j;
        } else {
            out += puf_KanjiNumber(digits);
            i = j;
        }
    }
    return out;
}

QString puf_KanjiToDigits(const QString& text) {
    QString out;
    for (const QString& c : wholeChars(text)) {
        const int d = c.size() == 1 ? kanjiDigitValue(c[0]) : -1;
        out += d >= 0 ? QString::number(d) : c;
    }
    return out;
}

QString puf_KanjiNumToDigits(const QString& text) {
    // Characters outside the basic plane are none of the digits or units: they stand as NUL here.
    QString t;
    // Replacing non-BMP characters with NUL keeps one QChar per whole character, so t[i − 1] is
    // always the previous whole character.
    for (const QString& c : wholeChars(text)) t += c.size() == 1 ? c[0] : QChar(u'\0');
    if (t.size() == 1) {
        // A lone unit gives its full value ("十" → "10"), a lone digit gives its number, and
        // anything else gives "".
        const QString unit = unitValue(t[0], true);
        if (!unit.isEmpty()) return unit;
        const int d = kanjiDigitValue(t[0]);
        return d >= 0 ? QString::number(d) : QStringLiteral("");
    }
    QString out;
    const int n = int(t.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = t[i];
        const int d = kanjiDigitValue(c);
        if (d >= 0) {
            out += QString::number(d);
        } else if (i == 0) {
            // A leading 十, 百 or 千 implies a 1: "十五" gives "15".
            if (isUnitBefore(c)) out += u'1';
        } else if (i < n - 1) {
            if (isUnitBefore(t[i - 1])) out += u'1';
        } else {
            // A final unit right after another unit adds its full value ("百十" gives "1" then "10",
            // so "110"). After a digit it adds only zeros ("三万五千" gives "35000"). A final
            // character that is not a unit adds nothing.
            out += unitValue(c, isUnitBefore(t[i - 1]));
        }
    }
    return out;
}

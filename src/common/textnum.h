#pragma once
// Small text and value operations: splitting texts into parts and tokens, editing, blanks and
// NUL characters, character classes, normalising values read from files or the database, the
// largest and smallest of a list, Yes/No message boxes, file dialogs, and kanji numerals for
// vertically printed addresses (and back).
//
// Texts are compared character by character unless said otherwise. Characters, positions and
// counts are whole characters: one outside the basic plane (𠮷, a surrogate pair) is one
// character and is never split into halves. A blank is the half-width " "; the full-width blank
// is an ordinary character here. Values of any kind: common/vbvalue.h.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

#include <functional>

// ---- Splitting and tokens ----

// Splits text at every delimiter: parts(0) is the text before the first one, parts(count) the
// rest after the last one; count = number of delimiters. parts grows to hold count + 1 entries
// (entries beyond are kept). An empty delimiter splits nothing.
void pus_StrSplit(const QString& text, const QString& delimiter, QStringList& parts, qint16& count);
// One character per element from index 0, with one empty element after the last; count = the
// number of characters. A text of one character, or an empty text, gives count 0 and leaves
// chars as it was.
void pus_StrSplitChars(const QString& text, QStringList& chars, qint16& count);
// The next token of text up to the delimiter (only its first character counts), after skipping
// leading delimiters; text loses the token and the delimiter after it.
QString puf_GetToken(QString& text, const QString& delimiter);
// The runs of non-delimiter characters into tokens(1..count), at most capacity of them;
// tokens(1..capacity) are emptied first (tokens(0) is not used).
void pus_SplitTokens(const QString& text, const QString& delimiter, qint16 capacity, QStringList& tokens,
                     qint16& count);
// The field of a comma-separated line after byte position; field receives it (trimmed, blanks
// only → Null, two commas in a row → the empty text). Returns the byte position of the comma
// after the field, 0 at the last field. Read a line from position 0, passing each result back.
qint32 puf_CsvField(const QString& line, qint32 position, QVariant& field);

// ---- Editing ----

// The text without any occurrence of the one character ch (a longer or empty ch removes nothing).
QString puf_StrRemoveChar(const QString& text, const QString& ch);
// The first position − 1 characters, ins, then the rest from position.
QString puf_StrInsert(const QString& text, qint16 position, const QString& ins);
// The first position − 1 characters followed by the characters from position + count.
QString puf_StrDelete(const QString& text, qint16 position, qint16 count);
// Replaces at most limit (0 or less: 999) occurrences of find, left to right, never searching
// an inserted replacement again; returns the number made.
qint16 puf_StrReplaceN(QString& text, const QString& find, const QString& replacement, qint16 limit);
// Number of non-overlapping occurrences from the left; 0 for an empty find.
qint16 puf_StrCount(const QString& text, const QString& find);
// The text without NUL characters, trimmed of blanks on both sides.
QString puf_TrimNull(const QString& text);
// mode 2: blanks trimmed on both sides, 3 on the left, 4 on the right, 1 every run of blanks
// shortened to one blank, any other mode every blank removed.
QString puf_TrimSpace(const QString& text, qint16 mode);
// The first / last character that is not a blank and its 1-based position; "" and 0 for none.
QString puf_FirstNonBlank(const QString& text, qint16* position = nullptr);
QString puf_LastNonBlank(const QString& text, qint16* position = nullptr);
// The run of non-blank characters that holds the character at position; "" when position is 0
// or less, beyond the text, or on a blank.
QString puf_WordAt(const QString& text, qint32 position);

// ---- Character classes ----

// A 16-bit whole number (qint16) in the class, or a non-empty text whose first character is;
// any other kind of value (a 32-bit number included) gives false.
bool puf_IsAlpha(const QVariant& value);  // A to Z, a to z
bool puf_IsDigit(const QVariant& value);  // 0 to 9
bool puf_IsAlnum(const QVariant& value);
bool puf_IsAllDigits(const QString& text);  // "1234567890" only ("" gives true)
bool puf_IsNumChars(const QString& text);   // "1234567890+-." only ("" gives true)
bool puf_IsAllAlpha(const QString& text);   // A to Z, a to z only ("" gives true)
// The code (a 16-bit number, or the first character of a text) is below 32 and not a tab, line
// feed or carriage return; an empty text gives false, a value of any other kind true.
bool puf_IsCtrlChar(const QVariant& value);

// ---- Values and choices ----

// The value normalised by kind (compared in upper case): "STR" Null → ""; "NUM" Null, "" and
// non-numbers → 0, a number without "." in its text → Currency, with "." → double; "NULL" "" →
// Null; "ZNULL" a numeric 0 → Null; other kinds unchanged. A failure gives Empty.
QVariant puf_DbValue_var(const QVariant& value, const QString& kind);
// The largest / smallest numeric element, starting from −9999999 / 9999999.
QVariant puf_MaxOf(const QVariantList& values);
QVariant puf_MinOf(const QVariantList& values);
// Exchanges a and b when both are of the same kind.
void pus_Swap(QVariant& a, QVariant& b);
// 0 when a directory query for the path can be made (a missing file is no error), else the
// error number (52: bad file name).
qint32 puf_DirError(const QString& path);

// ---- Dialogs ----

// Yes/No (style 52) and Yes/No/Cancel (style 51) boxes with the warning icon; an empty title
// means the application title. Return 6 Yes, 7 No, 2 Cancel.
int puf_MsgYesNo(const QString& prompt, const QString& title = {});
int puf_MsgYesNoCancel(const QString& prompt, const QString& title = {});

// A file dialog as the classic common dialog offered it. Filter is "description|pattern|..."
// ("全てのﾌｧｲﾙ(*.*)|*.*"); Flags 4096: the file must exist; 8194: confirm creating and
// overwriting. ShowOpen/ShowSave return false when the user cancels.
struct FileDialogBox {
    QString Filter;
    bool CancelError = false;
    int Flags = 0;
    QString FileName;
    QString DialogTitle;

    bool ShowOpen();
    bool ShowSave();

    // Tests answer instead of the screen: the handler gets the box and whether it is the Save
    // box, sets FileName and returns false for a cancel.
    using Handler = std::function<bool(FileDialogBox&, bool save)>;
    static void setHandler(Handler handler);
};
// Show the Open / Save box with the filter (empty: all files); a cancel leaves FileName empty.
void pus_OpenFileDialog(FileDialogBox& dialog, const QString& filter);
void pus_SaveFileDialog(FileDialogBox& dialog, const QString& filter);

// ---- Kanji numerals for vertical printing ----

// "1"/"１" → "一" … "9"/"９" → "九", "0"/"０" → "○", "-"/"ー"/"－" → "│"; anything else unchanged.
QString puf_DigitToKanji(const QString& ch);
// Every character mapped by puf_DigitToKanji (addresses and postal codes printed vertically).
QString puf_KanjiDigits(const QString& text);
// A text of one to nine digits as a kanji numeral with units (十, 百, 千, 万, 億): "1234567" →
// "百二十三万四千五百六十七"; "" for an empty text or more than nine characters.
QString puf_KanjiNumber(const QString& digits);
// A number text as a kanji numeral (blanks removed, one leading "0" dropped).
QString puf_ToKanjiNumber(const QString& text);
// An address with its digit runs as kanji numerals ("2-13-5" → "二-十三-五").
QString puf_AddrToKanji(const QString& text);
// Kanji digits (一 … 九, ○) and full-width digits back to half-width digits.
QString puf_KanjiToDigits(const QString& text);
// A kanji numeral with units back to digits ("二千三百四十五" → "2345", "三万五千" → "35000").
QString puf_KanjiNumToDigits(const QString& text);

#pragma once
// Texts measured in Shift-JIS bytes: a half-width character (ASCII, half-width katakana) is one
// byte, every other character two (a character that Shift-JIS cannot hold counts as the two
// bytes of the 〓 that files get in its place). Byte positions count from 1.
//
// No operation here ever cuts a double-byte character in half, and searching, removing and
// replacing match only whole characters: the second byte of a double-byte character is never
// taken for a character of its own (the second byte of 表 is the byte of "\"). Characters match
// by their Shift-JIS bytes: a Linux look-alike matches the character Shift-JIS holds in its
// place (〜 and ～, − and －).
//
// The _var operations take and return values of any kind (see common/vbvalue.h for Null and
// Empty); a number is measured in its text form. They never throw: a failure inside one gives
// Empty (puf_FindBs_var: 0).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

// Byte length of the value; Null gives 0.
QVariant puf_CountBs_var(const QVariant& value);
// The first n bytes of the value (a double-byte character that does not fit whole is left
// out). A Null value, or an n that is not numeric, gives the value unchanged.
QVariant puf_HeadBs_var(const QVariant& value, const QVariant& n);
// The bytes from byte position start on, length bytes (missing or 0: to the end); only whole
// characters inside that range are taken. Null gives Null; start 0 or less, or a negative
// length, gives Empty.
QVariant puf_PartBs_var(const QVariant& value, const QVariant& start, const QVariant& length = QVariant());
// Byte position of find in text from byte 1, binary comparison; 0 when absent or either is Null.
QVariant puf_FindBs_var(const QVariant& text, const QVariant& find);
// Byte position of find in text at or after byte start; compare 0 (or missing) binary, 1 text
// (case-insensitive). 0 when start is not numeric or 0 or less, or text or find is Null. An empty
// find is found at start.
QVariant puf_FindBs_var(const QVariant& start, const QVariant& text, const QVariant& find,
                        const QVariant& compare = QVariant());
// A text of exactly width bytes: shorter values padded with blanks (mode 0 on the right, 1 on
// the left, 2 on both sides with the odd blank on the left, any other mode: the empty text);
// longer values cut to width bytes, a half double-byte character at the cut replaced by a blank.
QVariant puf_FitLenBs_var(const QVariant& value, qint16 width, const QVariant& mode = 0);
// head = at most n bytes of the text, rest = the remainder (a double-byte character at the cut
// goes whole to rest). The result carries nothing (Empty).
QVariant puf_SplitBs_var(const QString& text, qint16 n, QString& head, QString& rest);
// The text with every occurrence of find removed, repeated until none is left.
QVariant puf_RemoveAllBs_var(const QVariant& text, const QVariant& find);
// The text with every occurrence of find replaced; the inserted text is not searched again.
QVariant puf_ReplaceAllBs_var(const QVariant& text, const QVariant& find, const QVariant& replacement);

// Byte length of a text.
int puf_ByteLen(const QString& text);
// The text cut or padded on the right to exactly n bytes (n 0 or less: the empty text); the
// text argument receives the result too.
QString puf_FitBytes(QString& text, qint16 n);
// Trims blanks, then pads to width bytes: mode 0 left-aligned, 1 right-aligned, 2 centred with
// the odd blank on the right. A text of width bytes or more, or a width of 0 or less, is only
// trimmed; any other mode leaves the text as it was. Always returns 0.
qint16 puf_AlignBytes(QString& text, qint16 width, qint16 mode);
// The character that holds byte n: its position (1-based, in characters) and kind 0 (one-byte
// character), 1 (first byte of a double-byte character) or 2 (second byte). Beyond the text, or
// n 0 or less: position 0, kind 0.
void pus_BytePosToChar(const QString& text, qint16 n, qint16& position, qint16& kind);
// Whether the first character is a one-byte / a two-byte character. Throw std::invalid_argument
// for an empty text.
bool puf_IsSingleByte(const QString& character);
bool puf_IsDoubleByte(const QString& character);

namespace tavro {
// The longest head of whole characters of text that fits in n bytes.
QString headBytes(const QString& text, int n);
// The characters of a text, one element each; a character outside the basic plane (𠮷, written
// as a surrogate pair) is one character, never two halves.
QStringList wholeChars(const QString& text);
// The length of a text in whole characters.
int charCount(const QString& text);
}  // namespace tavro

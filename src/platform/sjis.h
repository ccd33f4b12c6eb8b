#pragma once
// Shift-JIS (code page 932): the byte form of every text file and of every width the system counts.
#include <QByteArray>
#include <QString>

namespace tavro::sjis {

// Replaces the Unicode look-alikes that Linux input produces with the characters CP932 holds
// (〜 U+301C → ～, − U+2212 → －, — U+2014 → ―, ¢ £ ¬ ‖ → ￠ ￡ ￢ ∥). Every character keeps its
// place: the text keeps its length.
QString normalize(const QString& text);

// True when every character (after normalize) has a CP932 form.
bool canEncode(const QString& text);

// CP932 bytes of the text (normalised first). A character CP932 cannot hold becomes the
// replacement (default 〓); ok is set false when that happened.
QByteArray encode(const QString& text, bool* ok = nullptr, QChar replacement = QChar(0x3013));
QString decode(const QByteArray& bytes);

// Byte length in CP932 (half-width katakana and ASCII count 1, other characters 2).
int byteLength(const QString& text);

// True for a byte that begins a double-byte character (0x81–0x9F, 0xE0–0xFC).
bool isLeadByte(unsigned char b);

}  // namespace tavro::sjis

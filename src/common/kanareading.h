#pragma once
// Readings from what the input method shows and from what the user types into the reading box:
// which pre-edit texts hold a reading, and the width a reading is stored in (half-width katakana,
// digits and Latin letters half-width).
#include <QString>

namespace tavro {

// The reading a pre-edit text spells, in reading width, or the empty text when it spells none:
// kana, marks and digits (half or full width), where a trailing romaji "n" still waiting for its
// syllable counts as ん (しょうてｎ is read ｼｮｳﾃﾝ). A pre-edit that still holds other romaji letters
// or kanji spells no reading (the input method is in the middle of a syllable, or has converted).
QString preeditReading(const QString& preedit);

// A text in the width readings are stored in: hiragana and full-width katakana become half-width
// katakana (a voiced letter becomes the letter and its mark), full-width digits, Latin letters,
// signs and the full-width blank become their half-width forms, 、。「」・ become ､｡｢｣･; every other
// character stays.
QString toReadingWidth(const QString& text);

// toReadingWidth without blanks and NUL characters (a pre-edit's reading as the input method
// reports it).
QString toHalfWidthKatakana(const QString& text);

}  // namespace tavro

#pragma once
// The reading of an input method's pre-edit text: whether it is kana only, and its half-width
// katakana form.
#include <QString>

namespace lumiroc {

// True when the text is not empty and every character is hiragana, katakana (full or half width)
// or a long-vowel / voicing mark. Pre-edits that still hold romaji letters or kanji are not.
bool isAllKana(const QString& text);

// Hiragana and full-width katakana turned into half-width katakana (voiced letters become the
// letter and its mark); half-width katakana stays; spaces are dropped.
QString toHalfWidthKatakana(const QString& text);

}  // namespace lumiroc

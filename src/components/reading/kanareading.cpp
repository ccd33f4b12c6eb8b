/*
 * Classifies pre-edit text as kana and rewrites hiragana and full-width katakana as half-width
 * katakana through one lookup table indexed by katakana code point.
 */
#include "components/reading/kanareading.h"

namespace lumiroc {

namespace {

// Half-width forms of U+30A1 (ァ) to U+30FA (ヺ), in code-point order.
constexpr const char16_t* kHalf[] = {
    u"ｧ",  u"ｱ",  u"ｨ",  u"ｲ",  u"ｩ",  u"ｳ",  u"ｪ",  u"ｴ",  u"ｫ",  u"ｵ",  u"ｶ",  u"ｶﾞ", u"ｷ",  u"ｷﾞ",
    u"ｸ",  u"ｸﾞ", u"ｹ",  u"ｹﾞ", u"ｺ",  u"ｺﾞ", u"ｻ",  u"ｻﾞ", u"ｼ",  u"ｼﾞ", u"ｽ",  u"ｽﾞ", u"ｾ",  u"ｾﾞ",
    u"ｿ",  u"ｿﾞ", u"ﾀ",  u"ﾀﾞ", u"ﾁ",  u"ﾁﾞ", u"ｯ",  u"ﾂ",  u"ﾂﾞ", u"ﾃ",  u"ﾃﾞ", u"ﾄ",  u"ﾄﾞ", u"ﾅ",
    u"ﾆ",  u"ﾇ",  u"ﾈ",  u"ﾉ",  u"ﾊ",  u"ﾊﾞ", u"ﾊﾟ", u"ﾋ",  u"ﾋﾞ", u"ﾋﾟ", u"ﾌ",  u"ﾌﾞ", u"ﾌﾟ", u"ﾍ",
    u"ﾍﾞ", u"ﾍﾟ", u"ﾎ",  u"ﾎﾞ", u"ﾎﾟ", u"ﾏ",  u"ﾐ",  u"ﾑ",  u"ﾒ",  u"ﾓ",  u"ｬ",  u"ﾔ",  u"ｭ",  u"ﾕ",
    u"ｮ",  u"ﾖ",  u"ﾗ",  u"ﾘ",  u"ﾙ",  u"ﾚ",  u"ﾛ",  u"ﾜ",  u"ﾜ",  u"ｲ",  u"ｴ",  u"ｦ",  u"ﾝ",  u"ｳﾞ",
    u"ｶ",  u"ｹ",  u"ﾜﾞ", u"ｲﾞ", u"ｴﾞ", u"ｦﾞ",
};
// Keeps the table in step with the range isKatakana accepts, so every index c - 0x30A1 exists.
static_assert(sizeof(kHalf) / sizeof(kHalf[0]) == 0x30FA - 0x30A1 + 1);

bool isHiragana(char16_t c) { return c >= 0x3041 && c <= 0x3096; }
bool isKatakana(char16_t c) { return c >= 0x30A1 && c <= 0x30FA; }
bool isHalfKatakana(char16_t c) { return c >= 0xFF66 && c <= 0xFF9F; }
bool isMark(char16_t c) { return c == 0x30FC || c == 0x309B || c == 0x309C; }  // ー ゛ ゜

}  // namespace

bool isAllKana(const QString& text) {
    // Empty text is not kana, so a blank pre-edit never counts.
    if (text.isEmpty()) return false;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!isHiragana(c) && !isKatakana(c) && !isHalfKatakana(c) && !isMark(c)) return false;
    }
    return true;
}

QString toHalfWidthKatakana(const QString& text) {
    QString out;
    // Half-width katakana and any other character are copied as they are; ASCII space, ideographic
    // space and NUL are dropped.
    for (QChar ch : text) {
        char16_t c = ch.unicode();
        // Hiragana sits 0x60 below its katakana: あ 0x3042 becomes ア 0x30A2, index 1, giving ｱ; が
        // 0x304C becomes ガ at index 11, giving ｶﾞ.
        if (isHiragana(c)) c = static_cast<char16_t>(c + 0x60);
        if (isKatakana(c))
            out += QString::fromUtf16(kHalf[c - 0x30A1]);
        else if (c == 0x30FC)
            out += u'ｰ';
        else if (c == 0x309B)
            out += u'ﾞ';
        else if (c == 0x309C)
            out += u'ﾟ';
        else if (c != u' ' && c != 0x3000 && c != 0)
            out += ch;
    }
    return out;
}

}  // namespace lumiroc

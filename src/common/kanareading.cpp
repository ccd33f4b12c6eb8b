/*
 * Converts kana, marks and full-width signs into the half-width width that readings are stored in,
 * and decides whether an input-method pre-edit text spells a reading. preeditReading checks the
 * characters with the classifier helpers and then passes the text through toHalfWidthKatakana,
 * which is toReadingWidth with blanks and NUL characters removed.
 */
#include "common/kanareading.h"

namespace tavro {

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
// Each katakana from U+30A1 to U+30FA needs exactly one entry, so that the lookup kHalf[c -
// 0x30A1] in toReadingWidth stays inside the table.
static_assert(sizeof(kHalf) / sizeof(kHalf[0]) == 0x30FA - 0x30A1 + 1);

bool isHiragana(char16_t c) { return c >= 0x3041 && c <= 0x3096; }
bool isKatakana(char16_t c) { return c >= 0x30A1 && c <= 0x30FA; }
bool isHalfKatakana(char16_t c) { return c >= 0xFF66 && c <= 0xFF9F; }
bool isMark(char16_t c) { return c == 0x30FC || c == 0x309B || c == 0x309C; }  // ー ゛ ゜
bool isKana(char16_t c) { return isHiragana(c) || isKatakana(c) || isHalfKatakana(c) || isMark(c); }
bool isDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９'); }
// A romaji n the input method still holds, half or full width.
bool isRomajiN(char16_t c) { return c == u'n' || c == u'ｎ' || c == u'N' || c == u'Ｎ'; }

}  // namespace

QString preeditReading(const QString& preedit) {
    QString t = preedit;
    // The n only becomes ん when it is alone or follows a kana. For しょうてｎ the ｎ follows て and is
    // read ん, while in "kn" the n stays as it is and the character check below then rejects the
    // text.
    if (!t.isEmpty() && isRomajiN(t.back().unicode()) && (t.size() == 1 || isKana(t[t.size() - 2].unicode())))
        t.back() = QChar(u'ん');
    for (QChar ch : t)
        if (!isKana(ch.unicode()) && !isDigit(ch.unicode())) return {};
    return toHalfWidthKatakana(t);
}

QString toReadingWidth(const QString& text) {
    QString out;
    for (QChar ch : text) {
        char16_t c = ch.unicode();
        // Hiragana U+3041 to U+3096 sit 0x60 below the matching katakana (あ U+3042 becomes ア
        // U+30A2), so the katakana branch then converts both kinds.
        if (isHiragana(c)) c = static_cast<char16_t>(c + 0x60);
        if (isKatakana(c))
            out += QString::fromUtf16(kHalf[c - 0x30A1]);
        else if (c >= 0xFF01 && c <= 0xFF5E)  // full-width ASCII
            out += QChar(static_cast<char16_t>(c - 0xFF01 + 0x21));
        else if (c == 0x3000)
            out += u' ';
        else {
            switch (c) {
            case 0x30FC: out += u'ｰ'; break;
            case 0x309B: out += u'ﾞ'; break;
            case 0x309C: out += u'ﾟ'; break;
            case 0x30FB: out += u'･'; break;
            case 0x3001: out += u'､'; break;
            case 0x3002: out += u'｡'; break;
            case 0x300C: out += u'｢'; break;
            case 0x300D: out += u'｣'; break;
            default: out += ch; break;
            }
        }
    }
    return out;
}

QString toHalfWidthKatakana(const QString& text) {
    QString out = toReadingWidth(text);
    // This also drops the blanks that toReadingWidth made from the full-width blank U+3000.
    out.remove(u' ');
    out.remove(QChar(u'\0'));
    return out;
}

}  // namespace tavro

/*
 * Tests the sjis functions. encode turns text into bytes, first normalising look-alike characters,
 * and reports through ok whether every character was found. canEncode, decode and byteLength cover
 * the same mapping, and isLeadByte tells whether a byte opens a two-byte pair.
 */
#include "platform/sjis.h"

#include <gtest/gtest.h>

using namespace tavro;

namespace {
QString u(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

TEST(Sjis, EncodesTheMicrosoftTable) {
    struct Case {
        const char* text;
        const char* hex;
    };
    const Case cases[] = {
        {"A1\\~", "41315c7e"},
        {"あ", "82a0"},
        {"ｱﾟ", "b1df"},          // half-width katakana: one byte each
        {"①", "8740"},           // NEC special row
        {"㈱", "878a"},
        {"～", "8160"},           // U+FF5E
        {"髙", "fbfc"},           // IBM extension
        {"﨑", "fab1"},
        {"ⅰ", "fa40"},
        {"∵", "81e6"},           // duplicates take the JIS row
        {"〜", "8160"},           // look-alikes are normalised first
        {"−", "817c"},
        {"—", "815c"},
        {"¢£¬‖", "8191819281ca8161"},
        {"〓", "81ac"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        // Each text is checked three ways: its bytes, the ok flag and canEncode, which must all
        // agree.
        EXPECT_EQ(sjis::encode(u(c.text), &ok).toHex(), QByteArray(c.hex)) << c.text;
        EXPECT_TRUE(ok) << c.text;
        EXPECT_TRUE(sjis::canEncode(u(c.text))) << c.text;
    }
}

// Each unencodable character becomes the same default two-byte mark, and ok is cleared. A third
// argument chooses the replacement character, and ok may be passed as nullptr.
TEST(Sjis, UnencodableCharactersAreReplacedAndReported) {
    bool ok = true;
    // An emoji (outside the BMP), a Latin letter with accent, and the yen sign.
    EXPECT_EQ(sjis::encode(u("a😀bé¥c"), &ok).toHex(), QByteArray("6181ac6281ac81ac63"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(sjis::canEncode(u("😀")));
    EXPECT_EQ(sjis::encode(u("é"), nullptr, QChar(u'?')), QByteArray("?"));
}

// The round trip holds for this text. Bytes shared by look-alike characters decode to a single
// chosen character, so that character is the one the test expects back.
TEST(Sjis, DecodesBackToTheSameText) {
    const QString text = u("ﾃﾞｰﾀ①㈱～髙﨑―－∥ abc\\");
    EXPECT_EQ(sjis::decode(sjis::encode(text)), text);
    EXPECT_EQ(sjis::decode(QByteArray::fromHex("8160")), u("～"));
}

// byteLength counts without encoding, and it agrees with encode's size even for unencodable
// characters, which count as the two bytes of the mark. Voiced half-width kana are two characters
// of one byte each.
TEST(Sjis, ByteLengthMatchesTheEncodedForm) {
    struct Case {
        const char* text;
        int bytes;
    };
    const Case cases[] = {
        {"", 0},        {"abc", 3},     {"ｶﾞｷﾞ", 4},   {"あいう", 6},
        {"aあｱ", 4},    {"〜−", 4},     {"①㈱", 4},    {"😀", 2},
        {"é", 2},       {"髙橋", 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sjis::byteLength(u(c.text)), c.bytes) << c.text;
        EXPECT_EQ(sjis::encode(u(c.text)).size(), c.bytes) << c.text;
    }
}

// The bounds are checked from both sides: 0x81–0x9F and 0xE0–0xFC are lead bytes, while 0x80,
// 0xA0–0xDF, 0xFD and ASCII are not.
TEST(Sjis, LeadBytes) {
    EXPECT_TRUE(sjis::isLeadByte(0x81));
    EXPECT_TRUE(sjis::isLeadByte(0x9F));
    EXPECT_TRUE(sjis::isLeadByte(0xE0));
    EXPECT_TRUE(sjis::isLeadByte(0xFC));
    EXPECT_FALSE(sjis::isLeadByte(0x80));
    EXPECT_FALSE(sjis::isLeadByte(0xA0));
    EXPECT_FALSE(sjis::isLeadByte(0xB1));  // half-width ｱ
    EXPECT_FALSE(sjis::isLeadByte(0xDF));
    EXPECT_FALSE(sjis::isLeadByte(0xFD));
    EXPECT_FALSE(sjis::isLeadByte('A'));
}

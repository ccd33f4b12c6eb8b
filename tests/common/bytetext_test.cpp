#include "common/bytetext.h"
#include "common/vbvalue.h"

#include <gtest/gtest.h>

#include <stdexcept>

using tavro::varNull;

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(ByteText, WidthsCountShiftJisBytes) {
    struct Case {
        const char* text;
        int bytes;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"ｱｲｳ", 3},        // half-width katakana: one byte each
        {"ｶﾞ", 2},         // voiced mark is a character of its own
        {"あいう", 6},
        {"ＡＢ", 4},       // full-width letters
        {"aあｱ表", 6},
        {"〜", 2},         // Linux look-alike of ～
    };
    for (const auto& c : cases) {
        EXPECT_EQ(puf_ByteLen(q(c.text)), c.bytes) << c.text;
        EXPECT_EQ(puf_CountBs_var(q(c.text)).toInt(), c.bytes) << c.text;
    }
    EXPECT_EQ(puf_CountBs_var(varNull()).toInt(), 0);
    EXPECT_EQ(puf_CountBs_var(12345).toInt(), 5);  // a number is measured in its text form
}

TEST(ByteText, FitLenPadsAlignsAndNeverSplitsACharacter) {
    struct Case {
        const char* value;
        int width;
        int mode;
        const char* expected;
    } cases[] = {
        {"あいう", 5, 0, "あい "},  // the cut would halve う: one blank instead
        {"あいう", 4, 0, "あい"},
        {"ab", 5, 0, "ab   "},
        {"ab", 5, 1, "   ab"},
        {"ab", 5, 2, "  ab "},     // odd blank on the left
        {"ab", 6, 2, "  ab  "},
        {"ab", 5, 3, ""},          // unknown mode, shorter value: empty
        {"abcdef", 3, 3, "abc"},   // unknown mode still cuts
        {"ｱｲｳｴｵ", 3, 0, "ｱｲｳ"},
        {"aあｱ", 2, 0, "a "},
    };
    for (const auto& c : cases) {
        const QString got = puf_FitLenBs_var(q(c.value), c.width, c.mode).toString();
        EXPECT_EQ(got, q(c.expected)) << c.value << " " << c.width << " " << c.mode;
        if (c.mode <= 2) EXPECT_EQ(puf_ByteLen(got), c.width) << c.value;
    }
    EXPECT_EQ(puf_FitLenBs_var(varNull(), 3).toString(), q("   "));
    EXPECT_FALSE(puf_FitLenBs_var(q("x"), 3, q("abc")).isValid());  // failure: Empty
}

TEST(ByteText, SplitKeepsADoubleByteCharacterWhole) {
    struct Case {
        const char* text;
        int n;
        const char* head;
        const char* rest;
    } cases[] = {
        {"東京都港区", 5, "東京", "都港区"},
        {"東京都港区", 6, "東京都", "港区"},
        {"東京都港区", 0, "", "東京都港区"},
        {"東京", 10, "東京", ""},
        {"1丁目ｱﾊﾟｰﾄ", 4, "1丁", "目ｱﾊﾟｰﾄ"},
    };
    for (const auto& c : cases) {
        QString head = q("old"), rest = q("old");
        puf_SplitBs_var(q(c.text), c.n, head, rest);
        EXPECT_EQ(head, q(c.head)) << c.text << " " << c.n;
        EXPECT_EQ(rest, q(c.rest)) << c.text << " " << c.n;
    }
}

TEST(ByteText, HeadAndPartCutOnCharacterBoundaries) {
    EXPECT_EQ(puf_HeadBs_var(q("あいう"), 3).toString(), q("あ"));
    EXPECT_EQ(puf_HeadBs_var(q("aあ"), 2).toString(), q("a"));
    EXPECT_TRUE(tavro::isVarNull(puf_HeadBs_var(varNull(), 3)));
    EXPECT_EQ(puf_HeadBs_var(123, q("x")).toInt(), 123);  // n not numeric: value unchanged

    EXPECT_EQ(puf_PartBs_var(q("aあいb"), 2, 4).toString(), q("あい"));
    EXPECT_EQ(puf_PartBs_var(q("aあいb"), 4).toString(), q("いb"));   // from the middle of あ
    EXPECT_EQ(puf_PartBs_var(q("aあいb"), 2, 3).toString(), q("あ"));  // い does not fit whole
    EXPECT_TRUE(tavro::isVarNull(puf_PartBs_var(varNull(), 1)));
    EXPECT_FALSE(puf_PartBs_var(q("abc"), 0).isValid());
    EXPECT_FALSE(puf_PartBs_var(q("abc"), 1, -1).isValid());
}

// The second byte of 表 (0x95 0x5C) is the byte of "\": a byte-wise search would find "\" inside it.
TEST(ByteText, SearchRemoveAndReplaceMatchWholeCharactersOnly) {
    EXPECT_EQ(puf_FindBs_var(q("表示"), q("\\")).toInt(), 0);
    EXPECT_EQ(puf_FindBs_var(q("表\\"), q("\\")).toInt(), 3);
    EXPECT_EQ(puf_FindBs_var(q("ab表cd"), q("cd")).toInt(), 5);
    EXPECT_EQ(puf_FindBs_var(q("ソ\\"), q("\\")).toInt(), 3);  // ソ ends in 0x5C too

    EXPECT_EQ(puf_RemoveAllBs_var(q("表\\示"), q("\\")).toString(), q("表示"));
    EXPECT_EQ(puf_ReplaceAllBs_var(q("C:\\表\\"), q("\\"), q("/")).toString(), q("C:/表/"));

    // Four-argument form: start byte and comparison.
    EXPECT_EQ(puf_FindBs_var(3, q("abあab"), q("ab")).toInt(), 5);
    EXPECT_EQ(puf_FindBs_var(4, q("abあab"), q("ab")).toInt(), 5);  // start inside あ
    EXPECT_EQ(puf_FindBs_var(1, q("xAB"), q("ab"), 1).toInt(), 2);
    EXPECT_EQ(puf_FindBs_var(1, q("xAB"), q("ab"), 0).toInt(), 0);
    EXPECT_EQ(puf_FindBs_var(0, q("ab"), q("a")).toInt(), 0);
    EXPECT_EQ(puf_FindBs_var(q("x"), q("ab"), q("a")).toInt(), 0);
    EXPECT_EQ(puf_FindBs_var(varNull(), q("a")).toInt(), 0);
    EXPECT_EQ(puf_FindBs_var(2, q("abc"), q("")).toInt(), 2);  // empty find: at start
}

// A Linux look-alike and the character Shift-JIS holds in its place are the same bytes (〜 U+301C
// and ～ U+FF5E are both 81 60, − U+2212 and － U+FF0D both 81 7C): they match each other either
// way round, and what is not matched keeps the character as typed.
TEST(ByteText, LookAlikesMatchByTheirShiftJisBytes) {
    EXPECT_EQ(puf_ReplaceAllBs_var(q("1〜2"), q("～"), q("-")).toString(), q("1-2"));
    EXPECT_EQ(puf_ReplaceAllBs_var(q("1～2〜3"), q("〜"), q("から")).toString(), q("1から2から3"));
    EXPECT_EQ(puf_RemoveAllBs_var(q("A−B－C"), q("－")).toString(), q("ABC"));
    EXPECT_EQ(puf_FindBs_var(q("ab〜"), q("～")).toInt(), 3);
    EXPECT_EQ(puf_FindBs_var(2, q("x—y"), q("―"), 1).toInt(), 2);
    EXPECT_EQ(puf_ReplaceAllBs_var(q("〜‖〜"), q("∥"), q("|")).toString(), q("〜|〜"));
    EXPECT_EQ(puf_FindBs_var(q("〜"), q("-")).toInt(), 0);  // a different character stays different
}

TEST(ByteText, RemoveRepeatsAndReplaceDoesNotRescanItsOutput) {
    EXPECT_EQ(puf_RemoveAllBs_var(q("aabb"), q("ab")).toString(), q(""));
    EXPECT_EQ(puf_ReplaceAllBs_var(q("aaa"), q("a"), q("aa")).toString(), q("aaaaaa"));
    EXPECT_EQ(puf_ReplaceAllBs_var(q("abc"), q(""), q("x")).toString(), q("abc"));
    EXPECT_TRUE(tavro::isVarNull(puf_ReplaceAllBs_var(varNull(), q("a"), q("b"))));
}

TEST(ByteText, FitAndAlignPlainTexts) {
    QString t = q("あいう");
    EXPECT_EQ(puf_FitBytes(t, 5), q("あい "));
    EXPECT_EQ(t, q("あい "));
    t = q("ab");
    puf_FitBytes(t, 4);
    EXPECT_EQ(t, q("ab  "));
    t = q("abc");
    puf_FitBytes(t, 0);
    EXPECT_EQ(t, q(""));

    struct Case {
        const char* text;
        int width;
        int mode;
        const char* expected;
    } cases[] = {
        {"ab", 5, 2, " ab  "},    // odd blank on the right here
        {" ab ", 5, 0, "ab   "},
        {" ab ", 5, 1, "   ab"},
        {" abcdef ", 3, 0, "abcdef"},  // never cuts
        {" ab ", 5, 9, " ab "},   // unknown mode: untouched
        {" ab ", 0, 0, "ab"},
    };
    for (const auto& c : cases) {
        QString s = q(c.text);
        EXPECT_EQ(puf_AlignBytes(s, c.width, c.mode), 0);
        EXPECT_EQ(s, q(c.expected)) << c.text << " " << c.mode;
    }
}

TEST(ByteText, BytePositionToCharacter) {
    struct Case {
        int n;
        int position;
        int kind;
    } cases[] = {{1, 1, 0}, {2, 2, 1}, {3, 2, 2}, {4, 3, 0}, {5, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        qint16 position = -1, kind = -1;
        pus_BytePosToChar(q("aあb"), c.n, position, kind);
        EXPECT_EQ(position, c.position) << c.n;
        EXPECT_EQ(kind, c.kind) << c.n;
    }
    EXPECT_TRUE(puf_IsSingleByte(q("ｱ")));
    EXPECT_TRUE(puf_IsDoubleByte(q("ア")));
    EXPECT_FALSE(puf_IsDoubleByte(q("a表")));
    EXPECT_THROW(puf_IsSingleByte(QString()), std::invalid_argument);
}

}  // namespace

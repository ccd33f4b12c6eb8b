/*
 * Tests the text and number helpers: splitting and tokens, CSV fields addressed by Shift-JIS byte
 * positions, editing and trimming, character classes, and the normalising of database values. It
 * also tests parsing and formatting of numbers and amounts, including full-width input and values
 * beyond the amount type, and conversion between digits and kanji numerals. Characters outside the
 * basic plane are checked against every helper. The message box and file dialog wrappers run
 * through replaceable handlers, which each test resets to empty when done.
 */
#include "common/bytetext.h"
#include "common/textnum.h"
#include "common/vbvalue.h"
#include "platform/msgbox.h"

#include <gtest/gtest.h>

#include <limits>

using tavro::Currency;
using tavro::isVarNull;
using tavro::varNull;

namespace {

// Builds QString from UTF-8, so Japanese literals are read as written.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(TextNum, SplitAtDelimiters) {
    QStringList parts;
    qint16 count = -1;
    // The count is the highest filled index, not the number of parts: three parts give 2.
    pus_StrSplit(q("2003/4/1"), q("/"), parts, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(parts.mid(0, 3), (QStringList{q("2003"), q("4"), q("1")}));

    // Text without a delimiter sets count to 0 and overwrites only entry 0.
    parts = QStringList{q("x"), q("y"), q("z")};
    pus_StrSplit(q("abc"), q("/"), parts, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(parts, (QStringList{q("abc"), q("y"), q("z")}));  // entries beyond stay

    // Six parts give count 5, and the list grows past the three entries a date needs.
    pus_StrSplit(q("1/2/3/4/5/6"), q("/"), parts, count);  // more parts than a date has
    EXPECT_EQ(count, 5);
    EXPECT_EQ(parts[5], q("6"));

    QStringList chars{q("keep")};
    // A single character leaves the list untouched. Three characters give count 3 and a trailing
    // empty entry.
    pus_StrSplitChars(q("a"), chars, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(chars, QStringList{q("keep")});
    pus_StrSplitChars(q("aあc"), chars, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(chars, (QStringList{q("a"), q("あ"), q("c"), q("")}));
}

TEST(TextNum, TokensAndCsvFields) {
    QString text = q(",,ab,cd");
    // Leading delimiters are skipped. The first token is returned, and the text keeps only what
    // follows the next delimiter.
    EXPECT_EQ(puf_GetToken(text, q(",")), q("ab"));
    EXPECT_EQ(text, q("cd"));
    EXPECT_EQ(puf_GetToken(text, q(",")), q("cd"));
    EXPECT_EQ(text, q(""));

    QStringList tokens;
    qint16 count = -1;
    // Empty fields are skipped and tokens are stored from index 1, so ",a,,b," gives count 2. The
    // limit of 2 below stops after two of three tokens.
    pus_SplitTokens(q(",a,,b,"), q(","), 5, tokens, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(tokens[1], q("a"));
    EXPECT_EQ(tokens[2], q("b"));
    pus_SplitTokens(q("a,b,c"), q(","), 2, tokens, count);
    EXPECT_EQ(count, 2);

    // A line is read field by field; the positions are Shift-JIS bytes.
    QVariant field;
    // The return value is the byte position where the next field starts, or 0 after the last
    // field. An empty field between two commas is empty text, not null.
    EXPECT_EQ(puf_CsvField(q("a,,b"), 0, field), 2);
    EXPECT_EQ(field.toString(), q("a"));
    EXPECT_EQ(puf_CsvField(q("a,,b"), 2, field), 3);
    EXPECT_EQ(field.toString(), q(""));
    EXPECT_FALSE(isVarNull(field));
    EXPECT_EQ(puf_CsvField(q("a,,b"), 3, field), 0);
    EXPECT_EQ(field.toString(), q("b"));

    // 表示 takes four Shift-JIS bytes, so the next field starts at 5. A field of blanks only comes
    // back null.
    EXPECT_EQ(puf_CsvField(q("表示, ,x"), 0, field), 5);
    EXPECT_EQ(field.toString(), q("表示"));
    EXPECT_EQ(puf_CsvField(q("表示, ,x"), 5, field), 7);
    EXPECT_TRUE(isVarNull(field));  // blanks only
}

TEST(TextNum, Editing) {
    // Every occurrence is removed. A two-character pattern is matched as a whole, so ",," leaves
    // "1,234" alone.
    EXPECT_EQ(puf_StrRemoveChar(q("123-4567"), q("-")), q("1234567"));
    EXPECT_EQ(puf_StrRemoveChar(q("1,234"), q(",,")), q("1,234"));
    // Positions are one-based: the insert at 4 goes before the fourth character, and the delete at
    // 2 removes three characters, turning "abcdef" into "aef".
    EXPECT_EQ(puf_StrInsert(q("1234567"), 4, q("-")), q("123-4567"));
    EXPECT_EQ(puf_StrDelete(q("abcdef"), 2, 3), q("aef"));

    QString t = q("aaa");
    // A limit of 0 replaces every match. Inserted text is not searched again, so "aaa" grows only
    // to six letters.
    EXPECT_EQ(puf_StrReplaceN(t, q("a"), q("aa"), 0), 3);
    EXPECT_EQ(t, q("aaaaaa"));
    t = q("a-b-c");
    EXPECT_EQ(puf_StrReplaceN(t, q("-"), q("/"), 1), 1);
    EXPECT_EQ(t, q("a/b-c"));
    // Matches are counted without overlap, so "aaaa" holds two "aa". An empty pattern counts 0.
    EXPECT_EQ(puf_StrCount(q("aaaa"), q("aa")), 2);
    EXPECT_EQ(puf_StrCount(q("aaaa"), q("")), 0);

    // The NUL is removed along with the blanks at both ends.
    EXPECT_EQ(puf_TrimNull(QString(q(" ab")) + QChar(u'\0') + q("c ")), q("abc"));
    const QString s = q(" a  b ");
    // Mode 0 removes every blank, 1 shrinks runs to one blank, 2 trims both ends, 3 trims the left
    // only and 4 the right only.
    EXPECT_EQ(puf_TrimSpace(s, 0), q("ab"));
    EXPECT_EQ(puf_TrimSpace(s, 1), q(" a b "));
    EXPECT_EQ(puf_TrimSpace(s, 2), q("a  b"));
    EXPECT_EQ(puf_TrimSpace(s, 3), q("a  b "));
    EXPECT_EQ(puf_TrimSpace(s, 4), q(" a  b"));
    EXPECT_EQ(puf_TrimSpace(q("　a　"), 2), q("　a　"));  // the full-width blank is no blank

    qint16 pos = -1;
    // Positions are one-based, and all blanks give empty text and position 0.
    EXPECT_EQ(puf_FirstNonBlank(q("  xy "), &pos), q("x"));
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(puf_LastNonBlank(q("  xy "), &pos), q("y"));
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(puf_LastNonBlank(q("   "), &pos), q(""));
    EXPECT_EQ(pos, 0);
    // Position 3 is "b" inside "ab". Position 4 is a blank, and position 7 is past the end, so
    // both give empty text.
    EXPECT_EQ(puf_WordAt(q(" ab cd"), 3), q("ab"));
    EXPECT_EQ(puf_WordAt(q(" ab cd"), 4), q(""));
    EXPECT_EQ(puf_WordAt(q(" ab cd"), 6), q("cd"));
    EXPECT_EQ(puf_WordAt(q(" ab cd"), 7), q(""));
}

// 𠮷 (U+20BB7, a common name character) is one character written as two UTF-16 units and has no
// Shift-JIS form: every helper keeps it whole and counts it as the two bytes of its 〓.
TEST(TextNum, CharactersOutsideTheBasicPlaneStayWhole) {
    const QString yoshi = q("𠮷");
    // The character takes two UTF-16 units, yet charCount counts "𠮷田" as two characters.
    ASSERT_EQ(yoshi.size(), 2);
    EXPECT_EQ(tavro::charCount(q("𠮷田")), 2);

    QStringList chars{q("keep")};
    qint16 count = -1;
    pus_StrSplitChars(yoshi, chars, count);  // one character: nothing split
    EXPECT_EQ(count, 0);
    EXPECT_EQ(chars, QStringList{q("keep")});
    pus_StrSplitChars(q("𠮷田a"), chars, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(chars, (QStringList{yoshi, q("田"), q("a"), q("")}));

    qint16 pos = -1;
    // Positions count characters, not UTF-16 units: after two blanks the character is at 3.
    EXPECT_EQ(puf_FirstNonBlank(q("  𠮷田"), &pos), yoshi);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(puf_LastNonBlank(q("𠮷𠮷 "), &pos), yoshi);
    EXPECT_EQ(pos, 2);

    // Positions passed to each helper count whole characters, and the Bs helpers count the
    // character as two bytes. For example, PartBs from byte 3 for 2 bytes in "田𠮷様" is exactly 𠮷.
    // FitLenBs to 3 bytes cannot fit the following 田, so it pads "𠮷" with one blank.
    struct Edit {
        QString got;
        const char* expected;
    } edits[] = {
        {puf_StrRemoveChar(q("𠮷田𠮷"), yoshi), "田"},
        {puf_StrRemoveChar(q("𠮷田"), QString(yoshi[0])), "𠮷田"},  // half a character removes nothing
        {puf_StrInsert(q("𠮷田"), 2, q("-")), "𠮷-田"},
        {puf_StrDelete(q("𠮷田様"), 2, 1), "𠮷様"},
        {puf_WordAt(q("a 𠮷田 b"), 4), "𠮷田"},
        {puf_WordAt(q("a 𠮷田 b"), 5), ""},
        {puf_KanjiDigits(q("1𠮷-2")), "一𠮷│二"},
        {puf_AddrToKanji(q("𠮷12-3")), "𠮷十二-三"},
        {puf_KanjiToDigits(q("𠮷一二")), "𠮷12"},
        {puf_KanjiNumToDigits(q("二千𠮷")), "2"},
        {puf_FitLenBs_var(q("𠮷田"), 3).toString(), "𠮷 "},
        {puf_FitLenBs_var(q("a𠮷"), 2).toString(), "a "},
        {puf_HeadBs_var(q("𠮷田"), 2).toString(), "𠮷"},
        {puf_PartBs_var(q("田𠮷様"), 3, 2).toString(), "𠮷"},
        {puf_RemoveAllBs_var(q("𠮷田𠮷"), yoshi).toString(), "田"},
    };
    for (const auto& e : edits) EXPECT_EQ(e.got, q(e.expected)) << e.expected;

    QString tokens = q("𠮷,田");
    EXPECT_EQ(puf_GetToken(tokens, q(",")), yoshi);
    QString around = q("a𠮷b𠮷");
    EXPECT_EQ(puf_GetToken(around, yoshi), q("a"));  // a delimiter outside the basic plane
    EXPECT_EQ(around, q("b𠮷"));

    // 𠮷 and 田 count two bytes each, 4 in all.
    EXPECT_EQ(puf_CountBs_var(q("𠮷田")).toInt(), 4);
    QString head, rest;
    // Splitting at byte 2 would cut 𠮷 in half, so the head keeps only "a" and the character goes
    // whole into the rest.
    puf_SplitBs_var(q("a𠮷b"), 2, head, rest);
    EXPECT_EQ(head, q("a"));
    EXPECT_EQ(rest, q("𠮷b"));
    qint16 position = -1, kind = -1;
    // Byte 3 falls inside 𠮷, so it maps to character 2.
    pus_BytePosToChar(q("a𠮷b"), 3, position, kind);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(kind, 2);
    EXPECT_TRUE(puf_IsDoubleByte(yoshi));
    EXPECT_FALSE(puf_IsAlpha(yoshi));
    EXPECT_FALSE(puf_IsCtrlChar(yoshi));
}

TEST(TextNum, CharacterClasses) {
    EXPECT_TRUE(puf_IsAlpha(q("Abc")));
    // A 16-bit number is read as a character code: 97 is a letter.
    EXPECT_TRUE(puf_IsAlpha(QVariant::fromValue<qint16>(97)));
    EXPECT_FALSE(puf_IsAlpha(QVariant(qint32(97))));  // only 16-bit numbers are codes
    // Full-width Latin letters are not letters here.
    EXPECT_FALSE(puf_IsAlpha(q("Ａ")));
    // Only the first character is tested, so "5x" counts as a digit.
    EXPECT_TRUE(puf_IsDigit(q("5x")));
    EXPECT_TRUE(puf_IsAlnum(q("z")));
    EXPECT_FALSE(puf_IsAlnum(q("-")));
    // Empty text counts as all digits.
    EXPECT_TRUE(puf_IsAllDigits(q("")));
    EXPECT_FALSE(puf_IsAllDigits(q("12a")));
    EXPECT_TRUE(puf_IsNumChars(q("-1.5")));
    EXPECT_TRUE(puf_IsAllAlpha(q("abZ")));
    EXPECT_TRUE(puf_IsCtrlChar(QString(QChar(7))));
    // A tab and empty text are not control characters. A double that is not text still reports
    // true.
    EXPECT_FALSE(puf_IsCtrlChar(q("\t")));
    EXPECT_FALSE(puf_IsCtrlChar(q("")));
    EXPECT_FALSE(puf_IsCtrlChar(q("表")));  // a kanji is no control character
    EXPECT_TRUE(puf_IsCtrlChar(QVariant(1.5)));
}

TEST(TextNum, DatabaseValuesAreNormalisedExactly) {
    // The type name is matched ignoring case. A whole value becomes Currency, and a fraction
    // becomes a double.
    const QVariant twelve = puf_DbValue_var(q("12"), q("num"));
    ASSERT_EQ(twelve.typeId(), qMetaTypeId<Currency>());
    EXPECT_EQ(twelve.value<Currency>(), Currency::fromYen(12));
    EXPECT_EQ(twelve.toLongLong(), 12);
    const QVariant half = puf_DbValue_var(q("1.5"), q("NUM"));
    EXPECT_EQ(half.typeId(), QMetaType::Double);
    EXPECT_EQ(half.toDouble(), 1.5);
    // Text that is not a number, and null, both become 0.
    EXPECT_EQ(puf_DbValue_var(q("abc"), q("NUM")).toInt(), 0);
    EXPECT_EQ(puf_DbValue_var(varNull(), q("NUM")).toInt(), 0);
    // ZNULL turns 0 into null and keeps other values as text. STR turns null into empty text that
    // is not null.
    EXPECT_TRUE(isVarNull(puf_DbValue_var(q("0"), q("ZNULL"))));
    EXPECT_EQ(puf_DbValue_var(q("5"), q("ZNULL")).toString(), q("5"));
    EXPECT_EQ(puf_DbValue_var(varNull(), q("STR")).toString(), q(""));
    EXPECT_FALSE(isVarNull(puf_DbValue_var(varNull(), q("STR"))));
    // The Null type turns empty text into null. An unknown type returns the value unchanged.
    EXPECT_TRUE(isVarNull(puf_DbValue_var(q(""), q("Null"))));
    EXPECT_EQ(puf_DbValue_var(q("x"), q("other")).toString(), q("x"));

    // With no values, the sentinels -9999999 and 9999999 come back.
    EXPECT_EQ(puf_MaxOf({}).toInt(), -9999999);
    EXPECT_EQ(puf_MinOf({}).toInt(), 9999999);
    // Values are compared by number, but the winning element is returned as given, so the text
    // "12" comes back.
    EXPECT_EQ(puf_MaxOf({3, q("12"), -4}).toString(), q("12"));
    EXPECT_EQ(puf_MinOf({3, 2.5, 8}).toDouble(), 2.5);

    QVariant a = 1, b = 2, c = q("x");
    pus_Swap(a, b);
    EXPECT_EQ(a.toInt(), 2);
    pus_Swap(a, c);  // different kinds: nothing
    EXPECT_EQ(a.toInt(), 2);
    // A missing file gives 0, while a name holding a NUL gives 52.
    EXPECT_EQ(puf_DirError(q("/no/such/file")), 0);
    EXPECT_EQ(puf_DirError(q("a") + QChar(u'\0')), 52);
}

TEST(TextNum, NumbersFromTextsAndFormats) {
    // Reads the leading number only, ignoring blanks inside it ("1 2 3" gives 123) and taking an
    // exponent.
    EXPECT_EQ(tavro::valPrefix(q(" 12.5kg")), 12.5);
    EXPECT_EQ(tavro::valPrefix(q("1 2 3")), 123.0);
    EXPECT_EQ(tavro::valPrefix(q("abc")), 0.0);
    EXPECT_EQ(tavro::valPrefix(q("-3e2x")), -300.0);
    // 16-bit results: halves to the even neighbour.
    EXPECT_EQ(tavro::toInt16(2.5), 2);
    EXPECT_EQ(tavro::toInt16(3.5), 4);
    EXPECT_EQ(tavro::toInt16(-2.5), -2);
    bool ok = true;
    // 40000 does not fit in 16 bits, so ok is set to false.
    tavro::toInt16(40000, &ok);
    EXPECT_FALSE(ok);

    // scaled is the value times 10000. 12345678.5 is a half and goes to the even 12345678, while
    // 1.5 goes to 2.
    EXPECT_EQ(tavro::valCurrency(q("1234.56785")).scaled, 12345678);  // halves to even
    EXPECT_EQ(tavro::valCurrency(q("0.00015")).scaled, 2);
    // The decimal text is read exactly: 1000 plus 2000 is exactly 3000.
    EXPECT_EQ(tavro::valCurrency(q("0.1")).scaled + tavro::valCurrency(q("0.2")).scaled, 3000);
    // Group separators and the trailing 円 are ignored.
    EXPECT_EQ(tavro::amountFromText(q("1,234,567円")), 1234567);
    EXPECT_EQ(tavro::amountFromText(q("")), 0);
    bool fits = true;
    EXPECT_EQ(tavro::valCurrency(q("1e20"), &fits).scaled, 0);  // never capped
    EXPECT_FALSE(fits);
    EXPECT_FALSE(puf_DbValue_var(q("99999999999999999999"), q("NUM")).isValid());  // a failure: Empty

    // A "#" shows nothing for a leading zero and a "0" forces a digit, so 0 with "###,###,###"
    // gives empty text. Text around the placeholders is copied as is, and the minus sign goes just
    // before the digits.
    struct Case {
        qint64 value;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {1234567, "###,###,##0", "1,234,567"},
        {0, "###,###,##0", "0"},
        {0, "###,###,###", ""},
        {-1500, "###,###,##0", "-1,500"},
        {999, "###,###,##0", "999"},
        {5, "00", "05"},
        {2003, "0000", "2003"},
        {12, "#,##0円", "12円"},
        {-7, "(#,##0) 円", "(-7) 円"},
        {0, "計 #,### 円", "計  円"},
        {1234, "##-##", "1234"},  // a character among the placeholders is not written
        {-3, "0.0#", "-3.0"},
        // Whole numbers beyond the amount type keep their value (older data can hold them).
        {1000000000000000, "###,###,###", "1,000,000,000,000,000"},
        {-922337203685478, "#,###,##0", "-922,337,203,685,478"},
        {std::numeric_limits<qint64>::max(), "###,###,###", "9,223,372,036,854,775,807"},
        {std::numeric_limits<qint64>::min(), "#,##0.00", "-9,223,372,036,854,775,808.00"},
        {2147483647, "######", "2147483647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tavro::formatNumber(c.value, q(c.pattern)), q(c.expected)) << c.value << " " << c.pattern;
    // Currency{12345} is 1.2345, shown as "1.23". Currency{15000} is 1.5, shown with no decimals
    // as "2".
    EXPECT_EQ(tavro::formatNumber(Currency{12345}, q("#,##0.00")), q("1.23"));
    EXPECT_EQ(tavro::formatNumber(Currency{12355}, q("0.00")), q("1.24"));
    EXPECT_EQ(tavro::formatNumber(Currency{15000}, q("0")), q("2"));
    // Numbers as the database hands them over, beyond the amount type included.
    const struct {
        QVariant stored;
        const char* pattern;
        const char* expected;
    } storedCases[] = {
        {qlonglong(1000000000000000), "###,###,###", "1,000,000,000,000,000"},
        {QVariant(1e15), "#,##0", "1,000,000,000,000,000"},
        {QVariant(-1e20), "#,##0", "-100,000,000,000,000,000,000"},  // beyond 64 bits too
        {QVariant(1234.5), "#,##0", "1,235"},
        {QVariant::fromValue(Currency{12345}), "#,##0.00", "1.23"},
        {q("2500"), "#,##0", "2,500"},
        {q("なし"), "#,##0", "0"},
        {QVariant(), "###,###", ""},
    };
    // Stored values come in several types. 1234.5 shows as "1,235", text that is not a number
    // shows as "0", and an invalid value shows as empty text.
    for (const auto& c : storedCases)
        EXPECT_EQ(tavro::formatStoredNumber(c.stored, q(c.pattern)), q(c.expected)) << c.stored.toString().toStdString();
    EXPECT_EQ(tavro::formatAmount(1000000), q("1,000,000"));
    // With the second argument true, zero is shown as empty text.
    EXPECT_EQ(tavro::formatAmount(0, true), q(""));
}

// Amounts as the input method types them, and amounts the amount type cannot hold.
TEST(TextNum, AmountsTypedInFullWidthAndBeyondTheType) {
    struct Case {
        const char* text;
        bool accepted;
        qint64 scaled;  // the Currency read (value × 10000)
    } cases[] = {
        {"１２３", true, 1230000},
        {"－１，５００", true, -15000000},
        {"ー５００", true, -5000000},  // the long-vowel mark the input method types for "-"
        {"−７", true, -70000},         // U+2212
        {"＋４２", true, 420000},
        {"１、０００。５", true, 10005000},  // 、 and 。 as typed for "," and "."
        {"１２．３４５６７", true, 123457},
        {"　１２３ ", true, 1230000},
        {"1,234,567円", true, 12345670000},
        {"", true, 0},
        {"abc", true, 0},
        {"922,337,203,685,477.5807", true, std::numeric_limits<qint64>::max()},
        {"-922337203685477.5808", true, std::numeric_limits<qint64>::min()},
        {"922337203685477.5808", false, 0},
        {"922337203685477.58075", false, 0},  // rounds beyond the type
        {"９２２３３７２０３６８５４７８", false, 0},
        {"１０００００００００００００００００００", false, 0},
        {"1e15", false, 0},
        {"0.00001e30", false, 0},
        {"0e999", true, 0},
    };
    // The value starts at -1 so the check below can show that a refused text leaves it untouched.
    for (const auto& c : cases) {
        Currency value{-1};
        EXPECT_EQ(tavro::parseAmount(q(c.text), value), c.accepted) << c.text;
        EXPECT_EQ(value.scaled, c.accepted ? c.scaled : -1) << c.text;  // refused: left as it was
    }
    qint64 yen = 7;
    // Full-width digits and separators are accepted, and the half yen is rounded to 12346. A
    // refused text leaves yen as it was.
    EXPECT_TRUE(tavro::parseAmountYen(q("１２，３４５．５"), yen));
    EXPECT_EQ(yen, 12346);
    EXPECT_FALSE(tavro::parseAmountYen(q("１０００００００００００００００００円"), yen));
    EXPECT_EQ(yen, 12346);
    EXPECT_EQ(tavro::amountFromText(q("１２３")), 123);
    // A full-width amount too large for the type gives 0.
    EXPECT_EQ(tavro::amountFromText(q("１０００００００００００００００")), 0);
    EXPECT_FALSE(tavro::amountTooLargeMessage().isEmpty());
}

TEST(TextNum, KanjiNumeralsBothWays) {
    struct Case {
        const char* digits;
        const char* kanji;
    } numbers[] = {
        {"7", "七"},
        {"11", "十一"},
        {"1100", "千百"},
        {"11000", "一万一千"},
        {"10010", "一万一十"},
        {"200000", "二十万"},
        {"100000000", "一億"},
        {"1234567", "百二十三万四千五百六十七"},
        {"１２", "十二"},
        {"", ""},
        {"1234567890", ""},
    };
    // A one is left out before 十, 百 and 千 but kept before 万 and 億 (一万一千). A ten-digit number gives
    // empty text.
    for (const auto& c : numbers) EXPECT_EQ(puf_KanjiNumber(q(c.digits)), q(c.kanji)) << c.digits;

    struct Back {
        const char* kanji;
        const char* digits;
    } back[] = {
        {"二千三百四十五", "2345"}, {"千二百", "1200"}, {"三万五千", "35000"},
        {"百十", "110"},           {"十一", "11"},      {"万", "10000"},
        {"七", "7"},               {"x", ""},
    };
    // Text that is not a kanji numeral gives empty text.
    for (const auto& c : back) EXPECT_EQ(puf_KanjiNumToDigits(q(c.kanji)), q(c.digits)) << c.kanji;

    // Each digit is written on its own, with 0 as ○ and each hyphen as │. Full-width digits and
    // the long-vowel mark are handled the same way.
    EXPECT_EQ(puf_KanjiDigits(q("2-13-5")), q("二│一三│五"));
    EXPECT_EQ(puf_KanjiDigits(q("〒１００ー０００１")), q("〒一○○│○○○一"));
    // Each number is written with units, and hyphens between numbers stay as "-". A lone "-"
    // becomes │.
    EXPECT_EQ(puf_AddrToKanji(q("2-13-5")), q("二-十三-五"));
    EXPECT_EQ(puf_AddrToKanji(q("-")), q("│"));
    EXPECT_EQ(puf_AddrToKanji(q("局留03123456789")), q("局留○三一二三四五六七八九"));  // too long for units
    // Blanks and the leading zero are dropped before conversion.
    EXPECT_EQ(puf_ToKanjiNumber(q(" 0 25")), q("二十五"));
    EXPECT_EQ(puf_KanjiToDigits(q("一二三０")), q("1230"));
    EXPECT_EQ(puf_KanjiToDigits(puf_KanjiDigits(q("1050"))), q("1050"));  // ○ comes back as 0
}

TEST(TextNum, YesNoBoxes) {
    // The handler records each call and answers vbNo, so no box is shown.
    QList<tavro::MsgBoxCall> calls;
    tavro::setMsgBoxHandler([&](const tavro::MsgBoxCall& call) {
        calls << call;
        return tavro::vbNo;
    });
    EXPECT_EQ(puf_MsgYesNo(q("内容が変更されています。このまま新規作成に移りますか?"), q("注意")), tavro::vbNo);
    EXPECT_EQ(puf_MsgYesNoCancel(q("?")), tavro::vbNo);
    // Reset so that later tests do not reach this lambda, which refers to the local list.
    tavro::setMsgBoxHandler({});
    ASSERT_EQ(calls.size(), 2);
    // The yes/no and yes/no/cancel wrappers pass different button codes, 52 and 51.
    EXPECT_EQ(calls[0].buttons, 52);
    EXPECT_EQ(calls[0].title, q("注意"));
    EXPECT_EQ(calls[1].buttons, 51);
}

TEST(TextNum, FileDialogsEmptyTheNameOnCancel) {
    QList<int> flags;
    // Saving is cancelled by returning false, while opening succeeds and sets a name.
    FileDialogBox::setHandler([&](FileDialogBox& box, bool save) {
        flags << box.Flags;
        if (save) return false;
        box.FileName = q("/tmp/a.txt");
        return true;
    });
    FileDialogBox box;
    box.FileName = q("old");
    // An empty filter is replaced by the all-files filter.
    pus_OpenFileDialog(box, QString());
    EXPECT_EQ(box.FileName, q("/tmp/a.txt"));
    EXPECT_EQ(box.Filter, q("全てのﾌｧｲﾙ(*.*)|*.*"));
    pus_SaveFileDialog(box, q("CSV(*.csv)|*.csv"));
    // On cancel the name is emptied and CancelError is set.
    EXPECT_EQ(box.FileName, q(""));
    EXPECT_TRUE(box.CancelError);
    FileDialogBox::setHandler({});
    // Opening and saving pass different flags.
    EXPECT_EQ(flags, (QList<int>{4096, 8194}));
}

}  // namespace

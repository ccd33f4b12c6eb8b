#include "common/kanasplit.h"
#include "platform/msgbox.h"

#include <gtest/gtest.h>

using tavro::YomiState;

namespace {

QStringList split(const QString& reading, int n) {
    QStringList parts;
    YomiState::splitReading(reading, n, parts);
    return parts;
}

// A state with the given readings, one per character, the cursor after the last.
YomiState stateOf(const QStringList& readings) {
    YomiState s;
    s.Yomi = readings;
    s.YomiCount = static_cast<qint16>(readings.size());
    s.YomiPos = s.YomiCount;
    return s;
}

}  // namespace

TEST(KanaSplit, SplitByTheUnitTables) {
    struct Case {
        const char* reading;
        int n;
        QStringList parts;
    };
    const Case cases[] = {
        {"ｷｮｳｺ", 2, {"ｷｮｳ", "ｺ"}},         // unit ｮｳ at 2, letter 3 is ｳ
        {"ﾀﾛｳ", 2, {"ﾀﾛ", "ｳ"}},           // a lone ｳ is no unit
        {"ﾔﾏﾀﾞ", 2, {"ﾔﾏ", "ﾀﾞ"}},         // ﾞ at 4
        {"ｼｮｳｶﾞ", 2, {"ｼｮｳ", "ｶﾞ"}},       // list order, not position, picks ｮｳ
        {"ｱ", 2, {"", "ｱ"}},               // one letter over two characters
        {"ｺﾊﾞﾔｶﾜ", 3, {"ｺ", "ﾊﾞ", "ﾔｶﾜ"}}, // ﾞ (group C) at 3
        {"ﾔﾏﾀﾞ", 3, {"ﾔ", "ﾏ", "ﾀﾞ"}},
        {"ｽｽﾞｷｲﾁﾛｳ", 3, {"ｽ", "ｽﾞｷ", "ｲﾁﾛｳ"}},  // ﾞ at 3: 1+3+4
        // cells that would drop or repeat a letter, or assign nothing: divided by syllables
        {"ｷﾞｮｳｶﾀﾛｳ", 3, {"ｷﾞｮｳｶ", "ﾀﾛ", "ｳ"}},
        {"ﾔﾏ", 3, {"ﾔ", "ﾏ", ""}},
        {"ｱｲｳｴｵｶｷｸｹｺｻｼｽ", 3, {"ｱｲｳｴｵ", "ｶｷｸｹ", "ｺｻｼｽ"}},
    };
    for (const Case& c : cases) {
        const QStringList parts = split(QString::fromUtf8(c.reading), c.n);
        EXPECT_EQ(parts, c.parts) << c.reading << " over " << c.n;
    }
    QStringList untouched{"x"};
    EXPECT_EQ(puf_SplitReading(QStringLiteral("ﾀﾛｳ"), 1, untouched), 0);
    EXPECT_EQ(untouched, QStringList{"x"});
    EXPECT_EQ(puf_SplitReading(QStringLiteral("ﾀﾛｳ"), 2, untouched), -1);
}

TEST(KanaSplit, EverySplitJoinsBackToTheReading) {
    const QStringList readings{"ﾜﾀﾅﾍﾞｲﾁﾛｳ", "ｶﾌﾞｼｷｶﾞｲｼｬ", "ｷﾞｮｳｶﾀﾛｳ", "ｷﾞｮｳｶﾀﾛｳｼ", "ｼﾞｮｳﾀﾛｳﾀﾞ",
                               "ﾘｭｳｼﾞ", "ｷｯﾃ", "ﾊﾟﾝﾀﾞ", "ﾀｰﾎﾞ", "ﾁｮｳｼﾞｭｳ", "ｼｬﾁｮｳｻﾝ", "ﾃﾞｯｷﾌﾞﾗｼ"};
    for (const QString& r : readings)
        for (int n = 2; n <= 5; ++n) EXPECT_EQ(split(r, n).join(""), r) << r.toStdString() << " over " << n;
}

TEST(KanaSplit, DistributionOverAppendedCharacters) {
    struct Case {
        const char* reading;
        int n;
        QStringList entries;
    };
    const Case cases[] = {
        {"ﾜﾀﾅﾍﾞｲﾁﾛｳ", 4, {"ﾜﾀ", "ﾅﾍﾞ", "ｲﾁ", "ﾛｳ"}},   // the rules would lose ﾍﾞｲﾁﾛ
        {"ｶﾌﾞｼｷｶﾞｲｼｬ", 4, {"ｶﾌﾞ", "ｼｷ", "ｶﾞｲ", "ｼｬ"}}, // the rules would lose ｷｶﾞｲ
        {"ﾔﾏﾓﾄｺ", 4, {"ﾔ", "ﾏ", "ﾓ", "ﾄｺ"}},            // the rules hold: kept as they place it
        {"ｱｲｳｴｵｶｷｸ", 4, {"ｱｲ", "ｳｴ", "ｵｶ", "ｷｸ"}},
        {"ﾀﾅｶ", 1, {"ﾀﾅｶ"}},
        {"ﾀﾅｶ", 3, {"ﾀ", "ﾅ", "ｶ"}},
        {"ﾀﾛｳ", 5, {"ﾀ", "ﾛ", "ｳ", "", ""}},             // more characters than letters
        {"ﾝｱｲｳｴ", 4, {"ﾝｱ", "ｲ", "ｳ", "ｴ"}},            // no entry before the first for ﾝ
        {" ", 1, {" "}},                                  // typed without the input method
    };
    int boxes = 0;
    tavro::setMsgBoxHandler([&](const tavro::MsgBoxCall&) { ++boxes; return tavro::vbOK; });
    for (const Case& c : cases) {
        YomiState s;
        s.clear();
        s.distributeReading(c.n, QString::fromUtf8(c.reading));
        EXPECT_EQ(s.Yomi, c.entries) << c.reading;
        EXPECT_EQ(s.YomiPos, c.n) << c.reading;
        EXPECT_EQ(s.join(), QString::fromUtf8(c.reading)) << c.reading;
    }
    tavro::setMsgBoxHandler({});
    EXPECT_EQ(boxes, 0);

    // Appending after existing readings: 山田 then 太郎.
    YomiState s;
    s.clear();
    s.distributeReading(2, QStringLiteral("ﾔﾏﾀﾞ"));
    s.YomiCount = 2;
    s.distributeReading(4, QStringLiteral("ﾀﾛｳ"));
    EXPECT_EQ(s.Yomi, (QStringList{"ﾔﾏ", "ﾀﾞ", "ﾀﾛ", "ｳ"}));
    EXPECT_EQ(s.join(), "ﾔﾏﾀﾞﾀﾛｳ");
}

TEST(KanaSplit, InsertionBeforeTheEnd) {
    // 山田郎 → 山田太郎: one character takes the whole reading, the later readings shift.
    YomiState s = stateOf({"ﾔﾏ", "ﾀﾞ", "ﾛｳ"});
    EXPECT_EQ(s.insertReading(3, 1, 4, "太", "ﾀ"), 0);
    EXPECT_EQ(s.Yomi, (QStringList{"ﾔﾏ", "ﾀﾞ", "ﾀ", "ﾛｳ"}));
    EXPECT_EQ(s.YomiPos, 4);

    // As many characters as letters: one letter each.
    s = stateOf({"ﾔﾏ", "ﾀﾞ"});
    s.insertReading(2, 2, 4, "xx", "ｶﾜ");
    EXPECT_EQ(s.Yomi, (QStringList{"ﾔﾏ", "ｶ", "ﾜ", "ﾀﾞ"}));

    // Four characters with a longer reading: the rules place nothing and would leave copies of the
    // moved readings; the reading is divided by syllables instead.
    s = stateOf({"ﾔﾏ", "ﾀﾞ"});
    s.insertReading(2, 4, 6, "株式会社", "ｶﾌﾞｼｷｶﾞｲｼｬ");
    EXPECT_EQ(s.Yomi, (QStringList{"ﾔﾏ", "ｶﾌﾞ", "ｼｷ", "ｶﾞｲ", "ｼｬ", "ﾀﾞ"}));

    // A one-letter reading over two characters at the front keeps its letter in entry 1.
    s = stateOf({"ﾀ"});
    s.insertReading(1, 2, 3, "xx", "ｱ");
    EXPECT_EQ(s.join(), "ｱﾀ");

    // A new total below the counted characters is no insertion: nothing changes.
    s = stateOf({"ﾔﾏ", "ﾀﾞ", "ﾀ", "ﾛｳ"});
    s.insertReading(1, 1, 1, "x", "ｱ");
    EXPECT_EQ(s.Yomi, (QStringList{"ﾔﾏ", "ﾀﾞ", "ﾀ", "ﾛｳ"}));
}

TEST(KanaSplit, DeletionKeepsEntriesInLineWithTheCharacters) {
    YomiState s = stateOf({"ﾔﾏ", "ﾀﾞ", "ﾀﾛ", "ｳ"});
    EXPECT_EQ(s.deleteReading(5), "");                 // beyond the counted characters
    EXPECT_EQ(s.Yomi.size(), 4);
    EXPECT_EQ(s.deleteReading(2), "ﾔﾏﾀﾛｳ");
    EXPECT_EQ(s.Yomi, (QStringList{"ﾔﾏ", "ﾀﾛ", "ｳ", ""}));  // kept at the count before deleting

    YomiState none = stateOf({"", ""});
    EXPECT_EQ(none.deleteReading(2), "");              // no reading: nothing changes
    EXPECT_EQ(none.Yomi, (QStringList{"", ""}));
    // A name loaded without a reading, one character typed after it: its reading is removed
    // with it, and the entries stay in line.
    YomiState loaded = stateOf({"", "", "ｻﾏ"});
    EXPECT_EQ(loaded.join(), "ｻﾏ");
    EXPECT_EQ(loaded.deleteReading(3), "");
    EXPECT_EQ(loaded.Yomi, (QStringList{"", "", ""}));

    // 山田, Backspace, 太 typed at the end, Backspace again: the reading follows the name.
    s.clear();
    s.distributeReading(2, QStringLiteral("ﾔﾏﾀﾞ"));
    s.YomiCount = 2;
    EXPECT_EQ(s.deleteReading(2), "ﾔﾏ");
    s.YomiCount = 1;
    s.distributeReading(2, QStringLiteral("ﾀ"));
    s.YomiCount = 2;
    EXPECT_EQ(s.join(), "ﾔﾏﾀ");
    EXPECT_EQ(s.deleteReading(2), "ﾔﾏ");
}

TEST(KanaSplit, FollowingEditsKeepsTheReadingsOfCharactersThatStayed) {
    struct Step {
        const char* text;
        int caret;
        const char* reading;
        const char* joined;
    };
    const Step steps[] = {
        {"山田", 2, "ﾔﾏﾀﾞ", "ﾔﾏﾀﾞ"},
        {"山田太郎", 4, "ﾀﾛｳ", "ﾔﾏﾀﾞﾀﾛｳ"},
        {"山太郎", 1, " ", "ﾔﾏﾀﾛｳ"},              // Backspace after 田
        {"山本太郎", 2, "ﾓﾄ", "ﾔﾏﾓﾄﾀﾛｳ"},         // typed in the middle
        {"山本一郎", 3, "ｲﾁ", "ﾔﾏﾓﾄｲﾁｳ"},         // 太 selected and replaced
        {"山本様一郎", 3, "ｻﾏ", "ﾔﾏﾓﾄｻﾏｲﾁｳ"},
        {"山本", 2, " ", "ﾔﾏﾓﾄ"},                 // End, then the tail deleted at once
        {"株式会社山本", 4, "ｶﾌﾞｼｷｶﾞｲｼｬ", "ｶﾌﾞｼｷｶﾞｲｼｬﾔﾏﾓﾄ"},  // pasted at the front
    };
    YomiState s;
    s.clear();
    QString old;
    for (const Step& st : steps) {
        const QString text = QString::fromUtf8(st.text);
        EXPECT_TRUE(s.followEdit(old, text, st.caret, QString::fromUtf8(st.reading))) << st.text;
        EXPECT_EQ(s.join(), QString::fromUtf8(st.joined)) << st.text;
        EXPECT_EQ(s.YomiCount, text.size());
        EXPECT_EQ(s.Yomi.size(), text.size());
        old = text;
    }
    EXPECT_TRUE(s.followEdit(old, "", 0, " "));
    EXPECT_EQ(s.YomiCount, 0);
    EXPECT_EQ(s.Yomi, QStringList{""});

    // A character outside the basic plane is one character with one reading; the caret is given
    // in UTF-16 units as the box reports it.
    const QString yoshida = QString::fromUtf8("𠮷田");
    EXPECT_TRUE(s.followEdit("", yoshida, 3, "ﾖｼﾀﾞ"));
    EXPECT_EQ(s.Yomi, (QStringList{"ﾖｼ", "ﾀﾞ"}));
    EXPECT_EQ(s.YomiCaret, 2);
    EXPECT_TRUE(s.followEdit(yoshida, QString::fromUtf8("田"), 0, " "));  // 𠮷 deleted whole
    EXPECT_EQ(s.Yomi, QStringList{"ﾀﾞ"});
    // A reading that itself holds such a character is never cut through it.
    QStringList parts;
    EXPECT_TRUE(YomiState::splitReading(QString::fromUtf8("𠮷ｱ"), 2, parts));
    EXPECT_EQ(parts, (QStringList{QString::fromUtf8("𠮷"), "ｱ"}));
}

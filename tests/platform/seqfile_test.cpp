/*
 * Tests SeqWriter and SeqReader, which write and read comma-separated records of typed items. The
 * writer's calls chain and collect the items, and endRecord closes a line with CRLF. Nothing
 * reaches the file until commit, which either replaces the file or appends to it, and reports
 * failure through errorString. The reader is loaded from a path or from raw bytes and reads one
 * item at a time as text, number, date or QVariant; failed() and atEnd() record how far it got.
 */
#include "platform/seqfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavro;

namespace {
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
}  // namespace

// Texts are quoted and numbers bare, while dates, booleans and null sit between # marks, and an
// empty item leaves nothing between the commas. The last record has no endRecord, yet commit still
// ends it with CRLF.
TEST(SeqFile, WritesRecordsByteExact) {
    QTemporaryDir dir;
    const QString path = dir.filePath("TEMP.DAT");
    SeqWriter w(path);
    w.text(u("山田 太郎")).number(qint64(123)).number(-4.5).number(0.25).date(QDate(2003, 3, 2));
    w.endRecord();
    w.boolean(true).boolean(false).null().empty().text(u("ｱ\"B\"")).endRecord();
    w.endRecord();  // an empty line
    // item chooses the form from the QVariant's type: an int is bare, a string is quoted, an
    // invalid variant becomes #NULL#, and a date-time carries its time.
    w.item(QVariant(7)).item(QVariant(u("x,y"))).item(QVariant()).item(QDateTime(QDate(2024, 1, 5), QTime(13, 4, 5)));
    ASSERT_TRUE(w.commit()) << w.errorString().toStdString();

    const QByteArray expected =
        "\"\x8e\x52\x93\x63\x20\x91\xbe\x98\x59\",123,-4.5,.25,#2003-03-02#\r\n"
        "#TRUE#,#FALSE#,#NULL#,,\"\xb1\x81\x68" "B\x81\x68\"\r\n"
        "\r\n"
        "7,\"x,y\",#NULL#,#2024-01-05 13:04:05#\r\n";
    // Comparing spaced hex makes a failure point at the byte that differs.
    EXPECT_EQ(readAll(path).toHex(' '), expected.toHex(' '));
}

// A magnitude below one loses its leading zero (0.5 gives ".5"). Very large or very small values
// take exponent form with a sign and two exponent digits, while 1234567.5 stays plain.
TEST(SeqFile, NumberForms) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0"}, {-1, "-1"}, {0.5, ".5"}, {-0.5, "-.5"}, {12.125, "12.125"},
                 {1e20, "1E+20"}, {1e-5, "1E-05"}, {1234567.5, "1234567.5"}};
    for (const auto& c : cases) EXPECT_EQ(SeqWriter::formatNumber(c.value), QString(c.text)) << c.value;
}

// In Append mode each commit goes after what is already there, so two writers give "1\r\n2\r\n".
// The default mode replaces the whole file.
TEST(SeqFile, AppendAddsToTheEndAndReplaceReplaces) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.log");
    for (int i = 1; i <= 2; ++i) {
        SeqWriter w(path, SeqWriter::Mode::Append);
        w.number(qint64(i));
        ASSERT_TRUE(w.commit());
    }
    EXPECT_EQ(readAll(path), QByteArray("1\r\n2\r\n"));

    SeqWriter w(path);
    w.text("new");
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(readAll(path), QByteArray("\"new\"\r\n"));
}

// By default an unencodable character makes commit fail and leaves the old file as it was.
// unencodable() lists each offender once, in order of first appearance, so the repeated é counts
// once. In Replace mode the commit succeeds with a mark written in place of é, and 〜 is not listed
// because it can be encoded.
TEST(SeqFile, UnencodableCharactersAreRefusedOrMarked) {
    QTemporaryDir dir;
    const QString path = dir.filePath("TEMP.DAT");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    SeqWriter refuse(path);
    refuse.text(u("Café 😀")).text(u("é"));
    EXPECT_FALSE(refuse.commit());
    EXPECT_EQ(refuse.unencodable(), u("é😀"));
    EXPECT_FALSE(refuse.errorString().isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("old\r\n"));  // untouched

    SeqWriter mark(path, SeqWriter::Mode::Replace, SeqWriter::Unencodable::Replace);
    mark.text(u("Café〜"));
    EXPECT_TRUE(mark.commit());
    EXPECT_EQ(mark.unencodable(), u("é"));
    EXPECT_EQ(readAll(path), QByteArray("\"Caf\x81\xac\x81\x60\"\r\n"));
}

// A missing folder makes commit fail in both modes.
TEST(SeqFile, FailedWriteIsReported) {
    QTemporaryDir dir;
    SeqWriter w(dir.filePath("no/such/folder/x.dat"));
    w.text("a");
    EXPECT_FALSE(w.commit());
    EXPECT_FALSE(w.errorString().isEmpty());
    SeqWriter a(dir.filePath("no/such/folder/x.dat"), SeqWriter::Mode::Append);
    a.text("a");
    EXPECT_FALSE(a.commit());
}

// Typed reads take their items in order. readItem gives quoted text as a string and #TRUE# as a
// bool, and both #NULL# and an empty item come back as an invalid QVariant. Reading past the last
// item gives an empty text and sets failed.
TEST(SeqFile, ReaderReadsWhatTheWriterWrote) {
    QTemporaryDir dir;
    const QString path = dir.filePath("USER.DAT");
    SeqWriter w(path);
    w.text(u("株式会社①")).number(qint64(42)).number(-0.5).date(QDate(2019, 5, 1)).endRecord();
    w.text(u("a,b")).boolean(true).null().empty().endRecord();
    ASSERT_TRUE(w.commit());

    SeqReader r;
    ASSERT_TRUE(r.open(path));
    EXPECT_EQ(r.readText(), u("株式会社①"));
    EXPECT_EQ(r.readLong(), 42);
    EXPECT_DOUBLE_EQ(r.readNumber(), -0.5);
    EXPECT_EQ(r.readDate(), QDate(2019, 5, 1));
    EXPECT_FALSE(r.atEnd());
    EXPECT_EQ(r.readItem(), QVariant(u("a,b")));
    EXPECT_EQ(r.readItem(), QVariant(true));
    EXPECT_FALSE(r.readItem().isValid());  // #NULL#
    EXPECT_FALSE(r.readItem().isValid());  // empty
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.readText(), QString());
    EXPECT_TRUE(r.failed());  // past the end
}

// readRecord gives the rest of the current line as raw strings, with the # marks stripped. A quote
// that is never closed takes the rest of the data as its text.
TEST(SeqFile, ReaderToleratesLooseForms) {
    SeqReader r;
    // Bare texts, quoted numbers, blanks around items, dates in either form, LF-only lines,
    // junk after a closing quote, and a file without a final line end.
    r.setData("  abc , \"12\" ,\"2003/03/02\",2003-3-4\n"
              "\"x\"  ,#FALSE#,  7\r\n"
              "\"open,ended");
    EXPECT_EQ(r.readText(), "abc");
    EXPECT_EQ(r.readLong(), 12);
    EXPECT_EQ(r.readDate(), QDate(2003, 3, 2));
    EXPECT_EQ(r.readDate(), QDate(2003, 3, 4));
    EXPECT_EQ(r.readRecord(), QStringList({"x", "FALSE", "7"}));
    EXPECT_EQ(r.readRecord(), QStringList({"open,ended"}));
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.failed());

    // A bare item that is not a number reads as 0 and sets failed.
    SeqReader bad;
    bad.setData("abc,\r\n");
    EXPECT_EQ(bad.readNumber(), 0);
    EXPECT_TRUE(bad.failed());
}

// readLine gives each raw line, quotes kept and line end removed. A path that fails to open leaves
// the reader at its end.
TEST(SeqFile, LineByLine) {
    SeqReader r;
    r.setData("\"a\",1\r\n\r\nlast");
    EXPECT_EQ(r.readLine(), "\"a\",1");
    EXPECT_EQ(r.readLine(), "");
    EXPECT_EQ(r.readLine(), "last");
    EXPECT_TRUE(r.atEnd());

    SeqReader missing;
    EXPECT_FALSE(missing.open("/nonexistent/x.dat"));
    EXPECT_TRUE(missing.atEnd());
}

// dropCutLastRecord(n) removes a final record with fewer than n items, or one cut inside a quote,
// and returns whether it did. A lone final CR still ends a record, and empty data drops nothing.
TEST(SeqFile, ALastRecordCutShortIsTakenOutAndTold) {
    const struct {
        const char* data;
        bool cut;
        int records;  // whole records read afterwards (three items each)
    } cases[] = {
        {"\"a\",\"b\",\"c\"\r\n\"d\",\"e\",\"f\"\r\n", false, 2},
        {"\"a\",\"b\",\"c\"\r\n\"d\",\"e\",\"f\"", false, 2},     // no line end, yet whole
        {"\"a\",\"b\",\"c\"\r\n\"d\",\"e\",\"f", true, 1},        // inside a quoted text
        {"\"a\",\"b\",\"c\"\r\n\"d\",\"e\"", true, 1},            // items missing
        {"\"a\",\"b,x\",\"c\"\r\n\"d\",\"e,", true, 1},           // a comma inside a text does not count
        {"\"a\",\"b\",\"c\"\r", false, 1},                         // cut between CR and LF: whole
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SeqReader r;
        r.setData(QByteArray(c.data));
        EXPECT_EQ(r.dropCutLastRecord(3), c.cut) << c.data;
        int records = 0;
        while (!r.atEnd()) {
            for (int i = 0; i < 3; ++i) r.readText();
            // A round counts only while failed() stays clear, so a cut record left in the data
            // would not be counted.
            if (!r.failed()) ++records;
        }
        EXPECT_EQ(records, c.records) << c.data;
    }
}

#pragma once
// Sequential text files in the classic "Write #" / "Input #" form, Shift-JIS (CP932):
//
//   "text",123,-4.5,#2003-03-02#,#TRUE#,#NULL#<CR><LF>
//
// Items are separated by commas, texts stand in double quotes, numbers bare, dates and times,
// truth values and Null between "#" signs; one record per line, ended by CR LF.
//
// A double quote inside a text cannot be written (readers would end the text there): it is
// written as ” (U+201D). A character that CP932 cannot hold is never dropped silently: the writer
// either refuses the whole file (nothing is written) or writes 〓 in its place and lists it, as
// the caller chooses.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tavro {

class SeqWriter {
public:
    enum class Mode {
        Replace,  // the file is replaced as a whole (atomically) on commit
        Append,   // the records are added to the end of the file (created when missing)
    };
    enum class Unencodable {
        Refuse,   // commit writes nothing and fails; unencodable() names the characters
        Replace,  // 〓 is written instead; unencodable() names the characters for a warning
    };

    explicit SeqWriter(const QString& path, Mode mode = Mode::Replace,
                       Unencodable policy = Unencodable::Refuse);

    // Items of the current record.
    SeqWriter& text(const QString& value);
    SeqWriter& number(qint64 value);
    SeqWriter& number(double value);
    SeqWriter& date(const QDate& value);
    SeqWriter& dateTime(const QDateTime& value);
    SeqWriter& boolean(bool value);
    SeqWriter& null();
    SeqWriter& empty();  // an empty item (nothing between the commas)
    // Any value by its kind: an invalid or null variant is Null, a text is quoted, a number bare.
    SeqWriter& item(const QVariant& value);
    // Ends the current record with CR LF (a record without items is an empty line).
    SeqWriter& endRecord();

    // Writes everything recorded so far. An unfinished record is ended first. False when the
    // file cannot be written, or when a character has no CP932 form under Unencodable::Refuse;
    // errorString() says why. The writer is empty afterwards and can be used again.
    bool commit();
    QString errorString() const { return m_error; }
    // Ends the file as commit does (an unfinished record ended, the characters without a CP932
    // form noted, the file refused under Unencodable::Refuse) and hands over the bytes commit
    // would write instead of writing them: for a file stored together with something else
    // (storeRowsAndFile). False, with errorString, when refused. The writer is empty afterwards.
    bool takeBytes(QByteArray& bytes);

    // The characters without a CP932 form met so far (each once, in order of first use).
    QString unencodable() const { return m_unencodable; }

    // The bytes commit would write now.
    QByteArray data() const;

    // One item in its written form (without the CP932 step), e.g. "\"a\"", "12", "#2003-03-02#".
    static QString format(const QVariant& value);
    static QString formatNumber(double value);

private:
    void addItem(const QString& formatted);

    QString m_path;
    Mode m_mode;
    Unencodable m_policy;
    QString m_text;        // records written so far, as text
    bool m_inRecord = false;
    QString m_unencodable;
    QString m_error;
};

// Reads a sequential file item by item like "Input #", or line by line like "Line Input #".
// Quoted and bare items are both accepted wherever a text, number or date is read.
class SeqReader {
public:
    SeqReader() = default;
    // Reads the whole file; false (and errorString) when it cannot be opened.
    bool open(const QString& path);
    // Reads from bytes already in memory.
    void setData(const QByteArray& cp932);

    // True when nothing is left to read.
    bool atEnd() const;

    // A file cut short (a full disk, a write that was interrupted) ends inside its last record:
    // the last line has no line end, and a quoted item is left open or items are missing. Such
    // a record is taken out of what is read, and the result is true; a whole file is read as
    // it is (false). Call it before reading, with the number of items a record holds.
    bool dropCutLastRecord(int itemsPerRecord);

    // The next item's text: the inside of a quoted text or of #...#, else the bare text trimmed.
    // Reading past the end sets failed() and gives an empty text.
    QString readText();
    // The next item as a number: the whole item must be a number (an empty item is 0);
    // anything else sets failed() and gives 0.
    double readNumber();
    qint64 readLong();
    // The next item as a date: #yyyy-mm-dd#, or a text yyyy-mm-dd or yyyy/mm/dd; anything else
    // sets failed() and gives an invalid date.
    QDate readDate();
    // The next item as a value of its own kind: QString for a quoted text, double/qint64 for a
    // bare number, QDate/QDateTime, bool, an invalid QVariant for #NULL# or an empty item, and
    // QString for any other bare text.
    QVariant readItem();

    // The items from here to the end of the line (their texts as readText gives them).
    QStringList readRecord();
    // The rest of the current line, as it stands (without the line end).
    QString readLine();

    // True once a read failed (past the end, or an item of the wrong kind).
    bool failed() const { return m_failed; }
    QString errorString() const { return m_error; }

private:
    struct RawItem {
        enum Kind { Quoted, Hashed, Bare } kind = Bare;
        QString text;
        bool endOfLine = false;  // the item was the last one of its line
    };
    bool nextItem(RawItem& item);
    void fail(const QString& why);

    QString m_text;
    qsizetype m_pos = 0;
    bool m_failed = false;
    QString m_error;
};

// What a reader says about a file whose last record was cut short: the file's name, how many
// whole records it read and that only those are used.
QString cutFileText(const QString& path, int wholeRecords);

}  // namespace tavro

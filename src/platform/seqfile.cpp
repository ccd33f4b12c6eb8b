/*
 * Writes and reads the comma-separated Shift-JIS record files described in the header. SeqWriter
 * keeps each item in its written form in one text buffer, putting commas between items and CR LF
 * after each record. takeBytes turns that buffer into CP932 bytes under the chosen policy for
 * characters CP932 cannot hold, and commit stores the bytes either through writeSmallFile or by
 * appending to the file. SeqReader decodes a whole file into memory once and walks it with a
 * single position; every typed read goes through nextItem, which splits off the next item and
 * sorts it as quoted, between # signs, or bare. A read failure stays set until new data is loaded,
 * and only the first reason is kept.
 */
#include "platform/seqfile.h"

#include "platform/smallfile.h"
#include "platform/sjis.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace tavro {

// ---------------------------------------------------------------------------------------------
// Writer

namespace {
// A text item: an inner double quote would end the text for every reader, so it becomes ”.
QString quoted(QString text) {
    // No escape exists for a quote: the reader ends a text at the first quote after the opening
    // one.
    text.replace(u'"', QChar(0x201D));
    return u'"' + text + u'"';
}
}  // namespace

SeqWriter::SeqWriter(const QString& path, Mode mode, Unencodable policy)
    : m_path(path), m_mode(mode), m_policy(policy) {}

QString SeqWriter::formatNumber(double value) {
    // NaN and the infinities have no written form, so they are written as 0.
    if (std::isnan(value) || std::isinf(value)) return QStringLiteral("0");
    // Whole values under 1e15 are written with no point or exponent: 3.0 becomes 3 and -12.0
    // becomes -12. Larger whole values take the 'g' form below.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString s = QString::number(value, 'g', 15);
    // The classic form drops the zero before the point (.5, -.25) and writes E for the exponent.
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    // For example, 1e20 comes from QString::number as 1e+20 and is written 1E+20, while 0.5 became
    // .5 above.
    s.replace(u'e', u'E');
    return s;
}

QString SeqWriter::format(const QVariant& value) {
    // Null is checked first, so a null value of any type is written as #NULL# and not as an empty
    // text or 0.
    if (!value.isValid() || value.isNull()) return QStringLiteral("#NULL#");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Every integer kind goes through toLongLong and is written bare, in decimal.
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble());
    case QMetaType::QDate:
        return u'#' + value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + u'#';
    case QMetaType::QTime:
        return u'#' + value.toTime().toString(QStringLiteral("HH:mm:ss")) + u'#';
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at midnight is written as a plain date, such as #2003-03-02#. readItem gives
        // such an item back as a QDate, so writer and reader agree.
        if (dt.time() == QTime(0, 0)) return format(dt.date());
        return u'#' + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'#';
    }
    default:
        // Any other type, including QString, is written as a quoted text of its toString form.
        return quoted(value.toString());
    }
}

void SeqWriter::addItem(const QString& formatted) {
    // A comma goes before every item except the first of a record, so an empty item adds only its
    // comma.
    if (m_inRecord) m_text += u',';
    m_text += formatted;
    m_inRecord = true;
}

SeqWriter& SeqWriter::text(const QString& value) {
    addItem(quoted(value));
    return *this;
}
SeqWriter& SeqWriter::number(qint64 value) {
    addItem(QString::number(value));
    return *this;
}
SeqWriter& SeqWriter::number(double value) {
    addItem(formatNumber(value));
    return *this;
}
SeqWriter& SeqWriter::date(const QDate& value) {
    // An invalid date is written as #NULL#.
    addItem(value.isValid() ? format(value) : QStringLiteral("#NULL#"));
    return *this;
}
SeqWriter& SeqWriter::dateTime(const QDateTime& value) {
    addItem(value.isValid() ? format(value) : QStringLiteral("#NULL#"));
    return *this;
}
SeqWriter& SeqWriter::boolean(bool value) {
    addItem(format(value));
    return *this;
}
SeqWriter& SeqWriter::null() {
    addItem(QStringLiteral("#NULL#"));
    return *this;
}
SeqWriter& SeqWriter::empty() {
    addItem(QString());
    return *this;
}
SeqWriter& SeqWriter::item(const QVariant& value) {
    addItem(format(value));
    return *this;
}
SeqWriter& SeqWriter::endRecord() {
    // Every record ends with CR LF on any platform. A record with no items still gets one, which
    // leaves an empty line.
    m_text += QLatin1String("\r\n");
    m_inRecord = false;
    return *this;
}

QByteArray SeqWriter::data() const {
    QString text = m_text;
    // The unfinished record is ended only on this copy, so calling data() does not change what
    // commit will write. Characters without a CP932 form come out as the replacement here,
    // whatever the policy.
    if (m_inRecord) text += QLatin1String("\r\n");
    return sjis::encode(text);
}

bool SeqWriter::takeBytes(QByteArray& bytes) {
    if (m_inRecord) endRecord();
    m_error.clear();

    // Note every character without a CP932 form (each once).
    const QString normalized = sjis::normalize(m_text);
    bool allEncodable = true;
    bytes = sjis::encode(normalized, &allEncodable);
    if (!allEncodable) {
        // The loop walks by code point, so a character outside the BMP is checked as a whole.
        // m_unencodable is never cleared, so it gathers characters across every file this writer
        // ends.
        for (char32_t cp : normalized.toUcs4()) {
            const QString ch = QString::fromUcs4(&cp, 1);
            if (!sjis::canEncode(ch) && !m_unencodable.contains(ch)) m_unencodable += ch;
        }
        // Under Refuse the recorded text is dropped too, so a refused file leaves the writer
        // empty, just as a written one does.
        if (m_policy == Unencodable::Refuse) {
            m_error = QStringLiteral("Shift-JIS で書けない文字があります: ") + m_unencodable;
            m_text.clear();
            bytes.clear();
            return false;
        }
    }
    m_text.clear();
    return true;
}

bool SeqWriter::commit() {
    QByteArray bytes;
    if (!takeBytes(bytes)) return false;
    // Replace goes through writeSmallFile, so the old file stays whole until the new one is
    // complete on disk.
    if (m_mode == Mode::Replace) return writeSmallFile(m_path, bytes, &m_error);

    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_error = file.errorString();
        return false;
    }
    // A short write or a failed flush is reported, but any bytes already appended stay in the
    // file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        m_error = file.errorString();
        return false;
    }
    // Closing can still report an error the device held back, so the error state is checked after
    // close.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reader

bool SeqReader::open(const QString& path) {
    // On failure the earlier text is dropped, so atEnd() becomes true. The failed flag is left as
    // it was.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        m_text.clear();
        m_pos = 0;
        return false;
    }
    setData(file.readAll());
    return true;
}

void SeqReader::setData(const QByteArray& cp932) {
    // The whole file is decoded at once; every later read works on this text and on m_pos.
    // Clearing the failure lets one reader be reused.
    m_text = sjis::decode(cp932);
    m_pos = 0;
    m_failed = false;
    m_error.clear();
}

bool SeqReader::atEnd() const { return m_pos >= m_text.size(); }

bool SeqReader::dropCutLastRecord(int itemsPerRecord) {
    // Empty text, or text that ends with a line end, has no cut record.
    if (m_text.isEmpty() || m_text.endsWith(u'\n') || m_text.endsWith(u'\r')) return false;
    // The last line starts after the last CR or LF. With neither present, both searches give -1
    // and the line starts at 0.
    const qsizetype lineStart = std::max(m_text.lastIndexOf(u'\n'), m_text.lastIndexOf(u'\r')) + 1;
    // The items of the last line: commas inside a quoted text do not count.
    bool inQuote = false;
    // Items are the commas outside quotes, plus one. With itemsPerRecord 3: "a",1 counts 2 and is
    // dropped; "a,b",1,2 counts 3 and is kept; "abc ends inside a quote and is dropped.
    int items = 1;
    for (qsizetype i = lineStart; i < m_text.size(); ++i) {
        if (m_text[i] == u'"') inQuote = !inQuote;
        else if (m_text[i] == u',' && !inQuote) ++items;
    }
    // A complete record that only lacks its CR LF is kept.
    if (!inQuote && items >= itemsPerRecord) return false;
    m_text.truncate(lineStart);
    // The position is pulled back if reading had already gone into the dropped line.
    if (m_pos > m_text.size()) m_pos = m_text.size();
    return true;
}

QString cutFileText(const QString& path, int wholeRecords) {
    return QStringLiteral("%1 の最後の行が途中で切れています（ディスクの空き不足や書き込みの中断）。\r\n"
                          "読めた %2 件だけを使います。")
        .arg(QFileInfo(path).fileName())
        .arg(wholeRecords);
}

void SeqReader::fail(const QString& why) {
    m_failed = true;
    // Only the first reason is kept, so a later read past the end does not hide the type mismatch
    // that came before it.
    if (m_error.isEmpty()) m_error = why;
}

namespace {
bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }
}  // namespace

bool SeqReader::nextItem(RawItem& item) {
    item = RawItem{};
    const qsizetype n = m_text.size();
    // Once past the end, every read fails; readRecord relies on this to stop.
    if (m_pos >= n) {
        fail(QStringLiteral("Input past end of file"));
        return false;
    }
    while (m_pos < n && (m_text[m_pos] == u' ' || m_text[m_pos] == u'\t')) ++m_pos;

    auto consumeDelimiter = [&] {
        // Skip to the comma or line end that closes the item, and step over it.
        while (m_pos < n && m_text[m_pos] != u',' && !isLineEnd(m_text[m_pos])) ++m_pos;
        // The end of the text counts as a line end, for a last line that has no CR LF.
        if (m_pos >= n) {
            item.endOfLine = true;
        } else if (m_text[m_pos] == u',') {
            ++m_pos;
        } else {
            // CR LF counts as a single line end; a lone CR or a lone LF also ends the line.
            if (m_text[m_pos] == u'\r' && m_pos + 1 < n && m_text[m_pos + 1] == u'\n') ++m_pos;
            ++m_pos;
            item.endOfLine = true;
        }
    };

    if (m_pos < n && m_text[m_pos] == u'"') {
        // The next quote ends the text. An unclosed quote runs to the end of the whole text, line
        // ends included.
        const qsizetype close = m_text.indexOf(u'"', m_pos + 1);
        const qsizetype end = close < 0 ? n : close;
        item.kind = RawItem::Quoted;
        item.text = m_text.mid(m_pos + 1, end - m_pos - 1);
        m_pos = close < 0 ? n : close + 1;
        // Anything between the closing quote and the next comma or line end is skipped.
        consumeDelimiter();
        return true;
    }

    const qsizetype start = m_pos;
    while (m_pos < n && m_text[m_pos] != u',' && !isLineEnd(m_text[m_pos])) ++m_pos;
    QString raw = m_text.mid(start, m_pos - start).trimmed();
    consumeDelimiter();
    // At least two characters are needed, so a lone # is bare text, while ## is a hashed item with
    // empty text.
    if (raw.size() >= 2 && raw.startsWith(u'#') && raw.endsWith(u'#')) {
        item.kind = RawItem::Hashed;
        item.text = raw.mid(1, raw.size() - 2);
    } else {
        item.kind = RawItem::Bare;
        item.text = raw;
    }
    return true;
}

QString SeqReader::readText() {
    RawItem item;
    if (!nextItem(item)) return {};
    return item.text;
}

double SeqReader::readNumber() {
    RawItem item;
    if (!nextItem(item)) return 0;
    // An empty item reads as 0 without setting failed().
    const QString t = item.text.trimmed();
    if (t.isEmpty()) return 0;
    if (item.kind == RawItem::Hashed) {
        // #TRUE# reads as -1, the classic truth value, not as 1.
        if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return -1;
        if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return 0;
        if (t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return 0;
    }
    bool ok = false;
    // The item kind is not checked: a quoted "12" also reads as 12, while #2003-03-02# is a type
    // mismatch.
    const double v = t.toDouble(&ok);
    if (!ok) {
        fail(QStringLiteral("Type mismatch"));
        return 0;
    }
    return v;
}

// The value is rounded, not truncated, so 2.5 reads as 3. A failed read gives 0.
qint64 SeqReader::readLong() { return qRound64(readNumber()); }

namespace {
QDateTime parseDateTime(const QString& text) {
    const QString t = text.trimmed();
    // Date-time formats are tried before date-only ones, with - or /, padded or not; the first
    // format that parses is used.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss", "yyyy-M-d H:mm:ss", "yyyy/M/d H:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid()) return dt;
    }
    for (const char* f : {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy-M-d", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        // A date alone becomes a date-time at midnight.
        if (d.isValid()) return QDateTime(d, QTime(0, 0));
    }
    return {};
}
}  // namespace

QDate SeqReader::readDate() {
    RawItem item;
    if (!nextItem(item)) return {};
    // Any item kind is parsed. For a date-time, only its date is kept.
    const QDateTime dt = parseDateTime(item.text);
    if (!dt.isValid()) {
        fail(QStringLiteral("Type mismatch"));
        return {};
    }
    return dt.date();
}

QVariant SeqReader::readItem() {
    RawItem item;
    if (!nextItem(item)) return {};
    switch (item.kind) {
    case RawItem::Quoted:
        return item.text;
    case RawItem::Hashed: {
        const QString t = item.text.trimmed();
        if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return false;
        if (t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return {};
        const QDateTime dt = parseDateTime(t);
        // Midnight gives a QDate, matching format, which writes such a value as a date.
        if (dt.isValid()) return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
        const QTime time = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
        if (time.isValid()) return time;
        // A hashed item that is neither a keyword, a date nor a time comes back as its inner text.
        return item.text;
    }
    case RawItem::Bare:
        break;
    }
    // Bare items never fail here. An empty item is Null; whole numbers are tried before doubles,
    // so 12 gives qint64 and -4.5 gives double; any other text comes back as a QString.
    if (item.text.isEmpty()) return {};
    bool ok = false;
    const qint64 whole = item.text.toLongLong(&ok);
    if (ok) return whole;
    const double number = item.text.toDouble(&ok);
    if (ok) return number;
    return item.text;
}

QStringList SeqReader::readRecord() {
    QStringList items;
    RawItem item;
    // The loop stops after the item that ended its line, so an empty line gives one empty item. At
    // the end of the text, nextItem fails and sets failed().
    while (nextItem(item)) {
        items << item.text;
        if (item.endOfLine) break;
    }
    return items;
}

QString SeqReader::readLine() {
    const qsizetype n = m_text.size();
    if (m_pos >= n) {
        fail(QStringLiteral("Input past end of file"));
        return {};
    }
    const qsizetype start = m_pos;
    while (m_pos < n && !isLineEnd(m_text[m_pos])) ++m_pos;
    // The line is returned as it stands: quotes and commas are not interpreted.
    const QString line = m_text.mid(start, m_pos - start);
    if (m_pos < n) {
        if (m_text[m_pos] == u'\r' && m_pos + 1 < n && m_text[m_pos + 1] == u'\n') ++m_pos;
        ++m_pos;
    }
    return line;
}

}  // namespace tavro

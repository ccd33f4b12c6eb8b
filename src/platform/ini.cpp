#include "platform/ini.h"

#include "platform/smallfile.h"
#include "platform/sjis.h"

#include <QFile>
#include <QStringList>

namespace tavro {

namespace {

// The file as byte lines, each with its own line end ("\r\n", "\n" or none for a last line
// without one), and each line's text for matching. Writing puts back every line's bytes as they
// were and changes only the line it writes: bytes that are no Shift-JIS, on lines the program
// never touches, come back unchanged.
struct Lines {
    QList<QByteArray> raw;  // the bytes of each line, its line end included
    QStringList lines;      // the text of each line, without its line end
    QByteArray newline = "\r\n";

    void insert(qsizetype at, const QString& text, const QByteArray& bytes) {
        // The line before an added line needs a line end of its own.
        if (at > 0 && !raw[at - 1].endsWith('\n')) raw[at - 1] += newline;
        raw.insert(at, bytes + newline);
        lines.insert(at, text);
    }
    void replace(qsizetype at, const QString& text, const QByteArray& bytes) {
        const QByteArray& old = raw[at];
        const QByteArray end = old.endsWith("\r\n") ? QByteArray("\r\n") : old.endsWith('\n') ? QByteArray("\n") : QByteArray();
        raw[at] = bytes + end;
        lines[at] = text;
    }
    QByteArray bytes() const { return raw.join(QByteArray()); }
};

bool readLines(const QString& path, Lines& out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    if (!data.contains("\r\n") && data.contains('\n')) out.newline = "\n";
    qsizetype from = 0;
    while (from < data.size()) {
        const qsizetype nl = data.indexOf('\n', from);
        const qsizetype next = nl < 0 ? data.size() : nl + 1;
        const QByteArray line = data.mid(from, next - from);
        QByteArray body = line;
        if (body.endsWith('\n')) body.chop(1);
        if (body.endsWith('\r')) body.chop(1);
        out.raw << line;
        out.lines << sjis::decode(body);
        from = next;
    }
    return true;
}

// "[name]" → true and name (trimmed).
bool sectionLine(const QString& line, QString& name) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'[')) return false;
    const qsizetype close = t.indexOf(u']');
    name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return true;
}

bool sameName(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// For a "key=value" line: true with the key and the raw value.
bool splitKey(const QString& line, QString& key, QString& value) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'[')) return false;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0) return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    return true;
}

// Index range [begin, end) of the lines of a section's body; begin = -1 when it is missing.
void findSection(const QStringList& lines, const QString& section, qsizetype& begin, qsizetype& end) {
    begin = -1;
    end = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (!sectionLine(lines[i], name)) continue;
        if (begin >= 0) {
            end = i;
            return;
        }
        if (sameName(name, section)) begin = i + 1;
    }
}

}  // namespace

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const {
    QString fallback = defaultValue;
    while (fallback.endsWith(u' ') || fallback.endsWith(u'\t')) fallback.chop(1);
    if (fallback.isNull()) fallback = QLatin1String("");

    Lines file;
    if (m_path.isEmpty() || !readLines(m_path, file)) return fallback;
    qsizetype begin, end;
    findSection(file.lines, section, begin, end);
    if (begin < 0) return fallback;
    for (qsizetype i = begin; i < end; ++i) {
        QString k, v;
        if (!splitKey(file.lines[i], k, v) || !sameName(k, key)) continue;
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return fallback;
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    m_error.clear();
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    auto hasBreak = [](const QString& t) { return t.contains(u'\r') || t.contains(u'\n'); };
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("no INI file");
        return false;
    }
    if (s.isEmpty() || k.isEmpty() || hasBreak(s) || hasBreak(k) || hasBreak(value) || s.contains(u']') ||
        k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';')) {
        m_error = QStringLiteral("invalid section, key or value");
        return false;
    }

    Lines file;
    if (QFile::exists(m_path) && !readLines(m_path, file)) {
        m_error = QStringLiteral("cannot read ") + m_path;
        return false;
    }
    const QStringList& lines = file.lines;
    const QString entry = k + u'=' + value;
    const QString header = u'[' + s + u']';
    bool entryOk = true, headerOk = true;
    const QByteArray entryBytes = sjis::encode(entry, &entryOk);
    const QByteArray headerBytes = sjis::encode(header, &headerOk);
    if (!entryOk || !headerOk) {
        m_error = QStringLiteral("a character has no Shift-JIS form");
        return false;
    }

    qsizetype begin, end;
    findSection(lines, s, begin, end);
    if (begin < 0) {
        file.insert(lines.size(), header, headerBytes);
        file.insert(lines.size(), entry, entryBytes);
    } else {
        qsizetype found = -1;
        qsizetype lastContent = begin - 1;  // the section line itself
        for (qsizetype i = begin; i < end; ++i) {
            QString lk, lv;
            if (found < 0 && splitKey(lines[i], lk, lv) && sameName(lk, k)) found = i;
            if (!lines[i].trimmed().isEmpty()) lastContent = i;
        }
        if (found >= 0)
            file.replace(found, entry, entryBytes);
        else
            file.insert(lastContent + 1, entry, entryBytes);
    }

    const QByteArray bytes = file.bytes();
    return writeSmallFile(m_path, bytes, &m_error);
}

}  // namespace tavro

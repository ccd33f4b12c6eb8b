// Shipped tables kept as comma-separated text files in data/<subject>/source.
#include "setup/schema.h"
#include "setup/seed.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace tavro::setup {

namespace {
// Trims, then strips one pair of surrounding double quotes: `  "ab" ` gives ab, while a lone `"`
// (size 1) is kept as it is.
QString unquoted(const QString& item) {
    QString s = item.trimmed();
    if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"')) s = s.mid(1, s.size() - 2);
    return s;
}
}  // namespace

int seedTableFromFile(Database& db, const QString& database, const QString& table, const QString& path,
                      const QString& fileKind) {
    // A table that already has rows returns 0 before the file is opened, so a missing file is only
    // an error for an empty table.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoteName(table)).toInt() > 0) return 0;
    const schema::Table* def = schema::find(database, table);
    if (!def) throw DbError(QStringLiteral("%1 is not in the schema").arg(table));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(QStringLiteral("%1を開けません: %2").arg(fileKind, path), dberr::FileNotFound);
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);

    std::vector<const schema::Column*> columns;
    QString insert;
    int rows = 0, lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        // Blank lines and lines starting with # are skipped everywhere, before the header as well
        // as between rows.
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#')) continue;
        const QStringList items = line.split(u',');
        // The first kept line is the header: each name must be a column of the schema table, and
        // values are bound in header order, not schema order.
        if (columns.empty()) {
            QStringList names, marks;
            for (const QString& item : items) {
                const QString name = unquoted(item);
                auto it = std::find_if(def->columns.begin(), def->columns.end(),
                                       [&](const schema::Column& c) { return c.name == name; });
                if (it == def->columns.end()) throw DbError(QStringLiteral("%1: 列 %2 は %3 にありません").arg(path, name, table));
                columns.push_back(&*it);
                names << quoteName(name);
                marks << QStringLiteral("?");
            }
            insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(quoteName(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            continue;
        }
        // Every data line must have exactly as many items as the header; with three columns, "a,b"
        // throws and gives the line number.
        if (items.size() != static_cast<qsizetype>(columns.size()))
            throw DbError(QStringLiteral("%1:%2: 項目数が列数と合いません").arg(path).arg(lineNo));
        QVariantList values;
        for (size_t i = 0; i < columns.size(); ++i) {
            const QString item = unquoted(items[static_cast<qsizetype>(i)]);
            // Text and Memo items are stored as strings, empty ones included; every other column
            // type must parse as a whole number, so "12.5" or an empty item throws.
            if (columns[i]->type == schema::Type::Text || columns[i]->type == schema::Type::Memo) {
                values << item;
                continue;
            }
            bool ok = false;
            const qlonglong v = item.toLongLong(&ok);
            if (!ok) throw DbError(QStringLiteral("%1:%2: 数値ではありません: %3").arg(path).arg(lineNo).arg(item));
            values << v;
        }
        db.execute(insert, values);
        ++rows;
    }
    // Counts inserted data lines only: a file with just a header returns 0.
    return rows;
}

}  // namespace tavro::setup

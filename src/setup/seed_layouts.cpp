// The shipped print layouts of the layout files, from data/layouts/source/<file>.txt (UTF-8).
// A source holds sections "[DATA基本]" and "[印刷設定]" (and any further table of its file, such
// as "[M_Cnt]" of hag97.mdb); the first line of a section names its
// columns, each further line is one row with its fields separated by tabs (an empty field is
// Null, True/False go into the Yes/No column as -1/0). Lines starting with '#' are comments.
// A file that already holds a layout (a header or an item row) is left as it is.
#include "platform/appfolder.h"
#include "setup/schema.h"
#include "setup/seed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

namespace tavro::setup {
namespace {

// Looks a column up by its exact name; a null result makes seedLayouts throw at the column line,
// naming the file position.
const schema::Column* findColumn(const schema::Table& t, const QString& name) {
    auto it = std::find_if(t.columns.begin(), t.columns.end(),
                           [&](const schema::Column& c) { return c.name == name; });
    return it == t.columns.end() ? nullptr : &*it;
}

// Turns one field into the value bound for column c. An empty field is Null for any type; Boolean
// takes True or False in any case as -1 or 0; Integer and Long take a whole number; Double takes a
// number; every other type takes the text unchanged. A Boolean or number field that does not parse
// leaves the switch and reaches the throw below: "true" gives -1, while "12a" for a Long throws,
// naming where.
QVariant fieldValue(const schema::Column& c, const QString& text, const QString& where) {
    if (text.isEmpty()) return QVariant();
    switch (c.type) {
    case schema::Type::Boolean:
        if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return -1;
        if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return 0;
        break;
    case schema::Type::Long:
    case schema::Type::Integer: {
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        if (ok) return v;
        break;
    }
    case schema::Type::Double: {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (ok) return v;
        break;
    }
    default:
        return text;
    }
    throw DbError(QStringLiteral("%1: %2 の値ではありません: %3").arg(where, c.name, text));
}

// Loads the source named after the base name of database (hag97.mdb reads
// layouts/source/hag97.txt) into that file's tables, section by section. A missing source adds
// nothing. Any bad line throws, so the seed fails as a whole and runSeeds rolls back its
// transaction.
void seedLayouts(Database& db, const SetupContext& ctx, const QString& database) {
    const QString path = QDir(ctx.dataDir).filePath(QStringLiteral("layouts/source/") +
                                                    QFileInfo(database).completeBaseName() +
                                                    QStringLiteral(".txt"));
    if (!QFileInfo::exists(path)) return;
    const QString header = QStringLiteral("DATA基本"), items = QStringLiteral("印刷設定");
    // Only these two tables decide: a further section such as [M_Cnt] is loaded whenever both are
    // empty, even when its own table has rows.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoteName(header)).toInt() > 0 ||
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoteName(items)).toInt() > 0)
        return;

    QFile file(path);
    // Text mode turns CR LF into LF, so a source edited with Windows line ends splits the same
    // way.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(QStringLiteral("書式ファイルを開けません: %1").arg(path), dberr::FileNotFound);
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);

    const schema::Table* table = nullptr;
    std::vector<const schema::Column*> columns;
    QString insert;
    int rows = 0, lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        // lineNo also counts blank and comment lines, so where points at the file's real line.
        const QString where = QStringLiteral("%1:%2").arg(path).arg(lineNo);
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        // A bracketed line starts a section for a table of this database in the schema. Clearing
        // columns makes the next data line the column line of the new section.
        if (line.startsWith(u'[') && line.trimmed().endsWith(u']')) {
            const QString name = line.trimmed().mid(1, line.trimmed().size() - 2);
            table = schema::find(database, name);
            if (!table) throw DbError(QStringLiteral("%1: 表 %2 は書式ファイルにありません").arg(where, name));
            columns.clear();
            continue;
        }
        if (!table) throw DbError(QStringLiteral("%1: 表の見出しがありません").arg(where));
        const QStringList fields = line.split(u'\t');
        if (columns.empty()) {
            QStringList quoted, marks;
            for (const QString& f : fields) {
                const schema::Column* c = findColumn(*table, f.trimmed());
                if (!c) throw DbError(QStringLiteral("%1: 列 %2 は %3 にありません").arg(where, f, table->name));
                columns.push_back(c);
                quoted << quoteName(c->name);
                marks << QStringLiteral("?");
            }
            insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(quoteName(table->name), quoted.join(u", "), marks.join(u", "));
            continue;
        }
        // split keeps empty fields, so "a\t\tb" is three fields with a Null in the middle, and a
        // row with a trailing tab has one field more than the same row without it.
        if (fields.size() != static_cast<qsizetype>(columns.size()))
            throw DbError(QStringLiteral("%1: 項目数が列数と合いません").arg(where));
        QVariantList values;
        for (size_t i = 0; i < columns.size(); ++i)
            values << fieldValue(*columns[i], fields[static_cast<qsizetype>(i)], where);
        db.execute(insert, values);
        ++rows;
    }
    if (ctx.log) ctx.log(QStringLiteral("%1: 書式 %2 行を登録しました").arg(database).arg(rows));
}

// Each layout file gets a seed of its own at order 10 of its database, which loads the source
// named after that file.
#define LAYOUT_SEED(var, name)                                                             \
    const SeedRegistrar var(name, "layouts", 10, [](Database& db, const SetupContext& ctx) { \
        seedLayouts(db, ctx, QString::fromLatin1(name));                                   \
    })

LAYOUT_SEED(hagakiBack, files::LayoutHagakiBack);
LAYOUT_SEED(keiCopy, files::LayoutKeiCopy);
LAYOUT_SEED(keiApplication, files::LayoutKeiApplication);
LAYOUT_SEED(a4Copy, files::LayoutA4Copy);
LAYOUT_SEED(jibai, files::LayoutJibai);
LAYOUT_SEED(address, files::LayoutAddress);

}  // namespace
}  // namespace tavro::setup

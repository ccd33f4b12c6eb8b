// The statutory rate tables of a new program folder: tonnage tax, compulsory-insurance premiums,
// automobile tax and the maintenance-fee table, from the shipped files in data/rates/source.
// Each file names in its header the date its amounts took effect and where they are published.
#include "setup/schema.h"
#include "setup/seed.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace tavro::setup {
namespace {

struct RateFile {
    const char* file;
    const char* table;
};

constexpr RateFile kRateFiles[] = {
    {"juuryouzei.csv", "T_重量税"},
    {"jibaiseki.csv", "T_自賠責保険"},
    {"jidoushazei.csv", "T_自動車税"},
    {"shakenseibi.csv", "T_車検整備"},
};

QString unquoted(const QString& item) {
    QString s = item.trimmed();
    if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"')) s = s.mid(1, s.size() - 2);
    return s;
}

// Fills an empty rate table from its file: '#' lines are comments, the first other line names
// the columns (each must be a column of the table), every further line is one row of whole
// numbers, stored in file order.
void seedRateTable(Database& db, const SetupContext& ctx, const RateFile& rf) {
    const QString table = QString::fromUtf8(rf.table);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoteName(table)).toInt() > 0) return;

    const schema::Table* def = schema::find(QStringLiteral("Tavro.mdb"), table);
    if (!def) throw DbError(QStringLiteral("%1 is not in the schema").arg(table));
    const QString path = QDir(ctx.dataDir).filePath(QStringLiteral("rates/source/") + QString::fromUtf8(rf.file));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(QStringLiteral("料率ファイルを開けません: %1").arg(path), dberr::FileNotFound);
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);

    QStringList columns;
    QString insert;
    int rows = 0, lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#')) continue;
        const QStringList items = line.split(u',');
        if (columns.isEmpty()) {
            QStringList quoted, marks;
            for (const QString& item : items) {
                const QString name = unquoted(item);
                const bool known = std::any_of(def->columns.begin(), def->columns.end(),
                                               [&](const schema::Column& c) { return c.name == name; });
                if (!known) throw DbError(QStringLiteral("%1: 列 %2 は %3 にありません").arg(path, name, table));
                columns << name;
                quoted << quoteName(name);
                marks << QStringLiteral("?");
            }
            insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(quoteName(table), quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            continue;
        }
        if (items.size() != columns.size())
            throw DbError(QStringLiteral("%1:%2: 項目数が列数と合いません").arg(path).arg(lineNo));
        QVariantList values;
        for (const QString& item : items) {
            bool ok = false;
            const qlonglong v = unquoted(item).toLongLong(&ok);
            if (!ok) throw DbError(QStringLiteral("%1:%2: 数値ではありません: %3").arg(path).arg(lineNo).arg(item));
            values << v;
        }
        db.execute(insert, values);
        ++rows;
    }
    if (ctx.log) ctx.log(QStringLiteral("%1: %2 行を登録しました").arg(table).arg(rows));
}

const SeedRegistrar rateTables("Tavro.mdb", "rate tables", 50, [](Database& db, const SetupContext& ctx) {
    for (const RateFile& rf : kRateFiles) seedRateTable(db, ctx, rf);
});

}  // namespace
}  // namespace tavro::setup

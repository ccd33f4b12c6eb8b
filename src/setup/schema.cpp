/*
 * Builds the one table list from the subsystems' fragments on first use and answers look-ups over
 * it, and writes the SQL that creates a table or declares one column. Database names match without
 * regard to case, so "tavro.mdb" finds the tables of "Tavro.mdb", while table names must match
 * exactly and the first match wins. Every name in the generated SQL is double-quoted.
 */
#include "setup/schema.h"

namespace tavro::schema {

namespace {
using T = Type;

// Each subsystem keeps its tables in a fragment of its own; the list below is the one schema.
std::vector<Table> buildTables() {
    std::vector<Table> all;
    // Moves each fragment's tables in, so the order of the add calls below is the creation order
    // that tables() reports.
    auto add = [&all](std::vector<Table> part) {
        for (auto& t : part) all.push_back(std::move(t));
    };
    add({
#include "setup/schema_shell.inc"
    });
    add({
#include "setup/schema_era.inc"
    });
    add({
#include "setup/schema_postal.inc"
    });
    add({
#include "setup/schema_vehicle.inc"
    });
    add({
#include "setup/schema_stock.inc"
    });
    add({
#include "setup/schema_customers.inc"
    });
    add({
#include "setup/schema_consoles.inc"
    });
    add({
#include "setup/schema_slips.inc"
    });
    add({
#include "setup/schema_documents.inc"
    });
    add({
#include "setup/schema_mail.inc"
    });
    return all;
}
}  // namespace

const std::vector<Table>& tables() {
    // Built once, on the first call; the vector never changes afterwards, so the pointers that
    // tablesOf and find hand out stay valid for the whole run.
    static const std::vector<Table> list = buildTables();
    return list;
}

std::vector<const Table*> tablesOf(const QString& database) {
    std::vector<const Table*> out;
    for (const auto& t : tables())
        if (t.database.compare(database, Qt::CaseInsensitive) == 0) out.push_back(&t);
    return out;
}

const Table* find(const QString& database, const QString& table) {
    for (const auto& t : tables())
        if (t.database.compare(database, Qt::CaseInsensitive) == 0 && t.name == table) return &t;
    return nullptr;
}

// Doubles any embedded quote, so a"b becomes "a""b".
static QString quoted(const QString& name) {
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

QString columnSql(const Column& c) {
    QString type;
    switch (c.type) {
        // A size of 0 or less gives 255: size 20 gives VARCHAR(20), size 0 gives VARCHAR(255).
        case T::Text: type = QStringLiteral("VARCHAR(%1)").arg(c.size > 0 ? c.size : 255); break;
        case T::Memo: type = QStringLiteral("TEXT"); break;
        case T::Byte: type = QStringLiteral("TINYINT"); break;
        case T::Integer: type = QStringLiteral("SMALLINT"); break;
        case T::Long: type = QStringLiteral("INTEGER"); break;
        case T::Double: type = QStringLiteral("DOUBLE"); break;
        case T::Currency: type = QStringLiteral("CURRENCY"); break;
        case T::Boolean: type = QStringLiteral("BOOLEAN"); break;
        case T::Date: type = QStringLiteral("DATETIME"); break;
    }
    QString sql = quoted(c.name) + u' ' + type;
    if (c.notNull) sql += QStringLiteral(" NOT NULL");
    // defaultSql goes in verbatim, so it must already be SQL text such as 0 or 'x'.
    if (!c.defaultSql.isEmpty()) sql += QStringLiteral(" DEFAULT ") + c.defaultSql;
    return sql;
}

QString createSql(const Table& t) {
    QStringList parts;
    for (const auto& c : t.columns) parts << columnSql(c);
    if (!t.primaryKey.isEmpty()) {
        QStringList keys;
        for (const auto& k : t.primaryKey) keys << quoted(k);
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(u", "));
    }
    // Indexes are not part of this statement.
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(t.name), parts.join(u", "));
}

}  // namespace tavro::schema

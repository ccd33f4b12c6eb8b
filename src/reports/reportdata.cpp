/*
 * Answers a report's row queries in two ways. MemoryDataProvider filters and sorts rows it holds,
 * using meets and compareValues. SqlDataProvider turns the same conditions and order list into a
 * SELECT with bound values and runs it on the database. Both read the "-column" descending form
 * through parseOrder. The SQL provider caches each table's column names and each prepared
 * statement by its SQL text, so later look-ups of the same shape reuse a cursor with new values.
 */
#include "reports/reportdata.h"

#include <algorithm>

#include "common/vbvalue.h"
#include "platform/database.h"

namespace tavro::reports {

namespace {

// A row is looked up by the column part of the condition's field name alone.
QString columnOf(const Condition& c) { return FieldName::parse(c.field).column; }

struct Order {
    QString column;
    bool descending = false;
};

QList<Order> parseOrder(const QStringList& orderBy) {
    QList<Order> out;
    for (const QString& o : orderBy) {
        const QString t = o.trimmed();
        if (t.isEmpty()) continue;
        // "-price" gives column "price" descending; " price " gives "price" ascending.
        if (t.startsWith(u'-')) out << Order{t.mid(1).trimmed(), true};
        else out << Order{t, false};
    }
    return out;
}

bool meets(const Row& row, const Condition& c) {
    const QVariant v = row.value(columnOf(c));
    if (!v.isValid() || v.isNull()) return false;  // as SQL: Null meets no condition
    const QString& op = c.op;
    // True when any listed value compares equal, so an empty list meets nothing.
    if (op == QLatin1String("in")) {
        return std::any_of(c.values.begin(), c.values.end(),
                           [&](const QVariant& x) { return compareValues(v, x) == 0; });
    }
    // Inclusive at both ends: 5 meets between 1 and 5.
    if (op == QLatin1String("between"))
        return compareValues(v, c.values[0]) >= 0 && compareValues(v, c.values[1]) <= 0;
    const int r = compareValues(v, c.values.value(0));
    if (op == QLatin1String("=")) return r == 0;
    if (op == QLatin1String("<>")) return r != 0;
    if (op == QLatin1String("<")) return r < 0;
    if (op == QLatin1String("<=")) return r <= 0;
    if (op == QLatin1String(">")) return r > 0;
    // Any operator not matched above is taken as >=.
    return r >= 0;
}

}  // namespace

// -1, 0, 1; an empty value sorts first. Numbers compare as numbers, anything else as text.
int compareValues(const QVariant& a, const QVariant& b) {
    const bool ea = !a.isValid() || a.isNull(), eb = !b.isValid() || b.isNull();
    // Two empty values are equal; an empty value sorts before any other, so Null against 0 gives
    // -1.
    if (ea || eb) return ea == eb ? 0 : (ea ? -1 : 1);
    // Comparing as numbers puts 9 before 10, where comparing as text would put "10" first.
    if (isNumeric(a) && isNumeric(b)) {
        const double x = varNumber(a), y = varNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = varText(a).compare(varText(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QList<Row> MemoryDataProvider::rows(const QString& table, const QList<Condition>& where,
                                    const QStringList& orderBy) {
    if (!m_tables.contains(table))
        throw ReportError(QStringLiteral("表 %1 がありません").arg(table));
    QList<Row> out;
    for (const Row& r : m_tables.value(table)) {
        bool ok = true;
        for (const Condition& c : where) ok = ok && meets(r, c);
        if (ok) out << r;
    }
    const QList<Order> order = parseOrder(orderBy);
    // A stable sort keeps stored order among rows that tie on every order column, as the rowid
    // tie-break does in SQL.
    std::stable_sort(out.begin(), out.end(), [&](const Row& a, const Row& b) {
        for (const Order& o : order) {
            const int c = compareValues(a.value(o.column), b.value(o.column));
            if (c != 0) return o.descending ? c > 0 : c < 0;
        }
        return false;
    });
    return out;
}

SqlDataProvider::SqlDataProvider(Database& db) : m_db(db) {}
SqlDataProvider::~SqlDataProvider() = default;

const SqlDataProvider::Names& SqlDataProvider::namesOf(const QString& table) {
    auto it = m_names.constFind(table);
    if (it == m_names.constEnd()) {
        Names n;
        n.columns = m_db.columns(table);
        // A saved query has columns but is not a table, so it gets no rowid ordering.
        n.isTable = !n.columns.isEmpty() && m_db.tableExists(table);
        it = m_names.insert(table, n);
    }
    return *it;
}

QList<Row> SqlDataProvider::rows(const QString& table, const QList<Condition>& where,
                                 const QStringList& orderBy) {
    try {
        // Names come from the template file: only names the database really has are used.
        const Names& names = namesOf(table);
        const QStringList& columns = names.columns;
        // No columns means neither a table nor a saved query by that name.
        if (columns.isEmpty()) throw ReportError(QStringLiteral("表 %1 がありません").arg(table));
        auto known = [&](const QString& column) {
            if (!columns.contains(column))
                throw ReportError(QStringLiteral("表 %1 に項目 %2 がありません").arg(table, column));
            return quoteName(column);
        };
        QStringList terms;
        QVariantList binds;
        for (const Condition& c : where) {
            c.check();
            const QString col = known(columnOf(c));
            if (c.op == QLatin1String("in")) {
                QStringList marks;
                for (const QVariant& v : c.values) {
                    marks << QStringLiteral("?");
                    binds << v;
                }
                // One placeholder per value: three values give "IN (?,?,?)".
                terms << col + QStringLiteral(" IN (") + marks.join(u',') + u')';
            } else if (c.op == QLatin1String("between")) {
                terms << col + QStringLiteral(" BETWEEN ? AND ?");
                binds << c.values[0] << c.values[1];
            } else {
                terms << col + u' ' + c.op + QStringLiteral(" ?");
                binds << c.values[0];
            }
        }
        QStringList order;
        for (const Order& o : parseOrder(orderBy))
            order << known(o.column) + (o.descending ? QStringLiteral(" DESC") : QString());
        // Added last, so it only orders rows that tie on the requested columns.
        if (names.isTable) order << QStringLiteral("rowid");  // then stored order
        QString sql = QStringLiteral("SELECT * FROM ") + quoteName(table);
        if (!terms.isEmpty()) sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
        if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        // Each row read once, by position, straight into its map.
        QList<Row> out;
        auto statement = m_statements.find(sql);
        // The cache is keyed by the whole SQL text, so only queries of identical shape share a
        // prepared cursor.
        if (statement == m_statements.end()) statement = m_statements.emplace(sql, m_db.prepare(sql)).first;
        Cursor& c = statement->second;
        c.run(binds);
        const QStringList fields = c.fieldNames();
        while (c.next()) {
            Row r;
            r.reserve(fields.size());
            // Fields are inserted from last to first, so when two fields share a name, the value
            // of the first one stays in the row.
            for (int i = fields.size() - 1; i >= 0; --i) r.insert(fields[i], c.value(i));
            out << r;
        }
        return out;
    } catch (const DbError& e) {
        throw ReportError(QStringLiteral("表 %1 が読めません: %2").arg(table, e.description()));
    }
}

}  // namespace tavro::reports

#pragma once
// Where a report's rows come from. A data provider answers one question: the rows of a table
// (or saved query) that meet a list of conditions, in a given order. The renderer asks it for
// the rows the selection names, for the detail rows of each, and for the single rows the
// template looks up (the customer of a slip, the shop's own record).
//
// A row is a map from column name to value (a Null column is an invalid QVariant).
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/database.h"
#include "reports/reportjob.h"

#include <map>

namespace tavro::reports {

using Row = QHash<QString, QVariant>;

class DataProvider {
public:
    virtual ~DataProvider() = default;
    // The rows of table meeting every condition (conditions name their column as
    // "table.column" or "column"), sorted by the columns of orderBy (ascending; a column
    // written "-name" descending), otherwise in stored order. Throws ReportError.
    virtual QList<Row> rows(const QString& table, const QList<Condition>& where,
                            const QStringList& orderBy) = 0;
};

// Rows read from a database with bound values. Table and column names must exist in the
// database (a name the file does not have is refused before any statement runs) and are quoted;
// database errors come back as ReportError. The names a table has are read, and each statement
// prepared, once by each provider (a report makes one for its run), not at every look-up.
class SqlDataProvider : public DataProvider {
public:
    explicit SqlDataProvider(Database& db);
    ~SqlDataProvider() override;
    QList<Row> rows(const QString& table, const QList<Condition>& where,
                    const QStringList& orderBy) override;

private:
    struct Names {
        QStringList columns;  // empty: no such table or saved query
        bool isTable = false;
    };
    const Names& namesOf(const QString& table);

    Database& m_db;
    QHash<QString, Names> m_names;
    std::map<QString, Cursor> m_statements;
};

// -1, 0 or 1 as a is below, equal to or above b: numbers (and numeric texts) as numbers, other
// values as texts; an empty value (Null or none) comes before any other.
int compareValues(const QVariant& a, const QVariant& b);

// Rows held in memory (tests, and reports built from rows a window already holds). Values are
// compared as numbers when both sides are numeric, otherwise as texts.
class MemoryDataProvider : public DataProvider {
public:
    void addRow(const QString& table, const Row& row) { m_tables[table] << row; }
    void addTable(const QString& table) { m_tables[table]; }  // a table without rows
    void clear() { m_tables.clear(); }
    QList<Row> rows(const QString& table, const QList<Condition>& where,
                    const QStringList& orderBy) override;

private:
    QHash<QString, QList<Row>> m_tables;
};

}  // namespace tavro::reports

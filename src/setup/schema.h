#pragma once
// The schema of every database file the program folder holds: one entry per table.
// tavro-setup creates what is missing from this list and adds missing columns; nothing else
// in the system creates tables.
#include <QString>
#include <QStringList>
#include <vector>

namespace tavro::schema {

enum class Type {
    Text,     // text of `size` characters
    Memo,     // long text
    Byte,     // 0..255
    Integer,  // 16-bit whole number
    Long,     // 32-bit whole number
    Double,   // double-precision number
    Currency, // money, whole yen stored as an integer
    Boolean,  // True is -1, False 0
    Date,     // date/time value, stored as ISO text
};

struct Column {
    QString name;
    Type type = Type::Text;
    int size = 0;          // characters, for Text
    bool notNull = false;
    QString defaultSql;    // SQL literal for DEFAULT, empty for none
};

struct Table {
    QString database;      // file in the program folder, e.g. "Tavro.mdb"
    QString name;
    std::vector<Column> columns;
    QStringList primaryKey;             // empty: none (rowid only)
    std::vector<QStringList> indexes;   // plain indexes, each a list of columns
};

// Every table of every database file, in creation order.
const std::vector<Table>& tables();
// The tables of one database file.
std::vector<const Table*> tablesOf(const QString& database);
const Table* find(const QString& database, const QString& table);

// SQL for creating a table / adding a column (names come from the list above only).
QString createSql(const Table& t);
QString columnSql(const Column& c);

}  // namespace tavro::schema

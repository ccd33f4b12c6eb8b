#pragma once
// A read-only snapshot of another program's database file: its user tables with their column
// names and every row, read once and closed again.
//
// A Jet file (the other program's own format, Jet 3 or Jet 4) is read through libmdb; a file that
// is SQLite instead (converted data, tests) is read through the SQL driver. Neither is ever
// written. A file that cannot be read whole gives no snapshot and a message saying why, so that
// nothing half-read is ever taken over.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace tavro {

// One table: column names as stored and the rows in stored order. A Null is an invalid
// QVariant; whole numbers are int, floating ones double, money and decimals of a Jet file their
// exact decimal text ("1234.5000"), a Jet Yes/No -1 or 0, dates QDateTime (UTC, wall time as
// stored), texts QString. An SQLite file gives what its columns hold.
struct SnapshotTable {
    QString name;
    QStringList columns;
    QList<QVariantList> rows;

    // Position of a column, matched exactly; -1 when the table has none of that name.
    int column(const QString& name) const { return columns.indexOf(name); }
    // A row's value of a column: invalid for Null and for an unknown column.
    QVariant value(int row, const QString& column) const;
    // The first row whose column equals the value (compared as whole numbers), or -1.
    int findRow(const QString& column, qint64 value) const;
};

class DbSnapshot {
public:
    enum Format { Jet3, Jet4, SQLite };

    Format format() const { return m_format; }
    // Every user table of the file, in the file's own order (read or not).
    const QStringList& tableNames() const { return m_names; }
    // A table whose rows were read, or nullptr.
    const SnapshotTable* table(const QString& name) const;

private:
    friend std::optional<DbSnapshot> readDbSnapshot(const QString&, const QStringList&, QString*,
                                                    const QString&);
    Format m_format = SQLite;
    QStringList m_names;
    QList<SnapshotTable> m_tables;
};

// Reads the file at path. tables names the tables whose rows are wanted (empty: every user
// table); a named table the file lacks is simply absent from the snapshot. jet3Codepage is the
// code page of the texts in a Jet 3 file (Jet 4 keeps Unicode): the other program writes CP932.
// On failure returns nothing and sets error (when given) to a message for the user.
std::optional<DbSnapshot> readDbSnapshot(const QString& path, const QStringList& tables = {},
                                         QString* error = nullptr,
                                         const QString& jet3Codepage = QStringLiteral("CP932"));

}  // namespace tavro

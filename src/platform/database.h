#pragma once
// The record-set layer over SQLite: a connection to one database file, SQL with bound values,
// record sets that walk rows, and add, edit and delete rows of one table.
//
// Failures throw DbError; the procedure that starts a database step catches it and reports
// with its own message, exactly where the classic code had its error handler. A failure the
// engine reports is described in words a clerk reads (the disk is full, another program uses
// the database, ...), worded here once for every window; the engine's own text and code are kept
// apart (DbError::detail) for the error log and never shown.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace tavro {

class DbError : public std::runtime_error {
public:
    DbError(const QString& description, int number = 3000, const QString& detail = {})
        : std::runtime_error(description.toStdString()), m_description(description), m_number(number),
          m_detail(detail) {}
    // Why it failed, in Japanese a clerk reads: what a window's box says after its own heading.
    const QString& description() const { return m_description; }
    int number() const { return m_number; }
    // What the engine itself said (its text, its result code, the system's error number and the
    // statement), for the error log; empty for a failure the layer found itself.
    const QString& detail() const { return m_detail; }

private:
    QString m_description;
    int m_number;
    QString m_detail;
};

class Recordset;
class Cursor;

class Database {
public:
    // Opens a database file by path. A missing file is an error (nothing is created) unless
    // create is true. Throws DbError.
    static std::unique_ptr<Database> open(const QString& path, bool readOnly = false, bool create = false);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const;
    bool isReadOnly() const;
    QSqlDatabase& sql();

    // Runs one statement with bound values (positional "?"). Returns rows affected. Throws DbError.
    int execute(const QString& statement, const QVariantList& binds = {});
    // First column of the first row, or an invalid QVariant when there is no row. Throws DbError.
    QVariant scalar(const QString& statement, const QVariantList& binds = {});

    // How many statements this process has run on any database so far (each run of a prepared
    // statement counts): a window that hears a change it has no part in runs none.
    static quint64 statementsRun();

    // A record set over any SELECT (read only) ...
    Recordset query(const QString& select, const QVariantList& binds = {});
    // A forward-only walk over a SELECT, for lists that read each row once. Throws DbError.
    Cursor cursor(const QString& select, const QVariantList& binds = {});
    // A statement prepared once, to be run with Cursor::run or Cursor::exec as often as needed:
    // a look-up a list makes for each of its rows, or a batch of writes in one transaction.
    // Throws DbError.
    Cursor prepare(const QString& statement);
    // ... or over one table, whose rows can be added, edited and deleted. where is the text after
    // WHERE (may be empty), orderBy the text after ORDER BY (empty: stored order, i.e. rowid).
    Recordset table(const QString& table, const QString& where = {}, const QVariantList& binds = {},
                    const QString& orderBy = {});

    // Runs body in one transaction: commits when it returns normally, rolls back and rethrows
    // when it throws. Nested calls join the outer transaction.
    void transaction(const std::function<void()>& body);

    bool tableExists(const QString& table);
    QStringList columns(const QString& table);  // stored names, in order
    // Whether the table has the column (a name of later versions that an older file may lack),
    // the name compared regardless of case as SQLite does.
    bool hasColumn(const QString& table, const QString& column);
    bool inTransaction() const;

    // Where the file's content stands, for a copy of a small table kept in memory: two marks are
    // equal only when they are of this database and nothing was written to the file between them
    // (by this connection, or by another one as far as this connection has read since). Inside a
    // transaction the mark is an empty one, equal to none: what is read there may be undone.
    struct ContentMark {
        quint64 connection = 0;  // 0: empty
        quint32 version = 0;
        bool operator==(const ContentMark& o) const {
            return connection != 0 && connection == o.connection && version == o.version;
        }
    };
    ContentMark contentMark() const;

    // What the program's connections write, told once it is stored. For every transaction the
    // layer keeps each row changed in a watched table (added, changed or deleted), with its key
    // and its owner before and after the change, and the name of every other table written;
    // when the outermost transaction commits (or a statement outside one is done) heard() is
    // called with them, in the order written; a rollback, a savepoint's or a failed statement's
    // included, forgets what it undid. Watching replaces the tables and the call set before.
    struct WatchedTable {
        QString name;   // the table as stored ("車両マスター")
        QString key;    // the column naming the record ("ID")
        QString owner;  // the column naming the record's owner ("顧客コード")
    };
    struct WrittenRow {
        enum Op { Added, Changed, Deleted };
        int table = 0;  // index into the watched tables
        Op op = Changed;
        qint64 oldKey = 0, newKey = 0;      // 0 where there is no such row (or Null)
        qint64 oldOwner = 0, newOwner = 0;  // likewise
    };
    struct Written {
        QString path;            // the database file
        QList<WrittenRow> rows;  // rows of the watched tables
        QStringList tables;      // the other tables written, each once
    };
    static void watchWrites(QList<WatchedTable> tables, std::function<void(const Written&)> heard);
    // Called with every failure the engine reports on a statement, as it is thrown (replaces the
    // call set before): the program logs its detail. A database held by another program is not
    // called: the clerk is told of it as it is (below), and it holds nothing more to log.
    static void hearFailures(std::function<void(const DbError&)> heard);
    // Whether what this connection writes is told (by default it is). A connection that stands
    // for another program in a test is not: its writes reach the windows only as a program's
    // outside this one do.
    void setWritesHeard(bool heard);

private:
    Database() = default;
    struct Impl;
    std::unique_ptr<Impl> d;
    friend class Recordset;
};

// A search text as typed or pasted, without NUL and the other control characters (the engine
// stops comparing at a NUL, so "a\0b" would match every "a..."); what is left is what is searched.
QString searchText(const QString& typed);

// Turns a user's search text into a LIKE pattern (control characters dropped as searchText does): %, _ and the escape character are taken
// literally, "*" means any text. Use with "LIKE ? ESCAPE '\\'".
QString likePattern(const QString& userText);
inline constexpr const char* LikeEscape = " ESCAPE '\\'";

// A table or column name quoted for SQL ("name", inner quotes doubled). Only for names from the
// program's own fixed lists; values always go in as bound parameters.
QString quoteName(const QString& name);

// The reason a failure gives when another program holds the database: a box that says it (after
// a window's own heading) is the one report of it; otherwise, once the command has finished, a
// box of its own says it, once for the command however many statements found the database held.
QString heldByAnotherText();

// Error numbers carried by DbError (the classic engine's numbers where callers test them).
namespace dberr {
inline constexpr int Generic = 3000;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int ReadOnly = 3027;
inline constexpr int NotInEditMode = 3020;
inline constexpr int RecordDeleted = 3167;
inline constexpr int Locked = 3260;
inline constexpr int ItemNotFound = 3265;
inline constexpr int BadFormat = 3343;
}  // namespace dberr

// A snapshot of rows, walked like a classic record set. Field names are matched exactly as stored.
class Recordset {
public:
    Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset();

    bool eof() const;
    bool bof() const;
    int recordCount() const;
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();

    // Value of a field of the current row; a Null is an invalid (null) QVariant. Throws DbError
    // for an unknown field or when there is no current row.
    QVariant operator[](const QString& field) const;
    QVariant value(const QString& field) const { return (*this)[field]; }
    // The same by position: a list that reads many rows resolves each name once with
    // fieldIndex (throws DbError for an unknown field) and reads value(i).
    int fieldIndex(const QString& field) const;
    QVariant value(int i) const;
    bool isNull(const QString& field) const;
    QStringList fieldNames() const;

    // Editing (table record sets only). addNew/edit start a row; setValue sets a field; update
    // writes it (INSERT or UPDATE of the changed fields) and keeps the row current;
    // cancelUpdate drops it. remove deletes the current row. All throw DbError.
    void addNew();
    void edit();
    void setValue(const QString& field, const QVariant& value);
    void update();
    void cancelUpdate();
    void remove();
    // rowid of the row the last update wrote (for reading back an added key).
    qint64 lastRowId() const;

    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    friend class Database;
};

// A forward-only walk over the rows of a SELECT: only the current row is held, read straight
// from the engine. Fields are read by position (fieldIndex resolves a name once). A cursor
// lives no longer than its database.
class Cursor {
public:
    Cursor();
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;
    ~Cursor();

    // Starts the statement afresh with these values (a run before it is dropped). Throws DbError.
    void run(const QVariantList& binds = {});
    // Runs a statement that returns no rows with these values; the number of rows it changed.
    // Throws DbError.
    int exec(const QVariantList& binds = {});
    // Moves to the next row (the first on the first call); false when there is none, and from
    // then on until the next run. Throws DbError.
    bool next();
    int fieldCount() const;
    QStringList fieldNames() const;
    // The position of a field, matched as the record sets match it. Throws DbError when unknown.
    int fieldIndex(const QString& field) const;
    // The current row's values: Null is an invalid QVariant; text is "" for Null.
    bool isNull(int i) const;
    QVariant value(int i) const;
    QString text(int i) const;
    // How the current row holds a value, and a number held as one, read without a variant (a
    // list reads every number of every row).
    enum class Stored { Null, Integer, Real, Text, Blob };
    Stored stored(int i) const;
    qint64 integer(int i) const;  // a value stored as an integer
    double real(int i) const;     // a value stored as a real

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    friend class Database;
};

}  // namespace tavro

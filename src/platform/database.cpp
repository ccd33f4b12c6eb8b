#include "platform/database.h"

#include "platform/msgbox.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>
#include <QTimer>

// The pre-update hook (Debian builds the engine with it; the header declares it only when asked).
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavro {

// ---------------------------------------------------------------------------------------------
// The connection, shared with the record sets made from it so that a record set outliving its
// database fails cleanly instead of touching a closed connection.

namespace {

quint64 g_statementsRun = 0;

constexpr int kBusyTimeoutMs = 3000;  // how long a statement waits for another program's lock

// The tables whose rows are told with their keys and owners, and who is told.
struct Watch {
    QList<Database::WatchedTable> tables;
    std::function<void(const Database::Written&)> heard;
    quint64 generation = 1;  // moves with every watchWrites
};

Watch& watch() {
    static Watch w;
    return w;
}

// What the transaction in force has written so far, as the engine's pre-update hook saw it.
struct Journal {
    struct Slot {
        int watched = -1;
        int keyColumn = -1;
        int ownerColumn = -1;
    };
    struct Mark {
        qsizetype rows = 0;
        qsizetype tables = 0;
    };
    quint64 generation = 0;                      // the watch the tables were resolved for
    std::unordered_map<std::string, Slot> byName;  // watched tables of this file, by name
    QList<Database::WrittenRow> rows;
    QList<QByteArray> tables;  // other tables written, each once
    // The last table seen and what it is (a batch writes one table row after row).
    std::string lastName;
    const Slot* lastSlot = nullptr;
    bool lastNoted = false;

    bool empty() const { return rows.isEmpty() && tables.isEmpty(); }
    Mark mark() const { return {rows.size(), tables.size()}; }
    void truncate(Mark m) {
        if (rows.size() > m.rows) rows.resize(m.rows);
        if (tables.size() > m.tables) {
            tables.resize(m.tables);
            lastNoted = false;
        }
    }
    void clear() { truncate({}); }
    void note(const char* table) {
        if (lastNoted && lastName == table) return;
        const QByteArray name(table);
        if (!tables.contains(name)) tables.push_back(name);
        lastName = table;
        lastSlot = nullptr;
        lastNoted = true;
    }
};

struct Connection {
    QString name;  // Qt connection name, unique per Database
    quint64 serial = 0;  // the number in the name
    sqlite3_stmt* versionProbe = nullptr;  // PRAGMA data_version, prepared once
    QString path;
    bool readOnly = false;
    QSqlDatabase db;
    sqlite3* engine = nullptr;  // the engine's handle of db
    int depth = 0;  // transaction nesting level
    bool writesHeard = true;
    Journal journal;
};

int numberFor(const QSqlError& e) {
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    if (!ok) return dberr::Generic;
    switch (code & 0xff) {
        case 19: return dberr::DuplicateKey;  // constraint
        case 5:                               // busy
        case 6: return dberr::Locked;         // locked
        case 8: return dberr::ReadOnly;       // read-only database
        case 11:                              // corrupt
        case 26: return dberr::BadFormat;     // not a database
        case 14: return dberr::FileNotFound;  // cannot open
        default: return dberr::Generic;
    }
}

bool isBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// Why the engine refused, in words a clerk reads: the one wording of every failure the engine
// reports (its own English goes to the error log only). code is the engine's result code
// (extended where known), systemError the system's error number of a failed read or write.
QString reasonFor(int code, int systemError) {
    const QString full = QStringLiteral("ディスクがいっぱいのため、データを書き込めませんでした。");
    const QString notAllowed = QStringLiteral("データベースのファイルへの書き込みが許可されていません。");
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return heldByAnotherText();
    case SQLITE_FULL: return full;
    case SQLITE_IOERR:
        switch (systemError) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return full;  // a file at the size the system allows takes no more, as a full disk
        case EACCES:
        case EPERM: return notAllowed;
        case EROFS: return QStringLiteral("ディスクが読み取り専用のため、データを書き込めませんでした。");
        default: return QStringLiteral("ディスクの読み書きに失敗しました。ディスクがいっぱいか、書き込めない状態です。");
        }
    case SQLITE_READONLY: return QStringLiteral("データベースが読み取り専用のため、データを書き込めませんでした。");
    case SQLITE_PERM:
    case SQLITE_AUTH: return notAllowed;
    case SQLITE_CANTOPEN:
        return QStringLiteral("データベースのファイルを開けませんでした（ファイルがないか、読み書きが許可されていません）。");
    case SQLITE_PROTOCOL: return QStringLiteral("データベースのファイルをロックできませんでした。");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("データベースのファイルが壊れているか、データベースのファイルではありません。");
    case SQLITE_NOMEM: return QStringLiteral("メモリが足りません。");
    case SQLITE_TOOBIG: return QStringLiteral("データが大きすぎるため、登録できませんでした。");
    case SQLITE_MISMATCH: return QStringLiteral("値の種類が合わないため、登録できませんでした。");
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT: return QStringLiteral("データベースの処理が中断されました。");
    case SQLITE_SCHEMA: return QStringLiteral("データベースの構成が変わりました。やり直して下さい。");
    case SQLITE_CONSTRAINT:
        switch (code) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_ROWID: return QStringLiteral("同じ番号のデータがすでに登録されています。");
        case SQLITE_CONSTRAINT_NOTNULL: return QStringLiteral("必要な項目が空のため、登録できませんでした。");
        case SQLITE_CONSTRAINT_FOREIGNKEY: return QStringLiteral("関連するデータがないため、登録できませんでした。");
        default: return QStringLiteral("登録できない値が含まれています。");
        }
    default: return QStringLiteral("データベースの処理に失敗しました。");
    }
}

std::function<void(const DbError&)>& failuresHeard() {
    static std::function<void(const DbError&)> heard;
    return heard;
}

// The failure of a statement as the engine reported it: the clerk's reason, the classic number,
// and the engine's own words for the log. The engine's codes are taken from its handle where it
// still holds them for this failure (the extended code and the system's error number). heldAgain:
// the database was found held by another program before in the same command, which its first
// failure explains; the later ones say only that it is in use.
DbError engineError(sqlite3* engine, int code, const QString& engineText, const QString& statement,
                    bool heldAgain = false) {
    int systemError = 0;
    if (engine && (sqlite3_extended_errcode(engine) & 0xff) == (code & 0xff)) {
        code = sqlite3_extended_errcode(engine);
        systemError = sqlite3_system_errno(engine);
    }
    QString detail = engineText.isEmpty() ? QStringLiteral("(no text)") : engineText;
    detail += QStringLiteral(" [%1").arg(code);
    if (systemError) detail += QStringLiteral(", errno %1 %2").arg(systemError).arg(QString::fromLocal8Bit(std::strerror(systemError)));
    detail += u']';
    const QString sql = statement.simplified();
    if (!sql.isEmpty()) detail += u' ' + (sql.size() > 200 ? sql.left(200) + QStringLiteral("…") : sql);
    const int number = numberFor(QSqlError(QString(), QString(), QSqlError::StatementError, QString::number(code)));
    const QString reason = isBusy(code) && heldAgain
                               ? QStringLiteral("データベースが使用中のため、読み書きできませんでした。")
                               : reasonFor(code, systemError);
    DbError e(reason, number, detail);
    if (!isBusy(code))
        if (const auto& heard = failuresHeard()) heard(e);
    return e;
}

// The engine's own handle of an open connection; nullptr when it is closed.
sqlite3* engineOf(const QSqlDatabase& db);

// A database another program holds is waited for once in a command: the first statement that
// finds it held waits the busy timeout; every one after it, until the command has finished (the
// event loop turns again), is tried once and fails at once when it is still held. The look-ups,
// checks and writes of one command then fail at once instead of each waiting, each as its caller
// reports it, and the clerk is told why once: by the command's own box when it gives the reason
// (heldByAnotherText, the reason of the command's first such failure), or else by a box of its own
// once the command has finished. True when the connection found it held before in this command.
struct HeldNotice {
    QSet<QString> waited;  // the connections that have waited in this command
    bool due = false;      // no box has said it yet
};
HeldNotice& heldNotice() {
    static HeldNotice n;
    return n;
}

bool heldByAnother(sqlite3* engine, const QString& connection) {
    HeldNotice& n = heldNotice();
    if (n.waited.contains(connection)) return true;
    if (!engine || !QCoreApplication::instance()) return false;  // (no command to end)
    static const bool hearing = [] {
        hearMsgBoxes([](const QString& prompt) {
            if (prompt.contains(heldByAnotherText())) heldNotice().due = false;
        });
        return true;
    }();
    (void)hearing;
    n.waited.insert(connection);
    n.due = true;
    sqlite3_busy_timeout(engine, 0);
    QTimer::singleShot(0, [connection] {
        HeldNotice& n = heldNotice();
        n.waited.remove(connection);
        const QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (sqlite3* e = db.isOpen() ? engineOf(db) : nullptr) sqlite3_busy_timeout(e, kBusyTimeoutMs);
        if (std::exchange(n.due, false)) MsgBox(heldByAnotherText(), vbExclamation);
    });
    return false;
}

[[noreturn]] void fail(const QSqlError& e, const QString& what = {}, QSqlDatabase* db = nullptr) {
    QString text = e.databaseText();
    if (text.isEmpty()) text = e.driverText();
    bool ok = false;
    int code = e.nativeErrorCode().toInt(&ok);
    if (!ok) code = SQLITE_ERROR;
    sqlite3* engine = db ? engineOf(*db) : nullptr;
    const bool heldAgain = isBusy(code) && db && heldByAnother(engine, db->connectionName());
    throw engineError(engine, code, text, what, heldAgain);
}

// A value as it goes to the database: booleans as -1/0 (the stored True), a text that is empty
// but "null" in Qt's sense as an empty text (only an invalid/null QVariant means Null).
QVariant toStored(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QVariant();
    switch (v.typeId()) {
        case QMetaType::Bool: return v.toBool() ? -1 : 0;
        case QMetaType::QString: {
            const QString s = v.toString();
            if (s.isNull()) return QVariant(QString(QLatin1StringView("")));
            return v;
        }
        default: return v;
    }
}

QVariant fromStored(const QSqlQuery& q, int i) {
    if (q.isNull(i)) return QVariant();
    return q.value(i);
}

void bindAll(QSqlQuery& q, const QVariantList& binds) {
    for (const auto& v : binds) q.addBindValue(toStored(v));
}

// The watched tables' columns found in this connection's file, once for each watch (outside the
// hook: the hook may not run statements of its own).
void resolveWatched(Connection& c) {
    Journal& j = c.journal;
    const Watch& w = watch();
    if (j.generation == w.generation) return;
    j.generation = w.generation;
    j.byName.clear();
    j.lastName.clear();
    j.lastSlot = nullptr;
    j.lastNoted = false;
    if (!c.engine || !w.heard) return;
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(c.engine, "SELECT cid, name FROM pragma_table_info(?)", -1, &info, nullptr) != SQLITE_OK) return;
    for (int t = 0; t < w.tables.size(); ++t) {
        const Database::WatchedTable& table = w.tables[t];
        const QByteArray name = table.name.toUtf8();
        sqlite3_bind_text(info, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        Journal::Slot slot;
        slot.watched = t;
        while (sqlite3_step(info) == SQLITE_ROW) {
            const QString column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
            if (column.compare(table.key, Qt::CaseInsensitive) == 0) slot.keyColumn = sqlite3_column_int(info, 0);
            if (column.compare(table.owner, Qt::CaseInsensitive) == 0) slot.ownerColumn = sqlite3_column_int(info, 0);
        }
        sqlite3_reset(info);
        if (slot.keyColumn >= 0) j.byName.emplace(name.toStdString(), slot);
    }
    sqlite3_finalize(info);
}

// A statement that changes the schema (a table made, altered or dropped): the watched tables'
// columns are looked for again before the next statement.
bool changesSchema(const QString& statement) {
    const QStringView s = QStringView(statement).trimmed();
    for (const char* word : {"CREATE", "ALTER", "DROP"})
        if (s.startsWith(QLatin1StringView(word), Qt::CaseInsensitive)) return true;
    return false;
}

void onPreupdate(void* connection, sqlite3* engine, int op, const char* file, const char* table, sqlite3_int64, sqlite3_int64) {
    auto* c = static_cast<Connection*>(connection);
    if (!c->writesHeard || !watch().heard || std::strcmp(file, "main") != 0) return;
    Journal& j = c->journal;
    const Journal::Slot* slot = j.lastSlot;
    if (j.lastName != table) {
        const auto it = j.byName.find(table);
        slot = it == j.byName.end() ? nullptr : &it->second;
        j.lastName = table;
        j.lastSlot = slot;
        j.lastNoted = false;
    }
    if (!slot) {
        j.note(table);
        return;
    }
    Database::WrittenRow r;
    r.table = slot->watched;
    r.op = op == SQLITE_INSERT ? Database::WrittenRow::Added
         : op == SQLITE_DELETE ? Database::WrittenRow::Deleted
                               : Database::WrittenRow::Changed;
    auto read = [&](auto get, int column) -> qint64 {
        sqlite3_value* v = nullptr;
        if (column < 0 || get(engine, column, &v) != SQLITE_OK || !v) return 0;
        return sqlite3_value_int64(v);
    };
    if (op != SQLITE_INSERT) {
        r.oldKey = read(sqlite3_preupdate_old, slot->keyColumn);
        r.oldOwner = read(sqlite3_preupdate_old, slot->ownerColumn);
    }
    if (op != SQLITE_DELETE) {
        r.newKey = read(sqlite3_preupdate_new, slot->keyColumn);
        r.newOwner = read(sqlite3_preupdate_new, slot->ownerColumn);
    }
    j.rows.push_back(r);
}

void onRollback(void* connection) { static_cast<Connection*>(connection)->journal.clear(); }

void hookWrites(Connection& c) {
    if (!c.engine || c.readOnly) return;
    sqlite3_preupdate_hook(c.engine, onPreupdate, &c);
    sqlite3_rollback_hook(c.engine, onRollback, &c);
}

// After a statement: what a failed one wrote was undone (the whole transaction, when the engine
// rolled it back); what a statement outside a transaction, or the outermost COMMIT, wrote is
// stored, and told.
void afterStatement(Connection& c, bool ok, Journal::Mark before) {
    Journal& j = c.journal;
    if (j.empty()) return;
    const bool outside = !c.engine || sqlite3_get_autocommit(c.engine);
    if (!ok) {
        if (outside)
            j.clear();
        else
            j.truncate(before);
        return;
    }
    if (!outside) return;
    Database::Written w;
    w.path = c.path;
    w.rows = std::exchange(j.rows, {});
    for (const QByteArray& t : std::exchange(j.tables, {})) w.tables << QString::fromUtf8(t);
    j.lastNoted = false;
    if (const auto& heard = watch().heard) heard(w);
}

QSqlQuery run(Connection& c, const QString& statement, const QVariantList& binds) {
    ++g_statementsRun;
    resolveWatched(c);
    const Journal::Mark before = c.journal.mark();
    QSqlDatabase& db = c.db;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(statement)) fail(q.lastError(), statement, &db);
    bindAll(q, binds);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        afterStatement(c, false, before);
        fail(e, statement, &db);
    }
    afterStatement(c, true, before);
    if (changesSchema(statement)) c.journal.generation = 0;
    return q;
}

std::shared_ptr<Connection> live(const std::weak_ptr<Connection>& w) {
    auto c = w.lock();
    if (!c || !c->db.isOpen()) throw DbError(QStringLiteral("データベースが閉じられています。"), dberr::Generic);
    return c;
}

QAtomicInteger<quint64> g_connectionCounter;

sqlite3* engineOf(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

}  // namespace

QString quoteName(const QString& name) {
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

QString searchText(const QString& typed) {
    QString out;
    out.reserve(typed.size());
    for (const QChar ch : typed)
        if (ch.category() != QChar::Other_Control) out += ch;
    return out;
}

QString likePattern(const QString& userText) {
    QString out;
    out.reserve(userText.size() + 8);
    for (const QChar ch : searchText(userText)) {
        if (ch == u'\\' || ch == u'%' || ch == u'_') {
            out += u'\\';
            out += ch;
        } else if (ch == u'*') {
            out += u'%';
        } else {
            out += ch;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Database

struct Database::Impl {
    std::shared_ptr<Connection> c;
};

std::unique_ptr<Database> Database::open(const QString& path, bool readOnly, bool create) {
    const QFileInfo fi(path);
    const QString full = fi.absoluteFilePath();
    if (path.isEmpty() || fi.isDir())
        throw DbError(QStringLiteral("ファイル '%1' が見つかりません。").arg(path), dberr::FileNotFound);
    const bool existed = fi.exists();
    if (!existed && (!create || readOnly))
        throw DbError(QStringLiteral("ファイル '%1' が見つかりません。").arg(full), dberr::FileNotFound);
    if (existed && fi.size() == 0 && !create)
        throw DbError(QStringLiteral("'%1' は認識できないデータベース形式です。").arg(full), dberr::BadFormat);

    auto c = std::make_shared<Connection>();
    c->serial = ++g_connectionCounter;
    c->name = QStringLiteral("tavro-db-%1").arg(c->serial);
    c->path = full;
    c->readOnly = readOnly;
    c->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->name);
    c->db.setDatabaseName(full);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    c->db.setConnectOptions(options);

    auto cleanup = [&c]() {
        const QString name = c->name;
        c->db.close();
        c->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    };

    if (!c->db.open()) {
        const QSqlError e = c->db.lastError();
        cleanup();
        bool known = false;
        const int code = e.nativeErrorCode().toInt(&known);
        const QString text = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
        throw DbError(QStringLiteral("'%1' を開けません: %2").arg(full, reasonFor(known ? code : SQLITE_CANTOPEN, 0)),
                      numberFor(e), QStringLiteral("%1 [%2]").arg(text, e.nativeErrorCode()));
    }
    c->engine = engineOf(c->db);
    hookWrites(*c);
    // SQLite reads the file only when asked: a probe makes a damaged or foreign file fail here.
    try {
        QSqlQuery probe = run(*c, QStringLiteral("PRAGMA schema_version"), {});
        probe.next();
        probe.finish();
        if (!readOnly) run(*c, QStringLiteral("PRAGMA foreign_keys = OFF"), {}).finish();
        // A page cache for a shop's database (2 MB by default): the lists walk tables of tens of
        // megabytes and look up a customer or a vehicle on every row. 8 MB hold the customer
        // table of a shop of 50,000 customers, and leave the memory of the largest list (every
        // slip) within bounds. Pages are taken only as they are read.
        run(*c, QStringLiteral("PRAGMA cache_size = -8192"), {}).finish();
    } catch (const DbError& e) {
        cleanup();
        if (e.number() == dberr::BadFormat || e.number() == dberr::Generic)
            throw DbError(QStringLiteral("'%1' は認識できないデータベース形式です: %2").arg(full, e.description()),
                          dberr::BadFormat, e.detail());
        throw DbError(QStringLiteral("'%1' を開けません: %2").arg(full, e.description()), e.number(), e.detail());
    }

    std::unique_ptr<Database> out(new Database());
    out->d = std::make_unique<Impl>();
    out->d->c = std::move(c);
    return out;
}

Database::~Database() {
    if (!d || !d->c) return;
    auto& c = *d->c;
    if (c.versionProbe) sqlite3_finalize(c.versionProbe);
    c.versionProbe = nullptr;
    if (c.depth > 0) {
        QSqlQuery(c.db).exec(QStringLiteral("ROLLBACK"));
        c.depth = 0;
    }
    const QString name = c.name;
    c.db.close();
    c.engine = nullptr;
    c.journal.clear();
    c.db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

QString Database::path() const { return d->c->path; }
bool Database::isReadOnly() const { return d->c->readOnly; }
QSqlDatabase& Database::sql() { return d->c->db; }
bool Database::inTransaction() const { return d->c->depth > 0; }

void Database::watchWrites(QList<WatchedTable> tables, std::function<void(const Written&)> heard) {
    Watch& w = watch();
    w.tables = std::move(tables);
    w.heard = std::move(heard);
    ++w.generation;
}

void Database::hearFailures(std::function<void(const DbError&)> heard) { failuresHeard() = std::move(heard); }

QString heldByAnotherText() {
    return QStringLiteral("ほかのプログラムがデータベースを使用中のため、読み書きできませんでした。\r\n"
                          "しばらくしてからやり直して下さい。");
}

void Database::setWritesHeard(bool heard) {
    d->c->writesHeard = heard;
    if (!heard) d->c->journal.clear();
}

Database::ContentMark Database::contentMark() const {
    Connection& c = *d->c;
    sqlite3* engine = engineOf(c.db);
    if (!engine || !sqlite3_get_autocommit(engine)) return {};
    // The engine's count of changes to the file moves with every commit of this connection, and
    // with those of other connections once this one reads again: the smallest read there is
    // (inside a read already running, it costs nothing).
    if (!c.versionProbe && sqlite3_prepare_v2(engine, "PRAGMA data_version", -1, &c.versionProbe, nullptr) != SQLITE_OK)
        return {};
    const int stepped = sqlite3_step(c.versionProbe);
    const bool read = stepped == SQLITE_ROW;
    sqlite3_reset(c.versionProbe);
    if (isBusy(stepped)) heldByAnother(engine, c.name);
    unsigned int version = 0;
    if (!read || sqlite3_file_control(engine, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) return {};
    return {c.serial, version};
}

int Database::execute(const QString& statement, const QVariantList& binds) {
    QSqlQuery q = run(*d->c, statement, binds);
    const int n = q.numRowsAffected();
    q.finish();
    return n < 0 ? 0 : n;
}

QVariant Database::scalar(const QString& statement, const QVariantList& binds) {
    QSqlQuery q = run(*d->c, statement, binds);
    QVariant out;
    if (q.next()) {
        out = fromStored(q, 0);
        if (!out.isValid()) out = QVariant();
    }
    q.finish();
    return out;
}

void Database::transaction(const std::function<void()>& body) {
    auto& c = *d->c;
    const bool outer = c.depth == 0;
    // Nested calls join the outer transaction; a savepoint lets a nested failure undo only its
    // own part when the caller catches it and goes on (the outer commit or rollback decides).
    const QString savepoint = QStringLiteral("tavro_sp%1").arg(c.depth);
    const Journal::Mark before = c.journal.mark();
    if (outer)
        run(c, QStringLiteral("BEGIN"), {}).finish();
    else
        run(c, QStringLiteral("SAVEPOINT ") + savepoint, {}).finish();
    auto undo = [&c, outer, &savepoint, before]() {
        QSqlQuery q(c.db);
        if (outer) {
            q.exec(QStringLiteral("ROLLBACK"));
            c.journal.clear();
        } else {
            q.exec(QStringLiteral("ROLLBACK TO ") + savepoint);
            q.exec(QStringLiteral("RELEASE ") + savepoint);
            c.journal.truncate(before);
        }
    };
    ++c.depth;
    try {
        body();
    } catch (...) {
        --c.depth;
        undo();
        throw;
    }
    --c.depth;
    try {
        run(c, (outer ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint), {}).finish();
    } catch (...) {
        undo();
        throw;
    }
}

bool Database::tableExists(const QString& table) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
               .toInt() > 0;
}

QStringList Database::columns(const QString& table) {
    QStringList out;
    QSqlQuery q = run(*d->c, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (q.next()) out << q.value(0).toString();
    q.finish();
    return out;
}

bool Database::hasColumn(const QString& table, const QString& column) {
    return columns(table).contains(column, Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------------------------
// Recordset

namespace {
// The rows of a record set, kept compactly: every value of every row in one array, row by row.
struct RowStore {
    int width = 0;
    int count = 0;
    std::vector<QVariant> cells;

    bool empty() const { return count == 0; }
    int size() const { return count; }
    const QVariant& at(int r, int c) const { return cells[static_cast<size_t>(r) * width + c]; }
    QVariantList row(int r) const {
        return QVariantList(cells.begin() + static_cast<qsizetype>(r) * width,
                            cells.begin() + static_cast<qsizetype>(r + 1) * width);
    }
    void set(int r, const QVariantList& values) {
        for (int c = 0; c < width; ++c) cells[static_cast<size_t>(r) * width + c] = values.value(c);
    }
    void push(const QVariantList& values) {
        cells.resize(cells.size() + width);
        set(count++, values);
    }
    void erase(int r) {
        const auto first = cells.begin() + static_cast<qsizetype>(r) * width;
        cells.erase(first, first + width);
        --count;
    }
    void clear() {
        cells.clear();
        cells.shrink_to_fit();
        count = 0;
    }
};
}  // namespace

struct Recordset::Impl {
    std::weak_ptr<Connection> conn;
    QString table;  // empty: read-only record set over a query
    QStringList fields;
    QHash<QString, int> index;  // exact name → column
    RowStore rows;
    std::vector<qint64> rowids;  // table record sets only
    int pos = 0;                 // -1 = BOF, rows.size() = EOF
    bool onDeleted = false;      // current row was just deleted

    enum class Mode { None, Add, Edit } mode = Mode::None;
    QHash<int, QVariant> pending;  // column → new value
    QList<int> pendingOrder;
    qint64 lastRowId = 0;

    int column(const QString& field) const {
        auto it = index.constFind(field);
        if (it != index.constEnd()) return *it;
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    int columnOrThrow(const QString& field) const {
        const int i = column(field);
        if (i < 0)
            throw DbError(QStringLiteral("この コレクションには項目 '%1' がありません。").arg(field), dberr::ItemNotFound);
        return i;
    }
    bool hasCurrent() const { return !onDeleted && pos >= 0 && pos < rows.size(); }
    void requireTable() const {
        if (table.isEmpty())
            throw DbError(QStringLiteral("更新できません。データベースまたはオブジェクトは読み取り専用です。"),
                          dberr::ReadOnly);
    }
};

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

namespace {
// Fills a record set from an executed query; with withRowId, column 0 is the rowid.
template <class R>
void fill(R& r, QSqlQuery& q, bool withRowId) {
    const QSqlRecord rec = q.record();
    const int first = withRowId ? 1 : 0;
    for (int i = first; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        if (!r.index.contains(name)) r.index.insert(name, r.fields.size());
        r.fields << name;
    }
    const int width = rec.count() - first;
    r.rows.width = width;
    while (q.next()) {
        for (int i = first; i < rec.count(); ++i) r.rows.cells.push_back(fromStored(q, i));
        ++r.rows.count;
        if (withRowId) r.rowids.push_back(q.value(0).toLongLong());
    }
    r.rows.cells.shrink_to_fit();
    q.finish();
    r.pos = 0;
}
}  // namespace

Recordset Database::query(const QString& select, const QVariantList& binds) {
    Recordset rs;
    rs.d->conn = d->c;
    QSqlQuery q = run(*d->c, select, binds);
    fill(*rs.d, q, false);
    return rs;
}

Recordset Database::table(const QString& table, const QString& where, const QVariantList& binds,
                          const QString& orderBy) {
    QString sql = QStringLiteral("SELECT rowid AS \"__tavro_rowid\", * FROM ") + quoteName(table);
    if (!where.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + (orderBy.trimmed().isEmpty() ? QStringLiteral("rowid") : orderBy);
    Recordset rs;
    rs.d->conn = d->c;
    rs.d->table = table;
    QSqlQuery q = run(*d->c, sql, binds);
    fill(*rs.d, q, true);
    return rs;
}

bool Recordset::eof() const { return d->rows.empty() || d->pos >= d->rows.size(); }
bool Recordset::bof() const { return d->rows.empty() || d->pos < 0; }
int Recordset::recordCount() const { return static_cast<int>(d->rows.size()); }

void Recordset::moveFirst() {
    cancelUpdate();
    d->onDeleted = false;
    d->pos = 0;
}
void Recordset::moveLast() {
    cancelUpdate();
    d->onDeleted = false;
    d->pos = d->rows.size() - 1;
    if (d->rows.empty()) d->pos = 0;
}
void Recordset::moveNext() {
    cancelUpdate();
    const int n = d->rows.size();
    if (d->onDeleted) {
        // After a delete the row that followed already sits at pos.
        d->onDeleted = false;
        return;
    }
    if (d->pos < n) ++d->pos;
}
void Recordset::movePrevious() {
    cancelUpdate();
    d->onDeleted = false;
    if (d->pos >= 0) --d->pos;
    if (d->rows.empty()) d->pos = -1;
}

int Recordset::fieldIndex(const QString& field) const { return d->columnOrThrow(field); }

QVariant Recordset::operator[](const QString& field) const { return value(d->columnOrThrow(field)); }

QVariant Recordset::value(int i) const {
    if (i < 0 || i >= d->fields.size())
        throw DbError(QStringLiteral("この コレクションには項目 %1 がありません。").arg(i), dberr::ItemNotFound);
    // While a row is being added, it is the current row: fields not set yet are Null.
    if (d->mode == Impl::Mode::Add) return d->pending.value(i);
    if (d->onDeleted) throw DbError(QStringLiteral("レコードは削除されています。"), dberr::RecordDeleted);
    if (!d->hasCurrent()) throw DbError(QStringLiteral("カレント レコードがありません。"), dberr::NoCurrentRecord);
    if (d->mode == Impl::Mode::Edit && d->pending.contains(i)) return d->pending.value(i);
    return d->rows.at(d->pos, i);
}

bool Recordset::isNull(const QString& field) const { return (*this)[field].isNull(); }
QStringList Recordset::fieldNames() const { return d->fields; }

void Recordset::addNew() {
    d->requireTable();
    live(d->conn);
    d->mode = Impl::Mode::Add;
    d->pending.clear();
    d->pendingOrder.clear();
}

void Recordset::edit() {
    d->requireTable();
    live(d->conn);
    if (d->onDeleted) throw DbError(QStringLiteral("レコードは削除されています。"), dberr::RecordDeleted);
    if (!d->hasCurrent()) throw DbError(QStringLiteral("カレント レコードがありません。"), dberr::NoCurrentRecord);
    d->mode = Impl::Mode::Edit;
    d->pending.clear();
    d->pendingOrder.clear();
}

void Recordset::setValue(const QString& field, const QVariant& value) {
    if (d->mode == Impl::Mode::None)
        throw DbError(QStringLiteral("AddNew または Edit を使わずに値を設定しようとしました。"), dberr::NotInEditMode);
    const int i = d->columnOrThrow(field);
    if (!d->pending.contains(i)) d->pendingOrder << i;
    d->pending.insert(i, toStored(value));
}

void Recordset::update() {
    if (d->mode == Impl::Mode::None)
        throw DbError(QStringLiteral("AddNew または Edit を使わずに Update を実行しました。"), dberr::NotInEditMode);
    auto c = live(d->conn);
    const QString t = quoteName(d->table);
    QVariantList binds;
    QStringList names;
    for (int i : d->pendingOrder) {
        names << quoteName(d->fields[i]);
        binds << d->pending.value(i);
    }
    qint64 rowid = 0;
    if (d->mode == Impl::Mode::Add) {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t);
        } else {
            QStringList marks;
            for (qsizetype k = 0; k < names.size(); ++k) marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, names.join(u", "), marks.join(u", "));
        }
        QSqlQuery q = run(*c, sql, binds);
        rowid = q.lastInsertId().toLongLong();
        q.finish();
    } else {
        if (!d->hasCurrent()) throw DbError(QStringLiteral("カレント レコードがありません。"), dberr::NoCurrentRecord);
        rowid = d->rowids[d->pos];
        if (!names.isEmpty()) {
            QStringList sets;
            for (const auto& n : names) sets << n + QStringLiteral(" = ?");
            binds << rowid;
            QSqlQuery q = run(*c, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(t, sets.join(u", ")), binds);
            const int n = q.numRowsAffected();
            q.finish();
            if (n == 0) throw DbError(QStringLiteral("レコードは削除されています。"), dberr::RecordDeleted);
        }
    }

    // Read the written row back (defaults and conversions included) and keep it current.
    QVariantList row;
    {
        QSqlQuery q = run(*c, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(t), {rowid});
        if (q.next()) {
            const int n = q.record().count();
            for (int i = 0; i < n && i < d->fields.size(); ++i) row << fromStored(q, i);
        }
        q.finish();
    }
    if (row.size() != d->fields.size()) {
        // The row is not found under its old rowid (its key column was changed): keep what was set.
        row = d->mode == Impl::Mode::Add ? QVariantList(d->fields.size()) : d->rows.row(d->pos);
        for (int i : d->pendingOrder) row[i] = d->pending.value(i);
    }
    if (d->mode == Impl::Mode::Add) {
        d->rows.push(row);
        d->rowids.push_back(rowid);
        d->pos = d->rows.size() - 1;
    } else {
        d->rows.set(d->pos, row);
    }
    d->onDeleted = false;
    d->lastRowId = rowid;
    d->mode = Impl::Mode::None;
    d->pending.clear();
    d->pendingOrder.clear();
}

void Recordset::cancelUpdate() {
    d->mode = Impl::Mode::None;
    d->pending.clear();
    d->pendingOrder.clear();
}

void Recordset::remove() {
    d->requireTable();
    auto c = live(d->conn);
    if (d->onDeleted) throw DbError(QStringLiteral("レコードは削除されています。"), dberr::RecordDeleted);
    if (!d->hasCurrent()) throw DbError(QStringLiteral("カレント レコードがありません。"), dberr::NoCurrentRecord);
    d->mode = Impl::Mode::None;
    d->pending.clear();
    d->pendingOrder.clear();
    const qint64 rowid = d->rowids[d->pos];
    run(*c, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteName(d->table)), {rowid}).finish();
    d->rows.erase(d->pos);
    d->rowids.erase(d->rowids.begin() + d->pos);
    d->onDeleted = true;
}

qint64 Recordset::lastRowId() const { return d->lastRowId; }

void Recordset::close() {
    d->rows.clear();
    d->rowids.clear();
    d->pos = 0;
    d->onDeleted = false;
    d->mode = Impl::Mode::None;
    d->pending.clear();
    d->pendingOrder.clear();
}

}  // namespace tavro

// ---------------------------------------------------------------------------------------------
// Cursor: straight on the engine's statement of the connection, one row at a time.

namespace tavro {

struct Cursor::Impl {
    std::shared_ptr<Connection> conn;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    QStringList fields;
    bool running = false;  // run and not yet stepped past its last row
    bool onRow = false;
    Journal::Mark before;  // what the transaction had written when the statement was run
    bool changesSchema = false;

    ~Impl() {
        if (stmt) sqlite3_finalize(stmt);
    }
    DbError errorHere(int rc, const QString& statement = {}) const {
        const int code = sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc;
        const bool heldAgain = isBusy(code) && conn && heldByAnother(db, conn->name);
        const char* sql = stmt ? sqlite3_sql(stmt) : nullptr;
        return engineError(db, code, QString::fromUtf8(sqlite3_errmsg(db)), sql ? QString::fromUtf8(sql) : statement,
                           heldAgain);
    }
    [[noreturn]] void failHere(int rc, const QString& statement = {}) const { throw errorHere(rc, statement); }
    void check(int i) const {
        if (!onRow) throw DbError(QStringLiteral("カレント レコードがありません。"), dberr::NoCurrentRecord);
        if (i < 0 || i >= fields.size())
            throw DbError(QStringLiteral("この コレクションには項目 %1 がありません。").arg(i), dberr::ItemNotFound);
    }
    void bind(const QVariantList& binds) {
        if (!stmt) throw DbError(QStringLiteral("データベースが閉じられています。"), dberr::Generic);
        ++g_statementsRun;
        if (conn) {
            resolveWatched(*conn);
            before = conn->journal.mark();
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        running = onRow = false;
        if (sqlite3_bind_parameter_count(stmt) != binds.size())
            throw DbError(QStringLiteral("パラメータの数が違います。"), dberr::Generic);
        for (int i = 0; i < binds.size(); ++i) {
            // As toStored() has it, read in place: a statement of many rows binds every value of
            // each (no copy of a value, no conversion that its type does not need).
            const QVariant& v = binds[i];
            const int at = i + 1;
            const void* data = v.constData();
            int rc = SQLITE_OK;
            if (!v.isValid() || v.isNull()) {
                rc = sqlite3_bind_null(stmt, at);
            } else {
                switch (v.typeId()) {
                    case QMetaType::Bool: rc = sqlite3_bind_int64(stmt, at, *static_cast<const bool*>(data) ? -1 : 0); break;
                    case QMetaType::Int: rc = sqlite3_bind_int64(stmt, at, *static_cast<const int*>(data)); break;
                    case QMetaType::LongLong: rc = sqlite3_bind_int64(stmt, at, *static_cast<const qlonglong*>(data)); break;
                    case QMetaType::Double: rc = sqlite3_bind_double(stmt, at, *static_cast<const double*>(data)); break;
                    case QMetaType::UInt:
                    case QMetaType::Short:
                    case QMetaType::UShort:
                    case QMetaType::Long:
                        rc = sqlite3_bind_int64(stmt, at, v.toLongLong());
                        break;
                    case QMetaType::Float:
                        rc = sqlite3_bind_double(stmt, at, v.toDouble());
                        break;
                    case QMetaType::QByteArray: {
                        const auto* b = static_cast<const QByteArray*>(data);
                        rc = sqlite3_bind_blob(stmt, at, b->constData(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
                        break;
                    }
                    case QMetaType::QString: {
                        // A null text is stored as an empty one (only a null value is Null).
                        const auto* t = static_cast<const QString*>(data);
                        const void* text = t->isNull() ? static_cast<const void*>(u"") : t->utf16();
                        rc = sqlite3_bind_text16(stmt, at, text, static_cast<int>(t->size() * 2), SQLITE_TRANSIENT);
                        break;
                    }
                    default: {
                        const QString t = v.toString();
                        rc = sqlite3_bind_text16(stmt, at, t.utf16(), static_cast<int>(t.size() * 2), SQLITE_TRANSIENT);
                        break;
                    }
                }
            }
            if (rc != SQLITE_OK) failHere(rc);
        }
        running = true;
    }
};

Cursor::Cursor() : d(std::make_unique<Impl>()) {}
Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;
Cursor::~Cursor() = default;

Cursor Database::prepare(const QString& statement) {
    Cursor cur;
    Cursor::Impl& c = *cur.d;
    c.conn = d->c;
    c.db = engineOf(d->c->db);
    if (!c.db) throw DbError(QStringLiteral("データベースが閉じられています。"), dberr::Generic);
    const QByteArray sql = statement.toUtf8();
    const int rc = sqlite3_prepare_v2(c.db, sql.constData(), static_cast<int>(sql.size()), &c.stmt, nullptr);
    if (rc != SQLITE_OK) c.failHere(rc, statement);
    if (!c.stmt) throw DbError(QStringLiteral("SQL 文がありません。"), dberr::Generic);
    c.changesSchema = changesSchema(statement);
    const int n = sqlite3_column_count(c.stmt);
    for (int i = 0; i < n; ++i) c.fields << QString::fromUtf8(sqlite3_column_name(c.stmt, i));
    return cur;
}

quint64 Database::statementsRun() { return g_statementsRun; }

Cursor Database::cursor(const QString& select, const QVariantList& binds) {
    Cursor cur = prepare(select);
    cur.run(binds);
    return cur;
}

void Cursor::run(const QVariantList& binds) { d->bind(binds); }

int Cursor::exec(const QVariantList& binds) {
    d->bind(binds);
    while (next()) {
    }
    return sqlite3_changes(d->db);
}

bool Cursor::next() {
    if (!d->stmt || !d->running) return false;
    const int rc = sqlite3_step(d->stmt);
    if (rc == SQLITE_ROW) return d->onRow = true;
    d->onRow = false;
    d->running = false;
    // Done (or failed): the statement lets go of the file until it is run again.
    if (rc == SQLITE_DONE) {
        sqlite3_reset(d->stmt);
        if (d->conn) {
            afterStatement(*d->conn, true, d->before);
            if (d->changesSchema) d->conn->journal.generation = 0;
        }
        return false;
    }
    const DbError failed = d->errorHere(rc);
    sqlite3_reset(d->stmt);
    if (d->conn) afterStatement(*d->conn, false, d->before);
    throw failed;
}

int Cursor::fieldCount() const { return static_cast<int>(d->fields.size()); }
QStringList Cursor::fieldNames() const { return d->fields; }

int Cursor::fieldIndex(const QString& field) const {
    qsizetype i = d->fields.indexOf(field);
    if (i < 0)
        for (i = 0; i < d->fields.size(); ++i)
            if (d->fields[i].compare(field, Qt::CaseInsensitive) == 0) break;
    if (i < 0 || i >= d->fields.size())
        throw DbError(QStringLiteral("この コレクションには項目 '%1' がありません。").arg(field), dberr::ItemNotFound);
    return static_cast<int>(i);
}

bool Cursor::isNull(int i) const {
    d->check(i);
    return sqlite3_column_type(d->stmt, i) == SQLITE_NULL;
}

Cursor::Stored Cursor::stored(int i) const {
    d->check(i);
    switch (sqlite3_column_type(d->stmt, i)) {
        case SQLITE_NULL: return Stored::Null;
        case SQLITE_INTEGER: return Stored::Integer;
        case SQLITE_FLOAT: return Stored::Real;
        case SQLITE_BLOB: return Stored::Blob;
        default: return Stored::Text;
    }
}

qint64 Cursor::integer(int i) const {
    d->check(i);
    return sqlite3_column_int64(d->stmt, i);
}

double Cursor::real(int i) const {
    d->check(i);
    return sqlite3_column_double(d->stmt, i);
}

QVariant Cursor::value(int i) const {
    d->check(i);
    switch (sqlite3_column_type(d->stmt, i)) {
        case SQLITE_NULL: return QVariant();
        case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(d->stmt, i)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(d->stmt, i));
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(d->stmt, i));
            return QVariant(QByteArray(p, sqlite3_column_bytes(d->stmt, i)));
        }
        default: return QVariant(text(i));
    }
}

QString Cursor::text(int i) const {
    d->check(i);
    switch (sqlite3_column_type(d->stmt, i)) {
        case SQLITE_NULL: return QString();
        case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(d->stmt, i));
        case SQLITE_FLOAT: return QString::number(sqlite3_column_double(d->stmt, i), 'g', QLocale::FloatingPointShortest);  // as QVariant writes it
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(d->stmt, i));
            return QString::fromUtf8(p, sqlite3_column_bytes(d->stmt, i));
        }
    }
}

}  // namespace tavro

#include "platform/dbsnapshot.h"

#include "platform/database.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>

#include <cmath>
#include <memory>
#include <vector>

// libmdb's header pulls in glib inside extern "C"; glib's own C++ parts must come first.
#include <glib.h>
#include <iconv.h>
#define MDBTOOLS_H_HAVE_ICONV_H 1
#include <mdbtools.h>

namespace tavro {

QVariant SnapshotTable::value(int row, const QString& name) const {
    const int c = column(name);
    if (c < 0 || row < 0 || row >= rows.size()) return {};
    return rows[row].value(c);
}

int SnapshotTable::findRow(const QString& name, qint64 wanted) const {
    const int c = column(name);
    if (c < 0) return -1;
    for (int r = 0; r < rows.size(); ++r) {
        const QVariant& v = rows[r][c];
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        if (!v.isNull() && ok && n == wanted) return r;
    }
    return -1;
}

const SnapshotTable* DbSnapshot::table(const QString& name) const {
    for (const SnapshotTable& t : m_tables)
        if (t.name == name) return &t;
    return nullptr;
}

namespace {

QString unreadable(const QString& path) {
    return QStringLiteral("'%1' は認識できないデータベース形式です。").arg(path);
}
QString damaged(const QString& path, const QString& table) {
    return QStringLiteral("'%1' は壊れています（テーブル '%2' を読めません）。").arg(path, table);
}

// What the first bytes of a file say it is.
enum class Kind { Unknown, Jet3, Jet4, SQLite };

Kind kindOf(const QByteArray& head) {
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return Kind::SQLite;
    // Jet: a page-0 marker, then "Standard Jet DB" (or "Standard ACE DB"), the version at 0x14.
    if (head.size() < 0x15 || head.left(4) != QByteArray("\x00\x01\x00\x00", 4)) return Kind::Unknown;
    const QByteArray name = head.mid(4, 15);
    if (name != "Standard Jet DB" && name != "Standard ACE DB") return Kind::Unknown;
    return static_cast<unsigned char>(head[0x14]) == 0 ? Kind::Jet3 : Kind::Jet4;
}

// A Jet date: days since 30 December 1899, the fraction the time of day (also after a negative
// day count, where the fraction still counts forward).
QDateTime jetDate(double v) {
    const double days = std::trunc(v);
    const qint64 secs = std::llround(std::fabs(v - days) * 86400.0);
    const QDate d = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    return QDateTime(d, QTime(0, 0), QTimeZone::utc()).addSecs(secs);
}

struct MdbCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableCloser {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// Opens a Jet file read only, its Jet 3 texts decoded from the given code page. libmdb takes
// the code page from the environment when it opens a file: set for the open, then put back.
MdbHandle* openJet(const QString& path, const QString& codepage) {
    const QByteArray had = qgetenv("MDB_JET3_CHARSET");
    const bool hadIt = qEnvironmentVariableIsSet("MDB_JET3_CHARSET");
    qputenv("MDB_JET3_CHARSET", codepage.toLatin1());
    MdbHandle* h = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (hadIt)
        qputenv("MDB_JET3_CHARSET", had);
    else
        qunsetenv("MDB_JET3_CHARSET");
    return h;
}

// The current row's value of column c (its text bound in buf), Null given by isNull.
QVariant jetValue(MdbHandle* mdb, const MdbColumn* col, const char* buf, bool isNull) {
    if (col->col_type == MDB_BOOL) return QString::fromUtf8(buf).trimmed() == QLatin1String("1") ? -1 : 0;
    if (isNull) return QVariant();
    const QString text = QString::fromUtf8(buf);
    switch (col->col_type) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return text.toInt();
    case MDB_FLOAT:
        return static_cast<double>(mdb_get_single(mdb->pg_buf, col->cur_value_start));
    case MDB_DOUBLE:
        return mdb_get_double(mdb->pg_buf, col->cur_value_start);
    case MDB_DATETIME:
        return jetDate(mdb_get_double(mdb->pg_buf, col->cur_value_start));
    default:  // texts; money and decimals as their exact decimal text
        return text;
    }
}

bool readJetTable(MdbHandle* mdb, MdbCatalogEntry* entry, SnapshotTable& out) {
    std::unique_ptr<MdbTableDef, TableCloser> t(mdb_read_table(entry));
    if (!t || !mdb_read_columns(t.get()) || t->num_cols == 0 || t->num_cols > MDB_MAX_COLS) return false;
    const unsigned n = t->num_cols;
    std::vector<std::vector<char>> bufs(n, std::vector<char>(mdb->bind_size + 1));
    std::vector<int> lens(n, 0);
    for (unsigned c = 0; c < n; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
        out.columns << QString::fromUtf8(col->name);
        mdb_bind_column(t.get(), static_cast<int>(c) + 1, bufs[c].data(), &lens[c]);
    }
    mdb_rewind_table(t.get());
    std::vector<MdbField> fields(MDB_MAX_COLS);
    while (mdb_fetch_row(t.get())) {
        // More rows than the table says it holds: its pages are not what they should be.
        if (static_cast<unsigned>(out.rows.size()) >= t->num_rows) return false;
        // The row once more, for which of its columns are Null (an empty text reads like Null).
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(mdb, static_cast<int>(t->cur_row) - 1, &start, &size) != 0) return false;
        const int cracked = mdb_crack_row(t.get(), start, size, fields.data());
        QVariantList row;
        row.reserve(static_cast<int>(n));
        for (unsigned c = 0; c < n; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
            const bool isNull = static_cast<int>(c) < cracked ? fields[c].is_null != 0 : lens[c] == 0;
            row << jetValue(mdb, col, bufs[c].data(), isNull);
        }
        out.rows << row;
    }
    // Fewer rows than the table says: pages are missing.
    return static_cast<unsigned>(out.rows.size()) == t->num_rows;
}

}  // namespace

std::optional<DbSnapshot> readDbSnapshot(const QString& path, const QStringList& tables, QString* error,
                                         const QString& jet3Codepage) {
    auto fail = [error](const QString& text) -> std::optional<DbSnapshot> {
        if (error) *error = text;
        return std::nullopt;
    };
    const QFileInfo fi(path);
    const QString full = fi.absoluteFilePath();
    if (path.isEmpty() || !fi.exists() || fi.isDir())
        return fail(QStringLiteral("ファイル '%1' が見つかりません。").arg(full));
    QFile f(full);
    if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("'%1' を開けません: %2").arg(full, f.errorString()));
    const QByteArray head = f.read(32);
    const qint64 size = f.size();
    f.close();

    DbSnapshot snap;
    const auto wanted = [&tables](const QString& name) { return tables.isEmpty() || tables.contains(name); };

    switch (kindOf(head)) {
    case Kind::Unknown:
        return fail(unreadable(full));
    case Kind::SQLite: {
        snap.m_format = DbSnapshot::SQLite;
        try {
            auto db = Database::open(full, /*readOnly=*/true);
            Cursor names = db->cursor(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                "ORDER BY rowid"));
            while (names.next()) snap.m_names << names.text(0);
            for (const QString& name : std::as_const(snap.m_names)) {
                if (!wanted(name)) continue;
                SnapshotTable t;
                t.name = name;
                Cursor rows = db->cursor(QStringLiteral("SELECT * FROM ") + quoteName(name));
                while (rows.next()) {
                    QVariantList row;
                    for (int i = 0; i < rows.fieldCount(); ++i) row << (rows.isNull(i) ? QVariant() : rows.value(i));
                    t.rows << row;
                }
                t.columns = db->columns(name);
                snap.m_tables << t;
            }
        } catch (const DbError& e) {
            return fail(e.description());
        }
        return snap;
    }
    case Kind::Jet3:
    case Kind::Jet4:
        break;
    }

    // Jet: the file is made of whole pages; one cut short is damaged, and libmdb is not to see it.
    const Kind kind = kindOf(head);
    const qint64 page = kind == Kind::Jet3 ? 2048 : 4096;
    if (size < 2 * page || size % page != 0) return fail(unreadable(full));
    snap.m_format = kind == Kind::Jet3 ? DbSnapshot::Jet3 : DbSnapshot::Jet4;

    std::unique_ptr<MdbHandle, MdbCloser> mdb(openJet(full, jet3Codepage));
    if (!mdb) return fail(unreadable(full));
    mdb_set_bind_size(mdb.get(), 65536);
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) return fail(unreadable(full));
    std::vector<MdbCatalogEntry*> entries;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (!mdb_is_user_table(e)) continue;
        snap.m_names << QString::fromUtf8(e->object_name);
        entries.push_back(e);
    }
    for (MdbCatalogEntry* e : entries) {
        const QString name = QString::fromUtf8(e->object_name);
        if (!wanted(name)) continue;
        SnapshotTable t;
        t.name = name;
        if (!readJetTable(mdb.get(), e, t)) return fail(damaged(full, name));
        snap.m_tables << t;
    }
    return snap;
}

}  // namespace tavro

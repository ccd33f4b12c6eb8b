#include "shell/recordchanges.h"

#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/smallfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace tavro {

bool RecordChanges::any(RecordKind kind) const {
    return std::any_of(m_all.begin(), m_all.end(), [kind](const RecordChange& c) { return c.kind == kind; });
}

bool RecordChanges::any(std::initializer_list<RecordKind> kinds) const {
    return std::any_of(kinds.begin(), kinds.end(), [this](RecordKind k) { return any(k); });
}

bool RecordChanges::names(RecordKind kind, qint64 key) const { return last(kind, key).has_value(); }

std::optional<RecordChange> RecordChanges::last(RecordKind kind, qint64 key) const {
    if (key == 0) return std::nullopt;
    for (auto it = m_all.rbegin(); it != m_all.rend(); ++it)
        if (it->kind == kind && it->key == key) return *it;
    return std::nullopt;
}

bool RecordChanges::touchesCustomer(RecordKind kind, qint32 customer) const {
    return std::any_of(m_all.begin(), m_all.end(), [&](const RecordChange& c) {
        return c.kind == kind && (c.touches(customer) || (kind == RecordKind::Customer && c.key == customer));
    });
}

QList<qint64> RecordChanges::keys(RecordKind kind) const {
    QList<qint64> out;
    QSet<qint64> seen;
    for (const RecordChange& c : m_all)
        if (c.kind == kind && !seen.contains(c.key)) {
            seen.insert(c.key);
            out.push_back(c.key);
        }
    return out;
}

NamedKeys::NamedKeys(QList<qint64> keys, qsizetype shown) : m_keys(std::move(keys)) {
    // Read by their keys, each is found through its index; read whole, each row shown is walked
    // once: past a handful, a quarter of what is shown costs about what the whole does. So many
    // keys that one statement could not hold them are read whole too.
    constexpr qsizetype kMostByKey = 10000;
    const qsizetype n = m_keys.size();
    m_whole = n > kHandful && (n * 4 >= shown || n > kMostByKey);
}

QString NamedKeys::condition(const QString& column, QVariantList& binds) const {
    if (m_whole) return {};
    // Keys that follow one another (the customers or slips one store added) are taken as a range:
    // one term found through the index, not a term for each.
    QList<qint64> keys = m_keys;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    QStringList terms;
    QString marks;
    QVariantList single;
    for (qsizetype i = 0; i < keys.size();) {
        qsizetype j = i + 1;
        while (j < keys.size() && keys[j] == keys[j - 1] + 1) ++j;
        if (j - i >= 3) {
            terms << column + QStringLiteral(" BETWEEN ? AND ?");
            binds << keys[i] << keys[j - 1];
        } else {
            for (qsizetype k = i; k < j; ++k) {
                marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
                single << keys[k];
            }
        }
        i = j;
    }
    if (!single.isEmpty() || terms.isEmpty()) {
        terms << column + QStringLiteral(" IN (") + marks + u')';
        binds << single;
    }
    return QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + u')';
}

bool RecordChanges::namesTable(const QString& table) const {
    return std::any_of(m_all.begin(), m_all.end(), [&](const RecordChange& c) { return c.kind == RecordKind::Table && c.name == table; });
}

bool RecordChanges::namesFile(const QString& file) const {
    return std::any_of(m_all.begin(), m_all.end(), [&](const RecordChange& c) {
        return c.kind == RecordKind::File && c.name.compare(file, Qt::CaseInsensitive) == 0;
    });
}

size_t qHash(const RecordChange& c, size_t seed = 0) {
    return qHashMulti(seed, int(c.kind), int(c.what), c.key, c.customer, c.formerCustomer, c.name);
}

namespace {

struct Listener {
    QPointer<QObject> owner;
    std::function<void(const RecordChanges&)> heard;
    quint64 since = 0;  // hears the changes announced after this one
};

struct Announced {
    quint64 serial = 0;
    RecordChange change;
};

struct Notices {
    QList<Listener> listeners;
    QList<Announced> pending;
    QHash<RecordChange, qsizetype> pendingAt;  // where each pending change is, to hear it once
    quint64 serial = 0;
    bool posted = false;
};

Notices& notices() {
    static Notices n;
    return n;
}

void post() {
    Notices& n = notices();
    if (n.posted) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;  // no event loop: heard when delivered by hand
    n.posted = true;
    QMetaObject::invokeMethod(app, [] {
        notices().posted = false;
        deliverAnnouncedChanges();
    }, Qt::QueuedConnection);
}

void gather(const RecordChange& change) {
    Notices& n = notices();
    // The same change twice in one command is heard once, also by a listener that began
    // listening between the two.
    if (const auto at = n.pendingAt.constFind(change); at != n.pendingAt.constEnd()) {
        n.pending[*at].serial = ++n.serial;
        return;
    }
    n.pendingAt.insert(change, n.pending.size());
    n.pending.push_back({++n.serial, change});
}

// The records a committed transaction wrote, each once, in the order first written: its owner
// before the transaction and after it; deleted when its last row written in the kind's first
// table (a slip's header: its lines come and go while the slip stays) was deleted.
void gatherWritten(const Database::Written& w) {
    struct Record {
        RecordKind kind;
        qint64 key;
        bool seen = false;    // a row of it taken already
        bool before = false;  // stored before the transaction
        qint64 former = 0, now = 0;
        bool deleted = false;
        QList<qint64> owners;  // every owner a row of it had (a number two customers' slips share)
    };
    QList<Record> records;
    QHash<QPair<int, qint64>, qsizetype> at;
    const QList<RecordTable>& tables = recordTables();
    // Whether a table is the first of its kind: the one whose row is the record itself.
    auto isFirstOfKind = [&tables](int table) {
        for (int i = 0; i < table; ++i)
            if (tables[i].kind == tables[table].kind) return false;
        return true;
    };
    auto record = [&](RecordKind kind, qint64 key) -> Record& {
        const auto k = qMakePair(int(kind), key);
        auto it = at.find(k);
        if (it == at.end()) {
            it = at.insert(k, records.size());
            records.push_back({kind, key});
        }
        return records[*it];
    };
    auto owned = [](Record& r, qint64 owner) {
        if (!r.owners.contains(owner)) r.owners << owner;
    };
    for (const Database::WrittenRow& row : w.rows) {
        const RecordKind kind = tables[row.table].kind;
        const bool hasOld = row.op != Database::WrittenRow::Added;
        const bool hasNew = row.op != Database::WrittenRow::Deleted;
        // A row whose key changed leaves one record and joins another.
        if (hasOld && (!hasNew || row.oldKey != row.newKey)) {
            Record& r = record(kind, row.oldKey);
            if (!std::exchange(r.seen, true)) {
                r.before = true;
                r.former = row.oldOwner;
            }
            owned(r, row.oldOwner);
            r.now = row.oldOwner;
            if (isFirstOfKind(row.table)) r.deleted = true;
        }
        if (hasNew) {
            Record& r = record(kind, row.newKey);
            if (!std::exchange(r.seen, true)) {
                r.before = hasOld;
                r.former = hasOld ? row.oldOwner : row.newOwner;
            }
            if (hasOld) owned(r, row.oldOwner);
            owned(r, row.newOwner);
            r.now = row.newOwner;
            if (isFirstOfKind(row.table)) r.deleted = false;
        }
    }
    for (const Record& r : records) {
        RecordChange c;
        c.kind = r.kind;
        c.key = r.key;
        c.customer = qint32(r.now);
        c.formerCustomer = qint32(r.former);
        c.what = r.deleted ? RecordChange::Deleted : (r.before && r.former != r.now) ? RecordChange::Moved : RecordChange::Stored;
        gather(c);
        for (const qint64 other : r.owners) {
            if (other == r.former || other == r.now) continue;
            RecordChange o = c;
            o.customer = o.formerCustomer = qint32(other);
            gather(o);
        }
    }
    for (const QString& table : w.tables) {
        RecordChange c;
        c.kind = RecordKind::Table;
        c.name = table;
        gather(c);
    }
    // A file other than the shop's database (a layout file) is named as a file too.
    const QString file = QFileInfo(w.path).fileName();
    if (file.compare(QString::fromLatin1(files::MainDb), Qt::CaseInsensitive) != 0) {
        RecordChange c;
        c.kind = RecordKind::File;
        c.name = file;
        gather(c);
    }
    post();
}

}  // namespace

const QList<RecordTable>& recordTables() {
    static const QList<RecordTable> tables{
        {RecordKind::Customer, "顧客マスター", "顧客コード", "顧客コード"},
        {RecordKind::Vehicle, "車両マスター", "ID", "顧客コード"},
        {RecordKind::Contract, "D_任意保険", "ID", "顧客ID"},
        {RecordKind::Slip, "請求合計マスター", "伝票番号", "顧客コード"},
        {RecordKind::Slip, "請求明細マスター", "伝票番号", "顧客コード"},
        {RecordKind::Payment, "入金マスター", "顧客コード", "顧客コード"},
    };
    return tables;
}

void hearStoredChanges() {
    static bool hearing = false;
    if (hearing) return;
    hearing = true;
    QList<Database::WatchedTable> watched;
    for (const RecordTable& t : recordTables())
        watched.push_back({QString::fromUtf8(t.table), QString::fromUtf8(t.key), QString::fromUtf8(t.owner)});
    Database::watchWrites(std::move(watched), gatherWritten);
    hearSmallFilesWritten([](const QString& path) { announceFileChange(QFileInfo(path).fileName()); });
}

void announceChange(const RecordChange& change) {
    gather(change);
    post();
}

void announceTableChange(const QString& table) {
    RecordChange c;
    c.kind = RecordKind::Table;
    c.name = table;
    announceChange(c);
}

void announceFileChange(const QString& file) {
    RecordChange c;
    c.kind = RecordKind::File;
    c.name = file;
    announceChange(c);
}

void listenToChanges(QObject* listener, std::function<void(const RecordChanges&)> heard) {
    hearStoredChanges();
    Notices& n = notices();
    n.listeners.push_back({listener, std::move(heard), n.serial});
}

bool listensToChanges(const QObject* object) {
    const QList<Listener>& all = notices().listeners;
    return object && std::any_of(all.begin(), all.end(), [object](const Listener& l) { return l.owner == object; });
}

void deliverAnnouncedChanges() {
    Notices& n = notices();
    if (n.pending.isEmpty()) return;
    const QList<Announced> batch = std::exchange(n.pending, {});
    n.pendingAt.clear();
    n.listeners.removeIf([](const Listener& l) { return !l.owner; });
    // A listener may begin or end listening while it hears: the ones listening now hear it.
    const QList<Listener> now = n.listeners;
    for (const Listener& l : now) {
        QList<RecordChange> heard;
        for (const Announced& a : batch)
            if (a.serial > l.since) heard.push_back(a.change);
        if (!heard.isEmpty() && l.owner) l.heard(RecordChanges(std::move(heard)));
    }
}

bool saysGone(RecordKind kind, qint64 key, const std::function<bool()>& stored, const QString& instead, QWidget* parent) {
    try {
        if (stored()) return false;
    } catch (const DbError&) {
        return false;
    }
    MsgBox(goneText(kind, key) + (instead.isEmpty() ? QString() : QStringLiteral("\r\n") + instead), vbExclamation, {}, parent);
    return true;
}

QString goneText(RecordKind kind, qint64 key) {
    switch (kind) {
    case RecordKind::Customer: return QStringLiteral("顧客コード %1 は削除されています。").arg(key);
    case RecordKind::Vehicle: return QStringLiteral("車両ID %1 は削除されています。").arg(key);
    case RecordKind::Contract: return QStringLiteral("契約ID %1 は削除されています。").arg(key);
    case RecordKind::Slip: return QStringLiteral("伝票番号 %1 は削除されています。").arg(key);
    case RecordKind::Payment: return QStringLiteral("顧客コード %1 の入金は削除されています。").arg(key);
    case RecordKind::Table:
    case RecordKind::File: break;
    }
    return {};
}

}  // namespace tavro

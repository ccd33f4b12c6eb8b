#pragma once
// The records the windows share: customers, vehicles, insurance contracts, slips and payments.
// What a command stored, moved or deleted is named here by the store itself, not by the writer:
// the database layer tells every row a transaction changed, with the record's owner before and
// after, once the transaction is committed (nothing of one rolled back), and the small-file
// writer tells every file it replaced. Every open window that shows such a record hears it: it
// reads the record again, or marks it gone so that its commands refuse it. Several windows are open at once; this is how
// each of them keeps showing the records as they are stored now, and never stores again a record
// another window deleted, or an older copy of one another window changed.
//
// The changes one command announces are gathered and heard together, once, when the command has
// finished (the next turn of the event loop): a store that writes a customer and then its car
// makes a window read again once, never inside the clerk's click.
//
//   listenToChanges(this, [this](const RecordChanges& changes) {
//       if (changes.names(RecordKind::Customer, m_code)) showStoredNow();
//   });
//
// A listener reads again only the records the changes name, and keeps everything the clerk made
// in the window (marks, typing not stored, the sort, the chosen row, the scroll); changes that
// name nothing the window shows cost it nothing. It asks nothing, writes nothing and leaves the
// current customer and vehicle (g_KokyakuCode, g_SyaryoID, ...) as they are.
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <functional>
#include <initializer_list>
#include <optional>

class QObject;
class QWidget;

namespace tavro {

// The five kinds of record, and beside them any other table (the staff and work-name masters, the
// shop's own details, the layout databases' tables) and any file the program keeps (fee lists,
// layouts, INI sections): a writer of one of those announces it by name.
enum class RecordKind { Customer, Vehicle, Contract, Slip, Payment, Table, File };

struct RecordChange {
    enum What { Stored, Moved, Deleted };
    RecordKind kind = RecordKind::Customer;
    What what = Stored;
    // The customer code, vehicle ID, contract ID or slip number; for payments, the code of the
    // customer whose payments were stored.
    qint64 key = 0;
    // The customer the record is stored under now (a move: its new customer; a delete: the one it
    // was stored under), 0 when unknown.
    qint32 customer = 0;
    // The customer it was stored under before the command (a move: its former customer; a record
    // added: the one it is stored under now), 0 when unknown.
    qint32 formerCustomer = 0;
    // Table: the table's name as stored ("受付担当者マスタ"); File: the file's name in the program
    // folder as the file list names it ("JIBAI.TXT"). Empty for the five kinds of record.
    QString name;
    bool operator==(const RecordChange&) const = default;
    // Whether the record is stored (now, or before a move or delete) under this customer, or
    // under one unknown (0), which may be.
    bool touches(qint32 owner) const { return customer == 0 || customer == owner || formerCustomer == owner; }
};

// The changes one command announced, in the order announced (each once).
class RecordChanges {
public:
    RecordChanges() = default;
    explicit RecordChanges(QList<RecordChange> changes) : m_all(std::move(changes)) {}

    const QList<RecordChange>& all() const { return m_all; }
    bool isEmpty() const { return m_all.isEmpty(); }
    auto begin() const { return m_all.begin(); }
    auto end() const { return m_all.end(); }

    // Any change of a record of this kind (of these kinds).
    bool any(RecordKind kind) const;
    bool any(std::initializer_list<RecordKind> kinds) const;
    // A change of this very record (key 0 names none).
    bool names(RecordKind kind, qint64 key) const;
    // The last change of this record, if any.
    std::optional<RecordChange> last(RecordKind kind, qint64 key) const;
    // A change of a record of this kind stored (now, or before a move or delete) under this
    // customer, or one whose customer is unknown (0), which may be.
    bool touchesCustomer(RecordKind kind, qint32 customer) const;
    // The keys of the records of this kind changed, each once.
    QList<qint64> keys(RecordKind kind) const;
    // A table or a file stored, by name (tables compared exactly, files regardless of case).
    bool namesTable(const QString& table) const;
    bool namesFile(const QString& file) const;

private:
    QList<RecordChange> m_all;
};

// How a window that follows many records (a list, a ledger, a choice of customers) reads again
// the ones a change names: in one read whatever their number, never one read for each. A handful
// of them, or a small part of what the window shows, are read by their keys; past that the window
// reads what it shows whole, once, which then costs less than finding each key (and holds any
// number named). The one rule every following window takes its reading from.
class NamedKeys {
public:
    // At most this many records named are always read by their keys.
    static constexpr qsizetype kHandful = 8;

    // keys: the records named that the window reads again; shown: how many records it shows.
    NamedKeys(QList<qint64> keys, qsizetype shown);

    const QList<qint64>& keys() const { return m_keys; }
    bool isEmpty() const { return m_keys.isEmpty(); }
    // Whether the window reads what it shows whole rather than the records named by their keys.
    bool whole() const { return m_whole; }
    // What selects the records named in a read by their keys (" AND (column IN (?, ...))", keys
    // that follow one another as " column BETWEEN ? AND ?"; their values added to binds): the
    // column holds whole numbers. Nothing for a whole read.
    QString condition(const QString& column, QVariantList& binds) const;

private:
    QList<qint64> m_keys;
    bool m_whole = false;
};

// Gathers a change for the listeners; they hear it, with the others of the same command, once
// the event loop runs again. The store names what it writes; this is for what it cannot see.
void announceChange(const RecordChange& change);

// A table outside the five kinds of record, or a file the program keeps, stored by this command.
void announceTableChange(const QString& table);
void announceFileChange(const QString& file);

// The tables that hold the five kinds of record, each with the column naming the record and the
// one naming its owner (the customer): what the store names of a row written there.
struct RecordTable {
    RecordKind kind;
    const char* table;
    const char* key;
    const char* owner;
};
const QList<RecordTable>& recordTables();

// Whether the changes the store names are gathered for the listeners (from the first listener
// on; nobody needs them before).
void hearStoredChanges();

// Calls heard with the changes announced from now on, gathered per command, for as long as
// listener lives. A listener hears only what was announced after it began listening.
void listenToChanges(QObject* listener, std::function<void(const RecordChanges&)> heard);

// Whether this object listens to the changes (a window, or a part of one, that follows records).
bool listensToChanges(const QObject* object);

// The changes gathered so far heard now, rather than at the next turn of the event loop.
void deliverAnnouncedChanges();

// What a window says of a record that is no longer stored: "顧客コード 1 は削除されています。",
// "車両ID 11 は削除されています。", "契約ID 5 ...", "伝票番号 101 ...".
QString goneText(RecordKind kind, qint64 key);

// A record a window shows, asked whether it is still stored (stored, which may throw DbError):
// when it is not, says so (goneText, then `instead`: what the clerk does instead) and gives true.
// A record that cannot be read says nothing here (false): the command reports its own failure.
bool saysGone(RecordKind kind, qint64 key, const std::function<bool()>& stored, const QString& instead, QWidget* parent);

}  // namespace tavro

#pragma once
// The records the windows share: customers, vehicles, insurance contracts, slips and payments.
// Each writer that stores, moves or deletes one announces here what it changed, once the write is
// stored, and every open window that shows such a record hears it: it reads the record again, or
// marks it gone so that its commands refuse it. Several windows are open at once; this is how
// each of them keeps showing the records as they are stored now, and never stores again a record
// another window deleted, or an older copy of one another window changed.
//
//   listenToChanges(this, [this](const RecordChange& c) {
//       if (c.kind == RecordKind::Customer && c.key == m_code) m_stale = true;
//   });
//
// A listener only takes note (or reads its own records again): it asks nothing, writes nothing
// and leaves the current customer and vehicle (g_KokyakuCode, g_SyaryoID, ...) as they are, since
// the window that wrote is still in the middle of its command.
#include <QString>
#include <QtGlobal>

#include <functional>

class QObject;
class QWidget;

namespace tavro {

enum class RecordKind { Customer, Vehicle, Contract, Slip, Payment };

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
    bool operator==(const RecordChange&) const = default;
};

// Tells every listener, in the order they began to listen.
void announceChange(const RecordChange& change);

// Calls heard for each change announced from now on, for as long as listener lives.
void listenToChanges(QObject* listener, std::function<void(const RecordChange&)> heard);

// What a window says of a record that is no longer stored: "顧客コード 1 は削除されています。",
// "車両ID 11 は削除されています。", "契約ID 5 ...", "伝票番号 101 ...".
QString goneText(RecordKind kind, qint64 key);

// A record a window shows, asked whether it is still stored (stored, which may throw DbError):
// when it is not, says so (goneText, then `instead`: what the clerk does instead) and gives true.
// A record that cannot be read says nothing here (false): the command reports its own failure.
bool saysGone(RecordKind kind, qint64 key, const std::function<bool()>& stored, const QString& instead, QWidget* parent);

}  // namespace tavro

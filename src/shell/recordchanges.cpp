#include "shell/recordchanges.h"

#include "platform/database.h"
#include "platform/msgbox.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace tavro {

namespace {

struct Listener {
    QPointer<QObject> owner;
    std::function<void(const RecordChange&)> heard;
};

QList<Listener>& listeners() {
    static QList<Listener> all;
    return all;
}

}  // namespace

void announceChange(const RecordChange& change) {
    QList<Listener>& all = listeners();
    all.removeIf([](const Listener& l) { return !l.owner; });
    // A listener may begin or end listening while it hears: the ones listening now hear it.
    const QList<Listener> now = all;
    for (const Listener& l : now)
        if (l.owner) l.heard(change);
}

void listenToChanges(QObject* listener, std::function<void(const RecordChange&)> heard) {
    listeners().push_back({listener, std::move(heard)});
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
    }
    return {};
}

}  // namespace tavro

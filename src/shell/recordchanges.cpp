#include "shell/recordchanges.h"

#include "platform/database.h"
#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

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
        return c.kind == kind && (c.customer == 0 || c.customer == customer || (kind == RecordKind::Customer && c.key == customer));
    });
}

QList<qint64> RecordChanges::keys(RecordKind kind) const {
    QList<qint64> out;
    for (const RecordChange& c : m_all)
        if (c.kind == kind && !out.contains(c.key)) out.push_back(c.key);
    return out;
}

bool RecordChanges::namesTable(const QString& table) const {
    return std::any_of(m_all.begin(), m_all.end(), [&](const RecordChange& c) { return c.kind == RecordKind::Table && c.name == table; });
}

bool RecordChanges::namesFile(const QString& file) const {
    return std::any_of(m_all.begin(), m_all.end(), [&](const RecordChange& c) {
        return c.kind == RecordKind::File && c.name.compare(file, Qt::CaseInsensitive) == 0;
    });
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

}  // namespace

void announceChange(const RecordChange& change) {
    Notices& n = notices();
    // The same change twice in one command is heard once, also by a listener that began
    // listening between the two.
    const auto same = std::find_if(n.pending.begin(), n.pending.end(), [&](const Announced& a) { return a.change == change; });
    if (same == n.pending.end()) n.pending.push_back({++n.serial, change});
    else same->serial = ++n.serial;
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

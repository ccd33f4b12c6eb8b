/*
 * Keeps a window's hand-off rows tied to the customer and car records they were written for. take
 * stores what the definition gives from the records as stored, and marks each column whose handed
 * value differs from it as typed. heard (through the listener object) and mayActOn both go through
 * followRows, which runs readAgain on each chosen row. In readAgain an untyped column takes the
 * stored value, while a typed one only notes a differing stored value in typedBeside. show then
 * rebuilds the notice from m_base and said(). storedValues is where records are read and where a
 * row is judged left out.
 */
#include "customers/handedvalues.h"

#include "customers/kokyaku.h"
#include "platform/database.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"
#include "shell/vehicle.h"

#include <QLabel>
#include <QWidget>

namespace tavro::customers {

namespace {

QString same(const QString& s) { return trimBlanks(s); }

// A row's customer and car as stored now (none: not stored). Throws DbError.
struct Stored {
    std::optional<typKokyaku> customer;
    std::optional<typSyaryo> car;
};
Stored readStored(const HandedValues::Row& r) {
    Stored s;
    if (r.customer <= 0 || !g_DB) return s;
    s.customer = storedCustomer(*g_DB, r.customer);
    if (s.customer && r.vehicle > 0) s.car = storedVehicle(*g_DB, r.vehicle);
    return s;
}

}  // namespace

HandedValues::HandedValues(QWidget* window, QLabel* notice, QStringList captions, Definition definition, Wording wording)
    : m_window(window), m_notice(notice), m_captions(std::move(captions)), m_definition(std::move(definition)),
      m_wording(std::move(wording)), m_listener(new QObject(window)) {
    m_listener->setObjectName(QStringLiteral("tavroHandedValues"));
    // The object's address rides on the listener, a child of the window with a fixed name, so
    // handedValuesIn can find each instance a window holds without the window keeping a list.
    m_listener->setProperty("tavroHandedValues", QVariant::fromValue(quintptr(this)));
    listenToChanges(m_listener, [this](const RecordChanges& changes) { heard(changes); });
}

HandedValues::~HandedValues() { delete m_listener; }

void HandedValues::take(std::vector<Row> rows) {
    m_rows.clear();
    // Captured once per take. show always rebuilds the notice as this text followed by said(), so
    // the window's own text is kept.
    m_base = m_notice ? m_notice->text() : QString();
    for (Row& r : rows) {
        Held h;
        h.now = std::move(r);
        // Every column counts as typed until stored values are known. A row whose customer is 0 or
        // cannot be read, or that has no definition, keeps every value as handed and never
        // follows.
        h.typed = QList<bool>(h.now.values.size(), true);
        h.typedBeside = QStringList(h.now.values.size());
        m_rows.push_back(std::move(h));
    }
    for (Held& h : m_rows) {
        std::optional<QStringList> given = storedValues(h);
        // A row already deleted or moved when handed is not left out. A missing customer drops the
        // row to customer 0, so nothing is followed. A missing or moved car drops the vehicle, and
        // the row is read again for the customer alone.
        if (h.goneWhy != Gone::None) {
            // What was not stored (or not together) when it was handed has nothing to follow.
            if (h.goneWhy == Gone::Customer) h.now.customer = 0;
            h.now.vehicle = 0;
            h.gone.clear();
            h.goneWhy = Gone::None;
            given = storedValues(h);
        }
        if (!given) continue;
        h.given = given;
        // Values are compared through same(), so values differing only in what trimBlanks removes
        // are not typed. A column past the end of the definition's list counts as typed.
        for (qsizetype c = 0; c < h.now.values.size(); ++c) h.typed[c] = c >= given->size() || same(h.now.values[c]) != same((*given)[c]);
    }
}

// Reads the records afresh on each call. A database error gives an empty list, the same as a
// customer that is not stored.
QStringList HandedValues::storedNow(int row) const {
    if (!m_definition) return {};
    try {
        const Stored s = readStored(m_rows[size_t(row)].now);
        return s.customer ? m_definition(row, *s.customer, s.car ? &*s.car : nullptr) : QStringList{};
    } catch (const DbError&) {
        return {};
    }
}

QList<HandedValues*> handedValuesIn(const QWidget* window) {
    QList<HandedValues*> out;
    if (!window) return out;
    for (QObject* o : window->findChildren<QObject*>(QStringLiteral("tavroHandedValues")))
        if (const quintptr p = o->property("tavroHandedValues").value<quintptr>()) out << reinterpret_cast<HandedValues*>(p);
    return out;
}

QString HandedValues::value(int row, int column) const {
    const QStringList& v = m_rows[size_t(row)].now.values;
    return column < v.size() ? v[column] : QString();
}

bool HandedValues::typed(int row, int column) const {
    const QList<bool>& t = m_rows[size_t(row)].typed;
    return column < t.size() && t[column];
}

// goneWhy and gone are set anew on each successful read, so a row stops being left out when its
// records come back. On a database error they stay as they were.
std::optional<QStringList> HandedValues::storedValues(Held& h) {
    if (h.now.customer <= 0 || !g_DB || !m_definition) return std::nullopt;
    try {
        const Stored s = readStored(h.now);
        const std::optional<typKokyaku>& k = s.customer;
        const std::optional<typSyaryo>& car = s.car;
        if (!k) {
            h.goneWhy = Gone::Customer;
            h.gone = QStringLiteral("削除された顧客 %1 の%2は印刷しません。").arg(nameOf(h), m_wording.what);
            return std::nullopt;
        }
        h.goneWhy = Gone::None;
        h.gone.clear();
        if (h.now.vehicle > 0 && !car) {
            h.goneWhy = Gone::Car;
            h.gone = QStringLiteral("%1 の車両（車両ID %2）は削除されました。%1 の%3は印刷しません。")
                         .arg(nameOf(h))
                         .arg(h.now.vehicle)
                         .arg(m_wording.what);
        } else if (car && car->顧客コード > 0 && car->顧客コード != h.now.customer) {
            QString owner = QStringLiteral("顧客コード %1").arg(car->顧客コード);
            if (const std::optional<typKokyaku> o = storedCustomer(*g_DB, car->顧客コード); o && !same(o->顧客名).isEmpty())
                owner = same(o->顧客名);
            h.goneWhy = Gone::Moved;
            h.gone = QStringLiteral("%1 の車両（車両ID %2）は %3 の車両になりました。%1 の%4は印刷しません。")
                         .arg(nameOf(h))
                         .arg(h.now.vehicle)
                         .arg(owner, m_wording.what);
        }
        // The row index comes from h's place in m_rows, so h must be an element of m_rows, not a
        // copy. Values are still returned for a Car or Moved row; leftOut rests on gone alone.
        return m_definition(int(&h - m_rows.data()), *k, car ? &*car : nullptr);
    } catch (const DbError&) {
        return std::nullopt;  // read again at the next change, or before the print
    }
}

bool HandedValues::readAgain(Held& h, QList<int>& columns) {
    const QString goneBefore = h.gone;
    const QStringList besideBefore = h.typedBeside;
    const std::optional<QStringList> now = storedValues(h);
    if (now && h.given) {
        for (qsizetype c = 0; c < h.now.values.size() && c < now->size(); ++c) {
            const QString& stored = (*now)[c];
            if (h.typed[c]) {
                // The clerk's value stays; a record storing something else since it was handed is said.
                h.typedBeside[c] = same(stored) == same((*h.given)[c]) ? QString() : stored;
                continue;
            }
            // An untyped column follows only a real change. given is not updated here, so typed
            // marks stay as take set them.
            if (same(stored) == same(h.now.values[c])) continue;
            h.now.values[c] = stored;
            columns << int(c);
            const QString caption = c < m_captions.size() ? m_captions[c] : QString();
            if (!caption.isEmpty() && !h.followedNow.contains(caption)) h.followedNow << caption;
        }
    }
    // Also true when only the left-out reason or a typedBeside note changed, which is how a
    // left-out row gets told with no columns.
    return !columns.isEmpty() || h.gone != goneBefore || h.typedBeside != besideBefore;
}

void HandedValues::followRows(const std::function<bool(const Row&)>& which) {
    bool any = false;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!which(m_rows[i].now)) continue;
        QList<int> columns;
        if (!readAgain(m_rows[i], columns)) continue;
        any = true;
        if (followed) followed(int(i), columns);
    }
    if (any) show();
}

void HandedValues::heard(const RecordChanges& changes) {
    followRows([&changes](const Row& r) {
        return changes.names(RecordKind::Customer, r.customer) || changes.names(RecordKind::Vehicle, r.vehicle);
    });
}

bool HandedValues::mayActOn(const QString& doing) {
    // Every row is read again first, because a write by another program brings no notice.
    followRows([](const Row&) { return true; });
    QStringList beside;
    for (const Held& h : m_rows)
        if (h.gone.isEmpty())
            for (qsizetype c = 0; c < h.typedBeside.size(); ++c)
                if (!h.typedBeside[c].isEmpty()) beside << typedBesideText(h, int(c));
    if (beside.isEmpty()) return true;
    // Example: with doing 印刷します, the notes are joined by CR LF and followed by このまま印刷しますか？. The
    // result is what mayActBeyond returns.
    return mayActBeyond(beside.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nこのまま%1か？").arg(doing), vbYesNo | vbExclamation,
                        m_window);
}

QString HandedValues::nameOf(const Held& h) const {
    // Falls back to the customer code when the name column is missing or blank after same().
    const QString name = m_wording.nameColumn < h.now.values.size() ? same(h.now.values[m_wording.nameColumn]) : QString();
    return name.isEmpty() ? QStringLiteral("顧客コード %1").arg(h.now.customer) : name;
}

QString HandedValues::typedBesideText(const Held& h, int column) const {
    const QString caption = column < m_captions.size() ? m_captions[column] : QString::number(column);
    return QStringLiteral("%1 の%2は入力された「%3」のまま印刷します（登録は「%4」に変わりました）。")
        .arg(nameOf(h), caption, same(h.now.values[column]), same(h.typedBeside[column]));
}

QStringList HandedValues::said() const {
    QStringList lines;
    for (const Held& h : m_rows) {
        // A left-out row says only why, or says nothing when saysGone is false.
        if (!h.gone.isEmpty()) {
            if (m_wording.saysGone) lines << h.gone;
            continue;
        }
        if (!h.followedNow.isEmpty())
            lines << QStringLiteral("%1 の%2は登録が変わったので、登録どおりに印刷します。").arg(nameOf(h), h.followedNow.join(u'・'));
        for (qsizetype c = 0; c < h.typedBeside.size(); ++c)
            if (!h.typedBeside[c].isEmpty()) lines << typedBesideText(h, int(c));
    }
    return lines;
}

void HandedValues::show() {
    if (!m_notice) return;
    QStringList lines;
    if (!m_base.isEmpty()) lines << m_base;
    lines << said();
    m_notice->setText(lines.join(u'\n'));
    // The whole of it also where the room kept for it cuts it.
    m_notice->setToolTip(m_notice->text());
    // Hidden when there is neither base text nor anything said.
    m_notice->setVisible(!m_notice->text().isEmpty());
}

}  // namespace tavro::customers

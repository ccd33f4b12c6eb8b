#include "documents/handedrecords.h"

#include "consoles/syakengrid.h"
#include "customers/kokyaku.h"
#include "platform/database.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"

namespace tavro::documents {

namespace {

// A column of Syaken.vsg and how the stored customer or car gives its value, as the console
// writes it there.
struct StoredColumn {
    int column;
    QString (*ofCustomer)(const typKokyaku&);
    QString (*ofVehicle)(const typSyaryo&);
};

QString plateNumber(const typSyaryo& s) { return QString::number(s.車両番号); }

const StoredColumn kColumns[] = {
    {0, [](const typKokyaku& k) { return k.顧客名; }, nullptr},
    {4, [](const typKokyaku& k) { return k.電話番号; }, nullptr},
    {8, [](const typKokyaku& k) { return k.住所1; }, nullptr},
    {9, [](const typKokyaku& k) { return k.住所2; }, nullptr},
    {13, nullptr,
     [](const typSyaryo& s) {
         return trimBlanks(s.陸運支局) + u' ' + trimBlanks(s.数字) + u' ' + trimBlanks(s.かな) + u' ' + plateNumber(s);
     }},
    {14, nullptr, [](const typSyaryo& s) { return consoles::eraShortDate(s.登録年月日); }},
    {15, nullptr, [](const typSyaryo& s) { return consoles::eraYearMonth(s.初年度登録日); }},
    {16, nullptr, [](const typSyaryo& s) { return s.愛称グレード; }},
    {17, nullptr, [](const typSyaryo& s) { return s.種別; }},
    {18, nullptr, [](const typSyaryo& s) { return s.用途; }},
    {19, nullptr, [](const typSyaryo& s) { return s.使用別; }},
    {20, nullptr, [](const typSyaryo& s) { return s.形状; }},
    {21, nullptr, [](const typSyaryo& s) { return s.車名; }},
    {23, nullptr, [](const typSyaryo& s) { return s.型式; }},
    {28, nullptr, [](const typSyaryo& s) { return s.車台番号; }},
    {29, nullptr, [](const typSyaryo& s) { return s.原動機型式; }},
    {44, nullptr, [](const typSyaryo& s) { return consoles::eraLongDate(s.車検満了日); }},
    {45, nullptr, [](const typSyaryo& s) { return QString::number(s.走行距離); }},
    {49, nullptr, [](const typSyaryo& s) { return QString::number(s.自賠責); }},
    {50, nullptr, [](const typSyaryo& s) { return QString::number(s.重量税); }},
    {57, nullptr, [](const typSyaryo& s) { return s.陸運支局; }},
    {58, nullptr, [](const typSyaryo& s) { return s.数字; }},
    {59, nullptr, [](const typSyaryo& s) { return s.かな; }},
    {60, nullptr, plateNumber},
};

}  // namespace

void HandedRecords::take(qint32 customer, qint32 vehicle) {
    m_customer = customer;
    m_vehicle = vehicle;
    m_taken = storedNow();
}

bool HandedRecords::storedIn(const RecordChanges& changes) const {
    const auto stored = [&changes](RecordKind kind, qint64 key) {
        const auto c = key > 0 ? changes.last(kind, key) : std::nullopt;
        return c && c->what != RecordChange::Deleted;
    };
    return stored(RecordKind::Customer, m_customer) || stored(RecordKind::Vehicle, m_vehicle);
}

QMap<int, QString> HandedRecords::followed() {
    const QMap<int, QString> now = storedNow();
    QMap<int, QString> changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto taken = m_taken.constFind(it.key());
        if (taken != m_taken.cend() && *taken == *it) continue;
        changed.insert(it.key(), *it);
        m_taken.insert(it.key(), *it);
    }
    return changed;
}

QMap<int, QString> HandedRecords::storedNow() const {
    QMap<int, QString> out;
    try {
        if (!g_DB) return out;
        const std::optional<typKokyaku> k = m_customer > 0 ? customers::storedCustomer(*g_DB, m_customer) : std::nullopt;
        const std::optional<typSyaryo> s = m_vehicle > 0 ? storedVehicle(*g_DB, m_vehicle) : std::nullopt;
        for (const StoredColumn& c : kColumns) {
            if (c.ofCustomer && k) out.insert(c.column, trimBlanks(c.ofCustomer(*k)));
            if (c.ofVehicle && s) out.insert(c.column, trimBlanks(c.ofVehicle(*s)));
        }
    } catch (const DbError&) {
        // Read when it is stored next.
    }
    return out;
}

}  // namespace tavro::documents

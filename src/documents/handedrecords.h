#pragma once
// The inspection hand-off Syaken.vsg carries the console's customer and car. A window that shows
// or prints it (the 自賠責 entry, the certificate copies) takes each value the customer or the car
// stores from that stored record, and follows it: another window's store that changes the value
// changes it in the window too (a box the clerk typed over keeps the clerk's value).
#include <QMap>
#include <QString>
#include <QtGlobal>

namespace tavro {
class RecordChanges;
}

namespace tavro::documents {

// The columns of Syaken.vsg that hold a stored value of the customer or the car (names, address,
// telephone, the plate, the car's name and classes, dates, mileage, fees), as the console hands
// them over.
class HandedRecords {
public:
    // The customer and the car the hand-off was written for: what they store now is what it took.
    void take(qint32 customer, qint32 vehicle);
    qint32 customer() const { return m_customer; }
    qint32 vehicle() const { return m_vehicle; }

    // Whether the changes store (not delete) the customer or the car.
    bool storedIn(const RecordChanges& changes) const;

    // The values stored now that differ from those taken or last followed, by column; from now on
    // they count as taken. Nothing when the records cannot be read.
    QMap<int, QString> followed();

private:
    QMap<int, QString> storedNow() const;

    qint32 m_customer = 0;
    qint32 m_vehicle = 0;
    QMap<int, QString> m_taken;
};

}  // namespace tavro::documents

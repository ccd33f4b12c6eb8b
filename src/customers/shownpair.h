#pragma once
// A window that shows two records together, a customer and a car (a slip, the 自賠責 entry, a
// certificate copy), checks the pair whenever another window stores, moves or deletes either of
// them: a car gone to another customer, or deleted, is said in place in the window's notice, and
// what the window prints, logs, hands on or stores for the pair asks first (No the default).
#include <QString>
#include <QtGlobal>

#include <functional>

class QLabel;
class QWidget;

namespace tavro::customers {

class ShownPair {
public:
    // notice: the label that says the pair parted, hidden while the pair holds.
    ShownPair(QWidget* window, QLabel* notice);

    // The customer and the car the window shows together now (0: none); checked at once. (A car
    // not stored yet parts from nothing; once stored, its delete parts the pair.)
    void show(qint32 customer, qint32 vehicle);
    qint32 customer() const { return m_customer; }
    qint32 vehicle() const { return m_vehicle; }

    // A pair the window keeps together though the car went to another customer: a slip stored with
    // the car before it moved (unset: none is).
    std::function<bool(qint32 customer, qint32 vehicle)> keptTogether;

    // The pair against what is stored now: the notice says what parted it, or goes.
    void check();
    // What parted the pair, as the notice says it; empty while it holds.
    QString parted() const { return m_parted; }

    // Before the window prints, logs, hands on or stores for the pair (doing: "印刷します"): the pair
    // is checked against the stored rows again (another program may have moved or deleted the car
    // without a notice this program hears); with the pair parted, whether the clerk does it all the
    // same, asked with what parted it (No the default); true at once while it holds.
    bool mayActOn(const QString& doing);

private:
    QWidget* m_window;
    QLabel* m_notice;
    qint32 m_customer = 0;
    qint32 m_vehicle = 0;
    bool m_carStored = false;  // the car has been stored while shown
    QString m_parted;
};

// A notice line a window shows later (what became of its records) keeps its room, lines high, from
// the start: shown, it moves nothing under the clerk's pointer. A longer text is cut at its room.
void keepRoomFor(QLabel* notice, int lines);

// What a window says of a car stored under another customer now: "車両ID 11 は顧客コード 2　佐藤花子
// の車両になっています。"
QString carMovedText(qint32 vehicle, qint32 owner);

}  // namespace tavro::customers

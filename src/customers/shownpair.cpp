/*
 * Keeps a window's customer and car checked against the stored rows. show records the pair and
 * checks it at once; the listener set up in the constructor checks again when a change names
 * either record; mayActOn checks once more before the window acts and asks when the pair has
 * parted. check writes what parted the pair to m_parted and to the notice label, which keepRoomFor
 * has already sized and hidden. carMovedText names the new owner, falling back to the customer
 * code.
 */
#include "customers/shownpair.h"

#include "customers/kokyaku.h"
#include "platform/database.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"

#include <QLabel>

namespace tavro::customers {

ShownPair::ShownPair(QWidget* window, QLabel* notice) : m_window(window), m_notice(notice) {
    if (m_notice->objectName().isEmpty()) m_notice->setObjectName(QStringLiteral("lblPair"));
    if (m_notice->styleSheet().isEmpty()) m_notice->setStyleSheet(QStringLiteral("color: red;"));
    keepRoomFor(m_notice, 1);
    listenToChanges(m_notice, [this](const RecordChanges& changes) {
        if (changes.names(RecordKind::Vehicle, m_vehicle) || changes.names(RecordKind::Customer, m_customer)) check();
    });
}

void ShownPair::show(qint32 customer, qint32 vehicle) {
    // The flag resets only when the car changes, so showing the same car again still remembers it
    // was stored. A new car must be seen stored before its absence counts as a delete.
    if (vehicle != m_vehicle) m_carStored = false;
    m_customer = customer;
    m_vehicle = vehicle;
    check();
}

void ShownPair::check() {
    QString parted;
    if (m_customer > 0 && m_vehicle > 0) {
        try {
            // With no database the check returns before anything is cleared, so the notice and
            // m_parted keep their last state.
            if (!g_DB) return;
            const std::optional<typSyaryo> car = storedVehicle(*g_DB, m_vehicle);
            // A car not stored yet (a new card) has nothing to part from; one stored when shown
            // and gone now was deleted.
            if (car) m_carStored = true;
            // A car stored under another customer parts the pair; an owner code of 0 or less
            // counts as no owner. keptTogether, when it is set, can keep such a pair.
            if (!car && m_carStored) parted = goneText(RecordKind::Vehicle, m_vehicle);
            else if (car && car->顧客コード > 0 && car->顧客コード != m_customer && !(keptTogether && keptTogether(m_customer, m_vehicle)))
                parted = carMovedText(m_vehicle, car->顧客コード);
        } catch (const DbError&) {
            // A read error also leaves the previous notice and m_parted as they were.
            return;  // checked again at the next change
        }
    }
    // When either id is 0 or less, parted stays empty and the notice hides.
    m_parted = parted;
    m_notice->setText(parted);
    m_notice->setVisible(!parted.isEmpty());
}

bool ShownPair::mayActOn(const QString& doing) {
    check();
    if (m_parted.isEmpty()) return true;
    // For example, doing "印刷します" ends the question with "このまま印刷しますか？".
    return mayActBeyond(m_parted + QStringLiteral("\r\nこのまま%1か？").arg(doing), vbYesNo | vbExclamation, m_window);
}

void keepRoomFor(QLabel* notice, int lines) {
    notice->setWordWrap(true);
    // Its room is kept from the start: the notice shown later moves nothing.
    if (notice->minimumHeight() != notice->maximumHeight()) {
        QSizePolicy keep(QSizePolicy::Ignored, QSizePolicy::Fixed);
        notice->setSizePolicy(keep);
        notice->setFixedHeight(notice->fontMetrics().height() * lines);
    }
    QSizePolicy kept = notice->sizePolicy();
    // Keeping the size while hidden leaves the notice's room in the layout.
    kept.setRetainSizeWhenHidden(true);
    notice->setSizePolicy(kept);
    notice->hide();
}

QString carMovedText(qint32 vehicle, qint32 owner) {
    QString name = QStringLiteral("顧客コード %1").arg(owner);
    try {
        if (g_DB)
            if (const std::optional<QString> stored = storedCustomerName(*g_DB, owner)) name = *stored;
    } catch (const DbError&) {
        // named by its code
    }
    return QStringLiteral("車両ID %1 は%2 の車両になっています。").arg(vehicle).arg(name);
}

}  // namespace tavro::customers

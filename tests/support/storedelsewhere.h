#pragma once
// Another window stores a record while the window under test shows it: the row is written, and
// the change the store names is delivered, as it is when a store elsewhere ends its command.
#include "platform/database.h"
#include "shell/recordchanges.h"

#include <QCoreApplication>
#include <QString>

namespace tavro::test {

// Customer `code` stored elsewhere under a new name and reading.
inline void renameCustomerElsewhere(Database& db, qint32 code, const QString& name, const QString& reading) {
    db.execute(QStringLiteral("UPDATE 顧客マスター SET 顧客名 = ?, カナ呼び名 = ? WHERE 顧客コード = ?"), {name, reading, code});
    deliverAnnouncedChanges();
    QCoreApplication::processEvents();
}

}  // namespace tavro::test

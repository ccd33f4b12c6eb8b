#pragma once
// Used only while the shell's error log writer is not part of the build: appends the same line
// to TavroErr.log in the program folder.
#include <QFile>
#include <QString>
#include <QVariant>

#include "platform/appfolder.h"
#include "platform/clock.h"

inline void pus_SaveLog(const QString& procedure, const QVariant& number, const QVariant& description) {
    auto item = [](const QVariant& v) {
        return v.typeId() == QMetaType::QString ? u'"' + v.toString() + u'"' : v.toString();
    };
    QFile f(tavro::appFile(QString::fromLatin1(tavro::files::ErrLog)));
    if (!f.open(QIODevice::Append)) return;
    const QString line = u'#' + tavro::today().toString(QStringLiteral("yyyy-MM-dd")) +
                         QStringLiteral("#,\":\",\"") + procedure + QStringLiteral("\",\":\",") +
                         item(number) + QStringLiteral(",\":\",") + item(description) +
                         QStringLiteral("\r\n");
    f.write(line.toLocal8Bit());
}

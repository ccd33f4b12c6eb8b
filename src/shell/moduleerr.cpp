/*
 * Writes error lines to the program's error log, either reporting a write failure in a box or only
 * returning it, and hooks the database engine's failure reports into the same log.
 */
#include "shell/moduleerr.h"

#include "platform/appfolder.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/seqfile.h"

bool puf_AppendErrLog(const QString& procedure, const QVariant& number, const QVariant& description) {
    const QString colon = QStringLiteral(":");
    const QString path = tavro::appFile(QString::fromLatin1(tavro::files::ErrLog));
    // A log must be written: a character without a Shift-JIS form is logged as 〓.
    tavro::SeqWriter log(path, tavro::SeqWriter::Mode::Append, tavro::SeqWriter::Unencodable::Replace);
    log.date(tavro::today()).text(colon).text(procedure).text(colon).item(number).text(colon).item(description);
    // An empty path gives false without commit being called, since the && stops at the path test.
    return !path.isEmpty() && log.commit();
}

void pus_SaveLog(const QString& procedure, const QVariant& number, const QVariant& description) {
    if (!puf_AppendErrLog(procedure, number, description))
        tavro::MsgBox(QStringLiteral("MODULE SAVELOG ERR！"), tavro::vbExclamation);
}

void pus_LogDatabaseFailures() {
    tavro::Database::hearFailures([](const tavro::DbError& e) {
        // A failure with no engine detail adds no line.
        if (!e.detail().isEmpty()) puf_AppendErrLog(QStringLiteral("Database"), e.number(), e.detail());
    });
}

#pragma once
// The error log TavroErr.log in the program folder.
#include <QString>
#include <QVariant>

// Appends one line to TavroErr.log (created when missing):
//   #yyyy-mm-dd#,":","procedure",":",number,":","description"
// Number and description are written by their kind (a number bare, a text quoted). When the log
// cannot be written, the box "MODULE SAVELOG ERR！" is the only report and the caller goes on.
void pus_SaveLog(const QString& procedure, const QVariant& number, const QVariant& description);

// The same line without the box: false when the log cannot be written. For callers that have
// already told the user about the failure they log.
bool puf_AppendErrLog(const QString& procedure, const QVariant& number, const QVariant& description);

// From now on every failure the database engine reports (but a database another program holds)
// adds a line "Database" with its number and the engine's own words (DbError::detail): the clerk's
// box gives the reason in Japanese, the log keeps what the engine said.
void pus_LogDatabaseFailures();

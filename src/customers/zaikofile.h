#pragma once
// The sales product's own database Zaiko.mdb in the program folder: its contract slips
// (T_見積契約伝票) and stock tables, read only. Every reader takes a fresh snapshot of the tables
// it needs; the file is never written and never kept open.
#include "platform/dbsnapshot.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

// The named tables of Zaiko.mdb. Nothing when the file cannot be read or lacks one of them:
// error then holds a message for the user.
std::optional<DbSnapshot> readZaiko(const QStringList& tables, QString* error = nullptr);

}  // namespace tavro

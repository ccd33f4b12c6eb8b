#pragma once
// A write another program makes on the shop's database: straight through the engine, past this
// program's database layer, so that no window of this program hears of it.
#include <QString>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace tavro::test {

inline void writeAsAnotherProgram(const QString& file, const QString& statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, &error);
    const QString said = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << said.toStdString();
}

}  // namespace tavro::test

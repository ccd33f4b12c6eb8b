#pragma once
// The shop's database held by another program (a second connection inside a write), while the
// program's own connection counts each statement that finds it held: each time the engine asks
// whether to wait for it, and is told not to, so that a test does not wait out the timeout.
//
//   HeldByAnother held(folder->file("Tavro.mdb"));
//   ... a command ...
//   held.release();
//   EXPECT_EQ(held.waits(), 1);
//
// Reading: the other program only reads, in a transaction of its own. The program's connection
// then reads and writes inside its transaction, and only its commit finds the database held.
#include "platform/database.h"
#include "shell/globals.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <memory>

namespace tavro::test {

class HeldByAnother {
public:
    enum class Kind { Writing, Reading };
    explicit HeldByAnother(const QString& file, Kind kind = Kind::Writing) {
        m_engine = *static_cast<sqlite3* const*>(g_DB->sql().driver()->handle().constData());
        sqlite3_busy_handler(m_engine, [](void* n, int tries) {
            if (tries == 0) ++*static_cast<int*>(n);
            return 0;
        }, &m_waits);
        m_other = Database::open(file);
        if (kind == Kind::Writing) {
            m_other->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        } else {
            m_other->execute(QStringLiteral("BEGIN"));
            m_other->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        }
    }
    ~HeldByAnother() {
        release();
        sqlite3_busy_timeout(m_engine, 3000);
    }
    HeldByAnother(const HeldByAnother&) = delete;
    HeldByAnother& operator=(const HeldByAnother&) = delete;

    // The other program lets the database go.
    void release() {
        if (m_other) m_other->execute(QStringLiteral("ROLLBACK"));
        m_other.reset();
    }
    // How many statements of the program's connection found the database held (the engine's
    // busy timeout each would have waited).
    int waits() const { return m_waits; }

private:
    sqlite3* m_engine = nullptr;
    int m_waits = 0;
    std::unique_ptr<Database> m_other;
};

}  // namespace tavro::test

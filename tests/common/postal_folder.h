#pragma once
// A fresh program folder whose postal tables were filled by setup from the small national file
// of the fixtures (a few cities of 北海道, 東京都, 三重県, 京都府 and 宮崎県).
#include "platform/appfolder.h"
#include "setup/programfolder.h"
#include "support/programfolder_fixture.h"

#include <QString>

namespace tavro::test {

inline QString postalFixture(const char* name) {
    return QStringLiteral(TAVRO_TEST_FIXTURES) + QStringLiteral("/postal/") + QString::fromLatin1(name);
}

// Runs the setup steps of Tavro.mdb again with the national file given to tavro-setup.
inline bool runPostalSetup(Database& db, const QString& file, QStringList* messages) {
    setup::SetupContext ctx;
    ctx.folder = appFolder();
    ctx.options << QStringLiteral("--postal=") + file;
    ctx.log = [messages](const QString& m) { *messages << m; };
    return setup::runSeeds(db, QStringLiteral("Tavro.mdb"), ctx, messages);
}

// The shop's own address in the basic settings (the dialog's default area).
inline void setShopAddress(Database& db, const QString& address) {
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM T_基本設定")).toInt() == 0)
        db.execute(QStringLiteral("INSERT INTO T_基本設定 (住所1) VALUES (?)"), {address});
    else
        db.execute(QStringLiteral("UPDATE T_基本設定 SET 住所1 = ?"), {address});
}

class PostalFolderTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        if (HasFatalFailure()) return;
        QStringList messages;
        ASSERT_TRUE(runPostalSetup(folder->db(), postalFixture("KEN_ALL.CSV"), &messages))
            << messages.join(u'\n').toStdString();
    }
};

}  // namespace tavro::test

/*
 * Adds to the customer table any listed column it lacks, on a separate connection to the file
 * named by files::MirudaDb, with every addition inside one transaction call. On success it sets
 * g_VerUpFlag; any database failure is reported with a warning box and leaves the flag as it was.
 */
#include "shell/module_verup.h"

#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "shell/globals.h"

#include <QStringList>

namespace {

struct UpgradeColumn {
    const char* name;
    const char* type;
};

// In the order they are appended; names and types are fixed here, never taken from outside.
constexpr UpgradeColumn kColumns[] = {
    {"KBN", "INTEGER"},
    {"氏名", "VARCHAR(50)"},
    {"敬称", "VARCHAR(10)"},
    {"住所CD", "VARCHAR(20)"},
    {"メール", "VARCHAR(50)"},
    {"勤務先名", "VARCHAR(50)"},
    {"勤務先住所", "VARCHAR(100)"},
    {"勤務先電話", "VARCHAR(20)"},
    {"請求残高", "INTEGER"},
    {"請求開始日", "INTEGER"},
    {"請求終了日", "INTEGER"},
    {"締め日", "TINYINT"},
    {"請求先氏名", "VARCHAR(50)"},
    {"請求先住所", "VARCHAR(100)"},
    {"請求先電話", "VARCHAR(20)"},
    {"工賃単価", "SMALLINT"},
    {"部品割引率", "DOUBLE"},
    {"紹介者氏名", "VARCHAR(50)"},
    {"受付担当者", "VARCHAR(50)"},
    {"整備担当者", "VARCHAR(50)"},
    {"性別", "VARCHAR(6)"},
    {"誕生日", "VARCHAR(12)"},
    {"MEMO", "TEXT"},
    {"携帯番号", "VARCHAR(20)"},
    {"請求先郵便番号", "VARCHAR(10)"},
};

const QString kTable = QStringLiteral("顧客マスター");

}  // namespace

void pus_顧客VerUP() {
    try {
        // A connection of its own, closed before returning; a missing file is not created.
        auto db = tavro::Database::open(tavro::appFile(QString::fromLatin1(tavro::files::MirudaDb)));
        // A missing table is turned into a DbError, so it is reported the same way as every other
        // failure.
        if (!db->tableExists(kTable))
            throw tavro::DbError(QStringLiteral("テーブル '%1' が見つかりません。").arg(kTable));
        db->transaction([&] {
            QStringList existing;
            // Names are compared without case, so an existing column named memo counts as MEMO and
            // is not added again.
            for (const QString& c : db->columns(kTable)) existing << c.toLower();
            for (const UpgradeColumn& c : kColumns) {
                const QString name = QString::fromUtf8(c.name);
                if (existing.contains(name.toLower())) continue;
                // The names and types come only from kColumns, which is why they are placed into
                // the statement as text.
                db->execute(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN \"%2\" %3")
                                .arg(kTable, name, QString::fromLatin1(c.type)));
            }
        });
    } catch (const tavro::DbError& e) {
        tavro::MsgBox(QStringLiteral("pus_顧客VerUP:顧客マスターを更新できません\r\n") + e.description(),
                      tavro::vbExclamation);
        return;
    }
    // Reached only after every missing column was added; any failure returns before this line.
    g_VerUpFlag = 1;
}

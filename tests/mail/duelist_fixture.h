/*
 * Seeds vehicle and customer rows for the due-list tests, and swaps four window registrations for
 * factories that only record the asked-for name in opened. SetUp registers them after the base
 * setup unless the test is skipped; TearDown clears them before the base teardown. Car and Owner
 * fields feed, in order, the parameters of addCar and addOwner.
 */
#pragma once
// Vehicles and customers for the due lists, and windows opened by name recorded instead of shown.
#include "mail_fixture.h"
#include "shell/globals.h"
#include "shell/windowregistry.h"

#include <QFile>
#include <QVariant>

namespace mail_test {

struct Car {
    QVariant customer;  // 顧客コード (Null: no owner)
    int id = 0;
    QString plate;
    qint32 expiry = 0;
    qint64 jibai = 0, jyuryou = 0;
    qint32 firstReg = 0, regDate = 0;
    QVariant name = QStringLiteral("カローラ"), grade = QStringLiteral("ＧＴ");
};

struct Owner {
    int code = 0;
    QVariant name, postal, address1, address2 = {}, name2 = {}, phone = {}, kana = {};
};

class DueListTest : public MailTest {
protected:
    void SetUp() override {
        MailTest::SetUp();
        if (IsSkipped()) return;
        for (const char* name : kRecorded) {
            tavro::WindowEntry e;
            // Returns a null widget, so nothing is shown; each request appends the name, letting a
            // test check which windows were asked for, and in what order.
            e.instance = [this, name] {
                opened << u(name);
                return static_cast<QWidget*>(nullptr);
            };
            tavro::registerWindow(u(name), e);
        }
    }
    void TearDown() override {
        // Re-registers each name with an empty entry, so the factories capturing this are replaced
        // before the fixture ends.
        for (const char* name : kRecorded) tavro::registerWindow(u(name), {});
        MailTest::TearDown();
    }

    static void addCar(const Car& c) {
        g_DB->execute(u("INSERT INTO 車両マスター (顧客コード, ID, 登録番号, 車検満了日, 自賠責, 重量税, 初年度登録日, "
                        "登録年月日, 車名, 愛称グレード) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {c.customer, c.id, c.plate, c.expiry, c.jibai, c.jyuryou, c.firstReg, c.regDate, c.name, c.grade});
    }
    static void addOwner(const Owner& o) {
        g_DB->execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, 郵便番号, 住所1, 住所2, 氏名, 電話番号, カナ呼び名) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {o.code, o.name, o.postal, o.address1, o.address2, o.name2, o.phone, o.kana});
    }
    // Gives an empty array when the file cannot be opened, so a missing file and an empty one look
    // alike.
    QByteArray fileBytes(const char* name) const {
        QFile f(folder->file(u(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static constexpr const char* kRecorded[] = {"FHAGAKI", "FTACK", "frmPrnHAGAKI裏", "PrintAll"};
    QStringList opened;
};

}  // namespace mail_test

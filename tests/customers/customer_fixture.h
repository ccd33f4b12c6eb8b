/*
 * Fills a fresh program folder's database with ten customers and three vehicles before each
 * customer test. CustomerTest's SetUp runs the base folder setup, then addCustomer for every
 * kCustomers row and addVehicle three times. It then zeroes three customer globals and calls
 * pus_ClearKokyaku. TearDown unloads all forms before the base teardown. count, readFile and
 * codesIn let tests read back query results, files and grid columns.
 */
#pragma once
// A small shop for the customer tests: ten customers (one without a name) and a few vehicles,
// in a fresh program folder.
#include "customers/kokyaku.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "support/programfolder_fixture.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

namespace customers_test {

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

struct Customer {
    int code;
    const char* name;
    const char* name2;
    const char* kana;
    const char* postal;
    const char* addr1;
    const char* addr2;
    const char* tel;
    const char* mobile;
    const char* birthday;  // "" for none
};

// Reading order (カナ呼び名): 8 5 3 4 10 9 6 7 1 2; customer 7 has no name.
inline const Customer kCustomers[] = {
    {1, "山田太郎", "", "ﾔﾏﾀﾞﾀﾛｳ", "123-4567", "東京都港区1-2-3", "ﾊｲﾂ101", "03-1111-2222", "090-1111-2222", "1970/05/10"},
    {2, "（株）山本商会", "山本花子", "ﾔﾏﾓﾄｼｮｳｶｲ", "234-5678", "大阪府大阪市北区2-3", "", "06-2222-3333", "080-2222-3333", "1980/12/01"},
    {3, "加藤一郎", "", "ｶﾄｳｲﾁﾛｳ", "345-6789", "東京都新宿区3-4", "", "03-3333-4444", "090-3333-4444", "1990/05/20"},
    {4, "学田次郎", "", "ｶﾞｸﾀﾞｼﾞﾛｳ", "456-7890", "佐賀県佐賀市4-5", "", "0952-44-5555", "", "1985/07/07"},
    {5, "O'Brien商事", "", "ｵﾌﾞﾗｲｴﾝｼｮｳｼﾞ", "567-8901", "", "", "", "", ""},
    {6, "100%ショップ", "", "ﾋｬｸﾊﾟｰｾﾝﾄｼｮｯﾌﾟ", "678-9012", "福岡県福岡市6-7", "", "", "", ""},
    {7, "", "", "ﾑﾒｲ", "", "", "", "", "", ""},
    {8, "ウィリアムズ", "", "ｳｨﾘｱﾑｽﾞ", "789-0123", "北海道札幌市8-9", "", "", "", "2000/11/30"},
    {9, "1000円ショップ", "", "ｾﾝｴﾝｼｮｯﾌﾟ", "890-1234", "沖縄県那覇市9-10", "", "", "", "2000/01/15"},
    {10, "十番", "", "ｼﾞｭｳﾊﾞﾝ", "901-2345", "京都府京都市10-11", "", "", "", ""},
};

inline void addCustomer(tavro::Database& db, const Customer& c) {
    QString birthday = u(c.birthday);
    // The slashes are dropped for the number, so "1970/05/10" becomes 19700510; an empty birthday
    // stores null in both birthday columns.
    QVariant number = birthday.isEmpty() ? QVariant() : QVariant(QString(birthday).remove(u'/').toLongLong());
    // The closing day comes from the code: c.code % 3 == 0 gives 20 (codes 3, 6 and 9), and every
    // other code gives 31.
    db.execute(u("INSERT INTO 顧客マスター (顧客コード, KBN, 顧客名, 氏名, カナ呼び名, 郵便番号, 住所1, 住所2, 電話番号, "
                 "携帯番号, 誕生日, 生年月日, 締め日) VALUES (?,0,?,?,?,?,?,?,?,?,?,?,?)"),
               {c.code, u(c.name), u(c.name2), u(c.kana), u(c.postal), u(c.addr1), u(c.addr2), u(c.tel), u(c.mobile),
                birthday.isEmpty() ? QVariant() : QVariant(birthday), number, c.code % 3 == 0 ? 20 : 31});
}

// Every vehicle gets the same car name and engine size. Expiry and first registration are numbers
// such as 20030405, or 0 for none, as for vehicle 12.
inline void addVehicle(tavro::Database& db, int id, int code, int number, qint64 expiry, qint64 first, const char* plate) {
    db.execute(u("INSERT INTO 車両マスター (ID, 顧客コード, 車両番号, 車検満了日, 初年度登録日, 登録番号, 車名, 排気量) "
                 "VALUES (?,?,?,?,?,?,?,?)"),
               {id, code, number, expiry, first, u(plate), u(" ﾄﾖﾀ "), 1500});
}

// Codes in a column of a grid-like list, rows 1 to the end.
template <class G>
QVector<int> codesIn(const G& grid, int col) {
    QVector<int> codes;
    // Row 0 is skipped. A cell whose text is not a number reads as 0 through toInt.
    for (int r = 1; r < grid.rows(); ++r) codes << grid.textMatrix(r, col).toInt();
    return codes;
}

class CustomerTest : public tavro::test::ProgramFolderTest {
protected:
    void SetUp() override {
        // This must come first, because folder->db() is only usable after the base SetUp.
        ProgramFolderTest::SetUp();
        for (const Customer& c : kCustomers) addCustomer(folder->db(), c);
        // Customer 1: two vehicles (the lower plate number first); customer 2: one.
        addVehicle(folder->db(), 11, 1, 5678, 20030405, 19990600, "品川500あ5678");
        addVehicle(folder->db(), 12, 1, 1234, 0, 0, "品川300い1234");
        addVehicle(folder->db(), 21, 2, 9999, 20190501, 20190400, "なにわ500う9999");
        // Zeroed so that a selection left by an earlier test cannot carry over into this one.
        g_KokyakuCode = g_SyaryoID = g_PickCode = 0;
        pus_ClearKokyaku();
    }
    void TearDown() override {
        // Forms are unloaded while the folder still exists; the base teardown comes after.
        tavro::unloadAllForms();
        ProgramFolderTest::TearDown();
    }

    // Binds fill the ? placeholders in order, and the scalar result is read as an int.
    int count(const char* sql, const QVariantList& binds = {}) {
        return folder->db().scalar(u(sql), binds).toInt();
    }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as an empty array, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace customers_test

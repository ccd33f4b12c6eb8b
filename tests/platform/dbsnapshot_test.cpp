/*
 * Tests readDbSnapshot, which reads the tables of a Jet 3, Jet 4 or SQLite database file into an
 * in-memory snapshot. The snapshot is queried by table name, then through each table's columns,
 * rows, value and findRow. Fixtures are opened in place only when the test checks by SHA-256
 * digest that the bytes are unchanged; damaged inputs are built by copyOf in a temporary folder.
 * Refused files must return no snapshot and must fill the error string.
 */
#include "platform/dbsnapshot.h"

#include "platform/database.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using tavro::DbSnapshot;
using tavro::readDbSnapshot;

namespace {

// TAVRO_TEST_FIXTURES is a string literal from the build, so it joins the "/jet/" literal at
// compile time.
QString jetFile(const char* name) { return QStringLiteral(TAVRO_TEST_FIXTURES "/jet/") + QString::fromUtf8(name); }

QDateTime utc(int y, int m, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi), QTimeZone::utc());
}

QByteArray digest(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives an empty array rather than a hash.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A copy of a fixture in a temporary folder, cut or overwritten as a test needs.
QString copyOf(const QTemporaryDir& dir, const char* name, qint64 keepBytes = -1, qint64 clobberAt = -1) {
    // The copy keeps the fixture's own name, so a later copy of the same fixture in the same
    // folder overwrites the earlier one.
    const QString out = dir.filePath(QString::fromUtf8(name));
    QFile in(jetFile(name));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    // Truncation runs before the overwrite, so clobberAt counts within the bytes that were kept.
    if (keepBytes >= 0) bytes.truncate(keepBytes);
    // This writes 16 'X' bytes over the data starting at clobberAt; with clobberAt 0 the file's
    // first 16 bytes are replaced.
    if (clobberAt >= 0) bytes.replace(clobberAt, 16, QByteArray(16, 'X'));
    QFile f(out);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return out;
}

TEST(DbSnapshot, Jet3FileListsItsTablesAndReadsTextsNumbersDatesAndNulls) {
    const QString path = jetFile("nwind.mdb");
    const QByteArray before = digest(path);
    QString error;
    // The sample is a western file: its texts are in code page 1252.
    auto snap = readDbSnapshot(path, {}, &error, "CP1252");
    ASSERT_TRUE(snap) << error.toStdString();
    EXPECT_EQ(snap->format(), DbSnapshot::Jet3);
    EXPECT_EQ(snap->tableNames(), (QStringList{"Order Details", "Orders", "Products", "Shippers", "Categories",
                                               "Customers", "Employees", "Suppliers", "Umsätze"}));
    // Every table is read whole.
    for (const QString& name : snap->tableNames()) EXPECT_NE(snap->table(name), nullptr) << name.toStdString();
    EXPECT_EQ(snap->table("Orders")->rows.size(), 830);

    const auto* shippers = snap->table("Shippers");
    ASSERT_NE(shippers, nullptr);
    EXPECT_EQ(shippers->columns, (QStringList{"ShipperID", "CompanyName", "Phone"}));
    ASSERT_EQ(shippers->rows.size(), 3);
    EXPECT_EQ(shippers->rows[0], (QVariantList{1, "Speedy Express", "(503) 555-9831"}));
    // findRow gives the 0-based index of the first matching row, or -1 when no row matches.
    EXPECT_EQ(shippers->findRow("ShipperID", 3), 2);
    EXPECT_EQ(shippers->findRow("ShipperID", 9), -1);

    const auto* customers = snap->table("Customers");
    ASSERT_NE(customers, nullptr);
    int row = -1;
    for (int r = 0; r < customers->rows.size(); ++r)
        if (customers->value(r, "CustomerID") == QVariant("ANTON")) row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(customers->value(row, "CompanyName").toString(), QStringLiteral("Antonio Moreno Taquería"));
    EXPECT_EQ(customers->value(row, "City").toString(), QStringLiteral("México D.F."));
    EXPECT_TRUE(customers->value(row, "Region").isNull());  // Null stays Null
    EXPECT_TRUE(customers->value(row, "Fax").isNull());
    EXPECT_EQ(customers->value(row, "Phone").toString(), QStringLiteral("(5) 555-3932"));

    // Money keeps its exact decimal text; a Yes/No is -1 or 0.
    const auto* products = snap->table("Products");
    EXPECT_EQ(products->value(products->findRow("ProductID", 1), "UnitPrice").toString(), QStringLiteral("18.0000"));
    EXPECT_EQ(products->value(products->findRow("ProductID", 1), "Discontinued"), QVariant(0));
    EXPECT_EQ(products->value(products->findRow("ProductID", 5), "Discontinued"), QVariant(-1));

    const auto* employees = snap->table("Employees");
    ASSERT_NE(employees, nullptr);
    const int nancy = employees->findRow("EmployeeID", 1);
    ASSERT_GE(nancy, 0);
    EXPECT_EQ(employees->value(nancy, "LastName").toString(), QStringLiteral("Davolio"));
    EXPECT_EQ(employees->value(nancy, "BirthDate").toDateTime(), utc(1948, 12, 8));
    EXPECT_TRUE(employees->value(nancy, "Notes").toString().startsWith(QStringLiteral("Education includes")));

    // Comparing the digests proves the read left the fixture byte for byte as it was.
    EXPECT_EQ(digest(path), before) << "the file was changed";
}

TEST(DbSnapshot, Jet3TextsAreReadInTheGivenCodePage) {
    // By default a Jet 3 file is taken as the other program's CP932: plain ASCII reads the same,
    // a western letter does not.
    auto snap = readDbSnapshot(jetFile("nwind.mdb"), {"Shippers"});
    ASSERT_TRUE(snap);
    // Only the tables asked for are read.
    EXPECT_EQ(snap->table("Customers"), nullptr);  // only the tables asked for are read
    EXPECT_EQ(snap->table("Shippers")->rows[1][1].toString(), QStringLiteral("United Package"));
    // All nine table names are still listed. Without CP1252 the name with the umlaut decodes to
    // other characters, so it does not match.
    EXPECT_EQ(snap->tableNames().size(), 9);
    EXPECT_FALSE(snap->tableNames().contains(QStringLiteral("Umsätze")));
}

TEST(DbSnapshot, Jet4FileReadsDatesTimesAndLongTexts) {
    QString error;
    auto snap = readDbSnapshot(jetFile("DateTestDatabase.mdb"), {}, &error);
    ASSERT_TRUE(snap) << error.toStdString();
    EXPECT_EQ(snap->format(), DbSnapshot::Jet4);
    EXPECT_EQ(snap->tableNames(), QStringList{"DateTest"});
    const auto* t = snap->table("DateTest");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns, (QStringList{"IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol", "ShortTextCol"}));
    ASSERT_EQ(t->rows.size(), 6);
    struct Case {
        int id;
        QDateTime dateTime;
        QString longText;
    };
    const Case cases[] = {
        {1, utc(2021, 12, 2), "Hello"},
        {2, utc(9999, 1, 1), "Year 9999"},               // far future
        {3, utc(1898, 1, 1), "Pre-1900 years"},          // a negative day count
        {4, utc(632, 1, 1), "Pre-1000 years"},
        {6, utc(2021, 12, 2), "New line\r\nin field"},   // a line break kept in a long text
    };
    for (const Case& c : cases) {
        const int r = t->findRow("IDCol", c.id);
        ASSERT_GE(r, 0) << c.id;
        EXPECT_EQ(t->value(r, "DateTimeCol").toDateTime(), c.dateTime) << c.id;
        EXPECT_EQ(t->value(r, "LongTextCol").toString(), c.longText) << c.id;
    }
}

TEST(DbSnapshot, DamagedOrForeignFileIsRefusedWithAMessage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qint64 size = QFileInfo(jetFile("nwind.mdb")).size();
    struct Case {
        const char* what;
        QString path;
        const char* says;
    };
    QFile text(dir.filePath("note.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database\r\n");
    text.close();
    // The first three cases must give the same unrecognised-format message; a path that does not
    // exist gives the not-found message instead.
    const Case cases[] = {
        {"cut mid-page", copyOf(dir, "nwind.mdb", 1500000), "認識できないデータベース形式"},
        {"header overwritten", copyOf(dir, "DateTestDatabase.mdb", -1, 0), "認識できないデータベース形式"},
        {"a text file", dir.filePath("note.mdb"), "認識できないデータベース形式"},
        {"missing", dir.filePath("none.mdb"), "見つかりません"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(readDbSnapshot(c.path, {}, &error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.what << ": " << error.toStdString();
    }
    // Cut at a page boundary: the file looks whole, but its tables lose rows. Nothing half-read
    // is handed out.
    QString error;
    // Integer division rounds the halved size down to a multiple of 2048. For example, a size of
    // 1,000,000 gives 500,000 / 2048 = 244, and 244 × 2048 = 499,712 bytes kept.
    const QString cut = copyOf(dir, "nwind.mdb", (size / 2) / 2048 * 2048);
    // CP1252 is passed here so that the failure comes from the lost rows and not from the code
    // page.
    EXPECT_FALSE(readDbSnapshot(cut, {}, &error, "CP1252"));
    EXPECT_FALSE(error.isEmpty());
}

TEST(DbSnapshot, SqliteFileIsReadDirectlyAndLeftUnchanged) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Zaiko.mdb");
    {
        auto db = tavro::Database::open(path, false, true);
        db->execute("CREATE TABLE T_在庫情報 (車両番号 INTEGER, 内容 TEXT)");
        db->execute("CREATE TABLE 空 (a INTEGER)");
        // The second row stores NULL in 内容, which must come back as a null QVariant.
        db->execute("INSERT INTO T_在庫情報 VALUES (7, 'ﾀｲﾔ 195/65R15'), (8, NULL)");
    }
    const QByteArray before = digest(path);
    auto snap = readDbSnapshot(path);
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->format(), DbSnapshot::SQLite);
    // The names are expected in the order the tables were created, and the empty table 空 still
    // counts.
    EXPECT_EQ(snap->tableNames(), (QStringList{"T_在庫情報", "空"}));
    const auto* t = snap->table("T_在庫情報");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns, (QStringList{"車両番号", "内容"}));
    ASSERT_EQ(t->rows.size(), 2);
    EXPECT_EQ(t->value(0, "内容").toString(), QStringLiteral("ﾀｲﾔ 195/65R15"));
    EXPECT_TRUE(t->value(1, "内容").isNull());
    EXPECT_EQ(t->findRow("車両番号", 8), 1);
    ASSERT_NE(snap->table("空"), nullptr);
    EXPECT_EQ(snap->table("空")->columns, QStringList{"a"});
    EXPECT_EQ(digest(path), before);
    // The folder must hold only the database itself, showing that reading it created no side file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Zaiko.mdb"});  // no journal left behind
}

}  // namespace

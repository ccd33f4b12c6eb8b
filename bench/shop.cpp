// The generated shop of tavro-bench (see shop.h).
#include "shop.h"

#include "platform/database.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <random>

namespace bench {

namespace {

// Both generators seed their own std::mt19937 from this value, with fillSlips adding 1, so the
// same n always gives the same data. Adding, removing or reordering any pick call shifts every
// value drawn after it.
constexpr unsigned kSeed = 20260401;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

struct Name {
    const char* kanji;
    const char* kana;  // half-width
};

constexpr Name kFamily[] = {
    {"佐藤", "ｻﾄｳ"},   {"鈴木", "ｽｽﾞｷ"},   {"高橋", "ﾀｶﾊｼ"},   {"田中", "ﾀﾅｶ"},   {"伊藤", "ｲﾄｳ"},
    {"渡辺", "ﾜﾀﾅﾍﾞ"}, {"山本", "ﾔﾏﾓﾄ"},   {"中村", "ﾅｶﾑﾗ"},   {"小林", "ｺﾊﾞﾔｼ"}, {"加藤", "ｶﾄｳ"},
    {"吉田", "ﾖｼﾀﾞ"},  {"山田", "ﾔﾏﾀﾞ"},   {"佐々木", "ｻｻｷ"},  {"山口", "ﾔﾏｸﾞﾁ"}, {"松本", "ﾏﾂﾓﾄ"},
    {"井上", "ｲﾉｳｴ"},  {"木村", "ｷﾑﾗ"},    {"林", "ﾊﾔｼ"},      {"斎藤", "ｻｲﾄｳ"},  {"清水", "ｼﾐｽﾞ"},
    {"山崎", "ﾔﾏｻﾞｷ"}, {"森", "ﾓﾘ"},       {"池田", "ｲｹﾀﾞ"},   {"橋本", "ﾊｼﾓﾄ"},  {"阿部", "ｱﾍﾞ"},
    {"石川", "ｲｼｶﾜ"},  {"山下", "ﾔﾏｼﾀ"},   {"中島", "ﾅｶｼﾞﾏ"},  {"石井", "ｲｼｲ"},   {"小川", "ｵｶﾞﾜ"},
    {"前田", "ﾏｴﾀﾞ"},  {"岡田", "ｵｶﾀﾞ"},   {"長谷川", "ﾊｾｶﾞﾜ"}, {"藤田", "ﾌｼﾞﾀ"}, {"後藤", "ｺﾞﾄｳ"},
    {"近藤", "ｺﾝﾄﾞｳ"}, {"村上", "ﾑﾗｶﾐ"},   {"遠藤", "ｴﾝﾄﾞｳ"},  {"青木", "ｱｵｷ"},   {"坂本", "ｻｶﾓﾄ"},
    {"斉藤", "ｻｲﾄｳ"},  {"福田", "ﾌｸﾀﾞ"},   {"太田", "ｵｵﾀ"},    {"西村", "ﾆｼﾑﾗ"},  {"藤井", "ﾌｼﾞｲ"},
    {"金子", "ｶﾈｺ"},   {"岡本", "ｵｶﾓﾄ"},   {"藤原", "ﾌｼﾞﾜﾗ"},  {"三浦", "ﾐｳﾗ"},   {"中野", "ﾅｶﾉ"},
    {"原田", "ﾊﾗﾀﾞ"},  {"松田", "ﾏﾂﾀﾞ"},   {"竹内", "ﾀｹｳﾁ"},   {"上田", "ｳｴﾀﾞ"},  {"安藤", "ｱﾝﾄﾞｳ"},
    {"秋山", "ｱｷﾔﾏ"},  {"浅野", "ｱｻﾉ"},    {"和田", "ﾜﾀﾞ"},    {"野口", "ﾉｸﾞﾁ"},  {"横山", "ﾖｺﾔﾏ"},
};

constexpr Name kGiven[] = {
    {"太郎", "ﾀﾛｳ"},   {"一郎", "ｲﾁﾛｳ"},   {"健一", "ｹﾝｲﾁ"},   {"大輔", "ﾀﾞｲｽｹ"}, {"翔太", "ｼｮｳﾀ"},
    {"誠", "ﾏｺﾄ"},     {"浩", "ﾋﾛｼ"},      {"修", "ｵｻﾑ"},      {"隆", "ﾀｶｼ"},     {"和也", "ｶｽﾞﾔ"},
    {"花子", "ﾊﾅｺ"},   {"恵子", "ｹｲｺ"},    {"美咲", "ﾐｻｷ"},    {"陽子", "ﾖｳｺ"},   {"裕子", "ﾕｳｺ"},
    {"直樹", "ﾅｵｷ"},   {"拓也", "ﾀｸﾔ"},    {"真由美", "ﾏﾕﾐ"},  {"明美", "ｱｹﾐ"},   {"聡", "ｻﾄｼ"},
    {"剛", "ﾂﾖｼ"},     {"学", "ﾏﾅﾌﾞ"},     {"智子", "ﾄﾓｺ"},    {"久美子", "ｸﾐｺ"}, {"健太", "ｹﾝﾀ"},
};

constexpr Name kTrades[] = {
    {"建設", "ｹﾝｾﾂ"}, {"運輸", "ｳﾝﾕ"}, {"商事", "ｼｮｳｼﾞ"}, {"工業", "ｺｳｷﾞｮｳ"}, {"物産", "ﾌﾞｯｻﾝ"}, {"電機", "ﾃﾞﾝｷ"},
};

constexpr const char* kMakers[] = {"ﾄﾖﾀ", "ﾆｯｻﾝ", "ﾎﾝﾀﾞ", "ﾏﾂﾀﾞ", "ｽﾊﾞﾙ", "ｽｽﾞｷ", "ﾀﾞｲﾊﾂ", "ﾐﾂﾋﾞｼ"};
constexpr const char* kModels[] = {"ﾌﾟﾘｳｽ", "ﾉｰﾄ", "ﾌｨｯﾄ", "ﾃﾞﾐｵ", "ｲﾝﾌﾟﾚｯｻ", "ﾜｺﾞﾝR", "ﾀﾝﾄ", "ﾃﾞﾘｶ", "ｱｸｱ", "ｾﾚﾅ"};
constexpr const char* kOffices[] = {"品川", "練馬", "足立", "多摩", "横浜", "相模", "大宮", "千葉", "名古屋", "なにわ"};

// A generated postal table: every prefecture of the list, a dozen cities each and forty towns
// a city, with half-width readings, stored as tavro-setup stores the national data.
}  // namespace

// Builds 480 rows per prefecture: 12 cities, each with the 20 towns twice. The second pass adds a
// suffix to the town and its reading, so the 40 towns of a city differ.
std::vector<tavro::setup::postal::Row> postalRows() {
    static const char* cities[] = {"中央市", "北市", "南市", "東市", "西市", "青葉区", "緑区", "港区", "栄町", "桜市", "若葉市", "旭市"};
    static const Name towns[] = {
        {"本町", "ﾎﾝﾁｮｳ"},   {"元町", "ﾓﾄﾏﾁ"},   {"栄", "ｻｶｴ"},       {"旭町", "ｱｻﾋﾏﾁ"},   {"新町", "ｼﾝﾏﾁ"},
        {"緑町", "ﾐﾄﾞﾘﾁｮｳ"}, {"若松町", "ﾜｶﾏﾂﾁｮｳ"}, {"朝日", "ｱｻﾋ"},    {"昭和町", "ｼｮｳﾜﾁｮｳ"}, {"東町", "ﾋｶﾞｼﾏﾁ"},
        {"西町", "ﾆｼﾏﾁ"},    {"南町", "ﾐﾅﾐﾏﾁ"},   {"北町", "ｷﾀﾏﾁ"},    {"中町", "ﾅｶﾏﾁ"},    {"宮下", "ﾐﾔｼﾀ"},
        {"大通", "ｵｵﾄﾞｵﾘ"},  {"駅前", "ｴｷﾏｴ"},    {"松原", "ﾏﾂﾊﾞﾗ"},  {"桜台", "ｻｸﾗﾀﾞｲ"},  {"日の出", "ﾋﾉﾃﾞ"},
    };
    std::vector<tavro::setup::postal::Row> rows;
    const QStringList prefectures = tavro::setup::postal::prefectureNames();
    int p = 0;
    for (const QString& prefecture : prefectures) {
        ++p;
        int c = 0;
        for (const char* city : cities) {
            ++c;
            int t = 0;
            for (int block = 0; block < 2; ++block)
                for (const Name& town : towns) {
                    ++t;
                    tavro::setup::postal::Row r;
                    // For prefecture 13 and city 2, the local code is "13020" and codes run from
                    // "1302001" to "1302040". oldCode is the first five characters of code. Since
                    // t stays below 100, this equals localCode for every row, including c = 10, 11
                    // and 12.
                    r.localCode = QStringLiteral("%1%2").arg(p, 2, 10, QChar(u'0')).arg(c * 10, 3, 10, QChar(u'0'));
                    r.code = QStringLiteral("%1%2%3").arg(p, 2, 10, QChar(u'0')).arg(c, 2, 10, QChar(u'0')).arg(t, 3, 10, QChar(u'0'));
                    r.oldCode = r.code.left(5);
                    r.prefecture = prefecture;
                    r.city = u(city);
                    r.town = u(town.kanji) + (block ? u("二丁目") : QString());
                    r.townKana = u(town.kana) + (block ? u("2ﾁｮｳﾒ") : QString());
                    rows.push_back(r);
                }
        }
    }
    return rows;
}

// Reads every address in D_YUBIN, so the postal table must be filled first and hold at least one
// row, because pick draws an index below its size. Then it writes customers 1 to n and their
// vehicles inside one transaction.
void fillCustomers(tavro::Database& db, int n, Shop& shop) {
    std::vector<Address>& addresses = shop.addresses;
    {
        tavro::Cursor cur = db.cursor(QStringLiteral("SELECT 新郵便, 県, 市, 町村 FROM D_YUBIN ORDER BY rowid"));
        while (cur.next()) addresses.push_back({cur.text(0), cur.text(1) + cur.text(2) + cur.text(3)});
    }
    std::mt19937 rnd(kSeed);
    // Returns a value from 0 to size - 1, so size must be above zero.
    auto pick = [&rnd](int size) { return static_cast<int>(rnd() % static_cast<unsigned>(size)); };
    QSqlQuery customer(db.sql()), vehicle(db.sql());
    customer.prepare(QStringLiteral(
        "INSERT INTO 顧客マスター (顧客コード, KBN, 顧客名, 氏名, カナ呼び名, 電話番号, 携帯番号, 郵便番号, 住所1, "
        "住所2, 誕生日, 締め日, メール) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    vehicle.prepare(QStringLiteral(
        "INSERT INTO 車両マスター (ID, 顧客コード, 車両番号, 登録番号, 車名, 愛称グレード, 車両登録番号, 排気量, ミッション, "
        "ドア数, 色, 初年度登録日, 車検満了日) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int vehicleId = 0;
    db.transaction([&] {
        for (int code = 1; code <= n; ++code) {
            const Name& family = kFamily[pick(std::size(kFamily))];
            const Name& given = kGiven[pick(std::size(kGiven))];
            // About one customer in ten is a company. Its name joins the family name with a trade
            // and a prefix, the person goes into 氏名, and the reading leaves out the given name.
            const bool company = pick(10) == 0;
            QString name, kana, person;
            if (company) {
                const Name& trade = kTrades[pick(std::size(kTrades))];
                name = u("（株）") + u(family.kanji) + u(trade.kanji);
                kana = u(family.kana) + u(trade.kana);
                person = u(family.kanji) + u("　") + u(given.kanji);
            } else {
                name = u(family.kanji) + u("　") + u(given.kanji);
                kana = u(family.kana) + u(" ") + u(given.kana);
            }
            const Address& a = addresses[static_cast<size_t>(pick(static_cast<int>(addresses.size())))];
            // The thirteen values follow the thirteen columns. A braced list evaluates left to
            // right, so the picks inside it are drawn in a fixed order. The postcode is split
            // after three digits ("0101001" becomes "010-1001"), and days stop at 28 so every
            // month gives a real date.
            const QVariantList values{code,
                                      company ? 1 : 0,
                                      name,
                                      person,
                                      kana,
                                      QStringLiteral("0%1-%2-%3").arg(3 + pick(6)).arg(1000 + pick(9000)).arg(1000 + pick(9000)),
                                      pick(2) ? QStringLiteral("090-%1-%2").arg(1000 + pick(9000)).arg(1000 + pick(9000)) : QString(),
                                      a.code.left(3) + u'-' + a.code.mid(3),
                                      a.text + QStringLiteral("%1-%2").arg(1 + pick(9)).arg(1 + pick(30)),
                                      pick(4) == 0 ? u("ハイツ") + QString::number(101 + pick(300)) : QString(),
                                      QStringLiteral("%1/%2/%3").arg(1940 + pick(65)).arg(1 + pick(12), 2, 10, QChar(u'0')).arg(1 + pick(28), 2, 10, QChar(u'0')),
                                      company ? 20 : 0,
                                      pick(3) == 0 ? QStringLiteral("user%1@example.jp").arg(code) : QString()};
            for (int i = 0; i < values.size(); ++i) customer.bindValue(i, values[i]);
            if (!customer.exec()) throw tavro::DbError(customer.lastError().text());

            // r of 0–2 gives no vehicle, 3–9 one, 10–16 two and 17–19 three, so the mean is (7 +
            // 14 + 9) / 20 = 1.5.
            const int r = pick(20);
            const int vehicles = r < 3 ? 0 : r < 10 ? 1 : r < 17 ? 2 : 3;  // 1.5 on average
            for (int k = 1; k <= vehicles; ++k) {
                // 初年度登録日 is stored as yyyymm00 (the day drawn is dropped).
                const qint64 first = ((1995 + pick(28)) * 10000LL + (1 + pick(12)) * 100 + 1 + pick(28)) / 100 * 100;
                // Vehicle ids count up from 1 across all customers in push order, so
                // shop.vehicles[i].id is i + 1, which fillSlips relies on. 排気量 runs from 660 to
                // 3560 in steps of 100.
                const QVariantList v{++vehicleId,
                                     code,
                                     k,
                                     u(kOffices[pick(std::size(kOffices))]) + QStringLiteral("%1あ%2").arg(300 + pick(300)).arg(1000 + pick(9000)),
                                     u(kMakers[pick(std::size(kMakers))]),
                                     u(kModels[pick(std::size(kModels))]),
                                     QStringLiteral("G"),
                                     660 + pick(30) * 100,
                                     pick(2),
                                     2 + pick(4),
                                     pick(10),
                                     first,
                                     (2026 + pick(3)) * 10000LL + (1 + pick(12)) * 100 + 1 + pick(28)};
                for (int i = 0; i < v.size(); ++i) vehicle.bindValue(i, v[i]);
                if (!vehicle.exec()) throw tavro::DbError(vehicle.lastError().text());
                shop.vehicles.push_back({vehicleId, code});
            }
        }
    });
    // Releases both prepared queries once the transaction is over.
    customer.finish();
    vehicle.finish();
}


// ---- slips, lines and payments ----

namespace {

constexpr const char* kWorks[] = {"車検", "法定点検", "一般整備", "鈑金塗装"};
constexpr const char* kStaff[] = {"山田", "佐藤", "鈴木", "高橋", "田中"};
constexpr const char* kLabour[] = {"車検整備基本料", "ブレーキ調整", "エンジンオイル交換工賃", "タイヤ交換工賃",
                                   "下回り洗浄", "バッテリー交換工賃", "ワイパー交換工賃", "エアコン点検",
                                   "灯火類点検調整", "足回り点検"};
constexpr const char* kParts[] = {"エンジンオイル", "オイルエレメント", "ブレーキフルード", "ワイパーゴム",
                                  "バッテリー", "ＬＬＣ", "エアエレメント", "ブレーキパッド", "スパークプラグ",
                                  "ファンベルト"};

// The Qt SQLite driver's handle is a QVariant holding a sqlite3*, and constData points at that
// pointer. Statements prepared on it use the connection behind db.sql().
sqlite3* handleOf(tavro::Database& db) {
    const QVariant h = db.sql().driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

// One prepared INSERT, bound by position and run once per row.
class Insert {
public:
    // A statement that fails to prepare throws with SQLite's message.
    Insert(sqlite3* db, const char* sql) : m_db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) fail();
    }
    ~Insert() { sqlite3_finalize(m_stmt); }
    // Each bind moves to the next parameter, counted from 1. Binds must therefore follow the
    // placeholder order and fill every placeholder before run.
    Insert& operator()(qint64 v) {
        sqlite3_bind_int64(m_stmt, ++m_at, v);
        return *this;
    }
    Insert& operator()(double v) {
        sqlite3_bind_double(m_stmt, ++m_at, v);
        return *this;
    }
    // Without this overload, an int argument would be ambiguous between the qint64 and double
    // overloads. It binds as a 64-bit integer.
    Insert& operator()(int v) { return (*this)(qint64(v)); }
    Insert& operator()(const char* utf8) {
        // SQLITE_TRANSIENT makes SQLite copy the text when it is bound.
        sqlite3_bind_text(m_stmt, ++m_at, utf8, -1, SQLITE_TRANSIENT);
        return *this;
    }
    Insert& null() {
        sqlite3_bind_null(m_stmt, ++m_at);
        return *this;
    }
    // A step that does not end in SQLITE_DONE throws. Otherwise the statement is reset and its
    // bindings cleared, so the next row starts again at the first parameter.
    void run() {
        if (sqlite3_step(m_stmt) != SQLITE_DONE) fail();
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_at = 0;
    }

private:
    [[noreturn]] void fail() { throw tavro::DbError(QString::fromUtf8(sqlite3_errmsg(m_db))); }
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_at = 0;
};

// Packs a date into the integer yyyymmdd.
int ymd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

}  // namespace

// Needs the vehicles from fillCustomers, and with none it writes nothing. It writes 4 n slips with
// their lines and then n payments in one transaction, and keeps the counts in shop.
void fillSlips(tavro::Database& db, int n, Shop& shop) {
    if (shop.vehicles.empty()) return;
    std::mt19937 rnd(kSeed + 1);
    auto pick = [&rnd](int size) { return static_cast<int>(rnd() % static_cast<unsigned>(size)); };

    // The large customer: the first from the middle of the list with two vehicles or more.
    std::vector<int> largeCars;
    // A customer's vehicles sit next to each other, so the scan keeps the current run. A vehicle
    // of a new customer from n/2 on restarts the list, one of the same customer is added, and the
    // scan stops at two. If no such customer has two vehicles, the last single vehicle scanned
    // stays.
    for (size_t i = 0; i < shop.vehicles.size() && largeCars.size() < 2; ++i) {
        const Vehicle& v = shop.vehicles[i];
        if (v.customer < n / 2) continue;
        if (largeCars.empty() || v.customer != shop.largeCustomer) {
            largeCars = {v.id};
            shop.largeCustomer = v.customer;
        } else {
            largeCars.push_back(v.id);
        }
    }
    // Only when no vehicle belongs to a customer from n/2 on does the first vehicle become the
    // large one.
    if (largeCars.empty()) {
        largeCars = {shop.vehicles.front().id};
        shop.largeCustomer = shop.vehicles.front().customer;
    }
    shop.largeVehicle = largeCars.front();

    const int slips = 4 * n;
    // At n = 50,000, largeSlips is 500 and every is 200,000 / 500 = 400, so slips 400, 800, …
    // 200,000 are large. At n = 200, largeSlips is clamped up to 5 and every is 800 / 5 = 160.
    const int largeSlips = std::clamp(n / 100, 5, 500);
    const int every = std::max(1, slips / largeSlips);
    const QDate first(2015, 1, 1);
    const int days = static_cast<int>(first.daysTo(QDate(2026, 3, 31)));

    sqlite3* raw = handleOf(db);
    db.transaction([&] {
        Insert slip(raw,
                    "INSERT INTO 請求合計マスター (伝票番号, 車両コード, 日付, 顧客コード, 諸費用計, 工賃計, 部品計, 請求小計, "
                    "請求消費税, 請求合計, 作業名, 担当名, 作業担当名, 作業CD, 担当CD, 作業担当CD, 走行距離, 入庫日, "
                    "請求発行済フラグ, 伝票区分) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Insert line(raw,
                    "INSERT INTO 請求明細マスター (伝票番号, 日付, 顧客コード, 作業CD, 作業名, 車両CD, 明細行, 工賃名, "
                    "工賃課税フラグ, 工賃, 部品数量, 部品単価, 部品金額, 部品名, 部品課税フラグ, 消費税額, 合計金額) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        int large = 0;
        for (int number = 1; number <= slips; ++number) {
            // Dates rise evenly with the slip number across the range, plus 0–2 days of jitter.
            // 入庫日 below uses the same spread without the jitter.
            const int date = ymd(first.addDays(static_cast<qint64>(number - 1) * days / slips + pick(3)));
            Vehicle car;
            int lines = 0;
            bool invoiced = false;
            if (number % every == 0 && large < largeSlips) {
                // Large slips 0, 5, 10, … go on the large vehicle with 20 lines each, which is 100
                // slips and 2,000 lines at n = 50,000. The others go on the customer's second
                // vehicle when one was found.
                const bool onLargeVehicle = large % 5 == 0;
                const size_t others = largeCars.size() - 1;
                car = {onLargeVehicle || others == 0 ? shop.largeVehicle : largeCars[1 + static_cast<size_t>(large) % others],
                       shop.largeCustomer};
                if (onLargeVehicle) ++shop.largeVehicleSlips;
                lines = onLargeVehicle ? 20 : 1 + pick(5);
                invoiced = pick(10) != 0;
                ++large;
            } else {
                car = shop.vehicles[static_cast<size_t>(pick(static_cast<int>(shop.vehicles.size())))];
                // A random slip never lands on the large vehicle: that vehicle's id selects
                // vehicles[id % size], the vehicle after it in id order.
                if (car.id == shop.largeVehicle) car = shop.vehicles[static_cast<size_t>(car.id) % shop.vehicles.size()];
                lines = 1 + pick(9);
                invoiced = pick(5) != 0;
            }
            const int work = pick(static_cast<int>(std::size(kWorks)));
            qint64 labour = 0, parts = 0;
            // Odd lines are labour and even lines are parts. Each line binds its seventeen values
            // in column order, with NULL in the other kind's columns. The tenth taken as tax is
            // exact, because fees are multiples of 100 and part amounts multiples of 10.
            for (int k = 1; k <= lines; ++k) {
                line(number)(date)(car.customer)(work + 1)(kWorks[work])(car.id)(k);
                if (k % 2 == 1) {
                    const qint64 fee = (20 + pick(200)) * 100;
                    labour += fee;
                    line(kLabour[pick(static_cast<int>(std::size(kLabour)))])(1)(double(fee)).null().null().null().null()(0);
                    line(double(fee / 10))(double(fee + fee / 10));
                } else {
                    const int quantity = 1 + pick(4);
                    const qint64 unit = (5 + pick(300)) * 10;
                    parts += quantity * unit;
                    line.null()(0).null()(double(quantity))(double(unit))(double(quantity * unit));
                    line(kParts[pick(static_cast<int>(std::size(kParts)))])(1)(double(quantity * unit / 10))(
                        double(quantity * unit * 11 / 10));
                }
                line.run();
                ++shop.lines;
            }
            // Only the first work kind has fees. Tax is a tenth of labour and parts, and the fees
            // stay untaxed.
            const qint64 fees = work == 0 ? 25000 + pick(30000) : 0;
            const qint64 subtotal = labour + parts + fees;
            const qint64 tax = (labour + parts) / 10;
            // The chained binds fill the twenty placeholders in order: ten here, six, three, then
            // one value of 2, NULL or 1.
            slip(number)(car.id)(date)(car.customer)(fees)(labour)(parts)(subtotal)(tax)(subtotal + tax);
            slip(kWorks[work])(kStaff[pick(5)])(kStaff[pick(5)])(work + 1)(1 + pick(5))(1 + pick(5));
            slip(1000 + pick(150000))(ymd(first.addDays(static_cast<qint64>(number - 1) * days / slips)))(pick(2));
            if (invoiced) slip(2);
            else if (pick(4) == 0) slip.null();
            else slip(1);
            slip.run();
        }
        shop.slips = slips;

        Insert payment(raw, "INSERT INTO 入金マスター (顧客コード, 日付, 支払方法, 入金額) VALUES (?, ?, ?, ?)");
        // At n = 50,000, largeSlips / 8 is 62 and largeEvery is 50,000 / 62 = 806. Payments 806,
        // 1612, and so on, 62 in all, go to the large customer, and the rest go to a random code
        // from 1 to n.
        const int largeEvery = std::max(1, n / std::max(1, largeSlips / 8));
        for (int k = 1; k <= n; ++k) {
            const int customer = k % largeEvery == 0 ? shop.largeCustomer : 1 + pick(n);
            payment(customer)(ymd(first.addDays(pick(days))))(pick(4))((1 + pick(500)) * 100).run();
        }
        shop.payments = n;
    });
}

}  // namespace bench

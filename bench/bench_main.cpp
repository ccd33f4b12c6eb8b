// tavro-bench: how the lists behave at a large shop's size.
//
// For each shop size N (default 1,000, 10,000 and 50,000 customers) it makes a program folder in a
// temporary directory with tavro-setup's own code, fills it with a generated shop (Japanese
// names with half-width kana readings, addresses taken from the postal table, about 1.5
// vehicles a customer, always the same for the same N), and times in this one process, five
// runs each: the customer list opened full, the あ row from the full list, a name search,
// selecting a customer, the postal lookup by code and by address. Beside each it times the
// same SQL (captured as the window ran it) stepped through the raw SQLite C API, every column
// of every row read. One line per measurement:
//
//   name N median_ms raw_ms ratio
//
// then the peak resident memory while that shop's lists were open ("peak_rss_mb N MB").
#include "common/postal.h"
#include "customers/frmjin001.h"
#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "setup/postal_import.h"
#include "setup/programfolder.h"
#include "shell/globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr unsigned kSeed = 20260401;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// ---- the generated shop -------------------------------------------------------------------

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

struct Address {
    QString code, text;
};

// N customers and about 1.5 vehicles each, always the same for the same N.
void fillShop(tavro::Database& db, int n, std::vector<Address>& addresses) {
    {
        tavro::Cursor cur = db.cursor(QStringLiteral("SELECT 新郵便, 県, 市, 町村 FROM D_YUBIN ORDER BY rowid"));
        while (cur.next()) addresses.push_back({cur.text(0), cur.text(1) + cur.text(2) + cur.text(3)});
    }
    std::mt19937 rnd(kSeed);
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

            const int r = pick(20);
            const int vehicles = r < 3 ? 0 : r < 10 ? 1 : r < 17 ? 2 : 3;  // 1.5 on average
            for (int k = 1; k <= vehicles; ++k) {
                const qint64 first = (1995 + pick(28)) * 10000LL + (1 + pick(12)) * 100 + 1 + pick(28);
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
            }
        }
    });
    customer.finish();
    vehicle.finish();
}

// ---- measuring ----------------------------------------------------------------------------

// The statements the window runs, as the engine saw them (bound values written in).
std::vector<QByteArray>* g_captured = nullptr;

int traceStatement(unsigned, void*, void* p, void*) {
    if (!g_captured) return 0;
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    if (char* sql = sqlite3_expanded_sql(stmt)) {
        const QByteArray text(sql);
        sqlite3_free(sql);
        if (!text.startsWith("PRAGMA") && !text.startsWith("BEGIN") && !text.startsWith("COMMIT"))
            g_captured->push_back(text);
    }
    return 0;
}

sqlite3* handleOf(tavro::Database& db) {
    const QVariant h = db.sql().driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Steps every statement to its end, reading every column of every row.
double rawRun(sqlite3* raw, const std::vector<QByteArray>& statements) {
    QElapsedTimer t;
    t.start();
    volatile size_t sink = 0;
    for (const QByteArray& sql : statements) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(raw, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(raw));
            continue;
        }
        const int cols = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int i = 0; i < cols; ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                sink = sink + (text ? static_cast<size_t>(sqlite3_column_bytes(stmt, i)) : 0);
            }
        sqlite3_finalize(stmt);
    }
    return t.nsecsElapsed() / 1e6;
}

// Times an operation kRuns times (prepare runs untimed before each), captures the SQL of the
// first timed run and times that the same number of times on the raw connection.
void measure(const char* name, int n, sqlite3* traced, sqlite3* raw, const std::function<void()>& prepare,
             const std::function<void()>& op) {
    std::vector<double> ours, bare;
    std::vector<QByteArray> statements;
    for (int run = 0; run < kRuns; ++run) {
        if (prepare) prepare();
        if (run == 0) {
            g_captured = &statements;
            sqlite3_trace_v2(traced, SQLITE_TRACE_STMT, traceStatement, nullptr);
        }
        QElapsedTimer t;
        t.start();
        op();
        ours.push_back(t.nsecsElapsed() / 1e6);
        if (run == 0) {
            sqlite3_trace_v2(traced, 0, nullptr, nullptr);
            g_captured = nullptr;
        }
    }
    for (int run = 0; run < kRuns; ++run) bare.push_back(rawRun(raw, statements));
    const double m = median(ours), r = median(bare);
    std::printf("%s %d %.2f %.2f %.2f\n", name, n, m, r, r > 0 ? m / r : 0.0);
    std::fflush(stdout);
}

// Peak resident memory of this process, MB; resetPeak starts a new peak from what is resident now.
double peakRssMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

bool benchShop(int n) {
    QTemporaryDir dir;
    if (!dir.isValid()) return false;
    tavro::setup::SetupContext ctx;
    ctx.folder = dir.path();
    ctx.dataDir = tavro::setup::findDataDir(QCoreApplication::applicationDirPath());
    tavro::setup::FolderOptions options;
    options.copyBinaries = false;
    const tavro::setup::SetupResult made = tavro::setup::makeProgramFolder(ctx, options);
    if (!made.ok) {
        std::fprintf(stderr, "tavro-bench: the program folder could not be made:\n%s\n", qPrintable(made.messages.join(u'\n')));
        return false;
    }
    tavro::setAppFolder(dir.path());
    const QString dbPath = tavro::appFile(QStringLiteral("Tavro.mdb"));
    g_DB = tavro::Database::open(dbPath);

    std::vector<Address> addresses;
    {
        if (g_DB->scalar(QStringLiteral("SELECT COUNT(*) FROM D_YUBIN")).toInt() == 0)
            g_DB->transaction([] { tavro::setup::postal::store(*g_DB, postalRows()); });
        fillShop(*g_DB, n, addresses);
    }
    sqlite3* traced = handleOf(*g_DB);
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;

    resetPeak();
    {
        std::unique_ptr<frmJin001> list;
        measure("list_open", n, traced, raw, [&list] { list.reset(); }, [&list] {
            list = std::make_unique<frmJin001>();
            list->show();
            QCoreApplication::processEvents();
        });
        auto full = [&list] { list->Opt_Click(44); };
        measure("list_kana_a", n, traced, raw, full, [&list] {
            list->Opt_Click(0);
            QCoreApplication::processEvents();
        });
        measure("list_name_search", n, traced, raw, [&] {
            full();
            list->txt氏名1->setText(u("山田"));
        }, [&list] {
            list->ps_SetItiran();
            QCoreApplication::processEvents();
        });
        list->txt氏名1->clear();
        full();
        int run = 0;
        measure("list_select", n, traced, raw, [&] { list->FGrid->setRow(0); }, [&] {
            list->FGrid->setRow(1 + (n / 2 + 97 * run++) % std::max(1, list->FGrid->rows() - 1));
            QCoreApplication::processEvents();
        });
        std::printf("peak_rss_mb %d %.1f\n", n, peakRssMb());

        tavro::postal::Lookup lookup(g_DB.get());
        const Address& a = addresses[addresses.size() / 3];
        measure("postal_by_code", n, traced, raw, {}, [&] { (void)lookup.byCode(a.code, true); });
        const tavro::postal::Address parsed =
            tavro::postal::parseAddress(a.text, lookup.prefectures(), QString(), [&](const QString& p) { return lookup.cities(p); });
        measure("postal_by_address", n, traced, raw, {}, [&] { (void)lookup.byAddress(parsed); });
    }
    sqlite3_close(raw);
    g_DB.reset();
    tavro::setAppFolder(QString());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        bool ok = false;
        const int n = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || n < 1 || n > 1000000) {
            std::fprintf(stderr, "usage: tavro-bench [N...]   (shop sizes, 1 to 1000000 customers)\n");
            return 2;
        }
        sizes.push_back(n);
    }
    if (sizes.empty()) sizes = {1000, 10000, 50000};

    // Every message box is answered at once (a search that finds nobody says so).
    tavro::setMsgBoxHandler([](const tavro::MsgBoxCall&) { return tavro::vbOK; });
    std::printf("# name N median_ms raw_ms ratio (%d runs each)\n", kRuns);
    for (int n : sizes)
        if (!benchShop(n)) return 1;
    return 0;
}

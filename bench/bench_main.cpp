// tavro-bench: how the lists, windows and printed documents behave at a large shop's size.
//
// For each shop size N (default 1,000, 10,000 and 50,000 customers) it makes a program folder in a
// temporary directory with tavro-setup's own code, fills it with a generated shop (shop.h:
// customers and vehicles, 4 N slips with about 20 lines each, N payments; always the same for
// the same N), and times in this one process, five runs each:
//  - the customer list opened full, the あ row from the full list, a name search, selecting a
//    customer, the postal lookup by code and by address;
//  - the inspection-due list searching one month; the work history of the large vehicle opened,
//    and filled again in the open window; the ledger of the large customer (read and work table
//    written) in its window opened, and by 表示 in the open balance enquiry; the slip list opened;
//  - the invoices of the large vehicle's slips to PDF, 1,000 address labels to PDF;
//  - the console's F1 storing a new customer with a car, and a slip's 登録 for the large
//    customer, alone and with the windows that listen to stores open (the customer list on all
//    customers, the due list on a month, the balance enquiry on the slip's customer, 入金処理);
//    each store is timed with the events it posts run, and the slip's 登録 alone also beside
//    only the rows it wrote, written by SQL in one transaction that commits (store_slip_writes).
// Beside each it times the same SQL (captured as the program ran it, with its values) stepped
// through the raw SQLite C API, every column of every row read, each statement text prepared
// once, in one transaction on a connection with the program's page cache; for the PDFs, the
// same drawing calls on a bare QPainter into a PDF.
// One line per measurement:
//
//   name N median_ms raw_ms ratio
//
// then the peak resident memory of the process while each operation ran ("peak_rss_mb N MB
// operation"; "list" for the customer list's measurements together).
// TAVRO_BENCH_ONLY=list,due_list,... runs only the operations whose names begin so;
// TAVRO_BENCH_KEEP=1 keeps each shop's program folder (its path is printed);
// TAVRO_BENCH_PERF_CTL=fifo has "perf record -D -1 --control fifo:fifo" record only the program's
// own runs; so does "valgrind --tool=callgrind --instr-atstart=no" (an instruction count that other
// work on the machine does not disturb), where the valgrind headers were there to build with;
// TAVRO_BENCH_RECORD=list_name_search,... records only the measurements named.
#include "bench/paint.h"
#include "bench/shop.h"
#include "common/postal.h"
#include "consoles/customerpanel.h"
#include "consoles/frmseibikokyaku.h"
#include "customers/frmjin001.h"
#include "customers/handoff.h"
#include "customers/kokyaku.h"
#include "mail/addresslist.h"
#include "mail/addresswindows.h"
#include "mail/frmsyakengaitou.h"
#include "mail/ftack.h"
#include "mail/labelsheet.h"
#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "print/printer.h"
#include "reports/reportdata.h"
#include "reports/reportoutput.h"
#include "reports/reportrenderer.h"
#include "setup/postal_import.h"
#include "setup/programfolder.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"
#include "slips/arari.h"
#include "slips/frmseibidenpyou.h"
#include "slips/ledgerwindows.h"
#include "slips/nyukin.h"
#include "slips/sliplists.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <malloc.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kRuns = 5;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// ---- measuring ----------------------------------------------------------------------------

// A statement the program ran: its text with "?" for each value, and the values it ran with.
struct Statement {
    QByteArray sql;         // as prepared
    QByteArray expanded;    // with the values written in
    struct Value {
        int type = SQLITE_NULL;
        qint64 i = 0;
        double d = 0;
        QByteArray bytes;   // text (UTF-8) or blob
    };
    std::vector<Value> values;
    bool parsed = false;    // values read back from the expanded text
};

// The values of an expanded statement, read where its prepared text has "?" (the two texts are
// the same elsewhere): numbers, 'text' (quotes doubled), x'blob', NULL.
bool readValues(Statement& s) {
    const QByteArray& t = s.sql;
    const QByteArray& e = s.expanded;
    qsizetype i = 0, j = 0;
    char quote = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (quote) {
            if (j >= e.size() || e[j] != c) return false;
            if (c == quote) quote = 0;
            ++i, ++j;
            continue;
        }
        if (c == '\'' || c == '"') quote = c;
        if (c != '?') {
            if (j >= e.size() || e[j] != c) return false;
            ++i, ++j;
            continue;
        }
        ++i;
        Statement::Value v;
        if (e.mid(j, 4) == "NULL") {
            j += 4;
        } else if (e[j] == '\'' || (e[j] == 'x' && j + 1 < e.size() && e[j + 1] == '\'')) {
            const bool blob = e[j] == 'x';
            j += blob ? 2 : 1;
            QByteArray text;
            for (;;) {
                if (j >= e.size()) return false;
                if (e[j] == '\'') {
                    if (j + 1 < e.size() && e[j + 1] == '\'') {
                        text += '\'';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                text += e[j++];
            }
            v.type = blob ? SQLITE_BLOB : SQLITE_TEXT;
            v.bytes = blob ? QByteArray::fromHex(text) : text;
        } else {
            qsizetype k = j;
            while (k < e.size() && (std::isdigit(static_cast<unsigned char>(e[k])) || e[k] == '-' || e[k] == '+' ||
                                    e[k] == '.' || e[k] == 'e' || e[k] == 'E'))
                ++k;
            const QByteArray number = e.mid(j, k - j);
            if (number.isEmpty()) return false;
            bool ok = false;
            if (number.contains('.') || number.contains('e') || number.contains('E')) {
                v.type = SQLITE_FLOAT;
                v.d = number.toDouble(&ok);
            } else {
                v.type = SQLITE_INTEGER;
                v.i = number.toLongLong(&ok);
            }
            if (!ok) return false;
            j = k;
        }
        s.values.push_back(v);
    }
    return j == e.size();
}

std::vector<Statement>* g_captured = nullptr;

int traceStatement(unsigned, void*, void* p, void*) {
    if (!g_captured) return 0;
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    if (char* sql = sqlite3_expanded_sql(stmt)) {
        Statement s;
        s.expanded = QByteArray(sql);
        sqlite3_free(sql);
        s.sql = QByteArray(sqlite3_sql(stmt));
        const QByteArray& text = s.expanded;
        if (!text.startsWith("PRAGMA") && !text.startsWith("BEGIN") && !text.startsWith("COMMIT") &&
            !text.startsWith("SAVEPOINT") && !text.startsWith("RELEASE") && !text.startsWith("--")) {
            s.parsed = readValues(s);
            g_captured->push_back(std::move(s));
        }
    }
    return 0;
}

sqlite3* handleOf(tavro::Database& db) {
    const QVariant h = db.sql().driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

// Tells a waiting perf to record (or to stop) when the bench was asked to, and callgrind to count
// (or to stop) when the bench runs under it.
void perfControl(const char* command) {
#ifdef CALLGRIND_START_INSTRUMENTATION
    if (qstrcmp(command, "enable") == 0) CALLGRIND_START_INSTRUMENTATION;
    else CALLGRIND_STOP_INSTRUMENTATION;
#endif
    static const QString path = qEnvironmentVariable("TAVRO_BENCH_PERF_CTL");
    if (path.isEmpty()) return;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(command) + '\n');
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Whether the yardstick rolls its transaction back: for the stores, whose rows the program has
// written by then (an insert of the same key then fails at its check, and is not reported).
bool g_rawRollsBack = false;

// Steps every statement to its end in one transaction, reading every column of every row. A
// statement text is prepared once and run with the values of each of its runs.
double rawRun(sqlite3* raw, const std::vector<Statement>& statements) {
    QElapsedTimer t;
    t.start();
    volatile size_t sink = 0;
    QHash<QByteArray, sqlite3_stmt*> prepared;
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    for (const Statement& s : statements) {
        const QByteArray& sql = s.parsed ? s.sql : s.expanded;
        sqlite3_stmt*& stmt = prepared[sql];
        if (!stmt && sqlite3_prepare_v2(raw, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(raw));
            continue;
        }
        if (s.parsed)
            for (size_t k = 0; k < s.values.size(); ++k) {
                const Statement::Value& v = s.values[k];
                const int at = static_cast<int>(k) + 1;
                switch (v.type) {
                case SQLITE_INTEGER: sqlite3_bind_int64(stmt, at, v.i); break;
                case SQLITE_FLOAT: sqlite3_bind_double(stmt, at, v.d); break;
                case SQLITE_TEXT: sqlite3_bind_text(stmt, at, v.bytes.constData(), static_cast<int>(v.bytes.size()), SQLITE_STATIC); break;
                case SQLITE_BLOB: sqlite3_bind_blob(stmt, at, v.bytes.constData(), static_cast<int>(v.bytes.size()), SQLITE_STATIC); break;
                default: sqlite3_bind_null(stmt, at); break;
                }
            }
        const int cols = sqlite3_column_count(stmt);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            for (int i = 0; i < cols; ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                sink = sink + (text ? static_cast<size_t>(sqlite3_column_bytes(stmt, i)) : 0);
            }
        if (rc != SQLITE_DONE && !g_rawRollsBack)
            std::fprintf(stderr, "raw: %d %s: %s\n", rc, sqlite3_errmsg(raw), s.expanded.constData());
        sqlite3_reset(stmt);
    }
    sqlite3_exec(raw, g_rawRollsBack ? "ROLLBACK" : "COMMIT", nullptr, nullptr, nullptr);
    for (sqlite3_stmt* stmt : std::as_const(prepared)) sqlite3_finalize(stmt);
    return t.nsecsElapsed() / 1e6;
}

struct Connections {
    sqlite3* traced = nullptr;  // the program's
    sqlite3* raw = nullptr;     // the yardstick's
};

// Whether a statement writes rows (what a store's own writes are).
bool writes(const Statement& s) {
    const QByteArray head = s.sql.trimmed().left(7).toUpper();
    return head.startsWith("INSERT") || head.startsWith("UPDATE") || head.startsWith("DELETE") || head.startsWith("REPLACE");
}

// A store's own writes: the rows its statements wrote, written again by SQL in one transaction
// that commits (as the store's does). The key the store wrote under (a slip number) is taken by
// another that nothing holds, so that the same rows are written, not added beside the program's,
// and they are deleted again afterwards, untimed.
struct OwnWrites {
    qint64 key = 0;      // the number the store's rows were written under
    qint64 freeKey = 0;  // the number they are written under again
    QStringList keyedTables;  // the tables whose rows under freeKey are deleted afterwards
};

double ownWritesRun(sqlite3* raw, std::vector<Statement> statements, const OwnWrites& own) {
    for (Statement& s : statements)
        for (Statement::Value& v : s.values)
            if (v.type == SQLITE_INTEGER && v.i == own.key) v.i = own.freeKey;
    const bool rollsBack = std::exchange(g_rawRollsBack, false);
    const double ms = rawRun(raw, statements);
    g_rawRollsBack = rollsBack;
    for (const QString& table : own.keyedTables) {
        const QByteArray sql = "DELETE FROM \"" + table.toUtf8() + "\" WHERE 伝票番号 = " + QByteArray::number(own.freeKey);
        sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr);
    }
    return ms;
}

// Times an operation kRuns times (prepare runs untimed before each). Its yardstick: bare when
// given, else the SQL of the first timed run, timed the same number of times on the raw
// connection. With writesName, a second line of that name sets the same times beside only the
// statements of that SQL that write rows (own(): how they are written again), committed.
void measure(const char* name, int n, const Connections& c, const std::function<void()>& prepare,
             const std::function<void()>& op, const std::function<double()>& bare = {}, const char* writesName = nullptr,
             const std::function<OwnWrites()>& own = {}) {
    // Recorded by perf or callgrind: every measurement, or those TAVRO_BENCH_RECORD names.
    const QString only = qEnvironmentVariable("TAVRO_BENCH_RECORD");
    const bool recorded = only.isEmpty() || only.split(u',').contains(QString::fromLatin1(name));
    std::vector<double> ours, yardstick;
    std::vector<Statement> statements;
    for (int run = 0; run < kRuns; ++run) {
        if (prepare) prepare();
        if (run == 0 && !bare) {
            g_captured = &statements;
            sqlite3_trace_v2(c.traced, SQLITE_TRACE_STMT, traceStatement, nullptr);
        }
        if (recorded) perfControl("enable");
        QElapsedTimer t;
        t.start();
        op();
        ours.push_back(t.nsecsElapsed() / 1e6);
        if (recorded) perfControl("disable");
        if (run == 0 && !bare) {
            sqlite3_trace_v2(c.traced, 0, nullptr, nullptr);
            g_captured = nullptr;
        }
    }
#ifdef CALLGRIND_DUMP_STATS_AT
    if (recorded) CALLGRIND_DUMP_STATS_AT(name);  // under callgrind, one count for each measurement
#endif
    for (int run = 0; run < kRuns; ++run) yardstick.push_back(bare ? bare() : rawRun(c.raw, statements));
    const double m = median(ours), r = median(yardstick);
    std::printf("%s %d %.2f %.2f %.2f\n", name, n, m, r, r > 0 ? m / r : 0.0);
    if (writesName && own && !bare) {
        std::vector<Statement> written;
        std::copy_if(statements.begin(), statements.end(), std::back_inserter(written), writes);
        std::vector<double> times;
        for (int run = 0; run < kRuns; ++run) times.push_back(ownWritesRun(c.raw, written, own()));
        const double w = median(times);
        std::printf("%s %d %.2f %.2f %.2f\n", writesName, n, m, w, w > 0 ? m / w : 0.0);
    }
    std::fflush(stdout);
}

// Resident memory of this process (VmHWM: the peak, VmRSS: now), MB; resetPeak starts a new
// peak from what is resident now.
double statusMb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double g_residentAtReset = 0;

void resetPeak() {
    malloc_trim(0);  // what earlier operations freed goes back to the system first
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
    g_residentAtReset = statusMb("VmRSS:");
}

// "peak_rss_mb N MB operation", and as a note what was resident when the operation began.
void printPeak(const char* operation, int n) {
    std::printf("peak_rss_mb %d %.1f %s\n# %s: %.1f MB resident before\n", n, statusMb("VmHWM:"), operation, operation,
                g_residentAtReset);
    std::fflush(stdout);
}

double timed(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// ---- the operations -----------------------------------------------------------------------

bool wanted(const char* operation) {
    const QString only = qEnvironmentVariable("TAVRO_BENCH_ONLY");
    if (only.isEmpty()) return true;
    for (const QString& w : only.split(u',', Qt::SkipEmptyParts))
        if (QString::fromLatin1(operation).startsWith(w.trimmed())) return true;
    return false;
}

void benchCustomerList(int n, const Connections& c, const bench::Shop& shop) {
    resetPeak();
    std::unique_ptr<frmJin001> list;
    measure("list_open", n, c, [&list] { list.reset(); }, [&list] {
        list = std::make_unique<frmJin001>();
        list->show();
        QCoreApplication::processEvents();
    });
    auto full = [&list] { list->Opt_Click(44); };
    measure("list_kana_a", n, c, full, [&list] {
        list->Opt_Click(0);
        QCoreApplication::processEvents();
    });
    measure("list_name_search", n, c, [&] {
        full();
        list->txt氏名1->setText(u("山田"));
    }, [&list] {
        list->ps_SetItiran();
        QCoreApplication::processEvents();
    });
    list->txt氏名1->clear();
    full();
    int run = 0;
    measure("list_select", n, c, [&] { list->FGrid->setRow(0); }, [&] {
        list->FGrid->setRow(1 + (n / 2 + 97 * run++) % std::max(1, list->FGrid->rows() - 1));
        QCoreApplication::processEvents();
    });
    printPeak("list", n);

    tavro::postal::Lookup lookup(g_DB.get());
    const bench::Address& a = shop.addresses[shop.addresses.size() / 3];
    measure("postal_by_code", n, c, {}, [&] { (void)lookup.byCode(a.code, true); });
    const tavro::postal::Address parsed =
        tavro::postal::parseAddress(a.text, lookup.prefectures(), QString(), [&](const QString& p) { return lookup.cities(p); });
    measure("postal_by_address", n, c, {}, [&] { (void)lookup.byAddress(parsed); });
}

// The inspection-due list: 検索実行 for March 2027.
void benchDueList(int n, const Connections& c) {
    auto w = std::make_unique<frm車検該当一覧>();
    w->show();
    QCoreApplication::processEvents();
    resetPeak();
    measure("due_list_month", n, c, {}, [&w] {
        w->ImFDay->setValue(20270301);
        w->ImTDay->setValue(20270331);
        w->Command5_Click();
        QCoreApplication::processEvents();
    });
    printPeak("due_list_month", n);
    std::printf("# due_list_month: %d cars\n", w->FGrid->rows() - 1);
}

// The work history of the large vehicle.
void benchWorkHistory(int n, const Connections& c, const bench::Shop& shop) {
    g_SyaryoID = shop.largeVehicle;
    g_Syaryo = typSyaryo{};
    g_Syaryo.陸運支局 = u("品川");
    g_Syaryo.数字 = u("500");
    g_Syaryo.かな = u("あ");
    g_Syaryo.車両番号 = 1234;
    std::unique_ptr<frm明細一覧> w;
    resetPeak();
    measure("work_history_open", n, c, [&w] { w.reset(); }, [&w] {
        w = std::make_unique<frm明細一覧>();
        w->show();
        QCoreApplication::processEvents();
    });
    printPeak("work_history_open", n);
    std::printf("# work_history_open: %d lines\n", w->FGrid->rows() - 1);

    // The same list filled again in the open window: what reading and writing the lines costs
    // without building and first painting the window.
    resetPeak();
    measure("work_history_fill", n, c, {}, [&w] {
        w->ps_明細Set();
        QCoreApplication::processEvents();
    });
    printPeak("work_history_fill", n);
}

// The ledger of the large customer: the window 請求残額確認 opened (read, work table written,
// shown), then 表示 in the balance enquiry.
void benchLedger(int n, const Connections& c, const bench::Shop& shop) {
    g_KokyakuCode = shop.largeCustomer;
    g_Kokyaku = typKokyaku{};
    g_Kokyaku.顧客名 = g_DB->scalar(QStringLiteral("SELECT 顧客名 FROM 顧客マスター WHERE 顧客コード = ?"), {shop.largeCustomer}).toString();
    std::unique_ptr<frm一覧請求> w;
    resetPeak();
    measure("ledger_open", n, c, [&w] { w.reset(); }, [&w] {
        w = std::make_unique<frm一覧請求>();
        w->show();
        QCoreApplication::processEvents();
    });
    printPeak("ledger_open", n);
    std::printf("# ledger_open: %d lines\n", static_cast<int>(w->ledger().lines.size()));
    w.reset();

    // The balance enquiry (請求残額の問合せ) open on the same customer: 表示 reads the ledger
    // again, writes the work table and shows the lines.
    const qint16 active = g_KokyakuActive;
    g_KokyakuActive = 1;
    auto enquiry = std::make_unique<Toiawase>();
    g_KokyakuActive = active;
    enquiry->show();
    QCoreApplication::processEvents();
    resetPeak();
    measure("ledger_show", n, c, {}, [&enquiry] {
        enquiry->Command2_Click();
        QCoreApplication::processEvents();
    });
    printPeak("ledger_show", n);
    std::printf("# ledger_show: %d lines\n", static_cast<int>(enquiry->ledger().lines.size()));
}

void benchSlipList(int n, const Connections& c) {
    std::unique_ptr<frm請求合計一覧> w;
    resetPeak();
    measure("slip_list_open", n, c, [&w] { w.reset(); }, [&w] {
        w = std::make_unique<frm請求合計一覧>();
        w->show();
        QCoreApplication::processEvents();
    });
    printPeak("slip_list_open", n);
    std::printf("# slip_list_open: %d slips\n", w->FGrid->rows() - 1);
}

// The invoices (seikyu.rpt) of the large vehicle's slips (100 at 50,000 customers), to PDF.
void benchInvoices(int n, const Connections& c, const bench::Shop& shop, const QString& dir) {
    const QString file = dir + QStringLiteral("/invoices.pdf"), bareFile = dir + QStringLiteral("/invoices-bare.pdf");
    // The slips picked by number, as each invoice is printed.
    QVariantList numbers;
    {
        tavro::Cursor slips = g_DB->cursor(QStringLiteral("SELECT 伝票番号 FROM 請求合計マスター WHERE 車両コード = ? ORDER BY rowid"),
                                           {shop.largeVehicle});
        while (slips.next()) numbers << slips.value(0);
    }
    const tavro::reports::ReportJob job{QStringLiteral("seikyu.rpt"),
                                        tavro::reports::Selection(QStringLiteral("請求合計マスター.伝票番号"),
                                                                  QStringLiteral("in"), numbers)};
    // The drawing calls of the same pages.
    bench::CaptureTarget capture;
    tavro::PrinterObject pdf;
    pdf.usePdf(file);
    const double pixelsPerMm = pdf.qprinter().resolution() / 25.4;
    tavro::reports::SqlDataProvider data(*g_DB);
    tavro::reports::ReportRenderer renderer(tavro::reports::ReportTemplate::load(tavro::appFile(job.templateFile)), data);
    renderer.run(job.selection);
    for (int i = 0; i < renderer.pageCount(); ++i) {
        if (i > 0) capture.newPage();
        renderer.drawPage(i, capture, 1, pixelsPerMm);
    }
    const tavro::reports::ReportTemplate& t = renderer.reportTemplate();
    const QPageSize paper = tavro::pageSizeForCode(t.paperCode);
    const auto orientation = t.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;

    int pages = 0;
    resetPeak();
    measure("invoices_pdf", n, c, {}, [&] {
        const tavro::reports::ReportResult r = tavro::reports::runReport(job, tavro::reports::Output::Pdf, file);
        if (!r.ok) std::fprintf(stderr, "invoices_pdf: %s\n", qPrintable(r.error));
        pages = r.pages;
    }, [&] { return timed([&] { bench::drawBare(capture.calls(), paper, orientation, bareFile); }); });
    printPeak("invoices_pdf", n);
    std::printf("# invoices_pdf: %d pages, %zu drawing calls\n", pages, capture.calls().calls.size());
}

// 1,000 address labels (the label window, A4 sheets of 12) to PDF.
void benchLabels(int n, const Connections& c, const QString& dir) {
    std::vector<tavro::handoff::AddressRecord> records;
    {
        tavro::Cursor cur = g_DB->cursor(QStringLiteral(
            "SELECT 郵便番号, 住所1, 住所2, 氏名, 顧客名 FROM 顧客マスター ORDER BY rowid LIMIT 1000"));
        while (cur.next()) records.push_back({cur.text(0), cur.text(1), cur.text(2), cur.text(3), cur.text(4)});
    }
    tavro::handoff::writeTempDat(records);
    const QString file = dir + QStringLiteral("/labels.pdf"), bareFile = dir + QStringLiteral("/labels-bare.pdf");
    tavro::printer().usePdf(file);
    tavro::registerAddressPrintWindows();
    auto* w = dynamic_cast<FTACK*>(tavro::findWindow(QStringLiteral("FTACK"))->instance());
    w->TextPRNNM->setEditText(QStringLiteral("PDF"));

    bench::CaptureTarget capture;
    capture.setFontName(tavro::printer().FontName());
    capture.setFontSize(tavro::printer().FontSize());
    std::vector<tavro::labels::Label> labels;
    for (int r : tavro::mail::checkedRows(*w->FGrid)) {
        auto cell = [w, r](int col) { return w->FGrid->textMatrix(r, col).trimmed(); };
        labels.push_back(tavro::labels::makeLabel(cell(tavro::mail::kColPostal), cell(tavro::mail::kColAddress1),
                                                  cell(tavro::mail::kColAddress2), cell(tavro::mail::kColSamakata),
                                                  cell(tavro::mail::kColName), w->honorific()));
    }
    const int sheets = tavro::labels::printLabels(capture, [&capture] { capture.newPage(); }, 1, w->sheetKind(),
                                                  w->startCell(), labels);
    resetPeak();
    measure("labels_pdf", n, c, {}, [&] { w->Command2_Click(); }, [&] {
        return timed([&] { bench::drawBare(capture.calls(), QPageSize(QPageSize::A4), QPageLayout::Portrait, bareFile); });
    });
    printPeak("labels_pdf", n);
    std::printf("# labels_pdf: %zu labels, %d sheets\n", labels.size(), sheets);
    w->close();
}

// The console's F1 (a new customer with a car) and a slip's 登録 (a new slip of the large
// customer, its grid's empty lines stored with it), first with no other window open, then with
// the windows that listen to stores open: the customer list on all customers, the due list
// searched for a month, the balance enquiry on the large customer (the slip's own) and 入金処理.
// Each store is timed with the events it posts run. The slip's 登録 alone is also set beside its
// own writes (store_slip_writes: the rows it wrote, by SQL in one transaction that commits).
void benchStores(int n, const Connections& c, const bench::Shop& shop) {
    int made = 0;
    auto stores = [&](const char* consoleName, const char* slipName, const char* slipWritesName) {
        std::unique_ptr<frm整備顧客> console;
        measure(consoleName, n, c, [&] {
            console = std::make_unique<frm整備顧客>();
            console->show();
            QCoreApplication::processEvents();
            ++made;
            console->customer->Text1->setText(u("計測顧客%1").arg(made));
            if (auto* plate = console->findChild<QLineEdit*>(u("txt登録番号"))) plate->setText(QString::number(1000 + made % 9000));
            if (auto* car = console->findChild<QLineEdit*>(u("txt_車名(1)"))) car->setText(u("トヨタ"));
            console->changedFlag = 1;
        }, [&] {
            console->ps_FuncKey(0);
            QCoreApplication::processEvents();
        });
        console.reset();

        auto* slip = &tavro::form<frm整備伝票>();
        slip->show();
        QCoreApplication::processEvents();
        const int customer = shop.largeCustomer;
        std::vector<qint64> numbers;  // the number of each slip stored
        measure(slipName, n, c, [&] {
            slip->KokyakuCode->setText(QString::number(customer));
            slip->KokyakuCode_LostFocus();
            QCoreApplication::processEvents();
            numbers.push_back(slip->Cmb_Denban->text().toLongLong());
        }, [&] {
            slip->Command11_Click();
            QCoreApplication::processEvents();
        }, {}, slipWritesName, [&] {
            // The first run's slip (the statements captured), written again under a number far
            // above every slip stored.
            return OwnWrites{numbers.front(), numbers.front() + 1'000'000'000,
                             {u("請求合計マスター"), u("請求明細マスター")}};
        });
        tavro::unload<frm整備伝票>();
        QCoreApplication::processEvents();
    };
    g_rawRollsBack = true;
    resetPeak();
    stores("store_console_f1", "store_slip", "store_slip_writes");
    printPeak("store", n);

    auto list = std::make_unique<frmJin001>();
    list->show();
    list->Opt_Click(44);
    auto due = std::make_unique<frm車検該当一覧>();
    due->show();
    due->ImFDay->setValue(20270301);
    due->ImTDay->setValue(20270331);
    due->Command5_Click();
    g_KokyakuCode = shop.largeCustomer;
    const qint16 active = g_KokyakuActive;
    g_KokyakuActive = 1;
    auto enquiry = std::make_unique<Toiawase>();
    g_KokyakuActive = active;
    enquiry->show();
    auto payments = std::make_unique<Nyukin>();
    payments->show();
    QCoreApplication::processEvents();
    resetPeak();
    stores("store_console_f1_listening", "store_slip_listening", nullptr);
    printPeak("store_listening", n);
    g_rawRollsBack = false;
}

// Stores that name many records at once: 粗利計算's データ更新 of 1,000 invoiced slips of one
// customer (a customer added for it, its slips in a month no other slip has), first with no other
// window open, then with the three ledgers of that customer open (請求残額の問合せ, 見積作成一覧参照
// and 請求残額確認); and 1,000 customers added in one transaction, with no window open, then
// with 入金処理 open. Each store is timed with the events it posts run.
void benchManyNamed(int n, const Connections& c) {
    constexpr int kMany = 1000;
    // The program gathers what a store names from its first listening window on; so here, from
    // the first store timed, with none open or with some.
    tavro::hearStoredChanges();
    const qint32 customer = g_DB->scalar(QStringLiteral("SELECT MAX(顧客コード) FROM 顧客マスター")).toInt() + 1;
    const qint64 firstSlip = g_DB->scalar(QStringLiteral("SELECT MAX(伝票番号) FROM 請求合計マスター")).toLongLong() + 1;
    const qint64 car = g_DB->scalar(QStringLiteral("SELECT MAX(ID) FROM 車両マスター")).toLongLong() + 1;
    g_DB->transaction([&] {
        g_DB->execute(QStringLiteral("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名) VALUES (?, ?, ?)"),
                      {customer, u("（株）計測運輸"), u("ｹｲｿｸｳﾝﾕ")});
        g_DB->execute(QStringLiteral("INSERT INTO 車両マスター (ID, 顧客コード, 車両番号, 登録番号) VALUES (?, ?, 1, ?)"),
                      {car, customer, u("品川100あ1000")});
        tavro::Cursor slip = g_DB->prepare(QStringLiteral(
            "INSERT INTO 請求合計マスター (伝票番号, 車両コード, 日付, 顧客コード, 工賃計, 部品計, 諸費用計, 請求小計, 請求消費税, "
            "請求合計, 請求発行済フラグ, 伝票区分) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 1, 2)"));
        for (int k = 0; k < kMany; ++k) {
            const qint64 labour = 10000 + 100 * (k % 50), parts = 5000 + 10 * (k % 70);
            slip.exec({firstSlip + k, car, 20300101 + k % 28, customer, labour, parts, labour + parts, (labour + parts) / 10,
                       (labour + parts) * 11 / 10});
        }
    });
    QCoreApplication::processEvents();

    auto arari = std::make_unique<frm粗利計算>();
    arari->show();
    arari->SDate->setValue(20300101);
    arari->EDate->setValue(20300131);
    arari->Command1_Click();
    QCoreApplication::processEvents();
    std::printf("# store_costs: %d slips of one customer\n", arari->vsFGrid->rows() - 1);
    int run = 0;
    auto costs = [&](const char* name) {
        measure(name, n, c, [&] {
            // Each run stores other costs than the one before.
            ++run;
            for (int r = 1; r < arari->vsFGrid->rows(); ++r)
                arari->vsFGrid->setTextMatrix(r, frm粗利計算::colLabourCost, QString::number(1000 * run + r % 100));
        }, [&] {
            arari->Command4_Click();
            QCoreApplication::processEvents();
        });
    };
    int added = 0;
    auto customers = [&](const char* name) {
        measure(name, n, c, {}, [&] {
            g_DB->transaction([&] {
                tavro::Cursor insert = g_DB->prepare(QStringLiteral("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名) VALUES (?, ?, ?)"));
                for (int k = 0; k < kMany; ++k) {
                    ++added;
                    insert.exec({customer + added, u("追加顧客%1").arg(added), u("ﾂｲｶ")});
                }
            });
            QCoreApplication::processEvents();
        });
    };
    g_rawRollsBack = true;
    if (wanted("store_costs")) {
        resetPeak();
        costs("store_costs");
        printPeak("store_costs", n);
        g_KokyakuCode = customer;
        g_Kokyaku = typKokyaku{};
        g_Kokyaku.顧客名 = u("（株）計測運輸");
        const qint16 active = g_KokyakuActive;
        g_KokyakuActive = 1;
        auto enquiry = std::make_unique<Toiawase>();
        g_KokyakuActive = active;
        auto slips = std::make_unique<frm一覧>();
        auto check = std::make_unique<frm一覧請求>();
        for (QWidget* w : {static_cast<QWidget*>(enquiry.get()), static_cast<QWidget*>(slips.get()), static_cast<QWidget*>(check.get())})
            w->show();
        QCoreApplication::processEvents();
        resetPeak();
        costs("store_costs_listening");
        printPeak("store_costs_listening", n);
    }
    arari.reset();
    if (wanted("store_customers")) {
        resetPeak();
        customers("store_customers");
        printPeak("store_customers", n);
        auto payments = std::make_unique<Nyukin>();
        payments->show();
        QCoreApplication::processEvents();
        resetPeak();
        customers("store_customers_listening");
        printPeak("store_customers_listening", n);
    }
    g_rawRollsBack = false;
}

bool benchShop(int n) {
    QTemporaryDir dir;
    if (!dir.isValid()) return false;
    if (qEnvironmentVariableIsSet("TAVRO_BENCH_KEEP")) {
        dir.setAutoRemove(false);
        std::printf("# shop %d: program folder %s\n", n, qPrintable(dir.path()));
    }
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

    bench::Shop shop;
    if (g_DB->scalar(QStringLiteral("SELECT COUNT(*) FROM D_YUBIN")).toInt() == 0)
        g_DB->transaction([] { tavro::setup::postal::store(*g_DB, bench::postalRows()); });
    bench::fillCustomers(*g_DB, n, shop);
    bench::fillSlips(*g_DB, n, shop);
    std::printf("# shop %d: %zu vehicles, %d slips, %lld lines, %d payments\n", n, shop.vehicles.size(), shop.slips,
                static_cast<long long>(shop.lines), shop.payments);

    Connections c;
    c.traced = handleOf(*g_DB);
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &c.raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(c.raw, 3000);
    // The yardstick reads through a page cache of the program's size.
    const QByteArray cache = "PRAGMA cache_size = " +
                             g_DB->scalar(QStringLiteral("PRAGMA cache_size")).toString().toUtf8();
    sqlite3_exec(c.raw, cache.constData(), nullptr, nullptr, nullptr);

    if (wanted("list")) benchCustomerList(n, c, shop);
    if (wanted("due_list")) benchDueList(n, c);
    if (wanted("work_history")) benchWorkHistory(n, c, shop);
    if (wanted("ledger")) benchLedger(n, c, shop);
    if (wanted("slip_list")) benchSlipList(n, c);
    if (wanted("invoices")) benchInvoices(n, c, shop, dir.path());
    if (wanted("labels")) benchLabels(n, c, dir.path());
    if (wanted("store")) benchStores(n, c, shop);
    if (wanted("store_costs") || wanted("store_customers")) benchManyNamed(n, c);

    sqlite3_close(c.raw);
    g_DB.reset();
    tavro::setAppFolder(QString());
    return true;
}

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform's note on every dialog shown is left out.
void messages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("propagateSizeHints"))) return;
    g_defaultHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    g_defaultHandler = qInstallMessageHandler(messages);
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

    // Every message box is answered at once (a search that finds nobody says so; printing asks
    // for paper first; a store asks Yes or No, and a stored slip whether a new one follows).
    tavro::setMsgBoxHandler([](const tavro::MsgBoxCall& call) {
        const int kind = call.buttons & 7;
        return kind == tavro::vbYesNo || kind == tavro::vbYesNoCancel ? tavro::vbYes : tavro::vbOK;
    });
    // A finished PDF is not opened.
    tavro::setPdfViewer([](const QString&) { return true; });
    std::printf("# name N median_ms raw_ms ratio (%d runs each)\n", kRuns);
    for (int n : sizes)
        if (!benchShop(n)) return 1;
    return 0;
}

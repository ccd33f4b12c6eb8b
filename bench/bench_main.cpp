// tavro-bench: how the lists, windows and printed documents behave at a large shop's size.
//
// For each shop size N (default 1,000, 10,000 and 50,000 customers) it makes a program folder in a
// temporary directory with tavro-setup's own code, fills it with a generated shop (shop.h:
// customers and vehicles, 4 N slips with about 20 lines each, N payments; always the same for
// the same N), and times in this one process, five runs each:
//  - the customer list opened full, the あ row from the full list, a name search, selecting a
//    customer, the postal lookup by code and by address;
//  - the inspection-due list searching one month, the work history of the large vehicle, the
//    ledger of the large customer (read and work table written), the slip list opened;
//  - the invoices of the large vehicle's slips to PDF, 1,000 address labels to PDF.
// Beside each it times the same SQL (captured as the program ran it) stepped through the raw
// SQLite C API, every column of every row read, in one transaction on a connection with the
// program's page cache; for the PDFs, the same drawing calls on a bare QPainter into a PDF.
// One line per measurement:
//
//   name N median_ms raw_ms ratio
//
// then the peak resident memory of the process while each operation ran ("peak_rss_mb N MB
// operation"; "list" for the customer list's measurements together).
#include "bench/paint.h"
#include "bench/shop.h"
#include "common/postal.h"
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
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "print/printer.h"
#include "reports/reportdata.h"
#include "reports/reportoutput.h"
#include "reports/reportrenderer.h"
#include "setup/postal_import.h"
#include "setup/programfolder.h"
#include "shell/globals.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"
#include "slips/ledgerwindows.h"
#include "slips/sliplists.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 5;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// ---- measuring ----------------------------------------------------------------------------

// The statements the program runs, as the engine saw them (bound values written in).
std::vector<QByteArray>* g_captured = nullptr;

int traceStatement(unsigned, void*, void* p, void*) {
    if (!g_captured) return 0;
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    if (char* sql = sqlite3_expanded_sql(stmt)) {
        const QByteArray text(sql);
        sqlite3_free(sql);
        if (!text.startsWith("PRAGMA") && !text.startsWith("BEGIN") && !text.startsWith("COMMIT") &&
            !text.startsWith("SAVEPOINT") && !text.startsWith("RELEASE") && !text.startsWith("--"))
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

// Steps every statement to its end in one transaction, reading every column of every row.
double rawRun(sqlite3* raw, const std::vector<QByteArray>& statements) {
    QElapsedTimer t;
    t.start();
    volatile size_t sink = 0;
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    for (const QByteArray& sql : statements) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(raw, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(raw));
            continue;
        }
        const int cols = sqlite3_column_count(stmt);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            for (int i = 0; i < cols; ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                sink = sink + (text ? static_cast<size_t>(sqlite3_column_bytes(stmt, i)) : 0);
            }
        if (rc != SQLITE_DONE) std::fprintf(stderr, "raw: %d %s: %s\n", rc, sqlite3_errmsg(raw), sql.constData());
        sqlite3_finalize(stmt);
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    return t.nsecsElapsed() / 1e6;
}

struct Connections {
    sqlite3* traced = nullptr;  // the program's
    sqlite3* raw = nullptr;     // the yardstick's
};

// Times an operation kRuns times (prepare runs untimed before each). Its yardstick: bare when
// given, else the SQL of the first timed run, timed the same number of times on the raw
// connection.
void measure(const char* name, int n, const Connections& c, const std::function<void()>& prepare,
             const std::function<void()>& op, const std::function<double()>& bare = {}) {
    std::vector<double> ours, yardstick;
    std::vector<QByteArray> statements;
    for (int run = 0; run < kRuns; ++run) {
        if (prepare) prepare();
        if (run == 0 && !bare) {
            g_captured = &statements;
            sqlite3_trace_v2(c.traced, SQLITE_TRACE_STMT, traceStatement, nullptr);
        }
        QElapsedTimer t;
        t.start();
        op();
        ours.push_back(t.nsecsElapsed() / 1e6);
        if (run == 0 && !bare) {
            sqlite3_trace_v2(c.traced, 0, nullptr, nullptr);
            g_captured = nullptr;
        }
    }
    for (int run = 0; run < kRuns; ++run) yardstick.push_back(bare ? bare() : rawRun(c.raw, statements));
    const double m = median(ours), r = median(yardstick);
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

void printPeak(const char* operation, int n) {
    std::printf("peak_rss_mb %d %.1f %s\n", n, peakRssMb(), operation);
    std::fflush(stdout);
}

double timed(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// ---- the operations -----------------------------------------------------------------------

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
}

// The ledger of the large customer (請求残額確認): read, work table written, shown.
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

// The invoices (seikyu.rpt) of the large vehicle's slips, to PDF.
void benchInvoices(int n, const Connections& c, const bench::Shop& shop, const QString& dir) {
    const QString file = dir + QStringLiteral("/invoices.pdf"), bareFile = dir + QStringLiteral("/invoices-bare.pdf");
    const tavro::reports::ReportJob job{QStringLiteral("seikyu.rpt"),
                                        tavro::reports::Selection(QStringLiteral("請求合計マスター.車両コード"),
                                                                  QStringLiteral("="), shop.largeVehicle)};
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

    benchCustomerList(n, c, shop);
    benchDueList(n, c);
    benchWorkHistory(n, c, shop);
    benchLedger(n, c, shop);
    benchSlipList(n, c);
    benchInvoices(n, c, shop, dir.path());
    benchLabels(n, c, dir.path());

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
    // for paper first).
    tavro::setMsgBoxHandler([](const tavro::MsgBoxCall&) { return tavro::vbOK; });
    // A finished PDF is not opened.
    tavro::setPdfViewer([](const QString&) { return true; });
    std::printf("# name N median_ms raw_ms ratio (%d runs each)\n", kRuns);
    for (int n : sizes)
        if (!benchShop(n)) return 1;
    return 0;
}

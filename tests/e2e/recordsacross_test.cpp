// Records live across windows. While one window shows a customer, a vehicle, an insurance
// contract, a slip or payments, another window may delete, move or change that record. Back in
// the first window, it shows its records as they are stored now, and none of its commands acts on
// a record that is gone: nothing is stored again under its code (nor anything under it), it is
// handed on to no window, and no older copy of a record changed elsewhere is written back over it.
//
// The subjects come from the program. Every registered window is opened with customer 1 and its
// car 11 current; a window that then shows one of their records needs a row: either a window the
// others can change records under (it stays open beside them), or one that is made afresh for
// each showing and closed before any other window works. Every command of every registered window
// is pressed on its record, every question answered Yes; one whose press writes a customer,
// vehicle, contract, slip or payment (as the database itself logs it) needs a row as a change.
// Each window of the first kind × each change of another window that touches a kind of record it
// shows × each of the window's commands, pressed after going back to it with every other window
// standing in. Every write a command makes is announced to the windows.
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/syaryo.h"
#include "customers/frmjin001.h"
#include "customers/frmkokyaku.h"
#include "customers/kokyakuform.h"
#include "mail/frmsyakengaitou.h"
#include "platform/appfolder.h"
#include "platform/components.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "program_start.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/windowregistry.h"
#include "common/vbvalue.h"
#include "platform/database.h"
#include "customers/kokyaku.h"
#include "slips/arari.h"
#include "slips/frmseibidenpyou.h"
#include "slips/injiwindow.h"
#include "slips/ledger.h"
#include "slips/ledgerwindows.h"
#include "slips/nyukin.h"
#include "support/gridclick.h"
#include "support/openings.h"
#include "support/showntext.h"
#include "support/stubwindows.h"
#include "support/windowboxes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <vector>

namespace {

using tavro::RecordChange;
using tavro::RecordKind;
using e2e_test::settle;

QString u(const char* s) { return QString::fromUtf8(s); }

using tavro::test::clickCell;
using tavro::test::rowWith;

// Everything a window shows, hidden parts and the entries of its lists included.
QString everythingShown(QWidget* w) { return tavro::test::everythingShown(w, {.hiddenToo = true, .listEntries = true}); }

// The shop: customers 1 to 3 with their cars, two contracts, two slips, customer 1's payments.
struct Car {
    int id, owner;
    const char* name;
};
const Car kCars[] = {{11, 1, "プリウス"}, {12, 1, "アクア"}, {21, 2, "フィット"}, {31, 3, "ノート"}, {32, 3, "デミオ"}};
const char* const kPeople[] = {"", "山田太郎", "佐藤花子", "鈴木一郎"};

const char* kindName(RecordKind k) {
    switch (k) {
    case RecordKind::Customer: return "顧客";
    case RecordKind::Vehicle: return "車両";
    case RecordKind::Contract: return "契約";
    case RecordKind::Slip: return "伝票";
    case RecordKind::Payment: return "入金";
    }
    return "?";
}

// A write the database logged: the kind of record, its key, the customer (and vehicle) it is
// stored under, the customer it was stored under before (none for a row added), and whether it
// was stored or deleted.
struct Write {
    QString kind;
    qint64 key = 0, customer = 0, vehicle = 0;
    bool deleted = false;
    QVariant formerCustomer;
    QString text() const {
        return QStringLiteral("%1 %2 (顧客 %3, 車両 %4) %5").arg(kind).arg(key).arg(customer).arg(vehicle).arg(deleted ? u("削除") : u("登録"));
    }
};

// The stored records by key, with whom each is stored under.
struct Stored {
    std::map<qint64, qint64> customers, vehicles, contracts, slips;  // key → customer
    std::map<qint64, qint64> contractVehicle, slipVehicle;
};

// What a change did: the records gone, and those moved to another customer (key → old customer).
struct Effects {
    std::set<qint64> customers, vehicles, contracts, slips;
    std::map<qint64, qint64> movedVehicles;
    bool any() const { return !customers.empty() || !vehicles.empty() || !contracts.empty() || !slips.empty() || !movedVehicles.empty(); }
};

class RecordsAcross;

// A window that shows records: how the clerk brings customer 1's records to it, what it holds
// (the keys of its records), and which of the values it shows differ from those stored now. A
// window that is made afresh for each showing and closed before another window works says why.
struct Holder {
    const char* window;
    std::set<RecordKind> shows;
    std::function<QWidget*(RecordsAcross&)> open = nullptr;
    std::function<QString(QWidget*)> holds = nullptr;
    std::function<QStringList(QWidget*)> untrue = nullptr;
    const char* why = "";
};

// A command of a window that deletes, moves or changes a record: the window shown on the record,
// what the clerk types before the command, and what must stay stored as the change left it.
struct Change {
    const char* window;
    const char* command;  // the button's object name
    const char* what;
    std::set<RecordKind> touches;
    std::function<QWidget*(RecordsAcross&)> open;
    std::function<void(RecordsAcross&, QWidget*)> prepare = nullptr;
    std::vector<std::pair<const char*, const char*>> kept = {};  // SQL giving one value → the value
};

QString named(const Change& c) { return u(c.window) + u'/' + u(c.command) + QStringLiteral("（%1）").arg(u(c.what)); }

// What a command handed to a window it opened: the window and the current customer and vehicle.
struct Handed {
    QString window;
    qint32 customer = 0, vehicle = 0;
};

class RecordsAcross : public e2e_test::ProgramStarted {
public:
    void SetUp() override {
        ProgramStarted::SetUp();
        if (HasFatalFailure()) return;
        logWrites();
        // A slip printed is printed: no preview waits for the clerk.
        tavro::slips::setSlipPrinter([](const QString&, qint64, QWidget*) { return tavro::slips::SlipPrintResult{true, false, {}}; });
        m_listener = std::make_unique<QObject>();
        tavro::listenToChanges(m_listener.get(), [this](const tavro::RecordChanges& changes) {
            for (const RecordChange& c : changes) m_heard.push_back(c);
        });
    }
    void TearDown() override {
        tavro::slips::setSlipPrinter({});
        m_listener.reset();
        m_opened.clear();  // closed while the folder they answer from is there
        ProgramStarted::TearDown();
    }

    // The shop is laid out behind the windows' backs, as before the program started: the windows
    // open on it afterwards.
    struct LaidOut {
        LaidOut() { g_DB->setWritesHeard(false); }
        ~LaidOut() { g_DB->setWritesHeard(true); }
    };
    void seed() override {
        const LaidOut quiet;
        tavro::Database& db = *g_DB;
        db.transaction([&] {
            for (const char* t : {"顧客マスター", "車両マスター", "D_任意保険", "請求合計マスター", "請求明細マスター", "入金マスター"})
                db.execute(u("DELETE FROM %1").arg(u(t)));
            for (int c = 1; c <= 3; ++c)
                db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1, 電話番号) VALUES (?, ?, 'ｶﾅ', "
                             "'105-0011', '東京都港区', '03-1111-2222')"),
                           {c, u(kPeople[c])});
            for (const Car& c : kCars)
                db.execute(u("INSERT INTO 車両マスター (ID, 顧客コード, 陸運支局, 数字, かな, 車両番号, 登録番号, 車名, 車検満了日, 走行距離) "
                             "VALUES (?, ?, '品川', '500', 'あ', ?, ?, ?, 20260410, 40000)"),
                           {c.id, c.owner, c.id, u("品川500あ%1").arg(c.id), u(c.name)});
            db.execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 保険期間T, 変更) "
                         "VALUES (5, 1, 11, 1, 1, 1, 0, 'P-5', '20270401', 0), (6, 2, 21, 1, 1, 1, 0, 'P-6', '20270401', 0)"));
            for (const auto& [slip, customer, car] : {std::tuple{101, 1, 11}, {102, 2, 21}}) {
                db.execute(u("INSERT INTO 請求合計マスター (伝票番号, 日付, 顧客コード, 車両コード, 作業名, 工賃計, 請求小計, 請求消費税, 請求合計, "
                             "伝票区分) VALUES (?, 20260320, ?, ?, '点検', 5000, 5000, 500, 5500, 2)"),
                           {slip, customer, car});
                db.execute(u("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 車両CD, 明細行, 工賃名, 工賃課税フラグ, 工賃, 消費税額, 合計金額) "
                             "VALUES (?, ?, ?, 1, '点検', 1, 5000, 500, 5500)"),
                           {slip, customer, car});
            }
            for (int d = 1; d <= 3; ++d)
                db.execute(u("INSERT INTO 入金マスター (顧客コード, 日付, 支払方法, 入金額) VALUES (1, ?, 0, ?)"), {20260300 + d, 1000 + d});
        });
        g_KokyakuCode = g_SyaryoID = g_PickCode = g_PickSyaryoID = 0;
        g_KokyakuActive = 0;
        g_MaxKokyakuCode = 3;
        g_MaxSyaryoID = 32;
    }

    // ---- the database's own log of writes ----

    void logWrites() {
        tavro::Database& db = *g_DB;
        db.execute(u("CREATE TEMP TABLE IF NOT EXISTS 書込 (種類 TEXT, キー INTEGER, 顧客 INTEGER, 車両 INTEGER, 削除 INTEGER, 旧顧客 INTEGER)"));
        struct Table {
            const char *table, *kind, *key, *customer, *vehicle;
        };
        const Table tables[] = {{"顧客マスター", "顧客", "顧客コード", "顧客コード", nullptr},
                                {"車両マスター", "車両", "ID", "顧客コード", "ID"},
                                {"D_任意保険", "契約", "ID", "顧客ID", "車両ID"},
                                {"請求合計マスター", "伝票", "伝票番号", "顧客コード", "車両コード"},
                                {"請求明細マスター", "伝票", "伝票番号", "顧客コード", "車両CD"},
                                {"入金マスター", "入金", "顧客コード", "顧客コード", nullptr}};
        int n = 0;
        for (const Table& t : tables)
            for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
                const QString row = u(op) == u("DELETE") ? u("OLD") : u("NEW");
                auto col = [&](const char* c) { return c ? row + u'.' + tavro::quoteName(u(c)) : u("NULL"); };
                const QString former = u(op) == u("INSERT") ? u("NULL") : u("OLD.") + tavro::quoteName(u(t.customer));
                db.execute(u("CREATE TEMP TRIGGER IF NOT EXISTS 書込%1 AFTER %2 ON %3 BEGIN INSERT INTO 書込 VALUES ('%4', %5, %6, %7, %8, %9); END")
                               .arg(++n)
                               .arg(u(op), tavro::quoteName(u(t.table)), u(t.kind), col(t.key), col(t.customer), col(t.vehicle))
                               .arg(u(op) == u("DELETE") ? 1 : 0)
                               .arg(former));
            }
        // Every other table of the file, by name.
        db.execute(u("CREATE TEMP TABLE IF NOT EXISTS 表書込 (表 TEXT)"));
        QStringList others;
        for (auto rs = db.query(u("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")); !rs.eof(); rs.moveNext())
            if (std::none_of(std::begin(tables), std::end(tables), [&](const Table& t) { return u(t.table) == rs.value(0).toString(); }) &&
                rs.value(0).toString() != u("請求明細マスター"))
                others << rs.value(0).toString();
        for (const QString& table : others)
            for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
                QString literal = table;
                literal.replace(u'\'', u("''"));
                db.execute(u("CREATE TEMP TRIGGER IF NOT EXISTS 表書込%1 AFTER %2 ON main.%3 BEGIN INSERT INTO 表書込 VALUES ('%4'); END")
                               .arg(++n)
                               .arg(u(op), tavro::quoteName(table), literal));
            }
    }
    std::set<QString> tablesWritten() {
        std::set<QString> out;
        for (auto rs = g_DB->query(u("SELECT DISTINCT 表 FROM temp.表書込")); !rs.eof(); rs.moveNext()) out.insert(rs.value(0).toString());
        return out;
    }
    std::vector<Write> writes() {
        std::vector<Write> out;
        for (auto rs = g_DB->query(u("SELECT 種類, キー, 顧客, 車両, 削除, 旧顧客 FROM temp.書込 ORDER BY rowid")); !rs.eof(); rs.moveNext())
            out.push_back({rs.value(0).toString(), rs.value(1).toLongLong(), rs.value(2).toLongLong(), rs.value(3).toLongLong(),
                           rs.value(4).toInt() == 1, rs.value(5)});
        return out;
    }
    void clearLog() {
        g_DB->execute(u("DELETE FROM temp.書込"));
        g_DB->execute(u("DELETE FROM temp.表書込"));
        tavro::deliverAnnouncedChanges();
        m_heard.clear();
        m_files = programFiles();
    }

    // The files of the program folder as they are now, each by its contents: the shop's database
    // (its writes are logged above), the program's own libraries, the logs and the pages printed
    // to a file aside.
    static std::map<QString, QByteArray> programFiles() {
        std::map<QString, QByteArray> out;
        const QDir folder(tavro::appFolder());
        for (QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QFileInfo f(it.next());
            const QString name = f.fileName();
            if (name.startsWith(u("Tavro.mdb")) || name.contains(u(".so")) || name == u(tavro::files::ErrLog) ||
                name == u(tavro::files::DebugLog) || name == u(tavro::files::RunningLock) || f.isExecutable() ||
                f.suffix().compare(u("pdf"), Qt::CaseInsensitive) == 0)
                continue;
            QFile file(f.filePath());
            if (!file.open(QIODevice::ReadOnly)) continue;
            out[folder.relativeFilePath(f.filePath())] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5);
        }
        return out;
    }
    std::map<QString, QByteArray> m_files;
    size_t m_recordsChecked = 0, m_filesChecked = 0, m_tablesChecked = 0;  // the records and files written that were looked for in the notice

    Stored storedNow() {
        Stored s;
        auto fill = [](const char* sql, std::map<qint64, qint64>& to, std::map<qint64, qint64>* second = nullptr) {
            for (auto rs = g_DB->query(u(sql)); !rs.eof(); rs.moveNext()) {
                to[rs.value(0).toLongLong()] = rs.value(1).toLongLong();
                if (second) (*second)[rs.value(0).toLongLong()] = rs.value(2).toLongLong();
            }
        };
        fill("SELECT 顧客コード, 顧客コード FROM 顧客マスター", s.customers);
        fill("SELECT ID, 顧客コード FROM 車両マスター", s.vehicles);
        fill("SELECT ID, 顧客ID, 車両ID FROM D_任意保険", s.contracts, &s.contractVehicle);
        fill("SELECT 伝票番号, 顧客コード, 車両コード FROM 請求合計マスター", s.slips, &s.slipVehicle);
        return s;
    }
    static Effects effectsOf(const Stored& before, const Stored& after) {
        Effects e;
        auto gone = [](const std::map<qint64, qint64>& b, const std::map<qint64, qint64>& a, std::set<qint64>& out) {
            for (const auto& [k, v] : b)
                if (!a.count(k)) out.insert(k);
        };
        gone(before.customers, after.customers, e.customers);
        gone(before.vehicles, after.vehicles, e.vehicles);
        gone(before.contracts, after.contracts, e.contracts);
        gone(before.slips, after.slips, e.slips);
        for (const auto& [k, owner] : before.vehicles)
            if (after.vehicles.count(k) && after.vehicles.at(k) != owner) e.movedVehicles[k] = owner;
        return e;
    }

    // Every record the database logged a write of was announced to the windows, with the
    // customer it is stored under now and the one it was stored under before the command (rows
    // deleted and stored again under one key, as payments are replaced, are that key stored); and
    // every file of the program folder the command changed, by its name.
    void expectAnnounced(const std::vector<Write>& logged, const std::string& by) {
        tavro::deliverAnnouncedChanges();
        const tavro::RecordChanges heard(QList<RecordChange>(m_heard.begin(), m_heard.end()));
        std::set<std::pair<QString, qint64>> records;
        for (const Write& w : logged) records.insert({w.kind, w.key});
        m_recordsChecked += records.size();
        for (const auto& [kind, key] : records) {
            std::vector<Write> rows;
            for (const Write& w : logged)
                if (w.kind == kind && w.key == key) rows.push_back(w);
            const Write& last = rows.back();
            const bool gone = last.deleted;
            const qint64 now = last.customer;
            const auto first = std::find_if(rows.begin(), rows.end(), [](const Write& w) { return w.formerCustomer.isValid(); });
            const bool storedBefore = first == rows.begin() && first != rows.end();
            const qint64 before = storedBefore ? first->formerCustomer.toLongLong() : now;
            const bool found = std::any_of(m_heard.begin(), m_heard.end(), [&](const RecordChange& c) {
                return u(kindName(c.kind)) == kind && c.key == key && (c.what == RecordChange::Deleted) == gone && c.customer == now &&
                       c.formerCustomer == before && (c.what == RecordChange::Moved) == (!gone && storedBefore && before != now);
            });
            EXPECT_TRUE(found) << by << ": " << kind.toStdString() << " " << key << " not announced as "
                               << (gone ? "deleted" : storedBefore && before != now ? "moved" : "stored") << " under 顧客 " << now
                               << " (before: 顧客 " << before << "); heard: " << heardText().toStdString();
        }
        const std::set<QString> tables = tablesWritten();
        m_tablesChecked += tables.size();
        for (const QString& table : tables)
            EXPECT_TRUE(heard.namesTable(table)) << by << ": table " << table.toStdString() << " written, not announced";
        const std::map<QString, QByteArray> files = programFiles();
        std::set<QString> changed;
        for (const auto& [name, sum] : files)
            if (!m_files.count(name) || m_files.at(name) != sum) changed.insert(name);
        for (const auto& [name, sum] : m_files)
            if (!files.count(name)) changed.insert(name);
        m_filesChecked += changed.size();
        for (const QString& name : changed)
            EXPECT_TRUE(heard.namesFile(QFileInfo(name).fileName())) << by << ": file " << name.toStdString() << " changed, not announced";
        m_files = files;
    }
    QString heardText() const {
        QStringList out;
        for (const RecordChange& c : m_heard)
            out << QStringLiteral("%1 %2 %3 (顧客 %4←%5)")
                       .arg(c.kind <= RecordKind::Payment ? u(kindName(c.kind)) : c.name)
                       .arg(c.key)
                       .arg(c.what == RecordChange::Deleted ? u("削除") : c.what == RecordChange::Moved ? u("移動") : u("登録"))
                       .arg(c.customer)
                       .arg(c.formerCustomer);
        return out.join(u", ");
    }

    // ---- windows ----

    using ProgramStarted::screen;
    // Any other window, shown beside the main window.
    QWidget* window(const char* name) {
        const tavro::WindowEntry* e = tavro::findWindow(u(name));
        if (!e || !e->instance) return nullptr;
        if (e->mdiChild) return screen(name);
        m_opened.push_back(std::make_unique<tavro::test::OpenedWindow>(
            *folder, frame, u(name), tavro::test::OpenedWindow::Options{.nonModal = true, .closeHelpers = false}));
        return m_opened.back()->get();
    }
    void closeAll() {
        folder->answers({tavro::vbYes, tavro::vbYes, tavro::vbYes, tavro::vbYes});
        m_opened.clear();
        closeWindows();
        tavro::unloadAllForms();
        settle();
        folder->clearAnswers();
        folder->clearMsgBoxes();
        tavro::programHooks().registerWindows();
    }
    // Back to a window, as the clerk clicks it: a working screen's frame made the active one.
    void backTo(QWidget* w) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            frame->mdiArea->setActiveSubWindow(sub);
            QApplication::setActiveWindow(frame);
        } else {
            w->raise();
            QApplication::setActiveWindow(w);
        }
        settle();
    }

    // The pickers hand back what they are told.
    void pickCustomer(QAbstractButton* command, int code) {
        tavro::test::registerStub(u("KokyakuWindow"), [code](QWidget*) { g_PickCode = code; });
        command->click();
        settle();
        tavro::programHooks().registerWindows();
    }
    void pickVehicle(QAbstractButton* command, int id, int owner) {
        tavro::test::registerStub(u("SyaryoWindows"), [id, owner](QWidget*) {
            g_PickSyaryoID = id;
            g_PickCode = owner;
        });
        command->click();
        settle();
        tavro::programHooks().registerWindows();
    }
    void current(int customer, int vehicle) {
        g_KokyakuActive = 1;
        g_KokyakuCode = customer;
        g_SyaryoID = vehicle;
        pus_ClearKokyaku();
        if (customer > 0) pf_DataGet(customer);
    }

    std::vector<RecordChange> m_heard;
    std::unique_ptr<QObject> m_listener;
    std::vector<std::unique_ptr<tavro::test::OpenedWindow>> m_opened;
};

// ---- the windows, on customer 1, its car 11, contract 5, slip 101 ----

QString stored(const QString& sql, const QVariantList& binds) { return g_DB->scalar(sql, binds).toString().trimmed(); }
QString nameOf(qint64 customer) { return stored(u("SELECT 顧客名 FROM 顧客マスター WHERE 顧客コード = ?"), {customer}); }
QString carOf(qint64 id) { return stored(u("SELECT 車名 FROM 車両マスター WHERE ID = ?"), {id}); }
bool customerStored(qint64 code) { return g_DB->scalar(u("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = ?"), {code}).toInt() > 0; }

frmJin001* homeList(RecordsAcross& t) {
    auto* list = static_cast<frmJin001*>(t.screen("frmJin001"));
    clickCell(list->FGrid, rowWith(*list->FGrid, 18, u("1")), 1);
    clickCell(list->vsF, rowWith(*list->vsF, 11, u("11")), 1);
    settle();
    return list;
}

// The home list: every customer stored is listed under its name; the chosen one is stored and
// its cars are the ones listed.
QStringList listUntrue(QWidget* w) {
    auto* list = static_cast<frmJin001*>(w);
    QStringList out;
    QStringList listed, storedCodes;
    for (int r = 1; r < list->FGrid->rows(); ++r) {
        const QString code = list->FGrid->textMatrix(r, 18);
        listed << code;
        if (list->FGrid->textMatrix(r, 1) != nameOf(code.toLongLong()))
            out << QStringLiteral("顧客 %1 を「%2」と表示").arg(code, list->FGrid->textMatrix(r, 1));
    }
    for (auto rs = g_DB->query(u("SELECT 顧客コード FROM 顧客マスター WHERE 顧客名 <> '' ORDER BY 顧客コード")); !rs.eof(); rs.moveNext())
        storedCodes << rs.value(0).toString();
    listed.sort();
    if (listed != storedCodes) out << u("一覧の顧客 ") + listed.join(u',') + u(" / 登録 ") + storedCodes.join(u',');
    const qint32 chosen = list->selectedKokyaku();
    if (chosen > 0 && !customerStored(chosen)) out << QStringLiteral("選択中の顧客 %1 は登録されていない").arg(chosen);
    QStringList cars, storedCars;
    for (int r = 1; r < list->vsF->rows(); ++r) cars << list->vsF->textMatrix(r, 11);
    for (auto rs = g_DB->query(u("SELECT ID FROM 車両マスター WHERE 顧客コード = ? ORDER BY ID"), {chosen}); chosen > 0 && !rs.eof(); rs.moveNext())
        storedCars << rs.value(0).toString();
    cars.sort();
    if (cars != storedCars) out << u("保有車両 ") + cars.join(u',') + u(" / 登録 ") + storedCars.join(u',');
    if (list->selectedSyaryo() > 0 && !cars.contains(QString::number(list->selectedSyaryo())))
        out << QStringLiteral("選択中の車両 %1 は一覧にない").arg(list->selectedSyaryo());
    return out;
}

frm整備顧客* console(RecordsAcross& t) {
    auto* c = static_cast<frm整備顧客*>(t.screen("frm整備顧客"));
    t.pickVehicle(c->Command1, 11, 1);
    return c;
}

// A console: the customer shown under a stored code shows its stored name; the vehicle shown
// under a stored ID its stored car name.
template <class Console>
QStringList consoleUntrue(QWidget* w) {
    auto* c = static_cast<Console*>(w);
    QStringList out;
    const qint64 code = c->customer->im_NO->text().toLongLong();
    if (customerStored(code) && c->customer->Text1->text().trimmed() != nameOf(code))
        out << QStringLiteral("顧客 %1 を「%2」と表示（登録は「%3」）").arg(code).arg(c->customer->Text1->text(), nameOf(code));
    const qint64 car = c->lblSno->text().toLongLong();
    const QString carName = c->line(u("txt_車名(1)"))->text().trimmed();
    if (!carOf(car).isEmpty() && carName != carOf(car))
        out << QStringLiteral("車両 %1 を「%2」と表示（登録は「%3」）").arg(car).arg(carName, carOf(car));
    return out;
}
template <class Console>
QString consoleHolds(QWidget* w) {
    auto* c = static_cast<Console*>(w);
    return c->customer->im_NO->text() + u'/' + c->lblSno->text();
}

frm整備伝票* slipEditor(RecordsAcross& t) {
    t.current(1, 11);
    auto* e = static_cast<frm整備伝票*>(t.window("frm整備伝票"));
    e->Cmb_Denban->setText(u("101"));
    e->ps_伝票Get();
    settle();
    return e;
}
QStringList slipEditorUntrue(QWidget* w) {
    auto* e = static_cast<frm整備伝票*>(w);
    QStringList out;
    const qint64 code = e->KokyakuCode->text().toLongLong();
    if (customerStored(code) && e->KokyakuName->text().trimmed() != nameOf(code))
        out << QStringLiteral("顧客 %1 を「%2」と表示").arg(code).arg(e->KokyakuName->text());
    const qint64 car = e->SyaryoCode->text().toLongLong();
    const qint64 owner = stored(u("SELECT 顧客コード FROM 車両マスター WHERE ID = ?"), {car}).toLongLong();
    if (car > 0 && owner == code && !e->Syamei->text().startsWith(carOf(car)))
        out << QStringLiteral("車両 %1 を「%2」と表示").arg(car).arg(e->Syamei->text());
    return out;
}

Nyukin* payments(RecordsAcross& t) {
    t.current(1, 11);
    return static_cast<Nyukin*>(t.window("Nyukin"));
}
// Payments: the customers offered are the stored ones under their names; the payments and the
// balance shown are the stored ones of the customer chosen.
QStringList paymentsUntrue(QWidget* w) {
    auto* n = static_cast<Nyukin*>(w);
    QStringList out, offered, storedCodes;
    for (int i = 0; i < n->kokyaku->count(); ++i) {
        offered << n->kokyaku->itemData(i).toString();
        if (n->kokyaku->itemText(i).trimmed() != nameOf(n->kokyaku->itemData(i).toLongLong()))
            out << QStringLiteral("顧客 %1 を「%2」と表示").arg(n->kokyaku->itemData(i).toString(), n->kokyaku->itemText(i));
    }
    for (auto rs = g_DB->query(u("SELECT 顧客コード FROM 顧客マスター ORDER BY 顧客コード")); !rs.eof(); rs.moveNext())
        storedCodes << rs.value(0).toString();
    if (offered != storedCodes) out << u("選べる顧客 ") + offered.join(u',') + u(" / 登録 ") + storedCodes.join(u',');
    if (n->customer() > 0 && customerStored(n->customer())) {
        QStringList shown, kept;
        for (const auto& e : n->list().entries())
            if (e[2].toLongLong() != 0) shown << e[2].toString();
        for (auto rs = g_DB->query(u("SELECT 入金額 FROM 入金マスター WHERE 顧客コード = ? ORDER BY rowid"), {n->customer()}); !rs.eof(); rs.moveNext())
            kept << rs.value(0).toString();
        if (shown != kept) out << u("入金 ") + shown.join(u',') + u(" / 登録 ") + kept.join(u',');
        const qint64 billed = g_DB->scalar(u("SELECT COALESCE(SUM(請求合計), 0) FROM 請求合計マスター WHERE 顧客コード = ? AND 伝票区分 = 2"),
                                           {n->customer()})
                                  .toLongLong();
        if (n->billedTotal() != billed) out << QStringLiteral("請求額 %1 / 登録 %2").arg(n->billedTotal()).arg(billed);
    }
    return out;
}

template <class T>
T* ledger(RecordsAcross& t, const char* name) {
    t.current(1, 11);
    return static_cast<T*>(t.window(name));
}
// A ledger: the lines shown are those of the customer's stored slips and payments, each with its
// date, plate, amount and running balance as a full read gives them, under the customer's stored
// name.
QStringList ledgerUntrue(QWidget* w) {
    auto* l = static_cast<LedgerWindow*>(w);
    QStringList out;
    const qint32 code = l->Code->text().toInt();
    if (code <= 0) return out;
    if (customerStored(code) && l->Kokyaku->text().trimmed() != nameOf(code))
        out << QStringLiteral("顧客 %1 を「%2」と表示").arg(code).arg(l->Kokyaku->text());
    auto line = [](const tavro::slips::LedgerLine& x) {
        return QStringLiteral("%1:%2:%3:%4:%5").arg(x.payment ? 0 : qint64(x.slipNo)).arg(x.date).arg(x.plate).arg(x.amount).arg(x.balance);
    };
    QStringList shown, kept;
    for (const auto& x : l->ledger().lines) shown << line(x);
    const bool all = l->objectName() == u("frm一覧");
    for (const auto& x : tavro::slips::readLedger(*g_DB, code, all ? tavro::slips::LedgerKind::AllSlips : tavro::slips::LedgerKind::Balance).lines)
        kept << line(x);
    if (shown != kept) out << u("明細 ") + shown.join(u',') + u(" / 登録 ") + kept.join(u',');
    return out;
}

frm車検該当一覧* dueList(RecordsAcross& t) {
    auto* d = static_cast<frm車検該当一覧*>(t.window("frm車検該当一覧"));
    d->ImFDay->setValue(20260401);
    d->ImTDay->setValue(20260430);
    d->Command5_Click();
    settle();
    return d;
}
// The inspection due list: the cars listed are the stored ones due, each under its owner's name.
QStringList dueListUntrue(QWidget* w) {
    auto* d = static_cast<frm車検該当一覧*>(w);
    QStringList out, listed, due;
    for (int r = 1; r < d->FGrid->rows(); ++r) {
        const QString car = d->FGrid->textMatrix(r, 6);
        const QString name = d->FGrid->textMatrix(r, 2);
        listed << car + u'/' + name;
    }
    for (auto rs = g_DB->query(u("SELECT v.車名, c.顧客名 FROM 車両マスター v LEFT JOIN 顧客マスター c ON c.顧客コード = v.顧客コード "
                                 "WHERE v.車検満了日 BETWEEN 20260401 AND 20260430 ORDER BY v.rowid"));
         !rs.eof(); rs.moveNext())
        due << rs.value(0).toString().trimmed() + u'/' + rs.value(1).toString().trimmed();
    if (listed != due) out << u("一覧 ") + listed.join(u',') + u(" / 登録 ") + due.join(u',');
    return out;
}

const std::set<RecordKind> kCustomerAndCar{RecordKind::Customer, RecordKind::Vehicle};

// A window made afresh for each showing and closed before another window works, and why.
Holder madeAfresh(const char* window, const char* why) { return {window, {}, nullptr, nullptr, nullptr, why}; }

std::vector<Holder> holders() {
    const std::set<RecordKind> ledgerKinds{RecordKind::Customer, RecordKind::Slip, RecordKind::Payment, RecordKind::Vehicle};
    auto ledgerHolds = [](QWidget* w) { return static_cast<LedgerWindow*>(w)->Code->text(); };
    return {
        {"frmJin001", kCustomerAndCar, [](RecordsAcross& t) { return static_cast<QWidget*>(homeList(t)); },
         [](QWidget* w) {
             auto* l = static_cast<frmJin001*>(w);
             return QStringLiteral("%1/%2").arg(l->selectedKokyaku()).arg(l->selectedSyaryo());
         },
         listUntrue},
        {"frm整備顧客", kCustomerAndCar, [](RecordsAcross& t) { return static_cast<QWidget*>(console(t)); }, consoleHolds<frm整備顧客>,
         consoleUntrue<frm整備顧客>},
        {"frm整備伝票", {RecordKind::Customer, RecordKind::Vehicle, RecordKind::Slip},
         [](RecordsAcross& t) { return static_cast<QWidget*>(slipEditor(t)); },
         [](QWidget* w) {
             auto* e = static_cast<frm整備伝票*>(w);
             return e->Cmb_Denban->text() + u'/' + e->KokyakuCode->text() + u'/' + e->SyaryoCode->text();
         },
         slipEditorUntrue},
        {"Nyukin", {RecordKind::Customer, RecordKind::Payment, RecordKind::Slip},
         [](RecordsAcross& t) { return static_cast<QWidget*>(payments(t)); },
         [](QWidget* w) { return QString::number(static_cast<Nyukin*>(w)->customer()); }, paymentsUntrue},
        {"Toiawase", ledgerKinds, [](RecordsAcross& t) { return static_cast<QWidget*>(ledger<Toiawase>(t, "Toiawase")); }, ledgerHolds,
         ledgerUntrue},
        {"frm一覧", ledgerKinds, [](RecordsAcross& t) { return static_cast<QWidget*>(ledger<frm一覧>(t, "frm一覧")); }, ledgerHolds,
         ledgerUntrue},
        {"frm車検該当一覧", kCustomerAndCar, [](RecordsAcross& t) { return static_cast<QWidget*>(dueList(t)); },
         [](QWidget*) { return u("一覧"); }, dueListUntrue},
        // Made afresh for each showing, and shown modally: no other window works while they are
        // open, and what they open changes none of the records they show.
        madeAfresh("frm任意保険顧客", "modal over the main window; its pickers change nothing"),
        madeAfresh("frm顧客のみ", "modal; read afresh at each opening"),
        madeAfresh("Kokyaku", "modal, made anew for each showing"),
        madeAfresh("Syaryo", "modal; read afresh at each opening"),
        madeAfresh("KokyakuWindow", "a picker: modal, made anew for each showing"),
        madeAfresh("SyaryoWindows", "a picker: modal, reads the cars at each showing"),
        madeAfresh("frm一覧請求", "modal over the customer list; read at each opening"),
        madeAfresh("frm明細一覧", "modal; reads the car's lines at each opening"),
        madeAfresh("frm請求合計一覧", "a picker of the slip editor: modal, read at each showing"),
        madeAfresh("frm任意保険該当一覧", "modal over the main window; searched at each opening"),
        madeAfresh("frm粗利計算", "modal over the main window; read at each 表示"),
        madeAfresh("OilKeep", "modal; reads the customers at each opening"),
    };
}

// ---- the changes ----

frm整備顧客* consoleOn(RecordsAcross& t, int car, int customer) {
    auto* c = static_cast<frm整備顧客*>(t.screen("frm整備顧客"));
    t.pickVehicle(c->Command1, car, 1);
    if (customer != 1) t.pickCustomer(c->Command2, customer);
    return c;
}
frm任意保険顧客* insurance(RecordsAcross& t, int customer) {
    auto* w = static_cast<frm任意保険顧客*>(t.window("frm任意保険顧客"));
    w->cmdFkey[3]->click();
    settle();
    const int row = rowWith(*w->FGrid, 21, u("5"));
    EXPECT_GT(row, 0);
    w->FGrid->setRow(row);
    w->FGrid_DblClick();
    settle();
    if (customer != 1) t.pickCustomer(w->Command2, customer);
    return w;
}
void typeOver(QLineEdit* box, const char* text) {
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    box->insert(u(text));
    settle();
}

const char* const kRenamed = "SELECT 顧客名 FROM 顧客マスター WHERE 顧客コード = 1";
const char* const kCarRenamed = "SELECT 車名 FROM 車両マスター WHERE ID = 11";

// Slip 101 printed by the output chooser: the print marks the slip as printed.
Change printed(const char* command) {
    return {"InjiWIndow", command, "伝票 101 を印刷", {RecordKind::Slip}, [](RecordsAcross& t) {
                t.current(1, 11);
                g_PickCode = 101;
                return t.window("InjiWIndow");
            }};
}

std::vector<Change> changes() {
    const std::set<RecordKind> customerGoes{RecordKind::Customer, RecordKind::Vehicle};
    return {
        {"frmJin001", "Command6", "顧客 1 を削除", customerGoes, [](RecordsAcross& t) { return static_cast<QWidget*>(homeList(t)); }},
        {"frm顧客のみ", "Command6", "顧客 1 を削除", customerGoes,
         [](RecordsAcross& t) {
             t.current(1, 0);
             return t.window("frm顧客のみ");
         }},
        {"frm顧客のみ", "Command1", "顧客 1 の名前を変更", {RecordKind::Customer},
         [](RecordsAcross& t) {
             t.current(1, 0);
             return t.window("frm顧客のみ");
         },
         [](RecordsAcross&, QWidget* w) {
             auto* e = static_cast<frm顧客のみ*>(w);
             if (e->FuriGana1) e->FuriGana1->setMText(u("山田次郎"));
             else e->txtNamePlain->setText(u("山田次郎"));
         },
         {{kRenamed, "山田次郎"}}},
        {"Kokyaku", "Command2", "顧客 1 を削除", customerGoes,
         [](RecordsAcross& t) {
             auto* k = static_cast<Kokyaku*>(t.window("Kokyaku"));
             k->KokyakuCode->setText(u("1"));
             k->ps_KokyakuGet();
             return static_cast<QWidget*>(k);
         }},
        {"Kokyaku", "Command3", "顧客 1 の名前を変更", {RecordKind::Customer},
         [](RecordsAcross& t) {
             auto* k = static_cast<Kokyaku*>(t.window("Kokyaku"));
             k->KokyakuCode->setText(u("1"));
             k->ps_KokyakuGet();
             return static_cast<QWidget*>(k);
         },
         [](RecordsAcross&, QWidget* w) { static_cast<Kokyaku*>(w)->KokyakuName->setText(u("山田次郎")); }, {{kRenamed, "山田次郎"}}},
        {"frm整備顧客", "Command6", "顧客 1 を削除", customerGoes, [](RecordsAcross& t) { return static_cast<QWidget*>(consoleOn(t, 11, 1)); }},
        {"frm整備顧客", "Command3", "車両 11 を削除", {RecordKind::Vehicle},
         [](RecordsAcross& t) { return static_cast<QWidget*>(consoleOn(t, 11, 1)); }},
        {"frm整備顧客", "cmdFkey_0", "顧客 1 の名前と車両 11 の車名を変更", kCustomerAndCar,
         [](RecordsAcross& t) { return static_cast<QWidget*>(consoleOn(t, 11, 1)); },
         [](RecordsAcross&, QWidget* w) {
             auto* c = static_cast<frm整備顧客*>(w);
             typeOver(c->customer->Text1, "山田次郎");
             typeOver(c->line(u("txt_車名(1)")), "カローラ");
         },
         {{kRenamed, "山田次郎"}, {kCarRenamed, "カローラ"}}},
        {"frm整備顧客", "cmdFkey_0", "車両 11 を顧客 2 へ移動", {RecordKind::Vehicle, RecordKind::Contract},
         [](RecordsAcross& t) { return static_cast<QWidget*>(consoleOn(t, 11, 2)); }},
        {"frm整備顧客", "cmdFkey_4", "車両 11 を顧客 2 へ移動（伝票作成）", {RecordKind::Vehicle, RecordKind::Contract},
         [](RecordsAcross& t) { return static_cast<QWidget*>(consoleOn(t, 11, 2)); }},
        {"frm任意保険顧客", "Command6", "顧客 1 を削除", customerGoes, [](RecordsAcross& t) { return static_cast<QWidget*>(insurance(t, 1)); }},
        {"frm任意保険顧客", "Command3", "契約 5 を削除", {RecordKind::Contract},
         [](RecordsAcross& t) { return static_cast<QWidget*>(insurance(t, 1)); }},
        {"frm任意保険顧客", "cmdFkey_0", "顧客 1 の名前を変更", {RecordKind::Customer, RecordKind::Vehicle, RecordKind::Contract},
         [](RecordsAcross& t) { return static_cast<QWidget*>(insurance(t, 1)); },
         [](RecordsAcross&, QWidget* w) { typeOver(static_cast<frm任意保険顧客*>(w)->customer->Text1, "山田次郎"); }, {{kRenamed, "山田次郎"}}},
        {"frm任意保険顧客", "cmdFkey_0", "車両 11 を顧客 2 へ移動", {RecordKind::Vehicle, RecordKind::Contract},
         [](RecordsAcross& t) { return static_cast<QWidget*>(insurance(t, 2)); }},
        {"Syaryo", "Command3", "車両 11 を削除", {RecordKind::Vehicle},
         [](RecordsAcross& t) {
             t.current(1, 11);
             Syaryo::CarNo = 11;
             return t.window("Syaryo");
         }},
        {"Syaryo", "cmdFkey_0", "車両 11 の車名を変更", {RecordKind::Vehicle},
         [](RecordsAcross& t) {
             t.current(1, 11);
             Syaryo::CarNo = 11;
             return t.window("Syaryo");
         },
         [](RecordsAcross&, QWidget* w) { typeOver(static_cast<Syaryo*>(w)->line(u("txt_車名(1)")), "カローラ"); }, {{kCarRenamed, "カローラ"}}},
        {"frm整備伝票", "Command10", "伝票 101 を削除", {RecordKind::Slip}, [](RecordsAcross& t) { return static_cast<QWidget*>(slipEditor(t)); }},
        {"frm整備伝票", "Command11", "伝票 101 と車両 11 の走行距離を変更", {RecordKind::Slip, RecordKind::Vehicle},
         [](RecordsAcross& t) { return static_cast<QWidget*>(slipEditor(t)); },
         [](RecordsAcross&, QWidget* w) { typeOver(static_cast<frm整備伝票*>(w)->Soukou, "55000"); },
         {{"SELECT 走行距離 FROM 車両マスター WHERE ID = 11", "55000"}}},
        {"frm整備伝票", "Command13", "伝票 101 を登録して印刷", {RecordKind::Slip, RecordKind::Vehicle},
         [](RecordsAcross& t) { return static_cast<QWidget*>(slipEditor(t)); },
         [](RecordsAcross&, QWidget* w) { typeOver(static_cast<frm整備伝票*>(w)->Soukou, "55000"); },
         {{"SELECT 走行距離 FROM 車両マスター WHERE ID = 11", "55000"}}},
        printed("Command1"),
        printed("Command2"),
        printed("Command4"),
        printed("Command5"),
        {"frm粗利計算", "Command4", "伝票 101 の原価を変更", {RecordKind::Slip},
         [](RecordsAcross& t) { return t.window("frm粗利計算"); },
         [](RecordsAcross&, QWidget* w) {
             auto* a = static_cast<frm粗利計算*>(w);
             a->SDate->setValue(20260301);
             a->EDate->setValue(20260331);
             a->Command1->click();
             settle();
             a->vsFGrid->setTextMatrix(rowWith(*a->vsFGrid, frm粗利計算::colSlipNo, u("101")), frm粗利計算::colLabourCost, u("1234"));
         },
         {{"SELECT 原価工賃 FROM 請求合計マスター WHERE 伝票番号 = 101", "1234"}}},
        {"Nyukin", "Command2", "顧客 1 の入金を変更", {RecordKind::Payment},
         [](RecordsAcross& t) { return static_cast<QWidget*>(payments(t)); },
         [](RecordsAcross&, QWidget* w) {
             auto* n = static_cast<Nyukin*>(w);
             QTest::mouseClick(n->Kin[1], Qt::LeftButton);
             n->Command3->click();
         },
         {{"SELECT COUNT(*) FROM 入金マスター WHERE 顧客コード = 1", "2"}}},
    };
}

// ---- the subjects from the program ----

struct Current {
    int customer, vehicle;
};

// What a registered window shows when opened with a customer and its car current.
QString shownWith(RecordsAcross& t, const QString& name, Current c) {
    t.seed();
    t.current(c.customer, c.vehicle);
    QString text;
    if (QWidget* w = t.window(name.toUtf8().constData())) text = everythingShown(w);
    t.closeAll();
    return text;
}

TEST_F(RecordsAcross, EveryWindowThatShowsARecordAndEveryCommandThatWritesOneHasARow) {
    const std::vector<Holder> rows = holders();
    std::set<QString> rowNames;
    for (const Holder& h : rows) rowNames.insert(u(h.window));
    QStringList showing;
    for (const QString& name : tavro::registeredWindowNames()) {
        SCOPED_TRACE(name.toStdString());
        const QString first = shownWith(*this, name, {1, 11});
        const bool shows = first.contains(u("山田太郎")) || first.contains(u("プリウス"));
        if (!shows) continue;
        showing << name;
        EXPECT_TRUE(rowNames.count(name)) << "a window that shows a customer or a car without a row";
    }
    RecordProperty("holders", showing.join(QStringLiteral("; ")).toStdString());
    // A row that brings the records shows them.
    for (const Holder& h : rows) {
        if (!h.open) continue;
        SCOPED_TRACE(h.window);
        seed();
        QWidget* w = h.open(*this);
        ASSERT_TRUE(w);
        const QString text = everythingShown(w);
        EXPECT_TRUE(text.contains(u("山田太郎")) || text.contains(u("プリウス"))) << "shows no record";
        closeAll();
    }

    // Every command of every registered window, on the window's own record where a row brings
    // one, else with customer 1 and car 11 current; the commands that write a record.
    const std::vector<Change> table = changes();
    std::map<QString, std::function<QWidget*(RecordsAcross&)>> openers;
    for (const Holder& h : rows)
        if (h.open) openers[u(h.window)] = h.open;
    for (const Change& c : table) openers.emplace(u(c.window), c.open);
    std::set<QString> writing;
    int pressedCount = 0;
    for (const QString& name : tavro::registeredWindowNames()) {
        SCOPED_TRACE(name.toStdString());
        auto open = [&]() -> QWidget* {
            seed();
            current(1, 11);
            QWidget* w = openers.count(name) ? openers[name](*this) : window(name.toUtf8().constData());
            clearLog();
            return w;
        };
        QStringList commands;
        if (QPointer<QWidget> w = open())
            for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(w)) commands << b->objectName();
        closeAll();
        // Each command on the window as it opened: opened again once a command changed what it shows.
        QPointer<QWidget> w;
        QString asOpened;
        for (const QString& command : commands) {
            if (!w || !w->isVisible() || everythingShown(w) != asOpened) {
                closeAll();
                w = open();
                if (w) asOpened = everythingShown(w);
            }
            if (!w) break;
            QPointer<QAbstractButton> b = w->findChild<QAbstractButton*>(command);
            if (!b || !b->isVisible() || !b->isEnabled()) continue;
            tavro::test::OpeningWatch watch({name});
            watch.keep(w);
            folder->clearAnswers();
            folder->clearMsgBoxes();
            ++pressedCount;
            watch.openedBy([&] { b->click(); });
            settle();
            const std::vector<Write> logged = writes();
            if (qEnvironmentVariableIsSet("TRACE_DISCOVERY")) std::cerr << (name + u'/' + command).toStdString() << " writes " << logged.size() << " said " << folder->prompts().join(u'|').toStdString() << "\n";
            expectAnnounced(logged, (name + u'/' + command).toStdString());
            if (!logged.empty()) {
                writing.insert(name + u'/' + command);
                w = nullptr;
            }
        }
        closeAll();
    }
    QStringList found(writing.begin(), writing.end());
    RecordProperty("changes", found.join(QStringLiteral("; ")).toStdString());
    RecordProperty("commands pressed", pressedCount);
    RecordProperty("records written", int(m_recordsChecked));
    RecordProperty("files written", int(m_filesChecked));
    RecordProperty("tables written", int(m_tablesChecked));
    std::set<QString> changeRows;
    for (const Change& c : table) changeRows.insert(u(c.window) + u'/' + u(c.command));
    for (const QString& w : writing) EXPECT_TRUE(changeRows.count(w)) << "a command that writes a record without a row: " << w.toStdString();
    // Each row's command writes, on the record its row brings.
    for (const Change& c : table) {
        SCOPED_TRACE(named(c).toStdString());
        seed();
        QPointer<QWidget> w = c.open(*this);
        ASSERT_TRUE(w);
        if (c.prepare) c.prepare(*this, w);
        clearLog();
        QPointer<QAbstractButton> b = w->findChild<QAbstractButton*>(u(c.command));
        ASSERT_TRUE(b);
        {
            tavro::test::OpeningWatch watch({u(c.window)});
            watch.keep(w);
            folder->clearAnswers();
            watch.openedBy([&] { b->click(); });
            settle();
        }
        EXPECT_FALSE(writes().empty()) << "writes nothing; said " << folder->prompts().join(u'|').toStdString();
        closeAll();
    }
}

// Whether a window takes the current customer (or the current vehicle): opened with customer 1
// current it shows it, and not with customer 2 current.
bool takesCurrent(RecordsAcross& t, const QString& name, bool vehicle) {
    static std::map<std::pair<QString, bool>, bool> known;
    if (auto it = known.find({name, vehicle}); it != known.end()) return it->second;
    const QString first = vehicle ? shownWith(t, name, {0, 11}) : shownWith(t, name, {1, 0});
    const QString second = vehicle ? shownWith(t, name, {0, 21}) : shownWith(t, name, {2, 0});
    const QString mark = vehicle ? u("プリウス") : u("山田太郎");
    return known[{name, vehicle}] = first.contains(mark) && !second.contains(mark);
}

class Across : public RecordsAcross, public ::testing::WithParamInterface<const char*> {};

TEST_P(Across, BackInTheWindowNoCommandActsOnAGoneRecordAndWhatItShowsIsStored) {
    const std::vector<Holder> rows = holders();
    const auto holder = std::find_if(rows.begin(), rows.end(), [](const Holder& h) { return u(h.window) == u(GetParam()); });
    ASSERT_NE(holder, rows.end());
    const Holder& h = *holder;
    int runs = 0, used = 0, pressed = 0;
    std::vector<Handed> handed;
    std::vector<std::string> handedBy;
    for (const Change& x : changes()) {
        if (u(x.window) == u(h.window)) continue;
        if (!std::any_of(x.touches.begin(), x.touches.end(), [&](RecordKind k) { return h.shows.count(k); })) continue;
        SCOPED_TRACE(named(x).toStdString());
        ++used;
        Effects effects;
        std::vector<Write> changed;
        std::map<qint64, qint64> slipCars;
        // The window on its records, the change made in the other window, and back.
        auto setUpScenario = [&]() -> QWidget* {
            closeAll();
            seed();
            QPointer<QWidget> w = h.open(*this);
            if (!w) return nullptr;
            const Stored before = storedNow();
            slipCars = before.slipVehicle;
            clearLog();
            {
                QPointer<QWidget> other = x.open(*this);
                if (!other) {
                    ADD_FAILURE() << "the changing window did not open";
                    return nullptr;
                }
                if (x.prepare) x.prepare(*this, other);
                QPointer<QAbstractButton> b = other->findChild<QAbstractButton*>(u(x.command));
                if (!b) {
                    ADD_FAILURE() << "no command";
                    return nullptr;
                }
                clearLog();
                {
                    tavro::test::OpeningWatch watch({u(x.window)});
                    watch.keep(other);
                    folder->clearAnswers();
                    watch.openedBy([&] { b->click(); });
                    settle();
                }
                changed = writes();
                expectAnnounced(changed, named(x).toStdString());
                // The other window closed as the clerk closes it.
                if (other && other != w) {
                    if (qobject_cast<QMdiSubWindow*>(other->parentWidget())) {
                        const tavro::WindowEntry* e = tavro::findWindow(u(x.window));
                        if (e && e->unload) e->unload();
                    } else {
                        other->close();
                    }
                    settle();
                }
            }
            tavro::programHooks().registerWindows();
            effects = effectsOf(before, storedNow());
            for (const auto& [sql, value] : x.kept)
                if (stored(u(sql), {}) != u(value)) ADD_FAILURE() << "the change was not made: " << sql;
            if (!w) return nullptr;
            backTo(w);
            folder->clearMsgBoxes();
            clearLog();
            return w;
        };
        QPointer<QWidget> w = setUpScenario();
        ASSERT_TRUE(w) << "the window did not open";
        ++runs;
        // Shown again: what it shows is what is stored.
        for (const QString& s : h.untrue(w)) ADD_FAILURE() << "shown, not stored: " << s.toStdString();
        const QString holding = h.holds(w);
        QStringList commands;
        for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(w)) commands << b->objectName();
        for (const QString& command : commands) {
            SCOPED_TRACE(command.toStdString());
            if (!w || !w->isVisible() || h.holds(w) != holding) {
                w = setUpScenario();
                ++runs;
                if (!w) break;
            }
            QPointer<QAbstractButton> b = w->findChild<QAbstractButton*>(command);
            if (!b || !b->isVisible() || !b->isEnabled()) continue;
            ++pressed;
            std::vector<Handed> opened;
            std::map<QString, std::function<void(QWidget*)>> work;
            for (const QString& name : tavro::registeredWindowNames())
                work[name] = [&opened, name](QWidget*) { opened.push_back({name, g_KokyakuCode, g_SyaryoID}); };
            {
                tavro::test::OpeningWatch watch({u(h.window)}, work);
                watch.keep(w);
                folder->clearAnswers();
                folder->clearMsgBoxes();
                watch.openedBy([&] { b->click(); });
                settle();
            }
            const QString said = folder->prompts().join(u'|');
            // Nothing stored under a record gone, and nothing written back over a change.
            for (const Write& wr : writes()) {
                if (wr.deleted) continue;
                // A stored slip keeps the car it was stored with, also one gone since.
                const bool ownCar = wr.kind == u("伝票") && slipCars.count(wr.key) && slipCars.at(wr.key) == wr.vehicle;
                const bool underGone = effects.customers.count(wr.customer) || (effects.vehicles.count(wr.vehicle) && !ownCar) ||
                                       (wr.kind == u("顧客") && effects.customers.count(wr.key)) ||
                                       (wr.kind == u("車両") && effects.vehicles.count(wr.key)) ||
                                       (wr.kind == u("契約") && effects.contracts.count(wr.key));
                EXPECT_FALSE(underGone) << "stored under a record gone: " << wr.text().toStdString() << "\nsaid: " << said.toStdString();
                if (wr.kind == u("車両") && effects.movedVehicles.count(wr.key) && wr.customer == effects.movedVehicles.at(wr.key))
                    EXPECT_TRUE(said.contains(u("移しますか"))) << "a car moved elsewhere stored back unasked: " << wr.text().toStdString();
            }
            // What the change stored stays (unless the command deleted the record, naming it).
            for (const auto& [sql, value] : x.kept)
                if (const QString now = stored(u(sql), {}); !now.isEmpty())
                    EXPECT_EQ(now, u(value)) << "written back over the change: " << sql << "\nsaid: " << said.toStdString();
            for (Handed o : opened) {
                if (!effects.customers.count(o.customer)) o.customer = 0;
                if (!effects.vehicles.count(o.vehicle)) o.vehicle = 0;
                if (o.customer || o.vehicle) {
                    handed.push_back(o);
                    handedBy.push_back(named(x).toStdString() + " / " + command.toStdString());
                }
            }
            clearLog();
        }
        closeAll();
    }
    // A window opened while a record gone was current, that takes the current record: handed on.
    for (size_t i = 0; i < handed.size(); ++i)
        EXPECT_FALSE((handed[i].customer > 0 && takesCurrent(*this, handed[i].window, false)) ||
                     (handed[i].vehicle > 0 && takesCurrent(*this, handed[i].window, true)))
            << handedBy[i] << ": handed on to " << handed[i].window.toStdString() << " with 顧客 " << handed[i].customer << ", 車両 "
            << handed[i].vehicle;
    RecordProperty("changes", used);
    RecordProperty("commands pressed", pressed);
    RecordProperty("runs", runs);
}

// ---- a move is heard under both customers ----

// The home list with customer 1 chosen and its cars listed, beside it a console that moves car 11
// to customer 2 (顧客参照 2, F1, the move answered Yes): the list follows at once, without the
// clerk going back to it. The car leaves customer 1's cars and is no longer chosen, and the move
// (of the car and of its contract 5) is heard under the customer it left as under the one it joined.
TEST_F(RecordsAcross, AMoveIsHeardUnderTheCustomerItLeftAsUnderTheOneItJoined) {
    struct Way {
        const char* what;
        std::function<QWidget*(RecordsAcross&)> open;
        const char* window;
    };
    const Way ways[] = {
        {"整備顧客管理", [](RecordsAcross& t) { return static_cast<QWidget*>(consoleOn(t, 11, 2)); }, "frm整備顧客"},
        {"任意保険顧客管理", [](RecordsAcross& t) { return static_cast<QWidget*>(insurance(t, 2)); }, "frm任意保険顧客"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        closeAll();
        seed();
        frmJin001* list = homeList(*this);
        ASSERT_EQ(list->selectedSyaryo(), 11);
        QPointer<QWidget> console = way.open(*this);
        ASSERT_TRUE(console);
        clearLog();
        QPointer<QAbstractButton> f1 = console->findChild<QAbstractButton*>(u("cmdFkey_0"));
        ASSERT_TRUE(f1);
        {
            tavro::test::OpeningWatch watch({u(way.window)});
            watch.keep(console);
            folder->clearAnswers();
            watch.openedBy([&] { f1->click(); });
            settle();
        }
        ASSERT_EQ(stored(u("SELECT 顧客コード FROM 車両マスター WHERE ID = 11"), {}), u("2")) << "the car was not moved";
        QStringList cars;
        for (int r = 1; r < list->vsF->rows(); ++r) cars << list->vsF->textMatrix(r, 11);
        EXPECT_FALSE(cars.contains(u("11"))) << "customer 1's cars: " << cars.join(u',').toStdString();
        EXPECT_NE(list->selectedSyaryo(), 11) << "the car moved away is still chosen";
        const tavro::RecordChanges heard(QList<RecordChange>(m_heard.begin(), m_heard.end()));
        for (const auto& [kind, key] : {std::pair{RecordKind::Vehicle, 11}, {RecordKind::Contract, 5}}) {
            const std::optional<RecordChange> c = heard.last(kind, key);
            ASSERT_TRUE(c) << kindName(kind) << " " << key << " not heard";
            EXPECT_EQ(c->what, RecordChange::Moved) << kindName(kind) << " " << key;
            EXPECT_EQ(c->customer, 2) << kindName(kind) << " " << key;
            EXPECT_EQ(c->formerCustomer, 1) << kindName(kind) << " " << key;
            EXPECT_TRUE(heard.touchesCustomer(kind, 1)) << kindName(kind) << " " << key << " not heard under customer 1";
        }
    }
}

// ---- a record handed after another window deleted it ----

// A way a window is handed customer 1 (deleted, with its cars 11 and 12) or its car 11: the window
// opened with it current, a code typed into a box of the window, or a picker's choice. The window
// says so, naming it; it holds nothing of it; and its store command, with what it needs typed,
// stores nothing under it.
struct HandedGone {
    const char* way;  // the window, "window/box" or "window/command" as the program has them
    std::function<QWidget*(RecordsAcross&)> hand;
    RecordKind kind;
    std::function<bool(QWidget*)> holds;  // the window still holds the record gone
    const char* store = "";               // the command that stores, "" for a window that stores nothing
    std::function<void(QWidget*)> prepare = nullptr;
};

// A window opened on what is current: customer 1 and car 11 (gone).
template <class T>
T* openedOnGone(RecordsAcross& t, const char* name, int customer, int vehicle) {
    t.current(customer, vehicle);
    return static_cast<T*>(t.window(name));
}
void typeCode(QLineEdit* box, const char* code) {
    box->window()->activateWindow();
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, code);
    QTest::keyClick(box, Qt::Key_Tab);
    settle();
}

std::vector<HandedGone> handedGone() {
    auto holdsCustomer1 = [](const QString& code) { return code.trimmed() == u("1"); };
    return {
        {"frm顧客のみ", [](RecordsAcross& t) { return static_cast<QWidget*>(openedOnGone<frm顧客のみ>(t, "frm顧客のみ", 1, 0)); },
         RecordKind::Customer, [](QWidget*) { return g_KokyakuCode == 1; }, "Command1",
         [](QWidget* w) {
             auto* e = static_cast<frm顧客のみ*>(w);
             if (e->FuriGana1) e->FuriGana1->setMText(u("新規一郎"));
             else e->txtNamePlain->setText(u("新規一郎"));
         }},
        {"Syaryo", [](RecordsAcross& t) { return static_cast<QWidget*>(openedOnGone<Syaryo>(t, "Syaryo", 1, 0)); }, RecordKind::Customer,
         [](QWidget*) { return false; }, "cmdFkey_0",
         [](QWidget* w) { typeOver(static_cast<Syaryo*>(w)->line(u("txt_車名(1)")), "カローラ"); }},
        {"Nyukin", [](RecordsAcross& t) { return static_cast<QWidget*>(openedOnGone<Nyukin>(t, "Nyukin", 1, 0)); }, RecordKind::Customer,
         [](QWidget* w) { return static_cast<Nyukin*>(w)->customer() == 1; }, "Command2"},
        {"frm整備伝票", [](RecordsAcross& t) { return static_cast<QWidget*>(openedOnGone<frm整備伝票>(t, "frm整備伝票", 1, 11)); },
         RecordKind::Customer, [holdsCustomer1](QWidget* w) { return holdsCustomer1(static_cast<frm整備伝票*>(w)->KokyakuCode->text()); },
         "Command11"},
        {"frm整備伝票/KokyakuCode",
         [](RecordsAcross& t) {
             auto* e = openedOnGone<frm整備伝票>(t, "frm整備伝票", 0, 0);
             typeCode(e->KokyakuCode, "1");
             return static_cast<QWidget*>(e);
         },
         RecordKind::Customer, [holdsCustomer1](QWidget* w) { return holdsCustomer1(static_cast<frm整備伝票*>(w)->KokyakuCode->text()); },
         "Command11"},
        {"Kokyaku/KokyakuCode",
         [](RecordsAcross& t) {
             auto* k = openedOnGone<Kokyaku>(t, "Kokyaku", 0, 0);
             typeCode(k->KokyakuCode, "1");
             return static_cast<QWidget*>(k);
         },
         RecordKind::Customer, [holdsCustomer1](QWidget* w) { return holdsCustomer1(static_cast<Kokyaku*>(w)->KokyakuCode->text()); },
         "Command3", [](QWidget* w) { static_cast<Kokyaku*>(w)->KokyakuName->setText(u("新規一郎")); }},
        {"frm整備伝票/Command1",
         [](RecordsAcross& t) {
             auto* e = openedOnGone<frm整備伝票>(t, "frm整備伝票", 0, 0);
             t.pickCustomer(e->Command1, 1);
             return static_cast<QWidget*>(e);
         },
         RecordKind::Customer, [holdsCustomer1](QWidget* w) { return holdsCustomer1(static_cast<frm整備伝票*>(w)->KokyakuCode->text()); },
         "Command11"},
        {"frm整備顧客/Command2",
         [](RecordsAcross& t) {
             auto* c = static_cast<frm整備顧客*>(t.screen("frm整備顧客"));
             t.pickCustomer(c->Command2, 1);
             return static_cast<QWidget*>(c);
         },
         RecordKind::Customer, [holdsCustomer1](QWidget* w) { return holdsCustomer1(static_cast<frm整備顧客*>(w)->customer->im_NO->text()); },
         "cmdFkey_0", [](QWidget* w) { typeOver(static_cast<frm整備顧客*>(w)->customer->Text1, "新規一郎"); }},
        {"frm任意保険顧客/Command2",
         [](RecordsAcross& t) {
             auto* c = openedOnGone<frm任意保険顧客>(t, "frm任意保険顧客", 0, 0);
             t.pickCustomer(c->Command2, 1);
             return static_cast<QWidget*>(c);
         },
         RecordKind::Customer,
         [holdsCustomer1](QWidget* w) { return holdsCustomer1(static_cast<frm任意保険顧客*>(w)->customer->im_NO->text()); }},
        {"Toiawase", [](RecordsAcross& t) { return static_cast<QWidget*>(openedOnGone<Toiawase>(t, "Toiawase", 1, 0)); },
         RecordKind::Customer, [holdsCustomer1](QWidget* w) { return holdsCustomer1(static_cast<LedgerWindow*>(w)->Code->text()); }},
        {"Toiawase/Command3",
         [](RecordsAcross& t) {
             auto* l = openedOnGone<Toiawase>(t, "Toiawase", 0, 0);
             t.pickCustomer(l->Command3, 1);
             return static_cast<QWidget*>(l);
         },
         RecordKind::Customer, [holdsCustomer1](QWidget* w) { return holdsCustomer1(static_cast<LedgerWindow*>(w)->Code->text()); }},
        {"frm一覧", [](RecordsAcross& t) { return static_cast<QWidget*>(openedOnGone<frm一覧>(t, "frm一覧", 1, 0)); }, RecordKind::Customer,
         [holdsCustomer1](QWidget* w) { return holdsCustomer1(static_cast<LedgerWindow*>(w)->Code->text()); }},
        {"frm一覧請求", [](RecordsAcross& t) { return static_cast<QWidget*>(openedOnGone<frm一覧請求>(t, "frm一覧請求", 1, 0)); },
         RecordKind::Customer, [holdsCustomer1](QWidget* w) { return holdsCustomer1(static_cast<LedgerWindow*>(w)->Code->text()); }},
        // The car alone handed (its customer 2 stored): the vehicle form asked for car 11.
        {"Syaryo/CarNo",
         [](RecordsAcross& t) {
             t.current(2, 0);
             Syaryo::CarNo = 11;
             return t.window("Syaryo");
         },
         RecordKind::Vehicle, [](QWidget* w) { return static_cast<Syaryo*>(w)->lblSno->text() == u("11"); }, "cmdFkey_0",
         [](QWidget* w) { typeOver(static_cast<Syaryo*>(w)->line(u("txt_車名(1)")), "カローラ"); }},
        {"frm整備伝票/車両", [](RecordsAcross& t) { return static_cast<QWidget*>(openedOnGone<frm整備伝票>(t, "frm整備伝票", 2, 11)); },
         RecordKind::Vehicle, [](QWidget* w) { return static_cast<frm整備伝票*>(w)->SyaryoCode->text() == u("11"); }, "Command11"},
    };
}

TEST_F(RecordsAcross, AWindowHandedARecordAnotherWindowDeletedSaysSoAndTakesNothingOfIt) {
    // The ways from the program: the windows that take the current customer or car, the boxes
    // that take a customer's code typed, and the commands that take a picker's customer.
    QStringList ways;
    for (const QString& name : tavro::registeredWindowNames()) {
        if (takesCurrent(*this, name, false) || takesCurrent(*this, name, true)) ways << name;
        seed();
        current(0, 0);
        QPointer<QWidget> w = window(name.toUtf8().constData());
        if (!w) {
            closeAll();
            continue;
        }
        QStringList boxes, commands;
        for (QWidget* b : tavro::test::typedBoxes(w))
            if (auto* e = qobject_cast<QLineEdit*>(b); e && (tavro::boxKind(b) == tavro::BoxKind::Code || tavro::boxKind(b) == tavro::BoxKind::Number))
                boxes << e->objectName();
        for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(w)) commands << b->objectName();
        closeAll();
        for (const QString& box : boxes) {
            seed();
            current(0, 0);
            w = window(name.toUtf8().constData());
            auto* e = w ? w->findChild<QLineEdit*>(box) : nullptr;
            if (!e || !e->isVisible() || everythingShown(w).contains(u("佐藤花子"))) {
                closeAll();
                continue;
            }
            {
                // A look-up a box opens as it is left is closed.
                tavro::test::ModalCloser closer;
                closer.keep(w);
                typeCode(e, "2");
            }
            if (w && everythingShown(w).contains(u("佐藤花子"))) ways << name + u'/' + box;
            closeAll();
        }
        for (const QString& command : commands) {
            seed();
            current(0, 0);
            w = window(name.toUtf8().constData());
            QPointer<QAbstractButton> b = w ? w->findChild<QAbstractButton*>(command) : nullptr;
            if (!b || !b->isVisible() || !b->isEnabled() || everythingShown(w).contains(u("佐藤花子"))) {
                closeAll();
                continue;
            }
            bool picked = false;
            {
                tavro::test::OpeningWatch watch({name}, {{u("KokyakuWindow"), [](QWidget*) { g_PickCode = 2; }}});
                watch.keep(w);
                for (const tavro::test::Opened& o : watch.openedBy([&] { b->click(); })) picked = picked || o.window == u("KokyakuWindow");
                settle();
            }
            if (w && picked && everythingShown(w).contains(u("佐藤花子"))) ways << name + u'/' + command;
            closeAll();
        }
    }
    RecordProperty("ways", ways.join(QStringLiteral("; ")).toStdString());
    const std::vector<HandedGone> table = handedGone();
    for (const QString& way : ways)
        EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const HandedGone& h) { return u(h.way) == way; }))
            << "a way a window is handed a record without a row: " << way.toStdString();

    for (const HandedGone& h : table) {
        SCOPED_TRACE(h.way);
        seed();
        tavro::customers::deleteCustomer(*g_DB, 1);
        clearLog();
        folder->clearMsgBoxes();
        QPointer<QWidget> w = h.hand(*this);
        ASSERT_TRUE(w);
        const QString gone = tavro::goneText(h.kind, h.kind == RecordKind::Customer ? 1 : 11);
        EXPECT_TRUE(folder->prompts().join(u'|').contains(gone)) << "said: " << folder->prompts().join(u'|').toStdString();
        EXPECT_FALSE(h.holds(w)) << "holds the record gone";
        if (*h.store) {
            if (h.prepare) h.prepare(w);
            QPointer<QAbstractButton> b = w->findChild<QAbstractButton*>(u(h.store));
            ASSERT_TRUE(b);
            folder->clearMsgBoxes();
            {
                tavro::test::OpeningWatch watch({w->objectName()});
                watch.keep(w);
                watch.openedBy([&] { b->click(); });
                settle();
            }
            for (const Write& wr : writes())
                EXPECT_FALSE(wr.customer == 1 || (wr.kind == u("顧客") && wr.key == 1) || (wr.kind == u("車両") && wr.key <= 12 && wr.key >= 11))
                    << "stored under the record gone: " << wr.text().toStdString() << "\nsaid: " << folder->prompts().join(u'|').toStdString();
        }
        closeAll();
    }
}

// ---- balances follow what is stored ----

// The balance windows open beside the others (the enquiry, the slip list, the payment window) on
// customer 1, while another window stores the customer's opening balance (the console's F1, the
// small form), its payments or a slip printed as an invoice, or deletes the customer. Back in each
// window the balance shown is the one stored now, what the clerk made there stays (the ledger's
// scroll, a payment typed and not stored), and a change of another customer costs the window no
// read at all (the payment window reads the customers named, for its list of names).
class Balances : public RecordsAcross {
public:
    void seed() override {
        RecordsAcross::seed();
        const LaidOut quiet;
        tavro::Database& db = *g_DB;
        db.execute(u("UPDATE 顧客マスター SET 請求残高 = 10000 WHERE 顧客コード = 1"));
        // Customer 1 has an estimate a print makes an invoice, and lines enough to scroll; customer
        // 2 an estimate of its own.
        for (const auto& [slip, customer, car] : {std::tuple{103, 1, 11}, {104, 2, 21}})
            db.execute(u("INSERT INTO 請求合計マスター (伝票番号, 日付, 顧客コード, 車両コード, 作業名, 工賃計, 請求小計, 請求消費税, 請求合計, "
                         "伝票区分) VALUES (?, 20260325, ?, ?, '点検', 2000, 2000, 200, 2200, 1)"),
                       {slip, customer, car});
        for (int d = 4; d <= 15; ++d)
            db.execute(u("INSERT INTO 入金マスター (顧客コード, 日付, 支払方法, 入金額) VALUES (1, ?, 0, ?)"), {20260300 + d, 100 * d});
    }

    // A command of another window pressed as the clerk presses it, and that window closed after.
    void press(QWidget* other, const char* window, const char* command) {
        QPointer<QWidget> w = other;
        QPointer<QAbstractButton> b = other->findChild<QAbstractButton*>(u(command));
        ASSERT_TRUE(b) << command;
        {
            tavro::test::OpeningWatch watch({u(window)});
            watch.keep(other);
            folder->clearAnswers();
            watch.openedBy([&] { b->click(); });
            settle();
        }
        if (!w) return;
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            if (const tavro::WindowEntry* e = tavro::findWindow(u(window)); e && e->unload) e->unload();
        } else {
            w->close();
        }
        settle();
    }
    void answerNext(int answer) { folder->answers({answer}); }
    tavro::RecordChanges heard() {
        tavro::deliverAnnouncedChanges();
        return tavro::RecordChanges(QList<RecordChange>(m_heard.begin(), m_heard.end()));
    }
};

// A way another window stores: whose records, and what the clerk does there.
struct BalanceWay {
    const char* what;
    qint32 customer;
    std::function<void(Balances&)> store;
    bool inPayments = false;  // made in the payment window itself, which is then no onlooker
};

void consoleF1(Balances& t, int car, int customer, const char* balance, const char* name) {
    auto* c = static_cast<frm整備顧客*>(t.screen("frm整備顧客"));
    t.pickVehicle(c->Command1, car, customer);
    typeOver(c->customer->txt請求残高, balance);
    typeOver(c->customer->Text1, name);
    t.press(c, "frm整備顧客", "cmdFkey_0");
}
void smallForm(Balances& t, int customer, const char* balance, const char* command) {
    auto* k = static_cast<Kokyaku*>(t.window("Kokyaku"));
    k->KokyakuCode->setText(QString::number(customer));
    k->ps_KokyakuGet();
    if (balance) typeOver(k->ZanKin, balance);
    t.press(k, "Kokyaku", command);
}
void printedAsInvoice(Balances& t, int slip) {
    g_PickCode = slip;
    t.press(t.window("InjiWIndow"), "InjiWIndow", "Command2");
}

std::vector<BalanceWay> balanceWays() {
    return {
        {"コンソールF1で請求残高と氏名", 1, [](Balances& t) { consoleF1(t, 11, 1, "50000", "山田次郎"); }},
        {"顧客の登録で請求残高", 1, [](Balances& t) { smallForm(t, 1, "20000", "Command3"); }},
        {"入金処理で入金を削除して登録", 1,
         [](Balances& t) {
             auto* n = payments(t);
             QTest::mouseClick(n->Kin[1], Qt::LeftButton);
             t.answerNext(tavro::vbYes);
             n->Command3->click();
             t.press(n, "Nyukin", "Command2");
         },
         true},
        {"伝票を請求書として印刷", 1, [](Balances& t) { printedAsInvoice(t, 103); }},
        {"顧客の登録で顧客を削除", 1, [](Balances& t) { smallForm(t, 1, nullptr, "Command2"); }},
        // Slip 101 read, 顧客コード typed over as 2, 登録, Yes to the slip being another customer's:
        // the slip leaves customer 1's balance.
        {"伝票入力で伝票101を顧客2へ", 1,
         [](Balances& t) {
             t.current(1, 11);
             auto* e = static_cast<frm整備伝票*>(t.window("frm整備伝票"));
             e->Cmb_Denban->setText(u("101"));
             e->ps_伝票Get();
             settle();
             typeOver(e->KokyakuCode, "2");
             QTest::keyClick(e->KokyakuCode, Qt::Key_Tab);
             settle();
             t.press(e, "frm整備伝票", "Command11");
             EXPECT_EQ(stored(u("SELECT 顧客コード FROM 請求合計マスター WHERE 伝票番号 = 101"), {}), u("2")) << "the slip was not moved";
         }},
        {"他の顧客: コンソールF1", 2, [](Balances& t) { consoleF1(t, 21, 2, "7000", "佐藤次郎"); }},
        {"他の顧客: 伝票を請求書として印刷", 2, [](Balances& t) { printedAsInvoice(t, 104); }},
        {"他の顧客: 顧客の登録で顧客を削除", 3, [](Balances& t) { smallForm(t, 3, nullptr, "Command2"); }},
    };
}

// What a ledger window shows of its customer that is not as stored now.
QStringList ledgerBalanceUntrue(LedgerWindow* l, bool all) {
    QStringList out;
    const QString total = u("##,###,##0");
    if (!customerStored(1)) {
        if (!l->Code->text().isEmpty() || l->PrnBtn->isEnabled() || !l->Zankin->text().isEmpty() ||
            l->Kokyaku->text() != tavro::goneText(RecordKind::Customer, 1))
            out << u("削除された顧客を表示: ") + l->Kokyaku->text() + u(" 残額 ") + l->Zankin->text();
        return out;
    }
    if (l->Kokyaku->text() != nameOf(1)) out << u("顧客名 ") + l->Kokyaku->text() + u(" / 登録 ") + nameOf(1);
    const auto kind = all ? tavro::slips::LedgerKind::AllSlips : tavro::slips::LedgerKind::Balance;
    const tavro::slips::Ledger stored = tavro::slips::readLedger(*g_DB, 1, kind);
    const qint64 balance = all ? stored.closing() : tavro::slips::customerBalance(*g_DB, 1);
    if (l->Zankin->text() != tavro::formatNumber(balance, total)) out << u("残額 ") + l->Zankin->text() + u(" / 登録 ") + QString::number(balance);
    if (!all && l->Kurikosi->text() != tavro::formatNumber(stored.opening, total))
        out << u("繰越額 ") + l->Kurikosi->text() + u(" / 登録 ") + QString::number(stored.opening);
    QStringList shown, kept;
    for (const auto& line : l->ledger().lines) shown << QString::number(line.balance);
    for (const auto& line : stored.lines) kept << QString::number(line.balance);
    if (shown != kept) out << u("残額の推移 ") + shown.join(u',') + u(" / 登録 ") + kept.join(u',');
    return out;
}

TEST_F(Balances, EachBalanceWindowShowsTheStoredBalanceKeepsTheClerksWorkAndIgnoresOtherCustomers) {
    using Entry = tavro::ScrollEntryList::Entry;
    for (const BalanceWay& way : balanceWays()) {
        SCOPED_TRACE(way.what);
        closeAll();
        seed();
        current(1, 11);
        QPointer<Toiawase> enquiry = static_cast<Toiawase*>(window("Toiawase"));
        QPointer<frm一覧> slips = static_cast<frm一覧*>(window("frm一覧"));
        ASSERT_TRUE(enquiry && slips);
        // The clerk scrolls both ledgers back to their first lines, and in the payment window
        // corrects an amount without storing it.
        for (LedgerWindow* l : {static_cast<LedgerWindow*>(enquiry), static_cast<LedgerWindow*>(slips)}) l->Vs->setValue(0);
        QPointer<Nyukin> paying;
        QList<Entry> typed;
        if (!way.inPayments) {
            paying = payments(*this);
            ASSERT_TRUE(paying);
            typeOver(paying->Kin[0], "9999");
            QTest::mouseClick(paying->Ddate[1], Qt::LeftButton);
            settle();
            typed = paying->list().entries();
        }
        const QString enquiryShown = everythingShown(enquiry), slipsShown = everythingShown(slips);
        // The payment window lists every customer: what it shows of customer 1 is its box and balance.
        const QString payingShown = paying ? paying->kokyaku->currentText() + u'|' + paying->Zankin->text() : QString();
        clearLog();
        way.store(*this);
        const tavro::RecordChanges changes = heard();
        ASSERT_FALSE(changes.isEmpty()) << "the way stored nothing";
        ASSERT_TRUE(enquiry && slips);

        if (way.customer != 1) {
            // Nothing of customer 1 changed: each window shows what it showed, and hearing the
            // change again costs the ledgers no read and the payment window one per customer named.
            EXPECT_EQ(everythingShown(enquiry).toStdString(), enquiryShown.toStdString());
            EXPECT_EQ(everythingShown(slips).toStdString(), slipsShown.toStdString());
            if (paying) EXPECT_EQ(paying->list().entries(), typed);
            for (LedgerWindow* l : {static_cast<LedgerWindow*>(enquiry), static_cast<LedgerWindow*>(slips)}) {
                const quint64 before = tavro::Database::statementsRun();
                l->followStored(changes);
                EXPECT_EQ(tavro::Database::statementsRun(), before) << l->objectName().toStdString() << " read for another customer";
            }
            if (paying) {
                const quint64 before = tavro::Database::statementsRun();
                paying->followStored(changes);
                EXPECT_EQ(tavro::Database::statementsRun() - before, quint64(changes.keys(RecordKind::Customer).size()))
                    << "the payment window read more than the customers named";
                EXPECT_EQ((paying->kokyaku->currentText() + u'|' + paying->Zankin->text()).toStdString(), payingShown.toStdString());
            }
            continue;
        }
        backTo(enquiry);
        for (const QString& s : ledgerBalanceUntrue(enquiry, false)) ADD_FAILURE() << "問合せ: " << s.toStdString();
        backTo(slips);
        for (const QString& s : ledgerBalanceUntrue(slips, true)) ADD_FAILURE() << "伝票一覧: " << s.toStdString();
        if (customerStored(1))
            for (LedgerWindow* l : {static_cast<LedgerWindow*>(enquiry), static_cast<LedgerWindow*>(slips)})
                EXPECT_EQ(l->Vs->value(), 0) << l->objectName().toStdString() << ": the scroll was not kept";
        if (!paying) continue;
        backTo(paying);
        EXPECT_EQ(paying->list().entries(), typed) << "入金処理: the payments typed were not kept";
        EXPECT_EQ(paying->kokyaku->findData(1) >= 0, customerStored(1)) << "入金処理: the customers offered";
        if (!customerStored(1)) {
            // Deleted: said in place as the ledgers say it, no balance shown, and 登録 stores nothing.
            EXPECT_TRUE(tavro::test::everythingShown(paying).contains(tavro::goneText(RecordKind::Customer, 1)))
                << "入金処理 does not say the customer was deleted";
            EXPECT_EQ(paying->Zankin->text().toStdString(), "") << "入金処理: a balance for a customer deleted";
            clearLog();
            folder->clearMsgBoxes();
            QTest::mouseClick(paying->Command2, Qt::LeftButton);
            settle();
            EXPECT_TRUE(writes().empty()) << "入金処理: 登録 stored for a customer deleted: " << writes().front().text().toStdString();
            continue;
        }
        qint64 balance = tavro::slips::billedTotal(*g_DB, 1);
        for (const Entry& e : paying->list().entries()) balance -= e[2].toLongLong();
        EXPECT_EQ(paying->Zankin->text().toStdString(), tavro::formatNumber(balance, u("##,###,###")).toStdString()) << "入金処理: the balance";
        EXPECT_EQ(paying->kokyaku->currentText().toStdString(), nameOf(1).toStdString()) << "入金処理: the customer's name";
    }
}

std::string testName(const ::testing::TestParamInfo<const char*>& i) {
    static const char* const names[] = {"HomeList", "Console", "SlipEditor", "Payments", "Balance", "SlipList", "DueList"};
    return names[i.index];
}

INSTANTIATE_TEST_SUITE_P(Windows, Across,
                         ::testing::Values("frmJin001", "frm整備顧客", "frm整備伝票", "Nyukin", "Toiawase", "frm一覧", "frm車検該当一覧"),
                         testName);

}  // namespace

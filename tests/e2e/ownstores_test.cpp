// A window hears its own store like any other, and afterwards still shows, prints, previews and
// hands on what it showed.
//
// The subjects come from the program: every registered window is opened on a small shop and its
// commands are collected. A command that stores (登録, F1：登録, 保存, 書式保存, 基本更新, 削除,
// 伝票削除) in a window that also prints, previews or hands on (a command that says 印刷, other
// than the printer's settings, or 伝票作成; a preview picture) is a subject, and each of those next
// acts gives it a run. A run starts the program afresh: the clerk opens the window beside the
// others, prepares it (a customer and its car picked, a slip read, the layout tab shown), presses
// the store and answers its questions, and once the store's notice has been heard does the act.
// What the act gives (the pages printed, the preview, each window it opens with the customer, car
// and slip current and the hand-off files it wrote for it, and what it says) must be what the same
// act gives on the window opened afresh on what it shows now, and that must be something. A
// subject without a run fails, and so does a run whose window, store or act the program no longer
// has.
#include "consoles/frmseibikokyaku.h"
#include "consoles/syaryo.h"
#include "customers/frmjin001.h"
#include "customers/handoff.h"
#include "customers/kokyaku.h"
#include "documents/jibaicontract.h"
#include "documents/layoutwindows.h"
#include "mail/fhagaki.h"
#include "mail/ftack.h"
#include "print/picturebox.h"
#include "print/printer.h"
#include "program_start.h"
#include "shell/globals.h"
#include "shell/windowregistry.h"
#include "slips/arari.h"
#include "slips/frmseibidenpyou.h"
#include "support/gridclick.h"
#include "support/openings.h"
#include "support/pdfpages.h"
#include "support/windowboxes.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
using e2e_test::settle;

// The files one window writes for another to take.
const QStringList kHandOffFiles = {u("TEMP.DAT"), u("Temp.vsg"), u("Syaken.vsg"), u("Jibai.vsg"), u("TITL.DAT"),
                                   u("hyou.vsg")};

// The preview, as an act: what the window's picture boxes show.
const QString kPreview = u("プレビュー");

// A command as the clerk reads it: its caption, with its name where it has one.
QString commandKey(const QAbstractButton* b) {
    const QString caption = b->text().simplified();
    return b->objectName().isEmpty() ? caption : caption + u(" (") + b->objectName() + u(")");
}

// Whether a widget is a part of the window itself, not of another window it holds.
bool partOf(const QWidget* part, const QWidget* window) { return part->window() == window->window(); }

// The commands of a window the clerk can come to: enabled buttons not hidden by the window
// itself (on a tab, panel or page not shown yet too).
QList<QAbstractButton*> reachableCommands(QWidget* window) {
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (partOf(b, window) && !b->isHidden() && b->isEnabled() && !b->isCheckable()) out << b;
    return out;
}

QString withoutKey(const QString& caption) {
    static const QRegularExpression fkey(QStringLiteral("^F\\d+[：:]"));
    return QString(caption).remove(fkey);
}

bool stores(const QAbstractButton* b) {
    static const QStringList captions = {u("登録"), u("保存"), u("書式保存"), u("基本更新"), u("削除"), u("伝票削除")};
    return captions.contains(withoutKey(b->text().simplified()));
}

bool actsNext(const QAbstractButton* b) {
    const QString caption = withoutKey(b->text().simplified());
    return (caption.contains(u("印刷")) && !caption.contains(u("印刷設定"))) || caption == u("伝票作成");
}

bool previews(QWidget* window) {
    for (tavro::PictureBox* p : window->findChildren<tavro::PictureBox*>())
        if (partOf(p, window) && !p->isHidden()) return true;
    return false;
}

class OwnStores;

// One store command of a window: the answers to its questions, and, where the window shows
// something else after it (a record deleted), how the clerk opens it afresh on that.
struct Store {
    const char* command;
    std::vector<int> answers;
    std::function<void()> beforeAfresh = nullptr;
    std::function<void(OwnStores&, QWidget*)> prepareAfresh = nullptr;
    // What the clerk changes first, where the store writes only what was changed.
    std::function<void(QWidget*)> type = nullptr;
};

// A window with store commands and next acts: what is current before it opens, how the clerk
// prepares it, its stores and its next acts.
struct WindowRow {
    const char* window;
    std::function<void()> before;
    std::function<void(OwnStores&, QWidget*)> prepare;
    std::vector<Store> stores;
    QStringList acts;
};

// What an act gave.
struct Outcome {
    QStringList said;
    QStringList opened;  // each window opened, with the customer, car and slip current then
    std::map<QString, QByteArray> files;  // the hand-off files written
    QStringList printed;
    QStringList preview;  // each picture box: its place, size and what it shows
    bool operator==(const Outcome&) const = default;
    bool empty() const { return said.isEmpty() && opened.isEmpty() && files.empty() && printed.isEmpty() && preview.isEmpty(); }
    std::string describe() const {
        QStringList out;
        out << u("said: ") + said.join(u(" / ")) << u("opened: ") + opened.join(u(", "));
        for (const auto& [name, bytes] : files)
            out << name + u(": ") + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        out << QStringLiteral("printed %1 items: ").arg(printed.size()) + printed.mid(0, 12).join(u(" | "));
        out << u("preview: ") + preview.join(u(", "));
        return out.join(u("\n  ")).toStdString();
    }
};

struct StoreRun {
    const WindowRow* row;
    const Store* store;
    QString act;
};

void PrintTo(const StoreRun& r, std::ostream* os) {
    *os << r.row->window << " / " << r.store->command << " → " << r.act.toStdString();
}

void clicked(QAbstractButton* b) {
    QApplication::setActiveWindow(b->window());
    b->setFocus(Qt::MouseFocusReason);
    b->click();
    settle();
}

// A box typed over (or emptied) as the clerk types, then left by Tab.
void typeOver(QLineEdit* box, const QString& text) {
    QApplication::setActiveWindow(box->window());
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    else QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    settle();
}

QAbstractButton* commandOf(QWidget* w, const QString& key) {
    for (QAbstractButton* b : reachableCommands(w))
        if (commandKey(b) == key) return b;
    return nullptr;
}

// ---- the clerk's preparations ----

// The layout tab shown, where the window hides it until "書式設定".
void layoutTab(OwnStores&, QWidget* w) {
    tavro::layout::LayoutEditor* e = dynamic_cast<LayoutWindowBase&>(*w).editor;
    if (e->Command7->isVisible()) clicked(e->Command7);
}

template <class T>
T* as(QWidget* w) {
    return dynamic_cast<T*>(w);
}

const std::vector<int> kYes = {tavro::vbYes};

class OwnStores : public e2e_test::ProgramStarted {
public:
    // The pickers the clerk opens while preparing hand back customer 1 and its car 5 (customer
    // only: no car); nothing at any other time.
    qint32 pickCustomer = 0, pickCar = 0;

    void pickCustomerAndCar(QAbstractButton* customerLookUp, QAbstractButton* carLookUp) {
        pickCustomer = 1;
        pickCar = 5;
        if (customerLookUp) clicked(customerLookUp);
        if (carLookUp) clicked(carLookUp);
        pickCustomer = pickCar = 0;
    }

protected:
    void fill() override {
        tavro::Database& db = folder->db();
        ASSERT_NO_FATAL_FAILURE(e2e_test::fillSmallShop(db));
        db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1) VALUES (2, ?, ?, '105-0011', ?)"),
                   {u("佐藤花子"), u("ｻﾄｳﾊﾅｺ"), u("東京都港区芝公園")});
        // Slip 101 of customer 1's car 5, invoiced.
        db.execute(u("INSERT INTO 請求合計マスター (伝票番号, 日付, 顧客コード, 車両コード, 作業名, 工賃計, 請求小計, 請求消費税, 請求合計, "
                     "原価工賃, 原価部品, 原価消費税, 走行距離, 入庫日, 伝票区分) "
                     "VALUES (101, 20260320, 1, 5, '点検', 5000, 5000, 500, 5500, 1000, 2000, 300, 42000, 20260320, 2)"));
        db.execute(u("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 車両CD, 明細行, 工賃名, 工賃課税フラグ, 工賃, 消費税額, 合計金額) "
                     "VALUES (101, 1, 5, 1, '点検', 1, 5000, 500, 5500)"));
    }
    void seed() override {
        ASSERT_NO_FATAL_FAILURE(tavro::test::writeOpenersHandOffs(*folder));
        // The compulsory-insurance application with its insured party.
        tavro::jibai::Entries entries;
        entries.name = u("山田太郎");
        entries.address = {u("東京都港区"), u("芝公園四丁目")};
        tavro::Grid jibai;
        tavro::jibai::fillJibaiGrid(jibai, entries);
        ASSERT_TRUE(jibai.saveGrid(folder->file(u("Jibai.vsg"))));
        ASSERT_EQ(tavro::handoff::writeTempDat({{u("105-0011"), u("東京都港区芝公園四丁目"), u("ハイツ１０１"), {}, u("山田太郎")}}), 1);
        ASSERT_TRUE(tavro::test::havePoppler()) << "poppler-utils missing: scripts/setup-deps installs it";
        tavro::printer().usePdf(pdf());
    }
    QString pdf() const { return folder->file(u("out.pdf")); }
    void TearDown() override {
        m_watch.reset();
        tavro::printer().stopRecording();
        ProgramStarted::TearDown();
    }

    // Every registered window but the one worked in stands in for itself: it notes the customer,
    // car and slip current as it is shown (a picker hands back what the preparation asks for).
    void watchOpenings(const QString& kept) {
        std::map<QString, std::function<void(QWidget*)>> work;
        for (const QString& name : tavro::registeredWindowNames()) {
            if (name == u("KokyakuWindow")) {
                work[name] = [this](QWidget*) { g_PickCode = pickCustomer; };
            } else if (name == u("SyaryoWindows")) {
                work[name] = [this](QWidget*) {
                    g_PickCode = pickCar ? pickCustomer : 0;
                    g_PickSyaryoID = pickCar;
                };
            } else {
                work[name] = [this, name](QWidget*) {
                    m_opened << QStringLiteral("%1（顧客 %2, 車両 %3, 伝票 %4）").arg(name).arg(g_KokyakuCode).arg(g_SyaryoID).arg(g_PickCode);
                };
            }
        }
        m_watch = std::make_unique<tavro::test::OpeningWatch>(QStringList{kept}, work);
    }

    // The window of the row, opened beside the others and prepared by the clerk.
    QWidget* openPrepared(const WindowRow& row, const std::function<void()>& before,
                          const std::function<void(OwnStores&, QWidget*)>& prepare) {
        if (before) before();
        QWidget* w = openRegistered(u(row.window), true);
        if (!w) return nullptr;
        m_watch->keep(w);
        QApplication::setActiveWindow(w);
        settle();
        if (prepare) prepare(*this, w);
        settle();
        // What a picker handed back has been taken by now.
        g_PickCode = 0;
        g_PickSyaryoID = 0;
        return w;
    }

    // The program folder's files as a write leaves its mark.
    std::map<QString, std::pair<qint64, qint64>> fileMarks() const {
        std::map<QString, std::pair<qint64, qint64>> out;
        for (const QFileInfo& f : QDir(folder->path()).entryInfoList(QDir::Files)) {
            struct stat st {};
            if (::stat(QFile::encodeName(f.filePath()).constData(), &st) == 0)
                out[f.fileName()] = {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
        }
        return out;
    }

    Outcome act(QWidget* w, const QString& act) {
        Outcome o;
        if (act == kPreview) {
            for (tavro::PictureBox* p : w->findChildren<tavro::PictureBox*>()) {
                if (!partOf(p, w) || p->isHidden()) continue;
                const QImage shown = p->image();
                const QRect at(p->mapTo(w, QPoint(0, 0)), p->size());
                o.preview << QStringLiteral("%1 %2,%3 %4x%5 %6")
                                 .arg(p->objectName())
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(at.width())
                                 .arg(at.height())
                                 .arg(QString::fromLatin1(QCryptographicHash::hash(
                                     QByteArray(reinterpret_cast<const char*>(shown.constBits()), shown.sizeInBytes()),
                                     QCryptographicHash::Md5).toHex()));
            }
            return o;
        }
        QAbstractButton* b = commandOf(w, act);
        if (!b) {
            ADD_FAILURE() << "no command " << act.toStdString();
            return o;
        }
        const auto before = fileMarks();
        folder->clearAnswers();
        folder->clearMsgBoxes();
        m_opened.clear();
        QFile::remove(pdf());
        tavro::RecordingBackend& rec = tavro::printer().startRecording();
        m_watch->openedBy([&] { clicked(b); });
        for (const tavro::PrimRecord& r : rec.records)
            o.printed << QStringLiteral("%1 %2,%3 %4,%5 %6 %7 %8")
                             .arg(int(r.kind))
                             .arg(r.x)
                             .arg(r.y)
                             .arg(r.x2)
                             .arg(r.y2)
                             .arg(r.text, r.fontName)
                             .arg(r.fontSize);
        tavro::printer().stopRecording();
        // What was drawn on the page itself rather than through the recorded primitives.
        if (QFile::exists(pdf())) {
            int page = 0;
            for (const tavro::test::Page& p : tavro::test::pdfPages(pdf())) {
                ++page;
                for (const tavro::test::Word& word : p)
                    o.printed << QStringLiteral("%1: %2 %3,%4").arg(page).arg(word.text).arg(word.x0, 0, 'f', 1).arg(word.y0, 0, 'f', 1);
            }
        }
        o.said = folder->prompts();
        o.opened = m_opened;
        const auto after = fileMarks();
        for (const QString& name : kHandOffFiles) {
            const auto was = before.find(name), now = after.find(name);
            if (now == after.end() || (was != before.end() && was->second == now->second)) continue;
            QFile f(folder->file(name));
            if (f.open(QIODevice::ReadOnly)) o.files[name] = f.readAll();
        }
        return o;
    }

    std::unique_ptr<tavro::test::OpeningWatch> m_watch;
    QStringList m_opened;
};

// ---- the windows ----

const std::vector<WindowRow>& windowRows() {
    static const std::vector<WindowRow> rows = [] {
        std::vector<WindowRow> r;
        // The window as it opens, nothing picked.
        const auto asOpened = [](OwnStores&, QWidget*) {};
        // The layout windows: their layout file's 書式保存, 基本更新 with a margin typed, and 削除
        // (the window then shows the layout it falls back to, as it opens on it afresh). The
        // A4 copy keeps one item list and no header; the compulsory-insurance layout keeps its
        // header without margins, and no layout of it is deleted.
        const Store itemsSave{"書式保存", {tavro::vbOK}}, layoutDelete{"削除", kYes};
        const Store headerSave{"基本更新", {}, nullptr, nullptr, [](QWidget* w) {
                                   typeOver(dynamic_cast<LayoutWindowBase&>(*w).editor->Text1[0], u("7"));
                               }};
        for (const char* name : {"frmPrnHAGAKI裏", "frm軽車検", "frm軽車検申請管理"})
            r.push_back({name, nullptr, layoutTab, {itemsSave, headerSave, layoutDelete}, {u("印刷実行"), kPreview}});
        r.push_back({"frmPrnA4SET", nullptr, layoutTab, {itemsSave}, {u("印刷実行"), kPreview}});
        const Store printerSave{"基本更新", {}, nullptr, nullptr, [](QWidget* w) {
                                    typeOver(dynamic_cast<LayoutWindowBase&>(*w).editor->TextPRNNM->lineEdit(), u("Office"));
                                }};
        r.push_back({"frmPrnJIBAI", nullptr, layoutTab, {itemsSave, printerSave}, {u("印刷実行"), kPreview}});
        // The postcard designer and the label sheets on the address list handed over, the
        // printer they print on named as the clerk names it where the layout names none.
        const auto namePrinter = [](OwnStores&, QWidget* w) {
            auto* named = w->findChild<QComboBox*>(u("TextPRNNM"));
            if (named && named->currentText().trimmed().isEmpty()) typeOver(named->lineEdit(), tavro::printer().DeviceName());
        };
        r.push_back({"FHAGAKI", nullptr, namePrinter,
                     {{"書式保存", {tavro::vbOK}},
                      {"基本更新", {}, nullptr, nullptr, [](QWidget* w) { typeOver(as<FHAGAKI>(w)->Text1[15], u("7")); }}},
                     {u("印刷実行"), kPreview}});
        r.push_back({"FTACK", nullptr, namePrinter,
                     {{"基本更新", {}, nullptr, nullptr, [](QWidget* w) { typeOver(as<FTACK>(w)->Text1[15], u("7")); }}},
                     {u("印刷実行")}});
        // The console on customer 1's car 5: its store (the console then shows a new card), and
        // its deletes of the customer (a new card) and of the car (the customer with a new car
        // whose every box is empty, its user's too).
        const auto onCar = [](OwnStores& t, QWidget* w) {
            auto* c = as<frm整備顧客>(w);
            t.pickCustomerAndCar(c->Command2, c->Command1);
        };
        r.push_back({"frm整備顧客", [] { g_KokyakuCode = 0; }, onCar,
                     {{"F1：登録 (cmdFkey_0)", {}, nullptr, asOpened},
                      {"削除 (Command6)", kYes, nullptr, asOpened},
                      {"削除 (Command3)", kYes, nullptr,
                       [](OwnStores& t, QWidget* w) {
                           auto* c = as<frm整備顧客>(w);
                           t.pickCustomerAndCar(c->Command2, nullptr);
                           for (const char* box : {"txt_使用氏名(10)", "txt_使用住所(11)"}) typeOver(c->line(u(box)), {});
                       }}},
                     {u("F2：自倍印刷 (cmdFkey_1)"), u("F3：車検印刷 (cmdFkey_2)"), u("葉書印刷 (CommandButton4)"),
                      u("F5：伝票作成 (cmdFkey_4)")}});
        // The vehicle form on customer 1's car 5; after its store or delete, on a new car of
        // customer 1.
        const auto newCar = [] {
            g_KokyakuCode = 1;
            Syaryo::CarNo = 0;
        };
        r.push_back({"Syaryo",
                     [] {
                         g_KokyakuCode = 1;
                         Syaryo::CarNo = 5;
                     },
                     nullptr,
                     {{"F1：登録 (cmdFkey_0)", {}, newCar}, {"削除 (Command3)", kYes, newCar}},
                     {u("F2：自倍印刷 (cmdFkey_1)"), u("F3：車検印刷 (cmdFkey_2)")}});
        // The slip editor on slip 101, its store answered Yes and the next slip declined; after
        // its delete, on a new slip of no customer.
        const auto slipBefore = [] {
            g_KokyakuActive = 1;
            g_KokyakuCode = 1;
            g_SyaryoID = 0;
            pus_ClearKokyaku();
            pf_DataGet(1);
        };
        r.push_back({"frm整備伝票", slipBefore,
                     [](OwnStores&, QWidget* w) {
                         auto* e = as<frm整備伝票>(w);
                         e->Cmb_Denban->setText(u("101"));
                         e->ps_伝票Get();
                     },
                     {{"登録 (Command11)", {tavro::vbYes, tavro::vbNo}},
                      {"伝票削除 (Command10)", kYes,
                       [] {
                           g_KokyakuActive = 0;
                           g_KokyakuCode = 0;
                           g_SyaryoID = 0;
                           pus_ClearKokyaku();
                       },
                       asOpened}},
                     {u("印刷 (Command13)")}});
        // The gross profit of March, slip 101 listed.
        r.push_back({"frm粗利計算", nullptr,
                     [](OwnStores&, QWidget* w) {
                         auto* a = as<frm粗利計算>(w);
                         a->SDate->setValue(20260301);
                         a->EDate->setValue(20260331);
                         clicked(a->Command1);
                     },
                     {{"登録 (Command4)", {}, nullptr, nullptr,
                       [](QWidget* w) { tavro::test::typeCell(as<frm粗利計算>(w)->vsFGrid, 1, frm粗利計算::colLabourCost, u("1500")); }}},
                     {u("印刷 (PrnBtn)")}});
        // The customer list, customer 2 chosen; after its delete, the list without it.
        r.push_back({"frmJin001", nullptr,
                     [](OwnStores&, QWidget* w) {
                         auto* j = as<frmJin001>(w);
                         const int row = tavro::test::rowWith(*j->FGrid, 1, u("佐藤花子"));
                         ASSERT_GT(row, 0);
                         tavro::test::clickCell(j->FGrid, row, 1);
                         settle();
                         ASSERT_EQ(j->selectedKokyaku(), 2);
                     },
                     {{"削除 (Command6)", kYes, nullptr, asOpened}},
                     {u("ハガキ印刷 (Command10)"), u("ﾀｯｸｼｰﾙ印刷 (Command11)"), u("表印刷 (Command12)"),
                      u("伝票作成 (Command21)")}});
        return r;
    }();
    return rows;
}

std::vector<StoreRun> runs() {
    std::vector<StoreRun> out;
    for (const WindowRow& row : windowRows())
        for (const Store& s : row.stores)
            for (const QString& a : row.acts) out.push_back({&row, &s, a});
    return out;
}

class OwnStoreRun : public OwnStores, public ::testing::WithParamInterface<StoreRun> {};

TEST_P(OwnStoreRun, TheNextActActsOnWhatTheWindowShows) {
    const StoreRun& run = GetParam();
    const WindowRow& row = *run.row;
    watchOpenings(u(row.window));

    QWidget* w = openPrepared(row, row.before, row.prepare);
    ASSERT_TRUE(w) << "the window did not open";
    QAbstractButton* store = commandOf(w, u(run.store->command));
    ASSERT_TRUE(store) << "no command " << run.store->command;
    if (run.store->type) ASSERT_NO_FATAL_FAILURE(run.store->type(w));
    folder->clearAnswers();
    folder->clearMsgBoxes();
    for (const int a : run.store->answers) folder->answer(a);
    const auto before = fileMarks();
    clicked(store);
    settle();  // the notice of the store heard
    EXPECT_TRUE(fileMarks() != before) << "the store wrote nothing; said: " << folder->prompts().join(u'|').toStdString();
    const QStringList saidByStore = folder->prompts();
    const Outcome afterStore = act(w, run.act);
    closeWindows();

    QWidget* afresh = openPrepared(row, run.store->beforeAfresh ? run.store->beforeAfresh : row.before,
                                   run.store->prepareAfresh ? run.store->prepareAfresh : row.prepare);
    ASSERT_TRUE(afresh) << "the window did not open afresh";
    const Outcome expected = act(afresh, run.act);
    EXPECT_FALSE(expected.empty()) << "the act does nothing on this shop:\n  " << expected.describe();
    EXPECT_TRUE(afterStore == expected) << "after the store (which said: " << saidByStore.join(u'|').toStdString()
                                    << "):\n  " << afterStore.describe() << "\nopened afresh:\n  " << expected.describe();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, OwnStoreRun, ::testing::ValuesIn(runs()));

// The subjects, collected from the program, and the runs: each subject has its run, and each run
// is a subject.
TEST_F(OwnStores, EveryStoreOfAWindowThatPrintsPreviewsOrHandsOnHasItsRuns) {
    std::set<QString> found;
    tavro::test::forEachRegisteredWindow(*folder, frame, [&](const QString& name, QWidget* w) {
        QStringList storeKeys, actKeys;
        for (QAbstractButton* b : reachableCommands(w)) {
            if (stores(b)) storeKeys << commandKey(b);
            if (actsNext(b)) actKeys << commandKey(b);
        }
        if (previews(w)) actKeys << kPreview;
        if (actKeys.isEmpty()) return;
        for (const QString& s : storeKeys)
            for (const QString& a : actKeys) found.insert(name + u(" / ") + s + u(" → ") + a);
    });
    std::set<QString> covered;
    for (const StoreRun& r : runs()) covered.insert(u(r.row->window) + u(" / ") + u(r.store->command) + u(" → ") + r.act);
    for (const QString& s : found) EXPECT_TRUE(covered.count(s)) << "a subject without a run: " << s.toStdString();
    for (const QString& c : covered) EXPECT_TRUE(found.count(c)) << "a run the program does not offer: " << c.toStdString();
    RecordProperty("runs", int(covered.size()));
}

}  // namespace

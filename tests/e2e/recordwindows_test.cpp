// Windows opened for a chosen record, over what the program itself lists.
//
// A window that a working screen opens without waiting for it (modeless), for the record chosen
// there, shows the record chosen now when the same command asks for it again while it is still
// open; where it holds typing not yet stored for the record it shows, it asks first, and on No
// comes back as it stands. The commands are found from the program: every working screen the
// program registers is opened with a customer and a vehicle chosen, and every command on it
// pressed with every other window standing in; each command that opens a registered window
// modelessly is a subject, and the table must have a row for the window it opens.
//
// The slip editor's customer, on every way a customer reaches a slip (typed, picked, a slip
// loaded, the editor opened on one by a working screen's command, an older slip stored without
// one), with a customer typed by mistake and then corrected: the slip's car, its values and the
// total stay, and 登録 stores them. The editor's commands that bring a customer and the screens'
// commands that open the editor are found from the program; each must have its row.
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "customers/frmjin001.h"
#include "documents/jibaientry.h"
#include "documents/layoutwindows.h"
#include "mail/frmprnhagaki.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "print/picturebox.h"
#include "print/printer.h"
#include "programhooks.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "shell/windowregistry.h"
#include "slips/editor_support.h"
#include "slips/frmseibidenpyou.h"
#include "slips/nyukin.h"
#include "slips/slipgrid.h"
#include "support/gridclick.h"
#include "support/openings.h"
#include "support/showntext.h"
#include "support/stubwindows.h"
#include "support/typing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

using tavro::test::clickCell;
using tavro::test::rowWith;

// The window the clerk works in.
void activate(QWidget* e) {
    e->raise();
    QApplication::setActiveWindow(e);
    EXPECT_TRUE(QTest::qWaitForWindowActive(e));
}

using tavro::test::everythingShown;

// The customers, each with a vehicle: chosen first, then the other.
struct Customer {
    int code;
    const char* name;
    int vehicle;
    const char* car;
};
const Customer kFirst{1, "山田太郎", 11, "プリウス"};
const Customer kSecond{2, "佐藤花子", 21, "フィット"};

// A working screen of the program: how the clerk chooses a customer and its vehicle on it.
struct Screen {
    const char* name;
    std::function<void(QWidget*, const Customer&)> choose;
};

// A window a working screen opens modelessly: the typing the clerk may have left in it for the
// record it shows (none: it holds none), whether that typing is still there, and the question it
// then asks, naming both records.
struct Reopened {
    const char* window;
    std::function<void(QWidget*)> type;
    std::function<bool(QWidget*)> typed;
    QString question;
    // What the window holds of its record, where it is not shown as text (a card drawn, a
    // print's hand-off); by default everything it shows.
    std::function<QString(QWidget*)> held;
};

// A command of a working screen that opens a registered window without waiting for it.
struct Subject {
    QString screen, command, window;
    QString named() const { return screen + u'/' + command + QStringLiteral(" → ") + window; }
};

// Every window of the program registered over the slip windows' folder (the input-method
// component in place), with the two customers, and the main window shown.
class RecordWindows : public slips_test::SlipWindowsTest {
protected:
    void SetUp() override {
        SlipWindowsTest::SetUp();
        g_TaxRate = 10;
        auto& db = folder->db();
        for (const Customer& c : {kFirst, kSecond}) {
            db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1, 電話番号) VALUES (?, ?, ?, "
                         "'100-0001', ?, '03-1111-2222')"),
                       {c.code, u(c.name), c.code == 1 ? u("ﾔﾏﾀﾞ") : u("ｻﾄｳ"), u("東京都千代田区")});
            db.execute(u("INSERT INTO 車両マスター (顧客コード, ID, 車名, 陸運支局, 数字, かな, 車両番号, 車台番号, 種別, 用途, "
                         "使用別, 車検満了日, 走行距離, 前回入庫日, 自賠責, 重量税) VALUES (?, ?, ?, ?, '500', ?, ?, ?, ?, ?, ?, "
                         "20260520, 42000, 20260301, 17650, 16400)"),
                       {c.code, c.vehicle, u(c.car), u("品川"), u("あ"), 1000 + c.code, QStringLiteral("ABC-%1").arg(c.code),
                        u("普通"), u("乗用"), u("自家用")});
        }
        tavro::printer().usePdf(folder->file(u("out.pdf")));
        tavro::programHooks().registerWindows();
        g_KokyakuCode = g_SyaryoID = 0;
        g_KokyakuActive = 0;
        // As the program reads them at its start.
        g_MaxKokyakuCode = kSecond.code;
        g_MaxSyaryoID = kSecond.vehicle;
        frame = std::make_unique<frmMDI>();
        frame->endProcess = [] {};
        frame->resize(1200, 800);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    void TearDown() override {
        folder->clearAnswers();
        tavro::unloadAllForms();
        settle();
        frame.reset();
        g_KokyakuCode = g_SyaryoID = 0;
        g_MaxKokyakuCode = g_MaxSyaryoID = 0;
        g_KokyakuActive = 0;
        SlipWindowsTest::TearDown();
    }

    // A working screen shown in the frame, as its toolbar key shows it.
    QWidget* screen(const QString& name) {
        frame->showWindow(name, false);
        settle();
        for (QMdiSubWindow* s : frame->mdiArea->subWindowList())
            if (s->widget() && s->widget()->objectName() == name) return s->widget();
        return nullptr;
    }
    // The window of that name the clerk sees now.
    static QWidget* shownWindow(const QString& name) {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible() &&
                (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())))
                return w;
        return nullptr;
    }

    // Every working screen of the program, with how the clerk chooses a customer and its vehicle
    // on it.
    static const Screen& screenRow(const QString& name) {
        static const Screen rows[] = {
            {"frmJin001",
             [](QWidget* w, const Customer& c) {
                 auto* list = static_cast<frmJin001*>(w);
                 clickCell(list->FGrid, rowWith(*list->FGrid, 1, u(c.name)), 1);
                 ASSERT_EQ(list->vsF->rows(), 2);
                 clickCell(list->vsF, 1, 1);
             }},
            {"frm整備顧客",
             [](QWidget* w, const Customer& c) {
                 auto* console = static_cast<frm整備顧客*>(w);
                 tavro::test::registerStub(u("KokyakuWindow"), [c](QWidget*) { g_PickCode = c.code; });
                 tavro::test::registerStub(u("SyaryoWindows"), [c](QWidget*) { g_PickSyaryoID = c.vehicle; });
                 console->Command2->click();
                 console->Command1->click();
                 tavro::programHooks().registerWindows();
                 ASSERT_EQ(g_KokyakuCode, c.code);
             }},
        };
        static const Screen none{nullptr, {}};
        for (const Screen& s : rows)
            if (name == u(s.name)) return s;
        return none;
    }

    // The commands of every working screen that open a registered window modelessly, each
    // pressed on the screen shown afresh with the first customer and its vehicle chosen.
    std::vector<Subject> modelessOpenings() {
        std::vector<Subject> out;
        for (const QString& name : tavro::registeredWindowNames()) {
            if (!tavro::findWindow(name)->mdiChild) continue;
            SCOPED_TRACE(name.toStdString());
            const Screen& row = screenRow(name);
            if (!row.name) {
                ADD_FAILURE() << "a working screen without a row: " << name.toStdString();
                continue;
            }
            QStringList commands;
            if (QWidget* w = screen(name)) {
                row.choose(w, kFirst);
                for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(w)) commands << tavro::test::commandName(b);
            }
            for (const QString& command : commands) {
                tavro::unloadAllForms();
                settle();
                QPointer<QWidget> w = screen(name);
                if (!w) {
                    ADD_FAILURE() << "not shown";
                    break;
                }
                row.choose(w, kFirst);
                QPointer<QAbstractButton> b;
                for (QAbstractButton* c : w->findChildren<QAbstractButton*>())
                    if (tavro::test::commandName(c) == command && c->isVisible() && c->isEnabled()) b = c;
                if (!b) continue;  // shown only after another command
                tavro::test::OpeningWatch watch({name});
                folder->clearMsgBoxes();
                for (int i = 0; i < 20; ++i) folder->answer(tavro::vbNo);
                for (const tavro::test::Opened& o : watch.openedBy([&] { b->click(); }))
                    if (o.registered && !o.modal) out.push_back({name, command, o.window});
                folder->clearAnswers();
            }
            tavro::unloadAllForms();
            settle();
        }
        folder->clearMsgBoxes();
        return out;
    }

    // Presses the command of a screen by the name it was found by.
    static void press(QWidget* screen, const QString& command) {
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
            if (tavro::test::commandName(b) == command) {
                b->click();
                settle();
                return;
            }
        ADD_FAILURE() << "no command " << command.toStdString();
    }

    std::unique_ptr<frmMDI> frame;
};

// A window a working screen opens modelessly: the typing the clerk may have left in it for the
// record it shows (none: it holds none), and the question it then asks, naming both records.
// What a slip cell holds: the text of its editor while one is open on it, else its own text.
QString slipCell(frm整備伝票* e, int r, int c) {
    tavro::Grid* g = e->vsFGrid;
    auto* editor = qobject_cast<QLineEdit*>(e->window()->focusWidget());
    if (editor && g->viewport()->isAncestorOf(editor) && g->row() == r && g->col() == c) return editor->text();
    return g->textMatrix(r, c);
}

const Reopened kReopened[] = {
    {"frm整備伝票",
     [](QWidget* w) {
         // The mileage typed over.
         auto* e = static_cast<frm整備伝票*>(w);
         activate(e);
         e->Soukou->setFocus(Qt::MouseFocusReason);
         e->Soukou->selectAll();
         QTest::keyClicks(e->Soukou, "31000");
     },
     [](QWidget* w) { return static_cast<frm整備伝票*>(w)->Soukou->value() == 31000; },
     u("伝票番号 1（顧客コード 1　山田太郎）に登録していない入力があります。\r\n"
       "入力を破棄して、顧客コード 2　佐藤花子 の伝票を開きますか？")},
    {"frm整備伝票",
     [](QWidget* w) {
         // A work name typed into a line's cell, its editor still open.
         auto* e = static_cast<frm整備伝票*>(w);
         activate(e);
         tavro::slips::SlipLineGrid* g = e->vsFGrid;
         g->setFocus();
         g->select(1, slips_test::lc::WorkName, 1, slips_test::lc::WorkName);
         QTest::keyClick(g, Qt::Key_F2);
         auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
         ASSERT_TRUE(editor && g->viewport()->isAncestorOf(editor));
         editor->selectAll();
         tavro::test::typeText(editor, u("点検"));
     },
     [](QWidget* w) { return slipCell(static_cast<frm整備伝票*>(w), 1, slips_test::lc::WorkName) == u("点検"); },
     u("伝票番号 1（顧客コード 1　山田太郎）に登録していない入力があります。\r\n"
       "入力を破棄して、顧客コード 2　佐藤花子 の伝票を開きますか？")},
    {"frm一覧", {}, {}, {}},
    {"Toiawase", {}, {}, {}},
    {"Nyukin",
     [](QWidget* w) {
         // An amount typed, its box not left before the console's command.
         auto* pay = static_cast<Nyukin*>(w);
         activate(pay);
         pay->Kin[0]->setFocus(Qt::MouseFocusReason);
         pay->Kin[0]->selectAll();
         tavro::test::typeText(pay->Kin[0], u("5000"));
     },
     [](QWidget* w) { return static_cast<Nyukin*>(w)->Kin[0]->value() == 5000; },
     u("入金（顧客コード 1　山田太郎）に登録していない入力があります。\r\n"
       "入力を破棄して、顧客コード 2　佐藤花子 の入金処理を開きますか？")},
    {"frm保険IN",
     [](QWidget* w) {
         // The certificate number typed, not printed.
         auto* entry = static_cast<frm保険IN*>(w);
         activate(entry);
         entry->txt証明書番号->setFocus(Qt::MouseFocusReason);
         entry->txt証明書番号->selectAll();
         QTest::keyClicks(entry->txt証明書番号, "A1234567");
     },
     [](QWidget* w) { return static_cast<frm保険IN*>(w)->txt証明書番号->text() == u("A1234567"); },
     u("自賠責保険申込書（山田太郎　品川 500 あ 1001）に印刷していない入力があります。\r\n"
       "入力を破棄して、佐藤花子　品川 500 あ 1002 の自賠責保険申込書を開きますか？")},
    // The inspection copy prints the record of its hand-off, which it holds in its data grid.
    {"frmPrnA4SET", {}, {}, {},
     [](QWidget* w) {
         const tavro::Grid* g = static_cast<LayoutWindowBase*>(w)->editor->FGrid;
         QStringList cells;
         for (int r = 0; r < g->rows(); ++r)
             for (int c = 0; c < g->cols(); ++c) cells << g->textMatrix(r, c);
         return cells.join(u'|');
     }},
    // The card: what is drawn is the card of the record its hand-off holds now.
    {"frmPrnHAGAKI", {}, {}, {},
     [](QWidget* w) {
         auto* card = static_cast<frmPrnHAGAKI*>(w);
         const QImage shown = card->picMain->image();
         tavro::RecordingBackend& drawn = card->picMain->startRecording();
         card->ps_HagakiPreview();
         QString texts;
         for (const tavro::PrimRecord& p : drawn.records) texts += p.text;
         card->picMain->stopRecording();
         card->ps_HagakiPreview();
         return card->picMain->image() == shown ? texts : QStringLiteral("(the card shown is not its record's)");
     }},
};

TEST_F(RecordWindows, AWindowAskedForAgainShowsTheRecordChosenNow) {
    const std::vector<Subject> subjects = modelessOpenings();
    QStringList found;
    for (const Subject& s : subjects) found << s.named();
    RecordProperty("subjects", found.join(QStringLiteral("; ")).toStdString());
    ASSERT_FALSE(subjects.empty());

    const Reopened* row = nullptr;
    auto held = [&row](QWidget* w) { return row->held ? row->held(w) : everythingShown(w); };
    auto shows = [&held](QWidget* opened, const Customer& c) {
        const QString all = held(opened);
        const Customer& other = c.code == kFirst.code ? kSecond : kFirst;
        return all.contains(u(c.name)) && !all.contains(u(other.name));
    };
    std::set<const Reopened*> used;
    for (const Subject& s : subjects) {
        SCOPED_TRACE(s.named().toStdString());
        std::vector<const Reopened*> rows;
        for (const Reopened& r : kReopened)
            if (u(r.window) == s.window) rows.push_back(&r);
        if (rows.empty()) ADD_FAILURE() << "a window opened modelessly without a row: " << s.window.toStdString();
        for (const Reopened* r : rows) {
            row = r;
            used.insert(r);
            const Screen& on = screenRow(s.screen);
            QPointer<QWidget> w = screen(s.screen);
            ASSERT_TRUE(w);
            on.choose(w, kFirst);
            folder->clearMsgBoxes();
            press(w, s.command);
            QPointer<QWidget> opened = shownWindow(s.window);
            ASSERT_TRUE(opened) << "not shown";
            EXPECT_TRUE(shows(opened, kFirst)) << held(opened).toStdString();
            EXPECT_EQ(folder->prompts(), QStringList{});

            if (row->type) {
                // Typing left for the first customer: kept on No (No the default).
                row->type(opened);
                ASSERT_TRUE(row->typed(opened));
                on.choose(w, kSecond);
                folder->clearMsgBoxes();
                folder->answers({tavro::vbNo});
                press(w, s.command);
                EXPECT_EQ(folder->prompts(), QStringList{row->question});
                for (const tavro::MsgBoxCall& c : folder->msgBoxes())
                    EXPECT_EQ(c.buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2) << "No is not the default";
                opened = shownWindow(s.window);
                ASSERT_TRUE(opened);
                EXPECT_TRUE(shows(opened, kFirst)) << held(opened).toStdString();
                EXPECT_TRUE(row->typed(opened)) << "the typing is gone on No";
            }
            // Asked for again for the same record: it comes back as it stands, typing and all.
            on.choose(w, kFirst);
            folder->clearMsgBoxes();
            press(w, s.command);
            EXPECT_EQ(folder->prompts(), QStringList{}) << "asked for the same record";
            opened = shownWindow(s.window);
            ASSERT_TRUE(opened) << "not shown again for the same record";
            EXPECT_TRUE(shows(opened, kFirst)) << held(opened).toStdString();
            if (row->type) EXPECT_TRUE(row->typed(opened)) << "the typing for the same record is gone";

            // Another record: shown, the typing given up on Yes.
            on.choose(w, kSecond);
            folder->answers({tavro::vbYes});
            folder->clearMsgBoxes();
            press(w, s.command);
            EXPECT_EQ(folder->prompts(), row->type ? QStringList{row->question} : QStringList{});
            opened = shownWindow(s.window);
            ASSERT_TRUE(opened) << "not shown again";
            EXPECT_TRUE(shows(opened, kSecond)) << held(opened).toStdString();
            if (row->type) EXPECT_FALSE(row->typed(opened)) << "the typing stays on Yes";
            folder->clearAnswers();
            tavro::unloadAllForms();
            settle();
        }
    }
    for (const Reopened& r : kReopened)
        EXPECT_TRUE(used.count(&r)) << "a row no command reaches: " << r.window;
}

// ---- the customer list after a window over it ----

// The customer list comes back to the front after the insurance console, opened from the toolbar
// over it, made a car for the customer chosen in the list: the car is listed at once, and the
// vehicle the clerk chose stays chosen.
TEST_F(RecordWindows, TheCustomerListShowsACarMadeWhileItWasCovered) {
    auto* list = static_cast<frmJin001*>(screen(u("frmJin001")));
    ASSERT_TRUE(list);
    screenRow(u("frmJin001")).choose(list, kFirst);
    ASSERT_EQ(list->vsF->rows(), 2);
    ASSERT_EQ(list->selectedSyaryo(), kFirst.vehicle);
    bool made = false;
    tavro::test::whenModal<frm任意保険顧客>([&](frm任意保険顧客* console) {
        tavro::test::registerStub(u("KokyakuWindow"), [](QWidget*) { g_PickCode = kFirst.code; });
        console->Command2->click();  // 顧客参照
        console->line(u("txt登録番号"))->setText(u("品川500い9999"));
        folder->answers({tavro::vbYes, tavro::vbYes, tavro::vbYes});
        console->cmdFkey[0]->click();  // F1
        made = folder->db().scalar(u("SELECT COUNT(*) FROM 車両マスター WHERE 顧客コード = ?"), {kFirst.code}).toInt() == 2;
        folder->answers({tavro::vbYes});
        console->cmdFkey[9]->click();  // F10
    });
    frame->TlbMain_ButtonClick(u("bHOKEN"));
    // The console closed, the desktop gives the main window back the focus.
    QApplication::setActiveWindow(frame.get());
    settle();
    ASSERT_TRUE(made) << folder->prompts().join(u'|').toStdString();
    EXPECT_EQ(list->vsF->rows(), 3);
    EXPECT_TRUE(everythingShown(list).contains(u("9999"))) << everythingShown(list).toStdString();
    EXPECT_EQ(list->selectedSyaryo(), kFirst.vehicle);
    EXPECT_EQ(g_SyaryoID, kFirst.vehicle);
}

// ---- the slip editor's customer ----

// A way a customer reaches a slip: the slip it leaves in the editor (customer 1 and its car 11
// shown, a line typed where the slip is new), and what the slip then holds for its car.
struct Held {
    qint32 mileage, entry;
    const char *jibai, *juryo;
    qint64 total;
};
struct Way {
    const char* key;  // a box or a command of the editor, or the working screen whose command opens it
    const char* what;
    std::function<void(frm整備伝票*)> reach;  // on the editor opened as a new slip; nullptr: the screen's command
    Held held;
};

void typeCustomer(frm整備伝票* e, int code) {
    activate(e);
    e->KokyakuCode->setFocus(Qt::MouseFocusReason);
    e->KokyakuCode->selectAll();
    QTest::keyClicks(e->KokyakuCode, QByteArray::number(code));
    QTest::keyClick(e->KokyakuCode, Qt::Key_Tab);
    settle();
}
void pickCustomer(frm整備伝票* e, int code) {
    tavro::test::registerStub(u("KokyakuWindow"), [code](QWidget*) { g_PickCode = code; });
    e->Command1->click();
    settle();
}
void pickCar(frm整備伝票* e) {
    tavro::test::registerStub(u("SyaryoWindows"), [](QWidget*) { g_PickSyaryoID = kFirst.vehicle; });
    e->Command16->click();
    settle();
}
void loadSlip(frm整備伝票* e, int slip) {
    tavro::test::registerStub(u("frm請求合計一覧"), [slip](QWidget* w) { w->setProperty("伝票NO", slip); }, true);
    e->Command15->click();
    settle();
}
// A line of 10,000 yen labour, tax added.
void typeLine(frm整備伝票* e) {
    activate(e);
    tavro::slips::SlipLineGrid* g = e->vsFGrid;
    g->setFocus();
    slips_test::typeCell(g, 1, slips_test::lc::WorkName, u("点検"));
    slips_test::chooseTaxKind(g, 1, u("外税"));
    slips_test::typeCell(g, 1, slips_test::lc::Labour, "10000");
}

// A new slip: the customer brought by choose, the car picked, a line typed.
std::function<void(frm整備伝票*)> newSlipBy(void (*choose)(frm整備伝票*, int)) {
    return [choose](frm整備伝票* e) {
        choose(e, kFirst.code);
        pickCar(e);
        typeLine(e);
    };
}

// A new slip takes the car's own values, with its line; the stored slips keep theirs.
constexpr Held kCarsOwn{42000, 20260301, "17,650", "16,400", 11000 + 34050};
const Way kWays[] = {
    {"KokyakuCode", "the code typed into the customer box, the car picked", newSlipBy(typeCustomer), kCarsOwn},
    {"Command1", "the customer's 検索, the car picked", newSlipBy(pickCustomer), kCarsOwn},
    {"Command15", "slip 20 loaded from 伝票一覧", [](frm整備伝票* e) { loadSlip(e, 20); },
     {45000, 20260320, "17,650", "16,400", 39550}},
    {"older slip", "slip 5, stored without a customer, loaded, its car's owner typed",
     [](frm整備伝票* e) {
         loadSlip(e, 5);
         typeCustomer(e, kFirst.code);
     },
     {30000, 20260310, "", "", 8800}},
    {"frmJin001", "the home list's command, the customer and its car chosen", nullptr, kCarsOwn},
    {"frm整備顧客", "the console's command, the customer and its car shown", nullptr, kCarsOwn},
};

TEST_F(RecordWindows, ACustomerTypedByMistakeAndCorrectedLeavesTheSlipItsCar) {
    auto& db = folder->db();
    auto storeSlips = [&db] {
        db.execute(u("DELETE FROM 請求合計マスター"));
        db.execute(u("DELETE FROM 請求明細マスター"));
        db.execute(u("UPDATE 車両マスター SET 走行距離 = 42000, 前回入庫日 = 20260301"));
        db.execute(u("INSERT INTO 請求合計マスター (伝票番号, 車両コード, 日付, 顧客コード, 走行距離, 入庫日, 自賠責, 重量税, "
                     "諸費用計, 工賃計, 請求小計, 請求消費税, 請求合計) VALUES (20, 11, 20260320, 1, 45000, 20260320, 17650, "
                     "16400, 34050, 5000, 39050, 500, 39550)"));
        db.execute(u("INSERT INTO 請求合計マスター (伝票番号, 車両コード, 日付, 走行距離, 入庫日, 工賃計, 請求小計, 請求消費税, "
                     "請求合計) VALUES (5, 11, 20260310, 30000, 20260310, 8000, 8000, 800, 8800)"));
        for (auto [slip, customer, labour] : {std::tuple{20, QVariant(1), 5000}, {5, QVariant(), 8000}})
            db.execute(u("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 車両CD, 明細行, 工賃名, 工賃課税フラグ, 工賃, "
                         "消費税額, 合計金額) VALUES (?, ?, 11, 1, ?, 1, ?, ?, ?)"),
                       {slip, customer, u("点検"), labour, labour / 10, labour + labour / 10});
    };
    storeSlips();
    auto newEditor = [this] {
        g_KokyakuCode = g_SyaryoID = 0;
        frame->showWindow(u("frm整備伝票"), false);
        settle();
        if (!tavro::isLoaded<frm整備伝票>()) return static_cast<frm整備伝票*>(nullptr);
        activate(&tavro::form<frm整備伝票>());
        return &tavro::form<frm整備伝票>();
    };

    // The ways from the program: the editor's boxes and commands that bring a customer to a new
    // slip, and the working screens' commands that open the editor.
    QStringList ways;
    {
        frm整備伝票* e = newEditor();
        ASSERT_TRUE(e);
        QList<QWidget*> entries;
        for (QLineEdit* box : e->findChildren<QLineEdit*>())
            if (box->isVisibleTo(e) && !qobject_cast<QComboBox*>(box->parentWidget()) && !box->isReadOnly()) entries << box;
        for (QWidget* box : entries) {
            box->setFocus(Qt::MouseFocusReason);
            static_cast<QLineEdit*>(box)->selectAll();
            QTest::keyClicks(box, QByteArray::number(kFirst.code));
            QTest::keyClick(box, Qt::Key_Tab);
            settle();
            if (e->KokyakuName->text() == u(kFirst.name)) ways << box->objectName();
            e->newSlip();
        }
        const std::map<QString, std::function<void(QWidget*)>> work{
            {u("KokyakuWindow"), [](QWidget*) { g_PickCode = kFirst.code; }},
            {u("SyaryoWindows"), [](QWidget*) { g_PickSyaryoID = kFirst.vehicle; }},
            {u("frm請求合計一覧"), [](QWidget* w) { w->setProperty("伝票NO", 20); }}};
        QStringList commands;
        for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(e)) commands << b->objectName();
        for (const QString& command : commands) {
            // Each on a new slip in the editor opened afresh: a command may close it.
            tavro::unloadAllForms();
            settle();
            e = newEditor();
            ASSERT_TRUE(e);
            auto* b = e->findChild<QAbstractButton*>(command);
            if (!b || !b->isVisible() || !b->isEnabled()) continue;
            tavro::test::OpeningWatch watch({u("frm整備伝票")}, work);
            folder->clearMsgBoxes();
            for (int i = 0; i < 20; ++i) folder->answer(tavro::vbNo);
            watch.openedBy([&] { b->click(); });
            folder->clearAnswers();
            if (tavro::isLoaded<frm整備伝票>() && tavro::form<frm整備伝票>().KokyakuName->text() == u(kFirst.name))
                ways << command;
        }
        tavro::unloadAllForms();
        settle();
    }
    std::vector<Subject> openers;
    for (const Subject& s : modelessOpenings())
        if (s.window == u("frm整備伝票")) {
            openers.push_back(s);
            ways << s.screen;
        }
    RecordProperty("ways", ways.join(QStringLiteral("; ")).toStdString());
    for (const QString& way : ways)
        EXPECT_TRUE(std::any_of(std::begin(kWays), std::end(kWays), [&](const Way& w) { return u(w.key) == way; }))
            << "a way a customer reaches a slip without a row: " << way.toStdString();
    // An older slip is a slip loaded; every other row is a way the program has.
    for (const Way& w : kWays)
        if (u(w.key) != u("older slip")) EXPECT_TRUE(ways.contains(u(w.key))) << "no longer found: " << w.key;

    // The mistake, and the slip's own customer typed or picked back. A mistake may go as far as a
    // car of the customer typed by mistake picked for the slip.
    const struct {
        const char* what;
        void (*choose)(frm整備伝票*, int);
        void (*back)(frm整備伝票*, int);
        bool carPicked = false;
    } corrections[] = {{"typed", typeCustomer, typeCustomer},
                       {"picked with 検索", pickCustomer, pickCustomer},
                       {"typed, and that customer's car picked with 検索",
                        [](frm整備伝票* e, int code) {
                            typeCustomer(e, code);
                            tavro::test::registerStub(u("SyaryoWindows"), [](QWidget*) { g_PickSyaryoID = kSecond.vehicle; });
                            e->Command16->click();
                            settle();
                        },
                        typeCustomer, true}};
    for (const Way& way : kWays) {
        for (const auto& correction : corrections) {
            SCOPED_TRACE(std::string(way.what) + ", the mistake " + correction.what);
            storeSlips();
            frm整備伝票* e = nullptr;
            if (way.reach) {
                e = newEditor();
                ASSERT_TRUE(e);
                way.reach(e);
            } else {
                auto opener = std::find_if(openers.begin(), openers.end(), [&](const Subject& s) { return s.screen == u(way.key); });
                ASSERT_NE(opener, openers.end());
                QWidget* w = screen(opener->screen);
                ASSERT_TRUE(w);
                screenRow(opener->screen).choose(w, kFirst);
                press(w, opener->command);
                ASSERT_TRUE(tavro::isLoaded<frm整備伝票>());
                e = &tavro::form<frm整備伝票>();
                typeLine(e);
            }
            ASSERT_EQ(e->KokyakuName->text(), u(kFirst.name));
            ASSERT_EQ(e->SyaryoCode->text(), QString::number(kFirst.vehicle));
            auto expectTheSlipsCar = [&] {
                EXPECT_EQ(e->SyaryoCode->text(), QString::number(kFirst.vehicle));
                EXPECT_EQ(e->Syamei->text(), u(kFirst.car));
                EXPECT_EQ(e->Soukou->value(), way.held.mileage);
                EXPECT_EQ(e->NDate->value(), way.held.entry);
                EXPECT_EQ(e->Combo1[0]->currentText(), u(way.held.jibai));
                EXPECT_EQ(e->Combo1[1]->currentText(), u(way.held.juryo));
                EXPECT_EQ(e->Gokei->text(), tavro::formatNumber(way.held.total, QStringLiteral("###,###")));
            };
            expectTheSlipsCar();

            correction.choose(e, kSecond.code);
            EXPECT_EQ(e->KokyakuName->text(), u(kSecond.name));
            if (correction.carPicked) {
                EXPECT_EQ(e->SyaryoCode->text(), QString::number(kSecond.vehicle));
                EXPECT_EQ(e->Syamei->text(), u(kSecond.car));
            } else {
                EXPECT_EQ(e->SyaryoCode->text(), "0");
                EXPECT_EQ(e->Syamei->text(), QString());
                EXPECT_EQ(e->Soukou->value(), 0);
            }
            correction.back(e, kFirst.code);
            EXPECT_EQ(e->KokyakuName->text(), u(kFirst.name));
            expectTheSlipsCar();

            const QString slip = e->Cmb_Denban->text();
            folder->clearMsgBoxes();
            folder->answers({tavro::vbYes, tavro::vbNo});
            e->Command11->click();
            EXPECT_EQ(folder->prompts(), (QStringList{u("登録しますか？"), u("データ登録しました。\r\n続けて新規に伝票を作成しますか？")}));
            auto header = [&](const char* column) {
                return db.scalar(u("SELECT %1 FROM 請求合計マスター WHERE 伝票番号 = ?").arg(u(column)), {slip}).toString();
            };
            EXPECT_EQ(header("顧客コード"), QString::number(kFirst.code));
            EXPECT_EQ(header("車両コード"), QString::number(kFirst.vehicle));
            EXPECT_EQ(header("走行距離"), QString::number(way.held.mileage));
            EXPECT_EQ(header("入庫日"), QString::number(way.held.entry));
            EXPECT_EQ(header("自賠責").toLongLong(), QString(u(way.held.jibai)).remove(u',').toLongLong());
            EXPECT_EQ(header("重量税").toLongLong(), QString(u(way.held.juryo)).remove(u',').toLongLong());
            EXPECT_EQ(header("請求合計").toLongLong(), way.held.total);
            EXPECT_EQ(db.scalar(u("SELECT GROUP_CONCAT(CAST(車両CD AS INTEGER)) FROM 請求明細マスター WHERE 伝票番号 = ?"), {slip})
                          .toString(),
                      QString::number(kFirst.vehicle));
            tavro::unloadAllForms();
            settle();
        }
    }
}

}  // namespace

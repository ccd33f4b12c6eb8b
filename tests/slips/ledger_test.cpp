// The billing ledger: one balance in every window, the merge of slips and payments, the work
// table the ledger reports print from, and the three balance windows as a user sees them.
#include "slips/arari.h"
#include "slips/ledger.h"
#include "slips/ledgerwindows.h"
#include "slips/money.h"
#include "slips/nyukin.h"

#include "billing_fixture.h"
#include "shell/windowregistry.h"

#include "common/vbvalue.h"
#include "platform/database.h"
#include "shell/recordchanges.h"

#include <QHelpEvent>
#include <QSqlDriver>
#include <QTimer>
#include <QToolTip>

#include <sqlite3.h>

#include <array>

using namespace slips_test;
using tavro::slips::LedgerKind;

namespace {

// A ledger line as "P0305" (payment of 03/05) or "S101" (slip 101), with its balance.
QString key(const tavro::slips::LedgerLine& l) {
    return l.payment ? QStringLiteral("P%1=%2").arg(l.date % 10000, 4, 10, QLatin1Char('0')).arg(l.balance)
                     : QStringLiteral("S%1=%2").arg(static_cast<qint64>(l.slipNo)).arg(l.balance);
}

QStringList keys(const tavro::slips::Ledger& ledger) {
    QStringList out;
    for (const auto& l : ledger.lines) out << key(l);
    return out;
}

class LedgerTest : public BillingTest {
protected:
    // Opens W on customer 1, closes it by its close box, and opens it again on customer 2: the
    // window shows (by shown) customer 2, not a leftover of customer 1.
    template <class W>
    void expectAfreshAfterTheCloseBox(const std::function<QString(W*)>& shown) {
        SCOPED_TRACE(typeid(W).name());
        current(1, QStringLiteral("山田太郎"));
        W* w = &tavro::form<W>();
        activate(w);
        EXPECT_EQ(shown(w), QStringLiteral("山田太郎"));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(tavro::isLoaded<W>());
        current(2, QStringLiteral("佐藤花子"));
        EXPECT_EQ(shown(&tavro::form<W>()), QStringLiteral("佐藤花子"));
        tavro::unload<W>();
    }
};

TEST_F(LedgerTest, ClosedByTheCloseBoxTheBalanceWindowsOpenAfreshOnTheNextCustomer) {
    expectAfreshAfterTheCloseBox<Toiawase>([](Toiawase* w) { return w->Kokyaku->text(); });
    expectAfreshAfterTheCloseBox<frm一覧請求>([](frm一覧請求* w) { return w->Kokyaku->text(); });
    expectAfreshAfterTheCloseBox<frm一覧>([](frm一覧* w) { return w->Kokyaku->text(); });
    expectAfreshAfterTheCloseBox<Nyukin>([](Nyukin* w) { return w->kokyaku->currentText(); });
}

TEST_F(LedgerTest, OneBalanceForThePaymentWindowTheLedgerAndItsWorkTable) {
    tavro::Database& db = folder->db();
    EXPECT_EQ(tavro::slips::customerBalance(db, 1), kClosing);
    const auto ledger = tavro::slips::rebuildLedger(db, 1, LedgerKind::Balance);
    EXPECT_EQ(ledger.opening, 10000);
    EXPECT_EQ(ledger.closing(), kClosing);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT 繰越額 FROM ワーク明細マスター ORDER BY 行数 DESC LIMIT 1")).toLongLong(), kClosing);

    current(1, QStringLiteral("山田太郎"));
    Nyukin* n = &tavro::form<Nyukin>();
    EXPECT_EQ(n->Zankin->text(), QStringLiteral("34,700"));

    // A customer without an opening balance, slips or payments.
    EXPECT_EQ(tavro::slips::customerBalance(db, 3), 0);
    EXPECT_EQ(tavro::slips::customerBalance(db, 99), 0);  // no customer row
    EXPECT_TRUE(tavro::slips::rebuildLedger(db, 3, LedgerKind::Balance).lines.isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ワーク明細マスター")).toInt(), 0);
}

TEST_F(LedgerTest, SlipsAndPaymentsMergeByDateWithTheRunningBalance) {
    // A second slip on 04/10 and a payment on the last slip's day for the ordering cases.
    slip(100, 20260410, 1000, 0, 0, 100, 1100, 1, 2);
    struct Case {
        LedgerKind kind;
        QStringList lines;
    };
    const Case cases[] = {
        // Payments before the first slip come first; one on a slip's day follows the slip; those
        // after the last slip come last, in date order.
        {LedgerKind::Balance,
         {"P0305=7000", "S101=23500", "S102=48600", "S100=49700", "P0410=41700", "P0412=39700", "S999995=40800",
          "P0430=35800"}},
        // Slips of one day by slip number.
        {LedgerKind::BalanceBySlip,
         {"P0305=7000", "S101=23500", "S100=24600", "S102=49700", "P0410=41700", "P0412=39700", "S999995=40800",
          "P0430=35800"}},
        // Every slip whatever its kind, no payments, a running total from 0.
        {LedgerKind::AllSlips, {"S101=16500", "S100=17600", "S102=42700", "S103=48200", "S104=51500", "S999995=52600"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(keys(tavro::slips::readLedger(folder->db(), 1, c.kind)), c.lines);
    }
}

TEST_F(LedgerTest, WorkTableHoldsTheLastCustomerShownWithPaymentRowsKnownByKind) {
    tavro::Database& db = folder->db();
    tavro::slips::rebuildLedger(db, 2, LedgerKind::Balance);
    tavro::slips::rebuildLedger(db, 1, LedgerKind::Balance);
    QStringList rows;
    tavro::Cursor c = db.cursor(QStringLiteral(
        "SELECT 行数, 伝票番号, 日付, 明細フラグ, 顧客コード, 工賃計, 請求合計, 請求発行済フラグ, 繰越額, 登録番号 FROM ワーク明細マスター ORDER BY 行数"));
    while (c.next()) {
        QStringList v;
        for (int i = 0; i < 10; ++i) v << c.text(i);
        rows << v.join(u',');
    }
    EXPECT_EQ(rows, (QStringList{
                        "0,99999,20260305,1,1,,3000,,7000,",
                        "1,101,20260401,0,1,10000,16500,1,23500,品川500あ1234",
                        "2,102,20260410,0,1,20000,25100,0,48600,品川500あ1234",
                        "3,99999,20260410,1,1,,8000,,40600,",
                        "4,99999,20260412,1,1,,2000,,38600,",
                        "5,999995,20260425,0,1,1000,1100,1,39700,品川500あ1234",
                        "6,99999,20260430,1,1,,5000,,34700,",
                    }));
}

TEST_F(LedgerTest, EachSlipShowsThePlateOfItsOwnVehicleWhateverItsNumberAndWhoeverOwnsItNow) {
    tavro::Database& db = folder->db();
    db.execute(QStringLiteral("INSERT INTO 車両マスター (顧客コード, ID, 登録番号) VALUES (2, 2, '横浜300さ5678')"));
    // Older data: an invoiced slip of customer 2 carries the number of customer 1's slip 101.
    db.execute(QStringLiteral("INSERT INTO 請求合計マスター (伝票番号, 車両コード, 日付, 顧客コード, 請求合計, 請求発行済フラグ, 伝票区分) "
                              "VALUES (101, 2, 20260402, 2, 2200, 1, 2)"));
    auto plates = [&](qint32 customer, LedgerKind kind) {
        QStringList out;
        for (const auto& l : tavro::slips::rebuildLedger(db, customer, kind).lines)
            if (!l.payment) out << QStringLiteral("%1 %2").arg(static_cast<qint64>(l.slipNo)).arg(l.plate);
        return out;
    };
    const QStringList ownPlates{QStringLiteral("101 品川500あ1234"), QStringLiteral("102 品川500あ1234"),
                                QStringLiteral("999995 品川500あ1234")};
    EXPECT_EQ(plates(2, LedgerKind::Balance), QStringList{QStringLiteral("101 横浜300さ5678")});
    EXPECT_EQ(plates(2, LedgerKind::AllSlips), QStringList{QStringLiteral("101 横浜300さ5678")});
    EXPECT_EQ(plates(1, LedgerKind::BalanceBySlip), ownPlates);
    // Customer 1's car moved to customer 3 (the consoles' move): its old slips keep their plate.
    db.execute(QStringLiteral("UPDATE 車両マスター SET 顧客コード = 3 WHERE ID = 1"));
    EXPECT_EQ(plates(1, LedgerKind::Balance), ownPlates);

    current(2, QStringLiteral("佐藤花子"));
    Toiawase* w = &tavro::form<Toiawase>();
    ASSERT_EQ(w->Dno[1]->text(), QStringLiteral("101"));  // after the payment of 04/01
    EXPECT_EQ(w->Toroku[1]->text(), QStringLiteral("横浜300さ5678"));
}

TEST_F(LedgerTest, EnquiryShowsTwelveLinesWithColoursAndScrollsToTheLastTen) {
    current(1, QStringLiteral("山田太郎"));
    Toiawase* w = &tavro::form<Toiawase>();
    activate(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("請求残額の問合せ"));
    EXPECT_EQ(w->Kokyaku->text(), QStringLiteral("山田太郎"));
    EXPECT_EQ(w->Kurikosi->text(), QStringLiteral("10,000"));
    EXPECT_EQ(w->Zankin->text(), QStringLiteral("34,700"));
    EXPECT_TRUE(w->PrnBtn->isEnabled());
    EXPECT_EQ(w->Ddate[0]->text(), QStringLiteral("2026/03/05"));
    // Dates, plates and amounts show whole.
    for (LedgerCell* l : {w->Ddate[0], w->Toroku[1], w->Kei[0]})
        EXPECT_GE(l->contentsRect().width(), QFontMetrics(l->font()).horizontalAdvance(l->text())) << l->objectName().toStdString();
    EXPECT_EQ(w->Dno[0]->text(), QStringLiteral("現金"));
    // Payments in colour, slips not yet invoiced on yellow: as the cells are drawn.
    // The paper beside the text: the right end of a left-aligned cell.
    auto paper = [](LedgerCell* l) { return l->grab().toImage().pixelColor(l->rect().width() - 4, l->rect().height() / 2); };
    auto inked = [](LedgerCell* l, QColor ink) {
        const QImage img = l->grab().toImage();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) < 60)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(inked(w->Dno[0], Qt::blue));
    EXPECT_TRUE(inked(w->Kei[0], Qt::red));
    EXPECT_FALSE(inked(w->Kei[1], Qt::red));
    EXPECT_EQ(w->Kei[0]->text(), QStringLiteral("3,000"));
    EXPECT_EQ(w->Dno[1]->text(), QStringLiteral("101"));
    EXPECT_EQ(w->Toroku[1]->text(), QStringLiteral("品川500あ1234"));
    EXPECT_EQ(w->Syohi[1]->text(), QString());  // 0 fees show empty
    EXPECT_EQ(w->Kei[2]->text(), QStringLiteral("25,100"));  // the slip's stored total
    EXPECT_EQ(paper(w->Ddate[2]), QColor(Qt::yellow));  // not issued
    EXPECT_EQ(paper(w->Ddate[1]), QColor(Qt::white));
    EXPECT_EQ(w->Dno[3]->text(), QStringLiteral("振込"));
    EXPECT_EQ(w->Dno[5]->text(), QStringLiteral("999995"));
    EXPECT_EQ(w->Zan[6]->text(), QStringLiteral("34,700"));
    EXPECT_EQ(w->Ddate[7]->text(), QString());

    // Thirteen lines: the view starts at line 3; the arrows move by ten.
    for (int d = 1; d <= 6; ++d) payment(1, 20260500 + d, 0, 100);
    w->Command2_Click();
    ASSERT_EQ(w->ledger().lines.size(), 13);
    EXPECT_EQ(w->Vs->value(), 3);
    EXPECT_EQ(w->Vs->maximum(), 12);
    EXPECT_EQ(w->Vs->singleStep(), 10);
    EXPECT_EQ(w->Dno[0]->text(), QStringLiteral("振込"));  // line 3
    EXPECT_EQ(w->Ddate[9]->text(), QStringLiteral("2026/05/06"));
    EXPECT_EQ(w->Ddate[10]->text(), QString());
    EXPECT_EQ(w->Ddate[11]->text(), QString());
    w->Vs->setValue(0);
    EXPECT_EQ(w->Dno[0]->text(), QStringLiteral("現金"));
    EXPECT_EQ(w->Ddate[11]->text(), QStringLiteral("2026/05/05"));
}

TEST_F(LedgerTest, TheLargestSlipNumberAndAmountsShowWholeInTheBalanceWindows) {
    constexpr qint64 kMax = tavro::money::kMaxAmount;
    const QString widest = QStringLiteral("-922,337,203,685,477");
    folder->db().execute(QStringLiteral("UPDATE 顧客マスター SET 請求残高 = ? WHERE 顧客コード = 3"), {-kMax});
    slip(2147483647, 20260501, kMax, -kMax, kMax, -kMax, kMax, 1, 2, 3);
    slip(2147483646, 20260502, -kMax, -kMax, -kMax, -kMax, -kMax, 1, 2, 3);
    current(3, QStringLiteral("鈴木一郎"));
    // Drawn whole: the text, drawn as the cell draws it, leaves the cell's edges free of ink
    // (a text wider than its cell runs over the edge it starts from).
    auto whole = [](auto* l) {
        const QImage img = l->grab().toImage();
        const qreal dpr = img.devicePixelRatio();
        const int inner = qRound(l->contentsRect().left() * dpr), right = qRound(l->contentsRect().right() * dpr);
        bool inked = false;
        for (int y = 0; y < img.height() && !inked; ++y)
            for (int x : {inner, right}) inked = inked || qGray(img.pixel(x, y)) < 0x60;
        EXPECT_FALSE(inked) << l->objectName().toStdString() << " " << l->text().toStdString();
    };
    Toiawase* w = &tavro::form<Toiawase>();
    activate(w);
    ASSERT_EQ(w->Dno[0]->text(), QStringLiteral("2147483647"));
    EXPECT_EQ(w->Kotin[0]->text(), QStringLiteral("922,337,203,685,477"));
    EXPECT_EQ(w->Buhin[1]->text(), widest);
    EXPECT_EQ(w->Zan[1]->text(), widest);
    EXPECT_EQ(w->Kurikosi->text(), widest);
    EXPECT_EQ(w->Zankin->text(), widest);
    whole(w->Kurikosi);
    whole(w->Zankin);
    // A value drawn smaller than its type can be read whole in its tip; one shown as it is has none.
    auto tip = [w](LedgerCell* l) {
        QHelpEvent e(QEvent::ToolTip, l->rect().center(), w->LineTable->mapToGlobal(l->rect().center()));
        QCoreApplication::sendEvent(w->LineTable, &e);
        return e.isAccepted() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tip(w->Kotin[0]), QStringLiteral("922,337,203,685,477"));
    EXPECT_EQ(tip(w->Dno[0]), QString());
    for (int i = 0; i < 2; ++i)
        for (LedgerCell* l : {w->Ddate[i], w->Dno[i], w->Toroku[i], w->Kotin[i], w->Buhin[i], w->Syohi[i], w->Zei[i], w->Kei[i], w->Zan[i]})
            whole(l);

    // The payment window shows the same balance.
    Nyukin* n = &tavro::form<Nyukin>();
    activate(n);
    EXPECT_EQ(n->Zankin->text(), widest);
    whole(n->Zankin);
}

TEST_F(LedgerTest, EnquiryWithoutACurrentCustomerWaitsForASearch) {
    Toiawase* w = &tavro::form<Toiawase>();
    EXPECT_TRUE(w->Code->text().isEmpty());
    EXPECT_FALSE(w->PrnBtn->isEnabled());
    EXPECT_FALSE(w->Command4->isEnabled());
    w->Command2_Click();  // nothing to show
    EXPECT_EQ(w->Zankin->text(), QString());

    // The picker hands back customer 2 (no opening balance, one payment).
    tavro::WindowEntry picker;
    picker.instance = [] {
        auto* d = new QDialog;
        d->setAttribute(Qt::WA_DeleteOnClose);
        QTimer::singleShot(0, d, [d] {
            g_PickCode = 2;
            d->close();
        });
        return static_cast<QWidget*>(d);
    };
    tavro::registerWindow(QStringLiteral("KokyakuWindow"), picker);
    w->Command3_Click();
    EXPECT_EQ(w->Kokyaku->text(), QStringLiteral("佐藤花子"));
    EXPECT_EQ(w->Kurikosi->text(), QStringLiteral("0"));
    EXPECT_EQ(w->Zankin->text(), QStringLiteral("-7,777"));
    EXPECT_TRUE(w->PrnBtn->isEnabled());
    tavro::registerWindow(QStringLiteral("KokyakuWindow"), {});
}

TEST_F(LedgerTest, CustomerListViewsShowTheCurrentCustomerOnly) {
    current(1, QStringLiteral("山田太郎"));
    g_KokyakuActive = 0;  // the views take the current customer whatever this says
    frm一覧* all = &tavro::form<frm一覧>();
    EXPECT_EQ(all->windowTitle(), QStringLiteral("見積作成一覧参照"));
    EXPECT_EQ(all->ledger().lines.size(), 5);  // the estimate and the unprinted slip too
    EXPECT_EQ(all->Dno[3]->text(), QStringLiteral("104"));
    EXPECT_EQ(all->Zankin->text(), QStringLiteral("51,500"));
    EXPECT_TRUE(all->PrnBtn->isHidden());
    EXPECT_TRUE(all->Command3->isHidden());
    EXPECT_TRUE(all->Kurikosi->isHidden());
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT COUNT(*) FROM ワーク明細マスター")).toInt(), 5);

    frm一覧請求* check = &tavro::form<frm一覧請求>();
    EXPECT_EQ(check->Zankin->text(), QStringLiteral("34,700"));
    EXPECT_TRUE(check->Command3->isHidden());
    EXPECT_TRUE(check->Command2->isHidden());
    EXPECT_FALSE(check->PrnBtn->isHidden());
    EXPECT_TRUE(check->PrnBtn->isEnabled());
}

// What the three ledger windows read while they follow a change: every read of the ledger's slips,
// those that are its whole list (no slip number named), and every read of the payments.
class LedgerReads {
public:
    LedgerReads() {
        m_engine = *static_cast<sqlite3* const*>(g_DB->sql().driver()->handle().constData());
        sqlite3_trace_v2(m_engine, SQLITE_TRACE_STMT, [](unsigned, void* self, void* stmt, void*) {
            const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
            auto* reads = static_cast<LedgerReads*>(self);
            if (sql.contains(QStringLiteral("FROM 請求合計マスター AS h WHERE"))) {
                ++reads->slips;
                if (!sql.contains(QStringLiteral("h.伝票番号 IN")) && !sql.contains(QStringLiteral("h.伝票番号 BETWEEN"))) ++reads->wholeLists;
            }
            if (sql.contains(QStringLiteral("FROM 入金マスター"))) ++reads->payments;
            return 0;
        }, this);
    }
    ~LedgerReads() { sqlite3_trace_v2(m_engine, 0, nullptr, nullptr); }
    LedgerReads(const LedgerReads&) = delete;
    LedgerReads& operator=(const LedgerReads&) = delete;

    int slips = 0;
    int wholeLists = 0;
    int payments = 0;

private:
    sqlite3* m_engine = nullptr;
};

// Everything a ledger line shows, and where it stands.
QString everything(const tavro::slips::LedgerLine& l) {
    return QStringLiteral("%1 %2 %3 %4 m%5 [%6 %7 %8 %9 %10 %11] i%12 %13→%14")
        .arg(l.payment ? QStringLiteral("P") : QStringLiteral("S"))
        .arg(l.date)
        .arg(l.slipNo, 0, 'g', 17)
        .arg(l.plate)
        .arg(l.method)
        .arg(l.labour.toString(), l.parts.toString(), l.fees.toString(), l.subtotal.toString(), l.tax.toString(),
             l.slipTotal.toString(), l.issued.toString())
        .arg(l.amount)
        .arg(l.balance);
}

QStringList everything(const tavro::slips::Ledger& ledger) {
    QStringList out{QStringLiteral("繰越 %1").arg(ledger.opening)};
    for (const auto& l : ledger.lines) out << everything(l);
    return out;
}

// The enquiry on customer 1 or on customer 2 (to whom slip 101 moves), the other two ledgers on
// customer 1.
class LedgerFollows : public LedgerTest, public ::testing::WithParamInterface<int> {};

// The three ledger windows open while other windows store: each reads again only the slips and
// payments the store names, never its whole list, and then shows exactly what a full read gives:
// the same lines in the same order with the same running balances. The ways follow one another; the slips
// of one day (04/10) stand by row in the enquiry and by number in the others, and customer 2
// holds a slip numbered 101 too (older data).
TEST_P(LedgerFollows, EachLedgerReadsOnlyWhatIsNamedAndShowsWhatAFullReadGives) {
    tavro::Database& db = folder->db();
    slip(100, 20260410, 1000, 0, 0, 100, 1100, 1, 2);
    slip(101, 20260402, 2000, 0, 0, 200, 2200, 1, 2, 2);
    slip(110, 20260301, 3000, 0, 0, 300, 3300, 1, 2, 2);
    current(GetParam(), GetParam() == 1 ? QStringLiteral("山田太郎") : QStringLiteral("佐藤花子"));
    Toiawase* enquiry = &tavro::form<Toiawase>();
    current(1, QStringLiteral("山田太郎"));
    frm一覧請求* check = &tavro::form<frm一覧請求>();
    frm一覧* all = &tavro::form<frm一覧>();
    const std::array<std::pair<LedgerWindow*, LedgerKind>, 3> windows{
        {{enquiry, LedgerKind::Balance}, {check, LedgerKind::BalanceBySlip}, {all, LedgerKind::AllSlips}}};

    struct Way {
        const char* what;
        std::function<void()> store;
        bool payments = false;  // the payments are named
    };
    const Way ways[] = {
        {"伝票 101 の日付と金額を変えて登録",
         [&] {
             db.execute(QStringLiteral("UPDATE 請求合計マスター SET 日付 = 20260410, 請求合計 = 17600 WHERE 伝票番号 = 101 AND 顧客コード = 1"));
         }},
        {"新しい請求書 105 を同じ日に登録",
         [&] {
             slip(105, 20260410, 500, 0, 0, 50, 550, 0, 2);
         }},
        {"伝票 103 を請求書として印刷",
         [&] {
             db.execute(QStringLiteral("UPDATE 請求合計マスター SET 伝票区分 = 2 WHERE 伝票番号 = 103"));
         }},
        {"伝票 999995 を見積として印刷",
         [&] {
             db.execute(QStringLiteral("UPDATE 請求合計マスター SET 伝票区分 = 1 WHERE 伝票番号 = 999995"));
         }},
        {"伝票 101 を顧客 2 へ移動",
         [&] {
             db.execute(QStringLiteral("DELETE FROM 請求合計マスター WHERE 伝票番号 = 101 AND 顧客コード = 2"));
             db.execute(QStringLiteral("UPDATE 請求合計マスター SET 顧客コード = 2 WHERE 伝票番号 = 101"));
         }},
        {"伝票 102 を削除",
         [&] {
             db.execute(QStringLiteral("DELETE FROM 請求合計マスター WHERE 伝票番号 = 102"));
         }},
        {"入金を登録",
         [&] {
             payment(1, 20260410, 0, 1234);
             payment(1, 20260101, 3, 4321);
         },
         true},
        {"顧客 2 の入金を登録",
         [&] {
             payment(2, 20260402, 0, 100);
         },
         true},
        {"請求残高を変更",
         [&] {
             db.execute(QStringLiteral("UPDATE 顧客マスター SET 請求残高 = 12000 WHERE 顧客コード = 1"));
         }},
        {"車両 1 の登録番号を変更",
         [&] {
             db.execute(QStringLiteral("UPDATE 車両マスター SET 登録番号 = '品川300え9999' WHERE ID = 1"));
         }},
        {"他の顧客の伝票",
         [&] {
             slip(300, 20260415, 100, 0, 0, 10, 110, 1, 2, 3);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        LedgerReads reads;
        way.store();
        tavro::deliverAnnouncedChanges();
        EXPECT_EQ(reads.wholeLists, 0) << "a ledger read its whole list again";
        if (!way.payments) EXPECT_EQ(reads.payments, 0) << "a ledger read payments not named";
        for (const auto& [w, kind] : windows) {
            SCOPED_TRACE(w->objectName().toStdString());
            const tavro::slips::Ledger full = tavro::slips::readLedger(db, w->Code->text().toInt(), kind);
            EXPECT_EQ(everything(w->ledger()).join(u'\n').toStdString(), everything(full).join(u'\n').toStdString());
            EXPECT_EQ(w->Zankin->text(), tavro::formatNumber(full.closing(), QStringLiteral("##,###,##0")));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EnquiryOn, LedgerFollows, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) { return "Customer" + std::to_string(i.param); });

// 請求残額の問合せ, 請求残額確認 and 見積作成一覧参照 open on customer 1, who has a thousand more
// invoiced slips, each ledger scrolled by the clerk; 粗利計算's データ更新 stores the costs of those
// slips in one transaction, then a store changes the totals of fifty of them, then of all. Each
// ledger reads the fifty by their numbers in one statement; the thousand are read whole once for
// the three ledgers; never once for each slip. Each shows what a full read gives, and stays where
// the clerk scrolled it.
TEST_F(LedgerTest, AStoreNamingManySlipsCostsEachLedgerOneReadAndKeepsItsScroll) {
    tavro::Database& db = folder->db();
    constexpr int kMany = 1000;
    db.transaction([&] {
        // Stored in the reverse of their numbers: a day's slips stand by row in the enquiry and by
        // number in the others.
        for (int k = 0; k < kMany; ++k) slip(1999 - k, 20260501 + k % 28, 1000 + k, 0, 0, 100, 1100 + k, k % 7 ? 1 : 0, 2);
    });
    current(1, QStringLiteral("山田太郎"));
    const std::array<std::pair<LedgerWindow*, LedgerKind>, 3> windows{{{&tavro::form<Toiawase>(), LedgerKind::Balance},
                                                                       {&tavro::form<frm一覧請求>(), LedgerKind::BalanceBySlip},
                                                                       {&tavro::form<frm一覧>(), LedgerKind::AllSlips}}};
    constexpr int kScrolled = 400;
    for (const auto& [w, kind] : windows) w->Vs->setValue(kScrolled);
    frm粗利計算* arari = &tavro::form<frm粗利計算>();
    activate(arari);
    arari->SDate->setValue(20260501);
    arari->EDate->setValue(20260531);
    arari->Command1_Click();
    ASSERT_EQ(arari->vsFGrid->rows() - 1, kMany);
    for (int r = 1; r < arari->vsFGrid->rows(); ++r) arari->vsFGrid->setTextMatrix(r, frm粗利計算::colLabourCost, QString::number(r));

    const struct {
        const char* what;
        std::function<void()> store;
        int slipReads, wholeLists;  // the reads of the slips for the three ledgers, and of those whole
    } stores[] = {
        {"粗利計算のデータ更新", [&] { arari->Command4_Click(); }, 1, 1},
        {"伝票 50 枚の請求合計を変更",
         [&] { db.execute(QStringLiteral("UPDATE 請求合計マスター SET 請求合計 = 請求合計 + 10 WHERE 伝票番号 BETWEEN 1100 AND 1149")); }, 3, 0},
        {"伝票 1,000 枚の請求合計を変更",
         [&] { db.execute(QStringLiteral("UPDATE 請求合計マスター SET 請求合計 = 請求合計 + 10 WHERE 伝票番号 >= 1000")); }, 1, 1},
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(store.what);
        LedgerReads reads;
        store.store();
        tavro::deliverAnnouncedChanges();
        EXPECT_EQ(reads.slips, store.slipReads) << "not one read of the slips for a store";
        EXPECT_EQ(reads.wholeLists, store.wholeLists);
        EXPECT_EQ(reads.payments, 0);
        for (const auto& [w, kind] : windows) {
            SCOPED_TRACE(w->objectName().toStdString());
            const tavro::slips::Ledger full = tavro::slips::readLedger(db, 1, kind);
            EXPECT_EQ(everything(w->ledger()).join(u'\n').toStdString(), everything(full).join(u'\n').toStdString());
            EXPECT_EQ(w->Zankin->text(), tavro::formatNumber(full.closing(), QStringLiteral("##,###,##0")));
            EXPECT_EQ(w->Vs->value(), kScrolled);
            EXPECT_EQ(w->Zan[0]->text(), tavro::formatNumber(full.lines[kScrolled].balance, QStringLiteral("#,###,##0")));
        }
    }
}

}  // namespace

// The close box and Escape unload each billing window as its "戻る" does: the next opening binds
// the customer current then, never the earlier one (a payment would go to the wrong customer).
TEST_F(LedgerTest, CloseBoxAndEscapeUnloadTheBillingWindows) {
    const struct {
        const char* name;
        std::function<QWidget*()> open;
        std::function<bool()> loaded;
    } windows[] = {
        {"Nyukin", [] { return &tavro::form<Nyukin>(); }, [] { return tavro::isLoaded<Nyukin>(); }},
        {"Toiawase", [] { return &tavro::form<Toiawase>(); }, [] { return tavro::isLoaded<Toiawase>(); }},
        {"frm一覧請求", [] { return &tavro::form<frm一覧請求>(); }, [] { return tavro::isLoaded<frm一覧請求>(); }},
        {"frm一覧", [] { return &tavro::form<frm一覧>(); }, [] { return tavro::isLoaded<frm一覧>(); }},
        {"frm粗利計算", [] { return &tavro::form<frm粗利計算>(); }, [] { return tavro::isLoaded<frm粗利計算>(); }},
    };
    for (const auto& w : windows) {
        for (const bool escape : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (escape ? " Escape" : " close box"));
            current(1, QStringLiteral("山田太郎"));
            QWidget* shown = w.open();
            activate(shown);
            if (escape) QTest::keyClick(shown, Qt::Key_Escape);
            else shown->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(w.loaded());
        }
    }
    // Reopened for another customer, the payments are that customer's.
    current(2, QStringLiteral("佐藤花子"));
    Nyukin* n = &tavro::form<Nyukin>();
    EXPECT_EQ(n->kokyaku->currentText(), QStringLiteral("佐藤花子"));
}

// The slip editor open beside the other windows: what they store for its car (its mileage, entry
// and fees), its costs, the staff and work-name lists and the shop's own details shows in the slip
// while the clerk has not typed it, what the clerk typed stays, and a store writes only what the
// clerk typed. A car moved to another customer is said on a new slip and never stored under a
// customer that does not hold it; a slip stored with the car before the move keeps showing,
// storing and printing that car. A customer or car deleted is said in the slip.
//
// Each row is one way a clerk comes to it: the slip as it is opened, a command of another window
// (driven as the clerk drives it), what the clerk does back in the slip, and what must hold then.
#include "consoles/frmseibikokyaku.h"
#include "consoles/hokendict.h"
#include "platform/grid.h"
#include "program_start.h"
#include "reports/reportdata.h"
#include "shell/frmuser.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "customers/kokyaku.h"
#include "slips/arari.h"
#include "slips/editor_support.h"
#include "slips/frmseibidenpyou.h"
#include "slips/injiwindow.h"
#include "support/stubwindows.h"
#include "support/windowboxes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

using e2e_test::settle;

QString u(const char* s) { return QString::fromUtf8(s); }
QString stored(const char* sql, const QVariantList& binds = {}) { return g_DB->scalar(u(sql), binds).toString().trimmed(); }

class StoredAcrossSlip;

// One way a clerk comes to it.
struct Way {
    const char* name;
    // The slip as the clerk opened it: a new slip on customer 1 and car 11, or slip 101 reopened.
    bool reopened = false;
    // Typed in the slip before the other window works.
    std::function<void(StoredAcrossSlip&, frm整備伝票*)> before = nullptr;
    // Another window's command.
    std::function<void(StoredAcrossSlip&)> elsewhere;
    // Back in the slip: what the clerk does.
    std::function<void(StoredAcrossSlip&, frm整備伝票*)> after = nullptr;
    // What is wrong then (empty: all is well).
    std::function<QStringList(StoredAcrossSlip&, frm整備伝票*)> faults;
};

class StoredAcrossSlip : public e2e_test::ProgramStarted {
public:
    void SetUp() override {
        ProgramStarted::SetUp();
        tavro::slips::setSlipPrinter([](const QString&, qint64, QWidget*) { return tavro::slips::SlipPrintResult{true, false, {}}; });
    }
    void TearDown() override {
        tavro::slips::setSlipPrinter({});
        ProgramStarted::TearDown();
    }

    void seed() override {
        tavro::Database& db = *g_DB;
        for (const char* t : {"顧客マスター", "車両マスター", "D_任意保険", "請求合計マスター", "請求明細マスター", "入金マスター",
                              "受付担当者マスタ", "作業担当者マスタ"})
            db.execute(u("DELETE FROM %1").arg(u(t)));
        for (const auto& [code, name] : {std::pair{1, "山田太郎"}, {2, "佐藤花子"}, {3, "鈴木一郎"}})
            db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1) VALUES (?, ?, 'ｶﾅ', '105-0011', '東京都港区')"),
                       {code, u(name)});
        db.execute(u("INSERT INTO 車両マスター (ID, 顧客コード, 陸運支局, 数字, かな, 車両番号, 登録番号, 車名, 車検満了日, 走行距離, 前回入庫日, "
                     "自賠責, 重量税) "
                     "VALUES (11, 1, '品川', '500', 'あ', 11, '品川500あ11', 'ムーヴ', 20260410, 42000, 20260301, 17650, 16400), "
                     "(21, 2, '品川', '500', 'あ', 21, '品川500あ21', 'フィット', 20260510, 30000, 20260201, 0, 0)"));
        db.execute(u("INSERT INTO 請求合計マスター (伝票番号, 日付, 顧客コード, 車両コード, 作業名, 工賃計, 請求小計, 請求消費税, 請求合計, "
                     "原価工賃, 原価部品, 原価消費税, 走行距離, 入庫日, 伝票区分) "
                     "VALUES (101, 20260320, 1, 11, '点検', 5000, 5000, 500, 5500, 1000, 2000, 300, 42000, 20260320, 2)"));
        db.execute(u("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 車両CD, 明細行, 工賃名, 工賃課税フラグ, 工賃, 消費税額, 合計金額) "
                     "VALUES (101, 1, 11, 1, '点検', 1, 5000, 500, 5500)"));
        db.execute(u("INSERT INTO 受付担当者マスタ (CD, NM) VALUES (1, '田中')"));
        g_KokyakuCode = g_SyaryoID = g_PickCode = g_PickSyaryoID = 0;
        g_KokyakuActive = 0;
        g_MaxKokyakuCode = 3;
        g_MaxSyaryoID = 21;
    }

    // A window shown beside the others; a working screen shown in the frame.
    QWidget* window(const char* name) {
        const tavro::WindowEntry* e = tavro::findWindow(u(name));
        if (!e || !e->instance) return nullptr;
        if (!e->mdiChild) return openRegistered(u(name), true);
        frame->showWindow(u(name), false);
        settle();
        return e->instance();
    }
    // A picker's choice, as the clerk makes it in the picker the command opens.
    void pick(const char* picker, QAbstractButton* command, const std::function<void()>& choose) {
        tavro::test::registerStub(u(picker), [choose](QWidget*) { choose(); });
        command->click();
        settle();
        tavro::programHooks().registerWindows();
    }
    // The console on customer 1's car 11, then (another customer) that customer looked up.
    frm整備顧客* consoleOn(int customer) {
        auto* c = static_cast<frm整備顧客*>(window("frm整備顧客"));
        pick("SyaryoWindows", c->Command1, [] {
            g_PickSyaryoID = 11;
            g_PickCode = 1;
        });
        if (customer != 1) pick("KokyakuWindow", c->Command2, [customer] { g_PickCode = customer; });
        return c;
    }
    frm整備伝票* slip(bool reopened) {
        g_KokyakuActive = 1;
        g_KokyakuCode = 1;
        g_SyaryoID = reopened ? 0 : 11;
        pus_ClearKokyaku();
        pf_DataGet(1);
        auto* e = static_cast<frm整備伝票*>(window("frm整備伝票"));
        if (e && reopened) {
            e->Cmb_Denban->setText(u("101"));
            e->ps_伝票Get();
            settle();
        }
        return e;
    }
    void backTo(QWidget* w) {
        w->activateWindow();
        QApplication::setActiveWindow(w->window());
        settle();
    }
    // The shop and the windows as every way starts from them.
    void startOver() {
        closeWindows();
        tavro::unloadAllForms();
        settle();
        tavro::programHooks().registerWindows();
        seed();
        folder->clearAnswers();
        folder->clearMsgBoxes();
    }
    tavro::test::ProgramFolder& pf() { return *folder; }
};

void typeOver(QLineEdit* box, const char* text) {
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    // Digits are keyed; other text comes in as the input method commits it.
    const QString typed = u(text);
    if (typed.toLatin1() == QByteArray(text)) QTest::keyClicks(box, typed);
    else box->insert(typed);
    settle();
}
void leave(QWidget* box, QWidget* to) {
    to->setFocus(Qt::TabFocusReason);
    settle();
}
// A name typed into a growable list box and left, as the clerk leaves it for the next box.
void typeName(frm整備伝票* e, QComboBox* box, const char* name) {
    box->setFocus(Qt::MouseFocusReason);
    box->lineEdit()->selectAll();
    box->lineEdit()->insert(u(name));
    leave(box, e->Combo2);
}

// 登録 pressed and "登録しますか？" answered Yes, the next slip declined.
void store(tavro::test::ProgramFolder& folder, frm整備伝票* e) {
    folder.answers({tavro::vbYes, tavro::vbNo});
    e->Command11->click();
    settle();
    folder.clearAnswers();
}

// The console: the car moved to customer 2 (F1, the move question Yes).
void carMovedTo2(StoredAcrossSlip& t) {
    frm整備顧客* c = t.consoleOn(2);
    c->cmdFkey[0]->click();
    settle();
}
// The console: the car's mileage corrected to 41,500 (F1).
void mileageCorrected(StoredAcrossSlip& t) {
    frm整備顧客* c = t.consoleOn(1);
    typeOver(c->line(u("txt走行距離")), "41500");
    c->cmdFkey[0]->click();
    settle();
}
// The console: the car stored with 自賠責 18,160 and 重量税 8,200 (F1).
void feesStored(StoredAcrossSlip& t) {
    frm整備顧客* c = t.consoleOn(1);
    typeOver(c->line(u("Text6(1)")), "18160");
    typeOver(c->line(u("Text6(2)")), "8200");
    c->cmdFkey[0]->click();
    settle();
}
// The console: the car (its 削除) or customer 1 with its cars (the customer's 削除) deleted, Yes.
void deletedOnConsole(StoredAcrossSlip& t, QPushButton* frm整備顧客::*command) {
    frm整備顧客* c = t.consoleOn(1);
    t.pf().answers({tavro::vbYes, tavro::vbYes});
    (c->*command)->click();
    settle();
    t.pf().clearAnswers();
}
// A line of 点検 for 3,000 and its tax typed on the slip.
void lineTyped(frm整備伝票* e) {
    slips_test::typeCell(e->vsFGrid, 1, slips_test::lc::WorkName, u("点検"));
    slips_test::chooseTaxKind(e->vsFGrid, 1, u("外税"));
    slips_test::typeCell(e->vsFGrid, 1, slips_test::lc::Labour, u("3000"));
    settle();
}

// In the slip: customer 2's code typed and left (the slip's car waits for its customer), and
// customer 1's typed back.
void otherCustomerTyped(frm整備伝票* e) {
    typeOver(e->KokyakuCode, "2");
    leave(e->KokyakuCode, e->Soukou);
}
void customerOneTypedBack(frm整備伝票* e) {
    typeOver(e->KokyakuCode, "1");
    leave(e->KokyakuCode, e->Soukou);
}

// The gross-profit window: slip 101's cost in that column corrected and stored (登録).
void grossProfitStores(StoredAcrossSlip& s, int column, const char* cost) {
    auto* a = static_cast<frm粗利計算*>(s.window("frm粗利計算"));
    a->SDate->setValue(20260301);
    a->EDate->setValue(20260331);
    a->Command1->click();
    settle();
    for (int r = 1; r < a->vsFGrid->rows(); ++r)
        if (a->vsFGrid->textMatrix(r, frm粗利計算::colSlipNo).trimmed() == u("101")) a->vsFGrid->setTextMatrix(r, column, u(cost));
    a->Command4->click();
    settle();
}

QStringList expect(const QString& what, const QString& is, const QString& want) {
    return is == want ? QStringList{} : QStringList{QStringLiteral("%1: 「%2」（期待「%3」）").arg(what, is, want)};
}
// The new slip's mileage as shown, and as the slip and the car store it.
QStringList mileages(frm整備伝票* e, const char* shown, const char* kept) {
    QStringList f = expect(u("表示の走行距離"), e->Soukou->text(), u(shown));
    f << expect(u("伝票の走行距離"), stored("SELECT 走行距離 FROM 請求合計マスター WHERE 伝票番号 <> 101"), u(kept));
    f << expect(u("車両の走行距離"), stored("SELECT 走行距離 FROM 車両マスター WHERE ID = 11"), u(kept));
    return f;
}

// The new slip's fees and totals as shown, stored and printed.
QStringList fees(frm整備伝票* e, const char* jibai, const char* tonnage, const char* feeSum, const char* total) {
    QStringList f = expect(u("表示の自賠責"), e->Combo1[0]->currentText(), u(jibai));
    f << expect(u("表示の重量税"), e->Combo1[1]->currentText(), u(tonnage));
    f << expect(u("表示の諸費用計"), e->SyohiKei->text(), u(feeSum));
    f << expect(u("表示の合計"), e->Gokei->text(), u(total));
    const QString number = stored("SELECT 伝票番号 FROM 請求合計マスター WHERE 伝票番号 <> 101");
    tavro::reports::SqlDataProvider sql(*g_DB);
    tavro::slips::SlipPaperData paper(sql);
    const auto printed = paper.rows(u("請求合計マスター"), {{u("請求合計マスター.伝票番号"), u("="), {number.toLongLong()}}}, {});
    const auto amount = [](const char* text) { return QString(u(text)).remove(u','); };
    if (printed.size() != 1) return f << u("伝票が登録されない");
    f << expect(u("印刷の自賠責・重量税"), printed.first().value(u("自賠責")).toString() + QLatin1Char('/') + printed.first().value(u("重量税")).toString(),
                amount(jibai) + QLatin1Char('/') + amount(tonnage));
    f << expect(u("印刷の諸費用計・請求合計"),
                printed.first().value(u("諸費用計")).toString() + QLatin1Char('/') + printed.first().value(u("請求合計")).toString(),
                amount(feeSum) + QLatin1Char('/') + amount(total));
    return f;
}

std::vector<Way> ways(StoredAcrossSlip& t) {
    tavro::test::ProgramFolder* folder = &t.pf();
    auto said = [folder](const char* part) { return folder->prompts().join(u'|').contains(u(part)); };
    return {
        {"新しい伝票・走行距離入力・車両が他の顧客へ移動・登録", false,
         [](StoredAcrossSlip&, frm整備伝票* e) { typeOver(e->Soukou, "61000"); }, carMovedTo2,
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) { store(*folder, e); },
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f;
             if (!e->SyaryoNote->isVisible() || !e->SyaryoNote->text().contains(u("顧客コード 2"))) f << u("移動が表示されない");
             if (!said("車両になっています")) f << u("登録が移動を言わない");
             f << expect(u("顧客1の新しい伝票"), stored("SELECT COUNT(*) FROM 請求合計マスター WHERE 伝票番号 <> 101"), u("0"));
             f << expect(u("車両の走行距離"), stored("SELECT 走行距離 FROM 車両マスター WHERE ID = 11"), u("42000"));
             f << expect(u("入力した走行距離"), e->Soukou->text(), u("61,000"));
             return f;
         }},
        {"新しい伝票・車両が他の顧客へ移動・その顧客を入力して登録", false,
         [](StoredAcrossSlip&, frm整備伝票* e) { typeOver(e->Soukou, "61000"); }, carMovedTo2,
         [folder, said](StoredAcrossSlip& s, frm整備伝票* e) {
             typeOver(e->KokyakuCode, "2");
             leave(e->KokyakuCode, e->Soukou);
             store(*folder, e);
         },
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f;
             if (e->SyaryoNote->isVisible()) f << u("移動の表示が残る");
             f << expect(u("伝票の顧客と車両"), stored("SELECT 顧客コード || '/' || 車両コード FROM 請求合計マスター WHERE 伝票番号 <> 101"),
                         u("2/11"));
             f << expect(u("車両の走行距離"), stored("SELECT 走行距離 FROM 車両マスター WHERE ID = 11"), u("61000"));
             return f;
         }},
        {"新しい伝票・走行距離未入力・車両の走行距離を訂正・登録", false, nullptr, mileageCorrected,
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) { store(*folder, e); },
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f = expect(u("表示の走行距離"), e->Soukou->text(), u("41,500"));
             f << expect(u("車両の走行距離"), stored("SELECT 走行距離 FROM 車両マスター WHERE ID = 11"), u("41500"));
             f << expect(u("伝票の走行距離"), stored("SELECT 走行距離 FROM 請求合計マスター WHERE 伝票番号 <> 101"), u("41500"));
             return f;
         }},
        {"新しい伝票・走行距離入力・車両の走行距離を訂正・登録", false,
         [](StoredAcrossSlip&, frm整備伝票* e) { typeOver(e->Soukou, "61000"); }, mileageCorrected,
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) { store(*folder, e); },
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f = expect(u("表示の走行距離"), e->Soukou->text(), u("61,000"));
             f << expect(u("車両の走行距離"), stored("SELECT 走行距離 FROM 車両マスター WHERE ID = 11"), u("61000"));
             return f;
         }},
        // The car leaves the slip while another customer is typed, and comes back with that
        // customer's code typed over again.
        {"新しい伝票・顧客2を入力（車両は待つ）・車両の走行距離を訂正・顧客1に戻して登録", false,
         [](StoredAcrossSlip&, frm整備伝票* e) { otherCustomerTyped(e); }, mileageCorrected,
         [folder](StoredAcrossSlip&, frm整備伝票* e) {
             customerOneTypedBack(e);
             store(*folder, e);
         },
         [](StoredAcrossSlip&, frm整備伝票* e) { return mileages(e, "41,500", "41500"); }},
        {"新しい伝票・走行距離入力・顧客2を入力（車両は待つ）・車両の走行距離を訂正・顧客1に戻して登録", false,
         [](StoredAcrossSlip&, frm整備伝票* e) {
             typeOver(e->Soukou, "61000");
             otherCustomerTyped(e);
         },
         mileageCorrected,
         [folder](StoredAcrossSlip&, frm整備伝票* e) {
             customerOneTypedBack(e);
             store(*folder, e);
         },
         [](StoredAcrossSlip&, frm整備伝票* e) { return mileages(e, "61,000", "61000"); }},
        {"伝票101を再表示・車両の走行距離を訂正・登録", true, nullptr, mileageCorrected,
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) { store(*folder, e); },
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f = expect(u("伝票の走行距離（表示）"), e->Soukou->text(), u("42,000"));
             f << expect(u("車両の走行距離"), stored("SELECT 走行距離 FROM 車両マスター WHERE ID = 11"), u("41500"));
             return f;
         }},
        {"伝票101・原価工賃入力・粗利計算で原価部品を登録・登録", true,
         [](StoredAcrossSlip&, frm整備伝票* e) {
             e->Command12->click();
             typeOver(e->GenkaKotin, "12000");
         },
         [](StoredAcrossSlip& s) { grossProfitStores(s, frm粗利計算::colPartsCost, "5000"); },
         [folder, said](StoredAcrossSlip& s, frm整備伝票* e) {
             s.backTo(e);
             store(*folder, e);
         },
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f = expect(u("原価部品（表示）"), e->GenkaBuhin->text(), u("5,000"));
             f << expect(u("原価（登録）"), stored("SELECT 原価工賃 || '/' || 原価部品 || '/' || 原価消費税 FROM 請求合計マスター WHERE 伝票番号 = 101"),
                         u("12000/5000/300"));
             return f;
         }},
        {"伝票101・原価工賃入力・粗利計算で原価工賃を登録・登録（上書きしない）", true,
         [](StoredAcrossSlip&, frm整備伝票* e) {
             e->Command12->click();
             typeOver(e->GenkaKotin, "12000");
         },
         [](StoredAcrossSlip& s) { grossProfitStores(s, frm粗利計算::colLabourCost, "13000"); },
         [folder, said](StoredAcrossSlip& s, frm整備伝票* e) {
             s.backTo(e);
             store(*folder, e);
         },
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f;
             if (!said("原価工賃は他の画面で「13,000」に変更されています")) f << u("上書きを尋ねない");
             f << expect(u("原価工賃（表示）"), e->GenkaKotin->text(), u("12,000"));
             f << expect(u("原価（登録）"), stored("SELECT 原価工賃 || '/' || 原価部品 || '/' || 原価消費税 FROM 請求合計マスター WHERE 伝票番号 = 101"),
                         u("13000/2000/300"));
             return f;
         }},
        {"伝票101を再表示・車両が他の顧客へ移動・登録", true, nullptr, carMovedTo2,
         [folder, said](StoredAcrossSlip& s, frm整備伝票* e) {
             e->ps_伝票Get();
             settle();
             typeOver(e->Soukou, "43000");
             store(*folder, e);
         },
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f;
             if (!e->Syamei->text().startsWith(u("ムーヴ"))) f << u("車名が表示されない: ") + e->Syamei->text();
             if (e->KDate->text().isEmpty()) f << u("車検満了日が表示されない");
             if (e->SyaryoNote->isVisible()) f << u("登録済みの伝票に移動の表示");
             if (said("車両になっています")) f << u("登録済みの伝票が移動で断られた");
             f << expect(u("伝票101の顧客と車両"), stored("SELECT 顧客コード || '/' || 車両コード FROM 請求合計マスター WHERE 伝票番号 = 101"),
                         u("1/11"));
             f << expect(u("車両の走行距離"), stored("SELECT 走行距離 FROM 車両マスター WHERE ID = 11"), u("43000"));
             // Printed again, the paper reads the car the slip was written for.
             tavro::reports::SqlDataProvider sql(*g_DB);
             tavro::slips::SlipPaperData paper(sql);
             const auto cars = paper.rows(u("車両マスター"),
                                          {{u("車両マスター.ID"), u("="), {11}}, {u("車両マスター.顧客コード"), u("="), {1}}}, {});
             if (cars.size() != 1 || cars.first().value(u("車名")).toString() != u("ムーヴ")) f << u("印刷に車両が出ない");
             return f;
         }},
        {"新しい伝票・行を入力・車両の自賠責と重量税を変更・登録", false, [](StoredAcrossSlip&, frm整備伝票* e) { lineTyped(e); },
         feesStored, [folder](StoredAcrossSlip&, frm整備伝票* e) { store(*folder, e); },
         [](StoredAcrossSlip&, frm整備伝票* e) { return fees(e, "18,160", "8,200", "26,360", "29,660"); }},
        {"新しい伝票・行と自賠責を入力・車両の自賠責と重量税を変更・登録", false,
         [](StoredAcrossSlip&, frm整備伝票* e) {
             lineTyped(e);
             typeOver(e->Combo1[0]->lineEdit(), "20000");
             leave(e->Combo1[0], e->Combo1[1]);
         },
         feesStored, [folder](StoredAcrossSlip&, frm整備伝票* e) { store(*folder, e); },
         [](StoredAcrossSlip&, frm整備伝票* e) { return fees(e, "20,000", "8,200", "28,200", "31,500"); }},
        {"新しい伝票・コンソールで車両を削除", false, nullptr,
         [](StoredAcrossSlip& t) { deletedOnConsole(t, &frm整備顧客::Command3); }, nullptr,
         [](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f;
             if (!e->SyaryoNote->isVisible() || !e->SyaryoNote->text().contains(u("車両ID 11 は削除されています"))) f << u("車両の削除が表示されない");
             if (const auto* gone = e->findChild<QLabel*>(u("lblGone")); gone && gone->isVisible()) f << u("顧客の削除が表示される");
             return f;
         }},
        {"伝票101を再表示・コンソールで顧客1を削除", true, nullptr,
         [](StoredAcrossSlip& t) { deletedOnConsole(t, &frm整備顧客::Command6); }, nullptr,
         [](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f;
             const auto* gone = e->findChild<QLabel*>(u("lblGone"));
             if (!gone || !gone->isVisible() || !gone->text().contains(u("顧客コード 1 は削除されています"))) f << u("顧客の削除が表示されない");
             if (!e->SyaryoNote->isVisible() || !e->SyaryoNote->text().contains(u("車両ID 11 は削除されています"))) f << u("車両の削除が表示されない");
             f << expect(u("顧客名"), e->KokyakuName->text().trimmed(), u("山田太郎"));
             return f;
         }},
        {"保険コンソールの担当者に高橋を追加・受付担当に高橋", false, nullptr,
         [](StoredAcrossSlip&) {
             QComboBox box;
             box.setEditable(true);
             box.setEditText(u("高橋"));
             tavro::consoles::offerStaffName(&box, 0, nullptr);
         },
         [](StoredAcrossSlip&, frm整備伝票* e) { typeName(e, e->cmb担当[0], "高橋"); },
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f = expect(u("高橋の行"), stored("SELECT COUNT(*) FROM 受付担当者マスタ WHERE NM = '高橋'"), u("1"));
             if (e->cmb担当[0]->findText(u("高橋")) < 0) f << u("受付担当の一覧に高橋がない");
             f << expect(u("受付担当CD"), QString::number(e->担当CD[0]), stored("SELECT CD FROM 受付担当者マスタ WHERE NM = '高橋'"));
             return f;
         }},
        {"別のプログラムが作業担当者に高橋を追加・整備担当に高橋", false, nullptr,
         [](StoredAcrossSlip&) { g_DB->execute(u("INSERT INTO 作業担当者マスタ (NM) VALUES ('高橋')")); },
         [](StoredAcrossSlip&, frm整備伝票* e) { typeName(e, e->cmb担当[1], "高橋"); },
         [folder, said](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f = expect(u("高橋の行"), stored("SELECT COUNT(*) FROM 作業担当者マスタ WHERE NM = '高橋'"), u("1"));
             if (said("高橋 を追加しますか")) f << u("登録済みの高橋の追加を尋ねた");
             f << expect(u("整備担当CD"), QString::number(e->担当CD[1]), stored("SELECT CD FROM 作業担当者マスタ WHERE NM = '高橋'"));
             return f;
         }},
        {"受付担当を入力中・保険コンソールが担当者を追加", false,
         [](StoredAcrossSlip&, frm整備伝票* e) {
             e->cmb担当[0]->setFocus(Qt::MouseFocusReason);
             e->cmb担当[0]->lineEdit()->insert(u("佐々木"));
         },
         [](StoredAcrossSlip&) {
             QComboBox box;
             box.setEditable(true);
             box.setEditText(u("高橋"));
             tavro::consoles::offerStaffName(&box, 0, nullptr);
         },
         nullptr,
         [](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f = expect(u("入力中の受付担当"), e->cmb担当[0]->currentText(), u("佐々木"));
             if (e->cmb担当[0]->findText(u("高橋")) < 0) f << u("受付担当の一覧に高橋がない");
             return f;
         }},
        {"ﾕｰｻﾞｰ登録で自店名と住所を変更", false, nullptr,
         [](StoredAcrossSlip& s) {
             auto* w = static_cast<frmUser*>(s.window("frmUser"));
             typeOver(w->JitenMei, "新田モータース");
             typeOver(w->Mail, "231-0023");
             typeOver(w->Add1, "横浜市中区");
             w->cmdOK->click();
             settle();
         },
         nullptr,
         [](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f = expect(u("自店名"), e->JitenMei->text(), u("新田モータース"));
             if (!e->JMail->text().contains(u("横浜市中区"))) f << u("住所が変わらない: ") + e->JMail->text();
             return f;
         }},
        {"顧客コードを入力中・コンソールで顧客1を登録", false,
         [](StoredAcrossSlip&, frm整備伝票* e) {
             e->KokyakuCode->setFocus(Qt::MouseFocusReason);
             e->KokyakuCode->selectAll();
             QTest::keyClicks(e->KokyakuCode, u("3"));
         },
         [](StoredAcrossSlip& s) {
             frm整備顧客* c = s.consoleOn(1);
             typeOver(c->customer->Text1, "山田次郎");
             c->cmdFkey[0]->click();
             settle();
         },
         nullptr,
         [](StoredAcrossSlip&, frm整備伝票* e) {
             QStringList f = expect(u("入力中の顧客コード"), e->KokyakuCode->text(), u("3"));
             f << expect(u("顧客名"), e->KokyakuName->text().trimmed(), u("山田次郎"));
             return f;
         }},
    };
}
}  // namespace

TEST_F(StoredAcrossSlip, TheSlipFollowsWhatOtherWindowsStoreAndWritesOnlyWhatTheClerkTyped) {
    const std::vector<Way> all = ways(*this);
    for (size_t i = 0; i < all.size(); ++i) {
        const Way& w = all[i];
        SCOPED_TRACE(w.name);
        if (i > 0) startOver();
        frm整備伝票* e = slip(w.reopened);
        ASSERT_TRUE(e);
        if (w.before) w.before(*this, e);
        w.elsewhere(*this);
        folder->clearMsgBoxes();
        backTo(e);
        if (w.after) w.after(*this, e);
        const QStringList faults = w.faults(*this, e);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u"\n").toStdString() << "\n" << folder->prompts().join(u'|').toStdString();
    }
}

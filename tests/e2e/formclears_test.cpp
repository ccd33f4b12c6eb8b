// A console that empties its form empties all of it, and a new customer and car stored after it
// hold nothing of the ones shown before. The ways a console empties its form are found from the
// program: on a stored customer, vehicle (and contract) shown, every button of the console, the
// function keys' included, is pressed, each question it asks answered Yes, No and by Enter (a
// picker or helper it opens is closed with nothing chosen). A press after which any box that held
// something shows what a new card shows is a way the form empties; so is a press that closes the
// console. Every such way must have a row saying what it empties (the whole form, or the vehicle
// half), every row must be found, and after the way every box of that part (the boxes of the
// widget tree: line, list and text boxes, ticks) shows what a new card shows while the others
// keep what they held.
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/vehiclepanel.h"
#include "customers/webmap.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "program_start.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "shell/windowregistry.h"
#include "support/programfolder_fixture.h"
#include "support/stubwindows.h"
#include "support/windowboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <map>
#include <set>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
using e2e_test::settle;
constexpr int kEnter = tavro::test::ProgramFolder::kEnter;
constexpr int kNoQuestion = 0;  // the press asked nothing: one way whatever the answer

enum class Emptied { Nothing, All, Vehicle, Closed };
const char* nameOf(Emptied e) {
    switch (e) {
    case Emptied::Nothing: return "nothing";
    case Emptied::All: return "the whole form";
    case Emptied::Vehicle: return "the vehicle half";
    case Emptied::Closed: return "closes";
    }
    return "?";
}
const char* answerName(int a) {
    return a == kNoQuestion ? "asked nothing" : a == kEnter ? "Enter" : a == tavro::vbYes ? "Yes" : "No";
}

// One way a console empties its form.
struct Way {
    const char* window;
    const char* button;  // object name
    int answer;          // kNoQuestion for a press that asks nothing
    Emptied emptied;
};

const Way kWays[] = {
    // F1 stores the customer and, asked about its empty plate, the vehicle: Yes empties the form
    // whole; No (and Enter) keeps a vehicle the clerk typed, with its customer now stored, for the
    // plate, and with nothing typed for a vehicle (what the customer picked put in its user boxes
    // is none) empties the form whole as well.
    {"frm整備顧客", "cmdFkey_0", tavro::vbYes, Emptied::All},
    {"frm整備顧客", "cmdFkey_0", tavro::vbNo, Emptied::All},
    {"frm整備顧客", "cmdFkey_0", kEnter, Emptied::All},
    {"frm整備顧客", "cmdFkey_9", tavro::vbYes, Emptied::Closed},  // F10 over changes
    {"frm整備顧客", "CommandButton6", tavro::vbYes, Emptied::All},  // 新ｶｰﾄﾞ
    {"frm整備顧客", "Command6", tavro::vbYes, Emptied::All},        // the customer's 削除
    {"frm整備顧客", "cmdNew", tavro::vbYes, Emptied::Vehicle},      // 新入力
    {"frm整備顧客", "Command3", tavro::vbYes, Emptied::Vehicle},    // the vehicle's 削除
    {"frm任意保険顧客", "cmdFkey_0", kNoQuestion, Emptied::All},
    {"frm任意保険顧客", "cmdFkey_9", tavro::vbYes, Emptied::Closed},
    {"frm任意保険顧客", "cmdNew", kNoQuestion, Emptied::All},
    {"frm任意保険顧客", "Command3", tavro::vbYes, Emptied::All},  // the contract's 削除
    {"frm任意保険顧客", "Command6", tavro::vbYes, Emptied::All},  // the customer's 削除
};

QString keyOf(const QString& window, const QString& button, int answer) {
    return QStringLiteral("%1/%2 %3").arg(window, button, u(answerName(answer)));
}

// Whether a widget is a box of the form: a line box (not a part of a list box or a grid), a list
// box, a box for several lines, a tick or an option.
bool isBox(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p)) return false;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isCheckable();
    return qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

QString valueOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked() ? QStringLiteral("(on)") : QStringLiteral("(off)");
    return {};
}

// Every box of a window by its place in the widget tree and its name (a window made afresh has
// the same tree), with what it shows.
using Screen = std::map<QString, QString>;
Screen screenOf(QWidget* window, std::set<QString>* vehicleKeys = nullptr, tavro::consoles::VehiclePanel* vehicle = nullptr) {
    Screen out;
    std::set<QWidget*> vehicleBoxes;
    if (vehicle)
        for (const auto& b : tavro::consoles::consoleVehicleBoxes())
            if (QWidget* w = vehicle->box(u(b.name))) vehicleBoxes.insert(w);
    int i = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!isBox(w)) continue;
        const QString key = QStringLiteral("%1:%2").arg(i++, 3, 10, QChar(u'0')).arg(tavro::test::boxName(w));
        out[key] = valueOf(w);
        if (vehicleKeys && vehicleBoxes.count(w)) vehicleKeys->insert(key);
    }
    return out;
}

QStringList differing(const Screen& a, const Screen& b, const std::function<bool(const QString&)>& which) {
    QStringList out;
    for (const auto& [key, value] : a)
        if (which(key) && b.at(key) != value) out << QStringLiteral("%1 「%2」 (a new card 「%3」)").arg(key, b.at(key), value);
    return out;
}

// The values of a stored row that belong to it alone: texts of three characters or more, numbers
// from 100 (codes and keys aside).
QStringList ownValues(const char* sql, const QVariantList& binds = {}) {
    static const QStringList keys = {u("顧客コード"), u("ID"), u("顧客ID"), u("車両ID"), u("KBN")};
    QStringList out;
    tavro::Recordset rs = g_DB->query(u(sql), binds);
    if (rs.eof()) return out;
    for (int i = 0; i < rs.fieldNames().size(); ++i) {
        if (keys.contains(rs.fieldNames()[i]) || rs.value(i).isNull()) continue;
        const QString v = rs.value(i).toString().trimmed();
        bool number = false;
        const double d = v.toDouble(&number);
        if (number ? std::abs(d) >= 100 : v.size() >= 3) out << v;
    }
    return out;
}

// The columns of a stored row holding a value of the records before.
QStringList holding(const char* what, const QString& sql, const QVariantList& binds, const QStringList& before) {
    QStringList out;
    tavro::Recordset rs = g_DB->query(sql, binds);
    if (rs.eof()) return {u(what) + QStringLiteral(": not stored")};
    static const QStringList keys = {u("顧客コード"), u("ID"), u("顧客ID"), u("車両ID"), u("KBN")};
    for (int i = 0; i < rs.fieldNames().size(); ++i) {
        if (keys.contains(rs.fieldNames()[i]) || rs.value(i).isNull()) continue;
        const QString v = rs.value(i).toString().trimmed();
        for (const QString& b : before)
            if (v == b || (b.size() >= 3 && !b.at(0).isDigit() && v.contains(b)))
                out << QStringLiteral("%1.%2 「%3」").arg(u(what), rs.fieldNames()[i], v);
    }
    return out;
}

class FormClears : public e2e_test::ProgramStarted {
public:
    void seed() override {
        tavro::Database& db = *g_DB;
        for (const char* t : {"顧客マスター", "車両マスター", "D_任意保険"}) db.execute(u("DELETE FROM %1").arg(u(t)));
        db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, 氏名, カナ呼び名, 電話番号, FAX番号, 携帯番号, 郵便番号, "
                     "住所1, 住所2, 性別, 誕生日, 勤務先名, 勤務先電話, Memo, 勤務先住所, 請求残高, 請求開始日, 請求先氏名, "
                     "請求先郵便番号, 請求先電話, 請求先住所, 工賃単価, 部品割引率, 締め日) VALUES (1, '山田太郎', '山田商店', "
                     "'ﾔﾏﾀﾞﾀﾛｳ', '03-1111-2222', '03-1111-3333', '090-1111-4444', '105-0011', '東京都港区芝公園4-2-8', "
                     "'山田ハイツ101', '男', '1970/5/5', '山田商事', '03-5555-6666', '前の客のメモ', '千代田区丸の内1-1', "
                     "12345, 20250101, '山田経理部', '105-0012', '03-7777-8888', '港区請求町1-1', 7777, 5, 20)"));
        db.execute(u("INSERT INTO 車両マスター (顧客コード, ID, 陸運支局, 数字, かな, 車両番号, 登録番号, 登録年月日, 初年度登録日, "
                     "種別, 用途, 使用別, 形状, 車名, 愛称グレード, 型式, 乗車定員, 車両重量, 車両総重量, 車台番号, 原動機型式, "
                     "長さ, 幅, 高さ, 燃料, 排気量, 所有者, 所有者住所, 使用者, 使用者住所, 車検満了日, 走行距離, エンジン番号, "
                     "KEY番号, ABS, エアバッグ, タイヤサイズ前) VALUES (1, 11, '品川', '500', 'あ', 1111, '品川500あ1111', "
                     "20150410, 20150401, '普通', '乗用', '自家用', '箱型', 'カローラ', 'フィールダー', 'ZRE212', 5, 1300, "
                     "1575, 'ZRE212-1234567', '2ZR', 4400, 1695, 1500, 'ガソリン', 1797, '山田リース', '大阪市北区梅田1-1', "
                     "'山田太郎', '東京都港区芝公園4-2-8', 20270331, 45678, 'ENG-777', 'KEY-777', 1, 1, '185/60R15')"));
        db.execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 契約日, "
                     "保険期間F, 保険期間T, 保険種類, 担当者, 補償対象氏名, 補償対象住所, 保険金額, 保険料, 変更) VALUES "
                     "(5, 1, 11, 1, 0, 1, 1, 'P-00005', '20250301', '20250301', '20260301', '総合自動車保険', '担当花子', "
                     "'山田花子', '港区補償1-1', '無制限', '55,555', 0)"));
        db.execute(u("UPDATE D_任意保険 SET 運転年齢配偶者20 = '○', 運転年齢以外30 = '○' WHERE ID = 5"));
        g_KokyakuCode = g_SyaryoID = g_PickCode = g_PickSyaryoID = 0;
        g_KokyakuActive = 0;
        before = ownValues("SELECT * FROM 顧客マスター WHERE 顧客コード = 1") + ownValues("SELECT * FROM 車両マスター WHERE ID = 11") +
                 ownValues("SELECT * FROM D_任意保険 WHERE ID = 5");
        vehicleBefore = ownValues("SELECT * FROM 車両マスター WHERE ID = 11");
    }

    // The console made afresh, as the toolbar (or the registry) makes it.
    QWidget* open(const QString& name) {
        // The pickers choose nothing unless told: a picker closed without a choice.
        for (const char* picker : {"KokyakuWindow", "SyaryoWindows"})
            tavro::test::registerStub(u(picker), [](QWidget*) { g_PickCode = g_PickSyaryoID = 0; });
        if (name != u"frm整備顧客") return openRegistered(name);
        frame->TlbMain_ButtonClick(QStringLiteral("bSETAI"));
        QWidget* w = &tavro::form<frm整備顧客>();
        QApplication::setActiveWindow(w);
        settle();
        return w;
    }

    // Customer 1, its vehicle 11 (its plate emptied on screen: F1 then asks about it) and, on
    // the insurance console, its contract 5; typed changes not stored yet.
    void showStored(QWidget* w) {
        if (auto* c = dynamic_cast<frm整備顧客*>(w)) {
            tavro::test::registerStub(u("KokyakuWindow"), [](QWidget*) { g_PickCode = 1; });
            c->Command2->click();
            tavro::test::registerStub(u("SyaryoWindows"), [](QWidget*) {
                g_PickSyaryoID = 11;
                g_PickCode = 1;
            });
            c->Command1->click();
            c->line(u("txt登録番号"))->clear();
            c->changedFlag = 1;
        } else if (auto* i = dynamic_cast<frm任意保険顧客*>(w)) {
            i->cmdFkey[3]->click();
            settle();
            for (int r = 1; r < i->FGrid->rows(); ++r)
                if (i->FGrid->textMatrix(r, 21).toInt() == 5) i->FGrid->setRow(r);
            i->FGrid_DblClick();
            i->changedFlag = 1;
        }
        for (const char* picker : {"KokyakuWindow", "SyaryoWindows"})
            tavro::test::registerStub(u(picker), [](QWidget*) { g_PickCode = g_PickSyaryoID = 0; });
        settle();
    }

    static tavro::consoles::VehiclePanel* vehicleOf(QWidget* w) {
        if (auto* c = dynamic_cast<frm整備顧客*>(w)) return c->vehicle;
        if (auto* i = dynamic_cast<frm任意保険顧客*>(w)) return i->vehicle;
        return nullptr;
    }

    // A new customer with no address and a new car, typed and stored with F1: nothing of the
    // records shown before is stored with them. After a way that empties the vehicle half only,
    // the car is stored under the customer shown.
    void storeNewOnes(QWidget* w, Emptied emptied) {
        const qint32 lastVehicle = g_DB->scalar(u("SELECT MAX(ID) FROM 車両マスター")).toInt();
        auto* vehicle = vehicleOf(w);
        QAbstractButton* f1 = nullptr;
        if (auto* c = dynamic_cast<frm整備顧客*>(w)) {
            if (emptied == Emptied::All) c->customer->Text1->setText(u("鈴木一郎"));
            c->line(u("txtSuu"))->setText(u("300"));
            c->line(u("txtMoji"))->setText(u("さ"));
            c->line(u("txt登録番号"))->setText(u("5555"));
            f1 = c->cmdFkey[0];
        } else if (auto* i = dynamic_cast<frm任意保険顧客*>(w)) {
            if (emptied == Emptied::All) {
                i->customer->Text1->setText(u("鈴木一郎"));
                i->Text10->setText(u("N-1"));  // a contract filled in, so that one is stored
            }
            i->line(u("txt登録番号"))->setText(u("品川300さ5555"));
            f1 = i->cmdFkey[0];
        }
        vehicle->line(u("txt_車名(1)"))->setText(u("タント"));
        folder->clearMsgBoxes();
        f1->click();
        settle();
        const qint32 car = g_DB->scalar(u("SELECT MAX(ID) FROM 車両マスター")).toInt();
        ASSERT_GT(car, lastVehicle) << "no car stored: " << folder->prompts().join(u'|').toStdString();
        QStringList found = holding("車両マスター", u("SELECT * FROM 車両マスター WHERE ID = ?"), {car},
                                    emptied == Emptied::All ? before : vehicleBefore);
        if (emptied == Emptied::All) {
            const qint32 owner = g_DB->scalar(u("SELECT 顧客コード FROM 車両マスター WHERE ID = ?"), {car}).toInt();
            EXPECT_NE(owner, 1);
            found += holding("顧客マスター", u("SELECT * FROM 顧客マスター WHERE 顧客コード = ?"), {owner}, before);
            if (dynamic_cast<frm任意保険顧客*>(w))
                found += holding("D_任意保険", u("SELECT * FROM D_任意保険 WHERE 車両ID = ?"), {car}, before);
        }
        EXPECT_TRUE(found.isEmpty()) << "stored with the new ones: " << found.join(u", ").toStdString();
    }

    QStringList before, vehicleBefore;

protected:
    void SetUp() override {
        tavro::customers::setUrlOpener([](const QUrl&) { return true; });
        ProgramStarted::SetUp();
    }
    void TearDown() override {
        ProgramStarted::TearDown();
        tavro::customers::setUrlOpener({});
    }
};

TEST_F(FormClears, EveryWayAConsoleEmptiesItsFormEmptiesAllOfItAndNothingBeforeIsStoredAfter) {
    std::set<QString> rows;
    for (const Way& w : kWays) rows.insert(keyOf(u(w.window), u(w.button), w.answer));
    std::set<QString> found;

    for (const QString window : {u("frm整備顧客"), u("frm任意保険顧客")}) {
        SCOPED_TRACE(window.toStdString());
        // What a new card shows, and the buttons of the console.
        QStringList buttons;
        Screen blank;
        std::set<QString> vehicleKeys;
        {
            tavro::test::ModalCloser closer;
            QWidget* w = open(window);
            blank = screenOf(w, &vehicleKeys, vehicleOf(w));
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->isEnabled() && !b->isCheckable() && !b->objectName().isEmpty()) buttons << b->objectName();
            closeWindows();
        }
        ASSERT_FALSE(vehicleKeys.empty());
        for (const QString& button : buttons) {
            for (int answer : {int(tavro::vbYes), int(tavro::vbNo), kEnter}) {
                SCOPED_TRACE(keyOf(window, button, answer).toStdString());
                ASSERT_NO_FATAL_FAILURE(seed());
                tavro::test::ModalCloser closer;
                QPointer<QWidget> w = open(window);
                closer.keep(w);
                showStored(w);
                const Screen shown = screenOf(w);
                folder->clearMsgBoxes();
                for (int i = 0; i < 12; ++i) folder->answer(answer);
                w->findChild<QPushButton*>(button)->click();
                settle();
                folder->clearAnswers();
                bool asked = false;
                for (const tavro::MsgBoxCall& call : folder->msgBoxes()) asked = asked || (call.buttons & 7) != tavro::vbOKOnly;
                const int wayAnswer = asked ? answer : kNoQuestion;

                Emptied emptied = Emptied::Nothing;
                if (!w || !w->isVisible()) {
                    emptied = Emptied::Closed;
                } else {
                    const Screen after = screenOf(w);
                    bool any = false;
                    for (const auto& [key, value] : shown)
                        if (value != blank.at(key) && after.at(key) == blank.at(key)) any = true;
                    if (any) {
                        const QStringList left = differing(blank, after, [](const QString&) { return true; });
                        const QStringList vehicleLeft = differing(blank, after, [&](const QString& k) { return vehicleKeys.count(k) > 0; });
                        const QStringList customerChanged =
                            differing(shown, after, [&](const QString& k) { return vehicleKeys.count(k) == 0; });
                        if (left.isEmpty()) emptied = Emptied::All;
                        else if (vehicleLeft.isEmpty() && customerChanged.isEmpty()) emptied = Emptied::Vehicle;
                        else
                            ADD_FAILURE() << "emptied in part; left as before: " << left.join(u", ").toStdString()
                                          << "\nsaid: " << folder->prompts().join(u'|').toStdString();
                    }
                }
                if (emptied != Emptied::Nothing) {
                    const QString key = keyOf(window, button, wayAnswer);
                    found.insert(key);
                    const Way* row = nullptr;
                    for (const Way& way : kWays)
                        if (keyOf(u(way.window), u(way.button), way.answer) == key) row = &way;
                    if (!row) ADD_FAILURE() << "no row for " << key.toStdString() << " (it empties " << nameOf(emptied) << ")";
                    else EXPECT_EQ(nameOf(emptied), std::string(nameOf(row->emptied))) << key.toStdString();
                    if (w && (emptied == Emptied::All || emptied == Emptied::Vehicle)) {
                        ASSERT_NO_FATAL_FAILURE(storeNewOnes(w, emptied));
                    }
                }
                closeWindows();
                if (!asked) break;  // the other answers answer nothing
            }
        }
    }
    for (const QString& key : rows) EXPECT_TRUE(found.count(key)) << "the program has no " << key.toStdString();
    RecordProperty("ways", int(found.size()));
}

}  // namespace

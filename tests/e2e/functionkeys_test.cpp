// A function key pressed while the box being typed in holds a change not yet left: every
// function key the program has (each window's keyboard keys and the buttons of its function-key
// bar, found by opening every registered window) is pressed so, on a stored record. A key that
// stores stores what the box's leave rules make of the change; after any other key the clerk
// leaves the box and stores, and the leave rules have run on what is stored.
#include "common/vehicle_stock.h"
#include "customers/customer_fixture.h"
#include "programhooks.h"
#include "consoles/customerpanel.h"
#include "platform/grid.h"
#include "platform/keychain.h"
#include "print/printer.h"
#include "shell/windowregistry.h"
#include "support/stubwindows.h"
#include "support/typing.h"
#include "support/windowboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

using customers_test::u;

// One function key of a window: pressed on the keyboard, or its bar button clicked.
struct FunctionKey {
    QString window;
    int number = 0;  // 1 for F1
    bool keyboard = false;
};

std::string listed(const std::map<QString, QString>& columns) {
    QStringList out;
    for (const auto& [column, value] : columns) out << column + u'=' + value;
    return out.join(u", ").toStdString();
}

std::string nameOf(const FunctionKey& k) {
    return QStringLiteral("%1 F%2 (%3)").arg(k.window).arg(k.number).arg(k.keyboard ? u("key") : u("button")).toStdString();
}

// The function key a button's caption names ("F1：登録", "F9:顧客詳細", "F4：" name F1, F9 and F4),
// 0 for none.
int keyNamed(const QAbstractButton* b) {
    static const QRegularExpression named(QStringLiteral("^\\s*F(\\d{1,2})\\s*[：:]"));
    const QRegularExpressionMatch m = named.match(b->text());
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    return n >= 1 && n <= 10 ? n : 0;
}

// The buttons a window's function keys act through, F1 first: the keyboard's (its function-key
// bar) or the bar's buttons the clerk clicks (those whose caption names a key, or named cmdFkey_0
// to cmdFkey_9; shown and enabled).
QList<QAbstractButton*> keyButtons(QWidget* window, bool keyboard) {
    QList<QAbstractButton*> out(10, nullptr);
    if (keyboard) {
        for (const tavro::FunctionKeyBar* bar : window->findChildren<tavro::FunctionKeyBar*>()) {
            const QList<QAbstractButton*> buttons = bar->buttons();
            for (qsizetype i = 0; i < buttons.size() && i < 10; ++i)
                if (buttons[i]) out[i] = buttons[i];
        }
        return out;
    }
    static const QRegularExpression barButton(QStringLiteral("^cmdFkey_(\\d)$"));
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window) || !b->isEnabled()) continue;
        const QRegularExpressionMatch m = barButton.match(b->objectName());
        if (m.hasMatch()) out[m.captured(1).toInt()] = b;
        else if (const int n = keyNamed(b)) out[n - 1] = b;
    }
    return out;
}

// Every function key of every window the program registers: each key of its function-key bar,
// each button of the bar, and each key a button's caption names, which the keyboard must press
// as well as a click (a window whose captions name keys the keyboard does not reach is found so).
std::vector<FunctionKey> functionKeysOfTheProgram(tavro::test::ProgramFolder& folder) {
    std::vector<FunctionKey> keys;
    tavro::test::forEachRegisteredWindow(folder, nullptr, [&](const QString& name, QWidget* w) {
        std::set<int> named;
        for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (const int n = keyNamed(b)) named.insert(n);
        for (const bool keyboard : {true, false}) {
            const QList<QAbstractButton*> buttons = keyButtons(w, keyboard);
            for (int i = 0; i < 10; ++i)
                if (buttons[i] || (keyboard && named.count(i + 1))) keys.push_back({name, i + 1, keyboard});
        }
    });
    tavro::unloadAllForms();
    return keys;
}

// What a key does with the record on screen.
enum class Does {
    Stores,  // stores the record itself
    Other,   // anything else: the clerk then leaves the box and stores
    Closes,  // closes the window without storing
};
struct KeyRow {
    Does does = Does::Other;
    std::vector<int> answers;  // for the questions it asks
    const char* opens = "";    // the window it opens, if any
};

class FunctionKeys;

// A window with function keys: opened on a stored record, the box typed into (with leave
// rules), how it stores, and what is stored when the rules have run.
struct WindowRow {
    const char* name;
    const char* what;
    // Opens the window shown and active; empty for a window that stores no record.
    std::function<QWidget*(FunctionKeys&)> open;
    std::function<QWidget*(QWidget*)> box;
    const char* typed = "";
    std::function<void(FunctionKeys&, QWidget*)> store;
    std::map<int, KeyRow> keys;
    // Column → value the rules give; the record as stored before for a key that closes.
    std::map<QString, QString> ruled;
    QString table, where;
};

class FunctionKeys : public customers_test::CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        tavro::printer().usePdf(folder->file(u("out.pdf")));
        tavro::programHooks().registerWindows();
        ASSERT_NO_FATAL_FAILURE(tavro::test::writeOpenersHandOffs(*folder));
        subjects = functionKeysOfTheProgram(*folder);
        // The windows the keys open stand in for themselves: each closes as soon as it is shown.
        for (const char* opened : {"frm保険IN", "frmPrnA4SET", "frm軽印刷選択", "frm整備伝票", "Toiawase", "Nyukin",
                                   "frm明細一覧"})
            tavro::test::registerStub(u(opened), [this, opened](QWidget*) { shown << u(opened); });
        // A contract of customer 1's vehicle 11 for the insurance console.
        folder->db().execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, "
                               "保険期間F, 保険期間T, 保険種類, 保険料, 変更) VALUES (5, 1, 11, 1, 0, 1, 1, 'P-5', '20260401', "
                               "'20270401', '一般', '52,000', 0)"));
    }
    void TearDown() override {
        window.clear();
        tavro::unloadAllForms();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QCoreApplication::processEvents();
        g_KokyakuActive = 0;
        g_Syaryo = typSyaryo{};
        g_ZaikoSyaryo = typZaikoSyaryo{};
        CustomerTest::TearDown();
    }

public:
    using CustomerTest::folder;
    template <class T>
    QWidget* shownForm() {
        T* w = &tavro::form<T>();
        w->show();
        QApplication::setActiveWindow(w);
        return w;
    }
    void pickCustomer(int code) {
        tavro::test::registerStub(u("KokyakuWindow"), [code](QWidget*) { g_PickCode = code; });
    }
    std::map<QString, QString> read(const WindowRow& row) {
        std::map<QString, QString> out;
        for (const auto& [column, value] : row.ruled) {
            Q_UNUSED(value);
            const QVariant v = folder->db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, row.table, row.where));
            out[column] = v.isNull() ? u("Null") : v.toString();
        }
        return out;
    }

    std::vector<FunctionKey> subjects;
    QStringList shown;
    QPointer<QWidget> window;
};

template <class T>
T* as(QWidget* w) {
    return static_cast<T*>(w);
}

// The stored telephone laid out, and copied to the billing party's telephone.
const std::map<QString, QString> kTelephoneRules{{u("電話番号"), u("039-876-5432")}, {u("請求先電話"), u("039-876-5432")}};
const KeyRow kOther{};
// The closing question answered No: the window stays.
const KeyRow kCloseAnsweredNo{Does::Other, {tavro::vbNo}};
// A key that opens a window (a stand-in here).
KeyRow opening(const char* window) { return {Does::Other, {}, window}; }

const WindowRow kWindows[] = {
    {.name = "frm整備顧客",
     .what = "maintenance console on customer 3 (no vehicle): the telephone typed",
     .open = [](FunctionKeys& t) -> QWidget* {
         auto* w = as<frm整備顧客>(t.shownForm<frm整備顧客>());
         t.pickCustomer(3);
         w->Command2->click();
         return w;
     },
     .box = [](QWidget* w) -> QWidget* { return as<frm整備顧客>(w)->customer->TEL1; },
     .typed = "0398765432",
     // F1 stores the customer and asks nothing about the vehicle nobody filled in.
     .store = [](FunctionKeys&, QWidget* w) { as<frm整備顧客>(w)->cmdFkey[0]->click(); },
     // F2 and F3 hand the screen to the printers, F5 finds no vehicle to open a slip on, F6 to F8
     // open the balance, the payments and the work history, F9 switches the right-hand panel.
     .keys = {{1, {Does::Stores, {}}}, {2, opening("frm保険IN")}, {3, opening("frmPrnA4SET")}, {4, kOther},
              {5, kOther}, {6, opening("Toiawase")}, {7, opening("Nyukin")}, {8, opening("frm明細一覧")}, {9, kOther},
              {10, kCloseAnsweredNo}},
     .ruled = kTelephoneRules,
     .table = u("顧客マスター"),
     .where = u("顧客コード = 3")},
    {.name = "frm任意保険顧客",
     .what = "insurance console on contract 5 (customer 1, vehicle 11): the telephone typed",
     .open = [](FunctionKeys& t) -> QWidget* {
         auto* w = as<frm任意保険顧客>(t.shownForm<frm任意保険顧客>());
         w->cmdFkey[3]->click();
         for (int r = 1; r < w->FGrid->rows(); ++r)
             if (w->FGrid->textMatrix(r, 21).toInt() == 5) w->FGrid->setRow(r);
         w->FGrid_DblClick();
         return w;
     },
     .box = [](QWidget* w) -> QWidget* { return as<frm任意保険顧客>(w)->customer->TEL1; },
     .typed = "0398765432",
     .store = [](FunctionKeys&, QWidget* w) { as<frm任意保険顧客>(w)->cmdFkey[0]->click(); },
     // F4 shows the contract list over the screen; the other keys have no command here.
     .keys = {{1, {Does::Stores, {}}}, {2, kOther}, {3, kOther}, {4, kOther}, {5, kOther}, {6, kOther}, {7, kOther},
              {8, kOther}, {9, kOther}, {10, kCloseAnsweredNo}},
     .ruled = kTelephoneRules,
     .table = u("顧客マスター"),
     .where = u("顧客コード = 1")},
    {.name = "frm顧客のみ",
     .what = "customer editor on customer 3: the telephone typed",
     .open = [](FunctionKeys& t) -> QWidget* {
         ps_NewKokyakuCode();
         g_KokyakuCode = 3;
         return t.shownForm<frm顧客のみ>();
     },
     .box = [](QWidget* w) -> QWidget* { return as<frm顧客のみ>(w)->TEL1; },
     .typed = "0398765432",
     .store = [](FunctionKeys&, QWidget* w) { as<frm顧客のみ>(w)->ps_FuncKey(0); },
     // F5 registers only a new customer; F6 to F8 open the balance, the payments and the work
     // history; F10 closes the editor (nothing was entered with Enter, so it does not ask).
     .keys = {{1, {Does::Stores, {}}}, {2, kOther}, {3, kOther}, {4, kOther}, {5, kOther}, {6, opening("Toiawase")},
              {7, opening("Nyukin")}, {8, opening("frm明細一覧")}, {9, kOther}, {10, {Does::Closes, {}}}},
     .ruled = kTelephoneRules,
     .table = u("顧客マスター"),
     .where = u("顧客コード = 3")},
    {.name = "Syaryo",
     .what = "vehicle form on vehicle 11 of customer 1: the model typed, which begins the chassis number",
     .open = [](FunctionKeys& t) -> QWidget* {
         g_KokyakuCode = 1;
         pf_DataGet(1);
         Syaryo::CarNo = 11;
         return t.shownForm<Syaryo>();
     },
     .box = [](QWidget* w) -> QWidget* { return as<Syaryo>(w)->line(u("txt_型式(8)")); },
     .typed = "ZVW30",
     .store = [](FunctionKeys&, QWidget* w) { as<Syaryo>(w)->cmdFkey[0]->click(); },
     // F2 and F3 hand the vehicle to the printers, F8 opens its work history; F4 (its button
     // not shown) and the keys without a caption do nothing.
     .keys = {{1, {Does::Stores, {}}}, {2, opening("frm保険IN")}, {3, opening("frmPrnA4SET")}, {4, kOther}, {5, kOther}, {6, kOther},
              {7, kOther}, {8, opening("frm明細一覧")}, {9, kOther}, {10, kCloseAnsweredNo}},
     .ruled = {{u("型式"), u("ZVW30")}, {u("車台番号"), u("ZVW30-")}},
     .table = u("車両マスター"),
     .where = u("ID = 11")},
    // The slip picker sorts and picks from a list: it stores no record.
    {.name = "frm見積参照", .what = "slip picker"},
};

TEST_F(FunctionKeys, EveryKeyFindsTheBoxLeftAndItsRulesRunOnWhatIsStored) {
    ASSERT_FALSE(subjects.empty());
    // A row for a key the program does not have is a table gone stale.
    for (const WindowRow& r : kWindows)
        for (const auto& [number, keyRow] : r.keys) {
            Q_UNUSED(keyRow);
            const bool found = std::any_of(subjects.begin(), subjects.end(), [&](const FunctionKey& k) {
                return k.window == u(r.name) && k.number == number;
            });
            EXPECT_TRUE(found) << r.name << " F" << number << " is not a key of the program";
        }
    for (const FunctionKey& key : subjects) {
        SCOPED_TRACE(nameOf(key));
        const WindowRow* row = nullptr;
        for (const WindowRow& r : kWindows)
            if (u(r.name) == key.window) row = &r;
        if (!row) {
            ADD_FAILURE() << "no row for the window of " << nameOf(key);
            continue;
        }
        if (!row->open) continue;  // stores no record
        const auto keyRow = row->keys.find(key.number);
        if (keyRow == row->keys.end()) {
            ADD_FAILURE() << "no row for " << nameOf(key);
            continue;
        }
        const std::map<QString, QString> before = read(*row);

        window = row->open(*this);
        ASSERT_TRUE(window);
        QApplication::setActiveWindow(window);
        auto* box = row->box(window);
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(box->hasFocus());
        if (auto* e = qobject_cast<QLineEdit*>(box)) e->clear();
        tavro::test::typeText(box, u(row->typed));
        folder->clearMsgBoxes();
        shown.clear();
        for (int a : keyRow->second.answers) folder->answer(a);

        if (key.keyboard)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.data(),
                            Qt::Key(Qt::Key_F1 + key.number - 1));
        else
            QTest::mouseClick(keyButtons(window, false)[key.number - 1], Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.join(u", ").toStdString(), keyRow->second.opens);
        // A key that asks (F10's closing question) has asked.
        EXPECT_GE(folder->prompts().size(), qsizetype(keyRow->second.answers.size())) << "the key asked nothing";
        if (keyRow->second.does == Does::Other) {
            if (QWidget* f = QApplication::focusWidget()) QTest::keyClick(f, Qt::Key_Tab);
            row->store(*this, window);
        }
        EXPECT_EQ(listed(read(*row)), listed(keyRow->second.does == Does::Closes ? before : row->ruled))
            << folder->prompts().join(u" | ").toStdString();

        if (window) window->close();
        tavro::unloadAllForms();
        folder->clearAnswers();
        // The record as it was for the next key.
        for (const auto& [column, value] : before)
            folder->db().execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(row->table, column, row->where),
                                 {value == u"Null" ? QVariant() : QVariant(value)});
    }
}

}  // namespace

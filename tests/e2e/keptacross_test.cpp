// A window that hears that another window stored records keeps everything the clerk made in it,
// and shows the records it lists as stored now; a change that names none of its records costs it
// nothing.
//
// The subjects come from the program: every registered window that listens to the change notice
// (itself or a part of it), opened with customer 1 and its car 11 current. The states a clerk makes
// are found in each window's widgets: a box typed and left, a box being typed, an open composition,
// a tick, a list's choice, a tab, a scroll, a grid's chosen row, a mark, a typed cell, a cell being
// typed, a sort, and a name typed over the owner's in the row of car 11. Each state is made, then
// another window's store is heard, each in turn: customer 1's records stored, or car 11 (with its
// contract) moved to customer 2. The state must be as the clerk left it; only a name typed for
// customer 1 in car 11's row goes with the move, the row showing customer 2 and the window saying
// what it dropped. With no state made, a window that showed customer 1's telephone number shows the
// new one. A change naming only records the window does not show runs no statement.
#include "common/entrywidgets.h"
#include "common/frmyubin.h"
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "customers/handedvalues.h"
#include "mail/frmsyakengaitou.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/sjis.h"
#include "platform/inputmethod.h"
#include "platform/typedboxes.h"
#include "print/printer.h"
#include "program_start.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/windowregistry.h"
#include "support/gridclick.h"
#include "support/modals.h"
#include "support/openings.h"
#include "support/otherprogram.h"
#include "programhooks.h"
#include "support/pdfpages.h"
#include "support/stubwindows.h"
#include "support/showntext.h"
#include "support/windowboxes.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include "support/typing.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <map>
#include <set>

namespace {

using tavro::Grid;
using tavro::RecordChange;
using tavro::RecordKind;
using e2e_test::settle;

QString u(const char* s) { return QString::fromUtf8(s); }

const char* const kOldPhone = "03-1111-0001";
const char* const kNewPhone = "03-9999-0001";
const char* const kOldName = "山田太郎";
const char* const kNewName = "山田一郎";

// Windows whose list holds every customer: a customer stored anywhere, shown or not, is read to
// join it (one statement for each customer named).
const std::set<QString> kListsEveryCustomer = {QStringLiteral("Nyukin")};

// Windows another helper's work owns, and the states they do not keep yet: left to their owners.
// {window, state}
const std::set<std::pair<QString, QString>> kLeftToItsOwner = {
};

bool listens(QWidget* w) {
    if (tavro::listensToChanges(w)) return true;
    const QList<QObject*> parts = w->findChildren<QObject*>();
    return std::any_of(parts.begin(), parts.end(), [](QObject* o) { return tavro::listensToChanges(o); });
}

template <class T>
T* firstShown(QWidget* w, const std::function<bool(T*)>& fits = nullptr) {
    for (T* c : w->findChildren<T*>())
        if (c->isVisible() && c->isEnabled() && (!fits || fits(c))) return c;
    return nullptr;
}

QLineEdit* firstBox(QWidget* w) {
    for (QWidget* b : tavro::test::typedBoxes(w))
        if (auto* e = qobject_cast<QLineEdit*>(b); e && e->isVisible() && e->isEnabled() && !e->inputMask().size()) return e;
    return nullptr;
}

Grid* listedGrid(QWidget* w) {
    return firstShown<Grid>(w, [](Grid* g) { return g->rows() - g->fixedRows() >= 2; });
}

int firstDataCol(const Grid* g, bool typedInto) {
    for (int c = g->fixedCols(); c < g->cols(); ++c)
        if (!g->colHidden(c) && g->colWidth(c) > 150 && g->colDataType(c) != Grid::Boolean &&
            (!typedInto || !g->colLocked(c)))
            return c;
    return -1;
}

QString column(const Grid* g, int c) {
    QStringList out;
    for (int r = g->fixedRows(); r < g->rows(); ++r) out << g->textMatrix(r, c);
    return out.join(u'|');
}

// A state the clerk makes: done on the window, it gives what must read the same after the change
// (what it reads now, and how to read it again); nothing when the window has no widget for it.
struct Made {
    QString now;
    std::function<QString()> read;
    std::optional<QString> moved = std::nullopt;  // what it reads after car 11 moved, when not now
};
struct State {
    const char* name;
    std::function<std::optional<Made>(QWidget*)> make;
};

std::optional<Made> typeIntoBox(QWidget* w, bool leave) {
    QLineEdit* box = firstBox(w);
    if (!box) return std::nullopt;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, QStringLiteral("1"));
    if (leave) box->clearFocus();
    settle();
    QPointer<QLineEdit> p = box;
    auto read = [p, leave] { return p ? p->text() + (leave || p->hasFocus() ? QString() : QStringLiteral(" (focus lost)")) : QStringLiteral("(gone)"); };
    return Made{read(), read};
}

// A cell clicked, its editor opened and the text typed over what it held (none: it took no edit).
QPointer<QLineEdit> typeOverCell(Grid* g, int r, int c, const QString& text) {
    tavro::test::clickCell(g, r, c);
    g->edit(g->cellIndex(r, c));
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor) return nullptr;
    editor->selectAll();
    tavro::test::typeText(editor, text);
    return editor;
}

std::optional<Made> typeIntoCell(QWidget* w, bool leave) {
    Grid* g = firstShown<Grid>(w, [](Grid* g) { return g->editable() && g->rows() > g->fixedRows(); });
    if (!g) return std::nullopt;
    const int r = g->rows() - 1, c = firstDataCol(g, true);
    if (c < 0) return std::nullopt;
    QPointer<QLineEdit> pe = typeOverCell(g, r, c, QStringLiteral("様方"));
    if (!pe) return std::nullopt;
    QPointer<Grid> pg = g;
    if (leave) g->finishEdit();
    settle();
    if (!pg) return std::nullopt;
    if (leave) {
        auto read = [pg, r, c] { return pg ? pg->textMatrix(r, c) : QStringLiteral("(gone)"); };
        return Made{read(), read};
    }
    auto read = [pg, pe] { return pe && pg && pg->editingCell().isValid() ? pe->text() : QStringLiteral("(editor closed)"); };
    return Made{read(), read};
}

const State kStates[] = {
    {"box typed and left", [](QWidget* w) { return typeIntoBox(w, true); }},
    {"box being typed", [](QWidget* w) { return typeIntoBox(w, false); }},
    {"open composition",
     [](QWidget* w) -> std::optional<Made> {
         // A box that takes text through the input method (a number box takes none).
         QLineEdit* box = nullptr;
         for (QWidget* b : tavro::test::typedBoxes(w))
             if (auto* e = qobject_cast<QLineEdit*>(b); e && e->isVisible() && e->isEnabled() && !e->inputMask().size() &&
                                                        !e->validator() && e->testAttribute(Qt::WA_InputMethodEnabled)) {
                 box = e;
                 break;
             }
         if (!box) return std::nullopt;
         box->setFocus();
         QTest::keyClick(box, Qt::Key_End);
         QString expected = box->text();
         expected.insert(box->cursorPosition(), u("山"));
         QInputMethodEvent preedit(u("やま"), {});
         QApplication::sendEvent(box, &preedit);
         settle();
         QPointer<QLineEdit> p = box;
         // Committed once the change is heard: it lands where it was typed.
         return Made{expected, [p] {
                         if (!p) return QStringLiteral("(gone)");
                         QInputMethodEvent commit;
                         commit.setCommitString(u("山"));
                         QApplication::sendEvent(p, &commit);
                         return p->text();
                     }};
     }},
    {"tick",
     [](QWidget* w) -> std::optional<Made> {
         QCheckBox* box = firstShown<QCheckBox>(w);
         if (!box) return std::nullopt;
         box->click();
         settle();
         QPointer<QCheckBox> p = box;
         auto read = [p] { return p ? QString::number(p->checkState()) : QStringLiteral("(gone)"); };
         return Made{read(), read};
     }},
    {"list choice",
     [](QWidget* w) -> std::optional<Made> {
         QComboBox* box = firstShown<QComboBox>(w, [](QComboBox* b) { return b->count() > 1; });
         if (!box) return std::nullopt;
         // Another entry, chosen by the arrow keys as the clerk chooses it.
         QApplication::setActiveWindow(box->window());
         box->setFocus();
         QTest::keyClick(box, box->currentIndex() + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
         settle();
         QPointer<QComboBox> p = box;
         auto read = [p] { return p ? p->currentText() : QStringLiteral("(gone)"); };
         return Made{read(), read};
     }},
    {"tab",
     [](QWidget* w) -> std::optional<Made> {
         QTabBar* bar = firstShown<QTabBar>(w, [](QTabBar* b) { return b->count() > 1; });
         if (!bar) return std::nullopt;
         bar->setCurrentIndex((bar->currentIndex() + 1) % bar->count());
         settle();
         QPointer<QTabBar> p = bar;
         auto read = [p] { return p ? QString::number(p->currentIndex()) : QStringLiteral("(gone)"); };
         return Made{read(), read};
     }},
    {"scroll",
     [](QWidget* w) -> std::optional<Made> {
         auto* area = firstShown<QAbstractScrollArea>(w, [](QAbstractScrollArea* a) { return a->verticalScrollBar()->maximum() > 0; });
         if (!area) return std::nullopt;
         area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
         settle();
         QPointer<QAbstractScrollArea> p = area;
         auto read = [p] { return p ? QString::number(p->verticalScrollBar()->value()) : QStringLiteral("(gone)"); };
         return Made{read(), read};
     }},
    {"grid chosen row",
     [](QWidget* w) -> std::optional<Made> {
         Grid* g = listedGrid(w);
         if (!g || firstDataCol(g, false) < 0) return std::nullopt;
         tavro::test::clickCell(g, g->rows() - 1, firstDataCol(g, false));
         settle();
         QPointer<Grid> p = g;
         auto read = [p] { return p ? QStringLiteral("%1,%2").arg(p->row()).arg(p->col()) : QStringLiteral("(gone)"); };
         return Made{read(), read};
     }},
    {"mark",
     [](QWidget* w) -> std::optional<Made> {
         Grid* g = firstShown<Grid>(w, [](Grid* g) { return g->rows() > g->fixedRows() && g->cols() > 0 && g->colDataType(0) == Grid::Boolean; });
         if (!g) return std::nullopt;
         const int r = g->rows() - 1;
         g->setCellChecked(r, 0, g->cellChecked(r, 0) == Grid::Checked ? Grid::Unchecked : Grid::Checked);
         settle();
         QPointer<Grid> p = g;
         auto read = [p] {
             if (!p) return QStringLiteral("(gone)");
             QString marks;
             for (int r = p->fixedRows(); r < p->rows(); ++r) marks += QString::number(p->cellChecked(r, 0));
             return marks;
         };
         return Made{read(), read};
     }},
    {"typed cell", [](QWidget* w) { return typeIntoCell(w, true); }},
    {"cell being typed", [](QWidget* w) { return typeIntoCell(w, false); }},
    {"name typed in car 11's row",
     [](QWidget* w) -> std::optional<Made> {
         // A list the clerk types into that shows car 11 with its owner's name in a cell of its own.
         const QString plate = u("品川500あ11"), owner = u("山田太郎");
         Grid* g = firstShown<Grid>(w, [](Grid* g) { return g->editable() && g->rows() > g->fixedRows(); });
         if (!g) return std::nullopt;
         auto rowOfCar = [plate](const Grid* g) {
             for (int r = g->fixedRows(); r < g->rows(); ++r)
                 for (int c = 0; c < g->cols(); ++c)
                     if (g->textMatrix(r, c).trimmed() == plate) return r;
             return -1;
         };
         const int r = rowOfCar(g);
         int col = -1;
         for (int c = g->fixedCols(); r >= 0 && c < g->cols() && col < 0; ++c)
             if (g->textMatrix(r, c).trimmed() == owner && !g->colHidden(c) && !g->colLocked(c)) col = c;
         if (col < 0 || !typeOverCell(g, r, col, QStringLiteral("山田様"))) return std::nullopt;
         g->finishEdit();
         settle();
         QPointer<Grid> pg = g;
         QPointer<QWidget> pw = w;
         // The cell, and whether the window says it dropped the name.
         auto read = [pg, pw, col, rowOfCar] {
             if (!pg || !pw) return QStringLiteral("(gone)");
             const int r = rowOfCar(pg);
             const bool said = tavro::test::everythingShown(pw).contains(u("「山田様」"));
             return (r < 0 ? QStringLiteral("(no row)") : pg->textMatrix(r, col)) + (said ? QStringLiteral(" / said") : QString());
         };
         return Made{u("山田様"), read, u("佐藤花子 / said")};
     }},
    {"sort",
     [](QWidget* w) -> std::optional<Made> {
         Grid* g = listedGrid(w);
         const int c = g ? firstDataCol(g, false) : -1;
         if (c < 0) return std::nullopt;
         g->sortRows(g->fixedRows(), g->rows() - 1, c, c, false);
         settle();
         QPointer<Grid> p = g;
         auto read = [p, c] { return p ? column(p, c) : QStringLiteral("(gone)"); };
         return Made{read(), read};
     }},
};

class KeptAcross : public e2e_test::ProgramStarted {
protected:
    void seed() override {
        tavro::Database& db = *g_DB;
        for (const char* t : {"顧客マスター", "車両マスター", "D_任意保険", "請求合計マスター", "請求明細マスター", "入金マスター"})
            db.execute(u("DELETE FROM %1").arg(u(t)));
        const char* people[] = {"", "山田太郎", "佐藤花子", "鈴木一郎"};
        for (int c = 1; c <= 3; ++c)
            db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1, 電話番号) VALUES (?, ?, ?, '105-0011', "
                         "'東京都港区', ?)"),
                       {c, u(people[c]), u("ｶﾅ%1").arg(c), c == 1 ? u(kOldPhone) : u("03-2222-000%1").arg(c)});
        for (const auto& [id, owner] : {std::pair{11, 1}, {12, 1}, {21, 2}, {31, 3}})
            db.execute(u("INSERT INTO 車両マスター (ID, 顧客コード, 陸運支局, 数字, かな, 車両番号, 登録番号, 車名, 車検満了日, 走行距離) "
                         "VALUES (?, ?, '品川', '500', 'あ', ?, ?, 'プリウス', 20260410, 40000)"),
                       {id, owner, id, u("品川500あ%1").arg(id)});
        db.execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 保険期間T, 変更) "
                     "VALUES (5, 1, 11, 1, 1, 1, 0, 'P-5', '20270401', 0), (6, 2, 21, 1, 1, 1, 0, 'P-6', '20270401', 0)"));
        db.execute(u("INSERT INTO 請求合計マスター (伝票番号, 日付, 顧客コード, 車両コード, 作業名, 工賃計, 請求小計, 請求消費税, 請求合計, "
                     "伝票区分) VALUES (101, 20260320, 1, 11, '点検', 5000, 5000, 500, 5500, 2)"));
        db.execute(u("INSERT INTO 入金マスター (顧客コード, 日付, 支払方法, 入金額) VALUES (1, 20260301, 0, 1000)"));
        g_KokyakuCode = g_SyaryoID = 0;
        g_MaxKokyakuCode = 3;
        g_MaxSyaryoID = 31;
    }

    // The window opened on customer 1 and car 11, showing its records as the clerk brings them up.
    QWidget* open(const QString& name) {
        g_KokyakuCode = 1;
        g_SyaryoID = 11;
        // Beside the others, not modal: the watch that closes the pickers coming up over it never
        // takes the window itself for one (whenever its timer falls).
        QWidget* w = openRegistered(name, true);
        if (!w) return nullptr;
        if (auto* due = qobject_cast<QDialog*>(w); due && name == u("frm車検該当一覧")) {
            auto* list = static_cast<frm車検該当一覧*>(due);
            list->ImFDay->setValue(20260401);
            list->ImTDay->setValue(20260430);
            list->Command5_Click();
        }
        if (name == u("frm任意保険顧客")) static_cast<frm任意保険顧客*>(w)->ps_FuncKey(3);  // its contract list
        settle();
        return w;
    }

    // Another window stores customer 1 (a new telephone number, a new name) and its car,
    // contract, slip and payments.
    void storeCustomerOne() {
        g_DB->execute(u("UPDATE 顧客マスター SET 電話番号 = ?, 顧客名 = ? WHERE 顧客コード = 1"), {u(kNewPhone), u(kNewName)});
        for (const RecordChange& c : {RecordChange{RecordKind::Customer, RecordChange::Stored, 1, 1},
                                      RecordChange{RecordKind::Vehicle, RecordChange::Stored, 11, 1},
                                      RecordChange{RecordKind::Contract, RecordChange::Stored, 5, 1},
                                      RecordChange{RecordKind::Slip, RecordChange::Stored, 101, 1},
                                      RecordChange{RecordKind::Payment, RecordChange::Stored, 1, 1}})
            tavro::announceChange(c);
        settle();
    }
    void restoreCustomerOne() {
        g_DB->execute(u("UPDATE 顧客マスター SET 電話番号 = ?, 顧客名 = ? WHERE 顧客コード = 1"), {u(kOldPhone), u(kOldName)});
    }

    // Another window moves car 11, with its contract 5, to customer 2 (as the consoles' F1 does
    // when the clerk answers the move Yes); the store names both with their owners.
    void moveCarEleven() {
        g_DB->transaction([] {
            g_DB->execute(u("UPDATE 車両マスター SET 顧客コード = 2 WHERE ID = 11"));
            g_DB->execute(u("UPDATE D_任意保険 SET 顧客ID = 2 WHERE ID = 5"));
        });
        settle();
    }
    void moveCarElevenBack() {
        g_DB->execute(u("UPDATE 車両マスター SET 顧客コード = 1 WHERE ID = 11"));
        g_DB->execute(u("UPDATE D_任意保険 SET 顧客ID = 1 WHERE ID = 5"));
    }
};

TEST_F(KeptAcross, AChangeHeardKeepsWhatTheClerkMadeAndAChangeOfNothingShownCostsNothing) {
    // A box that brings up a picker as the clerk enters it (the plate builder): the clerk closes
    // the picker and goes on in the window.
    const auto pickers = tavro::test::watchModals([](QWidget* m) { return qobject_cast<QDialog*>(m) != nullptr; },
                                                  [](QWidget* m) { static_cast<QDialog*>(m)->reject(); }, 0);
    QStringList subjects;
    for (const QString& name : tavro::registeredWindowNames()) {
        QWidget* w = open(name);
        if (w && listens(w)) subjects << name;
        closeWindows();
    }
    ASSERT_FALSE(subjects.isEmpty());
    std::cout << "subjects: " << subjects.join(u' ').toStdString() << "\n";

    int presses = 0;
    QStringList failed;
    std::set<std::pair<QString, QString>> exemptionsUsed;
    for (const QString& name : subjects) {
        SCOPED_TRACE(name.toStdString());
        // Nothing made: the records shown are as stored now; a box that shows customer 1's name
        // follows also while the focus sits in it, nothing typed (as a window opening on the
        // customer leaves it).
        {
            QWidget* w = open(name);
            ASSERT_TRUE(w);
            QPointer<QLineEdit> nameBox;
            for (QWidget* b : tavro::test::typedBoxes(w))
                if (auto* e = qobject_cast<QLineEdit*>(b); e && e->isVisible() && e->isEnabled() && e->text() == u(kOldName)) {
                    nameBox = e;
                    break;
                }
            if (nameBox) {
                QApplication::setActiveWindow(nameBox->window());
                nameBox->setFocus();
                settle();
            }
            const QString before = tavro::test::everythingShown(w);
            storeCustomerOne();
            const QString after = tavro::test::everythingShown(w);
            if (before.contains(u(kOldPhone)) && (after.contains(u(kOldPhone)) || !after.contains(u(kNewPhone))))
                failed << name + u(": shows the telephone number it showed, not the one stored");
            if (nameBox && nameBox->text() != u(kNewName))
                failed << name + u(": the name box with the focus, nothing typed, shows ") + nameBox->text() + u(", not the name stored");
            restoreCustomerOne();
            closeWindows();
        }
        // A change of records it does not show: no statement.
        {
            QWidget* w = open(name);
            ASSERT_TRUE(w);
            const quint64 before = tavro::Database::statementsRun();
            for (const RecordChange& c : {RecordChange{RecordKind::Customer, RecordChange::Stored, 99, 99},
                                          RecordChange{RecordKind::Vehicle, RecordChange::Stored, 99, 99},
                                          RecordChange{RecordKind::Contract, RecordChange::Stored, 99, 99},
                                          RecordChange{RecordKind::Slip, RecordChange::Stored, 999, 99},
                                          RecordChange{RecordKind::Payment, RecordChange::Stored, 99, 99}})
                tavro::announceChange(c);
            tavro::deliverAnnouncedChanges();
            const quint64 ran = tavro::Database::statementsRun() - before;
            const quint64 allowed = kListsEveryCustomer.count(name) ? 1 : 0;
            if (ran != allowed) failed << name + QStringLiteral(": ran %1 statements for records it does not show").arg(ran);
            closeWindows();
        }
        struct Store {
            const char* name;
            bool moves;
            std::function<void()> store, restore;
        };
        const Store stores[] = {{"customer 1 stored", false, [this] { storeCustomerOne(); }, [this] { restoreCustomerOne(); }},
                                {"car 11 moved to customer 2", true, [this] { moveCarEleven(); }, [this] { moveCarElevenBack(); }}};
        for (const State& state : kStates)
            for (const Store& store : stores) {
                QWidget* w = open(name);
                ASSERT_TRUE(w);
                const std::optional<Made> made = state.make(w);
                if (made) {
                    ++presses;
                    store.store();
                    const QString now = made->read();
                    const QString want = store.moves && made->moved ? *made->moved : made->now;
                    if (now != want) {
                        if (kLeftToItsOwner.count({name, u(state.name)})) exemptionsUsed.insert({name, u(state.name)});
                        else failed << name + u(": ") + u(state.name) + u(", ") + u(store.name) + u(": ") + want + u(" → ") + now;
                    }
                    store.restore();
                }
                folder->clearAnswers();
                closeWindows();
            }
    }
    std::cout << subjects.size() << " windows, " << presses << " states made\n";
    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
    for (const auto& e : kLeftToItsOwner)
        EXPECT_TRUE(exemptionsUsed.count(e)) << "no longer fails, take it out of the list: " << e.first.toStdString() << " / "
                                             << e.second.toStdString();
}

// The due list for April, 山田様 typed over 山田太郎's name in car 11's row; the console moves car
// 11 to 佐藤花子 (F1, the move answered Yes). Back in the list the row shows 佐藤花子 with her own
// address and says what it dropped, and the postcards, the labels and the ledger never send the
// name typed for 山田太郎 to 佐藤花子's address.
TEST_F(KeptAcross, ANameTypedForACarsOwnerDoesNotGoWithTheCarToAnotherOwner) {
    g_DB->execute(u("UPDATE 顧客マスター SET 郵便番号 = '530-0001', 住所1 = '大阪市北区梅田' WHERE 顧客コード = 2"));
    tavro::printer().usePdf(folder->file(u("ledger.pdf")));
    auto* due = static_cast<frm車検該当一覧*>(open(u("frm車検該当一覧")));
    ASSERT_TRUE(due);
    Grid* g = due->FGrid;
    auto carRow = [g] { return tavro::test::rowWith(*g, frm車検該当一覧::kPlate, u("品川500あ11")); };
    ASSERT_GT(carRow(), 0);
    const QPointer<QLineEdit> editor = typeOverCell(g, carRow(), frm車検該当一覧::kName, u("山田様"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    ASSERT_EQ(g->textMatrix(carRow(), frm車検該当一覧::kName), u("山田様"));

    // The console on car 11, customer 2 looked up, F1: the move answered Yes.
    auto* console = static_cast<frm整備顧客*>(screen("frm整備顧客"));
    ASSERT_TRUE(console);
    tavro::test::registerStub(u("SyaryoWindows"), [](QWidget*) {
        g_PickSyaryoID = 11;
        g_PickCode = 1;
    });
    console->Command1->click();
    settle();
    tavro::test::registerStub(u("KokyakuWindow"), [](QWidget*) { g_PickCode = 2; });
    console->Command2->click();
    settle();
    tavro::programHooks().registerWindows();
    folder->clearAnswers();
    console->cmdFkey[0]->click();
    settle();
    ASSERT_EQ(g_DB->scalar(u("SELECT 顧客コード FROM 車両マスター WHERE ID = 11")).toInt(), 2) << folder->prompts().join(u'|').toStdString();

    due->raise();
    QApplication::setActiveWindow(due);
    settle();
    const int r = carRow();
    ASSERT_GT(r, 0);
    EXPECT_EQ(g->textMatrix(r, frm車検該当一覧::kName), u("佐藤花子"));
    EXPECT_EQ(g->textMatrix(r, frm車検該当一覧::kPostal), u("530-0001"));
    EXPECT_TRUE(tavro::test::everythingShown(due).contains(u("「山田様」"))) << "the list does not say what it dropped";

    // What is handed on: no card or label for 山田様, and 佐藤花子 at her own address.
    for (QPushButton* command : {due->Command3, due->Command4}) {
        SCOPED_TRACE(command->text().toStdString());
        QFile::remove(folder->file(u("TEMP.DAT")));
        command->click();
        settle();
        QFile f(folder->file(u("TEMP.DAT")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString handed = tavro::sjis::decode(f.readAll());
        EXPECT_FALSE(handed.contains(u("山田様"))) << handed.toStdString();
        EXPECT_TRUE(handed.contains(u("佐藤花子"))) << handed.toStdString();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != due && w != frame && w->isVisible() && (w->objectName() == u("FHAGAKI") || w->objectName() == u("FTACK"))) w->close();
        settle();
    }
    if (tavro::test::havePoppler()) {
        folder->clearAnswers();  // the paper question answered OK
        due->Command8->click();
        settle();
        const QString printed = tavro::test::runTool(u("pdftotext"), {folder->file(u("ledger.pdf")), u("-")});
        EXPECT_TRUE(printed.contains(u("佐藤花子"))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(u("山田様"))) << printed.toStdString();
    }
}


// ---- Values filled from their source ----
//
// A value the program fills into a box from the clerk's typing (an address looked up from a typed
// postal code, a copy of a typed name, telephone or address, a model looked up from a typed code,
// an era year from a typed year) is the clerk's typing too: another window storing the window's
// records leaves it beside what it came from. The subjects come from the program: every
// registered window that listens to the change notice is opened on customer 1 and car 11, and
// each box a clerk types into is typed as the clerk types its kind (a postal code in its two
// boxes), confirmed by Enter and left; every other box that changed is a fill of that box. Each
// window × typed box × filled box is then heard through a store elsewhere of customer 1 (every
// field, the source's included), of car 11 (every field) and a move of car 11 to customer 2: the
// typed box and every box filled from it must hold what they held.
class FilledFromTyping : public KeptAcross {
protected:
    void seed() override {
        KeptAcross::seed();
        tavro::Database& db = *g_DB;
        db.execute(u("DELETE FROM D_YUBIN WHERE 新郵便 = '5300001'"));
        db.execute(u("INSERT INTO D_YUBIN (県, 市, 町村, 新郵便) VALUES ('大阪府', '大阪市北区', '梅田', '5300001')"));
        // Car 11 a private passenger car: its statutory amounts are worked out from a weight typed.
        db.execute(u("UPDATE 車両マスター SET 種別 = '普通', 用途 = '乗用', 使用別 = '自家用' WHERE ID = 11"));
        // Its certificate as the console shows it: every column a store elsewhere changes holds a value.
        db.execute(u("UPDATE 車両マスター SET 型式 = 'DAA-ZVW30', 使用者 = '山田花子', 使用者住所 = '東京都港区芝', 所有者 = '山田商会', "
                     "所有者住所 = '東京都港区芝公園', 型式指定 = 15039 WHERE ID = 11"));
        db.execute(u("DELETE FROM T_型式通称グレード WHERE 型式番号 = '15039'"));
        db.execute(u("INSERT INTO T_型式通称グレード (型式番号, 類別番号, 型式, 通称名, 車両重量, 排気量) VALUES ('15039', '0001', "
                     "'DAA-ZVW30', 'プリウス', 1350, 1797)"));
    }

    // Every field of customer 1, then of car 11, stored anew by another window.
    void storeAllOfCustomerOne() {
        g_DB->execute(u("UPDATE 顧客マスター SET 顧客名 = '山田一郎', 郵便番号 = '100-0001', 住所1 = '東京都千代田区千代田', 住所2 = '二号', "
                        "電話番号 = '03-9999-0001', FAX番号 = '03-9999-0002', 携帯番号 = '090-9999-0003', 請求先氏名 = '山田商店', "
                        "請求先郵便番号 = '100-0001', 請求先住所 = '東京都千代田区千代田', 請求先電話 = '03-9999-0004', 勤務先名 = '山田商事' "
                        "WHERE 顧客コード = 1"));
        settle();
    }
    // The window opened on customer 1 and car 11; a console brings them up by its pickers, as the
    // clerk brings them up.
    QWidget* openOnCarEleven(const QString& name) {
        QWidget* w = open(name);
        if (!w || (name != u("frm整備顧客") && name != u("frm任意保険顧客"))) return w;
        tavro::test::registerStub(u("KokyakuWindow"), [](QWidget*) { g_PickCode = 1; });
        tavro::test::registerStub(u("SyaryoWindows"), [](QWidget*) {
            g_PickSyaryoID = 11;
            g_PickCode = 1;
        });
        for (const char* picker : {"Command2", "Command1"})
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>(u(picker))) {
                b->click();
                settle();
            }
        tavro::programHooks().registerWindows();
        folder->clearAnswers();
        return w;
    }
    void storeAllOfCarEleven() {
        g_DB->execute(u("UPDATE 車両マスター SET 走行距離 = 51000, 車名 = 'フィット', 型式 = 'DBA-GK3', 使用者 = '山田次郎', "
                        "使用者住所 = '東京都千代田区千代田', 所有者 = '山田次郎', 所有者住所 = '東京都千代田区千代田', 型式指定 = '12345' "
                        "WHERE ID = 11"));
        settle();
    }
};

// What a clerk types into a box of its kind: a postal code split over two boxes goes in part by
// part, each confirmed by Enter; anything else is typed, confirmed by Enter and left by Tab.
QList<QPointer<QWidget>> typeAsTheClerk(QWidget* w, QWidget* box) {
    QList<QPointer<QWidget>> typed{box};
    QApplication::setActiveWindow(w->window());
    auto enter = [](QWidget* b) {
        QTest::keyClick(b, Qt::Key_Return);
        settle();
    };
    // Over what the box held: emptied by the clerk's keys (to its start, then Delete), then typed.
    auto typeInto = [](QWidget* b, const QString& text) {
        b->setFocus(Qt::MouseFocusReason);
        QLineEdit* e = qobject_cast<QLineEdit*>(b);
        if (auto* c = qobject_cast<QComboBox*>(b)) e = c->lineEdit();
        if (e) {
            e->setCursorPosition(0);
            while (!e->text().isEmpty() && e->isEnabled()) {
                const QString was = e->text();
                QTest::keyClick(e, Qt::Key_Delete);
                if (e->text() == was) break;  // a mask's separators stay
            }
        }
        tavro::test::typeText(b, text);
    };
    if (auto* c = qobject_cast<QComboBox*>(box); c && !c->isEditable()) {
        if (c->count() < 2) return {};
        c->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(c, c->currentIndex() + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
        settle();
    } else if (box->objectName().contains(u("型式指定"))) {
        typeInto(box, u("15039"));  // a model code the catalogue knows
        enter(box);
    } else {
        switch (tavro::boxKind(box)) {
        case tavro::BoxKind::PostalCode: {
            auto* e = qobject_cast<QLineEdit*>(box);
            const bool split = e && e->maxLength() < 7;
            typeInto(box, split ? u("530") : u("5300001"));
            // A box that holds its part whole moves on by itself; else Enter moves on.
            if (QApplication::focusWidget() == box) enter(box);
            QWidget* next = QApplication::focusWidget();
            if (split && next && next != box && next->window() == box->window() && tavro::boxKind(next) == tavro::BoxKind::PostalCode) {
                typeInto(next, u("0001"));
                typed << next;
                box = next;
            }
            break;
        }
        case tavro::BoxKind::Telephone: typeInto(box, u("0377778888")); break;
        case tavro::BoxKind::Number: typeInto(box, u("7")); break;
        case tavro::BoxKind::Amount: typeInto(box, u("1234")); break;
        case tavro::BoxKind::Date: typeInto(box, u("R8/5/1")); break;
        case tavro::BoxKind::Code: typeInto(box, u("1")); break;
        case tavro::BoxKind::Text: typeInto(box, u("試し")); break;
        }
        if (box) enter(box);
    }
    // Left for the next box, wherever Enter took the focus.
    if (QWidget* f = QApplication::focusWidget(); f && f->window() == w->window()) QTest::keyClick(f, Qt::Key_Tab);
    settle();
    return typed;
}

// The same ways through a box as typeAsTheClerk, without typing: entered, Enter, Tab.
void passAsTheClerk(QWidget* w, QWidget* box) {
    QApplication::setActiveWindow(w->window());
    box->setFocus(Qt::MouseFocusReason);
    settle();
    if (QWidget* f = QApplication::focusWidget(); f && f->window() == w->window()) QTest::keyClick(f, Qt::Key_Return);
    settle();
    if (QWidget* f = QApplication::focusWidget(); f && f->window() == w->window()) QTest::keyClick(f, Qt::Key_Tab);
    settle();
}

// The boxes of a window by their place, and what each holds.
std::map<QString, QString> boxesHeld(QWidget* w) {
    std::map<QString, QString> out;
    for (QWidget* b : tavro::typedBoxesIn(w)) {
        if (qobject_cast<Grid*>(b) || b->window() != w->window()) continue;
        QString place;
        for (const QWidget* p = b; p && p != w; p = p->parentWidget()) place.prepend(p->objectName() + u'/');
        // A date or an amount as it holds it, whatever form it shows it in while it has the focus.
        if (const auto* d = dynamic_cast<const tavro::EraDateBox*>(b)) out[place] = QString::number(d->value());
        else if (const auto* a = dynamic_cast<const tavro::AmountBox*>(b)) out[place] = QString::number(a->value());
        else out[place] = tavro::shownIn({b}).value(0);
    }
    return out;
}

// A box's place in its window: the names of it and of its parents up to the window.
QString placeIn(const QWidget* box, const QWidget* w) {
    QString p;
    for (const QWidget* q = box; q && q != w; q = q->parentWidget()) p.prepend(q->objectName() + u'/');
    return p;
}
QWidget* boxAt(QWidget* w, const QString& place) {
    for (QWidget* b : tavro::typedBoxesIn(w))
        if (placeIn(b, w) == place) return b;
    return nullptr;
}

// The clerk goes on from the box typed into the other boxes of the window, a click into each (as
// into an empty 自賠責 box): a rule that works a value out as the focus enters a box does it then.
// only: just these places, in this order. The places whose entering changed what the window shows.
QStringList enterTheBoxes(QWidget* w, const QStringList& only = {}) {
    QList<QPointer<QWidget>> boxes;
    if (only.isEmpty()) {
        for (QWidget* b : tavro::typedBoxesIn(w))
            if ((qobject_cast<QLineEdit*>(b) || qobject_cast<QComboBox*>(b)) && b->window() == w->window()) boxes << b;
    } else {
        for (const QString& place : only) boxes << boxAt(w, place);
    }
    QStringList changedBy;
    for (const QPointer<QWidget>& b : boxes) {
        if (!w->isVisible()) break;
        if (!b || !b->isVisible() || !b->isEnabled() || b->focusPolicy() == Qt::NoFocus) continue;
        const auto before = boxesHeld(w);
        QApplication::setActiveWindow(w->window());
        b->setFocus(Qt::MouseFocusReason);
        settle();
        if (b && w->isVisible() && boxesHeld(w) != before) changedBy << placeIn(b, w);
    }
    return changedBy;
}

// A value a window works out from the clerk's typing goes through the one fill-from-typing piece:
// it carries the marks of the boxes it came from, and stays beside them while another window
// stores. The subjects come from the program: every registered window that listens to the change
// notice, opened on customer 1 and car 11, each box typed as the clerk types it (confirmed by
// Enter, left by Tab), then every other box entered in turn by a click; the boxes that changed,
// and that the same clicks without the typing leave otherwise, are the fills. A fill neither
// carrying the typing's marks, nor taken from a record, nor brought in as the window's own record
// went past the piece; each fill must hold its value through a store of customer 1, of car 11, and
// a move of car 11.
// The table runs in parts, each over every sixth box of the windows.
constexpr int kFillParts = 6;
class FilledFromTypingInParts : public FilledFromTyping, public ::testing::WithParamInterface<int> {};

TEST_P(FilledFromTypingInParts, AValueFilledFromTheClerksTypingStaysBesideItWhileAnotherWindowStores) {
    const auto pickers = tavro::test::watchModals([](QWidget* m) { return qobject_cast<QDialog*>(m) != nullptr; },
                                                  [](QWidget* m) { static_cast<QDialog*>(m)->reject(); }, 0);
    QStringList windows;
    for (const QString& name : tavro::registeredWindowNames()) {
        QWidget* w = open(name);
        if (w && listens(w)) windows << name;
        closeWindows();
    }
    ASSERT_FALSE(windows.isEmpty());
    struct Store {
        const char* name;
        std::function<void()> store;
    };
    const Store stores[] = {{"customer 1 stored", [this] { storeAllOfCustomerOne(); }},
                            {"car 11 stored", [this] { storeAllOfCarEleven(); }},
                            {"car 11 moved to customer 2", [this] { moveCarEleven(); }}};
    int typedBoxes = 0, fills = 0, runs = 0, pastThePiece = 0, placesTried = 0, placeIndex = 0;
    QStringList failed, subjects;
    for (const QString& name : windows) {
        SCOPED_TRACE(name.toStdString());
        QStringList places;
        if (QWidget* w = openOnCarEleven(name)) {
            for (const auto& [place, held] : boxesHeld(w)) places << place;
        }
        closeWindows();
        for (const QString& place : places) {
            if (placeIndex++ % kFillParts != GetParam()) continue;
            ++placesTried;
            QStringList entered;  // the boxes whose entering filled, found in the first run
            // The same ways through the window without the typing: the box passed through, then
            // the clicks. What they fill is not the typing's.
            std::map<QString, QString> passedOnly;
            if (QWidget* w = openOnCarEleven(name)) {
                if (QWidget* box = boxAt(w, place); box && box->isVisible() && box->isEnabled() && box->focusPolicy() != Qt::NoFocus) {
                    passAsTheClerk(w, box);
                    if (w->isVisible()) enterTheBoxes(w);
                    if (w->isVisible()) passedOnly = boxesHeld(w);
                }
            }
            folder->clearAnswers();
            closeWindows();
            seed();
            for (int s = 0; s < int(std::size(stores)); ++s) {
                QWidget* w = openOnCarEleven(name);
                ASSERT_TRUE(w);
                QWidget* box = boxAt(w, place);
                if (!box || !box->isVisible() || !box->isEnabled() || box->focusPolicy() == Qt::NoFocus) {
                    closeWindows();
                    break;
                }
                const auto before = boxesHeld(w);
                std::map<QString, std::pair<quint64, quint64>> marksBefore;  // the clerk's marks, the window's settling
                for (QWidget* b : tavro::typedBoxesIn(w)) marksBefore[placeIn(b, w)] = {tavro::clerkEdits(b), tavro::settledStamp(b)};
                const QList<QPointer<QWidget>> typed = typeAsTheClerk(w, box);
                if (typed.isEmpty() || !w->isVisible()) {
                    closeWindows();
                    break;
                }
                QStringList typedPlaces;
                for (const auto& [p, held] : boxesHeld(w))
                    for (const QPointer<QWidget>& t : typed)
                        if (t && p.endsWith(t->objectName() + u'/') && !t->objectName().isEmpty()) typedPlaces << p;
                if (s == 0) entered = enterTheBoxes(w);
                else enterTheBoxes(w, entered);
                if (!w->isVisible()) {
                    closeWindows();
                    break;
                }
                const auto after = boxesHeld(w);
                std::map<QString, QString> kept;  // the typed box and the boxes filled from it
                QStringList filled;
                for (const auto& [p, held] : after) {
                    const auto was = before.find(p);
                    if (was == before.end() || was->second == held) continue;
                    // Changed as the same ways without the typing change it: not the typing's.
                    if (const auto only = passedOnly.find(p); only != passedOnly.end() && only->second == held) continue;
                    kept[p] = held;
                    if (!typedPlaces.contains(p)) filled << p;
                }
                if (filled.isEmpty()) {
                    closeWindows();
                    break;
                }
                if (s == 0) {
                    ++typedBoxes;
                    fills += int(filled.size());
                    subjects << name + u(": ") + place + u(" → ") + filled.join(u(", "));
                    for (const QString& p : filled) {
                        QWidget* b = boxAt(w, p);
                        if (!b) continue;
                        const auto& [edits, settled] = marksBefore[p];
                        if (tavro::clerkEdits(b) != edits || !tavro::recordOf(b).isEmpty() || tavro::settledStamp(b) != settled) continue;
                        ++pastThePiece;
                        failed << name + u(": ") + place + u(" typed, ") + p + u(" filled past the fill-from-typing piece");
                    }
                }
                ++runs;
                stores[s].store();
                const auto now = boxesHeld(w);
                for (const auto& [p, held] : kept) {
                    const auto it = now.find(p);
                    const QString shown = it == now.end() ? u("(gone)") : it->second;
                    if (shown != held)
                        failed << name + u(": ") + place + u(" typed, ") + p + u(" ") + u(stores[s].name) + u(": ") + held + u(" → ") + shown;
                }
                folder->clearAnswers();
                closeWindows();
                seed();
            }
        }
    }
    std::cout << windows.size() << " windows, " << placesTried << " boxes typed, " << typedBoxes << " of them filling " << fills
              << " boxes (" << pastThePiece << " past the piece), " << runs << " runs\n"
              << subjects.join(u'\n').toStdString() << "\n";
    EXPECT_GT(placesTried, 0);
    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, FilledFromTypingInParts, ::testing::Range(0, kFillParts));

// A window that prints or hands on what another window handed it (the cards and labels, the A4
// copy, the 自賠責 entry) follows the records each value came from. The subjects come from the
// program: every command of every registered window that listens to the change notice, opened on
// customer 1 and car 11, that writes a hand-off (TEMP.DAT, Syaken.vsg) and opens a window, every
// other window standing in; the window it opens, made for real, must follow its hand-off, and its
// columns are the hand-off's own, those the window shows. Another window then stores every field
// of customer 1, or of car 11; moves car 11 to customer 2; deletes customer 1; or another program
// writes customer 1's address, a write this program never hears of, and the clerk presses the
// window's print (every question answered by Enter). A column the opener showed as stored shows
// the value stored now; a move or a delete of a record a row came from is said in the window.
TEST_F(FilledFromTyping, APrintingWindowFollowsTheRecordsItsValuesCameFrom) {
    // The window a run waits for is left to it, whether it comes up beside its opener or over it.
    auto awaited = std::make_shared<QString>();
    const auto pickers = tavro::test::watchModals(
        [awaited](QWidget* m) { return qobject_cast<QDialog*>(m) != nullptr && m->objectName() != *awaited; },
        [](QWidget* m) { static_cast<QDialog*>(m)->reject(); }, 0);
    auto handOffs = [this] {
        QString stamp;
        for (const char* f : {"TEMP.DAT", "Syaken.vsg"}) {
            const QFileInfo i(folder->file(u(f)));
            stamp += QStringLiteral("%1:%2:%3|").arg(u(f)).arg(i.size()).arg(i.exists() ? i.lastModified().toMSecsSinceEpoch() : 0);
        }
        return stamp;
    };
    struct Subject {
        QString opener, command, window;
    };
    QList<Subject> subjects;
    for (const QString& name : tavro::registeredWindowNames()) {
        QStringList commands;
        if (QWidget* w = openOnCarEleven(name); w && listens(w))
            for (const auto& b : tavro::test::commandsOf(w)) commands << tavro::test::commandName(b);
        closeWindows();
        for (const QString& command : commands) {
            QWidget* w = openOnCarEleven(name);
            if (!w) break;
            tavro::test::OpeningWatch watch({name});
            watch.keep(w);
            const QString before = handOffs();
            QList<tavro::test::Opened> opened;
            for (const auto& b : tavro::test::commandsOf(w))
                if (tavro::test::commandName(b) == command) {
                    for (int i = 0; i < 10; ++i) folder->answer(tavro::test::ProgramFolder::kEnter);
                    QApplication::setActiveWindow(w->window());
                    opened = watch.openedBy([&] { b->click(); });
                    break;
                }
            if (handOffs() != before)
                for (const auto& o : opened)
                    if (o.registered) subjects << Subject{name, command, o.window};
            folder->clearAnswers();
            closeWindows();
            seed();
        }
    }
    ASSERT_FALSE(subjects.isEmpty());

    struct Store {
        const char* name;
        std::function<void()> make;
        const char* said = nullptr;  // what the window says of a row it came from (null: it shows the values)
        bool unheard = false;         // a write this program never hears of: found at the print
    };
    const Store stores[] = {
        {"customer 1 stored", [this] { storeAllOfCustomerOne(); }},
        {"car 11 stored", [this] { storeAllOfCarEleven(); }},
        {"car 11 moved to customer 2", [this] { moveCarEleven(); }, "佐藤花子"},
        {"customer 1 deleted", [] { g_DB->execute(u("DELETE FROM 顧客マスター WHERE 顧客コード = 1")); }, "削除"},
        {"customer 1's address written by another program",
         [this] {
             tavro::test::writeAsAnotherProgram(folder->file(u("Tavro.mdb")),
                                                u("UPDATE 顧客マスター SET 住所1 = '東京都新宿区西新宿' WHERE 顧客コード = 1"));
         },
         nullptr, true},
    };
    int covered = 0;
    QStringList failed;
    std::set<QString> named;  // window / column / source
    for (const Subject& subject : subjects) {
        const QString what = subject.opener + QChar(u'/') + subject.command + u(" → ") + subject.window;
        SCOPED_TRACE(what.toStdString());
        for (const Store& store : stores) {
            QWidget* w = openOnCarEleven(subject.opener);
            ASSERT_TRUE(w);
            bool ran = false, followsNothing = false;
            // The run, on the window as it shows what it took.
            auto run = [&](QWidget* printing) {
                ran = true;
                const QList<tavro::customers::HandedValues*> pieces = tavro::customers::handedValuesIn(printing);
                if (pieces.isEmpty()) {
                    followsNothing = true;
                    return;
                }
                // The columns the window shows, as the opener handed them from the stored records.
                const QString shownBefore = tavro::test::everythingShown(printing, {.hiddenToo = true});
                struct Column {
                    tavro::customers::HandedValues* piece;
                    int row, col;
                    QString was;
                };
                QList<Column> columns;
                bool rowOfCarEleven = false, rowOfCustomerOne = false;
                for (auto* piece : pieces)
                    for (int r = 0; r < piece->rows(); ++r) {
                        rowOfCarEleven |= piece->row(r).vehicle == 11;
                        rowOfCustomerOne |= piece->row(r).customer == 1;
                        for (int c = 0; c < piece->row(r).values.size(); ++c) {
                            const QString v = piece->value(r, c).trimmed();
                            if (!piece->typed(r, c) && v.size() > 1 && shownBefore.contains(v)) columns << Column{piece, r, c, v};
                        }
                    }
                QPointer<QWidget> window = printing;
                store.make();
                settle();
                if (store.unheard && window) {
                    // The clerk prints: the window looks at the stored records again first.
                    folder->clearMsgBoxes();
                    for (int i = 0; i < 10; ++i) folder->answer(tavro::test::ProgramFolder::kEnter);
                    for (QPushButton* b : window->findChildren<QPushButton*>())
                        if ((b->text() == u("印刷実行") || b->text() == u("印刷")) && b->isVisible()) {
                            b->click();
                            break;
                        }
                    settle();
                    folder->clearAnswers();
                }
                if (!window) {
                    failed << what + u(", ") + u(store.name) + u(": the window went");
                    return;
                }
                const QString shown = tavro::test::everythingShown(window, {.hiddenToo = true});
                if (store.said) {
                    if ((QString::fromUtf8(store.said) == u("削除") ? rowOfCustomerOne : rowOfCarEleven) && !shown.contains(u(store.said)))
                        failed << what + u(", ") + u(store.name) + u(": not said in the window");
                    return;
                }
                for (const Column& c : columns) {
                    const QStringList now = c.piece->storedNow(c.row);
                    if (c.col >= now.size() || now[c.col].trimmed() == c.was) continue;
                    ++covered;
                    const QString caption = c.piece->captions().value(c.col);
                    named.insert(subject.window + QChar(u'/') + caption + QChar(u'/') + u(store.name));
                    if (!now[c.col].trimmed().isEmpty() && !shown.contains(now[c.col].trimmed()))
                        failed << what + u(", ") + u(store.name) + u(": ") + caption + u(" shows ") + c.was + u(", stored ") + now[c.col];
                }
            };
            // Over its opener: the run while it is up, then the clerk closes it.
            *awaited = subject.window;
            const auto over = tavro::test::whenModalNamed(subject.window, [&](QWidget* m) {
                run(m);
                folder->answers({tavro::vbYes, tavro::vbYes, tavro::vbYes});
                if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
                else m->close();
            });
            for (const auto& b : tavro::test::commandsOf(w))
                if (tavro::test::commandName(b) == subject.command) {
                    for (int i = 0; i < 10; ++i) folder->answer(tavro::test::ProgramFolder::kEnter);
                    QApplication::setActiveWindow(w->window());
                    b->click();
                    break;
                }
            settle();
            folder->clearAnswers();
            if (!ran) {
                // Beside its opener.
                delete over->timer.data();
                for (QWidget* t : QApplication::allWidgets())
                    if (t->objectName() == subject.window && t->isVisible() && t->isWindow()) {
                        run(t);
                        break;
                    }
            }
            *awaited = QString();
            if (!ran) failed << what + u(": did not open for real");
            if (followsNothing) failed << what + u(": follows nothing of what it was handed");
            folder->answers({tavro::vbYes, tavro::vbYes, tavro::vbYes});
            closeWindows();
            seed();
            if (!ran || followsNothing) break;
        }
    }
    std::cout << subjects.size() << " printing windows opened by their openers; " << named.size()
              << " windows × columns × sources followed (" << covered << " runs of a column)\n";
    for (const QString& n : named) std::cout << "  " << n.toStdString() << "\n";
    EXPECT_GT(covered, 0);
    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
}

// A value a window takes from a record the clerk picked (the name and address of a customer picked,
// copied to the car's user) belongs to that record, not to the one the window shows beside it: a
// store elsewhere of the window's own records leaves it as taken, and a store of the record it
// came from is what it shows. The subjects come from the program: every registered window that
// listens to the change notice, opened on customer 1 and car 11, and each of its commands that
// brings up the customer picker (handing back customer 2) or the vehicle picker (her car 21),
// every other window standing in; the boxes the pick changed are its fills.
TEST_F(FilledFromTyping, AValueTakenFromAPickedRecordFollowsThatRecordNotTheOneShownBesideIt) {
    const char* const herAddress = "東京都渋谷区道玄坂1-1";
    const char* const herNewAddress = "東京都渋谷区道玄坂2-2";
    auto seedHer = [herAddress] {
        g_DB->execute(u("UPDATE 顧客マスター SET 郵便番号 = '150-0043', 住所1 = ? WHERE 顧客コード = 2"), {u(herAddress)});
    };
    QStringList windows;
    for (const QString& name : tavro::registeredWindowNames()) {
        QWidget* w = open(name);
        if (w && listens(w)) windows << name;
        closeWindows();
    }
    const std::map<QString, std::function<void(QWidget*)>> picks = {
        {u("KokyakuWindow"), [](QWidget*) { g_PickCode = 2; }},
        {u("SyaryoWindows"),
         [](QWidget*) {
             g_PickSyaryoID = 21;
             g_PickCode = 2;
         }},
    };
    auto pickedBy = [&picks](const QList<tavro::test::Opened>& opened) {
        return std::any_of(opened.begin(), opened.end(), [&picks](const tavro::test::Opened& o) { return picks.count(o.window) > 0; });
    };
    auto press = [](QWidget* w, const QString& command) {
        for (const auto& c : tavro::test::commandsOf(w))
            if (c->objectName() == command) {
                QApplication::setActiveWindow(w->window());
                c->click();
                settle();
                return true;
            }
        return false;
    };
    int subjects = 0, runs = 0;
    QStringList failed, named;
    for (const QString& name : windows) {
        SCOPED_TRACE(name.toStdString());
        QStringList commands, pickers;
        if (QWidget* w = openOnCarEleven(name))
            for (const auto& b : tavro::test::commandsOf(w)) commands << b->objectName();
        closeWindows();
        // The commands that bring up a picker: pressed in turn (a window closed by one is opened
        // again for the next).
        for (qsizetype i = 0; i < commands.size();) {
            const QPointer<QWidget> w = openOnCarEleven(name);  // a command may close it
            ASSERT_TRUE(w);
            tavro::test::OpeningWatch watch({name}, picks);
            watch.keep(w);
            for (; i < commands.size() && w && w->isVisible(); ++i)
                if (pickedBy(watch.openedBy([&] { press(w, commands[i]); }))) pickers << commands[i];
            folder->clearAnswers();
            closeWindows();
            seed();
        }
        for (const QString& command : pickers) {
            for (int s = 0; s < 2; ++s) {
                seedHer();
                QWidget* w = openOnCarEleven(name);
                ASSERT_TRUE(w);
                const auto before = boxesHeld(w);
                {
                    tavro::test::OpeningWatch watch({name}, picks);
                    watch.keep(w);
                    watch.openedBy([&] { press(w, command); });
                }
                const auto after = boxesHeld(w);
                std::map<QString, QString> taken;
                for (const auto& [p, held] : after)
                    if (const auto was = before.find(p); was != before.end() && was->second != held) taken[p] = held;
                if (taken.empty() || !w->isVisible()) {
                    folder->clearAnswers();
                    closeWindows();
                    seed();
                    break;
                }
                if (s == 0) {
                    ++subjects;
                    QStringList places;
                    for (const auto& [p, held] : taken) places << p;
                    named << name + u("/") + command + u(" → ") + places.join(u(", "));
                }
                ++runs;
                if (s == 0) {
                    // The window's own records stored elsewhere: what the pick brought stays.
                    storeAllOfCarEleven();
                    storeAllOfCustomerOne();
                    const auto now = boxesHeld(w);
                    for (const auto& [p, held] : taken)
                        if (const auto it = now.find(p); it == now.end() || it->second != held)
                            failed << name + u("/") + command + u(": ") + p + u(" picked ") + held + u(", now ") +
                                          (it == now.end() ? u("(gone)") : it->second);
                } else {
                    // The picked customer stored elsewhere: nothing taken from her shows her old address.
                    g_DB->execute(u("UPDATE 顧客マスター SET 住所1 = ? WHERE 顧客コード = 2"), {u(herNewAddress)});
                    settle();
                    for (const auto& [p, held] : boxesHeld(w))
                        if (held == u(herAddress) && taken.count(p))
                            failed << name + u("/") + command + u(": ") + p + u(" still shows the picked customer's address as it was");
                }
                folder->clearAnswers();
                closeWindows();
                seed();
            }
        }
    }
    std::cout << windows.size() << " windows, " << subjects << " picks, " << runs << " runs\n" << named.join(u'\n').toStdString() << "\n";
    EXPECT_GT(subjects, 0);
    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
}

}  // namespace

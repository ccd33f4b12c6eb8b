// A window that opens another over typing the clerk has not stored keeps that typing, or asks
// before giving it up (No the default). The subjects come from the program: every registered
// window is opened as the program shows it (a modal window inside its own showing) and each of
// its commands is pressed with every other registered window standing in; a command that opens
// one is a subject. The window's row says how the clerk leaves typing in it and how that typing
// is seen; each subject's command is pressed over the typing with every question answered No,
// and the typing must still be in the window of that name. A window with a subject and no row
// fails the test, and so does a row no subject reaches.
#include "consoles/frmninihoken.h"
#include "consoles/customerpanel.h"
#include "customers/contractpicker.h"
#include "shell/recordchanges.h"
#include "support/gridclick.h"
#include "support/stubwindows.h"
#include "support/zaikotables.h"
#include "common/entrywidgets.h"
#include "customers/webmap.h"
#include "print/commondialog.h"
#include "print/printer.h"
#include "customers/frmkokyakuedit.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/syaryo.h"
#include "customers/frmjin001.h"
#include "mail/duelist.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "program_start.h"
#include "shell/globals.h"
#include "shell/windowregistry.h"
#include "slips/arari.h"
#include "slips/frmbunrui.h"
#include "slips/frmmentesyohi.h"
#include "slips/frmseibidenpyou.h"
#include "slips/itempicker.h"
#include "slips/nyukin.h"
#include "slips/rowcommands.h"
#include "slips/shopmastereditor.h"
#include "support/gridclick.h"
#include "support/gridcolumns.h"
#include "support/listclick.h"
#include "support/modals.h"
#include "support/openings.h"
#include "support/typing.h"
#include "support/windowboxes.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolBar>
#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QTreeView>
#include <QTreeWidget>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QPointer>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QLabel>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <vector>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
using e2e_test::settle;

QString digitsOf(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c.isDigit()) out += c;
    return out;
}

// Types into a box as the clerk does, and leaves it for the next.
void typeInto(QLineEdit* box, const QString& text) { tavro::test::typeAndLeave(box, text); }

// A master editor's first item, its price typed over in the grid and not stored.
void typeMasterPrice(QWidget* w) {
    auto* m = static_cast<tavro::slips::ShopMasterEditor*>(w);
    ASSERT_TRUE(m->chooseCode(1));
    tavro::Grid* g = m->vsFGrid;
    g->setFocus();
    g->setCurrentIndex(g->cellIndex(1, 3));
    QTest::keyClick(g, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && g->viewport()->isAncestorOf(editor));
    editor->selectAll();
    tavro::test::typeText(editor, u("1500"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
}
bool masterPriceTyped(QWidget* w) { return digitsOf(static_cast<tavro::slips::ShopMasterEditor*>(w)->vsFGrid->textMatrix(1, 3)) == u("1500"); }

using tavro::test::typeCell;

// Whether a grid shows the text in a column of one of its rows (rows may have moved).
bool gridHolds(const tavro::Grid* g, int c, const QString& text, bool digits = false) {
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        if ((digits ? digitsOf(g->textMatrix(r, c)) : g->textMatrix(r, c)) == text) return true;
    return false;
}

// A click on a tree's node, as the clerk clicks it.
void clickNode(QTreeWidget* tree, const std::function<bool(QTreeWidgetItem*)>& which) {
    QTreeWidgetItem* node = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !node; ++it)
        if (which(*it)) node = *it;
    ASSERT_TRUE(node) << "no such node";
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    settle();
}
std::function<bool(QTreeWidgetItem*)> keyed(int role, const QString& key, bool prefix = false) {
    return [role, key, prefix](QTreeWidgetItem* n) {
        const QString k = n->data(0, role).toString();
        return prefix ? k.startsWith(key) : k == key;
    };
}

// A window with commands that open others: what the clerk does first (a customer and its car
// picked, the pickers handing back customer 1 and its car 5 while this runs), how the clerk leaves
// typing in it, and whether it is still there; or, for a window that holds no typing, why.
struct Row {
    const char* window;
    std::function<void(QWidget*)> type;
    std::function<bool(QWidget*)> typed;
    const char* why = "";
    std::function<void(QWidget*)> prepare = nullptr;
};

// The console's customer and car, picked.
template <class Console>
void pickCustomerAndCar(QWidget* w) {
    static_cast<Console*>(w)->Command2->click();  // 顧客参照
    static_cast<Console*>(w)->Command1->click();  // 登録車検索
    settle();
}

const Row kRows[] = {
    {"frm整備顧客", [](QWidget* w) { typeInto(static_cast<frm整備顧客*>(w)->customer->TEL1, u("0398765432")); },
     [](QWidget* w) { return digitsOf(static_cast<frm整備顧客*>(w)->customer->TEL1->text()) == u("0398765432"); }, "",
     pickCustomerAndCar<frm整備顧客>},
    {"frm任意保険顧客", [](QWidget* w) { typeInto(static_cast<frm任意保険顧客*>(w)->customer->TEL1, u("0398765432")); },
     [](QWidget* w) { return digitsOf(static_cast<frm任意保険顧客*>(w)->customer->TEL1->text()) == u("0398765432"); }, "",
     pickCustomerAndCar<frm任意保険顧客>},
    {"Syaryo", [](QWidget* w) { typeInto(static_cast<Syaryo*>(w)->line(u("txt走行距離")), u("45000")); },
     [](QWidget* w) { return digitsOf(static_cast<Syaryo*>(w)->line(u("txt走行距離"))->text()) == u("45000"); }},
    {"frm整備伝票", [](QWidget* w) { typeInto(static_cast<frm整備伝票*>(w)->Soukou, u("31000")); },
     [](QWidget* w) { return static_cast<frm整備伝票*>(w)->Soukou->value() == 31000; }, "",
     [](QWidget* w) {
         auto* e = static_cast<frm整備伝票*>(w);
         typeInto(e->KokyakuCode, u("1"));
         e->Command16->click();  // the car's 検索
         settle();
     }},
    {"frm工賃参照", typeMasterPrice, masterPriceTyped},
    {"frm部品参照", typeMasterPrice, masterPriceTyped},
    // The customer list keeps what is typed into its search boxes.
    {"frmJin001", [](QWidget* w) { typeInto(static_cast<frmJin001*>(w)->txt氏名1, u("山田")); },
     [](QWidget* w) { return static_cast<frmJin001*>(w)->txt氏名1->text() == u("山田"); }},
    {"Toiawase", {}, {}, "a balance shown for a customer: nothing is typed into it"},
};

const Row* rowFor(const QString& window) {
    for (const Row& r : kRows)
        if (u(r.window) == window) return &r;
    return nullptr;
}

struct Subject {
    QString window, command, opened;
    QString named() const { return window + u'/' + command + QStringLiteral(" → ") + opened; }
};

class TypingKept : public e2e_test::ProgramStarted {
protected:
    void fill() override {
        ASSERT_NO_FATAL_FAILURE(e2e_test::fillSmallShop(folder->db()));
        ASSERT_NO_FATAL_FAILURE(tavro::test::writeOpenersHandOffs(*folder));
    }
    void TearDown() override {
        closeAll();
        ProgramStarted::TearDown();
    }

    // Works in the window of a name shown as the program shows it: a working screen in the main
    // window, a master editor inside its own showing over the main window (the showing runs on to
    // what its commands open), any other over the main window. The window is closed afterwards.
    // False when it did not open.
    bool inWindow(const QString& name, const std::function<void(QWidget*)>& work, tavro::test::OpeningWatch* watch = nullptr) {
        const tavro::WindowEntry* e = tavro::findWindow(name);
        if (!e || !e->instance) return false;
        if (name == u("frm工賃参照")) frm工賃参照::inputs = {};
        if (name == u("frm部品参照")) frm部品参照::inputs = {};
        if (e->mdiChild) {
            frame->showWindow(name, false);
            settle();
            QWidget* w = e->instance();
            if (!w) return false;
            work(w);
            closeAll();
            return true;
        }
        if (name != u("frm工賃参照") && name != u("frm部品参照")) {
            {
                tavro::test::OpenedWindow opened(*folder, frame, name,
                                                 {.closeHelpers = false, .made = [watch](QWidget* w) {
                                                      if (watch) watch->keep(w);
                                                  }});
                if (!opened.get()) return false;
                work(opened.get());
            }
            closeAll();
            return true;
        }
        QPointer<QWidget> w = e->instance();
        if (!w) return false;
        if (!w->parentWidget()) w->setParent(frame, w->windowFlags() | Qt::Window);
        if (auto* master = dynamic_cast<tavro::slips::ShopMasterEditor*>(w.data())) {
            // Once the window is there in its showing: the work, then 戻る unless the work ended
            // the showing. The watch leaves it open while it comes up.
            if (watch) watch->keep(w);
            auto inside = tavro::test::watchModals([w](QWidget* m) { return m == w; }, [&](QWidget*) {
                work(w);
                if (w && w->isVisible()) static_cast<tavro::slips::ShopMasterEditor*>(w.data())->Command2->click();
            });
            tavro::showModal(master, frame);
            delete inside->timer.data();
        } else {
            w->show();
            QApplication::setActiveWindow(w);
            settle();
            work(w);
        }
        closeAll();
        return true;
    }
    void closeAll() {
        folder->answers({tavro::vbYes, tavro::vbYes, tavro::vbYes});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != frame && w->isVisible()) w->close();
        tavro::unloadAllForms();
        settle();
        folder->clearAnswers();
        folder->clearMsgBoxes();
    }
    // The window of that name the clerk sees now.
    static QWidget* shownWindow(const QString& name) {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible() && (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())))
                return w;
        return nullptr;
    }
    static QAbstractButton* command(QWidget* w, const QString& named) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (tavro::test::commandName(b) == named && b->isVisible() && b->isEnabled()) return b;
        return nullptr;
    }

    // Every command of every registered window that opens another registered window.
    std::vector<Subject> openings() {
        std::vector<std::pair<QString, QStringList>> commands;
        tavro::test::forEachRegisteredWindow(*folder, frame, [&](const QString& name, QWidget* w) {
            QStringList c;
            for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(w)) c << tavro::test::commandName(b);
            commands.push_back({name, c});
        });
        std::vector<Subject> out;
        for (const auto& [name, list] : commands)
            for (const QString& named : list) {
                const Row* row = rowFor(name);
                tavro::test::OpeningWatch watch({name}, picks());
                // What the command opens, also once the window's own showing has ended on it.
                const QList<tavro::test::Opened> opened = watch.openedBy([&] {
                    inWindow(name, [&](QWidget* w) {
                        watch.keep(w);
                        prepare(row, w);
                        QPointer<QAbstractButton> b = command(w, named);
                        watch.openedBy([] {});  // what opened before is not the command's
                        if (!b) return;         // shown only after another command
                        for (int i = 0; i < 20; ++i) folder->answer(tavro::vbNo);
                        b->click();
                    }, &watch);
                });
                for (const tavro::test::Opened& o : opened)
                    if (o.registered && o.window != name) out.push_back({name, named, o.window});
            }
        return out;
    }

    // The pickers stand in as handing back customer 1 and its car 5 while a row's preparation
    // runs, and nothing otherwise (a picker closed without a pick).
    std::map<QString, std::function<void(QWidget*)>> picks() {
        return {{u("KokyakuWindow"), [this](QWidget*) { g_PickCode = preparing ? 1 : 0; }},
                {u("SyaryoWindows"), [this](QWidget*) {
                     g_PickCode = preparing ? 1 : 0;
                     g_PickSyaryoID = preparing ? 5 : 0;
                 }}};
    }
    void prepare(const Row* row, QWidget* w) {
        if (!row || !row->prepare) return;
        preparing = true;
        row->prepare(w);
        preparing = false;
        folder->clearMsgBoxes();
    }
    bool preparing = false;
};

TEST_F(TypingKept, AWindowThatOpensAnotherKeepsTheTypingOrAsks) {
    const std::vector<Subject> subjects = openings();
    QStringList found;
    for (const Subject& s : subjects) found << s.named();
    RecordProperty("subjects", found.join(QStringLiteral("; ")).toStdString());
    ASSERT_FALSE(subjects.empty());

    std::set<const Row*> used;
    for (const Subject& s : subjects) {
        SCOPED_TRACE(s.named().toStdString());
        const Row* row = rowFor(s.window);
        if (!row) {
            ADD_FAILURE() << "a window that opens another without a row: " << s.window.toStdString();
            continue;
        }
        used.insert(row);
        if (!row->type) continue;  // holds no typing
        tavro::test::OpeningWatch watch({s.window}, picks());
        bool pressed = false;
        ASSERT_TRUE(inWindow(s.window, [&](QWidget* w) {
            watch.keep(w);
            prepare(row, w);
            row->type(w);
            ASSERT_TRUE(row->typed(w)) << "not typed";
            QAbstractButton* b = command(w, s.command);
            ASSERT_TRUE(b) << "the command is gone after the typing";
            folder->clearMsgBoxes();
            for (int i = 0; i < 20; ++i) folder->answer(tavro::vbNo);
            watch.openedBy([&] { b->click(); });
            settle();
            pressed = true;
            // A question that gives the typing up has No as its default.
            for (const tavro::MsgBoxCall& c : folder->msgBoxes())
                if ((c.buttons & 0xF) == tavro::vbYesNo && c.prompt.contains(u("入力を破棄")))
                    EXPECT_EQ(c.buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2) << c.prompt.toStdString();
            QWidget* now = shownWindow(s.window);
            EXPECT_TRUE(now && row->typed(now)) << "the typing is gone; said: " << folder->prompts().join(u'|').toStdString();
            folder->clearAnswers();
        }, &watch));
        EXPECT_TRUE(pressed);
    }
    for (const Row& r : kRows) EXPECT_TRUE(used.count(&r)) << "a row no subject reaches: " << r.window;
}

// ---- A window that reloads its own record ----
//
// A window with a list of its own records inside it (its customers, its classifications, the
// letters of its index) shows another record in its place when the clerk picks one; 戻る closes
// it, 登録 stores it and empties it for the next. Typing not stored is kept over all of these or
// asked for, No keeping it and the record shown. The subjects come from the program: every
// registered window is opened and the lists inside it collected (a list or tree view the clerk
// can pick in; a list box of records is named by the window's row, since a list box of values
// looks the same from outside); a window with a list, or with a row, is a subject, and so is each
// of its lists and commands. Over the row's typing, with every question answered No, the clerk
// picks another entry in the list or presses the command: the typing must still be in the window,
// or be stored and come back when the clerk picks its record again with the mouse (with no
// window active, as a message box closed with no window manager leaves it). A window with a list
// and no row fails, and so does a list its row does not pick in.

struct OwnRow {
    const char* window;
    const char* variant;  // what the clerk did first
    std::function<void(QWidget*)> prepare;
    std::function<void(QWidget*)> type;
    std::function<bool(QWidget*)> typed;  // the typing is in the window (and the record it was typed for shown)
    std::function<bool(tavro::Database&)> stored;  // the typing is stored (null: this window stores nothing)
    std::map<QString, std::function<void(QWidget*)>> picks;  // each list: the clerk picks another entry in it
    std::function<void(QWidget*)> repick;  // the clerk picks the stored record again (null: it stays shown)
    QStringList edits = {};                // commands that edit the typed rows themselves
    const char* why = "";                  // a window with a list that holds no typing: why
};

const QStringList kRowEdits = {u("削除"), u("切り取り"), u("貼りつけ")};

Nyukin* nyukin(QWidget* w) { return static_cast<Nyukin*>(w); }
tavro::slips::ShopMasterEditor* master(QWidget* w) { return static_cast<tavro::slips::ShopMasterEditor*>(w); }
tavro::slips::ItemPicker* picker(QWidget* w) { return static_cast<tavro::slips::ItemPicker*>(w); }

// The payment window: customer 1 picked, a payment typed on its first row.
void typePayment(QWidget* w) {
    Nyukin* n = nyukin(w);
    typeInto(n->Ddate[0], u("20260501"));
    ASSERT_NO_FATAL_FAILURE(tavro::test::pickFromList(n->Kubun[0], u("現金")));
    typeInto(n->Kin[0], u("1234"));
}
bool paymentTyped(QWidget* w) {
    if (nyukin(w)->customer() != 1) return false;
    for (const auto& e : nyukin(w)->list().entries())
        if (e.value(2).toLongLong() == 1234) return true;
    return false;
}

// A master editor: an item typed (a row added, its name and price) under the classification chosen.
template <int Kind>
bool masterItemStored(tavro::Database& db) {
    namespace sm = tavro::shopmaster;
    for (qint32 code : {1, 2})
        for (const sm::Item& item : sm::readItems(db, sm::Kind(Kind), code))
            if (item.price.toLongLong() == 1500) return true;
    return false;
}
void typeMasterItem(QWidget* w) {
    master(w)->Command7[5]->click();  // 追加
    settle();
    tavro::Grid* g = master(w)->vsFGrid;
    const int r = g->rows() - 1;
    ASSERT_NO_FATAL_FAILURE(typeCell(g, r, 2, u("洗車")));
    ASSERT_NO_FATAL_FAILURE(typeCell(g, r, 3, u("1500")));
}
bool masterItemTyped(QWidget* w) { return gridHolds(master(w)->vsFGrid, 3, u("1500"), true); }

template <int Kind>
OwnRow masterRow(const char* window, const char* list, const char* first, const char* other, bool chosen) {
    const QString listName = u(list), firstName = u(first), otherName = u(other);
    OwnRow row{window, chosen ? "under a classification" : "no classification chosen"};
    if (chosen)
        row.prepare = [firstName](QWidget* w) { tavro::test::clickItem(master(w)->l_Bunrui, firstName); };
    row.type = typeMasterItem;
    row.typed = chosen ? std::function<bool(QWidget*)>([](QWidget* w) { return masterItemTyped(w) && master(w)->chosenCode() == 1; })
                       : std::function<bool(QWidget*)>(masterItemTyped);
    row.stored = masterItemStored<Kind>;
    row.picks = {{listName, [otherName](QWidget* w) { tavro::test::clickItem(master(w)->l_Bunrui, otherName); }}};
    row.edits = kRowEdits;
    return row;
}

// An item picker: a price typed over an item found under え.
template <int PriceColumn>
OwnRow pickerRow(const char* window) {
    OwnRow row{window, "a price typed over an item found"};
    row.prepare = [](QWidget* w) { clickNode(picker(w)->tvTreeView, keyed(Qt::UserRole, u("ｴ"))); };
    row.type = [](QWidget* w) { typeCell(picker(w)->resultGrid, 1, PriceColumn, u("4321")); };
    row.typed = [](QWidget* w) { return gridHolds(picker(w)->resultGrid, PriceColumn, u("4321"), true); };
    row.picks = {{u("tvTreeView"), [](QWidget* w) { clickNode(picker(w)->tvTreeView, keyed(Qt::UserRole, u("ｵ"))); }}};
    return row;
}

std::vector<OwnRow> ownRows() {
    std::vector<OwnRow> rows;
    OwnRow payments{"Nyukin", "a payment typed for a customer picked"};
    payments.prepare = [](QWidget* w) { tavro::test::pickFromList(nyukin(w)->kokyaku, u("山田太郎")); };
    payments.type = typePayment;
    payments.typed = paymentTyped;
    payments.stored = [](tavro::Database& db) {
        return db.scalar(u("SELECT COUNT(*) FROM 入金マスター WHERE 顧客コード = 1 AND 入金額 = 1234")).toInt() == 1;
    };
    payments.picks = {{u("kokyaku"), [](QWidget* w) { tavro::test::pickFromList(nyukin(w)->kokyaku, u("鈴木一郎")); }}};
    payments.repick = [](QWidget* w) { tavro::test::pickFromList(nyukin(w)->kokyaku, u("山田太郎")); };
    rows.push_back(payments);

    for (const bool chosen : {true, false}) {
        rows.push_back(masterRow<int(tavro::shopmaster::Kind::Labour)>("frm工賃参照", "l_KotinBunrui", "車検", "点検", chosen));
        rows.push_back(masterRow<int(tavro::shopmaster::Kind::Parts)>("frm部品参照", "l_BuhinBunrui", "油脂", "電装", chosen));
    }
    rows.push_back(pickerRow<4>("frm工賃項目編集"));
    rows.push_back(pickerRow<4>("frm部品項目編集"));

    OwnRow classes{"frmBunrui", "a classification added"};
    classes.type = [](QWidget* w) {
        auto* b = static_cast<frmBunrui*>(w);
        b->Command7[5]->click();  // 追加
        settle();
        typeCell(b->vsFGrid, b->vsFGrid->rows() - 1, 1, u("タイヤ"));
    };
    classes.typed = [](QWidget* w) { return gridHolds(static_cast<frmBunrui*>(w)->vsFGrid, 1, u("タイヤ")); };
    classes.stored = [](tavro::Database& db) {
        for (const auto& c : tavro::shopmaster::readClassifications(db, tavro::shopmaster::Kind::Parts))
            if (c.name == u("タイヤ")) return true;
        return false;
    };
    classes.edits = kRowEdits;
    rows.push_back(classes);

    OwnRow fees{"frmメンテ諸費", "an amount typed over the first fee"};
    fees.type = [](QWidget* w) { typeCell(static_cast<frmメンテ諸費*>(w)->vsFGrid[0], 1, 1, u("17000")); };
    fees.typed = [](QWidget* w) { return gridHolds(static_cast<frmメンテ諸費*>(w)->vsFGrid[0], 1, u("17000")); };
    fees.stored = [](tavro::Database&) {
        QFile f(tavro::appFile(QString::fromLatin1(tavro::files::FeeLists[0])));
        return f.open(QIODevice::ReadOnly) && f.readAll().startsWith("\"17000\"");
    };
    fees.edits = kRowEdits;
    rows.push_back(fees);

    OwnRow card{"frm顧客編集", "a card typed for a customer clicked"};
    card.prepare = [](QWidget* w) { clickNode(static_cast<frm顧客編集*>(w)->tvTreeView, keyed(frm顧客編集::KeyRole, u("M1_"), true)); };
    card.type = [](QWidget* w) { typeInto(static_cast<frm顧客編集*>(w)->Text2[0], u("山田一郎")); };
    card.typed = [](QWidget* w) {
        auto* c = static_cast<frm顧客編集*>(w);
        return c->Text2[0]->text() == u("山田一郎") && c->selectedCode() == 1;
    };
    card.stored = [](tavro::Database& db) {
        return db.scalar(u("SELECT COUNT(*) FROM D_取引先 WHERE ID = 1 AND 代表名 = ?"), {u("山田一郎")}).toInt() == 1;
    };
    card.picks = {{u("tvTreeView"), [](QWidget* w) {
                       clickNode(static_cast<frm顧客編集*>(w)->tvTreeView, keyed(frm顧客編集::KeyRole, u("M2_"), true));
                   }}};
    card.repick = [](QWidget* w) { clickNode(static_cast<frm顧客編集*>(w)->tvTreeView, keyed(frm顧客編集::KeyRole, u("M1_"), true)); };
    rows.push_back(card);

    rows.push_back({"frmNumber", "", {}, {}, {}, {}, {}, {}, {},
                    "a plate-number picker: its lists and keys build the number in its own boxes; 終了 hands it on, ｷｬﾝｾﾙ gives it up by name"});
    rows.push_back({"frmYUBIN", "", {}, {}, {}, {}, {}, {}, {}, "a postal-code picker: a pick is the clerk's answer, nothing is typed for a record"});
    rows.push_back({"frm顧客見積項目参照", "", {}, {}, {}, {}, {}, {}, {},
                    "its lines are locked: nothing is typed into it, the ticks choose what is handed on"});
    return rows;
}

// The lists of a window the clerk can pick in: list and tree views (not a grid, a header or a list
// box's own list), by name.
QStringList listsIn(QWidget* w) {
    QStringList out;
    for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
        if (!qobject_cast<QListView*>(v) && !qobject_cast<QTreeView*>(v)) continue;
        if (!v->isEnabled() || !v->isVisibleTo(w)) continue;
        bool inBox = false;
        for (QWidget* p = v->parentWidget(); p && !inBox; p = p->parentWidget()) inBox = qobject_cast<QComboBox*>(p);
        if (!inBox) out << v->objectName();
    }
    return out;
}

class TypingKeptInTheWindow : public TypingKept {
protected:
    void fill() override {
        TypingKept::fill();
        // A second record in each list a window picks from: a customer and a classification.
        folder->db().execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名) VALUES (2, ?, ?)"),
                             {u("鈴木一郎"), u("ｽｽﾞｷｲﾁﾛｳ")});
        ASSERT_NO_FATAL_FAILURE(reseed());
        QFile fees(folder->file(QString::fromLatin1(tavro::files::FeeLists[0])));
        ASSERT_TRUE(fees.open(QIODevice::ReadOnly));
        m_fees = fees.readAll();
    }
    // What a subject may have stored, as it was before: payments, classifications and their
    // items, cards, the first fee list.
    void reseed() {
        tavro::Database& db = folder->db();
        namespace sm = tavro::shopmaster;
        QString error;
        db.execute(u("DELETE FROM 入金マスター"));
        db.execute(u("DELETE FROM D_取引先"));
        ASSERT_TRUE(sm::rewriteClassifications(db, sm::Kind::Labour, {{1, u("車検")}, {2, u("点検")}}, &error));
        ASSERT_TRUE(sm::rewriteClassifications(db, sm::Kind::Parts, {{1, u("油脂")}, {2, u("電装")}}, &error));
        sm::rewriteItems(db, sm::Kind::Labour, 1, {{u("車検整備"), u("20000"), u("外税")}});
        sm::rewriteItems(db, sm::Kind::Labour, 2, {});
        sm::rewriteItems(db, sm::Kind::Parts, 1, {{u("エンジンオイル"), u("1200"), u("外税")}});
        sm::rewriteItems(db, sm::Kind::Parts, 2, {});
        if (!m_fees.isEmpty()) {
            QFile fees(folder->file(QString::fromLatin1(tavro::files::FeeLists[0])));
            ASSERT_TRUE(fees.open(QIODevice::WriteOnly | QIODevice::Truncate));
            fees.write(m_fees);
        }
    }
    QByteArray m_fees;

    // Works in a fresh window of that name, opened as OpenedWindow opens it, every other registered
    // window standing in while the work runs (the watch knows the window before any event runs, so
    // it never takes the window for one that opened over it); closed afterwards.
    void inOwnWindow(const QString& name, const std::function<void(QWidget*)>& work) {
        {
            tavro::test::OpenedWindow opened(*folder, frame, name, {.closeHelpers = false});
            ASSERT_TRUE(opened.get()) << "the window did not open";
            tavro::test::OpeningWatch watch({name}, picks());
            watch.keep(opened.get());
            work(opened.get());
        }
        closeAll();
    }
};

TEST_F(TypingKeptInTheWindow, AWindowThatReloadsItsOwnRecordKeepsTheTypingOrAsks) {
    const std::vector<OwnRow> rows = ownRows();
    auto rowsOf = [&rows](const QString& window) {
        std::vector<const OwnRow*> out;
        for (const OwnRow& r : rows)
            if (u(r.window) == window) out.push_back(&r);
        return out;
    };
    // The windows with lists, from the program.
    std::map<QString, QStringList> lists;
    tavro::test::forEachRegisteredWindow(*folder, frame, [&](const QString& name, QWidget* w) {
        if (const QStringList found = listsIn(w); !found.isEmpty()) lists[name] = found;
    });
    closeAll();
    for (const auto& [name, found] : lists)
        if (rowsOf(name).empty()) ADD_FAILURE() << "a window with a list inside it and no row: " << name.toStdString();

    for (const OwnRow& row : rows) {
        SCOPED_TRACE(std::string(row.window) + " / " + row.variant);
        if (!row.type) {
            EXPECT_TRUE(lists.count(u(row.window))) << "a row for a window with no list: " << row.why;
            continue;
        }
        // The subjects: the window's lists and its commands.
        QStringList commands, found;
        inOwnWindow(u(row.window), [&](QWidget* w) {
            found = listsIn(w);
            for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(w)) commands << tavro::test::commandName(b);
        });
        for (const auto& [list, pick] : row.picks) found.removeAll(list);
        EXPECT_TRUE(found.isEmpty()) << "lists the row does not pick in: " << found.join(u' ').toStdString();

        struct Subject {
            QString name;
            std::function<void(QWidget*)> act;
        };
        std::vector<Subject> subjects;
        for (const auto& [list, pick] : row.picks) subjects.push_back({u("a pick in ") + list, pick});
        for (const QString& named : commands) {
            if (std::any_of(row.edits.begin(), row.edits.end(), [&](const QString& e) { return named.startsWith(e + u' '); }))
                continue;
            subjects.push_back({named, [named](QWidget* w) {
                                    QAbstractButton* b = command(w, named);
                                    ASSERT_TRUE(b) << "the command is gone after the typing";
                                    b->click();
                                }});
        }
        for (const Subject& subject : subjects) {
            SCOPED_TRACE(subject.name.toStdString());
            ASSERT_NO_FATAL_FAILURE(reseed());
            inOwnWindow(u(row.window), [&](QWidget* w) {
                if (row.prepare) ASSERT_NO_FATAL_FAILURE(row.prepare(w));
                ASSERT_NO_FATAL_FAILURE(row.type(w));
                ASSERT_TRUE(row.typed(w)) << "not typed";
                folder->clearMsgBoxes();
                for (int i = 0; i < 20; ++i) folder->answer(tavro::vbNo);
                ASSERT_NO_FATAL_FAILURE(subject.act(w));
                settle();
                for (const tavro::MsgBoxCall& c : folder->msgBoxes())
                    if ((c.buttons & 0xF) == tavro::vbYesNo && c.prompt.contains(u("入力を破棄")))
                        EXPECT_EQ(c.buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2) << c.prompt.toStdString();
                const QString said = folder->prompts().join(u'|');
                folder->clearAnswers();
                QWidget* now = shownWindow(u(row.window));
                if (now && row.typed(now)) return;  // kept
                ASSERT_TRUE(row.stored && row.stored(folder->db())) << "the typing is gone; said: " << said.toStdString();
                if (!now || !row.repick) return;  // stored, and the window shows it or has closed
                // Stored: picked again with the mouse, with no window active, its record shows it.
                QApplication::setActiveWindow(nullptr);
                ASSERT_NO_FATAL_FAILURE(row.repick(now));
                settle();
                EXPECT_TRUE(row.typed(now)) << "stored, but its record picked again does not show it";
            });
        }
    }
}

}  // namespace

// ---- Every way out of every window ----
//
// Typing not stored is given up only after a question whose default keeps it, by every way a
// window can replace or close what it shows. The subjects come from the program: every
// registered window is opened as the program opens it (a working screen in the frame, any other
// over it, on the hand-off files its opener writes: a window that says something as it opens
// fails), and from it are collected the boxes the
// program follows as the clerk's (platform/typedboxes), one of each kind (a text, number, amount,
// date, code, postal-code and telephone box, a list box, a choice in a fixed list, a check box, an
// option, a text area), a cell of each grid and a tick in each list of ticks, and its ways out:
// each command, the function keys, Esc, its close box, a double click in each list it shows (also
// in one a command brings up), and, where the clerk can reach the toolbar (a working screen, a
// window shown beside one), every key of the toolbar that does not bring this very window
// forward. The pickers hand back customer 1 and its car 5.
//
// Each kind is typed and left by Tab (a grid's cell by Enter), then each way is taken with every
// question answered by Enter: a question that gives the typing up has No as its default, and the
// typing is still in the window, or stored (a file of the program folder written). A way that
// asked is taken again over the same typing answered Yes (the typing is gone), and over nothing
// typed (no such question). A window with boxes and no row fails, and so does a row for a window
// without boxes. A row may excuse a window whose boxes hold nothing a way out could lose, but not
// one whose typing the program itself keeps as the clerk's work: asked for again as its opener
// asks for it, such a window comes back as it stands over the typing, where over nothing typed it
// is made afresh; an excuse for it fails.

constexpr int kWayParts = 10;  // the table runs in parts, each over every tenth window

// The dialogs of the printing layer, cancelled.
class NoDialogs : public tavro::PrintDialogs {
public:
    bool printerSetup(QPrinter&, int, QWidget*) override { return false; }
    bool chooseFont(QFont&, int, QWidget*) override { return false; }
};

struct WayRow {
    const char* window;
    const char* why = "";       // a window whose boxes hold nothing a way out could lose: why
    // Boxes that choose what is listed, searched or handed on, or that follow another box, by name
    // ("name*": every name so begun; a tick column: "list/caption").
    QStringList leftOut = {};
    std::function<void(QWidget*)> prepare = nullptr;  // what the clerk does before typing
};

// A layout window's items, shown by 書式設定 where they are hidden at first.
void showLayoutItems(QWidget* w) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text() == u("書式設定") && b->isVisible()) b->click();
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (auto* g = tabs->widget(i)->findChild<tavro::Grid*>(u("vsFGrid")); g && g->editable()) tabs->setCurrentIndex(i);
    settle();
}

// Commands that edit the rows of a grid the clerk types in (the row typed included): not ways out.
const QStringList kRowCommands = {u("挿入"), u("追加"), u("削除"), u("切り取り"), u("貼りつけ"), u("行の挿入"), u("行の削除")};
// Commands that give the typing up by their name: the clerk's answer already.
const QStringList kByName = {u("中止"), u("ｷｬﾝｾﾙ"), u("キャンセル")};

const WayRow kWayRows[] = {
    {"frm整備顧客"},
    {"frm任意保険顧客", "", {}, [](QWidget*) {
         // A contract of customer 1's car 5, for the contract list (F4) to show.
         g_DB->execute(u("INSERT OR IGNORE INTO D_任意保険 (ID, 顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 変更) "
                         "VALUES (9001, 1, 5, 1, 1, 1, 0, 'P-1', 0)"));
     }},
    {"Syaryo"},
    {"frm整備伝票"},
    {"frm顧客のみ"},
    {"Kokyaku", "", {u("KokyakuCode")}},
    // The closing and payment days are boxes of the card no column keeps.
    {"frm顧客編集", "", {u("Text2_10"), u("Text2_11")}, [](QWidget* w) {
         clickNode(static_cast<frm顧客編集*>(w)->tvTreeView, keyed(frm顧客編集::KeyRole, u("M1_"), true));
     }},
    {"Nyukin", "", {u("kokyaku")}, [](QWidget* w) { tavro::test::pickFromList(nyukin(w)->kokyaku, u("山田太郎")); }},
    // The 転記 ticks choose the items a transfer hands on, and the insert options where it puts
    // them: no command stores them.
    {"frm工賃参照", "", {u("vsFGrid/転記")}, [](QWidget* w) { tavro::test::clickItem(master(w)->l_Bunrui, u("車検")); }},
    {"frm部品参照", "", {u("vsFGrid/転記")}, [](QWidget* w) { tavro::test::clickItem(master(w)->l_Bunrui, u("油脂")); }},
    {"frm工賃項目編集", "", {u("vsF/転記"), u("Option1_0"), u("Option1_1")},
     [](QWidget* w) { clickNode(picker(w)->tvTreeView, keyed(Qt::UserRole, u("ｴ"))); }},
    {"frm部品項目編集", "", {u("vsFGrid/転記"), u("Option1_0"), u("Option1_1")},
     [](QWidget* w) { clickNode(picker(w)->tvTreeView, keyed(Qt::UserRole, u("ｴ"))); }},
    {"frmBunrui"},
    {"KotinBunrui"},
    {"BuhinBunrui"},
    {"frmメンテ諸費"},
    {"OilKeep", "", {u("Kokyaku")}},
    {"frmUser"},
    {"Jiten"},
    {"frm保険IN"},
    {"frmPrnA4SET", "", {}, showLayoutItems},
    {"frmPrnHAGAKI裏", "", {}, showLayoutItems},
    {"frmPrnJIBAI", "", {}, showLayoutItems},
    {"frm軽車検", "", {}, showLayoutItems},
    // Its fixed print layout's items (PrnGrid) shape one printing: no command stores them.
    {"frm軽車検申請管理", "", {u("PrnGrid")}, showLayoutItems},
    {"frm自賠責一覧"},
    {"frmメンテ保険会社"},
    {"frm粗利計算", "", {u("SDate"), u("EDate")}, [](QWidget* w) {
         // An invoiced slip of the day: its costs are typed over.
         g_DB->execute(u("INSERT OR IGNORE INTO 請求合計マスター (伝票番号, 日付, 顧客コード, 車両コード, 工賃計, 原価工賃, 伝票区分) "
                         "VALUES (9001, 20260401, 1, 5, 10000, 4000, 2)"));
         static_cast<frm粗利計算*>(w)->Command1->click();
     }},
    {"PrintAll"},
    {"frmJin001", "the customer list: its boxes search, nothing typed there is stored"},
    {"KokyakuWindow", "a customer picker: its boxes search"},
    {"SyaryoWindows", "a vehicle picker: its boxes search"},
    {"frmYUBIN", "a postal-code picker: its boxes search"},
    {"frmNumber", "a plate-number picker: it builds the number in its own boxes; 終了 hands it on, ｷｬﾝｾﾙ gives it up by name"},
    {"frm見積参照", "a contract picker: its boxes search"},
    {"frm顧客見積項目参照", "its lines are locked: the ticks choose what is handed on"},
    // The due lists: the names typed into their rows are the clerk's (the period boxes choose
    // what is listed); a period with car 5 due, or with a contract of it ending.
    {"frm車検該当一覧", "", {u("ImFDay"), u("ImTDay")}, [](QWidget* w) {
         auto* due = static_cast<tavro::mail::DueList*>(w);
         due->ImFDay->setValue(20260401);
         due->ImTDay->setValue(20260430);
         due->Command5->click();
     }},
    {"frm任意保険該当一覧", "", {u("ImFDay"), u("ImTDay")}, [](QWidget* w) {
         g_DB->execute(u("INSERT OR IGNORE INTO D_任意保険 (ID, 顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 保険期間T, 変更) "
                         "VALUES (9002, 1, 5, 1, 1, 1, 0, 'P-2', '20260601', 0)"));
         static_cast<tavro::mail::DueList*>(w)->Command5->click();
     }},
    {"SyakenItiran", "a due list: its boxes choose the period listed"},
    {"frm請求合計一覧", "a slip list: its boxes choose what is listed"},
    {"frm明細一覧", "a work history: its boxes choose what is listed"},
    {"Toiawase", "a balance: its boxes choose the period shown"},
    {"frm一覧請求", "a ledger: its boxes choose the period shown"},
    {"frm一覧", "a ledger: its boxes choose the period shown"},
    // The printers of the addressees handed to them: the honorific, the paper, the margins, the
    // sender, the ticks of the list are the clerk's until printed.
    // An item's check follows its text box: entering the box clears it, leaving it with a text
    // sets it again.
    {"FHAGAKI", "", {u("CHKPRN*")}},
    {"FTACK"},
    {"frmPrnHAGAKI"},
    {"frmPrnSet"},
    {"InjiWIndow", "a slip's print choice: its boxes set the print"},
    {"frm軽印刷選択", "a print choice: its boxes set the print"},
    {"frmサポート", "the support information: nothing typed there is stored"},
};

const WayRow* wayRowFor(const QString& window) {
    for (const WayRow& r : kWayRows)
        if (u(r.window) == window) return &r;
    return nullptr;
}

// A box's place in its window: the names of it and its parents up to the window; one without a
// name by its class and its place among its parent's children of that class ("QComboBox#1").
QString pathOf(const QWidget* box) {
    QStringList names;
    for (const QWidget* w = box; w && !w->isWindow(); w = w->parentWidget()) {
        QString name = w->objectName();
        if (name.isEmpty() && w->parentWidget()) {
            const QString cls = QString::fromLatin1(w->metaObject()->className());
            int place = 0;
            for (const QObject* sibling : w->parentWidget()->children()) {
                if (sibling == w) break;
                if (sibling->isWidgetType() && QString::fromLatin1(sibling->metaObject()->className()) == cls) ++place;
            }
            name = cls + u'#' + QString::number(place);
        }
        names.prepend(name);
    }
    return names.join(u'/');
}

// One kind of typing in a window: the box or grid cell, and what is typed into it.
struct Typing {
    QString kind;
    QString boxName;  // the box or the grid, by its place, found again in a window opened afresh
    int row = -1, col = -1;
    QStringList texts;
    bool tick = false;  // the tick of a row in a list of ticks
};

// The ticks of a list's column, in row order.
QString ticksIn(QAbstractItemView* v, int col) {
    QString out;
    auto* g = qobject_cast<tavro::Grid*>(v);
    for (int r = tavro::test::firstDataRow(v); r < v->model()->rowCount(); ++r)
        out += g ? (g->cellChecked(r, col) == tavro::Grid::Checked ? u'1' : u'0')
                 : (v->model()->data(v->model()->index(r, col), Qt::CheckStateRole).toInt() == Qt::Checked ? u'1' : u'0');
    return out;
}

// What a box holds, whatever form it shows it in (a date box while it has the focus), or the
// texts (the ticks) of a grid's column (a row may have moved).
QString heldIn(QWidget* box, const Typing& t) {
    if (auto* d = dynamic_cast<tavro::EraDateBox*>(box)) return QString::number(d->value());
    if (auto* v = qobject_cast<QAbstractItemView*>(box); v && t.tick) return ticksIn(v, t.col);
    if (auto* b = qobject_cast<QAbstractButton*>(box)) return b->isChecked() ? u("1") : u("0");
    if (auto* v = qobject_cast<QAbstractItemView*>(box)) {
        if (auto* g = qobject_cast<tavro::Grid*>(v)) g->finishEdit();
        QStringList column;
        for (int r = tavro::test::firstDataRow(v); r < v->model()->rowCount(); ++r) column << tavro::test::cellText(v, r, t.col);
        return column.join(u'|');
    }
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->toPlainText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(box)) return s->text();
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
    return {};
}

// What is typed into a box of a kind, and what instead when the box shows that already (stored
// by a way taken before).
QStringList typedTexts(const QString& kind) {
    static const std::map<QString, QStringList> texts = {
        {u("text box"), {u("試し"), u("試す")}},
        {u("list box"), {u("試し"), u("試す")}},
        {u("text area"), {u("試し"), u("試す")}},
        {u("number box"), {u("7"), u("8")}},
        {u("amount box"), {u("1234"), u("1235")}},
        {u("date box"), {u("20260501"), u("20260502")}},
        {u("code box"), {u("1"), u("2")}},
        {u("postal code box"), {u("1050011"), u("1000001")}},
        {u("telephone box"), {u("0398765432"), u("0398765433")}},
    };
    const auto it = texts.find(kind);
    return it != texts.end() ? it->second : QStringList{u("12"), u("13")};  // a grid's cell
}

bool inThisWindow(QWidget* box, QWidget* w) { return box->window() == w->window() && box->isVisible() && box->isEnabled(); }

// The kind of a box the program follows as the clerk's.
QString kindOf(QWidget* box) {
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->isEditable() ? u("list box") : u("choice list");
    if (qobject_cast<QRadioButton*>(box)) return u("option");
    if (qobject_cast<QAbstractButton*>(box)) return u("check box");
    if (qobject_cast<QPlainTextEdit*>(box)) return u("text area");
    return u(tavro::test::kindName(tavro::boxKind(box))) + u(" box");
}

// The columns of ticks a clerk clicks in the lists of a window: a tick column shown in a grid with
// a row.
std::vector<std::pair<tavro::Grid*, int>> tickColumns(QWidget* w) {
    std::vector<std::pair<tavro::Grid*, int>> out;
    for (tavro::Grid* g : w->findChildren<tavro::Grid*>()) {
        if (!inThisWindow(g, w) || g->rows() <= g->fixedRows()) continue;
        for (int c = g->fixedCols(); c < g->cols(); ++c)
            if (g->colDataType(c) == tavro::Grid::Boolean && !g->isColumnHidden(c) && g->columnWidth(c) >= 4 && !g->colLocked(c)) {
                out.push_back({g, c});
                break;
            }
    }
    return out;
}

QList<QPlainTextEdit*> textAreas(QWidget* w) {
    QList<QPlainTextEdit*> out;
    for (QPlainTextEdit* t : w->findChildren<QPlainTextEdit*>())
        if (inThisWindow(t, w) && !t->isReadOnly()) out << t;
    return out;
}

// The lists of a window a clerk double-clicks: item views shown in it (not a header, not a list
// box's own list), with a row.
QList<QAbstractItemView*> listsShown(QWidget* w) {
    QList<QAbstractItemView*> out;
    for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QHeaderView*>(v) || !inThisWindow(v, w) || !v->model()) continue;
        bool inBox = false;
        for (QWidget* p = v->parentWidget(); p && !inBox; p = p->parentWidget()) inBox = qobject_cast<QComboBox*>(p);
        if (inBox || v->model()->rowCount(v->rootIndex()) <= tavro::test::firstDataRow(v)) continue;
        out << v;
    }
    return out;
}

void doubleClickFirstRow(QAbstractItemView* v) {
    int col = 0;
    if (auto* t = qobject_cast<QTableView*>(v)) {
        auto* g = qobject_cast<tavro::Grid*>(v);
        col = g ? g->fixedCols() : 0;
        // On the row's first text: a tick box takes the clicks as ticks.
        while (col < v->model()->columnCount() &&
               (t->isColumnHidden(col) || t->columnWidth(col) < 4 || (g && g->colDataType(col) == tavro::Grid::Boolean)))
            ++col;
    }
    const QModelIndex i = v->model()->index(tavro::test::firstDataRow(v), col, v->rootIndex());
    v->scrollTo(i);
    const QPoint at = v->visualRect(i).center();
    QApplication::setActiveWindow(v->window());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
}

class TypingKeptOnEveryWay : public TypingKept, public ::testing::WithParamInterface<int> {
protected:
    void fill() override {
        TypingKept::fill();
        // The stock database the contract picker reads, as a shop has it.
        auto zaiko = tavro::Database::open(folder->file(u("Zaiko.mdb")), false, true);
        tavro::test::createContractTable(*zaiko);
        tavro::test::createStockTable(*zaiko);
    }
    void seed() override {
        TypingKept::seed();
        tavro::printer().usePdf(folder->file(u("out.pdf")));
        tavro::setPrintDialogs(std::make_unique<NoDialogs>());
        tavro::customers::setUrlOpener([](const QUrl&) { return true; });
        tavro::setPdfViewer([](const QString&) { return true; });
        // The frame's 終 is a way out: the frame stays to be shown again, and ends no process.
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        frame->endProcess = [] {};
    }
    void TearDown() override {
        tavro::setPrintDialogs({});
        tavro::customers::setUrlOpener({});
        tavro::setPdfViewer({});
        if (frame) frame->show();
        TypingKept::TearDown();
    }

    // The pickers hand back customer 1 and its car 5.
    static std::map<QString, std::function<void(QWidget*)>> picking() {
        return {{u("KokyakuWindow"), [](QWidget*) { g_PickCode = 1; }},
                {u("SyaryoWindows"), [](QWidget*) {
                     g_PickCode = 1;
                     g_PickSyaryoID = 5;
                 }}};
    }

    // A window shown as the program shows it, under a watch that stands in for every other.
    struct Shown {
        std::unique_ptr<tavro::test::OpeningWatch> watch;
        std::unique_ptr<tavro::test::OpenedWindow> opened;
        QPointer<QWidget> window;
    };
    bool show(Shown& s, const QString& name, const WayRow* row) {
        closeAll();
        if (!frame->isVisible()) {
            frame->show();
            settle();
        }
        s.window = nullptr;
        s.opened.reset();
        s.watch.reset();  // the registry as it was, before another watch takes it
        s.watch = std::make_unique<tavro::test::OpeningWatch>(QStringList{name}, picking());
        // The hand-offs as the openers write them, whatever a way taken before wrote over them.
        tavro::test::writeOpenersHandOffs(*folder);
        folder->clearMsgBoxes();
        const tavro::WindowEntry* e = tavro::findWindow(name);
        if (!e || !e->instance) return false;
        if (e->mdiChild) {
            frame->showWindow(name, false);
            settle();
            s.window = e->instance();
        } else {
            auto* watch = s.watch.get();
            s.opened = std::make_unique<tavro::test::OpenedWindow>(
                *folder, frame, name, tavro::test::OpenedWindow::Options{.closeHelpers = false, .made = [watch](QWidget* w) {
                    watch->keep(w);
                }});
            s.window = s.opened->get();
        }
        if (!s.window) return false;
        s.watch->keep(s.window);
        // What it says the first time it opens, before any way of it stored what was typed there.
        if (m_shownOnce.insert(name).second && !folder->prompts().isEmpty()) m_saidOpening[name] = folder->prompts();
        if (row && row->prepare) row->prepare(s.window);
        settle();
        folder->clearMsgBoxes();
        folder->clearAnswers();
        return s.window && s.window->isVisible();
    }
    void hide(Shown& s) {
        s.opened.reset();
        closeAll();
        s.watch.reset();
        s.window = nullptr;
    }

    // The kinds of typing a window takes now, one box of each kind, each grid.
    static std::vector<Typing> typingsOf(QWidget* w, const WayRow* row) {
        std::vector<Typing> out;
        std::set<QString> kinds;
        auto add = [&](const QString& kind, QWidget* box, int r = -1, int c = -1, const QString& named = {}) {
            const QString key = named.isEmpty() ? box->objectName() : named;
            if (row && std::any_of(row->leftOut.begin(), row->leftOut.end(), [&](const QString& l) {
                    return l.endsWith(u'*') ? key.startsWith(l.chopped(1)) : key == l;
                }))
                return;
            if (!kinds.insert(kind).second) return;
            out.push_back({kind, pathOf(box), r, c, typedTexts(kind)});
        };
        // The boxes the program follows as the clerk's; an option the clerk can choose (one not
        // chosen already), a fixed list with another entry to choose.
        for (QWidget* b : tavro::typedBoxesIn(w)) {
            if (qobject_cast<tavro::Grid*>(b) || !inThisWindow(b, w) || b->focusPolicy() == Qt::NoFocus) continue;
            if (auto* o = qobject_cast<QRadioButton*>(b); o && o->isChecked()) continue;
            if (auto* c = qobject_cast<QComboBox*>(b); c && !c->isEditable() && c->count() < 2) continue;
            add(kindOf(b), b);
        }
        for (QPlainTextEdit* t : textAreas(w)) add(u("text area"), t);
        std::set<const QAbstractItemView*> grids;
        for (const tavro::test::GridColumn& c : tavro::test::gridColumns(w->objectName(), w)) {
            if (!c.view || !inThisWindow(c.view, w) || !grids.insert(c.view).second) continue;
            const int r = tavro::test::firstDataRow(c.view);
            if (c.view->model()->rowCount() <= r) continue;
            add(u("a cell of ") + c.view->objectName(), c.view, r, c.col);
        }
        for (const auto& [g, c] : tickColumns(w)) {
            const std::size_t before = out.size();
            add(u("a tick in ") + g->objectName(), g, g->fixedRows(), c, g->objectName() + u'/' + tavro::test::captionOf(g, c));
            if (out.size() > before) out.back().tick = true;
        }
        return out;
    }
    static QWidget* boxIn(QWidget* w, const Typing& t) {
        for (QWidget* b : w->findChildren<QWidget*>())
            if (b->window() == w->window() && pathOf(b) == t.boxName) return b;
        return nullptr;
    }
    // What the box or cell shows.
    static QString shownIn(QWidget* box, const Typing& t) {
        if (auto* v = qobject_cast<QAbstractItemView*>(box); v && t.tick) return ticksIn(v, t.col);
        if (auto* b = qobject_cast<QAbstractButton*>(box)) return b->isChecked() ? u("1") : u("0");
        if (auto* v = qobject_cast<QAbstractItemView*>(box)) {
            if (auto* g = qobject_cast<tavro::Grid*>(v)) g->finishEdit();
            return v->model()->rowCount() > t.row ? tavro::test::cellText(v, t.row, t.col) : QString();
        }
        if (auto* c = qobject_cast<QComboBox*>(box)) return c->currentText();
        if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->toPlainText();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(box)) return s->text();
        if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
        return {};
    }
    // Types as the clerk does and leaves the box; what it holds then (empty: it took nothing). A
    // box that shows the text already (stored by a way taken before) takes the second text.
    QString type(QWidget* w, const Typing& t) {
        QWidget* box = boxIn(w, t);
        if (!box) return {};
        const QString before = shownIn(box, t);
        // A text never typed before: one stored by a way taken before is not found again by it.
        QString text = t.texts.first();
        if (t.kind == u("text box") || t.kind == u("text area")) text += QString::number(++m_typedTexts);
        else if (before == text || (!digitsOf(text).isEmpty() && digitsOf(before) == digitsOf(text))) text = t.texts.last();
        typeOnce(w, box, t, text);
        box = boxIn(w, t);
        // A part of a date (its era year, month or day, each a box of its own) refuses a whole
        // date as an era year beyond the era: the clerk types the part.
        if (box && t.kind == u("date box") && shownIn(box, t) == before && !dynamic_cast<tavro::EraDateBox*>(box) &&
            qobject_cast<QLineEdit*>(box)) {
            folder->clearMsgBoxes();
            typeOnce(w, box, t, before == u("05") ? u("06") : u("05"));
            box = boxIn(w, t);
        }
        return box && shownIn(box, t) != before ? heldIn(box, t) : QString();
    }
    // Puts a value in the box (or the cell) as the program does: no key, no click, the box not
    // entered nor left.
    static void fillAsTheProgramDoes(QWidget* box, const Typing& t) {
        QString text = t.texts.first();
        if (shownIn(box, t) == text || (!digitsOf(text).isEmpty() && digitsOf(shownIn(box, t)) == digitsOf(text)))
            text = t.texts.last();
        if (auto* g = qobject_cast<tavro::Grid*>(box); g && t.tick) {
            g->setCellChecked(t.row, t.col, g->cellChecked(t.row, t.col) == tavro::Grid::Checked ? tavro::Grid::Unchecked
                                                                                                 : tavro::Grid::Checked);
        } else if (auto* b = qobject_cast<QAbstractButton*>(box)) {
            b->setChecked(!b->isChecked());
        } else if (auto* g = qobject_cast<tavro::Grid*>(box)) {
            QString cell = text;
            // A cell of a list: another of its entries ("#key;name" keeps the key).
            for (const QString& entry : g->colComboList(t.col).split(u'|')) {
                const qsizetype semi = entry.indexOf(u';');
                const QString e = entry.startsWith(u'#') && semi > 0 ? entry.mid(1, semi - 1) : entry;
                if (!e.isEmpty() && e != g->textMatrix(t.row, t.col)) {
                    cell = e;
                    break;
                }
            }
            g->setTextMatrix(t.row, t.col, cell);
        } else if (auto* v = qobject_cast<QAbstractItemView*>(box)) {
            v->model()->setData(v->model()->index(t.row, t.col), text);
        } else if (auto* c = qobject_cast<QComboBox*>(box)) {
            int other = -1;
            for (int i = c->count() - 1; i >= 0 && other < 0; --i)
                if (!c->itemText(i).isEmpty() && c->itemText(i) != c->currentText()) other = i;
            if (other >= 0) c->setCurrentIndex(other);
            else c->setEditText(text);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
            p->setPlainText(text);
        } else if (auto* s = qobject_cast<QAbstractSpinBox*>(box)) {
            s->stepBy(1);
        } else if (auto* d = dynamic_cast<tavro::EraDateBox*>(box)) {
            d->setValue(tavro::EraDateBox::parse(text));
        } else if (auto* a = dynamic_cast<tavro::AmountBox*>(box)) {
            a->setValue(text.toLongLong());
        } else if (auto* e = qobject_cast<QLineEdit*>(box)) {
            e->setText(text);
        }
        settle();
    }

    void typeOnce(QWidget* w, QWidget* box, const Typing& t, QString text) {
        QApplication::setActiveWindow(w->window());
        if (auto* v = qobject_cast<QAbstractItemView*>(box); v && t.tick) {
            // The row's tick clicked, as the clerk takes a row out of the list or puts it in.
            tavro::test::clickTick(v, t.row, t.col);
        } else if (auto* b = qobject_cast<QAbstractButton*>(box)) {
            // A check box or an option clicked on its mark, and left by Tab.
            QStyleOptionButton option;
            option.initFrom(b);
            const bool mark = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
            const QRect at = mark ? b->style()->subElementRect(qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonIndicator
                                                                                             : QStyle::SE_CheckBoxIndicator,
                                                               &option, b)
                                  : b->rect();
            QTest::mouseClick(b, Qt::LeftButton, {}, at.center());
            if (QWidget* at = QApplication::focusWidget(); at && at->window() == w->window()) QTest::keyClick(at, Qt::Key_Tab);
        } else if (auto* c = qobject_cast<QComboBox*>(box); c && !c->isEditable()) {
            // A choice in a fixed list: another entry than it shows, picked in its list with the
            // mouse (the arrow keys walk between the boxes of many windows), and left by Tab.
            for (int i = c->count() - 1; i >= 0; --i)
                if (!c->itemText(i).isEmpty() && c->itemText(i) != c->currentText()) {
                    tavro::test::pickFromList(c, c->itemText(i));
                    break;
                }
            if (QWidget* at = QApplication::focusWidget(); at && at->window() == w->window()) QTest::keyClick(at, Qt::Key_Tab);
        } else if (auto* v = qobject_cast<QAbstractItemView*>(box)) {
            // The cell chosen, F2, the text over what its editor holds (a list cell's typed text), Enter.
            tavro::test::clickCell(v, t.row, t.col);
            QTest::keyClick(v, Qt::Key_F2);
            QWidget* editor = QApplication::focusWidget();
            if (auto* c = qobject_cast<QComboBox*>(editor); c && !c->isEditable()) {
                // A cell chosen from its list: the next entry (the one before, at the list's end), as
                // the arrow keys pick it.
                QTest::keyClick(c, c->currentIndex() + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
                QTest::keyClick(c, Qt::Key_Return);
            } else if (auto* c = qobject_cast<QComboBox*>(editor); c && c->isEditable()) {
                editor = c->lineEdit();
            }
            if (auto* e = qobject_cast<QLineEdit*>(editor); e && v->viewport()->isAncestorOf(e)) {
                e->selectAll();
                tavro::test::typeText(e, text);
                QTest::keyClick(e, Qt::Key_Return);
            }
        } else {
            QWidget* into = box;
            if (auto* c = qobject_cast<QComboBox*>(box)) {
                into = c->isEditable() ? static_cast<QWidget*>(c->lineEdit()) : c;
                // A list box takes one of its entries, another than it shows.
                for (int i = c->count() - 1; i >= 0; --i)
                    if (!c->itemText(i).isEmpty() && c->itemText(i) != c->currentText()) {
                        text = c->itemText(i);
                        break;
                    }
            } else if (auto* s = qobject_cast<QAbstractSpinBox*>(box)) {
                // A spin box (a date picked by its arrows): one step up, as the arrow key takes it.
                s->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(s, Qt::Key_Up);
                QTest::keyClick(s, Qt::Key_Tab);
                settle();
                return;
            }
            if (!into) return;
            box->setFocus(Qt::MouseFocusReason);
            if (auto* e = qobject_cast<QLineEdit*>(into)) e->selectAll();
            else if (auto* p = qobject_cast<QPlainTextEdit*>(into)) p->selectAll();
            tavro::test::typeText(into, text);
            if (!qobject_cast<QPlainTextEdit*>(box)) QTest::keyClick(into, Qt::Key_Tab);
        }
        settle();
    }

    struct Way {
        QString name;
        std::function<void(QWidget*)> take;
        bool command = false;  // a button of the window
    };
    // The ways out of a window as it shows now.
    std::vector<Way> waysOf(QWidget* w, const QString& name, bool toolbar) {
        std::vector<Way> out;
        for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(w)) {
            const QString named = tavro::test::commandName(b);
            out.push_back({named,
                           [named](QWidget* w) {
                               QAbstractButton* b = command(w, named);
                               if (!b) return;  // not shown now
                               QApplication::setActiveWindow(b->window());
                               QTest::mouseClick(b, Qt::LeftButton);
                           },
                           true});
        }
        for (int f = 1; f <= 12; ++f)
            out.push_back({u("F%1").arg(f), [f](QWidget* w) {
                               QWidget* at = QApplication::focusWidget();
                               QTest::keyClick(at && at->window() == w->window() ? at : w, Qt::Key(Qt::Key_F1 + f - 1));
                           }});
        out.push_back({u("Esc"), [](QWidget* w) {
                           QWidget* at = QApplication::focusWidget();
                           QTest::keyClick(at && at->window() == w->window() ? at : w, Qt::Key_Escape);
                       }});
        out.push_back({u("its close box"), [](QWidget* w) {
                           if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->close();
                           else w->close();
                       }});
        for (QAbstractItemView* v : listsShown(w)) {
            const QString list = v->objectName();
            out.push_back({u("a double click in ") + list, [list](QWidget* w) {
                               for (QAbstractItemView* v : listsShown(w))
                                   if (v->objectName() == list) return doubleClickFirstRow(v);
                           }});
        }
        if (toolbar)
            for (QAction* a : frame->TlbMain->actions()) {
                const QString key = a->data().toString();
                if (key.isEmpty() || key == u("bHelp") || m_toolbarOpens[key].contains(name)) continue;
                out.push_back({u("the toolbar's ") + a->text() + u(" (") + key + u(")"),
                               [this, key](QWidget*) { frame->TlbMain_ButtonClick(key); }});
            }
        return out;
    }

    // A command that brings up a list (a panel of records) makes a way more: the command, then a
    // double click in that list. Each command is pressed in the window as opened, questions
    // answered No.
    void addListsBroughtUp(std::vector<Way>& ways, const QString& name, const WayRow* row) {
        std::vector<Way> more;
        Shown s;
        for (const Way& way : ways) {
            if (!way.command) continue;
            if ((!s.window || !s.window->isVisible()) && !show(s, name, row)) break;
            QStringList before;
            for (QAbstractItemView* v : listsShown(s.window)) before << v->objectName();
            for (int i = 0; i < 20; ++i) folder->answer(tavro::vbNo);
            way.take(s.window);
            settle();
            folder->clearAnswers();
            if (!s.window || !s.window->isVisible()) continue;
            for (QAbstractItemView* v : listsShown(s.window)) {
                if (before.contains(v->objectName())) continue;
                const QString list = v->objectName();
                const auto first = way.take;
                more.push_back({way.name + u(", then a double click in ") + list, [first, list](QWidget* w) {
                                    first(w);
                                    settle();
                                    for (QAbstractItemView* v : listsShown(w))
                                        if (v->objectName() == list) return doubleClickFirstRow(v);
                                }});
            }
        }
        hide(s);
        for (const Way& w : more) m_broughtUp << name + u'/' + w.name;
        ways.insert(ways.end(), more.begin(), more.end());
    }
    QStringList m_broughtUp;

    // Where the clerk can reach the toolbar: the working screens, and the windows they or the
    // toolbar show beside themselves (not modally). What each key opens.
    void learnToolbar() {
        {
            tavro::test::OpeningWatch watch({});
            for (QAction* a : frame->TlbMain->actions()) {
                const QString key = a->data().toString();
                if (key.isEmpty() || key == u("bHelp") || key == u("bEND")) continue;
                for (const tavro::test::Opened& o : watch.openedBy([&] { frame->TlbMain_ButtonClick(key); })) {
                    m_toolbarOpens[key] << o.window;
                    if (o.registered && !o.modal) m_besideFrame.insert(o.window);
                }
                closeAll();
            }
        }
        for (const QString& name : tavro::registeredWindowNames()) {
            const tavro::WindowEntry* e = tavro::findWindow(name);
            if (!e || !e->mdiChild) continue;
            m_besideFrame.insert(name);
            Shown s;
            if (!show(s, name, wayRowFor(name))) continue;
            QStringList commands;
            for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(s.window)) commands << tavro::test::commandName(b);
            for (const QString& named : commands) {
                if (!s.window || !s.window->isVisible()) show(s, name, wayRowFor(name));
                QAbstractButton* b = s.window ? command(s.window, named) : nullptr;
                if (!b) continue;
                for (int i = 0; i < 20; ++i) folder->answer(tavro::vbNo);
                for (const tavro::test::Opened& o : s.watch->openedBy([&] { b->click(); }))
                    if (o.registered && !o.modal) m_besideFrame.insert(o.window);
                folder->clearAnswers();
            }
            hide(s);
        }
    }
    // The first kind of typing the program keeps in the window as the clerk's work, if any: asked
    // for again as its opener asks for it (handed the same), the window comes back as it stands
    // over that typing, where over nothing typed it is made afresh. A window the program keeps
    // whatever it holds tells nothing: null.
    const Typing* typingTheProgramKeeps(const QString& name, const WayRow* row, const std::vector<Typing>& typings) {
        const tavro::WindowEntry* e = tavro::findWindow(name);
        auto askedAgainKeeps = [&](const Typing* t) {
            Shown in;
            if (!show(in, name, row)) return false;
            if (t && type(in.window, *t).isEmpty()) {
                hide(in);
                return false;
            }
            const QPointer<QWidget> shown = in.window;
            for (int i = 0; i < 20; ++i) folder->answer(tavro::vbNo);
            const QPointer<QWidget> again = e->instance();
            folder->clearAnswers();
            const bool kept = shown && again == shown;
            hide(in);
            return kept;
        };
        if (askedAgainKeeps(nullptr)) return nullptr;
        for (const Typing& t : typings)
            if (askedAgainKeeps(&t)) return &t;
        return nullptr;
    }

    std::set<QString> m_shownOnce;
    std::map<QString, QStringList> m_saidOpening;
    int m_typedTexts = 0;
    std::map<QString, QStringList> m_toolbarOpens;
    std::set<QString> m_besideFrame;

    // The program folder's files as a store or a print leaves them (what hand-offs write aside).
    static std::map<QString, std::pair<qint64, qint64>> storedFiles(const QString& folder) {
        std::map<QString, std::pair<qint64, qint64>> out;
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            const QString suffix = QFileInfo(path).suffix().toLower();
            if (suffix == u("vsg") || suffix == u("dat") || suffix == u("log") || suffix == u("ini")) continue;
            struct stat st {};
            if (::stat(QFile::encodeName(path).constData(), &st) == 0)
                out[path] = {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
        }
        return out;
    }

    // The commands of a window that open another registered window beside it, owned by it (it goes
    // when its opener goes): {command, window}. Each command is pressed in the window as the clerk
    // prepares it, every question answered No, any modal window it brings up closed.
    std::vector<std::pair<QString, QString>> opensOwned(const QString& name, const WayRow* row) {
        std::vector<std::pair<QString, QString>> out;
        QStringList commands;
        inWindow(name, [&](QWidget* w) {
            if (row && row->prepare) row->prepare(w);
            for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(w)) commands << tavro::test::commandName(b);
        });
        for (const QString& c : commands) {
            if (std::any_of(kByName.begin(), kByName.end(), [&](const QString& n) { return c.startsWith(n + u' '); })) continue;
            inWindow(name, [&](QWidget* w) {
                if (row && row->prepare) row->prepare(w);
                settle();
                QAbstractButton* b = command(w, c);
                if (!b) return;
                const QPointer<QWidget> own = w->window();
                const auto modals = tavro::test::watchModals([own](QWidget* m) { return m != own; },
                                                             [](QWidget* m) {
                                                                 if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
                                                                 else m->close();
                                                             },
                                                             0);
                for (int i = 0; i < 20; ++i) folder->answer(tavro::vbNo);
                QApplication::setActiveWindow(own);
                b->click();
                settle();
                folder->clearAnswers();
                if (!own) return;
                for (QWidget* o : tavro::ownedWindows(own))
                    if (tavro::findWindow(o->objectName())) out.push_back({c, o->objectName()});
            });
        }
        return out;
    }

    // The document printed last: its file, its size and when it was written.
    static QString lastPrinted() {
        const QString file = tavro::printer().outputFile();
        struct stat st {};
        if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &st) != 0) return file;
        return file + QStringLiteral("|%1|%2").arg(qint64(st.st_size)).arg(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
    }

    // A question that gives typing up.
    static bool givesUpTyping(const tavro::MsgBoxCall& c) {
        return (c.buttons & 7) != tavro::vbOKOnly &&
               (c.prompt.contains(u("入力を破棄")) || c.prompt.startsWith(u("データが変更されていますが")));
    }
    QList<tavro::MsgBoxCall> typingQuestions() const {
        QList<tavro::MsgBoxCall> out;
        for (const tavro::MsgBoxCall& c : folder->msgBoxes())
            if (givesUpTyping(c)) out << c;
        return out;
    }
};

TEST_P(TypingKeptOnEveryWay, EveryWayOutKeepsTheTypingOrAsksWithNoAsDefault) {
    const QStringList all = tavro::registeredWindowNames();
    if (GetParam() == 0)
        for (const WayRow& r : kWayRows) EXPECT_TRUE(all.contains(u(r.window))) << "a row for no registered window: " << r.window;
    ASSERT_NO_FATAL_FAILURE(learnToolbar());

    int windows = 0, ways = 0, subjects = 0, programFills = 0, kinds = 0, ownedSubjects = 0;
    QStringList found, askedOverFills;
    for (int i = GetParam(); i < all.size(); i += kWayParts) {
        const QString name = all[i];
        SCOPED_TRACE(name.toStdString());
        const WayRow* row = wayRowFor(name);
        Shown s;
        if (!show(s, name, row)) {
            hide(s);
            continue;
        }
        const std::vector<Typing> typings = typingsOf(s.window, row);
        const bool toolbar = m_besideFrame.count(name) > 0;
        std::vector<Way> wayList = waysOf(s.window, name, toolbar);
        hide(s);
        if (!typings.empty() && row && !*row->why) ASSERT_NO_FATAL_FAILURE(addListsBroughtUp(wayList, name, row));
        if (typings.empty()) {
            EXPECT_TRUE(!row || *row->why) << "a row for a window without boxes";
            continue;
        }
        if (!row) {
            ADD_FAILURE() << "a window with boxes and no row";
            continue;
        }
        if (*row->why) {
            // The excuse holds only for a window whose typing the program does not keep.
            if (const Typing* kept = typingTheProgramKeeps(name, row, typings))
                ADD_FAILURE() << "excused (" << row->why << "), yet the program keeps the clerk's " << kept->kind.toStdString()
                              << " in it as the clerk's work: its ways out are subjects";
            continue;
        }
        ++windows;
        kinds += int(typings.size());
        ways += int(wayList.size());

        // Each kind × each way, answered by Enter.
        std::map<QString, const Typing*> asked;  // way → the typing it asked over
        for (const Typing& t : typings) {
            SCOPED_TRACE((t.kind + u(" (") + t.boxName + u(")")).toStdString());
            Shown in;
            bool fresh = false, typedOnce = false;
            bool storedAsTyped = false;  // a bound grid stores each cell as it is typed
            QString typed;
            QPointer<QWidget> box;
            auto ready = [&] {
                if (fresh && in.window && in.window->isVisible()) return true;
                if (!show(in, name, row)) return false;
                const auto before = storedFiles(folder->path());
                typed = type(in.window, t);
                storedAsTyped = folder->msgBoxes().isEmpty() && storedFiles(folder->path()) != before;
                box = boxIn(in.window, t);
                fresh = true;
                return !typed.isEmpty();
            };
            for (const Way& way : wayList) {
                SCOPED_TRACE(way.name.toStdString());
                if (t.row >= 0 && std::any_of(kRowCommands.begin(), kRowCommands.end(),
                                              [&](const QString& c) { return way.name.startsWith(c + u' '); }))
                    continue;  // it edits the rows typed in
                if (std::any_of(kByName.begin(), kByName.end(), [&](const QString& c) { return way.name.startsWith(c + u' '); }))
                    continue;  // it gives the typing up by its name
                if (!ready()) {
                    ADD_FAILURE() << (typedOnce ? "typed once, and not again in the window opened afresh" : "the box takes nothing typed");
                    break;
                }
                typedOnce = true;
                ++subjects;
                const auto before = storedFiles(folder->path());
                const QString printedBefore = lastPrinted();
                folder->clearMsgBoxes();
                folder->clearAnswers();
                for (int a = 0; a < 20; ++a) folder->answer(tavro::test::ProgramFolder::kEnter);
                way.take(in.window);
                settle();
                folder->clearAnswers();
                // A print settles what it printed: the typing counts as kept, and is typed again. A
                // print went out when a document was written, or the print's own question ("ＯＫで
                // 印刷を開始します") was answered without the print being called off.
                const QString said = folder->prompts().join(u'|');
                const bool printed = lastPrinted() != printedBefore ||
                                     (said.contains(u("印刷を開始します")) && !said.contains(u("印刷を中止します")));
                const QList<tavro::MsgBoxCall> questions = typingQuestions();
                for (const tavro::MsgBoxCall& c : questions) {
                    const int enter = tavro::enterAnswer(c.buttons);
                    EXPECT_TRUE(enter == tavro::vbNo || enter == tavro::vbCancel) << "Enter gives the typing up: " << c.prompt.toStdString();
                }
                if (!questions.isEmpty() && !asked.count(way.name)) asked[way.name] = &t;
                const bool kept = in.window && in.window->isVisible() && box && heldIn(box, t) == typed;
                const bool stored = storedAsTyped || storedFiles(folder->path()) != before || printed;
                if (!kept && !stored) {
                    ADD_FAILURE() << "the typing is gone (" << (in.window && in.window->isVisible() ? "the window shows " : "the window closed")
                                  << (box && in.window && in.window->isVisible() ? heldIn(box, t).toStdString() : std::string())
                                  << "); said: " << folder->prompts().join(u'|').toStdString();
                    found << name + u'/' + way.name + u'/' + t.kind;
                }
                if (!kept || stored) fresh = false;
            }
            hide(in);
        }

        // The windows it opens beside itself go when it goes: the clerk's work in each (its first
        // kind of typing) is kept, or asked about (Enter keeping it), whichever way this one is left.
        for (const auto& [opening, owned] : opensOwned(name, row)) {
            SCOPED_TRACE((u("the ") + owned + u(" its ") + opening + u(" opens beside it")).toStdString());
            const WayRow* ownedRow = wayRowFor(owned);
            std::vector<Typing> ownedTypings;
            inWindow(name, [&](QWidget* w) {
                if (row->prepare) row->prepare(w);
                if (QAbstractButton* b = command(w, opening)) b->click();
                settle();
                if (QWidget* o = shownWindow(owned)) ownedTypings = typingsOf(o, ownedRow);
            });
            if (ownedTypings.empty()) continue;
            const Typing& t = ownedTypings.front();
            ++ownedSubjects;
            for (const Way& way : wayList) {
                SCOPED_TRACE(way.name.toStdString());
                inWindow(name, [&](QWidget* w) {
                    if (row->prepare) row->prepare(w);
                    if (QAbstractButton* b = command(w, opening)) b->click();
                    settle();
                    QPointer<QWidget> o = shownWindow(owned);
                    ASSERT_TRUE(o) << "not opened again";
                    const auto beforeTyping = storedFiles(folder->path());
                    folder->clearMsgBoxes();
                    const QString typed = type(o, t);
                    if (typed.isEmpty()) return;
                    // A bound list stores each cell as it is typed: nothing of it is left to lose.
                    if (folder->msgBoxes().isEmpty() && storedFiles(folder->path()) != beforeTyping) return;
                    QPointer<QWidget> box = boxIn(o, t);
                    const auto before = storedFiles(folder->path());
                    folder->clearMsgBoxes();
                    for (int a = 0; a < 20; ++a) folder->answer(tavro::test::ProgramFolder::kEnter);
                    // A window the way brings up over them (a picker, a printer's dialog) is closed.
                    const QPointer<QWidget> own = w->window();
                    const auto others = tavro::test::watchModals([own, o](QWidget* m) { return m != own && m != o; },
                                                                 [](QWidget* m) {
                                                                     if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
                                                                     else m->close();
                                                                 },
                                                                 0);
                    if (command(w, way.name) || !way.command) way.take(w);
                    settle();
                    folder->clearAnswers();
                    for (const tavro::MsgBoxCall& c : typingQuestions()) {
                        const int enter = tavro::enterAnswer(c.buttons);
                        EXPECT_TRUE(enter == tavro::vbNo || enter == tavro::vbCancel) << "Enter gives the typing up: " << c.prompt.toStdString();
                    }
                    const bool kept = o && o->isVisible() && box && heldIn(box, t) == typed;
                    if (!kept && storedFiles(folder->path()) == before) {
                        ADD_FAILURE() << "the work in " << owned.toStdString() << " is gone; said: " << folder->prompts().join(u'|').toStdString();
                        found << name + u'/' + way.name + u(" took ") + owned;
                    }
                });
            }
        }

        // The ways that asked: answered Yes they give the typing up; over nothing typed they ask nothing.
        for (const Way& way : wayList) {
            const auto a = asked.find(way.name);
            if (a == asked.end()) continue;
            SCOPED_TRACE(way.name.toStdString());
            const Typing& t = *a->second;
            Shown in;
            ASSERT_TRUE(show(in, name, row));
            const QString typed = type(in.window, t);
            QPointer<QWidget> box = boxIn(in.window, t);
            folder->clearMsgBoxes();
            folder->answers({tavro::vbYes});
            for (int n = 0; n < 19; ++n) folder->answer(tavro::test::ProgramFolder::kEnter);
            way.take(in.window);
            settle();
            folder->clearAnswers();
            if (!folder->msgBoxes().isEmpty() && givesUpTyping(folder->msgBoxes().first()))
                EXPECT_FALSE(in.window && in.window->isVisible() && box && heldIn(box, t) == typed)
                    << "Yes keeps the typing: " << t.kind.toStdString();
            hide(in);

            ASSERT_TRUE(show(in, name, row));
            folder->clearMsgBoxes();
            for (int n = 0; n < 20; ++n) folder->answer(tavro::test::ProgramFolder::kEnter);
            way.take(in.window);
            settle();
            folder->clearAnswers();
            EXPECT_TRUE(typingQuestions().isEmpty()) << "asked over nothing typed: " << folder->prompts().join(u'|').toStdString();
            hide(in);

            // A value the program put in a box of each kind (a record read, a look-up, a default,
            // what a picker fills) is no typing: the way asks nothing over it.
            for (const Typing& t : typings) {
                SCOPED_TRACE(("the program filled the " + t.kind + u(" (") + t.boxName + u(")")).toStdString());
                ASSERT_TRUE(show(in, name, row));
                QWidget* box = boxIn(in.window, t);
                ASSERT_TRUE(box);
                const QString before = shownIn(box, t);
                fillAsTheProgramDoes(box, t);
                ASSERT_NE(shownIn(box, t), before) << "the box took nothing";
                ++programFills;
                folder->clearMsgBoxes();
                for (int n = 0; n < 20; ++n) folder->answer(tavro::test::ProgramFolder::kEnter);
                way.take(in.window);
                settle();
                folder->clearAnswers();
                if (!typingQuestions().isEmpty()) {
                    ADD_FAILURE() << "asked over what the program filled: " << folder->prompts().join(u'|').toStdString();
                    askedOverFills << name + u'/' + way.name + u'/' + t.kind;
                }
                hide(in);
            }
        }
    }
    RecordProperty("windows", windows);
    RecordProperty("kinds of typing", kinds);
    RecordProperty("ways", ways);
    RecordProperty("subjects", subjects);
    RecordProperty("windows opened beside their opener", ownedSubjects);
    RecordProperty("program fills", programFills);
    RecordProperty("asked over program fills", askedOverFills.join(u("; ")).toStdString());
    RecordProperty("lost", found.join(u("; ")).toStdString());
    RecordProperty("lists brought up", m_broughtUp.join(u("; ")).toStdString());
    // A window opens as its opener opens it, on what the opener hands it: one that says something
    // as it opens (a hand-off or a file missing) is not the window the clerk works in.
    for (const auto& [w, p] : m_saidOpening)
        ADD_FAILURE() << w.toStdString() << " said as it opened: " << p.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, TypingKeptOnEveryWay, ::testing::Range(0, kWayParts));

// ---- A way that shows another record, or the same anew ----
//
// What a window shows belongs to one record at a time, and a store writes to that record only.
// The subjects come from the program: every registered window that shows a customer or a vehicle
// in the shared record panels (the boxes every pick and import fills) is opened and each of its
// commands pressed (every other registered window standing in, every question answered No); a
// command that opens another window, a command that starts a new card (its caption begins with
// 新) and a double click in a list a command brings up are its subjects. The window's row names
// each subject that shows another record or the same anew, or says why it does not: a subject the
// row does not name fails, and so does a name no subject reaches.
//
// Each way is taken over a stored record shown (customer 1's car 11, with its contract 5 on the
// insurance console, as the clerk brings them up: the row says how) and over a new card, with
// nothing typed, with typing in a box the way shows anew (kept by Enter, or given up by Yes), and
// with typing in a box it leaves as it is; bringing the same record, the same record another
// program stored meanwhile, another record, and another with a stored row of its own (customer
// 2's car 21 with its contract 6), each as far as the way can bring it. A question that gives
// typing up comes only over typing in a box the way shows anew, No its default, and Enter keeps
// the window as it was; Yes gives the typing up from the box. With nothing typed the way asks only
// its own questions (over a stored record whose content it would replace, naming that record),
// each with No its default. Otherwise the window shows the record brought, the contract shown is
// that car's own, and typing in a box the way leaves stays. F1 then, every question answered Yes,
// writes the records shown and no other row, adds no car or contract the clerk filled nothing
// in, stores the typing kept into the record it was typed for and the typing given up nowhere.

namespace {

const char* const kThen = ", then a double click in ";

enum class Brought { Same, SameStoredElsewhere, Another, AnotherWithItsOwnRow };
enum class TypedIn { Nothing, ABoxItReplaces, ABoxItReplacesGivenUp, ABoxItLeaves };
enum class Start { AStoredRecord, ANewCard };

const char* nameOf(Brought b) {
    switch (b) {
    case Brought::Same: return "the same record";
    case Brought::SameStoredElsewhere: return "the same record, stored elsewhere meanwhile";
    case Brought::Another: return "another record";
    case Brought::AnotherWithItsOwnRow: return "another record with a stored row of its own";
    }
    return "";
}
const char* nameOf(TypedIn t) {
    switch (t) {
    case TypedIn::Nothing: return "nothing typed";
    case TypedIn::ABoxItReplaces: return "typing in a box it replaces";
    case TypedIn::ABoxItReplacesGivenUp: return "typing in a box it replaces, given up";
    case TypedIn::ABoxItLeaves: return "typing in a box it leaves";
    }
    return "";
}
const char* nameOf(Start s) { return s == Start::AStoredRecord ? "over a stored record" : "over a new card"; }

// One record a way brings, and what the window shows afterwards.
struct Bringing {
    Brought record;
    qint32 customer = 0, vehicle = 0;  // what the customer or vehicle picker hands back
    qint32 contract = 0;               // the contract double-clicked in the list
    qint32 sold = 0;                   // the sales contract picked for the sold-car import
    std::vector<int> answers;          // the way's own questions, when no typing goes
    qint32 shownCustomer = 0, shownVehicle = 0;  // afterwards; 0: a new one
    const char* named = "";            // what the way's first own question names
};

// What a way replaces and leaves, and the records it brings, from one start.
struct Over {
    const char* replaces;  // a box the way shows anew ("": none)
    const char* leaves;    // a box it leaves as it is ("": none)
    std::vector<Bringing> brings;
};

struct ReplacingWay {
    const char* way;
    Over stored;  // over customer 1's car 11 (and its contract 5), as the row's start brings them up
    Over fresh;   // over a new card
};

struct ReplacingRow {
    const char* window;
    const char* start;        // how the clerk brings up customer 1's car 11 (and its contract 5)
    const char* contractBox;  // the box of the contract's policy number ("": no contract shown)
    std::vector<ReplacingWay> ways;
    std::map<QString, const char*> others;  // subjects that bring no record: why
    qint32 freshCustomer = 0;  // the customer a new card shows (0: a new one)
};

const int kNo = tavro::vbNo, kYes = tavro::vbYes;

// The record cases of the pickers, the same on both consoles.
const std::vector<Bringing> kCustomerPicks = {
    {Brought::Same, 1, 0, 0, 0, {}, 1, 11},
    {Brought::SameStoredElsewhere, 1, 0, 0, 0, {}, 1, 11},
    {Brought::Another, 3, 0, 0, 0, {}, 3, 11},
    {Brought::AnotherWithItsOwnRow, 2, 0, 0, 0, {}, 2, 11},
};
const std::vector<Bringing> kCustomerPicksOnANewCard = {
    {Brought::Another, 3, 0, 0, 0, {}, 3, 0},
    {Brought::AnotherWithItsOwnRow, 2, 0, 0, 0, {}, 2, 0},
};
const std::vector<Bringing> kVehiclePicks = {
    {Brought::Same, 1, 11, 0, 0, {}, 1, 11},
    {Brought::SameStoredElsewhere, 1, 11, 0, 0, {}, 1, 11},
    {Brought::Another, 1, 12, 0, 0, {}, 1, 12},
    {Brought::AnotherWithItsOwnRow, 2, 21, 0, 0, {}, 2, 21},
};
const std::vector<Bringing> kVehiclePicksOnANewCard = {
    {Brought::Another, 1, 12, 0, 0, {}, 1, 12},
    {Brought::AnotherWithItsOwnRow, 2, 21, 0, 0, {}, 2, 21},
};
// The sold car rewrites the customer and car shown (Yes), or comes onto a new card (No); the
// question names the car.
const std::vector<Bringing> kSoldCar = {
    {Brought::SameStoredElsewhere, 0, 0, 0, 1, {kYes}, 1, 11, "車両ID 11　"},
    {Brought::Another, 0, 0, 0, 1, {kNo}, 0, 0, "車両ID 11　"},
};
// On the vehicle form the customer stays; No brings the sold car in as a new car of its own.
const std::vector<Bringing> kSoldCarOnTheVehicleForm = {
    {Brought::SameStoredElsewhere, 0, 0, 0, 1, {kYes}, 1, 11, "車両ID 11　"},
    {Brought::Another, 0, 0, 0, 1, {kNo}, 1, 0, "車両ID 11　"},
};
// Over a new card the sold car replaces nothing stored: nothing is asked.
const std::vector<Bringing> kSoldCarOnANewCard = {{Brought::Another, 0, 0, 0, 1, {}, 0, 0}};

const std::map<QString, const char*> kVehicleHelpers = {
    {u("F2：自倍印刷 (cmdFkey_1)"), "hands the car shown to the compulsory-insurance entry"},
    {u("F3：車検印刷 (cmdFkey_2)"), "hands the car shown to the certificate printers"},
    {u("F8：車歴 (cmdFkey_7)"), "lists the work history of the car shown"},
};

const ReplacingRow kReplacingRows[] = {
    {"frm整備顧客",
     "登録車検索 (Command1)",
     "",
     {
         {"顧客参照 (Command2)", {"FAX", "txt走行距離", kCustomerPicks}, {"FAX", "txt走行距離", kCustomerPicksOnANewCard}},
         {"登録車検索 (Command1)", {"FAX", "", kVehiclePicks}, {"txt走行距離", "", kVehiclePicksOnANewCard}},
         {"販売車検索 (Command4)", {"FAX", "", kSoldCar}, {"txt_車体番号_5", "txt走行距離", kSoldCarOnANewCard}},
         // On a new card 新ｶｰﾄﾞ only says that it is one.
         {"新ｶｰﾄﾞ (CommandButton6)",
          {"FAX", "", {{Brought::Another, 0, 0, 0, 0, {kYes}, 0, 0}}},
          {"", "FAX", {{Brought::Another, 0, 0, 0, 0, {}, 0, 0}}}},
         {"新入力 (cmdNew)",
          {"txt走行距離", "FAX", {{Brought::Another, 0, 0, 0, 0, {kYes}, 1, 0}}},
          {"", "txt走行距離", {{Brought::Another, 0, 0, 0, 0, {}, 0, 0}}}},
     },
     {{u("F2：自倍印刷 (cmdFkey_1)"), "hands the car shown to the compulsory-insurance entry"},
      {u("F3：車検印刷 (cmdFkey_2)"), "hands the car shown to the certificate printers"},
      {u("F8：車歴 (cmdFkey_7)"), "lists the work history of the car shown"},
      {u("… (SSCommand1_1)"), "the postal lookup: fills the address the clerk looks up"},
      {u("… (SSCommand1_3)"), "the plate builder: fills the plate the clerk builds"}}},
    {"frm任意保険顧客",
     "F4：登録参照 (cmdFkey_3), then a double click in FGrid",
     "Text10",
     {
         {"顧客参照 (Command2)", {"FAX", "txt走行距離", kCustomerPicks}, {"FAX", "txt走行距離", kCustomerPicksOnANewCard}},
         {"登録車検索 (Command1)", {"Text10", "", kVehiclePicks}, {"txt走行距離", "", kVehiclePicksOnANewCard}},
         {"販売車検索 (Command4)", {"Text10", "", kSoldCar}, {"txt_車体番号_5", "txt走行距離", kSoldCarOnANewCard}},
         {"新入力 (cmdNew)",
          {"Text10", "", {{Brought::Another, 0, 0, 0, 0, {}, 0, 0}}},
          {"Text10", "", {{Brought::Another, 0, 0, 0, 0, {}, 0, 0}}}},
         {"F4：登録参照 (cmdFkey_3), then a double click in FGrid",
          {"Text10",
           "",
           {{Brought::Same, 0, 0, 5, 0, {}, 1, 11},
            {Brought::SameStoredElsewhere, 0, 0, 5, 0, {}, 1, 11},
            {Brought::Another, 0, 0, 6, 0, {}, 2, 21}}},
          {"Text10", "", {{Brought::Another, 0, 0, 5, 0, {}, 1, 11}, {Brought::AnotherWithItsOwnRow, 0, 0, 6, 0, {}, 2, 21}}}},
     },
     {{u("… (SSCommand1_1)"), "the postal lookup: fills the address the clerk looks up"}}},
    // The vehicle form, opened for customer 1 as the customer list opens it.
    {"Syaryo",
     "登録車検索 (Command1)",
     "",
     {
         {"登録車検索 (Command1)", {"txt走行距離", "", kVehiclePicks}, {"txt走行距離", "", kVehiclePicksOnANewCard}},
         {"販売車検索 (Command4)", {"txt走行距離", "", kSoldCarOnTheVehicleForm},
          {"txt_車体番号_5", "txt走行距離", {{Brought::Another, 0, 0, 0, 1, {}, 1, 0}}}},
         {"新入力 (cmdNew)",
          {"txt走行距離", "", {{Brought::Another, 0, 0, 0, 0, {kYes}, 1, 0}}},
          {"", "txt走行距離", {{Brought::Another, 0, 0, 0, 0, {}, 1, 0}}}},
     },
     {{u("F2：自倍印刷 (cmdFkey_1)"), "hands the car shown to the compulsory-insurance entry"},
      {u("F3：車検印刷 (cmdFkey_2)"), "hands the car shown to the certificate printers"},
      {u("F8：車歴 (cmdFkey_7)"), "lists the work history of the car shown"},
      {u("… (SSCommand1_0)"), "the postal lookup: fills the owner's address the clerk looks up"},
      {u("… (SSCommand1_1)"), "the postal lookup: fills the user's address the clerk looks up"},
      {u("… (SSCommand1_2)"), "the plate builder: fills the plate the clerk builds"}},
     1},
};

const ReplacingRow* replacingRowFor(const QString& window) {
    for (const ReplacingRow& r : kReplacingRows)
        if (u(r.window) == window) return &r;
    return nullptr;
}

// What is typed into a box, and where F1 stores it: the table, the column, and its key.
struct TypedBox {
    const char* box;
    const char* text;
    const char* table;
    const char* column;
};
const TypedBox kTypedBoxes[] = {
    {"FAX", "0399990000", "顧客マスター", "FAX番号"},
    {"txt走行距離", "45678", "車両マスター", "走行距離"},
    {"txt_車体番号_5", "TYPED0CHASSIS", "車両マスター", "車台番号"},
    {"Text10", "P-77", "D_任意保険", "証券番号"},
};
const TypedBox& typedBox(const char* box) {
    for (const TypedBox& t : kTypedBoxes)
        if (std::strcmp(t.box, box) == 0) return t;
    ADD_FAILURE() << "no text for the box " << box;
    return kTypedBoxes[0];
}

// Whether a window shows a customer or a vehicle in the shared record panels.
bool showsARecordPanel(QWidget* w) {
    for (QObject* o : w->findChildren<QObject*>())
        if (dynamic_cast<tavro::consoles::CustomerPanel*>(o) || dynamic_cast<tavro::consoles::VehiclePanel*>(o)) return true;
    return false;
}

QLineEdit* lineNamed(QWidget* w, const char* name) {
    for (QLineEdit* e : w->findChildren<QLineEdit*>(u(name)))
        if (e->window() == w->window()) return e;
    return nullptr;
}

// A value as typed or stored, its separators and formatting left out: "P-77" and "P77", "45,678"
// and "45678" are the same.
QString significant(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c.isDigit() || (c >= u'A' && c <= u'Z')) out += c;
    return out;
}

class TypingKeptOverAnotherRecord : public TypingKept {
protected:
    void fill() override {
        TypingKept::fill();
        tavro::Database& db = folder->db();
        db.execute(u("UPDATE 顧客マスター SET FAX番号 = '03-1111-3333', 電話番号 = '03-1111-2222' WHERE 顧客コード = 1"));
        db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 電話番号, FAX番号) VALUES "
                     "(2, '（株）山本商会', 'ﾔﾏﾓﾄｼｮｳｶｲ', '06-2222-3333', '06-2222-4444'), (3, '加藤一郎', 'ｶﾄｳｲﾁﾛｳ', '03-3333-4444', NULL)"));
        for (const auto& [id, owner] : {std::pair{11, 1}, {12, 1}, {21, 2}})
            db.execute(u("INSERT INTO 車両マスター (ID, 顧客コード, 陸運支局, 数字, かな, 車両番号, 登録番号, 車名, 走行距離) "
                         "VALUES (?, ?, '品川', '500', 'あ', ?, ?, 'プリウス', 40000)"),
                       {id, owner, id, u("品川500あ%1").arg(id)});
        db.execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 保険料, 変更) "
                     "VALUES (5, 1, 11, 1, 1, 1, 0, 'P-5', '50,000', 0), (6, 2, 21, 1, 1, 1, 0, 'P-6', '60,000', 0)"));
        for (const char* t : kTables) db.execute(u("CREATE TABLE 保存_%1 AS SELECT * FROM %1").arg(u(t)));
        auto zaiko = tavro::Database::open(folder->file(u("Zaiko.mdb")), false, true);
        tavro::test::createContractTable(*zaiko);
        tavro::test::createStockTable(*zaiko);
        zaiko->execute(u("INSERT INTO T_見積契約伝票 (伝票ID, 伝票種類, 車両ID, 購入者ふりがな, 購入者氏名, 購入者〒, 購入者住所) "
                         "VALUES (1, 2, 501, 'ｽｽﾞｷﾊﾅｺ', '鈴木花子', '140-0011', '東京都品川区大井1-2')"));
        zaiko->execute(u("INSERT INTO T_在庫車両 (車両ID, 登録番号, 車台番号, 型式1) VALUES (501, '足立 330 さ 1234', 'ZVW30-1234567', 'ZVW30')"));
    }
    static constexpr const char* kTables[] = {"顧客マスター", "車両マスター", "D_任意保険"};

    // The shop as filled, for the next case; the customer list's choice (customer 1) current, as
    // the vehicle form is opened for it.
    void restore() {
        for (const char* t : kTables) {
            g_DB->execute(u("DELETE FROM %1").arg(u(t)));
            g_DB->execute(u("INSERT INTO %1 SELECT * FROM 保存_%1").arg(u(t)));
        }
        g_KokyakuCode = 1;
        pus_ClearKokyaku();
        pf_DataGet(1);
    }
    // Every row of the three tables, by table and key.
    std::map<std::pair<QString, qint64>, QString> rows() {
        std::map<std::pair<QString, qint64>, QString> out;
        for (const char* t : kTables) {
            tavro::Recordset rs = g_DB->query(u("SELECT * FROM %1 ORDER BY rowid").arg(u(t)));
            const int fields = int(rs.fieldNames().size());
            const int key = rs.fieldIndex(std::strcmp(t, "顧客マスター") == 0 ? u("顧客コード") : u("ID"));
            for (; !rs.eof(); rs.moveNext()) {
                QStringList values;
                for (int i = 0; i < fields; ++i) values << rs.value(i).toString();
                out[{u(t), values.value(key).toLongLong()}] = values.join(u'|');
            }
        }
        return out;
    }
    static QString keyOf(const QString& table) { return table == u("顧客マスター") ? u("顧客コード") : u("ID"); }

    // The pickers hand back what the case brings.
    void standInForPickers() {
        tavro::test::registerStub(u("KokyakuWindow"), [this](QWidget*) { g_PickCode = m_pick.customer; });
        tavro::test::registerStub(u("SyaryoWindows"), [this](QWidget*) {
            g_PickCode = m_pick.customer;
            g_PickSyaryoID = m_pick.vehicle;
        });
    }
    Bringing m_pick;

    // The subjects of a window: its commands that open another window or start a new card, and
    // a double click in each list a command brings up.
    QStringList subjectsOf(const QString& name) {
        QStringList commands, out;
        inWindow(name, [&](QWidget* w) {
            for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(w)) commands << tavro::test::commandName(b);
        });
        for (const QString& named : commands) {
            tavro::test::OpeningWatch watch({name}, picks());
            QStringList before, after;
            const QList<tavro::test::Opened> opened = watch.openedBy([&] {
                inWindow(name, [&](QWidget* w) {
                    watch.keep(w);
                    QAbstractButton* b = command(w, named);
                    if (!b) return;
                    for (QAbstractItemView* v : listsShown(w)) before << v->objectName();
                    for (int i = 0; i < 20; ++i) folder->answer(tavro::vbNo);
                    b->click();
                    settle();
                    folder->clearAnswers();
                    if (w->isVisible())
                        for (QAbstractItemView* v : listsShown(w)) after << v->objectName();
                }, &watch);
            });
            const bool opens = std::any_of(opened.begin(), opened.end(), [&](const tavro::test::Opened& o) { return o.window != name; });
            if (opens || named.startsWith(u("新"))) out << named;
            for (const QString& list : after)
                if (!before.contains(list)) out << named + u(kThen) + list;
        }
        return out;
    }

    // Takes the way: its command, and the double click on the contract's row of the list it
    // brings up.
    void take(QWidget* w, const QString& way, const Bringing& b) {
        const QString named = way.section(u(kThen), 0, 0), list = way.section(u(kThen), 1);
        QAbstractButton* button = command(w, named);
        ASSERT_TRUE(button) << "no command " << named.toStdString();
        std::shared_ptr<tavro::test::ModalWatchState> picker;
        if (b.sold)
            picker = tavro::test::whenModal<frm見積参照>([sold = b.sold](frm見積参照* p) {
                p->DenID = sold;
                p->reject();
            });
        QApplication::setActiveWindow(w->window());
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        if (picker && picker->timer) delete picker->timer.data();
        if (list.isEmpty()) return;
        tavro::Grid* g = nullptr;
        for (tavro::Grid* each : w->findChildren<tavro::Grid*>(list))
            if (each->isVisible()) g = each;
        ASSERT_TRUE(g) << "the list is not shown";
        const int r = tavro::test::rowWith(*g, 0, QString::number(b.contract));
        ASSERT_GE(r, g->fixedRows()) << "no row of contract " << b.contract;
        tavro::test::clickCell(g, r, 1);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->cellIndex(r, 1)).center());
        settle();
    }

    // Another window stores customer 1, its car 11 and contract 5 (the store names them).
    void storeElsewhere() {
        g_DB->execute(u("UPDATE 顧客マスター SET 携帯番号 = '090-5555-6666' WHERE 顧客コード = 1"));
        g_DB->execute(u("UPDATE 車両マスター SET 車名 = 'アクア' WHERE ID = 11"));
        g_DB->execute(u("UPDATE D_任意保険 SET 保険料 = '55,000' WHERE ID = 5"));
        settle();
    }

    // The customer code and car ID a window shows, and its contract's policy number (empty on a
    // window without one).
    struct Shown {
        qint32 customer = 0, vehicle = 0;
        bool customerStored = false, vehicleStored = false;
        QString policy;
    };
    static Shown shownIn(QWidget* w, const char* contractBox) {
        Shown s;
        if (QLineEdit* code = lineNamed(w, "im_NO")) s.customer = code->text().toInt();
        else if (auto* label = w->findChild<QLabel*>(u("lbl_KID"))) s.customer = label->text().toInt();
        s.customerStored = g_DB->scalar(u("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客コード = ?"), {s.customer}).toInt() > 0;
        if (auto* label = w->findChild<QLabel*>(u("lblSno"))) s.vehicle = label->text().toInt();
        s.vehicleStored = s.vehicle <= g_DB->scalar(u("SELECT MAX(ID) FROM 車両マスター")).toInt();
        if (*contractBox) s.policy = lineNamed(w, contractBox)->text();
        return s;
    }
    // The policy number of the car's contract (empty: none).
    static QString policyOf(qint32 vehicle) {
        return g_DB->scalar(u("SELECT 証券番号 FROM D_任意保険 WHERE 車両ID = ? ORDER BY rowid"), {vehicle}).toString();
    }
    // A car row that holds nothing the clerk could have filled in: no plate, name, chassis number
    // or mileage.
    static bool emptyCar(qint64 id) {
        return g_DB->scalar(u("SELECT COUNT(*) FROM 車両マスター WHERE ID = ? AND COALESCE(TRIM(車名), '') = '' AND "
                              "COALESCE(TRIM(車台番号), '') = '' AND COALESCE(走行距離, 0) = 0 AND COALESCE(車両番号, 0) = 0 AND "
                              "COALESCE(TRIM(かな), '') = ''"),
                            {id})
                   .toInt() > 0;
    }

    void checkCase(QWidget* w, const ReplacingRow& row, const ReplacingWay& way, Start start, TypedIn typed, const Bringing& b) {
        const bool insurance = *row.contractBox;
        const Over& over = start == Start::AStoredRecord ? way.stored : way.fresh;
        if (start == Start::AStoredRecord) {
            // Customer 1's car 11 (and its contract 5) as the clerk brings them up.
            m_pick = {Brought::Same, 1, 11, 5};
            ASSERT_NO_FATAL_FAILURE(take(w, u(row.start), m_pick));
        }
        folder->clearMsgBoxes();
        const Shown before = shownIn(w, row.contractBox);
        if (start == Start::AStoredRecord) {
            ASSERT_EQ(before.customer, 1);
            ASSERT_EQ(before.vehicle, 11);
            if (insurance) ASSERT_EQ(before.policy, u("P-5"));
        } else {
            if (row.freshCustomer) ASSERT_EQ(before.customer, row.freshCustomer);
            else ASSERT_FALSE(before.customerStored);
            ASSERT_FALSE(before.vehicleStored);
        }

        const bool givenUp = typed == TypedIn::ABoxItReplacesGivenUp;
        const char* typedInto = typed == TypedIn::ABoxItReplaces || givenUp ? over.replaces
                                : typed == TypedIn::ABoxItLeaves         ? over.leaves
                                                                         : "";
        QPointer<QLineEdit> box = *typedInto ? lineNamed(w, typedInto) : nullptr;
        QString typedText;
        if (*typedInto) {
            ASSERT_TRUE(box) << "no box " << typedInto;
            typeInto(box, u(typedBox(typedInto).text));
            typedText = box->text();
        }
        if (b.record == Brought::SameStoredElsewhere) storeElsewhere();

        // Typing in a box the way shows anew is asked for: Enter keeps it, Yes gives it up and the
        // way's own questions follow. Otherwise the way's own questions get the clerk's answers.
        const bool asks = typed == TypedIn::ABoxItReplaces || givenUp;
        m_pick = b;
        folder->clearMsgBoxes();
        folder->clearAnswers();
        if (typed == TypedIn::ABoxItReplaces) folder->answer(tavro::test::ProgramFolder::kEnter);
        if (givenUp) folder->answer(kYes);
        if (typed != TypedIn::ABoxItReplaces)
            for (int a : b.answers) folder->answer(a);
        ASSERT_NO_FATAL_FAILURE(take(w, u(way.way), b));
        const bool pending = folder->pendingAnswers() > 0;
        folder->clearAnswers();
        QList<tavro::MsgBoxCall> givingUp, ownQuestions;
        for (const tavro::MsgBoxCall& c : folder->msgBoxes()) {
            if (c.prompt.contains(u("入力を破棄"))) givingUp << c;
            else if ((c.buttons & 0xF) != tavro::vbOKOnly) ownQuestions << c;  // a box with a choice: a question
        }
        const QString said = folder->prompts().join(u'|');
        EXPECT_EQ(!givingUp.isEmpty(), asks) << "said: " << said.toStdString();
        for (const tavro::MsgBoxCall& c : givingUp) EXPECT_EQ(tavro::enterAnswer(c.buttons), tavro::vbNo) << c.prompt.toStdString();
        // (Over typing given up, a way's own question may be the one that gave it up.)
        if (!givenUp) EXPECT_FALSE(pending) << "a question the way should ask was not asked; said: " << said.toStdString();
        if (typed == TypedIn::Nothing || typed == TypedIn::ABoxItLeaves) {
            // The way asks its own questions only: over a stored record whose content it would
            // replace, naming that record, with No (and Enter) replacing nothing.
            EXPECT_EQ(ownQuestions.size(), qsizetype(b.answers.size())) << "said: " << said.toStdString();
            for (const tavro::MsgBoxCall& c : ownQuestions) EXPECT_EQ(tavro::enterAnswer(c.buttons), tavro::vbNo) << c.prompt.toStdString();
            if (*b.named && !ownQuestions.isEmpty())
                EXPECT_TRUE(ownQuestions.first().prompt.contains(u(b.named))) << ownQuestions.first().prompt.toStdString();
        }

        // One record shown: the one brought, or, asked and answered by Enter, the one before.
        const Shown after = shownIn(w, row.contractBox);
        const bool keptByEnter = typed == TypedIn::ABoxItReplaces;
        const bool kept = keptByEnter || typed == TypedIn::ABoxItLeaves;
        if (keptByEnter) {
            EXPECT_EQ(after.customer, before.customer);
            EXPECT_EQ(after.vehicle, before.vehicle);
        } else {
            if (b.shownCustomer) EXPECT_EQ(after.customer, b.shownCustomer);
            else EXPECT_FALSE(after.customerStored) << "customer " << after.customer;
            if (b.shownVehicle) EXPECT_EQ(after.vehicle, b.shownVehicle);
            else EXPECT_FALSE(after.vehicleStored) << "vehicle " << after.vehicle;
        }
        if (kept) EXPECT_TRUE(box && box->text() == typedText) << "the typing is gone: " << (box ? box->text().toStdString() : "");
        if (givenUp) EXPECT_TRUE(box && box->text() != typedText) << "the typing given up is still there";
        // The contract shown is the car's own (or a new one), unless the clerk's typing stays in it.
        if (insurance && !(kept && std::strcmp(typedInto, row.contractBox) == 0)) {
            const QString own = after.vehicleStored ? policyOf(after.vehicle) : QString();
            EXPECT_EQ(after.policy, own) << "the contract shown is not the car's";
        }

        // F1, every question answered Yes: the records shown are written, no other row.
        const auto rowsBefore = rows();
        folder->clearMsgBoxes();
        for (int i = 0; i < 10; ++i) folder->answer(kYes);
        QAbstractButton* f1 = command(w, u("F1：登録 (cmdFkey_0)"));
        ASSERT_TRUE(f1);
        f1->click();
        settle();
        folder->clearAnswers();
        const auto rowsAfter = rows();
        const QString stored = folder->prompts().join(u'|');
        const qint32 newVehicle = after.vehicleStored ? 0 : g_DB->scalar(u("SELECT MAX(ID) FROM 車両マスター")).toInt();
        const qint32 carWritten = after.vehicleStored ? after.vehicle : newVehicle;
        const bool contractTyped = kept && insurance && std::strcmp(typedInto, row.contractBox) == 0;
        for (const auto& [key, values] : rowsAfter) {
            const auto was = rowsBefore.find(key);
            if (was != rowsBefore.end() && was->second == values) continue;
            const bool isNew = was == rowsBefore.end();
            const QString& table = key.first;
            bool allowed = false;
            if (table == u("顧客マスター")) allowed = after.customerStored ? key.second == after.customer : isNew;
            else if (table == u("車両マスター")) allowed = after.vehicleStored ? key.second == after.vehicle : isNew;
            else allowed = g_DB->scalar(u("SELECT 車両ID FROM D_任意保険 WHERE ID = ?"), {key.second}).toInt() == carWritten;
            EXPECT_TRUE(allowed) << "F1 wrote a row the window does not show: " << table.toStdString() << " " << key.second
                                 << "; said: " << stored.toStdString();
            // A store adds no record the clerk filled nothing in.
            if (isNew && table == u("車両マスター")) EXPECT_FALSE(emptyCar(key.second)) << "F1 added an empty car; said: " << stored.toStdString();
            if (isNew && table == u("D_任意保険"))
                EXPECT_TRUE(contractTyped) << "F1 added a contract nobody typed; said: " << stored.toStdString();
        }
        for (const auto& [key, values] : rowsBefore)
            EXPECT_TRUE(rowsAfter.count(key)) << "F1 deleted " << key.first.toStdString() << " " << key.second;
        if (!*typedInto) return;
        const TypedBox& t = typedBox(typedInto);
        const QString table = u(t.table);
        if (kept && after.customerStored) {
            // The typing kept is stored into the record it was typed for.
            const qint64 record = table == u("顧客マスター") ? after.customer : carWritten;
            const QString column = table == u("D_任意保険") ? u("車両ID") : keyOf(table);
            const QVariant value =
                g_DB->scalar(u("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid").arg(u(t.column), table, column), {record});
            EXPECT_EQ(significant(value.toString()), significant(u(t.text))) << "not stored where it was typed: " << t.column;
        }
        if (givenUp) {
            // The typing given up is stored nowhere.
            int found = 0;
            tavro::Recordset rs = g_DB->query(u("SELECT %1 FROM %2").arg(u(t.column), table));
            for (; !rs.eof(); rs.moveNext())
                if (significant(rs.value(0).toString()) == significant(u(t.text))) ++found;
            EXPECT_EQ(found, 0) << "the typing given up was stored: " << t.column << "; said: " << stored.toStdString();
        }
    }
};

TEST_F(TypingKeptOverAnotherRecord, AWayThatShowsAnotherRecordAsksOnlyOverTypingItWouldReplaceAndTheStoreWritesWhatItShows) {
    // The windows that show a customer or a vehicle, from the program.
    QStringList windows;
    tavro::test::forEachRegisteredWindow(*folder, frame, [&](const QString& name, QWidget* w) {
        if (showsARecordPanel(w)) windows << name;
    });
    closeAll();
    ASSERT_FALSE(windows.isEmpty());
    for (const ReplacingRow& r : kReplacingRows)
        EXPECT_TRUE(windows.contains(u(r.window))) << "a row for a window that shows no record panel: " << r.window;

    int ways = 0, cases = 0;
    QStringList failedCases;
    for (const QString& name : windows) {
        SCOPED_TRACE(name.toStdString());
        const ReplacingRow* row = replacingRowFor(name);
        restore();
        const QStringList subjects = subjectsOf(name);
        RecordProperty(("subjects of " + name).toStdString(), subjects.join(u("; ")).toStdString());
        if (!row) {
            ADD_FAILURE() << "a window that shows a record panel and no row; its subjects: " << subjects.join(u("; ")).toStdString();
            continue;
        }
        for (const QString& s : subjects)
            if (!row->others.count(s) &&
                std::none_of(row->ways.begin(), row->ways.end(), [&](const ReplacingWay& w) { return u(w.way) == s; }))
                ADD_FAILURE() << "a subject the row does not name: " << s.toStdString();
        for (const ReplacingWay& w : row->ways)
            EXPECT_TRUE(subjects.contains(u(w.way))) << "a way no subject reaches: " << w.way;
        for (const auto& [other, why] : row->others) EXPECT_TRUE(subjects.contains(other)) << "no such subject: " << other.toStdString();

        standInForPickers();
        for (const ReplacingWay& way : row->ways) {
            if (!subjects.contains(u(way.way))) continue;
            SCOPED_TRACE(way.way);
            ++ways;
            for (const Start start : {Start::AStoredRecord, Start::ANewCard}) {
                const Over& over = start == Start::AStoredRecord ? way.stored : way.fresh;
                for (const TypedIn typed : {TypedIn::Nothing, TypedIn::ABoxItReplaces, TypedIn::ABoxItReplacesGivenUp, TypedIn::ABoxItLeaves}) {
                    if (typed == TypedIn::ABoxItLeaves && !*over.leaves) continue;  // it leaves no box
                    if (typed != TypedIn::Nothing && typed != TypedIn::ABoxItLeaves && !*over.replaces) continue;
                    for (const Bringing& b : over.brings) {
                        SCOPED_TRACE(std::string(nameOf(start)) + ", " + nameOf(typed) + ", " + nameOf(b.record));
                        ++cases;
                        restore();
                        const int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
                        ASSERT_TRUE(inWindow(name, [&](QWidget* w) { checkCase(w, *row, way, start, typed, b); }));
                        if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failuresBefore)
                            failedCases << QStringLiteral("%1 / %2 / %3 / %4 / %5")
                                               .arg(name, u(way.way), u(nameOf(start)), u(nameOf(typed)), u(nameOf(b.record)));
                    }
                }
            }
        }
    }
    RecordProperty("ways", ways);
    RecordProperty("cases", cases);
    RecordProperty("failed", failedCases.join(u("; ")).toStdString());
    std::cout << ways << " ways, " << cases << " cases; failed: " << failedCases.join(u("; ")).toStdString() << "\n";
}

}  // namespace

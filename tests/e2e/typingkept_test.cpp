// A window that opens another over typing the clerk has not stored keeps that typing, or asks
// before giving it up (No the default). The subjects come from the program: every registered
// window is opened as the program shows it (a modal window inside its own showing) and each of
// its commands is pressed with every other registered window standing in; a command that opens
// one is a subject. The window's row says how the clerk leaves typing in it and how that typing
// is seen; each subject's command is pressed over the typing with every question answered No,
// and the typing must still be in the window of that name. A window with a subject and no row
// fails the test, and so does a row no subject reaches.
#include "consoles/frmninihoken.h"
#include "customers/frmkokyakuedit.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/syaryo.h"
#include "customers/frmjin001.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "program_start.h"
#include "shell/globals.h"
#include "shell/windowregistry.h"
#include "slips/frmbunrui.h"
#include "slips/frmmentesyohi.h"
#include "slips/frmseibidenpyou.h"
#include "slips/itempicker.h"
#include "slips/nyukin.h"
#include "slips/rowcommands.h"
#include "slips/shopmastereditor.h"
#include "support/listclick.h"
#include "support/modals.h"
#include "support/openings.h"
#include "support/typing.h"
#include "support/windowboxes.h"

#include <QAbstractButton>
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
#include <QTest>
#include <QTimer>

#include <functional>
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
void typeInto(QLineEdit* box, const QString& text) {
    QApplication::setActiveWindow(box->window());
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    tavro::test::typeText(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    settle();
}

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

// Types into a grid's cell as the clerk does: the cell chosen, F2, the text over what it held, Enter.
void typeCell(tavro::Grid* g, int r, int c, const QString& text) {
    QApplication::setActiveWindow(g->window());
    g->setFocus();
    g->setCurrentIndex(g->cellIndex(r, c));
    QTest::keyClick(g, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && g->viewport()->isAncestorOf(editor)) << "no editor in the cell";
    editor->selectAll();
    tavro::test::typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
}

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

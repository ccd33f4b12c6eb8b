// A listed grid that follows stored records in place: what a change does to the rows, and what
// of the clerk's it leaves alone.
#include "common/listedrows.h"

#include "platform/database.h"
#include "platform/grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "support/typing.h"
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <map>

using tavro::Grid;
using tavro::ListedRows;
using tavro::RecordChange;
using tavro::RecordKind;
using tavro::RecordRef;

namespace {

// Cars 1 to 4 listed with their owner's name; the store is a map the test changes.
struct Car {
    QString name;
    qint64 owner;
};
struct Owner {
    QString name;
};

struct CarList {
    QPointer<QWidget> window = new QWidget;
    Grid* grid = new Grid(window);
    std::map<qint64, Car> cars{{1, {"プリウス", 10}}, {2, {"アクア", 10}}, {3, {"フィット", 20}}, {4, {"ノート", 30}}};
    std::map<qint64, Owner> owners{{10, {"山田"}}, {20, {"佐藤"}}, {30, {"鈴木"}}};
    QList<QList<qint64>> reads;  // the keys of each reading
    int wholeReads = 0;          // readings of the whole list
    bool failing = false;
    QStringList said;
    QList<ListedRows::Dropped> dropped;  // as the list said it dropped typing
    ListedRows* listed = nullptr;

    // ownerColumns: the columns that show a car's owner (empty: every column); moreCars: cars
    // 5, 6, ... of 鈴木 (30) listed after the four.
    explicit CarList(QList<int> ownerColumns = {2}, int moreCars = 0) {
        for (int k = 0; k < moreCars; ++k) cars[5 + k] = {QStringLiteral("車%1").arg(5 + k), 30};
        (new QVBoxLayout(window))->addWidget(grid);
        grid->setEditable(true);
        grid->setFixedRows(1);
        grid->setFixedCols(0);
        grid->setCols(3);
        grid->setRows(1);
        grid->setColDataType(0, Grid::Boolean);
        ListedRows::Source source;
        source.kind = RecordKind::Vehicle;
        source.read = [this](const tavro::NamedKeys& named) {
            reads << named.keys();
            if (failing) throw tavro::DbError(QStringLiteral("database is locked"));
            QList<ListedRows::Row> rows;
            if (named.whole()) {
                ++wholeReads;
                for (const auto& [key, car] : cars) rows << row(key);
            } else {
                for (qint64 key : named.keys())
                    if (cars.count(key)) rows << row(key);
            }
            return rows;
        };
        source.failed = [this](const QString& d) { said << d; };
        source.ownerColumns = std::move(ownerColumns);
        source.dropped = [this](const QList<ListedRows::Dropped>& d) { dropped << d; };
        source.tickColumns = {0};
        listed = new ListedRows(grid, window, source);
        auto it = cars.begin();
        listed->fill([&](ListedRows::Row& r) {
            if (it == cars.end()) return false;
            r = row(it->first);
            ++it;
            return true;
        });
        window->resize(400, 300);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    ~CarList() { delete window.data(); }

    ListedRows::Row row(qint64 key) const {
        const Car& car = cars.at(key);
        return {key, {QString(), car.name, owners.at(car.owner).name}, {RecordRef{RecordKind::Customer, car.owner}}, car.owner};
    }
    int rowOf(const QString& car) const {
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 1) == car) return r;
        return -1;
    }
    QStringList column(int c) const {
        QStringList out;
        for (int r = 1; r < grid->rows(); ++r) out << grid->textMatrix(r, c);
        return out;
    }
    // The cell's editor opened as the clerk opens it, the text typed over what it held.
    QLineEdit* typeInto(int r, int c, const QString& text) {
        grid->setRow(r);
        grid->setCol(c);
        grid->setFocus();
        grid->edit(grid->cellIndex(r, c));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor) return nullptr;
        editor->selectAll();
        tavro::test::typeText(editor, text);
        return editor;
    }
    void announce(RecordKind kind, qint64 key, RecordChange::What what = RecordChange::Stored) {
        tavro::announceChange({kind, what, key, 0, {}});
        tavro::deliverAnnouncedChanges();
    }
};

}  // namespace

// What the clerk made stays whatever the change: the tick taken out, a name typed over and not
// stored, the order the clerk sorted and the row chosen; the rows show the records as stored now.
TEST(ListedRows, AChangeShowsTheRecordsAsStoredNowAndKeepsWhatTheClerkMade) {
    struct Case {
        const char* what;
        RecordKind kind;
        qint64 key;
        std::function<void(CarList&)> store;
        QStringList cars, owners;  // in the clerk's order (by car name, descending)
    };
    const Case cases[] = {
        {"the owner of two rows renamed", RecordKind::Customer, 10, [](CarList& l) { l.owners[10].name = "山田太郎"; },
         {"プリウス", "フィット", "ノート", "アクア"}, {"山田太郎", "佐藤", "鈴木", ""}},
        {"a car renamed", RecordKind::Vehicle, 4, [](CarList& l) { l.cars[4].name = "ノートe"; },
         {"プリウス", "フィット", "ノートe", "アクア"}, {"山田", "佐藤", "鈴木", ""}},
        {"a car moved to another owner", RecordKind::Vehicle, 3, [](CarList& l) { l.cars[3].owner = 30; },
         {"プリウス", "フィット", "ノート", "アクア"}, {"山田", "鈴木", "鈴木", ""}},
        {"a car deleted", RecordKind::Vehicle, 1, [](CarList& l) { l.cars.erase(1); },
         {"フィット", "ノート", "アクア"}, {"佐藤", "鈴木", ""}},
        {"an owner deleted with his car", RecordKind::Customer, 20, [](CarList& l) { l.cars.erase(3); },
         {"プリウス", "ノート", "アクア"}, {"山田", "鈴木", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarList l;
        l.grid->sortRows(1, 4, 1, 1, false);  // プリウス フィット ノート アクア
        l.grid->setCellChecked(l.rowOf("アクア"), 0, Grid::Unchecked);
        l.grid->setTextMatrix(l.rowOf("アクア"), 2, QStringLiteral("山田様"));  // typed over, not stored
        l.grid->setRow(l.rowOf("アクア"));
        l.grid->setCol(1);
        c.store(l);
        l.announce(c.kind, c.key);
        QStringList owners = c.owners;
        owners.last() = QStringLiteral("山田様");  // the typing wins over the stored name (山田 or 山田太郎)
        EXPECT_EQ(l.column(1), c.cars);
        EXPECT_EQ(l.column(2), owners);
        EXPECT_EQ(l.grid->row(), l.rowOf("アクア"));
        for (int r = 1; r < l.grid->rows(); ++r)
            EXPECT_EQ(l.grid->cellChecked(r, 0), r == l.rowOf("アクア") ? Grid::Unchecked : Grid::Checked) << r;
        EXPECT_TRUE(l.said.isEmpty());
    }
}

// The owner of most of the rows renamed: the list is read once, whole, not by the keys of the
// rows; the rows show the new name, and the clerk's tick, typing, chosen row and scroll stay.
TEST(ListedRows, AChangeNamingMostRowsReadsTheListOnceWholeAndKeepsWhatTheClerkMade) {
    CarList l({2}, 36);
    const int typed = l.rowOf("車20"), unticked = l.rowOf("車21"), chosen = l.rowOf("車30");
    l.grid->setTextMatrix(typed, 2, QStringLiteral("鈴木様"));  // typed over, not stored
    l.grid->setCellChecked(unticked, 0, Grid::Unchecked);
    l.grid->setRow(chosen);
    l.grid->setCol(1);
    l.grid->verticalScrollBar()->setValue(l.grid->verticalScrollBar()->maximum() / 2);
    const int scrolled = l.grid->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    l.owners[30].name = QStringLiteral("鈴木一郎");
    l.announce(RecordKind::Customer, 30);
    EXPECT_EQ(l.reads.size(), 1);
    EXPECT_EQ(l.wholeReads, 1);
    for (int r = 1; r < l.grid->rows(); ++r) {
        const QString owner = r == typed ? QStringLiteral("鈴木様") : l.owners.at(l.cars.at(l.grid->rowData(r)).owner).name;
        EXPECT_EQ(l.grid->textMatrix(r, 2), owner) << r;
        EXPECT_EQ(l.grid->cellChecked(r, 0), r == unticked ? Grid::Unchecked : Grid::Checked) << r;
    }
    EXPECT_EQ(l.grid->row(), chosen);
    EXPECT_EQ(l.grid->verticalScrollBar()->value(), scrolled);
    EXPECT_TRUE(l.said.isEmpty());
}

// Typing belongs to the owner it was typed for: a car that went to another owner drops the name
// typed for the former one (also one still being typed) and shows the new owner's, its tick taken
// out for the former owner is set again, and the list says which row and what; what was typed
// elsewhere in the row, or in rows whose owner stayed, stays, and so does their tick.
TEST(ListedRows, ACarMovedToAnotherOwnerDropsTheNameTypedAndTheTickTakenOutForTheFormerOne) {
    struct Case {
        const char* what;
        QList<int> ownerColumns;
        bool beingTyped;  // the name's editor still open when the change comes
        std::function<void(CarList&)> store;
        QStringList akua;     // the row of アクア (car 2, 山田's) afterwards: car name, owner's name
        QStringList dropped;  // what the list says it dropped from that row
    };
    const Case cases[] = {
        {"アクア moved to 鈴木", {2}, false, [](CarList& l) { l.cars[2].owner = 30; }, {"アクア改", "鈴木"}, {"山田様"}},
        {"アクア moved to 鈴木, the name being typed", {2}, true, [](CarList& l) { l.cars[2].owner = 30; }, {"アクア改", "鈴木"},
         {"山田様"}},
        {"アクア moved, every column the owner's", {}, false, [](CarList& l) { l.cars[2].owner = 30; }, {"アクア", "鈴木"},
         {"アクア改", "山田様"}},
        {"山田 renamed", {2}, false, [](CarList& l) { l.owners[10].name = "山田太郎"; }, {"アクア改", "山田様"}, {}},
        {"プリウス moved to 鈴木", {2}, false, [](CarList& l) { l.cars[1].owner = 30; }, {"アクア改", "山田様"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarList l(c.ownerColumns);
        const int r = l.rowOf("アクア");
        ASSERT_EQ(l.grid->cellChecked(r, 0), Grid::Checked);  // listed ticked
        l.grid->setCellChecked(r, 0, Grid::Unchecked);         // taken out
        l.grid->setTextMatrix(r, 1, QStringLiteral("アクア改"));  // typed over, not stored
        ASSERT_NE(l.typeInto(r, 2, QStringLiteral("山田様")), nullptr);
        if (!c.beingTyped) l.grid->finishEdit();
        c.store(l);
        l.announce(RecordKind::Vehicle, 2);
        l.announce(RecordKind::Vehicle, 1);
        l.announce(RecordKind::Customer, 10);
        const int now = l.rowOf("アクア") >= 0 ? l.rowOf("アクア") : l.rowOf("アクア改");
        l.grid->finishEdit();
        EXPECT_EQ((QStringList{l.grid->textMatrix(now, 1), l.grid->textMatrix(now, 2)}), c.akua);
        const bool moved = !c.dropped.isEmpty();
        EXPECT_EQ(l.grid->cellChecked(now, 0), moved ? Grid::Checked : Grid::Unchecked);
        QStringList said;
        for (const ListedRows::Dropped& d : l.dropped) {
            EXPECT_EQ(d.row, now);
            EXPECT_EQ(d.ticks, moved);
            said << d.typed;
        }
        EXPECT_EQ(said, c.dropped);
        // Another change of the row keeps what it shows now: nothing is dropped twice.
        l.dropped.clear();
        l.announce(RecordKind::Vehicle, 2);
        EXPECT_TRUE(l.dropped.isEmpty());
        EXPECT_EQ(l.grid->textMatrix(now, 2), c.akua.value(1));
    }
}

TEST(ListedRows, ACellBeingTypedKeepsItsTyping) {
    CarList l;
    const int r = l.rowOf("プリウス");
    QLineEdit* editor = l.typeInto(r, 2, QStringLiteral("山田様方"));
    ASSERT_NE(editor, nullptr);
    l.owners[10].name = QStringLiteral("山田太郎");
    l.announce(RecordKind::Customer, 10);
    EXPECT_EQ(editor->text(), QStringLiteral("山田様方"));
    EXPECT_EQ(l.grid->editingCell(), l.grid->cellIndex(r, 2));
    EXPECT_EQ(l.grid->textMatrix(l.rowOf("アクア"), 2), QStringLiteral("山田太郎"));
    l.grid->finishEdit();
    EXPECT_EQ(l.grid->textMatrix(r, 2), QStringLiteral("山田様方"));
}

// A change that names nothing the list shows reads nothing; neither does one heard while the
// window is put away, until it is shown again.
TEST(ListedRows, OnlyRecordsShownAreReadAndAWindowPutAwayReadsThemWhenShown) {
    CarList l;
    const quint64 before = tavro::Database::statementsRun();
    l.announce(RecordKind::Customer, 99);
    l.announce(RecordKind::Vehicle, 10);  // a car with an owner's number: another kind
    l.announce(RecordKind::Slip, 1);
    tavro::announceTableChange(QStringLiteral("M_諸費"));
    tavro::deliverAnnouncedChanges();
    EXPECT_TRUE(l.reads.isEmpty());
    EXPECT_EQ(tavro::Database::statementsRun(), before);

    l.window->hide();
    l.owners[30].name = QStringLiteral("鈴木一郎");
    l.announce(RecordKind::Customer, 30);
    EXPECT_TRUE(l.reads.isEmpty());
    l.window->show();
    EXPECT_EQ(l.reads, QList<QList<qint64>>{{4}});
    EXPECT_EQ(l.grid->textMatrix(l.rowOf("ノート"), 2), QStringLiteral("鈴木一郎"));
}

// A reading that fails keeps the list as shown, says why, and the rows it missed are read with the
// next change.
TEST(ListedRows, AFailedReadingKeepsTheListAndReadsItsRowsLater) {
    CarList l;
    l.failing = true;
    l.cars.erase(2);
    l.announce(RecordKind::Vehicle, 2);
    EXPECT_EQ(l.said, QStringList{QStringLiteral("database is locked")});
    EXPECT_EQ(l.column(1), (QStringList{"プリウス", "アクア", "フィット", "ノート"}));
    l.failing = false;
    l.owners[30].name = QStringLiteral("鈴木一郎");
    l.announce(RecordKind::Customer, 30);
    EXPECT_EQ(l.column(1), (QStringList{"プリウス", "フィット", "ノート"}));
    EXPECT_EQ(l.column(2), (QStringList{"山田", "佐藤", "鈴木一郎"}));
}

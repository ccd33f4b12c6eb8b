// A list bound to its source is read again when a store names the source, and the clerk's place in
// it stays: the text typed (cursor and selection), the entry chosen, an open popup and its
// highlighted entry, a list box's row and scroll.
#include "shell/sourcedlist.h"

#include "platform/grid.h"
#include "shell/recordchanges.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using tavro::ListSource;
using tavro::SourcedList;

// One list entry: the text shown and the key kept as the item's data.
struct Entry {
    QString text;
    int key;
};
using Entries = QList<Entry>;

// A table as the fill reads it: nullopt-like "unreadable" leaves the list as it is.
struct Source {
    Entries rows;
    bool readable = true;
    int reads = 0;
};

// Delivers announced changes straight away, then runs the event loop so anything the refill queued
// also takes effect before the checks.
void heard() {
    tavro::deliverAnnouncedChanges();
    QCoreApplication::processEvents();
}

QStringList texts(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i) out << box.itemText(i);
    return out;
}

QString currentOf(const QComboBox& box) {
    // Gives "-" when nothing is chosen, otherwise text/key such as "白/3".
    return box.currentIndex() < 0 ? QStringLiteral("-") : box.itemText(box.currentIndex()) + u'/' + box.itemData(box.currentIndex()).toString();
}

std::unique_ptr<QComboBox> boxOn(Source& source, bool editable) {
    auto box = std::make_unique<QComboBox>();
    box->setEditable(editable);
    // follow runs the fill once immediately, so reads is 1 as soon as boxOn returns.
    SourcedList::follow(box.get(), ListSource::table(QStringLiteral("T")), [&source](QComboBox* b) {
        ++source.reads;
        // Returning without clearing leaves the old entries in place. An empty list of rows is
        // treated the same as an unreadable table.
        if (!source.readable || source.rows.isEmpty()) return;  // an unreadable or empty table leaves the list
        b->clear();
        for (const Entry& e : source.rows) b->addItem(e.text, e.key);
    });
    // Adding to an empty QComboBox selects its first entry. This clears that choice so every case
    // starts with nothing chosen and, if editable, nothing typed.
    box->setCurrentIndex(-1);
    if (editable) box->setEditText({});
    return box;
}

TEST(SourcedList, ABoxFollowsItsSourceAndKeepsTheClerksPlace) {
    const Entries abc{{"赤", 1}, {"青", 2}, {"白", 3}};
    struct Case {
        const char* name;
        bool editable;
        Entries before;
        std::function<void(QComboBox&)> clerk;
        Entries after;
        QString chosen;  // "-" none, else text/key
        QString typed;   // the edit text afterwards (editable)
        int cursor = -1;
    };
    const Case cases[] = {
        {"an entry added, the typing kept", true, abc,
         [](QComboBox& b) {
             b.lineEdit()->setText(QStringLiteral("黄色"));
             b.lineEdit()->setCursorPosition(1);
         },
         {{"赤", 1}, {"黄", 4}, {"青", 2}, {"白", 3}}, "-", "黄色", 1},
        {"an entry added, the choice kept", true, abc, [](QComboBox& b) { b.setCurrentIndex(2); },
         {{"黒", 5}, {"赤", 1}, {"青", 2}, {"白", 3}}, "白/3", "白"},
        {"the entry chosen renamed: the text stays, nothing chosen", true, abc, [](QComboBox& b) { b.setCurrentIndex(1); },
         {{"赤", 1}, {"紺", 2}, {"白", 3}}, "-", "青"},
        {"a choice in a fixed box, its entry renamed: chosen by its key", false, abc, [](QComboBox& b) { b.setCurrentIndex(1); },
         {{"赤", 1}, {"紺", 2}, {"白", 3}}, "紺/2", ""},
        {"the entry chosen gone", false, abc, [](QComboBox& b) { b.setCurrentIndex(0); }, {{"青", 2}, {"白", 3}}, "-", ""},
        {"an empty list given its first entries chooses none", true, {}, [](QComboBox& b) { b.lineEdit()->setText("12"); },
         abc, "-", "12", 2},
        {"a selection in the typing kept", true, abc,
         [](QComboBox& b) {
             b.lineEdit()->setText(QStringLiteral("あいう"));
             // setSelection(1, 2) selects "いう" and leaves the cursor at 3. Both must survive the
             // refill.
             b.lineEdit()->setSelection(1, 2);
         },
         {{"赤", 1}}, "-", "あいう", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Source source{c.before};
        auto box = boxOn(source, c.editable);
        c.clerk(*box);
        // The selection is taken before the refill so it can be compared with the one afterwards.
        const QString selected = c.editable ? box->lineEdit()->selectedText() : QString();
        source.rows = c.after;
        tavro::announceTableChange(QStringLiteral("T"));
        heard();
        QStringList expected;
        for (const Entry& e : c.after) expected << e.text;
        EXPECT_EQ(texts(*box), expected);
        EXPECT_EQ(currentOf(*box), c.chosen);
        if (c.editable) {
            EXPECT_EQ(box->currentText(), c.typed);
            if (c.cursor >= 0) EXPECT_EQ(box->lineEdit()->cursorPosition(), c.cursor);
            EXPECT_EQ(box->lineEdit()->selectedText(), selected);
        }
    }
}

TEST(SourcedList, OnlyAStoreOfItsSourceIsHeardAndAnUnreadableSourceLeavesTheList) {
    Source source{{{"赤", 1}}};
    auto box = boxOn(source, true);
    ASSERT_EQ(source.reads, 1);
    // The box follows table T. A table named U and a file that happens to be named T must not
    // cause a read.
    tavro::announceTableChange(QStringLiteral("U"));
    tavro::announceFileChange(QStringLiteral("T"));
    heard();
    EXPECT_EQ(source.reads, 1);
    // An unreadable source is still read (reads becomes 2), but the box keeps 赤.
    source.readable = false;
    tavro::announceTableChange(QStringLiteral("T"));
    heard();
    EXPECT_EQ(source.reads, 2);
    EXPECT_EQ(texts(*box), QStringList{QStringLiteral("赤")});

    // A hand-off is read again when the window takes it, never on a notice.
    QComboBox handed;
    int reads = 0;
    // The fill shows how many times it has run, so the texts reveal each refill: "1" after follow.
    SourcedList::follow(&handed, ListSource::handOff(QStringLiteral("Temp.vsg")), [&reads](QComboBox* b) {
        b->clear();
        b->addItem(QString::number(++reads));
    });
    tavro::announceFileChange(QStringLiteral("Temp.vsg"));
    heard();
    EXPECT_EQ(reads, 1);
    // refillAll is the only thing that reads a hand-off again, which turns the count to "2".
    SourcedList::refillAll(&handed, ListSource::handOff(QStringLiteral("Temp.vsg")));
    EXPECT_EQ(texts(handed), QStringList{QStringLiteral("2")});
}

TEST(SourcedList, AnOpenPopupStaysOpenOnItsEntry) {
    Source source{{{"赤", 1}, {"青", 2}, {"白", 3}}};
    auto box = boxOn(source, true);
    box->show();
    box->showPopup();
    // Lets the queued showing of the popup take place before visibility is checked.
    heard();
    ASSERT_TRUE(box->view()->isVisible());
    // Highlights 白 at row 2. After 黒 is prepended, 白 sits at row 3 and the highlight must follow
    // it there.
    box->view()->setCurrentIndex(box->model()->index(2, 0));
    source.rows.prepend({"黒", 5});
    tavro::announceTableChange(QStringLiteral("T"));
    heard();
    EXPECT_TRUE(box->view()->isVisible());
    EXPECT_EQ(box->view()->currentIndex().data().toString(), QStringLiteral("白"));
    EXPECT_EQ(box->count(), 4);
    box->hidePopup();
}

TEST(SourcedList, AListBoxKeepsItsRowAndScroll) {
    Entries rows;
    for (int i = 0; i < 60; ++i) rows << Entry{QStringLiteral("地区%1").arg(i), i};
    QListWidget list;
    list.resize(120, 100);
    list.show();
    SourcedList::follow(&list, ListSource::file(QStringLiteral("L.TXT")), [&rows](QListWidget* l) {
        l->clear();
        for (const Entry& e : rows) l->addItem(e.text);
    });
    // Row 40 is chosen and scrolled into view, so the scroll bar is above 0 before the refill.
    list.setCurrentRow(40);
    list.scrollToItem(list.item(40));
    const int scroll = list.verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);
    rows.append({QStringLiteral("最後"), 99});
    // Adding 最後 and removing row 10 keeps 60 rows. 地区40 moves to row 39 and must still be current,
    // with the scroll value unchanged.
    rows.removeAt(10);
    tavro::announceFileChange(QStringLiteral("l.txt"));  // files by name, regardless of case
    heard();
    EXPECT_EQ(list.count(), 60);
    EXPECT_EQ(list.item(59)->text(), QStringLiteral("最後"));
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("地区40"));
    EXPECT_EQ(list.verticalScrollBar()->value(), scroll);
}

TEST(SourcedList, AGridColumnsChoicesFollow) {
    tavro::Grid grid;
    grid.setCols(3);
    grid.setRows(2);
    QString choices = QStringLiteral("#1;氏名|");
    // This form of follow fills column 2's choices from the returned string, and does so straight
    // away.
    SourcedList* s = SourcedList::follow(&grid, 2, ListSource::handOff(QStringLiteral("Temp.vsg")), [&choices] { return choices; });
    EXPECT_EQ(grid.colComboList(2), choices);
    choices = QStringLiteral("#1;氏名|#2;金額|");
    s->refill();
    EXPECT_EQ(grid.colComboList(2), choices);
    // of lists the followers attached to a widget. This grid has one, for column 2.
    ASSERT_EQ(SourcedList::of(&grid).size(), 1);
    EXPECT_EQ(SourcedList::of(&grid)[0]->column(), 2);
}

}  // namespace

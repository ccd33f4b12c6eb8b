// The scrolling entry list: what leaving a box does.
#include "common/scrollentrylist.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using tavro::ScrollEntryList;

namespace {

// A window with a panel of two one-box rows whose store step counts its calls.
struct TwoRows {
    QPointer<QWidget> window = new QWidget;
    QPointer<QWidget> panel = new QWidget(window);
    QLineEdit* boxes[2] = {new QLineEdit(panel), new QLineEdit(panel)};
    QScrollBar* vs = new QScrollBar(panel);
    int stores = 0;

    TwoRows() {
        auto* list = new ScrollEntryList(2, ScrollEntryList::Entry{QString()}, vs, panel);
        ScrollEntryList::Column c;
        c.boxes = {boxes[0], boxes[1]};
        c.clear = [this](int r) { boxes[r]->clear(); };
        c.put = [this](int r, const ScrollEntryList::Entry& e) { boxes[r]->setText(e[0].toString()); };
        c.store = [this](int r, ScrollEntryList::Entry& e) {
            ++stores;
            e[0] = boxes[r]->text();
        };
        list->addColumn(c);
        auto* layout = new QVBoxLayout(panel);
        layout->addWidget(boxes[0]);
        layout->addWidget(boxes[1]);
        (new QVBoxLayout(window))->addWidget(panel);
        window->show();
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
    }
    ~TwoRows() { delete window; }
};

TEST(ScrollEntryList, MovingOnStoresTheBoxButDestroyingItDoesNot) {
    TwoRows w;
    w.boxes[0]->setFocus();
    QTest::keyClicks(w.boxes[0], "AB");
    w.boxes[1]->setFocus();
    EXPECT_EQ(w.stores, 1);

    // The boxes are destroyed while one has the focus: the store step must not run on a box
    // that is going away.
    QTest::keyClicks(w.boxes[1], "CD");
    delete w.panel;
    EXPECT_EQ(w.stores, 1);
}

}  // namespace

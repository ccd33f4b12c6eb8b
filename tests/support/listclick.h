#pragma once
// A click on the item of a list widget that shows a text, as the user picks it; an entry of a
// combo box's list picked with the mouse.
#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::test {

inline void clickItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Opens the box's list with a click on its arrow and clicks the entry that shows the text, as the
// clerk picks it with the mouse (nothing is typed, the box need not have had the focus).
inline void pickFromList(QComboBox* box, const QString& text) {
    const int i = box->findText(text, Qt::MatchExactly);
    ASSERT_GE(i, 0) << text.toStdString();
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 10000)) << "the list did not open";
    const QModelIndex entry = list->model()->index(i, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(entry);
    const QPoint at = list->visualRect(entry).center();
    // The list takes a pick on a release over the entry, and lets a release go by while it has
    // just opened (the release of the click that opened it): the clerk's click is taken once the
    // list takes one.
    QTest::mouseMove(list->viewport(), at);
    ASSERT_TRUE(QTest::qWaitFor(
        [list, at] {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            return !list->isVisible();
        },
        10000))
        << "the list took no pick";
}

}  // namespace tavro::test

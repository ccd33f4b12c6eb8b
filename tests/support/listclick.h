#pragma once
// A click on the item of a list widget that shows a text, as the user picks it.
#include <QListWidget>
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

}  // namespace tavro::test

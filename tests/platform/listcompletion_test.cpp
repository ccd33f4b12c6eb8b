#include "platform/listcompletion.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

void type(QWidget* w, const char* text) {
    for (const QChar c : u(text)) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A list box whose list holds what a correction in the middle makes of its text: the key lands
// where the cursor is and the text after it stays, nothing selected for the next key to replace.
// Typed at the end, the list still completes the text.
TEST(ListCompletion, AKeyInTheMiddleLeavesTheRestOfTheTextAsItWas) {
    tavro::completeListsAtTheEndOnly(qobject_cast<QApplication*>(QCoreApplication::instance()));
    QComboBox list;
    list.setEditable(true);
    list.setInsertPolicy(QComboBox::NoInsert);
    list.addItems({u("カローラ"), u("カローラフィールダー")});
    list.show();
    QApplication::setActiveWindow(&list);
    list.setFocus();
    QLineEdit* line = list.lineEdit();

    list.setEditText(u("カーラ"));
    line->setCursorPosition(1);
    type(&list, "ロ");  // 「カローラ」: what the list holds, made in the middle
    EXPECT_EQ(line->text(), u("カローラ"));
    EXPECT_EQ(line->cursorPosition(), 2);
    EXPECT_FALSE(line->hasSelectedText());
    type(&list, "ッ");
    EXPECT_EQ(line->text(), u("カロッーラ"));  // the rest kept, not replaced

    // At the end: completed from the list, the completion selected.
    list.setEditText(QString());
    type(&list, "カローラフ");
    EXPECT_EQ(line->text(), u("カローラフィールダー"));
    EXPECT_EQ(line->selectedText(), u("ィールダー"));
}

}  // namespace

#include "componentfolder.h"

#include <QApplication>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>

using components_test::ComponentTest;

TEST_F(ComponentTest, IMEOpenFollowsTheGridColumn) {
    auto form = std::make_unique<QWidget>();
    auto* grid = new QTableWidget(3, 4, form.get());
    grid->resize(400, 200);
    tavro::IclsIME* ime = tavro::createClsIME(form.get());
    ASSERT_NE(ime, nullptr);
    ime->setTarget(grid);
    // As the entry forms do: Japanese text in columns 1 and 2, numbers elsewhere.
    QObject::connect(grid, &QTableWidget::currentCellChanged, [ime](int, int col) {
        ime->setIMEOpen(col == 1 || col == 2);
    });
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    for (int col : {0, 1, 3, 2, 0}) {
        grid->setCurrentCell(1, col);
        grid->editItem(grid->item(1, col) ? grid->item(1, col) : (grid->setItem(1, col, new QTableWidgetItem), grid->item(1, col)));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(grid->isAncestorOf(editor)) << col;
        const bool open = col == 1 || col == 2;
        // What the input method asks the focused editor before it sends it any text.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
        EXPECT_EQ(query.value(Qt::ImEnabled).toBool(), open) << col;
        EXPECT_EQ(ime->IMEOpen(), open) << col;
        EXPECT_EQ(grid->testAttribute(Qt::WA_InputMethodEnabled), open) << col;
    }
    EXPECT_TRUE(prompts.isEmpty());
}

TEST_F(ComponentTest, WhatLinuxCannotDoBehavesAsAFailedCall) {
    QObject owner;
    tavro::IclsIME* ime = tavro::createClsIME(&owner);
    ASSERT_NE(ime, nullptr);
    // Before a target: the open status reads False and setting it changes nothing.
    ime->setIMEOpen(true);
    EXPECT_FALSE(ime->IMEOpen());
    // Conversion and sentence modes cannot be read or set.
    ime->setIMEMode(4);
    ime->setConvertMode(2);
    ime->setRoman(true);
    EXPECT_EQ(ime->IMEMode(), 5);
    EXPECT_EQ(ime->ConvertMode(), 1);
    EXPECT_FALSE(ime->Roman());
    EXPECT_EQ(ime->Version(), "");
    EXPECT_TRUE(prompts.isEmpty());

    // A target that is no widget: the message, and the target held before stays.
    QLineEdit box;
    ime->setTarget(&box);
    ime->setTarget(nullptr);
    ASSERT_EQ(prompts, QStringList{"指定されたﾊﾝﾄﾞﾙは無効です"});
    EXPECT_EQ(titles, QStringList{"IME制御ｸﾗｽﾗｲﾌﾞﾗﾘ"});
}

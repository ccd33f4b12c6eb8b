/*
 * Tests two keyboard helpers on a real, shown form. KeyChain is built over an ordered list of
 * fields and the form, and moves focus along that list on Return and the arrow keys; its
 * beforeMove hook can stop a move. FunctionKeyBar is built over the form and a list of buttons,
 * and turns function keys into clicks on those buttons.
 */
#include "platform/keychain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tavro;

// Return and Down both move forward and Up moves back, and the disabled field is passed over in
// both directions. Up on the first field and Shift+Return both leave the focus where it is.
TEST(KeyChain, EnterAndArrowsWalkTheFieldsSkippingDisabledOnes) {
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    QLineEdit a, b, c, d;
    for (QLineEdit* e : {&a, &b, &c, &d}) lay->addWidget(e);
    c.setEnabled(false);
    KeyChain chain({&a, &b, &c, &d}, &form);
    form.show();
    QApplication::setActiveWindow(&form);
    a.setFocus();

    QTest::keyClick(&a, Qt::Key_Return);
    EXPECT_TRUE(b.hasFocus());
    QTest::keyClick(&b, Qt::Key_Down);
    EXPECT_TRUE(d.hasFocus());  // c is disabled
    QTest::keyClick(&d, Qt::Key_Up);
    EXPECT_TRUE(b.hasFocus());
    QTest::keyClick(&b, Qt::Key_Up);
    EXPECT_TRUE(a.hasFocus());
    QTest::keyClick(&a, Qt::Key_Up);  // first field stays
    EXPECT_TRUE(a.hasFocus());
    QTest::keyClick(&a, Qt::Key_Return, Qt::ShiftModifier);  // modifiers pass through
    EXPECT_TRUE(a.hasFocus());

    // beforeMove gets the field being left, and returning false stops the move, so Return on a no
    // longer reaches b.
    chain.beforeMove = [&](QWidget* from, int) { return from != &a; };
    QTest::keyClick(&a, Qt::Key_Return);
    EXPECT_TRUE(a.hasFocus());
}

TEST(FunctionKeyBar, FunctionKeysClickTheBarButtons) {
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    QLineEdit field;
    lay->addWidget(&field);
    QPushButton f1, f5;
    int clicked1 = 0, clicked5 = 0;
    QObject::connect(&f1, &QPushButton::clicked, [&] { ++clicked1; });
    QObject::connect(&f5, &QPushButton::clicked, [&] { ++clicked5; });
    // The slot at index i answers key F(i+1), so index 0 is F1 and index 4 is F5; a nullptr slot
    // has no button. A disabled button is not clicked, so clicked5 stays at 1.
    FunctionKeyBar bar(&form, {&f1, nullptr, nullptr, nullptr, &f5});
    form.show();
    QApplication::setActiveWindow(&form);
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_F1);
    QTest::keyClick(&field, Qt::Key_F5);
    QTest::keyClick(&field, Qt::Key_F2);  // no command: nothing
    f5.setEnabled(false);
    QTest::keyClick(&field, Qt::Key_F5);
    EXPECT_EQ(clicked1, 1);
    EXPECT_EQ(clicked5, 1);
}

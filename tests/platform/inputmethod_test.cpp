// A composition left open is committed once, into the box or cell it was typed in, whichever way
// the clerk moves on; what the input method sends again of it afterwards goes nowhere. The ways a
// real input method shows are replayed from recordings in the windows' own tests; here are the
// keys an input method may pass on while it composes (the one recorded keeps them all), a click on
// another cell of a grid, and what must never be dropped.
#include "platform/inputmethod.h"

#include "support/imereplay.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using tavro::test::sendIm;

QString u(const char* s) { return QString::fromUtf8(s); }

// Sends an input-method event to the focus object, as an input method does.
void im(const QString& preedit, const QString& commit = {}) {
    QObject* focus = QGuiApplication::focusObject();
    ASSERT_TRUE(focus);
    QList<QInputMethodEvent::Attribute> attrs;
    if (!preedit.isEmpty()) attrs << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant());
    QInputMethodEvent e(preedit, attrs);
    e.setCommitString(commit);
    QCoreApplication::sendEvent(focus, &e);
    QCoreApplication::processEvents();
}

class Composition : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        for (QLineEdit** box : {&name, &next, &phone}) layout->addWidget(*box = new QLineEdit(&window));
        layout->addWidget(grid = new QTableWidget(2, 2, &window));
        tavro::setImeMode(name, tavro::ImeMode::On);
        tavro::setImeMode(next, tavro::ImeMode::On);
        tavro::setBoxKind(phone, tavro::BoxKind::Telephone);
        grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
        tavro::setCellImeModes(grid, [](const QModelIndex& i) { return i.column() == 0 ? tavro::ImeMode::On : tavro::ImeMode::Off; });
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void composeIn(QWidget* box) {
        tavro::test::clickThroughWindow(box);
        im(u("やまだ"));
        im(u("山田"));
    }
    QString cell(int row, int col) const { return grid->item(row, col) ? grid->item(row, col)->text() : QString(); }

    QWidget window;
    QLineEdit *name = nullptr, *next = nullptr, *phone = nullptr;
    QTableWidget* grid = nullptr;
};

// A key an input method passes on while it composes commits the composition where it was typed,
// then does its own job; the same text sent again afterwards is dropped wherever the focus is.
TEST_F(Composition, AKeyPassedOnWhileComposingCommitsTheCompositionFirst) {
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                              Qt::Key_Right, Qt::Key_F1, Qt::Key_F12, Qt::Key_PageDown}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        name->clear();
        next->clear();
        composeIn(name);
        QTest::keyClick(window.windowHandle(), key);
        EXPECT_EQ(name->text(), u("山田"));
        if (key == Qt::Key_Tab) EXPECT_EQ(QApplication::focusWidget(), next);
        im({}, u("山田"));  // the input method's own commit of what it held, to the focus of the moment
        EXPECT_EQ(name->text(), u("山田"));
        EXPECT_EQ(next->text(), QString());
    }
}

// Escape and a modifier alone leave the composition open.
TEST_F(Composition, EscapeAndAModifierLeaveTheCompositionOpen) {
    composeIn(name);
    QTest::keyClick(window.windowHandle(), Qt::Key_Shift);
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(name->text(), QString());
    im({}, u("山田"));
    EXPECT_EQ(name->text(), u("山田"));
}

// A click on another cell of the grid while a cell composes: the cell keeps its text, the clicked
// cell becomes current and its first key opens its editor, in its own mode.
TEST_F(Composition, AClickOnAnotherCellKeepsTheCompositionInItsCell) {
    tavro::test::clickThroughWindow(grid->viewport(), grid->visualRect(grid->model()->index(0, 0)).center());
    im(u("てんけん"));  // the grid has the focus: it opens the cell's editor and hands the composition on
    im(u("点検"));
    ASSERT_TRUE(grid->indexWidget(grid->model()->index(0, 0))) << "the cell's editor shows the composition";
    tavro::test::clickThroughWindow(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
    im({}, u("点検"));  // sent again, after the editor closed
    EXPECT_EQ(cell(0, 0), u("点検"));
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
    EXPECT_FALSE(tavro::test::focusTakesInputMethod());
    for (const char c : {'3', '0', '0', '0'}) QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(0, 1), u("3000"));
    EXPECT_EQ(cell(0, 0), u("点検"));
}

// What was typed is never dropped: a text committed the ordinary way (Enter) into the next box,
// the same text typed again after moving on, a closed box's commit in half width.
TEST_F(Composition, ATextTypedAgainIsNotTakenForTheInputMethodsSecondCommit) {
    composeIn(name);
    tavro::test::clickThroughWindow(next);
    im({}, u("山田"));  // the second commit
    im(u("やまだ"));
    im(u("山田"));
    im({}, u("山田"));  // typed again and confirmed by Enter
    EXPECT_EQ(name->text(), u("山田"));
    EXPECT_EQ(next->text(), u("山田"));

    tavro::test::clickThroughWindow(phone);
    EXPECT_FALSE(tavro::test::focusTakesInputMethod());
    im(u("０３"));  // a composition begun before the box closed the input method
    tavro::test::clickThroughWindow(name);
    EXPECT_EQ(phone->text(), u("03"));
    EXPECT_EQ(name->text(), u("山田"));
}

}  // namespace

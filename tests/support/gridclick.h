#pragma once
// A click on a grid's cell, as the clerk clicks it, a cell typed over, and the row of a grid that
// shows a text.
#include "platform/grid.h"
#include "support/typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::test {

inline void clickCell(Grid* g, int r, int c) {
    g->scrollTo(g->cellIndex(r, c));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->cellIndex(r, c)).center());
}

// Types into a grid's cell as the clerk does: the cell chosen, F2, the text over what it held, Enter.
inline void typeCell(Grid* g, int r, int c, const QString& text) {
    QApplication::setActiveWindow(g->window());
    g->setFocus();
    g->setCurrentIndex(g->cellIndex(r, c));
    QTest::keyClick(g, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && g->viewport()->isAncestorOf(editor)) << "no editor in the cell";
    editor->selectAll();
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    runWhatItBrings();
}

// The first row below the fixed rows whose cell in the column holds the text; -1 when none does.
inline int rowWith(const Grid& g, int col, const QString& text) {
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (g.textMatrix(r, col) == text) return r;
    return -1;
}

}  // namespace tavro::test

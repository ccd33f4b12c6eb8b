#pragma once
// A click on a grid's cell, as the clerk clicks it, and the row of a grid that shows a text.
#include "platform/grid.h"

#include <QString>
#include <QTest>

namespace tavro::test {

inline void clickCell(Grid* g, int r, int c) {
    g->scrollTo(g->cellIndex(r, c));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->cellIndex(r, c)).center());
}

// The first row below the fixed rows whose cell in the column holds the text; -1 when none does.
inline int rowWith(const Grid& g, int col, const QString& text) {
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (g.textMatrix(r, col) == text) return r;
    return -1;
}

}  // namespace tavro::test

#pragma once
// The grid columns a clerk types into, found from a window's widget tree: every editable grid
// (a tavro::Grid or another item view) and each of its columns that is shown, editable and not
// a check box. The tables of the rules about typing into grids take their subjects from here.
#include "platform/grid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <vector>

namespace tavro::test {

// A column a clerk types into: its window, its grid and where it stands.
struct GridColumn {
    QString window;
    QPointer<QAbstractItemView> view;
    int col = 0;
    QString caption;
    QString name() const { return window + u'/' + view->objectName() + u'/' + caption; }
};

inline int firstDataRow(QAbstractItemView* v) {
    if (auto* g = qobject_cast<Grid*>(v)) return g->fixedRows();
    return 0;
}

// A column's caption; a column without one is named by its place ("列8").
inline QString captionOf(QAbstractItemView* v, int c) {
    auto* g = qobject_cast<Grid*>(v);
    const QString caption = g ? g->textMatrix(g->fixedRows() - 1, c) : v->model()->headerData(c, Qt::Horizontal).toString();
    return caption.isEmpty() ? QStringLiteral("列%1").arg(c) : caption;
}

// The columns of a window's grids that a clerk can type into: shown, editable, not a check box.
inline std::vector<GridColumn> gridColumns(const QString& window, QWidget* w) {
    std::vector<GridColumn> out;
    for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QHeaderView*>(v) || v->editTriggers() == QAbstractItemView::NoEditTriggers || !v->model() ||
            v->window() != w->window())
            continue;
        auto* g = qobject_cast<Grid*>(v);
        if (g && !g->editable()) continue;
        for (int c = g ? g->fixedCols() : 0; c < v->model()->columnCount(); ++c) {
            if (auto* t = qobject_cast<QTableView*>(v); t && t->isColumnHidden(c)) continue;
            // A column a few twips wide stands for a hidden one: nobody clicks or reads it.
            if (auto* t = qobject_cast<QTableView*>(v); t && t->columnWidth(c) < 4) continue;
            if (g) {
                if (g->colLocked(c) || g->colDataType(c) == Grid::Boolean) continue;
            } else if (!(v->model()->flags(v->model()->index(0, c)) & Qt::ItemIsEditable)) {
                continue;
            }
            out.push_back({window, v, c, captionOf(v, c)});
        }
    }
    return out;
}

inline QString cellText(QAbstractItemView* v, int row, int col) {
    if (auto* g = qobject_cast<Grid*>(v)) return g->textMatrix(row, col);
    return v->model()->data(v->model()->index(row, col)).toString();
}

// A click on a row's tick, where the list draws it (the cell's check mark), as the clerk takes a
// row out of the list or puts it back.
inline void clickTick(QAbstractItemView* v, int row, int col) {
    const QModelIndex i = v->model()->index(row, col);
    v->scrollTo(i);
    QStyleOptionViewItem option;
    option.initFrom(v->viewport());
    option.rect = v->visualRect(i);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect tick = v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, v);
    QApplication::setActiveWindow(v->window());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, tick.isValid() ? tick.center() : option.rect.center());
    QCoreApplication::processEvents();
}

inline void clickCell(QAbstractItemView* v, int row, int col) {
    const QModelIndex i = v->model()->index(row, col);
    v->scrollTo(i);
    QApplication::setActiveWindow(v->window());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    QCoreApplication::processEvents();
}

}  // namespace tavro::test

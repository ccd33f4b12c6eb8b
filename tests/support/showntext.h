#pragma once
// Everything a window shows as text, for the tables that look for a record on a screen: its
// title, labels, boxes and text areas, the list boxes' texts and the cells of its lists and grids.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace tavro::test {

struct ShownText {
    bool hiddenToo = false;    // also what waits hidden (a panel not shown yet)
    bool listEntries = false;  // every entry a list box offers, not only the one it shows
};

inline QString everythingShown(QWidget* w, ShownText how = {}) {
    QStringList out{w->windowTitle()};
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!how.hiddenToo && !c->isVisibleTo(w)) continue;
        if (auto* l = qobject_cast<QLabel*>(c)) out << l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(c)) out << e->text();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(c)) out << p->toPlainText();
        else if (auto* b = qobject_cast<QComboBox*>(c)) {
            out << b->currentText();
            for (int i = 0; how.listEntries && i < b->count(); ++i) out << b->itemText(i);
        } else if (auto* v = qobject_cast<QAbstractItemView*>(c); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int r = 0; r < std::min(m->rowCount(), 200); ++r)
                for (int col = 0; col < m->columnCount(); ++col) out << m->index(r, col).data().toString();
        }
    }
    return out.join(u'|');
}

}  // namespace tavro::test

#include "platform/typedboxes.h"

#include "platform/grid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tavro {

namespace {
bool partOfAnotherBox(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}
}  // namespace

QList<QWidget*> typedBoxesIn(const QWidget* root) {
    QList<QWidget*> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (auto* g = qobject_cast<Grid*>(w)) {
            if (g->editable()) out << w;
            continue;
        }
        if (partOfAnotherBox(w)) continue;
        const auto* e = qobject_cast<QLineEdit*>(w);
        const auto* p = qobject_cast<QPlainTextEdit*>(w);
        const auto* s = qobject_cast<QAbstractSpinBox*>(w);
        const auto* b = qobject_cast<QAbstractButton*>(w);
        if ((e && !e->isReadOnly()) || (p && !p->isReadOnly()) || (s && !s->isReadOnly()) || qobject_cast<QComboBox*>(w) ||
            (b && b->isCheckable()))
            out << w;
    }
    return out;
}

QStringList shownIn(const QList<QWidget*>& boxes) {
    QStringList out;
    for (const QWidget* w : boxes) {
        if (const auto* g = qobject_cast<const Grid*>(w)) {
            QStringList rows;
            for (int r = g->fixedRows(); r < g->rows(); ++r) {
                QStringList cells;
                for (int c = g->fixedCols(); c < g->cols(); ++c) cells << g->textMatrix(r, c);
                rows << cells.join(QChar(0x1f));
            }
            out << rows.join(QChar(0x1e));
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            out << c->currentText();
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            out << e->text();
        } else if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
            out << p->toPlainText();
        } else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
            out << s->text();
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            out << (b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        } else {
            out << QString();
        }
    }
    return out;
}

}  // namespace tavro

#include "platform/clerkplace.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QTableView>

#include <algorithm>

namespace tavro {

namespace {

// Watches the presses and drags on a view's cells. Qt makes the cell a Shift+click or a drag
// reaches current, so that the next key would be typed there, in a cell the clerk never put the
// cursor in: those are taken here and highlight instead.
class PlaceKeeper : public QObject {
public:
    PlaceKeeper(QAbstractItemView* view, std::function<void(const QModelIndex&)> highlight)
        : QObject(view), m_view(view), m_highlight(std::move(highlight)) {
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        // A press on a caption would select its column and make its top cell current.
        if (auto* table = qobject_cast<QTableView*>(view)) {
            disconnect(table->horizontalHeader(), &QHeaderView::sectionPressed, table, nullptr);
            disconnect(table->horizontalHeader(), &QHeaderView::sectionEntered, table, nullptr);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_view) return event->type() == QEvent::KeyPress && key(static_cast<QKeyEvent*>(event));
        if (watched != m_view->viewport()) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return press(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return drag(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            m_leftPressed = m_pressedOnCell = false;
            m_reached = QPersistentModelIndex();
            return false;
        default:
            return false;
        }
    }

private:
    bool press(QMouseEvent* event) {
        m_leftPressed = m_pressedOnCell = false;
        m_reached = QPersistentModelIndex();
        m_keyReached = QPersistentModelIndex();
        if (event->button() != Qt::LeftButton) return false;
        m_leftPressed = true;
        const QModelIndex at = m_view->indexAt(event->position().toPoint());
        const bool shift = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == Qt::ShiftModifier;
        if (!shift) {
            m_pressedOnCell = at.isValid();
            return false;
        }
        if (!at.isValid()) return true;  // nothing to reach
        if (!hasPlace()) {
            // No place yet: the press chooses one, as it does without Shift.
            QMouseEvent plain(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                              event->button(), event->buttons(), Qt::NoModifier, event->pointingDevice());
            QCoreApplication::sendEvent(m_view->viewport(), &plain);
            return true;
        }
        extendTo(at);
        return true;
    }

    // Shift with an arrow: the far end of the block moves one cell that way, as a Shift+click on
    // that cell would reach it; the current cell stays. Any other key starts from the current cell
    // again.
    bool key(QKeyEvent* event) {
        const int k = event->key();
        const bool arrow = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right;
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (!arrow || mods != Qt::ShiftModifier) {
            if (k != Qt::Key_Shift) m_keyReached = QPersistentModelIndex();
            return false;
        }
        if (!hasPlace()) return false;  // no place yet: the key moves as it always does
        const QModelIndex current = m_view->currentIndex();
        const QModelIndex from = m_keyReached.isValid() && m_keyReached.model() == current.model() ? QModelIndex(m_keyReached) : current;
        const int dr = k == Qt::Key_Down ? 1 : k == Qt::Key_Up ? -1 : 0;
        const int dc = k == Qt::Key_Right ? 1 : k == Qt::Key_Left ? -1 : 0;
        const QModelIndex to = nextCell(from, dr, dc);
        if (to.isValid()) {
            m_keyReached = to;
            extendTo(to);
            m_view->scrollTo(to);
        }
        return true;
    }

    // The next cell the clerk can be in from a cell, one step that way: hidden rows and columns
    // passed over, none beyond the table or on a caption or a row's number.
    QModelIndex nextCell(const QModelIndex& from, int dr, int dc) const {
        const QAbstractItemModel* model = from.model();
        const auto* table = qobject_cast<const QTableView*>(m_view);
        int r = from.row(), c = from.column();
        for (;;) {
            r += dr;
            c += dc;
            if (r < 0 || c < 0 || r >= model->rowCount(from.parent()) || c >= model->columnCount(from.parent())) return {};
            if (table && ((dr && table->isRowHidden(r)) || (dc && table->isColumnHidden(c)))) continue;
            const QModelIndex at = model->index(r, c, from.parent());
            return at.flags() & Qt::ItemIsSelectable ? at : QModelIndex();
        }
    }

    bool drag(QMouseEvent* event) {
        if (!(event->buttons() & Qt::LeftButton) || !m_leftPressed) return false;
        if (!m_pressedOnCell) return true;  // a drag from where no cell is reaches nothing
        // Beyond the cells shown, the cell at their edge; above or below them the list scrolls on by
        // a row towards the pointer.
        const QRect cells = m_view->viewport()->rect();
        QPoint p = event->position().toPoint();
        const int step = p.y() < cells.top() ? -1 : p.y() > cells.bottom() ? 1 : 0;
        p = QPoint(std::clamp(p.x(), cells.left(), cells.right()), std::clamp(p.y(), cells.top(), cells.bottom()));
        QModelIndex at = m_view->indexAt(p);
        if (step != 0 && at.isValid()) {
            if (const QModelIndex next = at.siblingAtRow(at.row() + step); next.isValid()) at = next;
            m_view->scrollTo(at);
        }
        if (at.isValid() && at != m_reached && hasPlace()) {
            m_reached = at;
            extendTo(at);
        }
        return true;
    }

    // A current cell the clerk can be in (a caption cell or a row's number is none).
    bool hasPlace() const {
        const QModelIndex current = m_view->currentIndex();
        return current.isValid() && (current.flags() & Qt::ItemIsSelectable);
    }

    void extendTo(const QModelIndex& reached) {
        if (m_highlight) {
            m_highlight(reached);
            return;
        }
        const QAbstractItemView::SelectionMode mode = m_view->selectionMode();
        if (mode == QAbstractItemView::SingleSelection || mode == QAbstractItemView::NoSelection) return;
        const QModelIndex current = m_view->currentIndex();
        const QAbstractItemModel* model = current.model();
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
        if (m_view->selectionBehavior() == QAbstractItemView::SelectRows) how |= QItemSelectionModel::Rows;
        if (m_view->selectionBehavior() == QAbstractItemView::SelectColumns) how |= QItemSelectionModel::Columns;
        const QItemSelection block(
            model->index(std::min(current.row(), reached.row()), std::min(current.column(), reached.column()), current.parent()),
            model->index(std::max(current.row(), reached.row()), std::max(current.column(), reached.column()), current.parent()));
        m_view->selectionModel()->select(block, how);
    }

    QAbstractItemView* m_view;
    std::function<void(const QModelIndex&)> m_highlight;
    bool m_leftPressed = false;
    bool m_pressedOnCell = false;
    QPersistentModelIndex m_reached;
    QPersistentModelIndex m_keyReached;  // where Shift and the arrows took the block's far end
};

}  // namespace

void keepClerksPlace(QAbstractItemView* view, std::function<void(const QModelIndex& reached)> highlight) {
    new PlaceKeeper(view, std::move(highlight));
}

}  // namespace tavro

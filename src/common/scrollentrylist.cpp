#include "common/scrollentrylist.h"

#include "platform/keychain.h"
#include "platform/msgbox.h"

#include <QFocusEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWidget>

namespace tavro {

namespace {
// Focus that goes to another window, or to a drop-down list of the box, does not leave the box.
bool movesWithinWindow(const QEvent* event) {
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
}  // namespace

ScrollEntryList::ScrollEntryList(int rows, Entry blank, QScrollBar* vs, QObject* parent)
    : QObject(parent), m_rows(rows), m_blank(std::move(blank)), m_vs(vs) {
    setRange();
    connect(m_vs, &QScrollBar::valueChanged, this, [this] { onScroll(); });
}

void ScrollEntryList::addColumn(Column column) {
    for (QWidget* box : column.boxes) {
        box->installEventFilter(this);
        m_boxClass.insert(box, box->metaObject());
    }
    m_columns.push_back(std::move(column));
}

void ScrollEntryList::setTrailing(const QList<QWidget*>& widgets) {
    QList<QWidget*> order;
    for (int r = 0; r < m_rows; ++r)
        for (const auto& c : m_columns) order << c.boxes[r];
    order << widgets;
    if (!m_keys) m_keys = new KeyChain(order, this);
    else m_keys->setOrder(order);
}

int ScrollEntryList::top() const { return m_vs->value(); }

void ScrollEntryList::remove(int index) {
    if (index < 0 || index >= count()) return;
    m_current = nullptr;
    m_entries.removeAt(index);
    const int keep = top();
    setRange();
    {
        const QSignalBlocker block(m_vs);
        m_vs->setValue(std::min(keep, m_vs->maximum()));
    }
    showRows();
}

void ScrollEntryList::setRange() {
    const QSignalBlocker block(m_vs);
    m_vs->setRange(0, std::max(0, count() - 1));
    m_vs->setPageStep(m_rows);
}

void ScrollEntryList::load(QList<Entry> entries) {
    m_current = nullptr;
    m_entries = std::move(entries);
    setRange();
    {
        const QSignalBlocker block(m_vs);
        m_vs->setValue(0);
    }
    showRows();
}

void ScrollEntryList::clearRows() {
    for (const auto& c : m_columns)
        for (int r = 0; r < m_rows; ++r) c.clear(r);
}

void ScrollEntryList::showRows() {
    m_shownTop = top();
    clearRows();
    if (beforeShow) beforeShow();
    for (int r = 0; r < m_rows; ++r) {
        const int e = m_shownTop + r;
        if (e >= count()) break;
        for (const auto& c : m_columns) c.put(r, m_entries[e]);
    }
}

void ScrollEntryList::commit() {
    int row = 0, column = 0;
    if (m_current && locate(m_current, &row, &column)) leave(row, column, false);
}

bool ScrollEntryList::locate(QObject* box, int* row, int* column) const {
    for (int c = 0; c < m_columns.size(); ++c) {
        const int r = static_cast<int>(m_columns[c].boxes.indexOf(static_cast<QWidget*>(box)));
        if (r >= 0) {
            *row = r;
            *column = c;
            return true;
        }
    }
    return false;
}

bool ScrollEntryList::eventFilter(QObject* watched, QEvent* event) {
    // A box that goes away with its window while it has the focus reports a focus-out from
    // inside its destructor, when the window's own parts are already gone: it is no leaving.
    // (By then the box no longer is of its own class.)
    if (event->type() == QEvent::FocusOut && watched->metaObject() != m_boxClass.value(watched)) return false;
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        int row = 0, column = 0;
        if (locate(watched, &row, &column)) {
            // A box is entered once, also when the window opens with the focus in it; it is left
            // when the focus moves on within the window.
            if (event->type() == QEvent::FocusIn) {
                if (m_current != watched) {
                    m_current = static_cast<QWidget*>(watched);
                    enter(row, column);
                }
            } else if (m_current == watched && movesWithinWindow(event)) {
                leave(row, column, true);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void ScrollEntryList::enter(int row, int column) {
    const int e = m_shownTop + row;
    if (e > count()) {
        Beep();
        return;
    }
    if (m_columns[column].entered) m_columns[column].entered(row, e);
}

void ScrollEntryList::leave(int row, int column, bool mayScroll) {
    m_current = nullptr;
    const int e = m_shownTop + row;
    if (e > count()) {
        Beep();
        m_columns[column].clear(row);
        return;
    }
    if (e == count()) {
        m_entries.push_back(m_blank);
        setRange();
    }
    m_columns[column].store(row, m_entries[e]);
    if (stored) stored(row, column);

    const int scrollColumn = m_scrollColumn >= 0 ? m_scrollColumn : static_cast<int>(m_columns.size()) - 1;
    if (mayScroll && column == scrollColumn && row == m_rows - 1) {
        {
            const QSignalBlocker block(m_vs);
            m_vs->setValue(top() + 1);
        }
        showRows();
        m_columns[0].boxes[m_rows - 1]->setFocus(Qt::OtherFocusReason);
    }
}

void ScrollEntryList::onScroll() {
    // The box being typed in keeps what was typed for the entry it showed.
    commit();
    showRows();
    QWidget* first = m_columns[0].boxes[0];
    if (first->hasFocus()) {
        // Already there: no focus event comes, so it is entered here.
        m_current = first;
        enter(0, 0);
    } else {
        first->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace tavro

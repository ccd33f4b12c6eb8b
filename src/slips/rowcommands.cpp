/*
 * Carries out the row commands on a Grid whose fixed rows are captions. Each command reads the
 * grid's selected block or current row, changes rows or cells, and then calls the renumber
 * callback the caller passes (ps_RowNoSet by default). Cut and copy go to the system clipboard
 * through blockText. Paste goes through pasteBlock, which returns the block it wrote so that a
 * panel's afterChange can act on exactly those cells. Two dispatchers map an index to a command:
 * runRowCommand for the six side buttons and RowCommandPanel::run for the seven-button panel. Both
 * mark the grid as typed by the clerk before the commands that can change cells. NumberedGrid
 * tracks the current cell and numbers rows as the cursor reaches them.
 */
#include "slips/rowcommands.h"

#include "platform/typedboxes.h"

#include "platform/msgbox.h"

#include "slips/money.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro::slips {

void ps_RowNoSet(Grid& grid) {
    // Numbering starts at the first data row, so a row's number equals its index: with one caption
    // row, rows 1, 2 and 3 get "1", "2" and "3".
    for (int r = grid.fixedRows(); r < grid.rows(); ++r) grid.setTextMatrix(r, 0, QString::number(r));
}

void ps_RowInsert(Grid& grid, const Renumber& renumber) {
    const GridBlock b = grid.selectedBlock();
    // A top of -1 means no selection; no rows are added then, but renumber still runs.
    if (b.top >= 0) {
        // Clamping to fixedRows keeps blank rows out of the captions. Each insert at first pushes
        // the earlier blanks down. A selection of rows 3..5 adds three blanks at 3, and old row 3
        // moves to 6. A selection of rows 0..2 with one caption row adds only two.
        const int first = std::max(b.top, grid.fixedRows());
        for (int i = first; i <= b.bottom; ++i) grid.addItem(QString(), first);
    }
    if (renumber) renumber(grid);
}

bool ps_RowDelete(Grid& grid, const Renumber& renumber) {
    const int r = grid.row();
    // Caption rows, and a current row below them such as -1, count as no row to delete.
    if (r < grid.fixedRows()) {
        MsgBox(QStringLiteral("削除する行はありません"), vbInformation);
        return false;
    }
    grid.removeItem(r);
    if (renumber) renumber(grid);
    return true;
}

QString blockText(const Grid& grid, const GridBlock& b, const QString& lineEnd) {
    QString text;
    // Without a selection the text is empty, so cut or copy then puts an empty string on the
    // clipboard.
    if (b.top < 0 || b.left < 0) return text;
    for (int r = b.top; r <= b.bottom; ++r) {
        for (int c = b.left; c <= b.right; ++c) {
            // A tab goes only between cells, and every row, the last one too, ends with lineEnd: a
            // 2×2 block cut gives "a\tb\rc\td\r".
            if (c > b.left) text += u'\t';
            text += grid.textMatrix(r, c);
        }
        text += lineEnd;
    }
    return text;
}

void ps_RowCut(Grid& grid) {
    const GridBlock b = grid.selectedBlock();
    const QString text = blockText(grid, b, QStringLiteral("\r"));
    // The text is taken first, because the cells are emptied here; the clamps leave a block with
    // top -1 looping over nothing.
    for (int r = std::max(b.top, 0); r <= b.bottom; ++r)
        for (int c = std::max(b.left, 0); c <= b.right; ++c) grid.setTextMatrix(r, c, QString());
    QApplication::clipboard()->setText(text);
}

void ps_RowCopy(Grid& grid) {
    QApplication::clipboard()->setText(blockText(grid, grid.selectedBlock(), QStringLiteral("\r\n")));
}

GridBlock pasteBlock(Grid& grid, const QString& textIn) {
    const GridBlock b = grid.selectedBlock();
    GridBlock written{-1, -1, -1, -1};
    if (b.top < 0 || b.left < 0 || textIn.isEmpty()) return written;
    QString text = textIn;
    // Line ends are normalised so that CR LF counts as one break and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Only one trailing break is dropped, so "a\n" pastes one row. "a\n\n" still pastes a second,
    // empty line, which writes an empty cell at the block's left column.
    if (text.endsWith(u'\n')) text.chop(1);
    const QStringList lines = text.split(u'\n');
    // With one cell selected the text's shape sets the extent, limited only by the grid's size;
    // otherwise the selected block limits it. For example, a block of rows 2..3 takes only the
    // first two of four lines.
    const bool oneCell = b.top == b.bottom && b.left == b.right;
    for (int i = 0; i < lines.size(); ++i) {
        const int r = b.top + i;
        if (r >= grid.rows() || (!oneCell && r > b.bottom)) break;
        const QStringList cells = lines[i].split(u'\t');
        for (int j = 0; j < cells.size(); ++j) {
            const int c = b.left + j;
            if (c >= grid.cols() || (!oneCell && c > b.right)) break;
            grid.setTextMatrix(r, c, cells[j]);
            // The written block starts at the first cell set (the block's top-left) and grows to
            // the lowest row and the widest line reached, so ragged lines give the width of the
            // longest.
            if (written.top < 0) written = {r, c, r, c};
            written.bottom = std::max(written.bottom, r);
            written.right = std::max(written.right, c);
        }
    }
    return written;
}

GridBlock ps_RowPaste(Grid& grid) { return pasteBlock(grid, QApplication::clipboard()->text()); }

void ps_RowAdd(Grid& grid, const Renumber& renumber) {
    // addItem with no position appends the row after the last one.
    grid.addItem(QString());
    if (renumber) renumber(grid);
}

void runRowCommand(Grid& grid, int index, const Renumber& renumber) {
    // Copy leaves the cells as they are, so it does not count as the clerk's edit.
    if (index != 3) markTypedByClerk(&grid);  // the clerk's own edit of the rows (a copy changes nothing)
    switch (index) {
        case 0: ps_RowInsert(grid, renumber); break;
        case 1: ps_RowDelete(grid, renumber); break;
        case 2: ps_RowCut(grid); break;
        case 3: ps_RowCopy(grid); break;
        case 4: ps_RowPaste(grid); break;
        case 5: ps_RowAdd(grid, renumber); break;
        default: return;
    }
    // The default case returns before this, so an unknown index leaves the focus where it was.
    grid.setFocus();
}

std::array<QPushButton*, 6> addRowCommandButtons(QWidget* owner, QBoxLayout* layout, std::function<Grid*()> grid,
                                                 Renumber renumber) {
    std::array<QPushButton*, 6> buttons{};
    const char* captions[] = {"挿入", "削除", "切り取り", "コピー", "貼りつけ", "追加"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(captions[i]), owner);
        b->setObjectName(QStringLiteral("Command7_%1").arg(i));
        // NoFocus keeps a click from pulling the focus off the grid's cell.
        b->setFocusPolicy(Qt::NoFocus);
        buttons[size_t(i)] = b;
        layout->addWidget(b);
        // The callback grid is captured, not a grid, so the grid is looked up at click time; when
        // grid() returns null the click does nothing.
        QObject::connect(b, &QPushButton::clicked, owner, [grid, renumber, i] {
            if (Grid* g = grid()) runRowCommand(*g, i, renumber);
        });
    }
    return buttons;
}

NumberedGrid::NumberedGrid(QWidget* parent) : Grid(parent) {
    connect(this, &Grid::rowColChanged, this, [this](int r, int c) { onCurrentMoved(r, c); });
    setEditable(true);
    setBlockSelection(true);  // insert, cut, copy and paste take the rows highlighted
}

void NumberedGrid::onCurrentMoved(int r, int c) {
    // With no current cell (negative row or column), nothing is recorded.
    if (r < 0 || c < 0) return;
    m_curRow = r;
    m_curCol = c;
    // Caption rows are recorded as current but are never numbered.
    if (r < fixedRows()) return;
    // Only an empty or zero number is replaced; a row already numbered keeps its number. For
    // example, moving into a fresh row 7 with a blank first cell writes "7".
    if (money::leadingNumber(textMatrix(r, 0).toStdString()).isZero()) {
        setTextMatrix(r, 0, QString::number(r));
        if (m_copyCol >= 0) setTextMatrix(r, m_copyCol, QString::number(r));
    }
}

void NumberedGrid::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    // The row is added before the base class handles Down, so the cursor moves onto it.
    // onCurrentMoved then numbers it when its first cell holds no number.
    if (event->key() == Qt::Key_Down && plain && currentIndex().isValid() && currentIndex().row() + 1 == rows())
        addItem(m_appendText);
    Grid::keyPressEvent(event);
}

void NumberedGrid::mousePressEvent(QMouseEvent* event) {
    // The base class runs first, so currentIndex already reflects the clicked cell.
    Grid::mousePressEvent(event);
    if (currentIndex().isValid()) {
        m_curRow = currentIndex().row();
        m_curCol = currentIndex().column();
    }
}

RowCommandPanel::RowCommandPanel(Grid* grid, Renumber renumber, QWidget* parent)
    : QFrame(parent ? parent : grid), m_grid(grid), m_renumber(std::move(renumber)) {
    setObjectName(QStringLiteral("SSPanel2"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(3, 3, 3, 3);
    box->setSpacing(2);
    const char* captions[] = {"行挿入", "行削除", "切り取り", "コピー", "貼りつけ", "メニューを消す", "行追加"};
    for (int i = 0; i < 7; ++i) {
        Command4[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Command4[i]->setObjectName(QStringLiteral("Command4_%1").arg(i));
        Command4[i]->setFocusPolicy(Qt::NoFocus);
        box->addWidget(Command4[i]);
        connect(Command4[i], &QPushButton::clicked, this, [this, i] { run(i); });
    }
    // adjustSize gives the panel its real size from the buttons, which showAt's clamping needs;
    // the panel starts hidden.
    adjustSize();
    hide();
}

void RowCommandPanel::showAt(const QPoint& viewportPos) {
    QWidget* host = parentWidget();
    const QWidget* cells = m_grid->viewport();
    // The panel stays inside the cell area, clear of the grid's scroll bars (which would lie over
    // its last buttons) and of the column captions; in a cell area too low for it, it goes up over
    // the captions as far as the grid's top.
    const QRect area(cells->mapTo(host, QPoint(0, 0)), cells->size());
    // For example, a cell area with top 24 and height 200 and a panel 180 high lets y run from 24
    // to 44. With an area height of 150 the limit becomes 0, and y ends at max(0, 24+150−180) = 0.
    const int top = area.height() >= height() ? area.top() : 0;
    QPoint p = cells->mapTo(host, viewportPos);
    // The std::max keeps clamp's low bound no higher than its high bound; a panel wider than the
    // area is pinned to the area's left edge.
    p.setX(std::clamp(p.x(), area.left(), std::max(area.left(), area.left() + area.width() - width())));
    p.setY(std::clamp(p.y(), top, std::max(top, area.top() + area.height() - height())));
    move(p);
    raise();
    show();
}

void RowCommandPanel::run(int index) {
    // Copy and hiding the panel change no cells, so neither marks the grid.
    if (index != 3 && index != 5) markTypedByClerk(m_grid);  // the clerk's own edit of the rows
    switch (index) {
        case 0: ps_RowInsert(*m_grid, m_renumber); break;
        case 1: ps_RowDelete(*m_grid, m_renumber); break;
        case 2: {
            // Cut returns nothing, so the block is read beforehand and handed to afterChange as
            // the block emptied.
            const GridBlock block = m_grid->selectedBlock();
            ps_RowCut(*m_grid);
            if (afterChange) afterChange(index, block);
            break;
        }
        case 3: ps_RowCopy(*m_grid); break;
        case 4: {
            // afterChange runs even when nothing was pasted; the block's top is -1 then.
            const GridBlock block = ps_RowPaste(*m_grid);
            if (afterChange) afterChange(index, block);
            break;
        }
        case 5: hide(); break;
        case 6: ps_RowAdd(*m_grid, m_renumber); break;
        default: return;
    }
    m_grid->setFocus();
}

}  // namespace tavro::slips

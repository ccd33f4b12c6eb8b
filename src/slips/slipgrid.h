#pragma once
// The slip line grid (vsFGrid of the slip editor): 20 columns that other windows address by
// index, one data row per slip line, cell editing with the input method switched per column,
// the row commands on a right click, and the line's money worked out after every edit.
//
// Every change to a line's cells ends in the same place: the line is worked out again by its
// tax kind (ps_明細Calc), then the slip totals. The user's typing, a cut or a paste of the row
// commands, a master's transfer and a line copied from an earlier slip all come through it, so
// the slip shown (and saved) is always the working-out of its lines.
//
// The grid remembers, row by row, the line as it was last worked out: its amounts as typed (tax
// included on a "内税" line, whose cells show them net), the tax on each of them and the cells it
// wrote. Every path that writes cells (typing, a cut or a paste, a master's transfer, an earlier
// slip's line, a tax kind chosen) works out only the amounts it wrote: a written amount, or one
// whose cell no longer holds what the line held, is a new amount as typed and gets its tax at
// today's rate; the other amount keeps the amount as typed and the tax it had. A tax kind chosen
// anew works both amounts as typed out again by the new kind, so "内税" and back gives the
// amount that was typed. A line pasted whole (its tax and total with it), or written by a window
// that does not say so, counts as split when its total is its amounts and its tax.
#include "platform/grid.h"
#include "slips/money.h"
#include "slips/rowcommands.h"

#include <bitset>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace tavro::slips {

// Column indexes of the line grid.
namespace linecol {
enum : int {
    No = 0,          // 番号: line number
    Class = 1,       // 分類 (hidden)
    WorkName = 2,    // 作業名称
    PartsName = 3,   // 部品名称
    Spec = 4,        // 規格仕様 (hidden)
    TaxKind = 5,     // 税区分
    Points = 6,      // 点数 (hidden)
    Quantity = 7,    // 数量
    UnitPrice = 8,   // 単価
    Labour = 9,      // 工賃金額
    Parts = 10,      // 部品金額
    Tax = 11,        // 消費税
    Total = 12,      // 合計金額
    Cost = 13,       // 原価
    Remarks = 14,    // 備考
    LineNo = 15,     // 明細行 (hidden)
    MajorId = 16,    // 大分類ID (hidden)
    MinorId = 17,    // 中分類ID (hidden)
    SlipNo = 18,     // 伝票番号 (hidden)
    Kind = 19,       // 区分: line kind "0" labour master, "1" parts, "2" typed work, "3" name cleared
    Count = 20,
};
}

// The tax-kind list of column 5.
inline constexpr const char* kTaxKindList = " |外税|内税|非課税";

// Gives a grid the line grid's 20 columns: captions in its caption row, widths, hidden
// columns, display formats, the tax-kind list and each column's input-method mode (a grid that
// shows slip lines, such as the earlier-slip line copy, looks the same).
void setLineColumns(Grid& grid);

// Shows a number column of a grid in a display format ("###,###,###": separators, 0 as an empty
// cell); the cell keeps the text it was given and edits go through editing (the grid's own
// delegate when null).
void setColumnFormat(Grid& grid, int col, const QString& pattern, QAbstractItemDelegate* editing = nullptr);

// The value of a number cell of the line grid, read as every typed number is read
// (typedGroupedNumber: the grid shows numbers with separators, so a typed "1,000" is 1000, and
// the input method's full-width digits are the digits). A text that is not one number whole
// (cellHoldsNumber) counts as no number: typing refuses it and a save names it.
money::Decimal cellValue(const Grid& grid, int row, int col);
// Whether a cell is empty or holds one number whole.
bool cellHoldsNumber(const Grid& grid, int row, int col);

// The slip's total labels as they show (a format of "#" places shows 0 as an empty label):
// 諸費用計 and profit "##,###,###", the others "###,###,###".
struct TotalLabels {
    QString SyohiKei, KotinKei, BuhinKei, Syokei, Syohi, Gokei, GenGou, Rieki;
};
TotalLabels totalLabels(const money::SlipTotals& totals, const money::CostProfit& cost);

class SlipLineGrid : public NumberedGrid {
    Q_OBJECT
public:
    explicit SlipLineGrid(QWidget* parent = nullptr);
    ~SlipLineGrid() override;

    // Empties every cell and sets 20 columns and 2 rows with the captions, widths, hidden
    // columns, display formats and the tax-kind list.
    void ps_明細GridInit();
    // Numbers the data rows 1..n, then works out the slip totals (onTotals).
    void ps_GridRenumber();
    // Works out the line in one row by its tax kind (columns 9 to 12), then puts the current
    // cell back to the recorded one.
    void ps_明細Calc(int row);

    // How cells of the grid came to be written by something other than the user's own typing.
    enum class Written {
        // A cut or a paste: as if the user had typed each cell of the block (line kinds follow
        // the names, quantity × unit price makes the amount unless the block wrote the amount).
        Typed,
        // Cells of whole lines from another window (a master's transfer, an earlier slip's
        // lines): the amounts written are the lines' amounts as typed, tax included where the
        // line is "内税", worked out at today's rate; the line kinds are the writer's.
        WholeLine,
    };
    // Rows top..bottom, columns left..right, were written: each line is worked out again, then
    // the slip totals (onTotals).
    void cellsWritten(int top, int bottom, int left, int right, Written how);
    // The cells of these columns of one row were written.
    void cellsWritten(int row, std::initializer_list<int> columns, Written how);

    // What the totals read of every data row.
    std::vector<money::LineCells> lineCells() const;

    // A row whose cells hold a line as it was worked out (a stored line brought back, a
    // "内税" one with its net amounts and its tax): working it out again keeps it, and only a
    // change of its tax kind or amounts works it out afresh. How its tax falls on its labour and
    // its parts: money::taxShares, with labourTax as there and the row's quantity × unit price
    // as the parts amount typed of a parts line.
    void markWorkedOut(int row, std::optional<money::Yen> labourTax = std::nullopt);
    // Whether a row holds a "内税" line already split.
    bool isAlreadySplit(int row) const;
    // The labour's share of a row's tax as the line was last worked out (for a line whose cells
    // were written since, as markWorkedOut would share it); none for a line of the blank kind.
    std::optional<money::Yen> labourTax(int row) const;

    // The calculations put the current cell back to the last one recorded (curRow, curCol).
    void restoreCurrentCell();

    // The slip totals, cost and profit of the window that holds the grid (ps_合計Calc and
    // ps_原価Calc): run after lines are worked out and after renumbering.
    std::function<void()> onTotals;
    // Double-click on a work name (column 2), F1 while a work name is edited, and a
    // double-click on a parts name (column 3): the labour / parts master for that row. The
    // grid renumbers when they return.
    std::function<void(int row)> onPickLabour;
    std::function<void(int row)> onPickParts;

    // The row-command panel, shown at a right press once the line pressed is current.
    RowCommandPanel* SSPanel2 = nullptr;

    // Runs the after-edit work for a cell as if the user had just finished editing it.
    void afterCellEdit(int row, int col);
    // Works out the slip totals (onTotals) and puts the current cell back.
    void runTotals();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // A row's line as it was last worked out or brought back.
    struct LineState {
        bool known = false;
        money::TaxKind kind = money::TaxKind::None;
        money::Yen labour = 0, parts = 0;            // the amount cells as written
        money::Yen typedLabour = 0, typedParts = 0;  // the amounts as typed
        money::TaxShares tax;                        // the tax on each of them
    };
    using Columns = std::bitset<linecol::Count>;
    // Which amounts a path wrote (whatever the cells held before).
    struct Wrote {
        bool labour = false, parts = false;
    };

    // Works the line out. pastedWhole: the cells were written with their tax and total.
    void workOut(int row, Wrote wrote, bool pastedWhole = false);
    void cellsWritten(int top, int bottom, const Columns& written, Written how);
    // The rules of typing for the cells written: line kinds from the names, the amount from
    // quantity × unit price. Says which amount it wrote; zero is set when the quantity or the
    // unit price is 0 and so makes no amount.
    Wrote typedRules(int row, const Columns& written, bool* zero = nullptr);
    // The quantity × unit price of a parts line (one with a parts name, not from the labour
    // master), 0 for any other.
    money::Yen typedPartsAmount(int row) const;
    // False when the cell's number, or the amount its quantity and unit price make, lies
    // beyond the amount type.
    bool amountFits(int row, int col) const;
    void pick(int row, int col);
    LineState& lineState(int row);
    money::Decimal value(int row, int col) const;

    bool m_inEdit = false;    // taking in a finished edit
    int m_editRow = -1, m_editCol = -1;  // the cell being edited and its text before
    QString m_editText;
    std::vector<LineState> m_lines;  // one per grid row
};

}  // namespace tavro::slips

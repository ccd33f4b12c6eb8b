#pragma once
// The slip line grid (vsFGrid of the slip editor): 20 columns that other windows address by
// index, one data row per slip line, cell editing with the input method switched per column,
// the row commands on a right click, and the line's money worked out after every edit.
//
// Tax-included lines are split once. The grid remembers, row by row, the net amounts a
// "内税" split wrote; working the line out again while its labour and parts cells still hold
// those amounts keeps them, its tax and its total. A line another window wrote whole (a
// master's transfer, a copied or pasted line) counts as split when its total is its amounts
// and its tax. A newly typed amount, a quantity or unit price that writes an amount, or a newly
// chosen tax kind splits it afresh.
#include "platform/components.h"
#include "platform/grid.h"
#include "slips/money.h"
#include "slips/rowcommands.h"

#include <functional>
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
// columns, display formats and the tax-kind list (a grid that shows slip lines, such as the
// earlier-slip line copy, looks the same).
void setLineColumns(Grid& grid);

// Shows a number column of a grid in a display format ("###,###,###": separators, 0 as an empty
// cell); the cell keeps the text it was given and edits go through editing (the grid's own
// delegate when null).
void setColumnFormat(Grid& grid, int col, const QString& pattern, QAbstractItemDelegate* editing = nullptr);

// The value of a number cell of the line grid: its leading number once "," is removed (the
// grid shows numbers with separators, so a typed "1,000" is 1000).
money::Decimal cellValue(const Grid& grid, int row, int col);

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

    // What the totals read of every data row.
    std::vector<money::LineCells> lineCells() const;

    // A row whose labour and parts cells already hold net amounts of a "内税" line with this
    // tax (a stored line brought back, a line copied from a stored slip): working it out
    // again keeps them.
    void markAlreadySplit(int row, money::Yen tax);
    bool isAlreadySplit(int row) const;

    // The calculations put the current cell back to the last one recorded (curRow, curCol).
    void restoreCurrentCell();

    // The slip totals, cost and profit of the window that holds the grid (ps_合計Calc and
    // ps_原価Calc): run after a line is worked out, after renumbering, a cut and a paste.
    std::function<void()> onTotals;
    // Double-click on a work name (column 2), F1 while a work name is edited, and a
    // double-click on a parts name (column 3): the labour / parts master for that row. The
    // grid renumbers when they return.
    std::function<void(int row)> onPickLabour;
    std::function<void(int row)> onPickParts;

    // The input-method object (null when the library is missing) and the row-command panel.
    IclsIME* ime() const { return m_ime; }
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
    struct SplitState {
        bool split = false;
        money::Yen labour = 0, parts = 0, tax = 0;
    };
    void pick(int row, int col);
    SplitState& splitState(int row);
    money::Decimal value(int row, int col) const;

    IclsIME* m_ime = nullptr;
    bool m_inEdit = false;    // taking in a finished edit
    bool m_newGross = false;  // the line being worked out has a new tax kind or amount
    int m_editRow = -1, m_editCol = -1;  // the cell being edited and its text before
    QString m_editText;
    std::vector<SplitState> m_split;  // one per grid row
};

}  // namespace tavro::slips

#pragma once
// The gross-profit window "粗利計算": the slips printed as invoices within a period, with their
// sales (labour + parts + tax, statutory costs left out), their three cost figures, which the
// user may correct and store back into the slips, and the period's totals; prints arari.rpt for
// the same period.
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "common/entrywidgets.h"
#include "platform/grid.h"

class frm粗利計算 : public QDialog {
public:
    frm粗利計算();

    tavro::EraDateBox* SDate = nullptr;
    tavro::EraDateBox* EDate = nullptr;
    tavro::Grid* vsFGrid = nullptr;
    QPushButton* Command1 = nullptr;  // 表示
    QPushButton* Command4 = nullptr;  // 登録
    QPushButton* PrnBtn = nullptr;    // 印刷
    QPushButton* Command2 = nullptr;  // 戻る
    QLabel* KokyakuGoKei = nullptr;
    QLabel* JitenGoKei = nullptr;
    QLabel* SoriekiGoKei = nullptr;

    // Grid columns. The hidden colSlipNo and colCustomer say which slip a row stores into: older
    // data can hold one number in the slips of two customers.
    enum { colDate = 0, colName, colLabour, colLabourCost, colParts, colPartsCost, colTax, colTaxCost, colSales,
           colCost, colProfit, colCustomer = 17, colSlipNo = 18, colCount = 20 };

    void SDate_LostFocus();
    void Command1_Click();
    // Stores each row's three costs into its slip. A cost that is not one number whole ("5e2",
    // "1000円") or lies beyond the amount type is named in one message, and nothing is stored.
    void Command4_Click();
    void PrnBtn_Click();
    void Command2_Click();
    // Recomputes a row's cost and gross profit from its cells, then the totals. An edited cell
    // whose amount (or the row's cost) does not fit the amount type is refused with a message and
    // gets back what it showed.
    void recompute(int row, int editedCol = -1);
    void showTotals();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The close box and Escape unload the window as "戻る" does.
    void reject() override { Command2_Click(); }

private:
    void formatGrid();
    // Costs typed and not stored are given up only on Yes (No the default); true with none.
    bool mayGiveUpTypingTo(const QString& doing);
    QStringList m_shownCosts;  // the grid as read or stored
    // The text of the current cell as the user found it, to give back a refused edit.
    int m_cellRow = -1, m_cellCol = -1;
    QString m_cellText;
};

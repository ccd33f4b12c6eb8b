#pragma once
// frm顧客見積項目参照 "顧客別見積項目参照": takes lines of any stored slip into the slip being
// edited. Every customer is listed in a kana tree by the first letter of its reading (those
// without one of the index's letters under "ｶﾅ未登録"), each with its slips, newest first; a
// click on a slip shows its lines, and the ticked ones are inserted into the slip editor's line
// grid, or written over its rows, from mRow on.
//
// The dialog shows the lines as they were stored. Copied into the slip, each line is worked out
// by the slip's grid at today's rate as a typed line is: a tax-included line arrives with its
// tax-included amounts and is split afresh, an added-tax line gets today's tax. The slip editor
// renumbers its grid and works out its totals once the dialog closes.
#include "slips/money.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class frm整備伝票;

namespace tavro {
class Grid;
}

class frm顧客見積項目参照 : public QDialog {
public:
    explicit frm顧客見積項目参照(QWidget* parent = nullptr);

    // The slip editor's row at which copying starts: set before each opening, advanced by one
    // per copied line and kept after the dialog closes.
    qint32 mRow = 0;
    // The slip editor while lines are copied into it.
    QPointer<frm整備伝票> Myfrm;

    QTreeWidget* tvTreeView = nullptr;
    tavro::Grid* vsFGrid = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    QPushButton* Command7 = nullptr;  // 挿入転記
    QPushButton* Command6 = nullptr;  // 置換え転記
    QPushButton* Command3 = nullptr;  // 終了
    QPushButton* Command2 = nullptr;  // 商品マスター更新

    // Builds the tree afresh from the database.
    void ps_伝票TreeSet();
    // Shows the lines of slip n; a slip that cannot be read changes nothing.
    void ps_明細Show(qint64 n);
    // What a click on a node does.
    void chooseNode(QTreeWidgetItem* node);
    // The node with this key (nullptr when none).
    QTreeWidgetItem* node(const QString& key) const;
    void Command7_Click();
    void Command6_Click();
    void Command3_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepareGrid();
    void copy(bool insert);
    int m_insertOffset = 0;
    // The lines shown, row by row from the first data row: the amounts as typed of a
    // tax-included line (tax included), which the copy takes.
    std::vector<tavro::money::LineMoney> m_typed;
};

namespace tavro::slips {
// Registers frm顧客見積項目参照 with the main window's window registry (mRow settable by name).
void registerLineCopy();
}  // namespace tavro::slips

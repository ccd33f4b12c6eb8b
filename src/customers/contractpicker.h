#pragma once
// The sales-contract picker "登録ﾃﾞｰﾀ一覧": lists the sold vehicles' slips (kind 2) of the sales
// product's T_見積契約伝票 in Zaiko.mdb and lets the user mark one. The chosen slip's 伝票ID is
// handed back in DenID (0 for none); the window stores nothing.
//
// F1/F2 sort the list by the current column, F7 cancels (DenID 0), F10 closes keeping DenID;
// the close box keeps DenID too. The single marker "★" (column 0) stands on the highlighted row:
// a click, the arrow keys or paging move it and DenID with the current row; before the user
// chooses a row, none is marked and nothing is highlighted.
#include <QDialog>
#include <QString>
#include <QtGlobal>

#include <array>

class QPushButton;
class QWidget;

namespace tavro {
class Grid;
}

class frm見積参照 : public QDialog {
public:
    explicit frm見積参照(QWidget* parent = nullptr);

    // Shows a fresh picker modally over owner and returns the chosen 伝票ID (0 or less: none). When
    // the contracts cannot be read, that is said and no list opens (0).
    static qint32 pick(QWidget* owner);

    // The chosen slip's 伝票ID, 0 when none. Also kept as the window's "DenID" property.
    qint32 DenID = 0;

    // ---- controls ----
    tavro::Grid* FGrid = nullptr;
    QWidget* SSPFkey = nullptr;
    std::array<QPushButton*, 10> cmdFkey{};
    QPushButton* cmdUP = nullptr;       // 1行上
    QPushButton* cmdDown = nullptr;     // 1行下
    QPushButton* cmdNewLine = nullptr;  // 行追加

    // Fills the list with the slips of that kind: true when at least one was listed. A file that
    // cannot be read is said, and listFailed() tells it afterwards.
    bool pf_伝票Set(qint32& kind);
    bool listFailed() const { return m_listFailed; }
    // Lays the list out as the slip list (2 rows, 23 columns, captions and widths).
    void ps_SetFGrid(tavro::Grid* grid);
    // Lays the list out for other records: 0 customers, 1 vehicles, 2 sales; any other mode
    // only sets 2 rows.
    void ps_SetFGridKind(int mode);
    // Exchanges the texts of two rows in columns 1 to the last (column 0 stays).
    void ps_SwapRow(int a, int b);
    // Selects rows row1..row2, columns col1..col2: mode 1 reads the block into text (count :=
    // its rows), any other mode writes text into it.
    void ps_FGridClip(int col1, int col2, int row1, int row2, QString& text, int& count, int mode);
    // Prints the listed slips as an A4 landscape ledger, 11 to a page.
    void ps_Print台帳();

    // ---- events ----
    void cmdFkey_Click(int index);
    void FGrid_Click();
    void cmdUP_Click();
    void cmdDown_Click();
    void cmdNewLine_Click();

    // The list row that carries the marker (0: none).
    int markedRow() const { return m_marked; }

protected:
    void done(int result) override;

private:
    void mark(int row);
    // m_marked := the row that shows the marker (0: none).
    void findMarker();
    void sortList(bool ascending);
    void moveRow(int from, int to);

    int m_marked = 0;
    bool m_listFailed = false;
};

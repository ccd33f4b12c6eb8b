#pragma once
// The list print editor "一覧表印刷の編集と印刷": prints any list a list window hands over in
// hyou.vsg with its title in TITL.DAT. The list is copied into an editable sheet whose row 0
// holds the column headings and column 0 the row headings; the user may edit cells, delete rows
// and columns, change title, margins, print options, printer and typeface, and print it with a
// page header (title, date of printing) and footer (page number). Nothing is written back.
#include <QDialog>
#include <QString>
#include <QtGlobal>

#include <array>

#include "common/numberedit.h"
#include "mail/tableprinter.h"
#include "print/commondialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tavro {
class Grid;
}

// Print settings of the list print editor; every field is set again when it opens.
struct typListPrnSet {
    QString JobName;
    QString Header;       // the title part of the page header
    qint32 MarginLeft = 0;  // twips
    qint32 MarginRight = 0;
    qint32 MarginTop = 0;
    qint32 MarginBottom = 0;
    qint16 ColHeaders = 0;  // the flags: 0 false, -1 true
    qint16 RowHeaders = 0;
    qint16 Shadows = 0;
    qint16 UseDataMax = 0;
    qint16 Border = 0;
    qint16 Color = 0;
    qint16 Further = 0;     // kept for the record; the table printer has no such property
    qint16 PrintType = 0;   // 0 the whole sheet
};

extern typListPrnSet g_ListPrnSet;

// The text of a sheet cell; empty outside the sheet.
QString puf_GetSpreadText(const tavro::Grid& grid, qint32 col, qint32 row);

namespace tavro {

class PrintAll : public QDialog {
public:
    explicit PrintAll(QWidget* parent = nullptr);

    // Reads the title and the hand-off list and fills the sheet. False when there is no list
    // ("印刷データがありません。" has been shown): the window is not to be shown.
    bool Form_Load();

    // The sheet's typeface and size.
    const HeaderFont& sheetFont() const { return m_font; }
    int selectedCol() const { return m_selCol; }
    int selectedRow() const { return m_selRow; }
    QString title() const { return m_title; }

    // Controls.
    Grid* vsF = nullptr;  // the hand-off list, unchanged
    Grid* SS = nullptr;   // the sheet
    QLineEdit* Text1 = nullptr;  // 選択列
    QLineEdit* Text2 = nullptr;  // 選択行
    QLineEdit* Text3 = nullptr;  // 印刷表題
    std::array<tavro::NumberEdit*, 4> Text4{};  // margins: 0 left, 1 top, 2 right, 3 bottom
    std::array<QScrollBar*, 4> VScroll1{};
    QFrame* ImF = nullptr;     // the paper shape
    QLabel* Label1 = nullptr;  // 用紙方向
    QCheckBox* Chk1 = nullptr;
    QCheckBox* Chk2 = nullptr;
    QCheckBox* Chk3 = nullptr;
    QCheckBox* Chk4 = nullptr;
    QCheckBox* Chk5 = nullptr;
    QCheckBox* Chk6 = nullptr;
    QCheckBox* AbortDialogChk = nullptr;
    QPushButton* Command1 = nullptr;  // プリンター設定
    QPushButton* Command2 = nullptr;  // 終了
    QPushButton* Command3 = nullptr;  // 行削除
    QPushButton* Command4 = nullptr;  // 列削除
    QPushButton* Command5 = nullptr;  // 文字変更
    QPushButton* PrintBtn = nullptr;  // 印刷実行
    CommonDialog comDiaFont;

    void SS_Click(int col, int row);
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void PrintBtn_Click();
    void Text3_LostFocus();
    void Text4_Change(int index);
    void VScroll1_Change(int index);

protected:
    // 終了, the close box, Esc and the frame's closing: a sheet edited and not printed is given up
    // only on Yes.
    void reject() override;

private:
    void buildUi();
    void fillSheet(const QString& fontName, double fontSize);
    // The sheet, the title, the margins and the print options: what a printing takes.
    QStringList printedAs() const;
    QStringList m_printedAs;  // as the sheet was filled or last printed
    void drawPaperShape();
    void clearSelection();
    void setMargin(int index, double mm);
    void marginBoxDone(int index);
    TablePrintSettings printSettings(const QString& date) const;

    QString m_title;
    HeaderFont m_font;
    int m_selCol = 0;
    int m_selRow = 0;
    bool m_syncing = false;  // a margin box and its scroll bar are being brought in line
};

// Registers "PrintAll" with the main window's window registry: a new window for each showing,
// gone once it closes; no window when there is no list to print.
void registerPrintAll();

}  // namespace tavro

#pragma once
// FTACK: prints the addressees of TEMP.DAT on A4 sheets of address labels (12, 21 or 24 to a
// sheet), from a label of the first sheet the user picks, with the checked rows of its list.
#include <QDialog>

#include <array>
#include <memory>

#include "customers/handoff.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tavro {
class Grid;
class PrinterObject;
namespace layout {
class HeaderBoxes;
class LayoutStore;
}
namespace mail {
class FollowedAddressees;
class HeldTyping;
}
}  // namespace tavro

class FTACK : public QDialog {
    Q_OBJECT

public:
    explicit FTACK(QWidget* parent = nullptr);
    ~FTACK() override;

    // ---- controls ----
    tavro::Grid* FGrid = nullptr;              // 番号, 印刷, 名前, 郵便番号, 住所１, 住所２, 様方
    QLabel* lblTaken = nullptr;                 // the addressees taken, how many and when
    std::array<QRadioButton*, 3> Op{};          // sheet kinds
    QFrame* PicSyo = nullptr;                   // the sheet in miniature
    QFrame* Shape1 = nullptr;                   // its label area
    std::array<QPushButton*, 24> SSR{};         // start cells
    QComboBox* cmbKei = nullptr;                // 敬称
    QComboBox* TextPRNNM = nullptr;             // プリンター名
    std::array<QLineEdit*, 16> Text1{};         // 14 left margin, 15 top margin
    std::array<QScrollBar*, 2> VScroll2{};      // 0 top margin, 1 left margin
    QLineEdit* Text3 = nullptr;                 // 用紙幅 (mm)
    QLineEdit* Text4 = nullptr;                 // 用紙高 (mm)
    QPushButton* Command6 = nullptr;            // プリンター設定
    QPushButton* Command10 = nullptr;           // 基本更新
    QPushButton* Command2 = nullptr;            // 印刷実行
    QPushButton* Command3 = nullptr;            // 戻る

    // ---- window state ----
    int sheetKind() const { return m_kind; }
    int startCell() const { return m_start; }
    QString honorific() const { return m_honorific; }
    // The colour a start-cell button shows.
    QColor cellButtonColour(int i) const;
    // Whether the clerk has typed or chosen anything a new hand-off would take away: the ticks of
    // the list, the sheet, the start label, the honorific, a margin or the printer not stored.
    bool holdsTyping() const;

    // ---- commands ----
    void Op_Click(int index);
    void SSR_Click(int index);
    void cmbKei_Click();
    void Command2_Click();
    void Command3_Click();
    void Command6_Click();
    void Command10_Click();

    void ps_CellButtonsSet();
    // The addressees of TEMP.DAT into the list; false (said) when there is no file to take.
    bool ps_TempDatLoad();
    // Prints the checked rows on the printer, every position times scale; the job ends after the
    // last sheet.
    bool ps_TackPrint(tavro::PrinterObject& target, double scale, int kind);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape leaves the window as its close box does (asking over the clerk's work): unloaded, so
    // the next opening reads afresh.
    void reject() override { close(); }

private:
    void Form_Load();
    void ps_書式Get(int did);
    void setCellButtonColour(int i, const QColor& colour);
    void FGrid_Click(int row, int col);

    std::unique_ptr<tavro::layout::LayoutStore> m_layouts;  // hag97.mdb
    std::unique_ptr<tavro::layout::HeaderBoxes> m_header;   // printer and margins
    std::unique_ptr<tavro::mail::HeldTyping> m_typing;
    tavro::handoff::Addressees m_addressees;  // TEMP.DAT as taken at the opening
    std::unique_ptr<tavro::mail::FollowedAddressees> m_followed;  // the addressees as their customers store them
    int mDID = 1;
    int m_kind = 0;
    int m_start = 0;
    QString m_honorific;
    std::array<QColor, 24> m_cellColours{};
};

#pragma once
// The shop's labour and parts master editors: frm工賃参照 ("工賃マスター検索/編集") over 工賃マスター
// and frm部品参照 ("部品参照/編集更新") over 部品マスター. Each lists the classifications, edits the
// items of the chosen one in a grid, saves them (登録), opens the classification editor and the
// standard-master item picker, and, when the slip editor opened it, hands ticked items into the
// slip's line grid.
//
// How an opener uses them (both are modal, shown through exec()):
//   toolbar:     fMode = 1 before the showing: master mode, the transfer controls are hidden;
//   slip editor: mRow = its grid's current row, and slipGrid = its line grid (when slipGrid is
//                not set, the grid of the loaded slip editor "frm整備伝票" is taken).
// mRow, fMode and slipGrid belong to the window class, not to one instance: they keep their
// values when the window is unloaded and made afresh.
//
// The classification editor button ends the showing; exec() then runs the classification
// editor and, when it closes, shows a fresh master editor in the same mode, one after the other
// (never one showing inside another). A master-mode opening stays in master mode throughout.
#include "slips/shopmaster.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tavro {
class Grid;
}

namespace tavro::slips {
class NumberedGrid;
class SlipLineGrid;

// One item handed to the slip: the name, price and tax-kind cells of a ticked row.
struct TransferItem {
    QString name;
    QString price;
    QString taxKind;
};

// Writes items into the slip's line grid from row mRow on, one row each, and returns the row
// after the last one written. insert: a blank row goes in at mRow for each item; otherwise row
// mRow is overwritten (one blank row appended when the grid has none there), its other cells
// kept. Labour items fill 作業名称, 税区分, 数量 1, 単価 and 工賃金額 with the price as typed (tax
// included for a "内税" item; a price that is not one number above 0 gives the name only) and 区分 "0"; on
// a row that holds parts (a parts name or amount) 数量 and 単価 stay the parts' own;
// parts items fill 部品名称, 単価 (the price as typed), 税区分 and 区分 "1". Each line written is
// then worked out by the slip grid as its other lines are (a parts line with a quantity gets
// its amount), at today's rate.
int transferToSlip(SlipLineGrid& slip, shopmaster::Kind kind, const QList<TransferItem>& items, int mRow,
                   bool insert);

// The row of grid that an item handed over at mRow goes into: insert puts a blank row in at
// mRow (at the first data row or the end when mRow lies outside); otherwise row mRow itself,
// or a blank row appended when the grid has no such row (mRow above the first data row, as
// with no row chosen, names none: no row is written over that the clerk did not choose). The
// grid holds the clerk's typing from then on (a transfer is the clerk's edit).
int rowToFill(Grid& grid, int mRow, bool insert);

// The frame "挿入転記の方法" with the options "カレント行" (offset 0, chosen) and "カレント行次" (1).
QGroupBox* insertOptionFrame(QWidget* owner, std::array<QRadioButton*, 2>& options, int* offset);

// Gives a window made by the form registry its owner, as a modal showing does.
void adopt(QWidget* window, QWidget* owner);

// The inputs an opener sets, kept per window class across unloads.
struct MasterEditorInputs {
    qint32 mRow = 0;
    qint16 fMode = 0;
    QPointer<SlipLineGrid> slipGrid;
};

class ShopMasterEditor : public QDialog {
public:
    // The showing's result when the classification editor was asked for.
    static constexpr int OpenClassificationEditor = 2;

    ~ShopMasterEditor() override;

    // Inputs (see above).
    qint32& mRow;
    qint16& fMode;
    QPointer<SlipLineGrid>& slipGrid;

    QListWidget* l_Bunrui = nullptr;  // l_KotinBunrui / l_BuhinBunrui
    NumberedGrid* vsFGrid = nullptr;
    QPushButton* Cmd登録 = nullptr;
    QPushButton* Command5 = nullptr;  // 工賃分類編集 / 部品分類編集
    QPushButton* Command1 = nullptr;  // マスター参照
    QPushButton* Command3 = nullptr;  // 置換え転記
    QPushButton* cmdInsert = nullptr;  // 挿入転記 (Command6 / Command4)
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    std::array<QPushButton*, 6> Command7{};
    QPushButton* Command2 = nullptr;  // 戻る

    tavro::shopmaster::Kind kind() const { return m_kind; }
    // This showing is in master mode: nothing is handed to a slip.
    bool masterMode() const { return m_masterMode; }
    // The slip grid transfers go to (null in master mode or when no slip editor is there).
    SlipLineGrid* targetGrid() const;
    // The code of the chosen classification, 0 when none is chosen.
    qint32 chosenCode() const;
    // Chooses the classification with this code (as a click in the list does); false when the
    // list has no such entry.
    bool chooseCode(qint32 code);

    // Whether the items of the chosen classification hold typing not yet stored (a cell still
    // being edited counts): names, prices or tax kinds that differ from those read or stored.
    // Items typed before any classification was chosen count too.
    bool holdsTyping() const;

    // Re-reads the classification list, keeping the chosen entry.
    void ps_BunruiList();
    // The classifications into a list, each by its name with its code as item data.
    static void listClassifications(QListWidget* list, const QList<tavro::shopmaster::Classification>& classifications);
    // The items of the chosen classification into the grid.
    void ps_ItemGet();
    // The clerk chose a classification in the list: its items are shown. Items typed before any
    // classification was chosen stay, after its stored ones, to be stored under it; items typed
    // under another classification are given up only when the clerk says so, and on No they stay
    // with that classification chosen.
    void l_Bunrui_Click();
    void ps_GridSet(int dataRows);
    void Cmd登録_Click();
    void Command5_Click();
    void Command1_Click();
    // 置換え転記 and 挿入転記: the ticked items into the slip; a ticked price that is not one number
    // is named, and nothing is transferred.
    void Command3_Click();
    void cmdInsert_Click();
    // 戻る: typing not stored is given up only when the clerk says so.
    void Command2_Click();

    // Runs the showing, the classification editor round trips included.
    int exec() override;
    // Esc and the close box end the showing as 戻る does, asking first over typing.
    void reject() override;

    // What differs between the two windows beyond their tables: their own unloading, a fresh
    // instance, their classification editor (shown modally, its result) and their item picker.
    struct Hooks {
        std::function<void()> unload;
        std::function<ShopMasterEditor&()> fresh;
        std::function<int(QWidget* owner)> classificationEditor;
        std::function<void(ShopMasterEditor& self)> picker;
    };

protected:
    ShopMasterEditor(tavro::shopmaster::Kind kind, MasterEditorInputs& inputs, const Hooks& hooks, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void transfer(bool insert);
    // The items the grid shows (name, price, tax kind), rows with nothing in them left out.
    QList<QStringList> itemRows() const;
    // Whether the clerk lets the typing go to do this ("閉じます"); true without typing.
    bool mayGiveUpTypingTo(const QString& doing);
    qint32 m_shownCode = 0;  // the classification whose items the grid holds, 0 for none
    tavro::shopmaster::Kind m_kind;
    QList<QStringList> m_storedRows;  // itemRows() as last read or stored
    Hooks m_hooks;
    int m_insertOffset = 0;
    bool m_masterMode = false;
    bool m_shown = false;
    bool m_listing = false;  // the list is being refilled
};

}  // namespace tavro::slips

// "工賃マスター検索/編集".
class frm工賃参照 : public tavro::slips::ShopMasterEditor {
public:
    static inline tavro::slips::MasterEditorInputs inputs;
    explicit frm工賃参照(QWidget* parent = nullptr);
    QListWidget*& l_KotinBunrui = l_Bunrui;
    QPushButton*& Command6 = cmdInsert;
};

// "部品参照/編集更新".
class frm部品参照 : public tavro::slips::ShopMasterEditor {
public:
    static inline tavro::slips::MasterEditorInputs inputs;
    explicit frm部品参照(QWidget* parent = nullptr);
    QListWidget*& l_BuhinBunrui = l_Bunrui;
    QPushButton*& Command4 = cmdInsert;
};

namespace tavro {
// Registers the two master editors with the main window's window registry (the toolbar sets
// "fMode"; an opener may also set "mRow" and "slipGrid").
void registerShopMasterWindows();
}  // namespace tavro

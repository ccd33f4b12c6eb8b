#pragma once
// The layout editor, preview and print that every layout-driven print window carries: the
// settings tab SSTab1 (hand-off data and own-shop items, the item grid with its commands, the
// layout header with name, printer and margins), the page preview picMain and the commands
// "印刷設定", "印刷実行" and "戻る". What differs from one document to another is a
// LayoutDocument; the window embeds one editor and calls Form_Load when it opens.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "common/numberedit.h"
#include "documents/handedrecords.h"
#include "documents/headerboxes.h"
#include "documents/layoutstore.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QTabWidget;

namespace tavro {
class Grid;
class PictureBox;
class PrintTarget;
namespace customers {
class HandedCustomer;
class ShownPair;
}  // namespace customers
}  // namespace tavro

namespace tavro::layout {

// Paper a document asks of the printer.
enum class Paper { Current, A4Portrait, A4Landscape, B5Portrait };

struct LayoutDocument {
    QString layoutFile;          // in the program folder, e.g. "HAGAKIPRN2.mdb"
    QString handOffFile;         // the grid file the caller saved, e.g. "Temp.vsg"
    qint32 firstLayout = 1;      // the layout shown when the window opens
    Generation generation = Generation::Second;
    // Preview: scale 1 on the printer's page in previewPaper, or a fixed picture box (twips) at
    // the scale given.
    Paper previewPaper = Paper::Current;
    double scale = 1;
    int previewWidthTwips = 0;   // 0: the printer's page
    int previewHeightTwips = 0;
    bool tabShown = true;        // false: hidden until "書式設定"
    bool tickedOnly = false;     // print only the records whose column 0 holds True
    bool printerByName = false;  // print on the printer named in the header
    Paper printPaper = Paper::Current;
    QString prepareText = QStringLiteral("用紙を準備して下さい。");
    // First generation on paper: positions and sizes scaled by the printer's printable area
    // over its paper.
    bool scaleToPrintable = false;
    // A second, fixed layout printed in place of the one edited (0: the edited one is printed).
    // Its items are loaded into PrnGrid; only record 1 is printed, on one page.
    qint32 printLayout = 0;
    bool previewSilent = false;  // a preview step that fails is passed over without a message
    bool printZeroText = false;  // a NumData value "0" printed as text is printed too
    QStringList extraHandOffColumns;  // in-memory columns added after the hand-off file's last
    QString printerSetupCaption = QStringLiteral("印刷設定");
    // First generation: the installed printers offered in TextPRNNM, the header saved by
    // "基本更新" (without margins), margins that act on paper while the window is open (not
    // stored), and the sort buttons.
    bool listPrinters = false;
    bool headerSave = false;
    bool liveMargins = false;
    bool sortButtons = true;
    // Whose customer the document prints for: none (a list of many), the console's current one
    // when the window reads Syaken.vsg (opening, or asked for again), or the one its opener names
    // (forCustomer). The console's customer and car are checked as a pair, and the values the
    // hand-off took from them follow what they store since.
    enum class Customer { None, Console, Opener };
    Customer customer = Customer::None;
};

class LayoutEditor : public QWidget {
    Q_OBJECT

public:
    explicit LayoutEditor(const LayoutDocument& document, QWidget* parent = nullptr);
    ~LayoutEditor() override;

    const LayoutDocument& document() const { return m_doc; }

    // Opens the layout file and the hand-off file and shows the first layout. False, after a
    // message naming the file, when either cannot be opened: the window is then not shown.
    bool Form_Load();
    // Closes the layout file (the window unloads).
    void Form_Unload();
    // Reads the hand-off file again into an open window (its opener has just written it) and
    // draws the preview from it. False, after a message naming the file, when it cannot be read.
    bool reloadHandOff();
    // The customer the document prints for, named by its opener.
    void forCustomer(qint32 code);
    // Called by "戻る"; the window closes itself (default: closes the top-level window).
    std::function<void()> onClose;
    // Called once a print has gone to the printer whole.
    std::function<void()> afterPrint;
    // Called after columns of the hand-off followed their records (the window's own boxes follow).
    std::function<void(const QList<int>& columns)> afterFollow;
    // Whether the item grid holds typing not saved by 書式保存 since the items were last read or saved.
    bool holdsTyping() const;
    // Before items typed and not saved are given up to do something else (doing: "閉じます"): true
    // with none, else whether the clerk gives them up (No the default).
    bool mayGiveUpTypingTo(const QString& doing);

    // Controls.
    QTabWidget* SSTab1 = nullptr;
    Grid* FGrid = nullptr;    // hand-off data: row 0 captions, rows 1.. records
    Grid* FGridKO = nullptr;  // own-shop items, rows 1 to 6
    Grid* vsFGrid = nullptr;  // the item grid
    Grid* PrnGrid = nullptr;  // the items printed, when the document prints a fixed layout
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdRead = nullptr;
    QPushButton* Command1 = nullptr;  // 行の挿入
    QPushButton* Command4 = nullptr;  // 行の削除
    std::array<QPushButton*, 2> Command9{};  // 降順ｿｰﾄ, 昇順ｿｰﾄ
    QComboBox* ComboNM = nullptr;
    QLineEdit* TextDBNM = nullptr;
    QLineEdit* TextDBDIR = nullptr;
    QLineEdit* TextPAPER = nullptr;
    QLineEdit* TextHOUKOU = nullptr;
    QComboBox* TextPRNNM = nullptr;
    std::array<NumberEdit*, 2> Text1{};    // 上マージン, 左マージン
    std::array<QScrollBar*, 2> VScroll1{};
    QListWidget* List1 = nullptr;
    QPushButton* Command10 = nullptr;  // 基本更新
    QPushButton* Command11 = nullptr;  // 削除
    QPushButton* Command8 = nullptr;   // 非表示
    QScrollArea* Picture1 = nullptr;
    PictureBox* picMain = nullptr;
    QPushButton* Command7 = nullptr;   // 書式設定
    QPushButton* Command6 = nullptr;   // 印刷設定
    QPushButton* Command2 = nullptr;   // 印刷実行
    QPushButton* Command3 = nullptr;   // 戻る

    // Form state.
    qint32 mDID = 0;
    double mScale = 1;
    QString dataItemList() const { return m_dataItems; }
    static QString userItemList();
    static QString kindList(Generation generation);
    LayoutStore* store() { return m_store.get(); }

    // Layouts (the layout file).
    void ps_書式List();
    void ps_書式Get(qint32 number);
    void Command10_Click();
    void Command11_Click();
    void ps_印刷設定Get();
    bool ps_印刷設定Save();

    // Editor.
    void ps_GridSet();
    void ps_データ項目Set();
    void ps_自店Get();
    void pf_書式NoGet(QComboBox* combo, const QString& name);
    void ComboNM_Click(int index);
    void ComboNM_LostFocus();
    void List1_Click();
    void cmdRead_Click();
    void cmdSave_Click();
    void Command1_Click();
    void Command4_Click();
    void Command9_Click(int index);
    void vsFGrid_AfterEdit(int row, int col);
    void VScroll1_Change(int index);
    void Command8_Click();
    void Command7_Click();
    void Command6_Click();

    // Preview and print.
    void ps_PrnPreview();
    void Command2_Click();
    // Loads the fixed print layout into PrnGrid, prepared anew.
    void ps_PrnGridLoad();
    // Runs after each layout command that reloads items (the application form reloads its print
    // layout there).
    std::function<void()> afterItemsReload;

    // The cells of a grid row.
    static QStringList rowCells(const Grid& grid, int row);
    // The item rows of an item grid (every row below its captions).
    static QList<QStringList> itemRows(const Grid& items);
    // Whether every place and size of an item grid is one number; the others are named in one
    // message (false).
    bool itemNumbersFitOrSay(const Grid& items);
    // Puts item rows (as the layout file gives them) into grid rows 1, 2, …, adding rows as needed.
    static void fillItemGrid(Grid& grid, const QList<QStringList>& rows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    bool loadHandOff();
    void preparePreview();
    void showHeader();
    // The layout shown, as another window stored it: the header boxes changed here kept, the items
    // read again unless the grid holds typing, the print layout read again with the cells the
    // clerk changed by hand kept.
    void followStored();
    // The hand-off's values of the console's customer and car as they store them now.
    // Shows the hand-off's columns that followed their records.
    void followHandedRecords(const QList<int>& columns);
    // The current layout after its header was not found: the first listed one, or a number
    // that no layout and no item uses yet.
    void fallBackFromMissing();
    void prepareItemGrid(Grid& grid);
    // The list's own entries after the layouts.
    LayoutEntries listEntries() const;
    void itemsReloaded();
    QStringList userItems() const;
    bool recordTicked(int row) const;
    void drawLayout(PrintTarget& target, const Grid& items, const QStringList& record, bool paper,
                    double top, double left, double rx = 1, double ry = 1);

    LayoutDocument m_doc;
    std::unique_ptr<LayoutStore> m_store;
    QList<QStringList> m_settledItems;  // the item grid as last read or saved
    QList<QStringList> m_settledPrint;  // the print layout's grid as last read
    QString m_dataItems;
    // Header texts of the current layout.
    QString m_nm, m_dbnm, m_dbdir, m_paper, m_orientation, m_printer;
    std::unique_ptr<HeaderBoxes> m_header;
    std::unique_ptr<customers::HandedCustomer> m_customer;  // none when it prints for no one customer
    // The console's customer and car, for a document of the console's hand-off (else none).
    std::unique_ptr<customers::ShownPair> m_pair;
    std::unique_ptr<customers::HandedValues> m_handed;  // the console's hand-off, followed
};

// Makes the printer's paper what a document asks for.
void applyPaper(Paper paper);

}  // namespace tavro::layout

#pragma once
// The standard-master item pickers: frm工賃項目編集 ("作業名一覧") searches the standard work items
// (S_作業) and frm部品項目編集 ("商品名追加編集") the standard parts items (S_部品) of TavroMst.mdb by
// the first letter of their reading, chosen in a kana tree, and copy the ticked names into
// column 2 of the master editor that opened them (Myfrm), from its row mRow on. Only names
// travel; the standard master is opened read-only and never written.
#include "platform/grid.h"
#include "slips/shopmaster.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <memory>

class QGroupBox;
class QIcon;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavro {
class Database;
}  // namespace tavro

namespace tavro::slips {
class ShopMasterEditor;

// The result grid: Down on the last row appends an empty row.
class PickerGrid : public Grid {
    Q_OBJECT
public:
    using Grid::Grid;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A picture of the tree views from the DATA folder ("leaf.bmp", "open.bmp", "closed.bmp"); an
// empty icon when the file is missing or unreadable, so its nodes show bare.
QIcon treePicture(const QString& file);

// The kana index of a tree: the root "五十音別" (key "Root", picture open, expanded), the ten
// rows あ … わ under it (keys "M0" … "M9", picture closed) and under each row its letters,
// shown in hiragana and keyed by their half-width katakana (picture letter). Keys are held in
// Qt::UserRole. Returns the root.
QTreeWidgetItem* addKanaIndex(QTreeWidget* tree, const QIcon& open, const QIcon& closed, const QIcon& letter);

// The node of a tree whose key (Qt::UserRole) is key; nullptr when none.
QTreeWidgetItem* treeNode(const QTreeWidget* tree, const QString& key);

// The readings a kana-tree key searches for: the letter itself, and for the letters of the
// か, さ, た rows its voiced form, for the は row its voiced and half-voiced forms. An empty
// key is "ｱ".
QStringList kanaPrefixes(const QString& key);

class ItemPicker : public QDialog {
public:
    ~ItemPicker() override;

    // Inputs set by the opening master editor.
    QPointer<ShopMasterEditor> Myfrm;
    qint32 mRow = 0;

    QTreeWidget* tvTreeView = nullptr;
    QLabel* lblTitle = nullptr;
    PickerGrid* resultGrid = nullptr;  // vsF / vsFGrid
    QLabel* Label1 = nullptr;
    QPushButton* Command7 = nullptr;  // 挿入転記
    QPushButton* Command6 = nullptr;  // 置換え転記
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    QPushButton* Command3 = nullptr;  // 終了

    // Whether the standard master could be opened.
    bool hasMaster() const { return m_mst != nullptr; }

    void ps_KanaTreeSet();
    // Chooses a node as a click does: its text into the title, a search with its key.
    void chooseNode(QTreeWidgetItem* node);
    // The node with this key (nullptr when none).
    QTreeWidgetItem* node(const QString& key) const;
    void ps_KanaSearch(QString key);
    void ps_項目GridSet();
    void Command7_Click();
    void Command6_Click();
    // 終了: typing in the result grid not handed on is given up only when the clerk says so.
    void Command3_Click();
    // Whether the result grid holds typing: cells that differ from what the search filled in.
    bool holdsTyping() const;
    // Esc and the close box end the window as 終了 does.
    void reject() override;

protected:
    ItemPicker(tavro::shopmaster::Kind kind, const QString& caption, std::function<void()> unloadSelf, QWidget* parent);

private:
    void copy(bool insert);
    // Ends the window, the typing in it given up.
    void finish();
    // Whether the clerk lets the typing go to do this ("閉じます"); true without typing.
    bool mayGiveUpTypingTo(const QString& doing);
    QList<QStringList> typedCells() const;
    QList<QStringList> m_filled;  // typedCells() as the last search filled them
    QString m_shownKey;           // the node whose search the grid shows
    tavro::shopmaster::Kind m_kind;
    std::function<void()> m_unload;
    std::unique_ptr<Database> m_mst;
    int m_insertOffset = 0;
};

}  // namespace tavro::slips

// "作業名一覧".
class frm工賃項目編集 : public tavro::slips::ItemPicker {
public:
    explicit frm工賃項目編集(QWidget* parent = nullptr);
    tavro::slips::PickerGrid*& vsF = resultGrid;
};

// "商品名追加編集".
class frm部品項目編集 : public tavro::slips::ItemPicker {
public:
    explicit frm部品項目編集(QWidget* parent = nullptr);
    tavro::slips::PickerGrid*& vsFGrid = resultGrid;
};

#pragma once
// FHAGAKI: the address side of postcards for the addressees of TEMP.DAT, each item at the place
// and in the typeface of a layout designed on the window's drawing of the card (picMain): the
// boxes are moved and resized with the mouse and stored per layout in M_Cnt of hag97.mdb.
#include <QDialog>
#include <QPointF>

#include <array>
#include <memory>

#include "customers/handoff.h"
#include "mail/cardlayout.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QAction;

namespace tavro {
class Grid;
class PictureBox;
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

class FHAGAKI : public QDialog {
    Q_OBJECT

public:
    explicit FHAGAKI(QWidget* parent = nullptr);
    ~FHAGAKI() override;

    // ---- the design surface and its boxes ----
    tavro::PictureBox* picMain = nullptr;
    std::array<tavro::PictureBox*, 7> PicYU{};
    std::array<tavro::PictureBox*, 7> PicYD{};
    std::array<tavro::PictureBox*, 12> Pic{};
    QMenu* M_操作 = nullptr;  // 移動, サイズ変更, フォント変更, 書式保存
    QAction* M_Move = nullptr;
    QAction* M_Size = nullptr;
    QAction* M_Font = nullptr;
    QAction* M_SSave = nullptr;

    // ---- pages ----
    QTabWidget* SSTab1 = nullptr;  // 印刷データ, 印刷内容編集, 印刷書式編集, 基本
    // 印刷データ
    QComboBox* cmbKei = nullptr;
    tavro::Grid* FGrid = nullptr;
    // 印刷内容編集
    std::array<QCheckBox*, 14> CHKPRN{};
    std::array<QLineEdit*, 16> Text1{};  // 0..13 items, 14 left margin, 15 top margin
    QPushButton* cmdSave = nullptr;
    // 印刷書式編集
    std::array<QRadioButton*, 2> OptM{};
    QPushButton* Command4 = nullptr;   // 編集枠表示
    QPushButton* Command12 = nullptr;  // 編集枠消去
    QPushButton* Command5 = nullptr;   // ＡＬＬﾌｫﾝﾄ変更
    // 基本
    QComboBox* ComboNM = nullptr;
    std::array<QFrame*, 3> SSP{};
    std::array<QLabel*, 3> Image2{};
    std::array<QScrollBar*, 2> VScroll1{};  // 0 top margin, 1 left margin
    QComboBox* TextPRNNM = nullptr;
    QPushButton* Command6 = nullptr;   // プリンター設定
    QPushButton* Command10 = nullptr;  // 基本更新
    QLineEdit* TextDBNM = nullptr;
    QLineEdit* TextDBDIR = nullptr;
    QLineEdit* TextPAPER = nullptr;
    QLineEdit* TextHOUKOU = nullptr;
    QListWidget* List1 = nullptr;
    // below the pages
    QLabel* lblTaken = nullptr;       // the addressees taken, how many and when
    QPushButton* Command2 = nullptr;  // 印刷実行
    QPushButton* Command3 = nullptr;  // 戻る

    // ---- window state ----
    qint32 mDID = 1;
    int editMode() const { return m_mode; }  // 0 move, 1 resize
    int selectedItem() const { return m_selected; }
    bool dragging() const { return m_dragging; }
    QString honorific() const { return m_honorific; }
    // The boxes as they stand (position and size in surface twips, typeface and size).
    tavro::mail::CardBoxes boxes() const;
    QColor panelColour(int k) const;
    // Whether the clerk has typed or chosen anything a new hand-off would take away: an item's
    // text or check, a margin or the printer not stored, the honorific, the ticks of the list, a
    // box moved or its typeface changed and not stored, another layout shown.
    bool holdsTyping() const;

    // ---- procedures ----
    void ps_書式List();
    void ps_書式Get(qint32 did);
    void ps_CntlSet();
    bool pf_KomokuDisp(int k);
    void ps_KomokuDispAll();
    void ps_TempDatLoad();
    bool ps_HagakiPrint(tavro::PrinterObject& target);
    // Shows an addressee that followed its customer, in the list and in the card.
    void showFollowed(int i);
    // Makes another layout current: its header, the address list afresh, its boxes, the surface.
    void ps_LayoutSwitch(qint32 did);

    // ---- commands ----
    void ComboNM_Click(int index);
    void Image2_Click(int k);
    void CHKPRN_Click(int k);
    void cmbKei_Click();
    void cmdSave_Click();
    void OptM_Click(int mode);
    void Command4_Click();
    void Command12_Click();
    void Command5_Click();
    void Command6_Click();
    void Command10_Click();
    void Command2_Click();
    void M_Font_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape leaves the window as its close box does (asking over the clerk's work): unloaded, so
    // the next opening reads afresh.
    void reject() override { close(); }

private:
    void build();
    void Form_Load();
    void takeOverSender();
    void drawCodeRow(bool addressee, bool removeBlanks);
    void clearCodeRow(bool addressee);
    void setItemBorders(int pixels);
    void placeBox(int n);
    tavro::PictureBox* boxWidget(int n) const;
    int boxIndex(QObject* o) const;
    void boxMouseMove(int n, QPointF surfaceTwips);
    QPointF surfaceTwips(QWidget* w, QPointF local) const;
    void showPanel(int k);

    struct Geom {
        double left = 0, top = 0, width = 0, height = 0;
    };
    // Where box n stands on the surface (a sender's digit where the card prints it).
    Geom shownGeom(int n) const;
    std::array<Geom, 26> m_geom{};  // 0..6 PicYU, 7..13 PicYD, 14..25 Pic

    std::unique_ptr<tavro::layout::LayoutStore> m_store;  // hag97.mdb
    std::unique_ptr<tavro::layout::HeaderBoxes> m_header;  // the 基本 boxes
    std::unique_ptr<tavro::mail::HeldTyping> m_typing;
    std::unique_ptr<tavro::mail::FollowedAddressees> m_followed;  // the addressees as their customers store them
    int m_mode = 0;
    int m_selected = 0;
    bool m_dragging = false;
    QPointF m_p;  // last pointer position on the surface, twips
    QString m_honorific = QStringLiteral("様");
    tavro::handoff::Addressees m_addressees;  // TEMP.DAT as taken at the opening; a layout switch lists it again
    std::array<QColor, 3> m_panelColours{};
};

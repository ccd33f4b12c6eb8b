#pragma once
// frmPrnHAGAKI: prints the address side of a postcard for every record of TEMP.DAT in a fixed
// layout, with the shop as sender, and shows the first record on a reduced card. The records are
// the ones the window took when it opened.
#include <QDialog>

#include "customers/handoff.h"

#include <memory>

class QComboBox;
class QPushButton;

namespace tavro {
namespace mail {
class FollowedAddressees;
class HeldTyping;
}
class PictureBox;
}

class frmPrnHAGAKI : public QDialog {
    Q_OBJECT

public:
    static constexpr double kPreviewScale = 20.0 / 23.0;

    explicit frmPrnHAGAKI(QWidget* parent = nullptr);
    ~frmPrnHAGAKI() override;

    QComboBox* cmbKei = nullptr;           // 敬称
    tavro::PictureBox* picMain = nullptr;  // the card
    QPushButton* Command5 = nullptr;       // ﾌｫﾝﾄ変更
    QPushButton* Command2 = nullptr;       // 印刷実行
    QPushButton* Command3 = nullptr;       // 戻る (closes)
    QPushButton* Command6 = nullptr;       // 印刷設定 (hidden printer dialog)

    QString honorific() const { return m_honorific; }
    // Whether the clerk has chosen anything a new hand-off would take away: the honorific, the
    // paper, the preview's typeface.
    bool holdsTyping() const;

    void cmbKei_Click();
    void Command2_Click();
    void Command5_Click();

    void ps_HagakiPreviewSet();
    void ps_HagakiFrame();
    void ps_HagakiPreview();
    bool ps_HagakiPrintFixed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape leaves the window as its close box does (asking over the clerk's work): unloaded, so
    // the next opening reads afresh.
    void reject() override { close(); }

private:
    QString m_honorific = QStringLiteral("様");
    tavro::handoff::Addressees m_addressees;  // TEMP.DAT as taken at the opening
    std::unique_ptr<tavro::mail::HeldTyping> m_typing;
    std::unique_ptr<tavro::mail::FollowedAddressees> m_followed;  // the addressees as their customers store them
};

#pragma once
// frmPrnSet: prints every record of TEMP.DAT on A4 label sheets from the first label of the first
// sheet, and shows a sample sheet.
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
class PrinterObject;
}  // namespace tavro

class frmPrnSet : public QDialog {
    Q_OBJECT

public:
    static constexpr double kPreviewScale = 0.4;

    explicit frmPrnSet(QWidget* parent = nullptr);
    ~frmPrnSet() override;

    QComboBox* cmbPaper = nullptr;         // sheet kind
    QComboBox* cmbKei = nullptr;           // 敬称
    tavro::PictureBox* picMain = nullptr;  // the sample sheet
    QPushButton* Command5 = nullptr;       // ﾌｫﾝﾄ変更
    QPushButton* Command2 = nullptr;       // 印刷実行
    QPushButton* Command3 = nullptr;       // 戻る
    QPushButton* Command6 = nullptr;       // 印刷設定 (hidden)

    int sheetKind() const { return m_kind; }
    QString honorific() const { return m_honorific; }
    // Whether the clerk has chosen anything a new hand-off would take away: the honorific, the
    // paper, the preview's typeface.
    bool holdsTyping() const;
    // Positions on paper are multiplied by W / (W − 113.4), W the printer's page width in twips.
    static double printScale(double pageWidthTwips);

    void cmbPaper_Click();
    void cmbKei_Click();
    void Command2_Click();
    void Command5_Click();

    void ps_SheetPreview();
    bool ps_SheetPrint(tavro::PrinterObject& target, double scale, int kind);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape leaves the window as its close box does (asking over the clerk's work): unloaded, so
    // the next opening reads afresh.
    void reject() override { close(); }

private:
    int m_kind = 0;
    QString m_honorific = QStringLiteral("様");
    tavro::handoff::Addressees m_addressees;  // TEMP.DAT as taken at the opening
    std::unique_ptr<tavro::mail::HeldTyping> m_typing;
    std::unique_ptr<tavro::mail::FollowedAddressees> m_followed;  // the addressees as their customers store them
};

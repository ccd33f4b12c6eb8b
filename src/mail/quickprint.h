#pragma once
// What the two quick print windows (postcard and label sheet) share: their honorific list, the
// font command that hands the preview's typeface to the printer, and the addressees taken from
// TEMP.DAT with the window's own message for a missing file.
#include <QString>

#include <optional>
#include <vector>

#include "customers/handoff.h"

#include <functional>
#include <memory>

class QBoxLayout;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace tavro {
class PictureBox;
class PrinterObject;
}  // namespace tavro

namespace tavro::mail {

class HeldTyping;

// The controls both windows carry: the preview, the honorific box beside "敬称" and the
// commands "ﾌｫﾝﾄ変更", "印刷実行", "戻る" and the hidden "印刷設定" (the printer dialog).
struct QuickControls {
    PictureBox* picMain = nullptr;
    QComboBox* cmbKei = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command6 = nullptr;
    QLabel* lblTaken = nullptr;  // the addressees taken, how many and when
    QBoxLayout* side = nullptr;  // the column of controls beside the preview (honorific first)
};

// Makes the window a fixed dialog with this name and caption and builds its shared controls:
// "戻る" closes it, "印刷設定" shows the printer dialog, the honorific list is filled. None of the
// commands is a default button: Enter presses none.
QuickControls makeQuickControls(QDialog& window, const QString& name, const QString& caption);

// What the clerk has chosen in a quick window that a new hand-off would take away (the honorific,
// the paper, the preview's typeface), settled as it stands; the addressees it took said beside
// its commands.
std::unique_ptr<HeldTyping> settledQuickWindow(QDialog& window, const QuickControls& controls,
                                               const handoff::Addressees& taken);

// "様", "殿", "御中", "九拝", with "様" chosen.
void fillHonorifics(QComboBox& box);

// The font dialog on the preview; the printer's font (kept in g_FontSave) then takes the
// preview's typeface. False when the dialog was cancelled.
bool previewFontToPrinter(PictureBox& preview, QWidget* owner);

// The addressees the window took from TEMP.DAT when it opened; when there was no file to take the
// message is shown (warning icon) and null returned.
const std::vector<handoff::AddressRecord>* takenAddressees(const handoff::Addressees& taken, const QString& missingMessage,
                                                           QWidget* owner);

// Asks the question (OK and Cancel, information icon); on Cancel says "印刷を中止します。" and
// gives false.
bool confirmPrint(const QString& question, QWidget* owner);

// One print job on the printer under the hourglass: body prints and returns how many pages it
// put out; the job ends when there was one, and a printing failure (or a document the printer
// did not take) is reported under the procedure's name. True when pages went to the printer whole.
bool runPrintJob(PrinterObject& target, const QString& procedure, QWidget* owner, const std::function<int()>& body);

// The message for a TEMP.DAT without a record.
QString noDataText();

}  // namespace tavro::mail

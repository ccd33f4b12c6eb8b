/*
 * Sends a window's printer set-up and font requests through a replaceable PrintDialogs object and
 * copies what the user chose back into CommonDialog's public fields. printDialogs() returns the
 * installed object when one is set, otherwise a static default that shows the Qt dialogs. Passing
 * an empty pointer to setPrintDialogs returns to that default.
 */
#include "print/commondialog.h"

#include <QFontDialog>
#include <QPrintDialog>

#include "print/printer.h"
#include "print/printtarget.h"

namespace tavro {

namespace {
// A function-local static, so the holder exists on first use whatever order statics are
// initialised in.
std::unique_ptr<PrintDialogs>& installed() {
    static std::unique_ptr<PrintDialogs> d;
    return d;
}
}  // namespace

// The flags argument is unnamed, so the default dialogs ignore it.
bool PrintDialogs::printerSetup(QPrinter& printer, int, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("プリンターの設定"));
    return dialog.exec() == QDialog::Accepted;
}

bool PrintDialogs::chooseFont(QFont& font, int, QWidget* parent) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    if (ok) font = chosen;
    return ok;
}

PrintDialogs& printDialogs() {
    static PrintDialogs real;
    return installed() ? *installed() : real;
}

void setPrintDialogs(std::unique_ptr<PrintDialogs> dialogs) { installed() = std::move(dialogs); }

bool CommonDialog::ShowPrinter() {
    PrinterObject& prn = printer();
    if (!printDialogs().printerSetup(prn.qprinter(), Flags, m_owner)) return false;
    // This runs before the fields below are read back from the printer object.
    prn.takeDialogChoice();
    Orientation = prn.Orientation();
    Copies = prn.Copies();
    FromPage = prn.qprinter().fromPage();
    ToPage = prn.qprinter().toPage();
    return true;
}

bool CommonDialog::ShowFont() {
    // A size of 0 or less presets the dialog at 10 points.
    QFont f = makePrintFont(FontName, FontSize > 0 ? FontSize : 10, FontBold, FontItalic,
                            FontUnderline, FontStrikethru);
    if (!printDialogs().chooseFont(f, Flags, m_owner)) return false;
    // A Windows name whose font the user kept stays as it was, so layouts keep their names.
    if (printFontFamily(FontName) != f.family()) FontName = f.family();
    FontSize = f.pointSizeF();
    FontBold = f.bold();
    FontItalic = f.italic();
    FontUnderline = f.underline();
    FontStrikethru = f.strikeOut();
    return true;
}

}  // namespace tavro

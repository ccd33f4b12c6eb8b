/*
 * Reads the printer's settings into typPrnSet records and sends paper size and orientation
 * requests to the printer, telling the user when the printer refuses. Every paper request goes
 * through requestPaper. It writes the code and orientation into the shared g_PrnPaper before
 * applying them, so g_PrnPaper keeps the request even when the printer refuses it. The printer
 * set-up dialog writes into the same record.
 */
#include "print/moduleprnter.h"

#include "platform/msgbox.h"
#include "print/commondialog.h"
#include "print/printer.h"

typPrnSet g_PrnSave;
typPrnSet g_PrnPaper;

namespace {

const QString kPaperMessage =
    QStringLiteral("プリンター用紙が設定できませんでした。直接プリンター用紙を設定して下さい");
const QString kHagakiMessage = QStringLiteral(
    "プリンター用紙がハガキサイズに設定できませんでした。直接プリンター用紙をハガキにして下さい");
const QString kHagakiModel = QStringLiteral("MINOLTA Color PagePro WX");

void applyOrientationWord(const QString& word) {
    const QString w = word.toUpper();
    if (w == QLatin1String("TATE")) {
        g_PrnPaper.Orientation = 1;
    } else if (w == QLatin1String("YOKO")) {
        g_PrnPaper.Orientation = 2;
    }
}

// Writes the request, applies it and tells the user when the printer did not take all of it.
void requestPaper(qint16 code, const QString& orientation, const QString& message) {
    bool ok = false;
    // Any other exception from the printer, not only a refused setting, ends up here and leads to
    // the same message.
    try {
        g_PrnPaper.PaperSize = code;
        applyOrientationWord(orientation);
        ok = pus_SetPrnPaper(g_PrnPaper);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) tavro::MsgBox(message, tavro::vbOKOnly);
}

}  // namespace

qint16 puf_GetPrnSetting(typPrnSet& rec) {
    tavro::PrinterObject& p = tavro::printer();
    // Each value is narrowed to 16 bits; only Zoom keeps its full width.
    rec.PaperSize = static_cast<qint16>(p.PaperSize());
    rec.PaperBin = static_cast<qint16>(p.PaperBin());
    rec.Orientation = static_cast<qint16>(p.Orientation());
    rec.ColorMode = static_cast<qint16>(p.ColorMode());
    rec.Copies = static_cast<qint16>(p.Copies());
    rec.Duplex = static_cast<qint16>(p.Duplex());
    rec.PrintQuality = static_cast<qint16>(p.PrintQuality());
    rec.Zoom = p.Zoom();
    return 0;
}

bool pus_SetPrnPaper(const typPrnSet& paper) {
    tavro::PrinterObject& p = tavro::printer();
    bool ok = true;
    try {
        // A PrintError here is only noted and the orientation is still tried; other exceptions go
        // to the caller.
        p.setPaperSize(paper.PaperSize);
    } catch (const tavro::PrintError&) {
        ok = false;
    }
    try {
        p.setOrientation(paper.Orientation);
    } catch (const tavro::PrintError&) {
        ok = false;
    }
    return ok;
}

void pus_SetPaperA4(const QString& orientation) { requestPaper(9, orientation, kPaperMessage); }
void pus_SetPaperA5(const QString& orientation) { requestPaper(11, orientation, kPaperMessage); }
void pus_SetPaperB5(const QString& orientation) { requestPaper(13, orientation, kPaperMessage); }

void pus_SetPaperSize(qint16 paperCode, const QString& orientation) {
    requestPaper(paperCode, orientation, kPaperMessage);
}

void pus_SetPaperHagaki(const QString& orientation) {
    // 43 is the usual postcard code; the one named model takes 257 instead.
    qint16 code = 43;
    try {
        if (tavro::printer().DeviceName() == kHagakiModel) code = 257;
    } catch (const std::exception&) {
        // When the device name cannot be read, nothing is written to g_PrnPaper and no paper is
        // requested.
        tavro::MsgBox(kHagakiMessage, tavro::vbOKOnly);
        return;
    }
    requestPaper(code, orientation, kHagakiMessage);
}

bool puf_PrinterDialog(tavro::CommonDialog& dialog) {
    try {
        // Print set-up mode; the page range, orientation and copies are copied only when the
        // dialog is confirmed.
        dialog.Flags = tavro::cdlPDPrintSetup;
        if (!dialog.ShowPrinter()) return false;
        g_PrnPaper.Spare1 = static_cast<qint16>(dialog.FromPage);
        g_PrnPaper.Spare2 = static_cast<qint16>(dialog.ToPage);
        g_PrnPaper.Orientation = static_cast<qint16>(dialog.Orientation);
        g_PrnPaper.Copies = static_cast<qint16>(dialog.Copies);
        g_PrnPaper.Spare1 = static_cast<qint16>(dialog.FromPage);
        g_PrnPaper.Spare2 = static_cast<qint16>(dialog.ToPage);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

#pragma once
// Printer set-up and paper: the printer settings record, the paper requests of the process and
// the printer set-up dialog.
#include <QString>
#include <QtGlobal>

namespace tavro {
class CommonDialog;
}

// Printer settings, eleven fields in this order.
struct typPrnSet {
    qint16 PaperSize = 0;     // 9 A4, 11 A5, 13 B5 (JIS), 43 postcard, 257 postcard on one model
    qint16 PaperBin = 0;
    qint16 Orientation = 0;   // 1 portrait, 2 landscape
    qint16 ColorMode = 0;
    qint16 Copies = 0;
    qint16 Spare1 = 0;        // the printer dialog's first page (nothing reads it)
    qint16 Spare2 = 0;        // the printer dialog's last page (nothing reads it)
    qint16 Duplex = 0;
    qint16 PrintQuality = 0;
    qint16 Spare3 = 0;        // never written
    qint32 Zoom = 0;
};

extern typPrnSet g_PrnSave;   // the printer's settings as last read
extern typPrnSet g_PrnPaper;  // the last paper request (paper size and orientation are applied)

// The printer's paper size, bin, orientation, colour mode, copies, duplex, quality and zoom into
// the record; the spare fields are left alone. Always 0.
qint16 puf_GetPrnSetting(typPrnSet& rec);

// Applies the paper size and then the orientation of the record to the printer. Each is tried
// on its own, so a refused paper size does not keep the orientation from being set. True when
// the printer took both.
bool pus_SetPrnPaper(const typPrnSet& paper);

// Paper requests: the paper code into g_PrnPaper, the orientation word ("TATE" portrait, "YOKO"
// landscape, any case; any other text keeps the last orientation), then applied. When the
// printer does not take the request the user is told to set the paper at the printer.
void pus_SetPaperA4(const QString& orientation);
void pus_SetPaperA5(const QString& orientation);
void pus_SetPaperB5(const QString& orientation);
void pus_SetPaperSize(qint16 paperCode, const QString& orientation);
void pus_SetPaperHagaki(const QString& orientation);

// The printer set-up dialog; its orientation and copies go into g_PrnPaper. False when cancelled
// or failed.
bool puf_PrinterDialog(tavro::CommonDialog& dialog);

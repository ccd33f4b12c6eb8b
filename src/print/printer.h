#pragma once
// The printer of the process: the current printer chosen by device name among the installed CUPS
// queues, or PDF output when no printer is installed (start-up never fails for want of one).
// The paper corner is the origin of every position; units are twips. The page offsets move
// everything put on paper.
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "print/printtarget.h"

// Process-wide page offsets in millimetres added to every position printed on paper (right and
// down). Nothing in the program sets them: they stay 0 unless a shop's set-up needs them.
extern double g_PageOffsetX;
extern double g_PageOffsetY;

namespace tavro {

class PrinterObject : public PrintTarget {
public:
    PrinterObject();
    ~PrinterObject() override;

    // Device names of the installed printers (CUPS queues), in the system's order.
    static QStringList installedPrinters();

    // Makes the installed printer with exactly this device name (case and blanks as given) the
    // current printer. False, and nothing changed, when there is no such printer.
    bool selectPrinter(const QString& deviceName);
    // Prints into a PDF file from now on. With an empty name each document goes to a new file in
    // the program folder's TEMP folder.
    void usePdf(const QString& fileName = {});
    // What the printer does when no printer is installed: a new PDF in TEMP for each document,
    // and when the document ends the user is told where it is and may open it.
    void useNoPrinterPdf();
    bool isPdf() const;
    QString DeviceName() const;  // "PDF" for PDF output
    // The PDF file of the current or last document (empty when printing to a printer).
    QString outputFile() const { return m_lastFile; }

    // Settings, with the classic codes. The setters throw PrintError when the printer refuses.
    int PaperSize() const;                // 9 A4, 11 A5, 13 JIS B5, 43 postcard, 256 other
    void setPaperSize(int code);
    int Orientation() const;              // 1 portrait, 2 landscape
    void setOrientation(int orientation);
    int Copies() const;
    void setCopies(int copies);
    int PaperBin() const;
    int ColorMode() const;                // 1 monochrome, 2 colour
    int Duplex() const;                   // 1 simplex, 2 long edge, 3 short edge
    int PrintQuality() const;             // dots per inch
    int Zoom() const { return m_zoom; }

    // The page (the whole paper) in twips at the current orientation.
    double ScaleWidth() const override;
    double ScaleHeight() const override;

    void NewPage();
    // Finishes the document and hands it to the printer (or closes the PDF). False when the
    // device reports that the document could not be finished. A PDF file that is not whole
    // afterwards (a full disk) is removed and a PrintError says why.
    bool EndDoc();
    void KillDoc();  // drops the document
    bool hasDocument() const { return m_painter.isActive(); }

    QPrinter& qprinter() { return *m_printer; }
    // Takes over what a printer dialog chose on qprinter(): a PDF file named there takes the next
    // document (the file the dialog showed as it stands is no choice); the documents after it
    // get files of their own in TEMP, each said when it ends.
    void takeDialogChoice();

private:
    void makePrinter(const QString& deviceName);
    QPainter* painter();
    QTransform toDevice() const;
    // A new file in the program folder's TEMP folder, never one an earlier document has.
    QString ownPdfFile() const;

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QString m_pdfFile;     // the PDF file the caller set (empty: a new file per document)
    QString m_chosenFile;  // the PDF file named in the printer dialog, for the next document
    QString m_lastFile;    // PDF file of the current or last document
    bool m_lastOwnFile = false;  // that file was named here, not chosen
    bool m_noPrinter = false;    // PDF output because no printer is installed
    bool m_sayOwnFile = false;   // a document ending in a file of its own says where it is
    int m_zoom = 100;
};

// The current printer of the process.
PrinterObject& printer();

// Opens a finished PDF in the desktop's viewer (tests replace it). Empty: the desktop's default.
using PdfViewer = std::function<bool(const QString& file)>;
void setPdfViewer(PdfViewer viewer);

// The page size of a paper code; an invalid size for codes the layer does not know.
QPageSize pageSizeForCode(int code);

}  // namespace tavro

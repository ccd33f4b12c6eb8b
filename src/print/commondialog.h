#pragma once
// The common dialog control of a window, for its printer set-up and font dialogs. The dialogs
// themselves sit behind a small interface so that tests answer them without a screen.
#include <QFont>
#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace tavro {

// Flags of the dialogs.
inline constexpr int cdlPDPrintSetup = 64;
inline constexpr int cdlCFScreenFonts = 1;
inline constexpr int cdlCFPrinterFonts = 2;
inline constexpr int cdlCFEffects = 256;

// Shows the real dialogs; tests put their own in place.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The printer set-up dialog on the process's printer; the choice becomes the printer's own
    // setting. False when cancelled.
    virtual bool printerSetup(QPrinter& printer, int flags, QWidget* parent);
    // The font dialog preset with font; the choice is written back. False when cancelled.
    virtual bool chooseFont(QFont& font, int flags, QWidget* parent);
};

PrintDialogs& printDialogs();
void setPrintDialogs(std::unique_ptr<PrintDialogs> dialogs);  // empty: the real dialogs again

class CommonDialog {
public:
    explicit CommonDialog(QWidget* owner = nullptr) : m_owner(owner) {}

    int Flags = 0;

    // Font dialog values.
    QString FontName;
    double FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;

    // Printer dialog values, read from the printer after the dialog.
    int Orientation = 1;  // 1 portrait, 2 landscape
    int Copies = 1;
    int FromPage = 0;
    int ToPage = 0;

    // Show the dialogs. False when the user cancels.
    bool ShowPrinter();
    bool ShowFont();

private:
    QWidget* m_owner;
};

}  // namespace tavro

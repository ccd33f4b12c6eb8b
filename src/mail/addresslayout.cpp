#include "mail/addresslayout.h"

#include "platform/msgbox.h"
#include "print/printer.h"

namespace tavro::mail {

bool usePrinterNamed(QString& printerName, QWidget* parent) {
    PrinterObject& prn = printer();
    if (printerName.trimmed().isEmpty()) {
        printerName = prn.DeviceName();
        MsgBox(QStringLiteral("書式のプリンターが指定されていません！\r\n"
                              "ウィンドウズで設定されているこのプリンターで\r\n"
                              "よければ「基本更新」ボタンを押して下さい。\r\n"
                              "また、▼で一覧から選択して、「基本更新」ボタンを\r\n"
                              "押してください。"),
               vbExclamation, {}, parent);
        return false;
    }
    // A name no installed printer carries leaves the current printer in place.
    if (printerName != prn.DeviceName()) prn.selectPrinter(printerName);
    return true;
}

}  // namespace tavro::mail

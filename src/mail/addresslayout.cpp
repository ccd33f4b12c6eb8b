/*
 * Builds the printer panel's pieces for the label and postcard windows: the printer check their
 * print commands run before printing, and a margin entry box paired with a vertical spin bar. The
 * only link made here runs from the bar to the box, which receives each new bar value as text.
 */
#include "mail/addresslayout.h"

#include "common/numberedit.h"

#include "platform/inputmethod.h"
#include "platform/msgbox.h"
#include "print/printer.h"

#include <QLineEdit>
#include <QScrollBar>

namespace tavro::mail {

bool usePrinterNamed(QString& printerName, QWidget* parent) {
    PrinterObject& prn = printer();
    // A name of only spaces counts as none; the box's text is then overwritten with the current
    // device name so the clerk can save it as shown.
    if (printerName.trimmed().isEmpty()) {
        printerName = prn.DeviceName();
        MsgBox(QStringLiteral("書式のプリンターが指定されていません！\r\n"
                              "システムのプリンター設定で選ばれているこのプリンターで\r\n"
                              "よければ「基本更新」ボタンを押して下さい。\r\n"
                              "また、▼で一覧から選択して、「基本更新」ボタンを\r\n"
                              "押してください。"),
               vbExclamation, {}, parent);
        // False stops the print command until a name has been saved.
        return false;
    }
    // A name no installed printer carries leaves the current printer in place.
    if (printerName != prn.DeviceName()) prn.selectPrinter(printerName);
    return true;
}

NumberEdit* marginBox(const QString& caption, QWidget* parent) {
    auto* box = new NumberEdit(parent);
    box->setCaption(caption);
    box->setText(QStringLiteral("-3"));
    return box;
}

QScrollBar* marginBar(QLineEdit* box, QWidget* parent) {
    setBoxKind(box, BoxKind::Number);
    auto* bar = new QScrollBar(Qt::Vertical, parent);
    bar->setRange(-100, 100);
    // −3 matches the text marginBox starts with, so bar and box agree before any move.
    bar->setValue(-3);
    bar->setFixedHeight(box->sizeHint().height());
    // Up raises the margin, as the arrows read.
    bar->setInvertedControls(true);
    // The appearance is inverted too, so the handle's position keeps matching the inverted arrows.
    bar->setInvertedAppearance(true);
    // The box is the connection's context object, so the connection ends when the box is
    // destroyed.
    QObject::connect(bar, &QScrollBar::valueChanged, box, [box](int v) { box->setText(QString::number(v)); });
    return bar;
}

}  // namespace tavro::mail

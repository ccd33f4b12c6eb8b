/*
 * Builds and serves what both quick print windows share. makeQuickControls creates the preview,
 * the honorific box and the commands, and returns them with a side column that the caller still
 * has to place. settledQuickWindow labels how many addressees were taken and settles a HeldTyping
 * keyed on the preview's typeface. previewFontToPrinter serves the font command, and
 * takenAddressees, confirmPrint and runPrintJob serve printing.
 */
#include "mail/quickprint.h"

#include "mail/addresslist.h"
#include "platform/msgbox.h"
#include "print/commondialog.h"
#include "print/fontcom.h"
#include "print/picturebox.h"
#include "print/printer.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "print/moduleprnter.h"

namespace tavro::mail {

QuickControls makeQuickControls(QDialog& window, const QString& name, const QString& caption) {
    window.setObjectName(name);
    window.setWindowTitle(caption);
    window.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    QuickControls c;
    c.picMain = new PictureBox(&window);
    c.picMain->setObjectName(QStringLiteral("picMain"));
    c.picMain->setBorderPixels(1);
    c.cmbKei = new QComboBox(&window);
    c.Command5 = new QPushButton(QStringLiteral("ﾌｫﾝﾄ変更"), &window);
    c.Command2 = new QPushButton(QStringLiteral("印刷実行"), &window);
    c.Command3 = new QPushButton(QStringLiteral("戻る"), &window);
    c.Command6 = new QPushButton(QStringLiteral("印刷設定"), &window);
    // 印刷設定 is built and wired but hidden, and it is never put into the side column.
    c.Command6->hide();
    // Enter in the honorific or paper list presses no button (no font dialog, no print), as in
    // the designers: no button of the window is a default button.
    for (QPushButton* b : {c.Command5, c.Command2, c.Command3, c.Command6}) b->setAutoDefault(false);
    QObject::connect(c.Command3, &QPushButton::clicked, &window, &QWidget::close);
    QObject::connect(c.Command6, &QPushButton::clicked, &window, [&window] {
        CommonDialog dialog(&window);
        puf_PrinterDialog(dialog);
    });
    fillHonorifics(*c.cmbKei);

    // The side column is made without a parent; picMain and this column are left for the caller's
    // own layout, which takes the column over when it adds it.
    c.side = new QVBoxLayout;
    auto* kei = new QHBoxLayout;
    kei->addWidget(new QLabel(QStringLiteral("敬称"), &window));
    kei->addWidget(c.cmbKei);
    c.side->addLayout(kei);
    c.side->addWidget(c.Command5);
    c.side->addStretch();
    c.lblTaken = new QLabel(&window);
    c.lblTaken->setObjectName(QStringLiteral("lblTaken"));
    c.side->addWidget(c.lblTaken);
    c.side->addWidget(c.Command2);
    c.side->addWidget(c.Command3);
    return c;
}

std::unique_ptr<HeldTyping> settledQuickWindow(QDialog& window, const QuickControls& c, const handoff::Addressees& taken) {
    if (taken) c.lblTaken->setText(takenText(int(taken->size())));
    const PictureBox* preview = c.picMain;
    // The key is the preview's font name and size joined by '|', so a name at size 10 gives
    // name|10; the preview pointer is copied so the lambda can still read it after this call
    // returns.
    auto typing = std::make_unique<HeldTyping>(&window, nullptr, nullptr, [preview] {
        return preview->FontName() + u'|' + QString::number(preview->FontSize());
    });
    typing->settle();
    return typing;
}

void fillHonorifics(QComboBox& box) {
    box.clear();
    box.addItems({QStringLiteral("様"), QStringLiteral("殿"), QStringLiteral("御中"), QStringLiteral("九拝")});
    box.setCurrentIndex(0);
}

bool previewFontToPrinter(PictureBox& preview, QWidget* owner) {
    CommonDialog dialog(owner);
    // The printer takes the preview's font name whether the dialog was confirmed or cancelled: its
    // current mode is saved in g_FontSave, copied to g_Font, and only the name is replaced.
    const bool chosen = puf_FontDialog(dialog, preview, 0);
    PrinterObject& prn = printer();
    pus_GetFontMode(prn, g_FontSave);
    g_Font = g_FontSave;
    g_Font.Name = preview.FontName();
    try {
        pus_SetFontMode(prn, g_Font);
    } catch (const PrintError& e) {
        // A font the printer refuses only shows its message; the result is still the dialog's.
        MsgBox(e.description(), vbExclamation, {}, owner);
    }
    return chosen;
}

const std::vector<handoff::AddressRecord>* takenAddressees(const handoff::Addressees& taken, const QString& missingMessage,
                                                           QWidget* owner) {
    // The pointer is into taken, so it is valid only while taken is.
    if (taken) return &*taken;
    MsgBox(missingMessage, vbExclamation, {}, owner);
    return nullptr;
}

bool confirmPrint(const QString& question, QWidget* owner) {
    if (MsgBox(question, vbOKCancel | vbInformation, {}, owner) == vbOK) return true;
    MsgBox(QStringLiteral("印刷を中止します。"), vbExclamation, {}, owner);
    return false;
}

bool runPrintJob(PrinterObject& target, const QString& procedure, QWidget* owner, const std::function<int()>& body) {
    BusyCursor wait;
    try {
        // Zero or fewer pages returns false at once, with no message and no EndDoc.
        if (body() <= 0) return false;
        if (target.EndDoc()) return true;
        // The message starts with the procedure's name: procedure Label gives Label_Err:印刷ができません,
        // with the reason on the next line.
        MsgBox(procedure + QStringLiteral("_Err:印刷ができません\r\n") + QStringLiteral("プリンターが文書を受け付けませんでした。"),
               vbExclamation, {}, owner);
    } catch (const PrintError& e) {
        // The job is dropped before the message is shown.
        target.KillDoc();
        MsgBox(procedure + QStringLiteral("_Err:印刷ができません\r\n") + e.description(), vbExclamation, {}, owner);
    }
    return false;
}

QString noDataText() { return QStringLiteral("データがありません！"); }

}  // namespace tavro::mail

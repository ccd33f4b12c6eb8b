/*
 * Builds the progress window: a centred label over a bar from 0 to 100, modeless, with a title bar
 * but no close, minimise or maximise buttons, since CustomizeWindowHint keeps only the hints
 * given.
 */
#include "shell/frmgage.h"

#include "shell/vbcommonfunctions.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

frmGage::frmGage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGage"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);

    lbl_Mess = new QLabel(this);
    lbl_Mess->setObjectName(QStringLiteral("lbl_Mess"));
    lbl_Mess->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Mess);
    layout->addWidget(ProgressBar1);
    // Fixed at 360 by 100 pixels, so the layout never resizes the window to fit a long message.
    setFixedSize(360, 100);
}

void frmGage::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centred after the base show handling, so the window is placed again on every show, not just
    // the first.
    pus_CenterForm(this);
}

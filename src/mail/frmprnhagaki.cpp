/*
 * Prints the address side of postcards in a fixed layout for the addressees that TEMP.DAT held
 * when the window opened, and previews the first one on a reduced card. The constructor reads
 * TEMP.DAT once and draws the preview. Only then does it create m_typing and m_followed, which
 * track the clerk's choices and the customers' current records. ps_HagakiPreviewSet sets the card
 * paper and scale, then draws the frame and the first addressee. A print goes through
 * m_followed->mayPrint, a confirmation and ps_HagakiPrintFixed, and settles m_typing only when the
 * print succeeds.
 */
#include "mail/frmprnhagaki.h"

#include "mail/addresslist.h"
#include "mail/quickcard.h"
#include "mail/quickprint.h"
#include "platform/formregistry.h"
#include "platform/msgbox.h"
#include "print/drawmm.h"
#include "print/moduleprnter.h"
#include "print/picturebox.h"
#include "print/printer.h"
#include "shell/vbcommonfunctions.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

using tavro::MsgBox;

namespace {

const QString kTempDatMissing = QStringLiteral(
    "SYSTEMトラブルが発生しましたので、\r\n印刷が出来ません！\r\n再度実行してください！！");

}  // namespace

frmPrnHAGAKI::frmPrnHAGAKI(QWidget* parent) : QDialog(parent) {
    const auto c = tavro::mail::makeQuickControls(*this, QStringLiteral("frmPrnHAGAKI"), QStringLiteral("ハガキ宛名印刷"));
    picMain = c.picMain;
    cmbKei = c.cmbKei;
    Command5 = c.Command5;
    Command2 = c.Command2;
    Command3 = c.Command3;
    Command6 = c.Command6;
    connect(cmbKei, &QComboBox::activated, this, [this](int) { cmbKei_Click(); });
    connect(Command5, &QPushButton::clicked, this, &frmPrnHAGAKI::Command5_Click);
    connect(Command2, &QPushButton::clicked, this, &frmPrnHAGAKI::Command2_Click);
    auto* top = new QHBoxLayout(this);
    top->addWidget(picMain, 0, Qt::AlignTop);
    top->addLayout(c.side);

    picMain->setFontName(QStringLiteral("ＭＳ 明朝"));
    tavro::printer().setFontName(picMain->FontName());
    m_addressees = tavro::handoff::readTempDat();
    // m_followed does not exist yet here, so ps_HagakiPreview falls back to the first record
    // taken.
    ps_HagakiPreviewSet();
    pus_CenterForm(this);
    m_typing = tavro::mail::settledQuickWindow(*this, c, m_addressees);
    m_followed = std::make_unique<tavro::mail::FollowedAddressees>(this, m_addressees, c.lblTaken);
    // Only a change to record 0 redraws, because the preview shows nothing else.
    m_followed->changed = [this](int i) {
        if (i == 0) ps_HagakiPreviewSet();
    };
}

frmPrnHAGAKI::~frmPrnHAGAKI() = default;

bool frmPrnHAGAKI::holdsTyping() const { return m_typing && m_typing->held(); }

void frmPrnHAGAKI::ps_HagakiPreviewSet() {
    try {
        picMain->Cls();
        pus_SetPaperHagaki(QStringLiteral("tate"));
        pus_SetPrnPreview(*picMain, kPreviewScale);
        // Freezes the size the preview setting gave, so the layout cannot stretch the card out of
        // scale.
        picMain->setFixedSize(picMain->size());
        ps_HagakiFrame();
        ps_HagakiPreview();
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("SterTErr"), tavro::vbOKOnly, {}, this);
    }
}

void frmPrnHAGAKI::ps_HagakiFrame() {
    setWindowTitle(QStringLiteral("葉書印刷"));
    picMain->Cls();
    tavro::mail::drawCardFrame(*picMain, kPreviewScale);
}

void frmPrnHAGAKI::ps_HagakiPreview() {
    const tavro::mail::CardSender sender = tavro::mail::readCardSender();
    ps_HagakiFrame();
    const auto* records = tavro::mail::takenAddressees(m_addressees, kTempDatMissing, this);
    // A null list ends the preview; takenAddressees is given the trouble message for that case.
    if (!records) return;
    if (records->empty()) {
        MsgBox(tavro::mail::noDataText(), tavro::vbExclamation, {}, this);
        return;
    }
    tavro::mail::drawCardPreview(*picMain, kPreviewScale, m_followed ? m_followed->record(0) : records->front(), sender,
                                 m_honorific);
    picMain->update();
}

bool frmPrnHAGAKI::ps_HagakiPrintFixed() {
    const tavro::mail::CardSender sender = tavro::mail::readCardSender();
    const auto* records = tavro::mail::takenAddressees(m_addressees, kTempDatMissing, this);
    if (!records) return false;
    if (records->empty()) {
        MsgBox(tavro::mail::noDataText(), tavro::vbExclamation, {}, this);
        return false;
    }
    tavro::PrinterObject& prn = tavro::printer();
    return tavro::mail::runPrintJob(prn, QStringLiteral("ps_HagakiPrintFixed"), this, [&] {
        // The card paper again: another window may have set its own paper since this one opened.
        pus_SetPaperHagaki(QStringLiteral("tate"));
        int cards = 0;
        for (int i = 0; i < int(records->size()); ++i) {
            if (m_followed->leftOut(i)) continue;
            // A new page comes before every card except the first, so n cards use n pages with no
            // blank page at the end. Records left out neither print nor count.
            if (cards++ > 0) prn.NewPage();
            tavro::mail::printCard(prn, m_followed->record(i), sender, m_honorific);
        }
        return cards;
    });
}

void frmPrnHAGAKI::cmbKei_Click() {
    // The preview shows the honorific, so it is redrawn.
    m_honorific = cmbKei->currentText().trimmed();
    ps_HagakiPreviewSet();
}

void frmPrnHAGAKI::Command5_Click() {
    tavro::mail::previewFontToPrinter(*picMain, this);
    ps_HagakiPreviewSet();
}

void frmPrnHAGAKI::Command2_Click() {
    // The addressee as the customer stores it now, asked about where typing meets a change.
    if (!m_followed->mayPrint()) return;
    // A print settles what it printed: the ways out ask only about typing made since.
    if (tavro::mail::confirmPrint(QStringLiteral("葉書を準備して下さい。\r\nＯＫで印刷を開始します。"), this) && ps_HagakiPrintFixed())
        m_typing->settle();
}

void frmPrnHAGAKI::closeEvent(QCloseEvent* event) {
    if (!m_typing->mayClose(event, m_addressees)) return;
    event->accept();
    tavro::unload<frmPrnHAGAKI>();
}

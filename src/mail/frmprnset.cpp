/*
 * Prints address labels on A4 sheets of 12, 21 or 24 labels. Each label is built from an addressee
 * that TEMP.DAT held when the window opened and that has not been left out. m_kind, the combo
 * index, selects the sheet geometry from labels::sheetKind, and both the sample and the print use
 * it. The sample draws the sheet's outline, its inner lines and placeholder text in every cell. A
 * print builds the labels from m_followed's current records and passes them to labels::printLabels
 * with a scale taken from the printable width. m_typing is settled only after a successful print.
 */
#include "mail/frmprnset.h"

#include "mail/addresslist.h"
#include "mail/labelsheet.h"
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
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using tavro::MsgBox;
namespace labels = tavro::labels;

frmPrnSet::frmPrnSet(QWidget* parent) : QDialog(parent) {
    const auto c = tavro::mail::makeQuickControls(*this, QStringLiteral("frmPrnSet"), QStringLiteral("ﾀｯｸｼｰﾙ印刷"));
    picMain = c.picMain;
    cmbKei = c.cmbKei;
    Command5 = c.Command5;
    Command2 = c.Command2;
    Command3 = c.Command3;
    Command6 = c.Command6;
    cmbPaper = new QComboBox(this);
    auto* paper = new QHBoxLayout;
    paper->addWidget(new QLabel(QStringLiteral("用紙"), this));
    paper->addWidget(cmbPaper, 1);
    // Inserted at index 0 so that the paper choice sits above the shared controls.
    c.side->insertLayout(0, paper);
    connect(cmbPaper, &QComboBox::activated, this, [this](int) { cmbPaper_Click(); });
    connect(cmbKei, &QComboBox::activated, this, [this](int) { cmbKei_Click(); });
    connect(Command5, &QPushButton::clicked, this, &frmPrnSet::Command5_Click);
    connect(Command2, &QPushButton::clicked, this, &frmPrnSet::Command2_Click);

    auto* sample = new QVBoxLayout;
    sample->addWidget(new QLabel(QStringLiteral("＜　印刷のイメージ　＞"), this), 0, Qt::AlignHCenter);
    sample->addWidget(picMain, 0, Qt::AlignTop);
    auto* top = new QHBoxLayout(this);
    top->addLayout(sample);
    top->addLayout(c.side);

    cmbPaper->addItems({QStringLiteral("A4 １２面"), QStringLiteral("A4 ２１面"), QStringLiteral("A4 ２４面")});
    cmbPaper->setCurrentIndex(0);
    // Matches the combo's first entry, so the first sample shows the 12-label sheet.
    m_kind = 0;
    m_addressees = tavro::handoff::readTempDat();
    ps_SheetPreview();
    pus_CenterForm(this);
    m_typing = tavro::mail::settledQuickWindow(*this, c, m_addressees);
    m_followed = std::make_unique<tavro::mail::FollowedAddressees>(this, m_addressees, c.lblTaken);
}

frmPrnSet::~frmPrnSet() = default;

bool frmPrnSet::holdsTyping() const { return m_typing && m_typing->held(); }

// Example: a width of 11000 gives 11000 / 10886, about 1.0105. The scale rises as the width
// shrinks and nears 1 for wide pages.
double frmPrnSet::printScale(double pageWidthTwips) { return pageWidthTwips / (pageWidthTwips - 113.4); }

void frmPrnSet::ps_SheetPreview() {
    picMain->Cls();
    pus_SetPaperA4(QStringLiteral("tate"));
    pus_SetPrnPreview(*picMain, kPreviewScale);
    picMain->setFixedSize(picMain->size());
    const double s = kPreviewScale;
    const labels::SheetKind& sheet = labels::sheetKind(m_kind);
    // The outer edges come from the cell count and pitch. For instance, a left edge of 10 with 2
    // columns 90 apart puts the right edge at 190.
    const double right = sheet.leftEdge + sheet.columns * sheet.columnPitch;
    const double bottom = sheet.topEdge + sheet.rows * sheet.rowPitch;
    picMain->ForeColor = Qt::black;
    auto line = [&](double x1, double y1, double x2, double y2) {
        pus_PrnLineBox(*picMain, {x1 * s, y1 * s, x2 * s, y2 * s}, 1, 0, 0, 0);
    };
    line(sheet.leftEdge, sheet.topEdge, right, sheet.topEdge);
    line(right, sheet.topEdge, right, bottom);
    line(right, bottom, sheet.leftEdge, bottom);
    line(sheet.leftEdge, bottom, sheet.leftEdge, sheet.topEdge);
    // The loops run from 1 to count−1 because the border already drew the first and last lines.
    for (int i = 1; i < sheet.rows; ++i) {
        const double y = sheet.topEdge + sheet.rowPitch * i;
        line(sheet.leftEdge, y, right, y);
    }
    for (int j = 1; j < sheet.columns; ++j) {
        const double x = sheet.leftEdge + sheet.columnPitch * j;
        line(x, sheet.topEdge, x, bottom);
    }
    // Each cell is split into 18 units across and 9 down. For example, the name sits at 6u,6v and
    // the honorific at 14u,6v, on the same line to its right.
    const double u = sheet.columnPitch / 18, v = sheet.rowPitch / 9;
    for (int m = 0; m < sheet.labels(); ++m) {
        const typMmPoint c = labels::cellCorner(sheet, m);
        auto put = [&](double points, double du, double dv, const QString& text) {
            picMain->setFontSize(points);
            pus_PrnTextAt(*picMain, {(c.X + du * u) * s, (c.Y + dv * v) * s}, text);
        };
        put(4.4, 1, 1, QStringLiteral("〒123-1223"));
        put(4.4, 1, 2, QStringLiteral("東京都千代田区見本町１－２－３"));
        put(5.2, 6, 6, QStringLiteral("見本　太郎"));
        put(4.4, 14, 6, m_honorific);
    }
    picMain->update();
}

bool frmPrnSet::ps_SheetPrint(tavro::PrinterObject& target, double scale, int kind) {
    const auto* records = tavro::mail::takenAddressees(
        m_addressees, QStringLiteral("SYSTEMトラブルが発生しましたので、\r\nタックシール印刷が出来ません！\r\n再度実行してください！！"), this);
    // A null list means takenAddressees could not give the records, and nothing prints.
    if (!records) return false;
    std::vector<labels::Label> addressees;
    for (int i = 0; i < int(records->size()); ++i)
        if (!m_followed->leftOut(i)) {
            const tavro::handoff::AddressRecord r = m_followed->record(i);
            // Labels keep record order, skip the records left out, and take the postal code
            // trimmed.
            addressees.push_back(labels::makeLabel(r.postal.trimmed(), r.address1, r.address2, r.samakata, r.name, m_honorific));
        }
    return tavro::mail::runPrintJob(target, QStringLiteral("ps_SheetPrint"), this, [&] {
        return labels::printLabels(target, [&target] { target.NewPage(); }, scale, kind, 0, addressees);
    });
}

void frmPrnSet::cmbPaper_Click() {
    // An index of −1 (no selection) becomes sheet 0.
    m_kind = std::max(0, cmbPaper->currentIndex());
    ps_SheetPreview();
}

// The honorific is only stored here. The sample shows it at its next redraw, on a paper change.
void frmPrnSet::cmbKei_Click() { m_honorific = cmbKei->currentText().trimmed(); }

void frmPrnSet::Command5_Click() { tavro::mail::previewFontToPrinter(*picMain, this); }

void frmPrnSet::Command2_Click() {
    // The addressees as their customers store them now, asked about where typing meets a change.
    if (!m_followed->mayPrint()) return;
    if (!tavro::mail::confirmPrint(QStringLiteral("タックシールラベラ用紙（Ａ４）を準備して下さい。\r\nＯＫで印刷を開始します。"), this))
        return;
    tavro::PrinterObject& prn = tavro::printer();
    // The sheet paper again: another window may have set its own paper since the sample was drawn.
    pus_SetPaperA4(QStringLiteral("tate"));
    // A print settles what it printed: the ways out ask only about typing made since.
    if (ps_SheetPrint(prn, printScale(prn.ScaleWidth()), m_kind)) m_typing->settle();
}

void frmPrnSet::closeEvent(QCloseEvent* event) {
    if (!m_typing->mayClose(event, m_addressees)) return;
    event->accept();
    // Unloading drops this instance, so the next opening builds a new window that reads TEMP.DAT
    // again.
    tavro::unload<frmPrnSet>();
}

/*
 * Prints address labels on A4 label sheets of 12, 21 or 24 labels from the addressees handed over
 * in TEMP.DAT, beginning at a label the clerk picks on a miniature sheet. The constructor builds
 * the list, the sheet choice, the start-cell picker, the honorific and the printer panel. It binds
 * the printer and margin boxes to HeaderBoxes over the stored layout header, then runs Form_Load.
 * HeldTyping records the state after loading so that closing asks only about later typing, and
 * FollowedAddressees redraws a row when its customer's stored record changes. Printing checks the
 * followed addressees, confirms, selects the printer by name and A4 portrait, then hands the
 * checked rows as labels to printLabels.
 */
#include "mail/ftack.h"

#include "documents/headerboxes.h"
#include "shell/recordchanges.h"
#include "documents/layoutstore.h"
#include "common/numberedit.h"
#include "mail/addresslayout.h"
#include "mail/addresslist.h"
#include "mail/labelsheet.h"
#include "mail/quickprint.h"
#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "print/commondialog.h"
#include "print/drawmm.h"
#include "print/moduleprnter.h"
#include "print/printer.h"
#include "shell/vbcommonfunctions.h"
#include "shell/screenlook.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using tavro::Grid;
using tavro::MsgBox;
using tavro::vbExclamation;

namespace {

// The typeface of the window's own drawing, which the printed labels take.
const QString kSurfaceFont = QStringLiteral("ＭＳ 明朝");
// The sheet in miniature: pixels per millimetre.
constexpr double kSheetScale = 0.8;

// The chosen start cell is drawn in kPicked; every other label cell is drawn in kOther.
const QColor kPicked(255, 128, 128);
const QColor kOther(192, 192, 192);

}  // namespace

FTACK::FTACK(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FTACK"));
    setWindowTitle(QStringLiteral("タックシール印刷"));
    // A fixed-size dialog whose title bar offers only the close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

    auto* list = new QGroupBox(QStringLiteral("印刷データ　（印刷しないデータはチェックをはずしてください）"), this);
    FGrid = new Grid(list);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    tavro::mail::setUpAddressList(*FGrid);
    lblTaken = new QLabel(list);
    lblTaken->setObjectName(QStringLiteral("lblTaken"));
    auto* listLayout = new QVBoxLayout(list);
    listLayout->addWidget(lblTaken);
    listLayout->addWidget(FGrid);

    // Sheet kinds.
    auto* paper = new QGroupBox(QStringLiteral("【用紙】"), this);
    auto* paperLayout = new QVBoxLayout(paper);
    const QStringList kinds = {QStringLiteral("A4　１２面　２ X 6"), QStringLiteral("A4　２１面　３ X ７"),
                               QStringLiteral("A4　２４面　３ X ８")};
    // The button's index is the sheet kind, 0 to 2, that Op_Click passes to sheetKind.
    for (int i = 0; i < 3; ++i) {
        Op[i] = new QRadioButton(kinds.at(i), paper);
        Op[i]->setObjectName(QStringLiteral("Op%1").arg(i));
        paperLayout->addWidget(Op[i]);
        connect(Op[i], &QRadioButton::clicked, this, [this, i] { Op_Click(i); });
    }

    // The start-cell picker: an A4 sheet in miniature with the label area and its cells.
    PicSyo = new QFrame(this);
    PicSyo->setObjectName(QStringLiteral("PicSyo"));
    PicSyo->setFrameShape(QFrame::Box);
    // At 0.8 px/mm the A4 sheet is 168 × 238 px. Shape1's label area sits at (5, 10) and measures
    // 158 × 217 px; the cell buttons divide that area.
    PicSyo->setFixedSize(qRound(210 * kSheetScale), qRound(297 * kSheetScale));
    PicSyo->setAutoFillBackground(true);
    PicSyo->setStyleSheet(QStringLiteral("QFrame#PicSyo { background: white; }"));
    Shape1 = new QFrame(PicSyo);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(qRound(6 * kSheetScale), qRound(12.9 * kSheetScale), qRound(198 * kSheetScale),
                        qRound(271.2 * kSheetScale));
    // Twenty-four buttons, enough for the largest sheet; ps_CellButtonsSet places those the sheet
    // kind uses and hides the rest.
    for (int i = 0; i < 24; ++i) {
        SSR[i] = new QPushButton(PicSyo);
        SSR[i]->setObjectName(QStringLiteral("SSR%1").arg(i));
        SSR[i]->setFocusPolicy(Qt::NoFocus);
        setCellButtonColour(i, kOther);
        connect(SSR[i], &QPushButton::clicked, this, [this, i] { SSR_Click(i); });
    }
    auto* picker = new QVBoxLayout;
    picker->addWidget(PicSyo, 0, Qt::AlignHCenter);
    picker->addWidget(new QLabel(QStringLiteral("開始位置をクリックしてください。"), this), 0, Qt::AlignHCenter);

    cmbKei = new QComboBox(this);
    cmbKei->setObjectName(QStringLiteral("cmbKei"));
    // activated fires only on the clerk's choice, not when the list is filled in code.
    connect(cmbKei, &QComboBox::activated, this, [this](int) { cmbKei_Click(); });
    auto* kei = new QHBoxLayout;
    kei->addWidget(new QLabel(QStringLiteral("敬称"), this));
    kei->addWidget(cmbKei);
    kei->addStretch();

    // Printer, margins and paper.
    auto* info = new QGroupBox(QStringLiteral("PrinterInfo"), this);
    auto* infoLayout = new QGridLayout(info);
    TextPRNNM = new QComboBox(info);
    TextPRNNM->setObjectName(QStringLiteral("TextPRNNM"));
    TextPRNNM->setEditable(true);
    TextPRNNM->setMinimumWidth(200);
    // Index 15 is the top margin and 14 the left one; marginBar ties each bar to its box.
    Text1[15] = tavro::mail::marginBox(QStringLiteral("上マージン"), info);
    Text1[14] = tavro::mail::marginBox(QStringLiteral("左マージン"), info);
    VScroll2[0] = tavro::mail::marginBar(Text1[15], info);
    VScroll2[1] = tavro::mail::marginBar(Text1[14], info);
    Text3 = new QLineEdit(info);
    Text4 = new QLineEdit(info);
    for (QLineEdit* e : {Text1[15], Text1[14], Text3, Text4}) e->setMaximumWidth(60);
    // The paper width and height are display only; ps_書式Get sets them to A4.
    Text3->setReadOnly(true);
    Text4->setReadOnly(true);
    Command6 = new QPushButton(QStringLiteral("プリンター設定"), info);
    Command10 = new QPushButton(QStringLiteral("基本更新"), info);
    infoLayout->addWidget(new QLabel(QStringLiteral("プリンター名"), info), 0, 0);
    infoLayout->addWidget(TextPRNNM, 0, 1, 1, 5);
    infoLayout->addWidget(new QLabel(QStringLiteral("上ﾏｰｼﾞﾝ"), info), 1, 0);
    infoLayout->addWidget(Text1[15], 1, 1);
    infoLayout->addWidget(VScroll2[0], 1, 2);
    infoLayout->addWidget(new QLabel(QStringLiteral("左ﾏｰｼﾞﾝ"), info), 1, 3);
    infoLayout->addWidget(Text1[14], 1, 4);
    infoLayout->addWidget(VScroll2[1], 1, 5);
    infoLayout->addWidget(new QLabel(QStringLiteral("用紙幅"), info), 2, 0);
    infoLayout->addWidget(Text3, 2, 1);
    infoLayout->addWidget(new QLabel(QStringLiteral("用紙高"), info), 2, 3);
    infoLayout->addWidget(Text4, 2, 4);
    infoLayout->addWidget(Command6, 3, 0, 1, 3);
    infoLayout->addWidget(Command10, 3, 3, 1, 3);

    Command2 = new QPushButton(QStringLiteral("印刷実行"), this);
    Command3 = new QPushButton(QStringLiteral("戻る"), this);
    connect(Command2, &QPushButton::clicked, this, &FTACK::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FTACK::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &FTACK::Command6_Click);
    connect(Command10, &QPushButton::clicked, this, &FTACK::Command10_Click);
    // Enter in a box presses no button (a margin typed and Enter is no print, no save).
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(paper);
    right->addLayout(picker);
    right->addLayout(kei);
    right->addWidget(info);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    right->addLayout(buttons);

    auto* top = new QHBoxLayout(this);
    top->addWidget(list, 1);
    top->addLayout(right);
    resize(tavro::openingSize(this, QSize(1000, 720)));

    using tavro::layout::HeaderField;
    // The callback fills the boxes from a stored header; the printer text is rewritten only when
    // it differs from what the box shows.
    m_header = std::make_unique<tavro::layout::HeaderBoxes>(this, [this](const tavro::layout::Header& h) {
        // A value the header does not hold leaves the box as it stands.
        if (h.printer && TextPRNNM->currentText() != *h.printer) TextPRNNM->setEditText(*h.printer);
        if (h.top) Text1[15]->setText(*h.top);
        if (h.left) Text1[14]->setText(*h.left);
    });
    m_header->bind(HeaderField::Printer, TextPRNNM);
    m_header->bind(HeaderField::Top, Text1[15]);
    m_header->bind(HeaderField::Left, Text1[14]);
    Form_Load();
    tavro::listenToChanges(this, [this](const tavro::RecordChanges& changes) {
        // The header of the layout shown, as another window stored it: the boxes changed here kept.
        if (m_layouts && changes.namesFile(m_layouts->fileName())) m_header->followStored(*m_layouts, mDID);
    });
    // Made after Form_Load and settled at once, so the loaded list, header boxes and start cell
    // (its number as text) count as nothing typed yet.
    m_typing = std::make_unique<tavro::mail::HeldTyping>(this, m_header.get(), FGrid, [this] { return QString::number(m_start); });
    m_typing->settle();
    // Follows the addressees Form_Load read; changed(i) redraws grid row fixedRows() + i from
    // record i.
    m_followed = std::make_unique<tavro::mail::FollowedAddressees>(this, m_addressees, lblTaken);
    m_followed->changed = [this](int i) {
        tavro::mail::showAddressee(*FGrid, FGrid->fixedRows() + i, m_followed->record(i), true);
    };
}

FTACK::~FTACK() = default;

bool FTACK::holdsTyping() const { return m_typing && m_typing->held(); }

void FTACK::Form_Load() {
    TextPRNNM->addItems(tavro::PrinterObject::installedPrinters());
    // No printer is chosen until the stored header, read by ps_書式Get below, supplies one.
    TextPRNNM->setCurrentIndex(-1);
    m_kind = 0;
    m_start = 0;
    // The first sheet kind and the first label are set before the buttons are placed, so that
    // layout shows at opening.
    Op[0]->setChecked(true);
    ps_CellButtonsSet();
    // The printer's typeface is set to the one the window draws with.
    tavro::printer().setFontName(kSurfaceFont);
    // If the store cannot open, m_layouts stays empty. ps_書式Get then leaves the boxes as they are,
    // and Command10 refuses to save.
    try {
        m_layouts = tavro::layout::LayoutStore::open(QString::fromLatin1(tavro::files::LayoutAddress),
                                                     tavro::layout::Generation::Second);
    } catch (const tavro::DbError& e) {
        MsgBox(QStringLiteral("ps_書式Get_Err:データ読み込みができません\r\n") + e.description(), vbExclamation, {}, this);
    }
    ps_書式Get(1);
    // The saved grid file, when present, is loaded after TEMP.DAT fills the list. The taken count,
    // shown only when TEMP.DAT was taken, comes from the grid as it then stands.
    const bool taken = ps_TempDatLoad();
    const QString ftemp = tavro::appFile(QStringLiteral("ftemp.vsg"));
    if (QFileInfo(ftemp).isFile() && !FGrid->loadGrid(ftemp))
        MsgBox(QStringLiteral("ftemp.vsg が読めません\r\n") + FGrid->errorString(), vbExclamation, {}, this);
    if (taken) lblTaken->setText(tavro::mail::takenText(FGrid->rows() - FGrid->fixedRows()));
    tavro::mail::fillHonorifics(*cmbKei);
    // The honorific starts as 様 at each load, whatever the combo shows.
    m_honorific = QStringLiteral("様");
    pus_CenterForm(this);
}

void FTACK::ps_書式Get(int did) {
    if (m_layouts) {
        try {
            // mDID changes only when a header for did exists; otherwise the previous layout number
            // and the boxes stay.
            if (const auto h = m_layouts->header(did)) {
                mDID = did;
                m_header->showStored(h, did);
            }
        } catch (const tavro::DbError& e) {
            MsgBox(QStringLiteral("ps_書式Get_Err:データ読み込みができません\r\n") + e.description(), vbExclamation, {}, this);
        }
    }
    // The paper the label sheets print on (A4 portrait), whatever paper another window left the
    // printer on (a postcard window leaves it on postcards).
    const QSizeF a4 = tavro::pageSizeForCode(9).size(QPageSize::Millimeter);
    // Code 9 gives 210 × 297 mm, so the boxes read 210 and 297.
    Text3->setText(QString::number(std::lround(a4.width())));
    Text4->setText(QString::number(std::lround(a4.height())));
}

bool FTACK::ps_TempDatLoad() {
    // m_addressees keeps the hand-off as read. The grid is filled from it, and Form_Load uses the
    // returned flag to decide whether to show the taken count.
    m_addressees = tavro::handoff::readTempDat();
    return tavro::mail::loadAddressList(*FGrid, m_addressees, true, this);
}

// ---- start cells ----

void FTACK::ps_CellButtonsSet() {
    // Each cell is the label area divided by the sheet's columns and rows, and labels run along a
    // row, then down. For a 3-column, 7-row sheet in the 158 × 217 px area, a cell is about 52.67
    // × 31 px, and label 4 (column 1, row 1) starts at (58, 41).
    const auto& sheet = tavro::labels::sheetKind(m_kind);
    const double w = Shape1->width(), h = Shape1->height();
    const double cw = w / sheet.columns, ch = h / sheet.rows;
    for (int i = 0; i < 24; ++i) {
        if (i >= sheet.labels()) {
            SSR[i]->hide();
            continue;
        }
        const double x = Shape1->x() + cw * (i % sheet.columns);
        const double y = Shape1->y() + ch * (i / sheet.columns);
        // Width and height come from rounding both edges, so neighbouring buttons meet without
        // gaps or overlap.
        SSR[i]->setGeometry(qRound(x), qRound(y), qRound(x + cw) - qRound(x), qRound(y + ch) - qRound(y));
        SSR[i]->show();
    }
}

void FTACK::setCellButtonColour(int i, const QColor& colour) {
    // The colour is kept beside the style sheet so cellButtonColour can report it.
    m_cellColours[static_cast<size_t>(i)] = colour;
    SSR[i]->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; }")
                              .arg(colour.name()));
}

QColor FTACK::cellButtonColour(int i) const { return m_cellColours[static_cast<size_t>(i)]; }

void FTACK::Op_Click(int index) {
    m_kind = index;
    ps_CellButtonsSet();
    // A start cell the new sheet does not have goes back to the first label, shown as chosen.
    if (tavro::labels::usableStartCell(m_kind, m_start) != m_start) SSR_Click(0);
}

void FTACK::SSR_Click(int index) {
    m_start = index;
    const int labels = tavro::labels::sheetKind(m_kind).labels();
    // Only the labels of the current sheet are recoloured; the hidden buttons keep their last
    // colour.
    for (int i = 0; i < labels; ++i) setCellButtonColour(i, i == index ? kPicked : kOther);
}

// The honorific is the chosen text, trimmed.
void FTACK::cmbKei_Click() { m_honorific = cmbKei->currentText().trimmed(); }

// ---- printer panel ----

void FTACK::Command6_Click() {
    tavro::CommonDialog dialog(this);
    puf_PrinterDialog(dialog);
}

void FTACK::Command10_Click() {
    if (!m_layouts) {
        MsgBox(QStringLiteral("Command10_Click_Err:データ登録ができません"), vbExclamation, {}, this);
        return;
    }
    // Only the boxes changed here: a value another window stored since stays.
    try {
        // toWrite yields nothing when the clerk keeps another window's stored values. After a
        // save, the boxes show the header as stored.
        const auto in = m_header->toWrite(*m_layouts, mDID, this);
        if (!in) return;  // the clerk keeps what another window stored; the typing stays
        m_layouts->saveHeader(*in);
        m_header->showStored(m_layouts->header(mDID), mDID);
    } catch (const tavro::DbError& e) {
        MsgBox(QStringLiteral("Command10_Click_Err:データ登録ができません\r\n") + e.description(), vbExclamation, {}, this);
    }
}

// ---- printing ----

void FTACK::Command2_Click() {
    // The addressees as their customers store them now, asked about where typing meets a change.
    if (!m_followed->mayPrint()) return;
    if (!tavro::mail::confirmPrint(QStringLiteral("タックシールを準備して下さい。\r\nＯＫで印刷を開始します。"), this)) return;
    // usePrinterNamed takes the name as typed. When it fails, the box gets back the name as the
    // call left it, and nothing prints.
    QString name = TextPRNNM->currentText();
    if (!tavro::mail::usePrinterNamed(name, this)) {
        TextPRNNM->setEditText(name);
        return;
    }
    // A4 portrait is set before the labels print.
    pus_SetPaperA4(QStringLiteral("tate"));
    // A print settles what it printed: the ways out ask only about typing made since.
    if (ps_TackPrint(tavro::printer(), 1, m_kind)) m_typing->settle();
}

bool FTACK::ps_TackPrint(tavro::PrinterObject& target, double scale, int kind) {
    std::vector<tavro::labels::Label> addressees;
    // The labels are built from the checked rows before the job starts, each from trimmed cells
    // and the one honorific chosen for all.
    for (int r : tavro::mail::checkedRows(*FGrid, m_followed.get())) {
        auto cell = [this, r](int c) { return FGrid->textMatrix(r, c).trimmed(); };
        addressees.push_back(tavro::labels::makeLabel(cell(tavro::mail::kColPostal), cell(tavro::mail::kColAddress1),
                                                      cell(tavro::mail::kColAddress2), cell(tavro::mail::kColSamakata),
                                                      cell(tavro::mail::kColName), m_honorific));
    }
    return tavro::mail::runPrintJob(target, QStringLiteral("ps_TackPrint"), this, [&] {
        // The new-page callback lets printLabels break sheets. Scale and kind come from the caller
        // (1 and m_kind from Command2), and the first label from m_start.
        return tavro::labels::printLabels(target, [&target] { target.NewPage(); }, scale, kind, m_start, addressees);
    });
}

// ---- closing ----

void FTACK::Command3_Click() { close(); }

void FTACK::closeEvent(QCloseEvent* event) {
    // When mayClose refuses, nothing more is done here. Otherwise the layout store is released
    // before the window is unloaded.
    if (!m_typing->mayClose(event, m_addressees)) return;
    m_layouts.reset();
    event->accept();
    tavro::unload<FTACK>();
}

/*
 * Runs the postcard printing window: a card-shaped design surface holding 26 boxes beside tabs for
 * the address list, the item texts, the editing mode and the layout header. Each box's place and
 * size is kept in twips in m_geom and turned into pixels by placeBox; mouse drags in eventFilter
 * change m_geom, and the chosen layout (mDID) supplies stored places, typefaces and print checks
 * through ps_CntlSet. Form_Load must run its steps in order: defaults, layout store, header, shop
 * sender, address list, stored box rows, and a final redraw. cmdSave writes the current boxes and
 * checks back to the layout, and Command2 prints one card for each checked grid row.
 */
#include "mail/fhagaki.h"

#include "platform/typedboxes.h"

#include "common/textnum.h"
#include "common/vbvalue.h"
#include "documents/headerboxes.h"
#include "documents/layoutstore.h"
#include "common/numberedit.h"
#include "mail/addresslayout.h"
#include "mail/addresslist.h"
#include "mail/cardpictures.h"
#include "mail/quickcard.h"
#include "mail/quickprint.h"
#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "print/commondialog.h"
#include "print/drawmm.h"
#include "print/fontcom.h"
#include "print/moduleprnter.h"
#include "print/picturebox.h"
#include "print/printer.h"
#include "shell/recordchanges.h"
#include "shell/vbcommonfunctions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

using tavro::MsgBox;
using tavro::PictureBox;
using tavro::vbExclamation;
namespace mail = tavro::mail;

namespace {

const QString kSurfaceFont = QStringLiteral("ＭＳ 明朝");
// The frame colour of the chosen layout panel; the other panels take the grey below, and
// m_panelColours keeps a copy so panelColour can report it.
const QColor kPanelChosen(255, 0, 0);
const QColor kPanelOther(192, 192, 192);

// The captions of the fourteen items, in the order of Text1 and CHKPRN.
const char* const kItemCaptions[14] = {"郵便番号",   "住所",       "住所２",     "様方",   "氏名",
                                       "敬称",       "差出人住所", "差出人住所２", "差出人", "差出人社名",
                                       "差出人氏名", "差出人電話", "差出人FAX",  "差出人郵便番号"};

// The fixed boxes (width × height, mm) an item is drawn in after its typeface was chosen, and
// whether its characters spread over the height.
struct FontBox {
    // Width and height are in millimetres, as pus_PrnTextTate takes them; spread selects
    // pus_PrnTextTateFit in place of the plain vertical print.
    double width, height;
    bool spread;
};
// Indexed by item number k, 0 to 11, the same index as Pic[k]; for example item 0 is redrawn in a
// 6 × 120 mm box without spreading.
constexpr FontBox kFontBoxes[12] = {{6, 120, false}, {6, 90, false}, {6, 70, false}, {10, 70, false},
                                    {10, 20, true},  {5, 60, true},  {5, 60, true},  {5, 20, false},
                                    {5, 20, false},  {5, 20, false}, {2.5, 20, false}, {2.5, 20, false}};

// The smallest a box may be made: one screen pixel.
double minimumTwips() { return tavro::twipsPerPixelX(); }

}  // namespace

// The order of steps matters: the widgets must exist before the header helper binds them, the
// header helper must exist before Form_Load reads a header, and HeldTyping and FollowedAddressees
// are created only once Form_Load has filled the boxes and read m_addressees.
FHAGAKI::FHAGAKI(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FHAGAKI"));
    setWindowTitle(QStringLiteral("はがき印刷"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    // Creates every widget the later lambdas and bindEvery refer to, so it has to come first.
    build();
    // This lambda fills the header boxes from a Header; every field is optional and is written
    // each time, so the boxes never keep text from another layout.
    m_header = std::make_unique<tavro::layout::HeaderBoxes>(this, [this](const tavro::layout::Header& h) {
        // This layout's header only: a value it does not have shows empty (a margin its default),
        // never the value of the layout shown before, which "基本更新" would write into this one.
        const std::pair<const std::optional<QString>*, QLineEdit*> texts[] = {
            {&h.dbnm, TextDBNM}, {&h.dbdir, TextDBDIR}, {&h.paper, TextPAPER}, {&h.orientation, TextHOUKOU}};
        for (const auto& [v, box] : texts) box->setText(v->value_or(QString()));
        ComboNM->setEditText(h.nm.value_or(QString()));
        // The margins as stored; the spin bars follow them without writing the boxes again.
        auto margin = [](QLineEdit* box, QScrollBar* bar, const std::optional<QString>& stored) {
            // A margin that is not stored shows as "-3"; for example, a layout with no top margin
            // shows -3 in the top box and sets the bar to -3.
            const QString v = stored.value_or(QStringLiteral("-3"));
            box->setText(v);
            const QSignalBlocker block(bar);
            // The bar holds whole numbers, so the numeric start of the stored text is rounded:
            // "2.5" sets the bar to 3.
            bar->setValue(static_cast<int>(std::lround(tavro::valPrefix(v))));
        };
        // The pairs cross over: Text1[15] (top) belongs to VScroll1[0], and Text1[14] (left)
        // belongs to VScroll1[1].
        margin(Text1[15], VScroll1[0], h.top);
        margin(Text1[14], VScroll1[1], h.left);
        // No printer stored: no printer chosen.
        const QString printerName = h.printer.value_or(QString()).trimmed();
        // The combo is reset only when the name differs, so showing the same printer again keeps
        // its selected entry.
        if (TextPRNNM->currentText() != printerName) {
            TextPRNNM->setCurrentIndex(-1);
            TextPRNNM->setEditText(printerName);
        }
    });
    m_header->bindEvery({ComboNM, TextDBNM, TextDBDIR, TextPAPER, TextHOUKOU, TextPRNNM, Text1[15], Text1[14]});
    Form_Load();
    // Reacts only when a store is open and the change names this store's file.
    tavro::listenToChanges(this, [this](const tavro::RecordChanges& changes) {
        // The header of the layout shown, as another window stored it: the boxes changed here kept.
        if (m_store && changes.namesFile(m_store->fileName())) m_header->followStored(*m_store, mDID);
    });
    // The boxes' places and typefaces are the clerk's work too; the editing mode is not.
    m_typing = std::make_unique<mail::HeldTyping>(
        this, m_header.get(), FGrid,
        [this] {
            // One entry for each of the 26 boxes, "left,top,width,height,font,size", joined with
            // '|'; this text is the design state that HeldTyping is given.
            QStringList design;
            for (int n = 0; n < 26; ++n) {
                const Geom& g = m_geom[static_cast<size_t>(n)];
                const PictureBox* box = boxWidget(n);
                design << QStringLiteral("%1,%2,%3,%4,%5,%6")
                              .arg(g.left).arg(g.top).arg(g.width).arg(g.height).arg(box->FontName()).arg(box->FontSize());
            }
            return design.join(u'|');
        },
        [this](const QWidget* w) { return w == OptM[0] || w == OptM[1]; });
    m_typing->settle();
    // Takes m_addressees as Form_Load read it, so it must be created after Form_Load.
    m_followed = std::make_unique<mail::FollowedAddressees>(this, m_addressees, lblTaken);
    m_followed->changed = [this](int i) { showFollowed(i); };
}

FHAGAKI::~FHAGAKI() = default;

// False before m_typing has been created, as it is during Form_Load.
bool FHAGAKI::holdsTyping() const { return m_typing && m_typing->held(); }

// ---- building the window ----

void FHAGAKI::build() {
    // The design surface: the card at 4875 × 7185 twips with its 26 boxes.
    picMain = new PictureBox(this);
    picMain->setObjectName(QStringLiteral("picMain"));
    // Twips are turned into whole pixels; at 15 twips per pixel the card is 325 × 479 pixels.
    picMain->setFixedSize(qRound(mail::kSurfaceWidth / tavro::twipsPerPixelX()),
                          qRound(mail::kSurfaceHeight / tavro::twipsPerPixelY()));
    picMain->Picture = mail::cardPicture(picMain->size());
    picMain->setFontName(kSurfaceFont);
    picMain->setMouseTracking(true);
    picMain->installEventFilter(this);
    // Box number n is shared by m_geom, boxWidget and boxes(): 0–6 are PicYU, 7–13 are PicYD and
    // 14–25 are Pic[0]–Pic[11].
    for (int n = 0; n < 26; ++n) {
        auto* box = new PictureBox(picMain);
        box->setMouseTracking(true);
        box->installEventFilter(this);
        box->setFontName(kSurfaceFont);
        if (n < 7) {
            PicYU[n] = box;
            box->setObjectName(QStringLiteral("PicYU%1").arg(n));
        } else if (n < 14) {
            PicYD[n - 7] = box;
            box->setObjectName(QStringLiteral("PicYD%1").arg(n - 7));
        } else {
            Pic[n - 14] = box;
            box->setObjectName(QStringLiteral("Pic%1").arg(n - 14));
        }
    }

    // Opened by a right press on the surface or on any box (see eventFilter); the font entry acts
    // on m_selected.
    M_操作 = new QMenu(QStringLiteral("操作"), this);
    M_Move = M_操作->addAction(QStringLiteral("移動"), this, [this] { OptM_Click(0); });
    M_Size = M_操作->addAction(QStringLiteral("サイズ変更"), this, [this] { OptM_Click(1); });
    M_Font = M_操作->addAction(QStringLiteral("フォント変更"), this, &FHAGAKI::M_Font_Click);
    M_操作->addSeparator();
    M_SSave = M_操作->addAction(QStringLiteral("書式保存"), this, &FHAGAKI::cmdSave_Click);

    SSTab1 = new QTabWidget(this);

    // 印刷データ
    auto* data = new QWidget;
    cmbKei = new QComboBox(data);
    cmbKei->setObjectName(QStringLiteral("cmbKei"));
    // activated fires only when the clerk chooses an entry, not when the code sets the index.
    connect(cmbKei, &QComboBox::activated, this, [this](int) { cmbKei_Click(); });
    FGrid = new tavro::Grid(data);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    mail::setUpAddressList(*FGrid);
    auto* dataLayout = new QVBoxLayout(data);
    auto* kei = new QHBoxLayout;
    kei->addWidget(new QLabel(QStringLiteral("敬称"), data));
    kei->addWidget(cmbKei);
    kei->addStretch();
    dataLayout->addLayout(kei);
    dataLayout->addWidget(FGrid);
    SSTab1->addTab(data, QStringLiteral("印刷データ"));

    // 印刷内容編集
    auto* items = new QWidget;
    auto* itemGroup = new QGroupBox(QStringLiteral("印刷項目区分"), items);
    auto* itemGrid = new QGridLayout(itemGroup);
    // CHKPRN[k] pairs with Text1[k]. Item box Pic[j] shows Text1[j+1] and is governed by
    // CHKPRN[j+1]; checks 0 and 13 govern the addressee and sender postal-code rows.
    for (int k = 0; k < 14; ++k) {
        CHKPRN[k] = new QCheckBox(QString::fromUtf8(kItemCaptions[k]), itemGroup);
        CHKPRN[k]->setObjectName(QStringLiteral("CHKPRN%1").arg(k));
        Text1[k] = new QLineEdit(itemGroup);
        Text1[k]->setObjectName(QStringLiteral("Text1_%1").arg(k));
        Text1[k]->installEventFilter(this);
        itemGrid->addWidget(CHKPRN[k], k, 0);
        itemGrid->addWidget(Text1[k], k, 1);
        // toggled also fires on setChecked from code unless a QSignalBlocker is held, so
        // eventFilter and ps_CntlSet redraw boxes through CHKPRN_Click as well.
        connect(CHKPRN[k], &QCheckBox::toggled, this, [this, k] { CHKPRN_Click(k); });
    }
    cmdSave = new QPushButton(QStringLiteral("書式保存"), items);
    connect(cmdSave, &QPushButton::clicked, this, &FHAGAKI::cmdSave_Click);
    auto* itemsLayout = new QVBoxLayout(items);
    itemsLayout->addWidget(itemGroup);
    itemsLayout->addWidget(cmdSave, 0, Qt::AlignRight);
    itemsLayout->addStretch();
    SSTab1->addTab(items, QStringLiteral("印刷内容編集"));

    // 印刷書式編集
    auto* format = new QWidget;
    auto* modeGroup = new QGroupBox(QStringLiteral("編集モード選択"), format);
    auto* modeLayout = new QVBoxLayout(modeGroup);
    OptM[0] = new QRadioButton(QStringLiteral("移動モード"), modeGroup);
    OptM[1] = new QRadioButton(QStringLiteral("サイズ変更モード"), modeGroup);
    Command4 = new QPushButton(QStringLiteral("編集枠表示"), modeGroup);
    Command12 = new QPushButton(QStringLiteral("編集枠消去"), modeGroup);
    for (int i = 0; i < 2; ++i) {
        modeLayout->addWidget(OptM[i]);
        connect(OptM[i], &QRadioButton::clicked, this, [this, i] { OptM_Click(i); });
    }
    modeLayout->addWidget(Command4);
    modeLayout->addWidget(Command12);
    Command5 = new QPushButton(QStringLiteral("ＡＬＬﾌｫﾝﾄ変更"), format);
    connect(Command4, &QPushButton::clicked, this, &FHAGAKI::Command4_Click);
    connect(Command12, &QPushButton::clicked, this, &FHAGAKI::Command12_Click);
    connect(Command5, &QPushButton::clicked, this, &FHAGAKI::Command5_Click);
    auto* formatLayout = new QVBoxLayout(format);
    formatLayout->addWidget(modeGroup);
    formatLayout->addWidget(Command5);
    formatLayout->addStretch();
    SSTab1->addTab(format, QStringLiteral("印刷書式編集"));

    // 基本
    auto* basic = new QWidget;
    auto* basicLayout = new QGridLayout(basic);
    ComboNM = new QComboBox(basic);
    ComboNM->setObjectName(QStringLiteral("ComboNM"));
    ComboNM->setEditable(true);
    connect(ComboNM, &QComboBox::activated, this, &FHAGAKI::ComboNM_Click);
    basicLayout->addWidget(new QLabel(QStringLiteral("書式名"), basic), 0, 0);
    basicLayout->addWidget(ComboNM, 0, 1, 1, 4);
    auto* refGroup = new QGroupBox(QStringLiteral("書式参照"), basic);
    auto* refLayout = new QHBoxLayout(refGroup);
    for (int k = 0; k < 3; ++k) {
        SSP[k] = new QFrame(refGroup);
        SSP[k]->setObjectName(QStringLiteral("SSP%1").arg(k));
        SSP[k]->setAutoFillBackground(true);
        Image2[k] = new QLabel(SSP[k]);
        Image2[k]->setObjectName(QStringLiteral("Image2_%1").arg(k));
        Image2[k]->setPixmap(QPixmap::fromImage(mail::cardPicture(QSize(60, 88), k)));
        // Clicks on a miniature are caught in eventFilter and passed to Image2_Click with the
        // panel's index.
        Image2[k]->installEventFilter(this);
        auto* panel = new QVBoxLayout(SSP[k]);
        panel->setContentsMargins(4, 4, 4, 4);
        panel->addWidget(Image2[k]);
        SSP[k]->setFixedSize(68, 96);
        refLayout->addWidget(SSP[k]);
    }
    refLayout->addStretch();
    // All three panels start grey, and m_panelColours is kept in step with their palettes.
    for (int k = 0; k < 3; ++k) {
        m_panelColours[static_cast<size_t>(k)] = kPanelOther;
        QPalette pal = SSP[k]->palette();
        pal.setColor(QPalette::Window, kPanelOther);
        SSP[k]->setPalette(pal);
    }
    basicLayout->addWidget(refGroup, 1, 0, 1, 5);
    // Indices 14 and 15 extend Text1 past the fourteen items and hold the left and top margins in
    // millimetres.
    Text1[15] = mail::marginBox(QStringLiteral("上マージン"), basic);
    Text1[14] = mail::marginBox(QStringLiteral("左マージン"), basic);
    for (int i : {14, 15}) {
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setMaximumWidth(60);
    }
    VScroll1[0] = mail::marginBar(Text1[15], basic);
    VScroll1[1] = mail::marginBar(Text1[14], basic);
    basicLayout->addWidget(new QLabel(QStringLiteral("上マージン"), basic), 2, 0);
    basicLayout->addWidget(Text1[15], 2, 1);
    basicLayout->addWidget(VScroll1[0], 2, 2);
    basicLayout->addWidget(new QLabel(QStringLiteral("左マージン"), basic), 3, 0);
    basicLayout->addWidget(Text1[14], 3, 1);
    basicLayout->addWidget(VScroll1[1], 3, 2);
    TextPRNNM = new QComboBox(basic);
    TextPRNNM->setObjectName(QStringLiteral("TextPRNNM"));
    TextPRNNM->setEditable(true);
    basicLayout->addWidget(new QLabel(QStringLiteral("プリンター名"), basic), 4, 0);
    basicLayout->addWidget(TextPRNNM, 4, 1, 1, 4);
    Command6 = new QPushButton(QStringLiteral("プリンター設定"), basic);
    Command10 = new QPushButton(QStringLiteral("基本更新"), basic);
    connect(Command6, &QPushButton::clicked, this, &FHAGAKI::Command6_Click);
    connect(Command10, &QPushButton::clicked, this, &FHAGAKI::Command10_Click);
    basicLayout->addWidget(Command6, 5, 0, 1, 2);
    basicLayout->addWidget(Command10, 5, 2, 1, 3);
    auto* note = new QLabel(QStringLiteral("プリンターを変更したい場合、また手差しの場合には「プリンター設定」ボタンでプリンターを変更して印刷して下さい"),
                            basic);
    note->setWordWrap(true);
    basicLayout->addWidget(note, 6, 0, 1, 5);
    // Kept for writing back; out of sight.
    TextDBNM = new QLineEdit(basic);
    TextDBDIR = new QLineEdit(basic);
    TextPAPER = new QLineEdit(basic);
    TextHOUKOU = new QLineEdit(basic);
    // Filled with the layouts alongside ComboNM, but kept hidden and disabled.
    List1 = new QListWidget(basic);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(TextDBNM), static_cast<QWidget*>(TextDBDIR),
                       static_cast<QWidget*>(TextPAPER), static_cast<QWidget*>(TextHOUKOU),
                       static_cast<QWidget*>(List1)}) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(true);
        w->hide();
    }
    basicLayout->setRowStretch(7, 1);
    SSTab1->addTab(basic, QStringLiteral("基本"));
    // The window opens on the 印刷内容編集 tab.
    SSTab1->setCurrentIndex(1);

    lblTaken = new QLabel(this);
    lblTaken->setObjectName(QStringLiteral("lblTaken"));
    Command2 = new QPushButton(QStringLiteral("印刷実行"), this);
    Command3 = new QPushButton(QStringLiteral("戻る"), this);
    connect(Command2, &QPushButton::clicked, this, &FHAGAKI::Command2_Click);
    // 戻る goes through closeEvent, so the check for unsaved typing applies there too.
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    // Enter in a box presses no button (a margin typed and Enter is no print, no save).
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    auto* strip = new QFrame(this);  // the toolbar strip across the top
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setFixedHeight(8);
    auto* right = new QVBoxLayout;
    right->addWidget(SSTab1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblTaken);
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    right->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addWidget(picMain, 0, Qt::AlignTop);
    body->addLayout(right, 1);
    auto* top = new QVBoxLayout(this);
    top->addWidget(strip);
    top->addLayout(body);
    resize(900, picMain->height() + 60);
}

void FHAGAKI::Form_Load() {
    // The installed printers are listed with none selected until a stored header names one.
    TextPRNNM->addItems(tavro::PrinterObject::installedPrinters());
    TextPRNNM->setCurrentIndex(-1);
    // The printer starts with the surface's typeface.
    tavro::printer().setFontName(picMain->FontName());
    OptM_Click(0);
    m_selected = 0;
    // Layout 1 is assumed until ps_書式Get reads a header and sets mDID to that header's did.
    mDID = 1;

    // Defaults for all 26 boxes; ps_CntlSet later replaces any box for which the layout has a
    // stored row.
    const mail::CardBoxes defaults = mail::defaultCardBoxes(kSurfaceFont);
    for (int n = 0; n < 26; ++n) {
        const mail::CardBox& b = n < 7 ? defaults.PicYU[n] : n < 14 ? defaults.PicYD[n - 7] : defaults.Pic[n - 14];
        m_geom[static_cast<size_t>(n)] = {b.left, b.top, b.width, b.height};
        boxWidget(n)->setFontName(b.font);
        boxWidget(n)->setFontSize(b.size);
        placeBox(n);
    }
    const auto checks = mail::defaultCardChecks();
    for (int k = 0; k < 14; ++k) {
        // Blocked so that no box is drawn yet; ps_KomokuDispAll draws everything once the load is
        // complete.
        const QSignalBlocker block(CHKPRN[k]);
        CHKPRN[k]->setChecked(checks[static_cast<size_t>(k)]);
    }
    Text1[5]->setText(m_honorific);
    // A sample sender postal code that stays only if takeOverSender finds no shop row.
    Text1[13]->setText(QStringLiteral("123-4567"));

    // If opening fails, m_store stays null, and each layout method that follows returns early or
    // reports that it cannot save.
    try {
        m_store = tavro::layout::LayoutStore::open(QString::fromLatin1(tavro::files::LayoutAddress),
                                                   tavro::layout::Generation::Second);
    } catch (const tavro::DbError& e) {
        MsgBox(QStringLiteral("ps_書式Get_Err:データ読み込みができません\r\n") + e.description(), vbExclamation, {}, this);
    }
    ps_書式List();
    // The layouts offered follow the file, which the label window stores too.
    tavro::layout::followLayouts(QString::fromLatin1(tavro::files::LayoutAddress), [this] { return m_store.get(); }, ComboNM,
                                 List1);
    ps_書式Get(1);
    // Runs after the defaults so the shop's values replace them; if there is no row the defaults
    // stay.
    takeOverSender();
    m_addressees = tavro::handoff::readTempDat();
    // The address list fills the addressee boxes first; ps_CntlSet then applies the layout's
    // places, typefaces and checks.
    ps_TempDatLoad();
    ps_CntlSet();
    const QString ftemp = tavro::appFile(QStringLiteral("ftemp.vsg"));
    // Read only when the file exists; a file that cannot be read is reported and the load
    // continues.
    if (QFileInfo(ftemp).isFile() && !FGrid->loadGrid(ftemp))
        MsgBox(QStringLiteral("ftemp.vsg が読めません\r\n") + FGrid->errorString(), vbExclamation, {}, this);
    // The count is the grid's data rows, that is, all rows minus the fixed ones.
    if (m_addressees) lblTaken->setText(mail::takenText(FGrid->rows() - FGrid->fixedRows()));
    mail::fillHonorifics(*cmbKei);
    ps_KomokuDispAll();
    SSTab1->setFocus();
    pus_CenterForm(this);
}

// The shop as sender, from the first row of 自店マスター through a connection of its own.
void FHAGAKI::takeOverSender() {
    try {
        auto db = tavro::Database::open(tavro::appFile(QString::fromLatin1(tavro::files::MainDb)), true);
        tavro::Recordset rs = db->query(QStringLiteral("SELECT * FROM 自店マスター ORDER BY rowid"));
        // With an empty table the sender boxes keep what Form_Load put in them.
        if (rs.eof()) return;
        auto text = [&](const char* column) {
            const QVariant v = rs[QString::fromUtf8(column)];
            // A NULL column gives empty text instead of a null QVariant's string.
            return v.isNull() ? QString() : v.toString();
        };
        Text1[9]->setText(text("自店名"));
        Text1[13]->setText(text("郵便番号").trimmed());
        Text1[6]->setText(text("住所1").trimmed());
        // Without its second line the return address does not reach the shop.
        Text1[7]->setText(text("住所2").trimmed());
        Text1[10]->setText(text("代表者名"));
        Text1[11]->setText(text("電話番号"));
    } catch (const tavro::DbError& e) {
        MsgBox(QStringLiteral("自店Get_Err:データ読み込みができません\r\n") + e.description(), vbExclamation, {}, this);
    }
}

// ---- layouts ----

void FHAGAKI::ps_書式List() {
    // Both lists are cleared first, so with no store they stay empty.
    ComboNM->clear();
    List1->clear();
    if (!m_store) return;
    try {
        tavro::layout::fillLayouts(*m_store, ComboNM, List1);
    } catch (const tavro::DbError& e) {
        MsgBox(QStringLiteral("ps_書式List_Err:データ読み込みができません\r\n") + e.description(), vbExclamation, {}, this);
    }
    // The first layout is selected when there is any; otherwise no selection is made.
    ComboNM->setCurrentIndex(ComboNM->count() > 0 ? 0 : -1);
}

void FHAGAKI::ps_書式Get(qint32 did) {
    if (!m_store) return;
    std::optional<tavro::layout::Header> h;
    try {
        h = m_store->header(did);
    } catch (const tavro::DbError& e) {
        MsgBox(QStringLiteral("ps_書式Get_Err:データ読み込みができません\r\n") + e.description(), vbExclamation, {}, this);
        return;
    }
    // When the layout has no header, nothing changes and mDID keeps its earlier value.
    if (!h) return;
    // mDID takes the did from the header, not the argument passed in.
    mDID = h->did;
    m_header->showStored(h, did);
}

void FHAGAKI::Command10_Click() {
    if (!m_store) {
        MsgBox(QStringLiteral("Command10_Click_Err:データ登録ができません"), vbExclamation, {}, this);
        return;
    }
    // Only the boxes changed here: a value another window stored since stays.
    try {
        const auto in = m_header->toWrite(*m_store, mDID, this);
        if (!in) return;  // the clerk keeps what another window stored; the typing stays
        m_store->saveHeader(*in);
        // Reads the header again after the save, so the boxes show exactly what the store now
        // holds.
        m_header->showStored(m_store->header(mDID), mDID);
    } catch (const tavro::DbError& e) {
        MsgBox(QStringLiteral("Command10_Click_Err:データ登録ができません\r\n") + e.description(), vbExclamation, {}, this);
    }
}

// The order matters: ps_書式Get sets mDID, and ps_CntlSet reads its box rows for that mDID before
// everything is redrawn. If the header is missing, the rows of the earlier mDID are applied again.
void FHAGAKI::ps_LayoutSwitch(qint32 did) {
    ps_書式Get(did);
    ps_TempDatLoad();
    ps_CntlSet();
    ps_KomokuDispAll();
}

// A negative index means nothing was chosen; the item's data holds the layout's did.
void FHAGAKI::ComboNM_Click(int index) {
    if (index < 0) return;
    ps_LayoutSwitch(ComboNM->itemData(index).toInt());
}

// An index outside 0–2 turns all three panels grey.
void FHAGAKI::showPanel(int k) {
    for (int i = 0; i < 3; ++i) {
        const QColor c = i == k ? kPanelChosen : kPanelOther;
        m_panelColours[static_cast<size_t>(i)] = c;
        QPalette pal = SSP[i]->palette();
        pal.setColor(QPalette::Window, c);
        SSP[i]->setPalette(pal);
    }
}

QColor FHAGAKI::panelColour(int k) const { return m_panelColours[static_cast<size_t>(k)]; }

// Panel k stands for layout did k+1; for example the third panel (k = 2) loads layout 3 and draws
// card picture 2 on the surface.
void FHAGAKI::Image2_Click(int k) {
    showPanel(k);
    picMain->Picture = mail::cardPicture(picMain->size(), k);
    picMain->update();
    ps_LayoutSwitch(k + 1);
}

// ---- the boxes ----

PictureBox* FHAGAKI::boxWidget(int n) const {
    // n must lie between 0 and 25; the same three ranges as in build pick the array.
    return n < 7 ? PicYU[n] : n < 14 ? PicYD[n - 7] : Pic[n - 14];
}

// Linear search over the 26 boxes; the surface, text boxes and miniatures give -1.
int FHAGAKI::boxIndex(QObject* o) const {
    for (int n = 0; n < 26; ++n)
        if (boxWidget(n) == o) return n;
    return -1;
}

FHAGAKI::Geom FHAGAKI::shownGeom(int n) const {
    const Geom& g = m_geom[static_cast<size_t>(n)];
    // A sender's digit box shows its digit where the card prints it; its stored place is kept.
    if (n >= 7 && n < 14) {
        const QRectF cell = mail::senderDigitOnSurface(g.left, g.top);
        return {cell.x(), cell.y(), cell.width(), cell.height()};
    }
    return g;
}

void FHAGAKI::placeBox(int n) {
    const Geom g = shownGeom(n);
    const double tx = tavro::twipsPerPixelX(), ty = tavro::twipsPerPixelY();
    // The left and right edges are each rounded to pixels, so boxes that touch in twips also touch
    // on screen. Example at 15 twips per pixel: left 150, width 100 gives x = 10, right edge
    // round(16.67) = 17, width 7. The width and height are never less than 1 pixel.
    const int x = qRound(g.left / tx), y = qRound(g.top / ty);
    boxWidget(n)->setGeometry(x, y, std::max(qRound((g.left + g.width) / tx) - x, 1),
                              std::max(qRound((g.top + g.height) / ty) - y, 1));
}

// A snapshot of every box's twips geometry together with its widget's current typeface and size,
// which saving and printing both use.
mail::CardBoxes FHAGAKI::boxes() const {
    mail::CardBoxes b;
    for (int n = 0; n < 26; ++n) {
        const Geom& g = m_geom[static_cast<size_t>(n)];
        const PictureBox* w = boxWidget(n);
        const mail::CardBox box{g.left, g.top, g.width, g.height, w->FontName(), w->FontSize()};
        if (n < 7)
            b.PicYU[n] = box;
        else if (n < 14)
            b.PicYD[n - 7] = box;
        else
            b.Pic[n - 14] = box;
    }
    return b;
}

void FHAGAKI::ps_CntlSet() {
    if (!m_store) return;
    try {
        for (const mail::CntRow& r : mail::readCntRows(m_store->db(), mDID)) {
            // Rows without a name are skipped.
            if (!r.nm) continue;
            int n = -1;
            // The row for Pic id maps to box 14+id, and its print flag goes to check id+1; for
            // example Pic 4 becomes box 18 and sets CHKPRN[5].
            if (*r.nm == QStringLiteral("Pic") && r.id >= 0 && r.id < 12) {
                n = 14 + r.id;
                // This setChecked fires CHKPRN_Click before the row's geometry is set, so callers
                // redraw everything afterwards through ps_KomokuDispAll.
                CHKPRN[r.id + 1]->setChecked(r.print != 0);
            } else if (*r.nm == QStringLiteral("PicYU") && r.id >= 0 && r.id < 7) {
                n = r.id;
            } else if (*r.nm == QStringLiteral("PicYD") && r.id >= 0 && r.id < 7) {
                n = 7 + r.id;
            }
            // Unknown names and ids out of range are skipped; PicYU and PicYD rows change places
            // and typefaces but never the checks.
            if (n < 0) continue;
            m_geom[static_cast<size_t>(n)] = {r.left, r.top, r.width, r.hight};
            placeBox(n);
            boxWidget(n)->setFontName(r.fnm);
            boxWidget(n)->setFontSize(r.fsize);
        }
    } catch (const tavro::DbError&) {
        // Rows applied before the error stay applied.
        MsgBox(QStringLiteral("PS-CNTLSET ERR！"), vbExclamation, {}, this);
    }
}

void FHAGAKI::cmdSave_Click() {
    // Confirmation is asked for before the store is checked, so a missing store is reported only
    // after OK.
    if (MsgBox(QStringLiteral("現在の書式設定を上書き保存します。\r\nよろしいですか？"), tavro::vbOKCancel | tavro::vbQuestion, {},
               this) != tavro::vbOK)
        return;
    if (!m_store) {
        MsgBox(QStringLiteral("cmdSave_Click_Err:データ登録ができません"), vbExclamation, {}, this);
        return;
    }
    // All fourteen checks are saved, including the two postal-code checks that ps_CntlSet does not
    // read back.
    std::array<bool, 14> checks{};
    for (int k = 0; k < 14; ++k) checks[static_cast<size_t>(k)] = CHKPRN[k]->isChecked();
    try {
        mail::saveCntRows(m_store->db(), mDID, boxes(), checks);
        m_typing->settleStored({CHKPRN.begin(), CHKPRN.end()});
    } catch (const tavro::DbError& e) {
        MsgBox(QStringLiteral("cmdSave_Click_Err:データ登録ができません\r\n") + e.description(), vbExclamation, {}, this);
    }
}

// ---- drawing ----

bool FHAGAKI::pf_KomokuDisp(int k) {
    // Item k prints Text1[k+1] vertically inside Pic[k], filling its stored size in millimetres;
    // items 10 and 11 carry a TEL or FAX prefix. Any std::exception is reported and gives false.
    try {
        PictureBox& box = *Pic[k];
        const Geom& g = m_geom[static_cast<size_t>(14 + k)];
        QString text = puf_KanjiDigits(Text1[k + 1]->text().trimmed());
        if (k == 10) text = QStringLiteral("TEL ") + text;
        if (k == 11) text = QStringLiteral("FAX ") + text;
        box.Cls();
        // The text is drawn from the box's origin across its stored width and height, converted
        // from twips to millimetres.
        pus_PrnTextTate(box, {0, 0, puf_TwipToMm(g.width), puf_TwipToMm(g.height)}, text);
        return true;
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("PF-KOMOKUDISP ERR！"), vbExclamation, {}, this);
        return false;
    }
}

void FHAGAKI::clearCodeRow(bool addressee) {
    // true clears the addressee's digit boxes, false the sender's.
    for (PictureBox* b : addressee ? PicYU : PicYD) b->Cls();
}

void FHAGAKI::drawCodeRow(bool addressee, bool removeBlanks) {
    clearCodeRow(addressee);
    // Text1[0] is the addressee's postal code and Text1[13] the sender's; character i goes into
    // digit box i.
    QString text = Text1[addressee ? 0 : 13]->text();
    if (removeBlanks) text.remove(u' ');
    const QStringList cs = mail::codeDigits(text);
    for (int i = 0; i < cs.size(); ++i) {
        PictureBox& box = *(addressee ? PicYU : PicYD)[static_cast<size_t>(i)];
        // The sender's digit fills its cell, which stands at the card's scale.
        const double side = addressee ? 7 : puf_TwipToMm(box.Width());
        pus_PrnTextTateFit(box, {0, 0, side, side}, cs.at(i).toUpper());
    }
}

// Both postal rows are drawn whatever CHKPRN[0] and CHKPRN[13] say; only the twelve items follow
// their checks. Blanks are removed only from the addressee's code.
void FHAGAKI::ps_KomokuDispAll() {
    drawCodeRow(true, true);
    drawCodeRow(false, false);
    for (int k = 1; k <= 12; ++k)
        if (CHKPRN[k]->isChecked()) pf_KomokuDisp(k - 1);
}

void FHAGAKI::CHKPRN_Click(int k) {
    const bool on = CHKPRN[k]->isChecked();
    // Checks 0 and 13 draw or clear a postal row; any other check k draws or clears Pic[k-1], so
    // CHKPRN[5] governs Pic[4].
    if (k == 0 || k == 13) {
        if (on)
            drawCodeRow(k == 0, false);
        else
            clearCodeRow(k == 0);
        return;
    }
    if (on)
        pf_KomokuDisp(k - 1);
    else
        Pic[k - 1]->Cls();
}

void FHAGAKI::cmbKei_Click() {
    // The honorific is kept for printing and is also shown in item 4 through Text1[5].
    m_honorific = cmbKei->currentText().trimmed();
    Text1[5]->setText(m_honorific);
    pf_KomokuDisp(4);
}

void FHAGAKI::OptM_Click(int mode) {
    // Mode 0 moves the box, mode 1 resizes it; checking the radio keeps it in step when the mode
    // is chosen from the menu.
    m_mode = mode;
    OptM[mode]->setChecked(true);
}

// Borders go on the twelve item boxes only, and the checked items are drawn again afterwards.
void FHAGAKI::setItemBorders(int pixels) {
    for (PictureBox* b : Pic) b->setBorderPixels(pixels);
    for (int k = 1; k <= 12; ++k)
        if (CHKPRN[k]->isChecked()) pf_KomokuDisp(k - 1);
}

void FHAGAKI::Command4_Click() { setItemBorders(1); }
void FHAGAKI::Command12_Click() { setItemBorders(0); }

// The typeface of the selected item: drawn again in the fixed box that sets its type size.
void FHAGAKI::M_Font_Click() {
    // m_selected is set by a left press on an item box and reset to 0 by a press on the bare
    // surface, so item 0 is the default.
    const int k = m_selected;
    if (k < 0 || k >= 12) return;
    PictureBox& box = *Pic[k];
    tavro::CommonDialog dialog(this);
    puf_FontDialog(dialog, box, 0);
    box.Cls();
    QString text = k == 4 ? Text1[5]->text() : Text1[k + 1]->text();
    if (k == 10) text = QStringLiteral("TEL ") + text;
    if (k == 11) text = QStringLiteral("FAX ") + text;
    text = puf_KanjiDigits(text);
    // The text is drawn in the item's fixed box from kFontBoxes, not in its stored geometry; for
    // example item 4 fills a 10 × 20 mm box.
    const FontBox& f = kFontBoxes[k];
    if (f.spread)
        pus_PrnTextTateFit(box, {0, 0, f.width, f.height}, text);
    else
        pus_PrnTextTate(box, {0, 0, f.width, f.height}, text);
}

// The typeface for every item: the surface's new typeface goes to the printer and to each box.
void FHAGAKI::Command5_Click() {
    // Every item takes the surface's typeface and is redrawn, whether it is checked or not.
    mail::previewFontToPrinter(*picMain, this);
    for (int k = 0; k < 12; ++k) {
        Pic[k]->setFontName(picMain->FontName());
        pf_KomokuDisp(k);
    }
}

void FHAGAKI::Command6_Click() {
    tavro::CommonDialog dialog(this);
    puf_PrinterDialog(dialog);
}

// ---- the address list ----

void FHAGAKI::ps_TempDatLoad() {
    // Nothing is copied when the list does not load.
    if (!mail::loadAddressList(*FGrid, m_addressees, false, this)) return;
    // With fewer than two rows there is no row 1 to copy into the addressee boxes.
    if (FGrid->rows() < 2) return;
    Text1[0]->setText(FGrid->textMatrix(1, mail::kColPostal));
    Text1[1]->setText(FGrid->textMatrix(1, mail::kColAddress1));
    Text1[2]->setText(FGrid->textMatrix(1, mail::kColAddress2));
    Text1[3]->setText(FGrid->textMatrix(1, mail::kColSamakata));
    Text1[4]->setText(FGrid->textMatrix(1, mail::kColName));
}

void FHAGAKI::showFollowed(int i) {
    // i counts data rows, so the grid row is offset by the fixed rows.
    const int row = FGrid->fixedRows() + i;
    mail::showAddressee(*FGrid, row, m_followed->record(i), false);
    // The first addressee is shown in the card's boxes too, where the clerk has not typed over it.
    if (row != 1) return;
    const int columns[] = {mail::kColPostal, mail::kColAddress1, mail::kColAddress2, mail::kColSamakata, mail::kColName};
    for (int k = 0; k < 5; ++k)
        if (!tavro::clerkTypedIn(Text1[k])) Text1[k]->setText(FGrid->textMatrix(1, columns[k]));
    ps_KomokuDispAll();
}

// ---- mouse editing ----

QPointF FHAGAKI::surfaceTwips(QWidget* w, QPointF local) const {
    // A box's local point is shifted by the box's position, so every result is in surface twips.
    // At 15 twips per pixel, a point (5, 5) in a box at (20, 30) becomes (375, 525).
    const QPointF px = w == picMain ? local : local + QPointF(w->pos());
    return {px.x() * tavro::twipsPerPixelX(), px.y() * tavro::twipsPerPixelY()};
}

void FHAGAKI::boxMouseMove(int n, QPointF at) {
    // A drag moves (or sizes) the box by the pointer's travel since its last position on the
    // surface, wherever the pointer came onto the box from. The stored place stands a fixed
    // distance from the shown one, so it moves (or grows) by the same travel.
    Geom& g = m_geom[static_cast<size_t>(n)];
    // The last position is rounded to whole twips before the travel is measured. Example in move
    // mode: last (300, 400), pointer (315, 430) moves the box 15 right and 30 down.
    const double a = std::nearbyint(m_p.x()), b = std::nearbyint(m_p.y());
    const double newX = at.x(), newY = at.y();
    if (m_dragging) {
        if (m_mode == 0) {
            g.left += newX - a;
            g.top += newY - b;
        } else {
            // A resize never takes a side below one pixel's worth of twips.
            g.width = std::max(g.width + newX - a, minimumTwips());
            g.height = std::max(g.height + newY - b, minimumTwips());
        }
        placeBox(n);
        // Only a resized item box is redrawn, because its text fits to its size; digit boxes are
        // left alone.
        if (m_mode == 1 && n >= 14) pf_KomokuDisp(n - 14);
    }
    // The position is updated even when no drag is under way, so the next move is measured from
    // here.
    m_p = {newX, newY};
}

bool FHAGAKI::eventFilter(QObject* watched, QEvent* event) {
    // Text boxes are handled first, then the miniatures, then the boxes and the surface; all other
    // objects pass through unchanged.
    const QEvent::Type t = event->type();
    // Entering an item's box clears its check; leaving it with a text checks it again.
    for (int k = 0; k < 14; ++k) {
        if (watched != Text1[k]) continue;
        // The check follows the box: what the clerk typed there, it carries as the clerk's.
        if (t == QEvent::FocusIn) {
            // Unchecking fires CHKPRN_Click, which clears that item's drawing (or its postal row)
            // while the clerk types.
            CHKPRN[k]->setChecked(false);
            tavro::carryTyping(CHKPRN[k], {Text1[k]});
        }
        // Leaving with text checks the item again and redraws it with the new text; leaving empty
        // keeps it unchecked.
        if (t == QEvent::FocusOut && !Text1[k]->text().isEmpty()) {
            CHKPRN[k]->setChecked(true);
            tavro::carryTyping(CHKPRN[k], {Text1[k]});
        }
        return QDialog::eventFilter(watched, event);
    }
    for (int k = 0; k < 3; ++k)
        if (watched == Image2[k] && t == QEvent::MouseButtonPress) {
            Image2_Click(k);
            return true;
        }
    const int n = boxIndex(watched);
    // Only the 26 boxes and the surface take part in mouse editing.
    if (n < 0 && watched != picMain) return QDialog::eventFilter(watched, event);
    auto* w = static_cast<QWidget*>(watched);
    if (t == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        // A right press on the surface or on any box opens the edit menu and is consumed.
        if (me->button() == Qt::RightButton) {
            M_操作->popup(me->globalPosition().toPoint());
            return true;
        }
        if (me->button() == Qt::LeftButton) {
            // A left press on the bare surface starts no drag and selects item 0.
            if (n < 0) {
                m_selected = 0;
            } else {
                m_dragging = true;
                // The drag starts where the box was pressed.
                m_p = surfaceTwips(w, me->position());
                // Digit boxes show a 1-pixel frame while they are held; an item box becomes the
                // selection for the font menu.
                if (n < 14) boxWidget(n)->setBorderPixels(1);
                else m_selected = n - 14;
            }
            return true;
        }
    } else if (t == QEvent::MouseButtonRelease) {
        // Any release ends the drag, but only a release over a box is consumed; a digit box also
        // loses its frame.
        m_dragging = false;
        if (n >= 0 && n < 14) boxWidget(n)->setBorderPixels(0);
        return n >= 0;
    } else if (t == QEvent::MouseMove) {
        const QPointF at = surfaceTwips(w, static_cast<QMouseEvent*>(event)->position());
        // Over the bare surface only the last position follows the pointer.
        if (n < 0)
            m_p = at;
        else
            boxMouseMove(n, at);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- printing ----

void FHAGAKI::Command2_Click() {
    // The addressees as their customers store them now, asked about where typing meets a change.
    if (!m_followed->mayPrint()) return;
    // Nothing is printed unless the clerk confirms that the postcards are ready.
    if (!mail::confirmPrint(QStringLiteral("葉書を準備して下さい。\r\nＯＫで印刷を開始します。"), this)) return;
    QString name = TextPRNNM->currentText();
    // If the printer cannot be used, the name is put back into the box and nothing prints.
    if (!mail::usePrinterNamed(name, this)) {
        TextPRNNM->setEditText(name);
        return;
    }
    // Cards print on the postcard, portrait, whatever paper an earlier print left set.
    pus_SetPaperHagaki(QStringLiteral("tate"));
    // A print settles what it printed: the ways out ask only about typing made since.
    if (ps_HagakiPrint(tavro::printer())) m_typing->settle();
}

bool FHAGAKI::ps_HagakiPrint(tavro::PrinterObject& target) {
    auto mm = [](QLineEdit* box) { return static_cast<tavro::NumberEdit*>(box)->value().toDouble(); };
    // Top margin from Text1[15], left from Text1[14], both in millimetres.
    const mail::CardMargins margins{mm(Text1[15]), mm(Text1[14])};
    // An unchecked sender item prints as empty text.
    auto sender = [this](int k) { return CHKPRN[k]->isChecked() ? Text1[k]->text().trimmed() : QString(); };
    mail::DesignedCard card;
    // sender[0]–sender[6] come from Text1[6]–Text1[12], that is, 差出人住所 through 差出人FAX.
    for (int i = 0; i < 7; ++i) card.sender[static_cast<size_t>(i)] = sender(6 + i);
    card.senderPostal = sender(13);
    card.honorific = m_honorific;
    const mail::CardBoxes layout = boxes();
    return mail::runPrintJob(target, QStringLiteral("ps_HagakiPrint"), this, [&] {
        int cards = 0;
        for (int r : mail::checkedRows(*FGrid, m_followed.get())) {
            // A new page is started before each card but the first; three rows give two NewPage
            // calls.
            if (cards++ > 0) target.NewPage();
            card.postal = FGrid->textMatrix(r, mail::kColPostal);
            card.address1 = FGrid->textMatrix(r, mail::kColAddress1);
            card.address2 = FGrid->textMatrix(r, mail::kColAddress2);
            card.samakata = FGrid->textMatrix(r, mail::kColSamakata);
            card.name = FGrid->textMatrix(r, mail::kColName);
            mail::printDesignedCard(target, layout, margins, card);
        }
        // The number of cards printed is returned to runPrintJob.
        return cards;
    });
}

// ---- closing ----

void FHAGAKI::closeEvent(QCloseEvent* event) {
    // When mayClose refuses, the window stays open and the event is left as mayClose set it.
    if (!m_typing->mayClose(event, m_addressees)) return;
    // The layout store is released before the window is unloaded.
    m_store.reset();
    event->accept();
    tavro::unload<FHAGAKI>();
}

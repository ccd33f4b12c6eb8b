#include "documents/layoutwindows.h"

#include "common/entrywidgets.h"
#include "common/eradate.h"
#include "platform/appfolder.h"
#include "platform/clock.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/inputmethod.h"
#include "platform/keychain.h"
#include "platform/recordcommand.h"
#include "shell/windowregistry.h"
#include "shell/screenlook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using tavro::Grid;
using tavro::layout::Generation;
using tavro::layout::LayoutDocument;
using tavro::layout::LayoutEditor;
using tavro::layout::Paper;

// ---- the common shape ---------------------------------------------------------------------

LayoutWindowBase::LayoutWindowBase(const LayoutDocument& document, const QString& name, const QString& caption) {
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* l = new QVBoxLayout(this);
    editor = new LayoutEditor(document, this);
    l->addWidget(editor, 1);
    editor->onClose = [this] { close(); };
    // A print settles what it printed: the ways out ask only about typing made since.
    editor->afterPrint = [this] { settleEntries(); };
    resize(tavro::openingSize(this, QSize(1200, 800)));
}

bool LayoutWindowBase::Form_Load() { return editor->Form_Load(); }

void LayoutWindowBase::Form_Unload() { editor->Form_Unload(); }

void LayoutWindowBase::reject() {
    if (m_entries && !tavro::mayGiveUpTyping(m_entries->anyTyped(), windowTitle(), {}, QStringLiteral("印刷していない"),
                                             QStringLiteral("閉じます"), this))
        return;
    if (editor->mayGiveUpTypingTo(QStringLiteral("閉じます"))) QDialog::reject();
}

void LayoutWindowBase::watchEntries(QWidget* root) {
    m_entries = new tavro::ChangeWatch(this);
    m_entries->watchAll(root);
}

void LayoutWindowBase::settleEntries() {
    if (m_entries) m_entries->settle();
}

void LayoutWindowBase::followEntry(QLineEdit* box, const QString& value) {
    if (!m_entries || m_entries->changed(box)) return;
    box->setText(value);
    m_entries->settle(box);
}

void LayoutWindowBase::done(int result) {
    QDialog::done(result);
    Form_Unload();
    if (onClosed) onClosed();
}

// ---- postcard back side ---------------------------------------------------------------------

LayoutDocument frmPrnHAGAKI裏::document() {
    LayoutDocument d;
    d.layoutFile = QString::fromLatin1(tavro::files::LayoutHagakiBack);
    d.handOffFile = QString::fromLatin1(tavro::files::TempVsg);
    d.firstLayout = 1;
    d.scale = 20.0 / 23.0;
    d.previewWidthTwips = 5085;
    d.previewHeightTwips = 7290;
    d.tickedOnly = true;
    return d;
}

frmPrnHAGAKI裏::frmPrnHAGAKI裏()
    : LayoutWindowBase(document(), QStringLiteral("frmPrnHAGAKI裏"), QStringLiteral("ハガキ裏面印刷")) {}

// ---- A4 inspection copy ---------------------------------------------------------------------

LayoutDocument frmPrnA4SET::document() {
    LayoutDocument d;
    d.customer = LayoutDocument::Customer::Console;
    d.layoutFile = QString::fromLatin1(tavro::files::LayoutA4Copy);
    d.handOffFile = QString::fromLatin1(tavro::files::SyakenVsg);
    d.firstLayout = 1;
    d.generation = Generation::First;
    d.previewPaper = Paper::A4Landscape;
    d.printPaper = Paper::A4Landscape;
    d.tabShown = false;
    d.scaleToPrintable = true;
    d.prepareText = QStringLiteral("A4用紙を準備して下さい。");
    return d;
}

frmPrnA4SET::frmPrnA4SET()
    : LayoutWindowBase(document(), QStringLiteral("frmPrnA4SET"), QStringLiteral("普通車車検控え印刷印刷")) {}

// ---- light-vehicle certificate copy -----------------------------------------------------------

LayoutDocument frm軽車検::document() {
    LayoutDocument d;
    d.customer = LayoutDocument::Customer::Console;
    d.layoutFile = QString::fromLatin1(tavro::files::LayoutKeiCopy);
    d.handOffFile = QString::fromLatin1(tavro::files::SyakenVsg);
    d.firstLayout = 1;
    // The copy is laid out, previewed and printed on one paper.
    d.previewPaper = Paper::B5Portrait;
    d.printPaper = Paper::B5Portrait;
    d.tabShown = false;
    d.printerByName = true;
    d.printerSetupCaption = QStringLiteral("プリンター設定");
    return d;
}

frm軽車検::frm軽車検()
    : LayoutWindowBase(document(), QStringLiteral("frm軽車検"), QStringLiteral("軽四車検印刷")) {}

// ---- light-vehicle inspection application ---------------------------------------------------

LayoutDocument frm軽車検申請管理::document() {
    LayoutDocument d;
    d.customer = LayoutDocument::Customer::Console;
    d.layoutFile = QString::fromLatin1(tavro::files::LayoutKeiApplication);
    d.handOffFile = QString::fromLatin1(tavro::files::SyakenVsg);
    d.firstLayout = 3;
    d.previewPaper = Paper::A4Portrait;
    d.printPaper = Paper::A4Portrait;
    d.tabShown = false;
    d.printerByName = true;
    d.printLayout = 2;
    d.previewSilent = true;
    d.printZeroText = true;
    d.extraHandOffColumns = {QStringLiteral("使用の本拠地")};
    d.printerSetupCaption = QStringLiteral("プリンター設定");
    return d;
}

namespace {
// Field → column of FGrid row 1, and whether the text goes in trimmed.
struct EntryField {
    int column;
    bool trimmed;
    const char* label;
};
constexpr EntryField kEntries[14] = {
    {108, true, "旧車両番号"},   {83, true, "申請者氏名"},    {84, true, "申請者住所"},
    {85, true, "旧使用者氏名"},  {86, true, "旧使用者住所"},  {87, true, "旧所有者氏名"},
    {88, true, "旧所有者住所"},  {3, false, "使用者ふりがな"}, {42, false, "使用者氏名"},
    {43, false, "使用者住所"},   {92, true, "所有者ふりがな"}, {40, false, "所有者氏名"},
    {41, false, "所有者住所"},   {frm軽車検申請管理::kHonkyoCol, true, "使用の本拠地"},
};
}  // namespace

frm軽車検申請管理::frm軽車検申請管理()
    : LayoutWindowBase(document(), QStringLiteral("frm軽車検申請管理"), QStringLiteral("軽自動車車検申請管理")) {
    // The user's and the owner's names and addresses take the window's whole width, so that an
    // address shows whole; the former parties and the date stand in a row under them.
    auto* entries = new QWidget(this);
    auto* column = new QVBoxLayout(entries);
    column->setContentsMargins(0, 0, 0, 0);
    auto* el = new QHBoxLayout;
    auto field = [&](QGridLayout* g, int i, int row, int col) {
        Text2[i] = new QLineEdit(entries);
        Text2[i]->installEventFilter(this);
        g->addWidget(new QLabel(QString::fromUtf8(kEntries[i].label)), row, col);
        g->addWidget(Text2[i], row, col + 1);
    };
    // 使用者 on the left, 所有者 on the right.
    auto* parties = new QGroupBox(entries);
    auto* pl = new QGridLayout(parties);
    field(pl, 7, 0, 0);
    field(pl, 8, 1, 0);
    field(pl, 9, 2, 0);
    field(pl, 10, 0, 2);
    field(pl, 11, 1, 2);
    field(pl, 12, 2, 2);
    field(pl, 13, 3, 0);
    pl->setColumnStretch(1, 1);
    pl->setColumnStretch(3, 1);
    column->addWidget(parties);
    column->addLayout(el);
    // Applicant and former parties with the engine cycle.
    auto* former = new QGroupBox(entries);
    auto* fl = new QGridLayout(former);
    for (int i = 0; i <= 6; ++i) field(fl, i, i / 2, (i % 2) * 2);
    const char* cycles[3] = {"4サイクル", "2サイクル", "特殊"};
    auto* cl = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        opSai[i] = new QRadioButton(QString::fromUtf8(cycles[i]), former);
        cl->addWidget(opSai[i]);
        connect(opSai[i], &QRadioButton::clicked, this, [this] { ps_EntryApply(); });
    }
    fl->addLayout(cl, 4, 0, 1, 4);
    el->addWidget(former, 4);
    // The date of the application, in today's era.
    auto* date = new QGroupBox(QStringLiteral("作成日変更"), entries);
    auto* dl = new QHBoxLayout(date);
    lblEra = new QLabel(date);
    dl->addWidget(lblEra);
    const char* units[3] = {"年", "月", "日"};
    for (int i = 0; i < 3; ++i) {
        txt作成日[i] = new QLineEdit(date);
        txt作成日[i]->setMaximumWidth(50);
        tavro::setBoxKind(txt作成日[i], tavro::BoxKind::Date);  // a part of the date
        txt作成日[i]->installEventFilter(this);
        // The year is a year of the era shown beside it: one beyond it is said as it is left.
        if (i == 0) tavro::refuseYearsBeyondEra(txt作成日[0], [this] { return lblEra->text(); });
        dl->addWidget(txt作成日[i]);
        dl->addWidget(new QLabel(QString::fromUtf8(units[i])));
    }
    el->addWidget(date, 1);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, entries);
    watchEntries(entries);

    // Enter walks the date, then the fields; from the last field it goes to "印刷実行".
    QList<QWidget*> order{txt作成日[0], txt作成日[1], txt作成日[2]};
    for (QLineEdit* t : Text2) order << t;
    auto* chain = new tavro::KeyChain(order, this);
    chain->setArrows(false);
    chain->beforeMove = [this](QWidget* from, int) {
        if (from != Text2[13]) return true;
        editor->Command2->setFocus();
        return false;
    };
}

frm軽車検申請管理::~frm軽車検申請管理() = default;

namespace {
// The entry boxes that show a column of the hand-off: {entry, column}.
constexpr std::pair<int, int> kHandedEntries[] = {{7, 3}, {8, 42}, {9, 43}, {11, 40}, {12, 41}};
}  // namespace

bool frm軽車検申請管理::Form_Load() {
    if (!LayoutWindowBase::Form_Load()) return false;
    const Grid& g = *editor->FGrid;
    for (auto [i, c] : kHandedEntries) Text2[i]->setText(g.textMatrix(1, c));
    // A column the console's customer or car stores anew shows in its entry, unless typed there.
    editor->afterFollow = [this](const QList<int>& columns) {
        for (auto [i, c] : kHandedEntries)
            if (columns.contains(c)) followEntry(Text2[i], editor->FGrid->textMatrix(1, c));
        ps_EntryApply();
    };
    QStringList era;
    pus_GetEraYear(static_cast<qint16>(tavro::today().year()), era);
    lblEra->setText(era.value(0));
    settleEntries();
    return true;
}

void frm軽車検申請管理::ps_EntryApply() {
    Grid& g = *editor->FGrid;
    for (int i = 0; i < 14; ++i) {
        const QString t = Text2[i]->text();
        g.setTextMatrix(1, kEntries[i].column, kEntries[i].trimmed ? t.trimmed() : t);
    }
    for (int i = 0; i < 3; ++i) g.setTextMatrix(1, 89 + i, opSai[i]->isChecked() ? QStringLiteral("○") : QString());
    for (int i = 0; i < 3; ++i) g.setTextMatrix(1, 93 + i, txt作成日[i]->text().trimmed());
    editor->ps_PrnPreview();
}

bool frm軽車検申請管理::eventFilter(QObject* watched, QEvent* event) {
    // Leaving any entry field writes the fields into the record and redraws.
    if (event->type() == QEvent::FocusOut) ps_EntryApply();
    return QDialog::eventFilter(watched, event);
}

// ---- the light-vehicle chooser ----------------------------------------------------------------

frm軽印刷選択::frm軽印刷選択() {
    setObjectName(QStringLiteral("frm軽印刷選択"));
    setWindowTitle(QStringLiteral("軽自動車車検証印刷選択"));
    auto* l = new QVBoxLayout(this);
    const char* captions[3] = {"車検証控え印刷", "車検査証記入申請書印刷", "終了"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Command1[i]->setAutoDefault(false);
        l->addWidget(Command1[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
}

void frm軽印刷選択::Command1_Click(int index) {
    if (index == 2) {
        close();
        return;
    }
    // The hourglass on the chooser only: the document window works under the usual pointer.
    setCursor(Qt::WaitCursor);
    if (index == 0) tavro::layout::showLayoutWindow<frm軽車検>(this, true);
    else tavro::layout::showLayoutWindow<frm軽車検申請管理>(this, true);
    unsetCursor();
}

// ---- opening ----------------------------------------------------------------------------------

namespace tavro::layout {

void registerDocumentWindows() {
    // Asked for again while open, each reads the hand-off its opener has just written.
    registerWindow(QStringLiteral("frmPrnA4SET"), handOffEntry<frmPrnA4SET>(handOffWays<frmPrnA4SET>()));
    registerWindow(QStringLiteral("frmPrnHAGAKI裏"), handOffEntry<frmPrnHAGAKI裏>(handOffWays<frmPrnHAGAKI裏>()));
    registerWindow(QStringLiteral("frm軽印刷選択"), freshEntry<frm軽印刷選択>());
    // The two windows the light-vehicle chooser opens, by name as the others.
    registerWindow(QStringLiteral("frm軽車検"), loadedEntry<frm軽車検>());
    registerWindow(QStringLiteral("frm軽車検申請管理"), loadedEntry<frm軽車検申請管理>());
}

}  // namespace tavro::layout

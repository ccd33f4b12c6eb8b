/*
 * Lets the clerk trim and print a list passed on by the hand-off: the list is loaded into the
 * hidden vsF, copied into the editable SS, and SS is what TablePrinter prints. Rows and columns
 * are chosen by clicking SS and deleted after a question. The title, four margins and six options
 * are kept in the global g_ListPrnSet, with margins in twips and options as -1 or 0. Form_Load
 * must run before the window is shown and returns false when there is no list. m_printedAs holds
 * the shown state as last printed or loaded; closing asks only when the window no longer matches
 * it.
 */
#include "mail/printall.h"

#include "common/numberedit.h"

#include "common/entrywidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

#include "common/eradate.h"
#include "common/vbvalue.h"
#include "customers/handoff.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "platform/typedboxes.h"
#include "print/drawmm.h"
#include "print/moduleprnter.h"
#include "print/printtarget.h"
#include "shell/windowregistry.h"

// Shared by the whole program; Form_Load resets it each time the window opens.
typListPrnSet g_ListPrnSet;

// Takes column before row, the reverse of textMatrix.
QString puf_GetSpreadText(const tavro::Grid& grid, qint32 col, qint32 row) { return grid.textMatrix(row, col); }

namespace tavro {

namespace {

const QString kJobName = QStringLiteral("一覧表の印刷");
const QString kSheetFont = QStringLiteral("ＭＳ 明朝");
constexpr double kSheetFontSize = 9;
// The starting margin on all four sides, as the box and bar show it.
constexpr double kStartMarginMm = 6;
const QString kUnselected = QStringLiteral("未選択");

// The date of printing as the era initial, a blank, the era year, month and day ("R 8/04/01");
// the Gregorian date when the era table has no era for it.
QString headerDate(const QDate& d) {
    const QString ymd = d.toString(QStringLiteral("yyyy/MM/dd"));
    QString era;
    // A database error in the era lookup leaves era empty, which the check below turns into the
    // Gregorian date.
    try {
        era = puf_DateToEraText(ymd);  // "令和 8年 04月 01日"
    } catch (const DbError&) {
    }
    const qsizetype blank = era.indexOf(u' '), nen = era.indexOf(u'年');
    // Needs a blank after the era name and 年 after that blank; otherwise the yyyy/MM/dd date is
    // used.
    if (blank <= 0 || nen < blank) return ymd;
    // An era name not in this table is kept in full in place of an initial.
    static const std::pair<const char*, QChar> initials[] = {
        {"明治", u'M'}, {"大正", u'T'}, {"昭和", u'S'}, {"平成", u'H'}, {"令和", u'R'}};
    const QString name = era.left(blank);
    QString initial = name;
    for (const auto& [n, c] : initials)
        if (name == QString::fromUtf8(n)) initial = c;
    // For "令和 8年 04月 01日", blank is 2 and 年 is 4, so mid(3, 1) gives 8 and the result is "R
    // 8/04/01".
    const int eraYear = era.mid(blank + 1, nen - blank - 1).trimmed().toInt();
    return QStringLiteral("%1 %2/%3").arg(initial).arg(eraYear).arg(d.toString(QStringLiteral("MM/dd")));
}

QString headerField(const QString& title) {
    // The title passes through headerLiteral between fixed header codes, and is not inserted raw.
    return QStringLiteral("/l/n/c/f2") + headerLiteral(title) + QStringLiteral("/n");
}

// Index 0 left, 1 top, 2 right; any other index is the bottom margin. This order matches the
// margin boxes and bars.
qint32& marginOf(int index) {
    switch (index) {
    case 0: return g_ListPrnSet.MarginLeft;
    case 1: return g_ListPrnSet.MarginTop;
    case 2: return g_ListPrnSet.MarginRight;
    default: return g_ListPrnSet.MarginBottom;
    }
}

// Checked gives -1 and unchecked 0; printSettings treats any nonzero value as on.
qint16 flagOf(const QCheckBox* box) { return box->isChecked() ? -1 : 0; }

// Removes column c of a sheet: the columns to its right move one place left.
void removeColumn(Grid& g, int c) {
    if (c < 0 || c >= g.cols()) return;
    // Each column right of c takes its neighbour's width and text, then the last column is
    // dropped.
    for (int k = c; k + 1 < g.cols(); ++k) {
        g.setColWidth(k, g.colWidth(k + 1));
        for (int r = 0; r < g.rows(); ++r) g.setTextMatrix(r, k, g.textMatrix(r, k + 1));
    }
    g.setCols(g.cols() - 1);
}

}  // namespace

PrintAll::PrintAll(QWidget* parent) : QDialog(parent), comDiaFont(this) {
    setObjectName(QStringLiteral("PrintAll"));
    setWindowTitle(QStringLiteral("一覧表印刷の編集と印刷"));
    buildUi();
}

void PrintAll::buildUi() {
    auto* root = new QVBoxLayout(this);

    // Holds the hand-off list untouched, so a change of typeface can rebuild SS from it.
    vsF = new Grid(this);
    vsF->setObjectName(QStringLiteral("vsF"));
    vsF->hide();

    SS = new Grid(this);
    SS->setObjectName(QStringLiteral("SS"));
    SS->setEditable(true);
    SS->setMinimumSize(720, 300);
    root->addWidget(SS, 1);
    // cellClicked gives row then column; SS_Click takes column then row.
    connect(SS, &Grid::cellClicked, this, [this](int row, int col) { SS_Click(col, row); });
    // The highlighted cell is the chosen one: the arrow keys choose as a click does, and a sheet
    // with no current cell has none chosen.
    connect(SS, &Grid::rowColChanged, this, [this](int row, int col) {
        if (row < 0 || col < 0)
            clearSelection();
        else
            SS_Click(col, row);
    });

    auto* lower = new QHBoxLayout;
    root->addLayout(lower);

    // Buttons are not auto-default, so none becomes the default that Enter in a box would press.
    auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    // Read-only boxes show the heading of the chosen column and row.
    auto readOnlyBox = [this](const char* name) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setReadOnly(true);
        return t;
    };

    // 内容編集: selection and deletion.
    auto* edit = new QGroupBox(QStringLiteral("内容編集"), this);
    auto* eg = new QGridLayout(edit);
    Text1 = readOnlyBox("Text1");
    Text2 = readOnlyBox("Text2");
    // Room for a column's or a row's title as long as the customer list's longest.
    for (QLineEdit* t : {Text1, Text2}) tavro::widenToText(t, QStringLiteral("ファックス番号"));
    Command3 = button(QStringLiteral("行削除"), "Command3");
    Command4 = button(QStringLiteral("列削除"), "Command4");
    eg->addWidget(new QLabel(QStringLiteral("選択列"), edit), 0, 0);
    eg->addWidget(Text1, 0, 1);
    eg->addWidget(Command4, 0, 2);
    eg->addWidget(new QLabel(QStringLiteral("選択行"), edit), 1, 0);
    eg->addWidget(Text2, 1, 1);
    eg->addWidget(Command3, 1, 2);
    auto* hint = new QLabel(QStringLiteral("＊行・列の選択は上記表の任意の場所をマウス左クリックします"), edit);
    hint->setWordWrap(true);
    eg->addWidget(hint, 2, 0, 1, 3);
    lower->addWidget(edit);

    // 用紙設定: title, paper shape, margins.
    auto* paper = new QGroupBox(QStringLiteral("用紙設定"), this);
    auto* pg = new QGridLayout(paper);
    Text3 = new QLineEdit(paper);
    Text3->setObjectName(QStringLiteral("Text3"));
    pg->addWidget(new QLabel(QStringLiteral("印刷表題"), paper), 0, 0);
    pg->addWidget(Text3, 0, 1, 1, 4);
    ImF = new QFrame(paper);
    ImF->setObjectName(QStringLiteral("ImF"));
    ImF->setFrameShape(QFrame::Box);
    Label1 = new QLabel(paper);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* shape = new QVBoxLayout;
    shape->addWidget(new QLabel(QStringLiteral("用紙"), paper));
    shape->addWidget(ImF, 0, Qt::AlignCenter);
    shape->addWidget(Label1);
    pg->addLayout(shape, 1, 0, 4, 1);
    static const char* const marginCaptions[] = {"左マージン", "上マージン", "右マージン", "下マージン"};
    for (int i = 0; i < 4; ++i) {
        Text4[i] = new tavro::NumberEdit(paper);
        Text4[i]->setObjectName(QStringLiteral("Text4_%1").arg(i));
        Text4[i]->setMaximumWidth(60);
        Text4[i]->setCaption(QString::fromUtf8(marginCaptions[i]));
        VScroll1[i] = new QScrollBar(Qt::Vertical, paper);
        VScroll1[i]->setObjectName(QStringLiteral("VScroll1_%1").arg(i));
        // 100 at the top end, 0 at the bottom: the upper arrow raises the value.
        VScroll1[i]->setRange(0, 100);
        VScroll1[i]->setInvertedAppearance(true);
        // The signal comes before the step is applied, and bar->value() is still the old value;
        // setting the slider position here replaces Qt's step with one in the opposite direction.
        connect(VScroll1[i], &QAbstractSlider::actionTriggered, this, [bar = VScroll1[i]](int action) {
            // Steps go the way the bar is drawn: towards the top end is up.
            const int v = bar->value();
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: bar->setSliderPosition(v - bar->singleStep()); break;
            case QAbstractSlider::SliderSingleStepSub: bar->setSliderPosition(v + bar->singleStep()); break;
            case QAbstractSlider::SliderPageStepAdd: bar->setSliderPosition(v - bar->pageStep()); break;
            case QAbstractSlider::SliderPageStepSub: bar->setSliderPosition(v + bar->pageStep()); break;
            default: break;
            }
        });
        VScroll1[i]->setFixedHeight(36);
        pg->addWidget(new QLabel(QString::fromUtf8(marginCaptions[i]), paper), 1 + i, 1);
        pg->addWidget(Text4[i], 1 + i, 2);
        pg->addWidget(VScroll1[i], 1 + i, 3);
        // Box and bar each update the other; m_syncing stops the echo from bouncing back, and the
        // margin itself is set once per change.
        connect(Text4[i], &QLineEdit::textChanged, this, [this, i] { Text4_Change(i); });
        connect(Text4[i], &QLineEdit::editingFinished, this, [this, i] { marginBoxDone(i); });
        connect(VScroll1[i], &QScrollBar::valueChanged, this, [this, i] { VScroll1_Change(i); });
    }
    pg->addWidget(new QLabel(QStringLiteral("単位：mm"), paper), 5, 2);
    lower->addWidget(paper);

    // 印刷設定: the six options.
    auto* opts = new QGroupBox(QStringLiteral("印刷設定"), this);
    auto* og = new QVBoxLayout(opts);
    auto check = [opts, og](const QString& caption, const char* name) {
        auto* c = new QCheckBox(caption, opts);
        c->setObjectName(QString::fromLatin1(name));
        og->addWidget(c);
        return c;
    };
    Chk1 = check(QStringLiteral("列のタイトルを印刷する"), "Chk1");
    Chk2 = check(QStringLiteral("行のタイトルを印刷する"), "Chk2");
    Chk3 = check(QStringLiteral("網かけを印刷する"), "Chk3");
    Chk4 = check(QStringLiteral("値が入力されてない範囲を印刷しない"), "Chk4");
    Chk5 = check(QStringLiteral("ボーダー線を印刷"), "Chk5");
    Chk6 = check(QStringLiteral("カラー印刷"), "Chk6");
    lower->addWidget(opts);

    auto* side = new QVBoxLayout;
    AbortDialogChk = new QCheckBox(QStringLiteral("\"印刷の中止\"ダイアログボックスを表示する"), this);
    AbortDialogChk->setObjectName(QStringLiteral("AbortDialogChk"));
    Command1 = button(QStringLiteral("プリンター設定"), "Command1");
    Command5 = button(QStringLiteral("文字変更"), "Command5");
    Command5->setToolTip(QStringLiteral("文字種類やサイズを変更します。設定は８ですが、標準は１２です。"));
    PrintBtn = button(QStringLiteral("印刷実行"), "PrintBtn");
    Command2 = button(QStringLiteral("終了"), "Command2");
    side->addWidget(AbortDialogChk);
    side->addWidget(Command1);
    side->addWidget(Command5);
    side->addStretch();
    side->addWidget(PrintBtn);
    side->addWidget(Command2);
    lower->addLayout(side);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // close() reaches reject() through QDialog's close handling, so the question about unprinted
    // work is asked here too.
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtn_Click(); });
    // The title is taken once editing of its box finishes; PrintBtn_Click takes it again in case
    // the box is still open.
    connect(Text3, &QLineEdit::editingFinished, this, [this] { Text3_LostFocus(); });
}

// ---- opening ---------------------------------------------------------------------------------

bool PrintAll::Form_Load() {
    // The title from TITL.DAT, or the default when it gives none.
    m_title = handoff::readTitlDat().value_or(handoff::defaultListTitle());

    // The globals are cleared first, then refilled to match the controls set below.
    g_ListPrnSet = typListPrnSet{};
    g_ListPrnSet.JobName = kJobName;
    g_ListPrnSet.Header = headerField(m_title);
    Text3->setText(m_title);
    for (int i = 0; i < 4; ++i) {
        Text4[i]->setText(QString::number(kStartMarginMm));
        VScroll1[i]->setValue(static_cast<int>(kStartMarginMm));
        // All four margins start at 6 mm, kept in twips.
        marginOf(i) = toInt32(puf_MmToTwip(kStartMarginMm));
    }
    // Every option starts checked, which the -1 flags on the next two lines match.
    for (QCheckBox* c : {Chk1, Chk2, Chk3, Chk4, Chk5, Chk6, AbortDialogChk}) c->setChecked(true);
    g_ListPrnSet.ColHeaders = g_ListPrnSet.RowHeaders = g_ListPrnSet.Shadows = -1;
    g_ListPrnSet.UseDataMax = g_ListPrnSet.Border = g_ListPrnSet.Color = -1;
    clearSelection();

    // With no list, the window says so and returns false; the registration then deletes it.
    if (!handoff::loadHyouVsg(*vsF)) {
        MsgBox(QStringLiteral("印刷データがありません。"), vbCritical, {}, this);
        return false;
    }
    fillSheet(kSheetFont, kSheetFontSize);
    drawPaperShape();
    // The snapshot is taken after loading, so closing an untouched window asks nothing.
    m_printedAs = printedAs();
    return true;
}

QStringList PrintAll::printedAs() const {
    // An open cell edit is committed first, so a half-typed cell counts in the comparison.
    SS->finishEdit();
    return shownIn({SS, Text3, Text4[0], Text4[1], Text4[2], Text4[3], Chk1, Chk2, Chk3, Chk4, Chk5, Chk6});
}

void PrintAll::reject() {
    if (mayGiveUpTyping(printedAs() != m_printedAs, QStringLiteral("一覧表"), {}, QStringLiteral("印刷していない"),
                        QStringLiteral("閉じます"), this))
        QDialog::reject();
}

// The sheet from the hand-off list: cell (row j, column i) takes the list's cell (j, i), so the
// list's caption row and column 0 become the headings; one empty row and column follow. The
// sheet counts widths in units of 100 twips of the list; it keeps them in twips.
void PrintAll::fillSheet(const QString& fontName, double fontSize) {
    // Redraw is off while the sheet is emptied and rebuilt, then turned back on at the end.
    SS->setRedraw(false);
    SS->clear();
    SS->setRows(0);
    SS->setCols(0);
    SS->setCols(vsF->cols() + 1);
    SS->setRows(vsF->rows() + 1);
    SS->setFixedRows(1);
    SS->setFixedCols(1);
    for (int i = 0; i < SS->cols(); ++i) {
        // The added empty column gets the grid's default width.
        SS->setColWidth(i, i < vsF->cols() ? vsF->colWidth(i) : Grid::kDefaultColWidth);
        SS->setTextMatrix(0, i, vsF->textMatrix(0, i));
    }
    int j = 1;
    // The callback fills one row per call from the list and returns false to stop.
    SS->fillRows([&](QStringList& cells) {
        if (j > vsF->rows()) return false;
        for (int i = 0; i < vsF->cols(); ++i) cells[i] = vsF->textMatrix(j, i);
        ++j;
        return true;
    });
    // Kept so printing uses the same typeface as the sheet.
    m_font.name = fontName;
    m_font.size = fontSize;
    SS->setFont(m_font.qfont());
    SS->setRedraw(true);
    // Rebuilding can move rows and columns, so any earlier choice is dropped.
    clearSelection();
}

void PrintAll::drawPaperShape() {
    const int o = g_PrnPaper.Orientation;
    // Only 1 (portrait) and 2 (landscape) redraw the miniature; any other value leaves it as it
    // was.
    if (o != 1 && o != 2) return;
    const bool portrait = o == 1;
    // The miniature's sides are given in twips and converted to pixels; landscape swaps width and
    // height.
    ImF->setFixedSize((portrait ? 1515 : 1935) / Grid::kTwipsPerPixel, (portrait ? 1935 : 1515) / Grid::kTwipsPerPixel);
    Label1->setText(portrait ? QStringLiteral("用紙方向：縦") : QStringLiteral("用紙方向：横"));
}

// ---- selection and deletion --------------------------------------------------------------------

void PrintAll::clearSelection() {
    SS->selectionModel()->clear();  // nothing highlighted either
    // Zero means nothing chosen, as row 0 and column 0 are the headings.
    m_selCol = m_selRow = 0;
    Text1->setText(kUnselected);
    Text2->setText(kUnselected);
}

void PrintAll::SS_Click(int col, int row) {
    m_selCol = col;
    m_selRow = row;
    Text1->setText(puf_GetSpreadText(*SS, col, 0));
    Text2->setText(puf_GetSpreadText(*SS, 0, row));
}

// Deleting needs a chosen cell: the heading row and column are never deleted; the question
// names the row (its number and its cells) or the column (its number and heading). After a
// deletion nothing is chosen, so a second press cannot take the next row or column unseen.
namespace {
// A choice below 1 or past the last row or column gives an empty record, so the question's
// nothing-chosen message is used instead.
bool confirmDeletion(QWidget* owner, int chosen, int count, const QString& kind, const QString& name) {
    RecordQuestion q;
    q.question = QStringLiteral("削除された%1の復帰はできません。\r\n%1を削除しますか？").arg(kind);
    q.buttons = vbOKCancel | vbExclamation;
    q.goOn = vbOK;
    q.nothingShown = QStringLiteral("削除する%1が選択されていません。\r\n上の表で削除する%1をクリックして下さい。").arg(kind);
    return mayActOnShown(chosen < 1 || chosen >= count ? ShownRecord{} : ShownRecord::named(name), q, owner);
}
}  // namespace

void PrintAll::Command3_Click() {
    // A row in range is named by its number and its non-empty trimmed cells, joined by an
    // ideographic space.
    QString name = QStringLiteral("%1行目").arg(m_selRow);
    if (m_selRow >= 1 && m_selRow < SS->rows()) {
        QStringList cells;
        for (int c = 0; c < SS->cols(); ++c) cells << SS->textMatrix(m_selRow, c).trimmed();
        // Comparing equal to QString() removes the empty strings as well as null ones.
        cells.removeAll(QString());
        name = recordName({name, cells.join(u'　')});
    }
    if (!confirmDeletion(this, m_selRow, SS->rows(), QStringLiteral("行"), name)) return;
    SS->removeItem(m_selRow);
    // Marks the sheet as the clerk's own edit after the deletion.
    markTypedByClerk(SS);  // the clerk's own edit of the sheet
    clearSelection();
}

void PrintAll::Command4_Click() {
    // The heading is shown in 「」 only when the column has one.
    const QString heading = m_selCol >= 1 && m_selCol < SS->cols() ? SS->textMatrix(0, m_selCol) : QString();
    if (!confirmDeletion(this, m_selCol, SS->cols(), QStringLiteral("列"),
                         recordName({QStringLiteral("%1列目").arg(m_selCol), heading.isEmpty() ? QString() : u'「' + heading + u'」'})))
        return;
    SS->setRedraw(false);
    removeColumn(*SS, m_selCol);
    markTypedByClerk(SS);
    SS->setRedraw(true);
    clearSelection();
}

// ---- title and margins ------------------------------------------------------------------------

void PrintAll::Text3_LostFocus() {
    m_title = Text3->text().trimmed();
    g_ListPrnSet.Header = headerField(m_title);
}

// A margin stays within 0 to 100 mm; it is kept in twips.
void PrintAll::setMargin(int index, double mm) {
    // A typed 120 is stored as 100 mm and -3 as 0 mm.
    marginOf(index) = toInt32(puf_MmToTwip(std::clamp(mm, 0.0, 100.0)));
}

void PrintAll::Text4_Change(int index) {
    // Set while the bar is being moved from the box, so the bar's change does not write back into
    // the box.
    if (m_syncing) return;
    const double mm = Text4[index]->value().toDouble();
    m_syncing = true;
    // The bar shows whole millimetres in 0 to 100; the margin keeps the typed value, such as 12.5.
    VScroll1[index]->setValue(toInt32(std::clamp(mm, 0.0, 100.0)));
    m_syncing = false;
    setMargin(index, mm);
}

void PrintAll::VScroll1_Change(int index) {
    if (m_syncing) return;
    const int v = VScroll1[index]->value();
    m_syncing = true;
    // A bar move writes its whole-millimetre value into the box.
    Text4[index]->setText(QString::number(v));
    m_syncing = false;
    setMargin(index, v);
}

// A typed value outside 0 to 100 shows the margin it gives once the box is left.
void PrintAll::marginBoxDone(int index) {
    const double mm = Text4[index]->value().toDouble();
    // A typed -5 is shown as 0 once the box is left; values in range are left as typed.
    if (mm < 0 || mm > 100) {
        m_syncing = true;
        Text4[index]->setText(QString::number(std::clamp(mm, 0.0, 100.0)));
        m_syncing = false;
    }
}

// ---- printer and typeface --------------------------------------------------------------------

void PrintAll::Command1_Click() {
    // A cancelled printer dialog changes nothing. Otherwise the printer's settings become the
    // paper settings and the miniature is redrawn.
    if (!puf_PrinterDialog(comDiaFont)) return;
    puf_GetPrnSetting(g_PrnSave);
    g_PrnPaper = g_PrnSave;
    drawPaperShape();
}

// The sheet is rebuilt from the hand-off list in the chosen typeface and size: rows and columns
// deleted before come back, and so do cells edited before. A cancelled font dialog changes nothing.
void PrintAll::Command5_Click() {
    comDiaFont.Flags = cdlCFScreenFonts | cdlCFPrinterFonts | cdlCFEffects;  // 259
    comDiaFont.FontName = m_font.name;
    comDiaFont.FontSize = m_font.size;
    if (!comDiaFont.ShowFont()) return;
    // Yes gives up the sheet's edits: Enter keeps them.
    if (!mayActBeyond(QStringLiteral("表の表示を変更します。\r\n変更しない場合、印刷に変更点は反映されません。\r\n"
                                     "変更にはしばらく時間がかかります。\r\nいいえを選択した場合何もせずに終了します。"),
                      vbYesNo | vbInformation, this))
        return;
    bool ok = false;
    // A size that does not convert, or is zero or less, leaves the sheet as it is.
    const qint32 size = toInt32(comDiaFont.FontSize, &ok);
    if (!ok || size <= 0) return;
    // An empty typeface name keeps the current one.
    const QString name = comDiaFont.FontName.trimmed().isEmpty() ? m_font.name : comDiaFont.FontName;
    setCursor(Qt::WaitCursor);
    fillSheet(name, size);
    unsetCursor();
    SS->viewport()->update();
    m_printedAs = printedAs();  // the sheet as the list hands it, anew
}

// ---- printing ---------------------------------------------------------------------------------

TablePrintSettings PrintAll::printSettings(const QString& date) const {
    // Built from the global settings; every option flag that is nonzero turns its setting on.
    TablePrintSettings s;
    s.jobName = g_ListPrnSet.JobName;
    s.header = QStringLiteral("/fn\"ＭＳ 明朝\"/fz\"8\"/fb1/fi0/fu1/fk0/fs1") +
               QStringLiteral("/fn\"ＭＳ ゴシック\"/fz\"14\"/fb1/fi1/fu1/fk0/fs2") + g_ListPrnSet.Header +
               QStringLiteral("/l/r/f1/作成日 ") + headerLiteral(date) + QStringLiteral("/n");
    s.footer = QStringLiteral("/fn\"ＭＳ ゴシック\"/fz\"8\"/fb0/fi0/fu0/fk0/fs1") +
               QStringLiteral("/fn\"ＭＳ 明朝\"/fz\"10\"/fb1/fi0/fu1/fk0/fs2") + QStringLiteral("/l/r/f2/pページ/n");
    s.marginLeft = g_ListPrnSet.MarginLeft;
    s.marginRight = g_ListPrnSet.MarginRight;
    s.marginTop = g_ListPrnSet.MarginTop;
    s.marginBottom = g_ListPrnSet.MarginBottom;
    s.colHeaders = g_ListPrnSet.ColHeaders != 0;
    s.rowHeaders = g_ListPrnSet.RowHeaders != 0;
    s.shadows = g_ListPrnSet.Shadows != 0;
    s.useDataMax = g_ListPrnSet.UseDataMax != 0;
    s.border = g_ListPrnSet.Border != 0;
    s.color = g_ListPrnSet.Color != 0;
    s.gridLines = true;
    // Only when the box is checked is there an abort message; its presence alone decides whether
    // PrintBtn_Click shows progress.
    if (AbortDialogChk->isChecked()) s.abortMessage = QStringLiteral("印刷中です・・・・・");
    return s;
}

void PrintAll::PrintBtn_Click() {
    // The date is taken once, before the header is built.
    const QString date = headerDate(today());
    // Takes the title box as it stands, so a title still being typed reaches the header.
    Text3_LostFocus();
    g_ListPrnSet.ColHeaders = flagOf(Chk1);
    g_ListPrnSet.RowHeaders = flagOf(Chk2);
    g_ListPrnSet.Shadows = flagOf(Chk3);
    g_ListPrnSet.UseDataMax = flagOf(Chk4);
    g_ListPrnSet.Border = flagOf(Chk5);
    g_ListPrnSet.Color = flagOf(Chk6);
    g_ListPrnSet.Further = 0;
    g_ListPrnSet.PrintType = 0;

    const TablePrintSettings settings = printSettings(date);
    TablePrinter table(*SS, m_font, settings);
    // The snapshot is taken before printing, so closing after a print, even a cancelled one, asks
    // nothing.
    m_printedAs = printedAs();
    if (settings.abortMessage.isEmpty()) {
        table.print();
        return;
    }
    // The range 0 to 1 only shows the dialog at once; the callback sets the real total.
    QProgressDialog progress(settings.abortMessage, QStringLiteral("印刷の中止"), 0, 1, this);
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowTitle(appTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setValue(0);
    QApplication::processEvents();
    // Each report updates the bar, lets the window repaint and returns false once the cancel
    // button has been pressed.
    table.print([&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
}

// ---- registration -----------------------------------------------------------------------------

void registerPrintAll() {
    WindowEntry e;
    // Each call builds a new window that deletes itself on close; if Form_Load fails it is deleted
    // here and nullptr is returned.
    e.instance = []() -> QWidget* {
        auto* w = new PrintAll();
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (!w->Form_Load()) {
            delete w;
            return nullptr;
        }
        return w;
    };
    // The registry is told the window is never loaded, and unloading does nothing.
    e.isLoaded = [] { return false; };
    e.unload = [] {};
    registerWindow(QStringLiteral("PrintAll"), std::move(e));
}

}  // namespace tavro

/*
 * Implements the shared frame of the due lists and their date boxes. eraParts splits a date box's
 * era display, eraListDate and DueDateBox build on it, and EraListDates caches list texts per day.
 * DueList builds the period panel, grid and buttons, and hands the grid to ListedRows so rows
 * follow stored records. Its buttons sort the grid or hand it on: TEMP.DAT for the postcard and
 * label windows, Temp.vsg for the back side. Every hand-off first finishes open edits and re-reads
 * typed rows, and target windows open by registered name.
 */
#include "mail/duelist.h"

#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "shell/recordchanges.h"
#include "shell/windowregistry.h"

#include <QDate>
#include <QFocusEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro::mail {

namespace {

// The parts of a date box's era form "R 08/04/01": era letter, era year, month, day.
bool eraParts(qint32 v, QChar& letter, QString& rest) {
    // Zero, negatives and impossible days are refused before formatting: 20030231 splits into
    // 2003, 2 and 31, which QDate rejects.
    if (v <= 0 || !QDate(v / 10000, v / 100 % 100, v % 100).isValid()) return false;
    const QString shown = EraDateBox::display(v);
    const qsizetype blank = shown.indexOf(u' ');
    if (blank != 1) return false;  // no era for this date: the box shows it as yyyy/mm/dd
    letter = shown.at(0);
    // For "R 08/04/01" the letter is 'R' and the rest is "08/04/01".
    rest = shown.mid(2);
    return true;
}

}  // namespace

QString eraListDate(qint32 yyyymmdd, bool withDay) {
    QChar letter;
    QString rest;
    // Gives empty text for anything eraParts refuses, dates with no era form included.
    if (!eraParts(yyyymmdd, letter, rest)) return {};
    const QString text = letter + rest;  // "H15/03/01"
    // left(6) keeps the letter, era year and month, so "H15/03/01" becomes "H15/03".
    return withDay ? text : text.left(6);
}

QString EraListDates::operator()(qint32 yyyymmdd, bool withDay) {
    // Doubling frees the low bit for withDay, so both forms of one date are cached apart: 20030301
    // with the day is 40060603, without it 40060602. qint64 keeps the doubling from overflowing.
    const qint64 key = qint64(yyyymmdd) * 2 + (withDay ? 1 : 0);
    auto it = m_texts.constFind(key);
    // Refused dates are cached too, as the empty text eraListDate returns for them.
    if (it == m_texts.constEnd()) it = m_texts.insert(key, eraListDate(yyyymmdd, withDay));
    return *it;
}

// ---- date box ----

DueDateBox::DueDateBox(QWidget* parent, Form form) : EraDateBox(parent), m_form(form) {
    // Wide enough for the longest date it shows: the box never cuts its own text.
    widenToText(this, shownText(20261228));
}

QString DueDateBox::gregorianText(qint32 v) {
    // Only zero and negatives are blank; otherwise the number is zero-padded as given with no
    // calendar check, so 20260401 gives "2026 年 04 月 01 日".
    if (v <= 0) return {};
    return QStringLiteral("%1 年 %2 月 %3 日")
        .arg(v / 10000, 4, 10, QChar(u'0'))
        .arg(v / 100 % 100, 2, 10, QChar(u'0'))
        .arg(v % 100, 2, 10, QChar(u'0'));
}

QString DueDateBox::shownText(qint32 v) const { return m_form == Form::Era ? fullText(v) : gregorianText(v); }

QString DueDateBox::fullText(qint32 v) {
    QChar letter;
    QString rest;
    // A date with no era form shows as the base box shows it, so the era pattern is applied only
    // where an era exists.
    if (!eraParts(v, letter, rest)) return EraDateBox::display(v);
    return EraDateBox::display(v, QStringLiteral("ggg ee年mm月dd日"));
}

void DueDateBox::setValue(qint32 yyyymmdd) {
    EraDateBox::setValue(yyyymmdd);
    // The text comes from value(), the value the base stored, rather than from the argument.
    setText(shownText(value()));
}

void DueDateBox::focusOutEvent(QFocusEvent* e) {
    // Left, refused and said as every date box (another window to the front leaves the typing).
    EraDateBox::focusOutEvent(e);
    // The focus cue: the box's frame shows while it has the focus.
    setStyleSheet({});
}

void DueDateBox::focusInEvent(QFocusEvent* e) {
    // The highlight is set before the base handles focus-in and cleared after the base handles
    // focus-out, so the yellow shows only while the box holds the focus.
    setStyleSheet(QStringLiteral("background: rgb(255, 255, 192);"));
    EraDateBox::focusInEvent(e);
}

// ---- window ----

DueList::DueList(QWidget* parent, const QString& objectName, const QString& caption, RecordKind rowKind,
                 QList<int> ownerColumns)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    SSPanel1 = new QFrame(this);
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    auto* panel = new QHBoxLayout(SSPanel1);
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(i == 0 ? QStringLiteral("検査開始日") : QStringLiteral("検査終了日"), SSPanel1);
        Label1[i]->setAlignment(Qt::AlignCenter);
        Label1[i]->setFrameShape(QFrame::Box);
        Label1[i]->setStyleSheet(QStringLiteral("color: white; background: blue;"));
    }
    ImFDay = new DueDateBox(SSPanel1);
    ImTDay = new DueDateBox(SSPanel1);
    ImFDay->setObjectName(QStringLiteral("ImFDay"));
    ImTDay->setObjectName(QStringLiteral("ImTDay"));
    Command5 = new QPushButton(QStringLiteral("検索実行"), SSPanel1);
    // Enter in a period box searches the period; it is no default button, so Enter elsewhere (in
    // the list, over the rows the clerk ticked) never searches again.
    Command5->setAutoDefault(false);
    // Enter in either box calls click(), so the search runs through the same connection as a mouse
    // press.
    for (QLineEdit* day : {static_cast<QLineEdit*>(ImFDay), static_cast<QLineEdit*>(ImTDay)})
        connect(day, &QLineEdit::returnPressed, Command5, &QPushButton::click);
    for (int i = 0; i < 2; ++i) {
        auto* col = new QVBoxLayout;
        col->addWidget(Label1[i]);
        col->addWidget(i == 0 ? ImFDay : ImTDay);
        panel->addLayout(col);
    }
    panel->addWidget(Command5, 0, Qt::AlignBottom);
    panel->addStretch(1);

    FGrid = new tavro::Grid(this);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    setUpGridLook();
    // The rows listed as other windows store their records now, in place.
    ListedRows::Source source;
    source.kind = rowKind;
    // ListedRows re-reads rows through the subclass's rowsStoredNow. On failure the rows already
    // shown stay, and the clerk is told why.
    source.read = [this](const NamedKeys& named) { return rowsStoredNow(named); };
    source.failed = [this](const QString& description) {
        MsgBox(QStringLiteral("一覧の行を読み直せませんでした。一覧は前の表示のままです。\r\n") + description, vbExclamation, {},
               this);
    };
    source.ownerColumns = std::move(ownerColumns);
    // Column 0 is the tick column ListedRows watches, the same one initGrid makes Boolean.
    source.tickColumns = {0};
    source.dropped = [this](const QList<ListedRows::Dropped>& dropped) { sayDropped(dropped); };
    m_listed = new ListedRows(FGrid, this, std::move(source));
    lblNotice = new QLabel(this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setStyleSheet(QStringLiteral("color: red;"));
    lblNotice->setWordWrap(true);
    // The notice stays hidden until sayDropped has something to report, and initGrid hides it
    // again.
    lblNotice->hide();

    auto* top = new QVBoxLayout(this);
    top->addWidget(SSPanel1);
    top->addWidget(FGrid, 1);
    top->addWidget(lblNotice);
    m_buttons = new QHBoxLayout;
    top->addLayout(m_buttons);

    cmdSort2 = addButton(QStringLiteral("降順ｿｰﾄ"), false);
    cmdSort1 = addButton(QStringLiteral("昇順ｿｰﾄ"), false);
    Command3 = addButton(QStringLiteral("ハガキ印刷"), false);
    Command6 = addButton(QStringLiteral("ﾊｶﾞｷ裏面"), false);
    Command4 = addButton(QStringLiteral("ﾀｯｸｼｰﾙ印刷"), false);
    // The sixth button starts without a caption.
    Command8 = addButton(QString(), false);
    // 13470 × 9180 twips of client area.
    resize(898, 612);
}

// Must run after every button exists, Command2 included, which this constructor does not create;
// connecting through a null pointer connects nothing.
void DueList::connectButtons() {
    connect(cmdSort1, &QPushButton::clicked, this, [this] { cmdSort1_Click(); });
    connect(cmdSort2, &QPushButton::clicked, this, [this] { cmdSort2_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Both hand-offs read addresses through m_addressColumns as the concrete list has set it.
void DueList::ps_HagakiOut() { handAddressesTo(QStringLiteral("FHAGAKI"), true, m_addressColumns); }
void DueList::ps_TackOut() { handAddressesTo(QStringLiteral("FTACK"), false, m_addressColumns); }

QPushButton* DueList::addButton(const QString& caption, bool bold) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    b->setMinimumSize(89, 29);  // 1335 × 435 twips
    QFont f = b->font();
    f.setBold(bold);
    b->setFont(f);
    m_buttons->addWidget(b);
    return b;
}

void DueList::setUpGridLook() {
    FGrid->setEditable(true);
    FGrid->setAllowUserResizing(false);
    FGrid->setAlternatingRowColors(true);
    QPalette pal = FGrid->palette();
    pal.setColor(QPalette::AlternateBase, QColor(192, 255, 255));
    pal.setColor(QPalette::Highlight, QColor(0, 0, 255));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    FGrid->setPalette(pal);
    FGrid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: white; background: blue; border: 1px solid white; }"));
}

void DueList::initGrid(const QStringList& captions, const std::vector<int>& widths, int firstHidden,
                       const std::vector<int>& offColumns) {
    const int n = static_cast<int>(captions.size());
    // Each new grid drops what ListedRows tracked and any earlier notice, so work and messages
    // from a previous search never carry over.
    m_listed->forget();
    lblNotice->clear();
    lblNotice->hide();
    FGrid->clear();
    FGrid->setRows(1);
    FGrid->setCols(n);
    FGrid->setFixedRows(1);
    FGrid->setFixedCols(0);
    for (int c = 0; c < n; ++c) {
        FGrid->setTextMatrix(0, c, captions.at(c));
        // A missing or non-positive width falls back to Grid::kDefaultColWidth.
        if (c < static_cast<int>(widths.size()) && widths[static_cast<size_t>(c)] > 0)
            FGrid->setColWidth(c, widths[static_cast<size_t>(c)]);
        else
            FGrid->setColWidth(c, Grid::kDefaultColWidth);
        FGrid->setColDataType(c, c == 0 ? Grid::Boolean : Grid::Generic);
        FGrid->setColHidden(c, c >= firstHidden);
        // The check column always has the input method off, listed in offColumns or not.
        const bool off = c == 0 || std::find(offColumns.begin(), offColumns.end(), c) != offColumns.end();
        FGrid->setColImeMode(c, off ? tavro::ImeMode::Off : tavro::ImeMode::On);
    }
    // The postal code shows whole ("160-0023"), however narrow its design width.
    FGrid->widenColToText(m_addressColumns.postal, QStringLiteral("000-0000"));
}

int DueList::fillGrid(const QList<ListedRows::Row>& rows) {
    // Redraw is off while rows are added and back on after, so the grid paints once.
    FGrid->setRedraw(false);
    auto it = rows.begin();
    m_listed->fill([&](ListedRows::Row& row) {
        if (it == rows.end()) return false;
        row.key = it->key;
        row.shows = it->shows;
        row.owner = it->owner;
        // Only the cells both the grid row and the source row have are copied; extra source cells
        // are ignored.
        for (qsizetype c = 0; c < row.cells.size() && c < it->cells.size(); ++c) row.cells[c] = it->cells[c];
        ++it;
        return true;
    });
    FGrid->setRedraw(true);
    // Counts every data row without the caption row; after initGrid that equals the rows just
    // added.
    return FGrid->rows() - 1;
}

bool DueList::holdsWork() const {
    for (int r = 1; r < FGrid->rows(); ++r) {
        // An unticked row counts as work at once; a ticked row counts only if a cell past the
        // check column was typed.
        if (!rowChecked(r)) return true;
        for (int c = 1; c < FGrid->cols(); ++c)
            if (m_listed->typed(r, c)) return true;
    }
    return false;
}

void DueList::followTypedRows() {
    // The open edit is finished first, so text still in the cell editor counts as typed when
    // ListedRows follows it.
    FGrid->finishEdit();
    m_listed->followTyped();
}

bool DueList::mayGiveUpWork(const QString& doing) {
    FGrid->finishEdit();
    return mayGiveUpTyping(holdsWork(), windowTitle(), {}, {}, doing, this);
}

void DueList::sayDropped(const QList<ListedRows::Dropped>& dropped) {
    QStringList lines;
    // Earlier notices stay, and each report adds its lines under what is already shown.
    if (!lblNotice->text().isEmpty()) lines << lblNotice->text();
    for (const ListedRows::Dropped& d : dropped) {
        QStringList typed;
        for (const QString& t : d.typed) typed << QStringLiteral("「%1」").arg(t);
        const QString plate = d.row > 0 ? FGrid->textMatrix(d.row, m_plateColumn).trimmed() : QString();
        const QString owner = d.row > 0 ? FGrid->textMatrix(d.row, m_addressColumns.name).trimmed() : QString();
        // A row with no plate is named by its number: row 3 shows as "3行目".
        const QString car = plate.isEmpty() ? QStringLiteral("%1行目").arg(d.row) : plate;
        // A car whose owner was cleared has no one to name.
        QString line = owner.isEmpty() ? QStringLiteral("%1 の持ち主がいなくなりました。").arg(car)
                                       : QStringLiteral("%1 の持ち主が %2 に変わりました。").arg(car, owner);
        if (!typed.isEmpty()) line += QStringLiteral("入力した%1は取り消しました。").arg(typed.join(QString()));
        if (d.ticks) line += QStringLiteral("外した印刷の印は元に戻しました。");
        lines << line;
    }
    lblNotice->setText(lines.join(u'\n'));
    lblNotice->show();
}

int DueList::runSearch(const QString& failure, const std::function<int()>& search) {
    int added = 0;
    {
        // The busy cursor lasts to the end of the block, the failure message included.
        BusyCursor wait;
        try {
            added = search();
        } catch (const DbError& e) {
            added = -1;
            MsgBox(failure + QStringLiteral("\r\n") + e.description(), vbExclamation, {}, this);
        }
    }
    // A failed search, set to -1, and any negative count from search are both reported as 0.
    return std::max(added, 0);
}

bool DueList::rowChecked(int r) const { return FGrid->cellChecked(r, 0) == Grid::Checked; }

std::vector<handoff::AddressRecord> DueList::checkedAddresses(bool postcard, const AddressColumns& c) const {
    std::vector<handoff::AddressRecord> out;
    // A postcard's 様方 place stays empty: the customer's second name line is no household to
    // address the card through. Address line 2 goes on it: without it a card may not reach its
    // addressee.
    const handoff::AddresseeKind kind = postcard ? handoff::AddresseeKind::Postcard : handoff::AddresseeKind::Label;
    for (int r = 1; r < FGrid->rows(); ++r) {
        if (!rowChecked(r)) continue;
        handoff::AddressRecord rec = handoff::addresseeRecord(kind, FGrid->textMatrix(r, c.postal), FGrid->textMatrix(r, c.address1),
                                                              FGrid->textMatrix(r, c.address2), FGrid->textMatrix(r, c.samakata),
                                                              FGrid->textMatrix(r, c.name));
        // The customer and the car the card is for: the window it goes to follows them.
        rec.customer = qint32(m_listed->ownerOf(r));
        rec.vehicle = qint32(m_listed->recordOf(r, RecordKind::Vehicle));
        out.push_back(std::move(rec));
    }
    return out;
}

void DueList::handAddressesTo(const QString& window, bool postcard, const AddressColumns& cols) {
    // Typed rows are followed before the addresses are read, so a name typed for a car's former
    // owner is not handed on.
    followTypedRows();
    bool ok = false;
    {
        BusyCursor wait;
        ok = handoff::writeTempDatForPrinter(checkedAddresses(postcard, cols));
    }
    // The printer window opens only when TEMP.DAT was written.
    if (ok) openWindow(window);
}

void DueList::handGridToBackSide() {
    // A grid holding only the caption row hands nothing on.
    if (FGrid->rows() < 2) return;
    followTypedRows();
    if (!FGrid->saveGrid(appFile(QString::fromLatin1(files::TempVsg)))) {
        MsgBox(QString::fromLatin1(files::TempVsg) + QStringLiteral(" を書き込めませんでした。\r\n") + FGrid->errorString(),
               vbCritical, {}, this);
        return;
    }
    openWindow(QStringLiteral("frmPrnHAGAKI裏"));
}

void DueList::openWindow(const QString& name) {
    const WindowEntry* e = findWindow(name);
    // An unknown name, an entry without a factory, or a factory that returns null opens nothing.
    if (!e || !e->instance) return;
    QWidget* w = e->instance();
    if (!w) return;
    if (m_modalChildren) {
        showModal(w, this);
        return;
    }
    // Shown beside the list: parented to it, so that it stays usable over the list.
    if (!w->parentWidget()) w->setParent(this, w->windowFlags() | Qt::Window);
    w->show();
    w->raise();
    w->activateWindow();
}

void DueList::sortRows(bool ascending) {
    const int last = FGrid->rows() - 1;
    // With no data rows there is nothing to sort.
    if (last < 1) return;
    const tavro::Grid::Block block = FGrid->selectedBlock();
    const int c1 = std::max(0, block.left);
    // The selected block picks the sort columns. c1 is at least 0 and c2 at least c1, so an empty
    // or reversed selection sorts by one column.
    const int c2 = std::max(c1, block.right);
    // The grid is hidden while rows move so it does not repaint mid-sort, and the focus returns to
    // it afterwards.
    FGrid->setVisible(false);
    // Rows 1 to the last, by the selected columns; the current cell stays on its row's record, so
    // what the user types next goes into the row they were on.
    FGrid->sortRows(1, last, c1, c2, ascending);
    FGrid->setVisible(true);
    FGrid->setFocus();
}

}  // namespace tavro::mail

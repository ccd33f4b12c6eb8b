#include "slips/ledgerwindows.h"

#include "common/entrywidgets.h"
#include "common/vbvalue.h"
#include "customers/kokyaku.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/msgbox.h"
#include "platform/numbertext.h"
#include "reports/reportoutput.h"
#include "shell/screenlook.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/windowregistry.h"
#include "slips/slipstore.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using tavro::slips::Ledger;
using tavro::slips::LedgerKind;
using tavro::slips::LedgerLine;

namespace {

// The widest amount a column is sized for; a larger one is drawn in a smaller type (Cell).
const QString kUsualWidestAmount = QStringLiteral("-9,999,999,999");

QString dateText(qint32 yyyymmdd) {
    const int year = yyyymmdd / 10000;
    if (year == 0) return {};
    return tavro::formatNumber(year, QStringLiteral("####")) + u'/' +
           tavro::formatNumber(yyyymmdd / 100 % 100, QStringLiteral("00")) + u'/' +
           tavro::formatNumber(yyyymmdd % 100, QStringLiteral("00"));
}

const QColor kBorder(0xa0, 0xa0, 0xa0);
const QColor kCaptionPaper(0xd8, 0xd8, 0xd8);

// The paper of a cell and its thin grey border.
void drawPaper(QPainter& p, const QRect& r, const QColor& paper) {
    p.fillRect(r, kBorder);
    p.fillRect(r.adjusted(1, 1, -1, -1), paper);
}

// A balance of the window (請求繰越額, the total below, the sample of unissued paper): a coloured
// cell as the lines' table draws its cells, as wide as the window sets it and one line of its type
// high whatever its value, which is fitted into that room (a value set does not lay the window out
// again) and can be read whole in the tip when it is not shown as it is.
class Cell : public QLabel {
public:
    Cell(const QColor& paper, QWidget* parent) : QLabel(parent), m_paper(paper) {
        setContentsMargins(1, 1, 1, 1);
        updateGeometry();
    }
    QSize sizeHint() const override { return oneLine(); }
    QSize minimumSizeHint() const override { return oneLine(); }

private:
    QSize oneLine() const {
        const QMargins m = contentsMargins();
        return {minimumWidth(), fontMetrics().height() + 2 * margin() + m.top() + m.bottom()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        drawPaper(p, rect(), m_paper);
        p.setPen(palette().color(QPalette::WindowText));
        const tavro::FittedText fitted = tavro::fitText(font(), text(), contentsRect().size());
        const QString tip = fitted.asIs ? QString() : text();
        if (toolTip() != tip) setToolTip(tip);
        tavro::drawFittedText(p, contentsRect(), alignment(), fitted);
    }

private:
    QColor m_paper;
};

}  // namespace

// The captions and the lines of a ledger, drawn as one: each column as wide as the longest value
// it is sized for, each row one line of its type high; more room than that is shared out evenly.
class LedgerTable : public QWidget {
public:
    static constexpr int Columns = 9;

    LedgerTable(const QStringList& captions, const QStringList& longest, const QList<int>& least, int lines, QWidget* parent)
        : QWidget(parent), m_captions(captions), m_lines(lines) {
        m_bold = font();
        m_bold.setBold(true);
        const QFontMetrics plain(font()), bold(m_bold);
        // Room beside the text as widenToText leaves it for a box's longest text.
        constexpr int kFrameAndMargins = 12;
        for (int c = 0; c < Columns; ++c) {
            const QFontMetrics& m = c >= kFirstBold ? bold : plain;
            m_widths << std::max({least.value(c), m.horizontalAdvance(longest.value(c)) + kFrameAndMargins,
                                  plain.horizontalAdvance(captions.value(c)) + kFrameAndMargins});
        }
        m_rowHeight = std::max(plain.height(), bold.height()) + 2;

        for (int c = 0; c < Columns; ++c)
            for (int i = 0; i < lines; ++i) m_cells.push_back(std::make_unique<LedgerCell>(this, c, i));
        m_fits.resize(m_cells.size());
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        layOut();
    }

    LedgerCell* cell(int column, int line) const { return m_cells[size_t(column * m_lines + line)].get(); }
    QFont fontOf(int column) const { return column >= kFirstBold ? m_bold : font(); }
    // Row 0 holds the captions, row 1 the first line.
    QRect cellRect(int column, int row) const {
        return QRect(m_x[column], m_y[row], m_x[column + 1] - m_x[column], m_y[row + 1] - m_y[row]);
    }

    QSize sizeHint() const override {
        int w = 0;
        for (int c : m_widths) w += c;
        return {w, m_rowHeight * (m_lines + 1)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // A cell's value or look changed: it is drawn again (fitted again when its value changed).
    void changed(const LedgerCell* c, bool refit) {
        if (refit) m_fits[index(c)].reset();
        update(cellRect(c->m_column, c->m_line + 1));
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        layOut();
        for (auto& f : m_fits) f.reset();
    }

    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        const QColor text = palette().color(QPalette::WindowText);
        for (int c = 0; c < Columns; ++c) {
            const QRect r = cellRect(c, 0);
            if (!e->rect().intersects(r)) continue;
            drawPaper(p, r, kCaptionPaper);
            p.setPen(text);
            const QRect room = r.adjusted(1, 1, -1, -1);
            if (!tavro::drawKeptText(p, room, Qt::AlignCenter, m_captions.value(c)))
                tavro::drawFittedText(p, room, Qt::AlignCenter, tavro::fitText(font(), m_captions.value(c), room.size()));
        }
        // The numbers shown as they are are set in one run of glyphs for each type and ink.
        std::vector<std::pair<std::pair<bool, QRgb>, tavro::NumberRun>> numbers;
        auto runFor = [&](bool bold, const QColor& ink) -> tavro::NumberRun& {
            const std::pair<bool, QRgb> key(bold, ink.rgba());
            for (auto& run : numbers)
                if (run.first == key) return run.second;
            return numbers.emplace_back(key, tavro::NumberRun(bold ? m_bold : font(), ink)).second;
        };
        for (const auto& cell : m_cells) {
            const QRect r = cellRect(cell->m_column, cell->m_line + 1);
            if (!e->rect().intersects(r)) continue;
            drawPaper(p, r, cell->m_paper);
            if (cell->m_text.isEmpty()) continue;
            const QColor ink = cell->m_ink.isValid() ? cell->m_ink : text;
            const QRect room = r.adjusted(1, 1, -1, -1);
            const tavro::FittedText& fitted = fittedIn(*cell, room.size());
            if (fitted.asIs && runFor(cell->m_column >= kFirstBold, ink).add(this, room, cell->m_alignment, cell->m_text)) continue;
            p.setPen(ink);
            if (!fitted.asIs) {
                tavro::drawFittedText(p, room, cell->m_alignment, fitted);
                continue;
            }
            p.setFont(fitted.font);
            if (!tavro::drawKeptText(p, room, cell->m_alignment, cell->m_text))
                p.drawText(room, int(cell->m_alignment) | Qt::TextSingleLine, cell->m_text);
        }
        for (const auto& run : numbers) run.second.draw(p);
    }

    bool event(QEvent* e) override {
        if (e->type() != QEvent::ToolTip) return QWidget::event(e);
        // The columns are sized for amounts into the billions; a larger one is fitted, and can
        // be read whole in the tip when it is not shown as it is.
        const auto* help = static_cast<QHelpEvent*>(e);
        for (const auto& cell : m_cells) {
            const QRect r = cellRect(cell->m_column, cell->m_line + 1);
            if (!r.contains(help->pos())) continue;
            if (!cell->m_text.isEmpty() && !fittedIn(*cell, r.adjusted(1, 1, -1, -1).size()).asIs) {
                QToolTip::showText(help->globalPos(), cell->m_text, this, r);
                e->accept();
                return true;
            }
            break;
        }
        QToolTip::hideText();
        e->ignore();
        return true;
    }

private:
    static constexpr int kFirstBold = 7;  // the totals and the balances stand out in bold

    size_t index(const LedgerCell* c) const { return size_t(c->m_column * m_lines + c->m_line); }
    // A cell's value as it is drawn in its room, worked out when it is first drawn there: a
    // number (a date, a slip number, an amount) that fits is set from its font's glyphs
    // (drawNumber); any other value is fitted (fitText).
    const tavro::FittedText& fittedIn(const LedgerCell& c, QSize room) {
        std::optional<tavro::FittedText>& f = m_fits[index(&c)];
        if (f) return *f;
        const QFont font = fontOf(c.m_column);
        const qreal number = tavro::numberWidth(font, c.m_text);
        if (number >= 0 && number <= room.width()) f = tavro::FittedText{font, {c.m_text}, true, true};
        else f = tavro::fitText(font, c.m_text, room);
        return *f;
    }
    void layOut() {
        const QSize least = sizeHint();
        const int rows = m_lines + 1;
        const int extraW = std::max(0, width() - least.width()), extraH = std::max(0, height() - least.height());
        m_x = {0};
        for (int c = 0; c < Columns; ++c) m_x << m_x.back() + m_widths[c] + extraW * (c + 1) / Columns - extraW * c / Columns;
        m_y = {0};
        for (int r = 0; r < rows; ++r) m_y << m_y.back() + m_rowHeight + extraH * (r + 1) / rows - extraH * r / rows;
    }

    QStringList m_captions;
    int m_lines;
    QFont m_bold;
    QList<int> m_widths;
    int m_rowHeight = 0;
    QList<int> m_x, m_y;
    std::vector<std::unique_ptr<LedgerCell>> m_cells;  // column by column
    std::vector<std::optional<tavro::FittedText>> m_fits;
};

void LedgerCell::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    m_table->changed(this, true);
}

void LedgerCell::setAlignment(Qt::Alignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    m_table->changed(this, false);
}

void LedgerCell::paint(const QColor& paper, const QColor& ink) {
    if (paper == m_paper && ink == m_ink) return;
    m_paper = paper;
    m_ink = ink;
    m_table->changed(this, false);
}

QRect LedgerCell::rect() const { return m_table->cellRect(m_column, m_line + 1); }
QFont LedgerCell::font() const { return m_table->fontOf(m_column); }
QPixmap LedgerCell::grab() const { return m_table->grab(rect()); }

QString LedgerCell::objectName() const {
    static const char* const names[] = {"Ddate", "Dno", "Toroku", "Kotin", "Buhin", "Syohi", "Zei", "Kei", "Zan"};
    return QStringLiteral("%1_%2").arg(QLatin1String(names[m_column])).arg(m_line);
}

LedgerWindow::LedgerWindow(const QString& name, const QString& caption, LedgerKind kind, const QString& bottomCaption)
    : m_kind(kind) {
    setObjectName(name);
    setWindowTitle(caption);

    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("顧客名"), this));
    Kokyaku = new QLabel(this);
    Kokyaku->setObjectName(QStringLiteral("Kokyaku"));
    Kokyaku->setMinimumWidth(260);
    Kokyaku->setFrameShape(QFrame::Panel);
    Kokyaku->setFrameShadow(QFrame::Sunken);
    head->addWidget(Kokyaku, 1);
    Code = new QLabel(this);
    Code->setObjectName(QStringLiteral("Code"));
    Code->hide();
    Command3 = new QPushButton(QStringLiteral("検索"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    head->addWidget(Command3);
    head->addStretch();
    auto* kurikosiCaption = new QLabel(QStringLiteral("請求繰越額"), this);
    head->addWidget(kurikosiCaption);
    QFont big = font();  // the balances stand out in bold
    big.setBold(true);
    Kurikosi = new Cell(QColor(0xc0, 0xff, 0xc0), this);
    Kurikosi->setObjectName(QStringLiteral("Kurikosi"));
    Kurikosi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Kurikosi->setFont(big);
    Kurikosi->setMinimumWidth(160);
    tavro::widenToText(Kurikosi, kUsualWidestAmount);
    head->addWidget(Kurikosi);
    outer->addLayout(head);

    auto* body = new QHBoxLayout;
    const QStringList captions = {QStringLiteral("日付"),   QStringLiteral("見積No"),   QStringLiteral("登録番号"),
                                  QStringLiteral("工賃額"), QStringLiteral("部品額"),   QStringLiteral("諸費用額"),
                                  QStringLiteral("消費税額"), QStringLiteral("合　計"), QStringLiteral("請求残額")};
    // The longest text of each column: a column never cuts a date, a slip number or an amount,
    // the largest its field holds included.
    const QString amount = kUsualWidestAmount;
    const QStringList longest = {QStringLiteral("0000/00/00"), QString::number(tavro::slips::kMaxSlipNumber),
                                 QStringLiteral("品川500あ1234"), amount, amount, amount, amount, amount, amount};
    auto* table = new LedgerTable(captions, longest, {90, 90, 150, 90, 90, 90, 90, 90, 90}, Lines, this);
    table->setObjectName(QStringLiteral("LineTable"));
    LineTable = table;
    std::array<std::array<LedgerCell*, Lines>*, 9> columns = {&Ddate, &Dno, &Toroku, &Kotin, &Buhin, &Syohi, &Zei, &Kei, &Zan};
    for (int c = 0; c < 9; ++c)
        for (int i = 0; i < Lines; ++i) {
            LedgerCell* l = table->cell(c, i);
            l->setAlignment((c == 0 || c == 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            (*columns[c])[i] = l;
        }
    body->addWidget(LineTable, 1);
    Vs = new QScrollBar(Qt::Vertical, this);
    Vs->setObjectName(QStringLiteral("Vs"));
    Vs->setSingleStep(10);
    Vs->setPageStep(10);
    Vs->setRange(0, 0);
    body->addWidget(Vs);
    outer->addLayout(body, 1);

    auto* foot = new QHBoxLayout;
    Label1 = new Cell(Qt::yellow, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFixedSize(24, 16);
    Label2 = new QLabel(QStringLiteral("請求未発行"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    {
        QFont bold = Label2->font();
        bold.setBold(true);
        Label2->setFont(bold);
        QPalette red = Label2->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        Label2->setPalette(red);
    }
    foot->addWidget(Label1);
    foot->addWidget(Label2);
    foot->addStretch();
    PrnBtn = new QPushButton(QStringLiteral("印刷"), this);
    PrnBtn->setObjectName(QStringLiteral("PrnBtn"));
    Command4 = new QPushButton(QStringLiteral("合計請求印刷"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command2 = new QPushButton(QStringLiteral("表示"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("戻る"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    for (auto* b : {PrnBtn, Command4, Command2, Command1}) {
        b->setAutoDefault(false);
        foot->addWidget(b);
    }
    foot->addSpacing(20);
    foot->addWidget(new QLabel(bottomCaption, this));
    Zankin = new Cell(QColor(0xc0, 0xff, 0xff), this);
    Zankin->setObjectName(QStringLiteral("Zankin"));
    Zankin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Zankin->setFont(big);
    Zankin->setMinimumWidth(160);
    tavro::widenToText(Zankin, kUsualWidestAmount);
    foot->addWidget(Zankin);
    outer->addLayout(foot);

    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(PrnBtn, &QPushButton::clicked, this, [this] { PrnBtn_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Vs, &QScrollBar::valueChanged, this, [this] { redisplay(); });
    tavro::listenToChanges(this, [this](const tavro::RecordChanges& changes) { followStored(changes); });

    if (m_kind == LedgerKind::AllSlips) {
        for (QWidget* w : {static_cast<QWidget*>(PrnBtn), static_cast<QWidget*>(Command4), static_cast<QWidget*>(Command3),
                           static_cast<QWidget*>(Command2), static_cast<QWidget*>(Kurikosi), static_cast<QWidget*>(kurikosiCaption)})
            w->hide();
    } else if (m_kind == LedgerKind::BalanceBySlip) {
        Command3->hide();
        Command2->hide();
    }
    clearLines();
}

void LedgerWindow::clearLines() {
    for (int i = 0; i < Lines; ++i)
        for (LedgerCell* l : {Ddate[i], Dno[i], Toroku[i], Kotin[i], Buhin[i], Syohi[i], Zei[i], Kei[i], Zan[i]}) {
            l->clear();
            l->paint(Qt::white);
        }
}

void LedgerWindow::setPrintable(bool on) {
    PrnBtn->setEnabled(on);
    Command4->setEnabled(on);
}

void LedgerWindow::openForCurrentCustomer() {
    // A customer another window deleted is not opened: that is said, and nothing is shown.
    if (tavro::customers::saysDeleted(g_KokyakuCode, this)) return;
    Code->setText(QString::number(g_KokyakuCode));
    Kokyaku->setText(g_Kokyaku.顧客名);
    tavro::BusyCursor wait;
    rebuild();
}

bool LedgerWindow::rebuild(Rebuild how) {
    if (Code->text().isEmpty()) return false;
    const qint32 code = Code->text().toInt();
    const bool followed = how == Rebuild::Followed;
    Ledger read;
    try {
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        read = followed ? tavro::slips::readLedger(*g_DB, code, m_kind) : tavro::slips::rebuildLedger(*g_DB, code, m_kind);
    } catch (const tavro::DbError& e) {
        // Read again for another window's store, the ledger shown stays: the clerk's own 表示 or
        // print says what it could not read.
        if (followed) return false;
        m_ledger = Ledger{};
        clearLines();
        Kurikosi->clear();
        Zankin->clear();
        Vs->setRange(0, 0);
        tavro::MsgBox(QStringLiteral("請求残額を表示できませんでした。\r\n") + e.description(), tavro::vbExclamation, {}, this);
        return false;
    }
    showLedger(std::move(read), how);
    return true;
}

void LedgerWindow::showLedger(Ledger ledger, Rebuild how) {
    m_ledger = std::move(ledger);
    const QString total = QStringLiteral("##,###,##0");
    Kurikosi->setText(tavro::formatNumber(m_ledger.opening, total));
    Zankin->setText(tavro::formatNumber(m_ledger.closing(), total));
    const int n = static_cast<int>(m_ledger.lines.size());
    {
        // A ledger shown afresh opens on its last lines; one printed or followed stays where the
        // clerk scrolled it.
        const QSignalBlocker block(Vs);
        const int at = how == Rebuild::Afresh ? (n > Lines ? n - 10 : 0) : Vs->value();
        Vs->setRange(0, std::max(n - 1, 0));
        Vs->setValue(std::clamp(at, 0, std::max(n - 1, 0)));
    }
    redisplay();
    setPrintable(true);
}

void LedgerWindow::followStored(const tavro::RecordChanges& changes) {
    if (Code->text().isEmpty()) return;
    const qint32 code = Code->text().toInt();
    if (const auto c = changes.last(tavro::RecordKind::Customer, code); c && c->what == tavro::RecordChange::Deleted) {
        dropDeleted(code);
        return;
    }
    // The customer's name follows whatever is shown: the enquiry cleared by its print still names
    // the customer its 表示 brings back.
    if (changes.names(tavro::RecordKind::Customer, code)) showStoredName();
    // No lines shown (the enquiry cleared by its print): no lines to follow.
    if (!PrnBtn->isEnabled()) return;
    if (m_ledger.customer != code) {
        // The ledger of this customer could not be read when it was shown: it is read whole.
        if (changes.touchesCustomer(tavro::RecordKind::Slip, code) || changes.touchesCustomer(tavro::RecordKind::Payment, code) ||
            changes.names(tavro::RecordKind::Customer, code))
            rebuild(Rebuild::Followed);
        return;
    }
    std::optional<Ledger> followed;
    try {
        if (!g_DB) return;
        followed = tavro::slips::followLedger(*g_DB, m_ledger, m_kind, changes);
    } catch (const tavro::DbError&) {
        return;  // the ledger shown stays: the clerk's own 表示 or print says what it cannot read
    }
    if (followed) showLedger(std::move(*followed), Rebuild::Followed);
}

void LedgerWindow::dropDeleted(qint32 code) {
    // The customer is no longer shown, printed or read again: the window says why in its place.
    m_ledger = Ledger{};
    Code->clear();
    Kokyaku->setText(tavro::goneText(tavro::RecordKind::Customer, code));
    clearLines();
    Kurikosi->clear();
    Zankin->clear();
    {
        const QSignalBlocker block(Vs);
        Vs->setRange(0, 0);
    }
    setPrintable(false);
}

void LedgerWindow::showStoredName() {
    if (Code->text().isEmpty() || !g_DB) return;
    try {
        const QVariant name = g_DB->scalar(QStringLiteral("SELECT COALESCE(顧客名, '') FROM 顧客マスター WHERE 顧客コード = ?"),
                                           {Code->text().toLongLong()});
        if (name.isValid()) Kokyaku->setText(name.toString());
    } catch (const tavro::DbError&) {
        // The name shown stays: the rebuild that follows says what it cannot read.
    }
}

void LedgerWindow::redisplay() {
    const QString amount = QStringLiteral("#,###,###");
    for (int i = 0; i < Lines; ++i) {
        const qsizetype k = Vs->value() + i;
        if (k >= m_ledger.lines.size()) {
            for (LedgerCell* l : {Ddate[i], Dno[i], Toroku[i], Kotin[i], Buhin[i], Syohi[i], Zei[i], Kei[i], Zan[i]}) {
                l->clear();
                l->paint(Qt::white);
            }
            continue;
        }
        const LedgerLine& l = m_ledger.lines[k];
        const QColor back = l.unissued() ? QColor(Qt::yellow) : QColor(Qt::white);
        for (LedgerCell* cell : {Ddate[i], Toroku[i], Kotin[i], Buhin[i], Syohi[i], Zei[i], Zan[i]}) cell->paint(back);
        Ddate[i]->setText(dateText(l.date));
        if (l.payment) {
            const QStringList& methods = tavro::slips::paymentMethods();
            Dno[i]->setText(l.method >= 0 && l.method < methods.size() ? methods[l.method] : QString());
            Dno[i]->setAlignment(Qt::AlignCenter);
            Dno[i]->paint(back, Qt::blue);
            Kei[i]->setText(tavro::formatNumber(l.amount, amount));
            Kei[i]->paint(back, Qt::red);
            for (LedgerCell* cell : {Kotin[i], Buhin[i], Syohi[i], Zei[i]}) cell->clear();
        } else {
            Dno[i]->setText(tavro::formatNumber(static_cast<qint64>(l.slipNo), QStringLiteral("######")));
            Dno[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Dno[i]->paint(back);
            Kotin[i]->setText(tavro::formatStoredNumber(l.labour, amount));
            Buhin[i]->setText(tavro::formatStoredNumber(l.parts, amount));
            Syohi[i]->setText(tavro::formatStoredNumber(l.fees, amount));
            Zei[i]->setText(tavro::formatStoredNumber(l.tax, amount));
            Kei[i]->setText(tavro::formatNumber(l.amount, amount));
            Kei[i]->paint(back);
        }
        Zan[i]->setText(tavro::formatNumber(l.balance, QStringLiteral("#,###,##0")));
        Toroku[i]->setText(l.plate);
    }
}

void LedgerWindow::Command2_Click() {
    if (Code->text().isEmpty()) return;
    tavro::BusyCursor wait;
    showStoredName();
    rebuild();
}

void LedgerWindow::Command3_Click() {
    const tavro::WindowEntry* e = tavro::findWindow(QStringLiteral("KokyakuWindow"));
    if (!e || !e->instance) return;
    g_PickCode = 0;
    if (QWidget* picker = e->instance()) tavro::showModal(picker, this);
    if (g_PickCode <= 0) return;
    try {
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        tavro::Recordset rs = g_DB->query(QStringLiteral("SELECT 顧客コード, 顧客名 FROM 顧客マスター WHERE 顧客コード = ?"), {g_PickCode});
        if (rs.eof()) {
            tavro::customers::saysDeleted(g_PickCode, this);
            return;
        }
        Code->setText(QString::number(rs[QStringLiteral("顧客コード")].toLongLong()));
        Kokyaku->setText(rs[QStringLiteral("顧客名")].toString());
    } catch (const tavro::DbError& e) {
        tavro::MsgBox(QStringLiteral("顧客を読み込めませんでした。\r\n") + e.description(), tavro::vbExclamation, {}, this);
        return;
    }
    Command2_Click();
}

bool LedgerWindow::print(const QString& file) {
    // The work table may hold another window's customer by now: rebuild it for this one first,
    // the display left as the clerk scrolled it.
    {
        tavro::BusyCursor wait;
        if (!rebuild(Rebuild::ForPrint)) return false;
    }
    // The customer is the document, with the work table's lines: a customer whose balance is only
    // the opening balance (no lines) still gets a statement.
    const tavro::reports::ReportJob job{
        file, tavro::reports::Selection(QStringLiteral("顧客マスター.顧客コード"), QStringLiteral("="), m_ledger.customer)};
    const tavro::reports::ReportResult r = tavro::reports::runReport(job, tavro::reports::Output::Printer, {}, this);
    if (!r.ok && !r.cancelled) {
        tavro::MsgBox(QStringLiteral("印刷できませんでした。\r\n") + r.error, tavro::vbExclamation, {}, this);
        return false;
    }
    return r.ok;
}

void LedgerWindow::PrnBtn_Click() {
    if (!print(QStringLiteral("SeikyuZan.rpt")) || !m_printClears) return;
    clearLines();
    setPrintable(false);
    Command3->setFocus();
}

void LedgerWindow::Command4_Click() { print(QStringLiteral("goukeisei.rpt")); }

void LedgerWindow::Command1_Click() {
    hide();
    unloadSelf();
}

void LedgerWindow::done(int r) {
    QDialog::done(r);
    unloadSelf();
}

Toiawase::Toiawase()
    : LedgerWindow(QStringLiteral("Toiawase"), QStringLiteral("請求残額の問合せ"), LedgerKind::Balance, QStringLiteral("請求残額")) {
    m_printClears = true;
    setPrintable(false);
    if (g_KokyakuActive == 1) openForCurrentCustomer();
}

void Toiawase::unloadSelf() { tavro::unload<Toiawase>(); }

frm一覧請求::frm一覧請求()
    : LedgerWindow(QStringLiteral("frm一覧請求"), QStringLiteral("請求残額確認"), LedgerKind::BalanceBySlip,
                   QStringLiteral("請求残合計額")) {
    openForCurrentCustomer();
}

void frm一覧請求::unloadSelf() { tavro::unload<frm一覧請求>(); }

frm一覧::frm一覧()
    : LedgerWindow(QStringLiteral("frm一覧"), QStringLiteral("見積作成一覧参照"), LedgerKind::AllSlips, QStringLiteral("見積合計額")) {
    openForCurrentCustomer();
}

void frm一覧::unloadSelf() { tavro::unload<frm一覧>(); }

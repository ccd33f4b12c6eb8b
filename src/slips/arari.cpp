/*
 * Lists the invoices of slip class 2 between two yyyymmdd dates for a gross-profit check. Command1
 * reads them whole into a list before the grid is replaced. Each row shows the stored amounts with
 * sales, cost and profit worked out. The clerk edits the three cost columns and the sales column,
 * and afterEdit sends each edit to recompute. recompute checks the typed text, brings back the
 * cell's earlier text on refusal, and redoes the row and the totals. Command4 stores the costs,
 * PrnBtn prints the same period, and Command2 closes. m_shownCosts holds the grid as last shown or
 * stored, and mayGiveUpTypingTo compares against it to tell whether there is typing not yet
 * stored.
 */
#include "slips/arari.h"

#include "common/fieldrange.h"
#include "common/vbvalue.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "platform/typedboxes.h"
#include "reports/reportoutput.h"
#include "slips/money.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/screenlook.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>
#include <optional>

namespace {

// The format for amounts in the grid. The totals under it use "#,###,##0".
const QString kAmount = QStringLiteral("###,###,###");
const QString kHead = QStringLiteral("請求合計マスター");

// The amount a cell shows, read as every typed number is read (typedGroupedNumber: separators
// and full-width digits), an empty cell 0 (whole yen, halves to even). A text that is not one
// number, or an amount beyond the amount type, is refused where it is typed.
qint64 cellValue(const QString& text) {
    return tavro::typedGroupedNumber(text).whole ? tavro::amountFromText(tavro::typedGroupedNumberText(text)) : 0;
}

// A sum of amounts, or nothing when it lies beyond the amount type.
std::optional<qint64> checkedSum(std::initializer_list<qint64> amounts) {
    // The sum is built in __int128 so that adding qint64 amounts cannot wrap before the range
    // check. For example, {5000, -3300} gives 1700.
    __int128 sum = 0;
    for (const qint64 a : amounts) sum += a;
    if (sum > tavro::money::kMaxAmount || sum < -tavro::money::kMaxAmount) return std::nullopt;
    return qint64(sum);
}

// A null or missing stored amount counts as 0 in the sums.
qint64 amountOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toLongLong() : 0; }

}  // namespace

frm粗利計算::frm粗利計算() {
    setObjectName(QStringLiteral("frm粗利計算"));
    setWindowTitle(QStringLiteral("粗利計算"));
    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("抽出期間開始日"), this));
    SDate = new tavro::EraDateBox(this);
    SDate->setObjectName(QStringLiteral("SDate"));
    head->addWidget(SDate);
    head->addWidget(new QLabel(QStringLiteral("抽出期間終了日"), this));
    EDate = new tavro::EraDateBox(this);
    EDate->setObjectName(QStringLiteral("EDate"));
    head->addWidget(EDate);
    head->addStretch();
    Command1 = new QPushButton(QStringLiteral("表示"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command4 = new QPushButton(QStringLiteral("登録"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    PrnBtn = new QPushButton(QStringLiteral("印刷"), this);
    PrnBtn->setObjectName(QStringLiteral("PrnBtn"));
    Command2 = new QPushButton(QStringLiteral("戻る"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // autoDefault is off so that Enter typed in the grid or a date box does not press one of these
    // buttons.
    for (auto* b : {Command1, Command4, PrnBtn, Command2}) {
        b->setAutoDefault(false);
        head->addWidget(b);
    }
    outer->addLayout(head);

    vsFGrid = new tavro::Grid(this);
    vsFGrid->setObjectName(QStringLiteral("vsFGrid"));
    vsFGrid->setEditable(true);
    outer->addWidget(vsFGrid, 1);

    auto* totals = new QGroupBox(QStringLiteral("合計"), this);
    auto* tl = new QGridLayout(totals);
    const QStringList captions = {QStringLiteral("請求合計"), QStringLiteral("請求原価"), QStringLiteral("粗利合計")};
    QLabel** labels[] = {&KokyakuGoKei, &JitenGoKei, &SoriekiGoKei};
    const char* names[] = {"KokyakuGoKei", "JitenGoKei", "SoriekiGoKei"};
    for (int i = 0; i < 3; ++i) {
        tl->addWidget(new QLabel(captions[i], totals), 0, i, Qt::AlignCenter);
        auto* l = new QLabel(totals);
        l->setObjectName(QLatin1String(names[i]));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(140);
        l->setStyleSheet(QStringLiteral("QLabel { background-color: #c0ffc0; border: 1px solid #a0a0a0; }"));
        // Each total label is made at least as wide as the widest amount it may show.
        tavro::widenToText(l, tavro::widestAmountText());
        tl->addWidget(l, 1, i);
        *labels[i] = l;
    }
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(totals);
    outer->addLayout(foot);
    resize(tavro::openingSize(this, QSize(1250, 600)));

    // The filter calls SDate_LostFocus whenever the start date loses focus.
    SDate->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(PrnBtn, &QPushButton::clicked, this, [this] { PrnBtn_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(vsFGrid, &tavro::Grid::afterEdit, this, [this](int row, int col) { recompute(row, col); });
    // The text of each cell is remembered as the cell is entered, so that recompute can put it
    // back if the next edit is refused.
    connect(vsFGrid, &tavro::Grid::rowColChanged, this, [this](int row, int col) {
        m_cellRow = row;
        m_cellCol = col;
        m_cellText = vsFGrid->textMatrix(row, col);
    });

    const QDate d = tavro::today();
    // Both dates start as today, written as year*10000 + month*100 + day.
    SDate->setValue(d.year() * 10000 + d.month() * 100 + d.day());
    EDate->setValue(SDate->value());
    formatGrid();
    // The empty grid as first shown is the baseline, so closing at once asks nothing.
    m_shownCosts = tavro::shownIn({vsFGrid});
}

bool frm粗利計算::mayGiveUpTypingTo(const QString& doing) {
    // A cell still being typed is finished first, so that its text counts in the comparison with
    // m_shownCosts.
    vsFGrid->finishEdit();
    return tavro::mayGiveUpTyping(tavro::shownIn({vsFGrid}) != m_shownCosts, QStringLiteral("原価"), {},
                                  QStringLiteral("登録していない"), doing, this);
}

bool frm粗利計算::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SDate && event->type() == QEvent::FocusOut) SDate_LostFocus();
    return QDialog::eventFilter(watched, event);
}

void frm粗利計算::SDate_LostFocus() {
    // With no end date typed, the end date takes the start date, so a one-day period needs only
    // the start.
    if (EDate->typedValue() == 0) EDate->setValue(SDate->typedValue());
}

void frm粗利計算::formatGrid() {
    tavro::Grid& g = *vsFGrid;
    g.clear();
    g.setCols(colCount);
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(0);
    const QStringList captions = {QStringLiteral("日付"),     QStringLiteral("顧客名"),   QStringLiteral("工賃額"),
                                  QStringLiteral("工賃原価"), QStringLiteral("部品額"),   QStringLiteral("部品原価"),
                                  QStringLiteral("消費税"),   QStringLiteral("原価消費税"), QStringLiteral("請求額計"),
                                  QStringLiteral("原価計"),   QStringLiteral("粗利益")};
    for (int c = 0; c < colCount; ++c) {
        g.setTextMatrix(0, c, c < captions.size() ? captions[c] : QString());
        // The date and customer-name columns are wider than the amount columns.
        g.setColWidth(c, c == colDate ? 1500 : c == colName ? 2000 : 1200);
        // Columns past the profit column are hidden. They have no caption and hold the row's keys.
        g.setColHidden(c, c > colProfit);
        const bool cost = c == colLabourCost || c == colPartsCost || c == colTaxCost || c == colCost;
        // Only the three cost columns, the cost total and the sales total can be edited. The
        // worked-out profit and the stored sale amounts stay locked.
        g.setColLocked(c, !cost && c != colSales);
        if (c >= colLabour && c <= colProfit) g.setColDataType(c, tavro::Grid::Number);
        // The cost columns take the window's background colour, which sets them apart as the
        // columns to type in.
        g.setColBackColor(c, cost ? palette().window().color() : QColor());
        g.setColAlignment(c, c >= colLabour && c <= colProfit ? Qt::AlignRight | Qt::AlignVCenter : Qt::Alignment());
    }
}

void frm粗利計算::recompute(int row, int col) {
    tavro::Grid& g = *vsFGrid;
    // Row 0 is the header, so a header row or a row outside the grid changes nothing.
    if (row < 1 || row >= g.rows()) return;
    // A typed amount that is not one number, or lies beyond the amount type, is refused: the cell
    // gets back what it showed.
    auto restore = [&] {
        // The remembered text comes back only when this is the cell last entered. Any other cell
        // is emptied. A negative col restores nothing.
        if (col >= 0) g.setTextMatrix(row, col, row == m_cellRow && col == m_cellCol ? m_cellText : QString());
    };
    auto giveBack = [&](const QString& why) {
        restore();
        tavro::MsgBox(why, tavro::vbExclamation, {}, this);
    };
    // A text that is not one number is refused with the field's message, as every typed number is.
    if (col >= 0 && !tavro::typedGroupedNumber(g.textMatrix(row, col)).whole) {
        const QString field = g.textMatrix(0, col);
        restore();
        tavro::numbersFitOrSay(tavro::RefusedNumbers{{field}, {}}, this);
        return;
    }
    qint64 typed = 0;
    // A whole number beyond the amount type is refused with the too-large message.
    if (col >= 0 && !tavro::parseAmountYen(g.textMatrix(row, col), typed)) {
        giveBack(tavro::amountTooLargeMessage());
        return;
    }
    // The cost is labour cost plus parts cost plus tax cost, and the profit is sales minus cost.
    // For example, 1,000 + 2,000 + 300 gives a cost of 3,300, and sales of 5,000 then give a
    // profit of 1,700.
    const auto cost = checkedSum({cellValue(g.textMatrix(row, colLabourCost)), cellValue(g.textMatrix(row, colPartsCost)),
                                  cellValue(g.textMatrix(row, colTaxCost))});
    const auto profit = cost ? checkedSum({cellValue(g.textMatrix(row, colSales)), -*cost}) : std::nullopt;
    if (!cost || !profit) {
        giveBack(tavro::sumTooLargeMessage(QStringLiteral("原価計")));
        // After the cell gets back its earlier text, the row is worked out again from it. That
        // call has no column, so if it overflows as well it only reports and stops, with no
        // further recursion.
        if (col >= 0) recompute(row);
        return;
    }
    g.setTextMatrix(row, colCost, tavro::formatNumber(*cost, kAmount));
    g.setTextMatrix(row, colProfit, tavro::formatNumber(*profit, kAmount));
    // The accepted text becomes the text a later refused edit of this cell goes back to.
    if (col >= 0) {
        m_cellRow = row;
        m_cellCol = col;
        m_cellText = g.textMatrix(row, col);
    }
    showTotals();
}

void frm粗利計算::showTotals() {
    // The sales, cost and profit columns are taken as the three columns from colSales on, and each
    // is summed over all data rows.
    __int128 sums[3] = {0, 0, 0};
    for (int r = 1; r < vsFGrid->rows(); ++r)
        for (int k = 0; k < 3; ++k) sums[k] += cellValue(vsFGrid->textMatrix(r, colSales + k));
    // A total beyond the amount type is said rather than shown wrapped.
    bool tooLarge = false;
    QLabel* labels[] = {KokyakuGoKei, JitenGoKei, SoriekiGoKei};
    for (int k = 0; k < 3; ++k) {
        const bool fits = sums[k] <= tavro::money::kMaxAmount && sums[k] >= -tavro::money::kMaxAmount;
        // A total out of range leaves its label empty, and a single message covers all three
        // totals.
        labels[k]->setText(fits ? tavro::formatNumber(qint64(sums[k]), QStringLiteral("#,###,##0")) : QString());
        tooLarge = tooLarge || !fits;
    }
    if (tooLarge)
        tavro::MsgBox(tavro::sumTooLargeMessage(QStringLiteral("合計金額")), tavro::vbExclamation, {}, this);
}

void frm粗利計算::Command1_Click() {
    const qint32 start = SDate->typedValue(), end = EDate->typedValue();
    // Both dates must be typed, or positive, before anything is read. The focus goes to the
    // missing one.
    if (start <= 0) {
        tavro::MsgBox(QStringLiteral("開始処理月度を入力してください"), tavro::vbOKOnly, QStringLiteral("エラー処理"), this);
        SDate->setFocus();
        return;
    }
    if (end <= 0) {
        tavro::MsgBox(QStringLiteral("終了処理月度を入力してください"), tavro::vbOKOnly, QStringLiteral("エラー処理"), this);
        EDate->setFocus();
        return;
    }
    // Costs typed but not yet stored are lost by showing the list again, so the clerk is asked
    // first. No keeps the grid as it is.
    if (!mayGiveUpTypingTo(QStringLiteral("表示し直します"))) return;
    // The rows are collected first. A read that fails part way reports the error and leaves the
    // grid and its totals as they were.
    QList<QStringList> rows;
    try {
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        tavro::Cursor c = g_DB->cursor(
            QStringLiteral("SELECT h.日付, k.顧客名, h.工賃計, h.原価工賃, h.部品計, h.原価部品, h.請求消費税, h.原価消費税, h.伝票番号, h.顧客コード "
                           "FROM 請求合計マスター AS h LEFT JOIN 顧客マスター AS k ON k.顧客コード = h.顧客コード "
                           "WHERE h.日付 >= ? AND h.日付 <= ? AND h.伝票区分 = 2 ORDER BY h.日付, h.伝票番号"),
            {start, end});
        while (c.next()) {
            QStringList cells(colCount);
            const qint64 date = amountOf(c.value(0));
            // A stored yyyymmdd number is shown as yyyy/mm/dd with zero padding. A zero or missing
            // date shows empty.
            cells[colDate] = date > 0 ? QStringLiteral("%1/%2/%3")
                                            .arg(date / 10000, 4, 10, QLatin1Char('0'))
                                            .arg(date / 100 % 100, 2, 10, QLatin1Char('0'))
                                            .arg(date % 100, 2, 10, QLatin1Char('0'))
                                      : QString();
            cells[colName] = c.text(1);
            // Query columns 2 to 7 go to the six amount columns from colLabour on, in the same
            // order as their captions.
            for (int k = 0; k < 6; ++k) cells[colLabour + k] = tavro::formatStoredNumber(c.value(2 + k), kAmount);
            // Sales add the labour, parts and tax amounts, and cost adds their three cost columns.
            // A sum out of range shows empty, and so does the profit that would depend on it.
            const auto sales = checkedSum({amountOf(c.value(2)), amountOf(c.value(4)), amountOf(c.value(6))});
            const auto cost = checkedSum({amountOf(c.value(3)), amountOf(c.value(5)), amountOf(c.value(7))});
            const auto profit = sales && cost ? checkedSum({*sales, -*cost}) : std::nullopt;
            cells[colSales] = sales ? tavro::formatNumber(*sales, kAmount) : QString();
            cells[colCost] = cost ? tavro::formatNumber(*cost, kAmount) : QString();
            cells[colProfit] = profit ? tavro::formatNumber(*profit, kAmount) : QString();
            // The slip is found again by its number exactly as stored, whatever its size.
            cells[colSlipNo] = QString::fromStdString(tavro::money::toText(tavro::money::leadingNumber(c.text(8).toStdString())));
            // The customer code is kept beside the slip number so that Command4 updates only this
            // row's own slip.
            cells[colCustomer] = c.text(9);
            rows << cells;
        }
    } catch (const tavro::DbError& e) {
        tavro::MsgBox(QStringLiteral("データを読み込めませんでした。\r\n") + e.description(), tavro::vbExclamation, {}, this);
        return;
    }
    // The grid is reset only after the whole read has succeeded.
    formatGrid();
    // With no invoices in the period, formatGrid has left only the header and one blank row. That
    // blank row has no slip number, so Command4 skips it.
    if (rows.isEmpty()) {
        // Nothing invoiced in the period: no rows of an earlier period stay on show.
        KokyakuGoKei->clear();
        JitenGoKei->clear();
        SoriekiGoKei->clear();
        m_shownCosts = tavro::shownIn({vsFGrid});
        SDate->setFocus();
        return;
    }
    // One grid row is added for each invoice read, after the header row.
    vsFGrid->setRows(static_cast<int>(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < colCount; ++c) vsFGrid->setTextMatrix(r + 1, c, rows[r][c]);
    // What has just been read becomes the baseline for unstored typing.
    m_shownCosts = tavro::shownIn({vsFGrid});
    showTotals();
    vsFGrid->setFocus();
    PrnBtn->setEnabled(true);
}

void frm粗利計算::Command4_Click() {
    // Each typed cost is read as every window reads a typed amount: a text that is not one number
    // whole, or an amount beyond the amount type, is refused and nothing is stored.
    struct Costs {
        int row;
        QString slip, customer;
        std::array<qint64, 3> yen{};
    };
    const int costCols[] = {colLabourCost, colPartsCost, colTaxCost};
    QList<Costs> rows;
    tavro::FieldNumbers numbers;
    for (int r = 1; r < vsFGrid->rows(); ++r) {
        // Each row's slip number, customer code and costs are collected before anything is
        // written.
        Costs c{r, vsFGrid->textMatrix(r, colSlipNo).trimmed(), vsFGrid->textMatrix(r, colCustomer), {}};
        // Rows without a slip number, such as the blank row of an empty list, are not stored.
        if (c.slip.isEmpty()) continue;
        // Each cost is checked against the amount range. A refused cost is noted under a label
        // naming its row and column caption, and the checks go on, so that one message can name
        // every refused cell.
        for (size_t k = 0; k < 3; ++k)
            numbers.take(c.yen[k], tavro::typedGroupedNumber(vsFGrid->textMatrix(r, costCols[k])), tavro::kAmountRange,
                         QStringLiteral("%1行目の%2").arg(r).arg(vsFGrid->textMatrix(0, costCols[k])));
        rows << c;
    }
    // If any cost was refused, the message names it and nothing is written.
    if (!tavro::numbersFitOrSay(numbers.refused(), this)) return;
    try {
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        // All the updates run inside one transaction. Any DbError in it reaches the catch below
        // with the failure message.
        g_DB->transaction([&] {
            // The row's own slip: the number and the customer together.
            for (const Costs& c : rows)
                g_DB->execute(QStringLiteral("UPDATE 請求合計マスター SET 原価工賃 = ?, 原価部品 = ?, 原価消費税 = ? "
                                             "WHERE 伝票番号 = ? AND 顧客コード IS ?"),
                              {c.yen[0], c.yen[1], c.yen[2], c.slip,
                               c.customer.isEmpty() ? tavro::varNull() : QVariant(c.customer)});
        });
    } catch (const tavro::DbError&) {
        tavro::MsgBox(QStringLiteral("データ更新ができませんでした！"), tavro::vbExclamation, {}, this);
        return;
    }
    // The grid as stored becomes the new baseline, so closing afterwards does not ask again.
    m_shownCosts = tavro::shownIn({vsFGrid});
    tavro::MsgBox(QStringLiteral("データ更新が終了しました"), tavro::vbInformation, {}, this);
}

void frm粗利計算::PrnBtn_Click() {
    // The report is limited to the same period and slip class 2 as Command1's query.
    tavro::reports::Selection selection(kHead + QStringLiteral(".日付"), QStringLiteral(">="), SDate->typedValue());
    selection.add(kHead + QStringLiteral(".日付"), QStringLiteral("<="), EDate->typedValue());
    selection.add(kHead + QStringLiteral(".伝票区分"), QStringLiteral("="), 2);
    const tavro::reports::ReportResult r =
        tavro::reports::runReport({QStringLiteral("arari.rpt"), selection}, tavro::reports::Output::Printer, {}, this);
    // Cancelling the print is silent. Only a real failure shows the report's error.
    if (!r.ok && !r.cancelled)
        tavro::MsgBox(QStringLiteral("印刷できませんでした。\r\n") + r.error, tavro::vbExclamation, {}, this);
    SDate->setFocus();
}

void frm粗利計算::Command2_Click() {
    // The clerk is asked first when there are costs not yet stored. No keeps the window open as it
    // is.
    if (!mayGiveUpTypingTo(QStringLiteral("閉じます"))) return;
    hide();
    tavro::unload<frm粗利計算>();
}

/*
 * Prints a stored slip through one of five report templates and records on the slip's header what
 * it was printed as. Each button of the dialog carries an index into kSlipReports. print hands
 * that index to printSlip, which checks the template (only for index 4), confirms that a header
 * row exists and calls whatever slipPrinter returns. Only after the printer reports success does
 * it write the entry's kind into 伝票区分. The default printer, previewSlip, renders through
 * SlipPaperData. The printer slot is one function-local static shared by every caller.
 */
#include "slips/injiwindow.h"

#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "reports/reportoutput.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "slips/money.h"
#include "slips/slipstore.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tavro::slips {

// The array index is the command number used by the buttons and by printSlip, so the order must
// match the buttons. Only entry 0 has staysOpen set, so only the blank estimate leaves the dialog
// open after a successful print.
const std::array<SlipReportKind, 5> kSlipReports = {{
    {"見積書　の　印刷（白紙）", "mitumori.rpt", 1, true},
    {"請求書　の　印刷（白紙）", "seikyu.rpt", 2, false},
    {"見積書の印刷（専用用紙）", "mitumori2.rpt", 1, false},
    {"請求書の印刷（専用用紙）", "seikyu2.rpt", 2, false},
    {"請求書の印刷（店舗専用用紙）", "senyou.rpt", 2, false},
}};

namespace {

// An empty function in this slot means no printer was set. Being a function-local static, it is
// constructed on first use.
SlipPrinter& printerSlot() {
    static SlipPrinter p;
    return p;
}

}  // namespace

QList<reports::Row> SlipPaperData::rows(const QString& table, const QList<reports::Condition>& where,
                                        const QStringList& orderBy) {
    if (table == QStringLiteral("車両マスター")) {
        // The slip's own car, by its ID (unique over all customers), wherever it is now: a car
        // moved to another customer still prints on the slips written for it.
        QList<reports::Condition> byId;
        // Only the customer-code conditions, plain or qualified with the table name, are dropped;
        // every other condition, the car ID included, is kept.
        for (const reports::Condition& c : where)
            if (c.field != QStringLiteral("顧客コード") && c.field != QStringLiteral("車両マスター.顧客コード")) byId << c;
        return m_stored.rows(table, byId, orderBy);
    }
    QList<reports::Row> rows = m_stored.rows(table, where, orderBy);
    // Every table but the detail lines is returned exactly as stored.
    if (table != QStringLiteral("請求明細マスター")) return rows;
    // A null or invalid field counts as absent. yen reads the leading number of the field's text
    // and rounds it; an absent field reads 0.
    auto isSet = [](const QVariant& v) { return v.isValid() && !v.isNull(); };
    auto yen = [&](const QVariant& v) {
        return isSet(v) ? money::round(money::leadingNumber(v.toString().toStdString())) : money::Yen(0);
    };
    for (reports::Row& row : rows) {
        // Only lines whose labour tax flag reads 2 are rewritten; every other line passes through
        // unchanged.
        if (yen(row.value(QStringLiteral("工賃課税フラグ"))) != 2) continue;
        const money::Yen labour = yen(row.value(QStringLiteral("工賃"))), parts = yen(row.value(QStringLiteral("部品金額")));
        const QVariant tax = row.value(QStringLiteral("消費税額")), total = row.value(QStringLiteral("合計金額"));
        // The stored tax and total are passed only when present, so a line stored without them
        // gets a tax worked out from labour, parts and g_TaxRate.
        const money::LineMoney stored =
            storedLineMoney(2, labour, parts, isSet(tax) ? std::optional(yen(tax)) : std::nullopt,
                            isSet(total) ? std::optional(yen(total)) : std::nullopt, g_TaxRate);
        // The tax settled above feeds the tax-included amounts, which may read further fields of
        // the same row through the lambda.
        const money::LineMoney paid =
            storedIncludedAmounts([&row](const QString& field) { return row.value(field); }, stored.tax, g_TaxRate);
        // Only the row copies returned to the report change; nothing is written back to the
        // database.
        row.insert(QStringLiteral("工賃"), qlonglong(paid.labour));
        row.insert(QStringLiteral("部品金額"), qlonglong(paid.parts));
        row.insert(QStringLiteral("消費税額"), qlonglong(paid.tax));
    }
    return rows;
}

SlipPrintResult previewSlip(const QString& templateFile, qint64 slip, QWidget* parent) {
    if (!g_DB) return {false, false, QStringLiteral("データベースが開かれていません")};
    // The report is limited to the header whose slip number equals slip; the detail and car rows
    // come through SlipPaperData.
    const reports::ReportJob job{templateFile, reports::Selection(QStringLiteral("請求合計マスター.伝票番号"), QStringLiteral("="), slip)};
    reports::SqlDataProvider stored(*g_DB);
    SlipPaperData paper(stored);
    // The result's ok, cancelled and error flags are passed through unchanged.
    const reports::ReportResult r = reports::runReport(job, paper, reports::Output::Preview, {}, parent);
    return {r.ok, r.cancelled, r.error};
}

void setSlipPrinter(SlipPrinter printer) { printerSlot() = std::move(printer); }

SlipPrinter slipPrinter() {
    // An empty slot falls back to previewSlip, so setSlipPrinter with an empty function restores
    // the default.
    if (printerSlot()) return printerSlot();
    return previewSlip;
}

bool printSlip(qint64 slip, int command, QWidget* parent) {
    // command indexes kSlipReports without a range check, so it must be 0 to 4.
    const SlipReportKind& k = kSlipReports[size_t(command)];
    const QString path = appFile(QString::fromUtf8(k.file));
    // Only the shop's own template is checked before printing; for the other four a missing file
    // surfaces through the printer's result.
    if (command == 4 && !QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("店舗専用用紙の設定ファイルがありません。\r\n現在この機能は使用できません。"), vbCritical, {}, parent);
        return false;
    }
    // Only a stored slip is printed.
    try {
        // A slip number with no header row returns false without any message.
        if (g_DB->scalar(QStringLiteral("SELECT COUNT(*) FROM 請求合計マスター WHERE 伝票番号 = ?"), {slip}).toInt() == 0) return false;
    } catch (const DbError&) {
        MsgBox(QStringLiteral("InjiWIndow_Err:データ読み込みができません"), vbOKOnly, {}, parent);
        return false;
    }
    // The printer gets the bare template file name, not the path resolved above.
    const SlipPrintResult r = slipPrinter()(QString::fromUtf8(k.file), slip, parent);
    if (!r.ok) {
        // A cancelled print shows no message.
        if (!r.cancelled)
            MsgBox(QStringLiteral("印刷できませんでした。\r\n%1").arg(r.error), vbOKOnly | vbExclamation, {}, parent);
        return false;
    }
    // Printed: now the slip is what it was printed as.
    try {
        // If this update fails, the slip has been printed but is not marked, and false is
        // returned.
        g_DB->execute(QStringLiteral("UPDATE 請求合計マスター SET 伝票区分 = ? WHERE 伝票番号 = ?"), {k.kind, slip});
    } catch (const DbError&) {
        MsgBox(QStringLiteral("InjiWIndow_Err:データ登録ができません"), vbOKOnly, {}, parent);
        return false;
    }
    return true;
}

}  // namespace tavro::slips

using namespace tavro;
using namespace tavro::slips;

InjiWIndow::InjiWIndow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InjiWIndow"));
    setWindowTitle(QStringLiteral("出力種類"));
    Frame1 = new QGroupBox(QStringLiteral("出力種類"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Index i of these arrays pairs with kSlipReports[i]. Command3 is not among them, since it
    // cancels rather than prints.
    QPushButton** buttons[] = {&Command1, &Command2, &Command4, &Command5, &Command6};
    const char* names[] = {"Command1", "Command2", "Command4", "Command5", "Command6"};
    auto* frame = new QVBoxLayout(Frame1);
    for (int i = 0; i < 5; ++i) {
        // The first four buttons belong to the frame. The fifth (Command6) is parented to the
        // dialog and laid out below the frame.
        auto* b = new QPushButton(QString::fromUtf8(kSlipReports[size_t(i)].caption), i < 4 ? static_cast<QWidget*>(Frame1) : this);
        b->setObjectName(QString::fromUtf8(names[i]));
        b->setMinimumHeight(36);
        *buttons[i] = b;
        // i is captured by value, so each button prints its own entry.
        connect(b, &QPushButton::clicked, this, [this, i] { print(i); });
        reportFiles[size_t(i)] = appFile(QString::fromUtf8(kSlipReports[size_t(i)].file));
    }
    Label1 = new QLabel(QStringLiteral("*コピー用紙等の白紙に枠有りで印刷します"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    frame->addWidget(Command1);
    frame->addWidget(Command2);
    // The label sits between the two blank-paper buttons and the two dedicated-paper buttons.
    frame->addWidget(Label1);
    frame->addWidget(Command4);
    frame->addWidget(Command5);
    Command3 = new QPushButton(QStringLiteral("中止"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    auto* top = new QVBoxLayout(this);
    top->addWidget(Frame1);
    top->addWidget(Command6);
    top->addWidget(Command3);
}

void InjiWIndow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // screen() can be null before the window is placed, so the primary screen is used instead.
    // Centring happens after the base showEvent, once the size is known. For example, a 300×400
    // dialog on a 1920×1040 area at 0,0 moves to 810,320.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

void InjiWIndow::print(int command) {
    // g_PickCode is the slip printed. When printSlip returns false, the dialog stays open.
    if (!printSlip(g_PickCode, command, this)) return;
    // A successful print closes the dialog with accept for every entry except the one marked
    // staysOpen.
    if (!kSlipReports[size_t(command)].staysOpen) accept();
}

void InjiWIndow::Command3_Click() { reject(); }

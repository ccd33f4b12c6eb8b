#pragma once
// InjiWIndow: the output chooser of a slip. It prints the slip whose number g_PickCode holds
// through one of five report templates in the program folder, as an estimate or as an invoice,
// and marks the slip's 伝票区分 (1 estimate, 2 invoice) once the printing has succeeded: a slip
// whose printing failed or was abandoned keeps the kind it had.
#include "reports/reportdata.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace tavro::slips {

// What printing one slip came to.
struct SlipPrintResult {
    bool ok = false;         // the slip was printed
    bool cancelled = false;  // the user abandoned it (nothing to report)
    QString error;           // why it failed
};

// The rows a slip's paper is printed from: as stored, except that a "内税" line (工賃課税フラグ
// 2) reads its 工賃 and 部品金額 as the amounts its customer pays, tax included (quantity × unit
// price as the line was typed), where the stored amounts are net of the tax inside. A line of
// older data stored without its tax reads the tax the slip editor gives it when it is opened.
// So every printed line can be checked by hand: its amount is what was typed, its mark says
// the tax is inside. The slip's car is read by its ID alone: a slip prints the car it was
// written for, whoever holds the car now.
class SlipPaperData : public reports::DataProvider {
public:
    explicit SlipPaperData(reports::DataProvider& stored) : m_stored(stored) {}
    QList<reports::Row> rows(const QString& table, const QList<reports::Condition>& where,
                             const QStringList& orderBy) override;

private:
    reports::DataProvider& m_stored;
};

// Prints slip `slip` through a report template of the program folder (its file name).
using SlipPrinter = std::function<SlipPrintResult(const QString& templateFile, qint64 slip, QWidget* parent)>;

// The report renderer's preview of the slip, printed from there to the current printer: ok only
// when the preview's printing succeeded, cancelled when the preview was closed without it.
SlipPrintResult previewSlip(const QString& templateFile, qint64 slip, QWidget* parent);

// How the chooser prints: previewSlip unless another printer is set (an empty one restores it).
void setSlipPrinter(SlipPrinter printer);
SlipPrinter slipPrinter();

// The five print commands: template file, the 伝票区分 it writes, whether the window stays open.
struct SlipReportKind {
    const char* caption;
    const char* file;
    int kind;  // 1 estimate, 2 invoice
    bool staysOpen;
};
extern const std::array<SlipReportKind, 5> kSlipReports;

// Prints the slip and marks it; false when nothing was marked. A slip number without a header
// does nothing; a failure is shown with its reason.
bool printSlip(qint64 slip, int command, QWidget* parent);

}  // namespace tavro::slips

class InjiWIndow : public QDialog {
public:
    explicit InjiWIndow(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QPushButton* Command1 = nullptr;  // 見積書（白紙）
    QPushButton* Command2 = nullptr;  // 請求書（白紙）
    QPushButton* Command4 = nullptr;  // 見積書（専用用紙）
    QPushButton* Command5 = nullptr;  // 請求書（専用用紙）
    QPushButton* Command6 = nullptr;  // 請求書（店舗専用用紙）
    QPushButton* Command3 = nullptr;  // 中止
    QLabel* Label1 = nullptr;

    // The report file of each command (CR, CR1, CR2, CR3, Cry), set at the opening.
    std::array<QString, 5> reportFiles;

    // command: 0 見積書（白紙）, 1 請求書（白紙）, 2 見積書（専用用紙）, 3 請求書（専用用紙）,
    // 4 請求書（店舗専用用紙）.
    void print(int command);
    void Command3_Click();

protected:
    void showEvent(QShowEvent* event) override;
};

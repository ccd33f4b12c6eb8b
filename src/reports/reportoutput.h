#pragma once
// Running a report job: the template is read from the program folder, the rows through a data
// provider, and the pages go to the printer, to a PDF file or to a preview window from which
// they can be printed. A run says honestly whether the pages were printed: a caller that marks
// what it printed does so only after a run that succeeded.
#include <QDialog>
#include <QString>

#include <memory>

#include "reports/reportdata.h"
#include "reports/reportjob.h"
#include "reports/reportrenderer.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace tavro {
class PictureBox;
class PrinterObject;
}  // namespace tavro

namespace tavro::reports {

enum class Output { Printer, Preview, Pdf };

struct ReportResult {
    bool ok = false;         // the pages were printed (for the preview: printed from it)
    bool cancelled = false;  // the preview was closed without printing
    int pages = 0;
    QString error;           // why the run failed (empty when ok or cancelled)
    QString pdfFile;         // the PDF written (PDF output, or printing to a PDF printer)
};

// Runs the job. pdfFile: the file for Output::Pdf. A failure is logged to the error log with
// the template's name and the selection's formula, and returned; nothing is shown here.
ReportResult runReport(const ReportJob& job, DataProvider& data, Output output,
                       const QString& pdfFile = {}, QWidget* parent = nullptr);

// The same with the rows read from the main database (g_DB).
ReportResult runReport(const ReportJob& job, Output output, const QString& pdfFile = {},
                       QWidget* parent = nullptr);

// Sets the template's paper on the printer, draws every page and finishes the document. Throws
// ReportError or PrintError (the document is dropped); false when the printer did not take
// the finished document.
bool printPages(const ReportRenderer& renderer, PrinterObject& printer);

// The preview: one page at a time, with page buttons, zoom buttons, "印刷" (to the current
// printer; the window closes with Accepted when printing succeeded) and "閉じる". It opens as
// large as the main window at its design size, the page's width filling it (and following the
// window's width until the user zooms), so that the text reads as on paper.
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    ReportPreview(const ReportRenderer& renderer, QWidget* parent = nullptr);
    ~ReportPreview() override;

    int page() const { return m_page; }
    void showPage(int page);
    PictureBox& pageBox() { return *m_box; }
    QPushButton* printButton() const { return m_print; }
    // What the last "印刷" did (empty before it was pressed or when it succeeded).
    const QString& printError() const { return m_error; }

    // The page's size on the screen: 1 is the paper's own size.
    double scale() const { return m_scale; }
    // "拡大" and "縮小" (a quarter larger or smaller each, from an eighth of the paper's size to
    // four times it) and "幅に合わせる" (the page's width fills the window).
    void zoomIn();
    void zoomOut();
    void fitWidth();
    QPushButton* zoomInButton() const { return m_zoomIn; }
    QPushButton* zoomOutButton() const { return m_zoomOut; }
    QPushButton* fitButton() const { return m_fit; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void print();
    void zoomTo(double scale);
    // The page's width in pixels at the paper's own size.
    double paperWidthPixels() const;

    const ReportRenderer& m_renderer;
    double m_scale = 1;
    bool m_fitting = true;  // the scale follows the window's width
    int m_page = 0;
    QScrollArea* m_area = nullptr;
    PictureBox* m_box = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_zoomOut = nullptr;
    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_fit = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
    QString m_error;
};

}  // namespace tavro::reports

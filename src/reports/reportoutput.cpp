/*
 * Drives a report from its template to an output. runReport finds and loads the template, runs the
 * renderer on the job's selection, and sends the pages to the process printer, to a new PDF
 * printer or to a preview dialog. printPages is the one path that writes pages to a printer: the
 * printer output, the PDF output and the preview's print button all use it. It sets the paper,
 * draws every page, and then ends or kills the document. ReportPreview redraws one page at a time
 * into a picture box, at a scale that either follows the window's width or is set by the zoom
 * buttons.
 */
#include "reports/reportoutput.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/appfolder.h"
#include "print/moduleprnter.h"
#include "print/picturebox.h"
#include "print/printer.h"
#include "shell/globals.h"
#include "shell/moduleerr.h"
#include "shell/screenlook.h"

namespace tavro::reports {

namespace {

// The resolution is in dots per inch, so dividing by 25.4 gives dots per millimetre; for example,
// 600 dpi gives about 23.6.
double pixelsPerMm(PrinterObject& p) { return p.qprinter().resolution() / 25.4; }

}  // namespace

bool printPages(const ReportRenderer& renderer, PrinterObject& prn) {
    const ReportTemplate& t = renderer.reportTemplate();
    // This is an identity comparison. Only the process-wide printer goes through pus_SetPaperSize;
    // a separate PDF printer gets the paper code and orientation set directly. Orientation 2 is
    // sent as "YOKO" and any other value as "TATE".
    if (&prn == &printer()) {
        // The process printer: the paper request of the process, told to the user when refused.
        pus_SetPaperSize(static_cast<qint16>(t.paperCode),
                         t.orientation == 2 ? QStringLiteral("YOKO") : QStringLiteral("TATE"));
    } else {
        prn.setPaperSize(t.paperCode);
        prn.setOrientation(t.orientation);
    }
    try {
        for (int i = 0; i < renderer.pageCount(); ++i) {
            // Page breaks go between pages, so a one-page report issues no NewPage.
            if (i > 0) prn.NewPage();
            renderer.drawPage(i, prn, 1, pixelsPerMm(prn));
        }
    } catch (...) {
        // Any exception raised while drawing kills the unfinished document before it is rethrown,
        // so a partial job is never ended as a finished one.
        prn.KillDoc();
        throw;
    }
    // runReport and ReportPreview::print treat false as a failed print and report the printer's
    // name.
    return prn.EndDoc();
}

ReportResult runReport(const ReportJob& job, DataProvider& data, Output output,
                       const QString& pdfFile, QWidget* parent) {
    ReportResult result;
    try {
        const QString path = appFile(job.templateFile);
        // The name is refused when appFile finds nothing, or when it has a directory part: for
        // "sub/x.rpt" the file name "x.rpt" differs from the whole text.
        if (path.isEmpty() || QFileInfo(job.templateFile).fileName() != job.templateFile)
            throw ReportError(QStringLiteral("帳票ファイル名 %1 は使えません").arg(job.templateFile));
        // The renderer keeps a reference to data and lives only in this try block. The preview
        // below reads it while it is open, so the preview must not outlive this scope.
        ReportRenderer renderer(ReportTemplate::load(path), data);
        renderer.run(job.selection);
        result.pages = renderer.pageCount();
        // Zero pages counts as an error, not a success. This happens, for example, with a per-row
        // template whose selection finds no rows.
        if (result.pages == 0) throw ReportError(QStringLiteral("印刷するデータがありません"));
        switch (output) {
        case Output::Printer: {
            PrinterObject& prn = printer();
            if (!printPages(renderer, prn))
                throw ReportError(QStringLiteral("プリンター %1 に印刷できませんでした").arg(prn.DeviceName()));
            result.pdfFile = prn.outputFile();
            result.ok = true;
            break;
        }
        case Output::Pdf: {
            if (pdfFile.isEmpty()) throw ReportError(QStringLiteral("PDF ファイル名がありません"));
            PrinterObject pdf;
            pdf.usePdf(pdfFile);
            // A file that is empty or missing after EndDoc also counts as a failure, because
            // QFileInfo::size() is 0 for both.
            if (!printPages(renderer, pdf) || !QFileInfo(pdfFile).size())
                throw ReportError(QStringLiteral("PDF ファイル %1 を書けませんでした").arg(pdfFile));
            result.pdfFile = pdfFile;
            result.ok = true;
            break;
        }
        case Output::Preview: {
            ReportPreview preview(renderer, parent);
            // ok is true only when the preview's print succeeded. A failed print therefore leaves
            // ok and cancelled both false, with the error text set, while a plain close leaves
            // only cancelled true.
            result.ok = preview.exec() == QDialog::Accepted;
            result.cancelled = !result.ok && preview.printError().isEmpty();
            result.error = preview.printError();
            if (result.ok) result.pdfFile = printer().outputFile();
            break;
        }
        }
    } catch (const ReportError& e) {
        result.ok = false;
        result.error = e.description();
    } catch (const PrintError& e) {
        result.ok = false;
        result.error = e.description();
    }
    // A cancelled preview has no error text and is not logged.
    if (!result.ok && !result.error.isEmpty())
        puf_AppendErrLog(QStringLiteral("runReport"), 0,
                         job.templateFile + u' ' + job.selection.formula() + QStringLiteral(": ") + result.error);
    return result;
}

ReportResult runReport(const ReportJob& job, Output output, const QString& pdfFile, QWidget* parent) {
    // Without an open main database, no renderer is made and the result is not ok and carries the
    // error.
    if (!g_DB) {
        ReportResult result;
        result.error = QStringLiteral("データベースが開かれていません");
        puf_AppendErrLog(QStringLiteral("runReport"), 0, job.templateFile + QStringLiteral(": ") + result.error);
        return result;
    }
    SqlDataProvider data(*g_DB);
    return runReport(job, data, output, pdfFile, parent);
}

ReportPreview::ReportPreview(const ReportRenderer& renderer, QWidget* parent)
    : QDialog(parent), m_renderer(renderer) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(renderer.reportTemplate().title);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_prev = new QPushButton(QStringLiteral("前頁"), this);
    m_next = new QPushButton(QStringLiteral("次頁"), this);
    m_pageLabel = new QLabel(this);
    m_zoomOut = new QPushButton(QStringLiteral("縮小"), this);
    m_zoomIn = new QPushButton(QStringLiteral("拡大"), this);
    m_fit = new QPushButton(QStringLiteral("幅に合わせる"), this);
    m_print = new QPushButton(QStringLiteral("印刷"), this);
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    // The page and zoom buttons are not made default when focused, so Enter does not page or zoom;
    // 印刷 and 閉じる keep the dialog's default handling.
    for (QPushButton* b : {m_prev, m_next, m_zoomOut, m_zoomIn, m_fit}) b->setAutoDefault(false);
    bar->addWidget(m_prev);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addSpacing(16);
    bar->addWidget(m_zoomOut);
    bar->addWidget(m_zoomIn);
    bar->addWidget(m_fit);
    bar->addStretch();
    bar->addWidget(m_print);
    bar->addWidget(m_close);
    layout->addLayout(bar);
    m_area = new QScrollArea(this);
    m_area->setBackgroundRole(QPalette::Dark);
    // The box is created without a parent; setWidget reparents it to the scroll area, which then
    // owns it.
    m_box = new PictureBox;
    m_area->setWidget(m_box);
    layout->addWidget(m_area, 1);
    // showPage clamps the page number, so a click past either end redraws the first or last page.
    connect(m_prev, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_zoomOut, &QPushButton::clicked, this, &ReportPreview::zoomOut);
    connect(m_zoomIn, &QPushButton::clicked, this, &ReportPreview::zoomIn);
    connect(m_fit, &QPushButton::clicked, this, &ReportPreview::fitWidth);
    connect(m_print, &QPushButton::clicked, this, &ReportPreview::print);
    // Closing rejects the dialog, which runReport reads as cancelled when no print error is set.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // As large as the main window at its design size; the page's width fills it.
    resize(openingSize(this, QSize(10000, 10000)));
    // Activating the layout gives the scroll area its real width before fitWidth measures it.
    layout->activate();
    fitWidth();
}

double ReportPreview::paperWidthPixels() const {
    QSizeF mm = pageSizeForCode(m_renderer.reportTemplate().paperCode).size(QPageSize::Millimeter);
    if (m_renderer.reportTemplate().orientation == 2) mm.transpose();
    // Millimetres times 56.7 give twips, and dividing by twips per screen pixel gives pixels. For
    // example, a 210 mm width is about 11907 twips, which at 15 twips per pixel is about 794
    // pixels.
    return mm.width() * 567 / 10 / twipsPerPixelX();
}

void ReportPreview::fitWidth() {
    // The area's width less its frame and the scroll bar a page taller than the window brings.
    const int room = m_area->width() - 2 * m_area->frameWidth() - m_area->verticalScrollBar()->sizeHint().width() - 4;
    m_fitting = true;
    // The scale never goes below 0.125, and unlike zoomTo it has no upper limit. For example, a
    // room of 1588 pixels for a 794-pixel page gives a scale of 2.0. m_fitting stays set, so later
    // resizes fit the page again.
    m_scale = std::max(0.125, room / paperWidthPixels());
    showPage(m_page);
}

void ReportPreview::zoomTo(double scale) {
    m_fitting = false;
    // Each zoom step multiplies or divides the scale by 1.25 within the range 0.125 to 4. For
    // example, from 1.0, six presses of zoomIn reach 3.81 and the seventh stops at 4. Any zoom
    // stops the scale from following the window.
    m_scale = std::clamp(scale, 0.125, 4.0);
    showPage(m_page);
}

void ReportPreview::zoomIn() { zoomTo(m_scale * 1.25); }
void ReportPreview::zoomOut() { zoomTo(m_scale / 1.25); }

void ReportPreview::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The page is refitted only while the scale follows the width; it follows the width again only
    // after 幅に合わせる is pressed.
    if (m_fitting && m_box) fitWidth();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::showPage(int page) {
    const int count = m_renderer.pageCount();
    // With no pages nothing is drawn and m_page keeps its value.
    if (count == 0) return;
    m_page = std::clamp(page, 0, count - 1);
    // The page at the preview's scale: the same calls as on paper, at a smaller size.
    QPageSize size = pageSizeForCode(m_renderer.reportTemplate().paperCode);
    QSizeF mm = size.size(QPageSize::Millimeter);
    if (m_renderer.reportTemplate().orientation == 2) mm.transpose();
    m_box->resetScale();
    // The box is sized in twips: the paper's millimetres times 56.7 times the scale.
    m_box->setWidth(mm.width() * 567 / 10 * m_scale);
    m_box->setHeight(mm.height() * 567 / 10 * m_scale);
    m_box->Cls();
    // Cls removes the previous page, and the white fill paints the paper before the items are
    // drawn on it.
    m_box->FillBox(0, 0, m_box->ScaleWidth(), m_box->ScaleHeight(), Qt::white);
    QString failed;
    try {
        // 1440 twips per inch divided by twips per pixel gives pixels per inch, then per
        // millimetre, times the scale. For example, at 15 twips per pixel and scale 1 this is
        // about 3.78, which sets the widths of drawn lines.
        m_renderer.drawPage(m_page, *m_box, m_scale, 1440.0 / twipsPerPixelX() / 25.4 * m_scale);
    } catch (const ReportError& e) {
        failed = e.description();
    } catch (const PrintError& e) {
        failed = e.description();
    }
    m_box->update();
    m_pageLabel->setText(failed.isEmpty() ? QStringLiteral("%1 / %2 頁").arg(m_page + 1).arg(count)
                                          : QStringLiteral("%1 / %2 頁: %3").arg(m_page + 1).arg(count).arg(failed));
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < count - 1);
}

void ReportPreview::print() {
    // Cleared first, so a successful print leaves printError() empty.
    m_error.clear();
    try {
        if (printPages(m_renderer, printer())) {
            accept();
            return;
        }
        m_error = QStringLiteral("プリンター %1 に印刷できませんでした").arg(printer().DeviceName());
    } catch (const ReportError& e) {
        m_error = e.description();
    } catch (const PrintError& e) {
        m_error = e.description();
    }
    // Both failure paths close the dialog as rejected with m_error set, which runReport returns as
    // not cancelled.
    reject();
}

}  // namespace tavro::reports

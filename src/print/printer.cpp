#include "print/printer.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QPageLayout>
#include <QPrinterInfo>
#include <QTransform>
#include <QUrl>

#include <utility>

#include "platform/appfolder.h"
#include "platform/msgbox.h"

double g_PageOffsetX = 0;
double g_PageOffsetY = 0;

namespace tavro {

namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;

struct PaperCode {
    int code;
    QPageSize size;
};

const std::vector<PaperCode>& paperCodes() {
    static const std::vector<PaperCode> codes = {
        {9, QPageSize(QPageSize::A4)},
        {11, QPageSize(QPageSize::A5)},
        {13, QPageSize(QPageSize::JisB5)},
        {43, QPageSize(QSizeF(100, 148), QPageSize::Millimeter, QStringLiteral("Hagaki"),
                       QPageSize::ExactMatch)},
        {1, QPageSize(QPageSize::Letter)},
        {5, QPageSize(QPageSize::Legal)},
        {8, QPageSize(QPageSize::A3)},
        {12, QPageSize(QPageSize::JisB4)},
        {70, QPageSize(QPageSize::A6)},
    };
    return codes;
}

// Papers within a millimetre of each other are one paper (printers give theirs in whole points).
bool sameSize(const QPageSize& a, const QPageSize& b) {
    const QSizeF sa = a.size(QPageSize::Millimeter), sb = b.size(QPageSize::Millimeter);
    return std::abs(sa.width() - sb.width()) < 1.0 && std::abs(sa.height() - sb.height()) < 1.0;
}

// Why a finished PDF file is not whole; empty when it is. A PDF starts with "%PDF-" and ends
// with its cross-reference pointer and "%%EOF" (line ends may follow). Only a plain file can be
// read back: any other output (a device) is taken as written.
QString pdfProblem(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) return {};
    QFile f(path);
    const qint64 size = info.exists() ? info.size() : 0;
    bool whole = size > 0 && f.open(QIODevice::ReadOnly);
    if (whole) {
        const QByteArray head = f.read(5);
        f.seek(std::max<qint64>(0, size - 1024));
        const QByteArray tail = f.readAll().trimmed();
        whole = head == "%PDF-" && tail.endsWith("%%EOF") && tail.contains("startxref");
    }
    if (whole) return {};
    const QStorageInfo disk(info.absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < 64 * 1024) return QStringLiteral("ディスクの空き容量が足りません");
    return QStringLiteral("ファイルが途中で切れています");
}

PdfViewer& pdfViewer() {
    static PdfViewer viewer;
    return viewer;
}

}  // namespace

void setPdfViewer(PdfViewer viewer) { pdfViewer() = std::move(viewer); }

QPageSize pageSizeForCode(int code) {
    if (code == 257) code = 43;  // the postcard number of one printer model
    for (const PaperCode& p : paperCodes())
        if (p.code == code) return p.size;
    return {};
}

PrinterObject::PrinterObject() {
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    QString name = def.isNull() ? QString() : def.printerName();
    if (name.isEmpty()) {
        const QStringList all = installedPrinters();
        if (!all.isEmpty()) name = all.first();
    }
    makePrinter(name);
    m_noPrinter = name.isEmpty();
    m_sayOwnFile = m_noPrinter;
    setBackend(std::make_unique<PainterBackend>([this] { return painter(); },
                                                [this] { return toDevice(); }));
}

PrinterObject::~PrinterObject() {
    if (m_painter.isActive()) m_painter.end();
}

QStringList PrinterObject::installedPrinters() { return QPrinterInfo::availablePrinterNames(); }

void PrinterObject::makePrinter(const QString& deviceName) {
    if (m_painter.isActive()) m_painter.end();
    QPageLayout layout;
    const bool keep = static_cast<bool>(m_printer);
    if (keep) layout = m_printer->pageLayout();
    if (deviceName.isEmpty()) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
    } else {
        m_printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(deviceName),
                                               QPrinter::HighResolution);
    }
    m_printer->setFullPage(true);
    m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (keep) {
        m_printer->setPageSize(layout.pageSize());
        m_printer->setPageOrientation(layout.orientation());
    }
}

bool PrinterObject::selectPrinter(const QString& deviceName) {
    if (deviceName.isEmpty() || !installedPrinters().contains(deviceName, Qt::CaseSensitive))
        return false;
    makePrinter(deviceName);
    m_pdfFile.clear();
    m_chosenFile.clear();
    m_noPrinter = false;
    m_sayOwnFile = false;
    return true;
}

void PrinterObject::usePdf(const QString& fileName) {
    if (!isPdf()) makePrinter({});
    if (m_painter.isActive()) m_painter.end();
    m_pdfFile = fileName;
    m_chosenFile.clear();
    m_noPrinter = false;
    m_sayOwnFile = false;
}

void PrinterObject::useNoPrinterPdf() {
    usePdf();
    m_noPrinter = true;
    m_sayOwnFile = true;
}

bool PrinterObject::isPdf() const { return m_printer->outputFormat() == QPrinter::PdfFormat; }

QString PrinterObject::DeviceName() const {
    return isPdf() ? QStringLiteral("PDF") : m_printer->printerName();
}

int PrinterObject::PaperSize() const {
    const QPageSize size = m_printer->pageLayout().pageSize();
    for (const PaperCode& p : paperCodes())
        if (sameSize(p.size, size)) return p.code;
    return 256;
}

void PrinterObject::setPaperSize(int code) {
    const QPageSize size = pageSizeForCode(code);
    if (!size.isValid())
        throw PrintError(QStringLiteral("用紙番号 %1 はこのプリンターで使えません").arg(code), 380);
    if (!m_printer->setPageSize(size) || !sameSize(m_printer->pageLayout().pageSize(), size))
        throw PrintError(QStringLiteral("プリンター %1 は用紙番号 %2 を受け付けません")
                             .arg(DeviceName())
                             .arg(code),
                         380);
}

int PrinterObject::Orientation() const {
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void PrinterObject::setOrientation(int orientation) {
    if (orientation != 1 && orientation != 2)
        throw PrintError(QStringLiteral("用紙方向 %1 は使えません").arg(orientation), 380);
    const auto o = orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (!m_printer->setPageOrientation(o) || m_printer->pageLayout().orientation() != o)
        throw PrintError(QStringLiteral("プリンター %1 は用紙方向 %2 を受け付けません")
                             .arg(DeviceName())
                             .arg(orientation),
                         380);
}

int PrinterObject::Copies() const { return m_printer->copyCount(); }

void PrinterObject::setCopies(int copies) { m_printer->setCopyCount(std::max(copies, 1)); }

int PrinterObject::PaperBin() const {
    switch (m_printer->paperSource()) {
    case QPrinter::OnlyOne: return 1;
    case QPrinter::Lower: return 2;
    case QPrinter::Middle: return 3;
    case QPrinter::Manual: return 4;
    case QPrinter::Envelope: return 5;
    case QPrinter::EnvelopeManual: return 6;
    case QPrinter::Tractor: return 8;
    case QPrinter::SmallFormat: return 9;
    case QPrinter::LargeFormat: return 10;
    case QPrinter::LargeCapacity: return 11;
    case QPrinter::Cassette: return 14;
    case QPrinter::FormSource: return 15;
    default: return 7;  // automatic
    }
}

int PrinterObject::ColorMode() const {
    return m_printer->colorMode() == QPrinter::Color ? 2 : 1;
}

int PrinterObject::Duplex() const {
    switch (m_printer->duplex()) {
    case QPrinter::DuplexLongSide: return 2;
    case QPrinter::DuplexShortSide: return 3;
    default: return 1;
    }
}

int PrinterObject::PrintQuality() const { return m_printer->resolution(); }

double PrinterObject::ScaleWidth() const {
    return m_printer->pageLayout().fullRect(QPageLayout::Millimeter).width() * kTwipsPerMm;
}

double PrinterObject::ScaleHeight() const {
    return m_printer->pageLayout().fullRect(QPageLayout::Millimeter).height() * kTwipsPerMm;
}

QPainter* PrinterObject::painter() {
    if (m_painter.isActive()) return &m_painter;
    m_lastOwnFile = false;
    if (isPdf()) {
        // A file the clerk named in the printer dialog takes the next document; then the file the
        // caller set; otherwise the document gets a file of its own.
        QString file = std::exchange(m_chosenFile, QString());
        if (file.isEmpty()) file = m_pdfFile;
        if (file.isEmpty()) {
            file = ownPdfFile();
            m_lastOwnFile = true;
        }
        m_printer->setOutputFileName(file);
        m_lastFile = file;
    } else {
        m_lastFile.clear();
    }
    if (!m_painter.begin(m_printer.get()))
        throw PrintError(QStringLiteral("プリンター %1 に印刷できません").arg(DeviceName()), 482);
    return &m_painter;
}

QTransform PrinterObject::toDevice() const {
    const double sx = m_printer->resolution() / 1440.0;
    QTransform t = QTransform::fromScale(sx, sx);
    t.translate(g_PageOffsetX * 567 / 10, g_PageOffsetY * 567 / 10);
    return t;
}

void PrinterObject::takeDialogChoice() {
    m_printer->setFullPage(true);
    if (!isPdf()) {
        m_chosenFile.clear();
        return;
    }
    // The dialog shows the file of the last document as it stands: answered so, nothing was
    // chosen. A file the clerk named there takes the next document only, so that no later one
    // replaces it; the documents after it get files of their own, and the clerk is told each.
    const QString named = m_printer->outputFileName();
    m_chosenFile = named.isEmpty() || named == m_lastFile || named == m_pdfFile ? QString() : named;
    m_sayOwnFile = true;
}

QString PrinterObject::ownPdfFile() const {
    const QString dir = appFile(QString::fromLatin1(files::TempDir));
    QDir().mkpath(dir);
    const QString stem =
        QStringLiteral("print_%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")));
    // Never the file of an earlier document, however quickly the next one follows.
    QString file = QDir(dir).filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(file) || file == m_lastFile; ++n)
        file = QDir(dir).filePath(QStringLiteral("%1_%2.pdf").arg(stem).arg(n));
    return file;
}

void PrinterObject::NewPage() {
    painter();
    m_printer->newPage();
    CurrentX = 0;
    CurrentY = 0;
}

bool PrinterObject::EndDoc() {
    const bool finished = m_painter.isActive();
    bool ok = true;
    if (finished) ok = m_painter.end() && m_printer->printerState() != QPrinter::Error;
    CurrentX = 0;
    CurrentY = 0;
    // The PDF engine does not report a write that failed (a full disk): the document counts as
    // written only when its file is whole; a broken file is removed and the reason said.
    if (finished && isPdf() && !m_lastFile.isEmpty()) {
        const QString problem = pdfProblem(m_lastFile);
        if (!problem.isEmpty()) {
            if (QFileInfo(m_lastFile).isFile()) QFile::remove(m_lastFile);
            const QString file = std::exchange(m_lastFile, QString());
            // An engine whose writes failed writes nothing more: the next document gets a new one
            // (same paper and orientation).
            makePrinter({});
            throw PrintError(QStringLiteral("PDFファイル %1 を書き込めませんでした（%2）。書きかけのファイルは削除しました。")
                                 .arg(QDir::toNativeSeparators(file), problem),
                             61);
        }
    }
    // Nobody chose this file: say where the document went, once per document.
    if (finished && m_sayOwnFile && m_lastOwnFile && !m_lastFile.isEmpty()) {
        const QString prompt = (m_noPrinter ? QStringLiteral("プリンターが設定されていないため、PDFファイルに出力しました。\r\n")
                                            : QStringLiteral("PDFファイルに出力しました。\r\n")) +
                               QDir::toNativeSeparators(m_lastFile) + QStringLiteral("\r\n\r\nファイルを開きますか？");
        if (MsgBox(prompt, vbYesNo | vbInformation) == vbYes) {
            const bool opened = pdfViewer() ? pdfViewer()(m_lastFile)
                                            : QDesktopServices::openUrl(QUrl::fromLocalFile(m_lastFile));
            if (!opened) MsgBox(QStringLiteral("PDFファイルを開けませんでした。\r\n") + QDir::toNativeSeparators(m_lastFile), vbExclamation);
        }
    }
    return ok;
}

void PrinterObject::KillDoc() {
    if (m_painter.isActive()) {
        m_printer->abort();
        m_painter.end();
    }
    CurrentX = 0;
    CurrentY = 0;
}

PrinterObject& printer() {
    static PrinterObject p;
    return p;
}

}  // namespace tavro

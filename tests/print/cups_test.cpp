// A page through a real CUPS queue: a cups-pdf queue set up by scripts/test, chosen by its device
// name. The queue's PDF carries its text as Type 3 glyphs, so marks are found on a rendering.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include "print/drawmm.h"
#include "printfixture.h"

using tavro::printer;

namespace {

QString queueName() {
    const QString q = qEnvironmentVariable("TAVRO_CUPS_QUEUE");
    return q.isEmpty() ? QStringLiteral("TavroPDF") : q;
}

// Where the cups-pdf queue writes: the environment, else the queue's configuration.
QString queueOutputFolder() {
    const QString env = qEnvironmentVariable("TAVRO_CUPS_PDF_OUT");
    if (!env.isEmpty()) return env;
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : conf.readAll().split('\n'))
            if (line.startsWith("Out ")) return QString::fromUtf8(line.mid(4).trimmed());
    }
    return {};
}

QStringList pdfsIn(const QString& folder) {
    QStringList out;
    for (const QFileInfo& fi : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        out << fi.absoluteFilePath();
    return out;
}

// The new PDF of the job titled tag, once the queue has finished writing it.
QString waitForNewPdf(const QString& folder, const QStringList& before, const QString& tag) {
    QDeadlineTimer deadline(90000);
    QString found;
    qint64 lastSize = -1;
    while (!deadline.hasExpired()) {
        for (const QString& f : pdfsIn(folder))
            if (!before.contains(f) && QFileInfo(f).fileName().contains(tag)) found = f;
        if (!found.isEmpty()) {
            const qint64 size = QFileInfo(found).size();
            if (size > 0 && size == lastSize && pdfPages(found) > 0) return found;
            lastSize = size;
        }
        QThread::msleep(300);
    }
    return {};
}

// Bounding box in millimetres of the pixels darker than the threshold inside a search area.
QRectF darkArea(const QImage& page, double dpi, QRectF searchMm) {
    const double pxPerMm = dpi / 25.4;
    const QRect area = QRectF(searchMm.x() * pxPerMm, searchMm.y() * pxPerMm,
                              searchMm.width() * pxPerMm, searchMm.height() * pxPerMm)
                           .toAlignedRect()
                           .intersected(page.rect());
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return QRectF(x0 / pxPerMm, y0 / pxPerMm, (x1 + 1 - x0) / pxPerMm, (y1 + 1 - y0) / pxPerMm);
}

class Cups : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        queue = queueName();
        if (!tavro::PrinterObject::installedPrinters().contains(queue)) {
            if (qEnvironmentVariableIsSet("TAVRO_CUPS_QUEUE"))
                FAIL() << "the test set-up made queue " << queue.toStdString() << " but it is missing";
            GTEST_SKIP() << "no CUPS queue " << queue.toStdString() << " here";
        }
        folder = queueOutputFolder();
        ASSERT_FALSE(folder.isEmpty());
    }

    // Prints one job through the queue and returns the PDF the queue wrote (empty on time-out).
    QString printJob(const QString& name, const std::function<void()>& draw) {
        const QStringList before = pdfsIn(folder);
        // The queue names its files after the job title: other jobs in the folder are not ours.
        const QString tag = name + QString::number(QCoreApplication::applicationPid());
        printer().qprinter().setDocName(tag);
        draw();
        printer().EndDoc();
        const QString pdf = waitForNewPdf(folder, before, tag);
        if (!pdf.isEmpty()) written << pdf;
        return pdf;
    }

    void TearDown() override {
        if (!qEnvironmentVariableIsSet("TAVRO_KEEP_PRINT_OUTPUT"))
            for (const QString& f : written) QFile::remove(f);
        PrintFixture::TearDown();
    }

    // Page n of the PDF rendered at dpi.
    QImage render(const QString& pdf, int n, double dpi) {
        const QString png = dir.filePath(QStringLiteral("render"));
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                             QStringLiteral("-f"), QString::number(n),
                                             QStringLiteral("-l"), QString::number(n),
                                             QStringLiteral("-singlefile"), QStringLiteral("-png"),
                                             pdf, png});
        return QImage(png + QStringLiteral(".png"));
    }

    QString queue, folder;
    QStringList written;
};

}  // namespace

TEST_F(Cups, PageThroughTheQueueKeepsPaperAndPositions) {
    // Device names are compared exactly.
    EXPECT_FALSE(printer().selectPrinter(queue.toLower()));
    ASSERT_TRUE(printer().selectPrinter(queue));
    EXPECT_EQ(printer().DeviceName(), queue);
    EXPECT_FALSE(printer().isPdf());

    pus_SetPaperA4(QStringLiteral("tate"));
    EXPECT_TRUE(prompts.isEmpty()) << prompts.join(u'\n').toStdString();
    const QString pdf = printJob(QStringLiteral("TavroCupsA4"), [] {
        pus_PrnLineBox(printer(), {30, 40, 50, 50}, 1, 0, 0, 2);
        pus_PrnLineBox(printer(), {150, 250, 160, 270}, 1, 0, 0, 2);
        pus_PrnText(printer(), {30, 60, 50, 10}, QStringLiteral("請求書"), 1);
        printer().NewPage();
        pus_PrnLineBox(printer(), {100, 100, 120, 110}, 1, 0, 0, 2);
    });
    ASSERT_FALSE(pdf.isEmpty()) << "the queue wrote no PDF into " << folder.toStdString();
    EXPECT_EQ(pdfPages(pdf), 2);
    const QSizeF size = pdfPageSize(pdf);
    EXPECT_NEAR(size.width(), 595.28, 1.0);
    EXPECT_NEAR(size.height(), 841.89, 1.0);

    const double dpi = 150;
    const QImage page1 = render(pdf, 1, dpi);
    const QImage page2 = render(pdf, 2, dpi);
    ASSERT_FALSE(page1.isNull());
    ASSERT_FALSE(page2.isNull());

    // Marks at their millimetres: no scaling, no shift (one pixel is 0.17 mm).
    struct Mark {
        const QImage* page;
        QRectF mm;
    } marks[] = {
        {&page1, {30, 40, 20, 10}},
        {&page1, {150, 250, 10, 20}},
        {&page2, {100, 100, 20, 10}},
    };
    for (const Mark& m : marks) {
        const QRectF found = darkArea(*m.page, dpi, m.mm.adjusted(-5, -5, 5, 5));
        EXPECT_NEAR(found.left(), m.mm.left(), 0.4);
        EXPECT_NEAR(found.top(), m.mm.top(), 0.4);
        EXPECT_NEAR(found.right(), m.mm.right(), 0.4);
        EXPECT_NEAR(found.bottom(), m.mm.bottom(), 0.4);
    }
    // The text's ink starts just below the top of its cell.
    const QRectF text = darkArea(page1, dpi, {28, 58, 60, 14});
    ASSERT_FALSE(text.isEmpty());
    EXPECT_NEAR(text.left(), 30, 1.0);
    EXPECT_GE(text.top(), 60 - 0.2);
    EXPECT_LT(text.top(), 61.5);
}

TEST_F(Cups, JisB5AndLandscapePostcardThroughTheQueue) {
    ASSERT_TRUE(printer().selectPrinter(queue));
    // A landscape card goes through the printer as fed, 100 x 148 mm, with the page turned a
    // quarter anticlockwise onto it: the page point (x, y) lands at (y, 148 - x).
    struct Case {
        QString name;
        std::function<void()> paper;
        QSizeF mediaMm;
        QRectF markMm;  // where the 20 x 10 mm mark drawn at (10, 10) lands on the sheet
    } cases[] = {
        {QStringLiteral("TavroCupsB5"), [] { pus_SetPaperB5(QStringLiteral("tate")); },
         {182, 257}, {10, 10, 20, 10}},
        {QStringLiteral("TavroCupsHagaki"), [] { pus_SetPaperHagaki(QStringLiteral("yoko")); },
         {100, 148}, {10, 148 - 30, 10, 20}},
    };
    for (const Case& c : cases) {
        c.paper();
        EXPECT_TRUE(prompts.isEmpty()) << prompts.join(u'\n').toStdString();
        const QString pdf = printJob(c.name, [] {
            pus_PrnLineBox(printer(), {10, 10, 30, 20}, 1, 0, 0, 2);
        });
        ASSERT_FALSE(pdf.isEmpty()) << c.name.toStdString();
        EXPECT_EQ(pdfPages(pdf), 1);
        const QSizeF size = pdfPageSize(pdf);
        // The queue's papers are given in whole points (its JIS B5 is 518 x 727 pt).
        EXPECT_NEAR(size.width() * kMmPerPt, c.mediaMm.width(), 1.0) << c.name.toStdString();
        EXPECT_NEAR(size.height() * kMmPerPt, c.mediaMm.height(), 1.0) << c.name.toStdString();
        const QRectF found = darkArea(render(pdf, 1, 150), 150, c.markMm.adjusted(-5, -5, 5, 5));
        EXPECT_NEAR(found.left(), c.markMm.left(), 0.4) << c.name.toStdString();
        EXPECT_NEAR(found.right(), c.markMm.right(), 0.4) << c.name.toStdString();
        EXPECT_NEAR(found.top(), c.markMm.top(), 0.4) << c.name.toStdString();
        EXPECT_NEAR(found.bottom(), c.markMm.bottom(), 0.4) << c.name.toStdString();
    }
}

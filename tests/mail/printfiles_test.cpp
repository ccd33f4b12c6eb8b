// Without a printer, the postcard and label windows print to PDF files: each document a file of
// its own, said, also after the printer dialog was answered OK as it stands.
#include "mail/addresswindows.h"
#include "mail/fhagaki.h"
#include "mail/ftack.h"
#include "mail_fixture.h"
#include "shell/windowregistry.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>

using namespace mail_test;

namespace {

class PrintFiles : public MailTest {
protected:
    template <class W>
    W& open(const char* name) {
        tavro::registerAddressPrintWindows();
        auto& w = dynamic_cast<W&>(*tavro::findWindow(QString::fromLatin1(name))->instance());
        w.TextPRNNM->setEditText(QStringLiteral("PDF"));
        return w;
    }
    // The printer dialog, answered OK as it stands.
    struct AsItStands : tavro::PrintDialogs {
        bool printerSetup(QPrinter&, int, QWidget*) override { return true; }
    };
};

// The card window's print, プリンター設定 answered OK, then the label window's print: the labels go
// to a new file, said, and the card's file keeps the card.
TEST_F(PrintFiles, ThePrinterDialogAnsweredAsItStandsLeavesEachDocumentItsOwnFile) {
    shop("123-4567", "03-1234-5678");
    writeTempDat(numbered(1));
    QStringList opened;
    tavro::setPdfViewer([&](const QString& file) {
        opened << file;
        return true;
    });
    tavro::setPrintDialogs(std::make_unique<AsItStands>());
    tavro::printer().useNoPrinterPdf();

    auto& card = open<FHAGAKI>("FHAGAKI");
    folder->clearMsgBoxes();
    folder->answers({tavro::vbOK, tavro::vbNo});  // ready to print; the file not opened
    card.Command2->click();
    const QString cardFile = tavro::printer().outputFile();
    ASSERT_FALSE(cardFile.isEmpty());
    EXPECT_TRUE(folder->prompts().last().contains(QDir::toNativeSeparators(cardFile))) << folder->prompts().join(u'|').toStdString();

    card.Command6->click();  // プリンター設定, OK as it stands
    card.close();

    auto& labels = open<FTACK>("FTACK");
    folder->clearMsgBoxes();
    folder->answers({tavro::vbOK, tavro::vbNo});
    labels.Command2->click();
    const QString labelFile = tavro::printer().outputFile();
    EXPECT_NE(labelFile, cardFile);
    ASSERT_FALSE(folder->prompts().isEmpty());
    EXPECT_TRUE(folder->prompts().last().contains(QDir::toNativeSeparators(labelFile))) << folder->prompts().join(u'|').toStdString();
    // Each file holds its own document: the postcard and the A4 label sheet.
    EXPECT_NEAR(pdfPaperMm(cardFile).width(), 100, 0.5);
    EXPECT_NEAR(pdfPaperMm(labelFile).width(), 210, 0.5);
    EXPECT_TRUE(opened.isEmpty());
    tavro::setPdfViewer({});
}

}  // namespace

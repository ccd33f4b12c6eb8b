// From the console to paper: F3 hands the screen over in Syaken.vsg and opens the printer of the
// vehicle's class, and the shipped layouts print the console's values where their items say, on
// each document's paper.
#include "consoles/console_fixture.h"
#include "layout_fixture.h"

#include "documents/layoutwindows.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

using customers_test::u;

namespace {

struct Printed {
    double widthPt = 0, heightPt = 0;
    std::vector<layout_test::Word> words;
};

Printed readPdf(const QString& pdf) {
    Printed p;
    const QString info = layout_test::tool(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    if (m.hasMatch()) {
        p.widthPt = m.captured(1).toDouble();
        p.heightPt = m.captured(2).toDouble();
    }
    p.words = layout_test::pdfWords(pdf);
    return p;
}

// The record's value of each text data item of the printed layout, found as a word at the item's
// millimetres (上, 左). A value holding blanks is looked for by its first word. Returns how many
// items were checked.
int expectValuesAtTheirItems(const Printed& page, const tavro::Grid& items, const tavro::Grid& record) {
    int checked = 0;
    for (int r = 1; r < items.rows(); ++r) {
        if (items.textMatrix(r, 0) != QLatin1String("True") || items.textMatrix(r, 6) != QLatin1String("2")) continue;
        if (items.textMatrix(r, 9).toInt() != 0) continue;  // digit cells print one character each
        const QString value = record.textMatrix(1, items.textMatrix(r, 7).toInt());
        if (value.trimmed().isEmpty()) continue;
        const QString first = value.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
        const double top = items.textMatrix(r, 1).toDouble(), left = items.textMatrix(r, 2).toDouble();
        // A value typed with a leading blank prints that blank first.
        const double lead = value.startsWith(QLatin1Char(' ')) ? 2.5 : 0;
        const bool found = std::any_of(page.words.begin(), page.words.end(), [&](const layout_test::Word& w) {
            return w.text == first && w.x >= left - 0.5 && w.x <= left + lead + 0.5 && std::abs(w.y - top) <= 0.5;
        });
        EXPECT_TRUE(found) << "column " << items.textMatrix(r, 7).toStdString() << " \"" << value.toStdString()
                           << "\" at " << left << ", " << top << " mm";
        ++checked;
    }
    return checked;
}

class ConsolePrint : public console_test::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
                     QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            << "poppler-utils missing: scripts/setup-deps installs it";
        tavro::layout::registerDocumentWindows();
        tavro::printer().usePdf(pdf());
        tavro::printer().setPaperSize(9);
        tavro::printer().setOrientation(1);
        fillScreen();
    }
    void TearDown() override {
        tavro::printer().KillDoc();
        for (const char* name : {"frmPrnA4SET", "frmPrnHAGAKI裏", "frm軽印刷選択"}) tavro::registerWindow(u(name), {});
        ConsoleTest::TearDown();
    }
    QString pdf() const { return folder->file(QStringLiteral("out.pdf")); }

    // Prints the open window's document; its page is read back from the PDF.
    Printed print(LayoutWindowBase& w) {
        QFile::remove(pdf());
        folder->answer(tavro::vbOK);
        w.editor->Command2->click();
        return readPdf(pdf());
    }
};

TEST_F(ConsolePrint, ACarsF3PrintsTheA4CopyInLandscape) {
    QTest::keyClick(console.get(), Qt::Key_F3);
    ASSERT_TRUE(tavro::isLoaded<frmPrnA4SET>()) << folder->prompts().join(u'|').toStdString();
    auto& w = tavro::form<frmPrnA4SET>();
    EXPECT_TRUE(w.isVisible());
    const tavro::Grid& record = *w.editor->FGrid;
    EXPECT_EQ(record.textMatrix(1, 28), u(" ZVW30-1234567ABCD "));  // the console's chassis number, as typed
    const Printed page = print(w);
    EXPECT_NEAR(page.widthPt, 841.9, 1);
    EXPECT_NEAR(page.heightPt, 595.3, 1);
    EXPECT_GE(expectValuesAtTheirItems(page, *w.editor->vsFGrid, record), 15);

    // Another car and F3 while the copy is still open: the window prints the car now on screen.
    box("txt_車体番号(5)")->setText(u("NZE161-7012345"));
    QTest::keyClick(console.get(), Qt::Key_F3);
    ASSERT_TRUE(tavro::isLoaded<frmPrnA4SET>());
    auto& again = tavro::form<frmPrnA4SET>();
    EXPECT_EQ(again.editor->FGrid->textMatrix(1, 28), u("NZE161-7012345"));
    const Printed next = print(again);
    EXPECT_TRUE(std::any_of(next.words.begin(), next.words.end(),
                            [](const layout_test::Word& wd) { return wd.text == u("NZE161-7012345"); }));
}

// A light car: F3 opens the chooser modally; from it the certificate copy (JIS B5 portrait) and
// the application (A4 portrait, the print layout's items) are printed in turn.
TEST_F(ConsolePrint, ALightCarsF3PrintsTheCopyOnB5AndTheApplicationOnA4) {
    combo("Cmb(0)")->setEditText(u("軽自動車"));
    struct Result {
        Printed page;
        int checked = 0;
        QString chassis;
    };
    Result copy, application;
    bool chooserSeen = false;
    auto printAndClose = [this](Result& out) {
        return [this, &out](LayoutWindowBase* w) {
            out.chassis = w->editor->FGrid->textMatrix(1, 28);
            out.page = print(*w);
            const tavro::Grid& items = w->editor->PrnGrid ? *w->editor->PrnGrid : *w->editor->vsFGrid;
            out.checked = expectValuesAtTheirItems(out.page, items, *w->editor->FGrid);
            w->close();
        };
    };
    tavro::test::whenModal<frm軽印刷選択>([&](frm軽印刷選択* chooser) {
        chooserSeen = true;
        tavro::test::whenModal<frm軽車検>(printAndClose(copy));
        chooser->Command1[0]->click();
        tavro::test::whenModal<frm軽車検申請管理>(printAndClose(application));
        chooser->Command1[1]->click();
        chooser->Command1[2]->click();
    });
    QTest::keyClick(console.get(), Qt::Key_F3);
    ASSERT_TRUE(chooserSeen);
    EXPECT_FALSE(tavro::isLoaded<frmPrnA4SET>());

    EXPECT_EQ(copy.chassis, u(" ZVW30-1234567ABCD "));
    EXPECT_NEAR(copy.page.widthPt, 515.9, 1);
    EXPECT_NEAR(copy.page.heightPt, 728.5, 1);
    EXPECT_GE(copy.checked, 15);

    EXPECT_EQ(application.chassis, u(" ZVW30-1234567ABCD "));
    EXPECT_NEAR(application.page.widthPt, 595.3, 1);
    EXPECT_NEAR(application.page.heightPt, 841.9, 1);
    EXPECT_GE(application.checked, 7);
}

}  // namespace

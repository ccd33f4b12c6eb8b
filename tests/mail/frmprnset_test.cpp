// The quick label sheet: every record of TEMP.DAT from the first label, positions scaled for the
// printer's width, and its sample sheet.
#include "mail/addresswindows.h"
#include "mail/frmprnset.h"
#include "mail/labelsheet.h"
#include "mail_fixture.h"
#include "print/picturebox.h"
#include "shell/windowregistry.h"

#include <QComboBox>
#include <QPushButton>

using namespace mail_test;

namespace {

class QuickLabels : public MailTest {
protected:
    frmPrnSet& open() {
        tavro::registerAddressPrintWindows();
        return dynamic_cast<frmPrnSet&>(*tavro::findWindow(QStringLiteral("frmPrnSet"))->instance());
    }
};

}  // namespace

// 26 records on the 12-label sheet and 50 on the 24-label sheet: sheets of 12, 12, 2 and 24, 24,
// 2, every record once, each name where its cell puts it times W / (W − 113.4).
TEST_F(QuickLabels, EveryRecordPrintsOnceFromTheFirstLabel) {
    struct Case {
        int kind, records;
        std::vector<int> perPage;
    } cases[] = {{0, 26, {12, 12, 2}}, {2, 50, {24, 24, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        writeTempDat(numbered(c.records));
        frmPrnSet& w = open();
        w.cmbPaper->setCurrentIndex(c.kind);
        emit w.cmbPaper->activated(c.kind);
        EXPECT_EQ(w.sheetKind(), c.kind);
        w.Command2->click();
        const auto pages = pdfPages(pdf());
        ASSERT_EQ(pages.size(), c.perPage.size());
        const double scale = 210 * 56.7 / (210 * 56.7 - 113.4);
        EXPECT_NEAR(frmPrnSet::printScale(11907), 1.009615, 1e-6);
        const auto& sheet = tavro::labels::sheetKind(c.kind);
        int k = 0;
        for (size_t p = 0; p < pages.size(); ++p) {
            int names = 0;
            for (const Word& word : pages[p]) names += word.text.startsWith(u("宛名"));
            EXPECT_EQ(names, c.perPage[p]) << p;
            for (int cell = 0; cell < c.perPage[p]; ++cell) {
                ++k;
                const Word* name = find(pages[p], u("宛名") + QString::number(k));
                ASSERT_TRUE(name) << k;
                const typMmPoint at = tavro::labels::linePoint(sheet, cell, 4);
                EXPECT_NEAR(name->x0, at.X * scale, 0.5) << k;
                EXPECT_NEAR(name->y0, at.Y * scale, 0.5) << k;
            }
        }
        EXPECT_EQ(k, c.records);
        tavro::unloadAllForms();
        QFile::remove(pdf());
    }
}

// Lines as the file has them: the postal code trimmed after "〒 ", the others untrimmed; the
// name line with the honorific chosen.
TEST_F(QuickLabels, PrintsTheLinesAsTheFileHasThem) {
    writeTempDat({{u(" 1234567 "), u("東京都港区"), u("ハイツ"), u("様方行"), u("山田太郎")}});
    frmPrnSet& w = open();
    w.cmbKei->setCurrentIndex(3);
    emit w.cmbKei->activated(3);
    EXPECT_EQ(w.honorific(), u("九拝"));
    w.Command2->click();
    EXPECT_EQ(folder->prompts().last(), u("タックシールラベラ用紙（Ａ４）を準備して下さい。\r\nＯＫで印刷を開始します。"));
    const auto pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1u);
    for (const char* text : {"〒", "1234567", "東京都港区", "ハイツ", "様方行", "山田太郎", "九拝"})
        EXPECT_TRUE(find(pages[0], u(text))) << text;
}

// No file: its message and nothing printed; the sample sheet is A4 at 0.4 with the sheet's rules.
TEST_F(QuickLabels, WithoutTempDatNothingPrints) {
    frmPrnSet& w = open();
    EXPECT_EQ(w.windowTitle(), u("ﾀｯｸｼｰﾙ印刷"));
    EXPECT_NEAR(w.picMain->ScaleWidth(), 210 * 56.7 * 0.4, 1);
    w.Command2->click();
    EXPECT_EQ(folder->prompts().last(),
              u("SYSTEMトラブルが発生しましたので、\r\nタックシール印刷が出来ません！\r\n再度実行してください！！"));
    EXPECT_FALSE(printed());
}

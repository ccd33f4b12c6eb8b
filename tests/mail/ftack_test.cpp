// The label window: its list from TEMP.DAT, the start cell, the printer panel and the sheets it
// prints (read back from the PDF).
#include "mail/addresswindows.h"
#include "mail/ftack.h"
#include "mail/labelsheet.h"
#include "mail_fixture.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "shell/windowregistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace mail_test;
using tavro::handoff::AddressRecord;

namespace {

const QColor kPicked(255, 128, 128);
const QColor kOther(192, 192, 192);

class Ftack : public MailTest {
protected:
    // The window as a caller opens it, printing to the PDF printer.
    FTACK& open() {
        tavro::registerAddressPrintWindows();
        const tavro::WindowEntry* e = tavro::findWindow(QStringLiteral("FTACK"));
        EXPECT_TRUE(e);
        auto* w = dynamic_cast<FTACK*>(e->instance());
        w->TextPRNNM->setEditText(QStringLiteral("PDF"));
        return *w;
    }
    // The rows to print: every row checked except those listed.
    static void uncheck(FTACK& w, std::initializer_list<int> rows) {
        for (int r : rows) w.FGrid->setCellChecked(r, 1, tavro::Grid::Unchecked);
    }
    // The name lines printed, per page, with where each one starts.
    std::vector<std::vector<Word>> nameLines() {
        std::vector<std::vector<Word>> out;
        for (const Page& page : pdfPages(pdf())) {
            out.emplace_back();
            for (const Word& w : page)
                if (w.text.startsWith(u("宛名"))) out.back().push_back(w);
        }
        return out;
    }
};

}  // namespace

// The list: one checked, numbered row per record, a seven-digit code with "-" after the third
// digit; shorter codes and codes with "-" as they are.
TEST_F(Ftack, ListsTheRecordsOfTempDatChecked) {
    writeTempDat({{u("1234567"), u("東京都港区"), u("ハイツ"), u("山田様方"), u("山田太郎")},
                  {u("123"), u("大阪市"), {}, {}, u("大阪花子")},
                  {u("12-3456"), u("京都市"), {}, {}, u("京都一郎")}});
    FTACK& w = open();
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
    EXPECT_EQ(w.windowTitle(), u("タックシール印刷"));
    ASSERT_EQ(w.FGrid->rows(), 4);
    const QStringList captions = {u("番号"), u("印刷"), u("名前"), u("郵便番号"), u("住所１"), u("住所２"), u("様方")};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(w.FGrid->textMatrix(0, c), captions.at(c));
    EXPECT_EQ(w.FGrid->textMatrix(1, 0), u("1"));
    EXPECT_EQ(w.FGrid->textMatrix(1, 2), u("山田太郎"));
    EXPECT_EQ(w.FGrid->textMatrix(1, 3), u("123-4567"));
    EXPECT_EQ(w.FGrid->textMatrix(1, 6), u("山田様方"));
    EXPECT_EQ(w.FGrid->textMatrix(2, 3), u("123"));
    EXPECT_EQ(w.FGrid->textMatrix(3, 3), u("12-3456"));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(w.FGrid->cellChecked(r, 1), tavro::Grid::Checked);
    EXPECT_EQ(w.honorific(), u("様"));
    EXPECT_EQ(w.sheetKind(), 0);
    EXPECT_EQ(w.startCell(), 0);
    // A click on the check column clears the check; other columns leave it.
    emit w.FGrid->cellClicked(2, 1);
    emit w.FGrid->cellClicked(3, 2);
    EXPECT_EQ(w.FGrid->cellChecked(2, 1), tavro::Grid::Unchecked);
    EXPECT_EQ(w.FGrid->cellChecked(3, 1), tavro::Grid::Checked);
}

TEST_F(Ftack, WithoutTempDatTheWindowOpensEmptyAfterItsMessage) {
    FTACK& w = open();
    EXPECT_TRUE(folder->prompts().contains(u("データがありませので、\r\nはがき印刷が出来ません！\r\n再度実行してください！！")));
    w.Command2->click();
    EXPECT_FALSE(printed());
}

// A grid file ftemp.vsg beside the program replaces the list TEMP.DAT gave.
TEST_F(Ftack, AFtempGridReplacesTheList) {
    writeTempDat(numbered(2));
    {
        tavro::Grid g;
        g.setCols(7);
        g.setRows(2);
        g.setColDataType(1, tavro::Grid::Boolean);
        g.setTextMatrix(1, 2, u("別の宛名"));
        g.setCellChecked(1, 1, tavro::Grid::Checked);
        ASSERT_TRUE(g.saveGrid(tavro::appFile(QStringLiteral("ftemp.vsg"))));
    }
    FTACK& w = open();
    ASSERT_EQ(w.FGrid->rows(), 2);
    EXPECT_EQ(w.FGrid->textMatrix(1, 2), u("別の宛名"));
}

// Start cells: a click picks the cell and marks it; another sheet keeps the cell while the sheet
// has it, and takes the first label again, marked, when it does not.
TEST_F(Ftack, TheStartCellStaysOnTheSheet) {
    writeTempDat(numbered(1));
    FTACK& w = open();
    w.SSR[5]->click();
    EXPECT_EQ(w.startCell(), 5);
    EXPECT_EQ(w.cellButtonColour(5), kPicked);
    EXPECT_EQ(w.cellButtonColour(0), kOther);
    w.Op[2]->click();
    EXPECT_EQ(w.startCell(), 5);
    EXPECT_EQ(w.cellButtonColour(5), kPicked);
    for (int i = 0; i < 24; ++i) EXPECT_FALSE(w.SSR[i]->isHidden()) << i;
    w.SSR[20]->click();
    w.Op[0]->click();
    EXPECT_EQ(w.startCell(), 0);
    EXPECT_EQ(w.cellButtonColour(0), kPicked);
    EXPECT_EQ(w.cellButtonColour(5), kOther);
    for (int i = 12; i < 24; ++i) EXPECT_TRUE(w.SSR[i]->isHidden()) << i;
    // The buttons cover the label area, two across and six down.
    EXPECT_EQ(w.SSR[1]->x() - w.SSR[0]->x(), w.SSR[0]->width());
    EXPECT_EQ(w.SSR[2]->y() - w.SSR[0]->y(), w.SSR[0]->height());
    // The one addressee goes to the first label.
    w.Command2->click();
    const auto names = nameLines();
    ASSERT_EQ(names.size(), 1u);
    ASSERT_EQ(names[0].size(), 1u);
    EXPECT_NEAR(names[0][0].x0, 37.8, 0.5);
    EXPECT_NEAR(names[0][0].y0, 49.4, 0.5);
}

// The sheets printed: how many pages, which addressee in which cell (its name line's start).
TEST_F(Ftack, PrintsTheCheckedRowsSheetBySheet) {
    struct Case {
        const char* what;
        int kind, start, rows;
        std::vector<int> unchecked;
        std::vector<int> perPage;  // names printed on each page
        int firstCell;             // cell of the first name on page 1
        int lastCell;              // cell of the last name on the last page
    } cases[] = {
        {"12 from cell 0, 13 rows", 0, 0, 13, {}, {12, 1}, 0, 0},
        {"12 from cell 5, 7 rows", 0, 5, 7, {}, {7}, 5, 11},
        {"24 on 24", 2, 0, 24, {}, {24}, 0, 23},
        {"21 from cell 3, three of four checked", 1, 3, 4, {2}, {3}, 3, 5},
        {"nothing checked from cell 3: one blank sheet", 0, 3, 2, {1, 2}, {0}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeTempDat(numbered(c.rows));
        FTACK& w = open();
        w.Op[c.kind]->click();
        w.SSR[c.start]->click();
        for (int r : c.unchecked) w.FGrid->setCellChecked(r, 1, tavro::Grid::Unchecked);
        w.Command2->click();
        const auto names = nameLines();
        ASSERT_EQ(names.size(), c.perPage.size());
        for (size_t p = 0; p < names.size(); ++p) EXPECT_EQ(static_cast<int>(names[p].size()), c.perPage[p]) << p;
        const QSizeF paper = pdfPaperMm(pdf());
        EXPECT_NEAR(paper.width(), 210, 0.5);
        EXPECT_NEAR(paper.height(), 297, 0.5);
        const auto& sheet = tavro::labels::sheetKind(c.kind);
        auto expectAt = [&](const Word& word, int cell) {
            const typMmPoint p = tavro::labels::linePoint(sheet, cell, 4);
            EXPECT_NEAR(word.x0, p.X, 0.5) << word.text.toStdString();
            EXPECT_NEAR(word.y0, p.Y, 0.5) << word.text.toStdString();
        };
        if (c.firstCell >= 0) {
            expectAt(names.front().front(), c.firstCell);
            expectAt(names.back().back(), c.lastCell);
        }
        tavro::unloadAllForms();
        QFile::remove(pdf());
    }
}

// Nothing checked from the first cell prints nothing at all.
TEST_F(Ftack, NothingCheckedPrintsNothing) {
    writeTempDat(numbered(3));
    FTACK& w = open();
    uncheck(w, {1, 2, 3});
    w.Command2->click();
    EXPECT_FALSE(printed());
}

// The five lines of a label as printed, with the honorific chosen; a blank address line 1 on the
// last sheet prints no name. An unknown printer name leaves the current printer.
TEST_F(Ftack, PrintsTheFiveLinesOfALabel) {
    writeTempDat({{u("1234567"), u("東京都港区"), u("ハイツ101"), u("山田様方"), u("山田太郎")},
                  {u("2345678"), u("　"), {}, {}, u("住所なし")}});
    FTACK& w = open();
    w.cmbKei->setCurrentIndex(1);
    emit w.cmbKei->activated(1);
    EXPECT_EQ(w.honorific(), u("殿"));
    // A printer name no installed printer carries: the current printer prints.
    w.TextPRNNM->setEditText(u("存在しないプリンター"));
    w.Command2->click();
    const auto pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1u);
    const auto& sheet = tavro::labels::sheetKind(0);
    struct Line {
        const char* text;
        int line;
    } lines[] = {{"〒", 0}, {"123-4567", 0}, {"東京都港区", 1}, {"ハイツ101", 2}, {"山田様方", 3}, {"山田太郎", 4}, {"殿", 4}};
    for (const Line& l : lines) {
        const Word* word = find(pages[0], u(l.text));
        ASSERT_TRUE(word) << l.text;
        EXPECT_NEAR(word->y0, tavro::labels::linePoint(sheet, 0, l.line).Y, 0.5) << l.text;
    }
    EXPECT_NEAR(find(pages[0], u("〒"))->x0, 23.4, 0.5);
    EXPECT_NEAR(find(pages[0], u("山田太郎"))->x0, 37.8, 0.5);
    EXPECT_TRUE(find(pages[0], u("234-5678")));
    EXPECT_FALSE(find(pages[0], u("住所なし")));
}

// Cancel at the question, and no printer name: a message each, nothing printed; the printer's
// own name goes into the box for the user to keep.
TEST_F(Ftack, CancelOrNoPrinterNamePrintsNothing) {
    writeTempDat(numbered(2));
    FTACK& w = open();
    folder->clearMsgBoxes();
    folder->answer(tavro::vbCancel);
    w.Command2->click();
    EXPECT_EQ(folder->prompts(), QStringList({u("タックシールを準備して下さい。\r\nＯＫで印刷を開始します。"), u("印刷を中止します。")}));
    w.TextPRNNM->setEditText(QString());
    folder->clearMsgBoxes();
    w.Command2->click();
    ASSERT_EQ(folder->prompts().size(), 2);
    // The printer the desktop's printer settings chose, named as such (not Windows').
    EXPECT_EQ(folder->prompts().at(1), u("書式のプリンターが指定されていません！\r\n"
                                         "システムのプリンター設定で選ばれているこのプリンターで\r\n"
                                         "よければ「基本更新」ボタンを押して下さい。\r\n"
                                         "また、▼で一覧から選択して、「基本更新」ボタンを\r\n"
                                         "押してください。"));
    EXPECT_EQ(w.TextPRNNM->currentText(), u("PDF"));
    EXPECT_FALSE(printed());
}

// The printer panel keeps the printer name and the margins with layout 1 in hag97.mdb; it shows
// the label sheets' A4 paper also when a postcard window left the printer on postcards.
TEST_F(Ftack, TheHeaderKeepsPrinterAndMargins) {
    writeTempDat(numbered(1));
    pus_SetPaperHagaki(QStringLiteral("tate"));
    {
        FTACK& w = open();
        EXPECT_EQ(w.Text3->text(), u("210"));
        EXPECT_EQ(w.Text4->text(), u("297"));
        w.TextPRNNM->setEditText(u(" Office Printer "));
        w.VScroll2[0]->setValue(5);
        EXPECT_EQ(w.Text1[15]->text(), u("5"));
        w.Text1[14]->setText(QString());  // an empty box keeps what is stored
        w.Command10->click();
        w.Text1[14]->setText(u("-2.5"));
        w.Command10->click();
        w.Text1[14]->setText(QString());
        w.Command10->click();
        w.Command3->click();
    }
    tavro::unloadAllForms();
    FTACK& again = dynamic_cast<FTACK&>(*tavro::findWindow(QStringLiteral("FTACK"))->instance());
    EXPECT_EQ(again.TextPRNNM->currentText(), u("Office Printer"));
    EXPECT_EQ(again.Text1[15]->text(), u("5"));
    EXPECT_EQ(again.Text1[14]->text(), u("-2.5"));
}

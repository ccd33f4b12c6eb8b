// The list print editor opened from the customer list: the sheet, selection and deletion,
// margins, typeface, printer, and the printed pages read back from PDF.
#include "support/screenchecks.h"
#include "customers/customer_fixture.h"
#include "customers/list_helpers.h"
#include "print/printfixture.h"
#include "support/typing.h"

#include "customers/frmjin001.h"
#include "mail/printall.h"
#include "mail/tableprinter.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "print/moduleprnter.h"
#include "print/printer.h"
#include "shell/windowregistry.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTimer>

using namespace customers_test;
using tavro::PrintAll;

namespace {

// ---- the header language ----

TEST(HeaderLanguage, TheEditorsHeaderGivesAnEmptyLineTheTitleAndTheDate) {
    const tavro::HeaderFont sheet{u("ＭＳ 明朝"), 9};
    // The spec holds two font definitions, each closed by /fs1 or /fs2 to fill slot 1 or 2. /f1
    // and /f2 select a slot, and the HeaderFont flags follow /fb, /fi, /fu and /fk in that order.
    // /l, /c and /r pick the left, centre or right part, and /n ends a line. The spec therefore
    // gives an empty line, the centred title and the right-hand date.
    const QString spec = u("/fn\"ＭＳ 明朝\"/fz\"8\"/fb1/fi0/fu1/fk0/fs1/fn\"ＭＳ ゴシック\"/fz\"14\"/fb1/fi1/fu1/fk0/fs2"
                           "/l/n/c/f2") + tavro::headerLiteral(u("車検/p一覧")) +
                         u("/n/l/r/f1/作成日 ") + tavro::headerLiteral(u("R 8/04/01")) + u("/n");
    // The sheet font is passed in as well as the spec; every font this spec uses comes from its
    // own definitions.
    const auto lines = tavro::parseHeader(spec, sheet);
    ASSERT_EQ(lines.size(), 3u);
    const tavro::HeaderFont mincho8{u("ＭＳ 明朝"), 8, true, false, true, false};
    const tavro::HeaderFont gothic14{u("ＭＳ ゴシック"), 14, true, true, true, false};

    // The empty line still carries a font, so it takes up height in the header.
    for (const auto& part : lines[0].parts) EXPECT_TRUE(part.empty());
    EXPECT_EQ(lines[0].font, gothic14);  // the empty line is as high as the font in force

    ASSERT_EQ(lines[1].parts[tavro::HeaderLine::Centre].size(), 1u);
    // Text wrapped by headerLiteral keeps "/p" as plain characters instead of turning it into a
    // page number.
    EXPECT_EQ(lines[1].parts[tavro::HeaderLine::Centre][0].text, u("車検/p一覧"));
    EXPECT_EQ(lines[1].parts[tavro::HeaderLine::Centre][0].font, gothic14);
    EXPECT_TRUE(lines[1].parts[tavro::HeaderLine::Left].empty());

    ASSERT_EQ(lines[2].parts[tavro::HeaderLine::Right].size(), 1u);
    // "作成日 " and the literal date sit next to each other in the same font and come back as one
    // item.
    EXPECT_EQ(lines[2].parts[tavro::HeaderLine::Right][0].text, u("作成日 R 8/04/01"));
    EXPECT_EQ(lines[2].parts[tavro::HeaderLine::Right][0].font, mincho8);

    // The same parser reads footers. Here /p sits outside a literal, so it becomes a page-number
    // item in slot 2's font, and slot 1's definition goes unused.
    const auto footer = tavro::parseHeader(u("/fn\"ＭＳ ゴシック\"/fz\"8\"/fb0/fi0/fu0/fk0/fs1/fn\"ＭＳ 明朝\"/fz\"10\"/fb1/fi0/fu1/fk0/fs2"
                                             "/l/r/f2/pページ/n"),
                                           sheet);
    ASSERT_EQ(footer.size(), 1u);
    const auto& right = footer[0].parts[tavro::HeaderLine::Right];
    ASSERT_EQ(right.size(), 2u);
    // The number comes before "ページ", which is why the PDF tests below look for words such as
    // "1ページ".
    EXPECT_TRUE(right[0].pageNumber);
    EXPECT_EQ(right[1].text, u("ページ"));
    EXPECT_EQ(right[1].font, (tavro::HeaderFont{u("ＭＳ 明朝"), 10, true, false, true, false}));
}

// ---- the window ----

class ListPrint : public CustomerTest {
protected:
    // The printer and g_PrnPaper both get paper 9, orientation 1. The PDF tests measure 210 × 297
    // mm pages from these settings, and orientation 1 shows as "用紙方向：縦".
    void SetUp() override {
        CustomerTest::SetUp();
        tavro::registerPrintAll();
        tavro::printer().usePdf(pdf());
        tavro::printer().setPaperSize(9);
        tavro::printer().setOrientation(1);
        g_PrnPaper.PaperSize = 9;
        g_PrnPaper.Orientation = 1;
        list = std::make_unique<frmJin001>();
        list->show();
    }
    // Registering an empty factory removes PrintAll, so later tests find no editor. The print
    // dialogs are reset and any open print job is killed before the list window and the base
    // fixture go away.
    void TearDown() override {
        tavro::registerWindow(u("PrintAll"), {});
        tavro::setPrintDialogs({});
        tavro::printer().KillDoc();
        list.reset();
        CustomerTest::TearDown();
    }
    QString pdf() const { return folder->file(u("list.pdf")); }

    // Presses "表印刷" on the customer list and works the editor it opens, then closes it.
    // False when no editor opened.
    bool withEditor(const std::function<void(PrintAll&)>& work) {
        bool opened = false;
        // The callback is queued before the click, so it runs inside the event loop the click
        // enters while the editor is open. If the click returns without opening one, the dialog is
        // not found and opened stays false.
        QTimer::singleShot(0, [&] {
            auto* w = list->findChild<QDialog*>(u("PrintAll"));
            if (!w) return;
            opened = true;
            // The cast relies on the object name "PrintAll" belonging only to the editor.
            work(*static_cast<PrintAll*>(w));
            // Closing the editor ends the loop the click is waiting in, so click() returns.
            w->close();
        });
        click(list->Command12);
        return opened;
    }

    static void clickSheet(PrintAll& w, int row, int col) {
        tavro::Grid* g = w.SS;
        const QModelIndex at = g->model()->index(row, col);
        // Scrolling first keeps the cell's visual rectangle inside the viewport, so the click
        // lands on that cell and not off screen.
        g->scrollTo(at);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(at).center());
    }

    std::unique_ptr<frmJin001> list;
};

TEST_F(ListPrint, OpensOnTheCustomerListWithItsSettingsAndTheWholeList) {
    const tavro::Grid& fgrid = *list->FGrid;
    // Row 0 holds the captions, so this count includes the caption row.
    ASSERT_EQ(fgrid.rows(), 10);  // every customer with a name
    ASSERT_TRUE(withEditor([&](PrintAll& w) {
        EXPECT_EQ(w.windowTitle(), u("一覧表印刷の編集と印刷"));
        EXPECT_EQ(w.Text3->text(), u(""));  // the customer list hands over an empty title
        EXPECT_EQ(w.Text1->text(), u("未選択"));
        EXPECT_EQ(w.Text2->text(), u("未選択"));
        EXPECT_EQ(g_ListPrnSet.JobName, u("一覧表の印刷"));
        EXPECT_EQ(g_ListPrnSet.Header, u("/l/n/c/f2/n"));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(w.Text4[i]->text(), u("6"));
            EXPECT_EQ(w.VScroll1[i]->value(), 6);
        }
        // The 6 mm of each box is kept in twips: 6 × 56.7 = 340.2, stored as 340.
        EXPECT_EQ(g_ListPrnSet.MarginLeft, 340);
        EXPECT_EQ(g_ListPrnSet.MarginBottom, 340);
        for (QCheckBox* c : {w.Chk1, w.Chk2, w.Chk3, w.Chk4, w.Chk5, w.Chk6, w.AbortDialogChk}) EXPECT_TRUE(c->isChecked());
        EXPECT_EQ(w.Label1->text(), u("用紙方向：縦"));
        // The paper preview is taller than wide in portrait; the printer-setup test sees it swap
        // to 129 × 101.
        EXPECT_EQ(w.ImF->size(), QSize(101, 129));

        // The list's cells, captions and column 0 included, then one empty row and column.
        ASSERT_EQ(w.SS->rows(), fgrid.rows() + 1);
        ASSERT_EQ(w.SS->cols(), fgrid.cols() + 1);
        for (int c = 0; c < fgrid.cols(); ++c) {
            EXPECT_EQ(w.SS->colWidth(c), fgrid.colWidth(c)) << c;
            for (int r = 0; r < fgrid.rows(); ++r) EXPECT_EQ(w.SS->textMatrix(r, c), fgrid.textMatrix(r, c)) << r << "," << c;
        }
        EXPECT_EQ(w.SS->textMatrix(0, 1), u("顧客名１"));
        EXPECT_EQ(w.sheetFont(), (tavro::HeaderFont{u("ＭＳ 明朝"), 9}));
    }));
}

TEST_F(ListPrint, TitleFileAndListFileDecideWhatOpens) {
    // No title file: the default title; no list file: a message and no window.
    QFile::remove(folder->file(u("TITL.DAT")));
    // A 2 × 2 grid with one filled cell saved as hyou.vsg is enough for Form_Load to succeed.
    tavro::Grid g;
    g.setRows(2);
    g.setCols(2);
    g.setTextMatrix(1, 1, u("x"));
    ASSERT_TRUE(g.saveGrid(folder->file(u("hyou.vsg"))));
    {
        PrintAll w;
        ASSERT_TRUE(w.Form_Load());
        EXPECT_EQ(w.Text3->text(), u("一覧表印刷"));
        // The default title goes into the header between /c/f2 and /n, the same place the customer
        // list's empty title takes.
        EXPECT_EQ(g_ListPrnSet.Header, u("/l/n/c/f2一覧表印刷/n"));
    }
    QFile::remove(folder->file(u("hyou.vsg")));
    // Once hyou.vsg is gone, asking the registry for the window yields none, and exactly one
    // critical message explains why.
    EXPECT_EQ(tavro::findWindow(u("PrintAll"))->instance(), nullptr);
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_EQ(folder->msgBoxes()[0].prompt, u("印刷データがありません。"));
    EXPECT_EQ(folder->msgBoxes()[0].buttons, tavro::vbCritical);
}

TEST_F(ListPrint, DeletingNeedsAChosenCellAndNeverTakesTheHeadings) {
    ASSERT_TRUE(withEditor([&](PrintAll& w) {
        const int rows = w.SS->rows(), cols = w.SS->cols();
        // Nothing chosen yet: nothing is deleted and no confirmation is asked.
        click(w.Command3);
        click(w.Command4);
        ASSERT_EQ(folder->msgBoxes().size(), 2);
        EXPECT_EQ(folder->msgBoxes()[0].buttons, tavro::vbInformation);
        EXPECT_TRUE(folder->msgBoxes()[0].prompt.startsWith(u("削除する行が選択されていません。")));
        EXPECT_TRUE(folder->msgBoxes()[1].prompt.startsWith(u("削除する列が選択されていません。")));
        // A row heading chosen: the heading column stays.
        clickSheet(w, 2, 0);
        EXPECT_EQ(w.selectedCol(), 0);
        click(w.Command4);
        EXPECT_EQ(folder->msgBoxes().size(), 3);
        EXPECT_EQ(w.SS->rows(), rows);
        EXPECT_EQ(w.SS->cols(), cols);
        folder->clearMsgBoxes();

        // A cell chosen: its column and row headings show.
        const QString second = w.SS->textMatrix(2, 1);
        clickSheet(w, 2, 6);
        EXPECT_EQ(w.Text1->text(), u("住所"));
        EXPECT_EQ(w.Text2->text(), w.SS->textMatrix(2, 0));
        // The answers are used in order: Cancel for the first Command3, OK for the second.
        folder->answers({tavro::vbCancel, tavro::vbOK});
        click(w.Command3);
        EXPECT_EQ(w.SS->rows(), rows);
        click(w.Command3);
        ASSERT_EQ(folder->msgBoxes().size(), 2);
        // The question names the row: its number and its cells.
        EXPECT_TRUE(folder->msgBoxes()[1].prompt.startsWith(u("削除された行の復帰はできません。\r\n行を削除しますか？\r\n\r\n2行目　")))
            << folder->msgBoxes()[1].prompt.toStdString();
        EXPECT_TRUE(folder->msgBoxes()[1].prompt.contains(second)) << folder->msgBoxes()[1].prompt.toStdString();
        // Cancel is the default: Enter deletes nothing.
        EXPECT_EQ(folder->msgBoxes()[1].buttons, tavro::vbOKCancel | tavro::vbExclamation | tavro::vbDefaultButton2);
        EXPECT_EQ(w.SS->rows(), rows - 1);
        EXPECT_NE(w.SS->textMatrix(2, 1), second);
        EXPECT_EQ(w.Text2->text(), u("未選択"));  // chosen afresh before the next deletion
        EXPECT_TRUE(w.SS->selectionModel()->selectedIndexes().isEmpty());  // and nothing highlighted

        // The arrow keys choose as a click does: the highlighted cell is the chosen one.
        clickSheet(w, 2, 6);
        // Down moves the highlight from row 2 to row 3, and the chosen row and its heading in
        // Text2 follow it.
        QTest::keyClick(w.SS, Qt::Key_Down);
        EXPECT_EQ(w.selectedRow(), 3);
        EXPECT_EQ(w.Text2->text(), w.SS->textMatrix(3, 0));

        clickSheet(w, 3, 6);
        folder->answer(tavro::vbOK);
        click(w.Command4);
        EXPECT_EQ(folder->msgBoxes().back().prompt,
                  u("削除された列の復帰はできません。\r\n列を削除しますか？\r\n\r\n6列目　「住所」"));
        ASSERT_EQ(w.SS->cols(), cols - 1);
        // The column to the right moves into index 6 and keeps its own 2000 width.
        EXPECT_EQ(w.SS->textMatrix(0, 6), u("住所２"));
        EXPECT_EQ(w.SS->colWidth(6), 2000);
    }));
}

// Answers the font and printer dialogs without showing them. It records the flags chooseFont
// receives. When accept is false both dialogs report cancel; otherwise the font gets the set
// family and size, and the printer turns landscape.
struct FontAnswer : tavro::PrintDialogs {
    bool accept = true;
    QString family;
    double size = 0;
    int flags = -1;
    bool chooseFont(QFont& f, int fl, QWidget*) override {
        flags = fl;
        if (!accept) return false;
        f.setFamily(family);
        f.setPointSizeF(size);
        return true;
    }
    bool printerSetup(QPrinter& p, int, QWidget*) override {
        if (!accept) return false;
        p.setPageOrientation(QPageLayout::Landscape);
        return true;
    }
};

TEST_F(ListPrint, TypefaceChangeRebuildsTheSheetOnlyWhenChosenAndConfirmed) {
    auto dialogs = std::make_unique<FontAnswer>();
    FontAnswer* fonts = dialogs.get();
    tavro::setPrintDialogs(std::move(dialogs));
    ASSERT_TRUE(withEditor([&](PrintAll& w) {
        const int rows = w.SS->rows();
        // Deleting row 1 first makes a later rebuild visible as the row count returning to rows.
        clickSheet(w, 1, 1);
        folder->answer(tavro::vbOK);
        click(w.Command3);
        ASSERT_EQ(w.SS->rows(), rows - 1);
        folder->clearMsgBoxes();

        // Cancelled dialog: no question, nothing changes.
        fonts->accept = false;
        click(w.Command5);
        EXPECT_EQ(fonts->flags, 259);
        EXPECT_TRUE(folder->msgBoxes().isEmpty());
        EXPECT_EQ(w.SS->rows(), rows - 1);

        // Chosen but not confirmed: nothing changes.
        fonts->accept = true;
        fonts->family = u("IPAGothic");
        // A 10.5 point answer is expected back as size 10 in sheetFont.
        fonts->size = 10.5;
        folder->answer(tavro::vbNo);
        click(w.Command5);
        ASSERT_EQ(folder->msgBoxes().size(), 1);
        EXPECT_EQ(folder->msgBoxes()[0].prompt, u("表の表示を変更します。\r\n変更しない場合、印刷に変更点は反映されません。\r\n"
                                                  "変更にはしばらく時間がかかります。\r\nいいえを選択した場合何もせずに終了します。"));
        // Yes gives up the sheet's edits: Enter keeps them.
        EXPECT_EQ(folder->msgBoxes()[0].buttons, tavro::vbYesNo | tavro::vbInformation | tavro::vbDefaultButton2);
        EXPECT_EQ(w.SS->rows(), rows - 1);
        EXPECT_EQ(w.sheetFont().size, 9);

        // Confirmed: the whole hand-off list again, in the chosen face and whole size.
        w.SS->setTextMatrix(1, 1, u("書き換え"));
        folder->answer(tavro::vbYes);
        click(w.Command5);
        EXPECT_EQ(w.SS->rows(), rows);
        EXPECT_EQ(w.SS->textMatrix(1, 1), list->FGrid->textMatrix(1, 1));
        EXPECT_EQ(w.sheetFont(), (tavro::HeaderFont{u("IPAGothic"), 10}));
    }));
}

TEST_F(ListPrint, MarginsFollowBoxAndBarAndStayWithinAHundredMillimetres) {
    ASSERT_TRUE(withEditor([&](PrintAll& w) {
        // Each case gives the box index (0 left, 1 top, 2 right, 3 bottom), the text typed, and
        // the expected bar value and margin at 56.7 twips per mm. "12.5" gives bar 12 and 709
        // twips (708.75 rounded). "150" is held at 100 and 5670. "-3" gives 0. "20mm" reads as 20
        // and 1134.
        struct Case {
            int index;
            const char* typed;
            int bar;
            qint32 twips;
        } cases[] = {
            {0, "12.5", 12, 709}, {1, "0", 0, 0}, {2, "150", 100, 5670}, {3, "-3", 0, 0}, {1, "20mm", 20, 1134},
        };
        for (const Case& c : cases) {
            // Selecting all makes the typed text replace the box's value instead of being appended
            // to it.
            w.Text4[c.index]->selectAll();
            tavro::test::typeText(w.Text4[c.index], u(c.typed));
            EXPECT_EQ(w.VScroll1[c.index]->value(), c.bar) << c.typed;
            const qint32 margins[] = {g_ListPrnSet.MarginLeft, g_ListPrnSet.MarginTop, g_ListPrnSet.MarginRight, g_ListPrnSet.MarginBottom};
            EXPECT_EQ(margins[c.index], c.twips) << c.typed;
        }
        EXPECT_EQ(w.Text4[0]->text(), u("12.5"));  // a typed decimal stays as typed
        // The upper arrow raises the value; the box follows the bar.
        QScrollBar* bar = w.VScroll1[3];
        // A click 2 pixels from the top hits the upper arrow. Bar 3 stood at 0 after "-3" and
        // rises to 1, so the bottom margin is 56.7 rounded to 57 twips.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 2));
        EXPECT_EQ(bar->value(), 1);
        EXPECT_EQ(w.Text4[3]->text(), u("1"));
        EXPECT_EQ(g_ListPrnSet.MarginBottom, 57);
    }));
}

TEST_F(ListPrint, PrinterSetupRedrawsThePaperOnlyWhenConfirmed) {
    auto dialogs = std::make_unique<FontAnswer>();
    FontAnswer* answer = dialogs.get();
    tavro::setPrintDialogs(std::move(dialogs));
    ASSERT_TRUE(withEditor([&](PrintAll& w) {
        // A cancelled setup leaves both the label and g_PrnPaper portrait.
        answer->accept = false;
        click(w.Command1);
        EXPECT_EQ(w.Label1->text(), u("用紙方向：縦"));
        EXPECT_EQ(g_PrnPaper.Orientation, 1);
        answer->accept = true;
        click(w.Command1);
        // An accepted setup lands in g_PrnSave, and g_PrnPaper takes both its orientation and its
        // paper size.
        EXPECT_EQ(g_PrnSave.Orientation, 2);
        EXPECT_EQ(g_PrnPaper.Orientation, 2);
        EXPECT_EQ(g_PrnPaper.PaperSize, g_PrnSave.PaperSize);
        EXPECT_EQ(w.Label1->text(), u("用紙方向：横"));
        EXPECT_EQ(w.ImF->size(), QSize(129, 101));
    }));
}

// ---- printed pages ----

struct Word {
    QString text;
    int page;
    // pdfWords converts these from PDF points.
    double x1, y1, x2, y2;  // mm
};

// Runs pdftotext -bbox to standard output and scans it with one regex that matches either a page
// tag or a word element. Each page tag advances the counter, so the first page's words get page 1.
std::vector<Word> pdfWords(const QString& pdf) {
    std::vector<Word> out;
    const QString html = runTool(u("pdftotext"), {u("-bbox"), pdf, u("-")});
    static const QRegularExpression re(
        u("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == u("<page ")) {
            ++page;
            continue;
        }
        out.push_back({m.captured(5), page, m.captured(1).toDouble() * kMmPerPt, m.captured(2).toDouble() * kMmPerPt,
                       m.captured(3).toDouble() * kMmPerPt, m.captured(4).toDouble() * kMmPerPt});
    }
    return out;
}

std::vector<Word> wordsOn(const std::vector<Word>& words, int page) {
    std::vector<Word> out;
    for (const Word& w : words)
        if (w.page == page) out.push_back(w);
    return out;
}

// Exact text match only, and the first hit wins. The pointer points into words, so that vector
// must outlive it.
const Word* find(const std::vector<Word>& words, const QString& text) {
    for (const Word& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

class ListPrintPdf : public ListPrint {
protected:
    void SetUp() override {
        ListPrint::SetUp();
        // Only pdftotext is required; without it every test of this fixture fails in SetUp.
        ASSERT_TRUE(haveTool(u("pdftotext"))) << "poppler-utils missing: scripts/setup-deps installs it";
    }
    // Prints from the editor after setting the title and all four margins.
    void printWith(const QString& title, int marginMm, const std::function<void(PrintAll&)>& before = {}) {
        ASSERT_TRUE(withEditor([&](PrintAll& w) {
            w.Text3->setText(title);
            // Setting a bar also sets its box and margin, as the margin test shows, so all four
            // margins become marginMm.
            for (QScrollBar* b : w.VScroll1) b->setValue(marginMm);
            if (before) before(w);
            // Unchecking the box keeps the progress box away, so printing runs to the end without
            // a cancel question.
            w.AbortDialogChk->setChecked(false);
            click(w.PrintBtn);
        }));
    }
};

TEST_F(ListPrintPdf, HeaderFooterAndTableLandWithinTheMargins) {
    for (int margin : {20, 0}) {
        SCOPED_TRACE(margin);
        // Removing the old PDF keeps the second margin's pages from being mixed with the first
        // run's.
        QFile::remove(pdf());
        printWith(u("顧客一覧"), margin);
        const auto words = pdfWords(pdf());
        const int pages = pdfPages(pdf());
        ASSERT_GE(pages, 2);
        const auto first = wordsOn(words, 1);

        // Title centred on the second header line; "作成日" and the date of printing at the right.
        const Word* title = find(first, u("顧客一覧"));
        ASSERT_TRUE(title);
        // The title is centred on the 210 mm page, whose middle is 105 mm.
        EXPECT_NEAR((title->x1 + title->x2) / 2, 105, 0.5);
        EXPECT_GT(title->y1, margin + 3.0);  // below the empty first line
        const Word* made = find(first, u("作成日"));
        // pdftotext splits words at spaces, so "作成日", "R" and the date come back as separate
        // words.
        const Word* date = find(first, u("8/04/01"));
        ASSERT_TRUE(made && date);
        // The right part ends at the right margin, 210 − margin.
        EXPECT_NEAR(date->x2, 210 - margin, 0.5);
        EXPECT_GT(made->y1, title->y2 - 0.5);

        // The page number at the bottom right of every page.
        for (int p = 1; p <= pages; ++p) {
            const auto onPage = wordsOn(words, p);
            const Word* footer = find(onPage, QString::number(p) + u("ページ"));
            ASSERT_TRUE(footer) << p;
            EXPECT_NEAR(footer->x2, 210 - margin, 0.5);
            EXPECT_LE(footer->y2, 297 - margin + 0.5);
            // The footer's foot lies inside the bottom margin and within 6 mm of it.
            EXPECT_GT(footer->y2, 297 - margin - 6);
        }

        // The row headings start at the left margin, under the header.
        const Word* no = find(first, u("NO"));
        ASSERT_TRUE(no);
        EXPECT_GE(no->x1, margin);
        // 480 twips / 56.7 ≈ 8.5 mm, the space the headings may start within from the left margin.
        EXPECT_LT(no->x1, margin + 480 / 56.7);
        EXPECT_GT(no->y1, date->y2);
    }
}

TEST_F(ListPrintPdf, AWideListGoesAcrossPagesWithoutTheDeletedRow) {
    QString deleted;
    printWith(u("一覧"), 6, [&](PrintAll& w) {
        deleted = w.SS->textMatrix(3, 1);
        clickSheet(w, 3, 1);
        folder->answer(tavro::vbOK);
        click(w.Command3);
        // The clock is set after the editor opened, so the header date shows the time of printing.
        tavro::setFixedNow(QDateTime(QDate(2027, 1, 5), QTime(9, 0)));  // printed a day later than opened
    });
    const auto words = pdfWords(pdf());
    // 2027 follows year 8 (2026), so the header reads 9/01/05.
    EXPECT_TRUE(find(words, u("9/01/05")));
    EXPECT_EQ(find(words, deleted), nullptr) << deleted.toStdString();
    EXPECT_TRUE(find(words, list->FGrid->textMatrix(4, 1)));
    // pdfinfo reports the document information, where the job name set by the editor is expected.
    EXPECT_TRUE(runTool(u("pdfinfo"), {pdf()}).contains(u("一覧表の印刷")));

    // All columns fit on no page: later columns follow on later pages, each with the row headings.
    const int pages = pdfPages(pdf());
    ASSERT_GE(pages, 2);
    const Word* first = find(words, u("顧客名１"));
    const Word* last = find(words, u("メール"));
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->page, 1);
    EXPECT_GT(last->page, 1);
    // Every page, including those holding only later columns, repeats the row headings.
    for (int p = 1; p <= pages; ++p) EXPECT_TRUE(find(wordsOn(words, p), u("NO"))) << p;
}

TEST_F(ListPrint, TheProgressBoxCancelsThePrint) {
    ASSERT_TRUE(withEditor([&](PrintAll& w) {
        QString label;
        // Queued inside the editor's callback, this runs once PrintBtn's click enters its loop,
        // while the progress box named "PrintProgress" is open. The abort box is checked by
        // default here.
        QTimer::singleShot(0, [&] {
            if (auto* box = w.findChild<QProgressDialog*>(u("PrintProgress"))) {
                label = box->labelText();
                box->cancel();
            }
        });
        click(w.PrintBtn);
        EXPECT_EQ(label, u("印刷中です・・・・・"));
    }));
    // Cancelling leaves either no PDF or one with no pages.
    EXPECT_FALSE(QFile::exists(pdf()) && pdfPages(pdf()) > 0);
}

}  // namespace

// The list print editor as the customer list opens it: every box with its caption beside it,
// every text whole in its box, no two captions run together.
TEST_F(ListPrint, EveryBoxHasItsCaptionAndRoom) {
    ASSERT_TRUE(withEditor([](PrintAll& w) {
        // Pending events are handled first, so layout and painting settle before the picture and
        // the checks.
        QCoreApplication::processEvents();
        tavro::test::keepPicture(&w, QStringLiteral("PrintAll"));
        tavro::test::expectCaptionsAndRoom(&w);
    }));
}

// The quick postcard: cards printed from TEMP.DAT (read back from the PDF) and the reduced card.
#include "mail/addresswindows.h"
#include "mail/frmprnhagaki.h"
#include "mail/quickcard.h"
#include "mail_fixture.h"
#include "print/commondialog.h"
#include "print/picturebox.h"
#include "shell/globals.h"
#include "shell/windowregistry.h"

#include <QComboBox>
#include <QPushButton>

using namespace mail_test;

namespace {

class QuickCard : public MailTest {
protected:
    frmPrnHAGAKI& open() {
        tavro::registerAddressPrintWindows();
        return dynamic_cast<frmPrnHAGAKI&>(*tavro::findWindow(QStringLiteral("frmPrnHAGAKI"))->instance());
    }
};

}  // namespace

// One card: on the postcard, portrait; every code digit inside its box of the printed card
// (both ends and the middle), the address, the 様方 line and the name one character under the
// other, the shop's code in the sender boxes.
TEST_F(QuickCard, PrintsTheCardInTheCodeBoxes) {
    shop("123-4567", "03-1234-5678");
    writeTempDat({{u("765-4321"), u("東京都港区"), u("ハイツ１０１"), u("山田様方"), u("山田太郎")}});
    frmPrnHAGAKI& w = open();
    EXPECT_EQ(w.windowTitle(), u("葉書印刷"));
    w.Command2->click();
    EXPECT_EQ(folder->prompts().last(), u("葉書を準備して下さい。\r\nＯＫで印刷を開始します。"));
    const Page card = postcardPage();
    ASSERT_FALSE(card.empty());
    const QString digits = u("7654321");
    for (int i = 0; i < 7; ++i) {
        std::vector<const Word*> hits;
        for (const Word& word : card)
            if (word.text == digits.mid(i, 1) && word.y0 < 30) hits.push_back(&word);
        ASSERT_EQ(hits.size(), 1u) << i;
        const Word& d = *hits[0];
        EXPECT_GE(d.x0, kCodeLeft[i]) << i;
        EXPECT_LE(d.x1, kCodeLeft[i] + 5.7) << i;
        EXPECT_GT(d.cy(), 12) << i;
        EXPECT_LT(d.cy(), 20) << i;
    }
    EXPECT_EQ(column(card, 80), u("東京都港区"));
    EXPECT_EQ(column(card, 73), u("ハイツ一○一"));
    EXPECT_EQ(column(card, 66, 30), u("山田様方"));  // a millimetre clear of address 2
    EXPECT_EQ(column(card, 50), u("山田太郎様"));  // the blank between name and honorific prints as a gap
    // The shop: its code one digit per sender box, the fourth after the wider gap; the telephone
    // in kanji digits with "│" for "-".
    for (int i = 0; i < 7; ++i) {
        std::vector<const Word*> hits;
        for (const Word& word : card)
            if (word.text == QString::number(i + 1) && word.y0 > 130) hits.push_back(&word);
        ASSERT_EQ(hits.size(), 1u) << i;
        const double boxLeft = 6 + 4 * i + (i >= 3 ? 1 : 0);
        EXPECT_GE(hits[0]->x0, boxLeft - 0.5) << i;
        EXPECT_LE(hits[0]->x1, boxLeft + 4 + 0.5) << i;
    }
    EXPECT_EQ(column(card, 4), u("電話○三│一二三四│五六七八"));
    EXPECT_EQ(column(card, 20, 0, 130), u("ミルダ自動車"));
    EXPECT_EQ(column(card, 30), u("横浜市中区"));
}

// Address 1 of thirteen double-byte characters: twelve in its own column, the thirteenth heads
// address 2 before a blank and the record's own address 2.
TEST_F(QuickCard, ALongAddressRunsOnIntoTheSecondLine) {
    writeTempDat({{u("1234567"), u("東京都千代田区丸の内一丁目"), u("ビル５Ｆ"), {}, u("丸野内子")}});
    open().Command2->click();
    const auto pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(column(pages[0], 80), u("東京都千代田区丸の内一丁"));
    EXPECT_EQ(column(pages[0], 73), u("目ビル五Ｆ"));
    const auto lines = tavro::mail::cardAddressLines(u("東京都千代田区丸の内一丁目"), u("ビル５Ｆ"));
    EXPECT_EQ(lines.address2, u("目 ビル５Ｆ"));
    // Twelve characters stay whole; half-width characters count one byte each at the cut.
    EXPECT_EQ(tavro::mail::cardAddressLines(u("東京都千代田区丸の内一丁"), u("X")).address1, u("東京都千代田区丸の内一丁"));
    const auto mixed = tavro::mail::cardAddressLines(u("港区1-2-3芝公園ハイツ四〇五号室"), {});
    EXPECT_EQ(mixed.address1, u("港区1-2-3芝公園ハイツ四"));
    EXPECT_EQ(mixed.address2, u("〇五号室 "));
}

// Every record of the file is a card, one page each; the honorific chosen goes on each.
TEST_F(QuickCard, EveryRecordIsACard) {
    writeTempDat(numbered(3));
    frmPrnHAGAKI& w = open();
    w.cmbKei->setCurrentIndex(2);
    emit w.cmbKei->activated(2);
    EXPECT_EQ(w.honorific(), u("御中"));
    w.Command2->click();
    const auto pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 3u);
    const QStringList names = {u("宛名一御中"), u("宛名二御中"), u("宛名三御中")};
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(column(pages[k], 50), names.at(static_cast<qsizetype>(k)));
}

// A file without a record says so and prints nothing; a missing file has its own message; Cancel
// prints nothing.
TEST_F(QuickCard, NoRecordNoFileOrCancelPrintNothing) {
    writeTempDat({});
    frmPrnHAGAKI& w = open();
    EXPECT_EQ(folder->prompts(), QStringList{u("データがありません！")});
    folder->clearMsgBoxes();
    w.Command2->click();
    EXPECT_EQ(folder->prompts(), QStringList({u("葉書を準備して下さい。\r\nＯＫで印刷を開始します。"), u("データがありません！")}));
    EXPECT_FALSE(printed());

    writeTempDat(numbered(1));
    folder->clearMsgBoxes();
    folder->answer(tavro::vbCancel);
    w.Command2->click();
    EXPECT_EQ(folder->prompts().last(), u("印刷を中止します。"));
    EXPECT_FALSE(printed());

    // Opened without a file: its message at the opening and at the print.
    tavro::unloadAllForms();
    QFile::remove(folder->file(QStringLiteral("TEMP.DAT")));
    folder->clearMsgBoxes();
    open().Command2->click();
    const QString missing = u("SYSTEMトラブルが発生しましたので、\r\n印刷が出来ません！\r\n再度実行してください！！");
    EXPECT_EQ(folder->prompts().first(), missing);
    EXPECT_EQ(folder->prompts().last(), missing);
    EXPECT_FALSE(printed());
}

// The reduced card: the stamp, the fourteen red code boxes and the first record, drawn at 20/23.
TEST_F(QuickCard, ThePreviewShowsTheFirstRecordOnTheFrame) {
    writeTempDat(numbered(2));
    tavro::PictureBox box;
    tavro::RecordingBackend& rec = box.startRecording();
    const double s = frmPrnHAGAKI::kPreviewScale;
    tavro::mail::drawCardFrame(box, s);
    int frames = 0;
    for (const auto& p : rec.records) {
        if (p.kind != tavro::PrimRecord::Box) continue;
        ++frames;
        EXPECT_EQ(p.color, QColor(128, 0, 0));
    }
    EXPECT_EQ(frames, 14);
    // The first addressee code box from (44, 11) to (51, 20), scaled; the fourth 1 mm further on.
    const auto& first = rec.records[1];
    EXPECT_NEAR(first.x, 44 * s * 56.7, 1e-6);
    EXPECT_NEAR(first.y2, 20 * s * 56.7, 1e-6);
    EXPECT_NEAR(rec.records[4].x, 66 * s * 56.7, 1e-6);
    EXPECT_EQ(rec.records[0].kind, tavro::PrimRecord::Picture);
    EXPECT_NEAR(rec.records[0].x2, 22.8 * 56.7, 1e-6);  // the stamp is not scaled

    // The window draws the first record only.
    frmPrnHAGAKI& w = open();
    const QImage shown = w.picMain->image();
    EXPECT_NEAR(shown.width(), 100 * s * 56.7 / 15, 2);
    EXPECT_FALSE(shown.isNull());
}

// "ﾌｫﾝﾄ変更": the typeface chosen for the card becomes the printer's and prints the next cards.
TEST_F(QuickCard, TheChosenTypefacePrintsTheCards) {
    struct Gothic : tavro::PrintDialogs {
        bool chooseFont(QFont& font, int, QWidget*) override {
            font.setFamily(QStringLiteral("IPAGothic"));
            return true;
        }
    };
    tavro::setPrintDialogs(std::make_unique<Gothic>());
    writeTempDat(numbered(1));
    frmPrnHAGAKI& w = open();
    w.Command5->click();
    tavro::setPrintDialogs({});
    EXPECT_EQ(w.picMain->FontName(), u("IPAGothic"));
    EXPECT_EQ(tavro::printer().FontName(), u("IPAGothic"));
    w.Command2->click();
    const QString fonts = runTool(QStringLiteral("pdffonts"), {pdf()});
    EXPECT_TRUE(fonts.contains(u("IPAGothic"))) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains(u("IPAMincho"))) << fonts.toStdString();
}

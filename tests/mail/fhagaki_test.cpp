// The postcard window: cards printed from the designed layout (read back from the PDF), and the
// designer's boxes: dragging, saving to M_Cnt and switching layouts.
#include "mail/addresswindows.h"
#include "mail/cardlayout.h"
#include "mail/addresslist.h"
#include "mail/fhagaki.h"
#include "mail_fixture.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "print/picturebox.h"
#include "shell/windowregistry.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <optional>

using namespace mail_test;
using tavro::mail::CardBox;
using tavro::mail::CardBoxes;

namespace {

class Fhagaki : public MailTest {
protected:
    // The window as the customer list opens it, printing to the PDF printer.
    FHAGAKI& open() {
        tavro::registerAddressPrintWindows();
        auto& w = dynamic_cast<FHAGAKI&>(*tavro::findWindow(QStringLiteral("FHAGAKI"))->instance());
        w.TextPRNNM->setEditText(QStringLiteral("PDF"));
        return w;
    }
    // Where an item box prints, in mm, with no margins.
    static typMmRect onCard(const CardBox& box) { return tavro::mail::cardRect(box, {}); }
    // The words of a page whose text is one of these characters and which lie in the band.
    static std::vector<const Word*> wordsIn(const Page& page, const QString& text, double yFrom, double yTo) {
        std::vector<const Word*> out;
        for (const Word& w : page)
            if (w.text == text && w.y0 >= yFrom && w.y0 < yTo) out.push_back(&w);
        return out;
    }
    static const std::vector<tavro::handoff::AddressRecord>& addressees() {
        static const std::vector<tavro::handoff::AddressRecord> list = {
            {u("765-4321"), u("東京都港区1-2-3"), u("ハイツ１０１"), u("山田様方"), u("山田太郎")}};
        return list;
    }
};

}  // namespace

// Shipped layout 1 on the postcard, portrait: each addressee digit centred in its official code
// box, the shop's digits in the sender boxes, the address, 様方 line and name one character
// under the other in kanji digits with "│", the telephone without "TEL ".
TEST_F(Fhagaki, ShippedLayoutPutsEveryDigitInItsBox) {
    shop("123-4567", "03-1234-5678");
    writeTempDat(addressees());
    FHAGAKI& w = open();
    EXPECT_EQ(w.Text1[15]->text(), u("0"));
    EXPECT_EQ(w.Text1[14]->text(), u("0"));
    EXPECT_TRUE(w.CHKPRN[11]->isChecked());  // 差出人電話 is on in layout 1
    w.Command2->click();
    const Page card = postcardPage();
    ASSERT_FALSE(card.empty());
    // The addressee's code on paper: "765" from the first box to the third, "4321" from the fourth
    // to the last (the reader joins digits this close into one word).
    const QString groups[2] = {u("765"), u("4321")};
    const int firstBox[2] = {0, 3}, lastBox[2] = {2, 6};
    for (int g = 0; g < 2; ++g) {
        const Word* word = find(card, groups[g]);
        ASSERT_TRUE(word) << g;
        EXPECT_NEAR(word->x0, kCodeLeft[firstBox[g]] + 0.63, 0.5);
        EXPECT_NEAR(word->x1, kCodeLeft[lastBox[g]] + 5.7 - 0.63, 0.5);
        EXPECT_GE(word->y0, 12);
        EXPECT_LE(word->y1, 20);
        EXPECT_NEAR(word->cy(), 16, 0.5);
    }
    // Each digit's cell as drawn: inside its box, centred.
    tavro::RecordingTarget recorded(5670, 8391);
    const CardBoxes b = w.boxes();
    tavro::mail::DesignedCard drawn;
    drawn.postal = u("765-4321");
    tavro::mail::printDesignedCard(recorded, b, {}, drawn);
    ASSERT_GE(recorded.records().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const tavro::PrimRecord& d = recorded.records()[static_cast<size_t>(i)];
        EXPECT_EQ(d.text, u("7654321").mid(i, 1));
        const double x0 = d.x / 56.7, x1 = (d.x + tavro::twipTextWidth(tavro::makePrintFont(d.fontName, d.fontSize), d.text)) / 56.7;
        const double y0 = d.y / 56.7, y1 = y0 + d.fontSize * 20 / 56.7;
        EXPECT_GE(x0, kCodeLeft[i]) << i;
        EXPECT_LE(x1, kCodeLeft[i] + 5.7) << i;
        EXPECT_NEAR((x0 + x1) / 2, kCodeLeft[i] + 2.85, 0.05) << i;
        EXPECT_GE(y0, 12) << i;
        EXPECT_LE(y1, 20) << i;
        EXPECT_NEAR((y0 + y1) / 2, 16, 0.05) << i;
    }
    // The shop's code, one digit per sender box.
    for (int i = 0; i < 7; ++i) {
        const auto hits = wordsIn(card, QString::number(i + 1), 120, 148);
        ASSERT_EQ(hits.size(), 1u) << i;
        const double boxLeft = 6 + 4 * i + (i >= 3 ? 1 : 0);
        EXPECT_GE(hits[0]->x0, boxLeft) << i;
        EXPECT_LE(hits[0]->x1, boxLeft + 4) << i;
        EXPECT_GE(hits[0]->y0, 136) << i;
        EXPECT_LE(hits[0]->y1, 143) << i;
    }
    EXPECT_EQ(column(card, onCard(b.Pic[0]).Left), u("東京都港区一│二│三"));
    EXPECT_EQ(column(card, onCard(b.Pic[1]).Left), u("ハイツ一○一"));
    EXPECT_EQ(column(card, onCard(b.Pic[2]).Left), u("山田様方"));
    EXPECT_EQ(column(card, onCard(b.Pic[3]).Left, 0, onCard(b.Pic[4]).Top - 1), u("山田太郎"));
    EXPECT_EQ(column(card, onCard(b.Pic[4]).Left, onCard(b.Pic[4]).Top - 1), u("様"));
    EXPECT_EQ(column(card, onCard(b.Pic[10]).Left), u("○三│一二三四│五六七八"));
    EXPECT_EQ(column(card, onCard(b.Pic[8]).Left, 0, 130), u("ミルダ自動車"));
    for (const Word& word : card) EXPECT_FALSE(word.text.contains(u("TEL"))) << word.text.toStdString();
}

// On the design surface the shop's digits stand in the card picture's sender boxes, as they print:
// none of their ink lies across or below the boxes.
TEST_F(Fhagaki, TheSurfaceShowsTheShopsDigitsInTheirBoxes) {
    shop("123-4567", {});
    writeTempDat(addressees());
    FHAGAKI& w = open();
    w.show();
    QCoreApplication::processEvents();
    const QImage surface = w.picMain->grab().toImage();
    const double pxX = surface.width() / 100.0, pxY = surface.height() / 147.0;  // per card mm
    auto ink = [](QRgb c) { return qRed(c) < 120 && qGreen(c) < 120 && qBlue(c) < 120; };
    std::array<int, 7> inBox{};
    int outside = 0;
    for (int y = int(125 * pxY); y < surface.height(); ++y)
        for (int x = 0; x < int(40 * pxX); ++x) {
            if (!ink(surface.pixel(x, y))) continue;
            int hit = -1;
            for (int i = 0; i < 7; ++i) {
                const QRectF box((6 + 4 * i + (i >= 3 ? 1 : 0)) * pxX, 136 * pxY, 4 * pxX, 7 * pxY);
                if (box.adjusted(1, 1, -1, -1).contains(x + 0.5, y + 0.5)) hit = i;
            }
            hit >= 0 ? ++inBox[size_t(hit)] : ++outside;
        }
    for (int i = 0; i < 7; ++i) EXPECT_GT(inBox[size_t(i)], 0) << i;
    EXPECT_EQ(outside, 0);
}

// Margins −3 and −3 move every printed character 3 mm up and 3 mm to the left.
TEST_F(Fhagaki, MarginsMoveEveryItem) {
    shop("123-4567", "03-1234-5678");
    writeTempDat(addressees());
    FHAGAKI& w = open();
    w.Command2->click();
    const auto plain = pdfPages(pdf());
    const QString moved = folder->file(QStringLiteral("moved.pdf"));
    tavro::printer().usePdf(moved);
    w.Text1[15]->setText(u("-3"));
    w.Text1[14]->setText(u("-3"));
    w.Command2->click();
    const auto shifted = pdfPages(moved);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(shifted.size(), 1u);
    ASSERT_EQ(plain[0].size(), shifted[0].size());
    ASSERT_GT(plain[0].size(), 30u);
    for (size_t i = 0; i < plain[0].size(); ++i) {
        EXPECT_EQ(shifted[0][i].text, plain[0][i].text);
        EXPECT_NEAR(shifted[0][i].x0, plain[0][i].x0 - 3, 0.05) << plain[0][i].text.toStdString();
        EXPECT_NEAR(shifted[0][i].y0, plain[0][i].y0 - 3, 0.05) << plain[0][i].text.toStdString();
    }
}

// A layout prints at its own stored margins, whatever the layout before held: layout 1 at 5 and 5,
// both its margin boxes passed through by Tab, then layout 2's card clicked. A stored margin that
// is no number prints at 0; one that begins with a number ("2abc", "3mm"), at that number.
TEST_F(Fhagaki, ALayoutPrintsAtItsOwnStoredMarginsAfterASwitch) {
    shop("123-4567", "03-1234-5678");
    writeTempDat(addressees());
    auto printed = [&](const char* stored, const QString& file) -> Page {
        auto hag = folder->openDatabase(QStringLiteral("hag97.mdb"));
        hag->execute(u("UPDATE DATA基本 SET mUE = '5', MLeft = '5' WHERE DID = 1"));
        hag->execute(u("UPDATE DATA基本 SET mUE = ?, MLeft = ? WHERE DID = 2"), {u(stored), u(stored)});
        hag.reset();
        FHAGAKI& w = open();
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow(); }, 10000)) << "the designer did not become active";
        EXPECT_EQ(w.Text1[15]->text(), u("5"));
        for (QWidget* box : std::initializer_list<QWidget*>{w.Text1[15], w.Text1[14], w.ComboNM}) box->setFocus(Qt::TabFocusReason);
        QTest::mousePress(w.Image2[1], Qt::LeftButton);
        QTest::mouseRelease(w.Image2[1], Qt::LeftButton);
        EXPECT_EQ(w.mDID, 2);
        EXPECT_EQ(w.Text1[15]->text(), u(stored));  // shown as stored
        w.TextPRNNM->setEditText(QStringLiteral("PDF"));  // (the layout names no printer)
        tavro::printer().usePdf(file);
        w.Command2->click();
        const auto pages = pdfPages(file);
        tavro::findWindow(QStringLiteral("FHAGAKI"))->unload();
        return pages.size() == 1 ? pages[0] : Page{};
    };
    const Page plain = printed("0", folder->file(QStringLiteral("plain.pdf")));
    ASSERT_GT(plain.size(), 30u) << folder->prompts().join(u'|').toStdString();
    const struct {
        const char* stored;
        double mm;
    } cases[] = {{"abc", 0}, {"2abc", 2}, {"3mm", 3}, {"-1.5", -1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const Page page = printed(c.stored, folder->file(QStringLiteral("moved.pdf")));
        ASSERT_EQ(page.size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_NEAR(page[i].x0, plain[i].x0 + c.mm, 0.05) << plain[i].text.toStdString();
            EXPECT_NEAR(page[i].y0, plain[i].y0 + c.mm, 0.05) << plain[i].text.toStdString();
        }
    }
}

// Only checked rows print, one card each; an unchecked sender code leaves the sender boxes
// blank, an unchecked addressee code still prints.
TEST_F(Fhagaki, CheckedRowsPrintOneCardEach) {
    shop("123-4567", {});
    writeTempDat(numbered(4));
    FHAGAKI& w = open();
    w.FGrid->setCellChecked(2, tavro::mail::kColPrint, tavro::Grid::Unchecked);
    w.CHKPRN[0]->setChecked(false);
    w.CHKPRN[13]->setChecked(false);
    w.Command2->click();
    const auto pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 3u);
    const double nameX = onCard(w.boxes().Pic[3]).Left, nameEnd = onCard(w.boxes().Pic[4]).Top - 1;
    const QStringList names = {u("宛名一"), u("宛名三"), u("宛名四")};
    const QStringList codes = {u("1000001"), u("1000003"), u("1000004")};
    for (size_t k = 0; k < 3; ++k) {
        const Page& card = pages[k];
        EXPECT_EQ(column(card, nameX, 0, nameEnd), names.at(static_cast<qsizetype>(k)));
        QString code;
        for (const Word& word : card)
            if (word.y1 < 21) code += word.text;
        EXPECT_EQ(code, codes.at(static_cast<qsizetype>(k)));
        for (const Word& word : card) EXPECT_LT(word.y0, 130) << word.text.toStdString();
    }
}

namespace {

// Moves the pointer over a widget without a button held, as a hovering mouse does.
void hover(QWidget* w, QPoint pos) {
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drags a box with the left button from a point of the surface by the given travel, in steps;
// the pointer comes onto the box from a point of the surface (over the bare surface or another
// box there; by default the pressed point itself) and stays over the box it pressed, wherever
// that box has gone.
void drag(QWidget* box, QPoint from, QPoint travel, std::optional<QPoint> cameFrom = std::nullopt) {
    auto local = [box](QPoint surface) { return surface - box->pos(); };
    QWidget* surface = box->parentWidget();
    const QPoint before = cameFrom.value_or(from);
    QWidget* under = cameFrom ? surface->childAt(before) : nullptr;
    if (under && under != box && under->parentWidget() == surface) hover(under, before - under->pos());
    else hover(surface, before);
    hover(box, local(from));
    QTest::mousePress(box, Qt::LeftButton, {}, local(from));
    QTest::mouseMove(box, local(from + travel / 2));
    QTest::mouseMove(box, local(from + travel));
    QTest::mouseRelease(box, Qt::LeftButton, {}, local(from + travel));
}

}  // namespace

// Move mode moves a box by the pointer's travel; resize mode sizes it by the same travel and
// draws the item again, its type size following the width. The right button opens "操作".
TEST_F(Fhagaki, DraggingMovesOrSizesABoxByThePointersTravel) {
    writeTempDat(addressees());
    FHAGAKI& w = open();
    const double tx = tavro::twipsPerPixelX(), ty = tavro::twipsPerPixelY();
    const CardBox before = w.boxes().Pic[3];
    const QPoint travel(12, -7);
    drag(w.Pic[3], w.Pic[3]->pos() + QPoint(5, 20), travel);
    EXPECT_FALSE(w.dragging());
    EXPECT_EQ(w.selectedItem(), 3);
    CardBox after = w.boxes().Pic[3];
    EXPECT_DOUBLE_EQ(after.left, before.left + 12 * tx);
    EXPECT_DOUBLE_EQ(after.top, before.top - 7 * ty);
    EXPECT_DOUBLE_EQ(after.width, before.width);
    EXPECT_DOUBLE_EQ(after.height, before.height);

    // A code digit box moves the same way and shows a frame only while pressed.
    const CardBox digit = w.boxes().PicYU[2];
    const QPoint grab = w.PicYU[2]->pos() + QPoint(3, 3);
    hover(w.picMain, grab);
    hover(w.PicYU[2], grab - w.PicYU[2]->pos());
    QTest::mousePress(w.PicYU[2], Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(w.PicYU[2]->borderPixels(), 1);
    QTest::mouseMove(w.PicYU[2], QPoint(3 - 4, 3 + 2));
    QTest::mouseRelease(w.PicYU[2], Qt::LeftButton, {}, grab - w.PicYU[2]->pos() + QPoint(-4, 2));
    EXPECT_EQ(w.PicYU[2]->borderPixels(), 0);
    EXPECT_DOUBLE_EQ(w.boxes().PicYU[2].left, digit.left - 4 * tx);
    EXPECT_DOUBLE_EQ(w.boxes().PicYU[2].top, digit.top + 2 * ty);

    // Resize mode through the menu the right button opens.
    QTest::mousePress(w.Pic[0], Qt::RightButton, {}, QPoint(2, 2));
    QTest::mouseRelease(w.Pic[0], Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_TRUE(w.M_操作->isVisible());
    EXPECT_EQ(w.M_操作->title(), u("操作"));
    w.M_操作->hide();
    w.M_Size->trigger();
    EXPECT_EQ(w.editMode(), 1);
    const CardBox wide = w.boxes().Pic[0];
    drag(w.Pic[0], w.Pic[0]->pos() + QPoint(4, 30), QPoint(10, 6));
    after = w.boxes().Pic[0];
    EXPECT_DOUBLE_EQ(after.left, wide.left);
    EXPECT_DOUBLE_EQ(after.top, wide.top);
    EXPECT_DOUBLE_EQ(after.width, wide.width + 10 * tx);
    EXPECT_DOUBLE_EQ(after.height, wide.height + 6 * ty);
    EXPECT_EQ(w.Pic[0]->FontSize(), std::nearbyint(after.width / 20));
    EXPECT_DOUBLE_EQ(w.Pic[0]->Width(), std::round(after.width / tx) * tx);
}

// Every kind of box follows the pointer wherever it is grabbed: a sender's code digit (shown
// where the card prints it, away from its stored corner), an addressee's digit and an item box,
// grabbed in their left and right part just after the pointer came onto them (from inside, from
// their right, from below), dragged straight down and sideways. The shown box moves by the
// travel in pixels, and the place 書式保存 stores by the same travel in surface twips.
TEST_F(Fhagaki, EveryBoxMovesByThePointersTravelAndIsStoredSo) {
    shop("123-4567", {});
    writeTempDat(addressees());
    FHAGAKI& w = open();
    const double tx = tavro::twipsPerPixelX(), ty = tavro::twipsPerPixelY();
    auto stored = [&](int n) {
        auto hag = folder->openDatabase(QStringLiteral("hag97.mdb"));
        const QString nm = n < 7 ? u("PicYU") : n < 14 ? u("PicYD") : u("Pic");
        const int id = n < 7 ? n : n < 14 ? n - 7 : n - 14;
        for (const auto& r : tavro::mail::readCntRows(*hag, 1))
            if (r.nm == nm && r.id == id) return r;
        ADD_FAILURE() << "no row for box " << n;
        return tavro::mail::CntRow{};
    };
    auto held = [&w](int n) {
        const CardBoxes b = w.boxes();
        return n < 7 ? b.PicYU[static_cast<size_t>(n)] : n < 14 ? b.PicYD[static_cast<size_t>(n - 7)]
                                                                : b.Pic[static_cast<size_t>(n - 14)];
    };
    auto widget = [&w](int n) -> QWidget* {
        return n < 7 ? w.PicYU[static_cast<size_t>(n)] : n < 14 ? w.PicYD[static_cast<size_t>(n - 7)]
                                                                : w.Pic[static_cast<size_t>(n - 14)];
    };
    // Where the pointer was last seen before it came onto the box: inside it, past its right
    // edge, below it (the bare surface or the next box there).
    enum class Came { Inside, FromTheRight, FromBelow };
    // Box index in M_Cnt's order: PicYU 0..6, PicYD 7..13, Pic 14..25.
    for (const int n : {2, 7 + 3, 14 + 3}) {
        for (const Came came : {Came::Inside, Came::FromTheRight, Came::FromBelow}) {
            for (const double part : {0.2, 0.8}) {  // where across the box it is grabbed
                for (const QPoint travel : {QPoint(0, 10), QPoint(10, 0), QPoint(-7, 5)}) {
                    SCOPED_TRACE(testing::Message() << "box " << n << " came " << int(came) << " grabbed at " << part
                                                    << " travel " << travel.x() << "," << travel.y());
                    QWidget* box = widget(n);
                    const QRect shownBefore = box->geometry();
                    const CardBox before = held(n);
                    const tavro::mail::CntRow rowBefore = stored(n);
                    const QPoint grab = shownBefore.topLeft() +
                                        QPoint(qRound(shownBefore.width() * part), shownBefore.height() / 2);
                    const QPoint cameFrom = came == Came::FromTheRight ? QPoint(shownBefore.right() + 3, grab.y())
                                            : came == Came::FromBelow  ? QPoint(grab.x(), shownBefore.bottom() + 3)
                                                                       : grab;
                    drag(box, grab, travel, cameFrom);
                    EXPECT_EQ(box->geometry(), shownBefore.translated(travel));
                    const CardBox after = held(n);
                    EXPECT_NEAR(after.left - before.left, travel.x() * tx, 1e-6);
                    EXPECT_NEAR(after.top - before.top, travel.y() * ty, 1e-6);
                    EXPECT_DOUBLE_EQ(after.width, before.width);
                    EXPECT_DOUBLE_EQ(after.height, before.height);
                    folder->answer(tavro::vbOK);
                    w.cmdSave->click();
                    const tavro::mail::CntRow rowAfter = stored(n);
                    EXPECT_NEAR(rowAfter.left - rowBefore.left, travel.x() * tx, 0.01);
                    EXPECT_NEAR(rowAfter.top - rowBefore.top, travel.y() * ty, 0.01);
                    EXPECT_DOUBLE_EQ(rowAfter.width, rowBefore.width);
                    EXPECT_DOUBLE_EQ(rowAfter.hight, rowBefore.hight);
                }
            }
        }
    }
}

namespace {

// Position, size and typeface of every box (the type size follows the box's width when drawn).
void expectSameBoxes(const CardBoxes& a, const CardBoxes& b) {
    auto same = [](const CardBox& x, const CardBox& y, const char* group, size_t i) {
        EXPECT_DOUBLE_EQ(x.left, y.left) << group << i;
        EXPECT_DOUBLE_EQ(x.top, y.top) << group << i;
        EXPECT_DOUBLE_EQ(x.width, y.width) << group << i;
        EXPECT_DOUBLE_EQ(x.height, y.height) << group << i;
        EXPECT_EQ(x.font, y.font) << group << i;
    };
    for (size_t i = 0; i < 7; ++i) same(a.PicYU[i], b.PicYU[i], "PicYU", i);
    for (size_t i = 0; i < 7; ++i) same(a.PicYD[i], b.PicYD[i], "PicYD", i);
    for (size_t i = 0; i < 12; ++i) same(a.Pic[i], b.Pic[i], "Pic", i);
}

struct Gothic : tavro::PrintDialogs {
    bool chooseFont(QFont& font, int, QWidget*) override {
        font.setFamily(QStringLiteral("IPAGothic"));
        return true;
    }
};

}  // namespace

// "書式保存" keeps every box and the twelve items' checks with the layout: after another layout
// and back they all return; the two code rows' checks stay as the user left them, and the
// address list is checked through again.
TEST_F(Fhagaki, SavedBoxesReturnAfterAnotherLayout) {
    shop("123-4567", {});
    writeTempDat(numbered(2));
    FHAGAKI& w = open();
    drag(w.Pic[3], w.Pic[3]->pos() + QPoint(5, 20), QPoint(-9, 14));
    drag(w.PicYD[6], w.PicYD[6]->pos() + QPoint(1, 1), QPoint(3, -2));
    tavro::setPrintDialogs(std::make_unique<Gothic>());
    QTest::mousePress(w.Pic[8], Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(w.Pic[8], Qt::LeftButton, {}, QPoint(2, 2));
    w.M_Font->trigger();
    EXPECT_EQ(w.Pic[8]->FontName(), u("IPAGothic"));
    EXPECT_EQ(w.Pic[8]->FontSize(), 14);  // drawn in its 5 mm box
    w.CHKPRN[2]->setChecked(false);
    w.CHKPRN[12]->setChecked(true);
    const CardBoxes saved = w.boxes();
    std::array<bool, 14> checks{};
    for (size_t k = 0; k < 14; ++k) checks[k] = w.CHKPRN[k]->isChecked();
    folder->answer(tavro::vbOK);
    w.cmdSave->click();
    EXPECT_EQ(folder->prompts().last(), u("現在の書式設定を上書き保存します。\r\nよろしいですか？"));
    {
        auto hag = folder->openDatabase(QStringLiteral("hag97.mdb"));
        const auto rows = tavro::mail::readCntRows(*hag, 1);
        ASSERT_EQ(rows.size(), 26u);
        EXPECT_EQ(rows[0].nm, u("PicYU"));
        EXPECT_EQ(rows[7].nm, u("PicYD"));
        EXPECT_EQ(rows[14 + 8].nm, u("Pic"));
        EXPECT_EQ(rows[14 + 8].id, 8);
        EXPECT_EQ(rows[14 + 8].fnm, u("IPAGothic"));
        EXPECT_EQ(rows[14 + 8].fsize, 14);
        EXPECT_EQ(rows[14 + 1].print, 0);  // 住所２
        EXPECT_EQ(rows[14 + 11].print, 1);
    }

    w.CHKPRN[13]->setChecked(false);
    w.FGrid->setCellChecked(1, tavro::mail::kColPrint, tavro::Grid::Unchecked);
    w.Image2_Click(1);
    EXPECT_EQ(w.mDID, 2);
    EXPECT_EQ(w.panelColour(1), QColor(255, 0, 0));
    EXPECT_EQ(w.panelColour(0), QColor(192, 192, 192));
    EXPECT_NE(w.boxes().Pic[3].left, saved.Pic[3].left);
    EXPECT_TRUE(w.CHKPRN[12]->isChecked());  // layout 2 prints the fax
    EXPECT_EQ(w.FGrid->cellChecked(1, tavro::mail::kColPrint), tavro::Grid::Checked);

    w.ComboNM_Click(0);
    EXPECT_EQ(w.mDID, 1);
    EXPECT_EQ(w.ComboNM->currentText(), u("標準"));
    expectSameBoxes(w.boxes(), saved);
    for (size_t k = 1; k <= 12; ++k) EXPECT_EQ(w.CHKPRN[k]->isChecked(), checks[k]) << k;
    EXPECT_FALSE(w.CHKPRN[13]->isChecked());

    // A new window reads the same rows.
    w.Command3->click();
    tavro::unloadAllForms();
    expectSameBoxes(open().boxes(), saved);
}

// A layout with no rows in M_Cnt leaves the boxes where the layout before put them.
TEST_F(Fhagaki, ALayoutWithoutRowsKeepsTheBoxes) {
    auto hag = folder->openDatabase(QStringLiteral("hag97.mdb"));
    hag->execute(u("INSERT INTO DATA基本 (DID, NM, mUE, MLeft) VALUES (4, '白紙', '1', '2')"));
    hag->execute(u("UPDATE DATA基本 SET 用紙 = 'はがき', DBNM = 'hag97' WHERE DID <> 4"));
    hag.reset();
    writeTempDat(numbered(1));
    FHAGAKI& w = open();
    ASSERT_EQ(w.TextPAPER->text(), u("はがき"));
    w.Image2_Click(2);
    const CardBoxes third = w.boxes();
    ASSERT_EQ(w.ComboNM->count(), 4);
    EXPECT_EQ(w.ComboNM->itemText(3), u("白紙"));
    w.ComboNM_Click(3);
    EXPECT_EQ(w.mDID, 4);
    EXPECT_EQ(w.Text1[15]->text(), u("1"));
    EXPECT_EQ(w.Text1[14]->text(), u("2"));
    EXPECT_EQ(w.TextPAPER->text(), QString());  // its own header: no paper name, none of the layout before
    EXPECT_EQ(w.TextDBNM->text(), QString());
    expectSameBoxes(w.boxes(), third);
}

// A save that fails part way (here the 20th row is refused) is reported, and the layout keeps the
// rows it had.
TEST_F(Fhagaki, AFailedSaveKeepsTheStoredRows) {
    auto hag = folder->openDatabase(QStringLiteral("hag97.mdb"));
    const auto stored = tavro::mail::readCntRows(*hag, 1);
    ASSERT_EQ(stored.size(), 26u);
    hag->execute(u("CREATE TRIGGER refuse BEFORE INSERT ON M_Cnt WHEN NEW.NM = 'Pic' AND NEW.ID = 5 "
                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    writeTempDat(numbered(1));
    FHAGAKI& w = open();
    drag(w.Pic[0], w.Pic[0]->pos() + QPoint(3, 3), QPoint(20, 20));
    folder->answer(tavro::vbOK);
    w.cmdSave->click();
    EXPECT_TRUE(folder->prompts().last().startsWith(u("cmdSave_Click_Err:データ登録ができません"))) << folder->prompts().last().toStdString();
    const auto after = tavro::mail::readCntRows(*hag, 1);
    ASSERT_EQ(after.size(), stored.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].nm, stored[i].nm) << i;
        EXPECT_EQ(after[i].id, stored[i].id) << i;
        EXPECT_DOUBLE_EQ(after[i].left, stored[i].left) << i;
        EXPECT_DOUBLE_EQ(after[i].top, stored[i].top) << i;
    }
}

// Entering an item's text box clears its check and draws it no more; leaving it with a text
// checks it again. The margin boxes touch no check.
TEST_F(Fhagaki, EditingAnItemClearsAndRestoresItsCheck) {
    shop("123-4567", {});
    writeTempDat(addressees());
    FHAGAKI& w = open();
    auto focus = [](QWidget* box, QEvent::Type t) {
        QFocusEvent e(t);
        QApplication::sendEvent(box, &e);
    };
    ASSERT_TRUE(w.CHKPRN[9]->isChecked());
    focus(w.Text1[9], QEvent::FocusIn);
    EXPECT_FALSE(w.CHKPRN[9]->isChecked());
    focus(w.Text1[9], QEvent::FocusOut);
    EXPECT_TRUE(w.CHKPRN[9]->isChecked());
    w.Text1[7]->clear();
    focus(w.Text1[7], QEvent::FocusIn);
    focus(w.Text1[7], QEvent::FocusOut);
    EXPECT_FALSE(w.CHKPRN[7]->isChecked());
    std::array<bool, 14> checks{};
    for (size_t k = 0; k < 14; ++k) checks[k] = w.CHKPRN[k]->isChecked();
    for (int m : {14, 15}) {
        focus(w.Text1[m], QEvent::FocusIn);
        focus(w.Text1[m], QEvent::FocusOut);
    }
    for (size_t k = 0; k < 14; ++k) EXPECT_EQ(w.CHKPRN[k]->isChecked(), checks[k]) << k;
}

// The layout header: with no printer stored the print asks for one and prints nothing; "基本更新"
// keeps a new name, the printer and the margins with the layout.
TEST_F(Fhagaki, TheHeaderKeepsNamePrinterAndMargins) {
    writeTempDat(numbered(1));
    tavro::registerAddressPrintWindows();
    {
        auto& w = dynamic_cast<FHAGAKI&>(*tavro::findWindow(QStringLiteral("FHAGAKI"))->instance());
        EXPECT_EQ(w.TextPRNNM->currentText(), QString());
        w.Command2->click();
        ASSERT_EQ(folder->prompts().size(), 2);
        EXPECT_TRUE(folder->prompts().at(1).startsWith(u("書式のプリンターが指定されていません！\r\n")));
        EXPECT_EQ(w.TextPRNNM->currentText(), u("PDF"));
        EXPECT_FALSE(printed());
        w.ComboNM->setEditText(u("年賀状"));
        w.Text1[15]->setText(u("-1.5"));
        w.Command10->click();
        EXPECT_EQ(w.ComboNM->currentText(), u("年賀状"));
        w.Command3->click();
    }
    tavro::unloadAllForms();
    FHAGAKI& again = open();
    EXPECT_EQ(again.ComboNM->itemText(0), u("年賀状"));
    EXPECT_EQ(again.Text1[15]->text(), u("-1.5"));
    EXPECT_EQ(again.Text1[14]->text(), u("0"));
    EXPECT_EQ(again.VScroll1[0]->value(), -2);  // the spin bar follows, rounded
    EXPECT_EQ(again.TextPRNNM->currentText(), u("PDF"));
}

// "ＡＬＬﾌｫﾝﾄ変更": every item box and the printer take the typeface chosen for the surface, and
// the cards print in it.
TEST_F(Fhagaki, OneTypefaceForAllItems) {
    writeTempDat(addressees());
    FHAGAKI& w = open();
    tavro::setPrintDialogs(std::make_unique<Gothic>());
    w.Command5->click();
    for (const CardBox& b : w.boxes().Pic) EXPECT_EQ(b.font, u("IPAGothic"));
    EXPECT_EQ(tavro::printer().FontName(), u("IPAGothic"));
    w.Command2->click();
    const QString fonts = runTool(QStringLiteral("pdffonts"), {pdf()});
    EXPECT_TRUE(fonts.contains(u("IPAGothic"))) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains(u("IPAMincho"))) << fonts.toStdString();
}

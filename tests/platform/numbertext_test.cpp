#include "platform/numbertext.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

// Where ink fell on a white picture: the first and last inked column and row.
QRect inkOf(const QImage& img) {
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 0xc0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage blank() {
    QImage img(240, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

// A number set from its glyphs lands where the painter's own text drawing puts it, in each
// alignment a list or a ledger uses, in plain and bold type.
TEST(NumberText, LandsWhereDrawnTextLands) {
    const QRect room(3, 2, 230, 24);
    for (const bool bold : {false, true})
        for (const QString& text : {QStringLiteral("0"), QStringLiteral("1,234,567"), QStringLiteral("-9,999,999,999"),
                                    QStringLiteral("2026/04/01"), QStringLiteral("12.5")})
            for (const Qt::Alignment a : {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::Alignment(Qt::AlignCenter)}) {
                QFont font = QApplication::font();
                font.setBold(bold);
                QImage ours = blank(), theirs = blank();
                {
                    QPainter p(&ours);
                    p.setFont(font);
                    ASSERT_TRUE(tavro::drawNumber(p, room, a, text)) << text.toStdString();
                }
                {
                    QPainter p(&theirs);
                    p.setFont(font);
                    p.drawText(room, int(a) | Qt::TextSingleLine, text);
                }
                const QRect o = inkOf(ours), t = inkOf(theirs);
                const std::string what = text.toStdString() + (bold ? " bold " : " ") + std::to_string(int(a));
                EXPECT_NEAR(o.left(), t.left(), 1) << what;
                EXPECT_NEAR(o.right(), t.right(), 1) << what;
                EXPECT_NEAR(o.top(), t.top(), 1) << what;
                EXPECT_NEAR(o.bottom(), t.bottom(), 1) << what;
                EXPECT_NEAR(tavro::numberWidth(font, text), QFontMetricsF(font).horizontalAdvance(text), 1.0) << what;
            }
}

// A text drawn from its kept layout lands where the painter's own text drawing puts it, the first
// time and again; one wider than its room is left to the caller.
TEST(NumberText, KeptTextLandsWhereDrawnTextLands) {
    const QRect room(3, 2, 230, 24);
    for (const QString& text : {QStringLiteral("山田太郎"), QStringLiteral("R08/04/01"), QStringLiteral("オイル交換 (5W-30)")})
        for (const Qt::Alignment a : {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::Alignment(Qt::AlignCenter)})
            for (int time = 0; time < 2; ++time) {
                QImage ours = blank(), theirs = blank();
                {
                    QPainter p(&ours);
                    ASSERT_TRUE(tavro::drawKeptText(p, room, a, text)) << text.toStdString();
                }
                {
                    QPainter p(&theirs);
                    p.drawText(room, int(a) | Qt::TextSingleLine, text);
                }
                const QRect o = inkOf(ours), t = inkOf(theirs);
                const std::string what = text.toStdString() + " " + std::to_string(int(a)) + " " + std::to_string(time);
                EXPECT_NEAR(o.left(), t.left(), 1) << what;
                EXPECT_NEAR(o.right(), t.right(), 1) << what;
                EXPECT_NEAR(o.top(), t.top(), 1) << what;
                EXPECT_NEAR(o.bottom(), t.bottom(), 1) << what;
            }
    QImage img = blank();
    QPainter p(&img);
    EXPECT_FALSE(tavro::drawKeptText(p, QRect(0, 0, 20, 20), Qt::AlignLeft, QStringLiteral("山田太郎")));
    p.end();
    EXPECT_TRUE(inkOf(img).isNull());
}

// Numbers set together in one run land as each alone would, in the run's ink; the painter's pen
// is left as it was.
TEST(NumberText, ARunDrawsEachNumberAsAloneInItsInk) {
    const QRect a(3, 2, 100, 24), b(120, 2, 110, 24);
    QImage alone = blank(), together = blank();
    {
        QPainter p(&alone);
        p.setPen(Qt::red);
        ASSERT_TRUE(tavro::drawNumber(p, a, Qt::AlignRight | Qt::AlignVCenter, u"1,500"));
        ASSERT_TRUE(tavro::drawNumber(p, b, Qt::AlignLeft | Qt::AlignVCenter, u"2026/04/01"));
    }
    {
        QPainter p(&together);
        p.setPen(Qt::green);
        tavro::NumberRun run(p.font(), Qt::red);
        ASSERT_TRUE(run.add(p.device(), a, Qt::AlignRight | Qt::AlignVCenter, u"1,500"));
        ASSERT_TRUE(run.add(p.device(), b, Qt::AlignLeft | Qt::AlignVCenter, u"2026/04/01"));
        EXPECT_FALSE(run.add(p.device(), b, Qt::AlignLeft, u"現金"));
        run.draw(p);
        EXPECT_EQ(p.pen().color(), QColor(Qt::green));
    }
    EXPECT_EQ(alone, together);
}

// Any other text, and a device of another resolution (a printer's page), are left to the caller.
TEST(NumberText, LeavesOtherTextsAndResolutionsToTheCaller) {
    QImage img = blank();
    {
        QPainter p(&img);
        for (const QString& text : {QString(), QStringLiteral("12円"), QStringLiteral("1 000"), QStringLiteral("R 08/04/01")}) {
            EXPECT_FALSE(tavro::drawNumber(p, img.rect(), Qt::AlignLeft, text)) << text.toStdString();
            EXPECT_LT(tavro::numberWidth(p.font(), text), 0) << text.toStdString();
        }
    }
    EXPECT_TRUE(inkOf(img).isNull());
    QImage page = blank();
    page.setDotsPerMeterX(600 * 10000 / 254);
    page.setDotsPerMeterY(600 * 10000 / 254);
    QPainter p(&page);
    EXPECT_FALSE(tavro::drawNumber(p, page.rect(), Qt::AlignLeft, QStringLiteral("123")));
}

}  // namespace

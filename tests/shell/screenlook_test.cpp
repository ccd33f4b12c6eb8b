// A value shown in a box of the screen: as it is when it fits; smaller, never below the readable
// size; then on further lines where the box is high enough; only then cut, and then it says so.
#include "shell/screenlook.h"

#include <QFontMetricsF>
#include <QtMath>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

qreal points(const QFont& f) { return f.pointSizeF(); }

TEST(FittedText, ShrinksToAReadableSizeThenWrapsThenCuts) {
    const QFont type = tavro::screenFont();
    const QString name = u("株式会社ヤマダオートサービス横浜みなとみらい営業所");  // 27 characters
    const qreal wide = QFontMetricsF(type).horizontalAdvance(name);
    const int line = qCeil(QFontMetricsF(type).height());
    const struct {
        const char* what;
        QSize room;
        bool asIs;
        int lines;  // 0: any number above one
        bool whole;
    } cases[] = {
        {"room to spare", QSize(int(wide) + 10, line), true, 1, true},
        {"a little short: smaller", QSize(int(wide * 0.9), line), false, 1, true},
        {"half as wide, three lines high: wrapped", QSize(int(wide * 0.6), 3 * line), false, 2, true},
        {"half as wide, one line high: cut", QSize(int(wide * 0.6), line), false, 1, false},
        {"a third as wide, two lines high: cut on the second line", QSize(int(wide * 0.3), 2 * line + 2), false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const tavro::FittedText t = tavro::fitText(type, name, c.room);
        EXPECT_EQ(t.asIs, c.asIs);
        EXPECT_EQ(t.whole, c.whole);
        EXPECT_EQ(t.lines.size(), c.lines);
        EXPECT_GE(points(t.font), tavro::kReadablePoints);
        EXPECT_LE(points(t.font), points(type));
        const QFontMetricsF m(t.font);
        for (const QString& l : t.lines) EXPECT_LE(m.horizontalAdvance(l), c.room.width()) << l.toStdString();
        EXPECT_LE(m.height() + (t.lines.size() - 1) * m.lineSpacing(), std::max(c.room.height(), int(m.height())));
        if (c.whole) {
            EXPECT_EQ(t.lines.join(QString()), name);
        } else {
            EXPECT_TRUE(t.lines.last().endsWith(u("…"))) << t.lines.last().toStdString();
            EXPECT_TRUE(name.startsWith(t.lines.join(QString()).chopped(1)));
        }
    }
    // One line, the readable size at the least.
    EXPECT_EQ(points(tavro::fittedFont(type, name, int(wide * 0.3))), tavro::kReadablePoints);
}

// A label shows its value whole where its box holds it, and gives the whole value in its tip
// where it is not shown as it is; its text stays the value.
TEST(FittedText, ALabelKeepsItsValueAndTipsWhatItCannotShow) {
    tavro::ValueLabel label;
    label.setFont(tavro::screenFont());
    const QString address = u("〒220-0012 神奈川県横浜市西区みなとみらい二丁目３番１号 クイーンズタワーＡ１２階");
    label.setText(address);
    for (const auto& [size, whole] : {std::pair{QSize(900, 20), true}, {QSize(200, 20), false}, {QSize(200, 60), true}}) {
        label.resize(size);
        QPixmap paper(label.size());
        label.render(&paper);
        EXPECT_EQ(label.text(), address);
        EXPECT_EQ(label.fitted().whole, whole) << size.width() << "x" << size.height();
        EXPECT_EQ(label.toolTip(), label.fitted().asIs ? QString() : address);
    }
}

}  // namespace

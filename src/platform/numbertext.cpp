#include "platform/numbertext.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QScreen>

#include <algorithm>
#include <array>
#include <vector>

namespace tavro {

namespace {

constexpr QStringView kChars = u"0123456789,.-/";

// A font's glyphs and advances for the characters of numbers, and its line metrics.
struct NumberGlyphs {
    bool ok = false;
    QRawFont raw;
    std::array<quint32, kChars.size()> glyph{};
    std::array<qreal, kChars.size()> advance{};
    qreal ascent = 0, height = 0;
};

int slotOf(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    switch (u) {
    case u',': return 10;
    case u'.': return 11;
    case u'-': return 12;
    case u'/': return 13;
    default: return -1;
    }
}

const NumberGlyphs& glyphsOf(const QFont& font) {
    static QHash<QString, NumberGlyphs> fonts;
    const QString key = font.key();
    if (const auto it = fonts.constFind(key); it != fonts.cend()) return *it;
    if (fonts.size() > 64) fonts.clear();
    NumberGlyphs g;
    g.raw = QRawFont::fromFont(font);
    if (g.raw.isValid()) {
        const QList<quint32> glyphs = g.raw.glyphIndexesForString(kChars.toString());
        if (glyphs.size() == kChars.size() && std::none_of(glyphs.cbegin(), glyphs.cend(), [](quint32 i) { return i == 0; })) {
            const QList<QPointF> advances = g.raw.advancesForGlyphIndexes(glyphs);
            for (qsizetype i = 0; i < kChars.size(); ++i) {
                g.glyph[size_t(i)] = glyphs[i];
                g.advance[size_t(i)] = advances.value(i).x();
            }
            const QFontMetricsF m(font);
            g.ascent = m.ascent();
            g.height = m.height();
            g.ok = true;
        }
    }
    return *fonts.insert(key, g);
}

// The resolution fonts are resolved for when no device is named (QRawFont::fromFont).
int screenDpi() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return qRound(screen->logicalDotsPerInchY());
    return 100;
}

}  // namespace

bool isNumberText(QStringView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return slotOf(c) >= 0; });
}

qreal numberWidth(const QFont& font, QStringView text) {
    if (!isNumberText(text)) return -1;
    const NumberGlyphs& g = glyphsOf(font);
    if (!g.ok) return -1;
    qreal w = 0;
    for (QChar c : text) w += g.advance[size_t(slotOf(c))];
    return w;
}

bool drawNumber(QPainter& painter, const QRect& rect, Qt::Alignment alignment, QStringView text) {
    if (!isNumberText(text)) return false;
    // The glyphs are taken at the screen's resolution: a printer or a picture of its own
    // resolution draws the text itself.
    const QPaintDevice* device = painter.device();
    if (!device || device->logicalDpiY() != screenDpi()) return false;
    const NumberGlyphs& g = glyphsOf(painter.font());
    if (!g.ok) return false;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (QChar c : text) {
        const size_t s = size_t(slotOf(c));
        glyphs << g.glyph[s];
        positions << QPointF(x, 0);
        x += g.advance[s];
    }
    qreal left = rect.left();
    if (alignment & Qt::AlignRight) left = rect.right() + 1 - x;
    else if (alignment & Qt::AlignHCenter) left = rect.left() + (rect.width() - x) / 2;
    qreal top = rect.top();
    if (alignment & Qt::AlignBottom) top = rect.bottom() + 1 - g.height;
    else if (!(alignment & Qt::AlignTop)) top = rect.top() + (rect.height() - g.height) / 2;
    QGlyphRun run;
    run.setRawFont(g.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(left, top + g.ascent), run);
    return true;
}

}  // namespace tavro

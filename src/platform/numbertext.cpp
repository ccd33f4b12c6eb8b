#include "platform/numbertext.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QScreen>
#include <QStaticText>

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
    // Numbers come in runs of one font: the last one asked for is known without its key.
    static QFont lastFont;
    static const NumberGlyphs* last = nullptr;
    if (last && font == lastFont && font.resolveMask() == lastFont.resolveMask()) return *last;
    static QHash<QString, NumberGlyphs> fonts;
    const QString key = font.key();
    last = nullptr;
    if (const auto it = fonts.constFind(key); it != fonts.cend()) {
        lastFont = font;
        last = &*it;
        return *it;
    }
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
    const auto it = fonts.insert(key, g);
    lastFont = font;
    last = &*it;
    return *it;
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

namespace {

// Where a line of that width and height stands in rect, placed by alignment as QPainter::drawText
// places a line.
QPointF topLeftIn(const QRect& rect, Qt::Alignment alignment, qreal width, qreal height) {
    qreal x = rect.left();
    if (alignment & Qt::AlignRight) x = rect.right() + 1 - width;
    else if (alignment & Qt::AlignHCenter) x = rect.left() + (rect.width() - width) / 2;
    qreal top = rect.top();
    if (alignment & Qt::AlignBottom) top = rect.bottom() + 1 - height;
    else if (!(alignment & Qt::AlignTop)) top = rect.top() + (rect.height() - height) / 2;
    return {x, top};
}

// A number's glyphs placed in rect by alignment, appended to glyphs and positions (relative to
// the baseline origin 0,0); false where it cannot be set.
bool place(const QPaintDevice* device, const QFont& font, const QRect& rect, Qt::Alignment alignment, QStringView text,
           QList<quint32>& glyphs, QList<QPointF>& positions) {
    if (!isNumberText(text)) return false;
    // The glyphs are taken at the screen's resolution: a printer or a picture of its own
    // resolution draws the text itself.
    if (!device || device->logicalDpiY() != screenDpi()) return false;
    const NumberGlyphs& g = glyphsOf(font);
    if (!g.ok) return false;
    qreal width = 0;
    for (QChar c : text) width += g.advance[size_t(slotOf(c))];
    const QPointF at = topLeftIn(rect, alignment, width, g.height);
    qreal x = at.x();
    const qreal baseline = at.y() + g.ascent;
    for (QChar c : text) {
        const size_t s = size_t(slotOf(c));
        glyphs << g.glyph[s];
        positions << QPointF(x, baseline);
        x += g.advance[s];
    }
    return true;
}

void drawGlyphs(QPainter& painter, const QFont& font, const QList<quint32>& glyphs, const QList<QPointF>& positions) {
    if (glyphs.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(glyphsOf(font).raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
}

}  // namespace

bool drawNumber(QPainter& painter, const QRect& rect, Qt::Alignment alignment, QStringView text) {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    if (!place(painter.device(), painter.font(), rect, alignment, text, glyphs, positions)) return false;
    drawGlyphs(painter, painter.font(), glyphs, positions);
    return true;
}

namespace {

// The texts laid out in one font, the last font drawn in first.
struct KeptTexts {
    QFont font;
    qreal height = 0;
    QHash<QString, std::pair<QStaticText, qreal>> texts;  // each with its width
};

KeptTexts& keptFor(const QFont& font) {
    static std::vector<KeptTexts> fonts;
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (!(fonts[i].font == font && fonts[i].font.resolveMask() == font.resolveMask())) continue;
        if (i > 0) std::rotate(fonts.begin(), fonts.begin() + qsizetype(i), fonts.begin() + qsizetype(i) + 1);
        return fonts.front();
    }
    if (fonts.size() >= 8) fonts.pop_back();
    KeptTexts k;
    k.font = font;
    k.height = QFontMetricsF(font).height();
    fonts.insert(fonts.begin(), std::move(k));
    return fonts.front();
}

}  // namespace

bool drawKeptText(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text) {
    if (text.isEmpty()) return true;
    const QPaintDevice* device = painter.device();
    if (!device || device->logicalDpiY() != screenDpi() || text.contains(u'\n') || text.contains(QChar::LineSeparator))
        return false;
    KeptTexts& kept = keptFor(painter.font());
    auto it = kept.texts.find(text);
    if (it == kept.texts.end()) {
        // A bound on what is kept: a list of many different texts starts afresh.
        if (kept.texts.size() >= 4096) kept.texts.clear();
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), kept.font);
        it = kept.texts.insert(text, {laid, laid.size().width()});
    }
    const qreal width = it->second;
    if (width > rect.width()) return false;
    painter.drawStaticText(topLeftIn(rect, alignment, width, kept.height), it->first);
    return true;
}

bool NumberRun::add(const QPaintDevice* device, const QRect& rect, Qt::Alignment alignment, QStringView text) {
    return place(device, m_font, rect, alignment, text, m_glyphs, m_positions);
}

void NumberRun::draw(QPainter& painter) const {
    if (m_glyphs.isEmpty()) return;
    const QPen pen = painter.pen();
    painter.setPen(m_ink);
    drawGlyphs(painter, m_font, m_glyphs, m_positions);
    painter.setPen(pen);
}

}  // namespace tavro

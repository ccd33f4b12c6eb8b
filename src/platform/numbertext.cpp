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
#include <optional>
#include <vector>

namespace tavro {

namespace {

constexpr QStringView kChars = u"0123456789,.-/";

// A font's glyphs and advances for the characters of numbers.
struct NumberGlyphs {
    bool ok = false;
    QRawFont raw;
    std::array<quint32, kChars.size()> glyph{};
    std::array<qreal, kChars.size()> advance{};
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

NumberGlyphs readGlyphs(const QFont& font) {
    NumberGlyphs g;
    g.raw = QRawFont::fromFont(font);
    if (!g.raw.isValid()) return g;
    const QList<quint32> glyphs = g.raw.glyphIndexesForString(kChars.toString());
    if (glyphs.size() != kChars.size() || std::any_of(glyphs.cbegin(), glyphs.cend(), [](quint32 i) { return i == 0; })) return g;
    const QList<QPointF> advances = g.raw.advancesForGlyphIndexes(glyphs);
    for (qsizetype i = 0; i < kChars.size(); ++i) {
        g.glyph[size_t(i)] = glyphs[i];
        g.advance[size_t(i)] = advances.value(i).x();
    }
    g.ok = true;
    return g;
}

// What is kept of one font: its line metrics, its numbers' glyphs (taken when a number is first
// set in it) and the texts laid out in it, each with its width.
struct FontKept {
    QFont font;
    qreal ascent = 0, height = 0;
    std::optional<NumberGlyphs> numbers;
    QHash<QString, std::pair<QStaticText, qreal>> texts;
};

// The fonts drawn in lately, the last one first (a window draws in a few).
FontKept& keptFor(const QFont& font) {
    static std::vector<FontKept> fonts;
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (!(fonts[i].font == font && fonts[i].font.resolveMask() == font.resolveMask())) continue;
        if (i > 0) std::rotate(fonts.begin(), fonts.begin() + qsizetype(i), fonts.begin() + qsizetype(i) + 1);
        return fonts.front();
    }
    if (fonts.size() >= 8) fonts.pop_back();
    FontKept k;
    k.font = font;
    const QFontMetricsF m(font);
    k.ascent = m.ascent();
    k.height = m.height();
    fonts.insert(fonts.begin(), std::move(k));
    return fonts.front();
}

const NumberGlyphs& glyphsOf(FontKept& kept) {
    if (!kept.numbers) kept.numbers = readGlyphs(kept.font);
    return *kept.numbers;
}

// Whether a device is of the resolution fonts are resolved for when no device is named
// (QRawFont::fromFont, QStaticText::prepare): a printer or a picture of its own resolution draws
// its texts itself.
bool ofScreenResolution(const QPaintDevice* device) {
    if (!device) return false;
    int dpi = 100;
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) dpi = 96;
    else if (const QScreen* screen = QGuiApplication::primaryScreen()) dpi = qRound(screen->logicalDotsPerInchY());
    return device->logicalDpiY() == dpi;
}

}  // namespace

bool isNumberText(QStringView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return slotOf(c) >= 0; });
}

qreal numberWidth(const QFont& font, QStringView text) {
    if (!isNumberText(text)) return -1;
    const NumberGlyphs& g = glyphsOf(keptFor(font));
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
    if (!isNumberText(text) || !ofScreenResolution(device)) return false;
    FontKept& kept = keptFor(font);
    const NumberGlyphs& g = glyphsOf(kept);
    if (!g.ok) return false;
    qreal width = 0;
    for (QChar c : text) width += g.advance[size_t(slotOf(c))];
    const QPointF at = topLeftIn(rect, alignment, width, kept.height);
    qreal x = at.x();
    const qreal baseline = at.y() + kept.ascent;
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
    run.setRawFont(glyphsOf(keptFor(font)).raw);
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

bool drawKeptText(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text) {
    if (text.isEmpty()) return true;
    if (!ofScreenResolution(painter.device()) || text.contains(u'\n') || text.contains(QChar::LineSeparator)) return false;
    FontKept& kept = keptFor(painter.font());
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

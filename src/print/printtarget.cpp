/*
 * Turns a print target's drawing calls into work for a back end and measures text in twips. A
 * PrintTarget builds its QFont through makePrintFont, hands each primitive to its back end in its
 * own units, and moves CurrentX and CurrentY afterwards. A PainterBackend asks its owner for an
 * active painter and a units-to-pixels transform on every primitive; a RecordingBackend only
 * appends PrimRecords. Font lookups and metrics are kept in function-local statics shared by every
 * target. startRecording keeps the earlier back end until stopRecording puts it back.
 */
#include "print/printtarget.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <memory>
#include <utility>

namespace tavro {

namespace {

QString normaliseFontName(QString name) {
    name = name.trimmed();
    name.replace(QChar(0x3000), QChar(' '));
    return name.simplified();
}

// A device of 1440 dots per inch: its pixels are twips.
const QImage& twipDevice() {
    // The image exists only for its resolution: 1440 / 0.0254 is 56692.9, stored as 56693 dots per
    // metre, which QImage reports back as 1440 dpi. So metrics taken on it come out directly in
    // twips.
    static const QImage device = [] {
        QImage img(4, 4, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(1440 / 0.0254));
        img.setDotsPerMeterY(qRound(1440 / 0.0254));
        return img;
    }();
    return device;
}

// ---- fonts and their metrics, made once ----
// Making a QFont or its metrics looks the font up again each time, and measuring a text lays it
// out; a page draws hundreds of texts in a handful of fonts, many of them the same texts.

struct FontMetricsEntry {
    QFontMetricsF metrics;
    QHash<QString, double> widths;  // text → horizontal advance
};

// The metrics of a font on a device (they depend on its vertical resolution only).
FontMetricsEntry& metricsEntry(const QFont& font, const QPaintDevice* device) {
    // The key is the font plus the device's vertical dpi. When 256 entries are reached, the whole
    // table is emptied rather than one entry being dropped.
    static QHash<std::pair<QFont, int>, std::shared_ptr<FontMetricsEntry>> cache;
    static std::pair<QFont, int> lastKey;
    static std::shared_ptr<FontMetricsEntry> last;  // the entry asked for last, again
    std::pair<QFont, int> key(font, device->logicalDpiY());
    // Texts usually follow one another in the same font, so the previous key is checked before any
    // hash lookup.
    if (last && key == lastKey) return *last;
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        if (cache.size() >= 256) cache.clear();
        it = cache.insert(key, std::make_shared<FontMetricsEntry>(FontMetricsEntry{QFontMetricsF(font, device), {}}));
    }
    last = *it;
    lastKey = std::move(key);
    return *last;
}

const QFontMetricsF& twipMetrics(const QFont& font) { return metricsEntry(font, &twipDevice()).metrics; }

// With no device given, widths are measured on the twip device and so come out in twips.
double cachedWidth(const QFont& font, const QString& text, const QPaintDevice* device = &twipDevice()) {
    FontMetricsEntry& e = metricsEntry(font, device);
    auto it = e.widths.constFind(text);
    if (it == e.widths.constEnd()) {
        // Each font keeps at most 4096 measured texts. At that size its table is emptied and
        // starts again.
        if (e.widths.size() >= 4096) e.widths.clear();
        it = e.widths.insert(text, e.metrics.horizontalAdvance(text));
    }
    return *it;
}

}  // namespace

QString printFontFamily(const QString& name) {
    static const QHash<QString, QString> map = {
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho")},
        {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")},
        {QStringLiteral("MS PMincho"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")},
    };
    const QString key = normaliseFontName(name);
    // An unknown name comes back normalised but otherwise as given. An empty or all-blank name
    // gets IPAMincho.
    return map.value(key, key.isEmpty() ? QStringLiteral("IPAMincho") : key);
}

QFont makePrintFont(const QString& name, double points, bool bold, bool italic, bool underline,
                    bool strikeout) {
    // The font asked for last, again: the usual case when texts follow one another.
    struct Asked {
        QString name;
        double points = 0;
        bool bold = false, italic = false, underline = false, strikeout = false;
        bool operator==(const Asked&) const = default;
    };
    static Asked lastAsked;
    static QFont lastFont;
    const Asked asked{name, points, bold, italic, underline, strikeout};
    // lastAsked starts with a null name, so the first call always builds a font. A null name never
    // matches, but an empty, non-null name can.
    if (asked == lastAsked && !lastAsked.name.isNull()) return lastFont;
    QFont f(printFontFamily(name));
    // Sizes below one point are raised to it, so 0.5 or 0 is drawn at 1 point.
    f.setPointSizeF(std::max(points, 1.0));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeout);
    // Kerning and hinting are off so that a text's advance depends on the font's design, not on
    // letter pairs or on a device's pixel grid.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    lastAsked = asked;
    lastFont = f;
    return f;
}

double twipTextWidth(const QFont& font, const QString& text) { return cachedWidth(font, text); }
double deviceTextWidth(const QFont& font, const QString& text, const QPaintDevice& device) {
    return cachedWidth(font, text, &device);
}
double twipLineHeight(const QFont& font) {
    // The IPA fonts stand in for the fonts the layouts were made with, which are one em from
    // ascent to descent; the IPA fonts are 1.10 em. Their em keeps every step and size as the
    // layouts' millimetres say. Other fonts keep their own height.
    static const QStringList standIns = {QStringLiteral("IPAMincho"), QStringLiteral("IPAGothic"),
                                         QStringLiteral("IPAPMincho"), QStringLiteral("IPAPGothic")};
    if (standIns.contains(font.family())) return font.pointSizeF() * 20;
    // Measured on the twip device, so the height is already in twips.
    return twipMetrics(font).height();
}

// ---- recording back end ----

void RecordingBackend::text(double x, double y, const QString& text, const QFont& font,
                            const QString& fontName, const QColor& color) {
    PrimRecord r;
    r.kind = PrimRecord::Text;
    r.x = x;
    r.y = y;
    r.text = text;
    r.fontName = fontName;
    r.fontSize = font.pointSizeF();
    r.color = color;
    records.push_back(r);
}

void RecordingBackend::line(QPointF a, QPointF b, const QColor& color, int width) {
    PrimRecord r;
    r.kind = PrimRecord::Line;
    r.x = a.x(), r.y = a.y(), r.x2 = b.x(), r.y2 = b.y();
    r.color = color;
    r.lineWidth = width;
    records.push_back(r);
}

void RecordingBackend::box(QPointF a, QPointF b, const QColor& color, int width, bool filled) {
    PrimRecord r;
    r.kind = filled ? PrimRecord::FillBox : PrimRecord::Box;
    r.x = a.x(), r.y = a.y(), r.x2 = b.x(), r.y2 = b.y();
    r.color = color;
    r.lineWidth = width;
    records.push_back(r);
}

void RecordingBackend::arc(QPointF centre, double radius, double startDeg, double endDeg,
                           const QColor& color, int width, bool filled) {
    PrimRecord r;
    r.kind = filled ? PrimRecord::FillArc : PrimRecord::Arc;
    r.x = centre.x(), r.y = centre.y();
    r.radius = radius, r.startDeg = startDeg, r.endDeg = endDeg;
    r.color = color;
    r.lineWidth = width;
    records.push_back(r);
}

void RecordingBackend::picture(const QImage& image, QRectF target) {
    PrimRecord r;
    r.kind = PrimRecord::Picture;
    // For a picture, x2 and y2 hold the width and height, not the opposite corner.
    r.x = target.x(), r.y = target.y(), r.x2 = target.width(), r.y2 = target.height();
    r.pictureSize = image.size();
    records.push_back(r);
}

// ---- painter back end ----

PainterBackend::PainterBackend(std::function<QPainter*()> painter,
                               std::function<QTransform()> toDevice)
    : m_painter(std::move(painter)), m_toDevice(std::move(toDevice)) {}

QPainter* PainterBackend::begin(const QColor& color, int width, bool filled) {
    // Every primitive asks the owner again. For the printer, this is where the first primitive of
    // a document begins the painter.
    QPainter* p = m_painter();
    if (!p) throw PrintError(QStringLiteral("印刷先に描けません"));
    QPen pen(color);
    // Negative widths become 0, which Qt draws as a one-pixel cosmetic pen.
    pen.setWidth(std::max(width, 0));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p->setPen(pen);
    p->setBrush(filled ? QBrush(color) : QBrush(Qt::NoBrush));
    return p;
}

void PainterBackend::text(double x, double y, const QString& text, const QFont& font,
                          const QString&, const QColor& color) {
    QPainter* p = begin(color, 1, false);
    p->setFont(font);
    // The ascent is taken on the painter's own device, because the text is drawn in that device's
    // pixels. Adding it to the mapped top gives the baseline drawText expects.
    const QPointF top = m_toDevice().map(QPointF(x, y));
    // The device's own ascent: the painter draws at the baseline.
    const double ascent = metricsEntry(font, p->device()).metrics.ascent();
    p->drawText(QPointF(top.x(), top.y() + ascent), text);
}

void PainterBackend::line(QPointF a, QPointF b, const QColor& color, int width) {
    QPainter* p = begin(color, width, false);
    const QTransform t = m_toDevice();
    p->drawLine(t.map(a), t.map(b));
}

void PainterBackend::box(QPointF a, QPointF b, const QColor& color, int width, bool filled) {
    QPainter* p = begin(color, width, filled);
    const QTransform t = m_toDevice();
    // normalized() lets the two corners come in any order.
    const QRectF r = QRectF(t.map(a), t.map(b)).normalized();
    if (filled) {
        p->fillRect(r, color);
    } else {
        p->drawRect(r);
    }
}

void PainterBackend::arc(QPointF centre, double radius, double startDeg, double endDeg,
                         const QColor& color, int width, bool filled) {
    QPainter* p = begin(color, width, filled);
    const QTransform t = m_toDevice();
    const QRectF r = QRectF(t.map(centre - QPointF(radius, radius)),
                            t.map(centre + QPointF(radius, radius)))
                         .normalized();
    // Angles run counter-clockwise from start to end. Start 300 and end 30 give -270, raised to a
    // span of 90. Qt wants sixteenths of a degree, so that becomes 1440.
    double span = endDeg - startDeg;
    if (span < 0) span += 360;
    const int a = qRound(startDeg * 16), s = qRound(span * 16);
    if (filled) {
        p->drawPie(r, a, s);
    } else {
        p->drawArc(r, a, s);
    }
}

void PainterBackend::picture(const QImage& image, QRectF target) {
    QPainter* p = begin(Qt::black, 1, false);
    const QTransform t = m_toDevice();
    // The image is scaled to fill the mapped rectangle, whatever its own pixel size.
    p->drawImage(QRectF(t.map(target.topLeft()), t.map(target.bottomRight())).normalized(), image);
}

// ---- target ----

PrintTarget::PrintTarget()
    : m_fontName(QStringLiteral("ＭＳ 明朝")), m_fontSize(10),
      m_backend(std::make_unique<RecordingBackend>()) {}

PrintTarget::~PrintTarget() = default;

QFont PrintTarget::font() const {
    return makePrintFont(FontName(), FontSize(), m_bold, m_italic, m_underline, m_strikeout);
}

double PrintTarget::textWidthTwips(const QFont& font, const QString& text) const { return twipTextWidth(font, text); }

double PrintTarget::TextWidth(const QString& text) const {
    // Measured in twips first, then turned into the target's units by its horizontal factor (1 on
    // the printer).
    return textWidthTwips(font(), text) * unitsPerTwipX();
}

double PrintTarget::TextHeight(const QString&) const {
    // The height depends on the font only; the text is not looked at.
    return twipLineHeight(font()) * unitsPerTwipY();
}

void PrintTarget::Print(const QString& text) {
    const QFont f = font();
    // The back end gets the name as the target holds it, for the record, while the QFont carries
    // the mapped family it draws with.
    m_backend->text(CurrentX, CurrentY, text, f, FontName(), ForeColor);
    CurrentX = 0;
    // After printing, the position moves to the start of the next line. With a 10-point IPA font
    // on the printer, CurrentY grows by 200.
    CurrentY += TextHeight(text);
}

void PrintTarget::Line(double x1, double y1, double x2, double y2, const QColor& color) {
    m_backend->line({x1, y1}, {x2, y2}, color, DrawWidth);
    // Line, Box and FillBox leave the position at their second corner. Arc leaves it where it was.
    CurrentX = x2;
    CurrentY = y2;
}

void PrintTarget::Box(double x1, double y1, double x2, double y2, const QColor& color) {
    m_backend->box({x1, y1}, {x2, y2}, color, DrawWidth, false);
    CurrentX = x2;
    CurrentY = y2;
}

void PrintTarget::FillBox(double x1, double y1, double x2, double y2, const QColor& color) {
    m_backend->box({x1, y1}, {x2, y2}, color, DrawWidth, true);
    CurrentX = x2;
    CurrentY = y2;
}

void PrintTarget::Arc(double cx, double cy, double radius, double startDeg, double endDeg,
                      const QColor& color, bool filled) {
    m_backend->arc({cx, cy}, radius, startDeg, endDeg, color, DrawWidth, filled);
}

void PrintTarget::PaintPicture(const QImage& picture, double x, double y, double w, double h) {
    // A null image draws nothing and reaches no back end.
    if (picture.isNull()) return;
    m_backend->picture(picture, QRectF(x, y, w, h));
}

void PrintTarget::setText(const QString&) {
    throw PrintError(QStringLiteral("この印刷先に Text プロパティはありません"), 438);
}

void PrintTarget::setBackend(std::unique_ptr<DrawBackend> backend) {
    m_backend = std::move(backend);
}

RecordingBackend& PrintTarget::startRecording() {
    auto rec = std::make_unique<RecordingBackend>();
    RecordingBackend& ref = *rec;
    // Only the first start saves the back end in use. A second start replaces the first recorder
    // but still keeps the original for stopRecording.
    if (!m_saved) m_saved = std::move(m_backend);
    m_backend = std::move(rec);
    return ref;
}

void PrintTarget::stopRecording() {
    // Moving out empties m_saved, so a second stop, or a stop without a start, changes nothing.
    if (m_saved) m_backend = std::move(m_saved);
}

RecordingTarget::RecordingTarget(double widthTwips, double heightTwips)
    : m_w(widthTwips), m_h(heightTwips) {}

std::vector<PrimRecord>& RecordingTarget::records() {
    // Throws if setBackend has put a non-recording back end in place on this target.
    auto* rec = dynamic_cast<RecordingBackend*>(&backend());
    if (!rec) throw PrintError(QStringLiteral("記録していない印刷先です"));
    return rec->records;
}

}  // namespace tavro

#include "shell/screenlook.h"

#include "shell/moduletavro2.h"
#include "shell/frmmdi.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>

namespace tavro {

namespace {

constexpr int kItemPad = 2;  // pixels above and below the text of a list's line
constexpr int kHorizontalSpacing = 4;
constexpr int kVerticalSpacing = 3;

class ScreenStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // Rows and frames as close as the design's: a screen of a hundred boxes fits its frame.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_LayoutVerticalSpacing: return kVerticalSpacing;
        case PM_LayoutHorizontalSpacing: return kHorizontalSpacing;
        case PM_LayoutLeftMargin:
        case PM_LayoutRightMargin:
        case PM_LayoutTopMargin:
        case PM_LayoutBottomMargin: return 6;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    // The same between the items of a row or a column nested in another layout, which would
    // otherwise stand against each other (a caption touching its box).
    int layoutSpacing(QSizePolicy::ControlType, QSizePolicy::ControlType, Qt::Orientation orientation,
                      const QStyleOption*, const QWidget*) const override {
        return orientation == Qt::Horizontal ? kHorizontalSpacing : kVerticalSpacing;
    }

    // A list drops below its box, as every list of the shop's screens does; it never opens over
    // the box with an item under the pointer, where the release of the click that opened it, a
    // moment late or a few pixels off, would choose that item.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        // A list's line has room above and below its text: the Japanese typeface's characters
        // reach the top of the line, and the first line of a list would touch its frame.
        if (type == CT_ItemViewItem) size.rheight() += 2 * kItemPad;
        if (type == CT_PushButton && qstyleoption_cast<const QStyleOptionButton*>(option)) {
            // The caption and the button's own margins and frame, not the style's 80 pixels.
            const int least = contents.width() + 2 * (pixelMetric(PM_ButtonMargin, option, widget) +
                                                      pixelMetric(PM_DefaultFrameWidth, option, widget));
            size.setWidth(std::min(size.width(), least));
        }
        return size;
    }
};

// Places each window inside the main window as it is shown.
class FramePlacement : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog)) placeInFrame(w);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void placeInFrame(QWidget* window) {
    const QWidget* frame = mainWindow();
    if (!window || !frame || frame == window || !frame->isVisible()) return;
    const QRect within = frame->frameGeometry();
    // The window's outer size: before the desktop has framed it, its title bar and border about.
    QSize outer = window->frameGeometry().size();
    if (outer == window->size()) outer += QSize(2 * kWindowBorder, kTitleBar + kWindowBorder);
    QPoint at = window->testAttribute(Qt::WA_Moved) ? window->frameGeometry().topLeft()
                                                    : within.center() - QPoint(outer.width() / 2, outer.height() / 2);
    at.setX(std::max(within.left(), std::min(at.x(), within.right() + 1 - outer.width())));
    at.setY(std::max(within.top(), std::min(at.y(), within.bottom() + 1 - outer.height())));
    if (at != window->frameGeometry().topLeft()) window->move(at);
}

QFont screenFont() {
    QFont f(QStringLiteral("IPAPGothic"), 9);
    f.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                   QStringLiteral("Sans Serif")});
    return f;
}

QSize openingSize(const QWidget* window, QSize wanted) {
    return wanted.boundedTo(largestOpening()).expandedTo(window->minimumSizeHint());
}

QSize largestOpening() {
    return QSize(kFrameDesignSize.width() - 2 * kWindowBorder, kFrameDesignSize.height() - kTitleBar - kWindowBorder);
}

void applyScreenLook() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    QApplication::setFont(screenFont());
    if (!dynamic_cast<ScreenStyle*>(QApplication::style()))
        QApplication::setStyle(new ScreenStyle(QStyleFactory::create(QApplication::style()->name())));
    static QPointer<FramePlacement> placement;
    if (!placement) {
        placement = new FramePlacement(app);
        app->installEventFilter(placement);
    }
}

namespace {

qreal pointsOf(const QFont& font) { return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75; }

QFont sized(const QFont& font, qreal points) {
    QFont f = font;
    f.setPointSizeF(points);
    return f;
}

// The text broken into lines of the width: between words, or between any two characters where a
// word is longer than a line (a Japanese text has no blanks).
QStringList wrapped(const QString& text, const QFont& font, qreal width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = text.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
        lines << part;
    }
    layout.endLayout();
    return lines;
}

// How many lines of the font a height holds.
int linesIn(const QFont& font, int height) {
    const QFontMetricsF m(font);
    if (height < m.height()) return 0;
    return 1 + int((height - m.height()) / m.lineSpacing());
}

}  // namespace

QFont fittedFont(const QFont& font, const QString& text, int width) {
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
    if (width <= 0 || needed <= width) return font;
    const qreal size = pointsOf(font);
    const qreal floor = std::min(size, kReadablePoints);
    QFont smaller = font;
    // Advances do not shrink exactly in proportion (hinting): step down until the text fits.
    for (qreal s = std::max(size * width / needed, floor); s >= floor; s -= 0.25) {
        smaller.setPointSizeF(s);
        if (QFontMetricsF(smaller).horizontalAdvance(text) <= width) return smaller;
    }
    return sized(font, floor);
}

FittedText fitText(const QFont& font, const QString& text, QSize room) {
    FittedText t{font, {text}, true, true};
    const int width = room.width();
    if (text.isEmpty() || width <= 0 || QFontMetricsF(font).horizontalAdvance(text) <= width) return t;
    t.asIs = false;
    // Smaller, on one line.
    t.font = fittedFont(font, text, width);
    if (QFontMetricsF(t.font).horizontalAdvance(text) <= width) return t;
    // On more lines, in the largest type whose lines the box holds.
    const qreal size = pointsOf(font);
    const qreal floor = std::min(size, kReadablePoints);
    for (qreal s = size; s >= floor; s -= 0.25) {
        const QFont f = sized(font, s);
        const int roomLines = linesIn(f, room.height());
        if (roomLines < 2) continue;
        const QStringList lines = wrapped(text, f, width);
        if (lines.size() <= roomLines) {
            t.font = f;
            t.lines = lines;
            return t;
        }
    }
    // Cut: in the smallest type, as many lines as the box holds, the last one ending in "…".
    t.font = sized(font, floor);
    t.whole = false;
    const int kept = std::max(linesIn(t.font, room.height()), 1);
    const QStringList lines = wrapped(text, t.font, width);
    t.lines = lines.mid(0, kept - 1);
    t.lines << QFontMetricsF(t.font).elidedText(lines.mid(kept - 1).join(QString()), Qt::ElideRight, width);
    return t;
}

void drawFittedText(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const FittedText& fitted) {
    painter.save();
    painter.setFont(fitted.font);
    const QFontMetricsF m(fitted.font);
    const qreal block = m.height() + (fitted.lines.size() - 1) * m.lineSpacing();
    qreal top = rect.top();
    if (alignment & Qt::AlignBottom) top = rect.bottom() + 1 - block;
    else if (!(alignment & Qt::AlignTop)) top = rect.top() + (rect.height() - block) / 2;
    for (const QString& line : fitted.lines) {
        // A line set at the left is not measured.
        qreal x = rect.left();
        if (alignment & Qt::AlignRight) x = rect.right() + 1 - m.horizontalAdvance(line);
        else if (alignment & Qt::AlignHCenter) x = rect.left() + (rect.width() - m.horizontalAdvance(line)) / 2;
        painter.drawText(QPointF(x, top + m.ascent()), line);
        top += m.lineSpacing();
    }
    painter.restore();
}

QSize ValueLabel::sizeHint() const { return {minimumWidth(), QLabel::sizeHint().height()}; }
QSize ValueLabel::minimumSizeHint() const { return {minimumWidth(), QLabel::minimumSizeHint().height()}; }

namespace {
QRect textRoom(const QLabel& l) {
    const int inset = l.margin() + std::max(l.indent(), 0);
    return l.contentsRect().adjusted(inset, l.margin(), -inset, -l.margin());
}
}  // namespace

FittedText ValueLabel::fitted() const { return fitText(font(), text(), textRoom(*this).size()); }

void ValueLabel::paintEvent(QPaintEvent* event) {
    const QRect room = textRoom(*this);
    const FittedText fitted = fitText(font(), text(), room.size());
    // A value not shown as it is can be read whole in the tip.
    const QString tip = fitted.asIs ? QString() : text();
    if (tip != m_tip && (toolTip().isEmpty() || toolTip() == m_tip)) {
        setToolTip(tip);
        m_tip = tip;
    }
    if (fitted.asIs) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    drawFittedText(p, room, alignment(), fitted);
}

}  // namespace tavro

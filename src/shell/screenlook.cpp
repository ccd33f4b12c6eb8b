#include "shell/screenlook.h"

#include "shell/moduletavro2.h"
#include "shell/frmmdi.h"

#include <QApplication>
#include <QFontMetricsF>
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

QFont fittedFont(const QFont& font, const QString& text, int width) {
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
    if (width <= 0 || needed <= width) return font;
    QFont smaller = font;
    const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    // Advances do not shrink exactly in proportion (hinting): step down until the text fits.
    for (qreal s = size * width / needed; s > 1; s -= 0.25) {
        smaller.setPointSizeF(s);
        if (QFontMetricsF(smaller).horizontalAdvance(text) <= width) break;
    }
    return smaller;
}

}  // namespace tavro

#pragma once
// Checks of a window as the user sees it, for the screen tests: boxes and buttons outside the
// window, boxes without a caption beside them, texts cut in their boxes or run into the next,
// another type than the screen's, lists whose first line touches their frame, areas that scroll
// sideways, windows outside the main window. With TAVRO_SCREENSHOTS set to a folder, keepPicture
// writes a window there as a PNG.
#include "shell/screenlook.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tavro::test {

inline void keepPicture(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("TAVRO_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

// The visible boxes and buttons of a window that do not lie wholly inside it or inside the part
// of a scrolling area they belong to: what the user cannot see without scrolling or resizing.
inline QStringList cutOff(QWidget* window) {
    QStringList out;
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || w->size().isEmpty()) continue;
        // What scrolls inside a list, a grid or a scrolling area is that area's business.
        bool scrolled = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(p)) scrolled = true;
        if (scrolled) continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(r))
            out << QStringLiteral("%1 (%2) at %3,%4 %5x%6")
                       .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
                       .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return out;
}

// Whether a window, its title bar and border included, lies within the main window.
inline bool insideFrame(const QWidget* frame, const QWidget* w) {
    QSize outer = w->frameGeometry().size();
    if (outer == w->size()) outer += QSize(2 * tavro::kWindowBorder, tavro::kTitleBar + tavro::kWindowBorder);
    return frame->frameGeometry().contains(QRect(w->frameGeometry().topLeft(), outer));
}

// The visible widgets of a window set in another type than the screen's: larger, or of another
// typeface (bold is the screen's own emphasis). The reading component keeps the type of its own
// design.
inline QStringList otherType(QWidget* window) {
    const QFont screen = tavro::screenFont();
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow()) continue;
        bool component = false;
        for (QWidget* p = w; p && p != window; p = p->parentWidget())
            if (p->objectName() == u"FuriGana1") component = true;
        const QFont f = w->font();
        if (!component && (f.pointSizeF() > screen.pointSizeF() + 0.01 || f.family() != screen.family()))
            out << QStringLiteral("%1 (%2) %3 %4pt").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), f.family())
                       .arg(f.pointSizeF());
    }
    return out;
}

// The lists of a window whose first line's characters reach the top edge of the list: they look
// cut off by its frame.
inline QStringList listsTouchingTheirTop(QWidget* window) {
    QStringList out;
    for (QListView* l : window->findChildren<QListView*>()) {
        if (!l->isVisibleTo(window) || !l->model() || l->model()->rowCount() == 0) continue;
        l->clearSelection();
        l->setCurrentIndex({});
        const QImage img = l->viewport()->grab().toImage();
        const QRect first = l->visualRect(l->model()->index(0, 0));
        int ink = 0;
        for (int y = 0; y < 2 && y < img.height(); ++y)
            for (int x = std::max(0, first.left()); x <= std::min(first.right(), img.width() - 1); ++x)
                if (qGray(img.pixel(x, y)) < 128) ++ink;
        if (ink > 0) out << l->objectName();
    }
    return out;
}

// ---- captions and room ----

// What a user reads or types into: line and text boxes, lists, and the framed labels that show a
// value. The line box inside a list and the editors of a grid belong to them.
inline bool isBox(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p)) return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return true;
    const auto* l = qobject_cast<const QLabel*>(w);
    return l && l->frameShape() != QFrame::NoFrame && l->frameShadow() == QFrame::Sunken;
}

// A caption: a plain label with a text, made to name what stands beside it (a label that shows a
// value has a name of its own), or a check box that switches the box beside it.
inline bool isCaption(const QWidget* w) {
    if (const auto* c = qobject_cast<const QCheckBox*>(w)) return !c->text().isEmpty();
    const auto* l = qobject_cast<const QLabel*>(w);
    return l && !isBox(l) && l->objectName().isEmpty() && !l->text().trimmed().isEmpty();
}

struct Placed {
    QWidget* w;
    QRect r;  // in the window's coordinates
};

// The visible boxes, captions and buttons of a window where they stand in it.
inline std::vector<Placed> placedItems(QWidget* window) {
    std::vector<Placed> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || w->size().isEmpty()) continue;
        if (!isBox(w) && !isCaption(w) && !qobject_cast<QAbstractButton*>(w)) continue;
        out.push_back({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    }
    return out;
}

inline constexpr int kBeside = 40;  // how far a caption may stand from its box, in pixels

// Two items on one row: their middles no further apart than half the lower one's height (a
// caption centred beside two boxes stands beside neither).
inline bool sameRow(const QRect& a, const QRect& b) {
    return std::abs(a.center().y() - b.center().y()) * 2 <= std::min(a.height(), b.height());
}
inline bool sameColumn(const QRect& a, const QRect& b) {
    return (b.center().x() >= a.left() && b.center().x() <= a.right()) || (a.center().x() >= b.left() && a.center().x() <= b.right());
}

// The nearest item on one side of an item (dx: -1 left, 1 right; dy: -1 above), within kBeside.
inline const Placed* neighbour(const std::vector<Placed>& items, const Placed& of, int dx, int dy) {
    const Placed* best = nullptr;
    int bestGap = kBeside + 1;
    for (const Placed& o : items) {
        if (o.w == of.w || o.w->isAncestorOf(of.w) || of.w->isAncestorOf(o.w)) continue;
        int gap = -1;
        if (dx < 0 && sameRow(of.r, o.r) && o.r.right() <= of.r.left() + 1) gap = of.r.left() - o.r.right();
        if (dx > 0 && sameRow(of.r, o.r) && o.r.left() >= of.r.right() - 1) gap = o.r.left() - of.r.right();
        if (dy < 0 && sameColumn(of.r, o.r) && o.r.bottom() <= of.r.top() + 1) gap = of.r.top() - o.r.bottom();
        if (gap >= 0 && gap < bestGap) {
            best = &o;
            bestGap = gap;
        }
    }
    return best;
}

// A caption reached from the item through boxes of its own size (a table's column of boxes
// starts with its heading).
inline bool headedFrom(const std::vector<Placed>& items, const Placed& box, int dx, int dy) {
    const Placed* at = &box;
    for (int steps = 0; steps < 20; ++steps) {
        const Placed* n = neighbour(items, *at, dx, dy);
        if (!n) return false;
        if (isCaption(n->w)) return true;
        // A row of a table shares its height, a column its width.
        if (!isBox(n->w) || (dx != 0 ? n->r.height() != box.r.height() : n->r.width() != box.r.width())) return false;
        at = n;
    }
    return false;
}

// The visible boxes of a window without a caption beside them: a caption at their left or right
// ("[50] 年", "[1,000] 円"), the heading of their column in a table of boxes, or the title of a
// frame that holds that one box. Continued lines (the second line of a name or of an
// address) are named.
inline QStringList uncaptioned(QWidget* window, const QStringList& continued) {
    const std::vector<Placed> items = placedItems(window);
    QStringList out;
    for (const Placed& p : items) {
        if (!isBox(p.w) || continued.contains(p.w->objectName())) continue;
        auto captionAt = [&](int dx) {
            const Placed* n = neighbour(items, p, dx, 0);
            return n && isCaption(n->w);
        };
        if (captionAt(-1) || captionAt(1)) continue;
        if (headedFrom(items, p, 0, -1)) continue;
        auto* frame = qobject_cast<QGroupBox*>(p.w->parentWidget());
        if (frame && !frame->title().isEmpty() &&
            std::count_if(items.begin(), items.end(), [&](const Placed& o) { return isBox(o.w) && frame->isAncestorOf(o.w); }) == 1)
            continue;
        out << QStringLiteral("%1 at %2,%3").arg(p.w->objectName()).arg(p.r.x()).arg(p.r.y());
    }
    return out;
}

// The width a line box draws its text in: inside its frame and its margins.
inline int textRoom(QLineEdit* e) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->contentsRect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    constexpr int kLineEditMargin = 2;  // QLineEdit's own margin on each side of its text
    return r.width() - 2 * kLineEditMargin;
}

// The boxes and captions of a window whose text does not fit them: a text cut or run into the
// next one. A box with the focus shows its typing form: none should have it here.
inline QStringList cutTexts(QWidget* window) {
    QStringList out;
    auto check = [&out](QWidget* w, const QString& text, int room) {
        int needs = 0;
        for (const QString& line : text.split(u'\n')) needs = std::max(needs, w->fontMetrics().horizontalAdvance(line));
        if (needs > room)
            out << QStringLiteral("%1 \"%2\" needs %3 px in %4").arg(w->objectName(), text).arg(needs).arg(room);
    };
    for (const Placed& p : placedItems(window)) {
        if (auto* cb = qobject_cast<QComboBox*>(p.w)) {
            if (cb->isEditable()) {
                check(cb, cb->currentText(), textRoom(cb->lineEdit()));
            } else {
                QStyleOptionComboBox opt;
                opt.initFrom(cb);
                opt.editable = false;
                opt.frame = cb->hasFrame();
                const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
                check(cb, cb->currentText(), field.width());
            }
        } else if (auto* e = qobject_cast<QLineEdit*>(p.w)) {
            check(e, e->displayText(), textRoom(e));
        } else if (auto* l = qobject_cast<QLabel*>(p.w); l && !l->wordWrap() && l->textFormat() != Qt::RichText) {
            check(l, l->text(), l->contentsRect().width() - 2 * l->margin() - std::max(l->indent(), 0));
        }
    }
    return out;
}

// The captions of a window whose text runs into what stands next to it on the right (less than
// three pixels apart): two headings read as one.
inline QStringList runTogether(QWidget* window) {
    const std::vector<Placed> items = placedItems(window);
    QStringList out;
    for (const Placed& p : items) {
        auto* l = qobject_cast<QLabel*>(p.w);
        if (!l || !isCaption(l) || l->wordWrap()) continue;
        const QRect inside = l->contentsRect().translated(p.r.topLeft());
        int width = 0;
        for (const QString& line : l->text().split(u'\n')) width = std::max(width, l->fontMetrics().horizontalAdvance(line));
        const QRect text = QStyle::alignedRect(l->layoutDirection(), l->alignment(), QSize(width, inside.height()), inside);
        const Placed* next = neighbour(items, p, 1, 0);
        if (next && next->r.left() - text.right() < 3) out << l->text() + u'|' + next->w->objectName();
    }
    return out;
}

// The scrolling areas of a window (grids and text boxes aside) that scroll sideways: a part of
// their boxes cannot be seen beside the rest.
inline QStringList scrolledSideways(QWidget* window) {
    QStringList out;
    for (QAbstractScrollArea* a : window->findChildren<QAbstractScrollArea*>())
        if (!qobject_cast<QAbstractItemView*>(a) && !qobject_cast<QPlainTextEdit*>(a) && a->isVisibleTo(window) &&
            a->horizontalScrollBar()->isVisibleTo(window))
            out << a->objectName() + u'/' + a->parentWidget()->objectName();
    return out;
}

// A window as the user sees it: every box and button inside it, every box with its caption
// beside it (continued: the names of second lines), every text whole in its box, no two
// captions run together.
inline void expectCaptionsAndRoom(QWidget* window, const QStringList& continued = {}) {
    EXPECT_EQ(cutOff(window), QStringList());
    EXPECT_EQ(uncaptioned(window, continued).join(u'\n').toStdString(), "");
    EXPECT_EQ(cutTexts(window).join(u'\n').toStdString(), "");
    EXPECT_EQ(runTogether(window).join(u'\n').toStdString(), "");
}

}  // namespace tavro::test

#include "print/textfit.h"

#include "print/printtarget.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace tavro {

namespace {

// Room kept free (millimetres) before a rule or box edge, before the next text, and inside the
// paper's edge, which printers do not reach.
constexpr double kRulePad = 0.5;
constexpr double kTextGap = 1.0;
constexpr double kPaperEdge = 2.0;
constexpr double kTiny = 0.01;

// Sizes are tried in steps of this part of the text's own size.
constexpr double kSizeStep = 0.01;

bool overlaps(double a1, double a2, double b1, double b2) {
    return std::min(a1, a2) < std::max(b1, b2) - kTiny && std::min(b1, b2) < std::max(a1, a2) - kTiny;
}

// The longest head of the characters that fits the length.
qsizetype fittingHead(const QStringList& cs, double points, double length, const TextLength& measure) {
    qsizetype lo = 0, hi = cs.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (measure(cs.mid(0, mid).join(QString()), points) <= length) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

// The text cut at its end to the length.
QString cutTo(const QString& text, double points, double length, const TextLength& measure) {
    const QStringList cs = textChars(text);
    return cs.mid(0, fittingHead(cs, points, length, measure)).join(QString());
}

bool isBlank(const QString& c) { return c == QLatin1String(" ") || c == QStringLiteral("　"); }

// Japanese text may break between any two characters; a run of Latin letters, digits and their
// signs ("1,234,567", "ZRE212-1234", "９０９１５") is never broken.
bool wide(const QString& c) {
    if (c.isEmpty()) return false;
    const char16_t u = c.at(0).unicode();
    const bool fullWidthAlnum = (u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A);
    return u >= 0x2E80 && !fullWidthAlnum;
}

// A run with a letter in it (a mail address, a web address, a chassis number) may be broken where
// it is too long for a line, best after one of its signs; a number never is.
bool latinLetter(const QString& c) { return c.at(0).isLetter() && !wide(c); }
bool runSign(const QString& c) {
    return c == QLatin1String("@") || c == QLatin1String(".") || c == QLatin1String("-") || c == QLatin1String("_") ||
           c == QLatin1String("/") || c == QStringLiteral("＠") || c == QStringLiteral("．") || c == QStringLiteral("－");
}
qsizetype breakInRun(const QStringList& cs, qsizetype head) {
    if (head <= 0 || head >= cs.size() || mayBreakBefore(cs, head)) return 0;
    qsizetype from = head, to = head;
    while (from > 0 && !mayBreakBefore(cs, from)) --from;
    while (to < cs.size() && !mayBreakBefore(cs, to)) ++to;
    if (std::none_of(cs.begin() + from, cs.begin() + to, latinLetter)) return 0;
    for (qsizetype i = head; i > from + (head - from) / 2; --i)
        if (runSign(cs.at(i - 1))) return i;
    return head;
}

// Where the first of two lines may end, best first: at a blank in the second half of the
// longest head that fits, then at the last place to break within that head, then inside a run
// of letters that the head ends in.
std::vector<qsizetype> lineBreaks(const QStringList& cs, double points, double length, const TextLength& measure) {
    const qsizetype head = fittingHead(cs, points, length, measure);
    std::vector<qsizetype> out;
    if (head >= cs.size()) return {cs.size()};
    for (qsizetype i = head; i > head / 2; --i)
        if (isBlank(cs.at(i))) {
            out.push_back(i);
            break;
        }
    qsizetype last = head;
    while (last > 0 && !mayBreakBefore(cs, last)) --last;
    if (last > 0) out.push_back(last);
    if (const qsizetype inRun = breakInRun(cs, head); inRun > 0) out.push_back(inRun);
    return out;
}

QString joined(const QStringList& cs, qsizetype from, qsizetype to) { return cs.mid(from, to - from).join(QString()); }

// What follows a break, without the blanks it starts with.
QString restAfter(const QStringList& cs, qsizetype at) {
    while (at < cs.size() && isBlank(cs.at(at))) ++at;
    return joined(cs, at, cs.size());
}

// Two lines of the text that each fit the length; empty when there is no place to break or the
// rest does not fit.
QStringList twoLines(const QString& text, double points, double length, const TextLength& measure) {
    const QStringList cs = textChars(text);
    for (const qsizetype at : lineBreaks(cs, points, length, measure)) {
        if (at >= cs.size()) return {text};
        const QString rest = restAfter(cs, at);
        if (measure(rest, points) <= length) return {joined(cs, 0, at), rest};
    }
    return {};
}

}  // namespace

bool mayBreakBefore(const QStringList& cs, qsizetype i) {
    return isBlank(cs.at(i)) || isBlank(cs.at(i - 1)) || wide(cs.at(i)) || wide(cs.at(i - 1));
}

QStringList textChars(const QString& text) {
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
            out << text.mid(i, 2);
            ++i;
        } else {
            out << text.mid(i, 1);
        }
    }
    return out;
}

FittedText fitText(const QString& given, double points, double length, double depth, const TextLength& measure,
                   const LineStep& step) {
    FittedText f{points, {given}, false};
    // Blanks at the end print nothing and take no room.
    QString text = given;
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == QChar(0x3000))) text.chop(1);
    if (text.isEmpty() || length <= 0 || points <= 0) return f;
    const double whole = measure(text, points);
    if (whole <= length) return f;
    f.shrunk = true;
    f.lines = {text};

    // Smaller on one line, down to the floor.
    const double floor = points * kFitFloor;
    double s = std::floor(points * length / whole * 100) / 100;
    while (s >= floor && measure(text, s) > length) s -= points * kSizeStep;
    if (s >= floor) {
        f.points = s;
        return f;
    }

    // On two lines where the place is deep enough for them.
    if (depth >= step(floor) * 2) {
        const double top = std::min(points, points * depth / (step(points) * 2));
        for (int i = 0;; ++i) {
            s = std::max(floor, top - points * kSizeStep * i);
            const QStringList lines = step(s) * 2 <= depth ? twoLines(text, s, length, measure) : QStringList();
            if (!lines.isEmpty()) {
                f.points = s;
                f.lines = lines;
                return f;
            }
            if (s <= floor) break;
        }
        // At the floor: the first line as full as a break allows, the second cut.
        const QStringList cs = textChars(text);
        const std::vector<qsizetype> at = lineBreaks(cs, floor, length, measure);
        if (!at.empty()) {
            f.points = floor;
            f.lines = {joined(cs, 0, at.back()), cutTo(restAfter(cs, at.back()), floor, length, measure)};
            f.cut = true;
            return f;
        }
    }

    // Cut at the floor.
    f.points = floor;
    f.lines = {cutTo(text, floor, length, measure)};
    f.cut = true;
    return f;
}

FittedText fitTextOn(PrintTarget& target, const QString& text, double points, double width, double height) {
    const double before = target.FontSize();
    auto at = [&](double s) {
        target.setFontSize(s);
        return &target;
    };
    FittedText f = fitText(
        text, points, width, height, [&](const QString& t, double s) { return at(s)->TextWidth(t); },
        [&](double s) { return at(s)->TextHeight(QString()); });
    target.setFontSize(before);
    return f;
}

FittedText fitTateOn(PrintTarget& target, const QString& text, double points, double height, double width) {
    const double before = target.FontSize();
    auto em = [&](double s) {
        target.setFontSize(s);
        return target.TextHeight(QString());
    };
    FittedText f = fitText(
        text, points, height, width,
        [&](const QString& t, double s) { return static_cast<double>(textChars(t).size()) * em(s); }, em);
    target.setFontSize(before);
    return f;
}

// ---- places ----

void TextPlaces::addText(const QRectF& cell) { m_texts.push_back(cell); }

void TextPlaces::addLine(double x1, double y1, double x2, double y2) { m_rules.push_back({x1, y1, x2, y2}); }

void TextPlaces::addBox(const QRectF& box) {
    const QRectF b = box.normalized();
    const int i = static_cast<int>(m_boxes.size());
    m_boxes.push_back(b);
    m_rules.push_back({b.left(), b.top(), b.right(), b.top(), i});
    m_rules.push_back({b.left(), b.bottom(), b.right(), b.bottom(), i});
    m_rules.push_back({b.left(), b.top(), b.left(), b.bottom(), i});
    m_rules.push_back({b.right(), b.top(), b.right(), b.bottom(), i});
}

double TextPlaces::rightOf(const QRectF& cell) const {
    const double x = cell.left(), y = cell.top(), h = cell.height();
    if (cell.width() > 0) return x + cell.width();
    double right = m_pageW - kPaperEdge;
    for (const Segment& s : m_rules) {
        // A rule that stands across the line to the right of the start.
        const double sx = std::min(s.x1, s.x2);
        if (sx > x + kTiny && std::abs(s.x1 - s.x2) < h && overlaps(s.y1, s.y2, y, y + h))
            right = std::min(right, sx - kRulePad);
    }
    for (const QRectF& t : m_texts)
        if (t.left() > x + kTiny && overlaps(t.top(), t.bottom(), y, y + h)) right = std::min(right, t.left() - kTextGap);
    return right;
}

QSizeF TextPlaces::placeOf(const QRectF& cell) const {
    const double x = cell.left(), y = cell.top(), h = cell.height();
    const double right = rightOf(cell);
    double bottom = m_pageH - kPaperEdge;
    for (const Segment& s : m_rules) {
        const double sy = std::min(s.y1, s.y2);
        if (sy >= y + h / 2 && std::abs(s.y1 - s.y2) < h && overlaps(s.x1, s.x2, x, right))
            bottom = std::min(bottom, sy - kRulePad);
    }
    for (const QRectF& t : m_texts) {
        if (t.top() < y + h / 2 || t == cell || t.top() - kTextGap >= bottom || t.left() >= right - kTiny) continue;
        // A text below whose width is not known may run on under this one, as far as its own
        // place goes (a rule between the two keeps it out).
        const double tRight = t.width() > 0 ? t.right()
                              : t.left() >= x ? right
                                              : std::max(t.left() + t.height(), rightOf(t));
        if (overlaps(t.left(), tRight, x, right)) bottom = std::min(bottom, t.top() - kTextGap);
    }
    return {std::max(right - x, 0.0), std::max(bottom - y, h)};
}

QSizeF TextPlaces::columnPlaceOf(const QRectF& box) const {
    const QRectF b = box.normalized();
    auto own = [&](const Segment& s) { return s.box >= 0 && m_boxes[static_cast<size_t>(s.box)] == b; };
    double bottom = m_pageH - kPaperEdge;
    for (const Segment& s : m_rules) {
        // A rule or another box's edge across the column below the box.
        const double sy = std::min(s.y1, s.y2);
        if (!own(s) && sy >= b.bottom() - kTiny && std::abs(s.y1 - s.y2) < kTiny + 0.5 && overlaps(s.x1, s.x2, b.left(), b.right()))
            bottom = std::min(bottom, sy - kRulePad);
    }
    double left = kPaperEdge;
    for (const Segment& s : m_rules) {
        // A rule or another box's edge beside the column, on its left or touching it.
        const double sx = std::max(s.x1, s.x2);
        if (!own(s) && sx <= b.left() + kTiny && std::abs(s.x1 - s.x2) < kTiny + 0.5 && overlaps(s.y1, s.y2, b.top(), bottom))
            left = std::max(left, std::min(sx + kRulePad, b.left()));
    }
    return {std::max(b.right() - left, b.width()), std::max(bottom - b.top(), 0.0)};
}

}  // namespace tavro

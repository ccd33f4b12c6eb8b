#include "common/entrywidgets.h"

#include <QApplication>

#include "common/eradate.h"
#include "common/kanareading.h"
#include "common/vbvalue.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/typedboxes.h"
#include "platform/keychain.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "shell/eras.h"
#include "shell/globals.h"
#include "shell/postalcode.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace tavro {

namespace {

bool allDigits(const QString& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The text without its last four characters, "-", the last four.
QString splitLastFour(const QString& s) { return s.left(s.size() - 4) + u'-' + s.right(4); }

// The digits laid into a pattern of "0" places and other characters.
QString layDigits(const QString& digits, const QString& pattern) {
    QString out;
    qsizetype i = 0;
    for (QChar c : pattern) out += c == u'0' ? digits[i++] : c;
    return out;
}

}  // namespace

// ---- text rules ----

QString halfWidthNumber(const QString& text) { return normalizeNumberText(text); }

qint32 wholeNumberOf(const QString& text) {
    const TypedNumber n = typedNumber(text);
    return n.whole ? toInt32(n.value) : 0;
}

QString formatPhone(const QString& text, PhoneKind kind) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.contains(u'-')) return t;
    const qsizetype n = t.size();
    if (n >= 5 && n <= 9) return splitLastFour(t);
    if (n == 10) {
        if (kind == PhoneKind::Mobile) return splitLastFour(t);
        return allDigits(t) ? layDigits(t, QStringLiteral("000-000-0000")) : t;
    }
    if (n == 11 && kind == PhoneKind::Mobile && allDigits(t)) return layDigits(t, QStringLiteral("000-0000-0000"));
    return t;
}

QString formatBillingPostal(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.contains(u'-')) return t;
    if (t.size() == 7) return allDigits(t) ? layDigits(t, QStringLiteral("000-0000")) : t;
    if (t.size() == 5 || t.size() == 6) return splitLastFour(t);
    return t;
}

QString memoShown(const QString& stored) { return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QString memoStored(const QString& shown) { return memoShown(shown).replace(u'\n', QStringLiteral("\r\n")); }

// ---- a correction where the cursor is ----

namespace {

// A character as a layout may show it again: in another case or width.
QChar laidOutChar(QChar c) {
    if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) c = QChar(char16_t(c.unicode() - 0xFEE0));  // full width
    return c.toCaseFolded();
}

// How many characters two texts share at their start (up to `limit`), and at their end after
// that start, characters compared by `same`.
template <class Same = std::equal_to<QChar>>
qsizetype commonStart(const QString& a, const QString& b, qsizetype limit = -1, Same same = {}) {
    const qsizetype most = limit < 0 ? std::min(a.size(), b.size()) : std::min({a.size(), b.size(), limit});
    qsizetype n = 0;
    while (n < most && same(a[n], b[n])) ++n;
    return n;
}
template <class Same = std::equal_to<QChar>>
qsizetype commonEnd(const QString& a, const QString& b, qsizetype start, Same same = {}) {
    qsizetype n = 0;
    while (n < a.size() - start && n < b.size() - start && same(a[a.size() - 1 - n], b[b.size() - 1 - n])) ++n;
    return n;
}

// The characters of a text after a place, separators not counted.
int charsFrom(const QString& text, qsizetype from, const QString& separators) {
    int n = 0;
    for (qsizetype i = from; i < text.size(); ++i)
        if (!separators.contains(text[i])) ++n;
    return n;
}

}  // namespace

int cursorAfterLayout(const QString& before, int cursor, const QString& after, const QString& separators) {
    cursor = std::clamp<int>(cursor, 0, int(before.size()));
    // The part the layout left alone: a common start and a common end.
    const auto same = [](QChar x, QChar y) { return laidOutChar(x) == laidOutChar(y); };
    const qsizetype head = commonStart(before, after, -1, same);
    const qsizetype tail = commonEnd(before, after, head, same);
    if (cursor <= head) return cursor;
    if (cursor >= before.size() - tail) return int(after.size() - (before.size() - cursor));
    // In the changed part: as many characters after it as before, right after the one before it.
    const int following = charsFrom(before, cursor, separators);
    for (qsizetype p = 0; p <= after.size(); ++p)
        if (charsFrom(after, p, separators) <= following) return int(p);
    return int(after.size());
}

void layOutKeepingCursor(QLineEdit* box, const QString& laidOut, const QString& separators) {
    const QString before = box->text();
    if (laidOut == before) return;
    const int cursor = cursorAfterLayout(before, box->cursorPosition(), laidOut, separators);
    box->setText(laidOut);
    box->setCursorPosition(cursor);
}

namespace {

// Where an edit that made `after` of `before` began, found from where the cursor stands after it
// (after the run it put in): the characters after the cursor are those that stood after the run
// it replaced.
qsizetype editStart(const QString& before, const QString& after, int cursorAfter) {
    cursorAfter = std::clamp<int>(cursorAfter, 0, int(after.size()));
    const qsizetype tail = after.size() - cursorAfter;
    // Not an edit at the cursor: the common start of the two texts.
    if (tail > before.size() || before.right(tail) != after.right(tail)) return commonStart(before, after);
    return commonStart(before, after, std::min<qsizetype>(before.size() - tail, cursorAfter));
}

}  // namespace

void takeBackEdit(QLineEdit* box, const QString& before) {
    const qsizetype start = editStart(before, box->text(), box->cursorPosition());
    box->setText(before);
    box->setCursorPosition(int(std::min(start, before.size())));
}

namespace {

class SeparatorEraser : public QObject {
public:
    SeparatorEraser(QLineEdit* box, QString separators) : QObject(box), m_box(box), m_separators(std::move(separators)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || m_box->hasSelectedText() || m_box->isReadOnly())
            return QObject::eventFilter(watched, event);
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->modifiers() & ~Qt::KeypadModifier) return QObject::eventFilter(watched, event);
        const QString t = m_box->text();
        const int at = m_box->cursorPosition();
        // The box's own Backspace or Delete then erases the separators with the character beyond
        // them, so that none is left standing alone.
        if (ke->key() == Qt::Key_Backspace) {
            int p = at;
            while (p > 0 && m_separators.contains(t[p - 1])) --p;
            if (p < at && p > 0) m_box->setSelection(at, p - 1 - at);
        } else if (ke->key() == Qt::Key_Delete) {
            int p = at;
            while (p < t.size() && m_separators.contains(t[p])) ++p;
            if (p > at && p < t.size()) m_box->setSelection(at, p + 1 - at);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_box;
    QString m_separators;
};

class FocusCaret : public QObject {
public:
    explicit FocusCaret(QLineEdit* box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_box && event->type() == QEvent::FocusIn) {
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
            case Qt::OtherFocusReason:
                // After the box's own focus handling, which may select the text.
                QMetaObject::invokeMethod(
                    m_box,
                    [box = m_box] {
                        box->deselect();
                        QString t = box->text();
                        while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
                        box->setCursorPosition(int(t.size()));
                    },
                    Qt::QueuedConnection);
                break;
            default:
                break;  // a click, or the window coming back: the cursor stays where it is put
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_box;
};

}  // namespace

void eraseBeyondSeparators(QLineEdit* box, const QString& separators) {
    if (!box) return;
    auto* eraser = new SeparatorEraser(box, separators);
    box->installEventFilter(eraser);
    // A list box hands its keys to its line itself, past the line's filters.
    if (auto* list = qobject_cast<QComboBox*>(box->parentWidget()); list && list->lineEdit() == box)
        list->installEventFilter(eraser);
}

void caretToEndOnFocus(QLineEdit* box) {
    if (box) box->installEventFilter(new FocusCaret(box));
}

// ---- length limits ----

namespace {

const char* const kLimitProperty = "tavroByteLimit";

// Watches the user's edits of one box: each event that can insert text (keys, input-method
// commits, drops, the context menu's paste, the middle button's paste) runs first, then what it
// inserted is fitted: to the digits of a digits-only box, and to the bytes that are left.
class ByteLimiter : public QObject {
public:
    explicit ByteLimiter(QLineEdit* box) : QObject(box), m_box(box) { setObjectName(QStringLiteral("tavroByteLimiter")); }

    // The box's limiter, made on first use. (The class has no meta-object of its own: it is found
    // by its name.)
    static ByteLimiter* of(QLineEdit* box) {
        auto* limiter = dynamic_cast<ByteLimiter*>(box->findChild<QObject*>(QStringLiteral("tavroByteLimiter"), Qt::FindDirectChildrenOnly));
        if (!limiter) {
            limiter = new ByteLimiter(box);
            box->installEventFilter(limiter);
        }
        return limiter;
    }

    int limit = 0;            // bytes; 0: none
    bool digitsOnly = false;  // a postal code part
    QString cutSays;          // said when a key or a paste is cut to the limit ("" nothing)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_box || m_inside || !inserts(event)) return QObject::eventFilter(watched, event);
        if (limit <= 0 && !digitsOnly) return QObject::eventFilter(watched, event);
        const QString before = m_box->text();
        if (event->type() == QEvent::InputMethod) {
            // Through the box's other handlers too: a closed box's input-method text is made half
            // width before it is counted.
            m_inside = true;
            QCoreApplication::sendEvent(watched, event);
            m_inside = false;
        } else {
            watched->event(event);  // the box's own handling, now
        }
        const bool cut = [&] {
            if (auto* amount = dynamic_cast<AmountBox*>(m_box)) return fitAmount(amount, before);
            return fit(before);
        }();
        if (cut && !cutSays.isEmpty()) MsgBox(cutSays, vbExclamation, {}, m_box);
        return true;
    }

private:
    static bool inserts(QEvent* event) {
        switch (event->type()) {
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            return true;
        case QEvent::MouseButtonRelease:
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->matches(QKeySequence::Paste)) return true;
            // Keys with Ctrl or Alt are commands and mnemonics, not text: they pass on as usual.
            if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
            const QString t = ke->text();
            return !t.isEmpty() && t[0].unicode() >= 0x20 && t[0].unicode() != 0x7F;
        }
        default:
            return false;
        }
    }

    // The run an edit put in place of another: what lies between the characters it left before
    // it (head) and after it (tail), found from where the cursor stands after the edit (a key
    // typed beside the same character is the key typed, not its neighbour).
    struct Edit {
        qsizetype head = 0, tail = 0;
        QString inserted;
    };
    static Edit editMade(const QString& before, const QString& after, int cursorAfter) {
        Edit e;
        e.head = editStart(before, after, cursorAfter);
        e.tail = after.size() - std::max<qsizetype>(cursorAfter, e.head);
        if (e.tail < 0 || e.tail > before.size() - e.head || before.right(e.tail) != after.right(e.tail))
            e.tail = commonEnd(before, after, e.head);
        e.inserted = after.mid(e.head, after.size() - e.head - e.tail);
        return e;
    }

    // The characters of an inserted run the box takes, in the order typed: a digits-only box
    // keeps the digits, full-width ones as half-width.
    QString taken(const QString& inserted) const {
        if (!digitsOnly) return inserted;
        QString digits;
        for (QChar c : halfWidthNumber(inserted))
            if (c >= u'0' && c <= u'9') digits += c;
        return digits;
    }

    // Whether a text the edit made is longer than the box takes: beyond the limit, unless it
    // grew no longer than the text before (a longer stored text can be shortened).
    bool tooLong(const QString& before, const QString& after) const {
        const int bytes = sjis::byteLength(after);
        return limit > 0 && bytes > limit && bytes > sjis::byteLength(before);
    }

    // Whether what was typed was cut to the limit (a digits-only box dropping letters is no cut).
    bool fit(const QString& before) {
        const QString after = m_box->text();
        const Edit e = editMade(before, after, m_box->cursorPosition());
        const QString kept = after.left(e.head) + after.right(e.tail);
        QString fitted = taken(e.inserted);
        bool cut = false;
        if (tooLong(before, kept.left(e.head) + fitted + kept.right(e.tail))) {
            cut = true;
            int room = limit - sjis::byteLength(kept);
            QString fits;
            for (char32_t cp : fitted.toUcs4()) {
                const QString ch = QString::fromUcs4(&cp, 1);
                const int w = sjis::byteLength(ch);
                if (w > room) break;
                room -= w;
                fits += ch;
            }
            fitted = fits;
        }
        if (fitted == e.inserted) return cut;
        m_box->setText(after.left(e.head) + fitted + after.right(e.tail));
        m_box->setCursorPosition(int(e.head + fitted.size()));
        return cut;
    }

    // An amount box lays its text out as it goes (the separators move): the edit is found in the
    // text without separators, and as much of what was typed is kept as fits once laid out, the
    // cursor after it.
    bool fitAmount(AmountBox* box, const QString& before) {
        if (!tooLong(before, box->text())) return false;
        const auto bare = [](const QString& t) { return QString(t).remove(u','); };
        const auto bareAt = [&](const QString& t, int at) { return int(bare(t.left(at)).size()); };
        const QString was = bare(before);
        const Edit e = editMade(was, bare(box->text()), bareAt(box->text(), box->cursorPosition()));
        QString typed = e.inserted;
        const auto layOut = [&] { return AmountBox::shown(was.left(e.head) + typed + was.right(e.tail), true); };
        QString laid = layOut();
        while (tooLong(before, laid) && !typed.isEmpty()) {
            typed.chop(1);
            laid = layOut();
        }
        box->setText(laid);
        // After the digits before the edit and those kept of it.
        qsizetype digits = e.head + typed.size(), at = 0;
        while (at < laid.size() && digits > 0)
            if (laid[at++] != u',') --digits;
        box->setCursorPosition(int(at));
        return true;
    }

    QLineEdit* m_box;
    bool m_inside = false;
};

}  // namespace

void limitBytes(QLineEdit* box, int maxBytes, const QString& cutSays) {
    if (!box) return;
    // The box's own limit counts characters and cuts setText: it is never used.
    box->setMaxLength(32767);
    box->setProperty(kLimitProperty, std::max(0, maxBytes));
    ByteLimiter* limiter = ByteLimiter::of(box);
    limiter->limit = std::max(0, maxBytes);
    limiter->cutSays = cutSays;
}

int byteLimit(const QLineEdit* box) { return box ? box->property(kLimitProperty).toInt() : 0; }

void postalCodePart(QLineEdit* box, int digits) {
    if (!box) return;
    setBoxKind(box, BoxKind::PostalCode);
    limitBytes(box, digits);
    ByteLimiter::of(box)->digitsOnly = true;
}

// ---- date box ----

EraDateBox::EraDateBox(QWidget* parent) : QLineEdit(parent) {
    setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
    setBoxKind(this, BoxKind::Date);
    // Wide enough for its longest date in the era form it shows while typed into.
    widenToText(this, display(20261228));
}

void EraDateBox::setDisplayFormat(const QString& format) {
    m_format = format;
    if (!hasFocus()) setText(leftText(m_value));
    // Wide enough for the longest date of the format: the box never cuts its own text.
    widenToText(this, display(20261228, m_format));
}

void EraDateBox::setValue(qint32 yyyymmdd) {
    m_value = yyyymmdd > 0 ? yyyymmdd : 0;
    setText(hasFocus() ? display(m_value) : leftText(m_value));
}

namespace {

// The parts of a typed date: an era (none for a Gregorian text) and up to three numbers.
struct DateParts {
    QString era;         // the era's name; empty for a Gregorian text
    bool modern = false;  // one of the shipped eras (its years count by their fixed offset)
    QList<int> numbers;
    QList<int> widths;  // digits of each number as typed
    bool readable = false;
};

// An era of the era table that the shipped eras do not know (an era added to the table), as its
// name begins the text; empty when none does or there is no table to ask.
QString tableEraAtStart(const QString& text) {
    if (text.isEmpty() || (text[0] >= u'0' && text[0] <= u'9')) return {};
    QString found;
    try {
        for (const QString& name : eraNames())
            if (!name.isEmpty() && text.startsWith(name) && name.size() > found.size()) found = name;
    } catch (const DbError&) {
        return {};
    }
    return found;
}

// Reads the forms the date boxes show and the forms typed into them: yyyymmdd; yyyy/mm/dd with
// "/", "-" or "." or as yyyy年mm月dd日 (blanks allowed); an era as its name or letter (令和,
// R, r) followed by era year, month and day in any of those forms ("令和08年05月01日",
// "令和 08年05月01日", "R08/05/01", "R 08/05/01", "R08-05-01", "H31.5.1"). An era the table
// has beside the shipped ones is read by its name.
DateParts dateParts(const QString& typed) {
    DateParts d;
    QString t = halfWidthNumber(typed.normalized(QString::NormalizationForm_KC)).trimmed();
    for (const ModernEra& e : kModernEras) {
        const QString name = QString::fromUtf16(e.name);
        if (t.startsWith(name)) t = t.mid(name.size());
        else if (!t.isEmpty() && t[0].toUpper() == QChar::fromLatin1(e.letter)) t = t.mid(1);
        else continue;
        d.era = name;
        d.modern = true;
        break;
    }
    if (d.era.isEmpty()) {
        d.era = tableEraAtStart(t);
        t = t.mid(d.era.size());
    }
    if (!d.era.isEmpty()) {
        t = t.trimmed();
        if (t.startsWith(u'.')) t = t.mid(1);  // "H.31.5.1"
    }
    const QString separators = QStringLiteral("/-.年月日 \t");
    QString digits;
    auto endNumber = [&] {
        if (digits.isEmpty()) return;
        d.numbers << (digits.size() > 8 ? -1 : digits.toInt());
        d.widths << int(digits.size());
        digits.clear();
    };
    for (const QChar c : t) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
        } else if (separators.contains(c)) {
            endNumber();
        } else {
            return d;  // a letter or sign no date form has
        }
    }
    endNumber();
    // Eight digits in one are yyyymmdd.
    if (d.era.isEmpty() && d.numbers.size() == 1 && d.widths[0] == 8) {
        const int n = d.numbers[0];
        d.numbers = {n / 10000, n / 100 % 100, n % 100};
        d.widths = {4, 2, 2};
    }
    d.readable = (d.numbers.size() == 3 || d.numbers.size() == 2) && (!d.era.isEmpty() || d.widths[0] == 4);
    return d;
}

QString daysText(int y, int m, int d) { return QStringLiteral("%1年%2月%3日").arg(y).arg(m).arg(d); }

}  // namespace

qint32 EraDateBox::parse(const QString& typed) { return parse(typed, nullptr, false); }

qint32 EraDateBox::parse(const QString& typed, QString* problem, bool dayOptional) {
    auto refuse = [problem](const QString& why) {
        if (problem) *problem = why;
        return qint32(-1);
    };
    if (problem) problem->clear();
    if (typed.trimmed().isEmpty()) return 0;
    const DateParts p = dateParts(typed);
    const QString unreadable = QStringLiteral("「%1」は日付として読めません。").arg(typed.trimmed());
    if (!p.readable || (p.numbers.size() == 2 && !dayOptional)) return refuse(unreadable);
    const int first = p.numbers[0], m = p.numbers[1], d = p.numbers.size() == 3 ? p.numbers[2] : 1;
    const QString& eraName = p.era;
    int y = first;
    if (!eraName.isEmpty()) {
        y = -1;
        if (first >= 1 && first <= 999) {
            try {
                y = p.modern ? puf_EraToYear(eraName, qint16(first)) : puf_EraNameToYear(eraName, qint16(first));
            } catch (const DbError&) {
                y = -1;
            }
        }
    }
    if (y < 1000 || y > 9999) return refuse(unreadable);
    if (m < 1 || m > 12) return refuse(QStringLiteral("月の入力値が不正です！"));
    if (d < 1 || !QDate(y, m, 1).isValid() || d > QDate(y, m, 1).daysInMonth()) return refuse(QStringLiteral("日の入力値が不正です！"));
    QStringList names;  // the era in force on the day, and its year
    try {
        pus_GetEraOfDate(qint16(y), qint16(m), qint16(d), names);
    } catch (const DbError&) {
        names.clear();  // no era table to judge by: the era's own years decide
    }
    // The day must lie in the era typed: 平成31年5月1日 and 令和1年4月30日 are no days.
    if (!eraName.isEmpty() && !names.isEmpty() && names.value(0) != eraName)
        return refuse(QStringLiteral("%1 という日付はありません（%2は%3です）。")
                          .arg(eraName + daysText(first, m, d), daysText(y, m, d),
                               names.value(0) + daysText(names.value(1).toInt(), m, d)));
    // Nor beyond the last year of the era in force (the running era has no last day of its own).
    const QString era = names.isEmpty() ? eraName : names.value(0);
    const int eraYear = names.isEmpty() ? first : names.value(1).toInt();
    if (!era.isEmpty() && eraYear > kLastEraYear) {
        const QString typedDay = eraName.isEmpty() ? daysText(y, m, d) + QStringLiteral("（%1）").arg(era + daysText(eraYear, m, d))
                                                   : era + daysText(eraYear, m, d);
        return refuse(QStringLiteral("%1 という日付は入力できません（%2は%3年までです）。").arg(typedDay, era).arg(kLastEraYear));
    }
    return y * 10000 + m * 100 + d;
}

QString EraDateBox::display(qint32 v) { return display(v, QString()); }

namespace {

// Where a part of a date stands in a form of it: 'g' the era, 'e' the era year, 'y' the year,
// 'm' the month, 'd' the day.
struct DatePart {
    char part;
    qsizetype start, length;
};

// yyyymmdd in the era form or a display format, with where each of its parts stands.
QString dateForm(qint32 v, const QString& format, QList<DatePart>* parts) {
    if (v <= 0) return {};
    const int y = v / 10000, m = v / 100 % 100, d = v % 100;
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
    const QString ymd = QStringLiteral("%1/%2/%3").arg(y, 4, 10, QChar(u'0')).arg(two(m), two(d));
    auto asYmd = [&] {
        if (parts) *parts = {{'y', 0, 4}, {'m', 5, 2}, {'d', 8, 2}};
        return ymd;
    };
    QString era;
    try {
        era = puf_DateToEraText(ymd);  // "令和 8年 04月 01日"
    } catch (const DbError&) {
        return asYmd();
    }
    const qsizetype blank = era.indexOf(u' '), nen = era.indexOf(u'年');
    if (era.isEmpty() || blank < 0 || nen < blank) return asYmd();
    QString name = era.left(blank);
    for (const ModernEra& e : kModernEras)
        if (name == QString::fromUtf16(e.name)) name = QChar::fromLatin1(e.letter);
    const int eraYear = era.mid(blank + 1, nen - blank - 1).toInt();
    // The era form: "R 08/04/01".
    const QString shape = format.isEmpty() ? QStringLiteral("g ee/mm/dd") : format;
    const struct {
        const char* token;
        char part;
        QString text;
    } tokens[] = {{"ggg", 'g', era.left(blank)}, {"yyyy", 'y', QString::number(y)}, {"ee", 'e', two(eraYear)},
                  {"mm", 'm', two(m)},           {"dd", 'd', two(d)},            {"g", 'g', name},
                  {"e", 'e', QString::number(eraYear)}};
    QString out;
    if (parts) parts->clear();
    for (qsizetype i = 0; i < shape.size();) {
        bool matched = false;
        for (const auto& t : tokens) {
            const QLatin1StringView token(t.token);
            if (QStringView(shape).mid(i, token.size()) == token) {
                if (parts) parts->push_back({t.part, out.size(), t.text.size()});
                out += t.text;
                i += token.size();
                matched = true;
                break;
            }
        }
        if (!matched) out += shape.at(i++);
    }
    return out;
}

// The place in one form of a date that stands where `at` stands in another: in the same part,
// as far into it (an era year and a year stand for each other).
int samePlace(const QList<DatePart>& from, qsizetype at, const QList<DatePart>& to) {
    const DatePart* in = nullptr;
    for (const DatePart& p : from)
        if (p.start <= at) in = &p;  // the part the place is in, or the last one before it
    if (!in) return 0;
    const qsizetype into = std::min(at - in->start, in->length);
    const auto year = [](char p) { return p == 'e' || p == 'y'; };
    for (const DatePart& p : to)
        if (p.part == in->part || (year(p.part) && year(in->part))) return int(p.start + std::min(into, p.length));
    return 0;
}

}  // namespace

QString EraDateBox::display(qint32 v, const QString& format) {
    // A list shows the same days again and again: each day's form is worked out once while the
    // era table stays as it was read.
    static quint64 revision = 0;
    static QHash<std::pair<qint32, QString>, QString> forms;
    try {
        if (const quint64 now = eraTableRevision(); now != revision) {
            forms.clear();
            revision = now;
        }
    } catch (const DbError&) {
        return dateForm(v, format, nullptr);  // no era table: the days' own years
    }
    const std::pair<qint32, QString> key(v, format);
    if (const auto it = forms.constFind(key); it != forms.cend()) return *it;
    if (forms.size() >= 4096) forms.clear();
    const QString shown = dateForm(v, format, nullptr);
    forms.insert(key, shown);
    return shown;
}

qint32 EraDateBox::typedValue() const {
    const qint32 typed = parse(text(), nullptr, m_monthOnly);
    return typed >= 0 ? typed : m_value;
}

void EraDateBox::focusInEvent(QFocusEvent* e) {
    // A box shown in a display format is typed in the era form. A click that gives it the focus
    // landed on the display form: the cursor goes to the same place in the era form.
    if (!m_format.isEmpty()) {
        const QString shown = text();
        setText(display(m_value));
        if (e->reason() == Qt::MouseFocusReason && shown != text()) {
            m_clickedForm = shown;
            QTimer::singleShot(0, this, [this] { m_clickedForm.clear(); });  // a focus given without a press
        }
    }
    QLineEdit::focusInEvent(e);
}

void EraDateBox::mousePressEvent(QMouseEvent* e) {
    if (m_clickedForm.isEmpty()) {
        QLineEdit::mousePressEvent(e);
        return;
    }
    QList<DatePart> from, to;
    const bool known = dateForm(m_value, m_format, &from) == m_clickedForm && dateForm(m_value, {}, &to) == text();
    const QString typedForm = text();
    int at = 0;
    {
        // Where the click lands in the form it was made on.
        const QSignalBlocker quiet(this);
        setText(m_clickedForm);
        QLineEdit::mousePressEvent(e);
        at = cursorPosition();
        setText(typedForm);
    }
    setCursorPosition(known ? samePlace(from, at, to) : cursorAfterLayout(m_clickedForm, at, typedForm));
    m_clickedForm.clear();
}

QString EraDateBox::typingForm(qint32 v) const { return m_format.isEmpty() ? leftText(v) : display(v); }

void EraDateBox::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter takes the date as leaving the box does: a text that is no date is refused aloud,
        // and Enter goes no further (no search, no store of the date kept).
        QString problem;
        const qint32 typed = parse(text(), &problem, m_monthOnly);
        if (!problem.isEmpty()) {
            setText(typingForm(m_value));
            MsgBox(problem, vbExclamation, {}, this);
            e->accept();
            return;
        }
        m_value = typed;
    } else if (!hasSelectedText() && cursorPosition() == text().size() && m_value > 0 && text() == typingForm(m_value) &&
               !e->text().isEmpty() && e->text()[0].isPrint() &&
               !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // A key typed after the whole date the box shows begins another date: no date goes on
        // after one, so the one shown is typed over.
        selectAll();
    }
    QLineEdit::keyPressEvent(e);
}

void EraDateBox::focusOutEvent(QFocusEvent* e) {
    // Another window coming to the front (a message, a list) leaves the typing as it is.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    QString problem;
    const qint32 typed = parse(text(), &problem, m_monthOnly);
    if (typed >= 0) m_value = typed;
    setText(leftText(m_value));
    QLineEdit::focusOutEvent(e);
    // A text that is no date is refused aloud; the box shows the value it keeps.
    if (!problem.isEmpty()) MsgBox(problem, vbExclamation, {}, this);
}

bool eraYearFitsOrSay(QLineEdit* box, const QString& era, QWidget* parent) {
    const QString name = era.trimmed();
    const TypedNumber n = typedNumber(box->text());
    if (name.isEmpty() || n.blank || !n.whole || !n.integer) return true;  // no year, or no number: the window's own rule
    const int last = lastEraYear(name);
    if (*n.integer <= last) return true;
    box->clear();
    MsgBox(QStringLiteral("%1%2年 という年は入力できません（%1は%3年までです）。").arg(name).arg(*n.integer).arg(last), vbExclamation,
           {}, parent);
    return false;
}

namespace {
// Says a year beyond its era as the box is left (not when another window comes to the front).
class EraYearLeaving : public QObject {
public:
    EraYearLeaving(QLineEdit* box, std::function<QString()> era) : QObject(box), m_box(box), m_era(std::move(era)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_box && event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                eraYearFitsOrSay(m_box, m_era(), m_box->window());
        }
        return false;
    }

private:
    QLineEdit* m_box;
    std::function<QString()> m_era;
};
}  // namespace

void refuseYearsBeyondEra(QLineEdit* box, std::function<QString()> era) { new EraYearLeaving(box, std::move(era)); }

void keepUpperCase(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& t) {
        layOutKeepingCursor(box, t.toUpper());  // the change this raises finds nothing more to do
    });
}

void widenToText(QWidget* w, const QString& longest) {
    constexpr int kFrameAndMargins = 12;
    w->ensurePolished();  // measured in the font it shows, a style sheet's included
    const int text = w->fontMetrics().horizontalAdvance(longest);
    int width = text + kFrameAndMargins;
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // A list's text has its frame and margins on the left and the arrow on the right.
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.editable = cb->isEditable();
        opt.frame = cb->hasFrame();
        width = cb->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(width, cb->fontMetrics().height()), cb).width();
    }
    w->setMinimumWidth(std::max(w->minimumWidth(), width));
}

QLayout* readingAndNameCaptions(QWidget* parent, const QString& nameCaption) {
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const QString& text : {QStringLiteral("ふりがな"), nameCaption}) column->addWidget(new QLabel(text, parent), 1);
    return column;
}

void keepReadingWidth(QLineEdit* box, std::function<void()> changed) {
    QObject::connect(box, &QLineEdit::editingFinished, box, [box, changed = std::move(changed)] {
        const QString stored = toReadingWidth(box->text());
        if (stored == box->text()) return;
        box->setText(stored);
        if (changed) changed();
    });
}

// ---- amount box ----

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhPreferLatin);
    setBoxKind(this, BoxKind::Amount);
    connect(this, &QLineEdit::textChanged, this, [this] { reformat(); });
    eraseBeyondSeparators(this, QStringLiteral(","));
}

QString AmountBox::shown(const QString& text, bool typing) {
    QString t = halfWidthNumber(text);
    t.remove(u',');
    t = t.trimmed();
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(\\.\\d*)?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch() || m.captured(2).isEmpty()) return t;
    // The whole yen with separators; a point and the digits typed after it stay as typed (a
    // whole amount's field refuses them when it is stored: they are never rounded away).
    QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (!typing) {
        while (whole.size() > 1 && whole[0] == u'0') whole.remove(0, 1);
        if (whole == u"0" && fraction.isEmpty()) return {};
    }
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
    return (m.captured(1) == u"-" ? QStringLiteral("-") : QString()) + whole + fraction;
}

namespace {
// Whether a text holds a separator that parts no thousands (read as typedGroupedNumber reads one).
bool strayIn(const QString& text) {
    const QString t = halfWidthNumber(text).trimmed();
    return t.contains(u',') && !typedGroupedNumber(t).whole;
}
// Whether an edit of the clerk put a separator where none parts the thousands: what it inserted
// holds a separator, and the text it made does not read as one number whole.
bool typedStray(const QString& before, const QString& after) {
    const QString b = halfWidthNumber(before), a = halfWidthNumber(after);
    qsizetype head = 0;
    while (head < b.size() && head < a.size() && b[head] == a[head]) ++head;
    qsizetype tail = 0;
    while (tail < b.size() - head && tail < a.size() - head && b[b.size() - 1 - tail] == a[a.size() - 1 - tail]) ++tail;
    return a.mid(head, a.size() - head - tail).contains(u',') && strayIn(after);
}
// The leading number of an amount box's text, commas read through.
QString leadingAmountText(const QString& text) { return typedNumberText(halfWidthNumber(text).remove(u',')); }
}  // namespace

qint64 AmountBox::value() const { return amountFromText(leadingAmountText(text())); }

TypedNumber AmountBox::typed() const { return typedGroupedNumber(text()); }

void AmountBox::setValue(qint64 amount) { setText(QString::number(amount)); }

bool AmountBox::event(QEvent* e) {
    // What the clerk does to the text: keys (Enter, Tab and Escape move on or close), input-method
    // text, a drop, the context menu's and the middle button's paste.
    bool edit = false;
    switch (e->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        edit = key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab && key != Qt::Key_Backtab &&
               key != Qt::Key_Escape;
        break;
    }
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease:
        edit = true;
        break;
    default:
        break;
    }
    if (!edit || m_typing) return QLineEdit::event(e);
    m_typing = true;
    const bool done = QLineEdit::event(e);
    m_typing = false;
    return done;
}

void AmountBox::focusOutEvent(QFocusEvent* e) {
    // Left (not another window coming to the front): the amount in its form; a stray separator
    // typed stays as typed.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason && !m_strayKept) {
        const QString s = shown(text());
        if (s != text()) setText(s);
    }
    QLineEdit::focusOutEvent(e);
}

void AmountBox::reformat() {
    if (m_formatting) return;
    m_formatting = true;
    qint64 yen = 0;
    if (parseAmountYen(leadingAmountText(text()), yen)) {
        // A separator the clerk typed where none parts the thousands ("1,,2", "12,34", a pasted
        // "1,5") makes no number: the text stays as typed, for the store to refuse by name, and is
        // laid out again only once its separators part the thousands (or are gone).
        m_strayKept = m_typing ? typedStray(m_accepted, text()) || (m_strayKept && strayIn(text())) : false;
        if (!m_strayKept) layOutKeepingCursor(this, shown(text(), m_typing), QStringLiteral(",，"));
        m_accepted = text();
    } else {
        // Beyond the amount type: refused, the amount shown before stays.
        takeBackEdit(this, m_accepted);
        MsgBox(amountTooLargeMessage(), vbExclamation, {}, this);
    }
    m_formatting = false;
}

namespace {
// What a box holds, as a ChangeWatch compares it: a date box's date and an amount box's amount,
// whatever form they are shown in; else the text.
QString heldBy(const QWidget* box) {
    // (The two boxes carry no meta-object of their own.)
    if (const auto* d = dynamic_cast<const EraDateBox*>(box)) return QString::number(d->value());
    if (const auto* a = dynamic_cast<const AmountBox*>(box)) return QString::number(a->value());
    return shownIn({const_cast<QWidget*>(box)}).value(0);
}

}  // namespace

ChangeWatch::ChangeWatch(QObject* parent) : QObject(parent) { followCompositions(); }

void ChangeWatch::watch(QWidget* box) {
    if (!box) return;
    m_boxes << box;
    connect(box, &QObject::destroyed, this, [this, box] {
        m_boxes.removeAll(box);
        m_settled.remove(box);
    });
}

void ChangeWatch::watchAll(QWidget* root, const std::function<bool(const QWidget*)>& leftOut) {
    for (QWidget* w : typedBoxesIn(root))
        if (!leftOut || !leftOut(w)) watch(w);
}

void ChangeWatch::settle() {
    for (const QWidget* box : m_boxes) settle(box);
}

void ChangeWatch::settle(const QWidget* box) {
    if (!m_boxes.contains(box)) return;
    m_settled.insert(box, {heldBy(box), clerkEdits(box)});
    markSettled(box);
    forgetRecordOf(box);  // it shows the window's own record now
}

bool ChangeWatch::changed(const QWidget* box) const {
    // A composition still open in the box is typing too, not yet in what the box holds.
    const auto it = m_settled.constFind(box);
    return it == m_settled.constEnd() || it->held != heldBy(box) || compositionOpenIn(box);
}

bool ChangeWatch::typedSince(const QWidget* box) const {
    const auto it = m_settled.constFind(box);
    return clerkEdits(box) != (it == m_settled.constEnd() ? 0 : it->edits);
}

bool ChangeWatch::typed(const QWidget* box) const { return typedSince(box) && changed(box); }

bool ChangeWatch::anyTyped() const {
    return std::any_of(m_boxes.begin(), m_boxes.end(), [this](const QWidget* box) { return typed(box); });
}

QSet<const QWidget*> ChangeWatch::inUse() const {
    QSet<const QWidget*> out;
    for (const QWidget* box : m_boxes)
        if (typedSince(box) || !recordOf(box).isEmpty()) out.insert(box);
    return out;
}

void ChangeWatch::settleAllBut(const QSet<const QWidget*>& kept) {
    for (const QWidget* box : m_boxes)
        if (!kept.contains(box)) settle(box);
}

bool numbersFitOrSay(const RefusedNumbers& refused, QWidget* parent) {
    if (refused.none()) return true;
    const QString between = QStringLiteral("」「");
    QStringList lines;
    if (!refused.notNumbers.isEmpty())
        lines << QStringLiteral("「%1」は数値で入力して下さい。").arg(refused.notNumbers.join(between));
    if (!refused.notWhole.isEmpty()) lines << QStringLiteral("「%1」は整数で入力して下さい。").arg(refused.notWhole.join(between));
    for (auto it = refused.tooManyPlaces.cbegin(); it != refused.tooManyPlaces.cend(); ++it)
        lines << QStringLiteral("「%1」は小数点以下%2桁までで入力して下さい。").arg(it.value().join(between)).arg(it.key());
    if (!refused.negative.isEmpty())
        lines << QStringLiteral("「%1」にマイナスの数値は入力できません。").arg(refused.negative.join(between));
    if (!refused.outOfRange.isEmpty())
        lines << QStringLiteral("「%1」の数値が範囲外のため登録できません。").arg(refused.outOfRange.join(between));
    if (!refused.notPostalCodes.isEmpty()) lines << postal::notACodeMessage(refused.notPostalCodes);
    MsgBox(lines.join(QStringLiteral("\r\n")), vbInformation, {}, parent);
    return false;
}

bool numbersFitOrSay(const QStringList& outOfRange, QWidget* parent) { return numbersFitOrSay({{}, outOfRange}, parent); }

// ---- birthday group ----

void fillEraList(QComboBox* list, int fromYear) {
    if (g_DB) {
        try {
            Recordset rs = g_DB->query(QStringLiteral("SELECT * FROM M_年号 WHERE 開始 >= ? ORDER BY rowid"), {fromYear});
            for (; !rs.eof(); rs.moveNext())
                list->addItem(rs[QStringLiteral("年号")].toString().trimmed(), rs[QStringLiteral("計算")].toInt());
        } catch (const DbError&) {
            // the list keeps what was read
        }
    }
    list->setCurrentIndex(-1);
}

void showAges(QLabel* full, QLabel* counting, int year, int month, int day) {
    QStringList ages;
    try {
        pus_AgeToBirthYear(qint16(year), qint16(month), qint16(day), 0, ages);
    } catch (const DbError&) {
        ages.clear();
    }
    auto shown = [](const QString& age) { return age.isEmpty() || age.toInt() < 0 ? QString() : age; };
    full->setText(shown(ages.value(0)));
    counting->setText(shown(ages.value(1)));
}

// ---- Enter/Down/Up chain ----

std::function<QWidget*()> to(QWidget* target) {
    return [target] { return target; };
}

EntryChain::EntryChain(std::vector<ChainStep> steps, QObject* parent) : QObject(parent), m_steps(std::move(steps)) {
    QList<QWidget*> arrows, enterOnly;
    for (const ChainStep& s : m_steps) (s.down || s.up ? arrows : enterOnly) << s.field;
    m_arrows = new KeyChain(arrows, this);
    m_enterOnly = new KeyChain(enterOnly, this);
    m_enterOnly->setArrows(false);
    for (KeyChain* chain : {m_arrows, m_enterOnly})
        chain->beforeMove = [this](QWidget* from, int key) {
            press(from, key);
            return false;  // the table moved the focus
        };
}

bool EnterValues::entered(QWidget* w) {
    QString value;
    if (auto* e = qobject_cast<QLineEdit*>(w)) value = e->text();
    else if (auto* c = qobject_cast<QComboBox*>(w)) value = c->currentText();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) value = p->toPlainText();
    else return false;
    const Entered now{value, clerkEdits(w)};
    const Entered before = m_values.value(w);
    m_values[w] = now;
    return now.edits != before.edits && now.value != before.value;
}

bool EntryChain::press(QWidget* from, int key) {
    auto step = std::find_if(m_steps.begin(), m_steps.end(), [from](const ChainStep& s) { return s.field == from; });
    if (step == m_steps.end()) return false;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // What the field's step and the leaving of it fill is the clerk's typing where the field holds some.
    const FillFromTyping fill(from->window(), {from});
    if (enter && entered) entered(from);
    QWidget* target = nullptr;
    if (key == Qt::Key_Up) target = step->up;
    else if ((enter || (key == Qt::Key_Down && step->down)) && step->enter) target = step->enter();
    if (!target || !target->isEnabled()) return true;
    if (!target->isVisibleTo(target->window()) && reveal) reveal(target);
    if (!target->isVisibleTo(target->window())) return true;  // on a panel still hidden: stays
    if (!selectOnMove) {
        target->setFocus(Qt::OtherFocusReason);
        return true;
    }
    target->setFocus(Qt::TabFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(target)) e->selectAll();
    return true;
}

}  // namespace tavro

// A clerk corrects what is already in a box: clicks after a digit and types the one missing,
// selects a wrong part and types over it, erases a digit next to a separator. Every box of every
// window the program registers is a subject, found from the windows by the kind the program gave
// it (a kind the table has no row for fails), and so is every column of a grid a clerk types into,
// in its cell editor. Each is given the ways a clerk corrects, from a text of its kind already in
// it: one and two keys typed in the middle, Backspace and Delete in the middle and next to a
// separator, a selection typed over, a paste in the middle, Home then a key, a key the box may
// refuse, a key dropped at the box's length limit, and a click in the middle after the box was
// left. The box's text and cursor must be a plain text box's after the same keys, with the box's
// own layout applied: an amount's separators laid out anew (Backspace or Delete next to one
// erases the digit beyond it, as the separator alone would come back), capitals kept.
#include "common/entrywidgets.h"
#include "common/numberedit.h"
#include "platform/grid.h"
#include "platform/inputmethod.h"
#include "program_start.h"
#include "support/gridcolumns.h"
#include "support/storingwindows.h"
#include "support/windowboxes.h"

#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <map>
#include <optional>

// Texts in failure messages as the clerk reads them.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using tavro::BoxKind;

QString u(const char* s) { return QString::fromUtf8(s); }

// ---- what each kind of box is given ----

// A kind of box: the text a box of it holds when corrected, and the keys typed into it (letters
// in small, for a box that keeps capitals to lay out).
struct KindRow {
    BoxKind kind;
    const char* start;
    QChar key1, key2;
    QChar refusable;  // a key a box of the kind may refuse
};
const KindRow kKinds[] = {
    {BoxKind::Text, "ABCDEFGH", u'x', u'y', QChar()},  // (no key a text box refuses)
    {BoxKind::Number, "123456", u'7', u'8', u'a'},
    {BoxKind::Amount, "123456", u'7', u'8', u'a'},
    {BoxKind::Date, "12345678", u'7', u'8', u'a'},  // (an era date box holds 2026/04/01 in its era form)
    {BoxKind::Code, "123456", u'7', u'8', u'a'},
    {BoxKind::PostalCode, "1234567", u'7', u'8', u'a'},
    {BoxKind::Telephone, "03-1234-5678", u'7', u'8', u'a'},
};
constexpr qint32 kDate = 20260401;

const KindRow* kindRow(BoxKind kind) {
    for (const KindRow& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// ---- the ways a clerk corrects ----

// Where the cursor is put before the keys: in the middle (between two letters or digits), just
// after a separator, just before one, or in the middle of a text filled to the box's limit.
enum class Place { Middle, AfterSeparator, BeforeSeparator, Full };

// The keys: '1' and '2' the kind's keys, 'B' Backspace, 'D' Delete, 'H' Home, 'P' a paste of the
// two keys, 'R' a key the box may refuse, '=' the character after the cursor typed again.
struct Way {
    const char* name;
    Place place;
    int selected;  // characters selected from the place on, with Shift+Right
    const char* keys;
    bool clickAfterLeaving = false;
};
const Way kWays[] = {
    {"a key in the middle", Place::Middle, 0, "1"},
    {"two keys in the middle", Place::Middle, 0, "12"},
    {"Backspace in the middle, then a key", Place::Middle, 0, "B1"},
    {"Delete in the middle, then a key", Place::Middle, 0, "D1"},
    {"Backspace after a separator, then a key", Place::AfterSeparator, 0, "B1"},
    {"Delete before a separator, then a key", Place::BeforeSeparator, 0, "D1"},
    {"a selection typed over", Place::Middle, 2, "1"},
    {"a paste in the middle", Place::Middle, 0, "P"},
    {"Home, then a key", Place::Middle, 0, "H1"},
    {"a key the box may refuse, then a key", Place::Middle, 0, "R1"},
    {"a key at the length limit, then Backspace", Place::Full, 0, "=B"},
    {"a click in the middle after leaving the box, then a key", Place::Middle, 0, "1", true},
};

bool isSeparator(QChar c) { return !c.isLetterOrNumber(); }

// The place of the kind in a text: -1 when the text has none.
int placeIn(const QString& t, Place place) {
    switch (place) {
    case Place::Middle:
    case Place::Full:
        for (int k = int(t.size() / 2); k > 0; --k)
            if (!isSeparator(t[k - 1]) && k < t.size() && !isSeparator(t[k])) return k;
        return int(t.size() / 2);
    case Place::AfterSeparator:
        for (int k = int(t.size()) - 1; k > 1; --k)
            if (isSeparator(t[k - 1]) && !isSeparator(t[k - 2]) && !isSeparator(t[k])) return k;
        return -1;
    case Place::BeforeSeparator:
        for (int k = 1; k + 1 < t.size(); ++k)
            if (isSeparator(t[k]) && !isSeparator(t[k - 1]) && !isSeparator(t[k + 1])) return k;
        return -1;
    }
    return -1;
}

// ---- a box and its plain twin ----

// A box as the table works it: the widget that has the focus and takes the keys, the line that
// holds its text, and what it lays out itself.
struct Subject {
    QString name;
    QWidget* widget;
    QLineEdit* line;
    BoxKind kind;
    QString separators;    // the separators it lays out (an amount's): not part of what is typed
    bool laysOut = false;  // lays its separators out while typed (an amount box)
    int limit = 0;         // its length limit in bytes (0: none)
    // A grid cell: its editor (widget and line) is opened afresh on the text put into the cell.
    QPointer<QAbstractItemView> view;
    int row = 0, col = 0;
};

// A text without the box's separators, and a place in it.
QString bare(const QString& text, const QString& separators) {
    QString out;
    for (QChar c : text)
        if (!separators.contains(c)) out += c;
    return out;
}
int bareAt(const QString& text, int at, const QString& separators) {
    return int(bare(text.left(at), separators).size());
}
int digitsBefore(const QString& text, int at) {
    int n = 0;
    for (QChar c : text.left(at))
        if (c.isDigit()) ++n;
    return n;
}

// Digits with thousands separators, as an amount box lays them out while typed (a leading zero
// kept); any other text as it is.
QString grouped(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^(-?)(\\d+)(\\.\\d*)?$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return text;
    QString whole = m.captured(2);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
    return m.captured(1) + whole + m.captured(3);
}

void sendKey(QWidget* to, QChar key, const QString& paste) {
    switch (key.unicode()) {
    case 'B': QTest::keyClick(to, Qt::Key_Backspace); break;
    case 'D': QTest::keyClick(to, Qt::Key_Delete); break;
    case 'H': QTest::keyClick(to, Qt::Key_Home); break;
    case 'P':
        QApplication::clipboard()->setText(paste);
        QTest::keySequence(to, QKeySequence::Paste);
        break;
    default: QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, QString(key), Qt::NoModifier); break;
    }
    QCoreApplication::processEvents();
}

// The key a step stands for in a box of the kind; the line's text and cursor for '='.
QChar keyOf(QChar step, const KindRow& k, const QLineEdit* line) {
    switch (step.unicode()) {
    case '1': return k.key1;
    case '2': return k.key2;
    case 'R': return k.refusable;
    case '=': return line->cursorPosition() < line->text().size() ? line->text()[line->cursorPosition()] : k.key1;
    default: return step;
    }
}

// Brings forward the pages a box lies on.
void bringForward(QWidget* box) {
    for (QWidget* p = box; p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(p);
}

// What a box shows, where its cursor is and what is selected.
struct State {
    QString text;
    int cursor = 0;
    QString selected;
};
State stateOf(const QLineEdit* line) { return {line->text(), line->cursorPosition(), line->selectedText()}; }
std::string shown(const State& s) {
    QString t = s.text.left(s.cursor) + u'|' + s.text.mid(s.cursor);
    if (!s.selected.isEmpty()) t += u(" (「%1」selected)").arg(s.selected);
    return t.toStdString();
}

// The longest text the box takes as typed: its limit in bytes, else its own length limit (0: none).
int limitOf(const QLineEdit* line) {
    if (const int bytes = tavro::byteLimit(line)) return bytes;
    return line->maxLength() < 32767 ? line->maxLength() : 0;
}

// The text a box is corrected from: its kind's, cut to leave room for two keys within its limit
// (or filled to the limit), and one its field holds (a number box refuses another when left).
QString startText(const Subject& s, const KindRow& k, bool full) {
    QString t = u(k.start);
    if (s.limit > 0 && (full || s.limit < t.size() + 2)) {
        while (t.size() < s.limit) t += t;
        t = t.left(full ? s.limit : std::max(2, s.limit - 2));
        if (s.laysOut)  // the separators count: as many digits as fit with two more laid out
            while (t.size() > 2 && grouped(t + QStringLiteral("78")).size() > s.limit) t.chop(1);
    }
    if (auto* n = dynamic_cast<tavro::NumberEdit*>(s.line)) {
        const QString typed = n->text();
        while (t.size() > 2) {
            n->setText(t);
            if (n->holdsTyped()) break;
            t.chop(1);
        }
        n->setText(typed);
    }
    return t;
}

// Shows a box and the panels it lies on, as the clerk opens them, and lets it be typed into as the
// window does when it asks for it (a box the window enables for a kind of record); what was shown
// or enabled is put back by hide().
struct Revealed {
    QList<QWidget*> shown, enabled;
    void hide() {
        for (QWidget* w : enabled) w->setEnabled(false);
        for (QWidget* w : shown) w->hide();
    }
};
Revealed reveal(QWidget* box) {
    Revealed r;
    bringForward(box);
    for (QWidget* p = box; p && !p->isWindow(); p = p->parentWidget()) {
        if (p->isHidden()) {
            p->show();
            r.shown << p;
        }
        if (!p->isEnabled() && p->testAttribute(Qt::WA_Disabled)) {
            p->setEnabled(true);
            r.enabled << p;
        }
    }
    return r;
}

// Puts a text into the box as the window would show it.
void setShown(const Subject& s, const QString& text) {
    if (auto* d = dynamic_cast<tavro::EraDateBox*>(s.line)) d->setValue(text.isEmpty() ? 0 : kDate);
    else if (auto* c = qobject_cast<QComboBox*>(s.widget)) c->setEditText(s.laysOut || s.separators.isEmpty() ? text : grouped(text));
    else s.line->setText(s.separators.isEmpty() || s.laysOut ? text : grouped(text));
}

// Closes a cell's editor without keeping what it holds.
void closeEditor(const Subject& s) {
    QWidget* f = QApplication::focusWidget();
    if (f && s.view && f != s.view && f != s.view->viewport() && s.view->isAncestorOf(f)) QTest::keyClick(f, Qt::Key_Escape);
    QCoreApplication::processEvents();
}

// Puts a text into the box as the window would and gives it the focus as the clerk does (the box
// left holding it first, for the window's rules on leaving it).
void putText(Subject& s, const QString& text) {
    if (s.view) {
        // The cell holds the text; a click chooses it and F2 opens its editor on it.
        closeEditor(s);
        if (!s.view) return;
        s.view->model()->setData(s.view->model()->index(s.row, s.col), text, Qt::EditRole);
        const QModelIndex cell = s.view->model()->index(s.row, s.col);
        if (s.view->currentIndex() != cell || !s.view->hasFocus()) tavro::test::clickCell(s.view, s.row, s.col);
        QTest::keyClick(s.view, Qt::Key_F2);
        QCoreApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        s.widget = s.line = editor && s.view->isAncestorOf(editor) ? editor : nullptr;
        if (s.line) s.line->deselect();
        return;
    }
    setShown(s, text);
    s.widget->clearFocus();
    QCoreApplication::processEvents();
    setShown(s, text);
    QApplication::setActiveWindow(s.widget->window());
    s.widget->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    s.line->deselect();
}

// A point of the line that a click puts the cursor at the place by (none: the place is not shown).
std::optional<QPoint> pointAt(QLineEdit* line, int at) {
    line->repaint();
    const int y = line->height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < line->width(); ++x)
        if (line->cursorPositionAt(QPoint(x, y)) == at) {
            if (first < 0) first = x;
            last = x;
        }
    if (first < 0) return std::nullopt;
    return QPoint((first + last) / 2, y);
}

// The widget keys go to: the one with the focus (a list box's line has it through the list box).
QWidget* keysTo(const Subject& s) {
    QWidget* f = QApplication::focusWidget();
    return f && (f == s.widget || f == s.line || s.widget->isAncestorOf(f)) ? f : s.line;
}

// What the box shows once the program puts the text in it (its capitals, its layout).
QString laidOutBy(const Subject& s, const QString& text) {
    if (s.laysOut) return grouped(text);
    if (!s.separators.isEmpty()) return text;  // laid out when the box is left
    if (auto* c = qobject_cast<QComboBox*>(s.widget)) c->setEditText(text);
    else s.line->setText(text);
    return s.line->text();
}

// Puts the cursor at a place with the arrow keys (a masked box's keys pass its separators: the
// place is then clicked), and selects characters from it with Shift+Right.
void moveTo(const Subject& s, int at, int selected) {
    QWidget* to = keysTo(s);
    QTest::keyClick(to, Qt::Key_Home);
    for (int i = 0; i < at && s.line->cursorPosition() < at; ++i) QTest::keyClick(to, Qt::Key_Right);
    if (s.line->cursorPosition() != at) s.line->setCursorPosition(at);
    for (int i = 0; i < selected; ++i) QTest::keyClick(to, Qt::Key_Right, Qt::ShiftModifier);
    QCoreApplication::processEvents();
}

// A plain text box holding what the box holds, without the separators it lays out, with the same
// limits as the box (its validator, mask and length).
struct Plain {
    QLineEdit edit;
    Plain(const Subject& s, const State& from, int at, int selected) {
        edit.setValidator(s.line->validator());
        edit.setInputMask(s.line->inputMask());
        if (s.limit > 0 && !s.laysOut) edit.setMaxLength(s.limit);
        edit.setText(bare(from.text, s.separators));
        const int bareAt_ = bareAt(from.text, at, s.separators);
        if (selected) edit.setSelection(bareAt_, bareAt(from.text, at + selected, s.separators) - bareAt_);
        else edit.setCursorPosition(bareAt_);
    }
    // The same text, the cursor put by the same keys (a masked box's arrows pass its separators).
    Plain(const Subject& s, const QString& text, int at, int selected) {
        edit.setValidator(s.line->validator());
        edit.setInputMask(s.line->inputMask());
        if (s.limit > 0 && !s.laysOut) edit.setMaxLength(s.limit);
        edit.setText(text);
        QTest::keyClick(&edit, Qt::Key_Home);
        for (int i = 0; i < at && edit.cursorPosition() < at; ++i) QTest::keyClick(&edit, Qt::Key_Right);
        if (edit.cursorPosition() != at) edit.setCursorPosition(at);
        for (int i = 0; i < selected; ++i) QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    }
    Plain(const Plain& o) {
        edit.setValidator(o.edit.validator());
        edit.setInputMask(o.edit.inputMask());
        edit.setMaxLength(o.edit.maxLength());
        edit.setText(o.edit.text());
        edit.setCursorPosition(o.edit.cursorPosition());
    }
};

// One way of correcting, given to a box; what went wrong, or "".
QString correct(tavro::test::ProgramFolder& folder, Subject s, const KindRow& k, const Way& way) {
    const bool full = way.place == Place::Full;
    if (full && (s.limit <= 0 || s.laysOut)) return {};  // no limit to reach
    if (QString::fromLatin1(way.keys).contains(u'R') && k.refusable.isNull()) return {};
    if (s.view && way.clickAfterLeaving) return {};  // a click on a cell chooses the cell: its editor opens by F2
    const QString start = startText(s, k, full);
    putText(s, start);
    if (!s.line) return u("F2 opened no editor on the cell");
    QLineEdit* line = s.line;
    State before = stateOf(line);
    int at = placeIn(before.text, way.place);
    if (at < 0) return {};  // no separator in its text
    at = std::min<int>(at, int(before.text.size()) - way.selected);
    QString problem;

    if (way.clickAfterLeaving) {
        s.widget->clearFocus();
        QCoreApplication::processEvents();
        // (A box its window empties when left is shown holding the text, as a stored record.)
        if (line->text().size() < 2) setShown(s, start);
        const QString left = line->text();
        at = placeIn(left, way.place);
        QApplication::setActiveWindow(s.widget->window());
        line->setCursorPosition(at);
        const std::optional<QPoint> point = pointAt(line, at);
        if (!point) return u("the place %1 is not shown in the box").arg(QString::fromStdString(shown({left, at, {}})));
        QTest::mouseClick(line, Qt::LeftButton, {}, *point);
        QCoreApplication::processEvents();
        const State clicked = stateOf(line);
        // The cursor lands on the digit or letter clicked, whatever form the box takes.
        const bool date = s.kind == BoxKind::Date;
        const int want = date ? digitsBefore(left, at) : bareAt(left, at, s.separators);
        const int got = date ? digitsBefore(clicked.text, clicked.cursor) : bareAt(clicked.text, clicked.cursor, s.separators);
        if (!line->hasFocus()) return u("a click in the box left it without the focus");
        if (got != want || !clicked.selected.isEmpty())
            problem = u("clicked at %1, the cursor is at %2").arg(QString::fromStdString(shown({left, at, {}})),
                                                                   QString::fromStdString(shown(clicked)));
        before = clicked;
        at = clicked.cursor;
    } else {
        moveTo(s, at, way.selected);
    }
    Plain plain = way.clickAfterLeaving || !s.separators.isEmpty() ? Plain(s, before, at, way.selected)
                                                                   : Plain(s, before.text, at, way.selected);
    if (!way.clickAfterLeaving && (bareAt(line->text(), line->cursorPosition(), s.separators) != plain.edit.cursorPosition() ||
                                   bare(line->selectedText(), s.separators) != plain.edit.selectedText()))
        return u("the arrow keys put the cursor at %1, a plain box's at %2")
            .arg(QString::fromStdString(shown(stateOf(line))),
                 QString::fromStdString(shown({plain.edit.text(), plain.edit.cursorPosition(), plain.edit.selectedText()})));
    if (!line->hasFocus()) return u("the box did not take the focus: %1").arg(folder.prompts().join(u'|'));

    const QString paste = QString(k.key1) + k.key2;
    std::optional<Plain> refused;  // the plain box had it refused the key
    for (const QChar step : QString::fromLatin1(way.keys)) {
        if (step == u'R') refused.emplace(plain);
        else if (refused) sendKey(&refused->edit, keyOf(step, k, &refused->edit), paste);
        const QChar key = keyOf(step, k, line);
        sendKey(&plain.edit, keyOf(step, k, &plain.edit), paste);
        sendKey(keysTo(s), key, paste);
    }
    const State got = stateOf(line);
    // Compared without the separators the box lays out, then as the box lays the text out.
    auto matches = [&](const QLineEdit& p) {
        if (!got.selected.isEmpty() || bareAt(got.text, got.cursor, s.separators) != p.cursorPosition()) return false;
        const QString laid = laidOutBy(s, p.text());
        return s.separators.isEmpty() || s.laysOut ? got.text == laid : bare(got.text, s.separators) == p.text();
    };
    if (!matches(plain.edit) && !(refused && matches(refused->edit))) {
        if (!problem.isEmpty()) problem += u("; ");
        problem += u("from %1: %2, a plain box %3")
                       .arg(QString::fromStdString(shown(way.clickAfterLeaving ? before : State{before.text, at, {}})),
                            QString::fromStdString(shown(got)),
                            QString::fromStdString(shown({laidOutBy(s, plain.edit.text()), plain.edit.cursorPosition(), {}})));
    }
    return problem;
}

// A date box typed in its parts (year, month, day), Qt's own: a click on the day after the box
// was left puts the cursor in the day, and the arrow key steps the day, the year and month kept.
QString correctSections(QDateEdit* box) {
    const QDate start(2026, 4, 1);
    box->setDate(start);
    QApplication::setActiveWindow(box->window());
    box->setFocus(Qt::OtherFocusReason);
    box->clearFocus();
    QCoreApplication::processEvents();
    auto* line = box->findChild<QLineEdit*>();
    if (!line) return u("no line to click in");
    const QString shownText = line->text();
    const int day = int(shownText.lastIndexOf(QStringLiteral("01")));
    if (day < 0) return u("no day in 「%1」").arg(shownText);
    const std::optional<QPoint> point = pointAt(line, day + 1);
    if (!point) return u("the day of 「%1」is not shown").arg(shownText);
    QTest::mouseClick(line, Qt::LeftButton, {}, *point);
    QCoreApplication::processEvents();
    if (!box->hasFocus()) return u("a click on the day left the box without the focus");
    QTest::keyClick(box, Qt::Key_Up);
    const QDate got = box->date();
    box->clearFocus();
    if (got != QDate(2026, 4, 2)) return u("clicked on the day of 「%1」and stepped it: %2").arg(shownText, got.toString(Qt::ISODate));
    return {};
}

// Boxes no clerk ever sees, and why.
const std::map<QString, const char*> kNeverShown = {
    {u("frm整備伝票.Text1_[0-3]"), "the amounts behind the first fee boxes: their texts go into the fee boxes"},
};
bool neverShown(const QString& name) {
    for (const auto& [pattern, why] : kNeverShown)
        if (QRegularExpression(u'^' + pattern + u'$').match(name).hasMatch()) return true;
    return false;
}

class Corrections : public e2e_test::ProgramStarted {
protected:
    void fill() override { tavro::test::writeOpenersHandOffs(*folder); }
};

// The box as the table works it, from the widget found in a window.
std::optional<Subject> subjectOf(const QString& window, QWidget* w) {
    auto* c = qobject_cast<QComboBox*>(w);
    QLineEdit* line = c ? c->lineEdit() : qobject_cast<QLineEdit*>(w);
    if (!line) return std::nullopt;
    Subject s{window + u'.' + tavro::test::boxName(w), w, line, tavro::boxKind(w)};
    s.laysOut = dynamic_cast<tavro::AmountBox*>(line) != nullptr;
    if (s.kind == BoxKind::Amount) s.separators = u(",");
    s.limit = limitOf(line);
    return s;
}

TEST_F(Corrections, EveryBoxTakesACorrectionWhereTheCursorIs) {
    QStringList faults, noRow, subjects, names, fromLists, columns;
    std::map<BoxKind, int> found;
    tavro::test::forEachRegisteredWindow(*folder, frame, [&](const QString& window, QWidget* w) {
        for (QWidget* box : tavro::test::typedBoxes(w)) {
            QString name = window + u'.' + tavro::test::boxName(box);
            if (const int n = int(names.count(name))) name += QChar(u'#') + QString::number(n + 1);  // a box without a name
            names << window + u'.' + tavro::test::boxName(box);
            if (auto* dates = qobject_cast<QDateEdit*>(box)) {
                Revealed panels = reveal(box);
                subjects << name;
                if (const QString fault = correctSections(dates); !fault.isEmpty()) faults << name + u(" (a date in parts): ") + fault;
                panels.hide();
                continue;
            }
            if (qobject_cast<QAbstractSpinBox*>(box)) {
                noRow << name + u(" (a spin box)");
                continue;
            }
            std::optional<Subject> s = subjectOf(window, box);
            if (s) s->name = name;
            const KindRow* k = s ? kindRow(s->kind) : nullptr;
            if (!k) {
                noRow << window + u'.' + tavro::test::boxName(box);
                continue;
            }
            if (neverShown(s->name)) continue;
            Revealed panels = reveal(box);
            if (!box->isVisibleTo(w) || !box->isEnabledTo(w)) {
                noRow << s->name + u(" (not shown, or not to be typed into)");
                panels.hide();
                continue;
            }
            ++found[s->kind];
            subjects << s->name;
            for (const Way& way : kWays) {
                const QString fault = correct(*folder, *s, *k, way);
                if (!fault.isEmpty())
                    faults << s->name + u(" (") + QString::fromLatin1(tavro::test::kindName(s->kind)) + u("), ") +
                                  u(way.name) + u(": ") + fault;
            }
            box->clearFocus();
            panels.hide();
            folder->clearMsgBoxes();
        }
        // The cells of the grids, in their editors.
        for (const tavro::test::GridColumn& c : tavro::test::gridColumns(window, w)) {
            auto* g = qobject_cast<tavro::Grid*>(c.view.data());
            const QString name = c.name();
            if (g && !g->colComboList(c.col).isEmpty()) {
                fromLists << name;  // chosen from its list, not typed
                continue;
            }
            Revealed panels = reveal(c.view);
            if (g && g->rows() <= g->fixedRows()) g->addItem(QString());  // an empty list gets its first row
            if (c.view->model()->rowCount() <= tavro::test::firstDataRow(c.view)) {
                noRow << name + u(" (no row to type into)");
                panels.hide();
                continue;
            }
            const bool number = g && (g->colDataType(c.col) == tavro::Grid::Number || g->colDataType(c.col) == tavro::Grid::Date);
            Subject s{name, nullptr, nullptr, number ? BoxKind::Number : BoxKind::Text};
            s.view = c.view;
            s.row = tavro::test::firstDataRow(c.view);
            s.col = c.col;
            subjects << name;
            columns << name;
            for (const Way& way : kWays) {
                const QString fault = correct(*folder, s, *kindRow(s.kind), way);
                if (!fault.isEmpty()) faults << name + u(" (a cell), ") + u(way.name) + u(": ") + fault;
            }
            closeEditor(s);
            panels.hide();
            folder->clearMsgBoxes();
        }
    });
    RecordProperty("boxes", QString::number(subjects.size()).toStdString());
    RecordProperty("grid columns chosen from a list", fromLists.join(u", ").toStdString());
    EXPECT_EQ(faults.join(u'\n').toStdString(), "") << faults.size() << " corrections went wrong";
    EXPECT_EQ(noRow.join(u'\n').toStdString(), "") << "boxes the table has no row for";
    for (const KindRow& k : kKinds) EXPECT_GT(found[k.kind], 0) << tavro::test::kindName(k.kind);
    RecordProperty("grid columns", columns.join(u", ").toStdString());
    EXPECT_FALSE(columns.isEmpty()) << "no grid cell was typed into";
}

// ---- what the window stores ----

// A correction in a box of a window that stores it: the text the box holds (as the window shows
// it), where the cursor is put (after `at` characters, with the arrow keys or by a click after the
// box was left, and `selected` characters selected from there), the keys ('B' Backspace, 'D'
// Delete, any other character typed), what the box shows once left and what its column holds.
struct StoredCase {
    const char* window;
    const char* box;
    const char* column;  // "table.column"
    const char* start;
    int at;
    int selected;
    bool click;
    const char* keys;
    const char* shown;
    QVariant stored;
};

class CorrectionsStored : public tavro::test::StoringWindowsTest {};

TEST_F(CorrectionsStored, TheWindowStoresTheCorrectedTextTheBoxShows) {
    const StoredCase cases[] = {
        // Payments: a digit missing after the first, typed there; digits typed before the first.
        {"Nyukin", "Kin_0", "入金マスター.入金額", "12,000", 1, 0, true, "34", "1,342,000", 1342000},
        {"Nyukin", "Kin_0", "入金マスター.入金額", "345", 0, 0, false, "12", "12,345", 12345},
        // The customer editor: a digit and a separator typed over; Backspace after a separator;
        // digits typed first; the first digit erased and another typed in its place.
        {"frm顧客のみ", "txtKouTin", "顧客マスター.工賃単価", "12,000", 1, 2, false, "98", "198,000", 198000},
        {"frm顧客のみ", "txtKouTin", "顧客マスター.工賃単価", "12,000", 3, 0, false, "B5", "15,000", 15000},
        {"frm顧客のみ", "txt請求残高", "顧客マスター.請求残高", "12,000", 0, 0, false, "78", "7,812,000", 7812000},
        {"frm顧客のみ", "txt請求残高", "顧客マスター.請求残高", "1,000", 0, 0, false, "D2", "2,000", 2000},
        // The vehicle: the mileage, the chassis number and the model code corrected in the middle.
        {"Syaryo", "txt走行距離", "車両マスター.走行距離", "45,000", 1, 0, false, "67", "4,675,000", 4675000},
        {"Syaryo", "txt走行距離", "車両マスター.走行距離", "45,000", 1, 0, true, "67", "4,675,000", 4675000},
        {"Syaryo", "txt_車体番号_5", "車両マスター.車台番号", "ZRE212-6000001", 3, 0, false, "ab", "ZREAB212-6000001",
         u("ZREAB212-6000001")},
        {"Syaryo", "txt_車体番号_5", "車両マスター.車台番号", "ZRE212-6000001", 3, 0, true, "12", "ZRE12212-6000001",
         u("ZRE12212-6000001")},
        {"Syaryo", "txt_型式_8", "車両マスター.型式", "6AA-ZWE211W", 4, 0, false, "nz", "6AA-NZZWE211W", u("6AA-NZZWE211W")},
        // A digit clicked in before the era year's: no three-digit era year, the date stays.
        {"Syaryo", "Im車検満了日", "車両マスター.車検満了日", "令和 08年04月01日", 3, 0, true, "8", "令和 08年04月01日", 20260401},
        // The small customer form: the name and the postal code clicked into.
        {"Kokyaku", "KokyakuName", "顧客マスター.顧客名", "数値太郎", 2, 0, true, "花子", "数値花子太郎", u("数値花子太郎")},
        {"Kokyaku", "Mail", "顧客マスター.郵便番号", "123-4567", 6, 0, true, "B8", "123-4867", u("123-4867")},
    };
    const std::vector<tavro::test::StoringWindow> windows = storingWindows();
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.box + " " + c.start + " " + c.keys);
        const auto w = std::find_if(windows.begin(), windows.end(), [&](const auto& s) { return u(s.name) == u(c.window); });
        ASSERT_NE(w, windows.end());
        QWidget* window = w->open();
        QWidget* box = nullptr;
        for (QWidget* b : tavro::test::typedBoxes(window))
            if (b->objectName() == u(c.box)) box = b;
        ASSERT_TRUE(box);
        std::optional<Subject> s = subjectOf(u(c.window), box);
        ASSERT_TRUE(s);
        setShown(*s, u(c.start));
        if (c.click) {
            s->widget->clearFocus();
            QCoreApplication::processEvents();
            const std::optional<QPoint> point = pointAt(s->line, c.at);
            ASSERT_TRUE(point);
            QTest::mouseClick(s->line, Qt::LeftButton, {}, *point);
        } else {
            s->widget->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            moveTo(*s, c.at, c.selected);
        }
        QCoreApplication::processEvents();
        for (const QChar key : u(c.keys)) sendKey(keysTo(*s), key, {});
        s->widget->clearFocus();  // left
        QCoreApplication::processEvents();
        EXPECT_EQ(s->line->text(), u(c.shown));
        folder->clearMsgBoxes();
        w->store(window);
        const QString table = u(c.column).section(u'.', 0, 0), column = u(c.column).section(u'.', 1);
        const QVariant stored = w->stored(table, column);
        if (c.stored.typeId() == QMetaType::QString) EXPECT_EQ(stored.toString().trimmed(), c.stored.toString());
        else EXPECT_EQ(stored.toLongLong(), c.stored.toLongLong()) << folder->prompts().join(u'|').toStdString();
        reset();
    }
}

}  // namespace

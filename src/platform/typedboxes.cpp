#include "platform/typedboxes.h"

#include "platform/grid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace tavro {

namespace {
bool partOfAnotherBox(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}
}  // namespace

QList<QWidget*> typedBoxesIn(const QWidget* root) {
    QList<QWidget*> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (auto* g = qobject_cast<Grid*>(w)) {
            if (g->editable()) out << w;
            continue;
        }
        if (partOfAnotherBox(w)) continue;
        const auto* e = qobject_cast<QLineEdit*>(w);
        const auto* p = qobject_cast<QPlainTextEdit*>(w);
        const auto* s = qobject_cast<QAbstractSpinBox*>(w);
        const auto* b = qobject_cast<QAbstractButton*>(w);
        if ((e && !e->isReadOnly()) || (p && !p->isReadOnly()) || (s && !s->isReadOnly()) || qobject_cast<QComboBox*>(w) ||
            (b && b->isCheckable()))
            out << w;
    }
    return out;
}

QStringList shownIn(const QList<QWidget*>& boxes) {
    QStringList out;
    for (const QWidget* w : boxes) {
        if (const auto* g = qobject_cast<const Grid*>(w)) {
            QStringList rows;
            for (int r = g->fixedRows(); r < g->rows(); ++r) {
                QStringList cells;
                for (int c = g->fixedCols(); c < g->cols(); ++c) cells << g->textMatrix(r, c);
                rows << cells.join(QChar(0x1f));
            }
            out << rows.join(QChar(0x1e));
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            out << c->currentText();
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            out << e->text();
        } else if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
            out << p->toPlainText();
        } else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
            out << s->text();
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            out << (b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        } else {
            out << QString();
        }
    }
    return out;
}

// ---- what the clerk typed ----

namespace {

const char* const kEdits = "tavroClerkEdits";        // on a box: the clerk's last change of it
const char* const kSettled = "tavroTypingSettled";   // on a root: the last change that no longer counts
const char* const kFollowed = "tavroClerkFollowed";  // on a box or its line: its signals are followed

quint64 g_lastEdit = 0;  // the clerk's changes of every box, numbered in order

bool isBox(const QWidget* w) {
    if (qobject_cast<const Grid*>(w)) return true;
    if (qobject_cast<const QAbstractItemView*>(w)) return false;
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) || (b && b->isCheckable());
}

// The box a widget the clerk works in belongs to: the outermost box around it in its window (the
// line of a list box or a spin box, a grid cell's editor and a text area's viewport are parts of
// theirs; so is the list a list box opens).
QWidget* boxAround(QWidget* w) {
    QWidget* box = nullptr;
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (isBox(p)) box = p;
        if (p->isWindow()) {
            if (auto* list = qobject_cast<QComboBox*>(p->parentWidget()); list && p->windowType() == Qt::Popup) return list;
            break;
        }
    }
    return box;
}

// Whether an event of the clerk's picks an entry of a list box: a release or Enter in its open
// list, the wheel over it, or a key that moves its choice.
bool picksInList(QComboBox* list, const QWidget* at, const QEvent* event) {
    const bool inOpenList = !list->isAncestorOf(at) && at != list;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: return inOpenList;
    case QEvent::Wheel: return !inOpenList;
    case QEvent::KeyPress: {
        const auto* k = static_cast<const QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Select: return inOpenList;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: return !inOpenList;
        case Qt::Key_Home:
        case Qt::Key_End: return !inOpenList && !list->isEditable();
        default: return !inOpenList && !list->isEditable() && !k->text().isEmpty() && k->text().at(0).isPrint();
        }
    }
    default: return false;
    }
}

void markTyped(QObject* box) {
    if (box) box->setProperty(kEdits, ++g_lastEdit);
}

// What a box without a signal of the clerk's own shows, to be compared once an event of the
// clerk's has been handled: a spin box's text, a text area's revision.
QString lookOf(const QWidget* box) {
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(box)) return s->text();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(box)) return QString::number(p->document()->revision());
    if (const auto* t = qobject_cast<const QTextEdit*>(box)) return QString::number(t->document()->revision());
    return {};
}

// Keeps the marks of every box of the program: the clerk's own signals of each kind of box (a
// line's textEdited, a list box's activated, a check box's clicked, a grid's clerkChanged, a text
// document's undoCommandAdded) are followed from the first event the clerk sends to the box, and
// a composition opened in a box marks it; a spin box stepped and a text area typed into are
// compared before and after the clerk's key, click or drop.
class TypingMarks : public QObject {
public:
    static TypingMarks* instance() {
        static QPointer<TypingMarks> marks;
        if (!marks && QCoreApplication::instance()) {
            marks = new TypingMarks;
            marks->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(marks);
        }
        return marks;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        m_markedFirst = nullptr;
        QWidget* box = boxAround(w);
        if (!box) return false;
        follow(box, w);
        if (event->type() == QEvent::InputMethod) {
            const auto* im = static_cast<QInputMethodEvent*>(event);
            if (!im->preeditString().isEmpty() || !im->commitString().isEmpty()) markTyped(box);
        } else if (auto* list = qobject_cast<QComboBox*>(box)) {
            // Marked before the pick is handled: what the window does on it (bringing in the
            // record chosen, settling its typing) comes after the clerk's pick.
            if (picksInList(list, w, event)) {
                markTyped(list);
                m_markedFirst = list;
            }
        } else if (qobject_cast<QAbstractSpinBox*>(box) || qobject_cast<QPlainTextEdit*>(box) || qobject_cast<QTextEdit*>(box)) {
            lookAfter(box);
        }
        return false;
    }

private:
    static bool firstTime(QObject* o) {
        if (o->property(kFollowed).toBool()) return false;
        o->setProperty(kFollowed, true);
        return true;
    }
    static void followLine(QLineEdit* line, QWidget* box) {
        if (!line || !firstTime(line)) return;
        QObject::connect(line, &QLineEdit::textEdited, box, [box] { markTyped(box); });
    }
    void follow(QWidget* box, QWidget* at) {
        // Lines come and go (a grid cell's editor, a list box made editable): each is followed.
        if (auto* e = qobject_cast<QLineEdit*>(at)) followLine(e, box);
        if (auto* e = qobject_cast<QLineEdit*>(box)) followLine(e, box);
        if (auto* c = qobject_cast<QComboBox*>(box)) followLine(c->lineEdit(), box);
        if (auto* s = qobject_cast<QAbstractSpinBox*>(box)) followLine(s->findChild<QLineEdit*>(), box);
        if (!firstTime(box)) return;
        if (auto* c = qobject_cast<QComboBox*>(box))
            connect(c, &QComboBox::activated, box, [this, box] {
                if (m_markedFirst != box) markTyped(box);
            });
        else if (auto* b = qobject_cast<QAbstractButton*>(box)) connect(b, &QAbstractButton::clicked, box, [box] { markTyped(box); });
        else if (auto* g = qobject_cast<Grid*>(box)) connect(g, &Grid::clerkChanged, box, [box] { markTyped(box); });
        else if (auto* p = qobject_cast<QPlainTextEdit*>(box))
            connect(p->document(), &QTextDocument::undoCommandAdded, box, [box] { markTyped(box); });
        else if (auto* t = qobject_cast<QTextEdit*>(box))
            connect(t->document(), &QTextDocument::undoCommandAdded, box, [box] { markTyped(box); });
    }
    QPointer<QWidget> m_markedFirst;  // a list box marked as the clerk's pick began to be handled

    // Compared once the event has been handled.
    void lookAfter(QWidget* box) {
        QMetaObject::invokeMethod(
            this, [box = QPointer<QWidget>(box), before = lookOf(box)] {
                if (box && lookOf(box) != before) markTyped(box);
            },
            Qt::QueuedConnection);
    }
};

void startTypingMarks() { TypingMarks::instance(); }

}  // namespace

// The marks are kept from the moment the application starts.
Q_COREAPP_STARTUP_FUNCTION(startTypingMarks)

quint64 clerkEdits(const QWidget* box) {
    TypingMarks::instance();
    return box ? box->property(kEdits).toULongLong() : 0;
}

void markTypedByClerk(QWidget* box) { markTyped(box); }

void fillByClerk(QLineEdit* box, const QString& text) {
    if (!box) return;
    box->setText(text);
    markTyped(box);
}

// ---- where a box's value came from ----

namespace {
const char* const kRecord = "tavroTakenFrom";       // on a box: the record its value was taken from
const char* const kRecordText = "tavroTakenText";   // ... the value it was given
const char* const kRecordEdits = "tavroTakenEdits"; // ... the clerk's last change of any box by then

QString heldText(const QWidget* box) { return shownIn({const_cast<QWidget*>(box)}).value(0); }
}  // namespace

void carryTyping(QWidget* box, const QList<const QWidget*>& from) {
    if (!box) return;
    quint64 mark = clerkEdits(box);
    for (const QWidget* f : from) mark = std::max(mark, clerkEdits(f));
    // The fill is the clerk's typing only where a box it came from holds some; a fill from what
    // the program put in stays the program's.
    if (mark != clerkEdits(box)) box->setProperty(kEdits, mark);
    forgetRecordOf(box);
}

void fillFromTyping(QLineEdit* box, const QString& text, const QList<const QWidget*>& from) {
    if (!box) return;
    box->setText(text);
    carryTyping(box, from);
}

namespace {
const char* const kSettledStamp = "tavroSettledStamp";  // on a box: bumped each time a window settles it
quint64 g_settles = 0;
}  // namespace

void markSettled(const QWidget* box) {
    if (box) const_cast<QWidget*>(box)->setProperty(kSettledStamp, ++g_settles);
}

quint64 settledStamp(const QWidget* box) { return box ? box->property(kSettledStamp).toULongLong() : 0; }

FillFromTyping::FillFromTyping(const QWidget* root, const QList<const QWidget*>& from) {
    for (const QWidget* f : from) m_from << QPointer<const QWidget>(f);
    if (!root) return;
    for (QWidget* w : typedBoxesIn(root)) {
        if (qobject_cast<Grid*>(w) || from.contains(w)) continue;
        m_before.append({w, heldText(w), w->property(kSettledStamp).toULongLong()});
    }
}

FillFromTyping::~FillFromTyping() {
    QList<const QWidget*> from;
    for (const auto& f : m_from)
        if (f) from << f.data();
    for (const Before& b : m_before)
        // A box now holding a value taken from a record (a customer found by the name typed) is that record's.
        if (b.box && b.box->property(kSettledStamp).toULongLong() == b.settled && heldText(b.box) != b.shown &&
            recordOf(b.box).isEmpty())
            carryTyping(b.box, from);
}

QString recordSource(const QString& kind, qint64 key) { return kind + u' ' + QString::number(key); }

void fillFromRecord(QLineEdit* box, const QString& text, const QString& record) {
    if (!box) return;
    box->setText(text);
    box->setProperty(kRecord, record);
    box->setProperty(kRecordText, heldText(box));
    box->setProperty(kRecordEdits, clerkEdits(box));
}

QString recordOf(const QWidget* box) {
    if (!box) return {};
    const QString record = box->property(kRecord).toString();
    if (record.isEmpty()) return {};
    if (clerkEdits(box) != box->property(kRecordEdits).toULongLong() || heldText(box) != box->property(kRecordText).toString())
        return {};
    return record;
}

QList<QWidget*> boxesTakenFrom(const QWidget* root, const QString& record) {
    QList<QWidget*> out;
    if (!root || record.isEmpty()) return out;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (recordOf(w) == record) out << w;
    return out;
}

void forgetRecordOf(const QWidget* box) {
    if (box && box->property(kRecord).isValid()) const_cast<QWidget*>(box)->setProperty(kRecord, QVariant());
}

bool clerkTypedIn(const QWidget* root) {
    if (!root) return false;
    // A change counts unless the box, or a widget around it up to root, was settled after it.
    auto typedSinceSettled = [root](const QWidget* box) {
        const quint64 edit = clerkEdits(box);
        if (edit == 0) return false;
        for (const QWidget* w = box; w; w = w->parentWidget()) {
            if (w->property(kSettled).toULongLong() >= edit) return false;
            if (w == root) break;
        }
        return true;
    };
    if (typedSinceSettled(root)) return true;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    return std::any_of(all.begin(), all.end(), typedSinceSettled);
}

void settleTypingIn(QWidget* root) {
    if (root) root->setProperty(kSettled, g_lastEdit);
}

}  // namespace tavro

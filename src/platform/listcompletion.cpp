#include "platform/listcompletion.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

namespace tavro {

namespace {

const char* const kName = "tavroCompletionAtTheEnd";

class CompletionAtTheEnd : public QObject {
public:
    explicit CompletionAtTheEnd(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kName)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_inside || event->type() != QEvent::KeyPress) return false;
        QPointer<QLineEdit> line = lineOf(watched);
        if (!line || !line->completer() || line->completer()->completionMode() != QCompleter::InlineCompletion) return false;
        const int end = line->hasSelectedText() ? line->selectionEnd() : line->cursorPosition();
        if (end >= line->text().size()) return false;  // typed at the end: completed as usual
        // In the middle: the key is handled with the list's completion unheard. (Taking the list
        // away would delete a list box's own.)
        {
            const QSignalBlocker unheard(line->completer());
            m_inside = true;
            QCoreApplication::sendEvent(watched, event);
            m_inside = false;
        }
        event->accept();  // (handled, passed on to the parents as the box's own handling did)
        return true;
    }

private:
    static QLineEdit* lineOf(QObject* o) {
        if (auto* list = qobject_cast<QComboBox*>(o)) return list->isEditable() ? list->lineEdit() : nullptr;
        return qobject_cast<QLineEdit*>(o);
    }

    bool m_inside = false;
};

}  // namespace

void completeListsAtTheEndOnly(QApplication* app) {
    if (!app || app->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly)) return;
    app->installEventFilter(new CompletionAtTheEnd(app));
}

}  // namespace tavro

#include "shell/windowregistry.h"

#include "platform/grid.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace tavro {

namespace {
QHash<QString, WindowEntry>& table() {
    static QHash<QString, WindowEntry> t;
    return t;
}

// Ends a local event loop once the watched window is hidden or destroyed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* w, QEventLoop* loop) : m_loop(loop) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::Hide) m_loop->quit();
        return QObject::eventFilter(obj, ev);
    }

private:
    QEventLoop* m_loop;
};
}  // namespace

void registerWindow(const QString& name, WindowEntry entry) { table().insert(name, std::move(entry)); }

const WindowEntry* findWindow(const QString& name) {
    auto it = table().constFind(name);
    return it == table().constEnd() ? nullptr : &it.value();
}

QStringList registeredWindowNames() {
    QStringList names;
    for (auto it = table().constBegin(); it != table().constEnd(); ++it)
        if (it.value().instance) names << it.key();
    names.sort();
    return names;
}

ChosenRecord chosenRecord() { return {g_KokyakuCode, g_SyaryoID}; }

bool giveUpTypingForHanded(const QString& held, const QString& unsaved, const Handed& shown, const Handed& coming,
                           QWidget* owner) {
    if (!(coming.chosen == shown.chosen) || coming.name != shown.name)
        return giveUpTypingFor(held, shown.name, coming.name, held, unsaved, owner);
    // The same record with new values: the values that changed, the first three of them.
    QStringList changed;
    for (qsizetype i = 0; i < coming.values.size(); ++i)
        if (i >= shown.values.size() || shown.values[i] != coming.values[i])
            changed << recordName({coming.values[i].first, coming.values[i].second});
    if (changed.size() > 3) changed = changed.mid(0, 3) << QStringLiteral("ほか");
    const QString values = changed.isEmpty() ? QString() : QStringLiteral("（%1）").arg(changed.join(QStringLiteral("、")));
    return giveUpTypingTo(held, shown.name, unsaved, QStringLiteral("渡された新しい内容%1で開き直します").arg(values), owner);
}

void finishEditsIn(QWidget* window) {
    if (!window) return;
    for (Grid* g : window->findChildren<Grid*>()) g->finishEdit();
}

namespace {

const char* const kClosesOwned = "tavroClosesOwnedWindows";

// Before a window closes, the windows it owns close, each asking over its own work.
class OwnedWindowsFirst : public QObject {
public:
    static void start() {
        static QPointer<OwnedWindowsFirst> filter;
        if (filter || !QCoreApplication::instance()) return;
        filter = new OwnedWindowsFirst;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Close && type != QEvent::Hide) || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || w->property(kClosesOwned).toBool()) return false;
        if (type == QEvent::Hide) {
            // Gone some other way than by closing (a dialog's Esc or its answer, an unload): the
            // windows it owns stay open on their own.
            if (!event->spontaneous()) leaveOwnedWindows(w);
            return false;
        }
        if (closeOwnedWindows(w)) return false;
        event->ignore();
        return true;  // an owned window kept the clerk's work: its opener stays as well
    }

private:
    static void leaveOwnedWindows(QWidget* owner) {
        const QList<QWidget*> owned = ownedWindows(owner);
        if (owned.isEmpty()) return;
        // They go to the window that owns their opener, or to the main frame.
        QWidget* keeper = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
        if (!keeper)
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t != owner && t->property(kClosesOwned).toBool()) keeper = t;
        for (QWidget* o : owned) {
            const QRect at = o->geometry();
            o->setParent(keeper, o->windowFlags());
            o->setGeometry(at);
            o->show();
        }
    }
};

void startOwnedWindowsFirst() { OwnedWindowsFirst::start(); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startOwnedWindowsFirst)

QList<QWidget*> ownedWindows(const QWidget* owner) {
    QList<QWidget*> out;
    if (!owner) return out;
    for (QWidget* w : owner->findChildren<QWidget*>())
        if (w->isWindow() && w->isVisible() && w->parentWidget() && w->parentWidget()->window() == owner) out << w;
    return out;
}

bool closeEach(const QList<QWidget*>& windows) {
    OwnedWindowsFirst::start();
    QList<QPointer<QWidget>> toClose;
    for (QWidget* w : windows) toClose << w;
    bool allClosed = true;
    for (const QPointer<QWidget>& w : toClose) {
        // A window closed with the one before it (one it owned) is gone already.
        if (!w || !w->isVisible()) continue;
        w->close();
        if (w && w->isVisible()) allClosed = false;
    }
    return allClosed;
}

bool closeOwnedWindows(QWidget* owner) { return closeEach(ownedWindows(owner)); }

void closesOwnedWindowsItself(QWidget* window) {
    if (window) window->setProperty(kClosesOwned, true);
}

void showModal(QWidget* window, QWidget* owner) {
    if (!window) return;
    if (owner && window->parentWidget() != owner && !window->parentWidget()) {
        window->setParent(owner, window->windowFlags() | Qt::Dialog);
    }
    // A window left open beside another comes back modally: a window takes its modality only as
    // it is shown.
    if (window->isVisible() && window->windowModality() == Qt::NonModal) window->hide();
    if (auto* dlg = qobject_cast<QDialog*>(window)) {
        dlg->exec();
        return;
    }
    QPointer<QWidget> guard(window);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    if (guard && guard->isVisible()) loop.exec();
    if (guard) guard->setWindowModality(Qt::NonModal);
}

}  // namespace tavro

#include "shell/windowregistry.h"

#include "platform/grid.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"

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

#pragma once
// The registered windows a command opens, found from the program itself. While an OpeningWatch
// lives, every registered window but those it keeps is replaced by a stand-in that notes its
// name and whether it was shown modally, does its work (a picker's choice) and closes; any other
// modal window that opens (a file dialog) is closed and noted.
//
//   OpeningWatch watch({"frmJin001"});
//   for (Opened o : watch.openedBy([&] { button->click(); })) ...
#include "shell/windowregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace tavro::test {

struct Opened {
    QString window;  // a registered name, or the class of another modal window
    bool modal = false;
    bool registered = true;
};

class OpeningWatch {
public:
    // kept: windows that stay as registered; work: what a stand-in does when shown, by name.
    explicit OpeningWatch(const QStringList& kept, std::map<QString, std::function<void(QWidget*)>> work = {})
        : m_opened(std::make_shared<QList<Opened>>()) {
        for (const QString& name : registeredWindowNames()) {
            if (kept.contains(name)) continue;
            m_saved.insert(name, *findWindow(name));
            WindowEntry e;
            auto opened = m_opened;
            auto job = work.count(name) ? work.at(name) : std::function<void(QWidget*)>();
            auto made = m_made;
            // Each stand-in lives as long as the watch: its opener may read its values after it closed.
            e.instance = [name, opened, job, made] {
                auto* w = new StandIn(name, opened, job);
                made->push_back(w);
                return static_cast<QWidget*>(w);
            };
            e.isLoaded = [] { return false; };
            e.unload = [] {};
            registerWindow(name, std::move(e));
        }
        m_closer.setInterval(10);
        QObject::connect(&m_closer, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m == m_own || dynamic_cast<StandIn*>(m)) return;
            m_opened->push_back({QString::fromLatin1(m->metaObject()->className()), true, false});
            if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
            else m->close();
        });
        m_closer.start();
    }
    ~OpeningWatch() {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) registerWindow(it.key(), it.value());
        for (const QPointer<QWidget>& w : *m_made) delete w.data();
    }

    // The window being worked in, left open when it is modal itself.
    void keep(QWidget* own) { m_own = own; }

    // What running the command opened, in order.
    QList<Opened> openedBy(const std::function<void()>& command) {
        m_opened->clear();
        command();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        return *m_opened;
    }

private:
    class StandIn : public QDialog {
    public:
        StandIn(QString name, std::shared_ptr<QList<Opened>> opened, std::function<void(QWidget*)> work)
            : m_name(std::move(name)), m_opened(std::move(opened)), m_work(std::move(work)) {
            setObjectName(m_name);
        }

    protected:
        void showEvent(QShowEvent* e) override {
            QDialog::showEvent(e);
            m_opened->push_back({m_name, isModal() || windowModality() != Qt::NonModal, true});
            if (m_work) m_work(this);
            QTimer::singleShot(0, this, [this] { done(0); });
        }

    private:
        QString m_name;
        std::shared_ptr<QList<Opened>> m_opened;
        std::function<void(QWidget*)> m_work;
    };

    std::shared_ptr<QList<Opened>> m_opened;
    std::shared_ptr<QList<QPointer<QWidget>>> m_made = std::make_shared<QList<QPointer<QWidget>>>();
    QHash<QString, WindowEntry> m_saved;
    QPointer<QWidget> m_own;
    QTimer m_closer;
};

// The commands of a window the clerk can press now: its visible, enabled buttons.
inline QList<QPointer<QAbstractButton>> commandsOf(QWidget* window) {
    QList<QPointer<QAbstractButton>> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window) && b->isEnabled() && !b->isCheckable()) out << b;
    return out;
}

// A command as the clerk reads it: its caption, with its name.
inline QString commandName(const QAbstractButton* b) {
    return b->text().simplified() + QStringLiteral(" (") + b->objectName() + u')';
}

}  // namespace tavro::test

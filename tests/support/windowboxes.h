#pragma once
// The boxes of the program's windows, found by kind. Every window the program registers is opened
// in turn (made by its own entry, as the main window makes it) and the boxes a clerk types into
// are collected from its widget tree, each with the kind the program gave it: what it holds (a
// number, an amount, a date, a code, a postal code, a telephone number, or text). The tables of
// the rules about boxes take their subjects from here, so that a window or a box nobody thought
// of is a subject too.
#include "customers/handoff.h"
#include "documents/jibaicontract.h"
#include "documents/syaken_fixture.h"
#include "platform/grid.h"
#include "platform/inputmethod.h"
#include "shell/windowregistry.h"
#include "support/programfolder_fixture.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tavro::test {

inline const char* kindName(BoxKind kind) {
    switch (kind) {
    case BoxKind::Text: return "text";
    case BoxKind::Number: return "number";
    case BoxKind::Amount: return "amount";
    case BoxKind::Date: return "date";
    case BoxKind::Code: return "code";
    case BoxKind::PostalCode: return "postal code";
    case BoxKind::Telephone: return "telephone";
    }
    return "?";
}

// Whether a widget is a box a clerk types into: a line edit that is not a part of a list box, a
// spin box or a grid (a cell's editor), an editable list box, or a spin box; one that takes the
// focus and is not read-only.
inline bool typedInto(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p))
            return false;
    if (w->focusPolicy() == Qt::NoFocus) return false;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->isEditable();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return !s->isReadOnly();
    return false;
}

// Every box a clerk types into in a window (shown or on a panel or page not shown yet), in the
// order of its widget tree.
inline QList<QWidget*> typedBoxes(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->isWindow() || w == window)
            if (typedInto(w)) out << w;
    return out;
}

// The boxes of a window that hold one of the kinds.
inline QList<QWidget*> boxesOfKind(QWidget* window, std::initializer_list<BoxKind> kinds) {
    QList<QWidget*> out;
    for (QWidget* w : typedBoxes(window))
        if (std::find(kinds.begin(), kinds.end(), boxKind(w)) != kinds.end()) out << w;
    return out;
}

// A box's name: its object name, else its parent's with the box's class.
inline QString boxName(const QWidget* box) {
    if (!box->objectName().isEmpty()) return box->objectName();
    for (const QWidget* p = box->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) return p->objectName() + u'>' + QString::fromLatin1(box->metaObject()->className());
    return QString::fromLatin1(box->metaObject()->className());
}

inline void settleEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Closes every modal window that opens over `own` while it lives (a window's own look-up or
// picker opening by itself), naming it in `opened`.
class ModalCloser {
public:
    explicit ModalCloser(QStringList* opened = nullptr) : m_opened(opened) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m == m_own) return;
            if (m_opened) *m_opened << (m->objectName().isEmpty() ? QString::fromLatin1(m->metaObject()->className()) : m->objectName());
            if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
            else m->close();
        });
        m_timer.start();
    }
    // The window being worked in, left open when it is modal itself.
    void keep(QWidget* own) { m_own = own; }

private:
    QStringList* m_opened;
    QPointer<QWidget> m_own;
    QTimer m_timer;
};

// The files the windows that open on their opener's hand-off read, as the openers write them:
// the console's inspection grid (the certificate and inspection prints), the address list of the
// postcard's back side, the customer list's table for the list print, the addressees of the
// postcard and label printers.
inline void writeOpenersHandOffs(ProgramFolder& folder) {
    // As a due list hands its ticked rows: customer 1 and another.
    ASSERT_EQ(handoff::writeTempDat({{QStringLiteral("105-0011"), QStringLiteral("東京都港区"), {}, {}, QStringLiteral("山田太郎"), 1},
                                     {QStringLiteral("530-0001"), QStringLiteral("大阪府大阪市北区梅田"), {}, {},
                                      QStringLiteral("佐藤花子"), 2}}),
              2);
    ASSERT_TRUE(layout_test::saveHandOff(folder.file(QStringLiteral("Syaken.vsg")), layout_test::syakenCaptions(),
                                         {layout_test::syakenRecord()}));
    // The postcard backs of a due list's ticked row: its grid whole.
    const QStringList due = QStringLiteral("印刷,保険満了日,契約氏名,郵便番号,住所,住所２,電話番号,車名・愛称,登録番号,初年度,"
                                           "車検満了日,対人,対物,搭乗者,車両区分,保険種類,保険料,運転者条件,特約条件,限定運転者,,,")
                                .split(u',');
    const QStringList dueRow =
        QStringLiteral("|R08/06/01|山田太郎|105-0011|東京都港区||03-1111-2222|カローラ|品川500あ1234|H30/04|R08/04/15|無制限|"
                       "無制限|1,000万円|一般車両|総合自動車保険|50,000|26歳以上補償||||||")
            .split(u'|');
    Grid back;
    back.setRows(2);
    back.setCols(int(due.size()));
    back.setColDataType(0, Grid::Boolean);
    for (int c = 0; c < due.size(); ++c) {
        back.setTextMatrix(0, c, due[c]);
        if (c > 0) back.setTextMatrix(1, c, dueRow.value(c));
    }
    back.setCellChecked(1, 0, Grid::Checked);
    ASSERT_TRUE(back.saveGrid(folder.file(QStringLiteral("Temp.vsg"))));
    Grid table;
    table.setRows(2);
    table.setCols(2);
    table.setTextMatrix(0, 1, QStringLiteral("顧客名１"));
    table.setTextMatrix(1, 1, QStringLiteral("山田太郎"));
    ASSERT_TRUE(table.saveGrid(folder.file(QStringLiteral("hyou.vsg"))));
    // The compulsory-insurance application as its entry window hands it to the layout window.
    Grid jibai;
    jibai::fillJibaiGrid(jibai, {});
    ASSERT_TRUE(jibai.saveGrid(folder.file(QStringLiteral("Jibai.vsg"))));
}

// One registered window opened as the main window opens it: made by its entry, shown and active,
// over the frame; closed and unloaded when this goes. Questions the window asks while it opens or
// closes get their first button; a helper it opens over itself by itself is closed.
class OpenedWindow {
public:
    struct Options {
        // The answers to the questions the window asks as it closes (else each its first button).
        std::vector<int> closingAnswers;
        // Shown beside the frame rather than over it, where a table lets other windows open modally
        // over it and closes them itself.
        bool nonModal = false;
        // A helper that opens over the window by itself is closed (else the test answers it).
        bool closeHelpers = true;
        // Told of the window once it is made, before it is shown (a watch that closes the modal
        // windows that come up told to leave this one open).
        std::function<void(QWidget*)> made;
    };

    OpenedWindow(ProgramFolder& folder, QWidget* frame, const QString& name) : OpenedWindow(folder, frame, name, Options{}) {}
    OpenedWindow(ProgramFolder& folder, QWidget* frame, const QString& name, Options options)
        : m_folder(folder), m_entry(findWindow(name)), m_options(std::move(options)) {
        if (!m_entry || !m_entry->instance) return;
        m_folder.clearAnswers();
        m_window = m_entry->instance();
        m_made = m_window;
        if (!m_window) return;
        if (m_options.closeHelpers) m_closer = std::make_unique<ModalCloser>();
        if (m_closer) m_closer->keep(m_window);
        if (m_options.made) m_options.made(m_window);
        if (frame && !m_window->parentWidget()) m_window->setParent(frame, m_window->windowFlags() | Qt::Window);
        if (m_options.nonModal) m_window->setWindowModality(Qt::NonModal);
        m_window->show();
        QApplication::setActiveWindow(m_window);
        settleEvents();
    }
    ~OpenedWindow() {
        m_folder.clearAnswers();
        for (const int a : m_options.closingAnswers) m_folder.answers({a});
        if (m_window) m_window->close();
        if (m_entry && m_entry->unload) m_entry->unload();
        if (m_window && !m_window->isHidden()) m_window->hide();
        settleEvents();
    }
    OpenedWindow(const OpenedWindow&) = delete;
    OpenedWindow& operator=(const OpenedWindow&) = delete;

    // The window, while it is open (null once it closed itself, or when it did not open).
    QWidget* get() const { return m_window; }
    // Whether its entry made the window (it may have closed itself since).
    bool made() const { return m_made; }

private:
    ProgramFolder& m_folder;
    const WindowEntry* m_entry;
    Options m_options;
    std::unique_ptr<ModalCloser> m_closer;
    QPointer<QWidget> m_window;
    bool m_made = false;
};

// Opens every window the program has registered (registerWindows of the program's start-up must
// have run), one after another, as OpenedWindow opens it, and hands it to visit.
inline void forEachRegisteredWindow(ProgramFolder& folder, QWidget* frame,
                                    const std::function<void(const QString& name, QWidget* window)>& visit) {
    for (const QString& name : registeredWindowNames()) {
        const WindowEntry* e = findWindow(name);
        if (!e || !e->instance) continue;
        SCOPED_TRACE(name.toStdString());
        OpenedWindow w(folder, frame, name);
        if (!w.made()) ADD_FAILURE() << "the window did not open";
        if (w.get()) visit(name, w.get());
    }
}

}  // namespace tavro::test

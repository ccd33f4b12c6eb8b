#pragma once
// The customer editor driven as a user: a fresh program folder with the reading-capture library
// registered, a couple of postal rows, the editor opened on a code, typing, leaving boxes,
// function keys, and modal dialogs answered while they are open.
#include "customers/frmkokyaku.h"
#include "customers/kokyaku.h"
#include "platform/componentloader.h"
#include "platform/components.h"
#include "platform/formregistry.h"
#include "shell/globals.h"
#include "shell/windowregistry.h"
#include "support/imereplay.h"
#include "support/modals.h"
#include "support/programfolder_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace editor_test {

// Sends a recording of a real input method (tests/fixtures/ime) to a box.
inline void replayIme(QWidget* box, const QString& file) { tavro::test::replay(box, file); }

// Runs action on the next modal window of type T once it is ready for the clerk (it must close
// it), `times` windows in all. Returns a counter of how many such windows were handled. Only the
// latest one waits: arming another drops the one before.
template <class T>
std::shared_ptr<int> whenModal(std::function<void(T*)> action, int times = 1) {
    static QPointer<QTimer> armed;
    delete armed.data();
    auto state = tavro::test::whenModal<T>(std::move(action), times);
    armed = state->timer;
    return std::shared_ptr<int>(state, &state->handled);
}

// A stand-in for a window the editor opens: records each time it is asked for; a modal one hides
// itself at once.
inline QWidget* fakeWindow(const QString& name, QList<QWidget*>& shown, bool modal) {
    auto* w = new QWidget;
    w->setObjectName(name);
    tavro::WindowEntry e;
    e.instance = [w, &shown, modal] {
        shown << w;
        if (modal) QTimer::singleShot(0, w, [w] { w->hide(); });
        return w;
    };
    e.isLoaded = [] { return true; };
    e.unload = [] {};
    tavro::registerWindow(name, std::move(e));
    return w;
}

class EditorTest : public tavro::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        g_KokyakuCode = g_MaxKokyakuCode = g_SyaryoID = g_PickCode = g_PickSyaryoID = 0;
        g_KokyakuActive = 0;
        g_VerUpFlag = 0;
        pus_ClearKokyaku();
        if (registerReading()) {
            const QString lib = tavro::lumirocLibrary();
            ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRO_BIN_DIR) + u'/' + lib, folder->file(lib)))
                << "the reading-capture library must be built";
            QString error;
            ASSERT_TRUE(tavro::registerComponentLibrary(folder->path(), lib, &error)) << error.toStdString();
        }
        // Two postal rows of our own.
        folder->db().execute(QStringLiteral("INSERT INTO D_YUBIN (県, 市, 町村, 新郵便, 前郵便) VALUES (?, ?, ?, ?, ?)"),
                             {QStringLiteral("東京都"), QStringLiteral("千代田区"), QStringLiteral("千代田"),
                              QStringLiteral("1000001"), QStringLiteral("100")});
        folder->db().execute(QStringLiteral("INSERT INTO D_YUBIN (県, 市, 町村, 新郵便, 前郵便) VALUES (?, ?, ?, ?, ?)"),
                             {QStringLiteral("大阪府"), QStringLiteral("大阪市北区"), QStringLiteral("梅田"),
                              QStringLiteral("5300001"), QStringLiteral("530")});
    }
    void TearDown() override {
        tavro::unloadAllForms();
        QCoreApplication::processEvents();
        ProgramFolderTest::TearDown();
    }
    virtual bool registerReading() const { return true; }

    // Opens the editor as the customer list does: on the next code (new) or on a stored code.
    frm顧客のみ* openNew() {
        ps_NewKokyakuCode();
        return show();
    }
    frm顧客のみ* openStored(qint32 code) {
        ps_NewKokyakuCode();
        g_KokyakuCode = code;
        return show();
    }
    frm顧客のみ* show() {
        frm顧客のみ* w = &tavro::form<frm顧客のみ>();
        w->show();
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        editor = w;
        return w;
    }

    // A stored customer written through the record operations.
    void storeCustomer(qint32 code, const QString& name, const QString& reading, const QString& postal = {},
                       const QString& birthday = {}) {
        pus_ClearKokyaku();
        g_Kokyaku.顧客名 = name;
        g_Kokyaku.カナ呼び名 = reading;
        g_Kokyaku.郵便番号 = postal;
        g_Kokyaku.誕生日 = birthday;
        ASSERT_TRUE(pf_DataAdd(code));
        pus_ClearKokyaku();
    }

    QLineEdit* nameBox() const { return editor->FuriGana1->findChild<QLineEdit*>(QStringLiteral("Text1")); }
    QLineEdit* readingBox() const { return editor->FuriGana1->findChild<QLineEdit*>(QStringLiteral("Text2")); }

    // Types into a box as a user: the focus first, replacing what it held.
    void type(QWidget* box, const QString& text) {
        box->setFocus(Qt::MouseFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(box)) e->selectAll();
        keys(box, text);
    }
    // Types at the caret: ASCII as keys, anything else as the input method commits it.
    static void keys(QWidget* box, const QString& text) {
        for (QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClicks(box, QString(c));
                continue;
            }
            QInputMethodEvent e;
            e.setCommitString(QString(c));
            QCoreApplication::sendEvent(box, &e);
        }
    }
    void enter(QWidget* box = nullptr) { QTest::keyClick(box ? box : focusWidget(), Qt::Key_Return); }
    void key(Qt::Key k) { QTest::keyClick(focusWidget(), k); }
    // The focused widget; once a dialog of the editor has closed, the editor is active again.
    QWidget* focusWidget() const {
        QWidget* active = QApplication::activeWindow();
        if ((!active || !active->isVisible()) && editor && editor->isVisible()) {
            QApplication::setActiveWindow(editor);
            QCoreApplication::processEvents();
        }
        return QApplication::focusWidget() ? QApplication::focusWidget() : editor;
    }
    // Leaves the box with the focus for a box of the window that does nothing on entry.
    void leave() { editor->txt_BUKA->setFocus(Qt::MouseFocusReason); }

    QString focused() const {
        focusWidget();
        QWidget* w = QApplication::focusWidget();
        if (!w) return QStringLiteral("(none)");
        if (editor->FuriGana1 && editor->FuriGana1->isAncestorOf(w)) return QStringLiteral("FuriGana1.") + w->objectName();
        return w->objectName();
    }

    QVariant column(qint32 code, const QString& name) {
        return folder->db().scalar(QStringLiteral("SELECT %1 FROM 顧客マスター WHERE 顧客コード = ?").arg(name), {code});
    }

    frm顧客のみ* editor = nullptr;
};

}  // namespace editor_test

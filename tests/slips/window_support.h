#pragma once
// Driving the slip subsystem's small windows as a user, offscreen: show and activate a window,
// move the focus as a click would, type into a box, and see whether the last step beeped.
#include "grid_support.h"
#include "platform/msgbox.h"
#include "support/programfolder_fixture.h"
#include "support/typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>


namespace slips_test {

inline void activate(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
}

// Puts the focus into a box as a mouse click does.
inline void click(QWidget* box) { box->setFocus(Qt::MouseFocusReason); }

// Clicks into a box and types over what it holds.
inline void type(QWidget* box, const QString& text) {
    click(box);
    if (auto* e = qobject_cast<QLineEdit*>(box)) e->selectAll();
    tavro::test::typeText(box, text);
}

inline void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

// A beep waits for the next message box: ask one to see it, and forget the probe box.
inline bool beeped(tavro::test::ProgramFolder& folder) {
    const auto before = folder.msgBoxes().size();
    tavro::MsgBox(QStringLiteral("probe"));
    const bool b = folder.msgBoxes().size() > before && folder.msgBoxes().last().beep;
    return b;
}

// The prompts without the probes.
inline QStringList prompts(const tavro::test::ProgramFolder& folder) {
    QStringList out = folder.prompts();
    out.removeAll(QStringLiteral("probe"));
    return out;
}

}  // namespace slips_test

#pragma once
// Typing any text (Japanese included) into a widget as key presses. QTest::keyClicks only knows
// ASCII characters; this sends each character as a key event carrying its text.
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace tavro::test {

inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80 && c.isPrint()) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// The events a key or a click brought run, widgets it closed deleted.
inline void runWhatItBrings() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Types into a box as the clerk does (a click into it, what it held selected, the text), and
// leaves it by Tab for the next, the events that brings run.
inline void typeAndLeave(QLineEdit* box, const QString& text) {
    QApplication::setActiveWindow(box->window());
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    typeText(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    runWhatItBrings();
}

}  // namespace tavro::test

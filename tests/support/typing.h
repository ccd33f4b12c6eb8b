#pragma once
// Typing any text (Japanese included) into a widget as key presses. QTest::keyClicks only knows
// ASCII characters; this sends each character as a key event carrying its text.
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

}  // namespace tavro::test

#pragma once
// Input-method typing for tests: single input-method events, a composition as an input method
// sends it, and the replay of the recordings in fixtures/ime (a real input method's events).
#include <QCoreApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>
#include <QTextCharFormat>
#include <gtest/gtest.h>

namespace tavro::test {

inline void sendIm(QLineEdit* box, const QString& preedit, const QString& commit = {}) {
    QList<QInputMethodEvent::Attribute> attrs;
    if (!preedit.isEmpty()) {
        attrs << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, int(preedit.size()), QTextCharFormat());
        attrs << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant());
    }
    QInputMethodEvent e(preedit, attrs);
    e.setCommitString(commit);
    QCoreApplication::sendEvent(box, &e);
}

// Sends a recording of a real input method to a box; checkText compares the text of a line box
// after each event with the recorded one (only meaningful when the box started empty).
inline void replay(QWidget* box, const QString& file, bool checkText = false) {
    QFile f(QStringLiteral(TAVRO_TEST_FIXTURES "/ime/") + file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.isEmpty()) continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o["event"].toString() == "im") {
            QList<QInputMethodEvent::Attribute> attrs;
            for (const QJsonValue& v : o["attributes"].toArray()) {
                const QJsonObject a = v.toObject();
                if (a["type"].toInt() == 0)
                    attrs << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, a["start"].toInt(),
                                                          a["length"].toInt(), QTextCharFormat());
                else
                    attrs << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, a["start"].toInt(),
                                                          a["length"].toInt(), QVariant());
            }
            QInputMethodEvent e(o["preedit"].toString(), attrs);
            e.setCommitString(o["commit"].toString(), o["replacementStart"].toInt(), o["replacementLength"].toInt());
            QCoreApplication::sendEvent(box, &e);
        } else {
            QTest::keyClick(box, Qt::Key(o["key"].toInt()), Qt::NoModifier);
        }
        if (auto* line = qobject_cast<QLineEdit*>(box); checkText && line)
            EXPECT_EQ(line->text(), o["textAfter"].toString()) << file.toStdString();
    }
}

// Types through the input method as it does: the pre-edits, then the converted text committed.
inline void compose(QLineEdit* box, const QStringList& preedits, const QString& converted) {
    for (const QString& p : preedits) sendIm(box, p);
    sendIm(box, converted);
    sendIm(box, {}, converted);
    sendIm(box, {});
}

}  // namespace tavro::test

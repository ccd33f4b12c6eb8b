// Message boxes as the clerk sees them: the standard buttons read in Japanese, and the button
// pressed comes back as its classic result code.
#include "platform/msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace tavro;

namespace {

// Shows a real box, reads its buttons' captions and presses the one captioned press.
int showAndPress(int buttons, const QString& press, QStringList* captions) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            *captions << b->text();
            if (b->text() == press) target = b;
        }
        if (target) target->click();
        else box->reject();
    });
    return MsgBox(QStringLiteral("保存しますか？"), buttons);
}

TEST(MsgBoxTest, StandardButtonsReadInJapaneseAndGiveTheirResult) {
    ASSERT_FALSE(hasMsgBoxHandler());
    struct Case {
        int buttons;
        QString press;
        int result;
        QStringList captions;
    };
    const Case cases[] = {
        {vbYesNoCancel | vbQuestion, "いいえ", vbNo, {"はい", "いいえ", "キャンセル"}},
        {vbYesNo, "はい", vbYes, {"はい", "いいえ"}},
        {vbOKCancel, "キャンセル", vbCancel, {"OK", "キャンセル"}},
        {vbOKOnly, "OK", vbOK, {"OK"}},
        {vbAbortRetryIgnore, "再試行", vbRetry, {"中止", "再試行", "無視"}},
    };
    for (const Case& c : cases) {
        QStringList captions;
        EXPECT_EQ(showAndPress(c.buttons, c.press, &captions), c.result) << c.press.toStdString();
        captions.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(captions, expected) << c.press.toStdString();
    }
}

// Enter on a real box gives its default button: the first, or the one vbDefaultButton2 or 3
// names; enterAnswer (what scripted tests answer for Enter) says the same.
TEST(MsgBoxTest, EnterGivesTheDefaultButton) {
    ASSERT_FALSE(hasMsgBoxHandler());
    const struct {
        int buttons;
        int result;
    } cases[] = {
        {vbYesNo | vbQuestion, vbYes},
        {vbYesNo | vbQuestion | vbDefaultButton2, vbNo},
        {vbYesNoCancel | vbDefaultButton2, vbNo},
        {vbYesNoCancel | vbDefaultButton3, vbCancel},
        {vbOKCancel | vbDefaultButton2, vbCancel},
        {vbOKOnly | vbDefaultButton2, vbOK},
        {vbAbortRetryIgnore | vbDefaultButton3, vbIgnore},
    };
    for (const auto& c : cases) {
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(MsgBox(QStringLiteral("登録しますか？"), c.buttons), c.result) << c.buttons;
        EXPECT_EQ(enterAnswer(c.buttons), c.result) << c.buttons;
    }
}

// A box shown while the program is busy takes the hourglass away while it is up (the clerk
// must see an arrow to answer it) and gives it back after, as deep as it was.
TEST(MsgBoxTest, NoBoxIsShownUnderTheHourglass) {
    auto hourglasses = [] {
        int n = 0;
        QList<QCursor> seen;
        while (const QCursor* c = QGuiApplication::overrideCursor()) {
            if (c->shape() == Qt::WaitCursor) ++n;
            seen.prepend(*c);
            QGuiApplication::restoreOverrideCursor();
        }
        for (const QCursor& c : seen) QGuiApplication::setOverrideCursor(c);
        return n;
    };
    int duringRealBox = -1, duringAnswered = -1;
    {
        BusyCursor outer;
        BusyCursor inner;
        QTimer::singleShot(0, [&] {
            duringRealBox = hourglasses();
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(MsgBox(QStringLiteral("読み込めません")), vbOK);
        EXPECT_EQ(hourglasses(), 2);

        setMsgBoxHandler([&](const MsgBoxCall&) {
            duringAnswered = hourglasses();
            return vbOK;
        });
        MsgBox(QStringLiteral("読み込めません"));
        setMsgBoxHandler({});
        EXPECT_EQ(hourglasses(), 2);
    }
    EXPECT_EQ(duringRealBox, 0);
    EXPECT_EQ(duringAnswered, 0);
    EXPECT_EQ(hourglasses(), 0);
}

TEST(MsgBoxTest, QtsOwnJapaneseTextsLoad) {
    ASSERT_TRUE(loadJapaneseTranslations()) << "qtbase_ja.qm (qt6-translations-l10n) must be installed";
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

}  // namespace

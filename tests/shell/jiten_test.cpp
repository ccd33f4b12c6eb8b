// The older own-shop window rewrites the header row whole.
#include "platform/formregistry.h"
#include "shell/jiten.h"
#include "support/programfolder_fixture.h"
#include "support/typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tavro;

TEST(JitenWindow, StoresOneRowAndShowsItAgain) {
    test::ProgramFolder pf;
    ASSERT_TRUE(pf.ok());
    pf.db().execute(QStringLiteral("INSERT INTO 自店マスター (自店名) VALUES ('旧店名')"));
    {
        Jiten& w = form<Jiten>();
        w.show();
        QApplication::setActiveWindow(&w);
        w.txt自店名->setFocus();
        EXPECT_EQ(w.txt自店名->text(), QStringLiteral("旧店名"));
        w.txt自店名->clear();
        test::typeText(w.txt自店名, QStringLiteral("新店名"));
        QTest::keyClick(w.txt自店名, Qt::Key_Return);  // leaves the box: holder takes the name
        EXPECT_TRUE(w.txt代表者名->hasFocus());
        EXPECT_EQ(w.txt口座名義->text(), QStringLiteral("新店名"));
        w.cmb陸運支局->setCurrentIndex(56);
        QTest::mouseClick(w.cmd登録, Qt::LeftButton);
        unloadAllForms();
    }
    EXPECT_EQ(pf.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 自店マスター")).toInt(), 1);
    EXPECT_EQ(pf.db().scalar(QStringLiteral("SELECT 自店名 FROM 自店マスター")).toString(), QStringLiteral("新店名"));
    Jiten& again = form<Jiten>();
    again.show();
    EXPECT_EQ(again.cmb陸運支局->currentText(), QStringLiteral("なにわ"));
    unloadAllForms();
    EXPECT_TRUE(pf.msgBoxes().isEmpty());
}

// The older window keeps the shop's postal code in the same form: seven digits typed without the
// hyphen are shown and stored with it.
TEST(JitenWindow, APostalCodeTypedWithoutHyphenIsStoredWithIt) {
    test::ProgramFolder pf;
    ASSERT_TRUE(pf.ok());
    {
        Jiten& w = form<Jiten>();
        w.show();
        QApplication::setActiveWindow(&w);
        w.txt郵便番号->setFocus();
        test::typeText(w.txt郵便番号, QStringLiteral("1500001"));
        QTest::keyClick(w.txt郵便番号, Qt::Key_Return);
        EXPECT_EQ(w.txt郵便番号->text(), QStringLiteral("150-0001"));
        QTest::mouseClick(w.cmd登録, Qt::LeftButton);
        unloadAllForms();
    }
    EXPECT_EQ(pf.db().scalar(QStringLiteral("SELECT 郵便番号 FROM 自店マスター")).toString(), QStringLiteral("150-0001"));
    EXPECT_TRUE(pf.msgBoxes().isEmpty());
}

#include "editor_support.h"

#include "common/frmyubin.h"
#include "customers/frmkokyakuedit.h"
#include "platform/appfolder.h"
#include "support/typing.h"

#include <QFileInfo>
#include <QImage>
#include <QTreeWidget>

namespace {

using editor_test::whenModal;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

class PartnerEditor : public editor_test::EditorTest {
protected:
    void addCustomer(int code, const QVariant& name, const char* kana) {
        folder->db().execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名) VALUES (?, ?, ?)"),
                             {code, name, u(kana)});
    }
    frm顧客編集* open() {
        auto* w = &tavro::form<frm顧客編集>();
        w->show();
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        return w;
    }
    int count(const char* sql) { return folder->db().scalar(u(sql)).toInt(); }
    QTreeWidgetItem* root(frm顧客編集* w) { return w->tvTreeView->topLevelItem(0); }
    void click(frm顧客編集* w, QTreeWidgetItem* node) {
        QTest::mouseClick(w->tvTreeView->viewport(), Qt::LeftButton, {}, w->tvTreeView->visualItemRect(node).center());
    }
    QStringList card(frm顧客編集* w) {
        QStringList texts{w->companyReading(), w->companyName()};
        for (int i = 0; i < 10; ++i) texts << w->Text2[i]->text();
        return texts;
    }
};

TEST_F(PartnerEditor, TreeListsCustomersByReadingThenNameWithNumberedKeys) {
    ASSERT_TRUE(open()->FuriGana1);
    EXPECT_EQ(root(&tavro::form<frm顧客編集>())->childCount(), 0);  // an empty table: the root alone
    EXPECT_EQ(root(&tavro::form<frm顧客編集>())->text(0), u("登録済み顧客名一覧"));
    tavro::form<frm顧客編集>().close();
    QCoreApplication::processEvents();

    addCustomer(125, u("山田"), "ﾔﾏﾀﾞ");
    addCustomer(3, u("加藤"), "ｶﾄｳ");
    addCustomer(40, QVariant(), "ﾑﾒｲ");
    addCustomer(7, u("秋山"), "ｶﾄｳ");  // same reading: by name (加 before 秋 in code order)
    frm顧客編集* w = open();
    QTreeWidgetItem* r = root(w);
    EXPECT_EQ(r->data(0, frm顧客編集::KeyRole).toString(), u("Root"));
    EXPECT_TRUE(r->isExpanded());
    QStringList keys, texts;
    for (int i = 0; i < r->childCount(); ++i) {
        keys << r->child(i)->data(0, frm顧客編集::KeyRole).toString();
        texts << r->child(i)->text(0);
    }
    EXPECT_EQ(keys, (QStringList{u("M3_1"), u("M7_2"), u("M40_3"), u("M125_4")}));
    EXPECT_EQ(texts, (QStringList{u("加藤"), u("秋山"), u(""), u("山田")}));
    for (const char* file : {"leaf.bmp", "open.bmp", "closed.bmp"})
        EXPECT_EQ(QImage(folder->file(u("DATA/") + u(file))).size(), QSize(16, 16)) << file;
    EXPECT_FALSE(r->icon(0).isNull());
    EXPECT_FALSE(r->child(0)->icon(0).isNull());
}

TEST_F(PartnerEditor, CardIsLoadedStoredPerCustomerAndReopened) {
    addCustomer(3, u("加藤"), "ｶﾄｳ");
    addCustomer(8, u("佐藤"), "ｻﾄｳ");
    folder->db().execute(u("INSERT INTO D_取引先 (ID, ふりがな, 社名, 代表名, 〒, HttP) VALUES (8, ' ｻﾄｳｼｮｳｼﾞ ', '佐藤商事', "
                           "NULL, '100-0001', 'http://example.jp ')"));
    frm顧客編集* w = open();

    // Nothing clicked yet: nothing stored.
    tavro::test::typeText(w->FuriGana1->findChild<QLineEdit*>(u("Text1")), u("先走り"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(folder->prompts(), QStringList{u("顧客が選択されていません！")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_取引先"), 1);
    folder->clearMsgBoxes();

    // A customer clicked over the card typed: asked first, No the default; Yes shows its card.
    folder->answer(tavro::vbNo);
    click(w, root(w)->child(1));  // 佐藤, code 8
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_EQ(folder->prompts()[0], u("取引先カードに登録していない入力があります。\r\n入力を破棄して、「佐藤」のカードを表示しますか？"));
    EXPECT_EQ(folder->msgBoxes()[0].buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2);
    EXPECT_EQ(w->companyName(), u("先走り"));
    EXPECT_EQ(w->selectedCode(), 0);
    folder->answer(tavro::vbYes);
    click(w, root(w)->child(1));
    folder->clearMsgBoxes();
    EXPECT_EQ(w->selectedCode(), 8);
    EXPECT_EQ(w->lblTitle0->text(), u("佐藤"));
    EXPECT_EQ(w->Text1->text(), u("佐藤"));
    EXPECT_EQ(card(w), (QStringList{u("ｻﾄｳｼｮｳｼﾞ"), u("佐藤商事"), "", "", "", u("100-0001"), "", "", "", "", "",
                                    u("http://example.jp")}));

    // The root shows its text and leaves the card.
    click(w, root(w));
    EXPECT_EQ(w->Text1->text(), u("登録済み顧客名一覧"));
    EXPECT_EQ(w->companyName(), u("佐藤商事"));

    // A customer without a card: empty; both names empty refuses.
    click(w, root(w)->child(0));  // 加藤, code 3
    EXPECT_EQ(card(w), QStringList(12));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(folder->prompts(), QStringList{u("社名又は代表者の入力が必要です！")});
    folder->clearMsgBoxes();

    // Only the representative, typed as a user with Enter between boxes: from Text1 through the
    // company's name and reading to the representative.
    w->Text1->setFocus();
    QTest::keyClick(w->Text1, Qt::Key_Return);
    for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(w->Text2[0]->hasFocus());
    tavro::test::typeText(w->Text2[0], u("加藤一郎"));
    QTest::keyClick(w->Text2[0], Qt::Key_Return);
    tavro::test::typeText(w->Text2[1], u("鈴木"));
    for (int i = 1; i <= 9; ++i) QTest::keyClick(w->Text2[i], Qt::Key_Return);
    EXPECT_TRUE(w->Text2[9]->hasFocus());  // the chain ends at Http
    w->Text2[10]->setText(u("20"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(folder->prompts(), QStringList{u("取引先データへの更新が終わりました。")});
    EXPECT_EQ(card(w), QStringList(12));  // cleared after storing
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_取引先 WHERE ID = 3"), 1);
    EXPECT_EQ(folder->db().scalar(u("SELECT 担当者名 FROM D_取引先 WHERE ID = 3")).toString(), u("鈴木"));
    folder->clearMsgBoxes();

    // 新規カード empties the card and lets go of its customer: a new company typed then is
    // stored over no one's card (佐藤's stays), and the user is told to pick a customer.
    click(w, root(w)->child(1));  // 佐藤 and 佐藤商事
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    EXPECT_EQ(card(w), QStringList(12));
    w->setCompany(u("新しい商会"), u("ｱﾀﾗｼｲｼｮｳｶｲ"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(folder->prompts(), QStringList{u("顧客が選択されていません！")});
    EXPECT_EQ(folder->db().scalar(u("SELECT 社名 FROM D_取引先 WHERE ID = 8")).toString(), u("佐藤商事"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_取引先"), 2);
    EXPECT_EQ(w->companyName(), u("新しい商会"));  // the typed card stays on screen

    // Reopened: the stored card comes back for its customer.
    w->close();
    QCoreApplication::processEvents();
    w = open();
    click(w, root(w)->child(0));
    EXPECT_EQ(w->Text2[0]->text(), u("加藤一郎"));
    EXPECT_EQ(w->Text2[1]->text(), u("鈴木"));
    EXPECT_EQ(w->pf_Get取引先ID(u("佐藤商事"), QString()), 8);
    EXPECT_EQ(w->pf_Get取引先ID(QString(), u("加藤一郎")), 3);
    EXPECT_EQ(w->pf_Get取引先ID(u("O'Brien"), u("加藤一郎")), 0);
    EXPECT_EQ(w->pf_Get取引先ID(QString(), QString()), 3);  // the first row (stored by ID)

    // A failed store reports, says nothing of success and keeps the card.
    folder->clearMsgBoxes();
    w->Text2[2]->setText(u("090-1111-2222"));
    folder->db().execute(u("DROP TABLE D_取引先"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].startsWith(u("pf_取引先Add_Err")));
    EXPECT_EQ(w->Text2[2]->text(), u("090-1111-2222"));
    EXPECT_EQ(w->Text2[0]->text(), u("加藤一郎"));
}

TEST_F(PartnerEditor, PostalLookupFillsCodeWithHyphenAndAddress) {
    frm顧客編集* w = open();
    whenModal<frmYUBIN>([](frmYUBIN* d) {
        d->Text2->setText(u("1234567"));
        d->Text5->setText(u("東京都千代田区千代田"));
        QTest::mouseClick(d->Command2, Qt::LeftButton);
    });
    QTest::mouseClick(w->SSCommand1_1, Qt::LeftButton);
    EXPECT_EQ(w->Text2[3]->text(), u("123-4567"));
    EXPECT_EQ(w->Text2[4]->text(), u("東京都千代田区千代田"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->focusWidget(), w->Text2[3]);

    // Closed with its close box, the lookup chose nothing: the card keeps what it holds.
    whenModal<frmYUBIN>([](frmYUBIN* d) { d->reject(); });
    QTest::mouseClick(w->SSCommand1_1, Qt::LeftButton);
    EXPECT_EQ(w->Text2[3]->text(), u("123-4567"));
    EXPECT_EQ(w->Text2[4]->text(), u("東京都千代田区千代田"));

    // Enter in a box past the end of the Enter chain presses no button.
    const auto opened = whenModal<frmYUBIN>([](frmYUBIN* d) { d->reject(); });
    for (QLineEdit* box : {w->Text2[9], w->Text2[10], w->Text2[11]}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    }
    QTest::qWait(30);
    EXPECT_EQ(*opened, 0);
}

}  // namespace

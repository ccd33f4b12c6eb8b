// The postcard and label printers hold what the clerk makes in them until it is printed: the
// honorific typed over with the input method, a row taken out of the list, a choice in a list.
// Every way out of them (戻る, Esc, the close box) asks first over it, No the default, Enter
// keeping the window as it is; Yes closes it, and the next opening shows the hand-off afresh.
// A customer another window deletes while the postcard window is open is left out of its cards,
// said in the window; the others print.
#include "customers/handoff.h"
#include "mail/addresslist.h"
#include "mail/fhagaki.h"
#include "mail/frmprnhagaki.h"
#include "mail/frmprnset.h"
#include "mail/frmsyakengaitou.h"
#include "mail/ftack.h"
#include "documents/layouteditor.h"
#include "documents/layoutwindows.h"
#include "shell/frmmdi.h"
#include "consoles/frmseibikokyaku.h"
#include "support/otherprogram.h"
#include "support/stubwindows.h"
#include "support/gridclick.h"
#include "platform/grid.h"
#include "print/printer.h"
#include "program_start.h"
#include "support/gridcolumns.h"
#include "support/imereplay.h"
#include "support/listclick.h"
#include "support/pdfpages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
using e2e_test::settle;

class AddressPrinters : public e2e_test::ProgramStarted {
protected:
    void fill() override {
        ASSERT_NO_FATAL_FAILURE(e2e_test::fillSmallShop(folder->db()));
        // Customer 2 with a car due in the same month as customer 1's car 5.
        folder->db().execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, 郵便番号, 住所1) VALUES (2, ?, '530-0001', ?)"),
                             {u("佐藤花子"), u("大阪府大阪市北区梅田")});
        folder->db().execute(u("INSERT INTO 車両マスター (ID, 顧客コード, 登録番号, 車検満了日, 車名) VALUES (6, 2, ?, 20260420, ?)"),
                             {u("なにわ300い5678"), u("フィット")});
    }
    void seed() override { tavro::printer().usePdf(pdf()); }

public:
    QString pdf() const { return folder->file(u("cards.pdf")); }
    QString databaseFile() const { return folder->file(u("Tavro.mdb")); }
    QWidget* workingScreen(const char* name) { return screen(name); }

    // The window of that name the clerk sees now.
    static QWidget* shownWindow(const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) return w;
        return nullptr;
    }
    // The inspection due list over April, searched, and one of its hand-off commands pressed: the
    // window it opens.
    QWidget* fromTheDueList(QPushButton* frm車検該当一覧::*command, const char* opens) {
        auto* due = dynamic_cast<frm車検該当一覧*>(openRegistered(u("frm車検該当一覧")));
        if (!due) return nullptr;
        due->ImFDay->setValue(20260401);
        due->ImTDay->setValue(20260430);
        due->Command5->click();
        settle();
        (due->*command)->click();
        settle();
        QWidget* w = shownWindow(u(opens));
        if (w) QApplication::setActiveWindow(w);
        return w;
    }
    // A quick window on the customer the console's 葉書印刷 hands over.
    QWidget* handedOneCustomer(const char* name) {
        EXPECT_EQ(tavro::handoff::writeTempDat({{u("105-0011"), u("東京都港区"), {}, {}, u("山田太郎"), 1}}), 1);
        return openRegistered(u(name));
    }
};

// What the clerk makes in a printer window before printing, as the clerk makes it.
struct Work {
    const char* window;
    const char* what;
    std::function<QWidget*(AddressPrinters&)> open;
    std::function<void(QWidget*)> make;
    std::function<bool(QWidget*)> holds;
};

// The 敬称 of 印刷内容編集 typed over with the input method: 御中 over 様.
void honorificTypedOver(QWidget* w) {
    auto& card = dynamic_cast<FHAGAKI&>(*w);
    card.SSTab1->setCurrentIndex(1);
    settle();
    tavro::test::clickThroughWindow(card.Text1[5]);
    QTest::keyClick(card.Text1[5], Qt::Key_A, Qt::ControlModifier);
    tavro::test::replay(card.Text1[5], u("onchuu.jsonl"));
    settle();
}

const Work kWork[] = {
    {"FHAGAKI", "the 敬称 typed over with the input method",
     [](AddressPrinters& t) { return t.fromTheDueList(&frm車検該当一覧::Command3, "FHAGAKI"); }, honorificTypedOver,
     [](QWidget* w) { return dynamic_cast<FHAGAKI&>(*w).Text1[5]->text() == u("御中"); }},
    {"FTACK", "a row taken out of the list",
     [](AddressPrinters& t) { return t.fromTheDueList(&frm車検該当一覧::Command4, "FTACK"); },
     [](QWidget* w) {
         tavro::test::clickCell(dynamic_cast<FTACK&>(*w).FGrid, 2, tavro::mail::kColPrint);
         settle();
     },
     [](QWidget* w) { return dynamic_cast<FTACK&>(*w).FGrid->cellChecked(2, tavro::mail::kColPrint) == tavro::Grid::Unchecked; }},
    {"frmPrnHAGAKI", "its 敬称 chosen", [](AddressPrinters& t) { return t.handedOneCustomer("frmPrnHAGAKI"); },
     [](QWidget* w) {
         tavro::test::pickFromList(dynamic_cast<frmPrnHAGAKI&>(*w).cmbKei, u("御中"));
         settle();
     },
     [](QWidget* w) { return dynamic_cast<frmPrnHAGAKI&>(*w).honorific() == u("御中"); }},
    {"frmPrnSet", "its paper chosen", [](AddressPrinters& t) { return t.handedOneCustomer("frmPrnSet"); },
     [](QWidget* w) {
         tavro::test::pickFromList(dynamic_cast<frmPrnSet&>(*w).cmbPaper, u("A4 ２４面"));
         settle();
     },
     [](QWidget* w) { return dynamic_cast<frmPrnSet&>(*w).sheetKind() == 2; }},
};

// The ways out of a printer window.
struct Way {
    const char* name;
    std::function<void(QWidget*)> take;
};
const Way kWays[] = {
    {"戻る", [](QWidget* w) {
         for (QPushButton* b : w->findChildren<QPushButton*>())
             if (b->text() == u("戻る") && b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
     }},
    {"Esc", [](QWidget* w) {
         QWidget* at = QApplication::focusWidget();
         QTest::keyClick(at && at->window() == w ? at : w, Qt::Key_Escape);
     }},
    {"the close box", [](QWidget* w) { w->close(); }},
};

}  // namespace

TEST_F(AddressPrinters, EveryWayOutOverTheClerksWorkAsksFirstAndEnterKeepsIt) {
    // Each way over the work, answered by Enter: asked once, No the default, the window open with
    // the work; then answered Yes: closed, and opened again without it.
    auto overTheWork = [this](const Work& work, const Way& way) {
        QPointer<QWidget> w = work.open(*this);
        ASSERT_TRUE(w) << "the window did not open";
        work.make(w);
        ASSERT_TRUE(work.holds(w)) << "the work did not take";
        folder->clearMsgBoxes();
        for (int i = 0; i < 5; ++i) folder->answer(tavro::test::ProgramFolder::kEnter);
        way.take(w);
        settle();
        folder->clearAnswers();
        ASSERT_EQ(folder->msgBoxes().size(), 1) << "asked: " << folder->prompts().join(u'|').toStdString()
                                                << (w && w->isVisible() ? "" : " (closed)");
        const tavro::MsgBoxCall asked = folder->msgBoxes().first();
        EXPECT_TRUE(asked.prompt.contains(u("入力を破棄して、閉じますか？"))) << asked.prompt.toStdString();
        EXPECT_EQ(tavro::enterAnswer(asked.buttons), tavro::vbNo) << asked.prompt.toStdString();
        ASSERT_TRUE(w && w->isVisible()) << "closed over the clerk's work";
        EXPECT_TRUE(work.holds(w));
        folder->clearMsgBoxes();
        folder->answers({tavro::vbYes});
        way.take(w);
        settle();
        folder->clearAnswers();
        EXPECT_FALSE(w && w->isVisible());
        closeWindows();
        w = work.open(*this);
        ASSERT_TRUE(w);
        EXPECT_FALSE(work.holds(w)) << "the work came back";
    };
    // Over nothing made, a way out asks nothing.
    auto overNothing = [this](const Work& work, const Way& way) {
        QPointer<QWidget> w = work.open(*this);
        ASSERT_TRUE(w) << "the window did not open";
        folder->clearMsgBoxes();
        way.take(w);
        settle();
        EXPECT_TRUE(folder->msgBoxes().isEmpty()) << folder->prompts().join(u'|').toStdString();
        EXPECT_FALSE(w && w->isVisible());
    };
    for (const Work& work : kWork)
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(work.window) + ": " + work.what + ", then " + way.name);
            overTheWork(work, way);
            closeWindows();
            overNothing(work, way);
            closeWindows();
        }
}

// The due list's ハガキ印刷, ﾀｯｸｼｰﾙ印刷 and ﾊｶﾞｷ裏面 open their windows beside it. What the clerk
// made there (the 敬称 typed over, a row taken out, an item edited and not saved) is not the list's
// to give up: the list's 終了, its close box or Esc, each answered by Enter, leave the window open
// with the work (the list too), and so does the toolbar's 終, whichever window it finds first.
TEST_F(AddressPrinters, ClosingTheDueListOrTheProgramNeverTakesThePrinterWindowsWorkWithIt) {
    struct Printer {
        const char* window;
        QPushButton* frm車検該当一覧::*command;
        std::function<void(QWidget*)> make;
        std::function<bool(QWidget*)> holds;
    };
    auto backItem = [](QWidget* w) { return dynamic_cast<frmPrnHAGAKI裏&>(*w).editor->vsFGrid; };
    const Printer printers[] = {
        {"FHAGAKI", &frm車検該当一覧::Command3, honorificTypedOver,
         [](QWidget* w) { return dynamic_cast<FHAGAKI&>(*w).Text1[5]->text() == u("御中"); }},
        {"FTACK", &frm車検該当一覧::Command4,
         [](QWidget* w) {
             tavro::test::clickCell(dynamic_cast<FTACK&>(*w).FGrid, 2, tavro::mail::kColPrint);
             settle();
         },
         [](QWidget* w) { return dynamic_cast<FTACK&>(*w).FGrid->cellChecked(2, tavro::mail::kColPrint) == tavro::Grid::Unchecked; }},
        {"frmPrnHAGAKI裏", &frm車検該当一覧::Command6,
         [backItem](QWidget* w) {
             dynamic_cast<frmPrnHAGAKI裏&>(*w).editor->Command7->click();  // 書式設定: the items
             settle();
             tavro::test::typeCell(backItem(w), 1, 5, u("試しの文字"));
             settle();
         },
         [backItem](QWidget* w) { return backItem(w)->textMatrix(1, 5) == u("試しの文字"); }},
    };
    struct Way {
        const char* name;
        std::function<void(QWidget* list)> take;
    };
    const Way ways[] = {
        {"the list's 終了", [](QWidget* list) { QTest::mouseClick(dynamic_cast<frm車検該当一覧&>(*list).Command2, Qt::LeftButton); }},
        {"the list's close box", [](QWidget* list) { list->close(); }},
        {"Esc in the list",
         [](QWidget* list) {
             QApplication::setActiveWindow(list);
             QTest::keyClick(dynamic_cast<frm車検該当一覧&>(*list).FGrid, Qt::Key_Escape);
         }},
        {"the toolbar's 終", [this](QWidget*) { frame->TlbMain_ButtonClick(u("bEND")); }},
    };
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->endProcess = [] {};
    for (const Printer& printer : printers)
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(printer.window) + ", then " + way.name);
            QPointer<QWidget> w = fromTheDueList(printer.command, printer.window);
            ASSERT_TRUE(w) << "the window did not open";
            QPointer<QWidget> list = shownWindow(u("frm車検該当一覧"));
            ASSERT_TRUE(list);
            printer.make(w);
            ASSERT_TRUE(printer.holds(w)) << "the work did not take";
            folder->clearMsgBoxes();
            for (int i = 0; i < 5; ++i) folder->answer(tavro::test::ProgramFolder::kEnter);
            way.take(list);
            settle();
            folder->clearAnswers();
            EXPECT_FALSE(folder->msgBoxes().isEmpty()) << "nothing asked";
            for (const tavro::MsgBoxCall& c : folder->msgBoxes())
                EXPECT_NE(tavro::enterAnswer(c.buttons), tavro::vbYes) << c.prompt.toStdString();
            ASSERT_TRUE(w && w->isVisible()) << "the window went with the list; said: " << folder->prompts().join(u'|').toStdString();
            EXPECT_TRUE(printer.holds(w)) << "the work is gone";
            EXPECT_TRUE(list && list->isVisible()) << "the list closed over the work of the window it opened";
            EXPECT_TRUE(frame->isVisible());
            frame->show();
            closeWindows();
        }
}

// The postcard and label windows print their addressees as the customers store them at the print.
// Each window as the clerk opens it (the postcard and label windows from the due list over April:
// customer 1's car 5 and customer 2's car 6; the quick card from the console's 葉書印刷 on customer
// 1), then customer 1 changed elsewhere, and 印刷実行: a new postal code and address or a new
// name stored by another window print as stored, said in the window; car 5 gone to customer 2 and
// customer 1 deleted by another program (a write this program never hears of) leave customer 1's
// card out. Customer 2 prints as she is.
TEST_F(AddressPrinters, TheCardsAndLabelsPrintTheirAddresseesAsStoredAtThePrint) {
    ASSERT_TRUE(tavro::test::havePoppler()) << "poppler-utils missing: scripts/setup-deps installs it";
    struct Window {
        const char* name;
        std::function<QWidget*(AddressPrinters&)> open;
        bool withCars;  // handed from a list of cars
    };
    const Window windows[] = {
        {"FHAGAKI", [](AddressPrinters& t) { return t.fromTheDueList(&frm車検該当一覧::Command3, "FHAGAKI"); }, true},
        {"FTACK", [](AddressPrinters& t) { return t.fromTheDueList(&frm車検該当一覧::Command4, "FTACK"); }, true},
        {"frmPrnHAGAKI",
         [](AddressPrinters& t) -> QWidget* {
             auto* console = dynamic_cast<frm整備顧客*>(t.workingScreen("frm整備顧客"));
             if (!console) return nullptr;
             tavro::test::registerStub(u("KokyakuWindow"), [](QWidget*) { g_PickCode = 1; });
             console->Command2->click();  // 顧客参照
             settle();
             console->CommandButton4->click();  // 葉書印刷
             settle();
             return shownWindow(u("frmPrnHAGAKI"));
         },
         false},
    };
    struct Change {
        const char* what;
        std::function<void(AddressPrinters&)> make;
        QStringList printed, notPrinted;  // texts of customer 1's card
        const char* said;
        bool needsCar = false;
    };
    const Change changes[] = {
        {"customer 1's 〒 and 住所1 stored elsewhere",
         [](AddressPrinters&) {
             g_DB->execute(u("UPDATE 顧客マスター SET 郵便番号 = '160-0023', 住所1 = ? WHERE 顧客コード = 1"), {u("東京都新宿区西新宿")});
         },
         {u("宿")}, {u("港")}, "登録どおり"},
        {"customer 1's name stored elsewhere",
         [](AddressPrinters&) { g_DB->execute(u("UPDATE 顧客マスター SET 顧客名 = ? WHERE 顧客コード = 1"), {u("山田一郎")}); },
         {u("一"), u("港")}, {u("太")}, "登録どおり"},
        {"car 5 moved to customer 2",
         [](AddressPrinters&) { g_DB->execute(u("UPDATE 車両マスター SET 顧客コード = 2 WHERE ID = 5")); },
         {}, {u("港"), u("太")}, "佐藤花子 の車両になりました", true},
        {"customer 1 deleted by another program",
         [](AddressPrinters& t) {
             tavro::test::writeAsAnotherProgram(t.databaseFile(), u("DELETE FROM 顧客マスター WHERE 顧客コード = 1"));
         },
         {}, {u("港"), u("太")}, "削除された顧客 山田太郎"},
    };
    for (const Window& window : windows)
        for (const Change& change : changes) {
            if (change.needsCar && !window.withCars) continue;
            SCOPED_TRACE(std::string(window.name) + ", " + change.what);
            QPointer<QWidget> w = window.open(*this);
            ASSERT_TRUE(w) << "the window did not open";
            change.make(*this);
            settle();
            QFile::remove(pdf());
            if (auto* combo = w->findChild<QComboBox*>(u("TextPRNNM"))) combo->setEditText(u("PDF"));
            folder->clearMsgBoxes();
            folder->answers({tavro::vbOK, tavro::vbOK});
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == u("印刷実行") && b->isVisible()) b->click();
            settle();
            folder->clearAnswers();
            const auto pages = QFile::exists(pdf()) ? tavro::test::pdfPages(pdf()) : decltype(tavro::test::pdfPages(pdf())){};
            if (!window.withCars && change.printed.isEmpty()) {
                // Its one addressee left out: nothing printed, and said why.
                EXPECT_TRUE(pages.empty());
                EXPECT_TRUE(folder->prompts().join(u'|').contains(u("印刷する宛先がありません"))) << folder->prompts().join(u'|').toStdString();
            } else {
                ASSERT_FALSE(pages.empty()) << "nothing printed; said: " << folder->prompts().join(u'|').toStdString();
            }
            QString text;
            for (const auto& page : pages)
                for (const tavro::test::Word& word : page) text += word.text;
            for (const QString& t : change.printed) EXPECT_TRUE(text.contains(t)) << t.toStdString() << " not printed: " << text.toStdString();
            for (const QString& t : change.notPrinted) EXPECT_FALSE(text.contains(t)) << t.toStdString() << " printed: " << text.toStdString();
            if (window.withCars) EXPECT_TRUE(text.contains(u("梅"))) << "customer 2's card is gone: " << text.toStdString();
            QString said;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->isVisible()) said += l->text();
            EXPECT_TRUE(said.contains(u(change.said))) << said.toStdString();
            closeWindows();
            // The shop as it was.
            g_DB->execute(u("DELETE FROM 顧客マスター WHERE 顧客コード = 1"));
            g_DB->execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1) VALUES (1, ?, ?, '105-0011', ?)"),
                          {u("山田太郎"), u("ﾔﾏﾀﾞﾀﾛｳ"), u("東京都港区")});
            g_DB->execute(u("UPDATE 車両マスター SET 顧客コード = 1 WHERE ID = 5"));
            settle();
        }
}

// The due list hands both customers' cards to the postcard window; customer 2 is deleted elsewhere
// (with the car) while it is open: the window keeps the two addressees it took, says customer 2
// is left out, and prints customer 1's card alone.
TEST_F(AddressPrinters, ACustomerDeletedWhileThePostcardWindowIsOpenIsLeftOutOfTheCards) {
    ASSERT_TRUE(tavro::test::havePoppler()) << "poppler-utils missing: scripts/setup-deps installs it";
    auto* card = dynamic_cast<FHAGAKI*>(fromTheDueList(&frm車検該当一覧::Command3, "FHAGAKI"));
    ASSERT_TRUE(card);
    ASSERT_EQ(card->FGrid->rows() - 1, 2);

    g_DB->execute(u("DELETE FROM 顧客マスター WHERE 顧客コード = 2"));
    g_DB->execute(u("DELETE FROM 車両マスター WHERE 顧客コード = 2"));
    settle();

    EXPECT_EQ(card->FGrid->rows() - 1, 2);
    EXPECT_TRUE(card->lblTaken->text().contains(u("削除された顧客 佐藤花子 の宛先は印刷しません。")))
        << card->lblTaken->text().toStdString();
    card->TextPRNNM->setEditText(u("PDF"));
    folder->answers({tavro::vbOK});
    card->Command2->click();
    settle();
    folder->clearAnswers();
    const auto pages = tavro::test::pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1u) << "one card for customer 1";
    QString text;
    for (const tavro::test::Word& word : pages.front()) text += word.text;
    EXPECT_TRUE(text.contains(u("太"))) << text.toStdString();
    for (const char* of2 : {"藤", "花", "梅"}) EXPECT_FALSE(text.contains(u(of2))) << text.toStdString();
}

// A shop's first day, end to end, driven through the windows as the clerk uses them: the shop's
// own details, a new customer, the customer's car, an estimate turned into an invoice, a part
// payment, the inspection-due list with its postcard and label sheet, and the program started
// again on the same folder. Every printed page is read back from its PDF.
#include "program_start.h"
#include "common/entrywidgets.h"
#include "common/postal_folder.h"
#include "consoles/frmnumber.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/syaryowindows.h"
#include "customers/frmjin001.h"
#include "customers/list_helpers.h"
#include "customers/frmkokyaku.h"
#include "customers/kokyaku.h"
#include "customers/kokyakuwindow.h"
#include "mail/fhagaki.h"
#include "mail/frmsyakengaitou.h"
#include "mail/ftack.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "print/printer.h"
#include "programhooks.h"
#include "reports/reportoutput.h"
#include "shell/frmmdi.h"
#include "shell/frmuser.h"
#include "shell/globals.h"
#include "shell/moduletavro2.h"
#include "shell/windowregistry.h"
#include "slips/frmseibidenpyou.h"
#include "slips/grid_support.h"
#include "slips/injiwindow.h"
#include "slips/ledgerwindows.h"
#include "slips/nyukin.h"
#include "slips/slipgrid.h"
#include "slips/sliplists.h"
#include "support/imereplay.h"
#include "support/listclick.h"
#include "support/modals.h"
#include "support/pdfpages.h"
#include "support/programfolder_fixture.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <type_traits>

namespace {

using customers_test::clickCell;
using slips_test::chooseTaxKind;
using slips_test::typeCell;
using tavro::test::inModal;
using tavro::test::Page;
namespace lc = tavro::slips::linecol;

QString u(const char* s) { return QString::fromUtf8(s); }

// What the shop charges on the day, at one tax rate.
struct Figures {
    int rate;
    qint64 labour, parts, tax, total, paid, balance;
};
constexpr qint64 kStatutory = 17650 + 24600;  // premium and tonnage tax of the car
const Figures kAt10{10, 19000, 4000, 1800, 19000 + 4000 + 1800 + kStatutory, 30000,
                    19000 + 4000 + 1800 + kStatutory - 30000};
const Figures kAt8{8, 19000, 4074, 1446, 19000 + 4074 + 1446 + kStatutory, 30000,
                   19000 + 4074 + 1446 + kStatutory - 30000};

QString yen(qint64 v) { return QLocale(QLocale::English).toString(v); }

// Every word of every page of a PDF, in reading order.
QStringList pdfWords(const QString& pdf) {
    QStringList words;
    for (const Page& page : tavro::test::pdfPages(pdf))
        for (const auto& w : page) words << w.text;
    return words;
}

class ShopDay : public ::testing::Test {
protected:
    void SetUp() override {
        tavro::test::ProgramFolder::Options o;
        o.copyBinaries = true;  // the program, its libraries and the component libraries, registered
        folder = std::make_unique<tavro::test::ProgramFolder>(o);
        ASSERT_TRUE(folder->ok()) << folder->setupMessages().join(u'\n').toStdString();
        QStringList messages;
        ASSERT_TRUE(tavro::test::runPostalSetup(folder->db(), tavro::test::postalFixture("KEN_ALL.CSV"), &messages))
            << messages.join(u'\n').toStdString();
        ASSERT_TRUE(tavro::test::havePoppler()) << "poppler-utils missing: scripts/setup-deps installs it";
        folder->closeDb();
        tavro::printer().usePdf(pdf("unused"));
    }
    void TearDown() override {
        closeProgram();
        if (const QString keep = qEnvironmentVariable("TAVRO_KEEP_PRINT_OUTPUT"); !keep.isEmpty())
            for (const char* name : {"estimate", "invoice", "statement", "postcard", "labels", "invoice-again"})
                QFile::copy(pdf(QString::fromLatin1(name)), keep + u'/' + QString::fromLatin1(name) + QStringLiteral(".pdf"));
        tavro::printer().KillDoc();
        folder.reset();
    }

    QString pdf(const QString& name) const { return folder->file(name + QStringLiteral(".pdf")); }

    // ---- the program ----

    void startProgram() {
        ASSERT_NO_FATAL_FAILURE(e2e_test::startTheProgram(*folder, frame));
        frame->resize(1400, 900);
        QCoreApplication::processEvents();
    }
    // 終了 on the toolbar, answered Yes.
    void closeProgram() {
        if (!frame) return;
        folder->clearMsgBoxes();
        frame->TlbMain_ButtonClick(QStringLiteral("bEND"));
        EXPECT_EQ(folder->prompts(), QStringList{u("終了します。\r\nよろしいですか？")});
        delete frame.data();
        tavro::unloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        folder->clearMsgBoxes();
    }
    // A toolbar button; then what the main loop does once the click returns: a working screen
    // the button left is deleted.
    void toolbar(const char* key) {
        frame->TlbMain_ButtonClick(QString::fromLatin1(key));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmJin001* customerList() {
        toolbar("bSETAIITIRAN");
        return &tavro::form<frmJin001>();
    }

    // ---- the clerk's hands ----

    static void focusInto(QWidget* w) {
        QApplication::setActiveWindow(w->window());
        w->setFocus(Qt::MouseFocusReason);
    }
    static void type(QWidget* box, const QString& text) {
        focusInto(box);
        if (auto* e = qobject_cast<QLineEdit*>(box)) e->selectAll();
        tavro::test::typeText(box, text);
    }
    static void enter(QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }
    static void choose(QComboBox* box, const char* text) {
        focusInto(box);
        const int i = box->findText(u(text));
        ASSERT_GE(i, 0) << text;
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    // The grid's row whose column holds text (0 when none).
    static int rowWith(const tavro::Grid* grid, int col, const QString& text) {
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, col) == text) return r;
        return 0;
    }
    // Prints through a report preview's print button into a PDF of its own.
    void printPreviewTo(const QString& file, QPushButton* command) {
        tavro::printer().usePdf(file);
        inModal<tavro::reports::ReportPreview>([command] { command->click(); },
                                               [](tavro::reports::ReportPreview* p) { p->printButton()->click(); });
    }

    // ---- the day, step by step ----

    // The shop's own details and tax rate (自 on the toolbar: the window ﾕｰｻﾞｰ登録).
    void setUpTheShop(int taxRate) {
        inModal<frmUser>([this] { toolbar("bJISYA"); },
                         [taxRate](frmUser* w) {
                             EXPECT_EQ(w->windowTitle(), u("ﾕｰｻﾞｰ登録"));
                             type(w->JitenMei, u("ミルダ自動車"));
                             type(w->Daihyo, u("三留田一郎"));
                             type(w->Mail, u("150-0043"));
                             type(w->Add1, u("東京都渋谷区道玄坂"));
                             type(w->Add2, u("1-2-3"));
                             type(w->Tel, u("03-1111-2222"));
                             type(w->TextZei, QString::number(taxRate));
                             w->cmdOK->click();
                         });
        EXPECT_EQ(g_TaxRate, taxRate);
    }

    // Step 1: 顧客新規登録 in the customer list; the name through the input method (its reading
    // follows), the address from the postal code.
    void typeANewCustomer() {
        frmJin001* list = customerList();
        inModal<frm顧客のみ>([list] { list->Command5->click(); },
                             [this](frm顧客のみ* e) {
                                 auto* name = e->FuriGana1->findChild<QLineEdit*>(QStringLiteral("Text1"));
                                 focusInto(name);
                                 tavro::test::replay(name, QStringLiteral("yamada-tarou.jsonl"));
                                 EXPECT_EQ(e->readingText(), u("ﾔﾏﾀﾞﾀﾛｳ"));
                                 type(e->TEL1, u("03-3221-4567"));
                                 type(e->YUBIN1, u("102"));
                                 type(e->YUBIN2, u("0083"));
                                 enter(e->YUBIN2);
                                 EXPECT_EQ(e->Text4->text(), u("東京都千代田区麹町"));
                                 type(e->Text3, u("5-6"));
                                 folder->clearMsgBoxes();
                                 e->Command1->click();
                                 EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
                                 // The editor keeps the stored customer; 新ｶｰﾄﾞ starts the next one.
                                 EXPECT_EQ(e->nameText(), u("山田太郎"));
                                 e->CommandButton6->click();
                                 EXPECT_EQ(e->nameText(), QString());
                                 EXPECT_EQ(e->Text4->text(), QString());
                                 e->Command3->click();  // 戻る
                             });
        // The list shows the new customer at once.
        EXPECT_GT(rowWith(list->FGrid, 1, u("山田太郎")), 0);
        EXPECT_EQ(stored("SELECT 顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1, 住所2, 電話番号 FROM 顧客マスター"),
                  u("1|山田太郎|ﾔﾏﾀﾞﾀﾛｳ|102-0083|東京都千代田区麹町|5-6|03-3221-4567"));
    }

    // Step 2: the customer's car in the console: the customer picked, the plate, the
    // certificate items, the expiry in 令和, the statutory amounts looked up; F1 stores.
    void registerTheCar() {
        toolbar("bSETAI");
        frm整備顧客* console = &tavro::form<frm整備顧客>();
        inModal<KokyakuWindow>([console] { console->Command2->click(); }, [](KokyakuWindow* w) { w->pickRow(0); });
        EXPECT_EQ(console->customer->Text1->text(), u("山田太郎"));
        auto box = [console](const char* name) { return console->line(u(name)); };
        auto combo = [console](const char* name) { return qobject_cast<QComboBox*>(console->box(u(name))); };
        // The plate from the plate builder: office, class number and kana from its lists, the
        // serial on its keypad.
        inModal<frmNumber>([console] { console->SSCommand1[3]->click(); },
                           [](frmNumber* n) {
                               tavro::test::clickItem(n->List1, u("品川"));
                               tavro::test::clickItem(n->List3, u("500"));
                               tavro::test::clickItem(n->List2, u("あ"));
                               for (int digit : {1, 2, 3, 4}) n->comB[digit]->click();
                               EXPECT_EQ(n->Text5->text(), u("品川500あ 1234"));
                               n->Command2->click();  // 終了
                           });
        EXPECT_EQ(combo("Cmb_Rikuji")->currentText(), u("品川"));
        EXPECT_EQ(box("txtSuu")->text(), u("500"));
        EXPECT_EQ(box("txtMoji")->text(), u("あ"));
        EXPECT_EQ(box("txt登録番号")->text(), u("1234"));
        type(box("txt_車名(1)"), u("プリウス"));
        type(box("txt_型式(8)"), u("DAA-ZVW30"));
        type(box("txt_車体番号(5)"), u("ZVW30-1234567"));
        choose(combo("Cmb(0)"), "普通");
        choose(combo("Cmb(1)"), "乗用");
        choose(combo("Cmb(2)"), "自家用");
        type(box("txt_重量(21)"), u("1350"));
        type(box("Im車検満了日"), u("R8/6/15"));
        focusInto(box("Text6(0)"));
        EXPECT_EQ(box("Im車検満了日")->text(), u("令和 08年06月15日"));
        EXPECT_EQ(box("Text6(1)")->text(), u("17,650"));
        EXPECT_EQ(box("Text6(2)")->text(), u("24,600"));
        type(box("Text6(0)"), u("24"));
        folder->clearMsgBoxes();
        QTest::keyClick(console, Qt::Key_F1);
        EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
        EXPECT_EQ(stored("SELECT 顧客コード, 登録番号, 車名, 型式, 車台番号, 車両重量, 車検満了日, 周期, 自賠責, 重量税 "
                         "FROM 車両マスター"),
                  u("1|品川500あ1234|プリウス|DAA-ZVW30|ZVW30-1234567|1350|20260615|24|17650|24600"));
    }

    // 伝票作成 in the customer list for the customer and the car.
    frm整備伝票* openSlipEditor() {
        frmJin001* list = customerList();
        const int row = rowWith(list->FGrid, 1, u("山田太郎"));
        EXPECT_GT(row, 0);
        clickCell(list->FGrid, row, 1);
        EXPECT_EQ(list->vsF->rows(), 2);
        clickCell(list->vsF, 1, 1);
        list->Command21->click();
        EXPECT_TRUE(tavro::isLoaded<frm整備伝票>());
        return tavro::isLoaded<frm整備伝票>() ? &tavro::form<frm整備伝票>() : nullptr;
    }
    // 印刷 in the slip editor: the slip is saved, the chooser prints on plain paper the estimate
    // (when asked) and the invoice, each through the preview's 印刷 into a PDF of its own.
    void printSlip(frm整備伝票* e, const QString& estimate, const QString& invoice) {
        folder->clearMsgBoxes();
        inModal<InjiWIndow>([e] { e->Command13->click(); },
                            [&](InjiWIndow* w) {
                                if (!estimate.isEmpty()) printPreviewTo(pdf(estimate), w->Command1);
                                printPreviewTo(pdf(invoice), w->Command2);
                            });
        EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
    }

    // Step 3: from the customer list, the customer and the car, 伝票作成: an estimate of labour
    // and parts lines (外税, 内税, 非課税, a discount) for the inspection, printed; then
    // printed again as the invoice.
    void writeEstimateThenInvoice(const Figures& f) {
        frm整備伝票* e = openSlipEditor();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->KokyakuName->text(), u("山田太郎"));
        EXPECT_EQ(e->Touroku->text(), u("品川500あ1234"));
        EXPECT_EQ(e->KDate->text(), u("2026 年 06 月 15 日"));

        choose(e->cmbSagyouNM, "車検");
        EXPECT_EQ(e->Combo1[0]->currentText(), u("17,650"));
        EXPECT_EQ(e->Combo1[1]->currentText(), u("24,600"));

        auto* g = e->vsFGrid;
        focusInto(g);
        // The lines: work with its labour, a part by quantity and unit price, a fee without tax
        // and a discount. Down on the last line opens the next.
        const struct {
            int nameColumn;
            const char *name, *taxKind, *quantity, *unitPrice, *labour;
        } lines[] = {
            {lc::WorkName, "車検整備", "外税", nullptr, nullptr, "15000"},
            {lc::PartsName, "エンジンオイル", "内税", "4", "1100", nullptr},
            {lc::WorkName, "代行手数料", "非課税", nullptr, nullptr, "5000"},
            {lc::WorkName, "値引き", "外税", nullptr, nullptr, "-1000"},
        };
        for (int r = 1; const auto& l : lines) {
            if (r > 1) QTest::keyClick(g, Qt::Key_Down);
            typeCell(g, r, l.nameColumn, u(l.name));
            chooseTaxKind(g, r, u(l.taxKind));
            if (l.quantity) typeCell(g, r, lc::Quantity, u(l.quantity));
            if (l.unitPrice) typeCell(g, r, lc::UnitPrice, u(l.unitPrice));
            if (l.labour) typeCell(g, r, lc::Labour, u(l.labour));
            ++r;
        }

        EXPECT_EQ(e->KotinKei->text(), yen(f.labour));
        EXPECT_EQ(e->BuhinKei->text(), yen(f.parts));
        EXPECT_EQ(e->Syohi->text(), yen(f.tax));
        EXPECT_EQ(e->SyohiKei->text(), yen(kStatutory));
        EXPECT_EQ(e->Gokei->text(), yen(f.total));
        slipNo = e->Cmb_Denban->text().toLongLong();

        printSlip(e, QStringLiteral("estimate"), QStringLiteral("invoice"));
        e->Command7->click();  // 戻る
        // One slip, counted as billed, with the figures the editor showed.
        EXPECT_EQ(stored("SELECT 伝票番号, 顧客コード, 車両コード, 伝票区分, 工賃計, 部品計, 諸費用計, 請求消費税, 請求合計 "
                         "FROM 請求合計マスター"),
                  QStringLiteral("%1|1|1|2|%2|%3|%4|%5|%6")
                      .arg(slipNo).arg(f.labour).arg(f.parts).arg(kStatutory).arg(f.tax).arg(f.total));

        for (const char* which : {"estimate", "invoice"}) {
            SCOPED_TRACE(which);
            const QString file = pdf(QString::fromLatin1(which));
            expectPaper(QString::fromLatin1(which), 210, 297);
            const QStringList words = pdfWords(file);
            const QString text = words.join(QString());
            for (const char* expected : {"山田太郎", "品川500あ1234", "プリウス", "ZVW30-1234567", "令和8年06月15日", "車検整備",
                                         "エンジンオイル", "代行手数料", "値引き", "ミルダ自動車"})
                EXPECT_TRUE(text.contains(u(expected))) << expected << " not in " << words.join(u' ').toStdString();
            for (const QString& amount : {yen(f.labour), yen(f.parts), yen(f.tax), yen(kStatutory), yen(f.total),
                                          u("¥") + yen(f.total) + u("－")})
                EXPECT_TRUE(words.contains(amount)) << amount.toStdString() << " not in " << words.join(u' ').toStdString();
        }
        EXPECT_TRUE(pdfWords(pdf(QStringLiteral("estimate"))).join(QString()).startsWith(u("御見積書")));
        invoiceWords = pdfWords(pdf(QStringLiteral("invoice")));
        EXPECT_TRUE(invoiceWords.join(QString()).startsWith(u("御請求書")));
    }

    // Step 4: a part payment in 入金処理; the balance alike in the payment window, the balance
    // enquiry, the slip list and the customer list's balance check.
    void takeAPartPayment(const Figures& f) {
        frmJin001* list = customerList();
        clickCell(list->FGrid, rowWith(list->FGrid, 1, u("山田太郎")), 1);
        // What is owed before the payment; the window closed by its close box.
        inModal<frm一覧請求>([list] { list->Command17->click(); },
                             [&f](frm一覧請求* w) {
                                 EXPECT_EQ(w->Zankin->text(), yen(f.total));
                                 w->close();
                             });
        inModal<Nyukin>([list] { list->Command9->click(); },
                        [&f](Nyukin* w) {
                            EXPECT_EQ(w->kokyaku->currentText(), u("山田太郎"));
                            EXPECT_EQ(w->Zankin->text(), yen(f.total));
                            type(w->Ddate[0], u("20260401"));
                            focusInto(w->Kubun[0]);
                            w->Kubun[0]->setCurrentIndex(0);  // 現金
                            type(w->Kin[0], QString::number(f.paid));
                            // The balance follows when the amount box is left.
                            focusInto(w->Command2);
                            EXPECT_EQ(w->Zankin->text(), yen(f.balance));
                            w->Command2->click();
                            w->Command1->click();  // 戻る
                        });
        EXPECT_EQ(stored("SELECT 顧客コード, 日付, 支払方法, 入金額 FROM 入金マスター"), QStringLiteral("1|20260401|0|%1").arg(f.paid));
        expectBalanceEverywhere(f);

        // The statement for the customer: 請求残確認, 印刷.
        list = customerList();
        tavro::printer().usePdf(pdf(QStringLiteral("statement")));
        inModal<frm一覧請求>([list] { list->Command17->click(); },
                             [](frm一覧請求* w) {
                                 w->PrnBtn->click();
                                 w->Command1->click();
                             });
        expectPaper(QStringLiteral("statement"), 210, 297);
        const QStringList words = pdfWords(pdf(QStringLiteral("statement")));
        EXPECT_TRUE(words.join(QString()).contains(u("山田太郎"))) << words.join(u' ').toStdString();
        for (const QString& amount : {yen(f.total), yen(f.paid), yen(f.balance)})
            EXPECT_TRUE(words.contains(amount)) << amount.toStdString() << " not in " << words.join(u' ').toStdString();
    }
    void expectBalanceEverywhere(const Figures& f) {
        frmJin001* list = customerList();
        clickCell(list->FGrid, rowWith(list->FGrid, 1, u("山田太郎")), 1);
        inModal<frm一覧請求>([list] { list->Command17->click(); },
                             [&f](frm一覧請求* w) {
                                 EXPECT_EQ(w->Zankin->text(), yen(f.balance));
                                 w->Command1->click();
                             });
        inModal<Nyukin>([list] { list->Command9->click(); },
                        [&f](Nyukin* w) {
                            EXPECT_EQ(w->Zankin->text(), yen(f.balance));
                            EXPECT_EQ(w->Kin[0]->text(), yen(f.paid));
                            w->Command1->click();
                        });
        // The enquiry from the toolbar starts empty: 検索 picks the customer.
        inModal<Toiawase>([this] { toolbar("bKYAKUZAN"); },
                          [&f](Toiawase* w) {
                              EXPECT_EQ(w->Kokyaku->text(), QString());
                              inModal<KokyakuWindow>([w] { w->Command3->click(); }, [](KokyakuWindow* k) { k->pickRow(0); });
                              EXPECT_EQ(w->Kokyaku->text(), u("山田太郎"));
                              EXPECT_EQ(w->Zankin->text(), yen(f.balance));
                              EXPECT_EQ(w->Kei[0]->text(), yen(f.total));
                              w->Command1->click();
                          });
        list = customerList();
        clickCell(list->FGrid, rowWith(list->FGrid, 1, u("山田太郎")), 1);
        list->Command20->click();
        ASSERT_TRUE(tavro::isLoaded<frm一覧>());
        frm一覧* slips = &tavro::form<frm一覧>();
        EXPECT_EQ(slips->Dno[0]->text(), QString::number(slipNo));
        EXPECT_EQ(slips->Kei[0]->text(), yen(f.total));
        slips->Command1->click();
    }

    // Step 5: the inspection-due list for June finds the car; its postcard and a label sheet.
    frm車検該当一覧* dueListForJune() {
        toolbar("bSYAYOTEI");
        frm車検該当一覧* due = &tavro::form<frm車検該当一覧>();
        type(due->ImFDay, u("R8/6/1"));
        type(due->ImTDay, u("R8/6/30"));
        focusInto(due->Command5);
        due->Command5->click();
        EXPECT_EQ(due->FGrid->rows(), 2);
        using Col = frm車検該当一覧::Col;
        EXPECT_EQ(due->FGrid->textMatrix(1, Col::kPlate), u("品川500あ1234"));
        EXPECT_EQ(due->FGrid->textMatrix(1, Col::kName), u("山田太郎"));
        EXPECT_EQ(due->FGrid->textMatrix(1, Col::kExpiry), u("R08/06/15"));
        EXPECT_EQ(due->FGrid->textMatrix(1, Col::kJibai), u("17,650"));
        EXPECT_EQ(due->FGrid->textMatrix(1, Col::kJyuryou), u("24,600"));
        return due;
    }
    void printTheDueMail() {
        frm車検該当一覧* due = dueListForJune();
        ASSERT_EQ(due->FGrid->rows(), 2);

        printAddresses<FHAGAKI>(due->Command3, QStringLiteral("postcard"), true);  // ハガキ印刷
        expectPaper(QStringLiteral("postcard"), 100, 148);
        const auto pages = tavro::test::pdfPages(pdf(QStringLiteral("postcard")));
        ASSERT_EQ(pages.size(), 1u);
        // The address and the name run down the card, one character under the other.
        expectVertical(pages[0], u("東京都千代田区麹町"));
        expectVertical(pages[0], u("山田太郎"));
        // The code one digit to a box along the top.
        std::vector<const tavro::test::Word*> digits;
        for (const auto& w : pages[0])
            if (w.y1 < 20) digits.push_back(&w);
        std::sort(digits.begin(), digits.end(), [](auto* a, auto* b) { return a->x0 < b->x0; });
        QString code;
        for (const auto* d : digits) code += d->text;
        EXPECT_EQ(code, u("1020083"));

        printAddresses<FTACK>(due->Command4, QStringLiteral("labels"), false);  // ﾀｯｸｼｰﾙ印刷
        expectPaper(QStringLiteral("labels"), 210, 297);
        const QStringList labels = pdfWords(pdf(QStringLiteral("labels")));
        EXPECT_EQ(labels, (QStringList{u("〒"), u("102-0083"), u("東京都千代田区麹町"), u("5-6"), u("山田太郎"), u("様")}));
        due->close();
    }
    // Opens an address window from the list and prints its checked rows (印刷実行) into a PDF.
    // The first time no printer is set for the layout: the window says so and offers the
    // system's printer, which 基本更新 on the postcard window's 基本 tab keeps; 印刷実行 then
    // prints. The label window, on the same layout, then finds that printer set.
    template <class T>
    void printAddresses(QPushButton* command, const QString& name, bool first) {
        tavro::printer().usePdf(pdf(name));
        command->click();
        ASSERT_TRUE(tavro::isLoaded<T>());
        T* w = &tavro::form<T>();
        folder->clearMsgBoxes();
        if (first) {
            w->Command2->click();
            ASSERT_FALSE(folder->prompts().isEmpty());
            EXPECT_TRUE(folder->prompts().last().startsWith(u("書式のプリンターが指定されていません！")))
                << folder->prompts().join(u'|').toStdString();
            EXPECT_EQ(w->TextPRNNM->currentText(), tavro::printer().DeviceName());
            if constexpr (std::is_same_v<T, FHAGAKI>) {
                w->SSTab1->setCurrentIndex(w->SSTab1->count() - 1);
                EXPECT_EQ(w->SSTab1->tabText(w->SSTab1->currentIndex()), u("基本"));
            }
            EXPECT_TRUE(w->Command10->isVisible());
            EXPECT_EQ(w->Command10->text(), u("基本更新"));
            w->Command10->click();
            folder->clearMsgBoxes();
        }
        EXPECT_EQ(w->TextPRNNM->currentText(), tavro::printer().DeviceName());
        w->Command2->click();
        EXPECT_FALSE(folder->prompts().join(u'|').contains(u("指定されていません"))) << folder->prompts().join(u'|').toStdString();
        w->close();
    }
    void expectPaper(const QString& name, double widthMm, double heightMm) {
        const QSizeF paper = tavro::test::pdfPaperMm(pdf(name));
        EXPECT_NEAR(paper.width(), widthMm, 0.5) << name.toStdString();
        EXPECT_NEAR(paper.height(), heightMm, 0.5) << name.toStdString();
    }
    // The characters of text one below the other in one column of the page.
    static void expectVertical(const Page& page, const QString& text) {
        std::vector<const tavro::test::Word*> chars;
        for (const QChar c : text) {
            const tavro::test::Word* hit = nullptr;
            for (const auto& w : page)
                if (w.text == QString(c) && (chars.empty() || (std::abs(w.x0 - chars.back()->x0) < 1 && w.y0 > chars.back()->y0)))
                    if (!hit || w.y0 < hit->y0) hit = &w;
            ASSERT_TRUE(hit) << text.toStdString() << ": " << QString(c).toStdString();
            chars.push_back(hit);
        }
    }

    // Step 6: what the day stored, as the windows show it after the program started again.
    void expectTheDayReadsBack(const Figures& f) {
        frmJin001* list = customerList();
        const int row = rowWith(list->FGrid, 1, u("山田太郎"));
        ASSERT_GT(row, 0);
        clickCell(list->FGrid, row, 1);
        ASSERT_EQ(list->vsF->rows(), 2);
        inModal<frm顧客のみ>([list] { list->Command4->click(); },
                             [](frm顧客のみ* e) {
                                 EXPECT_EQ(e->nameText(), u("山田太郎"));
                                 EXPECT_EQ(e->readingText(), u("ﾔﾏﾀﾞﾀﾛｳ"));
                                 EXPECT_EQ(e->YUBIN1->text(), u("102"));
                                 EXPECT_EQ(e->YUBIN2->text(), u("0083"));
                                 EXPECT_EQ(e->Text4->text(), u("東京都千代田区麹町"));
                                 EXPECT_EQ(e->Text3->text(), u("5-6"));
                                 e->close();
                             });
        EXPECT_TRUE(rowTexts(list->vsF, 1).contains(u("品川500あ1234"))) << rowTexts(list->vsF, 1).join(u'|').toStdString();
        expectTheCarInTheConsole();
        expectBalanceEverywhere(f);
        dueListForJune()->close();
        reprintTheInvoice(f);
    }
    // The console: the customer through 顧客参照, the car through 登録車検索, every box as typed.
    void expectTheCarInTheConsole() {
        toolbar("bSETAI");
        frm整備顧客* console = &tavro::form<frm整備顧客>();
        inModal<KokyakuWindow>([console] { console->Command2->click(); }, [](KokyakuWindow* w) { w->pickRow(0); });
        inModal<SyaryoWindows>([console] { console->Command1->click(); },
                               [](SyaryoWindows* w) {
                                   EXPECT_EQ(w->SyaryoBango[0]->text(), u("品川500あ1234"));
                                   QTest::mouseClick(w->SyaryoBango[0], Qt::LeftButton);
                               });
        EXPECT_EQ(console->customer->Text1->text(), u("山田太郎"));
        const std::pair<const char*, const char*> boxes[] = {
            {"txtSuu", "500"},           {"txtMoji", "あ"},
            {"txt登録番号", "1234"},     {"txt_車名(1)", "プリウス"},
            {"txt_型式(8)", "DAA-ZVW30"}, {"txt_車体番号(5)", "ZVW30-1234567"},
            {"Im車検満了日", "令和 08年06月15日"}, {"Text6(0)", "24"},
            {"Text6(1)", "17,650"},      {"Text6(2)", "24,600"},
        };
        for (const auto& [name, text] : boxes) EXPECT_EQ(console->line(u(name))->text(), u(text)) << name;
        for (const auto& [name, text] : {std::pair{"Cmb_Rikuji", "品川"}, {"Cmb(0)", "普通"}, {"Cmb(1)", "乗用"}, {"Cmb(2)", "自家用"}})
            EXPECT_EQ(qobject_cast<QComboBox*>(console->box(u(name)))->currentText(), u(text)) << name;
    }
    // The slip from 伝票一覧 in the slip editor, as it was written; its invoice printed again
    // reads word for word as the first one.
    void reprintTheInvoice(const Figures& f) {
        const QString before = stored("SELECT * FROM 請求合計マスター") + u'#' + stored("SELECT * FROM 請求明細マスター");
        frm整備伝票* e = openSlipEditor();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Cmb_Denban->text(), QString::number(slipNo + 1));  // a new slip until one is chosen
        inModal<frm請求合計一覧>([e] { e->Command15->click(); },
                                 [this](frm請求合計一覧* w) {
                                     ASSERT_EQ(w->FGrid->rows(), 2);
                                     clickCell(w->FGrid, 1, 1);
                                     w->Command2->click();
                                 });
        EXPECT_EQ(e->Cmb_Denban->text(), QString::number(slipNo));
        EXPECT_EQ(e->KokyakuName->text(), u("山田太郎"));
        EXPECT_EQ(e->Touroku->text(), u("品川500あ1234"));
        EXPECT_EQ(e->cmbSagyouNM->currentText(), u("車検"));
        EXPECT_EQ(e->vsFGrid->rows(), 5);
        EXPECT_EQ(e->vsFGrid->textMatrix(2, lc::PartsName), u("エンジンオイル"));
        EXPECT_EQ(e->vsFGrid->textMatrix(4, lc::TaxKind), u("外税"));
        EXPECT_EQ(e->Gokei->text(), yen(f.total));
        printSlip(e, {}, QStringLiteral("invoice-again"));
        e->Command7->click();
        EXPECT_EQ(pdfWords(pdf(QStringLiteral("invoice-again"))), invoiceWords);
        EXPECT_EQ(stored("SELECT * FROM 請求合計マスター") + u'#' + stored("SELECT * FROM 請求明細マスター"), before);
    }

    // The rows a query gives, columns joined by "|", rows by "/".
    QString stored(const char* sql) {
        auto db = folder->openDatabase(QStringLiteral("Tavro.mdb"), true);
        QStringList rows;
        tavro::Cursor c = db->cursor(u(sql));
        while (c.next()) {
            QStringList cols;
            for (int i = 0; i < c.fieldCount(); ++i) cols << c.text(i);
            rows << cols.join(u'|');
        }
        return rows.join(u'/');
    }
    static QStringList rowTexts(const tavro::Grid* grid, int r) {
        QStringList out;
        for (int c = 0; c < grid->cols(); ++c) out << grid->textMatrix(r, c);
        return out;
    }

    std::unique_ptr<tavro::test::ProgramFolder> folder;
    QPointer<frmMDI> frame;
    qint64 slipNo = 0;
    QStringList invoiceWords;  // the first invoice as printed
};

TEST_F(ShopDay, ANewShopsFirstDay) {
    startProgram();
    setUpTheShop(10);
    typeANewCustomer();
    registerTheCar();
    writeEstimateThenInvoice(kAt10);
    takeAPartPayment(kAt10);
    printTheDueMail();
    closeProgram();

    startProgram();
    expectTheDayReadsBack(kAt10);
}

// Steps 3 and 4 at the old and the current rate.
TEST_F(ShopDay, EstimateInvoiceAndPaymentAtEachTaxRate) {
    bool first = true;
    for (const Figures& f : {kAt8, kAt10}) {
        SCOPED_TRACE(f.rate);
        if (!first) {  // a new shop for each rate
            folder.reset();
            SetUp();
        }
        first = false;
        startProgram();
        setUpTheShop(f.rate);
        typeANewCustomer();
        registerTheCar();
        writeEstimateThenInvoice(f);
        takeAPartPayment(f);
        closeProgram();
    }
}

}  // namespace

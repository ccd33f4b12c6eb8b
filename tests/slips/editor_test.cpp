// The slip editor used as a shop does: it opens on the current customer and vehicle, a customer
// and a vehicle are picked, lines typed, fees picked, the slip saved, printed through the output
// chooser and opened again; the growable boxes, the cost panel and the chooser's marking.
#include "editor_support.h"

#include "platform/formregistry.h"
#include "shell/frmmdi.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"
#include "slips/feelists.h"
#include "slips/frmseibidenpyou.h"
#include "slips/injiwindow.h"
#include "slips/slipstore.h"
#include "slips/nyukin.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/customerpanel.h"
#include "slips/slipwindows.h"
#include "support/pdfpages.h"
#include "support/stubwindows.h"
#include "print/printer.h"
#include "reports/reportoutput.h"

#include "common/entrywidgets.h"
#include "common/vbvalue.h"
#include "customers/kokyaku.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

using slips_test::typeCell;
using tavro::slips::FeeEntry;
using tavro::slips::SlipPrintResult;
namespace lc = tavro::slips::linecol;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

using tavro::test::registerStub;
using tavro::test::whenModal;

class SlipEditorTest : public slips_test::SlipWindowsTest {
protected:
    void SetUp() override {
        SlipWindowsTest::SetUp();
        g_TaxRate = 10;
        auto& db = folder->db();
        db.execute("DELETE FROM 自店マスター");
        db.execute("INSERT INTO 自店マスター (自店名, 郵便番号, 住所1, 住所2, 代表者名, 電話番号, FAX番号) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {u("ミルダ自動車"), u("123-4567"), u("東京都港区 "), u("芝1-2-3"), u("三留田一郎"), u("03-1111-2222"), QVariant()});
        db.execute("INSERT INTO 顧客マスター (顧客コード, 顧客名, 郵便番号, 住所1, 住所2, 電話番号) VALUES (7, ?, ?, ?, ?, ?)",
                   {u("山田太郎"), u("100-0001"), u("東京都千代田区"), u("千代田1-1"), u("03-3333-4444")});
        db.execute("INSERT INTO 顧客マスター (顧客コード, 顧客名, 住所1) VALUES (8, ?, ?)", {u("鈴木花子"), u("横浜市")});
        db.execute("INSERT INTO 車両マスター (顧客コード, ID, 車名, 陸運支局, 数字, かな, 車両番号, 車台番号, 初年度登録日, 車検満了日, "
                   "走行距離, 前回入庫日, 自賠責, 重量税) VALUES (7, 3, ?, ?, '500', ?, '0012', 'ABC-123', 20180400, 20260520, 42000, "
                   "20260301, 17650, 16400)",
                   {u("プリウス"), u("品川"), u("あ")});
        db.execute("INSERT INTO 車両マスター (顧客コード, ID, 車名, 自賠責, 重量税) VALUES (8, 4, ?, 11500, 8200)", {u("ミラ")});
        registerStub(u("KokyakuWindow"), [](QWidget*) { g_PickCode = 7; });
        registerStub(u("SyaryoWindows"), [this](QWidget*) {
            pickerOpened = true;
            g_PickSyaryoID = 3;
        });
        tavro::slips::setSlipPrinter([this](const QString& path, qint64 slip, QWidget*) {
            printed << path + u'#' + QString::number(slip);
            // The slip is not marked while it prints.
            kindWhilePrinting = folder->db().scalar("SELECT 伝票区分 FROM 請求合計マスター WHERE 伝票番号 = ?", {slip});
            return printResult;
        });
        g_KokyakuActive = 0;
    }
    void TearDown() override {
        tavro::printer().KillDoc();
        tavro::slips::setSlipPrinter({});
        SlipWindowsTest::TearDown();
    }

    frm整備伝票* open() {
        editor = &tavro::form<frm整備伝票>();
        editor->show();
        activate();
        return editor;
    }
    void activate() {
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
    }
    void leave(QWidget* w) {
        // What the form does when the user leaves a field.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    void typeInto(QComboBox* box, const QString& text) {
        box->setFocus();
        box->setEditText({});
        tavro::test::typeText(box->lineEdit(), text);
        leave(box);
    }
    QStringList items(const QComboBox* box) const {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
    // "印刷": the slip is saved, and the chooser prints it as an invoice through the preview to
    // the printer, a PDF file at pdf.
    void printInvoice(const QString& pdf) {
        tavro::slips::setSlipPrinter({});
        tavro::printer().usePdf(pdf);
        whenModal<InjiWIndow>([](InjiWIndow* w) {
            whenModal<tavro::reports::ReportPreview>([](tavro::reports::ReportPreview* p) { p->printButton()->click(); });
            w->Command2->click();
        });
        editor->Command13->click();
    }
    QVariant header(const char* column, int slip) {
        return folder->db().scalar(u("SELECT %1 FROM 請求合計マスター WHERE 伝票番号 = ?").arg(u(column)), {slip});
    }

    bool pickerOpened = false;
    QStringList printed;
    QVariant kindWhilePrinting;
    SlipPrintResult printResult{true, false, {}};
};

TEST_F(SlipEditorTest, OpensOnTheCurrentCustomerAndVehicleWithTheNextNumberAndToday) {
    folder->db().execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード) VALUES (5, 8)");
    g_KokyakuCode = 7;
    g_SyaryoID = 3;
    open();
    EXPECT_EQ(editor->windowTitle(), u("請求・納品書の作成"));
    EXPECT_EQ(editor->Cmb_Denban->text(), "6");
    EXPECT_EQ(editor->MaxSu->text(), "1");
    EXPECT_EQ(editor->DenDate->value(), 20260401);
    EXPECT_EQ(editor->DenDate->text(), u("2026 年 04 月 01 日"));
    EXPECT_EQ(g_NowYear, 2026);
    EXPECT_EQ(editor->KokyakuCode->text(), "7");
    EXPECT_EQ(editor->KokyakuName->text(), u("山田太郎"));
    EXPECT_EQ(editor->Mail->text(), u("〒100-0001"));
    EXPECT_EQ(editor->Denwa->text(), u("03-3333-4444"));
    EXPECT_EQ(g_Kokyaku.住所2, u("千代田1-1"));
    EXPECT_EQ(editor->SyaryoCode->text(), "3");
    EXPECT_EQ(editor->Syamei->text(), u("プリウス"));
    EXPECT_EQ(editor->Touroku->text(), u("品川500あ12"));
    EXPECT_EQ(editor->SDate->text(), u("2018 年 04 月"));
    EXPECT_EQ(editor->KDate->text(), u("2026 年 05 月 20 日"));
    EXPECT_EQ(editor->Soukou->value(), 42000);
    EXPECT_EQ(editor->NDate->value(), 20260301);
    EXPECT_EQ(editor->Combo1[0]->currentText(), u("17,650"));
    EXPECT_EQ(editor->Combo1[1]->currentText(), u("16,400"));
    EXPECT_EQ(editor->SyohiKei->text(), u("34,050"));
    // Own shop: each label only when its first field is there.
    EXPECT_EQ(editor->JitenMei->text(), u("ミルダ自動車"));
    EXPECT_EQ(editor->JMail->text(), u("〒123-4567 東京都港区 芝1-2-3"));
    EXPECT_EQ(editor->JAdd2->text(), u("代表者   三留田一郎"));
    EXPECT_EQ(editor->JTel->text(), u("Tel 03-1111-2222"));
    EXPECT_EQ(editor->JFax->text(), QString());
    // Work types, and the fee lists the folder has.
    EXPECT_EQ(items(editor->cmbSagyouNM), (QStringList{u("車検"), u("法定点検"), u("一般整備"), u("鈑金塗装")}));
    EXPECT_EQ(items(editor->Combo1[0]).first(), "17650");
    EXPECT_EQ(editor->Combo1[0]->itemData(1).toInt(), 1);
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(SlipEditorTest, AVehicleAndItsFeesShowOnlyWhenFoundForThatCustomer) {
    // The vehicle record an earlier window left behind is not shown, and a vehicle of another
    // customer neither.
    g_Syaryo.車名 = u("前の車");
    g_Syaryo.自賠責 = 99999;
    g_KokyakuCode = 7;
    g_SyaryoID = 4;  // customer 8's
    open();
    EXPECT_EQ(editor->KokyakuName->text(), u("山田太郎"));
    EXPECT_EQ(editor->SyaryoCode->text(), "0");
    EXPECT_EQ(editor->Syamei->text(), QString());
    EXPECT_EQ(editor->Combo1[0]->currentText(), QString());
    EXPECT_EQ(editor->Combo1[1]->currentText(), QString());
    EXPECT_TRUE(g_Syaryo.車名.isEmpty());

    // Without a customer: the prompt, and no vehicle.
    tavro::unloadAllForms();
    g_KokyakuCode = 0;
    g_SyaryoID = 3;
    open();
    EXPECT_EQ(folder->prompts(), QStringList{u("顧客名を選んで下さい。")});
    EXPECT_EQ(folder->msgBoxes().back().title, u("顧客名未選択"));
    EXPECT_EQ(editor->Syamei->text(), QString());

    // The vehicle search without a customer opens no picker.
    folder->clearMsgBoxes();
    editor->Command16->click();
    EXPECT_FALSE(pickerOpened);
    EXPECT_EQ(folder->prompts(), QStringList{u("顧客名を選んで下さい。")});

    // A customer without a second address line shows none, whoever was shown before.
    editor->Command1->click();
    EXPECT_EQ(editor->Add2->text(), u("千代田1-1"));
    registerStub(u("KokyakuWindow"), [](QWidget*) { g_PickCode = 8; });
    editor->Command1->click();
    EXPECT_EQ(editor->KokyakuName->text(), u("鈴木花子"));
    EXPECT_EQ(editor->Add2->text(), QString());
    EXPECT_EQ(editor->Mail->text(), QString());

    // The picker closed by its close box hands back nothing, whatever g_PickCode held before.
    registerStub(u("KokyakuWindow"), [](QWidget*) {});
    g_PickCode = 7;
    editor->Command1->click();
    EXPECT_EQ(g_KokyakuCode, 0);
    EXPECT_EQ(editor->KokyakuName->text(), u("鈴木花子"));
}

TEST_F(SlipEditorTest, StatutoryCostsCountOnlyWhereTheClerkSeesThem) {
    // Opening on a vehicle puts its 自賠責 and 重量税 into the fee boxes: the panel shows them.
    g_KokyakuCode = 7;
    g_SyaryoID = 3;
    open();
    EXPECT_EQ(editor->SyohiKei->text(), u("34,050"));
    EXPECT_FALSE(editor->SSP諸費用->isHidden());

    // A work type typed in acts as one chosen from the list: another work type takes them away,
    // an inspection shows the panel.
    typeInto(editor->cmbSagyouNM, u("一般整備"));
    EXPECT_TRUE(editor->SSP諸費用->isHidden());
    EXPECT_EQ(editor->Combo1[0]->currentText(), QString());
    EXPECT_EQ(editor->SyohiKei->text(), QString());
    editor->Command16->click();  // the vehicle again: its costs come back, and show
    EXPECT_FALSE(editor->SSP諸費用->isHidden());
    EXPECT_EQ(editor->SyohiKei->text(), u("34,050"));
    typeInto(editor->cmbSagyouNM, u("車検"));
    EXPECT_FALSE(editor->SSP諸費用->isHidden());
    EXPECT_EQ(editor->SyohiKei->text(), u("34,050"));
    // Leaving the work type as it was changes nothing.
    leave(editor->cmbSagyouNM);
    EXPECT_EQ(editor->SyohiKei->text(), u("34,050"));

    // A slip saved with costs under another work type shows them when opened, and keeps its own
    // costs, not the vehicle's of today.
    folder->db().execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード, 車両コード, 日付, 作業名, 作業CD, 自賠責, 重量税) "
                         "VALUES (20, 7, 3, 20260301, ?, 3, 11500, 0)",
                         {u("一般整備")});
    editor->vsFGrid->ps_明細GridInit();
    editor->Cmb_Denban->setText("20");
    editor->ps_伝票Get();
    EXPECT_FALSE(editor->SSP諸費用->isHidden());
    EXPECT_EQ(editor->Combo1[0]->currentText(), u("11,500"));
    EXPECT_EQ(editor->Combo1[1]->currentText(), QString());
    EXPECT_EQ(editor->SyohiKei->text(), u("11,500"));
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
}

TEST_F(SlipEditorTest, WriteSaveAndPrintAnInvoiceThenOpenItAgain) {
    open();
    editor->Command1->click();  // customer 7
    EXPECT_EQ(g_KokyakuCode, 7);
    EXPECT_EQ(editor->KokyakuName->text(), u("山田太郎"));
    editor->Command16->click();  // vehicle 3
    EXPECT_TRUE(pickerOpened);
    EXPECT_EQ(editor->Syamei->text(), u("プリウス"));
    EXPECT_EQ(editor->Combo1[0]->currentText(), u("17,650"));

    // Work type 車検: the statutory costs show.
    editor->cmbSagyouNM->setFocus();
    editor->cmbSagyouNM->setCurrentIndex(0);
    emit editor->cmbSagyouNM->activated(0);
    EXPECT_FALSE(editor->SSP諸費用->isHidden());
    leave(editor->cmbSagyouNM);
    EXPECT_EQ(editor->作業名, u("車検"));
    EXPECT_EQ(editor->作業CD, 1);

    // Lines.
    tavro::slips::SlipLineGrid* g = editor->vsFGrid;
    activate();  // back from the pickers
    g->setFocus();
    typeCell(g, 1, 2, u("車検整備"));
    typeCell(g, 1, 9, "15000");
    g->addItem(" ");
    typeCell(g, 2, 3, u("オイル"));
    typeCell(g, 2, 7, "2");
    typeCell(g, 2, 8, "1200");
    for (int r : {1, 2}) {
        g->select(r, 5, r, 5);
        g->setTextMatrix(r, 5, u("外税"));
        g->afterCellEdit(r, 5);
    }
    EXPECT_EQ(editor->KotinKei->text(), u("15,000"));
    EXPECT_EQ(editor->BuhinKei->text(), u("2,400"));
    EXPECT_EQ(editor->Syohi->text(), u("1,740"));

    // A stamp fee picked from its list.
    editor->Combo1[3]->setCurrentIndex(0);
    const QString stamp = editor->Combo1[3]->currentText();
    leave(editor->Combo1[3]);
    EXPECT_TRUE(folder->prompts().isEmpty());
    const qint64 fees = 17650 + 16400 + stamp.toLongLong();
    EXPECT_EQ(editor->SyohiKei->text(), tavro::formatNumber(fees, "##,###,###"));
    EXPECT_EQ(editor->Gokei->text(), tavro::formatNumber(15000 + 2400 + 1740 + fees, "###,###,###"));

    editor->HFlag->setChecked(true);
    editor->ImNouSyaBI->setValue(20260515);
    editor->Cmb_Denban->setText("1");

    // Print: the slip is saved first, then the chooser prints it as an invoice through the
    // preview, from which it goes to the printer (a PDF file here).
    const QString pdf = folder->file("printer.pdf");
    printInvoice(pdf);
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
    EXPECT_EQ(header("伝票区分", 1).toInt(), 2);
    ASSERT_TRUE(tavro::test::havePoppler()) << "poppler-utils missing: scripts/setup-deps installs it";
    const auto pages = tavro::test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    QStringList words;
    for (const auto& w : pages[0]) words << w.text;
    const QString all = words.join(u' ');
    for (const char* expected : {"御", "山田太郎", "プリウス", "車検整備", "オイル", "三留田一郎"})
        EXPECT_TRUE(all.contains(u(expected))) << expected << " not in " << all.toStdString();
    EXPECT_TRUE(all.contains(tavro::formatNumber(15000 + 2400 + 1740 + fees, "#,##0"))) << all.toStdString();
    EXPECT_EQ(header("請求合計", 1).toLongLong(), 15000 + 2400 + 1740 + fees);
    EXPECT_EQ(header("作業名", 1).toString(), u("車検"));
    EXPECT_EQ(header("車両コード", 1).toInt(), 3);
    EXPECT_EQ(header("請求発行済フラグ", 1).toInt(), 1);
    EXPECT_EQ(header("印紙代", 1).toLongLong(), stamp.toLongLong());
    EXPECT_EQ(folder->db().scalar("SELECT COUNT(*) FROM 請求明細マスター WHERE 伝票番号 = 1").toInt(), 2);

    // A new slip, then the first one again from the slip list.
    editor->Command17->click();
    EXPECT_EQ(editor->Cmb_Denban->text(), "2");
    EXPECT_EQ(editor->KokyakuCode->text(), QString());
    EXPECT_EQ(editor->vsFGrid->rows(), 2);
    registerStub(u("frm請求合計一覧"), [](QWidget* w) { w->setProperty("伝票NO", 1); }, true);
    editor->Command15->click();
    EXPECT_EQ(editor->Cmb_Denban->text(), "1");
    EXPECT_EQ(editor->KokyakuName->text(), u("山田太郎"));
    EXPECT_EQ(editor->Syamei->text(), u("プリウス"));
    EXPECT_EQ(editor->cmbSagyouNM->currentText(), u("車検"));
    EXPECT_FALSE(editor->SSP諸費用->isHidden());
    EXPECT_TRUE(editor->HFlag->isChecked());
    EXPECT_EQ(editor->ImNouSyaBI->text(), u("令和 08年05月15日"));
    EXPECT_EQ(g->textMatrix(1, 2), u("車検整備"));
    EXPECT_EQ(g->textMatrix(2, 3), u("オイル"));
    EXPECT_EQ(editor->Combo1[3]->currentText(), tavro::formatNumber(stamp.toLongLong(), "###,###"));
    EXPECT_EQ(editor->Gokei->text(), tavro::formatNumber(15000 + 2400 + 1740 + fees, "###,###,###"));
}

TEST_F(SlipEditorTest, TheChooserMarksASlipOnlyAfterItsPrintingSucceeded) {
    folder->db().execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード) VALUES (4, 7)");
    g_PickCode = 4;
    InjiWIndow chooser;
    chooser.show();

    // A failed printing shows why and leaves the slip as it was; the window stays open.
    printResult = {false, false, u("プリンターがありません")};
    chooser.Command2->click();
    EXPECT_TRUE(header("伝票区分", 4).isNull());
    EXPECT_EQ(folder->prompts(), QStringList{u("印刷できませんでした。\r\nプリンターがありません")});
    EXPECT_TRUE(chooser.isVisible());
    // Abandoned: nothing marked, nothing said.
    folder->clearMsgBoxes();
    printResult = {false, true, {}};
    chooser.Command2->click();
    EXPECT_TRUE(header("伝票区分", 4).isNull());
    EXPECT_TRUE(folder->prompts().isEmpty());

    // An estimate on plain paper marks 1 and the window stays; an invoice marks 2 and closes.
    printResult = {true, false, {}};
    chooser.Command1->click();
    EXPECT_EQ(header("伝票区分", 4).toInt(), 1);
    EXPECT_TRUE(chooser.isVisible());
    chooser.Command5->click();
    EXPECT_EQ(header("伝票区分", 4).toInt(), 2);
    EXPECT_FALSE(chooser.isVisible());
    // Printed as an estimate again, it leaves the billed slips.
    EXPECT_TRUE(tavro::slips::printSlip(4, 2, nullptr));
    EXPECT_EQ(header("伝票区分", 4).toInt(), 1);
    EXPECT_EQ(printed, (QStringList{u("seikyu.rpt#4"), u("seikyu.rpt#4"), u("mitumori.rpt#4"), u("seikyu2.rpt#4"),
                                    u("mitumori2.rpt#4")}));

    // No shop form: its message, nothing printed or marked. No header: nothing at all.
    printed.clear();
    EXPECT_FALSE(tavro::slips::printSlip(4, 4, nullptr));
    EXPECT_EQ(folder->prompts().back(), u("店舗専用用紙の設定ファイルがありません。\r\n現在この機能は使用できません。"));
    EXPECT_FALSE(tavro::slips::printSlip(99, 1, nullptr));
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(header("伝票区分", 4).toInt(), 1);
}

TEST_F(SlipEditorTest, APreviewClosedOrATemplateMissingLeavesTheSlipUnmarked) {
    tavro::slips::setSlipPrinter({});
    tavro::printer().usePdf(folder->file("printer.pdf"));
    folder->db().execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード, 車両コード, 日付, 請求合計, 伝票区分) VALUES (9, 7, 3, 20260401, 1000, 2)");
    whenModal<tavro::reports::ReportPreview>([](tavro::reports::ReportPreview* p) { p->reject(); });
    EXPECT_FALSE(tavro::slips::printSlip(9, 0, nullptr));
    EXPECT_EQ(header("伝票区分", 9).toInt(), 2);
    EXPECT_TRUE(folder->prompts().isEmpty());

    ASSERT_TRUE(QFile::remove(folder->file("mitumori2.rpt")));
    EXPECT_FALSE(tavro::slips::printSlip(9, 2, nullptr));
    EXPECT_EQ(header("伝票区分", 9).toInt(), 2);
    ASSERT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].startsWith(u("印刷できませんでした。\r\n"))) << folder->prompts()[0].toStdString();
    tavro::printer().KillDoc();
}

TEST_F(SlipEditorTest, PrintingAnUnsavableSlipOpensNoChooser) {
    open();
    editor->Cmb_Denban->setText("0");
    editor->Command13->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("伝票番号を入力して下さい")});
    editor->Cmb_Denban->setText("3");
    folder->clearMsgBoxes();
    editor->Command13->click();  // no customer
    EXPECT_EQ(folder->prompts(), QStringList{u("顧客名を入力して下さい")});
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(SlipEditorTest, GrowableBoxesAddWhatTheUserConfirms) {
    open();
    // A work type not in the list: No leaves it empty, Yes adds it with a code of its own.
    folder->answer(tavro::vbNo);
    typeInto(editor->cmbSagyouNM, u("タイヤ交換"));
    EXPECT_EQ(folder->prompts(), QStringList{u("タイヤ交換 を追加しますか？")});
    EXPECT_EQ(folder->msgBoxes().back().title, u("作業名確認"));
    EXPECT_EQ(editor->cmbSagyouNM->currentText(), QString());
    EXPECT_EQ(editor->作業名, QString());
    EXPECT_EQ(editor->作業CD, -1);
    folder->answer(tavro::vbYes);
    typeInto(editor->cmbSagyouNM, u("タイヤ交換"));
    EXPECT_EQ(editor->作業名, u("タイヤ交換"));
    EXPECT_EQ(editor->作業CD, 5);
    EXPECT_EQ(items(editor->cmbSagyouNM).last(), u("タイヤ交換"));

    // Staff: added to its own list.
    folder->clearMsgBoxes();
    folder->answer(tavro::vbYes);
    typeInto(editor->cmb担当[1], u("佐藤"));
    EXPECT_EQ(folder->msgBoxes().back().title, u("担当名確認"));
    EXPECT_EQ(editor->担当名[1], u("佐藤"));
    EXPECT_EQ(folder->db().scalar("SELECT CD FROM 作業担当者マスタ WHERE NM = ?", {u("佐藤")}).toInt(), editor->担当CD[1]);
    EXPECT_GE(editor->担当CD[1], 1);

    // Choosing another work type empties the fee boxes and hides them.
    editor->Combo1[2]->setEditText("5,250");
    editor->cmbSagyouNM->setCurrentIndex(1);
    emit editor->cmbSagyouNM->activated(1);
    EXPECT_TRUE(editor->SSP諸費用->isHidden());
    EXPECT_EQ(editor->Combo1[2]->currentText(), QString());
}

TEST_F(SlipEditorTest, AnAmountAddedToAFeeBoxKeepsTheDescriptionsOfItsFile) {
    const QString path = folder->file("JIBAI.TXT");
    const QList<FeeEntry> before = tavro::slips::readFeeList(path);
    ASSERT_GE(before.size(), 2);
    open();
    folder->answer(tavro::vbNo);
    typeInto(editor->Combo1[0], "9999");
    EXPECT_EQ(editor->Combo1[0]->currentText(), QString());
    EXPECT_EQ(tavro::slips::readFeeList(path), before);

    folder->answer(tavro::vbYes);
    typeInto(editor->Combo1[0], "12000");
    EXPECT_EQ(folder->prompts().back(), u("12,000 を追加しますか？"));
    EXPECT_EQ(editor->Combo1[0]->currentText(), u("12,000"));
    EXPECT_EQ(items(editor->Combo1[0]).last(), u("12,000"));
    EXPECT_EQ(tavro::slips::readFeeList(path), before + QList<FeeEntry>({FeeEntry{u("12,000"), QString()}}));
    EXPECT_EQ(editor->SyohiKei->text(), u("12,000"));

    // An amount the list has is taken without a question; the labour rate list is file 7.
    folder->clearMsgBoxes();
    typeInto(editor->Combo1[0], before.first().amount);
    EXPECT_TRUE(folder->prompts().isEmpty());
    folder->answer(tavro::vbYes);
    typeInto(editor->Combo2, "8000");
    EXPECT_EQ(tavro::slips::readFeeList(folder->file("REVA.TXT")), (QList<FeeEntry>{{u("8,000"), QString()}}));
}

TEST_F(SlipEditorTest, CostPanelFeeReferenceAndNewSlip) {
    open();
    EXPECT_TRUE(editor->ImF->isHidden());
    editor->Command12->click();
    EXPECT_FALSE(editor->ImF->isHidden());
    editor->Command12->click();
    EXPECT_TRUE(editor->ImF->isHidden());
    editor->Command12->click();
    editor->Command17->click();
    EXPECT_TRUE(editor->ImF->isHidden());
    editor->Command12->click();
    EXPECT_FALSE(editor->ImF->isHidden());

    // A typed cost replaces the lines' cost; sales less cost is the profit.
    editor->vsFGrid->setFocus();
    typeCell(editor->vsFGrid, 1, 9, "10000");
    editor->GenkaKotin->setValue(4000);
    leave(editor->GenkaKotin);
    EXPECT_EQ(editor->GenGou->text(), u("4,000"));
    EXPECT_EQ(editor->Rieki->text(), u("6,000"));

    editor->SSCommand1_Click(0);
    EXPECT_FALSE(editor->SSPanel3->isHidden());
    EXPECT_EQ(editor->vsF->textMatrix(0, 1), u("金額"));
    EXPECT_EQ(editor->vsF->textMatrix(1, 0), "1");
    EXPECT_EQ(editor->vsF->textMatrix(1, 1), "17650");
    EXPECT_EQ(editor->vsF->textMatrix(1, 2), u("自家用乗用自動車 24か月"));
    editor->Command5->click();
    EXPECT_TRUE(editor->SSPanel3->isHidden());
}

// 中止 gives the slip up whole: its customer, car and lines leave, the next number is proposed
// and nothing on the screen is left to be stored under it.
TEST_F(SlipEditorTest, CancelGivesUpTheWholeSlip) {
    g_KokyakuCode = 7;
    g_SyaryoID = 3;
    open();
    editor->vsFGrid->setFocus();
    typeCell(editor->vsFGrid, 1, lc::WorkName, u("点検"));
    typeCell(editor->vsFGrid, 1, lc::Labour, "10000");
    ASSERT_EQ(editor->Gokei->text(), u("44,050"));
    editor->Command8->click();
    EXPECT_EQ(editor->KokyakuCode->text(), QString());
    EXPECT_EQ(editor->KokyakuName->text(), QString());
    EXPECT_EQ(editor->SyaryoCode->text(), "0");
    EXPECT_EQ(editor->Combo1[0]->currentText(), QString());
    EXPECT_EQ(editor->vsFGrid->rows(), 2);
    for (int c = 1; c < editor->vsFGrid->cols(); ++c) EXPECT_EQ(editor->vsFGrid->textMatrix(1, c), QString()) << c;
    EXPECT_EQ(editor->Cmb_Denban->text(), "1");
    EXPECT_EQ(editor->DenDate->value(), 20260401);
    for (QLabel* l : {editor->KotinKei, editor->SyohiKei, editor->Gokei})
        EXPECT_TRUE(l->text().isEmpty() || l->text() == "0") << l->objectName().toStdString() << " " << l->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), editor->Cmb_Denban);
}

// 登録伝票数 and 登録行数 count the slip just stored, however it was stored: 登録 (without going
// on to a new slip) or 印刷; the next number proposed follows it.
TEST_F(SlipEditorTest, TheCountsFollowASlipJustStored) {
    for (const bool printing : {false, true}) {
        SCOPED_TRACE(printing ? "印刷" : "登録");
        folder->db().execute("DELETE FROM 請求合計マスター");
        folder->db().execute("DELETE FROM 請求明細マスター");
        tavro::unloadAllForms();
        open();
        ASSERT_EQ(editor->MaxSu->text(), "0");
        ASSERT_EQ(editor->MaxGyo->text(), "0");
        editor->Command1->click();  // customer 7
        activate();
        editor->vsFGrid->setFocus();
        typeCell(editor->vsFGrid, 1, lc::WorkName, u("点検"));
        editor->vsFGrid->addItem(" ");
        typeCell(editor->vsFGrid, 2, lc::WorkName, u("洗車"));
        folder->clearMsgBoxes();
        if (printing) {
            registerStub(u("InjiWIndow"), [](QWidget*) {});
            editor->Command13->click();
        } else {
            folder->answers({tavro::vbYes, tavro::vbNo});
            editor->Command11->click();
        }
        EXPECT_EQ(folder->db().scalar("SELECT COUNT(*) FROM 請求明細マスター WHERE 伝票番号 = 1").toInt(), 2);
        EXPECT_EQ(editor->MaxSu->text(), "1");
        EXPECT_EQ(editor->MaxGyo->text(), "2");
        EXPECT_EQ(editor->Cmb_Denban->text(), "1");  // the slip shown keeps its number
        editor->Command17->click();                 // 新規
        EXPECT_EQ(editor->Cmb_Denban->text(), "2");
    }
}

// 登録伝票数 and 登録行数 are the numbers of slips and lines stored, after every store and delete
// of the editor and of others: each way follows the ones before it, and the counts shown once its
// changes are heard are those COUNT(*) gives.
TEST_F(SlipEditorTest, TheCountsAreThoseStoredAfterEveryStoreAndDeleteWhoeverMadeIt) {
    auto& db = folder->db();
    db.execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード) VALUES (90, 8), (91, 8)");
    db.execute("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 明細行) VALUES (90, 8, 1), (90, 8, 2), (91, 8, 1)");
    open();
    auto typeLines = [this](const QStringList& works) {
        for (int r = 1; r <= works.size(); ++r) {
            if (r >= editor->vsFGrid->rows()) editor->vsFGrid->addItem(" ");
            typeCell(editor->vsFGrid, r, lc::WorkName, works[r - 1]);
        }
    };
    struct Way {
        const char* what;
        std::function<void()> act;
    };
    const Way ways[] = {
        {"登録: 新しい伝票 2 行",
         [&] {
             editor->Command1->click();  // customer 7
             activate();
             editor->vsFGrid->setFocus();
             typeLines({u("点検"), u("洗車")});
             folder->answers({tavro::vbYes, tavro::vbNo});
             editor->Command11->click();
         }},
        {"登録: 同じ伝票を 3 行で",
         [&] {
             typeLines({u("点検"), u("洗車"), u("オイル交換")});
             folder->answers({tavro::vbYes, tavro::vbNo});
             editor->Command11->click();
         }},
        {"削除: 表示中の伝票",
         [&] {
             folder->answers({tavro::vbYes});
             editor->Command10->click();
         }},
        {"他の画面の削除: 伝票 90",
         [&] {
             folder->answers({tavro::vbYes});
             ASSERT_TRUE(tavro::slips::deleteSlip(u("90"), 0));
         }},
        {"他の画面の登録: 伝票 92 と 4 行",
         [&] {
             db.transaction([&] {
                 db.execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード) VALUES (92, 8)");
                 for (int line = 1; line <= 4; ++line)
                     db.execute("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 明細行) VALUES (92, 8, ?)", {line});
             });
         }},
        {"他の画面の登録が取り消された",
         [&] {
             EXPECT_THROW(db.transaction([&] {
                 db.execute("INSERT INTO 請求合計マスター (伝票番号, 顧客コード) VALUES (93, 8)");
                 db.execute("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 明細行) VALUES (93, 8, 1)");
                 throw tavro::DbError(u("取り消し"));
             }),
                          tavro::DbError);
             tavro::announceChange({tavro::RecordKind::Slip, tavro::RecordChange::Stored, 91, 8});
         }},
    };
    auto shown = [](qint64 n) { return n > 0 ? tavro::formatNumber(n, u("##,###,###")) : u("0"); };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        way.act();
        QCoreApplication::processEvents();
        tavro::deliverAnnouncedChanges();
        EXPECT_EQ(editor->MaxSu->text(), shown(db.scalar("SELECT COUNT(*) FROM 請求合計マスター").toLongLong()));
        EXPECT_EQ(editor->MaxGyo->text(), shown(db.scalar("SELECT COUNT(*) FROM 請求明細マスター").toLongLong()));
    }
}

TEST_F(SlipEditorTest, EnterWalksTheWorkPanelAndTheAddButtonsOpenTheirForms) {
    open();
    // From the slip number through the head, the customer, the vehicle's dates and the work panel
    // into the lines.
    editor->Cmb_Denban->setFocus();
    QList<QWidget*> walked;
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        walked << QApplication::focusWidget();
    }
    EXPECT_EQ(walked, (QList<QWidget*>{editor->DenDate, editor->KokyakuCode, editor->Soukou, editor->NDate,
                                       editor->ImNouSyaBI, editor->cmbSagyouNM, editor->cmb担当[0], editor->cmb担当[1],
                                       editor->Combo2, editor->Combo1[6], editor->vsFGrid}));
    // Enter in the customer code leaves it for the mileage, as 検索 does: the customer is looked up.
    editor->KokyakuCode->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(editor->KokyakuCode, "7");
    QTest::keyClick(editor->KokyakuCode, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor->Soukou);
    EXPECT_EQ(editor->KokyakuName->text(), u("山田太郎"));
    editor->Command12->click();
    QTest::keyClick(editor->GenkaKotin, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor->GenkaBuhin);

    QStringList shown;
    registerStub(u("Kokyaku"), [&](QWidget*) { shown << "Kokyaku"; });
    registerStub(u("Syaryo"), [&](QWidget*) { shown << "Syaryo"; });
    editor->Command2->click();
    activate();
    EXPECT_EQ(QApplication::focusWidget(), editor->KokyakuCode);
    editor->Command3->click();
    activate();
    EXPECT_EQ(QApplication::focusWidget(), editor->Soukou);
    EXPECT_EQ(shown, (QStringList{"Kokyaku", "Syaryo"}));

    // A double-click on a work name opens the labour master at that row.
    registerStub(u("frm工賃参照"), [&](QWidget* w) { shown << "frm工賃参照 " + w->property("mRow").toString(); });
    tavro::slips::SlipLineGrid* g = editor->vsFGrid;
    g->addItem(" ");
    const QRect cell = g->visualRect(g->cellIndex(2, 2));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(shown.last(), u("frm工賃参照 2"));
}

TEST_F(SlipEditorTest, FromTheToolbarAnEstimateBecomesACountedInvoice) {
    frmMDI frame;
    frame.resize(1200, 800);
    frame.show();
    bool worked = false;
    whenModal<frm整備伝票>([&](frm整備伝票* e) {
        editor = e;
        e->Command1->click();  // customer 7
        activate();
        e->vsFGrid->setFocus();
        typeCell(e->vsFGrid, 1, 2, u("点検"));
        typeCell(e->vsFGrid, 1, 9, "8000");
        // The estimate first (the chooser stays open), then the invoice.
        whenModal<InjiWIndow>([](InjiWIndow* w) {
            w->Command1->click();
            w->Command2->click();
        });
        e->Command13->click();
        worked = true;
        e->Command7->click();
    });
    frame.TlbMain_ButtonClick(u("bDENPYOU"));
    ASSERT_TRUE(worked);
    EXPECT_EQ(printed, (QStringList{u("mitumori.rpt#1"), u("seikyu.rpt#1")}));
    EXPECT_EQ(folder->db().scalar("SELECT SUM(請求合計) FROM 請求合計マスター WHERE 顧客コード = 7 AND 伝票区分 = 2").toInt(), 8000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tavro::isLoaded<frm整備伝票>());
    frame.endProcess = [] {};
}

// Slip B loaded after slip A: B's customer and vehicle (none) only, its own stored mileage,
// dates and fees, not the vehicle's; what it prints and saves holds nothing of A.
TEST_F(SlipEditorTest, ASlipLoadedAfterAnotherShowsPrintsAndSavesOnlyItsOwn) {
    auto& db = folder->db();
    db.execute("INSERT INTO 請求合計マスター (伝票番号, 車両コード, 日付, 顧客コード, 作業名, 担当名, 作業CD, 納車予定日, 走行距離, 入庫日, "
               "自賠責, 重量税, 請求発行済フラグ) VALUES (8, 3, 20260401, 7, ?, ?, 1, 20260410, 40000, 20260101, 17000, 16000, 1)",
               {u("車検"), u("佐藤")});
    db.execute("INSERT INTO 請求合計マスター (伝票番号, 車両コード, 日付, 顧客コード, 走行距離, 入庫日) VALUES (9, 0, 20260402, 8, 1500, 20260402)");
    for (auto [slip, customer, name] : {std::tuple{8, 7, "点検整備"}, {9, 8, "タイヤ交換"}})
        db.execute("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 明細行, 工賃名, 工賃) VALUES (?, ?, 1, ?, 5000)",
                   {slip, customer, u(name)});
    open();
    auto load = [&](int slip) {
        registerStub(u("frm請求合計一覧"), [slip](QWidget* w) { w->setProperty("伝票NO", slip); }, true);
        editor->Command15->click();
    };
    load(8);
    ASSERT_EQ(editor->Syamei->text(), u("プリウス"));
    EXPECT_EQ(editor->Soukou->value(), 40000);  // the slip's mileage, not the vehicle's 42000
    EXPECT_EQ(editor->Combo1[0]->currentText(), u("17,000"));

    load(9);
    for (QLabel* l : {editor->Syamei, editor->Touroku, editor->Syadai, editor->SDate, editor->KDate, editor->Denwa,
                      editor->Mail, editor->Add2})
        EXPECT_EQ(l->text(), QString()) << l->objectName().toStdString();
    EXPECT_EQ(editor->KokyakuName->text(), u("鈴木花子"));
    EXPECT_EQ(editor->SyaryoCode->text(), "0");
    EXPECT_EQ(editor->Soukou->value(), 1500);
    EXPECT_EQ(editor->NDate->value(), 20260402);
    EXPECT_EQ(editor->ImNouSyaBI->value(), 0);
    EXPECT_EQ(editor->cmbSagyouNM->currentText(), QString());
    EXPECT_EQ(editor->cmb担当[0]->currentText(), QString());
    EXPECT_EQ(editor->Combo1[0]->currentText(), QString());
    EXPECT_EQ(editor->vsFGrid->textMatrix(1, 2), u("タイヤ交換"));

    const QString pdf = folder->file("b.pdf");
    printInvoice(pdf);
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
    EXPECT_EQ(header("車両コード", 9).toInt(), 0);
    EXPECT_EQ(header("顧客コード", 9).toInt(), 7 + 1);
    EXPECT_EQ(header("走行距離", 9).toInt(), 1500);
    EXPECT_EQ(header("自賠責", 9).toLongLong(), 0);
    EXPECT_TRUE(header("作業名", 9).isNull() || header("作業名", 9).toString().isEmpty());
    const auto pages = tavro::test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    QStringList words;
    for (const auto& w : pages[0]) words << w.text;
    const QString all = words.join(u' ');
    EXPECT_TRUE(all.contains(u("鈴木花子"))) << all.toStdString();
    for (const char* ofA : {"山田太郎", "プリウス", "品川", "ABC-123", "点検整備", "17,000"})
        EXPECT_FALSE(all.contains(u(ofA))) << ofA << " in " << all.toStdString();
}

// A saved slip keeps what it stored: its vehicle's record, the work types, the staff lists and
// the fee lists may all have changed since, and the clerk who opens it, passes through every
// box of its header (typing the customer code it already has into that box among them) and
// saves it again stores the very same rows.
TEST_F(SlipEditorTest, ASlipOpenedAndPassedThroughIsStoredUnchanged) {
    auto& db = folder->db();
    g_KokyakuCode = 7;
    g_SyaryoID = 3;  // 42,000 km, entered 2026-03-01, 自賠責 17,650, 重量税 16,400
    open();
    folder->answers({tavro::vbYes, tavro::vbYes, tavro::vbYes});
    typeInto(editor->cmbSagyouNM, u("特別車検"));
    typeInto(editor->cmb担当[0], u("佐藤"));
    typeInto(editor->cmb担当[1], u("田中"));
    editor->Combo1[2]->setEditText("12,345");  // an amount no fee list holds
    editor->Combo1[6]->setEditText("8,800");
    editor->ImNouSyaBI->setValue(20260315);
    editor->HFlag->setChecked(true);
    editor->GenkaKotin->setValue(9000);
    tavro::slips::SlipLineGrid* g = editor->vsFGrid;
    activate();
    g->setFocus();
    typeCell(g, 1, lc::WorkName, u("点検"));
    slips_test::chooseTaxKind(g, 1, u("外税"));
    typeCell(g, 1, lc::Labour, "15000");
    g->addItem(" ");
    typeCell(g, 2, lc::WorkName, u("交換"));
    typeCell(g, 2, lc::PartsName, u("部品"));
    slips_test::chooseTaxKind(g, 2, u("内税"));
    typeCell(g, 2, lc::Labour, "1018");
    typeCell(g, 2, lc::Quantity, "1");
    typeCell(g, 2, lc::UnitPrice, "1017");
    editor->Cmb_Denban->setText("1");
    ASSERT_TRUE(editor->pf_伝票Add());
    EXPECT_EQ(header("走行距離", 1).toInt(), 42000);
    EXPECT_EQ(header("請求合計", 1).toLongLong(), 16500 + 2035 + 17650 + 16400 + 12345 + 8800);
    auto storedRows = [&db] {
        QStringList out;
        for (const char* select : {"SELECT * FROM 請求合計マスター", "SELECT * FROM 請求明細マスター ORDER BY 明細行"}) {
            auto rs = db.query(u(select));
            const QStringList names = rs.fieldNames();
            for (; !rs.eof(); rs.moveNext())
                for (const QString& n : names) out << n + u'=' + (rs[n].isNull() ? QStringLiteral("NULL") : rs[n].toString());
        }
        return out;
    };
    const QStringList saved = storedRows();

    // Later the car's record changes, and the work type and staff names leave their lists.
    db.execute("UPDATE 車両マスター SET 走行距離 = 50000, 前回入庫日 = 20260601, 自賠責 = 20010, 重量税 = 24600 WHERE ID = 3");
    db.execute(u("DELETE FROM 作業マスタ WHERE 作業名 = '特別車検'"));
    db.execute(u("DELETE FROM 受付担当者マスタ WHERE NM = '佐藤'"));
    db.execute(u("DELETE FROM 作業担当者マスタ WHERE NM = '田中'"));
    editor->Command7->click();
    g_KokyakuCode = 0;
    g_SyaryoID = 0;
    folder->clearMsgBoxes();
    open();
    registerStub(u("frm請求合計一覧"), [](QWidget* w) { w->setProperty("伝票NO", 1); }, true);
    editor->Command15->click();
    activate();
    const QString total = editor->Gokei->text();
    EXPECT_EQ(editor->Soukou->value(), 42000);

    editor->Command12->click();  // the cost panel, so that its boxes take the focus
    auto passThrough = [](QWidget* box) {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    QList<QWidget*> boxes{editor->Cmb_Denban, editor->DenDate,    editor->KokyakuCode, editor->Soukou,     editor->NDate,
                          editor->ImNouSyaBI, editor->cmbSagyouNM, editor->cmb担当[0], editor->cmb担当[1], editor->Combo2,
                          editor->GenkaKotin, editor->GenkaBuhin,  editor->GenkaSyohi,  editor->HFlag};
    for (QComboBox* c : editor->Combo1) boxes << c;
    for (QWidget* box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        ASSERT_TRUE(box->isVisible());
        passThrough(box);
        EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
    }
    // The customer code typed again as it stands is no other customer.
    editor->KokyakuCode->setFocus(Qt::MouseFocusReason);
    editor->KokyakuCode->selectAll();
    QTest::keyClicks(editor->KokyakuCode, "7");
    QTest::keyClick(editor->KokyakuCode, Qt::Key_Tab);
    EXPECT_EQ(editor->Soukou->value(), 42000);
    EXPECT_EQ(editor->NDate->value(), 20260301);
    EXPECT_EQ(editor->Combo1[0]->currentText(), u("17,650"));
    EXPECT_EQ(editor->Gokei->text(), total);

    folder->answers({tavro::vbYes, tavro::vbNo});
    editor->Command11->click();
    EXPECT_EQ(folder->prompts(), (QStringList{u("登録しますか？"), u("データ登録しました。\r\n続けて新規に伝票を作成しますか？")}));
    EXPECT_EQ(storedRows(), saved);

    // Another customer typed in is a change: the vehicle shown was the customer's before.
    editor->KokyakuCode->setFocus(Qt::MouseFocusReason);
    editor->KokyakuCode->selectAll();
    QTest::keyClicks(editor->KokyakuCode, "8");
    QTest::keyClick(editor->KokyakuCode, Qt::Key_Tab);
    EXPECT_EQ(editor->KokyakuName->text(), u("鈴木花子"));
    EXPECT_EQ(editor->SyaryoCode->text(), "0");
}

// A customer typed by mistake and typed back: on the other customer the slip's car and its
// values leave the screen; back on the slip's own customer the car comes back with them, and
// the slip is stored with it, its lines too. Typed into the box or picked with 検索 alike.
TEST_F(SlipEditorTest, ACustomerTypedByMistakeAndBackKeepsTheSlipsCar) {
    auto& db = folder->db();
    db.execute("INSERT INTO 請求合計マスター (伝票番号, 車両コード, 日付, 顧客コード, 走行距離, 入庫日, 自賠責, 重量税, 諸費用計, "
               "工賃計, 請求小計, 請求消費税, 請求合計) VALUES (20, 3, 20260320, 7, 45000, 20260320, 17650, 16400, 34050, 5000, "
               "39050, 500, 39550)");
    db.execute("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 車両CD, 明細行, 工賃名, 工賃課税フラグ, 工賃, 消費税額, 合計金額) "
               "VALUES (20, 7, 3, 1, ?, 1, 5000, 500, 5500)",
               {u("点検")});
    open();
    auto typeCustomer = [&](int code) {
        editor->KokyakuCode->setFocus(Qt::MouseFocusReason);
        editor->KokyakuCode->selectAll();
        QTest::keyClicks(editor->KokyakuCode, QByteArray::number(code));
        QTest::keyClick(editor->KokyakuCode, Qt::Key_Tab);
    };
    auto pickCustomer = [&](int code) {
        registerStub(u("KokyakuWindow"), [code](QWidget*) { g_PickCode = code; });
        editor->Command1->click();
    };
    for (const auto& choose : {std::function<void(int)>(typeCustomer), std::function<void(int)>(pickCustomer)}) {
        editor->vsFGrid->ps_明細GridInit();
        editor->Cmb_Denban->setText("20");
        editor->ps_伝票Get();
        activate();
        const QString total = editor->Gokei->text();
        ASSERT_EQ(total, u("39,550"));

        choose(8);
        EXPECT_EQ(editor->KokyakuName->text(), u("鈴木花子"));
        EXPECT_EQ(editor->SyaryoCode->text(), "0");
        for (QLabel* l : {editor->Syamei, editor->Touroku, editor->Syadai, editor->KDate})
            EXPECT_EQ(l->text(), QString()) << l->objectName().toStdString();
        EXPECT_EQ(editor->Soukou->value(), 0);
        EXPECT_EQ(editor->NDate->value(), 0);
        EXPECT_EQ(editor->Combo1[0]->currentText(), QString());
        EXPECT_EQ(editor->Combo1[1]->currentText(), QString());

        choose(7);
        EXPECT_EQ(editor->SyaryoCode->text(), "3");
        EXPECT_EQ(editor->Syamei->text(), u("プリウス"));
        EXPECT_EQ(editor->Soukou->value(), 45000);  // the slip's, not the car's 42,000
        EXPECT_EQ(editor->NDate->value(), 20260320);
        EXPECT_EQ(editor->Combo1[0]->currentText(), u("17,650"));
        EXPECT_EQ(editor->Combo1[1]->currentText(), u("16,400"));
        EXPECT_EQ(editor->Gokei->text(), total);

        folder->clearMsgBoxes();
        folder->answers({tavro::vbYes, tavro::vbNo});
        editor->Command11->click();
        EXPECT_EQ(folder->prompts(), (QStringList{u("登録しますか？"), u("データ登録しました。\r\n続けて新規に伝票を作成しますか？")}));
        EXPECT_EQ(header("車両コード", 20).toInt(), 3);
        EXPECT_EQ(header("走行距離", 20).toInt(), 45000);
        EXPECT_EQ(header("自賠責", 20).toInt(), 17650);
        EXPECT_EQ(header("請求合計", 20).toInt(), 39550);
        EXPECT_EQ(db.scalar("SELECT 車両CD FROM 請求明細マスター WHERE 伝票番号 = 20").toInt(), 3);
    }
}

// 伝票削除 reads the number box as 登録 does, names the slip and its customer, deletes no slip of
// another customer than the one shown (it says whose it is), and deletes nothing for a text that
// names no stored slip.
// Asked for again for another customer, the editor gives up a slip the clerk only moved through
// without asking: arriving at a line numbers it, Down on the last line appends a blank one, and
// neither is typing. A line typed is, and so is a cell's text whose editor is still open.
TEST_F(SlipEditorTest, MovingThroughTheLinesIsNoTyping) {
    g_KokyakuCode = 7;
    g_SyaryoID = 3;
    open();
    tavro::slips::SlipLineGrid* g = editor->vsFGrid;
    g->setFocus();
    const int last = g->rows() - 1;
    for (int r : {1, 2, last}) g->select(r, lc::WorkName, r, lc::WorkName);
    QTest::keyClick(g, Qt::Key_Down);
    ASSERT_EQ(g->rows(), last + 2);
    ASSERT_EQ(g->textMatrix(2, lc::No), "2");
    EXPECT_FALSE(editor->holdsTyping());
    g_KokyakuCode = 8;
    folder->clearMsgBoxes();
    EXPECT_TRUE(editor->yieldsToHanded());
    EXPECT_EQ(folder->prompts(), QStringList{});

    g_KokyakuCode = 7;
    g->select(2, lc::WorkName, 2, lc::WorkName);
    QTest::keyClick(g, Qt::Key_F2);
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr);
    tavro::test::typeText(cell, u("点検"));
    g->finishEdit();
    EXPECT_EQ(g->textMatrix(2, lc::WorkName), u("点検"));
    EXPECT_TRUE(editor->holdsTyping());
}

TEST_F(SlipEditorTest, ADeleteReadsTheNumberAsTheSaveDoesAndNamesWhatItDeletes) {
    auto& db = folder->db();
    for (auto [slip, customer] : {std::pair{1, 7}, {2, 7}, {10, 8}}) {
        db.execute("INSERT INTO 請求合計マスター (伝票番号, 日付, 顧客コード) VALUES (?, 20260401, ?)", {slip, customer});
        db.execute("INSERT INTO 請求明細マスター (伝票番号, 顧客コード, 明細行, 工賃名, 工賃) VALUES (?, ?, 1, ?, 5000)",
                   {slip, customer, u("点検")});
    }
    open();
    auto stored = [&db](const char* table) {
        QStringList out;
        for (auto rs = db.query(u("SELECT DISTINCT 伝票番号 FROM %1 ORDER BY 伝票番号").arg(u(table))); !rs.eof(); rs.moveNext())
            out << rs["伝票番号"].toString();
        return out.join(u',');
    };
    const QString otherCustomers =
        u("この伝票は 顧客コード 8　鈴木花子 の伝票です。\r\n表示中の顧客の伝票ではないので、削除できません。\r\n\r\n伝票番号 10");
    const struct {
        const char* typed;
        QList<int> answers;
        QString prompt;
        const char* left;
    } cases[] = {
        {"1e1", {}, u("伝票番号を入力して下さい"), "1,2,10"},
        {"+2", {}, u("伝票番号を入力して下さい"), "1,2,10"},
        {"9", {}, u("伝票番号 9 の伝票は登録されていません。"), "1,2,10"},
        {"１０", {}, otherCustomers, "1,2,10"},
        {"10", {}, otherCustomers, "1,2,10"},
        {"1", {tavro::vbNo}, u("伝票を削除しますか？\r\n\r\n伝票番号 1　顧客コード 7　山田太郎"), "1,2,10"},
        {"1", {tavro::vbYes}, u("伝票を削除しますか？\r\n\r\n伝票番号 1　顧客コード 7　山田太郎"), "2,10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Slip 1 of customer 7 shown, another number typed over its number.
        editor->vsFGrid->ps_明細GridInit();
        editor->Cmb_Denban->setText("1");
        editor->ps_伝票Get();
        ASSERT_EQ(editor->KokyakuName->text(), u("山田太郎"));
        editor->Cmb_Denban->setText(u(c.typed));
        folder->clearMsgBoxes();
        for (const int a : c.answers) folder->answer(a);
        editor->Command10->click();
        EXPECT_EQ(folder->prompts(), QStringList{c.prompt});
        EXPECT_EQ(stored("請求合計マスター"), c.left);
        EXPECT_EQ(stored("請求明細マスター"), c.left);
        if (c.prompt == u("伝票番号を入力して下さい")) {
            // 登録 refuses the same text the same way.
            folder->clearMsgBoxes();
            folder->answers({tavro::vbYes});
            editor->Command11->click();
            EXPECT_EQ(folder->prompts(), (QStringList{u("登録しますか？"), c.prompt}));
            EXPECT_EQ(stored("請求合計マスター"), c.left);
        }
    }
}

// The console keeps the customer and vehicle it shows while the slip editor it opened picks
// others: its F1 stores its own screen into its own rows, and its F7 opens the payments on its
// own customer, afresh when they are still open on another.
TEST_F(SlipEditorTest, TheConsoleKeepsItsCustomerWhileTheEditorPicksAnother) {
    auto console = std::make_unique<frm整備顧客>();
    console->show();
    console->Command2->click();  // customer 7
    console->Command1->click();  // its vehicle 3
    ASSERT_EQ(console->customer->Text1->text(), u("山田太郎"));
    ASSERT_EQ(console->lblSno->text(), "3");
    console->cmdFkey[4]->click();  // F5: the slip editor on customer 7
    editor = &tavro::form<frm整備伝票>();
    ASSERT_EQ(editor->KokyakuName->text(), u("山田太郎"));
    registerStub(u("KokyakuWindow"), [](QWidget*) { g_PickCode = 8; });
    registerStub(u("SyaryoWindows"), [](QWidget*) { g_PickSyaryoID = 4; });
    editor->Command1->click();
    editor->Command16->click();
    ASSERT_EQ(editor->KokyakuName->text(), u("鈴木花子"));
    ASSERT_EQ(g_KokyakuCode, 8);
    editor->Command7->click();

    console->customer->TEL1->setText(u("03-0000-1111"));
    folder->clearMsgBoxes();
    console->cmdFkey[0]->click();
    EXPECT_EQ(folder->prompts(), QStringList{u("データ登録・修正を完了しました。")});
    auto column = [&](const char* sql) { return folder->db().scalar(u(sql)).toString(); };
    EXPECT_EQ(column("SELECT 電話番号 FROM 顧客マスター WHERE 顧客コード = 7"), u("03-0000-1111"));
    EXPECT_EQ(column("SELECT 顧客名 FROM 顧客マスター WHERE 顧客コード = 8"), u("鈴木花子"));
    EXPECT_TRUE(folder->db().scalar(u("SELECT 電話番号 FROM 顧客マスター WHERE 顧客コード = 8")).isNull());
    EXPECT_EQ(column("SELECT 顧客コード FROM 車両マスター WHERE ID = 3"), "7");
    EXPECT_EQ(column("SELECT 車名 FROM 車両マスター WHERE ID = 4"), u("ミラ"));
    EXPECT_EQ(column("SELECT 顧客コード FROM 車両マスター WHERE ID = 4"), "8");
    EXPECT_EQ(folder->db().scalar(u("SELECT COUNT(*) FROM 顧客マスター")).toInt(), 2);

    // The customer shown again, picked through the editor's customer once more: F7 pays for it.
    console->Command2->click();  // the picker now hands 8: the console's own choice
    ASSERT_EQ(console->customer->Text1->text(), u("鈴木花子"));
    console->cmdFkey[4]->click();
    editor = &tavro::form<frm整備伝票>();
    registerStub(u("KokyakuWindow"), [](QWidget*) { g_PickCode = 7; });
    editor->Command1->click();
    editor->Command7->click();
    console->cmdFkey[6]->click();
    ASSERT_TRUE(tavro::isLoaded<Nyukin>());
    EXPECT_EQ(tavro::form<Nyukin>().customer(), 8);
    EXPECT_EQ(tavro::form<Nyukin>().kokyaku->currentText(), u("鈴木花子"));

    // Another customer on the console and F7 again while the payments are open: they are made
    // afresh on that customer.
    console->Command2->click();  // the picker hands 7 now
    console->cmdFkey[6]->click();
    EXPECT_EQ(tavro::form<Nyukin>().customer(), 7);
    EXPECT_EQ(tavro::form<Nyukin>().kokyaku->currentText(), u("山田太郎"));
    tavro::unloadAllForms();
}

TEST_F(SlipEditorTest, ClosingBringsTheConsoleBackWhileACustomerWindowIsOpen) {
    bool consoleShown = false;
    registerStub(u("frm整備顧客"), [&](QWidget*) { consoleShown = true; });
    open();
    editor->Command7->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(consoleShown);
    EXPECT_FALSE(tavro::isLoaded<frm整備伝票>());

    g_KokyakuActive = 1;
    open();
    editor->Command7->click();
    EXPECT_TRUE(consoleShown);
}

}  // namespace

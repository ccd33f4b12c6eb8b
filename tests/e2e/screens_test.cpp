// The program's screens at the frame's design size (15195 × 10980 twips, 1013 × 732 pixels):
// every working screen shows all its boxes and buttons inside the frame without scrolling, and
// no box or button of a window the toolbar opens lies outside the window; every box has its
// caption beside it and shows a long real value whole; windows open inside the frame. With
// TAVRO_SCREENSHOTS set to a folder, each screen is also written there as a PNG.
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/syaryo.h"
#include "customers/kokyaku.h"
#include "shell/vehicle.h"
#include "slips/frmseibidenpyou.h"
#include "slips/slipgrid.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "program_start.h"
#include "programhooks.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "shell/moduletavro2.h"
#include "shell/screenlook.h"
#include "reports/reportoutput.h"
#include "shell/windowregistry.h"
#include "support/programfolder_fixture.h"
#include "support/screenchecks.h"
#include "support/stubwindows.h"
#include "support/windowboxes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <map>

namespace {

using namespace tavro::test;

QString u(const char* s) { return QString::fromUtf8(s); }

using e2e_test::settle;

// A customer and a vehicle with long real values, as the shop keeps them (the vehicle form has
// the vehicle only).
void showALongCustomerAndVehicle(tavro::consoles::CustomerPanel* customer, tavro::consoles::VehiclePanel* vehicle) {
    auto u8 = [](const char* s) { return QString::fromUtf8(s); };
    typKokyaku& k = g_Kokyaku;
    k = typKokyaku{};
    k.顧客名 = u8("株式会社ヤマダオートサービス");
    k.氏名 = u8("代表取締役　山田太郎");
    k.カナ呼び名 = u8("ｶﾌﾞｼｷｶﾞｲｼｬﾔﾏﾀﾞｵｰﾄｻｰﾋﾞｽ");
    k.電話番号 = u8("045-1234-5678");
    k.FAX番号 = u8("045-1234-5679");
    k.携帯番号 = u8("090-1234-5678");
    k.郵便番号 = u8("220-0012");
    k.住所1 = u8("神奈川県横浜市西区み");  // twenty bytes each
    k.住所2 = u8("なとみらい二丁目３番");
    k.性別 = u8("会");
    k.誕生日 = u8("1975/05/12");
    k.勤務先名 = u8("株式会社ミルダ商事横浜支店");
    k.勤務先電話 = u8("045-123-4567");
    k.勤務先住所 = u8("神奈川県横浜市中区山下町１２３番地");
    k.請求残高 = 1234567;
    k.請求開始日 = 20261228;
    k.締め日 = 31;
    k.請求先氏名 = k.顧客名;
    k.請求先郵便番号 = k.郵便番号;
    k.請求先電話 = k.電話番号;
    k.請求先住所 = k.住所1 + k.住所2;
    k.工賃単価 = 12000;
    k.部品割引率 = 12.5;
    if (customer) customer->ps_DataShow();

    typSyaryo& v = g_Syaryo;
    v = typSyaryo{};
    v.陸運支局 = u8("相模");
    v.数字 = u8("300");
    v.かな = u8("あ");
    v.車両番号 = 1234;
    v.登録年月日 = 20261228;
    v.初年度登録日 = 20191200;
    v.種別 = u8("普通");
    v.用途 = u8("乗用");
    v.使用別 = u8("自家用");
    v.形状 = u8("ステーションワゴン");
    v.車名 = u8("トヨタ");
    v.型式 = u8("6AA-ZWE211W");
    v.乗車定員 = 5;
    v.車両重量 = 1390;
    v.車両総重量 = 1665;
    v.車台番号 = u8("WVWZZZ1KZAM123456");  // an imported car's seventeen characters
    v.原動機型式 = u8("2ZR-FXE");
    v.長さ = 4495;
    v.幅 = 1745;
    v.高さ = 1460;
    v.排気量 = 1797;
    v.燃料 = u8("ガソリン");
    v.型式指定 = 20358;
    v.種別区分 = 13;
    v.所有者 = u8("トヨタファイナンス株式会社");
    v.所有者住所 = u8("愛知県名古屋市西区牛島町６番１号");
    v.使用者 = k.顧客名;
    v.使用者住所 = k.請求先住所;
    v.車検満了日 = 20261228;
    v.走行距離 = 123456;
    v.周期 = 24;
    v.自賠責 = 17650;
    v.重量税 = 24600;
    v.トリム番号 = u8("FC20");
    v.プラグ番号 = u8("SK16HR11");
    v.KEY番号 = u8("T12345");
    v.バッテリ番号 = u8("S-55D23L");
    v.タイヤサイズ前 = u8("205/55R16 91V");
    v.タイヤサイズ後 = u8("205/55R16 91V");
    v.愛称グレード = u8("カローラツーリング");
    v.車両登録番号 = u8("HYBRID W×B");
    v.所有者CD = u8("1234567");
    vehicle->show();
}

using Screens = e2e_test::ProgramStarted;

}  // namespace

TEST_F(Screens, WorkingScreensFitTheFrameAtItsDesignSize) {
    ASSERT_EQ(frame->size(), QSize(1013, 732));
    for (const char* key : {"bSETAIITIRAN", "bSETAI"}) {
        SCOPED_TRACE(key);
        frame->TlbMain_ButtonClick(QString::fromLatin1(key));
        settle();
        QMdiSubWindow* sub = frame->mdiArea->activeSubWindow();
        if (!sub && frame->mdiArea->subWindowList().size() == 1) sub = frame->mdiArea->subWindowList().first();
        ASSERT_TRUE(sub);
        keepPicture(frame, QString::fromLatin1(key));
        EXPECT_FALSE(frame->mdiArea->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(frame->mdiArea->verticalScrollBar()->isVisible());
        const QRect area = frame->mdiArea->viewport()->rect();
        EXPECT_TRUE(area.contains(sub->geometry())) << sub->geometry().width() << "x" << sub->geometry().height()
                                                    << " in " << area.width() << "x" << area.height();
        const QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
        EXPECT_LE(least.width(), area.width());
        EXPECT_LE(least.height(), area.height());
        EXPECT_EQ(cutOff(sub->widget()), QStringList());
        EXPECT_EQ(otherType(sub->widget()).join(u'\n').toStdString(), "");
    }
    // F9 uncovers the customer's detail frames in the certificate panel's place, inside the frame.
    auto* console = dynamic_cast<frm整備顧客*>(frame->mdiArea->subWindowList().first()->widget());
    ASSERT_TRUE(console);
    console->cmdFkey[8]->click();
    settle();
    keepPicture(frame, QStringLiteral("bSETAI-F9"));
    EXPECT_EQ(cutOff(console), QStringList());
}

TEST_F(Screens, WindowsShowEveryBoxInside) {
    // The toolbar's windows, then the windows the working screens open.
    const char* names[] = {"frmメンテ諸費", "frmUser", "Nyukin", "frm車検該当一覧", "frm粗利計算", "Toiawase",
                           "frm任意保険顧客", "frm任意保険該当一覧", "frm整備伝票", "frm工賃参照", "frm部品参照",
                           "Syaryo", "frmNumber", "frm一覧請求", "frm一覧", "Kokyaku", "frm顧客のみ", "FTACK", "FHAGAKI",
                           "frmPrnHAGAKI", "frm軽印刷選択", "frm明細一覧", "frm請求合計一覧", "SyaryoWindows", "frmNumber",
                           "SyakenItiran", "KokyakuWindow", "InjiWIndow", "frmPrnSet",
                           "frm顧客編集", "frm顧客見積項目参照"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const tavro::WindowEntry* e = tavro::findWindow(u(name));
        ASSERT_TRUE(e && e->instance);
        QPointer<QWidget> w = e->instance();
        ASSERT_TRUE(w);
        if (!w->parentWidget()) w->setParent(frame, w->windowFlags() | Qt::Window);
        w->show();
        settle();
        keepPicture(w, u(name));
        const QStringList continued = {QStringLiteral("txt氏名2"), QStringLiteral("Text3"), QStringLiteral("Add2")};  // second lines
        expectCaptionsAndRoom(w, continued);
        EXPECT_TRUE(insideFrame(frame, w)) << w->x() << "," << w->y() << " " << w->width() << "x" << w->height();
        EXPECT_EQ(otherType(w).join(u'\n').toStdString(), "");
        EXPECT_EQ(listsTouchingTheirTop(w).join(u'\n').toStdString(), "");
        folder->answers({tavro::vbYes, tavro::vbYes});
        w->close();
        if (e->unload) e->unload();
        settle();
    }
}

// The slip editor on the shop's own details, a customer and a car with long real values opens
// inside the frame, as the customer list opens it, and stays inside it with everything it can
// uncover (the statutory costs of an inspection, the cost panel): no value widens it, every box
// is wide enough for its text, and every value is shown whole in a type that can be read.
TEST_F(Screens, TheSlipEditorWithItsCostsFitsTheFrame) {
    g_DB->execute(QStringLiteral("DELETE FROM 自店マスター"));
    g_DB->execute(QStringLiteral("INSERT INTO 自店マスター (自店名, 代表者名, 郵便番号, 住所1, 住所2, 電話番号, FAX番号) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {u("株式会社ミルダ自動車整備工場"), u("三留田一郎"), u("220-0012"), u("神奈川県横浜市西区みなとみらい二丁目３番１号"),
                   u("クイーンズタワーＡ１２階"), u("045-1111-2222"), u("045-1111-2223")});
    g_DB->execute(QStringLiteral("INSERT INTO 顧客マスター (顧客コード, 顧客名, 郵便番号, 住所1, 住所2, 電話番号, FAX番号) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {9999999, u("株式会社ヤマダオートサービス横浜みなとみらい第二営業所"), u("220-0012"),
                   u("神奈川県横浜市西区みなとみらい二丁目３番１号"), u("クイーンズタワーＡ１２階　ヤマダオートサービス気付"),
                   u("045-1234-5678"), u("045-1234-5679")});
    g_DB->execute(QStringLiteral("INSERT INTO 車両マスター (顧客コード, ID, 車名, 愛称グレード, 陸運支局, 数字, かな, 車両番号, 車台番号, "
                                 "初年度登録日, 車検満了日, 走行距離, 自賠責, 重量税) VALUES (?, 1, ?, ?, ?, '300', ?, 1234, ?, 20191200, "
                                 "20261228, 1234567, 17650, 24600)"),
                  {9999999, u("トヨタ"), u("カローラツーリング"), u("相模"), u("あ"), u("ZRE212-6000001")});
    g_KokyakuCode = 9999999;
    g_SyaryoID = 1;
    frame->showWindow(QStringLiteral("frm整備伝票"), false);  // as 伝票作成 of the customer list
    settle();
    auto* w = &tavro::form<frm整備伝票>();
    ASSERT_TRUE(w->isVisible());
    ASSERT_EQ(w->Syamei->text(), u("トヨタ カローラツーリング"));
    auto fitsTheFrame = [&] {
        EXPECT_TRUE(insideFrame(frame, w)) << w->x() << "," << w->y() << " " << w->width() << "x" << w->height();
        EXPECT_LE(w->width(), tavro::largestOpening().width());
        EXPECT_LE(w->minimumSizeHint().width(), tavro::largestOpening().width());
        expectCaptionsAndRoom(w, {QStringLiteral("Add2")});
        for (const tavro::ValueLabel* l : w->findChildren<tavro::ValueLabel*>()) {
            if (!l->isVisibleTo(w)) continue;
            const tavro::FittedText shown = l->fitted();
            EXPECT_TRUE(shown.whole) << l->objectName().toStdString() << " " << shown.lines.join(u'|').toStdString();
            EXPECT_GE(shown.font.pointSizeF(), tavro::kReadablePoints) << l->objectName().toStdString();
        }
    };
    fitsTheFrame();
    keepPicture(w, QStringLiteral("frm整備伝票-long-values"));
    w->Command12->click();  // 原価
    w->cmbSagyouNM->setEditText(u("車検"));
    w->cmbSagyouNM->lineEdit()->editingFinished();
    settle();
    keepPicture(w, QStringLiteral("frm整備伝票-costs"));
    ASSERT_TRUE(w->ImF->isVisible());
    ASSERT_TRUE(w->SSP諸費用->isVisible());
    fitsTheFrame();
    for (QLineEdit* box : {w->Cmb_Denban, static_cast<QLineEdit*>(w->KokyakuCode), static_cast<QLineEdit*>(w->Soukou)})
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("99999999"))) << box->objectName().toStdString();
    folder->answers({tavro::vbYes, tavro::vbYes});
    w->close();
    tavro::unload<frm整備伝票>();
    settle();
}

// The 税区分 list of a slip line drops below its cell: the click that opens it, however long
// it is held, chooses nothing; the item then clicked is the one chosen.
TEST_F(Screens, TheTaxKindListChoosesTheItemClicked) {
    frame->showWindow(QStringLiteral("frm整備伝票"), false);
    settle();
    auto* w = &tavro::form<frm整備伝票>();
    tavro::slips::SlipLineGrid* g = w->vsFGrid;
    namespace lc = tavro::slips::linecol;
    g->setFocus();
    g->select(1, lc::TaxKind, 1, lc::TaxKind);
    QTest::keyClick(g, Qt::Key_F2);
    auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_TRUE(box);
    const int before = box->currentIndex();
    const QPoint pointer = box->mapToGlobal(box->rect().center());
    QTest::mousePress(box, Qt::LeftButton, {}, box->rect().center());
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_GE(list->mapToGlobal(QPoint(0, 0)).y(), box->mapToGlobal(QPoint(0, box->height())).y());
    // A slow click: released a moment later, a pixel off.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseMove(list->viewport(), list->viewport()->mapFromGlobal(pointer + QPoint(0, 1)));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->viewport()->mapFromGlobal(pointer + QPoint(0, 1)));
    EXPECT_EQ(box->currentIndex(), before);

    if (!list->isVisible()) box->showPopup();
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QPoint item = list->visualRect(list->model()->index(box->findText(u("外税")), 0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, item);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, item);
    EXPECT_FALSE(list->isVisible());
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_EQ(g->textMatrix(1, lc::TaxKind), u("外税"));
    w->close();
    tavro::unload<frm整備伝票>();
    settle();
}

// Both consoles with a long customer and vehicle: every box has its caption beside it and shows
// its value whole, on the working screen, in the console's detail view (F9), on every page of
// the insurance console, and on the vehicle form, which shares the vehicle boxes.
TEST_F(Screens, EveryBoxOfTheConsolesHasItsCaptionAndShowsItsValueWhole) {
    const QStringList continued = {QStringLiteral("txt氏名2"), QStringLiteral("Text3")};  // second lines
    frame->TlbMain_ButtonClick(QStringLiteral("bSETAI"));
    settle();
    auto* console = dynamic_cast<frm整備顧客*>(frame->mdiArea->subWindowList().value(0)->widget());
    ASSERT_TRUE(console);
    showALongCustomerAndVehicle(console->customer, console->vehicle);
    console->cmdFkey[0]->setFocus();
    for (const char* view : {"certificate", "F9"}) {
        SCOPED_TRACE(view);
        if (view[0] == 'F') console->cmdFkey[8]->click();
        settle();
        keepPicture(frame, QStringLiteral("bSETAI-long-%1").arg(QLatin1String(view)));
        expectCaptionsAndRoom(console, continued);
        EXPECT_EQ(scrolledSideways(console).join(u'\n').toStdString(), "");
    }

    const tavro::WindowEntry* e = tavro::findWindow(QStringLiteral("frm任意保険顧客"));
    ASSERT_TRUE(e && e->instance);
    auto* insurance = dynamic_cast<frm任意保険顧客*>(e->instance());
    ASSERT_TRUE(insurance);
    insurance->setParent(frame, insurance->windowFlags() | Qt::Window);
    insurance->show();
    showALongCustomerAndVehicle(insurance->customer, insurance->vehicle);
    // The user's address as the console writes it there: the customer's first address line.
    insurance->line(QStringLiteral("txt_使用住所(11)"))->setText(g_Kokyaku.住所1);
    insurance->Text10->setText(QStringLiteral("AB12345678-001"));
    for (tavro::EraDateBox* d : insurance->ImDate2) d->setValue(20261228);
    insurance->Combo1->setEditText(QStringLiteral("総合自動車保険"));
    insurance->Combo2->setEditText(QStringLiteral("三留田一郎"));
    insurance->text14(0)->setText(QStringLiteral("1,500,000"));
    insurance->text14(3)->setText(QStringLiteral("123,456"));
    insurance->text14(8)->setText(QStringLiteral("ノンフリート"));
    insurance->Combo3[0]->setEditText(QStringLiteral("35歳以上補償"));
    insurance->Text13[0]->setText(QStringLiteral("本人・配偶者限定"));
    insurance->Text12[0]->setText(g_Kokyaku.顧客名);
    insurance->Text12[1]->setText(g_Kokyaku.住所1 + g_Kokyaku.住所2);
    insurance->cmdFkey[0]->setFocus();
    // Every page of its tabs, with and without the certificate panel.
    const QList<QTabWidget*> tabs = insurance->findChildren<QTabWidget*>();
    EXPECT_EQ(tabs.size(), 2);
    for (bool certificate : {false, true}) {
        insurance->certificatePanel->setVisible(certificate);
        for (int page = 0; page < 3; ++page) {
            QString pages;
            for (QTabWidget* t : tabs) {
                t->setCurrentIndex(std::min(page, t->count() - 1));
                pages += t->tabText(t->currentIndex()) + u' ';
            }
            SCOPED_TRACE(((certificate ? QStringLiteral("certificate ") : QString()) + pages).toStdString());
            settle();
            keepPicture(insurance, QStringLiteral("frm任意保険顧客-long-%1-%2").arg(certificate).arg(page));
            expectCaptionsAndRoom(insurance, continued);
            EXPECT_EQ(scrolledSideways(insurance).join(u'\n').toStdString(), "");
            EXPECT_LE(insurance->minimumSizeHint().width(), tavro::largestOpening().width());
        }
    }
    folder->answers({tavro::vbYes, tavro::vbYes});
    insurance->close();
    if (e->unload) e->unload();
    settle();

    // The vehicle form shows the same vehicle boxes.
    const tavro::WindowEntry* v = tavro::findWindow(QStringLiteral("Syaryo"));
    ASSERT_TRUE(v && v->instance);
    auto* form = dynamic_cast<Syaryo*>(v->instance());
    ASSERT_TRUE(form);
    form->setParent(frame, form->windowFlags() | Qt::Window);
    form->show();
    showALongCustomerAndVehicle(nullptr, form->vehicle);
    form->cmdFkey[0]->setFocus();
    settle();
    keepPicture(form, QStringLiteral("Syaryo-long"));
    expectCaptionsAndRoom(form, continued);
    folder->answers({tavro::vbYes, tavro::vbYes});
    form->close();
    if (v->unload) v->unload();
    settle();
}

// Switching the working screens unloads the one that goes before the next loads: the console
// opened from the list keeps its new customer and vehicle current (the list going later took
// them away), and 伝 on the console takes them with it, so the slip editor opens empty, with
// no question over an emptied frame.
TEST_F(Screens, TheSlipKeyOnAnEmptyConsoleOpensAnEmptySlip) {
    frame->TlbMain_ButtonClick(QStringLiteral("bSETAI"));
    settle();
    auto* console = dynamic_cast<frm整備顧客*>(frame->mdiArea->subWindowList().value(0)->widget());
    ASSERT_TRUE(console);
    EXPECT_EQ(QString::number(g_KokyakuCode), console->customer->im_NO->text());
    EXPECT_EQ(QString::number(g_SyaryoID), console->lblSno->text());
    console->cmdFkey[8]->click();  // F9 and back: a command of the console's own
    console->cmdFkey[8]->click();
    folder->clearMsgBoxes();
    QString customer = QStringLiteral("not opened");
    tavro::test::whenModal<frm整備伝票>([&customer](frm整備伝票* e) {
        customer = e->KokyakuCode->text();
        e->Command7->click();  // 戻る
    });
    frame->TlbMain_ButtonClick(QStringLiteral("bDENPYOU"));
    settle();
    EXPECT_EQ(customer, QString());
    EXPECT_FALSE(folder->prompts().contains(QStringLiteral("顧客名を選んで下さい。")));
}

// A report's preview opens as large as the frame allows, inside it.
TEST_F(Screens, AReportPreviewOpensInsideTheFrame) {
    g_DB->execute(QStringLiteral("INSERT INTO 請求合計マスター (伝票番号, 顧客コード, 日付) VALUES (1, 0, 20260401)"));
    bool shown = false;
    tavro::test::whenModal<tavro::reports::ReportPreview>([&](tavro::reports::ReportPreview* p) {
        shown = true;
        EXPECT_TRUE(insideFrame(frame, p)) << p->x() << "," << p->y() << " " << p->width() << "x" << p->height();
        EXPECT_EQ(p->size(), tavro::largestOpening());
        p->reject();
    });
    const tavro::reports::ReportJob job{QStringLiteral("mitumori.rpt"),
                                        tavro::reports::Selection(QStringLiteral("請求合計マスター.伝票番号"), QStringLiteral("="), 1)};
    const tavro::reports::ReportResult r = tavro::reports::runReport(job, tavro::reports::Output::Preview, {}, frame);
    EXPECT_TRUE(shown) << r.error.toStdString();
}

// A line or panel that a window shows later (a note after a delete, a panel uncovered) takes a
// place kept for it: no command moves from under the pointer. Every registered window is opened,
// and each part of it that waits hidden in its layout is shown in turn; a part that moves one of
// the window's commands must be one the clerk asked for, with its row here.
TEST_F(Screens, APartShownLaterMovesNoCommand) {
    // Parts shown on a command of their own that lays the window out anew, with why.
    const std::map<QString, const char*> asked = {
        {u("frmPrnA4SET/SSTab1"), "the layout settings, shown and hidden again by 書式設定"},
        {u("frmPrnJIBAI/SSTab1"), "the layout settings, shown and hidden again by 書式設定"},
        {u("frm軽車検/SSTab1"), "the layout settings, shown and hidden again by 書式設定"},
        {u("frm軽車検申請管理/SSTab1"), "the layout settings, shown and hidden again by 書式設定"},
    };
    ASSERT_NO_FATAL_FAILURE(writeOpenersHandOffs(*folder));
    QStringList moving, parts;
    forEachRegisteredWindow(*folder, frame, [&](const QString& name, QWidget* w) {
        QList<QPointer<QWidget>> hidden;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            QWidget* parent = c->parentWidget();
            if (!c->isWindow() && c->isHidden() && !qobject_cast<QAbstractButton*>(c) && parent && parent->isVisible() &&
                parent->layout() && parent->layout()->indexOf(c) >= 0)
                hidden << c;
        }
        auto places = [w] {
            QMap<QString, QPoint> at;
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->isVisible()) at[b->text().simplified() + u'(' + b->objectName() + u')'] = b->mapTo(w, QPoint());
            return at;
        };
        for (const QPointer<QWidget>& part : hidden) {
            if (!part) continue;
            const QString named = name + u'/' + (part->objectName().isEmpty() ? QString::fromLatin1(part->metaObject()->className())
                                                                              : part->objectName());
            parts << named;
            const QMap<QString, QPoint> before = places();
            part->show();
            if (w->layout()) w->layout()->activate();
            settle();
            const QMap<QString, QPoint> after = places();
            QStringList moved;
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                if (after.contains(it.key()) && after[it.key()] != it.value()) moved << it.key();
            if (!moved.isEmpty() && !asked.count(named)) moving << named + QStringLiteral(" moves ") + moved.join(u", ");
            if (!moved.isEmpty()) parts << named + QStringLiteral(" (moves)");
            if (part) part->hide();
            settle();
        }
    });
    RecordProperty("parts shown later", parts.join(u", ").toStdString());
    EXPECT_EQ(moving.join(u'\n').toStdString(), "");
    for (const auto& [named, why] : asked)
        EXPECT_TRUE(parts.contains(named + QStringLiteral(" (moves)"))) << "a row no part answers to: " << named.toStdString();
}

// The print windows with their shipped layouts: what they print, on which paper, from which rows.
#include "layout_fixture.h"
#include "syaken_fixture.h"

#include "documents/layoutwindows.h"
#include "platform/componentloader.h"
#include "platform/formregistry.h"
#include "print/drawmm.h"
#include "print/picturebox.h"
#include "support/gridclick.h"
#include "support/screenchecks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace layout_test;
using tavro::PrimRecord;

namespace {

class Windows : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        const QStringList captions = syakenCaptions();
        ASSERT_EQ(captions.size(), 112);
        writeHandOff(captions, {syakenRecord()}, QStringLiteral("Syaken.vsg"));
    }
    void TearDown() override {
        tavro::unloadAllForms();
        LayoutTest::TearDown();
    }
    template <class T>
    T& open() {
        T& w = tavro::form<T>();
        EXPECT_TRUE(w.Form_Load());
        w.show();
        return w;
    }
    // Prints through the window onto the recording back end of the printer.
    std::vector<PrimRecord> printRecorded(tavro::layout::LayoutEditor& e) {
        auto& rec = tavro::printer().startRecording();
        folder->answer(tavro::vbOK);
        e.Command2_Click();
        auto out = rec.records;
        tavro::printer().stopRecording();
        return out;
    }
};

// The values of the text data items a layout names (digit cells print one character each).
QStringList namedValues(const tavro::Grid& items, const QStringList& record) {
    QStringList out;
    for (int r = 1; r < items.rows(); ++r)
        if (items.textMatrix(r, 6) == QLatin1String("2") && items.textMatrix(r, 9).toInt() == 0)
            out << record.value(items.textMatrix(r, 7).toInt());
    return out;
}

void checkShipped(const std::vector<PrimRecord>& rs, const tavro::Grid& items, const QStringList& record,
                  double pageW, double pageH, int minimum) {
    const QStringList named = namedValues(items, record);
    EXPECT_GE(named.size(), minimum);
    QStringList printed;
    for (const PrimRecord& r : rs)
        if (r.kind == PrimRecord::Text) printed << r.text;
    for (const QString& v : named)
        if (!v.isEmpty()) EXPECT_EQ(printed.count(v), 1) << v.toStdString();
    checkPage(rs, record, pageW, pageH);
}

TEST_F(Windows, ShippedCopiesPrintEveryValueOnceInsideTheirPaper) {
    struct Doc {
        const char* name;
        std::function<tavro::layout::LayoutEditor&()> open;
        double wMm, hMm;
        int minimum;
    };
    const Doc docs[] = {
        {"A4 copy", [&]() -> auto& { return *open<frmPrnA4SET>().editor; }, 297, 210, 30},
        {"light copy", [&]() -> auto& { return *open<frm軽車検>().editor; }, 182, 257, 30},
    };
    for (const Doc& d : docs) {
        SCOPED_TRACE(d.name);
        auto& e = d.open();
        const QStringList record = tavro::layout::LayoutEditor::rowCells(*e.FGrid, 1);
        const auto rs = printRecorded(e);
        EXPECT_NEAR(tavro::printer().ScaleWidth(), puf_MmToTwip(d.wMm), 60);
        EXPECT_NEAR(tavro::printer().ScaleHeight(), puf_MmToTwip(d.hMm), 60);
        checkShipped(rs, *e.vsFGrid, record, tavro::printer().ScaleWidth(), tavro::printer().ScaleHeight(), d.minimum);
        tavro::unloadAllForms();
    }
}

TEST_F(Windows, ShippedApplicationDrawsLayoutThreeAndPrintsLayoutTwoAtTheSamePlaces) {
    auto& w = open<frm軽車検申請管理>();
    const char* entries[14] = {"品川 480 あ 12", "申請 太郎", "東京都港区芝1-1", "旧使 次郎", "千葉県千葉市1-1", "旧所 三郎",
                               "埼玉県川口市1-1", "ｻﾄｳ ｲﾁﾛｳ", "佐藤 一郎", "東京都千代田区丸の内1-1-1", "すずき はなこ",
                               "鈴木 花子", "神奈川県横浜市中区本町1-1", "東京都新宿区西新宿2-8-1"};
    for (int i = 0; i < 14; ++i) w.Text2[i]->setText(u(entries[i]));
    w.opSai[0]->setChecked(true);
    for (int i = 0; i < 3; ++i) w.txt作成日[i]->setText(QString::number(8 - i));
    w.ps_EntryApply();
    auto& e = *w.editor;
    const QStringList record = tavro::layout::LayoutEditor::rowCells(*e.FGrid, 1);
    const double pageW = puf_MmToTwip(210), pageH = puf_MmToTwip(297);

    auto& preview = e.picMain->startRecording();
    e.ps_PrnPreview();
    const auto drawn = preview.records;
    e.picMain->stopRecording();
    checkShipped(drawn, *e.vsFGrid, record, pageW, pageH, 20);

    const auto printed = printRecorded(e);
    checkShipped(printed, *e.PrnGrid, record, pageW, pageH, 20);
    // Every value lands where the full layout draws it.
    for (const PrimRecord& p : printed) {
        if (p.kind != PrimRecord::Text) continue;
        const bool same = std::any_of(drawn.begin(), drawn.end(), [&](const PrimRecord& d) {
            return d.kind == PrimRecord::Text && d.text == p.text && std::abs(d.x - p.x) < 1 && std::abs(d.y - p.y) < 1;
        });
        EXPECT_TRUE(same) << p.text.toStdString();
    }
}

TEST_F(Windows, ShippedPostcardsPrintEveryValueOnceOnTheCard) {
    const QStringList inspection = QString::fromUtf8(
        "印刷,車検満了日,名前,郵便番号,住所,,車名,愛称,登録番号,初年度,登録年月日,車検年,車検月,車検日,"
        "自賠責金額,重量税金額,印紙代,代行料,合計,誕生日,CD,ふりがな,名前2,住所2").split(u',');
    const QStringList insurance = QString::fromUtf8(
        "印刷,保険満了日,契約氏名,郵便番号,住所,住所２,電話番号,車名・愛称,登録番号,初年度,車検満了日,対人,"
        "対物,搭乗者,車両区分,保険種類,保険料,運転者条件,特約条件,限定運転者,,,").split(u',');
    const QStringList inspectionRow = QString::fromUtf8(
        "True|R08/05/20|山田 太郎|123-4567|東京都港区芝1-1|03-1111-2222|カローラ|ｱｸｼｵ|品川500さ1234|H30/04|"
        "H30/04/08|R08|05|20|17,650|24,600|1,800|11,000|55,050|||||").split(u'|');
    const QStringList insuranceRow = QString::fromUtf8(
        "True|R08/06/01|鈴木 花子|123-4567|東京都港区芝1-1||03-1111-2222|カローラ ｱｸｼｵ|品川500さ1234|"
        "H30/04|R08/05/20|有り|有り|無し|一般車両|総合自動車保険|54210|26歳以上|||||").split(u'|');
    struct {
        const char* name;
        qint32 layout;
        const QStringList& captions;
        const QStringList& values;
    } cards[] = {{"inspection due", 1, inspection, inspectionRow}, {"insurance due", 2, insurance, insuranceRow}};
    for (const auto& c : cards) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.captions.size(), c.values.size());
        writeHandOff(c.captions, {c.values});
        auto& w = open<frmPrnHAGAKI裏>();
        auto& e = *w.editor;
        const int i = e.ComboNM->findData(c.layout);
        ASSERT_GE(i, 0);
        e.ComboNM->setCurrentIndex(i);
        e.ComboNM_Click(i);
        tavro::printer().setPaperSize(43);
        const auto rs = printRecorded(e);
        checkShipped(rs, *e.vsFGrid, c.values, puf_MmToTwip(100), puf_MmToTwip(148), 4);
        // The amounts in digit cells: every digit of each amount is printed.
        QString digits;
        for (const PrimRecord& r : rs)
            if (r.kind == PrimRecord::Text && r.text.size() == 1 && (r.text[0].isDigit() || r.text == u(","))) digits += r.text;
        EXPECT_GE(digits.size(), c.layout == 1 ? 27 : 6);
        tavro::unloadAllForms();
    }
}

}  // namespace

namespace {

// A due list's grid as it saves it: column 0 a check column, ticks as check states.
void writeDueList(tavro::test::ProgramFolder& folder, const std::vector<std::pair<bool, QString>>& rows) {
    tavro::Grid g;
    g.setRows(static_cast<int>(rows.size()) + 1);
    g.setCols(24);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setColDataType(0, tavro::Grid::Boolean);
    const QStringList captions = QString::fromUtf8(
        "印刷,車検満了日,名前,郵便番号,住所,,車名,愛称,登録番号,初年度,登録年月日,車検年,車検月,車検日,"
        "自賠責金額,重量税金額,印紙代,代行料,合計,誕生日,CD,ふりがな,名前2,住所2").split(u',');
    for (int c = 0; c < 24; ++c) g.setTextMatrix(0, c, captions[c]);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        g.setCellChecked(r, 0, rows[i].first ? tavro::Grid::Checked : tavro::Grid::Unchecked);
        g.setTextMatrix(r, 1, QStringLiteral("R08/05/%1").arg(r, 2, 10, QLatin1Char('0')));
        g.setTextMatrix(r, 2, rows[i].second);
        g.setTextMatrix(r, 6, QStringLiteral("Corolla"));
        g.setTextMatrix(r, 8, QStringLiteral("500-%1").arg(r));
        g.setTextMatrix(r, 14, QStringLiteral("17,650"));
        g.setTextMatrix(r, 15, QStringLiteral("24,600"));
        g.setTextMatrix(r, 16, QStringLiteral("1,800"));
        g.setTextMatrix(r, 17, QStringLiteral("11,000"));
        g.setTextMatrix(r, 18, QStringLiteral("55,050"));
    }
    ASSERT_TRUE(g.saveGrid(folder.file(QStringLiteral("Temp.vsg"))));
}

QStringList names(const std::vector<Word>& words, const QStringList& wanted) {
    QStringList out;
    for (const Word& w : words)
        if (wanted.contains(w.text)) out << w.text;
    return out;
}

}  // namespace

TEST_F(Windows, PostcardBacksPrintTheTickedRowsInListOrder) {
    writeDueList(*folder, {{true, u("Sato")}, {false, u("Ito")}, {true, u("Kato")}, {false, u("Abe")}, {true, u("Mori")}});
    auto& w = open<frmPrnHAGAKI裏>();
    EXPECT_EQ(w.windowTitle(), u("ハガキ裏面印刷"));
    EXPECT_TRUE(w.editor->SSTab1->isVisibleTo(&w));
    EXPECT_EQ(w.editor->picMain->Width(), 5085);
    folder->answer(tavro::vbOK);
    w.editor->Command2->click();
    EXPECT_EQ(pdfPages(pdfPath()), 3);
    const QStringList all{u("Sato"), u("Ito"), u("Kato"), u("Abe"), u("Mori")};
    EXPECT_EQ(names(pdfWords(pdfPath()), all), (QStringList{u("Sato"), u("Kato"), u("Mori")}));
}

// The back side open on one due list takes another written with other columns (its opener asks for
// it again): the item grid's データ項目 offers the captions of the list it took.
TEST_F(Windows, PostcardBacksOfferTheDataItemsOfTheListTheyTake) {
    writeHandOff({u("印刷"), u("氏名")}, {{u("True"), u("山田")}});
    auto& w = open<frmPrnHAGAKI裏>();
    ASSERT_EQ(w.editor->vsFGrid->colComboList(7), u("#1;氏名|"));
    writeHandOff({u("印刷"), u("氏名"), u("保険会社")}, {{u("True"), u("山田"), u("東京海上")}});
    ASSERT_EQ(tavro::layout::handOffWays<frmPrnHAGAKI裏>().reread(w), &w);
    EXPECT_EQ(w.editor->FGrid->textMatrix(0, 2), u("保険会社"));
    EXPECT_EQ(w.editor->dataItemList(), u("#1;氏名|#2;保険会社|"));
    EXPECT_EQ(w.editor->vsFGrid->colComboList(7), u("#1;氏名|#2;保険会社|"));
}

TEST_F(Windows, PostcardBacksWithNoTickPrintNothingAndPreviewRowOne) {
    writeDueList(*folder, {{false, u("Sato")}, {false, u("Ito")}});
    auto& w = open<frmPrnHAGAKI裏>();
    auto& rec = w.editor->picMain->startRecording();
    w.editor->ps_PrnPreview();
    QStringList shown;
    for (const PrimRecord& r : rec.records) shown << r.text;
    w.editor->picMain->stopRecording();
    EXPECT_TRUE(shown.contains(u("Sato")));
    EXPECT_FALSE(shown.contains(u("Ito")));
    folder->answer(tavro::vbOK);
    w.editor->Command2->click();
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

TEST_F(Windows, EachDocumentPrintsOnItsPaper) {
    struct {
        const char* name;
        std::function<tavro::layout::LayoutEditor&()> open;
        double w, h;  // points
    } docs[] = {
        {"A4 copy, landscape", [&]() -> auto& { return *open<frmPrnA4SET>().editor; }, 841.9, 595.3},
        {"light copy, JIS B5", [&]() -> auto& { return *open<frm軽車検>().editor; }, 515.9, 728.5},
        {"application, A4", [&]() -> auto& { return *open<frm軽車検申請管理>().editor; }, 595.3, 841.9},
    };
    for (const auto& d : docs) {
        SCOPED_TRACE(d.name);
        QFile::remove(pdfPath());
        auto& e = d.open();
        folder->answer(tavro::vbOK);
        e.Command2->click();
        const QString info = tool(QStringLiteral("pdfinfo"), {pdfPath()});
        const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        EXPECT_NEAR(m.captured(1).toDouble(), d.w, 1);
        EXPECT_NEAR(m.captured(2).toDouble(), d.h, 1);
        EXPECT_EQ(pdfPages(pdfPath()), 1);
        // The chassis number lands at the millimetres of its item.
        const tavro::Grid& items = e.PrnGrid ? *e.PrnGrid : *e.vsFGrid;
        int row = 0;
        for (int r = 1; r < items.rows() && !row; ++r)
            if (items.textMatrix(r, 6) == u("2") && items.textMatrix(r, 7) == u("28")) row = r;
        ASSERT_GT(row, 0);
        const auto words = pdfWords(pdfPath());
        const auto it = std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text == u("NZE161-7012345"); });
        ASSERT_NE(it, words.end());
        EXPECT_NEAR(it->x, items.textMatrix(row, 2).toDouble(), 0.5);
        EXPECT_NEAR(it->y, items.textMatrix(row, 1).toDouble(), 0.5);
        tavro::unloadAllForms();
    }
}

TEST_F(Windows, ApplicationEntriesGoIntoTheirColumns) {
    auto& w = open<frm軽車検申請管理>();
    const tavro::Grid& g = *w.editor->FGrid;
    EXPECT_EQ(w.windowTitle(), u("軽自動車車検申請管理"));
    EXPECT_FALSE(w.editor->SSTab1->isVisibleTo(&w));
    EXPECT_EQ(g.textMatrix(0, 112), u("使用の本拠地"));
    EXPECT_TRUE(w.editor->dataItemList().endsWith(u("#112;使用の本拠地|")));
    EXPECT_EQ(w.Text2[8]->text(), u("佐藤 一郎"));
    EXPECT_EQ(w.Text2[13]->text(), QString());  // not 定員2
    EXPECT_EQ(w.lblEra->text(), u("令和"));
    // The user's and the owner's boxes show an address of twenty characters whole.
    QCoreApplication::processEvents();
    for (int i = 7; i <= 12; ++i)
        EXPECT_GE(w.Text2[i]->width(), w.Text2[i]->fontMetrics().horizontalAdvance(u("東京都千代田区麹町一丁目二番三号ハイツ"))) << i;

    struct {
        int field;
        const char* typed;
        int column;
        const char* stored;
    } cases[] = {
        {0, " 品川 480 あ 12 ", 108, "品川 480 あ 12"}, {1, "申請 太郎", 83, "申請 太郎"},
        {2, "東京都港区", 84, "東京都港区"},         {3, "旧使用", 85, "旧使用"},
        {4, "旧使用住所", 86, "旧使用住所"},         {5, "旧所有", 87, "旧所有"},
        {6, "旧所有住所", 88, "旧所有住所"},         {7, " ﾔﾏﾀﾞ ", 3, " ﾔﾏﾀﾞ "},
        {8, "使用 者 ", 42, "使用 者 "},             {9, "使用住所", 43, "使用住所"},
        {10, " すずき ", 92, "すずき"},              {11, "所有者", 40, "所有者"},
        {12, "所有住所", 41, "所有住所"},            {13, "東京都千代田区", 112, "東京都千代田区"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        w.Text2[c.field]->setText(u(c.typed));
        w.ps_EntryApply();
        EXPECT_EQ(g.textMatrix(1, c.column), u(c.stored));
    }
    EXPECT_EQ(g.textMatrix(1, 109), QString());  // 定員2 stays as handed over

    w.opSai[1]->click();
    EXPECT_EQ((QStringList{g.textMatrix(1, 89), g.textMatrix(1, 90), g.textMatrix(1, 91)}),
              (QStringList{QString(), u("○"), QString()}));
    w.txt作成日[0]->setText(u("8"));
    w.ps_EntryApply();
    EXPECT_EQ((QStringList{g.textMatrix(1, 93), g.textMatrix(1, 94), g.textMatrix(1, 95)}),
              (QStringList{u("8"), QString(), QString()}));

    // Enter walks the fields; from the date to the first field, from the last one to "印刷実行".
    QApplication::setActiveWindow(&w);
    w.txt作成日[2]->setFocus();
    QTest::keyClick(w.txt作成日[2], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.Text2[0]);
    w.Text2[12]->setFocus();
    QTest::keyClick(w.Text2[12], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.Text2[13]);
    QTest::keyClick(w.Text2[13], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.editor->Command2);
}

// The application's two item grids take the input method in the 文字 column (5) only: what each
// tells the input method while its current cell is there.
TEST_F(Windows, ApplicationOpensTheInputMethodInTheTextColumnOnly) {
    auto& w = open<frm軽車検申請管理>();
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
    for (tavro::Grid* g : {w.editor->vsFGrid, w.editor->PrnGrid}) {
        SCOPED_TRACE(g->objectName().toStdString());
        ASSERT_GE(g->rows(), 2);
        g->setRow(1);
        for (const auto& [col, open] : {std::pair{5, true}, std::pair{2, false}, std::pair{5, true}, std::pair{9, false}}) {
            g->setCol(col);
            EXPECT_EQ(tavro::takesInputMethod(g), open) << col;
        }
    }
}

TEST_F(Windows, ApplicationPrintsItsPrintLayoutAndReloadsItAfterASave) {
    auto& w = open<frm軽車検申請管理>();
    auto& e = *w.editor;
    EXPECT_EQ(e.mDID, 3);
    const int printRows = e.PrnGrid->rows();
    EXPECT_LT(printRows, e.vsFGrid->rows());  // layout 2 has no frames or captions

    // The print draws layout 2: no captions, even though the preview shows them.
    const auto rs = printRecorded(e);
    QStringList printed;
    for (const PrimRecord& r : rs) printed << r.text;
    EXPECT_FALSE(printed.contains(u("軽自動車検査証記入申請書")));
    EXPECT_TRUE(printed.contains(u("佐藤 一郎")));
    EXPECT_FALSE(std::any_of(rs.begin(), rs.end(), [](const PrimRecord& r) { return r.kind == PrimRecord::Box; }));

    // Layout 2 saved with fewer items: PrnGrid holds those alone.
    const int i = e.ComboNM->findData(2);
    ASSERT_GE(i, 0);
    e.ComboNM->setCurrentIndex(i);
    e.ComboNM_Click(i);
    while (e.vsFGrid->rows() > 3) e.vsFGrid->removeItem(e.vsFGrid->rows() - 1);
    folder->answer(tavro::vbOK);
    e.cmdSave_Click();
    EXPECT_EQ(e.PrnGrid->rows(), 3);
    EXPECT_EQ(e.store()->items(2).size(), 2);
}

// The application hears its own store of the layout file like any other: afterwards 印刷実行 still
// prints the record it shows, on the print layout, and says nothing but its own question.
TEST_F(Windows, ApplicationPrintsWhatItShowsAfterItsOwnStore) {
    struct Store {
        const char* caption;
        QPushButton* tavro::layout::LayoutEditor::*button;
        std::vector<int> answers;
    };
    const Store stores[] = {
        {"書式保存", &tavro::layout::LayoutEditor::cmdSave, {tavro::vbOK}},
        {"基本更新", &tavro::layout::LayoutEditor::Command10, {}},
        {"削除", &tavro::layout::LayoutEditor::Command11, {tavro::vbYes}},
    };
    for (const Store& s : stores) {
        SCOPED_TRACE(s.caption);
        auto& w = open<frm軽車検申請管理>();
        auto& e = *w.editor;
        e.Command7->click();  // 書式設定
        QPushButton* store = e.*s.button;
        ASSERT_EQ(store->text(), u(s.caption));
        for (const int a : s.answers) folder->answer(a);
        store->click();
        QCoreApplication::processEvents();  // the turn of the event loop that delivers the notice

        folder->clearMsgBoxes();
        auto& rec = tavro::printer().startRecording();
        folder->answer(tavro::vbOK);
        e.Command2->click();
        QStringList printed;
        for (const PrimRecord& r : rec.records) printed << r.text;
        tavro::printer().stopRecording();
        EXPECT_TRUE(printed.contains(u("佐藤 一郎"))) << printed.join(u'|').toStdString();
        EXPECT_EQ(folder->prompts(), QStringList{u("用紙を準備して下さい。\r\nＯＫで印刷を開始します。")});
        tavro::unloadAllForms();
    }
}

// The application's print layout corrected by hand in its grid (a place typed over): 基本更新 (a
// printer named), or
// the layout file stored by another window, keeps the correction, while the print layout's other
// items follow what was stored.
TEST_F(Windows, ApplicationKeepsAHandEditOfItsPrintLayoutWhileFollowingItsFile) {
    auto& w = open<frm軽車検申請管理>();
    auto& e = *w.editor;
    e.Command7->click();  // 書式設定
    e.SSTab1->setCurrentIndex(1);
    ASSERT_GE(e.PrnGrid->rows(), 3);
    tavro::test::typeCell(e.PrnGrid, 1, 1, u("99"));
    ASSERT_EQ(e.PrnGrid->textMatrix(1, 1), u("99"));
    const QString other = e.PrnGrid->textMatrix(2, 2);

    // The printer named in the header and stored by 基本更新.
    e.SSTab1->setCurrentIndex(2);
    e.TextPRNNM->setFocus();
    e.TextPRNNM->lineEdit()->selectAll();
    tavro::test::typeText(e.TextPRNNM->lineEdit(), u("PDF"));
    e.Command10->click();  // 基本更新
    QCoreApplication::processEvents();
    ASSERT_EQ(e.store()->header(e.mDID)->printer.value_or(QString()), u("PDF"));
    EXPECT_EQ(e.PrnGrid->textMatrix(1, 1), u("99")) << "基本更新";

    // Another window stores the print layout with its second item moved.
    auto elsewhere = tavro::layout::LayoutStore::open(QString::fromLatin1(tavro::files::LayoutKeiApplication),
                                                      tavro::layout::Generation::Second);
    QList<QStringList> rows = elsewhere->items(2);
    ASSERT_GE(rows.size(), 2);
    rows[1][2] = u("77");
    elsewhere->saveItems(2, rows);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.PrnGrid->textMatrix(1, 1), u("99")) << "stored elsewhere";
    EXPECT_EQ(e.PrnGrid->textMatrix(2, 2), u("77")) << "the stored item is not followed (was " << other.toStdString() << ")";
}

// The first generation keeps one item list per file: rows of every did are shown, printed and
// saved under the current layout; an empty 印刷 cell stops the preview and is left out on paper.
TEST_F(Windows, FirstGenerationShowsPrintsAndSavesEveryItem) {
    writeLayouts({{1, u("車検証控え")}},
                 {{1, cells({"True", "20", "20", "5", "0", "One", "1", "0"})},
                  {7, cells({"True", "30", "20", "5", "0", "", "2", "21"})},
                  {9, cells({"", "40", "20", "5", "0", "Gone", "1", "0"})}},
                 u("SYAKENPRN97.mdb"));
    auto& w = open<frmPrnA4SET>();
    auto& e = *w.editor;
    EXPECT_EQ(w.windowTitle(), u("普通車車検控え印刷印刷"));
    EXPECT_EQ(e.vsFGrid->rows(), 4);
    EXPECT_TRUE(folder->prompts().isEmpty());
    EXPECT_FALSE(e.ComboNM->isEnabled());

    // An inserted row has an empty 印刷 cell.
    e.vsFGrid->setRow(1);
    e.Command1->click();
    for (auto [c, t] : {std::pair{1, "50"}, {2, "20"}, {3, "5"}, {5, "Inserted"}, {6, "1"}}) e.vsFGrid->setTextMatrix(1, c, u(t));
    emit e.vsFGrid->afterEdit(1, 6);
    EXPECT_EQ(folder->prompts(), QStringList{u("エラーが発生しました！\r\n数値・コマンドを確認してください！！")});

    const auto rs = printRecorded(e);
    QStringList printed;
    for (const PrimRecord& r : rs) printed << r.text;
    EXPECT_EQ(printed, (QStringList{u("One"), u("トヨタ")}));
    EXPECT_EQ(folder->prompts().last(), u("A4用紙を準備して下さい。\r\nＯＫで印刷を開始します。"));

    folder->answer(tavro::vbOK);
    e.cmdSave_Click();
    auto db = folder->openDatabase(u("SYAKENPRN97.mdb"));
    EXPECT_EQ(db->scalar(u("SELECT COUNT(*) FROM 印刷設定 WHERE did = 1")).toInt(), 4);
    EXPECT_EQ(db->scalar(u("SELECT COUNT(*) FROM 印刷設定")).toInt(), 4);
}

TEST_F(Windows, AMissingHandOffFileKeepsTheWindowShut) {
    QFile::remove(folder->file(u("Syaken.vsg")));
    EXPECT_FALSE(tavro::layout::showLayoutWindow<frmPrnA4SET>(nullptr, false));
    EXPECT_FALSE(tavro::isLoaded<frmPrnA4SET>());
    EXPECT_EQ(folder->prompts().size(), 1);
    EXPECT_TRUE(folder->prompts()[0].startsWith(u("Syaken.vsg を読み込めません。")));
}

// The light-vehicle copy prints on the printer its layout names, found by exact device name; an
// unknown name keeps the current printer.
TEST_F(Windows, TheCopyPrintsOnThePrinterItsLayoutNames) {
    const QString queue = qEnvironmentVariableIsSet("TAVRO_CUPS_QUEUE") ? qEnvironmentVariable("TAVRO_CUPS_QUEUE")
                                                                         : QStringLiteral("TavroPDF");
    if (!tavro::PrinterObject::installedPrinters().contains(queue)) GTEST_SKIP() << "no CUPS test queue";
    // A layout that draws nothing, so that no job reaches the queue.
    writeLayouts({{1, u("控え")}}, {{1, cells({"False", "10", "10", "5", "0", "x", "1"})}}, u("SyakenPrnKei97.mdb"));
    for (const QString& name : {queue.toLower() + u("x"), queue}) {
        SCOPED_TRACE(name.toStdString());
        tavro::printer().usePdf(pdfPath());
        auto& w = open<frm軽車検>();
        w.editor->TextPRNNM->setEditText(name);
        folder->answer(tavro::vbOK);
        w.editor->Command2->click();
        EXPECT_EQ(tavro::printer().DeviceName(), name == queue ? queue : u("PDF"));
        EXPECT_EQ(tavro::printer().PaperSize(), 13);
        tavro::unloadAllForms();
    }
    tavro::printer().usePdf(pdfPath());
}

// The chooser opens each document modally and stays for another; each opening reads Syaken.vsg
// afresh. While a document is open the chooser shows the hourglass, the document does not.
TEST_F(Windows, TheChooserOpensTheCopyAfreshEachTime) {
    frm軽印刷選択 chooser;
    EXPECT_EQ(chooser.windowTitle(), u("軽自動車車検証印刷選択"));
    chooser.show();
    QStringList seen;
    auto closeWhenShown = [&] {
        QTimer::singleShot(0, [&] {
            auto* w = dynamic_cast<LayoutWindowBase*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            seen << w->objectName() + u':' + w->editor->FGrid->textMatrix(1, 42);
            EXPECT_EQ(chooser.cursor().shape(), Qt::WaitCursor);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_NE(w->cursor().shape(), Qt::WaitCursor);
            w->close();
        });
    };
    closeWhenShown();
    chooser.Command1[0]->click();
    QStringList record = syakenRecord();
    record[42] = u("高橋 次郎");
    writeHandOff(syakenCaptions(), {record}, QStringLiteral("Syaken.vsg"));
    closeWhenShown();
    chooser.Command1[0]->click();
    closeWhenShown();
    chooser.Command1[1]->click();
    EXPECT_EQ(seen, (QStringList{u("frm軽車検:佐藤 一郎"), u("frm軽車検:高橋 次郎"), u("frm軽車検申請管理:高橋 次郎")}));
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_NE(chooser.cursor().shape(), Qt::WaitCursor);
    chooser.Command1[2]->click();
    EXPECT_FALSE(chooser.isVisible());
}

// Each print window at its opening size: every box with its caption beside it, every text whole
// in its box, no two captions run together.
TEST_F(Windows, EveryBoxHasItsCaptionAndRoom) {
    auto check = [](QWidget& w, const char* name) {
        SCOPED_TRACE(name);
        QCoreApplication::processEvents();
        tavro::test::keepPicture(&w, QString::fromUtf8(name));
        tavro::test::expectCaptionsAndRoom(&w);
    };
    check(open<frmPrnA4SET>(), "frmPrnA4SET");
    check(open<frm軽車検>(), "frm軽車検");
    check(open<frm軽車検申請管理>(), "frm軽車検申請管理");
    // The postcard backs read the due lists' hand-off.
    writeHandOff({u("印刷"), u("名前")}, {{u("True"), u("山田 太郎")}});
    check(open<frmPrnHAGAKI裏>(), "frmPrnHAGAKI裏");
}

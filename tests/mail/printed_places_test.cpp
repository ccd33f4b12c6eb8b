// Printed texts stay in their places: every label sheet, card and shipped layout printed from a
// record of long real values, read back from the PDF against the rules the page draws and the
// places the paper gives (labels, the card).
#include "documents/jibaientry.h"
#include "documents/layoutwindows.h"
#include "documents/syaken_fixture.h"
#include "mail/addresswindows.h"
#include "mail/fhagaki.h"
#include "mail/frmprnhagaki.h"
#include "mail/frmsyakengaitou.h"
#include "mail/ftack.h"
#include "mail/labelsheet.h"
#include "mail_fixture.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "shell/windowregistry.h"
#include "support/placecheck.h"
#include "common/textnum.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace mail_test;
using tavro::handoff::AddressRecord;
using tavro::test::expectTextsInPlace;
using tavro::test::rulesOf;
using tavro::test::textIn;
using tavro::test::withoutBlanks;

namespace {

// Real values at their real lengths.
const char* const kLongAddress = "東京都世田谷区三軒茶屋二丁目11番22号コーポ三軒茶屋";
const char* const kLongAddress2 = "サンハイツ三軒茶屋401号室";
const char* const kLongName = "有限会社 山田総合運輸 代表取締役 山田 太郎";
const char* const kCareOf = "山田総合運輸株式会社 総務部気付";

class PrintedPlaces : public MailTest {
protected:
    void SetUp() override {
        MailTest::SetUp();
        if (IsSkipped()) return;
        folder->db().execute(
            u("INSERT INTO 自店マスター (自店名, 代表者名, 郵便番号, 住所1, 住所2, 電話番号) VALUES (?,?,?,?,?,?)"),
            {u("平和自動車整備工場"), u("平和 一郎"), u("２２２－００３３"), u("神奈川県横浜市港北区新横浜三丁目19番5号"),
             u("新横浜平和ビル2階"), u("045-123-4567")});
    }
    // Prints twice: onto the recording back end, for the rules the page draws, and into the PDF
    // (kept under the name where TAVRO_KEEP_PRINT_OUTPUT names a folder).
    std::vector<tavro::test::Rule> printBoth(const QString& name, const std::function<void()>& print) {
        auto& rec = tavro::printer().startRecording();
        print();
        const auto rules = rulesOf(rec.records);
        tavro::printer().stopRecording();
        QFile::remove(pdf());
        print();
        const QString keep = qEnvironmentVariable("TAVRO_KEEP_PRINT_OUTPUT");
        if (!keep.isEmpty()) {
            QFile::remove(keep + u'/' + name + QStringLiteral(".pdf"));
            QFile::copy(pdf(), keep + u'/' + name + QStringLiteral(".pdf"));
        }
        return rules;
    }
    // Both codes typed in full-width digits and dashes: the addressee's seven digits in the top
    // boxes, the shop's one in each sender box of the card; and the shop's address 2 printed.
    static void expectCodes(const Page& card) {
        QString code;
        for (const Word& wd : card)
            if (wd.y1 < 21) code += wd.text;
        EXPECT_EQ(code, u("1500043"));
        for (int i = 0; i < 7; ++i) {
            const double left = 6 + 4 * i + (i >= 3 ? 1 : 0);
            const bool inBox = std::any_of(card.begin(), card.end(), [&](const Word& wd) {
                return wd.text == u("2220033").mid(i, 1) && wd.x0 >= left && wd.x1 <= left + 4 && wd.y0 >= 136 &&
                       wd.y1 <= 143;
            });
            EXPECT_TRUE(inBox) << i;
        }
        EXPECT_TRUE(std::any_of(card.begin(), card.end(), [](const Word& wd) { return wd.text.endsWith(u("階")); }));
    }
    static std::vector<AddressRecord> addressees() {
        return {{u("１５０－００４３"), u(kLongAddress), u(kLongAddress2), u(kCareOf), u(kLongName)},
                {u("100-0001"), u("東京都千代田区"), {}, {}, u("山田太郎")},
                {u("530-0001"), u(kLongAddress), {}, {}, u("株式会社ヤマダオートサービス神奈川")}};
    }
};

}  // namespace

// Each sheet kind: every line inside its own label, the long ones made smaller or put on two
// lines within it; the 24-label sheet on the common 63.5 × 33.9 mm labels from 7.25 mm.
TEST_F(PrintedPlaces, LabelLinesStayInTheirLabels) {
    writeTempDat(addressees());
    tavro::registerAddressPrintWindows();
    auto& w = dynamic_cast<FTACK&>(*tavro::findWindow(QStringLiteral("FTACK"))->instance());
    w.TextPRNNM->setEditText(QStringLiteral("PDF"));
    EXPECT_DOUBLE_EQ(tavro::labels::sheetKind(2).leftEdge, 7.25);
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        w.Op[static_cast<size_t>(kind)]->click();
        const auto rules = printBoth(QStringLiteral("labels %1").arg(kind), [&] { w.Command2->click(); });
        const auto pages = pdfPages(pdf());
        ASSERT_EQ(pages.size(), 1u);
        const tavro::labels::SheetKind& sheet = tavro::labels::sheetKind(kind);
        std::vector<QRectF> labels;
        for (int m = 0; m < sheet.labels(); ++m) {
            const typMmPoint c = tavro::labels::cellCorner(sheet, m);
            labels.emplace_back(c.X, c.Y, sheet.labelWidth, sheet.labelHeight);
        }
        expectTextsInPlace(pages[0], {210, 297}, rules, labels);
        // Nothing is lost: the short address whole, the long one's end printed.
        EXPECT_TRUE(find(pages[0], u("東京都千代田区")));
        const bool end = std::any_of(pages[0].begin(), pages[0].end(), [](const Word& wd) { return wd.text.endsWith(u("三軒茶屋")); });
        EXPECT_TRUE(end);
    }
}

// The designed cards (the three shipped layouts) and the quick card: every text on the card and
// apart from the others, the long address above the card's foot, the name clear of 様, the
// sender's address 2 printed and its code digits inside their boxes.
TEST_F(PrintedPlaces, CardTextsStayOnTheCardAndApart) {
    writeTempDat({addressees().front()});
    tavro::registerAddressPrintWindows();
    auto& designer = dynamic_cast<FHAGAKI&>(*tavro::findWindow(QStringLiteral("FHAGAKI"))->instance());
    designer.TextPRNNM->setEditText(QStringLiteral("PDF"));
    EXPECT_EQ(designer.Text1[7]->text(), u("新横浜平和ビル2階"));
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout + 1);
        designer.Image2_Click(layout);
        const auto rules = printBoth(QStringLiteral("card %1").arg(layout + 1), [&] { designer.Command2->click(); });
        const Page card = postcardPage();
        expectTextsInPlace(card, {100, 148}, rules);
        expectCodes(card);
    }
    tavro::unloadAllForms();

    auto& quick = dynamic_cast<frmPrnHAGAKI&>(*tavro::findWindow(QStringLiteral("frmPrnHAGAKI"))->instance());
    const auto rules = printBoth(u("quick card"), [&] { quick.Command2->click(); });
    const Page card = postcardPage();
    expectTextsInPlace(card, {100, 148}, rules);
    expectCodes(card);
}

// The quick card from addresses that fill both address columns beside a 様方 line: every
// character of the address printed, in order, in the address columns, and of the 様方 line in
// its own; nothing off the card, over another text or across a code box.
TEST_F(PrintedPlaces, QuickCardPrintsALongAddressWhole) {
    const struct {
        const char* address1;
        const char* address2;
        const char* careOf = kCareOf;
    } cases[] = {
        {"神奈川県横浜市西区みなとみらい二丁目３番１号クイーンズ", "スクエア横浜タワーＡ棟１２階"},
        {"東京都世田谷区三軒茶屋二丁目１１番２２号", "キャロットタワーレジデンス三軒茶屋４７０１号室"},
        {"東京都千代田区丸の内一丁目", "ビル５Ｆ"},
        // 32 and 22 characters beside a short 様方 line.
        {"北海道札幌市中央区北一条西二丁目１番地３号札幌中央ビジネスタワー", "グランドメゾン札幌大通公園イースト館305号", "鈴木花子様方"},
    };
    std::vector<AddressRecord> records;
    for (const auto& c : cases) records.push_back({u("220-0012"), u(c.address1), u(c.address2), u(c.careOf), u("山田太郎")});
    writeTempDat(records);
    tavro::registerAddressPrintWindows();
    auto& quick = dynamic_cast<frmPrnHAGAKI&>(*tavro::findWindow(QStringLiteral("frmPrnHAGAKI"))->instance());
    const auto rules = printBoth(u("quick card, long address"), [&] { quick.Command2->click(); });
    const auto pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), std::size(cases));
    for (size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(k);
        expectTextsInPlace(pages[k], {100, 148}, rules);
        EXPECT_EQ(textIn(pages[k], QRectF(72.5, 19, 27.5, 129), true).toStdString(),
                  withoutBlanks(puf_KanjiDigits(u(cases[k].address1) + u(cases[k].address2))).toStdString());
        EXPECT_EQ(textIn(pages[k], QRectF(62, 30, 10.5, 118), true).toStdString(), withoutBlanks(u(cases[k].careOf)).toStdString());
    }
}

namespace {

// A print window opened with the long record handed over, and how it prints.
struct LayoutCase {
    const char* name;
    std::function<std::function<void()>()> open;
    QSizeF paper;
};

QStringList longSyakenRecord() {
    QStringList v = layout_test::syakenRecord();
    v[0] = u(kLongName);
    v[8] = u(kLongAddress);
    v[9] = u(kLongAddress2);
    v[20] = u("ステーションワゴン");
    v[21] = u("トヨタ ハイブリッドＧ ツーリングセレクション");
    v[40] = u(kLongName);
    v[41] = u("東京都世田谷区三軒茶屋二丁目11番22号 サンハイツ三軒茶屋401");
    v[42] = u("株式会社 ヤマダオートリース 横浜支店");
    v[43] = u("神奈川県横浜市港北区新横浜三丁目19番5号 新横浜平和ビル2階");
    return v;
}

}  // namespace

// Every shipped layout from the long record: on its paper, no two texts over each other, no
// text across a rule or box of the layout.
TEST_F(PrintedPlaces, ShippedLayoutTextsStayInTheirPlaces) {
    ASSERT_TRUE(layout_test::saveHandOff(folder->file(QStringLiteral("Syaken.vsg")), layout_test::syakenCaptions(),
                                         {longSyakenRecord()}));
    // The postcard backs from a due list's rows.
    const QStringList due = u("印刷,保険満了日,契約氏名,郵便番号,住所,住所２,電話番号,車名・愛称,登録番号,初年度,"
                              "車検満了日,対人,対物,搭乗者,車両区分,保険種類,保険料,運転者条件,特約条件,限定運転者,,,").split(u',');
    const QStringList dueRow = u("True|R08/06/01|株式会社ヤマダオートサービス神奈川|150-0043").split(u'|') +
                               QStringList{u(kLongAddress), u(kLongAddress2), u("045-123-4567"),
                                           u("トヨタ ハイブリッドＧ ツーリングセレクション"), u("横浜 300 あ 1234"),
                                           u("H30/04"), u("R08/05/20"), u("無制限"), u("無制限"), u("1,000万円"),
                                           u("一般車両"), u("総合自動車保険（ノンフリート契約）"), u("1,234,567"),
                                           u("26歳以上補償"), {}, {}, {}, {}, {}};
    tavro::Grid back;
    back.setRows(2);
    back.setCols(static_cast<int>(due.size()));
    back.setColDataType(0, tavro::Grid::Boolean);
    for (int c = 0; c < due.size(); ++c) {
        back.setTextMatrix(0, c, due[c]);
        if (c > 0) back.setTextMatrix(1, c, dueRow.value(c));
    }
    back.setCellChecked(1, 0, tavro::Grid::Checked);
    ASSERT_TRUE(back.saveGrid(folder->file(QStringLiteral("Temp.vsg"))));

    auto printing = [this](tavro::layout::LayoutEditor& e) -> std::function<void()> {
        return [this, &e] {
            folder->answer(tavro::vbOK);
            e.Command2_Click();
        };
    };
    auto open = [](auto* tag) -> tavro::layout::LayoutEditor& {
        using T = std::remove_pointer_t<decltype(tag)>;
        T& w = tavro::form<T>();
        EXPECT_TRUE(w.Form_Load());
        w.show();
        return *w.editor;
    };
    auto application = [&](bool whole) -> tavro::layout::LayoutEditor& {
        auto& w = tavro::form<frm軽車検申請管理>();
        EXPECT_TRUE(w.Form_Load());
        w.show();
        w.Text2[1]->setText(u(kLongName));
        w.Text2[2]->setText(u("神奈川県横浜市港北区新横浜三丁目19番5号 新横浜平和ビル2階"));
        w.Text2[3]->setText(u("株式会社 ヤマダオートリース 横浜支店"));
        w.Text2[4]->setText(u("東京都世田谷区三軒茶屋二丁目11番22号 サンハイツ三軒茶屋401"));
        w.Text2[13]->setText(u("神奈川県横浜市港北区新横浜三丁目19番地"));
        w.ps_EntryApply();
        // Layout 3, the whole form, printed in place of layout 2, the values alone.
        if (whole) w.editor->PrnGrid = w.editor->vsFGrid;
        return *w.editor;
    };
    auto backSide = [&](int layout) -> tavro::layout::LayoutEditor& {
        auto& e = open(static_cast<frmPrnHAGAKI裏*>(nullptr));
        const int i = e.ComboNM->findData(layout);
        e.ComboNM->setCurrentIndex(i);
        e.ComboNM_Click(i);
        tavro::printer().setPaperSize(43);
        return e;
    };
    // The compulsory-insurance application from its entry window, every entry filled.
    auto insurance = [this]() -> std::function<void()> {
        auto& w = tavro::form<frm保険IN>();
        EXPECT_TRUE(w.Form_Load());
        w.show();
        const char* parts[4][3] = {{"8", "4", "1"}, {"8", "5", "1"}, {"10", "6", "1"}, {"10", "5", "20"}};
        for (int i = 0; i < 3; ++i) {
            w.Text10[i]->setText(u(parts[0][i]));
            w.Text3[i]->setText(u(parts[1][i]));
            w.Text4[i]->setText(u(parts[2][i]));
            w.Text6[i]->setText(u(parts[3][i]));
        }
        w.txt証明書番号->setText(u("A1234567890"));
        w.Text5->setText(u("25"));
        w.ImN[2]->setText(u("25070"));
        w.Text11[0]->setText(u("AG-0042-1234567"));
        w.Text11[2]->setText(u("平和自動車整備工場"));
        w.Text11[3]->setText(u("045-123-4567"));
        return [this, &w] {
            folder->answers({tavro::vbYes, tavro::vbOK});
            w.Command1->click();
        };
    };
    const LayoutCase cases[] = {
        {"A4 copy", [&] { return printing(open(static_cast<frmPrnA4SET*>(nullptr))); }, {297, 210}},
        {"light copy", [&] { return printing(open(static_cast<frm軽車検*>(nullptr))); }, {182, 257}},
        {"application, layout 2", [&] { return printing(application(false)); }, {210, 297}},
        {"application, layout 3", [&] { return printing(application(true)); }, {210, 297}},
        {"postcard back, layout 1", [&] { return printing(backSide(1)); }, {100, 148}},
        {"postcard back, layout 2", [&] { return printing(backSide(2)); }, {100, 148}},
        {"insurance application", insurance, {210, 297}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto print = c.open();
        const auto rules = printBoth(u(c.name), print);
        const auto pages = pdfPages(pdf());
        ASSERT_EQ(pages.size(), 1u);
        expectTextsInPlace(pages[0], c.paper, rules);
        tavro::unloadAllForms();
    }
}

// The inspection-due ledger with long names, addresses, car texts and amounts, eleven records to
// a page: every text inside its cell, and the long ones whole in every record's band, the lowest
// as the first.
TEST_F(PrintedPlaces, LedgerTextsStayInTheirCells) {
    tavro::Grid g;
    g.setRows(13);
    g.setCols(24);
    g.setColDataType(0, tavro::Grid::Boolean);
    const QStringList row = {{}, u("R08/05/20"), u("株式会社ヤマダオートサービス神奈川"), u("150-0043"), u(kLongAddress),
                             u("045-123-4567-0000"), u("トヨタ カローラツーリング"),
                             u("ハイブリッド ダブルバイビー スタイルエディション"), u("横浜 300 あ 1234"), u("H30/04"),
                             u("H30/04/08"), u("R08"), u("05"), u("20"), u("12,345,678"), u("1,234,567"), u("1,800"),
                             u("11,000"), u("123,456,789")};
    for (int r = 1; r <= 12; ++r) {
        g.setCellChecked(r, 0, tavro::Grid::Checked);
        for (int c = 1; c < row.size(); ++c) g.setTextMatrix(r, c, row[c]);
    }
    g.setTextMatrix(2, 2, u("山田太郎"));
    auto& prn = tavro::printer();
    const auto rules = printBoth(u("ledger"), [&] {
        pus_SetPaperA4(QStringLiteral("YOKO"));
        tavro::mail::printInspectionLedger(prn, g, u("令和 8年05月01日"), u("令和 8年05月31日"));
        prn.EndDoc();
    });
    const auto pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 2u);
    expectTextsInPlace(pages[0], {297, 210}, rules);
    // The bands of 13.3 mm from 30.3 mm: the name and the address in the lower half, the car in
    // the upper half of the right block up to the first registration.
    for (int i = 1; i <= 11; ++i) {
        SCOPED_TRACE(i);
        const double band = 30.3 + 13.3 * (i - 1);
        const QString name = i == 2 ? u("山田太郎") : row[2];
        EXPECT_EQ(textIn(pages[0], QRectF(27, band + 6.65, 34, 6.65)).toStdString(), name.toStdString());
        EXPECT_EQ(textIn(pages[0], QRectF(90, band + 6.65, 79, 6.65)).toStdString(), row[4].toStdString());
        EXPECT_EQ(textIn(pages[0], QRectF(169, band, 47.5, 6.65)).toStdString(), withoutBlanks(row[6] + row[7]).toStdString());
        EXPECT_EQ(textIn(pages[0], QRectF(242, band + 6.65, 17, 6.65)).toStdString(), "123,456,789");
    }
}

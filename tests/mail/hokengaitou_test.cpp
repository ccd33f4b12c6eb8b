// The insurance-due list: opening dates, the contracts it lists and how, its hand-offs and the
// list print editor.
#include "duelist_fixture.h"
#include "mail/frmhokengaitou.h"
#include "mail/printall.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/sjis.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

using namespace mail_test;
using Col = frm任意保険該当一覧::Col;

namespace {

struct Contract {
    int id, customer, car;
    QVariant end;  // 保険期間T
    QVariant taijin = 1, taibutsu = 0, tojo = QVariant(), kubun = 0;
    int changed = 0;
};

class HokenList : public DueListTest {
protected:
    void SetUp() override {
        DueListTest::SetUp();
        if (IsSkipped()) return;
        // The contract table as the insurance console keeps it (created here while this
        // program folder does not have it yet).
        if (!g_DB->tableExists(u("D_任意保険")))
            g_DB->execute(u("CREATE TABLE D_任意保険 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 顧客ID INTEGER, 車両ID INTEGER, "
                            "契約対人 INTEGER, 契約対物 INTEGER, 契約搭乗者 INTEGER, 車両区分 INTEGER, 保険期間T TEXT, "
                            "保険種類 TEXT, 保険料 TEXT, 運転者年齢 TEXT, 子供追加特約 TEXT, 限定運転者 TEXT, "
                            "臨時運転者 TEXT, 変更 INTEGER DEFAULT 0)"));
    }
    static void addContract(const Contract& c) {
        g_DB->execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 保険期間T, 契約対人, 契約対物, 契約搭乗者, 車両区分, "
                        "保険種類, 保険料, 運転者年齢, 子供追加特約, 限定運転者, 変更) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ' 自家用 ', '56,780', '26歳以上', '不担保', '家族限定', ?)"),
                      {c.id, c.customer, c.car, c.end, c.taijin, c.taibutsu, c.tojo, c.kubun, c.changed});
    }
    frm任意保険該当一覧& openOn(const QDate& day) {
        tavro::setFixedNow(QDateTime(day, QTime(9, 0)));
        return tavro::form<frm任意保険該当一覧>();
    }
    static QStringList ids(const frm任意保険該当一覧& w) {
        QStringList out;
        for (int r = 1; r < w.FGrid->rows(); ++r) out << w.FGrid->textMatrix(r, Col::kId);
        return out;
    }
    void people() {
        addOwner({1, u("山田太郎"), u("100-0001"), u("東京都千代田区"), u("中央ビル"), u("総務部"), u("03-1111-2222"), u("ヤマダタロウ")});
        addOwner({2, u("（株）大阪商会"), u("530-0001"), u("大阪市北区"), {}, {}, {}});
        addCar({1, 11, u("品川1"), 20030401, 0, 0, 19980400});
        addCar({2, 12, u("なにわ2"), 0, 0, 0, 0, 0, u("マーチ"), QVariant()});
        addCar({2, 13, u("なにわ3"), 20030231});
    }
};

}  // namespace

// Opened on 2 March 2003: the contracts ending from 20030302 to 20040302 as texts, latest first,
// current ones of an existing vehicle of an existing customer only.
TEST_F(HokenList, ListsTheCurrentContractsOfTheYear) {
    people();
    addContract({1, 1, 11, u("20030302")});
    addContract({2, 2, 12, u("20040302"), 0, 1, 1, 1});
    addContract({3, 1, 11, u("20040303")});
    addContract({4, 1, 11, u("20030601"), 1, 1, 1, 0, 1});  // changed
    addContract({5, 1, 99, u("20030601")});                // no such vehicle
    addContract({6, 9, 11, u("20030601")});                 // no such customer
    addContract({7, 1, 12, u("20030601")});                 // the vehicle belongs to customer 2
    addContract({8, 2, 13, u("2003101")});                  // short text, sorts inside
    auto& w = openOn(QDate(2003, 3, 2));
    EXPECT_EQ(w.windowTitle(), u("任意保険該当者一覧"));
    EXPECT_EQ(w.ImFDay->value(), 20030302);
    EXPECT_EQ(w.ImTDay->value(), 20040302);
    EXPECT_EQ(w.ImFDay->text(), u("平成 15年03月02日"));
    ASSERT_EQ(ids(w), (QStringList{u("2"), u("8"), u("1")}));
    EXPECT_EQ(w.FGrid->cols(), 23);
    for (int c : {20, 21, 22}) EXPECT_TRUE(w.FGrid->colHidden(c)) << c;

    QStringList row1, row3;
    for (int c = 1; c < Col::kCols; ++c) row1 << w.FGrid->textMatrix(1, c), row3 << w.FGrid->textMatrix(3, c);
    EXPECT_EQ(row1, (QStringList{u("H16/03/02"), u("（株）大阪商会"), u("530-0001"), u("大阪市北区"), u(""), u(""), u(""),
                                 u("なにわ2"), u(""), u(""), u("無し"), u("有り"), u("有り"), u("エコカー"), u("自家用"),
                                 u("56,780"), u("26歳以上"), u("不担保"), u("家族限定"), u(""), u("2"), u("")}));
    EXPECT_EQ(row3, (QStringList{u("H15/03/02"), u("山田太郎"), u("100-0001"), u("東京都千代田区"), u("中央ビル"),
                                 u("03-1111-2222"), u("カローラ ＧＴ"), u("品川1"), u("H10/04"), u("H15/04/01"), u("有り"),
                                 u("無し"), u("有り"), u("一般車両"), u("自家用"), u("56,780"), u("26歳以上"), u("不担保"),
                                 u("家族限定"), u("ヤマダタロウ"), u("1"), u("総務部")}));
    // The seven-character end leaves column 1 empty; a vehicle's date that is no calendar date
    // leaves its cell empty.
    EXPECT_EQ(w.FGrid->textMatrix(2, Col::kEnd), u(""));
    EXPECT_EQ(w.FGrid->textMatrix(2, Col::kExpiry), u(""));
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
}

// A 29 February opens with the 28 February of the next year; a double click closes the window.
TEST_F(HokenList, LeapDayAndDoubleClick) {
    auto& w = openOn(QDate(2004, 2, 29));
    EXPECT_EQ(w.ImTDay->value(), 20050228);
    EXPECT_EQ(w.FGrid->rows(), 1);
    emit w.FGrid->cellDoubleClicked(0, 0);
    EXPECT_FALSE(tavro::isLoaded<frm任意保険該当一覧>());
}

// Postcards and labels carry address line 2, labels the second name line as their 様方 line
// (a postcard's stays empty); "表印刷" hands the whole list to the list print editor under its
// title.
TEST_F(HokenList, HandOffs) {
    people();
    addContract({1, 1, 11, u("20030302")});
    addContract({2, 2, 12, u("20040302")});
    auto& w = openOn(QDate(2003, 3, 2));
    ASSERT_EQ(w.FGrid->rows(), 3);
    w.Command3->click();
    EXPECT_EQ(fileBytes("TEMP.DAT"),
              tavro::sjis::encode(u("\"530-0001\",\"大阪市北区\",\"\",\"\",\"㈱大阪商会\"\r\n"
                                    "\"100-0001\",\"東京都千代田区\",\"中央ビル\",\"\",\"山田太郎\"\r\n")));
    w.FGrid->setCellChecked(1, 0, tavro::Grid::Unchecked);
    w.Command4->click();
    EXPECT_EQ(fileBytes("TEMP.DAT"),
              tavro::sjis::encode(u("\"100-0001\",\"東京都千代田区\",\"中央ビル\",\"総務部\",\"山田太郎\"\r\n")));
    w.Command6->click();
    EXPECT_EQ(opened, (QStringList{u("FHAGAKI"), u("FTACK"), u("frmPrnHAGAKI裏")}));

    // The list print editor itself, shown modally over the list.
    tavro::registerPrintAll();
    QString title;
    int rows = 0;
    QTimer::singleShot(0, [&] {
        if (auto* p = dynamic_cast<tavro::PrintAll*>(QApplication::activeModalWidget())) {
            title = p->title();
            rows = p->vsF->rows();
            p->close();
        }
    });
    w.Command8->click();
    EXPECT_EQ(title, u("任意保険該当者一覧表"));
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
}

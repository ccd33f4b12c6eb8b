// The own-shop dialog: what OK stores, and the tax box.
#include "platform/formregistry.h"
#include "platform/sjis.h"
#include "platform/smallfile.h"
#include "shell/frmuser.h"
#include "shell/globals.h"
#include "shell/moduleuser.h"
#include "shell/offices.h"
#include "shell/postalcode.h"
#include "shell/recordchanges.h"
#include "support/heldbyanother.h"
#include "support/programfolder_fixture.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>

using namespace tavro;

namespace {

class FrmUserTest : public test::ProgramFolderTest {
protected:
    void TearDown() override {
        unloadAllForms();
        ProgramFolderTest::TearDown();
    }
    frmUser& open() {
        frmUser& f = form<frmUser>();
        f.show();  // load runs on the first show
        return f;
    }
    void type(QLineEdit* box, const QString& text) {
        box->clear();
        test::typeText(box, text);
    }
    int rows(const char* table) {
        return folder->db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(table)).toInt();
    }
    QByteArray userDat() {
        QFile f(folder->file("USER.DAT"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(FrmUserTest, OkStoresBothTablesOnceAndTheRateAppliesAtOnce) {
    frmUser& f = open();
    EXPECT_EQ(f.TextZei->text(), QStringLiteral("10"));
    type(f.JitenMei, QStringLiteral("山田\"モータース\""));
    type(f.Tel, QStringLiteral("03-1234-5678"));
    type(f.TextZei, QStringLiteral("８"));
    f.Rikuun->setCurrentIndex(27);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);

    EXPECT_TRUE(folder->msgBoxes().isEmpty()) << folder->prompts().join(u'|').toStdString();
    EXPECT_EQ(rows("T_基本設定"), 1);
    EXPECT_EQ(rows("自店マスター"), 1);
    for (const char* c : {"中古車消費税", "新車消費税", "付属品税率", "特別仕様税率"})
        EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT %1 FROM T_基本設定").arg(QString::fromUtf8(c))).toDouble(), 8.0) << c;
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT 陸運支局 FROM 自店マスター")).toInt(), 27);
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT 自店名 FROM 自店マスター")).toString(),
              QStringLiteral("山田\"モータース\""));
    EXPECT_EQ(g_TaxRate, 8);
    EXPECT_EQ(g_Setting.拠点名, officeNames().at(27));

    // One line of six quoted fields, CP932, an inner quote as ”.
    const QByteArray expected = sjis::encode(QStringLiteral("\"山田”モータース”\",\"\",\"\",\"\",\"\",\"03-1234-5678\"\r\n"));
    EXPECT_EQ(userDat(), expected);

    // A second save edits the same rows; the office comes back by its position.
    unloadAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmUser& again = open();
    EXPECT_EQ(again.Rikuun->currentIndex(), 27);
    EXPECT_EQ(again.JitenMei->text(), QStringLiteral("山田\"モータース\""));
    type(again.Daihyo, QStringLiteral("山田太郎"));
    QTest::mouseClick(again.cmdOK, Qt::LeftButton);
    EXPECT_EQ(rows("T_基本設定"), 1);
    EXPECT_EQ(rows("自店マスター"), 1);
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT 陸運支局 FROM 自店マスター")).toInt(), 27);
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT 代表者名 FROM 自店マスター")).toString(), QStringLiteral("山田太郎"));
}

// USER.DAT cannot be written: OK keeps neither table either, says once what was not stored, and
// the dialog stays open with what was typed; the next OK stores all three.
TEST_F(FrmUserTest, AUserDatThatCannotBeWrittenStoresNoTableEither) {
    {
        QFile f(folder->file("USER.DAT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    auto stored = [this] {
        return QStringList{folder->db().scalar(QStringLiteral("SELECT 自店名 FROM 自店マスター")).toString(),
                           folder->db().scalar(QStringLiteral("SELECT 会社名 FROM T_基本設定")).toString(),
                           QString::number(rows("自店マスター")), QString::number(rows("T_基本設定"))};
    };
    const QStringList before = stored();
    frmUser& f = open();
    type(f.JitenMei, QStringLiteral("山田モータース"));
    smallfile_test::failAt(smallfile_test::Step::Create, EACCES);
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    smallfile_test::failAt(smallfile_test::Step::None, 0);
    ASSERT_EQ(folder->msgBoxes().size(), 1) << folder->prompts().join(u'|').toStdString();
    const QString said = folder->prompts()[0];
    EXPECT_TRUE(said.startsWith(QStringLiteral("USER.DAT を書き込めませんでした。"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("自社情報は登録していません。"))) << said.toStdString();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(userDat(), QByteArray("earlier"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.JitenMei->text(), QStringLiteral("山田モータース"));

    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    EXPECT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT 自店名 FROM 自店マスター")).toString(), QStringLiteral("山田モータース"));
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT 会社名 FROM T_基本設定")).toString(), QStringLiteral("山田モータース"));
    EXPECT_TRUE(userDat().startsWith(sjis::encode(QStringLiteral("\"山田モータース\""))));
}

// Another program holds the shop's database while OK stores: it is said once, in OK's own box with
// its reason (no second, general box for the same command), and nothing is stored or named as
// stored: neither table, nor USER.DAT. The other program writing holds the database from the
// first look-up; the other program reading lets the rows be written and refuses only the commit,
// after the new USER.DAT was made ready.
TEST_F(FrmUserTest, HeldByAnotherProgramTheFailureIsSaidInOneBoxAndNothingIsNamedAsStored) {
    ASSERT_TRUE(writeSmallFile(folder->file("USER.DAT"), "\"旧店\"\r\n"));
    std::vector<RecordChange> heard;
    QObject listener;
    listenToChanges(&listener, [&heard](const RecordChanges& c) { heard.insert(heard.end(), c.begin(), c.end()); });
    for (const auto kind : {test::HeldByAnother::Kind::Writing, test::HeldByAnother::Kind::Reading}) {
        SCOPED_TRACE(kind == test::HeldByAnother::Kind::Writing ? "writing" : "reading");
        frmUser& f = open();
        type(f.JitenMei, QStringLiteral("山田モータース"));
        QCoreApplication::processEvents();
        heard.clear();
        folder->clearMsgBoxes();
        {
            test::HeldByAnother held(folder->file("Tavro.mdb"), kind);
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        }
        QCoreApplication::processEvents();  // the command has finished
        const QStringList said = folder->prompts();
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        EXPECT_EQ(said[0].toStdString(), (QStringLiteral("ps_SaveSetting_Err:データ登録ができません\r\n") + heldByAnotherText()).toStdString());
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(folder->db().scalar(QStringLiteral("SELECT 自店名 FROM 自店マスター")).isNull());
        EXPECT_TRUE(folder->db().scalar(QStringLiteral("SELECT 会社名 FROM T_基本設定")).isNull());
        EXPECT_EQ(userDat(), QByteArray("\"旧店\"\r\n"));
        EXPECT_TRUE(heard.empty()) << heard.size() << " changes named";
        unloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FrmUserTest, BadTaxBoxKeepsTheDialogOpenAndStoresNothing) {
    frmUser& f = open();
    for (const QString& bad : {QString(), QStringLiteral("abc"), QStringLiteral("1.2.3"), QStringLiteral("101"),
                               QStringLiteral("-5")}) {
        folder->clearMsgBoxes();
        type(f.TextZei, bad);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        EXPECT_EQ(folder->msgBoxes().size(), 1) << bad.toStdString();
        EXPECT_TRUE(f.isVisible());
    }
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT 中古車消費税 FROM T_基本設定")).toDouble(), 10.0);
    EXPECT_FALSE(QFile::exists(folder->file("USER.DAT")));
}

// The box shows the used-car rate only: passed through, OK keeps each of the four stored rates;
// a rate typed (the same text aside) becomes all four.
TEST_F(FrmUserTest, FourStoredRatesPassedThroughAreKept) {
    auto& db = folder->db();
    const QString rates = QStringLiteral("SELECT 中古車消費税 || '/' || 新車消費税 || '/' || 付属品税率 || '/' || 特別仕様税率 FROM T_基本設定");
    db.execute(QStringLiteral("UPDATE T_基本設定 SET 中古車消費税 = 10, 新車消費税 = 8, 付属品税率 = 5, 特別仕様税率 = 3"));
    const QString before = db.scalar(rates).toString();
    for (const char* typed : {"", "10"}) {
        frmUser& f = open();
        if (*typed) type(f.TextZei, QString::fromUtf8(typed));
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        EXPECT_EQ(db.scalar(rates).toString(), before) << typed;
        unloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmUser& f = open();
    type(f.TextZei, QStringLiteral("8"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    EXPECT_EQ(db.scalar(rates).toString(), QStringLiteral("8.0/8.0/8.0/8.0"));
}

// The settings are read afresh: a Null column shows empty, never what an earlier read left in
// the process-wide record, and OK stores none of that.
TEST_F(FrmUserTest, ANullSettingShowsEmptyNotWhatAnEarlierReadLeft) {
    g_Setting.会社名 = QStringLiteral("前の店");
    g_Setting.住所2 = QStringLiteral("前の店の住所");
    g_Setting.拠点名 = officeNames().at(3);
    frmUser& f = open();  // the seeded row: every text Null
    EXPECT_TRUE(f.JitenMei->text().isEmpty());
    EXPECT_TRUE(f.Add2->text().isEmpty());
    EXPECT_TRUE(g_Setting.拠点名.isEmpty());
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(folder->db().scalar(QStringLiteral("SELECT 住所2 FROM T_基本設定")).isNull());
    EXPECT_TRUE(folder->db().scalar(QStringLiteral("SELECT 自店名 FROM 自店マスター")).isNull());
}

TEST(FrmUserTaxBox, AcceptsHalfAndFullWidthNumbersFromZeroToHundred) {
    struct Case { QString text; bool ok; double value; };
    const Case cases[] = {
        {QStringLiteral("10"), true, 10}, {QStringLiteral("０"), true, 0}, {QStringLiteral("0"), true, 0},
        {QStringLiteral("８．５"), true, 8.5}, {QStringLiteral(" 5.5 "), true, 5.5}, {QStringLiteral("100"), true, 100},
        {QStringLiteral("100.1"), false, 0}, {QStringLiteral(""), false, 0}, {QStringLiteral("5%"), false, 0},
        {QStringLiteral("1..2"), false, 0}, {QStringLiteral("."), false, 0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(frmUser::parseTaxRate(c.text, v), c.ok) << c.text.toStdString();
        if (c.ok) EXPECT_DOUBLE_EQ(v, c.value) << c.text.toStdString();
    }
}

TEST(TaxRate, RoundsHalvesToEven) {
    EXPECT_EQ(taxRateFromPercent(5.5), 6);
    EXPECT_EQ(taxRateFromPercent(4.5), 4);
    EXPECT_EQ(taxRateFromPercent(10.0), 10);
    EXPECT_EQ(taxRateFromPercent(8.4), 8);
}

TEST_F(FrmUserTest, CancelWritesNothing) {
    frmUser& f = open();
    type(f.JitenMei, QStringLiteral("変更"));
    QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(rows("自店マスター"), 0);
    EXPECT_FALSE(QFile::exists(folder->file("USER.DAT")));

    // The next opening loads afresh: the stored settings, not what was typed and cancelled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<frmUser>());
    folder->db().execute(QStringLiteral("UPDATE T_基本設定 SET 中古車消費税 = 8"));
    frmUser& again = open();
    EXPECT_NE(again.JitenMei->text(), QStringLiteral("変更"));
    EXPECT_EQ(again.TextZei->text(), QStringLiteral("8"));
    EXPECT_EQ(g_TaxRate, 8);
}

// Enter walks the boxes in their order and stores nothing on the way; from the last box it
// moves to OK, and Enter there saves and closes.
TEST_F(FrmUserTest, EnterMovesToTheNextBoxAndOnlyOkStores) {
    frmUser& f = open();
    QApplication::setActiveWindow(&f);
    type(f.JitenMei, QStringLiteral("山田モータース"));
    const QList<QWidget*> order = {f.JitenMei, f.Daihyo, f.Mail, f.Add1, f.Add2, f.Tel, f.Fax, f.Rikuun, f.TextZei,
                                   f.Bank, f.SitenMei, f.Kouza, f.Num, f.KouzaMei, f.cmdOK};
    f.JitenMei->setFocus();
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
        EXPECT_TRUE(f.isVisible()) << i;
    }
    EXPECT_EQ(rows("自店マスター"), 0);
    QTest::keyClick(f.Num, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), f.Kouza);
    f.cmdOK->setFocus();
    QTest::keyClick(f.cmdOK, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(rows("自店マスター"), 1);
}

// The shop's postal code in the form every postal code is kept in: typed as seven digits it shows
// with its hyphen once the box is left, and OK stores it so in both tables and in USER.DAT; a
// code stored without one shows with it at the next opening.
TEST_F(FrmUserTest, APostalCodeTypedWithoutHyphenIsShownAndStoredWithIt) {
    frmUser& f = open();
    QApplication::setActiveWindow(&f);
    f.Mail->setFocus();
    type(f.Mail, QStringLiteral("1500001"));
    QTest::keyClick(f.Mail, Qt::Key_Return);
    EXPECT_EQ(f.Mail->text(), QStringLiteral("150-0001"));
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT 郵便番号 FROM 自店マスター")).toString(), QStringLiteral("150-0001"));
    EXPECT_EQ(folder->db().scalar(QStringLiteral("SELECT 郵便番号 FROM T_基本設定")).toString(), QStringLiteral("150-0001"));
    EXPECT_EQ(g_Setting.郵便番号, QStringLiteral("150-0001"));
    EXPECT_TRUE(userDat().contains("\"150-0001\""));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    folder->db().execute(QStringLiteral("UPDATE T_基本設定 SET 郵便番号 = '0600001'"));
    EXPECT_EQ(open().Mail->text(), QStringLiteral("060-0001"));
}

}  // namespace

// What a postal code is kept as: seven digits of either width, with or without the hyphen after
// the third, as "123-4567"; any other text as typed.
TEST(PostalCodeForm, SevenDigitsGetTheirHyphen) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"1500001", "150-0001"},  {"150-0001", "150-0001"}, {"１５００００１", "150-0001"}, {"１５０－０００１", "150-0001"},
        {" 0600001 ", "060-0001"}, {"", ""},                 {"150001", "150001"},            {"15000012", "15000012"},
        {"1500-001", "1500-001"}, {"150 0001", "150 0001"}, {"〒1500001", "〒1500001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(postal::codeForm(QString::fromUtf8(c.typed)).toStdString(), c.kept) << c.typed;
}

// What a typed postal code is stored as: whole in its form, or empty; a part of a code or any
// other text is none (refused), from one box or from the two boxes of three and four digits.
TEST(PostalCodeForm, ATypedCodeIsWholeOrEmptyOrNone) {
    const struct {
        const char* first;
        const char* last;  // nullptr: one box
        const char* stored;  // nullptr: refused
    } cases[] = {
        {"150-0001", nullptr, "150-0001"}, {"１５０００１", nullptr, nullptr},  {" 1500001 ", nullptr, "150-0001"},
        {"", nullptr, ""},                 {"52-0001", nullptr, nullptr},      {"100-521", nullptr, nullptr},
        {"1500-001", nullptr, nullptr},    {"〒1500001", nullptr, nullptr},     {"150", "0001", "150-0001"},
        {"１５０", "０００１", "150-0001"}, {"52", "0001", nullptr},           {"100", "521", nullptr},
        {"", "0001", nullptr},             {"150", "", nullptr},               {"", "", ""},
        {"1500001", "", "150-0001"},
    };
    for (const auto& c : cases) {
        const std::optional<QString> got = c.last ? postal::typedCode(QString::fromUtf8(c.first), QString::fromUtf8(c.last))
                                                  : postal::typedCode(QString::fromUtf8(c.first));
        SCOPED_TRACE(std::string(c.first) + " | " + (c.last ? c.last : "(one box)"));
        ASSERT_EQ(got.has_value(), c.stored != nullptr);
        if (got) EXPECT_EQ(got->toStdString(), c.stored);
    }
}

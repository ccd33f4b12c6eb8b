// The statutory fee lists: the shipped files, their byte format in Shift-JIS, and the fee-list
// window that edits and saves them one list at a time.
#include "editor_support.h"
#include "grid_support.h"

#include "platform/formregistry.h"
#include "platform/sjis.h"
#include "setup/programfolder.h"
#include "shell/recordchanges.h"
#include "slips/feelists.h"
#include "slips/frmmentesyohi.h"

#include <QPushButton>
#include <QTabWidget>

using slips_test::typeCell;
using tavro::slips::FeeEntry;

namespace tavro::slips {
// A fee line as a failure shows it: "amount","description".
inline void PrintTo(const FeeEntry& e, std::ostream* os) {
    *os << '"' << e.amount.toStdString() << "\",\"" << e.description.toStdString() << '"';
}
}  // namespace tavro::slips

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The fee window, shown and active.
frmメンテ諸費& openFeeWindow() {
    auto& w = tavro::form<frmメンテ諸費>();
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    return w;
}

class FeeLists : public tavro::test::ProgramFolderTest {
protected:
    void TearDown() override {
        if (tavro::isLoaded<frmメンテ諸費>()) delete &tavro::form<frmメンテ諸費>();
        ProgramFolderTest::TearDown();
    }
    frmメンテ諸費& open() { return openFeeWindow(); }
};

TEST_F(FeeLists, ShippedListsAreInstalledInShiftJisAndNeverReplaced) {
    const QString jibai = folder->file("JIBAI.TXT");
    const QByteArray bytes = bytesOf(jibai);
    EXPECT_TRUE(bytes.startsWith(QByteArray("\"17650\",\"") + tavro::sjis::encode("自家用乗用自動車 24か月") + "\"\r\n"));
    const auto entries = tavro::slips::readFeeList(jibai);
    ASSERT_EQ(entries.size(), 10);
    EXPECT_EQ(entries[6], (FeeEntry{"17540", "軽自動車 24か月"}));
    for (const char* f : {"JYURYOU.TXT", "INSI.TXT", "JDOUSYA.TXT", "JAF.TXT"})
        EXPECT_FALSE(tavro::slips::readFeeList(folder->file(f)).isEmpty()) << f;
    // The shop's own prices start empty.
    for (const char* f : {"DAIKOU.TXT", "NINI.TXT", "REVA.TXT"}) EXPECT_FALSE(QFileInfo::exists(folder->file(f))) << f;

    ASSERT_TRUE(tavro::slips::writeFeeList(jibai, {{"20000", "店の額"}}));
    tavro::setup::SetupContext ctx;
    ctx.folder = folder->path();
    ctx.dataDir = tavro::setup::findDataDir(QStringLiteral(TAVRO_BIN_DIR));
    tavro::setup::FolderOptions options;
    options.copyBinaries = false;
    folder->closeDb();
    tavro::setup::makeProgramFolder(ctx, options);
    folder->reopenDb();
    EXPECT_EQ(tavro::slips::readFeeList(jibai), (QList<FeeEntry>{{"20000", "店の額"}}));
}

TEST_F(FeeLists, FilesAreQuotedFieldsInShiftJisWithCrLf) {
    const QString path = folder->file("DAIKOU.TXT");
    ASSERT_TRUE(tavro::slips::writeFeeList(path, {{" 12,000 ", " 代行料, 税込 "}, {"", ""}, {"5500", "名義\"変更\""}}));
    EXPECT_EQ(bytesOf(path), QByteArray("\"12,000\",\"") + tavro::sjis::encode("代行料, 税込") + "\"\r\n\"\",\"\"\r\n\"5500\",\"" +
                                 tavro::sjis::encode("名義”変更”") + "\"\r\n");
    EXPECT_EQ(tavro::slips::readFeeList(path),
              (QList<FeeEntry>{{"12,000", "代行料, 税込"}, {"", ""}, {"5500", "名義”変更”"}}));
    EXPECT_TRUE(tavro::slips::readFeeList(folder->file("NINI.TXT")).isEmpty());

    // A failed write reports why and leaves the old file.
    const QByteArray before = bytesOf(path);
    QString why;
    EXPECT_FALSE(tavro::slips::writeFeeList(path, {{"1000", "𠮷野家"}}, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_FALSE(tavro::slips::writeFeeList(folder->file("no-such-folder/X.TXT"), {{"1", "a"}}, &why));

    // A list cut inside its last entry ("17650" cut to "176") is read without that entry, and told.
    ASSERT_TRUE(tavro::slips::writeFeeList(path, {{"12000", "代行料"}, {"17650", "軽"}}));
    QFile cut(path);
    ASSERT_TRUE(cut.resize(bytesOf(path).indexOf("17650") + 3));
    folder->clearMsgBoxes();
    EXPECT_EQ(tavro::slips::readFeeList(path), (QList<FeeEntry>{{"12000", "代行料"}}));
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_TRUE(folder->msgBoxes()[0].prompt.startsWith("DAIKOU.TXT の最後の行が途中で切れています"));
}

TEST_F(FeeLists, WindowEditsAndSavesOneListAtATime) {
    auto& w = open();
    EXPECT_EQ(w.windowTitle(), "メンテ");
    ASSERT_EQ(w.SSTab1->count(), 8);
    const QStringList captions{"自賠責保険料", "重量税", "代行料", "印紙料", "自動車税", "JAF", "任意保険料", "レバレート"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(w.SSTab1->tabText(i), captions[i]);
    auto* jibai = w.vsFGrid[0];
    EXPECT_EQ(jibai->rows(), 11);
    EXPECT_EQ(jibai->textMatrix(1, 0), "1");
    EXPECT_EQ(jibai->textMatrix(1, 1), "17650");
    EXPECT_EQ(w.vsFGrid[2]->rows(), 1);  // no file: an empty list

    QMap<QString, QByteArray> before;
    for (int i = 0; i < 8; ++i) before[w.listPath(i)] = bytesOf(w.listPath(i));

    // The agency-fee list: typed rows, Down on the last row for another.
    w.SSTab1->setCurrentIndex(2);
    auto* daikou = w.vsFGrid[2];
    w.Command7_Click(5);  // 追加
    ASSERT_EQ(daikou->rows(), 2);
    EXPECT_EQ(daikou->textMatrix(1, 0), "1");
    typeCell(daikou, 1, 1, "12,000");
    typeCell(daikou, 1, 2, "継続検査代行料");
    daikou->select(1, 2, 1, 2);
    QTest::keyClick(daikou, Qt::Key_Down);
    ASSERT_EQ(daikou->rows(), 3);
    EXPECT_EQ(daikou->textMatrix(2, 0), "2");
    typeCell(daikou, 2, 2, "名義変更, 書類作成");
    QTest::mouseClick(w.Command2[2], Qt::LeftButton);
    EXPECT_EQ(bytesOf(w.listPath(2)), QByteArray("\"12,000\",\"") + tavro::sjis::encode("継続検査代行料") + "\"\r\n\"\",\"" +
                                          tavro::sjis::encode("名義変更, 書類作成") + "\"\r\n");
    for (int i = 0; i < 8; ++i)
        if (i != 2) EXPECT_EQ(bytesOf(w.listPath(i)), before[w.listPath(i)]) << i;

    // Every row of a list deleted and saved: the file stays, and comes back at the next opening.
    w.SSTab1->setCurrentIndex(5);
    auto* jaf = w.vsFGrid[5];
    for (int i = 0; i < 2; ++i) {
        jaf->select(1, 1, 1, 1);
        w.Command7_Click(1);
    }
    EXPECT_EQ(jaf->rows(), 1);
    jaf->setRow(0);
    w.Command7_Click(1);
    EXPECT_EQ(folder->prompts(), QStringList{"削除する行はありません"});
    w.Command2_Click(5);
    EXPECT_EQ(bytesOf(w.listPath(5)), before[w.listPath(5)]);

    // Two rows cut and pasted over another block of the same size move there.
    w.SSTab1->setCurrentIndex(0);
    jibai->select(1, 1, 2, 2);
    w.Command7_Click(2);
    EXPECT_EQ(jibai->textMatrix(1, 1), "");
    jibai->select(9, 1, 10, 2);
    w.Command7_Click(4);
    EXPECT_EQ(jibai->textMatrix(9, 1), "17650");
    EXPECT_EQ(jibai->textMatrix(10, 2), "自家用乗用自動車 25か月");

    // 戻る over the lists changed and not saved: asked, naming them, No the default; No keeps
    // them, Yes closes with nothing saved.
    folder->clearMsgBoxes();
    folder->answer(tavro::vbNo);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_EQ(folder->prompts()[0], "「自賠責保険料」「JAF」に保存していない入力があります。\r\n入力を破棄して、閉じますか？");
    EXPECT_EQ(folder->msgBoxes()[0].buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(jibai->textMatrix(9, 1), "17650");
    folder->answer(tavro::vbYes);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tavro::isLoaded<frmメンテ諸費>());
    EXPECT_EQ(folder->prompts().size(), 2);
    auto& again = open();
    EXPECT_EQ(again.vsFGrid[5]->rows(), 3);
    EXPECT_EQ(again.vsFGrid[0]->textMatrix(1, 1), "17650");
    EXPECT_EQ(again.vsFGrid[2]->textMatrix(1, 1), "12,000");
}

}  // namespace

namespace {

// The clerk's ways with the fee window while another window adds a line to JIBAI.TXT (the slip
// editor's 「… を追加しますか？」 Yes writes through writeFeeList): what the window shows once the
// write is announced, and what its 保存 stores.
struct FollowWay {
    const char* name;
    std::function<void(frmメンテ諸費&)> clerk;  // before the other write
    QList<FeeEntry> shown;                      // after it
    bool typed;                                 // still typing not saved
};

const QList<FeeEntry> kTwoLines{{"17650", "24か月"}, {"12700", "12か月"}};
const FeeEntry kAdded{"12,345", ""};

}  // namespace

TEST_F(FeeLists, TheWindowFollowsALineAddedElsewhereAndItsSaveKeepsIt) {
    const QList<FollowWay> ways{
        {"nothing typed", [](frmメンテ諸費&) {}, kTwoLines + QList<FeeEntry>{kAdded}, false},
        {"a description corrected",
         [](frmメンテ諸費& w) { typeCell(w.vsFGrid[0], 2, 2, "12か月 (軽)"); },
         {{"17650", "24か月"}, {"12700", "12か月 (軽)"}, kAdded},
         true},
        {"a line added",
         [](frmメンテ諸費& w) {
             w.Command7_Click(5);  // 追加
             typeCell(w.vsFGrid[0], 3, 1, "9000");
         },
         {{"17650", "24か月"}, {"12700", "12か月"}, {"9000", ""}, kAdded},
         true},
        {"a line deleted",
         [](frmメンテ諸費& w) {
             w.vsFGrid[0]->select(1, 1, 1, 1);
             w.Command7_Click(1);  // 削除
         },
         {{"12700", "12か月"}, kAdded},
         true},
        {"typing saved first",
         [](frmメンテ諸費& w) {
             typeCell(w.vsFGrid[0], 1, 2, "24か月 (普通)");
             w.Command2_Click(0);
         },
         {{"17650", "24か月 (普通)"}, {"12700", "12か月"}, kAdded},
         false},
    };
    const QString path = folder->file("JIBAI.TXT");
    for (const FollowWay& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(tavro::slips::writeFeeList(path, kTwoLines));
        tavro::deliverAnnouncedChanges();
        auto& w = open();
        way.clerk(w);
        tavro::slips::writeFeeList(path, tavro::slips::readFeeList(path) + QList<FeeEntry>{kAdded});
        tavro::deliverAnnouncedChanges();
        QList<FeeEntry> shown;
        for (int r = 1; r < w.vsFGrid[0]->rows(); ++r)
            shown << FeeEntry{w.vsFGrid[0]->textMatrix(r, 1), w.vsFGrid[0]->textMatrix(r, 2)};
        EXPECT_EQ(shown, way.shown);
        EXPECT_EQ(w.vsFGrid[0]->textMatrix(w.vsFGrid[0]->rows() - 1, 0), QString::number(w.vsFGrid[0]->rows() - 1));
        EXPECT_EQ(w.holdsTyping(0), way.typed);
        // 保存 stores the window's changes and keeps the line added elsewhere.
        w.Command2_Click(0);
        tavro::deliverAnnouncedChanges();
        EXPECT_EQ(tavro::slips::readFeeList(path), way.shown);
        EXPECT_FALSE(w.holdsTyping(0));
        delete &w;
    }
}

// The clerk changes a line; another program changes the same line otherwise before 保存: 保存 names
// it, Enter stores nothing and keeps the typing, Yes writes the clerk's line over it, once.
TEST_F(FeeLists, SaveNamesALineChangedHereAndElsewhere) {
    const QString path = folder->file("JIBAI.TXT");
    ASSERT_TRUE(tavro::slips::writeFeeList(path, kTwoLines));
    tavro::deliverAnnouncedChanges();
    auto& w = open();
    typeCell(w.vsFGrid[0], 1, 1, "18160");
    const QList<FeeEntry> theirs{{"18160", "24か月 改定"}, {"12700", "12か月"}};
    ASSERT_TRUE(tavro::slips::writeFeeList(path, theirs));
    tavro::deliverAnnouncedChanges();
    EXPECT_EQ(w.vsFGrid[0]->rows(), 3) << "the clerk's line shows, not both";

    folder->clearMsgBoxes();
    folder->answer(tavro::test::ProgramFolder::kEnter);
    QTest::mouseClick(w.Command2[0], Qt::LeftButton);
    ASSERT_EQ(folder->msgBoxes().size(), 1) << folder->prompts().join(u'|').toStdString();
    EXPECT_TRUE(folder->prompts()[0].startsWith("自賠責保険料 1行目は他の画面で「18160 24か月 改定」に変更されています。"))
        << folder->prompts()[0].toStdString();
    EXPECT_EQ(folder->msgBoxes()[0].buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2);
    EXPECT_EQ(tavro::slips::readFeeList(path), theirs);
    EXPECT_EQ(w.vsFGrid[0]->textMatrix(1, 1), "18160");
    EXPECT_EQ(w.vsFGrid[0]->textMatrix(1, 2), "24か月");
    EXPECT_TRUE(w.holdsTyping(0));

    folder->answer(tavro::vbYes);
    QTest::mouseClick(w.Command2[0], Qt::LeftButton);
    EXPECT_EQ(tavro::slips::readFeeList(path), (QList<FeeEntry>{{"18160", "24か月"}, {"12700", "12か月"}}));
    EXPECT_FALSE(w.holdsTyping(0));
}

TEST(FeeListMerge, TheWindowsChangesGoOverTheFileAsStoredNow) {
    const FeeEntry a{"1", "a"}, b{"2", "b"}, c{"3", "c"}, x{"9", "x"}, b2{"2", "b2"};
    struct Case {
        const char* name;
        QList<FeeEntry> base, mine, stored, merged;
        int clashes = 0;
    };
    const FeeEntry b3{"2", "b3"};
    const Case cases[] = {
        {"nothing changed anywhere", {a, b}, {a, b}, {a, b}, {a, b}},
        {"added elsewhere at the end", {a, b}, {a, b}, {a, b, x}, {a, b, x}},
        {"added elsewhere between", {a, b}, {a, b}, {a, x, b}, {a, x, b}},
        {"added elsewhere first", {a, b}, {a, b2}, {x, a, b}, {x, a, b2}},
        {"removed elsewhere", {a, b, c}, {a, b, c}, {a, c}, {a, c}},
        {"changed elsewhere, kept here", {a, b}, {a, b}, {a, b2}, {a, b2}},
        {"changed here, added elsewhere", {a, b}, {a, b2, c}, {a, b, x}, {a, b2, c, x}},
        {"the same line added on both sides", {a}, {a, x}, {a, x}, {a, x}},
        {"removed here, kept elsewhere", {a, b}, {a}, {a, b, x}, {a, x}},
        {"changed alike on both sides", {a, b, c}, {a, b2, c}, {a, b2, c}, {a, b2, c}},
        // The window's version stays, and the clash is named when it stores.
        {"changed otherwise on both sides", {a, b, c}, {a, b2, c}, {a, b3, c}, {a, b2, c}, 1},
        {"changed otherwise on both sides, added elsewhere", {a, b}, {a, b2}, {x, a, b3}, {x, a, b2}, 1},
        {"changed here, removed elsewhere", {a, b, c}, {a, b2, c}, {a, c}, {a, b2, c}},
        // An amount is compared by its value, as the file keeps amounts as typed.
        {"one amount added on both sides, with and without separators", {a}, {a, {"13200", ""}}, {a, {"13,200", ""}},
         {a, {"13200", ""}}},
        // An amount is in a list once: one typed here under a description and added elsewhere is
        // the line typed here, on a new line or over another amount.
        {"one amount added on both sides, described here", {a}, {a, {"13200", "新"}}, {a, {"13,200", ""}},
         {a, {"13200", "新"}}},
        {"one amount typed here over another, added elsewhere", {a, b}, {a, {"13200", "b"}}, {a, b, {"13,200", ""}},
         {a, {"13200", "b"}}},
        // An amount added elsewhere that the window held already stays a line of its own.
        {"an amount held here and added elsewhere", {a}, {a}, {a, {"1", ""}}, {a, {"1", ""}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const tavro::slips::FeeMerge m = tavro::slips::mergeFeeEntries(k.base, k.mine, k.stored);
        EXPECT_EQ(m.entries, k.merged);
        EXPECT_EQ(m.clashes.size(), k.clashes);
        // Merged again over what it now counts as read, nothing more comes in, and the clash stays.
        const tavro::slips::FeeMerge again = tavro::slips::mergeFeeEntries(m.read, m.entries, k.stored);
        EXPECT_EQ(again.entries, k.merged);
        EXPECT_EQ(again.clashes.size(), k.clashes);
    }
}

// The clerk's way through both windows: the fee window open with a description corrected and not
// saved, the slip editor adds an amount to 自賠責 (Yes to 「… を追加しますか？」): the fee window shows
// it beside the correction, and its 保存 keeps both.
class FeeListBesideSlip : public slips_test::SlipWindowsTest {
protected:
    // The slip editor's 自賠責 box: the amount typed and left, Yes to adding it to the list.
    void addInSlip(const char* amount) {
        auto& slip = tavro::form<frm整備伝票>();
        slip.show();
        slip.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&slip));
        folder->answer(tavro::vbYes);
        QComboBox* jibai = slip.Combo1[0];
        jibai->setFocus();
        jibai->setEditText({});
        tavro::test::typeText(jibai->lineEdit(), amount);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(jibai, &out);
        tavro::deliverAnnouncedChanges();
    }
};

TEST_F(FeeListBesideSlip, AnAmountTheSlipAddsStaysThroughTheFeeWindowsSave) {
    const QString path = folder->file("JIBAI.TXT");
    const QList<FeeEntry> before = tavro::slips::readFeeList(path);
    ASSERT_GE(before.size(), 2);
    auto& fees = openFeeWindow();
    typeCell(fees.vsFGrid[0], 2, 2, "改定後の額");
    addInSlip("12345");
    EXPECT_EQ(folder->prompts().back(), QString::fromUtf8("12,345 を追加しますか？"));

    QList<FeeEntry> expected = before;
    expected[1].description = QString::fromUtf8("改定後の額");
    expected << FeeEntry{"12,345", ""};
    const int last = fees.vsFGrid[0]->rows() - 1;
    EXPECT_EQ(last, expected.size());
    EXPECT_EQ(fees.vsFGrid[0]->textMatrix(last, 1), "12,345");
    EXPECT_EQ(fees.vsFGrid[0]->textMatrix(2, 2), QString::fromUtf8("改定後の額"));
    EXPECT_TRUE(fees.holdsTyping(0));
    QTest::mouseClick(fees.Command2[0], Qt::LeftButton);
    EXPECT_EQ(tavro::slips::readFeeList(path), expected);
    EXPECT_FALSE(fees.holdsTyping(0));
}

// The fee window holds 13200 typed on a new line, not saved, with or without a description; the
// slip editor adds the same amount to 自賠責 (Yes to 「13,200 を追加しますか？」): the fee window shows
// it once, its 保存 keeps it once, with the description the clerk typed, and the slip offers it once.
TEST_F(FeeListBesideSlip, AnAmountTheSlipAddsWhileTheFeeWindowHoldsItTypedIsKeptOnce) {
    const QString path = folder->file("JIBAI.TXT");
    const QList<FeeEntry> before = tavro::slips::readFeeList(path);
    auto& fees = openFeeWindow();
    auto thirteenTwoHundreds = [](const QStringList& amounts) {
        int n = 0;
        for (const QString& a : amounts) n += a == "13200" || a == "13,200";
        return n;
    };
    for (const char* description : {"", "新しい区分 13か月"}) {
        SCOPED_TRACE(description);
        fees.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fees));
        tavro::Grid* grid = fees.vsFGrid[0];
        fees.Command7_Click(5);  // 追加
        const int typedRow = grid->rows() - 1;
        typeCell(grid, typedRow, 1, "13200");
        if (*description) typeCell(grid, typedRow, 2, description);
        addInSlip("13200");
        EXPECT_EQ(folder->prompts().back(), QString::fromUtf8("13,200 を追加しますか？"));

        QStringList shown;
        for (int r = 1; r < grid->rows(); ++r) shown << grid->textMatrix(r, 1);
        EXPECT_EQ(thirteenTwoHundreds(shown), 1) << shown.join(u' ').toStdString();
        EXPECT_EQ(grid->rows() - 1, before.size() + 1);
        QTest::mouseClick(fees.Command2[0], Qt::LeftButton);
        tavro::deliverAnnouncedChanges();
        const QList<FeeEntry> kept = before + QList<FeeEntry>{FeeEntry{"13200", QString::fromUtf8(description)}};
        EXPECT_EQ(tavro::slips::readFeeList(path), kept);
        EXPECT_FALSE(fees.holdsTyping(0));
        QComboBox* offered = tavro::form<frm整備伝票>().Combo1[0];
        QStringList items;
        for (int i = 0; i < offered->count(); ++i) items << offered->itemText(i);
        EXPECT_EQ(thirteenTwoHundreds(items), 1) << items.join(u' ').toStdString();

        // The list as it was for the next way.
        ASSERT_TRUE(tavro::slips::writeFeeList(path, before));
        tavro::deliverAnnouncedChanges();
        folder->clearMsgBoxes();
    }
}

namespace {

// The slip editor open, 諸費金額設定 adds 13,000 to a list and saves it: the slip's box of that list
// offers it at once; 13000 typed there asks nothing and the file holds it once.
TEST_F(FeeListBesideSlip, AnAmountTheFeeWindowSavesIsOfferedInTheSlipAndNeverAddedAgain) {
    auto& slip = tavro::form<frm整備伝票>();
    slip.show();
    auto& fees = tavro::form<frmメンテ諸費>();
    fees.show();
    for (int list = 0; list < tavro::slips::kFeeListCount; ++list) {
        SCOPED_TRACE(tavro::slips::kFeeLists[list].caption);
        QComboBox* box = list < 7 ? slip.Combo1[size_t(list)] : slip.Combo2;
        fees.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fees));
        fees.SSTab1->setCurrentIndex(list);
        fees.Command7_Click(5);  // 追加
        tavro::Grid* grid = fees.vsFGrid[size_t(list)];
        typeCell(grid, grid->rows() - 1, 1, "13000");
        QTest::mouseClick(fees.Command2[size_t(list)], Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_GE(box->findText("13000"), 0) << "the box offers the amount saved";

        folder->clearMsgBoxes();
        folder->answer(tavro::vbYes);
        box->setFocus();
        box->setEditText({});
        tavro::test::typeText(box->lineEdit(), "13000");
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        QCoreApplication::processEvents();
        EXPECT_TRUE(folder->prompts().isEmpty()) << folder->prompts().join(u'|').toStdString();
        folder->clearAnswers();
        int held = 0;
        for (const FeeEntry& e : tavro::slips::readFeeList(fees.listPath(list))) held += e.amount == "13000" || e.amount == "13,000";
        EXPECT_EQ(held, 1);
    }
}

}  // namespace

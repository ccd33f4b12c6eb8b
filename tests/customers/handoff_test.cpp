/*
 * Tests the files the customer list hands to its printing windows and writes for export: address
 * records in TEMP.DAT for labels and postcards, a title in TITL.DAT, a grid snapshot in hyou.vsg,
 * and a text export. The HandOff fixture trims the customer table, shows the list form and
 * registers stub windows under the printer names, so each request to open one is only recorded in
 * `opened`. Tests click the list's buttons, then check the bytes written, the messages the folder
 * recorded and which stubs were asked for. Reader functions are checked by reading back what the
 * writers produced.
 */
#include "customer_fixture.h"
#include "list_helpers.h"

#include "customers/frmjin001.h"
#include "customers/handoff.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "platform/sjis.h"
#include "shell/windowregistry.h"

#include <QDir>
#include <QFile>

using namespace customers_test;
namespace handoff = tavro::handoff;

namespace {

// As the cases show, at most one marker is replaced: with both kinds present the (有) one changes
// and （株） stays, and of two (有) markers only the first changes.
TEST(CompanyForm, MarkerBecomesTheAbbreviationWhereItStands) {
    const std::pair<const char*, const char*> cases[] = {
        {"（株）山田商会", "㈱山田商会"},
        {"山田商店(有)", "山田商店㈲"},
        {"有限会社（有）", "有限会社㈲"},
        {"（有）", "㈲"},
        {"（株）山田（有）", "（株）山田㈲"},
        {"山田（有）商店", "山田㈲商店"},
        {"山田(株)商事", "山田㈱商事"},
        {"(有)山田(有)", "㈲山田(有)"},
        {"山田商店", "山田商店"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(handoff::companyAbbreviation(u(name)), u(expected)) << name;
}

class HandOff : public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        // Three customers on the list: O'Brien商事 (no address) first, then 1 and 2.
        folder->db().execute(u("DELETE FROM 顧客マスター WHERE 顧客コード NOT IN (1, 2, 5)"));
        list = std::make_unique<frmJin001>();
        list->show();
        for (const char* name : {"FHAGAKI", "FTACK", "PrintAll"}) {
            tavro::WindowEntry e;
            // The factory returns no widget, so no window is built; the test only learns which
            // name was asked for.
            e.instance = [this, name] {
                opened << u(name);
                return static_cast<QWidget*>(nullptr);
            };
            tavro::registerWindow(u(name), e);
        }
    }
    void TearDown() override {
        // Registering an empty entry drops the stubs, whose lambdas capture `this`, before this
        // fixture is destroyed.
        for (const char* name : {"FHAGAKI", "FTACK", "PrintAll"}) tavro::registerWindow(u(name), {});
        list.reset();
        CustomerTest::TearDown();
    }
    QByteArray tempDat() const { return readFile(folder->file(u("TEMP.DAT"))); }

    std::unique_ptr<frmJin001> list;
    QStringList opened;
};

TEST_F(HandOff, LabelsWriteTheListedAddressesAsTheyStand) {
    // Column 18 of the grid holds the customer ID, as the header check in the list-print test
    // confirms.
    ASSERT_EQ(codesIn(*list->FGrid, 18), (QVector<int>{5, 1, 2}));
    click(list->Command11);
    EXPECT_EQ(tempDat(), QByteArray::fromHex(
                             "223132332d34353637222c22938c8b9e93738d608be6312d322d33222c22cab2c2313031222c22222c228e5293"
                             "6391be9859220d0a223233342d35363738222c2291e58de3957b91e58de38e73966b8be6322d33222c22222c22"
                             "8e52967b89d48e71222c2281698a94816a8e52967b8fa489ef220d0a"));
    EXPECT_EQ(opened, QStringList{u("FTACK")});
    EXPECT_TRUE(folder->prompts().isEmpty());

    // Reads back the file just written: three customers are listed, but only two records come
    // back, because the one without an address is not written.
    const auto back = handoff::readTempDat();
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    // Fields run postal code, address, an empty third field, person, company; for labels the
    // company keeps its （株） marker as stored.
    EXPECT_EQ((*back)[1], (handoff::AddressRecord{u("234-5678"), u("大阪府大阪市北区2-3"), u(""), u("山本花子"),
                                                  u("（株）山本商会")}));
}

TEST_F(HandOff, PostcardsUseKanjiDigitsAndTheCompanyAbbreviation) {
    click(list->Command10);
    EXPECT_EQ(tempDat(), QByteArray::fromHex(
                             "223132332d34353637222c22938c8b9e93738d608be688ea84a093f184a08e4f222c22cab2c288ea819b88ea22"
                             "2c22222c228e52936391be9859220d0a223233342d35363738222c2291e58de3957b91e58de38e73966b8be693"
                             "f184a08e4f222c22222c228e52967b89d48e71222c22878a8e52967b8fa489ef220d0a"));
    EXPECT_EQ(opened, QStringList{u("FHAGAKI")});
}

TEST_F(HandOff, NobodyToAddressLeavesAnEmptyFileAndOpensNoPrinter) {
    type(list->txt氏名1, u("O'Brien"));
    click(list->Command2);
    // Two rows: the fixed header row plus the one customer without an address, so there is nothing
    // to address.
    ASSERT_EQ(list->FGrid->rows(), 2);
    click(list->Command11);
    // The file is still created, empty, even though no record is written.
    EXPECT_TRUE(QFile::exists(folder->file(u("TEMP.DAT"))));
    EXPECT_TRUE(tempDat().isEmpty());
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_EQ(folder->msgBoxes()[0].prompt, u("データがありません！"));
    EXPECT_EQ(folder->msgBoxes()[0].buttons, tavro::vbCritical);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HandOff, FieldsTheFileCannotCarryAreMadeSafe) {
    // A double quote, a line break and a character Shift-JIS cannot hold.
    const int written = handoff::writeTempDat({{u(""), u("住所"), u(""), u(""), u("山\"田\r\n") + QString::fromUcs4(U"𠮷") + u("太郎")},
                                               {u("1"), u(""), u(""), u(""), u("住所なし")}});
    // The count excludes the second record, which has no address and is skipped.
    EXPECT_EQ(written, 1);
    EXPECT_EQ(tempDat(), QByteArray::fromHex("22222c228f5a8f8a222c22222c22222c228e528168936381ac91be9859220d0a"));
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    // The warning names the character that Shift-JIS could not hold.
    EXPECT_TRUE(folder->msgBoxes()[0].prompt.contains(QString::fromUcs4(U"𠮷")));
}

TEST_F(HandOff, AFileThatCannotBeWrittenIsReportedAndNoPrinterOpens) {
    QFile::remove(folder->file(u("TEMP.DAT")));
    // A directory at the file's path makes the write fail.
    ASSERT_TRUE(QDir(folder->path()).mkdir(u("TEMP.DAT")));
    click(list->Command11);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_TRUE(folder->msgBoxes()[0].prompt.startsWith(u("TEMP.DAT")));

    QFile::remove(folder->file(u("hyou.vsg")));
    ASSERT_TRUE(QDir(folder->path()).mkdir(u("hyou.vsg")));
    click(list->Command12);
    EXPECT_TRUE(opened.isEmpty());
    // Messages were not cleared, so the hyou.vsg failure adds a second one.
    EXPECT_EQ(folder->msgBoxes().size(), 2);
}

TEST_F(HandOff, ACutTempDatIsToldAndReadUpToItsLastWholeRecord) {
    // 150 addressees, the file cut at 4,096 bytes as a full disk left it.
    std::vector<handoff::AddressRecord> records;
    // 150 records make the file longer than 4,096 bytes, so the resize cuts it partway through a
    // record.
    for (int i = 1; i <= 150; ++i)
        records.push_back({u("100-0001"), u("東京都千代田区%1").arg(i), u(""), u(""), u("山田%1").arg(i)});
    ASSERT_EQ(handoff::writeTempDat(records), 150);
    QFile f(folder->file(u("TEMP.DAT")));
    ASSERT_TRUE(f.resize(4096));
    folder->clearMsgBoxes();

    const auto read = handoff::readTempDat();
    ASSERT_TRUE(read.has_value());
    const int whole = int(read->size());
    EXPECT_GT(whole, 0);
    EXPECT_LT(whole, 150);
    // Records come back in order, and the partial one at the cut is dropped.
    EXPECT_EQ(read->back(), records[size_t(whole - 1)]);  // the cut record is not read
    ASSERT_EQ(folder->msgBoxes().size(), 1);
    EXPECT_TRUE(folder->msgBoxes()[0].prompt.startsWith(u("TEMP.DAT の最後の行が途中で切れています")));
    EXPECT_TRUE(folder->msgBoxes()[0].prompt.contains(u("読めた %1 件だけを使います").arg(whole)));
}

TEST_F(HandOff, ListPrintWritesAnEmptyTitleAndTheWholeGrid) {
    click(list->Command12);
    // The list print writes an empty quoted title followed by CRLF.
    EXPECT_EQ(readFile(folder->file(u("TITL.DAT"))), QByteArray("\"\"\r\n"));
    EXPECT_EQ(handoff::readTitlDat(), std::optional<QString>(u("")));
    EXPECT_EQ(opened, QStringList{u("PrintAll")});

    tavro::Grid back;
    ASSERT_TRUE(handoff::loadHyouVsg(back));
    const tavro::Grid& g = *list->FGrid;
    // Four rows: the header plus three customers, all 19 columns, with widths and hidden flags
    // carried along.
    ASSERT_EQ(back.rows(), 4);
    ASSERT_EQ(back.cols(), 19);
    EXPECT_EQ(back.fixedRows(), 1);
    for (int c = 0; c < 19; ++c) {
        EXPECT_EQ(back.colWidth(c), g.colWidth(c)) << c;
        EXPECT_EQ(back.colHidden(c), g.colHidden(c)) << c;
        for (int r = 0; r < 4; ++r) EXPECT_EQ(back.textMatrix(r, c), g.textMatrix(r, c)) << r << "," << c;
    }
    EXPECT_EQ(back.textMatrix(0, 18), u("ID"));
    EXPECT_EQ(back.textMatrix(3, 18), u("2"));

    // Another writer's title reads back as written; a missing file has none.
    ASSERT_TRUE(handoff::writeTitlDat(u("任意保険該当者一覧表")));
    EXPECT_EQ(handoff::readTitlDat(), std::optional<QString>(u("任意保険該当者一覧表")));
    QFile::remove(folder->file(u("TITL.DAT")));
    // A missing file gives no value, unlike the empty title read back above.
    EXPECT_FALSE(handoff::readTitlDat().has_value());
}

TEST_F(HandOff, OutputsOfAnEmptyListDoNothing) {
    type(list->txt氏名1, u("該当なし"));
    click(list->Command2);
    // Only the header row is left, so the list is empty.
    ASSERT_EQ(list->FGrid->rows(), 1);
    bool asked = false;
    // The stub replaces the save dialog; the export must return before asking for a path.
    list->cmDialog3 = [&](const QString&) {
        asked = true;
        return QString();
    };
    click(list->Command12);
    click(list->Command13);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(QFile::exists(folder->file(u("TITL.DAT"))));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(folder->prompts().isEmpty());
}

TEST_F(HandOff, ExportWritesTheCaptionsAndEveryListedCustomer) {
    const QString path = folder->file(u("顧客一覧.txt"));
    // The dialog stub returns a fixed path, so the export runs without asking.
    list->cmDialog3 = [&](const QString&) { return path; };
    click(list->Command13);
    const QString text = tavro::sjis::decode(readFile(path));
    // SkipEmptyParts drops the empty piece after the final CRLF.
    const QStringList lines = text.split(u("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // One quoted text per row: every cell of the 19 columns followed by a comma.
    EXPECT_EQ(lines[0], u("\"NO,顧客名１,顧客名２,ヨミ仮名,区分,郵便,住所,住所２,電話,FAX,携帯,,請求先氏名,請求先〒,"
                          "請求先住所,請求先電話,締め日,メール,ID,\""));
    // Row 2 is customer 1: its row number comes first, and its ID sits in the last column before
    // the trailing comma.
    EXPECT_TRUE(lines[2].startsWith(u("\"2,山田太郎,")));
    EXPECT_TRUE(lines[2].endsWith(u(",1,\"")));
}

}  // namespace

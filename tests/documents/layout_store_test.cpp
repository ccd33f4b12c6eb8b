// The layout file: listing, headers and items as the editor reads and writes them.
#include "layout_fixture.h"

#include "platform/database.h"

using namespace layout_test;
using tavro::layout::Generation;
using tavro::layout::LayoutStore;

namespace {

class Store : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // Four headers with one eight-cell item each; layout 4 has a null name, so it can be left
        // out of the listing while its item stays readable.
        writeLayouts({{1, u("案内")}, {2, u("お礼")}, {3, u("更新")}, {4, QVariant()}},
                     {{1, cells({"True", "10", "11", "5", "0", "一", "1", "0"})},
                      {2, cells({"True", "20", "21", "5", "0", "二", "1", "0"})},
                      {3, cells({"True", "30", "31", "5", "0", "三", "1", "0"})},
                      {4, cells({"True", "40", "41", "5", "0", "四", "1", "0"})}});
        store = LayoutStore::open(QString::fromLatin1(kFile), Generation::Second);
    }
    void TearDown() override {
        // The store is released before LayoutTest::TearDown runs, so no open store outlives the
        // fixture's own cleanup.
        store.reset();
        LayoutTest::TearDown();
    }
    QStringList texts(qint32 did) {
        QStringList out;
        // Keeps the first seven cells and drops the rest, e.g. True,40,41,5,0,四,1,0 becomes
        // "True|40|41|5|0|四|1". It assumes every row has at least seven cells.
        for (const QStringList& r : store->items(did)) out << r.mid(0, 6).join(u'|') + u'|' + r[6];
        return out;
    }
    std::unique_ptr<LayoutStore> store;
};

TEST_F(Store, ListsNamedLayoutsByStoredNumberAndKeepsItemsOfUnnamedOnes) {
    std::vector<std::pair<qint32, QString>> got;
    // list() skips layout 4 because its name is null, and returns the others in did order.
    for (const auto& l : store->list()) got.push_back({l.did, l.name});
    EXPECT_EQ(got, (std::vector<std::pair<qint32, QString>>{{1, u("案内")}, {2, u("お礼")}, {3, u("更新")}}));
    EXPECT_EQ(texts(4), QStringList{u("True|40|41|5|0|四|1")});
}

// Each scenario saves one grid under layout 1; the items read back, and the other layouts stay.
TEST_F(Store, SavingKeepsValidRowsOnlyAndLeavesOtherLayouts) {
    // grid is the argument passed to saveItems; stored holds the rows expected back through
    // texts().
    struct Case {
        const char* name;
        std::vector<QStringList> grid;
        QStringList stored;
    } cases[] = {
        {"save and reload",
         {cells({"True", "12", "15.5", "5", "40", " 見出し ", "1", "0", "", "0"})},
         {u("True|12|15.5|5|40|見出し|1")}},
        {"上 = 0 or 左 = 0 dropped, 高 = 幅 = 0 kept",
         {cells({"True", "0", "5", "5", "5", "x", "1"}), cells({"True", "5", "0", "5", "5", "x", "1"}),
          cells({"True", "7", "8", "0", "0", "", "3"})},
         {u("True|7|8|0|0||3")}},
        {"an empty 印刷 cell stores No, not the flag above it",
         {cells({"True", "5", "5", "5", "0", "a", "1"}), cells({"", "6", "6", "5", "0", "b", "1"})},
         {u("True|5|5|5|0|a|1"), u("False|6|6|5|0|b|1")}},
        {"text in a number column counts as 0",
         {cells({"True", "abc", "5", "5", "0", "a", "1"})},
         {}},
        {"an empty grid empties the layout", {cells({})}, {}},
    };
    // Every case saves onto the same store, and each save replaces all of layout 1's items. So a
    // case expecting {} proves the earlier rows are gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->saveItems(1, QList<QStringList>(c.grid.begin(), c.grid.end()));
        EXPECT_EQ(texts(1), c.stored);
        // Layouts 2 and 4 must come through every save unchanged.
        EXPECT_EQ(texts(2), QStringList{u("True|20|21|5|0|二|1")});
        EXPECT_EQ(texts(4), QStringList{u("True|40|41|5|0|四|1")});
    }
}

TEST_F(Store, ASaveThatFailsHalfwayLeavesTheOldItems) {
    // The trigger lets the first row insert and aborts on the second, whose 上 is 99.
    store->db().execute(u("CREATE TRIGGER refuse BEFORE INSERT ON 印刷設定 WHEN NEW.上 = 99 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(store->saveItems(1, {cells({"True", "5", "5", "5", "0", "new", "1"}),
                                      cells({"True", "99", "5", "5", "0", "bad", "1"})}),
                 tavro::DbError);
    // The single original row remains, so the whole save, including its first insert, was undone
    // together.
    EXPECT_EQ(texts(1), QStringList{u("True|10|11|5|0|一|1")});
}

TEST_F(Store, HeaderSaveKeepsWhatEmptyBoxesLeaveAndNewNumbersPassEveryItem) {
    tavro::layout::HeaderInput in;
    in.did = 1;
    in.left = u("5");
    // Left unset, nm keeps its stored value 案内, while the empty top box stores "0".
    in.top = std::nullopt;  // an empty top-margin box
    store->saveHeader(in);
    auto h = store->header(1);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->nm, u("案内"));
    EXPECT_EQ(h->top, u("0"));
    EXPECT_EQ(h->left, u("5"));

    // Deleting a header keeps its items; a new number passes both headers and items.
    store->deleteHeader(3);
    EXPECT_FALSE(store->header(3));
    EXPECT_EQ(texts(3).size(), 1);
    // The header of 3 is gone but its items remain, so the highest number in use is still 4,
    // giving 5. Items saved under 9 with no header then give 10.
    EXPECT_EQ(store->nextFreeNumber(), 5);
    store->saveItems(9, {cells({"True", "5", "5", "5", "0", "x", "1"})});
    EXPECT_EQ(store->nextFreeNumber(), 10);

    in = {};
    in.did = 10;
    in.nm = u("新しい書式");
    store->saveHeader(in);
    // A header for a did that has no header yet is added to the listing, and the test expects it
    // last.
    EXPECT_EQ(store->list().back().did, 10);
}

// Setting the program folder up again keeps a shop's layouts; only a file holding no layout at
// all gets the shipped ones.
TEST_F(Store, SettingUpAgainKeepsTheShopsLayouts) {
    // The store is dropped before setup and reopened after it, so later checks read the file as
    // setup left it.
    auto setupAgain = [&] {
        store.reset();
        EXPECT_TRUE(folder->setUpAgain());
        store = LayoutStore::open(QString::fromLatin1(kFile), Generation::Second);
    };
    store->deleteHeader(2);
    setupAgain();
    QStringList names;
    for (const auto& h : store->list()) names << QString::number(h.did) + u':' + h.name;
    EXPECT_EQ(names, (QStringList{u("1:案内"), u("3:更新")}));
    // Layout 2 loses its header but keeps its item, so its row must still read back.
    EXPECT_EQ(texts(2), QStringList{u("True|20|21|5|0|二|1")});  // a deleted layout's items stay

    // With no headers or items left, the next setup is expected to fill the file with the shipped
    // layouts. Layout 4's old item does not return.
    writeLayouts({}, {});
    setupAgain();
    EXPECT_FALSE(store->list().empty());
    EXPECT_TRUE(texts(4).isEmpty());
}

TEST_F(Store, AMissingOrForeignFileIsAnError) {
    // A name outside the folder fails to open just as a missing one does.
    EXPECT_THROW(LayoutStore::open(u("NoSuch.mdb"), Generation::Second), tavro::DbError);
    EXPECT_THROW(LayoutStore::open(u("../HAGAKIPRN2.mdb"), Generation::Second), tavro::DbError);
    QFile f(folder->file(u("Broken.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();
    EXPECT_THROW(LayoutStore::open(u("Broken.mdb"), Generation::Second), tavro::DbError);
}

}  // namespace

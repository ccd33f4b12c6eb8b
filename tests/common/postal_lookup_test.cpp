/*
 * Checks postal lookups by code, old code, address, prefecture, city and kana row against the
 * sample database that the PostalFolderTest base sets up, and checks the address parser on its
 * own. Each fixture test opens the database file once and hands the raw pointer to a Lookup. Tests
 * that change data open a second connection, write, release it, and then query through the
 * fixture's lookup again. The expected rows and counts come from the sample data, so changing that
 * data changes these numbers.
 */
#include "common/postal.h"
#include "postal_folder.h"

#include <gtest/gtest.h>

using namespace tavro;
using tavro::postal::Address;
using tavro::postal::Entry;
using tavro::postal::Lookup;

namespace {

// Collects each entry's text in row order, so a whole result list can be compared in one
// assertion.
QStringList texts(const std::vector<Entry>& rows) {
    QStringList out;
    for (const auto& e : rows) out << e.text;
    return out;
}

QStringList codes(const std::vector<Entry>& rows) {
    QStringList out;
    for (const auto& e : rows) out << e.code;
    return out;
}

class PostalLookupTest : public test::PostalFolderTest {
protected:
    void SetUp() override {
        test::PostalFolderTest::SetUp();
        // Stops when the base setup failed fatally, so the database is never opened from a folder
        // that was not made.
        if (HasFatalFailure()) return;
        db = Database::open(folder->file("Tavro.mdb"), true);
        lookup.setDatabase(db.get());
    }
    // The lookup keeps only the raw pointer. Members are destroyed in reverse order, so declaring
    // db before lookup keeps the connection alive until the lookup is gone.
    std::unique_ptr<Database> db;
    Lookup lookup;
};

TEST_F(PostalLookupTest, FindsRealRowsByCodeAndKeepsLeadingZeros) {
    // With true only the full code matches: the six-digit "123456" finds nothing. The code keeps
    // its leading zero, as the "0600001" row shows.
    auto rows = lookup.byCode("1000001", true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "東京都千代田区千代田");
    EXPECT_EQ(rows[0].code, "1000001");

    rows = lookup.byCode("0600001", true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "北海道札幌市中央区北一条西");
    EXPECT_EQ(rows[0].code, "0600001");
    // withHyphen splits after the third digit, so "0600001" becomes "060-0001".
    EXPECT_EQ(postal::withHyphen(rows[0].code), "060-0001");

    // With false the text is a prefix: every code starting with "06" comes back, in ascending code
    // order.
    EXPECT_EQ(codes(lookup.byCode("06", false)), (QStringList{"0600000", "0600001", "0640820", "0640941"}));
    // The three-digit old code also works as a prefix, so it finds only the two codes that start
    // with "064".
    EXPECT_EQ(codes(lookup.byOldCode("064")), (QStringList{"0640820", "0640941"}));
    EXPECT_TRUE(lookup.byCode("123456", true).empty());
}

TEST_F(PostalLookupTest, ListsPrefecturesInOrderAndCitiesOnceInLocalCodeOrder) {
    const QStringList prefs = lookup.prefectures();
    // The list holds all 47 prefectures, and 北海道 comes first.
    ASSERT_EQ(prefs.size(), 47);
    EXPECT_EQ(prefs.first(), "北海道");
    // Each city appears once even though several towns share it. A prefecture without rows in the
    // sample data gives an empty list.
    EXPECT_EQ(lookup.cities("東京都"), (QStringList{"千代田区", "渋谷区", "府中市"}));
    EXPECT_EQ(lookup.cities("北海道"), QStringList{"札幌市中央区"});
    EXPECT_TRUE(lookup.cities("沖縄県").isEmpty());
}

TEST_F(PostalLookupTest, KanaRowsFilterTheTownsOfOneCityAndKeepItsGeneralRow) {
    const QString general = postal::generalTown();
    // Each kana row index filters the towns of one city. The general town comes first in every
    // row, including rows 5, 8 and 9, which have no towns of their own.
    const std::pair<int, QStringList> cases[] = {
        {0, {general, "飯田橋", "一番町", "岩本町", "大手町（次のビルを除く）"}},
        {1, {general, "神田駿河台", "紀尾井町", "麹町", "神田佐久間町", "五番町"}},
        {2, {general, "外神田"}},
        {3, {general, "千代田"}},
        {4, {general, "永田町", "西神田"}},
        {5, {general}},
        {6, {general, "丸の内（次のビルを除く）"}},
        {7, {general, "有楽町", "四番町"}},
        {8, {general}},
        {9, {general}},
    };
    for (const auto& [row, towns] : cases)
        EXPECT_EQ(texts(lookup.towns("東京都", "千代田区", row)), towns) << "row " << row;

    // Outside the ten rows there is no filter; each town carries its code.
    const auto all = lookup.towns("東京都", "千代田区", -1);
    // The general row is included among the 17 towns and comes first, with the code ending in
    // 0000.
    EXPECT_EQ(all.size(), 17u);
    EXPECT_EQ(all.front().code, "1000000");
    // In another city, row 0 also starts with that city's general row code.
    EXPECT_EQ(lookup.towns("北海道", "札幌市中央区", 0).front().code, "0600000");
}

// Needs no database: the prefecture list is a plain list, and the city lists come from a lambda
// over a hash.
TEST(PostalAddressParser, CutsPrefectureCityAndTown) {
    const QStringList prefs{"北海道", "東京都", "三重県", "京都府", "大阪府", "神奈川県", "宮崎県"};
    const QHash<QString, QStringList> cities{
        {"北海道", {"札幌市中央区", "札幌市"}},
        {"東京都", {"千代田区", "渋谷区", "府中市"}},
        {"三重県", {"四日市市"}},
        {"京都府", {"京都市中京区"}},
        {"宮崎県", {"都城市"}},
    };
    // QHash::value returns an empty list for a prefecture missing from the hash, such as 神奈川県 or
    // 大阪府, which forces the character-based cut.
    const auto citiesOf = [&cities](const QString& p) { return cities.value(p); };
    struct Case {
        QString text;
        QString defaultPrefecture;
        Address expected;
    };
    // The cases show the rules. A missing prefecture is taken from the default. Blanks around the
    // text are trimmed. Block numbers after the town are dropped, so "府中市宮西町２丁目" gives 東京都, 府中市,
    // 宮西町. Text that holds no city leaves the city empty and keeps the rest as the town. Empty
    // text gives only the default prefecture.
    const Case cases[] = {
        {"東京都千代田区千代田1-1", "北海道", {"東京都", "千代田区", "千代田"}},
        {"京都府京都市中京区恵比須町", "東京都", {"京都府", "京都市中京区", "恵比須町"}},
        {"府中市宮西町２丁目", "東京都", {"東京都", "府中市", "宮西町"}},
        {"都城市松元町1", "宮崎県", {"宮崎県", "都城市", "松元町"}},
        {"渋谷区道玄坂２－１", "東京都", {"東京都", "渋谷区", "道玄坂"}},
        {"北海道札幌市中央区北一条西2", "東京都", {"北海道", "札幌市中央区", "北一条西"}},
        {"三重県四日市市諏訪町1", "東京都", {"三重県", "四日市市", "諏訪町"}},
        {"  東京都府中市  ", "北海道", {"東京都", "府中市", ""}},
        // Cities the list does not know are cut by their characters.
        {"神奈川県横浜市西区みなとみらい2", "東京都", {"神奈川県", "横浜市西区", "みなとみらい"}},
        {"大阪府堺市堺区", "東京都", {"大阪府", "堺市堺区", ""}},
        {"京都府船井郡京丹波町篠原", "東京都", {"京都府", "船井郡京丹波町", "篠原"}},
        {"北海道虻田郡留寿都村字留寿都", "東京都", {"北海道", "虻田郡留寿都村", "字留寿都"}},
        {"東京都港区芝公園4", "北海道", {"東京都", "港区", "芝公園"}},
        {"東京都あいうえお", "北海道", {"東京都", "", "あいうえお"}},
        {"", "東京都", {"東京都", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(postal::parseAddress(c.text, prefs, c.defaultPrefecture, citiesOf), c.expected) << c.text.toStdString();
}

TEST_F(PostalLookupTest, TypedQuotesAndWildcardsAreTextNotSql) {
    EXPECT_EQ(lookup.byAddress({"東京都", "千代田区", "千代田"}).size(), 1u);
    // 西神田 also contains 神田 but is not returned, so the town is matched as a prefix, not anywhere
    // in the name.
    EXPECT_EQ(lookup.byAddress({"東京都", "千代田区", "神田"}).size(), 2u);  // 神田駿河台, 神田佐久間町
    // Each quote, percent, underscore or backslash is matched as a literal character. "神田%駿河台"
    // finds nothing, so the percent sign does not stand for any text.
    for (const QString town : {"千代'田", "'", "%", "_", "\\", "神田%駿河台", "' OR 1=1 --"})
        EXPECT_TRUE(lookup.byAddress({"東京都", "千代田区", town}).empty()) << town.toStdString();
    EXPECT_TRUE(lookup.byAddress({"東京都", "千代田区' OR '1'='1", ""}).empty());
    EXPECT_TRUE(lookup.byCode("10%", false).empty());
    EXPECT_TRUE(lookup.byCode("1'", true).empty());
    EXPECT_TRUE(lookup.byOldCode("1%").empty());
    EXPECT_TRUE(lookup.generalCode({"東京都", "千代田区'", ""}).isEmpty());
    // A table is named only from the prefecture list.
    EXPECT_TRUE(lookup.towns("D_YUBIN", "千代田区", -1).empty());
    EXPECT_TRUE(lookup.cities("東京都\" WHERE 0 --").isEmpty());
    // The row count confirms the table still holds its 32 rows after all the queries above.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM D_YUBIN").toInt(), 32);
}

TEST_F(PostalLookupTest, AFailedQueryIsNoMatch) {
    // A prefecture listed without its own table.
    auto rw = Database::open(folder->file("Tavro.mdb"));
    // Lists the prefecture 京都 without creating a table for it.
    rw->execute("INSERT INTO M_県名選択 (県名, 表示区分, 表示順位) VALUES ('京都', -1, 48)");
    // Once this table is gone, generalCode for 東京都 returns empty text instead of raising an error.
    rw->execute("DROP TABLE 以外郵便");
    rw.reset();
    // Set again after the other connection wrote, and isPrefecture must accept 京都 before the empty
    // results below show a failed query.
    lookup.setDatabase(db.get());
    ASSERT_TRUE(lookup.isPrefecture("京都"));
    EXPECT_TRUE(lookup.cities("京都").isEmpty());
    EXPECT_TRUE(lookup.towns("京都", "京都市中京区", 0).empty());
    EXPECT_TRUE(lookup.byAddress({"京都", "府京都市", ""}).empty());
    EXPECT_TRUE(lookup.generalCode({"東京都", "千代田区", ""}).isEmpty());

    // No connection at all.
    Lookup none;
    // A Lookup that was never given a database returns empty results from every call tried here.
    EXPECT_TRUE(none.prefectures().isEmpty());
    EXPECT_TRUE(none.byCode("1000001", true).empty());
    EXPECT_TRUE(none.defaultArea().prefecture.isEmpty());
}

TEST_F(PostalLookupTest, TheDefaultAreaIsTheShopsOwnAddress) {
    // With no shop address, the first listed prefecture and its first city are used.
    EXPECT_EQ(lookup.defaultArea().prefecture, "北海道");  // no shop address: the first listed
    EXPECT_EQ(lookup.defaultArea().city, "札幌市中央区");
    auto rw = Database::open(folder->file("Tavro.mdb"));
    // After the shop address is stored, defaultArea takes its prefecture and city from that text.
    test::setShopAddress(*rw, "東京都府中市宮西町1-1");
    rw.reset();
    EXPECT_EQ(lookup.defaultArea().prefecture, "東京都");
    EXPECT_EQ(lookup.defaultArea().city, "府中市");
}

}  // namespace

// The shop's labour and parts lists: item and classification rewrites (coding, order, prices,
// failures that keep the stored rows) and the read-only standard master.
#include "slips/shopmaster.h"

#include "platform/appfolder.h"
#include "platform/database.h"
#include "setup/programfolder.h"
#include "shell/globals.h"
#include "support/programfolder_fixture.h"

#include <QCryptographicHash>
#include <QFile>

namespace sm = tavro::shopmaster;

namespace {

using ShopMaster = tavro::test::ProgramFolderTest;

// One item row read straight from the table rather than through readItems. A NULL price or flag
// becomes an invalid QVariant, so the defaulted == tells a stored NULL apart from a stored 0.
struct StoredItem {
    int position;
    QString name;
    QVariant price;
    QVariant flag;
    bool operator==(const StoredItem&) const = default;
};

// Takes its table and column names from sm::names(kind), so one helper reads the labour or the
// parts items. The names are quoted and the classification code is bound. Rows come back ordered
// by 表示位置, so vector order is position order. The price is read as a double, so a stored 1200
// compares equal to 1200.0.
std::vector<StoredItem> storedItems(tavro::Database& db, sm::Kind kind, int code) {
    const auto& n = sm::names(kind);
    std::vector<StoredItem> out;
    tavro::Recordset rs = db.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY 表示位置")
                                       .arg(tavro::quoteName(n.itemTable), tavro::quoteName(n.classCode)),
                                   {code});
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs[QStringLiteral("表示位置")].toInt(), rs[n.itemName].toString(),
                       rs[n.itemPrice].isNull() ? QVariant() : QVariant(rs[n.itemPrice].toDouble()),
                       rs[QStringLiteral("課税フラグ")].isNull() ? QVariant() : QVariant(rs[QStringLiteral("課税フラグ")].toInt())});
    return out;
}

// Copies the list readClassifications returns into a std::vector so whole lists compare with
// EXPECT_EQ through the operator== below.
std::vector<sm::Classification> storedClasses(tavro::Database& db, sm::Kind kind) {
    const auto list = sm::readClassifications(db, kind);
    return {list.begin(), list.end()};
}

}  // namespace

namespace tavro::shopmaster {
// Declared inside tavro::shopmaster so argument-dependent lookup finds it when EXPECT_EQ compares
// vectors of Classification. Only code and name count.
bool operator==(const Classification& a, const Classification& b) { return a.code == b.code && a.name == b.name; }
}  // namespace tavro::shopmaster

// Runs the same expectations once for labour and once for parts; SCOPED_TRACE tags each failure
// with the kind.
TEST_F(ShopMaster, ItemRewriteStoresRowsByPositionWithCodedTaxKindsAndPrices) {
    for (const sm::Kind kind : {sm::Kind::Labour, sm::Kind::Parts}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // One row is first stored under classification 5, so the size check at the end of the loop
        // shows that rewriting classification 1 leaves other classifications alone.
        sm::rewriteItems(folder->db(), kind, 5, {{QStringLiteral("別分類"), QStringLiteral("1"), QStringLiteral("外税")}});
        // Each row is name, price text and tax-kind text. From the expectation below: the position
        // is the 1-based grid row, so the blank second row leaves a gap (3 follows 1). Spaces and
        // the comma separator are stripped from prices, full-width digits are read, and an empty
        // price stores 0. 外税 stores 1, 内税 2, 非課税 0, and an empty or blank kind 0, while an
        // unrecognised kind stores NULL.
        const QList<sm::ItemRow> grid = {
            {QStringLiteral("オイル交換"), QStringLiteral(" 1200 "), QStringLiteral("外税")},
            {QString(), QStringLiteral("999"), QStringLiteral("外税")},  // blank row: skipped, keeps its number
            {QStringLiteral("点検"), QStringLiteral("1,200"), QStringLiteral("非課税")},
            {QStringLiteral("洗車"), QString(), QString()},
            {QStringLiteral("診断"), QStringLiteral("５００"), QStringLiteral("内税")},
            {QStringLiteral("持込"), QStringLiteral("0"), QStringLiteral(" ")},  // the list's blank choice
            {QStringLiteral("特殊"), QStringLiteral("100"), QStringLiteral("税込")},  // unknown kind: unset
        };
        // Rewriting classification 1 a second time on the second pass works on the other kind's
        // table, so the first pass's rows do not show up here.
        sm::rewriteItems(folder->db(), kind, 1, grid);
        EXPECT_EQ(storedItems(folder->db(), kind, 1),
                  (std::vector<StoredItem>{{1, QStringLiteral("オイル交換"), 1200.0, 1},
                                           {3, QStringLiteral("点検"), 1200.0, 0},
                                           {4, QStringLiteral("洗車"), 0.0, 0},
                                           {5, QStringLiteral("診断"), 500.0, 2},
                                           {6, QStringLiteral("持込"), 0.0, 0},
                                           {7, QStringLiteral("特殊"), 100.0, QVariant()}}));

        // Read back in position order as rows 1, 2, ...; non-taxable comes back empty.
        const QList<sm::Item> items = sm::readItems(folder->db(), kind, 1);
        // Each item is shown as name/price/kind text; taxKindText gives empty text both for flag 0
        // and for the unset flag of 特殊.
        QStringList shown;
        for (const auto& it : items)
            shown << it.name.toString() + u'/' + QString::number(it.price.toLongLong()) + u'/' + sm::taxKindText(it.taxFlag);
        EXPECT_EQ(shown, (QStringList{"オイル交換/1200/外税", "点検/1200/", "洗車/0/", "診断/500/内税", "持込/0/", "特殊/100/"}));
        // Another classification's items stay.
        EXPECT_EQ(storedItems(folder->db(), kind, 5).size(), 1u);
    }
}

TEST_F(ShopMaster, StoredNonTaxableShowsAsSuchAndIsSavedAsZero) {
    // Flag 3 and flag 9 are set directly in SQL, outside the values rewriteItems writes.
    folder->db().execute(QStringLiteral("INSERT INTO 工賃マスター (工賃分類コード, 表示位置, 工賃名, 工賃, 課税フラグ) VALUES (2, 1, '印紙', 400, 3)"));
    folder->db().execute(QStringLiteral("INSERT INTO 工賃マスター (工賃分類コード, 表示位置, 工賃名, 工賃, 課税フラグ) VALUES (2, 2, '謎', 1, 9)"));
    const QList<sm::Item> items = sm::readItems(folder->db(), sm::Kind::Labour, 2);
    ASSERT_EQ(items.size(), 2);
    // Flag 3 reads back as 非課税 and the unknown 9 as empty text.
    EXPECT_EQ(sm::taxKindText(items[0].taxFlag), QStringLiteral("非課税"));
    EXPECT_EQ(sm::taxKindText(items[1].taxFlag), QString());
    // The text 非課税 goes back in, yet 0 is stored, so a stored 3 does not survive the round trip.
    // Only the first row is passed, so 謎 at position 2 is deleted.
    sm::rewriteItems(folder->db(), sm::Kind::Labour, 2,
                     {{items[0].name.toString(), items[0].price.toString(), sm::taxKindText(items[0].taxFlag)}});
    EXPECT_EQ(storedItems(folder->db(), sm::Kind::Labour, 2),
              (std::vector<StoredItem>{{1, QStringLiteral("印紙"), 400.0, 0}}));
}

TEST_F(ShopMaster, FailedItemRewriteKeepsTheStoredItems) {
    auto& db = folder->db();
    // Two rows are stored first, so the comparison after the failed rewrite has something to lose.
    sm::rewriteItems(db, sm::Kind::Parts, 1, {{QStringLiteral("ボルト"), QStringLiteral("100"), QStringLiteral("外税")},
                                              {QStringLiteral("ナット"), QStringLiteral("50"), QString()}});
    const auto before = storedItems(db, sm::Kind::Parts, 1);
    // The second new row cannot be written: the first must not stay either.
    db.execute(QStringLiteral("CREATE TRIGGER broken BEFORE INSERT ON 部品マスター WHEN NEW.部品名 = '壊れ' "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The trigger aborts only the insert of the second row, 壊れ. The call throws DbError, and the
    // following comparison shows that the delete and the first insert were both undone.
    EXPECT_THROW(sm::rewriteItems(db, sm::Kind::Parts, 1,
                                  {{QStringLiteral("新品"), QStringLiteral("1"), QString()},
                                   {QStringLiteral("壊れ"), QStringLiteral("2"), QString()}}),
                 tavro::DbError);
    EXPECT_EQ(storedItems(db, sm::Kind::Parts, 1), before);
    // No classification chosen, or a price that is not one amount: refused before anything changes.
    EXPECT_THROW(sm::rewriteItems(db, sm::Kind::Parts, 0, {{QStringLiteral("x"), {}, {}}}), tavro::DbError);
    // The prices are one too large for range, one with a unit, one with no digits and one in
    // exponent form; each is refused.
    for (const char* price : {"99999999999999999999", "1200円", "なし", "5e2"})
        EXPECT_THROW(sm::rewriteItems(db, sm::Kind::Parts, 1, {{QStringLiteral("x"), QString::fromUtf8(price), {}}}),
                     tavro::DbError)
            << price;
    // The editor names them before it stores: by row, the rows without a name left out.
    const tavro::RefusedNumbers refused = sm::refusedPrices(sm::Kind::Parts, {{QStringLiteral("a"), QStringLiteral("1200円"), {}},
                                                                           {QString(), QStringLiteral("x"), {}},
                                                                           {QStringLiteral("b"), QStringLiteral("99999999999999999999"), {}}});
    // Rows are numbered over every row passed, blank ones included, so the out-of-range price is
    // 3行目 although only two rows have names. The unnamed row's "x" is not reported at all.
    EXPECT_EQ(refused.notNumbers, QStringList{QStringLiteral("1行目の部品単価")});
    EXPECT_EQ(refused.outOfRange, QStringList{QStringLiteral("3行目の部品単価")});
    // refusedPrices only inspects the rows; nothing is stored.
    EXPECT_EQ(storedItems(db, sm::Kind::Parts, 1), before);
}

TEST_F(ShopMaster, ClassificationRewriteKeepsOnlyFilledEntriesAndRefusesDuplicates) {
    auto& db = folder->db();
    QString error;
    // Entries with code 0 or an empty name are dropped. The remaining 3, 1 and 7 read back in code
    // order, as the expected list shows.
    ASSERT_TRUE(sm::rewriteClassifications(db, sm::Kind::Labour,
                                           {{3, QStringLiteral("車検")}, {0, QStringLiteral("コードなし")},
                                            {1, QStringLiteral("点検")}, {2, QString()}, {7, QStringLiteral("板金")}},
                                           &error));
    const std::vector<sm::Classification> kept{{1, QStringLiteral("点検")}, {3, QStringLiteral("車検")}, {7, QStringLiteral("板金")}};
    EXPECT_EQ(storedClasses(db, sm::Kind::Labour), kept);
    // An item under code 7 lets the later removal of 7 show that items outlive their
    // classification.
    sm::rewriteItems(db, sm::Kind::Labour, 7, {{QStringLiteral("パネル交換"), QStringLiteral("30000"), QStringLiteral("外税")}});

    // Two entries with one code: refused with a message, nothing deleted.
    EXPECT_FALSE(sm::rewriteClassifications(db, sm::Kind::Labour, {{1, QStringLiteral("a")}, {1, QStringLiteral("b")}}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("重複"))) << error.toStdString();
    EXPECT_EQ(storedClasses(db, sm::Kind::Labour), kept);

    // A write that fails half-way keeps the old list.
    db.execute(QStringLiteral("CREATE TRIGGER broken BEFORE INSERT ON 工賃分類マスター WHEN NEW.工賃分類名 = '壊れ' "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // Cleared so the next check proves that this failure sets the text itself.
    error.clear();
    // The trigger aborts the second insert; the function reports false, and the list read back
    // afterwards is still the old three.
    EXPECT_FALSE(sm::rewriteClassifications(db, sm::Kind::Labour, {{1, QStringLiteral("新")}, {2, QStringLiteral("壊れ")}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(storedClasses(db, sm::Kind::Labour), kept);

    // Removing a classification leaves its items; the same code brings them back.
    ASSERT_TRUE(sm::rewriteClassifications(db, sm::Kind::Labour, {{1, QStringLiteral("点検")}}, &error));
    EXPECT_EQ(sm::readItems(db, sm::Kind::Labour, 7).size(), 1);
    EXPECT_TRUE(storedClasses(db, sm::Kind::Parts).empty());
}

TEST_F(ShopMaster, StandardMasterIsReadOnlyAndSearchedByReadingPrefix) {
    const QString path = folder->file(QStringLiteral("TavroMst.mdb"));
    // SHA-256 of the file's bytes, or an empty array when it cannot be opened, so the first check
    // also proves the file is there.
    auto hash = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    };
    const QByteArray before = hash();
    ASSERT_FALSE(before.isEmpty());
    {
        // Scoped so the connection is gone before the hash is taken again.
        auto mst = sm::openStandardMaster();
        ASSERT_TRUE(mst);
        EXPECT_TRUE(mst->isReadOnly());
        // Prefixes are half-width kana with their voiced forms, so ｶ together with ｶﾞ reaches
        // names read as ガ such as ガスケット交換.
        const auto work = sm::searchStandard(*mst, sm::Kind::Labour, {QStringLiteral("ｶ"), QStringLiteral("ｶﾞ")});
        ASSERT_GE(work.size(), 2);
        QStringList names;
        for (const auto& w : work) {
            names << w.name;
            EXPECT_TRUE(w.no.isValid());
        }
        EXPECT_TRUE(names.contains(QStringLiteral("ガスケット交換")));
        const auto parts = sm::searchStandard(*mst, sm::Kind::Parts, {QStringLiteral("ﾊ"), QStringLiteral("ﾊﾞ"), QStringLiteral("ﾊﾟ")});
        QStringList partNames;
        for (const auto& p : parts) partNames << p.name + u'=' + p.price.toString();
        EXPECT_TRUE(partNames.contains(QStringLiteral("バッテリー（４０Ｂ１９Ｌ）=9800"))) << partNames.join(u',').toStdString();
        EXPECT_TRUE(partNames.contains(QStringLiteral("パッキン=200")));
        // A search text is taken literally; nothing writes to the file.
        EXPECT_TRUE(sm::searchStandard(*mst, sm::Kind::Labour, {QStringLiteral("%")}).isEmpty());
        // The connection is read-only, so a DELETE throws DbError, and the file hash after the
        // block is unchanged.
        EXPECT_THROW(mst->execute(QStringLiteral("DELETE FROM S_作業")), tavro::DbError);
    }
    EXPECT_EQ(hash(), before);
    // A successful open shows no message.
    EXPECT_TRUE(folder->prompts().isEmpty());

    // Missing or not a database: a message and no connection.
    QFile::rename(path, path + QStringLiteral(".gone"));
    // With the file renamed away, openStandardMaster returns an empty result.
    EXPECT_FALSE(sm::openStandardMaster());
    // A text file under the database's name stands in for a file that is not a database.
    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, just some text that is long enough");
    junk.close();
    EXPECT_FALSE(sm::openStandardMaster());
    // One message per failed open; the first one names the file.
    ASSERT_EQ(folder->prompts().size(), 2);
    EXPECT_TRUE(folder->prompts()[0].contains(QStringLiteral("TavroMst.mdb")));
}

TEST_F(ShopMaster, SetupNeverRefillsAnExistingStandardMaster) {
    {
        // Every S_作業 row with TNO above 1 is deleted, leaving one; the scope closes the connection
        // before setup runs.
        auto mst = folder->openDatabase(QStringLiteral("TavroMst.mdb"));
        mst->execute(QStringLiteral("DELETE FROM S_作業 WHERE TNO > 1"));
    }
    // Setup runs over the existing folder without copying binaries.
    tavro::setup::SetupContext ctx;
    ctx.folder = folder->path();
    tavro::setup::FolderOptions options;
    options.copyBinaries = false;
    ASSERT_TRUE(tavro::setup::makeProgramFolder(ctx, options).ok);
    auto mst = folder->openDatabase(QStringLiteral("TavroMst.mdb"), true);
    // Still one S_作業 row, so setup did not refill the file. The S_部品 count above 20 shows the rest
    // of the shipped data is still in place.
    EXPECT_EQ(mst->scalar(QStringLiteral("SELECT COUNT(*) FROM S_作業")).toInt(), 1);
    EXPECT_GT(mst->scalar(QStringLiteral("SELECT COUNT(*) FROM S_部品")).toInt(), 20);
}

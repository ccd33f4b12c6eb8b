#pragma once
// Postal codes and addresses: the prefecture list, the per-prefecture town tables, the national
// code table and the general code of each city, read over one connection.
//
// Typed text only ever goes into a statement as a bound value; a prefecture's table is named only
// when the name is one of the prefecture list. Every lookup answers "nothing found" when the
// database fails (a missing table, a closed or missing connection): none of them throws.
#include "platform/database.h"
#include "shell/postalcode.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace tavro::postal {

// The town text of a city's general row, and its reading.
QString generalTown();     // 以下に掲載がない場合
QString generalReading();  // ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ

// The reading prefixes of kana row 0 (あ行) to 9 (わ行), in filter order; empty outside 0..9.
QStringList kanaRowTerms(int row);

// A stored code as seven digits, leading zeros kept (a code stored as a number gets them back);
// empty for Null or empty.
QString sevenDigits(const QVariant& stored);
// withHyphen, withoutHyphens, halfWidthCode and codeForm: shell/postalcode.h.

// An address cut into the three parts the town tables are searched by.
struct Address {
    QString prefecture;
    QString city;
    QString town;
    bool operator==(const Address&) const = default;
};
using CityList = std::function<QStringList(const QString& prefecture)>;

// Prefecture: the longest name of prefectures that begins the text; with none, defaultPrefecture
// and the whole text is the rest. City: the longest city of citiesOf(prefecture) that begins the
// rest; with none, the rest up to its ward (区) when it holds a 市, else up to its 市; with a
// district (郡), up to its 町, else its 村; else up to a 区; else empty. Town: what follows, up to
// the first digit (half or full width).
Address parseAddress(const QString& text, const QStringList& prefectures, const QString& defaultPrefecture,
                     const CityList& citiesOf = {});

// One found row: 県 + 市 + 町村 as text, and its seven-digit code.
struct Entry {
    QString text;
    QString code;
};

class Lookup {
public:
    explicit Lookup(Database* db = nullptr) : m_db(db) {}
    void setDatabase(Database* db);

    // 県名 of M_県名選択 that are listed (表示区分 = -1, 表示順位 >= 1), in 表示順位 order.
    QStringList prefectures();
    bool isPrefecture(const QString& name);
    // The cities of a prefecture in local-government-code order, each run of one city once.
    QStringList cities(const QString& prefecture);
    // The towns of a city (町村 and 新郵便) whose reading begins with a term of the kana row (no
    // filter outside 0..9), in stored order.
    std::vector<Entry> towns(const QString& prefecture, const QString& city, int row);
    // D_YUBIN by code: the whole code, or every code that begins with digits.
    std::vector<Entry> byCode(const QString& digits, bool whole);
    // D_YUBIN by old code (compared without hyphens).
    std::vector<Entry> byOldCode(const QString& digits);
    // Whether D_YUBIN holds any old code at all (the national file has them, other sources not).
    bool hasOldCodes();
    // The prefecture's rows of the city whose town begins with the address's town.
    std::vector<Entry> byAddress(const Address& address);
    // The general code of the address's city (以外郵便), seven digits; empty when there is none.
    QString generalCode(const Address& address);

    // The shop's own area: prefecture and city of the address in the basic settings (住所1),
    // else the first listed prefecture and its first city.
    struct Area {
        QString prefecture;
        QString city;
    };
    Area defaultArea();

private:
    std::vector<Entry> entries(const QString& sql, const QVariantList& binds);
    Database* m_db = nullptr;
    QStringList m_prefectures;
    bool m_prefecturesRead = false;
};

}  // namespace tavro::postal

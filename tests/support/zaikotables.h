#pragma once
// The vehicle-sales program's contract table as its Zaiko.mdb holds it, for tests that build an
// SQLite Zaiko.mdb of their own.
#include "platform/database.h"

#include <QString>

namespace tavro::test {

inline void createContractTable(Database& zaiko) {
    zaiko.execute(QString::fromUtf8(
        "CREATE TABLE T_見積契約伝票 (伝票ID INTEGER, 伝票種類 INTEGER, 車両ID INTEGER, "
        "画面1作成日年号 TEXT, 画面1作成日年 TEXT, 画面1作成日月 TEXT, 画面1作成日日 TEXT, "
        "画面1車検日年号 TEXT, 画面1車検日年 TEXT, 画面1車検日月 TEXT, 画面1車検日日 TEXT, "
        "購入者ふりがな TEXT, 購入者氏名 TEXT, 購入者〒 TEXT, 購入者住所 TEXT, 購入者TEL自 TEXT, "
        "購入者携帯 TEXT, フレーム新車中古車 INTEGER, 車管理番号 TEXT, 販売車車名 TEXT, "
        "販売車グレード TEXT, 販売車登録番号 TEXT, 画面1担当者 TEXT, 車両本体価格 CURRENCY, "
        "販売金額合計 CURRENCY, 割賦払金計 CURRENCY, 割賦支払回数 INTEGER, 他の列 TEXT)"));
}

}  // namespace tavro::test

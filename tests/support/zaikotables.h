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

// The stock vehicles' table, every column the sold-car import reads.
inline void createStockTable(Database& zaiko) {
    zaiko.execute(QString::fromUtf8(
        "CREATE TABLE T_在庫車両 (車両ID INTEGER, 登録番号 TEXT, 登録番号上桁 TEXT, 登録番号下桁 INTEGER, 登録年月日 TEXT, 初年度 TEXT, "
        "種別 INTEGER, 用途 INTEGER, 自事 INTEGER, 車体の形状 INTEGER, 車名 TEXT, 車名CD INTEGER, 愛称 TEXT, 管理番号 TEXT, "
        "型式1 TEXT, 型式2 TEXT, 定員1 INTEGER, 最大積載量1 INTEGER, 車両重量 INTEGER, 車両総重量1 INTEGER, 車台番号 TEXT, "
        "原動機 TEXT, 長さ INTEGER, 幅 INTEGER, 高さ INTEGER, 排気量 INTEGER, 燃料 INTEGER, 型式番号 TEXT, 類別番号 TEXT, "
        "所有者名1 TEXT, 所有者住所1 TEXT, 使用者名1 TEXT, 使用者住所1 TEXT, 前々軸重 INTEGER, 前後軸重 INTEGER, 後前軸重 INTEGER, "
        "後々軸重 INTEGER, 車検満了 TEXT)"));
}

}  // namespace tavro::test

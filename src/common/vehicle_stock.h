#pragma once
// The working vehicle-data record shared by the vehicle forms, the model-catalogue writer and
// the stock module, and the stock module's link, photo and supplier records.
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <array>

// Model and stock-vehicle data; fields bear the names of the columns they hold.
struct typZaikoSyaryo {
    QString 車名;
    QString 登録番号;
    qint32 ドア数 = 0;
    qint32 ミッション = 0;
    qint32 色 = 0;
    QString 走行距離;
    QString 販売予定価格;
    qint16 現金区分 = 0;
    QString 管理番号;
    QString 陸運支局;
    QString 数字;
    QString かな;
    QString 登録番号上桁;
    qint32 登録番号下桁 = 0;
    QString 登録年月日;
    QString 初年度;
    qint32 種別 = 0;
    QString 種別名;
    qint32 用途 = 0;
    QString 用途名;
    qint32 自事 = 0;
    QString 使用別;
    qint32 車体の形状 = 0;
    QString 形状名;
    qint32 車名CD = 0;
    QString メーカー名;
    QString 愛称;
    QString 型式1;
    QString 型式2;
    qint32 定員1 = 0;
    qint32 最大積載量1 = 0;
    qint32 車両重量 = 0;
    qint32 車両総重量1 = 0;
    QString 車台番号;
    QString 原動機;
    qint32 長さ = 0;
    qint32 幅 = 0;
    qint32 高さ = 0;
    qint32 排気量 = 0;
    qint32 燃料 = 0;
    QString 燃料名;
    QString 型式番号;
    QString 類別番号;
    QString 所有者名1;
    QString 所有者住所1;
    QString 使用者名1;
    QString 使用者住所1;
    qint32 前々軸重 = 0;
    qint32 前後軸重 = 0;
    qint32 後前軸重 = 0;
    qint32 後々軸重 = 0;
    QVariant 車検満了;  // empty text, a "yyyy/mm/dd" text, a date, or Null
    // Filled only by the vehicle forms from their vehicle row.
    qint16 周期 = 0;
    qint32 自賠責 = 0;
    qint32 重量税 = 0;
    qint32 前回入庫日 = 0;
    qint16 点検1月 = 0;
    QString 点検1月日;
    qint16 点検3月 = 0;
    QString 点検3月日;
    qint16 点検6月 = 0;
    QString 点検6月日;
    qint16 点検1年 = 0;
    QString 点検1年日;
    QString トリム番号;
    QString プラグ番号;
    QString KEY番号;
    QString バッテリ番号;
    qint16 ABS = 0;
    qint16 エアバッグ = 0;
    QString タイヤサイズ前;
    QString タイヤサイズ後;
};

// One stock link row of D_在庫車両LINK.
struct typZaikoLink {
    qint16 在庫区分 = 0;
    qint32 仕入先ID = 0;
    qint16 入庫区分 = 0;
    qint16 新古区分 = 0;
    qint16 車種区分 = 0;
    qint16 自事区分 = 0;
    qint16 貨客区分 = 0;
    qint16 排気量区分 = 0;
    qint16 重量区分 = 0;
    qint16 積載量区分 = 0;
    qint16 総重量区分 = 0;
    QString 登録日;
    QString 入庫日;
    qint32 メーカー名 = 0;
    QString 価格;
    QString 支払日;
    std::array<qint32, 10> 付属品{};  // 付属品1..付属品9 at indexes 1..9
    std::array<qint32, 11> 装備{};    // 装備1..装備10 at indexes 1..10
    std::array<qint32, 10> 書類{};    // 書類1..書類9 at indexes 1..9
    QString 展示場所;
    qint32 LID = 0;
    QString 販売メモ;
    QString その他メモ;
    QString 管理番号;
};

// Photo file names of one stock vehicle.
struct typZaikoPhoto {
    qint32 写真ID = 0;
    qint32 車名CD = 0;
    QString 車名;
    QString 愛称;
    std::array<QString, 7> PFN;  // PFN1..PFN6 at indexes 1..6
};

// The supplier columns the customer record lacks.
struct typZaikoSiire {
    qint32 入庫区分ID = 0;
    QString 振込み銀行;
    QString 振込み銀行支店;
    qint32 振込み口座区分 = 0;
    QString 振込み口座番号;
    QString 口座名義;
};

extern typZaikoSyaryo g_ZaikoSyaryo;
extern typZaikoLink g_ZaikoLink;
extern typZaikoPhoto g_ZaikoPhoto;
extern typZaikoSiire g_ZaikoSiire;
extern qint32 g_ZaikoSiireID;    // current supplier ID
extern qint32 g_ZaikoSyaryoID;   // current stock vehicle's 車両ID
extern qint32 g_ZaikoLID;        // LID the link add gives a new row

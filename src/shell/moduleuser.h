#pragma once
// The shop's basic settings (first row of T_基本設定) held for the whole process.
#include <QString>
#include <QtGlobal>

struct typSetting {
    QString 会社名;
    QString 代表者名;
    QString 郵便番号;
    QString 住所1;
    QString 住所2;
    QString 電話;
    QString FAX;
    QString 備考1;
    QString 備考2;
    qint32 管理コード = 0;
    QString 拠点名;
    QString 拠点住所;
    QString 拠点電話;
    QString 担当者;
    QString メモ1;
    double 中古車消費税 = 0;
    double 新車消費税 = 0;
    double 付属品税率 = 0;
    double 特別仕様税率 = 0;
    double 計算単位 = 0;
    qint32 計算端数処理 = 0;
    double 取得税計算区分 = 0;
    qint32 取得税税率 = 0;
    qint32 車検残存価値区分 = 0;
    QString 保存元;
    QString 保存先;
    qint32 自動保存利用 = 0;
    qint32 最適化利用 = 0;
    QString ホームページ;
    QString メールアドレス;
    bool 見積書印字 = false;
    bool 契約書印字 = false;
    QString 銀行名;
    QString 支店名;
    QString 当座普通;
    QString 名義人;
    QString 口座番号;
    QString リソースデータ所在;
    QString ユーザデータ所在;
    QString 運用データー位置;
    qint32 見積期間月 = 0;
    QString 見積書用紙;
    QString 契約書用紙;
};

extern typSetting g_Setting;

// Loads g_Setting and g_TaxRate from the first row of T_基本設定 (without a row, nothing changes).
// The record is read afresh: a Null column gives its field's empty value. Throws tavro::DbError
// when the table cannot be read, or when the used-car rate is Null (the record is read then, the
// rate left as it was; start-up stops on it).
void pus_Get基本設定();

// The used-car rate as a whole percent, halves to the even neighbour (5.5 → 6, 4.5 → 4).
qint16 taxRateFromPercent(double percent);

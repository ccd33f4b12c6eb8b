/*
 * Builds a Syaken.vsg test fixture. syakenCaptions lists the 112 column captions, syakenRecord
 * gives one record matched to them by index, and saveHandOff writes captions and records as a grid
 * file. Captions go in the fixed top row and each record in a row below it, so passing
 * syakenCaptions() with {syakenRecord()} gives a two-row grid.
 */
#pragma once
// A full Syaken.vsg as the console writes it: 112 named columns, one record with a distinct,
// realistic value in every column that carries one.
#include "platform/grid.h"

#include <QStringList>

#include <vector>

namespace layout_test {

// Saves a hand-off grid as the windows write one: the captions row (fixed), then the records
// (column 0 first).
inline bool saveHandOff(const QString& path, const QStringList& captions, const std::vector<QStringList>& records) {
    tavro::Grid g;
    // Adds one row per record plus the captions row, so one record gives two rows.
    g.setRows(static_cast<int>(records.size()) + 1);
    g.setCols(static_cast<int>(captions.size()));
    // Row 0 is fixed, so readers take it as captions and not data; with no fixed columns, column 0
    // holds data.
    g.setFixedRows(1);
    g.setFixedCols(0);
    for (int c = 0; c < captions.size(); ++c) g.setTextMatrix(0, c, captions[c]);
    for (size_t r = 0; r < records.size(); ++r)
        for (int c = 0; c < records[r].size(); ++c) g.setTextMatrix(static_cast<int>(r) + 1, c, records[r][c]);
    // Returns what saveGrid reports, so a failed write reaches the caller as false.
    return g.saveGrid(path);
}

inline QStringList syakenCaptions() {
    // These are the first 69 captions; the second one is empty, so record column 1 has no name and
    // stays empty.
    QStringList c = QString::fromUtf8(
        "名前1,,名前2,カナ,TEL,FAX,携帯,〒,住所1,住所2,勤務先,勤務先電話,勤務先住所,車両登録番号,登録年月日,"
        "初年度登録日,愛称,車検種別,用途,自事,車体形状,メーカー名,燃料,型式,定員,最大積載量,車両重量,車両総重量,"
        "車体番号,原動機,長さ,幅,高さ,排気量,型式指定,種別区分,前前軸重,前後軸重,後前軸重,後後軸重,所有氏名,所有住所,"
        "使用氏名,使用住所,車検満了,走行距離,ドア数,ミッション,色,自賠責,重量税,トリム番号,プラグ番号,KEY番号,"
        "バッテリ番号,タイヤサイズ前,タイヤサイズ後,陸運支局,数字,かな,車両番号,初年度年,初年昭和,初年平成,用途貨物,"
        "用途乗用,用途特種,自事自家用,自事事業用").split(u',');
    const QString digits = QString::fromUtf8("０１２３４５６７８９");
    // Captions 69 to 82 are 車台 followed by a full-width number: i = 12 gives 車台１２.
    for (int i = 1; i <= 14; ++i) {
        QString name = QString::fromUtf8("車台");
        // Each ASCII digit of i picks its full-width counterpart by digit value.
        for (QChar d : QString::number(i)) name += digits.at(d.digitValue());
        c << name;
    }
    // The last 29 captions bring the count to 112, which matches syakenRecord.
    c << QString::fromUtf8(
             "申請者氏名,申請者住所,旧使用者氏名,旧使用者住所,旧所有者氏名,旧所有者住所,4サイクル,2サイクル,特殊サイクル,"
             "所有者ふりがな,作成年,作成月,作成日,名変,転,内転,転名,任変,解除,構変,特種変,番変,自営,新構,ろ転,旧車両番号,"
             "定員2,最大積載量2,車両総重量2")
             .split(u',');
    return c;
}

// The record: column → value (columns not named stay empty).
inline QStringList syakenRecord() {
    QStringList v;
    // All 112 slots exist first, so set() can assign by index; columns from 46 on stay empty.
    for (int i = 0; i < 112; ++i) v << QString();
    // Indexes follow syakenCaptions: 0 is 名前1, 13 is 車両登録番号 and 44 is 車検満了.
    auto set = [&](int c, const char* s) { v[c] = QString::fromUtf8(s); };
    set(0, "山田 太郎");
    set(3, "ﾔﾏﾀﾞ ﾀﾛｳ");
    set(4, "03-1111-2222");
    set(8, "東京都港区芝公園4-2");
    set(13, "品川 500 さ 1234");
    set(14, "R02-04-08");
    set(15, "R02-04");
    set(16, "ｶｽﾀﾑ");
    set(17, "普通");
    set(18, "乗用");
    set(19, "自家用");
    set(20, "箱型");
    set(21, "トヨタ");
    set(22, "ガソリン");
    set(23, "DBA-NZE161");
    set(24, "5");
    set(25, "350");
    set(26, "1120");
    set(27, "1395");
    set(28, "NZE161-7012345");
    set(29, "1NZ");
    set(30, "440");
    set(31, "169");
    set(32, "146");
    set(33, "1.49");
    set(34, "16001");
    set(35, "0012");
    set(36, "680");
    set(37, "690");
    set(38, "430");
    set(39, "450");
    set(40, "鈴木 花子");
    set(41, "神奈川県横浜市中区本町1-1");
    set(42, "佐藤 一郎");
    set(43, "東京都千代田区丸の内1-1-1");
    set(44, "令和 8年04月07日");
    set(45, "45210");
    return v;
}

}  // namespace layout_test

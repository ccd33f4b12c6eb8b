// Shipped entries of the vehicle code lists, the car names and their common nicknames. A list is
// seeded only while it has no rows: once a shop has entries of its own, nothing is added. The
// keys are given by the database in the order below; the tax and insurance look-ups read the
// first keys of the class, use and private/business lists (class 3 is the light vehicle, use 1
// passenger, use 2 cargo, private/business 1 private).
#include "setup/seed.h"
#include "shell/offices.h"

namespace {

struct List {
    const char* table;
    const char* nameColumn;
    std::initializer_list<const char*> names;
};

const List kLists[] = {
    {"M_車両種別", "種別名", {"普通", "小型", "軽", "大型特殊", "二輪"}},
    {"M_車両用途名", "用途名", {"乗用", "貨物", "乗合", "特種", "特殊"}},
    {"M_自事", "自事", {"自家用", "事業用"}},
    {"M_車両形状名", "形状名", {"箱型", "ステーションワゴン", "幌型", "キャブオーバ", "バン", "ダンプ", "平ボディ", "冷蔵冷凍車"}},
    {"T_カラー", "カラー名", {"白", "黒", "シルバー", "グレー", "赤", "青", "紺", "緑", "黄", "茶", "パール", "ベージュ"}},
    {"T_ミッション名", "ミッション名", {"AT", "MT", "CVT"}},
    {"M_ﾄﾞｱ", "NM", {"2", "3", "4", "5"}},
    {"M_燃料", "燃料名", {"ガソリン", "軽油", "LPG", "電気", "ハイブリッド"}},
};

struct CarName {
    const char* name;
    std::initializer_list<const char*> nicknames;
};

const CarName kCarNames[] = {
    {"トヨタ", {"プリウス", "アクア", "カローラ", "ヤリス", "ノア", "ヴォクシー", "アルファード", "クラウン", "ハイエース", "ランドクルーザー"}},
    {"日産", {"ノート", "セレナ", "デイズ", "エクストレイル", "キャラバン", "リーフ"}},
    {"ホンダ", {"N-BOX", "フィット", "フリード", "ステップワゴン", "ヴェゼル", "N-VAN"}},
    {"マツダ", {"デミオ", "CX-5", "ロードスター", "ボンゴ"}},
    {"スバル", {"インプレッサ", "フォレスター", "レヴォーグ", "サンバー"}},
    {"三菱", {"デリカ", "eKワゴン", "アウトランダー", "ミニキャブ"}},
    {"スズキ", {"ワゴンR", "スペーシア", "ハスラー", "ジムニー", "アルト", "エブリイ", "キャリイ"}},
    {"ダイハツ", {"タント", "ムーヴ", "ミラ", "ハイゼット", "タフト"}},
    {"いすゞ", {"エルフ", "フォワード"}},
    {"日野", {"デュトロ", "レンジャー"}},
    {"三菱ふそう", {"キャンター", "ファイター"}},
    {"レクサス", {"RX", "NX", "LS"}},
};

bool empty(tavro::Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tavro::quoteName(table))).toInt() == 0;
}

void seedCodeLists(tavro::Database& db, const tavro::setup::SetupContext& ctx) {
    for (const List& list : kLists) {
        const QString table = QString::fromUtf8(list.table);
        if (!empty(db, table)) continue;
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                                .arg(tavro::quoteName(table), tavro::quoteName(QString::fromUtf8(list.nameColumn)));
        for (const char* name : list.names) db.execute(sql, {QString::fromUtf8(name)});
        if (ctx.log) ctx.log(QStringLiteral("%1: %2 行を登録しました").arg(table).arg(list.names.size()));
    }
    if (!empty(db, QStringLiteral("MD_車名")) || !empty(db, QStringLiteral("MD_愛称"))) return;
    for (const CarName& car : kCarNames) {
        db.execute(QStringLiteral("INSERT INTO MD_車名 (車名, 表示区分) VALUES (?, -1)"), {QString::fromUtf8(car.name)});
        const QVariant id = db.scalar(QStringLiteral("SELECT MAX(ID) FROM MD_車名"));
        for (const char* nickname : car.nicknames)
            db.execute(QStringLiteral("INSERT INTO MD_愛称 (愛称, 車名CD) VALUES (?, ?)"), {QString::fromUtf8(nickname), id});
    }
    if (ctx.log) ctx.log(QStringLiteral("MD_車名, MD_愛称: 車名と愛称を登録しました"));
}

// The plate builder's lists: the land-transport offices, the common class numbers and the kana
// letters of a plate. A list is seeded only while it is empty.
void seedPlateLists(tavro::Database& db, const tavro::setup::SetupContext& ctx) {
    QStringList kana;
    for (QChar c : QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわん"))
        kana << QString(c);
    const QStringList classes = {QStringLiteral("1"),   QStringLiteral("3"),   QStringLiteral("4"),   QStringLiteral("5"),
                                 QStringLiteral("8"),   QStringLiteral("11"),  QStringLiteral("33"),  QStringLiteral("44"),
                                 QStringLiteral("50"),  QStringLiteral("55"),  QStringLiteral("58"),  QStringLiteral("88"),
                                 QStringLiteral("100"), QStringLiteral("130"), QStringLiteral("300"), QStringLiteral("330"),
                                 QStringLiteral("400"), QStringLiteral("480"), QStringLiteral("500"), QStringLiteral("530"),
                                 QStringLiteral("580"), QStringLiteral("800"), QStringLiteral("880")};
    const struct {
        const char* table;
        const char* column;
        QStringList names;
    } lists[] = {
        {"T_車番号分類地区", "分類地区名", tavro::officeNames()},
        {"T_車番号分類番号", "分類番号", classes},
        {"T_車番号分類記号", "分類記号", kana},
    };
    for (const auto& list : lists) {
        const QString table = QString::fromUtf8(list.table);
        if (!empty(db, table)) continue;
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                                .arg(tavro::quoteName(table), tavro::quoteName(QString::fromUtf8(list.column)));
        for (const QString& name : list.names) db.execute(sql, {name});
        if (ctx.log) ctx.log(QStringLiteral("%1: %2 行を登録しました").arg(table).arg(list.names.size()));
    }
}

const tavro::setup::SeedRegistrar reg("Tavro.mdb", "vehicle code lists", 40, seedCodeLists);
const tavro::setup::SeedRegistrar regPlates("Tavro.mdb", "plate lists", 41, seedPlateLists);

}  // namespace

/*
 * Holds the fixed list of land-transport office names and looks a name up in it. The list is built
 * once, on the first call, as a function-local static. It is returned by reference, so every
 * caller shares the same object. The lookup is a linear search with exact string comparison.
 * Positions stored elsewhere depend on the order of these entries.
 */
#include "shell/offices.h"

namespace tavro {

// The language guarantees the static is initialised once, even under concurrent first calls. The
// returned reference stays valid until the program ends.
const QStringList& officeNames() {
    // Region by region, north to south.
    static const QStringList names = {
        QStringLiteral("札幌"),   QStringLiteral("函館"),   QStringLiteral("室蘭"),   QStringLiteral("帯広"),
        QStringLiteral("釧路"),   QStringLiteral("北見"),   QStringLiteral("旭川"),   QStringLiteral("青森"),
        QStringLiteral("八戸"),   QStringLiteral("岩手"),   QStringLiteral("宮城"),   QStringLiteral("秋田"),
        QStringLiteral("山形"),   QStringLiteral("庄内"),   QStringLiteral("福島"),   QStringLiteral("いわき"),
        QStringLiteral("水戸"),   QStringLiteral("土浦"),   QStringLiteral("栃木"),   QStringLiteral("群馬"),
        QStringLiteral("大宮"),   QStringLiteral("熊谷"),   QStringLiteral("所沢"),   QStringLiteral("春日部"),
        QStringLiteral("千葉"),   QStringLiteral("習志野"), QStringLiteral("袖ヶ浦"), QStringLiteral("品川"),
        QStringLiteral("足立"),   QStringLiteral("練馬"),   QStringLiteral("多摩"),   QStringLiteral("八王子"),
        QStringLiteral("横浜"),   QStringLiteral("湘南"),   QStringLiteral("川崎"),   QStringLiteral("相模"),
        QStringLiteral("新潟"),   QStringLiteral("長岡"),   QStringLiteral("富山"),   QStringLiteral("石川"),
        QStringLiteral("福井"),   QStringLiteral("山梨"),   QStringLiteral("長野"),   QStringLiteral("松本"),
        QStringLiteral("岐阜"),   QStringLiteral("静岡"),   QStringLiteral("沼津"),   QStringLiteral("浜松"),
        QStringLiteral("名古屋"), QStringLiteral("尾張小牧"), QStringLiteral("三河"), QStringLiteral("豊橋"),
        QStringLiteral("三重"),   QStringLiteral("滋賀"),   QStringLiteral("京都"),   QStringLiteral("大阪"),
        QStringLiteral("なにわ"), QStringLiteral("和泉"),   QStringLiteral("神戸"),   QStringLiteral("姫路"),
        QStringLiteral("奈良"),   QStringLiteral("和歌山"), QStringLiteral("鳥取"),   QStringLiteral("島根"),
        QStringLiteral("岡山"),   QStringLiteral("広島"),   QStringLiteral("福山"),   QStringLiteral("山口"),
        QStringLiteral("徳島"),   QStringLiteral("香川"),   QStringLiteral("愛媛"),   QStringLiteral("高知"),
        QStringLiteral("福岡"),   QStringLiteral("北九州"), QStringLiteral("久留米"), QStringLiteral("筑豊"),
        QStringLiteral("佐賀"),   QStringLiteral("長崎"),   QStringLiteral("佐世保"), QStringLiteral("熊本"),
        QStringLiteral("大分"),   QStringLiteral("宮崎"),   QStringLiteral("鹿児島"), QStringLiteral("沖縄"),
    };
    return names;
}

// Matches the whole name exactly. "札幌" gives 0 and "沖縄" gives 83, while a name with surrounding
// spaces or only part of a name, such as "名古", gives -1.
int officePosition(const QString& name) { return officeNames().indexOf(name); }

}  // namespace tavro

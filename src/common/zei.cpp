#include "common/zei.h"

#include "common/vehicle_calc.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "shell/globals.h"

#include <QStringList>

#include <cstdint>
#include <stdexcept>

typZeiCalc g_ZeiCalc;
qint16 g_TaxRateLight = 0;
qint16 g_TaxRateOther = 0;

namespace {

using tavro::Database;
using tavro::DbError;
using tavro::Decimal;
using tavro::Recordset;

void showDatabaseError() {
    tavro::MsgBox(QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽが存在していません！もしくはﾃﾞｰﾀﾍﾞｰｽが壊れている可能性があります！\n"
                                 "安全の為ｼｽﾃﾑを終了します！"),
                  tavro::vbOKOnly | tavro::vbCritical);
}

// One condition of a lookup: a key column and the value it must hold.
struct Key {
    const char* column;
    qint32 value;
};

// The first row, in stored order, of a rate table whose keys hold the given values; the amount
// in `column` as a whole number. 0 when no row matches. Throws DbError when the table or column
// is missing or the column holds no value.
qint32 firstAmount(const char* table, const std::vector<Key>& keys, const QString& column) {
    if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません。"));
    QStringList where;
    QVariantList binds;
    for (const Key& k : keys) {
        where << tavro::quoteName(QString::fromUtf8(k.column)) + QStringLiteral(" = ?");
        binds << k.value;
    }
    QString sql = QStringLiteral("SELECT * FROM ") + tavro::quoteName(QString::fromUtf8(table));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY rowid");
    Recordset rs = g_DB->query(sql, binds);
    if (rs.eof()) return 0;
    const QVariant v = rs[column];
    if (!v.isValid() || v.isNull()) throw DbError(QStringLiteral("Null の使い方が不正です。(%1)").arg(column), 94);
    qint64 amount = 0;
    try {
        amount = Decimal::fromVariant(v).roundHalfEven();
    } catch (const std::exception&) {
        throw DbError(QStringLiteral("型が一致しません。(%1)").arg(column), 13);
    }
    if (amount < INT32_MIN || amount > INT32_MAX) throw DbError(QStringLiteral("オーバーフローしました。"), 6);
    return static_cast<qint32>(amount);
}

// Runs one lookup; a failure shows the database-error box and gives 0.
template <typename Fn>
qint32 guarded(Fn&& lookup) {
    try {
        return lookup();
    } catch (const std::exception&) {  // DbError, and a rounding the amounts cannot take
        showDatabaseError();
        return 0;
    }
}

bool isPrivate() { return g_ZeiCalc.自事区分 == 1; }

// The tonnage-tax column for class, term and use; empty for a class or term without one.
QString tonnageColumn(int vehicleClass, int term, bool privateUse) {
    if (term < 0 || term > 2) return {};
    const bool threeYear = term == 2;
    switch (vehicleClass) {
        case 1:
            return privateUse ? (threeYear ? QStringLiteral("自家用3年") : QStringLiteral("自家用2年"))
                              : QStringLiteral("営業用1年");
        case 2:
        case 9:
        case 10:
        case 14:
            return privateUse ? QStringLiteral("自家用1年") : QStringLiteral("営業用1年");
        case 15:
        case 18:
            return privateUse ? QStringLiteral("自家用2年") : QStringLiteral("営業用2年");
        case 17:
            return privateUse ? (threeYear ? QStringLiteral("自家用3年") : QStringLiteral("自家用2年"))
                              : QStringLiteral("営業用2年");
        default:
            return {};
    }
}

// Class 2 with the displacement class applied, class 3 and class 6 move their displacement
// and load classes onto the rows the tax and maintenance tables keep for them.
void adjustDisplacementAndLoad() {
    typZeiCalc& z = g_ZeiCalc;
    if (z.車種区分 == 2 && z.排気適用 == 1) {
        if (z.排気区分 > 2) z.排気区分 = 17;
        if (z.積載区分 > 1) z.積載区分 = 33;
    } else if (z.車種区分 == 3) {
        if (z.積載区分 > 1) z.積載区分 = 33;
    } else if (z.車種区分 == 6) {
        if (z.積載区分 >= 1 && z.積載区分 <= 7) z.積載区分 = 8;
    }
}

}  // namespace

qint32 puf_Get重量税() {
    typZeiCalc& z = g_ZeiCalc;
    // Weight classes that share a tonnage step are read as the upper one; the record keeps it.
    if (z.車種区分 == 2) {
        if (z.重量区分 == 6) z.重量区分 = 7;
        else if (z.重量区分 == 8) z.重量区分 = 9;
    } else if (z.車種区分 == 14 || z.車種区分 == 15) {
        if (z.重量区分 == 6 || z.重量区分 == 8 || z.重量区分 == 10 || z.重量区分 == 12) ++z.重量区分;
    }
    const QString column = tonnageColumn(z.車種区分, z.期間区分, isPrivate());
    if (column.isEmpty()) return 0;
    return guarded([&] {
        std::vector<Key> keys{{"車種区分", z.車種区分}};
        if (z.車種区分 <= 16) keys.push_back({"重量区分", z.重量区分});
        return firstAmount("T_重量税", keys, column);
    });
}

qint32 puf_Get自賠責(qint16 months) {
    typZeiCalc& z = g_ZeiCalc;
    std::vector<Key> keys;
    switch (z.車種区分) {
        case 1:
        case 2:
            keys = {{"自事CD", z.自事区分}, {"車名CD", z.車種区分}};
            break;
        case 14:
        case 15:
            if (z.積載区分 > 2) z.積載区分 = 3;
            keys = {{"車名CD", z.車種区分}, {"積載区分", z.積載区分}};
            break;
        case 17:
        case 18:
            keys = {{"車名CD", 17}};  // light vehicles share the rows of 17
            break;
        default:
            return 0;  // no premium rows for this class
    }
    if (months < 1 || months > 37) return 0;
    return guarded([&] { return firstAmount("T_自賠責保険", keys, QString::number(months)); });
}

qint32 puf_Get自動車税(qint16 registrationMonth) {
    typZeiCalc& z = g_ZeiCalc;
    adjustDisplacementAndLoad();
    if (z.車種区分 < 1 || z.車種区分 > 18) return 0;
    if (registrationMonth < 1 || registrationMonth > 12 || registrationMonth == 3) return 0;

    int queried = z.車種区分;
    switch (queried) {
        case 7: case 8: case 12: case 13: case 15: queried = 1; break;
        case 14: queried = 2; break;
        default: break;
    }
    std::vector<Key> keys{{"車種区分", queried}};
    switch (queried) {
        case 1:
            keys.push_back({"排気区分", z.排気区分});
            break;
        case 2:
            if (z.排気適用 == 1) keys.push_back({"排気区分", z.排気区分});
            keys.push_back({"積載区分", z.積載区分});
            break;
        case 3: case 6: case 11:
            keys.push_back({"積載区分", z.積載区分});
            break;
        case 9: case 10: case 16:
            keys.push_back({"定員区分", z.定員区分});
            break;
        default:
            break;
    }
    const int remaining = registrationMonth > 3 ? 15 - registrationMonth : 3 - registrationMonth;
    return guarded([&]() -> qint32 {
        const qint32 yearly =
            firstAmount("T_自動車税", keys, isPrivate() ? QStringLiteral("自家用年額") : QStringLiteral("営業用年額"));
        // The months up to March, cut down to whole hundreds of yen.
        const Decimal prorated = (Decimal(yearly) * Decimal(remaining)).divided(Decimal(12));
        const QVariant cut = tavro::puf_RoundDigit(prorated.toString(), 0, 2, 0);
        return cut.isValid() ? static_cast<qint32>(Decimal::fromVariant(cut).roundHalfEven()) : 0;
    });
}

qint32 puf_Get車検整備(qint16 kind) {
    typZeiCalc& z = g_ZeiCalc;
    switch (z.車種区分) {
        case 1: case 4: case 5: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 15: case 16:
            z.積載区分 = 0;
            z.排気適用 = 0;
            z.定員区分 = 0;
            break;
        default:
            adjustDisplacementAndLoad();
            break;
    }
    std::vector<Key> keys;
    switch (z.車種区分) {
        // Classes 1 and 2 also key on their class, so that no other class's row answers.
        case 1:
            keys = {{"車種区分", 1}, {"自事区分", z.自事区分}, {"排気区分", z.排気区分}};
            break;
        case 2:
            keys = {{"車種区分", 2}, {"自事区分", z.自事区分}};
            if (z.排気適用 == 1) keys.push_back({"排気区分", z.排気区分});
            keys.push_back({"積載区分", z.積載区分});
            break;
        case 3: case 6: case 7: case 8: case 11: case 12: case 13:
            keys = {{"車種区分", z.車種区分}, {"積載区分", z.積載区分}};
            break;
        case 9: case 10: case 16:
            keys = {{"車種区分", z.車種区分}, {"定員区分", z.定員区分}};
            break;
        case 14:
            keys = {{"車種区分", z.車種区分}, {"重量区分", z.重量区分}};
            break;
        case 15:
            keys = {{"車種区分", z.車種区分}, {"重量区分", z.重量区分}, {"排気区分", z.排気区分}};
            break;
        default:
            return 0;  // no maintenance rows for this class
    }
    return guarded([&] {
        return firstAmount("T_車検整備", keys, kind != 0 ? QStringLiteral("納車整備") : QStringLiteral("車検整備"));
    });
}

qint32 puf_GetRateTax(qint32 amount, qint16 vehicleClass) {
    if (vehicleClass == 0) return 0;
    const qint16 rate = (vehicleClass == 17 || vehicleClass == 18) ? g_TaxRateLight : g_TaxRateOther;
    const Decimal tax = (Decimal(amount) * Decimal(rate)).divided(Decimal(100));
    const QVariant cut = tavro::puf_RoundDigit(tax.toString(), 0, 0, 0);
    return cut.isValid() ? static_cast<qint32>(Decimal::fromVariant(cut).roundHalfEven()) : 0;
}

void pus_ClearZeiCalc() {
    g_ZeiCalc.期間区分 = 1;
    g_ZeiCalc.車種区分 = 1;
    g_ZeiCalc.自事区分 = 1;
    g_ZeiCalc.排気適用 = 0;
    g_ZeiCalc.排気区分 = 2;
    g_ZeiCalc.重量区分 = 8;
    g_ZeiCalc.積載区分 = 0;
    g_ZeiCalc.定員区分 = 0;
}

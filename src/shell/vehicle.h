#pragma once
// The current vehicle: one process-wide record mirroring a row of 車両マスター, its reader, and
// the land-transport-office list offered to any list box.
#include <QString>
#include <QtGlobal>

#include <optional>

class QComboBox;
class QListWidget;

namespace tavro {
class Database;
}

// One vehicle; each field mirrors the column of 車両マスター of the same name. Dates are
// yyyymmdd whole numbers (0: none), the first registration yyyymm00.
struct typSyaryo {
    qint32 ID = 0;
    qint32 顧客コード = 0;
    QString 陸運支局;
    QString 数字;
    QString かな;
    qint16 車両番号 = 0;
    qint32 登録年月日 = 0;
    qint32 初年度登録日 = 0;
    QString 種別;
    QString 用途;
    QString 使用別;
    QString 形状;
    QString 車名;
    QString 型式;
    quint8 乗車定員 = 0;
    quint8 定員2 = 0;
    qint16 最大積載量 = 0;
    qint16 最大積載量2 = 0;
    qint16 車両重量 = 0;
    qint16 車両総重量 = 0;
    qint16 車両総重量2 = 0;
    QString 車台番号;
    QString 原動機型式;
    qint16 長さ = 0;
    qint16 幅 = 0;
    qint16 高さ = 0;
    qint16 排気量 = 0;
    QString 燃料;
    qint16 型式指定 = 0;
    qint16 種別区分 = 0;
    QString 所有者;
    QString 所有者住所;
    QString 使用者;
    QString 使用者住所;
    qint32 車検満了日 = 0;
    qint32 前回入庫日 = 0;
    qint32 走行距離 = 0;
    QString エンジン番号;
    QString トリム番号;
    QString KEY番号;
    QString バッテリ番号;
    QString プラグ番号;
    qint16 ABS = 0;
    qint16 エアバッグ = 0;
    QString 車両登録番号;
    qint16 周期 = 0;
    qint32 自賠責 = 0;
    qint32 重量税 = 0;
    qint16 点検1月 = 0;
    qint16 点検3月 = 0;
    qint16 点検6月 = 0;
    qint16 点検1年 = 0;
    QString タイヤサイズ前;
    QString タイヤサイズ後;
    qint16 ドア数 = 0;
    qint16 ミッション = 0;
    qint16 色 = 0;
    QString 愛称グレード;
    QString 所有者CD;
    QString 前前軸重;
    QString 前後軸重;
    QString 後前軸重;
    QString 後後軸重;
    QString 受付担当;
    QString 整備担当;
    bool operator==(const typSyaryo&) const = default;
};

// The vehicle being shown, edited or printed.
extern typSyaryo g_Syaryo;

// Reads the vehicle (customerCode, vehicleId) of 車両マスター into g_Syaryo. True when the row
// was found and read whole; False when there is no such row (no message) or the read failed
// ("puf_整備車両Get_err"). g_Syaryo changes only on True.
bool puf_整備車両Get(const qint32& vehicleId, const qint32& customerCode);

namespace tavro {
// The vehicle stored under the ID, whoever it is stored for, read as puf_整備車両Get reads it
// (g_Syaryo untouched); nothing when no vehicle has the ID. Throws DbError.
std::optional<typSyaryo> storedVehicle(Database& db, qint32 vehicleId);
}  // namespace tavro

namespace tavro {
// A text without its leading and trailing blanks (inner blanks stay), as the vehicle columns
// are read and written.
QString trimBlanks(const QString& s);
}  // namespace tavro

// Fills a list with the 84 land-transport offices in their order. False on failure.
bool puf_Set陸運支局List(QComboBox* list);
bool puf_Set陸運支局List(QListWidget* list);

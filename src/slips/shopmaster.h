#pragma once
// The shop's labour and parts lists: the two classification tables (工賃分類マスター,
// 部品分類マスター), the two item tables (工賃マスター, 部品マスター) and the read-only standard
// master TavroMst.mdb (S_作業, S_部品), with the reads and rewrites the master windows perform.
//
// Every rewrite runs in one transaction: when any step fails, the rows stored before stay.
#include "common/fieldrange.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QWidget;

namespace tavro {
class Database;
}

namespace tavro::shopmaster {

enum class Kind { Labour, Parts };

// The fixed table and column names of one kind.
struct Names {
    QString classTable;  // 工賃分類マスター
    QString classCode;   // 工賃分類コード (also the items' link column)
    QString className;   // 工賃分類名
    QString itemTable;   // 工賃マスター
    QString itemName;    // 工賃名
    QString itemPrice;   // 工賃
    QString standardTable;  // S_作業
};
const Names& names(Kind kind);

// Tax kind of an item, 課税フラグ: 0 none or non-taxable, 1 "外税", 2 "内税", 3 "非課税".
// The texts a cell shows, indexed by the stored value.
const QStringList& taxKindTexts();
// The cell text of a stored value; Null and values outside 0..3 show an empty cell.
QString taxKindText(const QVariant& stored);
// The value a save stores for a cell text: empty (blanks only) or "非課税" 0, "外税" 1, "内税" 2;
// nullopt for any other text (the column is left unset).
std::optional<int> taxKindToStore(const QString& cellText);

struct Classification {
    qint32 code = 0;
    QString name;
};

// The table of a kind's classifications (工賃分類マスター, 部品分類マスター).
QString classificationTable(Kind kind);
// All classifications of a kind in code order. Throws DbError.
QList<Classification> readClassifications(Database& db, Kind kind);

// Replaces the classifications of a kind with the entries whose code is above 0 and whose name
// is not empty, in their order. Two kept entries with one code are refused before anything
// changes. On failure returns false with the message in error; the stored rows stay.
bool rewriteClassifications(Database& db, Kind kind, const QList<Classification>& entries, QString* error);

// One stored item; a Null column is an invalid QVariant.
struct Item {
    QVariant name;
    QVariant price;
    QVariant taxFlag;
};
// The items of classification code, in 表示位置 order. Throws DbError.
QList<Item> readItems(Database& db, Kind kind, qint32 code);

// One row of an item grid as typed: name, price and tax-kind cells.
struct ItemRow {
    QString name;
    QString price;
    QString taxKind;
};
// The prices of the named rows that cannot be stored as typed, by "<row>行目の<price caption>":
// a price is one amount in whole yen ("1,200" and "１２００" are 1200, an empty cell 0); a text
// that is not one number ("1200円", "なし") or an amount beyond the amount type is refused.
RefusedNumbers refusedPrices(Kind kind, const QList<ItemRow>& rows);
// Replaces the items of classification code with the grid rows: row r (from 1) is stored with
// 表示位置 r when its name is not empty; the price is the cell's amount (refusedPrices), the tax
// kind coded by taxKindToStore. Throws DbError (nothing changed) when code is not above 0, a
// price is refused or a write fails.
void rewriteItems(Database& db, Kind kind, qint32 code, const QList<ItemRow>& rows);

// The standard master TavroMst.mdb of the program folder, opened read-only. A missing or
// unreadable file is reported in a message box over parent and gives nullptr.
std::unique_ptr<Database> openStandardMaster(QWidget* parent = nullptr);

struct StandardItem {
    QString name;    // TNM
    QVariant no;     // TNO (work items)
    QVariant price;  // 単価 (parts items)
};
// Items of the standard master whose reading (Tkana) starts with one of the prefixes, in reading
// order; rows without a name are skipped. The prefixes are taken literally. Throws DbError.
QList<StandardItem> searchStandard(Database& mst, Kind kind, const QStringList& prefixes);

}  // namespace tavro::shopmaster

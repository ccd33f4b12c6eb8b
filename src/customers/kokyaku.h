#pragma once
// The customer table 顧客マスター and the process-wide customer record g_Kokyaku, with the five
// operations every customer form uses to move a row into the record and back.
#include "common/fieldrange.h"
#include "platform/recordcommand.h"
#include "platform/storedvalues.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class QWidget;

namespace tavro {
class Database;
}

// One customer, field by field as the table holds it. The code is not part of the record: the
// customer in the record is g_KokyakuCode.
struct typKokyaku {
    QString カナ呼び名;
    QString 顧客名;
    QString 氏名;
    QString 郵便番号;  // three digits, "-", four digits
    QString 住所1;
    QString 住所2;
    QString 電話番号;
    QString 携帯番号;
    QString FAX番号;
    QString 勤務先名;
    QString 勤務先電話;
    QString 勤務先住所;
    qint32 請求残高 = 0;    // yen
    qint32 請求開始日 = 0;  // yyyymmdd, 0 none
    qint32 請求終了日 = 0;  // never written back (the column gets 0)
    QString 請求先氏名;
    QString 請求先郵便番号;
    QString 請求先住所;
    QString 請求先電話;
    qint32 工賃単価 = 0;     // yen
    double 部品割引率 = 0;   // percent
    qint16 締め日 = 0;       // day of month
    QString 性別;
    QString 誕生日;  // "yyyy/mm/dd", "" for none
    QString Memo;
    bool operator==(const typKokyaku&) const = default;
};

extern typKokyaku g_Kokyaku;

// Empties the record (texts "", numbers 0).
void pus_ClearKokyaku();

// Reads the row of the code into g_Kokyaku, replacing the whole record: a field whose column is
// Null is empty (0 for a number). False when there is no such row or the read failed (reported);
// g_Kokyaku is then unchanged.
bool pf_DataGet(qint32 code);

// Writes g_Kokyaku into the row of the code, adding the row when it is missing. The columns the
// record has no field for (KBN, 紹介者氏名, 受付担当者, 整備担当者, 敬称, 住所CD, メール,
// 請求終了日) get their constants only in a new row: a stored row keeps what another window or an
// older database put there. An empty 誕生日 leaves the stored birthday, unless birthdayEmptied
// says the window's birthday boxes were emptied: a stored birthday is then cleared (誕生日 " ",
// 生年月日 0) in the same write. The birthday the row holds already (the date of its 生年月日) leaves
// both columns as stored, an older text such as "1970/5/10" included. With the record as the
// window showed it (asShown), a stored row gets only the fields that differ from it: what another
// window stored since in the others stays. A code once used whose customer is gone (deleted) is
// never written again: that is said. False when nothing was written (said).
bool pf_DataAdd(qint32 code, bool birthdayEmptied = false, const typKokyaku* asShown = nullptr);

// Writes g_Kokyaku as a new customer: the next free code is taken when the row is inserted (in
// one transaction), so two windows that showed the same next code never write onto one row.
// code receives the code stored under. False when the write failed (reported; nothing stored).
bool pf_DataAddNew(qint32& code);

// Mode 0: looks a customer up by its exact 顧客名; on a match sets g_KokyakuCode and reads the
// row into g_Kokyaku as pf_DataGet does (the whole record replaced). False when there is none, or the mode is not 0 or the read failed (reported).
bool pf_CheckData(const QString& name, qint16 mode);

// Sets g_MaxKokyakuCode to the highest code in use and g_KokyakuCode to the next one. A code
// that was ever deleted, or that slips, payments or contracts still carry, counts as in use.
// On a failure it reports and returns false, leaving both values as they were.
bool ps_NewKokyakuCode();

// Asks the user (naming the customer: its code and stored names), then deletes the customer,
// all its vehicles and their insurance contracts in one transaction. True when deleted; false when no customer is stored under
// the code (said so, nothing asked), the user declined, or the delete failed (reported, nothing
// changed). A window showing a customer not stored yet asks nothing here: it says so itself
// (customers::sayNoCustomerToDelete).
bool pf_KokyakuDelete(qint32 code, QWidget* parent = nullptr);

namespace tavro::customers {

// The highest customer code in use in the database: the stored customers, the codes other
// tables still refer to, and the mark of deleted codes. Throws DbError.
qint32 highestCode(Database& db);

// Deletes the customer row, its vehicles and the insurance contracts of either in one
// transaction and records the code as used; announces them deleted. Throws DbError (nothing is changed then).
void deleteCustomer(Database& db, qint32 code);

// The customer stored under the code, read as pf_DataGet reads it (g_Kokyaku untouched); nothing
// when none is stored. Throws DbError.
std::optional<typKokyaku> storedCustomer(Database& db, qint32 code);

// The customer's fields as a store weighs them (platform/storedvalues.h): as the window showed
// them, as its clerk leaves them and as stored now. A part of a birthday typed counts as the
// birthday shown (it is not stored); birthdayEmptied as pf_DataAdd takes it.
QList<StoredValue> customerValues(const typKokyaku& asShown, const typKokyaku& typed, const typKokyaku& storedNow,
                                  bool birthdayEmptied = false);

// The customer as a window shows it after following what another window stored (storedNow) while
// its clerk typed: a field its boxes show as stored now is measured from that; a field they still
// show otherwise (typed, or left as it was in a box being typed) from what they showed before
// (asShown). Collected from the boxes: shownNow.
typKokyaku followedBaseline(const typKokyaku& asShown, const typKokyaku& shownNow, const typKokyaku& storedNow);

// A code once used whose customer is no longer stored: deleted (its slips and payments may still
// carry it). Never a customer again. Throws DbError.
bool isDeletedCode(Database& db, qint32 code);
// A code handed to a window whose customer was deleted: says so ("顧客コード 1 は削除されています。",
// then `instead`) and gives true; the window takes nothing of it. A failed read says nothing.
bool saysDeleted(qint32 code, QWidget* parent, const QString& instead = {});

// The number boxes of a customer screen as typed (the customer editor and the consoles' customer
// half): the balance and the labour rate are amounts (thousands separators read through), the
// closing day a whole number, the parts discount a percentage; the birthday's year, month and day
// are whole numbers (0 to 9999, 12 and 31).
struct CustomerNumberTexts {
    QString balance;     // 請求残高
    QString labourRate;  // 工賃単価
    QString closingDay;  // 締め日
    QString discount;    // 部品割引率
    QString birthYear, birthMonth, birthDay;
};
// A labour rate and a closing day are never negative: the numbers their fields hold.
inline constexpr FieldRange kLabourRateRange = FieldRange::counting<decltype(typKokyaku::工賃単価)>();
inline constexpr FieldRange kClosingDayRange = FieldRange::counting<decltype(typKokyaku::締め日)>();
// Each number read as every entry box reads one (typedNumber) goes into g_Kokyaku only when it was
// typed as one number whole and its field holds it (the labour rate and the closing day from 0,
// the discount 0 to 100 per cent); the fields
// of the others keep what they held. 誕生日 becomes "yyyy/mm/dd" when year, month and day are all
// above 0, else empty. Returns the captions of those refused ("請求残高", "工賃単価", "締日",
// "部品割引率", "生年月日の年", ...), for one message (numbersFitOrSay).
RefusedNumbers takeCustomerNumbers(const CustomerNumberTexts& typed);

// The question asked before a customer is deleted (the customer named on a line of its own below
// it), and its title.
QString deletePrompt();
QString deleteTitle();
// The customer delete's question, with what it says when no stored customer is shown.
RecordQuestion deleteQuestion();
// Says that the customer shown is not stored, so nothing can be deleted (a new card).
void sayNoCustomerToDelete(QWidget* parent);

// The customer as a question names it: its code and its stored names ("顧客コード 2　（株）山本商会
// 山本花子"); nothing when no customer is stored under the code. Throws DbError.
std::optional<QString> storedCustomerName(Database& db, qint32 code);

}  // namespace tavro::customers

#pragma once
// Storing a slip: the header in 請求合計マスター, one line per grid row in 請求明細マスター, and
// the vehicle's mileage and last entry date in 車両マスター, written in one transaction; bringing
// a stored slip back into the line grid; the next slip number; deleting a slip.
//
// The slip editor hands over what its controls show as a SlipHeader and its line grid; checks
// that fail show their message here and say which control wants the focus.
#include "slips/money.h"
#include "slips/slipgrid.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace tavro {
class Database;
}

namespace tavro::slips {

// The header fields of a slip as the editor holds them.
struct SlipHeader {
    qint64 伝票番号 = 0;
    qint32 車両コード = 0;
    qint32 日付 = 0;  // yyyymmdd
    qint32 顧客コード = 0;
    money::SlipTotals totals;  // 諸費用計, 工賃計, 部品計, 請求小計, 請求消費税, 請求合計
    money::Yen 原価工賃 = 0, 原価部品 = 0, 原価消費税 = 0;
    QString 作業名, 担当名, 作業担当名;  // empty: none
    qint32 作業CD = 0, 担当CD = 0, 作業担当CD = 0;
    qint32 納車予定日 = 0, 走行距離 = 0, 入庫日 = 0;
    qint32 請求発行済 = 0;  // 0 not sent; any other value sent (older data holds Jet's True, -1)
    // 自賠責, 重量税, 車検代行料, 印紙代, 自動車税, JAF, 任意保険: the fee boxes' values.
    std::array<qint64, 7> fees{};
    std::optional<int> 伝票区分;  // read only: set by the output chooser
    // Which values the clerk typed. The car keeps the mileage and last entry another window
    // stored unless they were typed; a stored slip keeps each cost another window stored unless
    // it was typed.
    struct Typed {
        bool mileage = true, entry = true;
        std::array<bool, 3> costs{true, true, true};  // 原価工賃, 原価部品, 原価消費税
    } typed;
};

// The registration number of a slip's own vehicle, as an SQL sub-select for a query over the
// slip headers named `header`: the vehicle whose ID the slip stores (unique over all customers),
// whoever owns it now: a car moved to another customer keeps its plate on the old customer's
// slips. Every list of slips shows its plate so.
QString slipPlateSql(const QString& header);

// Slip numbers are whole numbers from 1 to 2,147,483,647 everywhere: a slip's number is handed
// on in g_PickCode, a 32-bit value.
inline constexpr qint64 kMaxSlipNumber = 2'147'483'647;
// The slip number a typed text names: the text, blanks around it aside, is the digits of a
// number from 1 to kMaxSlipNumber, full-width digits (as the input method types them) counting as
// digits. Any other text names none: a sign, an exponent, a fraction, letters after the digits,
// nothing typed. Saving, printing and deleting read the number box this one way.
std::optional<qint64> slipNumberOf(const QString& typed);
// The message that refuses a slip number beyond the range.
QString slipNumberRangeText();
// Refuses, with a beep, a typed text that names no slip: digits beyond the range with
// slipNumberRangeText(), any other text (nothing typed, 0, a sign, a fraction...) with
// "伝票番号を入力して下さい".
void refuseSlipNumber(const QString& typed);

enum class SaveResult {
    Saved,
    NoNumber,    // refuseSlipNumber said why the text names no slip: focus the slip number
    TooLarge,    // a line's number cell holding no number, or an amount, a line's number or a sum beyond the
                 // amount type: said, nothing written
    NoDate,      // "伝票日付を入力して下さい"
    NoCustomer,  // "顧客名を入力して下さい" (a customer deleted: that it is gone): focus the customer search
    Gone,        // the slip's vehicle was deleted (said) and the slip is not stored with it
    Moved,       // the slip's vehicle is another customer's now (said: customers::carMovedText) and this
                 // slip was not stored with it before: nothing is stored
    Declined,    // the number is another customer's slip and the user kept it (a slip stored
                 // without a customer, older data, is no other customer's: it is saved over)
    Failed,      // "pf_伝票Add_Err:データ登録ができません"; nothing was written
};

// Saves the slip: the header is added or updated (its 伝票区分 stays, and the costs not typed
// keep what is stored), the vehicle's mileage and last entry date, where typed, move forward
// (never back), and the slip's lines are replaced by the grid's rows, blank rows included. All or
// nothing. On success g_PickCode holds the number. The vehicle is the one of its ID, whoever holds
// it: a slip stored with a car keeps it after the car moved to another customer, while a slip not
// stored with it is not stored under a customer that does not hold the car.
SaveResult pf_伝票Add(const QString& typedNumber, SlipHeader header, const SlipLineGrid& grid);

// Whether slip `number` is stored for `customer` with vehicle `vehicle`. Throws DbError.
bool slipStoredWith(Database& db, qint64 number, qint32 customer, qint32 vehicle);

// Brings slip `number` back: its header (nothing when there is none) and its lines of the
// header's customer (of `customerCode` when no header is stored; a header stored without a
// customer, older data, has its lines without one), into a grid prepared with ps_明細GridInit. Each line gets back the
// tax and total it was saved with and counts as worked out (a tax-included line as split). The
// totals are worked out from the lines as restored (onTotals of the grid).
std::optional<SlipHeader> ps_伝票Get(qint64 number, qint32 customerCode, SlipLineGrid& grid);

// The money of a stored line brought into a slip at rate, worked out as a typed line is: both
// amounts count, negative ones too, and 外税 tax is whole yen. A tax-included line (tax code 2)
// holds its net amounts: it keeps the tax and tax-included total it was stored with, or, for
// an older row stored without them, the net amounts plus the tax worked out again from them.
// taxCode is the stored flag (nullopt: none, taken as not taxed).
money::LineMoney storedLineMoney(std::optional<int> taxCode, money::Yen labour, money::Yen parts,
                                 std::optional<money::Yen> storedTax, std::optional<money::Yen> storedTotal, int rate);

// Whether the line table keeps each line's labour share of its tax (工賃消費税額). A database
// that tavro-setup has not brought up to date yet lacks the column: its slips are read and saved
// without it, as older slips are.
bool storesLabourTax(Database& db);

// The amounts as typed of a stored "内税" line (tax code 2), tax included, with its tax and total:
// its net amounts 工賃 and 部品金額 with the tax on each of them. The labour's share is the one
// stored with the line (工賃消費税額); for a line of older data money::taxShares finds it, the
// quantity × unit price of a parts line (one with a 部品名, not from the labour master) naming
// the parts amount as typed. field gives a stored field by name (unset: invalid or null).
money::LineMoney storedIncludedAmounts(const std::function<QVariant(const QString&)>& field, money::Yen tax, int rate);

// The number of stored slips and of stored lines (登録伝票数, 登録行数), as the database keeps
// them counted while slips are written. Throws DbError.
struct SlipCounts {
    qint64 slips = 0;
    qint64 lines = 0;
};
SlipCounts slipCounts(Database& db);

// What a new slip starts from: the number of stored slips, the next slip number (the highest
// + 1, 1 with none stored) and the number of stored lines. When the highest + 1 lies beyond
// kMaxSlipNumber, the next number is a free one: the number after the highest slip whose next
// number is free, else 1 when free; with every number taken it is 0, and a message says so.
struct SlipNumbering {
    qint64 slips = 0;
    qint64 next = 1;
    qint64 lines = 0;
};
SlipNumbering slipNumbering();

// A slip's customer as a question names it: "顧客コード 7　山田太郎", the code alone when the
// customer master has no such customer, "顧客なし" for none (0).
QString slipOwnerText(qint32 customer);

// Asks, No the default, before what was typed and not stored for one customer (held: "伝票番号
// 5", "入金") is given up to open another customer's (opening: "伝票", "入金処理"); true on Yes.
bool giveUpTypingFor(const QString& held, qint32 heldCustomer, qint32 customer, const QString& opening, QWidget* owner);

// Deletes the slip a typed number names, its header and lines together, once the user said Yes
// to a question that names the slip and its customer (code and name). A slip of another customer
// than the one shown (shownCustomer, 0 for none) is not deleted: that is said. A text that names
// no slip is refused as saving refuses it, and a number with no stored slip is said; none of
// these asks or deletes anything. True when the slip was deleted.
bool deleteSlip(const QString& typedNumber, qint32 shownCustomer);

}  // namespace tavro::slips

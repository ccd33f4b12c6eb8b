#pragma once
// Small vehicle masters shared by the vehicle forms and consoles: plate splitting, car names
// (MD_車名), nicknames (MD_愛称), the model catalogue (T_型式通称グレード) and the look-up of a
// customer of the sales side (T_顧客). All names reach the database as bound values.
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// The four parts of a registration plate: 0 office, 1 class number, 2 kana letter, 3 number.
using PlateParts = std::array<QString, 4>;

// The 45 kana letters a plate uses (without を).
const QString& plateKanaLetters();

// Splits a plate text into its parts, appending to what `parts` already holds. An office name
// of the office list at the start is taken whole (いわき, なにわ), so its letters are never read
// as the kana letter; an office the list does not know is everything before the first digit (the
// class number); then digits go to part 1 until a kana letter is seen and to part 3 after
// it, the kana letter replaces part 2, and every other character goes to part 0.
void puf_Split登録番号(const QString& text, PlateParts& parts);
// Splits a whole plate typed into one box into fresh parts. Blanks are left out, and so is the
// hyphen of a serial number written "12-34" after the kana letter; the text splits
// when its parts joined again give it back (no character lands where it does not belong, no
// second kana letter is lost) and its digits are told apart by a kana letter (without one, which
// digits are the number is unknown). An empty text splits into empty parts. False: the text does
// not split, and `parts` holds what the split made of it.
bool puf_Split登録番号Whole(const QString& text, PlateParts& parts);

// Car names and nicknames match without regard to letter case ("TOYOTA" is "Toyota").
// Adds a car name (offered in the maker boxes). True when a row was added; False when the name
// was present (it is offered again) or on any failure. `storedId`, when given, receives the ID
// the database gave the row (or the present row's ID), read back from the table.
bool puf_Add車名Data(const QString& name, qint32* storedId = nullptr);
// The ID of a car name; for a missing name the highest ID + 1 (nothing is added); 0 on failure
// (an empty table included).
qint32 puf_Get車名CD(const QString& name);
// Adds a nickname of a car name. True when added; False when present or on failure.
bool puf_Add愛称Data(const QString& nickname, qint16 carNameCode);

// Stores the model data of g_ZaikoSyaryo (and the second figures of g_Syaryo) into the model
// catalogue under (modelNo, classNo). True when stored; on failure "puf_Add型式Data_Err".
bool puf_Add型式Data(const QString& modelNo, const QString& classNo);

// A customer of the sales side, as puf_顧客Check copies it.
struct typ販売顧客 {
    qint32 ID = 0;
    QString ふりがな, 名前1, 名前2, 郵便番号, 住所1, 住所2, 電話番号, 携帯番号, ファックス番号, 勤務先,
        勤務先電話, 性別, 誕生日, Memo;
};

// Looks a name up in T_顧客 and asks whether to take the registered customer over. Returns the
// row to copy when the user answers Yes or No (No also makes its ID the current customer code),
// nothing for Cancel, no row, or a failure ("puf_顧客Check_err！！").
std::optional<typ販売顧客> pf_顧客CheckRow(const QString& name);

// True after copying a registered customer of the sales side into a customer record (the
// current customer record g_Kokyaku for the customer forms).
template <typename Kokyaku>
bool puf_顧客Check(const QString& name, Kokyaku& record) {
    const std::optional<typ販売顧客> row = pf_顧客CheckRow(name);
    if (!row) return false;
    record.カナ呼び名 = row->ふりがな;
    record.顧客名 = row->名前1;
    record.氏名 = row->名前2;
    record.郵便番号 = row->郵便番号;
    record.住所1 = row->住所1;
    record.住所2 = row->住所2;
    record.電話番号 = row->電話番号;
    record.携帯番号 = row->携帯番号;
    record.FAX番号 = row->ファックス番号;
    record.勤務先名 = row->勤務先;
    record.勤務先電話 = row->勤務先電話;
    record.性別 = row->性別;
    record.誕生日 = row->誕生日;
    record.Memo = row->Memo;
    return true;
}

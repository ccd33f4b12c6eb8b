#pragma once
// The small dictionaries behind the insurance console's lists (insurance kinds, driver-age and
// child-rider conditions) and the two staff lists (reception staff, mechanics), shared with the
// slip editor: loading a combo box from one, adding a typed name, and the question that offers
// to add a name that is not there yet.
//
// Table names come only from the fixed lists below; names always reach the database as bound
// values, so a name with an apostrophe is just a name.
#include <QString>
#include <QtGlobal>

#include <optional>

class QComboBox;
class QWidget;

namespace tavro::consoles {

// The dictionary tables (ID, NM).
inline const QString kDict保険種類 = QStringLiteral("D_保険種類");
inline const QString kDict運転条件 = QStringLiteral("D_運転条件");
inline const QString kDict運転子供条件 = QStringLiteral("D_運転子供条件");

// The staff table of a selector: 0 受付担当者マスタ, 1 作業担当者マスタ.
QString staffTable(qint16 selector);

// After leaving a dictionary box: a trimmed text that the table does not hold is offered for
// adding (" を追加しますか？", title "追加確認"); Yes adds it, reloads the box and shows it, No empties
// the box. An empty text or a known name does nothing.
void offerDictionaryName(QComboBox* box, const QString& table, QWidget* parent);
// After leaving a staff box: the same against the staff table as stored now (exact comparison),
// title "担当名確認", adding to the selected staff table. A name another window added meanwhile is
// taken as stored: the box is filled again and shows it, nothing is asked or added.
void offerStaffName(QComboBox* box, qint16 selector, QWidget* parent);

// The name lists (the dictionaries above, the two staff lists, the work names 作業マスタ): the
// code stored now for a name (the first row holding it exactly), none when no row holds it. A
// table outside these lists holds none. Throws DbError.
std::optional<qint32> storedNameCode(const QString& table, const QString& nameField, const QString& codeField,
                                     const QString& name);
// Adds a row holding the name to one of those lists and announces the table to the open windows.
// Throws DbError (an unknown table too).
void addStoredName(const QString& table, const QString& nameField, const QString& name);

}  // namespace tavro::consoles

// Fills the combo from a dictionary table: each NM with its ID as item data, in stored order.
// An empty table, an unknown table or a failed read leaves the combo as it was (a failed read
// keeps the items added so far).
void ps_SetDList(const QString& table, QComboBox* combo);
// Adds a name to a dictionary table. Nothing for an empty name or an unknown table. False when
// the add failed (reported: "ps_AddDList_Err:データ登録ができません").
bool ps_AddDList(const QString& table, const QString& name);
// The ID of the first row of the table whose NM is the name, 0 when there is none. On a failure
// the box "データチェックエラー" and 0.
qint32 pf_GetDListID(const QString& table, const QString& name);
// Staff lists: selector 0 reception staff (受付担当者マスタ), 1 mechanics (作業担当者マスタ); item
// data CD.
void ps_Set担当者(qint16 selector, QComboBox* combo);
// False when the add failed (reported: "ps_Add担当者_Err:データ登録ができません").
bool ps_Add担当者(qint16 selector, const QString& name);
// The item data of the first item whose text equals the text exactly; -1 when none.
qint32 pf_FindComboItem(const QComboBox* combo, const QString& text);

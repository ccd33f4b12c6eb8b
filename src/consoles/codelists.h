#pragma once
// The growable lists of the vehicle boxes: the eight code lists (class, use, private/business,
// body shape, colour, transmission, doors, fuel), the car names and their nicknames.
//
// A list box holds an empty entry with key 0 first, then the table's rows in key order, each
// entry carrying its row's key as item data. Entries are found and stored by that key, never by
// their position, so keys with gaps (rows deleted or keyed outside the system) still show and
// store the right entry. Every name reaches the database as a bound value.
//
// VehicleLists wires the boxes of a vehicle panel: a pick puts the entry's key into the model
// record g_ZaikoSyaryo; text typed into a box that its list lacks becomes a new row when the box
// is left (after a Yes/No question for the class, use, private/business, colour, transmission
// and door lists).
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <span>

class QComboBox;
struct typZaikoSyaryo;

namespace tavro::consoles {

class VehiclePanel;

struct CodeList {
    int kind;                // 0..7, the list's identity
    const char* table;
    const char* nameColumn;
    const char* keyColumn;
    const char* box;         // the box's name on the vehicle forms
    const char* loader;      // the name its failure reports
    qint32 typZaikoSyaryo::*field;  // the key field of the model record a pick sets
    bool asks;               // a typed new entry is added only after a question
};

std::span<const CodeList> codeLists();
const CodeList* codeListOfKind(int kind);
const CodeList* codeListOfBox(const QString& boxName);

// Fills a box from the kind's table (empty entry, then the rows in key order). A table without
// rows leaves the box as it was. On a failure "<loader>_Err"; the entries read so far stay.
void pus_SetCodeList(QComboBox* box, int kind);

// The class name of a key; "" when none. On a failure "ps_Get車両種別NM_Err" and "".
QString ps_Get車両種別NM(qint32 key);
// The car name of a key; "" when none. On a failure "ps_Get車名NM_Err" and "".
QString ps_Get車名NM(qint32 key);

// The key of the first entry whose trimmed text is the text (exact), 0 when none; the box's text
// becomes the text.
qint32 pf_GetListID(const QString& text, QComboBox* box);
// True when no entry has the text; the box's text becomes the text.
bool pf_NotInList(QComboBox* box, const QString& text);
// The key of the entry a box shows: the selected entry's when its text is the box's text, else
// the key of the text (0 when the list lacks it).
qint32 keyOfBox(QComboBox* box);
// Selects the entry with the key (none for 0 or a key the list lacks).
void selectKey(QComboBox* box, qint32 key);

// The key of the first row of the kind's table whose name (blanks trimmed) is the text, as stored
// now; none when no row holds it. Throws DbError.
std::optional<qint32> storedListKey(int kind, const QString& text);

// The name of the kind's row with the key as stored now (as its list box shows the entry); "" for
// 0 or a key no row holds. Throws DbError.
QString storedListText(int kind, qint32 key);

// Appends a row named text to the kind's table, unless a row holds the name as stored now (its key
// is then given, nothing added), and refills the box. Returns the key the
// database gave the row, read back from the table; 0 when the row could not be added (reported
// with "pf_AddListData_Err", the box unchanged).
qint32 pf_AddListData(const QString& text, int kind, QComboBox* box);

// Car names offered in the maker boxes (empty entry first, the ID as item data); a master
// without offered rows leaves the box as it was. False on a failure (reported).
bool ps_Set車名(QComboBox* maker);
// The nicknames of a car-name key; no rows leave the box as it was. False on a failure.
bool ps_Set愛称(QComboBox* nickname, qint32 carNameKey);

// Which of the three vehicle forms a panel belongs to: they differ in the maker box's rules.
enum class VehicleFormKind { Console, Insurance, VehicleForm };

class VehicleLists : public QObject {
public:
    // Fills the maker box, then the code lists, and wires the handlers of the panel's boxes.
    // markChanged sets the form's changed flag; showCertificate shows the certificate panel
    // (the maker box getting the focus does that in the console and the vehicle form).
    VehicleLists(VehiclePanel* panel, VehicleFormKind form, std::function<void()> markChanged,
                 std::function<void()> showCertificate = {});

    // The handlers, callable directly.
    void picked(QComboBox* box);   // a pick in a code-list box
    void left(QComboBox* box);     // a code-list box loses the focus
    void makerPicked();
    void makerEntered();           // the maker box gets the focus
    void makerLeft();
    void nicknameLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* combo(const char* name) const;
    VehiclePanel* m_panel;
    VehicleFormKind m_form;
    std::function<void()> m_markChanged;
    std::function<void()> m_showCertificate;
    bool m_asking = false;
};

}  // namespace tavro::consoles

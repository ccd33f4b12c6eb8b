#pragma once
// How the fields of the three vehicle forms (the console, the insurance console, the vehicle form)
// behave while the user keys a customer and a vehicle in:
//
//  - the Enter chain of the vehicle half and of the certificate items, one table with a column per
//    form, walked by the forms' EntryChain;
//  - the input settings of each box (input method, length in Shift-JIS bytes, alignment), one
//    table for the three forms;
//  - the address boxes that open the postal lookup by themselves when they are entered empty,
//    held back by the form's clearing flag;
//  - the small focus helpers (caret after the chassis number, the age labels).
//
// The forms name their controls as the tables do; each form resolves a name to its own control.
#include "common/entrywidgets.h"
#include "consoles/codelists.h"

#include <QObject>
#include <QString>

#include <functional>
#include <span>
#include <vector>

class QLabel;
class QLineEdit;
class QWidget;

namespace tavro::consoles {

// A form's control by the name the tables give it ("txt請求先(0)", "Cmb(5)", "txt_型式"); nullptr
// when the form has no such control.
using FieldLookup = std::function<QWidget*(const QString& name)>;

// ---- Enter chains ----

// One field of the vehicle half: where Enter goes on each form. nullptr: the form has no such
// field; "": the key is taken and the focus stays.
struct VehicleEnterRow {
    const char* field;
    const char* console;
    const char* vehicleForm;
    const char* insurance;
};
std::span<const VehicleEnterRow> vehicleEnterTable();

// One certificate item (the same on the three forms): where Enter (and Down) and Up go.
struct ItemEnterRow {
    const char* field;
    const char* enter;
    const char* up;
};
std::span<const ItemEnterRow> itemEnterTable();

// The chain steps of the vehicle half and the certificate items for one form. work holds the
// steps whose own work runs first (the model lookup, the owner code, the fuel list, the clearing
// flag): their enter() runs, and a null result keeps the focus; otherwise the table's target is
// taken.
std::vector<ChainStep> vehicleChainSteps(VehicleFormKind form, const FieldLookup& find, const std::vector<ChainStep>& work);

// ---- input settings ----

enum FormMask : unsigned { OnConsole = 1, OnVehicleForm = 2, OnInsurance = 4, OnConsoles = OnConsole | OnInsurance, OnAll = 7 };

struct InputSetting {
    const char* name;
    ImeMode ime;
    int maxBytes;  // 0: no limit; a postal code box with a length: that many digits
    Qt::Alignment align;  // {}: left as it is
    unsigned forms;
    // What the box holds: a box of a number, a code, a postal code or a telephone number takes
    // no input-method text, whatever ime says. (The number boxes of the vehicle half are of
    // their kind by the panel's table.)
    BoxKind kind = BoxKind::Text;
};
std::span<const InputSetting> inputSettings();
// Applies the rows of the form to its boxes (a box the form lacks is passed over).
void applyInputSettings(VehicleFormKind form, const FieldLookup& find);

// ---- automatic postal lookup ----

// The address boxes of one form that open the postal lookup when they are entered empty, on a
// card being filled in, or on a click into the box: a customer or vehicle brought in from
// storage is passed through (Tab, Enter) with nothing opened. Only a focus the user moves inside the
// form counts: the focus coming back from a dialog or another window opens nothing. A lookup
// closed with ｷｬﾝｾﾙ or its close box fills nothing.
class AddressLookups : public QObject {
public:
    // customerStored, vehicleStored: whether the form shows a stored customer (the work and
    // billing addresses, the insurance console's customer address) or a stored vehicle (the
    // owner's and the user's address).
    AddressLookups(QWidget* form, int& clearingFlag, std::function<bool()> customerStored,
                   std::function<bool()> vehicleStored);

    // The owner's and the user's address: a dialog of their own, made for this one use. While the
    // clearing flag is 1 they open nothing; opening sets it to 1 (Enter in one of them puts it
    // back to 0).
    void addOwnDialog(QLineEdit* box);
    // The work address and the billing boxes: the shared dialog, while its yCansel is False; the
    // address goes into target (the billing address whichever billing box was entered).
    void addSharedDialog(QLineEdit* box, QLineEdit* target);
    // The insurance console's customer address: the shared dialog also when its text is edited
    // down to nothing (on a stored customer too: that is typing); the code goes into the two
    // postal boxes.
    void addSharedWithCode(QLineEdit* address, QLineEdit* code3, QLineEdit* code4);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QLineEdit* box;
        QLineEdit* target;
        bool own;
        QLineEdit* code3 = nullptr;
        QLineEdit* code4 = nullptr;
    };
    void entered(const Entry& e);
    QWidget* m_form;
    int& m_clearingFlag;
    std::function<bool()> m_customerStored;
    std::function<bool()> m_vehicleStored;
    std::vector<Entry> m_entries;
};

class CustomerPanel;
class VehiclePanel;

// What the two consoles share: the owner's and user's address boxes with their own lookup, the
// work address and the billing boxes with the shared one, the caret of the chassis number and
// the age labels. Returns the lookups, for a form that adds boxes of its own.
AddressLookups* installConsoleEntryHelpers(QWidget* form, int& clearingFlag, CustomerPanel* customer, VehiclePanel* vehicle);

// ---- small focus helpers ----

// A click on the label moves the focus to target.
void focusOnClick(QLabel* label, QWidget* target);

}  // namespace tavro::consoles

#pragma once
// The model boxes of the vehicle panels: the model designation number and the classification
// number of the inspection certificate look the model up in the model catalogue
// (T_型式通称グレード) and fill the certificate items from it; the catalogue learns each model
// when a vehicle is stored (puf_Add型式Data). The model code, engine model and chassis number are
// kept in upper case, and the model code gives the chassis number its prefix.
//
// A chassis number already typed or stored is never replaced by a prefix: the prefix goes only
// into an empty chassis box or one holding only a prefix.
#include "common/entrywidgets.h"
#include "consoles/codelists.h"

#include <QObject>
#include <QString>

#include <vector>

class QWidget;

namespace tavro::consoles {

class VehiclePanel;

// The prefix a model code gives the chassis number: the part between its first hyphen and the
// next (at most `cut` characters of it when cut > 0) followed by "-"; a code without a hyphen
// gives itself followed by "-" when shorter than six characters. Empty when the code gives no
// prefix ("-" alone is never a prefix).
QString chassisPrefix(const QString& modelCode, int cut);
// The chassis box holds nothing of its own: empty, or only a prefix ("ST195-").
bool holdsOnlyPrefix(const QString& chassis);

class ModelBoxes : public QObject {
public:
    // Wires the model boxes of the panel; owner is the form (parent of its message boxes).
    ModelBoxes(VehiclePanel* panel, VehicleFormKind form, QWidget* owner);

    // Enter in the designation box (lookup by that number) and in the classification box
    // (lookup by both); the form's key chain moves the focus afterwards.
    void designationEntered();
    void classEntered();
    // Their Enter steps: the lookup, then on to the classification box and the car class.
    std::vector<ChainStep> chainSteps();

    // The lookup: mode 0 by designation number, mode 1 by both numbers (decimal texts without
    // leading zeros). True when a row was found and copied into the panel; in mode 0 the row's
    // classification number goes back into classNo. An error shows "puf_Get型式Data_Err".
    bool puf_Get型式Data(int mode, const QString& modelNo, QString& classNo);

    // The decimal text a number box is looked up by ("06724" → "6724", empty → "0").
    static QString catalogueKey(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* w(const char* name) const;
    void setChassisPrefix(const QString& prefix);
    void modelLeft();
    VehiclePanel* m_panel;
    VehicleFormKind m_form;
    QWidget* m_owner;
};

}  // namespace tavro::consoles

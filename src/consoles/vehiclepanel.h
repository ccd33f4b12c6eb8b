#pragma once
// The vehicle boxes of the three vehicle forms (the console, the insurance console, the vehicle
// form): each box is a row of a table (its name on the forms, caption, field of g_Syaryo, kind,
// panel group), and the one table drives creating, clearing, showing and collecting them. A form
// passes its own table where its boxes differ.
#include "consoles/syaryorecord.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <span>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tavro::consoles {

// How a vehicle box holds its field.
enum class VehicleBoxKind {
    Text,       // text box, the field's text (blanks trimmed when collected)
    Number,     // text box, a whole number (0 shows empty)
    Amount,     // amount box
    Date,       // date box, yyyymmdd
    YearMonth,  // date box, yyyymm00 (shown as the first of the month)
    Combo,      // editable list, the field's text
    ListKey,    // list whose position is the key
    Check,      // check box, 1 or 0
};

struct VehicleBox {
    const char* name;     // the control's name on the forms: "txt登録番号", "Cmb(0)", "Text5(2)"
    const char* caption;
    std::optional<SyaryoField> field;  // none: a box the record does not hold
    VehicleBoxKind kind;
    int group;  // 0 vehicle information, 1 plate, 2 certificate, 3 inspection
    bool keptOnClear = false;
};

// The boxes of the customer and vehicle console.
std::span<const VehicleBox> consoleVehicleBoxes();

class VehiclePanel : public QObject {
public:
    // Creates the boxes of the table as children of the form, laid out in four group frames.
    VehiclePanel(QWidget* form, std::span<const VehicleBox> boxes);

    QWidget* box(const QString& name) const { return m_boxes.value(name); }
    QLineEdit* line(const QString& name) const;
    // The frames of the groups (vehicle information, plate, certificate, inspection).
    std::array<QGroupBox*, 4> frames{};
    QLabel* lbl前回入庫日 = nullptr;
    // The boxes in table order (the order Enter walks them unless the form says otherwise).
    std::vector<QWidget*> order() const;

    // Empties every box (those kept on clearing aside) and shows the default office; empties
    // g_Syaryo except its ID.
    void clear(const QString& defaultOffice);
    // g_Syaryo into the boxes, and the boxes into g_Syaryo.
    void show();
    void collect();

private:
    std::span<const VehicleBox> m_table;
    QHash<QString, QWidget*> m_boxes;
};

// The default land-transport office of a new vehicle (the installation's setting).
QString defaultOffice();

}  // namespace tavro::consoles

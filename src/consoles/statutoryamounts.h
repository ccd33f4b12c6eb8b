#pragma once
// The statutory amounts of a vehicle panel: the compulsory-insurance premium (自賠責, Text6(1))
// and the tonnage tax (重量税, Text6(2)), worked out from the car class, use, private/business
// use, weights and maximum load through the rate tables (T_自賠責保険, T_重量税) when the focus
// enters the cycle box or an amount box while both amount boxes are empty.
//
// The tonnage tax is charged by weight as the law charges it: passenger cars (class 1) by the
// vehicle weight (車両重量, half-tonne steps), trucks, buses and special-purpose vehicles
// (classes 2, 10, 14 and 15) by the gross vehicle weight (車両総重量, whole tonnes); light
// vehicles (17, 18) at one rate.
//
// Each calculation derives its classes from the vehicle on screen alone: a weight, load or use
// outside the tables' ranges gives no class, and the amount that needs it stays empty for the
// user to type (no class of an earlier vehicle is ever used).
#include <QObject>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace tavro::consoles {

class VehiclePanel;

// 車種区分 from the car-class and use list IDs; none for a use outside 1 to 6.
std::optional<qint16> vehicleClassOf(qint32 carClass, qint32 use);
// 重量区分 from a weight in kg; none below 0 or over 20000.
std::optional<qint16> weightClassOf(qint64 kg);
// Whether the tonnage tax of a vehicle class goes by the gross vehicle weight (classes 2, 10, 14
// and 15) rather than by the vehicle weight.
bool taxedByGrossWeight(qint16 vehicleClass);
// 積載区分 from the maximum load in kg; none below 0.
std::optional<qint16> loadClassOf(qint64 kg);
// Months of the premium: 24 for class 1 (12 for a business vehicle, code 2), 12 for 2, 14 and
// 15, 24 for 17 and 18, 0 (no premium) for any other class.
qint16 premiumMonths(qint16 vehicleClass, qint32 privateBusiness);

struct VehicleAmounts {
    std::optional<qint32> premium;  // none: a class it needs could not be derived
    std::optional<qint32> tax;
};
// Fills g_ZeiCalc from the inputs and looks both amounts up; the weight class comes from the
// gross vehicle weight for the classes taxed by it, otherwise from the vehicle weight.
VehicleAmounts statutoryAmounts(qint32 carClass, qint32 use, qint32 privateBusiness, qint64 weightKg, qint64 grossKg,
                                qint64 loadKg);

class AmountBoxes : public QObject {
public:
    // collect copies the form's screen into the shared records (its ps_GetScreenData).
    AmountBoxes(VehiclePanel* panel, std::function<void()> collect);
    // Works the amounts out when both amount boxes are empty.
    void fill();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VehiclePanel* m_panel;
    std::function<void()> m_collect;
};

}  // namespace tavro::consoles

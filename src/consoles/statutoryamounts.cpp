#include "consoles/statutoryamounts.h"

#include "common/entrywidgets.h"
#include "common/vehicle_stock.h"
#include "common/zei.h"
#include "consoles/vehiclepanel.h"
#include "platform/typedboxes.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <array>

namespace tavro::consoles {


std::optional<qint16> vehicleClassOf(qint32 carClass, qint32 use) {
    if (use < 1 || use > 6) return std::nullopt;
    // Rows: car classes 1, 2 and 4 (registered vehicles), 3 (light), 5; columns: uses 1 to 6.
    static constexpr std::array<std::array<qint16, 6>, 3> kClasses{{
        {1, 2, 10, 15, 14, 0},
        {17, 18, 10, 18, 17, 0},
        {15, 14, 0, 0, 0, 0},
    }};
    switch (carClass) {
    case 1: case 2: case 4: return kClasses[0][use - 1];
    case 3: return kClasses[1][use - 1];
    case 5: return kClasses[2][use - 1];
    default: return qint16(0);
    }
}

std::optional<qint16> weightClassOf(qint64 kg) {
    if (kg < 0 || kg > 20000) return std::nullopt;
    if (kg == 0) return qint16(0);
    // 500 kg steps up to 4 t (classes 6 to 13), then 1 t steps with the numbers of the table.
    if (kg <= 4000) return qint16(6 + (kg - 1) / 500);
    static constexpr std::array<qint16, 16> kAbove4t{1, 14, 2, 15, 3, 16, 4, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    return kAbove4t[(kg - 4001) / 1000];
}

std::optional<qint16> loadClassOf(qint64 kg) {
    if (kg < 0) return std::nullopt;
    if (kg == 0) return qint16(0);
    if (kg > 29000) return qint16(30);
    return qint16(1 + (kg - 1) / 1000);
}

bool taxedByGrossWeight(qint16 vehicleClass) {
    return vehicleClass == 2 || vehicleClass == 10 || vehicleClass == 14 || vehicleClass == 15;
}

qint16 premiumMonths(qint16 vehicleClass, qint32 privateBusiness) {
    switch (vehicleClass) {
    case 1: return privateBusiness == 2 ? 12 : 24;
    case 2: case 14: case 15: return 12;
    case 17: case 18: return 24;
    default: return 0;
    }
}

VehicleAmounts statutoryAmounts(qint32 carClass, qint32 use, qint32 privateBusiness, qint64 weightKg, qint64 grossKg,
                                qint64 loadKg) {
    const std::optional<qint16> vehicleClass = vehicleClassOf(carClass, use);
    const std::optional<qint16> weightClass =
        weightClassOf(vehicleClass && taxedByGrossWeight(*vehicleClass) ? grossKg : weightKg);
    const std::optional<qint16> loadClass = loadClassOf(loadKg);
    typZeiCalc& z = g_ZeiCalc;
    z.車種区分 = vehicleClass.value_or(0);
    z.自事区分 = qint16(privateBusiness);
    z.重量区分 = weightClass.value_or(0);
    z.積載区分 = loadClass.value_or(0);
    VehicleAmounts out;
    if (!vehicleClass) return out;
    const qint16 c = *vehicleClass;
    // Classes 14 and 15 find their premium by the load class; light vehicles (17, 18) find
    // their tax without a weight class.
    if (loadClass || (c != 14 && c != 15)) out.premium = puf_Get自賠責(premiumMonths(c, privateBusiness));
    if (weightClass || c == 17 || c == 18) out.tax = puf_Get重量税();
    return out;
}

namespace {
// The boxes the amounts are worked out from: the car class, use, private or business use, the
// weights and the maximum load.
constexpr const char* kInputs[] = {"Cmb(0)", "Cmb(1)", "Cmb(2)", "txt_重量", "txt_総重量", "txt_積載"};
}  // namespace

AmountBoxes::AmountBoxes(VehiclePanel* panel, std::function<void()> collect)
    : QObject(panel), m_panel(panel), m_collect(std::move(collect)) {
    for (const char* name : {"Text6(0)", "Text6(1)", "Text6(2)"})
        if (QWidget* w = m_panel->boxOf(QString::fromUtf8(name))) w->installEventFilter(this);
}

void AmountBoxes::fill() {
    auto* premiumBox = qobject_cast<QLineEdit*>(m_panel->boxOf(QStringLiteral("Text6(1)")));
    auto* taxBox = qobject_cast<QLineEdit*>(m_panel->boxOf(QStringLiteral("Text6(2)")));
    if (!premiumBox || !taxBox || !premiumBox->text().isEmpty() || !taxBox->text().isEmpty()) return;
    if (m_collect) m_collect();
    auto number = [this](const char* name) {
        auto* box = qobject_cast<QLineEdit*>(m_panel->boxOf(QString::fromUtf8(name)));
        return box ? VehiclePanel::numberOf(box->text()) : 0;
    };
    const typZaikoSyaryo& zs = g_ZaikoSyaryo;
    const VehicleAmounts a =
        statutoryAmounts(zs.種別, zs.用途, zs.自事, number("txt_重量"), number("txt_総重量"), number("txt_積載"));
    // The amounts are worked out from the boxes they depend on: where the clerk typed into one of
    // them, the amounts are the clerk's typing too (kept, asked about and stored with it).
    QList<const QWidget*> from;
    for (const char* name : kInputs)
        if (const QWidget* w = m_panel->boxOf(QString::fromUtf8(name))) from << w;
    const FillFromTyping fill(premiumBox->window(), from);
    // An amount box reformats what it is given: 0 shows empty.
    if (a.premium) premiumBox->setText(QString::number(*a.premium));
    if (a.tax) taxBox->setText(QString::number(*a.tax));
}

bool AmountBoxes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn) return false;
    // Coming back from a message or a dialog is not entering the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    Q_UNUSED(watched);
    fill();
    return false;
}

}  // namespace tavro::consoles

#include "consoles/vehiclecommands.h"

#include "common/vehicle_master.h"
#include "consoles/frmnumber.h"
#include "consoles/modellookup.h"
#include "consoles/vehiclepanel.h"
#include "platform/grid.h"
#include "shell/globals.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tavro::consoles {

QPushButton* commandButton(QWidget* form, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, form);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

Grid* handOffGrid(QWidget* form) {
    auto* grid = new Grid(form);
    grid->setObjectName(QStringLiteral("FGrid"));
    grid->hide();
    return grid;
}

void learnModelOnScreen(const VehiclePanel& panel) {
    const qint64 designation = VehiclePanel::numberOf(panel.line(QStringLiteral("txt_型式指定(23)"))->text());
    if (designation <= 0) return;
    const qint64 classNo = VehiclePanel::numberOf(panel.line(QStringLiteral("txt_種別区分(24)"))->text());
    puf_Add型式Data(QString::number(designation), QString::number(classNo));
}

bool openNamedWindow(const QString& name, bool modal, QWidget* owner) {
    const WindowEntry* e = findWindow(name);
    if (!e || !e->instance) return false;
    QWidget* w = e->instance();
    if (!w) return false;
    if (modal) {
        showModal(w, owner);
        return true;
    }
    if (!w->parentWidget() && owner) w->setParent(owner->window(), w->windowFlags() | Qt::Window);
    w->show();
    w->raise();
    return true;
}

std::vector<ChainStep> vehicleChainSteps(VehiclePanel& panel, ModelBoxes& model, int& clearingFlag, VehicleFormKind form) {
    auto v = [&panel](const char* name) { return panel.box(QString::fromUtf8(name)); };
    std::vector<ChainStep> steps = {
        {v("Cmb_Rikuji"), to(v("txtSuu"))},
        {v("txtSuu"), to(v("txtMoji"))},
        {v("txtMoji"), to(v("txt登録番号"))},
        {v("txt登録番号"), to(v("Im登録日"))},
        {v("Cmb(0)"), to(v("Cmb(1)"))},
        {v("Cmb(1)"), to(v("Cmb(2)"))},
        {v("Cmb(2)"), to(v("cmb_車体形状"))},
        {v("Cmb(6)"), to(v("Cmb(5)"))},
        {v("Cmb(5)"), to(v("Cmb(4)"))},
        {v("Cmb(4)"), to(v("txt走行距離"))},
    };
    if (form == VehicleFormKind::VehicleForm) {
        steps.push_back({v("cmb愛称"), to(v("Text10"))});
        steps.push_back({v("Text10"), to(v("Cmb(6)"))});
        steps.push_back({v("txt走行距離"), to(v("Cmb_Rikuji"))});
        steps.push_back({v("Im車検満了日"), []() -> QWidget* { return nullptr; }});  // the last box: Enter stays
    }
    for (ChainStep& step : panel.sharedChainSteps(clearingFlag)) steps.push_back(std::move(step));
    for (ChainStep& step : model.chainSteps()) steps.push_back(std::move(step));
    // The rest of the boxes: each Enter goes to the next box of the table.
    auto listed = [&steps](QWidget* w) {
        return std::any_of(steps.begin(), steps.end(), [w](const ChainStep& s) { return s.field == w; });
    };
    QWidget* previous = nullptr;
    for (QWidget* w : panel.order()) {
        const bool isListed = listed(w);
        if (previous && !listed(previous)) steps.push_back({previous, to(w)});
        previous = isListed ? nullptr : w;
    }
    return steps;
}

bool takePlateFromBuilder(VehiclePanel& panel, QWidget* owner) {
    const bool taken = openNamedWindow(QStringLiteral("frmNumber"), true, owner) && !frmNumber::GetwNO.isEmpty();
    if (taken) {
        if (auto* office = qobject_cast<QComboBox*>(panel.box(QStringLiteral("Cmb_Rikuji"))))
            office->setEditText(g_Syaryo.陸運支局);
        panel.line(QStringLiteral("txtSuu"))->setText(g_Syaryo.数字);
        panel.line(QStringLiteral("txtMoji"))->setText(g_Syaryo.かな);
        panel.line(QStringLiteral("txt登録番号"))->setText(QString::number(g_Syaryo.車両番号));
    }
    if (QWidget* date = panel.box(QStringLiteral("Im登録日"))) date->setFocus();
    return taken;
}

void printFromHandOff(Grid& grid, VehiclePanel& panel, SyakenForm form, bool insurance, bool insuranceModal, QWidget* owner) {
    ps_SetSyakenGrid(grid, panel, form);
    if (!saveSyakenGrid(grid)) return;  // reported: no printer opens
    if (auto* maker = qobject_cast<QComboBox*>(panel.box(QStringLiteral("cmbメーカー名"))))
        maker->setEditText(panel.line(QStringLiteral("txt_車名(1)"))->text());
    if (insurance) openNamedWindow(QStringLiteral("frm保険IN"), insuranceModal, owner);
    else if (qobject_cast<QComboBox*>(panel.box(QStringLiteral("Cmb(0)")))->currentText() == u"軽")
        openNamedWindow(QStringLiteral("frm軽印刷選択"), true, owner);
    else
        openNamedWindow(QStringLiteral("frmPrnA4SET"), false, owner);
}

}  // namespace tavro::consoles

/*
 * Implements the commands the vehicle forms share, working through VehiclePanel, the
 * current-record globals (g_Syaryo, g_SyaryoID, g_MaxSyaryoID, g_KokyakuCode) and the open
 * database g_DB. Questions go through MsgBox, mayActBeyond and mayReplaceShown. Each command that
 * reads the database catches DbError and reports it or falls back; only shownVehicle lets it out.
 * A vehicle ID above g_MaxSyaryoID counts as not stored yet, a rule shared by newVehicleCommand,
 * vehicleMayMoveTo and shownVehicle. Windows open by registered name through openNamedWindow,
 * which takePlateFromBuilder and printFromHandOff both use.
 */
#include "consoles/vehiclecommands.h"

#include "common/vehicle_master.h"
#include "customers/kokyaku.h"
#include "consoles/customerpanel.h"
#include "consoles/fieldentry.h"
#include "consoles/frmnumber.h"
#include "consoles/modellookup.h"
#include "consoles/ninihokenrecord.h"
#include "consoles/vehiclepanel.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <algorithm>

namespace tavro::consoles {

// setAutoDefault(false) keeps a focused button from becoming the dialog's default, and
// Qt::ClickFocus keeps Tab from landing on it, so Enter in a box never presses it.
QPushButton* commandButton(QWidget* form, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, form);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

// Hidden: it only carries the screen's values for saveSyakenGrid in printFromHandOff.
Grid* handOffGrid(QWidget* form) {
    auto* grid = new Grid(form);
    grid->setObjectName(QStringLiteral("FGrid"));
    grid->hide();
    return grid;
}

// numberOf gives 0 for an empty box, so a screen with no designation number teaches nothing.
// QString::number drops leading zeros: a shown "01234" and "005" go as "1234" and "5".
void learnModelOnScreen(const VehiclePanel& panel) {
    const qint64 designation = VehiclePanel::numberOf(panel.line(QStringLiteral("txt_型式指定(23)"))->text());
    if (designation <= 0) return;
    const qint64 classNo = VehiclePanel::numberOf(panel.line(QStringLiteral("txt_種別区分(24)"))->text());
    puf_Add型式Data(QString::number(designation), QString::number(classNo));
}

bool vehicleMayMoveTo(qint32 vehicleId, qint32 customerCode, const QString& customerName, QWidget* form,
                      const QString& declined, bool* moving) {
    // Reset first so that every false return, and a true one without a move, leaves *moving false;
    // a null pointer is allowed.
    if (moving) *moving = false;
    qint32 owner = 0;
    QString ownerName;
    QStringList contracts;  // the vehicle's insurance contracts, which move with it
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        Recordset rs = g_DB->query(QStringLiteral("SELECT 顧客コード FROM 車両マスター WHERE ID = ?"), {vehicleId});
        // A vehicle once stored whose row is gone was deleted: it is never stored again (under a
        // new ID or its own).
        if (rs.eof() && vehicleId > 0 && vehicleId <= g_MaxSyaryoID) {
            MsgBox(goneText(RecordKind::Vehicle, vehicleId) + QStringLiteral("\r\n新しい車両として登録するときは「新入力」から入力して下さい。"),
                   vbExclamation, {}, form);
            return false;
        }
        // No row and an ID that is 0 or below, or above g_MaxSyaryoID: a vehicle not stored yet,
        // so nothing to move.
        if (rs.eof()) return true;
        owner = rs[QStringLiteral("顧客コード")].toInt();
        // The vehicle is already this customer's: no question.
        if (owner == customerCode) return true;
        ownerName = trimBlanks(g_DB->scalar(QStringLiteral("SELECT 顧客名 FROM 顧客マスター WHERE 顧客コード = ?"), {owner}).toString());
        // Read inside the try, so a failing contract read is reported and refuses like the other
        // reads.
        contracts = vehicleContracts(*g_DB, vehicleId);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("車両の登録先を確認できません。\r\n") + e.description(), vbExclamation, {}, form);
        return false;
    }
    // %1 is filled first, then %2 and %3 in one multi-argument call, so a name holding "%3" is not
    // substituted a second time.
    QString prompt = QStringLiteral("この車両は顧客コード%1「%2」の車両として登録されています。\r\n"
                                    "表示中の顧客「%3」の車両に移しますか？")
                         .arg(owner)
                         .arg(ownerName, trimBlanks(customerName));
    if (!contracts.isEmpty())
        prompt += QStringLiteral("\r\n\r\nこの車両の任意保険の契約（%1）も一緒に移ります。").arg(contracts.join(QStringLiteral("、")));
    if (mayActBeyond(prompt, vbQuestion | vbYesNo, form, QStringLiteral("車両の移動確認"))) {
        if (moving) *moving = true;
        return true;
    }
    // An empty `declined` falls back to the default text, which says nothing was stored.
    MsgBox(declined.isEmpty() ? QStringLiteral("車両を移さないので、登録を中止しました。\r\n顧客・車両とも登録していません。") : declined,
           vbInformation, {}, form);
    return false;
}

bool pickedCustomerStored(qint32 code, QWidget* form) {
    try {
        // With no database open the code counts as stored, leaving the report to the read that
        // follows.
        if (!g_DB || customers::storedCustomer(*g_DB, code)) return true;
        // A deleted code is named as gone; any other missing code is simply not registered.
        MsgBox(customers::isDeletedCode(*g_DB, code) ? goneText(RecordKind::Customer, code)
                                                     : QStringLiteral("顧客コード %1 の顧客は登録されていません。").arg(code),
               vbExclamation, {}, form);
        return false;
    } catch (const DbError&) {
        return true;  // the read that follows reports it
    }
}

bool openNamedWindow(const QString& name, bool modal, QWidget* owner) {
    const WindowEntry* e = findWindow(name);
    // A name with no entry, or an entry without a factory, opens nothing.
    if (!e || !e->instance) return false;
    QWidget* w = e->instance();
    if (!w) return false;
    if (modal) {
        showModal(w, owner);
        return true;
    }
    // A modeless window without a parent is parented to the owner's top-level window, keeping
    // Qt::Window so it stays a window of its own rather than a child widget.
    if (!w->parentWidget() && owner) w->setParent(owner->window(), w->windowFlags() | Qt::Window);
    w->show();
    w->raise();
    return true;
}

std::vector<ChainStep> vehicleChainSteps(VehiclePanel& panel, ModelBoxes& model, int& clearingFlag, VehicleFormKind form) {
    // The panel's shared steps come first, then the model-lookup steps are appended; the combined
    // list goes to the table-driven overload together with the name lookup below.
    std::vector<ChainStep> work = panel.sharedChainSteps(clearingFlag);
    for (ChainStep& step : model.chainSteps()) work.push_back(std::move(step));
    const FieldLookup find = [&panel, form](const QString& name) -> QWidget* {
        // The vehicle form's grade "Text1" is the panel's grade box.
        if (form == VehicleFormKind::VehicleForm && name == u"Text1") return panel.box(QStringLiteral("Text10"));
        return panel.boxOf(name);
    };
    return vehicleChainSteps(form, find, work);
}

bool takePlateFromBuilder(VehiclePanel& panel, QWidget* owner) {
    // && short-circuits: GetwNO is read only when the builder actually opened.
    const bool taken = openNamedWindow(QStringLiteral("frmNumber"), true, owner) && !frmNumber::GetwNO.isEmpty();
    if (taken) {
        // Set as edit text, so an office missing from the list still shows.
        if (auto* office = qobject_cast<QComboBox*>(panel.box(QStringLiteral("Cmb_Rikuji"))))
            office->setEditText(g_Syaryo.陸運支局);
        panel.line(QStringLiteral("txtSuu"))->setText(g_Syaryo.数字);
        panel.line(QStringLiteral("txtMoji"))->setText(g_Syaryo.かな);
        panel.line(QStringLiteral("txt登録番号"))->setText(QString::number(g_Syaryo.車両番号));
    }
    // Runs whether or not a plate was taken.
    if (QWidget* date = panel.box(QStringLiteral("Im登録日"))) date->setFocus();
    return taken;
}

void printFromHandOff(Grid& grid, VehiclePanel& panel, SyakenForm form, bool insurance, bool modal, QWidget* owner) {
    ps_SetSyakenGrid(grid, panel, form);
    // Returning here also leaves the maker box untouched.
    if (!saveSyakenGrid(grid)) return;  // reported: no printer opens
    // The certificate's car name goes into the maker box as the window puts it there: passing
    // through the box afterwards is no change of the maker.
    if (auto* maker = qobject_cast<QComboBox*>(panel.box(QStringLiteral("cmbメーカー名")))) {
        maker->setEditText(panel.line(QStringLiteral("txt_車名(1)"))->text());
        // Settling records the new text as shown, so the shown-watch sees no change of the maker
        // when the clerk passes through the box.
        panel.shownWatch()->settle(maker);
    }
    if (insurance) openNamedWindow(QStringLiteral("frm保険IN"), modal, owner);
    else if (qobject_cast<QComboBox*>(panel.box(QStringLiteral("Cmb(0)")))->currentText() == u"軽")
        openNamedWindow(QStringLiteral("frm軽印刷選択"), true, owner);
    else
        openNamedWindow(QStringLiteral("frmPrnA4SET"), modal, owner);
}

bool mayStartNewCard(const QList<ShownPart>& replaced, const QString& prompt, QWidget* form) {
    // Typing in any replaced part takes the give-up question; only when nothing is typed does the
    // form's own prompt appear.
    if (std::any_of(replaced.begin(), replaced.end(), [](const ShownPart& p) { return p.typed; }))
        return mayReplaceShown(replaced, QStringLiteral("新しく入力します"), form);
    return mayActBeyond(prompt, vbInformation | vbYesNo, form);
}

void newVehicleCommand(QWidget* form, const VehiclePanel& vehicle, int& clearingFlag, const std::function<void()>& clear,
                       const std::function<void()>& nextId) {
    // The ID is already beyond the stored ones, so the card is new and nothing needs clearing.
    if (g_MaxSyaryoID < g_SyaryoID) {
        MsgBox(QStringLiteral("現在は車両の新規登録状態です！"), vbInformation, {}, form);
        return;
    }
    const QString prompt =
        QStringLiteral("新規登録に変更します。\r\n登録していない場合、表示内容が失われますが、\r\n変更してもよろしいですか？");
    // Only the vehicle part is weighed: typing in the customer half asks nothing here.
    if (mayStartNewCard({vehiclePart(vehicle, vehicle.holdsTyping())}, prompt, form)) {
        clear();
        nextId();
    }
    // Reset whether or not the user agreed.
    clearingFlag = 0;
}

bool mayCloseForm(bool changed, QWidget* form) {
    // Changes lead to the same question as the close box; otherwise a plain question, and only Yes
    // closes.
    if (changed) return mayCloseOverTyping(true, form);
    return MsgBox(QStringLiteral("終了しますか？"), vbExclamation | vbYesNo, {}, form) == vbYes;
}

bool showsNoVehicle(const VehiclePanel& vehicle) {
    // A stored vehicle always counts as shown.
    if (vehicle.showsStored()) return false;
    const QWidget* office = vehicle.box(QStringLiteral("Cmb_Rikuji"));
    // The user's name and address a console copies from its customer make no vehicle, whether
    // the customer was picked or typed.
    const QList<const QWidget*> copied{vehicle.boxOf(QStringLiteral("txt_使用氏名")), vehicle.boxOf(QStringLiteral("txt_使用住所"))};
    QList<const QWidget*> own;
    for (const QWidget* w : vehicle.order())
        if (!copied.contains(w)) own << w;
    if (vehicle.holdsTypingIn(own)) return false;
    for (const QWidget* w : own) {
        if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            if (!e->text().trimmed().isEmpty()) return false;
        } else if (auto* cb = qobject_cast<const QComboBox*>(w)) {
            const QString shown = cb->currentText().trimmed();
            // The office box showing only the default office counts as empty: with the setting
            // "品川", a box showing " 品川 " trims to the same text and adds no vehicle.
            if (!shown.isEmpty() && !(w == office && shown == defaultOffice().trimmed())) return false;
        } else if (auto* ch = qobject_cast<const QAbstractButton*>(w)) {
            if (ch->isChecked()) return false;
        }
    }
    return true;
}

bool holdsUnstoredVehicle(const VehiclePanel& vehicle) {
    // A new card's user boxes hold the customer's copies, the clerk's typing when copied from a
    // typed name or address: they are the customer's, not a vehicle of its own.
    return vehicle.showsStored() ? vehicle.holdsTyping() : !showsNoVehicle(vehicle);
}

ShownPart customerPart(const CustomerPanel& customer, bool typed) {
    return {QStringLiteral("顧客"), customer.shownName(), typed};
}

ShownPart vehiclePart(const VehiclePanel& vehicle, bool typed) {
    return {QStringLiteral("車両"), vehicle.shownName(), typed};
}

QList<ShownPart> partsAVehiclePickReplaces(const VehiclePanel& vehicle, const CustomerPanel* customer, qint32 owner) {
    QList<ShownPart> parts{vehiclePart(vehicle, vehicle.holdsTyping())};
    // The owner is read again and shown, the customer shown included.
    if (customer && owner != 0) parts.prepend(customerPart(*customer, customer->holdsTyping()));
    return parts;
}

QString pickedVehicleName(qint32 vehicleId) {
    try {
        if (g_DB)
            if (const std::optional<NamedVehicle> v = storedVehicleName(*g_DB, vehicleId)) return v->name;
    } catch (const DbError&) {
        // named by its ID
    }
    // Falls back to the ID when no database is open, no row is found or the read fails.
    return QStringLiteral("車両ID %1").arg(vehicleId);
}

std::function<bool(qint32, qint32)> mayShowPickedVehicle(const VehiclePanel& vehicle, const CustomerPanel* customer,
                                                        QWidget* form) {
    // The panel is captured by reference, so it must outlive the returned function.
    return [&vehicle, customer, form](qint32 vehicleId, qint32 owner) {
        return mayReplaceShown(partsAVehiclePickReplaces(vehicle, customer, owner),
                               QStringLiteral("%1 の車両を表示します").arg(pickedVehicleName(vehicleId)), form);
    };
}

bool mayCloseOverTyping(bool typed, QWidget* form) {
    // Short-circuits: no question at all when nothing was typed.
    return !typed || mayActBeyond(QStringLiteral("データが変更されていますが、終了しますか？"), vbExclamation | vbYesNo, form);
}

ShownRecord shownVehicle(Database& db, qint32 vehicleId, qint32 customerCode) {
    // An ID of 0 or below, or above g_MaxSyaryoID, gives an empty record: a new vehicle, nothing
    // shown to act on.
    if (vehicleId <= 0 || vehicleId > g_MaxSyaryoID) return {};
    const std::optional<NamedVehicle> stored = storedVehicleName(db, vehicleId);
    if (!stored) return ShownRecord::refused(QStringLiteral("車両ID %1 の車両は登録されていません。").arg(vehicleId));
    if (stored->customerCode == customerCode) return ShownRecord::named(stored->name);
    // Another customer's vehicle: that customer is named by the stored name, or by "顧客コード n" when
    // no name is found.
    return ShownRecord::ofAnotherCustomer(
        QStringLiteral("車両"),
        customers::storedCustomerName(db, stored->customerCode).value_or(QStringLiteral("顧客コード %1").arg(stored->customerCode)),
        stored->name);
}

bool deleteVehicleCommand(QWidget* form, const std::function<void()>& clear, const std::function<void()>& nextId) {
    RecordQuestion question;
    question.question = QStringLiteral("車輌を削除しますか？");
    question.title = QStringLiteral("削除確認");
    question.nothingShown = QStringLiteral("削除する車両が表示されていません。\r\n表示中の車両はまだ登録されていません。");
    // Read once before the question, so the check and the delete use the same ID and customer.
    const qint32 vehicleId = g_SyaryoID, customerCode = g_KokyakuCode;
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        if (!mayActOnShown(shownVehicle(*g_DB, vehicleId, customerCode), question, form)) return false;
        // The vehicle named, of the customer shown, and no other.
        if (deleteVehicle(*g_DB, vehicleId, customerCode) < 1)
            throw DbError(QStringLiteral("車両ID %1 の車両は登録されていません。").arg(vehicleId));
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("Command3_Click_Err:データ削除ができません\r\n%1").arg(e.description()), vbOKOnly, {}, form);
        return false;  // the screen keeps the vehicle
    }
    // Clearing comes before nextId, so the form ends on a fresh card at the next free ID.
    clear();
    nextId();  // the deleted ID is left: the form is on the next free one
    return true;
}

}  // namespace tavro::consoles

#pragma once
// Commands the vehicle forms share (the console, the insurance console, the vehicle form): the
// Enter chain of the vehicle boxes, the plate builder's result taken into the plate boxes, the
// hand-off to the certificate and insurance printers, and opening a window by its registered name.
#include "common/entrywidgets.h"
#include "consoles/codelists.h"
#include "consoles/syakengrid.h"
#include "platform/formregistry.h"
#include "platform/recordcommand.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QPushButton;
class QWidget;

namespace tavro {
class Database;
class Grid;
}

namespace tavro::consoles {

class ModelBoxes;
class CustomerPanel;
class VehiclePanel;

// A command button of the vehicle forms: never the default button, focused only by a click.
QPushButton* commandButton(QWidget* form, const QString& name, const QString& caption);
// The hidden grid a form fills for the hand-off file.
Grid* handOffGrid(QWidget* form);

// The model catalogue learns the model on screen: with a model designation number above 0, the
// designation and classification numbers (as decimal texts) go to puf_Add型式Data, whose failure
// is reported and stops nothing.
void learnModelOnScreen(const VehiclePanel& panel);

// Before a console stores a vehicle picked from the register under the customer on screen, or
// opens a slip for the two: when the vehicle is registered to another customer, asks whether to
// move it to this one, No the default (Enter moves nothing). True when the command may go on (a
// vehicle not stored yet, the vehicle's own customer, or Yes: then *moving is set); on No it says
// `declined` (by default: that nothing was stored) and gives false. A vehicle once stored whose
// row is gone (deleted) is said to be gone and gives false. The question names the vehicle's
// insurance contracts, which move with it. A database error is reported and gives false.
bool vehicleMayMoveTo(qint32 vehicleId, qint32 customerCode, const QString& customerName, QWidget* form,
                      const QString& declined = {}, bool* moving = nullptr);

// A customer code a picker handed back: true when a customer is stored under it; otherwise says
// that it is gone (or not stored) and gives false, and the form keeps what it shows.
bool pickedCustomerStored(qint32 code, QWidget* form);

// Closes a dialog and, when it is the one kept in the form registry, unloads it (the next opening
// makes it afresh).
template <class T>
void closeAndUnload(T* dialog) {
    dialog->done(QDialog::Rejected);
    if (isLoaded<T>() && &form<T>() == dialog) unload<T>();
}

// Shows the window registered under name: modally over owner, or modeless (a window opened from
// a modal one is parented to it so that it can be used). A name nobody registered opens nothing
// and gives false.
bool openNamedWindow(const QString& name, bool modal, QWidget* owner);

// The Enter chain of the vehicle boxes and the certificate items of one form, from the form's
// Enter table (consoles/fieldentry.h), with the model lookups, the owner code, the fuel list and
// the clearing-flag steps; every target is a box of the panel (the vehicle form's grade "Text1" is
// the panel's grade box).
std::vector<ChainStep> vehicleChainSteps(VehiclePanel& panel, ModelBoxes& model, int& clearingFlag, VehicleFormKind form);

// The plate input aid of the four-box forms: shows the plate builder "frmNumber" over owner and,
// when it handed a plate back, puts its parts from g_Syaryo into the plate boxes. The focus then
// goes to the registration date in every case. True when a plate was taken (never when the
// builder could not be opened: what an earlier opening left is not taken).
bool takePlateFromBuilder(VehiclePanel& panel, QWidget* owner);

// F2 and F3: the screen (already collected) into the hand-off grid, saved as Syaken.vsg; the maker
// box shows the certificate's car name; then the compulsory-insurance entry "frm保険IN"
// (insurance), or the light-vehicle print chooser "frm軽印刷選択" modally for the class "軽" and
// the certificate print "frmPrnA4SET" for any other class. The insurance entry and the
// certificate print open modally when `modal` (the vehicle form), else beside the form (the
// console). Nothing opens when the file could not be written (reported).
void printFromHandOff(Grid& grid, VehiclePanel& panel, SyakenForm form, bool insurance, bool modal, QWidget* owner);

// Asked before a new card replaces what the form shows: over the clerk's typing in the parts it
// empties, whether that typing is given up (No the default); over none, the form's own question
// (prompt: Yes and No, No the default). True on Yes.
bool mayStartNewCard(const QList<ShownPart>& replaced, const QString& prompt, QWidget* form);

// "新入力" of the console and the vehicle form: on a vehicle not stored yet it only says so;
// otherwise, once the user agrees (asked as mayStartNewCard asks, over the vehicle's typing), the
// form's clearing step and next-vehicle-ID step run. The clearing flag is 0 at the end either way.
void newVehicleCommand(QWidget* form, const VehiclePanel& vehicle, int& clearingFlag, const std::function<void()>& clear,
                       const std::function<void()>& nextId);

// F10 of the consoles and the vehicle form: asks whether to close, "データが変更されていますが、
// 終了しますか？" when the form holds changes (Yes gives them up: No is the default), else
// "終了しますか？". True on Yes.
bool mayCloseForm(bool changed, QWidget* form);
// The close box and the frame's closing of the consoles and the vehicle form: no question with
// nothing typed, else "データが変更されていますが、終了しますか？" (No the default). True when the
// form may close.
bool mayCloseOverTyping(bool typed, QWidget* form);
// A new vehicle the clerk typed nothing into whose boxes show nothing but what an emptied card
// shows (the default office) and what a console copies from its customer (the user's name and
// address): the clerk filled in no vehicle, so a store has none to add and asks nothing about one.
bool showsNoVehicle(const VehiclePanel& vehicle);
// What the vehicle half shows that no store has kept: the clerk's typing, or a new vehicle that
// shows anything (a sold car brought in). A form that empties its customer after a store leaves
// such a vehicle on screen.
bool holdsUnstoredVehicle(const VehiclePanel& vehicle);
// The customer and the vehicle a form shows, as parts a way would show anew (see ShownPart),
// typed or not as the caller says.
ShownPart customerPart(const CustomerPanel& customer, bool typed);
ShownPart vehiclePart(const VehiclePanel& vehicle, bool typed);
// What a vehicle picked by 登録車検索 shows anew: the vehicle, and the customer (when the form shows
// one) whenever the picked vehicle has an owner: the owner is read and shown again, also when it
// is the customer shown.
QList<ShownPart> partsAVehiclePickReplaces(const VehiclePanel& vehicle, const CustomerPanel* customer, qint32 owner);
// A vehicle picked, as a question names it ("車両ID 21　品川500あ21　プリウス").
QString pickedVehicleName(qint32 vehicleId);
// What a form asks before the vehicle picked by 登録車検索 is shown (pickRegisteredVehicle's
// mayShow): over typing not stored in what the pick shows anew (partsAVehiclePickReplaces); No the
// default.
std::function<bool(qint32 vehicle, qint32 owner)> mayShowPickedVehicle(const VehiclePanel& vehicle,
                                                                       const CustomerPanel* customer, QWidget* form);
// The stored vehicle a vehicle form shows (vehicleId, stored when it is not above
// g_MaxSyaryoID) as a command on it sees it with the customer shown (customerCode): named by its
// ID, plate and car name; nothing shown for a vehicle not stored; refused when no vehicle is
// stored under the ID or it is another customer's. Throws DbError.
ShownRecord shownVehicle(Database& db, qint32 vehicleId, qint32 customerCode);

// "削除" of the console and the vehicle form: acts on the vehicle shown (g_SyaryoID) of the
// customer shown (g_KokyakuCode), as the caller made them current. The question names it; with no
// stored vehicle shown, or another customer's, that is said and the screen stays as it is. On
// Yes that one vehicle is deleted, its slips kept; then the form's clearing and next-vehicle-ID
// steps run, so the form is on the next free ID. False when nothing was deleted (said why, or the
// delete failed and was reported; the screen keeps the vehicle).
bool deleteVehicleCommand(QWidget* form, const std::function<void()>& clear, const std::function<void()>& nextId);

}  // namespace tavro::consoles

#pragma once
// The address list of the label and postcard windows: the addressees of TEMP.DAT, one checked
// row each, in a grid of seven columns (番号, 印刷, 名前, 郵便番号, 住所１, 住所２, 様方).
#include <QString>

#include "customers/handoff.h"
#include "shell/windowregistry.h"

#include <QSet>

#include <functional>
#include <memory>
#include <vector>

class QCloseEvent;
class QLabel;
class QWidget;

namespace tavro {
class ChangeWatch;
class Grid;
namespace customers {
class HandedValues;
}
namespace layout {
class HeaderBoxes;
}
}  // namespace tavro

namespace tavro::mail {

enum AddressColumn { kColNo = 0, kColPrint, kColName, kColPostal, kColAddress1, kColAddress2, kColSamakata };

// Shapes the grid (captions, widths, the check column); only the check column changes on a click.
void setUpAddressList(Grid& grid);

// Loads the addressees the window took from TEMP.DAT into the list, every row checked, row i + 1
// the addressee i. With hyphenate, a postal code without "-" of
// more than three characters gets "-" before its fourth. Without a file taken it says so and
// leaves the list as it was; false then.
bool loadAddressList(Grid& grid, const handoff::Addressees& taken, bool hyphenate, QWidget* parent);

class FollowedAddressees;

// The rows whose check is set, in list order; with followed, those left out since (a customer
// deleted, a car deleted or gone to another customer) left out.
std::vector<int> checkedRows(const Grid& grid, const FollowedAddressees* followed = nullptr);

// What the window says of the addressees it took when it opened, and prints whatever the list it
// came from shows since: "10:42 に受け取った宛先 3件".
QString takenText(int addressees);

// TEMP.DAT as its opener has written it now, as an address window takes it: each addressee a
// value, named by the first of them ("山田太郎 ほか2件").
Handed handedAddressees();
// The addressees a window took as a question names them: "山田太郎 ほか2件" (empty for none).
QString addresseesName(const handoff::Addressees& taken);

// The addressees a window took follow the customers (and cars) their opener wrote them for, by the
// opener's own definition of an addressee (handoff::addresseeRecord): a value the opener showed as
// stored shows and prints as the customer stores it now; a value the opener's clerk typed stays as
// handed, a stored change beside it said and asked about before the print (No the default); an
// addressee whose customer was deleted, or whose car was deleted or went to another customer, is
// left out of the print. Each is said on a line of its own under what the label said of the
// addressees taken. Addressees written for no stored customer stay as they were taken.
class FollowedAddressees {
public:
    FollowedAddressees(QWidget* window, const handoff::Addressees& taken, QLabel* said);
    ~FollowedAddressees();

    int size() const;
    // The addressee as it prints now.
    handoff::AddressRecord record(int i) const;
    bool leftOut(int i) const;
    // Told of each addressee whose shown values changed (or that was left out, or came back).
    std::function<void(int i)> changed;
    // Before the print: the addressees read again as stored now (a write this program did not
    // hear), then the question over typed values beside stored changes; true when it may print.
    bool mayPrint();

private:
    QWidget* m_window;
    std::unique_ptr<customers::HandedValues> m_values;
    std::vector<handoff::AddressRecord> m_taken;
};

// Shows an addressee's values as it prints now in its row of the address list (row: i + 1).
void showAddressee(Grid& grid, int row, const handoff::AddressRecord& r, bool hyphenate);

// What the clerk made in an address window that a new hand-off would take away: what its boxes,
// choices and options hold (those of a layout's header aside, which say themselves when they hold
// a change), the ticks of its address list, and what else the window keeps of the clerk's work
// (rest: its boxes' places on the card, the start label, the typeface). Nothing until settled.
class HeldTyping {
public:
    HeldTyping(QWidget* window, const layout::HeaderBoxes* header, const Grid* list, std::function<QString()> rest = {},
               const std::function<bool(const QWidget*)>& leftOut = {});
    ~HeldTyping();
    // Everything as it stands is no typing.
    void settle();
    // These boxes and the rest as they stand (a store has written them).
    void settleStored(const QList<QWidget*>& boxes);
    bool held() const;
    // Closing the window (戻る, Esc, its close box): over the clerk's work it asks first, naming
    // the window and the addressees it took, No the default; the close is refused on No.
    bool mayClose(QCloseEvent* event, const handoff::Addressees& taken) const;

private:
    QString ticks() const;

    QWidget* m_window;
    ChangeWatch* m_boxes;
    const layout::HeaderBoxes* m_header;
    const Grid* m_list;
    std::function<QString()> m_rest;
    QString m_settledTicks, m_settledRest;
};

}  // namespace tavro::mail

#pragma once
// The address list of the label and postcard windows: the addressees of TEMP.DAT, one checked
// row each, in a grid of seven columns (番号, 印刷, 名前, 郵便番号, 住所１, 住所２, 様方).
#include <QString>

#include "customers/handoff.h"
#include "shell/windowregistry.h"

#include <functional>
#include <vector>

class QWidget;

namespace tavro {
class ChangeWatch;
class Grid;
namespace layout {
class HeaderBoxes;
}
}  // namespace tavro

namespace tavro::mail {

enum AddressColumn { kColNo = 0, kColPrint, kColName, kColPostal, kColAddress1, kColAddress2, kColSamakata };

// Shapes the grid (captions, widths, the check column); only the check column changes on a click.
void setUpAddressList(Grid& grid);

// Loads the addressees the window took from TEMP.DAT into the list, every row checked. With
// hyphenate, a postal code without "-" of more than three characters gets "-" before its fourth.
// Without a file taken it says so and leaves the list as it was; false then.
bool loadAddressList(Grid& grid, const handoff::Addressees& taken, bool hyphenate, QWidget* parent);

// The rows whose check is set, in list order.
std::vector<int> checkedRows(const Grid& grid);

// What the window says of the addressees it took when it opened, and prints whatever the list it
// came from shows since: "10:42 に受け取った宛先 3件".
QString takenText(int addressees);

// TEMP.DAT as its opener has written it now, as an address window takes it: each addressee a
// value, named by the first of them ("山田太郎 ほか2件").
Handed handedAddressees();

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

private:
    QString ticks() const;

    ChangeWatch* m_boxes;
    const layout::HeaderBoxes* m_header;
    const Grid* m_list;
    std::function<QString()> m_rest;
    QString m_settledTicks, m_settledRest;
};

}  // namespace tavro::mail

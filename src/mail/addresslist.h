#pragma once
// The address list of the label and postcard windows: the addressees of TEMP.DAT, one checked
// row each, in a grid of seven columns (番号, 印刷, 名前, 郵便番号, 住所１, 住所２, 様方).
#include <QString>

#include "customers/handoff.h"

#include <vector>

class QWidget;

namespace tavro {
class Grid;
}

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

}  // namespace tavro::mail

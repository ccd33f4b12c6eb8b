#pragma once
// The list a customer list hands to the list print editor (hyou.vsg and TITL.DAT), as the list
// writes it: the captions NO, 顧客名, ID and one row for each name.
#include "customers/handoff.h"
#include "platform/grid.h"

#include <QStringList>

namespace e2e_test {

inline bool writeListToPrint(const QStringList& names) {
    tavro::Grid list;
    list.setRows(1);
    list.setCols(3);
    list.setFixedCols(0);
    list.addItem(QStringLiteral("NO\t顧客名\tID"), 0);
    list.removeItem(1);
    for (int i = 0; i < names.size(); ++i) list.addItem(QStringLiteral("%1\t%2\t%1").arg(i + 1).arg(names[i]));
    return tavro::handoff::writeListForPrint(QString(), list);
}

}  // namespace e2e_test

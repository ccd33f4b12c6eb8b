#include "mail/addresslist.h"

#include "common/postal.h"
#include "common/textnum.h"
#include "customers/handoff.h"
#include "platform/grid.h"
#include "platform/msgbox.h"


namespace tavro::mail {

namespace {

QString hyphenated(const QString& postal) {
    // A code with a dash of any width already has its "-".
    if (postal::halfWidthCode(postal).contains(u'-') || postal.size() <= 3) return postal;
    return puf_StrInsert(postal, 4, QStringLiteral("-"));
}

}  // namespace

void setUpAddressList(Grid& grid) {
    grid.setEditable(false);
    QObject::connect(&grid, &Grid::cellClicked, &grid, [&grid](int r, int c) {
        if (c != kColPrint || r < grid.fixedRows()) return;
        grid.setCellChecked(r, c, grid.cellChecked(r, c) == Grid::Checked ? Grid::Unchecked : Grid::Checked);
    });
}

bool loadAddressList(Grid& grid, const handoff::Addressees& records, bool hyphenate, QWidget* parent) {
    if (!records) {
        MsgBox(QStringLiteral("データがありませので、\r\nはがき印刷が出来ません！\r\n再度実行してください！！"),
               vbExclamation, {}, parent);
        return false;
    }
    grid.setRedraw(false);
    grid.clear();
    grid.setCols(7);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    const QStringList captions = {QStringLiteral("番号"), QStringLiteral("印刷"), QStringLiteral("名前"),
                                  QStringLiteral("郵便番号"), QStringLiteral("住所１"), QStringLiteral("住所２"),
                                  QStringLiteral("様方")};
    const int widths[] = {550, Grid::kDefaultColWidth, 1200, 1000, 2800, 2800, 1000};
    for (int c = 0; c < 7; ++c) {
        grid.setTextMatrix(0, c, captions.at(c));
        grid.setColWidth(c, widths[c]);
    }
    grid.setColDataType(kColPrint, Grid::Boolean);
    size_t n = 0;
    grid.fillRows([&](QStringList& cells) {
        if (n == records->size()) return false;
        const handoff::AddressRecord& rec = (*records)[n++];
        cells[kColNo] = QString::number(n);
        cells[kColName] = rec.name;
        cells[kColPostal] = hyphenate ? hyphenated(rec.postal) : rec.postal;
        cells[kColAddress1] = rec.address1;
        cells[kColAddress2] = rec.address2;
        cells[kColSamakata] = rec.samakata;
        return true;
    });
    for (int r = 1; r < grid.rows(); ++r) grid.setCellChecked(r, kColPrint, Grid::Checked);
    grid.setRedraw(true);
    return true;
}

std::vector<int> checkedRows(const Grid& grid) {
    std::vector<int> rows;
    for (int r = grid.fixedRows(); r < grid.rows(); ++r)
        if (grid.cellChecked(r, kColPrint) == Grid::Checked) rows.push_back(r);
    return rows;
}

}  // namespace tavro::mail

/*
 * Fills and reads the address list grid of the label and postcard windows, and tracks what changes
 * under it. loadAddressList writes one ticked row per addressee taken from TEMP.DAT; checkedRows
 * then picks the rows to print, skipping those FollowedAddressees reports as left out.
 * FollowedAddressees wraps customers::HandedValues so each addressee's values follow the stored
 * customer, record() rebuilds an AddressRecord from them, and showAddressee writes it back into
 * its row. HeldTyping snapshots boxes, ticks and other kept work at settle() and compares against
 * that snapshot when the window closes.
 */
#include "mail/addresslist.h"

#include "common/entrywidgets.h"
#include "common/postal.h"
#include "common/textnum.h"
#include "customers/handedvalues.h"
#include "customers/handoff.h"
#include "documents/headerboxes.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "platform/typedboxes.h"
#include "shell/recordchanges.h"

#include <QCloseEvent>
#include <QLabel>

#include <array>
#include <utility>


namespace tavro::mail {

namespace {

// "1234567" becomes "123-4567". The dash check runs on the half-width form, so a full-width dash
// also counts as present.
QString hyphenated(const QString& postal) {
    // A code with a dash of any width already has its "-".
    if (postal::halfWidthCode(postal).contains(u'-') || postal.size() <= 3) return postal;
    return puf_StrInsert(postal, 4, QStringLiteral("-"));
}

// An addressee's texts by the list's columns.
std::array<std::pair<int, QString>, 5> addresseeCells(const handoff::AddressRecord& r, bool hyphenate) {
    // Callers write these pairs into a row by column, so their order here carries no meaning; 番号
    // and 印刷 are not set from a record.
    return {{{kColName, r.name},
             {kColPostal, hyphenate ? hyphenated(r.postal) : r.postal},
             {kColAddress1, r.address1},
             {kColAddress2, r.address2},
             {kColSamakata, r.samakata}}};
}

}  // namespace

void setUpAddressList(Grid& grid) {
    grid.setEditable(false);
    // The grid is not editable, so ticks are toggled by hand here; clicks on the caption row or on
    // any other column do nothing.
    QObject::connect(&grid, &Grid::cellClicked, &grid, [&grid](int r, int c) {
        if (c != kColPrint || r < grid.fixedRows()) return;
        grid.setCellChecked(r, c, grid.cellChecked(r, c) == Grid::Checked ? Grid::Unchecked : Grid::Checked);
        markTypedByClerk(&grid);  // the clerk's own tick
    });
}

bool loadAddressList(Grid& grid, const handoff::Addressees& records, bool hyphenate, QWidget* parent) {
    // The check comes before clear(), so a missing file leaves the grid exactly as it was.
    if (!records) {
        MsgBox(QStringLiteral("データがありませので、\r\nはがき印刷が出来ません！\r\n再度実行してください！！"),
               vbExclamation, {}, parent);
        return false;
    }
    // Redraw stays off while the grid is rebuilt, so it paints once at the end.
    grid.setRedraw(false);
    grid.clear();
    grid.setCols(7);
    // Only the caption row exists at first; the data rows come from fillRows below.
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    const QStringList captions = {QStringLiteral("番号"), QStringLiteral("印刷"), QStringLiteral("名前"),
                                  QStringLiteral("郵便番号"), QStringLiteral("住所１"), QStringLiteral("住所２"),
                                  QStringLiteral("様方")};
    // Widths pair with the captions by index; 印刷 keeps the grid's default width.
    const int widths[] = {550, Grid::kDefaultColWidth, 1200, 1000, 2800, 2800, 1000};
    for (int c = 0; c < 7; ++c) {
        grid.setTextMatrix(0, c, captions.at(c));
        grid.setColWidth(c, widths[c]);
    }
    grid.setColDataType(kColPrint, Grid::Boolean);
    size_t n = 0;
    // The callback returns false once every record is used. n counts the records taken, so the
    // third record lands in a row whose 番号 shows 3.
    grid.fillRows([&](QStringList& cells) {
        if (n == records->size()) return false;
        const handoff::AddressRecord& rec = (*records)[n++];
        cells[kColNo] = QString::number(n);
        for (const auto& [col, text] : addresseeCells(rec, hyphenate)) cells[col] = text;
        return true;
    });
    // Every data row starts ticked; the loop starts at 1, past the single fixed row.
    for (int r = 1; r < grid.rows(); ++r) grid.setCellChecked(r, kColPrint, Grid::Checked);
    grid.setRedraw(true);
    return true;
}

std::vector<int> checkedRows(const Grid& grid, const FollowedAddressees* followed) {
    std::vector<int> rows;
    // followed counts addressees from 0, so grid row r maps to addressee r − fixedRows(); with one
    // fixed row, row 3 asks leftOut(2).
    for (int r = grid.fixedRows(); r < grid.rows(); ++r)
        if (grid.cellChecked(r, kColPrint) == Grid::Checked && !(followed && followed->leftOut(r - grid.fixedRows())))
            rows.push_back(r);
    return rows;
}

QString takenText(int addressees) {
    // The hour has no leading zero: at five past nine this gives "9:05 に受け取った宛先 3件".
    return QStringLiteral("%1 に受け取った宛先 %2件").arg(now().time().toString(QStringLiteral("H:mm"))).arg(addressees);
}

QString addresseesName(const handoff::Addressees& taken) {
    if (!taken || taken->empty()) return {};
    QString name = taken->front().name.trimmed();
    // With three addressees the trimmed first name is followed by " ほか2件"; a single addressee
    // gives the name alone.
    if (taken->size() > 1) name += QStringLiteral(" ほか%1件").arg(taken->size() - 1);
    return name;
}

Handed handedAddressees() {
    Handed h;
    const handoff::Addressees taken = handoff::readTempDat(false);
    if (!taken || taken->empty()) return h;
    for (size_t i = 0; i < taken->size(); ++i) {
        const handoff::AddressRecord& r = (*taken)[i];
        // Values are keyed 宛先1, 宛先2 and so on by 1-based position, each built from name, 様方,
        // postal code and both address lines.
        h.values.push_back({QStringLiteral("宛先%1").arg(i + 1), recordName({r.name, r.samakata, r.postal, r.address1, r.address2})});
    }
    h.name = addresseesName(taken);
    return h;
}

FollowedAddressees::FollowedAddressees(QWidget* window, const handoff::Addressees& taken, QLabel* said) : m_window(window) {
    // A null handle leaves m_taken empty, so the follower starts with no rows.
    if (taken) m_taken = *taken;
    // Each addressee by the definition its opener wrote it with.
    m_values = std::make_unique<customers::HandedValues>(
        window, said, handoff::addresseeCaptions(),
        [this](int row, const typKokyaku& k, const typSyaryo*) {
            // Rebuilds a row's texts from the stored customer using the kind the row was taken
            // with; it indexes m_taken, so the follower's rows must stay in step with m_taken.
            return handoff::addresseeTexts(handoff::addresseeOf(m_taken[size_t(row)].kind, k));
        },
        customers::HandedValues::Wording{QStringLiteral("宛先"), handoff::kAddresseeNameText, true});
    std::vector<customers::HandedValues::Row> rows;
    for (const handoff::AddressRecord& r : m_taken)
        rows.push_back({r.kind == handoff::AddresseeKind::None ? 0 : r.customer, r.vehicle, handoff::addresseeTexts(r)});
    m_values->take(std::move(rows));
    // Only the row index is passed on; the list of changed columns is dropped, and nothing is told
    // while changed is unset.
    m_values->followed = [this](int row, const QList<int>&) {
        if (changed) changed(row);
    };
}

FollowedAddressees::~FollowedAddressees() = default;

int FollowedAddressees::size() const { return m_values->rows(); }

handoff::AddressRecord FollowedAddressees::record(int i) const {
    handoff::AddressRecord r = m_taken[size_t(i)];
    // The follower's values 0 to 4 are postal code, address 1, address 2, 様方 and name; kind,
    // customer and vehicle stay as taken.
    r.postal = m_values->value(i, 0);
    r.address1 = m_values->value(i, 1);
    r.address2 = m_values->value(i, 2);
    r.samakata = m_values->value(i, 3);
    r.name = m_values->value(i, 4);
    return r;
}

// Indexes outside the follower's rows are never left out, so such rows still print in checkedRows.
bool FollowedAddressees::leftOut(int i) const { return i >= 0 && i < size() && m_values->leftOut(i); }

bool FollowedAddressees::mayPrint() {
    // When the follower refuses, false is returned with no message of its own here.
    if (!m_values->mayActOn(QStringLiteral("印刷します"))) return false;
    // With no addressees at all, nothing has been left out and the print goes ahead.
    if (size() == 0) return true;
    for (int i = 0; i < size(); ++i)
        if (!leftOut(i)) return true;
    // Every addressee is left out: nothing to print, and why.
    MsgBox(QStringLiteral("印刷する宛先がありません。\r\n") + m_values->said().join(QStringLiteral("\r\n")), vbExclamation, {},
           m_window);
    return false;
}

void showAddressee(Grid& grid, int row, const handoff::AddressRecord& r, bool hyphenate) {
    // Caption rows and indexes past the end are ignored rather than written.
    if (row < grid.fixedRows() || row >= grid.rows()) return;
    for (const auto& [col, text] : addresseeCells(r, hyphenate)) grid.setTextMatrix(row, col, text);
}

HeldTyping::HeldTyping(QWidget* window, const layout::HeaderBoxes* header, const Grid* list, std::function<QString()> rest,
                       const std::function<bool(const QWidget*)>& leftOut)
    : m_window(window), m_boxes(new ChangeWatch(window)), m_header(header), m_list(list), m_rest(std::move(rest)) {
    // Boxes the layout header shows, and any the caller's leftOut picks, go unwatched; the
    // header's own changes are checked separately in held().
    m_boxes->watchAll(window, [this, leftOut](const QWidget* w) {
        return (m_header && m_header->shows(w)) || (leftOut && leftOut(w));
    });
}

HeldTyping::~HeldTyping() = default;

// One character per data row, "1" ticked and "0" not: three rows with the middle one unticked give
// "101". Without a list the string is empty.
QString HeldTyping::ticks() const {
    QString out;
    if (m_list)
        for (int r = m_list->fixedRows(); r < m_list->rows(); ++r)
            out += m_list->cellChecked(r, kColPrint) == Grid::Checked ? u'1' : u'0';
    return out;
}

void HeldTyping::settle() {
    m_boxes->settle();
    // held() compares the current ticks and rest against these two snapshots.
    m_settledTicks = ticks();
    m_settledRest = m_rest ? m_rest() : QString();
}

// Only the given boxes and the rest are settled; the snapshot of the ticks keeps its earlier
// value.
void HeldTyping::settleStored(const QList<QWidget*>& boxes) {
    for (const QWidget* box : boxes) m_boxes->settle(box);
    m_settledRest = m_rest ? m_rest() : QString();
}

bool HeldTyping::held() const {
    // Any one source is enough: a typed watched box, a header change, ticks differing from the
    // snapshot, or rest text differing.
    return m_boxes->anyTyped() || (m_header && m_header->changed()) || ticks() != m_settledTicks ||
           (m_rest ? m_rest() : QString()) != m_settledRest;
}

bool HeldTyping::mayClose(QCloseEvent* event, const handoff::Addressees& taken) const {
    // What the clerk left being typed in a cell counts as the window's work.
    finishEditsIn(m_window);
    if (mayGiveUpTyping(held(), m_window->windowTitle(), addresseesName(taken), QStringLiteral("印刷していない"),
                        QStringLiteral("閉じます"), m_window))
        return true;
    // Ignoring the event keeps the window open; the caller also gets false.
    event->ignore();
    return false;
}

}  // namespace tavro::mail

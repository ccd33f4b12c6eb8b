/*
 * Lists the vehicles whose inspection expiry falls between the two date boxes, each with its
 * owner's name, address and telephone from the customer master, the car's names and dates, and the
 * costs of the coming inspection, then prints the checked rows as an A4 landscape ledger. readDue
 * builds the rows both for a full search and for rowsStoredNow, which rereads only named cars over
 * the period last searched. The ledger's frame and rules come from one drawing routine that both
 * prints them and feeds the TextPlaces measuring the room each text may fill. Record positions
 * repeat every band of 13.3 mm, eleven records to a page.
 */
#include "mail/frmsyakengaitou.h"

#include "common/bytetext.h"
#include "common/eradate.h"
#include "common/textnum.h"
#include "common/vbvalue.h"
#include "mail/quickprint.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "print/drawmm.h"
#include "print/moduleprnter.h"
#include "print/printer.h"
#include "print/textfit.h"
#include "shell/globals.h"
#include "shell/vbcommonfunctions.h"
#include "platform/clock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

using tavro::Grid;
using tavro::MsgBox;

namespace {

QString trimmed(const QString& s) { return puf_TrimSpace(s, 2); }

// A field of the current row: trimmed, or "" / " " for a Null as the column asks.
QString fieldText(const tavro::Cursor& c, int field, const QString& ifNull) {
    return c.isNull(field) ? ifNull : trimmed(c.text(field));
}

// A Null amount or date reads as 0, so the tests below (a positive amount, a date above 9999999)
// treat it as absent.
qint64 amountOf(const tavro::Cursor& c, int field) {
    const QVariant v = c.value(field);
    return v.isNull() ? 0 : v.toLongLong();
}

// Starts at the class defaults (5250 agency, 1400 stamp), which stand for any row M_諸費 lacks.
struct FeePair {
    qint64 agency = frm車検該当一覧::kDefaultAgencyFee;
    qint64 stamp = frm車検該当一覧::kDefaultStampFee;
};

// The first row's Kin is the agency fee, the second row's the stamp fee; a missing row keeps
// its default.
FeePair readFeePair() {
    FeePair fees;
    tavro::Recordset rs = g_DB->table(QStringLiteral("M_諸費"));
    // At most two rows are read, in the order the recordset yields them. A row whose Kin is Null
    // sets its fee to 0, not to the default. With a single row of Kin 6000 the pair is agency
    // 6000, stamp 1400.
    for (int i = 0; i < 2 && !rs.eof(); ++i, rs.moveNext()) {
        const QVariant kin = rs[QStringLiteral("Kin")];
        (i == 0 ? fees.agency : fees.stamp) = kin.isNull() ? 0 : kin.toLongLong();
    }
    return fees;
}

QString amountText(qint64 v) { return tavro::formatNumber(v, QStringLiteral("##,###,###")); }

}  // namespace

frm車検該当一覧::frm車検該当一覧(QWidget* parent)
    : DueList(parent, QStringLiteral("frm車検該当一覧"), QStringLiteral("車検該当者ﾃﾞｰﾀ一覧"), tavro::RecordKind::Vehicle,
              {kName, kPostal, kAddress, kPhone, kName2, kAddress2}) {
    Command8->setText(QStringLiteral("台帳印刷"));
    Command2 = addButton(QStringLiteral("終了"), true);
    connectButtons();
    m_addressColumns = {kPostal, kAddress, kAddress2, kName2, kName};
    m_plateColumn = kPlate;

    // g_Today is set before it is read, and both boxes start on it, so the first search lists the
    // cars whose inspection expires today.
    pus_SetToday();
    const qint32 today = puf_DayToYMD(g_Today).toInt();
    ImFDay->setValue(today);
    ImTDay->setValue(today);
    // The grid is set up before the search fills it.
    ps_車検GridInit();
    pf_車検Search();
    pus_CenterForm(this);
}

void frm車検該当一覧::closeEvent(QCloseEvent* event) {
    // When the clerk declines to give up the work, the close is ignored and the window stays;
    // otherwise it is unloaded so the next opening reads afresh.
    if (!mayGiveUpWork(QStringLiteral("閉じます"))) {
        event->ignore();
        return;
    }
    event->accept();
    tavro::unload<frm車検該当一覧>();
}

void frm車検該当一覧::Command5_Click() {
    // A new search replaces the rows, so the clerk is asked first; declining keeps the list as it
    // is.
    if (!mayGiveUpWork(QStringLiteral("検索します"))) return;
    ps_車検GridInit();
    pf_車検Search();
}

void frm車検該当一覧::ps_車検GridInit() {
    // Twenty-four captions and widths, one per Col up to kCols. The telephone column (5) has no
    // caption and a width of 10, so it holds its value but barely shows.
    static const QStringList captions = {
        QStringLiteral("印刷"),     QStringLiteral("車検満了日"), QStringLiteral("名前"),       QStringLiteral("郵便番号"),
        QStringLiteral("住所"),     QString(),                    QStringLiteral("車名"),       QStringLiteral("愛称"),
        QStringLiteral("登録番号"), QStringLiteral("初年度"),     QStringLiteral("登録年月日"), QStringLiteral("車検年"),
        QStringLiteral("車検月"),   QStringLiteral("車検日"),     QStringLiteral("自賠責金額"), QStringLiteral("重量税金額"),
        QStringLiteral("印紙代"),   QStringLiteral("代行料"),     QStringLiteral("合計"),       QStringLiteral("誕生日"),
        QStringLiteral("CD"),       QStringLiteral("ふりがな"),   QStringLiteral("名前2"),      QStringLiteral("住所2")};
    static const std::vector<int> widths = {480,  1300, 2400, 1000, 3600, 10,   2500, 2500, 1800, 1000, 1400, 1000,
                                            700,  700,  1000, 1000, 1000, 1000, 1500, 1500, 600,  1500, 1500, 1500};
    // Dates, the postal code, the telephone, the years and the amounts take no input method.
    initGrid(captions, widths, 19, {1, 3, 5, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
}

int frm車検該当一覧::pf_車検Search() {
    // The boxes are read before runSearch, and m_from and m_to are set inside it, so the period
    // kept is the one the grid was filled for. rowsStoredNow later rereads with that same period
    // even if the boxes have since changed.
    const qint32 from = ImFDay->value();
    const qint32 to = ImTDay->value();
    return runSearch(QStringLiteral("車検該当者の検索ができません。"), [&] {
        m_from = from;
        m_to = to;
        return fillGrid(readDue({}, {}));
    });
}

QList<tavro::ListedRows::Row> frm車検該当一覧::rowsStoredNow(const tavro::NamedKeys& named) {
    // The condition on ID comes with its own binds, which follow the two period binds so the
    // placeholders line up in order.
    QVariantList binds;
    const QString only = named.condition(QStringLiteral("ID"), binds);
    return readDue(only, binds);
}

QList<tavro::ListedRows::Row> frm車検該当一覧::readDue(const QString& only, const QVariantList& onlyBinds) {
    // The fees are read once per call, so every row of one reading shows the same stamp and agency
    // fee, and a change to M_諸費 appears only at the next search or reread.
    const FeePair fees = readFeePair();
    const QString stampText = tavro::formatNumber(fees.stamp, QStringLiteral("###,###"));
    const QString agencyText = tavro::formatNumber(fees.agency, QStringLiteral("###,###"));

    // The cars walked once; each owner read with one statement prepared for all of them.
    tavro::Cursor cars = g_DB->cursor(
        QStringLiteral("SELECT * FROM 車両マスター WHERE 車検満了日 >= ? AND 車検満了日 <= ?") + only + QStringLiteral(" ORDER BY rowid"),
        QVariantList{m_from, m_to} + onlyBinds);
    // One prepared statement is rerun per car with its customer code; only its first row by rowid
    // is used.
    tavro::Cursor owner = g_DB->prepare(QStringLiteral("SELECT * FROM 顧客マスター WHERE 顧客コード = ? ORDER BY rowid"));
    auto at = [](const tavro::Cursor& c, const char* name) { return c.fieldIndex(QString::fromUtf8(name)); };
    // Field indexes are looked up once, before the loop, and then used by number for every row.
    const int carId = at(cars, "ID"), carCustomer = at(cars, "顧客コード"), carExpiry = at(cars, "車検満了日"),
              carName = at(cars, "車名"), carGrade = at(cars, "愛称グレード"), carPlate = at(cars, "登録番号"),
              carFirst = at(cars, "初年度登録日"), carRegistered = at(cars, "登録年月日"), carJibai = at(cars, "自賠責"),
              carTax = at(cars, "重量税");
    const int name = at(owner, "顧客名"), postal = at(owner, "郵便番号"), address = at(owner, "住所1"),
              phone = at(owner, "電話番号"), name2 = at(owner, "氏名"), address2 = at(owner, "住所2");
    tavro::mail::EraListDates eraDate;
    QList<tavro::ListedRows::Row> rows;
    while (cars.next()) {
        tavro::ListedRows::Row& row = rows.emplace_back();
        // The row key is the car's ID, or 0 when Null.
        row.key = amountOf(cars, carId);
        QStringList& cell = row.cells;
        // Sized to kCols so every column index can be written; cells not set below stay empty.
        cell.resize(kCols);
        const QVariant code = cars.value(carCustomer);
        // A car with no customer code gets no owner link and empty owner cells. A code with no
        // customer row keeps the link and owner but also leaves those cells empty.
        if (!code.isNull()) {
            row.shows << tavro::RecordRef{tavro::RecordKind::Customer, code.toLongLong()};
            row.owner = code.toLongLong();
            owner.run({code});
            if (owner.next()) {
                cell[kName] = fieldText(owner, name, {});
                cell[kPostal] = fieldText(owner, postal, {});
                cell[kAddress] = fieldText(owner, address, {});
                cell[kPhone] = fieldText(owner, phone, QStringLiteral(" "));
                cell[kName2] = fieldText(owner, name2, QStringLiteral(" "));
                cell[kAddress2] = fieldText(owner, address2, QStringLiteral(" "));
            }
        }
        // The expiry text is split at '/' into the year, month and day columns. A text with fewer
        // parts leaves the missing columns empty, because QStringList::value returns an empty
        // string past the end.
        cell[kExpiry] = eraDate(static_cast<qint32>(amountOf(cars, carExpiry)));
        if (!cell[kExpiry].isEmpty()) {
            const QStringList parts = cell[kExpiry].split(u'/');
            cell[kExpYear] = parts.value(0);
            cell[kExpMonth] = parts.value(1);
            cell[kExpDay] = parts.value(2);
        }
        cell[kCar] = fieldText(cars, carName, QStringLiteral(" "));
        cell[kGrade] = fieldText(cars, carGrade, QStringLiteral(" "));
        cell[kPlate] = fieldText(cars, carPlate, QStringLiteral(" "));
        const qint64 first = amountOf(cars, carFirst);
        // Only numbers above 9999999 (eight digits or more) are shown, so a Null or 0 date leaves
        // the cell empty.
        if (first > 9999999) cell[kFirstReg] = eraDate(static_cast<qint32>(first + 1), false);
        const qint64 reg = amountOf(cars, carRegistered);
        if (reg > 9999999) cell[kRegDate] = eraDate(static_cast<qint32>(reg));
        const qint64 a = amountOf(cars, carJibai);
        const qint64 t = amountOf(cars, carTax);
        // Each amount shows only when positive, yet the total always adds both amounts and the two
        // fees. With no insurance or tax recorded and the default fees, the total is still 5250 +
        // 1400 = 6650.
        if (a > 0) cell[kJibai] = amountText(a);
        if (t > 0) cell[kJyuryou] = amountText(t);
        cell[kStamp] = stampText;
        cell[kAgency] = agencyText;
        cell[kTotal] = amountText(a + t + fees.agency + fees.stamp);
    }
    return rows;
}

// ---- ledger ----

void frm車検該当一覧::ps_LedgerPrint() {
    // Anything but OK ends here, with nothing printed.
    if (MsgBox(QStringLiteral("Ａ４用紙を準備して下さい。\r\nＯＫで印刷を開始します。"),
               tavro::vbOKCancel | tavro::vbInformation, {}, this) != tavro::vbOK)
        return;
    // followTypedRows runs before the print. The period texts are the boxes' text at print time,
    // which may differ from the period searched.
    followTypedRows();
    const QString from = ImFDay->text();
    const QString to = ImTDay->text();
    tavro::PrinterObject& prn = tavro::printer();
    // The paper is set to A4 landscape inside the job, and the lambda returns the ledger's page
    // count.
    tavro::mail::runPrintJob(prn, QStringLiteral("ps_LedgerPrint"), this, [&] {
        pus_SetPaperA4(QStringLiteral("YOKO"));
        return tavro::mail::printInspectionLedger(prn, *FGrid, from, to);
    });
}

namespace tavro::mail {

namespace {

using Col = frm車検該当一覧::Col;

// The frame and rules of a page: drawn, or handed to the texts' places.
void frameAndRules(const std::function<void(double, double, double, double, bool)>& draw) {
    // The outer frame spans 7–259 mm across and 17–178 mm down; the four verticals at 27, 61, 90
    // and 169 run its full height.
    draw(7, 17, 259, 178, true);
    for (const double x : {27.0, 61.0, 90.0, 169.0}) draw(x, 17, x, 178, false);
    draw(7, 29.65, 259, 29.65, false);
    // Lines at y = 23.65 + 6.65k for k = 0..22 alternate. Odd k runs the full width and closes a
    // record's band. Even k runs only from 169 and splits the cost area into upper and lower
    // lines, with the amount dividers at 188, 206, 224 and 242 below it. At k = 22, y = 169.95,
    // and its dividers reach down to the frame at 178 instead of 176.6.
    for (int k = 0; k <= 22; ++k) {
        const double y = 23.65 + 6.65 * k;
        draw(k % 2 ? 7 : 169, y, 259, y, false);
        if (k % 2 == 0) {
            const double y2 = k == 22 ? 178 : y + 6.65;
            for (const double x : {188.0, 206.0, 224.0, 242.0}) draw(x, y, x, y2, false);
        }
    }
}

void frameAndRules(PrintTarget& t) {
    frameAndRules([&t](double x1, double y1, double x2, double y2, bool frame) {
        // The frame and the rules take different arguments for pus_PrnLineBox, chosen by the flag.
        pus_PrnLineBox(t, typMmRect{x1, y1, x2, y2}, frame ? 6 : 3, 0, 0, frame ? 1 : 0);
    });
}

// Every text's cell of a page, for the places: {left, top, height}.
std::vector<std::array<double, 3>> textCells();

// A text's place is its cell: up to the rule, the frame or the next text on its right.
const TextPlaces& places() {
    // Built once, on first use, from the same frameAndRules geometry that prints, on a 297 × 210
    // mm page, so the room measured for a text matches the lines drawn. Each text cell is
    // registered with zero width, leaving its width to be found from what lies to its right.
    static const TextPlaces p = [] {
        TextPlaces places(297, 210);
        frameAndRules([&places](double x1, double y1, double x2, double y2, bool frame) {
            if (frame) places.addBox(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
            else places.addLine(x1, y1, x2, y2);
        });
        for (const auto& [left, top, height] : textCells()) places.addText(QRectF(left, top, 0, height));
        return places;
    }();
    return p;
}

void text(PrintTarget& t, double left, double top, double width, double height, const QString& s, qint16 align = 0) {
    // The room is looked up by left, top and height, which is why textCells lists each position
    // the page prints at.
    const QSizeF room = places().placeOf(QRectF(left, top, 0, height));
    pus_PrnTextIn(t, typMmRect{left, top, width, height}, s, 1, {room.width(), room.height()}, align);
}

// Nine Shift-JIS bytes, right-aligned; an empty value prints as one blank.
QString fitted(const QString& s) {
    if (s.isEmpty()) return QStringLiteral(" ");
    return puf_FitLenBs_var(s, 9, 1).toString();
}

// An amount at the right of its cell, whole; an empty value prints as one blank.
QString amount(const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s; }

// A heading's box in millimetres and its UTF-8 text.
struct Placed {
    double left, top, width, height;
    const char* text;
};

// The headings; the reading heading (first) only where asked.
constexpr Placed kHeadings[] = {
    {29, 21, 30, 3, "ﾌ        ﾘ        ｶﾞ        ﾅ"},
    {9, 22.3, 16, 4, "  NO"},
    {29, 24, 30, 4, "氏　              名"},
    {63, 22.3, 25, 4, "  電　　　話"},
    {92, 18, 30, 4, "郵便番号"},
    {92, 25, 30, 4, "   住　　                                  所"},
    {134, 18, 30, 4, "登録番号"},
    {171, 18, 60, 4, "車名・愛称グレード"},
    {217, 18, 30, 4, "(初年度)"},
    {233, 18, 30, 4, "車検満了日"},
    {171, 25, 30, 4, "重量税"},
    {190, 25, 30, 4, "自賠責"},
    {208, 25, 30, 4, "代行料"},
    {225, 25, 30, 4, "印紙代"},
    {244, 25, 30, 4, "合　計"},
};

void headings(PrintTarget& t, bool reading) {
    // Compares by address to skip the first entry, the reading heading, on pages after the first.
    for (const Placed& h : kHeadings)
        if (reading || &h != &kHeadings[0]) text(t, h.left, h.top, h.width, h.height, QString::fromUtf8(h.text));
}

void pageHead(PrintTarget& t, const QString& created, int page) {
    // Both sit in the top margin above the frame, at the cells textCells lists first.
    text(t, 210, 13, 9, 3, created);
    text(t, 247, 13, 9, 3, QStringLiteral("Page：") + QString::number(page));
}

// The amounts' cells in the lower line, from just inside their left rules.
constexpr double kAmountCells[] = {169.5, 188.5, 206.5, 224.5, 242.5};

// The cells of the record at position i: number, then the upper line's and the lower line's. Every
// record stands in its band as the first one does, a band (13.3 mm) below the one before.
constexpr double kBand = 2 * 6.65;
// Record 1 is shifted 13.4 mm: upper line at 31.4, number at 35.7, lower line at 38.4. Record 11
// is shifted 146.4 mm, so its lower line starts at 171.4 and, 4 mm tall, ends at 175.4, inside the
// frame's 178.
double recordShift(int i) { return 13.4 + kBand * (i - 1); }
double upperLine(int i) { return 18 + recordShift(i); }
double lowerLine(int i) { return 25 + recordShift(i); }
double numberLine(int i) { return 22.3 + recordShift(i); }

std::vector<std::array<double, 3>> textCells() {
    // The first five cells are the date and page texts, the two period texts and the title, at the
    // positions pageHead and printInspectionLedger use.
    std::vector<std::array<double, 3>> cells = {{210, 13, 3}, {247, 13, 3}, {7, 12, 3}, {47, 12, 3}, {92, 7, 8}};
    for (const Placed& h : kHeadings) cells.push_back({h.left, h.top, h.height});
    // Eleven record positions, matching the eleven records printInspectionLedger puts on a page.
    for (int i = 1; i <= 11; ++i) {
        cells.push_back({9, numberLine(i), 4});
        for (const double x : {92.0, 134.0, 233.0}) cells.push_back({x, upperLine(i), 4});
        for (const double x : {171.0, 217.0}) cells.push_back({x, upperLine(i), 3});
        for (const double x : {29.0, 63.0, 92.0}) cells.push_back({x, lowerLine(i), 4});
        for (const double x : kAmountCells) cells.push_back({x, lowerLine(i), 4});
    }
    return cells;
}

void record(PrintTarget& t, const Grid& g, int j, int i) {
    const double upper = upperLine(i);
    const double lower = lowerLine(i);
    auto cell = [&](int c) { return g.textMatrix(j, c); };
    auto trim = [&](int c) { return puf_TrimSpace(g.textMatrix(j, c), 2); };
    // The number printed is the grid row j, not a count of printed records, so unchecked rows
    // leave gaps in the numbering.
    text(t, 9, numberLine(i), 16, 4, QString::number(j));
    text(t, 29, lower, 30, 4, trim(Col::kName));
    text(t, 63, lower, 30, 4, cell(Col::kPhone));
    text(t, 92, upper, 30, 4, trim(Col::kPostal));
    text(t, 92, lower, 30, 4, cell(Col::kAddress));
    text(t, 134, upper, 30, 4, cell(Col::kPlate));
    // The car name and grade are joined by a space and a full-width space in one 3 mm cell.
    text(t, 171, upper, 30, 3, cell(Col::kCar) + QStringLiteral(" 　") + cell(Col::kGrade));
    text(t, 217, upper, 30, 3, u'(' + cell(Col::kFirstReg) + u')');
    text(t, 233, upper, 30, 4, fitted(trim(Col::kExpiry)));
    // Amounts stand whole at the right of their cells: nine bytes from the cell's left would
    // cross the rule, and cutting them would change the amount.
    text(t, kAmountCells[0], lower, 30, 4, amount(trim(Col::kJyuryou)), 1);
    text(t, kAmountCells[1], lower, 30, 4, amount(puf_TrimSpace(cell(Col::kJibai), 2)), 1);
    text(t, kAmountCells[2], lower, 30, 4, amount(puf_TrimSpace(cell(Col::kAgency), 2)), 1);
    text(t, kAmountCells[3], lower, 30, 4, amount(puf_TrimSpace(cell(Col::kStamp), 2)), 1);
    text(t, kAmountCells[4], lower, 30, 4, amount(trim(Col::kTotal)), 1);
}

}  // namespace

int printInspectionLedger(PrinterObject& prn, const Grid& grid, const QString& fromText, const QString& toText) {
    // The creation date is today's, formatted yyyy/MM/dd, and it repeats on every page.
    const QString created = QStringLiteral("作成日：") + tavro::today().toString(QStringLiteral("yyyy/MM/dd"));
    int page = 1;
    pageHead(prn, created, page);
    text(prn, 7, 12, 40, 3, QStringLiteral("自 ") + fromText);
    text(prn, 47, 12, 40, 3, QStringLiteral("至 ") + toText);
    frameAndRules(prn);
    text(prn, 92, 7, 50, 8, QStringLiteral(" 車検該当顧客名簿"));
    headings(prn, true);
    int i = 0;
    // Row 0 is skipped, and only checked rows print. The twelfth checked row starts a new page and
    // becomes position 1 there. So 23 checked rows give pages of 11, 11 and 1 and a return of 3.
    // No checked rows leave one page of headings and a return of 1.
    for (int j = 1; j < grid.rows(); ++j) {
        if (grid.cellChecked(j, Col::kCheck) != Grid::Checked) continue;
        if (++i > 11) {
            prn.NewPage();
            ++page;
            pageHead(prn, created, page);
            frameAndRules(prn);
            headings(prn, false);
            i = 1;
        }
        record(prn, grid, j, i);
    }
    return page;
}

}  // namespace tavro::mail

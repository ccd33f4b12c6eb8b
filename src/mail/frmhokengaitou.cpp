/*
 * Lists the optional-insurance contracts whose period ends between the two days in the boxes, with
 * customer, vehicle and terms, and passes the whole list to the list print editor. The constructor
 * sets up the labels and buttons, fills in a default window from today to a year on, builds the
 * grid and runs the first search. pf_保険Search stores the period in m_from and m_to, and readDue
 * binds those. rowsStoredNow calls readDue again with an extra condition on contract IDs, so a row
 * is re-read under the period the grid shows. Searching again and closing both ask mayGiveUpWork
 * first and stop if it refuses.
 */
#include "mail/frmhokengaitou.h"

#include "common/eradate.h"
#include "common/textnum.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "shell/globals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

using tavro::MsgBox;

namespace {

// The contracts due: the period end compared as text between the two days, current contracts
// only, whose vehicle and customer exist and belong together; the latest end first.
const char* const kDueContracts =
    "SELECT D_任意保険.保険期間T, 顧客マスター.顧客名, 顧客マスター.郵便番号, 顧客マスター.住所1, "
    "顧客マスター.住所2, 顧客マスター.電話番号, 顧客マスター.カナ呼び名, 顧客マスター.氏名, 車両マスター.陸運支局, "
    "車両マスター.数字, 車両マスター.かな, 車両マスター.車両番号, 車両マスター.登録番号, 車両マスター.初年度登録日, "
    "車両マスター.車検満了日, 車両マスター.車名, 車両マスター.愛称グレード, D_任意保険.契約対人, D_任意保険.契約対物, "
    "D_任意保険.契約搭乗者, D_任意保険.車両区分, D_任意保険.保険種類, D_任意保険.保険料, D_任意保険.運転者年齢, "
    "D_任意保険.子供追加特約, D_任意保険.限定運転者, D_任意保険.臨時運転者, D_任意保険.変更, D_任意保険.ID, "
    "D_任意保険.車両ID, D_任意保険.顧客ID "
    "FROM D_任意保険 INNER JOIN (車両マスター INNER JOIN 顧客マスター "
    "ON 車両マスター.顧客コード = 顧客マスター.顧客コード) "
    "ON (D_任意保険.車両ID = 車両マスター.ID) AND (D_任意保険.顧客ID = 顧客マスター.顧客コード) "
    "WHERE D_任意保険.保険期間T >= ? AND D_任意保険.保険期間T <= ? AND D_任意保険.変更 = 0";
// Kept apart from the query so that readDue can put a further condition between the WHERE clause
// and this ordering.
const char* const kDueOrder = " ORDER BY D_任意保険.保険期間T DESC";

// A Null column gives an empty cell, not the text of a null variant.
QString trimmedOrEmpty(const QVariant& v) { return v.isNull() ? QString() : puf_TrimSpace(v.toString(), 2); }

// "無し" for 0, else (a Null included) "有り".
QString cover(const QVariant& v) { return !v.isNull() && v.toInt() == 0 ? QStringLiteral("無し") : QStringLiteral("有り"); }

// A Null reads as 0, so a missing ID becomes key or owner 0.
qint64 longOf(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }

}  // namespace

frm任意保険該当一覧::frm任意保険該当一覧(QWidget* parent)
    : DueList(parent, QStringLiteral("frm任意保険該当一覧"), QStringLiteral("任意保険該当者一覧"), tavro::RecordKind::Contract,
              {kName, kPostal, kAddress, kAddress2, kPhone, kKana, kName2}) {
    m_modalChildren = true;
    Label1[0]->setText(QStringLiteral("抽出期間開始日"));
    Label1[1]->setText(QStringLiteral("抽出期間終了日"));
    for (QLabel* l : Label1) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    Command8->setText(QStringLiteral("表印刷"));
    Command9 = addButton(QStringLiteral("キャンセル"), true);
    Command2 = addButton(QStringLiteral("終了"), true);
    connectButtons();
    m_addressColumns = {kPostal, kAddress, kAddress2, kName2, kName};
    m_plateColumn = kPlate;
    for (QPushButton* b : {cmdSort2, cmdSort1, Command3, Command6, Command4, Command8}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    // A double click on any cell closes the window.
    connect(FGrid, &tavro::Grid::cellDoubleClicked, this, [this](int, int) { close(); });
    // A double click on the caption row closes too.
    connect(FGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int) { close(); });

    pus_SetToday();
    // Both ends are eight-digit yyyymmdd numbers: Y-M-D becomes Y*10000 + M*100 + D. At fixed
    // width, comparing them as text in the query gives the same order as comparing the days.
    const QDate today(g_Today.Year, g_Today.Month, g_Today.Day);
    ImFDay->setValue(puf_DayToYMD(g_Today).toInt());
    // The same day a year on; a 29 February gives the 28th.
    const QDate later = today.addYears(1);
    ImTDay->setValue(later.year() * 10000 + later.month() * 100 + later.day());
    ps_保険GridInit();
    pf_保険Search();
    move(40, 40);
}

void frm任意保険該当一覧::closeEvent(QCloseEvent* event) {
    if (!mayGiveUpWork(QStringLiteral("閉じます"))) {
        event->ignore();
        return;
    }
    event->accept();
    tavro::unload<frm任意保険該当一覧>();
}

void frm任意保険該当一覧::Command5_Click() {
    if (!mayGiveUpWork(QStringLiteral("検索します"))) return;
    ps_保険GridInit();
    pf_保険Search();
}

void frm任意保険該当一覧::ps_保険GridInit() {
    static const QStringList captions = {
        QStringLiteral("印刷"),     QStringLiteral("保険満了日"), QStringLiteral("契約氏名"),   QStringLiteral("郵便番号"),
        QStringLiteral("住所"),     QStringLiteral("住所２"),     QStringLiteral("電話番号"),   QStringLiteral("車名・愛称"),
        QStringLiteral("登録番号"), QStringLiteral("初年度"),     QStringLiteral("車検満了日"), QStringLiteral("対人"),
        QStringLiteral("対物"),     QStringLiteral("搭乗者"),     QStringLiteral("車両区分"),   QStringLiteral("保険種類"),
        QStringLiteral("保険料"),   QStringLiteral("運転者条件"), QStringLiteral("特約条件"),   QStringLiteral("限定運転者"),
        QString(),                  QString(),                    QString()};
    // The last three columns (kana, ID, second name) have width 0, so they are hidden but still
    // filled. The 住所２ column is kept to 10.
    static const std::vector<int> widths = {480,  1300, 2400, 1000, 3600, 10,   2500, 2500, 1800, 1000, 1800, 1000,
                                            700,  700,  1000, 1000, 1000, 1000, 1500, 1500, 0,    0,    0};
    // Dates, the postal code, the telephone and the premium take no input method.
    initGrid(captions, widths, 20, {1, 3, 6, 9, 10, 16});
}

// The boxes are read before runSearch, and the period is stored in the callback before readDue
// binds it. rowsStoredNow then reads against the search shown, even if the boxes are edited after
// it.
int frm任意保険該当一覧::pf_保険Search() {
    const QString from = QString::number(ImFDay->value());
    const QString to = QString::number(ImTDay->value());
    return runSearch(QStringLiteral("任意保険該当者の検索ができません。"), [&] {
        m_from = from;
        m_to = to;
        return fillGrid(readDue({}, {}));
    });
}

QList<tavro::ListedRows::Row> frm任意保険該当一覧::rowsStoredNow(const tavro::NamedKeys& named) {
    QVariantList binds;
    // The condition's binds go after the period's two: in the text the condition follows the WHERE
    // clause and its two ? marks, so the bind order matches the placeholder order.
    const QString only = named.condition(QStringLiteral("D_任意保険.ID"), binds);
    return readDue(only, binds);
}

QList<tavro::ListedRows::Row> frm任意保険該当一覧::readDue(const QString& only, const QVariantList& onlyBinds) {
    tavro::Recordset rs =
        g_DB->query(QString::fromUtf8(kDueContracts) + only + QString::fromUtf8(kDueOrder), QVariantList{m_from, m_to} + onlyBinds);
    tavro::mail::EraListDates eraDate;
    QList<tavro::ListedRows::Row> rows;
    for (; !rs.eof(); rs.moveNext()) {
        auto f = [&](const char* name) { return rs[QString::fromUtf8(name)]; };
        tavro::ListedRows::Row& row = rows.emplace_back();
        // The row key is the contract ID. The vehicle and customer IDs are the records the row
        // shows, and the customer also owns the row.
        row.key = longOf(f("ID"));
        row.shows = {{tavro::RecordKind::Vehicle, longOf(f("車両ID"))}, {tavro::RecordKind::Customer, longOf(f("顧客ID"))}};
        row.owner = longOf(f("顧客ID"));
        QStringList& cell = row.cells;
        cell.resize(kCols);
        const QString end = f("保険期間T").toString();
        // Only a period end of at least eight characters is converted, from its first eight as
        // yyyymmdd. A shorter value leaves the cell empty.
        if (end.size() > 7) cell[kEnd] = eraDate(end.left(8).toInt());
        cell[kName] = trimmedOrEmpty(f("顧客名"));
        cell[kPostal] = trimmedOrEmpty(f("郵便番号"));
        cell[kAddress] = trimmedOrEmpty(f("住所1"));
        cell[kAddress2] = trimmedOrEmpty(f("住所2"));
        cell[kPhone] = trimmedOrEmpty(f("電話番号"));
        // If either the car name or the grade is Null, the car cell stays empty, not half filled.
        if (!f("車名").isNull() && !f("愛称グレード").isNull())
            cell[kCar] = trimmedOrEmpty(f("車名")) + u' ' + trimmedOrEmpty(f("愛称グレード"));
        cell[kPlate] = trimmedOrEmpty(f("登録番号"));
        const qint64 first = longOf(f("初年度登録日"));
        // A value of seven digits or fewer leaves the cell empty, and so does 0 from a Null.
        if (first > 9999999) cell[kFirstReg] = eraDate(static_cast<qint32>(first + 1), false);
        const qint64 expiry = longOf(f("車検満了日"));
        if (expiry > 9999999) cell[kExpiry] = eraDate(static_cast<qint32>(expiry));
        cell[kTaijin] = cover(f("契約対人"));
        cell[kTaibutsu] = cover(f("契約対物"));
        cell[kTojo] = cover(f("契約搭乗者"));
        const QVariant kubun = f("車両区分");
        // Only a stored 0 reads 一般車両. Any other value, a Null included, reads エコカー.
        cell[kKubun] = !kubun.isNull() && kubun.toInt() == 0 ? QStringLiteral("一般車両") : QStringLiteral("エコカー");
        cell[kKind] = trimmedOrEmpty(f("保険種類"));
        cell[kPremium] = trimmedOrEmpty(f("保険料"));
        cell[kAge] = trimmedOrEmpty(f("運転者年齢"));
        cell[kChild] = trimmedOrEmpty(f("子供追加特約"));
        cell[kLimited] = trimmedOrEmpty(f("限定運転者"));
        cell[kKana] = trimmedOrEmpty(f("カナ呼び名"));
        cell[kId] = QString::number(row.key);
        cell[kName2] = trimmedOrEmpty(f("氏名"));
    }
    return rows;
}

void frm任意保険該当一覧::Command8_Click() {
    // With fewer than two grid rows there is nothing to print, and the button does nothing.
    if (FGrid->rows() < 2) return;
    followTypedRows();
    // If writing the list fails, the print editor is not opened.
    if (!tavro::handoff::writeListForPrint(QStringLiteral("任意保険該当者一覧表"), *FGrid)) return;
    openWindow(QStringLiteral("PrintAll"));
}

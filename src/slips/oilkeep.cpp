/*
 * Keeps a customer's oil register: lines of date, vehicle, mileage, oil, unit price, quantity kept
 * and quantity used, nine rows at a time over a list held by ScrollEntryList. Leaving the customer
 * box loads that customer's vehicles into every vehicle box and their stored lines into the list.
 * Each column's callbacks move values between the row boxes and the list entries, and the totals
 * under the rows are recomputed from the entries. 登録 replaces the customer's stored lines with the
 * list's lines, and closing asks before giving up lines typed and not stored.
 */
#include "slips/oilkeep.h"

#include "common/entrywidgets.h"
#include "common/numberedit.h"
#include "common/scrollentrylist.h"
#include "common/vbvalue.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"
#include "shell/vbcommonfunctions.h"
#include "slips/slipstore.h"

#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>

#include <limits>

using tavro::Currency;
using tavro::ScrollEntryList;

namespace {

// An entry: the seven values of a register line, in this order.
enum { kDate, kVehicle, kMileage, kOil, kPrice, kKept, kUsed, kWidth };

const QString kKeepTable = QStringLiteral("キープマスター");
const QString kPriceFormat = QStringLiteral("###,###");
const QString kBalanceFormat = QStringLiteral("#,##0.0");
const QString kQuantityFormat = QStringLiteral("#0.0");
const QString kZeroQuantityFormat = QStringLiteral("##.#");

// The quantities a line keeps, in tenths of the whole numbers of its columns.
constexpr double kMostQuantity = std::numeric_limits<qint32>::max() / 10.0;
constexpr double kLeastQuantity = std::numeric_limits<qint32>::min() / 10.0;

// A quantity as typed, in tenths (halves to even beyond the first decimal).
qint64 tenths(const Currency& quantity) { return Currency{quantity.scaled * 10}.toYenRounded(); }
// Inverse of tenths(): 25 becomes 25 × (Scale / 10) scaled units, which reads as 2.5.
Currency fromTenths(qint64 t) { return Currency{t * (Currency::Scale / 10)}; }

// Missing or null database values read as 0, so an empty column never breaks an entry.
qint64 number(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toLongLong() : 0; }

// A nonzero quantity is shown with one decimal; a zero quantity gets its own format.
void setQuantity(tavro::NumberEdit* box, qint64 t) {
    box->setDisplayFormat(t != 0 ? kQuantityFormat : kZeroQuantityFormat);
    box->setValue(fromTenths(t));
}

}  // namespace

OilKeepDateBox::OilKeepDateBox(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(10);
    tavro::setBoxKind(this, tavro::BoxKind::Date);
}

// Returns 0 for empty text, -1 for text that is not a real date, and otherwise yyyymmdd. A year of
// two digits is taken as 20yy, so "24/3/5" gives 20240305 and "24/2/30" gives -1.
qint32 OilKeepDateBox::dateOf(const QString& text) {
    static const QRegularExpression parts(QStringLiteral("^(\\d{2}|\\d{4})[/ ]?(\\d{1,2})[/ ]?(\\d{1,2})$"));
    const QString t = tavro::normalizeNumberText(text).trimmed();
    if (t.isEmpty()) return 0;
    QRegularExpressionMatch m = parts.match(t);
    if (!m.hasMatch()) {
        // Six digits without separators: yymmdd.
        static const QRegularExpression six(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2})$"));
        m = six.match(t);
        if (!m.hasMatch()) return -1;
    }
    int y = m.captured(1).toInt();
    if (m.captured(1).size() == 2) y += 2000;
    const QDate d(y, m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : -1;
}

// Readable text wins over the kept date, and empty text reads as 0; unreadable text falls back to
// the date last accepted.
qint32 OilKeepDateBox::value() const {
    const qint32 typed = dateOf(text());
    return typed >= 0 ? typed : m_value;
}

// Anything that is not a positive, real calendar date is kept as 0 and shows an empty box;
// 20240305 shows "24/03/05".
void OilKeepDateBox::setValue(qint32 yyyymmdd) {
    const QDate d(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    m_value = yyyymmdd > 0 && d.isValid() ? yyyymmdd : 0;
    setText(m_value > 0 ? d.toString(QStringLiteral("yy/MM/dd")) : QString());
}

void OilKeepDateBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Focus lost only because the window was deactivated or a popup opened does not check the
    // text, so switching windows does not raise the message.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    const QString typed = text().trimmed();
    if (dateOf(typed) >= 0) {
        m_value = dateOf(typed);
        return;
    }
    // Refused aloud; the box shows the date it keeps.
    setValue(m_value);
    tavro::MsgBox(QStringLiteral("「%1」は日付として読めません。").arg(typed), tavro::vbExclamation, {}, this);
}

OilKeep::OilKeep(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OilKeep"));
    setWindowTitle(QStringLiteral("オイルキープ"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("顧客名"), this));
    Kokyaku = new QComboBox(this);
    Kokyaku->setObjectName(QStringLiteral("Kokyaku"));
    Kokyaku->setMinimumContentsLength(20);
    head->addWidget(Kokyaku, 1);
    outer->addLayout(head);

    auto* body = new QHBoxLayout;
    auto* grid = new QGridLayout;
    const QStringList headings = {QStringLiteral("日付"), QStringLiteral("車名"), QStringLiteral("走行距離"),
                                  QStringLiteral("オイル種類"), QStringLiteral("単価"), QStringLiteral("キープ量"),
                                  QStringLiteral("交換量")};
    for (int c = 0; c < headings.size(); ++c) grid->addWidget(new QLabel(headings[c], this), 0, c, Qt::AlignCenter);
    for (int i = 0; i < Rows; ++i) {
        auto name = [i](const char* base) { return QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(i); };
        // Each row's boxes are named with the row number, such as "DenDate_3".
        DenDate[i] = new OilKeepDateBox(this);
        DenDate[i]->setObjectName(name("DenDate"));
        Syamei[i] = new QComboBox(this);
        Syamei[i]->setObjectName(name("Syamei"));
        Soukou[i] = new tavro::NumberEdit(this);
        Soukou[i]->setObjectName(name("Soukou"));
        // The number boxes limit what is typed; a stored number is shown and kept whole.
        tavro::limitBytes(Soukou[i], 9);
        // Mileage is whole and from 0 to the qint32 maximum, so the stored value fits the entry.
        Soukou[i]->setField(QStringLiteral("走行距離"), 0, std::numeric_limits<qint32>::max());
        Oil[i] = new QComboBox(this);
        Oil[i]->setObjectName(name("Oil"));
        Kin[i] = new QLabel(this);
        Kin[i]->setObjectName(name("Kin"));
        Kin[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Kin[i]->setFrameShape(QFrame::Box);
        Keep[i] = new tavro::NumberEdit(this);
        Keep[i]->setObjectName(name("Keep"));
        tavro::limitBytes(Keep[i], 8);
        // Quantities take one decimal within the tenths bounds, and may be negative.
        Keep[i]->setField(QStringLiteral("キープ量"), kLeastQuantity, kMostQuantity, 1);
        Kokan[i] = new tavro::NumberEdit(this);
        Kokan[i]->setObjectName(name("Kokan"));
        tavro::limitBytes(Kokan[i], 8);
        Kokan[i]->setField(QStringLiteral("交換量"), kLeastQuantity, kMostQuantity, 1);
        QWidget* row[] = {DenDate[i], Syamei[i], Soukou[i], Oil[i], Kin[i], Keep[i], Kokan[i]};
        for (int c = 0; c < 7; ++c) grid->addWidget(row[c], i + 1, c);
    }
    grid->setRowStretch(Rows + 1, 1);  // spare height below the rows
    body->addLayout(grid, 1);
    Vs = new QScrollBar(Qt::Vertical, this);
    Vs->setObjectName(QStringLiteral("Vs"));
    body->addWidget(Vs);
    outer->addLayout(body, 1);

    auto* foot = new QHBoxLayout;
    for (int k = 0; k < 3; ++k) {
        Mei[k] = new QLabel(this);
        Mei[k]->setObjectName(QStringLiteral("Mei_%1").arg(k));
        Kei[k] = new QLabel(this);
        Kei[k]->setObjectName(QStringLiteral("Kei_%1").arg(k));
        Kei[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Kei[k]->setFrameShape(QFrame::Box);
        Kei[k]->setMinimumWidth(60);
        foot->addWidget(Mei[k]);
        foot->addWidget(Kei[k]);
    }
    foot->addStretch(1);
    Command2 = new QPushButton(QStringLiteral("登録"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("戻る"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    for (auto* b : {Command2, Command1}) {
        b->setAutoDefault(false);
        foot->addWidget(b);
    }
    outer->addLayout(foot);

    // The blank entry has oil -1, meaning no oil chosen; holdsTyping uses the same blank to ignore
    // lines the list appended.
    m_list = new ScrollEntryList(Rows, ScrollEntryList::Entry{0, 0, 0, -1, 0, 0, 0}, Vs, this);
    using Entry = ScrollEntryList::Entry;
    // Columns are numbered in the order they are added: date 0, vehicle 1, mileage 2, oil 3, kept
    // 4, used 5.
    ScrollEntryList::Column date;
    date.boxes = {DenDate.begin(), DenDate.end()};
    date.clear = [this](int r) { DenDate[r]->setValue(0); };
    date.put = [this](int r, const Entry& e) { DenDate[r]->setValue(static_cast<qint32>(number(e[kDate]))); };
    // Entering an empty date box fills in today's date, so a new line is dated without typing.
    date.entered = [this](int r, int) {
        if (DenDate[r]->value() == 0) {
            const QDate d = tavro::today();
            DenDate[r]->setValue(d.year() * 10000 + d.month() * 100 + d.day());
        }
    };
    date.store = [this](int r, Entry& e) { e[kDate] = DenDate[r]->value(); };
    m_list->addColumn(date);

    ScrollEntryList::Column car;
    car.boxes = {Syamei.begin(), Syamei.end()};
    car.clear = [this](int r) { Syamei[r]->setCurrentIndex(-1); };
    car.put = [this](int r, const Entry&) { Syamei[r]->setCurrentIndex(-1); };
    // With no vehicle picked the entry keeps the vehicle value it had, after a beep; loading a
    // line also leaves the box unpicked.
    car.store = [this](int r, Entry& e) {
        if (Syamei[r]->currentIndex() < 0) {
            tavro::Beep();
            return;
        }
        e[kVehicle] = Syamei[r]->currentData().toLongLong();
    };
    m_list->addColumn(car);

    ScrollEntryList::Column mileage;
    mileage.boxes = {Soukou.begin(), Soukou.end()};
    mileage.clear = [this](int r) { Soukou[r]->setValue(qint64(0)); };
    mileage.put = [this](int r, const Entry& e) { Soukou[r]->setValue(number(e[kMileage])); };
    mileage.store = [this](int r, Entry& e) { e[kMileage] = Soukou[r]->wholeValue(); };
    m_list->addColumn(mileage);

    ScrollEntryList::Column oil;
    oil.boxes = {Oil.begin(), Oil.end()};
    oil.clear = [this](int r) {
        Oil[r]->setCurrentIndex(-1);
        Kin[r]->clear();
    };
    oil.put = [this](int r, const Entry& e) {
        // An oil position outside the oil list (such as -1, or a stored position past the list)
        // shows no oil. The price shown is the entry's stored price, not the current list price.
        const qint64 pos = number(e[kOil]);
        Oil[r]->setCurrentIndex(pos >= 0 && pos < Oil[r]->count() ? static_cast<int>(pos) : -1);
        showPrice(r, number(e[kPrice]));
    };
    oil.store = [this](int r, Entry& e) {
        const int pos = Oil[r]->currentIndex();
        e[kOil] = pos;
        // Storing an oil takes its price from the oil list read at opening, by position, so
        // changing the oil reprices the line; no oil stores and shows 0.
        const qint64 price = pos >= 0 && pos < m_prices.size() ? m_prices[pos] : 0;
        e[kPrice] = price;
        showPrice(r, pos >= 0 ? price : 0);
    };
    m_list->addColumn(oil);

    // The callbacks hold the array by reference; it is a member, so it lives as long as the dialog
    // and the list that calls them.
    auto quantity = [this](std::array<tavro::NumberEdit*, Rows>& boxes, int index) {
        ScrollEntryList::Column q;
        q.boxes = {boxes.begin(), boxes.end()};
        q.clear = [&boxes](int r) { setQuantity(boxes[r], 0); };
        q.put = [&boxes, index](int r, const Entry& e) { setQuantity(boxes[r], number(e[index])); };
        // While the clerk is in the box a zero shows in the one-decimal format, so it can be
        // edited as a number.
        q.entered = [&boxes](int r, int) { boxes[r]->setDisplayFormat(kQuantityFormat); };
        q.store = [&boxes, index](int r, Entry& e) {
            const qint64 t = tenths(boxes[r]->value());
            e[index] = t;
            boxes[r]->setDisplayFormat(t != 0 ? kQuantityFormat : kZeroQuantityFormat);
        };
        return q;
    };
    m_list->addColumn(quantity(Keep, kKept));
    m_list->addColumn(quantity(Kokan, kUsed));
    m_list->setTrailing({Command2, Command1});
    // Totals are recomputed from the entries before the rows are shown and after a quantity column
    // (4 or 5) is stored.
    m_list->beforeShow = [this] { ps_KeepTotal(); };
    m_list->stored = [this](int, int column) {
        if (column >= 4) ps_KeepTotal();
    };

    // Focus leaving the customer box is caught here, since a combo box gives no focus-out signal.
    Kokyaku->installEventFilter(this);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    pus_CenterForm(this);
    readOils();
    ps_KeepClear();
    readCustomers();
}

bool OilKeep::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Kokyaku && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to window deactivation or a popup, such as the combo's own list, does not
        // load a customer.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) Kokyaku_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void OilKeep::showPrice(int row, qint64 price) { Kin[row]->setText(tavro::formatNumber(price, kPriceFormat)); }

void OilKeep::readOils() {
    m_prices.clear();
    QStringList names;
    try {
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        tavro::Recordset rs = g_DB->table(QStringLiteral("オイルマスター"));
        for (; !rs.eof(); rs.moveNext()) {
            names << rs[QStringLiteral("オイル名")].toString();
            m_prices << number(rs[QStringLiteral("単価")]);
        }
    } catch (const tavro::DbError& e) {
        names.clear();
        m_prices.clear();
        tavro::MsgBox(QStringLiteral("ps_OilGet_Err:データ読み込みができません\r\n") + e.description(),
                      tavro::vbExclamation, {}, this);
    }
    for (auto* box : Oil) {
        box->clear();
        box->addItems(names);
        box->setCurrentIndex(-1);
    }
    // The first three oil names label the totals; with more than three oils the third label reads
    // "その他" and its total gathers every oil from the third on.
    for (int k = 0; k < 3; ++k) Mei[k]->setText(k < names.size() ? names[k] : QString());
    if (names.size() > 3) Mei[2]->setText(QStringLiteral("その他"));
}

void OilKeep::readCustomers() {
    Kokyaku->clear();
    try {
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        tavro::Recordset rs = g_DB->table(QStringLiteral("顧客マスター"));
        for (; !rs.eof(); rs.moveNext())
            Kokyaku->addItem(rs[QStringLiteral("顧客名")].toString(), rs[QStringLiteral("顧客コード")].toLongLong());
    } catch (const tavro::DbError& e) {
        tavro::MsgBox(QStringLiteral("ps_KokyakuGet_Err:データ読み込みができません\r\n") + e.description(),
                      tavro::vbExclamation, {}, this);
    }
    // No customer is chosen at opening, so nothing loads until the clerk picks one and leaves the
    // box.
    Kokyaku->setCurrentIndex(-1);
}

void OilKeep::Kokyaku_LostFocus() {
    // No choice in the box reads as customer 0, which loads an empty list.
    const qint32 chosen = Kokyaku->currentIndex() >= 0 ? static_cast<qint32>(Kokyaku->currentData().toLongLong()) : 0;
    if (holdsTyping()) {
        // Leaving the box with the customer and row whose lines are shown keeps the typing; with
        // no typing the same customer is read again from the store.
        if (chosen == m_customer && Kokyaku->currentIndex() == m_shownIndex) return;  // passed through: the lines stay
        if (!mayGiveUpTypingTo(QStringLiteral("%1 のキープを表示します").arg(Kokyaku->currentText().trimmed()))) {
            // The customer whose lines are typed stays chosen.
            Kokyaku->setCurrentIndex(m_shownIndex);
            return;
        }
    }
    // Vehicle boxes are emptied and refilled with only this customer's vehicles, each carrying the
    // number read from the front of its 車両番号 text.
    for (auto* box : Syamei) box->clear();
    QList<ScrollEntryList::Entry> entries;
    m_customer = chosen;
    m_shownIndex = Kokyaku->currentIndex();
    if (m_customer > 0) {
        try {
            if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
            tavro::Recordset cars = g_DB->table(QStringLiteral("車両マスター"), QStringLiteral("顧客コード = ?"), {m_customer});
            for (; !cars.eof(); cars.moveNext()) {
                const QString name = cars[QStringLiteral("車名")].toString();
                const qint64 no = static_cast<qint64>(tavro::valPrefix(cars[QStringLiteral("車両番号")].toString()));
                for (auto* box : Syamei) box->addItem(name, no);
            }
            tavro::Recordset rs = g_DB->query(
                QStringLiteral("SELECT * FROM キープマスター WHERE 顧客コード = ? ORDER BY 日付, rowid"), {m_customer});
            for (; !rs.eof(); rs.moveNext()) {
                ScrollEntryList::Entry e;
                for (const char* column : {"日付", "車輌コード", "走行距離", "オイル種類", "単価", "キープ料", "交換料"})
                    e << number(rs[QString::fromUtf8(column)]);
                entries << e;
            }
        } catch (const tavro::DbError& e) {
            // A failed read shows no lines for the chosen customer rather than part of them.
            entries.clear();
            tavro::MsgBox(QStringLiteral("ps_KeepGet_Err:データ読み込みができません\r\n") + e.description(),
                          tavro::vbExclamation, {}, this);
        }
    }
    for (auto* box : Syamei) box->setCurrentIndex(-1);
    m_list->load(entries);
    // The lines as loaded, compared against the list to tell whether anything was typed since.
    m_shownEntries = m_list->entries();
}

bool OilKeep::holdsTyping() {
    // Committing first stores what is in the box being edited into its entry, so typing not yet
    // left counts.
    m_list->commit();  // a box left for another window holds typing too
    // A blank line the list appended as the clerk passed by holds nothing typed.
    const ScrollEntryList::Entry blank{0, 0, 0, -1, 0, 0, 0};
    auto typed = [&blank](QList<ScrollEntryList::Entry> entries) {
        entries.removeAll(blank);
        return entries;
    };
    // Blank lines are dropped from both sides: shown [A] against the list [A, blank] is no typing,
    // but a changed quantity in A is.
    return typed(m_list->entries()) != typed(m_shownEntries);
}

bool OilKeep::mayGiveUpTypingTo(const QString& doing) {
    // The question names the customer whose lines would be lost; with none chosen it names no one.
    const QString owner = m_customer > 0 ? tavro::slips::slipOwnerText(m_customer) : QString();
    return tavro::mayGiveUpTyping(holdsTyping(), QStringLiteral("オイルキープ"), owner, QStringLiteral("登録していない"), doing,
                                  this);
}

void OilKeep::reject() {
    // Closes only when the clerk lets the typing go; on No the window stays open with its lines.
    if (mayGiveUpTypingTo(QStringLiteral("閉じます"))) QDialog::reject();
}

void OilKeep::ps_KeepShow() { m_list->showRows(); }

void OilKeep::ps_KeepClear() {
    m_list->clearRows();
    for (auto* label : Kei) label->clear();
}

void OilKeep::ps_KeepTotal() {
    qint64 sums[3] = {0, 0, 0};
    for (const auto& e : m_list->entries()) {
        const qint64 pos = number(e[kOil]);
        if (pos < 0) continue;
        // Each line adds kept minus used, in tenths, to its oil's total: oils at positions 0 and 1
        // have their own, every later one adds to the third. An oil at position 4 kept 3.0 and
        // used 1.5 adds 15, shown as "1.5"; lines with no oil are skipped.
        sums[pos < 3 ? pos : 2] += number(e[kKept]) - number(e[kUsed]);
    }
    for (int k = 0; k < 3; ++k)
        Kei[k]->setText(sums[k] != 0 ? tavro::formatNumber(fromTenths(sums[k]), kBalanceFormat) : QString());
}

void OilKeep::Command2_Click() {
    // The box being edited is committed so its value is stored with the rest.
    m_list->commit();
    if (m_customer <= 0) {
        tavro::MsgBox(QStringLiteral("顧客が選択されていません！"), tavro::vbInformation, {}, this);
        return;
    }
    try {
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        g_DB->transaction([&] {
            // The customer's stored lines are deleted and rewritten from the list inside one
            // transaction call, so the stored lines follow list order.
            g_DB->execute(QStringLiteral("DELETE FROM キープマスター WHERE 顧客コード = ?"), {m_customer});
            // Opened with the condition "0", the table yields no rows and serves only to add new
            // ones.
            tavro::Recordset rs = g_DB->table(kKeepTable, QStringLiteral("0"));
            for (const auto& e : m_list->entries()) {
                const qint64 kept = number(e[kKept]), used = number(e[kUsed]);
                // A line with neither kept nor used quantity is not stored, so blank and
                // half-typed lines drop out.
                if (kept == 0 && used == 0) continue;
                const qint64 vehicle = number(e[kVehicle]);
                const qint64 oil = number(e[kOil]);
                rs.addNew();
                rs.setValue(QStringLiteral("顧客コード"), m_customer);
                rs.setValue(QStringLiteral("日付"), number(e[kDate]));
                // No vehicle (0) is stored as -1, and no oil likewise as -1.
                rs.setValue(QStringLiteral("車輌コード"), vehicle != 0 ? vehicle : -1);
                rs.setValue(QStringLiteral("走行距離"), number(e[kMileage]));
                rs.setValue(QStringLiteral("オイル種類"), oil >= 0 ? oil : -1);
                rs.setValue(QStringLiteral("単価"), number(e[kPrice]));
                rs.setValue(QStringLiteral("キープ料"), kept);
                rs.setValue(QStringLiteral("交換料"), used);
                rs.update();
            }
            rs.close();
        });
    } catch (const tavro::DbError& e) {
        tavro::MsgBox(QStringLiteral("ps_KeepSave_Err:データ登録ができません\r\n") + e.description(),
                      tavro::vbExclamation, {}, this);
        // On a failed store the lines stay on screen as typed, still counting as typing.
        return;
    }
    ps_KeepClear();
    // The stored lines become the lines as loaded, so holdsTyping finds nothing typed and leaving
    // the box or closing asks nothing.
    m_shownEntries = m_list->entries();  // stored
    Kokyaku->setFocus(Qt::OtherFocusReason);
}

void OilKeep::Command1_Click() {
    reject();
    // The window is unloaded only when reject() really closed it; on No it stays shown and loaded.
    if (!isVisible()) tavro::unload<OilKeep>();
}

#include "slips/nyukin.h"

#include "common/entrywidgets.h"
#include "common/fieldrange.h"
#include "common/vbvalue.h"
#include "customers/handedcustomer.h"
#include "customers/kokyaku.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/msgbox.h"
#include "platform/typedboxes.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/vbcommonfunctions.h"
#include "slips/ledger.h"
#include "slips/slipstore.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

using tavro::ScrollEntryList;

namespace {

// An entry: date yyyymmdd (0 none), method code (-1 none), amount.
enum { kDate, kMethod, kAmount };

// An amount kept as typed because it is not one number ("5e2", "1000円"); it is never counted.
bool isTyped(const QVariant& v) { return v.typeId() == QMetaType::QString; }

qint64 number(const QVariant& v) { return v.isValid() && !v.isNull() && !isTyped(v) ? v.toLongLong() : 0; }

// What an entry lacks to be stored: the captions of its missing values.
QStringList missing(const ScrollEntryList::Entry& e) {
    QStringList out;
    if (number(e[kDate]) <= 0) out << QStringLiteral("日付");
    const qint64 m = number(e[kMethod]);
    if (m < 0 || m >= tavro::slips::paymentMethods().size()) out << QStringLiteral("支払方法");
    if (number(e[kAmount]) <= 0) out << QStringLiteral("入金額");
    return out;
}

// The entries something was typed into: a row only passed through adds a blank one.
QList<ScrollEntryList::Entry> typedEntries(const QList<ScrollEntryList::Entry>& entries) {
    QList<ScrollEntryList::Entry> out;
    for (const auto& e : entries)
        if (number(e[kDate]) != 0 || number(e[kMethod]) >= 0 || number(e[kAmount]) != 0 || isTyped(e[kAmount])) out << e;
    return out;
}

}  // namespace

Nyukin::Nyukin() {
    setObjectName(QStringLiteral("Nyukin"));
    setWindowTitle(QStringLiteral("入金処理"));

    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("顧客名"), this));
    kokyaku = new QComboBox(this);
    kokyaku->setObjectName(QStringLiteral("kokyaku"));
    kokyaku->setEditable(true);
    kokyaku->setInsertPolicy(QComboBox::NoInsert);
    kokyaku->setCompleter(nullptr);  // a typed name is taken as typed
    kokyaku->setMinimumContentsLength(20);
    head->addWidget(kokyaku, 1);
    head->addSpacing(20);
    head->addWidget(new QLabel(QStringLiteral("請求残額"), this));
    Zankin = new QLabel(this);
    Zankin->setObjectName(QStringLiteral("Zankin"));
    Zankin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Zankin->setMinimumWidth(150);
    Zankin->setFrameShape(QFrame::Panel);
    Zankin->setFrameShadow(QFrame::Sunken);
    Zankin->setStyleSheet(QStringLiteral("QLabel { color: blue; font-weight: bold; }"));
    tavro::widenToText(Zankin, tavro::widestAmountText());
    head->addWidget(Zankin);
    outer->addLayout(head);

    auto* body = new QHBoxLayout;
    auto* grid = new QGridLayout;
    const QStringList headings = {QStringLiteral("日付"), QStringLiteral("支払方法"), QStringLiteral("入金額")};
    for (int c = 0; c < headings.size(); ++c) grid->addWidget(new QLabel(headings[c], this), 0, c, Qt::AlignCenter);
    for (int i = 0; i < Rows; ++i) {
        Ddate[i] = new tavro::EraDateBox(this);
        Ddate[i]->setDisplayFormat(QStringLiteral("ggg ee年mm月dd日"));
        Ddate[i]->setObjectName(QStringLiteral("Ddate_%1").arg(i));
        Kubun[i] = new QComboBox(this);
        Kubun[i]->setObjectName(QStringLiteral("Kubun_%1").arg(i));
        Kubun[i]->addItems(tavro::slips::paymentMethods());
        Kubun[i]->setCurrentIndex(-1);
        Kin[i] = new tavro::AmountBox(this);
        Kin[i]->setObjectName(QStringLiteral("Kin_%1").arg(i));
        // What is typed stops at 999,999,999, and a digit beyond is refused aloud; a stored amount
        // is shown whole.
        tavro::limitBytes(Kin[i], 11, QStringLiteral("入金額は 9 桁（999,999,999）までです。"));
        grid->addWidget(Ddate[i], i + 1, 0);
        grid->addWidget(Kubun[i], i + 1, 1);
        grid->addWidget(Kin[i], i + 1, 2);
    }
    body->addLayout(grid, 1);
    Vs = new QScrollBar(Qt::Vertical, this);
    Vs->setObjectName(QStringLiteral("Vs"));
    body->addWidget(Vs);
    outer->addLayout(body, 1);

    // The hint names today's era and its letter key: a date typed as it says falls in this era.
    const QDate now = tavro::today();
    const qint32 today = now.year() * 10000 + now.month() * 100 + now.day();
    QString era = tavro::EraDateBox::display(today, QStringLiteral("ggg")), key = tavro::EraDateBox::display(today, QStringLiteral("g"));
    if (key.size() != 1 || !key.at(0).isLetter()) {  // no era table to read: the era of today's calendar
        era = QStringLiteral("令和");
        key = QStringLiteral("R");
    }
    Label1 = new QLabel(QStringLiteral("*日付の入力は%1（%2キー）を押して年（数字）を入力します").arg(era, key), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    outer->addWidget(Label1);
    lblMess = new QLabel(QStringLiteral("削除内容をデータに反映させるには「登録」ボタンを押して下さい"), this);
    lblMess->setObjectName(QStringLiteral("lblMess"));
    lblMess->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    // Its line is kept while it is hidden: shown after a 削除, it moves no button from under the
    // pointer.
    QSizePolicy kept = lblMess->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    lblMess->setSizePolicy(kept);
    lblMess->hide();
    outer->addWidget(lblMess);
    lblGone = new QLabel(this);
    outer->addWidget(lblGone);

    auto* foot = new QHBoxLayout;
    foot->addStretch();
    Command3 = new QPushButton(QStringLiteral("削除"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2 = new QPushButton(QStringLiteral("登録"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("戻る"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    for (auto* b : {Command3, Command2, Command1}) {
        b->setAutoDefault(false);
        foot->addWidget(b);
    }
    outer->addLayout(foot);
    m_chosen = std::make_unique<tavro::customers::HandedCustomer>(this, lblGone, QList<QWidget*>{Command2},
                                                                  QStringLiteral("この顧客の入金は登録できません。"));
    m_chosen->markedGone = [this] { showBalance(); };

    using Entry = ScrollEntryList::Entry;
    m_list = new ScrollEntryList(Rows, Entry{0, -1, 0}, Vs, this);
    ScrollEntryList::Column date;
    date.boxes = {Ddate.begin(), Ddate.end()};
    date.clear = [this](int r) { Ddate[r]->setValue(0); };
    date.put = [this](int r, const Entry& e) { Ddate[r]->setValue(static_cast<qint32>(number(e[kDate]))); };
    date.store = [this](int r, Entry& e) { e[kDate] = Ddate[r]->typedValue(); };
    m_list->addColumn(date);

    ScrollEntryList::Column method;
    method.boxes = {Kubun.begin(), Kubun.end()};
    method.clear = [this](int r) { Kubun[r]->setCurrentIndex(-1); };
    method.put = [this](int r, const Entry& e) {
        const qint64 m = number(e[kMethod]);
        Kubun[r]->setCurrentIndex(m >= 0 && m < Kubun[r]->count() ? static_cast<int>(m) : -1);
    };
    method.store = [this](int r, Entry& e) { e[kMethod] = Kubun[r]->currentIndex(); };
    m_list->addColumn(method);

    ScrollEntryList::Column amount;
    amount.boxes = {Kin.begin(), Kin.end()};
    amount.clear = [this](int r) { Kin[r]->setValue(0); };
    amount.put = [this](int r, const Entry& e) {
        if (isTyped(e[kAmount])) Kin[r]->setText(e[kAmount].toString());
        else Kin[r]->setValue(number(e[kAmount]));
    };
    // A text that is not one whole amount (not a number, a fraction of a yen) is kept as typed,
    // for the save to refuse.
    amount.store = [this](int r, Entry& e) {
        const tavro::TypedNumber typed = Kin[r]->typed();
        const bool whole = typed.whole && typed.value == std::floor(typed.value);
        e[kAmount] = whole ? QVariant(Kin[r]->value()) : QVariant(Kin[r]->text());
    };
    m_list->addColumn(amount);
    m_list->setTrailing({Command3, Command2, Command1});
    m_list->beforeShow = [this] { showBalance(); };
    m_list->stored = [this](int row, int) {
        m_lastRow = row;
        showBalance();
    };

    kokyaku->installEventFilter(this);
    connect(kokyaku, &QComboBox::activated, this, [this](int i) { kokyaku_Click(i); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    pus_CenterForm(this);
    readCustomers();
    tavro::listenToChanges(this, [this](const tavro::RecordChanges& changes) { followStored(changes); });
    // A customer handed that another window deleted is not opened.
    if (g_KokyakuActive == 1 && tavro::customers::saysDeleted(g_KokyakuCode, this)) {
        clearAll();
    } else if (g_KokyakuActive == 1) {
        const int i = kokyaku->findData(g_KokyakuCode);
        if (i >= 0) kokyaku->setCurrentIndex(i);
        kokyaku->setEditText(g_Kokyaku.顧客名);
        m_customer = g_KokyakuCode;
        // The handed customer stays chosen while the box shows its name as handed, also a name
        // stored with blanks around it or none at all, which no list entry shows as handed.
        m_handedName = kokyaku->currentText();
        m_shownName = kokyaku->currentText();
        load();
    } else {
        clearAll();
    }
}

Nyukin::~Nyukin() = default;

bool Nyukin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == kokyaku && event->type() == QEvent::KeyPress) {
        // Enter and Down go on to the first date box, as from every other box of the window.
        const auto* k = static_cast<QKeyEvent*>(event);
        const bool plain = !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        if (plain && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down)) {
            Ddate[0]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    if (watched == kokyaku && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) kokyaku_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void Nyukin::readCustomers() {
    kokyaku->clear();
    try {
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        tavro::Cursor c = g_DB->cursor(QStringLiteral("SELECT 顧客名, 顧客コード FROM 顧客マスター ORDER BY 顧客コード"));
        while (c.next()) kokyaku->addItem(c.text(0), c.value(1).toLongLong());
    } catch (const tavro::DbError& e) {
        tavro::MsgBox(QStringLiteral("顧客を読み込めませんでした。\r\n") + e.description(), tavro::vbExclamation, {}, this);
    }
    kokyaku->setCurrentIndex(-1);
    kokyaku->setEditText({});
}

int Nyukin::customerRow(qint64 code, int from) const {
    // The list is in code order: the first entry whose code is not below this one, looked for
    // by steps that double from `from` (codes taken in order stand near one another), then by
    // halving what is left.
    const int n = kokyaku->count();
    int lo = from, hi = from;
    for (int step = 1; hi < n && kokyaku->itemData(hi).toLongLong() < code; step *= 2) {
        lo = hi + 1;
        hi = std::min(n, from + step);
    }
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (kokyaku->itemData(mid).toLongLong() < code) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

void Nyukin::followStored(const tavro::RecordChanges& changes) {
    if (const QList<qint64> customers = changes.keys(tavro::RecordKind::Customer); !customers.isEmpty()) followCustomers(customers);
    // The balance of the customer chosen: its opening balance and invoiced slips as stored now
    // (none once the customer is deleted); the payments typed stay as typed.
    if (m_customer > 0 &&
        (changes.names(tavro::RecordKind::Customer, m_customer) || changes.touchesCustomer(tavro::RecordKind::Slip, m_customer)))
        rereadBilled();
}

void Nyukin::followCustomers(const QList<qint64>& codes) {
    // Only the customers named are read, in one statement (or, when they are most of the list,
    // the list whole): each offered under its stored name, in code order, or no longer offered
    // once deleted. The box keeps what it shows, unless it shows the chosen customer's name as it
    // was: that follows a rename.
    const tavro::NamedKeys reading(codes, kokyaku->count());
    QList<std::pair<qint64, QString>> stored;  // code → name, in code order
    try {
        if (!g_DB) return;
        QVariantList binds;
        tavro::Cursor c = g_DB->cursor(QStringLiteral("SELECT 顧客コード, COALESCE(顧客名, '') FROM 顧客マスター WHERE TRUE") +
                                           reading.condition(QStringLiteral("顧客コード"), binds) + QStringLiteral(" ORDER BY 顧客コード"),
                                       binds);
        while (c.next()) stored.push_back({c.value(0).toLongLong(), c.text(1)});
    } catch (const tavro::DbError&) {
        return;  // read again at their next change
    }
    const QString shown = kokyaku->currentText();
    const bool followsName = m_customer > 0 && shown == m_shownName;
    QString renamed;
    {
        const QSignalBlocker quiet(kokyaku);
        // The customers to offer anew wait to go in together where they stand in the list: a
        // thousand customers added go in as one step, not one by one.
        auto* items = qobject_cast<QStandardItemModel*>(kokyaku->model());
        QList<QStandardItem*> waiting;
        int waitingAt = 0;
        auto insertWaiting = [&] {
            const int count = static_cast<int>(waiting.size());
            if (count > 0) items->invisibleRootItem()->insertRows(waitingAt, std::exchange(waiting, {}));
            return count;
        };
        int row = 0;  // the list walked once, in code order
        auto take = [&](qint64 code, const QString* name) {  // name: none when not stored
            row = customerRow(code, row);
            const bool listed = row < kokyaku->count() && kokyaku->itemData(row).toLongLong() == code;
            if (!name || listed || row != waitingAt) row += insertWaiting();
            if (!name) {
                if (listed) kokyaku->removeItem(row);
                return;
            }
            if (code == m_customer) renamed = *name;
            if (listed) {
                if (kokyaku->itemText(row) != *name) kokyaku->setItemText(row, *name);
                ++row;
                return;
            }
            if (waiting.isEmpty()) waitingAt = row;
            auto* item = new QStandardItem(*name);
            item->setData(code, Qt::UserRole);
            waiting << item;
        };
        if (reading.whole()) {
            // The list and the customers stored walked together, both in code order.
            auto codeAt = [this](int r) { return kokyaku->itemData(r).toLongLong(); };
            for (const auto& [code, name] : stored) {
                while (row < kokyaku->count() && codeAt(row) < code) take(codeAt(row), nullptr);
                take(code, &name);
            }
            while (row < kokyaku->count()) take(codeAt(row), nullptr);
        } else {
            QList<qint64> sorted = codes;
            std::sort(sorted.begin(), sorted.end());
            qsizetype next = 0;
            for (const qint64 code : sorted) {
                while (next < stored.size() && stored[next].first < code) ++next;
                take(code, next < stored.size() && stored[next].first == code ? &stored[next].second : nullptr);
            }
        }
        insertWaiting();
        // The entry chosen stays chosen (none once deleted), and the box shows what it showed.
        int chosen = m_customer > 0 ? customerRow(m_customer) : -1;
        if (chosen >= kokyaku->count() || (chosen >= 0 && kokyaku->itemData(chosen).toLongLong() != m_customer)) chosen = -1;
        if (kokyaku->currentIndex() != chosen) kokyaku->setCurrentIndex(chosen);
        if (kokyaku->currentText() != shown) kokyaku->setEditText(shown);
    }
    if (followsName && !renamed.isNull() && renamed != shown) {
        const QSignalBlocker quiet(kokyaku);
        kokyaku->setEditText(renamed);
        if (m_handedName && *m_handedName == m_shownName) m_handedName = renamed;
        m_shownName = renamed;
    }
}

void Nyukin::rereadBilled() {
    if (m_chosen->gone()) return;
    try {
        if (g_DB) m_billed = tavro::slips::billedTotal(*g_DB, m_customer);
    } catch (const tavro::DbError&) {
        return;  // read again at the next change
    }
    showBalance();
}

void Nyukin::kokyaku_LostFocus() {
    // The customer is the list entry the box names: the one picked when its name is still
    // there, else the first entry of that name. A box naming none chooses no customer. A box
    // still showing the name it was handed with keeps the handed customer and its entries.
    const QString text = kokyaku->currentText();
    if (m_customer > 0 && m_handedName && text == *m_handedName) return;
    int i = kokyaku->currentIndex();
    if (i < 0 || kokyaku->itemText(i) != text) i = text.isEmpty() ? -1 : kokyaku->findText(text, Qt::MatchExactly);
    if (chooseCustomer(i >= 0 ? static_cast<qint32>(kokyaku->itemData(i).toLongLong()) : 0)) m_handedName.reset();
}

void Nyukin::kokyaku_Click(int index) {
    // The customer picked is the user's choice.
    if (chooseCustomer(index >= 0 ? static_cast<qint32>(kokyaku->itemData(index).toLongLong()) : 0)) m_handedName.reset();
    Ddate[0]->setFocus(Qt::OtherFocusReason);
}

bool Nyukin::chooseCustomer(qint32 chosen) {
    // Passing through the box (or naming the customer chosen again) is no change: the payments
    // typed since the loading stay.
    if (chosen == m_customer && chosen > 0) return true;
    if (m_customer > 0) {
        const QString doing = chosen > 0 ? QStringLiteral("%1 の入金を表示します").arg(tavro::slips::slipOwnerText(chosen))
                                         : QStringLiteral("顧客の選択を外します");
        if (!mayGiveUpTypingTo(doing)) {
            kokyaku->setCurrentIndex(kokyaku->findData(m_customer));
            kokyaku->setEditText(m_shownName);
            return false;
        }
    }
    QList<ScrollEntryList::Entry> kept;
    if (m_customer <= 0) {
        m_list->commit();
        kept = typedEntries(m_list->entries());
    }
    m_customer = chosen;
    m_shownName = kokyaku->currentText();
    load(kept);
    return true;
}

bool Nyukin::holdsTyping() {
    m_list->commit();  // a box left for another window holds typing too
    return typedEntries(m_list->entries()) != typedEntries(m_loadedEntries);
}

bool Nyukin::mayGiveUpTypingTo(const QString& doing) {
    if (!holdsTyping()) return true;
    const QString owner = m_customer > 0 ? tavro::slips::slipOwnerText(m_customer) : QString();
    return tavro::giveUpTypingTo(QStringLiteral("入金"), owner, QStringLiteral("登録していない"), doing, this);
}

void Nyukin::load(const QList<ScrollEntryList::Entry>& kept) {
    QList<ScrollEntryList::Entry> entries;
    m_billed = 0;
    if (m_customer > 0) {
        try {
            if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
            m_billed = tavro::slips::billedTotal(*g_DB, m_customer);
            tavro::Cursor c = g_DB->cursor(
                QStringLiteral("SELECT 日付, 支払方法, 入金額 FROM 入金マスター WHERE 顧客コード = ? ORDER BY rowid"), {m_customer});
            while (c.next()) entries << ScrollEntryList::Entry{number(c.value(0)), number(c.value(1)), number(c.value(2))};
        } catch (const tavro::DbError& e) {
            entries.clear();
            m_billed = 0;
            m_customer = 0;
            tavro::MsgBox(QStringLiteral("入金データを読み込めませんでした。\r\n") + e.description(), tavro::vbExclamation, {},
                          this);
        }
    }
    m_lastRow = -1;
    m_chosen->take(m_customer);
    m_list->load(entries);
    m_loadedEntries = m_list->entries();
    if (!kept.isEmpty()) m_list->load(m_loadedEntries + kept);
    else tavro::settleTypingIn(this);  // the customer's payments as stored: nothing typed
    if (m_customer <= 0) Zankin->clear();
}

void Nyukin::clearAll() {
    m_customer = 0;
    m_chosen->take(0);
    m_billed = 0;
    m_lastRow = -1;
    m_list->load({});
    m_loadedEntries.clear();
    Zankin->clear();
    tavro::settleTypingIn(this);
}

void Nyukin::showBalance() {
    // A customer deleted has no balance: the notice says why.
    if (m_customer <= 0 || m_chosen->gone()) {
        Zankin->clear();
        return;
    }
    qint64 balance = m_billed;
    for (const auto& e : m_list->entries()) balance -= number(e[kAmount]);
    Zankin->setText(tavro::formatNumber(balance, QStringLiteral("##,###,###")));
}

void Nyukin::Command3_Click() {
    m_list->commit();
    // The payment of the row last left, named as its row shows it; none once it was deleted or
    // the list was read again.
    const int k = m_list->top() + m_lastRow;
    tavro::ShownRecord shown;
    if (m_lastRow >= 0 && k < m_list->count()) {
        const QString row = tavro::recordName({Ddate[m_lastRow]->text(), Kubun[m_lastRow]->currentText(), Kin[m_lastRow]->text()});
        shown = tavro::ShownRecord::named(row.isEmpty() ? QStringLiteral("%1件目（未入力）").arg(k + 1) : row);
    }
    tavro::RecordQuestion question;
    question.question = QStringLiteral("この行を削除しますか？");
    question.title = QStringLiteral("行削除確認");
    question.nothingShown = QStringLiteral("削除する行が選択されていません。\r\n削除する入金の行をクリックして、再度実行して下さい。");
    if (!tavro::mayActOnShown(shown, question, this)) {
        if (!shown.name.isEmpty()) Ddate[0]->setFocus(Qt::OtherFocusReason);  // answered No
        return;
    }
    m_list->remove(k);
    m_lastRow = -1;
    lblMess->show();
}

void Nyukin::Command2_Click() {
    m_list->commit();
    if (m_customer <= 0) {
        tavro::MsgBox(QStringLiteral("顧客が選択されていません！"), tavro::vbInformation, {}, this);
        return;
    }
    // Payments are never stored under a customer another window deleted.
    // (A customer that cannot be read says nothing here: the store reports what it cannot write.)
    if (tavro::saysGone(
            tavro::RecordKind::Customer, m_customer,
            [this] { return !g_DB || tavro::customers::storedCustomer(*g_DB, m_customer).has_value(); },
            QStringLiteral("入金は登録できません。"), this))
        return;
    // Every entry is stored whole or the save stops before anything is written; entries with
    // nothing typed in them drop. An amount is one number its column holds, and no minus: a
    // payment of 0 is one not typed yet.
    QList<ScrollEntryList::Entry> store;
    const QList<ScrollEntryList::Entry>& entries = m_list->entries();
    tavro::FieldNumbers amounts;
    const tavro::FieldRange paid = tavro::FieldRange::counting<qint32>();
    for (int k = 0; k < entries.size(); ++k) {
        const QVariant& a = entries[k][kAmount];
        qint32 amount = 0;
        const QString caption = QStringLiteral("%1件目の入金額").arg(k + 1);
        if (isTyped(a)) amounts.take(amount, tavro::typedGroupedNumber(a.toString()), paid, caption);
        else amounts.take(amount, double(number(a)), paid, caption);
    }
    if (!tavro::numbersFitOrSay(amounts.refused(), this)) return;
    for (int k = 0; k < entries.size(); ++k) {
        const QStringList lacks = missing(entries[k]);
        if (lacks.isEmpty()) {
            store << entries[k];
        } else if (lacks.size() < 3) {
            tavro::MsgBox(QStringLiteral("%1件目の入金に%2が入力されていません。\r\n入力するか、行を削除してから登録して下さい。")
                              .arg(k + 1)
                              .arg(lacks.join(QStringLiteral("・"))),
                          tavro::vbExclamation, {}, this);
            return;
        }
    }
    try {
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        g_DB->transaction([&] {
            g_DB->execute(QStringLiteral("DELETE FROM 入金マスター WHERE 顧客コード = ?"), {m_customer});
            for (const auto& e : store)
                g_DB->execute(QStringLiteral("INSERT INTO 入金マスター (顧客コード, 日付, 支払方法, 入金額) VALUES (?, ?, ?, ?)"),
                              {m_customer, number(e[kDate]), number(e[kMethod]), number(e[kAmount])});
        });
    } catch (const tavro::DbError& e) {
        tavro::MsgBox(QStringLiteral("入金データを登録できませんでした。\r\n") + e.description(), tavro::vbExclamation, {}, this);
        return;
    }
    // What was stored, said: the customer's payments as they now stand.
    qint64 total = 0;
    for (const auto& e : store) total += number(e[kAmount]);
    const QString owner = tavro::slips::slipOwnerText(m_customer);
    tavro::MsgBox(store.isEmpty() ? QStringLiteral("%1 の入金はなしとして登録しました。").arg(owner)
                                  : QStringLiteral("%1 の入金 %2件（合計 %3円）を登録しました。")
                                        .arg(owner)
                                        .arg(store.size())
                                        .arg(tavro::formatNumber(total, QStringLiteral("###,###,##0"))),
                  tavro::vbInformation, {}, this);
    kokyaku->setCurrentIndex(-1);
    kokyaku->setEditText({});
    m_handedName.reset();
    m_shownName.clear();
    clearAll();
    lblMess->hide();
    kokyaku->setFocus(Qt::OtherFocusReason);
}

void Nyukin::Command1_Click() {
    if (!mayGiveUpTypingTo(QStringLiteral("閉じます"))) return;
    if (m_customer > 0 && !m_chosen->gone()) g_PickCode = m_customer;
    hide();
    tavro::unload<Nyukin>();
}

void Nyukin::reject() {
    if (mayGiveUpTypingTo(QStringLiteral("閉じます"))) QDialog::reject();
}

bool Nyukin::yieldsToHanded() {
    const qint32 customer = g_KokyakuCode;
    if (customer < 1 || customer == m_customer) return false;
    if (!holdsTyping()) return true;
    show();
    raise();
    return tavro::slips::giveUpTypingFor(QStringLiteral("入金"), m_customer, customer, QStringLiteral("入金処理"), this);
}

void Nyukin::done(int r) {
    QDialog::done(r);
    tavro::unload<Nyukin>();
}

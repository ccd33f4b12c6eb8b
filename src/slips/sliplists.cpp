#include "slips/sliplists.h"

#include "common/entrywidgets.h"
#include "common/vbvalue.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/vbcommonfunctions.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"
#include "slips/slipstore.h"
#include "slips/money.h"
#include "slips/slipgrid.h"
#include "shell/screenlook.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <array>
#include <bit>
#include <charconv>
#include <iterator>
#include <string_view>
#include <optional>
#include <utility>

using namespace tavro;

namespace tavro::slips {

QString slashDate(qint64 v) {
    if (v <= 0) return {};
    QString digits = QString::number(v).rightJustified(8, u'0');
    const qsizetype n = digits.size();
    return digits.left(n - 4) + u'/' + digits.mid(n - 4, 2) + u'/' + digits.right(2);
}

}  // namespace tavro::slips

namespace {

const QColor kLightCyan(192, 255, 255);

struct Column {
    const char* caption;
    int width;  // twips
};

// Reads the cells of one list while it is filled. Rows repeat their numbers (dates, amounts,
// quantities, codes), and a cell depends on nothing but the stored value: the last values read
// are kept, a few hundred of them in fixed slots (a list of unique numbers costs a slot
// lookup per cell, no more, and no memory grows with the list).
class ListReader {
public:
    ListReader(const Cursor& c, const QString& amountPattern) : m_c(c), m_pattern(amountPattern) {}

    // A stored number as an exact decimal; nullopt for Null.
    std::optional<money::Decimal> number(int i) {
        const Stored v = stored(i);
        if (v.null) return std::nullopt;
        return numberOf(v, i);
    }
    // The number's cell as the list's pattern writes it (rounded to yen); "" for Null.
    QString amount(int i) {
        return cell(i, Amount, [this](const money::Decimal& v) { return formatNumber(money::round(v), m_pattern); });
    }
    // A yyyymmdd number as "yyyy/mm/dd"; "" for Null and for 0.
    QString date(int i) {
        return cell(i, Date, [](const money::Decimal& v) { return slips::slashDate(money::round(v)); });
    }
    // The number as its exact decimal text; "" for Null.
    QString exact(int i) {
        return cell(i, Exact, [](const money::Decimal& v) { return QString::fromStdString(money::toText(v)); });
    }

private:
    using Key = std::pair<int, quint64>;  // storage kind, value bits
    enum Kind { Exact = 1, Date, Amount };
    template <class V>
    struct Slot {
        bool used = false;
        Key key;
        int kind = 0;
        V value;
    };
    static constexpr int kSlots = 512;

    // What a cell holds: Null, a number known by its value, or a text (or blob), read every time.
    struct Stored {
        bool null = false;
        std::optional<Key> key;
    };
    Stored stored(int i) const {
        switch (m_c.stored(i)) {
        case Cursor::Stored::Integer: return {false, Key{1, static_cast<quint64>(m_c.integer(i))}};
        case Cursor::Stored::Real: return {false, Key{2, std::bit_cast<quint64>(m_c.real(i))}};
        case Cursor::Stored::Null: return {true, std::nullopt};
        default: return {false, std::nullopt};
        }
    }
    static size_t slotOf(const Key& key, int kind) {
        const quint64 h = (key.second ^ (quint64(key.first) << 60) ^ (quint64(kind) << 56)) * 0x9E3779B97F4A7C15ULL;
        return static_cast<size_t>(h >> 55) % kSlots;
    }
    money::Decimal read(int i) const { return money::leadingNumber(m_c.text(i).toStdString()); }
    money::Decimal numberOf(const Stored& v, int i) {
        if (!v.key) return read(i);
        Slot<money::Decimal>& slot = m_numbers[slotOf(*v.key, 0)];
        if (!slot.used || !(slot.key == *v.key)) {
            // A stored integer is its own decimal; a stored double is the decimal of its shortest
            // text (the one the cell's text would give).
            money::Decimal d;
            if (v.key->first == 1) {
                d = money::Decimal::whole(static_cast<qint64>(v.key->second));
            } else {
                char digits[32];
                const auto written = std::to_chars(std::begin(digits), std::end(digits), std::bit_cast<double>(v.key->second));
                d = written.ec == std::errc() ? money::leadingNumber(std::string_view(digits, size_t(written.ptr - digits))) : read(i);
            }
            slot = {true, *v.key, 0, d};
        }
        return slot.value;
    }
    template <class Write>
    QString cell(int i, Kind kind, const Write& write) {
        const Stored v = stored(i);
        if (v.null) return QString();
        if (!v.key) return write(read(i));
        Slot<QString>& slot = m_cells[slotOf(*v.key, kind)];
        if (!slot.used || !(slot.key == *v.key) || slot.kind != kind) slot = {true, *v.key, kind, write(numberOf(v, i))};
        return slot.value;
    }

    const Cursor& m_c;
    const QString m_pattern;
    std::array<Slot<money::Decimal>, kSlots> m_numbers;
    std::array<Slot<QString>, kSlots> m_cells;
};

QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Sets up a list grid: captions in its one fixed row, widths, the row numbers in a fixed
// column 0, read-only, light cyan.
void prepareList(Grid& g, const Column* columns, int count) {
    g.setRedraw(false);
    g.clear();
    g.setCols(count);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (int c = 0; c < count; ++c) {
        g.setTextMatrix(0, c, QString::fromUtf8(columns[c].caption));
        g.setColWidth(c, columns[c].width);
    }
    QPalette pal = g.palette();
    pal.setColor(QPalette::Base, kLightCyan);
    g.setPalette(pal);
    g.setRedraw(true);
}

void readFailed(QWidget* owner) { MsgBox(QStringLiteral("伝票が読み込めませんでした。"), vbOKOnly | vbExclamation, {}, owner); }

}  // namespace

// ---- the slip list ----

frm請求合計一覧::frm請求合計一覧(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm請求合計一覧"));
    setWindowTitle(QStringLiteral("見積一覧表"));
    FGrid = new Grid(this);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Command2 = button(QStringLiteral("OK"), QStringLiteral("Command2"), this);
    Command1 = button(QStringLiteral("戻る"), QStringLiteral("Command1"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(FGrid, 1);
    v->addLayout(buttons);
    resize(tavro::openingSize(this, QSize(1240, 560)));

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(FGrid, &Grid::rowColChanged, this, [this](int row, int) { chosenRow = row; });
    connect(FGrid, &Grid::cellDoubleClicked, this, [this](int row, int) {
        chosenRow = row;
        Command2_Click();
    });
    // Esc and the close box hand back no slip: the number was cleared when the list opened.
    setChosen(0);
}

void frm請求合計一覧::setChosen(qint64 number) {
    伝票NO = number;
    setProperty("伝票NO", number);
}

void frm請求合計一覧::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    pus_CenterForm(this);
    setChosen(0);
    ps_一覧Set();
}

void frm請求合計一覧::ps_一覧Set() {
    static const Column kColumns[] = {
        {"No", 480},       {"伝票番号", 1000}, {"日付", 1500},     {"作業名", 1500},     {"顧客名", 2400},
        {"登録番号", 1800}, {"入庫日", 1500},   {"諸費用計", 1200}, {"工賃計", 1200},     {"部品計", 1200},
        {"請求小計", 1200}, {"請求消費税", 1200}, {"請求合計", 1500},
    };
    Grid& g = *FGrid;
    prepareList(g, kColumns, int(std::size(kColumns)));
    chosenRow = 0;
    try {
        // The customer's name and the vehicle's plate are looked up with each slip; one that
        // is gone leaves its cell empty. Slips of one date keep their stored order.
        Cursor c = g_DB->cursor(QStringLiteral(
            "SELECT 伝票番号, 日付, 作業名, "
            "(SELECT 顧客名 FROM 顧客マスター k WHERE k.顧客コード = h.顧客コード LIMIT 1), %1, "
            "入庫日, 諸費用計, 工賃計, 部品計, 請求小計, 請求消費税, 請求合計 "
            "FROM 請求合計マスター h ORDER BY 日付 DESC, h.rowid").arg(slips::slipPlateSql(QStringLiteral("h"))));
        ListReader read(c, QStringLiteral("###,###,###,###"));
        int i = 0;
        g.fillRows([&](QStringList& cells) {
            if (!c.next()) return false;
            cells[0] = QString::number(++i);
            cells[1] = read.exact(0);
            cells[2] = read.date(1);
            cells[3] = c.text(2);
            cells[4] = c.text(3);
            cells[5] = c.text(4);
            cells[6] = read.date(5);
            for (int k = 6; k <= 11; ++k) cells[k + 1] = read.amount(k);
            return true;
        });
    } catch (const DbError&) {
        readFailed(this);
    }
    // An empty list still shows one empty row under its captions.
    if (g.rows() < 2) g.setRows(2);
    g.setRow(0);
}

void frm請求合計一覧::Command2_Click() {
    qint64 n = 0;
    if (chosenRow > 0) {
        const QString shown = FGrid->textMatrix(chosenRow, 1).trimmed();
        const auto number = tavro::slips::slipNumberOf(shown);
        // A slip of older data numbered beyond the range cannot be handed on: said, the list stays.
        if (!number && !shown.isEmpty()) {
            MsgBox(tavro::slips::slipNumberRangeText(), vbExclamation, {}, this);
            return;
        }
        n = number.value_or(0);
    }
    setChosen(n);
    accept();
}

void frm請求合計一覧::Command1_Click() {
    setChosen(0);
    reject();
}

// ---- the vehicle's work history ----

frm明細一覧::frm明細一覧(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm明細一覧"));
    setWindowTitle(QStringLiteral("車両作業一覧表"));
    lblSno = new QLabel(this);
    lblSno->setObjectName(QStringLiteral("lblSno"));
    lblSno->setFrameShape(QFrame::StyledPanel);
    lblSno->setMinimumWidth(240);
    FGrid = new Grid(this);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Command1 = button(QStringLiteral("戻る"), QStringLiteral("Command1"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("登録番号"), this));
    top->addWidget(lblSno);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(FGrid, 1);
    v->addLayout(buttons);
    resize(tavro::openingSize(this, QSize(1080, 560)));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frm明細一覧::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    pus_CenterForm(this);
    ps_明細Set();
}

void frm明細一覧::ps_明細Set() {
    const typSyaryo& s = g_Syaryo;
    lblSno->setText(s.陸運支局 + u' ' + s.数字 + u' ' + s.かな + u' ' + QString::number(s.車両番号));

    static const Column kColumns[] = {
        {"No", 800},        {"日付", 1300},     {"作業名", 1800}, {"工賃名", 2500}, {"部品名", 2500},
        {"数量", 700},      {"単価", 1000},     {"工賃金額", 1400}, {"部品金額", 1400}, {"", 0},
        {"", 0},            {"伝票番号", 0},    {"顧客コード", 0}, {"車両CD", 0},
    };
    Grid& g = *FGrid;
    prepareList(g, kColumns, int(std::size(kColumns)));
    for (int c = 9; c <= 13; ++c) g.setColHidden(c, true);
    // A quantity keeps its decimals (1.5 shows as 1.5).
    slips::setColumnFormat(g, 5, QStringLiteral("##,###.##"));

    BusyCursor wait;
    try {
        Cursor c = g_DB->cursor(
            QStringLiteral("SELECT 日付, 作業名, 工賃名, 部品名, 部品数量, 部品単価, 工賃, 部品金額, 伝票番号, 顧客コード, 車両CD "
                           "FROM 請求明細マスター WHERE 車両CD = ? ORDER BY 日付 DESC, 伝票番号 ASC, 明細行 ASC, rowid"),
            {g_SyaryoID});
        ListReader read(c, QStringLiteral("##,###,###"));
        QHash<qint64, QString> eraDates;  // each date as the list shows it (its blanks taken out), once
        int i = 0;
        g.fillRows([&](QStringList& cells) {
            if (!c.next()) return false;
            cells[0] = QString::number(++i);
            if (const auto d = read.number(0); d && money::round(*d) > 999999) {
                const qint64 ymd = money::round(*d);
                auto it = eraDates.find(ymd);
                if (it == eraDates.end()) {
                    QString shown = EraDateBox::display(qint32(ymd));
                    shown.remove(u' ');
                    it = eraDates.insert(ymd, shown);
                }
                cells[1] = *it;
            }
            for (int k = 1; k <= 3; ++k) cells[k + 1] = c.text(k);
            cells[5] = read.exact(4);
            for (int k = 5; k <= 7; ++k) cells[k + 1] = read.amount(k);
            for (int k = 8; k <= 10; ++k)
                cells[k + 3] = read.exact(k);
            return true;
        });
    } catch (const DbError&) {
        readFailed(this);
    }
}

void frm明細一覧::Command1_Click() { reject(); }

namespace tavro::slips {

void registerSlipLists() {
    registerWindow(QStringLiteral("frm請求合計一覧"), formEntry<frm請求合計一覧>(false));
    registerWindow(QStringLiteral("frm明細一覧"), formEntry<frm明細一覧>(false));
}

}  // namespace tavro::slips

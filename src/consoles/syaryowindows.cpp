/*
 * Lists the stored vehicles of 車両マスター in a modal dialog for picking one, filtered by customer when
 * g_PickCode is nonzero, and searches by plate serial, model or car name. The rows are read into
 * m_rows and shown kPageRows at a time; the scroll bar Vs holds the index of the top row, and
 * every change of it redraws the page. A click on any cell of a row picks it by writing g_PickCode
 * and g_PickSyaryoID and closing, while cancelling sets both to 0. pickRegisteredVehicle opens the
 * dialog through the window registry and loads the picked vehicle.
 */
#include "consoles/syaryowindows.h"

#include "common/entrywidgets.h"
#include "common/textnum.h"
#include "consoles/vehiclecommands.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/vehicle.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using namespace tavro;

namespace {

// A Null column reads as empty text, so joined plate parts contain nothing for it.
QString textOf(const Recordset& rs, const char* field) {
    const QString name = QString::fromUtf8(field);
    return rs.isNull(name) ? QString() : rs[name].toString();
}

// The number a serial search looks for: the text as a decimal number ("0012" is 12). None when
// the text is not a number.
std::optional<QVariant> serialOf(const QString& text) {
    // Accepts a signed decimal with an optional fraction, such as "12", "+3." or ".5"; letters and
    // inner blanks fail.
    static const QRegularExpression numeric(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = halfWidthNumber(text).trimmed();
    if (!numeric.match(t).hasMatch()) return std::nullopt;
    const double v = t.toDouble();
    // A whole value below 1e15 in magnitude becomes an integer, so "0012" searches 12; "12.5"
    // stays a double and finds no whole serial.
    if (v == std::floor(v) && std::abs(v) < 1e15) return QVariant(qint64(v));
    return QVariant(v);
}

}  // namespace

// The rows are read at the end of construction, so the list is filled before the dialog is shown.
SyaryoWindows::SyaryoWindows(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SyaryoWindows"));
    setWindowTitle(QStringLiteral("登録車両検索"));

    auto* caption = new QLabel(QStringLiteral("絞り込み検索　指定=>"), this);
    caption->setStyleSheet(QStringLiteral("color: white; background: #000080; padding: 2px;"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Every edit is upper-cased and trimmed in place by searchTextChanged.
    connect(Text1, &QLineEdit::textChanged, this, [this] { searchTextChanged(); });
    const char* searches[] = {"車両番号下桁検索", "型式検索", "車名検索"};
    for (int i = 0; i < 3; ++i) {
        optSW[i] = new QPushButton(QString::fromUtf8(searches[i]), this);
        optSW[i]->setObjectName(QStringLiteral("optSW_%1").arg(i));
        optSW[i]->setAutoDefault(false);
        connect(optSW[i], &QPushButton::clicked, this, [this, i] { optSW_Click(i); });
    }
    Command1 = new QPushButton(QStringLiteral("中止"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Vs = new QScrollBar(Qt::Vertical, this);
    Vs->setObjectName(QStringLiteral("Vs"));
    // One page step moves by a full page of rows.
    Vs->setPageStep(kPageRows);
    connect(Vs, &QScrollBar::valueChanged, this, [this] { ps_ListShow(); });

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(Text1, 1);
    outer->addLayout(top);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : optSW) buttons->addWidget(b);
    outer->addLayout(buttons);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    // Each heading centred over its column, the code's column wider than its heading, so that
    // the headings stand apart.
    const char* headings[] = {"車両ｺｰﾄﾞ", "車両番号", "車　　　　　名"};
    for (int c = 0; c < 3; ++c) {
        auto* heading = new QLabel(QString::fromUtf8(headings[c]), this);
        heading->setAlignment(Qt::AlignCenter);
        tavro::widenToText(heading, heading->text());
        grid->addWidget(heading, 0, c);
    }
    auto cell = [this](const QString& name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("background: white; border: 1px solid gray;"));
        l->setMinimumHeight(24);
        // Clicks and wheel turns on the cells reach eventFilter, which picks a row or scrolls.
        l->installEventFilter(this);
        return l;
    };
    for (int i = 0; i < kPageRows; ++i) {
        KokyakuCode[i] = cell(QStringLiteral("KokyakuCode_%1").arg(i));
        SyaryoBango[i] = cell(QStringLiteral("SyaryoBango_%1").arg(i));
        Syamei[i] = cell(QStringLiteral("Syamei_%1").arg(i));
        grid->addWidget(KokyakuCode[i], i + 1, 0);
        grid->addWidget(SyaryoBango[i], i + 1, 1);
        grid->addWidget(Syamei[i], i + 1, 2);
    }
    // The scroll bar spans all the data rows beside the cells.
    grid->addWidget(Vs, 1, 3, kPageRows, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    outer->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Command1);
    bottom->addStretch();
    outer->addLayout(bottom);
    resize(460, 305);  // 6900 × 4575 twips

    load();
}

// m_rows is cleared first, so a failed read leaves an empty list rather than stale rows. The
// caller's WHERE text comes before the order by serial and rowid, and withGrade adds the grade
// after a space.
bool SyaryoWindows::readRows(const QString& where, const QVariantList& values, bool withGrade) {
    m_rows.clear();
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        Recordset rs = g_DB->query(QStringLiteral("SELECT * FROM 車両マスター ") + where + QStringLiteral(" ORDER BY 車両番号, rowid"),
                                   values);
        for (; !rs.eof(); rs.moveNext()) {
            Row r;
            r.id = rs[QStringLiteral("ID")].toInt();
            r.customerCode = rs[QStringLiteral("顧客コード")].toInt();
            // The plate parts are joined as stored, with no separators and no trimming.
            r.plate = textOf(rs, "陸運支局") + textOf(rs, "数字") + textOf(rs, "かな") + textOf(rs, "車両番号");
            r.carName = withGrade ? textOf(rs, "車名") + QStringLiteral(" ") + textOf(rs, "愛称グレード") : textOf(rs, "車名");
            m_rows.push_back(r);
        }
    } catch (const DbError& e) {
        m_rows.clear();
        MsgBox(QStringLiteral("SyaryoWindows_Err:データ読み込みができません\r\n%1").arg(e.description()), vbOKOnly, {}, this);
        return false;
    }
    return true;
}

void SyaryoWindows::load() {
    if (g_PickCode != 0) readRows(QStringLiteral("WHERE 顧客コード = ?"), {g_PickCode}, true);
    else readRows({}, {}, true);
    // The range ends at the last row so that row can sit at the top: 25 rows give 0–24, and no
    // rows give 0–0.
    Vs->setRange(0, std::max<int>(0, int(m_rows.size()) - 1));
    Vs->setValue(0);
    ps_ListShow();
}

void SyaryoWindows::optSW_Click(int index) {
    if (Text1->text().isEmpty()) {
        MsgBox(QStringLiteral("検索文字を入力して下さい！"), vbInformation, {}, this);
        return;
    }
    ps_ListClear();
    // The search text is trimmed and upper-cased before it is used, whatever the box shows.
    const QString text = trimBlanks(Text1->text()).toUpper();
    QString where;
    QVariantList values;
    const QString customer = g_PickCode != 0 ? QStringLiteral(" AND 顧客コード = ?") : QString();
    switch (index) {
    case 0: {
        const std::optional<QVariant> n = serialOf(text);
        // Text that is not a number empties the list before the prompt, so no earlier result stays
        // selectable.
        if (!n) {
            m_rows.clear();
            Vs->setRange(0, 0);
            MsgBox(QStringLiteral("車両番号下数字を入力して下さい！"), vbInformation, {}, this);
            return;
        }
        where = QStringLiteral("WHERE 車両番号 = ?") + customer;
        values = {*n};
        break;
    }
    case 1:
        where = QStringLiteral("WHERE 車両番号 > 0 AND 型式 = ?") + customer;
        values = {text};
        break;
    default:
        where = QStringLiteral("WHERE 車名 LIKE ?") + QString::fromUtf8(LikeEscape) + QStringLiteral(" AND 車両番号 > 0") + customer;
        // Matches names containing the text anywhere, with LikeEscape naming the escape character
        // for the pattern.
        values = {likePattern(QStringLiteral("*") + text + QStringLiteral("*"))};
        break;
    }
    // The customer's value goes last because its placeholder ends every WHERE clause above.
    if (g_PickCode != 0) values.push_back(g_PickCode);
    readRows(where, values, false);
    Vs->setRange(0, std::max<int>(0, int(m_rows.size()) - 1));
    Vs->setValue(0);
    ps_ListShow();
}

void SyaryoWindows::ps_ListClear() {
    for (int i = 0; i < kPageRows; ++i) {
        KokyakuCode[i]->clear();
        SyaryoBango[i]->clear();
        Syamei[i]->clear();
    }
}

void SyaryoWindows::ps_ListShow() {
    ps_ListClear();
    const int top = Vs->value();
    // Rows past the end of m_rows stay blank: with 3 rows, the cells below the third are cleared
    // and nothing more.
    for (int i = 0; i < kPageRows && top + i < m_rows.size(); ++i) {
        const Row& r = m_rows[top + i];
        KokyakuCode[i]->setText(QString::number(r.id));
        SyaryoBango[i]->setText(r.plate);
        if (!r.carName.isEmpty()) Syamei[i]->setText(r.carName);
    }
}

void SyaryoWindows::searchTextChanged() {
    const QString t = trimBlanks(Text1->text()).toUpper();
    // The text is rewritten only when normalising changes it; the blocker keeps that rewrite from
    // firing textChanged again.
    if (t == Text1->text()) return;
    const QSignalBlocker block(Text1);
    layOutKeepingCursor(Text1, t);
}

void SyaryoWindows::pick(int row) {
    // The clicked cell's row on the page plus the top row: with Vs at 10, row 2 picks m_rows[12].
    // A blank row only beeps.
    const int index = Vs->value() + row;
    if (index >= m_rows.size()) {
        QApplication::beep();
        return;
    }
    g_PickCode = m_rows[index].customerCode;
    g_PickSyaryoID = m_rows[index].id;
    unloadSelf();
}

// Both picks are cleared, so closing without a choice never leaves an earlier pick behind.
void SyaryoWindows::Command1_Click() {
    g_PickCode = 0;
    g_PickSyaryoID = 0;
    unloadSelf();
}

// Esc and the close box take the same path as 中止.
void SyaryoWindows::reject() { Command1_Click(); }

void SyaryoWindows::unloadSelf() { tavro::consoles::closeAndUnload(this); }

// A press on any of a row's three cells picks that row, and a wheel turn over a cell goes to Vs to
// scroll the list. Both are consumed.
bool SyaryoWindows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < kPageRows; ++i) {
            if (watched == KokyakuCode[i] || watched == SyaryoBango[i] || watched == Syamei[i]) {
                pick(i);
                return true;
            }
        }
    } else if (event->type() == QEvent::Wheel) {
        for (int i = 0; i < kPageRows; ++i)
            if (watched == KokyakuCode[i] || watched == SyaryoBango[i] || watched == Syamei[i]) {
                QApplication::sendEvent(Vs, event);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

namespace tavro::consoles {

std::optional<qint32> pickRegisteredVehicle(QWidget* owner, const std::function<bool(qint32, qint32)>& mayShow) {
    // A stored customer, the one with the highest code included, filters the list.
    if (g_KokyakuCode <= g_MaxKokyakuCode) g_PickCode = g_KokyakuCode;
    const qint32 filter = g_PickCode;
    // Cleared first, so a dialog closed without a pick reads as no pick.
    g_PickSyaryoID = 0;
    const WindowEntry* e = findWindow(QStringLiteral("SyaryoWindows"));
    // Nothing opens when the dialog is not registered or cannot be made.
    if (!e || !e->instance) return std::nullopt;
    if (QWidget* w = e->instance()) showModal(w, owner);
    if (g_PickSyaryoID <= 0) return std::nullopt;
    if (mayShow && !mayShow(g_PickSyaryoID, g_PickCode)) {
        g_PickCode = filter;  // the car declined: the next pick lists what this one listed
        return std::nullopt;
    }
    // The customer is read before puf_整備車両Get runs and is returned only when that call succeeds.
    const qint32 pickedCustomer = g_PickCode;
    g_SyaryoID = g_PickSyaryoID;
    if (!puf_整備車両Get(g_PickSyaryoID, g_PickCode)) return std::nullopt;
    return pickedCustomer;
}

}  // namespace tavro::consoles

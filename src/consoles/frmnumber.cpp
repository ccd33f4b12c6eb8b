/*
 * Builds a vehicle plate from four part boxes (office, class number, kana letter, serial), filled
 * by typing, by clicking entries of three lists loaded from database tables, or, for the serial,
 * by a keypad. Every text change of a part box goes through partChanged into m_parts, and
 * ps_NumberSet joins the parts into GetwNO, shows them in Text5 and writes them into g_Syaryo and
 * g_ZaikoSyaryo. Leaving the office or class-number box with a value its list lacks asks whether
 * to add it to the table, then refills that list. 終了 closes with sCansel false; ｷｬﾝｾﾙ, Esc and the
 * close box first empty the shared plate values. m_asking and m_closing keep that question from
 * being asked while one is open or while the dialog is closing.
 */
#include "consoles/frmnumber.h"

#include "common/textnum.h"
#include "common/vbvalue.h"
#include "common/vehicle_stock.h"
#include "consoles/vehiclecommands.h"
#include "consoles/vehiclepanel.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/inputmethod.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/sourcedlist.h"
#include "shell/vehicle.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace tavro;

namespace tavro::consoles {

QString joinPlate(const QString& office, const QString& classNo, const QString& kana, const QString& serial) {
    // Only the office and class number are trimmed here: office "A ", class "300", kana "k",
    // serial "12" gives "A300k 12".
    return trimBlanks(office) + trimBlanks(classNo) + kana + QStringLiteral(" ") + serial;
}

QString keypadSerial(const QString& serial, int index) {
    const QString s = trimBlanks(serial);
    // A digit is appended only while the trimmed serial is shorter than kSerialDigits: "123" and 4
    // gives "1234", then "1234" and 5 stays "1234".
    if (index >= 0 && index <= 9) return s.size() >= kSerialDigits ? s : s + QString::number(index);
    // The emptiness check keeps chopped(1) from running on an empty string.
    if (index == 10) return s.isEmpty() ? s : s.chopped(1);
    if (index == 11) return {};
    // Any other index leaves the trimmed serial as it was.
    return s;
}

}  // namespace tavro::consoles

namespace {

// The leading whole number of a serial text (0 when it starts with no digit).
qint64 leadingNumber(const QString& text) {
    const double v = std::nearbyint(typedNumber(text).value);
    // The rounded value is clamped to the 32-bit range before the cast, so a very long digit run
    // cannot overflow the conversion.
    return qint64(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Names are collected before the list is cleared, so a failure while reading leaves the old
// entries. An empty table returns true and also leaves them.
bool fillList(QListWidget* list, const QString& sql, const QString& column, const char* procedure) {
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        Recordset rs = g_DB->query(sql);
        if (rs.eof()) return true;
        QStringList names;
        for (; !rs.eof(); rs.moveNext()) names << rs[column].toString();
        list->clear();
        list->addItems(names);
        return true;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("%1_Err:データ読み込みができません\r\n%2").arg(QString::fromUtf8(procedure), e.description()),
               vbOKOnly, {}, list->window());
        return false;
    }
}

bool addRow(const QString& table, const QString& column, const QString& value, const char* procedure) {
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        // The table and column are quoted as names, and the value is bound as a parameter.
        g_DB->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(quoteName(table), quoteName(column)), {value});
        return true;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("%1_Err:データ登録ができません\r\n%2").arg(QString::fromUtf8(procedure), e.description()));
        return false;
    }
}

}  // namespace

frmNumber::frmNumber(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNumber"));
    setWindowTitle(QStringLiteral("車輌番号"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));

    Text5 = new QLineEdit(this);
    Text5->setObjectName(QStringLiteral("Text5"));
    Text5->setReadOnly(true);
    Text5->setAlignment(Qt::AlignCenter);
    Text5->setStyleSheet(QStringLiteral("color: blue;"));
    // The filter hands any focus this read-only box gets to the office box.
    Text5->installEventFilter(this);
    for (int i = 0; i < 4; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->installEventFilter(this);
        // Every text change, including those from list clicks and keypad presses, passes through
        // partChanged, so the joined plate and the globals follow each edit.
        connect(Text1[i], &QLineEdit::textChanged, this, [this, i] { partChanged(i); });
    }
    // Typing is held to four characters here, as keypadSerial holds keypad input.
    Text1[3]->setMaxLength(consoles::kSerialDigits);
    // The class number and the serial number are typed in half width.
    for (QLineEdit* e : {Text1[1], Text1[3]}) setBoxKind(e, BoxKind::Code);
    auto list = [this](const char* name) {
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromUtf8(name));
        return l;
    };
    List1 = list("List1");
    List2 = list("List2");
    List3 = list("List3");
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(List2, &QListWidget::itemClicked, this, [this] { List2_Click(); });
    connect(List3, &QListWidget::itemClicked, this, [this] { List3_Click(); });

    const char* keys[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "<", "ALL CREAR"};
    for (int i = 0; i < 12; ++i) {
        comB[i] = new QPushButton(QString::fromUtf8(keys[i]), this);
        comB[i]->setObjectName(QStringLiteral("comB_%1").arg(i));
        // No keypad button becomes the default, so Enter is left to the event filter.
        comB[i]->setAutoDefault(false);
        // The keypad never takes focus, so a press is not a FocusOut from the office or
        // class-number box and asks nothing.
        comB[i]->setFocusPolicy(Qt::NoFocus);
        connect(comB[i], &QPushButton::clicked, this, [this, i] { comB_Click(i); });
    }
    Command2 = new QPushButton(QStringLiteral("終了"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    for (QPushButton* b : {Command1, Command2}) b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("車輌番号"), this));
    top->addWidget(Text5, 1);
    outer->addLayout(top);
    auto* grid = new QGridLayout;
    // Over each part box its caption, as the console names the plate's parts.
    const char* parts[] = {"県名", "分類", "かな", "番号"};
    for (int i = 0; i < 4; ++i) grid->addWidget(new QLabel(QString::fromUtf8(parts[i]), this), 0, i);
    for (int i = 0; i < 4; ++i) grid->addWidget(Text1[i], 1, i);
    grid->addWidget(List1, 2, 0);
    // The lists sit under their boxes: class numbers (List3) under column 1 and kana (List2) under
    // column 2.
    grid->addWidget(List3, 2, 1);
    grid->addWidget(List2, 2, 2);
    auto* pad = new QGridLayout;
    // Digits 1 to 9 fill a three-by-three grid; for example, d = 5 goes to row 1, column 1.
    for (int d = 1; d <= 9; ++d) pad->addWidget(comB[d], (d - 1) / 3, (d - 1) % 3);
    pad->addWidget(comB[10], 3, 0);
    pad->addWidget(comB[0], 3, 1);
    pad->addWidget(comB[11], 4, 0, 1, 3);
    grid->addLayout(pad, 2, 3);
    outer->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    outer->addLayout(buttons);
    resize(336, 344);  // 5040 × 5160 twips

    // Opening: the default office, the lists, nothing else chosen yet.
    m_parts = {consoles::defaultOffice(), {}, {}, {}};
    SourcedList::follow(List1, ListSource::table(QStringLiteral("T_車番号分類地区")), [this](QListWidget* l) { ps_Set分類地区(l); });
    // This fires partChanged(0) only when the default office is not empty. The explicit
    // ps_NumberSet below writes the globals in either case.
    Text1[0]->setText(m_parts[0]);
    ps_NumberSet();
    SourcedList::follow(List2, ListSource::table(QStringLiteral("T_車番号分類記号")), [this](QListWidget* l) { ps_Set分類記号(l); });
    SourcedList::follow(List3, ListSource::table(QStringLiteral("T_車番号分類番号")), [this](QListWidget* l) { ps_Set分類番号(l); });
    // The office and class-number lists show their longest entry whole beside the scroll bar.
    for (QListWidget* l : {List1, List3})
        l->setMinimumWidth(l->sizeHintForColumn(0) + l->verticalScrollBar()->sizeHint().width() + 2 * l->frameWidth() + 4);
    // The joined-plate box starts empty even though GetwNO already holds the default office.
    Text5->clear();
    sCansel = true;
}

void frmNumber::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    raise();
    activateWindow();
    Text1[0]->setFocus();
}

void frmNumber::ps_NumberSet() {
    GetwNO = consoles::joinPlate(m_parts[0], m_parts[1], m_parts[2], m_parts[3]);
    Text5->setText(GetwNO);
    const qint64 serial = leadingNumber(m_parts[3]);
    g_Syaryo.陸運支局 = m_parts[0];
    g_Syaryo.数字 = m_parts[1];
    g_Syaryo.かな = m_parts[2];
    // The record's serial is clamped to the 16-bit range, while the stock record below takes the
    // full 32-bit value.
    g_Syaryo.車両番号 = qint16(std::clamp<qint64>(serial, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
    g_ZaikoSyaryo.陸運支局 = m_parts[0];
    g_ZaikoSyaryo.数字 = m_parts[1];
    g_ZaikoSyaryo.かな = m_parts[2];
    g_ZaikoSyaryo.登録番号下桁 = qint32(serial);
}

void frmNumber::partChanged(int index) {
    // Parts are stored trimmed, so a padded box never shifts the joined plate.
    m_parts[size_t(index)] = trimBlanks(Text1[index]->text());
    ps_NumberSet();
}

bool frmNumber::ps_Set分類地区(QListWidget* list) {
    // Offices in stored order.
    return fillList(list, QStringLiteral("SELECT 分類地区名 FROM T_車番号分類地区 ORDER BY rowid"), QStringLiteral("分類地区名"),
                    "ps_Set分類地区");
}

bool frmNumber::ps_Set分類番号(QListWidget* list) {
    // Entries are sorted by value, and rowid orders duplicates.
    return fillList(list, QStringLiteral("SELECT 分類番号 FROM T_車番号分類番号 ORDER BY 分類番号 ASC, rowid"),
                    QStringLiteral("分類番号"), "ps_Set分類番号");
}

bool frmNumber::ps_Set分類記号(QListWidget* list) {
    return fillList(list, QStringLiteral("SELECT 分類記号 FROM T_車番号分類記号 ORDER BY 分類記号 ASC, rowid"),
                    QStringLiteral("分類記号"), "ps_Set分類記号");
}

bool frmNumber::pf_分類地区Add(const QString& name) {
    // An empty name is refused without a message. offerToList never passes an empty class number
    // either.
    if (name.isEmpty()) return false;
    return addRow(QStringLiteral("T_車番号分類地区"), QStringLiteral("分類地区名"), name, "pf_分類地区Add");
}

bool frmNumber::pf_分類番号Add(const QString& text) {
    // Class numbers are stored upper-cased: a typed "3ab" is stored as "3AB".
    return addRow(QStringLiteral("T_車番号分類番号"), QStringLiteral("分類番号"), text.toUpper(), "pf_分類番号Add");
}

void frmNumber::comB_Click(int index) {
    // setText already runs partChanged(3). The lines below also record the serial in GetNo.
    Text1[3]->setText(consoles::keypadSerial(Text1[3]->text(), index));
    GetNo = trimBlanks(Text1[3]->text());
    m_parts[3] = GetNo;
    ps_NumberSet();
}

void frmNumber::List1_Click() {
    if (!List1->currentItem()) return;
    // Office entries are trimmed before use; class-number and kana entries are used as listed.
    Text1[0]->setText(trimBlanks(List1->currentItem()->text()));
    Text1[2]->setFocus();
}

void frmNumber::List3_Click() {
    if (!List3->currentItem()) return;
    Text1[1]->setText(List3->currentItem()->text());
    Text1[2]->setFocus();
}

void frmNumber::List2_Click() {
    if (!List2->currentItem()) return;
    Text1[2]->setText(List2->currentItem()->text());
    Text1[3]->setFocus();
}

void frmNumber::offerToList(int index) {
    const QString text = trimBlanks(Text1[index]->text());
    // m_asking blocks a second question while the message box is up, and m_closing blocks one
    // while the dialog unloads.
    if (text.isEmpty() || m_asking || m_closing) return;
    // Index 1, the class number, is checked against List3.
    QListWidget* list = index == 0 ? List1 : List3;
    for (int i = 0; i < list->count(); ++i)
        if (trimBlanks(list->item(i)->text()) == text) return;  // exact, case-sensitive
    m_asking = true;
    const bool yes = MsgBox(QStringLiteral("リストに登録しますか？"), vbQuestion | vbYesNo, {}, this) == vbYes;
    m_asking = false;
    if (!yes) return;
    // The list is refilled only after the insert succeeds. A failed insert has already shown its
    // own message.
    if (index == 0 ? pf_分類地区Add(text) : pf_分類番号Add(text)) SourcedList::refillOf(list);
}

bool frmNumber::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == Text5) {
        Text1[0]->setFocus();
    } else if (event->type() == QEvent::FocusOut && (watched == Text1[0] || watched == Text1[1])) {
        // Leaving for a message or another window is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            offerToList(watched == Text1[0] ? 0 : 1);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves focus one box to the right, and from the serial to 終了. Returning true
            // consumes the key.
            for (int i = 0; i < 4; ++i) {
                if (watched != Text1[i]) continue;
                if (i < 3) Text1[i + 1]->setFocus();
                else Command2->setFocus();
                return true;  // moved; no button reacts to it
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmNumber::Command2_Click() {
    // The parts stay in the globals for the caller to read.
    sCansel = false;
    unloadSelf();
}

void frmNumber::Command1_Click() {
    // Cancelling empties both records' plate parts and the public texts, so a caller cannot take a
    // partial plate.
    g_Syaryo.陸運支局.clear();
    g_Syaryo.数字.clear();
    g_Syaryo.かな.clear();
    g_Syaryo.車両番号 = 0;
    GetwNO.clear();
    GetNo.clear();
    g_ZaikoSyaryo.陸運支局.clear();
    g_ZaikoSyaryo.数字.clear();
    g_ZaikoSyaryo.かな.clear();
    g_ZaikoSyaryo.登録番号下桁 = 0;
    sCansel = true;
    unloadSelf();
}

// Routing Esc and the close box through Command1_Click gives them the same clearing and the same
// unload.
void frmNumber::reject() { Command1_Click(); }

void frmNumber::unloadSelf() {
    m_closing = true;  // leaving the boxes now offers nothing for the lists
    consoles::closeAndUnload(this);
}

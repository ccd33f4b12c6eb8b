#include "customers/kokyakuform.h"

#include "common/entrywidgets.h"
#include "common/fieldrange.h"
#include "common/kanareading.h"
#include "common/readingcapture.h"
#include "common/vbvalue.h"
#include "customers/frmkokyaku.h"
#include "customers/kokyaku.h"
#include "customers/kokyakuwindow.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/keychain.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "platform/typedboxes.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/postalcode.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using tavro::Database;
using tavro::DbError;
using tavro::Recordset;
using tavro::customers::EraDateBox;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// A box's number as every entry box reads it, thousands separators read through; its whole
// number (0 when the text is not one whole number, or the number lies beyond 32 bits).
tavro::TypedNumber numberOf(const QLineEdit* box) { return tavro::typedGroupedNumber(box->text()); }
qint32 wholeOf(const QLineEdit* box) {
    const tavro::TypedNumber n = numberOf(box);
    return n.whole && n.value == std::floor(n.value) ? tavro::toInt32(n.value) : 0;
}
void setNumber(QLineEdit* box, qint64 value) { box->setText(QString::number(value)); }

qint32 ymd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// Day n of the month of `month`, or the month's last day when it has fewer days.
QDate dayOfMonth(const QDate& month, int n) {
    return QDate(month.year(), month.month(), std::min(n, month.daysInMonth()));
}

}  // namespace

Kokyaku::Kokyaku(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Kokyaku"));
    setWindowTitle(u("顧客の登録"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);  // loaded at each showing

    auto line = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    };
    auto number = [&](const char* name, int digits, tavro::BoxKind kind) {
        QLineEdit* e = line(name);
        e->setAlignment(Qt::AlignRight);
        // A point is taken as typed, so that a fraction is refused by the field's name when
        // stored, never read as other digits ("1.5" is no 15); full-width forms as every number
        // box takes them.
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[-－]?[0-9０-９,，]{0,%1}([.．][0-9０-９]{0,4})?").arg(digits)), e));
        tavro::setBoxKind(e, kind);
        return e;
    };
    KokyakuCode = number("KokyakuCode", 9, tavro::BoxKind::Code);
    KokyakuName = line("KokyakuName");
    Kana = line("Kana");
    // The name's reading is captured as it is typed through the input method, as every box that
    // takes a customer's name captures it; a reading typed in hiragana is stored in half-width
    // katakana, as the customer editor stores it: the customer list's kana filters find it.
    m_reading = new tavro::ReadingCapture(KokyakuName, Kana, this);
    tavro::keepReadingWidth(Kana, [this] { m_reading->rederive(); });
    Mail = line("Mail");
    Add1 = line("Add1");
    Add2 = line("Add2");
    Tel = line("Tel");
    Fax = line("Fax");
    tavro::setBoxKind(Mail, tavro::BoxKind::PostalCode);
    for (QLineEdit* e : {Tel, Fax}) tavro::setBoxKind(e, tavro::BoxKind::Telephone);
    Sime = number("Sime", 2, tavro::BoxKind::Number);
    SimeMei = new QLabel(this);
    SimeMei->setObjectName(QStringLiteral("SimeMei"));
    Sdate = new EraDateBox(this);
    Sdate->setObjectName(QStringLiteral("Sdate"));
    Edate = new EraDateBox(this);
    Edate->setObjectName(QStringLiteral("Edate"));
    for (EraDateBox* d : {Sdate, Edate}) d->setDisplayFormat(QStringLiteral("ggg ee年mm月dd日"));
    ZanKin = number("ZanKin", 13, tavro::BoxKind::Amount);
    tavro::eraseBeyondSeparators(ZanKin, QStringLiteral(","));  // as in every amount box
    MaxSu = new QLabel(this);
    MaxSu->setObjectName(QStringLiteral("MaxSu"));
    MaxSu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        return b;
    };
    Command4 = button("Command4", "▼");
    Command6 = button("Command6", "新規");
    Command2 = button("Command2", "削除");
    Command3 = button("Command3", "登録");
    Command5 = button("Command5", "中止");
    Command1 = button("Command1", "戻る");

    auto* grid = new QGridLayout(this);
    int r = 0;
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(new QLabel(u("登録件数"), this));
    top->addWidget(MaxSu);
    grid->addLayout(top, r++, 0, 1, 4);
    auto* code = new QHBoxLayout;
    code->addWidget(KokyakuCode);
    code->addWidget(Command4);
    code->addWidget(Command6);
    code->addStretch();
    grid->addWidget(new QLabel(u("顧客コード"), this), r, 0);
    grid->addLayout(code, r++, 1, 1, 3);
    auto row = [&](const char* caption, QWidget* a, QWidget* b = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        grid->addWidget(a, r, 1, 1, b ? 1 : 3);
        if (b) grid->addWidget(b, r, 2, 1, 2);
        ++r;
    };
    row("顧客名", KokyakuName);
    row("カナ呼び名", Kana);
    row("郵便番号", Mail);
    row("住所", Add1);
    row("", Add2);
    row("電話番号", Tel);
    row("ＦＡＸ", Fax);
    row("請求締め日", Sime, SimeMei);
    row("請求開始日", Sdate);
    row("請求終了日", Edate);
    row("請求残高", ZanKin);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {Command2, Command3, Command5, Command1}) bottom->addWidget(b);
    grid->addLayout(bottom, r, 0, 1, 4);

    m_chain = new tavro::KeyChain({KokyakuCode, KokyakuName, Kana, Mail, Add1, Add2, Tel, Fax, Sime, Sdate, Edate, ZanKin},
                                  this);
    // From the balance the entry goes round to the name.
    m_chain->beforeMove = [this](QWidget* from, int key) {
        if (from != ZanKin || key == Qt::Key_Up) return true;
        KokyakuName->setFocus(Qt::TabFocusReason);
        return false;
    };
    for (QWidget* w : {KokyakuCode, Sime, ZanKin, Tel, Fax}) w->installEventFilter(this);
    // A telephone number typed is laid out when its box is left, as the customer editor lays it
    // out; a stored one only passed through keeps its form.
    m_phones = new tavro::ChangeWatch(this);
    for (QWidget* w : {Tel, Fax}) m_phones->watch(w);
    // The name, reading and postal code take the caret after their text when entered by the keyboard.
    for (QLineEdit* box : {KokyakuName, Kana, Mail}) tavro::caretToEndOnFocus(box);

    // The postal code in the form every code is kept in, as soon as the box is left.
    // A stored code only passed through stays as it is stored.
    connect(Mail, &QLineEdit::editingFinished, this, [this] {
        if (Mail->text() != m_mail.shown) Mail->setText(tavro::postal::codeForm(Mail->text()));
    });
    connect(Command1, &QPushButton::clicked, this, &Kokyaku::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Kokyaku::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Kokyaku::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Kokyaku::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Kokyaku::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Kokyaku::Command6_Click);

    // Load: centred on the screen, this month, an empty entry on the next code.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    const QDate today = tavro::today();
    m_thisMonth = ymd(QDate(today.year(), today.month(), 1)) - 1;
    ps_ClearData();
    ps_SetNewCode();
}

void Kokyaku::ps_ClearData() {
    setNumber(KokyakuCode, 0);
    setNumber(Sime, 0);
    Sdate->setValue(0);
    Edate->setValue(0);
    setNumber(ZanKin, 0);
    for (QLineEdit* e : {Kana, Mail, Add1, Add2, Tel, Fax}) e->clear();
    m_reading->setName(QString());
    m_mail = {};
    m_phones->settle();
    SimeMei->clear();
}

void Kokyaku::ps_SetNewCode() {
    ps_NewKokyakuCode();
    MaxSu->setText(g_MaxKokyakuCode > 0 ? tavro::formatNumber(g_MaxKokyakuCode, QStringLiteral("###,###"))
                                        : QStringLiteral("0"));
    setNumber(KokyakuCode, g_KokyakuCode);
    settleTyping();
}

void Kokyaku::settleTyping() {
    QList<QWidget*> boxes = tavro::typedBoxesIn(this);
    boxes.removeAll(KokyakuCode);
    m_shownBoxes = tavro::shownIn(boxes);
    m_shownCode = KokyakuCode->text();
}

bool Kokyaku::holdsTyping() const {
    QList<QWidget*> boxes = tavro::typedBoxesIn(this);
    boxes.removeAll(KokyakuCode);
    return tavro::shownIn(boxes) != m_shownBoxes;
}

bool Kokyaku::mayGiveUpTypingTo(const QString& doing) {
    return tavro::mayGiveUpTyping(holdsTyping(), u("顧客の登録"),
                                  tavro::recordName({u("顧客コード ") + m_shownCode.trimmed(), KokyakuName->text()}),
                                  u("登録していない"), doing, this);
}

void Kokyaku::reject() {
    if (mayGiveUpTypingTo(u("閉じます"))) QDialog::reject();
}

void Kokyaku::ps_KokyakuGet() {
    const qint32 code = wholeOf(KokyakuCode);
    if (code <= 0 || !g_DB) return;
    try {
        Recordset rs = g_DB->query(u("SELECT * FROM 顧客マスター WHERE 顧客コード = ? ORDER BY rowid"), {code});
        // A deleted customer's code is never a customer again: the box takes the next free code.
        if (rs.eof() && tavro::customers::saysDeleted(code, this)) {
            ps_SetNewCode();
            return;
        }
        if (rs.eof()) return;
        auto text = [&](const char* column) { return rs[u(column)].toString(); };  // Null: ""
        auto whole = [&](const char* column) { return rs[u(column)].toLongLong(); };  // Null: 0
        // A stored name is shown, not typed: its stored reading becomes the reading of its characters.
        Kana->setText(text("カナ呼び名"));
        m_reading->setName(text("顧客名"));
        Mail->setText(text("郵便番号"));
        m_mail = {Mail->text(), Mail->text()};
        Add1->setText(text("住所1"));
        Add2->setText(text("住所2"));
        Tel->setText(text("電話番号"));
        Fax->setText(text("FAX番号"));
        setNumber(Sime, whole("締め日"));
        Sdate->setValue(static_cast<qint32>(whole("請求開始日")));
        Edate->setValue(static_cast<qint32>(whole("請求終了日")));
        setNumber(ZanKin, whole("請求残高"));
        SimeMei->setText(closingDayName(static_cast<int>(whole("締め日"))));
        m_phones->settle();
        settleTyping();
    } catch (const DbError& e) {
        tavro::MsgBox(u("顧客データを読み込めません。\r\n") + e.description(), tavro::vbOKOnly | tavro::vbExclamation);
    }
}

QString Kokyaku::closingDayName(int day) {
    if (day >= 1 && day <= 29) return u(" ") + QString::number(day) + u("日締");
    if (day == 30) return u("月末締");
    if (day == 99) return u("随時");
    return {};
}

std::pair<qint32, qint32> Kokyaku::billingPeriod(int n, const QDate& today) {
    const QDate thisMonth(today.year(), today.month(), 1);
    if (today.day() < n) return {ymd(dayOfMonth(thisMonth, n)), ymd(dayOfMonth(thisMonth.addMonths(1), n))};
    return {ymd(dayOfMonth(thisMonth.addMonths(-1), n)), ymd(dayOfMonth(thisMonth, n))};
}

void Kokyaku::Sime_LostFocus() {
    const qint32 n = wholeOf(Sime);
    if (n <= 0) return;
    const QDate today = tavro::today();
    if (n <= 29) {
        SimeMei->setText(closingDayName(int(n)));
        const auto [start, end] = billingPeriod(int(n), today);
        Sdate->setValue(start);
        Edate->setValue(end);
    } else if (n == 30) {
        SimeMei->setText(closingDayName(30));
    } else if (n == 99) {
        SimeMei->setText(closingDayName(99));
        Sdate->setValue(ymd(today));
        Edate->setValue(ymd(today));
    }
}

bool Kokyaku::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Leaving a box, not the window.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool left = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
        if (watched == KokyakuCode && left) {
            // Another code shows that customer; passing through changes nothing. Typing not stored
            // is given up only on Yes; on No the box shows the code it was typed for.
            if (KokyakuCode->text() != m_shownCode) {
                if (mayGiveUpTypingTo(u("顧客コード %1 の顧客を表示します").arg(KokyakuCode->text().trimmed()))) {
                    m_shownCode = KokyakuCode->text();
                    ps_KokyakuGet();
                } else {
                    KokyakuCode->setText(m_shownCode);
                }
            }
        } else if (watched == Sime && left) {
            Sime_LostFocus();
        } else if ((watched == Tel || watched == Fax) && left) {
            layOutPhone(static_cast<QLineEdit*>(watched));
        } else if (watched == ZanKin && reason == Qt::TabFocusReason) {
            QMetaObject::invokeMethod(KokyakuName, [this] { KokyakuName->setFocus(Qt::TabFocusReason); }, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Kokyaku::layOutPhone(QLineEdit* phone) {
    if (!m_phones->changed(phone)) return;
    if (!phone->text().trimmed().isEmpty()) phone->setText(tavro::formatPhone(phone->text().trimmed(), tavro::PhoneKind::Home));
    m_phones->settle(phone);
}

bool Kokyaku::save() {
    const qint32 code = wholeOf(KokyakuCode);
    if (code <= 0) {
        tavro::MsgBox(u("顧客コードが正しくないので顧客登録・修正できません。"), tavro::vbOKOnly | tavro::vbExclamation);
        KokyakuCode->setFocus();
        return false;
    }
    if (KokyakuName->text().trimmed().isEmpty()) {
        tavro::MsgBox(u("顧客名が入力されていないので顧客登録・修正できません。"), tavro::vbOKOnly | tavro::vbExclamation);
        KokyakuName->setFocus();
        return false;
    }
    Kana->setText(tavro::toReadingWidth(Kana->text()));  // also when the box was not left yet
    for (QLineEdit* phone : {Tel, Fax}) layOutPhone(phone);  // also a number whose box was not left yet
    // A postal code typed is stored whole or empty; a part of one is refused by name below.
    const std::optional<QString> mail = m_mail.typed(Mail->text());
    if (mail) {
        Mail->setText(*mail);
        m_mail = {*mail, *mail};
    }
    // The closing day and the balance are the customer record's fields: a number they cannot
    // hold is refused, never cut.
    tavro::FieldNumbers numbers;
    decltype(g_Kokyaku.締め日) closingDay = 0;
    decltype(g_Kokyaku.請求残高) balance = 0;
    numbers.take(closingDay, numberOf(Sime), tavro::customers::kClosingDayRange, u("請求締め日"));
    numbers.take(balance, numberOf(ZanKin), u("請求残高"));
    tavro::RefusedNumbers refused = numbers.refused();
    if (!mail) refused.notPostalCodes << u("郵便番号");
    if (!tavro::numbersFitOrSay(refused, this)) return false;
    try {
        if (!g_DB) throw DbError(u("データベースが開かれていません。"));
        Database& db = *g_DB;
        if (tavro::customers::isDeletedCode(db, code)) {
            tavro::MsgBox(tavro::goneText(tavro::RecordKind::Customer, code) + u("\r\n登録できません。"), tavro::vbOKOnly | tavro::vbExclamation);
            KokyakuCode->setFocus();
            return false;
        }
        // Only this form's columns: the row's other data stay.
        db.transaction([&] {
            Recordset rs = db.table(u("顧客マスター"), u("顧客コード = ?"), {code});
            if (rs.eof()) {
                rs.addNew();
                rs.setValue(u("顧客コード"), code);
            } else {
                rs.edit();
            }
            auto text = [&](const char* column, const QLineEdit* box) {
                rs.setValue(u(column), box->text().isEmpty() ? QVariant() : QVariant(box->text()));
            };
            text("顧客名", KokyakuName);
            // The reading as the customer editor stores it: the blanks the capture shows for
            // characters typed without a reading are no reading.
            const QString reading = Kana->text().trimmed();
            rs.setValue(u("カナ呼び名"), reading.isEmpty() ? QVariant() : QVariant(reading));
            rs.setValue(u("郵便番号"), mail->isEmpty() ? QVariant() : QVariant(*mail));
            text("住所1", Add1);
            text("住所2", Add2);
            text("電話番号", Tel);
            text("FAX番号", Fax);
            rs.setValue(u("締め日"), closingDay);
            rs.setValue(u("請求開始日"), Sdate->value());
            rs.setValue(u("請求終了日"), Edate->value());
            rs.setValue(u("請求残高"), balance);
            rs.update();
        });
        return true;
    } catch (const DbError& e) {
        tavro::MsgBox(u("顧客データ登録・修正できませんでした。\r\n") + e.description(), tavro::vbOKOnly | tavro::vbExclamation);
        return false;
    }
}

void Kokyaku::Command3_Click() {
    if (!save()) return;  // the entry stays
    ps_ClearData();
    ps_SetNewCode();
    KokyakuCode->setFocus();
}

void Kokyaku::Command2_Click() {
    if (!pf_KokyakuDelete(wholeOf(KokyakuCode), this)) {
        KokyakuName->setFocus();
        return;
    }
    ps_ClearData();
    ps_SetNewCode();
    KokyakuCode->setFocus();
}

void Kokyaku::Command4_Click() {
    g_PickCode = wholeOf(KokyakuCode);
    if (tavro::amountFromText(MaxSu->text()) <= 0) return;
    auto* picker = new KokyakuWindow(this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->exec();
    if (g_PickCode == 0) return;
    if (!mayGiveUpTypingTo(u("顧客コード %1 の顧客を表示します").arg(g_PickCode))) return;
    setNumber(KokyakuCode, g_PickCode);
    ps_KokyakuGet();
    KokyakuName->setFocus();
}

void Kokyaku::Command5_Click() {
    ps_ClearData();
    ps_SetNewCode();
    KokyakuCode->setFocus();
}

void Kokyaku::Command6_Click() {
    if (!mayGiveUpTypingTo(u("新しい顧客を入力します"))) return;
    ps_ClearData();
    ps_SetNewCode();
}

void Kokyaku::Command1_Click() { close(); }

/*
 * Runs the customer panel's box rules when the focus leaves a watched box the clerk changed. The
 * filter asks the panel's ChangeWatch whether the box changed, then left() picks the rule for that
 * box: a layout, a fill of the billing party or the vehicle user, or a birthday check. The box is
 * settled afterwards, so passing through it again does nothing. Fills go through fillFromTyping,
 * naming the boxes they came from, inside a FillFromTyping scope held for the rule. Two free
 * functions bring the vehicle user's boxes into line with the customer they were taken from.
 */
#include "consoles/customerrules.h"

#include "common/entrywidgets.h"
#include "platform/typedboxes.h"
#include "common/eradate.h"
#include "common/frmyubin.h"
#include "common/vbvalue.h"
#include "consoles/customerpanel.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/vehicle.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

namespace tavro::consoles {

QString pf_GetYubinJyu(const QString& postalCode) { return postal::townOfCode(postalCode); }

// Parented to the panel, so the rules go with it; the panel's boxes must exist before this runs.
// YUBIN1 is not filtered: its change is handled when YUBIN2 is left.
CustomerFieldRules::CustomerFieldRules(CustomerPanel* panel, QLineEdit* userAddress, QWidget* owner)
    : QObject(panel), m_panel(panel), m_userAddress(userAddress), m_owner(owner) {
    CustomerPanel* c = m_panel;
    for (QWidget* w : std::initializer_list<QWidget*>{c->TEL1, c->FAX, c->KEITAI, c->txtKIN_TEL, c->txt請求先[1],
                                                      c->txt請求先[2], c->YUBIN2, c->Text4, c->txt_NEN, c->txt_SEIREKI,
                                                      c->txt_TUKI, c->txt_HI})
        w->installEventFilter(this);
}

// Needs the panel's addressByCode to be set; all of the work is that object's.
void CustomerFieldRules::postalEntered() { m_panel->addressByCode->entered(); }

bool CustomerFieldRules::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    // Focus going to a message, a dialog or a popup list is not leaving the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    // Passing through a box is no change: the billing party and the vehicle user keep what the
    // customer brought in holds, stored telephone numbers and postal codes their form. The
    // billing postal code follows the two postal boxes together. (The birthday boxes are not
    // watched: their rules only bring a stored birthday's era, year and ages into line.)
    auto* box = static_cast<QWidget*>(watched);
    // Only a box the watch saw changed goes on. YUBIN2 also goes on when just YUBIN1 changed: if
    // the clerk retypes YUBIN1 and tabs through YUBIN2 unchanged, the billing postal code is still
    // refilled from both parts.
    ChangeWatch* watch = m_panel->changeWatch;
    const bool postal = box == m_panel->YUBIN2;
    if (!watch->changed(box) && !(postal && watch->changed(m_panel->YUBIN1))) return false;
    {
        // The scope ends right after left(), so it covers only that rule's fills. The postal case
        // names both postal boxes; every other case names the box twice.
        const FillFromTyping fill(m_owner, {box, postal ? m_panel->YUBIN1 : box});
        left(box);
    }
    // Settled after the rule, so leaving the box again without a new change runs nothing. The
    // filter never takes the event: it always returns false.
    watch->settle(box);
    if (postal) watch->settle(m_panel->YUBIN1);
    return false;
}

void CustomerFieldRules::left(QWidget* box) {
    CustomerPanel* c = m_panel;
    // A box blank after trimming is left as it is, not emptied; otherwise the trimmed text is laid
    // out.
    auto layout = [](QLineEdit* e, auto format) {
        if (!trimBlanks(e->text()).isEmpty()) e->setText(format(trimBlanks(e->text())));
    };
    auto phone = [](PhoneKind kind) { return [kind](const QString& t) { return formatPhone(t, kind); }; };
    if (box == c->TEL1) {
        layout(c->TEL1, phone(PhoneKind::Home));
        // Copied after the layout, so the billing telephone takes the laid-out number, with TEL1
        // named as its source.
        if (!c->TEL1->text().isEmpty()) fillFromTyping(c->txt請求先[2], c->TEL1->text(), {c->TEL1});
    } else if (box == c->FAX || box == c->txtKIN_TEL || box == c->txt請求先[2]) {
        layout(static_cast<QLineEdit*>(box), phone(PhoneKind::Home));
    } else if (box == c->KEITAI) {
        layout(c->KEITAI, phone(PhoneKind::Mobile));
    } else if (box == c->txt請求先[1]) {
        layout(c->txt請求先[1], formatBillingPostal);
    } else if (box == c->YUBIN2) {
        fillBillingPostal();
    } else if (box == c->Text4) {
        // An address left blank fills nothing: the user's and the billing addresses keep what they
        // hold.
        const QString address = trimBlanks(c->Text4->text());
        if (address.isEmpty()) return;
        // The vehicle user's address is filled only on a form that passed one in.
        if (m_userAddress) fillFromTyping(m_userAddress, address, {c->Text4});
        fillFromTyping(c->txt請求先[3], address, {c->Text4});
        fillBillingPostal();
    } else if (box == c->txt_NEN) {
        eraYearLeft();
    } else if (box == c->txt_SEIREKI) {
        yearLeft();
    } else if (box == c->txt_TUKI) {
        monthLeft();
    } else if (box == c->txt_HI) {
        dayLeft();
    }
}

void CustomerFieldRules::fillBillingPostal() {
    const QString y1 = trimBlanks(m_panel->YUBIN1->text()), y2 = trimBlanks(m_panel->YUBIN2->text());
    // With both parts blank nothing happens. Otherwise the parts are joined with '-', or the first
    // part is used alone when the second is blank: '123' and '4567' give '123-4567'.
    if (y1.isEmpty() && y2.isEmpty()) return;
    fillFromTyping(m_panel->txt請求先[1], y2.isEmpty() ? y1 : y1 + u'-' + y2, {m_panel->YUBIN1, m_panel->YUBIN2});
}

// ---- birthday ----

void CustomerFieldRules::eraYearLeft() {
    QLineEdit* nen = m_panel->txt_NEN;
    QComboBox* era = m_panel->cbo_NENGO;
    if (nen->text().isEmpty()) return;
    // A text that is not a number is thrown away and the focus goes back to the box; no era is
    // needed for this check.
    if (!isNumeric(nen->text())) {
        MsgBox(QStringLiteral("数値を入力して下さい。"), vbExclamation, QStringLiteral("Errer"), m_owner);
        nen->clear();
        nen->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Without an era, the typed year stays and the focus goes to the era list.
    if (era->currentIndex() < 0 || era->currentText().isEmpty()) {
        MsgBox(QStringLiteral("年号を選択してください！"), vbExclamation, QStringLiteral("年号未入力ERR"), m_owner);
        era->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A year beyond the era chosen is no year of it: refused, as every era year is.
    if (!eraYearFitsOrSay(nen, era->currentText(), m_owner)) {
        nen->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The Gregorian year is the era year plus the era's item data. With item data 2000 and year 3,
    // the year box gets 2003; the year box and the era list are both named as sources.
    fillFromTyping(m_panel->txt_SEIREKI, QString::number(wholeNumberOf(nen->text()) + era->currentData().toInt()), {nen, era});
}

void CustomerFieldRules::yearLeft() {
    QLineEdit* year = m_panel->txt_SEIREKI;
    if (year->text().isEmpty()) return;
    bool fits = false;
    // When the typed number does not fit toInt16, no era is looked up, and a failed database read
    // counts as no era too. Either way the era list selects nothing and the era-year box is
    // emptied.
    const qint16 y = toInt16(typedNumber(year->text()).value, &fits);
    QStringList names;
    try {
        if (fits) pus_GetEraYear(y, names);
    } catch (const DbError&) {
        names.clear();
    }
    // An era the list does not hold (one before its first year) selects nothing.
    m_panel->cbo_NENGO->setCurrentIndex(names.size() >= 2 ? m_panel->cbo_NENGO->findText(names[0]) : -1);
    carryTyping(m_panel->cbo_NENGO, {year});
    fillFromTyping(m_panel->txt_NEN, names.size() >= 2 ? names[1] : QString(), {year});
}

void CustomerFieldRules::monthLeft() {
    QLineEdit* month = m_panel->txt_TUKI;
    if (month->text().isEmpty()) return;
    const double m = typedNumber(month->text()).value;
    // Any value from 0 to 12 passes unchanged.
    if (m >= 0 && m <= 12) return;
    MsgBox(QStringLiteral("月の入力値が不正です！月は１２月までです。"), vbCritical, {}, m_owner);
    month->clear();
    month->setFocus(Qt::OtherFocusReason);
}

void CustomerFieldRules::dayLeft() {
    CustomerPanel* c = m_panel;
    if (c->txt_TUKI->text().isEmpty() || c->txt_HI->text().isEmpty()) return;
    const qint32 y = wholeNumberOf(c->txt_SEIREKI->text()), m = wholeNumberOf(c->txt_TUKI->text()),
                 d = wholeNumberOf(c->txt_HI->text());
    // The parts go to puf_DateCheck as 'y/m/d'. A result of 1 marks the day as wrong and any other
    // non-zero result the month; that box is emptied and takes the focus.
    const qint16 result = puf_DateCheck(QStringLiteral("%1/%2/%3").arg(y).arg(m).arg(d));
    if (result != 0) {
        QLineEdit* bad = result == 1 ? c->txt_HI : c->txt_TUKI;
        MsgBox(result == 1 ? QStringLiteral("日の入力値が不正です！") : QStringLiteral("月の入力値が不正です！"), vbCritical, {}, m_owner);
        bad->clear();
        bad->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A year the ages cannot be counted from shows none.
    if (y < 1 || y > 9999) {
        c->MAN->clear();
        c->KAZOE->clear();
        return;
    }
    // The ages go into MAN and KAZOE from the year, month and day as typed.
    showAges(c->MAN, c->KAZOE, y, m, d);
}

void followCustomer(QLineEdit* userName, QLineEdit* userAddress, const QString& nameBefore, const QString& addressBefore,
                    const QString& name, const QString& address, const QString& record) {
    // A value the new customer has replaces the box's text. When the new customer has none, the
    // box is emptied only if it still holds exactly the previous customer's value. With before
    // 'A', the box emptied still shows 'A'; text the clerk changed to 'B' stays.
    const auto follow = [&record](QLineEdit* box, const QString& before, const QString& now) {
        if (!now.isEmpty()) fillFromRecord(box, now, record);
        else if (!before.isEmpty() && box->text() == before) box->clear();
    };
    follow(userName, nameBefore, name);
    follow(userAddress, addressBefore, address);
}

void followStoredCustomer(QLineEdit* userName, QLineEdit* userAddress, const QString& record, const QString& name,
                          const QString& address) {
    // A null box is skipped, as is a box whose value came from another record or one that already
    // shows the stored value.
    for (const auto& [box, now] : {std::pair{userName, name}, {userAddress, address}})
        if (box && recordOf(box) == record && box->text() != now) fillFromRecord(box, now, record);
}

}  // namespace tavro::consoles

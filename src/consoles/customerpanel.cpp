/*
 * Builds the customer card's widgets on a form and moves the current customer between the globals
 * g_Kokyaku and g_KokyakuCode and the boxes: ps_DataShow fills the boxes, collect reads them back,
 * and store saves the record. remember keeps the code and record shown, so makeCurrent can restore
 * the globals after another window changed them. One ChangeWatch covers the name, phone, postal
 * and address boxes, and m_typed covers every entry box to tell which ones the clerk typed in.
 * When the shown customer is stored elsewhere, showStoredNow refreshes the untyped boxes and keeps
 * the typed ones through m_keep. chainSteps gives the order in which Enter moves between the
 * boxes.
 */
#include "consoles/customerpanel.h"

#include "common/eradate.h"
#include "common/frmyubin.h"
#include "common/kanareading.h"
#include "common/vbvalue.h"
#include "consoles/customerrules.h"
#include "customers/kokyaku.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/recordcommand.h"
#include "platform/typedboxes.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>

namespace tavro::consoles {

namespace {

// Strips only ASCII spaces at both ends, not full-width spaces or tabs: "  山田 " becomes "山田".
QString trimmedText(const QLineEdit* e) {
    QString t = e->text();
    qsizetype b = 0, n = t.size();
    while (b < n && t[b] == u' ') ++b;
    while (n > b && t[n - 1] == u' ') --n;
    return t.mid(b, n - b);
}

// Empty text selects nothing. Text the list lacks stays shown as typed in an editable box, while a
// non-editable box is left with no selection.
void setComboText(QComboBox* cb, const QString& text) {
    const int i = text.isEmpty() ? -1 : cb->findText(text);
    cb->setCurrentIndex(i);
    if (i < 0 && cb->isEditable()) cb->setEditText(text);
}

}  // namespace

CustomerPanel::CustomerPanel(QWidget* form) : QObject(form) {
    // Input methods, lengths and alignments: the forms' input settings (consoles/fieldentry.h).
    auto line = [form](const char* name) {
        auto* e = new QLineEdit(form);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    };
    // Value labels are sunken panels of a fixed height.
    auto label = [form](const char* name) {
        auto* l = new QLabel(form);
        l->setObjectName(QString::fromUtf8(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        l->setMinimumWidth(40);
        return l;
    };
    // Only input-method hints: the boxes still accept any characters.
    auto numbersOnly = [](QWidget* w) { w->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhPreferLatin); };

    im_NO = line("im_NO");
    im_NO->setAlignment(Qt::AlignCenter);
    // Shows the customer code and is not edited.
    im_NO->setReadOnly(true);
    SSidou = label("SSidou");
    lblGone = new QLabel(form);
    lblGone->setObjectName(QStringLiteral("lblGone"));
    lblGone->setStyleSheet(QStringLiteral("color: red;"));
    // It takes the room the bar leaves free: shown or hidden, it moves nothing.
    QSizePolicy room(QSizePolicy::Ignored, QSizePolicy::Preferred);
    room.setRetainSizeWhenHidden(true);
    lblGone->setSizePolicy(room);
    lblGone->hide();
    // Today's date for the card, shown but never focused or edited.
    KYOU = new EraDateBox(form);
    KYOU->setObjectName(QStringLiteral("KYOU"));
    KYOU->setReadOnly(true);
    KYOU->setFocusPolicy(Qt::NoFocus);
    KYOU->setDisplayFormat(QStringLiteral("ggg ee年mm月dd日"));
    Text1 = line("Text1");
    Text1->setToolTip(QStringLiteral("ﾃﾞｰﾀ修正ﾓｰﾄﾞ時、自動変換はすべて消した場合のみ使えます"));
    txt氏名2 = line("txt氏名2");
    Text2 = line("Text2");
    Text2->setToolTip(QStringLiteral("直接修正は自動変換には反映されませ！"));
    // Editable, so a value outside its three entries can still be shown and typed.
    SEX = new QComboBox(form);
    SEX->setObjectName(QStringLiteral("SEX"));
    SEX->setEditable(true);
    TEL1 = line("TEL1");
    FAX = line("FAX");
    KEITAI = line("KEITAI");
    YUBIN1 = line("YUBIN1");
    YUBIN2 = line("YUBIN2");
    Text4 = line("Text4");
    Text3 = line("Text3");
    txt_SEIREKI = line("txt_SEIREKI");
    cbo_NENGO = new QComboBox(form);
    cbo_NENGO->setObjectName(QStringLiteral("cbo_NENGO"));
    txt_NEN = line("txt_NEN");
    txt_TUKI = line("txt_TUKI");
    txt_HI = line("txt_HI");
    MAN = label("MAN");
    KAZOE = label("KAZOE");
    txt_KINMU_MEI = line("txt_KINMU_MEI");
    txtKIN_TEL = line("txtKIN_TEL");
    txtKIN_JYU = line("txtKIN_JYU");
    txt_BUKA = line("txt_BUKA");
    txtNAI_TEL = line("txtNAI_TEL");
    // Both boxes say 未使用 and are disabled, though chainSteps still links them.
    for (QLineEdit* e : {txt_BUKA, txtNAI_TEL}) {
        e->setText(QStringLiteral("未使用"));
        e->setEnabled(false);
    }
    txt_MEMO = new QPlainTextEdit(form);
    txt_MEMO->setObjectName(QStringLiteral("txt_MEMO"));
    txt_MEMO->setPlaceholderText(QStringLiteral("特記入力欄です。趣味・特徴など記入"));
    // Tab leaves the memo instead of inserting a tab character.
    txt_MEMO->setTabChangesFocus(true);
    txt_MEMO->setMaximumHeight(90);
    txt請求残高 = new AmountBox(form);
    txt請求残高->setObjectName(QStringLiteral("txt請求残高"));
    Im請求開始日 = new EraDateBox(form);
    Im請求開始日->setObjectName(QStringLiteral("Im請求開始日"));
    txt締日 = line("txt締日");
    txt締日->setAlignment(Qt::AlignCenter);
    // Their object names are txt請求先_0 to txt請求先_3, while field() finds them as txt請求先(0) to
    // txt請求先(3).
    for (int i = 0; i < 4; ++i) txt請求先[i] = line(QStringLiteral("txt請求先_%1").arg(i).toUtf8().constData());
    txtKouTin = new AmountBox(form);
    txtKouTin->setObjectName(QStringLiteral("txtKouTin"));
    txt割引率 = line("txt割引率");
    txt割引率->setAlignment(Qt::AlignCenter);
    for (QWidget* w : std::initializer_list<QWidget*>{TEL1, FAX, KEITAI, YUBIN1, YUBIN2, txt_SEIREKI, txt_NEN, txt_TUKI,
                                                      txt_HI, txtKIN_TEL, txt締日, txt割引率})
        numbersOnly(w);
    // The birthday's boxes hold their whole numbers (an era year, a Western year, month, day).
    for (const auto& [w, longest] : {std::pair<QWidget*, const char*>{txt_NEN, "00"}, {txt_SEIREKI, "0000"}, {txt_TUKI, "00"},
                                     {txt_HI, "00"}, {MAN, "000"}, {KAZOE, "000"}})
        widenToText(w, QString::fromLatin1(longest));
    SEX->addItems({QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("会")});
    SEX->setCurrentIndex(-1);
    // The reading box Text2 is tied to the name box Text1. When Text2's width handling applies,
    // the reading is derived again.
    reading = new ReadingCapture(Text1, Text2, this);
    keepReadingWidth(Text2, [this] { reading->rederive(); });
    changeWatch = new ChangeWatch(this);
    // This watch covers only the name, phones, postal codes and address.
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, TEL1, FAX, KEITAI, txtKIN_TEL, txt請求先[1], txt請求先[2], YUBIN1,
                                                      YUBIN2, Text4})
        changeWatch->watch(w);
    addressByCode = new postal::AddressByCode(YUBIN1, YUBIN2, Text4, pf_GetYubinJyu, this);
    // Every entry box is watched here and listed in m_typedBoxes, so holdsTypingIn and
    // holdsTypingBesides count only these boxes.
    m_typed = new ChangeWatch(this);
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, txt氏名2, Text2, SEX, TEL1, FAX, KEITAI, YUBIN1, YUBIN2, Text4, Text3,
                                                      txt_SEIREKI, cbo_NENGO, txt_NEN, txt_TUKI, txt_HI, txt_KINMU_MEI, txtKIN_TEL,
                                                      txtKIN_JYU, txt_MEMO, txt請求残高, Im請求開始日, txt締日, txt請求先[0],
                                                      txt請求先[1], txt請求先[2], txt請求先[3], txtKouTin, txt割引率}) {
        m_typed->watch(w);
        m_typedBoxes << w;
    }
    listenToChanges(this, [this](const RecordChanges& changes) {
        // Only the last change recorded for the code shown matters. A new, unstored card ignores
        // both kinds.
        const auto c = changes.last(RecordKind::Customer, m_code);
        if (c && c->what == RecordChange::Stored && m_stored) showStoredNow();
        // The customer shown deleted elsewhere: said in place (its store refuses it by name).
        if (c && c->what == RecordChange::Deleted && m_stored) {
            lblGone->setText(goneText(RecordKind::Customer, m_code) + QStringLiteral("（他の画面で削除されました）"));
            lblGone->setToolTip(lblGone->text());
            lblGone->show();
        }
    });
}

// A code above the highest one known belongs to a card not stored yet.
bool CustomerPanel::isNew() { return g_KokyakuCode > g_MaxKokyakuCode; }

bool CustomerPanel::holdsTyping() const { return m_typed->anyTyped(); }

// A box outside m_typedBoxes never counts as typed.
bool CustomerPanel::holdsTypingIn(const QList<const QWidget*>& boxes) const {
    return std::any_of(boxes.begin(), boxes.end(), [this](const QWidget* b) { return m_typedBoxes.contains(b) && m_typed->typed(b); });
}

bool CustomerPanel::holdsTypingBesides(const QList<const QWidget*>& boxes) const {
    return std::any_of(m_typedBoxes.begin(), m_typedBoxes.end(), [&](const QWidget* b) { return !boxes.contains(b) && m_typed->typed(b); });
}

QString CustomerPanel::shownName() const {
    // A new card or a closed database gives no name. A stored customer without a name gives "".
    if (!m_stored || !g_DB) return {};
    try {
        return customers::storedCustomerName(*g_DB, m_code).value_or(QString());
    } catch (const DbError&) {
        // The card is named by its code when the name cannot be read.
        return QStringLiteral("顧客コード %1").arg(m_code);
    }
}

bool CustomerPanel::bringInNamed(const QString& name, QWidget* form) {
    // pf_CheckData makes the customer found current (g_KokyakuCode, g_Kokyaku).
    if (!pf_CheckData(name, 0)) return false;
    // The code found is kept here because makeCurrent may put the shown card's code back into the
    // globals.
    const qint32 found = g_KokyakuCode;
    QString named = QStringLiteral("顧客コード %1").arg(found);
    try {
        if (g_DB) named = customers::storedCustomerName(*g_DB, found).value_or(named);
    } catch (const DbError&) {
        // named by its code
    }
    // Typing in the name and reading boxes is left out, since those hold the name being searched
    // for. Only typing elsewhere counts as work that would be lost.
    if (!mayReplaceShown({{QStringLiteral("顧客"), shownName(), holdsTypingBesides({Text1, Text2})}},
                         QStringLiteral("%1 の顧客を表示します").arg(named), form)) {
        makeCurrent();  // the card as typed, and its customer current again
        return false;
    }
    showCode();
    ps_DataShow();
    return true;
}

void CustomerPanel::clear() {
    for (QLineEdit* e : {Text1, txt氏名2, Text2, TEL1, FAX, KEITAI, YUBIN1, YUBIN2, Text4, Text3, txt_SEIREKI, txt_NEN,
                         txt_TUKI, txt_HI, txt_KINMU_MEI, txtKIN_JYU, txtKIN_TEL, static_cast<QLineEdit*>(txtKouTin),
                         txt割引率, static_cast<QLineEdit*>(txt請求残高), txt締日, txt請求先[0], txt請求先[1],
                         txt請求先[2], txt請求先[3]})
        e->clear();
    txt_MEMO->clear();
    // A new card starts empty: the sex of the customer shown before is not the new one's.
    SEX->setCurrentIndex(-1);
    SEX->setEditText({});
    cbo_NENGO->setCurrentIndex(-1);
    MAN->clear();
    KAZOE->clear();
    // A cleared card's billing start date is the day shown in KYOU.
    Im請求開始日->setValue(KYOU->value());
    pus_ClearKokyaku();
    addressByCode->settle();
    m_billingCode = {};
    // The watches settle after the boxes are emptied, so the empty card is the baseline and
    // nothing in it counts as typed.
    changeWatch->settle();
    m_shown = g_Kokyaku;
    m_typed->settle();
    remember();
}

void CustomerPanel::ps_DataShow() {
    const typKokyaku& k = g_Kokyaku;
    // Boxes the clerk works in while the panel follows a stored change stay as they are.
    auto put = [this](std::initializer_list<QWidget*> boxes) {
        // A box is filled only when it is not in m_keep. m_keep is empty except during
        // showStoredNow, so a normal show fills every box.
        return std::none_of(boxes.begin(), boxes.end(), [this](QWidget* w) { return m_keep.contains(w); });
    };
    auto text = [&](QLineEdit* e, const QString& t) {
        if (put({e})) e->setText(t);
    };
    // A stored name is shown, not typed: its stored reading becomes the reading of its characters.
    if (put({Text1, Text2})) {
        Text2->setText(k.カナ呼び名);
        reading->setName(k.顧客名);
    }
    text(txt氏名2, k.氏名);
    text(TEL1, k.電話番号);
    text(FAX, k.FAX番号);
    text(KEITAI, k.携帯番号);
    text(Text4, k.住所1);
    text(Text3, k.住所2);
    if (put({SEX})) SEX->setEditText(k.性別);
    // A code stored without a dash shows whole in the first box.
    const bool postalShown = put({YUBIN1, YUBIN2});
    if (postalShown) {
        // "123-4567" gives "123" and "4567". A code with no dash, such as "1234567", goes whole
        // into the first box, and value(1) leaves the second empty.
        const QStringList postal = k.郵便番号.split(u'-');
        YUBIN1->setText(k.郵便番号.isEmpty() ? QString() : postal.value(0));
        YUBIN2->setText(k.郵便番号.isEmpty() ? QString() : postal.value(1));
    }

    // An empty birthday and the bare separators "//" both mean no birthday.
    const bool noBirthday = k.誕生日.isEmpty() || k.誕生日 == u"//";
    if (!put({cbo_NENGO, txt_NEN, txt_SEIREKI, txt_TUKI, txt_HI})) {
        // typed: the birthday boxes stay as the clerk left them
    } else if (noBirthday) {
        cbo_NENGO->setCurrentIndex(-1);
        for (QLineEdit* e : {txt_NEN, txt_SEIREKI, txt_TUKI, txt_HI}) e->clear();
        MAN->clear();
        KAZOE->clear();
    } else {
        // For "1980/5/3" the year 1980 gives the era name and era year. A failed era lookup leaves
        // the era box and era year empty, while the Western year, month and day are still shown.
        const QStringList ymd = k.誕生日.split(u'/');
        QStringList era;
        try {
            pus_GetEraYear(qint16(ymd.value(0).toInt()), era);
        } catch (const DbError&) {
            era.clear();
        }
        setComboText(cbo_NENGO, era.value(0));
        txt_NEN->setText(era.value(1));
        txt_SEIREKI->setText(ymd.value(0));
        txt_TUKI->setText(ymd.value(1));
        txt_HI->setText(ymd.value(2));
        showAges(ymd.value(0).toInt(), ymd.value(1).toInt(), ymd.value(2).toInt());
    }
    text(txt_KINMU_MEI, k.勤務先名);
    text(txtKIN_TEL, k.勤務先電話);
    if (put({txt_MEMO})) txt_MEMO->setPlainText(memoShown(k.Memo));
    text(txtKIN_JYU, k.勤務先住所);
    if (put({txt請求残高})) txt請求残高->setValue(k.請求残高);
    if (put({Im請求開始日})) Im請求開始日->setValue(k.請求開始日);
    text(txt請求先[0], k.請求先氏名);
    if (put({txt請求先[1]})) {
        txt請求先[1]->setText(k.請求先郵便番号);
        // Keeps the stored code with the text shown, so collect can tell a billing code left as
        // shown from one typed.
        m_billingCode = {k.請求先郵便番号, txt請求先[1]->text()};
    }
    text(txt請求先[2], k.請求先電話);
    text(txt請求先[3], k.請求先住所);
    if (put({txtKouTin})) txtKouTin->setValue(k.工賃単価);
    text(txt割引率, QString::number(k.部品割引率));
    text(txt締日, QString::number(k.締め日));
    // The address lookup settles on the stored code, so showing it does not count as typing a
    // code.
    if (postalShown) addressByCode->settle(k.郵便番号);
    // Only the refreshed boxes get a new baseline. The kept boxes stay marked as typed.
    changeWatch->settleAllBut(m_keep);
    m_shown = k;
    m_typed->settleAllBut(m_keep);
    remember();
}

void CustomerPanel::showStoredNow() {
    std::optional<typKokyaku> now;
    try {
        // Only reached for a stored card, whose code is m_code.
        if (g_DB) now = customers::storedCustomer(*g_DB, m_code);
    } catch (const DbError&) {
        return;  // read again when it is stored next
    }
    // No row, or a row equal to what the card shows, changes nothing.
    if (!now || *now == m_shown) return;
    // ps_DataShow and collect overwrite the globals and m_refused, so they are saved here and
    // restored below.
    const typKokyaku current = g_Kokyaku;
    const qint32 currentCode = g_KokyakuCode;
    const RefusedNumbers refused = m_refused;
    const typKokyaku before = m_shown;
    // The boxes the clerk works in keep what they hold; the others show the customer as stored now.
    m_keep = m_typed->inUse();
    g_Kokyaku = *now;
    g_KokyakuCode = m_code;
    ps_DataShow();
    if (!m_keep.isEmpty()) {
        // What those boxes hold is weighed against what they showed before, so that a value the
        // clerk typed over one stored meanwhile is still named when the panel is stored.
        collect();
        // followedBaseline combines the old baseline, the collected boxes and the stored row into
        // the new baseline.
        m_shown = customers::followedBaseline(before, g_Kokyaku, *now);
    }
    m_keep.clear();
    m_refused = refused;
    g_Kokyaku = current;
    g_KokyakuCode = currentCode;
    // The callback gets the customer as stored now.
    if (followed) followed(*now);
}

QString CustomerPanel::recordName() const { return recordSource(QStringLiteral("顧客"), m_code); }

bool CustomerPanel::refusesGone(QWidget* form) const {
    // A new card, a code of 0 or below, or a closed database never refuses.
    if (!m_stored || m_code <= 0 || !g_DB) return false;
    return saysGone(
        RecordKind::Customer, m_code, [this] { return customers::storedCustomer(*g_DB, m_code).has_value(); },
        QStringLiteral("表示中の顧客は登録も、他の画面で開くこともできません。\r\n新しい顧客として登録するときは「新ｶｰﾄﾞ」から入力して下さい。"),
        form);
}

void CustomerPanel::collect() {
    typKokyaku& k = g_Kokyaku;
    // Every field is taken from its box. Blanks are stripped with trimmedText, except for the sex
    // and memo, which use QString::trimmed.
    k.顧客名 = trimmedText(Text1);
    k.氏名 = trimmedText(txt氏名2);
    k.カナ呼び名 = toReadingWidth(trimmedText(Text2));  // also when the box was not left yet
    k.電話番号 = trimmedText(TEL1);
    k.FAX番号 = trimmedText(FAX);
    k.携帯番号 = trimmedText(KEITAI);
    // Boxes that still show the stored code keep it as it was stored (two dashes, three digits);
    // a code typed is stored whole or empty, a part of one is refused by name (refusedNumbers).
    QStringList notCodes;
    const std::optional<QString> code =
        addressByCode->codeAsShown() ? std::optional<QString>(addressByCode->storedCode()) : postal::typedCode(YUBIN1->text(), YUBIN2->text());
    if (code) k.郵便番号 = *code;
    else notCodes << QStringLiteral("郵便番号");
    k.住所1 = trimmedText(Text4);
    k.住所2 = trimmedText(Text3);
    k.性別 = SEX->currentText().trimmed();
    k.勤務先名 = trimmedText(txt_KINMU_MEI);
    k.勤務先住所 = trimmedText(txtKIN_JYU);
    k.勤務先電話 = trimmedText(txtKIN_TEL);
    k.請求開始日 = Im請求開始日->value();
    // The billing end date is always reset to 0.
    k.請求終了日 = 0;
    k.請求先氏名 = trimmedText(txt請求先[0]);
    // The billing postal code follows the same rule through m_billingCode.
    if (const std::optional<QString> billing = m_billingCode.typed(txt請求先[1]->text())) k.請求先郵便番号 = *billing;
    else notCodes << QStringLiteral("請求先郵便番号");
    k.請求先住所 = trimmedText(txt請求先[3]);
    k.請求先電話 = trimmedText(txt請求先[2]);
    // The numbers (the birthday's included) go into their fields only when they are numbers
    // their fields hold; the others are named when the screen is stored (refusedNumbers).
    m_refused = customers::takeCustomerNumbers({txt請求残高->text(), txtKouTin->text(), txt締日->text(), txt割引率->text(),
                                                txt_SEIREKI->text(), txt_TUKI->text(), txt_HI->text()});
    // takeCustomerNumbers fills the number refusals, and the postal-code refusals are set on top
    // of them.
    m_refused.notPostalCodes = notCodes;
    k.Memo = memoStored(txt_MEMO->toPlainText().trimmed());
    // m_record then holds the card as typed, which makeCurrent restores.
    remember();
}

bool CustomerPanel::ps_GetNewCode() {
    if (!ps_NewKokyakuCode()) return false;
    // The highest code is shown with thousands separators, such as 12,345, and zero is shown as
    // "0".
    SSidou->setText(g_MaxKokyakuCode == 0 ? QStringLiteral("0") : formatNumber(g_MaxKokyakuCode, QStringLiteral("###,###")));
    showCode();
    return true;
}

void CustomerPanel::showToday(qint32 yyyymmdd) { KYOU->setValue(yyyymmdd); }

// Sets the day globals from today and shows the date in KYOU as year*10000 + month*100 + day.
void CustomerPanel::startDay() {
    const QDate t = tavro::today();
    g_NowYear = qint16(t.year());
    g_NowMonth = qint16(t.month());
    g_NowDay = qint16(t.day());
    showToday(t.year() * 10000 + t.month() * 100 + t.day());
}

bool CustomerPanel::read(qint32 code) {
    // When the read fails, the previous record is put back into g_Kokyaku.
    const typKokyaku before = g_Kokyaku;
    pus_ClearKokyaku();
    if (pf_DataGet(code)) return true;
    g_Kokyaku = before;
    return false;
}

void CustomerPanel::showCode() {
    // remember follows, so m_code and m_stored match the code now shown.
    im_NO->setText(QString::number(g_KokyakuCode));
    remember();
}

void CustomerPanel::remember() {
    // Hides a deletion notice when the card changes to another code, so the notice is never shown
    // for the wrong customer.
    if (g_KokyakuCode != m_code) lblGone->hide();
    m_code = g_KokyakuCode;
    m_stored = !isNew();
    m_record = g_Kokyaku;
}

void CustomerPanel::makeCurrent() {
    g_KokyakuCode = m_code;
    g_Kokyaku = m_record;
    // For a stored card, the highest known code is raised to cover it.
    if (m_stored) {
        g_MaxKokyakuCode = std::max(g_MaxKokyakuCode, m_code);
    } else if (!isNew()) {
        // Another window stored a customer under the code shown for this new one.
        ps_GetNewCode();
    }
}

void CustomerPanel::ps_Set年号(int fromYear) {
    // The era list is rebuilt from the given year.
    cbo_NENGO->clear();
    fillEraList(cbo_NENGO, fromYear);
}

bool CustomerPanel::birthdayEmptied() const {
    // The era boxes are not checked, only the Western year, month and day.
    return trimmedText(txt_SEIREKI).isEmpty() && trimmedText(txt_TUKI).isEmpty() && trimmedText(txt_HI).isEmpty();
}

QList<StoredValue> CustomerPanel::valuesToWeigh() const {
    // Only a stored card is compared, three ways: as shown, as typed and as stored now.
    if (!m_stored || m_code <= 0 || !g_DB) return {};
    try {
        const std::optional<typKokyaku> now = customers::storedCustomer(*g_DB, m_code);
        return now ? customers::customerValues(m_shown, g_Kokyaku, *now, birthdayEmptied()) : QList<StoredValue>{};
    } catch (const DbError&) {
        return {};  // the store reports its own failure
    }
}

bool CustomerPanel::store() {
    if (!isNew()) {
        // An existing customer is stored against m_shown as its baseline. After success, the
        // stored record becomes the new baseline.
        if (!pf_DataAdd(g_KokyakuCode, birthdayEmptied(), &m_shown)) return false;
        m_shown = g_Kokyaku;
        m_typed->settle();  // the boxes show the customer as stored
        return true;
    }
    qint32 code = 0;
    // A new customer gets its code from pf_DataAddNew. showCode records it, so m_stored becomes
    // true from then on.
    if (!pf_DataAddNew(code)) return false;
    g_KokyakuCode = code;
    g_MaxKokyakuCode = std::max(g_MaxKokyakuCode, code);
    showCode();
    m_typed->settle();
    return true;
}

std::vector<ChainStep> CustomerPanel::chainSteps(QWidget* afterAddress) const {
    // Each step names a box and the box Enter moves to from it. Later steps carry a flag and, for
    // most of them, the box before. The last billing box has no step, and the disabled pair ends
    // with nullptr.
    return {
        {Text1, to(txt氏名2)},
        {txt氏名2, to(Text2)},
        {Text2, to(SEX)},
        {SEX, to(TEL1)},
        {TEL1, to(FAX)},
        {FAX, to(KEITAI)},
        {KEITAI, to(YUBIN1)},
        {YUBIN1, to(YUBIN2)},
        {YUBIN2,
         [this]() -> QWidget* {
             // The address for the postal code is looked up before the focus reaches the address
             // box.
             if (rules) rules->postalEntered();  // the address of the code first
             return Text4;
         }},
        {Text4, to(Text3)},
        {Text3, to(afterAddress)},
        {txt_SEIREKI, [this]() -> QWidget* { return txt_SEIREKI->text().isEmpty() ? static_cast<QWidget*>(cbo_NENGO) : txt_TUKI; },
         true, Text3},
        {cbo_NENGO,
         [this]() -> QWidget* {
             // Choosing an era empties the era year, so it is typed again for that era.
             txt_NEN->clear();
             return txt_NEN;
         }},
        {txt_NEN, to(txt_TUKI), true, cbo_NENGO},
        {txt_TUKI, to(txt_HI), true, txt_NEN},
        {txt_HI, to(txt_KINMU_MEI), true, txt_TUKI},
        {txt_KINMU_MEI, to(txtKIN_TEL), true, txt_HI},
        {txtKIN_TEL, to(txtKIN_JYU), true, txt_KINMU_MEI},
        {txtKIN_JYU, to(txt_MEMO), true, txtKIN_TEL},
        {txt_MEMO, to(txt請求残高), true, txtKIN_JYU},
        {txt請求残高, to(Im請求開始日), true, txt_MEMO},
        {Im請求開始日, to(txt締日), true, txt請求残高},
        {txt締日, to(txt請求先[0]), true},
        {txt請求先[0], to(txt請求先[1]), true, txt締日},
        {txt請求先[1], to(txt請求先[2]), true, txt請求先[0]},
        {txt請求先[2], to(txt請求先[3]), true, txt請求先[1]},
        {txt_BUKA, to(txtNAI_TEL)},
        {txtNAI_TEL, nullptr},
    };
}

QWidget* CustomerPanel::field(const QString& name) const {
    // The map is built on each call. An unknown name gives nullptr, and the date, code and age
    // displays are not included.
    const QHash<QString, QWidget*> fields = {
        {QStringLiteral("Text1"), Text1},           {QStringLiteral("txt氏名2"), txt氏名2},
        {QStringLiteral("Text2"), Text2},           {QStringLiteral("SEX"), SEX},
        {QStringLiteral("TEL1"), TEL1},             {QStringLiteral("FAX"), FAX},
        {QStringLiteral("KEITAI"), KEITAI},         {QStringLiteral("YUBIN1"), YUBIN1},
        {QStringLiteral("YUBIN2"), YUBIN2},         {QStringLiteral("Text4"), Text4},
        {QStringLiteral("Text3"), Text3},           {QStringLiteral("txt_SEIREKI"), txt_SEIREKI},
        {QStringLiteral("cbo_NENGO"), cbo_NENGO},   {QStringLiteral("txt_NEN"), txt_NEN},
        {QStringLiteral("txt_TUKI"), txt_TUKI},     {QStringLiteral("txt_HI"), txt_HI},
        {QStringLiteral("txt_KINMU_MEI"), txt_KINMU_MEI}, {QStringLiteral("txtKIN_TEL"), txtKIN_TEL},
        {QStringLiteral("txtKIN_JYU"), txtKIN_JYU}, {QStringLiteral("txt_BUKA"), txt_BUKA},
        {QStringLiteral("txtNAI_TEL"), txtNAI_TEL}, {QStringLiteral("txt_MEMO"), txt_MEMO},
        {QStringLiteral("txt請求残高"), txt請求残高}, {QStringLiteral("Im請求開始日"), Im請求開始日},
        {QStringLiteral("txt締日"), txt締日},       {QStringLiteral("txt請求先(0)"), txt請求先[0]},
        {QStringLiteral("txt請求先(1)"), txt請求先[1]}, {QStringLiteral("txt請求先(2)"), txt請求先[2]},
        {QStringLiteral("txt請求先(3)"), txt請求先[3]}, {QStringLiteral("txtKouTin"), txtKouTin},
        {QStringLiteral("txt割引率"), txt割引率},
    };
    return fields.value(name);
}

// The ages go into the MAN and KAZOE labels.
void CustomerPanel::showAges(int year, int month, int day) { tavro::showAges(MAN, KAZOE, year, month, day); }

}  // namespace tavro::consoles

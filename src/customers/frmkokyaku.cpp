#include "customers/frmkokyaku.h"

#include "common/entrywidgets.h"
#include "platform/typedboxes.h"
#include "common/eradate.h"
#include "common/frmyubin.h"
#include "common/postal.h"
#include "common/textnum.h"
#include "common/vbvalue.h"
#include "customers/handedcustomer.h"
#include "customers/handoff.h"
#include "customers/kokyaku.h"
#include "customers/kokyakuwindow.h"
#include "customers/webmap.h"
#include "platform/appfolder.h"
#include "platform/clock.h"
#include "platform/componentloader.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/keychain.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "platform/storedvalues.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/windowregistry.h"

#include <QScopeGuard>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace tavro;


namespace {

using tavro::customers::EraDateBox;
using tavro::customers::PhoneKind;

const QString kNoCustomer = QStringLiteral("顧客が選択されていません！");
const QString kSaveFailed = QStringLiteral("顧客データ登録・修正できませんでした。");

QString trimmedText(const QLineEdit* e) { return e->text().trimmed(); }

// Shows a text in a combo box: the entry of that text when there is one, else just the text.
void setComboText(QComboBox* cb, const QString& text) {
    const int i = text.isEmpty() ? -1 : cb->findText(text);
    cb->setCurrentIndex(i);
    if (i < 0 && cb->isEditable()) cb->setEditText(text);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

frm顧客のみ::frm顧客のみ(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm顧客のみ"));
    setWindowTitle(QStringLiteral("顧客データ内容"));
    setModal(true);
    buildUi();
    buildChain();
    m_typed = new tavro::ChangeWatch(this);
    m_typed->watchAll(this);
    Form_Load();
    tavro::listenToChanges(this, [this](const tavro::RecordChanges& changes) {
        const auto c = changes.last(tavro::RecordKind::Customer, g_KokyakuCode);
        if (c && c->what == tavro::RecordChange::Stored && m_showsStored) showStoredNow();
    });
}

void frm顧客のみ::showStoredNow() {
    std::optional<typKokyaku> now;
    try {
        if (g_DB) now = tavro::customers::storedCustomer(*g_DB, g_KokyakuCode);
    } catch (const DbError&) {
        return;  // read again when it is stored next
    }
    if (!now || *now == m_shown) return;
    const typKokyaku current = g_Kokyaku;
    const typKokyaku before = m_shown;
    const bool birthdayCleared = m_birthdayCleared;
    // The boxes the clerk works in keep what they hold; the others show the customer as stored now.
    m_keep = m_typed->inUse();
    g_Kokyaku = *now;
    ps_ScreenSet();
    if (!m_keep.isEmpty()) {
        // What those boxes hold is weighed against what they showed before, so that a value typed
        // over one stored meanwhile is still named when the card is stored.
        collectScreen();
        m_shown = tavro::customers::followedBaseline(before, g_Kokyaku, *now);
    }
    m_keep.clear();
    m_birthdayCleared = birthdayCleared;
    g_Kokyaku = current;
}

bool frm顧客のみ::isChanged() const { return m_changed != 0 || (m_typed && m_typed->anyTyped()); }

frm顧客のみ::~frm顧客のみ() { Form_Unload(); }

void frm顧客のみ::setCyancel(bool value) {
    Cyancel = value;
    setProperty("Cyancel", value);
}

QString frm顧客のみ::nameText() const {
    return FuriGana1 ? FuriGana1->mText().toString() : txtNamePlain->text();
}

QList<const QWidget*> frm顧客のみ::nameBoxes() const {
    QList<const QWidget*> out;
    if (!FuriGana1) return {txtNamePlain};
    for (const QLineEdit* e : FuriGana1->findChildren<QLineEdit*>()) out << e;
    return out;
}

QString frm顧客のみ::readingText() const {
    if (FuriGana1) return FuriGana1->fText().toString();
    // Without the control the reading cannot follow the name: the stored one is kept while the
    // name is unchanged.
    return txtNamePlain->text() == m_plainLoadedName ? m_plainLoadedReading : QString();
}

QWidget* frm顧客のみ::nameChainField() const {
    if (FuriGana1)
        if (auto* reading = FuriGana1->findChild<QLineEdit*>(QStringLiteral("Text2"))) return reading;
    return FuriGana1 ? static_cast<QWidget*>(FuriGana1) : txtNamePlain;
}

bool frm顧客のみ::isNewCustomer() const { return !m_showsStored; }

// ---- layout ----

void frm顧客のみ::buildUi() {
    auto line = [this](const char* name, int maxLength = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        if (maxLength > 0) tavro::limitBytes(e, maxLength);  // typing only: a stored text shows whole
        return e;
    };
    auto label = [this](const QString& text) { return new QLabel(text, this); };

    FuriGana1 = tavro::createFuriGana(this);
    if (FuriGana1) {
        FuriGana1->setObjectName(QStringLiteral("FuriGana1"));
    } else {
        txtNamePlain = line("FuriGana1");
    }
    txt氏名2 = line("txt氏名2");
    TEL1 = line("TEL1");
    FAX = line("FAX");
    KEITAI = line("KEITAI");
    SEX = new QComboBox(this);
    SEX->setObjectName(QStringLiteral("SEX"));
    SEX->setEditable(true);
    YUBIN1 = line("YUBIN1");
    YUBIN2 = line("YUBIN2");
    Text4 = line("Text4", 20);
    Text3 = line("Text3", 20);
    cbo_NENGO = new QComboBox(this);
    cbo_NENGO->setObjectName(QStringLiteral("cbo_NENGO"));
    cbo_NENGO->setEditable(true);
    txt_NEN = line("txt_NEN", 4);
    txt_SEIREKI = line("txt_SEIREKI");
    txt_TUKI = line("txt_TUKI", 2);
    txt_HI = line("txt_HI", 2);
    MAN = label({});
    MAN->setObjectName(QStringLiteral("MAN"));
    KAZOE = label({});
    KAZOE->setObjectName(QStringLiteral("KAZOE"));
    for (QLabel* l : {MAN, KAZOE}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(40);
        l->installEventFilter(this);
    }
    txt_KINMU_MEI = line("txt_KINMU_MEI");
    txtKIN_TEL = line("txtKIN_TEL", 12);
    txtKIN_JYU = line("txtKIN_JYU");
    txt_BUKA = line("txt_BUKA");
    txtNAI_TEL = line("txtNAI_TEL");
    txt_BUKA->setText(QStringLiteral("未使用"));
    txtNAI_TEL->setText(QStringLiteral("未使用"));
    txt_MEMO = new QPlainTextEdit(this);
    txt_MEMO->setObjectName(QStringLiteral("txt_MEMO"));
    txt_MEMO->setPlaceholderText(QStringLiteral("特記入力欄です。趣味・特徴など記入"));
    txt_MEMO->setTabChangesFocus(true);
    // The two amounts show thousands separators while they are typed (a minus typed first stays).
    auto amount = [this](const char* name) {
        auto* e = new tavro::AmountBox(this);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    };
    txt請求残高 = amount("txt請求残高");
    Im請求開始日 = new EraDateBox(this);
    Im請求開始日->setObjectName(QStringLiteral("Im請求開始日"));
    txt締日 = line("txt締日");
    for (int i = 0; i < 4; ++i) txt請求先[i] = line(QStringLiteral("txt請求先_%1").arg(i).toUtf8().constData());
    txtKouTin = amount("txtKouTin");
    txt割引率 = line("txt割引率");

    // The input method of each text box: on in hiragana for names and addresses. The boxes of
    // numbers, telephone numbers, the birthday's parts and the postal code hold their kind (no
    // input-method text): the postal code's three digits and four.
    using tavro::ImeMode;
    const std::pair<QWidget*, ImeMode> modes[] = {
        {txt氏名2, ImeMode::Hiragana},      {Text4, ImeMode::Hiragana},         {Text3, ImeMode::Hiragana},
        {txt_KINMU_MEI, ImeMode::Hiragana}, {txtKIN_JYU, ImeMode::Hiragana},    {txt_MEMO, ImeMode::Hiragana},
        {txt請求先[0], ImeMode::Hiragana},  {txt請求先[3], ImeMode::Hiragana},
    };
    for (const auto& [box, mode] : modes) tavro::setImeMode(box, mode);
    using tavro::BoxKind;
    const std::pair<QWidget*, BoxKind> kinds[] = {
        {TEL1, BoxKind::Telephone},     {FAX, BoxKind::Telephone},     {KEITAI, BoxKind::Telephone},
        {txtKIN_TEL, BoxKind::Telephone}, {txt請求先[2], BoxKind::Telephone}, {txt請求先[1], BoxKind::PostalCode},
        {txt_NEN, BoxKind::Date},       {txt_SEIREKI, BoxKind::Date},   {txt_TUKI, BoxKind::Date},
        {txt_HI, BoxKind::Date},        {txt締日, BoxKind::Number},     {txt割引率, BoxKind::Number},
    };
    for (const auto& [box, kind] : kinds) tavro::setBoxKind(box, kind);
    tavro::postalCodePart(YUBIN1, 3);
    tavro::postalCodePart(YUBIN2, 4);
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{txtKouTin, txt請求残高, txt割引率, txt締日}) e->setAlignment(Qt::AlignRight);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    Command1 = button("Command1", QStringLiteral("登録更新"));
    Command3 = button("Command3", QStringLiteral("戻る"));
    Command2 = button("Command2", QStringLiteral("顧客参照"));
    CommandButton6 = button("CommandButton6", QStringLiteral("新ｶｰﾄﾞ"));
    Command6 = button("Command6", QStringLiteral("削除"));
    Command7 = button("Command7", QStringLiteral("Map"));
    Command7->setToolTip(QStringLiteral("インターネット地図表示"));
    SSCommand1 = button("SSCommand1", QStringLiteral("住所入力支援表示"));

    // Layout.
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    int r = 0;
    // The reading component holds the reading above the name: each has its caption.
    if (FuriGana1) top->addLayout(tavro::readingAndNameCaptions(this, QStringLiteral("顧客名")), r, 0);
    else top->addWidget(label(QStringLiteral("顧客名")), r, 0);
    top->addWidget(FuriGana1 ? static_cast<QWidget*>(FuriGana1) : txtNamePlain, r, 1, 1, 3);
    top->addWidget(label(QStringLiteral("性別")), r, 4);
    top->addWidget(SEX, r++, 5);
    top->addWidget(label(QStringLiteral("氏名")), r, 0);
    top->addWidget(txt氏名2, r++, 1, 1, 3);
    top->addWidget(label(QStringLiteral("電話番号")), r, 0);
    top->addWidget(TEL1, r, 1);
    top->addWidget(label(QStringLiteral("FAX")), r, 2);
    top->addWidget(FAX, r, 3);
    top->addWidget(label(QStringLiteral("携帯")), r, 4);
    top->addWidget(KEITAI, r++, 5);
    auto* postal = new QHBoxLayout;
    postal->addWidget(YUBIN1);
    postal->addWidget(label(QStringLiteral("-")));
    postal->addWidget(YUBIN2);
    postal->addWidget(SSCommand1);
    postal->addWidget(Command7);
    top->addWidget(label(QStringLiteral("〒")), r, 0);
    top->addLayout(postal, r++, 1, 1, 5);
    top->addWidget(label(QStringLiteral("住所1")), r, 0);
    top->addWidget(Text4, r++, 1, 1, 5);
    top->addWidget(label(QStringLiteral("住所2")), r, 0);
    top->addWidget(Text3, r++, 1, 1, 5);
    auto* birth = new QHBoxLayout;
    birth->addWidget(cbo_NENGO);
    birth->addWidget(txt_NEN);
    birth->addWidget(label(QStringLiteral("年（")));
    // Wide enough for a whole Western year (the row squeezed it to three digits).
    tavro::widenToText(txt_SEIREKI, QStringLiteral("00000"));
    birth->addWidget(txt_SEIREKI);
    birth->addWidget(label(QStringLiteral("年）")));
    birth->addWidget(txt_TUKI);
    birth->addWidget(label(QStringLiteral("月")));
    birth->addWidget(txt_HI);
    birth->addWidget(label(QStringLiteral("日")));
    birth->addWidget(label(QStringLiteral("満年齢")));
    birth->addWidget(MAN);
    birth->addWidget(label(QStringLiteral("数年齢")));
    birth->addWidget(KAZOE);
    top->addWidget(label(QStringLiteral("生年月日")), r, 0);
    top->addLayout(birth, r++, 1, 1, 5);
    outer->addLayout(top);

    auto* work = new QGroupBox(QStringLiteral("勤務情報"), this);
    auto* wl = new QGridLayout(work);
    wl->addWidget(label(QStringLiteral("勤務先名")), 0, 0);
    wl->addWidget(txt_KINMU_MEI, 0, 1);
    wl->addWidget(label(QStringLiteral("勤務先電話")), 0, 2);
    wl->addWidget(txtKIN_TEL, 0, 3);
    wl->addWidget(label(QStringLiteral("勤務先住所")), 1, 0);
    wl->addWidget(txtKIN_JYU, 1, 1, 1, 3);
    wl->addWidget(label(QStringLiteral("部所属")), 2, 0);
    wl->addWidget(txt_BUKA, 2, 1);
    wl->addWidget(label(QStringLiteral("内線番号")), 2, 2);
    wl->addWidget(txtNAI_TEL, 2, 3);
    outer->addWidget(work);

    auto* memo = new QGroupBox(QStringLiteral("特記事項"), this);
    auto* ml = new QVBoxLayout(memo);
    ml->addWidget(txt_MEMO);
    outer->addWidget(memo);

    auto* bill = new QGroupBox(QStringLiteral("請求書関係情報"), this);
    auto* bl = new QGridLayout(bill);
    bl->addWidget(label(QStringLiteral("請求残高")), 0, 0);
    bl->addWidget(txt請求残高, 0, 1);
    bl->addWidget(label(QStringLiteral("請求開始日")), 0, 2);
    bl->addWidget(Im請求開始日, 0, 3);
    bl->addWidget(label(QStringLiteral("締日")), 0, 4);
    bl->addWidget(txt締日, 0, 5);
    const QStringList billCaptions = {QStringLiteral("請求先氏名"), QStringLiteral("請求先〒"), QStringLiteral("請求先電話"),
                                      QStringLiteral("請求先住所")};
    bl->addWidget(label(billCaptions[0]), 1, 0);
    bl->addWidget(txt請求先[0], 1, 1, 1, 3);
    bl->addWidget(label(billCaptions[1]), 2, 0);
    bl->addWidget(txt請求先[1], 2, 1);
    bl->addWidget(label(billCaptions[2]), 2, 2);
    bl->addWidget(txt請求先[2], 2, 3);
    bl->addWidget(label(billCaptions[3]), 3, 0);
    bl->addWidget(txt請求先[3], 3, 1, 1, 5);
    outer->addWidget(bill);

    auto* rate = new QGroupBox(this);
    auto* rl = new QHBoxLayout(rate);
    rl->addWidget(label(QStringLiteral("工賃単価")));
    rl->addWidget(txtKouTin);
    rl->addWidget(label(QStringLiteral("部品割引率")));
    rl->addWidget(txt割引率);
    rl->addWidget(label(QStringLiteral("％引き")));
    outer->addWidget(rate);

    lblGone = new QLabel(this);
    outer->addWidget(lblGone);
    m_customer = std::make_unique<tavro::customers::HandedCustomer>(this, lblGone, QList<QWidget*>{Command1},
                                                                     QStringLiteral("この顧客は登録できません。"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command2, CommandButton6, Command6, Command3}) buttons->addWidget(b);
    outer->addLayout(buttons);

    if (FuriGana1) {
        FuriGana1->setMinimumHeight(52);
        if (auto* name = FuriGana1->findChild<QLineEdit*>(QStringLiteral("Text1"))) name->setFocus();
    } else {
        txtNamePlain->setFocus();
    }

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { ps_FuncKey(9); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(CommandButton6, &QPushButton::clicked, this, [this] { CommandButton6_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });

    // The function keys: F1 to F10 as buttons the window does not show.
    QList<QAbstractButton*> keys;
    for (int i = 0; i < 10; ++i) {
        auto* key = new QPushButton(this);
        key->setObjectName(QStringLiteral("fkey%1").arg(i + 1));
        key->setAutoDefault(false);
        key->setVisible(false);
        connect(key, &QPushButton::clicked, this, [this, i] { ps_FuncKey(i); });
        keys << key;
    }
    m_fkeys = new tavro::FunctionKeyBar(this, keys);
}

// ---- keys ----

void frm顧客のみ::buildChain() {
    using tavro::to;
    m_chain = new tavro::EntryChain({
        {nameChainField(), to(txt氏名2), false, nullptr},
        {txt氏名2, to(SEX), false, nullptr},
        {TEL1, to(FAX), false, nullptr},
        {FAX, to(KEITAI), false, nullptr},
        {KEITAI, to(YUBIN1), false, nullptr},
        {YUBIN1, to(YUBIN2), false, nullptr},
        {YUBIN2,
         [this]() -> QWidget* {
             m_addressByCode->entered();
             return Text4;
         },
         false, nullptr},
        {Text4, to(Text3), false, nullptr},
        {Text3, to(txt_SEIREKI), false, nullptr},
        {txt_SEIREKI, [this]() -> QWidget* { return txt_SEIREKI->text().isEmpty() ? static_cast<QWidget*>(cbo_NENGO) : txt_TUKI; },
         true, Text3},
        {cbo_NENGO,
         [this]() -> QWidget* {
             txt_NEN->clear();
             return txt_NEN;
         },
         false, nullptr},
        {txt_NEN, to(txt_TUKI), true, cbo_NENGO},
        {txt_TUKI, to(txt_HI), true, txt_NEN},
        {txt_HI, to(txt_KINMU_MEI), true, txt_TUKI},
        {txt_KINMU_MEI, to(txtKIN_TEL), true, txt_HI},
        {txtKIN_TEL, to(txtKIN_JYU), true, txt_KINMU_MEI},
        {txtKIN_JYU, to(txt_MEMO), true, txtKIN_TEL},
        {txt_MEMO, to(txt請求残高), true, txtKIN_JYU},
        {txt請求残高, to(Im請求開始日), true, txt_MEMO},
        {Im請求開始日, to(txt締日), true, txt請求残高},
        {txt締日, to(txt請求先[0]), true, nullptr},
        {txt請求先[0], to(txt請求先[1]), true, txt締日},
        {txt請求先[1], to(txt請求先[2]), true, txt請求先[0]},
        {txt請求先[2], to(txt請求先[3]), true, txt請求先[1]},
        {txt請求先[3], to(txtKouTin), true, txt請求先[2]},
        {txtKouTin, to(txt割引率), true, txt請求先[3]},
        {txt割引率, nullptr, false, txtKouTin},
        {SEX, to(TEL1), false, nullptr},
        {txt_BUKA, to(txtNAI_TEL), false, nullptr},
    }, this);

    // Change tracking: every text box, combo box and the date box, but not the name. Installed
    // after the chains, so it sees Enter before the focus moves on.
    m_tracked = {txt氏名2, TEL1, FAX, KEITAI, SEX, YUBIN1, YUBIN2, Text4, Text3, cbo_NENGO, txt_NEN, txt_SEIREKI,
                 txt_TUKI, txt_HI, txt_KINMU_MEI, txtKIN_TEL, txtKIN_JYU, txt_BUKA, txtNAI_TEL, txt_MEMO,
                 txt請求残高, Im請求開始日, txt締日, txt請求先[0], txt請求先[1], txt請求先[2], txt請求先[3],
                 txtKouTin, txt割引率};
    for (QWidget* w : m_tracked) w->installEventFilter(this);
    m_changeWatch = new tavro::ChangeWatch(this);
    for (QWidget* w : std::initializer_list<QWidget*>{TEL1, FAX, KEITAI, txtKIN_TEL, txt請求先[1], txt請求先[2], YUBIN1,
                                                      YUBIN2, Text4})
        m_changeWatch->watch(w);
    m_addressByCode = new tavro::postal::AddressByCode(
        YUBIN1, YUBIN2, Text4, [this](const QString& code) { return pf_YubinToJyu(code); }, this);
    if (FuriGana1) {
        for (QLineEdit* e : FuriGana1->findChildren<QLineEdit*>()) e->installEventFilter(this);
    } else {
        txtNamePlain->installEventFilter(this);
    }
}

void frm顧客のみ::trackEnter(QWidget* w) {
    if (m_enterValues.entered(w)) m_changed = 1;
}

bool frm顧客のみ::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_tracked.contains(w)) trackEnter(w);
        break;
    }
    case QEvent::FocusOut: {
        // Leaving for another window (a dialog, a message) or a popup list is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        onFocusOut(w);
        break;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        onFocusIn(w, reason == Qt::MouseFocusReason);
        break;
    }
    case QEvent::MouseButtonPress:
        if (w == MAN || w == KAZOE) txt_HI->setFocus(Qt::MouseFocusReason);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frm顧客のみ::keyPressEvent(QKeyEvent* e) {
    // Enter never presses a button, and Escape does not close the window.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- leaving and entering boxes ----

void frm顧客のみ::onFocusOut(QWidget* w) {
    if (w == txtNamePlain || (FuriGana1 && FuriGana1->isAncestorOf(w))) {
        QWidget* next = QApplication::focusWidget();
        if (!FuriGana1 || !next || !FuriGana1->isAncestorOf(next)) {
            const tavro::FillFromTyping fill(this, nameBoxes());
            nameLeft();
        }
        return;
    }
    // Passing through a box is no change: the billing party of a customer shown keeps what it
    // holds, and stored telephone numbers and postal codes keep their form. The billing postal
    // code follows the two postal boxes together. (The birthday boxes are not watched: their
    // rules only bring a stored birthday's era, year and ages into line.)
    if (w == YUBIN1) return;
    const bool postal = w == YUBIN2;
    if (!m_changeWatch->changed(w) && !(postal && m_changeWatch->changed(YUBIN1))) return;
    const auto settled = qScopeGuard([this, w, postal] {
        m_changeWatch->settle(w);
        if (postal) m_changeWatch->settle(YUBIN1);
    });
    // What the rules fill from the box left is the clerk's typing where the box holds some.
    const tavro::FillFromTyping fill(this, {w, postal ? YUBIN1 : w});
    if (w == TEL1) {
        TEL1->setText(tavro::customers::formatPhone(TEL1->text(), PhoneKind::Home));
        if (!TEL1->text().isEmpty()) tavro::fillFromTyping(txt請求先[2], TEL1->text(), {TEL1});
    } else if (w == FAX || w == txtKIN_TEL || w == txt請求先[2]) {
        auto* e = static_cast<QLineEdit*>(w);
        if (!e->text().trimmed().isEmpty()) e->setText(tavro::customers::formatPhone(e->text(), PhoneKind::Home));
    } else if (w == KEITAI) {
        if (!KEITAI->text().trimmed().isEmpty())
            KEITAI->setText(tavro::customers::formatPhone(KEITAI->text(), PhoneKind::Mobile));
    } else if (w == txt請求先[1]) {
        if (!txt請求先[1]->text().trimmed().isEmpty())
            txt請求先[1]->setText(tavro::customers::formatBillingPostal(txt請求先[1]->text()));
    } else if (w == YUBIN2) {
        fillBillingPostal();
    } else if (w == Text4) {
        if (!Text4->text().trimmed().isEmpty()) {
            tavro::fillFromTyping(txt請求先[3], trimmedText(Text4), {Text4});
            fillBillingPostal();
        }
    } else if (w == txt_SEIREKI) {
        seirekiLeft();
    } else if (w == txt_NEN) {
        nenLeft();
    } else if (w == txt_TUKI) {
        tukiLeft();
    } else if (w == txt_HI) {
        hiLeft();
    }
}

void frm顧客のみ::onFocusIn(QWidget* w, bool clicked) {
    QLineEdit* address = nullptr;
    if (w == txtKIN_JYU) address = txtKIN_JYU;
    else if (std::find(txt請求先.begin(), txt請求先.end(), w) != txt請求先.end()) address = txt請求先[3];
    if (!address || m_loading || m_postalOpen || !address->text().trimmed().isEmpty()) return;
    // Passing through a stored customer (Tab, Enter) opens nothing; a click into the empty box is
    // the clerk asking for the lookup.
    if (!isNewCustomer() && !clicked) return;
    // The dialog takes the focus and gives it back: that return must not open it again.
    m_postalOpen = true;
    const std::optional<QString> picked = tavro::postal::pickOnEmptyFocus(this);
    if (picked) {
        tavro::fillByClerk(address, *picked);
        w->setFocus(Qt::ActiveWindowFocusReason);
    }
    m_postalOpen = false;
}

void frm顧客のみ::nameLeft() {
    const QString name = nameText().trimmed();
    // The name the customer was shown with (or last left with) is no change.
    if (name.isEmpty() || name == m_nameTaken) return;
    m_nameTaken = name;
    tavro::fillFromTyping(txt請求先[0], name, nameBoxes());
}

void frm顧客のみ::fillBillingPostal() {
    const QString y1 = trimmedText(YUBIN1), y2 = trimmedText(YUBIN2);
    if (y1.isEmpty() && y2.isEmpty()) return;
    // "-" & YUBIN2 when only YUBIN1 is empty
    tavro::fillFromTyping(txt請求先[1], y2.isEmpty() ? y1 : y1 + u'-' + y2, {YUBIN1, YUBIN2});
}

// ---- birthday ----

void frm顧客のみ::seirekiLeft() {
    if (txt_SEIREKI->text().isEmpty()) return;
    QStringList names;
    try {
        pus_GetEraYear(toInt16(typedNumber(txt_SEIREKI->text()).value), names);
    } catch (const DbError&) {
        names.clear();
    }
    setComboText(cbo_NENGO, names.size() >= 2 ? names[0] : QString());
    tavro::carryTyping(cbo_NENGO, {txt_SEIREKI});
    tavro::fillFromTyping(txt_NEN, names.size() >= 2 ? names[1] : QString(), {txt_SEIREKI});
}

void frm顧客のみ::nenLeft() {
    if (txt_NEN->text().isEmpty()) return;
    if (!isNumeric(txt_NEN->text())) {
        MsgBox(QStringLiteral("数値を入力して下さい。"), vbExclamation, QStringLiteral("Errer"), this);
        txt_NEN->clear();
        txt_NEN->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int i = cbo_NENGO->currentIndex();
    if (i >= 0 && !cbo_NENGO->currentText().isEmpty()) {
        // A year beyond the era chosen is no year of it: refused, as every era year is.
        if (!tavro::eraYearFitsOrSay(txt_NEN, cbo_NENGO->currentText(), this)) {
            txt_NEN->setFocus(Qt::OtherFocusReason);
            return;
        }
        const int year = toInt32(typedNumber(txt_NEN->text()).value) + cbo_NENGO->itemData(i).toInt();
        tavro::fillFromTyping(txt_SEIREKI, QString::number(year), {txt_NEN, cbo_NENGO});
    } else {
        MsgBox(QStringLiteral("年号を選択してください！"), vbExclamation, QStringLiteral("年号未入力ERR"), this);
        cbo_NENGO->setFocus(Qt::OtherFocusReason);
    }
}

void frm顧客のみ::tukiLeft() {
    if (txt_TUKI->text().isEmpty()) return;
    const double v = typedNumber(txt_TUKI->text()).value;
    if (v < 0 || v > 12) {
        MsgBox(QStringLiteral("月の入力値が不正です！月は１２月までです。"), vbCritical, {}, this);
        txt_TUKI->clear();
        txt_TUKI->setFocus(Qt::OtherFocusReason);
    }
}

void frm顧客のみ::hiLeft() {
    g_BirthYear = toInt16(typedNumber(txt_SEIREKI->text()).value);
    if (txt_TUKI->text().isEmpty()) return;
    g_BirthMonth = toInt16(typedNumber(txt_TUKI->text()).value);
    if (txt_HI->text().isEmpty()) return;
    g_BirthDay = toInt16(typedNumber(txt_HI->text()).value);
    if (checkBirthday(true) != 0) return;
    QStringList names;  // the whole birthday known: the era in force on that day
    try {
        pus_GetEraOfDate(g_BirthYear, g_BirthMonth, g_BirthDay, names);
    } catch (const DbError&) {
        names.clear();
    }
    if (names.size() >= 2) {
        setComboText(cbo_NENGO, names[0]);
        tavro::carryTyping(cbo_NENGO, {txt_SEIREKI, txt_TUKI, txt_HI});
        tavro::fillFromTyping(txt_NEN, names[1], {txt_SEIREKI, txt_TUKI, txt_HI});
    }
    showAges(g_BirthYear, g_BirthMonth, g_BirthDay);
}

int frm顧客のみ::checkBirthday(bool report) {
    const int y = toInt32(typedNumber(txt_SEIREKI->text()).value), m = toInt32(typedNumber(txt_TUKI->text()).value),
              d = toInt32(typedNumber(txt_HI->text()).value);
    const int result = puf_DateCheck(QStringLiteral("%1/%2/%3").arg(y, 4, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0')));
    if (!report || result == 0) return result;
    QLineEdit* box = result == 1 ? txt_HI : txt_TUKI;
    MsgBox(result == 1 ? QStringLiteral("日の入力値が不正です！") : QStringLiteral("月の入力値が不正です！"), vbCritical, {}, this);
    box->clear();
    box->setFocus(Qt::OtherFocusReason);
    return result;
}

void frm顧客のみ::showAges(int year, int month, int day) { tavro::showAges(MAN, KAZOE, year, month, day); }

// ---- load, screen and record ----

void frm顧客のみ::Form_Load() {
    m_loading = false;
    m_changed = 0;
    setCyancel(false);
    g_KokyakuActive = 1;
    SEX->addItems({QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("会")});
    SEX->setCurrentIndex(-1);
    ps_SetNengo(1900);
    const QDate t = tavro::today();
    g_NowYear = qint16(t.year());
    g_NowMonth = qint16(t.month());
    g_NowDay = qint16(t.day());
    ps_ScreenClear();
    // Opened with no current customer (code 0, as 顧客編集 with no row selected): the window starts
    // a new customer on the next code, so that nothing is ever written under code 0.
    if (g_KokyakuCode <= 0) ps_NewKokyakuCode();
    // Opened on a customer another window deleted: that is said, and the window starts a new
    // customer on the next code (the deleted code is never a customer again).
    if (tavro::customers::saysDeleted(g_KokyakuCode, this)) ps_NewKokyakuCode();
    // A new code has no row: the record stays empty. A code with a row is a stored customer, also
    // when the last next-code search was made before it was stored (or not at all since start-up).
    m_showsStored = pf_DataGet(g_KokyakuCode);
    if (m_showsStored) g_MaxKokyakuCode = std::max(g_MaxKokyakuCode, g_KokyakuCode);
    ps_ScreenSet();
    m_customer->take(m_showsStored ? g_KokyakuCode : 0);
}

void frm顧客のみ::Form_Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    g_KokyakuActive = 0;
    g_KokyakuCode = 0;
    g_SyaryoID = 0;
}

void frm顧客のみ::ps_SetNengo(int firstYear) { tavro::fillEraList(cbo_NENGO, firstYear); }

void frm顧客のみ::ps_ScreenClear() {
    m_loading = true;
    if (FuriGana1) {
        FuriGana1->setMText(QString());
        FuriGana1->setFText(QString());
    } else {
        txtNamePlain->clear();
    }
    m_plainLoadedName.clear();
    m_plainLoadedReading.clear();
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{txt氏名2, TEL1, FAX, KEITAI, YUBIN1, YUBIN2, Text4, Text3, txt_SEIREKI,
                                                      txt_NEN, txt_TUKI, txt_HI, txt_KINMU_MEI, txtKIN_JYU, txtKIN_TEL, txtKouTin, txt割引率, txt請求残高, txt締日})
        e->clear();
    txt_MEMO->clear();
    for (QLineEdit* e : txt請求先) e->clear();
    // A new card starts empty, as the window opens on one: the sex and the billing start of the
    // customer shown before are not the new one's.
    setComboText(SEX, {});
    Im請求開始日->setValue(0);
    setComboText(cbo_NENGO, {});
    MAN->clear();
    KAZOE->clear();
    pus_ClearKokyaku();
    m_shown = g_Kokyaku;
    m_showsStored = false;
    m_birthdayCleared = false;
    m_loadedBirthday.clear();
    m_nameTaken.clear();
    m_billingCode = {};
    if (m_changeWatch) m_changeWatch->settle();
    if (m_addressByCode) m_addressByCode->settle();
    if (m_typed) m_typed->settle();
    m_changed = 0;  // what was changed on the card shown before went with it
    m_customer->take(0);
    m_loading = false;
}

void frm顧客のみ::ps_ScreenSet() {
    const typKokyaku& k = g_Kokyaku;
    // Boxes the clerk works in while the card follows a stored change stay as they are (a group
    // of boxes that show one field together stays whole).
    auto put = [this](std::initializer_list<QWidget*> boxes) {
        return std::none_of(boxes.begin(), boxes.end(), [this](QWidget* w) {
            return w && std::any_of(m_keep.begin(), m_keep.end(), [w](const QWidget* k) { return k == w || w->isAncestorOf(k); });
        });
    };
    auto text = [&](QLineEdit* e, const QString& t) {
        if (put({e})) e->setText(t);
    };
    const bool nameShown = put({FuriGana1, txtNamePlain});
    if (!nameShown) {
        text(txt氏名2, k.氏名.trimmed());
    } else if (FuriGana1) {
        FuriGana1->setMText(k.顧客名.trimmed());
        text(txt氏名2, k.氏名.trimmed());
        FuriGana1->setFText(k.カナ呼び名.trimmed());
    } else {
        txtNamePlain->setText(k.顧客名.trimmed());
        text(txt氏名2, k.氏名.trimmed());
        m_plainLoadedName = txtNamePlain->text();
        m_plainLoadedReading = k.カナ呼び名.trimmed();
    }
    text(TEL1, k.電話番号.trimmed());
    text(FAX, k.FAX番号.trimmed());
    text(KEITAI, k.携帯番号.trimmed());

    const QString postal = k.郵便番号.trimmed();
    const bool postalShown = put({YUBIN1, YUBIN2});
    if (!postalShown) {
    } else if (postal.isEmpty()) {
        YUBIN1->clear();
        YUBIN2->clear();
    } else {
        QStringList parts;
        qint16 count = 0;
        pus_StrSplit(postal, QStringLiteral("-"), parts, count);
        YUBIN1->setText(parts.value(0));
        YUBIN2->setText(count >= 1 ? parts.value(1) : QString());
    }
    text(Text4, k.住所1.trimmed());
    text(Text3, k.住所2.trimmed());
    if (put({SEX})) setComboText(SEX, k.性別.trimmed());

    const QString birthday = k.誕生日.trimmed();
    const bool birthdayShown = put({cbo_NENGO, txt_NEN, txt_SEIREKI, txt_TUKI, txt_HI});
    if (birthdayShown) m_loadedBirthday = birthday == QStringLiteral("//") ? QString() : birthday;
    if (!birthdayShown) {
    } else if (m_loadedBirthday.isEmpty()) {
        setComboText(cbo_NENGO, {});
        for (QLineEdit* e : {txt_NEN, txt_SEIREKI, txt_TUKI, txt_HI}) e->clear();
        MAN->clear();
        KAZOE->clear();
    } else {
        QStringList parts;
        qint16 count = 0;
        pus_StrSplit(birthday, QStringLiteral("/"), parts, count);
        while (parts.size() < 3) parts << QString();
        QStringList names;
        try {
            // The era in force on the birthday (a change-over year holds two eras).
            pus_GetEraOfDate(toInt16(typedNumber(parts[0]).value), toInt16(typedNumber(parts[1]).value), toInt16(typedNumber(parts[2]).value), names);
        } catch (const DbError&) {
            names.clear();
        }
        setComboText(cbo_NENGO, names.value(0));
        txt_NEN->setText(names.value(1));
        txt_SEIREKI->setText(parts[0]);
        txt_TUKI->setText(parts[1]);
        txt_HI->setText(parts[2]);
        showAges(toInt32(typedNumber(parts[0]).value), toInt32(typedNumber(parts[1]).value), toInt32(typedNumber(parts[2]).value));
    }

    text(txt_KINMU_MEI, k.勤務先名.trimmed());
    text(txtKIN_TEL, k.勤務先電話.trimmed());
    if (put({txt_MEMO})) txt_MEMO->setPlainText(tavro::memoShown(k.Memo.trimmed()));
    text(txtKIN_JYU, k.勤務先住所.trimmed());
    text(txt請求残高, QString::number(k.請求残高));
    if (put({Im請求開始日})) Im請求開始日->setValue(k.請求開始日);
    text(txt請求先[0], k.請求先氏名.trimmed());
    if (put({txt請求先[1]})) {
        txt請求先[1]->setText(k.請求先郵便番号.trimmed());
        m_billingCode = {k.請求先郵便番号, txt請求先[1]->text()};
    }
    text(txt請求先[2], k.請求先電話.trimmed());
    text(txt請求先[3], k.請求先住所.trimmed());
    text(txtKouTin, QString::number(k.工賃単価));
    text(txt割引率, QString::number(k.部品割引率));
    text(txt締日, QString::number(k.締め日));
    if (nameShown) m_nameTaken = nameText().trimmed();
    m_shown = k;
    if (m_changeWatch) m_changeWatch->settleAllBut(m_keep);
    if (m_addressByCode && postalShown) m_addressByCode->settle(k.郵便番号);
    if (m_typed) m_typed->settleAllBut(m_keep);
    if (m_keep.isEmpty()) m_changed = 0;
}

bool frm顧客のみ::ps_ScreenGet() { return tavro::numbersFitOrSay(collectScreen(), this); }

tavro::RefusedNumbers frm顧客のみ::collectScreen() {
    typKokyaku& k = g_Kokyaku;
    k.顧客名 = nameText().trimmed();
    k.氏名 = trimmedText(txt氏名2);
    k.カナ呼び名 = readingText().trimmed();
    k.電話番号 = trimmedText(TEL1);
    k.FAX番号 = trimmedText(FAX);
    k.携帯番号 = trimmedText(KEITAI);

    // The postal code: as stored while both boxes still show it (whatever its form: three digits,
    // two dashes); a code typed is stored whole, both boxes emptied clear it, and a part of a code
    // is refused by name (never stored half).
    QStringList notCodes;
    const std::optional<QString> code = m_addressByCode->codeAsShown() ? std::optional<QString>(m_addressByCode->storedCode())
                                                                       : tavro::postal::typedCode(YUBIN1->text(), YUBIN2->text());
    if (code) k.郵便番号 = *code;
    else notCodes << QStringLiteral("郵便番号");

    k.住所1 = trimmedText(Text4);
    k.住所2 = trimmedText(Text3);
    k.性別 = SEX->currentText().trimmed();

    k.勤務先名 = trimmedText(txt_KINMU_MEI);
    k.勤務先住所 = trimmedText(txtKIN_JYU);
    k.勤務先電話 = trimmedText(txtKIN_TEL);
    k.請求開始日 = Im請求開始日->value();
    k.請求終了日 = 0;
    k.請求先氏名 = trimmedText(txt請求先[0]);
    if (const std::optional<QString> billing = m_billingCode.typed(txt請求先[1]->text())) k.請求先郵便番号 = *billing;
    else notCodes << QStringLiteral("請求先郵便番号");
    k.請求先住所 = trimmedText(txt請求先[3]);
    k.請求先電話 = trimmedText(txt請求先[2]);
    k.Memo = tavro::memoStored(txt_MEMO->toPlainText().trimmed());
    // Each number goes into its field only when it is a number the field holds: the others are
    // refused, never cut. The birthday: a whole date; the three boxes emptied clear a stored one;
    // a part of a date writes nothing, so the stored birthday stays.
    tavro::RefusedNumbers refused = tavro::customers::takeCustomerNumbers(
        {txt請求残高->text(), txtKouTin->text(), txt締日->text(), txt割引率->text(), txt_SEIREKI->text(), txt_TUKI->text(),
         txt_HI->text()});
    refused.notPostalCodes = notCodes;
    m_birthdayCleared = k.誕生日.isEmpty() && birthdayBoxesEmpty() && !m_loadedBirthday.isEmpty();
    return refused;
}

QString frm顧客のみ::pf_YubinToJyu(const QString& code) {
    const QString town = tavro::postal::townOfCode(code);
    return town.isEmpty() ? QStringLiteral(" ") : town;
}

bool frm顧客のみ::birthdayBoxesEmpty() const {
    const QList<QLineEdit*> boxes = {txt_SEIREKI, txt_TUKI, txt_HI};
    return std::all_of(boxes.begin(), boxes.end(), [](QLineEdit* e) { return e->text().trimmed().isEmpty(); });
}

// The birthday boxes before a save: a whole date must check; empty boxes and a part of a date
// pass (the part is not stored: the record keeps its birthday).
bool frm顧客のみ::birthdayStorable() {
    const QList<QLineEdit*> boxes = {txt_SEIREKI, txt_TUKI, txt_HI};
    if (!std::all_of(boxes.begin(), boxes.end(), [](QLineEdit* e) { return typedNumber(e->text()).value > 0; })) return true;
    return checkBirthday(true) == 0;
}

// Writes the collected record: a new card under the next code free when it is stored (a customer
// another window stored meanwhile under the code the card was given is never written over), a
// stored customer's only in the fields the clerk changed, a value another window stored otherwise
// meanwhile named first; a cleared birthday is cleared in the same write. False when nothing was
// written: reported, or the clerk kept what the other window stored (m_keptOthers).
bool frm顧客のみ::writeRecord() {
    m_keptOthers = false;
    const qint32 code = g_KokyakuCode;
    if (code <= 0) {  // no code could be taken for the card when it was shown
        MsgBox(kNoCustomer, vbInformation, {}, this);
        return false;
    }
    if (isNewCustomer()) {
        qint32 taken = 0;
        if (!pf_DataAddNew(taken)) return false;  // reported by the writer
        g_KokyakuCode = taken;
        g_MaxKokyakuCode = std::max(g_MaxKokyakuCode, taken);
    } else {
        std::optional<typKokyaku> now;
        try {
            if (g_DB) now = tavro::customers::storedCustomer(*g_DB, code);
        } catch (const DbError&) {
        }
        if (now && !valuesToWrite(tavro::customers::customerValues(m_shown, g_Kokyaku, *now, m_birthdayCleared), this).store) {
            m_keptOthers = true;
            return false;
        }
        // A cleared birthday is cleared in the same write.
        if (!pf_DataAdd(code, m_birthdayCleared, &m_shown)) return false;  // reported by the writer
    }
    m_showsStored = true;
    m_customer->take(g_KokyakuCode);
    m_shown = g_Kokyaku;
    // What the row holds now, for the next save.
    if (!g_Kokyaku.誕生日.isEmpty()) m_loadedBirthday = g_Kokyaku.誕生日;
    else if (m_birthdayCleared) m_loadedBirthday.clear();
    m_birthdayCleared = false;
    if (!FuriGana1) {
        m_plainLoadedName = txtNamePlain->text();
        m_plainLoadedReading = g_Kokyaku.カナ呼び名;
    }
    m_typed->settle();  // the screen shows the customer as stored
    return true;
}

bool frm顧客のみ::save() {
    // A customer another window deleted is not stored again.
    if (m_customer->refuses(QStringLiteral("登録できません。"))) return false;
    if (!ps_ScreenGet()) return false;
    if (g_Kokyaku.顧客名.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("顧客名が入力されていないので顧客登録・修正できません。"), vbInformation, {}, this);
        return false;
    }
    if (!birthdayStorable()) return false;
    if (!writeRecord()) {
        if (!m_keptOthers) MsgBox(kSaveFailed, vbInformation, {}, this);
        return false;
    }
    MsgBox(QStringLiteral("データ登録・修正を完了しました。"), vbInformation, {}, this);
    return true;
}

// ---- commands ----

void frm顧客のみ::ps_FuncKey(int index) {
    switch (index) {
    case 0: {  // save
        const bool saved = save();
        g_PickCode = 0;
        g_PickSyaryoID = 0;
        if (saved) {
            m_changed = 0;  // a failed save keeps the edits marked as changed
            // Stored now: every key treats it as a stored customer.
            g_MaxKokyakuCode = std::max(g_MaxKokyakuCode, g_KokyakuCode);
        }
        break;
    }
    case 4: {  // register a new customer
        if (!isNewCustomer()) return;
        if (nameText().trimmed().isEmpty()) {
            MsgBox(kNoCustomer, vbInformation, {}, this);
            return;
        }
        if (MsgBox(QStringLiteral("顧客が未登録です。登録しますか？"), vbQuestion | vbYesNo, {}, this) != vbYes) return;
        if (!birthdayStorable()) return;
        if (!ps_ScreenGet()) return;  // a number its field cannot hold: said, nothing written
        if (!writeRecord()) return;  // still new: g_MaxKokyakuCode stays
        g_MaxKokyakuCode = std::max(g_MaxKokyakuCode, g_KokyakuCode);
        m_changed = 0;
        break;
    }
    case 5:  // balance enquiry
        if (isNewCustomer()) {
            MsgBox(kNoCustomer, vbInformation, {}, this);
            return;
        }
        {
            BusyCursor wait;
            openRegistered(QStringLiteral("Toiawase"), false);
        }
        break;
    case 6:  // payments
        if (isNewCustomer()) {
            MsgBox(kNoCustomer, vbInformation, {}, this);
            return;
        }
        openRegistered(QStringLiteral("Nyukin"), false);
        break;
    case 7:  // work history of the current vehicle
        openRegistered(QStringLiteral("frm明細一覧"), true);
        break;
    case 9:  // close
        // Closing gives the changes up: Enter keeps the window.
        if (isChanged() && !mayActBeyond(QStringLiteral("データが変更されていますが、終了しますか？"), vbExclamation | vbYesNo, this))
            return;
        g_PickCode = 0;
        g_PickSyaryoID = 0;
        m_leaving = true;
        close();
        m_leaving = false;
        break;
    default:
        break;
    }
}

void frm顧客のみ::Command1_Click() {
    ps_FuncKey(0);
    setCyancel(true);
}

void frm顧客のみ::Command2_Click() {
    auto* picker = new KokyakuWindow(this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    tavro::showModal(picker, this);
    // A customer deleted meanwhile is not taken: the screen keeps what it shows.
    if (g_PickCode <= 0 || tavro::customers::saysDeleted(g_PickCode, this)) return;
    if (!tavro::mayGiveUpTyping(isChanged(), QStringLiteral("顧客"),
                                tavro::recordName({QStringLiteral("顧客コード %1").arg(g_KokyakuCode), nameText()}),
                                QStringLiteral("登録していない"), QStringLiteral("顧客コード %1 の顧客を表示します").arg(g_PickCode),
                                this))
        return;
    ps_ScreenClear();
    if (pf_DataGet(g_PickCode)) {
        m_showsStored = true;
        g_KokyakuCode = g_PickCode;
        g_MaxKokyakuCode = std::max(g_MaxKokyakuCode, g_KokyakuCode);  // picked: a stored customer
        ps_ScreenSet();
        m_customer->take(g_KokyakuCode);
    }
}

void frm顧客のみ::CommandButton6_Click() {
    if (isNewCustomer()) {
        MsgBox(QStringLiteral("現在は顧客の新規登録状態です！"), vbInformation, {}, this);
        return;
    }
    const QString prompt = QStringLiteral("新規登録に変更します。\r\n登録していない場合、現在内容が失われますが、\r\n変更してもよろしいですか？");
    if (!mayActBeyond(prompt, vbInformation | vbYesNo, this)) return;
    // Without a next code the screen keeps its customer and code (the step said why).
    if (!ps_NewKokyakuCode()) return;
    ps_ScreenClear();
    g_PickCode = 0;
}

void frm顧客のみ::Command6_Click() {
    // A card never stored has no row: that is said, the card stays as typed and its code is not
    // used up.
    if (isNewCustomer()) return tavro::customers::sayNoCustomerToDelete(this);
    const qint32 code = g_KokyakuCode, max = g_MaxKokyakuCode;
    // The next code is taken first: without it nothing is deleted and the screen keeps its
    // customer, so a later save can never write over another customer or revive this code.
    if (!ps_NewKokyakuCode()) return;
    const qint32 next = g_KokyakuCode, nextMax = g_MaxKokyakuCode;
    g_KokyakuCode = code;
    g_MaxKokyakuCode = max;
    if (!pf_KokyakuDelete(code, this)) return;
    ps_ScreenClear();
    g_KokyakuCode = next;
    g_MaxKokyakuCode = nextMax;
    setCyancel(true);
}

void frm顧客のみ::Command7_Click() {
    // Only a whole code is mapped; anything less does nothing.
    const QString code = trimmedText(YUBIN1) + trimmedText(YUBIN2);
    static const QRegularExpression sevenDigits(QStringLiteral("^[0-9]{7}$"));
    if (!sevenDigits.match(code).hasMatch()) return;
    tavro::customers::openMap(code, this);
}

void frm顧客のみ::SSCommand1_Click() {
    m_postalOpen = true;
    const std::optional<tavro::postal::Picked> p = tavro::postal::pickFromButton(this);
    m_postalOpen = false;
    if (!p) return;  // cancelled: the boxes stay as they were
    tavro::postal::putPicked(*p, YUBIN1, YUBIN2, Text4);
}

void frm顧客のみ::ps_HagakiOut() {
    tavro::handoff::AddressRecord r = tavro::handoff::addresseeRecord(
        tavro::handoff::AddresseeKind::Card, trimmedText(YUBIN1) + trimmedText(YUBIN2), trimmedText(Text4), trimmedText(Text3), {},
        nameText());
    // The customer the card is for: the card window follows it (a customer not stored yet is none).
    r.customer = g_KokyakuCode;
    // The card window opens only on a written record, as the list's outputs do.
    if (!tavro::handoff::writeTempDatForPrinter({r})) return;
    openRegistered(QStringLiteral("frmPrnHAGAKI"), false);
}

void frm顧客のみ::openRegistered(const QString& name, bool modal) {
    const tavro::WindowEntry* e = tavro::findWindow(name);
    if (!e || !e->instance) return;
    QWidget* w = e->instance();
    if (!w) return;
    if (modal) {
        tavro::showModal(w, this);
        return;
    }
    // Shown without waiting: parented to this modal window, or the window could not be used.
    if (!w->parentWidget()) w->setParent(this, w->windowFlags() | Qt::Window);
    w->show();
    w->raise();
}

// ---- closing ----

void frm顧客のみ::closeEvent(QCloseEvent* e) {
    // The close box and the frame's closing: changes are given up only on Yes (戻る and F10 have
    // asked already).
    if (!m_leaving && isChanged() &&
        !mayActBeyond(QStringLiteral("データが変更されていますが、終了しますか？"), vbExclamation | vbYesNo, this)) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
    QDialog::done(QDialog::Rejected);
    if (tavro::isLoaded<frm顧客のみ>() && &tavro::form<frm顧客のみ>() == this) tavro::unload<frm顧客のみ>();
}

void frm顧客のみ::reject() {
    // Escape does not close the window; the close box does (closeEvent).
}

namespace tavro {

void registerCustomerEditor() {
    WindowEntry e = formEntry<frm顧客のみ>();
    e.set = [](const QString& field, const QVariant& value) {
        if (field == u"Cyancel" && isLoaded<frm顧客のみ>()) form<frm顧客のみ>().setCyancel(value.toBool());
    };
    registerWindow(QStringLiteral("frm顧客のみ"), std::move(e));
}

}  // namespace tavro

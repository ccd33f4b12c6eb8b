/*
 * Builds the customer and partner editor: a tree of stored customers, read once through its own
 * read-only connection, beside a business-partner card whose D_取引先 row uses the customer's code as
 * its ID. A click on a customer node takes the code from the node key, asks before dropping
 * unstored typing, and loads that customer's card. 顧客マスター追加編集 checks the card, writes it in a
 * transaction and then empties it. Unstored typing is found by comparing cardPicture() with
 * m_shownCard, so each load or clear must refresh m_shownCard after it fills the boxes. m_code
 * ties the card to a customer; 0 blocks storing.
 */
#include "customers/frmkokyakuedit.h"

#include "common/entrywidgets.h"
#include "platform/typedboxes.h"
#include "common/frmyubin.h"
#include "common/textnum.h"
#include "platform/appfolder.h"
#include "platform/componentloader.h"
#include "platform/database.h"
#include "platform/keychain.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using tavro::Database;
using tavro::DbError;
using tavro::Recordset;

// Turns the UTF-8 narrow literals that hold the Japanese SQL, captions and messages into QString.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The card's boxes Text2(0) to Text2(9) with their columns of D_取引先.
constexpr const char* kCardColumns[10] = {"代表名", "担当者名", "携帯", "〒", "住所", "住所2", "電話", "FAX", "Mail", "HttP"};
// The first ten captions label Text2(0) to Text2(9) in the column order of kCardColumns; the last
// two label the closing and settlement days, which have no column and are never read or stored.
constexpr const char* kCardCaptions[12] = {"代表者名", "担当者名", "携帯", "〒",   "住所",  "住所２",
                                           "電話",     "FAX",      "Mail", "Http", "締日", "決済日"};
// The input method of each box: hiragana for names and addresses, off for the addresses of the
// net; the telephone numbers, the postal code and the two days hold their kind (no input-method
// text).
using tavro::BoxKind;
using tavro::ImeMode;
constexpr ImeMode kImeModes[12] = {ImeMode::Hiragana, ImeMode::Hiragana, ImeMode::Off, ImeMode::Off,
                                   ImeMode::Hiragana, ImeMode::Hiragana, ImeMode::Off, ImeMode::Off,
                                   ImeMode::Off,      ImeMode::Off,      ImeMode::None, ImeMode::None};
// Indexed like Text2, as kImeModes and kCardCaptions are: the constructor gives entry i to
// Text2[i], so the four tables must keep the same order.
constexpr BoxKind kKinds[12] = {BoxKind::Text,      BoxKind::Text,      BoxKind::Telephone, BoxKind::PostalCode,
                                BoxKind::Text,      BoxKind::Text,      BoxKind::Telephone, BoxKind::Telephone,
                                BoxKind::Text,      BoxKind::Text,      BoxKind::Number,    BoxKind::Number};

// Values read from D_取引先 and values written to it all pass through this one helper, so reads and
// writes are trimmed alike.
QString trimmed(const QString& s) { return puf_TrimSpace(s, 2); }

// Throws DbError instead of dereferencing a null g_DB, so each caller's DbError handler also
// covers an unopened database; pf_取引先Add then reports it and returns false.
Database& db() {
    if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません。"));
    return *g_DB;
}

}  // namespace

// Creates the widgets, lays out the card and wires the Enter chain and buttons, then fills the
// tree and records the empty card as the one shown, so a fresh window holds no typing.
frm顧客編集::frm顧客編集(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm顧客編集"));
    setWindowTitle(u("顧客の編集"));
    setModal(false);
    // Qt deletes the window when it closes, so a caller must not keep its pointer past the close.
    setAttribute(Qt::WA_DeleteOnClose);  // each opening loads it afresh

    lblTitle0 = new QLabel(this);
    lblTitle0->setObjectName(QStringLiteral("lblTitle0"));
    tvTreeView = new QTreeWidget(this);
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    tvTreeView->setHeaderHidden(true);
    tvTreeView->setMinimumSize(160, 396);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* card = new QGridLayout(Frame1);
    // createFuriGana may return null; the branch below then uses two plain boxes, and every name
    // or reading accessor tests FuriGana1 for the same reason.
    FuriGana1 = tavro::createFuriGana(Frame1);
    // The reading above the name, each with its caption.
    card->addLayout(tavro::readingAndNameCaptions(Frame1, u("社名")), 0, 0);
    if (FuriGana1) {
        FuriGana1->setObjectName(QStringLiteral("FuriGana1"));
        FuriGana1->setMinimumHeight(41);
        card->addWidget(FuriGana1, 0, 1, 1, 3);
    } else {
        auto* both = new QVBoxLayout;
        txtReadingPlain = new QLineEdit(Frame1);
        txtReadingPlain->setObjectName(QStringLiteral("FuriGana1Reading"));
        txtNamePlain = new QLineEdit(Frame1);
        // The plain name box takes the control's object name, so a lookup by "FuriGana1" finds
        // whichever of the two the window has.
        txtNamePlain->setObjectName(QStringLiteral("FuriGana1"));
        both->addWidget(txtReadingPlain);
        both->addWidget(txtNamePlain);
        card->addLayout(both, 0, 1, 1, 3);
    }
    for (int i = 0; i < 12; ++i) {
        Text2[i] = new QLineEdit(Frame1);
        Text2[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        tavro::setImeMode(Text2[i], kImeModes[i]);
        tavro::setBoxKind(Text2[i], kKinds[i]);
    }
    Text2[10]->setMaximumWidth(60);
    Text2[11]->setMaximumWidth(60);
    SSCommand1_1 = new QPushButton(u("住所入力支援表示"), Frame1);
    SSCommand1_1->setObjectName(QStringLiteral("SSCommand1_1"));
    Command7 = new QPushButton(u("新規カード"), Frame1);
    Command7->setObjectName(QStringLiteral("Command7"));
    int row = 1;
    // Rows start at 1 below the name row. The postal code box (i == 3) spans one column and leaves
    // column 2 to the lookup button; the other boxes span three. The loop leaves row at 11 for the
    // days line.
    for (int i = 0; i < 10; ++i, ++row) {
        card->addWidget(new QLabel(QString::fromUtf8(kCardCaptions[i]), Frame1), row, 0);
        card->addWidget(Text2[i], row, 1, 1, i == 3 ? 1 : 3);
        if (i == 3) card->addWidget(SSCommand1_1, row, 2);
    }
    auto* days = new QHBoxLayout;
    for (int i = 10; i < 12; ++i) {
        days->addWidget(new QLabel(QString::fromUtf8(kCardCaptions[i]), Frame1));
        days->addWidget(Text2[i]);
    }
    days->addStretch();
    days->addWidget(Command7);
    card->addLayout(days, row, 0, 1, 4);

    Frame3 = new QGroupBox(u("分類名称の追加編集"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Text1 = new QLineEdit(Frame3);
    Text1->setObjectName(QStringLiteral("Text1"));
    (new QVBoxLayout(Frame3))->addWidget(Text1);

    auto* frame2 = new QGroupBox(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    Command2 = new QPushButton(u("顧客マスター追加編集"), frame2);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(u("終了"), frame2);
    Command3->setObjectName(QStringLiteral("Command3"));
    auto* buttons = new QHBoxLayout(frame2);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblTitle0, 0, 0);
    grid->addWidget(tvTreeView, 1, 0);
    grid->addWidget(Frame1, 0, 1, 2, 1);
    grid->addWidget(Frame3, 2, 0);
    grid->addWidget(frame2, 2, 1, Qt::AlignRight);
    grid->addWidget(StatusBar1, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // Enter walks Text1 into the card: its company name (the reading capture takes Enter in the
    // name on to the reading), the reading, Text2(0) ... Text2(9), and stops there. The closing and
    // settlement days store nothing and are passed by.
    QWidget* name = FuriGana1 ? FuriGana1->findChild<QLineEdit*>(QStringLiteral("Text1")) : txtNamePlain;
    QWidget* reading = FuriGana1 ? FuriGana1->findChild<QLineEdit*>(QStringLiteral("Text2")) : txtReadingPlain;
    std::vector<tavro::ChainStep> steps{{Text1, tavro::to(name)}};
    // With the control, name and reading are its own child boxes named "Text1" and "Text2", not
    // this window's boxes, and the control moves from name to reading by itself. Only the plain
    // boxes need this extra step.
    if (!FuriGana1) steps.push_back({name, tavro::to(reading)});
    steps.push_back({reading, tavro::to(Text2[0])});
    for (int i = 0; i < 9; ++i) steps.push_back({Text2[i], tavro::to(Text2[i + 1])});
    // The null target ends the chain at Text2(9), so Enter never reaches Text2(10) or Text2(11).
    steps.push_back({Text2[9], nullptr});
    m_chain = new tavro::EntryChain(std::move(steps), this);

    connect(tvTreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tvTreeView_NodeClick(node); });
    connect(SSCommand1_1, &QPushButton::clicked, this, &frm顧客編集::SSCommand1_Click);
    connect(Command7, &QPushButton::clicked, this, &frm顧客編集::Command7_Click);
    connect(Command2, &QPushButton::clicked, this, &frm顧客編集::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frm顧客編集::Command3_Click);

    // Enter in a box never presses a button (the postal lookup or 顧客マスター追加編集).
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    // Load.
    lblTitle0->clear();
    ps_SetTreeView();
    // Must come after the tree is filled and the boxes exist: this empty card becomes the baseline
    // for holdsTyping.
    m_shownCard = cardPicture();
}

QString frm顧客編集::companyName() const {
    return FuriGana1 ? FuriGana1->mText().toString() : txtNamePlain->text();
}

QString frm顧客編集::companyReading() const {
    return FuriGana1 ? FuriGana1->fText().toString() : txtReadingPlain->text();
}

void frm顧客編集::setCompany(const QString& name, const QString& reading) {
    if (FuriGana1) {
        FuriGana1->setMText(name);
        FuriGana1->setFText(reading);
    } else {
        txtNamePlain->setText(name);
        txtReadingPlain->setText(reading);
    }
}

// Rebuilds the whole tree. Each node key is "M<code>_<n>", with n the 1-based row position; for
// example, code 42 read third gets "M42_3".
void frm顧客編集::ps_SetTreeView() {
    tvTreeView->clear();
    // The pictures from DATA; a missing file leaves its nodes without a picture.
    auto picture = [](const char* file) {
        // A missing file gives a null pixmap and so an empty icon, not an error.
        return QIcon(QPixmap(tavro::appFile(QString::fromLatin1(tavro::files::DataDir) + u'/' + QString::fromLatin1(file))));
    };
    const QIcon open = picture("open.bmp");
    const QIcon closed = picture("closed.bmp");

    auto* root = new QTreeWidgetItem(tvTreeView, QStringList{u("登録済み顧客名一覧")});
    root->setData(0, KeyRole, QStringLiteral("Root"));
    root->setIcon(0, open);
    try {
        // A connection of its own, read only, for the one read.
        std::unique_ptr<Database> own =
            Database::open(tavro::appFile(QString::fromUtf8(tavro::files::MainDb)), /*readOnly=*/true);
        Recordset rs = own->query(
            u("SELECT 顧客コード, 顧客名 FROM 顧客マスター ORDER BY カナ呼び名 ASC, 顧客名 ASC, rowid ASC"));
        for (int n = 1; !rs.eof(); rs.moveNext(), ++n) {
            auto* node = new QTreeWidgetItem(root, QStringList{rs[u("顧客名")].toString()});
            node->setData(0, KeyRole, QStringLiteral("M%1_%2").arg(rs[u("顧客コード")].toLongLong()).arg(n));
            node->setIcon(0, closed);
        }
    } catch (const DbError& e) {
        tavro::MsgBox(u("顧客一覧を読み込めません。\r\n") + e.description(), tavro::vbOKOnly | tavro::vbCritical);
    }
    root->setExpanded(true);
}

// Empties the name, the ten stored boxes and the shown postal code first, so a card that is absent
// or fails to load leaves nothing from the previous customer.
void frm顧客編集::ps_取引先Get(qint32 id) {
    setCompany(QString(), QString());
    for (int i = 0; i < 10; ++i) Text2[i]->clear();
    m_postal = {};
    try {
        Recordset rs = db().query(u("SELECT * FROM D_取引先 WHERE ID = ? ORDER BY rowid"), {id});
        if (rs.eof()) return;
        auto text = [&](const char* column) {
            const QVariant v = rs[u(column)];
            // NULL columns become empty text; other values are trimmed the same way a store trims
            // them.
            return v.isNull() ? QString() : trimmed(v.toString());
        };
        setCompany(text("社名"), text("ふりがな"));
        for (int i = 0; i < 10; ++i) Text2[i]->setText(text(kCardColumns[i]));
        // Records the postal code as loaded, so that Command2 can judge the box against what was
        // shown.
        m_postal = {Text2[3]->text(), Text2[3]->text()};
    } catch (const DbError&) {
        // A missing card table leaves the card empty.
    }
    m_shownCard = cardPicture();
}

// Name, reading and all twelve Text2 boxes, 14 entries in total. Typing in the two day boxes,
// which are never stored, therefore also counts as unstored typing.
QStringList frm顧客編集::cardPicture() const {
    QStringList card{companyName(), companyReading()};
    for (QLineEdit* box : Text2) card << box->text();
    return card;
}

bool frm顧客編集::holdsTyping() const { return cardPicture() != m_shownCard; }

// The prefix ends with the underscore, so code 4 looks for "M4_" and does not match "M42_3". The
// root's key "Root" never matches. The first match in tree order is returned.
QTreeWidgetItem* frm顧客編集::customerNode(qint32 code) const {
    const QString key = u("M%1_").arg(code);
    for (QTreeWidgetItemIterator it(tvTreeView); *it; ++it)
        if ((*it)->data(0, KeyRole).toString().startsWith(key)) return *it;
    return nullptr;
}

// Without typing it returns true and asks nothing. With m_code 0 the owner text is empty, because
// the card belongs to no customer.
bool frm顧客編集::mayGiveUpTypingTo(const QString& doing) {
    if (!holdsTyping()) return true;
    const QTreeWidgetItem* shown = m_code > 0 ? customerNode(m_code) : nullptr;
    const QString owner = m_code > 0 ? tavro::recordName({u("顧客コード %1").arg(m_code), shown ? shown->text(0) : QString()}) : QString();
    return tavro::giveUpTypingTo(u("取引先カード"), owner, u("登録していない"), doing, this);
}

void frm顧客編集::ps_CardClear() {
    setCompany(QString(), QString());
    for (int i = 0; i < 10; ++i) Text2[i]->clear();
    m_postal = {};
    lblTitle0->clear();
    m_code = 0;  // an emptied card belongs to no customer until one is clicked
    m_shownCard = cardPicture();
}

// Returns 0 in every case.
int frm顧客編集::pf_MsgUpdate() {
    // The card is stored in D_取引先: the message names what was written.
    tavro::MsgBox(u("取引先データへの更新が終わりました。"), tavro::vbOKOnly | tavro::vbInformation);
    return 0;
}

// Finds the row by ID and either adds it with that ID or edits it, then writes the trimmed name,
// reading and the ten card columns; the day boxes are not written. A DbError raised inside the
// transaction reaches the catch, which reports it and returns false.
bool frm顧客編集::pf_取引先Add(qint32 id) {
    try {
        Database& d = db();
        d.transaction([&] {
            Recordset rs = d.table(u("D_取引先"), u("ID = ?"), {id});
            if (rs.eof()) {
                rs.addNew();
                rs.setValue(u("ID"), id);
            } else {
                rs.edit();
            }
            rs.setValue(u("ふりがな"), trimmed(companyReading()));
            rs.setValue(u("社名"), trimmed(companyName()));
            for (int i = 0; i < 10; ++i) rs.setValue(u(kCardColumns[i]), trimmed(Text2[i]->text()));
            rs.update();
        });
        return true;
    } catch (const DbError& e) {
        tavro::MsgBox(u("pf_取引先Add_Err:取引先を登録できません\r\n") + e.description(), tavro::vbOKOnly | tavro::vbCritical);
        return false;
    }
}

// Only non-empty arguments add a condition, each bound as a parameter. With both empty there is no
// WHERE, and the first row by rowid is returned. No row and a failed read both give 0.
qint32 frm顧客編集::pf_Get取引先ID(const QString& 社名, const QString& 代表名) {
    try {
        QStringList where;
        QVariantList binds;
        if (!社名.isEmpty()) {
            where << u("社名 = ?");
            binds << trimmed(社名);
        }
        if (!代表名.isEmpty()) {
            where << u("代表名 = ?");
            binds << trimmed(代表名);
        }
        QString select = u("SELECT ID FROM D_取引先");
        if (!where.isEmpty()) select += u(" WHERE ") + where.join(u(" AND "));
        Recordset rs = db().query(select + u(" ORDER BY rowid"), binds);
        return rs.eof() ? 0 : static_cast<qint32>(rs[u("ID")].toLongLong());
    } catch (const DbError& e) {
        tavro::MsgBox(u("pf_Get取引先ID_Err:取引先を読み込めません\r\n") + e.description(), tavro::vbOKOnly | tavro::vbCritical);
        return 0;
    }
}

void frm顧客編集::tvTreeView_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    QCoreApplication::processEvents();
    const QString key = node->data(0, KeyRole).toString();
    bool ok = false;
    // For example, "M42_3" gives section "M42", then "42", so code 42 with ok true. "Root" has no
    // 'M' and gives code 0 with ok false.
    const qint32 code = key.contains(u'M') ? key.section(u'_', 0, 0).mid(1).toInt(&ok) : 0;
    // Only customer nodes ask. A refusal selects the shown customer's node again, so the tree
    // keeps matching the card.
    if (ok && !mayGiveUpTypingTo(u("「%1」のカードを表示します").arg(node->text(0)))) {
        // The customer whose card is typed stays chosen.
        if (QTreeWidgetItem* shown = m_code > 0 ? customerNode(m_code) : nullptr) tvTreeView->setCurrentItem(shown);
        return;
    }
    lblTitle0->setText(node->text(0));
    Text1->setText(node->text(0));
    // The root sets the title and Text1 but loads no card and keeps m_code.
    if (!ok) return;
    m_code = code;
    ps_取引先Get(code);
}

// A cancelled pick yields no code and no address, so neither box changes. Focus returns to the
// postal code box in both cases.
void frm顧客編集::SSCommand1_Click() {
    const std::optional<tavro::postal::Picked> p = tavro::postal::pickFromButton(this);
    const QString code = p ? p->code3 + p->code4 : QString();
    if (!code.isEmpty()) tavro::fillByClerk(Text2[3], puf_StrInsert(code, 4, QStringLiteral("-")));
    if (p && !p->address.isEmpty()) tavro::fillByClerk(Text2[4], p->address);
    Text2[3]->setFocus();
}

void frm顧客編集::Command7_Click() {
    if (mayGiveUpTypingTo(u("新規カードにします"))) ps_CardClear();
}

// The checks run in order: a name or representative, then a chosen customer, then a whole or empty
// postal code. Each failure reports and stores nothing.
void frm顧客編集::Command2_Click() {
    if (companyName().isEmpty() && Text2[0]->text().isEmpty()) {
        tavro::MsgBox(u("社名又は代表者の入力が必要です！"), tavro::vbOKOnly | tavro::vbCritical);
        return;
    }
    if (m_code <= 0) {
        tavro::MsgBox(u("顧客が選択されていません！"), tavro::vbOKOnly | tavro::vbExclamation);
        return;
    }
    // A postal code typed is stored whole or empty; a part of one is refused by name.
    const std::optional<QString> postalCode = m_postal.typed(Text2[3]->text());
    if (!postalCode) {
        tavro::MsgBox(tavro::postal::notACodeMessage({u("〒")}), tavro::vbOKOnly | tavro::vbExclamation);
        Text2[3]->setFocus();
        return;
    }
    // The code accepted by m_postal goes back into the box before the store, so that value is the
    // one written.
    Text2[3]->setText(*postalCode);
    if (!pf_取引先Add(m_code)) return;  // the card stays for another try
    pf_MsgUpdate();
    // After a successful store the card is emptied and m_code is 0, so the next store needs
    // another customer click.
    ps_CardClear();
}

// close() on a QDialog passes through reject(), so 終了 asks the same question, and No leaves the
// window open.
void frm顧客編集::Command3_Click() { close(); }

void frm顧客編集::reject() {
    // On No, QDialog::reject is not called and the window and its typing stay.
    if (mayGiveUpTypingTo(u("閉じます"))) QDialog::reject();
}

/*
 * Builds two dialogs: the own-shop details window and a support-information window. The own-shop
 * window lays out its boxes in the constructor and fills its lists and boxes from the first row of
 * 自店マスター at its first showing. It records what the boxes showed then, so closing without storing
 * can ask before typed changes are lost. 登録 checks the postal code, then replaces the table's rows
 * with one new row inside a single transaction, and closes with accept only when that succeeded.
 * The support window draws its icon into a pixmap and closes on OK.
 */
#include "shell/jiten.h"

#include "platform/database.h"
#include "platform/inputmethod.h"
#include "platform/recordcommand.h"
#include "platform/typedboxes.h"
#include "platform/keychain.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/inicontrol.h"
#include "shell/offices.h"
#include "shell/postalcode.h"
#include "shell/recordchanges.h"
#include "shell/vbcommonfunctions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace tavro;

namespace {
// The banks offered in the bank box: a setting of the shop's region.
QStringList bankNames() {
    QString list;
    // A failed read, a missing key or an empty setting falls back to the built-in comma-separated
    // list.
    if (!puf_GetIni(QStringLiteral("Setting"), QStringLiteral("BankList"), QString(), list) || list.isEmpty())
        list = QStringLiteral("みずほ銀行,三菱ＵＦＪ銀行,三井住友銀行,りそな銀行,ゆうちょ銀行");
    QStringList names;
    // SkipEmptyParts drops only parts with no characters at all, so "A,,B" gives two names; spaces
    // around each name are trimmed after the split.
    for (const QString& n : list.split(u',', Qt::SkipEmptyParts)) names << n.trimmed();
    return names;
}

// Creates a line edit owned by parent; a non-empty pattern restricts typing through a
// regular-expression validator owned by the box, and an empty pattern leaves the box unrestricted.
QLineEdit* masked(QWidget* parent, const char* name, const QString& pattern) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    if (!pattern.isEmpty()) e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    return e;
}
}  // namespace

Jiten::Jiten(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Jiten"));
    setWindowTitle(QStringLiteral("自店名称の設定"));
    // Up to 20 digits, hyphens and parentheses; the phone and fax boxes share it.
    const QString phone = QStringLiteral("[0-9\\-()]{0,20}");
    txt自店名 = masked(this, "txt自店名", {});
    txt代表者名 = masked(this, "txt代表者名", {});
    // Up to three digits, an optional hyphen, then up to four digits, so both 1234567 and 123-4567
    // fit.
    txt郵便番号 = masked(this, "txt郵便番号", QStringLiteral("[0-9]{0,3}-?[0-9]{0,4}"));
    txt住所1 = masked(this, "txt住所1", {});
    txt住所2 = masked(this, "txt住所2", {});
    txt電話番号 = masked(this, "txt電話番号", phone);
    txtFAX番号 = masked(this, "txtFAX番号", phone);
    cmb取引銀行 = new QComboBox(this);
    cmb取引銀行->setObjectName(QStringLiteral("cmb取引銀行"));
    // Editable, so a bank not in the list can be typed; its text is what is stored, not a list
    // position.
    cmb取引銀行->setEditable(true);
    txt銀行支店名 = masked(this, "txt銀行支店名", {});
    cmb口座種類 = new QComboBox(this);
    cmb口座種類->setObjectName(QStringLiteral("cmb口座種類"));
    cmb口座種類->setEditable(true);
    txt口座番号 = masked(this, "txt口座番号", QStringLiteral("[0-9]{0,10}"));
    txt口座名義 = masked(this, "txt口座名義", {});
    // Not editable: its choice is stored as a list position, so only a listed office can be picked
    // and read back.
    cmb陸運支局 = new QComboBox(this);
    cmb陸運支局->setObjectName(QStringLiteral("cmb陸運支局"));
    cmd登録 = new QPushButton(QStringLiteral("登録"), this);
    cmd登録->setObjectName(QStringLiteral("cmd登録"));
    cmd戻る = new QPushButton(QStringLiteral("戻る"), this);
    cmd戻る->setObjectName(QStringLiteral("cmd戻る"));

    auto* grid = new QGridLayout;
    int row = 0;
    // Puts a label and its widget on the current row of the given grid, then moves to the next
    // row; row is shared by every grid, so it must be reset before a second grid is filled.
    auto add = [&](const QString& label, QWidget* w, QGridLayout* g) {
        g->addWidget(new QLabel(label, this), row, 0);
        g->addWidget(w, row, 1);
        ++row;
    };
    add(QStringLiteral("自店名"), txt自店名, grid);
    add(QStringLiteral("代表者名"), txt代表者名, grid);
    add(QStringLiteral("郵便番号"), txt郵便番号, grid);
    add(QStringLiteral("住所１"), txt住所1, grid);
    add(QStringLiteral("住所２"), txt住所2, grid);
    add(QStringLiteral("電話番号"), txt電話番号, grid);
    add(QStringLiteral("ＦＡＸ番号"), txtFAX番号, grid);
    add(QStringLiteral("陸運支局"), cmb陸運支局, grid);
    auto* bank = new QGroupBox(QStringLiteral("振込口座"), this);
    auto* bankGrid = new QGridLayout(bank);
    // The bank group has its own grid, so its rows restart at 0.
    row = 0;
    add(QStringLiteral("銀行名"), cmb取引銀行, bankGrid);
    add(QStringLiteral("支店名"), txt銀行支店名, bankGrid);
    add(QStringLiteral("区分"), cmb口座種類, bankGrid);
    add(QStringLiteral("口座番号"), txt口座番号, bankGrid);
    add(QStringLiteral("名義人"), txt口座名義, bankGrid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd登録);
    buttons->addWidget(cmd戻る);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(bank);
    top->addLayout(buttons);

    // The boxes that take digits only are typed without the input method.
    setBoxKind(txt郵便番号, BoxKind::PostalCode);
    for (QWidget* w : {txt電話番号, txtFAX番号}) setBoxKind(w, BoxKind::Telephone);
    setBoxKind(txt口座番号, BoxKind::Code);
    m_chain = new KeyChain({txt自店名, txt代表者名, txt郵便番号, txt住所1, txt住所2, txt電話番号, txtFAX番号,
                            cmb取引銀行, txt銀行支店名, cmb口座種類, txt口座番号, txt口座名義, cmb陸運支局},
                           this);

    // Leaving the shop name fills an empty account holder with it.
    connect(txt自店名, &QLineEdit::editingFinished, this, [this] {
        // Only an empty holder is filled, so a holder typed earlier is kept.
        if (txt口座名義->text().isEmpty()) txt口座名義->setText(txt自店名->text());
    });
    // The postal code in the form every code is kept in, as soon as the box is left.
    connect(txt郵便番号, &QLineEdit::editingFinished, this,
            [this] { txt郵便番号->setText(postal::codeForm(txt郵便番号->text())); });
    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    // 戻る goes through reject, so it asks the same question as Esc and the close box.
    connect(cmd戻る, &QPushButton::clicked, this, [this] { reject(); });
}

void Jiten::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Loading happens once, after the base class has shown the dialog; m_shown is taken after
    // Form_Load, so later comparisons see only what was typed since.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        m_shown = shownIn(typedBoxesIn(this));
    }
}

void Jiten::reject() {
    // Asks only once the dialog has loaded and some box differs from what it showed then; before
    // the first showing there is nothing typed to lose.
    if (mayGiveUpTyping(m_loaded && shownIn(typedBoxesIn(this)) != m_shown, QStringLiteral("自店名称の設定"), {},
                        QStringLiteral("登録していない"), QStringLiteral("閉じます"), this))
        QDialog::reject();
}

void Jiten::Form_Load() {
    pus_CenterForm(this);
    cmb取引銀行->addItems(bankNames());
    // The lists are filled before the row is read and left with no choice, so a row without a
    // bank, account type or office shows an empty box.
    cmb取引銀行->setCurrentIndex(-1);
    cmb口座種類->addItems({QStringLiteral("普通預金"), QStringLiteral("口座預金")});
    cmb口座種類->setCurrentIndex(-1);
    cmb陸運支局->addItems(officeNames());
    cmb陸運支局->setCurrentIndex(-1);
    try {
        // Only the first row by rowid is read; with no row every box stays empty.
        Recordset rs = g_DB->query(QStringLiteral("SELECT * FROM 自店マスター ORDER BY rowid"));
        if (rs.eof()) return;
        // A null or empty column leaves the box as it is, so loading never clears a box.
        auto put = [&rs](const char* column, QLineEdit* box) {
            const QVariant v = rs[QString::fromUtf8(column)];
            if (!v.isNull() && !v.toString().isEmpty()) box->setText(v.toString());
        };
        // Sets the edit text rather than a list position, so a bank or account type that is not in
        // the list still shows.
        auto putCombo = [&rs](const char* column, QComboBox* box) {
            const QVariant v = rs[QString::fromUtf8(column)];
            if (!v.isNull() && !v.toString().isEmpty()) box->setEditText(v.toString());
        };
        put("自店名", txt自店名);
        put("代表者名", txt代表者名);
        put("郵便番号", txt郵便番号);
        // m_postal pairs the stored code with the box text after reformatting; 登録 later hands it
        // the current box text to get the code to store.
        const QString storedPostal = txt郵便番号->text();
        txt郵便番号->setText(postal::codeForm(storedPostal));
        m_postal = {storedPostal, txt郵便番号->text()};
        put("住所1", txt住所1);
        put("住所2", txt住所2);
        put("電話番号", txt電話番号);
        put("FAX番号", txtFAX番号);
        putCombo("取引銀行", cmb取引銀行);
        put("銀行支店名", txt銀行支店名);
        putCombo("口座種類", cmb口座種類);
        put("口座番号", txt口座番号);
        put("口座名義", txt口座名義);
        const QVariant pos = rs[QStringLiteral("陸運支局")];
        // The office is stored as a list position; a null or out-of-range number, such as 12 with
        // ten offices listed, leaves no office chosen.
        if (!pos.isNull() && pos.toInt() >= 0 && pos.toInt() < cmb陸運支局->count())
            cmb陸運支局->setCurrentIndex(pos.toInt());
    } catch (const DbError& e) {
        // A read failure is reported, but the dialog still opens with whatever was loaded before
        // the error.
        MsgBox(QStringLiteral("Form_Load_Err:データ読み込みができません\r\n") + e.description(), vbCritical);
    }
}

void Jiten::cmd登録_Click() {
    // A postal code typed is stored whole or empty; a part of one is refused by name.
    const std::optional<QString> postalCode = m_postal.typed(txt郵便番号->text());
    // An empty result means the box holds only part of a code; focus returns to the box and
    // nothing is stored.
    if (!postalCode) {
        MsgBox(postal::notACodeMessage({QStringLiteral("郵便番号")}), vbExclamation);
        txt郵便番号->setFocus();
        return;
    }
    try {
        // The header is rewritten whole, in one step: a failure keeps the old row.
        g_DB->transaction([&] {
            // Every row is deleted first, so after a successful store the table holds exactly the
            // one row added below.
            g_DB->execute(QStringLiteral("DELETE FROM 自店マスター"));
            Recordset rs = g_DB->table(QStringLiteral("自店マスター"));
            rs.addNew();
            auto set = [&rs](const char* column, const QString& text) {
                // Empty texts are not written, so those columns are left unset in the new row.
                if (!text.isEmpty()) rs.setValue(QString::fromUtf8(column), text);
            };
            set("自店名", txt自店名->text());
            set("代表者名", txt代表者名->text());
            set("郵便番号", *postalCode);
            set("住所1", txt住所1->text());
            set("住所2", txt住所2->text());
            set("電話番号", txt電話番号->text());
            set("FAX番号", txtFAX番号->text());
            set("取引銀行", cmb取引銀行->currentText());
            set("銀行支店名", txt銀行支店名->text());
            set("口座種類", cmb口座種類->currentText());
            set("口座番号", txt口座番号->text());
            set("口座名義", txt口座名義->text());
            // With no office chosen (index -1) the column is left unset; otherwise the list
            // position is stored, which is what Form_Load reads back.
            if (cmb陸運支局->currentIndex() >= 0) rs.setValue(QStringLiteral("陸運支局"), cmb陸運支局->currentIndex());
            rs.update();
        });
    } catch (const DbError& e) {
        // The transaction failed, so the old row remains and the dialog stays open for another
        // try.
        MsgBox(QStringLiteral("cmd登録_Click_Err:データ登録ができません\r\n") + e.description(), vbCritical);
        return;
    }
    // Only a successful store reaches here; accept closes without the reject question.
    accept();
}

frmサポート::frmサポート(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmサポート"));
    setWindowTitle(QStringLiteral("サポート情報"));
    // The icon is drawn at run time: a blue disc with a white question mark on a transparent 64 by
    // 64 pixmap.
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x3a, 0x7a, 0xd0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(2, 2, 60, 60));
        p.setPen(Qt::white);
        QFont f(QStringLiteral("IPAGothic"));
        f.setPixelSize(36);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, QStringLiteral("？"));
    }
    auto* picture = new QLabel(this);
    picture->setPixmap(pm);
    auto* text = new QLabel(QStringLiteral("ミルダPRO　整備顧客管理\n\n"
                                           "操作についてのお問い合わせは、\n"
                                           "お買い上げの販売店のサポート窓口へ\n"
                                           "電話・ＦＡＸ・郵便でご連絡ください。"),
                            this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    auto* h = new QHBoxLayout;
    // The picture stays at the top left, and the text takes the spare width.
    h->addWidget(picture, 0, Qt::AlignTop);
    h->addWidget(text, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(h);
    v->addWidget(OKButton, 0, Qt::AlignRight);
    connect(OKButton, &QPushButton::clicked, this, [this] { accept(); });
}

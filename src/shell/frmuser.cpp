/*
 * Edits the shop's own details in a modal dialog: name, representative, postal code, address,
 * telephone and fax, the transport office, one tax rate and the bank account. On first show
 * Form_Load fills the lists, loads g_Setting through pus_Get基本設定 and copies it into the boxes, and
 * a snapshot of the typed boxes lets a close ask before dropping changes. OK checks the rate and
 * postal code, then ps_SaveSetting writes the first rows of T_基本設定 and 自店マスター together with
 * USER.DAT. Only after that succeeds are the settings reloaded and overlaid with the dialog's
 * values. An empty box never overwrites a stored value in the tables or in g_Setting.
 */
#include "shell/frmuser.h"

#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/inputmethod.h"
#include "platform/keychain.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "platform/rowsandfile.h"
#include "platform/seqfile.h"
#include "platform/smallfile.h"
#include "platform/typedboxes.h"
#include "shell/globals.h"
#include "shell/inicontrol.h"
#include "shell/moduleuser.h"
#include "shell/offices.h"
#include "shell/postalcode.h"
#include "shell/recordchanges.h"
#include "shell/vbcommonfunctions.h"
#include "shell/moduledebug.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace tavro;

namespace {
// The office to preselect comes from Setting/DefaultRikuun; a failed read or an empty value gives
// 品川.
QString defaultOffice() {
    QString name;
    if (!puf_GetIni(QStringLiteral("Setting"), QStringLiteral("DefaultRikuun"), QStringLiteral("品川"), name) ||
        name.isEmpty())
        name = QStringLiteral("品川");
    return name;
}
}  // namespace

frmUser::frmUser(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral("ﾕｰｻﾞｰ登録"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    };
    JitenMei = edit("JitenMei");
    Daihyo = edit("Daihyo");
    Mail = edit("Mail");
    Add1 = edit("Add1");
    Add2 = edit("Add2");
    Tel = edit("Tel");
    Fax = edit("Fax");
    Rikuun = new QComboBox(this);
    Rikuun->setObjectName(QStringLiteral("Rikuun"));
    Rikuun->setEditable(false);  // pick-only: only a listed office can be stored
    TextZei = edit("TextZei");
    TextZei->setAlignment(Qt::AlignCenter);
    TextZei->setMaximumWidth(80);
    Bank = edit("Bank");
    SitenMei = edit("SitenMei");
    Kouza = new QComboBox(this);
    Kouza->setObjectName(QStringLiteral("Kouza"));
    Kouza->setEditable(true);
    Num = edit("Num");
    KouzaMei = edit("KouzaMei");
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout;
    int row = 0;
    // The label goes in column 0; a second widget shares column 1 in a row layout ending in a
    // stretch, so TextZei and its "%" stay together at the left.
    auto addRow = [&](const QString& label, QWidget* w, QWidget* after = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        if (after) {
            auto* h = new QHBoxLayout;
            h->addWidget(w);
            h->addWidget(after);
            h->addStretch();
            grid->addLayout(h, row, 1);
        } else {
            grid->addWidget(w, row, 1);
        }
        ++row;
    };
    addRow(QStringLiteral("自店名"), JitenMei);
    addRow(QStringLiteral("代表者名"), Daihyo);
    addRow(QStringLiteral("郵便番号"), Mail);
    addRow(QStringLiteral("住所１"), Add1);
    addRow(QStringLiteral("住所２"), Add2);
    addRow(QStringLiteral("電話番号"), Tel);
    addRow(QStringLiteral("ＦＡＸ番号"), Fax);
    addRow(QStringLiteral("陸運支局"), Rikuun);
    addRow(QStringLiteral("消費税"), TextZei, new QLabel(QStringLiteral("%"), this));

    auto* bankBox = new QGroupBox(QStringLiteral("振込口座"), this);
    auto* bankGrid = new QGridLayout(bankBox);
    bankGrid->addWidget(new QLabel(QStringLiteral("銀行名"), bankBox), 0, 0);
    bankGrid->addWidget(Bank, 0, 1);
    bankGrid->addWidget(new QLabel(QStringLiteral("支店名"), bankBox), 1, 0);
    bankGrid->addWidget(SitenMei, 1, 1);
    bankGrid->addWidget(new QLabel(QStringLiteral("区分"), bankBox), 2, 0);
    bankGrid->addWidget(Kouza, 2, 1);
    bankGrid->addWidget(new QLabel(QStringLiteral("口座番号"), bankBox), 3, 0);
    bankGrid->addWidget(Num, 3, 1);
    bankGrid->addWidget(new QLabel(QStringLiteral("名義人"), bankBox), 4, 0);
    bankGrid->addWidget(KouzaMei, 4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(bankBox);
    top->addLayout(buttons);
    setMinimumWidth(480);

    // Enter and Down move to the next box, Up to the one before; Enter in the last box moves to
    // OK, where the next Enter presses it. No box presses OK by itself.
    m_chain = new KeyChain({JitenMei, Daihyo, Mail, Add1, Add2, Tel, Fax, Rikuun, TextZei, Bank, SitenMei, Kouza, Num,
                            KouzaMei, cmdOK},
                           this);
    // With the chain's filter taken off OK, the chain no longer sees OK's key events, so an Enter
    // there reaches the default button itself.
    cmdOK->removeEventFilter(m_chain);

    // The code and the numbers are typed without the input method: they arrive in half width.
    setBoxKind(Mail, BoxKind::PostalCode);
    for (QWidget* w : {Tel, Fax}) setBoxKind(w, BoxKind::Telephone);
    setBoxKind(TextZei, BoxKind::Number);
    setBoxKind(Num, BoxKind::Code);
    // The postal code in the form every code is kept in, as soon as the box is left.
    connect(Mail, &QLineEdit::editingFinished, this, [this] { Mail->setText(postal::codeForm(Mail->text())); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
}

void frmUser::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        // The snapshot is taken after Form_Load has filled the boxes, so loaded values never count
        // as typing.
        m_shown = shownIn(typedBoxesIn(this));
    }
}

void frmUser::reject() {
    // Asks only once the dialog has loaded and the typed boxes differ from the snapshot; Escape
    // and the close box reach this through QDialog.
    if (mayGiveUpTyping(m_loaded && shownIn(typedBoxesIn(this)) != m_shown, QStringLiteral("自社情報"), {},
                        QStringLiteral("登録していない"), QStringLiteral("閉じます"), this))
        QDialog::reject();
}

void frmUser::done(int r) {
    QDialog::done(r);
    // Runs whichever way the dialog ends, after the result is set, so the registered instance is
    // unloaded each time.
    unload<frmUser>();
}

void frmUser::Form_Load() {
    pus_CenterForm(this);
    Kouza->clear();
    Kouza->addItems({QStringLiteral("普通預金"), QStringLiteral("口座預金")});
    Kouza->setCurrentIndex(-1);  // nothing chosen until the shop picks or types one
    Rikuun->clear();
    Rikuun->addItems(officeNames());
    // findText gives -1 when the default office is not listed, leaving no office chosen.
    Rikuun->setCurrentIndex(Rikuun->findText(defaultOffice()));
    try {
        pus_Get基本設定();
    } catch (const DbError& e) {
        // A load failure is reported, but the boxes are still filled from whatever g_Setting
        // holds.
        MsgBox(QStringLiteral("pus_Get基本設定_Err:データ読み込みができません\r\n") + e.description(), vbCritical);
    }
    ps_SettingToForm();
}

void frmUser::ps_SettingToForm() {
    const typSetting& s = g_Setting;
    auto put = [](QLineEdit* box, const QString& v) {
        // An empty setting leaves the box as it is.
        if (!v.isEmpty()) box->setText(v);
    };
    put(JitenMei, s.会社名);
    put(Daihyo, s.代表者名);
    put(Mail, postal::codeForm(s.郵便番号));
    // m_mail pairs the stored code with the text shown for it; mailToStore and cmdOK_Click ask it
    // what the box now holds.
    m_mail = {s.郵便番号, Mail->text()};
    put(Add1, s.住所1);
    put(Add2, s.住所2);
    put(Tel, s.電話);
    put(Fax, s.FAX);
    // 'g' with 15 digits prints 10.0 as "10" and 8.5 as "8.5"; m_shownRate keeps that exact text
    // for comparison on OK.
    TextZei->setText(QString::number(s.中古車消費税, 'g', 15));
    m_shownRate = TextZei->text();
    put(Bank, s.銀行名);
    put(SitenMei, s.支店名);
    if (!s.当座普通.isEmpty()) Kouza->setEditText(s.当座普通);
    put(KouzaMei, s.名義人);
    put(Num, s.口座番号);

    // The office shown is the one the shop stored, by its position in the list.
    int pos = -1;
    try {
        // The office is kept as a list position in the first row; a missing row, a Null value or a
        // read error leaves pos at -1.
        Recordset rs = g_DB->query(QStringLiteral("SELECT 陸運支局 FROM 自店マスター ORDER BY rowid"));
        if (!rs.eof() && !rs.isNull(QStringLiteral("陸運支局"))) pos = rs[QStringLiteral("陸運支局")].toInt();
    } catch (const DbError&) {
    }
    // A stored position outside the list falls back to the office name in 拠点名; if neither matches,
    // the default office selection stays.
    if (pos >= 0 && pos < Rikuun->count())
        Rikuun->setCurrentIndex(pos);
    else if (!s.拠点名.isEmpty() && Rikuun->findText(s.拠点名) >= 0)
        Rikuun->setCurrentIndex(Rikuun->findText(s.拠点名));
}

bool frmUser::parseTaxRate(const QString& text, double& percent) {
    // Full-width digits and point become their half-width forms first.
    QString t = text.trimmed();
    for (QChar& c : t) {
        // Full-width digits (U+FF10 to U+FF19) and the full-width full stop (U+FF0E) are mapped
        // first, so "８．５" becomes "8.5".
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) c = QChar(u'0' + (c.unicode() - 0xFF10));
        else if (c == QChar(0xFF0E)) c = u'.';
    }
    // Accepts "8", "8.5" and ".5"; refuses "5.", "-1", "1e2", "10%" and the empty string.
    static const QRegularExpression re(QStringLiteral("^[0-9]+(\\.[0-9]+)?$|^\\.[0-9]+$"));
    if (!re.match(t).hasMatch()) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // The range 0 to 100 is inclusive: "100" passes, "100.5" is refused.
    if (!ok || v < 0 || v > 100) return false;
    percent = v;
    return true;
}

void frmUser::ps_FormToSetting(double rate, bool rateTyped) {
    typSetting& s = g_Setting;
    auto take = [](QString& field, QLineEdit* box) {
        if (!box->text().isEmpty()) field = box->text();
    };
    take(s.会社名, JitenMei);
    take(s.代表者名, Daihyo);
    // An empty result keeps the stored code.
    if (const QString mail = mailToStore(); !mail.isEmpty()) s.郵便番号 = mail;
    take(s.住所1, Add1);
    take(s.住所2, Add2);
    take(s.電話, Tel);
    take(s.FAX, Fax);
    // g_Setting keeps the office by name; the table keeps it by position.
    if (Rikuun->currentIndex() >= 0) s.拠点名 = Rikuun->currentText();
    // One typed rate replaces all four rates; an untouched box leaves each rate as loaded.
    if (rateTyped) s.中古車消費税 = s.新車消費税 = s.付属品税率 = s.特別仕様税率 = rate;
    take(s.銀行名, Bank);
    take(s.支店名, SitenMei);
    // Kouza is editable, so a kind typed in rather than picked is taken as well.
    if (!Kouza->currentText().isEmpty()) s.当座普通 = Kouza->currentText();
    take(s.名義人, KouzaMei);
    take(s.口座番号, Num);
}

RowsAndFile frmUser::storedTogether() {
    // USER.DAT and the two tables are grouped, so storeRowsAndFile treats them as one unit.
    return {appFile(QString::fromUtf8(files::UserDat)), {QStringLiteral("T_基本設定"), QStringLiteral("自店マスター")}};
}

bool frmUser::ps_SaveSetting(double rate, bool rateTyped) {
    // The shop's details are stored in the two tables and in USER.DAT as one: a part that cannot
    // be stored keeps the other from being stored, and the clerk is told once.
    const RowsAndFile pair = storedTogether();
    const QString& userDat = pair.path;
    // A character that cannot be encoded is replaced instead of refused, so building the file's
    // bytes never fails.
    SeqWriter w(userDat, SeqWriter::Mode::Replace, SeqWriter::Unencodable::Replace);
    // USER.DAT gets six fields in this order, trimmed, with the postal code from mailToStore; the
    // bank boxes and the rate are not in it.
    for (QLineEdit* box : {JitenMei, Daihyo, Mail, Add1, Add2, Tel})
        w.text(box == Mail ? mailToStore() : box->text().trimmed());
    w.endRecord();
    QByteArray contents;
    w.takeBytes(contents);  // never refused: a character CP932 cannot hold is written as 〓
    const auto writeRows = [&] {
        struct Field { const char* column; QString text; };
        // The first row of a table: added when there is none; empty boxes keep what is stored.
        auto storeRow = [](const char* table, std::initializer_list<Field> fields,
                           const std::function<void(Recordset&)>& more) {
            Recordset rs = g_DB->table(QString::fromUtf8(table));
            // Only the first row is written: a new one when the table is empty, otherwise the
            // existing one is edited.
            if (rs.eof()) rs.addNew(); else rs.edit();
            for (const Field& f : fields)
                if (!f.text.isEmpty()) rs.setValue(QString::fromUtf8(f.column), f.text);
            more(rs);
            rs.update();
            rs.close();
        };
        const QString kouza = Kouza->currentText();
        const QString mail = mailToStore();
        storeRow("T_基本設定",
                 {{"会社名", JitenMei->text()}, {"代表者名", Daihyo->text()}, {"郵便番号", mail},
                  {"住所1", Add1->text()}, {"住所2", Add2->text()}, {"電話", Tel->text()}, {"FAX", Fax->text()},
                  {"銀行名", Bank->text()}, {"支店名", SitenMei->text()}, {"当座普通", kouza},
                  {"名義人", KouzaMei->text()}, {"口座番号", Num->text()}},
                 [rate, rateTyped](Recordset& rs) {
                     // A rate passed through keeps each stored rate; none is left Null.
                     for (const char* c : {"中古車消費税", "新車消費税", "付属品税率", "特別仕様税率"})
                         if (rateTyped || rs.isNull(QString::fromUtf8(c))) rs.setValue(QString::fromUtf8(c), rate);
                 });
        storeRow("自店マスター",
                 {{"自店名", JitenMei->text()}, {"代表者名", Daihyo->text()}, {"郵便番号", mail},
                  {"住所1", Add1->text()}, {"住所2", Add2->text()}, {"電話番号", Tel->text()},
                  {"FAX番号", Fax->text()}, {"取引銀行", Bank->text()}, {"口座種類", kouza},
                  {"口座番号", Num->text()}, {"口座名義", KouzaMei->text()}, {"銀行支店名", SitenMei->text()}},
                 [this](Recordset& rs) {
                     // Stored as the list position that ps_SettingToForm reads back.
                     if (Rikuun->currentIndex() >= 0) rs.setValue(QStringLiteral("陸運支局"), Rikuun->currentIndex());
                 });
    };
    // Without an open database nothing is written, and the rows-failed message is shown.
    const RowsAndFileStore stored =
        g_DB ? storeRowsAndFile(*g_DB, pair, writeRows, contents)
             : RowsAndFileStore{RowsAndFileStore::RowsFailed, QStringLiteral("データベースが開かれていません。")};
    switch (stored.outcome) {
    case RowsAndFileStore::Stored: break;
    case RowsAndFileStore::FileAtStart:
        // The tables are stored: the dialog is done, and the next start puts USER.DAT in place.
        MsgBox(smallFileFailureText(userDat, stored.reason) +
                   QStringLiteral("\r\n自社情報は登録しました。USER.DAT は次回の起動時に書き換えます。"),
               vbExclamation);
        break;
    // Nothing is stored, so false keeps the dialog open with the typing intact.
    case RowsAndFileStore::FileFailed:
        MsgBox(smallFileFailureText(userDat, stored.reason) +
                   QStringLiteral("\r\n自社情報は登録していません。"),
               vbExclamation);
        return false;
    // The rows could not be stored; the dialog stays open.
    case RowsAndFileStore::RowsFailed:
        MsgBox(QStringLiteral("ps_SaveSetting_Err:データ登録ができません\r\n") + stored.reason, vbCritical);
        return false;
    }
    // Reported only after a store that went through, the FileAtStart case included.
    if (!w.unencodable().isEmpty())
        MsgBox(QStringLiteral("USER.DAT に書けない文字を〓に置き換えました：") + w.unencodable(), vbExclamation);
    return true;
}

// When typed() gives no value, the stored code is used.
QString frmUser::mailToStore() const { return m_mail.typed(Mail->text()).value_or(m_mail.stored); }

void frmUser::cmdOK_Click() {
    double rate = 0;
    if (!parseTaxRate(TextZei->text(), rate)) {
        MsgBox(QStringLiteral("消費税率は 0 から 100 までの数値で入力してください。"), vbExclamation);
        TextZei->setFocus();
        TextZei->selectAll();
        return;
    }
    // Compared as text, so retyping "10" as "10.0" counts as typed and sets all four rates.
    const bool rateTyped = TextZei->text() != m_shownRate;
    // A postal code typed is stored whole or empty; a part of one is refused by name.
    if (!m_mail.typed(Mail->text())) {
        MsgBox(postal::notACodeMessage({QStringLiteral("郵便番号")}), vbExclamation);
        Mail->setFocus();
        return;
    }
    // On a failed save the dialog stays open and g_Setting is unchanged.
    if (!ps_SaveSetting(rate, rateTyped)) return;
    // The new rate applies at once; the settings are read as stored, then take the dialog's
    // values, the office chosen included (T_基本設定 does not keep it).
    try {
        // A reload error is ignored; the dialog's values are laid over whatever g_Setting then
        // holds.
        pus_Get基本設定();
    } catch (const DbError&) {
    }
    ps_FormToSetting(rate, rateTyped);
    // accept ends in done, which unloads the dialog.
    accept();
}

/*
 * A modal postal-code picker, plus the helpers that hand its choice to other windows. The user can
 * narrow prefecture, city and kana row down to a town list, or type a seven-digit code, an address
 * or an old five-digit code; each path writes the code into Text2 and the address into Text5, and
 * the pad buttons append to the address. Command2 copies what those boxes show into yYuBin and
 * yJyu and clears yCansel, Command3 empties them, and callers read these fields once exec returns.
 * Form_Load runs on every opening, because done releases the database and clears m_loaded.
 * AddressByCode fills an address box from a typed code at most once per change of the code.
 */
#include "common/frmyubin.h"

#include "shell/windowregistry.h"

#include "common/entrywidgets.h"
#include "platform/appfolder.h"
#include "platform/formregistry.h"
#include "platform/msgbox.h"
#include "platform/typedboxes.h"
#include "shell/globals.h"
#include "shell/vehicle.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

using namespace tavro;

namespace {

// Auto-default is off for every button made here, so Enter never presses a button by default;
// keyPressEvent presses only the focused one.
QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* edit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QListWidget* list(const char* name, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

frmYUBIN::frmYUBIN(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmYUBIN"));
    setWindowTitle(QStringLiteral("郵便検索"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Top: code, address being built, the two closing buttons.
    Text2 = edit("Text2", this);
    Text5 = edit("Text5", this);
    Command3 = button(QStringLiteral("ｷｬﾝｾﾙ"), "Command3", this);
    Command2 = button(QStringLiteral("終了"), "Command2", this);

    // Middle: prefecture, city, kana rows and towns.
    cmbKen = new QComboBox(this);
    cmbKen->setObjectName(QStringLiteral("cmbKen"));
    Text4 = edit("Text4", this);
    List2 = list("List2", this);
    List3 = list("List3", this);
    auto* rows = new QButtonGroup(this);
    // Each radio's button id (0 for あ行 to 9 for わ行) is the row index that Option1_Click stores in
    // m_row for the town lookup.
    static const char* const rowNames[10] = {"あ行", "か行", "さ行", "た行", "な行", "は行", "ま行", "や行", "ら行", "わ行"};
    auto* rowGrid = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(rowNames[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        rows->addButton(Option1[i], i);
        rowGrid->addWidget(Option1[i], i / 5, i % 5);
    }
    Option1[0]->setChecked(true);

    // The button pad.
    auto* pad = new QHBoxLayout;
    static const char* const padCaptions[14] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "丁目", "番地", "号", "-"};
    // Indexes 0 to 9 are the digits, and comB_Click appends the index itself; 10 to 13 append
    // their captions. NoFocus keeps the focus in the box the user is typing in.
    for (int i = 0; i < 14; ++i) {
        comB[i] = button(QString::fromUtf8(padCaptions[i]), "comB", this);
        comB[i]->setObjectName(QStringLiteral("comB_%1").arg(i));
        comB[i]->setFocusPolicy(Qt::NoFocus);
        pad->addWidget(comB[i]);
    }

    // Bottom: search by address, the result list, search by old code.
    Text3 = edit("Text3", this);
    List1 = list("List1", this);
    Text1 = edit("Text1", this);
    // The new code and the old one.
    for (QLineEdit* e : {Text2, Text1}) setBoxKind(e, BoxKind::PostalCode);
    Command1 = button(QStringLiteral("検索 =>"), "Command1", this);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("７桁新郵便番号"), this), 0, 0);
    top->addWidget(Text2, 1, 0);
    top->addWidget(Text5, 1, 1);
    top->addWidget(Command3, 1, 2);
    top->addWidget(Command2, 1, 3);
    top->setColumnStretch(1, 1);

    auto* middle = new QGridLayout;
    middle->addWidget(new QLabel(QStringLiteral("県名"), this), 0, 0);
    middle->addWidget(cmbKen, 1, 0, Qt::AlignTop);
    middle->addWidget(new QLabel(QStringLiteral("市・郡名"), this), 0, 1);
    auto* cityBox = new QVBoxLayout;
    cityBox->addWidget(Text4);
    cityBox->addWidget(List2);
    middle->addLayout(cityBox, 1, 1);
    middle->addWidget(new QLabel(QStringLiteral("町村丁目番地"), this), 0, 2);
    auto* townBox = new QVBoxLayout;
    townBox->addLayout(rowGrid);
    townBox->addWidget(List3);
    middle->addLayout(townBox, 1, 2);
    middle->setColumnStretch(1, 1);
    middle->setColumnStretch(2, 2);

    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("住所"), this), 0, 0);
    bottom->addWidget(Text3, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("５桁郵便番号"), this), 0, 2);
    bottom->addWidget(Text1, 0, 3);
    bottom->addWidget(Command1, 0, 4);
    bottom->addWidget(List1, 1, 0, 1, 5);
    bottom->setColumnStretch(1, 1);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(middle, 1);
    all->addLayout(pad);
    all->addLayout(bottom);
    setFixedSize(760, 520);

    connect(cmbKen, &QComboBox::activated, this, [this](int) { cmbKen_Click(); });
    connect(List1, &QListWidget::itemClicked, this, &frmYUBIN::List1_Click);
    connect(List2, &QListWidget::itemClicked, this, &frmYUBIN::List2_Click);
    connect(List3, &QListWidget::itemClicked, this, &frmYUBIN::List3_Click);
    for (QListWidget* l : {List1, List2, List3}) l->installEventFilter(this);
    connect(rows, &QButtonGroup::idClicked, this, &frmYUBIN::Option1_Click);
    for (int i = 0; i < 14; ++i) connect(comB[i], &QPushButton::clicked, this, [this, i] { comB_Click(i); });
    // The filter lets the lists and these three boxes handle Enter themselves (see eventFilter)
    // before the dialog's keyPressEvent sees it.
    for (QLineEdit* box : {Text2, Text3, Text5}) box->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &frmYUBIN::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmYUBIN::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmYUBIN::Command3_Click);
}

frmYUBIN::~frmYUBIN() = default;

// Form_Load runs once per opening, then the dialog is centred on the screen's available area and
// brought to the front.
void frmYUBIN::showEvent(QShowEvent* e) {
    if (!m_loaded) Form_Load();
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
    raise();
    activateWindow();
}

void frmYUBIN::clickCurrent(QListWidget* list) {
    QListWidgetItem* item = list->currentItem();
    if (!item) return;
    if (list == List1) List1_Click(item);
    else if (list == List2) List2_Click(item);
    else if (list == List3) List3_Click(item);
}

bool frmYUBIN::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // In the lists the keyboard picks as the mouse does: Enter or Space on the highlighted
        // entry, and in the city and town lists moving the highlight with the arrows.
        if (auto* list = qobject_cast<QListWidget*>(watched)) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                // With nothing highlighted, Enter or Space picks the first entry; in an empty list
                // clickCurrent finds no item and nothing is picked.
                if (!list->currentItem() && list->count() > 0) list->setCurrentRow(0);
                clickCurrent(list);
                return true;
            }
            static const QList<int> moves = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                                             Qt::Key_Home, Qt::Key_End};
            // In List1 the move keys get the list's own handling and pick nothing; only Enter or
            // Space picks there.
            if (list != List1 && moves.contains(key)) {
                QListWidgetItem* before = list->currentItem();
                // QListWidget::event is protected, so it is called through QObject. The list
                // handles the key first, so the highlight has already moved when it is compared
                // with before. A key that leaves the highlight in place, such as Up on the first
                // row, picks nothing.
                static_cast<QObject*>(list)->event(e);  // the list moves its highlight first
                if (list->currentItem() && list->currentItem() != before) clickCurrent(list);
                return true;
            }
            return QDialog::eventFilter(watched, e);
        }
        // Enter in the code, address and search boxes is theirs alone: it must not reach the
        // dialog, where it would press the button the handler just gave the focus.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Text2) Text2_Enter();
            else if (watched == Text3) Text3_Enter();
            else if (watched == Text5) Text5_Enter();
            else return QDialog::eventFilter(watched, e);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmYUBIN::keyPressEvent(QKeyEvent* e) {
    // Enter belongs to the box that has the focus (each handles its own) or presses the focused
    // button; no button is pressed by default.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) b->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmYUBIN::Form_Load() {
    m_loaded = true;
    try {
        m_db = Database::open(appFile(QString::fromLatin1(files::MainDb)), true);
    } catch (const DbError&) {
        m_db.reset();  // the dialog still opens; every lookup then finds nothing
    }
    // m_lookup holds a raw pointer to the database; done clears it before m_db is released.
    m_lookup.setDatabase(m_db.get());

    // m_defaultKen keeps the default prefecture for parseAddress in withPrefecture and
    // searchAddress, while m_ken follows the combo.
    const auto area = m_lookup.defaultArea();
    m_defaultKen = area.prefecture;
    m_ken = area.prefecture;
    m_si = area.city;
    m_row = 0;
    Option1[0]->setChecked(true);
    // Every opening starts afresh: nothing of an earlier lookup is shown or handed back.
    yYuBin.clear();
    for (QLineEdit* box : {Text1, Text2, Text3}) box->clear();
    List1->clear();
    Text5->setText(m_ken + m_si);
    yJyu = Text5->text();

    const QStringList prefs = m_lookup.prefectures();
    // When the database gives no prefectures, the combo keeps its earlier items. If m_ken is not
    // among them, findText returns -1 and no prefecture is selected.
    if (!prefs.isEmpty()) {
        BusyCursor wait;
        cmbKen->clear();
        cmbKen->addItems(prefs);
    }
    cmbKen->setCurrentIndex(cmbKen->findText(m_ken));

    fillCities();
    fillTowns();
    // yCansel stays true unless Command2 closes the dialog, so the close box and Escape both read
    // as cancelled.
    yCansel = true;
}

// Command2, Command3, the close box and Escape all end here. The lookup's pointer is cleared
// before the database closes, and m_loaded is reset so the next showing reloads.
void frmYUBIN::done(int r) {
    m_lookup.setDatabase(nullptr);
    m_db.reset();
    m_loaded = false;
    QDialog::done(r);
}

void frmYUBIN::fillCities() {
    List2->clear();
    const QStringList cities = m_lookup.cities(m_ken);
    List2->addItems(cities);
    // Text4 gets the first city, or an empty text when there are none; cmbKen_Click reads the city
    // back from it.
    Text4->setText(cities.value(0));
}

void frmYUBIN::fillTowns() {
    List3->clear();
    // Each town item carries its code in CodeRole, which List3_Click and List1_Click read instead
    // of parsing the item text.
    for (const auto& e : m_lookup.towns(m_ken, m_si, m_row)) {
        auto* item = new QListWidgetItem(e.text, List3);
        item->setData(CodeRole, e.code);
    }
}

void frmYUBIN::fillResults(const std::vector<postal::Entry>& rows) {
    List1->clear();
    for (const auto& e : rows) {
        auto* item = new QListWidgetItem(e.text, List1);
        item->setData(CodeRole, e.code);
        item->setToolTip(postal::withHyphen(e.code));
    }
}

void frmYUBIN::cmbKen_Click() {
    m_ken = cmbKen->currentText().trimmed();
    Text2->clear();  // the code belonged to the town of the earlier area
    Text5->setText(m_ken);
    // fillCities must run before m_si is read, because it puts the new prefecture's first city
    // into Text4.
    fillCities();
    m_si = Text4->text().trimmed();
    fillTowns();
}

void frmYUBIN::List2_Click(QListWidgetItem* item) {
    if (!item) return;
    Text4->setText(item->text());
    m_si = item->text().trimmed();
    Text2->clear();
    Text5->setText(m_ken + m_si);
    fillTowns();
    yJyu = Text5->text().trimmed();
}

void frmYUBIN::Option1_Click(int index) {
    m_row = index;
    fillTowns();
}

void frmYUBIN::List3_Click(QListWidgetItem* item) {
    if (!item) return;
    const QString code = postal::sevenDigits(item->data(CodeRole));
    // An entry containing 以下 supplies its code but adds no town name to the address.
    const QString town = item->text().contains(QStringLiteral("以下")) ? QString() : item->text();
    Text2->setText(postal::withHyphen(code));
    Text5->setText(m_ken + m_si + town);
    // Command2 and Command3 both overwrite yYuBin, so the code handed back on acceptance is
    // whatever Text2 shows at that moment.
    yYuBin = code;
    yJyu = Text5->text().trimmed();
}

void frmYUBIN::comB_Click(int index) {
    yJyu = Text5->text().trimmed();
    // Index 3 appends "3"; index 11 appends its caption, 番地. Text5 is trimmed before the append,
    // so a trailing blank is dropped.
    const QString add = index <= 9 ? QString::number(index) : comB[index]->text().trimmed();
    Text5->setText(yJyu + add);
    yJyu = Text5->text().trimmed();
}

void frmYUBIN::Text5_Enter() { Command2->setFocus(); }

void frmYUBIN::Text2_Enter() {
    const QString typed = postal::halfWidthCode(Text2->text().trimmed());
    if (!typed.isEmpty()) {
        // The number of digits decides: "123-456" is six digits and looks up every code they begin.
        const QString code = postal::withoutHyphens(typed);
        // With seven or more digits, an exact lookup fills both boxes from the first row, and
        // Text3 gets one blank when nothing is found. With fewer digits, the matches only fill
        // List1 and Text2 stays as typed.
        if (code.size() >= 7) {
            const auto rows = m_lookup.byCode(code, true);
            Text3->setText(rows.empty() ? QStringLiteral(" ") : rows.front().text);
            if (!rows.empty()) showFound(rows.front().code, rows.front().text);
        } else {
            const auto rows = m_lookup.byCode(code, false);
            if (!rows.empty()) {
                fillResults(rows);
                List1->setVisible(true);
            }
        }
    }
    // The focus moves whether or not anything was found, so Enter walks from the code box to the
    // address box to the old-code box.
    Text3->setFocus();
}

void frmYUBIN::Text3_Enter() {
    const QString typed = Text3->text().trimmed();
    if (!typed.isEmpty()) {
        const QString code = searchAddress(typed);
        // An empty result also clears Text2, so a code from an earlier search does not stay beside
        // the new address.
        Text2->setText(code);
        if (!code.isEmpty()) showFound(postal::withoutHyphens(code), withPrefecture(typed));
    }
    Text1->setFocus();
}

void frmYUBIN::showFound(const QString& code, const QString& address) {
    Text2->setText(postal::withHyphen(code));
    Text5->setText(address.trimmed());
}

QString frmYUBIN::withPrefecture(const QString& address) {
    // The prefecture is added only when the address does not already begin with it: with 東京都
    // parsed, "千代田区…" becomes "東京都千代田区…".
    const QString prefecture = postal::parseAddress(address, m_lookup.prefectures(), m_defaultKen).prefecture;
    return address.startsWith(prefecture) ? address : prefecture + address;
}

QString frmYUBIN::searchAddress(const QString& text) {
    const postal::Address a = postal::parseAddress(text, m_lookup.prefectures(), m_defaultKen,
                                                   [this](const QString& p) { return m_lookup.cities(p); });
    const auto rows = m_lookup.byAddress(a);
    // One match returns its hyphenated code. Several matches fill List1 and return empty so the
    // user can pick one. No match falls back to generalCode, and returns empty when that is empty
    // too.
    if (!rows.empty()) {
        fillResults(rows);
        if (rows.size() == 1) return postal::withHyphen(rows.front().code);
        List1->setVisible(true);
        List1->raise();
        return {};
    }
    const QString general = m_lookup.generalCode(a);
    return general.isEmpty() ? QString() : postal::withHyphen(general);
}

void frmYUBIN::Command1_Click() {
    const QString typed = postal::halfWidthCode(Text1->text().trimmed());
    if (typed.isEmpty()) return;
    const auto rows = m_lookup.byOldCode(postal::withoutHyphens(typed));
    // With no match, Text2 shows one blank; the message appears only when the data holds no old
    // codes at all.
    if (rows.empty()) {
        Text2->setText(QStringLiteral(" "));
        if (!m_lookup.hasOldCodes())
            MsgBox(QStringLiteral("郵便番号データに旧郵便番号（５桁）がありません。\n"
                                  "旧郵便番号で探すには、郵便局の全国一括データ（KEN_ALL.CSV）を取り込んでください。"),
                   vbInformation, {}, this);
        return;
    }
    fillResults(rows);
    List1->setVisible(true);
    // A single match fills both boxes; with several, the code box stays empty until one is clicked
    // in List1.
    if (rows.size() == 1) {
        Text3->setText(rows.front().text);
        showFound(rows.front().code, rows.front().text);
    } else {
        Text2->clear();
    }
}

void frmYUBIN::List1_Click(QListWidgetItem* item) {
    if (!item) return;
    const QString text = item->text().trimmed();
    QString part = text;
    // part is the entry text before a full-width parenthesis, or else before the general-town
    // text. Text3 takes the whole entry only when its own text is shorter than part. For example,
    // a parenthesis at index 6 gives a six-character part: a four-character typed address is
    // replaced, a seven-character one is kept.
    const int paren = text.indexOf(u'（');
    const int general = text.indexOf(postal::generalTown());
    if (paren >= 0) part = text.left(paren);
    else if (general >= 0) part = text.left(general);
    if (Text3->text().trimmed().size() < part.size()) Text3->setText(item->text());
    // The address box gets what the search box now says.
    showFound(postal::sevenDigits(item->data(CodeRole)), withPrefecture(Text3->text().trimmed()));
    Text3->setFocus();
}

void frmYUBIN::Command2_Click() {
    // What the boxes show: the address as the user left it (typed changes included) and the code
    // in the code box when it is a whole one, whether a town or a search put it there.
    yJyu = Text5->text().trimmed();
    // A Text2 of "100-0001" gives 1000001, which is handed back; "100-00" or a blank box gives an
    // empty yYuBin, while the address is still returned.
    const QString code = postal::withoutHyphens(postal::halfWidthCode(Text2->text().trimmed()));
    static const QRegularExpression sevenDigitsOnly(QStringLiteral("^[0-9]{7}$"));
    yYuBin = sevenDigitsOnly.match(code).hasMatch() ? code : QString();
    yCansel = false;
    done(QDialog::Accepted);
}

void frmYUBIN::Command3_Click() {
    yYuBin.clear();
    yJyu.clear();
    yCansel = true;
    done(QDialog::Rejected);
}

namespace tavro::postal {

namespace {
// Passing the current flags to setParent keeps the dialog a dialog window; the owner is changed
// only when it differs, and exec blocks until done.
void showModal(frmYUBIN& dlg, QWidget* owner) {
    if (dlg.parentWidget() != owner) dlg.setParent(owner, dlg.windowFlags());
    dlg.exec();
}
}  // namespace

void registerPostalPicker() { registerWindow(QStringLiteral("frmYUBIN"), formEntry<frmYUBIN>()); }

std::optional<Picked> pickFromButton(QWidget* owner) {
    frmYUBIN& dlg = form<frmYUBIN>();
    showModal(dlg, owner);
    // yCansel is set back to true after it is read. An accepted yYuBin is either empty or seven
    // digits: "1000001" splits into "100" and "0001", and an empty code gives two empty parts.
    const bool chosen = !dlg.yCansel;
    dlg.yCansel = true;
    if (!chosen) return std::nullopt;
    return Picked{dlg.yYuBin.left(3), dlg.yYuBin.size() > 3 ? dlg.yYuBin.right(4) : QString(), dlg.yJyu};
}

void putPicked(const Picked& picked, QLineEdit* code3, QLineEdit* code4, QLineEdit* address) {
    fillByClerk(code3, picked.code3);
    fillByClerk(code4, picked.code4);
    fillByClerk(address, picked.address);
}

std::optional<QString> pickOnEmptyFocus(QWidget* owner) {
    frmYUBIN& dlg = form<frmYUBIN>();
    // The dialog opens only while yCansel is false. Command2 leaves it false; Form_Load and
    // pickFromButton set it back to true.
    if (dlg.yCansel) return std::nullopt;
    showModal(dlg, owner);
    // Closed with ｷｬﾝｾﾙ or its close box, nothing was chosen: the box stays as it was.
    if (dlg.yCansel) return std::nullopt;
    return dlg.yJyu;
}

QString townOfCode(const QString& code) {
    Lookup lookup(g_DB.get());
    // An exact lookup, as in Text2_Enter, on the code without outer blanks or hyphens; returns the
    // first row's text, or empty when there is none.
    const std::vector<Entry> rows = lookup.byCode(withoutHyphens(trimBlanks(code)), true);
    return rows.empty() ? QString() : rows.front().text;
}

AddressByCode::AddressByCode(QLineEdit* code3, QLineEdit* code4, QLineEdit* address,
                             std::function<QString(const QString& code)> townOf, QObject* parent)
    : QObject(parent), m_code3(code3), m_code4(code4), m_address(address), m_townOf(std::move(townOf)),
      m_codeWatch(new ChangeWatch(this)), m_lookedUp(new ChangeWatch(this)) {
    // m_codeWatch is settled only by settle(), so codeAsShown tells whether the code boxes changed
    // since then. m_lookedUp is also settled by each lookup, so entered looks a code up once per
    // change.
    for (ChangeWatch* watch : {m_codeWatch, m_lookedUp}) {
        watch->watch(code3);
        watch->watch(code4);
    }
    settle();
}

void AddressByCode::settle(const QString& storedCode) {
    m_codeWatch->settle();
    m_lookedUp->settle();
    m_stored = storedCode;
}

bool AddressByCode::codeAsShown() const { return !m_codeWatch->changed(m_code3) && !m_codeWatch->changed(m_code4); }

bool AddressByCode::entered() {
    const QString y1 = trimBlanks(m_code3->text()), y2 = trimBlanks(m_code4->text());
    // Both parts must be filled and together hold more than six characters: 3 and 4 go on, 3 and 3
    // stop.
    if (y1.isEmpty() || y2.isEmpty() || y1.size() + y2.size() <= 6) return false;
    const QString address = trimBlanks(m_address->text());
    // One look-up per change of the code: an address typed since stays as typed.
    const bool codeChanged = m_lookedUp->changed(m_code3) || m_lookedUp->changed(m_code4);
    if (!address.isEmpty() && !codeChanged) return false;
    // m_lookedUp is settled before the lookup, so a code that finds no town is not looked up again
    // until it changes.
    m_lookedUp->settle();
    const QString town = [&] {
        BusyCursor wait;
        return m_townOf(y1 + y2);
    }();
    if (town.isEmpty()) return false;
    const QString townText = trimBlanks(town);
    // An address that already begins with the town keeps the clerk's further detail, and false is
    // returned.
    if (!townText.isEmpty() && address.startsWith(townText)) return false;
    // Looked up from the code the clerk typed: the clerk's typing as much as the code.
    fillFromTyping(m_address, town, {m_code3, m_code4});
    return true;
}

}  // namespace tavro::postal

/*
 * Keeps the table of the eight vehicle code lists and fills combo boxes from database tables, so
 * that each entry carries its row's key as item data. It also finds names by key and keys by name,
 * and adds a typed name as a new row. VehicleLists hooks into a panel's boxes: each box is
 * registered with SourcedList so it refills from its table, its activated signal is tied to a pick
 * handler, and focus events reach the class's event filter. Picks and additions write the key into
 * the global record g_ZaikoSyaryo through the list's member pointer. The maker and nickname boxes
 * have their own handlers, and a picked maker refills the nicknames.
 */
#include "consoles/codelists.h"

#include "platform/typedboxes.h"
#include "common/vehicle_master.h"
#include "common/vehicle_stock.h"
#include "consoles/vehiclepanel.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/sourcedlist.h"
#include "shell/vehicle.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace tavro::consoles {

namespace {

// Every entry's kind equals its index here, but lookups still search by kind. Kinds 3 and 7 have
// asks false, so a name typed into those boxes is added without a question.
const CodeList kLists[] = {
    {0, "M_車両種別", "種別名", "ID", "Cmb(0)", "pus_Set車両種別", &typZaikoSyaryo::種別, true},
    {1, "M_車両用途名", "用途名", "ID", "Cmb(1)", "pus_Set車両用途名", &typZaikoSyaryo::用途, true},
    {2, "M_自事", "自事", "ID", "Cmb(2)", "pus_Set自事", &typZaikoSyaryo::自事, true},
    {3, "M_車両形状名", "形状名", "ID", "cmb_車体形状", "pus_Set車両形状名", &typZaikoSyaryo::車体の形状, false},
    {4, "T_カラー", "カラー名", "カラーID", "Cmb(4)", "pus_Setカラー", &typZaikoSyaryo::色, true},
    {5, "T_ミッション名", "ミッション名", "ミッションID", "Cmb(5)", "pus_Setミッション名", &typZaikoSyaryo::ミッション, true},
    {6, "M_ﾄﾞｱ", "NM", "ID", "Cmb(6)", "pus_Setﾄﾞｱ", &typZaikoSyaryo::ドア数, true},
    {7, "M_燃料", "燃料名", "ID", "Cmb燃料(3)", "pus_Set燃料", &typZaikoSyaryo::燃料, false},
};

// The order the forms fill their lists in when they load.
const int kLoadOrder[] = {3, 0, 1, 2, 7, 4, 5, 6};

// Every database step goes through here, so a DbError handler in a caller also covers a database
// that is not open.
Database& db() {
    if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
    return *g_DB;
}

// Turns the UTF-8 literals of kLists (table, column, box and loader names) into QStrings.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Fills a box from rows of (key, name): the empty entry first. No rows leave the box untouched.
// What throws midway leaves the entries added so far.
void fillKeyed(QComboBox* box, const QString& select, const QVariantList& binds = {}, bool trimmed = true) {
    // The query runs before anything is cleared, so a failing query leaves the box as it was.
    Recordset rs = db().query(select, binds);
    if (rs.eof()) return;
    // Blocking signals keeps the clearing and refilling from reaching the box's slots as picks or
    // text changes.
    const QSignalBlocker quiet(box);
    box->clear();
    // The leading empty entry has key 0, which keyOfBox, pf_GetListID and selectKey all treat as
    // no key.
    box->addItem(QString(), 0);
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.isNull(QStringLiteral("name"))) throw DbError(QStringLiteral("名前のない行があります"));
        const QString name = rs[QStringLiteral("name")].toString();
        box->addItem(trimmed ? trimBlanks(name) : name, rs[QStringLiteral("key")].toInt());
    }
    // Nothing is selected after a fill. An editable box's edit text is cleared on its own so that
    // no old text stays shown.
    box->setCurrentIndex(-1);
    if (box->isEditable()) box->setEditText(QString());
}

// The table's key column is always ID here. A missing row gives "" with no report, while a null
// name counts as a failure and shows the failure text.
QString nameOfKey(const QString& table, const QString& nameColumn, qint32 key, const QString& failure) {
    try {
        Recordset rs = db().query(QStringLiteral("SELECT %1 AS name FROM %2 WHERE ID = ?").arg(quoteName(nameColumn), quoteName(table)),
                                  {key});
        if (rs.eof()) return {};
        if (rs.isNull(QStringLiteral("name"))) throw DbError(QStringLiteral("名前がありません"));
        return trimBlanks(rs[QStringLiteral("name")].toString());
    } catch (const DbError&) {
        MsgBox(failure, vbOKOnly);
        return {};
    }
}

// Compares the trimmed entry text with the text as given, so callers pass already trimmed text.
// The first match wins. Empty text matches the leading empty entry.
int indexOfText(QComboBox* box, const QString& text) {
    for (int i = 0; i < box->count(); ++i)
        if (trimBlanks(box->itemText(i)) == text) return i;
    return -1;
}

// An editable box shows the exact text. A non-editable one selects the matching entry, or no entry
// when none matches.
void setBoxText(QComboBox* box, const QString& text) {
    if (box->isEditable()) box->setEditText(text);
    else box->setCurrentIndex(indexOfText(box, text));
}

}  // namespace

// A view of all eight entries of kLists.
std::span<const CodeList> codeLists() { return kLists; }

// Linear search by kind; nullptr for a kind not in the table.
const CodeList* codeListOfKind(int kind) {
    for (const CodeList& l : kLists)
        if (l.kind == kind) return &l;
    return nullptr;
}

// Matches the name exactly against each entry's box name.
const CodeList* codeListOfBox(const QString& boxName) {
    for (const CodeList& l : kLists)
        if (boxName == u8(l.box)) return &l;
    return nullptr;
}

// A null box or unknown kind does nothing. The aliases key and name are the columns that fillKeyed
// reads.
void pus_SetCodeList(QComboBox* box, int kind) {
    const CodeList* l = codeListOfKind(kind);
    if (!box || !l) return;
    try {
        fillKeyed(box, QStringLiteral("SELECT %1 AS key, %2 AS name FROM %3 ORDER BY %1")
                           .arg(quoteName(u8(l->keyColumn)), quoteName(u8(l->nameColumn)), quoteName(u8(l->table))));
    } catch (const DbError&) {
        MsgBox(u8(l->loader) + QStringLiteral("_Err"), vbOKOnly);
    }
}

// The class name uses the fixed class table, looked up by its ID column.
QString ps_Get車両種別NM(qint32 key) {
    return nameOfKey(QStringLiteral("M_車両種別"), QStringLiteral("種別名"), key, QStringLiteral("ps_Get車両種別NM_Err"));
}

// Car names are read from MD_車名 by ID.
QString ps_Get車名NM(qint32 key) {
    return nameOfKey(QStringLiteral("MD_車名"), QStringLiteral("車名"), key, QStringLiteral("ps_Get車名NM_Err"));
}

// The index is found before setBoxText changes the selection. For example, text "" finds the empty
// entry at 0 and gives key 0, the same as no match.
qint32 pf_GetListID(const QString& text, QComboBox* box) {
    const int i = indexOfText(box, text);
    setBoxText(box, text);
    return i < 0 ? 0 : box->itemData(i).toInt();
}

// Shares the matching rule of indexOfText, so a name that differs only in its padding blanks
// counts as listed.
bool pf_NotInList(QComboBox* box, const QString& text) {
    const int i = indexOfText(box, text);
    setBoxText(box, text);
    return i < 0;
}

// The selected entry is preferred so that duplicate names give the key actually picked. With
// entries 白 (4) and 白 (9) and entry 9 selected, text 白 gives 9, while a search by text would give
// 4.
qint32 keyOfBox(QComboBox* box) {
    const QString text = trimBlanks(box->currentText());
    const int current = box->currentIndex();
    if (current >= 0 && trimBlanks(box->itemText(current)) == text) return box->itemData(current).toInt();
    const int i = indexOfText(box, text);
    return i < 0 ? 0 : box->itemData(i).toInt();
}

// Keys 0 or below select nothing without a search, and findData gives -1 for a key the box lacks.
void selectKey(QComboBox* box, qint32 key) {
    const int i = key > 0 ? box->findData(key) : -1;
    box->setCurrentIndex(i);
    if (box->isEditable()) box->setEditText(i < 0 ? QString() : box->itemText(i));
}

// Reads the whole table in key order and compares trimmed names here, skipping null names. A
// duplicate name therefore gives its lowest key. An unknown kind gives nullopt without a query.
std::optional<qint32> storedListKey(int kind, const QString& text) {
    const CodeList* l = codeListOfKind(kind);
    if (!l) return std::nullopt;
    const QString wanted = trimBlanks(text);
    Recordset rs = db().query(QStringLiteral("SELECT %1 AS key, %2 AS name FROM %3 ORDER BY %1")
                                  .arg(quoteName(u8(l->keyColumn)), quoteName(u8(l->nameColumn)), quoteName(u8(l->table))));
    for (; !rs.eof(); rs.moveNext())
        if (!rs.isNull(QStringLiteral("name")) && trimBlanks(rs[QStringLiteral("name")].toString()) == wanted)
            return rs[QStringLiteral("key")].toInt();
    return std::nullopt;
}

// Key 0 or an unknown kind gives "" without a query. The name is returned untrimmed.
QString storedListText(int kind, qint32 key) {
    const CodeList* l = codeListOfKind(kind);
    if (!l || key == 0) return {};
    Recordset rs = db().query(QStringLiteral("SELECT %1 AS name FROM %2 WHERE %3 = ? ORDER BY rowid")
                                  .arg(quoteName(u8(l->nameColumn)), quoteName(u8(l->table)), quoteName(u8(l->keyColumn))),
                              {key});
    return rs.eof() || rs.isNull(QStringLiteral("name")) ? QString() : rs[QStringLiteral("name")].toString();
}

// The existence check and the insert run in one transaction, so a name another window stored in
// the meantime gives its existing key instead of a second row.
qint32 pf_AddListData(const QString& text, int kind, QComboBox* box) {
    const CodeList* l = codeListOfKind(kind);
    if (!l) return 0;
    qint32 key = 0;
    try {
        db().transaction([&] {
            // A name stored since the list was read is not added again: its row is the entry.
            if (const auto stored = storedListKey(kind, text)) {
                key = *stored;
                return;
            }
            // The key is not taken from the new row. It is read back by rowid, because the key
            // column's value is set on the database side.
            Recordset rs = db().table(u8(l->table), QStringLiteral("0"));
            rs.addNew();
            rs.setValue(u8(l->nameColumn), text);
            rs.update();
            key = db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(quoteName(u8(l->keyColumn)), quoteName(u8(l->table))),
                              {rs.lastRowId()})
                      .toInt();
            // Throwing here sends a missing key down the same reported path as any other failure,
            // so the caller gets 0.
            if (key <= 0) throw DbError(QStringLiteral("キーが付きませんでした"));
        });
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("pf_AddListData_Err:「%1」をリストに登録できませんでした。\r\n%2").arg(text, e.description()), vbExclamation);
        return 0;
    }
    // The box refills through SourcedList. When SourcedList::of gives nothing for the box, it is
    // filled directly from its table.
    SourcedList::refillOf(box);
    if (SourcedList::of(box).isEmpty()) pus_SetCodeList(box, kind);
    return key;
}

// Only rows with 表示区分 = -1 are offered. Their names are kept untrimmed.
bool ps_Set車名(QComboBox* maker) {
    try {
        fillKeyed(maker, QStringLiteral("SELECT ID AS key, 車名 AS name FROM MD_車名 WHERE 表示区分 = -1 ORDER BY ID"), {}, false);
        return true;
    } catch (const DbError&) {
        MsgBox(QStringLiteral("ps_Set車名_Err"), vbOKOnly);
        return false;
    }
}

// Nicknames carry no key data and get no leading empty entry. A null nickname becomes a single
// space so that its row still has an entry.
bool ps_Set愛称(QComboBox* nickname, qint32 carNameKey) {
    try {
        Recordset rs = db().query(QStringLiteral("SELECT 愛称 FROM MD_愛称 WHERE 車名CD = ? ORDER BY rowid"), {carNameKey});
        if (rs.eof()) return true;
        const QSignalBlocker quiet(nickname);
        nickname->clear();
        for (; !rs.eof(); rs.moveNext())
            nickname->addItem(rs.isNull(QStringLiteral("愛称")) ? QStringLiteral(" ") : rs[QStringLiteral("愛称")].toString());
        return true;
    } catch (const DbError&) {
        MsgBox(QStringLiteral("ps_Set愛称_Err"), vbOKOnly);
        return false;
    }
}

// ---- the handlers of a panel ----

VehicleLists::VehicleLists(VehiclePanel* panel, VehicleFormKind form, std::function<void()> markChanged,
                           std::function<void()> showCertificate)
    : QObject(panel), m_panel(panel), m_form(form), m_markChanged(std::move(markChanged)),
      m_showCertificate(std::move(showCertificate)) {
    // The maker box refills from MD_車名 with ps_Set車名. A pick there refills the nicknames through
    // makerPicked.
    if (QComboBox* maker = combo("cmbメーカー名")) {
        SourcedList::follow(maker, ListSource::table(QStringLiteral("MD_車名")), [](QComboBox* b) { ps_Set車名(b); });
        connect(maker, &QComboBox::activated, this, [this] { makerPicked(); });
        maker->installEventFilter(this);
    }
    // The nickname box only needs its focus-out handler here.
    if (QComboBox* nickname = combo("cmb愛称")) nickname->installEventFilter(this);
    if (QComboBox* nickname = combo("cmb愛称")) {
        // The nicknames of the car name the maker box shows.
        SourcedList::follow(nickname, ListSource::table(QStringLiteral("MD_愛称")), [this](QComboBox* b) {
            // The maker key is read when the refill runs, so the nicknames follow whatever car
            // name the maker box shows then.
            if (QComboBox* maker = combo("cmbメーカー名")) ps_Set愛称(b, keyOfBox(maker));
        });
    }
    // Every kind in kLoadOrder is in kLists, so l is never null. A form that lacks a box skips it.
    for (int kind : kLoadOrder) {
        const CodeList* l = codeListOfKind(kind);
        QComboBox* box = combo(l->box);
        if (!box) continue;
        // Each list offers its table as stored now, whoever adds to it.
        SourcedList::follow(box, ListSource::table(u8(l->table)), [kind](QComboBox* b) { pus_SetCodeList(b, kind); });
        connect(box, &QComboBox::activated, this, [this, box] { picked(box); });
        box->installEventFilter(this);
    }
}

// nullptr when the panel has no widget of that name or the widget is not a QComboBox.
QComboBox* VehicleLists::combo(const char* name) const { return qobject_cast<QComboBox*>(m_panel->box(u8(name))); }

bool VehicleLists::eventFilter(QObject* watched, QEvent* event) {
    // The filter never consumes an event: every path returns the base class's result.
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return QObject::eventFilter(watched, event);
    // Focus going to a message, a dialog or the box's own popup list is not leaving the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // m_asking is set while left() shows its question, so the focus moves caused by that message
    // box do not run the handlers again.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || m_asking)
        return QObject::eventFilter(watched, event);
    auto* box = qobject_cast<QComboBox*>(watched);
    if (!box) return QObject::eventFilter(watched, event);
    const bool in = event->type() == QEvent::FocusIn;
    // The FillFromTyping object lives for the rest of this call, around whichever handler runs
    // below.
    const FillFromTyping fill(box->window(), {box});
    // The maker box reacts to both entering and leaving, the nickname box only to leaving. Any
    // other box goes to left, which ignores boxes that are not code-list boxes.
    if (box == combo("cmbメーカー名")) {
        if (in) makerEntered();
        else makerLeft();
    } else if (box == combo("cmb愛称")) {
        if (!in) nicknameLeft();
    } else if (!in) {
        left(box);
    }
    return QObject::eventFilter(watched, event);
}

// Finds the code list whose box this is. With no entry selected, nothing is written. Picking the
// empty entry writes key 0.
void VehicleLists::picked(QComboBox* box) {
    const CodeList* l = nullptr;
    for (const CodeList& c : kLists)
        if (combo(c.box) == box) l = &c;
    if (!l || box->currentIndex() < 0) return;
    g_ZaikoSyaryo.*(l->field) = box->itemData(box->currentIndex()).toInt();
}

// Finds the code list whose box this is, the same way picked does.
void VehicleLists::left(QComboBox* box) {
    const CodeList* l = nullptr;
    for (const CodeList& c : kLists)
        if (combo(c.box) == box) l = &c;
    if (!l) return;
    const QString text = trimBlanks(box->currentText());
    // pf_NotInList also puts the trimmed text into the box. Empty text or a listed name ends the
    // handler with nothing stored.
    if (text.isEmpty() || !pf_NotInList(box, text)) return;
    // Stored since the list was read (another window added it): taken as stored, nothing asked.
    std::optional<qint32> stored;
    // If the check fails, the name is treated as not stored, and the question or the addition
    // follows.
    try {
        stored = storedListKey(l->kind, text);
    } catch (const DbError&) {
        // not known to be stored: offered as before
    }
    if (stored) {
        // The refill makes the stored row appear as an entry before it is selected.
        SourcedList::refillOf(box);
        g_ZaikoSyaryo.*(l->field) = *stored;
        selectKey(box, *stored);
        return;
    }
    if (l->asks) {
        // The modal question moves the focus, so m_asking stays set until it closes.
        m_asking = true;
        const int answer = MsgBox(text + QStringLiteral("はリストに有りません。\r\n新規に登録しますか？"), vbQuestion | vbYesNo, {},
                                  box->window());
        m_asking = false;
        // Declining clears the box and puts the focus back in it, so the clerk can type again.
        if (answer != vbYes) {
            box->setCurrentIndex(-1);
            box->setEditText(QString());
            box->setFocus();
            return;
        }
    }
    // The trimmed text is what gets added.
    const qint32 key = pf_AddListData(text, l->kind, box);
    if (key <= 0) {
        box->setEditText(text);  // reported: the typed text stays, no key is given
        return;
    }
    g_ZaikoSyaryo.*(l->field) = key;
    selectKey(box, key);
}

// Only the console and the vehicle form show the certificate, and only when a callback was given.
void VehicleLists::makerEntered() {
    if (m_form != VehicleFormKind::Insurance && m_showCertificate) m_showCertificate();
}

// No selection means no change to the record. The car-name key is narrowed to qint16.
void VehicleLists::makerPicked() {
    QComboBox* maker = combo("cmbメーカー名");
    const int i = maker->currentIndex();
    if (i < 0) return;
    g_ZaikoSyaryo.車名CD = qint16(maker->itemData(i).toInt());
    g_ZaikoSyaryo.車名 = trimBlanks(maker->itemText(i));
    if (QLineEdit* name = m_panel->line(QStringLiteral("txt_車名(1)"))) name->setText(g_ZaikoSyaryo.車名);
    QComboBox* nickname = combo("cmb愛称");
    if (!nickname) return;
    // Only the insurance form keeps the old nicknames for a car name without any, because ps_Set愛称
    // clears the box only when rows exist.
    if (m_form != VehicleFormKind::Insurance) nickname->clear();
    ps_Set愛称(nickname, g_ZaikoSyaryo.車名CD);
    // A new car name starts with no nickname chosen.
    nickname->setCurrentIndex(-1);
    nickname->setEditText(QString());
}

void VehicleLists::makerLeft() {
    QComboBox* maker = combo("cmbメーカー名");
    QComboBox* nickname = combo("cmb愛称");
    QLineEdit* certificateName = m_panel->line(QStringLiteral("txt_車名(1)"));
    const QString untrimmed = maker->currentText();
    const QString t = trimBlanks(untrimmed);
    // Passing through is no change: the maker as the panel showed it (or as a change left it
    // once acted on) marks nothing, and in the console and the insurance form does nothing.
    // Only a maker the clerk typed marks the form changed, not one the program put there.
    ChangeWatch* shown = m_panel->shownWatch();
    const bool changed = shown->changed(maker);
    const bool typed = shown->typed(maker);
    // The vehicle form goes on even when the maker is unchanged. The other two forms stop here.
    if (!changed && m_form != VehicleFormKind::VehicleForm) return;
    // The insurance form adds nothing to the master: it copies the untrimmed text to the
    // certificate name and the trimmed text to the record.
    if (m_form == VehicleFormKind::Insurance) {
        shown->settle(maker);
        if (certificateName) certificateName->setText(untrimmed);
        if (untrimmed.isEmpty() && nickname) nickname->clear();
        g_ZaikoSyaryo.車名 = t;
        if (typed && m_markChanged) m_markChanged();
        return;
    }
    // A maker of only blanks trims to empty and goes to the nickname branch below.
    if (!t.isEmpty()) {
        if (certificateName) certificateName->setText(t);
        g_ZaikoSyaryo.車名 = t;
        qint32 key = 0;
        // When puf_Add車名Data reports a new car name, it is appended and selected and its nicknames
        // are loaded. The vehicle form clears the old nicknames first.
        if (puf_Add車名Data(t, &key)) {
            g_ZaikoSyaryo.車名CD = key;  // the key the database gave, read back
            maker->addItem(t, key);
            maker->setCurrentIndex(maker->count() - 1);
            if (nickname) {
                if (m_form == VehicleFormKind::VehicleForm) nickname->clear();
                ps_Set愛称(nickname, key);
            }
        } else if (m_form == VehicleFormKind::VehicleForm) {
            // Otherwise the vehicle form looks the key up by the name.
            g_ZaikoSyaryo.車名CD = puf_Get車名CD(t);
        }
    } else if (nickname && (untrimmed.isEmpty() || m_form == VehicleFormKind::VehicleForm)) {
        nickname->clear();
    }
    shown->settle(maker);  // (a car name added to the list is shown as its entry)
    if (typed && m_markChanged) m_markChanged();
}

// An empty nickname, or one puf_Add愛称Data does not report as added, changes nothing.
void VehicleLists::nicknameLeft() {
    QComboBox* nickname = combo("cmb愛称");
    const QString a = trimBlanks(nickname->currentText());
    if (a.isEmpty()) return;
    if (!puf_Add愛称Data(a, qint16(g_ZaikoSyaryo.車名CD))) return;
    // The refill clears the box, so the typed nickname is put back afterwards.
    ps_Set愛称(nickname, g_ZaikoSyaryo.車名CD);
    nickname->setEditText(a);
}

}  // namespace tavro::consoles

/*
 * Loads combo boxes from the insurance dictionaries and the two staff tables, adds names to them,
 * and asks whether to add a typed name the table lacks. The file-local helpers dictionary and
 * staff turn a table name or a selector into a known ListTable, or none. fill, add and offer build
 * on those. The ps_/pf_ functions and the offer functions sit on top of those helpers. Every table
 * and column name passes through quoteName, and every typed name is sent as a bound value.
 */
#include "consoles/hokendict.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"

#include <QComboBox>

#include <functional>
#include <optional>

namespace {

using tavro::Database;
using tavro::DbError;

// A table the lists may use, paired with the column that holds its code; the name column is always
// NM here.
struct ListTable {
    QString table;
    QString key;  // ID or CD
};

// The tables a list may be loaded from or added to; anything else is refused.
std::optional<ListTable> dictionary(const QString& table) {
    using namespace tavro::consoles;
    // All three dictionaries use ID as their code column. Any other table gives none, and then
    // fill, add and pf_GetDListID do nothing.
    if (table == kDict保険種類 || table == kDict運転条件 || table == kDict運転子供条件)
        return ListTable{table, QStringLiteral("ID")};
    return std::nullopt;
}

// Only selectors 0 and 1 name a staff table; any other value gives none.
std::optional<ListTable> staff(qint16 selector) {
    if (selector == 0) return ListTable{QStringLiteral("受付担当者マスタ"), QStringLiteral("CD")};
    if (selector == 1) return ListTable{QStringLiteral("作業担当者マスタ"), QStringLiteral("CD")};
    return std::nullopt;
}

void fill(const std::optional<ListTable>& t, QComboBox* combo) {
    if (!t || !combo) return;
    try {
        if (!g_DB) return;
        // Column 0 is the code and becomes the item data; column 1 is NM and becomes the item
        // text. ORDER BY rowid keeps the stored order.
        tavro::Cursor c = g_DB->cursor(QStringLiteral("SELECT %1, NM FROM %2 ORDER BY rowid").arg(tavro::quoteName(t->key), tavro::quoteName(t->table)));
        bool first = true;
        while (c.next()) {
            // The combo is cleared only when the first row arrives, so an empty table leaves the
            // old items in place.
            if (first) combo->clear();
            first = false;
            combo->addItem(c.text(1), c.value(0));
        }
    } catch (const DbError&) {
        // the list keeps what was added so far
    }
}

bool add(const std::optional<ListTable>& t, const QString& name, const QString& procedure) {
    // Having nothing to add counts as success, so callers see false only when an insert failed.
    if (!t || name.isEmpty()) return true;
    try {
        tavro::consoles::addStoredName(t->table, QStringLiteral("NM"), name);
        return true;
    } catch (const DbError&) {
        // The message starts with the calling procedure's name, so the two public adders report
        // differently.
        tavro::MsgBox(procedure + QStringLiteral("_Err:データ登録ができません"), tavro::vbOKOnly);
        return false;
    }
}

// The question of both kinds of box: Yes adds and reloads, No empties the box.
void offer(QComboBox* box, const QString& name, const QString& title, QWidget* parent,
           const std::function<void()>& addAndReload) {
    if (tavro::MsgBox(name + QStringLiteral(" を追加しますか？"), tavro::vbYesNo, title, parent) == tavro::vbYes) {
        addAndReload();
        // If the reload does not bring the name back, findText gives -1. The edit text is then set
        // anyway, so the typed name stays visible.
        box->setCurrentIndex(box->findText(name));
        box->setEditText(name);
    } else {
        box->setCurrentIndex(-1);
        box->setEditText({});
    }
}

}  // namespace

void ps_SetDList(const QString& table, QComboBox* combo) { fill(dictionary(table), combo); }

bool ps_AddDList(const QString& table, const QString& name) { return add(dictionary(table), name, QStringLiteral("ps_AddDList")); }

qint32 pf_GetDListID(const QString& table, const QString& name) {
    const auto t = dictionary(table);
    try {
        // An unknown table or a closed database goes into the same catch as a failed query. Both
        // show the box and return 0, the same value as a name that is not there.
        if (!t || !g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        return g_DB->scalar(QStringLiteral("SELECT ID FROM %1 WHERE NM = ? ORDER BY rowid").arg(tavro::quoteName(t->table)), {name})
            .toInt();
    } catch (const DbError&) {
        tavro::MsgBox(QStringLiteral("データチェックエラー"), tavro::vbOKOnly);
        return 0;
    }
}

void ps_Set担当者(qint16 selector, QComboBox* combo) { fill(staff(selector), combo); }

bool ps_Add担当者(qint16 selector, const QString& name) { return add(staff(selector), name, QStringLiteral("ps_Add担当者")); }

// Compares the whole text, case-sensitively, and returns that item's data as an int. The first
// match wins.
qint32 pf_FindComboItem(const QComboBox* combo, const QString& text) {
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text) return combo->itemData(i).toInt();
    return -1;
}

namespace tavro::consoles {

// An empty string for any selector other than 0 or 1.
QString staffTable(qint16 selector) { return staff(selector) ? staff(selector)->table : QString(); }

void offerDictionaryName(QComboBox* box, const QString& table, QWidget* parent) {
    const QString name = trimBlanks(box->currentText());
    if (name.isEmpty() || pf_GetDListID(table, name) != 0) return;
    // The lambda captures by reference. This is sound only because offer calls it before it
    // returns.
    offer(box, name, QStringLiteral("追加確認"), parent, [&] {
        ps_AddDList(table, name);
        ps_SetDList(table, box);
    });
}

void offerStaffName(QComboBox* box, qint16 selector, QWidget* parent) {
    const QString name = trimBlanks(box->currentText());
    // The box's own items are checked first; the database is asked only about a name the box does
    // not hold.
    if (name.isEmpty() || pf_FindComboItem(box, name) != -1) return;
    // Added by another window since the box was filled: taken as stored, not added again.
    if (const auto t = staff(selector)) {
        std::optional<qint32> stored;
        try {
            stored = storedNameCode(t->table, QStringLiteral("NM"), t->key, name);
        } catch (const DbError&) {
            // not known to be stored: offered as before
        }
        // The name is already stored, so the box is reloaded to show it and nothing is asked.
        if (stored) {
            ps_Set担当者(selector, box);
            box->setCurrentIndex(box->findText(name));
            box->setEditText(name);
            return;
        }
    }
    offer(box, name, QStringLiteral("担当名確認"), parent, [&] {
        ps_Add担当者(selector, name);
        ps_Set担当者(selector, box);
    });
}

namespace {
// The name lists a name may be looked up in or added to, with their name and code columns.
bool isNameList(const QString& table, const QString& nameField, const QString& codeField) {
    using namespace tavro::consoles;
    // 作業マスタ is the one list whose columns are not NM and a code column. It accepts 作業名 with 作業CD,
    // or with no code column at all.
    if (table == QStringLiteral("作業マスタ"))
        return nameField == QStringLiteral("作業名") && (codeField.isEmpty() || codeField == QStringLiteral("作業CD"));
    if (nameField != QStringLiteral("NM")) return false;
    if (const auto d = dictionary(table)) return codeField.isEmpty() || codeField == d->key;
    // staff(0) and staff(1) always return a value, so s can be dereferenced here.
    for (const qint16 selector : {qint16(0), qint16(1)})
        if (const auto s = staff(selector); s->table == table) return codeField.isEmpty() || codeField == s->key;
    return false;
}
}  // namespace

std::optional<qint32> storedNameCode(const QString& table, const QString& nameField, const QString& codeField,
                                     const QString& name) {
    if (!isNameList(table, nameField, codeField) || !g_DB) return std::nullopt;
    // COALESCE turns a NULL code into 0, so a row that holds the name without a code still counts
    // as stored (code 0). Only a missing row gives none.
    const QVariant code = g_DB->scalar(QStringLiteral("SELECT COALESCE(%1, 0) FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                                           .arg(tavro::quoteName(codeField), tavro::quoteName(table), tavro::quoteName(nameField)),
                                       {name});
    if (!code.isValid() || code.isNull()) return std::nullopt;
    return code.toInt();
}

void addStoredName(const QString& table, const QString& nameField, const QString& name) {
    // An empty codeField lets any listed table through whatever its code column is. Refusal is
    // thrown rather than returned, so add's catch reports it.
    if (!isNameList(table, nameField, {})) throw DbError(QStringLiteral("%1 には追加できません").arg(table));
    if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
    g_DB->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(tavro::quoteName(table), tavro::quoteName(nameField)), {name});
}

}  // namespace tavro::consoles

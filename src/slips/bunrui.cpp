/*
 * BunruiEditor lays out ten rows of code and name boxes beside a scroll bar and hands them, column
 * by column, to a ScrollEntryList that holds the whole classification list and shows ten entries
 * of it at a time. On construction it reads the classifications of its kind from g_DB into the
 * list and keeps that reading as m_stored. "登録" commits the box being typed, rewrites the
 * classifications from the list and, when that succeeds, closes with result 1 and runs the unload
 * callback; a failure is shown and the window stays. Leaving compares the list's filled rows with
 * m_stored and asks before anything typed is dropped.
 */
#include "slips/bunrui.h"

#include "common/entrywidgets.h"
#include "common/numberedit.h"
#include "common/scrollentrylist.h"
#include "platform/formregistry.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"
#include "shell/vbcommonfunctions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

using tavro::ScrollEntryList;
namespace sm = tavro::shopmaster;

namespace {
// An entry: code, name.
enum { kCode, kName };
}  // namespace

BunruiEditor::BunruiEditor(sm::Kind kind, const QString& caption, std::function<void()> unloadSelf, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_unload(std::move(unloadSelf)) {
    setWindowTitle(caption);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("NO"), this), 0, 0, Qt::AlignCenter);
    grid->addWidget(new QLabel(sm::names(kind).className, this), 0, 1, Qt::AlignCenter);
    for (int i = 0; i < Rows; ++i) {
        BunruiCode[i] = new tavro::NumberEdit(this);
        BunruiCode[i]->setObjectName(QStringLiteral("BunruiCode_%1").arg(i));
        tavro::limitBytes(BunruiCode[i], 9);  // what is typed; a stored code shows whole
        // A code is a whole number from 1 up; 0 (or an empty box) leaves the row out.
        BunruiCode[i]->setField(QStringLiteral("NO"), 0, std::numeric_limits<qint32>::max());
        BunruiMei[i] = new QLineEdit(this);
        BunruiMei[i]->setObjectName(QStringLiteral("BunruiMei_%1").arg(i));
        BunruiMei[i]->setMaxLength(50);
        grid->addWidget(BunruiCode[i], i + 1, 0);
        grid->addWidget(BunruiMei[i], i + 1, 1);
    }
    grid->setRowStretch(Rows + 1, 1);  // spare height below the rows
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 4);
    body->addLayout(grid, 1);
    Vs = new QScrollBar(Qt::Vertical, this);
    Vs->setObjectName(QStringLiteral("Vs"));
    body->addWidget(Vs);
    outer->addLayout(body, 1);

    Label1 = new QLabel(QStringLiteral("削除したい項目は、NOと名をマウスで範囲選択＋「Del」キーで画面上から消し、登録すれば削除されます"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    outer->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    Command2 = new QPushButton(QStringLiteral("登録"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("戻る"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    for (auto* b : {Command2, Command1}) b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    outer->addLayout(buttons);

    // The list gets the ten rows, an entry of code 0 and an empty name, and the scroll bar that
    // moves its window of ten.
    m_list = new ScrollEntryList(Rows, ScrollEntryList::Entry{0, QString()}, Vs, this);
    ScrollEntryList::Column code;
    code.boxes = {BunruiCode.begin(), BunruiCode.end()};
    // A cleared row shows 0, which the field's range from 0 treats as a row left out.
    code.clear = [this](int r) { BunruiCode[r]->setValue(qint64(0)); };
    code.put = [this](int r, const ScrollEntryList::Entry& e) {
        const qint64 c = e[kCode].toLongLong();
        // A stored code of 0 or below shows as 0, the same as an empty row.
        BunruiCode[r]->setValue(c > 0 ? c : 0);
    };
    // A new entry's code defaults to its position plus one, shown selected: a code the clerk
    // types replaces it (typing the same number gives that number), however the box was entered.
    // A click places the cursor after the focus came, so the selection is made again after it.
    code.entered = [this](int r, int e) {
        tavro::NumberEdit* box = BunruiCode[r];
        // Only a box still at 0 gets the default, so a code already shown is never replaced; the
        // entry at index 4, for example, is filled with 5.
        if (box->wholeValue() != 0) return;
        box->setValue(qint64(e + 1));
        box->selectAll();
        const QString filled = box->text();
        // The zero timer runs after the pending click has placed the cursor; it selects again only
        // while the box keeps focus, still shows the default and has nothing selected, so a clerk
        // who has already typed or moved is left alone.
        QTimer::singleShot(0, box, [box, filled] {
            if (box->hasFocus() && box->text() == filled && !box->hasSelectedText()) box->selectAll();
        });
    };
    code.store = [this](int r, ScrollEntryList::Entry& e) { e[kCode] = BunruiCode[r]->wholeValue(); };
    m_list->addColumn(code);
    ScrollEntryList::Column name;
    name.boxes = {BunruiMei.begin(), BunruiMei.end()};
    name.clear = [this](int r) { BunruiMei[r]->clear(); };
    name.put = [this](int r, const ScrollEntryList::Entry& e) { BunruiMei[r]->setText(e[kName].toString()); };
    name.store = [this](int r, ScrollEntryList::Entry& e) { e[kName] = BunruiMei[r]->text(); };
    m_list->addColumn(name);
    m_list->setTrailing({Command2, Command1});

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    pus_CenterForm(this);
    // Loading comes last because the list puts entries into the boxes through the column callbacks
    // added above.
    ps_BunruiLoad();
}

void BunruiEditor::ps_BunruiLoad() {
    QList<ScrollEntryList::Entry> entries;
    try {
        // A missing database takes the same path as a read error: one message, then an empty list.
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        for (const auto& c : sm::readClassifications(*g_DB, m_kind)) entries.push_back({c.code, c.name});
    } catch (const tavro::DbError& e) {
        tavro::MsgBox(QStringLiteral("ps_BunruiLoad_Err:データ読み込みができません\r\n") + e.description(),
                      tavro::vbExclamation, {}, this);
        // After a failed read m_stored is empty too, so any row typed later counts as unstored
        // typing.
        entries.clear();
    }
    m_stored = entries;
    m_list->load(entries);
}

void BunruiEditor::ps_BunruiShow() { m_list->showRows(); }

void BunruiEditor::ps_BunruiClear() { m_list->clearRows(); }

void BunruiEditor::Command2_Click() {
    // The box being typed in is committed first; otherwise its latest text would not be in
    // entries().
    m_list->commit();
    QList<sm::Classification> entries;
    for (const auto& e : m_list->entries())
        entries.push_back({static_cast<qint32>(e[kCode].toLongLong()), e[kName].toString()});
    QString error;
    if (!g_DB) {
        error = QStringLiteral("データベースが開かれていません");
    } else if (sm::rewriteClassifications(*g_DB, m_kind, entries, &error)) {
        done(1);
        if (m_unload) m_unload();
        return;
    }
    tavro::MsgBox(error, tavro::vbExclamation, {}, this);
}

namespace {
// The rows that say something: a row left blank past the end is no typing.
QList<ScrollEntryList::Entry> filled(const QList<ScrollEntryList::Entry>& entries) {
    QList<ScrollEntryList::Entry> out;
    for (const auto& e : entries)
        if (e.value(kCode).toLongLong() > 0 || !e.value(kName).toString().isEmpty()) out.push_back(e);
    return out;
}
}  // namespace

bool BunruiEditor::holdsTyping() {
    m_list->commit();
    // The filled rows are compared position by position, so the same entries in a different order
    // still count as typing.
    const QList<ScrollEntryList::Entry> now = filled(m_list->entries()), stored = filled(m_stored);
    if (now.size() != stored.size()) return true;
    for (qsizetype i = 0; i < now.size(); ++i)
        if (now[i].value(kCode).toLongLong() != stored[i].value(kCode).toLongLong() ||
            now[i].value(kName).toString() != stored[i].value(kName).toString())
            return true;
    return false;
}

bool BunruiEditor::mayLeave() {
    const QString held = m_kind == sm::Kind::Labour ? QStringLiteral("工賃分類") : QStringLiteral("部品分類");
    // With nothing typed it returns true at once and the question is never shown.
    return !holdsTyping() || tavro::giveUpTypingTo(held, {}, QStringLiteral("登録していない"), QStringLiteral("閉じます"), this);
}

void BunruiEditor::Command1_Click() {
    if (!mayLeave()) return;
    done(1);
    if (m_unload) m_unload();
}

void BunruiEditor::reject() {
    // The close box and Escape arrive here and close through QDialog::reject, which does not run
    // the unload callback.
    if (mayLeave()) QDialog::reject();
}

KotinBunrui::KotinBunrui(QWidget* parent)
    : BunruiEditor(sm::Kind::Labour, QStringLiteral("工賃分類マスターの設定"), [] { tavro::unload<KotinBunrui>(); }, parent) {
    setObjectName(QStringLiteral("KotinBunrui"));
}

BuhinBunrui::BuhinBunrui(QWidget* parent)
    : BunruiEditor(sm::Kind::Parts, QStringLiteral("部品分類の設定"), [] { tavro::unload<BuhinBunrui>(); }, parent) {
    setObjectName(QStringLiteral("BuhinBunrui"));
}

#pragma once
// A command that acts on one record (a delete) acts on the record the window shows: highlighted
// in its list or shown in its boxes. Before it acts, it asks here: the question names that record
// on a line of its own; with nothing shown, or with a record shown that the command may not act
// on (another customer's, one no longer stored), the clerk is told so and nothing is asked. The
// caller changes nothing on screen unless this answers true.
#include "platform/msgbox.h"

#include <QString>

#include <QList>

#include <initializer_list>

class QWidget;

namespace tavro {

// The record a command would act on, as the window shows it.
struct ShownRecord {
    QString name;     // how the question names it ("車両ID 5　品川500あ 1234"); empty: nothing shown
    QString refusal;  // set when the record shown is not one the command may act on: said instead

    static ShownRecord named(const QString& name) { return {name, {}}; }
    static ShownRecord refused(const QString& why) { return {{}, why}; }
    // A record (of a kind: "車両", "契約") stored for another customer (owner, as named) than the
    // one the window shows: "この車両は 顧客コード 1　山田太郎 の車両です。" and why it is refused,
    // the record's name below.
    static ShownRecord ofAnotherCustomer(const QString& kind, const QString& owner, const QString& name);
};

// The question of one command and what it says when nothing is shown.
struct RecordQuestion {
    QString question;      // "車輌を削除しますか？"
    QString title;         // the title of every box of the command (empty: the application's)
    int buttons = vbYesNo;
    QString nothingShown;  // "削除する車両が表示されていません。"
    int goOn = vbYes;      // the answer on which the command acts (vbOK for an OK/Cancel question)
};

// Asks before the command acts on the record shown. Nothing shown: says q.nothingShown; a
// refusal: says it; both give false and ask nothing. Otherwise asks q.question followed by an
// empty line and the record's name, and gives true only on q.goOn. The answer that acts is never
// the default: Enter, pressed as after every other question, keeps the record.
bool mayActOnShown(const ShownRecord& shown, const RecordQuestion& q, QWidget* parent = nullptr);

// Asks a question whose answers do more than the command the clerk pressed asked for: delete,
// give up typing not stored, move a record to another owner, write a record the clerk did not ask
// to store, or write over another record or file than the one shown or chosen. The last button
// (No of Yes/No, Cancel of OK/Cancel and Yes/No/Cancel) is the one that does none of it, and it is
// the default: Enter changes nothing. Returns the answer. (A question that confirms the very store
// the clerk pressed, or adds a new name to a list, keeps its own default and is asked with MsgBox.)
int askBeyondCommand(const QString& prompt, int buttons, QWidget* parent = nullptr, const QString& title = {});
// Such a question of Yes and No: true only on Yes.
bool mayActBeyond(const QString& prompt, int buttons, QWidget* parent = nullptr, const QString& title = {});

// The question as asked for a record: the question, an empty line, the record's name.
QString questionNaming(const QString& question, const QString& name);

// Asked before a window that holds typing not yet stored for one record is made afresh for
// another: "伝票番号 5（顧客コード 1　山田太郎）に登録していない入力があります。" and whether that
// typing is given up to open the other record's window (held: what holds the typing; heldRecord
// and record: the two records named; opening: what opens for the other; unsaved: how the typing
// was not kept, "登録していない" or "印刷していない"). No is the default; true only on Yes.
bool giveUpTypingFor(const QString& held, const QString& heldRecord, const QString& record, const QString& opening,
                     const QString& unsaved, QWidget* owner);

// Asked before a window gives up typing it holds and has not stored to do something in itself:
// show another record of its own list, or close. "入金（顧客コード 1　山田太郎）に登録していない
// 入力があります。\r\n入力を破棄して、閉じますか？" (held and heldRecord: what holds the typing,
// heldRecord empty when it names no record; unsaved as above; doing: what the window would do,
// "閉じます", "「点検」を表示します"). No is the default; true only on Yes. A window in which the
// clerk typed nothing by hand (typedboxes.h) holds no typing: true, nothing asked.
bool giveUpTypingTo(const QString& held, const QString& heldRecord, const QString& unsaved, const QString& doing,
                    QWidget* owner);
// The same, asked only when the window holds such typing (typed): every way a window replaces or
// closes what it shows asks through here, and goes on at once over nothing typed.
bool mayGiveUpTyping(bool typed, const QString& held, const QString& heldRecord, const QString& unsaved,
                     const QString& doing, QWidget* owner);

// A part of what a window shows that a pick, an import, a list's double click or a new card
// would show anew: what it is ("顧客", "車両", "契約"), the stored record it shows as a question
// names it (empty for one not stored yet), and whether the clerk's typing not stored is in the
// boxes the way replaces.
struct ShownPart {
    QString held;
    QString record;
    bool typed = false;
};
// Asked before such a way shows anew what the parts show: over the clerk's typing in any of them,
// whether that typing is given up to do what the way does (doing: "車両ID 21 の車両を表示します"),
// naming each part that holds it ("顧客（顧客コード 1　山田太郎）・契約（証券番号 P-5）に登録していない
// 入力があります。"); No the default, and on No the window stays as it is. True at once when none
// of them holds typing: a way asks only when the clerk's typing would go.
bool mayReplaceShown(const QList<ShownPart>& parts, const QString& doing, QWidget* owner);

// A record's name from its parts, blank ones left out, joined by a full-width space:
// recordName({"顧客コード 12", "山田太郎"}) = "顧客コード 12　山田太郎".
QString recordName(std::initializer_list<QString> parts);

}  // namespace tavro

/*
 * Every question here ends in MsgBox through askBeyondCommand. mayActOnShown and the typing
 * questions build their text first, and all typing questions meet in giveUpTypingTo.
 * mayGiveUpTyping and mayReplaceShown are the cheap front doors: with nothing typed they return
 * true and call nothing.
 */
#include "platform/recordcommand.h"

#include "platform/typedboxes.h"

#include <QStringList>

namespace tavro {

// The kind fills both %1 places. The name is left out of the refusal text and goes on its own line
// through questionNaming.
ShownRecord ShownRecord::ofAnotherCustomer(const QString& kind, const QString& owner, const QString& name) {
    return refused(questionNaming(QStringLiteral("この%1は %2 の%1です。\r\n表示中の顧客の%1ではないので、削除できません。").arg(kind, owner),
                                  name));
}

bool mayActOnShown(const ShownRecord& shown, const RecordQuestion& q, QWidget* parent) {
    // The refusal is checked before the name because a refused record has an empty name. The other
    // order would say nothingShown instead of why.
    if (!shown.refusal.isEmpty()) {
        MsgBox(shown.refusal, vbOKOnly | vbExclamation, q.title, parent);
        return false;
    }
    if (shown.name.isEmpty()) {
        MsgBox(q.nothingShown, vbOKOnly | vbInformation, q.title, parent);
        return false;
    }
    // Compared with q.goOn and not with vbYes, so an OK/Cancel question passes vbOK.
    return askBeyondCommand(questionNaming(q.question, shown.name), q.buttons, parent, q.title) == q.goOn;
}

int askBeyondCommand(const QString& prompt, int buttons, QWidget* parent, const QString& title) {
    return MsgBox(prompt, lastButtonDefault(buttons), title, parent);
}

bool mayActBeyond(const QString& prompt, int buttons, QWidget* parent, const QString& title) {
    return askBeyondCommand(prompt, buttons, parent, title) == vbYes;
}

QString questionNaming(const QString& question, const QString& name) {
    return name.isEmpty() ? question : question + QStringLiteral("\r\n\r\n") + name;
}

bool giveUpTypingFor(const QString& held, const QString& heldRecord, const QString& record, const QString& opening,
                     const QString& unsaved, QWidget* owner) {
    return giveUpTypingTo(held, heldRecord, unsaved, QStringLiteral("%1 の%2を開きます").arg(record, opening), owner);
}

bool giveUpTypingTo(const QString& held, const QString& heldRecord, const QString& unsaved, const QString& doing,
                    QWidget* owner) {
    // Only what the clerk typed is typing: a window whose boxes hold only what the program put
    // there (a record read, a look-up, a default, what a picker filled) gives it up unasked.
    if (owner && !clerkTypedIn(owner)) return true;
    // Example: held "入金" and heldRecord "顧客コード 1" give "入金（顧客コード 1）"; with an empty heldRecord it
    // is just "入金".
    const QString holder = heldRecord.isEmpty() ? held : QStringLiteral("%1（%2）").arg(held, heldRecord);
    const QString prompt = QStringLiteral("%1に%2入力があります。\r\n入力を破棄して、%3か？").arg(holder, unsaved, doing);
    return mayActBeyond(prompt, vbYesNo | vbQuestion, owner);
}

bool mayGiveUpTyping(bool typed, const QString& held, const QString& heldRecord, const QString& unsaved,
                     const QString& doing, QWidget* owner) {
    // Short-circuits: with typed false, giveUpTypingTo and its clerkTypedIn check never run.
    return !typed || giveUpTypingTo(held, heldRecord, unsaved, doing, owner);
}

bool mayReplaceShown(const QList<ShownPart>& parts, const QString& doing, QWidget* owner) {
    QStringList holders;
    for (const ShownPart& p : parts)
        if (p.typed) holders << (p.record.isEmpty() ? p.held : QStringLiteral("%1（%2）").arg(p.held, p.record));
    // Each holder already names its record in parentheses, so heldRecord is passed empty. With two
    // typed parts: "顧客（…）・契約（…）".
    return holders.isEmpty() || giveUpTypingTo(holders.join(u'・'), {}, QStringLiteral("登録していない"), doing, owner);
}

QString recordName(std::initializer_list<QString> parts) {
    QStringList kept;
    // A part of spaces only is dropped, and kept parts lose their outer spaces: {" ", "山田 "} gives
    // "山田".
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty()) kept << p.trimmed();
    return kept.join(u'　');
}

}  // namespace tavro

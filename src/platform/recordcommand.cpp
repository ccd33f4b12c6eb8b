#include "platform/recordcommand.h"

#include <QStringList>

namespace tavro {

ShownRecord ShownRecord::ofAnotherCustomer(const QString& kind, const QString& owner, const QString& name) {
    return refused(questionNaming(QStringLiteral("この%1は %2 の%1です。\r\n表示中の顧客の%1ではないので、削除できません。").arg(kind, owner),
                                  name));
}

bool mayActOnShown(const ShownRecord& shown, const RecordQuestion& q, QWidget* parent) {
    if (!shown.refusal.isEmpty()) {
        MsgBox(shown.refusal, vbOKOnly | vbExclamation, q.title, parent);
        return false;
    }
    if (shown.name.isEmpty()) {
        MsgBox(q.nothingShown, vbOKOnly | vbInformation, q.title, parent);
        return false;
    }
    return MsgBox(questionNaming(q.question, shown.name), q.buttons, q.title, parent) == q.goOn;
}

QString questionNaming(const QString& question, const QString& name) {
    return name.isEmpty() ? question : question + QStringLiteral("\r\n\r\n") + name;
}

bool giveUpTypingFor(const QString& held, const QString& heldRecord, const QString& record, const QString& opening,
                     const QString& unsaved, QWidget* owner) {
    const QString prompt = QStringLiteral("%1（%2）に%3入力があります。\r\n入力を破棄して、%4 の%5を開きますか？")
                               .arg(held, heldRecord, unsaved, record, opening);
    return MsgBox(prompt, vbYesNo | vbQuestion | vbDefaultButton2, {}, owner) == vbYes;
}

QString recordName(std::initializer_list<QString> parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty()) kept << p.trimmed();
    return kept.join(u'　');
}

}  // namespace tavro

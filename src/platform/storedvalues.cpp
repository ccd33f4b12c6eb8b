/*
 * Decides what a store of a set of values writes: each value the clerk changed is written as
 * typed, the rest keep what is stored now. If any changed value was stored differently meanwhile,
 * the clerk is asked once about all of them.
 */
#include "platform/storedvalues.h"

#include "platform/recordcommand.h"

namespace tavro {

namespace {

QString shownText(const StoredValue& v) {
    if (!v.storedText.isEmpty()) return v.storedText;
    const QString t = v.storedNow.toString();
    return t.trimmed().isEmpty() ? QStringLiteral("（空欄）") : t;
}

}  // namespace

QString overwriteQuestion(const QList<StoredValue>& values) {
    QString prompt;
    for (const StoredValue& v : values)
        if (v.clashes()) prompt += QStringLiteral("%1は他の画面で「%2」に変更されています。\r\n").arg(v.caption, shownText(v));
    return prompt + QStringLiteral("この画面で入力した内容で上書きしますか？");
}

ValuesToWrite valuesToWrite(const QList<StoredValue>& values, QWidget* parent, const QString& title) {
    ValuesToWrite out;
    bool clash = false;
    for (const StoredValue& v : values) {
        out.write << v.changedByClerk();
        out.values << (v.changedByClerk() ? v.typed : v.storedNow);
        clash = clash || v.clashes();
    }
    // A No clears store and every write flag, but values keeps the typed-or-stored mix computed
    // above.
    if (clash && !mayActBeyond(overwriteQuestion(values), vbYesNo | vbQuestion, parent, title)) {
        out.store = false;
        out.write.fill(false);
    }
    return out;
}

}  // namespace tavro

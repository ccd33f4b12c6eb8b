#pragma once
// A window stores only the values its clerk changed. It read a set of values (the fields of a
// row, the boxes of a header, the keys of a settings section), showed them, and the clerk typed
// over some; meanwhile another window may have stored some of them. Given each value as the window
// read it, as the clerk leaves it and as stored now, this says what the store writes:
//   - a value the clerk did not change is not written: it keeps what is stored now;
//   - a value the clerk changed is written as typed;
//   - a value the clerk changed that another window stored differently meanwhile is named first,
//     once for all of them: 「氏名は他の画面で「山田次郎」に変更されています。」 and whether to write
//     over it. No is the default (Enter changes nothing): No stores nothing and the window keeps
//     the clerk's typing; Yes writes the typed values.
//
// A database row writes the fields marked `write`; a set written whole (a header line, an INI
// section, a file of values) writes `values`: the typed value where the clerk changed it, the one
// stored now elsewhere.
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

namespace tavro {

// One value of the set. Values are compared as QVariant compares them: give the three of one value
// the same type (texts trimmed as they are stored, numbers as numbers).
struct StoredValue {
    QString caption;     // how the question names it: "氏名", "走行距離"
    QVariant asShown;    // as the window read it
    QVariant typed;      // as the clerk leaves it
    QVariant storedNow;  // as stored now, read just before the write
    // How the question shows the value stored now (empty: storedNow as text, "（空欄）" for none).
    QString storedText;

    bool changedByClerk() const { return typed != asShown; }
    // Changed here and, differently, elsewhere since the window read it.
    bool clashes() const { return changedByClerk() && storedNow != asShown && storedNow != typed; }
};

struct ValuesToWrite {
    // False when the clerk kept what the other window stored (No, or Enter): store nothing.
    bool store = true;
    // Per value, in the order given: the clerk changed it, so the store writes it.
    QList<bool> write;
    // Per value: what the stored set holds after the store (typed where written, else stored now).
    QVariantList values;

    bool any() const { return write.contains(true); }
};

// What a store of these values writes, asking first (parent owns the question) when a value the
// clerk changed was stored differently meanwhile.
ValuesToWrite valuesToWrite(const QList<StoredValue>& values, QWidget* parent = nullptr, const QString& title = {});

// The question asked for the values that clash (those whose clashes() is true).
QString overwriteQuestion(const QList<StoredValue>& values);

}  // namespace tavro

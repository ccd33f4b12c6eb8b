#pragma once
// A postal code as text: the form every code is kept and shown in ("123-4567"), and the steps
// from what a user types to it. Pure text, for every window from the shop's own settings up.
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro::postal {

// "0600001" → "060-0001" (a text of another length is returned as it is).
QString withHyphen(const QString& code);
// The text with every "-" removed.
QString withoutHyphens(const QString& text);
// A code as typed in Japanese mode made half-width: full-width digits become 0-9 and the dashes
// an input method gives for "-" (－ ‐ − ー ｰ ―) become "-"; other characters are kept.
QString halfWidthCode(const QString& text);
// A code as it is stored and shown: seven digits, typed in either width with or without the
// hyphen after the third, become "123-4567"; any other text is kept as typed, trimmed.
QString codeForm(const QString& typed);

// A postal code typed, as it is stored: whole (seven digits, in either width, with or without the
// hyphen after the third) in its form "123-4567", or nothing typed (empty). Anything else, a part
// of a code above all ("52-0001", "100-521"), is no postal code: none, and the window refuses the
// box by name and stores nothing. Every window that stores a postal code reads it so.
std::optional<QString> typedCode(const QString& typed);
// The same from a form's two boxes of three digits and four (a code typed whole into the first
// counts as well; both empty: empty).
std::optional<QString> typedCode(const QString& first, const QString& last);
// What a window says of the boxes (by caption) that hold no postal code.
QString notACodeMessage(const QStringList& captions);

// A stored code shown in a box in its form: while the box still shows what it was given, the
// code is stored as it was stored (passing through is no change); a code typed over it is stored
// in its form, or refused when it is none (typed).
struct ShownCode {
    QString stored;  // as the record holds it
    QString shown;   // as the window put it into the box
    std::optional<QString> typed(const QString& boxText) const {
        return boxText == shown ? std::optional<QString>(stored) : typedCode(boxText);
    }
};

}  // namespace tavro::postal

/*
 * Turns typed postal codes into the stored form "123-4567". halfWidthCode maps full-width digits
 * and dash look-alikes, and codeForm accepts seven digits with a hyphen only after the third.
 * typedCode accepts that form or empty text; the two-box overload checks part lengths before
 * joining.
 */
#include "shell/postalcode.h"

#include <algorithm>

namespace tavro::postal {

QString withHyphen(const QString& code) {
    if (code.size() != 7) return code;
    return code.left(3) + u'-' + code.mid(3);
}

QString withoutHyphens(const QString& text) {
    QString s = text;
    s.remove(u'-');
    return s;
}

QString halfWidthCode(const QString& text) {
    QString s = text;
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        // The offset from '０' gives the digit: '５' minus '０' is 5, so it becomes '5'.
        if (u >= u'０' && u <= u'９') c = QChar(u'0' + (u - u'０'));
        else if (u == u'－' || u == u'‐' || u == u'−' || u == u'ー' || u == u'ｰ' || u == u'―') c = u'-';
    }
    return s;
}

QString codeForm(const QString& typed) {
    const QString text = typed.trimmed();
    const QString half = halfWidthCode(text);
    const QString digits = withoutHyphens(half);
    if (digits.size() != 7 || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return text;
    // Rejects a hyphen anywhere else. "12-34567" has seven digits but is neither form, so it comes
    // back trimmed and unchanged.
    if (half != digits && half != withHyphen(digits)) return text;
    return withHyphen(digits);
}

std::optional<QString> typedCode(const QString& typed) {
    const QString text = typed.trimmed();
    // Blank or whitespace-only text yields an empty code, which counts as accepted, not as none.
    if (text.isEmpty()) return QString();
    const QString code = codeForm(text);
    static const auto whole = [](const QString& c) {
        return c.size() == 8 && c.at(3) == u'-' &&
               std::all_of(c.begin(), c.end(), [](QChar ch) { return ch == u'-' || (ch >= u'0' && ch <= u'9'); });
    };
    if (!whole(code)) return std::nullopt;
    return code;
}

std::optional<QString> typedCode(const QString& first, const QString& last) {
    const QString a = first.trimmed(), b = last.trimmed();
    if (b.isEmpty()) return typedCode(a);
    // Three digits and four: a part in either box is no code ("52" and "0001" are not "052-0001").
    if (a.isEmpty() || halfWidthCode(a).size() != 3 || halfWidthCode(b).size() != 4) return std::nullopt;
    return typedCode(a + u'-' + b);
}

QString notACodeMessage(const QStringList& captions) {
    // Captions are joined by 」「, so two boxes read 「A」「B」.
    return QStringLiteral("「%1」は 123-4567 のように、3桁と4桁の数字で入力して下さい。").arg(captions.join(QStringLiteral("」「")));
}

}  // namespace tavro::postal

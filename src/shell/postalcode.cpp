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
    if (half != digits && half != withHyphen(digits)) return text;
    return withHyphen(digits);
}

}  // namespace tavro::postal

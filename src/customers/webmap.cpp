/*
 * Opens a map page for a postal code. openMap trims the code and checks it against the default
 * base. It then builds the URL on the base from mapBase, which reads the ini and uses the default
 * when that value is blank. openMapUrl opens the URL with the opener installed by setUrlOpener, or
 * with the desktop when none is set. Each failure in openMap shows one box and returns false.
 */
#include "customers/webmap.h"

#include "common/postal.h"
#include "platform/msgbox.h"
#include "shell/inicontrol.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace tavro::customers {

namespace {
// A function-local static shared by setUrlOpener and openMapUrl; it stays empty until it is set.
UrlOpener& opener() {
    static UrlOpener o;
    return o;
}

const QString kAskForCode = QStringLiteral(
    "表示対象の郵便番号を入力（0000000)して下さい\r\n"
    "又は、下の一覧表の表示したい行をクリックしてから、再度実行してください。");
}  // namespace

QString defaultMapBase() { return QStringLiteral("https://www.mapion.co.jp"); }

void setUrlOpener(UrlOpener o) { opener() = std::move(o); }

std::optional<QUrl> mapUrl(const QString& base, const QString& postal) {
    // Digits and dashes of either width, as a code typed in Japanese mode or stored so has them.
    QString code = postal::halfWidthCode(postal.trimmed());
    code.remove(u'-');
    code = code.trimmed();
    // For example, "123-4567" becomes "1234567" and passes; "123-456" leaves 6 characters and
    // fails.
    if (code.size() != 7) return std::nullopt;
    for (QChar c : code)
        if (c < u'0' || c > u'9') return std::nullopt;

    QUrl url(base.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only an http or https base with a host is accepted.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) return std::nullopt;
    QString path = url.path();
    while (path.endsWith(u'/')) path.chop(1);
    url.setPath(path + QStringLiteral("/index.cgi"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("POSTAL"), code);
    url.setQuery(query);
    url.setFragment({});
    return url;
}

QString mapBase() {
    QString base;
    puf_GetIni(QString::fromUtf8(kMapIniSection), QString::fromUtf8(kMapIniKey), defaultMapBase(), base);
    // A blank ini value falls back to the default base.
    return base.trimmed().isEmpty() ? defaultMapBase() : base;
}

bool openMapUrl(const QUrl& url) { return opener() ? opener()(url) : QDesktopServices::openUrl(url); }

bool openMap(const QString& postal, QWidget* owner) {
    const QString base = mapBase();

    const QString code = postal.trimmed();
    if (code.isEmpty()) {
        MsgBox(kAskForCode, vbExclamation, {}, owner);
        return false;
    }
    // The default base is an https URL with a host, so this check can fail only on the code
    // itself. That keeps a bad code (asked for again) apart from a bad configured base (the next
    // box).
    if (!mapUrl(defaultMapBase(), code)) {
        MsgBox(kAskForCode, vbExclamation, {}, owner);
        return false;
    }
    const std::optional<QUrl> url = mapUrl(base, code);
    if (!url) {
        MsgBox(QStringLiteral("地図の表示先（") + base + QStringLiteral("）が正しくありません。"), vbExclamation, {}, owner);
        return false;
    }
    const bool opened = openMapUrl(*url);
    if (!opened) {
        MsgBox(QStringLiteral("地図を表示できませんでした。\r\n") + url->toString(), vbExclamation, {}, owner);
        return false;
    }
    return true;
}

}  // namespace tavro::customers

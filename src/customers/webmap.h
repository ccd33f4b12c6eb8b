#pragma once
// The web map of a postal code: the configured map service's address followed by
// "/index.cgi?POSTAL=" and the seven digits, opened in the desktop's browser.
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace tavro::customers {

// INI section and key of the map service's base address (scheme and host), and the address used
// when the key is missing.
inline constexpr const char* kMapIniSection = "Setting";
inline constexpr const char* kMapIniKey = "MapUrl";
QString defaultMapBase();

// The map address for a postal code typed as "123-4567" or "1234567" (blanks around it
// allowed); nullopt unless exactly seven digits remain or the base address is not an http(s)
// address with a host.
std::optional<QUrl> mapUrl(const QString& base, const QString& postal);

// Opens the map of the postal code: an empty or malformed code, a bad base address and a failed
// opening each show a message. True when the browser was asked to open it.
bool openMap(const QString& postal, QWidget* owner = nullptr);

// The configured base address of the map service (the default when none is set).
QString mapBase();
// Opens a map address with the desktop's browser (or the test's opener), no shell involved.
bool openMapUrl(const QUrl& url);

// What opens an address (the desktop's default browser; tests replace it). Empty: the default.
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);

}  // namespace tavro::customers

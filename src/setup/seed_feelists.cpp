// The statutory fee lists of a new program folder: each shipped list in data/feelists/source is
// written into the program folder in Shift-JIS with CR LF line ends when the folder does not
// have that file yet; a shop's own list is never replaced.
#include "platform/smallfile.h"
#include "platform/sjis.h"
#include "setup/seed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavro::setup {
namespace {

const SeedRegistrar feeLists("Tavro.mdb", "fee lists", 43, [](Database&, const SetupContext& ctx) {
    const QDir source(QDir(ctx.dataDir).filePath(QStringLiteral("feelists/source")));
    int written = 0;
    for (const QFileInfo& f : source.entryInfoList({QStringLiteral("*.TXT")}, QDir::Files, QDir::Name)) {
        const QString dest = QDir(ctx.folder).filePath(f.fileName());
        if (QFileInfo::exists(dest)) continue;
        QFile in(f.absoluteFilePath());
        if (!in.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("%1 を開けません").arg(f.absoluteFilePath()));
        QString text = QString::fromUtf8(in.readAll());
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\n', QStringLiteral("\r\n"));
        bool ok = true;
        const QByteArray bytes = sjis::encode(sjis::normalize(text), &ok);
        if (!ok) throw DbError(QStringLiteral("%1 に Shift-JIS で書けない文字があります").arg(f.fileName()));
        QString why;
        if (!writeSmallFile(dest, bytes, &why)) throw DbError(QStringLiteral("%1 を書き込めません: %2").arg(dest, why));
        ++written;
    }
    if (written > 0 && ctx.log) ctx.log(QStringLiteral("諸費リスト %1 個を配置しました").arg(written));
});

}  // namespace
}  // namespace tavro::setup

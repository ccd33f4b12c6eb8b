#include "mail/addresslayout.h"

#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "print/printer.h"

#include <QFileInfo>
#include <QVariantList>

namespace tavro::mail {

namespace {

std::optional<QString> field(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toString().trimmed();
}

}  // namespace

std::unique_ptr<Database> openAddressLayouts() {
    const QString path = appFile(QString::fromLatin1(kAddressLayoutFile));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw DbError(QStringLiteral("%1 が見つかりません").arg(QString::fromLatin1(kAddressLayoutFile)), 3024);
    return Database::open(path);
}

std::optional<LayoutHeader> loadHeader(Database& db, int did) {
    Recordset rs = db.query(QStringLiteral("SELECT PrnNM, mUE, MLeft FROM DATA基本 WHERE DID = ?"), {did});
    if (rs.eof()) return std::nullopt;
    return LayoutHeader{field(rs[QStringLiteral("PrnNM")]), field(rs[QStringLiteral("mUE")]),
                        field(rs[QStringLiteral("MLeft")])};
}

void saveHeader(Database& db, int did, const LayoutHeader& header) {
    db.transaction([&] {
        if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM DATA基本 WHERE DID = ?"), {did}).toInt())
            db.execute(QStringLiteral("INSERT INTO DATA基本 (DID) VALUES (?)"), {did});
        const std::pair<const char*, const std::optional<QString>*> columns[] = {
            {"PrnNM", &header.printer}, {"mUE", &header.top}, {"MLeft", &header.left}};
        for (const auto& [column, value] : columns) {
            if (!*value || (*value)->trimmed().isEmpty()) continue;
            db.execute(QStringLiteral("UPDATE DATA基本 SET %1 = ? WHERE DID = ?").arg(QString::fromLatin1(column)),
                       {(*value)->trimmed(), did});
        }
    });
}

bool usePrinterNamed(QString& printerName, QWidget* parent) {
    PrinterObject& prn = printer();
    if (printerName.trimmed().isEmpty()) {
        printerName = prn.DeviceName();
        MsgBox(QStringLiteral("書式のプリンターが指定されていません！\r\n"
                              "ウィンドウズで設定されているこのプリンターで\r\n"
                              "よければ「基本更新」ボタンを押して下さい。\r\n"
                              "また、▼で一覧から選択して、「基本更新」ボタンを\r\n"
                              "押してください。"),
               vbExclamation, {}, parent);
        return false;
    }
    // A name no installed printer carries leaves the current printer in place.
    if (printerName != prn.DeviceName()) prn.selectPrinter(printerName);
    return true;
}

}  // namespace tavro::mail
